// Line, column and polygon charts drawn on the recording backend: what reaches the device,
// hit tests, rectangle tests, the column layout and the ranges that include the bars.
#include "graphfixture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
using Kind = SDrawRecord::Kind;

/// The box around a record's points.
struct Box
{
    // The box starts inverted so that the first point sets all four sides. A record without points
    // leaves it inverted, with right below left.
    double left = DBL_MAX, top = DBL_MAX, right = -DBL_MAX, bottom = -DBL_MAX;
};
Box BoxOf(const SDrawRecord& aRecord)
{
    Box b;
    for (const SDevPoint& p : aRecord.points)
    {
        // Device y grows downwards, so the smallest y is the top.
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// The tolerance applies to each axis separately. One pixel absorbs the rounding between logical
// units and device pixels.
bool Near(const SDevPoint& a, const SDevPoint& b, double aTolerance = 1.0)
{
    return std::fabs(a.x - b.x) <= aTolerance && std::fabs(a.y - b.y) <= aTolerance;
}

// aPaired is the serial id of the series whose slot the new one shares. With 0 the series takes a
// slot of its own.
_2D_GRAPH_DATA Columns(bool aVertical = true, int aPaired = 0)
{
    _2D_GRAPH_DATA data;
    data.column = true;
    data.verticalColumns = aVertical;
    data.pairedSeries = aPaired;
    data.brush = GetGraphBrush(0);
    return data;
}

// The curve colour and the outline colour differ on purpose: PolygonLargerThanThePlot tells from
// them which one paints the set bits of the pattern and which one the rest.
_2D_GRAPH_DATA Polygon(bool aRed, bool aClip = true)
{
    _2D_GRAPH_DATA data;
    data.polygon = true;
    data.red = aRed;
    data.clip = aClip;
    data.brush = GetGraphBrush(10);
    data.colour = RGB(0, 0, 255);
    data.outlineColour = RGB(255, 0, 0);
    return data;
}
} // namespace

// --- Line charts ---------------------------------------------------------------------------

TEST_F(GraphFixture, LineChartOfOnePointDrawsOnlyItsMark)
{
    C2DGraph* curve = Add({}, {{50, 50}});
    curve->Draw(&dc, left, top, right, bottom);
    const SDevPoint centre = Device(At(50, 50));
    ASSERT_EQ(Fills().size(), 1u);  // the filled square
    const Box mark = BoxOf(*Fills()[0]);
    EXPECT_NEAR((mark.left + mark.right) / 2, centre.x, 1.0);
    EXPECT_NEAR((mark.top + mark.bottom) / 2, centre.y, 1.0);
    // 150 hundredths of a millimetre × 96 / 2540 is about 5.67 pixels, so 6 with a tolerance of
    // one pixel holds whichever way the edges round.
    EXPECT_NEAR(mark.right - mark.left, 6.0, 1.0);  // 1.5 mm at 96 dpi
    for (const SDrawRecord* stroke : Strokes())
        EXPECT_LE(BoxOf(*stroke).right - BoxOf(*stroke).left, 7.0);  // only the mark's outline
}

TEST_F(GraphFixture, LooseLineChartDrawsOnlyMarks)
{
    _2D_GRAPH_DATA data;
    data.connect = false;
    Add(data, {{10, 10}, {50, 50}, {90, 20}})->Draw(&dc, left, top, right, bottom);
    // One fill for each mark. The width limit on the strokes below would catch a line joining two
    // points, since neighbouring points are 40 units apart.
    EXPECT_EQ(Fills().size(), 3u);
    for (const SDrawRecord* stroke : Strokes())
        EXPECT_LE(BoxOf(*stroke).right - BoxOf(*stroke).left, 7.0);
}

TEST_F(GraphFixture, SegmentToAFarPointEndsAtThePlotEdge)
{
    _2D_GRAPH_DATA data;
    data.markType = CMark::None;
    // The line is horizontal, so cutting it at the right edge must keep y at 50. With the marks
    // off, the single stroke is the line itself.
    Add(data, {{50, 50}, {500, 50}})->Draw(&dc, left, top, right, bottom);
    ASSERT_EQ(Strokes().size(), 1u);
    const auto& line = Strokes()[0]->points;
    ASSERT_EQ(line.size(), 2u);
    EXPECT_TRUE(Near(line[0], Device(At(50, 50))));
    EXPECT_TRUE(Near(line[1], Device(CPoint(right, At(50, 50).y))));

    // The outside point gets no mark.
    device.Clear();
    // This adds a second curve, but only that one is drawn after the clearing, so the single fill
    // is the mark at (50, 50).
    Add({}, {{50, 50}, {500, 50}})->Draw(&dc, left, top, right, bottom);
    EXPECT_EQ(Fills().size(), 1u);
}

TEST_F(GraphFixture, LogarithmicAxisClipsInTransformedValues)
{
    // Interpolating the raw values would give a different cut: (1 − 0.1) / (100 − 0.1) is about
    // 0.009 of the way, where y is only about 0.8. The expected 30 therefore shows that the
    // clipping runs on the logarithms.
    set.SetXScale(CAxis::Log10);
    set.SetXRange(1, 100);
    _2D_GRAPH_DATA data;
    data.markType = CMark::None;
    // From x = 0.1 (log −1) to x = 100 (log 2): the visible part starts at log 0, a third of
    // the way, where y is 30.
    Add(data, {{0.1, 0}, {100, 90}})->Draw(&dc, left, top, right, bottom);
    ASSERT_EQ(Strokes().size(), 1u);
    EXPECT_TRUE(Near(Strokes()[0]->points[0], Device(CPoint(left, At(1, 30).y))));
    EXPECT_TRUE(Near(Strokes()[0]->points[1], Device(At(100, 90))));
}

TEST_F(GraphFixture, LineChartWithStyleDrawsDashes)
{
    _2D_GRAPH_DATA data;
    data.markType = CMark::None;
    data.lineStyle = set.GetLineStyle(2);
    Add(data, {{0, 50}, {100, 50}})->Draw(&dc, left, top, right, bottom);
    // 600 pixels of dashes of 7 mm (26 px) and gaps of 2.5 mm.
    EXPECT_GT(Strokes().size(), 15u);
    // A dash and its gap take about 26.5 + 9.4 = 35.9 pixels, so 600 pixels hold about 17 dashes.
    // The bounds leave room for how the ends are cut, while a solid line would give a single
    // stroke.
    EXPECT_LT(Strokes().size(), 25u);
}

TEST_F(GraphFixture, LineChartHitTests)
{
    _2D_GRAPH_DATA loose;
    loose.connect = false;
    C2DGraph* points = Add(loose, {{20, 20}, {60, 60}});
    CPoint    device;
    double    distance = 0;
    C2DPoint  value;
    int       index = 0;
    const CPoint onMark = At(60, 60);
    // Two units aside is 0.02 mm, still well inside the 1.5 mm mark, so the distance must come
    // back as 0 and not as 2.
    EXPECT_EQ(points->HitTest(&dc, left, top, right, bottom, onMark.x + 2, onMark.y, &device, &distance, &value, &index),
              points);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(value.IsEqual(C2DPoint(60, 60)));
    // Far from every point: the nearest one, too far for a tooltip (2 mm).
    EXPECT_EQ(points->HitTest(&dc, left, top, right, bottom, At(45, 45).x, At(45, 45).y, &device, &distance, &value,
                              &index),
              points);
    // (45, 45) is 15 units from (60, 60) on both axes but 25 from (20, 20), so the second point
    // wins. A loose chart still returns itself here, and the caller has to judge by the distance,
    // which is in hundredths of a millimetre.
    EXPECT_EQ(index, 1);
    EXPECT_GT(distance, 200.0);

    // Near a segment: the perpendicular foot, index −1, the values between the points.
    C2DGraph*    line = Add({}, {{0, 0}, {100, 100}});
    // The line runs from corner to corner, so a point moved sideways from its middle lies off it
    // but within 2 mm.
    const CPoint foot = At(50, 50);
    ASSERT_EQ(line->HitTest(&dc, left, top, right, bottom, foot.x + 10, foot.y, &device, &distance, &value, &index), line);
    EXPECT_EQ(index, -1);
    EXPECT_NEAR(value.GetX(), 50.0 + 10.0 / 12 / 2, 0.5);
    // Along this line x equals y, so a foot that really lies on it must give two equal values.
    EXPECT_NEAR(value.GetX(), value.GetY(), 0.5);
    EXPECT_GT(distance, 0.0);
    EXPECT_LT(distance, 200.0);
}

TEST_F(GraphFixture, LineChartRectangleTest)
{
    C2DGraph* line = Add({}, {{0, 0}, {10, 10}});
    // The rectangle arguments are the x range and then the y range, in axis values. Neither end
    // point lies in 4 to 6, so only the segment passing through can make this true.
    EXPECT_TRUE(line->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 4, 6, 4, 6));
    EXPECT_FALSE(line->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 6, 8, 0, 2));
    _2D_GRAPH_DATA loose;
    loose.connect = false;
    C2DGraph* points = Add(loose, {{0, 0}, {10, 10}});
    // The same rectangle as for the connected line, but without segments only the points count.
    // The next check encloses (10, 10) itself.
    EXPECT_FALSE(points->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 4, 6, 4, 6));
    EXPECT_TRUE(points->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 9, 11, 9, 11));
}

