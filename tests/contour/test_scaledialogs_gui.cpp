// The plot's limits, colour-scale, discrete-scale and title dialogs on a display, each opened
// through the plot's dialog calls and driven in code as a user would: fields typed, boxes
// clicked, OK, Escape and Cancel pressed; the values record after the run is checked.
#include "contour/plot/pagefonts.h"
#include "contour/plot/title.h"
#include "contour/plot/wx/contourwnd.h"
#include "contour/plot/wx/dlgconscalesetting.h"
#include "contour/plot/wx/dlgdisscalesetting.h"
#include "contour/plot/wx/dlgfontctrl.h"
#include "contour/plot/wx/dlghvlimitssetting.h"
#include "contour/plot/wx/dlgtitlesubtitle.h"
#include "contour/plot/wx/plotcursors.h"
#include "contour/plot/wx/plotdialogswx.h"
#include "platform/prompt.h"
#include "ui/table/buttoncells.h"
#include "ui/table/gridctrl.h"
#include "ui/table/tablectrlex.h"
#include "ui/text/numbertext.h"
#include "tests/contour/quenchedbar.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

using namespace ContourSpace;

namespace
{
// aId must belong to a text control inside aDialog, because the result of the cast is dereferenced
// directly.
wxTextCtrl& Edit(wxWindow& aDialog, int aId)
{
    return *dynamic_cast<wxTextCtrl*>(aDialog.FindWindow(aId));
}

/// The font bars of a dialog in the order they were made.
std::vector<CDlgFontCtrl*> FontBars(wxWindow& aDialog)
{
    // Looks at direct children only, which wxWidgets lists in the order of creation. In the
    // colour-scale dialog the title's bar therefore comes first and the levels' bar second.
    std::vector<CDlgFontCtrl*> bars;
    for (wxWindow* child : aDialog.GetChildren())
        if (auto* bar = dynamic_cast<CDlgFontCtrl*>(child))
            bars.push_back(bar);
    return bars;
}

// Ids inside a font bar. A dialog can hold two bars with the same ids, so the tests press these
// buttons through the bar they mean and not through the dialog.
constexpr int kBoldButton = 10070;
constexpr int kFillButton = 10092;

/// The dialog is still open after a refused OK.
bool StaysOpen(wxDialog& aDialog)
{
    return aDialog.IsShown() && aDialog.IsModal();
}

// Each test gets its own scripted prompt, so messages and colour pickers are recorded and answered
// in code instead of waiting for a user, and nothing recorded by one test reaches the next.
class ScaleDialogs : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetPlotPictureFolder(std::filesystem::path(KALORIX_SOURCE_DATA) / "pictures");
        // The tests type and expect a decimal comma, as in "850,5" and "12,5"; without this
        // setting those texts would depend on the machine.
        SetUserDecimalSeparator(L',');
    }

    // Declared before the scope that refers to it: members are destroyed in reverse order, so the
    // scope ends while the prompt still exists.
    CScriptedPrompt m_prompt;
    CPromptScope    m_scope{m_prompt};
    CPlotDialogsWx  m_dialogs;
};

// A negative height follows the LOGFONT convention of giving the character height rather than the
// cell height.
LOGFONT Font(const char16_t* aFace, int aHeight, int aWeight = FW_NORMAL)
{
    LOGFONT font;
    SetFaceName(font, aFace);
    font.lfHeight = aHeight;
    font.lfWeight = aWeight;
    return font;
}

// aAutomatic sets both ends alike. The data's upper value has a fraction so that the decimal comma
// is visible in the field, and 20 decimals is a number the list has no item for.
SColourScaleValues ColourScale(bool aAutomatic, bool aLocked)
{
    SColourScaleValues values;
    values.range.automaticMin = values.range.automaticMax = aAutomatic ? 1 : 0;
    values.range.dataLower = 20.0;
    values.range.dataUpper = 850.5;
    values.range.shownLower = 100.0;
    values.range.shownUpper = 700.0;
    values.range.lowerLimit = 0.0;
    values.range.upperLimit = 1000.0;
    values.valueRangeGiven = aLocked;
    values.title = L"Teplota [°C]";
    values.showTitle = true;
    values.titleFont = Font(u"Arial", -16, FW_BOLD);
    values.levelFont = Font(u"Times New Roman", -13);
    values.titleColour = RGB(0, 0, 128);
    values.decimals = 20;
    return values;
}
} // namespace

