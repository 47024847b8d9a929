#include "app/fileconfigstore.h"

#include "platform/exceptions.h"
#include "platform/fallbacksave.h"
#include "platform/file.h"
#include "ui/draw/wxtext.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <map>
#include <vector>
#include <limits>

namespace
{
/// The settings file holds a few dozen lines; a far larger file is not the program's.
constexpr std::size_t kSettingsFileLimit = std::size_t{4} << 20;

wxString entryPath(const CString& aKey, const CString& aName)
{
    return wxS("/") + ToWx(aKey) + wxS("/") + ToWx(aName);
}

/// Every value of aConfig by its path ("/group/name"), as the program reads them.
std::map<wxString, wxString> valuesOf(wxConfigBase& aConfig, const wxString& aGroup = wxS("/"))
{
    std::map<wxString, wxString> values;
    aConfig.SetPath(aGroup);
    wxString name;
    long     at = 0;
    for (bool more = aConfig.GetFirstEntry(name, at); more; more = aConfig.GetNextEntry(name, at))
        values[aConfig.GetPath() + wxS("/") + name] = aConfig.Read(name, wxString());
    std::vector<wxString> groups;
    for (bool more = aConfig.GetFirstGroup(name, at); more; more = aConfig.GetNextGroup(name, at))
        groups.push_back(name);
    const wxString here = aConfig.GetPath();
    for (const wxString& group : groups)
    {
        std::map<wxString, wxString> inner = valuesOf(aConfig, (here == wxS("/") ? here : here + wxS("/")) + group);
        values.insert(inner.begin(), inner.end());
        aConfig.SetPath(here);
    }
    return values;
}

/// The settings as wxFileConfig keeps them, parsed from the bytes the program's reader read and
/// written by replacing the file on every flush that finds them changed (by whoever flushes:
/// the store, or the graph font's own settings), with a text that reads back as holding them.
class CSettingsFile : public wxFileConfig
{
public:
    /// aWritten: the file's bytes as read; aWritable false keeps a file that did not read.
    CSettingsFile(wxInputStream& aIn, std::filesystem::path aPath, std::vector<std::uint8_t> aWritten, bool aWritable)
        : wxFileConfig(aIn), m_path(std::move(aPath)), m_written(std::move(aWritten)), m_writable(aWritable)
    {
    }

    bool Flush(bool /*aCurrentOnly*/ = false) override { return !FlushFailure(); }

    /// Flush, saying why the file was not written: nothing where it holds the values now.
    std::optional<CString> FlushFailure()
    {
        wxMemoryOutputStream out;
        if (!Save(out))
            return CString(L"Nastavení nelze převést na text souboru.");
        std::vector<std::uint8_t> bytes(out.GetSize());
        if (!bytes.empty())
            out.CopyTo(bytes.data(), bytes.size());
        if (bytes == m_written)
            return std::nullopt;
        if (!m_writable)
            return CString(L"Soubor se při spuštění nepřečetl, a tak se nepřepisuje.");
        const std::string text(bytes.begin(), bytes.end());
        CString           why;
        if (!ReplaceFileReadingBack(m_path, text, [this](const std::string& aText, CString& aWhy) { return readsBack(aText, aWhy); },
                                    why))
            return why;
        m_written = std::move(bytes);
        return std::nullopt;
    }

private:
    /// Whether a file holding aText reads, as the program reads its settings, every value as
    /// this object holds it.
    bool readsBack(const std::string& aText, CString& aWhy)
    {
        wxMemoryInputStream in(aText.data(), aText.size());
        wxFileConfig        read(in);
        read.SetExpandEnvVars(false);
        const wxString here = GetPath();
        const std::map<wxString, wxString> held = valuesOf(*this);
        SetPath(here);
        if (valuesOf(read) == held)
            return true;
        aWhy = L"Text souboru by se nepřečetl jako nastavení, která má obsahovat.";
        return false;
    }

    std::filesystem::path     m_path;
    std::vector<std::uint8_t> m_written;   ///< what the file holds, as far as this object knows
    bool                      m_writable;  ///< false: the file stays as it is
};
} // namespace

CFileConfigStore::CFileConfigStore(const std::filesystem::path& aFile)
{
    std::error_code ec;
    std::filesystem::create_directories(aFile.parent_path(), ec);
    // Only what the reader takes is parsed: nothing is waited on, and a file that does not read
    // is never written over.
    std::vector<std::uint8_t> bytes;
    bool                      writable = true;
    try
    {
        bytes = ReadFileBytes(aFile, kSettingsFileLimit);
    }
    catch (const CFileException& e)
    {
        if (e.m_cause != CFileException::fileNotFound)
        {
            m_readError = CString::FromUtf8(aFile.string() + ": " + FailureReason(e));
            writable = false;
        }
    }
    wxMemoryInputStream in(bytes.data(), bytes.size());
    m_config = std::make_unique<CSettingsFile>(in, aFile, bytes, writable);
    m_path = aFile;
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

std::optional<SSettingsFailure> CFileConfigStore::Flush()
{
    const std::optional<CString> why = static_cast<CSettingsFile&>(*m_config).FlushFailure();
    if (!why)
        return std::nullopt;
    return SSettingsFailure{CString::FromUtf8(m_path.string()), *why};
}