TEST(LineChartLegend, MarksEveryFiveMillimetres)
{
    CRecordingDevice device;
    CDC              dc(device);
    dc.SetMapMode(MM_HIMETRIC);
    C2DLineChart chart;
    chart.SetConnected(false);
    // The bottom is negative because y grows upwards in MM_HIMETRIC. The sample is 30 mm wide, so
    // a seventh mark, at 30.75 mm, would fall outside it.
    chart.DrawLegendSample(&dc, 0, 0, 3000, -600);
    const auto fills = device.Records(SDrawRecord::Kind::Fill);
    ASSERT_EQ(fills.size(), 6u);  // at 0.75, 5.75, … 25.75 mm
    for (std::size_t i = 0; i < fills.size(); ++i)
    {
        const Box b = BoxOf(*fills[i]);
        // For i = 1 the centre is 575 × 96 / 2540, about 21.7 pixels.
        EXPECT_NEAR((b.left + b.right) / 2, (75 + 500.0 * i) * 96 / 2540, 1.5) << i;
    }
}

// --- Marks ---------------------------------------------------------------------------------

TEST(Marks, EveryKindDrawsInItsBox)
{
    // Filled kinds make one fill and one outline stroke, hollow ones only the outline, and the
    // asterisk eight strokes without a fill. The types 15 and 35 must draw nothing at all.
    const struct
    {
        int         type;
        std::size_t fills, strokes;
    } cases[] = {
        {CMark::None, 0, 0},          {CMark::FilledSquare, 1, 1},   {CMark::HollowSquare, 0, 1},
        {CMark::FilledCircle, 1, 1},  {CMark::HollowCircle, 0, 1},   {CMark::FilledTriangle, 1, 1},
        {CMark::HollowTriangle, 0, 1}, {CMark::FilledDiamond, 1, 1}, {CMark::HollowDiamond, 0, 1},
        {CMark::Asterisk, 0, 8},      {15, 0, 0},                    {35, 0, 0},
    };
    for (const auto& c : cases)
    {
        CRecordingDevice device;
        CDC              dc(device);
        dc.SetMapMode(MM_HIMETRIC);
        CMark mark(c.type, RGB(0, 128, 0), 500, 500);
        mark.Draw(&dc, 2540, -2540);  // one inch from the corner: pixel 96
        EXPECT_EQ(device.Records(SDrawRecord::Kind::Fill).size(), c.fills) << c.type;
        EXPECT_EQ(device.Records(SDrawRecord::Kind::Stroke).size(), c.strokes) << c.type;
        for (const SDrawRecord& r : device.m_records)
        {
            const Box b = BoxOf(r);
            // A mark of 500 units is about 18.9 pixels wide, 9.45 on either side of its centre.
            // The limit of 10.5 leaves about a pixel for rounding.
            EXPECT_GE(b.left, 96 - 10.5) << c.type;
            EXPECT_LE(b.right, 96 + 10.5) << c.type;
            EXPECT_GE(b.top, 96 - 10.5) << c.type;
            EXPECT_LE(b.bottom, 96 + 10.5) << c.type;
        }
    }
    // The size passed in is ignored for this type, while a drawn type such as 7 reports its width
    // and height as given.
    EXPECT_EQ(CMark(35, 0, 150, 150).GetSize(), CSize(0, 0));  // no bitmap is registered
    EXPECT_EQ(CMark(7, 0, 150, 200).GetSize(), CSize(150, 200));
}

