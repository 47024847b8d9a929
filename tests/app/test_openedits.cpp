// Every window of the program that holds a table cell or a field to type into, and every kind of
// action after an entry there: an action of the window itself, of another window (another
// page's tab), a command of the menu (F10 and the keys) and one of the tool bar (a click). A
// valid entry is taken for its row before the action acts; one the cell refuses and one the
// window refuses with its own check stop the action with one message, the text kept where it
// was typed. A modal dialog leaves no other window, menu or tool bar to act while it is up: its
// cases are its own actions.
//
// The windows come from the sources: every source file that makes a table or a field to type
// into (the scan below reads the source tree, as `grep -E "new (wxTextCtrl|wxComboBox|...)"`
// does) names the window it builds and that window's case here, or why it needs none, so that a
// window added later without its case fails the suite. Each case registers its window
// (WINDOW_CASE) for that comparison.
#include "app/cooling/dlgcoolingcondition.h"
#include "app/dlgglobalsettings.h"
#include "contour/plot/wx/dlgconscalesetting.h"
#include "contour/plot/wx/dlghvlimitssetting.h"
#include "contour/plot/useroptions.h"
#include "app/dlgmic.h"
#include "tests/app/actiongatesupport.h"

#include <wx/spinbutt.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace actiongatetest;

