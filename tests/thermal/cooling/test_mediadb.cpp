// The cooling-media database's files: the XML file and its schema, the text form, and the files
// that do not read, with why. How the program writes them: test_coolingmedia.
#include "coolingtest.h"

#include "tests/support/fifoguard.h"
#include "thermal/cooling/mediadb.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace coolingtest;

namespace
{
class MediaDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("kx_media_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::filesystem::copy_file(DataFolder() / "Database" / "media.xsd", m_folder / "media.xsd",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void Write(const char* aName, const std::string& aText) { std::ofstream(m_folder / aName, std::ios::binary) << aText; }
    std::string Read(const char* aName) const
    {
        std::ifstream      in(m_folder / aName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::unique_ptr<CCoolingMedium22> Medium(const wchar_t* aName, const wchar_t* aNote, double aInit,
                                                    std::vector<std::pair<double, double>> aPoints)
    {
        auto m = std::make_unique<CCoolingMedium22>(1);
        m->name = aName;
        m->note = aNote;
        m->startTemperature = m->endTemperature = aInit;
        m->heatTransferModel = CCoolingMedium::kCoefficients;
        for (auto [t, a] : aPoints)
        {
            m->alphaTemperatures.Add(t);
            m->alphas.Add(a);
        }
        return m;
    }

    std::filesystem::path m_folder;
};
} // namespace

TEST_F(MediaDbTest, MediaRoundTripThroughTheXmlFile)
{
    CMediaList list;
    list.Add(Medium(L"voda 20°C", L"a\r\nb", 20.0, {{100.0, 1234.5}, {600.0, 155.0}}));
    list.Add(Medium(L"olej", L"", 60.0, {}));
    list.Add(Medium(L"konec", L"x\r\n", 25.5, {{0.0, 1.0}}));
    Write("media.med", "old");
    ASSERT_EQ(SaveMediaDatabase(m_folder, list), 1);
    EXPECT_EQ(Read("media.med"), "old");  // what no write read is never taken away

    const std::string text = Read("media_cz.xmed");
    EXPECT_NE(text.find("xsi:noNamespaceSchemaLocation=\"media.xsd\""), std::string::npos);
    EXPECT_NE(text.find("<line>a</line>"), std::string::npos);
    EXPECT_NE(text.find("temperature=\"1.000000000000000e+02\" alpha=\"1.234500000000000e+03\""), std::string::npos);
    EXPECT_NE(text.find("<initTemp>2.000000000000000e+01</initTemp>"), std::string::npos);

    CMediaList read;
    ASSERT_EQ(LoadMediaDatabase(m_folder, read), 1);
    ASSERT_EQ(read.GetSize(), 3);
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(read[k]->name, list[k]->name);
        EXPECT_EQ(read[k]->note, list[k]->note);  // "x\r\n" ends with an empty line
        EXPECT_EQ(read[k]->alphas, list[k]->alphas);
        EXPECT_EQ(read[k]->alphaTemperatures, list[k]->alphaTemperatures);
        EXPECT_EQ(read[k]->startTemperature, list[k]->startTemperature);
        EXPECT_EQ(read[k]->endTemperature, list[k]->startTemperature);
        EXPECT_EQ(read[k]->heatTransferModel, CCoolingMedium::kFreeAir);  // not kept by the file
    }

    // An empty list is a root without media.
    ASSERT_EQ(SaveMediaDatabase(m_folder, CMediaList()), 1);
    ASSERT_EQ(LoadMediaDatabase(m_folder, read), 1);
    EXPECT_EQ(read.GetSize(), 0);
}

TEST_F(MediaDbTest, ShippedDatabaseLoads)
{
    CMediaList list;
    ASSERT_EQ(LoadMediaDatabase(DataFolder() / "Database", list), 1);
    ASSERT_GT(list.GetSize(), 0);
    EXPECT_EQ(list[0]->name.ToUtf8(), "voda 20°C klid");
    EXPECT_EQ(list[0]->alphas.GetSize(), 13);
    EXPECT_EQ(list[0]->alphaTemperatures[3], 100.0);
    EXPECT_EQ(list[0]->startTemperature, 20.0);
}

TEST_F(MediaDbTest, EmptyMediumTemperatureReadsAsTwentyDegrees)
{
    Write("media_cz.xmed", R"(<?xml version="1.0"?>
<mediumDatabase version="1.0"><medium><name>m</name><notice><line/><line>b</line></notice>
<points><point temperature="1.234500000000000e+003" alpha="5"/></points><initTemp></initTemp></medium>
</mediumDatabase>)");
    CMediaList list;
    ASSERT_EQ(LoadMediaDatabase(m_folder, list), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0]->startTemperature, 20.0);
    EXPECT_EQ(list[0]->endTemperature, 20.0);
    EXPECT_EQ(list[0]->alphaTemperatures[0], 1234.5);
    EXPECT_EQ(list[0]->note.ToUtf8(), "\r\nb");
}

