// Conversions between the program's texts and paths and wx's strings: the one set every window
// layer uses (tables, graph windows, the program).
#pragma once

#include "platform/cstr.h"
#include "platform/stringtable.h"

#include <wx/string.h>

#include <cstdint>
#include <filesystem>

inline wxString ToWx(const CString& aText)
{
    return wxString(aText.GetString());
}

inline CString FromWx(const wxString& aText)
{
    return CString(aText.ToStdWstring());
}

inline wxString PathToWx(const std::filesystem::path& aPath)
{
    return wxString::FromUTF8(aPath.string());
}

inline std::filesystem::path PathFromWx(const wxString& aText)
{
    return std::filesystem::path(aText.utf8_string());
}

/// Catalogue text aId.
inline wxString CatalogueText(std::uint32_t aId)
{
    return ToWx(LoadCatalogueText(aId));
}
