// CMeshEdge: one outline edge of a body by its end nodes, the element edge that carries it
// and the body's id. A value record.
#pragma once

#include "platform/collections.h"

#include <cstdint>

namespace ContourSpace
{

struct CMeshEdge
{
    void SetNodes(int aFirst, int aSecond)
    {
        firstNode = aFirst;
        secondNode = aSecond;
    }
    /// Equal when the node pairs are equal in either order and element, edge and body agree.
    bool operator==(const CMeshEdge& o) const
    {
        const bool nodes = (firstNode == o.firstNode && secondNode == o.secondNode) ||
                           (firstNode == o.secondNode && secondNode == o.firstNode);
        return nodes && element == o.element && edge == o.edge && bodyId == o.bodyId;
    }

    std::int32_t firstNode = -1;
    std::int32_t secondNode = -1;
    std::int32_t element = -1;
    std::int32_t edge = -1;
    std::int32_t bodyId = -1;
};
using CMeshEdgeArray = CArray<CMeshEdge>;

/// Copies aEdge in at aIndex, growing the array to aIndex + 1 with default records when
/// needed; an index below 0 raises the framework's invalid-argument exception.
void SetAtGrow(CMeshEdgeArray& aArray, int aIndex, const CMeshEdge& aEdge);
bool ContainsMeshEdge(const CMeshEdgeArray& aArray, const CMeshEdge& aEdge);

} // namespace ContourSpace
