// The style dialogs of text windows, value labels and profile labels run as the plot runs them
// (CPlotDialogsWx), driven in code while they are shown: the row to start on, rows checked and
// clicked, typed tab sizes and texts, decimals, the font bar and the pickers, OK and Storno.
#include "contour/plot/labeldialogrules.h"
#include "contour/plot/wx/dlgfontctrl.h"
#include "contour/plot/wx/dlgsetlabelsetting.h"
#include "contour/plot/wx/dlgsetprofilesetting.h"
#include "contour/plot/wx/dlgtextlabelsetting.h"
#include "contour/plot/wx/plotcursors.h"
#include "contour/plot/wx/plotdialogswx.h"
#include "contour/plot/wx/richeditctrlex.h"
#include "contour/plot/wx/sxbutton.h"
#include "platform/prompt.h"
#include "tests/contour/profilerecords.h"
#include "tests/support/wxtestsupport.h"
#include "ui/table/tablectrlex.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace ContourSpace;

namespace
{
LOGFONT Font(const char16_t* aFace, int aHeight, int aWeight = FW_NORMAL)
{
    LOGFONT font;
    SetFaceName(font, aFace);
    font.lfHeight = aHeight;
    font.lfWeight = aWeight;
    font.lfCharSet = 238;
    return font;
}

std::u16string FaceOf(const LOGFONT& aFont)
{
    return std::u16string(aFont.lfFaceName);
}

/// A left click in the list: on a row's check box, or on its text.
void ClickRow(CStyleCopyList& aList, int aRow, bool aOnBox)
{
    CTableCtrlEx& grid = aList.Grid();
    const wxRect  cell = grid.CellClientRect(aRow, 0);
    const int     box = wxRendererNative::Get().GetCheckBoxSize(&grid).x;
    wxMouseEvent  down(wxEVT_LEFT_DOWN);
    down.SetPosition({aOnBox ? cell.x + 3 + box / 2 : cell.x + box + 30, cell.y + cell.height / 2});
    down.SetEventObject(grid.GetGridWindow());
    grid.GetGridWindow()->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(down.GetPosition());
    up.SetEventObject(grid.GetGridWindow());
    grid.GetGridWindow()->GetEventHandler()->ProcessEvent(up);
    SettleWindows(4);
}

void Type(wxTextCtrl& aField, const wxString& aText)
{
    aField.SetValue(aText);  // sends the change as typing does
    SettleWindows(2);
}

class LabelDialogs : public ::testing::Test
{
protected:
    void SetUp() override { SetPlotPictureFolder(std::filesystem::path(KALORIX_SOURCE_DATA) / "pictures"); }
    void TearDown() override { SetPlotPictureFolder({}); }

    CPlotDialogsWx  m_dialogs;
    CScriptedPrompt m_prompt;
    CPromptScope    m_scope{m_prompt};
};

/// Three text windows, ids 5 to 7; the third has a bold Times New Roman title row, a Courier
/// New row with a tab, a row in Arial and one in MS Sans Serif.
STextWindowStyleValues ThreeTextWindows()
{
    STextWindowStyleValues values;
    for (int i = 0; i < 3; ++i)
    {
        auto window = std::make_unique<CTextLabel>();
        window->SetId(5 + i);
        window->AddRow(CString(L"Okno ") + CString(std::to_wstring(i + 1).c_str()), RGB(0, 0, 0), Font(u"Arial", -13));
        values.windows.push_back(std::move(window));
    }
    CTextLabel& third = *values.windows[2];
    third.ClearRows();
    third.AddRow(CString(L"Kalení 850 °C"), RGB(0, 0, 160), Font(u"Times New Roman", -21, FW_BOLD));
    third.AddRow(CString(L"t\tvoda"), RGB(0, 0, 0), Font(u"Courier New", -16));
    third.AddRow(CString(L"popouštění"), RGB(160, 0, 0), Font(u"Arial", -13));
    third.AddRow(CString(L"olej"), RGB(0, 0, 0), Font(u"MS Sans Serif", -13));  // drawn in Arial's family too
    third.SetBackColor(RGB(255, 255, 225));
    return values;
}
} // namespace

