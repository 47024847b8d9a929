// Saving a store that has a main file and a fallback form: the save counts only when the file
// that the next load reads holds the data.
#include "platform/fallbacksave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
class FallbackSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                (std::string("kalorix_fallback_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        put(main(), "old");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(main(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(m_dir);
    }

    fs::path main() const { return m_dir / "store.xml"; }
    fs::path fallback() const { return m_dir / "store.txt"; }
    static void put(const fs::path& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }
    static std::string get(const fs::path& aPath)
    {
        std::ifstream      in(aPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Saves "new" to both forms; the loader reads the main file as it is while aMainReads says
    /// so, and a text of either form back while aMainReadsBack and aFallbackReadsBack say so.
    SFallbackSaveResult save(const bool& aMainReads, bool aMainReadsBack = true, bool aFallbackReadsBack = true) const
    {
        SFallbackSave s;
        s.mainPath = main();
        s.mainText = [] { return std::string("new"); };
        s.mainReadsBack = [aMainReadsBack](const std::string& aText, CString& aWhy) {
            EXPECT_EQ(aText, "new");
            aWhy = L"main does not read back";
            return aMainReadsBack;
        };
        s.mainReads = [&aMainReads] { return aMainReads; };
        s.fallbackPath = fallback();
        s.fallbackText = [] { return std::string("new"); };
        s.fallbackReadsBack = [aFallbackReadsBack](const std::string&, CString& aWhy) {
            aWhy = L"fallback does not read back";
            return aFallbackReadsBack;
        };
        return SaveWithFallback(s);
    }
    void makeMainReadOnly() const { fs::permissions(main(), fs::perms::owner_read); }

    fs::path m_dir;
};
} // namespace

TEST_F(FallbackSave, MainFileWrittenRemovesTheFallback)
{
    put(fallback(), "older");
    const bool reads = true;
    EXPECT_TRUE(save(reads).ok);
    EXPECT_EQ(get(main()), "new");
    EXPECT_FALSE(fs::exists(fallback()));
}

TEST_F(FallbackSave, MainFileThatStillReadsFailsTheSave)
{
    // Writing the fallback form would report a save that the next load never shows.
    makeMainReadOnly();
    const bool                reads = true;
    const SFallbackSaveResult result = save(reads);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedPath, main());
    EXPECT_EQ(result.reason.ToUtf8(), "Permission denied");
    EXPECT_EQ(get(main()), "old");
    EXPECT_FALSE(fs::exists(fallback()));
}

TEST_F(FallbackSave, FallbackIsWrittenWhenTheMainFileDoesNotRead)
{
    const bool reads = false;
    // The main file cannot be written and does not read.
    makeMainReadOnly();
    EXPECT_TRUE(save(reads).ok);
    EXPECT_EQ(get(fallback()), "new");
    // The main text would not read back (its schema is missing, say): the main file is not
    // written, and the fallback form, which the next load reads, gets the data.
    fs::permissions(main(), fs::perms::owner_write, fs::perm_options::add);
    fs::remove(fallback());
    EXPECT_TRUE(save(reads, false).ok);
    EXPECT_EQ(get(main()), "old");
    EXPECT_EQ(get(fallback()), "new");
}

TEST_F(FallbackSave, NeitherFileWrittenNamesTheFirst)
{
    const bool reads = false;
    makeMainReadOnly();
    fs::create_directories(fallback() / "inside");
    SFallbackSaveResult result = save(reads);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedPath, main());
    EXPECT_EQ(result.reason.ToUtf8(), "Permission denied");
}

// A text that would not read back replaces nothing: not the main file while it reads as it is,
// nor the fallback file, which is then told, where the main file was never the place of the
// data.
TEST_F(FallbackSave, ATextThatDoesNotReadBackReplacesNothing)
{
    put(fallback(), "older");
    bool                reads = true;
    SFallbackSaveResult result = save(reads, false);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedPath, main());
    EXPECT_EQ(result.reason.ToUtf8(), "main does not read back");
    EXPECT_EQ(get(main()), "old");
    EXPECT_EQ(get(fallback()), "older");

    reads = false;
    result = save(reads, false, false);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedPath, fallback());
    EXPECT_EQ(result.reason.ToUtf8(), "fallback does not read back");
    EXPECT_EQ(get(main()), "old");
    EXPECT_EQ(get(fallback()), "older");
}
