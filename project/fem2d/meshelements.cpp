#include "project/fem2d/meshelements.h"

#include "contour/model/meshedges.h"
#include "project/bodies/shape.h"
#include "project/fem2d/femproject.h"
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

int ContourModelKind(int aSource, int aShapeType, int aBodyKind)
{
    switch (aSource)
    {
    case C2DFEMProject25::kOwnCalculation:
        if (aShapeType == kShapeCylinder || aShapeType == kShapeRing)
            return 0;
        return aShapeType >= kShapeBar && aShapeType <= kShapeRail136RE ? 1 : -1;
    case C2DFEMProject25::kFluxImport: return 1;
    case C2DFEMProject25::kFormingImport: return aBodyKind == -2 ? 0 : 1;
    default: return -1;
    }
}