TEST_F(LabelDialogs, TextWindowsStartOnTheirWindowAndComeBackRowByRowWithTheirFonts)
{
    STextWindowStyleValues values = ThreeTextWindows();
    values.preselectedId = 7;
    const int answer = DriveModalDialog<CDlgTextLabelSetting>(
        [&] { return m_dialogs.RunTextWindowStyle(nullptr, values); },
        [&](CDlgTextLabelSetting& dialog) {
            EXPECT_EQ(dialog.CurrentIndex(), 2);
            EXPECT_EQ(dialog.List().Grid().GetFocusCell().row, 2);
            EXPECT_EQ(dialog.Editor().GetNumberOfLines(), 5);  // four rows and the empty last line
            EXPECT_EQ(dialog.Editor().GetLineText(1), wxS("t\tvoda"));
            // Each line's tab stops come from its own font.
            wxRichTextAttr title, tabbed;
            dialog.Editor().GetStyle(dialog.Editor().XYToPosition(0, 0), title);
            dialog.Editor().GetStyle(dialog.Editor().XYToPosition(0, 2), tabbed);
            ASSERT_EQ(title.GetTabs().size(), 32u);
            ASSERT_EQ(tabbed.GetTabs().size(), 32u);
            EXPECT_NE(title.GetTabs()[0], tabbed.GetTabs()[0]);
            SaveScreenshot(dialog, "contour-textstyle");

            // The first window's box is unchecked, then the second row is clicked.
            ClickRow(dialog.List(), 0, true);
            ClickRow(dialog.List(), 1, false);
            EXPECT_EQ(dialog.CurrentIndex(), 1);
            EXPECT_TRUE(dialog.List().IsChecked(1));
            EXPECT_EQ(dialog.Editor().GetLineText(0), wxS("Okno 2"));
            PressButton(dialog, wxID_OK);
        });
    ASSERT_EQ(answer, IDOK);
    EXPECT_FALSE(values.windows[0]->IsVisible());
    EXPECT_TRUE(values.windows[1]->IsVisible());
    EXPECT_TRUE(values.windows[2]->IsVisible());

    const CRowArray& rows = values.windows[2]->GetRowArray();
    ASSERT_EQ(rows.size(), 4u);
    const STextWindowStyleValues original = ThreeTextWindows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const tag_ROW& before = *original.windows[2]->GetRowArray()[i];
        EXPECT_EQ(rows[i]->text, before.text) << i;
        EXPECT_EQ(FaceOf(rows[i]->font), FaceOf(before.font)) << i;
        EXPECT_EQ(rows[i]->font.lfHeight, before.font.lfHeight) << i;
        EXPECT_EQ(rows[i]->font.lfWeight, before.font.lfWeight) << i;
        EXPECT_EQ(rows[i]->font.lfCharSet, before.font.lfCharSet) << i;
        EXPECT_EQ(rows[i]->colour, before.colour) << i;
    }
}