// --- Column charts -------------------------------------------------------------------------

TEST_F(GraphFixture, ColumnLayout)
{
    set.SetXRange(0, 10);
    auto* s0 = static_cast<C2DColumnChartSkeleton*>(Add(Columns(), {{5, 10}}));
    auto* s1 = static_cast<C2DColumnChartSkeleton*>(Add(Columns(), {{5, 20}}));
    auto* s2 = static_cast<C2DColumnChartSkeleton*>(Add(Columns(), {{5, 30}}));
    auto* paired = static_cast<C2DColumnChartSkeleton*>(Add(Columns(true, s1->GetSerialId()), {{5, 40}}));
    auto* lying = static_cast<C2DColumnChartSkeleton*>(Add(Columns(false), {{40, 5}}));
    // A slot depends on the other series in the subset and on which are hidden, so every series is
    // laid out again after each change of visibility.
    auto  layout = [&] {
        for (auto* s : {s0, s1, s2, paired, lying})
            s->LayoutColumns(&dc, set.GetXAxis(), subset->GetYAxis());
    };
    layout();
    EXPECT_EQ(s0->GetSeriesCount(), 3);
    // A group of bars covers 0.8 of an axis unit, shared equally by the slots. The paired series
    // is not counted, as it takes no slot of its own.
    EXPECT_DOUBLE_EQ(s0->GetBarWidth(), 0.8 / 3);
    EXPECT_EQ(s0->GetSlotIndex(), 0);
    EXPECT_EQ(s2->GetSlotIndex(), 2);
    EXPECT_EQ(paired->GetSlotIndex(), 1);  // over series 1's bars
    EXPECT_EQ(lying->GetSeriesCount(), 1);  // horizontal bars are laid out apart

    CPolygon bar;
    ASSERT_TRUE(s0->GetColumnPolygon(0, bar));
    // The polygon starts at the right end of the base and goes on to the left end, so its first
    // two points give both sides of the bar.
    CPolygon::POSITION pos = bar.GetHeadPosition();
    const C2DPoint     first = bar.GetNext(pos);
    EXPECT_DOUBLE_EQ(first.GetX(), 4.6 + 0.8 / 3);  // (l + w, 0), l = x − 0.4
    EXPECT_DOUBLE_EQ(bar.GetNext(pos).GetX(), 4.6);
    ASSERT_TRUE(s2->GetColumnPolygon(0, bar));
    // Slot 2 starts at 4.6 + 2 × 0.8 / 3, about 5.133, and ends at 5.4, the right end of the
    // group, x + 0.4.
    EXPECT_DOUBLE_EQ(bar.GetAt(bar.GetHeadPosition()).GetX(), 5.4);

    // A hidden series takes no slot and the others close up.
    s1->SetHidden(true);
    layout();
    EXPECT_EQ(s0->GetSeriesCount(), 2);
    EXPECT_EQ(s2->GetSlotIndex(), 1);
    // Its partner hidden, a paired series sits after the slot-taking series before it: here
    // just beyond the last slot.
    EXPECT_EQ(paired->GetSlotIndex(), 2);

    // With every visible series paired no series takes a slot: no bars.
    s0->SetHidden(true);
    s2->SetHidden(true);
    layout();
    // Without slots there is no width to share out, so a count of 0 has to stop both the polygon
    // and the drawing.
    EXPECT_EQ(paired->GetSeriesCount(), 0);
    EXPECT_FALSE(paired->GetColumnPolygon(0, bar));
    device.Clear();
    paired->Draw(&dc, left, top, right, bottom);
    EXPECT_TRUE(device.m_records.empty());
}

