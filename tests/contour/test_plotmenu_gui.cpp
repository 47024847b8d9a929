// The plot's context menu and style dialogs as a user reaches them, through the X server: a
// right click on a dialog's plot window showing a scalar and a material body opens the menu
// (the screen is read while it is open), a key picks an entry whose command reaches the plot,
// and each style dialog, opened from its command, takes a change that the plot then shows.
#include "contour/modelgl/body.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/plotdialogs.h"
#include "contour/plot/profile.h"
#include "contour/plot/scale.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/plotmenurules.h"
#include "contour/plot/wx/contourwnd.h"
#include "contour/plot/wx/plotcontextmenu.h"
#include "contour/plot/wx/plotcursors.h"
#include "contour/plot/wx/plotimages.h"
#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/objectgrid.h"
#include "contour/plot/wx/propertypagebase.h"
#include "contour/plot/wx/plotdialogswx.h"
#include "tests/contour/quenchedbar.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace ContourSpace;

namespace
{
/// A material block beside the bar: two materials in bands along it.
std::unique_ptr<CFEMBody> MaterialBlock()
{
    constexpr int cols = 4, rows = 12;
    auto record = QuadGridRecord(CFEMBody::Material, {0.030, 0.0}, {0.050, 0.060}, cols, rows);
    record->name = L"Přípravek";
    record->showOutline = 1;
    record->showMaterials = 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
            record->materials.push_back(j < rows / 2 ? 1 : 2);
    return record;
}

/// The bar's section and the material block beside it on one plot, under the legend of the
/// block's materials.
std::unique_ptr<CFEMModel> BarAndBlock()
{
    auto model = QuenchedBar();
    model->AddBody(MaterialBlock());
    return model;
}

/// The colours of the block's materials, as the program hands them to a plot of mixed bodies.
std::unique_ptr<CColorManager> BlockColours()
{
    CFEMModel block;
    block.AddBody(MaterialBlock());
    return CContourManager::BuildMaterialColorManager(block);
}

/// A plot window of 640 x 480 on a frame of its own at the screen's corner.
class PlotMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPlotDialogs(&m_dialogs);
        SetPlotPictureFolder(std::filesystem::path(KALORIX_SOURCE_DATA) / "pictures");
        frame = new wxFrame(nullptr, wxID_ANY, "Teplota", wxPoint(0, 0), wxSize(640, 480));
        window = new CContourWnd(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
        window->InitManager();
        Plot().SetPendingColorManager(m_colours.get());
        window->SetModel(BarAndBlock(), nullptr, nullptr);
        frame->Show();
        frame->Raise();
        SettlePlot(Plot());
        ASSERT_TRUE(window->IsPlotBound());
        ASSERT_EQ(Plot().GetBodyCount(), 2);
    }
    void TearDown() override
    {
        SetPlotDialogs(nullptr);
        SetPlotPictureFolder({});
        window->ReleaseManager();
        frame->Destroy();
        SettleWindows();
    }

    CContourManager& Plot() const { return *window->GetManager(); }

    /// A right click at client pixel p; aInside runs once the menu is up (it must close it).
    void RightClick(wxPoint p, std::function<void()> aInside)
    {
        CWhenMenuOpens inside(std::move(aInside));
        sim.MouseMove(window->ClientToScreen(p));
        SettleWindows(3);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(WaitFor([&] { return inside.Done(); })) << "the menu did not open or did not close";
        SettlePlot(Plot());
    }

    /// The plot's command aId through the window, as the menu sends it; once its dialog is
    /// up, aEdit changes it and the button aButton (wxID_OK or wxID_CANCEL) is pressed, which
    /// must close it.
    void RunDialog(int aId, std::function<void(wxDialog&)> aEdit, int aButton = wxID_OK)
    {
        bool closed = false;
        DriveModalDialog<wxDialog>(
            [&] {
                wxCommandEvent command(wxEVT_MENU, aId);
                EXPECT_TRUE(window->ProcessWindowEvent(command)) << aId;
                return 0;
            },
            [&](wxDialog& aDialog) {
                aEdit(aDialog);
                PressButton(aDialog, aButton);
                closed = !aDialog.IsModal();
            });
        EXPECT_TRUE(closed) << "the dialog of " << aId << " did not come or did not close";
        SettlePlot(Plot());
    }
    void CancelDialog(int aId, std::function<void(wxDialog&)> aEdit) { RunDialog(aId, std::move(aEdit), wxID_CANCEL); }
    static wxDialog* ModalDialog()
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal())
                return dialog;
        return nullptr;
    }
    /// Types aText into the dialog's edit aId as the user does (a text event follows).
    static void Type(wxDialog& aDialog, int aId, const wxString& aText)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(aDialog.FindWindow(aId));
        ASSERT_NE(edit, nullptr) << "no edit " << aId;
        edit->SetFocus();
        edit->SetValue(aText);
    }

    wxFrame*            frame = nullptr;
    CContourWnd*        window = nullptr;  ///< owned by the frame
    wxUIActionSimulator sim;

