// The input pages in the whole program, driven by keys, clicks and the program's own message
// boxes: a switch of the temperature unit shows every page of every open project anew from the
// stored values and stores nothing; a radio takes what was typed before it; every other action
// of a page (its buttons, a list's radio, a pop-up menu, a combo, a check box, a double click)
// takes what was typed first, or refuses it, the choice put back and the text kept; a stored
// tempering out of range keeps nobody on a page, which checks only what was typed; the
// condition sheet's OK with nothing changed leaves the project unchanged, and a press on its
// "Storno" that ends without a click leaves it checking what was typed.
#include "app/bodypage.h"
#include "app/cooling/coolingcalcdlg.h"
#include "app/cooling/dlgcoolingcondition.h"
#include "app/core/appsettings.h"
#include "app/dlgglobalsettings.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/app/displayunits.h"
#include "tests/app/messageboxes.h"
#include "tests/app/mouseclicks.h"
#include "tests/app/openproject.h"
#include "tests/app/programtest.h"
#include "tests/support/wxtestsupport.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "ui/draw/wxtext.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using programtest::CellOnScreen;
using programtest::ClickAt;
using programtest::ClickCell;
using programtest::ClickOn;
using programtest::RadioChecked;

namespace
{
fs::path g_home;

/// A 60 mm bar of 42CrMo4 quenched in the shipped still water, with its body tempered 60 min
/// at 500 °C (aBodies copies of it, the first current); the active cooling curve tempered 60 min
/// at 500 °C; the default regime.
void saveProject(const fs::path& aFile, int aBodies = 1)
{
    using namespace coolingtest;
    CDurenoxDoc data;
    data.OnNewDocument();
    Use42CrMo4(data);
    data.steels[data.config.currentSteel]->austenitizingTemperature = 1000.0;
    CCoolingCalc                   calc(data, QuenchedRod(60.0), Settings());
    coolingtest::RecordingProgress progress;
    const std::atomic<bool>        cancel{false};
    ASSERT_EQ(RunAndStore(calc, data, progress, cancel).status, SCoolingRunResult::kDone);
    if (data.curves.IsEmpty())
        data.CreateDefaultCurve();
    data.config.currentCoolingCurve = 0;
    CCoolingCurve25& curve = *data.curves[0];
    curve.temperMode = CCoolingCurve20::kSimpleTempering;
    curve.temperTime = 1.0;
    curve.temperTemperature = 500.0;
    ASSERT_GT(data.projects.GetSize(), 0);
    data.projects[0]->temperMode = C2DFEMProject25::kSimpleTempering;
    data.projects[0]->temperTime = 1.0;
    data.projects[0]->temperTemperature = 500.0;
    for (int i = 1; i < aBodies; ++i)
    {
        auto copy = std::make_unique<C2DFEMProject25>(*data.projects[0]);
        copy->name.Format(L"kopie %d", i);
        data.projects.Add(std::move(copy));
    }
    data.config.currentBody = 0;
    if (data.regimes.IsEmpty())
        data.CreateDefaultRegime();
    ASSERT_TRUE(data.OnSaveDocument(aFile).ok);
}

std::unique_ptr<CDurenoxDoc> readProject(const fs::path& aFile)
{
    auto doc = std::make_unique<CDurenoxDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(aFile).ok) << aFile;
    return doc;
}

using SOpen = programtest::SOpenProject;

/// The project of a fresh copy of the fixture (with aBodies bodies), opened as the user opens it.
SOpen openProject(const char* aName, int aBodies = 1)
{
    const fs::path file = g_home / aName;
    fs::remove(file);
    saveProject(file, aBodies);
    return programtest::OpenProjectFile(file);
}

bool isOpen(wxDocument* aDoc)
{
    const auto docs = MainFrame()->GetDocumentManager()->GetDocumentsVector();
    return std::find(docs.begin(), docs.end(), aDoc) != docs.end();
}

void visitEveryPage(const SOpen& aOpen)
{
    for (ProjectPage page : {ProjectPage::CoolingCurves, ProjectPage::CoolingCalc, ProjectPage::Bodies,
                             ProjectPage::Tempering, ProjectPage::Steel})
        EXPECT_TRUE(programtest::ClickTab(aOpen, page)) << static_cast<int>(page);
}

wxTextCtrl& field(wxWindow& aPage, int aId)
{
    return *wxDynamicCast(aPage.FindWindow(aId), wxTextCtrl);
}

/// "Globální nastavení" with temperature unit aUnit (0 °C, 1 °F) chosen, and OK.
void chooseTemperatureUnit(int aUnit)
{
    programtest::ChooseDisplayUnits(aUnit, App()->Settings().m_stressUnit);
    ASSERT_EQ(App()->Settings().m_temperatureUnit, aUnit);
}

/// Ctrl and aKey pressed with the keyboard in aOpen's window (in aFocus when given).
void pressCtrl(const SOpen& aOpen, int aKey, wxWindow* aFocus = nullptr)
{
    aOpen.doc->ShowInputFrame();
    programtest::Settle();
    (aFocus ? aFocus : static_cast<wxWindow*>(aOpen.root->GetTabCtrl()))->SetFocus();
    programtest::Settle();
    wxUIActionSimulator keys;
    keys.Char(aKey, wxMOD_CONTROL);
    programtest::Settle();
}

/// aText typed over the whole text of aField, then Tab, as the user types.
void typeInto(wxTextCtrl& aField, const wxString& aText)
{
    aField.SetFocus();
    programtest::Settle();
    aField.SelectAll();
    wxUIActionSimulator keys;
    keys.Text(aText.utf8_str());
    keys.Char(WXK_TAB);
    programtest::Settle();
    EXPECT_EQ(aField.GetValue(), aText);
}

