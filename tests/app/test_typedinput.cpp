// What the user typed and has not confirmed is what the next command takes, in the whole
// program: a table cell still open on each input page, a page's field taken only when the page
// is left, a name typed into a database box. Each command of the menus, the keys and the
// toolbar that saves, closes, calculates or adds to the report finds it in the project first
// (a table of cases, each right after the typing), and random sequences of typing, commands,
// page switches and reopened windows keep every value typed in the saved file, with no command
// acting on a value other than the one shown. A name that another database entry has is
// refused by the box as by the rename dialog, the typed text kept.
#include "app/bodypage.h"
#include "app/core/appsettings.h"
#include "app/cooling/coolingcalcdlg.h"
#include "app/cooling/dlgtempcalcprogress.h"
#include "app/core/curvedatabases.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "app/sxcombo.h"
#include "app/temperingpage.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "results/resultwindows.h"
#include "tests/app/displayunits.h"
#include "tests/app/messageboxes.h"
#include "tests/app/programtest.h"
#include "tests/support/wxtestsupport.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "ui/commandids.h"
#include "ui/draw/wxtext.h"
#include "ui/table/cellcheck.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

CMainFrame& frame()
{
    return *MainFrame();
}

// --- the project of the cases ---------------------------------------------------------------

/// A 60 mm bar of 42CrMo4 quenched in the shipped still water, with its body; two cooling
/// curves, the active one a quench through 300 °C at 10 s tempered 60 minutes at 500 °C; the
/// default regime. Saved in aFile.
void saveProject(const fs::path& aFile)
{
    using namespace coolingtest;
    CDurenoxDoc data;
    data.OnNewDocument();
    Use42CrMo4(data);
    CCoolingCalc                   calc(data, QuenchedRod(60.0), Settings());
    coolingtest::RecordingProgress progress;
    const std::atomic<bool>        cancel{false};
    ASSERT_EQ(RunAndStore(calc, data, progress, cancel).status, SCoolingRunResult::kDone);
    data.CreateDefaultCurve();
    auto quench = std::make_unique<CCoolingCurve25>(*data.curves[0]);
    quench->name = L"kalení";
    quench->times.RemoveAll();
    quench->temperatures.RemoveAll();
    quench->pointFlags.RemoveAll();
    for (auto [time, temperature] : {std::pair{0.0, 850.0}, std::pair{10.0, 300.0}, std::pair{3600.0, 20.0}})
    {
        quench->times.Add(time);
        quench->temperatures.Add(temperature);
        quench->pointFlags.Add(1);
    }
    quench->temperMode = CCoolingCurve20::kSimpleTempering;
    quench->temperTime = 1.0;
    quench->temperTemperature = 500.0;
    data.curves.Add(std::move(quench));
    data.config.currentCoolingCurve = 1;
    if (data.regimes.IsEmpty())
        data.CreateDefaultRegime();
    ASSERT_TRUE(data.OnSaveDocument(aFile).ok);
}

bool isOpen(wxDocument* aDoc)
{
    const auto docs = frame().GetDocumentManager()->GetDocumentsVector();
    return std::find(docs.begin(), docs.end(), aDoc) != docs.end();
}

CRootView* rootOf(CDurenoxWxDoc& aDoc)
{
    return wxDynamicCast(aDoc.GetFirstView(), CRootView);
}

/// The project of aFile opened as the user opens it; null on failure.
CDurenoxWxDoc* openProject(const fs::path& aFile)
{
    auto* doc = wxDynamicCast(frame().GetDocumentManager()->CreateDocument(PathToWx(aFile), wxDOC_SILENT),
                              CDurenoxWxDoc);
    programtest::Settle();
    return doc;
}

/// A tab of the project window chosen as a click on it chooses it.
void clickTab(CRootView& aRoot, ProjectPage aPage)
{
    aRoot.GetTabCtrl()->SetSelection(static_cast<size_t>(aPage));
    programtest::Settle();
}

// --- what the user types ----------------------------------------------------------------------

/// A value typed into the shown page and not confirmed; how the project holds it.
struct SKind
{
    const char* name;
    ProjectPage page;
    /// Types the aSerial-th value into the page; the text typed.
    std::function<wxString(CRootView&, int aSerial)> type;
    /// The value as a project holds it, as the text typed (%g for numbers).
    std::function<wxString(const CDurenoxDoc&)> read;
    bool database = false;  ///< a name of a program database: read, and written, apart from the project
};

wxString number(double aValue)
{
    return wxString::Format("%g", aValue);
}

template <class TPage> TPage* pageOf(CRootView& aRoot, ProjectPage aPage)
{
    return dynamic_cast<TPage*>(aRoot.GetPage(aPage));
}

/// The steel page's composition table of aDoc's window.
CTableCtrlEx& compositionTable(CDurenoxWxDoc& aDoc)
{
    return *pageOf<CSteelPropertiesPage>(*rootOf(aDoc), ProjectPage::Steel)->CompositionTable();
}

/// Types aText into a cell of aGrid, shown on the screen; the edit stays open.
void typeIntoCell(wxGrid& aGrid, int aRow, int aCol, const wxString& aText)
{
    EXPECT_TRUE(WaitUntilDrawn(*aGrid.GetGridWindow())) << "the table was not shown";
    TypeIntoOpenCell(aGrid, aRow, aCol, aText);
}

/// Types aText into field aId of the shown page as the user does, and presses Tab.
void typeIntoField(CRootView& aRoot, ProjectPage aPage, int aId, const wxString& aText)
{
    auto* field = wxDynamicCast(aRoot.GetPage(aPage)->FindWindow(aId), wxTextCtrl);
    ASSERT_NE(field, nullptr);
    field->SetFocus();
    field->SelectAll();
    field->WriteText(aText);
    field->Navigate();  // Tab
    programtest::Settle(2);
}

