// Text through CDC on the recording backend (fixed metrics: ascent E, descent E/4, advance
// 0.6 E per character for a font of E pixels): alignment, rotation, heights under anisotropic
// scales, DrawText layout, symbol text and font families.
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"
#include "ui/draw/textlayout.h"

#include <gtest/gtest.h>

namespace
{
using Kind = SDrawRecord::Kind;

// A negative height asks for the character height, a positive one for the cell height. The
// escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn.
LOGFONT makeFont(int aHeight, const char16_t* aFace = u"Arial", int aEscapement = 0,
                 std::uint8_t aCharSet = DEFAULT_CHARSET)
{
    LOGFONT lf;
    lf.lfHeight = aHeight;
    lf.lfEscapement = aEscapement;
    lf.lfCharSet = aCharSet;
    SetFaceName(lf, aFace);
    return lf;
}

// Keeps the font as a member, next to the device and CDC that each test gets anew.
struct TextFixture : ::testing::Test
{
    CRecordingDevice device;
    CDC              dc{device};
    CFont            font;

    // May be called repeatedly in a test: the same CFont is created anew, then selected again so
    // that the CDC takes up the change.
    void useFont(const LOGFONT& aFont)
    {
        font.CreateFontIndirect(aFont);
        dc.SelectObject(&font);
    }
    void page(int aWidth, int aHeight)
    {
        // Comes first because the extents can only be set in this mode.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportExt(aWidth, aHeight);
    }
    // Needs at least one recorded text, since back() on an empty list is undefined. The reference
    // is to a record of the device, so read it before clearing the device.
    const SDrawRecord& lastText() const { return *device.Records(Kind::Text).back(); }
};

struct SAlignCase
{
    unsigned align;
    double   x, y;  ///< expected top-left corner of the text's cell
};

class Alignment : public TextFixture, public ::testing::WithParamInterface<SAlignCase>
{
};

TEST_P(Alignment, PutsTheCellAroundTheReferencePoint)
{
    // 16-pixel font: "Abcde" is 48 wide, ascent 16, cell 20.
    useFont(makeFont(-16));
    // Without this the opaque background would add a fill, and the single record asserted below
    // would be two.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(GetParam().align);
    dc.TextOut(100, 100, L"Abcde");
    ASSERT_EQ(device.m_records.size(), 1u);
    EXPECT_DOUBLE_EQ(lastText().origin.x, GetParam().x);
    EXPECT_DOUBLE_EQ(lastText().origin.y, GetParam().y);
    EXPECT_EQ(lastText().text, L"Abcde");
}

// The point is (100, 100). Centring moves the cell left by 48 / 2 = 24 and right alignment by 48;
// baseline alignment lifts it by the ascent of 16 and bottom alignment by the cell height of 20.
INSTANTIATE_TEST_SUITE_P(NineWays, Alignment,
                         ::testing::Values(SAlignCase{TA_LEFT | TA_TOP, 100, 100},
                                           SAlignCase{TA_CENTER | TA_TOP, 76, 100},
                                           SAlignCase{TA_RIGHT | TA_TOP, 52, 100},
                                           SAlignCase{TA_LEFT | TA_BASELINE, 100, 84},
                                           SAlignCase{TA_CENTER | TA_BASELINE, 76, 84},
                                           SAlignCase{TA_RIGHT | TA_BASELINE, 52, 84},
                                           SAlignCase{TA_LEFT | TA_BOTTOM, 100, 80},
                                           SAlignCase{TA_CENTER | TA_BOTTOM, 76, 80},
                                           SAlignCase{TA_RIGHT | TA_BOTTOM, 52, 80}));

TEST_F(TextFixture, RotatedTextAlignsAlongItsOwnBaseline)
{
    // Turned 90° counter-clockwise: the text runs upwards, its cell's top lies to the left.
    useFont(makeFont(-16, u"Arial", 900));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(100, 100, L"Abcde");
    EXPECT_DOUBLE_EQ(lastText().angleDeg, 90.0);
    // The ascent of 16 now points left, so the cell's top corner is at 100 - 16, while y stays at
    // the start of the text.
    EXPECT_DOUBLE_EQ(lastText().origin.x, 84.0);
    EXPECT_DOUBLE_EQ(lastText().origin.y, 100.0);

    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(100, 100, L"Abcde");
    EXPECT_DOUBLE_EQ(lastText().origin.x, 100.0);
    EXPECT_DOUBLE_EQ(lastText().origin.y, 124.0);  // half the width below the point

    // An opaque background is the turned cell.
    device.Clear();
    dc.SetBkMode(OPAQUE);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(100, 100, L"Abcde");
    const SDrawRecord& box = *device.Records(Kind::Fill).at(0);
    EXPECT_EQ(box.fill.colour, RGB(255, 255, 255));
    // Corners 0 to 1 follow the text and corner 3 is across from it. The tolerance absorbs the
    // sine and cosine of the quarter turn, which aren't exact in floating point.
    EXPECT_NEAR(box.points[1].x, 100.0, 1e-9);  // end of the baseline side: 48 pixels up
    EXPECT_NEAR(box.points[1].y, 52.0, 1e-9);
    EXPECT_NEAR(box.points[3].x, 120.0, 1e-9);  // bottom of the cell: 20 pixels right
}

TEST_F(TextFixture, FontHeightFollowsTheVerticalScaleAndWidthIsNatural)
{
    // Selected once, before either page is set: the pixel size is worked out from the mapping in
    // force when text is drawn, not when the font is selected.
    useFont(makeFont(-100));
    dc.SetBkMode(TRANSPARENT);
    struct { int width, height, em; CSize extent; } cases[] = {
        {400, 300, 15, CSize(225, 125)},  // 45 px wide at 0.2 px per unit
        {300, 400, 20, CSize(400, 125)},  // 60 px wide at 0.15 px per unit
    };
    for (const auto& c : cases)
    {
        page(c.width, c.height);
        dc.TextOut(0, 0, L"Abcde");
        EXPECT_EQ(lastText().font.emPx, c.em);
        // The cell is 1.25 times the character height in logical units whatever the page.
        EXPECT_EQ(dc.GetTextExtent(L"Abcde"), c.extent);
    }
}

TEST_F(TextFixture, HeightSignChoosesCharacterOrCellHeight)
{
    // A cell is 1.25 times its characters, so a cell height of 20 means 16-pixel characters.
    // Height 0 selects the default, also 16.
    struct { int height; int em; } cases[] = {{-16, 16}, {20, 16}, {0, 16}, {-1, 1}};
    for (const auto& c : cases)
    {
        useFont(makeFont(c.height));
        dc.TextOut(0, 0, L"x");
        EXPECT_EQ(lastText().font.emPx, c.em) << "height " << c.height;
    }
}

TEST_F(TextFixture, TextMetricsInLogicalUnits)
{
    LOGFONT lf = makeFont(-16);
    lf.lfItalic = 1;
    useFont(lf);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmAscent, 16);
    EXPECT_EQ(tm.tmDescent, 4);
    // The cell height less the character height, 20 - 16.
    EXPECT_EQ(tm.tmInternalLeading, 4);
    // 0.6 × 16 = 9.6, rounded.
    EXPECT_EQ(tm.tmAveCharWidth, 10);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(dc.GetTextExtent(L"Abcde"), CSize(48, 20));

