// The shell in the whole program: with two projects open the close keys close the active
// project window only, by the project's own rules. A bar quenched in the shipped media, saved
// and opened again with every kind of result window: its input frame's close keys take them
// all along, Save As retitles them, a change of the display units shows in each at once, the
// body page shows its scale whole, the help pointer and the hardness converter answer in each
// window, and a plot's print preview speaks Czech and zooms from one picture. A project never
// saved, deleted with its result windows open, is emptied without a message. Two project windows
// change the program's one database of each kind and keep each other's changes, also in random
// sequences of steps over up to three windows and two starts; a database change that cannot be
// written stays with the program, keeps the program and its folder until it can be. A long
// database name stays whole when shown and touched.
// Dialogs keep their group labels whole; file dialogs start in the workspace's folders.
#include "app/bodypage.h"
#include "app/dlgprogress.h"
#include "app/dlgprojectdelete.h"
#include "app/dlghardconvert.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/temperingpage.h"
#include "app/childframe.h"
#include "app/core/curvedatabaselist.h"
#include "app/core/shellrules.h"
#include "app/dlgeditdbcurve.h"
#include "app/dlgglobalsettings.h"
#include "app/sxcombo.h"
#include "contour/plot/wx/contourprintout.h"
#include "contour/plot/wx/contourwnd.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "contour/plot/wx/plotcanvas.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "results/contourdialogs.h"
#include "results/contourframes.h"
#include "results/contourviews.h"
#include "results/cutdialogs.h"
#include "results/cutviews.h"
#include "results/cycleframe.h"
#include "results/resultwindows.h"
#include "results/thermalbalanceframe.h"
#include "results/thermalbalanceviews.h"
#include "tests/app/displayunits.h"
#include "tests/app/coolingprogram.h"
#include "tests/app/messageboxes.h"
#include "tests/app/programtest.h"
#include "tests/support/fifoguard.h"
#include "tests/results/resultsapptest.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "ui/commandids.h"
#include "ui/draw/wxpreview.h"
#include "ui/draw/wxtext.h"
#include "ui/table/gridctrl.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/docmdi.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <functional>
#include <random>
#include <set>
#include <sstream>

namespace
{
std::filesystem::path g_home;

CMainFrame& frame()
{
    return *MainFrame();
}

/// The command the main window's keys give for a key with Ctrl held; -1 for none.
int ctrlKeyCommand(int aKey)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = aKey;
    key.m_controlDown = true;
    const wxAcceleratorTable* keys = frame().GetAcceleratorTable();
    return keys ? keys->GetCommand(key) : -1;
}

void runCommand(int aCommand)
{
    wxCommandEvent event(wxEVT_MENU, aCommand);  // as the key table sends it: no object
    frame().ProcessWindowEvent(event);
    programtest::Settle();
}

/// Whether command aCommand opens its dialog of class Dialog, which ends at once with aAnswer.
template <class Dialog> bool opensDialog(int aCommand, int aAnswer)
{
    bool shown = false;
    programtest::Watch<Dialog>(
        [&](Dialog& aDialog) {
            shown = true;
            aDialog.EndModal(aAnswer);
        },
        [aCommand] { programtest::RunCommand(aCommand); });
    return shown;
}

bool isOpen(wxDocument* aDoc)
{
    const auto docs = frame().GetDocumentManager()->GetDocumentsVector();
    return std::find(docs.begin(), docs.end(), aDoc) != docs.end();
}

/// The kinds of the result views of aDoc, one entry per view.
std::multiset<ResultViewKind> resultKinds(CDurenoxWxDoc& aDoc)
{
    std::multiset<ResultViewKind> kinds;
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view))
            kinds.insert(result->ResultKind());
    return kinds;
}

/// The windows of the program but the main window, tabs and windows of their own.
std::size_t windowCount()
{
    std::size_t count = 0;
    for (wxWindow* child : frame().GetClientWindow()->GetChildren())
        count += wxDynamicCast(child, wxMDIChildFrame) != nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        count += window != &frame() && window->IsShown();
    return count;
}

/// A new project's window, its project never saved: a 60 mm bar of 42CrMo4 quenched from
/// 850 °C in the shipped still water and cooled on in still air, run through the structure
/// calculation with tempering at 600 °C for 2 h; two cooling curves on its hardening page, the
/// second tempered. aDoc stays null when that could not be done.
void newQuenchedBar(CDurenoxWxDoc*& aDoc)
{
    using namespace coolingtest;
    aDoc = nullptr;
    auto* doc = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    CDurenoxDoc& data = *doc->Document();
    Use42CrMo4(data);
    CCoolingCalc                  calc(data, QuenchedRod(60.0), Settings());
    coolingtest::RecordingProgress progress;
    const std::atomic<bool>       cancel{false};
    ASSERT_EQ(RunAndStore(calc, data, progress, cancel).status, SCoolingRunResult::kDone);
    ASSERT_EQ(RunStructureTemperedAt600For2h(data, *data.projects[0]), 1);
    data.CreateDefaultCurve();
    data.curves.Add(std::make_unique<CCoolingCurve25>(*data.curves[0]));
    data.curves[1]->name = L"popuštěná";
    data.curves[1]->temperMode = CCoolingCurve20::kSimpleTempering;
    data.config.currentCoolingCurve = 0;
    aDoc = doc;
}

/// The quenched bar of newQuenchedBar saved in aFile, its window closed.
void saveQuenchedBar(const std::filesystem::path& aFile)
{
    CDurenoxWxDoc* doc = nullptr;
    newQuenchedBar(doc);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->OnSaveDocument(PathToWx(aFile)));
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

/// The project of aFile opened as the user opens it, its root view on aPage.
CDurenoxWxDoc* openProject(const std::filesystem::path& aFile, ProjectPage aPage)
{
    auto* doc = wxDynamicCast(frame().GetDocumentManager()->CreateDocument(PathToWx(aFile), wxDOC_SILENT),
                              CDurenoxWxDoc);
    if (!doc)
        return nullptr;
    programtest::Settle();
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    EXPECT_TRUE(root && root->SwitchToPage(aPage));
    programtest::Settle();
    return doc;
}

/// The first property contour pane of aDoc with its window made the active tab; null when there
/// is none.
CMechanicalView* activateMechanicalPane(CDurenoxWxDoc& aDoc)
{
    CMechanicalView* pane = nullptr;
    for (wxView* view : aDoc.GetViewsVector())
        if (!pane)
            pane = wxDynamicCast(view, CMechanicalView);
    if (!pane)
        return nullptr;
    wxDynamicCast(CContourPaneFrame::GetOwnerFrame(pane->GetFrame()), wxMDIChildFrame)->Activate();
    programtest::Settle();
    return pane;
}

/// Opens every kind of result window of the active project, several of a kind where the
/// commands make several: the single-curve diagram and the all-curves window from the
/// hardening page; from the body page the property contours, two structure windows, the
/// property and temperature cuts, the thermal balance and a picked point.
void openEveryResultWindow(CDurenoxWxDoc& aDoc)
{
    CDurenoxDoc& data = *aDoc.Document();
    auto*        root = wxDynamicCast(aDoc.GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32827);
    programtest::RunCommand(32823);

    programtest::RunCommand(32816);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    programtest::Watch<CMechanicalFrameDlg>(
        [](CMechanicalFrameDlg& aDialog) {
            aDialog.GetStageButton(kStagesBoth)->SetValue(true);
            aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32826); });
    programtest::RunCommand(32816);
    programtest::Watch<CDlgStructOptions>(
        [](CDlgStructOptions& aDialog) {
            for (int k = 0; k < 5; ++k)
                aDialog.GetPhaseBox(k)->SetValue(aDialog.GetPhaseBox(k)->IsEnabled());
            aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32825); });
    programtest::RunCommand(32816);
    programtest::Watch<CDlgBelowSurfaceMech>(
        [](CDlgBelowSurfaceMech& aDialog) {
            if (aDialog.TransferDataFromWindow())
                aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32823); });
    programtest::RunCommand(32816);
    const C2DFEMProject25& record = *data.projects[0];
    data.ShowCutTemperatures(record.nodes[0]->times.GetSize() / 2);
    programtest::Settle();
    data.ShowThermalBalance(record);
    programtest::Settle();

    // A point picked on the first property pane.
    CMechanicalView* pane = activateMechanicalPane(aDoc);
    ASSERT_NE(pane, nullptr);
    programtest::RunCommand(32847);
    ASSERT_EQ(data.pointPickMode, 1);
    const C2DElement&       element = *record.elements[0];
    ContourSpace::CDblPoint middle{0.0, 0.0};
    for (int k = 0; k < element.nodes.GetSize(); ++k)
    {
        middle.x += record.nodes[element.nodes[k] - 1]->x / element.nodes.GetSize();
        middle.y += record.nodes[element.nodes[k] - 1]->y / element.nodes.GetSize();
    }
    const CPoint at = pane->Plot().BodyToScreen(middle);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(at.x, at.y));
    up.SetEventObject(pane->GetCanvas());
    pane->GetCanvas()->GetEventHandler()->ProcessEvent(up);
    programtest::Settle();

    const std::multiset<ResultViewKind> kinds = resultKinds(aDoc);
    for (ResultViewKind kind :
         {ResultViewKind::CurveResult, ResultViewKind::CycleResult, ResultViewKind::CycleResultTable,
          ResultViewKind::BodyCut, ResultViewKind::BodyTempCut, ResultViewKind::BodyPoint,
          ResultViewKind::ThermalWork, ResultViewKind::ThermalBalance})
        EXPECT_GE(kinds.count(kind), 1u) << static_cast<int>(kind);
    EXPECT_EQ(kinds.count(ResultViewKind::Mechanical), 6u);
    EXPECT_GE(kinds.count(ResultViewKind::Structure), 1u);
}

/// A click on the input tab of aDoc: its frame is the active one of the main window, which has
/// the focus again (the point window had it).
void clickInputTab(CDurenoxWxDoc& aDoc)
{
    programtest::RunCommand(32816);
    frame().Raise();
    if (wxWindow* pages = aDoc.GetFirstView()->GetFrame())
        pages->SetFocus();
    WaitFor([&] { return aDoc.ActiveView() == ResultViewKind::Root; });
}

/// The first view of class T of aDoc; null when there is none.
template <class T> T* firstViewOf(CDurenoxWxDoc& aDoc)
{
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* found = dynamic_cast<T*>(view))
            return found;
    return nullptr;
}

/// The title and units of the left axis of graph aGraph of aView's page.
CString axisText(CLabelView& aView, int aGraph)
{
    const C2DGraphSubSet* axis = resultsapp::LeftAxisOf(aView, aGraph);
    return axis ? axis->GetTitle() + axis->GetUnits() : CString(L"(no graph)");
}

bool contains(const CString& aText, const wchar_t* aPart)
{
    return aText.Find(aPart) != -1;
}
} // namespace

/// The project's window with its result windows: saved once, opened for each case.
class ProjectWithResults : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_file = g_home / "tyc 60 mm.DXS";
        saveQuenchedBar(s_file);
    }
    /// The saved project opened on its body page with every kind of result window open; null
    /// (and a failure) when that could not be done.
    static CDurenoxWxDoc* openWithResults()
    {
        CDurenoxWxDoc* doc = openProject(s_file, ProjectPage::Bodies);
        EXPECT_NE(doc, nullptr);
        if (doc)
            openEveryResultWindow(*doc);
        return doc && !HasFatalFailure() ? doc : nullptr;
    }
    static std::filesystem::path s_file;
};
std::filesystem::path ProjectWithResults::s_file;

TEST_F(ProjectWithResults, TheInputFramesCloseKeysCloseEveryResultWindowOfTheProject)
{
    ASSERT_TRUE(std::filesystem::exists(s_file));
    const std::size_t before = windowCount();
    for (int key : {int('W'), int(WXK_F4)})
    {
        SCOPED_TRACE(key);
        CScriptedPrompt script;
        CPromptScope    scope(script);
        script.m_answers = {PromptAnswer::No, PromptAnswer::No};
        CDurenoxWxDoc* doc = openWithResults();
        ASSERT_NE(doc, nullptr);
        EXPECT_GT(windowCount(), before + 8);

        // The input tab clicked, then the key.
        clickInputTab(*doc);
        ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
        runCommand(ctrlKeyCommand(key));
        EXPECT_FALSE(isOpen(doc));
        EXPECT_EQ(windowCount(), before);
    }
}

TEST_F(ProjectWithResults, SaveAsRetitlesEveryWindowOfTheProject)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openWithResults();
    ASSERT_NE(doc, nullptr);

    const std::filesystem::path renamed = g_home / "kalená tyč.DXS";
    script.m_files = {renamed};
    ASSERT_TRUE(doc->SaveAs());
    programtest::Settle();
    std::vector<wxString> titles;
    for (wxWindow* child : frame().GetClientWindow()->GetChildren())
        if (auto* window = wxDynamicCast(child, wxDocMDIChildFrame); window && window->GetDocument() == doc)
            titles.push_back(window->GetTitle());
    for (wxWindow* window : wxTopLevelWindows)
        if (window != &frame() && window->IsShown())
            titles.push_back(window->GetLabel());
    EXPECT_GE(titles.size(), 9u);
    for (const wxString& title : titles)
        EXPECT_TRUE(title.StartsWith(wxS("Projekt: kalená tyč - "))) << title;

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST_F(ProjectWithResults, AResultWindowsCloseKeyClosesThatWindowOnly)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openWithResults();
    ASSERT_NE(doc, nullptr);

    // Each tab in turn, the property contours first: its panes go together, the point window
    // with the picking it belongs to.
    CMechanicalView* pane = activateMechanicalPane(*doc);
    ASSERT_NE(pane, nullptr);
    runCommand(ctrlKeyCommand('W'));
    std::multiset<ResultViewKind> kinds = resultKinds(*doc);
    EXPECT_EQ(kinds.count(ResultViewKind::Mechanical), 0u);
    EXPECT_EQ(kinds.count(ResultViewKind::BodyPoint), 0u);
    EXPECT_GE(kinds.count(ResultViewKind::Structure), 1u);
    EXPECT_EQ(kinds.count(ResultViewKind::BodyCut), 1u);
    while (!resultKinds(*doc).empty())
    {
        wxMDIChildFrame* active = frame().GetActiveChild();
        ASSERT_NE(active, nullptr);
        if (doc->ActiveView() == ResultViewKind::Root)
            frame().ActivateNext();
        programtest::Settle();
        const std::size_t left = resultKinds(*doc).size();
        ASSERT_NE(doc->ActiveView(), ResultViewKind::Root);
        runCommand(ctrlKeyCommand(WXK_F4));
        ASSERT_LT(resultKinds(*doc).size(), left);
        EXPECT_TRUE(isOpen(doc));
    }
    EXPECT_TRUE(script.ShownIds().empty());
    doc->Modify(false);
    runCommand(ctrlKeyCommand('W'));
    EXPECT_FALSE(isOpen(doc));
}

