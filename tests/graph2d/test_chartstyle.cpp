// The chart style panels' decisions on the selected curves of a subset, without windows: what
// the controls show for one curve and for several, what a choice writes, the colour picker
// behind "více barev...", and the function range checks.
#include "graph2d/chartstyle.h"
#include "graph2d/columnchart.h"
#include "graph2d/function.h"
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/polygonchart.h"

#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
/// A function curve of the tests: y = 2x.
class CTestFunction : public C2DFunction
{
public:
    double    GetValue(double x) const override { return 2 * x; }
    C2DGraph* Clone() const override
    {
        // The copy starts as a new curve and takes over its state through copyFields. The caller
        // has to delete it; the test of the range holds it in a unique_ptr.
        auto* copy = new CTestFunction;
        copyFields(*copy);
        return copy;
    }
};

struct ChartStyleFixture : ::testing::Test
{
    C2DGraphSet     set;
    C2DGraphSubSet* subset = new C2DGraphSubSet;
    CScriptedPrompt prompt;
    // Must be declared after prompt: members are constructed in this order and destroyed in
    // reverse, so the scope never holds a prompt that does not exist.
    CPromptScope    scope{prompt};
    int             changes = 0;

    ChartStyleFixture() { set.SetLeftTopSubSet(subset, true); }

    // Adds a line curve without points, as the panels work on its style only. The mark is square,
    // and the curve is selected unless told otherwise, because the panels act on the selected
    // curves.
    C2DLineChart* AddLine(COLORREF aMarkColour = RGB(255, 0, 0), int aMarkType = 3, int aMarkSize = 150,
                          bool aSelected = true)
    {
        _2D_GRAPH_DATA data;
        data.points = new CObArray;
        data.markColour = aMarkColour;
        data.markType = aMarkType;
        data.markWidth = data.markHeight = aMarkSize;
        auto* line = dynamic_cast<C2DLineChart*>(subset->AddGraph(data));
        line->SetSelected(aSelected);
        return line;
    }
    // A negative aBrush gives a curve without a brush. Polygon and column curves are both reached
    // through C2DPolygonChartSkeleton, so one helper serves for both.
    C2DPolygonChartSkeleton* AddFilled(COLORREF aOutline, int aBrush, bool aColumn = false)
    {
        _2D_GRAPH_DATA data;
        data.points = new CObArray;
        data.polygon = !aColumn;
        data.column = aColumn;
        data.outlineColour = aOutline;
        data.brush = aBrush >= 0 ? GetGraphBrush(aBrush) : nullptr;
        auto* filled = dynamic_cast<C2DPolygonChartSkeleton*>(subset->AddGraph(data));
        filled->SetSelected(true);
        return filled;
    }
    CTestFunction* AddFunction(double aMin, double aMax)
    {
        auto* function = new CTestFunction;
        // The maximum goes first because SetXMin refuses a value above the current maximum. The
        // results are not checked here, so a refused bound would show only in the test's own
        // checks.
        function->SetXMax(aMax);
        function->SetXMin(aMin);
        function->SetSelected(true);
        subset->AttachGraph(function);
        return function;
    }
    // Attaching does not fill the controls; a test calls RefreshControls for that. The callback
    // keeps a pointer to the fixture, so the logic must not outlive it, which holds for the locals
    // of the test bodies.
    template <class Logic> void Attach(Logic& aLogic)
    {
        aLogic.SetSubSet(subset);
        aLogic.SetChangedCallback([this] { ++changes; });
    }
};

using LineChartStyle = ChartStyleFixture;
using PolygonChartStyle = ChartStyleFixture;
using FunctionStyle = ChartStyleFixture;
} // namespace

TEST_F(LineChartStyle, OneCurveShowsItsValues)
{
    C2DLineChart* line = AddLine(RGB(0, 0, 255), 5, 250);
    line->SetConnected(false);
    CLineChartStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();
    EXPECT_FALSE(logic.IsConnected());
    // Blue is item 3 of the fixed colours and 250 is item 4 of the sizes, while a mark type is its
    // own index.
    EXPECT_EQ(logic.Colours().GetCurSel(), 3);
    EXPECT_EQ(logic.MarkTypes().GetCurSel(), 5);
    EXPECT_EQ(logic.MarkSizes().GetCurSel(), 4);
    EXPECT_EQ(logic.GetSizeSampleType(), 5);
    EXPECT_TRUE(logic.IsColourEnabled());
    EXPECT_FALSE(logic.Colours().HasCustomItem());
    EXPECT_EQ(changes, 0);  // showing changes nothing
}

