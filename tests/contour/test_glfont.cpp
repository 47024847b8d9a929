// Glyph fonts drawn headless: lit pixels as wide as the text measured through a CDC on the
// measuring device, characters outside the glyph block as "?", glyphs rendered once per font,
// and the lists of a drawing pass freed together.
#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/fontmetrics.h"
#include "contour/modelgl/freetypefonts.h"
#include "contour/modelgl/glfont.h"
#include "contour/modelgl/openglchecker.h"
#include "tests/contour/glfixture.h"

#include <thread>

using namespace ContourSpace;

namespace
{
const wchar_t* const kCzechText = L"Teplota [°C] – žíhání";

LOGFONT Font(int aHeight, const char16_t* aFace, int aWeight = FW_NORMAL)
{
    LOGFONT font{};
    font.lfHeight = aHeight;
    font.lfWeight = aWeight;
    SetFaceName(font, aFace);
    return font;
}

/// The pen's advance over a text and the width of its ink, as FreeType's glyphs of the block
/// place them (characters outside the block as "?").
struct TextSpan
{
    int advance = 0;
    int ink = 0;
};

TextSpan SpanOf(const CGlyphBlock& aGlyphs, std::wstring_view aText)
{
    int pen = 0, left = 0, right = 0;
    bool inked = false;
    for (const wchar_t c : aText)
    {
        const SGlyphBitmap& g = aGlyphs[(IsGlyphCode(c) ? c : L'?') - kFirstGlyphCode];
        if (g.width > 0)
        {
            left = inked ? std::min(left, pen + g.left) : pen + g.left;
            right = inked ? std::max(right, pen + g.left + g.width) : pen + g.left + g.width;
            inked = true;
        }
        pen += g.advance;
    }
    return {pen, right - left};
}

/// Columns from the leftmost to the rightmost pixel that is not white.
struct LitColumns
{
    int first = -1;
    int last = -1;
    int Width() const { return first < 0 ? 0 : last - first + 1; }
};

class GlFontTest : public GlFixture
{
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // One unit per pixel, y upwards, on white.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Clear();
    }

    static void Clear()
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    LitColumns Lit() const
    {
        const std::vector<unsigned char> rgb = ReadPixels();
        LitColumns lit;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const unsigned char* p = &rgb[(size_t(y) * kWidth + x) * 3];
                if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                    continue;
                lit.first = lit.first < 0 ? x : std::min(lit.first, x);
                lit.last = std::max(lit.last, x);
            }
        return lit;
    }

    /// The picture of aText alone in aFont at (100, 300).
    std::vector<unsigned char> Picture(CGLFont& aFont, const wchar_t* aText)
    {
        Clear();
        aFont.DrawText(100, 300, aText);
        return ReadPixels();
    }

    CFontMeasureDevice m_screen;
    CDC                m_dc{m_screen};
    COpenGLChecker     m_registry;
    CGLFontManager     m_fonts{m_registry};
};
} // namespace

