#include "contour/model/mesh.h"

#include "contour/model/geomfunc.h"

#include <algorithm>
#include <cmath>

namespace ContourSpace
{

// --- marks, nodes -------------------------------------------------------------------------------

void CMarks::AddMark(void* aMark)
{
    if (std::find(m_marks.begin(), m_marks.end(), aMark) == m_marks.end())
        m_marks.push_back(aMark);
}

void CMarks::AddMarks(const std::vector<void*>& aMarks)
{
    for (void* m : aMarks)
        AddMark(m);
}

void CMarks::RemoveMark(void* aMark)
{
    const auto it = std::find(m_marks.begin(), m_marks.end(), aMark);
    if (it != m_marks.end())
        m_marks.erase(it);
}

bool CMeshNode::IsNear(CDblPoint p, double aTolX, double aTolY) const
{
    return PointInBox(m_x, m_y, p.x, p.y, aTolX, aTolY);
}

bool CMeshNodes::FindNodeNearPoint(CDblPoint p, int* aNode, double aTolX, double aTolY) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->IsNear(p, aTolX, aTolY))
        {
            *aNode = i;
            return true;
        }
    *aNode = -1;
    return false;
}

void CMeshNodes::NodesInRect(const CDblRect& aRect, CArray<int>& aOut) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->IsInRect(aRect))
            aOut.Add(i);
}

void CMeshNodes::GetExtents(double aBlock[10]) const
{
    for (const auto& n : m_nodes)
    {
        aBlock[CBodySize::MaxX] = std::max(aBlock[CBodySize::MaxX], n->GetX());
        aBlock[CBodySize::MinX] = std::min(aBlock[CBodySize::MinX], n->GetX());
        aBlock[CBodySize::MaxY] = std::max(aBlock[CBodySize::MaxY], n->GetY());
        aBlock[CBodySize::MinY] = std::min(aBlock[CBodySize::MinY], n->GetY());
    }
}

double CMeshNodes::MinX() const
{
    double v = kHugeValue;
    for (const auto& n : m_nodes)
        v = std::min(v, n->GetX());
    return v;
}

double CMeshNodes::MaxX() const
{
    double v = -kHugeValue;
    for (const auto& n : m_nodes)
        v = std::max(v, n->GetX());
    return v;
}

double CMeshNodes::MinY() const
{
    double v = kHugeValue;
    for (const auto& n : m_nodes)
        v = std::min(v, n->GetY());
    return v;
}

double CMeshNodes::MaxY() const
{
    double v = -kHugeValue;
    for (const auto& n : m_nodes)
        v = std::max(v, n->GetY());
    return v;
}

COLORREF CMeshNodes::GetColor() const
{
    COLORREF c = 0;
    for (const auto& n : m_nodes)
        c |= n->GetColor();
    return c;
}

void CMeshNodes::SetColor(COLORREF c)
{
    for (const auto& n : m_nodes)
        n->SetColor(c);
}

void CMeshNodes::ClearSelection()
{
    for (const auto& n : m_nodes)
        n->Deselect();
}

void GetNodesCentre(const CMeshNodes* aNodes, double* aCx, double* aCy)
{
    *aCx = (aNodes->MinX() + aNodes->MaxX()) / 2;
    *aCy = (aNodes->MinY() + aNodes->MaxY()) / 2;
}

void SetExtentsFromNodes(const CMeshNodes& aNodes, double aBlock[12])
{
    aBlock[CBodySize::MaxX] = aBlock[CBodySize::MaxY] = -kHugeValue;
    aBlock[CBodySize::MinX] = aBlock[CBodySize::MinY] = kHugeValue;
    aNodes.GetExtents(aBlock);
    aBlock[10] = (aBlock[CBodySize::MaxX] - aBlock[CBodySize::MinX]) / 2;
    aBlock[11] = (aBlock[CBodySize::MaxY] - aBlock[CBodySize::MinY]) / 2;
}

// --- element edges ------------------------------------------------------------------------------

bool CMeshElementEdge::HasSegment(unsigned a, unsigned b) const
{
    const int n = GetNodeCount();
    if (n != 2 && n != 3)
        return false;
    for (int i = 0; i + 1 < n; ++i)
        if ((m_nodes[i] == a && m_nodes[i + 1] == b) || (m_nodes[i] == b && m_nodes[i + 1] == a))
            return true;
    return false;
}

bool CMeshElementEdge::IsNearPoint(CDblPoint p, int* aSegment, const CMeshNodes* aNodes, double aTolX,
                                   double aTolY) const
{
    const double tol = Hypot(aTolX, aTolY);
    for (int i = 0; i + 1 < GetNodeCount(); ++i)
        if (PointNearSegmentPts(aNodes->GetPoint(m_nodes[i]), aNodes->GetPoint(m_nodes[i + 1]), p, tol))
        {
            *aSegment = i;
            return true;
        }
    *aSegment = -1;
    return false;
}