/// Types aText over the selected entry's name in a database box; the box keeps the focus.
void typeIntoCombo(CSXCombo& aCombo, const wxString& aText)
{
    aCombo.SetFocus();
    if (aCombo.GetSelection() < 0)
        aCombo.SetSelection(0);
    aCombo.SetValue(aText);  // as typing, which the combo hears
    programtest::Settle(2);
}

const CCoolingCurve25& activeCurve(const CDurenoxDoc& aDoc)
{
    return *aDoc.curves[aDoc.config.currentCoolingCurve];
}

/// The symmetric variant of the cooling page's shape (which its fields and table write); null
/// in a file the page never wrote.
const CShape3153* shownShape(const CDurenoxDoc& aDoc)
{
    const int slot = std::max(aDoc.config.currentShape, 0);
    return slot < aDoc.shapes.symmetricShapes.GetSize() ? aDoc.shapes.symmetricShapes[slot] : nullptr;
}

std::vector<CString> databaseNames(const ICurveDatabase& aDatabase)
{
    std::vector<CString> names;
    for (int i = 0; i < aDatabase.GetSize(); ++i)
        names.push_back(aDatabase.GetName(i));
    return names;
}

fs::path databasesFolder()
{
    return fs::path(CurrentSettings()->m_databasesFolder.ToUtf8());
}

/// The first name of each database as its file holds it now.
std::array<CString, 2> namesInDatabaseFiles()
{
    SCurveDatabases files;
    files.coolingCurves.Load(databasesFolder());
    files.regimes.Load(databasesFolder());
    return {files.coolingCurves.GetName(0), files.regimes.GetName(0)};
}

const std::vector<SKind>& kinds()
{
    static const std::vector<SKind> all = {
        {"steel cell", ProjectPage::Steel,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = number(0.375 + 0.01 * (aSerial % 8));
             typeIntoCell(*pageOf<CSteelPropertiesPage>(aRoot, ProjectPage::Steel)->CompositionTable(), 0, 2, text);
             return text;
         },
         [](const CDurenoxDoc& aDoc) { return number(aDoc.steels[aDoc.config.currentSteel]->C); }},
        {"curve point cell", ProjectPage::CoolingCurves,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = number(225 + 50 * (aSerial % 12));
             typeIntoCell(*pageOf<CHardeningDlg>(aRoot, ProjectPage::CoolingCurves)->PointsTable(), 2, 1, text);
             return text;
         },
         [](const CDurenoxDoc& aDoc) { return number(activeCurve(aDoc).temperatures[1]); }},
        {"cooling cell", ProjectPage::CoolingCalc,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = number(41 + 2 * (aSerial % 14));
             typeIntoCell(*pageOf<CCoolingCalcDlg>(aRoot, ProjectPage::CoolingCalc)->DimensionGrid(), 1, 1, text);
             return text;
         },
         [](const CDurenoxDoc& aDoc) {
             const CShape3153* shape = shownShape(aDoc);
             return shape ? number(shape->GetSide(0)->value) : wxString("(no shape)");
         }},
        {"body cell", ProjectPage::Bodies,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = wxString::Format(wxS("těleso %d"), aSerial);
             typeIntoCell(*pageOf<CImportDlg>(aRoot, ProjectPage::Bodies)->BodyList(), 1, 1, text);
             return text;
         },
         [](const CDurenoxDoc& aDoc) { return aDoc.projects.IsEmpty() ? wxString("(no body)") : ToWx(aDoc.projects[0]->name); }},
        {"regime cell", ProjectPage::Tempering,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = wxString::Format(wxS("režim %d"), aSerial);
             typeIntoCell(*pageOf<CTemperAnnealPage>(aRoot, ProjectPage::Tempering)->RegimeTable(), 1, 1, text);
             return text;
         },
         [](const CDurenoxDoc& aDoc) { return aDoc.regimes.IsEmpty() ? wxString("(no regime)") : ToWx(aDoc.regimes[0]->name); }},
        {"tempering minutes field", ProjectPage::CoolingCurves,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = number(70 + 5 * (aSerial % 20));
             typeIntoField(aRoot, ProjectPage::CoolingCurves, CHardeningDlg::kMinutes, text);
             return text;
         },
         [](const CDurenoxDoc& aDoc) { return number(activeCurve(aDoc).temperTime * 60.0); }},
        {"initial temperature field", ProjectPage::CoolingCalc,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = number(820 + aSerial % 40);
             typeIntoField(aRoot, ProjectPage::CoolingCalc, CCoolingCalcDlg::kInitialTemperature, text);
             return text;
         },
         [](const CDurenoxDoc& aDoc) {
             const CShape3153* shape = shownShape(aDoc);
             return shape ? number(shape->initialTemperature) : wxString("(no shape)");
         }},
        {"curve database name", ProjectPage::CoolingCurves,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = wxString::Format(wxS("voda %d"), aSerial);
             typeIntoCombo(*pageOf<CHardeningDlg>(aRoot, ProjectPage::CoolingCurves)->DatabaseCombo(), text);
             return text;
         },
         [](const CDurenoxDoc&) { return ToWx(ProgramDatabases()->coolingCurves.GetName(0)); }, true},
        {"regime database name", ProjectPage::Tempering,
         [](CRootView& aRoot, int aSerial) {
             const wxString text = wxString::Format(wxS("popouštění %d"), aSerial);
             typeIntoCombo(*pageOf<CTemperAnnealPage>(aRoot, ProjectPage::Tempering)->DatabaseCombo(), text);
             return text;
         },
         [](const CDurenoxDoc&) { return ToWx(ProgramDatabases()->regimes.GetName(0)); }, true},
    };
    return all;
}