TEST_F(ProjectWithResults, EveryResultWindowClosesByItsKeyWithoutAQuestionAndTheChangesStay)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openWithResults();
    ASSERT_NE(doc, nullptr);
    // Something changed since the project was opened.
    doc->Modify(true);

    // Every kind of window, closed by the key the user presses in it: the point's window of its
    // own first (the property contours would take it along), then each tab, made the active
    // one, by the main window's close keys.
    const struct
    {
        ResultViewKind kind;
        int            key;
    } cases[] = {
        {ResultViewKind::BodyPoint, 'W'},   {ResultViewKind::CurveResult, 'W'},
        {ResultViewKind::CycleResult, WXK_F4}, {ResultViewKind::BodyCut, 'W'},
        {ResultViewKind::BodyTempCut, WXK_F4}, {ResultViewKind::ThermalWork, 'W'},
        {ResultViewKind::Mechanical, WXK_F4},  {ResultViewKind::Structure, 'W'},
    };
    for (const auto& [kind, key] : cases)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_GE(resultKinds(*doc).count(kind), 1u);
        while (resultKinds(*doc).count(kind) > 0)
        {
            const std::size_t left = resultKinds(*doc).size();
            wxView*           view = nullptr;
            for (wxView* candidate : doc->GetViewsVector())
                if (auto* result = dynamic_cast<IResultView*>(candidate); !view && result && result->ResultKind() == kind)
                    view = candidate;
            if (kind == ResultViewKind::BodyPoint)
            {
                wxKeyEvent press(wxEVT_CHAR_HOOK);
                press.m_keyCode = key;
                press.m_controlDown = true;
                press.SetEventObject(view->GetFrame());
                view->GetFrame()->GetEventHandler()->ProcessEvent(press);
                programtest::Settle();
            }
            else
            {
                wxMDIChildFrame* tab = nullptr;  // the window itself, or the tab it stands in
                for (wxWindow* w = view->GetFrame(); w && !tab; w = w->GetParent())
                    tab = wxDynamicCast(w, wxMDIChildFrame);
                ASSERT_NE(tab, nullptr);
                tab->Activate();
                programtest::Settle();
                ASSERT_EQ(doc->ActiveView(), kind);
                runCommand(ctrlKeyCommand(key));
            }
            ASSERT_LT(resultKinds(*doc).size(), left);
        }
        EXPECT_TRUE(script.ShownIds().empty());
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(isOpen(doc));
    }
    // The tables and panes went with their windows.
    EXPECT_TRUE(resultKinds(*doc).empty());

    // Closing the project asks to save its changes, once.
    script.m_answers = {PromptAnswer::No};
    clickInputTab(*doc);
    runCommand(ctrlKeyCommand('W'));
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699}));
    EXPECT_FALSE(isOpen(doc));
}

TEST_F(ProjectWithResults, EveryResultWindowShowsNewDisplayUnitsAtOnceAndKeepsItsState)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openWithResults();
    ASSERT_NE(doc, nullptr);
    auto* cut = firstViewOf<CBodyCutResultView>(*doc);
    auto* temperatures = firstViewOf<CBodyTempCutResultView>(*doc);
    auto* cycleGraph = firstViewOf<CCycleResultView>(*doc);
    auto* medium = firstViewOf<CMediumTemperatureView>(*doc);
    ASSERT_TRUE(cut && temperatures && cycleGraph && medium);
    CCycleResultFrame* cycle = CCycleResultFrame::GetOwnerFrame(cycleGraph->GetFrame());
    ASSERT_NE(cycle, nullptr);
    CGridCtrl& tempered = *cycle->TableView()->Tempering()->GetGrid();
    std::vector<CMechanicalView*> panes;
    for (wxView* view : doc->GetViewsVector())
        if (auto* pane = wxDynamicCast(view, CMechanicalView))
            panes.push_back(pane);
    ASSERT_EQ(panes.size(), 6u);

    // What the user has set in the windows: the property cut in HRC, a tensile-strength pane
    // zoomed in; the temperature cut shown again with its mean (the hardness combo drew the
    // profile alone).
    CDurenoxDoc& data = *doc->Document();
    data.OnHardnessComboChange(2);
    programtest::Settle();
    data.ShowCutTemperatures(data.projects[0]->nodes[0]->times.GetSize() / 2);
    programtest::Settle();
    ASSERT_EQ(cut->GetQuantity(), 2);
    CMechanicalView* tensile = nullptr;
    for (CMechanicalView* pane : panes)
        if (pane->GetQuantity() == 16)
            tensile = pane;
    ASSERT_NE(tensile, nullptr);
    tensile->Plot().ZoomInAt(20, 20);
    const double zoom = tensile->Plot().GetViewport().GetZoomX();
    const double origin = tensile->Plot().GetViewport().GetOriginX();
    ASSERT_EQ(resultsapp::LeftAxisOf(*temperatures, 0)->GetGraphCount(), 2);
    const CString rmText = tempered.GetItemText(2, 3);
    const double  rmUpper = dynamic_cast<ContourSpace::CConScale&>(*tensile->Plot().GetScale()).GetColorRange().shownUpper;

    // The input tab is in front while the units change, and stays there.
    clickInputTab(*doc);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::ChooseDisplayUnits(1, 1);
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::Root);

    // The property cut: strengths in kpsi, the tempering named in °F, still in HRC.
    EXPECT_EQ(cut->GetQuantity(), 2);
    EXPECT_TRUE(contains(axisText(*cut, 0), L"HRC")) << axisText(*cut, 0);
    EXPECT_TRUE(contains(axisText(*cut, 1), L"[kpsi]")) << axisText(*cut, 1);
    EXPECT_TRUE(contains(axisText(*cut, 2), L"[kpsi]")) << axisText(*cut, 2);
    ASSERT_EQ(resultsapp::LeftAxisOf(*cut, 0)->GetGraphCount(), 2);
    EXPECT_EQ(resultsapp::LeftAxisOf(*cut, 0)->GetGraph(1)->GetToolTipText(), CString(L"po popouštění - 120 min / 1112 °F"));
    // The temperature cut: °F, its mean still drawn.
    EXPECT_TRUE(contains(axisText(*temperatures, 0), L"[°F]")) << axisText(*temperatures, 0);
    EXPECT_EQ(resultsapp::LeftAxisOf(*temperatures, 0)->GetGraphCount(), 2);
    // The all-curves window: graphs and tables in kpsi.
    EXPECT_TRUE(contains(axisText(*cycleGraph, 1), L"[kpsi]")) << axisText(*cycleGraph, 1);
    EXPECT_TRUE(contains(tempered.GetItemText(0, 3), L"kpsi")) << tempered.GetItemText(0, 3);
    EXPECT_NE(tempered.GetItemText(2, 3), rmText);
    // The balance: the medium's temperature in °F.
    EXPECT_TRUE(contains(axisText(*medium, 0), L"[°F]")) << axisText(*medium, 0);
    // The property contours: strengths in kpsi, the tempering in °F; the zoomed pane keeps its view.
    for (CMechanicalView* pane : panes)
    {
        const int code = pane->GetQuantity();
        SCOPED_TRACE(code);
        const CString scaleTitle = pane->Plot().GetScale()->GetTitle();
        EXPECT_EQ(contains(scaleTitle, L"kpsi"), code >= 13) << scaleTitle;
        const CString subtitle = pane->Plot().GetTitle()->GetComment();
        EXPECT_EQ(contains(subtitle, L"1112 °F"), (code >= 9 && code <= 12) || code >= 15) << subtitle;
    }
    EXPECT_NEAR(dynamic_cast<ContourSpace::CConScale&>(*tensile->Plot().GetScale()).GetColorRange().shownUpper,
                rmUpper * 0.145037, rmUpper * 1e-6);
    EXPECT_DOUBLE_EQ(tensile->Plot().GetViewport().GetZoomX(), zoom);
    EXPECT_DOUBLE_EQ(tensile->Plot().GetViewport().GetOriginX(), origin);

    // And back to °C and MPa.
    programtest::ChooseDisplayUnits(0, 0);
    EXPECT_TRUE(contains(axisText(*cut, 1), L"[MPa]")) << axisText(*cut, 1);
    EXPECT_TRUE(contains(axisText(*temperatures, 0), L"[°C]")) << axisText(*temperatures, 0);
    EXPECT_EQ(tempered.GetItemText(2, 3), rmText);
    EXPECT_TRUE(contains(axisText(*medium, 0), L"[°C]")) << axisText(*medium, 0);
    EXPECT_TRUE(contains(tensile->Plot().GetScale()->GetTitle(), L"MPa"));
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::Root);

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ProjectWindows, CtrlF4AndCtrlWCloseTheActiveProjectByItsRules)
{
    wxDocManager* manager = frame().GetDocumentManager();
    wxDocument*   first = manager->CreateNewDocument();
    ASSERT_NE(first, nullptr);
    programtest::Settle();
    wxDocument* second = manager->CreateNewDocument();
    ASSERT_NE(second, nullptr);
    programtest::Settle();
    ASSERT_EQ(frame().ActiveProject(), second);

    const int closeKey = ctrlKeyCommand(WXK_F4);
    ASSERT_NE(closeKey, -1);
    EXPECT_EQ(ctrlKeyCommand('W'), closeKey);

    auto& project = dynamic_cast<CDurenoxProject&>(wxDynamicCast(second, CDurenoxWxDoc)->Project());
    project.Document().CreateDefaultCurve();
    project.Document().SetModifiedFlag();

    CScriptedPrompt script;
    CPromptScope    scope(script);
    // Busy: the window stays and nothing is asked.
    project.Document().busy = 1;
    runCommand(closeKey);
    EXPECT_TRUE(script.ShownIds().empty());
    EXPECT_TRUE(isOpen(second));
    project.Document().busy = 0;

    // Changed: the save question first; Cancel keeps it.
    script.m_answers = {PromptAnswer::Cancel};
    runCommand(closeKey);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699}));
    EXPECT_TRUE(isOpen(second));

    // No: the active project goes, the other one stays and becomes the active window.
    script.m_answers = {PromptAnswer::No};
    runCommand(closeKey);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699, 61699}));
    EXPECT_FALSE(isOpen(second));
    EXPECT_TRUE(isOpen(first));
    EXPECT_EQ(frame().ActiveProject(), first);

    // An unchanged project closes without a question.
    const size_t before = manager->GetDocumentsVector().size();
    runCommand(closeKey);
    EXPECT_EQ(script.m_shown.size(), 2u);
    EXPECT_EQ(manager->GetDocumentsVector().size(), before - 1);
    EXPECT_FALSE(isOpen(first));
}

namespace
{
std::filesystem::path regimeDatabase()
{
    return g_home / "Kalorix" / "Database" / kRegimeCurveFiles.xmlFile;
}

/// The first regime's name in the workspace's regime database.
CString firstRegimeInFile()
{
    std::vector<SCurveDatabaseEntry> entries;
    EXPECT_TRUE(ReadCurveDatabaseXmlEntries(regimeDatabase().parent_path(), kRegimeCurveFiles, entries));
    return entries.empty() ? CString() : entries[0].name;
}

/// The workspace's databases folder and its regime database read-only while it lives: the
/// folder stops a user's write, the file, without any write permission, root's as well.
class CReadOnlyRegimes
{
public:
    CReadOnlyRegimes() { set(false); }
    ~CReadOnlyRegimes() { set(true); }

private:
    static void set(bool aWritable)
    {
        using std::filesystem::perms;
        const perms read = perms::owner_read | perms::group_read | perms::others_read;
        std::filesystem::permissions(regimeDatabase(), aWritable ? read | perms::owner_write : read);
        std::filesystem::permissions(regimeDatabase().parent_path(),
                                     aWritable ? perms::owner_all | perms::group_read | perms::group_exec
                                               : perms::owner_read | perms::owner_exec);
    }
};

/// Button aId of aPage pressed as a click presses it.
void pressButton(wxWindow* aPage, int aId)
{
    wxWindow* button = aPage->FindWindow(aId);
    ASSERT_NE(button, nullptr) << aId;
    ASSERT_TRUE(button->IsEnabled()) << aId;
    wxCommandEvent click(wxEVT_BUTTON, aId);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    programtest::Settle();
}

/// "Přejmenovat … z DB" on the entry selected in aPage's database box: aFill gives the entry
/// dialog of class TDialog its texts, then OK. Whether the dialog took them.
template <class TDialog>
bool editSelectedEntry(wxWindow* aPage, int aRenameButton, const std::function<void(TDialog&)>& aFill)
{
    bool done = false;
    programtest::Watch<TDialog>(
        [&](TDialog& aDialog) {
            if (done)
                return;
            aFill(aDialog);
            done = aDialog.TryOk();
        },
        [&] { pressButton(aPage, aRenameButton); });
    return done;
}

/// A new project window on its tempering page, the database's first regime renamed to aName
/// by "Přejmenovat režim z DB" and its dialog's OK; the project itself unchanged.
CTemperAnnealPage* newProjectWithRenamedRegime(wxDocument*& aDoc, const CString& aName)
{
    aDoc = frame().GetDocumentManager()->CreateNewDocument();
    programtest::Settle();
    auto* root = aDoc ? wxDynamicCast(aDoc->GetFirstView(), CRootView) : nullptr;
    if (!root || !root->SwitchToPage(ProjectPage::Tempering))
        return nullptr;
    programtest::Settle();
    auto* page = dynamic_cast<CTemperAnnealPage*>(root->GetPage(ProjectPage::Tempering));
    wxWindow* button = page ? page->FindWindow(CTemperAnnealPage::kRenameDatabaseEntry) : nullptr;
    if (!button || page->Logic().Database().GetSize() == 0)
        return nullptr;
    EXPECT_EQ(button->GetLabel(), wxS("Přejmenovat režim z DB"));
    const bool renamed = editSelectedEntry<CDlgEditDBTemperingCurve>(
        page, CTemperAnnealPage::kRenameDatabaseEntry,
        [&](CDlgEditDBTemperingCurve& aDialog) { aDialog.NameEdit()->ChangeValue(ToWx(aName)); });
    aDoc->Modify(false);
    return renamed && page->Logic().Database().GetName(0) == aName ? page : nullptr;
}
} // namespace

/// A new project window whose tempering page renamed the database's first regime; the
/// workspace's regime database is put back as shipped afterwards.
class RenamedRegime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(regimeDatabase(), m_shipped, std::filesystem::copy_options::overwrite_existing);
        m_before = firstRegimeInFile();
        m_tempering = newProjectWithRenamedRegime(m_doc, m_renamed);
        ASSERT_NE(m_tempering, nullptr);
    }
    void TearDown() override
    {
        // The databases are the program's and outlive the windows: what a test left in them
        // is written before the shipped file comes back, so that the next test reads that.
        programtest::CloseEveryProject();
        FlushDatabases(ProgramDatabases()->All());
        std::filesystem::rename(m_shipped, regimeDatabase());
    }

    /// The window and its change are still there; the file is as it was.
    void expectKept()
    {
        EXPECT_TRUE(isOpen(m_doc));
        EXPECT_EQ(m_tempering->Logic().Database().GetName(0), m_renamed);
        EXPECT_EQ(firstRegimeInFile(), m_before);
    }
    /// Ctrl+W once the file can be written: the window closes without a message and the file
    /// holds the rename.
    void closeAndExpectWritten()
    {
        CEnterInMessageBoxes enter;
        runCommand(ctrlKeyCommand('W'));
        EXPECT_TRUE(enter.m_messages.empty());
        EXPECT_FALSE(isOpen(m_doc));
        EXPECT_EQ(firstRegimeInFile(), m_renamed);
    }

    const std::filesystem::path m_shipped = g_home / "regimes-before";
    const CString               m_renamed = L"přejmenovaný";
    CString                     m_before;
    wxDocument*                 m_doc = nullptr;
    CTemperAnnealPage*          m_tempering = nullptr;
};

TEST_F(RenamedRegime, CtrlWClosesTheWindowAndTheProgramKeepsAChangeThatCannotBeWritten)
{
    {
        CReadOnlyRegimes readOnly;
        // The program's own box, Enter in it: the failure is said, and the window closes.
        CPictureThenEnter enter(
            [] { programtest::SaveScreenPicture(frame().GetScreenRect(), "database-not-written-on-close"); }, 0);
        runCommand(ctrlKeyCommand('W'));
        EXPECT_FALSE(enter.m_neverReady);
        ASSERT_EQ(enter.m_messages.size(), 1u);
        EXPECT_EQ(enter.m_messages[0], ToWx(FormatPromptText(40141, {CString::FromUtf8(regimeDatabase().string())})));
        EXPECT_FALSE(isOpen(m_doc));
        EXPECT_EQ(firstRegimeInFile(), m_before);
    }
    // The change stayed with the program: the next project window shows it, not the file, and
    // its close writes it.
    m_doc = frame().GetDocumentManager()->CreateNewDocument();
    programtest::Settle();
    auto* root = wxDynamicCast(m_doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::Tempering));
    programtest::Settle();
    m_tempering = dynamic_cast<CTemperAnnealPage*>(root->GetPage(ProjectPage::Tempering));
    ASSERT_NE(m_tempering, nullptr);
    EXPECT_EQ(m_tempering->DatabaseCombo()->GetString(0), ToWx(m_renamed));
    closeAndExpectWritten();
}

