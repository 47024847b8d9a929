// The transformation-diagram window in the program: a new project with a cooling curve on the
// hardening page, command 32827 opens the window and it is the active view; another curve with
// tempering shows the second panel; deleting the shown curve empties the window. Curves without
// any property get a message in place of an all-curves window of empty graphs. The thermal
// balance of a rod cooled in water and then in air opens in its window of four panes, whose
// tables answer clicks; that of a bar in a quench tank shows the tank warming by the bar's heat.
#include "ui/commandids.h"
#include "ui/text/numbertext.h"
#include "app/core/shellrules.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/graph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/graphexporter.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "results/cycleframe.h"
#include "results/resultview.h"
#include "results/resultwindows.h"
#include "results/thermalbalanceframe.h"
#include "results/thermalbalanceviews.h"
#include "tests/app/programtest.h"
#include "tests/results/resultsapptest.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "ui/table/buttoncells.h"
#include "ui/table/gridctrl.h"
#include "ui/draw/wxtext.h"

#include <gtest/gtest.h>

#include <wx/docmdi.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

CMainFrame& frame()
{
    return resultsapp::Frame();
}

bool enabled(int aId)
{
    return resultsapp::Enabled(aId);
}

void run(int aId)
{
    programtest::RunCommand(aId);
}

/// A left click in the middle of a cell below the header rows, as the mouse gives it.
void clickCell(CGridCtrl& aGrid, int aRow, int aCol)
{
    const wxRect  cell = aGrid.CellClientRect(aRow, aCol);
    const wxPoint screen = aGrid.ClientToScreen(cell.GetPosition() + cell.GetSize() / 2);
    wxWindow*     cells = aGrid.GetGridWindow();
    wxMouseEvent  down(wxEVT_LEFT_DOWN);
    down.SetPosition(cells->ScreenToClient(screen));
    down.SetEventObject(cells);
    down.SetLeftDown(true);
    cells->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(down.GetPosition());
    up.SetEventObject(cells);
    cells->GetEventHandler()->ProcessEvent(up);
    programtest::Settle();
}

std::size_t viewsOfKind(CDurenoxWxDoc& aDoc, ResultViewKind aKind)
{
    std::size_t count = 0;
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view); result && result->ResultKind() == aKind)
            ++count;
    return count;
}

/// The balance's work view once aRecord's thermal balance is opened as its command opens it,
/// or null.
CThermalWorkView* showBalance(CDurenoxWxDoc& aDoc, const C2DFEMProject25& aRecord)
{
    dynamic_cast<CDurenoxProject&>(aDoc.Project()).Document().ShowThermalBalance(aRecord);
    programtest::Settle();
    return wxDynamicCast(aDoc.FindView(wxCLASSINFO(CThermalWorkView)), CThermalWorkView);
}

/// The balance window of aRecord as its command opens it, or null.
CThermalBalanceFrame* showBalanceFrame(CDurenoxWxDoc& aDoc, const C2DFEMProject25& aRecord)
{
    CThermalWorkView* work = showBalance(aDoc, aRecord);
    return work ? CThermalBalanceFrame::GetOwnerFrame(work->GetFrame()) : nullptr;
}

/// The curves of aBalance's medium graph, each as its points.
std::vector<std::vector<C2DPoint>> mediumCurves(CThermalBalanceFrame& aBalance)
{
    const C2DGraphSubSet& axis = *dynamic_cast<C2DLabel&>(*aBalance.MediumView()->GetManager()->GetLabel(0))
                                      .GetGraphSet()
                                      ->GetLeftTopSubSet();
    std::vector<std::vector<C2DPoint>> curves(axis.GetGraphCount());
    for (int g = 0; g < axis.GetGraphCount(); ++g)
    {
        const auto& curve = dynamic_cast<const C2DPointSkeleton&>(*axis.GetGraph(g));
        for (int i = 0; i < curve.GetPointCount(); ++i)
        {
            C2DPoint p;
            curve.GetPoint(p, i);
            curves[g].push_back(p);
        }
    }
    return curves;
}

