// The macro body: what it takes from its record, its outline's preparation, node chains of
// macro edges, boundary selection around a hole, element and outline edges along macro edges,
// picks on a turned body, its stored part and property record, and its picture.
#include "contour/model/femmodel.h"
#include "contour/model/meshedges.h"
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymacrovalue.h"
#include "contour/modelgl/bodystore.h"
#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/glfont.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/snapping.h"
#include "platform/archive.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/glfixture.h"
#include "tests/contour/macrorecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace ContourSpace;
using namespace MacroRecords;

namespace
{

constexpr double kPi = 3.141592653589793;

// The body takes its parts out of the record on loading, so each test needs a fresh model. The
// record becomes body 0, and the upper placement bounds of 4 by 4 set the scale every later
// expectation rests on: one model unit is half a world unit.
std::unique_ptr<CFEMModel> ModelOf(std::unique_ptr<CFEMBody> aRecord)
{
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(std::move(aRecord));
    model->placement[CBodySize::MaxX] = 4;
    model->placement[CBodySize::MaxY] = 4;
    return model;
}

/// A macro body of class Body loaded from record 0 on a fake plot, its preparation waited
/// for. The placement [0, 4]^2 maps model (x, y) to world (x / 2 - 1, y / 2 - 1).
template <class Body = CBodyMacro> struct Loaded
{
    // aSetUp runs before Load because loading already reads the model's value range and the body's
    // colour manager; a value set afterwards would come too late for the first normalisation. The
    // notifier also has to be in place before Load, which starts the preparation, or its one call
    // could be missed. Waiting at the end lets a test read outline and ready count without a race.
    explicit Loaded(std::unique_ptr<CFEMBody> aRecord, std::function<void(CFEMModel&, Body&)> aSetUp = {})
        : model(ModelOf(std::move(aRecord)))
    {
        if (aSetUp)
            aSetUp(*model, body);
        body.SetManager(&host);
        body.SetWin(PlotWin());
        body.SetReadyNotifier([this] { ++ready; });
        body.Load(model.get(), 0, model->placement);
        body.WaitForPreparation();
    }
    /// The pixel of model point (x, y) as shown.
    CPoint Pixel(double x, double y, double aTurnDegrees = 0) const
    {
        // World coordinates first, then a counter-clockwise turn about the reference point. For
        // (4, 0) and 90 degrees: world (1, -1), offset (2, 0) from the centre, turned to (0, 2),
        // so the point is shown at world (-1, 1). With the default angle of 0 the turn changes
        // nothing.
        CDblPoint w(x / 2 - 1, y / 2 - 1);
        const double a = aTurnDegrees * kPi / 180;
        const CDblPoint c(-1, -1);  // the rotation centre: the reference point (0, 0)
        w = CDblPoint(c.x + (w.x - c.x) * std::cos(a) - (w.y - c.y) * std::sin(a),
                      c.y + (w.x - c.x) * std::sin(a) + (w.y - c.y) * std::cos(a));
        // The body's own viewport is used, so the pixel stays right when a test gives the body
        // another window after loading.
        return WorldToScreen(body.GetViewport(), w);
    }

    // The order of these members matters: the body holds a pointer to the host from SetManager,
    // and being declared after it, the body is destroyed first. The counter is atomic, so it
    // counts correctly even if the notifier is called from another thread.
    std::unique_ptr<CFEMModel> model;
    FakePlotHost               host;
    Body                       body;
    std::atomic<int>           ready{0};
};
using LoadedMacro = Loaded<>;

// Loading moves the parts out of the record, which is why its pointers are null afterwards; code
// that still needs them has to ask the body.
TEST(MacroBody, TakesTheRecordAndFindsTheOutlineWithItsHole)
{
    LoadedMacro m(HoleRecord());
    const CFEMBody& record = *m.model->GetBody(0);
    EXPECT_EQ(record.macroElements, nullptr);
    EXPECT_EQ(record.macroEdges, nullptr);
    EXPECT_EQ(record.nodes, nullptr);
    EXPECT_EQ(record.laps, nullptr);
    ASSERT_TRUE(m.body.IsPrepared());
    EXPECT_EQ(m.ready.load(), 1);
    EXPECT_EQ(m.body.GetElementMesh()->GetCount(), 12);
    const std::vector<tag_EDGES>* loops = m.body.GetOutlineLoops();
    ASSERT_NE(loops, nullptr);
    ASSERT_EQ(loops->size(), 2u);
    // The two flags are added up so that the test doesn't depend on which loop is found first:
    // exactly one of the two must be marked as inner.
    EXPECT_EQ((*loops)[0].inner + (*loops)[1].inner, 1);
    double size[10];
    m.body.GetBodySize(size);
    EXPECT_DOUBLE_EQ(size[CBodySize::MinX], -1.0);  // measured by the world nodes
    EXPECT_DOUBLE_EQ(size[CBodySize::MaxY], 1.0);
}

// A macro edge stores the nodes between its ends, and the chain adds the end nodes from the macro
// points. The stored nodes follow the direction of the edge, so a reversed edge lists them
// backwards and its chain starts at the polyline's last point.
TEST(MacroBody, NodeChainsRunFromTheStartOfTheEdgeAlsoWhenReversed)
{
    struct Case
    {
        int reversed;
        std::vector<unsigned> corners;
        std::vector<unsigned> mids;
        std::vector<unsigned> chain;
    };
    // Edge 0 lies on the bottom side with nodes 0 to 4. In the last row corner and mid-side nodes
    // alternate, beginning with a mid: end 4, mid 3, corner 2, mid 1, end 0. Taking all corners
    // before all mids would give 4, 2, 3, 1, 0.
    const Case cases[] = {
        {0, {1, 2, 3}, {}, {0, 1, 2, 3, 4}},
        {1, {3, 2, 1}, {}, {4, 3, 2, 1, 0}},  // from the polyline's last point
        {1, {2}, {3, 1}, {4, 3, 2, 1, 0}},    // mid, corner, mid between the ends
    };
    for (const Case& c : cases)
    {
        auto record = HoleRecord();
        CMacroEdge& edge = *record->macroEdges->edges.GetAt(0);
        edge.reversed = c.reversed;
        // The record arrives with corner nodes of its own; without clearing them the nodes of the
        // case would be added behind those.
        edge.ClearCornerNodes();
        for (unsigned n : c.corners)
            edge.AddCornerNode(n);
        for (unsigned n : c.mids)
            edge.AddMidNode(n);
        LoadedMacro m(std::move(record));
        CUIntArray chain;
        m.body.GetMacroEdgeNodes(0, chain);
        EXPECT_EQ(std::vector<unsigned>(chain.begin(), chain.end()), c.chain) << c.reversed;
    }
}

// The plate is one macro element with two closed edges of four parts each, the outer side and the
// hole. Selecting the boundary marks the parts of the first and returns how many it marked, 4,
// while the hole's parts stay unmarked.
TEST(MacroBody, SelectsTheOuterBoundaryButNotTheHole)
{
    LoadedMacro m(HoleRecord());
    EXPECT_FALSE(m.body.IsAnyBoundaryReferenceSelected());
    EXPECT_EQ(m.body.SelectBoundaryEdges(true), 4);
    const CMacroElementEdge& outer = *m.body.GetMacroElements()->GetAt(0)->edges.GetAt(0);
    const CMacroElementEdge& hole = *m.body.GetMacroElements()->GetAt(0)->edges.GetAt(1);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(outer.parts.GetAt(k)->selected, 1) << k;
        EXPECT_EQ(hole.parts.GetAt(k)->selected, 0) << k;
    }
    EXPECT_TRUE(m.body.IsAnyBoundaryReferenceSelected());
    // The four selected parts all belong to the same macro element, so the count of elements with
    // a selection is 1, not 4.
    CArray<int> withSelection;
    EXPECT_EQ(m.body.GetElementsWithSelection(withSelection), 1);