namespace
{
/// The windows whose case has run, by their class.
std::set<std::string>& windowCases()
{
    static std::set<std::string> cases;
    return cases;
}

struct SWindowCaseName
{
    explicit SWindowCaseName(const char* aWindow) { windowCases().insert(aWindow); }
};

/// The case of window class aWindow: a test of the suite, registered by its class.
#define WINDOW_CASE(aWindow)                                    \
    const SWindowCaseName kCaseOf##aWindow(#aWindow);           \
    TEST_F(OpenEdit, aWindow)

/// What can be typed into in a window: a cell of one of its tables or one of its fields.
struct STyped
{
    const char*                                      name;
    std::function<void(const wxString&)>             type;    ///< with the keys, left open (no Enter)
    std::function<wxString()>                        held;    ///< what the open editor or the field holds
    std::function<wxString()>                        shown;   ///< the text there before the typing
    std::function<void(const wxString&)>             giveUp;  ///< after a refusal: the text shown before typed back
    /// The value of the row typed now, where the window keeps it; empty where the action itself
    /// gives a taken value up by its own rule (another direction's values shown, say).
    std::function<std::function<std::string()>()>    storedHere;
    std::function<std::string(int)>                  valid;   ///< the n-th valid entry, as the window keeps it
    const char*                                      cellRefused;    ///< nullptr: none (a field)
    const char*                                      windowRefused;  ///< nullptr: the window has no check of its own
};

enum class EWhere
{
    Window,       ///< a control or table of the window itself
    OtherWindow,  ///< another window of the program
    Menu,         ///< a command of the menu, chosen with the keys
    ToolBar,      ///< a command of the tool bar, clicked
};

/// An action, what it changes (as text), and what puts the window back for the next entry once
/// it has acted (another page shown again, say).
struct SAct
{
    const char*                  name;
    EWhere                       where;
    std::function<void()>        act;
    std::function<std::string()> state;
    std::function<void()>        back = [] {};
};

std::string number(double aValue)
{
    std::ostringstream text;
    text << aValue;
    return text.str();
}

/// Each entry of aTyped before each of aActs: the refused ones first (one message, the action
/// not done, the value kept, the text still there), then a valid one (no message, the value
/// stored for the row it was typed in, the action done).
void everyEntryBeforeEveryAction(const std::vector<STyped>& aTyped, const std::vector<SAct>& aActs,
                                 const CToolkitDialogWatch& aBoxes)
{
    int n = 0;
    for (const STyped& t : aTyped)
        for (const SAct& a : aActs)
        {
            SCOPED_TRACE(std::string(t.name) + ", then " + a.name);
            for (const char* refused : {t.cellRefused, t.windowRefused})
            {
                if (!refused)
                    continue;
                SCOPED_TRACE(refused);
                const std::string before = a.state();
                const auto        stored = t.storedHere ? t.storedHere() : [] { return std::string(); };
                const std::string value = stored();
                const wxString    shown = t.shown();
                const std::size_t told = aBoxes.m_messages.size();
                t.type(wxString::FromUTF8(refused));
                a.act();
                EXPECT_EQ(aBoxes.m_messages.size(), told + 1) << "not refused with one message";
                EXPECT_EQ(a.state(), before) << "the action happened";
                EXPECT_EQ(stored(), value);
                EXPECT_EQ(t.held(), wxString::FromUTF8(refused)) << "the text typed is not kept";
                t.giveUp(shown);
                EXPECT_EQ(aBoxes.m_messages.size(), told + 1);
            }
            const std::string valid = t.valid(n++);
            const std::string before = a.state();
            const auto        stored = t.storedHere ? t.storedHere() : [&valid] { return valid; };
            const std::size_t told = aBoxes.m_messages.size();
            t.type(wxString::FromUTF8(valid));
            a.act();
            EXPECT_EQ(aBoxes.m_messages.size(), told) << aBoxes.m_messages.back();
            EXPECT_EQ(stored(), valid) << "not stored for its row";
            EXPECT_NE(a.state(), before) << "the action did not happen";
            a.back();
        }
}

/// Cell (aRow, aCol) of the table aTable gives.
STyped cellOf(const char* aName, std::function<CGridCtrl&()> aTable, int aRow, int aCol,
              std::function<std::function<std::string()>()> aStoredHere, std::function<std::string(int)> aValid,
              const char* aCellRefused, const char* aWindowRefused)
{
    STyped t;
    t.name = aName;
    t.type = [aTable, aRow, aCol](const wxString& aText) { typeIntoCell(aTable(), aRow, aCol, aText); };
    t.held = [aTable] { return openEditorText(aTable()); };
    t.shown = [aTable, aRow, aCol] { return ToWx(aTable().GetItemText(aRow, aCol)); };
    t.giveUp = [aTable](const wxString& aShown) {
        if (!aTable().IsCellEditControlShown())
            return;
        wxUIActionSimulator keys;
        keys.Char('A', wxMOD_CONTROL);
        keys.Text(aShown.utf8_str());
        keys.Char(WXK_RETURN);
        programtest::Settle();
    };
    t.storedHere = std::move(aStoredHere);
    t.valid = std::move(aValid);
    t.cellRefused = aCellRefused;
    t.windowRefused = aWindowRefused;
    return t;
}

/// The field aField gives, typed into after a click on it.
STyped fieldOf(const char* aName, std::function<wxTextCtrl&()> aField,
               std::function<std::function<std::string()>()> aStoredHere, std::function<std::string(int)> aValid,
               const char* aWindowRefused)
{
    const auto typeText = [aField](const wxString& aText) {
        wxTextCtrl& field = aField();
        if (wxWindow::FindFocus() != &field)
            ClickOn(field);
        wxUIActionSimulator keys;
        keys.Char('A', wxMOD_CONTROL);
        keys.Text(aText.utf8_str());
        programtest::Settle();
    };
    STyped t;
    t.name = aName;
    t.type = typeText;
    t.held = [aField] { return aField().GetValue(); };
    t.shown = [aField] { return aField().GetValue(); };
    t.giveUp = typeText;
    t.storedHere = std::move(aStoredHere);
    t.valid = std::move(aValid);
    t.cellRefused = nullptr;
    t.windowRefused = aWindowRefused;
    return t;
}

/// The n-th of aBase, aBase + aStep, ... as text.
std::function<std::string(int)> counting(double aBase, double aStep = 1.0)
{
    return [aBase, aStep](int aN) { return number(aBase + aStep * aN); };
}

/// A click on tab aIndex of aBook (found by the book's own hit test along its tab strip).
void clickTab(wxBookCtrlBase& aBook, int aIndex)
{
    programtest::Settle();
    const wxSize size = aBook.GetSize();
    for (int y = 4; y < 40 && y < size.y; y += 6)
        for (int x = 2; x < size.x; x += 4)
            if (aBook.HitTest(wxPoint(x, y)) == aIndex)
            {
                ClickAt(aBook.ClientToScreen(wxPoint(x + 6, y)));
                return;
            }
    ADD_FAILURE() << "no tab " << aIndex;
}

/// The commands of the main window an entry of a page comes before: "Databáze ochlazovacích
/// médií" from the menu, "Konvertor tvrdostí" from the tool bar (each dialog cancelled at once).
std::vector<SAct> mainWindowCommands()
{
    auto media = std::make_shared<int>(0);
    auto converter = std::make_shared<int>(0);
    return {
        {"the menu's media database", EWhere::Menu,
         [media] { *media += dialogsOpenedBy<CDlgDatabaseMediumGlobal>([] { programtest::ChooseFromProjectMenu(2); }); },
         [media] { return std::to_string(*media); }},
        {"the tool bar's hardness converter", EWhere::ToolBar,
         [converter] { *converter += dialogsOpenedBy<CDlgHardConvert>([] { programtest::ClickTool(32838); }); },
         [converter] { return std::to_string(*converter); }},
    };
}

/// The tab of page aOther of the project window, and back to aPage once it has acted.
SAct otherPage(const SOpen& aOpen, ProjectPage aPage, ProjectPage aOther)
{
    CRootView* root = aOpen.root;
    return {"another page's tab", EWhere::OtherWindow,
            [root, aOther] { clickTab(*root->GetTabCtrl(), static_cast<int>(aOther)); },
            [root] { return std::to_string(static_cast<int>(root->GetCurrentPage())); },
            [root, aPage] { clickTab(*root->GetTabCtrl(), static_cast<int>(aPage)); }};
}

std::vector<SAct> operator+(std::vector<SAct> aFirst, const std::vector<SAct>& aSecond)
{
    aFirst.insert(aFirst.end(), aSecond.begin(), aSecond.end());
    return aFirst;
}

class OpenEdit : public ::testing::Test
{
protected:
    void TearDown() override { programtest::CloseEveryProject(); }
    CEnterInBoxes m_boxes;
};
} // namespace

