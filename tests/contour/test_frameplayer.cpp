// The plot's frame player: which of its commands apply, where a frame is drawn, how a play
// steps and ends, and the plot that shows synthetic frames instead of itself.
#include "contour/plot/frameplayer.h"
#include "tests/contour/plotfixture.h"
#include "tests/contour/syntheticframes.h"
#include "tests/support/waitlimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

using namespace ContourSpace;

namespace
{
/// The toolbar: what was posted to it, from whichever thread.
class RecordingBar : public IPlayerBar
{
public:
    bool HasWindow() const override { return window; }
    int  GetBarHeight() const override { return height; }
    CSize GetButtonSize() const override { return {24, 22}; }
    void DestroyBarWindow() override { window = false; }
    void PostFrameText(const CString& aText) override
    {
        std::lock_guard lock(m_lock);
        texts.push_back(aText.ToUtf8());
    }
    void PostFramePosition(int aFrame) override
    {
        std::lock_guard lock(m_lock);
        positions.push_back(aFrame);
    }
    std::vector<int> Positions()
    {
        std::lock_guard lock(m_lock);
        return positions;
    }

    bool                     window = true;
    int                      height = 40;
    std::vector<std::string> texts;

private:
    std::mutex       m_lock;
    std::vector<int> positions;
};

/// Polls aDone until it holds or the wait limit passes.
bool WaitUntil(const std::function<bool()>& aDone)
{
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    while (!aDone())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
} // namespace

TEST(FramePlayerRules, CommandsApplyByTheFrameAndTheMode)
{
    struct Case
    {
        int  current, mode;
        bool first, back, stop, forwards, last;
    };
    // Frames 10 to 14.
    const Case cases[] = {
        {10, kPlayStopped, false, false, false, true, true},    // backwards from the first: disabled
        {12, kPlayStopped, true, true, false, true, true},
        {14, kPlayStopped, true, true, false, false, false},    // forwards from the last: disabled
        {12, kPlayForwards, false, false, true, false, false},  // playing: only stop
        {12, kPlayBackwards, false, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        const auto enabled = [&](int aCommand) { return PlayerCommandEnabled(aCommand, true, c.current, 10, 5, c.mode); };
        EXPECT_EQ(enabled(kCmdFirstFrame), c.first) << c.current << " mode " << c.mode;
        EXPECT_EQ(enabled(kCmdPlayBackwards), c.back) << c.current << " mode " << c.mode;
        EXPECT_EQ(enabled(kCmdStopPlaying), c.stop) << c.current << " mode " << c.mode;
        EXPECT_EQ(enabled(kCmdPlayForwards), c.forwards) << c.current << " mode " << c.mode;
        EXPECT_EQ(enabled(kCmdLastFrame), c.last) << c.current << " mode " << c.mode;
        EXPECT_TRUE(enabled(kCmdFrameSlider));
    }
    for (int command : {kCmdFirstFrame, kCmdPlayBackwards, kCmdStopPlaying, kCmdPlayForwards, kCmdLastFrame, kCmdFrameSlider})
        EXPECT_FALSE(PlayerCommandEnabled(command, false, 12, 10, 5, kPlayForwards)) << "no video: " << command;
}

TEST(FramePlayerRules, AFrameIsScaledDownOnlyAndCentred)
{
    struct Case
    {
        CRect plot;
        int   width, height;
        CRect drawn;
    };
    const Case cases[] = {
        {{0, 0, 640, 480}, 320, 240, {160, 120, 480, 360}},  // its own size, centred
        {{0, 0, 160, 240}, 320, 240, {0, 60, 160, 180}},     // half size
        {{0, 0, 640, 440}, 320, 240, {160, 100, 480, 340}},  // above a toolbar of 40 pixels
        {{0, 0, 300, 300}, 600, 200, {0, 100, 300, 200}},    // the width decides
        {{0, 0, 640, 480}, 0, 240, {0, 0, 0, 0}},            // no picture: nothing
    };
    for (const Case& c : cases)
    {
        const CRect r = FrameDrawRect(c.plot, c.width, c.height);
        EXPECT_EQ(r.left, c.drawn.left) << c.width << "x" << c.height;
        EXPECT_EQ(r.top, c.drawn.top) << c.width << "x" << c.height;
        EXPECT_EQ(r.right, c.drawn.right) << c.width << "x" << c.height;
        EXPECT_EQ(r.bottom, c.drawn.bottom) << c.width << "x" << c.height;
    }
}

TEST(FramePlayerRules, AStepPastEitherEndStopsOnThatEnd)
{
    struct Case
    {
        int  current, mode;
        int  next;
        bool ends;
    };
    // Frames 5 to 8.
    const Case cases[] = {
        {5, kPlayForwards, 6, false}, {7, kPlayForwards, 8, false}, {8, kPlayForwards, 8, true},
        {8, kPlayBackwards, 7, false}, {6, kPlayBackwards, 5, false}, {5, kPlayBackwards, 5, true},
    };
    for (const Case& c : cases)
    {
        const CPlayStep step = NextPlayFrame(c.current, c.mode, 5, 4);
        EXPECT_EQ(step.frame, c.next) << c.current << " mode " << c.mode;
        EXPECT_EQ(step.ends, c.ends) << c.current << " mode " << c.mode;
    }
}

TEST(FramePlayerRules, TheSliderMovesByLinesAndPagesWithinItsRange)
{
    struct Case
    {
        SliderMove move;
        int        position, tracked, result;
    };
    const Case cases[] = {
        {kSliderLineLeft, 5, 0, 4},  {kSliderLineLeft, 0, 0, 0},     {kSliderLineRight, 5, 0, 6},
        {kSliderLineRight, 20, 0, 20}, {kSliderPageLeft, 15, 0, 5}, {kSliderPageLeft, 4, 0, 0},
        {kSliderPageRight, 5, 0, 15}, {kSliderPageRight, 17, 0, 20}, {kSliderTrack, 5, 12, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderPosition(c.move, c.position, c.tracked, 0, 20), c.result) << c.move << " from " << c.position;
}

TEST(FramePlayerRules, TheToolbarLaysOutItsTextAndSliderAfterTheButtons)
{
    // The item after the buttons at 122, a separator of 8: the text line takes 100 pixels, the
    // slider the rest of a 600-pixel bar, 16 pixels high in the middle of 28.
    const CPlayerBarLayout layout = PlayerBarLayout(122, 8, 600, 28, 16);
    EXPECT_EQ(layout.text.left, 130);
    EXPECT_EQ(layout.text.right, 230);
    EXPECT_EQ(layout.slider.left, 230);
    EXPECT_EQ(layout.slider.right, 600);
    EXPECT_EQ(layout.slider.top, 6);
    EXPECT_EQ(layout.slider.bottom, 22);
    EXPECT_EQ(PlayerBarLayout(122, 8, 200, 28, 16).slider.right, 230) << "never narrower than nothing";
    const CSize wanted = PlayerBarWantedSize(122, 8, 28, 23);
    EXPECT_EQ(wanted.cx, 330);
    EXPECT_EQ(wanted.cy, 151);
}

TEST(FramePlayer, PlayingForwardsShowsEachFrameAndStopsOnTheLast)
{
    CFramePlayer player;
    RecordingBar bar;
    player.Open(std::make_unique<SyntheticFrames>(0, 4), &bar);
    ASSERT_TRUE(player.IsVideo());
    EXPECT_FALSE(player.IsCommandEnabled(kCmdPlayBackwards)) << "at the first frame";
    // The first step waits until the commands of a running play have been checked.
    std::mutex              lock;
    std::condition_variable checkedChanged;
    bool                    checked = false;
    std::vector<int>        shown;
    ASSERT_TRUE(player.Play(kPlayForwards, [&](int aFrame, unsigned) {
        std::unique_lock guard(lock);
        checkedChanged.wait(guard, [&] { return checked; });
        shown.push_back(aFrame);
    }));
    EXPECT_TRUE(player.IsCommandEnabled(kCmdStopPlaying));
    EXPECT_FALSE(player.IsCommandEnabled(kCmdPlayForwards));
    {
        std::lock_guard guard(lock);
        checked = true;
    }
    checkedChanged.notify_all();
    ASSERT_TRUE(WaitUntil([&] { return player.GetPlayMode() == kPlayStopped; }));
    EXPECT_EQ(player.GetCurrentFrame(), 3);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(bar.Positions(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(player.IsCommandEnabled(kCmdPlayForwards)) << "at the last frame";
    EXPECT_TRUE(player.IsCommandEnabled(kCmdPlayBackwards));
}

TEST(FramePlayer, StopReturnsOnceThePlayHasEndedAndBackwardsEndsOnTheFirst)
{
    CFramePlayer player;
    // Far more frames than a test could play through: the play is stopped on its way.
    player.Open(std::make_unique<SyntheticFrames>(5, 1000000), nullptr);
    player.SetCurrentFrame(90000);
    std::atomic<int> steps{0};
    player.Play(kPlayBackwards, [&](int, unsigned) { ++steps; });
    ASSERT_TRUE(WaitUntil([&] { return steps >= 2; }));
    player.Stop();
    EXPECT_EQ(player.GetPlayMode(), kPlayStopped);
    const int stoppedAt = player.GetCurrentFrame();
    EXPECT_LT(stoppedAt, 90000);
    EXPECT_GT(stoppedAt, 5);
    EXPECT_TRUE(player.IsCommandEnabled(kCmdPlayForwards));

    // Backwards from frame 6 ends on the first frame, 5, not below it.
    player.SetCurrentFrame(6);
    player.Play(kPlayBackwards, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return player.GetPlayMode() == kPlayStopped; }));
    EXPECT_EQ(player.GetCurrentFrame(), 5);
    player.CloseVideo();
    EXPECT_EQ(player.GetSource(), nullptr);
    EXPECT_FALSE(player.IsVideo()) << "closing ends the video";
    EXPECT_FALSE(player.IsCommandEnabled(kCmdFrameSlider));
}

TEST(FramePlayer, APlayWhoseThreadCannotStartLeavesThePlayerStopped)
{
    struct NoThreads : CFramePlayer
    {
        std::thread StartThread(std::function<void()>) override
        {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
    };
    auto player = std::make_unique<NoThreads>();
    player->Open(std::make_unique<SyntheticFrames>(0, 4), nullptr);
    bool started = true;
    EXPECT_NO_THROW(started = player->Play(kPlayForwards, nullptr));
    EXPECT_FALSE(started);
    if (player->GetPlayMode() != kPlayStopped)
    {
        ADD_FAILURE() << "the play counts as running";
        (void)player.release();  // its Stop would wait for a thread that never ran
        return;
    }
    EXPECT_TRUE(player->IsCommandEnabled(kCmdPlayForwards));
    EXPECT_FALSE(player->IsCommandEnabled(kCmdStopPlaying));
    player->Stop();
    player->CloseVideo();
}

// --- the plot that shows frames ---------------------------------------------------------------

class PlotPlayer : public PlotFixture<640, 480>
{
protected:
    /// The colour at client pixel x, y of a client area aHeight pixels tall at the bottom of
    /// the picture.
    std::vector<int> ClientPixel(int x, int y, int aHeight = kHeight) const { return PixelAt(x, y + kHeight - aHeight); }
    static std::vector<int> FrameColour(int aFrame) { return {aFrame, 200, 50}; }
    static inline const std::vector<int> kWhite = {255, 255, 255};

    RecordingBar bar;
};

TEST_F(PlotPlayer, TheFrameStandsCentredAboveTheToolbarInsteadOfThePlot)
{
    Load([] {
        auto model = std::make_unique<CFEMModel>();
        model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
        return model;
    }());
    plot.GetPlayer().Open(std::make_unique<SyntheticFrames>(0, 3, 320, 240, true), &bar);
    const CRect area = plot.GetPlotRect();
    EXPECT_EQ(area.bottom, 480 - 40) << "less the toolbar";
    EXPECT_EQ(plot.GetToolbarSize(2, 5), CSize(5 * 24, 2 * 22)) << "a window's minimum size from the buttons";
    plot.OnPaint();
    // 320 x 240 in 640 x 440: its own size, centred at (320, 220).
    EXPECT_EQ(ClientPixel(160, 100), FrameColour(0));
    EXPECT_EQ(ClientPixel(479, 339), FrameColour(0));
    EXPECT_EQ(ClientPixel(159, 100), kWhite);
    EXPECT_EQ(ClientPixel(160, 99), kWhite);
    EXPECT_EQ(ClientPixel(480, 339), kWhite);
    EXPECT_EQ(ClientPixel(479, 340), kWhite);
    EXPECT_EQ(ClientPixel(20, 20), kWhite) << "no plot drawn";
    ASSERT_FALSE(bar.texts.empty());
    EXPECT_EQ(bar.texts.back(), "snímek 0");

    // The last frame through its command; then the first again.
    EXPECT_FALSE(plot.IsPlayerCommandEnabled(kCmdFirstFrame));
    EXPECT_TRUE(plot.OnCommand(kCmdLastFrame));
    EXPECT_EQ(plot.GetPlayer().GetCurrentFrame(), 2);
    EXPECT_EQ(ClientPixel(320, 220), FrameColour(2));
    EXPECT_EQ(bar.Positions().back(), 2);
    EXPECT_TRUE(plot.OnCommand(kCmdFirstFrame));
    EXPECT_EQ(ClientPixel(320, 220), FrameColour(0));
    // The slider shows the frame at its position.
    EXPECT_TRUE(plot.OnPlayerCommand(kCmdFrameSlider, 1));
    EXPECT_EQ(ClientPixel(320, 220), FrameColour(1));

    // In a client of 160 x 240 without a toolbar: half size, centred.
    bar.window = false;
    window.width = 160;
    window.height = 240;
    plot.OnPaint();
    EXPECT_EQ(ClientPixel(0, 60, 240), FrameColour(1));
    EXPECT_EQ(ClientPixel(159, 179, 240), FrameColour(1));
    EXPECT_EQ(ClientPixel(80, 59, 240), kWhite);
    EXPECT_EQ(ClientPixel(80, 180, 240), kWhite);
}

TEST_F(PlotPlayer, PlayingDrawsEachStepOnTheGuiThreadAndANewModelEndsThePlayer)
{
    plot.GetPlayer().Open(std::make_unique<SyntheticFrames>(0, 3, 320, 240), &bar);
    EXPECT_FALSE(plot.OnEraseBackground(nullptr)) << "the window erases while frames show";
    EXPECT_TRUE(plot.OnCommand(kCmdPlayForwards));
    ASSERT_TRUE(WaitUntil([&] { return plot.GetPlayer().GetPlayMode() == kPlayStopped; }));
    EXPECT_EQ(plot.GetPlayer().GetCurrentFrame(), 2);
    // Each step's drawing waits for the GUI thread; the last one drawn shows the last frame.
    EXPECT_EQ(window.posted, 3);
    window.RunPosted();
    EXPECT_EQ(ClientPixel(320, 220), FrameColour(2));

    // A right click while frames show does nothing more than focus the window: an armed zoom
    // window, which a right click otherwise disarms, stays armed.
    plot.SetToolState(0);
    plot.OnRButtonDown(0x02, 100, 100);
    EXPECT_EQ(plot.GetToolState(), 0);
    plot.SetToolState(-1);

    // A new model destroys the toolbar, closes the video and shows the plot.
    Load([] {
        auto model = std::make_unique<CFEMModel>();
        model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
        return model;
    }());
    EXPECT_FALSE(bar.window);
    EXPECT_FALSE(plot.GetPlayer().IsVideo());
    EXPECT_EQ(plot.GetPlayer().GetSource(), nullptr);
    EXPECT_FALSE(plot.IsPlayerCommandEnabled(kCmdFrameSlider));
    EXPECT_TRUE(plot.OnEraseBackground(nullptr));
    EXPECT_EQ(plot.GetPlotRect().bottom, 480);
    EXPECT_EQ(plot.GetToolbarSize(2, 5), CSize(0, 0)) << "no toolbar window, no minimum size";
}

TEST_F(PlotPlayer, AStepQueuedBeforeAStopASliderMoveOrANewSourceIsNotDrawnAfterIt)
{
    const struct
    {
        const char*           what;
        std::function<void()> choose;
    } cases[] = {
        {"stop", [&] { EXPECT_TRUE(plot.OnCommand(kCmdStopPlaying)); }},
        {"slider", [&] { EXPECT_TRUE(plot.OnPlayerCommand(kCmdFrameSlider, 50)); }},
        {"new source",
         [&] {
             plot.GetPlayer().Open(std::make_unique<SyntheticFrames>(0, 100, 320, 240), &bar);
             plot.OnPaint();
         }},
    };
    for (const auto& c : cases)
    {
        // A play far longer than the test: its steps wait for the GUI thread, which is busy.
        plot.GetPlayer().Open(std::make_unique<SyntheticFrames>(0, 1000000, 320, 240), &bar);
        window.posted = 0;
        ASSERT_TRUE(plot.OnCommand(kCmdPlayForwards));
        ASSERT_TRUE(WaitUntil([&] { return window.posted >= 2; })) << c.what;
        c.choose();
        ASSERT_EQ(plot.GetPlayer().GetPlayMode(), kPlayStopped) << c.what;
        const int              swaps = window.swaps;
        const std::vector<int> chosen = ClientPixel(320, 220);
        window.RunPosted();
        EXPECT_EQ(window.swaps, swaps) << c.what << ": a step queued before it was drawn";
        EXPECT_EQ(ClientPixel(320, 220), chosen) << c.what;
    }
}
