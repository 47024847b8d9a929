#include "contour/model/outlineextract.h"

#include "contour/model/macro.h"
#include "contour/model/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ContourSpace
{

namespace
{

using Adjacency = std::vector<std::vector<unsigned>>;

/// Adds the side a-b when absent, removes it when present: a side shared by two elements
/// cancels, so only boundary sides stay.
void ToggleSide(Adjacency& aLists, unsigned a, unsigned b)
{
    auto toggle = [&](unsigned from, unsigned to) {
        auto& list = aLists[from];
        const auto it = std::find(list.begin(), list.end(), to);
        if (it != list.end())
            list.erase(it);
        else
            list.push_back(to);
    };
    toggle(a, b);
    if (a != b)
        toggle(b, a);
}

/// Boundary sides by node; false when an element names a node that does not exist.
bool CollectBoundarySides(const CMeshElements& aElements, int aNodeCount, Adjacency& aLists)
{
    aLists.assign(aNodeCount, {});
    for (int e = 0; e < aElements.GetCount(); ++e)
    {
        const CMeshElement* element = aElements.GetAt(e);
        const int           n = element->GetNodeCount();
        for (int i = 0; i < n; ++i)
        {
            const unsigned a = element->GetNode(i);
            const unsigned b = element->GetNode((i + 1) % n);
            if (a >= static_cast<unsigned>(aNodeCount) || b >= static_cast<unsigned>(aNodeCount))
                return false;
            ToggleSide(aLists, a, b);
        }
    }
    return true;
}

struct Position
{
    int loop = -1;
    int index = -1;
};

/// Closed loops of boundary nodes per patch, and the walk that joins them into outlines.
class OutlineWalker
{
public:
    OutlineWalker(const CMeshNodes& aNodes, Adjacency& aLists) : m_nodes(aNodes)
    {
        m_tolerance = ShortestSide(aLists) / 10.0;
        TraceLoops(aLists);
    }

    std::vector<tag_EDGES> Walk()
    {
        std::vector<tag_EDGES> outlines;
        while (const auto start = FindWalkStart())
        {
            tag_EDGES outline;
            if (!WalkFrom(*start, outline))
                break; // the rest of a malformed boundary is dropped
            outlines.push_back(std::move(outline));
        }
        return outlines;
    }

private:
    struct Loop
    {
        std::vector<unsigned> nodes;
        int                   direction = 0; ///< 0 not walked yet, else +1 or -1
    };

    double ShortestSide(const Adjacency& aLists) const
    {
        double shortest = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < aLists.size(); ++i)
            for (unsigned j : aLists[i])
                if (j != i)
                    shortest = std::min(shortest, m_nodes.GetPoint(int(i)).Distance(m_nodes.GetPoint(int(j))));
        return shortest;
    }

    void TraceLoops(Adjacency& aLists)
    {
        const auto firstUsed = [&]() -> std::optional<unsigned> {
            for (const auto& list : aLists)
                if (!list.empty())
                    return list.front();
            return std::nullopt;
        };
        std::size_t boundary = 0;
        for (const auto& list : aLists)
            boundary += list.empty() ? 0 : 1;
        m_boundaryCount = boundary;
        std::optional<unsigned> start = firstUsed();
        if (!start)
            return;
        std::vector<unsigned> loop;
        unsigned current = *start;
        unsigned previous = current;
        for (std::size_t visited = 0; visited < boundary; ++visited)
        {
            auto& list = aLists[current];
            const auto next = std::find_if(list.begin(), list.end(), [&](unsigned n) { return n != current; });
            if (next != list.end())
            {
                previous = current;
                current = *next;
                list.erase(next);
            }
            loop.push_back(current);
            auto& back = aLists[current];
            if (const auto it = std::find(back.begin(), back.end(), previous); it != back.end())
                back.erase(it);
            if (current == *start)
            {
                m_loops.push_back({std::move(loop), 0});
                loop.clear();
                start = firstUsed();
                if (!start)
                    return;
                current = *start;
            }
        }
    }

    unsigned NodeAt(Position p) const { return m_loops[p.loop].nodes[p.index]; }

    Position Step(Position p, int aDirection) const
    {
        const int n = int(m_loops[p.loop].nodes.size());
        return {p.loop, ((p.index + aDirection) % n + n) % n};
    }

    /// The first node of another loop (not aSkip, and allowed by aCandidates when given)
    /// within the tolerance of aNode in x and in y.
    std::optional<Position> FindCoincident(unsigned aNode, int aSkip, const std::vector<bool>* aCandidates = nullptr) const
    {
        const CDblPoint p = m_nodes.GetPoint(int(aNode));
        for (int i = 0; i < int(m_loops.size()); ++i)
        {
            if (i == aSkip || (aCandidates && !(*aCandidates)[i]))
                continue;
            for (int j = 0; j < int(m_loops[i].nodes.size()); ++j)
            {
                const CDblPoint q = m_nodes.GetPoint(int(m_loops[i].nodes[j]));
                if (m_tolerance > std::abs(p.x - q.x) && m_tolerance > std::abs(p.y - q.y))
                    return Position{i, j};
            }
        }
        return std::nullopt;
    }

    bool HasCoincident(Position p) const { return FindCoincident(NodeAt(p), p.loop).has_value(); }

    /// A node of an unwalked loop that lies on no seam: there every outline starts.
    std::optional<Position> FindWalkStart() const
    {
        for (int i = 0; i < int(m_loops.size()); ++i)
        {
            if (m_loops[i].direction != 0)
                continue;
            for (int j = 0; j < int(m_loops[i].nodes.size()); ++j)
                if (!HasCoincident({i, j}))
                    return Position{i, j};
        }
        return std::nullopt;
    }

    /// The loop that continues the outline past seam node aNode of loop aFrom, with its
    /// direction: towards the neighbour that is not on a seam. Unwalked loops are tried first.
    std::optional<std::pair<Position, int>> SwitchLoop(unsigned aNode, int aFrom) const
    {
        for (bool unwalkedOnly : {true, false})
        {
            std::vector<bool> candidates(m_loops.size());
            int               tries = 0;
            for (std::size_t i = 0; i < m_loops.size(); ++i)
            {
                candidates[i] = !unwalkedOnly || m_loops[i].direction == 0;
                tries += (candidates[i] && int(i) != aFrom) ? 1 : 0;
            }
            for (int t = 0; t < tries; ++t)
            {
                const auto found = FindCoincident(aNode, aFrom, &candidates);
                if (!found)
                    break;
                const bool afterOnSeam = HasCoincident(Step(*found, +1));
                if (!afterOnSeam || !HasCoincident(Step(*found, -1)))
                    return std::make_pair(*found, afterOnSeam ? -1 : +1);
                candidates[found->loop] = false;
            }
        }
        return std::nullopt;
    }

    /// Walks one outline from aStart; false when the walk cannot close.
    bool WalkFrom(Position aStart, tag_EDGES& aOutline)
    {
        const unsigned start = NodeAt(aStart);
        unsigned       prev = start;
        Position       at = aStart;
        while (aOutline.edges.size() <= m_boundaryCount)
        {
            Loop&    loop = m_loops[at.loop];
            Position taken;
            bool     seam = false;
            if (loop.direction == 0)
            {
                taken = Step(at, +1);
                if (HasCoincident(taken))
                {
                    taken = Step(at, -1);
                    seam = HasCoincident(taken);
                    if (!seam)
                        loop.direction = -1;
                }
                else
                {
                    loop.direction = +1;
                }
            }
            else
            {
                taken = Step(at, loop.direction);
                seam = HasCoincident(taken);
            }
            if (seam)
            {
                const auto next = SwitchLoop(NodeAt(taken), at.loop);
                if (!next)
                    return false;
                m_loops[next->first.loop].direction = next->second;
                taken = next->first;
            }
            else if (NodeAt(taken) == start)
            {
                return true;
            }
            const unsigned node = NodeAt(taken);
            aOutline.edges.push_back({int(prev), int(node), 1});
            prev = node;
            at = taken;
        }
        return false;
    }

    const CMeshNodes&  m_nodes;
    double             m_tolerance = 0.0;
    std::size_t        m_boundaryCount = 0;
    std::vector<Loop>  m_loops;
};

/// A fixed vertex of aOther lies strictly inside aOuter; outlines do not touch, so any
/// vertex answers alike. The polygon takes the last edge's end too, or it would miss a corner.
bool IsOutlineInside(const tag_EDGES& aOuter, const tag_EDGES& aOther, const CMeshNodes& aNodes)
{
    if (aOuter.edges.empty() || aOther.edges.empty())
        return false;
    std::vector<double> xs, ys;
    const auto add = [&](int aNode) {
        const CDblPoint p = aNodes.GetPoint(aNode);
        xs.push_back(p.x);
        ys.push_back(p.y);
    };
    for (const tag_SUBEDGE& e : aOuter.edges)
        add(e.firstNode);
    add(aOuter.edges.back().secondNode);
    const CDblPoint test = aNodes.GetPoint(aOther.edges.front().firstNode);
    return PointInPolygon(xs.data(), ys.data(), int(xs.size()), test.x, test.y) == 1;
}

} // namespace

std::vector<tag_EDGES> ExtractOutline(const CMeshElements& aElements, const CMeshNodes& aNodes)
{
    Adjacency lists;
    if (!CollectBoundarySides(aElements, aNodes.GetCount(), lists))
        return {};
    std::vector<tag_EDGES> outlines = OutlineWalker(aNodes, lists).Walk();
    if (outlines.size() > 1)
        for (std::size_t m = 0; m < outlines.size(); ++m)
            for (std::size_t l = 0; l < outlines.size() && !outlines[m].inner; ++l)
                if (l != m && IsOutlineInside(outlines[l], outlines[m], aNodes))
                    outlines[m].inner = 1;
    return outlines;
}

} // namespace ContourSpace
