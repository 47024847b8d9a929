// Page objects drawn headless on a 400 x 300 plot: the colour legend's ramp from magenta at
// the bottom to red at the top with its texts beside it, the title centred in its band, and
// the drawing functions fixed to window pixels.
#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/pagedraw.h"
#include "contour/plot/pagefonts.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/glfixture.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace ContourSpace;

namespace
{
class PagePixels : public GlSizedFixture<400, 300>
{
protected:
    void SetUp() override
    {
        GlSizedFixture::SetUp();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// Binds aScale to the plot window without a title band, showing the whole of aLower..aUpper.
    void setUpScale(CConScale& aScale, double aLower, double aUpper)
    {
        aScale.SetManager(&m_host);
        aScale.SetWin(Window(0));
        CColorRange range = CColorRange::ForData(aLower, aUpper);
        range.shownLower = aLower;
        range.shownUpper = aUpper;
        aScale.SetColorRange(range);
    }

    /// The plot window with a title band of aBand pixels.
    static CWin Window(int aBand)
    {
        CWin win;
        win.SetRect(0, 0, kWidth, kHeight);
        win.SetTitleHeight(aBand);
        win.SetAspect(double(kWidth) / (kHeight - aBand));
        return win;
    }

    /// The view the page objects draw in: the plot area below the band, zoom 1, no pan.
    static void PlotView(const CWin& aWin)
    {
        glViewport(0, 0, kWidth, kHeight - aWin.GetTitleHeight());
        ortho(aWin.GetAspect());
    }

    /// The title's own view over the band.
    static void TitleView(const CWin& aWin)
    {
        glViewport(0, kHeight - aWin.GetTitleHeight(), kWidth, aWin.GetTitleHeight());
        ortho(aWin.GetAspect());
    }

    /// Shows aTitle's title line aText alone on the plot window, measured on the screen, and
    /// draws it in its band; returns the picture.
    std::vector<unsigned char> DrawTitleLine(CTitle& aTitle, const wchar_t* aText)
    {
        aTitle.SetManager(&m_host);
        aTitle.SetTitle(aText);
        aTitle.ShowTitle(true);
        aTitle.SetWin(Window(0));
        CFontMeasureDevice screen;
        CDC                dc(screen);
        aTitle.Measure(dc);
        TitleView(aTitle.GetViewport());
        aTitle.Draw();
        return ReadPixels();
    }

    /// Colour of the window pixel (x, y), y downwards.
    struct Rgb
    {
        int r, g, b;
    };
    Rgb At(const std::vector<unsigned char>& aPixels, int x, int y) const
    {
        const unsigned char* p = &aPixels[(size_t(kHeight - 1 - y) * kWidth + x) * 3];
        return {p[0], p[1], p[2]};
    }

    /// Pixels in the window rows [aTop, aBottom) that are not white; their columns' range.
    int Inked(const std::vector<unsigned char>& aPixels, int aLeft, int aRight, int aTop, int aBottom,
              int* aFirstColumn = nullptr, int* aLastColumn = nullptr) const
    {
        int count = 0, first = kWidth, last = -1;
        for (int y = aTop; y < aBottom; ++y)
            for (int x = aLeft; x < aRight; ++x)
            {
                const Rgb c = At(aPixels, x, y);
                if (c.r + c.g + c.b < 3 * 255 - 60)
                {
                    ++count;
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        if (aFirstColumn)
            *aFirstColumn = first;
        if (aLastColumn)
            *aLastColumn = last;
        return count;
    }

    FakePlotHost m_host;

private:
    static void ortho(double aAspect)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-aAspect, aAspect, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

void ExpectNear(const char* aWhat, int aActual, int aExpected)
{
    EXPECT_NEAR(aActual, aExpected, 12) << aWhat;
}
} // namespace

TEST_F(PagePixels, ColourScaleRunsFromMagentaAtTheBottomToRedAtTheTop)
{
    CConScale scale;
    setUpScale(scale, 0, 100);
    scale.ComputeDecimals(2);
    scale.SetPosition(20, 50);
    scale.Layout();
    ASSERT_NE(scale.GetList(), 0u);
    PlotView(scale.GetViewport());
    scale.Draw();
    const auto pixels = ReadPixels();

    // The bar covers columns 20..39 and rows 50..199.
    const Rgb bottom = At(pixels, 30, 199);
    ExpectNear("bottom red", bottom.r, 255);
    ExpectNear("bottom green", bottom.g, 0);
    ExpectNear("bottom blue", bottom.b, 255);
    const Rgb top = At(pixels, 30, 50);
    ExpectNear("top red", top.r, 255);
    ExpectNear("top green", top.g, 0);
    ExpectNear("top blue", top.b, 0);
    const Rgb middle = At(pixels, 30, 110);  // 0.6 of the way up: green
    ExpectNear("middle red", middle.r, 0);
    ExpectNear("middle green", middle.g, 255);
    ExpectNear("middle blue", middle.b, 0);
    EXPECT_EQ(Inked(pixels, 0, 20, 0, kHeight), 0) << "white left of the bar";
    EXPECT_EQ(Inked(pixels, 20, 40, 0, 49), 0) << "white above the bar";

    // The texts right of the markers: "100" at the top row, "0" at the bottom, 20 .. 80 between.
    EXPECT_GT(Inked(pixels, 45, 120, 40, 60), 10);
    EXPECT_GT(Inked(pixels, 45, 120, 190, 210), 10);
    EXPECT_GT(Inked(pixels, 45, 120, 110, 140), 10);  // "60" at row 110 of the window
    EXPECT_GT(Inked(pixels, 40, 44, 48, 53), 0) << "the top marker";
}

TEST_F(PagePixels, LevelTextsOfARangeNearTheLargestNumberStandBesideTheirMarkers)
{
    // Found by fuzzing: the bar's height times the distance from the upper end overflowed.
    CConScale scale;
    setUpScale(scale, 0, 1.5e308);
    scale.SetDecimals(0);
    scale.SetPosition(20, 50);
    scale.Layout();
    ASSERT_EQ(scale.GetLevelValues().size(), 4u);
    PlotView(scale.GetViewport());
    scale.Draw();
    const auto pixels = ReadPixels();
    // Between the texts of the two ends (rows 50 and 200) stand the four levels' texts.
    for (const int row : {80, 110, 140, 170})
        EXPECT_GT(Inked(pixels, 45, kWidth, row - 6, row + 6), 10) << row;
}

TEST_F(PagePixels, TitleIsCentredInItsBand)
{
    CTitle     title;
    const auto pixels = DrawTitleLine(title, L"Rozložení teplot");
    const int  band = title.GetViewport().GetTitleHeight();

    int first = 0, last = 0;
    EXPECT_GT(Inked(pixels, 0, kWidth, 0, band, &first, &last), 50);
    EXPECT_NEAR((first + last) / 2.0, kWidth / 2.0, 3);
    EXPECT_EQ(Inked(pixels, 0, kWidth, band, kHeight), 0) << "nothing below the band";
    EXPECT_EQ(Inked(pixels, 0, kWidth, title.GetTitleTextHeight() + 5 + 6, band), 0)
        << "the comment is not shown";
}

TEST_F(PagePixels, UnderlineAndStrikeOutRunAcrossTheTitle)
{
    // A row of the band inked over nearly the whole text is a line: an underlined title has one
    // below its baseline, a struck-out title one above it, a plain title none.
    struct Case
    {
        int  points;
        bool underline, strikeOut;
    };
    const Case cases[] = {{5, true, false}, {20, true, false}, {20, false, true},
                          {12, true, true}, {5, false, false}, {20, false, false}};
    for (const Case& c : cases)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        CTitle  title;
        LOGFONT font = PageFont(c.points);
        font.lfUnderline = c.underline ? 1 : 0;
        font.lfStrikeOut = c.strikeOut ? 1 : 0;
        title.SetTitleFont(font);
        const auto pixels = DrawTitleLine(title, L"Teplota po 120 s");
        const int  band = title.GetViewport().GetTitleHeight();

        int first = 0, last = 0;
        ASSERT_GT(Inked(pixels, 0, kWidth, 0, band, &first, &last), 10) << c.points;
        const int width = last - first + 1;
        const int baseline = title.GetTitleTextHeight() + 5;  // the first row below the text's feet
        const auto lineRows = [&](int aTop, int aBottom) {
            int rows = 0;
            for (int y = std::max(aTop, 0); y < std::min(aBottom, band); ++y)
                rows += Inked(pixels, first, last + 1, y, y + 1) >= width * 9 / 10;
            return rows;
        };
        const std::string what = std::to_string(c.points) + " pt" + (c.underline ? " underlined" : "") +
                                 (c.strikeOut ? " struck out" : "");
        EXPECT_EQ(lineRows(baseline, band) > 0, c.underline) << what;
        EXPECT_EQ(lineRows(0, baseline) > 0, c.strikeOut) << what;
        if (c.underline && !c.strikeOut)
            EXPECT_LE(lineRows(baseline, band), std::max(1, c.points / 10)) << what << ": a thin line";
    }
}

TEST_F(PagePixels, ScaleAndTitlePicture)
{
    CTitle title;
    title.SetManager(&m_host);
    title.SetTitle(L"Teplota po 120 s");
    title.SetComment(L"Kalení do vody, hřídel Ø 60 mm");
    title.ShowTitle(true);
    title.ShowComment(true);
    title.SetWin(Window(0));
    const CWin win = title.GetViewport();
    CFontMeasureDevice screen;
    CDC                dc(screen);
    title.Measure(dc);

    CConScale scale;
    scale.SetManager(&m_host);
    scale.SetWin(win);
    CColorRange range = CColorRange::ForData(20, 850);
    range.shownLower = 20;
    range.shownUpper = 850;
    scale.SetColorRange(range);
    scale.ComputeDecimals(2);
    scale.SetTitle(L"t [°C]");
    scale.SetPosition(20, 60);
    scale.Layout();

    TitleView(win);
    title.Draw();
    PlotView(win);
    scale.Draw();
    const auto pixels = ReadPixels();
    EXPECT_GT(Inked(pixels, 0, kWidth, 0, win.GetTitleHeight()), 100);
    EXPECT_GT(Inked(pixels, 20, 60, win.GetTitleHeight() + 40, win.GetTitleHeight() + 58), 10)
        << "the legend's title above its bar";
    SaveScreenshot("contour-scale-title");
}

TEST_F(PagePixels, TheLegendsTitleStandsClearOfItsBarOnTheScreenAndInPrint)
{
    // "[HV]": the brackets reach the title's descent. The bar is placed so that at each print
    // factor the title and the bar lie inside the picture. The level texts' font does not
    // move the title.
    struct SCase
    {
        double factor;
        int    levelPoints;
        int    y, height;
    };
    for (const SCase& c : {SCase{1.0, 10, 60, 150}, SCase{1.0, 20, 60, 150}, SCase{2.0, 10, 40, 60},
                           SCase{3.125, 10, 30, 40}, SCase{6.25, 10, 24, 20}})
    {
        SCOPED_TRACE(testing::Message() << c.factor << ", levels " << c.levelPoints << " pt");
        glClear(GL_COLOR_BUFFER_BIT);
        CConScale scale;
        setUpScale(scale, 200, 640);
        scale.SetTitle(L"[HV]");
        scale.SetLevelFont(PageFont(c.levelPoints));
        scale.SetPrintScaleX(c.factor);
        scale.SetPrintScaleY(c.factor);
        scale.SetPosition(20, c.y);
        scale.SetSize(20, c.height);
        scale.Layout();
        PlotView(scale.GetViewport());
        scale.Draw();
        const auto pixels = ReadPixels();

        const int left = scale.ScaleX(20), right = left + scale.ScaleX(20), top = scale.ScaleY(c.y);
        ASSERT_GT(Inked(pixels, left, right, top, top + 3), 3 * (right - left) - 3) << "the bar's top rows";
        // Over the bar's columns only the title is drawn: its lowest inked row.
        int lowest = -1;
        for (int y = 0; y < top; ++y)
            if (Inked(pixels, left, right, y, y + 1) > 0)
                lowest = y;
        ASSERT_GE(lowest, 0) << "the title above the bar";
        EXPECT_GE(top - 1 - lowest, scale.ScaleY(3)) << "white rows between the title and the bar";
        EXPECT_EQ(Inked(pixels, 0, kWidth, 0, 1), 0) << "the title lies inside the picture";
    }
}

TEST_F(PagePixels, DrawingFunctionsPlaceWindowPixelsWhateverTheView)
{
    CWin win = Window(20);
    win.SetZoomX(3);  // zoom and pan leave the page objects' drawing where it is
    win.SetZoomY(3);
    win.SetOriginX(0.4);
    PlotView(win);
    DrawBox(win, CRect(100, 100, 200, 150), RGB(255, 0, 0), RGB(0, 0, 255), 1.1);
    DrawLine(win, {300, 60}, {380, 60}, RGB(0, 128, 0), 1.0);
    DrawArrowMark(win, 300, 200, 0.0, 40, RGB(0, 0, 0), 1.0);  // opens to the right
    CPassFonts fonts(CTitle{});  // without a plot: no font, nothing drawn
    DrawTextAt(win, fonts.Make(PageFont(10)).get(), L"nic", 10, 290, 0);
    const auto pixels = ReadPixels();

    const Rgb inside = At(pixels, 150, 125);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(Inked(pixels, 90, 99, 95, 155), 0) << "left of the box";
    const Rgb line = At(pixels, 340, 60);
    EXPECT_EQ(line.g, 128);
    EXPECT_GT(Inked(pixels, 310, 340, 180, 199), 5) << "upper stroke";
    EXPECT_GT(Inked(pixels, 310, 340, 201, 220), 5) << "lower stroke";
    EXPECT_EQ(Inked(pixels, 250, 299, 150, 250), 0) << "nothing left of the tip";
    EXPECT_EQ(Inked(pixels, 0, 60, 270, 300), 0) << "no text without a font";

    COverlay overlay;
    DrawXorCross(overlay, 50, 50, RGB(0, 0, 255), 3);
    ASSERT_EQ(overlay.Figures().size(), 2u);
    EXPECT_EQ(overlay.Figures()[0].colour, RGB(255, 255, 0)) << "blue over the white window";
    DrawXorCross(overlay, 50, 50, RGB(0, 0, 255), 3);
    EXPECT_TRUE(overlay.IsEmpty());
}

TEST_F(PagePixels, CentredTextWiderThanItsBoxStartsLeftOfIt)
{
    const CWin win = Window(0);
    PlotView(win);
    CTitle owner;
    owner.SetManager(&m_host);
    CPassFonts fonts(owner);
    const auto font = fonts.Make(PageFont(12));
    ASSERT_TRUE(font);
    DrawTextCentred(win, font.get(), L"Rozložení teplot v průřezu", CRect(150, 100, 250, 140), 0, 5);
    const auto pixels = ReadPixels();
    int first = 0, last = 0;
    ASSERT_GT(Inked(pixels, 0, kWidth, 100, 140, &first, &last), 50);
    EXPECT_LT(first, 150);
    EXPECT_GT(last, 250);
    EXPECT_NEAR((first + last) / 2.0, 200, 3);
    // Baseline at row 135, 5 pixels above the bottom: only descenders reach below it.
    EXPECT_GT(Inked(pixels, 0, kWidth, 130, 136), 50);
    EXPECT_EQ(Inked(pixels, 0, kWidth, 141, 300), 0);
}

TEST_F(PagePixels, OverlayLabelsStandAboveTheirPointInTheirFontAndGoWithASecondToggle)
{
    CTitle owner;
    owner.SetManager(&m_host);
    CPassFonts fonts(owner);
    const auto font = fonts.Make(PageFont(12));
    ASSERT_TRUE(font);
    COverlay overlay;
    DrawXorLabel(overlay, 100, 150, RGB(0, 0, 255), L"On");
    ASSERT_EQ(overlay.Figures().size(), 1u);

    DrawOverlay(overlay, kWidth, kHeight);  // without a font the label is kept but not drawn
    EXPECT_EQ(Inked(ReadPixels(), 90, 140, 120, 170), 0);
    DrawOverlay(overlay, kWidth, kHeight, font.get());
    const auto pixels = ReadPixels();
    EXPECT_GT(Inked(pixels, 100, 130, 130, 149), 10) << "above the point";
    EXPECT_EQ(Inked(pixels, 90, 140, 152, 170), 0) << "nothing below the baseline of \"On\"";

    DrawXorLabel(overlay, 100, 150, RGB(0, 0, 255), L"On");
    EXPECT_TRUE(overlay.IsEmpty());
}

TEST_F(PagePixels, HighlightsAreFivePixelsWideAndInvertEachPixelOnce)
{
    // White background: an inverted pixel is black, one inverted twice white again.
    const auto black = [this](const std::vector<unsigned char>& aPixels, int x, int y) {
        const Rgb c = At(aPixels, x, y);
        return c.r == 0 && c.g == 0 && c.b == 0;
    };
    COverlay overlay;
    // An open polyline with a right-angled joint, a filled square, and a hairline crossing
    // the polyline's first stroke.
    overlay.TogglePolyline({{50, 100}, {150, 100}, {150, 200}}, false, 5);
    overlay.ToggleRectangle({250, 100}, {254, 104}, 5, true);
    overlay.TogglePolyline({{100, 80}, {100, 120}}, false);
    DrawOverlay(overlay, kWidth, kHeight);
    const auto pixels = ReadPixels();

    // Across the horizontal stroke: rows 98 to 102, nothing beyond.
    for (int y = 95; y <= 105; ++y)
        EXPECT_EQ(black(pixels, 80, y), y >= 98 && y <= 102) << "row " << y;
    // Both strokes and the round joint cover the inner corner: it is inverted once.
    for (int y = 101; y <= 102; ++y)
        for (int x = 148; x <= 150; ++x)
            EXPECT_TRUE(black(pixels, x, y)) << x << ", " << y;
    EXPECT_TRUE(black(pixels, 150, 104)) << "the vertical stroke";
    // The square's inside and its 5-pixel frame: 9 by 9 pixels around its middle, the pen's
    // round joins leaving the four corner pixels out.
    for (int y = 96; y <= 108; ++y)
        for (int x = 246; x <= 258; ++x)
        {
            const bool corner = (x == 248 || x == 256) && (y == 98 || y == 106);
            EXPECT_EQ(black(pixels, x, y), x >= 248 && x <= 256 && y >= 98 && y <= 106 && !corner) << x << ", " << y;
        }
    // Where two figures cross, the second inverts the first back.
    EXPECT_FALSE(black(pixels, 100, 100));
    EXPECT_TRUE(black(pixels, 100, 90));
}
