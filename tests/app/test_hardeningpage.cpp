// The hardening page's decisions on a real project document: the curve list and its active
// curve, the points of the active curve, the tempering checks, the graph and the database.
#include "app/core/hardeningpage.h"
#include "graph2d/linechart.h"
#include "apptestsupport.h"
#include "inputtestsupport.h"
#include "app/core/curveimport.h"
#include "tests/support/fifoguard.h"

#include <gtest/gtest.h>

namespace
{
class HardeningPage : public InputPageTest
{
protected:
    HardeningPage()
    {
        m_doc.curves.RemoveAll();
        m_doc.config.currentCoolingCurve = -1;
    }
    CCoolingCurve25& addCurve(std::vector<std::pair<double, double>> aPoints, const wchar_t* aName = L"k")
    {
        auto c = std::make_unique<CCoolingCurve25>();
        c->name = aName;
        for (auto [t, T] : aPoints)
        {
            c->times.Add(t);
            c->temperatures.Add(T);
            c->pointFlags.Add(1);
        }
        CCoolingCurve25& ref = *c;
        m_page.FillCurveList(m_doc.curves.Add(std::move(c)));
        return ref;
    }
    CHardeningPage m_page{m_doc, m_databases.coolingCurves};
};

std::vector<double> times(const CCoolingCurve25& aCurve)
{
    return std::vector<double>(aCurve.times.begin(), aCurve.times.end());
}
} // namespace

TEST_F(HardeningPage, CurveListCommandsAndTheActiveIndex)
{
    int refreshed = 0;
    m_page.SetCurvesChanged([&] { ++refreshed; });
    struct Step
    {
        int          command, row;
        PromptAnswer answer;
        int          count, active;
    };
    const Step steps[] = {
        {kCmdCurveAdd, 0, PromptAnswer::Ok, 1, 0},
        {kCmdCurveAdd, 1, PromptAnswer::Ok, 2, 1},
        {kCmdCurveInsert, 1, PromptAnswer::Ok, 3, 0},
        {kCmdCurveInsert, 9, PromptAnswer::Ok, 3, 0},   // no such curve: nothing
        {kCmdCurveDown, 1, PromptAnswer::Ok, 3, 1},
        {kCmdCurveUp, 3, PromptAnswer::Ok, 3, 1},
        {kCmdCurveUp, 1, PromptAnswer::Ok, 3, 1},       // the first cannot go up
        {kCmdCurveDelete, 3, PromptAnswer::Cancel, 3, 1},
        {kCmdCurveDelete, 1, PromptAnswer::Ok, 2, 0},   // before the active one: index - 1
        {kCmdCurveDelete, 1, PromptAnswer::Ok, 1, 0},   // the active first one: 0
        {kCmdCurveDelete, 1, PromptAnswer::Ok, 0, -1},  // the only one: none
    };
    for (const Step& s : steps)
    {
        m_prompt.m_answers.push_back(s.answer);
        m_page.ExecuteCurveCommand(s.command, s.row);
        m_prompt.m_answers.clear();
        if (s.command == kCmdCurveDelete)  // Enter keeps the curve
            EXPECT_EQ(DefaultAnswer(m_prompt.m_shown.back()), PromptAnswer::Cancel);
        EXPECT_EQ(m_page.GetCurveCount(), s.count) << s.command << " row " << s.row;
        EXPECT_EQ(m_page.GetActiveIndex(), s.active) << s.command << " row " << s.row;
    }
    EXPECT_GT(refreshed, 0);

    // A new curve: two points, the defaults of the record.
    m_page.ExecuteCurveCommand(kCmdCurveAdd, 0);
    const CCoolingCurve25& c = *m_doc.curves[0];
    EXPECT_EQ(c.name, CString(L"nová křivka"));
    EXPECT_EQ(times(c), (std::vector<double>{0, 3600}));
    EXPECT_EQ(c.temperatures[0], 1000.0);
    EXPECT_EQ(c.GetActivePointCount(), 2);
}

