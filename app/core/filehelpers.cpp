#include "app/core/filehelpers.h"

#include <algorithm>
#include <fcntl.h>
#include <glob.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
fs::path pathOf(const CString& aText)
{
    return fs::path(aText.ToUtf8());
}
} // namespace

std::vector<CString> SplitText(const CString& aText, const CString& aSeparator)
{
    std::vector<CString> pieces;
    if (aSeparator.IsEmpty())
    {
        pieces.push_back(aText);
        return pieces;
    }
    int start = 0;
    for (;;)
    {
        const int at = aText.Find(aSeparator, start);
        if (at < 0)
        {
            pieces.push_back(aText.Mid(start));
            return pieces;
        }
        pieces.push_back(aText.Mid(start, at - start));
        start = at + aSeparator.GetLength();
    }
}

bool PathExists(const CString& aPath)
{
    if (aPath.IsEmpty())
        return false;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = ::open(aPath.ToUtf8().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool CreateSingleDirectory(const CString& aPath)
{
    std::error_code ec;
    return fs::create_directory(pathOf(aPath), ec) && !ec;
}

bool CreateDirectoryTree(const CString& aPath)
{
    // Level by level, so that the first level that cannot be made stops the walk.
    const std::vector<CString> pieces = SplitText(aPath, L"/");
    CString                    joined;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (i > 0)
            joined += L'/';
        joined += pieces[i];
        if (pieces[i].IsEmpty())
            continue;  // the root, or a doubled or trailing "/"
        std::error_code ec;
        if (!fs::is_directory(pathOf(joined), ec) && !CreateSingleDirectory(joined))
            return false;
    }
    std::error_code ec;
    return fs::is_directory(pathOf(aPath), ec);
}

bool EnsureDirectoryExists(const CString& aPath)
{
    return PathExists(aPath) || CreateDirectoryTree(aPath);
}

std::vector<CString> ListFiles(const CString& aPattern)
{
    std::vector<CString> files;
    glob_t               found{};
    // GLOB_PERIOD is not set: hidden entries, "." and ".." stay out as a shell lists them.
    if (::glob(aPattern.ToUtf8().c_str(), GLOB_NOSORT, nullptr, &found) == 0)
    {
        for (size_t i = 0; i < found.gl_pathc; ++i)
            files.push_back(CString::FromUtf8(found.gl_pathv[i]));
    }
    ::globfree(&found);
    std::sort(files.begin(), files.end());
    return files;
}

bool FileExists(const CString& aPattern)
{
    return !ListFiles(aPattern).empty();
}

bool CopyFileNoOverwrite(const CString& aNew, const CString& aExisting)
{
    std::error_code ec;
    return fs::copy_file(pathOf(aExisting), pathOf(aNew), fs::copy_options::none, ec) && !ec;
}

void SplitPathToFolderAndName(const CString& aPath, CString& aFolder, CString& aName)
{
    const int slash = aPath.ReverseFind(L'/');
    aFolder = aPath.Left(slash + 1);
    aName = aPath.Mid(slash + 1);
}

void SplitPathParts(const CString& aPath, CString& aFolder, CString& aName, CString& aExtension)
{
    CString fileName;
    SplitPathToFolderAndName(aPath, aFolder, fileName);
    const int dot = fileName.ReverseFind(L'.');
    if (dot < 0)
    {
        aName = fileName;
        aExtension.Empty();
        return;
    }
    aName = fileName.Left(dot);
    aExtension = fileName.Mid(dot);
}

void CleanCalcFolder(const CString& aFolder)
{
    if (aFolder.IsEmpty())
        return;
    const fs::path  folder = pathOf(aFolder);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code typeEc;
        if (!it->is_directory(typeEc))
        {
            std::error_code removeEc;
            fs::remove(it->path(), removeEc);
        }
    }
    // Removes the folder only when it is empty now.
    ::rmdir(folder.c_str());
}

bool CheckDataFiles(const CString& aFolder)
{
    CString folder = aFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'/')
        folder += L'/';
    const wchar_t* const required[][2] = {
        {L"CrStainless.MPR", nullptr},
        {L"CrTool.MPR", nullptr},
        {L"media_cz.xmed", L"media.med"},
        {L"RegimeCurves_cz.xdxc", L"RegimeCurves.dxc"},
        {L"CoolingCurves_cz.xdxc", L"CoolingCurves.dxc"},
    };
    for (const auto& names : required)
    {
        if (FileExists(folder + names[0]))
            continue;
        if (names[1] && FileExists(folder + names[1]))
            continue;
        return false;
    }
    return true;
}

bool PrepareWorkspace(const CString& aWorkspace, const CString& aShippedDatabases, CString* aFailure)
{
    CString workspace = aWorkspace;
    if (!workspace.IsEmpty() && workspace[workspace.GetLength() - 1] != L'/')
        workspace += L'/';
    bool ok = true;
    for (const wchar_t* sub : {L"Projects", L"Database", L"Reports", L"Imports"})
    {
        if (EnsureDirectoryExists(workspace + sub))
            continue;
        if (ok && aFailure)
        {
            // The system's reason, asked once more of the folder that could not be made.
            std::error_code ec;
            fs::create_directories(pathOf(workspace + sub), ec);
            *aFailure = workspace + sub + L": " + CString::FromUtf8(ec ? ec.message() : "no folder");
        }
        ok = false;
    }
    if (!ok || aShippedDatabases.IsEmpty())
        return ok;

    std::error_code ec;
    for (fs::directory_iterator it(pathOf(aShippedDatabases), ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc))
            continue;
        const CString target = workspace + L"Database/" + CString::FromUtf8(it->path().filename().string());
        CopyFileNoOverwrite(target, CString::FromUtf8(it->path().string()));
    }
    return ok;
}
