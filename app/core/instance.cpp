#include "app/core/instance.h"

#include "platform/file.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

/// aFolder, made when missing, with access for the user only.
fs::path userFolder(const fs::path& aFolder)
{
    std::error_code ec;
    fs::create_directories(aFolder, ec);
    ::chmod(aFolder.c_str(), 0700);
    return aFolder;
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

/// A lock that rests on no file system, for aLockFile where the file system gives none: a name
/// in the abstract socket namespace, which one socket at a time may hold and which the kernel
/// frees when the process ends. The bound socket, -1 when another process holds the name (or no
/// socket can be made).
int bindLockName(const fs::path& aLockFile)
{
    std::string name = std::string(1, '\0') + "kalorix-lock:" + aLockFile.string();
    sockaddr_un address;
    if (name.size() >= sizeof address.sun_path)
    {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same path, the same name
        for (const char c : aLockFile.string())
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        name = std::string(1, '\0') + "kalorix-lock:" + hex;
    }
    const socklen_t length = socketAddress(name, address);
    const int       fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)  // EADDRINUSE: another holder
    {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

fs::path InstanceFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return userFolder(fs::path(runtime) / "kalorix");
    // Without a runtime folder: a local folder, never the home, which may lie on a network file
    // system without locks or be shared by several machines.
    std::error_code ec;
    if (const fs::path temp = fs::temp_directory_path(ec); !ec)
        if (const fs::path local = temp / ("kalorix-" + std::to_string(::getuid())); isPrivateFolder(local))
            return local;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return userFolder(fs::path(config) / "kalorix");
    if (const char* home = std::getenv("HOME"); home && *home)
        return userFolder(fs::path(home) / ".config" / "kalorix");
    return userFolder(fs::temp_directory_path(ec) / "kalorix");
}

CInstanceLock::CInstanceLock(fs::path aLockFile) : m_path(std::move(aLockFile)) {}

CInstanceLock::~CInstanceLock()
{
    Release();
}

bool CInstanceLock::TryAcquire()
{
    if (m_fd >= 0)
        return true;
    if (const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0)
    {
        const FileLockOutcome outcome = LockFile(fd, FileLock::Exclusive);
        if (outcome == FileLockOutcome::Held)
        {
            m_fd = fd;
            return true;
        }
        ::close(fd);
        if (outcome == FileLockOutcome::InUse)
            return false;
    }
    // No lock on this file system, or no lock file to be had in the folder.
    m_fd = bindLockName(m_path);
    return m_fd >= 0;
}

void CInstanceLock::Release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);  // ends the file's lock or frees the name
    m_fd = -1;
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
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        sent = ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRaise - 1);
    ::close(fd);
    return sent;
}
