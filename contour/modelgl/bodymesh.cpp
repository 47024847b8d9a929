#include "contour/modelgl/bodymesh.h"

#include "contour/model/femmodel.h"
#include "contour/model/geomfunc.h"
#include "contour/model/meshgeom.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"
#include "contour/modelgl/plothost.h"
#include "platform/archive.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodyMesh, CBody, "CBodyMesh", 0)

namespace
{
constexpr double kPi = 3.141592653589793;

void glVertexOf(const CMeshNodes& aNodes, unsigned aNode)
{
    const CMeshNode* n = aNodes.GetAt(static_cast<int>(aNode));
    glVertex3d(n->GetX(), n->GetY(), n->GetZ());
}

void linesWithOffset()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(1.0f, 1.0f);
}

void fillWithOffset()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(1.0f, 1.0f);
}

void endOffset()
{
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

/// A 4-node element whose edges join a, b, c, d in turn.
std::unique_ptr<CMeshElement> quadElement(unsigned a, unsigned b, unsigned c, unsigned d, COLORREF aColour)
{
    auto element = std::make_unique<CMeshElement>();
    const unsigned corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
    {
        auto edge = std::make_unique<CMeshElementEdge>();
        edge->AddNode(corners[i]);
        edge->AddNode(corners[(i + 1) % 4]);
        edge->SetColor(aColour);
        element->AddEdge(std::move(edge));
    }
    return element;
}

/// Five faces of the box of edge aEdge around (x, y, z), all but the one facing -z.
void nodeBox(double x, double y, double z, double aEdge)
{
    const double h = aEdge / 2.0;
    const double x0 = x - h, x1 = x + h, y0 = y - h, y1 = y + h, z0 = z - h, z1 = z + h;
    glBegin(GL_QUADS);
    glColor3d(0.0, 0.0, 0.0);
    glVertex3d(x0, y0, z1), glVertex3d(x1, y0, z1), glVertex3d(x1, y1, z1), glVertex3d(x0, y1, z1);  // +z
    glVertex3d(x1, y0, z0), glVertex3d(x1, y1, z0), glVertex3d(x1, y1, z1), glVertex3d(x1, y0, z1);  // +x
    glVertex3d(x0, y1, z0), glVertex3d(x0, y1, z1), glVertex3d(x1, y1, z1), glVertex3d(x1, y1, z0);  // +y
    glVertex3d(x0, y0, z0), glVertex3d(x0, y0, z1), glVertex3d(x0, y1, z1), glVertex3d(x0, y1, z0);  // -x
    glVertex3d(x0, y0, z0), glVertex3d(x1, y0, z0), glVertex3d(x1, y0, z1), glVertex3d(x0, y0, z1);  // -y
    glEnd();
}
} // namespace

// --- construction --------------------------------------------------------------------------

CBodyMesh::CBodyMesh() : CBodyMoving(this)
{
    CWin win = GetViewport();
    win.SetOriginX(0.0);
    win.SetOriginY(0.0);
    win.SetZoomX(0.9);
    win.SetZoomY(0.9);
    CBaseObject::SetWin(win);
}

CBodyMesh::~CBodyMesh()
{
    // The thread goes first: it writes into the members freed below.
    StopPreparation();
    FreeMeshLists();
    Free3DLists();
}

void CBodyMesh::SetWin(const CWin& aWin)
{
    std::lock_guard lock(GetLock());
    CBody::SetWin(aWin);
}

void CBodyMesh::EndMove()
{
    ComputeDisplacement();
    InvalidatePlot();
}

void CBodyMesh::MoveTo(int aX, int aY, COverlay& aOverlay)
{
    CBodyMoving::MoveTo(aX, aY, aOverlay);
    InvalidatePlot();
}

void CBodyMesh::StartMoving(int aX, int aY, COverlay& aOverlay, int aMode)
{
    CBodyMoving::BeginMove(aX, aY, aOverlay, aMode);
    InvalidatePlot();
}