TEST_F(GlFontTest, DrawnTextIsAsWideAsItsMeasuredWidth)
{
    struct Case { int height; const char16_t* face; int weight; const wchar_t* text; };
    const Case cases[] = {
        {-20, u"Arial", FW_NORMAL, kCzechText},
        {-13, u"Arial", FW_BOLD, kCzechText},
        {-32, u"Times New Roman", FW_NORMAL, kCzechText},
        {24, u"Courier New", FW_NORMAL, kCzechText},  // a cell height
        {-28, u"Symbol", FW_NORMAL, L"a b q D"},       // Greek letters, as the CDC measures them
    };
    for (const Case& c : cases)
    {
        const LOGFONT lf = Font(c.height, c.face, c.weight);
        std::unique_ptr<CGLFont> font = m_fonts.CreateFont(&m_dc, &lf);
        ASSERT_NE(font, nullptr) << c.height;
        Clear();
        font->DrawText(100, 300, c.text);
        const LitColumns lit = Lit();

        // FreeType's reference: the glyphs of the font as the CDC shows it.
        CFont measured;
        measured.CreateFontIndirect(lf);
        m_dc.SelectObject(&measured);
        bool symbol = false;
        const std::shared_ptr<const CGlyphBlock> glyphs =
            CFreeTypeFonts::Instance().GetGlyphBlock(m_dc.GetDeviceFont(&symbol), symbol);
        ASSERT_NE(glyphs, nullptr);
        const TextSpan span = SpanOf(*glyphs, c.text);

        EXPECT_NEAR(lit.Width(), span.ink, 1) << c.height;
        EXPECT_NEAR(lit.first, 100, 3) << c.height;  // the first glyph's origin at the raster position
        EXPECT_EQ(m_dc.GetTextExtent(CString(c.text)).cx, span.advance) << c.height;
        EXPECT_EQ(font->GetTextExtentScreen(CString(c.text)).cx, span.advance) << c.height;
    }
    // The style dialogs' font functions measure through the same faces.
    EXPECT_EQ(GetFontHeight(m_screen, Font(-20, u"Arial"), false), 20);
}

TEST_F(GlFontTest, CharactersOutsideTheBlockDrawAsQuestionMarks)
{
    const LOGFONT lf = Font(-24, u"Arial");
    std::unique_ptr<CGLFont> font = m_fonts.CreateFont(&m_dc, &lf);
    ASSERT_NE(font, nullptr);
    font->SetColor(RGB(200, 0, 0));
    struct Case { const wchar_t* text; const wchar_t* shown; };
    const Case cases[] = {
        {L"A€B", L"A?B"},            // above the block
        {L"x\x1Fy", L"x?y"},         // below it
        {L"Γ\x0220", L"??"},         // Greek, and the first code after the block
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picture(*font, c.text), Picture(*font, c.shown)) << testing::PrintToString(std::wstring(c.text));
    EXPECT_NE(Picture(*font, L"\x021F"), Picture(*font, L"?"));  // the block's last code has a glyph of its own
}

TEST_F(GlFontTest, SecondCreateOfAFontTakesItsGlyphsFromTheCache)
{
    // A size no other test uses, so the first Create renders.
    const LOGFONT lf = Font(-37, u"Times New Roman", FW_BOLD);
    const int before = CFreeTypeFonts::Instance().GetRenderedBlockCount();
    std::unique_ptr<CGLFont> first = m_fonts.CreateFont(&m_dc, &lf);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CFreeTypeFonts::Instance().GetRenderedBlockCount(), before + 1);
    std::unique_ptr<CGLFont> second = m_fonts.CreateFont(&m_dc, &lf);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CFreeTypeFonts::Instance().GetRenderedBlockCount(), before + 1);
    EXPECT_NE(first->GetListBase(), second->GetListBase());
    EXPECT_EQ(Picture(*first, kCzechText), Picture(*second, kCzechText));
}

TEST_F(GlFontTest, ManagerFreesEveryBlockOfAPass)
{
    const LOGFONT lf = Font(-16, u"Arial");
    std::vector<unsigned> bases;
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<CGLFont> font = m_fonts.CreateFont(&m_dc, &lf);  // deleted at once, as a page object does
        ASSERT_NE(font, nullptr);
        bases.push_back(font->GetListBase());
    }
    EXPECT_EQ(m_registry.GetCount(), 3);
    EXPECT_TRUE(glIsList(bases.back() + 511));

    m_fonts.DeleteAll();
    EXPECT_EQ(m_registry.GetCount(), 0);
    for (const unsigned base : bases)
        EXPECT_FALSE(glIsList(base)) << base;
    m_fonts.DeleteAll();  // nothing left to free
    EXPECT_EQ(m_registry.GetCount(), 0);
}