// --- the pages of the project window ---------------------------------------------------------

WINDOW_CASE(CSteelPropertiesPage)
{
    SOpen open = openProject("ocel.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    CSteelPropertiesPage& steel = open.steel();
    CDurenoxDoc&          data = *open.data;
    auto*                 diagram = wxDynamicCast(steel.FindWindow(CSteelPropertiesPage::kUseEditedDiagram), wxCheckBox);
    everyEntryBeforeEveryAction(
        {cellOf(
            "the carbon", [&]() -> CGridCtrl& { return *steel.CompositionTable(); }, 0, 2,
            [&] {
                const int index = data.config.currentSteel;
                return [&data, index] { return number(data.steels[index]->C); };
            },
            counting(0.41, 0.01), "9", nullptr)},
        std::vector<SAct>{{"použít upravený ARA-diagram", EWhere::Window, [&] { ClickOn(*diagram, 8); },
                           [&] { return std::to_string(diagram->GetValue()); }},
                          otherPage(open, ProjectPage::Steel, ProjectPage::CoolingCurves)} +
            mainWindowCommands(),
        m_boxes);
}

WINDOW_CASE(CHardeningDlg)
{
    SOpen open = openProject("kaleni.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCurves));
    CHardeningDlg& hardening = open.hardening();
    CDurenoxDoc&   data = *open.data;
    const auto     active = [&data] { return data.curves[data.config.currentCoolingCurve]; };
    everyEntryBeforeEveryAction(
        {cellOf(
             "point 2's time", [&]() -> CGridCtrl& { return *hardening.PointsTable(); }, 2, 0,
             [&] {
                 CCoolingCurve25* curve = active();
                 return [curve] { return number(curve->times[1]); };
             },
             counting(11), "abc", "5000"),
         fieldOf(
             "the tempering minutes",
             [&]() -> wxTextCtrl& { return *wxDynamicCast(hardening.FindWindow(CHardeningDlg::kMinutes), wxTextCtrl); },
             [&] {
                 CCoolingCurve25* curve = active();
                 return [curve] { return number(curve->temperTime * 60.0); };
             },
             counting(90), "2")},
        std::vector<SAct>{{"the other curve's radio", EWhere::Window,
                           [&] { ClickCell(*hardening.CurveList(), data.config.currentCoolingCurve == 0 ? 2 : 1, 0); },
                           [&] { return std::to_string(data.config.currentCoolingCurve); }},
                          otherPage(open, ProjectPage::CoolingCurves, ProjectPage::Tempering)} +
            mainWindowCommands(),
        m_boxes);
}

WINDOW_CASE(CTemperAnnealPage)
{
    SOpen open = openProject("popousteni.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Tempering));
    CTemperAnnealPage& tempering = open.tempering();
    CDurenoxDoc&       data = *open.data;
    everyEntryBeforeEveryAction(
        {cellOf(
            "point 2's minutes", [&]() -> CGridCtrl& { return *tempering.PointTable(); }, 2, 0,
            [&] {
                CTemperingCurve20* regime = data.regimes[data.config.currentRegime];
                return [regime] { return number(regime->times[1] / 60.0); };
            },
            counting(61), "abc", "0")},
        std::vector<SAct>{{"the other regime's radio", EWhere::Window,
                           [&] { ClickCell(*tempering.RegimeTable(), data.config.currentRegime == 0 ? 2 : 1, 0); },
                           [&] { return std::to_string(data.config.currentRegime); }},
                          otherPage(open, ProjectPage::Tempering, ProjectPage::CoolingCurves)} +
            mainWindowCommands(),
        m_boxes);
}

WINDOW_CASE(CCoolingCalcDlg)
{
    SOpen open = openProject("ochlazovani.DXS", true);
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCalc));
    auto&      cooling = open.page<CCoolingCalcDlg>(ProjectPage::CoolingCalc);
    const auto shape = [&] { return cooling.Logic().GetShape(); };
    everyEntryBeforeEveryAction(
        {cellOf(
             "the diameter", [&]() -> CGridCtrl& { return *cooling.DimensionGrid(); }, 1, 1,
             [&] {
                 CShape3153* body = shape();
                 return [body] { return number(body->GetSide(0)->value); };
             },
             counting(61), "100000", nullptr),
         fieldOf(
             "the initial temperature", [&]() -> wxTextCtrl& { return *cooling.InitialTemperatureBox(); },
             [&] {
                 CShape3153* body = shape();
                 return [body] { return number(body->initialTemperature); };
             },
             counting(851), "5000")},
        std::vector<SAct>{{"vymazat existující ochlazovací křivky", EWhere::Window,
                           [&] { ClickOn(*cooling.FindWindow(CCoolingCalcDlg::kDeleteCurves), 8); },
                           [&] { return std::to_string(cooling.Logic().Fields().deleteCurves); }},
                          otherPage(open, ProjectPage::CoolingCalc, ProjectPage::Steel)} +
            mainWindowCommands(),
        m_boxes);
}

WINDOW_CASE(CImportDlg)
{
    SOpen open = openProject("telesa.DXS", true);
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Bodies));
    CImportDlg& bodies = open.bodies();
    ASSERT_NE(bodies.Logic().GetCurrentBody(), nullptr);
    if (!bodies.ModeButton(1)->GetValue())
        ClickOn(*bodies.ModeButton(1), 8);
    ASSERT_TRUE(bodies.MinutesField()->IsEnabled());
    everyEntryBeforeEveryAction(
        {fieldOf(
            "the tempering minutes", [&]() -> wxTextCtrl& { return *bodies.MinutesField(); },
            [&] {
                const C2DFEMProject25* body = bodies.Logic().GetCurrentBody();
                return [body] { return number(body->temperTime * 60.0); };
            },
            counting(91), "2")},
        std::vector<SAct>{{"bez popouštění", EWhere::Window, [&] { ClickOn(*bodies.ModeButton(0), 8); },
                           [&] { return std::to_string(bodies.Logic().GetCurrentBody()->temperMode); },
                           [&] { ClickOn(*bodies.ModeButton(1), 8); }},
                          otherPage(open, ProjectPage::Bodies, ProjectPage::Steel)} +
            mainWindowCommands(),
        m_boxes);
}

