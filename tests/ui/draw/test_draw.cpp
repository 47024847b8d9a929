// CDC on the recording backend: mapping, state, pens and brushes as device primitives,
// clipping, regions and the pattern and polygon rules, without a display.
#include "ui/draw/dc.h"
#include "ui/draw/pattern.h"
#include "ui/draw/recorddevice.h"
#include "ui/draw/region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using Kind = SDrawRecord::Kind;

// Gives a test its own recording device and CDC, so records, map mode and selected objects from
// one test can't reach the next.
struct DrawFixture : ::testing::Test
{
    CRecordingDevice device;
    // Built from the device, so it must stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    CDC              dc{device};

    /// The logical page of the graph windows on a viewport of aWidth × aHeight pixels.
    void page(int aWidth, int aHeight)
    {
        // The mode has to be set before the extents, since SetWindowExt changes nothing outside
        // MM_ANISOTROPIC.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowOrg(0, 0);
        // The negative height makes logical y point up: the page's top edge is y = 0 and its
        // bottom edge y = -2000. On 400 × 300 pixels one unit is 0.2 pixels across and 0.15 down.
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportOrg(0, 0);
        dc.SetViewportExt(aWidth, aHeight);
    }
};

// --- Mapping ---

struct SMapCase
{
    const char* name;
    int         mode;       ///< MM_ANISOTROPIC: page onto width × height; MM_HIMETRIC
    // Read only for MM_ANISOTROPIC rows; the rows of other modes pass zeros.
    int         width, height;
    CPoint      logical;
    CPoint      device;
};

class Mapping : public DrawFixture, public ::testing::WithParamInterface<SMapCase>
{
};

// Checks one table row in both directions. The way to pixels must hit the expected point exactly,
// while the way back may miss by what rounding to a whole pixel loses.
TEST_P(Mapping, LogicalToDeviceAndBack)
{
    const SMapCase& c = GetParam();
    if (c.mode == MM_ANISOTROPIC)
        page(c.width, c.height);
    else
        dc.SetMapMode(c.mode);

    CPoint p = c.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(p, c.device);

    // Back to logical units: within half a pixel's worth of logical units.
    dc.DPtoLP(&p);
    // One pixel converted as a size gives the tolerance. On the 400-pixel page it is 5 units wide,
    // so (5 + 1) / 2 = 3 units are allowed: 1234 maps to pixel 247, which comes back as 1235.
    CSize unit(1, 1);
    dc.DPtoLP(&unit);
    EXPECT_LE(std::abs(p.x - c.logical.x), (unit.cx + 1) / 2) << c.name;
    EXPECT_LE(std::abs(p.y - c.logical.y), (unit.cy + 1) / 2) << c.name;
}

// Tests are named by index, because GoogleTest takes only letters, digits and underscores in a
// parameter name and the row names contain spaces and commas. The row name shows up in the failure
// message instead. The odd rows check rounding to the nearest pixel: 1234 × 0.2 = 246.8 gives 247.
INSTANTIATE_TEST_SUITE_P(
    Table, Mapping,
    ::testing::Values(SMapCase{"page 400x300 origin", MM_ANISOTROPIC, 400, 300, {0, 0}, {0, 0}},
                      SMapCase{"page 400x300 centre", MM_ANISOTROPIC, 400, 300, {1000, -1000}, {200, 150}},
                      SMapCase{"page 400x300 corner", MM_ANISOTROPIC, 400, 300, {2000, -2000}, {400, 300}},
                      SMapCase{"page 400x300 odd", MM_ANISOTROPIC, 400, 300, {1234, -567}, {247, 85}},
                      SMapCase{"page 300x400 centre", MM_ANISOTROPIC, 300, 400, {1000, -1000}, {150, 200}},
                      SMapCase{"page 300x400 odd", MM_ANISOTROPIC, 300, 400, {1234, -567}, {185, 113}},
                      SMapCase{"page 300x400 outside", MM_ANISOTROPIC, 300, 400, {-100, 100}, {-15, -20}},
                      SMapCase{"himetric one inch", MM_HIMETRIC, 0, 0, {2540, -2540}, {96, 96}},
                      SMapCase{"himetric 1 cm, 5 mm", MM_HIMETRIC, 0, 0, {1000, -500}, {38, 19}},
                      SMapCase{"text", MM_TEXT, 0, 0, {17, 23}, {17, 23}}),
    [](const ::testing::TestParamInfo<SMapCase>& i) { return std::to_string(i.index); });

