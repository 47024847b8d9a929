// Zoom, selection, hit tests, tooltips and marks on a drawn graph (recording backend).
#include "graphfixture.h"

#include "graph2d/numberformat.h"
#include "platform/prompt.h"

#include <cfloat>

namespace
{
/// Two areas: a flat curve at y = 50 over x 0..10 in the upper area (left axis, °C) and one at
/// y = 5 in the lower area (right axis), drawn into the whole page.
struct PlotFixture : ::testing::Test
{
    CRecordingDevice device;
    CDC              dc{device};
    C2DGraphSet      set;
    C2DGraphSubSet*  upper = new C2DGraphSubSet;
    C2DGraphSubSet*  lower = new C2DGraphSubSet;
    C2DGraph*        upperCurve = nullptr;
    C2DGraph*        lowerCurve = nullptr;
    const CRect      page{0, 0, 2000, -2000};
    CScriptedPrompt  prompts;

    PlotFixture()
    {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportExt(1000, 800);
        SetPrompts(&prompts);
        set.SetXTitle(L"Čas|s");
        set.SetLeftTopSubSet(upper);
        set.SetRightBottomSubSet(lower);
        set.SetXAxisStrip(false);
        upper->SetTitle(L"Teplota|°C");
        lower->SetTitle(L"Tvrdost|HV");
        _2D_GRAPH_DATA data;
        data.points = MakePoints({{0, 50}, {10, 50}});
        upperCurve = upper->AddGraph(data);
        data.points = MakePoints({{0, 5}, {10, 5}});
        lowerCurve = lower->AddGraph(data);
        upper->SetYRange(0, 100);
        upper->SetYMin(0);
        upper->SetYMax(100);
        lower->SetYMin(0);
        lower->SetYMax(10);
        set.GetXAxis()->SetFixedDecimals(1);
        upper->GetYAxis()->SetFixedDecimals(0);
        set.Draw(&dc, page);
    }
    ~PlotFixture() override { SetPrompts(nullptr); }

    /// Logical units of a length in HIMETRIC along y.
    int HimetricY(int aHimetric)
    {
        CSize s(0, aHimetric);
        dc.HIMETRICtoLP(&s);
        return std::abs(s.cy);
    }
    /// Logical y of value v on the upper axis.
    int UpperY(double v)
    {
        const CRect& U = set.GetUpperRect();
        return U.bottom + static_cast<int>((U.top - U.bottom) * v / 100.0);
    }
};
} // namespace

TEST_F(PlotFixture, ZoomInsideTheUpperAreaOnlyHidesTheLowerOne)
{
    ASSERT_TRUE(set.IsLayoutValid());
    const CRect U = set.GetUpperRect();
    const int   quarter = U.left + (U.right - U.left) / 4;
    const int   half = U.left + (U.right - U.left) / 2;
    ASSERT_TRUE(set.ZoomIn(quarter, UpperY(75), half, UpperY(25)));
    const _2D_GRAPHSET_ZOOM_DATA& entry = set.GetZoomEntry(1);
    EXPECT_EQ(entry.ratio, DBL_MAX);
    EXPECT_NEAR(entry.xMin, 2.5, 0.02);
    EXPECT_NEAR(entry.xMax, 5.0, 0.02);
    EXPECT_NEAR(upper->GetYMin(), 25.0, 0.2);
    EXPECT_NEAR(upper->GetYMax(), 75.0, 0.2);
    EXPECT_EQ(lower->GetZoomLevel(), 1);  // the stacks stay in step

    set.Draw(&dc, page);
    EXPECT_EQ(set.GetLowerRect().top, set.GetLowerRect().bottom);  // collapsed
    EXPECT_LT(set.GetUpperRect().bottom, U.bottom);                // the upper area takes the plot
    ASSERT_TRUE(set.ZoomOut());
    set.Draw(&dc, page);
    EXPECT_EQ(set.GetUpperRect(), U);
    EXPECT_GT(set.GetLowerRect().top, set.GetLowerRect().bottom);
}

TEST_F(PlotFixture, ZoomAcrossBothAreasAndOutsideThem)
{
    const CRect U = set.GetUpperRect();
    const CRect L = set.GetLowerRect();
    ASSERT_EQ(U.bottom, L.top);
    const int h = std::min(U.top - U.bottom, L.top - L.bottom) / 4;
    // Equal heights in each area: ratio 1; the lower fractions are measured upwards too.
    ASSERT_TRUE(set.ZoomIn(U.left, U.bottom + h, U.right, L.top - h));
    EXPECT_DOUBLE_EQ(set.GetZoomEntry(1).ratio, 1.0);
    EXPECT_NEAR(lower->GetYMax(), 10.0, 0.05);
    EXPECT_LT(lower->GetYMin(), 10.0);
    EXPECT_NEAR(upper->GetYMin(), 0.0, 0.05);
    set.ZoomOut();

    // Only the lower area: ratio 0.
    ASSERT_TRUE(set.ZoomIn(L.left + 10, L.top - 10, L.right - 10, L.bottom + 10));
    EXPECT_EQ(set.GetZoomEntry(1).ratio, 0.0);
    EXPECT_EQ(upper->GetZoomEntry(1).yMin, upper->GetZoomEntry(1).yMax);  // both fractions 0
    set.ZoomOut();

    // The left margin: nothing is pushed.
    EXPECT_FALSE(set.ZoomIn(0, U.top, U.left - 1, L.bottom));
    EXPECT_EQ(set.GetZoomLevel(), 0);
    EXPECT_TRUE(prompts.ShownIds().empty());
}