TEST_F(ScaleDialogs, ColourScaleWithAutomaticLimitsShowsThemAndAClearedBoxOpensItsField)
{
    using D = CDlgConScaleSetting;
    SColourScaleValues values = ColourScale(true, false);
    // The first function opens the dialog and blocks until it closes; the second one drives it
    // meanwhile. The values record is changed by reference, so it can be checked once the answer
    // is there.
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunColourScale(values); }, [&](D& dialog) {
        for (int id : {D::kMaximumEditId, D::kMinimumEditId})
            EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
        EXPECT_EQ(Edit(dialog, D::kMaximumEditId).GetValue(), wxS("850,5"));
        EXPECT_EQ(Edit(dialog, D::kMinimumEditId).GetValue(), wxS("20"));
        auto* decimals = dynamic_cast<wxChoice*>(dialog.FindWindow(D::kDecimalsId));
        EXPECT_EQ(decimals->GetStringSelection(), wxS("1")) << "decimals 20 has no item";
        SaveScreenshot(dialog, "contour-conscale");

        ClickCheckBox(dialog, D::kMaximumAutoId, false);
        wxTextCtrl& maximum = Edit(dialog, D::kMaximumEditId);
        EXPECT_TRUE(maximum.IsEnabled());
        // Clearing the box puts the focus in the opened field and selects its text, so that the
        // next key typed replaces the automatic value.
        EXPECT_TRUE(maximum.HasFocus());
        long from = 0, to = 0;
        maximum.GetSelection(&from, &to);
        EXPECT_EQ(to - from, static_cast<long>(maximum.GetValue().length())) << "the whole text selected";
        EXPECT_FALSE(dialog.FindWindow(D::kMinimumEditId)->IsEnabled());

        // ChangeValue sends no text event, so the dialog has to read the fields itself when OK is
        // pressed.
        maximum.ChangeValue(wxS("600,25"));
        Edit(dialog, D::kTitleEditId).ChangeValue(wxS("Tvrdost HV"));
        PressButton(dialog, wxID_OK);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(values.range.automaticMax, 0);
    EXPECT_EQ(values.range.automaticMin, 1);
    EXPECT_EQ(values.range.shownUpper, 600.25);
    // The minimum stayed automatic, so the record gets the data's 20 in place of the 100 it came
    // with.
    EXPECT_EQ(values.range.shownLower, 20.0);
    EXPECT_EQ(values.range.upperLimit, 1000.0) << "the allowed limits pass through";
    // Nobody touched the decimals: the list showed "1" in place of 20, and OK writes back what is
    // shown.
    EXPECT_EQ(values.decimals, 1);
    EXPECT_EQ(values.title, CString(L"Tvrdost HV"));
    EXPECT_TRUE(values.showTitle);
    EXPECT_EQ(values.titleColour, RGB(0, 0, 128));
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(ScaleDialogs, ColourScaleRefusesLimitsOutsideTheAllowedOnesAndAMinimumNotBelowTheMaximum)
{
    using D = CDlgConScaleSetting;
    SColourScaleValues values = ColourScale(false, false);
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunColourScale(values); }, [&](D& dialog) {
        // Below the allowed minimum of 0, so this OK fails while the fields are read, and the
        // focus goes to the field at fault.
        Edit(dialog, D::kMinimumEditId).ChangeValue(wxS("-5"));
        PressButton(dialog, wxID_OK);
        EXPECT_TRUE(StaysOpen(dialog));
        EXPECT_TRUE(Edit(dialog, D::kMinimumEditId).HasFocus());

        // Within 0 to 1000, so the text itself is accepted, but it equals the maximum of 700 and
        // fails the comparison of the two limits.
        Edit(dialog, D::kMinimumEditId).ChangeValue(wxS("700"));
        PressButton(dialog, wxID_OK);
        EXPECT_TRUE(StaysOpen(dialog));

        // Enter in a font bar is OK, with the same checks.
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        wxWindow* faces = dialog.FindWindow(kFontBarId);
        // The key is sent to a control inside the bar, because the point is that it travels up
        // from there to the dialog. The minimum is still 700, so this third OK is refused with the
        // same message as the second.
        enter.SetEventObject(faces);
        faces->GetEventHandler()->ProcessEvent(enter);
        EXPECT_TRUE(StaysOpen(dialog));
        // The run returns only once the dialog closes, and after three refusals Cancel is the way
        // out.
        PressButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30002, kMsgScaleMaxBelowMin, kMsgScaleMaxBelowMin}));
    ASSERT_FALSE(m_prompt.m_shown.empty());
    // The recorded arguments are the allowed limits, which fill the places in the message text.
    EXPECT_EQ(FormatPromptText(30002, m_prompt.m_shown[0].args), CString(L"Zadejte číslo od 0 do 1000."));
    EXPECT_EQ(values.range.shownLower, 100.0) << "Cancel changes nothing";
}

