#include "contour/modelgl/body.h"

#include "contour/model/bodyrotation.h"
#include "contour/model/femmodel.h"
#include "contour/model/mesh.h"
#include "contour/model/geomfunc.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/plothost.h"
#include "contour/modelgl/snapping.h"
#include "platform/archive.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CBody, CBaseObject)

namespace
{
constexpr double kPi = 3.141592653589793;

// Maps the record's point and bounds with aMap, each bound paired with the point's other
// coordinate.
template <class Map> CPlacedRect MapPlacedRect(const CPlacedRect& r, Map aMap)
{
    CPlacedRect out;
    out.kind = r.kind;
    out.point = aMap(r.point);
    out.x1 = aMap(CDblPoint(r.x1, r.point.y)).x;
    out.x2 = aMap(CDblPoint(r.x2, r.point.y)).x;
    out.y1 = aMap(CDblPoint(r.point.x, r.y1)).y;
    out.y2 = aMap(CDblPoint(r.point.x, r.y2)).y;
    return out;
}
// Distance between the images of aStep and of the origin under aMap.
template <class Map> double MappedLength(Map aMap, CDblPoint aStep)
{
    const CDblPoint a = aMap(aStep);
    const CDblPoint b = aMap(CDblPoint(0.0, 0.0));
    return Hypot(a.x - b.x, a.y - b.y);
}
} // namespace

CBody::CBody() : m_snaping(std::make_unique<CSnaping>(this)) {}

CBody::~CBody()
{
    // A body that goes before its preparation ended still lets the plot stop waiting.
    NotifyReady();
}

void CBody::SetWin(const CWin& aWin)
{
    CBaseObject::SetWin(aWin);
    m_snaping->SetWin(aWin);
}

void CBody::Serialize(CArchive& ar)
{
    CBaseObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_name << m_angle << static_cast<std::int32_t>(m_role);
    }
    else
    {
        std::int32_t role = 0;
        ar >> m_name >> m_angle >> role;
        m_role = role;
    }
}

void CBody::GetBodySize(double aOut[10]) const
{
    std::copy(m_size.v, m_size.v + 10, aOut);
}

void CBody::SetPlacement(const double aBlock[10])
{
    std::copy(aBlock, aBlock + 10, m_placement.v);
}

void CBody::Set3DView(const CSim3DBase* aView)
{
    if (aView)
        m_view3D = aView->Clone();
}

void CBody::Build3D()
{
    if (!m_view3D)
        return;
    if (m_view3D->IsKindOf(CSim3DPlane::GetThisClass()))
        BuildExtrusion();
    else if (m_view3D->IsKindOf(CSim3DRotate::GetThisClass()))
        BuildRevolution();
}

void CBody::GetViewScale(double* s, double* ox, double* oy) const
{
    double w = m_placement.v[CBodySize::MaxX] - m_placement.v[CBodySize::MinX];
    double h = m_placement.v[CBodySize::MaxY] - m_placement.v[CBodySize::MinY];
    // A placement without width or height (one point, one line) takes the other extent, so
    // that nothing divides by zero.
    if (!(w > 0.0) && !(h > 0.0))
        w = h = 1.0;
    else if (!(w > 0.0))
        w = h;
    else if (!(h > 0.0))
        h = w;
    const double r = w / h;
    const double a = GetViewport().GetAspect();
    double scale = 0.0;
    if (a >= 1.0 && r >= 1.0)
        scale = a > r ? 2.0 / std::min(w, h) : (2.0 / std::min(w, h)) * (a / r);
    else if (a < 1.0 && r >= 1.0)
        scale = (2.0 / std::min(w, h)) * (a / r);
    else if (a < 1.0)
        scale = a > r ? 2.0 / std::max(w, h) : (2.0 / std::max(w, h)) * (a / r);
    else
        scale = 2.0 / std::max(w, h);
    *s = scale;
    *ox = -scale * w / 2.0;
    *oy = -scale * h / 2.0;
}

CDblPoint CBody::ModelToView(CDblPoint p) const
{
    double s = 0.0, ox = 0.0, oy = 0.0;
    GetViewScale(&s, &ox, &oy);
    return {(p.x - m_placement.v[CBodySize::MinX]) * s + ox, (p.y - m_placement.v[CBodySize::MinY]) * s + oy};
}

CDblPoint CBody::ViewToModel(CDblPoint q) const
{
    double s = 0.0, ox = 0.0, oy = 0.0;
    GetViewScale(&s, &ox, &oy);
    if (s == 0.0)  // a viewport without aspect: nothing to map
        return {m_placement.v[CBodySize::MinX], m_placement.v[CBodySize::MinY]};
    return {(q.x - ox) / s + m_placement.v[CBodySize::MinX], (q.y - oy) / s + m_placement.v[CBodySize::MinY]};
}

double CBody::ViewToModelDX(double d) const
{
    return MappedLength([this](CDblPoint p) { return ViewToModel(p); }, {d, 0.0});
}

double CBody::ViewToModelDY(double d) const
{
    return MappedLength([this](CDblPoint p) { return ViewToModel(p); }, {0.0, d});
}

double CBody::ModelToViewDX(double d) const
{
    return MappedLength([this](CDblPoint p) { return ModelToView(p); }, {d, 0.0});
}

double CBody::ModelToViewDY(double d) const
{
    return MappedLength([this](CDblPoint p) { return ModelToView(p); }, {0.0, d});
}

CPlacedRect CBody::ViewToModelRect(const CPlacedRect& aRect) const
{
    return MapPlacedRect(aRect, [this](CDblPoint p) { return ViewToModel(p); });
}

CPlacedRect CBody::ModelToViewRect(const CPlacedRect& aRect) const
{
    return MapPlacedRect(aRect, [this](CDblPoint p) { return ModelToView(p); });
}

