// Where a body's outlines cross the horizontal and vertical lines through a point: the nearest
// boundary on each side, from which the dimension tools take their measuring segments.
#pragma once

#include "contour/model/dblpoint.h"
#include "contour/model/outline.h"

#include <vector>

namespace ContourSpace
{

class CMeshNodes;

/// The nearest outline crossings around a point; a side without a crossing keeps its huge
/// start value (+kHugeValue for right and above, -kHugeValue for left and below).
struct OUTLINECROSSINGS
{
    int    bodyId = 0;
    double x = 0.0;
    double y = 0.0;
    double right = 0.0;  ///< nearest crossing of the horizontal line with x > the point's
    double left = 0.0;   ///< nearest crossing with x at or left of the point's
    double above = 0.0;  ///< nearest crossing of the vertical line with y > the point's
    double below = 0.0;  ///< nearest crossing with y at or below the point's
};

/// The crossings of every loop of aOutlines, closing edges included, with the lines through p
/// (a point of aNodes' frame, already turned back by the body's angle). Edges naming a node
/// outside aNodes are skipped, so a damaged outline cannot read past the nodes.
OUTLINECROSSINGS FindOutlineCrossings(const std::vector<tag_EDGES>& aOutlines, const CMeshNodes& aNodes,
                                      CDblPoint p, int aBodyId);

} // namespace ContourSpace
