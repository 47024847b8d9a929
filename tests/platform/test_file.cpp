// Replacing a file safely: permissions and group kept, read-only files refused, symbolic links
// followed to the file they name, no fixed temporary name, nothing left behind on failure; and
// the file object's advisory locks, where only another holder's lock keeps a file out.
#include "platform/exceptions.h"
#include "platform/file.h"
#include "tests/support/fifoguard.h"
#include "tests/support/lockcalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class FileReplacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("kalorix_file_") + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }

    static void put(const fs::path& aPath, const std::string& aText)
    {
        std::ofstream(aPath, std::ios::binary) << aText;
    }
    static std::string get(const fs::path& aPath)
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(aPath);
        return std::string(bytes.begin(), bytes.end());
    }
    static std::span<const std::uint8_t> bytesOf(const std::string& aText)
    {
        return std::span(reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size());
    }
    static void save(const fs::path& aPath, const std::string& aText) { WriteFileReplacing(aPath, bytesOf(aText)); }
    static mode_t modeOf(const fs::path& aPath)
    {
        struct stat st;
        EXPECT_EQ(::lstat(aPath.c_str(), &st), 0) << aPath;
        return st.st_mode & 07777;
    }
    /// The names in the folder, so a test sees any temporary file left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(m_dir))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path m_dir;
};
} // namespace

TEST_F(FileReplacing, KeepsThePermissionsOfTheFileItReplaces)
{
    for (const mode_t mode : {0600, 0640, 0664, 0604})
    {
        SCOPED_TRACE(mode);
        const fs::path path = m_dir / "projekt.DXS";
        put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        save(path, "new");
        EXPECT_EQ(get(path), "new");
        EXPECT_EQ(modeOf(path), mode);
        EXPECT_EQ(names(), std::vector<std::string>{"projekt.DXS"});
        fs::remove(path);
    }
}

TEST_F(FileReplacing, NewFileGetsTheUmaskOf0666)
{
    for (const mode_t mask : {022, 077, 002})
    {
        SCOPED_TRACE(mask);
        const mode_t before = ::umask(mask);
        const fs::path path = m_dir / "new.DXS";
        save(path, "data");
        ::umask(before);
        EXPECT_EQ(modeOf(path), 0666 & ~mask);
        fs::remove(path);
    }
}