void CBody::PushTransform() const
{
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    const CWin& win = GetViewport();
    glTranslated(win.GetOriginX(), win.GetOriginY(), 0.0);
    glScaled(win.GetZoomX(), win.GetZoomY(), win.GetZoomX());
    glTranslated(m_rotationCentre.x, m_rotationCentre.y, 0.0);
    glRotated(m_angle, 0.0, 0.0, 1.0);
    glTranslated(-m_rotationCentre.x, -m_rotationCentre.y, 0.0);
}

void CBody::PopTransform() const
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CBody::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    const CFEMBody* record = aModel ? aModel->GetBody(aIndex) : nullptr;
    if (!record)
        return;
    SetVisible(record->visible != 0);
    SetPlacement(aPlacement);
    m_name = record->name;
    m_role = record->role;
    m_modelKind = aModel->modelKind;
    MarkListsStale();
}

CFEMBody* CBody::SoundRecord(CFEMModel* aModel, int aIndex, std::string* aFault)
{
    if (!aModel)
        return nullptr;
    CFEMBody* record = aModel->GetBody(aIndex);
    const std::string fault = CheckFEMBody(*record);
    if (aFault)
        *aFault = fault;
    if (fault.empty())
        return record;
    std::fprintf(stderr, "kalorix: contour plot: body record %d refused: %s\n", aIndex, fault.c_str());
    return nullptr;
}

void CBody::Rebuild()
{
    std::lock_guard lock(m_lock);
    UpdateWorldCoordinates(false);
    MarkListsStale();
}

void CBody::EnsureLists()
{
    std::lock_guard lock(m_lock);
    if (!m_listsStale)
        return;
    FreeMeshLists();
    Free3DLists();
    FreeExtraLists();
    BuildMeshLists();
    if (m_view3D)
        Build3DLists();
    m_listsStale = false;
}

void CBody::StoreProperties(CBodyProperties* aProps) const
{
    aProps->objectId = GetId();
    aProps->name = m_name;
    aProps->angle = m_angle;
    aProps->visible = IsVisible() ? 1 : 0;
    aProps->role = m_role;
    // Page-object kind to the record's type code; geometry (6) is 5, macro bodies skip the
    // macro-value family code 8.
    switch (GetType())
    {
    case kKindMesh: aProps->typeCode = 0; break;
    case kKindScalar: aProps->typeCode = 1; break;
    case kKindVector: aProps->typeCode = 2; break;
    case kKindSpline: aProps->typeCode = 3; break;
    case kKindMaterial: aProps->typeCode = 4; break;
    case kKindGeometry: aProps->typeCode = 5; break;
    case kKindMacro: aProps->typeCode = 6; break;
    case kKindMacroScalar: aProps->typeCode = 7; break;
    case kKindMacroMaterial: aProps->typeCode = 8; break;
    default: break;
    }
}

void CBody::ApplyProperties(const CBodyProperties* aProps)
{
    SetAngle(aProps->angle);
    SetVisible(aProps->visible != 0);
}

void CBody::InvalidatePlot() const
{
    if (IPlotHost* host = GetManager())
        host->Invalidate(true);
}

void CBody::SetReferencePoint(CDblPoint p)
{
    m_reference = p;
    m_rotationCentre = ModelToView(p);
}

double CBody::GetDragAngle() const
{
    return m_dragAngle * 360.0 / (2.0 * kPi);
}

void CBody::ResetRotation()
{
    m_angle = 0.0;
    m_reference = CDblPoint();
    m_rotationCentre = CDblPoint();
}

void CBody::BeginRotate(int aX, int aY, COverlay& aOverlay)
{
    m_dragStart = CPoint(aX, aY);
    m_dragAngle = m_angle * 2.0 * kPi / 360.0;
    DrawRotatedOutline(aOverlay);
    InvalidatePlot();
}

void CBody::EndRotate()
{
    m_angle = m_dragAngle * 360.0 / (2.0 * kPi);
}

void CBody::TrackRotate(int aX, int aY, COverlay& aOverlay)
{
    DrawRotatedOutline(aOverlay);  // takes the last figure away
    const CPoint centre = WorldToScreen(GetViewport(), m_rotationCentre);
    m_dragAngle = TrackDragAngle(m_angle, m_dragStart, centre, CPoint(aX, aY));
    DrawRotatedOutline(aOverlay);
    InvalidatePlot();
}

void CBody::DrawRotatedOutline(COverlay& aOverlay) const
{
    std::lock_guard lock(m_lock);
    const std::vector<tag_EDGES>* loops = GetOutlineLoops();
    const CMeshNodes* nodes = GetWorldNodeList();
    if (!IsVisible() || !loops || !nodes)
        return;
    const CWin& win = GetViewport();
    const CPoint centre = WorldToScreen(win, m_rotationCentre);
    const auto turned = [&](int aNode) {
        const CDblPoint p = aNode >= 0 && aNode < nodes->GetCount() ? nodes->GetPoint(aNode) : m_rotationCentre;
        return TurnPixel(WorldToScreen(win, p), centre, m_dragAngle);
    };
    for (const tag_EDGES& loop : *loops)
    {
        if (loop.edges.empty())
            continue;
        std::vector<CPoint> points{turned(loop.edges.front().firstNode)};
        for (const tag_SUBEDGE& e : loop.edges)
            points.push_back(turned(e.secondNode));
        points.push_back(points.front());
        aOverlay.TogglePolyline(std::move(points), false);
    }
}

void CBody::NotifyReady()
{
    if (m_readyFired.exchange(true))
        return;
    if (m_readyNotifier)
        m_readyNotifier();
}

} // namespace ContourSpace
