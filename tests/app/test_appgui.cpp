// The shell's windows under a display: the program's application object starts with a new
// project in a temporary home, and the tests drive its main window, project windows, tab
// pages and status-bar progress.
#include "ui/commandids.h"
#include "app/cooling/dlgcoolingcondition.h"
#include "app/cooling/dlgmonitoringpoints.h"
#include "project/bodies/monitoringpoint.h"
#include "app/dlgglobalsettings.h"
#include "app/dlghardconvert.h"
#include "app/dlgprojectdelete.h"
#include "app/sxcombo.h"
#include "platform/prompt.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/fileconfigstore.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/tabpage.h"
#include "app/temperingpage.h"
#include "app/wxprompt.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxtext.h"
#include "app/core/curvedatabase.h"
#include "app/core/filehelpers.h"
#include "app/core/instance.h"
#include "femfiles/recordfile.h"
#include "ui/text/numbertext.h"
#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "tests/app/messageboxes.h"
#include "tests/app/programtest.h"
#include "tests/support/fifoguard.h"
#include "tests/support/wxtestsupport.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/bmpbndl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/docmdi.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/mdi.h>
#include <wx/print.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// main() sets this before the program starts and deletes the whole tree above it at the end. The
// tests share one process and one home: the workspace lies in "Kalorix" below it, and the files a
// test writes stay for the tests after it unless it removes them, so a new test needs file names
// of its own.
fs::path g_home;

// Called between an act and the check of its outcome, because part of wxWidgets' work is done from
// the event loop: a top-level window given Destroy() goes in idle time, and work handed to
// CallAfter() waits for the next round of events.
void settle()
{
    programtest::Settle();
}

// Reads in binary, so two results compare byte for byte. A file that cannot be opened gives the
// same empty string as an empty file.
std::string fileBytes(const fs::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Dereferences the main window without a check, so it may be called only while that window exists:
// after programtest::Start() and before programtest::Stop() in main().
CMainFrame& frame()
{
    return *MainFrame();
}

// Looks at the document's first view alone. The result is null when there is no view or it is of
// another class; aDoc itself must not be null.
CRootView* viewOf(wxDocument* aDoc)
{
    return wxDynamicCast(aDoc->GetFirstView(), CRootView);
}

// Two casts are needed: the wxWidgets one finds the program's document class, and the C++ one goes
// from the project type that Project() returns to the concrete project. Null means that one of
// them did not fit.
CDurenoxProject* projectOf(wxDocument* aDoc)
{
    auto* doc = wxDynamicCast(aDoc, CDurenoxWxDoc);
    return doc ? dynamic_cast<CDurenoxProject*>(&doc->Project()) : nullptr;
}

/// Adds a cooling curve to the project as the cooling-curves page does.
void addCurve(CDurenoxProject& aProject, const wchar_t* aName)
{
    // The curve is filled while it is still held here and moved into the document only when
    // complete. It has two points, 850 at time 0 and 20 at time 600.
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = aName;
    for (auto [time, temperature] : {std::pair{0.0, 850.0}, std::pair{600.0, 20.0}})
    {
        // The three arrays run in parallel, entry i of each describing point i, so they must grow
        // together.
        curve->times.Add(time);
        curve->temperatures.Add(temperature);
        curve->pointFlags.Add(1);
    }
    CDurenoxDoc& doc = aProject.Document();
    doc.curves.Add(std::move(curve));
    // The curve just added becomes the current one: the first call on an empty project gives index
    // 0, the second 1. A test that wants the first curve shown must set the index back to 0
    // itself.
    doc.config.currentCoolingCurve = doc.curves.GetSize() - 1;
    // Direct writes to the document's data do not mark it changed here; without this flag the
    // project would pass for unchanged when it is closed.
    doc.SetModifiedFlag();
}

/// A page that accepts or refuses to be left, counting its activations.
class FakePage : public CTabPage
{
public:
    explicit FakePage(std::uint32_t aCaption) : CTabPage(aCaption, aCaption) {}
    // The question is counted whatever the answer, so a test can tell a page that was asked and
    // refused from one that was not asked.
    bool MayLeave() override
    {
        ++m_asked;
        return m_leave;
    }
    // Accepts the activation in all cases, so a page change in these tests can fail only through
    // MayLeave() or through a bad index.
    bool OnActivatePage() override
    {
        ++m_activated;
        return true;
    }
    bool m_leave = true;
    int  m_asked = 0;
    int  m_activated = 0;
};

/// Runs aCheck on the modal dialog of type Dialog once the command sent next has opened it;
/// aCheck must end the dialog.
template <class Dialog> void whileModal(std::function<void(Dialog&)> aCheck)
{
    // Must be called before the command that opens the dialog. The check waits in the event queue,
    // and the dialog's own modal loop delivers it while sendCommand() is still inside the command.
    // What the caller's lambda holds by reference therefore has to live until that command
    // returns, as the tests' local variables do.
    wxTheApp->CallAfter([aCheck] {
        // The list also holds the main window and any modeless windows; the type and IsModal()
        // together pick out the dialog that waits for an answer.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsModal())
            {
                // Lets the dialog finish its pending layout and first events before the check
                // reads its controls.
                settle();
                aCheck(*dialog);
                // One dialog is served for each call. Leaving at once also matters because the
                // check has ended the dialog, which may change the window list the loop walks.
                return;
            }
        // Reached when the command opened no dialog of this type; the queued check then runs in
        // the settle() after the command and records the failure there.
        ADD_FAILURE() << "no modal dialog";
    });
}

/// Sends command aId to the main window as its key table does (with no object).
void sendCommand(int aId)
{
    wxCommandEvent command(wxEVT_MENU, CommandId(aId));
    // The handler runs inside this call. When the command opens a modal dialog, the call returns
    // only after that dialog has ended, so the lines after sendCommand() see the finished outcome.
    frame().ProcessWindowEvent(command);
    settle();
}

/// Presses a button of a dialog (the click goes up from the button as a real one does).
void press(wxWindow& aDialog, int aId)
{
    // Searches the children at any depth, so a button on a page inside a sheet is found too.
    wxWindow* button = aDialog.FindWindow(aId);
    // A failed ASSERT leaves only this helper, not the test that called it; the rest of the
    // calling test still runs.
    ASSERT_NE(button, nullptr) << aId;
    wxCommandEvent click(wxEVT_BUTTON, aId);
    // A hand-made event has no source window; setting it lets handlers see which button was
    // pressed. Command events then climb from the button to its parents until one handles them.
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Builds a new modeless tab sheet over the main window for each test, with three FakePage pages
// whose answers and counters the tests set and read. Because the sheet is not modal, a test calls
// it directly and goes on in the same function. SetUp() shows it, which activates page 0 once, and
// TearDown() destroys it.
class Sheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sheet = new CTabSheet(&frame(), wxS("list"), 0);
        // Catalogue numbers of captions, the same as those of the first three tabs in a project
        // window.
        for (std::uint32_t caption : {3044u, 3196u, 3504u})
        {
            // Kept in m_pages in the order of the tabs, so m_pages[i] is the page with index i in
            // the sheet.
            m_pages.push_back(new FakePage(caption));
            m_sheet->AddPage(m_pages.back());
        }
        m_sheet->Show();
        settle();
    }
    // settle() carries out the delayed destruction before the next test builds its own sheet. The
    // pointers in m_pages are not to be used after this.
    void TearDown() override { m_sheet->Destroy(); settle(); }

    // Makes the key event itself and hands it straight to the sheet, so these tests do not depend
    // on which window has the keyboard. Shift reverses the direction of Ctrl+Tab.
    void pressCtrl(int aKey, bool aShift = false)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = aKey;
        key.SetControlDown(true);
        key.SetShiftDown(aShift);
        key.SetEventObject(m_sheet);
        m_sheet->ProcessWindowEvent(key);
    }

    // The sheet is created with new and never deleted here; Destroy() in TearDown() ends it.
    CTabSheet*             m_sheet = nullptr;
    // Plain pointers to the pages handed to the sheet; nothing in this class deletes them.
    std::vector<FakePage*> m_pages;
};
} // namespace

// Expects the program just as main() started it: one unsaved project, the steel page shown and
// nothing changed. It stands first for that reason, since later tests add projects, switch pages
// and write into the same workspace.
TEST(MainWindow, StartsWithANewProjectToolbarTabsAndStatusBar)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetUserReadableName(), CatalogueText(3187));
    EXPECT_EQ(frame().GetTitle(), CatalogueText(101));

    wxToolBar* bar = frame().GetToolBar();
    ASSERT_NE(bar, nullptr);
    // Toolbar and menus do not carry the program's command numbers themselves; CommandId() gives
    // the window id for a number, and lookups have to go through it.
    EXPECT_NE(bar->FindById(CommandId(57600)), nullptr);
    ASSERT_NE(frame().GetCurveCombo(), nullptr);
    ASSERT_NE(frame().GetHardnessCombo(), nullptr);
    // Four hardness scales, with HSH at index 3. The count is an ASSERT because the next line
    // would otherwise ask for an item that may not exist.
    ASSERT_EQ(frame().GetHardnessCombo()->GetCount(), 4u);
    EXPECT_EQ(frame().GetHardnessCombo()->GetString(3), wxS("HSH"));

    CRootView* view = viewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetTabCtrl()->GetPageCount(), 5u);
    // In the order of the tabs, which is also the order of the ProjectPage values: other tests
    // cast a ProjectPage straight to a tab index.
    const std::uint32_t captions[] = {3044, 3196, 3504, 3292, 3194};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(view->GetTabCtrl()->GetPageText(i), CatalogueText(captions[i]));
    // The page shown is known in two places, the view and the project. Commands and combos depend
    // on it, so the two must agree from the start.
    EXPECT_EQ(view->GetCurrentPage(), ProjectPage::Steel);
    EXPECT_EQ(doc->Project().ActivePage(), ProjectPage::Steel);

    wxStatusBar* status = frame().GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 5);
    EXPECT_EQ(status->GetStatusText(CMainFrame::kPageStatusPane), CatalogueText(3040));

    // Fresh home: the workspace was made, with the shipped databases.
    for (const char* sub : {"Projects", "Database", "Reports", "Imports"})
        EXPECT_TRUE(fs::is_directory(g_home / "Kalorix" / sub)) << sub;
    const fs::path database = g_home / "Kalorix" / "Database";
    for (const char* file : {"media_cz.xmed", "CrTool.MPR", "CrStainless.MPR", "curve.xsd"})
        EXPECT_TRUE(fs::is_regular_file(database / file)) << file;
    // Both curve databases read as the pages read them, with the shipped entries.
    for (const SCurveDatabaseFiles& files : {kCoolingCurveFiles, kRegimeCurveFiles})
    {
        // A new vector for each database, so the count of three below cannot include entries from
        // the one read before.
        std::vector<SCurveDatabaseEntry> entries;
        EXPECT_TRUE(ReadCurveDatabaseXmlEntries(database, files, entries)) << files.xmlFile;
        EXPECT_EQ(entries.size(), 3u) << files.xmlFile;
        // A new workspace holds the XML form of the database alone, without the older file beside
        // it.
        EXPECT_FALSE(fs::exists(database / files.legacyFile)) << files.legacyFile;
    }
    EXPECT_TRUE(CheckDataFiles(CString::FromUtf8(database.string())));
}

TEST(MainWindow, EveryToolbarButtonHasItsTooltipAndStatusText)
{
    ASSERT_NE(frame().ActiveProject(), nullptr);
    wxToolBar*   bar = frame().GetToolBar();
    wxStatusBar* status = frame().GetStatusBar();
    ASSERT_TRUE(bar && status);
    // The texts the commands' own strings give, status text and tooltip.
    const std::map<int, std::pair<const char*, const char*>> given = {
        {32826, {"Zobrazí vrstevnice mechanických vlastností po průřezu tělesa!", "Vrstevnice mechanických vlastností"}},
        {32825, {"Zobrazí vrstevnice strukturních podílů po průřezu tělesa!", "Vrstevnice strukturních podílů"}},
        {32827, {"Spustí výpočet struktury a mechanických vlastností!", "Výpočet struktury a mechanických vlastností"}},
        {32847, {"Zobrazí vlastnosti oceli ve vybraném bodě uvnitř tělesa!", "Prohlížeč vlastností oceli"}},
        {32851, {"Zkopíruje ochlazovací křivku do tabulky záložky Ochlazovací křivky!", "Kopie ochlazovací křivky"}},
        {32844, {"Uložení technické zprávy ve vybraném formátu!", "Uložení technické zprávy"}},
        {32819, {"Vloží nový zápis do technické zprávy!", "Vložení zápisu do technické zprávy"}},
        {32820, {"Otevře dokument obsahující technickou zprávu!", "Zobrazení technické zprávy"}},
        {32824, {"Vymaže poslední zápis z technické zprávy!", "Vymazání zápisu z technické zprávy"}},
        {32841, {"Smaže Technickou zprávu aktivního Projektu!", "Smazání Technické zprávy"}},
        {32816, {"Vstupní dialog", "Vstupní dialog"}},
        {57600, {"Otevře nový Projekt!", "Nový Projekt"}},
        {57601, {"Otevřít...", "Otevřít..."}},  // the menu's name
        {32823, {"Funkce je aktivní pouze pro záložky \"Ochlazovací křivky\" a \"Rozložení teplot 2D-těles\"!",
                 "Grafy mechanických vlastností"}},
    };
    int buttons = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        // The tools of the bar also include separators and embedded controls such as the two
        // combos, which have no help texts of this kind.
        if (!tool->IsButton())
            continue;
        ++buttons;
        // The reverse of CommandId(): it turns the tool's window id back into the command number
        // under which the table lists it.
        const int id = CommandOfHighId(tool->GetId());
        EXPECT_FALSE(tool->GetShortHelp().empty()) << id;
        // Pointing at the button shows its status text.
        bar->OnMouseEnter(tool->GetId());
        EXPECT_EQ(status->GetStatusText(0), tool->GetLongHelp()) << id;
        EXPECT_FALSE(status->GetStatusText(0).empty()) << id;
        // wxID_ANY is how the toolbar is told that the pointer has left its tools. It ends this
        // button's hover before the next one begins, so each button is tested from the same state.
        bar->OnMouseEnter(wxID_ANY);
        if (const auto texts = given.find(id); texts != given.end())
        {
            EXPECT_EQ(tool->GetLongHelp(), wxString::FromUTF8(texts->second.first)) << id;
            EXPECT_EQ(tool->GetShortHelp(), wxString::FromUTF8(texts->second.second)) << id;
        }
    }
    // The exact number shows that the loop did check the buttons, and that one added or removed
    // must be brought in here too.
    EXPECT_EQ(buttons, 18);
}