    // The overlay works by exclusive or: the first call adds four figures and the same call again
    // takes them away. Highlighting code relies on this, so both calls must produce identical
    // figures.
    COverlay overlay;
    m.body.XorBoundaryMacroEdges(overlay);
    EXPECT_EQ(overlay.Figures().size(), 4u);
    m.body.XorBoundaryMacroEdges(overlay);
    EXPECT_TRUE(overlay.IsEmpty());
}

// Figures are kept in the order of the calls, so indexes 0 and 1 are the squares of the macro
// point and the node, and 2 and 3 the lines of the two edges.
TEST(MacroBody, HighlightsAreDrawnWithAThreePixelPenAndFilledSquares)
{
    LoadedMacro m(HoleRecord());
    // The macro element gets its own overlay because macro edge 1 is among its eight edges; in a
    // shared overlay that figure would meet the one already drawn by XorMacroEdge and cancel it.
    COverlay    overlay, element;
    m.body.XorMacroPoint(overlay, 0);
    m.body.XorNode(overlay, int(Id(2, 0)));
    m.body.XorMacroEdge(overlay, 1);
    m.body.XorElementEdge(overlay, CElementEdge(0, 0, 2, m.body.GetId()));
    m.body.XorMacroElement(element, 0);
    ASSERT_EQ(overlay.Figures().size(), 4u);
    ASSERT_EQ(element.Figures().size(), 8u) << "its eight macro edges";
    for (size_t i = 0; i < overlay.Figures().size(); ++i)
    {
        EXPECT_EQ(overlay.Figures()[i].width, 3) << i;
        EXPECT_EQ(overlay.Figures()[i].filled, i < 2) << "the squares of a point and a node: " << i;
    }
    for (const COverlayFigure& side : element.Figures())
        EXPECT_EQ(side.width, 3);
}

// Macro points are addressed by index and each names a mesh node. Point 5 is the corner of the
// hole at (3, 1), and marking it must leave its neighbour 4 alone.
TEST(MacroBody, MacroPointsAreMarkedAndNameTheirNodeByIndex)
{
    LoadedMacro m(HoleRecord());
    EXPECT_EQ(m.body.GetMacroPointNode(5), int(Id(3, 1)));
    m.body.SelectMacroPoint(5, true);
    EXPECT_TRUE(m.body.IsMacroPointSelected(5));
    EXPECT_FALSE(m.body.IsMacroPointSelected(4));
    m.body.SelectMacroPoint(5, false);
    EXPECT_FALSE(m.body.IsMacroPointSelected(5));

    // The record has eight macro points, 0 to 7, so these are the indexes just before the first
    // and just behind the last. Marking such a point is ignored, and asking for its node gives -1.
    for (int none : {-1, 8})
    {
        m.body.SelectMacroPoint(none, true);
        EXPECT_FALSE(m.body.IsMacroPointSelected(none)) << none;
        EXPECT_EQ(m.body.GetMacroPointNode(none), -1) << none;
    }
}

// The same macro edge can be followed in two ways: as sides of elements, named by element and side
// number, and as edges of the outline, named by their two nodes together with the element and side
// they come from.
TEST(MacroBody, FindsTheElementAndOutlineEdgesAlongAMacroEdge)
{
    LoadedMacro m(HoleRecord());
    CElementEdgeArray elementEdges;
    // The bottom side is 4 long and the quads are 1 wide, so it is covered by side 0 of quads 0 to
    // 3, with two nodes each.
    m.body.GetMacroEdgeElementEdges(0, elementEdges);
    ASSERT_EQ(elementEdges.GetSize(), 4);
    EXPECT_EQ(elementEdges[0], CElementEdge(0, 0, 2, m.body.GetId()));
    EXPECT_EQ(elementEdges[3], CElementEdge(3, 0, 2, m.body.GetId()));

    CMeshEdgeArray outlineEdges;
    EXPECT_TRUE(m.body.GetMacroEdgeOutlineEdges(4, outlineEdges));  // along the hole
    // The hole's bottom side runs from (1, 1) to (3, 1), which makes two edges of length 1. The
    // first goes from node (1, 1) to (2, 1) and belongs to quad 1, which covers (1, 0) to (2, 1).
    ASSERT_EQ(outlineEdges.GetSize(), 2);
    EXPECT_EQ(outlineEdges[0].firstNode, int(Id(1, 1)));
    EXPECT_EQ(outlineEdges[0].secondNode, int(Id(2, 1)));
    EXPECT_EQ(outlineEdges[0].element, 1);  // the quad below the hole's left half, its top
    EXPECT_EQ(outlineEdges[0].edge, 2);
    EXPECT_TRUE(m.body.IsElementEdgeOnOutline(CElementEdge(0, 0, 2, 0)));
}

/// One 6-node triangle (corners 0, 2, 4 at (0, 0), (2, 0), (0, 2); mid-side nodes 1, 3, 5)
/// with a macro edge along its bottom that holds the mid-side node 1.
std::unique_ptr<CFEMBody> SixNodeRecord()
{
    auto record = std::make_unique<CFEMBody>();
    record->type = CFEMBody::Macro;
    record->nodes = std::make_unique<CMeshNodes>();
    const double xy[6][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}};
    for (int i = 0; i < 6; ++i)
        record->nodes->Add(std::make_unique<CMeshNode>(xy[i][0], xy[i][1], i));
    record->geometry = std::make_unique<CGeometry>();
    AddPoint(*record->geometry, 0, 0);
    AddPoint(*record->geometry, 2, 0);
    AddPolyline(*record->geometry, {0, 1});
    record->macroEdges = std::make_unique<CMacroEdges>();
    // The macro edge follows polyline 0, has no corner nodes between its ends and carries node 1
    // as a mid-side node. With the macro points below, which tie geometry point 0 to node 0 and
    // point 1 to node 2, its chain is 0, 1, 2.
    AddMacroEdge(*record->macroEdges, CMacroEdge::Polyline, 0, {}, {1});
    AddMacroPoint(*record->macroEdges, 0, 0);
    AddMacroPoint(*record->macroEdges, 1, 2);
    auto triangle = std::make_unique<CMacroElement>();
    // The element names just the bottom macro edge. Its mesh, by contrast, is a whole triangle, so
    // the outline comes from the mesh and doesn't need macro edges on the other two sides.
    triangle->edges.Add(Side({0}));
    // Each side is given as corner, mid-side node, corner, and ends on the node the next side
    // starts with: 0-1-2, 2-3-4, 4-5-0.
    triangle->subMesh = MakeMeshElements({{{0, 1, 2}, {2, 3, 4}, {4, 5, 0}}});
    record->macroElements = std::make_unique<CMacroElements>();
    record->macroElements->Add(std::move(triangle));
    return record;
}

