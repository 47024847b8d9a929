#include "project/fem2d/meshelements.h"

#include "contour/model/meshedges.h"
#include "project/fem2d/node.h"

std::unique_ptr<ContourSpace::CMeshElements> CreateMeshElements(const CTypedPtrArray<C2DElement>& aElements)
{
    std::vector<std::vector<unsigned>> nodes;
    nodes.reserve(static_cast<std::size_t>(aElements.GetSize()));
    for (int i = 0; i < aElements.GetSize(); ++i)
    {
        const C2DElement* element = aElements[i];
        std::vector<unsigned>& numbers = nodes.emplace_back();
        if (!element)
            continue;
        for (int k = 0; k < element->nodes.GetSize(); ++k)
            numbers.push_back(static_cast<unsigned>(element->nodes[k]));
    }
    return ContourSpace::MakeMeshElements(ContourSpace::BuildMeshElementEdges(nodes));
}
