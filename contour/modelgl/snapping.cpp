#include "contour/modelgl/snapping.h"

#include "contour/model/geomfunc.h"
#include "contour/model/geometry.h"
#include "contour/model/macro.h"
#include "contour/model/mesh.h"
#include "contour/modelgl/body.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/pagedraw.h"
#include "contour/modelgl/plothost.h"

#include <cmath>
#include <mutex>

namespace ContourSpace
{

namespace
{
/// The snap reach in pixels.
constexpr int kSnapPixels = 2;
/// Half size of the outline's cross in pixels.
constexpr int kCrossHalf = 3;
/// Below this, 1 - |cos| of two outline edges calls them collinear.
constexpr double kCollinear = 2.220446049250313e-15;

/// The first outline edge (loop, edge) that passes within aRadius of p; false when none.
bool FindLoopEdgeNear(const CSnapSource& s, CDblPoint p, double aRadius, int& aLoop, int& aEdge)
{
    for (int l = 0; l < static_cast<int>(s.loops->size()); ++l)
    {
        const auto& edges = (*s.loops)[l].edges;
        for (int e = 0; e < static_cast<int>(edges.size()); ++e)
            if (PointNearSegmentPts(s.nodes->GetPoint(edges[e].firstNode), s.nodes->GetPoint(edges[e].secondNode), p,
                                    aRadius))
            {
                aLoop = l;
                aEdge = e;
                return true;
            }
    }
    return false;
}

/// Outline edge (loop, edge)'s two ends.
void EdgeEnds(const CSnapSource& s, int aLoop, int aEdge, CDblPoint& a, CDblPoint& b)
{
    const tag_SUBEDGE& edge = (*s.loops)[aLoop].edges[aEdge];
    a = s.nodes->GetPoint(edge.firstNode);
    b = s.nodes->GetPoint(edge.secondNode);
}
} // namespace

bool CSnapRecord::SameSnap(const CSnapRecord& o) const
{
    return IsValid() == o.IsValid() && index[0] == o.index[0] && index[1] == o.index[1] && index[2] == o.index[2] &&
           pixel == o.pixel;
}

// --- the protocol ----------------------------------------------------------------------------

void CSnapingType::SetEnabled(int aKind, bool aOn)
{
    m_enabled[aKind] = aOn;
    ResetShown(aKind);
    ResetFound(aKind);
}

void CSnapingType::Copy(const CSnapingType& aOther)
{
    if (&aOther == this)
        return;
    for (int k = 0; k < kSnapKinds; ++k)
        SetEnabled(k, aOther.m_enabled[k]);
    m_win = aOther.m_win;
    m_owner = aOther.m_owner;
    m_reference = aOther.m_reference;
    for (int k = 0; k < kSnapKinds; ++k)
    {
        m_shown[k] = aOther.m_shown[k];
        m_found[k] = aOther.m_found[k];
    }
}

void CSnapingType::Find(int aKind, CDblPoint aCursor)
{
    if (!m_enabled[aKind] || !m_owner)
        return;
    std::lock_guard lock(m_owner->GetLock());
    CSnapSource source;
    m_owner->FillSnapSource(source);
    if (!m_owner->IsVisible() || !CanSearch(aKind, source))
    {
        // Nothing of it is on the screen: a snap found before must not stay and win.
        ResetFound(aKind);
        return;
    }
    // Two pixels either way, as model lengths; the axes pair as for the pixel-sized marks.
    const double tx = m_owner->ViewToModelDX(PixelsToWorldY(m_win, kSnapPixels));
    const double ty = m_owner->ViewToModelDY(PixelsToWorldX(m_win, kSnapPixels));
    CSnapRecord result;
    result.point = m_owner->ViewToModel(aCursor);
    if (Search(aKind, source, result.point, tx, ty, result))
        result.pixel = WorldToScreen(m_win, m_owner->ModelToView(result.point));
    else
        result.index[0] = result.index[1] = result.index[2] = -1;
    m_found[aKind] = result;
}

void CSnapingType::FindAll(CDblPoint aCursor)
{
    for (int k = 0; k < kSnapKinds; ++k)
        if (m_enabled[k])
            Find(k, aCursor);
}

void CSnapingType::EraseShown(int aKind)
{
    if (HasShown(aKind))
        OnEraseShown(aKind, m_shown[aKind]);
}

void CSnapingType::DrawFound(int aKind)
{
    if (HasFound(aKind))
        OnDrawFound(aKind, m_found[aKind]);
}

void CSnapingType::CommitFound(int aKind)
{
    if (HasFound(aKind))
        m_shown[aKind] = m_found[aKind];
    else
        ResetShown(aKind);
}

int CSnapingType::ApplyShown(int aKind)
{
    return HasShown(aKind) ? OnApply(aKind, m_shown[aKind]) : 0;
}

void CSnapingType::EraseAll()
{
    for (int k = 0; k < kSnapKinds; ++k)
        EraseShown(k);
}

CDblPoint CSnapingType::GetShownPoint(int aKind) const
{
    return HasShown(aKind) ? m_shown[aKind].point : CDblPoint();
}

CPoint CSnapingType::GetReferenceScreenPoint() const
{
    return m_owner ? WorldToScreen(m_win, m_owner->ModelToView(m_reference)) : CPoint();
}

// --- mesh nodes ------------------------------------------------------------------------------

bool CSnapingMeshNode::CanSearch(int aKind, const CSnapSource& s) const
{
    return aKind == SNAP_ON_EDGE && s.nodes && s.showNodes;
}

bool CSnapingMeshNode::Search(int /*aKind*/, const CSnapSource& s, CDblPoint p, double tx, double ty,
                              CSnapRecord& aOut) const
{
    int node = -1;
    if (!s.nodes->FindNodeNearPoint(p, &node, tx, ty))
        return false;
    aOut.index[0] = node;
    aOut.point = s.nodes->GetPoint(node);
    return true;
}

// --- the outline -----------------------------------------------------------------------------

bool CSnapingOutline::CanSearch(int aKind, const CSnapSource& s) const
{
    return aKind != SNAP_MID_POINT && s.nodes && s.loops && s.showOutline;
}

bool CSnapingOutline::Search(int aKind, const CSnapSource& s, CDblPoint p, double tx, double ty,
                             CSnapRecord& aOut) const
{
    const double r = std::sqrt(tx * tx + ty * ty);
    CDblPoint    a, b;
    int          loop = -1, edge = -1;
    switch (aKind)
    {
    case SNAP_ON_EDGE:
        if (!FindLoopEdgeNear(s, p, r, loop, edge))
            return false;
        EdgeEnds(s, loop, edge, a, b);
        aOut.index[0] = loop;
        aOut.index[1] = edge;
        // The foot counts only on the segment; the snap stays, at (0, 0), when it is off it.
        if (!ProjectPointOnLinePts(a, b, p, &aOut.point))
            aOut.point = CDblPoint();
        return true;
    case SNAP_END_POINT:
        for (const tag_EDGES& l : *s.loops)
            for (std::size_t j = 0; j < l.edges.size(); ++j)
            {
                const tag_SUBEDGE& next = l.edges[(j + 1) % l.edges.size()];
                const CDblPoint    p0 = s.nodes->GetPoint(l.edges[j].firstNode);
                const CDblPoint    p1 = s.nodes->GetPoint(l.edges[j].secondNode);
                const CDblPoint    p2 = s.nodes->GetPoint(next.secondNode);
                const double ux = p1.x - p0.x, uy = p1.y - p0.y, vx = p2.x - p1.x, vy = p2.y - p1.y;
                const double cosine = std::min(1.0, std::fabs(ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy)));
                if (1.0 - cosine > kCollinear && PointsCoincide(p1.x, p1.y, p, tx, ty))
                {
                    aOut.index[0] = l.edges[j].secondNode;
                    aOut.point = p1;
                    return true;
                }
            }
        return false;
    case SNAP_PERPENDICULAR:
    {
        const CDblPoint ref = GetReferencePoint();
        int refLoop = -1, refEdge = -1;
        FindLoopEdgeNear(s, ref, r, refLoop, refEdge);
        for (int li = 0; li < static_cast<int>(s.loops->size()) && loop < 0; ++li)
            for (int e = 0; e < static_cast<int>((*s.loops)[li].edges.size()); ++e)
            {
                EdgeEnds(s, li, e, a, b);
                if (PerpendicularFootNearPts(a, b, ref, p, r))
                {
                    loop = li;
                    edge = e;
                    break;
                }
            }
        if (loop < 0 || (loop == refLoop && edge == refEdge))
            return false;
        EdgeEnds(s, loop, edge, a, b);
        aOut.index[0] = loop;
        aOut.index[1] = edge;
        aOut.point = ProjectPointOnLinePoint(a, b, ref);
        return true;
    }
    default:
        return false;
    }
}

