// Where the program's file dialogs start: in the workspace folder the settings name for the
// dialog's kind, else in the folder last chosen in a dialog of that kind.
#pragma once

#include "platform/prompt.h"

#include <array>
#include <filesystem>

class CAppSettings;

/// The start folder of a file dialog of aKind: the settings' projects, reports or imports
/// folder when it names an existing folder, else aLastUsed (may be empty: the picker's choice).
std::filesystem::path FileDialogStartFolder(const CAppSettings& aSettings, FileDialogKind aKind,
                                            const std::filesystem::path& aLastUsed);

/// The rule the program installs for its dialogs (SetFileDialogFolders): the start folder by
/// FileDialogStartFolder, the last folder used remembered per kind for this run.
class CFileDialogFolders : public IFileDialogFolders
{
public:
    /// aSettings: not owned; must outlive this object. Read at each dialog, so a change in the
    /// settings sheet counts at once.
    explicit CFileDialogFolders(const CAppSettings& aSettings) : m_settings(aSettings) {}

    std::filesystem::path StartFolder(FileDialogKind aKind) const override;
    void                  Chosen(FileDialogKind aKind, const std::filesystem::path& aFile) override;

private:
    const CAppSettings&                  m_settings;  ///< Not owned
    std::array<std::filesystem::path, 3> m_lastUsed;  ///< per FileDialogKind
};