TEST_F(DrawFixture, RoundTripOfEveryDevicePixelAndOfLogicalGrid)
{
    for (const CSize viewport : {CSize(400, 300), CSize(300, 400)})
    {
        page(viewport.cx, viewport.cy);
        // Pixel to logical and back must be exact. A pixel spans at least 5 units here, so
        // rounding to a whole unit shifts the point by at most a tenth of a pixel, too little to
        // reach a neighbour.
        for (int x = 0; x <= viewport.cx; x += 7)
            for (int y = 0; y <= viewport.cy; y += 5)
            {
                CPoint p(x, y);
                dc.DPtoLP(&p);
                dc.LPtoDP(&p);
                ASSERT_EQ(p, CPoint(x, y));
            }
        // The other direction loses precision, as several logical units share a pixel. Steps of 37
        // and 41 units aren't multiples of a pixel's size, so the points fall at varying places
        // inside their pixels.
        for (int x = 0; x <= 2000; x += 37)
            for (int y = 0; y >= -2000; y -= 41)
            {
                CPoint p(x, y);
                dc.LPtoDP(&p);
                dc.DPtoLP(&p);
                // Half a pixel in units, plus one because the integer divisions round down and the
                // result is itself rounded: 2000 / 300 / 2 + 1 = 4, where the exact half pixel is
                // 3.33 units.
                ASSERT_LE(std::abs(p.x - x), 2000 / viewport.cx / 2 + 1);
                ASSERT_LE(std::abs(p.y - y), 2000 / viewport.cy / 2 + 1);
            }
    }
}

TEST_F(DrawFixture, SizesAndHimetricKeepTheirSign)
{
    page(400, 300);
    CSize handle(140, 140);  // HIMETRIC
    // The conversion passes through whole pixels: 140 × 96 / 2540 = 5.29 becomes 5 before it is
    // scaled to logical units. Sizes ignore the direction of the y axis, so the height stays
    // positive although the page runs upwards.
    dc.HIMETRICtoLP(&handle);
    // 140 HIMETRIC = 5 pixels at 96 per inch; 5 pixels are 25 units across and 33 down.
    EXPECT_EQ(handle, CSize(25, 33));
    CSize vector(1000, -1000);
    dc.LPtoHIMETRIC(&vector);
    // 200 × 2540 / 96 = 5291.7 and 150 × 2540 / 96 = 3968.75, both rounded to the nearest unit
    // with the sign kept.
    EXPECT_EQ(vector, CSize(5292, -3969));  // 200 and -150 pixels
    CSize inch(2540, 2540);
    // Depends on the resolution alone; the anisotropic page set above has no part in the result.
    dc.HIMETRICtoDP(&inch);
    EXPECT_EQ(inch, CSize(96, 96));
}

TEST_F(DrawFixture, ExtentsOnlyInAnisotropicModeAndNeverZero)
{
    // The setter returns the extents in force before the call, which here are also the ones that
    // stay.
    EXPECT_EQ(dc.SetWindowExt(10, 10), CSize(1, 1));
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));  // MM_TEXT keeps its extents
    dc.SetMapMode(MM_HIMETRIC);
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_HIMETRIC);
    EXPECT_EQ(dc.GetWindowExt(), CSize(2540, 2540));  // taken over from the mode before
    // One zero component rejects the whole call, so the 5 isn't taken over either. A zero extent
    // would leave the mapping without a scale.
    dc.SetWindowExt(0, 5);
    EXPECT_EQ(dc.GetWindowExt(), CSize(2540, 2540));
    // An unknown mode is answered with 0 instead of the previous mode, and the current mode stays.
    EXPECT_EQ(dc.SetMapMode(42), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
}