// --- the dialogs of the pages (modal) --------------------------------------------------------

WINDOW_CASE(CCctEditorDialog)
{
    SOpen open = openProject("diagram.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    inSteelEditor<CCctEditorDialog>(
        open.steel(), CSteelPropertiesPage::kUseEditedDiagram, CSteelPropertiesPage::kEditDiagram,
        [&](CCctEditorDialog& aEditor) {
            CDlgEdit& logic = aEditor.Logic();
            if (!logic.IsExpanded(kCctPS))
                ClickCell(*aEditor.Table(), 5, kCctColumnTree);
            everyEntryBeforeEveryAction(
                {cellOf(
                    "Perlit start › horní větev › Teplota", [&]() -> CGridCtrl& { return *aEditor.Table(); }, 6,
                    kCctColumnTemperature,
                    [&] { return [&logic] { return number(logic.Cell(6, kCctColumnTemperature).value); }; },
                    counting(700), "5000", nullptr)},
                {{"Bainit finish's check box", EWhere::Window, [&] { ClickCell(*aEditor.Table(), 17, kCctColumnCheck); },
                  [&] { return std::to_string(logic.IsChecked(kCctBF)); }},
                 {"Bainit start's tree box", EWhere::Window, [&] { ClickCell(*aEditor.Table(), 13, kCctColumnTree); },
                  [&] { return std::to_string(logic.IsExpanded(kCctBS)); }}},
                m_boxes);
            PressButton(aEditor, wxID_CANCEL);
        });
}