TEST_F(ScaleDialogs, TheLevelsFontBarChangesOnlyTheLevelsFont)
{
    using D = CDlgConScaleSetting;
    SColourScaleValues values = ColourScale(true, false);
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunColourScale(values); }, [&](D& dialog) {
        const std::vector<CDlgFontCtrl*> bars = FontBars(dialog);
        ASSERT_EQ(bars.size(), 2u);
        // The second bar is the levels' one. Their font starts at normal weight, so bold in the
        // record afterwards shows that the press arrived there.
        PressButton(*bars[1], kBoldButton);
        PressButton(dialog, wxID_OK);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(values.levelFont.lfWeight, FW_BOLD);
    EXPECT_EQ(values.titleFont.lfWeight, FW_BOLD);
    EXPECT_EQ(values.titleColour, RGB(0, 0, 128));
}

TEST_F(ScaleDialogs, ALockedColourScaleDisablesItsLimitsAndStillNeedsMinimumBelowMaximum)
{
    using D = CDlgConScaleSetting;
    SColourScaleValues values = ColourScale(false, true);
    // Both limits are now 700. With the limit fields disabled the user cannot correct them, so OK
    // keeps being refused and only Cancel closes the dialog.
    values.range.shownLower = values.range.shownUpper;
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunColourScale(values); }, [&](D& dialog) {
        for (int id : {D::kMaximumEditId, D::kMaximumAutoId, D::kMinimumEditId, D::kMinimumAutoId})
            EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
        PressButton(dialog, wxID_OK);
        EXPECT_TRUE(StaysOpen(dialog));
        PressButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{kMsgScaleMaxBelowMin});
}

// OK clicked while a name is still being typed keeps the typed name.
TEST_F(ScaleDialogs, DiscreteScaleOkTakesTheNameBeingTyped)
{
    using D = CDlgDisScaleSetting;
    SDiscreteScaleValues values;
    values.colours.AddColor(1, L"ferit", RGB(255, 0, 0));
    values.colours.AddColor(2, L"perlit", RGB(0, 160, 0));
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunDiscreteScale(values); }, [&](D& dialog) {
        // Row 2 is entry 1, below the heading row. The cell editor is still open when OK is
        // clicked, so its text must reach the colour table before the dialog closes, or "perlit"
        // would come back.
        TypeIntoCellAndClickOk(dialog, *dialog.Grid(), 2, 1, wxString::FromUTF8("martenzit"));
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(values.colours.GetColorName(1), CString(L"martenzit"));
}

