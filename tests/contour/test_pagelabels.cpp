// Text windows, value labels, profiles and profile labels: measuring, hits, drags kept inside
// the window, the texts they show, their stored form, and their pixels drawn headless.
#include "contour/model/mesh.h"
#include "contour/modelgl/bodyscalar.h"
#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/overlay.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/pagefonts.h"
#include "contour/plot/plotdialogs.h"
#include "contour/plot/profile.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/valuelabel.h"
#include "graph2d/syscolor.h"
#include "platform/archive.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/glfixture.h"
#include "tests/contour/plotfixture.h"
#include "tests/contour/recordingtip.h"
#include "tests/contour/scripteddialogs.h"
#include "tests/contour/valuerecords.h"
#include "ui/draw/dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{
/// Text of aCharWidth pixels a character, 12 pixels above the baseline and 4 below: a cell of
/// 16 pixels whatever the font.
class FixedMetrics : public IDrawDevice
{
public:
    explicit FixedMetrics(int aCharWidth = 10) : m_charWidth(aCharWidth) {}
    SDeviceCaps  GetCaps() const override { return {1000, 800}; }
    void         SetClip(const CRgn*) override {}
    void         StrokePolyline(const SDevPoint*, int, bool, const SDeviceStroke&) override {}
    void         FillPolygons(const SDevPoint*, const int*, int, bool, const SDeviceFill&) override {}
    SFontMetrics GetFontMetrics(const SDeviceFont&) override { return {12.0, 4.0, 0.0, 10.0, 10.0}; }
    double       GetTextWidth(const std::wstring& aText, const SDeviceFont&) override
    {
        return double(m_charWidth) * double(aText.size());
    }
    void DrawText(SDevPoint, double, const std::wstring&, const SDeviceFont&, COLORREF) override {}

private:
    int m_charWidth;
};

/// A 400 x 300 plot window with a title band of 20 pixels.
CWin Window()
{
    CWin win;
    win.SetRect(0, 0, 400, 300);
    win.SetTitleHeight(20);
    win.SetAspect(400.0 / 280.0);
    return win;
}

CString Chars(int aCount)
{
    return CString(L'x', aCount);
}

std::vector<std::uint8_t> Store(CObject& aObject)
{
    CArchive out;
    aObject.Serialize(out);
    return out.TakeBuffer();
}
} // namespace

// --- measuring ---------------------------------------------------------------------------------

TEST(PageLabelBoxes, BoxesGrowAroundTheirTextByFixedShares)
{
    FixedMetrics tens;
    CDC          dc(tens);
    CLabel label;
    label.SetText(Chars(4));
    label.Measure(dc);  // 40 x 16: a quarter of 16 on either side, an eighth above and below
    EXPECT_EQ(label.GetBox(), CRect(0, 0, 48, 20));

    CProfileLabel profileLabel;
    profileLabel.SetText(Chars(4));
    profileLabel.Measure(dc);
    EXPECT_EQ(profileLabel.GetBox(), CRect(0, 0, 48, 20));

    CTextLabel window;
    window.AddRow(Chars(10), 0, PageFont(10));
    EXPECT_FALSE(window.IsMeasured());
    window.Measure(dc);  // 100 x 16: a quarter of the width on either side, 16 / 32 = 0 in height
    EXPECT_TRUE(window.IsMeasured());
    EXPECT_EQ(window.GetBox(), CRect(0, 0, 150, 16));
    window.AddRow(Chars(2), 0, PageFont(10));
    window.Measure(dc);  // the widest row, the heights summed: 100 x 32
    EXPECT_EQ(window.GetBox(), CRect(0, 0, 150, 34));

    FixedMetrics sevens(7);
    CDC          odd(sevens);
    label.SetText(Chars(3));
    label.Measure(odd);  // 21 rounds up to 22
    EXPECT_EQ(label.GetBox(), CRect(0, 0, 30, 20));
}

TEST(PageLabelBoxes, PrintedBoxIsTheScreenBoxTimesThePrintFactors)
{
    CTextLabel window;
    window.AddRow(L"Kalení do vody", 0, PageFont(10));
    CFontMeasureDevice screen;
    CDC                dc(screen);
    window.Measure(dc);
    const CRect onScreen = window.GetDrawnRect();
    window.SetPrintScaleX(2.0);
    window.SetPrintScaleY(3.0);
    window.Measure(dc);
    const CRect printed = window.GetDrawnRect();
    EXPECT_EQ(printed.Width(), 2 * onScreen.Width());
    EXPECT_EQ(printed.Height(), 3 * onScreen.Height());

    CLabel label;
    label.SetText(L"812.5 °C");
    label.SetPrintScaleX(2.0);
    label.SetPrintScaleY(3.0);
    const CRect box = label.GetBox();
    EXPECT_EQ(label.GetDrawnRect({100, 200}), CRect(100, 200 - 3 * box.Height(), 100 + 2 * box.Width(), 200));
}

// --- texts ---------------------------------------------------------------------------------------

TEST(PageLabelTexts, TextWindowShowsItsFirstRowWithInk)
{
    struct Case
    {
        std::vector<const wchar_t*> rows;
        const wchar_t*              shown;
    };
    const Case cases[] = {
        {{L"  ", L"\tab"}, L"    ab"},           // blank rows passed over, the tab widened
        {{L"", L"první", L"druhý"}, L"první"},
        {{L" ", L"\t", L""}, L"    "},           // no ink anywhere: the last non-empty row
        {{L"", L""}, L""},
        {{}, L""},
    };
    for (const Case& c : cases)
    {
        CTextLabel window;
        for (const wchar_t* row : c.rows)
            window.AddRow(row, 0, PageFont(10));
        EXPECT_EQ(window.GetDisplayText(), c.shown) << c.rows.size() << " rows";
    }
}

TEST(PageLabelTexts, NewValueReplacesTheOldNumberInTheUsersText)
{
    CLabel label;
    label.SetValue(12.5, 1);
    EXPECT_EQ(label.GetText(), L"12.5");
    label.SetText(L"Teplota 12.5 °C");
    label.SetValue(13.25, 2);
    EXPECT_EQ(label.GetText(), L"Teplota 13.25 °C");
    label.SetText(L"jádro");
    label.SetValue(7.0, 0);
    EXPECT_EQ(label.GetText(), L"7");
    label.SetText(L"povrch 7 / 7");
    label.SetDecimals(1);  // only the first occurrence
    EXPECT_EQ(label.GetText(), L"povrch 7.0 / 7");
    label.ResetText();
    EXPECT_EQ(label.GetText(), L"7.0");
}