// A side with three nodes counts once as an element edge but twice in the outline, which is split
// at the mid-side node into 0-1 and 1-2. Both halves keep the element and side number, so an
// outline edge can be traced back to its element side, but several can share one.
TEST(MacroBody, OutlineEdgesOfASixNodeMeshAreItsHalfSides)
{
    LoadedMacro m(SixNodeRecord());
    CMeshEdgeArray outlineEdges;
    ASSERT_TRUE(m.body.GetMacroEdgeOutlineEdges(0, outlineEdges));
    ASSERT_EQ(outlineEdges.GetSize(), 2);
    EXPECT_EQ(outlineEdges[0].firstNode, 0);
    EXPECT_EQ(outlineEdges[0].secondNode, 1);
    EXPECT_EQ(outlineEdges[1].firstNode, 1);
    EXPECT_EQ(outlineEdges[1].secondNode, 2);
    for (const CMeshEdge& e : outlineEdges)
    {
        EXPECT_EQ(e.element, 0);
        EXPECT_EQ(e.edge, 0);  // the curved side that carries both halves
    }
    CElementEdgeArray elementEdges;
    m.body.GetMacroEdgeElementEdges(0, elementEdges);
    ASSERT_EQ(elementEdges.GetSize(), 1);
    EXPECT_EQ(elementEdges[0].edgeNodeCount, 3);
}

// The circle becomes macro edge 8, behind the eight of the plate, and bounds a second macro
// element. Neither may turn up in a pick, even though both lie wholly in the searched rectangle.
TEST(MacroBody, CirclesAreNeverHitNorInsideARectangle)
{
    auto record = HoleRecord();
    record->geometry->circles.Add(std::make_unique<CGeometryCircle>(CGeometryCircle{4, 0.5}));
    AddMacroEdge(*record->macroEdges, CMacroEdge::Circle, 0, {});
    auto ring = std::make_unique<CMacroElement>();
    ring->edges.Add(Side({8}));
    record->macroElements->Add(std::move(ring));
    LoadedMacro m(std::move(record));

    CMacroSelEdge* ref = nullptr;
    // The point on the circle towards the plate's corner, at about (0.65, 0.65). The nearest other
    // macro edges are more than 0.4 away, over 60 pixels, so a hit here could come from nothing
    // but the circle.
    const CPoint onCircle = m.Pixel(1 - 0.5 * std::sqrt(0.5), 1 - 0.5 * std::sqrt(0.5));
    EXPECT_FALSE(m.body.HitMacroEdgeAt(onCircle.x, onCircle.y, &ref));
    CArray<CMacroSelEdge*> refs;
    // The rectangle is the whole picture: 8 of the 9 macro edges are found, and of the two
    // elements just the plate, since the other one is bounded by the circle.
    EXPECT_TRUE(m.body.FindMacroEdgesInRect(0, 0, 800, 600, refs));
    EXPECT_EQ(refs.GetSize(), 8);
    CArray<int> elements;
    EXPECT_TRUE(m.body.FindMacroElementsInRect(0, 0, 800, 600, elements));
    ASSERT_EQ(elements.GetSize(), 1);
    EXPECT_EQ(elements[0], 0);
    // The chain query does accept a circle. With no nodes stored between the ends, this one yields
    // its two end entries, both node 0, so the result isn't empty.
    CUIntArray chain;
    m.body.GetMacroEdgeNodes(8, chain);
    EXPECT_EQ(std::vector<unsigned>(chain.begin(), chain.end()), (std::vector<unsigned>{0, 0}));
}

// Picks have to apply the body's turn to the cursor or to the geometry. Each kind is tried at a
// pixel where the turned body shows the thing, and some also at the place it had before the turn,
// where nothing may be found.
TEST(MacroBody, PicksLandOnTheBodyTurnedBy90Degrees)
{
    LoadedMacro m(HoleRecord());
    m.body.SetAngle(90);
    // Node (4, 0) is shown above the rotation centre.
    const CPoint node = m.Pixel(4, 0, 90);
    EXPECT_EQ(m.body.HitNodeAt(node.x, node.y), int(Id(4, 0)));
    // Turned by 90 degrees about world (-1, -1), the plate reaches from x = -3 to -1. The old
    // place of the node, world (1, -1), is far outside it.
    const CPoint unturned = m.Pixel(4, 0);
    EXPECT_EQ(m.body.HitNodeAt(unturned.x, unturned.y), -1);
    CArray<int> nodes;
    // Neighbouring nodes are 150 pixels apart, so a rectangle of 6 by 6 pixels around one node can
    // hold no second.
    EXPECT_TRUE(m.body.FindNodesInRect(node.x - 3, node.y - 3, node.x + 3, node.y + 3, nodes));
    ASSERT_EQ(nodes.GetSize(), 1);
    EXPECT_EQ(nodes[0], int(Id(4, 0)));

    const CPoint inFirst = m.Pixel(0.5, 0.5, 90);
    int element = -1;
    EXPECT_TRUE(m.body.HitElementAt(inFirst.x, inFirst.y, &element));
    EXPECT_EQ(element, 0);

    // The middle of quad 2's bottom side, half an element from the nearest node, so both the macro
    // edge and the element edge are hit along their length and not at an end.
    const CPoint onBottom = m.Pixel(2.5, 0, 90);
    CMacroSelEdge* ref = nullptr;
    ASSERT_TRUE(m.body.HitMacroEdgeAt(onBottom.x, onBottom.y, &ref));
    EXPECT_EQ(ref->macroEdge, 0);
    CElementEdgeArray edges;
    EXPECT_TRUE(m.body.HitElementEdgeAt(onBottom.x, onBottom.y, edges));

    // The same model point with and without the turn: turned it lies at world (-2.75, -0.75)
    // inside the plate, unturned at (-0.75, 0.75), right of the plate's edge at x = -1.
    const CPoint inPlate = m.Pixel(0.5, 3.5, 90), outside = m.Pixel(0.5, 3.5);
    EXPECT_TRUE(m.body.HitMacroElementAt(inPlate.x, inPlate.y, &element));
    EXPECT_EQ(element, 0);
    EXPECT_FALSE(m.body.IsOverMacroElement(outside.x, outside.y));
    int point = -1;
    const CPoint corner = m.Pixel(4, 4, 90);
    // The cursor is 5 pixels beside the corner and still has to hit, so the pick tolerance for
    // macro points is at least that wide.
    EXPECT_TRUE(m.body.HitMacroPointAt(corner.x + 5, corner.y, &point));
    EXPECT_EQ(point, 2);

    // The highlight of a node is drawn where the node is shown.
    COverlay overlay;
    m.body.XorNode(overlay, int(Id(4, 0)));
    ASSERT_EQ(overlay.Figures().size(), 1u);
    // The first point of the square is its corner 2 pixels left of and above the node, as screen y
    // runs downwards. The tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(overlay.Figures()[0].points[0].x, node.x - 2, 1);
    EXPECT_NEAR(overlay.Figures()[0].points[0].y, node.y - 2, 1);
}

