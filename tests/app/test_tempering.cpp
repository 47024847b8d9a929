// The tempering page and the tempering-curve editor on a real project document, without
// windows: regime and point commands, the Ac1 cap, the graph, the regime indexes of curves and
// bodies, the regime database; the editor's curves, scales, point rules and OK.
#include "app/core/filehelpers.h"
#include "app/core/globalsettings.h"
#include "app/core/tempcurveedit.h"
#include "app/core/temperingpage.h"
#include "graph2d/linechart.h"
#include "metallurgy/hardnessconversion.h"
#include "apptestsupport.h"
#include "inputtestsupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
const fs::path kShippedData = KALORIX_SOURCE_DATA_DIR;

std::unique_ptr<CTemperingCurve20> makeRegime(const wchar_t* aName, std::vector<std::pair<double, double>> aPoints)
{
    auto r = std::make_unique<CTemperingCurve20>();
    r->name = aName;
    for (auto [t, T] : aPoints)
    {
        r->times.Add(t);
        r->temperatures.Add(T);
        r->pointFlags.Add(1);
    }
    return r;
}

class TemperingPage : public InputPageTest
{
protected:
    TemperingPage()
    {
        m_doc.regimes.RemoveAll();
        m_doc.config.currentSteel = steelOf(17);
        setAc1(0.0);
    }
    void setAc1(double aAc1)
    {
        m_doc.useEditedDiagram = 0;
        m_doc.computedMetalurgs[m_doc.config.currentSteel]->GetContext()->Ac1 = aAc1;
    }
    CTemperingCurve20& add(std::vector<std::pair<double, double>> aPoints, const wchar_t* aName = L"r")
    {
        CTemperingCurve20& r = *m_doc.regimes[m_doc.regimes.Add(makeRegime(aName, std::move(aPoints)))];
        m_page.SetupRegimeTable();
        m_page.FillRegimeTable(m_doc.regimes.GetSize() - 1);
        return r;
    }
    std::vector<double> temperatures(const CTemperingCurve20& aRegime) const
    {
        return std::vector<double>(aRegime.temperatures.begin(), aRegime.temperatures.end());
    }
    CTemperAnnealDlg m_page{m_doc, m_databases.regimes};
};
} // namespace

// --- the page ------------------------------------------------------------------------------------

TEST_F(TemperingPage, EmptyListThenANewRegime)
{
    m_page.SetupRegimeTable();
    EXPECT_EQ(m_page.FillRegimeTable(0), -1);
    EXPECT_TRUE(m_page.FillPointTable().empty());
    C2DGraphSet graph;
    m_page.UpdateGraph(graph, false);
    EXPECT_EQ(graph.GetSubSet(0)->GetGraphCount(), 0);
    EXPECT_TRUE(graph.GetSubtitle().IsEmpty());
    // The placeholder subset is appended once, however often the empty graph is drawn.
    m_page.UpdateGraph(graph, true);
    m_page.UpdateGraph(graph, true);
    EXPECT_EQ(graph.GetSubSetCount(), 2);

    ASSERT_TRUE(m_page.ExecuteRegimeCommand(kCmdRegimeAdd, 0));
    ASSERT_EQ(m_doc.regimes.GetSize(), 1);
    const CTemperingCurve20& r = *m_doc.regimes[0];
    EXPECT_EQ(r.name, CString(L"nový režim"));
    EXPECT_EQ(std::vector<double>(r.times.begin(), r.times.end()), (std::vector<double>{0, 3600, 18000, 21600}));
    EXPECT_EQ(temperatures(r), (std::vector<double>{400, 600, 600, 400}));
    EXPECT_EQ(r.GetActivePointCount(), 4);
    EXPECT_EQ(m_page.GetActiveIndex(), 0);
    EXPECT_EQ(m_doc.config.currentRegime, 0);
    EXPECT_TRUE(m_doc.IsModified());
    const std::vector<SRegimePointRow> rows = m_page.FillPointTable();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_DOUBLE_EQ(rows[2].minutes, 300.0);
    EXPECT_TRUE(rows[0].timeReadOnly);
    EXPECT_FALSE(rows[1].timeReadOnly);
}

