#include "app/core/databasefile.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace
{
bool earlier(const timespec& aA, const timespec& aB)
{
    return aA.tv_sec < aB.tv_sec || (aA.tv_sec == aB.tv_sec && aA.tv_nsec < aB.tv_nsec);
}
} // namespace

std::filesystem::path CDatabaseWriteLock::PathOf(const std::filesystem::path& aDatabase)
{
    std::filesystem::path path = aDatabase;
    path += ".lock";
    return path;
}

CDatabaseWriteLock::~CDatabaseWriteLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CDatabaseWriteLock::Take(const std::filesystem::path& aDatabase, std::chrono::milliseconds aWait, CString& aWhy)
{
    // Beside the file that is written: links to one database from several folders share it.
    // A link to nothing makes no lock file where it points.
    std::filesystem::path path;
    try
    {
        const std::filesystem::path target = ResolveLinkTarget(aDatabase);
        std::error_code             ec;
        path = PathOf(std::filesystem::exists(target, ec) ? target : aDatabase);
    }
    catch (const CException& e)
    {
        aWhy = CString::FromUtf8(FailureReason(e));
        return false;
    }
    const auto refused = [&](const std::string& aWhat) {
        aWhy = CString::FromUtf8("Zámek databáze " + path.string() + " " + aWhat +
                                 ". Bez zámku se databáze nezapisuje, aby se neztratily záznamy, které by "
                                 "zároveň zapisoval jiný program; změny zůstávají v programu.");
        return false;
    };
    // Never waiting on a FIFO put at the lock's path; only a regular file serves as the lock.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    // Made by the first writer, for every user who shares the folder (the umask aside); a
    // network file system locks exclusively only a descriptor that may write.
    bool readOnly = false;
    int  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    if (fd >= 0)
        ::fchmod(fd, 0666);
    else if (errno == EEXIST)
    {
        fd = ::open(path.c_str(), O_RDWR | kFlags);
        if (fd < 0)
        {
            fd = ::open(path.c_str(), O_RDONLY | kFlags);
            readOnly = fd >= 0;
        }
    }
    if (fd < 0)
        return refused(std::string("nelze otevřít ani vytvořit (") + std::strerror(errno) + ")");
    m_fd = fd;
    if (struct stat lockFile; ::fstat(m_fd, &lockFile) != 0 || !S_ISREG(lockFile.st_mode))
        return refused("není obyčejný soubor");
    const auto until = std::chrono::steady_clock::now() + aWait;
    for (;;)
    {
        const FileLockOutcome outcome = LockFile(m_fd, FileLock::Exclusive);
        if (outcome == FileLockOutcome::Held)
            break;
        if (outcome == FileLockOutcome::Unavailable)
        {
            // A file system without locks: the write goes on as every file of the program does
            // there. A lock file open only for reading may be all that stands in the way.
            if (readOnly)
                return refused("lze otevřít jen pro čtení a zamknout jej tak nelze");
            return true;
        }
        if (std::chrono::steady_clock::now() >= until)
        {
            aWhy = CString::FromUtf8("Databázi právě zapisuje jiný program nebo jiné spuštění programu Kalorix (zámek " +
                                     path.string() + "). Změny zůstávají v programu a uloží se příště.");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_held = true;
    // The time of the taking, by the clock of the lock file's file system: every temporary
    // file made before it was made by a writer that no longer holds the lock.
    struct stat st;
    if (::futimens(m_fd, nullptr) == 0 && ::fstat(m_fd, &st) == 0)
        m_heldSince = st.st_mtim;
    return true;
}

void CDatabaseWriteLock::RemoveUnfinishedWrites(const std::filesystem::path& aFile) const
{
    if (!m_held || !m_heldSince)
        return;
    std::filesystem::path target;
    try
    {
        target = ResolveLinkTarget(aFile);
    }
    catch (const CException&)
    {
        return;
    }
    const std::string name = target.filename().string();
    std::error_code   ec;
    for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    {
        const std::filesystem::path& temporary = it->path();
        if (!IsReplacingTemporaryName(temporary.filename().string(), name))
            continue;
        struct stat st;
        if (::lstat(temporary.c_str(), &st) == 0 && S_ISREG(st.st_mode) && earlier(st.st_mtim, *m_heldSince))
            ::unlink(temporary.c_str());
    }
}

CString CurveDatabaseConflictText(const std::vector<SCurveDatabaseConflict>& aConflicts)
{
    CString text;
    for (const SCurveDatabaseConflict& conflict : aConflicts)
    {
        if (!text.IsEmpty())
            text += L"\n";
        text += FormatPromptText(kDatabaseConflictLines[static_cast<std::size_t>(conflict.kind)],
                                 {conflict.name, conflict.other});
    }
    return text;
}

void TellDatabaseLoad(const SDatabaseMessages& aMessages, bool aRead, const SDatabaseFailure& aUnread)
{
    const CString file = CString::FromUtf8(aUnread.file.string());
    if (!aRead)
        Prompts().PromptFailure(aMessages.notFound, {}, aUnread.file.empty() ? CString() : file + L": " + aUnread.why);
    else if (!aUnread.file.empty())
        Prompts().PromptFailure(kDatabaseFileNotRead, {file}, aUnread.why);
}

void TellDatabaseWriteFailure(const SDatabaseMessages& aMessages, const SDatabaseFailure& aFailure)
{
    const CString file = CString::FromUtf8(aFailure.file.string());
    // A message that has no place for the file names it before the reason.
    const bool named = LoadCatalogueText(aMessages.writeFailed).Find(L"%s") >= 0;
    Prompts().PromptFailure(aMessages.writeFailed, {file},
                            named ? aFailure.why : aFailure.why.IsEmpty() ? file : file + L": " + aFailure.why);
}

void TellDatabaseConflicts(const SDatabaseWriteReport& aReport)
{
    if (!aReport.conflicts.empty())
        Prompts().Prompt(kDatabaseChangedOutside, PromptButtons::Ok, PromptIcon::Warning,
                         {CString::FromUtf8(aReport.file.string()), CurveDatabaseConflictText(aReport.conflicts)});
}
