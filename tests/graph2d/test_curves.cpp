// Curves without drawing: serial ids, draw colours, segment clipping, interpolation, ranges,
// the text export and the point list.
#include "graphfixture.h"

#include "graph2d/syscolor.h"
#include "platform/archive.h"

#include <cfloat>
#include <cmath>
#include <limits>

// Checks what a curve reports about itself before anything is drawn: its id, its colour, its
// clipped segments, its values and its exported text. Tests on the fixture build curves with Add,
// from settings and a list of points, and share its set, subset and dc, so a switch set in one
// step stays in force for the later steps of that test. Segment clipping and the point list need
// no graph and stand alone.
TEST_F(GraphFixture, SerialIdsAndCopies)
{
    C2DGraph* a = Add({}, {{0, 0}});
    C2DGraph* b = Add({}, {{0, 0}});
    // Compared with the id of the first curve, so the result does not depend on how many curves
    // were made earlier.
    EXPECT_EQ(b->GetSerialId(), a->GetSerialId() + 1);
    std::unique_ptr<C2DGraph> copy(a->Clone());
    // A clone keeps its source's id, so two live curves can share one.
    EXPECT_EQ(copy->GetSerialId(), a->GetSerialId());
    EXPECT_TRUE(copy->IsKindOf(C2DLineChart::GetThisClass()));
}