TEST_F(RenamedRegime, TheProgramDoesNotEndWhileADatabaseCannotBeWritten)
{
    const std::size_t projects = frame().GetDocumentManager()->GetDocumentsVector().size();
    {
        CReadOnlyRegimes     readOnly;
        CEnterInMessageBoxes enter;
        EXPECT_FALSE(frame().Close());
        programtest::Settle();
        ASSERT_NE(MainFrame(), nullptr);
        EXPECT_FALSE(enter.m_neverReady);
        ASSERT_EQ(enter.m_messages.size(), 2u);
        EXPECT_EQ(enter.m_messages[1], ToWx(FormatPromptText(kDatabaseCloseQuestion, {})));
        // Nothing was closed, nothing lost.
        EXPECT_EQ(frame().GetDocumentManager()->GetDocumentsVector().size(), projects);
        expectKept();
    }
    closeAndExpectWritten();
}

TEST_F(RenamedRegime, AnEndThatTheProjectsQuestionStopsGivesNoDatabaseChangeUp)
{
    m_doc->Modify(true);
    CScriptedPrompt script;
    CPromptScope    scope(script);
    {
        CReadOnlyRegimes readOnly;
        // "Konec": the failure, "Ano" to losing the change, then "Storno" at the project's
        // question.
        script.m_answers = {PromptAnswer::Ok, PromptAnswer::Yes, PromptAnswer::Cancel};
        EXPECT_FALSE(frame().Close());
        programtest::Settle();
        ASSERT_NE(MainFrame(), nullptr);
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, kDatabaseCloseQuestion, 61699}));
        expectKept();
        // The window shows the change, and the change is still one to write.
        EXPECT_EQ(m_tempering->DatabaseCombo()->GetStringSelection(), ToWx(m_renamed));
        EXPECT_TRUE(m_tempering->Logic().Database().GetState().IsChanged());
        EXPECT_FALSE(m_tempering->Logic().Database().GetState().IsGivenUpAtClose());
        programtest::SaveWindowPicture(frame(), "database-change-given-up");
    }

    // Once the folder can be written, the window's close writes the change that it showed.
    script.m_answers = {PromptAnswer::No};
    runCommand(ctrlKeyCommand('W'));
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, kDatabaseCloseQuestion, 61699, 61699}));
    EXPECT_FALSE(isOpen(m_doc));
    EXPECT_EQ(firstRegimeInFile(), m_renamed);
}

// While the program runs, a later version of it adds a regime to the database, with an element
// this version does not know. "Konec" does not write the file back as this version's: it says
// which file and why, and asks as for a file that cannot be written; the file keeps the regime.
TEST_F(RenamedRegime, ALaterVersionsDatabaseIsNotWrittenOver)
{
    const auto bytesOf = [](const std::filesystem::path& aPath) {
        std::ifstream      in(aPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string       later = bytesOf(regimeDatabase());
    const std::string root = "version=\"1.0\">";
    ASSERT_NE(later.find(root), std::string::npos);
    later.replace(later.find(root), root.size(),
                  "version=\"1.1\"><curve><name>externí křivka</name><notice><line/></notice><points/>"
                  "<colour>#ff0000</colour></curve>");
    std::ofstream(regimeDatabase(), std::ios::binary | std::ios::trunc) << later;

    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_answers = {PromptAnswer::Ok};  // the failure; Enter in the question
    EXPECT_FALSE(frame().Close());
    programtest::Settle();
    ASSERT_NE(MainFrame(), nullptr);
    ASSERT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, kDatabaseCloseQuestion}));
    EXPECT_EQ(script.m_shown[0].args, std::vector<CString>{CString::FromUtf8(regimeDatabase().string())});
    EXPECT_NE(script.m_shown[0].reason.ToUtf8().find("verze databáze 1.1"), std::string::npos)
        << script.m_shown[0].reason.ToUtf8();
    EXPECT_EQ(bytesOf(regimeDatabase()), later);
    EXPECT_TRUE(isOpen(m_doc));
    EXPECT_EQ(m_tempering->Logic().Database().GetName(0), m_renamed);
    EXPECT_TRUE(m_tempering->Logic().Database().GetState().IsChanged());

    // The file this version wrote comes back: the window's close writes the change.
    std::filesystem::copy_file(m_shipped, regimeDatabase(), std::filesystem::copy_options::overwrite_existing);
    closeAndExpectWritten();
}

TEST_F(RenamedRegime, AnEndThatAProjectStopsKeepsTheDatabaseChangesWithTheProjectsLeft)
{
    // A second project window renames the same regime of the program's one database again,
    // and its project is changed; the first, unchanged, is the active one.
    const CString second = L"druhý přejmenovaný";
    wxDocument*   other = nullptr;
    CTemperAnnealPage* otherTempering = newProjectWithRenamedRegime(other, second);
    ASSERT_NE(otherTempering, nullptr);
    EXPECT_EQ(m_tempering->DatabaseCombo()->GetString(0), ToWx(second));  // both windows show it
    other->Modify(true);
    m_doc->GetFirstView()->GetFrame()->SetFocus();
    wxDynamicCast(m_doc->GetFirstView()->GetFrame(), wxMDIChildFrame)->Activate();
    programtest::Settle();
    ASSERT_EQ(frame().ActiveProject(), m_doc);

    CScriptedPrompt script;
    CPromptScope    scope(script);
    {
        CReadOnlyRegimes readOnly;
        // The failure, "Ano" to losing the change, then "Storno" at the second project's
        // question: the first project has closed, the second stays, and so does the change.
        script.m_answers = {PromptAnswer::Ok, PromptAnswer::Yes, PromptAnswer::Cancel};
        EXPECT_FALSE(frame().Close());
        programtest::Settle();
        ASSERT_NE(MainFrame(), nullptr);
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, kDatabaseCloseQuestion, 61699}));
        EXPECT_FALSE(isOpen(m_doc));
        ASSERT_TRUE(isOpen(other));
        EXPECT_EQ(otherTempering->Logic().Database().GetName(0), second);
        EXPECT_FALSE(otherTempering->Logic().Database().GetState().IsGivenUpAtClose());
        EXPECT_EQ(firstRegimeInFile(), m_before);
    }

    // The change the second window still shows is written when it closes.
    script.m_answers = {PromptAnswer::No};
    runCommand(ctrlKeyCommand('W'));
    EXPECT_EQ(script.ShownIds().size(), 4u);
    EXPECT_FALSE(isOpen(other));
    EXPECT_EQ(firstRegimeInFile(), second);
}

TEST_F(RenamedRegime, AnotherWorkspaceIsNotReadOverADatabaseChangeThatCannotBeWritten)
{
    namespace fs = std::filesystem;
    CAppSettings&      settings = App()->Settings();
    const CAppSettings before(settings);
    // Another workspace with the shipped databases, picked in the global settings.
    const fs::path other = g_home / "jiný pracovní adresář";
    fs::remove_all(other);
    fs::copy(fs::path(before.m_workspace.ToUtf8()), other, fs::copy_options::recursive);

    CScriptedPrompt script;
    CPromptScope    scope(script);
    {
        CReadOnlyRegimes readOnly;
        bool             seen = false;
        script.m_files = {other};
        programtest::Watch<CDlgGlobalSettingsSheet>(
            [&](CDlgGlobalSettingsSheet& aSheet) {
                if (seen)
                    return;
                seen = true;
                for (int id : {CDlgGlobalSettings::kPickWorkspace, static_cast<int>(wxID_OK)})
                {
                    wxWindow*      button = aSheet.FindWindow(id);
                    wxCommandEvent click(wxEVT_BUTTON, id);
                    click.SetEventObject(button);
                    button->ProcessWindowEvent(click);
                }
            },
            [] { programtest::RunCommand(32839); });
        ASSERT_TRUE(seen);
        ASSERT_EQ(fs::path(settings.m_databasesFolder.ToUtf8()), other / "Database/");
        // The failure, then why the database was not read from the new folder.
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, kDatabaseKeptInItsFolder}));
        expectKept();
        EXPECT_EQ(m_tempering->DatabaseCombo()->GetCount(),
                  static_cast<unsigned>(m_tempering->Logic().Database().GetSize()));
    }

    // The change goes where it came from once that can be written; the other workspace keeps
    // its own database.
    closeAndExpectWritten();
    EXPECT_EQ(script.ShownIds().size(), 2u);
    std::vector<SCurveDatabaseEntry> entries;
    ASSERT_TRUE(ReadCurveDatabaseXmlEntries(other / "Database", kRegimeCurveFiles, entries));
    EXPECT_EQ(entries[0].name, m_before);

    // A copy of the settings leaves the help file and the locale behind: they stay.
    CAppSettings restored(before);
    restored.m_helpFilePath = settings.m_helpFilePath;
    restored.m_cLocale = settings.m_cLocale;
    settings = restored;
    fs::remove_all(other);
}

// --- the program's databases in two project windows ---------------------------------------------

namespace
{
/// The database pages of a project window.
struct SDatabasePages
{
    CRootView*         root = nullptr;
    CHardeningDlg*     hardening = nullptr;
    CTemperAnnealPage* tempering = nullptr;
};

SDatabasePages databasePagesOf(wxDocument* aDoc)
{
    SDatabasePages pages;
    pages.root = aDoc ? wxDynamicCast(aDoc->GetFirstView(), CRootView) : nullptr;
    if (pages.root)
    {
        pages.hardening = dynamic_cast<CHardeningDlg*>(pages.root->GetPage(ProjectPage::CoolingCurves));
        pages.tempering = dynamic_cast<CTemperAnnealPage*>(pages.root->GetPage(ProjectPage::Tempering));
    }
    return pages;
}

const CString kNoteOfTheSecondProject = L"popis z druhého projektu";
} // namespace

// Run by the test below as a start of the program of its own: project 1 puts a new curve and a
// new regime into the databases ("Vložit … do DB >>"), Ctrl+N, project 2 gives the
// first entry of each a new description, and "Konec" ends the program.
TEST(ProgramDatabases, DISABLED_TwoProjectsThenKonec)
{
    CEnterInMessageBoxes enter;
    runCommand(ctrlKeyCommand('N'));
    const SDatabasePages first = databasePagesOf(frame().ActiveProject());
    ASSERT_TRUE(first.hardening && first.tempering);
    // A new curve and a new regime ("Přidat nový …" of the lists' menus) go into the databases.
    ASSERT_TRUE(first.root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    first.hardening->OnTableCommand(CHardeningDlg::kCurveList, CommandId(kCmdCurveAdd), 0, 0);
    pressButton(first.hardening, CHardeningDlg::kInsertToDatabase);
    ASSERT_TRUE(first.root->SwitchToPage(ProjectPage::Tempering));
    programtest::Settle();
    first.tempering->OnTableCommand(CTemperAnnealPage::kRegimeTable, CommandId(kCmdRegimeAdd), 0, 0);
    pressButton(first.tempering, CTemperAnnealPage::kInsertToDatabase);

    runCommand(ctrlKeyCommand('N'));
    const SDatabasePages second = databasePagesOf(frame().ActiveProject());
    ASSERT_TRUE(second.hardening && second.tempering && second.root != first.root);
    // The second window shows what the first added.
    ASSERT_EQ(second.hardening->DatabaseCombo()->GetCount(), 4u);
    ASSERT_EQ(second.tempering->DatabaseCombo()->GetCount(), 4u);
    ASSERT_TRUE(second.root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    EXPECT_TRUE(editSelectedEntry<CDlgEditDBCoolingCurve>(
        second.hardening, CHardeningDlg::kRenameDatabaseEntry,
        [](CDlgEditDBCoolingCurve& aDialog) { aDialog.DescriptionEdit()->ChangeValue(ToWx(kNoteOfTheSecondProject)); }));
    ASSERT_TRUE(second.root->SwitchToPage(ProjectPage::Tempering));
    programtest::Settle();
    EXPECT_TRUE(editSelectedEntry<CDlgEditDBTemperingCurve>(
        second.tempering, CTemperAnnealPage::kRenameDatabaseEntry,
        [](CDlgEditDBTemperingCurve& aDialog) { aDialog.DescriptionEdit()->ChangeValue(ToWx(kNoteOfTheSecondProject)); }));

    // The first window shows the second's description, beside the entry it added.
    wxDynamicCast(first.root->GetFrame(), wxMDIChildFrame)->Activate();
    programtest::Settle();
    ASSERT_TRUE(first.root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    CSXCombo* combo = first.hardening->DatabaseCombo();
    EXPECT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetSelection(), 3);  // the entry it added, as it was
    // The user picks the first entry from the list.
    combo->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, CHardeningDlg::kDatabaseCombo);
    chosen.SetInt(0);
    chosen.SetEventObject(combo);
    combo->ProcessWindowEvent(chosen);
    programtest::Settle();
    auto* note = wxDynamicCast(first.hardening->FindWindow(CHardeningDlg::kDatabaseDescription), wxTextCtrl);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetValue(), ToWx(kNoteOfTheSecondProject));
    programtest::SaveWindowPicture(frame(), "curve-database-two-projects");

    // "Konec": nothing to ask, the program ends.
    for (wxDocument* doc : frame().GetDocumentManager()->GetDocumentsVector())
        doc->Modify(false);
    programtest::RunCommand(57665);
    EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
    EXPECT_TRUE(!MainFrame() || MainFrame()->IsBeingDeleted());
}

// Two open projects change the program's one cooling-curve database and its one regime
// database; after "Konec" each file holds both changes.
TEST(ProgramDatabases, TwoProjectsKeepEachOthersChangesToTheEnd)
{
    namespace fs = std::filesystem;
    const fs::path home = g_home / "two-projects";
    fs::remove_all(home);
    ASSERT_TRUE(programtest::RunNextStart(home, "ProgramDatabases.DISABLED_TwoProjectsThenKonec"));
    for (const SCurveDatabaseFiles* files : {&kCoolingCurveFiles, &kRegimeCurveFiles})
    {
        SCOPED_TRACE(files->xmlFile);
        std::vector<SCurveDatabaseEntry> entries;
        ASSERT_TRUE(ReadCurveDatabaseXmlEntries(home / "Kalorix" / "Database", *files, entries));
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0].note, kNoteOfTheSecondProject);
        EXPECT_EQ(entries[3].name, files == &kCoolingCurveFiles ? CStringEx(3228) : CStringEx(3416));
    }
    fs::remove_all(home);
}

// --- long names in the database boxes and the lists ------------------------------------------------

namespace
{
/// Keys pressed one after the other in the window that has the keyboard.
void pressKeys(std::initializer_list<int> aKeys)
{
    wxUIActionSimulator keys;
    for (int key : aKeys)
    {
        keys.Char(key);
        programtest::Settle();
    }
}

/// The keyboard given to aWindow, as a click into it gives it; false when it did not come. The
/// pointer rests on aWindow: without a window manager the keys go where it is.
bool focusOn(wxWindow& aWindow)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(aWindow.GetScreenRect().GetPosition() + wxPoint(8, 8));
    programtest::Settle();
    aWindow.SetFocus();
    return WaitFor([&] {
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == &aWindow)
                return true;
        return false;
    });
}

/// Entry aIndex of a database box's combo chosen from its list, as the user chooses it.
void chooseEntry(CSXCombo& aCombo, int aIndex)
{
    aCombo.SetSelection(aIndex);
    wxCommandEvent chosen(wxEVT_COMBOBOX, aCombo.GetId());
    chosen.SetInt(aIndex);
    chosen.SetEventObject(&aCombo);
    aCombo.ProcessWindowEvent(chosen);
    programtest::Settle();
}

