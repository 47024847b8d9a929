// What the bodies that colour a mesh share: the range their values are normalised over, the
// shape weights of a point in an element, the ring order of the 3D walls, and drawing a flat
// fill at the ends of a 3D presentation and its side walls.
#pragma once

#include "contour/model/mesh.h"
#include "contour/model/outline.h"

#include <vector>

class CArchive;

namespace ContourSpace
{

class CBody;

/// A body's layer switch stored as one int32, or loaded (any value but 0 is on).
void SerializeSwitch(CArchive& ar, bool& aOn);

/// The range [aLower, aUpper] made safe to divide by. A placement without values (a bound
/// that is not finite or lies at +-kHugeValue) gives 0 .. 1. A range of zero width, and
/// without aRangeGiven one narrower than 1e-6, is widened to (upper - 1, upper).
void WidenValueRange(double& aLower, double& aUpper, bool aRangeGiven);

/// The magnitude that scales vectors to 1: aUpper, or 1 for a placement without values, an
/// upper value of 0 and, without aRangeGiven, one below 1e-6.
double VectorScaleUpper(double aUpper, bool aRangeGiven);

/// The largest node count ShapeWeightsAt handles.
inline constexpr int kMaxValueNodes = 6;

/// Shape weights of the point p in element aElement over the positions aNodes: linear in a
/// 3-node triangle (the corners' mean in one without area), bilinear in a 4-node
/// quadrilateral, quadratic in a 6-node triangle. Fills aWeights and aNodeIndexes with one
/// entry per node of the element and returns their count; 0 for another kind of element.
int ShapeWeightsAt(const CMeshElement& aElement, const CMeshNodes& aNodes, CDblPoint p,
                   double aWeights[kMaxValueNodes], unsigned aNodeIndexes[kMaxValueNodes]);

/// Node of every ring position of the 3D presentation: per loop its first node, then the
/// second node of each of its edges.
std::vector<int> OutlineRingNodes(const std::vector<tag_EDGES>& aLoops);

/// Calls aList in aBody's transform as the two ends of its 3D presentation: alone when flat;
/// at the start and, turned by the sweep, at the end of a revolution (no ends at a full
/// turn); at the front and at the depth of an extrusion.
void DrawListAtEnds(const CBody& aBody, unsigned aList);
/// Calls aList, the side walls of aBody's 3D presentation, in the body's transform; a
/// revolution's walls are drawn about its axis.
void DrawSideList(const CBody& aBody, unsigned aList);

} // namespace ContourSpace