TEST_F(GraphFixture, DrawColours)
{
    _2D_GRAPH_DATA data;
    data.colour = RGB(0, 128, 0);
    data.markColour = RGB(0, 0, 255);
    auto* curve = static_cast<C2DLineChart*>(Add(data, {{1, 1}}));
    EXPECT_EQ(curve->GetDrawColor(&dc, false), RGB(0, 128, 0));
    curve->SetSelected(true);
    EXPECT_TRUE(curve->IsSelectionChanged());
    EXPECT_EQ(curve->GetDrawColor(&dc, false), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(curve->GetMarkDrawColor(&dc, false), GetSysColor(COLOR_HIGHLIGHT));
    // With true as the second argument the curve's own colour comes back, although it is still
    // selected.
    EXPECT_EQ(curve->GetDrawColor(&dc, true), RGB(0, 128, 0));
    set.SetNoSelectionHighlight(true);
    EXPECT_EQ(curve->GetDrawColor(&dc, false), RGB(0, 128, 0));
    curve->SetSelected(false);
    curve->SetHidden(true);
    // Hiding alone leaves the colour as it was; the set must also show hidden curves before its
    // hidden colour is used.
    EXPECT_EQ(curve->GetDrawColor(&dc, false), RGB(0, 128, 0));
    set.SetShowHidden(true);
    set.SetHiddenColor(RGB(1, 2, 3));
    EXPECT_EQ(curve->GetDrawColor(&dc, false), RGB(1, 2, 3));
    EXPECT_EQ(curve->GetMarkDrawColor(&dc, true), RGB(0, 0, 255));
    // Drawn with XOR, the colour is XORed with the background.
    curve->SetDrawMode(R2_XORPEN);
    dc.SetBkColor(RGB(255, 255, 255));
    // RGB(1, 2, 3) becomes RGB(254, 253, 252). XORed once more with the white background while
    // drawing, it shows as RGB(1, 2, 3).
    EXPECT_EQ(curve->GetDrawColor(&dc, false), RGB(1, 2, 3) ^ RGB(255, 255, 255));
}

TEST(ClipSegment, Cases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last four fields are compared for visible segments only. "past a corner" runs along y =
    // x + 11 and passes x = 0 at 11, just above the rectangle, though neither side rules out both
    // ends at once. "through a corner region" runs along y = x + 10 and meets only the corner, so
    // both ends become (0, 10).
    const struct
    {
        const char* name;
        double      x1, y1, x2, y2;
        bool        visible;
        double      cx1, cy1, cx2, cy2;
    } cases[] = {
        {"both left", -5, 1, -1, 9, false, 0, 0, 0, 0},
        {"both inside", 1, 1, 9, 9, true, 1, 1, 9, 9},
        {"inside to right", 5, 5, 15, 5, true, 5, 5, 10, 5},
        {"across both sides", -10, 5, 20, 5, true, 0, 5, 10, 5},
        {"through a corner region", -5, 5, 5, 15, true, 0, 10, 0, 10},
        {"past a corner", -3, 8, 3, 14, false, 0, 0, 0, 0},
        {"diagonal through", -10, -10, 20, 20, true, 0, 0, 10, 10},
        {"not a number", nan, 1, 5, 5, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        C2DPoint a(c.x1, c.y1), b(c.x2, c.y2);
        // ClipSegment moves both points in place; the bounds are the x range, then the y range.
        ASSERT_EQ(ClipSegment(a, b, 0, 10, 0, 10), c.visible) << c.name;
        if (!c.visible)
            continue;
        EXPECT_NEAR(a.GetX(), c.cx1, 1e-12) << c.name;
        EXPECT_NEAR(a.GetY(), c.cy1, 1e-12) << c.name;
        EXPECT_NEAR(b.GetX(), c.cx2, 1e-12) << c.name;
        EXPECT_NEAR(b.GetY(), c.cy2, 1e-12) << c.name;
    }
    // A horizontal segment on a rectangle of no height at its y.
    C2DPoint a(-5, 3), b(15, 3);
    EXPECT_TRUE(ClipSegment(a, b, 0, 10, 3, 3));
    EXPECT_EQ(a.GetX(), 0.0);
    EXPECT_EQ(b.GetX(), 10.0);
}

TEST_F(GraphFixture, YAtAndRanges)
{
    // One curve has rising x and the other falling x, as lookups must work in either direction.
    C2DGraph* rising = Add({}, {{0, 0}, {2, 4}, {3, 4}});
    C2DGraph* falling = Add({}, {{10, 0}, {6, 8}});
    double    y = 0;
    EXPECT_TRUE(rising->GetYAt(1, y));
    EXPECT_EQ(y, 2.0);
    EXPECT_TRUE(rising->GetYAt(2, y));
    EXPECT_EQ(y, 4.0);
    // There is no extrapolation: the last point is at x = 3.
    EXPECT_FALSE(rising->GetYAt(5, y));
    EXPECT_TRUE(falling->GetYAt(8, y));
    EXPECT_EQ(y, 4.0);
    EXPECT_FALSE(Add({}, {})->GetYAt(0, y));

    struct Case
    {
        C2DGraph* curve;
        double    x1, x2, ymin, ymax;
    };
    C2DGraph*  spike = Add({}, {{0, 0}, {1, 10}, {2, 0}, {2, -3}, {4, 1}});
    // Between 0.5 and 0.6 the spike has no point, so both limits are interpolated. From 1.5 to 3
    // the ends give 5 and -1, and the point (2, -3) lowers the minimum. A range that misses the
    // curve returns its limits inverted.
    const Case cases[] = {
        {rising, 0.5, 1.5, 1, 3},    // both ends interpolated
        {rising, -1, 10, 0, 4},      // all points
        {spike, 0.5, 0.6, 5, 6},
        {spike, 1.5, 3, -3, 5},      // the vertical pair at x = 2 counts by its points only
        {falling, 20, 30, DBL_MAX, -DBL_MAX},
    };
    for (const Case& c : cases)
    {
        double lo = 0, hi = 0;
        c.curve->GetYRange(c.x1, c.x2, lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.ymin) << c.x1 << ".." << c.x2;
        EXPECT_DOUBLE_EQ(hi, c.ymax) << c.x1 << ".." << c.x2;
    }
    double lo = 0, hi = 0;
    static_cast<C2DPointSkeleton*>(falling)->GetXRange(lo, hi);
    // The limits come out in ascending order although the first point has the larger x.
    EXPECT_EQ(lo, 6.0);
    EXPECT_EQ(hi, 10.0);
}

TEST_F(GraphFixture, TextExport)
{
    set.SetXTitle(L"Čas|s");
    subset->SetTitle(L"Teplota|°C");
    C2DGraph* curve = Add({}, {{0.5, 1e-12}, {2, 123456789012.0}});
    CString   two, one, none;
    curve->ExportText(two, 2);
    curve->ExportText(one, 1);
    curve->ExportText(none, 3);
    // Titles lose the part from the bar on, values keep nine significant digits, and a blank line
    // ends the block. Format 2 differs from format 1 by the leading line.
    EXPECT_EQ(two, L"2\nČas\tTeplota\n0.5\t1e-12\n2\t1.23456789e+11\n\n");
    EXPECT_EQ(one, L"Čas\tTeplota\n0.5\t1e-12\n2\t1.23456789e+11\n\n");
    EXPECT_EQ(none, L"");
    CString all;
    subset->ExportText(all, 1);
    EXPECT_EQ(all, one);
}

TEST(PointList, StoredWithoutAnArray)
{
    C2DPoints empty;
    CArchive  st;
    empty.Serialize(st);
    EXPECT_EQ(st.Buffer(), (std::vector<std::uint8_t>{1, 0, 0, 0, 0}));
    CArchive  ld(st.Buffer());
    C2DPoints loaded;
    // The list starts with a point, so the load has to replace the contents and not just add
    // nothing.
    loaded.Attach(MakePoints({{1, 2}}), true);
    loaded.Serialize(ld);
    EXPECT_EQ(loaded.GetCount(), 0);
    C2DPoint p;
    EXPECT_THROW(loaded.GetAt(p, 0), CInvalidArgException);

    // Borrowed points stay with their owner.
    CObArray* borrowed = MakePoints({{3, 4}});
    {
        C2DPoints list;
        list.Attach(borrowed, false);
        C2DPoints copy;
        copy.CopyFrom(list);
        EXPECT_TRUE(copy.IsOwned());
        copy.GetAt(p, 0);
        EXPECT_EQ(p.GetY(), 4.0);
    }
    // Both lists are gone by now, so this read works only if neither deleted the borrowed point.
    // The array does not delete its elements, hence the two deletes below.
    EXPECT_EQ(static_cast<C2DPoint*>(borrowed->GetAt(0))->GetX(), 3.0);
    delete borrowed->GetAt(0);
    delete borrowed;
}