TEST_F(PlotFixture, ZoomBelowThePrecisionOfDoublesIsRefused)
{
    set.SetXMin(1.0);
    set.SetXMax(1.0 + 1e-12);
    set.Draw(&dc, page);
    ASSERT_TRUE(set.IsLayoutValid());
    const CRect U = set.GetUpperRect();
    EXPECT_FALSE(set.ZoomIn(U.left + 10, U.top - 10, U.left + 20, U.bottom + 10));
    EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{40120});
    EXPECT_EQ(set.GetZoomLevel(), 0);
    EXPECT_EQ(upper->GetZoomLevel(), 0);
}

TEST_F(PlotFixture, SelectingARectangleSelectsTheCurvesThroughIt)
{
    const CRect U = set.GetUpperRect();
    const CRect L = set.GetLowerRect();
    set.SelectGraphsInRect(&dc, U.left + 10, UpperY(60), U.right - 10, UpperY(40));
    EXPECT_TRUE(upperCurve->IsSelected());
    EXPECT_FALSE(lowerCurve->IsSelected());
    CObArray found;
    set.GetGraphsInRect(&dc, U.left + 10, UpperY(90), U.right - 10, UpperY(70), found);
    EXPECT_EQ(found.GetSize(), 0);
    set.GetGraphsInRect(&dc, U.left, U.top, U.right, L.bottom, found);
    EXPECT_EQ(found.GetSize(), 2);
}

TEST_F(PlotFixture, CurveTooltipWithinTwoMillimetres)
{
    const CRect U = set.GetUpperRect();
    const int   x = (U.left + U.right) / 2;
    CPoint      point;
    C2DPoint    value;
    CString     text;
    int         changes = 0;
    set.SetMarksChangedCallback([&] { ++changes; });

    EXPECT_EQ(set.GetGraphToolTip(&dc, x, UpperY(50) + HimetricY(250), &point, &value, text), nullptr);
    EXPECT_FALSE(set.IsPointMarkShown());
    EXPECT_EQ(set.GetGraphToolTip(&dc, x, UpperY(50) + HimetricY(150), &point, &value, text), upperCurve);
    EXPECT_NEAR(value.GetX(), 5.0, 0.05);
    EXPECT_DOUBLE_EQ(value.GetY(), 50.0);
    EXPECT_EQ(text, L" 5.0 s, 50 °C ");
    // With the user's decimal comma.
    SetGraphDecimalSeparator(L',');
    set.GetGraphToolTip(&dc, x, UpperY(50), &point, &value, text);
    SetGraphDecimalSeparator(L'.');
    EXPECT_EQ(text, L" 5,0 s, 50 °C ");
    changes = 1;
    EXPECT_TRUE(set.IsPointMarkShown());
    EXPECT_EQ(changes, 1);

    // The mark: a 1.5 mm square round the point, in device pixels (96 dpi: 6 pixels).
    CPoint device = point;
    dc.LPtoDP(&device);
    EXPECT_EQ(set.GetPointMarkRect().Width(), 6);
    EXPECT_TRUE(set.GetPointMarkRect().PtInRect(device));
    CRecordingDevice overlay;
    CDC              overlayDc(overlay);
    set.PaintMarks(&overlayDc);
    ASSERT_EQ(overlay.Records(SDrawRecord::Kind::Fill).size(), 1u);

    // Removing twice changes the screen once.
    set.RemovePointMark(&dc);
    set.RemovePointMark(&dc);
    EXPECT_EQ(changes, 2);

    // Curves that are not interactive give no tooltip.
    upperCurve->SetInteractive(false);
    EXPECT_EQ(set.GetGraphToolTip(&dc, x, UpperY(50), &point, &value, text), nullptr);
}

TEST_F(PlotFixture, TooltipTextsUseNumberTexts)
{
    upper->GetYAxis()->SetNumberTexts({{50, L"kalicí teplota"}});
    upper->SetNumberTextToolTips(true);
    const CRect U = set.GetUpperRect();
    CPoint      point;
    double      distance = 0;
    C2DPoint    value;
    int         index = 0;
    CString     text;
    C2DGraph*   found = set.FindNearestGraph(&dc, U.left + 1, UpperY(50), &point, &distance, &value, &index, text);
    ASSERT_EQ(found, upperCurve);
    EXPECT_EQ(text, L"kalicí teplota °C");
    EXPECT_EQ(index, 0);  // the first point

    // Outside both areas nothing is found and the outputs keep their start values.
    EXPECT_EQ(set.FindNearestGraph(&dc, 5, UpperY(50), &point, &distance, &value, &index, text), nullptr);
    EXPECT_EQ(distance, DBL_MAX);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(point, CPoint(-1, -1));
}