TEST(PageLabelTexts, LengthTextFollowsTheDecimalsAndKeepsTheUsersWords)
{
    CProfile profile;
    SProfileLine line;
    line.xa = 0.032;
    line.xb = 0.020;
    line.ya = 0.05;
    line.yb = 0.03;
    profile.SetModelLine(line);
    EXPECT_EQ(profile.GetDecimals(), 1);
    EXPECT_EQ(profile.GetLengthText(), L"12.0mm / 20.0mm");
    profile.SetDecimals(0);
    EXPECT_EQ(profile.GetLengthText(), L"12mm / 20mm");

    CProfileLabel label;
    label.SetBaseText(L"12.0mm / 20.0mm");
    EXPECT_EQ(label.GetText(), L"12.0mm / 20.0mm");
    label.SetText(L"Řez A: 12.0mm / 20.0mm (jádro)");
    label.SetBaseText(L"12mm / 20mm");
    EXPECT_EQ(label.GetText(), L"Řez A: 12mm / 20mm (jádro)");
    label.SetText(L"Řez A");
    label.SetBaseText(L"12.00mm / 20.00mm");
    EXPECT_EQ(label.GetText(), L"12.00mm / 20.00mm");
    EXPECT_EQ(label.GetBaseText(), L"12.00mm / 20.00mm");
}

// --- hits, turning and drags ----------------------------------------------------------------------

TEST(PageLabelHits, AnchorAndProfileCentreAreHitWithinNinePixels)
{
    CLabel label;
    label.SetWin(Window());
    label.SetAnchor({0.0, 0.0});  // the middle of the plot area: pixel (200, 160)
    const CPoint anchor = WorldToScreen(label.GetViewport(), {0.0, 0.0});
    CProfile profile;
    profile.SetWin(Window());
    profile.SetPlotLine({0, 0, 0.0, 0.0, 0.5, -0.5, 0.5, -0.5});
    for (const int d : {-9, 0, 9})
    {
        EXPECT_TRUE(label.HitAnchor(anchor.x + d, anchor.y)) << d;
        EXPECT_TRUE(label.HitAnchor(anchor.x, anchor.y + d)) << d;
        EXPECT_TRUE(profile.HitTest(anchor.x + d, anchor.y - d)) << d;
    }
    for (const int d : {-10, 10})
    {
        EXPECT_FALSE(label.HitAnchor(anchor.x + d, anchor.y)) << d;
        EXPECT_FALSE(profile.HitTest(anchor.x, anchor.y + d)) << d;
    }
    label.Hide();
    profile.Hide();
    EXPECT_FALSE(label.HitAnchor(anchor.x, anchor.y));
    EXPECT_FALSE(profile.HitTest(anchor.x, anchor.y));

    // The box hangs by its lower left corner.
    label.Show();
    label.SetText(L"5");
    label.SetPosition(50, 100);
    const CRect box = label.GetBox();
    EXPECT_TRUE(label.HitTest(50, 100 - box.Height()));
    EXPECT_TRUE(label.HitTest(50 + box.Width() - 1, 99));
    EXPECT_FALSE(label.HitTest(50, 100));
    EXPECT_FALSE(label.HitTest(49, 99));
}

TEST(PageLabelHits, AnchorsTurnAboutTheRotationCentre)
{
    CLabel label;
    label.SetAnchor({2.0, 1.0});
    EXPECT_DOUBLE_EQ(label.GetTurnedAnchor().x, 2.0);
    label.SetRotationCentre({1.0, 1.0});
    EXPECT_DOUBLE_EQ(label.GetTurnedAnchor().x, 2.0) << "no angle, no turn, whatever the centre";
    EXPECT_DOUBLE_EQ(label.GetTurnedAnchor().y, 1.0);
    label.SetRotationAngle(90.0);
    EXPECT_NEAR(label.GetTurnedAnchor().x, 1.0, 1e-12);
    EXPECT_NEAR(label.GetTurnedAnchor().y, 2.0, 1e-12);
    label.SetTurnedAnchor({1.0, 0.0});  // a point picked on the turned picture
    EXPECT_NEAR(label.GetAnchor().x, 0.0, 1e-12);
    EXPECT_NEAR(label.GetAnchor().y, 1.0, 1e-12);
    label.ResetRotation();
    EXPECT_EQ(label.GetRotationAngle(), 0.0);
    EXPECT_FALSE(label.GetRotationCentre() != CDblPoint());

    CProfile profile;
    profile.SetWin(Window());
    profile.SetPlotLine({0, 0, 0.5, 0.0, 0.7, 0.3, 0.2, -0.2});
    profile.SetRotationCentre({0.0, 0.0});
    profile.SetRotationAngle(90.0);
    const CPoint centre = WorldToScreen(profile.GetViewport(), {0.0, 0.5});
    EXPECT_TRUE(profile.HitTest(centre.x, centre.y));
}

TEST(PageLabelDrags, TextWindowStaysInsideTheWindow)
{
    FakePlotHost host;
    CTextLabel   window;
    window.SetManager(&host);
    window.SetWin(Window());
    window.AddRow(L"Okno", 0, PageFont(10));
    window.SetPosition(100, 100);
    window.BeginMove(110, 105, host.overlay);  // held 10 right of and 5 below the corner
    EXPECT_TRUE(window.IsDragging());
    const int w = window.GetBox().Width();
    const int h = window.GetBox().Height();
    window.MoveTo(1000, -500, host.overlay);
    window.EndMove();
    EXPECT_FALSE(window.IsDragging());
    EXPECT_EQ(window.GetPosition(), CPoint(400 - 1 - w, 2)) << "one inside the right, two below the top";
    window.BeginMove(400 - w, 2, host.overlay);
    window.MoveTo(-1000, 1000, host.overlay);
    window.EndMove();
    EXPECT_EQ(window.GetPosition(), CPoint(1, 300 - 1 - h)) << "one inside the left and the bottom";
    EXPECT_TRUE(host.overlay.IsEmpty()) << "text windows follow the pointer in the picture itself";
}

TEST(PageLabelDrags, LabelBoxesStayInsideAndBelowTheTitleBand)
{
    FakePlotHost  host;
    CLabel        label;
    CProfileLabel profileLabel;
    for (CBaseObject* object : {static_cast<CBaseObject*>(&label), static_cast<CBaseObject*>(&profileLabel)})
    {
        object->SetManager(&host);
        object->SetWin(Window());
    }
    label.SetText(L"12.5");
    profileLabel.SetText(L"12mm / 20mm");
    const auto drag = [&](auto& aObject, CPoint aFrom, CPoint aGrab, CPoint aTo) {
        aObject.SetPosition(aFrom.x, aFrom.y);
        aObject.BeginMove(aGrab.x, aGrab.y, host.overlay);
        EXPECT_FALSE(host.overlay.IsEmpty()) << "the outline shows where it goes";
        aObject.MoveTo(aTo.x, aTo.y, host.overlay);
        aObject.EndMove();
        EXPECT_TRUE(host.overlay.IsEmpty());
        return aObject.GetPosition();
    };
    for (int i = 0; i < 2; ++i)
    {
        const CRect box = i == 0 ? label.GetBox() : profileLabel.GetBox();
        const auto  run = [&](CPoint aFrom, CPoint aGrab, CPoint aTo) {
            return i == 0 ? drag(label, aFrom, aGrab, aTo) : drag(profileLabel, aFrom, aGrab, aTo);
        };
        // Up and right: two pixels below the band of 20, one inside the right side.
        EXPECT_EQ(run({100, 150}, {105, 140}, {900, -900}), CPoint(400 - 1 - box.Width(), 20 + 2 + box.Height())) << i;
        // Down and left: one inside the left side and the bottom.
        EXPECT_EQ(run({100, 150}, {105, 140}, {-900, 900}), CPoint(1, 299)) << i;
        // A short move inside stays as it is.
        EXPECT_EQ(run({100, 150}, {105, 140}, {125, 150}), CPoint(120, 160)) << i;
    }
}