/// aText typed over the whole text of aField, which keeps the focus.
void typeKeys(wxTextCtrl& aField, const wxString& aText)
{
    aField.SetFocus();
    programtest::Settle();
    aField.SelectAll();
    wxUIActionSimulator keys;
    keys.Text(aText.utf8_str());
    programtest::Settle();
    EXPECT_EQ(aField.GetValue(), aText);
}

/// A double click of the mouse on cell (aRow, aCol) of aGrid.
void doubleClickCell(CGridCtrl& aGrid, int aRow, int aCol)
{
    EXPECT_TRUE(WaitUntilDrawn(*aGrid.GetGridWindow())) << "the table was not shown";
    aGrid.MakeCellVisible(aRow, aCol);
    programtest::Settle();
    wxUIActionSimulator mouse;
    mouse.MouseMove(CellOnScreen(aGrid, aRow, aCol));
    programtest::Settle(2);
    mouse.MouseDblClick();
    programtest::Settle();
}

/// A right click on cell (aRow, aCol) of aGrid, then entry aEntry (0 the first) of the pop-up
/// menu chosen with the keys.
void chooseFromMenu(CGridCtrl& aGrid, int aRow, int aCol, int aEntry)
{
    EXPECT_TRUE(WaitUntilDrawn(*aGrid.GetGridWindow())) << "the table was not shown";
    wxUIActionSimulator keys;
    CWhenMenuOpens      inside([&] {
        programtest::Settle(3);
        for (int i = 0; i <= aEntry; ++i)
            keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
    });
    keys.MouseMove(CellOnScreen(aGrid, aRow, aCol));
    programtest::Settle(2);
    keys.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return inside.Done(); })) << "the menu did not open or did not close";
    programtest::Settle();
}

/// The condition sheet of side row aRow of aCooling opened by "Upravit", a medium of the
/// database taken, then aDrive with its start temperature; a sheet that aDrive leaves open is
/// cancelled.
void inConditionSheet(CCoolingCalcDlg& aCooling, int aRow,
                      const std::function<void(CDlgCoolingCondition&, wxTextCtrl&)>& aDrive)
{
    bool driven = false;
    programtest::Watch<CDlgCoolingCondition>(
        [&](CDlgCoolingCondition& aSheet) {
            if (driven)
                return;
            driven = true;
            if (WaitUntilDrawn(aSheet))
            {
                CDlgCoolMedium& page = *aSheet.EditorPage();
                ClickOn(*page.FindWindow(1072));  // "<< Vložit ochlazovací médium z DB"
                aDrive(aSheet, *wxDynamicCast(page.FindWindow(kMediumStartTemperature), wxTextCtrl));
            }
            else
                ADD_FAILURE() << "the sheet was not shown";
            if (aSheet.IsModal())
                PressButton(aSheet, wxID_CANCEL);
        },
        [&] { ClickCell(*aCooling.SequenceGrid(), aRow, 2); });
    EXPECT_TRUE(driven);
}

/// The first row of the cooling page's sequence grid that shows a side (its "Upravit").
int firstSideRow(CCoolingCalcDlg& aPage)
{
    int row = 0;
    while (row < 100 && aPage.Logic().Locate(row).side < 0)
        ++row;
    EXPECT_LT(row, 100) << "no side row";
    return row;
}

/// A mouse click on aRadio.
void click(wxRadioButton& aRadio)
{
    programtest::Settle();
    const wxRect       rect = aRadio.GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(rect.GetLeft() + 8, rect.GetTop() + rect.GetHeight() / 2);
    programtest::Settle(2);
    mouse.MouseClick();
    programtest::Settle();
    EXPECT_TRUE(aRadio.GetValue()) << aRadio.GetLabel() << " was not clicked";
}

/// The stored values the pages show, as the file holds them.
void expectStoredAsSaved(const SOpen& aOpen)
{
    const std::unique_ptr<CDurenoxDoc> saved = readProject(aOpen.file);
    EXPECT_EQ(saved->steels[saved->config.currentSteel]->austenitizingTemperature, 1000.0);
    EXPECT_EQ(saved->curves[0]->temperTemperature, 500.0);
    EXPECT_EQ(saved->curves[0]->temperTime, 1.0);
    EXPECT_EQ(saved->projects[0]->temperTemperature, 500.0);
}

class Pages : public ::testing::Test
{
protected:
    void TearDown() override
    {
        programtest::CloseEveryProject();
        App()->Settings().m_temperatureUnit = 0;
    }
};
} // namespace

