// The graph set and its subsets: defaults, places, texts, zoom stacks, copies and assignment.
#include "graphfixture.h"

#include "graph2d/syscolor.h"

#include <cfloat>
#include <cmath>

namespace
{
int CountStyle(const C2DGraphSet& aSet, const CLineStyle* aStyle)
{
    int n = 0;
    for (int i = 0; i < aSet.GetLineStyleCount(); ++i)
        n += aSet.GetLineStyle(i) == aStyle;
    return n;
}
} // namespace

TEST(GraphSet, NewSet)
{
    const C2DGraphSet set;
    ASSERT_EQ(set.GetLineStyleCount(), 4);
    EXPECT_TRUE(set.GetLineStyle(0)->IsSolid());
    EXPECT_EQ(set.GetLineStyle(1)->GetName(), L"Tečkovaná");
    EXPECT_EQ(set.GetLineStyle(2)->GetName(), L"Čárkovaná");
    EXPECT_EQ(set.GetLineStyle(3)->GetName(), L"Čerchovaná");
    EXPECT_EQ(set.GetLineStyle(1), C2DGraphSet().GetLineStyle(1));  // shared by every set
    EXPECT_EQ(set.GetSubSetCount(), 0);
    EXPECT_EQ(set.GetZoomLevel(), 0);
    EXPECT_EQ(set.GetZoomEntry(0).xMin, 0.0);
    EXPECT_EQ(set.GetZoomEntry(0).xMax, 0.0);
    EXPECT_EQ(set.GetZoomEntry(0).ratio, 1.0);
    EXPECT_EQ(set.GetTitleColor(), RGB(255, 0, 0));
    EXPECT_EQ(set.GetTitleFormat(), TA_CENTER);
    EXPECT_EQ(set.GetTitleFont().lfHeight, 16);
    EXPECT_EQ(set.GetSubtitleFont().lfHeight, 11);
    EXPECT_EQ(set.GetFont().lfHeight, 10);
    EXPECT_EQ(set.GetHiddenColor(), GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(GetGraphBrushCount(), 22);
    EXPECT_EQ(FindGraphBrush(GetGraphBrush(21)), 21);
    EXPECT_THROW(GetGraphBrush(22), CInvalidArgException);
}

TEST(GraphSet, TextsAndFormats)
{
    C2DGraphSet set;
    const struct
    {
        const wchar_t* text;
        const wchar_t* title;
        const wchar_t* units;
    } cases[] = {
        {L"Čas|s", L"Čas", L"s"},
        {L"Teplota", L"Teplota", L""},
        {L"Tvrdost|HV|10", L"Tvrdost", L"HV|10"},
        {L"|°C", L"", L"°C"},
    };
    for (const auto& c : cases)
    {
        set.SetXTitle(c.text);
        EXPECT_EQ(set.GetXTitle(), CString(c.title));
        EXPECT_EQ(set.GetXUnits(), CString(c.units));
        C2DGraphSubSet subset;
        subset.SetTitle(c.text);
        EXPECT_EQ(subset.GetTitle(), CString(c.title));
        EXPECT_EQ(subset.GetUnits(), CString(c.units));
    }
    set.SetTitleFormat(0x1E);
    EXPECT_EQ(set.GetTitleFormat(), 6u);
    set.SetSubtitleFormat(TA_RIGHT | TA_BASELINE);
    EXPECT_EQ(set.GetSubtitleFormat(), unsigned(TA_RIGHT));
}

TEST(GraphSet, SubsetsAndPlaces)
{
    C2DGraphSet     set;
    C2DGraphSubSet  kept;  // owned by the test
    C2DGraphSubSet* upper = new C2DGraphSubSet;
    EXPECT_TRUE(set.SetLeftTopSubSet(upper));
    EXPECT_FALSE(set.SetRightTopSubSet(upper));  // listed already: only placed
    EXPECT_EQ(set.GetRightTopSubSet(), upper);
    EXPECT_FALSE(set.AddSubSet(upper, false, false));
    EXPECT_TRUE(upper->IsUpperArea());
    EXPECT_TRUE(set.SetLeftBottomSubSet(&kept, false));
    EXPECT_FALSE(kept.IsUpperArea());
    EXPECT_EQ(kept.GetOwner(), &set);
    EXPECT_FALSE(set.SetRightTopSubSet(nullptr));
    EXPECT_EQ(set.GetRightTopSubSet(), nullptr);
    EXPECT_EQ(set.GetSubSetCount(), 2);
    EXPECT_EQ(set.GetSubSetIndex(&kept), 1);
    EXPECT_THROW(set.GetSubSet(2), CInvalidArgException);

    _2D_GRAPH_DATA data;
    data.points = MakePoints({{1, 2}});
    C2DGraph* line = kept.AddGraph(data);
    EXPECT_EQ(set.FindGraph(line->GetSerialId()), line);
    EXPECT_EQ(set.FindGraph(-5), nullptr);
    EXPECT_THROW(kept.RemoveGraph(1), CInvalidArgException);

    set.RemoveAllSubSets();
    EXPECT_EQ(set.GetSubSetCount(), 0);
    EXPECT_EQ(set.GetLeftTopSubSet(), nullptr);
    EXPECT_EQ(kept.GetOwner(), nullptr);  // the test's subset lives on without its set
}

TEST(GraphSet, HiddenAndDrawableSubsets)
{
    C2DGraphSet     set;
    C2DGraphSubSet* subset = new C2DGraphSubSet;
    set.SetLeftTopSubSet(subset);
    EXPECT_TRUE(subset->IsHidden());  // an empty subset
    EXPECT_TRUE(subset->IsRangeInvalid());
    EXPECT_FALSE(subset->IsDrawable());

    _2D_GRAPH_DATA data;
    data.points = MakePoints({{0, 1}, {1, 2}});
    C2DGraph* curve = subset->AddGraph(data);
    subset->SetYRange(DBL_MAX, -DBL_MAX);
    EXPECT_TRUE(subset->IsRangeInvalid());
    subset->SetYRange(0, 10);
    EXPECT_TRUE(subset->IsDrawable());
    curve->SetHidden(true);
    EXPECT_TRUE(subset->IsHidden());
    EXPECT_FALSE(subset->IsDrawable());
    set.SetShowHidden(true);
    EXPECT_TRUE(subset->IsDrawable());
}

TEST(GraphSet, ZoomStacks)
{
    C2DGraphSet     set;
    C2DGraphSubSet* subset = new C2DGraphSubSet;
    set.SetLeftTopSubSet(subset);
    EXPECT_FALSE(set.ZoomOut());
    EXPECT_FALSE(set.ZoomReset());
    EXPECT_FALSE(subset->ZoomOut());

    set.SetXRange(0, 100);
    subset->SetYRange(-10, 10);
    EXPECT_FALSE(set.IsXMinFixed());
    set.PushXZoom({20, 40, 1.0});
    subset->ZoomIn(0.25, 0.5);
    EXPECT_DOUBLE_EQ(subset->GetYMin(), -5.0);
    EXPECT_DOUBLE_EQ(subset->GetYMax(), 0.0);
    // SetXRange replaces the last level only: zooming out still goes back.
    set.SetXRange(25, 35);
    EXPECT_EQ(set.GetZoomLevel(), 1);
    EXPECT_EQ(set.GetXAxis()->GetMin(), 25.0);
    EXPECT_TRUE(set.ZoomOut());
    EXPECT_EQ(set.GetXMin(), 0.0);
    EXPECT_EQ(set.GetXAxis()->GetMax(), 100.0);
    EXPECT_EQ(subset->GetYMin(), -10.0);  // the subsets zoom out with the set

    set.SetXMin(-1);
    EXPECT_TRUE(set.IsXMinFixed());
    EXPECT_FALSE(set.CanLogX());
    set.SetXMinMax(1, 2);
    EXPECT_TRUE(set.IsXMaxFixed());
    EXPECT_TRUE(set.CanLogX());
    set.SetXOriginalRange(5, 6);
    EXPECT_EQ(set.GetXAxis()->GetMin(), 1.0);  // the first level only

    // A zoom narrower than the precision collapses to one value.
    subset->SetYRange(1, 1 + 1e-13);
    subset->ZoomIn(0.1, 0.9);
    EXPECT_EQ(subset->GetYMax(), subset->GetYMin());
    EXPECT_EQ(subset->GetZoomLevel(), 1);
    subset->ZoomIn(std::nan(""), 1e300);  // fractions that are no numbers do not convert
    EXPECT_EQ(subset->GetZoomLevel(), 2);
    EXPECT_TRUE(subset->ZoomReset());
    EXPECT_EQ(subset->GetZoomLevel(), 0);
}

TEST(GraphSet, RemovingCurvesResetsTheOwnersZoom)
{
    C2DGraphSet     set;
    C2DGraphSubSet* subset = new C2DGraphSubSet;
    set.SetLeftTopSubSet(subset);
    set.PushXZoom({1, 2, 1.0});
    subset->SetYMin(3);
    subset->RemoveAllGraphs();
    EXPECT_EQ(set.GetZoomLevel(), 0);
    EXPECT_FALSE(subset->IsYMinFixed());

    // A subset of no set has no zoom to reset.
    C2DGraphSubSet alone;
    alone.SetYMax(5);
    alone.RemoveAllGraphs();
    EXPECT_FALSE(alone.IsYMaxFixed());
}

TEST(GraphSet, CloneAndAssign)
{
    C2DGraphSet source;
    auto*       own = new CLineStyle;
    own->SetFromString(L"vlastní|300|1|100|0");
    source.AddLineStyle(own);
    C2DGraphSubSet* a = new C2DGraphSubSet;
    C2DGraphSubSet* b = new C2DGraphSubSet;
    source.SetLeftTopSubSet(a);
    source.SetRightBottomSubSet(b);
    _2D_GRAPH_DATA data;
    data.points = MakePoints({{0, 0}, {1, 1}});
    data.lineStyle = own;
    C2DGraph* curve = a->AddGraph(data);
    source.PushXZoom({0, 1, 0.5});

    std::unique_ptr<C2DGraphSet> copy(source.Clone());
    ASSERT_EQ(copy->GetSubSetCount(), 2);
    EXPECT_EQ(copy->GetLeftTopSubSet(), copy->GetSubSet(0));
    EXPECT_EQ(copy->GetRightBottomSubSet(), copy->GetSubSet(1));
    EXPECT_EQ(copy->GetZoomLevel(), 1);
    ASSERT_EQ(copy->GetLineStyleCount(), 5);
    EXPECT_NE(copy->GetLineStyle(4), own);
    EXPECT_EQ(copy->GetLineStyle(1), source.GetLineStyle(1));
    // The copied curve uses the copy's own style, not the source's.
    C2DGraph* copiedCurve = copy->GetSubSet(0)->GetGraph(0);
    EXPECT_EQ(copiedCurve->GetSerialId(), curve->GetSerialId());
    EXPECT_EQ(copiedCurve->GetLineStyle(), copy->GetLineStyle(4));

    // Two subsets over three: the third goes, the places stay within the list.
    C2DGraphSet target;
    for (int i = 0; i < 3; ++i)
        target.SetRightTopSubSet(new C2DGraphSubSet);
    target.Assign(source);
    ASSERT_EQ(target.GetSubSetCount(), 2);
    EXPECT_EQ(target.GetRightTopSubSet(), nullptr);
    EXPECT_EQ(target.GetRightBottomSubSet(), target.GetSubSet(1));
    EXPECT_EQ(target.GetSubSet(0)->GetGraph(0)->GetLineStyle(), target.GetLineStyle(4));
    EXPECT_EQ(CountStyle(target, own), 0);

    // Assigning back (the property sheet's Apply) leaves the source's curves on live styles.
    source.Assign(*copy);
    copy.reset();
    EXPECT_EQ(source.GetSubSet(0)->GetGraph(0)->GetLineStyle(), source.GetLineStyle(4));
    EXPECT_EQ(source.GetLineStyle(4)->GetPart(0).length, 300);

    source.RemoveAllLineStyles();
    EXPECT_EQ(source.GetLineStyleCount(), 0);
    EXPECT_FALSE(source.HasStandardStyles());
    EXPECT_EQ(source.GetSubSet(0)->GetGraph(0)->GetLineStyle(), nullptr);
}

TEST_F(GraphFixture, FontForTheDevice)
{
    // 10 points at 96 dpi: 13 pixels; 800 pixels carry 2000 logical units vertically.
    const LOGFONT* font = set.GetDCFont(&dc);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lfHeight, -33);
    EXPECT_EQ(subset->GetDCFont(&dc), font);
    EXPECT_EQ(static_cast<C2DAxis*>(subset->GetYAxis())->GetFont(&dc), font);
    EXPECT_EQ(C2DAxis().GetFont(&dc), nullptr);
}
