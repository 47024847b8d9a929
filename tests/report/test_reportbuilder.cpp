// The report builder on a small project with fake pictures: what it fills and hides, the
// pictures it takes, the page it writes, and its report per project and across Save As. The
// shipped template is checked here too, since the builder and it share one vocabulary.
#include "app/core/appsettings.h"
#include "fakepictures.h"
#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/reportentries.h"
#include "project/resultwindows.h"
#include "report/builder/reportbuilder.h"
#include "report/builder/reportids.h"
#include "report/reportdata.h"
#include "reportfixture.h"
#include "reportproject.h"
#include "reporttest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <map>
#include <regex>
#include <set>

using ZEBReports::XmlParser::CReportData;
namespace fs = std::filesystem;

namespace
{
const fs::path kTemplates = fs::path(KALORIX_SOURCE_DATA) / "report";
const CString  kCzech = L"czech";

class ReportBuilder : public ReportDocumentTest
{
protected:
    CRunKeepingWindows m_windows{m_pictures};

    void SetUp() override
    {
        ReportDocumentTest::SetUp();
        setUpDocument(m_doc, m_pictures);
        m_doc.SetResultWindows(&m_windows);
    }
    void TearDown() override
    {
        m_doc.SetResultWindows(nullptr);
        ReportDocumentTest::TearDown();
    }

    /// The suite's project, its 2D calculation's cylinder with three cooled sides, shown in its
    /// windows.
    void setUpDocument(CDurenoxDoc& aDoc, CFakeReportPictures& aPictures)
    {
        SetUpReportProject(aDoc, aPictures, m_root / "Reports", m_prompt);
        setSides(aDoc.projects[0]->shape, 3);
        showInWindows(aDoc, aPictures);
    }
    static void showInWindows(const CDurenoxDoc& aDoc, CFakeReportPictures& aPictures)
    {
        ShowInFakeWindows(aDoc, aPictures);
    }
    /// The body page's entry of the body as it is now.
    void addBodyPage()
    {
        showInWindows(m_doc, m_pictures);
        m_doc.pageFlags[1] = 1;
        m_doc.OnAddReportEntry(ResultViewKind::Root);
        m_doc.pageFlags[1] = 0;
    }
    /// The section aBlock's instance aIndex of aData: the values of one steel or body.
    static const CReportData& section(const CReportData& aData, const wchar_t* aBlock, std::size_t aIndex = 0)
    {
        static const CReportData none;
        const std::vector<const CReportData*> instances = aData.GetInstances(aBlock);
        EXPECT_LT(aIndex, instances.size()) << CString(aBlock).ToUtf8();
        return aIndex < instances.size() ? *instances[aIndex] : none;
    }
    static const CReportData& steelSection(const CReportData& aData, std::size_t aIndex = 0)
    {
        return section(aData, L"ID_STEEL_PROP", aIndex);
    }
    static const CReportData& bodySection(const CReportData& aData, std::size_t aIndex = 0)
    {
        return section(aData, L"ID_2D_BODY", aIndex);
    }
    static void setSides(CShape3153& aShape, int aCount)
    {
        while (aShape.GetSideCount() > aCount)
            aShape.sides.RemoveAt(aShape.GetSideCount() - 1);
        while (aShape.GetSideCount() < aCount)
            aShape.sides.Add(std::make_unique<CSide22>(*aShape.GetSide(0)));
        for (int k = 0; k < aCount; ++k)
            aShape.GetSide(k)->name = CString(L"strana ") + CString(std::to_wstring(k + 1));
    }

    C2DFEMProject25& record() { return *m_doc.projects[0]; }
    SMetContext&     context() { return *m_doc.metalurg.GetContext(); }
    CReportSettings& settings() { return m_doc.ReportSettings(); }
    /// The description of entry aSection.
    std::optional<SEntryDescription>& described(ReportSection aSection)
    {
        return settings().descriptions[static_cast<std::size_t>(aSection)];
    }

    /// The placeholder values as the builder of m_doc fills them.
    CReportData fill()
    {
        CReportData data;
        std::unique_ptr<IProjectReport> builder = m_doc.CreateReportBuilder();
        static_cast<CReportBuilder&>(*builder).FillData(data);
        return data;
    }
    static CString value(const CReportData& aData, const CString& aId, int aIndex = 0)
    {
        return aData.GetValue(kCzech, aId, aIndex);
    }
    fs::path reportFolder(const char* aName = "tyč") const { return m_root / "Reports" / fs::path(u8path(aName)); }
    static fs::path u8path(const std::string& aText) { return fs::path(std::u8string(aText.begin(), aText.end())); }
    std::string page(const char* aName = "tyč") const
    {
        return ReadUtf16File(reportFolder(aName) / u8path(std::string(aName) + ".html"));
    }
    /// The page's reference to the picture aFile of project aName's report, as a browser reads it.
    static std::string src(const std::string& aName, const std::string& aFile)
    {
        return "src=\"" + UrlSegment(aName + "_files") + "/" + UrlSegment(aFile) + "\"";
    }