TEST(PageLabelDrags, AnchorDragShowsWhereALabelOffEveryBodyWouldBeDropped)
{
    FakePlotHost host;
    CLabel       label;
    label.SetManager(&host);
    label.SetWin(Window());
    label.SetAnchor({0.0, 0.0});
    label.SetPosition(50, 100);
    const CPoint anchor = WorldToScreen(label.GetViewport(), {0.0, 0.0});
    label.BeginMoveAnchor(anchor.x + 3, anchor.y - 2, host.overlay);
    EXPECT_TRUE(label.IsDraggingAnchor());
    EXPECT_EQ(label.GetAnchorMousePoint(anchor.x + 13, anchor.y - 2), CPoint(anchor.x + 10, anchor.y));
    label.MoveAnchorTo(anchor.x + 13, anchor.y - 2, host.overlay, false, false);
    EXPECT_EQ(host.overlay.Figures().size(), 3u) << "a cross and the leader to it";
    label.MoveAnchorTo(anchor.x + 23, anchor.y - 2, host.overlay, false, false);
    EXPECT_EQ(host.overlay.Figures().size(), 3u) << "the figures move, they do not pile up";
    label.MoveAnchorTo(anchor.x + 23, anchor.y - 2, host.overlay, false, true);
    EXPECT_TRUE(host.overlay.IsEmpty()) << "on a body the new anchor is drawn instead";
    label.MoveAnchorTo(anchor.x + 33, anchor.y - 2, host.overlay, true, false);
    label.EndMoveAnchor();
    EXPECT_FALSE(label.IsDraggingAnchor());
    EXPECT_TRUE(host.overlay.IsEmpty());

    CProfile profile;
    profile.SetManager(&host);
    profile.SetWin(Window());
    profile.SetPlotLine({0, 0, 0.0, 0.0, 0.5, -0.5, 0.5, -0.5});
    profile.BeginMove(anchor.x + 4, anchor.y + 4, host.overlay);
    EXPECT_EQ(profile.GetCentreMousePoint(anchor.x + 54, anchor.y + 4), CPoint(anchor.x + 50, anchor.y));
    profile.DragTo(anchor.x + 54, anchor.y + 4);
    profile.ShowDragFeedback(host.overlay, false);
    EXPECT_EQ(host.overlay.Figures().size(), 2u);
    profile.EndMove();
    EXPECT_TRUE(host.overlay.IsEmpty());
}

TEST(PageLabelDrags, KeepInsideBringsABoxBackIntoTheWindow)
{
    struct Case
    {
        CPoint at;
        int    rowChars;   // 10 pixels each in the fixed metrics
        int    rows;       // 16 pixels each
        CPoint expected;
    };
    // The boxes are 1.5 times the text wide and the rows' height (plus 1/32) high.
    const Case cases[] = {
        {{100, 100}, 10, 1, {100, 100}},             // inside already
        {{300, 290}, 10, 1, {249, 283}},             // over the right and the bottom
        {{-30, -40}, 10, 1, {0, 0}},                 // over the left and the top
        {{100, 50}, 10, 20, {100, 0}},               // taller than the window: lined up with its top
        {{100, -10}, 10, 20, {100, 0}},              // taller, above the top and below the bottom
        {{-100, 100}, 30, 1, {0, 100}},              // wider than the window, left of it
        {{50, 100}, 30, 1, {0, 100}},                // wider, over the right
    };
    FixedMetrics tens;
    CDC          dc(tens);
    for (const Case& c : cases)
    {
        CTextLabel window;
        window.SetWin(Window());
        for (int i = 0; i < c.rows; ++i)
            window.AddRow(Chars(c.rowChars), 0, PageFont(10));
        window.Measure(dc);
        window.SetPosition(c.at.x, c.at.y);
        window.KeepInside();
        EXPECT_EQ(window.GetPosition(), c.expected) << c.at.x << ", " << c.at.y;
        if (c.rows == 1 && c.rowChars == 10)
        {
            EXPECT_EQ(window.IsInsideClient(), c.expected.y > 0) << c.at.x << ", " << c.at.y;
        }
    }
}

// --- copies and the stored form ---------------------------------------------------------------------

TEST(PageLabelStore, CopiesAreDeepAndOnlyTheVisibleFlagIsStored)
{
    CTextLabel window;
    window.AddRow(L"první", RGB(255, 0, 0), PageFont(12));
    window.SetId(7);
    CTextLabel copy(window);
    window.GetRowArray().front()->text = L"změněno";  // the copy keeps its own rows
    EXPECT_EQ(copy.GetDisplayText(), L"první");
    EXPECT_EQ(copy.GetId(), 7);
    CRowArray rows;
    copy.GetRows(rows);
    rows.front()->text = L"jinak";
    EXPECT_EQ(copy.GetDisplayText(), L"první");

    CLabel label;
    label.SetText(L"popis");
    label.SetRotationAngle(90);
    CProfile profile;
    profile.SetDecimals(3);
    CProfileLabel profileLabel;
    profileLabel.SetProfileId(4);
    std::vector<CBaseObject*> objects{&window, &label, &profile, &profileLabel};
    for (CBaseObject* object : objects)
    {
        object->Hide();
        std::vector<std::uint8_t> bytes = Store(*object);
        EXPECT_EQ(bytes.size(), 4u) << object->GetType() << ": the visible flag alone";
        object->Show();
        CArchive in(bytes);
        object->Serialize(in);
        EXPECT_FALSE(object->IsVisible()) << object->GetType();
        bytes.pop_back();
        CArchive cut(bytes);
        EXPECT_THROW(object->Serialize(cut), CArchiveException) << object->GetType();
    }
    EXPECT_EQ(window.GetDisplayText(), L"změněno") << "the content stays as it was";
}

// --- pixels ------------------------------------------------------------------------------------------

