// The shell's windows under a display: the program's application object starts with a new
// project in a temporary home, and the tests drive its main window, project windows, tab
// pages and status-bar progress.
#include "app/commandids.h"
#include "platform/prompt.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/fileconfigstore.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/tabpage.h"
#include "app/wxtext.h"
#include "platform/exceptions.h"
#include "project/document.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/docmdi.h>
#include <wx/html/helpctrl.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

void settle()
{
    for (int i = 0; i < 5; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

CMainFrame& frame()
{
    return *MainFrame();
}

CRootView* viewOf(wxDocument* aDoc)
{
    return wxDynamicCast(aDoc->GetFirstView(), CRootView);
}

CDurenoxProject* projectOf(wxDocument* aDoc)
{
    auto* doc = wxDynamicCast(aDoc, CDurenoxWxDoc);
    return doc ? dynamic_cast<CDurenoxProject*>(&doc->Project()) : nullptr;
}

/// Adds a cooling curve to the project as the cooling-curves page does.
void addCurve(CDurenoxProject& aProject, const wchar_t* aName)
{
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = aName;
    for (auto [time, temperature] : {std::pair{0.0, 850.0}, std::pair{600.0, 20.0}})
    {
        curve->times.Add(time);
        curve->temperatures.Add(temperature);
        curve->pointFlags.Add(1);
    }
    CDurenoxDoc& doc = aProject.Document();
    doc.curves.Add(std::move(curve));
    doc.config.currentCoolingCurve = doc.curves.GetSize() - 1;
    doc.SetModifiedFlag();
}

/// A page that accepts or refuses to be left, counting its activations.
class FakePage : public CTabPage
{
public:
    explicit FakePage(std::uint32_t aCaption) : CTabPage(aCaption, aCaption) {}
    bool MayLeave() override
    {
        ++m_asked;
        return m_leave;
    }
    bool OnActivatePage() override
    {
        ++m_activated;
        return true;
    }
    bool m_leave = true;
    int  m_asked = 0;
    int  m_activated = 0;
};

class Sheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sheet = new CTabSheet(&frame(), wxS("list"), 0);
        for (std::uint32_t caption : {3044u, 3196u, 3504u})
        {
            m_pages.push_back(new FakePage(caption));
            m_sheet->AddPage(m_pages.back());
        }
        m_sheet->Show();
        settle();
    }
    void TearDown() override { m_sheet->Destroy(); settle(); }

    void pressCtrl(int aKey, bool aShift = false)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = aKey;
        key.SetControlDown(true);
        key.SetShiftDown(aShift);
        key.SetEventObject(m_sheet);
        m_sheet->ProcessWindowEvent(key);
    }

    CTabSheet*             m_sheet = nullptr;
    std::vector<FakePage*> m_pages;
};
} // namespace

TEST(MainWindow, StartsWithANewProjectToolbarTabsAndStatusBar)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetUserReadableName(), CatalogueText(3187));
    EXPECT_EQ(frame().GetTitle(), CatalogueText(101));

    wxToolBar* bar = frame().GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->FindById(CommandId(57600)), nullptr);
    ASSERT_NE(frame().GetCurveCombo(), nullptr);
    ASSERT_NE(frame().GetHardnessCombo(), nullptr);
    ASSERT_EQ(frame().GetHardnessCombo()->GetCount(), 4u);
    EXPECT_EQ(frame().GetHardnessCombo()->GetString(3), wxS("HSH"));

    CRootView* view = viewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetTabCtrl()->GetPageCount(), 5u);
    const std::uint32_t captions[] = {3044, 3196, 3504, 3292, 3194};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(view->GetTabCtrl()->GetPageText(i), CatalogueText(captions[i]));
    EXPECT_EQ(view->GetCurrentPage(), ProjectPage::Steel);
    EXPECT_EQ(doc->Project().ActivePage(), ProjectPage::Steel);

    wxStatusBar* status = frame().GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 5);
    EXPECT_EQ(status->GetStatusText(CMainFrame::kPageStatusPane), CatalogueText(3040));

    // Fresh home: the workspace was made, with the shipped databases.
    for (const char* sub : {"Projects", "Database", "Reports", "Imports"})
        EXPECT_TRUE(fs::is_directory(g_home / "Kalorix" / sub)) << sub;
    for (const char* file : {"media_cz.xmed", "CrTool.MPR"})
        EXPECT_TRUE(fs::is_regular_file(g_home / "Kalorix" / "Database" / file)) << file;
}

