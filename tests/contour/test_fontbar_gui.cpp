// The font bar and the image buttons on a display: the bar embedded in a dialog in place of a
// placeholder, what it shows for a stored font and gives back after the user's changes, its
// colour buttons through the scripted colour picker, Enter and Escape as the dialog's OK and
// Cancel, and the buttons' pictures with their colour stripes.
#include "contour/plot/wx/dlgfontctrl.h"
#include "contour/plot/wx/plotcursors.h"
#include "contour/plot/wx/plotimages.h"
#include "contour/plot/wx/sxbutton.h"
#include "platform/prompt.h"
#include "ui/draw/wxgdi.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace ContourSpace;

namespace
{
const std::filesystem::path kPictures = std::filesystem::path(KALORIX_SOURCE_DATA) / "pictures";

LOGFONT StoredFont(const char16_t* aFace, int aPoints, int aWeight)
{
    LOGFONT font;
    SetFaceName(font, aFace);
    font.lfHeight = FontPointsToHeight(aPoints, ScreenPixelsPerInch());
    font.lfWeight = aWeight;
    return font;
}

/// A dialog with a text and a placeholder below it where the bar goes, counting the bar's
/// notifications and remembering which button ended it.
class CBarHost : public wxDialog
{
public:
    explicit CBarHost(int aFlags)
        : wxDialog(nullptr, wxID_ANY, wxS("Písmo popisek")), m_bar(this, aFlags)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, wxS("Text a styl ")), 0, wxALL, 8);
        auto* placeholder = new wxStaticText(this, 10097, wxString());
        column->Add(placeholder, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        SetSizer(column);
        Bind(EVT_FONTBAR_CHANGED, [this](wxCommandEvent& e) {
            EXPECT_EQ(e.GetId(), kFontBarId);
            EXPECT_EQ(e.GetEventObject(), &m_bar);
            ++m_notifications;
        });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_ended = e.GetId(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_ended = e.GetId(); }, wxID_CANCEL);
        m_created = m_bar.CreateEmbedded(10097, this);
        column->SetSizeHints(this);
        Show();
        EXPECT_TRUE(WaitUntilDrawn(*this)) << "the dialog did not appear";
    }

    CDlgFontCtrl m_bar;
    bool         m_created = false;
    int          m_notifications = 0;
    int          m_ended = 0;
};

void PressKey(wxWindow& aWindow, int aKey)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = aKey;
    event.SetEventObject(&aWindow);
    aWindow.GetEventHandler()->ProcessEvent(event);
}

wxColour StripeColour(CSXButtonEx& aButton)
{
    const wxImage image = aButton.GetImage().ConvertToImage();
    return wxColour(image.GetRed(8, 14), image.GetGreen(8, 14), image.GetBlue(8, 14));
}

class FontBar : public ::testing::Test
{
protected:
    void SetUp() override { SetPlotPictureFolder(kPictures); }
    void TearDown() override { SetPlotPictureFolder({}); }

    CScriptedPrompt m_prompt;
    CPromptScope    m_scope{m_prompt};
};
} // namespace

TEST_F(FontBar, TakesThePlaceholdersPlaceAndShowsTheColourButtonsItsFlagsAskFor)
{
    const struct
    {
        int  flags;
        bool fill, line;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases)
    {
        auto* host = new CBarHost(c.flags);
        ASSERT_TRUE(host->m_created);
        EXPECT_FALSE(host->FindWindow(10097)->IsShown());
        EXPECT_TRUE(host->m_bar.IsShown());
        EXPECT_EQ(host->m_bar.Button(10092)->IsShown(), c.fill) << c.flags;
        EXPECT_EQ(host->m_bar.Button(10093)->IsShown(), c.line) << c.flags;
        for (int always : {10070, 10072, 10073, 10075})
            EXPECT_TRUE(host->m_bar.Button(always)->IsShown());
        EXPECT_EQ(host->m_bar.SizeList()->GetStringSelection(), wxS("8"));
        EXPECT_EQ(host->m_bar.CharSetList()->GetStringSelection(), wxS("Západní"));
        EXPECT_EQ(host->m_bar.FaceList()->GetSelection(), 0);
        if (c.flags == 3)
            SaveScreenshot(*host, "contour-fontbar");
        host->Destroy();
    }
    CDlgFontCtrl orphan(nullptr, 0);
    EXPECT_FALSE(orphan.CreateEmbedded(12345, nullptr));
}