TEST_F(GraphFixture, ColumnsAreCappedAtEightMillimetres)
{
    set.SetXRange(0, 2);  // one unit is 300 pixels
    auto* s = static_cast<C2DColumnChartSkeleton*>(Add(Columns(), {{1, 50}}));
    s->Draw(&dc, left, top, right, bottom);
    ASSERT_EQ(Fills().size(), 1u);
    const Box b = BoxOf(*Fills()[0]);
    // Uncapped, the bar would be 0.8 × 300 = 240 pixels wide. The cap of 800 hundredths of a
    // millimetre makes it about 30.2.
    EXPECT_NEAR(b.right - b.left, 800 * 96 / 2540.0, 1.5);
}

TEST_F(GraphFixture, ColumnBarsDrawnClippedAndHit)
{
    set.SetXRange(0, 10);
    // An ordinary bar, a zero value and a value far above the plot.
    auto* s = static_cast<C2DColumnChartSkeleton*>(Add(Columns(), {{2, 50}, {4, 0}, {6, 300}}));
    s->Draw(&dc, left, top, right, bottom);
    ASSERT_EQ(Fills().size(), 2u);  // no bar for the value 0
    // The zero value makes no fill, so index 1 is the bar at x = 6 and not the point at x = 4.
    const Box tall = BoxOf(*Fills()[1]);
    EXPECT_NEAR(tall.top, Device(CPoint(0, top)).y, 1.0);  // clipped to the plot's top
    EXPECT_NEAR(tall.bottom, Device(CPoint(0, bottom)).y, 1.0);

    CPoint   device;
    double   distance = 1;
    C2DPoint value;
    int      index = 0;
    const CPoint inBar = At(2, 25);
    EXPECT_EQ(s->HitTest(&dc, left, top, right, bottom, inBar.x, inBar.y, &device, &distance, &value, &index), s);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(device, inBar);
    // The value is that of the bar's data point, 50, although the hit is halfway up at 25. The
    // index stays −1 even so, unlike a hit on a line chart's mark.
    EXPECT_TRUE(value.IsEqual(C2DPoint(2, 50)));
    EXPECT_EQ(index, -1);
    const CPoint atZero = At(4, 0);
    EXPECT_EQ(s->HitTest(&dc, left, top, right, bottom, atZero.x, atZero.y, &device, &distance, &value, &index), nullptr);
    EXPECT_TRUE(s->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 1.9, 2.1, 10, 20));
    // The rectangle encloses the point (4, 0), yet it misses, because a zero value has no bar to
    // meet.
    EXPECT_FALSE(s->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 3.5, 4.5, -1, 1));
}