    /// Every file of report aName's folder, its pictures folder's included, with its bytes.
    std::map<std::string, std::vector<unsigned char>> reportFiles(const char* aName) const
    {
        return FilesUnder(reportFolder(aName));
    }
    /// Gives each picture of report aName bytes of its own: aMark and the picture's name. The
    /// body's picture is taken again whenever a page is written, so it stays as drawn.
    void markPictures(const char* aName, const std::string& aMark) const
    {
        const fs::path shape = u8path((m_doc.projects[0]->shape.name + L".png").ToUtf8());
        for (const fs::directory_entry& entry : fs::directory_iterator(reportFolder(aName) / u8path(std::string(aName) + "_files")))
            if (entry.path().filename() != shape)
                std::ofstream(entry.path(), std::ios::binary) << aMark << entry.path().filename().string();
    }
    /// The suite's project saved as "tyč", its body named "Hřídel tohoto projektu", with the
    /// body and the cut in its report, which is written; the project's file.
    fs::path saveWithOwnReport()
    {
        m_doc.projects[0]->name = L"Hřídel tohoto projektu";
        showInWindows(m_doc, m_pictures);
        const fs::path file = m_root / u8path("tyč.dxs");
        EXPECT_TRUE(m_doc.OnSaveDocument(file).ok);
        m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
        m_doc.OnShowReport();
        return file;
    }
    /// Another project saved as aName with a report of its own: its body aBody, a property pane
    /// and the cut, each picture marked "other".
    void makeOtherReport(const char* aName, const wchar_t* aBody)
    {
        CFakeReportPictures pictures;
        CDurenoxDoc         other;
        setUpDocument(other, pictures);
        other.projects[0]->name = aBody;
        showInWindows(other, pictures);
        pictures.panes = {5};
        ASSERT_TRUE(other.OnSaveDocument(m_root / u8path(std::string(aName) + ".dxs")).ok);
        other.OnAddReportEntry(ResultViewKind::Mechanical);
        other.OnAddReportEntry(ResultViewKind::BodyCut);
        other.OnShowReport();
        markPictures(aName, "other ");
        ASSERT_TRUE(fs::is_regular_file(reportFolder(aName) / u8path(std::string(aName) + "_files") / "Hardness.png"));
    }
};

TEST_F(ReportBuilder, WithoutEntriesTheSectionsAreHiddenAndTheProjectTextsSet)
{
    const CReportData data = fill();
    for (const wchar_t* id : {L"ID_STEEL_PROP", L"ID_2D_BODY", L"ID_ROLL"})
        EXPECT_FALSE(data.IsVisible(id)) << CString(id);
    EXPECT_TRUE(data.GetInstances(L"ID_STEEL_PROP").empty());
    EXPECT_TRUE(data.GetInstances(L"ID_2D_BODY").empty());
    EXPECT_EQ(value(data, L"ID_PROJECT_NAME"), CString(L"tyč"));
    // Nothing of the project's steel without an entry to describe it.
    for (const wchar_t* id : {L"ID_STEEL_TYPE", L"ID_UNIT_TEMPERATURE", L"ID_STEEL_CHEM_COMP_C", L"ID_CURVE_NAME"})
        EXPECT_EQ(data.GetValueCount(kCzech, id), 0) << CString(id);
}

TEST_F(ReportBuilder, SteelGroupNamesAndTheirSwitches)
{
    const struct
    {
        int            group;
        const wchar_t* name;
        bool           group17;
    } cases[] = {{17, L"uhlíkové a legované oceli", true}, {21, L"mikrolegované oceli", false},
                 {51, L"nástrojové Cr oceli", false},      {99, L"", false}};
    settings().SetSection(ReportSection::CoolingCurves, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        SReportSteel steel;
        steel.group = c.group;
        described(ReportSection::CoolingCurves) = SEntryDescription{{}, steel, std::nullopt};
        const CReportData  data = fill();
        const CReportData& shown = steelSection(data);
        EXPECT_EQ(value(shown, L"ID_STEEL_TYPE"), CString(c.name));
        EXPECT_EQ(shown.IsVisible(L"ID_STEEL_TYPE_17"), c.group17);
        EXPECT_EQ(shown.IsVisible(L"ID_STEEL_TYPE_OTHER"), !c.group17);
    }
}

TEST_F(ReportBuilder, CurveResultsHardnessGrainAndTempering)
{
    settings().SetSection(ReportSection::SingleCurveGraph, true);
    SReportSteel steel = DescribeSteel(*m_doc.steels[2], 31);
    steel.grainSize = 7.4;
    steel.residualStrain.reset();
    // The entry's pictures were drawn in °F, whatever the settings say now.
    described(ReportSection::SingleCurveGraph) = SEntryDescription{{1, 0}, steel, std::nullopt};
    // The entry's numbers: no tempering, so the tempering results stay out.
    SCurveResultNumbers numbers;
    numbers.quenched = {-1.0, 312.4, 0.0, 0.0, 0.0, 0.0};
    numbers.hasTempering = false;
    settings().curveNumbers = numbers;
    // The entry's tempering, whatever the selected curve holds now.
    settings().curveTempering = {1, 1.5, 550.0, {}, {}};
    m_doc.curves[0]->temperMode = 0;

    CReportData        data = fill();
    const CReportData* shown = &steelSection(data);
    EXPECT_EQ(value(*shown, L"ID_STEEL_GRSIZE"), CString(L"7"));
    EXPECT_EQ(value(*shown, L"ID_STEEL_RES_STRAIN"), CString(L"-"));
    EXPECT_EQ(value(*shown, L"ID_RES_HARD_HV"), CString(L"-"));
    EXPECT_EQ(value(*shown, L"ID_RES_HARD_HB"), CString(L"312"));
    EXPECT_EQ(value(*shown, L"ID_TEMP_HOURS"), CString(L"90.00"));
    EXPECT_EQ(value(*shown, L"ID_TEMP_TEMPERATURE"), CString(L"1022.00"));
    EXPECT_EQ(value(*shown, L"ID_UNIT_TEMPERATURE"), CString(L"°F"));
    EXPECT_EQ(value(*shown, L"ID_UNIT_STRESS"), CString(L"MPa"));
    EXPECT_FALSE(shown->IsVisible(L"ID_RESULT_TEMPERING"));
    EXPECT_TRUE(shown->IsVisible(L"ID_RESULT_QUENCHING"));
    EXPECT_EQ(value(*shown, L"ID_RES_TEMP_HV"), CString(L"ID_RES_TEMP_HV"));  // unset
    EXPECT_FALSE(shown->IsVisible(L"ID_TXT_POP1_BODY"));
    EXPECT_TRUE(shown->IsVisible(L"ID_TXT_POP2_BODY"));
    EXPECT_FALSE(shown->IsVisible(L"ID_NOTICE"));
    // Its section shows it alone.
    EXPECT_FALSE(shown->IsVisible(L"ID_COOLING_CURVES"));
    EXPECT_FALSE(shown->IsVisible(L"ID_MECH_ALL_CURVES"));

    // Tempered: the tempering results replace the quenching ones.
    settings().curveNumbers->tempered[6] = 41.0;
    settings().curveNumbers->hasTempering = true;
    settings().curveTempering = {2, 0.0, 0.0, m_doc.regimes[0]->name, L"pec 3"};
    data = fill();
    shown = &steelSection(data);
    EXPECT_FALSE(shown->IsVisible(L"ID_RESULT_QUENCHING"));
    EXPECT_EQ(value(*shown, L"ID_RES_TEMP_KCV"), CString(L" 41"));
    EXPECT_EQ(value(*shown, L"ID_TEMP_NAME"), m_doc.regimes[0]->name);
    EXPECT_EQ(value(*shown, L"ID_TEMP_NOTICE"), CString(L"pec 3"));

    // A regime that was gone when the entry was added is named "-", without a note.
    settings().curveTempering = {2, 0.0, 0.0, L"-", L""};
    data = fill();
    shown = &steelSection(data);
    EXPECT_EQ(value(*shown, L"ID_TEMP_NAME"), CString(L"-"));
    EXPECT_FALSE(shown->IsVisible(L"ID_TEMPERING_NOTICE"));
    EXPECT_TRUE(shown->IsVisible(L"ID_TXT_POP3_BODY"));
}

// The single curve's entry shows the result it was added with, beside its graph taken then: the
// tempering the run computed with (its regime's name and note as the run took them) and the
// run's numbers. Neither the curve's tempering changed, another run, nor the regime deleted
// changes the page (before, it named the curve's settings when added, read "ID_TEMP_NAME" for
// a deleted regime, and showed the numbers of the latest run); adding it again shows the new
// run. An entry stored before they were kept shows the curve's settings and the context now.
TEST_F(ReportBuilder, TheSingleCurvesEntryNamesTheTemperingItWasComputedWith)
{
    CCoolingCurve25& curve = *m_doc.curves[0];
    curve.temperMode = 2;
    curve.regimeIndex = 0;
    m_doc.regimes[0]->name = L"Šachtová pec";
    m_doc.regimes[0]->note = L"pec 3, 2 h";
    ASSERT_EQ(m_doc.RecalcTemperingCondition(false, 0), 0);
    ASSERT_EQ(m_doc.temperResult, 1);
    // What the entry shows of the result: the tempering and the numbers.
    const auto shown = [this] {
        const CReportData data = fill();
        std::vector<CString> values;
        for (const wchar_t* id : {L"ID_TEMP_NAME", L"ID_TEMP_NOTICE", L"ID_TEMP_HOURS", L"ID_TEMP_TEMPERATURE",
                                  L"ID_RES_FERRITE", L"ID_RES_MARTENSITE", L"ID_RES_HARD_AC1", L"ID_RES_HARD_AR3",
                                  L"ID_RES_HARD_HV", L"ID_RES_HARD_RM", L"ID_RES_TEMP_HV", L"ID_RES_TEMP_RE",
                                  L"ID_RES_TEMP_KCV"})
            values.push_back(value(steelSection(data), id));
        values.push_back(steelSection(data).IsVisible(L"ID_RESULT_TEMPERING") ? L"tempered" : L"quenched");
        return values;
    };
    // The regime's note edited after the run: the run's stands.
    m_doc.regimes[0]->note = L"upraveno";
    m_doc.OnAddReportEntry(ResultViewKind::CurveResult);
    ASSERT_TRUE(settings().HasSection(ReportSection::SingleCurveGraph));
    const std::vector<CString> first = shown();
    EXPECT_EQ(first[0], CString(L"Šachtová pec"));
    EXPECT_EQ(first[1], CString(L"pec 3, 2 h"));
    EXPECT_EQ(first.back(), CString(L"tempered"));
    m_doc.OnShowReport();
    EXPECT_NE(page().find("Šachtová pec"), std::string::npos);

    // Tempered for a time at a temperature and run again, the entry not added again.
    curve.temperMode = 1;
    curve.temperTime = 1.0;
    curve.temperTemperature = 400.0;
    ASSERT_EQ(m_doc.RecalcTemperingCondition(false, 0), 0);
    ASSERT_EQ(m_doc.temperResult, 1);
    EXPECT_EQ(shown(), first);

    // The regime deleted, as the tempering page deletes it: the same.
    m_doc.regimes.RemoveAll();
    curve.regimeIndex = -1;
    EXPECT_EQ(shown(), first);
    m_doc.OnShowReport();
    std::string html = page();
    EXPECT_NE(html.find("Šachtová pec"), std::string::npos);
    EXPECT_NE(html.find("pec 3, 2 h"), std::string::npos);
    EXPECT_EQ(html.find("ID_TEMP_"), std::string::npos);
    EXPECT_TRUE(m_prompt.ShownIds().empty());

    // Kept with the stored entries: the project opened again shows it as well.
    CReportSettings stored;
    ASSERT_TRUE(ReadReportEntries(reportFolder() / u8path("tyč.rep"), stored));
    EXPECT_EQ(stored.curveTempering.regimeName, CString(L"Šachtová pec"));
    EXPECT_EQ(stored.curveTempering.regimeNote, CString(L"pec 3, 2 h"));
    EXPECT_EQ(stored.curveNumbers, settings().curveNumbers);

    // Added again: the latest run, its time and temperature.
    m_doc.OnAddReportEntry(ResultViewKind::CurveResult);
    const std::vector<CString> second = shown();
    EXPECT_EQ(second[2], CString(L"60.00"));
    EXPECT_EQ(second[3], CString(L"400.00"));
    EXPECT_NE(second[10], first[10]);
    EXPECT_EQ(second[10], value(steelSection(fill()), L"ID_RES_TEMP_HV"));
    ASSERT_TRUE(ReadReportEntries(reportFolder() / u8path("tyč.rep"), stored));
    EXPECT_EQ(stored.curveNumbers, settings().curveNumbers);
    EXPECT_EQ(stored.curveTempering.mode, 1);

    // An entry stored before: the curve's settings (no regime left: no tempering) and none of
    // the numbers, whatever the context holds now.
    settings().curveTempering = SResultTempering();
    settings().curveNumbers.reset();
    settings().curveTitle.reset();
    curve.temperMode = 2;
    context().MechTemper.HV = 123.0;
    settings().changed = true;
    const std::vector<CString> older = shown();
    EXPECT_NE(older[0], first[0]);
    for (std::size_t i = 4; i < 10; ++i)
        EXPECT_EQ(older[i], CString(L"-")) << i;
    EXPECT_EQ(older.back(), CString(L"quenched"));
    m_doc.OnShowReport();
    html = page();
    EXPECT_EQ(html.find("Šachtová pec"), std::string::npos);
    EXPECT_EQ(html.find("ID_TEMP_"), std::string::npos);
    EXPECT_EQ(html.find("ID_RES_"), std::string::npos);
}

// The single curve's entry names the curve it was added for, with that curve's note, beside its
// tempering and numbers: another curve selected (and run) since, or none selected, changes
// nothing, and the project opened again shows the same. An entry stored before the name was kept
// names no curve ("-") rather than the one selected now.
TEST_F(ReportBuilder, TheSingleCurvesEntryNamesItsOwnCurve)
{
    MakeCentreAndSurfaceCurves(m_doc);
    const fs::path file = m_root / u8path("tyč.dxs");
    ASSERT_TRUE(m_doc.OnSaveDocument(file).ok);

    ASSERT_EQ(m_doc.RecalcTemperingCondition(false, 0), 0);
    m_doc.OnAddReportEntry(ResultViewKind::CurveResult);
    ASSERT_TRUE(settings().HasSection(ReportSection::SingleCurveGraph));
    const CString centreHV = value(steelSection(fill()), L"ID_RES_HARD_HV");
    const auto shows = [](const CReportData& aPage, const CString& aHV) {
        const CReportData& aData = steelSection(aPage);
        EXPECT_TRUE(aData.IsVisible(L"ID_MECH_SINGLE_CURVE"));
        EXPECT_EQ(value(aData, L"ID_CURVE_NAME"), CString(L"KruhTyč - střed"));
        EXPECT_TRUE(aData.IsVisible(L"ID_NOTICE"));
        EXPECT_EQ(value(aData, L"ID_CURVE_NOTICE"), CString(L"jádro tyče"));
        EXPECT_EQ(value(aData, L"ID_RES_HARD_HV"), aHV);
    };

    // The surface selected and run: still the centre's entry.
    m_doc.config.currentCoolingCurve = 1;
    ASSERT_EQ(m_doc.RecalcTemperingCondition(false, 1), 0);
    ASSERT_TRUE(settings().curveNumbers);
    ASSERT_GT(std::abs(context().MechQuench.HV - settings().curveNumbers->quenched[0]), 1.0)
        << "the surface's own result differs";
    {
        SCOPED_TRACE("another curve selected");
        shows(fill(), centreHV);
    }
    // No curve selected: the entry is still there, whole.
    m_doc.config.currentCoolingCurve = -1;
    {
        SCOPED_TRACE("no curve selected");
        shows(fill(), centreHV);
    }
    m_doc.OnShowReport();
    std::string html = page();
    EXPECT_NE(html.find("KruhTyč - střed"), std::string::npos);
    EXPECT_EQ(html.find("KruhTyč - povrch"), std::string::npos);

    // Opened again with the surface selected: the same.
    {
        CDurenoxDoc         next;
        CFakeReportPictures pictures;
        next.SetPrompt(&m_prompt);
        next.SetReportsFolder(m_root / "Reports");
        next.SetReportPictures(&pictures);
        ASSERT_TRUE(next.OnOpenDocument(file).ok);
        next.config.currentCoolingCurve = 1;
        CReportData data;
        std::unique_ptr<IProjectReport> builder = next.CreateReportBuilder();
        static_cast<CReportBuilder&>(*builder).FillData(data);
        SCOPED_TRACE("opened again");
        shows(data, centreHV);
    }

    // An entry that keeps no name: "-", without a note.
    m_doc.config.currentCoolingCurve = 1;
    settings().curveTitle.reset();
    CReportData data = fill();
    EXPECT_EQ(value(steelSection(data), L"ID_CURVE_NAME"), CString(L"-"));
    EXPECT_FALSE(steelSection(data).IsVisible(L"ID_NOTICE"));
    // Nor its tempering, with no curve selected: no tempering is named.
    settings().curveTempering = SResultTempering();
    m_doc.config.currentCoolingCurve = -1;
    data = fill();
    EXPECT_TRUE(steelSection(data).IsVisible(L"ID_MECH_SINGLE_CURVE"));
    for (const wchar_t* id : {L"ID_TXT_POP1_BODY", L"ID_TXT_POP2_BODY", L"ID_TXT_POP3_BODY"})
        EXPECT_FALSE(steelSection(data).IsVisible(id)) << CString(id);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(ReportBuilder, TheBodySectionWithThreeSides)
{
    record().notice = L"";
    record().temperMode = -1;
    record().shape.GetSide(0)->AddSection(std::make_unique<CCoolingSection22>(*record().shape.GetSide(0)->GetSectionAt(0)));
    for (int k = 1; k < 3; ++k)
        record().shape.GetSide(k)->AddSection(std::make_unique<CCoolingSection22>(*record().shape.GetSide(k)->GetSectionAt(0)));
    record().shape.GetSide(2)->GetSectionAt(1)->medium.name = L"voda";
    record().shape.GetSide(0)->GetSectionAt(1)->duration = 12.5;
    addBodyPage();
    // The shape's picture was taken with the entry.
    EXPECT_EQ(m_pictures.calls, (std::vector<std::string>{"actual", "shape"}));

    const CReportData data = fill();
    EXPECT_TRUE(data.IsVisible(L"ID_2D_BODY"));
    const CReportData& body = bodySection(data);
    EXPECT_EQ(value(body, L"ID_2D_BODY_NAME"), CString(L"Hřídel"));
    for (const wchar_t* id : {L"ID_2D_COOL_SECTION_TABLE_1", L"ID_2D_COOL_SECTION_TABLE_2", L"ID_2D_COOL_SECTION_TABLE_4",
                              L"ID_2D_MECH", L"ID_2D_STRUCT", L"ID_2D_CUT", L"ID_2D_TEMP_CUT", L"ID_2D_NOTICE",
                              L"ID_2D_BODY_TEMPERING"})
        EXPECT_FALSE(body.IsVisible(id)) << CString(id);
    EXPECT_TRUE(body.IsVisible(L"ID_2D_COOL_SECTION_TABLE_3"));
    EXPECT_TRUE(body.IsVisible(L"ID_2D_ACTUAL_TEMP"));
    EXPECT_EQ(value(body, L"ID_2D_COOL_SECTION_COL_3"), CString(L"strana 3"));
    EXPECT_EQ(body.GetValueCount(kCzech, L"ID_2D_COOL_SECTION_COL_4"), 0);
    EXPECT_EQ(body.GetValueCount(kCzech, L"ID_2D_COOL_SECTION_TIME"), 2);
    EXPECT_EQ(value(body, L"ID_2D_COOL_SECTION_TIME", 1), CString(L"12.50"));
    EXPECT_EQ(value(body, L"ID_2D_COOL_SECTION_COND_3", 1), CString(L"voda"));
    EXPECT_EQ(value(body, L"ID_2D_BODY_INIT_TEMP"), CString(L"1000.00"));
    EXPECT_GT(body.GetValueCount(kCzech, L"ID_2D_BODY_DIM_NAME"), 0);
    EXPECT_EQ(value(body, L"ID_UNIT_TEMPERATURE"), CString(L"°C"));
    // The model block holds no tin: "-", not a number.
    EXPECT_EQ(value(body, L"ID_2D_STEEL_CHEM_COMP_SN"), CString(L"-"));
    EXPECT_FALSE(body.GetImage(kCzech, L"ID_2D_BODY_BMP").IsEmpty());
    // Writing the page takes no picture.
    m_doc.OnShowReport();
    EXPECT_EQ(m_pictures.calls.size(), 2u);
}

TEST_F(ReportBuilder, TheInitialTemperatureIsThatOfTheProgramsOwnCalculation)
{
    const struct
    {
        int            source, bodyKind;
        const wchar_t* text;
    } cases[] = {
        {C2DFEMProject25::kOwnCalculation, 0, L"1000.00"},
        {C2DFEMProject25::kFluxImport, 0, L""},       // a run of the other program: its shape's is no input
        {C2DFEMProject25::kFormingImport, -2, L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        record().source = c.source;
        record().bodyKind = c.bodyKind;
        addBodyPage();
        const CReportData data = fill();
        EXPECT_EQ(bodySection(data).GetValueCount(kCzech, L"ID_2D_BODY_INIT_TEMP"), 1);
        EXPECT_EQ(value(bodySection(data), L"ID_2D_BODY_INIT_TEMP"), CString(c.text));
    }
}

TEST_F(ReportBuilder, TheBodysTemperingIsTheOneItsResultsWereComputedWith)
{
    // The body page holds 60 min at 500 °C for the next run; the results are of 2 h at 600 °C.
    record().temperMode = C2DFEMProject25::kSimpleTempering;
    record().temperTime = 1.0;
    record().temperTemperature = 500.0;
    record().resultTemperMode = C2DFEMProject25::kSimpleTempering;
    record().resultTemperTime = 2.0;
    record().resultTemperTemperature = 600.0;
    addBodyPage();
    CReportData data = fill();
    EXPECT_TRUE(bodySection(data).IsVisible(L"ID_2D_TXT_POP2_BODY"));
    EXPECT_EQ(value(bodySection(data), L"ID_2D_TEMP_HOURS"), CString(L"120.00"));
    EXPECT_EQ(value(bodySection(data), L"ID_2D_TEMP_TEMPERATURE"), CString(L"600.00"));

    // Tempered by a regime that the project has since lost: the record keeps the one applied.
    record().resultTemperMode = C2DFEMProject25::kRegimeTempering;
    record().temperRegime.name = L"šachtová pec";
    record().temperRegime.note = L"2 h";
    record().regimeIndex = 0;
    m_doc.regimes.RemoveAll();
    addBodyPage();
    data = fill();
    EXPECT_TRUE(bodySection(data).IsVisible(L"ID_2D_TXT_POP3_BODY"));
    EXPECT_EQ(value(bodySection(data), L"ID_2D_TEMP_NAME"), CString(L"šachtová pec"));
    EXPECT_EQ(value(bodySection(data), L"ID_2D_TEMP_NOTICE"), CString(L"2 h"));

    // Without stored results the body's own settings are described.
    record().resultTemperMode = -1;
    record().temperMode = C2DFEMProject25::kSimpleTempering;
    addBodyPage();
    data = fill();
    EXPECT_EQ(value(bodySection(data), L"ID_2D_TEMP_HOURS"), CString(L"60.00"));
    EXPECT_EQ(value(bodySection(data), L"ID_2D_TEMP_TEMPERATURE"), CString(L"500.00"));
    // The body as it is now, its entry not added again, changes nothing.
    record().temperTemperature = 450.0;
    record().name = L"jiné";
    data = fill();
    EXPECT_EQ(value(bodySection(data), L"ID_2D_TEMP_TEMPERATURE"), CString(L"500.00"));
    EXPECT_EQ(value(bodySection(data), L"ID_2D_BODY_NAME"), CString(L"Hřídel"));
}

// Each section of the page is one description: entries of one body and units share it, those
// of another body or other units have their own, each with its own pictures, shape and units.
// An entry taken out takes its body's shape picture along unless another body shows it too.
TEST_F(ReportBuilder, EntriesOfTwoBodiesAndTwoUnitsHaveASectionEach)
{
    m_pictures.panes = {5};
    m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    // Another body shown in the temperature cut's window, whose picture was drawn in °F.
    record().name = L"Deska";
    record().shape.BuildDefault(kShapeBar, 1);
    showInWindows(m_doc, m_pictures);
    m_settings.m_temperatureUnit = 1;
    m_doc.OnAddReportEntry(ResultViewKind::BodyTempCut);
    m_settings.m_temperatureUnit = 0;

    CReportData data = fill();
    ASSERT_EQ(data.GetInstances(L"ID_2D_BODY").size(), 2u);
    const CReportData& first = bodySection(data, 0);
    const CReportData& second = bodySection(data, 1);
    EXPECT_EQ(value(first, L"ID_2D_BODY_NAME"), CString(L"Hřídel"));
    EXPECT_EQ(value(first, L"ID_UNIT_TEMPERATURE"), CString(L"°C"));
    EXPECT_TRUE(first.IsVisible(L"ID_2D_MECH") && first.IsVisible(L"ID_2D_CUT"));
    EXPECT_FALSE(first.IsVisible(L"ID_2D_TEMP_CUT"));
    EXPECT_FALSE(first.GetImage(kCzech, L"ID_2D_BODY_HARDNESS").IsEmpty());
    EXPECT_TRUE(first.GetImage(kCzech, L"ID_2D_TEMP_CUT_GRAPH").IsEmpty());
    EXPECT_EQ(value(second, L"ID_2D_BODY_NAME"), CString(L"Deska"));
    EXPECT_EQ(value(second, L"ID_UNIT_TEMPERATURE"), CString(L"°F"));
    EXPECT_FALSE(second.IsVisible(L"ID_2D_MECH") || second.IsVisible(L"ID_2D_CUT"));
    EXPECT_FALSE(second.GetImage(kCzech, L"ID_2D_TEMP_CUT_GRAPH").IsEmpty());
    EXPECT_NE(first.GetImage(kCzech, L"ID_2D_BODY_BMP"), second.GetImage(kCzech, L"ID_2D_BODY_BMP"));
    EXPECT_TRUE(data.GetInstances(L"ID_STEEL_PROP").empty());

    // The plate's entry taken out: its shape goes, the cylinder's stays.
    const fs::path files = reportFolder() / u8path("tyč_files");
    const fs::path plate = files / u8path((record().shape.name + L".png").ToUtf8());
    ASSERT_TRUE(fs::is_regular_file(plate));
    settings().SetSection(ReportSection::TemperatureCut, false);
    m_doc.reportBuilder->RemoveEntryPictures(ReportSection::TemperatureCut);
    EXPECT_FALSE(fs::exists(plate));
    EXPECT_EQ(fill().GetInstances(L"ID_2D_BODY").size(), 1u);
    ASSERT_TRUE(described(ReportSection::Cut) && described(ReportSection::Cut)->body);
    EXPECT_TRUE(fs::is_regular_file(files / u8path((described(ReportSection::Cut)->body->shapePicture + L".png").ToUtf8())));
}

// Entries stored before they were described say "-" for what they do not hold, in one section of
// each kind, their numbers in °C and MPa, whatever the project and the settings hold now.
TEST_F(ReportBuilder, EntriesWithoutADescriptionShowDashesForWhatTheyDoNotHold)
{
    for (const ReportSection section : {ReportSection::CoolingCurves, ReportSection::Cut})
        settings().SetSection(section, true);
    m_settings.m_temperatureUnit = 1;
    const CReportData  data = fill();
    const CReportData& steel = steelSection(data);
    const CReportData& body = bodySection(data);
    EXPECT_EQ(value(steel, L"ID_STEEL_TYPE"), CString(L"-"));
    EXPECT_EQ(value(steel, L"ID_STEEL_CHEM_COMP_C"), CString(L"-"));
    EXPECT_EQ(value(steel, L"ID_STEEL_GRSIZE"), CString(L"-"));
    EXPECT_EQ(value(steel, L"ID_UNIT_TEMPERATURE"), CString(L"°C"));
    EXPECT_EQ(value(body, L"ID_2D_BODY_NAME"), CString(L"-"));
    EXPECT_EQ(value(body, L"ID_2D_STEEL_CHEM_COMP_MN"), CString(L"-"));
    EXPECT_EQ(value(body, L"ID_2D_BODY_INIT_TEMP"), CString(L"-"));
    EXPECT_EQ(value(body, L"ID_2D_COOL_SECTION_COND_1"), CString(L"-"));
    EXPECT_FALSE(body.IsVisible(L"ID_2D_DIMENSIONS"));
    EXPECT_FALSE(body.IsVisible(L"ID_2D_BODY_TEMPERING"));
    EXPECT_TRUE(body.GetImage(kCzech, L"ID_2D_BODY_BMP").IsEmpty());
}

TEST_F(ReportBuilder, EntriesWritePicturesAndSetTheirSections)
{
    m_pictures.panes = {5, 13, 99, 14};
    m_pictures.structureViews = {7, 3};
    m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
    m_doc.OnAddReportEntry(ResultViewKind::Structure);
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    const fs::path files = reportFolder() / u8path("tyč_files");
    EXPECT_TRUE(fs::exists(files / "Hardness.png"));
    EXPECT_TRUE(fs::exists(files / "YieldStress.png"));
    EXPECT_FALSE(fs::exists(files / "TensileStrength.png"));  // the pane of code 99 ends the entry
    EXPECT_TRUE(fs::exists(files / "Martensite.png"));
    EXPECT_TRUE(fs::exists(files / "2DCut.png"));
    EXPECT_TRUE(fs::exists(files / "BodyCut.png"));
    EXPECT_TRUE(settings().HasSection(ReportSection::MechanicalProperties));
    EXPECT_TRUE(settings().HasSection(ReportSection::Structure));
    EXPECT_TRUE(settings().HasSection(ReportSection::Cut));
    EXPECT_TRUE(m_prompt.ShownIds().empty());

    m_doc.OnShowReport();
    const std::string html = page();
    for (const char* picture : {"Hardness", "YieldStress", "Martensite", "2DCut", "BodyCut"})
        EXPECT_NE(html.find(src("tyč", std::string(picture) + ".png")), std::string::npos) << picture;
    EXPECT_EQ(html.find("MechSingleCurve.png"), std::string::npos);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], reportFolder() / u8path("tyč.html"));
}

// An entry whose picture cannot be taken adds nothing and is told once (40147): a cut's entry is
// its graph and its body picture, both or neither (before, the body picture of a cut whose graph
// failed was added all the same, kept in the stored entries but on no page, and no entry to
// remove); with the pictures folder impossible to make (no inode left on its disk) the entries
// whose savers tell their own failures were refused without a word.
TEST_F(ReportBuilder, AnEntryThatCannotBeTakenAddsNothingAndIsTold)
{
    // The reports folder on a file system of its own, which can be left without inodes.
    const fs::path reports = m_root / "Reports";
    fs::create_directories(reports);
    const bool mounted = ::mount("tmpfs", reports.c_str(), "tmpfs", 0, "size=4m,nr_inodes=64") == 0;
    const std::string mountError = mounted ? std::string() : std::strerror(errno);
    struct SUnmount
    {
        fs::path at;
        bool     mounted;
        ~SUnmount()
        {
            if (mounted)
                ::umount2(at.c_str(), MNT_DETACH);
        }
    } const unmount{reports, mounted};

    const fs::path files = reportFolder() / u8path("tyč_files");
    const fs::path entries = reportFolder() / u8path("tyč.rep");
    // The report has an entry already, so that its stored entries are there to look at.
    m_pictures.panes = {5};
    m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
    ASSERT_TRUE(fs::exists(files / "Hardness.png"));
    const std::vector<unsigned char> stored = ReadBytes(entries);
    struct
    {
        const char*    failing;
        ResultViewKind window;
        ReportSection  section;
    } const cases[] = {
        {"cut", ResultViewKind::BodyCut, ReportSection::Cut},
        {"cutpicture", ResultViewKind::BodyCut, ReportSection::Cut},
        {"tempcut", ResultViewKind::BodyTempCut, ReportSection::TemperatureCut},
        {"tempcutpicture", ResultViewKind::BodyTempCut, ReportSection::TemperatureCut},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failing);
        m_pictures.failing = {c.failing};
        m_prompt.m_shown.clear();
        m_doc.OnAddReportEntry(c.window);
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{40147});
        EXPECT_FALSE(settings().HasSection(c.section));
        EXPECT_EQ(settings().pictures.size(), 1u);
        EXPECT_EQ(ReadBytes(entries), stored);
        for (const char* picture : {"2DCut.png", "BodyCut.png", "2DTempCut.png", "BodyTempCut.png"})
            EXPECT_FALSE(fs::exists(files / picture)) << picture;
        // There is no entry to remove.
        m_prompt.m_shown.clear();
        m_doc.OnRemoveReportEntry(c.window);
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30038});
    }
    m_pictures.failing.clear();

    if (!mounted)
        GTEST_SKIP() << "no file system of its own to take the inodes of: mounting a tmpfs needs root (" << mountError
                     << ")";
    // The pictures folder gone and no inode left: it cannot be made again.
    fs::remove_all(files);
    for (int i = 0;; ++i)
    {
        const fs::path filler = reports / ("inode" + std::to_string(i));
        const int      fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            break;
        ::close(fd);
    }
    std::error_code error;
    ASSERT_FALSE(fs::create_directory(files, error));
    m_doc.config.currentCoolingCurve = 0;
    const struct
    {
        const char*    name;
        ResultViewKind window;
        int            page;  ///< the input page shown: 1 the bodies, 2 the hardening; -1 none
        ReportSection  section;
    } tried[] = {
        {"cooling curves", ResultViewKind::Root, 2, ReportSection::CoolingCurves},
        {"body temperatures", ResultViewKind::Root, 1, ReportSection::ActualTemperature},
        {"single curve", ResultViewKind::CurveResult, -1, ReportSection::SingleCurveGraph},
    };
    for (const auto& t : tried)
    {
        SCOPED_TRACE(t.name);
        m_doc.pageFlags[1] = t.page == 1;
        m_doc.pageFlags[2] = t.page == 2;
        m_prompt.m_shown.clear();
        m_doc.OnAddReportEntry(t.window);
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{40147});
        EXPECT_FALSE(settings().HasSection(t.section));
    }
    m_doc.pageFlags[1] = m_doc.pageFlags[2] = 0;
}