// What can be picked follows what is shown. The pick is first proved to work at this pixel, so
// that each later -1 is due to the switch just changed.
TEST(MacroBody, AnInvisibleBodyOrASwitchedOffLayerFindsNothing)
{
    LoadedMacro m(HoleRecord());
    const CPoint node = m.Pixel(4, 0);
    ASSERT_EQ(m.body.HitNodeAt(node.x, node.y), int(Id(4, 0)));
    m.body.SetShowNodes(false);
    EXPECT_EQ(m.body.HitNodeAt(node.x, node.y), -1);
    m.body.SetShowNodes(true);
    m.body.Hide();
    EXPECT_EQ(m.body.HitNodeAt(node.x, node.y), -1);
    CArray<int> points;
    EXPECT_FALSE(m.body.FindMacroPointsInRect(0, 0, 800, 600, points));
    EXPECT_FALSE(m.body.IsWhollyInRect(0, 0, 800, 600));
    // Showing the body again brings back the answer for the whole body. The last query stays
    // without a result even so, though the full picture is searched and HitElementAt does find
    // elements of a macro body.
    m.body.Show();
    EXPECT_TRUE(m.body.IsWhollyInRect(0, 0, 800, 600));
    EXPECT_FALSE(m.body.FindElementsInRect(0, 0, 800, 600, points));
}

// Two switches decide what a move can hold on to. Shown nodes are tried first; with these off, the
// nodes of the outline serve if they are shown, and with both off there is no hold.
TEST(MacroBody, AMoveTakesHoldOfAShownNodeElseOfAnOutlineNode)
{
    LoadedMacro m(HoleRecord());
    const CPoint    corner = m.Pixel(4, 0);
    // The search for a move takes a world point, unlike the other picks, which take pixels, so the
    // corner's pixel is converted back.
    const CDblPoint world = ScreenToWorld(m.body.GetViewport(), corner.x, corner.y, true);
    ASSERT_EQ(m.body.HitNodeForMove(world), int(Id(4, 0)));
    m.body.SetShowNodes(false);
    m.body.SetShowOutlineNodes(false);
    EXPECT_EQ(m.body.HitNodeForMove(world), -1);
    m.body.SetShowOutlineNodes(true);
    EXPECT_EQ(m.body.HitNodeForMove(world), int(Id(4, 0))) << "the corner is a node of the outline";
    COverlay overlay;
    // The qualified name calls the version in CBodyMoving itself, whatever a derived class
    // declares under that name. Nodes are still switched off here, so the grab has to come through
    // the outline.
    m.body.CBodyMoving::BeginMove(corner.x, corner.y, overlay, CBodyMoving::Free);
    EXPECT_TRUE(m.body.IsNodeGrabbed());
}

TEST(MacroBody, SnapsToMacroEdgesMacroPointsAndItsElementGroups)
{
    LoadedMacro m(HoleRecord());
    // One world unit is 2 model units and 300 pixels, which makes a pixel about 0.0067 model
    // units. Cursors are set one pixel off their target, so that snapping has something to
    // correct.
    const double pixel = 2.0 / 300.0;  // model length of a pixel: 300 pixels a world unit
    // A kind must be enabled before Find looks for it, and the cursor is passed in view
    // coordinates. Kinds stay enabled from one call to the next, but the result is read for the
    // requested kind alone.
    const auto find = [&](CSnapingType& aTarget, int aKind, double x, double y) {
        aTarget.SetEnabled(aKind, true);
        aTarget.Find(aKind, m.body.ModelToView({x, y}));
        return aTarget.GetFound(aKind);
    };
    CSnapingMacroEdge& macro = *m.body.GetSnaping().GetMacroEdge();
    struct Case
    {
        int    kind;
        double x, y;          // cursor (model)
        int    index;         // first index found, -1 none
        double snapX, snapY;  // snapped point when found
    };
    // The index means a macro edge for snaps on an edge or its middle, and a macro point for an
    // end point. In the last row the reference point lies on the plate's own sides, so no
    // perpendicular can be dropped from it there.
    const Case cases[] = {
        {SNAP_ON_EDGE, 1.0, pixel, 0, 1.0, 0.0},          // the bottom side of the plate
        {SNAP_END_POINT, 4.0 - pixel, pixel, 1, 4.0, 0.0},  // macro point 1 at (4, 0)
        {SNAP_MID_POINT, 2.0 + pixel, pixel, 0, 2.0, 0.0},  // the middle of the bottom side…
        {SNAP_MID_POINT, 1.0, pixel, -1, 0.0, 0.0},         // …but not a quarter along it
        {SNAP_PERPENDICULAR, pixel, pixel, -1, 0.0, 0.0},   // beside the reference point (0, 0)
    };
    for (const Case& c : cases)
    {
        const CSnapRecord found = find(macro, c.kind, c.x, c.y);
        EXPECT_EQ(found.index[0], c.index) << "kind " << c.kind << " at " << c.x << ", " << c.y;
        if (found.IsValid())
        {
            EXPECT_NEAR(found.point.x, c.snapX, 1e-9);
            EXPECT_NEAR(found.point.y, c.snapY, 1e-9);
        }
    }
    // From (2, 1) the foot on the line y = 0 keeps x, so it is (2, 0), one pixel below the cursor.
    macro.SetReferencePoint({2.0, 1.0});  // on the hole's bottom side: its foot on the plate's
    const CSnapRecord foot = find(macro, SNAP_PERPENDICULAR, 2.0, pixel);
    ASSERT_TRUE(foot.IsValid());
    EXPECT_NEAR(foot.point.x, 2.0, 1e-9);
    EXPECT_NEAR(foot.point.y, 0.0, 1e-9);

    // A macro body has no element collection: element edges are found through its groups,
    // with global element numbers.
    CSnapingMeshEdge& elements = *m.body.GetSnaping().GetMeshEdge();
    // Quad 0 is at the lower left corner and quad 11, the last of the twelve, at the upper right;
    // the second cursor is one pixel below its top side.
    EXPECT_EQ(find(elements, SNAP_ON_EDGE, 0.5, pixel).index[0], 0);
    EXPECT_EQ(find(elements, SNAP_ON_EDGE, 3.5, 4.0 - pixel).index[0], 11);
    m.body.SetShowElements(false);
    EXPECT_FALSE(find(elements, SNAP_ON_EDGE, 0.5, pixel).IsValid());
}

