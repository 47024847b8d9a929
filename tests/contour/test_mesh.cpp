#include "contour/model/meshedge.h"
#include "contour/model/meshedges.h"
#include "contour/model/meshgeom.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

using namespace ContourSpace;

namespace
{
std::unique_ptr<CMeshNodes> nodesAt(std::initializer_list<CDblPoint> aPoints)
{
    auto nodes = std::make_unique<CMeshNodes>();
    for (const CDblPoint& p : aPoints)
        nodes->Add(std::make_unique<CMeshNode>(p.x, p.y, nodes->GetCount()));
    return nodes;
}

std::unique_ptr<CMeshElements> elementsOf(const std::vector<std::vector<unsigned>>& aRecords)
{
    return MakeMeshElements(BuildMeshElementEdges(aRecords));
}
} // namespace

TEST(MeshEdges, EdgesByElementKind)
{
    const auto quads = BuildMeshElementEdges({{1, 2, 3, 4}, {3, 4, 5, 6}});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1], (ElementEdges{{2, 3}, {3, 4}, {4, 5}, {5, 2}}));
    const auto quadratic = BuildMeshElementEdges({{1, 2, 3, 4, 5, 6}});
    ASSERT_EQ(quadratic.size(), 1u);
    EXPECT_EQ(quadratic[0], (ElementEdges{{0, 1, 2}, {2, 3, 4}, {4, 5, 0}}));
    EXPECT_TRUE(BuildMeshElementEdges({{1, 2, 3, 4, 5}}).empty());
    EXPECT_TRUE(BuildMeshElementEdges({}).empty());
}