TEST_F(ReportBuilder, CoolingCurvesAndBodyTemperaturesComeFromTheInputPages)
{
    m_doc.config.currentCoolingCurve = 0;
    m_doc.pageFlags[2] = 1;  // the hardening page is shown
    m_doc.OnAddReportEntry(ResultViewKind::Root);
    EXPECT_EQ(m_pictures.curveAsked, 0);
    EXPECT_TRUE(settings().HasSection(ReportSection::CoolingCurves));
    m_doc.pageFlags[2] = 0;
    m_doc.pageFlags[1] = 1;  // the body page is shown; its picture fails without a message here
    m_pictures.failing = {"actual"};
    m_doc.OnAddReportEntry(ResultViewKind::Root);
    EXPECT_FALSE(settings().HasSection(ReportSection::ActualTemperature));
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(ReportBuilder, UserTextsShowAsTextInThePage)
{
    m_doc.SetTitle(L"R&D <1>.dxs");
    m_doc.curves[0]->note = L"<b> & Co";
    m_doc.curves[0]->name = L"Křivka \"A\"";
    ASSERT_EQ(m_doc.RecalcTemperingCondition(false, 0), 0);
    m_doc.OnAddReportEntry(ResultViewKind::CurveResult);
    m_doc.OnShowReport();
    const std::string html = page("R&D <1>");
    EXPECT_NE(html.find("&lt;b&gt; &amp; Co"), std::string::npos) << html;
    EXPECT_NE(html.find("Křivka &quot;A&quot;"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    // The project's name in the title, in the text and in the pictures' paths.
    EXPECT_NE(html.find("<title>R&amp;D &lt;1&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("<span class=\"value\">R&amp;D &lt;1&gt;</span>"), std::string::npos);
    EXPECT_NE(html.find(src("R&D <1>", "MechSingleCurve.png")), std::string::npos);
}

TEST_F(ReportBuilder, APageThatCannotBeWrittenIsReportedAndNotOpened)
{
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();
    ASSERT_TRUE(m_doc.reportExists);
    const fs::path blocker = reportFolder() / u8path("tyč.html");
    fs::remove(blocker);
    fs::create_directories(blocker);  // a folder where the page should go
    m_opened.clear();
    m_doc.OnShowReport();
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{20004});
    EXPECT_TRUE(m_opened.empty());
    // There is no page: the report does not exist.
    EXPECT_FALSE(m_doc.reportExists);
    EXPECT_FALSE(settings().reportExists);
}

TEST_F(ReportBuilder, WithoutAViewerTheUserIsToldWhereThePageIs)
{
    m_viewer = false;
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();  // generated, then opened
    settings().Reset();
    m_doc.OnShowReport();  // the page as it stands
    const fs::path page = reportFolder() / u8path("tyč.html");
    EXPECT_EQ(m_opened, (std::vector<fs::path>{page, page}));
    ASSERT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{20005, 20005}));
    const std::u8string path = page.u8string();
    for (const auto& shown : m_prompt.m_shown)
        EXPECT_EQ(shown.args, std::vector<CString>{CString::FromUtf8(std::string(path.begin(), path.end()))});
    EXPECT_TRUE(m_doc.reportExists);
}