namespace
{
/// The objects drawn headless on the 400 x 300 window with its band of 20 pixels.
class PageLabelPixels : public GlSizedFixture<400, 300>
{
protected:
    void SetUp() override
    {
        GlSizedFixture::SetUp();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The view the page objects draw in: below the band, zoom 1, no pan.
        glViewport(0, 0, kWidth, kHeight - 20);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kWidth / 280.0, kWidth / 280.0, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    template <class T> void Prepare(T& aObject, bool aWithPlot = true)
    {
        if (aWithPlot)
            aObject.SetManager(&m_host);
        aObject.SetWin(Window());
    }

    /// Colour of window pixel (x, y), y downwards, as 0xRRGGBB.
    static unsigned At(const std::vector<unsigned char>& aPixels, int x, int y)
    {
        const unsigned char* p = &aPixels[(size_t(kHeight - 1 - y) * kWidth + x) * 3];
        return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
    }

    /// aColour at window pixel (x, y) or one of its eight neighbours: lines land on either
    /// side of a pixel boundary.
    static bool Near(const std::vector<unsigned char>& aPixels, int x, int y, unsigned aColour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(aPixels, x + dx, y + dy) == aColour)
                    return true;
        return false;
    }

    /// Dark pixels (text, frames, lines) in the window rectangle.
    static int Dark(const std::vector<unsigned char>& aPixels, const CRect& aRect)
    {
        int count = 0;
        for (int y = aRect.top; y < aRect.bottom; ++y)
            for (int x = aRect.left; x < aRect.right; ++x)
            {
                const unsigned c = At(aPixels, x, y);
                count += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 300;
            }
        return count;
    }

    static constexpr unsigned kInfoBk = 0xFFFFE1;  // RGB(255, 255, 225)
    FakePlotHost m_host;
};

SProfileLine Cross(double x0, double y0, double aHalfWidth, double aHalfHeight)
{
    return {0, 0, x0, y0, x0 + aHalfWidth, x0 - aHalfWidth, y0 + aHalfHeight, y0 - aHalfHeight};
}
} // namespace

TEST_F(PageLabelPixels, TextWindowFillsItsBoxAndCentresItsText)
{
    CTextLabel window;
    Prepare(window);
    window.AddRow(L"€ − teplota", 0, PageFont(12));
    CFontMeasureDevice screen;
    CDC                dc(screen);
    window.Measure(dc);
    window.SetPosition(40, 60);
    window.Draw();
    const auto  pixels = ReadPixels();
    const CRect box = window.GetDrawnRect();
    EXPECT_EQ(At(pixels, box.left + 2, box.top + 2), kInfoBk);
    EXPECT_TRUE(Near(pixels, box.left, (box.top + box.bottom) / 2, 0)) << "the frame in the text colour";
    EXPECT_EQ(At(pixels, box.left - 2, box.top + 2), 0xFFFFFFu);
    // The text sits inside the box, in its middle third: the outer sixths are bare.
    const int sixth = box.Width() / 6;
    EXPECT_GT(Dark(pixels, {box.left + sixth, box.top + 1, box.right - sixth, box.bottom - 1}), 40);
    EXPECT_EQ(Dark(pixels, {box.left + 2, box.top + 1, box.left + sixth - 4, box.bottom - 1}), 0);
    EXPECT_EQ(Dark(pixels, {box.right - sixth + 4, box.top + 1, box.right - 2, box.bottom - 1}), 0);
}

TEST_F(PageLabelPixels, ValueLabelDrawsItsLeaderToTheAnchorAndNoGlyphWithoutAFont)
{
    for (const bool withFont : {true, false})
    {
        glClear(GL_COLOR_BUFFER_BIT);
        CLabel label;
        Prepare(label, withFont);
        label.SetText(L"812 °C €−");
        label.SetPosition(200, 100);
        label.SetAnchor({0.0, 0.0});  // pixel (200, 160), straight below the box's corner
        label.SetColor(RGB(0, 0, 255));
        label.Draw();
        const auto  pixels = ReadPixels();
        const CRect box = label.GetDrawnRect({200, 100});
        EXPECT_EQ(At(pixels, box.right - 3, box.top + 2), kInfoBk) << withFont;
        EXPECT_TRUE(Near(pixels, box.right, (box.top + box.bottom) / 2, 0x0000FFu)) << "the frame";
        EXPECT_TRUE(Near(pixels, 200, 130, 0x0000FFu)) << "the leader half way to the anchor";
        EXPECT_EQ(At(pixels, 205, 130), 0xFFFFFFu);
        const int inked = Dark(pixels, {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2});
        if (withFont)
            EXPECT_GT(inked, 30);
        else
            EXPECT_EQ(inked, 0) << "box and leader, no glyph";
    }
}

TEST_F(PageLabelPixels, CharactersBeyondTheGlyphsDrawAsQuestionMarks)
{
    // Typed texts hold any character. Each object inks its box as with "?" in place of those
    // beyond its glyphs: the "?" glyph stands in, no other list is called for them. (The ink
    // is counted, not the picture compared: a box measures a Symbol letter such as "−" by its
    // own advance, so the box may differ by a pixel.)
    const auto valueLabel = [this](const wchar_t* aText) {
        glClear(GL_COLOR_BUFFER_BIT);
        CLabel label;
        Prepare(label);
        label.SetText(aText);
        label.SetPosition(200, 100);
        label.SetAnchor({0.0, 0.0});  // straight below the box's corner
        label.Draw();
        const CRect box = label.GetDrawnRect(label.GetPosition());
        return Dark(ReadPixels(), {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2});
    };
    const auto textWindow = [this](const wchar_t* aText) {
        glClear(GL_COLOR_BUFFER_BIT);
        CTextLabel window;
        Prepare(window);
        window.AddRow(aText, 0, PageFont(12));
        CFontMeasureDevice screen;
        CDC                dc(screen);
        window.Measure(dc);
        window.SetPosition(40, 60);
        window.Draw();
        const CRect box = window.GetDrawnRect();
        return Dark(ReadPixels(), {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2});
    };
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* shown;
        const wchar_t* without;  ///< the text with those characters left out
    };
    const Case cases[] = {
        {L"812 €", L"812 ?", L"812 "},
        {L"−5 °C", L"?5 °C", L"5 °C"},
        {L"€−", L"??", L" "},
    };
    for (const Case& c : cases)
    {
        const std::string name = testing::PrintToString(std::wstring(c.typed));
        const int         label = valueLabel(c.typed);
        EXPECT_EQ(label, valueLabel(c.shown)) << name;
        EXPECT_GT(label, valueLabel(c.without)) << name << ": a glyph is drawn";
        const int window = textWindow(c.typed);
        EXPECT_EQ(window, textWindow(c.shown)) << name;
        EXPECT_GT(window, textWindow(c.without)) << name << ": a glyph is drawn";
    }
}