TEST_F(FontBar, AStoredFontComesBackAfterTheUsersChangeWithItsOwnFaceAndWeight)
{
    CBarHost host(3);
    LOGFONT medium = StoredFont(u"Times New Roman", 12, 500);
    medium.lfCharSet = 238;
    medium.lfUnderline = 1;
    host.m_bar.SetFont(medium, RGB(0, 0, 200));
    EXPECT_EQ(host.m_bar.FaceList()->GetStringSelection(), wxS("Times New Roman"));
    EXPECT_EQ(host.m_bar.CharSetList()->GetStringSelection(), wxS("Středoevropský"));
    EXPECT_FALSE(host.m_bar.Button(10070)->IsChecked());
    EXPECT_TRUE(host.m_bar.Button(10073)->IsChecked());

    ClickWithMouse(*host.m_bar.Button(10072));
    ASSERT_EQ(host.m_notifications, 1);
    EXPECT_TRUE(host.m_bar.Button(10072)->IsChecked());
    LOGFONT back;
    COLORREF colour = 0;
    host.m_bar.GetFont(back, colour);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"Times New Roman");
    EXPECT_EQ(back.lfWeight, FW_NORMAL);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderline, 1);
    EXPECT_EQ(back.lfHeight, medium.lfHeight);
    EXPECT_EQ(back.lfCharSet, 238);
    EXPECT_EQ(colour, RGB(0, 0, 200));

    // A size no item begins with is added and kept; picking another size is announced.
    host.m_bar.SetFont(StoredFont(u"Arial", 13, 700), colour);
    EXPECT_EQ(host.m_bar.SizeList()->GetStringSelection(), wxS("13"));
    EXPECT_TRUE(host.m_bar.Button(10070)->IsChecked());
    ChooseItem(*host.m_bar.SizeList(), host.m_bar.SizeList()->FindString(wxS("24")));
    ChooseItem(*host.m_bar.CharSetList(), 1);
    EXPECT_EQ(host.m_notifications, 3);
    host.m_bar.GetFont(back, colour);
    EXPECT_EQ(back.lfHeight, FontPointsToHeight(24, ScreenPixelsPerInch()));
    EXPECT_EQ(back.lfCharSet, 177);
    EXPECT_EQ(back.lfWeight, FW_BOLD);

    // The underline of a font that has none, on and off again by its button.
    EXPECT_FALSE(host.m_bar.Button(10073)->IsChecked());
    for (int underline : {1, 0})
    {
        ClickWithMouse(*host.m_bar.Button(10073));
        EXPECT_EQ(host.m_bar.Button(10073)->IsChecked(), underline == 1);
        host.m_bar.GetFont(back, colour);
        EXPECT_EQ(back.lfUnderline, underline);
    }
}

TEST_F(FontBar, ColourButtonsPickTheirColourAndShowItInTheirStripe)
{
    CBarHost host(3);
    host.m_bar.SetFillColour(RGB(10, 20, 30));
    EXPECT_EQ(StripeColour(*host.m_bar.Button(10092)), wxColour(10, 20, 30));
    EXPECT_EQ(StripeColour(*host.m_bar.Button(10075)), wxColour(255, 0, 0));  // the bar's first text colour

    m_prompt.m_colours = {RGB(0, 128, 0), std::nullopt};
    ClickWithMouse(*host.m_bar.Button(10093));
    EXPECT_EQ(host.m_bar.GetLineColour(), RGB(0, 128, 0));
    EXPECT_EQ(StripeColour(*host.m_bar.Button(10093)), wxColour(0, 128, 0));
    ClickWithMouse(*host.m_bar.Button(10092));  // cancelled
    EXPECT_EQ(host.m_bar.GetFillColour(), RGB(10, 20, 30));
    EXPECT_EQ(host.m_notifications, 2);
    EXPECT_EQ(m_prompt.m_colourRequests, (std::vector<std::uint32_t>{RGB(255, 255, 255), RGB(10, 20, 30)}));
}

TEST_F(FontBar, EnterAndEscapeAreTheDialogsOkAndCancelAndNothingElsewhere)
{
    CBarHost host(0);
    PressKey(*host.m_bar.FaceList(), WXK_RETURN);
    EXPECT_EQ(host.m_ended, wxID_OK);
    PressKey(*host.m_bar.SizeList(), WXK_ESCAPE);
    EXPECT_EQ(host.m_ended, wxID_CANCEL);

    wxFrame frame(nullptr, wxID_ANY, wxS("bar"));
    auto* placeholder = new wxWindow(&frame, 10097, wxPoint(12, 20), wxSize(10, 10));
    int ended = 0;
    frame.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { ended = e.GetId(); });
    auto* bar = new CDlgFontCtrl(&frame, 0);
    ASSERT_TRUE(bar->CreateEmbedded(placeholder, &frame));
    EXPECT_EQ(bar->GetPosition(), wxPoint(12, 20));
    PressKey(*bar->FaceList(), WXK_RETURN);
    PressKey(*bar->FaceList(), WXK_ESCAPE);
    EXPECT_EQ(ended, 0);
    bar->Destroy();
}