// The arc has a segment count of 0. Used as it stands, that count would leave nothing to test
// against, so the body has to choose a subdivision itself, for the picks as well.
TEST(MacroBody, AnArcWithoutSegmentCountIsHitAlongItsWholeSweep)
{
    auto record = std::make_unique<CFEMBody>();
    record->type = CFEMBody::Macro;
    record->showMacroEdges = 1;
    record->geometry = std::make_unique<CGeometry>();
    AddPoint(*record->geometry, 2, 2);
    AddPoint(*record->geometry, 3, 2);
    AddPoint(*record->geometry, 2, 3);
    // Radius 1, sweep from 0 to a quarter turn, start point 1, end point 2, centre point 0, then
    // the segment count.
    record->geometry->arcs.Add(std::make_unique<CGeometryArc>(CGeometryArc{1.0, 0.0, kPi / 2, 1, 2, 0, 0}));
    record->macroEdges = std::make_unique<CMacroEdges>();
    AddMacroEdge(*record->macroEdges, CMacroEdge::Arc, 0, {});
    auto sector = std::make_unique<CMacroElement>();
    sector->edges.Add(Side({0}));
    record->macroElements = std::make_unique<CMacroElements>();
    record->macroElements->Add(std::move(sector));
    LoadedMacro m(std::move(record));
    // Near both ends and in the middle. A single chord would miss the middle of the arc by 1 -
    // cos(45°), about 0.29 units or 44 pixels, so the hit at kPi / 4 shows that the curve itself
    // is followed.
    for (double a : {0.1, kPi / 4, 1.4})
    {
        const CPoint p = m.Pixel(2 + std::cos(a), 2 + std::sin(a));
        CMacroSelEdge* ref = nullptr;
        EXPECT_TRUE(m.body.HitMacroEdgeAt(p.x, p.y, &ref)) << a;
    }
    CArray<CMacroSelEdge*> refs;
    // Screen y runs downwards, so (1.9, 3.1) is the upper left corner of the rectangle and (3.1,
    // 1.9) the lower right; it surrounds the whole arc with 0.1 to spare.
    const CPoint a = m.Pixel(1.9, 3.1), b = m.Pixel(3.1, 1.9);
    EXPECT_TRUE(m.body.FindMacroEdgesInRect(a.x, a.y, b.x, b.y, refs));
}

// The ready notice has to come in both cases, or whoever waits for it would wait forever: without
// nodes there is nothing to prepare, and with stacked patches the preparation finds no boundary.
TEST(MacroBody, IsReadyAtOnceWithoutNodesAndWithAnEmptyOutlineWhenNoneCloses)
{
    auto noNodes = HoleRecord();
    noNodes->nodes.reset();
    // With the nodes gone, everything that refers to one must go too: corner nodes, the nodes of
    // the macro points, the mesh and the laps. An index left behind would point past the end, and
    // a record with such an index is refused on loading.
    for (auto& e : noNodes->macroEdges->edges)
        e->ClearCornerNodes();
    for (auto& p : noNodes->macroEdges->points)
        p->node = 0;
    noNodes->macroElements->GetAt(0)->subMesh = std::make_unique<CMeshElements>();
    noNodes->laps.reset();
    LoadedMacro a(std::move(noNodes));
    EXPECT_TRUE(a.body.IsPrepared());
    EXPECT_EQ(a.ready.load(), 1);

    // Two patches lying exactly on each other have no outline.
    auto stacked = HoleRecord();
    // The copy uses the same nodes, so each element side now belongs to at least two elements and
    // none is left as a free side.
    auto copy = std::make_unique<CMacroElement>(*stacked->macroElements->GetAt(0));
    stacked->macroElements->Add(std::move(copy));
    LoadedMacro b(std::move(stacked));
    EXPECT_TRUE(b.body.IsPrepared());
    EXPECT_EQ(b.ready.load(), 1);
    // An empty list is not the same as none: the pointer is set once the preparation has run, even
    // if it found no loop.
    ASSERT_NE(b.body.GetOutlineLoops(), nullptr);
    EXPECT_TRUE(b.body.GetOutlineLoops()->empty());
    CMeshEdgeArray edges;
    EXPECT_FALSE(b.body.GetMacroEdgeOutlineEdges(0, edges));
}

// The body is destroyed right after Load, possibly while its preparation is still running. The
// count is read without any wait, so the notice must have been given by the time the destructor
// returns, once per body.
TEST(MacroBody, BodiesGoneBeforeTheirPreparationEndsStillNotifyOnce)
{
    // Declared outside the loop because the notifiers refer to it and it has to outlive each of
    // the fifty bodies.
    std::atomic<int> ready{0};
    for (int i = 0; i < 50; ++i)
    {
        auto model = ModelOf(HoleRecord());
        CBodyMacro body;
        body.SetWin(PlotWin());
        body.SetReadyNotifier([&ready] { ++ready; });
        body.Load(model.get(), 0, model->placement);
    }
    EXPECT_EQ(ready.load(), 50);
}