/// Closes aDoc's balance window, then the project without its question.
void closeBalanceAndProject(CDurenoxWxDoc& aDoc)
{
    dynamic_cast<CDurenoxProject&>(aDoc.Project()).Document().GetResultWindows()->Close(ResultViewKind::ThermalBalance);
    programtest::Settle();
    aDoc.Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(&aDoc));
    programtest::Settle();
}

/// A new project in which aBody of 42CrMo4 was calculated and its results stored, as after a
/// run of the cooling page; null when the run did not end with results.
CDurenoxWxDoc* newProjectAfterRun(const CShape3153& aBody, const SCoolingCalcSettings& aSettings = coolingtest::Settings())
{
    auto* doc = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    if (!doc)
        return nullptr;
    programtest::Settle();
    CDurenoxDoc& data = dynamic_cast<CDurenoxProject&>(doc->Project()).Document();
    coolingtest::Use42CrMo4(data);
    CCoolingCalc                   calc(data, aBody, aSettings);
    coolingtest::RecordingProgress progress;
    const std::atomic<bool>        cancel{false};
    const SCoolingRunResult        result = coolingtest::RunAndStore(calc, data, progress, cancel);
    EXPECT_EQ(result.status, SCoolingRunResult::kDone) << result.messageId;
    return result.status == SCoolingRunResult::kDone ? doc : nullptr;
}
} // namespace