TEST_F(GraphFixture, ColumnRangesIncludeTheBars)
{
    // Bars start at 0, so the value range is stretched to include it: 2 and 5 give 0 to 5, −2 and
    // −5 give −5 to 0. Values on both sides of 0 need no stretching, and two zeros give 0 to 1 so
    // that the range is not empty.
    const struct
    {
        bool   vertical;
        double v1, v2;
        double min, max;
    } cases[] = {
        {true, 2, 5, 0, 5}, {true, -2, -5, -5, 0}, {true, 0, 0, 0, 1}, {true, -1, 3, -1, 3},
        {false, 2, 5, 0, 5}, {false, -2, -5, -5, 0}, {false, 0, 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        // For horizontal bars the value is x and the category is y, so the points are swapped and
        // the two range calls below change roles.
        auto* s = static_cast<C2DColumnChartSkeleton*>(
            c.vertical ? Add(Columns(true), {{1, c.v1}, {2, c.v2}}) : Add(Columns(false), {{c.v1, 1}, {c.v2, 2}}));
        double lo = 0, hi = 0;
        if (c.vertical)
            s->GetYRange(-10, 10, lo, hi);
        else
            s->GetXRange(lo, hi);
        EXPECT_EQ(lo, c.min) << c.v1 << " " << c.v2;
        EXPECT_EQ(hi, c.max) << c.v1 << " " << c.v2;
        // The category axis is widened by half a unit.
        if (c.vertical)
            s->GetXRange(lo, hi);
        else
            s->GetYRange(-10, 10, lo, hi);
        // Categories 1 and 2 become 0.5 to 2.5, which leaves room for the outer bars, 0.4 on
        // either side of their category.
        EXPECT_EQ(lo, 0.5);
        EXPECT_EQ(hi, 2.5);
    }
}

// --- Polygon charts ------------------------------------------------------------------------

TEST_F(GraphFixture, PolygonLargerThanThePlot)
{
    // All four corners lie outside the plot, so a clipped polygon must come out as exactly the
    // plot's rectangle.
    const std::initializer_list<std::pair<double, double>> square = {{-50, -50}, {-50, 150}, {150, 150}, {150, -50}};
    const SDevPoint plotTopLeft = Device(CPoint(left, top)), plotBottomRight = Device(CPoint(right, bottom));

    Add(Polygon(false, true), square)->Draw(&dc, left, top, right, bottom);
    ASSERT_EQ(Fills().size(), 1u);
    Box b = BoxOf(*Fills()[0]);
    EXPECT_NEAR(b.left, plotTopLeft.x, 1.0);
    EXPECT_NEAR(b.top, plotTopLeft.y, 1.0);
    EXPECT_NEAR(b.right, plotBottomRight.x, 1.0);
    EXPECT_NEAR(b.bottom, plotBottomRight.y, 1.0);
    EXPECT_TRUE(Fills()[0]->fill.pattern);
    EXPECT_EQ(Fills()[0]->fill.colour, RGB(255, 0, 0));       // set bits: the outline colour
    EXPECT_EQ(Fills()[0]->fill.clearColour, RGB(0, 0, 255));  // the rest: the curve's colour
    EXPECT_EQ(Strokes().size(), 4u);                          // the outline along the plot border

    for (bool red : {false, true})
    {
        // Without the clip flag both kinds of polygon must reach past the plot, so the flag and
        // not the kind decides here.
        device.Clear();
        Add(Polygon(red, false), square)->Draw(&dc, left, top, right, bottom);
        ASSERT_EQ(Fills().size(), 1u);
        b = BoxOf(*Fills()[0]);
        EXPECT_LT(b.left, plotTopLeft.x - 100);  // painted beyond the plot
        EXPECT_GT(b.bottom, plotBottomRight.y + 100);
    }
    // A red polygon is never clipped, whatever its flag.
    device.Clear();
    Add(Polygon(true, true), square)->Draw(&dc, left, top, right, bottom);
    EXPECT_LT(BoxOf(*Fills()[0]).left, plotTopLeft.x - 100);
}

TEST_F(GraphFixture, PolygonHitTests)
{
    // The same square twice, so any difference between the results comes from the red flag alone:
    // the filled one is hit anywhere inside, the red one only near its outline.
    C2DGraph* filled = Add(Polygon(false), {{20, 20}, {20, 80}, {80, 80}, {80, 20}});
    C2DGraph* red = Add(Polygon(true), {{20, 20}, {20, 80}, {80, 80}, {80, 20}});
    CPoint    device;
    double    distance = 1;
    C2DPoint  value;
    int       index = 0;
    const CPoint centre = At(50, 50);
    EXPECT_EQ(filled->HitTest(&dc, left, top, right, bottom, centre.x, centre.y, &device, &distance, &value, &index),
              filled);
    EXPECT_EQ(distance, 0.0);
    EXPECT_NEAR(value.GetX(), 50.0, 0.1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(red->HitTest(&dc, left, top, right, bottom, centre.x, centre.y, &device, &distance, &value, &index), nullptr);
    // Within 2 mm of an edge (x = 20 here): hit with the distance to it.
    const CPoint nearEdge = At(21, 50);
    // One axis unit is 6 pixels, about 1.59 mm, so the distance is near 159 and below the 200 that
    // still counts. The point returned is the one on the edge, hence x = 20 and not 21.
    EXPECT_EQ(red->HitTest(&dc, left, top, right, bottom, nearEdge.x, nearEdge.y, &device, &distance, &value, &index), red);
    EXPECT_GT(distance, 0.0);
    EXPECT_LT(distance, 200.0);
    EXPECT_EQ(device.x, At(20, 50).x);
    EXPECT_NEAR(value.GetX(), 20.0, 1e-9);

    // A rectangle inside: the filled polygon holds it, the red one's outline misses it.
    EXPECT_TRUE(filled->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 40, 60, 40, 60));
    EXPECT_FALSE(red->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 40, 60, 40, 60));
    // This rectangle straddles the edge at x = 20, so the outline alone is enough to meet it.
    EXPECT_TRUE(red->IntersectsRect(&dc, set.GetXAxis(), subset->GetYAxis(), 10, 30, 40, 60));
}