/// In aCombo, whose entry is selected: End and x, seen in the field, then aKeys, which end the
/// edit; the entry's name is then as it was, in aDatabase and in the combo.
void touchSelectedEntry(CSXCombo& aCombo, const ICurveDatabase& aDatabase, std::initializer_list<int> aKeys)
{
    const int     entry = aCombo.GetSelection();
    const CString name = aDatabase.GetName(entry);
    ASSERT_TRUE(focusOn(aCombo));
    pressKeys({WXK_END, 'x'});
    ASSERT_TRUE(WaitFor([&] { return aCombo.GetValue() == ToWx(name + L"x"); }));
    pressKeys(aKeys);
    EXPECT_NE(wxWindow::FindFocus(), &aCombo);  // the keyboard went on
    EXPECT_EQ(aDatabase.GetName(entry), name);
    EXPECT_EQ(aCombo.GetString(static_cast<unsigned>(entry)), ToWx(name));
    EXPECT_EQ(aCombo.GetSelection(), entry);
}

/// The bytes of aPath.
std::string fileBytes(const std::filesystem::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

/// The workspace's databases put back as they were once the test is done.
class LongNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const SCurveDatabaseFiles* files : {&kCoolingCurveFiles, &kRegimeCurveFiles})
            m_kept.emplace_back(fileOf(*files), fileBytes(fileOf(*files)));
    }
    void TearDown() override
    {
        programtest::CloseEveryProject();
        FlushDatabases(ProgramDatabases()->All());
        for (const auto& [path, bytes] : m_kept)
            std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::filesystem::path fileOf(const SCurveDatabaseFiles& aFiles)
    {
        return g_home / "Kalorix" / "Database" / aFiles.xmlFile;
    }
    /// A new project window on aPage.
    static SDatabasePages newProjectOn(ProjectPage aPage)
    {
        const SDatabasePages pages = databasePagesOf(frame().GetDocumentManager()->CreateNewDocument());
        programtest::Settle();
        if (pages.root)
            pages.root->SwitchToPage(aPage);
        programtest::Settle();
        return pages;
    }

    std::vector<std::pair<std::filesystem::path, std::string>> m_kept;
};

// The shipped "vzduch 20°C, tyč 50 mm" (22 characters) is shown whole; End, x, BackSpace, Tab
// in the combo leave it whole, and so does a key typed past its length; the close writes
// nothing, since nothing changed.
TEST_F(LongNames, ATouchInTheDatabaseBoxLeavesTheNameWhole)
{
    const CString  longName = L"vzduch 20°C, tyč 50 mm";
    const auto     file = fileOf(kCoolingCurveFiles);
    const std::string before = fileBytes(file);
    SDatabasePages pages = newProjectOn(ProjectPage::CoolingCurves);
    ASSERT_NE(pages.hardening, nullptr);
    CSXCombo&      combo = *pages.hardening->DatabaseCombo();
    ICurveDatabase& database = pages.hardening->Database();
    ASSERT_EQ(database.GetName(2), longName);
    EXPECT_EQ(combo.GetString(2), ToWx(longName));
    chooseEntry(combo, 2);
    EXPECT_EQ(combo.GetValue(), ToWx(longName));

    CScriptedPrompt script;
    CPromptScope    scope(script);
    touchSelectedEntry(combo, database, {WXK_BACK, WXK_TAB});
    // A key typed past the name's length goes.
    touchSelectedEntry(combo, database, {WXK_TAB});
    EXPECT_FALSE(pages.hardening->Logic().GetDatabaseState().IsChanged());
    runCommand(ctrlKeyCommand('W'));
    EXPECT_TRUE(script.ShownIds().empty());
    EXPECT_EQ(fileBytes(file), before);
}

// A regime named with 22 characters goes into the regime database whole; a touch in the
// database box leaves it so, and a correction in the project's regime list that keeps its
// length is taken: only what is typed counts against the list's 20 characters.
TEST_F(LongNames, ARegimesLongNameStaysWholeInTheDatabaseAndTheList)
{
    const CString  longName = L"popouštění 600 °C, 2 h";
    SDatabasePages pages = newProjectOn(ProjectPage::Tempering);
    ASSERT_NE(pages.tempering, nullptr);
    CScriptedPrompt script;
    CPromptScope    scope(script);
    pages.tempering->OnTableCommand(CTemperAnnealPage::kRegimeTable, CommandId(kCmdRegimeAdd), 0, 0);
    CDurenoxDoc& data = pages.tempering->Logic().GetDocument();
    ASSERT_EQ(data.regimes.GetSize(), 1);
    data.regimes[0]->name = longName;
    pages.tempering->Refill();
    pressButton(pages.tempering, CTemperAnnealPage::kInsertToDatabase);
    ICurveDatabase& database = pages.tempering->Database();
    ASSERT_EQ(database.GetSize(), 4);
    EXPECT_EQ(database.GetName(3), longName);
    CSXCombo& combo = *pages.tempering->DatabaseCombo();
    EXPECT_EQ(combo.GetString(3), ToWx(longName));
    EXPECT_EQ(combo.GetSelection(), 3);

    touchSelectedEntry(combo, database, {WXK_BACK, WXK_TAB});

    // In the project's list: the name's editor opened, its last letter put right, Enter.
    CTableEx* table = pages.tempering->RegimeTable();
    ASSERT_TRUE(focusOn(*table));
    table->SetGridCursor(1, 1);
    table->EnableCellEditControl();
    ASSERT_TRUE(WaitFor([&] { return table->IsCellEditControlShown(); }));
    wxGridCellEditor* editor = table->GetCellEditor(1, 1);
    auto*             field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue(), ToWx(longName));
    field->SetValue(ToWx(CString(L"popouštění 600 °C, 2 H")));
    pressKeys({WXK_RETURN});
    ASSERT_TRUE(WaitFor([&] { return !table->IsCellEditControlShown(); }));
    EXPECT_EQ(data.regimes[0]->name, CString(L"popouštění 600 °C, 2 H"));
    EXPECT_TRUE(script.ShownIds().empty());

    // The close writes the new entry whole.
    pages.root->GetDocument()->Modify(false);
    runCommand(ctrlKeyCommand('W'));
    std::vector<SCurveDatabaseEntry> entries;
    ASSERT_TRUE(ReadCurveDatabaseXmlEntries(fileOf(kRegimeCurveFiles).parent_path(), kRegimeCurveFiles, entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3].name, longName);
}

// --- the databases' files changed by another program while the program runs ---------------------

namespace
{
/// One of the program's databases with the page that shows it.
struct SShownDatabase
{
    const SCurveDatabaseFiles* files;
    ProjectPage                page;
    int                        combo, rename, remove;
};
const SShownDatabase kShownDatabases[] = {
    {&kCoolingCurveFiles, ProjectPage::CoolingCurves, CHardeningDlg::kDatabaseCombo, CHardeningDlg::kRenameDatabaseEntry,
     CHardeningDlg::kDeleteFromDatabase},
    {&kRegimeCurveFiles, ProjectPage::Tempering, CTemperAnnealPage::kDatabaseCombo,
     CTemperAnnealPage::kRenameDatabaseEntry, CTemperAnnealPage::kDeleteFromDatabase},
};

std::filesystem::path databaseFolder()
{
    return g_home / "Kalorix" / "Database";
}

std::vector<SCurveDatabaseEntry> databaseInFile(const SCurveDatabaseFiles& aFiles)
{
    std::vector<SCurveDatabaseEntry> entries;
    EXPECT_TRUE(ReadCurveDatabaseXmlEntries(databaseFolder(), aFiles, entries)) << aFiles.xmlFile;
    return entries;
}

/// Another program changes the database file: aChange on what it holds.
void changeOutside(const SCurveDatabaseFiles& aFiles, const std::function<void(std::vector<SCurveDatabaseEntry>&)>& aChange)
{
    std::vector<SCurveDatabaseEntry> entries = databaseInFile(aFiles);
    aChange(entries);
    ASSERT_TRUE(WriteCurveDatabaseXmlEntries(databaseFolder(), aFiles, entries));
}

/// The page of aDatabase in the project window of aPages, shown.
wxWindow* showDatabasePage(const SDatabasePages& aPages, const SShownDatabase& aDatabase)
{
    if (!aPages.root || !aPages.root->SwitchToPage(aDatabase.page))
        return nullptr;
    programtest::Settle();
    return aDatabase.page == ProjectPage::CoolingCurves ? static_cast<wxWindow*>(aPages.hardening) : aPages.tempering;
}

/// The selected entry renamed to aName by "Přejmenovat … z DB" and its dialog's OK.
bool renameSelectedEntry(wxWindow* aPage, const SShownDatabase& aDatabase, const CString& aName)
{
    const auto name = [&](auto& aDialog) { aDialog.NameEdit()->ChangeValue(ToWx(aName)); };
    if (aDatabase.page == ProjectPage::CoolingCurves)
        return editSelectedEntry<CDlgEditDBCoolingCurve>(aPage, aDatabase.rename, name);
    return editSelectedEntry<CDlgEditDBTemperingCurve>(aPage, aDatabase.rename, name);
}

const CString kAddedOutside = L"z jiného programu";
const CString kRenamedHere = L"přejmenovaná zde";
const CString kRenamedOutside = L"přejmenovaná jinde";
const CString kRemovedHereRenamedOutside = L"smazaná zde, jinde ne";

/// "Konec" with every project left unchanged; the program ends.
void konec()
{
    for (wxDocument* doc : frame().GetDocumentManager()->GetDocumentsVector())
        doc->Modify(false);
    programtest::RunCommand(57665);
    EXPECT_TRUE(!MainFrame() || MainFrame()->IsBeingDeleted());
}
} // namespace

// Run by the test below as a start of the program of its own: for each database, another
// program adds an entry to its file while the program runs, the program renames the first
// entry, and "Konec".
TEST(ProgramDatabases, DISABLED_AnEntryAddedOutsideThenKonec)
{
    CEnterInMessageBoxes enter;
    runCommand(ctrlKeyCommand('N'));
    const SDatabasePages pages = databasePagesOf(frame().ActiveProject());
    for (const SShownDatabase& database : kShownDatabases)
    {
        SCOPED_TRACE(database.files->xmlFile);
        wxWindow* page = showDatabasePage(pages, database);
        ASSERT_NE(page, nullptr);
        changeOutside(*database.files, [](auto& aEntries) {
            SCurveDatabaseEntry added = aEntries[0];
            added.name = kAddedOutside;
            aEntries.push_back(added);
        });
        EXPECT_TRUE(renameSelectedEntry(page, database, kRenamedHere));
    }
    konec();
    EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
}

// The database files hold what another program added while the program ran and the program's
// own renames, without a word: nothing met.
TEST(ProgramDatabases, AnEntryAddedOutsideStaysBesideTheProgramsRename)
{
    namespace fs = std::filesystem;
    const fs::path home = g_home / "added-outside";
    fs::remove_all(home);
    ASSERT_TRUE(programtest::RunNextStart(home, "ProgramDatabases.DISABLED_AnEntryAddedOutsideThenKonec"));
    for (const SShownDatabase& database : kShownDatabases)
    {
        SCOPED_TRACE(database.files->xmlFile);
        std::vector<SCurveDatabaseEntry> entries;
        ASSERT_TRUE(ReadCurveDatabaseXmlEntries(home / "Kalorix" / "Database", *database.files, entries));
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0].name, kRenamedHere);
        EXPECT_EQ(entries[3].name, kAddedOutside);
    }
    fs::remove_all(home);
}

// Run by the test below as a start of the program of its own: for each database, another
// program renames the third entry in the file, then the program removes it ("Zrušit … z DB",
// OK), which writes the file and says what met at once; another program then renames the first
// entry, the program renames it too, and "Konec": one message for each database says what met.
TEST(ProgramDatabases, DISABLED_ChangesThatMeetOutsideThenKonec)
{
    runCommand(ctrlKeyCommand('N'));
    const SDatabasePages pages = databasePagesOf(frame().ActiveProject());
    for (const SShownDatabase& database : kShownDatabases)
    {
        SCOPED_TRACE(database.files->xmlFile);
        wxWindow* page = showDatabasePage(pages, database);
        ASSERT_NE(page, nullptr);
        auto* combo = wxDynamicCast(page->FindWindow(database.combo), CSXCombo);
        ASSERT_NE(combo, nullptr);
        changeOutside(*database.files, [](auto& aEntries) { aEntries[2].name = kRemovedHereRenamedOutside; });
        {
            CScriptedPrompt script;
            CPromptScope    scope(script);
            script.m_answers = {PromptAnswer::Ok, PromptAnswer::Ok};
            chooseEntry(*combo, 2);
            pressButton(page, database.remove);
            ASSERT_EQ(script.ShownIds().size(), 2u);
            EXPECT_EQ(script.ShownIds()[1], kDatabaseChangedOutside);
            EXPECT_TRUE(script.m_shown[1].args[1].ToUtf8().find("záznam smazaný zde byl jinde změněn (nyní „" +
                                                                kRemovedHereRenamedOutside.ToUtf8()) !=
                        std::string::npos)
                << script.m_shown[1].args[1].ToUtf8();
        }
        changeOutside(*database.files, [](auto& aEntries) { aEntries[0].name = kRenamedOutside; });
        chooseEntry(*combo, 0);
        EXPECT_TRUE(renameSelectedEntry(page, database, kRenamedHere));
    }
    CPictureThenEnter enter([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "database-changed-outside"); });
    konec();
    ASSERT_EQ(enter.m_messages.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const SCurveDatabaseFiles& files = *kShownDatabases[i].files;
        SCOPED_TRACE(files.xmlFile);
        const wxString& shown = enter.m_messages[i];
        EXPECT_TRUE(shown.Contains(ToWx(CString::FromUtf8((databaseFolder() / files.xmlFile).string())))) << shown;
        EXPECT_TRUE(shown.Contains(ToWx(FormatPromptText(kDatabaseConflictLines[2], {kRenamedHere, kRenamedOutside}))))
            << shown;
    }
}

// The program's rename holds over another program's rename of the same entry, an entry the
// program removed after another program renamed it stays as renamed there, and the user is told.
TEST(ProgramDatabases, ChangesThatMeetOutsideAreToldAndLoseNothingSaved)
{
    namespace fs = std::filesystem;
    const fs::path home = g_home / "met-outside";
    fs::remove_all(home);
    ASSERT_TRUE(programtest::RunNextStart(home, "ProgramDatabases.DISABLED_ChangesThatMeetOutsideThenKonec"));
    const fs::path shipped = fs::path(KALORIX_SOURCE_DATA) / "Database";
    for (const SShownDatabase& database : kShownDatabases)
    {
        SCOPED_TRACE(database.files->xmlFile);
        std::vector<SCurveDatabaseEntry> before, entries;
        ASSERT_TRUE(ReadCurveDatabaseXmlEntries(shipped, *database.files, before));
        ASSERT_TRUE(ReadCurveDatabaseXmlEntries(home / "Kalorix" / "Database", *database.files, entries));
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].name, kRenamedHere);
        EXPECT_EQ(entries[1].name, before[1].name);
        EXPECT_EQ(entries[2].name, kRemovedHereRenamedOutside);
        EXPECT_EQ(entries[2].times, before[2].times);
    }
    fs::remove_all(home);
}