const SKind& kindNamed(const std::string& aName)
{
    for (const SKind& kind : kinds())
        if (aName == kind.name)
            return kind;
    throw std::invalid_argument(aName);
}

// --- the commands ------------------------------------------------------------------------------------

enum class ECommand
{
    CtrlS,
    MenuSave,
    ToolSave,
    SaveAs,
    CtrlN,
    CtrlO,
    CtrlW,
    CtrlF4,
    CloseBox,
    Konec,
    Structure,
    Cooling,
    AddToReport,
    HardnessChoice,
};

const char* nameOf(ECommand aCommand)
{
    constexpr const char* names[] = {"Ctrl+S", "Projekt > Uložit", "tool bar save", "Save As", "Ctrl+N", "Ctrl+O",
                                     "Ctrl+W", "Ctrl+F4", "close box", "Konec", "structure calculation", "cooling calculation",
                                     "add to report", "tool bar hardness choice"};
    return names[static_cast<int>(aCommand)];
}

/// Ctrl and aKey pressed in the window that has the keyboard.
void pressCtrl(int aKey)
{
    wxUIActionSimulator keys;
    keys.Char(aKey, wxMOD_CONTROL);
    programtest::Settle();
}

/// Command aId chosen from the active project window's menu bar, as a click on its item does.
void chooseFromMenu(int aId)
{
    wxMDIChildFrame* child = frame().GetActiveChild();
    ASSERT_NE(child, nullptr);
    wxMenuBar* bar = child->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenu* menu = nullptr;
    ASSERT_NE(bar->FindItem(CommandId(aId), &menu), nullptr) << aId;
    menu->SendEvent(CommandId(aId));
    programtest::Settle();
}

/// Tool aId of the main window's tool bar clicked.
void clickTool(int aId)
{
    frame().GetToolBar()->OnLeftClick(CommandId(aId), false);
    programtest::Settle();
}

/// The structure and tempering results of the active curve as the last run left them.
std::array<double, 6> curveResults(const CDurenoxDoc& aDoc)
{
    const SMetContext& c = *const_cast<CDurenoxDoc&>(aDoc).metalurg.GetContext();
    return {c.XF, c.XP, c.XB, c.XM, c.MechQuench.HV, c.MechTemper.HV};
}

/// The cooling page's run button clicked; its progress dialog closed once the run has ended.
void clickCoolingRun(CRootView& aRoot)
{
    auto* page = pageOf<CCoolingCalcDlg>(aRoot, ProjectPage::CoolingCalc);
    wxWindow* run = page->FindWindow(CCoolingCalcDlg::kRun);
    ASSERT_NE(run, nullptr);
    bool closed = false;
    programtest::Watch<CDlgTempCalcProgress>(
        [&](CDlgTempCalcProgress& aDialog) {
            if (!closed && aDialog.IsFinished())
            {
                closed = true;
                aDialog.PressButton();
            }
        },
        [&] {
            wxCommandEvent click(wxEVT_BUTTON, CCoolingCalcDlg::kRun);
            click.SetEventObject(run);
            run->ProcessWindowEvent(click);
        });
    EXPECT_TRUE(closed) << "no run";
    programtest::Settle();
}

/// Each project closed, and a changed project left open whose save question the scripted
/// Cancel answers, so that a close of the program that asks nothing of the project under test
/// still leaves the program running.
CDurenoxWxDoc* openStopper(CScriptedPrompt& aScript)
{
    auto* stopper = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    programtest::Settle();
    stopper->Modify(true);
    aScript.m_answers.push_back(PromptAnswer::No);  // the Open that follows asks it first
    return stopper;
}

/// The project of aFile read anew.
std::unique_ptr<CDurenoxDoc> readProject(const fs::path& aFile)
{
    auto doc = std::make_unique<CDurenoxDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(aFile).ok) << aFile;
    return doc;
}

class TypedInput : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_fixture = g_home / "fixture.DXS";
        saveProject(s_fixture);
    }
    void SetUp() override { programtest::CloseEveryProject(); }
    void TearDown() override { programtest::CloseEveryProject(); }

    /// The fixture copied to aName and opened on aPage.
    CDurenoxWxDoc* openCopy(const char* aName, ProjectPage aPage)
    {
        const fs::path file = g_home / aName;
        fs::copy_file(s_fixture, file, fs::copy_options::overwrite_existing);
        CDurenoxWxDoc* doc = openProject(file);
        EXPECT_NE(doc, nullptr);
        if (doc)
        {
            clickTab(*rootOf(*doc), aPage);
            EXPECT_EQ(rootOf(*doc)->GetCurrentPage(), aPage);
        }
        return doc;
    }

    static fs::path s_fixture;
};
fs::path TypedInput::s_fixture;