TEST_F(HardeningPage, CopyAndPasteCurvesAndTempering)
{
    addCurve({{0, 900}, {10, 100}}, L"A").temperMode = 1;
    m_doc.curves[0]->temperTime = 2.0;
    addCurve({{0, 900}, {20, 100}}, L"B");
    addCurve({{0, 900}, {30, 100}}, L"C");
    EXPECT_FALSE(m_page.ExecuteCurveCommand(kCmdCurvePaste, 1));  // nothing kept
    m_page.ExecuteCurveCommand(kCmdCurveCopy, 1);
    EXPECT_TRUE(m_page.ExecuteCurveCommand(kCmdCurvePaste, 9));   // past the end: appended
    EXPECT_EQ(m_doc.curves[3]->name, CString(L"A"));
    EXPECT_EQ(m_page.GetActiveIndex(), 3);

    m_doc.SetModifiedFlag(false);
    m_page.ExecuteCurveCommand(kCmdTemperingCopy, 1);
    EXPECT_TRUE(m_page.ExecuteCurveCommand(kCmdTemperingPasteDown, 2));
    EXPECT_TRUE(m_doc.IsModified());
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ(m_doc.curves[i]->temperMode, 1);
        EXPECT_EQ(m_doc.curves[i]->temperTime, 2.0);
    }
}

// A FIFO picked to import curves from: the page's message names it and says why, at once.
TEST_F(HardeningPage, ImportOfAFifoIsRefusedWithTheFileAndTheReason)
{
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("kalorix_import_fifo_" + std::to_string(::getpid()) + ".txt");
    CFifoGuard guard(fifo, std::chrono::seconds(2));
    ASSERT_TRUE(guard.Made());
    EXPECT_FALSE(m_page.ImportCurves(fifo));
    guard.Stop();
    EXPECT_FALSE(guard.Waited());
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{kCurveImportFailed});
    EXPECT_EQ(m_prompt.m_shown[0].args, std::vector<CString>{CString::FromUtf8(fifo.string())});
    EXPECT_EQ(m_prompt.m_shown[0].reason, CString(L"not a regular file"));
    EXPECT_EQ(m_doc.curves.GetSize(), 0);
}

TEST_F(HardeningPage, PointCommands)
{
    CCoolingCurve25& c = addCurve({{0, 900}, {10, 800}, {30, 600}});
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdPointAdd, 1), 4);
    EXPECT_EQ(times(c), (std::vector<double>{0, 10, 30, 50}));
    EXPECT_EQ(c.temperatures[3], 600.0);

    EXPECT_EQ(m_page.ExecutePointCommand(kCmdPointInsert, 3), 3);
    EXPECT_EQ(times(c), (std::vector<double>{0, 10, 20, 30, 50}));
    EXPECT_EQ(c.temperatures[2], 700.0);
    EXPECT_FALSE(m_page.IsPointCommandEnabled(kCmdPointInsert, 1));

    CCoolingCurve25& single = addCurve({{0, 900}});
    m_page.ExecutePointCommand(kCmdPointAdd, 1);
    EXPECT_EQ(times(single), (std::vector<double>{0, 50}));

    // Two enabled points: neither can be deleted or switched off (3391), nothing changes.
    for (int command : {kCmdPointDelete, kCmdPointSwitch})
    {
        EXPECT_EQ(m_page.ExecutePointCommand(command, 2), -1);
        EXPECT_EQ(single.GetPointCount(), 2);
        EXPECT_EQ(single.GetActivePointCount(), 2);
    }
    EXPECT_EQ(shownCount(3391), 2);

    // Disabled points: "No" removes only the clicked one, "Yes" every disabled one.
    m_page.FillCurveList(0);
    m_page.ExecutePointCommand(kCmdPointSwitch, 2);
    m_page.ExecutePointCommand(kCmdPointSwitch, 3);
    EXPECT_TRUE(m_page.IsPointCommandEnabled(kCmdPointDeleteDisabled, 2));
    const std::vector<double> before = times(c);
    m_prompt.m_answers.clear();  // Enter keeps them all
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdPointDelete, 2), -1);
    EXPECT_EQ(m_page.ExecutePointCommand(kCmdPointDeleteDisabled, 2), -1);
    EXPECT_EQ(times(c), before);
    m_prompt.m_answers = {PromptAnswer::No};
    m_page.ExecutePointCommand(kCmdPointDelete, 2);
    EXPECT_EQ(times(c), (std::vector<double>{0, 20, 30, 50}));
    m_prompt.m_answers = {PromptAnswer::Yes};
    m_page.ExecutePointCommand(kCmdPointDelete, 2);
    EXPECT_EQ(times(c), (std::vector<double>{0, 30, 50}));
}