// °C → °F → °C with both projects' pages visited in each unit: every page shows the stored
// values in the unit of now, nothing asks or is refused, nothing is stored or marked changed,
// and Ctrl+S writes what was stored, in either unit.
TEST_F(Pages, UnitSwitchShowsEveryPageOfEveryProjectAnew)
{
    SOpen first = openProject("prvni.DXS");
    SOpen second = openProject("druhy.DXS");
    ASSERT_TRUE(first.doc && second.doc);
    CEnterInMessageBoxes enter;
    for (const SOpen* open : {&first, &second})
    {
        visitEveryPage(*open);
        EXPECT_EQ(open->steel().Logic().GetAustenitCell(1), 1000.0);
        open->doc->Modify(false);
    }

    for (int unit : {1, 0})
    {
        SCOPED_TRACE(unit);
        ASSERT_NO_FATAL_FAILURE(chooseTemperatureUnit(unit));
        const wxString label = ToWx(GetTemperatureUnitLabel());
        const wxString tempering = unit ? wxS("932") : wxS("500");
        for (const SOpen* open : {&first, &second})
        {
            // Shown anew wherever the window stands.
            EXPECT_EQ(open->steel().Logic().GetAustenitCell(1), unit ? 1832.0 : 1000.0);
            EXPECT_EQ(field(open->hardening(), CHardeningDlg::kTemperature).GetValue(), tempering);
            EXPECT_EQ(dynamic_cast<wxStaticText*>(open->hardening().FindWindow(1198))->GetLabel(), label);
            EXPECT_EQ(field(open->bodies(), CImportDlg::kTemperature).GetValue(), tempering);
            visitEveryPage(*open);
            EXPECT_TRUE(programtest::ClickTab(*open, ProjectPage::CoolingCurves));
            EXPECT_FALSE(open->doc->IsModified());
        }
        if (unit == 0)
        {
            programtest::SaveWindowPicture(*MainFrame(), "app-hardening-after-unit-switch");
        }
        // Saved from the curves page and from the steel page: the stored values, unconverted.
        first.doc->Modify(true);
        pressCtrl(first, 'S');
        ASSERT_TRUE(programtest::ClickTab(second, ProjectPage::Steel));
        second.doc->Modify(true);
        pressCtrl(second, 'S');
        for (const SOpen* open : {&first, &second})
        {
            EXPECT_FALSE(open->doc->IsModified());
            expectStoredAsSaved(*open);
            EXPECT_EQ(open->data->steels[open->data->config.currentSteel]->austenitizingTemperature, 1000.0);
            EXPECT_EQ(open->curve().temperTemperature, 500.0);
        }
    }
    EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
}

// 720 typed into the temperature and 90 into the minutes, Tab, then "bez popouštění": the
// radio takes them first, on the hardening page and on the bodies page alike.
TEST_F(Pages, ARadioTakesWhatWasTypedFirst)
{
    SOpen open = openProject("radio.DXS");
    ASSERT_TRUE(open.doc);
    CEnterInMessageBoxes enter;
    struct SCase
    {
        ProjectPage                    page;
        int                            minutes, temperature;
        std::function<wxRadioButton*()> none;
        std::function<double()>        storedTemperature, storedMinutes;
        std::function<int()>           mode;
    };
    const SCase cases[] = {
        {ProjectPage::CoolingCurves, CHardeningDlg::kMinutes, CHardeningDlg::kTemperature,
         [&] { return wxDynamicCast(open.hardening().FindWindow(CHardeningDlg::kModeNone), wxRadioButton); },
         [&] { return open.curve().temperTemperature; }, [&] { return open.curve().temperTime * 60.0; },
         [&] { return open.curve().temperMode; }},
        {ProjectPage::Bodies, CImportDlg::kMinutes, CImportDlg::kTemperature,
         [&] { return open.bodies().ModeButton(0); }, [&] { return open.body().temperTemperature; },
         [&] { return open.body().temperTime * 60.0; }, [&] { return open.body().temperMode; }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.page));
        ASSERT_TRUE(programtest::ClickTab(open, c.page));
        wxWindow& page = *open.root->GetPage(c.page);
        typeInto(field(page, c.temperature), wxS("720"));
        typeInto(field(page, c.minutes), wxS("90"));
        click(*c.none());
        EXPECT_EQ(field(page, c.temperature).GetValue(), wxS("720"));
        EXPECT_EQ(field(page, c.minutes).GetValue(), wxS("90"));
        EXPECT_FALSE(field(page, c.temperature).IsEnabled());
        EXPECT_EQ(c.mode(), 0);
        EXPECT_EQ(c.storedTemperature(), 720.0);
        EXPECT_EQ(c.storedMinutes(), 90.0);
    }
    pressCtrl(open, 'S');
    EXPECT_FALSE(open.doc->IsModified());
    const std::unique_ptr<CDurenoxDoc> saved = readProject(open.file);
    EXPECT_EQ(saved->curves[0]->temperTemperature, 720.0);
    EXPECT_EQ(saved->curves[0]->temperTime, 1.5);
    EXPECT_EQ(saved->projects[0]->temperTemperature, 720.0);
    EXPECT_EQ(saved->projects[0]->temperTime, 1.5);
    EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
}

