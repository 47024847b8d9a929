// The plot's selection tools on the headless plot: bodies found by kind in list order, picks
// and rubber bands of nodes, element edges and macro items, their highlights in the overlay,
// the value tip of a macro point, and the marking helpers, which act only for a plot that
// grants its permission queries.
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/contourmanager.h"
#include "tests/contour/macrorecords.h"
#include "tests/contour/plotfixture.h"
#include "tests/contour/recordingtip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace ContourSpace;

namespace
{
constexpr unsigned kCtrl = CPlotMessage::kControl;

/// A plot that grants every permission query and records what it is told.
class GrantingPlot : public CContourManager
{
public:
    bool CanHighlightNode(int, int) override { return true; }
    bool CanMarkNode(int, int) override { return true; }
    bool CanHighlightElementEdge(const CElementEdge&) override { return true; }
    bool CanMarkElementEdge(const CElementEdge&) override { return true; }
    bool CanHighlightMacroPoint(int, int) override { return true; }
    bool CanMarkMacroPoint(int, int) override { return true; }
    bool CanHighlightMacroEdge(int, int) override { return true; }
    bool CanMarkMacroEdge(int, int) override { return true; }
    bool CanHighlightMacroElement(int, int) override { return true; }
    bool CanMarkMacroElement(int, int) override { return true; }
    // Segments have no query for marking among these overrides: a picked segment is handed to the
    // plot through OnMacroItemsPicked and keeps no mark.
    bool CanHighlightMacroSegment(int, int) override { return true; }

    void OnNodeMarkToggled(int aNode, bool aMarked, int aBodyId) override { toggled.emplace_back(aNode, aMarked, aBodyId); }
    // The items are appended, so the record grows over several picks and its size also shows when
    // a pick found nothing.
    void OnMacroItemsPicked(const CUIntArray& aItems) override
    {
        for (int i = 0; i < aItems.GetSize(); ++i)
            picked.push_back(aItems[i]);
    }
    // Puts the node's index into the text, so a test can tell from the tip alone which node was
    // meant.
    void OnNodeTip(const CMeshNode& aNode, CString& aText) override { aText.Format(L"uzel %d", aNode.GetIndex()); }