TEST_F(LineChartStyle, CustomColourAndSizeComeAndGo)
{
    // Neither the colour nor the size is in the fixed lists. Each gets an extra item at the top,
    // so the colours grow from 9 to 10 items and the sizes from 7 to 8. The second curve is not
    // selected and must not count.
    C2DLineChart* odd = AddLine(RGB(1, 2, 3), 1, 175);
    C2DLineChart* plain = AddLine(RGB(255, 0, 0), 1, 100, false);
    CLineChartStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();
    ASSERT_EQ(logic.Colours().GetCount(), 10);
    EXPECT_EQ(logic.Colours().GetItemText(0), CString(L"vlastní"));
    EXPECT_EQ(logic.Colours().GetItemData(0), RGB(1, 2, 3));
    EXPECT_EQ(logic.Colours().GetCurSel(), 0);
    ASSERT_EQ(logic.MarkSizes().GetCount(), 8);
    EXPECT_EQ(logic.MarkSizes().GetItemData(0), 175u);
    EXPECT_EQ(logic.MarkSizes().GetCurSel(), 0);

    odd->SetSelected(false);
    plain->SetSelected(true);
    // The new curve's values are in the lists, so the extra items must go. If they stayed, every
    // fixed index would be one too high.
    logic.RefreshControls();
    EXPECT_EQ(logic.Colours().GetCount(), 9);
    EXPECT_EQ(logic.Colours().GetCurSel(), 1);
    EXPECT_EQ(logic.MarkSizes().GetCount(), 7);
    EXPECT_EQ(logic.MarkSizes().GetCurSel(), 1);
}

TEST_F(LineChartStyle, TwoCurvesShowNothingAndTakeEveryChoice)
{
    C2DLineChart* a = AddLine(RGB(255, 0, 0), 0);
    C2DLineChart* b = AddLine(RGB(0, 255, 0), 3);
    // Both curves are disconnected, yet the box shows connected below: with several curves the
    // controls fall back to defaults and do not read the curves.
    a->SetConnected(false);
    b->SetConnected(false);
    CLineChartStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();
    EXPECT_TRUE(logic.IsConnected());
    EXPECT_EQ(logic.Colours().GetCurSel(), -1);
    EXPECT_EQ(logic.MarkTypes().GetCurSel(), -1);
    EXPECT_EQ(logic.MarkSizes().GetCurSel(), -1);
    EXPECT_EQ(logic.GetSizeSampleType(), 0);
    // The first curve has type 0, which alone would disable the colour. Here nothing is chosen in
    // the type list, and that is what decides.
    EXPECT_TRUE(logic.IsColourEnabled());  // no type chosen: enabled
    EXPECT_TRUE(logic.IsSizeEnabled());

    logic.OnConnectClicked(true);
    EXPECT_TRUE(a->IsConnected());
    EXPECT_TRUE(b->IsConnected());
    logic.OnColourSelected(3);
    EXPECT_EQ(a->GetMarkColor(), RGB(0, 0, 255));
    EXPECT_EQ(b->GetMarkColor(), RGB(0, 0, 255));
    logic.OnMarkTypeSelected(7);
    EXPECT_EQ(a->GetMarkType(), 7);
    EXPECT_EQ(b->GetMarkType(), 7);
    EXPECT_EQ(logic.GetSizeSampleType(), 7);
    logic.OnMarkSizeSelected(6);
    EXPECT_EQ(a->GetMarkSize(), CSize(350, 350));
    EXPECT_EQ(b->GetMarkSize(), CSize(350, 350));
    // Four choices on two curves make four notifications: one for a choice, not one for each curve
    // written.
    EXPECT_EQ(changes, 4);
}