TEST(MeshElements, NodeAddressingOfEveryKind)
{
    struct Case
    {
        std::vector<unsigned> record;
        int nodeCount;
        std::vector<unsigned> nodes;  // GetNode(0 .. nodeCount-1)
    };
    const Case cases[] = {
        {{1, 2, 3}, 3, {0, 1, 2}},
        {{4, 5, 6, 7}, 4, {3, 4, 5, 6}},
        {{1, 2, 3, 4, 5, 6}, 6, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        const auto set = elementsOf({c.record});
        ASSERT_EQ(set->GetCount(), 1);
        const CMeshElement* e = set->GetAt(0);
        EXPECT_EQ(e->GetNodeCount(), c.nodeCount);
        for (int i = 0; i < c.nodeCount; ++i)
            EXPECT_EQ(e->GetNode(i), c.nodes[size_t(i)]) << c.nodeCount << " nodes, node " << i;
        EXPECT_EQ(set->GetMaxNodeCount(), c.nodeCount);
    }
    // Six-node: node 3 is the mid node of the second edge, node 4 the first of the third.
    const auto six = elementsOf({{10, 11, 12, 13, 14, 15}});
    EXPECT_EQ(six->GetAt(0)->GetNode(3), 12u);
    EXPECT_EQ(six->GetAt(0)->GetNode(4), 13u);

    // Mixed edges, one straight and two curved (total 8): read as a quadrilateral of three
    // edges, so node 3 does not exist.
    const auto mixed = MakeMeshElements({{{0, 1}, {1, 2, 3}, {3, 4, 0}}});
    EXPECT_EQ(mixed->GetAt(0)->GetNodeCount(), 4);
    EXPECT_EQ(mixed->GetAt(0)->GetNode(2), 3u);
    EXPECT_THROW(mixed->GetAt(0)->GetNode(3), CInvalidArgException);
    // Any other total is an element of no nodes.
    EXPECT_EQ(MakeMeshElements({{{0, 1}, {1, 2}}})->GetAt(0)->GetNode(0), 0u);
}

TEST(MeshElements, SegmentsOfCurvedEdges)
{
    CMeshElementEdge edge;
    for (unsigned n : {5u, 9u, 7u})
        edge.AddNode(n);
    EXPECT_TRUE(edge.HasSegment(9, 5));
    EXPECT_TRUE(edge.HasSegment(7, 9));
    EXPECT_FALSE(edge.HasSegment(5, 7));
    EXPECT_THROW(edge.GetNode(3), CInvalidArgException);
}

TEST(MeshElements, DeepCopyKeepsEdgesAndCaches)
{
    auto set = elementsOf({{1, 2, 3}, {2, 3, 4}});
    set->GetAt(1)->SetExcluded(1);
    EXPECT_TRUE(set->HasFlaggedElements());
    CMeshElements copy(*set);
    set->GetAt(0)->GetEdge(0)->SetNode(0, 99);
    EXPECT_EQ(copy.GetAt(0)->GetNode(0), 0u);
    EXPECT_TRUE(copy.HasFlaggedElements());
    CUIntArray nodes;
    copy.CollectNodes(nodes);
    EXPECT_EQ(nodes.GetSize(), 4);
}

TEST(MeshElements, EdgeSearchesUseTheDiagonalTolerance)
{
    // One long quad: the bottom edge runs from (0, 0) to (100, 0).
    const auto nodes = nodesAt({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    const auto set = elementsOf({{1, 2, 3, 4}});
    struct Case { double y; bool found; };
    for (const Case c : {Case{4.9, true}, Case{5.0, false}, Case{-4.9, true}})
    {
        int element = 7, edge = 7, segment = 7;
        EXPECT_EQ(set->FindEdgeNearPoint({50, c.y}, &element, &edge, &segment, nodes.get(), 3, 4), c.found) << c.y;
        EXPECT_EQ(element, c.found ? 0 : -1);
        EXPECT_EQ(edge, c.found ? 0 : -1);
    }
    // An end point, a mid point, a foot beyond the segment.
    int element = -1, edge = -1, node = -1;
    EXPECT_TRUE(set->FindEdgeEndNear({100.5, 49.5}, &element, &edge, &node, nodes.get(), 1, 1));
    EXPECT_EQ(node, 2);
    EXPECT_TRUE(set->FindEdgeMidNear({50, 0.5}, &element, &edge, nodes.get(), 1, 1));
    EXPECT_EQ(edge, 0);
    const CDblPoint beyond = set->GetEdgePoint({150, 3}, 0, 0, 0, nodes.get());
    EXPECT_EQ(beyond.x, 0);
    EXPECT_EQ(beyond.y, 0);
    EXPECT_DOUBLE_EQ(set->GetEdgePoint2({150, 3}, 0, 0, 0, nodes.get()).x, 150);
    // A node exactly on the border of the box is found.
    int found = -1;
    EXPECT_TRUE(nodes->FindNodeNearPoint({101, 51}, &found, 1, 1));
    EXPECT_EQ(found, 2);
}

TEST(MeshGeometry, PointInElementOfEveryKind)
{
    // Two triangles sharing the diagonal, and a straight six-node triangle.
    const auto nodes = nodesAt({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 1}});
    const auto triangles = elementsOf({{1, 2, 3}, {1, 3, 4}});
    EXPECT_EQ(FindTriangleAt(triangles.get(), nodes.get(), 1.5, 0.5), 0);
    EXPECT_EQ(FindTriangleAt(triangles.get(), nodes.get(), 0.5, 1.5), 1);
    EXPECT_EQ(FindTriangleAt(triangles.get(), nodes.get(), 1, 1), 0);  // on the shared edge: the first
    EXPECT_EQ(FindTriangleAt(triangles.get(), nodes.get(), 3, 1), -1);

    const auto quad = elementsOf({{1, 2, 3, 4}});
    EXPECT_EQ(FindQuadAt(quad.get(), nodes.get(), 0.1, 1.9), 0);
    EXPECT_EQ(FindQuadAt(quad.get(), nodes.get(), -0.1, 1), -1);

    // Corners 0, 2, 4 at (0,0), (2,0), (2,2); mid nodes (1,0), (2,1), (1,1).
    const auto six = elementsOf({{1, 5, 2, 6, 3, 7}});
    for (const CDblPoint p : {CDblPoint(0.2, 0.1), CDblPoint(1.9, 0.1), CDblPoint(1.9, 1.8), CDblPoint(1.5, 0.5)})
        EXPECT_EQ(FindTriangle6At(six.get(), nodes.get(), p.x, p.y), 0) << p.x << "," << p.y;
    EXPECT_EQ(FindTriangle6At(six.get(), nodes.get(), 0.5, 1.5), -1);
}

TEST(MeshEdgeRecord, EqualInEitherDirectionAndGrowing)
{
    CMeshEdge a, b;
    a.SetNodes(3, 7);
    b.SetNodes(7, 3);
    a.element = b.element = 2;
    a.edge = b.edge = 1;
    a.bodyId = b.bodyId = 40;
    EXPECT_EQ(a, b);
    b.bodyId = 41;
    EXPECT_FALSE(a == b);

    CMeshEdgeArray edges;
    SetAtGrow(edges, 5, a);
    ASSERT_EQ(edges.GetSize(), 6);
    EXPECT_EQ(edges[0].firstNode, -1);
    EXPECT_TRUE(ContainsMeshEdge(edges, a));
    EXPECT_THROW(SetAtGrow(edges, -1, a), CInvalidArgException);
}