// A stored value out of its page's range that nobody typed (900 °C above Ac1, 2 min; an
// initial temperature above 1500 °C) is shown, and neither Ctrl+S, leaving the page nor Ctrl+W
// is refused for it, whatever the mode; a value typed out of range is refused with the page's
// message and stays to be mended.
TEST_F(Pages, AStoredValueOutOfRangeTrapsNobody)
{
    struct SCase
    {
        const char* name;
        ProjectPage page;
        int         mode;  ///< the tempering mode stored, -1 for the cooling page
    };
    const SCase cases[] = {{"hardening none", ProjectPage::CoolingCurves, 0},
                           {"hardening minutes", ProjectPage::CoolingCurves, 1},
                           {"bodies none", ProjectPage::Bodies, 0},
                           {"bodies minutes", ProjectPage::Bodies, 1},
                           {"cooling", ProjectPage::CoolingCalc, -1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SOpen open = openProject("mimo.DXS");
        ASSERT_TRUE(open.doc);
        CEnterInMessageBoxes enter;
        visitEveryPage(open);
        const double ac1 = open.data->metalurg.GetContext()->Ac1;
        ASSERT_GT(ac1, 700.0);
        ASSERT_LT(ac1, 900.0);
        // As an older file holds them.
        open.curve().temperMode = std::max(c.mode, 0);
        open.curve().temperTemperature = 900.0;
        open.curve().temperTime = 2.0 / 60.0;
        open.body().temperMode = std::max(c.mode, 0);
        open.body().temperTemperature = 900.0;
        open.body().temperTime = 2.0 / 60.0;
        CShape3153* shape = open.cooling().Logic().GetShape();
        ASSERT_NE(shape, nullptr);
        shape->initialTemperature = 1600.0;
        open.root->OnUpdate(nullptr);
        ASSERT_TRUE(programtest::ClickTab(open, c.page));
        wxWindow& page = *open.root->GetPage(c.page);
        const int temperatureField = c.page == ProjectPage::CoolingCurves ? CHardeningDlg::kTemperature
                                     : c.page == ProjectPage::Bodies      ? CImportDlg::kTemperature
                                                                          : CCoolingCalcDlg::kInitialTemperature;
        EXPECT_EQ(field(page, temperatureField).GetValue(), c.mode == -1 ? wxS("1600") : wxS("900"));

        open.doc->Modify(true);
        pressCtrl(open, 'S');
        EXPECT_FALSE(open.doc->IsModified()) << "Ctrl+S refused";
        EXPECT_TRUE(programtest::ClickTab(open, ProjectPage::Steel)) << "the page kept the user";
        EXPECT_TRUE(programtest::ClickTab(open, c.page));
        EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();

        // Typed out of range (where the field takes typing): refused with the page's message.
        if (field(page, temperatureField).IsEnabled())
        {
            typeInto(field(page, temperatureField), wxS("1700"));
            open.doc->Modify(true);
            pressCtrl(open, 'S', &field(page, temperatureField));
            ASSERT_EQ(enter.m_messages.size(), 1u);
            EXPECT_TRUE(open.doc->IsModified());
            EXPECT_EQ(field(page, temperatureField).GetValue(), wxS("1700"));
            EXPECT_FALSE(programtest::ClickTab(open, ProjectPage::Steel));
            EXPECT_EQ(enter.m_messages.size(), 2u);
            field(page, temperatureField).ChangeValue(c.mode == -1 ? wxS("1600") : wxS("900"));
            enter.m_messages.clear();
        }
        const std::unique_ptr<CDurenoxDoc> saved = readProject(open.file);
        EXPECT_EQ(saved->curves[0]->temperTemperature, 900.0);
        EXPECT_EQ(saved->projects[0]->temperTemperature, 900.0);

        open.doc->Modify(false);
        wxDocument* doc = open.doc;
        pressCtrl(open, 'W');
        EXPECT_FALSE(isOpen(doc)) << "Ctrl+W refused";
        EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
        programtest::CloseEveryProject();
    }
}

// "Upravit" on a side of the cooling page and OK with nothing changed: no change to save,
// in either unit.
TEST_F(Pages, ConditionSheetOkWithNothingChangedChangesNothing)
{
    SOpen open = openProject("podminky.DXS");
    ASSERT_TRUE(open.doc);
    for (int unit : {0, 1})
    {
        SCOPED_TRACE(unit);
        ASSERT_NO_FATAL_FAILURE(chooseTemperatureUnit(unit));
        ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCalc));
        open.doc->Modify(false);
        const int row = firstSideRow(open.cooling());
        bool pressed = false;
        programtest::Watch<CDlgCoolingCondition>(
            [&](CDlgCoolingCondition& aSheet) {
                if (pressed)
                    return;
                pressed = true;
                programtest::Settle();
                wxWindow*      ok = aSheet.FindWindow(wxID_OK);
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(ok);
                ok->ProcessWindowEvent(click);
            },
            [&] { EXPECT_FALSE(open.cooling().OpenCondition(row)); });
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(open.doc->IsModified());
    }
}