TEST_F(PageLabelPixels, ProfileDrawsItsLinesWithArrowHeadsAndItsLabel)
{
    CProfile profile;
    Prepare(profile);
    profile.SetColor(RGB(255, 0, 0));
    profile.SetPlotLine(Cross(0.0, 0.0, 0.5, 0.5));  // pixels 130 .. 270 across, 90 .. 230 down
    profile.Draw();
    CProfileLabel label;
    Prepare(label);
    label.SetFrameColor(RGB(0, 128, 0));
    label.SetText(L"12.0mm / 20.0mm");
    label.SetPlotLine(profile.GetPlotLine());
    label.SetPosition(250, 80);
    label.Draw();
    const auto pixels = ReadPixels();
    EXPECT_TRUE(Near(pixels, 180, 160, 0xFF0000u)) << "the horizontal line";
    EXPECT_TRUE(Near(pixels, 200, 200, 0xFF0000u)) << "the vertical line";
    // Each head opens back along its line: strokes above and below the line near its ends.
    EXPECT_GT(Dark(pixels, {133, 153, 141, 159}) + Dark(pixels, {133, 161, 141, 167}), 0);
    EXPECT_EQ(Dark(pixels, {110, 150, 128, 170}), 0) << "nothing beyond the left end";
    EXPECT_EQ(At(pixels, 150, 100), 0xFFFFFFu);
    const CRect box = label.GetDrawnRect({250, 80});
    EXPECT_EQ(At(pixels, box.right - 3, box.top + 2), kInfoBk);
    EXPECT_TRUE(Near(pixels, box.right, (box.top + box.bottom) / 2, 0x008000u)) << "the frame";
    EXPECT_TRUE(Near(pixels, 225, 120, 0x008000u)) << "the leader towards the centre";
}

TEST_F(PageLabelPixels, EveryKindDrawsOverAHotSection)
{
    // A section of 60 x 30 mm, hot in its core, under every kind of annotation.
    constexpr int          nx = 12, ny = 6;
    std::vector<CDblPoint> nodes;
    std::vector<std::vector<unsigned>> cells;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            nodes.push_back({0.06 * i / nx, 0.03 * j / ny});
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            const unsigned n = j * (nx + 1) + i + 1;
            cells.push_back({n, n + 1, n + nx + 2, n + nx + 1});
        }
    auto record = MeshRecord(CFEMBody::Scalar, nodes, cells);
    record->showContourLines = 1;
    record->showOutline = 1;
    for (const CDblPoint& p : nodes)
        record->values.push_back(200 + 600 * std::exp(-((p.x - 0.03) * (p.x - 0.03) + (p.y - 0.015) * (p.y - 0.015)) / 2e-4));
    auto model = PlacedModel(std::move(record), 200, 800, false);
    CWin win = Window();
    win.SetZoomX(0.8);
    win.SetZoomY(0.8);
    CBodyScalar body;
    body.SetManager(&m_host);
    body.SetWin(win);
    body.Load(model.get(), 0, model->placement);
    body.WaitPrepared();
    const auto pixelOf = [&](double x, double y) { return WorldToScreen(win, body.ModelToView({x, y})); };

    CTextLabel window;
    Prepare(window);
    window.AddRow(L"Hřídel Ø 60 mm, voda 20 °C, t = 120 s", 0, PageFont(10));
    CFontMeasureDevice screen;
    CDC                dc(screen);
    window.Measure(dc);
    window.SetPosition(20, 30);
    CLabel label;
    Prepare(label);
    label.SetWin(win);
    label.SetAnchor(body.ModelToView({0.008, 0.006}));
    label.SetValue(body.GetValueAtPoint(label.GetAnchor()), 1);
    label.SetText(L"povrch " + label.GetText() + L" °C");
    const CPoint surface = pixelOf(0.008, 0.006);
    label.SetPosition(surface.x + 25, surface.y - 40);
    CProfile profile;
    Prepare(profile);
    profile.SetWin(win);
    const CDblPoint core = body.ModelToView({0.03, 0.015});
    profile.SetPlotLine({0, 0, core.x, core.y, body.ModelToView({0.06, 0}).x, body.ModelToView({0, 0}).x,
                         body.ModelToView({0, 0.03}).y, body.ModelToView({0, 0}).y});
    profile.SetModelLine({0, 0, 0.03, 0.015, 0.06, 0.0, 0.03, 0.0});
    CProfileLabel profileLabel;
    Prepare(profileLabel);
    profileLabel.SetWin(win);
    profileLabel.SetBaseText(profile.GetLengthText());
    profileLabel.SetPlotLine(profile.GetPlotLine());
    const CPoint corePixel = pixelOf(0.03, 0.015);
    profileLabel.SetPosition(corePixel.x + 60, corePixel.y - 60);
    for (CBaseObject* object : std::initializer_list<CBaseObject*>{&body, &window, &label, &profile, &profileLabel})
        object->Draw();
    const auto pixels = ReadPixels();
    EXPECT_EQ(At(pixels, window.GetDrawnRect().left + 2, window.GetDrawnRect().top + 2), kInfoBk);
    const CRect labelBox = label.GetDrawnRect(label.GetPosition());
    EXPECT_EQ(At(pixels, labelBox.right - 3, labelBox.top + 2), kInfoBk) << "over the body";
    EXPECT_EQ(profileLabel.GetText(), L"60.0mm / 30.0mm");
    EXPECT_NE(At(pixels, corePixel.x + 20, corePixel.y + 20), 0xFFFFFFu) << "the body below";
}

// --- the controller's commands ----------------------------------------------------------------------

namespace
{
/// Dialogs that run a script on the copies handed to the annotation style dialogs and give
/// the answer set; the other dialogs are cancelled.
class ScriptedDialogs : public CancellingPlotDialogs
{
public:
    int RunTextWindowStyle(IPlotWindow*, STextWindowStyleValues& aValues) override
    {
        preselected = aValues.preselectedId;
        shownIds.clear();
        for (const auto& w : aValues.windows)
        {
            shownIds.push_back(w->GetId());
            if (newText)
            {
                w->ClearRows();
                w->AddRow(newText, RGB(0, 0, 255), PageFont(14));
            }
        }
        return answer;
    }
    int RunProfileStyle(IPlotWindow*, SProfileStyleValues& aValues) override
    {
        preselected = aValues.selectedId;
        shownIds.clear();
        for (size_t i = 0; i < aValues.profiles.size(); ++i)
        {
            shownIds.push_back(aValues.profiles[i]->GetId());
            shownIds.push_back(aValues.labels[i]->GetId());
            if (newText)
            {
                aValues.profiles[i]->SetColor(RGB(255, 0, 0));
                aValues.labels[i]->SetText(newText);
            }
        }
        return answer;
    }

