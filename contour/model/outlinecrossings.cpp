#include "contour/model/outlinecrossings.h"

#include "contour/model/mesh.h"
#include "contour/model/valuetypes.h"

#include <cmath>
#include <optional>

namespace ContourSpace
{

namespace
{

/// Edges this close to vertical or horizontal are taken as exactly so, so that the slope of a
/// nearly axis-parallel edge never divides by almost nothing.
constexpr double kAxisTolerance = 1e-6;

bool IsBetween(double a, double b, double v) { return a < b ? a <= v && v <= b : b <= v && v <= a; }

/// Replaces aBound by aCrossing when it lies nearer to aAt; ties keep the earlier crossing.
void KeepNearer(double& aBound, double aCrossing, double aAt)
{
    if (std::abs(aBound - aAt) > std::abs(aCrossing - aAt))
        aBound = aCrossing;
}

struct EdgeCrossings
{
    std::optional<double> horizontal;  ///< x where the line y = p.y crosses the edge
    std::optional<double> vertical;    ///< y where the line x = p.x crosses the edge
};

EdgeCrossings CrossEdge(CDblPoint a, CDblPoint b, CDblPoint p)
{
    EdgeCrossings c;
    if (std::abs(a.x - b.x) < kAxisTolerance)
    {
        if (IsBetween(a.y, b.y, p.y))
            c.horizontal = a.x;
        return c;
    }
    if (std::abs(a.y - b.y) < kAxisTolerance)
    {
        if (IsBetween(a.x, b.x, p.x))
            c.vertical = a.y;
        return c;
    }
    const double k = (a.y - b.y) / (a.x - b.x);
    const double q = a.y - k * a.x;
    auto onEdge = [&](double x, double y) { return IsBetween(a.x, b.x, x) && IsBetween(a.y, b.y, y); };
    const double hx = (p.y - q) / k;
    if (onEdge(hx, p.y))
        c.horizontal = hx;
    const double vy = q + k * p.x;
    if (onEdge(p.x, vy))
        c.vertical = vy;
    return c;
}

void AddEdge(OUTLINECROSSINGS& aOut, CDblPoint a, CDblPoint b, CDblPoint p)
{
    const EdgeCrossings c = CrossEdge(a, b, p);
    if (c.horizontal)
        KeepNearer(*c.horizontal > p.x ? aOut.right : aOut.left, *c.horizontal, p.x);
    if (c.vertical)
        KeepNearer(*c.vertical > p.y ? aOut.above : aOut.below, *c.vertical, p.y);
}

bool IsNode(const CMeshNodes& aNodes, int i) { return i >= 0 && i < aNodes.GetCount(); }

/// The loop's stored edges and its closing edge back to the first node.
void AddLoop(OUTLINECROSSINGS& aOut, const tag_EDGES& aLoop, const CMeshNodes& aNodes, CDblPoint p)
{
    auto add = [&](int first, int second) {
        if (IsNode(aNodes, first) && IsNode(aNodes, second))
            AddEdge(aOut, aNodes.GetPoint(first), aNodes.GetPoint(second), p);
    };
    for (const tag_SUBEDGE& e : aLoop.edges)
        add(e.firstNode, e.secondNode);
    if (!aLoop.edges.empty())
        add(aLoop.edges.back().secondNode, aLoop.edges.front().firstNode);
}

} // namespace

OUTLINECROSSINGS FindOutlineCrossings(const std::vector<tag_EDGES>& aOutlines, const CMeshNodes& aNodes,
                                      CDblPoint p, int aBodyId)
{
    OUTLINECROSSINGS out{aBodyId, p.x, p.y, kHugeValue, -kHugeValue, kHugeValue, -kHugeValue};
    for (const tag_EDGES& loop : aOutlines)
        AddLoop(out, loop, aNodes, p);
    return out;
}

} // namespace ContourSpace
