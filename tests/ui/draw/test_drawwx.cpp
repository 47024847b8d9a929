// The wx backends under a display: one scene drawn into a picture and into an SVG file must
// look the same once rsvg-convert has rendered the SVG; picture files of every type read back;
// a window's device context and a printout's get the same drawing.
#include "ui/draw/dc.h"
#include "ui/draw/wxdraw.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

namespace fs = std::filesystem;

namespace
{
constexpr int SceneWidth = 640;
constexpr int SceneHeight = 480;

fs::path outputDir()
{
    return fs::path(KALORIX_DRAW_OUTPUT);
}

LOGFONT makeFont(int aHeight, const char16_t* aFace, int aEscapement = 0, std::uint8_t aCharSet = DEFAULT_CHARSET,
                 int aWeight = FW_NORMAL)
{
    LOGFONT lf;
    lf.lfHeight = aHeight;
    lf.lfEscapement = aEscapement;
    lf.lfCharSet = aCharSet;
    lf.lfWeight = aWeight;
    SetFaceName(lf, aFace);
    return lf;
}

/// The test scene on the graph windows' logical page (2000 × −2000 over the whole device):
/// every pen style, a pattern-filled star, turned and aligned text, Czech and Greek text, an
/// ellipse and a clip region with two holes.
void drawScene(CDC& dc)
{
    const int width = dc.GetDeviceCaps(HORZRES);
    const int height = dc.GetDeviceCaps(VERTRES);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(width, height);
    dc.FillSolidRect(CRect(0, 0, 2000, -2000), RGB(255, 255, 255));

    CFont title, plain, turned, slanted, greek;
    title.CreateFontIndirect(makeFont(-90, u"Arial", 0, EASTEUROPE_CHARSET, FW_BOLD));
    plain.CreateFontIndirect(makeFont(-60, u"Times New Roman", 0, EASTEUROPE_CHARSET));
    turned.CreateFontIndirect(makeFont(-60, u"Arial", 900));
    slanted.CreateFontIndirect(makeFont(-60, u"Arial", 300));
    greek.CreateFontIndirect(makeFont(-70, u"Symbol", 0, SYMBOL_CHARSET));

    // Title: Czech letters, centred on the page's top.
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(&title);
    dc.SetTextColor(RGB(0, 0, 128));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(1000, -30, L"Žluťoučký kůň úpěl ďábelské ódy");

    // Every pen style, each with its name.
    const struct { int style; int width; COLORREF colour; const wchar_t* name; } pens[] = {
        {PS_SOLID, 0, RGB(0, 0, 0), L"PS_SOLID"},
        {PS_DASH, 0, RGB(200, 0, 0), L"PS_DASH"},
        {PS_DOT, 0, RGB(0, 128, 0), L"PS_DOT"},
        {PS_DASHDOT, 0, RGB(0, 0, 200), L"PS_DASHDOT"},
        {PS_DASHDOTDOT, 0, RGB(128, 0, 128), L"PS_DASHDOTDOT"},
        {PS_NULL, 0, RGB(0, 0, 0), L"PS_NULL"},
        {PS_SOLID, 15, RGB(0, 128, 128), L"15 units"},
    };
    dc.SelectObject(&plain);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    int y = -250;
    for (const auto& p : pens)
    {
        CPen pen(p.style, p.width, p.colour);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.MoveTo(60, y);
        dc.LineTo(560, y - 40);
        dc.SelectObject(oldPen);
        dc.TextOut(600, y - 35, p.name);
        y -= 110;
    }

    // A star filled with a diagonal pattern (odd-even: its centre stays empty), outlined.
    CPoint star[5];
    for (int i = 0; i < 5; ++i)
    {
        const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star[i] = CPoint(static_cast<int>(std::lround(1450 + 330 * std::cos(a))),
                         static_cast<int>(std::lround(-560 + 380 * std::sin(a))));
    }
    CBrush hatch;
    hatch.CreatePatternBrush({0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81});
    CPen outline(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&hatch);
    CPen* oldPen = dc.SelectObject(&outline);
    dc.SetTextColor(RGB(200, 0, 0));
    dc.SetBkColor(RGB(255, 230, 120));
    dc.SetPolyFillMode(ALTERNATE);
    dc.Polygon(star, 5);

    // An ellipse, filled solid.
    CBrush sky(RGB(150, 200, 255));
    CPen blue(PS_SOLID, 10, RGB(0, 0, 160));
    dc.SelectObject(&sky);
    dc.SelectObject(&blue);
    dc.Ellipse(1150, -1050, 1750, -1350);

    // Turned and aligned text around a marked point.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SelectObject(&outline);
    dc.MoveTo(1850, -1000);
    dc.LineTo(1850, -1900);
    dc.SelectObject(&turned);
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.TextOut(1850, -1450, L"Teplota [°C]");
    dc.SelectObject(&slanted);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(1100, -1850, L"30° nahoru");
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.SelectObject(&plain);
    dc.TextOut(1000, -1050, L"vpravo nahoře");

    // Greek from the Symbol font, after a plain run.
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(60, -1150, L"Napětí ");
    const CSize lead = dc.GetTextExtent(L"Napětí ");
    dc.SelectObject(&greek);
    dc.TextOut(60 + lead.cx, -1150, L"s = e E, a b g D W");

    // A clip region: a box with two holes, crossed by lines and a filled disc.
    CRect box(80, -1300, 900, -1900);
    CRect device = box;
    dc.LPtoDP(&device);
    device.NormalizeRect();
    CRgn region(device), hole;
    CRect holeA(200, -1380, 420, -1620), holeB(560, -1550, 820, -1820);
    for (CRect hole : {holeA, holeB})
    {
        dc.LPtoDP(&hole);
        hole.NormalizeRect();
        const CRgn cut(hole);
        region.CombineRgn(&region, &cut, RGN_DIFF);
    }
    dc.SaveDC();
    dc.SelectClipRgn(&region);
    CBrush green(RGB(120, 200, 120));
    dc.SelectObject(&green);
    dc.SelectStockObject(NULL_PEN);
    dc.Ellipse(250, -1350, 750, -1850);
    CPen red(PS_SOLID, 0, RGB(200, 0, 0));
    dc.SelectObject(&red);
    for (int x = -600; x < 900; x += 60)
    {
        dc.MoveTo(x, -1300);
        dc.LineTo(x + 600, -1900);
    }
    dc.RestoreDC(-1);
    dc.SelectStockObject(HOLLOW_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
    dc.Rectangle(box);

    // A word-wrapped paragraph in a frame.
    CRect para(1000, -1500, 1780, -1800);
    dc.SelectObject(&plain);
    dc.DrawText(L"Text se zalamuje po slovech do obdélníku a nepřesáhne jeho okraj.", &para,
                DT_WORDBREAK | DT_CENTER);

    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

wxImage renderPicture(int aWidth, int aHeight)
{
    CImageCanvas canvas(aWidth, aHeight);
    drawScene(canvas.DC());
    return canvas.Finish();
}

wxImage loadPng(const fs::path& aPath)
{
    wxImage image;
    image.LoadFile(wxString::FromUTF8(aPath.string()), wxBITMAP_TYPE_PNG);
    if (image.IsOk() && image.HasAlpha())
    {
        // Onto white, as the picture is.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                const double a = image.GetAlpha(x, y) / 255.0;
                auto over = [a](unsigned char c) { return static_cast<unsigned char>(std::lround(c * a + 255 * (1 - a))); };
                image.SetRGB(x, y, over(image.GetRed(x, y)), over(image.GetGreen(x, y)), over(image.GetBlue(x, y)));
            }
        image.ClearAlpha();
    }
    return image;
}

int channelDiff(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by)
{
    return std::max({std::abs(a.GetRed(ax, ay) - b.GetRed(bx, by)), std::abs(a.GetGreen(ax, ay) - b.GetGreen(bx, by)),
                     std::abs(a.GetBlue(ax, ay) - b.GetBlue(bx, by))});
}

struct SCompare
{
    double meanDiff = 0.0;       ///< mean of the largest channel difference, 0..255
    double mismatchShare = 0.0;  ///< pixels with no close match within one pixel around
};

/// Compares two pictures of one size, forgiving a one-pixel shift of anti-aliased edges:
/// a pixel matches when a pixel of the other picture at most one pixel away differs by at
/// most aTolerance in every channel.
SCompare compare(const wxImage& a, const wxImage& b, int aTolerance)
{
    SCompare result;
    long mismatches = 0;
    double total = 0.0;
    const int w = a.GetWidth(), h = a.GetHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            total += channelDiff(a, x, y, b, x, y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                {
                    const int bx = x + dx, by = y + dy;
                    if (bx >= 0 && by >= 0 && bx < w && by < h && channelDiff(a, x, y, b, bx, by) <= aTolerance)
                        matched = true;
                }
            if (!matched)
                ++mismatches;
        }
    result.meanDiff = total / (static_cast<double>(w) * h);
    result.mismatchShare = static_cast<double>(mismatches) / (static_cast<double>(w) * h);
    return result;
}

TEST(DrawBackends, PictureAndSvgOfOneSceneAgree)
{
    const fs::path png = outputDir() / "draw-scene.png";
    const fs::path svg = outputDir() / "draw-scene.svg";
    const fs::path svgPng = outputDir() / "draw-scene-svg.png";

    const wxImage picture = renderPicture(SceneWidth, SceneHeight);
    ASSERT_TRUE(picture.IsOk());
    ASSERT_TRUE(SavePicture(picture, png, EPictureType::Png));
    SaveScreenshot(picture, "draw-scene");

    CSvgCanvas canvas(svg, SceneWidth, SceneHeight);
    EXPECT_TRUE(canvas.DC().IsMetafile());
    drawScene(canvas.DC());
    ASSERT_TRUE(canvas.Finish());

    const std::string command = std::string(KALORIX_RSVG_CONVERT) + " -w " + std::to_string(SceneWidth) + " -h " +
                                std::to_string(SceneHeight) + " -o '" + svgPng.string() + "' '" + svg.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const wxImage rendered = loadPng(svgPng);
    ASSERT_TRUE(rendered.IsOk());
    ASSERT_EQ(rendered.GetWidth(), SceneWidth);
    ASSERT_EQ(rendered.GetHeight(), SceneHeight);

    const SCompare c = compare(picture, rendered, 96);
    std::printf("scene: mean difference %.2f of 255, %.3f %% of pixels without a match\n", c.meanDiff,
                100.0 * c.mismatchShare);
    // Measured on Debian 12 (wx 3.2.2, librsvg 2.54): mean 4.4, 0.24 % without a match, all
    // of it at glyph edges (hinting and sub-pixel placement differ); shapes agree.
    EXPECT_LT(c.meanDiff, 8.0);
    EXPECT_LT(c.mismatchShare, 0.01);
}

TEST(DrawBackends, SceneShowsWhatItDraws)
{
    const wxImage picture = renderPicture(SceneWidth, SceneHeight);
    ASSERT_TRUE(picture.IsOk());
    auto colourAt = [&](int x, int y) { return RGB(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)); };
    // The star's centre is outside the odd-even fill: white; its top tip holds pattern colours.
    EXPECT_EQ(colourAt(1450 * SceneWidth / 2000, 560 * SceneHeight / 2000), RGB(255, 255, 255));
    bool red = false, yellow = false;
    for (int x = 462; x < 468; ++x)
        for (int y = 75; y < 85; ++y)
        {
            red = red || colourAt(x, y) == RGB(200, 0, 0);
            yellow = yellow || colourAt(x, y) == RGB(255, 230, 120);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(yellow);
    // Inside the first hole of the clip region nothing was drawn; beside it the disc is green.
    EXPECT_EQ(colourAt(300 * SceneWidth / 2000, 1500 * SceneHeight / 2000), RGB(255, 255, 255));
}

TEST(DrawBackends, PictureFilesOfEveryTypeReadBack)
{
    // 256 × 256 pixels of 65536 colours.
    wxImage many(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            many.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y), 128);
    const struct { EPictureType type; const char* name; wxBitmapType wxType; int tolerance; } cases[] = {
        {EPictureType::Bmp, "many.bmp", wxBITMAP_TYPE_BMP, 0},
        {EPictureType::Jpeg, "many.jpeg", wxBITMAP_TYPE_JPEG, 12},
        {EPictureType::Gif, "many.gif", wxBITMAP_TYPE_GIF, 40},
        {EPictureType::Png, "many.png", wxBITMAP_TYPE_PNG, 0},
        {EPictureType::Tiff, "many.tif", wxBITMAP_TYPE_TIFF, 0},
    };
    for (const auto& c : cases)
    {
        const fs::path path = outputDir() / c.name;
        fs::remove(path);
        ASSERT_TRUE(SavePicture(many, path, c.type)) << c.name;
        ASSERT_GT(fs::file_size(path), 100u) << c.name;
        wxImage back;
        ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(path.string()), c.wxType)) << c.name;
        ASSERT_EQ(back.GetWidth(), 256);
        ASSERT_EQ(back.GetHeight(), 256);
        for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {128, 128}, {0, 255}, {200, 60}})
            EXPECT_LE(channelDiff(many, x, y, back, x, y), c.tolerance) << c.name << " at " << x << "," << y;
    }
    EXPECT_FALSE(SavePicture(many, outputDir() / "many.x", static_cast<EPictureType>(99)));
    EXPECT_FALSE(SavePicture(many, outputDir() / "no-such-folder" / "many.png", EPictureType::Png));
}