TEST(MacroBody, ARefusedRecordLeavesAnEmptyBodyThatIsReady)
{
    auto record = HoleRecord();
    // No node has the number 999. One bad index is enough to refuse the whole record, so the body
    // takes over nothing, not even the parts that are in order.
    record->macroEdges->edges.GetAt(0)->AddCornerNode(999);
    LoadedMacro m(std::move(record));
    EXPECT_EQ(m.ready.load(), 1);
    EXPECT_EQ(m.body.GetMacroElements(), nullptr);
    EXPECT_EQ(m.body.HitNodeAt(400, 300), -1);
    m.body.Draw();  // nothing to draw, nothing to fail

    // The node and edge queries and the selection have nothing to read and find nothing.
    CUIntArray nodes;
    m.body.GetMacroEdgeNodes(0, nodes);
    // Index 0 would be valid in a loaded body, so the empty results below are due to the missing
    // data and not to a bad index.
    CArray<int> indexes;
    indexes.Add(0);
    EXPECT_EQ(m.body.GetMacroEdgesNodes(indexes, nodes), 0);
    EXPECT_EQ(m.body.GetMacroElementEdgeNodes(0, nodes), 0);
    m.body.GetMacroElementsEdgeNodes(indexes, nodes);
    m.body.GetMacroElementNodes(0, nodes);
    m.body.GetMacroElementsNodes(indexes, nodes);
    EXPECT_EQ(m.body.GetSelectedEdgeNodes(0, nodes), 0);
    m.body.GetSelectedEdgesNodes(indexes, nodes);
    // One array was handed to all the node queries above, so a single check shows that none of
    // them added anything.
    EXPECT_TRUE(nodes.IsEmpty());
    CElementEdgeArray elementEdges;
    m.body.GetMacroEdgeElementEdges(0, elementEdges);
    EXPECT_EQ(m.body.GetSelectedElementEdges(elementEdges), 0);
    EXPECT_TRUE(elementEdges.IsEmpty());
    CMeshEdgeArray outlineEdges;
    EXPECT_FALSE(m.body.GetMacroEdgeOutlineEdges(0, outlineEdges));
    EXPECT_EQ(m.body.GetMacroElementOutlineEdges(0, outlineEdges), 0);
    EXPECT_EQ(m.body.GetElementsWithSelection(indexes), 0);
    EXPECT_EQ(m.body.SetMacroElementSelected(0, true), 0);
    EXPECT_FALSE(m.body.IsMacroElementSelected(0));
    EXPECT_EQ(m.body.SelectBoundaryEdges(true), 0);
    EXPECT_FALSE(m.body.IsAnyBoundaryReferenceSelected());
}

// The depth is given in model units and scaled like the plane: 2 times 1/2 is 1. Rebuild comes
// after Set3DView because the mapped depth is worked out there.
TEST(MacroBody, AnExtrudedBodyUsesTheMappedDepth)
{
    LoadedMacro m(HoleRecord());
    CSim3DPlane plane(2);
    m.body.Set3DView(&plane);
    m.body.Rebuild();
    EXPECT_DOUBLE_EQ(m.body.Get3DDepth(), 1.0);
}

// Serialising writes or reads depending on the archive. The second body is stored again and
// compared as bytes, which also covers settings without a check of their own: a value written but
// not read back would show up as a difference unless it equals the new body's default.
TEST(MacroBody, StoredPartComesBackByteForByte)
{
    LoadedMacro m(HoleRecord());
    m.body.SetShowElementFill(true);
    m.body.SetShowMacroPoints(false);
    m.body.SetElementEdgeColor(RGB(10, 20, 30));
    CArchive out;
    m.body.Serialize(out);
    // A copy, taken before TakeBuffer hands the bytes over to the reading archive.
    const std::vector<std::uint8_t> bytes = out.Buffer();

    CArchive in(out.TakeBuffer());
    CBodyMacro back;
    back.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(back.GetShowElementFill());
    EXPECT_FALSE(back.GetShowMacroPoints());
    EXPECT_TRUE(back.GetShowElements());
    EXPECT_EQ(back.GetElementEdgeColor(), RGB(10, 20, 30));
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.Buffer(), bytes);
}

TEST(MacroBody, PropertiesReportWhatTheBodyHoldsAndComeBack)
{
    LoadedMacro m(HoleRecord());
    CBodyProperties props;
    m.body.StoreProperties(&props);
    EXPECT_EQ(props.typeCode, 6);
    EXPECT_EQ(props.hasNodes, 1);
    EXPECT_EQ(props.hasMacroEdges, 1);
    EXPECT_EQ(props.hasLines, 1);  // a macro body reports every geometry kind
    EXPECT_EQ(props.showElements, 1);
    // Colours hold red in the lowest byte, so 0xFF is pure red.
    EXPECT_EQ(props.macroElementColour, 0xFFu);
    EXPECT_EQ(props.gridLinesPresent, 0);

    // Some fields are changed and the rest go back as they were reported; showMacroEdges is
    // checked at the end to see that an unchanged switch survives the way through the record.
    props.showNodes = 0;
    props.nodeColour = RGB(0, 0, 200);
    props.macroEdgeColour = RGB(1, 2, 3);
    m.body.ApplyProperties(&props);
    CBodyProperties back;
    m.body.StoreProperties(&back);
    EXPECT_EQ(back.showNodes, 0);
    EXPECT_EQ(back.nodeColour, RGB(0, 0, 200));
    EXPECT_EQ(back.macroEdgeColour, RGB(1, 2, 3));
    EXPECT_EQ(back.showMacroEdges, 1);
}

/// The plot's normalised plane on the 800 x 600 picture, white.
class MacroPicture : public GlFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the plot plane can't be shown before there is a
        // drawing surface.
        GlFixture::SetUp();
        ShowPlotPlane(1);
    }
    const unsigned char* PixelAt(const std::vector<unsigned char>& aRgb, CPoint p) const
    {
        // Rows are read from the bottom up while a pixel's y counts from the top, so y = 0 is row
        // kHeight - 1. Three bytes belong to each pixel. The index isn't checked, so the point
        // must lie in the picture.
        return &aRgb[(size_t(kHeight - 1 - p.y) * kWidth + p.x) * 3];
    }
};

TEST_F(MacroPicture, ShowsGeometryFillMeshAndText)
{
    LoadedMacro m(HoleRecord());
    CWin win = PlotWin(0.9);
    m.body.SetWin(win);
    m.body.SetShowElementFill(true);
    m.body.SetShowOutline(true);
    // The window and the switches were changed after loading, so the drawn parts have to be built
    // anew before Draw.
    m.body.Rebuild();
    m.body.Draw();

    // Filled plate, the hole left white; the picture's text in the plot's glyph font.
    CFontMeasureDevice screen;
    CDC dc(screen);
    CGLFontManager fonts(m.host.GetListRegistry());
    LOGFONT lf{};
    // A negative height asks for the height of the characters themselves, a positive one for that
    // of the whole text cell.
    lf.lfHeight = -20;
    SetFaceName(lf, u"Arial");
    std::unique_ptr<CGLFont> font = fonts.CreateFont(&dc, &lf);
    ASSERT_NE(font, nullptr);
    // The body is drawn in the plot's plane, the text in pixels, so the projection is replaced
    // after the body is done. In it y counts upwards, which puts the text at 570 near the top
    // edge.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    font->SetColor(RGB(0, 0, 0));
    font->DrawText(20, 570, L"Deska s otvorem: makroprvek, síť a obrys");
    const auto rgb = ReadPixels();
    SaveScreenshot("contour-macro");
    fonts.DeleteAll();

    // A point inside quad 0 and clear of its sides, so no element edge or outline covers the fill.
    const unsigned char* fill = PixelAt(rgb, m.Pixel(0.3, 0.7));
    EXPECT_EQ(fill[0], 255);  // the yellow element fill
    EXPECT_EQ(fill[1], 255);
    EXPECT_EQ(fill[2], 0);
    const unsigned char* hole = PixelAt(rgb, m.Pixel(1.6, 2.4));
    // No channel can exceed 255, so the sum reaches 765 when all three are full, which is white.
    // The point lies inside the hole, which spans 1 to 3 both ways.
    EXPECT_EQ(hole[0] + hole[1] + hole[2], 3 * 255);
}