/// One case: aKind typed, then aCommand. Checks that the command found the value in the project.
void runCase(TypedInput& aTest, ECommand aCommand, const SKind& aKind, int aSerial)
{
    SCOPED_TRACE(std::string(nameOf(aCommand)) + " after typing into the " + aKind.name);
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const bool      closesProgram = aCommand == ECommand::CloseBox || aCommand == ECommand::Konec;
    CDurenoxWxDoc*  stopper = closesProgram ? openStopper(script) : nullptr;
    CDurenoxWxDoc*  doc = aTest.openCopy("case.DXS", aKind.page);
    ASSERT_NE(doc, nullptr);
    script.m_shown.clear();
    const fs::path file = g_home / "case.DXS";
    CRootView&     root = *rootOf(*doc);
    CDurenoxDoc&   data = *doc->Document();
    frame().Raise();
    if (aCommand == ECommand::HardnessChoice)
    {
        clickTool(32827);  // the structure shown: a choice of scale computes it again
        doc->ShowInputFrame();
        programtest::Settle();
    }
    const wxString typed = aKind.type(root, aSerial);
    ASSERT_NE(aKind.read(data), typed) << "typing took the value already";

    const bool changesProject = !aKind.database;
    switch (aCommand)
    {
    case ECommand::CtrlS:
    case ECommand::MenuSave:
    case ECommand::ToolSave:
    case ECommand::SaveAs:
    {
        const fs::path target = aCommand == ECommand::SaveAs ? g_home / "jinam.DXS" : file;
        if (aCommand == ECommand::SaveAs)
            fs::remove(target);
        script.m_files = {target};
        if (aCommand == ECommand::CtrlS)
            pressCtrl('S');
        else if (aCommand == ECommand::MenuSave)
            chooseFromMenu(57603);
        else if (aCommand == ECommand::ToolSave)
            clickTool(57603);
        else
            chooseFromMenu(57604);
        EXPECT_EQ(aKind.read(data), typed);
        EXPECT_FALSE(doc->IsModified());
        if (changesProject)
        {
            EXPECT_EQ(aKind.read(*readProject(target)), typed);
        }
        break;
    }
    case ECommand::CtrlN:
    case ECommand::CtrlO:
    {
        // The open project is asked to save before the new one comes; it stays open.
        script.m_answers = {PromptAnswer::Yes};
        if (aCommand == ECommand::CtrlO)
        {
            const fs::path other = g_home / "jiny.DXS";
            fs::copy_file(TypedInput::s_fixture, other, fs::copy_options::overwrite_existing);
            script.m_files = {other};
            pressCtrl('O');
        }
        else
            pressCtrl('N');
        EXPECT_EQ(frame().GetDocumentManager()->GetDocumentsVector().size(), 2u) << "no project came";
        ASSERT_TRUE(isOpen(doc));
        EXPECT_EQ(aKind.read(data), typed);
        if (changesProject)
        {
            EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{61699});
            EXPECT_EQ(aKind.read(*readProject(file)), typed);
        }
        break;
    }
    case ECommand::CtrlW:
    case ECommand::CtrlF4:
    {
        script.m_answers = {PromptAnswer::Yes};
        pressCtrl(aCommand == ECommand::CtrlW ? 'W' : WXK_F4);
        EXPECT_FALSE(isOpen(doc));
        if (changesProject)
        {
            EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{61699});
            EXPECT_EQ(aKind.read(*readProject(file)), typed);
        }
        break;
    }
    case ECommand::CloseBox:
    case ECommand::Konec:
    {
        script.m_answers = {PromptAnswer::Cancel, PromptAnswer::Cancel};
        if (aCommand == ECommand::CloseBox)
            frame().Close();
        else
            chooseFromMenu(57665);
        ASSERT_NE(MainFrame(), nullptr);
        ASSERT_TRUE(isOpen(stopper));
        if (changesProject)
        {
            // The project's question, which Cancel answers: the program stays.
            ASSERT_TRUE(isOpen(doc));
            EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{61699});
            EXPECT_EQ(aKind.read(data), typed);
            EXPECT_TRUE(doc->Save());
            EXPECT_EQ(aKind.read(*readProject(file)), typed);
        }
        break;
    }
    case ECommand::Structure:
    {
        clickTool(32827);
        EXPECT_EQ(aKind.read(data), typed);
        // The results belong to the inputs shown: a run of its own on them gives the same.
        const std::array<double, 6> computed = curveResults(data);
        data.RecalcTemperingCondition(false, data.config.currentCoolingCurve);
        EXPECT_EQ(computed, curveResults(data));
        break;
    }
    case ECommand::Cooling:
    {
        const int bodies = data.projects.GetSize();
        clickCoolingRun(root);
        EXPECT_EQ(aKind.read(data), typed);
        EXPECT_EQ(data.projects.GetSize(), bodies + 1);
        break;
    }
    case ECommand::HardnessChoice:
    {
        wxChoice* combo = frame().GetHardnessCombo();
        ASSERT_NE(combo, nullptr);
        combo->SetSelection(2);  // HRC
        wxCommandEvent choice(wxEVT_CHOICE, combo->GetId());
        choice.SetEventObject(combo);
        choice.SetInt(2);
        combo->ProcessWindowEvent(choice);
        programtest::Settle();
        EXPECT_EQ(data.config.hardnessScale, 2);
        EXPECT_EQ(aKind.read(data), typed);
        const std::array<double, 6> computed = curveResults(data);
        data.RecalcTemperingCondition(false, data.config.currentCoolingCurve);
        EXPECT_EQ(computed, curveResults(data));
        break;
    }
    case ECommand::AddToReport:
    {
        clickTool(32819);
        EXPECT_EQ(aKind.read(data), typed);
        EXPECT_FALSE(data.ReportSettings().IsEmpty());
        break;
    }
    }
    if (aKind.database)
    {
        EXPECT_EQ(aKind.read(data), typed);
        // The box's edit ended with the command; a close writes the database.
        if (aCommand == ECommand::CtrlW || aCommand == ECommand::CtrlF4 || closesProgram)
        {
            const std::array<CString, 2> written = namesInDatabaseFiles();
            EXPECT_EQ(ToWx(written[aKind.page == ProjectPage::Tempering ? 1 : 0]), typed);
        }
    }
    if (closesProgram)
    {
        ASSERT_NE(MainFrame(), nullptr);
    }
}
} // namespace