TEST_F(MediaDbTest, UnreadableFilesAreNotRead)
{
    const char* bad[] = {
        "<?xml version=\"1.0\"?><mediaDatabase version=\"1.0\"/>",                 // another root
        "<?xml version=\"1.0\"?><mediumDatabase version=\"1.0\"><medium/></mediumDatabase>",  // invalid
        "<?xml version=\"1.0\"?><mediumDatabase",                                   // not well-formed
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        Write("media_cz.xmed", text);
        CMediaList list;
        list.Add(Medium(L"kept", L"", 20.0, {}));
        EXPECT_EQ(LoadMediaDatabase(m_folder, list), 0);
        ASSERT_EQ(list.GetSize(), 1);  // unchanged
    }
    // No schema: nothing is read.
    CMediaList list;
    ASSERT_EQ(SaveMediaDatabase(m_folder, list), 1);
    std::filesystem::remove(m_folder / "media.xsd");
    EXPECT_EQ(LoadMediaDatabase(m_folder, list), 0);
}

// A file that does not read as this version's database says why; a later version's is not
// read, so that it is never written back as this version's.
TEST_F(MediaDbTest, AFileThatDoesNotReadSaysWhy)
{
    CMediaList list;
    list.Add(Medium(L"voda", L"", 20.0, {{0.0, 500.0}, {1000.0, 300.0}}));
    const std::string written = MediaDatabaseXmlText(list);
    std::string       later = written;
    later.replace(later.find("version=\"1.0\">"), 14, "version=\"1.1\">");
    const struct
    {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"empty", " \n", "prázdný"},
        {"truncated", written.substr(0, written.size() / 2), "není platné XML"},
        {"another root", "<?xml version=\"1.0\"?><mediaDatabase version=\"1.0\"/>", "není databáze ochlazovacích médií"},
        {"a later version", later, "verze databáze 1.1"},
        {"not valid", "<?xml version=\"1.0\"?><mediumDatabase version=\"1.0\"><medium/></mediumDatabase>",
         "neodpovídá schématu media.xsd"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Write("media_cz.xmed", c.text);
        std::vector<SMediaDatabaseEntry> entries(1);
        CString                          why;
        EXPECT_FALSE(ReadMediaDatabaseEntries(m_folder, entries, &why));
        EXPECT_NE(why.ToUtf8().find(c.why), std::string::npos) << why.ToUtf8();
        EXPECT_EQ(entries.size(), 1u);
    }
    // Neither the XML file nor the text file is waited on or read when it is no regular file.
    std::filesystem::remove(m_folder / "media_cz.xmed");
    CFifoGuard xml(m_folder / "media_cz.xmed", std::chrono::seconds(2));
    CFifoGuard text(m_folder / "media.med", std::chrono::seconds(2));
    ASSERT_TRUE(xml.Made() && text.Made());
    std::vector<SMediaDatabaseEntry> entries;
    CString                          why;
    EXPECT_FALSE(ReadMediaDatabaseEntries(m_folder, entries, &why));
    EXPECT_FALSE(why.IsEmpty());
    EXPECT_FALSE(ReadMediaTextEntries(m_folder, entries, &why));
    EXPECT_NE(why.ToUtf8().find("not a regular file"), std::string::npos) << why.ToUtf8();
    CMediaList media;
    EXPECT_EQ(LoadMediaText(m_folder, media), 0);
    xml.Stop();
    text.Stop();
    EXPECT_FALSE(xml.Waited());
    EXPECT_FALSE(text.Waited());
}
