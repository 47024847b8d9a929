// Whole-file reading and safe replacing of files, and the file object that joins both under the
// share modes of the program's file formats.
#pragma once

#include "platform/cstr.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// The largest file ReadFileBytes reads unless its caller sets a limit of its own.
inline constexpr std::size_t kReadFileLimit = std::size_t{1} << 30;

/// The whole content of the regular file that aPath names (links followed), of at most aLimit
/// bytes. Every file the program reads itself comes through here: the file is opened without
/// waiting, so a FIFO, a device or a folder put at a path the program reads is refused rather
/// than read or waited on. Raises CFileException naming aPath when it is no regular file, too
/// large, or cannot be opened or read (fileNotFound when nothing is there).
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& aPath, std::size_t aLimit = kReadFileLimit);
/// ReadFileBytes of aPath as text; nothing, with aWhy (may be null: the reason that names the
/// file, as a message gives it), where it raises.
std::optional<std::string> ReadFileText(const std::filesystem::path& aPath, CString* aWhy);
/// ReadFileBytes of a small file that another user or program may have put in place: a link at
/// aPath itself is refused, never followed.
std::vector<std::uint8_t> ReadSmallRegularFile(const std::filesystem::path& aPath, std::size_t aLimit);
/// The regular file aPath to read piece by piece, for files too large to hold whole: opened as
/// ReadFileBytes opens it (links followed, never waiting, nothing but a regular file), of any
/// size. Raises CFileException naming aPath as ReadFileBytes does.
std::unique_ptr<std::istream> OpenFileStream(const std::filesystem::path& aPath);
/// OpenFileStream's file as a descriptor for reading, for a reader that takes one (another
/// library: hand it "/proc/self/fd/N", which names this very file). The caller closes it.
int OpenRegularFile(const std::filesystem::path& aPath);

/// The file that aPath finally names: symbolic links followed, one after the other, to the
/// first path that is no link (which need not exist). Raises CFileException on a loop.
std::filesystem::path ResolveLinkTarget(const std::filesystem::path& aPath);

/// True when aFirst and aSecond name one file: the same file where both exist (links and other
/// spellings followed), otherwise the same absolute path once "." and ".." are resolved. An
/// empty path names no file.
bool NameOneFile(const std::filesystem::path& aFirst, const std::filesystem::path& aSecond);

/// A file as the file system knows it, whatever path names it: stays when the file or a folder
/// above it is renamed or moved on its disk, changes when the file is replaced by another.
struct SFileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const SFileIdentity&) const = default;
};
/// The identity of the file aPath names (links followed); none when it cannot be looked at.
std::optional<SFileIdentity> FileIdentity(const std::filesystem::path& aPath);

/// Replaces the file that aPath names (through symbolic links, which stay) by aData, so that a
/// failed write never leaves a half-written file in place of the old one:
/// - a file that exists and that the user may not write (read-only) is refused (accessDenied);
/// - the data goes to a new file of a unique name beside the target, created exclusively and
///   without following links, with the old file's permissions and group (a new file: 0666 less
///   the umask); it is synced, renamed over the target, and the folder is synced;
/// - on any failure the temporary file is removed and the target is left as it was.
/// Raises CFileException, with the system's reason, naming aPath.
void WriteFileReplacing(const std::filesystem::path& aPath, std::span<const std::uint8_t> aData);
/// Whether aName is a name that WriteFileReplacing gives the temporary file beside the file named
/// aTargetName (the final name, links followed): what a write ended before its rename leaves.
bool IsReplacingTemporaryName(const std::string& aName, const std::string& aTargetName);

/// Makes aPath a place where a file of a folder that the program keeps for itself (a technical
/// report's) can be written without the write leaving that folder: a symbolic link there is
/// removed, never followed (what it names stays as it was), and so is a FIFO, socket or device;
/// a regular file or a folder stays. True when nothing of that kind is left there. Every file
/// such a folder gets is written only after this, so that a link placed in it never carries a
/// write to a file elsewhere.
bool ClearFilePlace(const std::filesystem::path& aPath);

/// Writes the file aPath of such a folder: ClearFilePlace, then WriteFileReplacing of aPath
/// itself. Raises CFileException naming aPath, accessDenied where the place stays taken.
void WriteFileInPlace(const std::filesystem::path& aPath, std::span<const std::uint8_t> aData);

