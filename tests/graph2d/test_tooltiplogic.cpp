// The tooltip's decisions on a fake host: timers, showing and hiding from relayed mouse moves
// and buttons, tools and their hit tests, placement on the screen, and the text with symbol
// runs measured and painted on the recording backend.
#include "graph2d/tooltiplogic.h"

#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
/// Windows are ints at screen offsets; every window is 100 × 100 at (100·id, 0).
struct FakeHost : IToolTipHost
{
    std::map<int, int>       timers;  ///< running timers: id → delay
    std::vector<std::string> log;
    void*                    captured = nullptr;
    CString                  text;
    bool                     shown = false;
    CPoint                   placedAt;

    bool ToClient(void* aWindow, CPoint aScreen, CPoint& aClient, CRect& aClientRect) override
    {
        const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(aWindow));
        aClient = CPoint(aScreen.x - 100 * id, aScreen.y);
        aClientRect = CRect(0, 0, 100, 100);
        return true;
    }
    void StartTimer(int aId, int aMs) override { timers[aId] = aMs; }
    void StopTimer(int aId) override { timers.erase(aId); }
    void Capture(void* aWindow) override { captured = aWindow; }
    void Release() override { captured = nullptr; }
    void SetTipText(const CString& aText) override { text = aText; }
    void PlaceTip(CPoint aScreen, bool aShow) override
    {
        placedAt = aScreen;
        if (aShow)
            shown = true;
    }
    void HideTip() override { shown = false; }
    void Notify(int aCode) override { log.push_back(std::to_string(aCode - 0xF000)); }
};

void* Window(int aId)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(aId));
}

struct ToolTipFixture : ::testing::Test
{
    FakeHost      host;
    CToolTipLogic tip{host};
    CString       first = L"první", second = L"druhý";

    ToolTipFixture()
    {
        tip.SetActive(true);
        const CRect left(0, 0, 50, 100), right(50, 0, 100, 100);
        tip.AddTool(Window(1), &first, &left, 1);
        tip.AddTool(Window(1), &second, &right, 2);
    }
    void Fire(int aTimer)
    {
        ASSERT_TRUE(host.timers.count(aTimer)) << aTimer;
        if (aTimer == TOOLTIP_SHOW_TIMER)
            tip.OnShowTimer();
        else
            tip.OnHideTimer();
    }
};
} // namespace

TEST_F(ToolTipFixture, ShowsAfterTheDelayAndHidesAfterFiveSeconds)
{
    tip.MouseMove(Window(1), CPoint(110, 10), true);
    EXPECT_EQ(host.timers[TOOLTIP_SHOW_TIMER], 500);
    EXPECT_EQ(host.captured, Window(1));
    EXPECT_FALSE(host.shown);
    // Moving within the tool restarts the wait.
    tip.MouseMove(Window(1), CPoint(112, 12), true);
    Fire(TOOLTIP_SHOW_TIMER);
    EXPECT_TRUE(host.shown);
    EXPECT_EQ(host.text, L"první");
    EXPECT_EQ(host.placedAt, CPoint(112, 12));
    EXPECT_EQ(host.timers[TOOLTIP_HIDE_TIMER], 5000);
    EXPECT_FALSE(host.timers.count(TOOLTIP_SHOW_TIMER));
    Fire(TOOLTIP_HIDE_TIMER);
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(host.log, (std::vector<std::string>{"1", "2"}));  // shown, hidden
}

TEST_F(ToolTipFixture, SwitchingToolsWhileShownWaitsHalfTheDelay)
{
    tip.MouseMove(Window(1), CPoint(110, 10), true);
    Fire(TOOLTIP_SHOW_TIMER);
    tip.MouseMove(Window(1), CPoint(170, 10), true);
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(host.timers[TOOLTIP_SHOW_TIMER], 250);
    EXPECT_FALSE(host.timers.count(TOOLTIP_HIDE_TIMER));
    Fire(TOOLTIP_SHOW_TIMER);
    EXPECT_EQ(host.text, L"druhý");
    EXPECT_EQ(host.log, (std::vector<std::string>{"1", "2", "1"}));
}