TEST_F(HardeningPage, InvalidEditIsUndoneWithMessage3130)
{
    CCoolingCurve25& c = addCurve({{0, 900}, {10, 800}, {30, 600}});
    std::vector<SPointRow> rows = m_page.GetPointRows();
    rows[2].time = L"5";
    EXPECT_FALSE(m_page.ReadPointsTable(rows));
    EXPECT_EQ(shownCount(3130), 1);
    EXPECT_EQ(times(c), (std::vector<double>{0, 10, 30}));
    rows[2].time = L"abc";
    EXPECT_FALSE(m_page.ReadPointsTable(rows));
    EXPECT_EQ(times(c), (std::vector<double>{0, 10, 30}));

    // A disabled point does not take part in the check; temperatures come from the display unit.
    useFahrenheit();
    c.pointFlags[1] = 0;
    rows = m_page.GetPointRows();
    rows[1].time = L"50";
    rows[2].temperature = L"212";
    EXPECT_TRUE(m_page.ReadPointsTable(rows));
    EXPECT_EQ(times(c), (std::vector<double>{0, 50, 30}));
    EXPECT_NEAR(c.temperatures[2], 100.0, 1e-9);
}

TEST_F(HardeningPage, GraphYRangeRoundsOutward)
{
    const struct
    {
        double min, max, low, high;
    } cases[] = {{20, 860, 0, 900}, {-30, 850, -100, 900}, {100, 800, 100, 800}, {-200, 1600, -200, 1600}};
    for (const auto& c : cases)
    {
        double low = 0, high = 0;
        CHardeningPage::GraphYRange(c.min, c.max, &low, &high);
        EXPECT_EQ(low, c.low) << c.min;
        EXPECT_EQ(high, c.high) << c.max;
    }
}

TEST_F(HardeningPage, GraphHighlightsTheActiveCurveWithMarksUpToThirtyPoints)
{
    std::vector<std::pair<double, double>> thirty, thirtyOne;
    for (int i = 0; i < 31; ++i)
        (i < 30 ? thirty : thirtyOne).emplace_back(i, 850.0 - i);
    thirtyOne.insert(thirtyOne.begin(), thirty.begin(), thirty.end());
    addCurve(thirty, L"třicet");
    addCurve({{0, -30}, {100, 20}}, L"studená");
    m_page.FillCurveList(0);

    C2DGraphSet graph;
    m_page.UpdateGraph(graph, false);
    ASSERT_EQ(graph.GetSubSetCount(), 1);
    C2DGraphSubSet* s = graph.GetSubSet(0);
    ASSERT_EQ(s->GetGraphCount(), 2);
    EXPECT_EQ(s->GetGraph(1)->GetName(), CString(L"třicet"));  // highlighted, drawn last
    EXPECT_EQ(dynamic_cast<C2DLineChart&>(*s->GetGraph(1)).GetMarkType(), 1);
    EXPECT_EQ(graph.GetSubtitle(), CString(L"třicet"));
    EXPECT_EQ(s->GetYMin(), -100.0);
    EXPECT_EQ(s->GetYMax(), 900.0);

    addCurve(thirtyOne, L"31");
    m_page.UpdateGraph(graph, false);
    ASSERT_EQ(m_page.GetActiveIndex(), 2);
    EXPECT_EQ(dynamic_cast<C2DLineChart&>(*s->GetGraph(2)).GetMarkType(), 0);
}