bool CMeshElementEdge::IsNearPointTol(const CMeshNodes* aNodes, CDblPoint p, double aTol) const
{
    for (int i = 0; i + 1 < GetNodeCount(); ++i)
        if (PointNearSegmentPts(aNodes->GetPoint(m_nodes[i]), aNodes->GetPoint(m_nodes[i + 1]), p, aTol))
            return true;
    return false;
}

bool CMeshElementEdge::FindEndNear(CDblPoint p, int* aNode, const CMeshNodes* aNodes, double aTolX,
                                   double aTolY) const
{
    *aNode = -1;
    if (GetNodeCount() == 0)
        return false;
    for (unsigned index : {m_nodes[0], m_nodes[GetNodeCount() - 1]})
    {
        const CDblPoint q = aNodes->GetPoint(index);
        if (PointsCoincide(q.x, q.y, p, aTolX, aTolY))
        {
            *aNode = static_cast<int>(index);
            return true;
        }
    }
    return false;
}

bool CMeshElementEdge::IsMidNear(CDblPoint p, const CMeshNodes* aNodes, double aTolX, double aTolY) const
{
    int segment = -1;
    return IsNearPoint(p, &segment, aNodes, aTolX, aTolY) && PointInBoxPt(GetMidPoint(aNodes), p, aTolX, aTolY);
}

bool CMeshElementEdge::IsPerpendicularFoot(CDblPoint p, CDblPoint aRef, int* aSegment, const CMeshNodes* aNodes,
                                           double aTolX, double aTolY) const
{
    *aSegment = -1;
    const double tol = Hypot(aTolX, aTolY);
    int near = -1;
    if (!IsNearPoint(p, &near, aNodes, aTolX, aTolY))
        return false;
    for (int i = 0; i + 1 < GetNodeCount(); ++i)
        if (PerpendicularFootNearPts(aNodes->GetPoint(m_nodes[i]), aNodes->GetPoint(m_nodes[i + 1]), aRef, p, tol))
        {
            *aSegment = i;
            return true;
        }
    return false;
}

CDblPoint CMeshElementEdge::GetFootInSegment(CDblPoint p, int aSegment, const CMeshNodes* aNodes) const
{
    CDblPoint f;
    if (ProjectPointOnLinePts(aNodes->GetPoint(GetNode(aSegment)), aNodes->GetPoint(GetNode(aSegment + 1)), p, &f))
        return f;
    return {0, 0};
}

CDblPoint CMeshElementEdge::GetFoot(CDblPoint p, int aSegment, const CMeshNodes* aNodes) const
{
    return ProjectPointOnLinePoint(aNodes->GetPoint(GetNode(aSegment)), aNodes->GetPoint(GetNode(aSegment + 1)), p);
}

std::vector<CDblPoint> CMeshElementEdge::GetPoints(const CMeshNodes* aNodes) const
{
    std::vector<CDblPoint> points;
    for (unsigned n : m_nodes)
        points.push_back(aNodes->GetPoint(n));
    return points;
}

CDblPoint CMeshElementEdge::GetMidPoint(const CMeshNodes* aNodes) const
{
    CDblPoint m;
    PolylineMidPoint(&m, GetPoints(aNodes));
    return m;
}

bool CMeshElementEdge::IsInRect(const CMeshNodes* aNodes, const CDblRect& aRect) const
{
    for (unsigned n : m_nodes)
        if (!aRect.Contains(aNodes->GetPoint(n)))
            return false;
    return true;
}

// --- elements -----------------------------------------------------------------------------------

CMeshElement::CMeshElement(const CMeshElement& aOther)
    : CMarks(aOther), m_key(aOther.m_key), m_excluded(aOther.m_excluded), m_edgeNodeTotal(aOther.m_edgeNodeTotal)
{
    CopyObjArray(m_edges, aOther.m_edges);
}

int CMeshElement::GetEdgeNodeTotal() const
{
    if (m_edgeNodeTotal == 0)
        for (const auto& e : m_edges)
            m_edgeNodeTotal += e->GetNodeCount();
    return m_edgeNodeTotal;
}

int CMeshElement::GetNodeCount() const
{
    switch (GetEdgeNodeTotal())
    {
    case 6: return 3;
    case 8: return 4;
    case 9: return 6;
    default: return 0;
    }
}

unsigned CMeshElement::GetNode(int i) const
{
    switch (GetNodeCount())
    {
    case 3:
    case 4: return GetEdge(i)->GetNode(0);
    case 6: return GetEdge(i / 2)->GetNode(i % 2);
    default: return 0;
    }
}