TEST_F(ScaleDialogs, DiscreteScaleRenamesAndRecoloursOnlyTheEditedEntry)
{
    using D = CDlgDisScaleSetting;
    SDiscreteScaleValues values;
    values.colours.AddColor(1, L"ferit", RGB(255, 0, 0));
    values.colours.AddColor(2, L"perlit", RGB(0, 160, 0));
    values.colours.AddColor(3, L"bainit", RGB(0, 0, 255));
    values.title = L"Struktura";
    values.levelFont = Font(u"Arial", -13);
    // One answer for the single double click below.
    m_prompt.m_colours = {RGB(250, 200, 0)};
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunDiscreteScale(values); }, [&](D& dialog) {
        CGridCtrl& grid = *dialog.Grid();
        // The heading and three entries.
        ASSERT_EQ(grid.GetRowCount(), 4);
        EXPECT_EQ(grid.GetItemText(0, 1), CString(L"Označení"));
        // Column widths are whole pixels, so four times the width may miss the client width by a
        // few; 4 pixels are allowed.
        EXPECT_NEAR(grid.GetColumnWidth(0) * 4, grid.GetClientSize().x, 4) << "swatches a quarter wide";
        SaveScreenshot(dialog, "contour-disscale");

        TypeIntoCell(grid, 2, 1, wxString::FromUTF8("martenzit"));
        // The double click is handed to the grid as a finished event, so the test does not depend
        // on where the mouse pointer is.
        wxGridEvent doubleClick(grid.GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, &grid, 2, 0);
        grid.GetEventHandler()->ProcessEvent(doubleClick);
        STableItem swatch;
        swatch.row = 2;
        // The mask tells GetItem which property to fetch, here the background colour, which is how
        // a swatch shows its entry.
        swatch.mask = TIF_BKCOLOUR;
        grid.GetItem(&swatch);
        EXPECT_EQ(swatch.bkColour, RGB(250, 200, 0));

        // Enter ends a cell's edit, not the dialog.
        grid.SetFocus();
        // The editor opens in the cell under the cursor, so the cursor has to be moved before
        // editing is enabled.
        grid.SetGridCursor(3, 1);
        grid.EnableCellEditControl();
        SettleWindows(3);
        wxGridCellEditor* editor = grid.GetCellEditor(3, 1);
        auto*             text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        // GetCellEditor hands out a counted reference that the caller must give back. The grid
        // keeps its own, so the text control remains usable after this.
        editor->DecRef();
        ASSERT_NE(text, nullptr);
        // The simulated key below goes to whatever window has the focus, so the editor must have
        // it first.
        text->SetFocus();
        text->SetValue(wxS("bainit horní"));
        SettleWindows(3);
        // A real key press rather than a built event, so it takes the same path through the dialog
        // as a user's Enter. It must close the editor and leave the dialog open.
        wxUIActionSimulator().Char(WXK_RETURN);
        SettleWindows(8);
        EXPECT_TRUE(StaysOpen(dialog));
        EXPECT_FALSE(grid.IsCellEditControlShown());
        ClickCheckBox(dialog, D::kShowTitleId, true);
        PressButton(dialog, wxID_OK);
    });
    ASSERT_EQ(answer, IDOK);
    // One picker was opened, offering the colour the entry had before the change.
    EXPECT_EQ(m_prompt.m_colourRequests, std::vector<std::uint32_t>{RGB(0, 160, 0)});
    ASSERT_EQ(values.colours.GetColorCount(), 3);
    EXPECT_EQ(values.colours.GetColorName(1), CString(L"martenzit"));
    EXPECT_EQ(values.colours.GetColor(1), RGB(250, 200, 0));
    EXPECT_EQ(values.colours.GetColorName(0), CString(L"ferit"));
    EXPECT_EQ(values.colours.GetColor(0), RGB(255, 0, 0));
    EXPECT_EQ(values.colours.GetColorName(2), CString(L"bainit horní"));
    EXPECT_TRUE(values.showTitle);
    EXPECT_EQ(values.title, CString(L"Struktura"));
}