// An edit redraws the graph with the zoom the user chose; the unzoomed ranges follow the
// edited curve, so that a zoom reset shows all of it.
TEST_F(HardeningPage, EditKeepsTheZoomAndMovesTheOriginalRanges)
{
    addCurve({{0, 900}, {100, 300}});
    C2DGraphSet graph;
    m_page.UpdateGraph(graph, false);
    C2DGraphSubSet* s = graph.GetSubSet(0);
    EXPECT_EQ(graph.GetXAxis()->GetMax(), 100.0);
    EXPECT_EQ(s->GetYMin(), 300.0);

    graph.PushXZoom({20, 40, 1.0});
    s->ZoomIn(0.25, 0.5);
    const double yMin = s->GetYMin(), yMax = s->GetYMax();
    m_doc.curves[0]->temperatures[1] = 150.0;
    m_page.UpdateGraph(graph, true);
    ASSERT_EQ(graph.GetSubSet(0), s);
    EXPECT_EQ(graph.GetZoomLevel(), 1);
    EXPECT_EQ(graph.GetXAxis()->GetMin(), 20.0);
    EXPECT_EQ(graph.GetXAxis()->GetMax(), 40.0);
    EXPECT_EQ(s->GetYMin(), yMin);
    EXPECT_EQ(s->GetYMax(), yMax);
    EXPECT_EQ(graph.GetZoomEntry(0).xMax, 100.0);
    EXPECT_EQ(s->GetZoomEntry(0).yMin, 100.0);  // the edited curve, rounded outward

    ASSERT_TRUE(graph.ZoomReset());
    EXPECT_EQ(graph.GetXAxis()->GetMin(), 0.0);
    EXPECT_EQ(s->GetYMin(), 100.0);
}

TEST_F(HardeningPage, EmptyPlaceholderIsAddedOnce)
{
    addCurve({{0, 900}, {10, 800}});
    C2DGraphSet graph;
    m_page.UpdateGraph(graph, false);
    m_doc.curves[0]->times[1] = 0;  // not valid
    for (int i = 0; i < 3; ++i)
        m_page.UpdateGraph(graph, true);
    EXPECT_EQ(shownCount(3130), 3);
    EXPECT_EQ(graph.GetSubSetCount(), 2);

    m_prompt.m_answers = {PromptAnswer::Ok};
    m_page.ExecuteCurveCommand(kCmdCurveDelete, 1);
    EXPECT_EQ(m_page.GetActiveIndex(), -1);
    for (int i = 0; i < 3; ++i)
        m_page.UpdateGraph(graph, true);
    EXPECT_EQ(graph.GetSubSetCount(), 2);
    EXPECT_EQ(graph.GetSubSet(0)->GetGraphCount(), 0);
    EXPECT_EQ(graph.GetSubtitle(), CString());

    addCurve({{0, 900}, {10, 800}});
    m_page.UpdateGraph(graph, true);
    EXPECT_EQ(graph.GetSubSetCount(), 1);
    EXPECT_EQ(graph.GetSubSet(0)->GetGraphCount(), 1);
}

TEST_F(HardeningPage, TemperingRangeChecks)
{
    addCurve({{0, 900}, {10, 800}});
    m_doc.metalurg.GetContext()->Ac1 = 730.0;
    SHardeningTempering f = m_page.ShowTempering();
    EXPECT_EQ(f.minutes, 60.0);
    for (double minutes : {2.0, 7201.0})
    {
        f.minutes = minutes;
        EXPECT_FALSE(m_page.TakeTempering(f)) << minutes;
    }
    EXPECT_EQ(shownCount(3529), 2);
    f.minutes = 3.0;
    EXPECT_TRUE(m_page.TakeTempering(f));

    useFahrenheit();
    int  lo = 0, hi = 0;
    bool hasMax = false;
    m_page.GetTemperingLimits(&lo, &hi, &hasMax);
    EXPECT_EQ(lo, 212);
    EXPECT_EQ(hi, 1346);
    f.temperature = 1347;
    EXPECT_FALSE(m_page.CheckTempering(f));
    ASSERT_EQ(m_prompt.m_shown.back().id, 3530u);
    EXPECT_EQ(m_prompt.m_shown.back().args[1], CString(L"1346"));

    // Without an Ac1 only the lower bound holds: the page can be left.
    m_doc.metalurg.GetContext()->Ac1 = 0.0;
    EXPECT_TRUE(m_page.CheckTempering(f));
    f.temperature = 211;
    EXPECT_FALSE(m_page.CheckTempering(f));
}