TEST_F(TemperingPage, PointsAboveAc1AreLoweredOnceAndNoAc1LowersNothing)
{
    CTemperingCurve20& r = add({{0, 400}, {3600, 900}, {7200, 950}, {9000, 300}});
    setAc1(723.6);
    std::vector<SRegimePointRow> rows = m_page.FillPointTable();
    EXPECT_EQ(temperatures(r), (std::vector<double>{400, 723, 723, 300}));
    EXPECT_EQ(shownCount(3396), 1);
    EXPECT_DOUBLE_EQ(rows[1].highTemperature, 723.0);
    EXPECT_DOUBLE_EQ(rows[1].lowTemperature, 20.0);  // group 17

    // A steel without Ac1: nothing is lowered, and the temperature has no upper limit.
    m_prompt.m_shown.clear();
    setAc1(0.0);
    r.temperatures[1] = 900.0;
    rows = m_page.FillPointTable();
    EXPECT_EQ(temperatures(r), (std::vector<double>{400, 900, 723, 300}));
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    EXPECT_EQ(rows[1].highTemperature, DBL_MAX);
}

TEST_F(TemperingPage, FahrenheitBoundsAndEntries)
{
    useFahrenheit();
    CTemperingCurve20& r = add({{0, 400}, {3600, 600}});
    setAc1(723.6);
    const std::vector<SRegimePointRow> rows = m_page.FillPointTable();
    EXPECT_NEAR(rows[0].lowTemperature, 68.0, 1e-9);
    EXPECT_NEAR(rows[0].highTemperature, 723.0 * 1.8 + 32.0, 1e-9);
    EXPECT_NEAR(rows[1].temperature, 1112.0, 1e-9);
    ASSERT_TRUE(m_page.ReadPointTable({{L"0", L"752"}, {L"90", L"932"}}));
    EXPECT_NEAR(r.temperatures[0], 400.0, 1e-9);
    EXPECT_NEAR(r.temperatures[1], 500.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.times[1], 5400.0);

    // Group 41: no 20 °C lower bound.
    m_doc.config.currentSteel = steelOf(41);
    EXPECT_EQ(m_page.FillPointTable()[0].lowTemperature, 0.0);
}

TEST_F(TemperingPage, EditsThatBreakTheTimesComeBack)
{
    CTemperingCurve20& r = add({{0, 400}, {3600, 600}, {7200, 500}});
    EXPECT_FALSE(m_page.ReadPointTable({{L"0", L"400"}, {L"150", L"600"}, {L"100", L"500"}}));
    EXPECT_FALSE(m_page.ReadPointTable({{L"0", L"400"}, {L"abc", L"600"}, {L"120", L"500"}}));
    EXPECT_EQ(shownCount(3130), 2);
    EXPECT_DOUBLE_EQ(r.times[1], 3600.0);
    // An inactive point may stand anywhere.
    r.pointFlags[2] = 0;
    EXPECT_TRUE(m_page.ReadPointTable({{L"0", L"400"}, {L"150", L"600"}, {L"100", L"500"}}));
}

