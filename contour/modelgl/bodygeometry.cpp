#include "contour/modelgl/bodygeometry.h"

#include "contour/model/femmodel.h"
#include "contour/model/bodyrotation.h"
#include "contour/model/geomfunc.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/openglchecker.h"
#include "contour/modelgl/overlay.h"
#include "platform/archive.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodyGeometry, CBody, "CBodyGeometry", 0xFFFF)

std::vector<CDblPoint> ArcChordPoints(CDblPoint aCentre, double aRadius, double aStart, double aEnd, int aCount)
{
    const int n = aCount < 1 ? ArcStepCount(aStart, aEnd) : aCount;
    const double sweep = ArcSweep(aStart, aEnd);
    std::vector<CDblPoint> points;
    points.reserve(size_t(n) + 1);
    for (int k = 0; k <= n; ++k)
    {
        const double a = aStart + sweep * k / n;
        points.emplace_back(aCentre.x + aRadius * std::cos(a), aCentre.y + aRadius * std::sin(a));
    }
    return points;
}

std::vector<CDblPoint> ArcChordPoints(const CGeometry& aGeometry, int aArc)
{
    const CGeometryArc* arc = aGeometry.GetArc(aArc);
    return ArcChordPoints(aGeometry.GetPoint(arc->centrePoint), arc->radius, arc->startAngle, arc->endAngle,
                          arc->segmentCount);
}

CBodyGeometry::CBodyGeometry() = default;

CBodyGeometry::~CBodyGeometry()
{
    // Lists are freed only with a plot whose registry gave them.
    FreeGeometryLists();
}

CDblPoint CBodyGeometry::ShownPoint(CDblPoint aBody) const
{
    return m_angle == 0.0 ? aBody : RotateBack(aBody, m_rotationCentre, -m_angle);
}

CDblPoint CBodyGeometry::BodyPoint(CDblPoint aShown) const
{
    return m_angle == 0.0 ? aShown : RotateBack(aShown, m_rotationCentre, m_angle);
}

void CBodyGeometry::FreeList(unsigned& aId) const
{
    FreeRegisteredList(GetListRegistry(), aId);
}

unsigned CBodyGeometry::buildList(const std::function<void()>& aDraw) const
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry)
        return 0;
    const unsigned id = registry->NewList(1);
    if (id == 0)
        return 0;
    glShadeModel(GL_FLAT);
    aDraw();
    glEndList();
    return id;
}

void CBodyGeometry::Serialize(CArchive& ar)
{
    CBody::Serialize(ar);
    COLORREF* colours[] = {&m_pointColour, &m_polylineColour, &m_arcColour, &m_circleColour};
    bool* switches[] = {&m_showPoints, &m_showPolylines, &m_showArcs, &m_showCircles};
    if (ar.IsStoring())
    {
        for (COLORREF* c : colours)
            ar << static_cast<std::int32_t>(*c);
        for (bool* s : switches)
            ar << static_cast<std::int32_t>(*s ? 1 : 0);
        return;
    }
    std::int32_t v = 0;
    for (COLORREF* c : colours)
    {
        ar >> v;
        *c = static_cast<COLORREF>(v);
    }
    for (bool* s : switches)
    {
        ar >> v;
        *s = v != 0;
    }
}

void CBodyGeometry::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    if (CFEMBody* record = SoundRecord(aModel, aIndex))
        LoadGeometry(*record, aModel, aIndex, aPlacement);
}

void CBodyGeometry::LoadGeometry(CFEMBody& aRecord, CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    std::lock_guard lock(GetLock());
    m_source = std::move(aRecord.geometry);
    m_showPoints = aRecord.showPoints != 0;
    m_showPolylines = aRecord.showLines != 0;
    m_showArcs = aRecord.showArcs != 0;
    m_showCircles = aRecord.showCircles != 0;
    m_pointColour = aRecord.pointColour;
    m_polylineColour = aRecord.lineColour;
    m_arcColour = aRecord.arcColour;
    m_circleColour = aRecord.circleColour;
    CBody::Load(aModel, aIndex, aPlacement);
    RebuildLists();
}