// --- loading and preparation ---------------------------------------------------------------

void CBodyMesh::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    StopPreparation();  // never while holding the lock: the thread may wait for it
    CBody::Load(aModel, aIndex, aPlacement);
    std::lock_guard lock(GetLock());
    m_prepared = false;
    m_loadError.clear();
    DeleteElements();
    m_outline.clear();
    m_worldNodes.reset();
    m_nodes3D.reset();
    m_worldNodes3D.reset();
    m_elements3D.reset();
    if (!aModel)
    {
        NotifyReady();
        return;
    }
    m_modelIndex = aIndex;
    m_bodyType = aModel->GetBody(aIndex)->type;
    CFEMBody* sound = SoundRecord(aModel, aIndex, &m_loadError);
    if (!sound)
    {
        m_nodes = std::make_unique<CMeshNodes>();
        m_elements = std::make_unique<CMeshElements>();
        NotifyReady();
        return;
    }
    CFEMBody& record = *sound;
    TakeRecordFields(record);
    std::unique_ptr<CMeshNodes> nodes = record.nodes ? std::move(record.nodes) : std::make_unique<CMeshNodes>();
    if (record.gridH)
    {
        m_gridH = std::move(record.gridH);
        m_gridHWorld = std::make_unique<CSplines>(*m_gridH);
        m_showGridH = record.showGridH != 0;
    }
    if (record.gridV)
    {
        m_gridV = std::move(record.gridV);
        m_gridVWorld = std::make_unique<CSplines>(*m_gridV);
        m_showGridV = record.showGridV != 0;
    }
    // A body turned before it was loaded keeps its turn in the nodes themselves.
    if (m_angle != 0.0)
    {
        auto turned = std::make_unique<CMeshNodes>();
        const double a = m_angle * 2.0 * kPi / 360.0;
        for (int i = 0; i < nodes->GetCount(); ++i)
        {
            const CDblPoint p = RotatePoint(nodes->GetPoint(i), 0.0, 0.0, a);
            turned->Add(std::make_unique<CMeshNode>(p.x, p.y, i));
        }
        m_angle = 0.0;
        nodes = std::move(turned);
    }
    m_nodes = std::move(nodes);
    m_elements = record.elements ? std::move(record.elements) : std::make_unique<CMeshElements>();
    m_showElements = record.showElements != 0;
    m_showOutline = record.showOutline != 0;
    m_showNodes = record.showNodes != 0;
    m_outlineColour = record.outlineColour;
    m_gridHColour = record.gridHColour;
    m_gridVColour = record.gridVColour;
    m_elements->SetEdgeColor(record.elementColour);
    m_nodes->SetColor(record.nodeColour);
    m_valueRangeGiven = aModel->valueRangeGiven != 0;
    m_laps = std::move(record.laps);
    std::unique_ptr<CEdges> edges = std::move(record.edges);
    if (edges)
    {
        m_outline = edges->ToRecords();
        Prepare();
    }
    else
    {
        OutlineThread();
    }
    RebuildLists();
}

void CBodyMesh::Prepare()
{
    std::lock_guard lock(GetLock());
    Build3D();
    UpdateWorldCoordinates(false);
    m_prepared = true;
    MarkListsStale();
    NotifyReady();
}

void CBodyMesh::OutlineThread()
{
    StartOutlinePreparation(
        m_preparation, GetLock(), *m_elements, *m_nodes,
        [this](std::vector<tag_EDGES>&& aLoops) {
            m_outline = std::move(aLoops);
            Prepare();
        },
        [this] { NotifyReady(); });
}

bool CBodyMesh::IsPrepared() const
{
    std::lock_guard lock(GetLock());
    const bool empty = (!m_nodes || m_nodes->GetCount() == 0) && (!m_elements || m_elements->GetMaxNodeCount() == 0);
    return empty || m_prepared;
}

const std::vector<tag_EDGES>* CBodyMesh::GetOutlineLoops() const
{
    return m_prepared ? &m_outline : nullptr;
}