    // One entry for each change of a mark, in order: node index, whether it is now marked, and the
    // id of its body.
    std::vector<std::tuple<int, bool, int>> toggled;
    std::vector<unsigned>                   picked;
};

/// Body 0: the macro plate with a hole over model [0, 4]^2. Body 1: a mesh of 4 x 4 squares
/// over [6, 10] x [0, 4]. Body 2: a mesh of 4 x 4 squares over [6, 8] x [0, 2], lying on body 1.
/// Nodes, elements and outlines are shown.
template <class Plot> class Scene : public PlotFixture<400, 300, Plot>
{
protected:
    // The base is a template that depends on Plot, so its members are found only through this->.
    // The order of the AddBody calls is the list order the tests count on: plate 0, big mesh 1,
    // small mesh 2.
    void SetUp() override
    {
        PlotFixture<400, 300, Plot>::SetUp();
        auto model = std::make_unique<CFEMModel>();
        model->AddBody(MacroRecords::HoleRecord());
        // Both meshes have 4 squares a side, so the big one has a node at every whole unit and the
        // small one at every half. At (6.5, 0.5) there is a node of the small mesh only.
        for (auto [x0, size] : {std::pair{6.0, 4.0}, {6.0, 2.0}})
        {
            auto mesh = SquareRecord(CFEMBody::Mesh, 4, x0, size);
            mesh->showNodes = mesh->showElements = mesh->showOutline = 1;
            model->AddBody(std::move(mesh));
        }
        this->Load(std::move(model));
        ASSERT_EQ(this->plot.GetBodyCount(), 3);
        plate = dynamic_cast<CBodyMacro*>(this->plot.GetBodyAt(0));
        big = dynamic_cast<CBodyMesh*>(this->plot.GetBodyAt(1));
        small = dynamic_cast<CBodyMesh*>(this->plot.GetBodyAt(2));
        // A body of another kind than expected gives a null pointer from its cast; stopping here
        // keeps the tests from using it.
        ASSERT_TRUE(plate && big && small);
    }

    /// The window pixel of model point (x, y).
    CPoint Px(double x, double y) const
    {
        return WorldToScreen(this->plot.GetViewport(), big->ModelToView({x, y}));
    }
    /// Node of big at model point (x, y) (integers 6 .. 10, 0 .. 4).
    static int BigNode(int x, int y) { return y * 5 + (x - 6); }

    /// The rectangle between the pixels of two model points.
    CRect Between(double x1, double y1, double x2, double y2) const
    {
        // The corners are passed on in the order given, so the rectangle may have its left side
        // right of its right side; one test uses this on purpose.
        const CPoint a = Px(x1, y1), b = Px(x2, y2);
        return CRect(a.x, a.y, b.x, b.y);
    }
    /// The positions of the bodies found at p for aKinds, in order.
    std::vector<int> Found(CPoint p, int aKinds) const
    {
        std::vector<int> out;
        // The search starts at -1, before the first body, and moves the position on with each hit
        // until it finds no more. The single search FindBodyAtPixel is checked along the way: it
        // must give the first of these positions, or -1 when there is none.
        int              position = -1;
        while (this->plot.FindNextBodyAtPixel(position, p.x, p.y, aKinds))
            out.push_back(position);
        EXPECT_EQ(this->plot.FindBodyAtPixel(p.x, p.y, aKinds), out.empty() ? -1 : out.front());
        return out;
    }
    // The same walk as in Found, for a rectangle and without the check against the single search.
    std::vector<int> FoundIn(CRect r, int aKinds) const
    {
        std::vector<int> out;
        int              position = -1;
        while (this->plot.FindNextBodyInRect(position, r, aKinds))
            out.push_back(position);
        return out;
    }
    int MarkedNodes(const CBodyMesh& aBody) const
    {
        // Goes through the nodes of the given mesh only, so marks on another body lying at the
        // same place are not counted.
        int n = 0;
        for (int i = 0; i < aBody.GetNodes()->GetCount(); ++i)
            n += aBody.IsNodeSelected(i) ? 1 : 0;
        return n;
    }

    CBodyMacro* plate = nullptr;  ///< the bodies are owned by the plot
    CBodyMesh*  big = nullptr;
    CBodyMesh*  small = nullptr;
};

using Granted = Scene<GrantingPlot>;
using Declined = Scene<CContourManager>;
} // namespace

