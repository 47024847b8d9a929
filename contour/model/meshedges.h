// Elements of finite-element records, each listing its node numbers from 1, as the viewer's
// element set takes them: edge lists, then a CMeshElements built from them.
#pragma once

#include "contour/model/mesh.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

/// The edges of one element, each a list of 0-based node indexes.
using ElementEdges = std::vector<std::vector<unsigned>>;

/// Edges of element records that list their node numbers from 1. The smallest node count
/// decides the kind for all: 6 (quadratic triangles) gives three three-node edges per
/// element, (1,2,3) (3,4,5) (5,6,1); 3 or 4 gives one two-node edge per side, closing back to
/// the first node; any other count, or no records, gives nothing.
std::vector<ElementEdges> BuildMeshElementEdges(const std::vector<std::vector<unsigned>>& aElementNodes);

/// One element per edge list, its edges in the order given. The caller owns the result.
std::unique_ptr<CMeshElements> MakeMeshElements(const std::vector<ElementEdges>& aElements);

} // namespace ContourSpace
