// Settings kept in a wxFileConfig file under the user's XDG config folder.
#pragma once

#include "app/core/appsettings.h"

#include <filesystem>
#include <memory>

class wxFileConfig;

class CFileConfigStore : public ISettingsStore
{
public:
    /// Opens (or prepares) the settings file at aFile.
    explicit CFileConfigStore(const std::filesystem::path& aFile);
    ~CFileConfigStore() override;

    /// $XDG_CONFIG_HOME/kalorix/kalorix.conf, or ~/.config/kalorix/kalorix.conf.
    static std::filesystem::path UserSettingsFile();

    std::optional<CString>       ReadText(const CString& aKey, const CString& aName) override;
    std::optional<std::uint32_t> ReadNumber(const CString& aKey, const CString& aName) override;
    void WriteText(const CString& aKey, const CString& aName, const CString& aText) override;
    void WriteNumber(const CString& aKey, const CString& aName, std::uint32_t aValue) override;
    bool Flush() override;

    /// The settings file itself, for the parts of the program that keep groups of their own
    /// in it (the graph font).
    wxFileConfig& Config() { return *m_config; }

private:
    std::unique_ptr<wxFileConfig> m_config;
};
