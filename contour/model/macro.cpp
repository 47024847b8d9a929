#include "contour/model/macro.h"

#include "contour/model/geomfunc.h"

#include <cmath>

namespace ContourSpace
{

// --- macro edges and points ---------------------------------------------------------------------

bool CMacroPoint::IsNear(CDblPoint p, const CGeometry& aGeometry, double aTolX, double aTolY) const
{
    return PointInBoxPt(aGeometry.GetPoint(geometryPoint), p, aTolX, aTolY);
}

bool CMacroEdges::FindMacroPointNear(CDblPoint p, int* aPoint, const CGeometry& aGeometry, double aTolX,
                                     double aTolY) const
{
    for (int i = 0; i < points.GetSize(); ++i)
        if (points[i]->IsNear(p, aGeometry, aTolX, aTolY))
        {
            *aPoint = i;
            return true;
        }
    *aPoint = -1;
    return false;
}

CDblPoint CMacroEdges::GetMacroPointPosition(int i, const CGeometry& aGeometry) const
{
    return aGeometry.GetPoint(points.GetAt(i)->geometryPoint);
}

COLORREF CMacroEdges::GetMacroPointColor() const
{
    COLORREF c = 0;
    for (const auto& p : points)
        c |= p->GetColor();
    return c;
}

void CMacroEdges::SetMacroPointColor(COLORREF c)
{
    for (const auto& p : points)
        p->SetColor(c);
}

// --- macro element edges ------------------------------------------------------------------------

bool CMacroElementEdge::ContainsKey(int aMacroEdge) const
{
    for (const auto& part : parts)
        if (part->macroEdge == aMacroEdge)
            return true;
    return false;
}

void CMacroElementEdge::ClearParts()
{
    for (const auto& part : parts)
        part->selected = 0;
}

void CMacroElementEdge::SetPartState(COLORREF c)
{
    for (const auto& part : parts)
        part->colour = c;
}

COLORREF CMacroElementEdge::GetPartState() const
{
    COLORREF c = 0;
    for (const auto& part : parts)
        c |= part->colour;
    return c;
}

namespace
{
/// The geometric entity of one macro edge, as the searches test it.
struct PartShape
{
    const CMacroEdge*      edge = nullptr;
    std::vector<CDblPoint> points;   ///< polyline points in order
    const CGeometryArc*    arc = nullptr;
    CDblPoint              centre;
};

PartShape shapeOf(int aMacroEdge, const CMacroEdges& aEdges, const CGeometry& aGeometry)
{
    PartShape s;
    s.edge = aEdges.edges.GetAt(aMacroEdge);
    if (s.edge->IsPolyline())
        for (int p : aGeometry.polylines.GetAt(s.edge->entityIndex)->GetPoints())
            s.points.push_back(aGeometry.GetPoint(p));
    else if (s.edge->IsArc())
    {
        s.arc = aGeometry.GetArc(s.edge->entityIndex);
        s.centre = aGeometry.GetPoint(s.arc->centrePoint);
    }
    return s;
}

/// True when some segment (a, b) of the polyline passes aTest.
template <class Test> bool anySegment(const std::vector<CDblPoint>& aPoints, Test aTest)
{
    for (size_t i = 0; i + 1 < aPoints.size(); ++i)
        if (aTest(aPoints[i], aPoints[i + 1]))
            return true;
    return false;
}

template <class PolylineTest, class ArcTest>
bool findPart(const CMacroElementEdge& aSide, int* aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry,
              PolylineTest aPolyline, ArcTest aArc)
{
    for (int i = 0; i < aSide.parts.GetSize(); ++i)
    {
        const PartShape s = shapeOf(aSide.GetPartKey(i), aEdges, aGeometry);
        if ((s.edge->IsPolyline() && anySegment(s.points, aPolyline)) || (s.edge->IsArc() && aArc(s)))
        {
            *aPart = i;
            return true;
        }
    }
    *aPart = -1;
    return false;
}

std::vector<double> coordinates(const std::vector<CDblPoint>& aPoints, double CDblPoint::*aAxis)
{
    std::vector<double> v;
    for (const auto& p : aPoints)
        v.push_back(p.*aAxis);
    return v;
}
} // namespace

bool CMacroElementEdge::FindNear(CDblPoint p, int* aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry,
                                 double aTolX, double aTolY) const
{
    const double tol = Hypot(aTolX, aTolY);
    return findPart(
        *this, aPart, aEdges, aGeometry, [&](CDblPoint a, CDblPoint b) { return PointNearSegmentPts(a, b, p, tol); },
        [&](const PartShape& s) {
            return ArcProjectionNearPt(s.centre, s.arc->radius, s.arc->startAngle, s.arc->endAngle, p, tol);
        });
}

bool CMacroElementEdge::FindMidNear(CDblPoint p, int* aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry,
                                    double aTolX, double aTolY) const
{
    return findPart(
        *this, aPart, aEdges, aGeometry,
        [&](CDblPoint a, CDblPoint b) { return PointInBoxPt({(a.x + b.x) / 2, (a.y + b.y) / 2}, p, aTolX, aTolY); },
        [&](const PartShape& s) {
            const CDblPoint m = ArcMidPoint(s.centre.x, s.centre.y, s.arc->radius, s.arc->startAngle, s.arc->endAngle);
            return PointInBoxPt(m, p, aTolX, aTolY);
        });
}

bool CMacroElementEdge::FindPerpendicular(CDblPoint p, CDblPoint aRef, int* aPart, const CMacroEdges& aEdges,
                                          const CGeometry& aGeometry, double aTolX, double aTolY) const
{
    const double tol = Hypot(aTolX, aTolY);
    return findPart(
        *this, aPart, aEdges, aGeometry,
        [&](CDblPoint a, CDblPoint b) { return PerpendicularFootNearPts(a, b, aRef, p, tol); },
        [&](const PartShape& s) {
            return IsNearArc(p, aRef, s.centre, s.arc->radius, s.arc->startAngle, s.arc->endAngle, tol);
        });
}

CDblPoint CMacroElementEdge::Foot(CDblPoint p, int aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry) const
{
    const PartShape s = shapeOf(GetPartKey(aPart), aEdges, aGeometry);
    CDblPoint out;
    if (s.edge->IsPolyline())
        ProjectPointOnPolyline(&out, p, coordinates(s.points, &CDblPoint::x), coordinates(s.points, &CDblPoint::y));
    else if (s.edge->IsArc())
        ProjectOnArcPt(s.centre, s.arc->radius, s.arc->startAngle, s.arc->endAngle, p, &out);
    return out;
}

CDblPoint CMacroElementEdge::MidPoint(CDblPoint p, int aPart, const CMacroEdges& aEdges,
                                      const CGeometry& aGeometry) const
{
    const PartShape s = shapeOf(GetPartKey(aPart), aEdges, aGeometry);
    CDblPoint out;
    if (s.edge->IsPolyline())
        NearestSegmentMidPoint(&out, p, s.points);
    else if (s.edge->IsArc())
        ArcMidPointPt(&out, s.centre.x, s.centre.y, s.arc->radius, s.arc->startAngle, s.arc->endAngle);
    return out;
}

CDblPoint CMacroElementEdge::Projection(CDblPoint p, int aPart, const CMacroEdges& aEdges,
                                        const CGeometry& aGeometry) const
{
    const PartShape s = shapeOf(GetPartKey(aPart), aEdges, aGeometry);
    CDblPoint out;
    if (s.edge->IsPolyline())
        ProjectPointOnPolyline(&out, p, coordinates(s.points, &CDblPoint::x), coordinates(s.points, &CDblPoint::y));
    else if (s.edge->IsArc())
        ProjectOnCirclePt(&out, p, s.centre, s.arc->radius);
    return out;
}

// --- point in polygon ---------------------------------------------------------------------------

int PointInPolygon(const double* aXs, const double* aYs, int n, double aPx, double aPy)
{
    constexpr double kTol = 1e-10;
    if (n <= 1)
        return 0;
    int count = 0;
    for (int i = 0; i < n; ++i)
    {
        const int j = (i + 1) % n;
        const double x0 = aXs[i], y0 = aYs[i], x1 = aXs[j], y1 = aYs[j];
        if ((aPy <= y0 && aPy < y1) || (aPy >= y0 && aPy > y1) || (aPx > x0 && aPx > x1))
            continue;
        if (aPx >= std::min(x0, x1) && aPx <= std::max(x0, x1))
        {
            bool on;
            if (x1 == x0 || aPx == x0)
                on = std::abs(x1 - aPx) <= kTol;
            else
                on = std::abs((y1 - y0) / (x1 - x0) - (aPy - y0) / (aPx - x0)) <= kTol;
            if (on)
                return 2;
        }
        if (y1 == y0)
            continue;
        const double xi = x0 + (x1 - x0) * (aPy - y0) / (y1 - y0);
        if (std::abs(aPx - xi) <= kTol)
            return 2;
        bool counts = true;
        if (y1 == aPy)
        {
            // The ray passes the end vertex: count only where the polygon crosses the line.
            counts = false;
            if (y0 != aPy)
                for (int k = 1; k < n; ++k)
                {
                    const double yk = aYs[(j + k) % n];
                    if (yk != aPy)
                    {
                        counts = (y0 < aPy) != (yk < aPy);
                        break;
                    }
                }
        }
        if (counts && aPx <= xi)
            ++count;
    }
    return count % 2;
}

// --- macro elements -----------------------------------------------------------------------------

CMacroElement::CMacroElement(const CMacroElement& aOther)
    : subMesh(std::make_unique<CMeshElements>(*aOther.subMesh))
{
    CopyObjArray(edges, aOther.edges);
}

void AppendPolygonEdges(std::vector<CPolygonEdge>& aOut, const CMacroEdge& aEdge, const CGeometry& aGeometry)
{
    if (aEdge.IsPolyline())
    {
        const CGeometryPolyLine* line = aGeometry.polylines.GetAt(aEdge.entityIndex);
        for (int i = 0; i + 1 < line->GetCount(); ++i)
        {
            const int q0 = line->GetAt(i), q1 = line->GetAt(i + 1);
            const CDblPoint a = aGeometry.GetPoint(q0), b = aGeometry.GetPoint(q1);
            aOut.push_back({CPolygonPoint(a.x, a.y, q0), CPolygonPoint(b.x, b.y, q1), {}});
        }
    }
    else if (aEdge.IsArc())
    {
        const CGeometryArc* arc = aGeometry.GetArc(aEdge.entityIndex);
        const CDblPoint c = aGeometry.GetPoint(arc->centrePoint);
        const CDblPoint S = aGeometry.GetPoint(arc->startPoint), T = aGeometry.GetPoint(arc->endPoint);
        CPolygonEdge piece{CPolygonPoint(S.x, S.y, arc->startPoint), CPolygonPoint(T.x, T.y, arc->endPoint), {}};
        const double sweep = ArcSweep(arc->startAngle, arc->endAngle);
        const int n = ArcStepCount(arc->startAngle, arc->endAngle);
        if (sweep > 0 && n > 1)  // a zero-length arc has no samples
        {
            const double a1 = arc->startAngle + sweep;
            const bool forwards = std::abs(T.x - (c.x + arc->radius * std::cos(a1))) <= 1e-6 &&
                                  std::abs(T.y - (c.y + arc->radius * std::sin(a1))) <= 1e-6;
            for (int i = 0; i < n; ++i)
            {
                const int k = forwards ? i : n - 1 - i;
                const double phi = arc->startAngle + sweep * k / (n - 1);
                piece.points.emplace_back(c.x + arc->radius * std::cos(phi), c.y + arc->radius * std::sin(phi), -1);
            }
        }
        aOut.push_back(std::move(piece));
    }
}

namespace
{
bool shareEnd(const CPolygonEdge& a, const CPolygonEdge& b)
{
    return a.start.value == b.start.value || a.start.value == b.end.value || a.end.value == b.start.value ||
           a.end.value == b.end.value;
}

void writeEdge(const CPolygonEdge& e, bool aForwards, std::vector<CPolygonPoint>& aOut)
{
    if (aForwards)
    {
        aOut.push_back(e.start);
        aOut.insert(aOut.end(), e.points.begin(), e.points.end());
        aOut.push_back(e.end);
    }
    else
    {
        aOut.push_back(e.end);
        aOut.insert(aOut.end(), e.points.rbegin(), e.points.rend());
        aOut.push_back(e.start);
    }
}
} // namespace

void ChainPolygonEdges(std::vector<CPolygonEdge>& aEdges, std::vector<CPolygonPoint>& aOut)
{
    const size_t count = aEdges.size();
    for (size_t i = 0; i + 1 < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (shareEnd(aEdges[i], aEdges[j]))
                std::swap(aEdges[i + 1], aEdges[j]);
    for (size_t k = 1; k < count; ++k)
    {
        const CPolygonEdge& q = aEdges[k - 1];
        const CPolygonEdge& s = aEdges[k];
        if (q.start.value == s.start.value || q.start.value == s.end.value)
            writeEdge(q, false, aOut);
        else if (q.end.value == s.start.value || q.end.value == s.end.value)
            writeEdge(q, true, aOut);
    }
    if (count == 0)
        return;
    const CPolygonEdge& last = aEdges[count - 1];
    if (aOut.empty() || last.start.value == aOut.back().value)
        writeEdge(last, true, aOut);
    else if (last.end.value == aOut.back().value)
        writeEdge(last, false, aOut);
}

void RemoveDuplicatePoints(std::vector<CPolygonPoint>& aPoints)
{
    if (aPoints.size() < 2)
        return;
    for (size_t i = 0; i + 1 < aPoints.size();)
        if (aPoints[i].value != -1 && aPoints[i].value == aPoints[i + 1].value)
            aPoints.erase(aPoints.begin() + long(i));
        else
            ++i;
    if (aPoints.size() >= 2 && aPoints.front().value != -1 && aPoints.front().value == aPoints.back().value)
        aPoints.pop_back();
}

std::vector<CPolygonPoint> CMacroElement::BuildPolygon(const CMacroEdges& aEdges, const CGeometry& aGeometry) const
{
    std::vector<CPolygonEdge> pieces;
    for (const auto& side : edges)
        for (int i = 0; i < side->parts.GetSize(); ++i)
            AppendPolygonEdges(pieces, *aEdges.edges.GetAt(side->GetPartKey(i)), aGeometry);
    std::vector<CPolygonPoint> polygon;
    ChainPolygonEdges(pieces, polygon);
    RemoveDuplicatePoints(polygon);
    return polygon;
}

namespace
{
/// The first side of the element whose search aFind(side, part) hits; aEdge = its index or -1.
template <class Find> bool firstSide(const CMacroElement& aElement, int& aEdge, int& aPart, Find aFind)
{
    for (int i = 0; i < aElement.edges.GetSize(); ++i)
        if (aFind(*aElement.edges[i], &aPart))
        {
            aEdge = i;
            return true;
        }
    aEdge = -1;
    return false;
}
} // namespace

bool CMacroElement::FindMacroEdgeNear(CDblPoint p, int& aEdge, int& aPart, const CMacroEdges& aEdges,
                                      const CGeometry& aGeometry, double aTx, double aTy) const
{
    return firstSide(*this, aEdge, aPart, [&](const CMacroElementEdge& e, int* part) {
        return e.FindNear(p, part, aEdges, aGeometry, aTx, aTy);
    });
}

bool CMacroElement::FindEdgeNearPoint3(CDblPoint p, int& aEdge, int& aPart, const CMacroEdges& aEdges,
                                       const CGeometry& aGeometry, double aTx, double aTy) const
{
    return firstSide(*this, aEdge, aPart, [&](const CMacroElementEdge& e, int* part) {
        return e.FindMidNear(p, part, aEdges, aGeometry, aTx, aTy);
    });
}

bool CMacroElement::FindEdgeNearPoint4(CDblPoint p, CDblPoint aRef, int& aEdge, int& aPart, const CMacroEdges& aEdges,
                                       const CGeometry& aGeometry, double aTx, double aTy) const
{
    return firstSide(*this, aEdge, aPart, [&](const CMacroElementEdge& e, int* part) {
        return e.FindPerpendicular(p, aRef, part, aEdges, aGeometry, aTx, aTy);
    });
}

CDblPoint CMacroElement::GetEdgePoint(CDblPoint p, int aEdge, int aPart, const CMacroEdges& aEdges,
                                      const CGeometry& aGeometry) const
{
    return edges.GetAt(aEdge)->Foot(p, aPart, aEdges, aGeometry);
}

CDblPoint CMacroElement::GetEdgePoint3(CDblPoint p, int aEdge, int aPart, const CMacroEdges& aEdges,
                                       const CGeometry& aGeometry) const
{
    return edges.GetAt(aEdge)->MidPoint(p, aPart, aEdges, aGeometry);
}

CDblPoint CMacroElement::GetEdgePoint4(CDblPoint p, int aEdge, int aPart, const CMacroEdges& aEdges,
                                       const CGeometry& aGeometry) const
{
    return edges.GetAt(aEdge)->Projection(p, aPart, aEdges, aGeometry);
}

void CMacroElement::ResetMacroEdgeMarks() { SetMacroEdgeSelection(0); }

void CMacroElement::SetMacroEdgeSelection(int aValue)
{
    for (const auto& side : edges)
        for (const auto& part : side->parts)
            part->selected = aValue;
}

int CMacroElement::GetMacroEdgeSelection() const
{
    int v = 0;
    for (const auto& side : edges)
        for (const auto& part : side->parts)
            v |= part->selected;
    return v;
}

bool CMacroElement::ContainsItem(int aMacroEdge) const
{
    for (const auto& side : edges)
        if (side->ContainsKey(aMacroEdge))
            return true;
    return false;
}

// --- collection ---------------------------------------------------------------------------------

int CMacroElements::GetSubElementCount() const
{
    int n = 0;
    for (const auto& e : m_elements)
        n += e->subMesh->GetCount();
    return n;
}

bool CMacroElements::FindGroupOfElement(int aGlobal, CMacroElement*& aElement, int& aLocal) const
{
    int sum = 0;
    for (const auto& e : m_elements)
    {
        aElement = e.get();
        const int size = e->subMesh->GetCount();
        if (sum <= aGlobal && aGlobal < sum + size)
        {
            aLocal = aGlobal - sum;
            return true;
        }
        sum += size;
    }
    return false;
}

CMeshElement* CMacroElements::GetElementByGlobalIndex(int aGlobal) const
{
    CMacroElement* element = nullptr;
    int local = -1;
    return FindGroupOfElement(aGlobal, element, local) ? element->subMesh->GetAt(local) : nullptr;
}

void CMacroElements::ClearReferenceSelection()
{
    for (const auto& e : m_elements)
        e->SetMacroEdgeSelection(0);
}

void CMacroElements::SetReferenceColor(COLORREF c)
{
    for (const auto& e : m_elements)
        for (const auto& side : e->edges)
            side->SetPartState(c);
}

COLORREF CMacroElements::GetReferenceColor() const
{
    COLORREF c = 0;
    for (const auto& e : m_elements)
        for (const auto& side : e->edges)
            c |= side->GetPartState();
    return c;
}

COLORREF CMacroElements::GetElementEdgeColor() const
{
    COLORREF c = 0;
    for (const auto& e : m_elements)
        c |= e->subMesh->GetEdgeColor();
    return c;
}

void CMacroElements::SetElementEdgeColor(COLORREF c)
{
    for (const auto& e : m_elements)
        e->subMesh->SetEdgeColor(c);
}

bool CMacroElements::IsInExactlyOne(int aMacroEdge) const
{
    int holders = 0;
    for (const auto& e : m_elements)
        holders += e->ContainsItem(aMacroEdge) ? 1 : 0;
    return holders == 1;
}

namespace
{
/// Calls aVisit(global element index, edge index, edge) for every sub-mesh element edge.
template <class Visit> void forEachEdge(const CMacroElements& aElements, Visit aVisit)
{
    int global = 0;
    for (const auto& macro : aElements)
        for (const auto& element : *macro->subMesh)
        {
            for (int k = 0; k < element->GetEdgeCount(); ++k)
                aVisit(global, k, *element->GetEdge(k));
            ++global;
        }
}
} // namespace

void CMacroElements::CollectSelectedEdges(CElementEdgeArray& aOut, int aValue) const
{
    forEachEdge(*this, [&](int g, int k, const CMeshElementEdge& e) {
        if (e.IsSelected())
            aOut.Add(CElementEdge(g, k, e.GetNodeCount(), aValue));
    });
}

void CMacroElements::CollectEdgesNearPoint(CDblPoint p, double aTx, double aTy, const CMeshNodes* aNodes,
                                           CElementEdgeArray& aOut, int aValue) const
{
    forEachEdge(*this, [&](int g, int k, const CMeshElementEdge& e) {
        int segment = -1;
        if (e.IsNearPoint(p, &segment, aNodes, aTx, aTy))
            aOut.Add(CElementEdge(g, k, e.GetNodeCount(), aValue));
    });
}

void CMacroElements::CollectEdgesInRect(const CDblRect& aRect, const CMeshNodes* aNodes, CElementEdgeArray& aOut,
                                        int aValue) const
{
    forEachEdge(*this, [&](int g, int k, const CMeshElementEdge& e) {
        if (e.IsInRect(aNodes, aRect))
            aOut.Add(CElementEdge(g, k, e.GetNodeCount(), aValue));
    });
}

template <class Search> bool CMacroElements::globalSearch(int& aElement, Search aSearch) const
{
    int offset = 0;
    for (const auto& e : m_elements)
    {
        int local = -1;
        if (aSearch(*e->subMesh, &local))
        {
            aElement = local + offset;
            return true;
        }
        offset += e->subMesh->GetCount();
    }
    aElement = -1;
    return false;
}

bool CMacroElements::FindEdgeNearPoint(CDblPoint p, int& aElement, int& aEdge, int& aSegment,
                                       const CMeshNodes* aNodes, double aTx, double aTy) const
{
    const bool found = globalSearch(aElement, [&](const CMeshElements& m, int* local) {
        return m.FindEdgeNearPoint(p, local, &aEdge, &aSegment, aNodes, aTx, aTy);
    });
    if (!found)
        aEdge = -1;
    return found;
}

bool CMacroElements::FindEdgeEndNear(CDblPoint p, int& aElement, int& aEdge, int& aNode, const CMeshNodes* aNodes,
                                     double aTx, double aTy) const
{
    return globalSearch(aElement, [&](const CMeshElements& m, int* local) {
        return m.FindEdgeEndNear(p, local, &aEdge, &aNode, aNodes, aTx, aTy);
    });
}

bool CMacroElements::FindEdgeMidNear(CDblPoint p, int& aElement, int& aEdge, const CMeshNodes* aNodes, double aTx,
                                     double aTy) const
{
    return globalSearch(aElement, [&](const CMeshElements& m, int* local) {
        return m.FindEdgeMidNear(p, local, &aEdge, aNodes, aTx, aTy);
    });
}

bool CMacroElements::FindEdgeNearPoint2(CDblPoint p, CDblPoint aRef, int& aElement, int& aEdge, int& aSegment,
                                        const CMeshNodes* aNodes, double aTx, double aTy) const
{
    return globalSearch(aElement, [&](const CMeshElements& m, int* local) {
        return m.FindEdgeNearPoint2(p, aRef, local, &aEdge, &aSegment, aNodes, aTx, aTy);
    });
}

CDblPoint CMacroElements::GetEdgePointAt(int aGlobal, int aEdge, const CMeshNodes* aNodes) const
{
    const CMeshElement* e = GetElementByGlobalIndex(aGlobal);
    return e ? e->GetEdgePointAt(aEdge, aNodes) : CDblPoint();
}

CDblPoint CMacroElements::GetEdgePoint2(int aGlobal, int aEdge, int aSegment, CDblPoint aRef,
                                        const CMeshNodes* aNodes) const
{
    const CMeshElement* e = GetElementByGlobalIndex(aGlobal);
    return e ? e->GetEdgeFoot(aRef, aEdge, aSegment, aNodes) : CDblPoint();
}

namespace
{
template <class Find> bool firstElement(const CMacroElements& aElements, int& aElement, Find aFind)
{
    for (int i = 0; i < aElements.GetCount(); ++i)
        if (aFind(*aElements.GetAt(i)))
        {
            aElement = i;
            return true;
        }
    aElement = -1;
    return false;
}
} // namespace

bool CMacroElements::FindMacroEdgeNear(CDblPoint p, int& aElement, int& aEdge, int& aPart, const CMacroEdges& aEdges,
                                       const CGeometry& aGeometry, double aTx, double aTy) const
{
    return firstElement(*this, aElement, [&](const CMacroElement& e) {
        return e.FindMacroEdgeNear(p, aEdge, aPart, aEdges, aGeometry, aTx, aTy);
    });
}

bool CMacroElements::FindEdgeNearPoint3(CDblPoint p, int& aElement, int& aEdge, int& aPart, const CMacroEdges& aEdges,
                                        const CGeometry& aGeometry, double aTx, double aTy) const
{
    return firstElement(*this, aElement, [&](const CMacroElement& e) {
        return e.FindEdgeNearPoint3(p, aEdge, aPart, aEdges, aGeometry, aTx, aTy);
    });
}

bool CMacroElements::FindEdgeNearPoint4(CDblPoint p, CDblPoint aRef, int& aElement, int& aEdge, int& aPart,
                                        const CMacroEdges& aEdges, const CGeometry& aGeometry, double aTx,
                                        double aTy) const
{
    return firstElement(*this, aElement, [&](const CMacroElement& e) {
        return e.FindEdgeNearPoint4(p, aRef, aEdge, aPart, aEdges, aGeometry, aTx, aTy);
    });
}

} // namespace ContourSpace