TEST(DrawBackends, WindowCanvasDrawsIntoAnyDeviceContext)
{
    wxBitmap bitmap(100, 60, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        CWindowCanvas canvas(memory);
        CDC& dc = canvas.DC();
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 100);
        EXPECT_FALSE(dc.IsPrinting());
        CPen red(PS_SOLID, 0, RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.MoveTo(10, 20);
        dc.LineTo(90, 20);
        dc.FillSolidRect(CRect(10, 30, 20, 40), RGB(0, 0, 255));
    }
    const wxImage image = bitmap.ConvertToImage();
    // One-pixel lines and rectangle edges land on whole pixels.
    EXPECT_EQ(RGB(image.GetRed(50, 20), image.GetGreen(50, 20), image.GetBlue(50, 20)), RGB(255, 0, 0));
    EXPECT_EQ(RGB(image.GetRed(50, 19), image.GetGreen(50, 19), image.GetBlue(50, 19)), RGB(255, 255, 255));
    EXPECT_EQ(RGB(image.GetRed(50, 21), image.GetGreen(50, 21), image.GetBlue(50, 21)), RGB(255, 255, 255));
    EXPECT_EQ(RGB(image.GetRed(10, 30), image.GetGreen(10, 30), image.GetBlue(10, 30)), RGB(0, 0, 255));
    EXPECT_EQ(RGB(image.GetRed(19, 39), image.GetGreen(19, 39), image.GetBlue(19, 39)), RGB(0, 0, 255));
    EXPECT_EQ(RGB(image.GetRed(20, 39), image.GetGreen(20, 39), image.GetBlue(20, 39)), RGB(255, 255, 255));
    EXPECT_EQ(RGB(image.GetRed(19, 40), image.GetGreen(19, 40), image.GetBlue(19, 40)), RGB(255, 255, 255));
}

