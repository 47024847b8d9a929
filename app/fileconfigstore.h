// Settings kept in a wxFileConfig file under the user's XDG config folder.
#pragma once

#include "app/core/appsettings.h"

#include <filesystem>
#include <memory>

class wxFileConfig;

class CFileConfigStore : public ISettingsStore
{
public:
    /// Reads the settings file at aFile through the program's file reader (none there: no
    /// settings yet). A file that does not read (no regular file, too large, unreadable) gives
    /// empty settings, ReadError, and is never written over: Flush then fails. A flush replaces
    /// the file only by a text that reads back as holding every value.
    explicit CFileConfigStore(const std::filesystem::path& aFile);
    ~CFileConfigStore() override;

    /// $XDG_CONFIG_HOME/kalorix/kalorix.conf, or ~/.config/kalorix/kalorix.conf.
    static std::filesystem::path UserSettingsFile();

    std::optional<CString>       ReadText(const CString& aKey, const CString& aName) override;
    std::optional<std::uint32_t> ReadNumber(const CString& aKey, const CString& aName) override;
    void WriteText(const CString& aKey, const CString& aName, const CString& aText) override;
    void WriteNumber(const CString& aKey, const CString& aName, std::uint32_t aValue) override;
    std::optional<SSettingsFailure> Flush() override;

    /// Empty when the file read or was not there; else the file and why it did not read.
    const CString& ReadError() const { return m_readError; }

    /// The settings file itself, for the parts of the program that keep groups of their own
    /// in it (the graph font).
    wxFileConfig& Config() { return *m_config; }

private:
    std::unique_ptr<wxFileConfig> m_config;
    std::filesystem::path         m_path;
    CString                       m_readError;
};