// 150 typed into the minutes of the hardening page, with Tab or without, then the curve list's
// "Přidat novou křivku" or "<< Přidat křivku z DB"; 150 typed on the bodies page, the other
// body's radio in the list and back: each action takes the minutes first, Ctrl+S writes them,
// and the temperature nobody typed stays as stored, in °C and in °F.
TEST_F(Pages, APagesOwnActionTakesWhatWasTypedFirst)
{
    struct SCase
    {
        const char*                       name;
        int                               unit;
        bool                              tab;
        std::function<void(const SOpen&)> act;
    };
    const auto addNew = [](const SOpen& aOpen) { chooseFromMenu(*aOpen.hardening().CurveList(), 1, 1, 0); };
    const auto addFromDatabase = [](const SOpen& aOpen) {
        ClickOn(*aOpen.hardening().FindWindow(CHardeningDlg::kAddFromDatabase));
    };
    const SCase hardening[] = {
        {"Přidat novou křivku", 0, false, addNew},
        {"<< Přidat křivku z DB after Tab", 0, true, addFromDatabase},
        {"Přidat novou křivku after Tab", 1, true, addNew},
        {"<< Přidat křivku z DB", 1, false, addFromDatabase},
    };
    for (int unit : {0, 1})
    {
        SCOPED_TRACE(unit);
        CEnterInMessageBoxes enter;
        SOpen open = openProject("dve.DXS", 2);
        ASSERT_TRUE(open.doc);
        ASSERT_NO_FATAL_FAILURE(chooseTemperatureUnit(unit));
        ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Bodies));
        CImportDlg& bodies = open.bodies();
        typeKeys(*bodies.MinutesField(), wxS("150"));
        ClickCell(*bodies.BodyList(), 2, 0);
        EXPECT_EQ(open.data->config.currentBody, 1);
        EXPECT_EQ(bodies.MinutesField()->GetValue(), wxS("60"));
        ClickCell(*bodies.BodyList(), 1, 0);
        EXPECT_EQ(open.data->config.currentBody, 0);
        EXPECT_EQ(bodies.MinutesField()->GetValue(), wxS("150"));
        pressCtrl(open, 'S');
        const std::unique_ptr<CDurenoxDoc> saved = readProject(open.file);
        EXPECT_EQ(saved->projects[0]->temperTime, 2.5);
        EXPECT_EQ(saved->projects[0]->temperTemperature, 500.0);
        EXPECT_EQ(saved->projects[1]->temperTime, 1.0);
        programtest::CloseEveryProject();

        for (const SCase& c : hardening)
        {
            if (c.unit != unit)
                continue;
            SCOPED_TRACE(c.name);
            open = openProject("akce.DXS");
            ASSERT_TRUE(open.doc);
            ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCurves));
            wxTextCtrl& minutes = field(open.hardening(), CHardeningDlg::kMinutes);
            ASSERT_TRUE(minutes.IsEnabled());
            if (c.tab)
                typeInto(minutes, wxS("150"));
            else
                typeKeys(minutes, wxS("150"));
            c.act(open);
            EXPECT_EQ(open.data->curves.GetSize(), 2);
            EXPECT_EQ(open.curve().temperTime, 2.5);
            pressCtrl(open, 'S');
            EXPECT_FALSE(open.doc->IsModified());
            const std::unique_ptr<CDurenoxDoc> written = readProject(open.file);
            ASSERT_EQ(written->curves.GetSize(), 2);
            EXPECT_EQ(written->curves[0]->temperTime, 2.5);
            EXPECT_EQ(written->curves[0]->temperTemperature, 500.0);
            programtest::CloseEveryProject();
        }
        EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
    }
}