WINDOW_CASE(CThermoPropertiesSheetWnd)
{
    SOpen open = openProject("vlastnosti.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    CDurenoxDoc& data = *open.data;
    inSteelEditor<CThermoPropertiesSheetWnd>(
        open.steel(), CSteelPropertiesPage::kUseEditedProperties, CSteelPropertiesPage::kEditProperties,
        [&](CThermoPropertiesSheetWnd& aSheet) {
            CThermoPropertiesPageWnd&    page = *aSheet.PageWnd(0);
            CThermoMechanicalProperties& heat = data.thermoMechanicalConditions[data.config.currentSteel]->specificHeat;
            auto*                        constant = wxDynamicCast(page.FindWindow(CThermoPropertiesPageWnd::kConstant), wxRadioButton);
            auto*                        dependent =
                wxDynamicCast(page.FindWindow(CThermoPropertiesPageWnd::kTemperatureDependent), wxRadioButton);
            wxWindow& pearliteStep = *aSheet.FindWindow(CThermoPropertiesSheetWnd::kSpins[1]);
            everyEntryBeforeEveryAction(
                {cellOf(
                     "Měrné teplo's first value", [&]() -> CGridCtrl& { return *page.Table(); }, 1, 1,
                     [&] { return [&heat] { return number(heat.items[0]->value); }; }, counting(470), "abc", "0"),
                 fieldOf(
                     "Korekce tvrdostí HV › Ferit", [&]() -> wxTextCtrl& { return *aSheet.Field(0); },
                     [&] {
                         CThermoPropertiesSheetWnd* sheet = &aSheet;
                         return [sheet] { return number(sheet->Logic().GetFactor(0)); };
                     },
                     counting(1.1, 0.01), "abc")},
                {{"the other mode's radio", EWhere::Window,
                  [&] { ClickOn(constant->GetValue() ? *static_cast<wxWindow*>(dependent) : *constant, 8); },
                  [&] { return std::to_string(page.Logic().GetMode()); }},
                 {"\"+\" of Pearlit", EWhere::Window,
                  [&] {
                      const wxRect r = pearliteStep.GetScreenRect();
                      ClickAt(wxPoint(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 4));
                  },
                  [&] { return number(aSheet.Logic().GetFactor(1)); }},
                 {"the Hustota tab", EWhere::Window, [&] { clickTab(*aSheet.GetTabCtrl(), 1); },
                  [&] { return std::to_string(aSheet.GetActiveIndex()); }, [&] { clickTab(*aSheet.GetTabCtrl(), 0); }}},
                m_boxes);
            PressButton(aSheet, wxID_CANCEL);
        });
}

WINDOW_CASE(CTempCurveDialog)
{
    SOpen open = openProject("krivky.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    inSteelEditor<CTempCurveDialog>(
        open.steel(), CSteelPropertiesPage::kUseEditedCurves, CSteelPropertiesPage::kEditCurves,
        [&](CTempCurveDialog& aEditor) {
            auto* inUse = wxDynamicCast(aEditor.FindWindow(CTempCurveDialog::kInUse), wxCheckBox);
            everyEntryBeforeEveryAction(
                {cellOf(
                    "the first point's temperature", [&]() -> CGridCtrl& { return *aEditor.Table(); }, 1, 0,
                    [&] {
                        const int curve = aEditor.Logic().GetCurrentCurve();
                        CTempCurveDialog* editor = &aEditor;
                        return [editor, curve] {
                            return number(editor->Logic().GetCurves().phaseCurves[static_cast<std::size_t>(curve)].points[0].temperature);
                        };
                    },
                    counting(251), "50", nullptr)},
                {{"použít upravenou křivku pro", EWhere::Window, [&] { ClickOn(*inUse, 8); },
                  [&] { return std::to_string(aEditor.Logic().Current().defined); }}},
                m_boxes);
            PressButton(aEditor, wxID_CANCEL);
        });
}

WINDOW_CASE(CDlgInitTempDistribution)
{
    SOpen open = openProject("izotermy.DXS", true);
    ASSERT_TRUE(open.doc);
    inInitialTemperature([&](CDlgInitTempDistribution& aDialog) {
        CInitTempDistribution& logic = aDialog.Logic();
        ASSERT_NO_FATAL_FAILURE(addIsothermWhereThereIsNone(aDialog));
        auto* user = wxDynamicCast(aDialog.FindWindow(CDlgInitTempDistribution::kUserIsotherms), wxRadioButton);
        auto* imported = wxDynamicCast(aDialog.FindWindow(CDlgInitTempDistribution::kImportedTemperatures), wxRadioButton);
        everyEntryBeforeEveryAction(
            {cellOf(
                "the isotherm's depth", [&]() -> CGridCtrl& { return *aDialog.Table(); }, 2, 0,
                [&] { return [&logic] { return number(logic.Record().isotherms[0].distance); }; }, counting(11), "20000",
                "999")},
            {{"vložit z vybraného Kalorix projektu", EWhere::Window, [&] { ClickOn(*imported, 8); },
              [&] { return std::to_string(logic.GetMode()); }, [&] { ClickOn(*user, 8); }}},
            m_boxes);
        PressButton(aDialog, wxID_CANCEL);
    });
}

WINDOW_CASE(CDlgMediumTemp)
{
    SOpen open = openProject("medium.DXS", true);
    ASSERT_TRUE(open.doc);
    inMediumTemperature([&](CDlgMediumTemp& aDialog) {
        auto* surface = wxDynamicCast(aDialog.FindWindow(1361), wxRadioButton);
        auto* heat = wxDynamicCast(aDialog.FindWindow(1362), wxRadioButton);
        const auto dependence = [&] { return std::to_string(aDialog.GetValues().dependence); };
        ASSERT_EQ(aDialog.GetValues().dependence, 0);
        // The air temperature while it can be typed (the surface temperature), then the mass
        // while it can (the heat taken up).
        everyEntryBeforeEveryAction(
            {fieldOf(
                "Teplota vzduchu", [&]() -> wxTextCtrl& { return *aDialog.AirTemperature(); },
                [&] { return [&aDialog] { return number(aDialog.GetValues().airTemperature); }; }, counting(25),
                "abc")},
            {{"závislost na přenesené tepelné energii", EWhere::Window, [&] { ClickOn(*heat, 8); }, dependence,
              [&] { ClickOn(*surface, 8); }}},
            m_boxes);
        ClickOn(*heat, 8);
        ASSERT_EQ(aDialog.GetValues().dependence, 1);
        everyEntryBeforeEveryAction(
            {cellOf(
                "Hmotnost", [&]() -> CGridCtrl& { return *aDialog.Table(); }, 1, 2,
                [&] { return [&aDialog] { return number(aDialog.GetValues().mass); }; }, counting(51), "-1", "0")},
            {{"závislost na teplotě povrchu tělesa", EWhere::Window, [&] { ClickOn(*surface, 8); }, dependence,
              [&] { ClickOn(*heat, 8); }}},
            m_boxes);
        PressButton(aDialog, wxID_CANCEL);
    });
}

WINDOW_CASE(CDlgCoolingCondition)
{
    SOpen open = openProject("podminky.DXS", true);
    ASSERT_TRUE(open.doc);
    programtest::SCoolingPageShown cooling;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(cooling));
    const int row = firstSideRow(*cooling.page);
    ASSERT_GE(row, 0);
    programtest::DriveOnce<CDlgCoolingCondition>(
        [&](CDlgCoolingCondition& aSheet) {
            ASSERT_TRUE(WaitUntilDrawn(aSheet));
            clickTab(*aSheet.GetTabCtrl(), 1);
            ASSERT_EQ(aSheet.GetActiveIndex(), 1);
            CDlgDatabaseMedium&  page = *aSheet.DatabasePage();
            CMediaDatabaseState& database = page.Database();
            everyEntryBeforeEveryAction(
                {fieldOf(
                    "the medium's Teplota",
                    [&]() -> wxTextCtrl& { return *wxDynamicCast(page.FindWindow(kMediaTemperature), wxTextCtrl); },
                    [&] {
                        const int index = database.GetShownIndex();
                        return [&database, index] { return number(database.GetEntry(index)->startTemperature); };
                    },
                    counting(21), "5000")},
                {{"Nové", EWhere::Window, [&] { ClickOn(*page.FindWindow(kMediaNew)); },
                  [&] { return std::to_string(database.GetCount()); }},
                 {"the medium's tab", EWhere::Window, [&] { clickTab(*aSheet.GetTabCtrl(), 0); },
                  [&] { return std::to_string(aSheet.GetActiveIndex()); }, [&] { clickTab(*aSheet.GetTabCtrl(), 1); }}},
                m_boxes);
            PressButton(aSheet, wxID_CANCEL);
        },
        [&] { ClickCell(*cooling.page->SequenceGrid(), row, 2); });
}