TEST_F(LineChartStyle, NoMarkDisablesColourAndSize)
{
    AddLine(RGB(0, 0, 0), 0);
    CLineChartStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();
    EXPECT_FALSE(logic.IsColourEnabled());
    EXPECT_FALSE(logic.IsSizeEnabled());
    // The choice itself updates the enabled state, without another RefreshControls.
    logic.OnMarkTypeSelected(2);
    EXPECT_TRUE(logic.IsColourEnabled());
    EXPECT_TRUE(logic.IsSizeEnabled());
    logic.OnMarkTypeSelected(0);
    EXPECT_FALSE(logic.IsSizeEnabled());
}

TEST_F(LineChartStyle, MoreColoursAsksThePicker)
{
    C2DLineChart* line = AddLine(RGB(255, 0, 0));
    CLineChartStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();

    // Cancelled: nothing changes and the list shows the curve's colour again.
    logic.OnColourSelected(8);
    ASSERT_EQ(prompt.m_colourRequests.size(), 1u);
    // The picker opens on the item's own datum, 0, and not on the curve's red.
    EXPECT_EQ(prompt.m_colourRequests[0], RGB(0, 0, 0));
    EXPECT_EQ(line->GetMarkColor(), RGB(255, 0, 0));
    EXPECT_EQ(logic.Colours().GetCurSel(), 1);
    EXPECT_EQ(changes, 0);

    // Chosen: the colour goes to the curve and shows as "vlastní".
    prompt.m_colours.push_back(RGB(10, 20, 30));
    logic.OnColourSelected(8);
    EXPECT_EQ(line->GetMarkColor(), RGB(10, 20, 30));
    EXPECT_EQ(logic.Colours().GetItemText(0), CString(L"vlastní"));
    EXPECT_EQ(logic.Colours().GetCurSel(), 0);
    EXPECT_EQ(changes, 1);

    // With "vlastní" at the top, "více barev..." is item 9.
    prompt.m_colours.push_back(RGB(255, 255, 0));
    // The picked yellow is one of the fixed colours, so the extra item disappears again and the
    // selection is the plain index 6.
    logic.OnColourSelected(9);
    EXPECT_EQ(line->GetMarkColor(), RGB(255, 255, 0));
    EXPECT_FALSE(logic.Colours().HasCustomItem());
    EXPECT_EQ(logic.Colours().GetCurSel(), 6);
}

TEST_F(LineChartStyle, OnlyLineCurvesAreWritten)
{
    C2DLineChart*            line = AddLine();
    C2DPolygonChartSkeleton* filled = AddFilled(RGB(0, 0, 0), 1);
    CLineChartStyleLogic     logic;
    Attach(logic);
    // The polygon counts as a selected curve although this panel cannot write it, so the controls
    // show nothing even with a single line curve.
    logic.RefreshControls();  // two curves: nothing shown
    EXPECT_EQ(logic.Colours().GetCurSel(), -1);
    logic.OnColourSelected(2);
    EXPECT_EQ(line->GetMarkColor(), RGB(0, 255, 0));
    EXPECT_EQ(filled->GetOutlineColor(), RGB(0, 0, 0));
    // An index outside the list writes nothing.
    logic.OnMarkTypeSelected(-1);
    logic.OnMarkSizeSelected(99);
    // The one notification comes from the colour choice; the two indices out of range are dropped
    // without one.
    EXPECT_EQ(changes, 1);
}

TEST_F(PolygonChartStyle, OneCurveShowsOutlineAndBrush)
{
    AddFilled(RGB(0, 0, 255), 3);
    CPolygonChartStyleLogic logic;
    Attach(logic);
    // The title is set by RefreshControls and not by attaching.
    EXPECT_TRUE(logic.GetGroupTitle().IsEmpty());
    logic.RefreshControls();
    EXPECT_EQ(logic.GetGroupTitle(), CString(L"Sloupec"));
    EXPECT_EQ(logic.OutlineColours().GetCurSel(), 3);
    EXPECT_EQ(logic.Brushes().GetCurSel(), 3);
    // The list has one item for each graph brush, in the same order, so the index chosen is the
    // brush number.
    EXPECT_EQ(logic.Brushes().GetCount(), GetGraphBrushCount());
}