// --- world coordinates ---------------------------------------------------------------------

void CBodyMesh::UpdateWorldCoordinates(bool aReset)
{
    if (m_bodyType < CFEMBody::Mesh || m_bodyType > CFEMBody::Material)
        return;
    std::lock_guard lock(GetLock());
    m_size.StartGrowing();
    if (m_nodes)
    {
        MapNodesToView(*this, *m_nodes, m_worldNodes);
        m_worldNodes->GetExtents(m_size.v);
    }
    // A grid the record did not bring has no world copy to replace.
    if (m_gridH && m_gridHWorld)
        m_gridHWorld = MapSplinesToView(*this, *m_gridH);
    if (m_gridV && m_gridVWorld)
        m_gridVWorld = MapSplinesToView(*this, *m_gridV);
    if (aReset)
    {
        m_colorRange.automaticMin = 1;
        m_colorRange.automaticMax = 1;
        if (m_colorManager.GetKind() == CColorManager::Continuous)
            m_colorManager.SetRange(0.0, 1.0);
    }
    m_rotationCentre = ModelToView(m_reference);
    map3DNodes();
}

void CBodyMesh::map3DNodes()
{
    if (!m_view3D || !m_nodes3D || m_nodes3D->GetCount() == 0)
        return;
    if (!m_worldNodes3D)
        m_worldNodes3D = std::make_unique<CMeshNodes>(*m_nodes3D);
    double s = 0.0, ox = 0.0, oy = 0.0;
    GetViewScale(&s, &ox, &oy);
    double offset = 0.0;
    const auto* plane = dynamic_cast<const CSim3DPlane*>(m_view3D.get());
    if (plane)
    {
        double zMax = -kHugeValue, zMin = kHugeValue;
        for (const auto& n : *m_nodes3D)
        {
            zMax = std::max(zMax, n->GetZ());
            zMin = std::min(zMin, n->GetZ());
        }
        // A section extruded to depth 0 lies in one plane: no offset.
        offset = zMin < zMax ? zMax / (zMin - zMax) : 0.0;
        m_depth3D = plane->GetDepth() * s + offset;
    }
    else
    {
        m_offset3D = ModelToView(CDblPoint(0.0, 0.0)).x;  // the axis lies at model x = 0
    }
    for (int i = 0; i < m_nodes3D->GetCount(); ++i)
    {
        const CMeshNode* n = m_nodes3D->GetAt(i);
        const CDblPoint w = ModelToView(n->GetPoint());
        m_worldNodes3D->GetAt(i)->SetXYZ(w.x, w.y, n->GetZ() * s + offset);
    }
}

// --- 3D presentation data ------------------------------------------------------------------

void CBodyMesh::BuildExtrusion()
{
    const auto* plane = dynamic_cast<const CSim3DPlane*>(m_view3D.get());
    if (!plane || !m_nodes)
        return;
    const double depth = plane->GetDepth();
    const auto rings = OutlineRings(m_outline);
    int total = 0;
    for (const auto& ring : rings)
        total += static_cast<int>(ring.size());
    auto nodes = std::make_unique<CMeshNodes>();
    std::vector<std::unique_ptr<CMeshNode>> back;
    for (const auto& ring : rings)
        for (int node : ring)
        {
            const CDblPoint p = m_nodes->GetPoint(node);
            auto front = std::make_unique<CMeshNode>(p.x, p.y, nodes->GetCount());
            nodes->Add(std::move(front));
            auto far = std::make_unique<CMeshNode>(p.x, p.y, total + static_cast<int>(back.size()));
            far->SetXYZ(p.x, p.y, -depth);
            back.push_back(std::move(far));
        }
    for (auto& n : back)
        nodes->Add(std::move(n));
    const COLORREF colour = m_elements ? m_elements->GetEdgeColor() : 0;
    auto elements = std::make_unique<CMeshElements>();
    unsigned start = 0;
    for (const auto& ring : rings)
    {
        const unsigned n = static_cast<unsigned>(ring.size());
        for (unsigned p = 0; p < n; ++p)
        {
            const unsigned a = start + p, b = start + (p + 1) % n;
            elements->Add(quadElement(a, b, b + total, a + total, colour));
        }
        start += n;
    }
    m_nodes3D = std::move(nodes);
    m_elements3D = std::move(elements);
    m_worldNodes3D.reset();
}