namespace
{
// Both lines are visible and differ in font height and weight, so a font that ends up on the wrong
// line can be noticed.
STitleValues TwoLineTitle()
{
    STitleValues values;
    values.title = L"Teplotní pole";
    values.comment = L"t = 10 s";
    values.showTitle = values.showComment = true;
    values.titleFont = Font(u"Arial", -20, FW_BOLD);
    values.commentFont = Font(u"Arial", -13);
    values.fillColour = RGB(255, 255, 224);
    return values;
}

/// A left click on the check box of a title row, as the grid's cell window receives it.
void ClickRowBox(CGridCtrl& aGrid, int aRow, int aX = 8)
{
    wxWindow*     cells = aGrid.GetGridWindow();
    const wxRect  rect = aGrid.CellClientRect(aRow, 0);
    wxMouseEvent  down(wxEVT_LEFT_DOWN);
    // The cell's rectangle is in the grid's coordinates, but the event needs those of the inner
    // cell window, so the point is converted through the screen. The default aX of 8 pixels hits
    // the check box; a larger one such as 80 lands on the text.
    const wxPoint at = cells->ScreenToClient(aGrid.ClientToScreen(wxPoint(rect.x + aX, rect.y + rect.height / 2)));
    down.SetPosition(at);
    down.SetEventObject(cells);
    cells->GetEventHandler()->ProcessEvent(down);
    SettleWindows(4);
}
} // namespace

TEST_F(ScaleDialogs, TitleRowsAreHiddenByTheirBoxAndRenamedByTyping)
{
    using D = CDlgTitleSubTitle;
    STitleValues values = TwoLineTitle();
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunTitle(nullptr, values); }, [&](D& dialog) {
        CGridCtrl& grid = *dialog.Grid();
        EXPECT_EQ(grid.GetItemText(1, 0), CString(L"t = 10 s"));
        // The dialog opens on the first row, which is why the edit field shows the title's text.
        EXPECT_EQ(grid.GetFocusCell().row, 0);
        EXPECT_EQ(Edit(dialog, D::kTextEditId).GetValue(), wxString::FromUTF8("Teplotní pole"));
        SaveScreenshot(dialog, "contour-title");

        ClickRowBox(grid, 1);
        EXPECT_FALSE(dynamic_cast<CGridCheckCell*>(grid.GetCell(1, 0))->m_checked);
        // A click on a line's text chooses the line and leaves its box.
        ClickRowBox(grid, 0, 80);
        EXPECT_TRUE(dynamic_cast<CGridCheckCell*>(grid.GetCell(0, 0))->m_checked);
        // Moving the cursor to a row loads its text into the edit field, so typing afterwards
        // renames that row.
        grid.SetGridCursor(1, 0);
        SettleWindows(2);
        EXPECT_EQ(Edit(dialog, D::kTextEditId).GetValue(), wxS("t = 10 s")) << "the chosen row is shown";
        // SetValue sends a text event, unlike ChangeValue, and that event renames the row while
        // the dialog is still open, as real typing does.
        Edit(dialog, D::kTextEditId).SetValue(wxS("t = 20 s"));
        SettleWindows(2);
        EXPECT_EQ(grid.GetItemText(1, 0), CString(L"t = 20 s"));
        PressButton(dialog, wxID_OK);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_TRUE(values.showTitle);
    // The cleared box hides the comment line but does not discard it: its new text is still
    // returned.
    EXPECT_FALSE(values.showComment);
    EXPECT_EQ(values.comment, CString(L"t = 20 s"));
    EXPECT_EQ(values.title, CString(L"Teplotní pole"));
    EXPECT_EQ(values.fillColour, RGB(255, 255, 224));
}

TEST_F(ScaleDialogs, TheFontBarDressesTheChosenTitleRowAndTheBand)
{
    using D = CDlgTitleSubTitle;
    STitleValues values = TwoLineTitle();
    m_prompt.m_colours = {RGB(200, 220, 255)};
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunTitle(nullptr, values); }, [&](D& dialog) {
        // The bar acts on the chosen row, so the comment has to be chosen before bold is pressed.
        dialog.Grid()->SetGridCursor(1, 0);
        SettleWindows(2);
        PressButton(*dialog.FontBar(), kBoldButton);
        // Opens the colour picker, which answers with the scripted colour. The fill belongs to the
        // band behind both lines and not to the chosen row.
        PressButton(*dialog.FontBar(), kFillButton);
        PressButton(dialog, wxID_OK);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(values.commentFont.lfWeight, FW_BOLD);
    EXPECT_EQ(values.titleFont.lfWeight, FW_BOLD);
    EXPECT_EQ(values.titleFont.lfHeight, -20) << "the other row keeps its font";
    EXPECT_EQ(values.fillColour, RGB(200, 220, 255));
}

