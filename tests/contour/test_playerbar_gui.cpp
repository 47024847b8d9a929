// The frame player in a plot window: synthetic frames opened on the dialogs' plot window, the
// toolbar at its bottom, its buttons enabled by the frame and pressed with the mouse, its
// slider and its text line following the frames.
#include "contour/plot/wx/contourwnd.h"
#include "contour/plot/wx/playertoolbar.h"
#include "tests/contour/quenchedbar.h"
#include "tests/contour/syntheticframes.h"
#include "ui/commandids.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/uiaction.h>

#include <memory>

using namespace ContourSpace;

namespace
{
class PlayerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Přehrávač", wxPoint(0, 0), wxSize(640, 480));
        window = new CContourWnd(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
        window->InitManager();
        window->SetModel(QuenchedBar(), nullptr, nullptr);
        frame->Show();
        frame->Raise();
        SettlePlot(Plot());
        ASSERT_TRUE(window->IsPlotBound());
    }
    void TearDown() override
    {
        window->ReleaseManager();
        frame->Destroy();
        SettleWindows();
    }

    CContourManager& Plot() const { return *window->GetManager(); }
    CToolBarEx*      Bar() const { return window->GetPlayerBar().GetBarWindow(); }
    wxWindow&        Button(int aId) const { return *Bar()->FindWindow(CommandId(aId)); }
    /// The buttons' enabled states, first frame to last frame, after the window's UI update.
    std::vector<bool> Enabled() const
    {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        std::vector<bool> states;
        for (int id = kCmdFirstFrame; id <= kCmdLastFrame; ++id)
            states.push_back(Button(id).IsEnabled());
        return states;
    }
    void Click(int aId)
    {
        sim.MouseMove(Button(aId).GetScreenRect().GetPosition() + wxPoint(12, 12));
        SettleWindows(3);
        sim.MouseClick();
        SettleWindows(3);
    }

    wxFrame*            frame = nullptr;
    CContourWnd*        window = nullptr;  ///< owned by the frame
    wxUIActionSimulator sim;
};
} // namespace

TEST_F(PlayerWindow, TheToolbarStandsAtTheBottomAndTheFrameAboveIt)
{
    ASSERT_TRUE(window->OpenFrames(std::make_unique<SyntheticFrames>(0, 5, 320, 240, true)));
    ASSERT_NE(Bar(), nullptr);
    SettleWindows();
    const wxSize client = window->GetClientSize();
    const int    height = Bar()->GetBarHeight();
    EXPECT_GE(height, Button(kCmdFirstFrame).GetSize().y);
    EXPECT_EQ(Bar()->GetRect(), wxRect(0, client.y - height, client.x, height));
    EXPECT_EQ(Plot().GetPlotRect().bottom, client.y - height);
    EXPECT_EQ(Bar()->GetItemLeft(), Button(kCmdLastFrame).GetRect().GetRight() + 1);
    const wxRect slider = Bar()->GetSlider()->GetRect();
    EXPECT_EQ(slider.GetLeft(), Bar()->GetItemLeft() + CToolBarEx::kSeparator + 100);
    EXPECT_EQ(slider.GetRight() + 1, client.x);
    EXPECT_EQ(Bar()->GetFrameText(), wxString::FromUTF8("snímek 0"));

    // The first frame, its own size, centred in the area above the bar.
    const wxImage shown = GrabClientArea(*window);
    const int middle = (client.y - height) / 2;
    EXPECT_EQ(shown.GetGreen(client.x / 2, middle), 200);
    EXPECT_EQ(shown.GetBlue(client.x / 2, middle), 50);
    EXPECT_EQ(shown.GetGreen(client.x / 2 - 170, middle), 255) << "white beside the frame";
    SaveScreenshot(shown, "contour-player");

    // A new model closes the player: the bar goes and the plot comes back.
    window->SetModel(QuenchedBar(), nullptr, nullptr);
    SettlePlot(Plot());
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_FALSE(Plot().GetPlayer().IsVideo());
    EXPECT_EQ(Plot().GetPlotRect().bottom, client.y);
}

TEST_F(PlayerWindow, ButtonsAndSliderStepThroughTheFramesAsTheirRulesAllow)
{
    ASSERT_TRUE(window->OpenFrames(std::make_unique<SyntheticFrames>(0, 5, 320, 240, true)));
    SettleWindows();
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, true, true})) << "at the first frame";

    Click(kCmdLastFrame);
    EXPECT_EQ(Plot().GetPlayer().GetCurrentFrame(), 4);
    EXPECT_TRUE(WaitFor([&] { return Bar()->GetFramePosition() == 4 && Bar()->GetFrameText().EndsWith("4"); }));
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, false, false})) << "at the last frame";

    // A line to the left on the slider shows frame 3.
    wxScrollEvent left(wxEVT_SCROLL_LINEUP, CommandId(kCmdFrameSlider), 3, wxHORIZONTAL);
    left.SetEventObject(Bar()->GetSlider());
    Bar()->GetSlider()->ProcessWindowEvent(left);
    EXPECT_EQ(Plot().GetPlayer().GetCurrentFrame(), 3);

    // Played backwards the frames run down to the first, where the play stops.
    Click(kCmdPlayBackwards);
    EXPECT_TRUE(WaitFor([&] { return Plot().GetPlayer().GetPlayMode() == kPlayStopped; }));
    EXPECT_EQ(Plot().GetPlayer().GetCurrentFrame(), 0);
    EXPECT_TRUE(WaitFor([&] { return Bar()->GetFramePosition() == 0; }));
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, true, true}));
}