private:
    CPlotDialogsWx                 m_dialogs;
    std::unique_ptr<CColorManager> m_colours = BlockColours();
};

/// The bounding box of the pixels that differ between two grabs of one area; empty when none.
wxRect ChangedArea(const wxImage& aBefore, const wxImage& aAfter)
{
    int left = aBefore.GetWidth(), top = aBefore.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < aBefore.GetHeight(); ++y)
        for (int x = 0; x < aBefore.GetWidth(); ++x)
            if (aBefore.GetRed(x, y) != aAfter.GetRed(x, y) || aBefore.GetGreen(x, y) != aAfter.GetGreen(x, y) ||
                aBefore.GetBlue(x, y) != aAfter.GetBlue(x, y))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

/// Rows of aArea in which some pixel has a colour of its own (not black, white or a grey of
/// the menu's theme): only the menu pictures bring such pixels.
int ColouredRows(const wxImage& aImage, const wxRect& aArea)
{
    int rows = 0;
    for (int y = aArea.GetTop(); y <= aArea.GetBottom(); ++y)
        for (int x = aArea.GetLeft(); x <= aArea.GetRight(); ++x)
        {
            const int r = aImage.GetRed(x, y), g = aImage.GetGreen(x, y), b = aImage.GetBlue(x, y);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 60)
            {
                ++rows;
                break;
            }
        }
    return rows;
}
} // namespace