// Run by the test below as a start of the program of its own: the first cooling curve renamed,
// then a FIFO put at the database's path. "Konec" says at once which file and why and asks;
// kept, the window writes the rename once the file is back. With no window open, the FIFO put
// there again: a new project window does not wait on it either.
TEST(ProgramDatabases, DISABLED_AFifoAtTheDatabaseThenKonecAndANewWindow)
{
    namespace fs = std::filesystem;
    const SShownDatabase& database = kShownDatabases[0];
    const fs::path        file = databaseFolder() / database.files->xmlFile;
    const fs::path        kept = g_home / "database-kept-aside";
    CScriptedPrompt       script;
    CPromptScope          scope(script);
    runCommand(ctrlKeyCommand('N'));
    wxDocument* doc = frame().ActiveProject();
    wxWindow*   page = showDatabasePage(databasePagesOf(doc), database);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(renameSelectedEntry(page, database, kRenamedHere));
    {
        fs::rename(file, kept);
        CFifoGuard fifo(file);
        ASSERT_TRUE(fifo.Made());
        script.m_answers = {PromptAnswer::Ok, PromptAnswer::No};  // the failure; "Ne": the window stays
        EXPECT_FALSE(frame().Close());
        programtest::Settle();
        fifo.Stop();
        EXPECT_FALSE(fifo.Waited()) << "the program waited on the FIFO";
        ASSERT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, kDatabaseCloseQuestion}));
        EXPECT_EQ(script.m_shown[0].args, std::vector<CString>{CString::FromUtf8(file.string())});
        EXPECT_NE(script.m_shown[0].reason.ToUtf8().find("not a regular file"), std::string::npos)
            << script.m_shown[0].reason.ToUtf8();
        EXPECT_TRUE(fs::is_fifo(file));
    }
    fs::rename(kept, file);
    doc->Modify(false);
    runCommand(ctrlKeyCommand('W'));
    EXPECT_EQ(script.ShownIds().size(), 2u);
    EXPECT_EQ(databaseInFile(*database.files)[0].name, kRenamedHere);

    // No window shows the database: a new one reads it, and does not wait on a FIFO there.
    wxDocManager* manager = frame().GetDocumentManager();
    for (wxDocument* open : manager->GetDocumentsVector())
    {
        open->Modify(false);
        manager->CloseDocument(open);
    }
    programtest::Settle();
    ASSERT_TRUE(manager->GetDocumentsVector().empty());
    fs::rename(file, kept);
    {
        CFifoGuard fifo(file);
        ASSERT_TRUE(fifo.Made());
        script.m_answers = {PromptAnswer::Ok};
        runCommand(ctrlKeyCommand('N'));
        fifo.Stop();
        EXPECT_FALSE(fifo.Waited()) << "the program waited on the FIFO";
        EXPECT_EQ(script.ShownIds().size(), 3u) << "the database that did not read is told";
        EXPECT_NE(frame().ActiveProject(), nullptr);
    }
    fs::rename(kept, file);
    konec();
}

// A FIFO where the program reads its cooling-curve database holds neither the write at the end
// nor the load of a new project window; the file keeps the rename written once it is back.
TEST(ProgramDatabases, AFifoAtTheDatabaseIsRefusedAtOnceAtTheWriteAndTheLoad)
{
    namespace fs = std::filesystem;
    const fs::path home = g_home / "fifo-database";
    fs::remove_all(home);
    ASSERT_TRUE(programtest::RunNextStart(home, "ProgramDatabases.DISABLED_AFifoAtTheDatabaseThenKonecAndANewWindow"));
    std::vector<SCurveDatabaseEntry> entries;
    ASSERT_TRUE(ReadCurveDatabaseXmlEntries(home / "Kalorix" / "Database", kCoolingCurveFiles, entries));
    EXPECT_EQ(entries[0].name, kRenamedHere);
    fs::remove_all(home);
}

// --- random sequences of the users of the program's databases -------------------------------------

namespace
{
/// An entry of a database as the user expects to find it.
struct SExpectedEntry
{
    CString name;
    CString note;
    int     points = 0;
    bool    operator==(const SExpectedEntry&) const = default;
};
using ExpectedEntries = std::vector<SExpectedEntry>;

/// The entries of the database file of aFiles in aFolder.
ExpectedEntries entriesInFile(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles)
{
    std::vector<SCurveDatabaseEntry> entries;
    EXPECT_TRUE(ReadCurveDatabaseXmlEntries(aFolder, aFiles, entries)) << aFiles.xmlFile;
    ExpectedEntries expected;
    for (const SCurveDatabaseEntry& e : entries)
        expected.push_back({e.name, e.note, static_cast<int>(e.times.size())});
    return expected;
}

std::string describe(const ExpectedEntries& aEntries)
{
    std::string text;
    for (const SExpectedEntry& e : aEntries)
        text += "\n  \"" + e.name.ToUtf8() + "\" (" + std::to_string(e.points) + " points) \"" + e.note.ToUtf8() + "\"";
    return text;
}

/// A text shown in a multi-line field, line ends aside.
wxString withoutCarriageReturns(wxString aText)
{
    aText.Replace(wxS("\r"), wxEmptyString);
    return aText;
}

/// The seed of DISABLED_RandomSteps, which its starter sets.
constexpr const char* kDatabaseStepsSeed = "KALORIX_TEST_DATABASE_SEED";

/// A user who works with the program's two databases in up to three project windows, one
/// step drawn at a time: a new window (Ctrl+N), the active one closed (Ctrl+W, its project
/// not saved), another window made active, and in the active window's database box the
/// active curve or regime inserted, an entry renamed or described (the entry dialog, or a
/// key typed in the box) or deleted. Names and notes are now and then typed with blanks at
/// their ends: a name loses them, a note keeps them. What the databases should hold is kept
/// beside the program; after each step every open window's boxes must show exactly that.
class CDatabaseUser
{
public:
    CDatabaseUser(unsigned aSeed, const std::filesystem::path& aFolder) : m_random(aSeed), m_seed(aSeed), m_folder(aFolder)
    {
        for (int kind : {0, 1})
            m_expected[kind] = entriesInFile(aFolder, kind == 0 ? kCoolingCurveFiles : kRegimeCurveFiles);
        for (wxDocument* doc : frame().GetDocumentManager()->GetDocumentsVector())
            m_docs.push_back(doc);
    }

    /// aSteps drawn steps; false at the first step after which a window or a message was not
    /// as expected.
    bool Run(int aSteps)
    {
        for (int step = 0; step < aSteps; ++step)
        {
            const std::size_t shown = m_script.m_shown.size();
            m_step.clear();
            m_expectedIds.clear();
            drawStep();
            SCOPED_TRACE("seed " + std::to_string(m_seed) + ", step " + std::to_string(step) + ": " + m_step);
            m_log += "\n  " + std::to_string(step) + ": " + m_step;
            std::vector<std::uint32_t> ids;
            for (std::size_t i = shown; i < m_script.m_shown.size(); ++i)
                ids.push_back(m_script.m_shown[i].id);
            EXPECT_EQ(ids, m_expectedIds);
            checkWindows();
            if (::testing::Test::HasFailure())
            {
                ADD_FAILURE() << "the steps of seed " << m_seed << ":" << m_log;
                return false;
            }
        }
        return true;
    }

    /// "Konec": each changed project's question answered "Ne"; the program ends and the files
    /// hold what the user expects.
    void End()
    {
        m_step = "Konec";
        SCOPED_TRACE("seed " + std::to_string(m_seed) + ": Konec");
        std::vector<std::uint32_t> expectedIds;
        for (wxDocument* doc : m_docs)
            if (doc->IsModified())
            {
                expectedIds.push_back(61699);
                m_script.m_answers.push_back(PromptAnswer::No);
            }
        const std::size_t shown = m_script.m_shown.size();
        programtest::RunCommand(57665);
        std::vector<std::uint32_t> ids;
        for (std::size_t i = shown; i < m_script.m_shown.size(); ++i)
            ids.push_back(m_script.m_shown[i].id);
        EXPECT_EQ(ids, expectedIds);
        EXPECT_TRUE(!MainFrame() || MainFrame()->IsBeingDeleted());
        for (int kind : {0, 1})
        {
            const ExpectedEntries inFile = entriesInFile(m_folder, kind == 0 ? kCoolingCurveFiles : kRegimeCurveFiles);
            EXPECT_EQ(inFile, m_expected[kind]) << kindName(kind) << " in the file:" << describe(inFile)
                                                << "\nexpected:" << describe(m_expected[kind]);
        }
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << "the steps of seed " << m_seed << ":" << m_log;
    }

private:
    static const char* kindName(int aKind) { return aKind == 0 ? "curves" : "regimes"; }
    int  draw(int aCount) { return static_cast<int>(m_random() % static_cast<unsigned>(aCount)); }
    bool chance(int aInCount) { return draw(aInCount) == 0; }

    wxDocument* active() const { return frame().ActiveProject(); }
    static wxWindow* pageOf(const SDatabasePages& aPages, int aKind)
    {
        return aKind == 0 ? static_cast<wxWindow*>(aPages.hardening) : static_cast<wxWindow*>(aPages.tempering);
    }
    static CSXCombo* comboOf(const SDatabasePages& aPages, int aKind)
    {
        return aKind == 0 ? aPages.hardening->DatabaseCombo() : aPages.tempering->DatabaseCombo();
    }
    static int buttonOf(int aKind, int aCurve, int aRegime) { return aKind == 0 ? aCurve : aRegime; }
    static const SCurveDatabaseMessages& messagesOf(int aKind)
    {
        return aKind == 0 ? kCoolingCurveMessages : kRegimeCurveMessages;
    }
    CString freshText(const wchar_t* aStem)
    {
        return CString(aStem) + CString::FromUtf8(std::to_string(++m_texts));
    }
    /// aText now and then with blanks before or after it, as a user may type it.
    CString withBlanks(const CString& aText)
    {
        static const wchar_t* const kBlanks[] = {L"", L"", L" ", L"  "};
        return CString(kBlanks[draw(4)]) + aText + kBlanks[draw(4)];
    }
    bool nameTaken(int aKind, const CString& aName, int aExcept = -1) const
    {
        const ExpectedEntries& entries = m_expected[aKind];
        for (int i = 0; i < static_cast<int>(entries.size()); ++i)
            if (i != aExcept && entries[static_cast<std::size_t>(i)].name == aName)
                return true;
        return false;
    }

    void drawStep()
    {
        const int  windows = static_cast<int>(m_docs.size());
        const bool canOpen = windows < 3;
        for (;;)
        {
            switch (draw(9))
            {
            case 0:
                if (canOpen)
                    return openWindow();
                break;
            case 1:
                if (windows > 0 && chance(2))
                    return closeWindow();
                break;
            case 2:
                if (windows > 1)
                    return switchWindow();
                break;
            case 3:
            case 4:
                if (windows > 0)
                    return insert(draw(2));
                break;
            case 5:
            case 6:
            {
                const int kind = draw(2);
                if (windows > 0 && !m_expected[kind].empty())
                    return rename(kind);
                break;
            }
            case 7:
            case 8:
            {
                const int kind = draw(2);
                if (windows > 0 && !m_expected[kind].empty())
                    return remove(kind);
                break;
            }
            }
            if (windows == 0)
                return openWindow();
        }
    }

    void openWindow()
    {
        m_step = "Ctrl+N";
        // A new project asks the oldest open one to save its changes first; "Storno" ends
        // the New there.
        if (!m_docs.empty() && m_docs.front()->IsModified())
        {
            const bool cancel = chance(4);
            m_step += cancel ? ", \"Storno\" to the oldest project's question" : ", \"Ne\" to the oldest project's question";
            m_expectedIds = {61699};
            m_script.m_answers.push_back(cancel ? PromptAnswer::Cancel : PromptAnswer::No);
            if (cancel)
            {
                wxDocument* before = active();
                runCommand(ctrlKeyCommand('N'));
                EXPECT_EQ(active(), before);
                return;
            }
        }
        runCommand(ctrlKeyCommand('N'));
        wxDocument* doc = active();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(std::find(m_docs.begin(), m_docs.end(), doc), m_docs.end());
        m_docs.push_back(doc);
    }

    void closeWindow()
    {
        wxDocument* doc = active();
        m_step = "Ctrl+W";
        ASSERT_NE(std::find(m_docs.begin(), m_docs.end(), doc), m_docs.end());
        if (doc->IsModified())
        {
            m_step += ", \"Ne\"";
            m_expectedIds = {61699};
            m_script.m_answers.push_back(PromptAnswer::No);
        }
        runCommand(ctrlKeyCommand('W'));
        std::erase(m_docs, doc);
        EXPECT_FALSE(isOpen(doc));
    }

    void switchWindow()
    {
        std::vector<wxDocument*> others;
        for (wxDocument* doc : m_docs)
            if (doc != active())
                others.push_back(doc);
        wxDocument* doc = others[static_cast<std::size_t>(draw(static_cast<int>(others.size())))];
        m_step = "to window " + std::to_string(std::find(m_docs.begin(), m_docs.end(), doc) - m_docs.begin());
        wxDynamicCast(doc->GetFirstView()->GetFrame(), wxMDIChildFrame)->Activate();
        programtest::Settle();
        EXPECT_EQ(active(), doc);
    }

    /// The active window on the page of aKind's database.
    SDatabasePages onPage(int aKind)
    {
        const SDatabasePages pages = databasePagesOf(active());
        EXPECT_TRUE(pages.hardening && pages.tempering);
        if (pages.root && pages.root->SwitchToPage(aKind == 0 ? ProjectPage::CoolingCurves : ProjectPage::Tempering))
            programtest::Settle();
        else
            ADD_FAILURE() << "the page did not come";
        return pages;
    }

    /// "Vložit … do DB >>": the project's active curve or regime, or a new one ("Přidat nový")
    /// with a point or two more, under its own name or one of its own.
    void insert(int aKind)
    {
        const SDatabasePages pages = onPage(aKind);
        m_step = std::string("insert into ") + kindName(aKind);
        CPointCurve* entry = nullptr;
        if (aKind == 0)
        {
            CHardeningDlg& page = *pages.hardening;
            if (!page.Logic().GetActiveCurve() || chance(2))
            {
                page.OnTableCommand(CHardeningDlg::kCurveList, CommandId(kCmdCurveAdd), 0, 0);
                for (int i = draw(3); i > 0; --i)
                    page.OnTableCommand(CHardeningDlg::kPointsTable, CommandId(kCmdPointAdd),
                                        page.Logic().GetActiveCurve()->GetPointCount() + 1, 0);
                if (chance(2))
                {
                    page.Logic().GetActiveCurve()->name = withBlanks(freshText(L"křivka "));
                    page.FillCurveList(page.Logic().GetActiveIndex());
                }
                m_step += " (new)";
            }
            entry = page.Logic().GetActiveCurve();
        }
        else
        {
            CTemperAnnealPage& page = *pages.tempering;
            if (!page.Logic().GetActiveRegime() || chance(2))
            {
                page.OnTableCommand(CTemperAnnealPage::kRegimeTable, CommandId(kCmdRegimeAdd), 0, 0);
                for (int i = draw(3); i > 0; --i)
                    page.OnTableCommand(CTemperAnnealPage::kPointTable, CommandId(kCmdRegimePointAdd),
                                        page.Logic().GetActiveRegime()->GetPointCount() + 1, 0);
                if (chance(2))
                {
                    page.Logic().GetActiveRegime()->name = withBlanks(freshText(L"režim "));
                    page.Refill();
                }
                m_step += " (new)";
            }
            entry = page.Logic().GetActiveRegime();
        }
        programtest::Settle();
        ASSERT_NE(entry, nullptr);
        // The database takes the name without the blanks at its ends.
        const SExpectedEntry added{CString(entry->name).Trim(), entry->note, entry->GetPointCount()};
        m_step += " \"" + added.name.ToUtf8() + "\", " + std::to_string(added.points) + " points";
        if (nameTaken(aKind, added.name))
        {
            m_step += ", name taken";
            m_expectedIds = {kDatabaseNameTaken};
        }
        else
            m_expected[aKind].push_back(added);
        pressButton(pageOf(pages, aKind), buttonOf(aKind, CHardeningDlg::kInsertToDatabase,
                                                   CTemperAnnealPage::kInsertToDatabase));
    }