TEST(ResultsInTheProgram, CalculationOpensTheDiagramWindowWhichFollowsTheCurves)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    // Leaving the steel page hands its steel to the calculation.
    CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
    ASSERT_NE(doc, nullptr);
    auto*        project = dynamic_cast<CDurenoxProject*>(&doc->Project());
    CDurenoxDoc& data = project->Document();
    EXPECT_TRUE(enabled(32827));

    run(32827);
    EXPECT_TRUE(prompt.ShownIds().empty());
    ASSERT_EQ(data.quenchResult, 1);
    auto* view = wxDynamicCast(doc->FindView(wxCLASSINFO(CResultView)), CResultView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    EXPECT_EQ(view->GetHighlighted(), 0);
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 3);  // graph, text, legend
    EXPECT_EQ(view->GetFrame()->GetLabel(),
              ToWx(ProjectWindowTitle(FromWx(doc->GetUserReadableName()), CStringEx(312), CString())));

    // Three curves, the second tempered at 500 °C: chosen in the toolbar's combo, the window
    // is calculated again and shows the tempering curves beside the diagram.
    for (int i = 0; i < 2; ++i)
    {
        auto curve = std::make_unique<CCoolingCurve25>(*data.curves[0]);
        curve->name.Format(L"křivka %d", i + 2);
        curve->times[1] = 600.0 * (i + 1);
        data.curves.Add(std::move(curve));
    }
    data.curves[1]->temperMode = CCoolingCurve25::kSimpleTempering;
    doc->OnCurveComboChange(1);
    programtest::Settle();
    ASSERT_EQ(data.temperResult, 1);
    EXPECT_EQ(view->GetHighlighted(), 1);
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 6);
    resultsapp::SaveGraphPicture(*view, "result-view-tempering-curves");
    doc->OnCurveComboChange(0);
    programtest::Settle();
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 3);
    resultsapp::SaveGraphPicture(*view, "result-view-quench");

    // Deleting another curve keeps the window; deleting the shown one empties it.
    data.GetResultWindows()->CurveDeleted(2);
    EXPECT_EQ(view->GetHighlighted(), 0);
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 3);
    data.GetResultWindows()->CurveDeleted(0);
    EXPECT_EQ(view->GetHighlighted(), -1);
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 0);

    // Closing the window clears the result flags: the combo calculates nothing any more.
    data.GetResultWindows()->Close(ResultViewKind::CurveResult);
    programtest::Settle();
    EXPECT_EQ(doc->FindView(wxCLASSINFO(CResultView)), nullptr);
    EXPECT_EQ(data.quenchShown, 0);
    EXPECT_EQ(data.quenchResult, 0);

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ResultsInTheProgram, AllCurvesWithoutPropertiesSayTheResultsAreMissingInsteadOfEmptyGraphs)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    auto*           doc = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    CDurenoxDoc& data = dynamic_cast<CDurenoxProject&>(doc->Project()).Document();
    // The curve a cooling sequence of 0 s leaves: it never leaves the austenite.
    data.CreateDefaultCurve();
    data.curves[0]->times[1] = 10.0;
    data.curves[0]->temperatures[1] = 990.0;
    data.config.currentCoolingCurve = 0;
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    ASSERT_TRUE(enabled(32823));

    run(32823);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3600});
    EXPECT_EQ(doc->FindView(wxCLASSINFO(CCycleResultView)), nullptr) << "no window of empty graphs";
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::Root);

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ResultsInTheProgram, ThermalBalanceOfACooledRodAnswersTheTablesClicks)
{
    // The cooling calculation of a 60 mm round rod of 42CrMo4 from 850 °C: 90 s in the shipped
    // still water, then 1800 s in still air.
    CDurenoxWxDoc* doc = newProjectAfterRun(coolingtest::QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = dynamic_cast<CDurenoxProject&>(doc->Project()).Document();
    ASSERT_EQ(data.projects.GetSize(), 1);
    const C2DFEMProject25& record = *data.projects.GetAt(0);
    ASSERT_EQ(record.source, C2DFEMProject25::kOwnCalculation);

    CThermalWorkView* work = showBalance(*doc, record);
    ASSERT_NE(work, nullptr);
    CThermalBalanceFrame* balance = CThermalBalanceFrame::GetOwnerFrame(work->GetFrame());
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::ThermalWork);
    EXPECT_EQ(balance->GetTitle(),
              ToWx(ProjectWindowTitle(FromWx(doc->GetUserReadableName()), CStringEx(3571), CString())));
    EXPECT_EQ(viewsOfKind(*doc, ResultViewKind::ThermalBalance), 3u);
    // The rod loses its heat: power graph and medium graph have curves, the table has the
    // two sequences and their total, which is what the builder gives.
    EXPECT_GT(work->GetManager()->GetLabelCount(), 0);
    CGridCtrl& overview = *balance->OverviewView()->GetGrid();
    CGridCtrl& settings = *balance->SettingsView()->GetGrid();
    ASSERT_EQ(overview.GetRowCount(), 4);
    ASSERT_EQ(settings.GetRowCount(), record.shape.GetSideCount() + 1);
    const SOverviewTable before = TempOverview(record, balance->Choices());
    ASSERT_GT(before.total.removedEnergy, 0.0);
    EXPECT_EQ(overview.GetItemText(3, 3), FormatUserNumber(before.total.removedEnergy, 2));
    EXPECT_EQ(overview.GetItemText(3, 1), CString(L"1890.000"));
    // No header text is cut, however wide the pane: long lines break at a space. The columns
    // take their widths once the panes have their size, which a busy machine gives them late.
    const auto laidOut = [](CGridCtrl& aGrid) {
        for (int c = 0; c < aGrid.GetColumnCount(); ++c)
            if (aGrid.GetColumnWidth(c) <= 0)
                return false;
        return true;
    };
    EXPECT_TRUE(WaitFor([&] { return laidOut(overview) && laidOut(settings); }));
    resultsapp::ExpectHeadersFit(overview);
    resultsapp::ExpectHeadersFit(settings);
    // The tables cannot be drawn anywhere but on the screen.
    programtest::SaveWindowPicture(*balance, "thermal-balance", true);

    // The first surface part leaves the balance: the totals lose its heat; the box shows it.
    ASSERT_TRUE(WaitUntilDrawn(*settings.GetGridWindow())) << "the table did not appear";  // clicked where it shows
    clickCell(settings, 1, 1);
    EXPECT_EQ(balance->Choices().partInBalance[0], 0);
    EXPECT_FALSE(dynamic_cast<CGridCheckCell&>(*settings.GetCell(1, 1)).m_checked);
    const SOverviewTable after = TempOverview(record, balance->Choices());
    EXPECT_LT(after.total.removedEnergy, before.total.removedEnergy);
    EXPECT_EQ(overview.GetItemText(3, 3), FormatUserNumber(after.total.removedEnergy, 2));
    // A click on the part's name changes nothing; the box again takes the part back.
    clickCell(settings, 1, 0);
    EXPECT_EQ(balance->Choices().partInBalance[0], 0);
    clickCell(settings, 1, 1);
    EXPECT_EQ(overview.GetItemText(3, 3), FormatUserNumber(before.total.removedEnergy, 2));

    // In a narrow pane the next fill gives narrower columns: their header lines break further.
    auto* top = wxDynamicCast(overview.GetParent()->GetParent(), wxSplitterWindow);
    ASSERT_NE(top, nullptr);
    top->SetSashPosition(top->GetClientSize().x - 380);
    balance->UpdateAll();
    programtest::Settle();
    ASSERT_LT(overview.GetClientSize().x, 400);
    resultsapp::ExpectHeadersFit(overview, true);

    // Opening it again replaces the window, panes and all.
    data.ShowThermalBalance(record);
    programtest::Settle();
    EXPECT_EQ(viewsOfKind(*doc, ResultViewKind::ThermalWork), 1u);
    EXPECT_EQ(viewsOfKind(*doc, ResultViewKind::ThermalBalance), 3u);
    data.GetResultWindows()->Close(ResultViewKind::ThermalBalance);
    programtest::Settle();
    EXPECT_EQ(viewsOfKind(*doc, ResultViewKind::ThermalWork), 0u);
    EXPECT_EQ(viewsOfKind(*doc, ResultViewKind::ThermalBalance), 0u);

    // Closing the project with the window open takes the window along.
    data.ShowThermalBalance(record);
    programtest::Settle();
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ResultsInTheProgram, ChangesOfMediumShowInTheCurvesAndTheBalance)
{
    // Ø80 mm of 42CrMo4 in oil for 600 s, then still air; and a quench of Ø20 mm interrupted
    // after 3 s of still water; ten steps a sequence, as the page sets them.
    const struct
    {
        double                              diameter;
        std::vector<coolingtest::SSequence> sequences;
        const char*                         curves;
        const char*                         balance;
    } cases[] = {{80.0, {{"minerální olej A", 600.0, 10}, {"vzduch 20°C klid", 1800.0, 10}},
                  "cooling-curves-oil-then-air", "thermal-balance-oil-then-air"},
                 {20.0, {{"voda 20°C klid", 3.0, 10}, {"vzduch 20°C klid", 120.0, 10}},
                  "cooling-curves-interrupted-quench", "thermal-balance-interrupted-quench"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.curves);
        CDurenoxWxDoc* doc = newProjectAfterRun(coolingtest::RoundBar(c.diameter, c.sequences));
        ASSERT_NE(doc, nullptr);
        CDurenoxDoc&           data = dynamic_cast<CDurenoxProject&>(doc->Project()).Document();
        const C2DFEMProject25& record = *data.projects.GetAt(0);
        // As the page does after a run: the new curves reach the combo and the views.
        frame().FillCoolingCurveCombo(&doc->Project());
        doc->UpdateAllViews();

        auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
        programtest::Settle();
        programtest::SaveWindowPicture(frame(), c.curves);

        CThermalWorkView* work = showBalance(*doc, record);
        ASSERT_NE(work, nullptr);
        CThermalBalanceFrame* balance = CThermalBalanceFrame::GetOwnerFrame(work->GetFrame());
        ASSERT_NE(balance, nullptr);
        // Each sequence gives off heat; the table shows it.
        const SOverviewTable table = TempOverview(record, balance->Choices());
        ASSERT_EQ(table.rows.size(), 2u);
        EXPECT_GT(table.rows[0].removedEnergy, 0.0);
        EXPECT_GT(table.rows[1].removedEnergy, 0.0);
        CGridCtrl& overview = *balance->OverviewView()->GetGrid();
        EXPECT_EQ(overview.GetItemText(2, 3), FormatUserNumber(table.rows[1].removedEnergy, 2));
        programtest::SaveWindowPicture(*balance, c.balance, true);

        data.GetResultWindows()->Close(ResultViewKind::ThermalBalance);
        programtest::Settle();
        doc->Modify(false);
        EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
        programtest::Settle();
    }
}