TEST(MainWindow, TheMechanicalPropertiesButtonExplainsThePageShown)
{
    CRootView* view = viewOf(frame().ActiveProject());
    ASSERT_NE(view, nullptr);
    // The same tool object is read after each switch: the program changes the texts on the button
    // in place and does not build a new button.
    const wxToolBarToolBase* tool = frame().GetToolBar()->FindById(CommandId(32823));
    ASSERT_NE(tool, nullptr);
    // Each tab chosen in the notebook as a click chooses it.
    const std::tuple<ProjectPage, std::uint32_t, std::uint32_t> pages[] = {
        {ProjectPage::CoolingCurves, 3349, 3352},
        {ProjectPage::Bodies, 3350, 3353},
        {ProjectPage::Steel, 3351, 3354},
        {ProjectPage::Bodies, 3350, 3353},
        {ProjectPage::Tempering, 3351, 3354},
        {ProjectPage::Steel, 3351, 3354},
    };
    for (const auto& [page, tooltip, status] : pages)
    {
        SCOPED_TRACE(static_cast<int>(page));
        // SetSelection() sends the page-changing events as a click does, whereas ChangeSelection()
        // would move the tab silently and leave the texts as they were.
        view->GetTabCtrl()->SetSelection(static_cast<size_t>(page));
        settle();
        ASSERT_EQ(view->GetCurrentPage(), page);
        EXPECT_EQ(tool->GetShortHelp(), CatalogueText(tooltip));
        EXPECT_EQ(tool->GetLongHelp(), CatalogueText(status));
    }
}

TEST(MainWindow, TheMechanicalPropertiesButtonFollowsTheProjectShownAndNoProject)
{
    // Project A on its cooling-curves page, project B on its bodies page; each window brought
    // to the front as a click on its tab does.
    wxDocManager* manager = frame().GetDocumentManager();
    // The elements of a braced list are evaluated in order, so A is created first and B, the later
    // one, has the active window when the loop starts.
    const std::pair<ProjectPage, wxDocument*> projects[] = {{ProjectPage::CoolingCurves, manager->CreateNewDocument()},
                                                           {ProjectPage::Bodies, manager->CreateNewDocument()}};
    for (const auto& [page, doc] : projects)
    {
        ASSERT_NE(doc, nullptr);
        settle();
        // Sets the page of each project through its own view. A's page changes while B's window
        // may be in front, so the pair is brought forward again below before any text is read.
        ASSERT_TRUE(viewOf(doc)->SwitchToPage(page));
    }
    const wxToolBarToolBase* tool = frame().GetToolBar()->FindById(CommandId(32823));
    ASSERT_NE(tool, nullptr);
    // The first number is an index into projects. A comes back at the end, which proves that its
    // texts are taken from its own page and are not left over from the last window activated.
    const std::pair<int, std::pair<std::uint32_t, std::uint32_t>> shown[] = {
        {0, {3349, 3352}}, {1, {3350, 3353}}, {0, {3349, 3352}}};
    for (const auto& [project, texts] : shown)
    {
        SCOPED_TRACE(project);
        wxDocument* doc = projects[project].second;
        wxDynamicCast(viewOf(doc)->GetFrame(), wxMDIChildFrame)->Activate();
        settle();
        ASSERT_EQ(frame().ActiveProject(), doc);
        EXPECT_EQ(tool->GetShortHelp(), CatalogueText(texts.first));
        EXPECT_EQ(tool->GetLongHelp(), CatalogueText(texts.second));
    }

    // The other windows closed, then A's, the last: the texts of no project.
    wxDocument* last = projects[0].second;
    // GetDocumentsVector() returns a copy, so closing documents inside the loop does not disturb
    // it.
    for (wxDocument* doc : manager->GetDocumentsVector())
        if (doc != last)
        {
            // An unchanged document closes without a question; no scripted prompt is in place here
            // to answer one.
            doc->Modify(false);
            ASSERT_TRUE(manager->CloseDocument(doc));
        }
    settle();
    // A's window comes forward because the others have gone, without a click; the button must
    // follow that change as well.
    ASSERT_EQ(frame().ActiveProject(), last);
    EXPECT_EQ(tool->GetShortHelp(), CatalogueText(3349));
    last->Modify(false);
    ASSERT_TRUE(manager->CloseDocument(last));
    settle();
    ASSERT_EQ(frame().ActiveProject(), nullptr);
    // With no project the button shows 3351 and 3354, the same texts as on the steel page. A was
    // left on the cooling-curves page on purpose, so the change can be seen.
    EXPECT_EQ(tool->GetShortHelp(), CatalogueText(3351));
    EXPECT_EQ(tool->GetLongHelp(), CatalogueText(3354));

    // A new project, as the program starts.
    ASSERT_NE(manager->CreateNewDocument(), nullptr);
    settle();
}

TEST(MainWindow, ThePageHintGoesWithTheLastProjectWindow)
{
    // The steel page among them, whose 32823 texts are those of no project.
    wxDocManager* manager = frame().GetDocumentManager();
    wxStatusBar*  status = frame().GetStatusBar();
    const std::pair<ProjectPage, std::uint32_t> pages[] = {{ProjectPage::Steel, 3040},
                                                           {ProjectPage::CoolingCurves, 3197}};
    for (const auto& [page, hint] : pages)
    {
        SCOPED_TRACE(static_cast<int>(page));
        // Closes what is open so that the project made next is the only one, and closing it really
        // leaves none. In the second round the list is already empty.
        for (wxDocument* open : manager->GetDocumentsVector())
        {
            open->Modify(false);
            ASSERT_TRUE(manager->CloseDocument(open));
        }
        wxDocument* doc = manager->CreateNewDocument();
        ASSERT_NE(doc, nullptr);
        settle();
        // The new project starts on the steel page, so for the first row this switch stays on the
        // same page and for the second it changes it.
        ASSERT_TRUE(viewOf(doc)->SwitchToPage(page));
        settle();
        ASSERT_EQ(frame().ActiveProject(), doc);
        EXPECT_EQ(status->GetStatusText(CMainFrame::kPageStatusPane), CatalogueText(hint));

        doc->Modify(false);
        ASSERT_TRUE(manager->CloseDocument(doc));
        settle();
        ASSERT_EQ(frame().ActiveProject(), nullptr);
        // The pane has to be emptied when the last window goes; a hint left there would describe a
        // page that no longer exists.
        EXPECT_EQ(status->GetStatusText(CMainFrame::kPageStatusPane), wxString());
    }

    // A new project, as the program starts, shows its page's hint again.
    ASSERT_NE(manager->CreateNewDocument(), nullptr);
    settle();
    EXPECT_EQ(status->GetStatusText(CMainFrame::kPageStatusPane), CatalogueText(3040));
}

TEST(MainWindow, HoldsTheFileManagerFileWhileRunning)
{
    // The forming program finds it in the program's instance folder; nobody locks it.
    EXPECT_TRUE(FileLib::IsFileManagerMutexOpen());
    // Looked up in the instance folder and not in the workspace, since the other program knows
    // nothing of this user's workspace setting.
    EXPECT_TRUE(fs::exists(InstanceFolder() / "PlastromFileManager"));
}

TEST(MainWindow, CombosFollowTheShownPage)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    CDurenoxProject* project = projectOf(doc);
    ASSERT_NE(project, nullptr);
    CRootView* view = viewOf(doc);

    // Runs the update handlers at once. They would otherwise run in idle time, and the enabled
    // state read next could be the one from before the change.
    frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame().GetCurveCombo()->IsEnabled());
    EXPECT_FALSE(frame().GetHardnessCombo()->IsEnabled());

    // Each call makes its curve the current one, so after these two the index is 1; the next line
    // replaces it with one that fits no curve.
    addCurve(*project, L"voda");
    addCurve(*project, L"olej");
    project->Document().config.currentCoolingCurve = 7;  // out of range: the first entry is shown
    // The curves were put into the document directly, so the toolbar's list is filled by hand
    // here.
    frame().FillCoolingCurveCombo(project);
    EXPECT_EQ(frame().GetCurveCombo()->GetCount(), 2u);
    EXPECT_EQ(frame().GetCurveCombo()->GetSelection(), 0);

    ASSERT_TRUE(view->SwitchToPage(ProjectPage::CoolingCurves));
    // Switching through the view must also reach the project, because the project's own page is
    // what the commands look at.
    EXPECT_EQ(doc->Project().ActivePage(), ProjectPage::CoolingCurves);
    EXPECT_EQ(frame().GetStatusBar()->GetStatusText(CMainFrame::kPageStatusPane), CatalogueText(3197));
    frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(frame().GetCurveCombo()->IsEnabled());
    EXPECT_TRUE(frame().GetHardnessCombo()->IsEnabled());

    // The tab chosen in the notebook itself.
    view->GetTabCtrl()->SetSelection(4);
    settle();
    // Index 4 is the fifth tab, Tempering. On it the curve list is disabled again, although the
    // project still has its two curves.
    EXPECT_EQ(view->GetCurrentPage(), ProjectPage::Tempering);
    frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame().GetCurveCombo()->IsEnabled());

    view->SwitchToPage(ProjectPage::Steel);
    // Empties the project that the tests share, so the curves added above do not reach the next
    // test. Its page stays Steel, as the last check shows.
    project->NewProject();
    frame().FillCoolingCurveCombo(project);
    EXPECT_EQ(doc->Project().ActivePage(), ProjectPage::Steel);
}

// A curve chosen in the toolbar's list while the hardening page is shown keeps its own
// tempering: what the user typed on the page goes into the curve the page showed.
TEST(MainWindow, CurveChosenInTheToolbarKeepsItsTempering)
{
    // A project of its own, closed at the end, so the typed tempering and the curves do not stay
    // in the shared one.
    wxDocument* created = frame().GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(created, nullptr);
    settle();
    CDurenoxProject* project = projectOf(created);
    ASSERT_NE(project, nullptr);
    CDurenoxDoc& doc = project->Document();
    addCurve(*project, L"voda");
    addCurve(*project, L"olej");
    // addCurve() left "olej" as the current curve; the test has to start with "voda" on the page.
    doc.config.currentCoolingCurve = 0;
    frame().FillCoolingCurveCombo(project);
    ASSERT_TRUE(viewOf(created)->SwitchToPage(ProjectPage::CoolingCurves));
    // The curves and the index were changed in the document without the page's knowledge; this
    // tells the views to show the new state before anything is typed.
    created->UpdateAllViews();
    settle();
    auto* page = dynamic_cast<CHardeningDlg*>(viewOf(created)->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(page, nullptr);

    // "voda" tempered 120 min at 550 °C, typed on the page.
    ClickRadioButton(*page, CHardeningDlg::kModeMinutes);
    // Typed values for the first curve. They differ from the values a new curve has, so a mix-up
    // between the two curves would show in the checks at the end.
    for (auto [id, text] : {std::pair{CHardeningDlg::kMinutes, "120"}, {CHardeningDlg::kTemperature, "550"}})
    {
        auto* box = dynamic_cast<wxTextCtrl*>(page->FindWindow(id));
        ASSERT_NE(box, nullptr) << id;
        // SetValue() sends the text event as typing does, so the page hears of the change;
        // ChangeValue() would not send it.
        box->SetValue(wxString::FromUTF8(text));
    }
    settle();

    wxChoice* curves = frame().GetCurveCombo();
    frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // The list works only on the cooling-curves page; choosing in a disabled control would not be
    // what a user can do.
    ASSERT_TRUE(curves->IsEnabled());
    // The choice makes the page save what it shows and then take the other curve. The order
    // matters: if the index moved first, the 120 minutes and 550 °C would land in "olej".
    ChooseItem(*curves, 1);
    EXPECT_EQ(doc.config.currentCoolingCurve, 1);
    // "olej" was never typed into, so it must still have the values a curve is created with: mode
    // 0, time 1.0 and temperature 500.0.
    EXPECT_EQ(doc.curves[1]->temperMode, 0);
    EXPECT_EQ(doc.curves[1]->temperTime, 1.0);
    EXPECT_EQ(doc.curves[1]->temperTemperature, 500.0);
    EXPECT_EQ(doc.curves[0]->temperMode, 1);
    // The page takes minutes and the curve holds hours: 120 minutes are stored as 2.0.
    EXPECT_EQ(doc.curves[0]->temperTime, 2.0);
    EXPECT_EQ(doc.curves[0]->temperTemperature, 550.0);

    created->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(created));
    settle();
}

