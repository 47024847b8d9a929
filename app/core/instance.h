// One running program per user: the first start locks its instance folder (the system releases
// the lock when the process ends, crashed or not) and listens on a local socket there; a later
// start finds the lock taken, asks the running program through the socket to come to the front
// and ends.
#pragma once

#include <filesystem>
#include <string>

/// The folder shared by all users in which InstanceFolder makes the user's: aSetting (the
/// value of KALORIX_TMPDIR, null when unset) when it is an absolute path short enough for the
/// socket of any folder made there, else "/tmp". Never TMPDIR, which sessions, tools and
/// terminals set each their own way: two starts of the user's must find one folder. A setting
/// that is not taken says why on aWhyNot (empty when taken or unset).
std::filesystem::path InstanceRoot(const char* aSetting, std::string* aWhyNot = nullptr);

/// Folder of the lock and the socket, with access for the user only, never in the home (a
/// start computes it once: where other users hold every name, each call makes a new folder).
/// One for the user whatever the session: with or without a runtime folder (XDG_RUNTIME_DIR),
/// whatever TMPDIR says, the first of <root>/kalorix-<uid>, kalorix-<uid>-1, kalorix-<uid>-2 ...
/// (root: InstanceRoot of KALORIX_TMPDIR, a refused setting said on stderr) that is a real
/// folder of the user's that nobody else may enter (made when missing), so that another user's
/// folder under the name only moves it on and every start finds the same one. Where other
/// users hold all of those names: a new folder that no later start finds (this start goes on);
/// where nothing can be made there: the first name.
std::filesystem::path InstanceFolder();

/// The socket of the instance whose folder is aFolder.
std::filesystem::path InstanceSocket(const std::filesystem::path& aFolder);

/// Whether aPath fits the address of a local socket (108 bytes with its end): a longer one is
/// neither bound nor asked, never cut short.
bool FitsSocketAddress(const std::filesystem::path& aPath);

/// An exclusive advisory lock on a folder of the user's, on the folder itself, held until
/// Release, destruction or the process's end. No file in the folder carries it, so a cleaner of
/// old temporary files (which skips a locked folder) that deletes the folder's files loses
/// nothing. Where the file system gives no lock (or the folder cannot be opened or is another
/// user's), the lock is a name derived from the folder's path in the abstract socket namespace,
/// which the kernel frees likewise; a name that another user's process holds is not this user's
/// instance, and the next name is tried. A holder whose queue is full counts as this user's, and
/// one that has bound the name but does not listen yet is waited for a moment before the next.
class CInstanceLock
{
public:
    explicit CInstanceLock(std::filesystem::path aFolder);
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    /// True when this object holds the lock now (also when it held it already); false when
    /// another holder has it (or, where no file lock is to be had, this user's process holds the
    /// name or no socket can be made).
    bool TryAcquire();
    bool IsHeld() const { return m_fd >= 0; }
    void Release();
    /// The folder locked: the one the start computed, for its socket and files too.
    const std::filesystem::path& Folder() const { return m_path; }
    /// Where the lock is a name: takes and closes the connections of the starts that asked who
    /// holds it, without blocking, so that they never fill its queue (a full queue still counts
    /// as held). Call it regularly while held; the number taken.
    int AcceptWaiting();

private:
    std::filesystem::path m_path;
    int                   m_fd = -1;  ///< while held: the locked folder, or the socket holding the name
    bool                  m_byName = false;  ///< m_fd is the socket holding the name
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
    /// holder may call it. False when the socket cannot be made or another process listens there
    /// (its socket is never taken).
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
