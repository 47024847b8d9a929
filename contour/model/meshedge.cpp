#include "contour/model/meshedge.h"

#include "platform/exceptions.h"

#include <algorithm>
#include <string>

namespace ContourSpace
{

void SetAtGrow(CMeshEdgeArray& aArray, int aIndex, const CMeshEdge& aEdge)
{
    if (aIndex < 0)
        throw CInvalidArgException("mesh edge index " + std::to_string(aIndex));
    while (aArray.GetSize() <= aIndex)
        aArray.Add(CMeshEdge());
    aArray.SetAt(aIndex, aEdge);
}

bool ContainsMeshEdge(const CMeshEdgeArray& aArray, const CMeshEdge& aEdge)
{
    return std::find(aArray.begin(), aArray.end(), aEdge) != aArray.end();
}

} // namespace ContourSpace