TEST(PlotButtonImages, ArePicturesAtTheirSizesWithADrawnStandInAndAColourStripe)
{
    for (const bool shipped : {true, false})
    {
        SetPlotPictureFolder(shipped ? kPictures : std::filesystem::path("/nonexistent"));
        for (unsigned id : {10200u, 10201u, 10202u, 10233u, 10234u, 10235u, 10238u})
        {
            const wxImage image = PlotButtonImage(id);
            ASSERT_TRUE(image.IsOk()) << id;
            EXPECT_EQ(image.GetSize(), PlotButtonImageSize(id)) << id;
            int inked = 0;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x)
                    inked += image.GetAlpha(x, y) > 128;
            EXPECT_GT(inked, 8) << id << (shipped ? " shipped" : " drawn");
            EXPECT_LT(inked, image.GetWidth() * image.GetHeight() / 2) << id;
        }
        const wxImage stripe = PlotColourButtonImage(10233, RGB(1, 2, 3));
        for (const wxPoint inside : {wxPoint(1, 13), wxPoint(15, 15)})
        {
            EXPECT_EQ(stripe.GetAlpha(inside.x, inside.y), wxALPHA_OPAQUE);
            EXPECT_EQ(stripe.GetBlue(inside.x, inside.y), 3);
        }
        for (const wxPoint outside : {wxPoint(0, 14), wxPoint(16, 14), wxPoint(8, 16)})
            EXPECT_FALSE(stripe.GetAlpha(outside.x, outside.y) == wxALPHA_OPAQUE && stripe.GetBlue(outside.x, outside.y) == 3);
    }
    SetPlotPictureFolder({});
    EXPECT_FALSE(PlotButtonImage(10236).IsOk());
}

TEST(SXButton, FocusFrameInsetGrowsWithSmallButtonsOnly)
{
    const struct
    {
        wxSize size;
        int    inset;
    } cases[] = {{{8, 30}, 2}, {{14, 14}, 3}, {{40, 40}, 3}, {{15, 20}, 3}, {{30, 4}, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CSXButton::FocusInset(c.size), c.inset) << c.size.x << "x" << c.size.y;
}

TEST(SXButton, AClickEndingOutsideTheButtonIsNoClickAndACheckedButtonDrawsPressed)
{
    wxFrame frame(nullptr, wxID_ANY, wxS("buttons"));
    auto* panel = new wxPanel(&frame);
    auto* button = new CSXButtonEx(panel, 10070, wxString(), wxPoint(0, 0), wxSize(30, 30));
    button->SetBitmap(wxBitmap(PlotButtonImage(10200)), 13, 13);
    int clicks = 0;
    frame.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    frame.Show();
    ASSERT_TRUE(WaitUntilDrawn(frame));  // the keys go to it through the X server

    ClickWithMouse(*button);
    EXPECT_EQ(clicks, 1);
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    down.SetPosition({5, 5});
    up.SetPosition({60, 5});  // released beside the button
    button->GetEventHandler()->ProcessEvent(down);
    button->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(clicks, 1);

    // Space clicks the focused button; Tab moves on to the next one.
    auto* next = new CSXButtonEx(panel, 10072, wxS("I"), wxPoint(40, 0), wxSize(30, 30));
    button->SetFocus();
    SettleWindows(3);
    wxUIActionSimulator keys;
    keys.Char(' ');
    SettleWindows(3);
    EXPECT_EQ(clicks, 2);
    keys.Char(WXK_TAB);
    SettleWindows(3);
    EXPECT_EQ(wxWindow::FindFocus(), next);

    ASSERT_TRUE(WaitUntilDrawn(*button));
    const wxImage raised = GrabClientArea(*button);
    button->SetChecked(true);
    ASSERT_TRUE(WaitUntilDrawn(*button));
    const wxImage pushed = GrabClientArea(*button);
    ASSERT_EQ(raised.GetSize(), pushed.GetSize());
    EXPECT_NE(std::memcmp(raised.GetData(), pushed.GetData(), raised.GetWidth() * raised.GetHeight() * 3), 0);
}

TEST(SXButton, AMappedBitmapShowsItsBackgroundAsTheButtonFaceAndWhiteWhenDisabled)
{
    // A magenta square with a black dot in the middle.
    wxImage picture(10, 10);
    picture.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 255);
    picture.SetRGB(wxRect(4, 4, 2, 2), 0, 0, 0);
    wxFrame frame(nullptr, wxID_ANY, wxS("buttons"));
    auto* button = new CSXButton(&frame, 10238, wxString(), wxPoint(0, 0), wxSize(30, 30));
    ASSERT_TRUE(button->SetBitmap(wxBitmap(picture), 10, 10, RGB(255, 0, 255)));
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxImage normal = button->GetImage().ConvertToImage();
    EXPECT_EQ(wxColour(normal.GetRed(0, 0), normal.GetGreen(0, 0), normal.GetBlue(0, 0)), face);
    EXPECT_EQ(normal.GetRed(4, 4), 0) << "the dot stays";
    const wxImage disabled = button->GetDisabledImage().ConvertToImage();
    EXPECT_EQ(wxColour(disabled.GetRed(0, 0), disabled.GetGreen(0, 0), disabled.GetBlue(0, 0)), *wxWHITE);
    EXPECT_LT(disabled.GetRed(4, 4), 255) << "the dot stays, greyed";

    // An icon takes the bitmap's place.
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture));
    button->SetIcon(icon);
    EXPECT_TRUE(button->GetIcon().IsOk());
    EXPECT_TRUE(button->SetBitmap(wxBitmap(picture), 10, 10, RGB(255, 0, 255)));
    EXPECT_FALSE(button->GetIcon().IsOk()) << "a bitmap clears the icon";
}