/// How a CSafeSaveFile opens its file: for reading or for writing (a new file with Create), and
/// what it lets others do meanwhile. Linux enforces no share modes: sharing is an advisory lock
/// (flock) held while the file is open, as the record files of forming runs take it, so it binds
/// the programs that lock the file too (this one among them) and no other.
namespace FileOpen
{
enum : unsigned
{
    Read = 0x0,            ///< read the whole file (ReadAll)
    Write = 0x1,           ///< collect what is written and replace the file on Close
    Create = 0x2,          ///< with Write: the file need not exist
    ShareDenyWrite = 0x10, ///< others may read, nobody may write: a shared lock
    ShareExclusive = 0x20, ///< nobody else may read or write: an exclusive lock
};
}

/// The advisory lock (flock) that the program's file formats share: others may read beside a
/// shared lock; an exclusive one keeps every other holder out.
enum class FileLock
{
    Shared,
    Exclusive,
};

/// What an attempt at a lock found.
enum class FileLockOutcome
{
    Held,        ///< the lock is taken, until the descriptor is closed
    InUse,       ///< another holder's lock is in the way (errno EWOULDBLOCK)
    Unavailable, ///< no lock is to be had here: a file system without locks, none left, a
                 ///< network file system that refuses the descriptor (any other errno)
};

/// Takes aLock on the open file aFd through the lock call, without waiting for another holder.
FileLockOutcome LockFile(int aFd, FileLock aLock);

/// The rule of the program's files: only another holder's lock keeps a file out (false: the
/// file is in use). Where no lock is to be had the file is used without one, as where locks do
/// not exist, and the answer is true.
bool TryLockFile(int aFd, FileLock aLock);

/// Opens the existing regular file aPath for reading, never creating or truncating it, on a
/// descriptor that can hold aLock: a network file system emulates flock by byte-range locks, and
/// an exclusive one needs a descriptor that may write. For Exclusive the file is therefore opened
/// for reading and writing, and for reading only where that fails (a file the user may only
/// read; TryLockFile then goes on without a lock where it needs one). The file is opened as
/// ReadFileBytes opens it, for files read piece by piece: never waiting, nothing but a regular
/// file, of any size. Raises CFileException naming aPath as ReadFileBytes does; the caller
/// closes the descriptor.
int OpenFileToLock(const std::filesystem::path& aPath, FileLock aLock);

/// The lock call behind LockFile, of flock's form. Only tests replace it, to play file
/// systems whose locks fail.
using FileLockCall = int (*)(int aFd, int aOperation);
/// Installs aCall as the lock call (nullptr: the system's flock) and returns the one before.
FileLockCall SetFileLockCall(FileLockCall aCall);

/// A file opened for reading, or for writing that replaces it only when the whole content was
/// written (WriteFileReplacing on Close; Abort or destruction drops what was written and leaves
/// the file as it was). The lock of the share mode is taken on the file that the path names
/// (links followed) and held until Close, Abort or destruction.
class CSafeSaveFile
{
public:
    CSafeSaveFile() = default;
    ~CSafeSaveFile();
    CSafeSaveFile(const CSafeSaveFile&) = delete;
    CSafeSaveFile& operator=(const CSafeSaveFile&) = delete;

    /// Opens aPath with FileOpen flags. Raises CFileException naming aPath: sharingViolation
    /// when another holder's lock denies the share mode, invalidFile for anything but a regular
    /// file (never waited on), otherwise the system's reason.
    void Open(const std::filesystem::path& aPath, unsigned aFlags);
    bool IsOpen() const { return m_fd >= 0 || m_writing; }

    /// Opened for reading: the whole content, of at most aLimit bytes. Raises CFileException on
    /// a read error or a larger file.
    std::vector<std::uint8_t> ReadAll(std::size_t aLimit = kReadFileLimit);
    /// Opened for writing: appends aData to what Close will write.
    void Write(std::span<const std::uint8_t> aData);

    /// Writing: replaces the file by what was written (raises CFileException and leaves the
    /// file as it was when that fails). Then the lock is released and the object closed.
    void Close();
    /// Drops what was written and releases the lock; never raises.
    void Abort();

    const std::filesystem::path& GetFilePath() const { return m_path; }

private:
    std::filesystem::path     m_path;
    int                       m_fd = -1;        ///< open (and locked when sharing is denied); -1 when none
    bool                      m_writing = false;
    std::vector<std::uint8_t> m_written;        ///< what Close writes
};