TEST_F(DrawFixture, DeviceCapsAndKindOfDevice)
{
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1000);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 800);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    // Physical sizes are rounded to whole millimetres: 1000 / 96 × 25.4 = 264.6 and 800 / 96 ×
    // 25.4 = 211.7.
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 265);  // 1000 px at 96 per inch
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 212);
    EXPECT_FALSE(dc.IsPrinting());

    // A page of 4800 pixels at 600 per inch is 8 inches or 203.2 mm wide. Printing and print
    // preview are reported independently, so both can be true at once.
    SDeviceCaps caps;
    caps.widthPx = 4800;
    caps.heightPx = 6600;
    caps.dpiX = caps.dpiY = 600;
    caps.technology = DT_RASPRINTER;
    caps.printPreview = true;
    CRecordingDevice printer(caps);
    CDC pdc(printer);
    EXPECT_TRUE(pdc.IsPrinting());
    EXPECT_TRUE(pdc.IsPrintPreview());
    EXPECT_FALSE(pdc.IsMetafile());
    EXPECT_EQ(pdc.GetDeviceCaps(HORZSIZE), 203);
    // Pattern pixels and pen dashes keep their size on paper.
    pdc.SelectObject(GetStockBrush(BLACK_BRUSH));
    CBrush pattern;
    pattern.CreatePatternBrush({0xFF, 0, 0, 0, 0, 0, 0, 0});
    pdc.SelectObject(&pattern);
    pdc.Rectangle(0, 0, 100, 100);
    // A pattern cell grows with the resolution: 600 / 96 = 6.25, taken as 6 device pixels for one
    // pattern pixel.
    EXPECT_EQ(printer.Records(Kind::Fill).at(0)->fill.cellPx, 6);
}

// --- State ---

TEST_F(DrawFixture, RestoreDCBringsBackMappingObjectsColoursAndClip)
{
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    // Saved before anything is changed, so this level holds the defaults that the last part of the
    // test expects back.
    const int first = dc.SaveDC();
    page(400, 300);
    CPen* before = dc.SelectObject(&red);
    EXPECT_EQ(before, GetStockPen(BLACK_PEN));
    dc.SetTextColor(RGB(1, 2, 3));
    dc.IntersectClipRect(0, 0, 1000, -1000);
    const int second = dc.SaveDC();
    EXPECT_EQ(second, first + 1);
    dc.SetMapMode(MM_TEXT);
    dc.SelectClipRgn(nullptr);

    // -1 names the most recent save, here the second one, and removes it; the first level remains
    // for the absolute restore below.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    ASSERT_NE(dc.GetClipRegion(), nullptr);
    // The clip is kept in device pixels: 1000 units are 200 pixels across and 150 down. Changing
    // the map mode therefore doesn't move it.
    EXPECT_EQ(dc.GetClipRegion()->GetRects(), std::vector<CRect>{CRect(0, 0, 200, 150)});

    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetCurrentPen(), GetStockPen(BLACK_PEN));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    // A null region means no clipping at all, unlike an empty region, which lets nothing through.
    EXPECT_EQ(dc.GetClipRegion(), nullptr);
    EXPECT_FALSE(dc.RestoreDC(first));  // dropped with the restore
    EXPECT_FALSE(dc.RestoreDC(0));
}

TEST_F(DrawFixture, SelectedObjectsAreCopiedSoTheirOwnerMayDropThem)
{
    {
        // The inner scope destroys the pen while it is still selected. The line drawn afterwards
        // can only be blue if the CDC holds its own copy.
        CPen blue(PS_SOLID, 0, RGB(0, 0, 255));
        dc.SelectObject(&blue);
    }
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    EXPECT_EQ(device.Records(Kind::Stroke).at(0)->stroke.colour, RGB(0, 0, 255));
    // Selecting null returns null and leaves the blue pen current, which is why the next call
    // still hands back a non-null address. That address is only compared, because the object
    // behind it is gone.
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    EXPECT_NE(dc.SelectStockObject(BLACK_PEN), nullptr);  // the dropped pen's address: not to be used
    EXPECT_EQ(dc.GetCurrentPen(), GetStockPen(BLACK_PEN));
}

// --- Pens ---