void CMeshElement::SetNode(int i, unsigned aIndex)
{
    switch (GetNodeCount())
    {
    case 3:
    case 4: GetEdge(i)->SetNode(0, aIndex); break;
    case 6: GetEdge(i / 2)->SetNode(i % 2, aIndex); break;
    default: break;
    }
}

void CMeshElement::CollectNodes(CUIntArray& aNodes) const
{
    for (const auto& e : m_edges)
        for (unsigned n : e->GetNodes())
            if (std::find(aNodes.begin(), aNodes.end(), n) == aNodes.end())
                aNodes.Add(n);
}

CMeshElementEdge* CMeshElement::FindEdge(unsigned a, unsigned b) const
{
    for (const auto& e : m_edges)
        if (e->HasSegment(a, b))
            return e.get();
    return nullptr;
}

bool CMeshElement::FindEdgeIndex(unsigned a, unsigned b, int* aEdge, int* aEdgeNodeCount) const
{
    for (int i = 0; i < GetEdgeCount(); ++i)
        if (GetEdge(i)->HasSegment(a, b))
        {
            *aEdge = i;
            *aEdgeNodeCount = GetEdge(i)->GetNodeCount();
            return true;
        }
    *aEdge = -1;
    return false;
}

namespace
{
/// The first index i of [0, n) for which aTest(i) holds, or -1.
template <class Test> int firstOf(int n, Test aTest)
{
    for (int i = 0; i < n; ++i)
        if (aTest(i))
            return i;
    return -1;
}
} // namespace

bool CMeshElement::FindEdgeNearPoint(CDblPoint p, int* aEdge, int* aSegment, const CMeshNodes* aNodes,
                                     double aTolX, double aTolY) const
{
    *aEdge = firstOf(GetEdgeCount(), [&](int i) { return GetEdge(i)->IsNearPoint(p, aSegment, aNodes, aTolX, aTolY); });
    return *aEdge >= 0;
}

bool CMeshElement::FindEdgeEndNear(CDblPoint p, int* aEdge, int* aNode, const CMeshNodes* aNodes, double aTolX,
                                   double aTolY) const
{
    *aEdge = firstOf(GetEdgeCount(), [&](int i) { return GetEdge(i)->FindEndNear(p, aNode, aNodes, aTolX, aTolY); });
    return *aEdge >= 0;
}

bool CMeshElement::FindEdgeMidNear(CDblPoint p, int* aEdge, const CMeshNodes* aNodes, double aTolX,
                                   double aTolY) const
{
    *aEdge = firstOf(GetEdgeCount(), [&](int i) { return GetEdge(i)->IsMidNear(p, aNodes, aTolX, aTolY); });
    return *aEdge >= 0;
}

bool CMeshElement::FindPerpendicularEdge(CDblPoint p, CDblPoint aRef, int* aEdge, int* aSegment,
                                         const CMeshNodes* aNodes, double aTolX, double aTolY) const
{
    *aEdge = firstOf(GetEdgeCount(),
                     [&](int i) { return GetEdge(i)->IsPerpendicularFoot(p, aRef, aSegment, aNodes, aTolX, aTolY); });
    return *aEdge >= 0;
}

CDblPoint CMeshElement::GetEdgePoint(CDblPoint p, int aEdge, int aSegment, const CMeshNodes* aNodes) const
{
    return GetEdge(aEdge)->GetFootInSegment(p, aSegment, aNodes);
}

CDblPoint CMeshElement::GetEdgePointAt(int aEdge, const CMeshNodes* aNodes) const
{
    return GetEdge(aEdge)->GetMidPoint(aNodes);
}

CDblPoint CMeshElement::GetEdgeFoot(CDblPoint p, int aEdge, int aSegment, const CMeshNodes* aNodes) const
{
    return GetEdge(aEdge)->GetFoot(p, aSegment, aNodes);
}

COLORREF CMeshElement::GetEdgeColor() const
{
    COLORREF c = 0;
    for (const auto& e : m_edges)
        c |= e->GetColor();
    return c;
}

void CMeshElement::SetEdgeColor(COLORREF c)
{
    for (const auto& e : m_edges)
        e->SetColor(c);
}

void CMeshElement::ClearEdgeSelection()
{
    for (const auto& e : m_edges)
        e->Deselect();
}

// --- element collection -------------------------------------------------------------------------

void CMeshElements::Copy(const CMeshElements& aOther)
{
    CopyObjArray(m_elements, aOther.m_elements);
    m_maxNodeCountCached = aOther.m_maxNodeCountCached;
    m_maxNodeCount = aOther.m_maxNodeCount;
    m_excludedCached = aOther.m_excludedCached;
    m_hasExcluded = aOther.m_hasExcluded;
}