TEST_F(PolygonChartStyle, CustomOutlineNoBrushAndSeveralCurves)
{
    C2DPolygonChartSkeleton* a = AddFilled(RGB(7, 7, 7), -1);
    CPolygonChartStyleLogic  logic;
    Attach(logic);
    logic.RefreshControls();
    EXPECT_EQ(logic.OutlineColours().GetItemText(0), CString(L"vlastní"));
    EXPECT_EQ(logic.OutlineColours().GetCurSel(), 0);
    // A curve without a brush matches no item, so nothing is selected, and that is not an error.
    EXPECT_EQ(logic.Brushes().GetCurSel(), -1);

    C2DPolygonChartSkeleton* column = AddFilled(RGB(0, 0, 0), 2, true);
    logic.RefreshControls();
    // With a second curve selected no single colour can be shown, so the custom item of the first
    // must go too.
    EXPECT_FALSE(logic.OutlineColours().HasCustomItem());
    EXPECT_EQ(logic.OutlineColours().GetCurSel(), -1);
    EXPECT_EQ(logic.Brushes().GetCurSel(), -1);

    logic.OnBrushSelected(5);
    EXPECT_EQ(a->GetBrush(), GetGraphBrush(5));
    EXPECT_EQ(column->GetBrush(), GetGraphBrush(5));
    // Item 1 is red because no custom item is at the top any more; with one there, the same index
    // would mean another colour.
    logic.OnOutlineColourSelected(1);
    EXPECT_EQ(a->GetOutlineColor(), RGB(255, 0, 0));
    EXPECT_EQ(column->GetOutlineColor(), RGB(255, 0, 0));
    EXPECT_EQ(changes, 2);
}

// "více barev..." is no colour: it opens the colour picker as the other colour lists do,
// rather than setting its datum 0 (black).
TEST_F(PolygonChartStyle, MoreColoursOpensThePickerInsteadOfSettingBlack)
{
    C2DPolygonChartSkeleton* filled = AddFilled(RGB(255, 0, 0), 1);
    CPolygonChartStyleLogic  logic;
    Attach(logic);
    logic.RefreshControls();

    logic.OnOutlineColourSelected(8);  // cancelled
    ASSERT_EQ(prompt.m_colourRequests.size(), 1u);
    EXPECT_EQ(prompt.m_colourRequests[0], RGB(0, 0, 0));
    EXPECT_EQ(filled->GetOutlineColor(), RGB(255, 0, 0));
    // A cancelled choice must put the selection back on the curve's red, or the list would stay on
    // the picker item.
    EXPECT_EQ(logic.OutlineColours().GetCurSel(), 1);
    EXPECT_EQ(changes, 0);

    prompt.m_colours.push_back(RGB(40, 50, 60));
    // The cancelled attempt added no custom item, so the picker is still item 8.
    logic.OnOutlineColourSelected(8);
    EXPECT_EQ(filled->GetOutlineColor(), RGB(40, 50, 60));
    EXPECT_EQ(logic.OutlineColours().GetItemText(0), CString(L"vlastní"));
    EXPECT_EQ(logic.OutlineColours().GetItemData(0), RGB(40, 50, 60));
    EXPECT_EQ(changes, 1);
}