TEST_F(Sheet, PageThatRefusesKeepsTheUser)
{
    // The page being left decides, so the refusal is set on page 0, the one shown at the start.
    m_pages[0]->m_leave = false;
    // A refusal has to leave three things alone: the active index, the selected tab and the target
    // page, which must not be activated even for a moment.
    EXPECT_FALSE(m_sheet->SetActivePage(1));
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
    EXPECT_EQ(m_sheet->GetTabCtrl()->GetSelection(), 0);
    EXPECT_EQ(m_pages[1]->m_activated, 0);

    // The same through the tab control, as a click does.
    m_sheet->GetTabCtrl()->SetSelection(2);
    settle();
    // The notebook is asked to go to tab 2 and must stand on tab 0 again afterwards, or the tab
    // and the page shown would differ.
    EXPECT_EQ(m_sheet->GetTabCtrl()->GetSelection(), 0);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
    EXPECT_EQ(m_pages[2]->m_activated, 0);

    m_pages[0]->m_leave = true;
    EXPECT_TRUE(m_sheet->SetActivePage(2));
    EXPECT_EQ(m_sheet->GetTabCtrl()->GetSelection(), 2);
    EXPECT_EQ(m_pages[2]->m_activated, 1);
    // Leaving page 2 is allowed, since its m_leave still has the starting value true, so page 1
    // receives its first activation here.
    m_sheet->GetTabCtrl()->SetSelection(1);
    settle();
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);
    EXPECT_EQ(m_pages[1]->m_activated, 1);

    EXPECT_FALSE(m_sheet->SetActivePage(3));  // outside the pages
    // The two ways differ for a bad index: with three pages, SetActivePage(3) answers false, while
    // SwitchToPage(3) throws.
    EXPECT_THROW(m_sheet->SwitchToPage(3), CInvalidArgException);
}

// Starting from page 0 the keys lead to 1, 2, round to 0, back round to 2 with Shift, and to 1.
// Page Down and Page Up do the same as Ctrl+Tab and Ctrl+Shift+Tab.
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

    // The keys obey a refusal like the other ways of changing the page.
    m_pages[1]->m_leave = false;
    pressCtrl(WXK_TAB);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);
}

// Ctrl+Tab while a cell of the page is being typed: the page's owner hears of the entry before
// the page is left, and a refused entry keeps the user on the page.
TEST_F(Sheet, CtrlTabTakesTheCellBeingTyped)
{
    struct SEdits : ITableListener
    {
        // Notes the row and accepts the edit, so a refusal in this test comes from the table's own
        // range check and not from the listener.
        bool OnTableEndEdit(int, int aRow, int) override
        {
            rows.push_back(aRow);
            return true;
        }
        std::vector<int> rows;
    } edits;
    auto* table = new CTableCtrlEx(3, 1, 1, 0);
    // The table is a child of page 0; leaving that page is what must end the edit in its open
    // cell.
    table->Create(m_pages[0], wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    table->SetTableListener(&edits);
    STableItem item;
    item.col = 0;
    item.mask = TIF_VALUE;
    // A whole number 5 with the limits 0 and 10: the 7 typed later fits and the 11 does not.
    item.value = STableCellValue::Int(5, true, 0, 10);
    // The item's own row serves as the counter, so one filled item is used for both rows.
    for (item.row = 1; item.row <= 2; ++item.row)
        table->SetItem(&item);
    settle();
    // Takes the place of the real message boxes while the scope lives and records what would have
    // been shown. Without it the refused entry would open a modal box that nobody answers.
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);

    // The typing helper can fail fatally, which by itself ends only the helper; this macro ends
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(TypeIntoOpenCell(*table, 1, 0, wxS("7")));
    // Starts the count again, so that the 1 expected below stands for this one Ctrl+Tab.
    m_pages[0]->m_asked = 0;
    pressCtrl(WXK_TAB);
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);
    // The edit in row 1 is reported once, and the page is asked only once although ending the edit
    // came first.
    EXPECT_EQ(edits.rows, std::vector<int>{1});
    EXPECT_EQ(m_pages[0]->m_asked, 1);

    ASSERT_TRUE(m_sheet->SetActivePage(0));
    settle();
    ASSERT_NO_FATAL_FAILURE(TypeIntoOpenCell(*table, 2, 0, wxS("11")));  // beyond 10
    pressCtrl(WXK_TAB);
    // The entry 11 was refused, so the page change does not take place.
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
    settle();
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30001});
    // Still the one row from before: the owner does not hear of an entry that was refused.
    EXPECT_EQ(edits.rows, std::vector<int>{1});
    // The editor open again on the entry, for correction; Esc gives it up.
    ASSERT_TRUE(table->IsCellEditControlShown());
    // GetCellEditor() raises the editor's reference count; DecRef() below gives that reference
    // back.
    wxGridCellEditor* editor = table->GetCellEditor(2, 0);
    const auto*       text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    EXPECT_EQ(text ? text->GetValue() : wxString(), wxS("11"));
    // Puts the cell's old value back into the editor before it is closed. Closing it with 11 still
    // in it would be another attempt to enter 11.
    editor->Reset();
    editor->DecRef();
    table->DisableCellEditControl();
    settle();
    EXPECT_EQ(table->GetItemText(2, 0), CString(L"5"));
    // The listener is a local variable, while the table lives until TearDown() destroys the sheet;
    // it must not keep a pointer to an object that is gone.
    table->SetTableListener(nullptr);
}

TEST_F(Sheet, OkNeedsTheActivePageToAgree)
{
    m_pages[0]->m_leave = false;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    // Takes the sheet's real OK button as the source, although the event is given to the sheet
    // directly.
    ok.SetEventObject(m_sheet->FindWindow(wxID_OK));
    m_sheet->ProcessWindowEvent(ok);
    settle();
    EXPECT_TRUE(m_sheet->IsShown());

    m_pages[0]->m_leave = true;
    // The same event object can be sent again, since only the page's answer has changed.
    m_sheet->ProcessWindowEvent(ok);
    settle();
    // The sheet is modeless here, so an accepted OK shows itself by hiding the window and not by
    // an end of a modal loop.
    EXPECT_FALSE(m_sheet->IsShown());
}

TEST(StatusBarProgress, StartStepEnd)
{
    CStatusBarProgress& progress = frame().Progress();
    wxStatusBar*        bar = frame().GetStatusBar();
    // A text that is not the program's own, so that its return after End() can be recognised.
    bar->SetStatusText(wxS("hotovo"), 0);

    // The program reaches the display through StatusProgress(), and the test looks at the control
    // in the main window; both must be the same display. Field 0 of the status bar is emptied
    // while it is shown.
    StatusProgress().Start(3, L"Načítání Projektu");
    ASSERT_TRUE(progress.IsShown());
    EXPECT_EQ(progress.GetRange(), 3);
    EXPECT_EQ(bar->GetStatusText(0), wxString());
    // Five steps on a range of three: the last two must not move the position past 3.
    for (int i = 0; i < 5; ++i)
        StatusProgress().Step();
    EXPECT_EQ(progress.GetPosition(), 3);  // full, not beyond
    // The position may also go backwards, here from 3 to 1.
    StatusProgress().SetPosition(1);
    EXPECT_EQ(progress.GetPosition(), 1);
    StatusProgress().Start(10, L"znovu");  // a second start keeps the first display
    EXPECT_EQ(progress.GetRange(), 3);
    // Starts are not counted: one End() closes the display after two calls of Start() and brings
    // back the text that stood there before the first.
    StatusProgress().End();
    EXPECT_FALSE(progress.IsShown());
    EXPECT_EQ(bar->GetStatusText(0), wxS("hotovo"));
    StatusProgress().Step();  // no display: nothing
    // A second End() must not write an old or empty text over the field.
    StatusProgress().End();
    EXPECT_EQ(bar->GetStatusText(0), wxS("hotovo"));
}

TEST(ProjectDocument, SavedProjectOpensInASecondWindow)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    CDurenoxProject* project = projectOf(doc);
    ASSERT_NE(project, nullptr);
    // The two curves leave index 1 as the current one, which is checked again in the reopened
    // file.
    addCurve(*project, L"voda 20 °C");
    addCurve(*project, L"olej 60 °C");
    project->SetHardnessScale(2);
    ASSERT_TRUE(doc->IsModified());

    // Named without an extension, as a user may type it; the save adds ".DXS".
    const fs::path saved = g_home / "Kalorix" / "Projects" / "Hřídel";
    CScriptedPrompt script;
    CPromptScope    scope(script);
    // The scripted answers for file dialogs: each dialog takes the next path in place of asking
    // the user.
    script.m_files = {saved};
    ASSERT_TRUE(doc->SaveAs());
    const fs::path file = saved.string() + ".DXS";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(doc->GetUserReadableName(), wxS("Hřídel.DXS"));
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(script.m_fileRequests.size(), 1u);
    // Joining with an empty name adds the closing slash. Paths compare by their parts, so the same
    // folder without the slash would count as different.
    EXPECT_EQ(script.m_fileRequests[0].folder, g_home / "Kalorix" / "Projects" / "");
    // The document knows the reports folder of the settings; a project without a report gets
    // no empty report folder when it is saved.
    ASSERT_NE(doc->Document(), nullptr);
    // Asks the file system whether both name the same folder, so a closing slash or another
    // spelling does not matter; both must exist for the answer.
    EXPECT_TRUE(fs::equivalent(doc->Document()->GetReportsFolder(), g_home / "Kalorix" / "Reports"));
    EXPECT_FALSE(fs::exists(g_home / "Kalorix" / "Reports" / "Hřídel"));

    const fs::path copy = g_home / "Kalorix" / "Projects" / "Kopie.DXS";
    // A copy under another name, because the document manager does not open a second document for
    // a file that is already open but shows the first.
    fs::copy_file(file, copy);
    wxDocument* second = frame().GetDocumentManager()->CreateDocument(PathToWx(copy), wxDOC_SILENT);
    ASSERT_NE(second, nullptr);
    settle();
    EXPECT_NE(second, doc);
    // Two documents in all: the test counts on one project being open when it begins.
    EXPECT_EQ(frame().GetDocumentManager()->GetDocumentsVector().size(), 2u);
    auto* opened = wxDynamicCast(second, CDurenoxWxDoc);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Project().CoolingCurveNames(), project->CoolingCurveNames());
    EXPECT_EQ(opened->Project().HardnessScale(), 2);
    EXPECT_EQ(opened->Project().CurrentCoolingCurve(), 1);
    EXPECT_FALSE(opened->IsModified());
    // Opening brings the new window forward, so the toolbar's lists must now show the contents of
    // the opened project.
    EXPECT_EQ(frame().GetCurveCombo()->GetCount(), 2u);
    EXPECT_EQ(frame().GetCurveCombo()->GetString(1), wxS("olej 60 °C"));
    EXPECT_EQ(frame().GetHardnessCombo()->GetSelection(), 2);
    EXPECT_TRUE(script.m_shown.empty());

    // It was only read, so no question comes; the scripted prompts hold no answer for one.
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(second));
    settle();
    // The shared project goes back to an empty state for the tests after this one.
    project->NewProject();
}

TEST(ProjectDocument, FirstFileDialogStartsInTheProjectsFolderOnce)
{
    CDurenoxApp* app = App();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->SettingsStore(), nullptr);
    // Set in the running settings, so that the next file dialog counts as the first one of the
    // program's life.
    app->Settings().m_firstRun = true;
    wxDocument* created = frame().GetDocumentManager()->CreateNewDocument();
    auto*       doc = wxDynamicCast(created, CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    settle();
    const fs::path elsewhere = g_home / "elsewhere";
    fs::create_directories(elsewhere);

    CScriptedPrompt script;
    CPromptScope    scope(script);
    // Two answers for the two SaveAs() calls below. Both lie outside the projects folder, so a
    // dialog that starts in the project's own folder can be told from one that starts in the
    // projects folder.
    script.m_files = {elsewhere / "Jinde", elsewhere / "Znovu"};
    ASSERT_TRUE(doc->SaveAs());
    ASSERT_TRUE(doc->SaveAs());
    ASSERT_EQ(script.m_fileRequests.size(), 2u);
    // The first dialog opens in the projects folder; the answer given there leads to "elsewhere".
    EXPECT_EQ(script.m_fileRequests[0].folder, g_home / "Kalorix" / "Projects" / "");
    // Closed with OK: "FirstRun" is 1, and the next dialog starts where the project is.
    EXPECT_FALSE(app->Settings().m_firstRun);
    // The value is read from the store itself, which shows that the end of the first run was
    // recorded and not only changed in memory.
    EXPECT_FALSE(RegGetDwordIsZero(*app->SettingsStore(), L"FirstRun", GetRegistryPathKey()));
    EXPECT_EQ(script.m_fileRequests[1].folder, elsewhere);

    // In case closing asks about changes, they are dropped.
    script.m_answers = {PromptAnswer::No};
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    settle();
}

TEST(ProjectDocument, UnreadableFileShowsItsMessageAndOpensNothing)
{
    const fs::path bad = g_home / "bad.DXS";
    // The temporary stream is closed at the end of this statement, so the text is on the disk
    // before the program opens the file.
    std::ofstream(bad) << "not a project";
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const size_t    before = frame().GetDocumentManager()->GetDocumentsVector().size();
    // wxDOC_SILENT opens the given path without a file dialog. A file that does not read must give
    // no document, after exactly one message.
    EXPECT_EQ(frame().GetDocumentManager()->CreateDocument(PathToWx(bad), wxDOC_SILENT), nullptr);
    settle();
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3394}));
    // A document left behind by the failed opening would show here.
    EXPECT_EQ(frame().GetDocumentManager()->GetDocumentsVector().size(), before);
}