int CMeshElements::GetMaxNodeCount() const
{
    if (!m_maxNodeCountCached)
    {
        m_maxNodeCount = 0;
        for (const auto& e : m_elements)
            m_maxNodeCount = std::max(m_maxNodeCount, e->GetNodeCount());
        m_maxNodeCountCached = true;
    }
    return m_maxNodeCount;
}

bool CMeshElements::HasFlaggedElements() const
{
    if (!m_excludedCached)
        for (const auto& e : m_elements)
            if (e->IsExcluded())
            {
                m_excludedCached = m_hasExcluded = true;
                break;
            }
    return m_hasExcluded;
}

void CMeshElements::CollectNodes(CUIntArray& aNodes) const
{
    for (const auto& e : m_elements)
        e->CollectNodes(aNodes);
}

CMeshElement* CMeshElements::FindEdge(unsigned a, unsigned b, CMeshElementEdge** aEdge) const
{
    for (const auto& e : m_elements)
        if ((*aEdge = e->FindEdge(a, b)) != nullptr)
            return e.get();
    return nullptr;
}

bool CMeshElements::FindEdgeIndex(unsigned a, unsigned b, int* aElement, int* aEdge, int* aEdgeNodeCount) const
{
    *aElement = firstOf(GetCount(), [&](int i) { return GetAt(i)->FindEdgeIndex(a, b, aEdge, aEdgeNodeCount); });
    return *aElement >= 0;
}

bool CMeshElements::FindEdgeNearPoint(CDblPoint p, int* aElement, int* aEdge, int* aSegment, const CMeshNodes* aNodes,
                                      double aTolX, double aTolY) const
{
    *aElement = firstOf(GetCount(),
                        [&](int i) { return GetAt(i)->FindEdgeNearPoint(p, aEdge, aSegment, aNodes, aTolX, aTolY); });
    if (*aElement < 0)
        *aEdge = -1;
    return *aElement >= 0;
}

bool CMeshElements::FindEdgeEndNear(CDblPoint p, int* aElement, int* aEdge, int* aNode, const CMeshNodes* aNodes,
                                    double aTolX, double aTolY) const
{
    *aElement = firstOf(GetCount(),
                        [&](int i) { return GetAt(i)->FindEdgeEndNear(p, aEdge, aNode, aNodes, aTolX, aTolY); });
    return *aElement >= 0;
}

bool CMeshElements::FindEdgeMidNear(CDblPoint p, int* aElement, int* aEdge, const CMeshNodes* aNodes, double aTolX,
                                    double aTolY) const
{
    *aElement = firstOf(GetCount(), [&](int i) { return GetAt(i)->FindEdgeMidNear(p, aEdge, aNodes, aTolX, aTolY); });
    return *aElement >= 0;
}

bool CMeshElements::FindEdgeNearPoint2(CDblPoint p, CDblPoint aRef, int* aElement, int* aEdge, int* aSegment,
                                       const CMeshNodes* aNodes, double aTolX, double aTolY) const
{
    *aElement = firstOf(GetCount(), [&](int i) {
        return GetAt(i)->FindPerpendicularEdge(p, aRef, aEdge, aSegment, aNodes, aTolX, aTolY);
    });
    return *aElement >= 0;
}

CDblPoint CMeshElements::GetEdgePoint(CDblPoint p, int aElement, int aEdge, int aSegment,
                                      const CMeshNodes* aNodes) const
{
    return GetAt(aElement)->GetEdgePoint(p, aEdge, aSegment, aNodes);
}

CDblPoint CMeshElements::GetEdgePointAt(int aElement, int aEdge, const CMeshNodes* aNodes) const
{
    return GetAt(aElement)->GetEdgePointAt(aEdge, aNodes);
}

CDblPoint CMeshElements::GetEdgePoint2(CDblPoint p, int aElement, int aEdge, int aSegment,
                                       const CMeshNodes* aNodes) const
{
    return GetAt(aElement)->GetEdgeFoot(p, aEdge, aSegment, aNodes);
}

COLORREF CMeshElements::GetEdgeColor() const
{
    COLORREF c = 0;
    for (const auto& e : m_elements)
        c |= e->GetEdgeColor();
    return c;
}

void CMeshElements::SetEdgeColor(COLORREF c)
{
    for (const auto& e : m_elements)
        e->SetEdgeColor(c);
}

void CMeshElements::ClearEdgeSelection()
{
    for (const auto& e : m_elements)
        e->ClearEdgeSelection();
}

} // namespace ContourSpace
