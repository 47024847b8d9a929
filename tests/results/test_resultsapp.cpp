// The transformation-diagram window in the program: a new project with a cooling curve on the
// hardening page, command 32827 opens the window and it is the active view; another curve with
// tempering shows the second panel; deleting the shown curve empties the window.
#include "app/commandids.h"
#include "app/core/shellrules.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/graphexporter.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "results/resultview.h"
#include "results/resultwindows.h"
#include "tests/app/programtest.h"
#include "ui/draw/wxtext.h"

#include <gtest/gtest.h>

#include <wx/docmdi.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

CMainFrame& frame()
{
    return *MainFrame();
}

bool enabled(int aId)
{
    wxUpdateUIEvent update(CommandId(aId));
    update.SetEventObject(&frame());
    frame().ProcessWindowEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

void run(int aId)
{
    wxCommandEvent command(wxEVT_MENU, CommandId(aId));
    command.SetEventObject(&frame());
    frame().ProcessWindowEvent(command);
    programtest::Settle();
}

/// With KALORIX_SCREENSHOTS set to a folder: the page of the result view as <folder>/<aName>.png,
/// drawn as the picture export draws it.
void picture(CResultView& aView, const char* aName)
{
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (!folder || !*folder)
        return;
    C2DGraphExporter exporter;
    exporter.SetSize(1100, 700);
    exporter.SetType(3);
    EXPECT_TRUE(exporter.Export(fs::path(folder) / (std::string(aName) + ".png"), aView.GetManager()));
}
} // namespace

TEST(ResultsInTheProgram, CalculationOpensTheDiagramWindowWhichFollowsTheCurves)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    auto*           doc = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    auto*            project = dynamic_cast<CDurenoxProject*>(&doc->Project());
    CDurenoxDoc&     data = project->Document();
    data.CreateDefaultCurve();
    data.config.currentCoolingCurve = 0;
    // Leaving the steel page hands its steel to the calculation.
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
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
    picture(*view, "result-view-tempering-curves");
    doc->OnCurveComboChange(0);
    programtest::Settle();
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 3);
    picture(*view, "result-view-quench");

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

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_results", g_home);
}
