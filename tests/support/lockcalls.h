// File systems whose advisory locks fail, played through the lock call of platform/file.h: the
// tests' stand-ins for a network home, a file system without locks, a kernel out of them.
#pragma once

#include "platform/exceptions.h"
#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>

/// The cause of the file exception that aCall raises; none when it raises none.
inline CFileException::Cause FileErrorCause(const std::function<void()>& aCall)
{
    try
    {
        aCall();
    }
    catch (const CFileException& e)
    {
        return e.m_cause;
    }
    return CFileException::none;
}

/// Every lock call fails with aErrno while the object lives (EWOULDBLOCK plays another holder).
class CFailingLocks
{
public:
    explicit CFailingLocks(int aErrno) : m_previous(SetFileLockCall(&fail)) { s_errno = aErrno; }
    ~CFailingLocks() { SetFileLockCall(m_previous); }
    CFailingLocks(const CFailingLocks&) = delete;
    CFailingLocks& operator=(const CFailingLocks&) = delete;

    /// The failures a lock call may give, another holder's first.
    static constexpr int kErrors[] = {EWOULDBLOCK, ENOLCK, EBADF, EINVAL, EOPNOTSUPP, EIO};

private:
    static int fail(int, int)
    {
        errno = s_errno;
        return -1;
    }

    static inline int s_errno = 0;
    FileLockCall      m_previous;
};

/// Locks as a network file system gives them (flock emulated by byte-range locks): an exclusive
/// lock on a descriptor that may not write fails with EBADF; every other lock is the system's.
class CNetworkLocks
{
public:
    CNetworkLocks() : m_previous(SetFileLockCall(&lock)) {}
    ~CNetworkLocks() { SetFileLockCall(m_previous); }
    CNetworkLocks(const CNetworkLocks&) = delete;
    CNetworkLocks& operator=(const CNetworkLocks&) = delete;

private:
    static int lock(int aFd, int aOperation)
    {
        const int access = ::fcntl(aFd, F_GETFL) & O_ACCMODE;
        if ((aOperation & LOCK_EX) && access == O_RDONLY)
        {
            errno = EBADF;
            return -1;
        }
        return ::flock(aFd, aOperation);
    }

    FileLockCall m_previous;
};
