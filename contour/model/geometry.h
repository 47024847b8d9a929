// CGeometry: the CAD description of a cross-section (points, polylines through them, arcs and
// circles, all referring to the points by index).
#pragma once

#include "contour/model/valuetypes.h"

namespace ContourSpace
{

struct CGeometryPoint
{
    CDblPoint GetPoint() const { return {x, y}; }
    double x = 0.0;
    double y = 0.0;
};

/// A circular arc, counter-clockwise from the start to the end angle (radians); an end
/// angle below the start passes angle 0.
struct CGeometryArc
{
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    int    startPoint = 0;    ///< index into the geometry's points
    int    endPoint = 0;
    int    centrePoint = 0;
    int    segmentCount = 0;  ///< for drawing
};

struct CGeometryCircle
{
    int    centrePoint = 0;
    double radius = 0.0;
};

/// A polyline as the indexes of its geometric points, in order.
class CGeometryPolyLine
{
public:
    void Add(int aPoint) { m_points.Add(aPoint); }
    int  GetCount() const { return m_points.GetSize(); }
    int  GetAt(int i) const { return m_points.GetAt(i); }
    /// Element 0 / the last one; an empty polyline raises the invalid-argument exception.
    int  FirstPoint() const { return m_points.GetAt(0); }
    int  LastPoint() const { return m_points.GetAt(m_points.GetSize() - 1); }
    const CArray<int>& GetPoints() const { return m_points; }

private:
    CArray<int> m_points;
};

/// Owns its four arrays' items; copies deeply.
class CGeometry
{
public:
    CGeometry() = default;
    CGeometry(const CGeometry& aOther) { CopyFrom(aOther); }
    CGeometry& operator=(const CGeometry&) = delete;
    void CopyFrom(const CGeometry& aOther);

    CTypedPtrArray<CGeometryPoint>    points;
    CTypedPtrArray<CGeometryPolyLine> polylines;
    CTypedPtrArray<CGeometryArc>      arcs;
    CTypedPtrArray<CGeometryCircle>   circles;

    CDblPoint GetPoint(int i) const { return points.GetAt(i)->GetPoint(); }
    CGeometryArc*    GetArc(int i) const { return arcs.GetAt(i); }
    CGeometryCircle* GetCircle(int i) const { return circles.GetAt(i); }

    /// Grows the box by every point that a polyline lists (free points are not measured).
    void GetPolylineExtents(CBodySize& aBox) const;
    /// Grows the box by each arc's end points and by every axis point (0, 90, 180, 270
    /// degrees) that lies on the arc.
    void GetArcExtents(CBodySize& aBox) const;
    double GetMaxX(bool aPoints, bool aPolylines, bool aArcs) const;
    double GetMinX(bool aPoints, bool aPolylines, bool aArcs) const;
    double GetMaxY(bool aPoints, bool aPolylines, bool aArcs) const;
    double GetMinY(bool aPoints, bool aPolylines, bool aArcs) const;

private:
    CBodySize extents(bool aPoints, bool aPolylines, bool aArcs) const;
};

void TranslatePointList(CTypedPtrArray<CGeometryPoint>& aPoints, double aDx, double aDy);
/// Turns every point about (cx, cy) and adds aAngle to the start and end angle of every arc.
void RotateGeometry(CGeometry* aGeometry, double aCx, double aCy, double aAngle);

} // namespace ContourSpace