void CBodyMesh::BuildRevolution()
{
    const auto* rotate = dynamic_cast<const CSim3DRotate*>(m_view3D.get());
    if (!rotate || !m_nodes)
        return;
    const double sweep = rotate->GetSweepAngle();
    // No segments would divide by zero: as many as an arc of that sweep is drawn with.
    const int steps = rotate->GetSegmentCount() >= 1 ? rotate->GetSegmentCount()
                                                     : ArcStepCount(0.0, sweep * kPi / 180.0);
    const auto rings = OutlineRings(m_outline);
    int total = 0;
    for (const auto& ring : rings)
        total += static_cast<int>(ring.size());
    auto nodes = std::make_unique<CMeshNodes>();
    for (int k = 0; k <= steps; ++k)
    {
        const double phi = sweep * k * kPi / 180.0 / steps;
        for (const auto& ring : rings)
            for (int node : ring)
            {
                const CDblPoint p = m_nodes->GetPoint(node);
                const double r = std::abs(p.x);
                auto n = std::make_unique<CMeshNode>(r * std::cos(phi), p.y, nodes->GetCount());
                n->SetXYZ(r * std::cos(phi), p.y, -r * std::sin(phi));
                nodes->Add(std::move(n));
            }
    }
    const COLORREF colour = m_elements ? m_elements->GetEdgeColor() : 0;
    auto elements = std::make_unique<CMeshElements>();
    for (int k = 0; k < steps; ++k)
    {
        unsigned start = 0;
        for (const auto& ring : rings)
        {
            const unsigned n = static_cast<unsigned>(ring.size());
            for (unsigned p = 0; p < n; ++p)
            {
                const unsigned a = total * k + start + p, b = total * k + start + (p + 1) % n;
                elements->Add(quadElement(a, b, b + total, a + total, colour));
            }
            start += n;
        }
    }
    m_nodes3D = std::move(nodes);
    m_elements3D = std::move(elements);
    m_worldNodes3D.reset();
}

// --- display lists -------------------------------------------------------------------------

void CBodyMesh::FreeList(unsigned& aId)
{
    FreeRegisteredList(GetListRegistry(), aId);
}

void CBodyMesh::FreeMeshLists()
{
    for (unsigned* id : {&m_elementEdgeList, &m_outlineList, &m_outlineBackList, &m_outlineNodeList, &m_lapList,
                         &m_nodeList, &m_fillList, &m_gridHList, &m_gridVList})
        FreeList(*id);
}

void CBodyMesh::Free3DLists()
{
    for (unsigned* id : {&m_wireList3D, &m_nodeBoxList, &m_fillList3D})
        FreeList(*id);
}

void CBodyMesh::RebuildLists()
{
    std::lock_guard lock(GetLock());
    UpdateWorldCoordinates(true);
    MarkListsStale();
}

void CBodyMesh::Rebuild()
{
    std::lock_guard lock(GetLock());
    CBody::Rebuild();
}

void CBodyMesh::BuildMeshLists()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elements || !m_worldNodes)
        return;
    switch (m_elements->GetMaxNodeCount())
    {
    case 3: BuildTriangleLists(); break;
    case 4:
        BuildQuadLists();
        BuildQuadExtras();
        break;
    case 6:
        BuildTriangle6Lists();
        BuildTriangle6Extras();
        break;
    default: break;
    }
    if (m_laps)
        m_lapList = DrawLapLines(*registry, *m_laps, *m_elements, *m_worldNodes);
    if (m_gridHWorld)
        m_gridHList = DrawSplinesList(*registry, *m_gridHWorld, m_gridHColour);
    if (m_gridVWorld)
        m_gridVList = DrawSplinesList(*registry, *m_gridVWorld, m_gridVColour);
}