// A value typed out of range (2 minutes, 50 °C; 1600 °C of the cooling page's start
// temperature), then an action of the page (a button, a list's menu or radio, a mode radio, a
// combo, a check box or check cell, a double click): its message once, the action does not happen, the choice it
// made goes back and the typed text stays to be mended; mended, the same action goes on.
TEST_F(Pages, AnActionRefusedPutsTheChoiceBackAndKeepsTheText)
{
    SOpen open = openProject("odmitnuti.DXS", 2);
    ASSERT_TRUE(open.doc);
    // The eighth box, the cooling page's shape refused, is taken as a picture.
    CPictureThenEnter enter(
        [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "app-action-refused-typed-text-kept"); }, 7);
    std::size_t told = 0;
    const auto  refusedOnce = [&](const char* aAction) { EXPECT_EQ(enter.m_messages.size(), ++told) << aAction; };

    // The hardening page: its button, its list's menu, a mode radio; both fields.
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCurves));
    CHardeningDlg& hardening = open.hardening();
    wxTextCtrl&    minutes = field(hardening, CHardeningDlg::kMinutes);
    typeKeys(minutes, wxS("2"));
    ClickOn(*hardening.FindWindow(CHardeningDlg::kAddFromDatabase));
    refusedOnce("<< Přidat křivku z DB");
    chooseFromMenu(*hardening.CurveList(), 1, 1, 0);
    refusedOnce("Přidat novou křivku");
    EXPECT_EQ(open.data->curves.GetSize(), 1);
    ClickOn(*hardening.FindWindow(CHardeningDlg::kModeRegime), 8);
    refusedOnce("popouštění ze seznamu");
    EXPECT_TRUE(wxDynamicCast(hardening.FindWindow(CHardeningDlg::kModeMinutes), wxRadioButton)->GetValue());
    EXPECT_EQ(open.curve().temperMode, CCoolingCurve20::kSimpleTempering);
    EXPECT_EQ(minutes.GetValue(), wxS("2"));
    EXPECT_EQ(open.curve().temperTime, 1.0);
    typeKeys(minutes, wxS("90"));
    wxTextCtrl& temperature = field(hardening, CHardeningDlg::kTemperature);
    typeKeys(temperature, wxS("50"));  // below 100 °C
    chooseFromMenu(*hardening.CurveList(), 1, 1, 0);
    refusedOnce("Přidat novou křivku at 50 °C");
    EXPECT_EQ(open.data->curves.GetSize(), 1);
    EXPECT_EQ(temperature.GetValue(), wxS("50"));
    EXPECT_EQ(open.curve().temperTime, 1.0);
    typeKeys(temperature, wxS("500"));

    // The bodies page: the other body's radio, the time step, the scale's check box.
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Bodies));
    EXPECT_EQ(open.curve().temperTime, 1.5);
    CImportDlg& bodies = open.bodies();
    typeKeys(*bodies.MinutesField(), wxS("2"));
    ClickCell(*bodies.BodyList(), 2, 0);
    refusedOnce("the other body");
    EXPECT_EQ(open.data->config.currentBody, 0);
    EXPECT_TRUE(RadioChecked(*bodies.BodyList(), 1));
    EXPECT_FALSE(RadioChecked(*bodies.BodyList(), 2));
    const int step = bodies.TimeStepCombo()->GetSelection();
    ASSERT_GT(step, 0);
    ChooseItem(*bodies.TimeStepCombo(), 0);
    refusedOnce("time step");
    EXPECT_EQ(bodies.TimeStepCombo()->GetSelection(), step);
    auto*      global = wxDynamicCast(bodies.FindWindow(CImportDlg::kGlobalScale), wxCheckBox);
    const bool wasGlobal = global->GetValue();
    ClickOn(*global, 8);
    refusedOnce("globální škála");
    EXPECT_EQ(global->GetValue(), wasGlobal);
    EXPECT_EQ(bodies.MinutesField()->GetValue(), wxS("2"));
    EXPECT_EQ(open.body().temperTime, 1.0);
    typeKeys(*bodies.MinutesField(), wxS("45"));

    // The cooling page: the shape combo, the variant, a sequence's check cell, a double click
    // and "Upravit" of a side.
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCalc));
    EXPECT_EQ(open.body().temperTime, 0.75);
    CCoolingCalcDlg& cooling = open.cooling();
    wxTextCtrl&      start = *cooling.InitialTemperatureBox();
    const CShape3153* shape = cooling.Logic().GetShape();
    ASSERT_NE(shape, nullptr);
    const double startC = shape->initialTemperature;
    const int    slot = open.data->config.currentShape;
    const int    other = slot == 0 ? 1 : 0;
    ASSERT_GT(static_cast<int>(cooling.ShapeCombo()->GetCount()), other);
    typeKeys(start, wxS("1600"));
    ChooseItem(*cooling.ShapeCombo(), other);
    refusedOnce("the shape");
    EXPECT_EQ(cooling.ShapeCombo()->GetSelection(), slot);
    EXPECT_EQ(open.data->config.currentShape, slot);
    auto* variant = wxDynamicCast(cooling.FindWindow(CCoolingCalcDlg::kNonSymmetric), wxCheckBox);
    ASSERT_TRUE(variant->IsEnabled());
    const bool nonSymmetric = variant->GetValue();
    ClickOn(*variant, 8);
    refusedOnce("nesymetrické ochlazování");
    EXPECT_EQ(variant->GetValue(), nonSymmetric);
    EXPECT_EQ(cooling.Logic().GetShape(), shape);
    const auto sequenceActive = [&] {
        const auto* check = dynamic_cast<const CGridCheckCell*>(cooling.SequenceGrid()->GetCell(1, 2));
        return check && check->m_checked;
    };
    ASSERT_TRUE(sequenceActive());
    ClickCell(*cooling.SequenceGrid(), 1, 2);
    refusedOnce("Sekvence je aktivní");
    EXPECT_TRUE(sequenceActive());
    EXPECT_NE(shape->GetSide(0)->GetSectionAt(0)->active, 0);
    const int side = firstSideRow(cooling);
    programtest::Watch<CDlgCoolingCondition>(
        [&](CDlgCoolingCondition& aSheet) {
            ADD_FAILURE() << "the sheet opened";
            aSheet.EndModal(wxID_CANCEL);
        },
        [&] {
            doubleClickCell(*cooling.SequenceGrid(), side, 1);
            refusedOnce("a double click on a side");
            ClickCell(*cooling.SequenceGrid(), side, 2);
            refusedOnce("Upravit");
        });
    EXPECT_EQ(start.GetValue(), wxS("1600"));
    EXPECT_EQ(shape->initialTemperature, startC);

    // Mended: the same choice goes on and the typed temperature is the first shape's.
    typeKeys(start, wxS("900"));
    ChooseItem(*cooling.ShapeCombo(), other);
    EXPECT_EQ(open.data->config.currentShape, other);
    EXPECT_EQ(shape->initialTemperature, 900.0);
    pressCtrl(open, 'S');
    EXPECT_FALSE(open.doc->IsModified());
    const std::unique_ptr<CDurenoxDoc> saved = readProject(open.file);
    EXPECT_EQ(saved->curves[0]->temperTime, 1.5);
    EXPECT_EQ(saved->projects[0]->temperTime, 0.75);
    EXPECT_EQ(saved->shapes.symmetricShapes[slot]->initialTemperature, 900.0);
    EXPECT_EQ(enter.m_messages.size(), told);
}

