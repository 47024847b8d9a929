#include "app/core/instance.h"

#include "platform/file.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr char kRaise[] = "raise\n";

/// Names of a shared namespace (the temporary folder, the abstract sockets) tried in turn before
/// one that no later start finds is taken.
constexpr int kSharedNames = 16;

/// aBase for the first try, aBase-<n> for the later ones.
std::string nthName(const std::string& aBase, int aTry)
{
    return aTry == 0 ? aBase : aBase + "-" + std::to_string(aTry);
}

/// The address of aName: a socket file's path, or a name of the abstract namespace when it
/// starts with '\0'; its length, 0 when aName is empty or does not fit.
socklen_t socketAddress(const std::string& aName, sockaddr_un& aAddress)
{
    std::memset(&aAddress, 0, sizeof aAddress);
    aAddress.sun_family = AF_UNIX;
    if (aName.empty() || aName.size() >= sizeof aAddress.sun_path)
        return 0;
    std::memcpy(aAddress.sun_path, aName.data(), aName.size());
    const bool abstract = aName.front() == '\0';  // every byte counts; a path ends at its '\0'
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + aName.size() + (abstract ? 0 : 1));
}

/// A socket connected to the one listening at aAddress, without waiting; -1 with errno set when
/// nobody listens there (ECONNREFUSED) or its queue is full (EAGAIN).
int connectTo(const sockaddr_un& aAddress, socklen_t aLength)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&aAddress), aLength) != 0)
    {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

/// Whether aFolder, made when missing, is a folder of this user's that nobody else may enter: in
/// a temporary folder that all users share, anything else may be another user's trap.
bool isPrivateFolder(const fs::path& aFolder)
{
    if (::mkdir(aFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    return ::lstat(aFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

/// The exclusive lock on aFolder itself, taken on a descriptor of the folder that aFolder still
/// names once locked (one removed and made again meanwhile is not where a later start looks).
/// Held: the descriptor is in aFd. A folder that is not this user's gives no lock: its owner
/// could hold one.
FileLockOutcome lockFolder(const fs::path& aFolder, int& aFd)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int fd = ::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return FileLockOutcome::Unavailable;
        struct stat held;
        if (::fstat(fd, &held) != 0 || held.st_uid != ::getuid())
        {
            ::close(fd);
            return FileLockOutcome::Unavailable;
        }
        const FileLockOutcome outcome = LockFile(fd, FileLock::Exclusive);
        struct stat named;
        if (outcome == FileLockOutcome::Held && ::lstat(aFolder.c_str(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        {
            aFd = fd;
            return outcome;
        }
        ::close(fd);
        if (outcome != FileLockOutcome::Held)
            return outcome;
    }
    return FileLockOutcome::Unavailable;
}

/// Who holds a name that could not be bound.
enum class NameHolder
{
    ThisUser,   ///< this user's process listens there: this user's instance runs
    OtherUser,  ///< another user's process listens there: not this user's instance
    NotYet,     ///< bound by a socket that does not listen (yet), or gone meanwhile
};

/// Who listens at aAddress, as the peer's credentials say. A queue too full to take another
/// connection is counted as this user's: a running instance that others flood still refuses
/// the start.
NameHolder nameHolder(const sockaddr_un& aAddress, socklen_t aLength)
{
    const int fd = connectTo(aAddress, aLength);
    if (fd < 0)
    {
        if (errno == ECONNREFUSED)
            return NameHolder::NotYet;
        return errno == EAGAIN ? NameHolder::ThisUser : NameHolder::OtherUser;
    }
    ucred     peer{};
    socklen_t size = sizeof peer;
    const bool ours = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
    ::close(fd);
    return ours ? NameHolder::ThisUser : NameHolder::OtherUser;
}

/// How long a name bound by a socket that does not listen is tried again before the next name:
/// a starting holder listens right after it binds, but a busy machine may keep it a while.
constexpr auto kNotListeningYet = std::chrono::milliseconds(500);
constexpr auto kNotListeningStep = std::chrono::milliseconds(10);

/// A lock that rests on no file system, for aFolder where the file system gives none: a name in
/// the abstract socket namespace, which one socket at a time may hold and which the kernel frees
/// when the process ends. Any local user may bind any name, so a name that another user's process
/// holds moves the lock to the next name; only this user's holder keeps the start out. The bound
/// socket (listening, so that a later start can ask who holds it; its waiting connections are
/// taken by CInstanceLock::AcceptWaiting), -1 when this user's process holds the name (or no
/// socket can be made).
int bindLockName(const fs::path& aFolder)
{
    std::string base = "kalorix-lock:" + std::to_string(::getuid()) + ":" + aFolder.string();
    sockaddr_un address;
    if (base.size() + 4 >= sizeof address.sun_path)
    {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same path, the same name
        for (const char c : aFolder.string())
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        base = "kalorix-lock:" + std::to_string(::getuid()) + ":" + hex;
    }
    for (int attempt = 0; attempt <= kSharedNames; ++attempt)
    {
        // Past the shared names: one of the kernel's choosing, which no later start finds.
        const socklen_t length = attempt < kSharedNames
                                     ? socketAddress(std::string(1, '\0') + nthName(base, attempt), address)
                                     : static_cast<socklen_t>(sizeof(sa_family_t));
        const auto giveUp = std::chrono::steady_clock::now() + kNotListeningYet;
        for (;;)
        {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return -1;
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, SOMAXCONN) == 0)
                return fd;
            const int error = errno;
            ::close(fd);
            if (error != EADDRINUSE)
                return -1;
            const NameHolder holder = nameHolder(address, length);
            if (holder == NameHolder::ThisUser)
                return -1;
            // A holder between its bind and its listen is not skipped: it would run beside us.
            if (holder == NameHolder::OtherUser || std::chrono::steady_clock::now() >= giveUp)
                break;
            std::this_thread::sleep_for(kNotListeningStep);
        }
    }
    return -1;
}
} // namespace

fs::path InstanceRoot(const char* aSetting, std::string* aWhyNot)
{
    // A local folder that every session of the user's sees alike, never the home, which may
    // lie on a network file system without locks or be shared by several machines; and never
    // a runtime folder, which not every session of the user's has (a remote login, su, a job).
    const fs::path system = "/tmp";
    if (aWhyNot)
        aWhyNot->clear();
    if (!aSetting || !*aSetting)
        return system;
    const fs::path root = fs::path(aSetting).lexically_normal();
    // The longest folder made there: the last shared name or mkdtemp's, then the socket.
    const std::string longest = "kalorix-" + std::to_string(::getuid()) + "-" + std::to_string(kSharedNames) + "-XXXXXX";
    std::string why;
    if (!root.is_absolute())
        why = "is not an absolute path";
    else if (!FitsSocketAddress(InstanceSocket(root / longest)))
        why = "is too long a path for the program's socket";
    if (why.empty())
        return root;
    if (aWhyNot)
        *aWhyNot = "KALORIX_TMPDIR \"" + std::string(aSetting) + "\" " + why + "; " + system.string() + " is used";
    return system;
}

fs::path InstanceFolder()
{
    std::string    whyNot;
    const fs::path root = InstanceRoot(std::getenv("KALORIX_TMPDIR"), &whyNot);
    if (!whyNot.empty())
        std::fprintf(stderr, "kalorix: %s\n", whyNot.c_str());
    const std::string base = "kalorix-" + std::to_string(::getuid());
    for (int attempt = 0; attempt < kSharedNames; ++attempt)
        if (const fs::path folder = root / nthName(base, attempt); isPrivateFolder(folder))
            return folder;
    std::string unique = (root / (base + "-XXXXXX")).string();
    if (::mkdtemp(unique.data()))
        return unique;
    return root / base;  // CInstanceLock takes no lock on another user's folder
}

fs::path InstanceSocket(const fs::path& aFolder)
{
    return aFolder / "kalorix.sock";
}

bool FitsSocketAddress(const fs::path& aPath)
{
    return aPath.native().size() < sizeof(sockaddr_un::sun_path);
}

CInstanceLock::CInstanceLock(fs::path aFolder) : m_path(std::move(aFolder)) {}

CInstanceLock::~CInstanceLock()
{
    Release();
}

bool CInstanceLock::TryAcquire()
{
    if (m_fd >= 0)
        return true;
    if (lockFolder(m_path, m_fd) != FileLockOutcome::Unavailable)
        return m_fd >= 0;
    // No lock on this file system, or no folder of the user's to lock.
    m_fd = bindLockName(m_path);
    m_byName = m_fd >= 0;
    return m_fd >= 0;
}

int CInstanceLock::AcceptWaiting()
{
    int taken = 0;
    if (!m_byName)
        return 0;
    for (int client; (client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++taken)
        ::close(client);  // the start that asked has its answer from the connection itself
    return taken;
}

void CInstanceLock::Release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);  // ends the folder's lock or frees the name
    m_fd = -1;
    m_byName = false;
}

CInstanceChannel::~CInstanceChannel()
{
    Close();
}

bool CInstanceChannel::Listen(const fs::path& aSocket)
{
    Close();
    sockaddr_un     address;
    const socklen_t length = socketAddress(aSocket.string(), address);
    if (length == 0)
        return false;
    if (const int running = connectTo(address, length); running >= 0)
    {
        ::close(running);  // a running instance's socket: it keeps it
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::unlink(aSocket.c_str());  // left by an instance that crashed; we hold the lock now
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0)
    {
        ::close(fd);
        return false;
    }
    ::chmod(aSocket.c_str(), 0600);
    m_fd = fd;
    m_path = aSocket;
    return true;
}

int CInstanceChannel::Poll()
{
    int requests = 0;
    if (m_fd < 0)
        return 0;
    for (;;)
    {
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            break;
        // The asking instance writes at once; do not let a silent client hold the GUI up.
        pollfd wait{client, POLLIN, 0};
        char   buffer[16] = {};
        if (::poll(&wait, 1, 200) == 1)
        {
            const ssize_t n = ::recv(client, buffer, sizeof buffer - 1, MSG_DONTWAIT);
            if (n == static_cast<ssize_t>(sizeof kRaise - 1) && std::memcmp(buffer, kRaise, n) == 0)
                ++requests;
        }
        ::close(client);
    }
    return requests;
}

void CInstanceChannel::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_path.c_str());
}

bool AskRunningInstanceToRaise(const fs::path& aSocket)
{
    sockaddr_un     address;
    const socklen_t length = socketAddress(aSocket.string(), address);
    if (length == 0)
        return false;
    const int fd = connectTo(address, length);
    if (fd < 0)
        return false;
    const bool sent = ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRaise - 1);
    ::close(fd);
    return sent;
}