void CBodyMesh::buildElementEdgeList(bool aFlagOffBeforeClosing)
{
    m_elementEdgeList = GetListRegistry()->NewList(1);
    if (m_elementEdgeList == 0)
        return;
    glShadeModel(GL_FLAT);
    for (const auto& element : *m_elements)
    {
        glBegin(GL_LINE_LOOP);
        glEdgeFlag(GL_TRUE);
        for (int j = 0; j < element->GetEdgeCount(); ++j)
        {
            const CMeshElementEdge* edge = element->GetEdge(j);
            GlColour(edge->GetDrawColor());
            for (int k = 0; k < edge->GetNodeCount(); ++k)
                glVertexOf(*m_worldNodes, edge->GetNode(k));
        }
        if (aFlagOffBeforeClosing)
            glEdgeFlag(GL_FALSE);
        glEnd();
    }
    glEdgeFlag(GL_TRUE);
    glEndList();
}

void CBodyMesh::buildPolygonFillList(int aNodeCount)
{
    m_fillList = GetListRegistry()->NewList(1);
    if (m_fillList == 0)
        return;
    GlColour(m_fillColour);
    for (const auto& element : *m_elements)
    {
        glBegin(GL_POLYGON);
        glEdgeFlag(GL_TRUE);
        for (int i = 0; i < aNodeCount; ++i)
            glVertexOf(*m_worldNodes, element->GetNode(i));
        glEnd();
    }
    glEndList();
}

void CBodyMesh::BuildTriangleLists()
{
    buildElementEdgeList(false);
    buildPolygonFillList(3);
}

void CBodyMesh::BuildQuadLists()
{
    buildElementEdgeList(false);
    m_fillList = GetListRegistry()->NewList(1);
    if (m_fillList == 0)
        return;
    glBegin(GL_QUADS);
    glEdgeFlag(GL_TRUE);
    for (const auto& element : *m_elements)
    {
        GlColour(m_fillColour);
        for (int i = 0; i < 4; ++i)
            glVertexOf(*m_worldNodes, element->GetNode(i));
    }
    glEnd();
    glEndList();
}

void CBodyMesh::BuildTriangle6Lists()
{
    buildElementEdgeList(true);
    buildPolygonFillList(6);
}

void CBodyMesh::Build3DLists()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_view3D || !m_elements3D || !m_worldNodes3D)
        return;
    FreeList(m_wireList3D);
    FreeList(m_fillList3D);
    const auto build = [&](bool aFill) {
        const unsigned id = registry->NewList(1);
        if (id == 0)
            return id;
        for (const auto& element : *m_elements3D)
        {
            glBegin(GL_POLYGON);
            glEdgeFlag(GL_TRUE);
            GlColour(aFill ? m_fillColour : element->GetEdgeColor());
            for (int i = 0; i < 4; ++i)
                glVertexOf(*m_worldNodes3D, element->GetNode(i));
            glEnd();
        }
        glEndList();
        return id;
    };
    m_wireList3D = build(false);
    m_fillList3D = build(true);
}

void CBodyMesh::EnsureOutlineLists()
{
    std::lock_guard lock(GetLock());
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_prepared || !m_worldNodes || m_outlineList != 0)
        return;
    m_outlineList = DrawOutlineList(*registry, m_outline, *m_worldNodes, m_outlineColour, m_outlineColour, nullptr);
    m_outlineBackList = DrawOutlineList(*registry, m_outline, *m_worldNodes, m_outlineColour, m_outlineColour, nullptr);
}

// --- drawing -------------------------------------------------------------------------------

void CBodyMesh::Draw()
{
    if (!IsVisible())
        return;
    // The preparation thread moves the world nodes that the marker lists are built from.
    std::lock_guard lock(GetLock());
    EnsureLists();
    DrawFill();
    Draw3DFill();
    DrawElementEdges();
    Draw3DWire();
    DrawOutline();
    DrawOutlineNodes();
    DrawLaps();
    DrawNodes();
    DrawNodeBoxes3D();
    DrawGridLines();
}