TEST_F(FileReplacing, ReadOnlyFileIsRefusedAndKept)
{
    const fs::path path = m_dir / "locked.DXS";
    put(path, "kept");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    try
    {
        save(path, "lost");
        FAIL() << "a read-only file was replaced";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
        EXPECT_EQ(e.m_fileName, path.string());
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    EXPECT_EQ(get(path), "kept");
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(names(), std::vector<std::string>{"locked.DXS"});
}

TEST_F(FileReplacing, SavingThroughLinksWritesTheFileTheyName)
{
    // One link, a relative one, and a chain of two links into another folder.
    fs::create_directories(m_dir / "real");
    const fs::path real = m_dir / "real" / "projekt.DXS";
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link name → what it holds
    };
    const Case cases[] = {
        {"absolute", {{"a.DXS", real.string()}}},
        {"relative", {{"b.DXS", "real/projekt.DXS"}}},
        {"chain", {{"c1.DXS", "c2.DXS"}, {"c2.DXS", real.string()}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        put(real, "old");
        ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        for (const auto& [link, target] : c.links)
            fs::create_symlink(target, m_dir / link);
        const fs::path first = m_dir / c.links.front().first;
        save(first, std::string("through ") + c.name);
        for (const auto& [link, target] : c.links)
        {
            EXPECT_TRUE(fs::is_symlink(m_dir / link));
            EXPECT_EQ(fs::read_symlink(m_dir / link).string(), target);
            fs::remove(m_dir / link);
        }
        EXPECT_EQ(get(real), std::string("through ") + c.name);
        EXPECT_EQ(modeOf(real), 0600u);
        EXPECT_EQ(names(), std::vector<std::string>{"real"});
    }
    // A link to a file that does not exist yet creates that file.
    fs::remove(real);
    fs::create_symlink("real/projekt.DXS", m_dir / "d.DXS");
    save(m_dir / "d.DXS", "created");
    EXPECT_TRUE(fs::is_symlink(m_dir / "d.DXS"));
    EXPECT_EQ(get(real), "created");
}

TEST_F(FileReplacing, LinkOrFileAtTheOldTemporaryNameIsLeftAlone)
{
    const fs::path path = m_dir / "projekt.DXS";
    const fs::path victim = m_dir / "victim";
    put(path, "old");
    put(victim, "victim's data");
    fs::create_symlink(victim, m_dir / "projekt.DXS.kxtmp");
    save(path, "new");
    EXPECT_EQ(get(path), "new");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(m_dir / "projekt.DXS.kxtmp"));
    EXPECT_EQ(get(victim), "victim's data");

    fs::remove(m_dir / "projekt.DXS.kxtmp");
    put(m_dir / "projekt.DXS.kxtmp", "someone's file");
    save(path, "newer");
    EXPECT_EQ(get(path), "newer");
    EXPECT_EQ(get(m_dir / "projekt.DXS.kxtmp"), "someone's file");
    EXPECT_EQ((std::vector<std::string>{"projekt.DXS", "projekt.DXS.kxtmp", "victim"}), names());
}

TEST_F(FileReplacing, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const fs::path path = m_dir / "projekt.DXS";
    put(path, "the saved project");

    // Writing fails part-way: a file-size limit (which binds the superuser too) stops the
    // temporary file at 4 KiB.
    {
        struct rlimit old;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_THROW(save(path, std::string(100000, 'x')), CFileException);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(get(path), "the saved project");
    EXPECT_EQ(names(), std::vector<std::string>{"projekt.DXS"});

    // The target is a folder: the rename fails after the data was written.
    fs::create_directories(m_dir / "folder.DXS" / "inside");
    EXPECT_THROW(save(m_dir / "folder.DXS", "data"), CFileException);
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.DXS" / "inside"));
    EXPECT_EQ((std::vector<std::string>{"folder.DXS", "projekt.DXS"}), names());

    // A folder that does not exist, and a loop of links.
    EXPECT_THROW(save(m_dir / "none" / "projekt.DXS", "data"), CFileException);
    fs::create_symlink("loop2", m_dir / "loop1");
    fs::create_symlink("loop1", m_dir / "loop2");
    EXPECT_THROW(save(m_dir / "loop1", "data"), CFileException);
    EXPECT_EQ((std::vector<std::string>{"folder.DXS", "loop1", "loop2", "projekt.DXS"}), names());
}

// A file of the program's own folder (a report's) is written as itself: whatever lies in its
// place that is no regular file or folder goes, and the file that a link names stays as it was.
TEST_F(FileReplacing, AFileWrittenInPlaceNeverGoesThroughWhatLiesThere)
{
    fs::create_directories(m_dir / "outside");
    const fs::path outside = m_dir / "outside" / "data.txt";
    struct Case
    {
        const char*                           name;
        std::function<void(const fs::path&)> place;
        bool                                  fifo = false;  ///< a FIFO in the place, under the watchdog
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}},
        {"a file of its own", [](const fs::path& aPath) { put(aPath, "the old page"); }},
        {"a link to a file outside", [&](const fs::path& aPath) { fs::create_symlink(outside, aPath); }},
        {"a relative link", [](const fs::path& aPath) { fs::create_symlink("outside/data.txt", aPath); }},
        {"a link to nothing", [&](const fs::path& aPath) { fs::create_symlink(m_dir / "outside" / "new.txt", aPath); }},
        {"a link to a folder", [&](const fs::path& aPath) { fs::create_symlink(m_dir / "outside", aPath); }},
        {"a FIFO", [](const fs::path&) {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        put(outside, "someone's data");
        const fs::path page = m_dir / "zpráva.html";
        c.place(page);
        std::unique_ptr<CFifoGuard> fifo;
        if (c.fifo)
        {
            fifo = std::make_unique<CFifoGuard>(page, std::chrono::seconds(2));
            ASSERT_TRUE(fifo->Made());
        }
        WriteFileInPlace(page, bytesOf("the new page"));
        if (fifo)
        {
            fifo->Stop();
            EXPECT_FALSE(fifo->Waited()) << "the write waited on the FIFO";
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(page)));
        EXPECT_EQ(get(page), "the new page");
        EXPECT_EQ(get(outside), "someone's data");
        EXPECT_FALSE(fs::exists(m_dir / "outside" / "new.txt"));
        EXPECT_EQ((std::vector<std::string>{"outside", "zpráva.html"}), names());
        fs::remove(page);
    }

    // A folder in the place stays, and so does what it holds.
    fs::create_directories(m_dir / "zpráva.html" / "moje");
    EXPECT_THROW(WriteFileInPlace(m_dir / "zpráva.html", bytesOf("page")), CFileException);
    EXPECT_TRUE(fs::is_directory(m_dir / "zpráva.html" / "moje"));
    EXPECT_TRUE(ClearFilePlace(m_dir / "zpráva.html"));
    EXPECT_TRUE(fs::is_directory(m_dir / "zpráva.html" / "moje"));

    // A link in a folder that may not be changed stays, and nothing is written through it.
    fs::create_directories(m_dir / "locked");
    fs::create_symlink(outside, m_dir / "locked" / "page.html");
    fs::permissions(m_dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0)
    {
        EXPECT_FALSE(ClearFilePlace(m_dir / "locked" / "page.html"));
        EXPECT_THROW(WriteFileInPlace(m_dir / "locked" / "page.html", bytesOf("page")), CFileException);
        EXPECT_EQ(get(outside), "someone's data");
    }
    fs::permissions(m_dir / "locked", fs::perms::owner_all);
}

// --- the file object's advisory locks -----------------------------------------------------------

namespace
{
std::string readAll(CSafeSaveFile& aFile)
{
    const std::vector<std::uint8_t> bytes = aFile.ReadAll();
    return std::string(bytes.begin(), bytes.end());
}

constexpr unsigned kReading = FileOpen::Read | FileOpen::ShareDenyWrite;
constexpr unsigned kWriting = FileOpen::Write | FileOpen::Create | FileOpen::ShareExclusive;
} // namespace

TEST_F(FileReplacing, OnlyAnotherHoldersLockKeepsTheFileOut)
{
    const fs::path path = m_dir / "material.mpr";
    for (const int error : CFailingLocks::kErrors)
    {
        SCOPED_TRACE(std::strerror(error));
        put(path, "old");
        CFailingLocks locks(error);
        CSafeSaveFile reading;
        CSafeSaveFile writing;
        if (error == EWOULDBLOCK)
        {
            EXPECT_EQ(FileErrorCause([&] { reading.Open(path, kReading); }), CFileException::sharingViolation);
            EXPECT_EQ(FileErrorCause([&] { writing.Open(path, kWriting); }), CFileException::sharingViolation);
            EXPECT_EQ(get(path), "old");
            continue;
        }
        // No lock to be had here: the file is read and replaced as where locks do not exist.
        EXPECT_EQ(FileErrorCause([&] { reading.Open(path, kReading); }), CFileException::none);
        EXPECT_EQ(readAll(reading), "old");
        EXPECT_EQ(FileErrorCause([&] {
                      writing.Open(path, kWriting);
                      writing.Write(bytesOf("new"));
                      writing.Close();
                  }),
                  CFileException::none);
        EXPECT_EQ(get(path), "new");
    }
    EXPECT_EQ(names(), std::vector<std::string>{"material.mpr"});
}

TEST_F(FileReplacing, ExclusiveLockOnANetworkFileSystemIsHeld)
{
    // A network file system takes an exclusive lock only on a descriptor that may write: the
    // file is saved, and under a lock that keeps another reader out meanwhile.
    CNetworkLocks  network;
    const fs::path path = m_dir / "material.mpr";
    put(path, "old");
    CSafeSaveFile writing;
    ASSERT_EQ(FileErrorCause([&] { writing.Open(path, kWriting); }), CFileException::none);
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0) << "the lock is held";
    writing.Write(bytesOf("new"));
    EXPECT_EQ(FileErrorCause([&] { writing.Close(); }), CFileException::none);
    EXPECT_EQ(get(path), "new");
    EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0) << "and let go on Close";
    ::close(other);

    // Reading beside another reader; another holder's exclusive lock keeps it out.
    CSafeSaveFile reading;
    ASSERT_EQ(FileErrorCause([&] { reading.Open(path, kReading); }), CFileException::none);
    EXPECT_EQ(readAll(reading), "new");
    reading.Abort();
    const int writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(FileErrorCause([&] { reading.Open(path, kReading); }), CFileException::sharingViolation);
    ::close(writer);
}