TEST_F(ScaleDialogs, EscapeLeavesTheTitleAsItWas)
{
    using D = CDlgTitleSubTitle;
    STitleValues values = TwoLineTitle();
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunTitle(nullptr, values); }, [&](D& dialog) {
        // The text event has already renamed the row inside the dialog when Escape arrives. The
        // record must still hold the old title, since the dialog's changes are written back only
        // on OK.
        Edit(dialog, D::kTextEditId).SetValue(wxS("jiný"));
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        wxWindow& edit = Edit(dialog, D::kTextEditId);
        escape.SetEventObject(&edit);
        edit.GetEventHandler()->ProcessEvent(escape);
        SettleWindows(2);
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(values.title, CString(L"Teplotní pole"));
}

TEST_F(ScaleDialogs, ATitleOfFivePointsKeepsItsSizeThroughTheRunningPlotsTitleDialog)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Teplota", wxPoint(0, 0), wxSize(640, 480));
    auto* window = new CContourWnd(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
    // The window has no plot to work with until its manager exists, so this comes before the model
    // is set and the manager is fetched.
    window->InitManager();
    window->SetModel(QuenchedBar(), nullptr, nullptr);
    frame->Show();
    CContourManager& plot = *window->GetManager();
    SettlePlot(plot);
    // Makes the plot open its dialogs through the fixture's object, so its own command can be
    // driven like the direct calls above.
    SetPlotDialogs(&m_dialogs);
    const LOGFONT five = PageFont(5);
    plot.SetTitleText(L"Teplota v řezu tyče");
    plot.SetTitleFont(five);
    plot.ShowTitle(true);
    plot.GetTitle()->ShowComment(false);  // the title line alone
    SettlePlot(plot);

    // The font bar shows 5 points, and a change in the bar keeps them.
    using D = CDlgTitleSubTitle;
    // Opened by the plot's own menu command, which returns after the dialog has closed. The 0 is
    // just the lambda's fixed result; whether OK took effect is seen from the title's font
    // afterwards.
    const int answer = DriveModalDialog<D>(
        [&] {
            wxCommandEvent command(wxEVT_MENU, kCmdTitleStyle);
            window->ProcessWindowEvent(command);
            return 0;
        },
        [&](D& dialog) {
            auto* sizes = dynamic_cast<wxChoice*>(dialog.FontBar()->FindWindow(10067));
            ASSERT_NE(sizes, nullptr);
            EXPECT_EQ(sizes->GetStringSelection(), wxS("5"));
            PressButton(*dialog.FontBar(), kBoldButton);
            PressButton(dialog, wxID_OK);
        });
    EXPECT_EQ(answer, 0);
    const LOGFONT shown = plot.GetTitle()->GetTitleFont();
    // The height must be exactly the one set before. Turning it into points for the size list and
    // back must not shift it by a pixel.
    EXPECT_EQ(shown.lfHeight, five.lfHeight);
    EXPECT_EQ(shown.lfWeight, FW_BOLD);
    SettlePlot(plot);
    EXPECT_GT(plot.GetViewport().GetTitleHeight(), 0);
    SaveScreenshot(*window, "contour-title-5pt");

    // The plot must stop using m_dialogs before the fixture destroys it. The manager is then
    // released while its window still exists, and the last settling lets the frame's delayed
    // destruction happen.
    SetPlotDialogs(nullptr);
    window->ReleaseManager();
    frame->Destroy();
    SettleWindows();
}

namespace
{
// x: 0.02 .. -0.01 of 0.05 .. -0.05; y: 0.12 .. 0.03 of 0.2 .. 0.
SAxisRangeValues Limits()
{
    SAxisRangeValues values;
    values.lengthUnit = 0;  // millimetres
    const double block[10] = {0.02, -0.01, 0.05, -0.05, 0.12, 0.03, 0.2, 0.0, 7.0, 9.0};
    std::copy(block, block + 10, values.block);
    return values;
}

} // namespace