TEST_F(DrawFixture, OnePixelLinesRunThroughPixelCentres)
{
    // With MM_TEXT and the default pen, pixel (0, 0) has its centre at (0.5, 0.5). A one-pixel
    // stroke along y = 0.5 covers one row fully; along y = 0 it would straddle two rows.
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    const SDrawRecord& line = *device.Records(Kind::Stroke).at(0);
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_DOUBLE_EQ(line.points[0].x, 0.5);
    EXPECT_DOUBLE_EQ(line.points[0].y, 0.5);
    EXPECT_DOUBLE_EQ(line.points[1].x, 10.5);
    EXPECT_EQ(line.stroke.width, 1.0);
    EXPECT_EQ(line.stroke.cap, SDeviceStroke::Cap::Square);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 0));
}

TEST_F(DrawFixture, PenWidthIsInLogicalUnitsAndZeroIsOnePixel)
{
    page(400, 300);
    CPen wide(PS_SOLID, 50, RGB(0, 0, 0));  // 50 units = 10 pixels across
    CPen thin(PS_SOLID, 0, RGB(0, 0, 0));
    dc.SelectObject(&wide);
    dc.MoveTo(0, 0);
    dc.LineTo(2000, 0);
    dc.SelectObject(&thin);
    // Starts where the previous LineTo ended, at (2000, 0). Width 0 means one pixel whatever the
    // scale, while the 50 units of the wide pen shrink with the page.
    dc.LineTo(0, 0);
    const auto strokes = device.Records(Kind::Stroke);
    EXPECT_EQ(strokes.at(0)->stroke.width, 10.0);
    EXPECT_EQ(strokes.at(0)->stroke.cap, SDeviceStroke::Cap::Round);
    EXPECT_DOUBLE_EQ(strokes.at(0)->points[0].y, 0.0);  // even width: on the pixel edge
    EXPECT_EQ(strokes.at(1)->stroke.width, 1.0);
}

TEST_F(DrawFixture, DashedPenIsCutIntoDashesAndGapsTakeTheBackgroundWhenOpaque)
{
    CPen dashed(PS_DASH, 0, RGB(255, 0, 0));
    dc.SelectObject(&dashed);
    // A new CDC is OPAQUE, which would put a background stroke ahead of the dashes and spoil the
    // count.
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 10);
    dc.LineTo(100, 10);
    auto strokes = device.Records(Kind::Stroke);
    // 18 on, 6 off over 100 pixels: 0-18, 24-42, 48-66, 72-90, 96-100.
    ASSERT_EQ(strokes.size(), 5u);
    // Each dash's centre line stops half a pixel short of both its edges: the dash from 24 to 42
    // runs from 24.5 to 41.5. The last one is cut off by the end of the line at 100.
    const double starts[] = {0.5, 24.5, 48.5, 72.5, 96.5};
    const double ends[] = {17.5, 41.5, 65.5, 89.5, 99.5};
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(strokes[i]->points.front().x, starts[i]) << i;
        EXPECT_DOUBLE_EQ(strokes[i]->points.back().x, ends[i]) << i;
        EXPECT_EQ(strokes[i]->stroke.colour, RGB(255, 0, 0));
    }

    device.Clear();
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 255, 0));
    dc.LineTo(0, 10);
    // Fetched again because Clear() dropped the records that the earlier list refers to.
    strokes = device.Records(Kind::Stroke);
    ASSERT_GE(strokes.size(), 2u);
    EXPECT_EQ(strokes[0]->stroke.colour, RGB(0, 255, 0));  // the whole line first, in the gaps' colour
    EXPECT_EQ(strokes[0]->points.size(), 2u);

    // A styled pen wider than one unit draws solid.
    device.Clear();
    // Still in OPAQUE mode, so the single stroke also shows that a solid pen gets no background
    // line underneath.
    CPen wideDash(PS_DOT, 2, RGB(0, 0, 0));
    dc.SelectObject(&wideDash);
    dc.LineTo(100, 10);
    EXPECT_EQ(device.Records(Kind::Stroke).size(), 1u);
}