    page(400, 300);
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 17);  // -16 units: a 2 px font, a 2.5 px cell, 16.7 units
    // The font is rounded to whole pixels first (16 × 0.15 = 2.4 gives 2), and that ascent is
    // scaled back: 2 / 0.15 = 13.3.
    EXPECT_EQ(tm.tmAscent, 13);
}

TEST_F(TextFixture, SymbolCharsetShowsGreekAndFacesMapToInstalledFamilies)
{
    useFont(makeFont(-16, u"Symbol", 0, SYMBOL_CHARSET));
    // Only the letters change to Greek; the space, the digit and the degree sign pass through. The
    // record holds the converted text together with an ordinary serif family.
    dc.TextOut(0, 0, L"abgDWq 1\u00b0");
    EXPECT_EQ(lastText().text, L"αβγΔΩθ 1°");
    EXPECT_EQ(lastText().font.family, L"Liberation Serif");

    useFont(makeFont(-16, u"symbol"));  // the face alone is enough
    dc.TextOut(0, 0, L"p");
    EXPECT_EQ(lastText().text, L"π");

    useFont(makeFont(-16, u"Arial"));
    dc.TextOut(0, 0, L"abg");
    EXPECT_EQ(lastText().text, L"abg");
    EXPECT_EQ(lastText().font.family, L"Liberation Sans");
}

TEST(FontFamily, WindowsNamesMapToInstalledOnes)
{
    EXPECT_EQ(InstalledFamily(L"Arial"), L"Liberation Sans");
    // Names are matched without regard to case.
    EXPECT_EQ(InstalledFamily(L"ms sans serif"), L"Liberation Sans");
    EXPECT_EQ(InstalledFamily(L"Times New Roman"), L"Liberation Serif");
    EXPECT_EQ(InstalledFamily(L"Courier New"), L"Liberation Mono");
    EXPECT_EQ(InstalledFamily(L""), L"Liberation Sans");
    // A name that needs no replacement comes back unchanged.
    EXPECT_EQ(InstalledFamily(L"DejaVu Sans"), L"DejaVu Sans");
}