void CSnapingOutline::toggleMarker(const CSnapRecord& aRecord) const
{
    CBody* body = GetOwnerBody();
    if (!body || !body->GetManager())
        return;
    COverlay& overlay = body->GetManager()->GetOverlay();
    DrawXorCross(overlay, aRecord.pixel.x, aRecord.pixel.y, m_color, kCrossHalf);
    DrawXorLabel(overlay, aRecord.pixel.x, aRecord.pixel.y, m_color, L"On");
}

void CSnapingOutline::OnDrawFound(int aKind, const CSnapRecord& aRecord)
{
    if (aKind == SNAP_ON_EDGE)
        toggleMarker(aRecord);
}

void CSnapingOutline::OnEraseShown(int aKind, const CSnapRecord& aRecord)
{
    if (aKind == SNAP_ON_EDGE)
        toggleMarker(aRecord);
}

// --- finite-element edges --------------------------------------------------------------------

bool CSnapingMeshEdge::CanSearch(int /*aKind*/, const CSnapSource& s) const
{
    return s.nodes && (s.elements || s.elementGroups) && s.showElements;
}

bool CSnapingMeshEdge::Search(int aKind, const CSnapSource& s, CDblPoint p, double tx, double ty,
                              CSnapRecord& aOut) const
{
    int* idx = aOut.index;
    const CMeshElements*  mesh = s.elements;
    const CMacroElements* groups = s.elementGroups;
    switch (aKind)
    {
    case SNAP_ON_EDGE:
        if (mesh ? !mesh->FindEdgeNearPoint(p, &idx[0], &idx[1], &idx[2], s.nodes, tx, ty)
                 : !groups->FindEdgeNearPoint(p, idx[0], idx[1], idx[2], s.nodes, tx, ty))
            return false;
        if (mesh)
            aOut.point = mesh->GetEdgePoint(p, idx[0], idx[1], idx[2], s.nodes);
        else if (const CMeshElement* e = groups->GetElementByGlobalIndex(idx[0]))
            aOut.point = e->GetEdgePoint(p, idx[1], idx[2], s.nodes);
        return true;
    case SNAP_END_POINT:
    {
        int element = -1, edge = -1, node = -1;
        if (mesh ? !mesh->FindEdgeEndNear(p, &element, &edge, &node, s.nodes, tx, ty)
                 : !groups->FindEdgeEndNear(p, element, edge, node, s.nodes, tx, ty))
            return false;
        idx[0] = node;
        aOut.point = s.nodes->GetPoint(node);
        return true;
    }
    case SNAP_MID_POINT:
        if (mesh ? !mesh->FindEdgeMidNear(p, &idx[0], &idx[1], s.nodes, tx, ty)
                 : !groups->FindEdgeMidNear(p, idx[0], idx[1], s.nodes, tx, ty))
            return false;
        aOut.point = mesh ? mesh->GetEdgePointAt(idx[0], idx[1], s.nodes) : groups->GetEdgePointAt(idx[0], idx[1], s.nodes);
        return true;
    case SNAP_PERPENDICULAR:
    {
        const CDblPoint ref = GetReferencePoint();
        int refEdge[3] = {-1, -1, -1};
        if (mesh)
            mesh->FindEdgeNearPoint(ref, &refEdge[0], &refEdge[1], &refEdge[2], s.nodes, tx, ty);
        else
            groups->FindEdgeNearPoint(ref, refEdge[0], refEdge[1], refEdge[2], s.nodes, tx, ty);
        if (mesh ? !mesh->FindEdgeNearPoint2(p, ref, &idx[0], &idx[1], &idx[2], s.nodes, tx, ty)
                 : !groups->FindEdgeNearPoint2(p, ref, idx[0], idx[1], idx[2], s.nodes, tx, ty))
            return false;
        if (idx[0] == refEdge[0] && idx[1] == refEdge[1] && idx[2] == refEdge[2])
            return false;  // the reference point's own edge
        aOut.point = mesh ? mesh->GetEdgePoint2(ref, idx[0], idx[1], idx[2], s.nodes)
                          : groups->GetEdgePoint2(idx[0], idx[1], idx[2], ref, s.nodes);
        return true;
    }
    default:
        return false;
    }
}