void CBodyMesh::DrawFill()
{
    if (!IsVisible() || !m_showFill || m_fillList == 0)
        return;
    PushTransform();
    if (m_view3D)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        CallListsAtEnds(*this, m_fillList, m_fillList);
    }
    else
    {
        fillWithOffset();
        glCallList(m_fillList);
        endOffset();
    }
    PopTransform();
}

void CBodyMesh::Draw3DFill()
{
    if (!IsVisible() || !m_showFill || !m_view3D)
        return;
    if (m_fillList3D == 0)
        Build3DLists();
    if (m_fillList3D == 0)
        return;
    PushTransform();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    CallSideList(*this, m_fillList3D);
    PopTransform();
}

void CBodyMesh::DrawElementEdges()
{
    if (!IsVisible() || !m_showElements || m_elementEdgeList == 0 || !EndsShown(*this))
        return;
    PushTransform();
    linesWithOffset();
    CallListsAtEnds(*this, m_elementEdgeList, m_elementEdgeList);
    endOffset();
    PopTransform();
}

void CBodyMesh::Draw3DWire()
{
    if (!IsVisible() || !m_showElements || !m_prepared || !m_view3D)
        return;
    if (m_wireList3D == 0)
        Build3DLists();
    if (m_wireList3D == 0)
        return;
    PushTransform();
    linesWithOffset();
    CallSideList(*this, m_wireList3D);
    endOffset();
    PopTransform();
}

void CBodyMesh::DrawOutline()
{
    if (!IsVisible() || !m_showOutline || !m_prepared || !EndsShown(*this))
        return;
    EnsureOutlineLists();
    if (m_outlineList == 0)
        return;
    PushTransform();
    linesWithOffset();
    CallListsAtEnds(*this, m_outlineList, m_outlineBackList);
    if (RevolutionOf(*this))
        glFlush();
    endOffset();
    PopTransform();
}

void CBodyMesh::DrawOutlineNodes()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!IsVisible() || !m_showOutlineNodes || !m_prepared || !registry || !m_worldNodes || !EndsShown(*this))
        return;
    FreeList(m_outlineNodeList);
    m_outlineNodeList = DrawOutlineNodeMarkers(*registry, m_outline, *m_worldNodes, markerHalfX(), markerHalfY());
    if (m_outlineNodeList == 0)
        return;
    PushTransform();
    fillWithOffset();
    CallListsAtEnds(*this, m_outlineNodeList, m_outlineNodeList);
    endOffset();
    PopTransform();
}

void CBodyMesh::DrawLaps()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!IsVisible() || !m_laps || !m_showOutline || !m_prepared || !registry || !m_worldNodes || !EndsShown(*this))
        return;
    if (m_lapList == 0)
        m_lapList = DrawLapLines(*registry, *m_laps, *m_elements, *m_worldNodes);
    if (m_lapList == 0)
        return;
    PushTransform();
    linesWithOffset();
    CallListsAtEnds(*this, m_lapList, m_lapList);
    endOffset();
    PopTransform();
}

void CBodyMesh::DrawNodes()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!IsVisible() || !m_showNodes || m_view3D || !registry || !m_worldNodes)
        return;
    FreeList(m_nodeList);
    m_nodeList = DrawNodeMarkers(*registry, *m_worldNodes, markerHalfX(), markerHalfY());
    if (m_nodeList == 0)
        return;
    PushTransform();
    fillWithOffset();
    glCallList(m_nodeList);
    endOffset();
    PopTransform();
}