TEST_F(Granted, BodiesAreFoundByKindInListOrderAtAPixelAndInARectangle)
{
    struct Row
    {
        double           x, y;
        int              kinds;
        std::vector<int> bodies;
        const char*      what;
    };
    // The point (6.75, 0.25) is the middle of a small square and also lies within the big square
    // from (6, 0) to (7, 1), so both meshes are hit. The point (9, 1) is a node of the big mesh
    // outside the small one, and (5, 2) lies in the gap between plate and meshes.
    const Row rows[] = {
        {4, 0, kHitMacroPoints, {0}, "a macro point of the plate"},
        {2, 0, kHitMacroEdges, {0}, "on a macro edge"},
        {2, 0, kHitMacroPoints, {}, "no macro point there"},
        {0.5, 0.5, kHitMacroElements, {0}, "inside the macro element"},
        {9, 1, kHitNodes, {1}, "a node of the big mesh only"},
        {6.5, 0.5, kHitNodes, {2}, "a node of the small mesh only"},
        {6.75, 0.25, kHitElements, {1, 2}, "both meshes, in list order"},
        {6.75, 0.25, kHitMacroEdges | kHitMacroPoints, {}, "a mesh has no macro items"},
        {6.75, 0.25, kHitAllKinds, {1, 2}, "every kind"},
        {5, 2, kHitAllKinds, {}, "between the bodies"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Found(Px(row.x, row.y), row.kinds), row.bodies) << row.what;
    const CPoint elements = Px(6.75, 0.25);
    // At a point covered by both meshes the two searches differ: FindBodyAtPixel gives the first
    // in the list, the big mesh, while this one gives the last.
    EXPECT_EQ(plot.BodyAtPixel(elements.x, elements.y), small) << "the old search still goes from the tail";

    // The rectangle goes 0.1 beyond the small mesh on all sides. That holds the small mesh whole,
    // but only a part of the big one, which is therefore missing among the whole bodies and
    // present among those with nodes inside.
    const CRect aroundSmall = Between(5.9, 2.1, 8.1, -0.1);
    EXPECT_EQ(FoundIn(aroundSmall, kHitWholeBody), std::vector<int>{2});
    EXPECT_EQ(FoundIn(aroundSmall, kHitNodes), (std::vector<int>{1, 2}));
    const CRect aroundAll = Between(10.1, 4.1, -0.1, -0.1);  // drawn from the other corner
    // The rectangle has its corners the other way round and still finds all three, so the order of
    // the corners does not matter to the search.
    EXPECT_EQ(FoundIn(aroundAll, kHitWholeBody), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FoundIn(aroundAll, kHitMacroPoints), std::vector<int>{0});
}

TEST_F(Granted, AClickOnANodeMarksItASecondUnmarksItAndTellsThePlot)
{
    const CPoint node = Px(9, 1);
    plot.HoverNode(node.x, node.y, 0);
    ASSERT_EQ(plot.GetOverlay().Figures().size(), 1u);
    // A press that hits an item picks it at once and starts no band, which the true result and the
    // missing rubber band both show. The release that belongs to it has nothing to finish and
    // still returns true.
    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::Nodes, 0, node.x, node.y)) << "a pick ends the gesture";
    EXPECT_TRUE(plot.GetOverlay().IsEmpty()) << "the pick forgets the highlight";
    EXPECT_EQ(plot.GetRubberBand(), nullptr);
    EXPECT_TRUE(big->IsNodeSelected(BigNode(9, 1)));
    EXPECT_TRUE(plot.RubberBandUp(CContourManager::BandKind::Nodes, 0, node.x, node.y));
    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::Nodes, 0, node.x, node.y));
    // On a mesh a second press without Ctrl takes the mark away. On the macro plate the same press
    // clears all marks and sets this one again, see
    // CtrlAddsToTheMarkedMacroNodesAndAPressWithoutItClearsThem.
    EXPECT_FALSE(big->IsNodeSelected(BigNode(9, 1)));
    // Node 8 of the big mesh is reported twice, first as marked and then as unmarked, each time
    // with the id of the body.
    const std::vector<std::tuple<int, bool, int>> told{{BigNode(9, 1), true, big->GetId()},
                                                       {BigNode(9, 1), false, big->GetId()}};
    EXPECT_EQ(plot.toggled, told);
}

TEST_F(Granted, ABandFromEmptySpaceIsAnInvertedOverlayFigureAndMarksEveryNodeInside)
{
    const CPoint from = Px(8.5, 3.5), to = Px(10.5, 1.5);
    // No node lies near (8.5, 3.5), so the press returns false, starts a band and captures the
    // mouse until the release.
    EXPECT_FALSE(plot.RubberBandDown(CContourManager::BandKind::Nodes, 0, from.x, from.y));
    EXPECT_TRUE(window.captured);
    plot.RubberBandMove(CContourManager::BandKind::Nodes, to.x, to.y, 0);
    ASSERT_EQ(plot.GetOverlay().Figures().size(), 1u);
    // This refers to the figure inside the overlay, and the release empties the overlay, so
    // everything about the band is checked before it.
    const COverlayFigure& band = plot.GetOverlay().Figures()[0];
    EXPECT_EQ(band.mode, COverlayFigure::Mode::Invert);
    EXPECT_TRUE(band.closed);
    EXPECT_EQ(band.points.front(), from);
    EXPECT_NE(std::find(band.points.begin(), band.points.end(), to), band.points.end()) << "the corner follows the mouse";

    EXPECT_TRUE(plot.RubberBandUp(CContourManager::BandKind::Nodes, 0, to.x, to.y));
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());
    EXPECT_EQ(plot.GetRubberBand(), nullptr) << "the release ends the band";
    EXPECT_FALSE(window.captured);
    // The band covers x 8.5 to 10.5 and y 1.5 to 3.5, which holds the nodes 13, 14, 18 and 19.
    EXPECT_EQ(MarkedNodes(*big), 4) << "x 9 and 10, y 2 and 3";
    for (int x : {9, 10})
        for (int y : {2, 3})
            EXPECT_TRUE(big->IsNodeSelected(BigNode(x, y)));
    // Node 12 at x 8 lies just left of the band's edge at 8.5.
    EXPECT_FALSE(big->IsNodeSelected(BigNode(8, 2)));

    // With no band the move, with or without its kind, highlights the kind's item under the
    // mouse: here the nodes of the last press.
    const CPoint node = Px(7, 1);
    plot.RubberBandMove(node.x, node.y, 0);
    EXPECT_EQ(plot.GetOverlay().Figures().size(), 1u) << "the node under the mouse";

    // A band with Ctrl over marked nodes adds the others and keeps the marked ones.
    const CPoint wider = Px(7.5, 3.5);
    // Now the band reaches from x 7.5 and holds six nodes of the big mesh, four of them marked
    // already. If it toggled them, only the two at x 8 would stay marked; the count of 6 shows
    // that a band only adds.
    EXPECT_FALSE(plot.RubberBandDown(CContourManager::BandKind::Nodes, kCtrl, wider.x, wider.y));
    plot.RubberBandMove(to.x, to.y, kCtrl);
    EXPECT_TRUE(plot.RubberBandUp(CContourManager::BandKind::Nodes, kCtrl, to.x, to.y));
    EXPECT_EQ(MarkedNodes(*big), 6) << "x 8 to 10, y 2 and 3";
    EXPECT_TRUE(big->IsNodeSelected(BigNode(9, 2))) << "marked again, not unmarked";
}