TEST(SymbolFont, LettersAreGreekInTheFontsOrder)
{
    // The order is the font's own and not always the expected letter: c gives χ, j gives ϕ and v
    // gives ϖ. Capitals have their own exceptions, J giving ϑ and V giving ς.
    EXPECT_EQ(SymbolToUnicode(L"abcdefghijklmnopqrstuvwxyz"), L"αβχδεφγηιϕκλμνοπθρστυϖωξψζ");
    EXPECT_EQ(SymbolToUnicode(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), L"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ");
    // Built from numeric codes because these are positions in the symbol font, not the characters
    // that the same codes have in Unicode.
    EXPECT_EQ(SymbolToUnicode(std::wstring{wchar_t(0xB1), wchar_t(0xA3), wchar_t(0xB3), L'5'}), L"±≤≥5");
}

// --- DrawText ---

TEST_F(TextFixture, WordBreakFillsLinesAndCalcRectMeasuresThem)
{
    useFont(makeFont(-16));  // 9.6 px per character, lines 20 px apart
    dc.SetBkMode(TRANSPARENT);
    const CString text = L"alpha beta gamma delta epsilon";

    CRect rect(0, 0, 160, 400);
    // Adding " delta" would make 22 characters or 211.2 pixels, over the 160 available, so there
    // are two lines of 20. The rectangle shrinks to the text, with the width rounded up.
    EXPECT_EQ(dc.DrawText(text, &rect, DT_WORDBREAK | DT_CALCRECT), 40);
    EXPECT_EQ(rect, CRect(0, 0, 154, 40));  // "alpha beta gamma" is 153.6 wide
    EXPECT_TRUE(device.m_records.empty());

    // Reset because measuring has overwritten it.
    rect = CRect(0, 0, 160, 400);
    EXPECT_EQ(dc.DrawText(text, &rect, DT_WORDBREAK | DT_CENTER), 40);
    auto texts = device.Records(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, L"alpha beta gamma");
    EXPECT_EQ(texts[1]->text, L"delta epsilon");
    // Centred lines start on a whole pixel, rounded down: (160 - 153.6) / 2 = 3.2 gives 3, and
    // (160 - 124.8) / 2 = 17.6 gives 17.
    EXPECT_DOUBLE_EQ(texts[0]->origin.x, 3.0);
    EXPECT_DOUBLE_EQ(texts[1]->origin.x, 17.0);
    EXPECT_DOUBLE_EQ(texts[1]->origin.y, 20.0);
    // Without DT_NOCLIP the text is clipped to the rectangle passed in.
    EXPECT_EQ(texts[0]->clip, std::vector<CRect>{CRect(0, 0, 160, 400)});

    // No width at all: every word on a line of its own, the box as wide as the widest word.
    rect = CRect(0, 0, 0, 0);
    // Five words make five lines of 20 pixels. The widest, "epsilon", is 7 × 9.6 = 67.2 pixels,
    // rounded up to 68.
    EXPECT_EQ(dc.DrawText(text, &rect, DT_WORDBREAK | DT_CALCRECT), 100);
    EXPECT_EQ(rect, CRect(0, 0, 68, 100));
}

TEST_F(TextFixture, LongWordsStandAloneAndLineBreaksCount)
{
    // Calls the line breaker directly with a made-up measure of 10 per character, so widths can be
    // counted by hand and no font is involved.
    auto lines = [](const wchar_t* aText, unsigned aFormat, double aWidth) {
        std::vector<std::wstring> out;
        for (const STextLine& l : BreakTextLines(aText, aFormat, aWidth,
                                                 [](const std::wstring& s) { return 10.0 * s.size(); }))
            out.push_back(l.text);
        return out;
    };
    using V = std::vector<std::wstring>;
    // The long word measures 120 against a width of 50 and still stays whole: lines break between
    // words only.
    EXPECT_EQ(lines(L"ab verylongword cd", DT_WORDBREAK, 50), (V{L"ab", L"verylongword", L"cd"}));
    // A carriage return with a line feed is one break, and either of them alone is one too.
    EXPECT_EQ(lines(L"one\r\ntwo\nthree\rfour", 0, 1000), (V{L"one", L"two", L"three", L"four"}));
    // The break is removed without a space in its place.
    EXPECT_EQ(lines(L"one\ntwo", DT_SINGLELINE, 1000), (V{L"onetwo"}));
    // "ab cd" is 50 wide and fits into 55. Both spaces at the break vanish, so the next line
    // starts with its word.
    EXPECT_EQ(lines(L"ab cd  ef", DT_WORDBREAK, 55), (V{L"ab cd", L"ef"}));
    EXPECT_EQ(lines(L"first line\n\nthird", DT_WORDBREAK, 1000), (V{L"first line", L"", L"third"}));
}

