#include "app/core/filedialogfolders.h"

#include "app/core/appsettings.h"

#include <system_error>

std::filesystem::path FileDialogStartFolder(const CAppSettings& aSettings, FileDialogKind aKind,
                                            const std::filesystem::path& aLastUsed)
{
    const CString& named = aKind == FileDialogKind::Projects  ? aSettings.m_projectsFolder
                           : aKind == FileDialogKind::Reports ? aSettings.m_reportsFolder
                                                              : aSettings.m_importsFolder;
    const std::filesystem::path folder(named.ToUtf8());
    std::error_code error;
    if (!named.IsEmpty() && std::filesystem::is_directory(folder, error))
        return folder;
    return aLastUsed;
}

std::filesystem::path CFileDialogFolders::StartFolder(FileDialogKind aKind) const
{
    return FileDialogStartFolder(m_settings, aKind, m_lastUsed[static_cast<std::size_t>(aKind)]);
}

void CFileDialogFolders::Chosen(FileDialogKind aKind, const std::filesystem::path& aFile)
{
    m_lastUsed[static_cast<std::size_t>(aKind)] = aFile.parent_path();
}