TEST_F(GlFontTest, FailuresMakeNoLists)
{
    const LOGFONT lf = Font(-16, u"Arial");
    EXPECT_EQ(m_fonts.CreateFont(nullptr, &lf), nullptr);
    EXPECT_EQ(m_fonts.CreateFont(&m_dc, nullptr), nullptr);
    // A stored height far beyond any screen: no glyphs (their bitmaps would fill the memory),
    // but the text is still measured at once.
    const LOGFONT huge = Font(-20000, u"Arial");
    EXPECT_EQ(m_fonts.CreateFont(&m_dc, &huge), nullptr);
    CFont hugeFont;
    hugeFont.CreateFontIndirect(huge);
    m_dc.SelectObject(&hugeFont);
    EXPECT_GT(m_dc.GetTextExtent(CString(kCzechText)).cx, 100000);
    EXPECT_EQ(m_registry.GetCount(), 0);
    CGLFont font;
    EXPECT_EQ(font.GetTextExtent(&m_dc, CString(L"x")), CSize(0, 0));  // no font yet
    ASSERT_TRUE(font.Create(m_registry, &m_dc, &lf));
    EXPECT_FALSE(font.Create(m_registry, &m_dc, &lf));  // a font has one block
    EXPECT_EQ(m_registry.GetCount(), 1);
    m_registry.DeleteList(font.GetListBase(), kGlyphCount);
    // No ids from OpenGL: no range at 0 that a later delete would take from other owners.
    EXPECT_EQ(m_registry.NewList(0), 0u);
    EXPECT_EQ(m_registry.GetCount(), 0);
}

TEST_F(GlFontTest, Picture)
{
    struct Line { int height; const char16_t* face; int weight; COLORREF colour; const wchar_t* text; };
    const Line lines[] = {
        {-13, u"Arial", FW_NORMAL, RGB(0, 0, 0), L"Teplota [°C] – žíhání (Arial 13 px)"},
        {-20, u"Arial", FW_NORMAL, RGB(0, 0, 0), L"Teplota [°C] – žíhání (Arial 20 px)"},
        {-20, u"Arial", FW_BOLD, RGB(0, 0, 160), L"Tvrdost HV 10 – martenzit, bainit, ferit (tučně)"},
        {-24, u"Times New Roman", FW_NORMAL, RGB(160, 0, 0), L"Ochlazování ve vodě: 850 °C → 20 °C"},
        {-18, u"Courier New", FW_NORMAL, RGB(0, 110, 0), L"t = 12,5 s   T = 623,4 °C   ±0,1"},
        {-28, u"Symbol", FW_NORMAL, RGB(0, 0, 0), L"a b g D q l s w"},
        {-40, u"MS Sans Serif", FW_NORMAL, RGB(90, 90, 90), L"ĚŠČŘŽÝÁÍÉ ěščřžýáíé ůú"},
    };
    int y = 540;
    for (const Line& line : lines)
    {
        const LOGFONT lf = Font(line.height, line.face, line.weight);
        std::unique_ptr<CGLFont> font = m_fonts.CreateFont(&m_dc, &lf);
        ASSERT_NE(font, nullptr);
        font->SetColor(line.colour);
        font->DrawText(20, static_cast<float>(y), line.text);
        y -= -line.height + 30;
    }
    EXPECT_GT(Lit().Width(), 300);
    SaveScreenshot("contour-fonts");
    m_fonts.DeleteAll();
}

TEST(FontMeasureDevice, ThreadsMeasureAtOnceAsOneThreadDoes)
{
    // Sizes no other test uses, so the threads meet in the cache while it fills.
    auto measure = [](int aHeight) {
        CFontMeasureDevice screen;
        CDC dc(screen);
        CFont font;
        font.CreateFontIndirect(Font(-aHeight, aHeight % 2 ? u"Arial" : u"Times New Roman"));
        dc.SelectObject(&font);
        return dc.GetTextExtent(CString(kCzechText));
    };
    std::vector<CSize> together(8);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] { together[i] = measure(41 + i % 4); });
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(together[i], measure(41 + i % 4)) << i;
}