TEST_F(TextFixture, SingleLinePlacesVerticallyAndDropsMnemonics)
{
    useFont(makeFont(-16));
    dc.SetBkMode(TRANSPARENT);
    CRect rect(0, 0, 200, 100);
    // A single ampersand marks a mnemonic and is dropped, a doubled one leaves one. The line of 20
    // is centred in 100, at (100 - 20) / 2 = 40.
    dc.DrawText(L"&Soubor && tisk", &rect, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(lastText().text, L"Soubor & tisk");
    EXPECT_DOUBLE_EQ(lastText().origin.y, 40.0);
    // With DT_BOTTOM the result is the distance from the rectangle's top to the bottom of the
    // text, 80 + 20, not the height of the line. DT_NOPREFIX keeps the ampersand.
    EXPECT_EQ(dc.DrawText(L"a&b", &rect, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOPREFIX | DT_NOCLIP), 100);
    EXPECT_EQ(lastText().text, L"a&b");
    EXPECT_DOUBLE_EQ(lastText().origin.y, 80.0);
    EXPECT_DOUBLE_EQ(lastText().origin.x, 171.0);  // 200 - 28.8, on a whole pixel
    EXPECT_FALSE(lastText().clipped);
}

TEST_F(TextFixture, CalcRectOnTheLogicalPageGrowsDownwards)
{
    page(400, 300);
    useFont(makeFont(-100));  // 15 px: lines 18.75 px, "one" 27 px
    CRect rect(0, 0, 2000, -2000);
    EXPECT_EQ(dc.DrawText(L"one\ntwo", &rect, DT_CALCRECT), 250);
    // The returned height is exact, 37.5 pixels / 0.15 = 250. The rectangle is rounded up to whole
    // pixels first, and 38 / 0.15 = 253.3 gives 253, negative because the page runs upwards.
    EXPECT_EQ(rect, CRect(0, 0, 135, -253));
}

TEST_F(TextFixture, ExtTextOutOpaqueAndClippedRectangle)
{
    useFont(makeFont(-16));
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetTextColor(RGB(255, 255, 0));
    // ETO_OPAQUE fills the rectangle even so; transparent mode only keeps the text from filling
    // its own cell as well.
    dc.SetBkMode(TRANSPARENT);
    const CRect rect(10, 10, 50, 30);
    dc.ExtTextOut(12, 12, ETO_OPAQUE | ETO_CLIPPED, &rect, L"Clipped text");
    ASSERT_EQ(device.m_records.size(), 2u);
    const SDrawRecord& fill = device.m_records[0];
    EXPECT_EQ(fill.kind, Kind::Fill);
    EXPECT_EQ(fill.fill.colour, RGB(0, 0, 255));
    // The fill is the rectangle itself, so the clip is applied to the text alone.
    EXPECT_FALSE(fill.clipped);
    const SDrawRecord& text = device.m_records[1];
    EXPECT_EQ(text.colour, RGB(255, 255, 0));
    EXPECT_TRUE(text.clipped);
    EXPECT_EQ(text.clip, std::vector<CRect>{rect});

    // The clip rectangle holds for its one call and must not stay behind for later text.
    dc.TextOut(0, 0, L"free");
    EXPECT_FALSE(lastText().clipped);
}

TEST_F(TextFixture, OpaqueTextFillsItsCellFirst)
{
    useFont(makeFont(-16));
    dc.SetBkColor(RGB(1, 2, 3));
    // The background mode is left at the default, OPAQUE. The cell is filled before the text, as
    // the other order would cover the letters; its width of 2 × 9.6 = 19.2 isn't rounded.
    dc.TextOut(10, 10, L"ab");
    ASSERT_EQ(device.m_records.size(), 2u);
    EXPECT_EQ(device.m_records[0].kind, Kind::Fill);
    EXPECT_EQ(device.m_records[0].fill.colour, RGB(1, 2, 3));
    EXPECT_DOUBLE_EQ(device.m_records[0].points[2].x, 10 + 19.2);
    EXPECT_DOUBLE_EQ(device.m_records[0].points[2].y, 30.0);
}
}  // namespace