TEST_F(TemperingPage, PointCommands)
{
    CTemperingCurve20& r = add({{0, 400}, {3600, 500}, {18000, 600}});
    // Add after 60 and 300 min: 540 min at the last temperature.
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdRegimePointAdd, 1), 3);
    EXPECT_DOUBLE_EQ(r.times[3], 540.0 * 60.0);
    EXPECT_DOUBLE_EQ(r.temperatures[3], 600.0);

    // Insert before row 3 (point 2): the means of points 1 and 2.
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdRegimePointInsert, 3), 2);
    EXPECT_DOUBLE_EQ(r.times[2], 10800.0);
    EXPECT_DOUBLE_EQ(r.temperatures[2], 550.0);
    EXPECT_FALSE(m_page.IsPointCommandEnabled(kCmdRegimePointInsert, 1));  // the first point
    EXPECT_FALSE(m_page.IsPointCommandEnabled(kCmdRegimePointInsert, 0));

    // Two active points left: an active one can be neither deleted nor switched off.
    CTemperingCurve20& two = add({{0, 400}, {60, 500}, {120, 600}});
    two.pointFlags[2] = 0;
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdRegimePointDelete, 2), -1);
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdRegimePointSwitch, 2), -1);
    EXPECT_EQ(shownCount(3397), 2);
    EXPECT_EQ(two.GetPointCount(), 3);
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdRegimePointSwitch, 3), 2);  // the inactive one comes on
    EXPECT_EQ(two.GetActivePointCount(), 3);
    m_prompt.m_answers = {PromptAnswer::Yes};
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdRegimePointDelete, 3), 1);
    EXPECT_EQ(two.GetPointCount(), 2);

    // Delete inactive points: offered on an inactive point while two are inactive.
    CTemperingCurve20& four = add({{0, 400}, {60, 500}, {120, 600}, {180, 500}, {240, 400}});
    four.pointFlags[1] = 0;
    EXPECT_FALSE(m_page.IsPointCommandEnabled(kCmdRegimePointDeleteInactive, 2));
    four.pointFlags[3] = 0;
    EXPECT_TRUE(m_page.IsPointCommandEnabled(kCmdRegimePointDeleteInactive, 2));
    EXPECT_FALSE(m_page.IsPointCommandEnabled(kCmdRegimePointDeleteInactive, 3));
    m_prompt.m_answers = {PromptAnswer::Yes};
    m_page.ExecutePointCommand(kCmdRegimePointDeleteInactive, 2);
    EXPECT_EQ(temperatures(four), (std::vector<double>{400, 600, 400}));

    // Switch down from the second point of three active ones leaves one: refused by the menu.
    EXPECT_FALSE(m_page.IsPointCommandEnabled(kCmdRegimePointSwitchDown, 2));
    four.pointFlags[2] = 0;
    EXPECT_TRUE(m_page.IsPointCommandEnabled(kCmdRegimePointSwitchDown, 2));
    m_page.ExecutePointCommand(kCmdRegimePointSwitchDown, 2);
    EXPECT_EQ(std::vector<std::uint32_t>(four.pointFlags.begin(), four.pointFlags.end()),
              (std::vector<std::uint32_t>{1, 0, 1}));

    // Without an active regime nothing is offered.
    m_page.SetupRegimeTable();
    EXPECT_FALSE(m_page.IsPointCommandEnabled(kCmdRegimePointAdd, 1));
}

TEST_F(TemperingPage, RegimeCommandsAndTheActiveIndex)
{
    struct Step
    {
        int          command, row;
        PromptAnswer answer;
        int          count, active;
    };
    const Step steps[] = {
        {kCmdRegimeAdd, 0, PromptAnswer::Ok, 1, 0},
        {kCmdRegimeAdd, 1, PromptAnswer::Ok, 2, 1},
        {kCmdRegimeAdd, 1, PromptAnswer::Ok, 3, 2},
        {kCmdRegimeInsert, 1, PromptAnswer::Ok, 4, 0},
        {kCmdRegimeInsert, 9, PromptAnswer::Ok, 4, 0},    // no such regime: nothing
        {kCmdRegimeUp, 1, PromptAnswer::Ok, 4, 0},        // the first cannot go up
        {kCmdRegimeDown, 4, PromptAnswer::Ok, 4, 0},      // the last cannot go down
        {kCmdRegimeDown, 1, PromptAnswer::Ok, 4, 1},
        {kCmdRegimeDelete, 2, PromptAnswer::Cancel, 4, 1},
        {kCmdRegimeDelete, 1, PromptAnswer::Ok, 3, 0},    // above the active one: index - 1
        {kCmdRegimeDelete, 1, PromptAnswer::Ok, 2, 0},    // the active first one: the new first
        {kCmdRegimeDown, 1, PromptAnswer::Ok, 2, 1},
        {kCmdRegimeDelete, 2, PromptAnswer::Ok, 1, 0},    // the active one: the one before it
        {kCmdRegimeDelete, 1, PromptAnswer::Ok, 0, -1},
    };
    for (const Step& s : steps)
    {
        m_prompt.m_answers = {s.answer};
        m_page.ExecuteRegimeCommand(s.command, s.row);
        if (s.command == kCmdRegimeDelete)  // Enter keeps the regime
            EXPECT_EQ(DefaultAnswer(m_prompt.m_shown.back()), PromptAnswer::Cancel);
        EXPECT_EQ(m_page.GetRegimeCount(), s.count) << s.command << " row " << s.row;
        EXPECT_EQ(m_page.GetActiveIndex(), s.active) << s.command << " row " << s.row;
        EXPECT_EQ(m_doc.config.currentRegime, s.active) << s.command << " row " << s.row;
    }

    // Copy and paste: before the clicked regime, or appended past the last; the copy stays.
    add({{0, 400}, {60, 500}}, L"A");
    add({{0, 400}, {60, 500}}, L"B");
    EXPECT_FALSE(m_page.ExecuteRegimeCommand(kCmdRegimePaste, 1));  // nothing copied yet
    m_page.ExecuteRegimeCommand(kCmdRegimeCopy, 2);
    EXPECT_TRUE(m_page.ExecuteRegimeCommand(kCmdRegimePaste, 1));
    EXPECT_TRUE(m_page.ExecuteRegimeCommand(kCmdRegimePaste, 7));
    std::vector<CString> names;
    for (const auto& r : m_doc.regimes)
        names.push_back(r->name);
    EXPECT_EQ(names, (std::vector<CString>{L"B", L"A", L"B", L"B"}));
    EXPECT_EQ(m_page.GetActiveIndex(), 3);
}

