// Saves under conditions where the big write of a file fails while a small one elsewhere still
// succeeds: a read-only file, a file linked into a folder the user may not write, and a limit on
// the size of files. The save runs in a forked child, so that a privilege drop or a file-size
// limit never reaches the test process; the child's answer comes back as a short text.
//
// Tests run as root and as a normal user alike: root ignores permission bits, so the child of a
// root process becomes "nobody" before it saves.
#pragma once

#include "tests/support/forkedprograms.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace blockedsave
{
enum class Block
{
    ReadOnlyFile,          ///< the file has no write permission
    LinkIntoLockedFolder,  ///< the file is a link to a file in a folder the user may not write
    FileSizeLimit          ///< no file may grow beyond a size between the small and the big write
};

inline const char* Name(Block aBlock)
{
    switch (aBlock)
    {
    case Block::ReadOnlyFile: return "read-only file";
    case Block::LinkIntoLockedFolder: return "link into a folder the user may not write";
    case Block::FileSizeLimit: return "file-size limit";
    }
    return "?";
}

inline constexpr Block kAll[] = {Block::ReadOnlyFile, Block::LinkIntoLockedFolder, Block::FileSizeLimit};

/// The child's answer when it could not set up its condition: the test is skipped.
inline const std::string kCannotBlock = forkedprograms::kCannotTakeOn;

/// Sets up aBlock for aFile (an existing file in aFolder, which the child may then write:
/// it is opened to everybody) and undoes it at the end of the scope, so that the folder can be
/// removed and the files read.
class CBlockedFile
{
public:
    CBlockedFile(Block aBlock, const std::filesystem::path& aFolder, const std::filesystem::path& aFile)
        : m_block(aBlock), m_folder(aFolder), m_file(aFile), m_locked(aFolder.parent_path() / (aFolder.filename().string() + "-locked"))
    {
        namespace fs = std::filesystem;
        fs::permissions(m_folder, fs::perms::all);
        for (const fs::directory_entry& e : fs::directory_iterator(m_folder))
            if (e.is_regular_file())
                fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::others_read);
        switch (m_block)
        {
        case Block::ReadOnlyFile:
            fs::permissions(m_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            break;
        case Block::LinkIntoLockedFolder:
            fs::create_directories(m_locked);
            fs::rename(m_file, m_locked / m_file.filename());
            fs::create_symlink(m_locked / m_file.filename(), m_file);
            // The file itself may be written by anybody: only its folder stands in the way.
            fs::permissions(m_locked / m_file.filename(), fs::perms::all & ~fs::perms::owner_exec &
                                                              ~fs::perms::group_exec & ~fs::perms::others_exec);
            fs::permissions(m_locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            break;
        case Block::FileSizeLimit: break;
        }
    }
    ~CBlockedFile()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(m_locked, fs::perms::owner_all, ec);
        if (m_block == Block::LinkIntoLockedFolder && fs::is_symlink(m_file, ec))
        {
            fs::remove(m_file, ec);
            fs::rename(m_locked / m_file.filename(), m_file, ec);
        }
        fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(m_locked, ec);
    }
    CBlockedFile(const CBlockedFile&) = delete;
    CBlockedFile& operator=(const CBlockedFile&) = delete;

    /// Runs aSave in a child under the condition, aFileSizeLimit (bytes) being the limit of
    /// FileSizeLimit, and returns what aSave returned; kCannotBlock when the child could not take
    /// the condition on; "child failed" when it did not end normally.
    std::string Run(const std::function<std::string()>& aSave, off_t aFileSizeLimit = 0) const
    {
        return forkedprograms::RunInChild([&] { return takeOn(aFileSizeLimit); }, aSave);
    }

private:
    /// In the child: the condition that the permission bits or the limit alone do not make.
    bool takeOn(off_t aFileSizeLimit) const
    {
        if (m_block == Block::FileSizeLimit)
        {
            // A write beyond the limit must fail with EFBIG, not kill the child.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(aFileSizeLimit), static_cast<rlim_t>(aFileSizeLimit)};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        if (m_block == Block::LinkIntoLockedFolder && ::geteuid() == 0)
        {
            constexpr uid_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                return false;
        }
        // The user must reach the folder, else the test says nothing.
        return ::access(m_folder.c_str(), R_OK | W_OK | X_OK) == 0 && ::access(m_file.c_str(), R_OK) == 0;
    }

    Block                 m_block;
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    std::filesystem::path m_locked;
};
} // namespace blockedsave