TEST(MainWindow, CombosFollowTheShownPage)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    CDurenoxProject* project = projectOf(doc);
    ASSERT_NE(project, nullptr);
    CRootView* view = viewOf(doc);

    frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame().GetCurveCombo()->IsEnabled());
    EXPECT_FALSE(frame().GetHardnessCombo()->IsEnabled());

    addCurve(*project, L"voda");
    addCurve(*project, L"olej");
    project->Document().config.currentCoolingCurve = 7;  // out of range: the first entry is shown
    frame().FillCoolingCurveCombo(project);
    EXPECT_EQ(frame().GetCurveCombo()->GetCount(), 2u);
    EXPECT_EQ(frame().GetCurveCombo()->GetSelection(), 0);

    ASSERT_TRUE(view->SwitchToPage(ProjectPage::CoolingCurves));
    EXPECT_EQ(doc->Project().ActivePage(), ProjectPage::CoolingCurves);
    EXPECT_EQ(frame().GetStatusBar()->GetStatusText(CMainFrame::kPageStatusPane), CatalogueText(3197));
    frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(frame().GetCurveCombo()->IsEnabled());
    EXPECT_TRUE(frame().GetHardnessCombo()->IsEnabled());

    // The tab chosen in the notebook itself.
    view->GetTabCtrl()->SetSelection(4);
    settle();
    EXPECT_EQ(view->GetCurrentPage(), ProjectPage::Tempering);
    frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame().GetCurveCombo()->IsEnabled());

    view->SwitchToPage(ProjectPage::Steel);
    project->NewProject();
    frame().FillCoolingCurveCombo(project);
    EXPECT_EQ(doc->Project().ActivePage(), ProjectPage::Steel);
}

TEST_F(Sheet, PageThatRefusesKeepsTheUser)
{
    m_pages[0]->m_leave = false;
    EXPECT_FALSE(m_sheet->SetActivePage(1));
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
    EXPECT_EQ(m_sheet->GetTabCtrl()->GetSelection(), 0);
    EXPECT_EQ(m_pages[1]->m_activated, 0);

    // The same through the tab control, as a click does.
    m_sheet->GetTabCtrl()->SetSelection(2);
    settle();
    EXPECT_EQ(m_sheet->GetTabCtrl()->GetSelection(), 0);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
    EXPECT_EQ(m_pages[2]->m_activated, 0);

    m_pages[0]->m_leave = true;
    EXPECT_TRUE(m_sheet->SetActivePage(2));
    EXPECT_EQ(m_sheet->GetTabCtrl()->GetSelection(), 2);
    EXPECT_EQ(m_pages[2]->m_activated, 1);
    m_sheet->GetTabCtrl()->SetSelection(1);
    settle();
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);
    EXPECT_EQ(m_pages[1]->m_activated, 1);

    EXPECT_FALSE(m_sheet->SetActivePage(3));  // outside the pages
    EXPECT_THROW(m_sheet->SwitchToPage(3), CInvalidArgException);
}

TEST_F(Sheet, CtrlTabMovesRoundThePages)
{
    EXPECT_EQ(m_pages[0]->m_activated, 1);  // the start page
    pressCtrl(WXK_TAB);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);
    pressCtrl(WXK_PAGEDOWN);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 2);
    pressCtrl(WXK_TAB);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);  // after the last the first
    pressCtrl(WXK_TAB, true);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 2);  // before the first the last
    EXPECT_EQ(m_sheet->GetTabCtrl()->GetSelection(), 2);
    pressCtrl(WXK_PAGEUP);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);

    m_pages[1]->m_leave = false;
    pressCtrl(WXK_TAB);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);
}

TEST_F(Sheet, OkNeedsTheActivePageToAgree)
{
    m_pages[0]->m_leave = false;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(m_sheet->FindWindow(wxID_OK));
    m_sheet->ProcessWindowEvent(ok);
    settle();
    EXPECT_TRUE(m_sheet->IsShown());

    m_pages[0]->m_leave = true;
    m_sheet->ProcessWindowEvent(ok);
    settle();
    EXPECT_FALSE(m_sheet->IsShown());
}

TEST(StatusBarProgress, StartStepEnd)
{
    CStatusBarProgress& progress = frame().Progress();
    wxStatusBar*        bar = frame().GetStatusBar();
    bar->SetStatusText(wxS("hotovo"), 0);

    StatusProgress().Start(3, L"Načítání Projektu");
    ASSERT_TRUE(progress.IsShown());
    EXPECT_EQ(progress.GetRange(), 3);
    EXPECT_EQ(bar->GetStatusText(0), wxString());
    for (int i = 0; i < 5; ++i)
        StatusProgress().Step();
    EXPECT_EQ(progress.GetPosition(), 3);  // full, not beyond
    StatusProgress().SetPosition(1);
    EXPECT_EQ(progress.GetPosition(), 1);
    StatusProgress().Start(10, L"znovu");  // a second start keeps the first display
    EXPECT_EQ(progress.GetRange(), 3);
    StatusProgress().End();
    EXPECT_FALSE(progress.IsShown());
    EXPECT_EQ(bar->GetStatusText(0), wxS("hotovo"));
    StatusProgress().Step();  // no display: nothing
    StatusProgress().End();
    EXPECT_EQ(bar->GetStatusText(0), wxS("hotovo"));
}