TEST_F(TemperingPage, CurvesAndBodiesFollowTheirRegime)
{
    for (const wchar_t* name : {L"A", L"B", L"C"})
        add({{0, 400}, {60, 500}}, name);
    m_doc.curves.RemoveAll();
    m_doc.projects.RemoveAll();
    for (int i = 0; i < 3; ++i)
    {
        auto curve = std::make_unique<CCoolingCurve25>();
        curve->temperMode = CCoolingCurve25::kRegimeTempering;
        curve->regimeIndex = i;
        m_doc.curves.Add(std::move(curve));
        auto body = std::make_unique<C2DFEMProject25>();
        body->temperMode = C2DFEMProject25::kRegimeTempering;
        body->regimeIndex = i;
        body->resultRegimeIndex = i;
        m_doc.projects.Add(std::move(body));
    }
    const auto regimeOf = [this](std::int32_t aIndex) {
        return aIndex >= 0 && aIndex < m_doc.regimes.GetSize() ? m_doc.regimes[aIndex]->name : CString(L"-");
    };
    const auto users = [&]() {
        std::vector<CString> names;
        for (const auto& c : m_doc.curves)
            names.push_back(regimeOf(c->regimeIndex));
        for (const auto& b : m_doc.projects)
        {
            names.push_back(regimeOf(b->regimeIndex));
            EXPECT_EQ(b->regimeIndex, b->resultRegimeIndex);
        }
        return names;
    };
    const std::vector<CString> all{L"A", L"B", L"C", L"A", L"B", L"C"};
    m_page.ExecuteRegimeCommand(kCmdRegimeInsert, 1);
    EXPECT_EQ(users(), all);
    m_page.ExecuteRegimeCommand(kCmdRegimeUp, 3);    // B over A
    EXPECT_EQ(users(), all);
    m_page.ExecuteRegimeCommand(kCmdRegimeDown, 1);  // the new one under B
    EXPECT_EQ(users(), all);
    m_prompt.m_answers = {PromptAnswer::Ok};
    m_page.ExecuteRegimeCommand(kCmdRegimePaste, 1);  // nothing copied: nothing moves
    m_page.ExecuteRegimeCommand(kCmdRegimeCopy, 1);
    m_page.ExecuteRegimeCommand(kCmdRegimePaste, 1);
    EXPECT_EQ(users(), all);
    // Deleting C: its users have no regime (-1), the others keep theirs.
    int c = 0;
    while (m_doc.regimes[c]->name != CString(L"C"))
        ++c;
    m_prompt.m_answers = {PromptAnswer::Ok};
    ASSERT_TRUE(m_page.ExecuteRegimeCommand(kCmdRegimeDelete, c + 1));
    EXPECT_EQ(users(), (std::vector<CString>{L"A", L"B", L"-", L"A", L"B", L"-"}));
    EXPECT_EQ(m_doc.curves[2]->regimeIndex, -1);
    EXPECT_EQ(m_doc.projects[2]->regimeIndex, -1);
}

