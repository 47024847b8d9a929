// The outline of a mesh: the closed loops of element sides on the boundary of the meshed
// region, with patches whose boundary nodes coincide joined along their seams.
#pragma once

#include "contour/model/outline.h"

#include <vector>

namespace ContourSpace
{

class CMeshElements;
class CMeshNodes;

/// The outlines of aElements (3-, 4- and 6-node elements, each by its own sides) in the order
/// they close, each flagged inner when it lies inside another. Every edge carries flag 1; the
/// closing edge back to the first node is not stored. Nothing comes back for no elements, for
/// a node index outside aNodes, and for patches lying exactly on each other; a walk that
/// cannot go on or runs longer than the boundary ends the extraction with what closed before.
std::vector<tag_EDGES> ExtractOutline(const CMeshElements& aElements, const CMeshNodes& aNodes);

} // namespace ContourSpace