// A stored tempering out of the page's range (an older file, or Ac1 fallen with the steel)
// that nobody typed keeps nobody on the page, in any mode; what is typed is checked, the
// typed field alone, and a refusal stores nothing of the choice either.
TEST_F(HardeningPage, OnlyTypedTemperingIsChecked)
{
    CCoolingCurve25& c = addCurve({{0, 900}, {10, 800}});
    m_doc.metalurg.GetContext()->Ac1 = 739.1;
    c.temperTime = 2.0 / 60.0;     // 2 min
    c.temperTemperature = 900.0;   // above Ac1
    for (int mode : {0, 1})
    {
        c.temperMode = mode;
        SHardeningTempering f = m_page.ShowTempering();
        EXPECT_TRUE(m_page.TakeTempering(f)) << mode;
        f.mode = 1 - mode;  // the other radio, nothing typed
        EXPECT_TRUE(m_page.TakeTempering(f)) << mode;
        EXPECT_EQ(c.temperMode, 1 - mode);
    }
    EXPECT_TRUE(m_prompt.m_shown.empty());
    EXPECT_EQ(c.temperTemperature, 900.0);

    // Minutes typed into range: the stored temperature stays as it is, unchecked.
    c.temperMode = 1;
    SHardeningTempering f = m_page.ShowTempering();
    f.minutes = 90.0;
    EXPECT_TRUE(m_page.TakeTempering(f));
    EXPECT_EQ(c.temperTime, 1.5);
    EXPECT_EQ(c.temperTemperature, 900.0);

    // A temperature typed above Ac1: refused, and the radio chosen with it is not taken.
    f = m_page.ShowTempering();
    f.temperature = 740.0;
    f.mode = 0;
    EXPECT_FALSE(m_page.TakeTempering(f));
    EXPECT_EQ(shownCount(3530), 1);
    EXPECT_EQ(c.temperMode, 1);
    EXPECT_EQ(c.temperTemperature, 900.0);
}

// A radio takes what was typed before it: 720 typed, then "bez popouštění", keeps 720.
TEST_F(HardeningPage, ARadioTakesTheTypedValueFirst)
{
    CCoolingCurve25& c = addCurve({{0, 900}, {10, 800}});
    m_doc.metalurg.GetContext()->Ac1 = 739.1;
    c.temperMode = 1;
    SHardeningTempering f = m_page.ShowTempering();
    f.temperature = 720.0;
    f.minutes = 90.0;
    f.mode = 0;
    EXPECT_TRUE(m_page.TakeTempering(f));
    EXPECT_EQ(c.temperMode, 0);
    EXPECT_EQ(c.temperTemperature, 720.0);
    EXPECT_EQ(c.temperTime, 1.5);
    EXPECT_EQ(m_page.ShowTempering().temperature, 720.0);
}

// The tempering fields belong to the curve they show. Another window making another curve
// active (the toolbar's curve list) changes nothing in that curve: what the user typed goes
// into the curve it was typed for; fields only shown are not stored at all.
TEST_F(HardeningPage, TemperingFieldsGoOnlyIntoTheCurveTheyShow)
{
    CCoolingCurve25& first = addCurve({{0, 900}, {10, 800}}, L"a");
    CCoolingCurve25& second = addCurve({{0, 900}, {20, 700}}, L"b");
    second.temperMode = 1;
    m_page.FillCurveList(0);
    SHardeningTempering fields = m_page.LoadTempering();
    fields.mode = 1;
    fields.minutes = 120.0;
    fields.temperature = 550.0;
    m_doc.SetModifiedFlag(false);

    m_doc.OnCurveComboChange(1);
    m_page.StoreTemperingMode(fields);
    EXPECT_TRUE(m_page.StoreTemperingTime(fields));
    EXPECT_EQ(second.temperMode, 1);
    EXPECT_EQ(second.temperTime, 1.0);
    EXPECT_EQ(second.temperTemperature, 500.0);
    EXPECT_EQ(first.temperMode, 1);
    EXPECT_EQ(first.temperTime, 2.0);
    EXPECT_EQ(first.temperTemperature, 550.0);

    // The page shows b: its fields as filled store nothing, typed ones go into b.
    m_page.FillCurveList(1);
    fields = m_page.LoadTempering();
    m_doc.SetModifiedFlag(false);
    m_page.StoreTemperingMode(fields);
    EXPECT_TRUE(m_page.StoreTemperingTime(fields));
    EXPECT_FALSE(m_doc.IsModified());
    fields.minutes = 90.0;
    EXPECT_TRUE(m_page.StoreTemperingTime(fields));
    EXPECT_EQ(second.temperTime, 1.5);
    EXPECT_TRUE(m_doc.IsModified());

    // Typed for b, then a's radio: b takes the typing, a stays as it was.
    fields.minutes = 30.0;
    EXPECT_TRUE(m_page.ClickCurveRadio(1, fields));
    EXPECT_EQ(m_page.GetActiveIndex(), 0);
    EXPECT_EQ(second.temperTime, 0.5);
    EXPECT_EQ(first.temperTime, 2.0);
}