TEST_F(DrawFixture, EveryPenStyleHasItsPatternAndNullDrawsNothing)
{
    // The count is the number of strokes recorded for a 100-pixel line, a dash cut off at the end
    // included. For PS_DASH four periods of 24 pixels end at 96 and a fifth dash begins there.
    struct { int style; std::size_t dashes; } cases[] = {
        {PS_SOLID, 1}, {PS_DASH, 5}, {PS_DOT, 17}, {PS_DASHDOT, 9}, {PS_DASHDOTDOT, 13}, {PS_NULL, 0}};
    dc.SetBkMode(TRANSPARENT);
    for (const auto& c : cases)
    {
        device.Clear();
        CPen pen(c.style, 0, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        // LineTo moves the current position, so each style has to start again from the origin to
        // get a line of the same length.
        dc.MoveTo(0, 0);
        dc.LineTo(100, 0);
        EXPECT_EQ(device.Records(Kind::Stroke).size(), c.dashes) << "style " << c.style;
    }
}

TEST_F(DrawFixture, XorPenDrawsTheColourItWouldShowOverTheBackground)
{
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    dc.SelectObject(&red);
    EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
    // The recorded colour is the pen XORed with the background colour: (255, 0, 0) with white
    // gives (0, 255, 255). The device receives a plain colour and needs no raster operation of its
    // own.
    dc.SetBkColor(RGB(255, 255, 255));
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    EXPECT_EQ(device.Records(Kind::Stroke).at(0)->stroke.colour, RGB(0, 255, 255));
}

// --- Shapes ---

TEST_F(DrawFixture, RectangleFillsItsPixelsAndThePenRunsInside)
{
    // The right and bottom edges are exclusive: the box covers pixels 10 to 19 and its fill runs
    // from 10 to 20. The one-pixel pen is pulled in by half a pixel on each side, to 10.5 and
    // 19.5, so it paints no pixel outside the fill.
    dc.Rectangle(10, 10, 20, 20);
    const auto fills = device.Records(Kind::Fill);
    const auto strokes = device.Records(Kind::Stroke);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_DOUBLE_EQ(fills[0]->points[0].x, 10.0);
    EXPECT_DOUBLE_EQ(fills[0]->points[2].x, 20.0);
    EXPECT_EQ(fills[0]->fill.colour, RGB(255, 255, 255));
    EXPECT_TRUE(strokes[0]->closed);
    EXPECT_DOUBLE_EQ(strokes[0]->points[0].x, 10.5);
    EXPECT_DOUBLE_EQ(strokes[0]->points[2].x, 19.5);

    // Rectangles given upside down in a y-up mapping are the same pixels.
    device.Clear();
    page(400, 300);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(0, 0, 2000, -2000);
    ASSERT_EQ(device.Records(Kind::Stroke).size(), 0u);
    // From here on this local name hides the fixture's page(), so the mapping has to be set above
    // it.
    const auto& page = device.Records(Kind::Fill).at(0)->points;
    EXPECT_DOUBLE_EQ(page[0].y, 0.0);
    EXPECT_DOUBLE_EQ(page[2].x, 400.0);
    EXPECT_DOUBLE_EQ(page[2].y, 300.0);
}

TEST_F(DrawFixture, EllipseStaysInsideItsBox)
{
    dc.Ellipse(0, 0, 41, 21);
    for (const SDrawRecord* r : {device.Records(Kind::Fill).at(0), device.Records(Kind::Stroke).at(0)})
    {
        // The curve reaches the device as a polygon. The lower limit on its points keeps the box
        // test below from passing on a very coarse shape.
        ASSERT_GE(r->points.size(), 16u);
        for (const SDevPoint& p : r->points)
        {
            EXPECT_GE(p.x, 0.0);
            EXPECT_LE(p.x, 41.0);
            EXPECT_GE(p.y, 0.0);
            EXPECT_LE(p.y, 21.0);
        }
    }
    // The stroke's centre line keeps half a pixel from the box.
    EXPECT_DOUBLE_EQ(device.Records(Kind::Stroke).at(0)->points[0].x, 40.5);
}

TEST_F(DrawFixture, FillRectUsesItsBrushAndTouchesNoState)
{
    CBrush green(RGB(0, 255, 0));
    // With this mode and the white background a pen or brush subject to it would turn green into
    // (255, 0, 255). The plain green recorded below shows that FillRect ignores the raster
    // operation.
    dc.SetROP2(R2_XORPEN);
    dc.FillRect(CRect(0, 0, 5, 5), &green);
    // Takes a corner and a size, not two corners: x ends at 1 + 3 = 4 and y at 2 + 4 = 6.
    dc.FillSolidRect(1, 2, 3, 4, RGB(9, 9, 9));
    const auto fills = device.Records(Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0]->fill.colour, RGB(0, 255, 0));
    EXPECT_EQ(fills[1]->fill.colour, RGB(9, 9, 9));
    EXPECT_DOUBLE_EQ(fills[1]->points[2].x, 4.0);
    EXPECT_DOUBLE_EQ(fills[1]->points[2].y, 6.0);
    EXPECT_EQ(dc.GetCurrentBrush(), GetStockBrush(WHITE_BRUSH));
    // FillSolidRect was given a colour of its own, yet the background colour is still the default
    // white.
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
}

