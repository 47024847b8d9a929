// Small value types of the contour viewer: rectangles, extents records, element-edge
// references, and the free functions on angles, points and their arrays.
#pragma once

#include "contour/model/dblpoint.h"
#include "platform/collections.h"

#include <cstdint>
#include <limits>

namespace ContourSpace
{

/// Plain unsigned values: node lists of edges, index maps.
using CUIntArray = CArray<unsigned>;
/// An owning array of points (the array deletes what it holds).
using CDblPointArray = CTypedPtrArray<CDblPoint>;

/// Replaces aDst's items by new copies of aSrc's, in order: the deep copy of every owning
/// array of the viewer.
template <class T> void CopyObjArray(CTypedPtrArray<T>& aDst, const CTypedPtrArray<T>& aSrc)
{
    aDst.RemoveAll();
    for (const auto& item : aSrc)
        aDst.Add(std::make_unique<T>(*item));
}

/// The largest finite double: the start of every running minimum (and, negated, maximum).
inline constexpr double kHugeValue = std::numeric_limits<double>::max();

/// A point of a macro element's outline with the geometric point index it came from (-1 for
/// an arc sample).
class CPolygonPoint : public CDblPoint
{
public:
    CPolygonPoint() = default;
    CPolygonPoint(double aX, double aY, int aValue) : CDblPoint(aX, aY), value(aValue) {}

    std::int32_t value = -1;
};

/// An axis-parallel rectangle of the world plane from two corners in any order (not
/// normalised).
class CDblRect
{
public:
    CDblRect() = default;
    CDblRect(CDblPoint aP1, CDblPoint aP2) : x1(aP1.x), x2(aP2.x), y1(aP1.y), y2(aP2.y) {}

    /// True when p lies between the corners on both axes, bounds included.
    bool Contains(CDblPoint p) const;

    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

/// Extents record: ten doubles, the layout of the model's placement block.
struct CBodySize
{
    enum Index { MaxX = 0, MinX = 1, MaxY = 4, MinY = 5, MaxValue = 8, MinValue = 9 };

    /// Maxima at -kHugeValue and minima at +kHugeValue, ready to grow.
    void StartGrowing();
    /// Widens the x and y extents by p.
    void Grow(CDblPoint p);
    /// Widens the value extents by v.
    void GrowValue(double v);

    double v[10] = {};
};

/// One edge of one mesh element of one body. Compared field by field.
struct CElementEdge
{
    CElementEdge() = default;
    CElementEdge(int aElement, int aEdge, int aEdgeNodeCount, int aBodyId)
        : element(aElement), edge(aEdge), bodyId(aBodyId), edgeNodeCount(aEdgeNodeCount) {}
    bool operator==(const CElementEdge&) const = default;

    std::int32_t element = -1;        ///< index in the body's CMeshElements
    std::int32_t edge = -1;           ///< edge index inside the element
    std::int32_t bodyId = -1;         ///< object id of the body
    std::int32_t edgeNodeCount = -1;  ///< 2 or 3
};
using CElementEdgeArray = CArray<CElementEdge>;

int  CopyElementEdgeArray(CElementEdgeArray& aDst, const CElementEdgeArray& aSrc);
bool EqualElementEdgeArrays(const CElementEdgeArray& a, const CElementEdgeArray& b);
bool ContainsElementEdge(const CElementEdgeArray& aArray, const CElementEdge& aEdge);

/// Replaces aDst's points by new copies of aSrc's.
void CopyPointArray(CDblPointArray& aDst, const CDblPointArray& aSrc);
void TranslatePoints(CDblPointArray& aPoints, double aDx, double aDy);
/// p turned about (cx, cy) by aAngle radians, counter-clockwise.
CDblPoint RotatePoint(CDblPoint p, double aCx, double aCy, double aAngle);
/// Turns every point about (cx, cy) by aAngle radians, counter-clockwise.
void RotatePoints(CDblPointArray& aPoints, double aCx, double aCy, double aAngle);
int  CopyUIntArray(CUIntArray& aDst, const CUIntArray& aSrc);

// --- angles (radians) and points ------------------------------------------------------------
inline constexpr double kTwoPi = 6.283185307179586;

double VectorAngle(double aX, double aY);
double VectorAngleInt(int aX, int aY);
double PointAngle(CDblPoint p);
/// atan2 moved into [0, 2pi); (0, 0) gives 0.
double FullAngle(double aX, double aY);
double PolarX(double aR, double aAngle);
double PolarY(double aR, double aAngle);
/// Brings the angle into [0, 2pi). A non-finite angle is left as it is.
void      NormalizeAngle(double& aAngle);
CDblPoint ArcMidPoint(double aCx, double aCy, double aR, double aA1, double aA2);
/// The point at distance aR from the centre towards (px, py).
CDblPoint ProjectOnCircle(double aPx, double aPy, double aCx, double aCy, double aR);
bool PointInBox(double aX, double aY, double aPx, double aPy, double aTolX, double aTolY);
bool MidPointInBox(double aX1, double aY1, double aX2, double aY2, double aPx, double aPy, double aTol);

} // namespace ContourSpace