TEST_F(ToolTipFixture, ButtonsAndLeavingEndTheTip)
{
    tip.MouseMove(Window(1), CPoint(110, 10), true);
    Fire(TOOLTIP_SHOW_TIMER);
    tip.ButtonDown();
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(host.captured, nullptr);
    EXPECT_TRUE(host.timers.empty());
    EXPECT_NE(tip.GetCurrentTool(), nullptr);  // the tool stays current

    tip.MouseMove(Window(1), CPoint(170, 10), true);
    tip.MouseMove(Window(1), CPoint(500, 10), true);  // outside every tool
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    EXPECT_TRUE(host.timers.empty());
    // A window that is not the owner's, or an inactive owner: the same.
    tip.MouseMove(Window(1), CPoint(110, 10), true);
    tip.MouseMove(Window(1), CPoint(110, 10), false);
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    // Inactive: nothing happens.
    tip.SetActive(false);
    tip.MouseMove(Window(1), CPoint(110, 10), true);
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(ToolTipFixture, ToolsWithoutTextAndCallbacks)
{
    int   asked = 0;
    int   data = 0;
    auto* tool = tip.AddTool(Window(2), nullptr, nullptr, 7, &data, [&](void*, int x, int, CToolTipInfo& aTool) {
        ++asked;
        aTool.m_text = L"x = " + CString::FromUtf8(std::to_string(x));
        return x < 80;
    });
    EXPECT_EQ(tip.AddTool(Window(2), nullptr, nullptr, 7), tool);  // the same window and id
    EXPECT_EQ(tip.GetToolCount(), 3);
    tip.MouseMove(Window(2), CPoint(290, 5), true);  // x 90: the callback says no
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    tip.MouseMove(Window(2), CPoint(230, 5), true);
    EXPECT_EQ(tip.GetCurrentTool(), tool);
    Fire(TOOLTIP_SHOW_TIMER);
    EXPECT_EQ(host.text, L"x = 30");
    EXPECT_EQ(host.log.front(), "4");  // the owner was asked for the text first
    EXPECT_TRUE(tip.RemoveTool(Window(2), 7));
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    EXPECT_FALSE(tip.RemoveTool(Window(2), 7));
}

TEST(ToolTipPlacement, StaysOnTheScreen)
{
    const CSize screen(1280, 1024), tip(100, 20);
    struct Case
    {
        CPoint at;
        int    style;
        CPoint expected;
    };
    const Case cases[] = {
        {{500, 500}, 0, {500, 512}},       // below the cursor (20 · 3 / 5)
        {{500, 500}, 0x10, {450, 512}},    // centred
        {{500, 500}, 0x20, {400, 512}},    // right edge at the point
        {{1250, 500}, 0, {1180, 512}},     // held at the right edge
        {{500, 1010}, 0, {500, 990}},      // above the cursor at the screen's bottom
        {{-5, -30}, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolTipPosition(c.at, tip, screen, 20, c.style), c.expected) << c.at.x << "," << c.at.y;
}

TEST(ToolTipText, SymbolRunsInTheSymbolFont)
{
    CRecordingDevice    device;
    CDC                 dc(device);
    const SToolTipFonts fonts = MakeToolTipFonts(96, L"DejaVu Sans");
    EXPECT_EQ(fonts.plain.lfHeight, -11);  // 8 pt at 96 dpi
    const CSize size = MeasureToolTip(&dc, L"x<a>", fonts);
    // Two runs of one character, 0.6 em (6.6 px, 7 whole) each in the recording metrics, + 6;
    // the cell of 1.25 em (13.75, 14 whole) + 4.
    EXPECT_EQ(size, CSize(7 + 7 + 6, 14 + 4));
    PaintToolTip(&dc, size, L"x<a>", fonts, 0, RGB(0, 0, 0), RGB(255, 255, 225));
    auto texts = device.Records(SDrawRecord::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, L"x");
    EXPECT_EQ(texts[1]->text, L"α");
    EXPECT_NE(texts[0]->font.family, texts[1]->font.family);
    EXPECT_EQ(device.Records(SDrawRecord::Kind::Fill).size(), 1u);  // the background

    device.Clear();
    PaintToolTip(&dc, size, L"x<a", fonts, 0x102, RGB(0, 0, 0), RGB(255, 255, 225));
    texts = device.Records(SDrawRecord::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, L"x<a");
    EXPECT_TRUE(device.Records(SDrawRecord::Kind::Fill).empty());  // hollow, no frame
}
