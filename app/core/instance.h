// One running program per user: the first start takes a lock file (the system releases it when
// the process ends, crashed or not) and listens on a local socket; a later start finds the
// lock taken, asks the running program through the socket to come to the front and ends.
#pragma once

#include <filesystem>

/// Folder of the lock and the socket, with access for the user only: $XDG_RUNTIME_DIR/kalorix;
/// without a runtime folder <temporary folder>/kalorix-<uid> (a real folder of the user's that
/// nobody else may enter, else not used); failing that $XDG_CONFIG_HOME/kalorix
/// (~/.config/kalorix).
std::filesystem::path InstanceFolder();

/// An exclusive advisory lock on a file, held until Release, destruction or the process's end.
/// Where the file system gives no lock (or the file cannot be made), the lock is a name derived
/// from the file's path in the abstract socket namespace, which the kernel frees likewise.
class CInstanceLock
{
public:
    explicit CInstanceLock(std::filesystem::path aLockFile);
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    /// True when this object holds the lock now (also when it held it already); false when
    /// another holder has it (or, where no file lock is to be had, no socket can be made).
    bool TryAcquire();
    bool IsHeld() const { return m_fd >= 0; }
    void Release();

private:
    std::filesystem::path m_path;
    int                   m_fd = -1;  ///< while held: the locked file, or the socket holding the name
};

/// The listening side, kept by the instance that holds the lock.
class CInstanceChannel
{
public:
    CInstanceChannel() = default;
    ~CInstanceChannel();
    CInstanceChannel(const CInstanceChannel&) = delete;
    CInstanceChannel& operator=(const CInstanceChannel&) = delete;

    /// Listens on aSocket, replacing a socket file that a crashed instance left. Only the lock
    /// holder may call it. False when the socket cannot be made.
    bool Listen(const std::filesystem::path& aSocket);
    /// Takes the waiting connections without blocking; the number of raise requests among them.
    int  Poll();
    void Close();

private:
    std::filesystem::path m_path;
    int                   m_fd = -1;
};

/// Asks the instance listening on aSocket to bring its window to the front; true when sent.
bool AskRunningInstanceToRaise(const std::filesystem::path& aSocket);