TEST(ResultsInTheProgram, AQuenchTankWarmsByTheHeatTheBarGivesOff)
{
    // Ø80 mm of 42CrMo4 in 200 kg of oil (1900 J/(kg K)) from 20 °C, 300 s and another 300 s
    // that takes the tank's temperature from the first, adaptive steps: the tank's gain is the
    // heat the table gives, and its temperature rises on across the sequences.
    const CCoolingMedium22 oil = coolingtest::ShippedMedium("minerální olej A");
    const CShape3153       bar = coolingtest::RoundBarIn(
        80.0, {{coolingtest::TankOf(oil, 200.0, 1900.0), 300.0, 10}, {coolingtest::TankOf(oil, 200.0, 1900.0, true), 300.0, 10}});
    SCoolingCalcSettings settings = coolingtest::Settings();
    settings.adaptiveSteps = true;
    CDurenoxWxDoc* doc = newProjectAfterRun(bar, settings);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&           data = dynamic_cast<CDurenoxProject&>(doc->Project()).Document();
    const C2DFEMProject25& record = *data.projects.GetAt(0);

    CThermalBalanceFrame* balance = showBalanceFrame(*doc, record);
    ASSERT_NE(balance, nullptr);
    const SOverviewTable table = TempOverview(record, balance->Choices());
    const auto&          steps = record.timeSteps;
    const double         tank = steps.GetAt(steps.GetSize() - 1)->conditions.GetAt(0)->mediumTemperature;
    EXPECT_NEAR(200.0 * 1900.0 * (tank - 20.0) / 1000.0, table.total.removedEnergy, 0.005 * table.total.removedEnergy);
    // The graph: one curve per sequence, each rising, the second from where the first ended.
    const std::vector<std::vector<C2DPoint>> curves = mediumCurves(*balance);
    ASSERT_EQ(curves.size(), 2u);
    std::vector<C2DPoint> points = curves[0];
    points.insert(points.end(), curves[1].begin(), curves[1].end());
    ASSERT_GT(points.size(), 10u);
    EXPECT_EQ(points.front().GetY(), 20.0);
    EXPECT_NEAR(points.back().GetY(), tank, 1e-9);
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        EXPECT_GE(points[i].GetX(), points[i - 1].GetX()) << i;
        EXPECT_GE(points[i].GetY(), points[i - 1].GetY()) << i;
    }
    programtest::SaveWindowPicture(*balance, "thermal-balance-quench-tank", true);
    closeBalanceAndProject(*doc);
}