/// The plate with a value per node (its x) and a material per element (0 left of x = 2, 1
/// right of it), drawn as its fill alone.
std::unique_ptr<CFEMBody> ColouredRecord(int aType)
{
    auto record = HoleRecord();
    record->type = aType;
    // Lines and nodes are switched off so that a sampled pixel shows nothing but the fill.
    record->showElements = record->showNodes = record->showOutline = 0;
    record->showMacroEdges = record->showMacroNodes = record->showLines = 0;
    record->showContourLines = record->showMaterials = 1;
    // One value per node in node order, so the value at Id(i, j) is i, and between nodes the field
    // is simply x. Tests can therefore compute the expected value at any point.
    for (const auto& node : *record->nodes)
        record->values.push_back(node->GetX());
    const CMeshElements& quads = *record->macroElements->GetAt(0)->subMesh;
    for (int e = 0; e < quads.GetCount(); ++e)
    {
        const CMeshNodes& nodes = *record->nodes;
        // The material is chosen by the quad's first node, its left corner. A quad from x = 1 to 2
        // gets 0, one from 2 to 3 gets 1, so the border follows the element sides at x = 2.
        record->materials.push_back(nodes.GetPoint(int(quads.GetAt(e)->GetNode(0))).x < 2 ? 0 : 1);
    }
    return record;
}

/// The model's value range in the placement block, and its range switch.
std::function<void(CFEMModel&, CBodyMacroScalar&)> Range(double aLower, double aUpper, int aGiven)
{
    // The limits are captured by value because the function runs later, from the constructor of
    // Loaded, when the arguments of Range are gone.
    return [=](CFEMModel& aModel, CBodyMacroScalar&) {
        aModel.placement[CBodySize::MinValue] = aLower;
        aModel.placement[CBodySize::MaxValue] = aUpper;
        aModel.valueRangeGiven = aGiven;
    };
}

TEST(MacroScalarBody, NormalisesItsNodeValuesOverTheModelsRange)
{
    Loaded<CBodyMacroScalar> m(ColouredRecord(CFEMBody::MacroScalar), Range(0, 4, 0));
    EXPECT_TRUE(m.model->GetBody(0)->values.empty());
    for (int kind : {0, 7, 8, 9})
        EXPECT_TRUE(m.body.IsType(kind)) << kind;
    EXPECT_FALSE(m.body.IsType(10));
    // Node (3, 2) has the value 3, which over the range 0 to 4 gives 0.75.
    EXPECT_DOUBLE_EQ(m.body.GetNormalisedValues()[Id(3, 2)], 0.75);
    double lo = 0, hi = 0;
    m.body.GetValueRange(&lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 4.0);
    CColorRange range;
    m.body.GetColorRange(&range);
    EXPECT_EQ(range.shownLower, 0.0);
    EXPECT_EQ(range.shownUpper, 4.0);
    EXPECT_EQ(m.body.GetColorManager()->GetKind(), int(CColorManager::Continuous));

    // A colour scale of its own: the values follow its shown range.
    range.shownLower = 1;
    range.shownUpper = 3;
    m.body.SetColorRange(range);
    EXPECT_DOUBLE_EQ(m.body.GetNormalisedValues()[Id(2, 0)], 0.5);
    EXPECT_DOUBLE_EQ(m.body.GetNormalisedValues()[Id(4, 0)], 1.0);  // clamped
}

TEST(MacroScalarBody, ARangeWithoutWidthOrWithoutValuesIsWidenedBeforeItDivides)
{
    struct Case
    {
        double lower, upper;
        int given;
        unsigned node;
        double normalised;
    };
    // A range that is too narrow has its lower end moved down by 1. From (2, 2) it becomes (1, 2),
    // so node value 1 gives 0, and 4 gives (4 - 1) / 1 = 3, which is kept because the model gave
    // the range. In the last row the minimum exceeds the maximum, which marks a placement without
    // values.
    const Case cases[] = {
        {2, 2, 0, Id(1, 0), 0.0},                   // against (1, 2), clamped
        {2, 2, 1, Id(4, 0), 3.0},                   // given: against (1, 2), not clamped
        {2, 2 + 1e-9, 0, Id(2, 0), 1.0},            // narrower than 1e-6
        {kHugeValue, -kHugeValue, 0, Id(3, 0), 1.0},  // a placement without values: 0 .. 1
    };
    for (const Case& c : cases)
    {
        Loaded<CBodyMacroScalar> m(ColouredRecord(CFEMBody::MacroScalar), Range(c.lower, c.upper, c.given));
        const double v = m.body.GetNormalisedValues()[c.node];
        // Checked separately because a division by zero would show up here as infinity or not a
        // number.
        EXPECT_TRUE(std::isfinite(v)) << c.lower << " " << c.given;
        EXPECT_NEAR(v, c.normalised, 1e-6) << c.lower << " " << c.given;
    }
}

TEST(MacroScalarBody, PropertiesAndStoredPartCarryTheFillSwitch)
{
    Loaded<CBodyMacroScalar> m(ColouredRecord(CFEMBody::MacroScalar), Range(0, 4, 0));
    CBodyProperties props;
    m.body.StoreProperties(&props);
    EXPECT_EQ(props.typeCode, 7);
    EXPECT_EQ(props.showContourLines, 1);
    props.showContourLines = 0;
    m.body.ApplyProperties(&props);
    EXPECT_FALSE(m.body.GetFillShown());

    CArchive out;
    m.body.Serialize(out);
    std::int32_t last = -1;
    // The fill switch is the last four bytes of the stored part, behind all that the plain macro
    // body writes. The bytes are copied since a byte buffer needn't be aligned for an integer.
    std::memcpy(&last, out.Buffer().data() + out.Buffer().size() - 4, 4);
    EXPECT_EQ(last, 0);
    const std::vector<std::uint8_t> bytes = out.Buffer();
    CArchive in(out.TakeBuffer());
    CBodyMacroScalar back;
    back.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.Buffer(), bytes);
}