TEST(ProjectDocument, SavedProjectOpensInASecondWindow)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    CDurenoxProject* project = projectOf(doc);
    ASSERT_NE(project, nullptr);
    addCurve(*project, L"voda 20 °C");
    addCurve(*project, L"olej 60 °C");
    project->SetHardnessScale(2);
    ASSERT_TRUE(doc->IsModified());

    const fs::path saved = g_home / "Kalorix" / "Projects" / "Hřídel";
    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_files = {saved};
    ASSERT_TRUE(doc->SaveAs());
    const fs::path file = saved.string() + ".DXS";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(doc->GetUserReadableName(), wxS("Hřídel.DXS"));
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(script.m_fileRequests.size(), 1u);
    EXPECT_EQ(script.m_fileRequests[0].folder, g_home / "Kalorix" / "Projects" / "");
    // The document knows the reports folder of the settings: the report has a place.
    EXPECT_TRUE(fs::is_directory(g_home / "Kalorix" / "Reports" / "Hřídel"));

    const fs::path copy = g_home / "Kalorix" / "Projects" / "Kopie.DXS";
    fs::copy_file(file, copy);
    wxDocument* second = frame().GetDocumentManager()->CreateDocument(PathToWx(copy), wxDOC_SILENT);
    ASSERT_NE(second, nullptr);
    settle();
    EXPECT_NE(second, doc);
    EXPECT_EQ(frame().GetDocumentManager()->GetDocumentsVector().size(), 2u);
    auto* opened = wxDynamicCast(second, CDurenoxWxDoc);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Project().CoolingCurveNames(), project->CoolingCurveNames());
    EXPECT_EQ(opened->Project().HardnessScale(), 2);
    EXPECT_EQ(opened->Project().CurrentCoolingCurve(), 1);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(frame().GetCurveCombo()->GetCount(), 2u);
    EXPECT_EQ(frame().GetCurveCombo()->GetString(1), wxS("olej 60 °C"));
    EXPECT_EQ(frame().GetHardnessCombo()->GetSelection(), 2);
    EXPECT_TRUE(script.m_shown.empty());

    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(second));
    settle();
    project->NewProject();
}

TEST(ProjectDocument, UnreadableFileShowsItsMessageAndOpensNothing)
{
    const fs::path bad = g_home / "bad.DXS";
    std::ofstream(bad) << "not a project";
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const size_t    before = frame().GetDocumentManager()->GetDocumentsVector().size();
    EXPECT_EQ(frame().GetDocumentManager()->CreateDocument(PathToWx(bad), wxDOC_SILENT), nullptr);
    settle();
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3394}));
    EXPECT_EQ(frame().GetDocumentManager()->GetDocumentsVector().size(), before);
}

TEST(ProjectDocument, DamagedFileOpensChangedWithOneMessage)
{
    CDurenoxProject source;
    addCurve(source, L"voda");
    const fs::path whole = g_home / "whole.DXS";
    ASSERT_TRUE(source.Save(whole).ok);
    std::ifstream     in(whole, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const fs::path    cut = g_home / "cut.DXS";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    CScriptedPrompt script;
    CPromptScope    scope(script);
    wxDocument*     doc = frame().GetDocumentManager()->CreateDocument(PathToWx(cut), wxDOC_SILENT);
    ASSERT_NE(doc, nullptr);
    settle();
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3418}));  // the document's own, once
    EXPECT_EQ(doc->GetUserReadableName(), wxS("cut.DXS"));
    EXPECT_TRUE(doc->IsModified());

    script.m_answers = {PromptAnswer::No};
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3418, 61699}));
    settle();
}

TEST(ProjectDocument, ChangedProjectAsksBeforeClosingAndBusyOneStays)
{
    wxDocument* doc = frame().GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    settle();
    CDurenoxProject* project = projectOf(doc);
    ASSERT_NE(project, nullptr);
    EXPECT_FALSE(doc->IsModified());
    project->Document().CreateDefaultCurve();
    project->Document().SetModifiedFlag();  // as the pages do on a change

    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(doc->Close());
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699}));

    project->Document().busy = 1;
    EXPECT_FALSE(doc->Close());
    EXPECT_EQ(script.m_shown.size(), 1u);  // busy: not even asked
    project->Document().busy = 0;

    script.m_answers = {PromptAnswer::No};
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    settle();
}