void CBodyMesh::DrawNodeBoxes3D()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!IsVisible() || !m_showNodes || !m_prepared || !m_view3D || !registry || !m_worldNodes)
        return;
    const double edge = markerHalfX();
    const bool revolved = RevolutionOf(*this) != nullptr;
    FreeList(m_nodeBoxList);
    m_nodeBoxList = registry->NewList(1);
    if (m_nodeBoxList == 0)
        return;
    if (revolved && m_worldNodes3D)
        for (const auto& n : *m_worldNodes3D)
            nodeBox(n->GetX(), n->GetY(), n->GetZ(), edge);
    else if (!revolved)
        for (const auto& n : *m_worldNodes)
            nodeBox(n->GetX(), n->GetY(), 0.0, edge);
    glEndList();
    PushTransform();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (revolved)
    {
        CallSideList(*this, m_nodeBoxList);
        if (EndsShown(*this))
        {
            FreeList(m_nodeList);
            m_nodeList = registry->NewList(1);
            if (m_nodeList != 0)
            {
                for (const auto& n : *m_worldNodes)
                    nodeBox(n->GetX(), n->GetY(), 0.0, edge);
                glEndList();
                CallListsAtEnds(*this, m_nodeList, m_nodeList);
            }
        }
    }
    else
    {
        // At the front face (z 0) and the back face (z -depth), where the extruded section's
        // nodes lie; half a depth off each, they would float in front of the body.
        CallListsAtEnds(*this, m_nodeBoxList, m_nodeBoxList);
    }
    PopTransform();
}

void CBodyMesh::DrawGridLines()
{
    if (!IsVisible() || !(m_showGridH || m_showGridV))
        return;
    PushTransform();
    if (m_showGridH && m_gridHList != 0)
        glCallList(m_gridHList);
    if (m_showGridV && m_gridVList != 0)
        glCallList(m_gridVList);
    PopTransform();
}

double CBodyMesh::markerHalfX() const
{
    return PixelsToWorldY(GetViewport(), ScaleX(2));
}

double CBodyMesh::markerHalfY() const
{
    return PixelsToWorldX(GetViewport(), ScaleY(2));
}

// --- settings, properties, storing, copying ------------------------------------------------

void CBodyMesh::SetColorRange(const CColorRange& aRange)
{
    std::lock_guard lock(GetLock());
    m_colorRange = aRange;
    MarkListsStale();
}

void CBodyMesh::GetValueRange(double* aMin, double* aMax) const
{
    *aMin = m_valueMin;
    *aMax = m_valueMax;
}

double CBodyMesh::GetMinX() const { return m_nodes ? m_nodes->MinX() : kHugeValue; }
double CBodyMesh::GetMaxX() const { return m_nodes ? m_nodes->MaxX() : -kHugeValue; }
double CBodyMesh::GetMinY() const { return m_nodes ? m_nodes->MinY() : kHugeValue; }
double CBodyMesh::GetMaxY() const { return m_nodes ? m_nodes->MaxY() : -kHugeValue; }

CDblPoint CBodyMesh::GetWorldNode(int i) const
{
    return m_worldNodes && i >= 0 && i < m_worldNodes->GetCount() ? m_worldNodes->GetPoint(i) : CDblPoint();
}

CDblPoint CBodyMesh::GetModelNode(int i) const
{
    return m_nodes && i >= 0 && i < m_nodes->GetCount() ? m_nodes->GetPoint(i) : CDblPoint();
}

void CBodyMesh::OffsetWorldNodes(double aDx, double aDy)
{
    std::lock_guard lock(GetLock());
    if (m_worldNodes)
        TranslateNodes(m_worldNodes.get(), aDx, aDy);
}

void CBodyMesh::StoreProperties(CBodyProperties* aProps) const
{
    CBody::StoreProperties(aProps);
    aProps->showElements = m_showElements;
    aProps->showOutline = m_showOutline;
    aProps->showNodes = m_showNodes;
    aProps->showFill = m_showFill;
    aProps->elementColour = m_elements ? m_elements->GetEdgeColor() : 0;
    aProps->outlineColour = m_outlineColour;
    aProps->nodeColour = (m_nodes ? m_nodes->GetColor() : 0) | (m_worldNodes ? m_worldNodes->GetColor() : 0);
    aProps->fillColour = m_fillColour;
    const bool hasH = m_gridHWorld && m_gridHWorld->GetCount() > 0;
    const bool hasV = m_gridVWorld && m_gridVWorld->GetCount() > 0;
    aProps->showGridH = hasH && m_showGridH;
    aProps->showGridV = hasV && m_showGridV;
    aProps->gridHColour = m_gridHColour;
    aProps->gridVColour = m_gridVColour;
    aProps->gridLinesPresent = hasH && hasV;
}