TEST_F(LabelDialogs, TabSizesCountOnlyAsCleanNumbersAndTheFontPickerChangesOnlyWhenChosen)
{
    STextWindowStyleValues values = ThreeTextWindows();
    values.preselectedId = 7;
    m_prompt.m_fonts = {std::nullopt, CScriptedPrompt::SFontChoice{Font(u"Courier New", -27, FW_BOLD), RGB(0, 128, 0)}};
    m_prompt.m_colours = {RGB(200, 220, 240)};
    const int answer = DriveModalDialog<CDlgTextLabelSetting>(
        [&] { return m_dialogs.RunTextWindowStyle(nullptr, values); },
        [&](CDlgTextLabelSetting& dialog) {
            CRichEditCtrlEx& editor = dialog.Editor();
            const struct
            {
                const wchar_t* typed;
                int            size;
            } typing[] = {{L"08", 4}, {L"0", 4}, {L"33", 4}, {L"-2", 4}, {L"8", 8}, {L"8x", 8}};
            for (const auto& t : typing)
            {
                Type(dialog.TabSizeField(), t.typed);
                EXPECT_EQ(editor.GetTabSize(), t.size) << std::wstring(t.typed);
            }

            // The caret in the third line: the picker is cancelled, then a font is chosen.
            editor.SetInsertionPoint(editor.XYToPosition(2, 2));
            PressButton(dialog, 10101);
            PressButton(dialog, 10101);
            PressButton(dialog, 10071);
            PressButton(dialog, wxID_OK);
        });
    ASSERT_EQ(answer, IDOK);
    ASSERT_EQ(m_prompt.m_fontRequests.size(), 2u);
    EXPECT_EQ(FaceOf(m_prompt.m_fontRequests[0]), u"Arial");
    const CTextLabel& window = *values.windows[2];
    EXPECT_EQ(window.GetTabSize(), 8);
    EXPECT_EQ(window.GetBackColor(), RGB(200, 220, 240));
    const CRowArray& rows = window.GetRowArray();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(FaceOf(rows[0]->font), u"Times New Roman");  // lines outside the selection keep theirs
    EXPECT_EQ(FaceOf(rows[2]->font), u"Courier New");
    EXPECT_EQ(rows[2]->font.lfWeight, FW_BOLD);
    EXPECT_EQ(rows[2]->font.lfHeight, -27);
    EXPECT_EQ(rows[2]->colour, RGB(0, 128, 0));
    EXPECT_EQ(rows[2]->text, CString(L"popouštění"));
}

TEST_F(LabelDialogs, AnEditedTextWindowIsShownInTheListAndStornoKeepsEveryWindow)
{
    STextWindowStyleValues values = ThreeTextWindows();
    const int answer = DriveModalDialog<CDlgTextLabelSetting>(
        [&] { return m_dialogs.RunTextWindowStyle(nullptr, values); },
        [&](CDlgTextLabelSetting& dialog) {
            EXPECT_EQ(dialog.CurrentIndex(), 0);
            dialog.Editor().Replace(0, 6, wxS("Nový nápis"));
            SettleWindows(2);
            EXPECT_EQ(dialog.List().Grid().GetItemText(0, 0), CString(L"Nový nápis"));
            EXPECT_EQ(dialog.GetCopy(0).GetRowArray()[0]->text, CString(L"Nový nápis"));
            // Tab and Enter typed in the field stay there: a tab character and a new line.
            CRichEditCtrlEx& editor = dialog.Editor();
            editor.SetFocus();
            editor.SetInsertionPoint(editor.XYToPosition(0, 0) + editor.GetLineLength(0));
            SettleWindows(3);
            wxUIActionSimulator keys;
            keys.Char(WXK_TAB);
            keys.Char(WXK_RETURN);
            keys.Char('x');
            SettleWindows(8);
            EXPECT_TRUE(dialog.IsModal());
            EXPECT_EQ(wxWindow::FindFocus(), &editor);
            EXPECT_EQ(editor.GetLineText(0), wxS("Nový nápis\t"));
            EXPECT_EQ(editor.GetLineText(1), wxS("x"));
            ClickRow(dialog.List(), 1, true);
            PressButton(dialog, wxID_CANCEL);
        });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(values.windows[0]->GetRowArray()[0]->text, CString(L"Okno 1"));
    EXPECT_TRUE(values.windows[1]->IsVisible());
    EXPECT_THROW(CDlgTextLabelSetting(nullptr, 0).GetCopy(0), CInvalidArgException);
}