TEST(FunctionCurve, RangeSetters)
{
    struct Case
    {
        double min, max;   ///< range before
        bool   setMin;     ///< SetXMin, else SetXMax
        double value;
        bool   accepted;
    };
    // A bound may equal the other one but not cross it: with 1 to 5 a minimum of 5 is taken and
    // 5.5 refused. Moving outwards is free, and NaN is refused.
    const Case cases[] = {
        {1, 5, true, 5, true},   {1, 5, true, 5.5, false}, {1, 5, true, -3, true},
        {1, 5, false, 1, true},  {1, 5, false, 0.5, false}, {1, 5, false, 9, true},
        {1, 5, true, std::nan(""), false},
    };
    for (const Case& c : cases)
    {
        // A new function for each case, so no range carries over to the next. Clone is not called
        // here and may return null.
        class : public C2DFunction
        {
        public:
            double    GetValue(double) const override { return 0; }
            C2DGraph* Clone() const override { return nullptr; }
        } f;
        ASSERT_TRUE(f.SetXMax(c.max));
        ASSERT_TRUE(f.SetXMin(c.min));
        EXPECT_EQ(c.setMin ? f.SetXMin(c.value) : f.SetXMax(c.value), c.accepted) << c.value;
        double lo = 0, hi = 0;
        f.GetXRange(&lo, &hi);
        // A refused value must leave both bounds as they were, and an accepted one must change
        // only its own.
        EXPECT_EQ(lo, c.setMin && c.accepted ? c.value : c.min);
        EXPECT_EQ(hi, !c.setMin && c.accepted ? c.value : c.max);
    }
}

TEST_F(FunctionStyle, ShowsTheRangeOfOneCurve)
{
    CTestFunction* f = AddFunction(1, 5);
    CFunctionStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();
    EXPECT_EQ(logic.GetMin(), 1);
    EXPECT_EQ(logic.GetMax(), 5);
    AddFunction(2, 3);
    logic.RefreshControls();
    // With two curves selected the fields show 0 and 0, not a common or combined range.
    EXPECT_EQ(logic.GetMin(), 0);
    EXPECT_EQ(logic.GetMax(), 0);
    // Only the second curve, 2 to 3, stays selected, so its minimum appears.
    f->SetSelected(false);
    logic.RefreshControls();
    EXPECT_EQ(logic.GetMin(), 2);
    // A clone keeps the range.
    std::unique_ptr<C2DGraph> copy(f->Clone());
    EXPECT_EQ(dynamic_cast<C2DFunction&>(*copy).GetXMax(), 5);
}

TEST_F(FunctionStyle, MinimumUpToTheSmallestMaximum)
{
    CTestFunction* a = AddFunction(1, 5);
    CTestFunction* b = AddFunction(0, 4);
    CFunctionStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();

    // 4.5 would suit the first curve, 1 to 5, but not the second, 0 to 4. The value is checked
    // against all selected curves before any is written, so the first one stays at 1 too.
    EXPECT_FALSE(logic.CommitMin(4.5));  // above b's maximum
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{40136});
    EXPECT_EQ(a->GetXMin(), 1);
    EXPECT_EQ(b->GetXMin(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(logic.CommitMin(4.5));  // leaving the field again asks again
    EXPECT_EQ(prompt.ShownIds().size(), 2u);

    EXPECT_TRUE(logic.CommitMin(4));  // equal to b's maximum: accepted
    EXPECT_EQ(a->GetXMin(), 4);
    EXPECT_EQ(b->GetXMin(), 4);
    // Two curves were written but the change is reported once. Their ranges are now 4 to 5 and 4
    // to 4.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(logic.CommitMin(4));  // unchanged: nothing happens
    EXPECT_EQ(changes, 1);

    // A missing number gives a different message from a value out of range, and again nothing is
    // written.
    EXPECT_FALSE(logic.CommitMin(std::nullopt));  // no number
    EXPECT_EQ(prompt.ShownIds().back(), 61713u);
    EXPECT_EQ(a->GetXMin(), 4);
}

TEST_F(FunctionStyle, MaximumDownToTheLargestMinimum)
{
    CTestFunction* a = AddFunction(1, 5);
    CTestFunction* b = AddFunction(2, 8);
    CFunctionStyleLogic logic;
    Attach(logic);
    logic.RefreshControls();
    // 1.5 is above the first curve's minimum of 1 but below the second's 2, so it is refused for
    // both.
    EXPECT_FALSE(logic.CommitMax(1.5));
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{40136});
    EXPECT_EQ(a->GetXMax(), 5);
    // Equal to the largest minimum, so accepted: the ranges become 1 to 2 and 2 to 2.
    EXPECT_TRUE(logic.CommitMax(2));
    EXPECT_EQ(a->GetXMax(), 2);
    EXPECT_EQ(b->GetXMax(), 2);
    EXPECT_EQ(changes, 1);
}