TEST(ProjectDocument, DamagedFileOpensAsACopyAndIsReplacedOnlyWhenPickedByName)
{
    // A project without a window, used only to write a valid file that can then be damaged.
    CDurenoxProject source;
    addCurve(source, L"voda");
    const fs::path whole = g_home / "whole.DXS";
    ASSERT_TRUE(source.Save(whole).ok);
    const std::string bytes = fileBytes(whole);
    // Keeps the first half of the file, so it begins like a project and ends too soon. This
    // differs from a text that was never a project, which opens nothing.
    const std::string damaged = bytes.substr(0, bytes.size() / 2);
    const fs::path    cut = g_home / "cut.DXS";
    std::ofstream(cut, std::ios::binary) << damaged;

    wxDocManager*   manager = frame().GetDocumentManager();
    const size_t    before = manager->GetDocumentsVector().size();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    wxDocument*     doc = manager->CreateDocument(PathToWx(cut), wxDOC_SILENT);
    ASSERT_NE(doc, nullptr);
    settle();
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3418}));  // the document's own, once
    EXPECT_EQ(doc->GetUserReadableName(), wxS("cut (poškozená kopie)"));
    // The rescued content exists nowhere else, so it counts as changed from the start, and it has
    // no file name, so a plain Save cannot write straight over the damaged file.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetFilename().empty());

    // Closing the window asks the question that names the damaged file; Yes saves under the
    // name picked, and the damaged file stays as it was.
    const fs::path rescued = g_home / "zachráněný";
    script.m_answers = {PromptAnswer::Yes};
    script.m_files = {rescued};
    // Closed through its frame, as the user's close box does; the manager's own way of closing is
    // tested further down.
    viewOf(doc)->GetFrame()->Close();
    settle();
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3418, 30022}));
    EXPECT_EQ(manager->GetDocumentsVector().size(), before);
    // Compared inside ASSERT_TRUE, so a failure prints the message and not the bytes. It comes
    // before the other checks because the damaged file is what must not be lost.
    ASSERT_TRUE(fileBytes(cut) == damaged) << "the damaged file was written over";
    ASSERT_EQ(script.m_shown.size(), 2u);
    EXPECT_EQ(script.m_shown[1].args, std::vector<CString>{CString(L"cut.DXS")});
    EXPECT_TRUE(fs::exists(rescued.string() + ".DXS"));

    // Save asks for a name and proposes the copy's own; cancelled, nothing is written.
    doc = manager->CreateDocument(PathToWx(cut), wxDOC_SILENT);
    ASSERT_NE(doc, nullptr);
    settle();
    script.m_fileRequests.clear();
    // The one path in the script was used by the save before, so this dialog ends without a name,
    // which counts as Cancel, and Save() gives false.
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(script.m_fileRequests.size(), 1u);
    EXPECT_EQ(script.m_fileRequests[0].fileName, CString(L"cut (poškozená kopie).DXS"));
    EXPECT_TRUE(fileBytes(cut) == damaged);

    // Closing the project (as the program's exit does) with Yes: picking the damaged file
    // itself, and saying that it is to be replaced, is the one way to replace it.
    script.m_answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    script.m_files = {cut};
    EXPECT_TRUE(manager->CloseDocument(doc));
    settle();
    // The messages of the whole test in order: opening and closing the first copy, opening the
    // second, the question about its changes, and the question whether to replace the picked file.
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3418, 30022, 3418, 30022, ID_REPLACE_FILE}));
    CDurenoxProject reread;
    // The file that could be read only in part now loads fully, which shows that it was really
    // replaced.
    EXPECT_TRUE(reread.Load(cut).ok);
    EXPECT_EQ(script.m_shown.size(), 5u) << "the file picked was written whole";
}

TEST(ProjectDocument, UnreadableFileLeavesTheOpenProjectsAsTheyWere)
{
    wxDocManager* manager = frame().GetDocumentManager();
    const size_t  before = manager->GetDocumentsVector().size();
    wxDocument*   saved = manager->CreateNewDocument();
    ASSERT_NE(saved, nullptr);
    settle();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_files = {g_home / "Uložený"};
    ASSERT_TRUE(saved->SaveAs());
    // The two projects stand on different pages, and one is changed while the other is not, so an
    // exchange between them would show in the states compared below.
    ASSERT_TRUE(viewOf(saved)->SwitchToPage(ProjectPage::Tempering));
    wxDocument* changed = manager->CreateNewDocument();
    ASSERT_NE(changed, nullptr);
    settle();
    addCurve(*projectOf(changed), L"voda");
    ASSERT_TRUE(viewOf(changed)->SwitchToPage(ProjectPage::CoolingCurves));
    settle();

    // What the user can see of an open project, gathered so that before and after can be compared
    // in one step.
    struct SState
    {
        wxString    name, frameTitle;
        bool        modified;
        ProjectPage page;
        // The compiler-made comparison looks at all four members, and a member added later is
        // included without further work.
        bool operator==(const SState&) const = default;
    };
    auto stateOf = [](wxDocument* aDoc) {
        return SState{aDoc->GetUserReadableName(), viewOf(aDoc)->GetFrame()->GetLabel(), aDoc->IsModified(),
                      viewOf(aDoc)->GetCurrentPage()};
    };
    const SState savedBefore = stateOf(saved);
    const SState changedBefore = stateOf(changed);
    ASSERT_EQ(frame().ActiveProject(), changed);

    // Opened as the user does, through the menu and the file dialog.
    const fs::path bad = g_home / "nic.DXS";
    std::ofstream(bad) << "not a project";
    // Three ways to fail: a file that is no project, a file that does not exist, and a folder.
    for (const fs::path& file : {bad, g_home / "chybí.DXS", g_home})
    {
        // Filled in again for each round, because the dialog before has used up its path.
        script.m_files = {file};
        sendCommand(57601);
        // The two projects made here come on top of those open at the start; a failed opening must
        // add no third.
        EXPECT_EQ(manager->GetDocumentsVector().size(), before + 2);
        EXPECT_TRUE(stateOf(saved) == savedBefore) << file;
        EXPECT_TRUE(stateOf(changed) == changedBefore) << file;
        EXPECT_EQ(frame().ActiveProject(), changed) << file;
    }

    // One answer is enough: only the second project has changes, and the first was saved and
    // closes without a question.
    script.m_answers = {PromptAnswer::No};
    EXPECT_TRUE(manager->CloseDocument(changed));
    EXPECT_TRUE(manager->CloseDocument(saved));
    settle();
}

// A .DXS that is a FIFO or a folder, picked in the open dialog: the program's message box says
// which file did not read and why, at once, and the open projects stay as they were.
TEST(ProjectDocument, AFifoOrAFolderOpenedIsNamedInTheMessageWithTheReason)
{
    wxDocManager* manager = frame().GetDocumentManager();
    const size_t  before = manager->GetDocumentsVector().size();
    // Opening a FIFO for reading blocks until somebody opens it for writing, which would stop the
    // whole program. The guard ends such a wait after five seconds, and Waited() then tells that
    // it happened.
    CFifoGuard    fifo(g_home / "roura.DXS", std::chrono::seconds(5));
    ASSERT_TRUE(fifo.Made());
    const fs::path folder = g_home / "složka.DXS";
    fs::create_directories(folder);
    // Here the real message boxes appear on the screen while the requests are recorded; the file
    // dialog is still answered from m_files.
    CMessagesOnScreen    onScreen(Prompts());
    CPromptScope         scope(onScreen);
    // Presses Enter in the boxes and keeps their texts, so that the commands below can return.
    CEnterInMessageBoxes enter;
    // The reasons expected differ by kind: the FIFO is refused before it is read, while the folder
    // gets the system's own text.
    const std::pair<fs::path, wxString> cases[] = {{g_home / "roura.DXS", wxS("not a regular file")},
                                                   {folder, wxS("Is a directory")}};
    for (const auto& [file, reason] : cases)
    {
        onScreen.m_files = {file};
        sendCommand(57601);
        settle();
    }
    EXPECT_EQ(onScreen.ShownIds(), (std::vector<std::uint32_t>{3394, 3394}));
    // The number is asserted first, since the loop below reads entries 0 and 1.
    ASSERT_EQ(enter.m_details.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(enter.m_messages[i], CatalogueText(3394));
        // The detail line is the full path, then a colon and a space, then the reason, for example
        // a path ending in "roura.DXS: not a regular file".
        EXPECT_EQ(enter.m_details[i], PathToWx(cases[i].first) + wxS(": ") + cases[i].second);
    }
    EXPECT_FALSE(enter.m_neverReady);
    EXPECT_EQ(manager->GetDocumentsVector().size(), before);
    // The guard has to be stopped before it is asked whether anybody waited.
    fifo.Stop();
    EXPECT_FALSE(fifo.Waited());
    fs::remove(folder);
}

TEST(ProjectDocument, OpenAndSaveFailuresShowTheSystemsReason)
{
    wxDocManager*   manager = frame().GetDocumentManager();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const fs::path  bad = g_home / "žádný projekt.DXS";
    std::ofstream(bad) << "not a project";
    // Missing file first, then the one that is no project; the reasons checked below come in the
    // same order.
    EXPECT_EQ(manager->CreateDocument(PathToWx(g_home / "chybí.DXS"), wxDOC_SILENT), nullptr);
    EXPECT_EQ(manager->CreateDocument(PathToWx(bad), wxDOC_SILENT), nullptr);
    settle();
    ASSERT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3394, 3394}));
    EXPECT_EQ(script.m_shown[0].reason, CString::FromUtf8((g_home / "chybí.DXS").string()) + L": No such file or directory");
    // The system has no error for a file that opens but is no project, so the reason here comes
    // from the program's own texts.
    EXPECT_EQ(script.m_shown[1].reason, CString::FromUtf8(bad.string()) + L": " + CStringEx(30020));

    // A file the user may not write is refused, with the system's reason.
    const fs::path locked = g_home / "zamčený.DXS";
    std::ofstream(locked) << "old";
    // Read permission alone makes the later write fail for an ordinary user. The superuser is not
    // bound by these bits, so the test needs a normal account.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    wxDocument* doc = manager->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    settle();
    script.m_files = {locked};
    script.m_answers = {PromptAnswer::Yes};  // to replace it
    // SaveAs() passes the file dialog, then the question about replacing, and fails only at the
    // write; it must report that and give false.
    EXPECT_FALSE(doc->SaveAs());
    ASSERT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3394, 3394, ID_REPLACE_FILE, 61698}));
    EXPECT_EQ(script.m_shown[3].args, std::vector<CString>{CString::FromUtf8(locked.string())});
    EXPECT_EQ(script.m_shown[3].reason, CString(L"Permission denied"));
    // A failed save must leave the old content in place, not an emptied or half-written file.
    EXPECT_EQ(fileBytes(locked), "old");

    script.m_answers = {PromptAnswer::No};
    EXPECT_TRUE(manager->CloseDocument(doc));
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
    // Gives the project some content to lose; the flag after it makes it count as changed.
    project->Document().CreateDefaultCurve();
    project->Document().SetModifiedFlag();  // as the pages do on a change

    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_answers = {PromptAnswer::Cancel};
    // Cancel means that the document does not close and its changes stay, so the later steps work
    // on the same project.
    EXPECT_FALSE(doc->Close());
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699}));

    // The busy state is looked at before the question about changes: an answer to that question
    // could not be carried out while a calculation holds the project.
    project->Document().busy = 1;
    EXPECT_FALSE(doc->Close());
    EXPECT_EQ(script.m_shown.size(), 1u);  // busy: not even asked
    project->Document().busy = 0;

    // With the project no longer busy the question comes, and No lets it close without saving.
    script.m_answers = {PromptAnswer::No};
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    settle();
}

TEST(ProjectDocument, InputFrameClosesByTheProjectsRules)
{
    wxDocManager* manager = frame().GetDocumentManager();
    const size_t  before = manager->GetDocumentsVector().size();
    wxDocument*   doc = manager->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    settle();
    CDurenoxProject* project = projectOf(doc);
    wxWindow*        input = viewOf(doc)->GetFrame();
    ASSERT_NE(input, nullptr);
    // With these changes in place, the empty list of messages below is due to the busy state and
    // not to a lack of anything to save.
    project->Document().CreateDefaultCurve();
    project->Document().SetModifiedFlag();

    CScriptedPrompt script;
    CPromptScope    scope(script);
    // Busy: the input frame stays and nothing is asked.
    project->Document().busy = 1;
    input->Close();
    settle();
    EXPECT_TRUE(script.ShownIds().empty());
    EXPECT_EQ(manager->GetDocumentsVector().size(), before + 1);
    project->Document().busy = 0;

    // Cancel keeps it.
    script.m_answers = {PromptAnswer::Cancel, PromptAnswer::No};
    input->Close();
    settle();
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699}));
    // The frame may go only together with its document, so the unchanged number shows that neither
    // went.
    EXPECT_EQ(manager->GetDocumentsVector().size(), before + 1);

    // No: the question comes first and only once; the frame may then go without another one.
    auto* wxDoc = wxDynamicCast(doc, CDurenoxWxDoc);
    // The two calls are made in the order of a real closing: first the question whether the frame
    // may go, then the preparation for it.
    EXPECT_TRUE(wxDoc->CanCloseFrame(input));
    wxDoc->PreCloseFrame(input);
    // After the answer No the change flag is off, which is what keeps CloseDocument() from asking
    // the same question again.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(manager->CloseDocument(doc));
    settle();
    // Two questions in the whole test: the one answered with Cancel and the one answered with No.
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699, 61699}));
    EXPECT_EQ(manager->GetDocumentsVector().size(), before);
}