// Whatever lies at a path the program reads, the read ends at once: a regular file (through a
// link too) is read, anything else is refused with the path named, a FIFO without a writer
// included, which a plain open would wait on for good.
TEST_F(FileReplacing, TheReaderTakesRegularFilesOnlyAndNeverWaits)
{
    put(m_dir / "file", "data");
    fs::create_symlink("file", m_dir / "link");
    CFifoGuard fifo(m_dir / "fifo", std::chrono::seconds(2));
    ASSERT_TRUE(fifo.Made());
    fs::create_directory(m_dir / "folder");
    fs::create_symlink("fifo", m_dir / "linkToFifo");
    put(m_dir / "large", std::string(5000, 'x'));

    EXPECT_EQ(get(m_dir / "file"), "data");
    EXPECT_EQ(get(m_dir / "link"), "data");
    EXPECT_EQ(ReadFileBytes(m_dir / "large", 5000).size(), 5000u);
    EXPECT_EQ(ReadSmallRegularFile(m_dir / "file", 10).size(), 4u);

    struct Refused
    {
        std::function<void()>  read;
        fs::path               path;
        CFileException::Cause  cause;
        std::string            reason;
    };
    const Refused cases[] = {
        {[&] { ReadFileBytes(m_dir / "fifo"); }, m_dir / "fifo", CFileException::invalidFile, "not a regular file"},
        {[&] { ReadFileBytes(m_dir / "linkToFifo"); }, m_dir / "linkToFifo", CFileException::invalidFile,
         "not a regular file"},
        {[&] { ReadFileBytes(m_dir / "folder"); }, m_dir / "folder", CFileException::invalidFile, "Is a directory"},
        {[&] { ReadFileBytes(m_dir / "large", 4999); }, m_dir / "large", CFileException::invalidFile, "too large"},
        {[&] { ReadFileBytes(m_dir / "none"); }, m_dir / "none", CFileException::fileNotFound, ""},
        {[&] { ReadSmallRegularFile(m_dir / "link", 10); }, m_dir / "link", CFileException::genericException, ""},
        {[&] { ReadSmallRegularFile(m_dir / "fifo", 10); }, m_dir / "fifo", CFileException::invalidFile,
         "not a regular file"},
    };
    for (const Refused& c : cases)
    {
        try
        {
            c.read();
            ADD_FAILURE() << c.path << " was read";
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause) << c.path;
            EXPECT_EQ(e.m_fileName, c.path.string());
            EXPECT_NE(e.m_detail.find(c.reason), std::string::npos) << c.path << ": " << e.m_detail;
        }
    }
    fifo.Stop();
    EXPECT_FALSE(fifo.Waited());
}