/// The pixels a fill record covers, painted with every pattern bit set.
SPixelBox covered(const SDrawRecord& aFill)
{
    SDeviceFill solid;
    solid.pattern = true;
    solid.rows.fill(0xFF);
    solid.colour = RGB(0, 0, 0);
    return RasterisePatternFill(aFill.points.data(), aFill.counts.data(), static_cast<int>(aFill.counts.size()),
                                aFill.oddEven, solid, CRect(0, 0, 1000, 800));
}

// Tells whether a pixel, given in device coordinates, was painted. The box holds only part of the
// device, so positions outside it count as unpainted and are turned away before they could index
// the buffer.
bool inside(const SPixelBox& aBox, int aX, int aY)
{
    if (aX < aBox.left || aY < aBox.top || aX >= aBox.left + aBox.width || aY >= aBox.top + aBox.height)
        return false;
    // Pixels take four bytes, row by row, with alpha as the last byte. In a box at left 3, top 0
    // and 8 wide, pixel (5, 2) has its alpha at (2 × 8 + 2) × 4 + 3 = 75.
    return aBox.rgba[(static_cast<std::size_t>(aY - aBox.top) * aBox.width + (aX - aBox.left)) * 4 + 3] != 0;
}

TEST_F(DrawFixture, PentagramOddEvenLeavesTheCentreEmptyWindingFillsIt)
{
    // Five points of a star, every second vertex of a pentagon around (200, 200).
    CPoint star[5];
    for (int i = 0; i < 5; ++i)
    {
        // Starts at the top and turns by 144° a step, two corners of the pentagon at a time. The
        // sine is subtracted below because device y grows downwards, which puts the first point at
        // (200, 50).
        const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star[i] = CPoint(static_cast<int>(std::lround(200 + 150 * std::cos(a))),
                         static_cast<int>(std::lround(200 - 150 * std::sin(a))));
    }
    dc.SelectStockObject(NULL_PEN);
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
    dc.Polygon(star, 5);
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    const auto fills = device.Records(Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_TRUE(fills[0]->oddEven);
    EXPECT_FALSE(fills[1]->oddEven);

    const SPixelBox alternate = covered(*fills[0]);
    const SPixelBox winding = covered(*fills[1]);
    // The outline runs twice around the centre. Two is even, so ALTERNATE leaves it empty, while
    // WINDING fills whatever has a non-zero count.
    EXPECT_FALSE(inside(alternate, 200, 200));  // the centre pentagon
    EXPECT_TRUE(inside(winding, 200, 200));
    for (const SPixelBox* box : {&alternate, &winding})
    {
        EXPECT_TRUE(inside(*box, 200, 70));    // the top tip
        EXPECT_FALSE(inside(*box, 200, 360));  // below the star, between two tips
        EXPECT_FALSE(inside(*box, 20, 20));
    }
}

TEST_F(DrawFixture, PolyPolygonFillsTogetherAndOutlinesEach)
{
    // Both squares run in the same direction, so the hole depends on the default ALTERNATE rule;
    // with WINDING the inner square would be filled too.
    const CPoint points[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {25, 25}, {75, 25}, {75, 75}, {25, 75}};
    const int counts[] = {4, 4};
    dc.PolyPolygon(points, counts, 2);
    const auto fills = device.Records(Kind::Fill);
    // The two polygons must arrive as one fill. Two separate fills would paint over the hole.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->counts, (std::vector<int>{4, 4}));
    const SPixelBox box = covered(*fills[0]);
    EXPECT_TRUE(inside(box, 10, 10));
    EXPECT_FALSE(inside(box, 50, 50));  // the hole
    EXPECT_EQ(device.Records(Kind::Stroke).size(), 2u);
    // A polygon of a single point makes the call fail.
    const int bad[] = {4, 1};
    EXPECT_FALSE(dc.PolyPolygon(points, bad, 2));
}

// --- Pattern brushes ---

TEST_F(DrawFixture, PatternBrushPaintsSetBitsInTextColourAndClearBitsInBackground)
{
    CBrush checker;
    checker.CreatePatternBrush({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
    dc.SelectObject(&checker);
    dc.SelectStockObject(NULL_PEN);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetBkMode(TRANSPARENT);  // does not make the clear bits transparent
    // Starting at x = 3 tells an anchor at the device origin from one at the shape's corner: pixel
    // (3, 0) has an odd sum and must be clear, though it is the rectangle's first pixel.
    dc.Rectangle(3, 0, 11, 8);

    const SDrawRecord& fill = *device.Records(Kind::Fill).at(0);
    ASSERT_TRUE(fill.fill.pattern);
    EXPECT_EQ(fill.fill.colour, RGB(255, 0, 0));
    EXPECT_EQ(fill.fill.clearColour, RGB(0, 0, 255));
    const SPixelBox box = RasterisePatternFill(fill.points.data(), fill.counts.data(), 1, true, fill.fill,
                                               CRect(0, 0, 100, 100));
    // Asserted rather than expected, since the index computed in the loop relies on this left edge
    // and width.
    ASSERT_EQ(box.left, 3);
    ASSERT_EQ(box.width, 8);
    ASSERT_EQ(box.height, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 3; x < 11; ++x)
        {
            // The pattern is anchored at the device origin: pixel (x, y) has bit (x mod 8) of row y.
            const bool set = (y + x) % 2 == 0;
            const std::uint8_t* px = &box.rgba[(static_cast<std::size_t>(y) * 8 + (x - 3)) * 4];
            EXPECT_EQ(px[0], set ? 255 : 0) << x << "," << y;
            EXPECT_EQ(px[2], set ? 0 : 255) << x << "," << y;
            // Clear bits are opaque as well, painted in the background colour rather than left
            // out.
            EXPECT_EQ(px[3], 255);
        }
}

TEST(PatternColour, RepeatsFromTheOriginAlsoLeftOfIt)
{
    SDeviceFill fill;
    fill.pattern = true;
    // The highest bit of a row is its leftmost pixel.
    fill.rows = {0x80, 0, 0, 0, 0, 0, 0, 0};  // only the top-left pixel
    fill.colour = 1;
    fill.clearColour = 2;
    EXPECT_EQ(PatternColourAt(fill, 0, 0), 1u);
    EXPECT_EQ(PatternColourAt(fill, 8, 16), 1u);
    EXPECT_EQ(PatternColourAt(fill, -8, -8), 1u);
    // C++ gives -1 % 8 = -1, so positions left of the origin need wrapping: -1 must become column
    // 7, which is clear here.
    EXPECT_EQ(PatternColourAt(fill, -1, 0), 2u);
    fill.cellPx = 3;
    // With cells of 3 pixels, device pixels 0 to 2 share pattern pixel 0, and pixel 3 already
    // belongs to the next one.
    EXPECT_EQ(PatternColourAt(fill, 2, 2), 1u);
    EXPECT_EQ(PatternColourAt(fill, 3, 0), 2u);
}

// --- Clipping and regions ---

TEST_F(DrawFixture, ClipRegionWithTwoRectanglesCutOut)
{
    EXPECT_EQ(dc.IntersectClipRect(0, 0, 200, 100), SIMPLEREGION);
    dc.ExcludeClipRect(20, 20, 60, 60);
    EXPECT_EQ(dc.ExcludeClipRect(100, 40, 150, 90), COMPLEXREGION);

    const CRgn& clip = *dc.GetClipRegion();
    EXPECT_TRUE(clip.PtInRegion(10, 10));
    EXPECT_FALSE(clip.PtInRegion(30, 30));
    // Right and bottom edges are exclusive: (149, 89) is the last pixel of the second hole, and x
    // = 150 is back inside the region.
    EXPECT_FALSE(clip.PtInRegion(149, 89));
    EXPECT_TRUE(clip.PtInRegion(150, 89));
    EXPECT_FALSE(clip.PtInRegion(200, 50));
    long area = 0;
    for (const CRect& r : clip.GetRects())
        area += static_cast<long>(r.Width()) * r.Height();
    // 20000 - 1600 - 2500 = 15900. The sum matches only if the region's rectangles don't overlap,
    // since shared pixels would count twice.
    EXPECT_EQ(area, 200 * 100 - 40 * 40 - 50 * 50);

    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 200, 100));

    // The device gets the region with the next drawing, and nothing once it is removed.
    dc.MoveTo(0, 50);
    dc.LineTo(200, 50);
    EXPECT_TRUE(device.m_records.back().clipped);
    // The reference is last used here, before the clip it refers to is removed.
    EXPECT_EQ(device.m_records.back().clip, clip.GetRects());
    dc.SelectClipRgn(nullptr);
    dc.LineTo(0, 50);
    EXPECT_FALSE(device.m_records.back().clipped);
}

TEST_F(DrawFixture, LogicalClipRectanglesAreMappedAndTheBoxComesBackLogical)
{
    page(400, 300);
    // The corners fall on whole pixels (500 × 0.2 = 100, 500 × 0.15 = 75), so the box can come
    // back exactly.
    dc.IntersectClipRect(500, -500, 1500, -1500);
    EXPECT_EQ(dc.GetClipRegion()->GetRects(), std::vector<CRect>{CRect(100, 75, 300, 225)});
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(500, -500, 1500, -1500));
}