    int              answer = IDOK;
    const wchar_t*   newText = nullptr;  ///< the text every copy takes; null: copies stay
    int              preselected = -1;
    std::vector<int> shownIds;
};

/// The plot of a 400 x 300 window without a title band, with two scalar bodies of the unit
/// square: A at model x 0 .. 1 with 100 everywhere, B at 2 .. 3 with 300.
class LabelPlot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plot.GetViewport().SetRect(0, 0, 400, 300);
        plot.GetViewport().SetAspect(400.0 / 300.0);
        m_model = std::make_unique<CFEMModel>();
        m_model->AddBody(square(0, 100));
        m_model->AddBody(square(2, 300));
        PlaceModel(*m_model, {0.0, 0.0}, {3.0, 1.0}, 0, 400);
        plot.SetPlacement(m_model->placement);
        for (int i = 0; i < 2; ++i)
        {
            auto body = std::make_unique<CBodyScalar>();
            body->SetWin(plot.GetViewport());
            body->Load(m_model.get(), i, m_model->placement);
            body->WaitPrepared();
            body->UpdateWorldCoordinates(true);
            body->SetId(plot.NewObjectId());
            (i == 0 ? a : b) = body.get();
            plot.AddBody(std::move(body));
        }
    }

    /// Window pixel of model point (x, y).
    CPoint Pixel(double x, double y) const { return WorldToScreen(plot.GetViewport(), a->ModelToView({x, y})); }

    template <class T> std::vector<T*> All(int aKind) const
    {
        std::vector<T*> found;
        for (int i = 0; i < plot.GetObjectCount(); ++i)
            if (plot.GetObjectAt(i)->IsType(aKind))
                found.push_back(static_cast<T*>(plot.GetObjectAt(i)));
        return found;
    }

    int IndexOf(const CBaseObject* aObject) const
    {
        for (int i = 0; i < plot.GetObjectCount(); ++i)
            if (plot.GetObjectAt(i) == aObject)
                return i;
        return -1;
    }

    CTextLabel* AddTextWindow(const wchar_t* aText)
    {
        auto window = std::make_unique<CTextLabel>();
        window->AddRow(aText, 0, PageFont(10));
        window->SetPosition(20, 20);
        CTextLabel* added = window.get();
        plot.AddPageObject(std::move(window));
        return added;
    }

    class Plot : public CContourManager
    {
    public:
        void SetPlacement(const double aBlock[10]) { std::copy(aBlock, aBlock + 10, m_placement); }
    };

    Plot        plot;
    CBodyScalar* a = nullptr;  ///< owned by the plot
    CBodyScalar* b = nullptr;
    ScriptedDialogs      dialogs;
    PlotDialogsInstalled installed{dialogs};

private:
    static std::unique_ptr<CFEMBody> square(double x0, double aValue)
    {
        auto record = MeshRecord(CFEMBody::Scalar, {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}}, {{1, 2, 3}, {1, 3, 4}});
        record->values.assign(4, aValue);
        return record;
    }

    std::unique_ptr<CFEMModel> m_model;
};
} // namespace

TEST_F(LabelPlot, ProfilesMeasureTheBodyAndTakeTheFirstProfilesDecimals)
{
    const int objects = plot.GetObjectCount();
    plot.CreateProfileAt(Pixel(2.5, 1.2).x, Pixel(2.5, 1.2).y);  // above both bodies
    EXPECT_EQ(plot.GetObjectCount(), objects);
    const CPoint onA = Pixel(0.3, 0.6);
    plot.CreateProfileAt(onA.x, onA.y);
    auto profiles = All<CProfile>(kKindProfile);
    auto labels = All<CProfileLabel>(kKindProfileLabel);
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetText(), L"1000.0mm / 1000.0mm") << "the square is 1 by 1";
    EXPECT_EQ(labels[0]->GetProfileId(), profiles[0]->GetId());
    EXPECT_EQ(labels[0]->GetPosition(), onA);
    EXPECT_EQ(profiles[0]->GetBodyId(), a->GetId());
    EXPECT_NEAR(profiles[0]->GetModelLine().x0, 0.3, 0.02);
    EXPECT_NEAR(profiles[0]->GetModelLine().xb, 0.0, 1e-9);

    profiles[0]->SetDecimals(3);
    const CPoint onB = Pixel(2.5, 0.5);
    plot.CreateProfileAt(onB.x, onB.y);
    labels = All<CProfileLabel>(kKindProfileLabel);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->GetText(), L"1000.000mm / 1000.000mm");
}

TEST_F(LabelPlot, ProfileDraggedOntoAnotherBodyMeasuresItAndOffEveryBodyGoes)
{
    const CPoint onA = Pixel(0.5, 0.5);
    plot.CreateProfileAt(onA.x, onA.y);
    CProfile* profile = All<CProfile>(kKindProfile)[0];
    CProfileLabel* label = All<CProfileLabel>(kKindProfileLabel)[0];
    label->SetText(L"Řez " + label->GetText());
    profile->SetDecimals(0);
    const CPoint centre = profile->GetCentrePixel();
    RecordingTip tip;
    plot.SetDataTip(&tip);
    ASSERT_TRUE(plot.BeginProfileDrag(centre.x + 2, centre.y + 2));
    EXPECT_TRUE(profile->IsSelected());
    const CPoint onB = Pixel(2.5, 0.5);
    plot.DragProfileEnd(onB.x + 2, onB.y + 2);
    EXPECT_EQ(profile->GetBodyId(), b->GetId());
    EXPECT_EQ(label->GetText(), L"Řez 1000mm / 1000mm") << "the user's words stay";
    EXPECT_EQ(tip.shown, std::vector<std::wstring>{L"Řez 1000mm / 1000mm"}) << "the label's text at the mouse";
    plot.FinishProfileDrag(onB.x + 2, onB.y + 2);
    EXPECT_FALSE(profile->IsDragging());
    EXPECT_EQ(IndexOf(profile), plot.GetObjectCount() - 1) << "on top after the drag";
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());

    ASSERT_TRUE(plot.BeginProfileDrag(onB.x, onB.y));
    plot.DragProfileEnd(onB.x, 290);  // below both bodies
    EXPECT_FALSE(plot.GetOverlay().IsEmpty()) << "the mark of the drop";
    EXPECT_EQ(tip.shown.size(), 1u) << "off every body no tip";
    plot.FinishProfileDrag(onB.x, 290);
    EXPECT_TRUE(All<CProfile>(kKindProfile).empty());
    EXPECT_TRUE(All<CProfileLabel>(kKindProfileLabel).empty());
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());
}