// The readers of files read piece by piece, the lock's opener and the file object follow the
// reader's rule: a regular file (through a link too) opens on a descriptor that reads blocking,
// anything else is refused at once with the path named; a FIFO or folder where a file object
// writes is refused and stays.
TEST_F(FileReplacing, EveryOpenerOfAFileToReadTakesRegularFilesOnlyAndNeverWaits)
{
    put(m_dir / "file", "line\n");
    fs::create_symlink("file", m_dir / "link");
    CFifoGuard fifo(m_dir / "fifo", std::chrono::seconds(2));
    ASSERT_TRUE(fifo.Made());
    fs::create_symlink("fifo", m_dir / "linkToFifo");
    fs::create_directory(m_dir / "folder");

    std::string line;
    std::getline(*OpenFileStream(m_dir / "link"), line);
    EXPECT_EQ(line, "line");
    for (const FileLock lock : {FileLock::Shared, FileLock::Exclusive})
    {
        const int fd = OpenFileToLock(m_dir / "link", lock);
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "the descriptor reads blocking";
        ::close(fd);
    }

    struct Opener
    {
        const char*                                 name;
        std::function<void(const fs::path& aPath)> open;
        bool                                        devices;  ///< also tried on a device
    };
    const Opener openers[] = {
        {"stream", [](const fs::path& aPath) { OpenFileStream(aPath); }, true},
        {"descriptor", [](const fs::path& aPath) { ::close(OpenRegularFile(aPath)); }, true},
        {"shared lock", [](const fs::path& aPath) { ::close(OpenFileToLock(aPath, FileLock::Shared)); }, true},
        {"exclusive lock", [](const fs::path& aPath) { ::close(OpenFileToLock(aPath, FileLock::Exclusive)); }, true},
        {"file object reading", [](const fs::path& aPath) { CSafeSaveFile().Open(aPath, kReading); }, true},
        {"file object writing", [](const fs::path& aPath) { CSafeSaveFile().Open(aPath, kWriting); }, false},
    };
    const std::pair<fs::path, std::string> refused[] = {
        {m_dir / "fifo", "not a regular file"},
        {m_dir / "linkToFifo", "not a regular file"},
        {m_dir / "folder", "Is a directory"},
        {"/dev/null", "not a regular file"},
    };
    for (const Opener& opener : openers)
        for (const auto& [path, reason] : refused)
        {
            if (path == "/dev/null" && !opener.devices)
                continue;
            SCOPED_TRACE(std::string(opener.name) + " " + path.string());
            try
            {
                opener.open(path);
                ADD_FAILURE() << "opened";
            }
            catch (const CFileException& e)
            {
                EXPECT_EQ(e.m_cause, CFileException::invalidFile);
                EXPECT_EQ(e.m_fileName, path.string());
                EXPECT_NE(e.m_detail.find(reason), std::string::npos) << e.m_detail;
            }
        }
    fifo.Stop();
    EXPECT_FALSE(fifo.Waited());
    EXPECT_TRUE(fs::is_fifo(m_dir / "fifo"));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder"));
}