TEST(ProjectDocument, ClosedByItsCloseBoxTheProjectWritesItsDatabasesFirst)
{
    // The databases live in the project, which is gone before the page windows are: closing
    // the input frame as the user does must write them while the project exists.
    wxDocManager* manager = frame().GetDocumentManager();
    const size_t  before = manager->GetDocumentsVector().size();
    wxDocument*   doc = manager->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    settle();
    auto* tempering = dynamic_cast<CTemperAnnealPage*>(viewOf(doc)->GetPage(ProjectPage::Tempering));
    ASSERT_NE(tempering, nullptr);
    // Renaming entry 0 needs at least one entry; the shipped database of the workspace supplies
    // it.
    ASSERT_GT(tempering->Logic().Database().GetSize(), 0);
    // Changes the database only in memory. Nothing is on the disk until the window is closed.
    tempering->Logic().Database().Rename(0, L"přejmenovaný");

    CScriptedPrompt script;
    CPromptScope    scope(script);
    // No to saving concerns the project file alone; the renamed database entry must be written all
    // the same.
    script.m_answers = {PromptAnswer::No, PromptAnswer::No};
    viewOf(doc)->GetFrame()->Close();
    settle();
    EXPECT_EQ(manager->GetDocumentsVector().size(), before);

    // Read back from the file with the program's own reader, not from the page, which has gone
    // with the window.
    std::vector<SCurveDatabaseEntry> entries;
    ASSERT_TRUE(ReadCurveDatabaseXmlEntries(g_home / "Kalorix" / "Database", kRegimeCurveFiles, entries));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].name, CString(L"přejmenovaný"));
}

TEST(ProjectCommands, ResultCommandsFollowThePageAndTheBody)
{
    wxDocument* doc = frame().GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    settle();
    CDurenoxProject* project = projectOf(doc);
    CDurenoxDoc&     data = project->Document();
    // A short name for the query that tells whether the program would enable a command at this
    // moment.
    const auto       enabled = programtest::CommandEnabled;
    // The toolbar shows the commands with their own pictures.
    for (int id : {32816, 32819, 32820, 32823, 32824, 32825, 32826, 32827, 32841, 32844, 32847, 32851})
        EXPECT_NE(frame().GetToolBar()->FindById(CommandId(id)), nullptr) << id;

    // The steel page: no result command and no report entry; the input pages always.
    EXPECT_TRUE(enabled(32816));
    // On the steel page there is no body whose calculation could be run or entered in the report.
    EXPECT_FALSE(enabled(32827));
    EXPECT_FALSE(enabled(32819));
    // The body page with a record: the run. Without a result-view library nothing opens; the
    // program's report builder takes entries; with none and no report page there is nothing to open.
    auto record = std::make_unique<C2DFEMProject25>();
    data.projects.Add(std::move(record));
    data.config.currentBody = 0;
    // Set on the project and not on the view. The state of the commands comes from the project's
    // data, so no tab has to change.
    project->SetActivePage(ProjectPage::Bodies);
    EXPECT_TRUE(enabled(32827));
    EXPECT_FALSE(enabled(32823));
    EXPECT_FALSE(enabled(32825));
    EXPECT_TRUE(enabled(32819));
    EXPECT_FALSE(enabled(32820));
    EXPECT_TRUE(enabled(32841));
    // -1 means that no body is selected; a record in the list alone does not enable the run.
    data.config.currentBody = -1;
    EXPECT_FALSE(enabled(32827));
    // Busy: nothing, and the program does not end.
    data.config.currentBody = 0;
    // The body is selected again first, so that busy is the only reason left for the run to be
    // disabled.
    data.busy = 1;
    EXPECT_FALSE(enabled(32827));
    EXPECT_FALSE(enabled(57665));
    data.busy = 0;
    // Setting busy back to 0 frees the exit command at once, without any other notice to the
    // program.
    EXPECT_TRUE(enabled(57665));
    // The tempering page: a regime with points, but nothing for the run to do there.
    data.CreateDefaultRegime();
    data.config.currentRegime = 0;
    project->SetActivePage(ProjectPage::Tempering);
    EXPECT_FALSE(enabled(32827));
    EXPECT_FALSE(enabled(32819));

    CScriptedPrompt script;
    CPromptScope    scope(script);
    // The record and the regime were put in for this test only and are dropped on closing.
    script.m_answers = {PromptAnswer::No};
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    settle();
}

TEST(ProjectCommands, HardnessConverterOpensConvertsCopiesAndCloses)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    bool            seen = false;
    // Everything up to the Close button runs inside the dialog's modal loop, started by
    // sendCommand() at the end. The flag "seen" proves that the dialog came up at all.
    whileModal<CDlgHardConvert>([&](CDlgHardConvert& aDialog) {
        seen = true;
        EXPECT_EQ(aDialog.GetTitle(), wxS("Konvertor tvrdostí"));
        EXPECT_EQ(aDialog.GetValueEdit()->GetValue(), wxS("600"));
        EXPECT_EQ(aDialog.GetScaleCombo()->GetStringSelection(), wxS("HV"));
        // Four scales less the one converted from: with HV as the source, the rows are HB, HRC and
        // HSH.
        ASSERT_EQ(aDialog.GetRowCount(), 3);
        const wchar_t* names[] = {L"HB", L"HRC", L"HSH"};
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(aDialog.GetCellText(row, 0), names[row]);
        // Row 1 is HRC while HV is the source, so this reads 600 HV as 55 HRC.
        EXPECT_EQ(aDialog.GetCellText(1, 1), L"55");
        programtest::SaveWindowPicture(aDialog, "hardness-converter");

        // HRC as the source.
        aDialog.GetScaleCombo()->SetSelection(2);
        wxCommandEvent chosen(wxEVT_CHOICE, CDlgHardConvert::kScale);
        chosen.SetEventObject(aDialog.GetScaleCombo());
        chosen.SetInt(2);
        aDialog.GetScaleCombo()->ProcessWindowEvent(chosen);
        // The rows move when the source changes: HV takes the first row, because HRC is now the
        // source and is left out.
        EXPECT_EQ(aDialog.GetCellText(0, 0), L"HV");
        EXPECT_EQ(aDialog.GetCellText(1, 0), L"HB");
        EXPECT_EQ(aDialog.GetCellText(2, 0), L"HSH");
        EXPECT_EQ(aDialog.GetCellText(0, 1), CStringEx(3541));  // 600 HRC is off the table

        // A value that is no integer tells the user, and no result stands beside it.
        aDialog.GetValueEdit()->ChangeValue(wxS("55x"));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CDlgHardConvert::kValue);
        enter.SetEventObject(aDialog.GetValueEdit());
        aDialog.GetValueEdit()->ProcessWindowEvent(enter);
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61712}));
        EXPECT_EQ(aDialog.GetCellText(0, 1), CString());
        // The wrong text stays in the box for the user to correct.
        EXPECT_EQ(aDialog.GetValueEdit()->GetValue(), wxS("55x"));
        aDialog.GetValueEdit()->ChangeValue(wxS("55"));
        aDialog.GetValueEdit()->ProcessWindowEvent(enter);
        // The same row now gives 595, the HV value of 55 HRC; the rejected text has left nothing
        // behind that hinders the next conversion.
        EXPECT_EQ(aDialog.GetCellText(0, 1), L"595");

        // Only a converted value is copied.
        if (wxTheClipboard->Open())
        {
            // A text of the test's own, so that a copy that did not happen can be told from one
            // that did. The clipboard takes over the data object, and it must not be deleted here.
            wxTheClipboard->SetData(new wxTextDataObject(wxS("před")));
            wxTheClipboard->Close();
        }
        aDialog.SetFocusCell(0, 0);
        // Column 0 holds the names of the scales, which are not values to copy.
        EXPECT_FALSE(aDialog.CopyFocusCell());
        aDialog.SetFocusCell(0, 1);
        EXPECT_TRUE(aDialog.CopyFocusCell());
        wxTextDataObject copied;
        if (wxTheClipboard->Open())
        {
            EXPECT_TRUE(wxTheClipboard->GetData(copied));
            wxTheClipboard->Close();
        }
        EXPECT_EQ(copied.GetText(), wxS("595"));

        // The table's Ctrl+C and its copy menu take the same way.
        auto clipboardText = [] {
            wxTextDataObject data;
            if (wxTheClipboard->Open())
            {
                wxTheClipboard->GetData(data);
                wxTheClipboard->Close();
            }
            return data.GetText();
        };
        CHardnessTable* table = aDialog.GetTable();
        aDialog.SetFocusCell(2, 1);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        // One key event is used twice: here with a value in focus, and at the end with a name in
        // focus.
        key.m_keyCode = 'C';
        key.SetControlDown(true);
        key.SetEventObject(table);
        table->ProcessWindowEvent(key);
        // Row 2 is HSH, so 55 HRC is copied as 74.
        EXPECT_EQ(clipboardText(), wxS("74"));
        aDialog.SetFocusCell(1, 1);
        wxCommandEvent copyMenu(wxEVT_MENU, ID_TABLE_COPY);
        copyMenu.SetEventObject(table);
        table->ProcessWindowEvent(copyMenu);
        // Row 1 is HB and gives 560. The menu copies the cell in focus, like the key.
        EXPECT_EQ(clipboardText(), wxS("560"));
        aDialog.SetFocusCell(1, 0);
        table->ProcessWindowEvent(key);
        // With the name of the scale in focus nothing is copied, so the value from the menu
        // command is still there.
        EXPECT_EQ(clipboardText(), wxS("560"));

        // Has to come last, because it ends the modal loop in which all the steps above run.
        press(aDialog, CDlgHardConvert::kClose);
    });
    sendCommand(32838);
    EXPECT_TRUE(seen);
    // The one message is the one for "55x"; neither the conversions nor the copying showed
    // another.
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61712}));
}

TEST(ProjectCommands, HardnessConverterShowsNoResultsBesideATextThatIsNoWholeNumber)
{
    bool seen = false;
    whileModal<CDlgHardConvert>([&](CDlgHardConvert& aDialog) {
        seen = true;
        ASSERT_EQ(aDialog.GetRowCount(), 3);
        EXPECT_EQ(aDialog.GetCellText(0, 1), L"564");  // 600 HV
        EXPECT_EQ(aDialog.GetCellText(1, 1), L"55");

        // Typed as the user types, then Enter; the program's own message box, Enter in it once
        // the results beside the text are noted.
        std::vector<CString> shownBeside;
        // Calls the lambda once the box is on the screen and presses Enter after it, which lets
        // the typing below go on.
        CPictureThenEnter    box([&] {
            for (int row = 0; row < 3; ++row)
                shownBeside.push_back(aDialog.GetCellText(row, 1));
        });
        // The simulated keys go to whatever window has the keyboard, as real ones do, so the
        // dialog must be in front and drawn before any are sent.
        aDialog.Raise();
        EXPECT_TRUE(WaitUntilDrawn(aDialog));
        aDialog.GetValueEdit()->SetFocus();
        // The text typed replaces the 600 that stands there; without the selection it would be
        // added to it.
        aDialog.GetValueEdit()->SelectAll();
        settle();
        wxUIActionSimulator keys;
        keys.Text("abc");
        settle();
        // Makes sure that the letters arrived in the box before Enter is pressed on them.
        ASSERT_EQ(aDialog.GetValueEdit()->GetValue(), wxS("abc"));
        keys.Char(WXK_RETURN);
        settle();
        EXPECT_FALSE(box.m_neverReady);
        ASSERT_EQ(box.m_messages.size(), 1u);
        EXPECT_EQ(box.m_messages[0], CatalogueText(61712));
        // Three empty cells: the results were cleared before the message came up, not after it was
        // answered.
        EXPECT_EQ(shownBeside, (std::vector<CString>(3, CString())));
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_EQ(aDialog.GetCellText(row, 1), CString()) << row;
            // Only the values are cleared; the names of the scales remain.
            EXPECT_FALSE(aDialog.GetCellText(row, 0).IsEmpty()) << row;
        }
        EXPECT_EQ(aDialog.GetValueEdit()->GetValue(), wxS("abc"));
        programtest::SaveWindowPicture(aDialog, "hardness-converter-not-a-number");

        // A whole number shows its results again.
        aDialog.GetValueEdit()->ChangeValue(wxS("600"));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CDlgHardConvert::kValue);
        enter.SetEventObject(aDialog.GetValueEdit());
        aDialog.GetValueEdit()->ProcessWindowEvent(enter);
        EXPECT_EQ(aDialog.GetCellText(1, 1), L"55");
        // Still the one message from "abc": a valid number brings none.
        EXPECT_EQ(box.m_messages.size(), 1u);
        press(aDialog, CDlgHardConvert::kClose);
    });
    sendCommand(32838);
    EXPECT_TRUE(seen);
}

TEST(ProjectCommands, MediaDatabaseOpensFromTheToolbarAndTheMenu)
{
    ASSERT_NE(frame().ActiveProject(), nullptr);
    wxToolBarToolBase* tool = frame().GetToolBar()->FindById(CommandId(32845));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetShortHelp(), wxString(L"Databáze ochlazovacích médií"));
    EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
    // An MDI child window has a menu bar of its own, shown while it is active, so the command is
    // looked for there and not in the main window.
    auto* child = dynamic_cast<wxMDIChildFrame*>(frame().GetActiveChild());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetMenuBar(), nullptr);
    EXPECT_NE(child->GetMenuBar()->FindItem(CommandId(32845)), nullptr);
    EXPECT_TRUE(programtest::CommandEnabled(32845));

    // The workspace's shipped media database, shown on its own; Storno leaves it as it was.
    const fs::path file = g_home / "Kalorix" / "Database" / "media_cz.xmed";
    ASSERT_TRUE(fs::exists(file));
    // Taken before the dialog opens; equal times afterwards show that a cancelled dialog did not
    // write the file, not even with the same content.
    const auto before = fs::last_write_time(file);
    bool       seen = false;
    whileModal<CDlgDatabaseMediumGlobal>([&](CDlgDatabaseMediumGlobal& aDialog) {
        seen = true;
        // The shipped file was really read; an empty database would make the check of the
        // unchanged file mean little.
        EXPECT_GT(aDialog.Database().GetCount(), 0);
        aDialog.EndModal(wxID_CANCEL);
    });
    sendCommand(32845);
    EXPECT_TRUE(seen);
    EXPECT_EQ(fs::last_write_time(file), before);
}

