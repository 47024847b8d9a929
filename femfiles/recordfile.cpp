#include "femfiles/recordfile.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

/// Opens for reading with an exclusive advisory lock, not waiting for another holder.
int openExclusive(const std::filesystem::path& aPath)
{
    const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readAll(int aFd, std::vector<std::uint8_t>& aBytes)
{
    struct stat st{};
    if (::fstat(aFd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    aBytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < aBytes.size())
    {
        const ssize_t got = ::read(aFd, aBytes.data() + done, aBytes.size() - done);
        if (got < 0)
            return false;
        if (got == 0)
            break;  // shrank meanwhile: keep what is there
        done += static_cast<std::size_t>(got);
    }
    aBytes.resize(done);
    return true;
}

std::int32_t int32At(const std::vector<std::uint8_t>& aBytes, std::size_t aPos)
{
    std::int32_t v = 0;
    std::memcpy(&v, aBytes.data() + aPos, sizeof v);
    return v;
}

int  g_mutexFd = -1;
} // namespace

CRecordFileReader::CRecordFileReader(const std::filesystem::path& aPath) : m_path(aPath)
{
    CFd fd(openExclusive(aPath));
    if (fd.Get() < 0 || !readAll(fd.Get(), m_bytes))
        return;
    m_open = true;
    if (m_bytes.size() < 4)
        return;
    const std::int32_t n = int32At(m_bytes, 0);
    m_storedCount = n > 0 ? n : 0;
    // Each record needs at least its 8 header bytes: a larger N cannot be true.
    std::size_t pos = 4;
    m_bodies.reserve(std::min<std::size_t>(static_cast<std::size_t>(m_storedCount), (m_bytes.size() - 4) / 8));
    for (int k = 0; k < m_storedCount; ++k)
    {
        if (m_bytes.size() - pos < 8)
            break;
        const std::int32_t length = int32At(m_bytes, pos + 4);
        pos += 8;
        if (length < 0 || static_cast<std::size_t>(length) > m_bytes.size() - pos)
            break;
        m_bodies.emplace_back(m_bytes.data() + pos, static_cast<std::size_t>(length));
        pos += static_cast<std::size_t>(length);
    }
}

std::span<const std::uint8_t> CRecordFileReader::GetBody(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetCompleteCount())
        throw CArchiveException(CArchiveException::endOfFile, m_path.string(),
                                "record " + std::to_string(aIndex) + " of " + std::to_string(GetCompleteCount()));
    return m_bodies[static_cast<std::size_t>(aIndex)];
}

void CRecordFileReader::ReadInto(CObject& aObject, int aIndex) const
{
    CArchive ar(GetBody(aIndex), m_path.string());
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
    CFd out(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const std::int32_t zero = 0;
    if (out.Get() < 0 || ::flock(out.Get(), LOCK_EX | LOCK_NB) != 0 ||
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