// The store copies display settings from a body back into a record. Each colour is different, so a
// mix-up between two fields can't go unnoticed.
TEST(MacroMaterialBody, StoringWritesItsGeometryMacroAndMeshSettingsIntoARecord)
{
    auto plate = ColouredRecord(CFEMBody::MacroMaterial);
    // Both grids get one spline, so that the body has grid lines for their two switches to act on.
    for (std::unique_ptr<CSplines>* grid : {&plate->gridH, &plate->gridV})
    {
        *grid = std::make_unique<CSplines>();
        (*grid)->Add(std::make_unique<CSpline>());
    }
    Loaded<CBodyMacroMaterial> m(std::move(plate));
    CBodyProperties props;
    m.body.StoreProperties(&props);
    // The properties were filled from the body first; only the settings under test are then
    // replaced. showMaterials alone is switched off among the layers, against its setting in the
    // record.
    props.visible = 0;
    props.showLines = props.showMacroEdges = props.showOutline = props.showElements = 1;
    props.showPoints = props.showArcs = props.showCircles = props.showNodes = props.showMacroNodes = 1;
    props.showGridH = props.showGridV = 1;
    props.showMaterials = 0;
    props.arcColour = RGB(16, 17, 18);
    props.circleColour = RGB(19, 20, 21);
    props.pointColour = RGB(1, 2, 3);
    props.lineColour = RGB(4, 5, 6);
    props.elementColour = RGB(7, 8, 9);
    props.nodeColour = RGB(10, 11, 12);
    props.outlineColour = RGB(13, 14, 15);
    m.body.ApplyProperties(&props);
    // Set after ApplyProperties, so the applied block can't override it.
    m.body.SetShowElementFill(true);

    // A new record with two fields set beforehand: they must come through unchanged, which shows
    // that the store leaves alone what it isn't responsible for.
    CFEMBody record;
    record.macroElementColour = RGB(99, 99, 99);  // not a display setting of the store
    record.showVectors = 1;
    StoreBodyDisplay(record, m.body);
    EXPECT_EQ(record.visible, 0);
    EXPECT_EQ(record.showLines, 1);
    EXPECT_EQ(record.showMacroEdges, 1);
    EXPECT_EQ(record.showOutline, 1);
    EXPECT_EQ(record.showElements, 1);
    EXPECT_EQ(record.showMaterials, 0);
    EXPECT_EQ(record.showFill, 1);
    // 0xFFFF is full red and green without blue, the yellow fill; no colour was set for it in this
    // test, so it is the one the body already had.
    EXPECT_EQ(record.fillColour, 0xFFFFu);
    EXPECT_EQ(record.pointColour, RGB(1, 2, 3));
    EXPECT_EQ(record.lineColour, RGB(4, 5, 6));
    EXPECT_EQ(record.elementColour, RGB(7, 8, 9));
    EXPECT_EQ(record.nodeColour, RGB(10, 11, 12));
    EXPECT_EQ(record.outlineColour, RGB(13, 14, 15));
    EXPECT_EQ(record.macroElementColour, RGB(99, 99, 99));
    EXPECT_EQ(record.showVectors, 1);
    EXPECT_EQ(std::vector<int>({record.showPoints, record.showArcs, record.showCircles, record.showNodes,
                                record.showMacroNodes, record.showGridH, record.showGridV}),
              std::vector<int>({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<COLORREF>({record.arcColour, record.circleColour}),
              std::vector<COLORREF>({RGB(16, 17, 18), RGB(19, 20, 21)}));
}

TEST(MacroMaterialBody, TakesAMaterialPerElementAndItsFillSwitch)
{
    Loaded<CBodyMacroMaterial> m(ColouredRecord(CFEMBody::MacroMaterial));
    EXPECT_TRUE(m.model->GetBody(0)->materials.empty());
    ASSERT_EQ(m.body.GetElementMaterials().size(), 12u);
    EXPECT_TRUE(m.body.IsType(8));
    EXPECT_TRUE(m.body.IsType(10));
    EXPECT_FALSE(m.body.IsType(9));
    CBodyProperties props;
    m.body.StoreProperties(&props);
    EXPECT_EQ(props.typeCode, 8);
    EXPECT_EQ(props.showMaterials, 1);

    // The switch was on after loading, so reading false from the second body shows that the value
    // came through the archive and wasn't taken from the record.
    m.body.SetFillShown(false);
    CArchive out;
    m.body.Serialize(out);
    CArchive in(out.TakeBuffer());
    CBodyMacroMaterial back;
    back.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(back.GetFillShown());
}

TEST_F(MacroPicture, AScalarBodyShowsTheRampColourOfItsValues)
{
    Loaded<CBodyMacroScalar> m(ColouredRecord(CFEMBody::MacroScalar), Range(0, 4, 0));
    m.body.Draw();
    const auto rgb = ReadPixels();
    // All four points lie at y = 0.5, in the row of quads below the hole, so each is on the plate.
    // Their value is x, normalised over 0 to 4 to x / 4.
    for (double x : {0.3, 1.5, 2.6, 3.7})
    {
        double expected[3];
        m.body.GetColorManager()->ValueToColor(x / 4, expected);
        const unsigned char* got = PixelAt(rgb, m.Pixel(x, 0.5));
        // The expected colour runs from 0 to 1 and is scaled to bytes. The tolerance of 6 allows
        // for the pixel centre lying slightly off the exact point and for rounding.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], expected[k] * 255, 6) << x << " " << k;
    }

    // A range the model gives starts the fill at its lower end: below it nothing is drawn,
    // where a range of the values' own would show the grey of values below the scale.
    ShowPlotPlane(1);
    Loaded<CBodyMacroScalar> given(ColouredRecord(CFEMBody::MacroScalar), Range(1, 4, 1));
    given.body.Draw();
    const auto fromOne = ReadPixels();
    // The value 0.3 over the range 1 to 4 gives about -0.23. It isn't clamped to 0, so the fill
    // leaves this place out and the white background remains.
    const unsigned char* below = PixelAt(fromOne, given.Pixel(0.3, 0.5));
    EXPECT_EQ(std::vector<int>(below, below + 3), (std::vector<int>{255, 255, 255}));
}

TEST_F(MacroPicture, AMaterialBodyFillsEachElementInItsMaterialsColour)
{
    // The colour map is set before loading. Two colours are entered first, then the index table is
    // sized and leads material 0 to red and material 1 to blue; the size has to be set before the
    // entries.
    Loaded<CBodyMacroMaterial> m(ColouredRecord(CFEMBody::MacroMaterial), [](CFEMModel&, CBodyMacroMaterial& b) {
        CColorManager map;
        map.AddColor(0, L"Ferit", RGB(255, 0, 0));
        map.AddColor(1, L"Perlit", RGB(0, 0, 255));
        map.SetIndexSize(2);
        map.SetIndex(0, 0);
        map.SetIndex(1, 1);
        b.SetColorManager(map);
    });
    m.body.Draw();
    const auto rgb = ReadPixels();
    // One point in quad 0 with material 0 and one in quad 11 with material 1. A material colour is
    // flat over its element, so the bytes are compared exactly, without the tolerance a ramp
    // needs.
    const unsigned char* left = PixelAt(rgb, m.Pixel(0.5, 0.5));
    const unsigned char* right = PixelAt(rgb, m.Pixel(3.5, 3.5));
    EXPECT_EQ(std::vector<int>(left, left + 3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(std::vector<int>(right, right + 3), (std::vector<int>{0, 0, 255}));
}

} // namespace
