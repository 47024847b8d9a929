// Outline crossings: the nearest boundary on each side of a point, through slanted, closing
// and hole edges, and outlines that name missing nodes.
#include "contour/model/outlinecrossings.h"

#include "contour/model/mesh.h"
#include "contour/model/valuetypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{
constexpr double H = kHugeValue;

/// Nodes at aPoints and one loop per chain of node indexes; each chain's closing edge is left
/// out, as the extracted outlines store it.
struct Outline
{
    CMeshNodes             nodes;
    std::vector<tag_EDGES> loops;

    Outline(const std::vector<CDblPoint>& aPoints, const std::vector<std::vector<int>>& aChains)
    {
        for (CDblPoint p : aPoints)
            nodes.Add(std::make_unique<CMeshNode>(p.x, p.y, nodes.GetCount()));
        for (const auto& chain : aChains)
        {
            tag_EDGES loop;
            for (size_t i = 0; i + 1 < chain.size(); ++i)
                loop.edges.push_back({chain[i], chain[i + 1], 1});
            loops.push_back(loop);
        }
    }
};

// [0, 4] x [0, 2]; the left side x = 0 is the closing edge.
const std::vector<CDblPoint> kRect{{0, 0}, {4, 0}, {4, 2}, {0, 2}};
// A diamond of slanted edges around (2, 2).
const std::vector<CDblPoint> kDiamond{{2, 0}, {4, 2}, {2, 4}, {0, 2}};
// [0, 10] x [0, 10] with a hole [4, 6] x [4, 6].
const std::vector<CDblPoint> kHoled{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}, {4, 6}, {6, 6}, {6, 4}};
// A side off vertical by less than the axis tolerance, between (3, 0) and (3 + 1e-7, 2).
const std::vector<CDblPoint> kNearlyVertical{{0, 0}, {3, 0}, {3 + 1e-7, 2}, {0, 2}};

struct Case
{
    std::string                   name;
    std::vector<CDblPoint>        points;
    std::vector<std::vector<int>> chains;
    CDblPoint                     at;
    double                        right, left, above, below;
};

const std::vector<Case> kCases{
    {"inside a rectangle, left side closing", kRect, {{0, 1, 2, 3}}, {1, 1}, 4, 0, 2, 0},
    {"outside every outline", kRect, {{0, 1, 2, 3}}, {10, 10}, H, -H, H, -H},
    {"beside a rectangle, only the horizontal line crosses", kRect, {{0, 1, 2, 3}}, {6, 1}, H, 4, H, -H},
    {"on the left side counts as left", kRect, {{0, 1, 2, 3}}, {0, 1}, 4, 0, 2, 0},
    {"on the top side counts as below", kRect, {{0, 1, 2, 3}}, {1, 2}, 4, 0, H, 2},
    {"slanted sides", kDiamond, {{0, 1, 2, 3}}, {2, 1}, 3, 1, 4, 0},
    {"slanted sides off the centre", kDiamond, {{0, 1, 2, 3}}, {1, 2.5}, 3.5, 0.5, 3, 1},
    {"a hole's side is nearer than the outer one", kHoled, {{0, 1, 2, 3}, {4, 5, 6, 7}}, {2, 5}, 4, 0, 10, 0},
    {"inside the hole", kHoled, {{0, 1, 2, 3}, {4, 5, 6, 7}}, {5, 4.5}, 6, 4, 6, 4},
    {"a nearly vertical side is taken as vertical", kNearlyVertical, {{0, 1, 2, 3}}, {1, 1}, 3, 0, 2, 0},
    {"edges naming missing nodes are skipped", kRect, {{0, 1, 2, 3, 9}}, {1, 1}, 4, -H, 2, 0},
    {"a loop without edges crosses nothing", kRect, {{}}, {1, 1}, H, -H, H, -H},
};

TEST(OutlineCrossings, NearestCrossingOnEachSide)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const Outline          outline(c.points, c.chains);
        const OUTLINECROSSINGS out = FindOutlineCrossings(outline.loops, outline.nodes, c.at, 7);
        EXPECT_EQ(out.bodyId, 7);
        EXPECT_EQ(out.x, c.at.x);
        EXPECT_EQ(out.y, c.at.y);
        EXPECT_DOUBLE_EQ(out.right, c.right);
        EXPECT_DOUBLE_EQ(out.left, c.left);
        EXPECT_DOUBLE_EQ(out.above, c.above);
        EXPECT_DOUBLE_EQ(out.below, c.below);
    }
}

} // namespace
