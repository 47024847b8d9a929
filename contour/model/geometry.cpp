#include "contour/model/geometry.h"

#include "contour/model/geomfunc.h"

#include <cmath>

namespace ContourSpace
{

void CGeometry::CopyFrom(const CGeometry& aOther)
{
    CopyObjArray(points, aOther.points);
    CopyObjArray(polylines, aOther.polylines);
    CopyObjArray(arcs, aOther.arcs);
    CopyObjArray(circles, aOther.circles);
}

void CGeometry::GetPolylineExtents(CBodySize& aBox) const
{
    for (const auto& line : polylines)
        for (int p : line->GetPoints())
            aBox.Grow(GetPoint(p));
}

void CGeometry::GetArcExtents(CBodySize& aBox) const
{
    for (const auto& arc : arcs)
    {
        const CDblPoint c = GetPoint(arc->centrePoint);
        const auto at = [&](double phi) { return CDblPoint(c.x + arc->radius * std::cos(phi), c.y + arc->radius * std::sin(phi)); };
        aBox.Grow(at(arc->startAngle));
        aBox.Grow(at(arc->endAngle));
        if (ArcSweep(arc->startAngle, arc->endAngle) == 0)
            continue;
        for (int k = 0; k < 4; ++k)
            if (AngleOnArc(k * kTwoPi / 4, arc->startAngle, arc->endAngle))
                aBox.Grow(at(k * kTwoPi / 4));
    }
}

CBodySize CGeometry::extents(bool aPoints, bool aPolylines, bool aArcs) const
{
    CBodySize box;
    box.StartGrowing();
    if (aPoints)
        for (const auto& p : points)
            box.Grow(p->GetPoint());
    if (aPolylines)
        GetPolylineExtents(box);
    if (aArcs)
        GetArcExtents(box);
    return box;
}

double CGeometry::GetMaxX(bool aPoints, bool aPolylines, bool aArcs) const
{
    return extents(aPoints, aPolylines, aArcs).v[CBodySize::MaxX];
}

double CGeometry::GetMinX(bool aPoints, bool aPolylines, bool aArcs) const
{
    return extents(aPoints, aPolylines, aArcs).v[CBodySize::MinX];
}

double CGeometry::GetMaxY(bool aPoints, bool aPolylines, bool aArcs) const
{
    return extents(aPoints, aPolylines, aArcs).v[CBodySize::MaxY];
}

double CGeometry::GetMinY(bool aPoints, bool aPolylines, bool aArcs) const
{
    return extents(aPoints, aPolylines, aArcs).v[CBodySize::MinY];
}

void TranslatePointList(CTypedPtrArray<CGeometryPoint>& aPoints, double aDx, double aDy)
{
    for (const auto& p : aPoints)
    {
        p->x += aDx;
        p->y += aDy;
    }
}

void RotateGeometry(CGeometry* aGeometry, double aCx, double aCy, double aAngle)
{
    for (const auto& p : aGeometry->points)
    {
        const CDblPoint q = RotatePoint(p->GetPoint(), aCx, aCy, aAngle);
        p->x = q.x;
        p->y = q.y;
    }
    for (const auto& arc : aGeometry->arcs)
    {
        arc->startAngle += aAngle;
        arc->endAngle += aAngle;
    }
}

} // namespace ContourSpace
