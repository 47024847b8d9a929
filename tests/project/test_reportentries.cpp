// The stored entries of a technical report (".rep"): written with the page or on their own and
// read back whole, with whether the page holds them; files of the first version read as a page's
// entries; any file this program did not write, or a damaged one, read as none.
#include "platform/cstr.h"
#include "project/projectreport.h"
#include "project/reportentries.h"
#include "tests/support/fifoguard.h"

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
class ReportEntries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() / ("kalorix-reportentries-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_file = m_root / "hřídel.rep";
    }
    void TearDown() override { fs::remove_all(m_root); }

    void write(const std::string& aText) const { std::ofstream(m_file, std::ios::binary) << aText; }
    std::string read() const
    {
        std::ifstream in(m_file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Settings that a read must leave as they are.
    static CReportSettings untouched()
    {
        CReportSettings settings;
        settings.SetSection(ReportSection::Cut, true);
        settings.SetPicture(L"ID_2D_CUT_GRAPH", L"2DCut");
        return settings;
    }

    fs::path m_root;
    fs::path m_file;
};

const std::string kTwoPictures = "Kalorix report entries 5\n"
                                 "sections 1 0 0 0 0 0 0 1\n"
                                 "page 1\n"
                                 "tempering -1 0 0\n"
                                 "regime \n"
                                 "note \n"
                                 "numbers -\n"
                                 "curve 0\n"
                                 "curvenote \n"
                                 "pictures 2\n"
                                 "ID_COOLING_CURVES_GRAPH CoolingCurves\n"
                                 "ID_2D_BODY_BMP Válec s osazením\n";

TEST_F(ReportEntries, TheEntriesOfAPageAreWrittenAndReadBackWhole)
{
    CReportSettings written;
    written.SetSection(ReportSection::CoolingCurves, true);
    written.SetSection(ReportSection::ActualTemperature, true);
    written.SetPicture(L"ID_COOLING_CURVES_GRAPH", L"CoolingCurves");
    written.SetPicture(L"ID_2D_BODY_BMP", L"Válec s osazením");
    WriteReportEntries(m_file, written, true);
    EXPECT_EQ(read(), kTwoPictures);

    CReportSettings read;
    read.imageFormat = L"jpg";
    read.reportExists = true;
    ASSERT_TRUE(ReadReportEntries(m_file, read));
    EXPECT_EQ(read.sections, written.sections);
    EXPECT_EQ(read.pictures, written.pictures);
    EXPECT_FALSE(read.changed) << "the page holds them";
    EXPECT_EQ(read.imageFormat, CString(L"jpg"));
    EXPECT_TRUE(read.reportExists);

    // Stored on their own, when an entry was added or removed: the page is yet to be written.
    WriteReportEntries(m_file, written, false);
    ASSERT_TRUE(ReadReportEntries(m_file, read));
    EXPECT_EQ(read.pictures, written.pictures);
    EXPECT_TRUE(read.changed);

    // A file of the first version, which was written only with its page.
    write("Kalorix report entries 1\nsections 0 0 0 0 0 1 0 0\npictures 1\nID_2D_CUT_GRAPH 2DCut\n");
    ASSERT_TRUE(ReadReportEntries(m_file, read));
    EXPECT_TRUE(read.HasSection(ReportSection::Cut));
    EXPECT_EQ(read.pictures, (std::vector<SReportPicture>{{L"ID_2D_CUT_GRAPH", L"2DCut"}}));
    EXPECT_FALSE(read.changed);

    // A picture whose name would not come back as it was is left out.
    written.SetPicture(L"ID_2D_BODY_ACT_TEMP_ISO", L"a/b");
    written.SetPicture(L"ID_2D_CUT_GRAPH", CString(L"2D\nCut"));
    WriteReportEntries(m_file, written, true);
    ASSERT_TRUE(ReadReportEntries(m_file, read));
    EXPECT_EQ(read.pictures.size(), 2u);

    // No entries at all are entries too.
    WriteReportEntries(m_file, CReportSettings(), true);
    ASSERT_TRUE(ReadReportEntries(m_file, read));
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_TRUE(read.pictures.empty());
}

// The tempering the single curve's result was computed with is kept with its entry, the
// regime's texts as they were then, whatever characters they hold, and the result's numbers
// exactly; a file of the version before knows neither.
TEST_F(ReportEntries, TheSingleCurvesTemperingIsKeptWithItsEntry)
{
    CReportSettings written;
    written.SetSection(ReportSection::SingleCurveGraph, true);
    CReportSettings entries;
    // The single curve's tempering when its entry was added, its regime's texts as they were.
    written.curveTempering = {2, 1.25, 552.5, L"Šachtová pec \\ 3", L"2 h\nna vzduchu\r"};
    // And its numbers then, read back to the last bit: the page shows them as the run gave them.
    SCurveResultNumbers numbers;
    numbers.shares = {12.5, 0.1 + 0.2, 1.0 / 3.0, 55.0, 100.0 - 12.5 - 0.3 - 1.0 / 3.0 - 55.0};
    numbers.temperatures = {845.25, 727.0, 701.5, 1e-300};
    numbers.quenched = {412.75, 390.0, 42.1, -1.0, 1210.0, 1450.5};
    numbers.tempered = {310.0, 295.0, 31.5, -1.0, 880.0, 1010.0, 64.25};
    numbers.hasTempering = true;
    written.curveNumbers = numbers;
    WriteReportEntries(m_file, written, true);
    EXPECT_NE(read().find("tempering 2 1.25 552.5\nregime Šachtová pec \\\\ 3\nnote 2 h\\nna vzduchu\\r\n"),
              std::string::npos)
        << read();
    ASSERT_TRUE(ReadReportEntries(m_file, entries));
    EXPECT_EQ(entries.curveTempering.mode, 2);
    EXPECT_EQ(entries.curveTempering.hours, 1.25);
    EXPECT_EQ(entries.curveTempering.temperatureC, 552.5);
    EXPECT_EQ(entries.curveTempering.regimeName, written.curveTempering.regimeName);
    EXPECT_EQ(entries.curveTempering.regimeNote, written.curveTempering.regimeNote);
    EXPECT_EQ(entries.curveNumbers, written.curveNumbers);
    // Written untempered, they come back so.
    written.curveNumbers->hasTempering = false;
    WriteReportEntries(m_file, written, true);
    ASSERT_TRUE(ReadReportEntries(m_file, entries));
    EXPECT_EQ(entries.curveNumbers, written.curveNumbers);
    // Numbers that no run gives (not finite, or outside their range) are kept as none, so that
    // the file reads back with its entries.
    for (const double wrong : {std::nan(""), 1e308, -5.0})
    {
        SCOPED_TRACE(wrong);
        SCurveResultNumbers odd = numbers;
        odd.quenched[4] = wrong;
        written.curveNumbers = odd;
        WriteReportEntries(m_file, written, true);
        ASSERT_TRUE(ReadReportEntries(m_file, entries)) << read();
        EXPECT_FALSE(entries.curveNumbers);
        EXPECT_TRUE(entries.HasSection(ReportSection::SingleCurveGraph));
    }

    // A file of the second version knows no tempering: none is known.
    write("Kalorix report entries 2\nsections 0 1 0 0 0 0 0 0\npage 1\npictures 0\n");
    ASSERT_TRUE(ReadReportEntries(m_file, entries));
    EXPECT_TRUE(entries.HasSection(ReportSection::SingleCurveGraph));
    EXPECT_EQ(entries.curveTempering.mode, -1);
    EXPECT_TRUE(entries.curveTempering.regimeName.IsEmpty());
    EXPECT_FALSE(entries.curveNumbers);
    EXPECT_FALSE(entries.curveTitle);
}

// The name and note of the curve the result was computed for are kept with its entry, whatever
// characters they hold, empty ones too; an entry that names none stays without; a file of the
// third version, which holds the tempering and numbers, names none.
TEST_F(ReportEntries, TheSingleCurvesNameAndNoteAreKeptWithItsEntry)
{
    const SCurveTitle titles[] = {{L"KruhTyč - střed", L"jádro \\ osa\nřádek 2\r"}, {L"-", L""}, {L"", L"jen poznámka"}};
    for (const SCurveTitle& title : titles)
    {
        SCOPED_TRACE(title.name.ToUtf8());
        CReportSettings written;
        written.SetSection(ReportSection::SingleCurveGraph, true);
        written.curveTitle = title;
        WriteReportEntries(m_file, written, false);
        CReportSettings entries;
        ASSERT_TRUE(ReadReportEntries(m_file, entries)) << read();
        EXPECT_EQ(entries.curveTitle, written.curveTitle);
    }
    EXPECT_NE(read().find("\ncurve 1 \ncurvenote jen poznámka\n"), std::string::npos) << read();

    CReportSettings none;
    none.SetSection(ReportSection::SingleCurveGraph, true);
    WriteReportEntries(m_file, none, false);
    CReportSettings entries;
    entries.curveTitle = SCurveTitle{L"stará", L""};
    ASSERT_TRUE(ReadReportEntries(m_file, entries));
    EXPECT_FALSE(entries.curveTitle);

    const std::string third = "Kalorix report entries 3\nsections 0 1 0 0 0 0 0 0\npage 1\n"
                              "tempering 1 2 550\nregime \nnote \nnumbers -\npictures 0\n";
    write(third);
    entries.curveTitle = SCurveTitle{L"stará", L""};
    ASSERT_TRUE(ReadReportEntries(m_file, entries));
    EXPECT_EQ(entries.curveTempering.mode, 1);
    EXPECT_FALSE(entries.curveTitle);
}

/// 42CrMo4 as its record holds it: every content, grain size, austenitizing.
SReportSteel steel42CrMo4()
{
    SReportSteel steel;
    steel.group = 17;
    steel.contents = {0.42, 0.0, 0.2, 0.75, 0.0, 0.0, 0.25, 0.0, 0.0, 1.05, 0.0, 0.1, 0.0, 0.0, 0.15, 0.0, 0.01};
    steel.grainSize = 30.0;
    steel.austenitizingTemperatureC = 850.0;
    steel.soakTime = 30.0;
    return steel;
}

/// The round bar Ø60 quenched in oil, then air, tempered 2 h at 550 °C, as its record describes it.
SReportBody roundBar()
{
    SReportBody body;
    body.name = L"KruhTyč Ø60";
    body.note = L"olej \\ 2 h\nvzduch\r";
    body.steel = steel42CrMo4();
    body.steel.contents[11] = 0.25;  // the model's nickel holds the copper
    for (std::size_t k = 13; k < kReportElements; ++k)
        body.steel.contents[k].reset();
    body.shapePicture = L"Válec";
    body.dimensionNames = {L"Průměr D", L"Délka L"};
    body.dimensionsMm = {60.0, std::nullopt};
    body.initialTemperatureC = 850.0;
    body.sectionTimes = {600.0, 1200.5};
    body.sideNames = {L"Plášť", L"Čela"};
    body.media = {{L"olej 20°C klid", L"vzduch 20°C klid"}, {L"olej 20°C klid", L""}};
    body.tempering = {1, 2.0, 550.0, {}, {}};
    return body;
}

// What each entry says of its run is kept with it: the steel of the steel section's entries,
// the body of the body section's, the units of the pictures; texts whatever characters they
// hold, numbers to the last bit, "-" where the record holds none. An entry switched off keeps
// none, and a file of an earlier version knows none.
TEST_F(ReportEntries, WhatEachEntrySaysOfItsRunIsKeptWithIt)
{
    CReportSettings written;
    for (const ReportSection section : {ReportSection::CoolingCurves, ReportSection::SingleCurveGraph,
                                        ReportSection::MechanicalProperties, ReportSection::Cut})
        written.SetSection(section, true);
    const auto at = [&written](ReportSection aSection) -> std::optional<SEntryDescription>& {
        return written.descriptions[static_cast<std::size_t>(aSection)];
    };
    at(ReportSection::CoolingCurves) = SEntryDescription{{0, 0}, steel42CrMo4(), std::nullopt};
    SReportSteel other = steel42CrMo4();
    other.contents[3] = 1.5;
    other.grainSize.reset();
    other.residualStrain = 0.3;
    at(ReportSection::SingleCurveGraph) = SEntryDescription{{1, 1}, other, std::nullopt};
    at(ReportSection::MechanicalProperties) = SEntryDescription{{1, 0}, std::nullopt, roundBar()};
    SReportBody plate = roundBar();
    plate.name = L"Deska 100";
    plate.shapePicture.Empty();
    plate.initialTemperatureC.reset();
    plate.tempering = {2, 0.0, 0.0, L"Šachtová pec \\ 3", L"2 h\nna vzduchu"};
    plate.regimeKnown = false;
    at(ReportSection::Cut) = SEntryDescription{{0, 1}, std::nullopt, plate};
    // An entry taken out keeps no description.
    at(ReportSection::Structure) = SEntryDescription{{0, 0}, std::nullopt, roundBar()};
    WriteReportEntries(m_file, written, false);

    CReportSettings entries;
    ASSERT_TRUE(ReadReportEntries(m_file, entries)) << read();
    EXPECT_EQ(entries.sections, written.sections);
    for (int k = 0; k < CReportSettings::kSections; ++k)
    {
        SCOPED_TRACE(k);
        const auto section = static_cast<std::size_t>(k);
        EXPECT_EQ(entries.descriptions[section],
                  k == static_cast<int>(ReportSection::Structure) ? std::nullopt : written.descriptions[section]);
    }
    EXPECT_NE(read().find("\nentry 1 1 1\nsteel 17 0.42 0 0.2 1.5 0 0 0.25 0 0 1.05 0 0.1 0 0 0.15 0 0.01 - 850 30 0.3\n"),
              std::string::npos)
        << read();
    EXPECT_NE(read().find("\ndimension 60 Průměr D\ndimension - Délka L\n"), std::string::npos) << read();

    // The fourth version knows none.
    const std::string fourth = "Kalorix report entries 4\nsections 1 1 0 0 1 0 0 0\npage 1\n"
                               "tempering -1 0 0\nregime \nnote \nnumbers -\ncurve 0\ncurvenote \npictures 0\n";
    write(fourth);
    ASSERT_TRUE(ReadReportEntries(m_file, entries));
    EXPECT_TRUE(entries.HasSection(ReportSection::MechanicalProperties));
    for (const auto& description : entries.descriptions)
        EXPECT_FALSE(description);
}

// The writer stores only what its reader takes: a value no record gives is "-", a tempering no
// run gives is none known, a body of more sections than the file holds leaves its entry with
// its units alone; the largest description it stores, five times, reads back.
TEST_F(ReportEntries, TheWriterStoresOnlyWhatItsReaderTakes)
{
    CReportSettings written;
    written.SetSection(ReportSection::CoolingCurves, true);
    written.SetSection(ReportSection::Cut, true);
    SReportSteel odd = steel42CrMo4();
    odd.contents[0] = std::nan("");
    odd.contents[1] = 250.0;
    odd.austenitizingTemperatureC = 1e308;
    odd.group = 99;
    written.descriptions[0] = SEntryDescription{{0, 0}, odd, std::nullopt};
    SReportBody many = roundBar();
    many.sectionTimes.assign(65, 10.0);
    for (auto& side : many.media)
        side.assign(65, L"olej");
    written.descriptions[static_cast<std::size_t>(ReportSection::Cut)] = SEntryDescription{{1, 0}, std::nullopt, many};
    written.curveTempering = {1, 1e308, 550.0, {}, {}};
    WriteReportEntries(m_file, written, true);
    CReportSettings entries;
    ASSERT_TRUE(ReadReportEntries(m_file, entries)) << read();
    SReportSteel expected = steel42CrMo4();
    expected.contents[0].reset();
    expected.contents[1].reset();
    expected.austenitizingTemperatureC.reset();
    expected.group = 0;
    EXPECT_EQ(entries.descriptions[0], (SEntryDescription{{0, 0}, expected, std::nullopt}));
    EXPECT_EQ(entries.descriptions[static_cast<std::size_t>(ReportSection::Cut)],
              (SEntryDescription{{1, 0}, std::nullopt, std::nullopt}));
    EXPECT_EQ(entries.curveTempering.mode, -1);

    // The largest: every list as long as the file holds, every text as long, in five entries.
    SReportBody largest = roundBar();
    const CString longText(std::wstring(5000, L'ř'));
    largest.name = largest.note = longText;
    largest.tempering = {2, 0.0, 0.0, longText, longText};
    largest.dimensionNames.assign(32, longText);
    largest.dimensionsMm.assign(32, 1e6);
    largest.sideNames.assign(16, longText);
    largest.sectionTimes.assign(64, 1e9);
    largest.media.assign(16, std::vector<CString>(64, CString(L"\\\n") + longText));
    CReportSettings full;
    for (int k = 3; k < CReportSettings::kSections; ++k)
    {
        full.SetSection(static_cast<ReportSection>(k), true);
        full.descriptions[static_cast<std::size_t>(k)] = SEntryDescription{{1, 1}, std::nullopt, largest};
    }
    WriteReportEntries(m_file, full, true);
    ASSERT_TRUE(ReadReportEntries(m_file, entries));
    const std::optional<SReportBody>& body = entries.descriptions[7]->body;
    ASSERT_TRUE(body);
    EXPECT_EQ(body->media[15].size(), 64u);
    EXPECT_EQ(body->name.ToUtf8().size(), 4096u) << "a name is cut at its limit";
    EXPECT_EQ(body->sideNames[0].ToUtf8().size(), 254u) << "a side's name at its own";
}

TEST_F(ReportEntries, AFileThisProgramDidNotWriteIsNoEntries)
{
    const std::string header = "Kalorix report entries 2\n";
    const std::string flags = "sections 1 0 0 0 0 0 0 1\npage 1\n";
    const std::string third = "Kalorix report entries 3\nsections 0 1 0 0 0 0 0 0\npage 1\n";
    const std::string numbers = third + "tempering 2 0 0\nregime \nnote \nnumbers ";
    const std::string fourth = "Kalorix report entries 4\nsections 0 1 0 0 0 0 0 0\npage 1\n"
                               "tempering 2 0 0\nregime \nnote \nnumbers -\n";
    const auto        ones = [](int aCount) {
        std::string values;
        for (int i = 0; i < aCount; ++i)
            values += " 1";
        return values;
    };
    const std::string fifth = "Kalorix report entries 5\nsections 0 1 0 0 0 0 0 0\npage 1\n"
                              "tempering -1 0 0\nregime \nnote \nnumbers -\ncurve 0\ncurvenote \n";
    const std::string fifth5 = "Kalorix report entries 5\nsections 0 1 0 0 1 0 0 0\npage 1\n"
                               "tempering -1 0 0\nregime \nnote \nnumbers -\ncurve 0\ncurvenote \n";
    // A body's lines with aRows cooling sections on one side, aTimes of them given times.
    const auto bodyOf = [&ones](const std::string& aRows, const std::string& aTimes) {
        std::string text = "body b\nbodynote \nsteel 17" + ones(21) + "\nshape 0\ndimensions 0\ninitial 850\n" +
                           "cooling " + aRows + " 1\n";
        for (int i = 0; i < std::stoi(aTimes); ++i)
            text += "time 10\n";
        text += "side s\n";
        for (int i = 0; i < std::stoi(aRows); ++i)
            text += "medium m\n";
        return text + "bodytempering 0 0 0 1\nbodyregime \nbodyregimenote \n";
    };
    const auto bodyWithShape = [&ones](const std::string& aShape) {
        return "body b\nbodynote \nsteel 17" + ones(21) + "\nshape " + aShape +
               "\ndimensions 0\ninitial -\ncooling 0 0\nbodytempering -1 0 0 1\nbodyregime \nbodyregimenote \n";
    };
    // The body as written reads: the case of it below is refused only for its section.
    {
        write(fifth5 + "entry 4 0 0\n" + bodyOf("1", "1") + "pictures 0\n");
        CReportSettings settings;
        ASSERT_TRUE(ReadReportEntries(m_file, settings)) << read();
        ASSERT_TRUE(settings.descriptions[4] && settings.descriptions[4]->body);
        EXPECT_EQ(settings.descriptions[4]->body->media, (std::vector<std::vector<CString>>{{L"m"}}));
    }
    struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another program's", std::string("\x01\x02\x00\x00PK", 6)},
        {"a later version", "Kalorix report entries 6\nsections 1 0 0 0 0 0 0 1\npage 1\npictures 0\n"},
        {"no curve lines in the fourth version", fourth + "pictures 0\n"},
        {"an entry in the fourth version", fourth + "curve 0\ncurvenote \nentry 1 0 0\npictures 0\n"},
        // The five shares of one run add up to 100 %.
        {"five shares of 100 %", numbers + "1 100 100 100 100 100" + ones(17) + "\npictures 0\n"},
        {"shares of 50 %", numbers + "1 10 10 10 10 10" + ones(17) + "\npictures 0\n"},
        {"an entry of a section that is off", fifth + "entry 0 0 0\npictures 0\n"},
        {"an entry twice", fifth + "entry 1 0 0\nentry 1 0 0\npictures 0\n"},
        {"entries out of order", fifth5 + "entry 4 0 0\nentry 1 0 0\npictures 0\n"},
        {"an entry of section 8", fifth + "entry 8 0 0\npictures 0\n"},
        {"a unit of 2", fifth + "entry 1 2 0\npictures 0\n"},
        {"an entry without its stress unit", fifth + "entry 1 0\npictures 0\n"},
        {"a steel of group 18", fifth + "entry 1 0 0\nsteel 18" + ones(21) + "\npictures 0\n"},
        {"a steel short of a content", fifth + "entry 1 0 0\nsteel 17" + ones(20) + "\npictures 0\n"},
        {"a content that is nan", fifth + "entry 1 0 0\nsteel 17 nan" + ones(20) + "\npictures 0\n"},
        {"a content above 100 %", fifth + "entry 1 0 0\nsteel 17 101" + ones(20) + "\npictures 0\n"},
        {"a body in the steel section", fifth + "entry 1 0 0\n" + bodyOf("1", "0") + "pictures 0\n"},
        {"a steel line in the body section", fifth5 + "entry 4 0 0\nsteel 17" + ones(21) + "\npictures 0\n"},
        {"a body of two sections and one time", fifth5 + "entry 4 0 0\n" + bodyOf("2", "1") + "pictures 0\n"},
        {"a body of 65 sections", fifth5 + "entry 4 0 0\n" + bodyOf("65", "1") + "pictures 0\n"},
        {"a shape picture with a folder", fifth5 + "entry 4 0 0\n" + bodyWithShape("1 ../a") + "pictures 0\n"},
        {"a shape line of 2", fifth5 + "entry 4 0 0\n" + bodyWithShape("2 a") + "pictures 0\n"},
        {"a curve line of 2", fourth + "curve 2 a\ncurvenote \npictures 0\n"},
        {"a curve without its space", fourth + "curve 1a\ncurvenote \npictures 0\n"},
        {"a note without a curve", fourth + "curve 0\ncurvenote b\npictures 0\n"},
        {"the note before the curve", fourth + "curvenote \ncurve 1 a\npictures 0\n"},
        {"a curve name that is no UTF-8", fourth + "curve 1 \xC3\x28\ncurvenote \npictures 0\n"},
        {"a curve note of an escape never written", fourth + "curve 1 a\ncurvenote a\\tb\npictures 0\n"},
        {"the curve lines in the third version", numbers + "-\ncurve 0\ncurvenote \npictures 0\n"},
        {"no tempering lines in the third version", third + "pictures 0\n"},
        {"a tempering of mode 3", third + "tempering 3 0 0\nregime \nnote \nnumbers -\npictures 0\n"},
        {"a tempering without its temperature", third + "tempering 2 1\nregime \nnote \nnumbers -\npictures 0\n"},
        {"a tempering hour that is no number", third + "tempering 1 x 500\nregime \nnote \nnumbers -\npictures 0\n"},
        // Numbers that are not finite, or lie outside the range of their kind, are none this
        // program wrote.
        {"a tempering hour that is nan", third + "tempering 1 nan 500\nregime \nnote \nnumbers -\npictures 0\n"},
        {"a tempering temperature that is inf", third + "tempering 1 1 inf\nregime \nnote \nnumbers -\npictures 0\n"},
        {"a tempering hour of 1e308", third + "tempering 1 1e308 500\nregime \nnote \nnumbers -\npictures 0\n"},
        {"a tempering hour below 0", third + "tempering 1 -2 500\nregime \nnote \nnumbers -\npictures 0\n"},
        {"a tempering above the highest temperature", third + "tempering 1 1 1e5\nregime \nnote \nnumbers -\npictures 0\n"},
        {"a share that is nan", numbers + "1 nan" + ones(21) + "\npictures 0\n"},
        {"a share below 0", numbers + "1 -7" + ones(21) + "\npictures 0\n"},
        {"a share above 100 %", numbers + "1 250" + ones(21) + "\npictures 0\n"},
        {"a transformation temperature that is -inf", numbers + "1" + ones(5) + " -inf" + ones(16) + "\npictures 0\n"},
        {"a hardness of 1e308", numbers + "1" + ones(9) + " 1e308" + ones(12) + "\npictures 0\n"},
        {"a strength below 0", numbers + "1" + ones(13) + " -5" + ones(8) + "\npictures 0\n"},
        {"a toughness that is infinity", numbers + "1" + ones(21) + " infinity\npictures 0\n"},
        {"no numbers line", third + "tempering 2 0 0\nregime \nnote \npictures 0\n"},
        {"a number short", numbers + "1" + ones(21) + "\npictures 0\n"},
        {"a number more", numbers + "1" + ones(23) + "\npictures 0\n"},
        {"tempered 2", numbers + "2" + ones(22) + "\npictures 0\n"},
        {"a number that is none", numbers + "1 x" + ones(21) + "\npictures 0\n"},
        {"the note before the regime", third + "tempering 2 0 0\nnote \nregime \nnumbers -\npictures 0\n"},
        {"an escape the writer never writes", third + "tempering 2 0 0\nregime a\\tb\nnote \nnumbers -\npictures 0\n"},
        {"a backslash at the line's end", third + "tempering 2 0 0\nregime a\\\nnote \nnumbers -\npictures 0\n"},
        {"a regime that is no UTF-8", third + "tempering 2 0 0\nregime \xC3\x28\nnote \nnumbers -\npictures 0\n"},
        {"no page line", header + "sections 1 0 0 0 0 0 0 1\npictures 0\n"},
        {"a page line in the first version", "Kalorix report entries 1\nsections 1 0 0 0 0 0 0 1\npage 1\npictures 0\n"},
        {"a page of 2", header + "sections 1 0 0 0 0 0 0 1\npage 2\npictures 0\n"},
        {"the page after the pictures' count", header + "sections 1 0 0 0 0 0 0 1\npictures 0\npage 1\n"},
        {"cut off before its end", kTwoPictures.substr(0, kTwoPictures.size() - 1)},
        {"cut off after a line", kTwoPictures.substr(0, kTwoPictures.find("ID_2D_BODY_BMP"))},
        {"a line more than counted", kTwoPictures + "ID_2D_CUT_GRAPH 2DCut\n"},
        {"a count past the lines", header + flags + "pictures 18446744073709551617\n"},
        {"a count with a sign", header + flags + "pictures +0\n"},
        {"more pictures than placeholders", [] {
             std::string text = "Kalorix report entries 2\nsections 1 0 0 0 0 0 0 1\npage 1\npictures 65\n";
             for (int i = 0; i < 65; ++i)
                 text += "ID_" + std::to_string(i) + " p" + std::to_string(i) + "\n";
             return text;
         }()},
        {"seven flags", header + "sections 1 0 0 0 0 0 0\npage 1\npictures 0\n"},
        {"nine flags", header + "sections 1 0 0 0 0 0 0 1 0\npage 1\npictures 0\n"},
        {"a flag of 2", header + "sections 1 0 0 2 0 0 0 1\npage 1\npictures 0\n"},
        {"Windows line ends", header + "sections 1 0 0 0 0 0 0 1\r\npage 1\r\npictures 0\r\n"},
        {"a picture twice", header + flags + "pictures 2\nID_A a\nID_A b\n"},
        {"an id of small letters", header + flags + "pictures 1\nid_a a\n"},
        {"a picture without a name", header + flags + "pictures 1\nID_A\n"},
        {"a name with a folder", header + flags + "pictures 1\nID_A ../../etc/passwd\n"},
        {"a name that is the folder above", header + flags + "pictures 1\nID_A ..\n"},
        {"a name with a tab", header + flags + "pictures 1\nID_A a\tb\n"},
        {"a name that is no UTF-8", header + flags + "pictures 1\nID_A \xC3\x28\n"},
        {"a name too long", header + flags + "pictures 1\nID_A " + std::string(256, 'x') + "\n"},
        {"too long a file", kTwoPictures + std::string(4 * 1024 * 1024, '\n')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        write(c.text);
        CReportSettings settings = untouched();
        EXPECT_FALSE(ReadReportEntries(m_file, settings));
        EXPECT_EQ(settings.sections, untouched().sections);
        EXPECT_EQ(settings.pictures, untouched().pictures);
        EXPECT_EQ(read(), c.text) << "the file stays as it was";
    }

    // None, a folder, a FIFO (never waited on) and a link are no entries either.
    CReportSettings settings = untouched();
    fs::remove(m_file);
    EXPECT_FALSE(ReadReportEntries(m_file, settings));
    fs::create_directories(m_file);
    EXPECT_FALSE(ReadReportEntries(m_file, settings));
    fs::remove(m_file);
    {
        CFifoGuard fifo(m_file, std::chrono::seconds(2));
        ASSERT_TRUE(fifo.Made());
        EXPECT_FALSE(ReadReportEntries(m_file, settings));
        fifo.Stop();
        EXPECT_FALSE(fifo.Waited()) << "the reader waited on the FIFO";
    }
    std::ofstream(m_root / "elsewhere.rep") << kTwoPictures;
    fs::create_symlink(m_root / "elsewhere.rep", m_file);
    EXPECT_FALSE(ReadReportEntries(m_file, settings));
    EXPECT_EQ(settings.pictures, untouched().pictures);
}
} // namespace