TEST(ProjectCommands, MonitoringPointsOfAnImportedRecordOpenTheirDialog)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    // A local record that belongs to no project; it only has to live until the dialog has ended.
    C2DFEMProject25 record;
    // Marks the record as one that came from an import of the forming program.
    record.source = C2DFEMProject25::kFormingImport;
    auto point = std::make_unique<MonitoringPoint>();
    point->name = L"jádro";
    for (double t : {0.0, 10.0, 20.0})
    {
        point->times.Add(t);
        // A straight fall of 20 for each unit of time: 850 at 0, 650 at 10 and 450 at 20.
        point->temperatures.Add(850.0 - 20.0 * t);
    }
    record.monitoringPoints.Add(std::move(point));
    bool seen = false;
    whileModal<CDlgMonitoringPoints>([&](CDlgMonitoringPoints& aDialog) {
        seen = true;
        EXPECT_EQ(aDialog.PointBox()->GetCount(), 1u);
        aDialog.EndModal(wxID_CANCEL);
    });
    // Called on the document directly and not through a command; it too returns only when the
    // dialog has ended, after the check queued above.
    doc->ShowMonitoringPoints(record);
    EXPECT_TRUE(seen);
}

TEST(ProjectCommands, DeleteAsksThenDeletesTheSavedProject)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    CDurenoxProject* project = projectOf(doc);
    addCurve(*project, L"voda");
    const fs::path file = g_home / "Kalorix" / "Projects" / "Smazat.DXS";
    // Saves under the given path without a file dialog, so the project has a file that can be
    // deleted.
    ASSERT_TRUE(doc->OnSaveDocument(PathToWx(file)));
    ASSERT_TRUE(fs::exists(file));
    // The report's folder has the name of the project file without its extension; that is how the
    // deletion finds it.
    const fs::path report = g_home / "Kalorix" / "Reports" / "Smazat";
    fs::create_directories(report);
    std::ofstream(report / "Smazat.html") << "<html/>";
    // A change after the saving, so that the deletion also meets unsaved work, which must not be
    // kept.
    addCurve(*project, L"olej");
    doc->Modify(true);

    // Cancel: nothing happens.
    whileModal<CDlgProjectDelete>([](CDlgProjectDelete& aDialog) { press(aDialog, wxID_CANCEL); });
    sendCommand(32817);
    EXPECT_TRUE(fs::exists(file));
    // Both curves, the saved and the unsaved one, are still there after Cancel.
    EXPECT_EQ(project->CoolingCurveNames().size(), 2u);

    bool offered = false;
    whileModal<CDlgProjectDelete>([&](CDlgProjectDelete& aDialog) {
        EXPECT_EQ(aDialog.GetTitle(), wxS("Smazat projekt"));
        auto* box = wxDynamicCast(aDialog.FindWindow(CDlgProjectDelete::kDeleteReport), wxCheckBox);
        ASSERT_NE(box, nullptr);
        // The check box can be used only when there is a report to delete, so its state tells
        // whether the report was found. It is noted here and checked after the command.
        offered = box->IsEnabled();
        // Sets the box without an event; the state is what matters when OK is pressed.
        box->SetValue(true);
        press(aDialog, wxID_OK);
    });
    sendCommand(32817);
    EXPECT_TRUE(offered);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(report));
    // The open window goes on with an empty project: no curve, so the current index is -1, and no
    // changes that would be asked about.
    EXPECT_TRUE(project->CoolingCurveNames().empty());
    EXPECT_EQ(project->CurrentCoolingCurve(), -1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame().GetCurveCombo()->GetCount(), 0u);
    // Sets the shared project up as a new one again for the tests that follow.
    project->NewProject();
}

namespace
{
/// Presses Enter once in each dialog the program shows, once it is on the screen with the
/// keyboard in it, after aLook has seen it; a dialog that Enter leaves open is closed with
/// Cancel (a message box as its close box would) and counted.
class CEnterOnce : public CToolkitDialogWatch
{
public:
    /// aLook sees each dialog before Enter, aLookAfter as it closes.
    CEnterOnce(std::function<void(wxDialog&)> aLook, std::function<void(wxDialog&)> aLookAfter)
        : m_look(std::move(aLook)), m_lookAfter(std::move(aLookAfter))
    {
    }

    // Counted apart from m_neverReady, so a failed test tells whether Enter had no effect or could
    // not be sent.
    int m_leftOpen = 0;    ///< dialogs that Enter did not answer
    int m_neverReady = 0;  ///< dialogs that never had the keyboard

protected:
    // Called as a dialog opens. The state belongs to one dialog at a time and starts again here,
    // so the same watch can serve several dialogs in turn, not one inside another.
    int Enter(wxDialog* aDialog) override
    {
        m_shown = aDialog;
        m_pressed = false;
        m_ticks = 0;
        return CToolkitDialogWatch::Enter(aDialog);
    }
    void Exit(wxDialog* aDialog) override
    {
        // The dialog is looked at before the base class lets go of it, while its controls can
        // still be read.
        if (m_lookAfter)
            m_lookAfter(*aDialog);
        CToolkitDialogWatch::Exit(aDialog);
    }

    // Called again and again while a dialog is open. It waits for the dialog to be ready, presses
    // Enter once, and closes the dialog by force when too many calls pass without an end, so that
    // a test fails and does not hang.
    void Poll(void* aHandle) override
    {
        const SToolkit& t = Toolkit();
        // Without these three functions of the toolkit the state of the dialog cannot be read and
        // it cannot be closed; the watch then does nothing.
        if (!t.mapped || !t.focus || !t.respond)
            return;
        // A key sent before the window is on the screen and has the keyboard would go to another
        // window.
        if (!m_pressed && t.mapped(aHandle) && t.focus(aHandle))
        {
            if (m_look)
                m_look(*m_shown);
            // Set before the key is sent, so that a call coming while the key is on its way cannot
            // send a second one. The count starts again for the time after Enter.
            m_pressed = true;
            m_ticks = 0;
            wxUIActionSimulator().Char(WXK_RETURN);
            return;
        }
        // A dialog may take 100 calls to become ready and, after Enter, 20 more to close; the call
        // after that goes on to the forced end.
        if (++m_ticks <= (m_pressed ? 20 : 100))
            return;
        // Raises one of the two counters: Enter was sent and did not answer the dialog, or it
        // could never be sent.
        ++(m_pressed ? m_leftOpen : m_neverReady);
        // Stopped first, so the dialog being closed is not counted and closed once more by a later
        // call.
        StopPolling();
        // A message dialog is answered through the toolkit with its handle; the program's own
        // dialogs end through wxWidgets.
        if (dynamic_cast<wxMessageDialog*>(m_shown))
            t.respond(aHandle, -4);
        else
            m_shown->EndModal(wxID_CANCEL);
    }

private:
    std::function<void(wxDialog&)> m_look;
    std::function<void(wxDialog&)> m_lookAfter;
    wxDialog* m_shown = nullptr;  ///< Not owned: the dialog being shown
    bool      m_pressed = false;
    // Calls of Poll() since the dialog opened or, once Enter is sent, since then.
    int       m_ticks = 0;
};
} // namespace

// Every dialog that asks before the project's files are deleted, answered by Enter as the user
// answers it, keeps them: "Smazat projekt" (its check box "smazat i Technickou zprávu" as it
// was, the keyboard on "Storno") and "Smazání Technické zprávy".
TEST(ProjectCommands, EnterInADialogThatDeletesKeepsTheProjectAndItsReport)
{
    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    CDurenoxProject* project = projectOf(doc);
    addCurve(*project, L"voda");
    // u8path() reads the name as UTF-8, so the accented letter does not depend on how the platform
    // reads narrow text.
    const fs::path file = g_home / "Kalorix" / "Projects" / fs::u8path("Zůstane.DXS");
    ASSERT_TRUE(doc->OnSaveDocument(PathToWx(file)));
    const fs::path report = g_home / "Kalorix" / "Reports" / fs::u8path("Zůstane");
    fs::create_directories(report);
    std::ofstream(report / fs::u8path("Zůstane.html")) << "<html/>";
    // The bytes are kept, since a file that still exists could have been written anew.
    const std::string saved = fileBytes(file);

    struct SRow
    {
        int         command;
        const char* dialog;
    };
    // The command number and the title of the question it asks; the title serves only to name the
    // case in a failure.
    const SRow rows[] = {{32817, "Smazat projekt"}, {32841, "Smazání Technické zprávy"}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.dialog);
        int      seen = 0;
        wxString focused;
        // These flags start with the opposite of what is expected, so a dialog that the watch
        // never looked at fails the checks and does not pass by default.
        bool     offered = false;
        bool     tickedBefore = true;
        bool     tickedAfter = true;
        bool     cancelIsDefault = false;
        // A dialog without the check box counts as not ticked.
        const auto ticked = [](wxDialog& aDialog) {
            auto* box = wxDynamicCast(aDialog.FindWindow(CDlgProjectDelete::kDeleteReport), wxCheckBox);
            return box && box->GetValue();
        };
        CEnterOnce enter(
            [&](wxDialog& aDialog) {
                // Counted for both questions; the details below exist only in the dialog that
                // deletes the project.
                ++seen;
                if (!dynamic_cast<CDlgProjectDelete*>(&aDialog))
                    return;
                offered = aDialog.FindWindow(CDlgProjectDelete::kDeleteReport)->IsEnabled();
                tickedBefore = ticked(aDialog);
                // The focus and the default button are checked apart, since Enter can act through
                // either: a focused button is pressed, and elsewhere the default button answers.
                wxWindow* focus = wxWindow::FindFocus();
                focused = focus ? focus->GetLabel() : wxString();
                cancelIsDefault = aDialog.GetDefaultItem() == aDialog.FindWindow(wxID_CANCEL);
                programtest::SaveScreenPicture(frame().GetScreenRect().Union(aDialog.GetScreenRect()),
                                               "delete-project-enter-keeps");
            },
            [&](wxDialog& aDialog) {
                if (dynamic_cast<CDlgProjectDelete*>(&aDialog))
                    tickedAfter = ticked(aDialog);
            });
        programtest::RunCommand(row.command);
        // Exactly one dialog for each command: Enter must not lead on to a second question.
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(enter.m_neverReady, 0);
        EXPECT_EQ(enter.m_leftOpen, 0) << "Enter did not answer";
        // Checked after each command, so a failure names the dialog that lost the file.
        EXPECT_EQ(fileBytes(file), saved);
        EXPECT_TRUE(fs::exists(report / fs::u8path("Zůstane.html")));
        EXPECT_EQ(project->CoolingCurveNames().size(), 1u);
        if (row.command == 32817)
        {
            EXPECT_TRUE(offered);
            EXPECT_FALSE(tickedBefore);
            EXPECT_FALSE(tickedAfter) << "Enter ticked the check box";
            EXPECT_EQ(focused, wxS("Storno"));
            EXPECT_TRUE(cancelIsDefault);
        }
    }
    fs::remove(file);
    fs::remove_all(report);
    project->NewProject();
}