// Links placed in the report's folder, in the places of its page, entries, a picture and its
// pictures folder, are replaced by the report's own files: what they point to stays as it was.
TEST_F(ReportBuilder, LinksInTheReportsFolderNeverCarryItsFilesOutside)
{
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();
    const fs::path outside = m_root / "outside";
    fs::create_directories(outside / "pictures");
    for (const char* name : {"page", "rep", "cut", "pictures/mine.png"})
        std::ofstream(outside / name, std::ios::binary) << "someone's " << name;
    const auto before = FilesUnder(outside);
    const fs::path files = reportFolder() / u8path("tyč_files");
    const std::pair<fs::path, fs::path> links[] = {{reportFolder() / u8path("tyč.html"), outside / "page"},
                                                   {reportFolder() / u8path("tyč.rep"), outside / "rep"},
                                                   {files / "2DCut.png", outside / "cut"}};
    for (const auto& [place, target] : links)
    {
        fs::remove(place);
        fs::create_symlink(target, place);
    }
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();
    EXPECT_EQ(FilesUnder(outside), before);
    for (const auto& [place, target] : links)
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place))) << place;
    EXPECT_NE(page().find(src("tyč", "2DCut.png")), std::string::npos);

    // The pictures folder itself a link to a folder outside.
    fs::remove_all(files);
    fs::create_symlink(outside / "pictures", files);
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();
    EXPECT_EQ(FilesUnder(outside), before);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(files)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(files / "2DCut.png")));
    EXPECT_NE(page().find(src("tyč", "2DCut.png")), std::string::npos);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(ReportBuilder, EachPictureIsListedOnceAndThePageNamesOnlyPicturesBesideIt)
{
    m_pictures.panes = {5, 13};
    for (int run = 0; run < 3; ++run)
    {
        m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
        m_doc.OnShowReport();
    }
    std::vector<CString> ids;
    for (const SReportPicture& picture : settings().pictures)
        ids.push_back(picture.id);
    EXPECT_EQ(ids, (std::vector<CString>{L"ID_2D_BODY_HARDNESS", L"ID_2D_BODY_YIELD_STRESS"}));
    // The shape's picture is the body's, described with the entry.
    ASSERT_TRUE(described(ReportSection::MechanicalProperties));
    ASSERT_TRUE(described(ReportSection::MechanicalProperties)->body);
    EXPECT_EQ(described(ReportSection::MechanicalProperties)->body->shapePicture, record().shape.name);

    // A picture lost from the folder: the next page leaves it out.
    fs::remove(reportFolder() / u8path("tyč_files") / "YieldStress.png");
    m_doc.OnShowReport();
    const std::string html = page();
    EXPECT_NE(html.find(src("tyč", "Hardness.png")), std::string::npos) << html;
    EXPECT_EQ(html.find("YieldStress.png"), std::string::npos);
}