TEST_F(ScaleDialogs, VerticalLimitsShowInMillimetresAndComeBackInMetres)
{
    using D = CDlgHVLimitsSetting;
    SAxisRangeValues values = Limits();
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunAxisRange(nullptr, values); }, [&](D& dialog) {
        EXPECT_EQ(Edit(dialog, D::kMaximumId).GetValue(), wxS("20"));
        // The fields are reloaded for the new direction: 0.12 and 0.03 metres appear as 120 and
        // 30.
        ClickRadioButton(dialog, D::kVerticalId);
        EXPECT_FALSE(dynamic_cast<wxRadioButton*>(dialog.FindWindow(D::kHorizontalId))->GetValue());
        EXPECT_EQ(Edit(dialog, D::kMaximumId).GetValue(), wxS("120"));
        EXPECT_EQ(Edit(dialog, D::kMinimumId).GetValue(), wxS("30"));
        SaveScreenshot(dialog, "contour-limits");

        Edit(dialog, D::kMaximumId).ChangeValue(wxS("150"));
        // Equal limits, so the first OK is refused with the vertical message and the dialog stays
        // open for a correction.
        Edit(dialog, D::kMinimumId).ChangeValue(wxS("150"));
        PressButton(dialog, wxID_OK);
        EXPECT_TRUE(StaysOpen(dialog));
        // Typed with the decimal comma: 12.5 millimetres come back as 0.0125 metres.
        Edit(dialog, D::kMinimumId).ChangeValue(wxS("12,5"));
        PressButton(dialog, wxID_OK);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{kMsgVerticalMaxBelowMin});
    EXPECT_DOUBLE_EQ(values.block[CBodySize::MaxY], 0.15);
    EXPECT_DOUBLE_EQ(values.block[CBodySize::MinY], 0.0125);
    // Compared exactly, because these values are copied from the full range and not converted from
    // a typed text.
    EXPECT_EQ(values.block[CBodySize::MaxX], 0.05) << "the horizontal pair as its full range";
    EXPECT_EQ(values.block[CBodySize::MinX], -0.05);
    EXPECT_EQ(values.block[8], 7.0);
}

TEST_F(ScaleDialogs, ShowAllGivesTheFullRangeAndABadNumberKeepsTheDialog)
{
    using D = CDlgHVLimitsSetting;
    SAxisRangeValues values = Limits();
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunAxisRange(nullptr, values); }, [&](D& dialog) {
        PressButton(dialog, D::kShowAllId);
        EXPECT_EQ(Edit(dialog, D::kMaximumId).GetValue(), wxS("50"));
        EXPECT_EQ(Edit(dialog, D::kMinimumId).GetValue(), wxS("-50"));
        // Fails as a number before any limits are compared, so the recorded message is 61713 and
        // the focus returns to this field.
        Edit(dialog, D::kMaximumId).ChangeValue(wxS("4x"));
        PressButton(dialog, wxID_OK);
        EXPECT_TRUE(StaysOpen(dialog));
        EXPECT_TRUE(Edit(dialog, D::kMaximumId).HasFocus());
        PressButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{61713});
    // Show all had already put 50 in the field, but that stayed inside the dialog; the record
    // keeps its 0.02.
    EXPECT_EQ(values.block[CBodySize::MaxX], 0.02) << "Cancel changes nothing";
}

TEST_F(ScaleDialogs, EnterInALimitFieldIsOk)
{
    using D = CDlgHVLimitsSetting;
    SAxisRangeValues values = Limits();
    const int answer = DriveModalDialog<D>([&] { return m_dialogs.RunAxisRange(nullptr, values); }, [&](D& dialog) {
        wxTextCtrl& maximum = Edit(dialog, D::kMaximumId);
        // The minimum keeps its shown -10, so 40 passes the check and Enter can close the dialog.
        maximum.ChangeValue(wxS("40"));
        maximum.SetFocus();
        SettleWindows();
        wxUIActionSimulator().Char(WXK_RETURN);
        // The key press reaches the dialog through the event queue, so the test waits for it to
        // close instead of checking at once.
        EXPECT_TRUE(WaitFor([&] { return !StaysOpen(dialog); }));
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_DOUBLE_EQ(values.block[CBodySize::MaxX], 0.04);
}