TEST_F(PlotFixture, CheckPointTooltipsOfBothAxes)
{
    set.AddXCheckPoint(5.0);
    upper->GetYAxis()->AddCheckPoint(80.0);
    set.Draw(&dc, page);
    const CRect U = set.GetUpperRect();
    const int   x5 = (U.left + U.right) / 2;
    CPoint      point;
    double      distance = 0;
    CString     text;
    EXPECT_EQ(set.GetCheckPointToolTip(&dc, x5 + 2, UpperY(30), &point, &distance, text), 5.0);
    EXPECT_EQ(text, L"5.0");
    EXPECT_EQ(set.GetCheckPointToolTip(&dc, U.left + 20, UpperY(80) + 2, &point, &distance, text), 80.0);
    EXPECT_EQ(text, L"80");
    EXPECT_EQ(set.GetCheckPointToolTip(&dc, 5, 5, &point, &distance, text), DBL_MAX);
}

TEST_F(PlotFixture, AreasAndTheirMarks)
{
    set.SetTitle(L"Kalení");
    set.Draw(&dc, page);
    const CRect U = set.GetUpperRect();
    const CRect L = set.GetLowerRect();
    struct Case
    {
        int x, y, area;
    };
    const Case cases[] = {
        {1000, -10, 1},                            // titles
        {1000, U.bottom - 5, 2},                   // x axis labels
        {U.left - 20, (U.top + U.bottom) / 2, 3},  // upper-left axis
        {U.right + 20, (U.top + U.bottom) / 2, 0}, // no upper-right subset
        {L.right + 20, (L.top + L.bottom) / 2, 6}, // lower-right axis
        {1000, (U.top + U.bottom) / 2, 0},         // inside the plot
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.area);
        EXPECT_EQ(set.HitArea(&dc, c.x, c.y), c.area);
        EXPECT_EQ(set.GetMarkedArea(), c.area);
    }
    // The corner squares: 1.2 mm (5 pixels) inside the corners of the area.
    ASSERT_EQ(set.HitArea(&dc, 1000, -10), 1);
    CRect titles;
    ASSERT_TRUE(set.GetAreaRect(&dc, 1, &titles));
    dc.LPtoDP(&titles);
    titles.NormalizeRect();
    EXPECT_EQ(set.GetAreaMarkRect(0), CRect(titles.left, titles.top, titles.left + 5, titles.top + 5));
    EXPECT_EQ(set.GetAreaMarkRect(3).BottomRight(), titles.BottomRight());

    // Every drawing marks the area again; only a change asks the host to repaint.
    int changes = 0;
    set.SetMarksChangedCallback([&] { ++changes; });
    set.Draw(&dc, page);
    set.Draw(&dc, page);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(set.GetMarkedArea(), 1);
    set.SetMarksChangedCallback({});

    // An invalid layout: the titles still answer, the axes do not.
    set.Draw(&dc, CRect(0, 0, 100, -2000));
    ASSERT_FALSE(set.IsLayoutValid());
    EXPECT_EQ(set.GetMarkedArea(), 1);  // a failed drawing keeps a title mark
    EXPECT_EQ(set.HitArea(&dc, 50, -10), 1);
    EXPECT_FALSE(set.GetAreaRect(&dc, 2, nullptr));
    EXPECT_FALSE(set.GetAreaRect(&dc, 3, nullptr));
}

TEST_F(PlotFixture, DownwardAxesZoomFromTheirTop)
{
    // The upper axes grow downwards: the top of the area is the axis minimum.
    set.SetUpperAxesUpward(false);
    set.Draw(&dc, page);
    const CRect U = set.GetUpperRect();
    const int   h = U.top - U.bottom;
    ASSERT_TRUE(set.ZoomIn(U.left + 10, U.top, U.right - 10, U.top - h / 4));
    EXPECT_NEAR(upper->GetYMin(), 0.0, 0.2);
    EXPECT_NEAR(upper->GetYMax(), 25.0, 0.2);
    set.ZoomOut();
    set.Draw(&dc, page);
    // A curve at y = 20 lies a fifth of the area below its top, where its tooltip is found.
    _2D_GRAPH_DATA data;
    data.points = MakePoints({{0, 20}, {10, 20}});
    C2DGraph* low = upper->AddGraph(data);
    set.Draw(&dc, page);
    CPoint   point;
    C2DPoint value;
    CString  text;
    EXPECT_EQ(set.GetGraphToolTip(&dc, (U.left + U.right) / 2, U.top - h / 5, &point, &value, text), low);
    EXPECT_DOUBLE_EQ(value.GetY(), 20.0);
    EXPECT_EQ(set.GetGraphToolTip(&dc, (U.left + U.right) / 2, U.bottom + h / 5, &point, &value, text), nullptr);
}