TEST_F(ReportBuilder, SaveAsOfAProjectNeverSavedCarriesItsReport)
{
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();
    ASSERT_TRUE(m_doc.GetPathName().empty());
    ASSERT_TRUE(m_doc.OnSaveDocument(m_root / "nová.dxs").ok);
    m_doc.OnShowReport();
    const std::string after = page("nová");
    EXPECT_NE(after.find(src("nová", "2DCut.png")), std::string::npos) << after;
    // Every picture the page names lies beside it.
    const auto references = ResolvedReferences(reportFolder("nová") / u8path("nová.html"));
    for (const auto& [reference, file] : references)
        EXPECT_TRUE(fs::is_regular_file(file)) << reference;
    EXPECT_GE(references.size(), 2u);  // the cut's graph and the shape
}

TEST_F(ReportBuilder, EachProjectKeepsItsOwnEntries)
{
    CFakeReportPictures otherPictures;
    CDurenoxDoc         other;
    setUpDocument(other, otherPictures);
    other.SetTitle(L"druhý.dxs");
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    other.OnAddReportEntry(ResultViewKind::Mechanical);

    m_doc.OnShowReport();
    other.OnShowReport();
    EXPECT_NE(page().find("Mechanické vlastnosti v řezu"), std::string::npos);
    EXPECT_EQ(page("druhý").find("Mechanické vlastnosti v řezu"), std::string::npos);
    EXPECT_EQ(page("druhý").find("Tepelně zpracované těleso"), std::string::npos);  // no picture: no body section

    // Removing the entry drops its section from the next report (the last one: "Ano" lets the
    // report go).
    m_prompt.m_answers = {PromptAnswer::Yes};
    m_doc.OnRemoveReportEntry(ResultViewKind::BodyCut);
    m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
    m_doc.OnShowReport();
    EXPECT_EQ(page().find("Mechanické vlastnosti v řezu"), std::string::npos);
}