TEST_F(TypedInput, EveryCommandTakesTheValueBeingTypedOnEveryPage)
{
    int serial = 1;
    for (ECommand command : {ECommand::CtrlS, ECommand::MenuSave, ECommand::ToolSave, ECommand::SaveAs,
                             ECommand::CtrlN, ECommand::CtrlO, ECommand::CtrlW, ECommand::CtrlF4,
                             ECommand::CloseBox, ECommand::Konec})
        for (const SKind& kind : kinds())
        {
            runCase(*this, command, kind, serial++);
            programtest::CloseEveryProject();
        }
}

TEST_F(TypedInput, TheCalculationsAndTheReportTakeTheValueBeingTyped)
{
    const std::pair<ECommand, const char*> cases[] = {
        {ECommand::Structure, "curve point cell"},         {ECommand::Structure, "tempering minutes field"},
        {ECommand::AddToReport, "curve point cell"},       {ECommand::AddToReport, "tempering minutes field"},
        {ECommand::Cooling, "cooling cell"},               {ECommand::Cooling, "initial temperature field"},
        {ECommand::HardnessChoice, "curve point cell"},    {ECommand::HardnessChoice, "tempering minutes field"},
    };
    int serial = 3;
    for (const auto& [command, kind] : cases)
    {
        runCase(*this, command, kindNamed(kind), serial++);
        programtest::CloseEveryProject();
    }
}

// A value refused by its page stops the command with the page's message; the user stays on it.
TEST_F(TypedInput, ARefusedValueStopsTheCommandWithThePagesMessage)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openCopy("refused.DXS", ProjectPage::CoolingCurves);
    ASSERT_NE(doc, nullptr);
    const auto before = fs::last_write_time(g_home / "refused.DXS");
    CDurenoxDoc& data = *doc->Document();
    const double minutes = activeCurve(data).temperTime * 60.0;
    // Minutes that are no number: the page's own message, and Ctrl+S writes nothing.
    typeIntoField(*rootOf(*doc), ProjectPage::CoolingCurves, CHardeningDlg::kMinutes, wxS("dvě hodiny"));
    pressCtrl('S');
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{3529});
    EXPECT_EQ(fs::last_write_time(g_home / "refused.DXS"), before);
    EXPECT_EQ(activeCurve(data).temperTime * 60.0, minutes);
    auto* field = wxDynamicCast(rootOf(*doc)->GetPage(ProjectPage::CoolingCurves)->FindWindow(CHardeningDlg::kMinutes),
                                wxTextCtrl);
    EXPECT_EQ(field->GetValue(), wxS("dvě hodiny"));
    // Nor does the structure calculation run.
    script.m_shown.clear();
    const std::array<double, 6> earlier = curveResults(data);
    clickTool(32827);
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{3529});
    EXPECT_EQ(curveResults(data), earlier);

    // A cell out of its range: the table's message; the window stays, the project unchanged.
    field->ChangeValue(number(minutes));
    TypeIntoOpenCell(*pageOf<CHardeningDlg>(*rootOf(*doc), ProjectPage::CoolingCurves)->PointsTable(), 2, 1,
                     wxS("5000"));
    script.m_shown.clear();
    script.m_answers = {PromptAnswer::Yes};
    pressCtrl('W');
    EXPECT_TRUE(isOpen(doc));
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{MSG_CELL_REAL_RANGE});
    EXPECT_EQ(activeCurve(data).temperatures[1], 300.0);
    EXPECT_EQ(fs::last_write_time(g_home / "refused.DXS"), before);
}