    /// An entry chosen in the box, then renamed or described in the entry dialog, or a key
    /// typed at the end of its name in the box.
    void rename(int aKind)
    {
        const SDatabasePages pages = onPage(aKind);
        ExpectedEntries&     entries = m_expected[aKind];
        const int            index = draw(static_cast<int>(entries.size()));
        SExpectedEntry&      entry = entries[static_cast<std::size_t>(index)];
        CSXCombo&            combo = *comboOf(pages, aKind);
        chooseEntry(combo, index);
        m_step = std::string(kindName(aKind)) + " entry " + std::to_string(index) + " \"" + entry.name.ToUtf8() + "\"";
        const int how = draw(4);
        if (how == 3)
        {
            // End, x, Tab: the name gets an "x" while it has room for one; a blank typed
            // so leaves it as it was, and the box shows it so.
            const bool blank = chance(3);
            m_step += blank ? ": blank typed in the box" : ": x typed in the box";
            ASSERT_TRUE(focusOn(combo));
            pressKeys({WXK_END, blank ? ' ' : 'x', WXK_TAB});
            if (!blank && entry.name.GetLength() < 20)
                entry.name += L"x";
            return;
        }
        CString name = entry.name;
        CString note = entry.note;
        bool    refused = false;
        if (how == 0)
        {
            note = chance(3) ? withBlanks(freshText(L"popis ")) + L"\r\ndruhý řádek " : withBlanks(freshText(L"popis "));
            m_step += ": description \"" + note.ToUtf8() + "\"";
        }
        else if (how == 1 || entries.size() < 2)
        {
            name = withBlanks(freshText(L"název "));
            m_step += ": name \"" + name.ToUtf8() + "\"";
        }
        else
        {
            const int other = (index + 1 + draw(static_cast<int>(entries.size()) - 1)) % static_cast<int>(entries.size());
            name = withBlanks(entries[static_cast<std::size_t>(other)].name);
            m_step += ": name of entry " + std::to_string(other) + " \"" + name.ToUtf8() + "\"";
        }
        refused = nameTaken(aKind, CString(name).Trim(), index);
        if (refused)
            m_expectedIds = {messagesOf(aKind).duplicateName};
        else
        {
            entry.name = CString(name).Trim();
            entry.note = note;
        }
        bool seen = false;
        programtest::Watch<CDlgEditDBEntry>(
            [&](CDlgEditDBEntry& aDialog) {
                if (seen)
                    return;
                seen = true;
                aDialog.NameEdit()->ChangeValue(ToWx(name));
                wxString typed = ToWx(note);
                typed.Replace(wxS("\r\n"), wxS("\n"));
                aDialog.DescriptionEdit()->ChangeValue(typed);
                EXPECT_EQ(aDialog.TryOk(), !refused);
                if (aDialog.IsModal())
                    aDialog.EndModal(wxID_CANCEL);
            },
            [&] {
                pressButton(pageOf(pages, aKind), buttonOf(aKind, CHardeningDlg::kRenameDatabaseEntry,
                                                           CTemperAnnealPage::kRenameDatabaseEntry));
            });
        EXPECT_TRUE(seen) << "no entry dialog";
    }

    /// An entry chosen in the box and deleted; the question answered OK, or now and then Storno.
    void remove(int aKind)
    {
        const SDatabasePages pages = onPage(aKind);
        ExpectedEntries&     entries = m_expected[aKind];
        const int            index = draw(static_cast<int>(entries.size()));
        chooseEntry(*comboOf(pages, aKind), index);
        const bool cancel = chance(4);
        m_step = std::string("delete ") + kindName(aKind) + " entry " + std::to_string(index) + " \"" +
                 entries[static_cast<std::size_t>(index)].name.ToUtf8() + "\"" + (cancel ? ", Storno" : ", OK");
        m_expectedIds = {messagesOf(aKind).deleteQuestion};
        m_script.m_answers.push_back(cancel ? PromptAnswer::Cancel : PromptAnswer::Ok);
        if (!cancel)
            entries.erase(entries.begin() + index);
        pressButton(pageOf(pages, aKind), buttonOf(aKind, CHardeningDlg::kDeleteFromDatabase,
                                                   CTemperAnnealPage::kDeleteFromDatabase));
    }

    /// Every open window's boxes show the expected names, whole and in order, an entry
    /// selected and its description; the database holds the expected entries.
    void checkWindows()
    {
        const wxDocVector open = frame().GetDocumentManager()->GetDocumentsVector();
        EXPECT_EQ(std::vector<wxDocument*>(open.begin(), open.end()), m_docs);
        for (int kind : {0, 1})
        {
            const ExpectedEntries& entries = m_expected[kind];
            const int              count = static_cast<int>(entries.size());
            for (std::size_t w = 0; w < m_docs.size(); ++w)
            {
                const SDatabasePages pages = databasePagesOf(m_docs[w]);
                ASSERT_TRUE(pages.hardening && pages.tempering);
                CSXCombo&      combo = *comboOf(pages, kind);
                std::vector<CString> shown;
                for (unsigned i = 0; i < combo.GetCount(); ++i)
                    shown.push_back(FromWx(combo.GetString(i)));
                std::vector<CString> names;
                for (const SExpectedEntry& e : entries)
                    names.push_back(e.name);
                EXPECT_EQ(shown, names) << kindName(kind) << " in window " << w;
                const int selected = combo.GetSelection();
                if (count == 0)
                    continue;
                EXPECT_TRUE(selected >= 0 && selected < count) << kindName(kind) << " in window " << w;
                const auto* note = wxDynamicCast(
                    pageOf(pages, kind)->FindWindow(buttonOf(kind, CHardeningDlg::kDatabaseDescription,
                                                            CTemperAnnealPage::kDatabaseNote)),
                    wxTextCtrl);
                if (note && selected >= 0 && selected < count)
                {
                    EXPECT_EQ(withoutCarriageReturns(note->GetValue()),
                              withoutCarriageReturns(ToWx(entries[static_cast<std::size_t>(selected)].note)))
                        << kindName(kind) << " in window " << w;
                }
            }
        }
        SCurveDatabases& databases = *ProgramDatabases();
        ExpectedEntries  held[2];
        for (int i = 0; i < databases.coolingCurves.GetSize(); ++i)
        {
            const CCoolingCurve25& c = *databases.coolingCurves.GetEntry(i);
            held[0].push_back({c.name, c.note, c.GetPointCount()});
        }
        for (int i = 0; i < databases.regimes.GetSize(); ++i)
        {
            const CTemperingCurve20& r = *databases.regimes.GetEntry(i);
            held[1].push_back({r.name, r.note, r.GetPointCount()});
        }
        // With no window open the database is read anew by the next one.
        if (m_docs.empty())
            return;
        for (int kind : {0, 1})
            EXPECT_EQ(held[kind], m_expected[kind]) << kindName(kind) << " held:" << describe(held[kind])
                                                    << "\nexpected:" << describe(m_expected[kind]);
    }

    std::mt19937             m_random;
    unsigned                 m_seed;
    std::filesystem::path    m_folder;
    ExpectedEntries          m_expected[2];  ///< cooling curves, regimes
    std::vector<wxDocument*> m_docs;         ///< the open project windows' projects, oldest first
    CScriptedPrompt          m_script;
    CPromptScope             m_scope{m_script};
    std::string              m_step;
    std::vector<std::uint32_t> m_expectedIds;  ///< the messages the step should show
    std::string              m_log;  ///< the steps so far, for a failure
    int                      m_texts = 0;
};
} // namespace

// Run by the test below as a start of the program of its own, on the seed it is given: a
// random sequence of steps over the databases, then "Konec".
TEST(ProgramDatabases, DISABLED_RandomSteps)
{
    const char* seed = std::getenv(kDatabaseStepsSeed);
    ASSERT_TRUE(seed && *seed);
    CDatabaseUser user(static_cast<unsigned>(std::stoul(seed)), g_home / "Kalorix" / "Database");
    if (user.Run(15))
        user.End();
}

// Random sequences over up to three project windows, each over two starts of the program
// (the second reads what the first wrote): every window always shows the databases as the
// user changed them, and the files hold them after "Konec".
TEST(ProgramDatabases, RandomStepsInSeveralWindowsKeepEveryChange)
{
    namespace fs = std::filesystem;
    for (unsigned seed : {1u, 2u, 3u})
    {
        const fs::path home = g_home / ("random-steps-" + std::to_string(seed));
        fs::remove_all(home);
        for (unsigned start : {0u, 1u})
        {
            SCOPED_TRACE("seed " + std::to_string(seed * 10 + start));
            ::setenv(kDatabaseStepsSeed, std::to_string(seed * 10 + start).c_str(), 1);
            const bool passed = programtest::RunNextStart(home, "ProgramDatabases.DISABLED_RandomSteps");
            ::unsetenv(kDatabaseStepsSeed);
            ASSERT_TRUE(passed);
        }
        fs::remove_all(home);
    }
}

TEST(ProjectWindows, DeletingANeverSavedProjectEmptiesItAndClosesItsResultWindowsWithoutAMessage)
{
    CDurenoxWxDoc* doc = nullptr;
    newQuenchedBar(doc);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->Document()->GetPathName().empty());
    openEveryResultWindow(*doc);
    ASSERT_FALSE(HasFatalFailure());
    clickInputTab(*doc);

    // "Vymazat", confirmed in its dialog: no file was there, so nothing failed to go.
    CEnterInMessageBoxes enter;
    EXPECT_TRUE(opensDialog<CDlgProjectDelete>(32817, wxID_OK));
    EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
    ASSERT_TRUE(isOpen(doc));
    EXPECT_TRUE(resultKinds(*doc).empty());
    const CDurenoxDoc& data = *doc->Document();
    EXPECT_EQ(data.projects.GetSize(), 0);
    EXPECT_EQ(data.curves.GetSize(), 0);
    EXPECT_FALSE(doc->IsModified());

    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ProjectWindows, OneFileIsHeldByOneProjectWindow)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(programtest::CloseEveryProject());
    wxDocManager*  manager = frame().GetDocumentManager();
    const fs::path x1 = g_home / "X1.DXS";
    const fs::path x2 = g_home / "X2.DXS";
    for (const fs::path& file : {x1, x2})
    {
        CDurenoxDoc doc;
        doc.CreateDefaultCurve();
        ASSERT_TRUE(doc.OnSaveDocument(file).ok);
    }
    auto readFile = [](const fs::path& aFile) {
        std::ifstream in(aFile, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    IPrompt&        program = Prompts();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  first = openProject(x1, ProjectPage::Steel);
    CDurenoxWxDoc*  second = openProject(x2, ProjectPage::Steel);
    ASSERT_TRUE(first && second && first != second);
    ASSERT_EQ(frame().ActiveProject(), second);
    const std::size_t windows = windowCount();

    // Opening the first project's file again, by any of its names, brings its window to the
    // front and makes no second window.
    const fs::path link = g_home / "odkaz na X1.DXS";
    fs::create_symlink(x1, link);
    const std::pair<const char*, std::function<wxDocument*()>> opens[] = {
        {"Open", [&] {
             script.m_files = {x1};
             return manager->CreateDocument(wxString(), 0);
         }},
        {"the same name", [&] { return manager->CreateDocument(PathToWx(x1), wxDOC_SILENT); }},
        {"another spelling", [&] { return manager->CreateDocument(PathToWx(g_home / "." / "X1.DXS"), wxDOC_SILENT); }},
        {"a link", [&] { return manager->CreateDocument(PathToWx(link), wxDOC_SILENT); }},
    };
    for (const auto& [name, open] : opens)
    {
        SCOPED_TRACE(name);
        second->Activate();
        programtest::Settle();
        ASSERT_EQ(frame().ActiveProject(), second);
        EXPECT_EQ(open(), first);
        programtest::Settle();
        EXPECT_EQ(frame().ActiveProject(), first);
        EXPECT_EQ(manager->GetDocumentsVector().size(), 2u);
        EXPECT_EQ(windowCount(), windows);
    }
    EXPECT_TRUE(script.ShownIds().empty());

    // Save As in the second window onto the first one's file is refused by name: nothing is
    // written, and the project keeps its file, its name and its change.
    second->Activate();
    programtest::Settle();
    const std::vector<char> held = readFile(x1);
    second->Document()->curves[0]->name = L"druhé okno";
    second->Modify(true);
    for (const fs::path& target : {x1, link})
    {
        SCOPED_TRACE(target.string());
        script.m_shown.clear();
        script.m_files = {target};
        EXPECT_FALSE(second->SaveAs());
        programtest::Settle();
        ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{30023});
        EXPECT_EQ(script.m_shown[0].args, std::vector<CString>{CString::FromUtf8(target.string())});
        EXPECT_EQ(readFile(x1), held);
        EXPECT_EQ(PathFromWx(second->GetFilename()), x2);
        EXPECT_TRUE(second->IsModified());
        auto* window = wxDynamicCast(second->GetFirstView()->GetFrame(), wxDocMDIChildFrame);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->GetTitle().StartsWith(wxS("Projekt: X2 - "))) << window->GetTitle();
    }
    // As the user meets it: the program's own message box, answered by Enter.
    {
        CMessagesOnScreen onScreen(program);
        CPromptScope      shown(onScreen);
        CPictureThenEnter enter([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "save-as-onto-an-open-project"); });
        onScreen.m_files = {x1};
        EXPECT_FALSE(second->SaveAs());
        programtest::Settle();
        EXPECT_EQ(onScreen.ShownIds(), std::vector<std::uint32_t>{30023});
        ASSERT_EQ(enter.m_messages.size(), 1u);
        EXPECT_TRUE(enter.m_messages[0].Contains(PathToWx(x1))) << enter.m_messages[0];
        EXPECT_FALSE(enter.m_neverReady);
        EXPECT_EQ(readFile(x1), held);
    }

    // Each window saves its own file (Save As asks before it replaces it); the other's edit is
    // in the other file.
    script.m_files = {x2};
    script.m_answers = {PromptAnswer::Yes};
    EXPECT_TRUE(second->SaveAs());
    first->Document()->curves[0]->name = L"první okno";
    first->Modify(true);
    EXPECT_TRUE(first->Save());
    for (const auto& [file, name] : {std::pair{x1, L"první okno"}, std::pair{x2, L"druhé okno"}})
    {
        CDurenoxDoc written;
        ASSERT_TRUE(written.OnOpenDocument(file).ok);
        EXPECT_EQ(written.curves[0]->name, CString(name));
    }
    EXPECT_TRUE(programtest::CloseEveryProject());
    EXPECT_NE(manager->CreateNewDocument(), nullptr);
    programtest::Settle();
}