// The watchdog that every test pipe is made with: a reader or a writer that waits on its FIFO
// (as a regression that opens it without O_NONBLOCK does) is set free after the patience and
// noted, so that the test fails instead of hanging; one that opens it without waiting is not.
TEST_F(FileReplacing, TheFifoWatchdogSetsAWaitingReaderOrWriterFree)
{
    for (const bool writer : {false, true})
    {
        SCOPED_TRACE(writer ? "a writer" : "a reader");
        const fs::path fifo = m_dir / "fifo";
        CFifoGuard     guard(fifo, std::chrono::milliseconds(200));
        ASSERT_TRUE(guard.Made());
        // The open that waits, then what it reads or writes.
        const int fd = ::open(fifo.c_str(), writer ? O_WRONLY : O_RDONLY);
        ASSERT_GE(fd, 0);
        if (writer)
        {
            EXPECT_EQ(::write(fd, "text", 4), 4);
        }
        else
        {
            char byte;
            EXPECT_EQ(::read(fd, &byte, 1), 0) << "the end of the file";
        }
        ::close(fd);
        guard.Stop();
        EXPECT_TRUE(guard.Waited());
    }

    CFifoGuard guard(m_dir / "fifo", std::chrono::milliseconds(200));
    for (const int mode : {O_RDONLY, O_WRONLY})
    {
        const int fd = ::open((m_dir / "fifo").c_str(), mode | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    guard.Stop();
    EXPECT_FALSE(guard.Waited());
    EXPECT_TRUE(fs::is_fifo(m_dir / "fifo"));
}