TEST_F(TemperingPage, RadioSelectsAnotherRegime)
{
    add({{0, 400}, {60, 500}}, L"A");
    add({{0, 400}, {60, 500}}, L"B");
    m_doc.SetModifiedFlag(false);
    EXPECT_FALSE(m_page.SelectRegimeByRadio(2));  // already active
    EXPECT_FALSE(m_page.SelectRegimeByRadio(0));  // the header
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_page.SelectRegimeByRadio(1));
    EXPECT_EQ(m_page.GetActiveIndex(), 0);
    EXPECT_EQ(m_doc.config.currentRegime, 0);
    EXPECT_TRUE(m_doc.IsModified());
    m_page.ReadRegimeNames({L"první", L"druhý"});
    EXPECT_EQ(m_doc.regimes[1]->name, CString(L"druhý"));
}

TEST_F(TemperingPage, GraphWithTheAc1Line)
{
    add({{0, 100}, {3600, 450}}, L"A");
    CTemperingCurve20& b = add({{600, 200}, {1200, 350}, {7200, 360}}, L"B");
    b.pointFlags[2] = 0;
    m_page.FillRegimeTable(1);
    setAc1(723.6);
    C2DGraphSet graph;
    m_page.UpdateGraph(graph, false);
    ASSERT_EQ(graph.GetSubSetCount(), 1);
    C2DGraphSubSet* s = graph.GetSubSet(0);
    ASSERT_EQ(s->GetGraphCount(), 3);
    EXPECT_EQ(s->GetGraph(0)->GetName(), CString(L"A"));
    EXPECT_EQ(s->GetGraph(1)->GetName(), CString(L"B"));  // the active one, after the others
    EXPECT_EQ(s->GetGraph(1)->GetColor(), COLORREF(0x0000FF));
    EXPECT_EQ(dynamic_cast<C2DLineChart&>(*s->GetGraph(1)).GetPointCount(), 2);  // its inactive point is left out
    EXPECT_EQ(s->GetGraph(2)->GetName(), CString(L"Ac1"));
    EXPECT_EQ(graph.GetSubtitle(), CString(L"B"));
    // The Ac1 line spans the active times of all regimes.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    graph.GetXRange(&x0, &x1);
    s->GetYRange(&y0, &y1);
    EXPECT_DOUBLE_EQ(x0, 0.0);
    EXPECT_DOUBLE_EQ(x1, 60.0);
    EXPECT_DOUBLE_EQ(y0, 100.0);
    EXPECT_DOUBLE_EQ(y1, 800.0);  // Ac1 723 rounded up
    C2DPoint p;
    dynamic_cast<C2DLineChart&>(*s->GetGraph(2)).GetPoint(p, 1);
    EXPECT_DOUBLE_EQ(p.GetX(), 60.0);
    EXPECT_DOUBLE_EQ(p.GetY(), 723.0);

    // Without an Ac1 there is no line, and the range follows the regimes.
    setAc1(0.0);
    m_page.UpdateGraph(graph, false);
    EXPECT_EQ(s->GetGraphCount(), 2);
    s->GetYRange(&y0, &y1);
    EXPECT_DOUBLE_EQ(y1, 500.0);

    // An invalid regime: 3130, the empty placeholder, the curves drawn before stay.
    b.pointFlags[2] = 1;
    b.times[2] = 0;
    m_page.UpdateGraph(graph, false);
    EXPECT_EQ(shownCount(3130), 1);
    EXPECT_EQ(graph.GetSubSetCount(), 2);
    EXPECT_EQ(s->GetGraphCount(), 2);
}

// --- the regime database ---------------------------------------------------------------------------

namespace
{
class RegimeDatabase : public TemperingPage
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("kalorix_regimes_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fs::copy_file(kShippedData / "Database" / "curve.xsd", m_root / "curve.xsd");
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};
} // namespace

