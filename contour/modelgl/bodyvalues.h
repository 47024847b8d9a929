// What the bodies that colour a mesh share: the range their values are normalised over, the
// shape weights of a point in an element, the ring order of the 3D walls, and drawing a flat
// fill at the ends of a 3D presentation and its side walls.
#pragma once

#include "contour/model/mesh.h"
#include "contour/model/outline.h"
#include "contour/model/splines.h"

#include <functional>
#include <memory>
#include <vector>

class CArchive;

namespace ContourSpace
{

class CBody;
class CColorManager;
class COpenGLChecker;
class CSim3DRotate;

/// A body's layer switch stored as one int32, or loaded (any value but 0 is on).
void SerializeSwitch(CArchive& ar, bool& aOn);

/// The range [aLower, aUpper] made safe to divide by. A placement without values (a bound
/// that is not finite or lies at +-kHugeValue) gives 0 .. 1. A range of zero width, and
/// without aRangeGiven one narrower than 1e-6, is widened to (upper - 1, upper).
void WidenValueRange(double& aLower, double& aUpper, bool aRangeGiven);

/// aRaw into aOut (resized to match), mapped linearly so that aLower gives 0 and aUpper 1;
/// clamped to 0..1 when aClamp.
void NormaliseValues(const std::vector<double>& aRaw, std::vector<double>& aOut, double aLower, double aUpper,
                     bool aClamp);
/// The smallest and the largest of aValues; kHugeValue and -kHugeValue without values.
void ValueExtremes(const std::vector<double>& aValues, double& aMin, double& aMax);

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

/// The four triangles a 6-node triangle (corner, mid-side, corner, ...) is filled by, as node
/// positions.
inline constexpr int kSixNodeFillTriangles[4][3] = {{0, 1, 5}, {1, 2, 3}, {3, 4, 5}, {1, 3, 5}};

/// glColor of a COLORREF.
void GlColour(COLORREF aColour);
/// The colour aMap gives material number aMaterial; white for -1 and for numbers it lacks.
COLORREF MaterialColourOf(const CColorManager& aMap, int aMaterial);
/// Deletes list aId when aRegistry (may be null) holds it; aId := 0.
void FreeRegisteredList(COpenGLChecker* aRegistry, unsigned& aId);

/// Compiles, into the list being built, the band fill of every element over the node
/// positions aNodes and the node values aValues (normalised to aMap's 0..1, one per node): a
/// 3-node triangle itself, a quadrilateral four triangles about the middle of its corners' box
/// (with their mean value), a 6-node triangle its four parts (0, 1, 5), (1, 2, 3), (3, 4, 5),
/// (1, 3, 5); other elements are left out. Excluded elements are flat in the map's
/// out-of-range grey. aRelief lifts every corner to z = its value, else z is 0. aStartAtZero
/// (the model gave the value range) leaves the parts below 0 undrawn.
void DrawElementBands(const CMeshElements& aElements, const CMeshNodes& aNodes, const std::vector<double>& aValues,
                      const CColorManager& aMap, bool aRelief, bool aStartAtZero);

/// The node of every ring position of the 3D presentation, ring by ring: per loop its first
/// node, then the second node of each of its edges; loops without edges give no ring.
std::vector<std::vector<int>> OutlineRings(const std::vector<tag_EDGES>& aLoops);
/// The rings of OutlineRings one after the other.
std::vector<int> OutlineRingNodes(const std::vector<tag_EDGES>& aLoops);

/// aModel's positions mapped into aBody's world plane (CBody::ModelToView) into aWorld, which
/// is made as a copy of aModel when missing and otherwise must hold as many nodes.
void MapNodesToView(const CBody& aBody, const CMeshNodes& aModel, std::unique_ptr<CMeshNodes>& aWorld);
/// aModel's splines mapped into aBody's world plane (CBody::ModelToView), with aModel's key.
std::unique_ptr<CSplines> MapSplinesToView(const CBody& aBody, const CSplines& aModel);

/// aBody's 3D view when it is a revolution; null when flat or extruded.
const CSim3DRotate* RevolutionOf(const CBody& aBody);
/// Flat, extruded, or revolved through less than a full turn: the two end faces show.
bool EndsShown(const CBody& aBody);

/// In the current transform: aDraw(false) at the start end and aDraw(true) at the far end of
/// aBody's 3D presentation, turned by the sweep of a revolution (about its axis) or at the
/// depth of an extrusion; aDraw(false) alone when flat. A full turn's ends are drawn too:
/// callers that must not draw them ask EndsShown.
void CallAtEnds(const CBody& aBody, const std::function<void(bool aFarEnd)>& aDraw);
/// CallAtEnds with list aFront at the start end and aBack at the far end.
void CallListsAtEnds(const CBody& aBody, unsigned aFront, unsigned aBack);
/// In the current transform: aList, the side walls of aBody's 3D presentation; a
/// revolution's walls are drawn about its axis.
void CallSideList(const CBody& aBody, unsigned aList);

/// CallListsAtEnds with aList at both ends in aBody's transform, when EndsShown.
void DrawListAtEnds(const CBody& aBody, unsigned aList);
/// CallSideList in aBody's transform.
void DrawSideList(const CBody& aBody, unsigned aList);

} // namespace ContourSpace
