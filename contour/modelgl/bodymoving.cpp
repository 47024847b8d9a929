#include "contour/modelgl/bodymoving.h"

#include "contour/model/geomfunc.h"
#include "contour/model/mesh.h"
#include "contour/model/win.h"
#include "contour/modelgl/body.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/plothost.h"

#include <cmath>
#include <vector>

namespace ContourSpace
{

double CBodyMoving::nodeX(const CBody* aBody, int i)
{
    const CMeshNodes* nodes = aBody ? aBody->GetWorldNodeList() : nullptr;
    return nodes && i >= 0 && i < nodes->GetCount() ? nodes->GetPoint(i).x : 0.0;
}

double CBodyMoving::nodeY(const CBody* aBody, int i)
{
    const CMeshNodes* nodes = aBody ? aBody->GetWorldNodeList() : nullptr;
    return nodes && i >= 0 && i < nodes->GetCount() ? nodes->GetPoint(i).y : 0.0;
}

int CBodyMoving::HitOwnNode(int x, int y) const
{
    return m_owner->HitNodeForMove(ScreenToWorld(m_owner->GetViewport(), x, y, true));
}

int CBodyMoving::HitOtherNode(int x, int y, CBody*& aBody) const
{
    aBody = nullptr;
    const IPlotHost* host = m_owner->GetManager();
    if (!host)
        return -1;
    for (int i = 0; i < host->GetBodyCount(); ++i)
    {
        CBody* other = host->GetBodyAt(i);
        if (!other || other == m_owner)
            continue;
        const int node = other->HitNodeForMove(ScreenToWorld(other->GetViewport(), x, y, true));
        if (node != -1)
        {
            aBody = other;
            return node;
        }
    }
    return -1;
}

CPoint CBodyMoving::boxCentrePixel() const
{
    const CWin& win = m_owner->GetViewport();
    const CPoint a = WorldToScreen(win, {m_extents[CBodySize::MinX], m_extents[CBodySize::MinY]});
    const CPoint b = WorldToScreen(win, {m_extents[CBodySize::MaxX], m_extents[CBodySize::MaxY]});
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void CBodyMoving::BeginMove(int x, int y, COverlay& aOverlay, int aMode)
{
    m_grabbedNode = HitOwnNode(x, y);
    if (const CMeshNodes* nodes = m_owner->GetWorldNodeList())
        SetExtentsFromNodes(*nodes, m_extents);
    const CPoint centre = boxCentrePixel();
    m_offset = {centre.x - x, centre.y - y};
    m_current = m_start = {x, y};
    m_mode = aMode;
    if (isDragging())
        DrawMoving(aOverlay);
}

void CBodyMoving::MoveTo(int x, int y, COverlay& aOverlay)
{
    DrawMoving(aOverlay);
    if (m_mode == Free)
        m_current = {x, y};
    else if (m_mode == Vertical)
        m_current.y = y;
    else if (m_mode == Horizontal)
        m_current.x = x;
    DrawMoving(aOverlay);
    m_targetNode = HitOtherNode(x, y, m_targetBody);
    ComputeDisplacement();
    if (IPlotHost* host = m_owner->GetManager())
        host->Invalidate(true);
}

void CBodyMoving::ComputeDisplacement()
{
    if (!isDragging())
        return;
    const CWin& win = m_owner->GetViewport();
    double s = 0.0, ox = 0.0, oy = 0.0;
    m_owner->GetViewScale(&s, &ox, &oy);
    if (s == 0.0)
        return;
    const double zx = win.GetZoomX(), zy = win.GetZoomY();
    const double cx = win.GetOriginX(), cy = win.GetOriginY();
    const auto view = [&win](CPoint p) { return ScreenToWorld(win, p.x, p.y, false); };
    double dx = 0.0, dy = 0.0;
    if (!IsNodeGrabbed() && !IsTargetFound())
    {
        const CDblPoint c = view(m_current + m_offset);
        const CDblPoint d = view(m_start + m_offset);
        dx = (c.x - d.x) / zx / s;
        dy = (c.y - d.y) / zy / s;
    }
    else if (IsNodeGrabbed() && !IsTargetFound())
    {
        const CDblPoint c = view(m_current);
        dx = ((c.x - cx) / zx - ox) / s - (nodeX(m_owner, m_grabbedNode) - ox) / s;
        dy = ((c.y - cy) / zy - oy) / s - (nodeY(m_owner, m_grabbedNode) - oy) / s;
    }
    else if (IsNodeGrabbed())
    {
        dx = (nodeX(m_targetBody, m_targetNode) - nodeX(m_owner, m_grabbedNode)) / s;
        dy = (nodeY(m_targetBody, m_targetNode) - nodeY(m_owner, m_grabbedNode)) / s;
    }
    else
    {
        const CDblPoint d = view(m_start);
        dx = (nodeX(m_targetBody, m_targetNode) - ox) / s - ((d.x - cx) / zx - ox) / s;
        dy = (nodeY(m_targetBody, m_targetNode) - oy) / s - ((d.y - cy) / zy - oy) / s;
    }
    m_dx = dx;
    m_dy = dy;
}

void CBodyMoving::GetViewDisplacement(double& dx, double& dy) const
{
    double s = 0.0, ox = 0.0, oy = 0.0;
    m_owner->GetViewScale(&s, &ox, &oy);
    dx = m_dx * s * m_owner->GetViewport().GetZoomX();
    dy = m_dy * s * m_owner->GetViewport().GetZoomY();
}

void CBodyMoving::DrawMoving(COverlay& aOverlay) const
{
    const std::vector<tag_EDGES>* loops = m_owner->GetOutlineLoops();
    const CMeshNodes* nodes = m_owner->GetWorldNodeList();
    if (!m_owner->IsVisible() || !loops || !nodes || !isDragging())
        return;
    const CWin& win = m_owner->GetViewport();
    const double angle = m_owner->GetAngle() * 2.0 * 3.141592653589793 / 360.0;
    const double cx = (m_extents[CBodySize::MinX] + m_extents[CBodySize::MaxX]) / 2.0;
    const double cy = (m_extents[CBodySize::MinY] + m_extents[CBodySize::MaxY]) / 2.0;
    const CPoint centre = boxCentrePixel();
    const CPoint shift = m_current + m_offset - centre;
    const auto pixelOf = [&](int aNode) {
        if (aNode < 0 || aNode >= nodes->GetCount())
            return CPoint(centre + shift);
        const CDblPoint n = nodes->GetPoint(aNode);
        const double r = Hypot(n.x - cx, n.y - cy);
        const double a = std::atan2(n.y - cy, n.x - cx) + angle;
        return WorldToScreen(win, {cx + r * std::cos(a), cy + r * std::sin(a)}) + shift;
    };
    for (const tag_EDGES& loop : *loops)
    {
        if (loop.edges.empty())
            continue;
        std::vector<CPoint> figure;
        figure.reserve(loop.edges.size() + 2);
        figure.push_back(pixelOf(loop.edges.front().firstNode));
        for (const tag_SUBEDGE& edge : loop.edges)
            figure.push_back(pixelOf(edge.secondNode));
        figure.push_back(pixelOf(loop.edges.front().firstNode));
        aOverlay.TogglePolyline(std::move(figure), false);
    }
}

} // namespace ContourSpace
