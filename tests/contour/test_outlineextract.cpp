// Outline extraction: boundary loops of meshes, holes, seams between patches and damaged input.
#include "contour/model/outlineextract.h"

#include "contour/model/mesh.h"
#include "contour/model/meshedges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{
struct Mesh
{
    CMeshNodes                     nodes;
    std::unique_ptr<CMeshElements> elements;

    std::vector<tag_EDGES> Outline() const { return ExtractOutline(*elements, nodes); }
};

/// Nodes at aPoints, elements listing node numbers from 1.
Mesh MakeMesh(const std::vector<CDblPoint>& aPoints, const std::vector<std::vector<unsigned>>& aElements)
{
    Mesh m;
    for (CDblPoint p : aPoints)
        m.nodes.Add(std::make_unique<CMeshNode>(p.x, p.y, m.nodes.GetCount()));
    m.elements = MakeMeshElements(BuildMeshElementEdges(aElements));
    return m;
}

/// A grid of (aCols + 1) x (aRows + 1) unit-spaced nodes from (aX0, 0), row by row, and its
/// 4-node cells except those listed in aSkip (cell index row * aCols + col).
void AddGrid(std::vector<CDblPoint>& aPoints, std::vector<std::vector<unsigned>>& aElements, double aX0, int aCols,
             int aRows, const std::vector<int>& aSkip = {})
{
    const unsigned base = unsigned(aPoints.size()) + 1;
    for (int r = 0; r <= aRows; ++r)
        for (int c = 0; c <= aCols; ++c)
            aPoints.emplace_back(aX0 + c, r);
    for (int r = 0; r < aRows; ++r)
        for (int c = 0; c < aCols; ++c)
        {
            if (std::find(aSkip.begin(), aSkip.end(), r * aCols + c) != aSkip.end())
                continue;
            const unsigned n = base + unsigned(r * (aCols + 1) + c);
            aElements.push_back({n, n + 1, n + 1 + unsigned(aCols + 1), n + unsigned(aCols + 1)});
        }
}

Mesh Grid(int aCols, int aRows, const std::vector<int>& aSkip = {})
{
    std::vector<CDblPoint>              points;
    std::vector<std::vector<unsigned>> elements;
    AddGrid(points, elements, 0, aCols, aRows, aSkip);
    return MakeMesh(points, elements);
}

/// Signed area of the outline's polygon, closing edge included.
double Area(const tag_EDGES& aOutline, const CMeshNodes& aNodes)
{
    std::vector<CDblPoint> corners;
    for (const tag_SUBEDGE& e : aOutline.edges)
        corners.push_back(aNodes.GetPoint(e.firstNode));
    corners.push_back(aNodes.GetPoint(aOutline.edges.back().secondNode));
    double twice = 0;
    for (std::size_t k = 0; k < corners.size(); ++k)
    {
        const CDblPoint a = corners[k];
        const CDblPoint b = corners[(k + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

/// Each edge starts where the one before ended, and every edge is made here (flag 1).
void ExpectChained(const tag_EDGES& aOutline)
{
    for (std::size_t k = 0; k < aOutline.edges.size(); ++k)
    {
        EXPECT_EQ(aOutline.edges[k].flag, 1);
        if (k + 1 < aOutline.edges.size()) {
            EXPECT_EQ(aOutline.edges[k].secondNode, aOutline.edges[k + 1].firstNode) << "edge " << k;
        }
    }
}
} // namespace

TEST(ExtractOutline, SingleBoundaries)
{
    struct Case
    {
        const char* what;
        Mesh        mesh;
        std::size_t storedEdges;
        double      area;
    };
    const std::vector<CDblPoint> triangle6 = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}};
    // One triangle on the last three of 23 nodes: its numbers lie far beyond twice its
    // corner count, where the adjacency would end if it were sized by the elements.
    std::vector<CDblPoint> farNodes(20, CDblPoint(5, 5));
    farNodes.insert(farNodes.end(), {{0, 0}, {1, 0}, {0, 1}});
    Case cases[] = {
        {"a triangle on high node numbers", MakeMesh(farNodes, {{21, 22, 23}}), 2, 0.5},
        {"2 x 2 patch of 4-node elements", Grid(2, 2), 7, 4},
        {"a 6-node triangle", MakeMesh(triangle6, {{1, 2, 3, 4, 5, 6}}), 5, 2},
        {"two 3-node triangles", MakeMesh({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 2, 3}, {1, 3, 4}}), 3, 1},
    };
    for (Case& c : cases)
    {
        const auto outlines = c.mesh.Outline();
        ASSERT_EQ(outlines.size(), 1u) << c.what;
        EXPECT_EQ(outlines[0].edges.size(), c.storedEdges) << c.what;
        EXPECT_EQ(outlines[0].inner, 0) << c.what;
        EXPECT_DOUBLE_EQ(std::abs(Area(outlines[0], c.mesh.nodes)), c.area) << c.what;
        ExpectChained(outlines[0]);
    }
}

TEST(ExtractOutline, HolesAreFlaggedInner)
{
    // 5 x 3 cells with cells 6 and 8 left out: an outer boundary and two square holes.
    const Mesh m = Grid(5, 3, {6, 8});
    const auto outlines = m.Outline();
    ASSERT_EQ(outlines.size(), 3u);
    int holes = 0;
    for (const tag_EDGES& o : outlines)
    {
        ExpectChained(o);
        const double area = std::abs(Area(o, m.nodes));
        EXPECT_EQ(o.inner, area == 1 ? 1 : 0) << "outline of area " << area;
        holes += o.inner;
    }
    EXPECT_EQ(holes, 2);
}

TEST(ExtractOutline, PatchesJoinAlongASeamOfCoincidentNodes)
{
    // Two 2 x 1 patches with their own nodes along x = 2.
    std::vector<CDblPoint>              points;
    std::vector<std::vector<unsigned>> elements;
    AddGrid(points, elements, 0, 2, 1);
    AddGrid(points, elements, 2, 2, 1);
    const Mesh m = MakeMesh(points, elements);
    const auto outlines = m.Outline();
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].inner, 0);
    ExpectChained(outlines[0]);
    EXPECT_DOUBLE_EQ(std::abs(Area(outlines[0], m.nodes)), 4);
}

TEST(ExtractOutline, NothingComesBack)
{
    std::vector<CDblPoint>              points;
    std::vector<std::vector<unsigned>> stacked;
    AddGrid(points, stacked, 0, 2, 2);
    AddGrid(points, stacked, 0, 2, 2);
    struct Case
    {
        const char* what;
        Mesh        mesh;
    };
    Case cases[] = {
        {"no elements", MakeMesh({{0, 0}, {1, 0}}, {})},
        {"two patches lying on each other", MakeMesh(points, stacked)},
        {"a node number beyond the nodes", MakeMesh({{0, 0}, {1, 0}, {1, 1}}, {{1, 2, 3}, {1, 3, 40}})},
    };
    for (Case& c : cases)
        EXPECT_TRUE(c.mesh.Outline().empty()) << c.what;
}
