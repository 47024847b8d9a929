#include "contour/model/geomfunc.h"
#include "contour/model/macro.h"
#include "contour/model/meshedges.h"
#include "contour/model/splines.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ContourSpace;

namespace
{
constexpr double kDeg = 3.141592653589793 / 180;
}

TEST(Geometry, ProjectPointOnLine)
{
    struct Case { CDblPoint a, b, p, foot; bool onSegment; };
    const Case cases[] = {
        {{0, 0}, {4, 0}, {2, 5}, {2, 0}, true},
        {{0, 0}, {1, 0}, {2, 5}, {2, 0}, false},
        {{1, -3}, {1, 3}, {7, 2}, {1, 2}, true},   // vertical
        {{0, 0}, {2, 2}, {2, 0}, {1, 1}, true},    // sloped
        {{0, 0}, {2, 2}, {5, 3}, {4, 4}, false},
    };
    for (const Case& c : cases)
    {
        CDblPoint f;
        EXPECT_EQ(ProjectPointOnLinePts(c.a, c.b, c.p, &f), c.onSegment);
        EXPECT_NEAR(f.x, c.foot.x, 1e-12);
        EXPECT_NEAR(f.y, c.foot.y, 1e-12);
    }
}

TEST(Geometry, PointNearSegment)
{
    struct Case { CDblPoint p; double tol; bool near; };
    const Case cases[] = {
        {{5, 0.9}, 1, true},
        {{5, 1.0}, 1, false},   // strictly below the tolerance
        {{0, 0}, 1, true},      // at an end
        {{10, 0}, 1, true},
        {{11, 0}, 5, false},    // beyond B, on the line
        // On the edge, where the rounded cosine of the old angle test exceeded 1.
        {{3.0000000000000004, 0}, 1e-9, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointNearSegmentPts({0, 0}, {10, 0}, c.p, c.tol), c.near) << c.p.x << "," << c.p.y;
    // A sloped segment whose points give a cosine above 1 in double arithmetic.
    const CDblPoint a(0.1, 0.7), b(0.3, 2.1);
    const CDblPoint mid(0.2, 1.4);
    EXPECT_TRUE(PointNearSegmentPts(a, b, mid, 1e-9));
}

TEST(Geometry, ArcsAcrossAngleZero)
{
    const double a1 = 350 * kDeg, a2 = 10 * kDeg;
    double x = 0, y = 0;
    EXPECT_TRUE(ProjectOnArc(0, 0, 2, a1, a2, 5, 0, &x, &y));
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_FALSE(ProjectOnArc(0, 0, 2, a1, a2, -5, 0, &x, &y));
    EXPECT_TRUE(IsNearArc({2, 0.01}, {3, 0}, {0, 0}, 2, a1, a2, 0.1));
    EXPECT_FALSE(IsNearArc({-2, 0}, {-3, 0}, {0, 0}, 2, a1, a2, 0.1));

    struct Case { double from, to; int steps; };
    for (const Case c : {Case{0, 90 * kDeg, 7}, Case{350 * kDeg, 10 * kDeg, 3}, Case{1, 1, 1}, Case{0, 20 * kDeg, 3}})
        EXPECT_EQ(ArcStepCount(c.from, c.to), c.steps) << c.from << " to " << c.to;
}

TEST(Geometry, ArcExtentsTakeTheAxisPointsOnTheArc)
{
    CGeometry g;
    g.points.Add(std::make_unique<CGeometryPoint>(CGeometryPoint{0, 0}));
    struct Case { double a0, a1, maxX, maxY, minX, minY; };
    const Case cases[] = {
        {10 * kDeg, 80 * kDeg, std::cos(10 * kDeg), std::sin(80 * kDeg), std::cos(80 * kDeg), std::sin(10 * kDeg)},
        {80 * kDeg, 100 * kDeg, std::cos(80 * kDeg), 1.0, std::cos(100 * kDeg), std::sin(80 * kDeg)},
        {350 * kDeg, 10 * kDeg, 1.0, std::sin(10 * kDeg), std::cos(10 * kDeg), -std::sin(10 * kDeg)},
    };
    for (const Case& c : cases)
    {
        g.arcs.RemoveAll();
        g.arcs.Add(std::make_unique<CGeometryArc>(CGeometryArc{1.0, c.a0, c.a1, 0, 0, 0, 0}));
        EXPECT_NEAR(g.GetMaxX(false, false, true), c.maxX, 1e-12) << c.a0;
        EXPECT_NEAR(g.GetMaxY(false, false, true), c.maxY, 1e-12) << c.a0;
        EXPECT_NEAR(g.GetMinX(false, false, true), c.minX, 1e-12) << c.a0;
        EXPECT_NEAR(g.GetMinY(false, false, true), c.minY, 1e-12) << c.a0;
    }
}

TEST(Geometry, PointInPolygon)
{
    const double xs[] = {0, 4, 4, 2, 0}, ys[] = {0, 0, 4, 2, 4};  // a square with a notch at (2, 2)
    struct Case { double x, y; int result; };
    const Case cases[] = {
        {1, 1, 1}, {5, 1, 0}, {2, 0, 2}, {4, 3, 2}, {1, 1 + 1e-11, 1},
        {3, 2.5, 1},  // below the notch's side
        {3, 3.5, 0},  // above it
        {1, 2, 1},    // the ray passes the notch vertex (2, 2), a local minimum: no count
        {-1, 4, 0},   // the ray runs along the top vertices
        {1, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInPolygon(xs, ys, 5, c.x, c.y), c.result) << c.x << "," << c.y;
    const double flatX[] = {0, 1, 2}, flatY[] = {1, 1, 1};
    EXPECT_EQ(PointInPolygon(flatX, flatY, 3, 0.5, 0), 0);
    EXPECT_EQ(PointInPolygon(flatX, flatY, 1, 0, 1), 0);
}

namespace
{
/// Points 0..6 of a small geometry: a square 1-2-3-4 (indexes 1..4) and an arc centre 0.
std::unique_ptr<CGeometry> squareGeometry()
{
    auto g = std::make_unique<CGeometry>();
    for (CGeometryPoint p : {CGeometryPoint{0, 0}, CGeometryPoint{0, 0}, CGeometryPoint{2, 0},
                             CGeometryPoint{2, 2}, CGeometryPoint{0, 2}, CGeometryPoint{1, 0}, CGeometryPoint{0, 1}})
        g->points.Add(std::make_unique<CGeometryPoint>(p));
    auto l1 = std::make_unique<CGeometryPolyLine>();
    for (int p : {1, 2, 3})
        l1->Add(p);
    auto l2 = std::make_unique<CGeometryPolyLine>();
    for (int p : {3, 4, 1})
        l2->Add(p);
    g->polylines.Add(std::move(l1));
    g->polylines.Add(std::move(l2));
    return g;
}

std::unique_ptr<CMacroElement> elementOver(std::initializer_list<int> aMacroEdges)
{
    auto element = std::make_unique<CMacroElement>();
    auto side = std::make_unique<CMacroElementEdge>();
    for (int k : aMacroEdges)
        side->parts.Add(std::make_unique<CMacroSelEdge>(CMacroSelEdge{k, 0, 0, 0}));
    element->edges.Add(std::move(side));
    return element;
}

std::vector<int> indexes(const std::vector<CPolygonPoint>& aPoints)
{
    std::vector<int> v;
    for (const auto& p : aPoints)
        v.push_back(p.value);
    return v;
}
} // namespace

TEST(MacroElement, PolygonOfTwoPolylines)
{
    const auto g = squareGeometry();
    CMacroEdges edges;
    for (int line : {0, 1})
        edges.edges.Add(std::make_unique<CMacroEdge>(CMacroEdge{line, CMacroEdge::Polyline, 0, {}, {}}));
    // The square 1-2-3-4, walked from 2 the other way round; the closing 2 is removed.
    EXPECT_EQ(indexes(elementOver({0, 1})->BuildPolygon(edges, *g)), (std::vector<int>{2, 1, 4, 3}));
    EXPECT_TRUE(CMacroElement().BuildPolygon(edges, *g).empty());
}

TEST(MacroElement, PolygonOfArcsEitherWay)
{
    // A quarter arc about point 0 from (1, 0) (point 5) to (0, 1) (point 6).
    const auto g = squareGeometry();
    g->arcs.Add(std::make_unique<CGeometryArc>(CGeometryArc{1.0, 0, 90 * kDeg, 5, 6, 0, 0}));
    g->arcs.Add(std::make_unique<CGeometryArc>(CGeometryArc{1.0, 0, 90 * kDeg, 6, 5, 0, 0}));  // end at the start angle
    g->arcs.Add(std::make_unique<CGeometryArc>(CGeometryArc{1.0, 1.0, 1.0, 5, 6, 0, 0}));       // zero length
    CMacroEdges edges;
    for (int arc : {0, 1, 2})
        edges.edges.Add(std::make_unique<CMacroEdge>(CMacroEdge{arc, CMacroEdge::Arc, 0, {}, {}}));

    const auto forwards = elementOver({0})->BuildPolygon(edges, *g);
    EXPECT_EQ(indexes(forwards), (std::vector<int>{5, -1, -1, -1, -1, -1, -1, -1, 6}));  // 7 samples
    EXPECT_NEAR(forwards[1].x, 1, 1e-12);
    EXPECT_NEAR(forwards[2].y, std::sin(15 * kDeg), 1e-12);
    EXPECT_NEAR(forwards[7].y, 1, 1e-12);

    const auto backwards = elementOver({1})->BuildPolygon(edges, *g);
    ASSERT_EQ(backwards.size(), 9u);
    EXPECT_EQ(backwards.front().value, 6);
    EXPECT_NEAR(backwards[1].y, 1, 1e-12);  // samples from a1 back to a0, from S = 6 to T = 5
    EXPECT_NEAR(backwards[7].y, 0, 1e-12);

    EXPECT_EQ(indexes(elementOver({2})->BuildPolygon(edges, *g)), (std::vector<int>{5, 6}));
}

TEST(MacroElement, UnconnectedPieceIsLeftOut)
{
    std::vector<CPolygonEdge> pieces = {{{0, 0, 1}, {1, 0, 2}, {}}, {{5, 5, 8}, {6, 6, 9}, {}}};
    std::vector<CPolygonPoint> out;
    ChainPolygonEdges(pieces, out);
    EXPECT_EQ(indexes(out), (std::vector<int>{8, 9}));  // nothing before the last: forwards
}

TEST(MacroElements, GlobalNumbering)
{
    CMacroElements set;
    for (int size : {3, 5})
    {
        auto element = std::make_unique<CMacroElement>();
        element->subMesh = MakeMeshElements(BuildMeshElementEdges(std::vector<std::vector<unsigned>>(size_t(size), {1, 2, 3})));
        set.Add(std::move(element));
    }
    EXPECT_EQ(set.GetSubElementCount(), 8);
    CMacroElement* holder = nullptr;
    int local = -1;
    ASSERT_TRUE(set.FindGroupOfElement(4, holder, local));
    EXPECT_EQ(holder, set.GetAt(1));
    EXPECT_EQ(local, 1);
    EXPECT_FALSE(set.FindGroupOfElement(8, holder, local));
    EXPECT_EQ(set.GetElementByGlobalIndex(8), nullptr);

    // A hit in the second macro element reports its local index plus the first one's size.
    CMeshNodes nodes;
    for (CDblPoint p : {CDblPoint(0, 0), CDblPoint(1, 0), CDblPoint(0, 1), CDblPoint(10, 0), CDblPoint(11, 0), CDblPoint(10, 1)})
        nodes.Add(std::make_unique<CMeshNode>(p.x, p.y, nodes.GetCount()));
    set.GetAt(1)->subMesh->GetAt(2)->GetEdge(0)->SetNode(0, 3);
    set.GetAt(1)->subMesh->GetAt(2)->GetEdge(0)->SetNode(1, 4);
    int element = -1, edge = -1, segment = -1;
    ASSERT_TRUE(set.FindEdgeNearPoint({10.5, 0.01}, element, edge, segment, &nodes, 0.1, 0.1));
    EXPECT_EQ(element, 5);
    EXPECT_EQ(edge, 0);
    EXPECT_FALSE(set.FindEdgeNearPoint({50, 50}, element, edge, segment, &nodes, 0.1, 0.1));
    EXPECT_EQ(element, -1);
    EXPECT_EQ(edge, -1);

    EXPECT_FALSE(CMacroElements().FindEdgeMidNear({0, 0}, element, edge, &nodes, 1, 1));
    EXPECT_EQ(element, -1);
}

TEST(MacroElements, ExactlyOneHolder)
{
    CMacroElements set;
    set.Add(elementOver({0, 1}));
    set.Add(elementOver({1, 2}));
    EXPECT_TRUE(set.IsInExactlyOne(0));
    EXPECT_FALSE(set.IsInExactlyOne(1));
    EXPECT_FALSE(set.IsInExactlyOne(5));
}

TEST(Splines, ElevenPointsPerSegmentEvenForEqualPoints)
{
    CSpline line;
    line.AddPoint({0, 0});
    line.AddPoint({1, 0});
    const auto points = line.Sample();
    ASSERT_EQ(points.size(), 11u);
    EXPECT_NEAR(points[5].x, 0.5, 1e-12);
    EXPECT_NEAR(points[10].x, 1, 1e-12);

    CSpline stuck;  // two equal control points: the old step of chord/10 never advanced
    stuck.AddPoint({2, 2});
    stuck.AddPoint({2, 2});
    stuck.AddPoint({3, 2});
    EXPECT_EQ(stuck.Sample().size(), 22u);

    CSpline single;
    single.AddPoint({1, 1});
    EXPECT_TRUE(single.Sample().empty());
}

TEST(Geometry, PolylineMidPoint)
{
    CDblPoint m;
    PolylineMidPoint(&m, {{0, 0}, {2, 0}, {2, 2}});
    EXPECT_EQ(m.x, 2);
    EXPECT_EQ(m.y, 0);
    EXPECT_THROW(PolylineMidPoint(&m, {{1, 1}}), CInvalidArgException);
    EXPECT_THROW(PolylineMidPoint(&m, {{1, 1}, {1, 1}}), CInvalidArgException);
}
