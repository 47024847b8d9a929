// Another program that has a file open under an advisory lock (flock), as the program's file
// formats lock their files: the tests' stand-in for a concurrent reader or writer.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

class OtherHolder
{
public:
    /// Opens aPath and takes aLock (LOCK_SH or LOCK_EX) on it.
    OtherHolder(const std::filesystem::path& aPath, int aLock) : m_fd(::open(aPath.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0) << aPath;
        Lock(aLock);
    }
    ~OtherHolder() { Release(); }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

    /// Holds aLock instead of the lock held so far.
    void Lock(int aLock) { EXPECT_EQ(::flock(m_fd, aLock | LOCK_NB), 0); }
    /// Closes the file, which lets its lock go.
    void Release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};