TEST(ResultsInTheProgram, AFlowOfOilShowsItsOutflowBetweenItsInflowAndTheBar)
{
    // Ø80 mm of 42CrMo4 in a flow of oil of 0.2 kg/s (1900 J/(kg K)) from 20 °C, 600 s in 100
    // fixed steps: the medium graph shows the outflow above 20 °C and below the bar's start (it
    // rises where the vapour film on the surface breaks down and the oil takes up most), and the
    // flow's gain is the heat the table gives.
    const CCoolingMedium22 oil = coolingtest::ShippedMedium("minerální olej A");
    CDurenoxWxDoc*         doc =
        newProjectAfterRun(coolingtest::RoundBarIn(80.0, {{coolingtest::TankOf(oil, 200.0, 1900.0, false, 0.2), 600.0, 100}}));
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&           data = dynamic_cast<CDurenoxProject&>(doc->Project()).Document();
    const C2DFEMProject25& record = *data.projects.GetAt(0);

    CThermalBalanceFrame* balance = showBalanceFrame(*doc, record);
    ASSERT_NE(balance, nullptr);
    const SOverviewTable table = TempOverview(record, balance->Choices());
    double               gain = 0.0;  // kJ
    for (int k = 1; k < record.timeSteps.GetSize(); ++k)
        gain += 0.2 * 1900.0 * (record.timeSteps.GetAt(k)->conditions.GetAt(0)->mediumTemperature - 20.0) *
                (record.timeSteps.GetAt(k)->time - record.timeSteps.GetAt(k - 1)->time) / 1000.0;
    EXPECT_NEAR(gain, table.total.removedEnergy, 0.005 * table.total.removedEnergy);
    const std::vector<std::vector<C2DPoint>> curves = mediumCurves(*balance);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_GT(curves[0].size(), 50u);
    for (const C2DPoint& p : curves[0])
    {
        EXPECT_GE(p.GetY(), 20.0) << "at " << p.GetX() << " s";
        EXPECT_LT(p.GetY(), 850.0) << "at " << p.GetX() << " s";
    }
    programtest::SaveWindowPicture(*balance, "thermal-balance-oil-flow", true);
    closeBalanceAndProject(*doc);
}

