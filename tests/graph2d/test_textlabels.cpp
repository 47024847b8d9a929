// Text labels: natural size from rows and paragraphs, rows drawn at their tallest token, right
// alignment, word wrapping only between fixed edges, and the menu's check marks.
#include "graph2d/textlabel.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
LOGFONT Font(int aPoints)
{
    LOGFONT lf;
    lf.lfHeight = aPoints;
    lf.lfWeight = FW_NORMAL;
    SetFaceName(lf, u"Arial");
    return lf;
}

struct TextLabelFixture : LabelPageFixture
{
    CTextLabel* label = nullptr;
    CLabelManager::CMeasureDC dc{&manager};

    TextLabelFixture()
    {
        label = new CTextLabel(&manager);
        label->SetLeft(500);
        label->SetTop(-500);
        manager.AddLabel(label, false);
    }
    /// The margin of one side in logical units (200 HIMETRIC).
    CSize Margin()
    {
        CSize m(200, 200);
        dc->HIMETRICtoLP(&m);
        return {std::abs(m.cx), std::abs(m.cy)};
    }
    CSize Extent(const CString& aText, int aPoints)
    {
        CRow row(aText, nullptr, 0, TA_LEFT, true);
        const LOGFONT lf = Font(aPoints);
        CRow sized(aText, &lf, 0, TA_LEFT, true);
        return sized.GetSize(dc.get(), 0);
    }
};
} // namespace

TEST_F(TextLabelFixture, WithoutTokensTheLabelHasTheSizeOfItsMargins)
{
    const CSize m = Margin();
    EXPECT_GT(m.cx, 0);
    EXPECT_EQ(label->GetSize(dc.get()), CSize(2 * m.cx, 2 * m.cy));
}

TEST_F(TextLabelFixture, TokensOfOneRowAddTheirWidthsAndTakeTheTallestHeight)
{
    const LOGFONT small = Font(10), big = Font(20);
    label->AddToken(new CRow(L"Kalení", &small, 0, TA_LEFT, false));
    label->AddToken(new CRow(L"při", &big, 0, TA_LEFT, false));
    label->AddToken(new CRow(L"850 °C", &small, 0, TA_LEFT, true));
    label->AddToken(new CRow(L"bez konce", &big, 0, TA_LEFT, false));  // after the last row: not counted
    const CSize a = Extent(L"Kalení", 10), b = Extent(L"při", 20), c = Extent(L"850 °C", 10);
    const CSize m = Margin();
    EXPECT_EQ(label->GetSize(dc.get()), CSize(a.cx + b.cx + c.cx + 2 * m.cx, b.cy + 2 * m.cy));
    EXPECT_GT(b.cy, a.cy);
    // The free right and bottom edges follow the text.
    EXPECT_EQ(label->GetRect(dc.get()), CRect(500, -500, 500 + a.cx + b.cx + c.cx + 2 * m.cx, -500 - b.cy - 2 * m.cy));
}

TEST_F(TextLabelFixture, ARowIsDrawnAtTheHeightOfItsTallestTokenAndRightRowsAreFlush)
{
    const LOGFONT small = Font(10), big = Font(24);
    label->SetPosition(500, -500, 1500, -1500);  // pixels (100, 100) - (300, 300)
    label->AddToken(new CRow(L"Velký", &big, 0, TA_LEFT, false));
    label->AddToken(new CRow(L"malý", &small, 0, TA_LEFT, true));
    label->AddToken(new CRow(L"vpravo", &small, RGB(200, 0, 0), TA_RIGHT, true));
    CRecordingDevice screen(CFakeHost::Caps(400, 400));
    CDC              out(screen);
    manager.Invalidate(true);
    manager.Draw(&out);
    const auto texts = screen.Records(SDrawRecord::Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    CSize margin(200, 200);
    out.HIMETRICtoDP(&margin);
    const double innerTop = 100 + margin.cy, innerRight = 300 - margin.cx;
    EXPECT_NEAR(texts[0]->origin.y, innerTop, 1.0);
    EXPECT_NEAR(texts[1]->origin.y, innerTop, 1.0);  // the small token starts at the row's top too
    const double bigLine = 1.25 * texts[0]->font.emPx;
    EXPECT_NEAR(texts[2]->origin.y, innerTop + bigLine, 1.5);
    const double width = 0.6 * texts[2]->font.emPx * 6;
    EXPECT_NEAR(texts[2]->origin.x + width, innerRight, 1.5);
    EXPECT_EQ(texts[2]->colour, RGB(200, 0, 0));
}

TEST_F(TextLabelFixture, ParagraphsWrapOnlyBetweenFixedEdges)
{
    const LOGFONT lf = Font(10);
    label->AddToken(new CParagraph(L"Teplota povrchu během ochlazování ve vodě", &lf, 0, DT_WORDBREAK, true));
    // A free edge: no width to wrap to, every word on a line of its own.
    const CSize loose = label->GetSize(dc.get());
    label->SetRight(1500);
    const CSize fixed = label->GetSize(dc.get());
    EXPECT_LT(fixed.cy, loose.cy);
    EXPECT_LE(fixed.cx, 1000);
    const CSize line = Extent(L"Teplota", 10);
    EXPECT_GE(loose.cy - 2 * Margin().cy, 6 * line.cy - 6);
    EXPECT_GT(fixed.cy - 2 * Margin().cy, line.cy);  // the inner width holds some words, not all
    EXPECT_TRUE(label->GetToken(0)->WrapsWords());
    CParagraph plain(L"x", nullptr, 0, DT_LEFT, true);
    EXPECT_FALSE(plain.WrapsWords());
}

TEST_F(TextLabelFixture, TheMenuChecksTheSizesThatFollowTheTextAndRunsItsCommands)
{
    host.menuAnswer = 0;
    label->SetBottom(-900);
    host.Mouse(SLabelEvent::Kind::RButtonDown, 101, 101);
    EXPECT_TRUE(host.Mouse(SLabelEvent::Kind::RButtonUp, 101, 101));
    ASSERT_EQ(host.menus.size(), 1u);
    const SLabelMenu& menu = host.menus[0];
    EXPECT_EQ(menu.resource, 1501);
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].id, ID_LABEL_AUTO_WIDTH);
    EXPECT_TRUE(menu.items[0].checked);   // the right edge is free
    EXPECT_FALSE(menu.items[1].checked);  // top and bottom are fixed
    EXPECT_EQ(host.menuPoint, CPoint(201, 151));

    host.menuAnswer = ID_LABEL_AUTO_WIDTH;  // the width stops following the text
    host.Mouse(SLabelEvent::Kind::RButtonUp, 101, 101);
    EXPECT_TRUE(label->IsEdgeAnchored(EdgeRight));
    EXPECT_TRUE(host.asked.empty());
    host.menuAnswer = ID_LABEL_HIDE;
    host.Mouse(SLabelEvent::Kind::RButtonUp, 101, 101);
    EXPECT_FALSE(label->IsVisible());
}
