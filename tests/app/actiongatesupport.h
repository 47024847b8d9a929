// What the suites of the open edit share: the program's project with two curves and two
// regimes (and a quenched body), typing into a cell or a field with the keys, the editor's text,
// the program's message boxes answered, and the dialogs of the pages opened as the user opens
// them.
#pragma once

#include "app/cooling/coolingcalcdlg.h"
#include "app/cooling/dlgcoolingcondition.h"
#include "app/cooling/dlginittempdistribution.h"
#include "app/cooling/dlgmediumtemp.h"
#include "app/dlgcctedit.h"
#include "app/dlghardconvert.h"
#include "app/dlgtempcurve.h"
#include "app/dlgthermosheet.h"
#include "app/core/appsettings.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "app/sxcombo.h"
#include "app/temperingpage.h"
#include "project/document.h"
#include "tests/app/coolingprogram.h"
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

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace actiongatetest
{
namespace fs = std::filesystem;
using programtest::CellOnScreen;
using programtest::ClickAt;
using programtest::ClickCell;
using programtest::ClickOn;
using programtest::RadioChecked;

/// The home the suite runs the program in.
inline fs::path g_home;

constexpr int kMediaDatabaseCommand = 32845;  ///< "Databáze ochlazovacích médií"
constexpr int kMediaTemperature = 1065;       ///< the database page's "Teplota"
constexpr int kMediaNew = 1070;               ///< "Nové"

/// 42CrMo4 (with aBody a 60 mm bar quenched in still water, its body and its sequences), with
/// two cooling curves, "KruhTyč - střed" (850 °C at 0 s, active) and
/// "KruhTyč - povrch" (900 °C), and two regimes, the second active; the steel's property
/// tables as an older file holds them (upper temperature 0), the density table empty; its
/// martensite tempering curve in use, tempered 1.234567 h.
inline void saveProject(const fs::path& aFile, bool aBody = false)
{
    CDurenoxDoc data;
    data.OnNewDocument();
    coolingtest::Use42CrMo4(data);
    if (aBody)
    {
        CCoolingCalc                   calc(data, coolingtest::QuenchedRod(60.0), coolingtest::Settings());
        coolingtest::RecordingProgress progress;
        const std::atomic<bool>        cancel{false};
        ASSERT_EQ(coolingtest::RunAndStore(calc, data, progress, cancel).status, SCoolingRunResult::kDone);
    }
    data.curves.RemoveAll();
    for (auto [name, first] : {std::pair{L"KruhTyč - střed", 850.0}, std::pair{L"KruhTyč - povrch", 900.0}})
    {
        auto curve = std::make_unique<CCoolingCurve25>();
        curve->name = name;
        for (auto [time, temperature] : {std::pair{0.0, first}, std::pair{10.0, 600.0}, std::pair{3600.0, 20.0}})
        {
            curve->times.Add(time);
            curve->temperatures.Add(temperature);
            curve->pointFlags.Add(1);
        }
        curve->temperMode = CCoolingCurve20::kSimpleTempering;
        curve->temperTime = 1.0;
        curve->temperTemperature = 500.0;
        data.curves.Add(std::move(curve));
    }
    data.config.currentCoolingCurve = 0;
    data.CreateDefaultRegime();
    auto second = std::make_unique<CTemperingCurve20>(*data.regimes[0]);
    second->name = L"režim 2";
    data.regimes.Add(std::move(second));
    data.config.currentRegime = 1;
    CThermoMechanicalConditions& tables = *data.thermoMechanicalConditions[data.config.currentSteel];
    for (CThermoMechanicalProperties* table : {&tables.specificHeat, &tables.conductivity})
    {
        table->items.RemoveAll();
        table->items.Add(std::make_unique<CThermoMechanicalPropertiesItem>(20.0, 460.0));
        table->items.Add(std::make_unique<CThermoMechanicalPropertiesItem>(800.0, 700.0));
        table->upperTemperature = 0.0;
    }
    tables.density.items.RemoveAll();
    // The martensite tempering curve of the steel in use, as the user edited it once.
    CTemperingCurves& tempering = *data.temperingCurves[data.config.currentSteel];
    tempering.useEditedCurves = 1;
    tempering.phaseCurves[0].defined = 1;
    tempering.phaseCurves[0].temperTime = 1.234567;
    tempering.phaseCurves[0].points = {{200.0, 600.0, 1}, {400.0, 500.0, 1}, {600.0, 350.0, 1}};
    ASSERT_TRUE(data.OnSaveDocument(aFile).ok);
}

inline std::string fileBytes(const fs::path& aFile)
{
    std::ifstream      in(aFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using SOpen = programtest::SOpenProject;

inline SOpen openProject(const char* aName, bool aBody = false)
{
    const fs::path file = g_home / aName;
    fs::remove(file);
    saveProject(file, aBody);
    return programtest::OpenProjectFile(file);
}

/// A slow click on aWindow, aDx pixels from its left: the button pressed, what follows handled,
/// then released.
inline void slowClickOn(wxWindow& aWindow, int aDx)
{
    programtest::Settle();
    const wxRect        rect = aWindow.GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(rect.GetLeft() + aDx, rect.GetTop() + rect.GetHeight() / 2);
    programtest::Settle(2);
    mouse.MouseDown();
    programtest::Settle();
    mouse.MouseUp();
    programtest::Settle();
}

/// aText typed with the keys into cell (aRow, aCol) of aGrid: the cell clicked, its editor
/// opened with F2 and its text replaced; no Enter: the editor stays open.
inline void typeIntoCell(CGridCtrl& aGrid, int aRow, int aCol, const wxString& aText)
{
    ASSERT_TRUE(WaitUntilDrawn(*aGrid.GetGridWindow())) << "the table was not shown";
    aGrid.MakeCellVisible(aRow, aCol);
    programtest::Settle();
    ClickAt(CellOnScreen(aGrid, aRow, aCol));
    wxUIActionSimulator keys;
    if (!aGrid.IsCellEditControlShown())
    {
        keys.Char(WXK_F2);
        programtest::Settle();
    }
    ASSERT_TRUE(aGrid.IsCellEditControlShown()) << "F2 opened no editor";
    keys.Char('A', wxMOD_CONTROL);
    keys.Text(aText.utf8_str());
    programtest::Settle();
    ASSERT_TRUE(aGrid.IsCellEditControlShown());
}

/// Enter pressed in each message box the program shows; the dialogs a test drives itself are
/// left to it. With no window manager here, the dialog the box came over gets the keyboard
/// back as a window manager gives it.
class CEnterInBoxes : public CEnterInMessageBoxes
{
protected:
    int Enter(wxDialog* aDialog) override
    {
        return dynamic_cast<wxMessageDialog*>(aDialog) ? CEnterInMessageBoxes::Enter(aDialog) : wxID_NONE;
    }
    void Exit(wxDialog* aDialog) override
    {
        if (!dynamic_cast<wxMessageDialog*>(aDialog))
            return;
        CEnterInMessageBoxes::Exit(aDialog);
        for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
            if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog != aDialog && dialog->IsModal())
            {
                dialog->Raise();
                programtest::Settle(2);
                return;
            }
    }
};

/// The text of aGrid's open editor; empty when none is open (it opens at once, or never).
inline wxString openEditorText(CGridCtrl& aGrid)
{
    if (!WaitFor([&] { return aGrid.IsCellEditControlShown(); }, std::chrono::seconds(5)))
        return wxString();
    const SCellRef    cell = aGrid.GetFocusCell();
    wxGridCellEditor* editor = aGrid.GetCellEditor(cell.row, cell.col);
    const auto*       text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    const wxString    typed = text ? text->GetValue() : wxString();
    editor->DecRef();
    return typed;
}

/// The user picks entry aIndex of an editable box from its list, as the box reports it.
inline void chooseInBox(CSXCombo& aBox, int aIndex)
{
    aBox.wxComboBox::SetSelection(aIndex);
    wxCommandEvent event(wxEVT_COMBOBOX, aBox.GetId());
    event.SetInt(aIndex);
    event.SetEventObject(&aBox);
    aBox.GetEventHandler()->ProcessEvent(event);
    programtest::Settle();
}

/// A cell and an action of its page or dialog: a refused entry typed (no Enter), the action:
/// one message more, the action's state as it was, the stored value as it was, the editor open
/// on the text typed; a valid entry typed over it there and the action again: the entry stored,
/// no message, the action done.
struct SCellAction
{
    std::function<CGridCtrl&()>  table;
    int                          row, col;
    const char*                  refused;
    const char*                  valid;
    std::function<void()>        act;
    std::function<std::string()> state;   ///< what the action changes, as text
    std::function<double()>      stored;  ///< the cell's value where the program keeps it
};

inline void refusedThenValid(const SCellAction& aCase, const CToolkitDialogWatch& aBoxes)
{
    CGridCtrl&        table = aCase.table();
    const std::size_t told = aBoxes.m_messages.size();
    const std::string before = aCase.state();
    const double      stored = aCase.stored();
    typeIntoCell(table, aCase.row, aCase.col, wxString::FromUTF8(aCase.refused));
    aCase.act();
    EXPECT_EQ(aBoxes.m_messages.size(), told + 1) << "not refused once: " << aBoxes.m_messages.back();
    EXPECT_EQ(aCase.state(), before) << "the action happened";
    EXPECT_EQ(aCase.stored(), stored);
    EXPECT_EQ(openEditorText(table), wxString::FromUTF8(aCase.refused)) << "the text typed is not kept";

    // Mended in the editor still open, the same action goes on.
    wxUIActionSimulator keys;
    keys.Char('A', wxMOD_CONTROL);
    keys.Text(aCase.valid);
    programtest::Settle();
    aCase.act();
    EXPECT_EQ(aBoxes.m_messages.size(), told + 1);
    EXPECT_EQ(aCase.stored(), std::stod(aCase.valid));
    EXPECT_NE(aCase.state(), before) << "the action did not happen";
    EXPECT_FALSE(table.IsCellEditControlShown());
}

/// Runs aAction, which may open a dialog of class T; one that opens is cancelled at once (an
/// action that must not happen opens none, and the test does not wait on it). How many opened.
template <class T> int dialogsOpenedBy(const std::function<void()>& aAction)
{
    int opened = 0;
    programtest::Watch<T>(
        [&](T& aDialog) {
            if (!aDialog.IsModal())
                return;
            ++opened;
            aDialog.EndModal(wxID_CANCEL);
        },
        aAction);
    return opened;
}

/// The first row of the cooling page's sequence grid that is a side's; -1 when there is none.
inline int firstSideRow(CCoolingCalcDlg& aPage)
{
    for (int row = 0; row < aPage.SequenceGrid()->GetRowCount(); ++row)
        if (aPage.Logic().Locate(row).side >= 0)
            return row;
    return -1;
}

/// The active project's cooling page shown, the sheet of its first side opened with "Upravit",
/// the medium's "speciální závislosti" ticked and "Teplota média" clicked: aSteps drives the
/// medium-temperature dialog and ends it; the sheet is cancelled.
inline void inMediumTemperature(const std::function<void(CDlgMediumTemp&)>& aSteps)
{
    programtest::SCoolingPageShown cooling;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(cooling));
    const int row = firstSideRow(*cooling.page);
    ASSERT_GE(row, 0) << "no side row";
    programtest::DriveOnce<CDlgCoolingCondition>(
        [&](CDlgCoolingCondition& aSheet) {
            ASSERT_TRUE(WaitUntilDrawn(aSheet));
            CDlgCoolMedium& editor = *aSheet.EditorPage();
            auto*           special = wxDynamicCast(editor.FindWindow(1241), wxCheckBox);  // "speciální závislosti"
            if (!special->GetValue())
                ClickOn(*special, 8);
            programtest::DriveOnce<CDlgMediumTemp>(
                [&](CDlgMediumTemp& aDialog) {
                    if (WaitUntilDrawn(aDialog))
                        aSteps(aDialog);
                },
                [&] { ClickOn(*editor.FindWindow(1097)); });  // "Teplota média"
            PressButton(aSheet, wxID_CANCEL);
        },
        [&] { ClickCell(*cooling.page->SequenceGrid(), row, 2); });
}

/// The steel page's editor of class T opened with its button aButton (its check box aBox ticked
/// first where the button waits for it): aSteps drives it and ends it.
template <class T> void inSteelEditor(CSteelPropertiesPage& aSteel, int aBox, int aButton, const std::function<void(T&)>& aSteps)
{
    if (!aSteel.FindWindow(aButton)->IsEnabled())
        ClickOn(*aSteel.FindWindow(aBox), 8);
    ASSERT_TRUE(aSteel.FindWindow(aButton)->IsEnabled());
    programtest::DriveOnce<T>(
        [&](T& aEditor) {
            if (WaitUntilDrawn(aEditor))
                aSteps(aEditor);
        },
        [&] { ClickOn(*aSteel.FindWindow(aButton)); });
}

/// The cooling page's "Rozložení počáteční teploty" of the active project's body (its check box
/// ticked first): aSteps drives the dialog and ends it.
/// An isotherm added to aDialog's table, when it has none, by "Přidat izotermu" of the table's
/// menu chosen with the keys while the menu shows.
inline void addIsothermWhereThereIsNone(CDlgInitTempDistribution& aDialog)
{
    CInitTempDistribution& logic = aDialog.Logic();
    if (!logic.Record().isotherms.empty())
        return;
    ASSERT_TRUE(WaitUntilDrawn(*aDialog.Table()->GetGridWindow()));
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator input;
        input.Char(WXK_DOWN);
        input.Char(WXK_RETURN);
    });
    keys.StartOnce(300);
    wxUIActionSimulator mouse;
    mouse.MouseMove(CellOnScreen(*aDialog.Table(), 1, 0));
    programtest::Settle(2);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    WaitFor([&] { return !logic.Record().isotherms.empty(); });
    programtest::Settle();
    ASSERT_EQ(logic.Record().isotherms.size(), 1u);
}

inline void inInitialTemperature(const std::function<void(CDlgInitTempDistribution&)>& aSteps)
{
    programtest::SCoolingPageShown cooling;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(cooling));
    if (!cooling.page->NonUniformBox()->GetValue())
        ClickOn(*cooling.page->NonUniformBox(), 8);
    ASSERT_TRUE(cooling.page->TemperatureDialogButton()->IsEnabled());
    programtest::DriveOnce<CDlgInitTempDistribution>(
        [&](CDlgInitTempDistribution& aDialog) {
            if (WaitUntilDrawn(aDialog))
                aSteps(aDialog);
        },
        [&] { ClickOn(*cooling.page->TemperatureDialogButton()); });
}


class ActionGate : public ::testing::Test
{
protected:
    void TearDown() override { programtest::CloseEveryProject(); }
};
} // namespace actiongatetest