// --- macro edges -----------------------------------------------------------------------------

bool CSnapingMacroEdge::CanSearch(int /*aKind*/, const CSnapSource& s) const
{
    return s.macroElements && s.macroEdges && s.geometry && s.showMacroEdges;
}

bool CSnapingMacroEdge::Search(int aKind, const CSnapSource& s, CDblPoint p, double tx, double ty,
                               CSnapRecord& aOut) const
{
    int* idx = aOut.index;
    const CMacroElements& elements = *s.macroElements;
    switch (aKind)
    {
    case SNAP_ON_EDGE:
        if (!elements.FindMacroEdgeNear(p, idx[0], idx[1], idx[2], *s.macroEdges, *s.geometry, tx, ty))
            return false;
        aOut.point = elements.GetAt(idx[0])->GetEdgePoint(p, idx[1], idx[2], *s.macroEdges, *s.geometry);
        return true;
    case SNAP_END_POINT:
        if (!s.macroEdges->FindMacroPointNear(p, &idx[0], *s.geometry, tx, ty))
            return false;
        aOut.point = s.macroEdges->GetMacroPointPosition(idx[0], *s.geometry);
        return true;
    case SNAP_MID_POINT:
        if (!elements.FindEdgeNearPoint3(p, idx[0], idx[1], idx[2], *s.macroEdges, *s.geometry, tx, ty))
            return false;
        aOut.point = elements.GetAt(idx[0])->GetEdgePoint3(p, idx[1], idx[2], *s.macroEdges, *s.geometry);
        return true;
    case SNAP_PERPENDICULAR:
    {
        const CDblPoint ref = GetReferencePoint();
        if (p.Distance(ref) < 2.0 * tx)
            return false;  // too near the reference point to tell a direction
        if (!elements.FindEdgeNearPoint4(p, ref, idx[0], idx[1], idx[2], *s.macroEdges, *s.geometry, tx, ty))
            return false;
        aOut.point = elements.GetAt(idx[0])->GetEdgePoint4(ref, idx[1], idx[2], *s.macroEdges, *s.geometry);
        return true;
    }
    default:
        return false;
    }
}

// --- the set ---------------------------------------------------------------------------------

CSnaping::CSnaping(CBody* aOwner)
    : m_meshNode(std::make_unique<CSnapingMeshNode>()), m_meshEdge(std::make_unique<CSnapingMeshEdge>()),
      m_macroEdge(std::make_unique<CSnapingMacroEdge>()), m_outline(std::make_unique<CSnapingOutline>())
{
    for (CSnapingType* target : Targets())
        target->SetOwnerBody(aOwner);
}

void CSnaping::SetWin(const CWin& aWin)
{
    m_win = aWin;
    for (CSnapingType* target : Targets())
        target->SetWin(aWin);
}

std::vector<CSnapingType*> CSnaping::Targets() const
{
    return {m_meshNode.get(), m_outline.get(), m_meshEdge.get(), m_macroEdge.get()};
}

} // namespace ContourSpace
