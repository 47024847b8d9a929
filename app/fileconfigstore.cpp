#include "app/fileconfigstore.h"

#include "ui/draw/wxtext.h"

#include <wx/fileconf.h>

#include <cstdlib>
#include <limits>

namespace
{
wxString entryPath(const CString& aKey, const CString& aName)
{
    return wxS("/") + ToWx(aKey) + wxS("/") + ToWx(aName);
}
} // namespace

CFileConfigStore::CFileConfigStore(const std::filesystem::path& aFile)
{
    std::error_code ec;
    std::filesystem::create_directories(aFile.parent_path(), ec);
    m_config = std::make_unique<wxFileConfig>(wxS("kalorix"), wxEmptyString, PathToWx(aFile), wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE);
    // Folder names may hold "$"; they are stored as they stand.
    m_config->SetExpandEnvVars(false);
}

CFileConfigStore::~CFileConfigStore()
{
    if (m_config)
        m_config->Flush();
}

std::filesystem::path CFileConfigStore::UserSettingsFile()
{
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return base / "kalorix" / "kalorix.conf";
}

std::optional<CString> CFileConfigStore::ReadText(const CString& aKey, const CString& aName)
{
    wxString value;
    if (!m_config->Read(entryPath(aKey, aName), &value))
        return std::nullopt;
    return FromWx(value);
}

std::optional<std::uint32_t> CFileConfigStore::ReadNumber(const CString& aKey, const CString& aName)
{
    wxString text;
    if (!m_config->Read(entryPath(aKey, aName), &text))
        return std::nullopt;
    unsigned long value = 0;
    if (!text.Trim().Trim(false).ToULong(&value) || value > std::numeric_limits<std::uint32_t>::max() ||
        text.StartsWith(wxS("-")))
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void CFileConfigStore::WriteText(const CString& aKey, const CString& aName, const CString& aText)
{
    m_config->Write(entryPath(aKey, aName), ToWx(aText));
}

void CFileConfigStore::WriteNumber(const CString& aKey, const CString& aName, std::uint32_t aValue)
{
    m_config->Write(entryPath(aKey, aName), static_cast<long>(aValue));
}

bool CFileConfigStore::Flush()
{
    return m_config->Flush();
}