void CBodyGeometry::UpdateWorldCoordinates(bool /*aReset*/)
{
    double s = 0.0, ox = 0.0, oy = 0.0;
    GetViewScale(&s, &ox, &oy);
    m_drawn = m_source ? std::make_unique<CGeometry>(*m_source) : nullptr;
    m_size.StartGrowing();
    if (m_drawn)
    {
        for (auto& p : m_drawn->points)
        {
            const CDblPoint w = ModelToView(p->GetPoint());
            p->x = w.x;
            p->y = w.y;
        }
        m_drawn->GetPolylineExtents(m_size);
        for (auto& arc : m_drawn->arcs)
            arc->radius *= s;
        m_drawn->GetArcExtents(m_size);
    }
    // The size starts at the axis of a revolved section, whatever the geometry's own extents.
    m_size.v[CBodySize::MaxValue] = 1.0;
    m_size.v[CBodySize::MinX] = 0.0;
    m_rotationCentre = ModelToView(m_reference);

    // A 3D view works in world units: the extrusion depth and the axis of revolution (model
    // x = 0) go through the same mapping as the geometry.
    if (const auto* plane = dynamic_cast<const CSim3DPlane*>(m_view3D.get()))
        m_depth3D = plane->GetDepth() * s;
    else if (m_view3D)
        m_offset3D = ModelToView({0.0, 0.0}).x;
}

void CBodyGeometry::RebuildLists()
{
    std::lock_guard lock(GetLock());
    UpdateWorldCoordinates(true);
    MarkListsStale();
}

void CBodyGeometry::StoreProperties(CBodyProperties* p) const
{
    std::lock_guard lock(GetLock());
    CBody::StoreProperties(p);
    if (GetType() == kKindGeometry)
    {
        const CGeometry* g = m_drawn.get();
        p->hasPoints = g && g->points.GetSize() > 0;
        p->hasLines = g && g->polylines.GetSize() > 0;
        p->hasArcs = g && g->arcs.GetSize() > 0;
        p->hasCircles = g && g->circles.GetSize() > 0;
        p->showPoints = m_showPoints && p->hasPoints;
        p->showLines = m_showPolylines && p->hasLines;
        p->showArcs = m_showArcs && p->hasArcs;
        p->showCircles = m_showCircles && p->hasCircles;
    }
    else
    {
        p->hasPoints = p->hasLines = p->hasArcs = p->hasCircles = 1;
        p->showPoints = m_showPoints;
        p->showLines = m_showPolylines;
        p->showArcs = m_showArcs;
        p->showCircles = m_showCircles;
    }
    p->pointColour = m_pointColour;
    p->lineColour = m_polylineColour;
    p->arcColour = m_arcColour;
    p->circleColour = m_circleColour;
}

void CBodyGeometry::ApplyProperties(const CBodyProperties* p)
{
    CBody::ApplyProperties(p);
    m_showPoints = p->showPoints != 0;
    m_showPolylines = p->showLines != 0;
    m_showArcs = p->showArcs != 0;
    m_showCircles = p->showCircles != 0;
    m_pointColour = p->pointColour;
    m_polylineColour = p->lineColour;
    m_arcColour = p->arcColour;
    m_circleColour = p->circleColour;
}

double CBodyGeometry::GetMinX() const
{
    return m_source ? m_source->GetMinX(false, true, true) : kHugeValue;
}

double CBodyGeometry::GetMaxX() const
{
    return m_source ? m_source->GetMaxX(false, true, true) : -kHugeValue;
}

double CBodyGeometry::GetMinY() const
{
    return m_source ? m_source->GetMinY(false, true, true) : kHugeValue;
}

double CBodyGeometry::GetMaxY() const
{
    return m_source ? m_source->GetMaxY(false, true, true) : -kHugeValue;
}

void CBodyGeometry::CopyBodyFrom(const CBody& aOther)
{
    Copy(aOther);
    aOther.GetBodySize(m_size.v);
    m_modelKind = aOther.GetModelKind();
    m_reference = aOther.GetReferencePoint();
    m_rotationCentre = aOther.GetRotationCentreField();
    SetPlacement(aOther.GetPlacementBlock().v);
    m_angle = aOther.GetAngle();
    m_offset3D = aOther.Get3DOffset();
    m_depth3D = aOther.Get3DDepth();
    m_name = aOther.GetName();
    m_role = aOther.GetRole();
    m_surface3D = aOther.GetSurface3D();
    m_view3D = aOther.Get3DView() ? aOther.Get3DView()->Clone() : nullptr;
}

void CBodyGeometry::TranslateGeometry(double aDx, double aDy)
{
    if (m_source)
        TranslatePointList(m_source->points, aDx, aDy);
}

void CBodyGeometry::RotateGeometry(double aCx, double aCy, double aAngle)
{
    if (m_source)
        ContourSpace::RotateGeometry(m_source.get(), aCx, aCy, aAngle);
}

void CBodyGeometry::FreeGeometryLists()
{
    for (unsigned* id : {&m_pointList, &m_polylineList, &m_arcList, &m_circleList})
        FreeList(*id);
}

void CBodyGeometry::BuildPointList()
{
    if (!m_drawn)
        return;
    m_pointList = buildList([this] {
        for (int i = 0; i < m_drawn->points.GetSize(); ++i)
            DrawGeometryPoint(i, m_pointColour);
    });
}