WINDOW_CASE(CDlgHardConvert)
{
    SOpen open = openProject("konvertor.DXS");
    ASSERT_TRUE(open.doc);
    programtest::DriveOnce<CDlgHardConvert>(
        [&](CDlgHardConvert& aDialog) {
            ASSERT_TRUE(WaitUntilDrawn(aDialog));
            wxChoice* scales = aDialog.GetScaleCombo();
            everyEntryBeforeEveryAction(
                {fieldOf(
                    "Původní tvrdost", [&]() -> wxTextCtrl& { return *aDialog.GetValueEdit(); },
                    [&] { return [&aDialog] { return std::to_string(aDialog.m_value); }; }, counting(401), "55x")},
                {{"another scale", EWhere::Window, [&] { ChooseItem(*scales, scales->GetSelection() == 0 ? 1 : 0); },
                  [&] { return std::to_string(aDialog.m_scale); }}},
                m_boxes);
            PressButton(aDialog, CDlgHardConvert::kClose);
        },
        [] { programtest::ClickTool(32838); });
}

WINDOW_CASE(CDlgGlobalSettingsSheet)
{
    SOpen open = openProject("nastaveni.DXS");
    ASSERT_TRUE(open.doc);
    programtest::DriveOnce<CDlgGlobalSettingsSheet>(
        [&](CDlgGlobalSettingsSheet& aSheet) {
            ASSERT_TRUE(WaitUntilDrawn(aSheet));
            clickTab(*aSheet.GetTabCtrl(), 1);
            ASSERT_EQ(aSheet.GetActiveIndex(), 1);
            CDlgComputingSettingsPage& page = aSheet.ComputingPage();
            everyEntryBeforeEveryAction(
                {fieldOf(
                    "the time-step ratio",
                    [&]() -> wxTextCtrl& { return *wxDynamicCast(page.FindWindow(CDlgComputingSettingsPage::kEdits[4]), wxTextCtrl); },
                    [&] { return [&page] { return number(page.m_values.timeStepRatio); }; }, counting(1.5, 0.1), "abc")},
                {{"the environment's tab", EWhere::Window, [&] { clickTab(*aSheet.GetTabCtrl(), 0); },
                  [&] { return std::to_string(aSheet.GetActiveIndex()); }, [&] { clickTab(*aSheet.GetTabCtrl(), 1); }}},
                m_boxes);
            PressButton(aSheet, wxID_CANCEL);
        },
        [] { programtest::ChooseFromProjectMenu(3); });
}