// A cell refused at a key stops its command; the editor stays open on the text typed, for
// correction, as a refused field keeps its text, while the cell keeps its value; Esc then gives
// the entry up. Each key of both windows that takes what was typed: the project window's
// Ctrl+S, Ctrl+N and Ctrl+O, the main window's Ctrl+N, Ctrl+O (which the key table sends),
// Ctrl+W and Ctrl+F4, and the page keys Ctrl+Tab and Ctrl+PageDown, which keep the user on the
// page.
TEST_F(TypedInput, ACellRefusedAtAKeyKeepsItsTextForCorrection)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openCopy("refusedcell.DXS", ProjectPage::Steel);
    ASSERT_NE(doc, nullptr);
    const auto   before = fs::last_write_time(g_home / "refusedcell.DXS");
    CDurenoxDoc& data = *doc->Document();
    const double carbon = data.steels[data.config.currentSteel]->C;
    CTableCtrlEx& table = compositionTable(*doc);
    const CString shown = table.GetItemText(0, 2);
    const std::pair<int, const char*> keys[] = {{'S', "Ctrl+S"},   {'N', "Ctrl+N"},        {'O', "Ctrl+O"},
                                                {'W', "Ctrl+W"},   {WXK_F4, "Ctrl+F4"},    {WXK_TAB, "Ctrl+Tab"},
                                                {WXK_PAGEDOWN, "Ctrl+PageDown"}};
    for (const auto& [key, name] : keys)
    {
        SCOPED_TRACE(name);
        script.m_shown.clear();
        script.m_answers = {PromptAnswer::Yes};
        script.m_files = {s_fixture};
        frame().Raise();
        typeIntoCell(table, 0, 2, wxS("9"));
        pressCtrl(key);
        EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{MSG_CELL_REAL_RANGE});
        ASSERT_TRUE(isOpen(doc));
        EXPECT_EQ(frame().GetDocumentManager()->GetDocumentsVector().size(), 1u);
        ASSERT_TRUE(WaitFor([&] { return table.IsCellEditControlShown(); }));
        wxGridCellEditor* editor = table.GetCellEditor(0, 2);
        const auto*       text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        EXPECT_EQ(text ? text->GetValue() : wxString(), wxS("9"));
        EXPECT_EQ(table.GetItemText(0, 2), shown);
        EXPECT_EQ(data.steels[data.config.currentSteel]->C, carbon);
        EXPECT_EQ(rootOf(*doc)->GetCurrentPage(), ProjectPage::Steel);
        EXPECT_EQ(rootOf(*doc)->GetTabCtrl()->GetSelection(), static_cast<int>(ProjectPage::Steel));
        editor->DecRef();
        // Esc gives the entry up: the cell shows its value again.
        wxUIActionSimulator esc;
        esc.Char(WXK_ESCAPE);
        programtest::Settle();
        EXPECT_FALSE(table.IsCellEditControlShown());
        EXPECT_EQ(table.GetItemText(0, 2), shown);
        EXPECT_EQ(script.ShownIds().size(), 1u) << "Esc asked something";
    }
    EXPECT_EQ(fs::last_write_time(g_home / "refusedcell.DXS"), before);

    // A click on another page's tab likewise; the tabs show the steel page still.
    CTabCtrlEx& tabs = *rootOf(*doc)->GetTabCtrl();
    wxPoint     onTab;
    for (int x = 0; x < tabs.GetSize().x && onTab == wxPoint(); x += 4)
        if (tabs.HitTest(wxPoint(x, 12)) == static_cast<int>(ProjectPage::CoolingCurves))
            onTab = tabs.ClientToScreen(wxPoint(x + 8, 12));
    ASSERT_NE(onTab, wxPoint()) << "no tab of the curves page";
    script.m_shown.clear();
    typeIntoCell(table, 0, 2, wxS("9"));
    wxUIActionSimulator mouse;
    mouse.MouseMove(onTab);
    programtest::Settle(2);
    mouse.MouseClick();
    programtest::Settle();
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{MSG_CELL_REAL_RANGE});
    EXPECT_EQ(rootOf(*doc)->GetCurrentPage(), ProjectPage::Steel);
    EXPECT_EQ(tabs.GetSelection(), static_cast<int>(ProjectPage::Steel));
    ASSERT_TRUE(WaitFor([&] { return table.IsCellEditControlShown(); }));
    wxGridCellEditor* editor = table.GetCellEditor(0, 2);
    EXPECT_EQ(dynamic_cast<wxTextCtrl&>(*editor->GetControl()).GetValue(), wxS("9"));
    // As the user sees it.
    programtest::SaveWindowPicture(frame(), "steel-cell-refused-at-a-page-change");
    editor->Reset();
    editor->DecRef();
    table.DisableCellEditControl();
    programtest::Settle();
}

// Ctrl+Tab and Ctrl+Shift+Tab go through the project window's pages as Ctrl+PageDown and
// Ctrl+PageUp do, from a cell being typed too, which they take first.
TEST_F(TypedInput, CtrlTabGoesThroughThePagesTakingTheCellBeingTyped)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openCopy("ctrltab.DXS", ProjectPage::Steel);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&  data = *doc->Document();
    CRootView&    root = *rootOf(*doc);
    CTableCtrlEx& table = compositionTable(*doc);
    frame().Raise();
    typeIntoCell(table, 0, 2, wxS("0.43"));
    pressCtrl(WXK_TAB);
    EXPECT_EQ(root.GetCurrentPage(), ProjectPage::CoolingCurves);
    EXPECT_EQ(data.steels[data.config.currentSteel]->C, 0.43);
    wxUIActionSimulator keys;
    for (const ProjectPage expected : {ProjectPage::Steel, ProjectPage::Tempering})
    {
        keys.Char(WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT);
        programtest::Settle();
        EXPECT_EQ(root.GetCurrentPage(), expected);
    }
    pressCtrl(WXK_TAB);
    EXPECT_EQ(root.GetCurrentPage(), ProjectPage::Steel);  // after the last the first
    EXPECT_TRUE(script.ShownIds().empty());
}