TEST_F(LabelPlot, AnchorDraggedOntoAnotherBodyShowsItsValueAndOffEveryBodyGoes)
{
    const CPoint onA = Pixel(0.5, 0.5);
    CLabel*      label = plot.PlaceValueLabelAt(onA.x, onA.y);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(plot.GetScaleDecimals(), -1) << "no colour legend";
    label->EndMove();
    plot.SetValueLabelDecimals(1);
    EXPECT_EQ(label->GetBodyId(), a->GetId());
    EXPECT_EQ(label->GetText(), L"100.0");
    label->SetText(L"A: 100.0 °C");

    RecordingTip tip;
    plot.SetDataTip(&tip);
    const CPoint anchor = WorldToScreen(plot.GetViewport(), label->GetTurnedAnchor());
    ASSERT_TRUE(plot.BeginValueLabelAnchorDrag(anchor.x + 3, anchor.y));
    const CPoint onB = Pixel(2.5, 0.5);
    plot.DragValueLabelAnchor(onB.x + 3, onB.y);
    EXPECT_EQ(label->GetBodyId(), b->GetId());
    EXPECT_EQ(label->GetText(), L"A: 300.0 °C");
    EXPECT_EQ(tip.shown, std::vector<std::wstring>{L"A: 300.0 °C"}) << "the label's text at the mouse";
    plot.FinishValueLabelAnchor(onB.x + 3, onB.y);
    EXPECT_TRUE(label->IsSelected());
    EXPECT_NEAR(label->GetModelPoint().x, 2.5, 0.02);
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());

    ASSERT_TRUE(plot.BeginValueLabelAnchorDrag(onB.x, onB.y));
    plot.DragValueLabelAnchor(onB.x, 290);
    EXPECT_EQ(tip.shown.size(), 1u) << "off every body no tip";
    plot.FinishValueLabelAnchor(onB.x, 290);
    EXPECT_TRUE(All<CLabel>(kKindLabel).empty());
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());
}

TEST_F(LabelPlot, ValueLabelsStayInTheirBlockBelowTextWindows)
{
    const CPoint onA = Pixel(0.5, 0.5);
    CLabel* first = plot.PlaceValueLabelAt(onA.x, onA.y);
    first->EndMove();
    CTextLabel* window = AddTextWindow(L"okno");
    CLabel*     second = plot.PlaceValueLabelAt(Pixel(0.9, 0.5).x, onA.y);
    second->EndMove();
    EXPECT_LT(IndexOf(second), IndexOf(window));
    EXPECT_EQ(IndexOf(second), IndexOf(first) + 1);
    EXPECT_EQ(plot.PlaceValueLabelAt(395, 295), nullptr) << "off every body";

    const CPoint anchor = WorldToScreen(plot.GetViewport(), first->GetTurnedAnchor());
    ASSERT_TRUE(plot.BeginValueLabelAnchorDrag(anchor.x, anchor.y));
    plot.DragValueLabelAnchor(anchor.x + 4, anchor.y);
    plot.FinishValueLabelAnchor(anchor.x + 4, anchor.y);
    EXPECT_EQ(IndexOf(first), IndexOf(second) + 1) << "behind the other value label";
    EXPECT_LT(IndexOf(first), IndexOf(window)) << "and still below the text window";
}

TEST_F(LabelPlot, ShowCommandsShowAllWhenNoneIsVisibleElseHideAll)
{
    CTextLabel* one = AddTextWindow(L"jedna");
    CTextLabel* two = AddTextWindow(L"dvě");
    two->Hide();
    EXPECT_TRUE(plot.OnLabelCommand(kCmdShowTextWindows));
    EXPECT_FALSE(one->IsVisible());
    EXPECT_FALSE(two->IsVisible());
    EXPECT_TRUE(plot.OnLabelCommand(kCmdShowTextWindows));
    EXPECT_TRUE(one->IsVisible());
    EXPECT_TRUE(two->IsVisible());

    const CPoint onA = Pixel(0.5, 0.5);
    plot.CreateProfileAt(onA.x, onA.y);
    EXPECT_TRUE(plot.OnLabelCommand(kCmdShowProfiles));
    EXPECT_FALSE(All<CProfile>(kKindProfile)[0]->IsVisible());
    EXPECT_FALSE(All<CProfileLabel>(kKindProfileLabel)[0]->IsVisible());
    EXPECT_TRUE(one->IsVisible()) << "other kinds stay";

    EXPECT_TRUE(plot.OnLabelCommand(kCmdNewValueLabel));
    EXPECT_EQ(plot.GetToolState(), 6);
    EXPECT_TRUE(plot.OnLabelCommand(kCmdNewProfile));
    EXPECT_EQ(plot.GetToolState(), 20);
    EXPECT_FALSE(plot.OnLabelCommand(39025)) << "the value-label style is not among these";
}

TEST_F(LabelPlot, StyleDialogsWriteBackByIdOnOkAndChangeNothingOnCancel)
{
    // A new text window whose dialog is cancelled goes again.
    dialogs.answer = IDCANCEL;
    dialogs.newText = L"upraveno";
    EXPECT_TRUE(plot.OnLabelCommand(kCmdNewTextWindow));
    EXPECT_TRUE(All<CTextLabel>(kKindTextWindow).empty());
    dialogs.answer = IDOK;
    dialogs.newText = nullptr;
    plot.NewTextWindow();
    auto windows = All<CTextLabel>(kKindTextWindow);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->GetDisplayText(), L"nový text");
    EXPECT_EQ(dialogs.preselected, windows[0]->GetId());
    EXPECT_EQ(windows[0]->GetPosition(), CPoint(200, 150));

    CTextLabel* other = AddTextWindow(L"druhé");
    const CPoint onA = Pixel(0.5, 0.5);
    plot.CreateProfileAt(onA.x, onA.y);
    CProfile*      profile = All<CProfile>(kKindProfile)[0];
    CProfileLabel* label = All<CProfileLabel>(kKindProfileLabel)[0];
    const CString  text = label->GetText();

    dialogs.answer = IDCANCEL;
    dialogs.newText = L"upraveno";
    EXPECT_FALSE(plot.EditTextWindowStyle(other));
    EXPECT_FALSE(plot.EditProfileStyle(profile->GetId()));
    EXPECT_EQ(other->GetDisplayText(), L"druhé");
    EXPECT_EQ(label->GetText(), text);
    EXPECT_EQ(profile->GetColor(), 0u);

    dialogs.answer = IDOK;
    EXPECT_TRUE(plot.EditTextWindowStyle(other));
    EXPECT_EQ(dialogs.preselected, other->GetId());
    EXPECT_EQ(dialogs.shownIds, (std::vector<int>{windows[0]->GetId(), other->GetId()})) << "in list order";
    EXPECT_EQ(other->GetDisplayText(), L"upraveno");
    EXPECT_EQ(other->GetTextColor(), 0u) << "the window's own colours stay";
    EXPECT_TRUE(plot.OnLabelCommand(kCmdProfileStyle));
    EXPECT_EQ(dialogs.preselected, 0);
    EXPECT_EQ(dialogs.shownIds, (std::vector<int>{profile->GetId(), label->GetId()}));
    EXPECT_EQ(label->GetText(), L"upraveno");
    EXPECT_EQ(profile->GetColor(), RGB(255, 0, 0));
}