TEST(ProjectCommands, GlobalSettingsSheetShowsTheSettingsAndCancelPutsThemBack)
{
    CDurenoxApp&       app = *App();
    // A full copy, taken before the sheet can change anything, to compare with at the end.
    const CAppSettings before(app.Settings());
    // Kept apart because it is compared through its own getter; Cancel must bring it back along
    // with the rest.
    const CString      help = app.Settings().GetHelpFilePath();
    CScriptedPrompt    script;
    CPromptScope       scope(script);
    bool               seen = false;
    whileModal<CDlgGlobalSettingsSheet>([&](CDlgGlobalSettingsSheet& aSheet) {
        seen = true;
        EXPECT_EQ(aSheet.GetTitle(), CatalogueText(3699));
        EXPECT_EQ(aSheet.FindWindow(wxID_CANCEL)->GetLabel(), wxS("Storno"));
        EXPECT_EQ(aSheet.FindWindow(wxID_OK)->GetLabel(), wxS("OK"));
        ASSERT_EQ(aSheet.GetPageCount(), 2);
        EXPECT_EQ(aSheet.GetTabCtrl()->GetPageText(0), wxS("Nastavení prostředí"));
        EXPECT_EQ(aSheet.GetTabCtrl()->GetPageText(1), wxS("Řídicí parametry"));
        auto* workspace = wxDynamicCast(aSheet.FindWindow(CDlgGlobalSettings::kWorkspace), wxTextCtrl);
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(workspace->GetValue(), ToWx(before.m_workspace));
        auto* hardness = wxDynamicCast(aSheet.FindWindow(CDlgGlobalSettings::kHardness), wxChoice);
        ASSERT_NE(hardness, nullptr);
        EXPECT_EQ(hardness->GetCount(), 4u);
        // The picture shows the folders' ends (the user's home and the workspace) as the End key
        // shows them.
        for (int edit : {CDlgGlobalSettings::kWorkspace, CDlgGlobalSettings::kReports})
            if (auto* path = wxDynamicCast(aSheet.FindWindow(edit), wxTextCtrl))
                path->SetInsertionPointEnd();
        programtest::SaveWindowPicture(aSheet, "settings-environment");

        // A root picked as the workspace: no data files under "/Database/".
        script.m_files = {fs::path("/")};
        press(aSheet, CDlgGlobalSettings::kPickWorkspace);
        EXPECT_EQ(workspace->GetValue(), wxS("/"));
        // The first page refuses to be left with such a workspace, so the sheet stays on it and
        // shows one message.
        EXPECT_FALSE(aSheet.SetActivePage(1));
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3657}));
        // The valid workspace is put back, or the page could not be left further down either.
        script.m_files = {fs::path(before.m_workspace.ToUtf8())};
        press(aSheet, CDlgGlobalSettings::kPickWorkspace);
        EXPECT_EQ(workspace->GetValue(), ToWx(before.m_workspace));
        // The message about the workspace has been checked; the list starts empty for the one
        // about the temperature difference.
        script.m_shown.clear();

        // Another unit, then on to the second page: the workspace has its data files.
        auto* temperature = wxDynamicCast(aSheet.FindWindow(CDlgGlobalSettings::kTemperature), wxChoice);
        temperature->SetSelection(1);
        wxCommandEvent chosen(wxEVT_CHOICE, CDlgGlobalSettings::kTemperature);
        chosen.SetEventObject(temperature);
        // Setting the selection sends no event of its own, so the page hears of the new unit only
        // through this one.
        temperature->ProcessWindowEvent(chosen);
        EXPECT_TRUE(aSheet.SetActivePage(1));
        // Leaving the first page already puts its values into the running settings, before OK.
        // That is why Cancel has something to put back.
        EXPECT_EQ(app.Settings().m_temperatureUnit, 1);
        auto* limit = wxDynamicCast(aSheet.FindWindow(CDlgComputingSettingsPage::kEdits[3]), wxTextCtrl);
        ASSERT_NE(limit, nullptr);
        EXPECT_FALSE(limit->IsEnabled());
        programtest::SaveWindowPicture(aSheet, "settings-computing");

        // A temperature difference below 1 keeps the sheet open.
        auto* difference = wxDynamicCast(aSheet.FindWindow(CDlgComputingSettingsPage::kEdits[5]), wxTextCtrl);
        ASSERT_NE(difference, nullptr);
        // Written with the user's decimal separator, because the page reads numbers that way:
        // "0,5" where the separator is a comma.
        difference->ChangeValue(wxS("0") + wxString(UserDecimalSeparator()) + wxS("5"));
        press(aSheet, wxID_OK);
        settle();
        // OK was refused by the page shown, so the modal loop still runs and the Cancel below is
        // what ends it.
        EXPECT_TRUE(aSheet.IsModal());
        EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3715}));
        press(aSheet, wxID_CANCEL);
    });
    sendCommand(32839);
    EXPECT_TRUE(seen);
    // The unit was 1 while the sheet was open; Cancel has put the former value back.
    EXPECT_EQ(app.Settings().m_temperatureUnit, before.m_temperatureUnit);
    EXPECT_DOUBLE_EQ(app.Settings().m_tempDifferenceC, before.m_tempDifferenceC);
    EXPECT_EQ(app.Settings().m_workspace, before.m_workspace);
    EXPECT_EQ(app.Settings().GetHelpFilePath(), help);
    // The first page saved when it was left; the store keeps it until the next save.
    EXPECT_EQ(app.SettingsStore()->ReadNumber(GetRegistryPathKey(), L"Temperature"), 1u);
    // Save() gives an error when it fails and nothing when it succeeds, so false means success
    // here. It writes the restored unit over the one the first page had stored.
    EXPECT_FALSE(app.Settings().Save(*app.SettingsStore()));
    EXPECT_EQ(app.SettingsStore()->ReadNumber(GetRegistryPathKey(), L"Temperature"), 0u);
}

// Global settings confirmed with OK where the settings file cannot be written (read-only): the
// program's own message box names the file and why, under its settings caption; the change
// holds in the running program and the file keeps its bytes. The change was kept until the
// program ended, without a word.
TEST(ProjectCommands, GlobalSettingsOkWhereTheSettingsFileCannotBeWrittenIsTold)
{
    CDurenoxApp&       app = *App();
    // Taken before the change, since the settings of the running program have to be put back at
    // the end for the other tests.
    const CAppSettings before(app.Settings());
    const fs::path     file = CFileConfigStore::UserSettingsFile();
    ASSERT_TRUE(fs::is_regular_file(file));
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string kept = bytes();
    // The original rights are remembered, so the file can be made writable again exactly as it
    // was.
    const fs::perms   access = fs::status(file).permissions();
    // The refusal comes from the file system and holds for an ordinary user; the superuser could
    // still write.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Shows the real box over the sheet and records its request, so both the request and the text
    // on the screen can be checked.
    CMessagesOnScreen        onScreen(Prompts());
    CPromptScope             scope(onScreen);
    CPictureThenEnterInBoxes boxes([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "settings-not-written"); });
    bool                     closed = false;
    whileModal<CDlgGlobalSettingsSheet>([&](CDlgGlobalSettingsSheet& aSheet) {
        auto* temperature = wxDynamicCast(aSheet.FindWindow(CDlgGlobalSettings::kTemperature), wxChoice);
        ASSERT_NE(temperature, nullptr);
        temperature->SetSelection(1);  // "Fahrenheit"
        wxCommandEvent chosen(wxEVT_CHOICE, CDlgGlobalSettings::kTemperature);
        chosen.SetEventObject(temperature);
        // The page takes the new unit from this event, not from the selection made in code.
        temperature->ProcessWindowEvent(chosen);
        press(aSheet, wxID_OK);
        settle();
        // A failed write must not hold the sheet open: the settings are taken over, and only the
        // file lags behind.
        closed = !aSheet.IsModal();
        // Ends the modal loop if OK did not, so the test goes on to report the failure and does
        // not wait without end.
        if (!closed)
            press(aSheet, wxID_CANCEL);
    });
    sendCommand(32839);  // "Globální nastavení"
    EXPECT_TRUE(closed);
    EXPECT_FALSE(boxes.m_neverReady);
    ASSERT_EQ(onScreen.ShownIds(), std::vector<std::uint32_t>{kSettingsNotWritten});
    // The request holds the file's name and the reason as separate parts; the box further down has
    // to show the name in its text.
    const SPromptRequest& told = onScreen.m_shown.back();
    EXPECT_EQ(told.args, std::vector<CString>{CString::FromUtf8(file.string())});
    EXPECT_EQ(told.captionId, kSettingsErrorCaption);
    EXPECT_EQ(told.reason.ToUtf8(), "Permission denied");
    ASSERT_EQ(boxes.m_messages.size(), 1u);
    EXPECT_EQ(boxes.m_captions[0], CatalogueText(3654));
    EXPECT_TRUE(boxes.m_messages[0].Contains(wxString::FromUTF8(file.string()))) << boxes.m_messages[0];
    EXPECT_EQ(app.Settings().m_temperatureUnit, 1);
    // The failed write must leave the old file whole, neither cut short nor emptied.
    EXPECT_TRUE(bytes() == kept);

    // Once the file can be written, the next save takes the change; then it is put back.
    fs::permissions(file, access);
    CAppSettings restored(before);
    // The help path and the locale flag are taken from the running settings and not from the copy,
    // so putting the rest back does not disturb them.
    restored.m_helpFilePath = app.Settings().GetHelpFilePath();
    restored.m_cLocale = app.Settings().m_cLocale;
    // Unlike Save(), this function gives true on success. The new bytes prove that the change was
    // still waiting in the running settings.
    EXPECT_TRUE(SaveSettings(app.Settings(), *app.SettingsStore()));
    EXPECT_NE(bytes(), kept);
    app.Settings() = restored;
    EXPECT_TRUE(SaveSettings(app.Settings(), *app.SettingsStore()));
    // Still the one message from the failed write; the two later saves had nothing to report.
    EXPECT_EQ(onScreen.ShownIds().size(), 1u);
}

TEST(ProjectCommands, EditableComboRenamesItsEntryOnDropDown)
{
    class Owner : public ISXComboListener
    {
    public:
        // On an edit it reads the entry from the list at once, so the test can tell that the list
        // already holds the new text when the owner is told.
        void OnSXComboNotify(int aId, SXComboCode aCode) override
        {
            heard.emplace_back(aId, aCode);
            if (aCode == SXComboCode::TextEdited)
                combo->GetLBText(combo->GetCurSel(), textSeen);
        }
        // Set after the combo is built, because the combo needs its owner in the constructor.
        CSXCombo*                                combo = nullptr;
        CString                                  textSeen;
        std::vector<std::pair<int, SXComboCode>> heard;
    } owner;
    auto* dialog = new wxDialog(&frame(), wxID_ANY, wxS("combo"));
    auto* combo = new CSXCombo(dialog, 1177, &owner, wxSize(200, -1));
    owner.combo = combo;
    dialog->Show();
    // Three entries with the one at index 1 selected; that is the entry which typing will rename.
    combo->SetItems({L"voda", L"olej", L"vzduch"}, 1);
    settle();

    combo->SetValue(wxS("olej 60 °C"));  // as typing does: the text changes
    // The text no longer matches any entry, yet the combo must remember which one is being edited.
    EXPECT_EQ(combo->GetCurSel(), 1);
    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, 1177);
    drop.SetEventObject(combo);
    // Opening the list is the moment when the typed text replaces the entry, in place: the number
    // of entries and the selection do not change.
    combo->ProcessWindowEvent(drop);
    EXPECT_EQ(combo->GetString(1), wxS("olej 60 °C"));
    EXPECT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetSelection(), 1);
    EXPECT_EQ(owner.textSeen, L"olej 60 °C");
    EXPECT_EQ(owner.heard, (std::vector<std::pair<int, SXComboCode>>{{1177, SXComboCode::TextEdited}}));
    // The edit was finished the first time, so opening the list again tells the owner nothing.
    combo->ProcessWindowEvent(drop);
    EXPECT_EQ(owner.heard.size(), 1u);

    // With nothing selected, typing starts no edit.
    combo->SetItems({L"a", L"b"}, -1);
    combo->SetValue(wxS("nové"));
    combo->ProcessWindowEvent(drop);
    EXPECT_EQ(combo->GetString(0), wxS("a"));
    EXPECT_EQ(owner.heard.size(), 1u);
    dialog->Destroy();
    settle();
}

TEST(Prompts, EnterAnswersWithTheDefaultButtonTheQuestionNames)
{
    // The program's real prompt, not a scripted one: what is tested is which button Enter presses
    // in the box on the screen.
    CWxPrompt prompt;
    CEnterInMessageBoxes enter;
    constexpr std::uint32_t kDeleteBody = 3303;  // "Těleso %s bude smazáno !"
    constexpr std::uint32_t kSaveChanges = 61699;  // "Uložit změny v projektu %s?"
    struct SCase
    {
        std::uint32_t               id;
        PromptButtons               buttons;
        // Empty when the question names no default; the prompt then chooses one by the kind of
        // question.
        std::optional<PromptAnswer> defaultAnswer;
        PromptAnswer                expected;
    };
    const SCase cases[] = {
        {kSaveChanges, PromptButtons::OkCancel, std::nullopt, PromptAnswer::Ok},
        {kSaveChanges, PromptButtons::OkCancel, PromptAnswer::Cancel, PromptAnswer::Cancel},
        {kSaveChanges, PromptButtons::YesNo, std::nullopt, PromptAnswer::Yes},
        {kSaveChanges, PromptButtons::YesNo, PromptAnswer::No, PromptAnswer::No},
        {kSaveChanges, PromptButtons::YesNoCancel, PromptAnswer::Cancel, PromptAnswer::Cancel},
        // A question that deletes names no default: Enter keeps.
        {kDeleteBody, PromptButtons::OkCancel, std::nullopt, PromptAnswer::Cancel},
        {kDeleteBody, PromptButtons::YesNo, std::nullopt, PromptAnswer::No},
    };
    // The same message id gives different answers only through its buttons and default. With no
    // default named, saving is answered by the affirmative button, while the deleting text is
    // answered by Cancel or No.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(static_cast<int>(c.buttons) * 10 +
                                                                 static_cast<int>(c.defaultAnswer.value_or(PromptAnswer::Ok))));
        SPromptRequest request;
        request.id = c.id;
        // Fills the %s in both texts.
        request.args = {L"tyč"};
        request.buttons = c.buttons;
        request.defaultAnswer = c.defaultAnswer;
        EXPECT_EQ(prompt.Prompt(request), c.expected);
        // Without the keyboard in the box the answer would not have come from Enter, and the cases
        // after it would mean nothing.
        ASSERT_FALSE(enter.m_neverReady);
        settle();
    }
}

TEST(Prompts, APercentSignInATextIsShownAsWritten)
{
    CWxPrompt         prompt;
    CPictureThenEnter enter([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "percent-sign-in-a-message"); });
    const std::uint32_t ids[] = {3079, 3120, 3336};  // "25% austenitu", "5% je", "25% zbytkového"
    for (const std::uint32_t id : ids)
    {
        // No arguments are given, so the text must not be treated as a format: "25% austenitu"
        // would otherwise read the percent sign and the letters after it as a placeholder.
        prompt.Prompt(id, PromptButtons::Ok, PromptIcon::Warning);
        settle();
    }
    // The loop below reads one message for each id, so the number is settled first.
    ASSERT_EQ(enter.m_messages.size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(enter.m_messages[i], ToWx(CStringEx(ids[i])));
    // Compared with a literal as well, since both sides of the loop's comparison could carry the
    // same wrong text.
    EXPECT_TRUE(enter.m_messages[0].StartsWith(wxS("Struktura obsahuje více než 25% austenitu!")));
}