void CBodyMesh::ApplyProperties(const CBodyProperties* aProps)
{
    CBody::ApplyProperties(aProps);
    std::lock_guard lock(GetLock());
    m_showElements = aProps->showElements != 0;
    m_showOutline = aProps->showOutline != 0;
    m_showNodes = aProps->showNodes != 0;
    m_showFill = aProps->showFill != 0;
    if (m_elements)
        m_elements->SetEdgeColor(aProps->elementColour);
    m_outlineColour = aProps->outlineColour;
    if (m_worldNodes)
        m_worldNodes->SetColor(aProps->nodeColour);
    if (m_nodes)
        m_nodes->SetColor(aProps->nodeColour);
    m_fillColour = aProps->fillColour;
    m_showGridH = aProps->showGridH != 0;
    m_showGridV = aProps->showGridV != 0;
    m_gridHColour = aProps->gridHColour;
    m_gridVColour = aProps->gridVColour;
}

void CBodyMesh::Serialize(CArchive& ar)
{
    CBody::Serialize(ar);
    std::int32_t v[10] = {m_showElements, m_showOutline, m_showNodes, m_showFill,
                          static_cast<std::int32_t>(m_fillColour), static_cast<std::int32_t>(m_outlineColour),
                          m_showGridH, m_showGridV, static_cast<std::int32_t>(m_gridHColour),
                          static_cast<std::int32_t>(m_gridVColour)};
    if (ar.IsStoring())
    {
        for (std::int32_t x : v)
            ar << x;
        return;
    }
    for (std::int32_t& x : v)
        ar >> x;
    m_showElements = v[0] != 0;
    m_showOutline = v[1] != 0;
    m_showNodes = v[2] != 0;
    m_showFill = v[3] != 0;
    m_fillColour = static_cast<COLORREF>(v[4]);
    m_outlineColour = static_cast<COLORREF>(v[5]);
    m_showGridH = v[6] != 0;
    m_showGridV = v[7] != 0;
    m_gridHColour = static_cast<COLORREF>(v[8]);
    m_gridVColour = static_cast<COLORREF>(v[9]);
}

void CBodyMesh::CopyFrom(const CBodyMesh& aOther)
{
    if (&aOther == this)
        return;
    std::scoped_lock locks(GetLock(), aOther.GetLock());
    CBaseObject::Copy(aOther);
    m_worldNodes = aOther.m_worldNodes ? std::make_unique<CMeshNodes>(*aOther.m_worldNodes) : nullptr;
    m_nodes = aOther.m_nodes ? std::make_unique<CMeshNodes>(*aOther.m_nodes) : nullptr;
    m_elements = aOther.m_elements ? std::make_unique<CMeshElements>(*aOther.m_elements) : nullptr;
    m_valueRangeGiven = aOther.m_valueRangeGiven;
    m_colorManager.SetRange(0.0, 1.0);
    m_placement = aOther.m_placement;
    m_colorRange = aOther.m_colorRange;
    m_showElements = aOther.m_showElements;
    m_showOutline = aOther.m_showOutline;
    m_showNodes = aOther.m_showNodes;
    m_outline = aOther.m_outline;
    m_prepared = aOther.m_prepared.load();
    m_outlineColour = aOther.m_outlineColour;
    m_rotationCentre = aOther.m_rotationCentre;
    m_reference = aOther.m_reference;
    m_valueMin = aOther.m_valueMin;
    m_valueMax = aOther.m_valueMax;
    MarkListsStale();
}

} // namespace ContourSpace