TEST_F(LabelPlot, DeleteRemovesTheSelectedAnnotationsInItsOrder)
{
    const CPoint onA = Pixel(0.3, 0.5);
    const CPoint onB = Pixel(2.5, 0.5);
    CLabel* first = plot.PlaceValueLabelAt(onA.x, onA.y);
    first->EndMove();
    CLabel* kept = plot.PlaceValueLabelAt(onB.x, onB.y);
    kept->EndMove();
    CTextLabel* window = AddTextWindow(L"okno");
    plot.CreateProfileAt(onA.x, onA.y);
    plot.CreateProfileAt(onB.x, onB.y);
    plot.CreateProfileAt(Pixel(0.7, 0.5).x, Pixel(0.7, 0.5).y);
    auto profiles = All<CProfile>(kKindProfile);
    auto labels = All<CProfileLabel>(kKindProfileLabel);
    ASSERT_EQ(profiles.size(), 3u);
    first->Select();
    kept->Select();  // only the first selected value label goes
    window->Select();
    labels[0]->Select();    // goes with its profile
    profiles[1]->Select();  // goes with its label
    const int keptProfile = profiles[2]->GetId();
    EXPECT_TRUE(plot.DeleteSelectedAnnotations());
    EXPECT_EQ(All<CLabel>(kKindLabel), std::vector<CLabel*>{kept});
    EXPECT_TRUE(All<CTextLabel>(kKindTextWindow).empty());
    profiles = All<CProfile>(kKindProfile);
    labels = All<CProfileLabel>(kKindProfileLabel);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0]->GetId(), keptProfile);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetProfileId(), keptProfile);
    plot.DeselectAll();
    EXPECT_FALSE(plot.DeleteSelectedAnnotations());
}

TEST_F(LabelPlot, AnnotationsTurnWithThePictureAndComeBack)
{
    const CPoint onA = Pixel(0.3, 0.6);
    CLabel* label = plot.PlaceValueLabelAt(onA.x, onA.y);
    label->EndMove();
    plot.CreateProfileAt(onA.x, onA.y);
    CProfile* profile = All<CProfile>(kKindProfile)[0];
    const CDblPoint anchor = label->GetTurnedAnchor();
    const CPoint    centre = profile->GetCentrePixel();
    const CDblPoint pivot = a->ModelToView({1.5, 0.5});  // the middle of the model range
    double angle = 0;
    for (const double step : {90.0, 90.0, -90.0, -90.0})
    {
        angle += step;
        plot.RotatePicture(step);
        EXPECT_NEAR(label->GetRotationAngle(), angle, 1e-12);
        if (angle == 180)
        {
            EXPECT_NEAR(label->GetTurnedAnchor().x, 2 * pivot.x - anchor.x, 1e-9) << "half a turn mirrors it";
            EXPECT_NEAR(label->GetTurnedAnchor().y, 2 * pivot.y - anchor.y, 1e-9);
        }
    }
    EXPECT_NEAR(label->GetTurnedAnchor().x, anchor.x, 1e-9);
    EXPECT_NEAR(label->GetTurnedAnchor().y, anchor.y, 1e-9);
    EXPECT_EQ(profile->GetCentrePixel(), centre);
    plot.RotatePicture(30);
    plot.ResetPicture();
    EXPECT_EQ(label->GetRotationAngle(), 0.0);
    EXPECT_EQ(profile->GetRotationAngle(), 0.0);
    EXPECT_EQ(All<CProfileLabel>(kKindProfileLabel)[0]->GetRotationAngle(), 0.0);
}

// --- a profile dragged on the painted plot ------------------------------------------------------------

namespace
{
using ProfileDragPicture = PlotFixture<400, 300>;
} // namespace

TEST_F(ProfileDragPicture, TheDraggedProfileAndTheCrossOffEveryBodyFollowThePointer)
{
    auto model = std::make_unique<CFEMModel>();
    model->scaleWanted = 0;
    model->coordinateSymbolVisible = 0;
    model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
    Load(std::move(model));
    // Pixels of window row aY (or a row beside it, where a line may land) in the dragged
    // profile's colour, the selected colour 0xC0C0CF.
    const auto draggedInRow = [this](int aY, int aLeft, int aRight) {
        int most = 0;
        for (int y = aY - 1; y <= aY + 1; ++y)
        {
            int n = 0;
            for (int x = aLeft; x < aRight; ++x)
            {
                const std::vector<int> p = PixelAt(x, y);
                n += std::abs(p[0] - 0xCF) < 8 && std::abs(p[1] - 0xC0) < 8 && std::abs(p[2] - 0xC0) < 8;
            }
            most = std::max(most, n);
        }
        return most;
    };
    CBody* body = plot.GetFirstBody();
    ASSERT_NE(body, nullptr);
    const auto pixel = [&](double x, double y) { return WorldToScreen(plot.GetViewport(), body->ModelToView({x, y})); };
    const CPoint left = pixel(0, 5), right = pixel(10, 5);
    const CPoint from = pixel(5, 3), to = pixel(5, 7);
    plot.CreateProfileAt(from.x, from.y);
    plot.OnPaint();

    // Taken at its centre and moved up the square: the next paint shows it there.
    const CPoint centre = static_cast<CProfile*>(plot.GetFirstProfile())->GetCentrePixel();
    plot.OnLButtonDown(0, centre.x, centre.y);
    ASSERT_EQ(plot.GetToolState(), 21);
    plot.OnMouseMove(0, to.x, to.y);
    const int swaps = window.swaps;
    plot.OnPaint();
    EXPECT_EQ(window.swaps, swaps + 1) << "the drag is painted";
    const int width = right.x - left.x;
    EXPECT_GT(draggedInRow(to.y, left.x, right.x), width / 2) << "the profile where the pointer is";
    EXPECT_LT(draggedInRow(centre.y, left.x, right.x), 5) << "not where it was (its upright crosses there)";

    // Off the square the profile waits where it was last on it, and the cross of the drop
    // follows the pointer.
    const CPoint off{right.x + 30, to.y + 40};
    plot.OnMouseMove(0, off.x, off.y);
    plot.OnPaint();
    EXPECT_GT(draggedInRow(to.y, left.x, right.x), width / 2);
    int crossInk = 0;
    for (int y = off.y - 4; y <= off.y + 4; ++y)
        for (int x = off.x - 4; x <= off.x + 5; ++x)
            crossInk += PixelAt(x, y) == std::vector<int>{0, 0, 0};
    EXPECT_GT(crossInk, 10) << "the white background inverted along the cross's diagonals";

    // Back on the square and let go: the profile stays there, drawn unselected.
    plot.OnMouseMove(0, to.x, to.y);
    plot.OnLButtonUp(0, to.x, to.y);
    EXPECT_EQ(plot.GetToolState(), -1);
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());
    ASSERT_NE(plot.GetFirstProfile(), nullptr);
    EXPECT_NEAR(static_cast<CProfile*>(plot.GetFirstProfile())->GetModelLine().y0, 7.0, 0.2);
}