TEST(Region, CombinationsHaveOneCanonicalForm)
{
    CRgn a(CRect(0, 0, 10, 10));
    CRgn b(CRect(5, 5, 15, 15));
    CRgn unite, again, back;
    EXPECT_EQ(unite.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    // (a ∪ b) − b, then ∪ b again, is a ∪ b.
    again.CombineRgn(&unite, &b, RGN_DIFF);
    back.CombineRgn(&again, &b, RGN_OR);
    EXPECT_TRUE(back.EqualRgn(&unite));

    CRgn both;
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(both.GetRects(), std::vector<CRect>{CRect(5, 5, 10, 10)});
    CRgn either;
    either.CombineRgn(&a, &b, RGN_XOR);
    // (7, 7) lies in both squares, so XOR drops it, while (12, 12) lies only in the second.
    EXPECT_FALSE(either.PtInRegion(7, 7));
    EXPECT_TRUE(either.PtInRegion(12, 12));

    // Two halves make the whole: merged back into one rectangle.
    CRgn left(CRect(0, 0, 5, 10)), right(CRect(5, 0, 10, 10)), whole;
    whole.CombineRgn(&left, &right, RGN_OR);
    EXPECT_EQ(whole.GetType(), SIMPLEREGION);
    EXPECT_TRUE(whole.EqualRgn(&a));

    CRgn none;
    EXPECT_EQ(none.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
    // A missing operand is an error, and the target remains empty as the line before left it.
    EXPECT_EQ(none.CombineRgn(&a, nullptr, RGN_OR), RGN_ERROR);
    EXPECT_TRUE(none.IsEmpty());

    // Moves the region itself, so it has to follow the comparisons that use it at its first
    // position.
    a.OffsetRgn(100, 0);
    CRect box;
    a.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(100, 0, 110, 10));
    // The two share just pixel (109, 9). Starting one column further right, at the exclusive edge
    // 110, they share nothing.
    EXPECT_TRUE(a.RectInRegion(CRect(109, 9, 200, 200)));
    EXPECT_FALSE(a.RectInRegion(CRect(110, 0, 200, 200)));
}

TEST_F(DrawFixture, EmptyClipRegionDrawsNothing)
{
    CRgn empty;
    EXPECT_EQ(dc.SelectClipRgn(&empty), NULLREGION);
    // The drawing still reaches the device, but with a clip that is switched on and has no
    // rectangles. Treating the empty list as no clip would paint the whole shape.
    dc.Rectangle(0, 0, 10, 10);
    EXPECT_TRUE(device.m_records.back().clipped);
    EXPECT_TRUE(device.m_records.back().clip.empty());
}
}  // namespace
