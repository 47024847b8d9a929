#include "platform/file.h"

#include "platform/exceptions.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <ext/stdio_filebuf.h>
#include <limits>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
CFileException::Cause causeOf(int aErrno)
{
    switch (aErrno)
    {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return CFileException::accessDenied;
    case EISDIR: return CFileException::invalidFile;
    case ENOSPC:
    case EDQUOT: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::genericException;
    }
}

[[noreturn]] void throwErrno(int aErrno, const std::filesystem::path& aPath)
{
    throw CFileException(causeOf(aErrno), aPath.string(), std::strerror(aErrno));
}

/// Closes the descriptor when the scope ends.
struct Fd
{
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

namespace
{
/// What is left to read from aFd, to its end; more than aLimit bytes raise CFileException.
std::vector<std::uint8_t> readToEnd(int aFd, const std::filesystem::path& aPath,
                                    std::size_t aLimit = std::numeric_limits<std::size_t>::max())
{
    std::vector<std::uint8_t> data;
    std::uint8_t              buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(aFd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            throwErrno(errno, aPath);
        }
        if (n == 0)
            break;
        if (static_cast<std::size_t>(n) > aLimit - data.size())
            throw CFileException(CFileException::invalidFile, aPath.string(), "file too large");
        data.insert(data.end(), buffer, buffer + n);
    }
    return data;
}
} // namespace

namespace
{
/// open(2) that never waits on opening: a FIFO without a writer, or a device, would hold the
/// open for good. O_NONBLOCK is for the open only; the descriptor reads blocking again (no
/// change for a regular file). -1 with errno when it cannot be opened.
int openWithoutWaiting(const std::filesystem::path& aPath, int aFlags)
{
    const int fd = ::open(aPath.c_str(), aFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0)
        if (const int status = ::fcntl(fd, F_GETFL); status >= 0)
            ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

/// Raises CFileException naming aPath unless aFd is a regular file of at most aLimit bytes.
void takeRegularOnly(int aFd, const std::filesystem::path& aPath, std::size_t aLimit)
{
    struct stat st;
    if (::fstat(aFd, &st) != 0)
        throwErrno(errno, aPath);
    if (S_ISDIR(st.st_mode))
        throwErrno(EISDIR, aPath);
    if (!S_ISREG(st.st_mode))
        throw CFileException(CFileException::invalidFile, aPath.string(), "not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > aLimit)
        throw CFileException(CFileException::invalidFile, aPath.string(), "file too large");
}

/// The regular file aPath opened with aFlags by the reader's rule; the caller closes it.
int openRegularFile(const std::filesystem::path& aPath, int aFlags,
                    std::size_t aLimit = std::numeric_limits<std::size_t>::max())
{
    Fd f{openWithoutWaiting(aPath, aFlags)};
    if (f.fd < 0)
        throwErrno(errno, aPath);
    takeRegularOnly(f.fd, aPath, aLimit);
    return std::exchange(f.fd, -1);
}

std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& aPath, std::size_t aLimit, int aExtraFlags)
{
    Fd f{openRegularFile(aPath, O_RDONLY | aExtraFlags, aLimit)};
    // The file may grow after fstat.
    return readToEnd(f.fd, aPath, aLimit);
}

/// The input stream of OpenFileStream: owns the descriptor through its buffer.
class CRegularFileStream : public std::istream
{
public:
    explicit CRegularFileStream(int aFd)
        : std::istream(nullptr), m_buffer(aFd, std::ios::in | std::ios::binary, 65536)
    {
        rdbuf(&m_buffer);
    }

private:
    __gnu_cxx::stdio_filebuf<char> m_buffer;  ///< closes the descriptor
};
} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& aPath, std::size_t aLimit)
{
    return readRegularFile(aPath, aLimit, 0);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& aPath, CString* aWhy)
{
    try
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(aPath);
        return std::string(bytes.begin(), bytes.end());
    }
    catch (const CException& e)
    {
        if (aWhy)
            *aWhy = CString::FromUtf8(FailureReason(e));
        return std::nullopt;
    }
}

std::vector<std::uint8_t> ReadSmallRegularFile(const std::filesystem::path& aPath, std::size_t aLimit)
{
    return readRegularFile(aPath, aLimit, O_NOFOLLOW);
}

int OpenRegularFile(const std::filesystem::path& aPath)
{
    return openRegularFile(aPath, O_RDONLY);
}

std::unique_ptr<std::istream> OpenFileStream(const std::filesystem::path& aPath)
{
    Fd f{OpenRegularFile(aPath)};
    auto stream = std::make_unique<CRegularFileStream>(f.fd);
    f.fd = -1;
    return stream;
}