TEST_F(Granted, CtrlAddsToTheMarkedMacroNodesAndAPressWithoutItClearsThem)
{
    const CPoint corner = Px(0, 4), other = Px(4, 4);
    const int    cornerNode = int(MacroRecords::Id(0, 4)), otherNode = int(MacroRecords::Id(4, 4));
    // Marks the first corner without a band gesture, so that the Ctrl press below has an earlier
    // mark to keep.
    ASSERT_TRUE(plot.SelectNodeAt(corner.x, corner.y));
    ASSERT_TRUE(plate->IsNodeSelected(cornerNode));
    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::Nodes, kCtrl, other.x, other.y));
    EXPECT_TRUE(plate->IsNodeSelected(cornerNode) && plate->IsNodeSelected(otherNode));
    // The press without Ctrl falls on a node that is marked already. Had it only toggled, the
    // corner would be unmarked and the other still marked; the outcome is the reverse, so the
    // marks were cleared first and the corner marked after that.
    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::Nodes, 0, corner.x, corner.y));
    EXPECT_TRUE(plate->IsNodeSelected(cornerNode)) << "cleared, then picked again";
    EXPECT_FALSE(plate->IsNodeSelected(otherNode));
}

TEST_F(Granted, MacroEdgesAndElementsArePickedAndBandedAndTheHoverUsesAThreePixelPen)
{
    const CPoint onEdge = Px(2, 0);
    // With no band under way, a move only highlights the item of the given kind under the mouse.
    plot.RubberBandMove(CContourManager::BandKind::MacroEdges, onEdge.x, onEdge.y, 0);
    ASSERT_EQ(plot.GetOverlay().Figures().size(), 1u);
    EXPECT_EQ(plot.GetOverlay().Figures()[0].width, 3);
    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::MacroEdges, 0, onEdge.x, onEdge.y));
    EXPECT_TRUE(plot.GetOverlay().IsEmpty()) << "the pick forgets the highlight";
    // Picking a macro edge shows up here as a mark on macro element 0 of the plate, the same mark
    // the band over elements sets below.
    EXPECT_TRUE(plate->IsMacroElementSelected(0));

    // A band around the whole plate takes all of its references; without Ctrl the press
    // clears the picked one first.
    const CPoint from = Px(-0.2, 4.2), to = Px(4.2, -0.2);
    // The press is 0.2 outside the plate's corner, so it hits nothing and starts a band, and
    // without Ctrl it clears the mark already at this moment, before the band has found anything.
    EXPECT_FALSE(plot.RubberBandDown(CContourManager::BandKind::MacroElements, 0, from.x, from.y));
    EXPECT_FALSE(plate->IsMacroElementSelected(0));
    // The call without a kind goes on with the band started by the last press.
    plot.RubberBandMove(to.x, to.y, 0);
    EXPECT_TRUE(plot.RubberBandUp(CContourManager::BandKind::MacroElements, 0, to.x, to.y));
    EXPECT_TRUE(plate->IsMacroElementSelected(0));
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());

    const CPoint point = Px(4, 0);
    plot.HoverMacroNode(point.x, point.y, 0);
    ASSERT_EQ(plot.GetOverlay().Figures().size(), 1u);
    EXPECT_EQ(plot.GetOverlay().Figures()[0].width, 3);
    EXPECT_TRUE(plot.GetOverlay().Figures()[0].filled);
    // The mouse is still on the point; it is the forget flag alone that removes the highlight.
    plot.HoverMacroNode(point.x, point.y, CContourManager::kHoverForget);
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());
}