// Save As with a name typed without ".DXS" asks about the project file it will write, once, in
// the program's own message box: Enter keeps that file byte for byte, "Ano" writes it. Save of
// a project never saved goes the same way.
TEST(ProjectWindows, SaveAsAsksAboutTheProjectFileItWillWrite)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(programtest::CloseEveryProject());
    wxDocManager*  manager = frame().GetDocumentManager();
    const fs::path x3 = g_home / "X3.DXS";
    {
        CDurenoxDoc closed;
        closed.CreateDefaultCurve();
        closed.curves[0]->name = L"zavřený";
        ASSERT_TRUE(closed.OnSaveDocument(x3).ok);
    }
    auto readFile = [](const fs::path& aFile) {
        std::ifstream in(aFile, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> kept = readFile(x3);
    auto* doc = wxDynamicCast(manager->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    doc->Document()->CreateDefaultCurve();
    doc->Document()->curves[0]->name = L"nový";
    doc->Modify(true);
    const wxString title = doc->GetUserReadableName();

    IPrompt& program = Prompts();
    // The toolkit's file dialog of Save As never asks itself: the program's question is the
    // only one.
    {
        struct SFileDialogStyle : wxModalDialogHook
        {
            std::optional<bool> overwritePrompt;
            int Enter(wxDialog* aDialog) override
            {
                if (auto* dialog = dynamic_cast<wxFileDialog*>(aDialog))
                    overwritePrompt = dialog->HasFdFlag(wxFD_SAVE) && dialog->HasFdFlag(wxFD_OVERWRITE_PROMPT);
                return wxID_CANCEL;
            }
            void Exit(wxDialog*) override {}
        } fileDialog;
        fileDialog.Register();
        EXPECT_FALSE(doc->SaveAs());
        fileDialog.Unregister();
        EXPECT_EQ(fileDialog.overwritePrompt, std::optional<bool>(false));
    }
    CScriptedPrompt script;
    CPromptScope    scope(script);
    // As the user meets it: the program's message box, answered by Enter, the file picker
    // leaving the question to the program.
    {
        CMessagesOnScreen onScreen(program);
        CPromptScope      shown(onScreen);
        CPictureThenEnter enter([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "save-as-replace-question"); });
        onScreen.m_files = {g_home / "X3"};
        EXPECT_FALSE(doc->SaveAs());
        programtest::Settle();
        ASSERT_EQ(onScreen.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
        EXPECT_EQ(onScreen.m_shown[0].args, std::vector<CString>{CString::FromUtf8(x3.string())});
        ASSERT_EQ(enter.m_messages.size(), 1u);
        EXPECT_TRUE(enter.m_messages[0].Contains(PathToWx(x3))) << enter.m_messages[0];
        EXPECT_FALSE(enter.m_neverReady);
        ASSERT_EQ(onScreen.m_fileRequests.size(), 2u);  // No: the picker again, with the name asked about
        EXPECT_TRUE(onScreen.m_fileRequests[0].save);
        EXPECT_EQ(onScreen.m_fileRequests[1].fileName, CString(L"X3.DXS"));
    }
    EXPECT_EQ(readFile(x3), kept);
    EXPECT_FALSE(doc->GetDocumentSaved());
    EXPECT_EQ(doc->GetUserReadableName(), title);
    EXPECT_TRUE(doc->IsModified());

    // Save of the never-saved project: the same question, and Enter the same answer.
    script.m_files = {g_home / "X3"};
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
    EXPECT_EQ(readFile(x3), kept);

    // "Ano": the project is written there and goes by that file.
    script.m_shown.clear();
    script.m_files = {g_home / "X3"};
    script.m_answers = {PromptAnswer::Yes};
    EXPECT_TRUE(doc->SaveAs());
    programtest::Settle();
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
    EXPECT_EQ(PathFromWx(doc->GetFilename()), x3);
    CDurenoxDoc written;
    ASSERT_TRUE(written.OnOpenDocument(x3).ok);
    EXPECT_EQ(written.curves[0]->name, CString(L"nový"));
    EXPECT_FALSE(fs::exists(g_home / "X3"));
    EXPECT_TRUE(programtest::CloseEveryProject());
    EXPECT_NE(manager->CreateNewDocument(), nullptr);
    programtest::Settle();
}

// A dot in a typed name, or at its end, is no extension: Save As writes the project file of the
// name with ".DXS", which the Open dialog lists, and the report goes by that file's name; where
// that file exists the question is about it, in the program's own message box, and Enter
// keeps it byte for byte.
TEST(ProjectWindows, SaveAsGivesANameWithADotItsExtension)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(programtest::CloseEveryProject());
    wxDocManager*  manager = frame().GetDocumentManager();
    const fs::path folder = g_home / "tečky";
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto* doc = wxDynamicCast(manager->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    doc->Document()->CreateDefaultCurve();
    doc->Modify(true);
    const SFileFilter opened = CDurenoxWxDoc::ProjectFileFilter();

    IPrompt&        program = Prompts();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    struct SRow
    {
        const char* typed;
        const char* written;
    };
    for (const SRow& row : {SRow{"Kalení 1.5", "Kalení 1.5.DXS"}, SRow{"X3.", "X3.DXS"}})
    {
        SCOPED_TRACE(row.typed);
        const fs::path written = folder / fs::u8path(row.written);
        script.m_shown.clear();
        script.m_files = {folder / fs::u8path(row.typed)};
        EXPECT_TRUE(doc->SaveAs());
        programtest::Settle();
        EXPECT_TRUE(script.ShownIds().empty());
        EXPECT_EQ(PathFromWx(doc->GetFilename()), written);
        EXPECT_TRUE(fs::is_regular_file(written));
        EXPECT_FALSE(fs::exists(folder / fs::u8path(row.typed)));
        bool listed = false;
        for (const wxString& pattern : wxSplit(ToWx(opened.patterns), ';'))
            listed = listed || wxMatchWild(pattern, PathToWx(written.filename()));
        EXPECT_TRUE(listed) << "the Open dialog shows " << opened.patterns.ToUtf8();
        EXPECT_EQ(doc->Document()->ReportProjectName(), CString::FromUtf8(written.stem().string()));
    }

    const fs::path kalení = folder / fs::u8path("Kalení 1.5.DXS");
    std::ifstream in(kalení, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    doc->Document()->curves[0]->name = L"jiný";
    doc->Modify(true);
    {
        CMessagesOnScreen    onScreen(program);
        onScreen.m_files = {folder / fs::u8path("Kalení 1.5")};
        CPromptScope         shown(onScreen);
        CPictureThenEnter    enter([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "save-as-name-with-a-dot"); });
        EXPECT_FALSE(doc->SaveAs());
        programtest::Settle();
        ASSERT_EQ(onScreen.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
        EXPECT_EQ(onScreen.m_shown[0].args, std::vector<CString>{CString::FromUtf8(kalení.string())});
        ASSERT_EQ(enter.m_messages.size(), 1u);
        EXPECT_TRUE(enter.m_messages[0].Contains(PathToWx(kalení))) << enter.m_messages[0];
        EXPECT_FALSE(enter.m_neverReady);
    }
    std::ifstream again(kalení, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), kept);
    EXPECT_EQ(PathFromWx(doc->GetFilename()), folder / "X3.DXS");
    doc->Modify(false);
    EXPECT_TRUE(programtest::CloseEveryProject());
    EXPECT_NE(manager->CreateNewDocument(), nullptr);
    programtest::Settle();
    fs::remove_all(folder);
}

TEST(FileDialogs, ExportsStartInTheReportsFolderAndImportsInTheImportsFolder)
{
    wxDocument* doc = frame().GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    auto* view = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SwitchToPage(ProjectPage::CoolingCurves));
    auto* page = dynamic_cast<CHardeningDlg*>(view->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GraphWindow(), nullptr);
    C2DLabel* graph = page->GraphWindow()->GetGraphLabel();
    ASSERT_NE(graph, nullptr);

    CScriptedPrompt script;
    CPromptScope    scope(script);
    page->OnTableCommand(0, CommandId(kCmdCurveImport), 0, 0);  // cancelled in the picker
    graph->OnExportExcel();                                    // likewise
    const CAppSettings& settings = App()->Settings();
    ASSERT_EQ(script.m_fileRequests.size(), 2u);
    EXPECT_FALSE(script.m_fileRequests[0].save);
    EXPECT_EQ(script.m_fileRequests[0].folder, std::filesystem::path(settings.m_importsFolder.ToUtf8()));
    EXPECT_TRUE(script.m_fileRequests[1].save);
    EXPECT_EQ(script.m_fileRequests[1].folder, std::filesystem::path(settings.m_reportsFolder.ToUtf8()));
    EXPECT_FALSE(settings.m_importsFolder.IsEmpty());
    EXPECT_NE(settings.m_importsFolder, settings.m_reportsFolder);

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(Dialogs, GroupBoxesAreAsWideAsTheirLabels)
{
    // The structure window's options: a label far wider than its check boxes.
    CDlgStructOptions structure(&frame(), {true, true, true, true, true});
    CMechanicalFrameDlg properties(&frame(), true, false);
    for (wxDialog* dialog : std::initializer_list<wxDialog*>{&structure, &properties})
    {
        dialog->Show();
        programtest::Settle();
        int boxes = 0;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* box = dynamic_cast<wxStaticBox*>(child))
            {
                ++boxes;
                EXPECT_GE(box->GetSize().x, box->GetTextExtent(box->GetLabel()).x + 20) << box->GetLabel();
                EXPECT_LE(box->GetRect().GetRight(), dialog->GetClientSize().x) << box->GetLabel();
            }
        EXPECT_EQ(boxes, 1);
        if (dialog == &structure)
            programtest::SaveWindowPicture(*dialog, "results-structure-options");
        dialog->Hide();
    }
}

TEST_F(ProjectWithResults, TheReopenedBodyPageDrawsItsTemperatureScaleWithItsColours)
{
    // The page's preview takes the project before its window can take its drawing context.
    CDurenoxWxDoc* doc = openProject(s_file, ProjectPage::Bodies);
    ASSERT_NE(doc, nullptr);
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    auto* page = root ? dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies)) : nullptr;
    ASSERT_NE(page, nullptr);
    ContourSpace::CContourManager* plot = page->PreviewWindow()->GetManager();
    wxWindow* canvas = ContourSpace::CPlotCanvas::FromPlotWindow(plot->GetWindow());
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(WaitFor([&] { return plot->WasPaintedOnce(); }));
    canvas->Refresh();
    canvas->Update();
    programtest::Settle();

    // The scale stands at the left, left of the body: its colour bar is there in full colour.
    const wxSize size = canvas->GetClientSize();
    wxBitmap     shown(size.x, size.y, 24);
    {
        wxMemoryDC memory(shown);
        wxClientDC screen(canvas);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    const wxImage image = shown.ConvertToImage();
    int coloured = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < std::min(60, size.x); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 150;
        }
    EXPECT_GT(coloured, 1000);
    // The body list's columns share the list's width as it is shown.
    CTableEx* list = page->BodyList();
    int       columns = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        columns += list->GetColSize(c);
    EXPECT_EQ(columns, list->GetClientSize().x);
    EXPECT_GT(list->GetClientSize().x, 300);
    programtest::SaveWindowPicture(frame(), "app-bodies-page-reopened");

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

namespace
{
/// The page the help window shows; empty while it is not shown.
wxString shownHelpPage()
{
    wxHtmlHelpController* help = App()->HelpController();
    if (!help || !help->GetFrame() || !help->GetFrame()->IsShown())
        return wxString();
    return help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().AfterLast(wxS('/'));
}

/// Whether the toolbar's hardness converter opens its dialog (closed again at once).
bool converterOpens()
{
    return opensDialog<CDlgHardConvert>(32838, wxID_CANCEL);
}
} // namespace

TEST_F(ProjectWithResults, HelpPointerConverterAndReportEntryAnswerInEveryProjectWindow)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openWithResults();
    ASSERT_NE(doc, nullptr);

    // The converter opens over each of the project's windows; a report entry can be added from
    // each but the thermal balance, which gives none. (The point window, which had the focus,
    // gives it back first: while it has it, it is the project's active view.)
    clickInputTab(*doc);
    bool balance = false;
    for (wxWindow* child : frame().GetClientWindow()->GetChildren())
    {
        auto* window = wxDynamicCast(child, wxDocMDIChildFrame);
        if (!window || window->GetDocument() != doc)
            continue;
        window->Activate();
        programtest::Settle();
        EXPECT_TRUE(converterOpens()) << window->GetTitle();
        const bool isBalance = doc->ActiveView() == ResultViewKind::ThermalWork ||
                               doc->ActiveView() == ResultViewKind::ThermalBalance;
        balance = balance || isBalance;
        EXPECT_EQ(programtest::CommandEnabled(32819), !isBalance) << window->GetTitle();
    }
    EXPECT_TRUE(balance);

    // The point window had the project's commands and gave them up when the main window took
    // the focus back: with another project open no view is current, and the commands still
    // reach the project of the active tab.
    ASSERT_GE(frame().GetDocumentManager()->GetDocumentsVector().size(), 2u);
    wxView* current = frame().GetDocumentManager()->GetCurrentView();
    if (current)
        frame().GetDocumentManager()->ActivateView(current, false);
    ASSERT_EQ(frame().GetDocumentManager()->GetCurrentView(), nullptr);
    EXPECT_TRUE(converterOpens());
    EXPECT_TRUE(programtest::CommandEnabled(32826));

    // The help button's pointer: a click on a property pane gives the contents, one on the
    // input frame the topic of its shown page; Esc ends the pointer without help.
    CMechanicalView* pane = nullptr;
    for (wxView* view : doc->GetViewsVector())
        if (!pane)
            pane = wxDynamicCast(view, CMechanicalView);
    ASSERT_NE(pane, nullptr);
    auto* properties = wxDynamicCast(CContourPaneFrame::GetOwnerFrame(pane->GetFrame()), wxMDIChildFrame);
    ASSERT_NE(properties, nullptr);
    const std::pair<std::function<wxWindow*()>, const char*> clicks[] = {
        {[&] {
             properties->Activate();
             return pane->GetCanvas();
         },
         "index.html"},
        {[&] {
             programtest::RunCommand(32816);
             return doc->GetFirstView()->GetFrame();
         },
         "bodies.html"},
    };
    for (const auto& [show, page] : clicks)
    {
        wxWindow* target = show();
        programtest::Settle();
        programtest::RunCommand(57669);
        EXPECT_TRUE(frame().HasCapture());
        wxUIActionSimulator mouse;
        mouse.MouseMove(target->ClientToScreen(wxPoint(target->GetClientSize().x / 2, target->GetClientSize().y / 2)));
        programtest::Settle();
        mouse.MouseClick();
        EXPECT_TRUE(WaitFor([] { return !shownHelpPage().empty(); })) << page;
        EXPECT_EQ(shownHelpPage(), wxString(page));
        EXPECT_FALSE(frame().HasCapture());
        App()->HelpController()->GetFrame()->Close(true);
        programtest::Settle();
    }
    programtest::RunCommand(57669);
    ASSERT_TRUE(frame().HasCapture());
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&frame());
    frame().ProcessWindowEvent(escape);
    EXPECT_FALSE(frame().HasCapture());
    EXPECT_TRUE(shownHelpPage().empty());

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST_F(ProjectWithResults, ThePlotsPrintPreviewSpeaksCzechAndZoomsFromItsOnePicture)
{
    CDurenoxWxDoc* doc = openWithResults();
    ASSERT_NE(doc, nullptr);
    CMechanicalView* pane = activateMechanicalPane(*doc);
    ASSERT_NE(pane, nullptr);
    programtest::SaveWindowPicture(frame(), "app-result-windows");

    // "Tisk > Náhled" of the pane's menu.
    wxCommandEvent command(wxEVT_MENU, ContourSpace::kCmdPrintPreview);
    pane->ProcessEvent(command);
    wxPreviewFrame* preview = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = wxDynamicCast(window, wxPreviewFrame); found && found->IsShown())
                preview = found;
        return preview != nullptr;
    }));
    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    auto* picture = dynamic_cast<CPreviewPrintout*>(pages->GetPrintout());
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(WaitFor([&] { return picture->RenderCount() > 0; }));
    for (int zoom : {150, 50, 100})
    {
        pages->SetZoom(zoom);
        pages->RenderPage(1);
    }
    EXPECT_EQ(picture->RenderCount(), 1);
    EXPECT_EQ(preview->GetTitle(), wxString::FromUTF8("Náhled"));
    EXPECT_EQ(preview->FindWindow(wxID_PREVIEW_CLOSE)->GetLabel(), wxString::FromUTF8("&Zavřít"));
    EXPECT_EQ(preview->GetStatusBar()->GetStatusText(), wxS("Strana 1 z 1"));
    programtest::SaveWindowPicture(*preview, "print-preview");
    preview->Close(true);
    programtest::Settle();

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST_F(ProjectWithResults, ACoolingRunClosesTheProjectsResultWindowsAndShowsItsInputWindow)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openWithResults();
    ASSERT_NE(doc, nullptr);

    programtest::SCoolingPageShown shown;
    programtest::RunCommand(32816);
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(shown));
    ASSERT_EQ(shown.doc, doc);
    // Another project beside it, and the result window whose tab stands next to the other
    // project's in front as the run begins: once that window has gone, the toolkit would show
    // the other project; the run brings this project's input window to the front.
    wxDocument* other = frame().GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(other, nullptr);
    programtest::Settle();
    wxMDIChildFrame* lastResult = nullptr;
    for (wxWindow* child : frame().GetClientWindow()->GetChildren())
        if (auto* window = wxDynamicCast(child, wxDocMDIChildFrame);
            window && window->GetDocument() == doc && window != doc->GetFirstView()->GetFrame())
            lastResult = window;
    ASSERT_NE(lastResult, nullptr);
    lastResult->Activate();
    programtest::Settle();
    ASSERT_EQ(frame().GetActiveChild(), lastResult);
    script.m_answers = {PromptAnswer::Ok};  // asked when points are chosen: the run goes on
    programtest::RunCoolingCalculation(*shown.page);
    programtest::Settle();

    EXPECT_TRUE(resultKinds(*doc).empty());
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::Root);
    ASSERT_NE(frame().GetActiveChild(), nullptr);
    EXPECT_EQ(frame().GetActiveChild(), doc->GetFirstView()->GetFrame());
    EXPECT_TRUE(frame().GetActiveChild()->IsShown());

    other->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(other));
    programtest::Settle();
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