// The condition sheet of a side, a medium of the database taken: 2000 °C (3632 °F) typed into
// its start temperature, then "speciální závislosti", the adaptive coefficient's spin button or
// another model: each refused with its message, the choice back, the text kept; the box left
// and OK clicked: refused once each; 30 °C (86 °F) typed, the spin button takes it first, and
// OK gives the side what was typed and nothing else.
TEST_F(Pages, ConditionSheetActionsTakeOrRefuseWhatWasTyped)
{
    SOpen open = openProject("strana.DXS");
    ASSERT_TRUE(open.doc);
    for (int unit : {0, 1})
    {
        SCOPED_TRACE(unit);
        ASSERT_NO_FATAL_FAILURE(chooseTemperatureUnit(unit));
        ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCalc));
        CCoolingCalcDlg& cooling = open.cooling();
        const int        row = firstSideRow(cooling);
        CEnterInMessageBoxes enter;
        bool                 driven = false;
        CCoolingMedium22     taken;
        programtest::Watch<CDlgCoolingCondition>(
            [&](CDlgCoolingCondition& aSheet) {
                if (driven)
                    return;
                driven = true;
                ASSERT_TRUE(WaitUntilDrawn(aSheet));
                CDlgCoolMedium& page = *aSheet.EditorPage();
                ClickOn(*page.FindWindow(1072));  // "<< Vložit ochlazovací médium z DB"
                const CCoolingMedium22& working = aSheet.Editor().GetMedium();
                ASSERT_EQ(working.heatTransferModel, CCoolingMedium::kCoefficients);
                const double adaptive = working.adaptiveCoefficient;
                wxTextCtrl& start = field(page, kMediumStartTemperature);
                auto*       special = wxDynamicCast(page.FindWindow(1241), wxCheckBox);
                auto*       spin = wxDynamicCast(page.FindWindow(1184), wxSpinButton);
                auto*       air = wxDynamicCast(page.FindWindow(1125), wxRadioButton);
                auto*       table = wxDynamicCast(page.FindWindow(1122), wxRadioButton);
                ASSERT_TRUE(special && spin && air && table);
                ASSERT_TRUE(table->GetValue());
                ASSERT_TRUE(spin->IsEnabled());
                const wxRect arrows = spin->GetScreenRect();
                const wxPoint up(arrows.GetLeft() + arrows.GetWidth() / 2, arrows.GetTop() + arrows.GetHeight() / 4);

                typeKeys(start, unit ? wxS("3632") : wxS("2000"));
                ClickOn(*special, 8);
                EXPECT_EQ(enter.m_messages.size(), 1u) << "speciální závislosti";
                EXPECT_FALSE(special->GetValue());
                ClickAt(up);
                EXPECT_EQ(enter.m_messages.size(), 2u) << "the spin button";
                EXPECT_EQ(working.adaptiveCoefficient, adaptive);
                ClickOn(*air, 8);
                EXPECT_EQ(enter.m_messages.size(), 3u) << "another model";
                EXPECT_TRUE(table->GetValue());
                EXPECT_FALSE(air->GetValue());
                EXPECT_EQ(working.heatTransferModel, CCoolingMedium::kCoefficients);
                EXPECT_EQ(start.GetValue(), unit ? wxS("3632") : wxS("2000"));
                // Leaving the box checks it; OK clicked, which the box loses the focus to as
                // well, refuses it once.
                typeInto(start, unit ? wxS("3632") : wxS("2000"));
                EXPECT_EQ(enter.m_messages.size(), 4u) << "the box left";
                ClickOn(*aSheet.FindWindow(wxID_OK));
                EXPECT_EQ(enter.m_messages.size(), 5u) << "OK";
                EXPECT_TRUE(aSheet.IsModal());

                typeKeys(start, unit ? wxS("86") : wxS("30"));
                ClickAt(up);
                EXPECT_EQ(enter.m_messages.size(), 5u);
                EXPECT_DOUBLE_EQ(working.startTemperature, 30.0);
                EXPECT_NE(working.adaptiveCoefficient, adaptive);
                taken = working;
                PressButton(aSheet, wxID_OK);
            },
            [&] { ClickCell(*cooling.SequenceGrid(), row, 2); });
        EXPECT_TRUE(driven);
        const CCoolingMedium22& medium = cooling.Logic().GetShape()->GetSide(0)->GetSectionAt(0)->medium;
        EXPECT_EQ(medium.heatTransferModel, CCoolingMedium::kCoefficients);
        EXPECT_DOUBLE_EQ(medium.startTemperature, 30.0);
        EXPECT_EQ(medium.endTemperature, taken.endTemperature);
        EXPECT_EQ(medium.adaptiveCoefficient, taken.adaptiveCoefficient);
        EXPECT_EQ(enter.m_messages.size(), 5u);
    }
}

