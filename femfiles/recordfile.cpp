#include "femfiles/recordfile.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileLib
{
namespace
{
constexpr std::uint32_t kFileErrorMessage = 3016;

/// A descriptor closed on scope exit.
class CFd
{
public:
    explicit CFd(int aFd) : m_fd(aFd) {}
    ~CFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int  Get() const { return m_fd; }

private:
    int m_fd;
};

/// Opens the regular file for reading with an exclusive advisory lock, not waiting for another
/// holder; -1 when it cannot be had.
int openExclusive(const std::filesystem::path& aPath)
{
    int fd = -1;
    try
    {
        fd = OpenFileToLock(aPath, FileLock::Exclusive);
    }
    catch (const CFileException&)
    {
        return -1;
    }
    if (!TryLockFile(fd, FileLock::Exclusive))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Exactly aSize bytes at aOffset; false when the file holds fewer.
bool readAt(int aFd, std::uint64_t aOffset, void* aData, std::size_t aSize)
{
    auto* out = static_cast<std::uint8_t*>(aData);
    while (aSize > 0)
    {
        const ssize_t got = ::pread(aFd, out, aSize, static_cast<off_t>(aOffset));
        if (got <= 0)
            return false;
        out += got;
        aOffset += static_cast<std::uint64_t>(got);
        aSize -= static_cast<std::size_t>(got);
    }
    return true;
}

int  g_mutexFd = -1;
} // namespace

CRecordFileReader::CRecordFileReader(const std::filesystem::path& aPath) : m_path(aPath)
{
    m_fd = openExclusive(aPath);
    struct stat st{};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    std::int32_t        n = 0;
    if (size < 4 || !readAt(m_fd, 0, &n, sizeof n))
        return;
    m_storedCount = n > 0 ? n : 0;
    // Each record needs at least its 8 header bytes: a larger N cannot be true.
    m_records.reserve(std::min<std::uint64_t>(static_cast<std::uint64_t>(m_storedCount), (size - 4) / 8));
    std::uint64_t pos = 4;
    for (int k = 0; k < m_storedCount && size - pos >= 8; ++k)
    {
        std::int32_t header[2] = {0, 0};  // tag (not used), body length
        if (!readAt(m_fd, pos, header, sizeof header))
            break;
        pos += 8;
        if (header[1] < 0 || static_cast<std::uint64_t>(header[1]) > size - pos)
            break;
        m_records.push_back({pos, static_cast<std::uint32_t>(header[1])});
        pos += static_cast<std::uint64_t>(header[1]);
    }
}

CRecordFileReader::~CRecordFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::vector<std::uint8_t> CRecordFileReader::ReadBody(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetCompleteCount())
        throw CArchiveException(CArchiveException::endOfFile, m_path.string(),
                                "record " + std::to_string(aIndex) + " of " + std::to_string(GetCompleteCount()));
    const SRecord&            record = m_records[static_cast<std::size_t>(aIndex)];
    std::vector<std::uint8_t> body(record.length);
    if (!readAt(m_fd, record.offset, body.data(), body.size()))
        throw CArchiveException(CArchiveException::endOfFile, m_path.string(), "record " + std::to_string(aIndex), record.offset);
    return body;
}

void CRecordFileReader::ReadInto(CObject& aObject, int aIndex) const
{
    CArchive ar(ReadBody(aIndex), m_path.string());
    aObject.Serialize(ar);
}

CFileManager::CFileManager(const std::filesystem::path& aPath, bool aCreate)
{
    SetFile(aPath, aCreate);
}

void CFileManager::SetFile(const std::filesystem::path& aPath, bool aCreate)
{
    m_path = aPath;
    if (m_path.empty())
        return;
    CFd probe(openExclusive(m_path));
    if (probe.Get() >= 0 || !aCreate)
        return;
    // Only a missing file is created: one that another program holds is never emptied.
    CFd out(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    const std::int32_t zero = 0;
    if (out.Get() < 0 || !TryLockFile(out.Get(), FileLock::Exclusive) ||
        ::write(out.Get(), &zero, sizeof zero) != static_cast<ssize_t>(sizeof zero))
        Prompts().Prompt(kFileErrorMessage, PromptButtons::Ok, PromptIcon::Error);
}

int CFileManager::GetRecordCount() const
{
    const CRecordFileReader reader(m_path);
    return reader.GetCompleteCount();
}

int CFileManager::ReadRecord(CObject& aObject, int aIndex) const
{
    const CRecordFileReader reader(m_path);
    if (!reader.IsOpen())
    {
        Prompts().Prompt(kFileErrorMessage, PromptButtons::Ok, PromptIcon::Error);
        return 0;
    }
    if (aIndex < 0 || aIndex >= reader.GetCompleteCount())
        return 0;
    reader.ReadInto(aObject, aIndex);
    return 1;
}

int OpenFileManagerMutex(const std::filesystem::path& aFolder)
{
    if (g_mutexFd >= 0)
        return 1;
    std::error_code ec;
    std::filesystem::create_directories(aFolder, ec);
    g_mutexFd = ::open((aFolder / "PlastromFileManager").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return g_mutexFd >= 0 ? 1 : 0;
}

int CloseFileManagerMutex()
{
    if (g_mutexFd >= 0)
        ::close(g_mutexFd);
    g_mutexFd = -1;
    return 1;
}

bool IsFileManagerMutexOpen()
{
    return g_mutexFd >= 0;
}
} // namespace FileLib