TEST(SXButton, TheDefaultFrameTheColourMarkAndTheFocusRectangleAreDrawn)
{
    wxFrame frame(nullptr, wxID_ANY, wxS("buttons"), wxPoint(0, 0), wxSize(200, 100));
    auto* panel = new wxPanel(&frame);
    auto* button = new CSXButton(panel, 10238, wxString(), wxPoint(10, 10), wxSize(40, 30));
    auto* other = new CSXButton(panel, 10239, wxS("B"), wxPoint(60, 10), wxSize(40, 30));
    button->SetDefaultLook(true);
    button->SetColorMark(true, RGB(255, 0, 0));
    frame.Show();
    ASSERT_TRUE(WaitUntilDrawn(*button));
    const wxImage drawn = GrabClientArea(*button);
    const auto isRed = [&](int x, int y) {
        return drawn.GetRed(x, y) == 255 && drawn.GetGreen(x, y) == 0 && drawn.GetBlue(x, y) == 0;
    };
    EXPECT_EQ(drawn.GetRed(0, 0) + drawn.GetGreen(0, 0) + drawn.GetBlue(0, 0), 0) << "the black frame";
    EXPECT_EQ(drawn.GetRed(39, 15) + drawn.GetGreen(39, 15) + drawn.GetBlue(39, 15), 0);
    // Inside the frame: rows 1 to 8, 8 red pixels down to 1.
    EXPECT_TRUE(isRed(1, 1) && isRed(8, 1));
    EXPECT_FALSE(isRed(9, 1));
    EXPECT_TRUE(isRed(1, 8));
    EXPECT_FALSE(isRed(2, 8));
    EXPECT_FALSE(isRed(1, 9));

    button->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return button->HasFocus() && button->WasFocusRectDrawn(); }));
    // Away and back before the button draws again: it is drawn whole, the rectangle with it.
    // It is held from drawing until the focus has come back: a drawing between the two changes
    // would show the rectangle for the focus coming alone.
    auto changes = std::make_shared<std::pair<int, int>>();  // focus lost, focus got
    button->Bind(wxEVT_KILL_FOCUS, [changes](wxFocusEvent& e) { ++changes->first; e.Skip(); });
    button->Bind(wxEVT_SET_FOCUS, [changes](wxFocusEvent& e) { ++changes->second; e.Skip(); });
    {
        CPaintWatch between(*button);
        button->Freeze();
        other->SetFocus();
        EXPECT_TRUE(WaitFor([&] { return changes->first == 1; }));
        button->SetFocus();
        EXPECT_TRUE(WaitFor([&] { return changes->second == 1 && button->HasFocus(); }));
        EXPECT_EQ(between.Paints(), 0) << "drawn between the two changes";
        button->Thaw();
    }
    EXPECT_TRUE(WaitUntilDrawn(*button));
    EXPECT_TRUE(button->HasFocus());
    EXPECT_TRUE(button->WasFocusRectDrawn()) << "on every drawing of the focused button";
    other->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return other->WasFocusRectDrawn(); }));
    button->Refresh();
    button->Update();
    EXPECT_FALSE(button->WasFocusRectDrawn()) << "not on the button that lost the focus";
    other->Disable();
    other->Update();
    EXPECT_FALSE(other->WasFocusRectDrawn()) << "not on a disabled button";
}