TEST(ResultsInTheProgram, AFlatBarInOneTankShowsTheTankOnce)
{
    // A 200×20 mm bar (three sides, its half modelled) of 42CrMo4 in one tank of 200 kg of oil
    // on every side, 600 s in 100 steps: the three parts are listed for the balance, the tank
    // once in the medium graph, warmed by the heat the table gives for the whole bar.
    const CCoolingMedium22 tank = coolingtest::TankOf(coolingtest::ShippedMedium("minerální olej A"), 200.0, 1900.0);
    CDurenoxWxDoc*         doc = newProjectAfterRun(coolingtest::BodyIn(kShapeBar, 0, {200.0, 20.0}, {{tank, 600.0, 100}}));
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&           data = dynamic_cast<CDurenoxProject&>(doc->Project()).Document();
    const C2DFEMProject25& record = *data.projects.GetAt(0);
    ASSERT_EQ(record.shape.GetSideCount(), 3);

    CThermalWorkView* work = showBalance(*doc, record);
    ASSERT_NE(work, nullptr);
    CThermalBalanceFrame* balance = CThermalBalanceFrame::GetOwnerFrame(work->GetFrame());
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->SettingsView()->GetGrid()->GetRowCount(), 4);
    const SOverviewTable  table = TempOverview(record, balance->Choices());
    const auto&           steps = record.timeSteps;
    const double          end = steps.GetAt(steps.GetSize() - 1)->conditions.GetAt(0)->mediumTemperature;
    EXPECT_NEAR(200.0 * 1900.0 * (end - 20.0) / 1000.0, table.total.removedEnergy, 1e-6 * table.total.removedEnergy);
    EXPECT_NEAR(end, 61.3, 0.1);
    const C2DGraphSubSet& axis = *dynamic_cast<C2DLabel&>(*balance->MediumView()->GetManager()->GetLabel(0))
                                      .GetGraphSet()
                                      ->GetLeftTopSubSet();
    ASSERT_EQ(axis.GetGraphCount(), 1);
    const auto& curve = dynamic_cast<const C2DPointSkeleton&>(*axis.GetGraph(0));
    C2DPoint    last;
    curve.GetPoint(last, curve.GetPointCount() - 1);
    EXPECT_NEAR(last.GetY(), end, 1e-9);
    programtest::SaveWindowPicture(*balance, "thermal-balance-one-tank-three-sides", true);

    data.GetResultWindows()->Close(ResultViewKind::ThermalBalance);
    programtest::Settle();
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_results", g_home);
}