TEST(Prompts, FontRecordAndWxFontAgree)
{
    LOGFONT font;
    // A negative height gives the size of the characters and a positive one that of the whole
    // cell.
    font.lfHeight = -16;
    font.lfEscapement = 900;  // kept: the picker does not show it
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    font.lfCharSet = EASTEUROPE_CHARSET;
    SetFaceName(font, u"DejaVu Sans");
    const wxFont wx = FontFromLogFont(font, 96);
    EXPECT_EQ(wx.GetFaceName(), wxS("DejaVu Sans"));
    // 16 pixels at 96 to the inch are 16 * 72 / 96 = 12 points.
    EXPECT_DOUBLE_EQ(wx.GetFractionalPointSize(), 12.0);  // 16 px at 96 per inch
    EXPECT_EQ(wx.GetNumericWeight(), 700);
    EXPECT_EQ(wx.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(wx.GetUnderlined());
    EXPECT_TRUE(wx.GetStrikethrough());
    // The way back takes the original record as its base, so the escapement of 900, which wxFont
    // cannot hold, is still there and the records are equal.
    EXPECT_EQ(LogFontFromFont(wx, font, 96), font);

    // A cell height reads as the same size; the result always gives the character height.
    LOGFONT cell = font;
    // The positive height of the second case, at 120 to the inch: 16 * 72 / 120 = 9.6 points,
    // which comes back as 16 pixels with the minus sign of a character height.
    cell.lfHeight = 16;
    cell.lfItalic = cell.lfUnderline = cell.lfStrikeOut = 0;
    cell.lfWeight = FW_NORMAL;
    // The base record says 16 here, so the -16 in the result was worked out from the font and not
    // copied.
    const LOGFONT back = LogFontFromFont(FontFromLogFont(cell, 120), cell, 120);
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, FW_NORMAL);
    EXPECT_EQ(back.lfItalic, 0);
}

/// One page of a plain rectangle; counts how often it is drawn.
class CCountingPrintout : public wxPrintout
{
public:
    // The drawing itself does not matter, only that each real drawing of the page raises the
    // counter.
    bool OnPrintPage(int) override
    {
        ++m_drawn;
        GetDC()->DrawRectangle(10, 10, 100, 100);
        return true;
    }
    // A single page, number 1; the range given below has to agree, since the preview's status text
    // is made from it.
    bool HasPage(int aPage) override { return aPage == 1; }
    void GetPageInfo(int* aMin, int* aMax, int* aFrom, int* aTo) override { *aMin = *aMax = *aFrom = *aTo = 1; }

    // A reference to the test's own variable: the printouts are gone with the preview, but the
    // count can still be read, and both printouts add to the same one.
    int& m_drawn;
    explicit CCountingPrintout(int& aDrawn) : m_drawn(aDrawn) {}
};

TEST(Toolkit, PreviewSpeaksCzechDrawsItsPageOnceAndNumbersStayC)
{
    // The toolkit's catalogue, loaded without a locale of the C library.
    EXPECT_EQ(wxGetTranslation(wxS("Close")), wxString::FromUTF8("Zavřít"));
    // Files and calculations rely on the decimal point. Setting a Czech locale in the C library
    // would turn it into a comma, so only the texts are translated.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");

    int drawn = 0;
    // One printout for the screen and one for printing from the preview; the preview owns both and
    // deletes them.
    ShowPrintPreview(new CCountingPrintout(drawn), new CCountingPrintout(drawn), &frame());
    settle();
    wxPreviewFrame* preview = nullptr;
    // The preview is a window of its own that is not returned, so it is picked out of the
    // top-level windows by its class.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = wxDynamicCast(window, wxPreviewFrame))
            preview = found;
    ASSERT_NE(preview, nullptr);
    wxWindow* close = preview->FindWindow(wxID_PREVIEW_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), wxString::FromUTF8("&Zavřít"));
    ASSERT_NE(preview->GetStatusBar(), nullptr);
    EXPECT_EQ(preview->GetStatusBar()->GetStatusText(), wxS("Strana 1 z 1"));
    // Zooming in and out shows the page drawn the first time.
    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    for (int zoom : {150, 50, 200, 100})
    {
        pages->SetZoom(zoom);
        preview->Refresh();
        // Forces the repaint at once. Without it, several zoom steps could be joined into one
        // painting and the count would say less.
        preview->Update();
        settle();
    }
    // Four zoom steps and the first showing together drew the page once, so the scaled pictures
    // come from the stored drawing.
    EXPECT_EQ(drawn, 1);
    // Closed by force, so nothing can refuse it and no preview window stays for the tests that
    // follow.
    preview->Close(true);
    settle();
}

TEST(Help, ContentsAndPageTopicsOnly)
{
    CDurenoxApp& app = *App();
    // A command that is neither the contents nor a topic is refused and does not even create the
    // help window; this holds only if no help was opened earlier in the run.
    EXPECT_FALSE(app.WinHelp(0, 2));
    EXPECT_EQ(app.HelpController(), nullptr);
    EXPECT_TRUE(app.WinHelp(0x10000 + 32818, kHelpContents));
    EXPECT_TRUE(app.WinHelp(0x10000 + 129, kHelpContext));
    ASSERT_NE(app.HelpController(), nullptr);
    settle();
    // The frame can be missing although the controller exists, so it is closed only when there is
    // one.
    if (wxWindow* help = app.HelpController()->GetFrame())
        help->Close(true);
    settle();
}

TEST(Help, ContentsAndIndexShowEveryEntryByItsCzechName)
{
    CDurenoxApp& app = *App();
    ASSERT_TRUE(app.WinHelp(0, kHelpContents));
    ASSERT_NE(app.HelpController(), nullptr);
    // A reference to the data the controller owns; it is valid as long as the controller lives.
    const wxHtmlHelpData& book = *app.HelpController()->GetHelpData();
    std::vector<wxString> contents;
    for (size_t i = 0; i < book.GetContentsArray().size(); ++i)
        contents.push_back(book.GetContentsArray()[i].name);
    for (const wxString& name : contents)
        EXPECT_FALSE(name.empty());
    // Samples from the contents. Other entries may come and go, but those listed here have to be
    // there.
    for (const char* name : {"Nový", "Otevřít", "Výpočet ochlazování", "Úprava ARA diagramu", "Režimy popouštění"})
        EXPECT_NE(std::find(contents.begin(), contents.end(), wxString::FromUTF8(name)), contents.end()) << name;
    // A set, because one keyword can lead to several pages and would then be listed more than
    // once, and because the order does not matter.
    std::set<wxString> index;
    for (size_t i = 0; i < book.GetIndexArray().size(); ++i)
        index.insert(book.GetIndexArray()[i].name);
    std::set<wxString> keywords;
    for (const char* keyword : {"ocel", "ARA diagram", "ochlazovací křivka", "ochlazovací prostředí", "2D-těleso",
                                "popouštění", "pracovní adresář"})
        keywords.insert(wxString::FromUTF8(keyword));
    // The index must match exactly: a missing keyword and an extra one both fail, unlike in the
    // contents above.
    EXPECT_EQ(index, keywords);

    // The picture shows the contents opened out.
    wxWindow* help = app.HelpController()->GetFrame();
    ASSERT_NE(help, nullptr);
    // A named std::function and not auto, because the function calls itself for the children of
    // each window.
    std::function<void(wxWindow&)> expand = [&](wxWindow& aWindow) {
        if (auto* tree = wxDynamicCast(&aWindow, wxTreeCtrl))
            tree->ExpandAll();
        for (wxWindow* child : aWindow.GetChildren())
            expand(*child);
    };
    expand(*help);
    programtest::SaveWindowPicture(*help, "help-contents");
    help->Close(true);
    settle();
}

TEST(Settings, RoundTripThroughTheSettingsFile)
{
    const fs::path file = g_home / "roundtrip" / "kalorix.conf";
    CAppSettings   written;
    {
        // Each store lives in a block of its own, so the first is finished before another reads
        // the same file.
        CFileConfigStore store(file);
        EXPECT_FALSE(written.Load(store));  // fresh: every value created, no workspace
    }
    {
        CFileConfigStore store(file);
        CAppSettings     defaults;
        // False again: a file with default values but without a workspace still counts as not set
        // up.
        EXPECT_FALSE(defaults.Load(store));
        EXPECT_DOUBLE_EQ(defaults.m_kryomathK, 0.1);
        EXPECT_DOUBLE_EQ(defaults.m_timeStepRatio, 2.0);
        // The stored number has the opposite sense of the member: 1 in the file means that the
        // first run is over.
        EXPECT_FALSE(defaults.m_firstRun);  // "FirstRun" was created with 1
        EXPECT_EQ(*store.ReadNumber(GetRegistryPathKey(), L"FirstRun"), 1u);
        EXPECT_EQ(*store.ReadText(GetRegistryPathKey(), L"KryomathKParam"), L"");

        // The dollar sign is part of the name. A configuration file that expands environment
        // variables would change it on reading, and the check below would fail.
        written.m_workspace = L"/data/Kalorix $HOME";  // stored as it stands
        // The values set here differ from the defaults, so one that was not saved or not loaded
        // cannot pass unnoticed.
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
        // False means that no error came back from the save.
        EXPECT_FALSE(written.Save(store));
    }
    // A third store over the same file, so what is read comes from the disk and not from the
    // memory of the one that wrote it.
    CFileConfigStore store(file);
    CAppSettings     read;
    ASSERT_TRUE(read.Load(store));
    // The missing slash at the end was added, while "$HOME" stayed as it was.
    EXPECT_EQ(read.m_workspace, L"/data/Kalorix $HOME/");
    // The projects and databases folders are not set above: they follow from the workspace. The
    // reports and imports folders have been given paths of their own and keep them.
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

// A settings file that is a FIFO, a folder or far too large gives empty settings at once, says
// which file and why, and is never written over; a picture file of those kinds gives no picture.
TEST(Settings, OnlyARegularSettingsFileIsReadAndNoOtherIsWrittenOver)
{
    const fs::path folder = g_home / "refused";
    fs::create_directories(folder);
    {
        // A store that opened the FIFO and waited for a writer would be held here; the guard ends
        // that after two seconds and remembers it.
        CFifoGuard fifo(folder / "kalorix.conf", std::chrono::seconds(2));
        ASSERT_TRUE(fifo.Made());
        CFileConfigStore store(folder / "kalorix.conf");
        EXPECT_EQ(store.ReadError(), CString::FromUtf8((folder / "kalorix.conf").string() + ": not a regular file"));
        CAppSettings settings;
        // Without a readable file the settings are empty, which is the same answer as on a first
        // start.
        EXPECT_FALSE(settings.Load(store));
        // The refused file must not be replaced on saving either, so writing gives an error back.
        EXPECT_TRUE(store.Flush().has_value());
        EXPECT_FALSE(LoadSvgPicture(folder / "kalorix.conf", wxSize(16, 16)).IsOk());
        fifo.Stop();
        EXPECT_FALSE(fifo.Waited());
        // Still a FIFO: a save that writes a new file and renames it over the old one would have
        // turned it into a regular file.
        EXPECT_TRUE(fs::is_fifo(folder / "kalorix.conf"));
    }
    fs::create_directory(folder / "kalorix.conf");
    // The store is a temporary, gone at the end of the statement, and must leave the folder as it
    // found it.
    EXPECT_NE(CFileConfigStore(folder / "kalorix.conf").ReadError().ToUtf8().find("Is a directory"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder / "kalorix.conf"));
    // The name has to be free, since the regular file of the next case uses the same one.
    fs::remove(folder / "kalorix.conf");

    {
        std::ofstream(folder / "kalorix.conf") << "[Kalorix]\nWorkspace=/data/\n";
        // One byte over 4 MiB, 4194305 in all. The beginning is a valid settings file, so the size
        // is the only reason to refuse it.
        fs::resize_file(folder / "kalorix.conf", (std::uintmax_t{4} << 20) + 1);  // sparse
        CFileConfigStore store(folder / "kalorix.conf");
        EXPECT_NE(store.ReadError().ToUtf8().find("file too large"), std::string::npos);
        // Saving over settings that could not be read would lose them; it has to fail with an
        // error.
        EXPECT_TRUE(CAppSettings().Save(store).has_value());
    }
    EXPECT_EQ(fs::file_size(folder / "kalorix.conf"), (std::uintmax_t{4} << 20) + 1) << "written over";
    fs::remove_all(folder);
}

// Order matters here: the home is named first, then the display is started, then the program, and
// the tests run last. The end goes the other way, with a check in between that the program has
// cleared its calculation folder. The result is nonzero when the start, a test or that check
// fails.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the names needs no display and no running program, so it works where neither can
    // start.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // A home named like a user's, inside the suite's own temporary folder: the settings sheet's
    // picture shows a workspace path as a user's would read.
    const fs::path root = fs::temp_directory_path() / ("kalorix_gui_" + std::to_string(::getpid()));
    // Set before the program starts, because programtest::Start() is given this path and the tests
    // look for their files below it.
    g_home = root / "home" / "novak";
    COwnDisplay display;
    // Windows can be created only once there is a display, so this comes before the program's
    // start.
    display.Start();
    if (!programtest::Start(g_home))
    {
        // The display was started already and has to be stopped on this way out too.
        display.Stop();
        return 1;
    }
    // The result is kept and not returned at once, since the program's exit still has to be
    // tested.
    const int result = RUN_ALL_TESTS();

    // Asked for while the application object exists; after Stop() it is too late.
    const fs::path calc(App()->GetCalcFolder().ToUtf8());
    fs::create_directories(calc);
    // A file left in the folder, as a calculation leaves them, so that the exit has something to
    // clear away and cannot pass with an empty or missing folder.
    std::ofstream(calc / "node.tmp") << "x";
    programtest::Stop();
    display.Stop();
    // Looked at before the temporary tree is removed, since that could take the folder away and
    // hide what the exit left.
    const bool cleaned = !fs::exists(calc);
    fs::remove_all(root);
    if (!cleaned)
    {
        std::fprintf(stderr, "exit left the calculation folder\n");
        // A folder left behind fails the whole run, even when all the tests have passed.
        return 1;
    }
    return result;
}