TEST_F(ReportBuilder, OpeningAProjectClearsTheDocumentsEntries)
{
    const fs::path file = m_root / "a.dxs";
    const fs::path other = m_root / "b.dxs";
    ASSERT_TRUE(CDurenoxDoc().OnSaveDocument(other).ok);
    ASSERT_TRUE(m_doc.OnSaveDocument(file).ok);
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    ASSERT_FALSE(settings().IsEmpty());
    ASSERT_TRUE(m_doc.OnOpenDocument(other).ok);
    EXPECT_TRUE(settings().IsEmpty());
}

// Every change of the entries is kept in the report when it is made: an entry added and never
// shown, and one removed without a show, are so at the next opening of the project, and the
// page shown then follows them.
TEST_F(ReportBuilder, AnEntryAddedOrRemovedIsKeptWithoutAShow)
{
    const fs::path file = m_root / u8path("tyč.dxs");
    ASSERT_TRUE(m_doc.OnSaveDocument(file).ok);
    m_pictures.panes = {5};
    auto reopen = [&] {
        ASSERT_TRUE(m_doc.OnOpenDocument(file).ok);
        m_doc.SetReportPictures(&m_pictures);
    };
    auto shownPictures = [&] {
        std::set<std::string> shown;
        for (const auto& [reference, file] : ResolvedReferences(reportFolder() / u8path("tyč.html")))
            if (file.parent_path() == reportFolder() / u8path("tyč_files"))
                shown.insert(file.filename().string());
        return shown;
    };

    // Added, the program ended without a show: the next opening has them, and its page too.
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnAddReportEntry(ResultViewKind::Root);  // no page shown: no entry
    EXPECT_FALSE(fs::exists(reportFolder() / u8path("tyč.html")));
    reopen();
    EXPECT_TRUE(settings().HasSection(ReportSection::Cut));
    m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
    m_doc.OnShowReport();
    EXPECT_EQ(shownPictures(), (std::set<std::string>{"2DCut.png", "BodyCut.png", "Hardness.png", "Válec.png"}));

    // Removed without a show: gone at the next opening, whose page, written anew, lacks it.
    m_doc.OnRemoveReportEntry(ResultViewKind::BodyCut);
    reopen();
    EXPECT_FALSE(settings().HasSection(ReportSection::Cut));
    EXPECT_TRUE(settings().HasSection(ReportSection::MechanicalProperties));
    m_opened.clear();
    m_doc.OnShowReport();
    EXPECT_EQ(shownPictures(), (std::set<std::string>{"Hardness.png", "Válec.png"}));
    EXPECT_EQ(m_opened, std::vector<fs::path>{reportFolder() / u8path("tyč.html")});

    // Once shown, the page holds them: the next opening shows it as it stands.
    reopen();
    const auto shown = reportFiles("tyč");
    m_doc.OnShowReport();
    EXPECT_EQ(reportFiles("tyč"), shown);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

// A report whose entries cannot be read (its ".rep" damaged, another program's, of a later
// version, or missing beside a page made before such files) is written from the entries known
// only when the user lets the others go: Enter keeps every file byte for byte and adds nothing;
// "Ano" writes the report from the entries added from then on, without asking again.
TEST_F(ReportBuilder, AReportWhoseEntriesAreNotKnownIsWrittenOnlyWhenTheUserLetsThemGo)
{
    const fs::path file = m_root / u8path("tyč.dxs");
    const fs::path entries = reportFolder() / u8path("tyč.rep");
    const fs::path pageFile = reportFolder() / u8path("tyč.html");
    m_pictures.panes = {5};
    const struct
    {
        const char* name;
        const char* entries;  ///< the ".rep"; null: none
    } cases[] = {
        {"damaged", "Kalorix report entries 2\nsections 0 0 0 0 0 1 0 0\npage 1\npictures 2\nID_2D_CUT_GRAPH 2DCut\n"},
        {"another program's", "jiný program"},
        {"a later version", "Kalorix report entries 4\n"},
        {"made before such files", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_root / "Reports");
        CDurenoxDoc first;
        setUpDocument(first, m_pictures);
        ASSERT_TRUE(first.OnSaveDocument(file).ok);
        first.OnAddReportEntry(ResultViewKind::BodyCut);
        first.OnShowReport();
        if (c.entries)
            std::ofstream(entries, std::ios::binary) << c.entries;
        else
            fs::remove(entries);
        const auto before = reportFiles("tyč");

        CDurenoxDoc doc;
        setUpDocument(doc, m_pictures);
        ASSERT_TRUE(doc.OnOpenDocument(file).ok);
        EXPECT_TRUE(doc.ReportSettings().entriesUnknown);
        m_prompt.m_shown.clear();
        m_opened.clear();
        doc.OnAddReportEntry(ResultViewKind::Mechanical);
        ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30041});
        EXPECT_EQ(m_prompt.m_shown[0].args, std::vector<CString>{PathText(reportFolder())});
        EXPECT_EQ(DefaultAnswer(m_prompt.m_shown[0]), PromptAnswer::No);
        EXPECT_TRUE(doc.ReportSettings().IsEmpty());
        doc.OnShowReport();  // the page as it stands
        EXPECT_EQ(m_opened, std::vector<fs::path>{pageFile});
        EXPECT_EQ(reportFiles("tyč"), before);

        // "Ano": the report goes on from the entries added now.
        m_prompt.m_shown.clear();
        m_prompt.m_answers = {PromptAnswer::Yes};
        doc.OnAddReportEntry(ResultViewKind::Mechanical);
        doc.OnAddReportEntry(ResultViewKind::CurveResult);
        doc.OnShowReport();
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30041});
        const std::string html = page();
        EXPECT_NE(html.find(src("tyč", "Hardness.png")), std::string::npos);
        EXPECT_EQ(html.find("2DCut.png"), std::string::npos);
        CDurenoxDoc next;
        setUpDocument(next, m_pictures);
        ASSERT_TRUE(next.OnOpenDocument(file).ok);
        EXPECT_FALSE(next.ReportSettings().entriesUnknown);
        EXPECT_TRUE(next.ReportSettings().HasSection(ReportSection::MechanicalProperties));
    }
}

// The entries of a report go on from one opening of its project to the next: read from its
// ".rep", added to, shown whole, and removable, also after Save As; a report of another project
// is never read into this one, and a ".rep" that is not ours leaves the report as it was.
TEST_F(ReportBuilder, TheEntriesOfAReportGoOnFromOneOpeningOfItsProjectToTheNext)
{
    const fs::path file = m_root / u8path("tyč.dxs");
    ASSERT_TRUE(m_doc.OnSaveDocument(file).ok);
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnAddReportEntry(ResultViewKind::Root);  // no page shown: no entry
    m_doc.OnShowReport();
    const fs::path entries = reportFolder() / u8path("tyč.rep");
    ASSERT_TRUE(fs::is_regular_file(entries));

    // Opened again: the page is shown as it stands; the next entry goes beside the cut.
    auto openAgain = [this](CDurenoxDoc& aDoc, CFakeReportPictures& aPictures, const fs::path& aFile) {
        aDoc.SetPrompt(&m_prompt);
        aDoc.SetReportsFolder(m_root / "Reports");
        aDoc.SetReportPictures(&aPictures);
        ASSERT_TRUE(aDoc.OnOpenDocument(aFile).ok);
    };
    CFakeReportPictures pictures;
    pictures.panes = {5};
    {
        CDurenoxDoc next;
        openAgain(next, pictures, file);
        EXPECT_TRUE(next.ReportSettings().HasSection(ReportSection::Cut));
        const auto before = reportFiles("tyč");
        m_opened.clear();
        next.OnShowReport();
        EXPECT_EQ(m_opened, std::vector<fs::path>{reportFolder() / u8path("tyč.html")});
        EXPECT_EQ(reportFiles("tyč"), before);
        next.OnAddReportEntry(ResultViewKind::Mechanical);
        next.OnShowReport();
        const std::string html = page();
        for (const char* picture : {"2DCut.png", "BodyCut.png", "Hardness.png", "Válec.png"})
            EXPECT_NE(html.find(src("tyč", picture)), std::string::npos) << picture;
    }
    // And on the third opening the cut, an entry of the first, goes.
    {
        CDurenoxDoc third;
        openAgain(third, pictures, file);
        third.OnRemoveReportEntry(ResultViewKind::BodyCut);
        third.OnShowReport();
        const std::string html = page();
        EXPECT_EQ(html.find("2DCut.png"), std::string::npos);
        EXPECT_NE(html.find(src("tyč", "Hardness.png")), std::string::npos);

        // Saved under another name, the entries go along.
        ASSERT_TRUE(third.OnSaveDocument(m_root / "nová.dxs").ok);
    }
    {
        CDurenoxDoc carried;
        openAgain(carried, pictures, m_root / "nová.dxs");
        EXPECT_TRUE(carried.ReportSettings().HasSection(ReportSection::MechanicalProperties));
        EXPECT_FALSE(carried.ReportSettings().HasSection(ReportSection::Cut));
    }
    EXPECT_TRUE(m_prompt.ShownIds().empty());

    // Stored entries that are not ours: the report is as one without them, and the file stays.
    std::ofstream(entries, std::ios::binary) << "jiný program";
    CDurenoxDoc foreign;
    openAgain(foreign, pictures, file);
    EXPECT_TRUE(foreign.ReportSettings().IsEmpty());
    EXPECT_TRUE(foreign.reportExists);
    const auto before = reportFiles("tyč");
    foreign.OnShowReport();
    foreign.OnRemoveReportEntry(ResultViewKind::Mechanical);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30038});
    EXPECT_EQ(reportFiles("tyč"), before);

    // The report of another project of the name: its entries are not read.
    WriteReportEntries(entries, settings(), true);
    const fs::path elsewhere = m_root / u8path("jinde") / u8path("tyč.dxs");
    fs::create_directories(elsewhere.parent_path());
    ASSERT_TRUE(CDurenoxDoc().OnSaveDocument(elsewhere).ok);
    CDurenoxDoc other;
    openAgain(other, pictures, elsewhere);
    EXPECT_TRUE(other.ReportSettings().IsEmpty());
}