// 2000 °C typed into the start temperature of a side's condition sheet, then the left button
// pressed on "Storno" and the press ended without a click (released beside the button, or a
// message box coming up while it lasts): the sheet stays open and checks as before, so OK
// refuses 2000 with its message, the text kept, and then takes the valid number typed. A real
// click on "Storno" closes the sheet with no message and nothing taken.
TEST_F(Pages, APressOnStornoWithoutAClickLeavesTheSheetChecking)
{
    SOpen open = openProject("storno.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCalc));
    CCoolingCalcDlg&     cooling = open.cooling();
    const int            row = firstSideRow(cooling);
    CEnterInMessageBoxes enter;
    wxUIActionSimulator  mouse;
    // The start temperature the side holds, °C.
    const auto storedStart = [&] {
        return cooling.Logic().GetShape()->GetSide(0)->GetSectionAt(0)->medium.startTemperature;
    };
    const auto inSheet = [&](const std::function<void(CDlgCoolingCondition&, wxTextCtrl&)>& aDrive) {
        inConditionSheet(cooling, row, aDrive);
    };

    // The ways a press on the button at aButton ends without a click.
    struct SEnd
    {
        const char*                                        how;
        int                                                boxes;  ///< message boxes it shows
        std::function<void(CDlgCoolingCondition&, wxRect)> end;
        double                                             valid;  ///< °C typed at last
    };
    const SEnd ends[] = {
        {"released beside the button", 0,
         [&](CDlgCoolingCondition&, wxRect aButton) {
             mouse.MouseMove(aButton.GetLeft() + aButton.GetWidth() / 2, aButton.GetTop() - 40);
             programtest::Settle(2);
             mouse.MouseUp();
         },
         30.0},
        // The box takes the press from the button: the release reaches no button. With no window
        // manager here, the sheet is given the keyboard back as a window manager would.
        {"a message box coming up while it lasts", 1,
         [&](CDlgCoolingCondition& aSheet, wxRect) {
             Prompts().Prompt(38132);
             mouse.MouseUp();
             programtest::Settle();
             aSheet.Raise();
         },
         40.0},
    };
    for (const SEnd& e : ends)
    {
        SCOPED_TRACE(e.how);
        const std::size_t before = enter.m_messages.size();
        inSheet([&](CDlgCoolingCondition& aSheet, wxTextCtrl& aStart) {
            typeKeys(aStart, wxS("2000"));
            const wxRect storno = aSheet.FindWindow(wxID_CANCEL)->GetScreenRect();
            mouse.MouseMove(storno.GetLeft() + storno.GetWidth() / 2, storno.GetTop() + storno.GetHeight() / 2);
            programtest::Settle(2);
            mouse.MouseDown();
            programtest::Settle();
            e.end(aSheet, storno);
            programtest::Settle();
            ASSERT_TRUE(aSheet.IsModal()) << "no click, yet the sheet closed";
            EXPECT_EQ(enter.m_messages.size(), before + e.boxes);

            ClickOn(*aSheet.FindWindow(wxID_OK));
            EXPECT_EQ(enter.m_messages.size(), before + e.boxes + 1) << "OK refuses 2000";
            ASSERT_TRUE(aSheet.IsModal()) << "OK took the sheet without 2000";
            EXPECT_EQ(aStart.GetValue(), wxS("2000"));

            typeKeys(aStart, wxString::Format(wxS("%g"), e.valid));
            ClickOn(*aSheet.FindWindow(wxID_OK));
            EXPECT_FALSE(aSheet.IsModal()) << "OK refused a valid number";
        });
        EXPECT_EQ(enter.m_messages.size(), before + e.boxes + 1);
        EXPECT_DOUBLE_EQ(storedStart(), e.valid);
    }

    const std::size_t before = enter.m_messages.size();
    const double      kept = storedStart();
    inSheet([&](CDlgCoolingCondition& aSheet, wxTextCtrl& aStart) {
        typeKeys(aStart, wxS("2000"));
        ClickOn(*aSheet.FindWindow(wxID_CANCEL));
        EXPECT_FALSE(aSheet.IsModal()) << "Storno clicked";
    });
    EXPECT_EQ(enter.m_messages.size(), before) << "Storno clicked";
    EXPECT_DOUBLE_EQ(storedStart(), kept);
}

// Enter in a field of a side's condition sheet confirms the sheet as OK does: 2000 °C typed
// into the start temperature is refused with its message, the sheet stays open with the text
// kept; 35 typed then, Enter takes it and closes the sheet. Enter in a table's cell ends the
// cell's edit only.
TEST_F(Pages, EnterInTheConditionSheetConfirmsItThroughItsChecks)
{
    SOpen open = openProject("enter.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCalc));
    CCoolingCalcDlg&     cooling = open.cooling();
    const int            row = firstSideRow(cooling);
    CEnterInMessageBoxes enter;
    wxUIActionSimulator  keys;
    inConditionSheet(cooling, row, [&](CDlgCoolingCondition& aSheet, wxTextCtrl& aStart) {
        // Enter in a cell of the table ends the cell's edit only.
        CGridCtrlEx& table = *aSheet.EditorPage()->Table();
        ASSERT_NO_FATAL_FAILURE(TypeIntoOpenCell(table, 1, 1, table.GetCellValue(1, 1)));
        keys.Char(WXK_RETURN);
        programtest::Settle();
        ASSERT_TRUE(aSheet.IsModal()) << "Enter in a cell closed the sheet";
        EXPECT_FALSE(table.IsCellEditControlShown());

        typeKeys(aStart, wxS("2000"));
        keys.Char(WXK_RETURN);
        programtest::Settle();
        EXPECT_EQ(enter.m_messages.size(), 1u) << "2000 °C";
        ASSERT_TRUE(aSheet.IsModal()) << "Enter took the sheet without 2000";
        EXPECT_EQ(aStart.GetValue(), wxS("2000"));

        typeKeys(aStart, wxS("35"));
        keys.Char(WXK_RETURN);
        programtest::Settle();
        EXPECT_FALSE(aSheet.IsModal()) << "Enter did not confirm the sheet";
    });
    EXPECT_EQ(enter.m_messages.size(), 1u);
    const CCoolingMedium22& medium = cooling.Logic().GetShape()->GetSide(0)->GetSectionAt(0)->medium;
    EXPECT_DOUBLE_EQ(medium.startTemperature, 35.0);
}

// Tab from the minutes of a page's tempering goes to the temperature beside them, and Shift+Tab
// back: the hardening page and the bodies page of a project window.
TEST_F(Pages, TabFromTheMinutesGoesToTheTemperatureBesideThem)
{
    SOpen open = openProject("tabulator.DXS");
    ASSERT_TRUE(open.doc);
    const struct
    {
        ProjectPage page;
        int         minutes, temperature;
    } pages[] = {{ProjectPage::CoolingCurves, CHardeningDlg::kMinutes, CHardeningDlg::kTemperature},
                 {ProjectPage::Bodies, CImportDlg::kMinutes, CImportDlg::kTemperature}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE(static_cast<int>(p.page));
        ASSERT_TRUE(programtest::ClickTab(open, p.page));
        wxWindow&   page = *open.root->GetPage(p.page);
        wxTextCtrl& minutes = field(page, p.minutes);
        wxTextCtrl& temperature = field(page, p.temperature);
        ASSERT_TRUE(minutes.IsEnabled() && temperature.IsEnabled());
        minutes.SetFocus();
        programtest::Settle();
        ASSERT_EQ(wxWindow::FindFocus(), &minutes);
        wxUIActionSimulator keys;
        keys.Char(WXK_TAB);
        programtest::Settle();
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_EQ(focus, &temperature) << "Tab went to " << (focus ? focus->GetClassInfo()->GetClassName() : wxS("nothing"));
        keys.Char(WXK_TAB, wxMOD_SHIFT);
        programtest::Settle();
        EXPECT_EQ(wxWindow::FindFocus(), &minutes);
    }
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_pagesapp", g_home);
}