// The structure run of the body page refused before it starts (its repeat question answered
// No, a stored tempering temperature out of range) leaves every result window open; the run
// that goes ahead closes them.
TEST_F(ProjectWithResults, ARefusedStructureRunKeepsTheResultWindows)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openWithResults();
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    auto*        root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    programtest::RunCommand(32816);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    const std::multiset<ResultViewKind> open = resultKinds(*doc);
    ASSERT_FALSE(open.empty());

    script.m_shown.clear();
    script.m_answers = {PromptAnswer::No};
    programtest::RunCommand(32827);
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{3402});
    EXPECT_EQ(resultKinds(*doc), open) << "the run was not repeated";

    C2DFEMProject25& record = *data.projects[0];
    const double     stored = record.temperTemperature;
    record.temperMode = C2DFEMProject25::kSimpleTempering;
    record.temperTemperature = 5000.0;
    script.m_shown.clear();
    programtest::RunCommand(32827);
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{3530});
    EXPECT_EQ(resultKinds(*doc), open) << "the tempering was refused";

    record.temperTemperature = stored;
    record.temperTime = record.temperTime + 1.0;  // another tempering: the run goes ahead
    script.m_shown.clear();
    // Its progress window is answered by OK once the run has ended.
    programtest::Watch<CDlgProgress>(
        [](CDlgProgress& aDialog) {
            if (aDialog.IsModal() && !aDialog.IsRunning() && aDialog.Button()->GetLabel() == wxS("OK"))
            {
                wxCommandEvent click(wxEVT_BUTTON, CDlgProgress::kButtonId);
                click.SetEventObject(aDialog.Button());
                aDialog.Button()->GetEventHandler()->ProcessEvent(click);
            }
        },
        [] { programtest::RunCommand(32827); });
    EXPECT_TRUE(WaitFor([&] { return data.busy == 0; }));
    programtest::Settle();
    EXPECT_TRUE(script.ShownIds().empty());
    EXPECT_EQ(resultKinds(*doc).count(ResultViewKind::Mechanical), 0u);

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(Questions, EnterInEachDeleteQuestionKeepsWhatItAsksAbout)
{
    auto* doc = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    CDurenoxDoc& data = *doc->Document();
    data.CreateDefaultCurve();
    data.CreateDefaultRegime();
    auto body = std::make_unique<C2DFEMProject25>();
    body->name = L"tyč";
    data.projects.Add(std::move(body));
    data.config.currentBody = 0;
    doc->UpdateAllViews();
    programtest::Settle();
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    auto* hardening = dynamic_cast<CHardeningDlg*>(root->GetPage(ProjectPage::CoolingCurves));
    auto* tempering = dynamic_cast<CTemperAnnealPage*>(root->GetPage(ProjectPage::Tempering));
    auto* bodies = dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies));
    ASSERT_TRUE(hardening && tempering && bodies);

    // The program's own message boxes, Enter pressed in each.
    CEnterInMessageBoxes enter;
    struct SQuestion
    {
        const char*           what;
        ProjectPage           page;
        std::uint32_t         id;
        std::function<void()> ask;
        std::function<int()>  count;
    };
    const SQuestion questions[] = {
        {"project curve", ProjectPage::CoolingCurves, 3238,
         [&] { hardening->Logic().ExecuteCurveCommand(kCmdCurveDelete, 1); }, [&] { return data.curves.GetSize(); }},
        {"database curve", ProjectPage::CoolingCurves, 3238, [&] { hardening->Logic().OnDeleteFromDatabase(0); },
         [&] { return hardening->Logic().Database().GetSize(); }},
        {"regime", ProjectPage::Tempering, 3239,
         [&] { tempering->Logic().ExecuteRegimeCommand(kCmdRegimeDelete, 1); }, [&] { return data.regimes.GetSize(); }},
        {"database regime", ProjectPage::Tempering, 3239, [&] { tempering->Logic().OnDeleteFromDatabase(0); },
         [&] { return tempering->Logic().Database().GetSize(); }},
        {"body", ProjectPage::Bodies, 3303, [&] { bodies->RunCommand(kCmdBodyDelete, 1); },
         [&] { return data.projects.GetSize(); }},
    };
    for (const SQuestion& question : questions)
    {
        SCOPED_TRACE(question.what);
        ASSERT_TRUE(root->SwitchToPage(question.page));
        programtest::Settle();
        const int before = question.count();
        ASSERT_GT(before, 0);
        const std::size_t asked = enter.m_messages.size();
        question.ask();
        programtest::Settle();
        ASSERT_EQ(enter.m_messages.size(), asked + 1);
        EXPECT_TRUE(enter.m_messages.back().StartsWith(CatalogueText(question.id).BeforeFirst(wxS('%'))))
            << enter.m_messages.back();
        EXPECT_FALSE(enter.m_neverReady);
        EXPECT_EQ(question.count(), before);
    }

    root->SwitchToPage(ProjectPage::Steel);
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(MenuHelp, EveryCommandOfTheMenusHasItsPageInTheHelpBook)
{
    const std::filesystem::path book =
        std::filesystem::path(App()->Settings().GetHelpFilePath().ToUtf8()).parent_path();
    std::ifstream     project(book / "kalorix.hhp");
    const std::string listed((std::istreambuf_iterator<char>(project)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(listed.empty()) << book;
    std::set<std::string> pages;
    const std::unique_ptr<wxMenuBar> bars[] = {std::unique_ptr<wxMenuBar>(CreateProjectMenuBar()),
                                               std::unique_ptr<wxMenuBar>(CreateDefaultMenuBar())};
    for (const std::unique_ptr<wxMenuBar>& bar : bars)
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            for (const wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
            {
                if (item->IsSeparator())
                    continue;
                const int   command = CommandOfHighId(item->GetId());
                const char* page = HelpPageForContext(0x10000u + static_cast<std::uint32_t>(command));
                ASSERT_NE(page, nullptr) << command;
                EXPECT_TRUE(std::filesystem::is_regular_file(book / page)) << page;
                EXPECT_NE(listed.find(std::string("\n") + page + "\n"), std::string::npos) << page;
                pages.insert(page);
            }
    // One page a command: the menus hold 13 commands, "Konec" and "Co je to Kalorix" in both.
    EXPECT_EQ(pages.size(), 13u);
}

TEST(MenuHelp, F1OnAHighlightedMenuItemOpensTheTopicOfItsCommand)
{
    wxDocManager* manager = frame().GetDocumentManager();
    wxDocument*   doc = manager->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    const std::size_t projects = manager->GetDocumentsVector().size();
    frame().Raise();
    ASSERT_TRUE(WaitFor([] { return frame().IsActive(); }));

    // F10 opens "Projekt", Down highlights "Nový", F1 asks for its help: the command itself
    // does not run.
    wxUIActionSimulator keys;
    keys.Char(WXK_F10);
    programtest::Settle();
    keys.Char(WXK_DOWN);
    programtest::Settle();
    keys.Char(WXK_F1);
    EXPECT_TRUE(WaitFor([] { return !shownHelpPage().empty(); }));
    EXPECT_EQ(shownHelpPage(), wxS("new.html"));
    EXPECT_EQ(manager->GetDocumentsVector().size(), projects);
    if (App()->HelpController() && App()->HelpController()->GetFrame())
        App()->HelpController()->GetFrame()->Close(true);
    programtest::Settle();

    doc->Modify(false);
    EXPECT_TRUE(manager->CloseDocument(doc));
    programtest::Settle();
}

TEST(MainWindowKeys, CtrlNCtrlOAndF1WorkOnceTheProjectWindowWithTheKeyboardHasClosed)
{
    wxDocManager* manager = frame().GetDocumentManager();
    ASSERT_TRUE(programtest::CloseEveryProject());
    frame().Raise();
    ASSERT_TRUE(WaitFor([] { return frame().IsActive(); }));

    CScriptedPrompt     script;  // the Open dialog is cancelled
    CPromptScope        scope(script);
    wxUIActionSimulator input;
    // The keyboard in the pages of aDoc's window, as a click there gives it; then Ctrl+W.
    auto closeByKey = [&](wxDocument& aDoc) {
        auto* root = wxDynamicCast(aDoc.GetFirstView(), CRootView);
        ASSERT_NE(root, nullptr);
        root->GetTabCtrl()->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == root->GetTabCtrl(); }));
        aDoc.Modify(false);
        const std::size_t before = manager->GetDocumentsVector().size();
        input.Char('W', wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([&] { return manager->GetDocumentsVector().size() == before - 1; }));
        programtest::Settle();
    };
    auto closeHelp = [] {
        if (wxWindow* help = App()->HelpController() ? App()->HelpController()->GetFrame() : nullptr)
            help->Close(true);
        programtest::Settle();
        frame().Raise();
        EXPECT_TRUE(WaitFor([] { return frame().IsActive(); }));
    };

    // The last project closed, a click in the empty window, then each key.
    const struct
    {
        const char*           name;
        int                   key;
        int                   modifiers;
        std::function<bool()> happened;
    } keys[] = {
        {"Ctrl+N", 'N', wxMOD_CONTROL, [&] { return manager->GetDocumentsVector().size() == 1; }},
        {"Ctrl+O", 'O', wxMOD_CONTROL,
         [&] { return script.m_fileRequests.size() == 1 && !script.m_fileRequests[0].save; }},
        {"F1", WXK_F1, wxMOD_NONE, [] { return shownHelpPage() == wxS("index.html"); }},
    };
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.name);
        wxDocument* doc = manager->GetDocumentsVector().empty() ? manager->CreateNewDocument()
                                                                : manager->GetDocumentsVector().front();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
        programtest::Settle();
        ASSERT_NO_FATAL_FAILURE(closeByKey(*doc));
        ASSERT_TRUE(manager->GetDocumentsVector().empty());

        wxWindow*    client = frame().GetClientWindow();
        const wxSize size = client->GetClientSize();
        input.MouseMove(client->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
        programtest::Settle();
        input.MouseClick();
        programtest::Settle();
        input.Char(key.key, key.modifiers);
        EXPECT_TRUE(WaitFor(key.happened));
    }
    closeHelp();

    // With a project left beside the one closed, F1 gives the page shown in it.
    wxDocument* left = manager->CreateNewDocument();
    ASSERT_NE(left, nullptr);
    programtest::Settle();
    wxDocument* closed = manager->CreateNewDocument();
    ASSERT_NE(closed, nullptr);
    programtest::Settle();
    ASSERT_NO_FATAL_FAILURE(closeByKey(*closed));
    ASSERT_EQ(frame().ActiveProject(), left);
    input.Char(WXK_F1);
    EXPECT_TRUE(WaitFor([] { return shownHelpPage() == wxS("steel.html"); }));
    closeHelp();
}

// Last of the suite: it closes every project and leaves a new one, as the program starts.
TEST_F(ProjectWithResults, NewAndOpenAskTheFirstProjectToSaveAndCloseItsResultWindows)
{
    wxDocManager* manager = frame().GetDocumentManager();
    ASSERT_TRUE(programtest::CloseEveryProject());

    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  first = openWithResults();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(manager->GetDocumentsVector().front(), first);
    const std::filesystem::path other = g_home / "druhý projekt.DXS";
    std::filesystem::copy_file(s_file, other, std::filesystem::copy_options::overwrite_existing);
    // "Yes" writes the project's file: it is put back as it was at the end.
    const std::filesystem::path saved = g_home / "projekt před uložením.DXS";
    std::filesystem::copy_file(s_file, saved, std::filesystem::copy_options::overwrite_existing);

    const std::pair<const char*, std::function<wxDocument*()>> commands[] = {
        {"New", [&] { return manager->CreateNewDocument(); }},
        {"Open", [&] { return manager->CreateDocument(PathToWx(other), wxDOC_SILENT); }},
    };
    for (const auto& [name, run] : commands)
    {
        SCOPED_TRACE(name);
        if (resultKinds(*first).empty())
        {
            first->ShowInputFrame();
            programtest::Settle();
            ASSERT_NO_FATAL_FAILURE(openEveryResultWindow(*first));
        }
        const std::size_t results = resultKinds(*first).size();
        script.m_shown.clear();

        // A changed first project is asked to save; Cancel ends the command, and nothing of
        // the first project closes.
        first->Modify(true);
        script.m_answers = {PromptAnswer::Cancel};
        EXPECT_EQ(run(), nullptr);
        programtest::Settle();
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699}));
        EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
        EXPECT_EQ(resultKinds(*first).size(), results);

        // No: the other project opens; the first one loses its result windows and stays with
        // its input window.
        script.m_answers = {PromptAnswer::No};
        wxDocument* second = run();
        ASSERT_NE(second, nullptr);
        programtest::Settle();
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699, 61699}));
        EXPECT_TRUE(resultKinds(*first).empty());
        EXPECT_EQ(windowCount(), 2u);
        EXPECT_TRUE(isOpen(first));
        EXPECT_TRUE(first->IsModified()) << "its changes stay, so closing it later still asks";
        ASSERT_NE(first->GetFirstView(), nullptr);
        EXPECT_NE(first->GetFirstView()->GetFrame(), nullptr);
        EXPECT_EQ(frame().ActiveProject(), second);

        // Yes: the first project's change is written to its file, then the other one opens.
        second->Modify(false);
        EXPECT_TRUE(manager->CloseDocument(second));
        programtest::Settle();
        CDurenoxDoc& data = *first->Document();
        ASSERT_GE(data.curves.GetSize(), 2);
        const CString renamed = CString(L"uložená před ") + CString::FromUtf8(name);
        data.curves[1]->name = renamed;
        first->Modify(true);
        script.m_answers = {PromptAnswer::Yes};
        wxDocument* afterSave = run();
        ASSERT_NE(afterSave, nullptr);
        programtest::Settle();
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699, 61699, 61699}));
        EXPECT_FALSE(first->IsModified());
        const std::unique_ptr<IProjectDocument> written = CreateProjectDocument();
        ASSERT_TRUE(written->Load(s_file).ok);
        const std::vector<CString> names = written->CoolingCurveNames();
        EXPECT_NE(std::find(names.begin(), names.end(), renamed), names.end()) << renamed.ToUtf8();

        // An unchanged first project is not asked.
        first->ShowInputFrame();
        programtest::Settle();
        afterSave->Modify(false);
        EXPECT_TRUE(manager->CloseDocument(afterSave));
        programtest::Settle();
        wxDocument* third = run();
        ASSERT_NE(third, nullptr);
        programtest::Settle();
        EXPECT_EQ(script.m_shown.size(), 3u);
        third->Modify(false);
        EXPECT_TRUE(manager->CloseDocument(third));
        programtest::Settle();
    }

    first->Modify(false);
    EXPECT_TRUE(manager->CloseDocument(first));
    programtest::Settle();
    std::filesystem::copy_file(saved, s_file, std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(manager->CreateNewDocument(), nullptr);
    programtest::Settle();
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_shell", g_home);
}