TEST_F(ReportBuilder, EntriesThatCannotBeStoredAreToldAndThePageIsShown)
{
    // The place of the stored entries taken by a folder of the user's.
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();
    const fs::path entries = reportFolder() / u8path("tyč.rep");
    ASSERT_TRUE(fs::remove(entries));
    fs::create_directories(entries / "moje");
    m_opened.clear();
    m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
    m_doc.OnShowReport();
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{20004});
    const std::u8string path = entries.u8string();
    EXPECT_EQ(m_prompt.m_shown[0].args, std::vector<CString>{CString::FromUtf8(std::string(path.begin(), path.end()))});
    EXPECT_FALSE(m_prompt.m_shown[0].reason.IsEmpty());
    EXPECT_EQ(m_opened, std::vector<fs::path>{reportFolder() / u8path("tyč.html")});
    EXPECT_TRUE(fs::is_directory(entries / "moje"));
}

TEST_F(ReportBuilder, AfterSaveAsThePageRefersToTheCopiedPictures)
{
    ASSERT_TRUE(m_doc.OnSaveDocument(m_root / u8path("tyč.dxs")).ok);
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnShowReport();
    const std::string before = page();

    ASSERT_TRUE(m_doc.OnSaveDocument(m_root / "nová.dxs").ok);
    m_doc.OnShowReport();
    const std::string after = page("nová");
    EXPECT_NE(after.find(src("nová", "2DCut.png")), std::string::npos) << after;
    EXPECT_TRUE(fs::exists(reportFolder("nová") / u8path("nová_files") / "2DCut.png"));
    EXPECT_EQ(page(), before);
    EXPECT_EQ(m_opened.back(), reportFolder("nová") / u8path("nová.html"));
}

TEST_F(ReportBuilder, TheCarriedPageNamesTheNewProjectAndShowsItsPicturesAfterAReopen)
{
    // Entries taken in the never-saved project, shown, then Save As, Ctrl+W and open again; the
    // reopened project (the report's stored entries, none added) saved under a second name and
    // opened again.
    m_pictures.panes = {5};
    m_doc.OnAddReportEntry(ResultViewKind::BodyCut);
    m_doc.OnAddReportEntry(ResultViewKind::Mechanical);
    m_doc.OnShowReport();
    const char* const names[] = {"42CrMo4 tyč 60", "kopie & spol"};
    CDurenoxDoc*      saving = &m_doc;
    CDurenoxDoc       reopened[2];
    for (int round = 0; round < 2; ++round)
    {
        const std::string name = names[round];
        SCOPED_TRACE(name);
        const fs::path file = m_root / u8path(name + ".dxs");
        ASSERT_TRUE(saving->OnSaveDocument(file).ok);

        CDurenoxDoc& doc = reopened[round];
        doc.SetPrompt(&m_prompt);
        doc.SetReportsFolder(m_root / "Reports");
        ASSERT_TRUE(doc.OnOpenDocument(file).ok);
        EXPECT_TRUE(doc.ReportSettings().HasSection(ReportSection::Cut));
        EXPECT_TRUE(doc.ReportSettings().HasSection(ReportSection::MechanicalProperties));
        EXPECT_FALSE(doc.ReportSettings().changed);
        m_opened.clear();
        doc.OnShowReport();
        const fs::path shown = reportFolder(name.c_str()) / u8path(name + ".html");
        ASSERT_EQ(m_opened, std::vector<fs::path>{shown});

        const std::string html = ReadUtf16File(shown);
        const std::string escaped = round == 0 ? name : "kopie &amp; spol";
        EXPECT_NE(html.find("<title>" + escaped + "</title>"), std::string::npos);
        EXPECT_NE(html.find(">" + escaped + "</span>"), std::string::npos) << "the project's name";
        for (const std::string& former : {std::string("tyč"), std::string(names[0])})
            if (former != name)
            {
                EXPECT_EQ(html.find(">" + former + "<"), std::string::npos) << html;
                EXPECT_EQ(html.find("\"" + former + "_files"), std::string::npos) << html;
            }
        const auto references = ResolvedReferences(shown);
        for (const auto& [reference, file] : references)
        {
            EXPECT_EQ(file.parent_path(), reportFolder(name.c_str()) / u8path(name + "_files")) << reference;
            EXPECT_TRUE(fs::is_regular_file(file)) << reference;
        }
        EXPECT_GE(references.size(), 4u);  // the cut's graph and position, a property pane, the shape
        saving = &doc;
    }
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

// A project's name is data in the page's references too: whatever it holds ("#" that a URL
// reads as a fragment, "?" as a query, "%" as an escape, blanks, letters beyond ASCII, "&", "<"),
// every src and href of the page, read as a browser reads a relative URL, names a picture file
// of the report's pictures folder. So also after Save As: the page written anew from the entries
// at hand, or, for a report whose entries are not known, the page as it stands carried with its
// references rewritten, one written before names were encoded among them.
TEST_F(ReportBuilder, EveryReferenceOfThePageNamesItsFileWhateverTheProjectIsCalled)
{
    m_pictures.panes = {5};
    for (ResultViewKind kind : {ResultViewKind::CurveResult, ResultViewKind::CycleResult, ResultViewKind::BodyCut,
                                ResultViewKind::Mechanical})
        m_doc.OnAddReportEntry(kind);
    m_doc.OnShowReport();
    auto expectResolved = [this](const std::string& aName) {
        const fs::path shown = reportFolder(aName.c_str()) / u8path(aName + ".html");
        ASSERT_TRUE(fs::is_regular_file(shown));
        const auto references = ResolvedReferences(shown);
        for (const auto& [reference, file] : references)
        {
            EXPECT_EQ(file.parent_path(), reportFolder(aName.c_str()) / u8path(aName + "_files")) << reference;
            EXPECT_TRUE(fs::is_regular_file(file)) << reference;
        }
        // The single curve, all curves, the cut's graph and position, a property pane, the shape.
        EXPECT_EQ(references.size(), 6u);
    };
    for (const std::string name : {"vzorek #3", "otázka?", "100% a %41", "mezera v názvu", "Žluťoučký kůň",
                                   "R&D <1>", "#?%&"})
    {
        SCOPED_TRACE(name);
        // With the entries at hand.
        const fs::path file = m_root / u8path(name + ".dxs");
        ASSERT_TRUE(m_doc.OnSaveDocument(file).ok);
        expectResolved(name);

        // Opened again without its stored entries, its page as an earlier program wrote it (the
        // names as they stand, escaped), and saved under another name.
        fs::remove(reportFolder(name.c_str()) / u8path(name + ".rep"));
        const fs::path page = reportFolder(name.c_str()) / u8path(name + ".html");
        std::string    html = ReadUtf16File(page);
        for (const auto& [reference, picture] : ResolvedReferences(page))
        {
            std::string raw = name + "_files/" + picture.filename().string();
            for (const auto& [c, entity] : {std::pair{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}})
                raw = std::regex_replace(raw, std::regex(c), entity);
            html.replace(html.find(reference), reference.size(), raw);
        }
        WriteUtf16(page, html);
        CDurenoxDoc reopened;
        reopened.SetPrompt(&m_prompt);
        reopened.SetReportsFolder(m_root / "Reports");
        ASSERT_TRUE(reopened.OnOpenDocument(file).ok);
        ASSERT_TRUE(reopened.ReportSettings().IsEmpty());
        const std::string copy = name + " #2?";
        ASSERT_TRUE(reopened.OnSaveDocument(m_root / u8path(copy + ".dxs")).ok);
        expectResolved(copy);
    }
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(ReportBuilder, SaveAsOntoANameWithAReportReplacesThatReportWhole)
{
    // This project's report: its body and the cut, pictures of its own.
    const fs::path file = saveWithOwnReport();
    markPictures("tyč", "own ");
    // The report's files but its stored entries, which a page written anew writes anew.
    auto withoutEntries = [this](const char* aName) {
        auto files = reportFiles(aName);
        files.erase(std::string(aName) + ".rep");
        return files;
    };
    const auto own = withoutEntries("tyč");
    std::set<std::string> ownPictures;
    for (const auto& [path, bytes] : own)
        if (path != "tyč.html" && path != ".kalorix-owner")
            ownPictures.insert(path.substr(path.find('/') + 1));
    ASSERT_GE(ownPictures.size(), 3u);  // the cut's graph and position, the shape

    // Saved over another project with a report: with the entries of this session at hand, and
    // opened again as a report made before stored entries (none known), whose page is carried.
    const struct
    {
        const char* name;
        bool        reopened;
    } cases[] = {{"druhý", false}, {"třetí", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeOtherReport(c.name, L"Čep jiného projektu");
        CDurenoxDoc reopened;
        CDurenoxDoc* saving = &m_doc;
        if (c.reopened)
        {
            fs::remove(reportFolder() / u8path("tyč.rep"));
            reopened.SetPrompt(&m_prompt);
            reopened.SetReportsFolder(m_root / "Reports");
            ASSERT_TRUE(reopened.OnOpenDocument(file).ok);
            ASSERT_TRUE(reopened.ReportSettings().IsEmpty());
            saving = &reopened;
        }
        ASSERT_TRUE(saving->OnSaveDocument(m_root / u8path(std::string(c.name) + ".dxs")).ok);

        // The folder holds this project's page and pictures, byte for byte, and nothing else
        // but the record of the project file it belongs to now.
        const auto carried = reportFiles(c.name);
        EXPECT_EQ(carried.contains(std::string(c.name) + ".rep"), !c.reopened) << "the entries at hand";
        std::set<std::string> pictures;
        const fs::path        savedFile = m_root / u8path(std::string(c.name) + ".dxs");
        for (const auto& [path, bytes] : carried)
        {
            if (path == std::string(c.name) + ".html" || path == std::string(c.name) + ".rep")
                continue;
            if (path == ".kalorix-owner")
            {
                // The saved file by its identity on the disk and its path.
                const std::optional<SFileIdentity> identity = FileIdentity(savedFile);
                ASSERT_TRUE(identity);
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                          "[" + std::to_string(identity->device) + ":" + std::to_string(identity->inode) + "] " +
                              savedFile.string() + "\n");
                continue;
            }
            const std::string picture = path.substr(path.find('/') + 1);
            pictures.insert(picture);
            EXPECT_EQ(path, std::string(c.name) + "_files/" + picture);
            EXPECT_TRUE(own.contains("tyč_files/" + picture) && bytes == own.at("tyč_files/" + picture)) << path;
        }
        EXPECT_EQ(pictures, ownPictures);
        m_opened.clear();
        saving->OnShowReport();
        ASSERT_EQ(m_opened, std::vector<fs::path>{reportFolder(c.name) / u8path(std::string(c.name) + ".html")});
        const std::string html = page(c.name);
        EXPECT_NE(html.find("Hřídel tohoto projektu"), std::string::npos) << html;
        EXPECT_EQ(html.find("Čep jiného projektu"), std::string::npos) << html;
        EXPECT_EQ(html.find("Hardness.png"), std::string::npos) << "the other project's pane";
        EXPECT_NE(html.find("<title>" + std::string(c.name) + "</title>"), std::string::npos);
        EXPECT_EQ(withoutEntries("tyč"), own) << "this project's report is only read";
    }

    // A page that cannot be carried leaves the other project's report as it was.
    makeOtherReport("čtvrtý", L"Čep jiného projektu");
    const auto other = reportFiles("čtvrtý");
    std::ofstream(reportFolder() / u8path("tyč.html"), std::ios::binary) << "odd";
    CDurenoxDoc damaged;
    damaged.SetPrompt(&m_prompt);
    damaged.SetReportsFolder(m_root / "Reports");
    ASSERT_TRUE(damaged.OnOpenDocument(file).ok);
    ASSERT_TRUE(damaged.OnSaveDocument(m_root / u8path("čtvrtý.dxs")).ok);
    EXPECT_EQ(reportFiles("čtvrtý"), other);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "Reports"), fs::directory_iterator()), 4)
        << "nothing is left beside the reports";
    // The user is told that the report stays under its name.
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30039});
    EXPECT_EQ(damaged.ReportProjectName(), CString(L"tyč"));
}