void CBodyGeometry::BuildGeometryLists()
{
    if (!m_drawn)
        return;
    BuildPointList();
    m_polylineList = buildList([this] {
        for (int i = 0; i < m_drawn->polylines.GetSize(); ++i)
            DrawPolyline(i, m_polylineColour);
    });
    m_arcList = buildList([this] {
        for (int i = 0; i < m_drawn->arcs.GetSize(); ++i)
            DrawArc(i, m_arcColour);
    });
    m_circleList = buildList([this] {
        for (int i = 0; i < m_drawn->circles.GetSize(); ++i)
            DrawCircle(i, m_circleColour);
    });
}

void CBodyGeometry::DrawGeometryPoint(int i, COLORREF aColour) const
{
    const double hx = PixelsToWorldX(GetViewport(), 2);
    const double hy = PixelsToWorldY(GetViewport(), 2);
    const CDblPoint p = m_drawn->GetPoint(i);
    GlColour(aColour);
    glBegin(GL_QUADS);
    glVertex3d(p.x - hx, p.y - hy, 0.0);
    glVertex3d(p.x + hx, p.y - hy, 0.0);
    glVertex3d(p.x + hx, p.y + hy, 0.0);
    glVertex3d(p.x - hx, p.y + hy, 0.0);
    glEnd();
}

void CBodyGeometry::DrawPolyline(int i, COLORREF aColour) const
{
    const CGeometryPolyLine* line = m_drawn->polylines.GetAt(i);
    GlColour(aColour);
    for (int k = 0; k + 1 < line->GetCount(); ++k)
    {
        const CDblPoint a = m_drawn->GetPoint(line->GetAt(k));
        const CDblPoint b = m_drawn->GetPoint(line->GetAt(k + 1));
        glBegin(GL_LINES);
        glVertex3d(a.x, a.y, 0.0);
        glVertex3d(b.x, b.y, 0.0);
        glEnd();
    }
}

void CBodyGeometry::DrawArc(int i, COLORREF aColour) const
{
    GlColour(aColour);
    glBegin(GL_LINE_STRIP);
    for (const CDblPoint& p : ArcChordPoints(*m_drawn, i))
        glVertex3d(p.x, p.y, 0.0);
    glEnd();
}

void CBodyGeometry::DrawCircle(int i, COLORREF /*aColour*/) const
{
    m_drawn->GetCircle(i);
}

void CBodyGeometry::DrawPolylineGDI(COverlay& aOverlay, int i, int aWidth) const
{
    std::lock_guard lock(GetLock());
    if (!m_drawn)
        return;
    const CGeometryPolyLine* line = m_drawn->polylines.GetAt(i);
    std::vector<CPoint> pixels;
    for (int k = 0; k < line->GetCount(); ++k)
        pixels.push_back(WorldToScreen(GetViewport(), ShownPoint(m_drawn->GetPoint(line->GetAt(k)))));
    if (pixels.size() >= 2)
        aOverlay.TogglePolyline(std::move(pixels), false, aWidth);
}

void CBodyGeometry::DrawArcGDI(COverlay& aOverlay, int i, int aWidth) const
{
    std::lock_guard lock(GetLock());
    if (!m_drawn)
        return;
    // The arc as the chords it is drawn with: the overlay knows no arc of its own.
    std::vector<CPoint> pixels;
    for (const CDblPoint& p : ArcChordPoints(*m_drawn, i))
        pixels.push_back(WorldToScreen(GetViewport(), ShownPoint(p)));
    aOverlay.TogglePolyline(std::move(pixels), false, aWidth);
}

void CBodyGeometry::Draw()
{
    if (!IsVisible())
        return;
    EnsureLists();
    std::lock_guard lock(GetLock());
    DrawGeometry();
}

void CBodyGeometry::DrawGeometry()
{
    if (!m_showPoints && !m_showPolylines && !m_showArcs && !m_showCircles)
        return;
    // The point squares keep their pixel size: built again for every paint.
    FreeList(m_pointList);
    BuildPointList();
    PushTransform();
    const auto callLists = [this] {
        const std::pair<bool, unsigned> lists[] = {
            {m_showPoints, m_pointList}, {m_showPolylines, m_polylineList}, {m_showArcs, m_arcList},
            {m_showCircles, m_circleList}};
        for (const auto& [shown, id] : lists)
            if (shown && id != 0 && glIsList(id))
                glCallList(id);
    };
    if (EndsShown(*this))
        CallAtEnds(*this, [&callLists](bool) { callLists(); });
    PopTransform();
}

} // namespace ContourSpace