TEST_F(RegimeDatabase, InactivePointsComeBackActive)
{
    m_page.LoadRegimeDatabase(m_root);  // neither file yet
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3498});
    CTemperingCurve20& r = add({{0, 400}, {60, 500}, {120, 600}, {180, 400}}, L"čtyři body");
    r.note = L"první\r\ndruhý";
    r.pointFlags[1] = 0;
    r.pointFlags[2] = 0;
    EXPECT_EQ(m_page.OnInsertToDatabase(), 0);
    ASSERT_TRUE(m_page.SaveRegimeDatabase());
    EXPECT_TRUE(m_databases.regimes.GetList().IsEmpty());
    EXPECT_TRUE(fs::exists(m_root / "RegimeCurves_cz.xdxc"));

    CTemperAnnealDlg next(m_doc, m_databases.regimes);
    ASSERT_TRUE(next.LoadRegimeDatabase(m_root));
    ASSERT_EQ(m_databases.regimes.GetList().GetSize(), 1);
    const CTemperingCurve20& back = *m_databases.regimes.GetList()[0];
    EXPECT_EQ(back.name, CString(L"čtyři body"));
    EXPECT_EQ(back.note, CString(L"první\r\ndruhý"));
    EXPECT_EQ(back.GetPointCount(), 4);
    EXPECT_EQ(back.GetActivePointCount(), 4);

    // "<< Přidat režim z DB": a new active project regime.
    const int before = m_doc.regimes.GetSize();
    ASSERT_TRUE(next.OnAddFromDatabase(0));
    EXPECT_EQ(m_doc.regimes.GetSize(), before + 1);
    EXPECT_EQ(next.GetActiveIndex(), before);
    EXPECT_FALSE(next.OnAddFromDatabase(1));
}

TEST_F(RegimeDatabase, LegacyFileOnlyBecomesXml)
{
    CTypedPtrArray<CTemperingCurve20> legacy;
    legacy.Add(makeRegime(L"starý", {{0, 20}, {3600, 550}}));
    ASSERT_TRUE(WriteCurveDatabaseLegacy(m_root, kRegimeCurveFiles, legacy));
    ASSERT_TRUE(m_page.LoadRegimeDatabase(m_root));
    ASSERT_EQ(m_databases.regimes.GetList().GetSize(), 1);
    EXPECT_EQ(m_databases.regimes.GetList()[0]->name, CString(L"starý"));
    add({{0, 400}, {60, 500}}, L"nový");
    ASSERT_EQ(m_page.OnInsertToDatabase(), 1);
    ASSERT_TRUE(m_page.SaveRegimeDatabase());
    EXPECT_TRUE(fs::exists(m_root / "RegimeCurves_cz.xdxc"));
    EXPECT_FALSE(fs::exists(m_root / "RegimeCurves.dxc"));
}

TEST_F(RegimeDatabase, NamesOfEntries)
{
    ASSERT_FALSE(m_page.LoadRegimeDatabase(m_root));
    add({{0, 400}, {60, 500}}, L"Režim");
    ASSERT_EQ(m_page.OnInsertToDatabase(), 0);
    EXPECT_EQ(m_page.OnInsertToDatabase(), -1);  // the same name
    EXPECT_EQ(shownCount(3227), 1);
    m_doc.regimes[0]->name = L"režim";            // another letter case
    EXPECT_EQ(m_page.OnInsertToDatabase(), 1);

    // The entry dialog: its own name, another case, an unused empty name; a duplicate is refused.
    CCurveDatabaseList<CTemperingCurve20>& db = m_page.Database();
    EXPECT_TRUE(db.Edit(0, L"Režim", L"jen popis"));
    EXPECT_EQ(m_databases.regimes.GetList()[0]->note, CString(L"jen popis"));
    EXPECT_TRUE(db.Edit(0, L"REŽIM", L""));
    EXPECT_TRUE(db.Edit(1, L"", L""));
    EXPECT_FALSE(db.Edit(0, L"", L"x"));
    EXPECT_EQ(shownCount(3083), 1);
    EXPECT_EQ(m_databases.regimes.GetList()[0]->name, CString(L"REŽIM"));

    // Removing asks 3239, removes the entry and writes the file without it.
    m_prompt.m_answers = {PromptAnswer::Ok};
    ASSERT_TRUE(m_page.OnDeleteFromDatabase(1));
    EXPECT_EQ(DefaultAnswer(m_prompt.m_shown.back()), PromptAnswer::Cancel);
    EXPECT_EQ(m_databases.regimes.GetList().GetSize(), 1);
    CTypedPtrArray<CTemperingCurve20> file;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kRegimeCurveFiles, file));
    ASSERT_EQ(file.GetSize(), 1);
    EXPECT_EQ(file[0]->name, CString(L"REŽIM"));
}

