// The cooling-media database: the XML file and its schema, the text fallback, and that a file
// which failed to load is never written over.
#include "coolingtest.h"

#include "tests/support/blockedsave.h"
#include "thermal/cooling/mediadb.h"

#include <fstream>
#include <sstream>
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
    EXPECT_FALSE(std::filesystem::exists(m_folder / "media.med"));  // the fallback goes once XML is written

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

TEST_F(MediaDbTest, FileThatFailedToLoadIsNeverSavedOver)
{
    // A damaged XML file beside a text file: the text is read, and saving goes to the text
    // file, leaving the damaged XML file as it was.
    const std::string damaged = "<?xml version=\"1.0\"?><mediumDatabase version=\"1.0\"><medium>";
    Write("media_cz.xmed", damaged);
    CMediaList media;
    media.Add(Medium(L"z textu", L"řádek", 30.0, {{0.0, 500.0}, {1000.0, 300.0}}));
    ASSERT_EQ(SaveMediaText(m_folder, media), 1);

    CMediaDatabase db(m_folder);
    int            message = -1;
    ASSERT_EQ(db.Load(&message), 1);
    EXPECT_EQ(message, 0);
    EXPECT_TRUE(db.IsXmlBlocked());
    ASSERT_EQ(db.GetMedia().GetSize(), 1);
    EXPECT_EQ(db.GetMedia()[0]->name.ToUtf8(), "z textu");
    EXPECT_EQ(db.GetMedia()[0]->alphas.GetSize(), 2);

    db.GetMedia().Add(Medium(L"nové", L"", 20.0, {{0.0, 100.0}}));
    ASSERT_EQ(db.Save(&message), 1);
    EXPECT_EQ(Read("media_cz.xmed"), damaged);
    CMediaList text;
    ASSERT_EQ(LoadMediaText(m_folder, text), 1);
    EXPECT_EQ(text.GetSize(), 2);

    // A readable XML file is saved over as usual, and the text file goes.
    std::filesystem::remove(m_folder / "media_cz.xmed");
    CMediaDatabase fresh(m_folder);
    ASSERT_EQ(fresh.Load(), 1);
    ASSERT_EQ(fresh.Save(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "media.med"));
    CMediaList xml;
    ASSERT_EQ(LoadMediaDatabase(m_folder, xml), 1);
    EXPECT_EQ(xml.GetSize(), 2);
}

TEST_F(MediaDbTest, NeitherFileGivesAnEmptyListAndItsMessage)
{
    CMediaDatabase db(m_folder);
    int            message = 0;
    EXPECT_EQ(db.Load(&message), 0);
    EXPECT_EQ(message, kMediaMsgNotFound);
    EXPECT_EQ(db.GetMedia().GetSize(), 0);

    CMediaDatabase nowhere(m_folder / "missing" / "folder");
    nowhere.GetMedia().Add(Medium(L"m", L"", 20.0, {}));
    EXPECT_EQ(nowhere.Save(&message), 0);
    EXPECT_EQ(message, kMediaMsgCannotOpen);
    EXPECT_EQ(nowhere.GetMedia().GetSize(), 1);
}

TEST_F(MediaDbTest, SaveSucceedsOnlyWhenTheNextLoadShowsTheChange)
{
    // The XML file cannot be replaced while the text file could still be written: a success
    // would be a lie, since the next load reads the old XML file.
    using namespace blockedsave;
    const std::filesystem::path xml = m_folder / "media_cz.xmed";
    for (Block block : kAll)
    {
        SCOPED_TRACE(Name(block));
        std::filesystem::remove(m_folder / "media.med");
        CMediaList start;
        start.Add(Medium(L"voda", L"", 20.0, {{0.0, 500.0}, {1000.0, 300.0}}));
        ASSERT_EQ(SaveMediaDatabase(m_folder, start), 1);
        CMediaDatabase db(m_folder);
        ASSERT_EQ(db.Load(), 1);
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 100; ++i)
            points.emplace_back(10.0 * i, 1000.0 - i);
        db.GetMedia().Add(Medium(L"nové", L"", 40.0, points));
        // The file-size limit lets the text file through but not the XML file.
        const std::size_t textSize = MediaText(db.GetMedia()).size();
        const std::size_t xmlSize = MediaDatabaseXmlText(db.GetMedia()).size();
        ASSERT_LT(2 * textSize, xmlSize);

        std::string answer;
        {
            const CBlockedFile blocked(block, m_folder, xml);
            answer = blocked.Run(
                [&] {
                    int     message = 0;
                    CString reason;
                    if (db.Save(&message, &reason))
                        return std::string("saved");
                    return std::to_string(message) + "\n" + reason.ToUtf8();
                },
                static_cast<off_t>((textSize + xmlSize) / 2));
        }
        if (answer == kCannotBlock)
        {
            std::printf("skipped: %s cannot be set up here\n", Name(block));
            continue;
        }
        CMediaDatabase fresh(m_folder);
        ASSERT_EQ(fresh.Load(), 1);
        const bool shown = fresh.GetMedia().GetSize() == 2 && fresh.GetMedia()[1]->name == CString(L"nové");
        if (answer == "saved")
            EXPECT_TRUE(shown) << "the save reported success, the next load does not show the change";
        else
        {
            EXPECT_FALSE(shown);
            // The message names no file, so the reason does.
            EXPECT_EQ(answer.rfind("3016\n" + xml.string() + ": ", 0), 0u) << answer;
            EXPECT_GT(answer.size(), xml.string().size() + 7) << "no reason";
        }
    }
}