// A curve whose regime is gone (or was never chosen) shows no regime, and the page storing
// what it shows writes nothing; only a regime the user picks is written.
TEST_F(HardeningPage, RegimeOutsideTheListStaysUnchosen)
{
    m_doc.regimes.RemoveAll();
    for (const wchar_t* name : {L"R1", L"R2"})
    {
        auto r = std::make_unique<CTemperingCurve20>();
        r->name = name;
        m_doc.regimes.Add(std::move(r));
    }
    CCoolingCurve25& c = addCurve({{0, 900}, {10, 800}});
    struct Case
    {
        int stored;  // the curve's regime index
        int shown;   // the combo's selection
    };
    const Case cases[] = {{-1, -1}, {2, -1}, {7, -1}, {1, 1}, {0, 0}};
    for (const Case& k : cases)
    {
        c.temperMode = 2;
        c.regimeIndex = k.stored;
        c.regimeName = L"stale";
        m_doc.SetModifiedFlag(false);
        const SHardeningTempering f = m_page.LoadTempering();
        EXPECT_EQ(f.mode, 2) << k.stored;
        EXPECT_EQ(f.regimeIndex, k.shown) << k.stored;
        m_page.StoreTemperingMode(f);
        EXPECT_EQ(c.temperMode, 2) << k.stored;
        EXPECT_EQ(c.regimeIndex, k.stored) << k.stored;
        EXPECT_EQ(c.regimeName, CString(L"stale")) << k.stored;
        EXPECT_FALSE(m_doc.IsModified()) << k.stored;
    }

    // The user picks a regime for a curve without one.
    c.regimeIndex = -1;
    SHardeningTempering f = m_page.LoadTempering();
    f.regimeIndex = 1;
    m_page.StoreTemperingMode(f);
    EXPECT_EQ(c.regimeIndex, 1);
    EXPECT_EQ(c.regimeName, CString(L"R2"));
    EXPECT_TRUE(m_doc.IsModified());

    // Without an active curve the (disabled) combo shows the first regime.
    m_doc.curves.RemoveAll();
    m_page.FillCurveList(-1);
    EXPECT_EQ(m_page.LoadTempering().regimeIndex, 0);
}

TEST_F(HardeningPage, DatabaseEntries)
{
    addCurve({{0, 900}, {10, 800}}, L"Voda");
    m_doc.curves[0]->temperTime = 4.0;
    EXPECT_EQ(m_page.OnInsertToDatabase(), 0);
    EXPECT_EQ(m_page.OnInsertToDatabase(), -1);  // same name
    EXPECT_EQ(shownCount(3227), 1);
    m_doc.curves[0]->name = L"voda";
    EXPECT_EQ(m_page.OnInsertToDatabase(), 1);   // differs in letter case
    EXPECT_TRUE(m_page.GetDatabaseState().IsChanged());

    EXPECT_TRUE(m_page.OnAddFromDatabase(0));
    EXPECT_EQ(m_page.GetActiveIndex(), 1);
    EXPECT_EQ(m_doc.curves[1]->temperTime, 1.0);
    EXPECT_EQ(m_doc.curves[1]->temperTemperature, 500.0);

    // The rename dialog's check: own name kept, other letter case, another entry's name.
    EXPECT_TRUE(m_page.EditDatabaseEntry(0, L"Voda", L"popis"));
    EXPECT_TRUE(m_page.EditDatabaseEntry(0, L"VODA", L"popis"));
    EXPECT_FALSE(m_page.EditDatabaseEntry(0, L"voda", L"jiný"));
    EXPECT_EQ(shownCount(3082), 1);
    EXPECT_EQ(m_databases.coolingCurves.GetList()[0]->note, CString(L"popis"));
}