TEST_F(GraphFixture, SelfIntersectingPolygonsFillByTheOddEvenRule)
{
    // The two diagonals cross at (50, 50) and make two triangles. A winding fill would paint both
    // as well, so the test checks the rule recorded and not the painted area. The four points must
    // arrive without an added crossing or closing point.
    Add(Polygon(true), {{10, 10}, {90, 90}, {90, 10}, {10, 90}})->Draw(&dc, left, top, right, bottom);
    ASSERT_EQ(Fills().size(), 1u);
    EXPECT_TRUE(Fills()[0]->oddEven);
    EXPECT_EQ(Fills()[0]->points.size(), 4u);
}

TEST_F(GraphFixture, LegendSamplesOfFilledCurves)
{
    C2DGraph* filled = Add(Polygon(false), {{0, 0}, {1, 1}, {1, 0}});
    filled->DrawLegendSample(&dc, 100, -100, 300, -200);
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Strokes().size(), 4u);
    device.Clear();
    _2D_GRAPH_DATA bare = Polygon(false);
    // The brush has to be cleared before Add, which builds the curve from the data. The outline
    // does not depend on it, so the four strokes remain.
    bare.brush = nullptr;
    Add(bare, {{0, 0}, {1, 1}, {1, 0}})->DrawLegendSample(&dc, 100, -100, 300, -200);
    EXPECT_TRUE(Fills().empty());  // no brush: not filled
    EXPECT_EQ(Strokes().size(), 4u);
}