WINDOW_CASE(CMic)
{
    SOpen open = openProject("valcovani.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    CSteelPropertiesPage& steel = open.steel();
    programtest::DriveOnce<CMic>(
        [&](CMic& aSheet) {
            ASSERT_TRUE(WaitUntilDrawn(aSheet));
            ASSERT_EQ(aSheet.GetActiveIndex(), 0);
            CPhys& phys = *aSheet.Phys();
            everyEntryBeforeEveryAction(
                {fieldOf(
                    "the last temperature",
                    [&]() -> wxTextCtrl& { return *wxDynamicCast(phys.FindWindow(CPhys::kLastTemperature), wxTextCtrl); },
                    [&] { return [&aSheet] { return number(aSheet.Logic().lastTemperature); }; }, counting(801),
                    "abc")},
                {{"the rolling's tab", EWhere::Window, [&] { clickTab(*aSheet.GetTabCtrl(), 1); },
                  [&] { return std::to_string(aSheet.GetActiveIndex()); }, [&] { clickTab(*aSheet.GetTabCtrl(), 0); }}},
                m_boxes);
            PressButton(aSheet, wxID_CANCEL);
        },
        [&] { steel.OpenMicrostructureSheet(); });
}

// --- the contour plot's dialogs (modal, filled as the plot fills them) -----------------------

WINDOW_CASE(CDlgConScaleSetting)
{
    ContourSpace::CDlgConScaleSetting dialog(MainFrame());
    ContourSpace::CColorRange         range;
    range.automaticMin = range.automaticMax = 0;
    range.shownLower = 0.0;
    range.shownUpper = 100.0;
    range.lowerLimit = -1000.0;
    range.upperLimit = 1000.0;
    dialog.SetRange(range);
    programtest::DriveOnce<ContourSpace::CDlgConScaleSetting>(
        [&](ContourSpace::CDlgConScaleSetting& aDialog) {
            ASSERT_TRUE(WaitUntilDrawn(aDialog));
            auto* automatic = wxDynamicCast(aDialog.FindWindow(ContourSpace::CDlgConScaleSetting::kMinimumAutoId), wxCheckBox);
            everyEntryBeforeEveryAction(
                {fieldOf(
                    "Maximum",
                    [&]() -> wxTextCtrl& {
                        return *wxDynamicCast(aDialog.FindWindow(ContourSpace::CDlgConScaleSetting::kMaximumEditId), wxTextCtrl);
                    },
                    [&] { return [&aDialog] { return number(aDialog.GetRange().shownUpper); }; }, counting(101), "5000")},
                {{"automaticky of the minimum", EWhere::Window, [&] { ClickOn(*automatic, 8); },
                  [&] { return std::to_string(aDialog.GetRange().automaticMin); }, [&] { ClickOn(*automatic, 8); }}},
                m_boxes);
            PressButton(aDialog, wxID_CANCEL);
        },
        [&] { dialog.ShowModal(); });
}

WINDOW_CASE(CDlgHVLimitsSetting)
{
    ContourSpace::CDlgHVLimitsSetting dialog(MainFrame());
    const double block[10] = {0.1, 0.0, 0.1, 0.0, 0.05, 0.0, 0.05, 0.0, 0.0, 0.0};
    dialog.SetLimits(block, ContourSpace::CUserOptions());
    dialog.TransferDataToWindow();
    auto* vertical = wxDynamicCast(dialog.FindWindow(ContourSpace::CDlgHVLimitsSetting::kVerticalId), wxRadioButton);
    auto* horizontal = wxDynamicCast(dialog.FindWindow(ContourSpace::CDlgHVLimitsSetting::kHorizontalId), wxRadioButton);
    programtest::DriveOnce<ContourSpace::CDlgHVLimitsSetting>(
        [&](ContourSpace::CDlgHVLimitsSetting& aDialog) {
            ASSERT_TRUE(WaitUntilDrawn(aDialog));
            const auto direction = [&] { return std::to_string(vertical->GetValue()); };
            everyEntryBeforeEveryAction(
                {fieldOf(
                    "Maximum",
                    [&]() -> wxTextCtrl& {
                        return *wxDynamicCast(aDialog.FindWindow(ContourSpace::CDlgHVLimitsSetting::kMaximumId), wxTextCtrl);
                    },
                    // Another direction shows its own values: those typed for this one go.
                    nullptr,
                    counting(91), "abc")},
                {{"ve svislém směru", EWhere::Window, [&] { ClickOn(*vertical, 8); }, direction,
                  [&] { ClickOn(*horizontal, 8); }}},
                m_boxes);
            PressButton(aDialog, wxID_CANCEL);
        },
        [&] { dialog.ShowModal(); });
}

// --- every window found in the sources has its case ------------------------------------------

namespace
{
/// A source file that makes a table or a field to type into, the window it builds and the name
/// of that window's case, or why the window needs none.
struct SWindowSource
{
    const char* file;
    const char* window;   ///< the class of its case; nullptr: none
    const char* without;  ///< why there is none
};

// Found by the scan (WindowSourcesOfTheProgram): the case of each window, or why it has none.
const SWindowSource kWindowSources[] = {
    {"app/steelpage.cpp", "CSteelPropertiesPage", nullptr},
    {"app/hardeningpage.cpp", "CHardeningDlg", nullptr},
    {"app/curvecolumn.cpp", "CHardeningDlg", nullptr},  // the curve and point tables of both curve pages
    {"app/curvedatabasepanel.cpp", "CHardeningDlg", nullptr},  // the database box of both curve pages
    {"app/cooling/coolingcalcdlg.cpp", "CCoolingCalcDlg", nullptr},
    {"app/cooling/coolingcalcpage.cpp", "CCoolingCalcDlg", nullptr},  // its point page
    {"app/dlgcctedit.cpp", "CCctEditorDialog", nullptr},
    {"app/dlgthermosheet.cpp", "CThermoPropertiesSheetWnd", nullptr},
    {"app/dlgtempcurve.cpp", "CTempCurveDialog", nullptr},
    {"app/cooling/dlginittempdistribution.cpp", "CDlgInitTempDistribution", nullptr},
    {"app/cooling/dlgmediumtemp.cpp", "CDlgMediumTemp", nullptr},
    {"app/cooling/dlgcoolingcondition.cpp", "CDlgCoolingCondition", nullptr},
    {"app/dlghardconvert.cpp", "CDlgHardConvert", nullptr},
    {"app/dlgglobalsettings.cpp", "CDlgGlobalSettingsSheet", nullptr},
    {"contour/plot/wx/dlghvlimitssetting.cpp", "CDlgHVLimitsSetting", nullptr},
    {"contour/plot/wx/dlgconscalesetting.cpp", "CDlgConScaleSetting", nullptr},
    {"contour/plot/wx/scalestyledialog.cpp", "CDlgConScaleSetting", nullptr},
    {"app/bodypage.cpp", "CImportDlg", nullptr},
    {"app/dlgmic.cpp", "CMic", nullptr},
    {"app/dlgeditdbcurve.cpp", nullptr, "a name and a note and only OK and Storno: OK takes them"},
    {"contour/plot/wx/dlgdisscalesetting.cpp", nullptr,
     "its names are any text; its cells are taken like every table's (CGridCtrl), its title at OK"},
    {"contour/plot/wx/dlgtitlesubtitle.cpp", nullptr, "its text goes into the row as it is typed"},
    {"contour/plot/wx/dlglabelstylebase.cpp", nullptr, "its text goes into the label as it is typed"},
    {"contour/plot/wx/dlgtextlabelsetting.cpp", nullptr, "its text and tab size go into the label as they are typed"},
    {"contour/plot/wx/stylecopylist.cpp", nullptr, "a list of check boxes, nothing typed"},
    {"contour/plot/wx/pageobject.cpp", nullptr, "check and colour buttons in read-only cells, nothing typed"},
    {"contour/plot/wx/dlgplane.cpp", nullptr, "its cells are taken like every table's (CGridCtrl)"},
    {"contour/plot/wx/dlgaxisym.cpp", nullptr,
     "a gate of the contour window's sheet: BodySheet.TheRotationsTypedSegmentsAreTakenBeforeAnotherAngle"},
    {"graph2d/wx/chartstyledlgs.cpp", nullptr, "the range of a function: its panel is its gate (C2DFunctionDlg)"},
    {"graph2d/wx/propertysheet.cpp", nullptr,
     "each page a gate; the axis page's numbers: SheetWindows.AnAxisFieldIsTakenBeforeTheBoxesOfItsPage"},
    {"graph2d/wx/legenddlgs.cpp", nullptr, "any text, taken at OK"},
    {"graph2d/wx/graphwindows.cpp", nullptr, "a label's text edited in place"},
    {"results/cutdialogs.cpp", nullptr, "its interval is checked at OK"},
    {"ui/table/tableview.cpp", nullptr, "the result tables' cells are read-only"},
    {"results/cycleframe.cpp", nullptr, "the result tables' cells are read-only"},
    {"ui/table/gridctrl.cpp", nullptr, "the table itself: its in-place editor and the store of its cells"},
};

/// The source files of the program's windows that make a table or a field to type into.
std::set<std::string> windowSourcesOfTheProgram()
{
    const std::regex makes(
        R"(new\s+(wxTextCtrl|wxComboBox|wxSpinCtrl|wxSpinCtrlDouble|C\w*(Combo|Edit|Table|Grid)\w*)\s*[(;])");
    const fs::path root = fs::path(KALORIX_SOURCE_DATA).parent_path();
    std::set<std::string> files;
    for (const char* folder : {"app", "contour", "graph2d", "results", "rolling", "report", "ui"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream      in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            if (std::regex_search(text.str(), makes))
                files.insert(fs::relative(entry.path(), root).generic_string());
        }
    return files;
}
} // namespace

// Every source file that makes a table or a field names its window's case here, or why it needs
// none; every case named is one of the suite's.
TEST(OpenEditWindows, EveryWindowWithACellOrAFieldHasItsCase)
{
    const std::set<std::string> found = windowSourcesOfTheProgram();
    ASSERT_FALSE(found.empty());
    std::set<std::string> listed;
    for (const SWindowSource& source : kWindowSources)
    {
        listed.insert(source.file);
        EXPECT_TRUE(source.window || source.without) << source.file;
        if (source.window)
        {
            EXPECT_TRUE(windowCases().count(source.window)) << source.window << " of " << source.file << " has no case";
        }
    }
    for (const std::string& file : found)
        EXPECT_TRUE(listed.count(file)) << file << " makes a table or a field: name its window's case";
    for (const std::string& file : listed)
        EXPECT_TRUE(found.count(file)) << file << " makes no table or field any more";
}