TEST_F(Granted, MacroPointsToggleTheirMarkAndASegmentGoesToThePlot)
{
    const CPoint point = Px(3, 1);  // macro point 5, at the hole's corner
    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::MacroPoints, 0, point.x, point.y));
    EXPECT_TRUE(plate->IsMacroPointSelected(5));
    // The mark is set through the band call and taken away through the direct pick, so both ways
    // must reach the same toggle.
    EXPECT_TRUE(plot.PickMacroNode(point.x, point.y));
    EXPECT_FALSE(plate->IsMacroPointSelected(5));

    const CPoint side = Px(4, 2);  // macro edge 1, the plate's right side
    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::MacroSegments, 0, side.x, side.y));
    EXPECT_EQ(plot.picked, std::vector<unsigned>{1});
    const CPoint empty = Px(5, 2);
    EXPECT_FALSE(plot.PickMacroSegment(empty.x, empty.y));
    // A press on empty space begins a band for segments as for the other kinds, and its release
    // ends it normally, but no item is handed to the plot: the list keeps the single entry from
    // the pick.
    EXPECT_FALSE(plot.RubberBandDown(CContourManager::BandKind::MacroSegments, 0, empty.x, empty.y));
    EXPECT_TRUE(plot.RubberBandUp(CContourManager::BandKind::MacroSegments, 0, empty.x + 10, empty.y + 10));
    EXPECT_EQ(plot.picked.size(), 1u) << "the band finds no segments";
}

TEST_F(Granted, HoveredEdgesAreReplacedAndGoOffTheBodiesAndBandedEdgesAreMarked)
{
    const CPoint first = Px(9.5, 0), second = Px(10, 2.5);  // the middles of two outline edges
    plot.HoverEdge(first.x, first.y, 0);
    ASSERT_EQ(plot.GetOverlay().Figures().size(), 1u);
    // A copy and not a reference, because the next hover replaces the figure in the overlay and
    // the two have to be compared afterwards.
    const COverlayFigure shown = plot.GetOverlay().Figures()[0];
    plot.HoverEdge(second.x, second.y, 0);
    ASSERT_EQ(plot.GetOverlay().Figures().size(), 1u);
    EXPECT_NE(plot.GetOverlay().Figures()[0], shown);
    const CPoint empty = Px(5, 2);
    plot.HoverEdge(empty.x, empty.y, 0);
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());

    EXPECT_TRUE(plot.RubberBandDown(CContourManager::BandKind::ElementEdges, 0, first.x, first.y));
    CElementEdgeArray at;
    // The assertion makes sure that an edge was found before the first entry is read.
    ASSERT_TRUE(big->FindEdgesNearPixel(first.x, first.y, at));
    EXPECT_TRUE(big->IsElementEdgeSelected(at[0]));
    // The band covers x 8.7 to 10.3 and y 1.7 to 3.3. The edge picked before lies at y 0, outside
    // it, so the band cannot mark it again and the clearing by the press stays visible.
    const CPoint from = Px(8.7, 3.3), to = Px(10.3, 1.7);
    EXPECT_FALSE(plot.RubberBandDown(CContourManager::BandKind::ElementEdges, 0, from.x, from.y));
    plot.RubberBandMove(to.x, to.y, 0);
    plot.RubberBandUp(CContourManager::BandKind::ElementEdges, 0, to.x, to.y);
    // The array still holds the edge of the first search here, so this line has to stand before
    // RemoveAll.
    EXPECT_FALSE(big->IsElementEdgeSelected(at[0])) << "cleared by the band's press";
    const CPoint inside = Px(9.5, 3);
    // Emptied so that the size tested next counts the results of the second search alone.
    at.RemoveAll();
    ASSERT_TRUE(big->FindEdgesNearPixel(inside.x, inside.y, at));
    // The edge from (9, 3) to (10, 3) belongs to the square below it and the one above it. The
    // search returns it once for each, and the band must have marked both.
    ASSERT_EQ(at.GetSize(), 2) << "an inner edge, one for each of its elements";
    for (int i = 0; i < at.GetSize(); ++i)
        EXPECT_TRUE(big->IsElementEdgeSelected(at[i])) << "inside the band";
}