TEST_F(ReportBuilder, SaveAsOntoAReportWhoseProjectFileWasNotReplacedAsksAndTheDefaultKeepsIt)
{
    const fs::path file = saveWithOwnReport();
    const auto     own = reportFiles("tyč");
    // Projects of the same names lie in m_root with reports of their own; this one is saved
    // into another folder, so no project file is replaced. One report is named as the folder
    // Save As once built in.
    const fs::path elsewhere = m_root / "jinde";
    fs::create_directories(elsewhere);
    for (const char* name : {"cizí", "další", "prázdný", ".kalorix-carry"})
        makeOtherReport(name, L"Čep jiného projektu");
    auto other = reportFiles("cizí");
    const auto carryNamed = reportFiles(".kalorix-carry");
    m_prompt.m_shown.clear();

    // The default answer keeps the other report byte for byte, its record saying beside it that
    // it is not the new file's; this project's report stays under its old name, and the builder
    // goes on writing it there.
    ASSERT_TRUE(m_doc.OnSaveDocument(elsewhere / u8path("cizí.dxs")).ok);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30024});
    const std::string record = ".kalorix-owner";
    const auto        kept = reportFiles("cizí");
    const std::string said(kept.at(record).begin(), kept.at(record).end());
    EXPECT_NE(said.find("\nnot [" + std::to_string(FileIdentity(elsewhere / u8path("cizí.dxs"))->device) + ":"),
              std::string::npos)
        << said;
    EXPECT_TRUE(said.ends_with("] " + (elsewhere / u8path("cizí.dxs")).string() + "\n")) << said;
    other.erase(record);
    auto keptFiles = kept;
    keptFiles.erase(record);
    EXPECT_EQ(keptFiles, other);
    other = kept;
    EXPECT_EQ(reportFiles("tyč"), own);
    m_opened.clear();
    m_doc.OnShowReport();
    EXPECT_EQ(m_opened, std::vector<fs::path>{reportFolder("tyč") / u8path("tyč.html")});
    EXPECT_EQ(reportFiles("cizí"), other);

    // Yes replaces it whole with this project's report.
    CDurenoxDoc reopened;
    reopened.SetPrompt(&m_prompt);
    reopened.SetReportsFolder(m_root / "Reports");
    ASSERT_TRUE(reopened.OnOpenDocument(file).ok);
    m_prompt.m_answers = {PromptAnswer::Yes};
    ASSERT_TRUE(reopened.OnSaveDocument(elsewhere / u8path("další.dxs")).ok);
    const std::string html = page("další");
    EXPECT_NE(html.find("Hřídel tohoto projektu"), std::string::npos) << html;
    EXPECT_EQ(html.find("Čep jiného projektu"), std::string::npos) << html;
    EXPECT_FALSE(fs::exists(reportFolder("další") / u8path("další_files") / "Hardness.png"));
    // The folder that carry was built in is no report's: the report of that name kept its
    // files, and none of those folders is left.
    ASSERT_TRUE(fs::is_directory(reportFolder(".kalorix-carry")));
    EXPECT_EQ(reportFiles(".kalorix-carry"), carryNamed);
    for (const fs::directory_entry& entry : fs::directory_iterator(m_root / "Reports"))
        EXPECT_NE(entry.path().filename().string().rfind(".kalorix-carry-", 0), 0u) << entry.path();

    // A project without a report asks before it deletes one: the default keeps it, Yes deletes.
    const struct
    {
        std::optional<PromptAnswer> answer;
        bool                        kept;
    } answers[] = {{std::nullopt, true}, {PromptAnswer::Yes, false}};
    for (const auto& a : answers)
    {
        SCOPED_TRACE(a.kept);
        ASSERT_TRUE(fs::is_directory(reportFolder("prázdný")));
        const auto before = reportFiles("prázdný");
        CDurenoxDoc fresh;
        fresh.SetPrompt(&m_prompt);
        fresh.SetReportsFolder(m_root / "Reports");
        ASSERT_TRUE(fresh.OnNewDocument());
        m_prompt.m_shown.clear();
        m_prompt.m_answers.clear();
        if (a.answer)
            m_prompt.m_answers = {*a.answer};
        ASSERT_TRUE(fresh.OnSaveDocument(elsewhere / u8path("prázdný.dxs")).ok);
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30025});
        if (a.kept)
        {
            // Byte for byte, beside the record's word that it is not the new file's.
            auto kept = reportFiles("prázdný");
            auto was = before;
            EXPECT_NE(kept.at(record), was.at(record));
            kept.erase(record);
            was.erase(record);
            EXPECT_EQ(kept, was);
        }
        else
            EXPECT_FALSE(fs::exists(reportFolder("prázdný")));
        fs::remove(elsewhere / u8path("prázdný.dxs"));
    }
}

/// Every id of a template: placeholder texts, picture ids and block ids.
std::set<std::string> templateIds(const CXmlNode& aNode)
{
    std::set<std::string> ids;
    for (const CXmlNode& node : aNode.SelectNodes("//param"))
        ids.insert(node.GetText().ToUtf8());
    for (const char* path : {"//image", "//block"})
        for (const CXmlNode& node : aNode.SelectNodes(path))
            ids.insert(node.GetAttribute("id").value_or(CString()).ToUtf8());
    return ids;
}

TEST(ShippedReportTemplate, ValidatesAndHoldsEveryIdOfTheBuilderAndNoOther)
{
    CXmlSchema schema;
    ASSERT_TRUE(schema.Load(kTemplates / "schema.xsd")) << schema.GetError();
    CXmlDocument report;
    ASSERT_TRUE(report.Load(kTemplates / "report.xml")) << report.GetError();
    std::vector<std::string> errors;
    EXPECT_TRUE(schema.Validate(report, &errors)) << (errors.empty() ? "" : errors.front());

    std::set<std::string> expected;
    for (const wchar_t* id : ReportIds::kIds)
        expected.insert(CString(id).ToUtf8());
    for (const wchar_t* key : ReportIds::kChemistryKeys)
        for (const wchar_t* prefix : {L"ID_", L"ID_2D_"})
            expected.insert((CString(prefix) + key).ToUtf8());
    EXPECT_EQ(templateIds(report.GetDocumentElement()), expected);
}
} // namespace