TEST(Help, ContentsAndPageTopicsOnly)
{
    CDurenoxApp& app = *App();
    EXPECT_FALSE(app.WinHelp(0, 2));
    EXPECT_EQ(app.HelpController(), nullptr);
    EXPECT_TRUE(app.WinHelp(0x10000 + 32818, kHelpContents));
    EXPECT_TRUE(app.WinHelp(0x10000 + 129, kHelpContext));
    ASSERT_NE(app.HelpController(), nullptr);
    settle();
    if (wxWindow* help = app.HelpController()->GetFrame())
        help->Close(true);
    settle();
}

TEST(Settings, RoundTripThroughTheSettingsFile)
{
    const fs::path file = g_home / "roundtrip" / "kalorix.conf";
    CAppSettings   written;
    {
        CFileConfigStore store(file);
        EXPECT_FALSE(written.Load(store));  // fresh: every value created, no workspace
    }
    {
        CFileConfigStore store(file);
        CAppSettings     defaults;
        EXPECT_FALSE(defaults.Load(store));
        EXPECT_DOUBLE_EQ(defaults.m_kryomathK, 0.1);
        EXPECT_DOUBLE_EQ(defaults.m_timeStepRatio, 2.0);
        EXPECT_FALSE(defaults.m_firstRun);  // "FirstRun" was created with 1
        EXPECT_EQ(*store.ReadNumber(GetRegistryPathKey(), L"FirstRun"), 1u);
        EXPECT_EQ(*store.ReadText(GetRegistryPathKey(), L"KryomathKParam"), L"");

        written.m_workspace = L"/data/Kalorix $HOME";  // stored as it stands
        written.m_reportsFolder = L"/data/zprávy/";
        written.m_importsFolder = L"/data/imports/";
        written.m_temperatureUnit = 1;
        written.m_stressUnit = 1;
        written.m_defaultHardness = 3;
        written.m_kryomathK = 0.25;
        written.m_kryomathMinus = -2.0;
        written.m_kryomathLimit = 0.5;
        written.m_kryomathWeight = 2.5;
        written.m_tempDifferenceC = 7.5;
        written.m_timeStepRatio = 1.5;
        written.Save(store);
    }
    CFileConfigStore store(file);
    CAppSettings     read;
    ASSERT_TRUE(read.Load(store));
    EXPECT_EQ(read.m_workspace, L"/data/Kalorix $HOME/");
    EXPECT_EQ(read.m_projectsFolder, L"/data/Kalorix $HOME/Projects/");
    EXPECT_EQ(read.m_databasesFolder, L"/data/Kalorix $HOME/Database/");
    EXPECT_EQ(read.m_reportsFolder, L"/data/zprávy/");
    EXPECT_EQ(read.m_importsFolder, L"/data/imports/");
    EXPECT_EQ(read.m_temperatureUnit, 1);
    EXPECT_EQ(read.m_stressUnit, 1);
    EXPECT_EQ(read.m_defaultHardness, 3);
    EXPECT_DOUBLE_EQ(read.m_kryomathK, 0.25);
    EXPECT_DOUBLE_EQ(read.m_kryomathMinus, -2.0);
    EXPECT_DOUBLE_EQ(read.m_kryomathLimit, 0.5);
    EXPECT_DOUBLE_EQ(read.m_kryomathWeight, 2.5);
    EXPECT_DOUBLE_EQ(read.m_tempDifferenceC, 7.5);
    EXPECT_DOUBLE_EQ(read.m_timeStepRatio, 1.5);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // A home of its own: settings, workspace, lock and socket.
    g_home = fs::temp_directory_path() / ("kalorix_gui_" + std::to_string(::getpid()));
    fs::remove_all(g_home);
    fs::create_directories(g_home / "run");
    fs::permissions(g_home / "run", fs::perms::owner_all);
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_home / ".config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_home / "run").c_str(), 1);

    wxSetAssertHandler([](const wxString& aFile, int aLine, const wxString& aFunc, const wxString& aCond,
                          const wxString& aMsg) {
        ADD_FAILURE() << "wx assert " << aFile << ":" << aLine << " " << aFunc << ": " << aCond << " " << aMsg;
    });
    wxApp::SetInstance(new CDurenoxApp);
    int   wxArgc = 1;
    char  name[] = "kalorix";
    char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    settle();
    const int result = RUN_ALL_TESTS();

    CDurenoxApp& app = *App();
    const fs::path calc(app.GetCalcFolder().ToUtf8());
    fs::create_directories(calc);
    std::ofstream(calc / "node.tmp") << "x";
    // Leaves the changed project without the question.
    for (wxDocument* doc : app.DocManager()->GetDocumentsVector())
        doc->Modify(false);
    app.DocManager()->Clear(true);
    if (CMainFrame* main = MainFrame())
        main->Destroy();
    settle();
    app.OnExit();
    wxEntryCleanup();
    const bool cleaned = !fs::exists(calc);
    fs::remove_all(g_home);
    if (!cleaned)
    {
        std::fprintf(stderr, "exit left the calculation folder\n");
        return 1;
    }
    return result;
}