TEST_F(Granted, TheValueTipOfAMacroPointIsTheTipOfItsNode)
{
    RecordingTip tip;
    plot.SetDataTip(&tip);
    plot.SetValueTipMode(1);
    const CPoint point = Px(3, 3), node = Px(9, 1);
    plot.OnMouseMove(0, point.x, point.y);
    plot.OnMouseMove(0, node.x, node.y);
    // The hover shows the body's name before the value tip; a mesh of the test has none.
    const std::vector<std::wstring> tips{L"Deska s otvorem", L"uzel " + std::to_wstring(MacroRecords::Id(3, 3)),
                                         L"uzel " + std::to_wstring(BigNode(9, 1))};
    // Three texts from two moves: the first gives the name of the plate and then the node at the
    // macro point, the second only the text of node 8, since the big mesh has no name to show.
    EXPECT_EQ(tip.shown, tips);
}

TEST_F(Declined, ThePlotGrantsNothingSoNoHighlightAndNoMarkChanges)
{
    // These are places where something can be hit: the tests with Granted pick the same node,
    // macro edge and macro point. An empty overlay is therefore due to the plot's answers and not
    // to a miss.
    const CPoint node = Px(9, 1), edge = Px(9.5, 1), point = Px(4, 0), side = Px(2, 0);
    plot.HoverEdge(edge.x, edge.y, 0);
    plot.HoverNode(node.x, node.y, 0);
    plot.HoverMacroNode(point.x, point.y, 0);
    plot.HoverMacroEdge(side.x, side.y, 0);
    plot.HoverMacroItem(side.x, side.y, 0);
    plot.HoverMacroSegment(side.x, side.y, 0);
    EXPECT_TRUE(plot.GetOverlay().IsEmpty());

    // The helper is also called directly with a valid node, so the refusal does not depend on
    // coming through a mouse gesture.
    plot.ToggleNodeMark(big, BigNode(9, 1));
    plot.RubberBandDown(CContourManager::BandKind::Nodes, 0, node.x, node.y);
    plot.RubberBandDown(CContourManager::BandKind::ElementEdges, 0, edge.x, edge.y);
    plot.RubberBandDown(CContourManager::BandKind::MacroEdges, 0, side.x, side.y);
    plot.PickMacroNode(point.x, point.y);
    // The band goes half a unit beyond the big mesh on all sides and holds its 25 nodes, so a
    // count of 0 afterwards is a clear result.
    const CPoint from = Px(5.5, 4.5), to = Px(10.5, -0.5);
    plot.RubberBandDown(CContourManager::BandKind::Nodes, 0, from.x, from.y);
    plot.RubberBandMove(to.x, to.y, 0);
    plot.RubberBandUp(CContourManager::BandKind::Nodes, 0, to.x, to.y);
    EXPECT_EQ(MarkedNodes(*big), 0);
    CElementEdgeArray marked;
    EXPECT_EQ(plate->GetSelectedElementEdges(marked), 0);
    EXPECT_FALSE(plate->IsMacroElementSelected(0));
    EXPECT_FALSE(plate->IsMacroPointSelected(0));
    CElementEdgeArray at;
    // Shows that there is an edge at the pressed pixel; without it the missing mark would prove
    // nothing.
    ASSERT_TRUE(big->FindEdgesNearPixel(edge.x, edge.y, at));
    EXPECT_FALSE(big->IsElementEdgeSelected(at[0]));
}