bool NameOneFile(const std::filesystem::path& aFirst, const std::filesystem::path& aSecond)
{
    namespace fs = std::filesystem;
    if (aFirst.empty() || aSecond.empty())
        return false;
    std::error_code error;
    if (fs::exists(aFirst, error) && fs::exists(aSecond, error))
        return fs::equivalent(aFirst, aSecond, error);
    std::error_code firstError, secondError;
    const fs::path  first = fs::weakly_canonical(fs::absolute(aFirst, firstError), firstError);
    const fs::path  second = fs::weakly_canonical(fs::absolute(aSecond, secondError), secondError);
    return !firstError && !secondError && first == second;
}

std::optional<SFileIdentity> FileIdentity(const std::filesystem::path& aPath)
{
    struct stat st;
    if (aPath.empty() || ::stat(aPath.c_str(), &st) != 0)
        return std::nullopt;
    return SFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::filesystem::path ResolveLinkTarget(const std::filesystem::path& aPath)
{
    namespace fs = std::filesystem;
    fs::path path = aPath;
    // The kernel's own limit on links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t     n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            throwErrno(errno, aPath);
        const fs::path next(std::string(target.data(), static_cast<std::size_t>(n)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    throwErrno(ELOOP, aPath);
}

namespace
{
/// The temporary file of a replacing write: the target's name, the mark, then kTempLength of
/// kTempLetters.
constexpr std::string_view kTempMark = ".kxtmp-";
constexpr std::string_view kTempLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t      kTempLength = 10;

/// Opens a new file of a name no one else has beside aTarget, exclusively and without following
/// a link at that name. New files get 0666 less the umask (applied by the kernel).
int openUniqueTemp(const std::filesystem::path& aTarget, std::filesystem::path& aTemp)
{
    std::random_device seed;
    std::mt19937_64    random(seed());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string suffix(kTempMark);
        for (std::size_t i = 0; i < kTempLength; ++i)
            suffix += kTempLetters[random() % kTempLetters.size()];
        aTemp = aTarget;
        aTemp += suffix;
        const int fd = ::open(aTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

/// Gives the new file the owner, group and permissions of the file it replaces. Where the group
/// cannot be kept, the group gets no rights, so the data is never opened to another group.
void takeOverAccess(int aFd, const struct stat& aOld)
{
    mode_t mode = aOld.st_mode & 0777;
    if (::fchown(aFd, aOld.st_uid, aOld.st_gid) != 0 && ::fchown(aFd, static_cast<uid_t>(-1), aOld.st_gid) != 0)
    {
        struct stat now;
        if (::fstat(aFd, &now) == 0 && now.st_gid != aOld.st_gid)
            mode &= ~static_cast<mode_t>(0070);
    }
    ::fchmod(aFd, mode);
}

/// A file the user may not write is refused, as a read-only file is; the superuser, whom the
/// system lets write anything, is refused a file that has no write permission at all.
bool isWritable(const std::filesystem::path& aPath, const struct stat& aStat)
{
    if ((aStat.st_mode & 0222) == 0)
        return false;
    return ::faccessat(AT_FDCWD, aPath.c_str(), W_OK, AT_EACCESS) == 0;
}

void syncFolder(const std::filesystem::path& aFolder)
{
    Fd dir{::open(aFolder.empty() ? "." : aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}
} // namespace

void WriteFileReplacing(const std::filesystem::path& aPath, std::span<const std::uint8_t> aData)
{
    const std::filesystem::path target = ResolveLinkTarget(aPath);

    struct stat old;
    const bool  exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !isWritable(target, old))
        throwErrno(EACCES, aPath);

    std::filesystem::path temp;
    Fd                    f{openUniqueTemp(target, temp)};
    if (f.fd < 0)
        throwErrno(errno, aPath);
    // From here on every failure removes the temporary file and leaves the target alone.
    auto fail = [&](int aErrno) {
        ::unlink(temp.c_str());
        throwErrno(aErrno, aPath);
    };

    if (exists)
        takeOverAccess(f.fd, old);
    std::size_t done = 0;
    while (done < aData.size())
    {
        const ssize_t n = ::write(f.fd, aData.data() + done, aData.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(f.fd) != 0)
        fail(errno);
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        fail(errno);
    syncFolder(target.parent_path());
}

bool IsReplacingTemporaryName(const std::string& aName, const std::string& aTargetName)
{
    const std::size_t stem = aTargetName.size() + kTempMark.size();
    if (aName.size() != stem + kTempLength || aName.compare(0, aTargetName.size(), aTargetName) != 0 ||
        aName.compare(aTargetName.size(), kTempMark.size(), kTempMark) != 0)
        return false;
    return aName.find_first_not_of(kTempLetters, stem) == std::string::npos;
}

bool ClearFilePlace(const std::filesystem::path& aPath)
{
    namespace fs = std::filesystem;
    std::error_code       error;
    const fs::file_status status = fs::symlink_status(aPath, error);
    if (!fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status))
        return true;
    return fs::remove(aPath, error) && !error;
}

void WriteFileInPlace(const std::filesystem::path& aPath, std::span<const std::uint8_t> aData)
{
    if (!ClearFilePlace(aPath))
        throw CFileException(CFileException::accessDenied, aPath.string(), "a link or special file is in the way");
    WriteFileReplacing(aPath, aData);
}

// --- CSafeSaveFile ----------------------------------------------------------------------------

namespace
{
std::atomic<FileLockCall> g_lockCall{&::flock};
} // namespace

FileLockCall SetFileLockCall(FileLockCall aCall)
{
    return g_lockCall.exchange(aCall ? aCall : &::flock);
}

FileLockOutcome LockFile(int aFd, FileLock aLock)
{
    if (g_lockCall.load()(aFd, (aLock == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return FileLockOutcome::Held;
    // EAGAIN: the same number here
    return errno == EWOULDBLOCK ? FileLockOutcome::InUse : FileLockOutcome::Unavailable;
}

bool TryLockFile(int aFd, FileLock aLock)
{
    return LockFile(aFd, aLock) != FileLockOutcome::InUse;
}

int OpenFileToLock(const std::filesystem::path& aPath, FileLock aLock)
{
    if (aLock == FileLock::Exclusive)
    {
        // Any failure here is tried again for reading, which gives the reason to raise.
        try
        {
            return openRegularFile(aPath, O_RDWR);
        }
        catch (const CFileException&)
        {
        }
    }
    return openRegularFile(aPath, O_RDONLY);
}

namespace
{
/// The lock of a share mode; none without one.
std::optional<FileLock> lockOf(unsigned aFlags)
{
    if (aFlags & FileOpen::ShareExclusive)
        return FileLock::Exclusive;
    if (aFlags & FileOpen::ShareDenyWrite)
        return FileLock::Shared;
    return std::nullopt;
}

/// Takes aLock on aFd; another holder's lock is a sharing violation.
void lockOrThrow(int aFd, std::optional<FileLock> aLock, const std::filesystem::path& aPath)
{
    if (aLock && !TryLockFile(aFd, *aLock))
        throw CFileException(CFileException::sharingViolation, aPath.string(), "the file is in use by another holder");
}
} // namespace

CSafeSaveFile::~CSafeSaveFile()
{
    Abort();
}

void CSafeSaveFile::Open(const std::filesystem::path& aPath, unsigned aFlags)
{
    Abort();
    m_path = aPath;
    const std::optional<FileLock> lock = lockOf(aFlags);
    if (!(aFlags & FileOpen::Write))
    {
        Fd f{OpenFileToLock(aPath, lock.value_or(FileLock::Shared))};
        lockOrThrow(f.fd, lock, aPath);
        m_fd = f.fd;
        f.fd = -1;
        return;
    }
    // Writing goes to a new file that replaces this one on Close: the lock is held on the file
    // that stands there now, for as long as this object may replace it. A file that the user
    // may not write is refused on Close, as WriteFileReplacing refuses it.
    const std::filesystem::path target = ResolveLinkTarget(aPath);
    Fd                          f{-1};
    try
    {
        try
        {
            f.fd = OpenFileToLock(target, lock.value_or(FileLock::Shared));
        }
        catch (const CFileException& e)
        {
            // A file that the user may write but not read is locked through a descriptor
            // that writes; a file not there yet is made by Close where Create allows it.
            if (e.m_cause == CFileException::accessDenied)
                f.fd = openRegularFile(target, O_WRONLY);
            else if (e.m_cause != CFileException::fileNotFound || !(aFlags & FileOpen::Create))
                throw;
        }
    }
    catch (const CFileException& e)
    {
        throw CFileException(e.m_cause, aPath.string(), e.m_detail);
    }
    if (f.fd >= 0)
        lockOrThrow(f.fd, lock, aPath);
    m_fd = f.fd;
    f.fd = -1;
    m_writing = true;
}

std::vector<std::uint8_t> CSafeSaveFile::ReadAll(std::size_t aLimit)
{
    if (m_fd < 0 || m_writing)
        throw CFileException(CFileException::invalidFile, m_path.string(), "the file is not open for reading");
    if (::lseek(m_fd, 0, SEEK_SET) < 0)
        throwErrno(errno, m_path);
    return readToEnd(m_fd, m_path, aLimit);
}

void CSafeSaveFile::Write(std::span<const std::uint8_t> aData)
{
    if (!m_writing)
        throw CFileException(CFileException::accessDenied, m_path.string(), "the file is not open for writing");
    m_written.insert(m_written.end(), aData.begin(), aData.end());
}

void CSafeSaveFile::Close()
{
    if (m_writing)
    {
        try
        {
            WriteFileReplacing(m_path, m_written);
        }
        catch (...)
        {
            Abort();
            throw;
        }
    }
    Abort();
}

void CSafeSaveFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock
    m_fd = -1;
    m_writing = false;
    m_written.clear();
}