namespace
{
std::string fileBytes(const fs::path& aFile)
{
    std::ifstream      in(aFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The temperature unit aUnit (0 °C, 1 °F) chosen in the settings, which a project window
/// offers: one made for the choice goes after it.
void chooseTemperatureUnit(int aUnit)
{
    const bool none = frame().GetDocumentManager()->GetDocumentsVector().empty();
    if (none)
    {
        frame().GetDocumentManager()->CreateNewDocument();
        programtest::Settle();
    }
    programtest::ChooseDisplayUnits(aUnit, App()->Settings().m_stressUnit);
    if (none)
        programtest::CloseEveryProject();
}

/// °F for as long as the object lives; °C after.
struct SFahrenheitScope
{
    SFahrenheitScope() { chooseTemperatureUnit(1); }
    ~SFahrenheitScope() { chooseTemperatureUnit(0); }
};
} // namespace

// In °F, austenitizing temperatures that the unit's conversion there and back does not give
// again to the last digit (700.2 °C shows as 1292.36 °F, which reads back as 700.2000000000002
// °C): opening the project, choosing another steel and back, visiting every page and Ctrl+S
// store nothing, mark nothing changed and leave every byte of the file; a temperature typed
// into the cell is stored.
TEST_F(TypedInput, InFahrenheitOnlyATypedCellIsStored)
{
    CScriptedPrompt       script;
    CPromptScope          scope(script);
    SFahrenheitScope      fahrenheit;
    ASSERT_EQ(CurrentTemperatureUnit(), 1);
    for (const double celsius : {700.2, 1000.7})
    {
        SCOPED_TRACE(celsius);
        const fs::path file = g_home / "fahrenheit.DXS";
        {
            const std::unique_ptr<CDurenoxDoc> fixture = readProject(s_fixture);
            for (int i = 0; i < fixture->steels.GetSize(); ++i)
                fixture->steels[i]->austenitizingTemperature = celsius;
            ASSERT_TRUE(fixture->OnSaveDocument(file).ok);
        }
        const std::string saved = fileBytes(file);
        CDurenoxWxDoc*    doc = openProject(file);
        ASSERT_NE(doc, nullptr);
        CDurenoxDoc&          data = *doc->Document();
        CRootView&            root = *rootOf(*doc);
        CSteelPropertiesPage& steel = *pageOf<CSteelPropertiesPage>(root, ProjectPage::Steel);
        frame().Raise();
        auto* list = wxDynamicCast(steel.FindWindow(CSteelPropertiesPage::kSteelList), wxChoice);
        ASSERT_NE(list, nullptr);
        const int current = data.config.currentSteel;
        ChooseItem(*list, (current + 1) % static_cast<int>(list->GetCount()));  // another steel, and back
        ChooseItem(*list, current);
        for (const ProjectPage page : {ProjectPage::CoolingCurves, ProjectPage::CoolingCalc, ProjectPage::Bodies,
                                       ProjectPage::Tempering, ProjectPage::Steel})
            clickTab(root, page);
        pressCtrl('S');
        EXPECT_TRUE(script.ShownIds().empty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(data.steels[current]->austenitizingTemperature, celsius);
        EXPECT_TRUE(fileBytes(file) == saved) << "the file was written";

        // Typed, it is stored.
        const std::vector<int> rows = steel.Logic().ShownAustenitRows();
        const auto             row = std::find(rows.begin(), rows.end(), kRowAusteniteTemperature);
        ASSERT_NE(row, rows.end());
        typeIntoCell(*steel.AustenitTable(), static_cast<int>(row - rows.begin()), 2, wxS("1300"));
        pressCtrl('S');
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(readProject(file)->steels[current]->austenitizingTemperature, ConvertTemperature(1300.0, false));
        programtest::CloseEveryProject();
    }
}

// Shift+F1 while a cell is being typed takes the entry first, as every command does; a cell
// typed into while the help pointer is on, then Esc: Esc ends the help pointer, not the edit;
// the click that follows is a click, no help; the entry typed is taken as typed.
TEST_F(TypedInput, EscEndsTheHelpPointerBeforeTheCellBeingTyped)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxWxDoc*  doc = openCopy("helppointer.DXS", ProjectPage::Steel);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&  data = *doc->Document();
    CTableCtrlEx& table = compositionTable(*doc);
    frame().Raise();
    typeIntoCell(table, 0, 2, wxS("0.5"));
    wxUIActionSimulator keys;
    keys.Char(WXK_F1, wxMOD_SHIFT);
    programtest::Settle();
    ASSERT_TRUE(frame().HasCapture()) << "no help pointer";
    EXPECT_FALSE(table.IsCellEditControlShown());
    EXPECT_EQ(data.steels[data.config.currentSteel]->C, 0.5);
    // The keyboard stays with the table: typing there opens its editor again.
    keys.Text("0.55");
    programtest::Settle();
    keys.Char(WXK_ESCAPE);
    programtest::Settle();
    const bool pointerOn = frame().HasCapture();
    EXPECT_FALSE(pointerOn);
    if (pointerOn)
    {
        // The pointer ended as the main window's own Esc ends it, so that the suite goes on.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&frame());
        frame().ProcessWindowEvent(escape);
    }
    ASSERT_TRUE(table.IsCellEditControlShown());
    wxGridCellEditor* editor = table.GetCellEditor(0, 2);
    const auto*       text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    EXPECT_EQ(text ? text->GetValue() : wxString(), wxS("0.55"));
    editor->DecRef();
    // A click on the row's name is a click, no help: it ends the edit, which takes 0.55.
    const wxRect  name = table.CellClientRect(0, 0);
    const wxPoint at = table.ClientToScreen(name.GetPosition() + wxPoint(name.width / 2, name.height / 2));
    keys.MouseMove(at);
    programtest::Settle(2);
    keys.MouseClick();
    programtest::Settle();
    EXPECT_FALSE(App()->HelpController() && App()->HelpController()->GetFrame() &&
                 App()->HelpController()->GetFrame()->IsShown());
    EXPECT_FALSE(table.IsCellEditControlShown());
    EXPECT_EQ(data.steels[data.config.currentSteel]->C, 0.55);
    EXPECT_TRUE(script.ShownIds().empty());
}

// The database box refuses the name of another entry as the rename dialog does, and keeps the
// text typed; a command that needs the name stops there.
TEST_F(TypedInput, ADatabaseBoxRefusesAnotherEntrysName)
{
    struct SBox
    {
        ProjectPage   page;
        std::uint32_t message;
    };
    IPrompt& program = Prompts();
    for (const SBox box : {SBox{ProjectPage::CoolingCurves, 3082}, SBox{ProjectPage::Tempering, 3083}})
    {
        CScriptedPrompt script;
        CPromptScope    scope(script);
        CDurenoxWxDoc*  doc = openCopy("names.DXS", box.page);
        ASSERT_NE(doc, nullptr);
        CRootView& root = *rootOf(*doc);
        CSXCombo*  combo = box.page == ProjectPage::Tempering ? pageOf<CTemperAnnealPage>(root, box.page)->DatabaseCombo()
                                                              : pageOf<CHardeningDlg>(root, box.page)->DatabaseCombo();
        ICurveDatabase& database = box.page == ProjectPage::Tempering
                                       ? static_cast<ICurveDatabase&>(ProgramDatabases()->regimes)
                                       : static_cast<ICurveDatabase&>(ProgramDatabases()->coolingCurves);
        ASSERT_GE(database.GetSize(), 2);
        const std::vector<CString> names = databaseNames(database);
        combo->SetSelection(0);
        const wxString other = ToWx(names[1]);
        typeIntoCombo(*combo, other);
        // Leaving the box: refused in the program's own message box, which Enter closes; the
        // text kept, the database as it was.
        {
            CMessagesOnScreen onScreen(program);
            CPromptScope      shown(onScreen);
            const char*       picture = box.page == ProjectPage::Tempering ? "regime-name-refused" : "curve-name-refused";
            CPictureThenEnter enter([picture] { programtest::SaveScreenPicture(frame().GetScreenRect(), picture); });
            combo->Navigate();
            programtest::Settle();
            EXPECT_EQ(onScreen.ShownIds(), std::vector<std::uint32_t>{box.message});
            ASSERT_EQ(enter.m_messages.size(), 1u);
            EXPECT_EQ(enter.m_messages[0], CatalogueText(box.message));
            EXPECT_FALSE(enter.m_neverReady);
        }
        EXPECT_EQ(combo->GetValue(), other);
        EXPECT_EQ(databaseNames(database), names);
        // Ctrl+S: refused again, nothing written.
        script.m_shown.clear();
        pressCtrl('S');
        EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{box.message});
        EXPECT_EQ(combo->GetValue(), other);
        EXPECT_EQ(databaseNames(database), names);
        // A name of its own is taken.
        script.m_shown.clear();
        typeIntoCombo(*combo, wxS("vlastní"));
        pressCtrl('S');
        EXPECT_TRUE(script.ShownIds().empty());
        EXPECT_EQ(database.GetName(0), CString(L"vlastní"));
        database.Rename(0, names[0]);
        programtest::CloseEveryProject();
    }
}

namespace
{
/// Random steps on one project window: typing into cells, fields and database boxes, the save
/// commands, the structure calculation and the report entry where the page offers them, page
/// switches and the window closed and opened again. After each command the saved file holds
/// every value typed, and the structure results belong to the values shown.
void randomSteps(TypedInput& aTest, unsigned aSeed)
{
    SCOPED_TRACE("seed " + std::to_string(aSeed));
    std::mt19937    random(aSeed);
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const fs::path  file = g_home / "random.DXS";
    CDurenoxWxDoc*  doc = aTest.openCopy("random.DXS", ProjectPage::Steel);
    ASSERT_NE(doc, nullptr);
    std::map<std::string, wxString> expected;  // the last value typed of each kind
    const auto checkFile = [&](const char* aAfter) {
        const std::unique_ptr<CDurenoxDoc> saved = readProject(file);
        for (const auto& [name, value] : expected)
            if (!kindNamed(name).database)
            {
                EXPECT_EQ(kindNamed(name).read(*saved), value) << name << " after " << aAfter;
            }
    };
    int         serial = 1000 * static_cast<int>(aSeed);
    std::string lastTyped;  // the kind typed by the step before, if that step typed
    for (int step = 0; step < 40; ++step)
    {
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        CRootView&   root = *rootOf(*doc);
        CDurenoxDoc& data = *doc->Document();
        script.m_shown.clear();
        const int choice = static_cast<int>(random() % 10);
        if (choice >= 5)
            lastTyped.clear();
        if (choice < 5)
        {
            // Typing on into the cell being typed is one typing: another kind follows it.
            std::size_t index = random() % kinds().size();
            if (kinds()[index].name == lastTyped)
                index = (index + 1) % kinds().size();
            const SKind& kind = kinds()[index];
            lastTyped = kind.name;
            SCOPED_TRACE(std::string("step ") + std::to_string(step) + ": " + kind.name);
            if (root.GetCurrentPage() != kind.page)
                clickTab(root, kind.page);
            ASSERT_EQ(root.GetCurrentPage(), kind.page) << "shown tab " << root.GetTabCtrl()->GetSelection()
                                                        << ", asked " << ::testing::PrintToString(script.ShownIds());

            frame().Raise();
            expected[kind.name] = kind.type(root, ++serial);
        }
        else if (choice == 5)
            clickTab(root, static_cast<ProjectPage>(random() % 5));
        else if (choice == 6 || choice == 7)
        {
            const int way = static_cast<int>(random() % 3);
            if (way == 0)
                pressCtrl('S');
            else if (way == 1)
                chooseFromMenu(57603);
            else
                clickTool(57603);
            EXPECT_TRUE(script.ShownIds().empty());
            checkFile("a save");
        }
        else if (choice == 8 && root.GetCurrentPage() == ProjectPage::CoolingCurves)
        {
            clickTool(random() % 2 ? 32827 : 32819);
            const std::array<double, 6> computed = curveResults(data);
            data.RecalcTemperingCondition(false, data.config.currentCoolingCurve);
            EXPECT_EQ(computed, curveResults(data));
            // The result window came to the front: the user goes back to the input window.
            doc->ShowInputFrame();
            programtest::Settle();
        }
        else if (choice == 9)
        {
            script.m_answers = {PromptAnswer::Yes};
            pressCtrl('W');
            ASSERT_FALSE(isOpen(doc));
            checkFile("Ctrl+W");
            const std::array<CString, 2> names = namesInDatabaseFiles();
            if (expected.count("curve database name"))
            {
                EXPECT_EQ(ToWx(names[0]), expected["curve database name"]);
            }
            if (expected.count("regime database name"))
            {
                EXPECT_EQ(ToWx(names[1]), expected["regime database name"]);
            }
            doc = openProject(file);
            ASSERT_NE(doc, nullptr);
        }
    }
}
} // namespace

TEST_F(TypedInput, RandomTypingAmidCommandsKeepsEveryValueTyped)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        randomSteps(*this, seed);
        programtest::CloseEveryProject();
    }
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_typed", g_home);
}