TEST(RegimeDatabaseShipped, ShippedRegimesLoadAndAFirstStartWorkspaceIsAccepted)
{
    CTypedPtrArray<CTemperingCurve20> list;
    ASSERT_TRUE(ReadCurveDatabaseXml(kShippedData / "Database", kRegimeCurveFiles, list));
    ASSERT_GE(list.GetSize(), 3);
    for (const auto& r : list)
    {
        EXPECT_TRUE(r->CheckTimes());
        EXPECT_LE(r->name.GetLength(), 20);  // the combo and the regime table show 20 characters
        EXPECT_LT(r->GetMaxTemperature(), 700.0);
    }

    // The workspace the first start creates holds every data file the settings ask for.
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const fs::path  root = fs::temp_directory_path() / ("kalorix_firststart_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const CString workspace = CString::FromUtf8((root / "Kalorix").string());
    ASSERT_TRUE(PrepareWorkspace(workspace, CString::FromUtf8((kShippedData / "Database").string())));
    SEnvironmentSettings page;
    page.workspace = workspace;
    page.reports = workspace + L"/Reports/";
    CAppSettings settings;
    EXPECT_TRUE(EnvironmentPageMayLeave(page, settings, nullptr));
    EXPECT_TRUE(script.ShownIds().empty());
    fs::remove_all(root);
}

TEST_F(RegimeDatabase, AnUnreadableFileIsKeptAndAnUnchangedCopyIsNotWritten)
{
    // A regime file that does not pass the schema: the page works without it and never
    // writes over it; what it changed stays with the program, never in a legacy file that a
    // later write would drop unread, until the file can be written.
    const std::string damaged = "<curveDatabase version=\"1.0\"><curve><name>x</name></curve></curveDatabase>";
    std::ofstream(m_root / "RegimeCurves_cz.xdxc") << damaged;
    EXPECT_FALSE(m_page.LoadRegimeDatabase(m_root));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3498});
    add({{0, 400}, {60, 500}}, L"nový");
    ASSERT_EQ(m_page.OnInsertToDatabase(), 0);
    EXPECT_FALSE(m_page.SaveRegimeDatabase());
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{3498, kCurveDatabaseWriteFailed}));
    std::ifstream      in(m_root / "RegimeCurves_cz.xdxc");
    const std::string  kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, damaged);
    EXPECT_FALSE(fs::exists(m_root / "RegimeCurves.dxc"));
    fs::remove(m_root / "RegimeCurves_cz.xdxc");
    EXPECT_TRUE(m_page.SaveRegimeDatabase());
    CTypedPtrArray<CTemperingCurve20> written;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kRegimeCurveFiles, written));
    ASSERT_EQ(written.GetSize(), 1);
    EXPECT_EQ(written[0]->name, CString(L"nový"));

    // A page that only looked at the database writes nothing.
    fs::remove(m_root / "RegimeCurves_cz.xdxc");
    fs::remove(m_root / "RegimeCurves.dxc");
    fs::copy_file(kShippedData / "Database" / "RegimeCurves_cz.xdxc", m_root / "RegimeCurves_cz.xdxc");
    const auto stamp = fs::last_write_time(m_root / "RegimeCurves_cz.xdxc");
    CTemperAnnealDlg reader(m_doc, m_databases.regimes);
    ASSERT_TRUE(reader.LoadRegimeDatabase(m_root));
    EXPECT_TRUE(reader.OnAddFromDatabase(1));  // the project changes, the database does not
    EXPECT_TRUE(reader.SaveRegimeDatabase());
    EXPECT_EQ(fs::last_write_time(m_root / "RegimeCurves_cz.xdxc"), stamp);
    EXPECT_TRUE(m_databases.regimes.GetList().IsEmpty());
}