TEST_F(LabelDialogs, ValueLabelDecimalsReachEveryLabelAndOriginalRestoresTheNumber)
{
    SValueLabelStyleValues values;
    const double numbers[] = {812.5, 40.26};
    for (int i = 0; i < 2; ++i)
    {
        auto label = std::make_unique<CLabel>();
        label->SetId(31 + i);
        label->SetValue(numbers[i], 1);
        label->SetFont(Font(u"Arial", -13));
        values.labels.push_back(std::move(label));
    }
    values.labels[0]->SetText(CString(L"T = 812.5 °C"));
    values.selectedId = 32;
    const int answer = DriveModalDialog<CDlgSetLabelSetting>(
        [&] { return m_dialogs.RunValueLabelStyle(nullptr, values); },
        [&](CDlgSetLabelSetting& dialog) {
            EXPECT_EQ(dialog.CurrentIndex(), 1);
            EXPECT_EQ(dialog.DecimalsList().GetStringSelection(), wxS("1"));
            EXPECT_EQ(dialog.TextField().GetValue(), wxS("40.3"));
            ASSERT_NE(dialog.FontBar(), nullptr);
            EXPECT_FALSE(dialog.FontBar()->Button(10093)->IsShown());
            SaveScreenshot(dialog, "contour-labelstyle");

            ChooseItem(dialog.DecimalsList(), 3);
            EXPECT_EQ(dialog.TextField().GetValue(), wxS("40.260"));
            EXPECT_EQ(dialog.List().Grid().GetItemText(0, 0), CString(L"T = 812.500 °C"));

            Type(dialog.TextField(), wxS("ruční text"));
            EXPECT_EQ(dialog.List().Grid().GetItemText(1, 0), CString(L"ruční text"));
            PressButton(dialog, 10099);  // "Původní"
            EXPECT_EQ(dialog.TextField().GetValue(), wxS("40.260"));

            ClickWithMouse(*dialog.FontBar()->Button(10070));  // bold
            PressButton(dialog, wxID_OK);
        });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(values.decimals, 3);
    EXPECT_EQ(values.labels[0]->GetText(), CString(L"T = 812.500 °C"));
    EXPECT_EQ(values.labels[1]->GetText(), CString(L"40.260"));
    EXPECT_EQ(values.labels[1]->GetFont().lfWeight, FW_BOLD);
    EXPECT_EQ(values.labels[0]->GetFont().lfWeight, FW_NORMAL);
}

TEST_F(LabelDialogs, ProfileLabelsHideWithTheirProfileAndTakeTheBarsColours)
{
    SProfileStyleValues values = ProfilesWithLabels({{0.012, 0.02}, {0.024, 0.02}});
    values.selectedId = 12;
    m_prompt.m_colours = {RGB(0, 0, 255)};
    const int answer = DriveModalDialog<CDlgSetProfileSetting>(
        [&] { return m_dialogs.RunProfileStyle(nullptr, values); },
        [&](CDlgSetProfileSetting& dialog) {
            EXPECT_EQ(dialog.CurrentIndex(), 1);
            EXPECT_EQ(dialog.TextField().GetValue(), wxS("24.0mm / 20.0mm"));
            ASSERT_NE(dialog.FontBar(), nullptr);
            EXPECT_EQ(dialog.FontBar()->FaceList()->GetStringSelection(), wxS("Times New Roman"));
            SaveScreenshot(dialog, "contour-profilestyle");

            ClickWithMouse(*dialog.FontBar()->Button(10093));  // frame colour
            ChooseItem(dialog.DecimalsList(), 0);
            ClickRow(dialog.List(), 0, true);
            PressButton(dialog, wxID_OK);
        });
    ASSERT_EQ(answer, IDOK);
    EXPECT_FALSE(values.labels[0]->IsVisible());
    EXPECT_FALSE(values.profiles[0]->IsVisible());
    EXPECT_TRUE(values.labels[1]->IsVisible());
    EXPECT_EQ(values.labels[1]->GetFrameColor(), RGB(0, 0, 255));
    EXPECT_EQ(values.profiles[1]->GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(values.labels[0]->GetText(), CString(L"12mm / 20mm"));
    EXPECT_EQ(values.labels[1]->GetText(), CString(L"24mm / 20mm"));

    SProfileStyleValues none;
    EXPECT_EQ(m_dialogs.RunProfileStyle(nullptr, none), IDCANCEL);
}