TEST_F(PlotMenu, ARightClickOpensTheMenuAndAKeyPicksAnEntryThatReachesThePlot)
{
    const wxRect  screen(0, 0, 1280, 1024);
    const wxImage before = GrabScreen(screen);
    const wxPoint click(200, 150);
    const wxPoint clickOnScreen = window->ClientToScreen(click);
    wxImage       open;
    RightClick(click, [&] {
        // The menu is drawn on its next frame.
        EXPECT_TRUE(WaitFor([&] {
            open = GrabScreen(screen);
            return !ChangedArea(before, open).IsEmpty();
        }));
        // The first entry, "Detail pomocí výřezu", arms the zoom window.
        sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    ASSERT_TRUE(open.IsOk());
    // The menu stands right of and below the click, as tall as its 19 entries need.
    const wxRect menu = ChangedArea(before, open);
    ASSERT_FALSE(menu.IsEmpty()) << "nothing appeared on the screen";
    EXPECT_NEAR(menu.GetLeft(), clickOnScreen.x, 12);
    EXPECT_NEAR(menu.GetTop(), clickOnScreen.y, 12);
    EXPECT_GT(menu.GetHeight(), 19 * 15);
    EXPECT_GT(menu.GetWidth(), 100);
    // The pictures stand in the menu's left strip: 17 entries of the first level carry one,
    // each some 12 rows of colour.
    const wxRect strip(menu.GetLeft(), menu.GetTop(), 40, menu.GetHeight());
    EXPECT_GT(ColouredRows(open, strip), 17 * 8) << "the menu shows its pictures";
    const wxRect shown = menu.Union(frame->GetScreenRect()).Intersect(screen);
    SaveScreenshot(open.GetSubImage(shown), "contour-menu");

    SettleWindows(10);
    EXPECT_EQ(Plot().GetToolState(), 0) << "the zoom window is armed";
}

TEST_F(PlotMenu, EveryPicturedEntryShowsItsPictureWhateverTheDesktopSays)
{
    CPlotMenuBitmaps pictures;
    pictures.LoadMenuBitmaps();
    EXPECT_EQ(pictures.GetLoadedCount(), 28);
    CPlotMenuState state;
    state.bodies = true;
    const std::unique_ptr<wxMenu> menu = BuildPlotContextMenu(PlotContextMenu(state), &pictures);
    int pictured = 0;
    const std::function<void(wxMenu&)> walk = [&](wxMenu& aMenu) {
        for (wxMenuItem* item : aMenu.GetMenuItems())
        {
            if (item->GetBitmap().IsOk())
            {
                ++pictured;
                EXPECT_EQ(item->GetBitmap().GetSize(), wxSize(16, 16)) << item->GetItemLabelText();
                EXPECT_TRUE(ShowsImageAlways(*item)) << item->GetItemLabelText();
            }
            if (wxMenu* inner = item->GetSubMenu())
                walk(*inner);
        }
    };
    walk(*menu);
    EXPECT_EQ(pictured, 27) << "every picture but the separator's";

    // Without the picture files the menu is the same, without pictures.
    SetPlotPictureFolder("/nonexistent");
    pictures.LoadMenuBitmaps();
    EXPECT_EQ(pictures.GetLoadedCount(), 0);
    const std::unique_ptr<wxMenu> plain = BuildPlotContextMenu(PlotContextMenu(state), &pictures);
    EXPECT_EQ(plain->GetMenuItemCount(), menu->GetMenuItemCount());
    EXPECT_FALSE(plain->FindItemByPosition(0)->GetBitmap().IsOk());
}

// --- the style dialogs, each from its command -------------------------------------------------

TEST_F(PlotMenu, TheTitleStyleDialogRenamesTheShownTitle)
{
    const wxImage before = GrabClientArea(*window);
    wxCommandEvent show(wxEVT_MENU, 39013);
    ASSERT_TRUE(window->ProcessWindowEvent(show));
    RunDialog(39014, [](wxDialog& d) { Type(d, 10091, wxString::FromUTF8("Kalení v oleji, 12 s")); });
    CTitle* title = Plot().GetTitle();
    EXPECT_EQ(title->GetTitle(), L"Kalení v oleji, 12 s");
    ASSERT_TRUE(title->IsVisible());
    const int band = Plot().GetViewport().GetTitleHeight();
    ASSERT_GT(band, 10);
    // The band now holds dark text where the plot was white before.
    const wxImage after = GrabClientArea(*window);
    int dark = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < after.GetWidth(); ++x)
            dark += after.GetRed(x, y) < 100 && after.GetGreen(x, y) < 100 && after.GetBlue(x, y) < 100;
    EXPECT_GT(dark, 50);
    EXPECT_FALSE(ChangedArea(before, after).IsEmpty());
    SaveScreenshot(after, "contour-style-applied");
}

TEST_F(PlotMenu, TheMaterialLegendDialogRetitlesTheLegend)
{
    ASSERT_NE(dynamic_cast<CDisScale*>(Plot().GetScale()), nullptr);
    RunDialog(39012, [](wxDialog& d) { Type(d, 10084, wxString::FromUTF8("Materiál přípravku")); });
    EXPECT_EQ(Plot().GetScale()->GetTitle(), L"Materiál přípravku");
}

TEST_F(PlotMenu, TheLimitsDialogNarrowsTheShownRange)
{
    // The right end at 35 mm, typed in the plot's length unit, cuts the material block off.
    const double factor = Plot().GetUserOptions().GetLengthFactor();
    RunDialog(39041, [&](wxDialog& d) { Type(d, 1004, wxString::FromCDouble(0.035 * factor)); });
    const double* block = Plot().GetPlacement();
    EXPECT_TRUE(std::abs(block[0] - 0.035) < 1e-9 || std::abs(block[2] - 0.035) < 1e-9)
        << block[0] << " " << block[2];
}

TEST_F(PlotMenu, TheValueLabelDialogRewritesTheLabelOnTheBar)
{
    const CPoint core = WorldToScreen(Plot().GetViewport(), Plot().GetFirstBody()->ModelToView({0.002, 0.030}));
    CLabel* label = Plot().PlaceValueLabelAt(core.x, core.y);
    ASSERT_NE(label, nullptr);
    label->EndMove();
    RunDialog(39025, [](wxDialog& d) { Type(d, 10098, wxString::FromUTF8("jádro ~780 °C")); });
    EXPECT_EQ(label->GetText(), L"jádro ~780 °C");
}

TEST_F(PlotMenu, ANewTextWindowKeepsTheTextTypedIntoItsDialog)
{
    RunDialog(39024, [](wxDialog& d) {
        auto* editor = dynamic_cast<wxRichTextCtrl*>(d.FindWindow(10069));
        ASSERT_NE(editor, nullptr);
        editor->SetFocus();
        editor->SetValue(wxString::FromUTF8("Olej 60 °C, 0,3 m/s"));
    });
    CTextLabel* window = nullptr;
    for (int i = 0; i < Plot().GetObjectCount(); ++i)
        if (Plot().GetObjectAt(i)->IsType(kKindTextWindow))
            window = static_cast<CTextLabel*>(Plot().GetObjectAt(i));
    ASSERT_NE(window, nullptr) << "OK keeps the new window";
    EXPECT_EQ(window->GetDisplayText(), L"Olej 60 °C, 0,3 m/s");
}

TEST_F(PlotMenu, TheDimensionDialogRewritesTheProfilesLabel)
{
    const CPoint middle = WorldToScreen(Plot().GetViewport(), Plot().GetFirstBody()->ModelToView({0.010, 0.030}));
    Plot().CreateProfileAt(middle.x, middle.y);
    CProfileLabel* label = nullptr;
    for (int i = 0; i < Plot().GetObjectCount(); ++i)
        if (Plot().GetObjectAt(i)->IsType(kKindProfileLabel))
            label = static_cast<CProfileLabel*>(Plot().GetObjectAt(i));
    ASSERT_NE(label, nullptr);
    RunDialog(39031, [](wxDialog& d) { Type(d, 10098, wxString::FromUTF8("průměr 40 mm")); });
    EXPECT_EQ(label->GetText(), L"průměr 40 mm");
}

TEST_F(PlotMenu, TheBodySheetHidesABodyAndTheSymbolWithoutRebuilding)
{
    CBody* bar = Plot().GetFirstBody();
    const CPoint core = WorldToScreen(Plot().GetViewport(), bar->ModelToView({0.002, 0.030}));
    const wxImage before = GrabClientArea(*window);
    ASSERT_NE(before.GetGreen(core.x, core.y) + before.GetBlue(core.x, core.y), 2 * 255) << "the bar is drawn there";
    Plot().ZoomInAt(320, 240);
    RunDialog(39019, [](wxDialog& d) {
        ClickCheckBox(d, 1007, false);  // the bar's own page comes first
        ClickCheckBox(d, 1008, false);
    });
    EXPECT_EQ(Plot().GetFirstBody(), bar) << "no rebuild";
    EXPECT_EQ(Plot().GetHistoryCount(), 2) << "the zoom history stays";
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(Plot().GetCoordinateSymbol()->IsVisible());
    const wxImage after = GrabClientArea(*window);
    EXPECT_EQ(after.GetRed(core.x, core.y), 255);
    EXPECT_EQ(after.GetGreen(core.x, core.y), 255);
    EXPECT_EQ(after.GetBlue(core.x, core.y), 255);
}

TEST_F(PlotMenu, AMirrorChosenInTheSheetRebuildsTheBodiesMirrored)
{
    const int nodes = Plot().GetFirstBody()->GetWorldNodeList()->GetCount();
    LOGFONT font = Plot().GetScale()->GetTitleFont();
    SetFaceName(font, u"Liberation Serif");
    font.lfHeight = -19;
    Plot().GetScale()->SetTitleFont(font);
    Plot().SetScaleTitle(L"Materiál");
    Plot().ZoomInAt(320, 240);
    RunDialog(39019, [](wxDialog& d) {
        auto& sheet = dynamic_cast<CDlgBodySheet&>(d);
        ASSERT_GT(sheet.GetPageCount(), 2) << "the mirror and 3D page follows the bodies' pages";
        sheet.GetBookCtrl()->SetSelection(size_t(sheet.GetPageCount() - 1));
        ClickRadioButton(d, 10105);
    });
    ASSERT_NE(Plot().GetSymmetryCopy(), nullptr);
    EXPECT_EQ(Plot().GetFirstBody()->GetWorldNodeList()->GetCount(), 2 * nodes);
    EXPECT_EQ(Plot().GetHistoryCount(), 1) << "back at the first view";
    ASSERT_NE(Plot().GetScale(), nullptr);
    EXPECT_EQ(Plot().GetScale()->GetTitle(), L"Materiál") << "the legend keeps its style";
    EXPECT_EQ(std::u16string(Plot().GetScale()->GetTitleFont().lfFaceName), u"Liberation Serif");
    EXPECT_EQ(Plot().GetScale()->GetTitleFont().lfHeight, -19);
}

TEST_F(PlotMenu, EveryValueDisplayTurnedOffInTheSheetHidesTheLegend)
{
    ASSERT_TRUE(Plot().GetScale()->IsVisible());
    RunDialog(39019, [](wxDialog& d) {
        auto& sheet = dynamic_cast<CDlgBodySheet&>(d);
        // Row 4 of a scalar body is its contour colours, of a material body its materials; a
        // click on a row's label switches it on every body.
        for (int page : {0, 1})
        {
            auto* grid = dynamic_cast<CObjectGrid*>(sheet.GetPage(page)->FindWindow(10103));
            ASSERT_NE(grid, nullptr);
            grid->onCellClick(4, 0);
        }
    });
    EXPECT_FALSE(Plot().HasValueDisplay());
    EXPECT_FALSE(Plot().GetScale()->IsVisible());
}

TEST_F(PlotMenu, CancelledDialogsLeaveThePlotAsItWas)
{
    CBody*  bar = Plot().GetFirstBody();
    CScale* legend = Plot().GetScale();
    Plot().ZoomInAt(320, 240);
    CancelDialog(39019, [](wxDialog& d) {
        ClickCheckBox(d, 1007, false);
        ClickCheckBox(d, 1008, false);
    });
    CancelDialog(39012, [](wxDialog& d) { Type(d, 10084, "jiný"); });
    CancelDialog(39014, [](wxDialog& d) { Type(d, 10091, "jiný"); });
    EXPECT_EQ(Plot().GetFirstBody(), bar);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(Plot().GetCoordinateSymbol()->IsVisible());
    EXPECT_EQ(Plot().GetHistoryCount(), 2);
    EXPECT_EQ(Plot().GetScale(), legend);
    EXPECT_NE(legend->GetTitle(), L"jiný");
    EXPECT_NE(Plot().GetTitle()->GetTitle(), L"jiný");
}

TEST_F(PlotMenu, TheLegendStyleOfAPlotWithoutLegendOpensNoDialog)
{
    Plot().DeleteScale();
    // A dialog would run its loop within the command; the look comes from the first loop that
    // runs after the command has begun.
    bool looked = false, opened = false;
    wxTheApp->CallAfter([&] {
        looked = true;
        if (wxDialog* dialog = ModalDialog())
        {
            opened = true;
            dialog->EndModal(wxID_CANCEL);
        }
    });
    wxCommandEvent command(wxEVT_MENU, 39012);
    EXPECT_TRUE(window->ProcessWindowEvent(command));
    ASSERT_TRUE(WaitFor([&] { return looked; }));
    EXPECT_FALSE(opened);
}

TEST_F(PlotMenu, TheColourLegendDialogOfTheBarAloneSetsTitleAndDecimals)
{
    window->SetModel(QuenchedBar(), nullptr, nullptr);
    SettlePlot(Plot());
    ASSERT_NE(dynamic_cast<CConScale*>(Plot().GetScale()), nullptr);
    RunDialog(39012, [](wxDialog& d) {
        Type(d, 10084, wxString::FromUTF8("Teplota °C"));
        auto* decimals = dynamic_cast<wxChoice*>(d.FindWindow(10089));
        ASSERT_NE(decimals, nullptr);
        decimals->SetStringSelection("3");
    });
    auto* ramp = dynamic_cast<CConScale*>(Plot().GetScale());
    EXPECT_EQ(ramp->GetTitle(), L"Teplota °C");
    EXPECT_EQ(ramp->GetDecimals(), 3);
    EXPECT_EQ(ramp->FormatValue(quenched_bar::kCoreC), L"780.000");
}