/// A printout that draws the scene and notes what its device context told it.
class CScenePrintout : public wxPrintout
{
public:
    bool OnPrintPage(int) override
    {
        CPrintoutCanvas canvas(*this);
        CDC& dc = canvas.DC();
        printing = dc.IsPrinting();
        preview = dc.IsPrintPreview();
        dpi = dc.GetDeviceCaps(LOGPIXELSX);
        widthPx = dc.GetDeviceCaps(HORZRES);
        drawScene(dc);
        return true;
    }
    bool HasPage(int aPage) override { return aPage == 1; }
    bool IsPreview() const override { return showing; }
    void GetPageInfo(int* aMin, int* aMax, int* aFrom, int* aTo) override { *aMin = *aMax = *aFrom = *aTo = 1; }

    bool showing = false;  ///< stands in for a print preview
    bool printing = false;
    bool preview = false;
    int  dpi = 0;
    int  widthPx = 0;
};

TEST(DrawBackends, PrintoutPageDrawsInPrinterPixelsOntoAPreviewBitmap)
{
    // Set up as a print preview sets up its printout: an A4 page at 600 pixels per inch shown
    // on a bitmap of 1/8 of that size.
    const int pageWidth = 4960, pageHeight = 7016, shrink = 8;
    wxBitmap bitmap(pageWidth / shrink, pageHeight / shrink, 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    memory.SetUserScale(1.0 / shrink, 1.0 / shrink);
    CScenePrintout printout;
    printout.SetDC(&memory);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(600, 600);
    printout.SetPageSizePixels(pageWidth, pageHeight);
    printout.SetPageSizeMM(210, 297);
    printout.SetPaperRectPixels(wxRect(0, 0, pageWidth, pageHeight));
    printout.showing = true;
    ASSERT_TRUE(printout.OnPrintPage(1));
    memory.SelectObject(wxNullBitmap);

    EXPECT_TRUE(printout.printing);
    EXPECT_TRUE(printout.preview);
    EXPECT_EQ(printout.dpi, 600);
    EXPECT_EQ(printout.widthPx, pageWidth);
    // The scene fills the bitmap: the ellipse's blue sits where it sits on a picture.
    const wxImage image = bitmap.ConvertToImage();
    image.SaveFile(wxString::FromUTF8((outputDir() / "draw-printout.png").string()), wxBITMAP_TYPE_PNG);
    const int x = 1450 * image.GetWidth() / 2000, y = 1200 * image.GetHeight() / 2000;
    EXPECT_EQ(RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), RGB(150, 200, 255));
}
}  // namespace
