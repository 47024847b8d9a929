#include "contour/modelgl/bodymacro.h"

#include "contour/model/femmodel.h"
#include "contour/model/marks.h"
#include "contour/model/meshgeom.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"
#include "platform/archive.h"

#include <GL/gl.h>

#include <cstdint>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodyMacro, CBodyGeometry, "CBodyMacro", 0xFFFF)

CBodyMacro::CBodyMacro() : CBodyMoving(this)
{
    m_pointColour = m_polylineColour = m_arcColour = m_circleColour = 0;
}

CBodyMacro::~CBodyMacro()
{
    StopPreparation();
    FreeLists();
}

void CBodyMacro::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    CFEMBody* record = SoundRecord(aModel, aIndex);
    if (!record)
    {
        // Nothing to prepare: the plot need not wait for this body.
        m_prepared = true;
        NotifyReady();
        return;
    }
    std::unique_ptr<CEdges> edges;
    {
        std::lock_guard lock(GetLock());
        TakeValueFields(*record, *aModel);
        m_laps = std::move(record->laps);
        m_macroElements = std::move(record->macroElements);
        m_macroEdges = std::move(record->macroEdges);
        m_elementMesh = std::make_unique<CMeshElements>();
        if (m_macroElements)
            for (const auto& macro : *m_macroElements)
                for (const auto& element : *macro->subMesh)
                    m_elementMesh->Add(std::make_unique<CMeshElement>(*element));
        m_nodes = std::move(record->nodes);
        if (record->gridH)
        {
            m_gridH = std::move(record->gridH);
            m_gridHWorld = std::make_unique<CSplines>(*m_gridH);
            m_showGridH = record->showGridH != 0;
        }
        if (record->gridV)
        {
            m_gridV = std::move(record->gridV);
            m_gridVWorld = std::make_unique<CSplines>(*m_gridV);
            m_showGridV = record->showGridV != 0;
        }
        m_showElements = record->showElements != 0;
        m_showNodes = record->showNodes != 0;
        m_showOutline = record->showOutline != 0;
        m_showMacroEdges = record->showMacroEdges != 0;
        m_showMacroPoints = record->showMacroNodes != 0;
        m_outlineColour = record->outlineColour;
        SetElementEdgeColor(record->elementColour);
        SetNodeColor(record->nodeColour);
        if (m_macroEdges)
            m_macroEdges->SetMacroPointColor(record->macroEdgeColour);
        if (m_macroElements)
            m_macroElements->SetReferenceColor(record->macroElementColour);
        m_gridHColour = record->gridHColour;
        m_gridVColour = record->gridVColour;
        LoadGeometry(*record, aModel, aIndex, aPlacement);
        edges = std::move(record->edges);
    }

    if (edges)
    {
        m_outline = edges->ToRecords();
        FinishPreparation();
        NotifyReady();
    }
    else if (m_elementMesh->GetCount() > 0 && m_nodes && m_nodes->GetCount() > 0)
    {
        StartOutlinePreparation(
            m_preparation, GetLock(), *m_elementMesh, *m_nodes,
            [this](std::vector<tag_EDGES>&& aLoops) {
                m_outline = std::move(aLoops);
                FinishPreparation();
            },
            [this] { NotifyReady(); });
    }
    else
    {
        FinishPreparation();
        NotifyReady();
    }
}

void CBodyMacro::FinishPreparation()
{
    std::lock_guard lock(GetLock());
    UpdateWorldCoordinates(false);
    m_prepared = true;
    MarkListsStale();
}

bool CBodyMacro::IsPrepared() const
{
    std::lock_guard lock(GetLock());
    return m_prepared;
}

const std::vector<tag_EDGES>* CBodyMacro::GetOutlineLoops() const
{
    std::lock_guard lock(GetLock());
    return m_prepared ? &m_outline : nullptr;
}

CMeshNode CBodyMacro::GetNode(int aNode) const
{
    const CDblPoint p = m_nodes ? m_nodes->GetPoint(aNode) : CMeshNodes().GetPoint(aNode);
    return CMeshNode(p.x, p.y, aNode);
}

void CBodyMacro::UpdateWorldCoordinates(bool aReset)
{
    CBodyGeometry::UpdateWorldCoordinates(aReset);
    m_size.StartGrowing();
    if (m_nodes)
        MapNodesToView(*this, *m_nodes, m_worldNodes);
    if (m_worldNodes)
        m_worldNodes->GetExtents(m_size.v);
    // A grid the record did not bring has no world copy to replace.
    if (m_gridH && m_gridHWorld)
        m_gridHWorld = MapSplinesToView(*this, *m_gridH);
    if (m_gridV && m_gridVWorld)
        m_gridVWorld = MapSplinesToView(*this, *m_gridV);
}

void CBodyMacro::FreeLists()
{
    for (unsigned* id : {&m_elementEdgeList, &m_elementFillList, &m_macroEdgeList, &m_outlineList, &m_outlineNodeList,
                         &m_lapList, &m_nodeList, &m_macroPointList, &m_gridHList, &m_gridVList})
        FreeList(*id);
}

void CBodyMacro::FreeMeshLists()
{
    CBodyGeometry::FreeMeshLists();
    FreeLists();
}

void CBodyMacro::BuildMeshLists()
{
    CBodyGeometry::BuildMeshLists();
    std::lock_guard lock(GetLock());
    BuildMacroPointList();
    if (m_elementMesh && m_elementMesh->GetCount() > 0)
    {
        switch (m_elementMesh->GetMaxNodeCount())
        {
        case 3: BuildTriangleLists(); break;
        case 4: BuildQuadLists(); break;
        case 6: BuildSixNodeLists(); break;
        default: break;
        }
    }
    if (m_macroEdges)
        BuildMacroEdgeList();
    BuildLapList();
    BuildGridLists();
}

void CBodyMacro::buildElementLists()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_macroElements || !m_worldNodes)
        return;
    const auto vertex = [this](unsigned aNode) {
        const CDblPoint p = m_worldNodes->GetPoint(int(aNode));
        glVertex3d(p.x, p.y, 0.0);
    };
    m_elementEdgeList = registry->NewList(1);
    if (m_elementEdgeList != 0)
    {
        glShadeModel(GL_SMOOTH);
        glBegin(GL_LINES);
        glEdgeFlag(GL_TRUE);
        for (const auto& macro : *m_macroElements)
            for (const auto& element : *macro->subMesh)
                for (int k = 0; k < element->GetEdgeCount(); ++k)
                {
                    const CMeshElementEdge* edge = element->GetEdge(k);
                    GlColour(edge->GetDrawColor());
                    for (int n = 0; n + 1 < edge->GetNodeCount(); ++n)
                    {
                        vertex(edge->GetNode(n));
                        vertex(edge->GetNode(n + 1));
                    }
                }
        glEnd();
        glEndList();
    }
    m_elementFillList = registry->NewList(1);
    if (m_elementFillList != 0)
    {
        GlColour(m_elementFillColour);
        for (const auto& element : *m_elementMesh)
        {
            const int n = element->GetNodeCount();
            glBegin(n == 4 ? GL_QUADS : GL_POLYGON);
            glEdgeFlag(GL_TRUE);
            for (int i = 0; i < n; ++i)
                vertex(element->GetNode(i));
            glEnd();
        }
        glEndList();
    }
}

void CBodyMacro::BuildOutlineList()
{
    if (COpenGLChecker* registry = GetListRegistry(); registry && m_worldNodes)
        m_outlineList = DrawOutlineList(*registry, m_outline, *m_worldNodes, m_outlineColour, m_outlineSecondColour, nullptr);
}

void CBodyMacro::BuildOutlineNodeList()
{
    if (COpenGLChecker* registry = GetListRegistry(); registry && m_worldNodes)
        m_outlineNodeList = DrawOutlineNodeMarkers(*registry, m_outline, *m_worldNodes, PixelsToWorldX(GetViewport(), 2),
                                                   PixelsToWorldY(GetViewport(), 2));
}

void CBodyMacro::BuildLapList()
{
    if (COpenGLChecker* registry = GetListRegistry(); registry && m_laps && m_elementMesh && m_worldNodes)
        m_lapList = DrawLapLines(*registry, *m_laps, *m_elementMesh, *m_worldNodes);
}

void CBodyMacro::BuildNodeList()
{
    if (COpenGLChecker* registry = GetListRegistry(); registry && m_worldNodes)
        m_nodeList = DrawNodeMarkers(*registry, *m_worldNodes, PixelsToWorldX(GetViewport(), 2),
                                     PixelsToWorldY(GetViewport(), 2));
}

void CBodyMacro::BuildMacroEdgeList()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_macroEdges || !m_macroElements || !m_drawn)
        return;
    m_macroEdgeList = registry->NewList(1);
    if (m_macroEdgeList == 0)
        return;
    glShadeModel(GL_SMOOTH);
    for (const auto& macro : *m_macroElements)
        for (const auto& side : macro->edges)
            for (const auto& ref : side->parts)
            {
                const CMacroEdge* edge = m_macroEdges->edges.GetAt(ref->macroEdge);
                if (edge->IsPolyline())
                    DrawPolyline(edge->entityIndex, ref->colour);
                else if (edge->IsArc())
                    DrawArc(edge->entityIndex, ref->colour);
                else if (edge->IsCircle())
                    DrawCircle(edge->entityIndex, ref->colour);
            }
    glEndList();
}

void CBodyMacro::BuildMacroPointList()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_macroEdges || !m_drawn)
        return;
    m_macroPointList = registry->NewList(1);
    if (m_macroPointList == 0)
        return;
    const double dx = PixelsToWorldX(GetViewport(), 2), dy = PixelsToWorldY(GetViewport(), 2);
    glBegin(GL_QUADS);
    for (const auto& point : m_macroEdges->points)
    {
        const CDblPoint p = m_drawn->GetPoint(point->geometryPoint);
        GlColour(point->GetDrawColor());
        glEdgeFlag(GL_TRUE);
        glVertex3d(p.x - dx, p.y - dy, 0.0);
        glVertex3d(p.x - dx, p.y + dy, 0.0);
        glVertex3d(p.x + dx, p.y + dy, 0.0);
        glVertex3d(p.x + dx, p.y - dy, 0.0);
    }
    glEnd();
    glEndList();
}

void CBodyMacro::BuildGridLists()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry)
        return;
    if (m_gridHWorld)
        m_gridHList = DrawSplinesList(*registry, *m_gridHWorld, m_gridHColour);
    if (m_gridVWorld)
        m_gridVList = DrawSplinesList(*registry, *m_gridVWorld, m_gridVColour);
}

void CBodyMacro::DrawLayer(unsigned aId, int aMode, bool aSkipFullTurn) const
{
    if (aId == 0 || !glIsList(aId))
        return;
    PushTransform();
    if (m_view3D)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GLenum(aMode));
        if (!aSkipFullTurn || EndsShown(*this))
            CallListsAtEnds(*this, aId, aId);
    }
    else
    {
        glPolygonMode(GL_FRONT_AND_BACK, GLenum(aMode));
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        glCallList(aId);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    PopTransform();
}

void CBodyMacro::drawMarks() const
{
    if (!m_markManager || !m_worldNodes)
        return;
    const bool nodeMarks = m_showElements || m_showOutline || m_showNodes || m_showMacroEdges;
    const bool edgeMarks = m_showElements || m_showOutline || m_showMacroEdges;
    if (nodeMarks)
        DrawNodeMarks(*m_markManager, *m_worldNodes);
    if (edgeMarks && m_macroElements)
    {
        std::vector<const CMeshElements*> sets;
        for (const auto& macro : *m_macroElements)
            sets.push_back(macro->subMesh.get());
        DrawEdgeMarks(*m_markManager, *m_worldNodes, sets);
    }
    if (!nodeMarks)
        return;
    // The body's own marks stand at the origin of its transform.
    for (const void* entry : GetMarks())
        if (CBaseMark* mark = m_markManager->FindMark(entry); mark && mark->IsVisible())
        {
            glPushMatrix();
            mark->Draw();
            glPopMatrix();
        }
}

void CBodyMacro::Draw()
{
    if (!IsVisible())
        return;
    CBodyGeometry::Draw();
    std::lock_guard lock(GetLock());
    if (m_showElementFill)
        DrawLayer(m_elementFillList, GL_FILL, false);
    if (m_showElements)
        DrawLayer(m_elementEdgeList, GL_LINE, true);
    if (m_showOutline && m_prepared)
    {
        if (m_outlineList == 0)
            BuildOutlineList();
        DrawLayer(m_outlineList, GL_LINE, true);
    }
    if (m_showOutlineNodes && m_prepared)
    {
        FreeList(m_outlineNodeList);
        BuildOutlineNodeList();
        DrawLayer(m_outlineNodeList, GL_FILL, true);
    }
    if (m_laps && m_showOutline && m_prepared)
    {
        if (m_lapList == 0)
            BuildLapList();
        DrawLayer(m_lapList, GL_LINE, true);
    }
    if (m_showNodes && !m_view3D)
    {
        FreeList(m_nodeList);
        BuildNodeList();
        DrawLayer(m_nodeList, GL_FILL, true);
    }
    if (m_showMarks && !m_view3D)
    {
        PushTransform();
        drawMarks();
        PopTransform();
    }
    if (m_showMacroEdges)
        DrawLayer(m_macroEdgeList, GL_LINE, true);
    if (m_showMacroPoints && m_macroPointList != 0)
    {
        FreeList(m_macroPointList);
        BuildMacroPointList();
        DrawLayer(m_macroPointList, GL_LINE, true);
    }
    if ((m_showGridH && m_gridHList) || (m_showGridV && m_gridVList))
    {
        PushTransform();
        if (m_showGridH && m_gridHList)
            glCallList(m_gridHList);
        if (m_showGridV && m_gridVList)
            glCallList(m_gridVList);
        PopTransform();
    }
}

void CBodyMacro::EndMove()
{
    ComputeDisplacement();
}

void CBodyMacro::MoveTo(int x, int y, COverlay& aOverlay)
{
    CBodyMoving::MoveTo(x, y, aOverlay);
}

void CBodyMacro::StartMoving(int x, int y, COverlay& aOverlay, int aMode)
{
    CBodyMoving::BeginMove(x, y, aOverlay, aMode);
}

void CBodyMacro::Serialize(CArchive& ar)
{
    CBodyGeometry::Serialize(ar);
    bool* switches[] = {&m_showElements,    &m_showOutline, &m_showNodes, &m_showElementFill, &m_showMacroEdges,
                        &m_showMacroPoints, &m_showMarks,   &m_showGridH, &m_showGridV};
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(GetElementEdgeColor()) << static_cast<std::int32_t>(GetNodeColor())
           << static_cast<std::int32_t>(m_outlineColour) << static_cast<std::int32_t>(m_elementFillColour);
        for (bool* s : switches)
            ar << static_cast<std::int32_t>(*s ? 1 : 0);
        return;
    }
    std::int32_t colours[4] = {};
    for (std::int32_t& c : colours)
        ar >> c;
    for (bool* s : switches)
    {
        std::int32_t v = 0;
        ar >> v;
        *s = v != 0;
    }
    std::lock_guard lock(GetLock());
    SetElementEdgeColor(COLORREF(colours[0]));
    SetNodeColor(COLORREF(colours[1]));
    m_outlineColour = COLORREF(colours[2]);
    m_elementFillColour = COLORREF(colours[3]);
    MarkListsStale();
}

COLORREF CBodyMacro::GetElementEdgeColor()
{
    if (m_macroElements)
        m_elementColour = m_macroElements->GetElementEdgeColor();
    return m_elementColour;
}

void CBodyMacro::SetElementEdgeColor(COLORREF c)
{
    m_elementColour = c;
    if (m_macroElements)
        m_macroElements->SetElementEdgeColor(c);
}

COLORREF CBodyMacro::GetNodeColor()
{
    if (m_nodes || m_worldNodes)
        m_nodeColour = (m_nodes ? m_nodes->GetColor() : 0) | (m_worldNodes ? m_worldNodes->GetColor() : 0);
    return m_nodeColour;
}

void CBodyMacro::SetNodeColor(COLORREF c)
{
    m_nodeColour = c;
    if (m_nodes)
        m_nodes->SetColor(c);
    if (m_worldNodes)
        m_worldNodes->SetColor(c);
}

void CBodyMacro::StoreProperties(CBodyProperties* p) const
{
    CBodyGeometry::StoreProperties(p);
    std::lock_guard lock(GetLock());
    p->hasNodes = m_nodes && m_nodes->GetCount() > 0;
    p->showElements = p->hasNodes && m_showElements;
    p->showNodes = p->hasNodes && m_showNodes;
    p->showOutline = p->hasNodes && m_showOutline;
    p->elementColour = m_macroElements ? m_macroElements->GetElementEdgeColor() : 0;
    p->outlineColour = m_outlineColour;
    p->nodeColour = (m_nodes ? m_nodes->GetColor() : 0) | (m_worldNodes ? m_worldNodes->GetColor() : 0);
    p->hasMacroEdges = m_macroEdges && m_macroEdges->edges.GetSize() > 0;
    p->showMacroEdges = p->hasMacroEdges && m_showMacroEdges;
    p->showMacroNodes = p->hasMacroEdges && m_showMacroPoints;
    p->macroElementColour = m_macroElements ? m_macroElements->GetReferenceColor() : 0;
    p->macroEdgeColour = m_macroEdges ? m_macroEdges->GetMacroPointColor() : 0;
    p->showGridH = m_showGridH && m_gridHWorld && m_gridHWorld->GetCount() > 0;
    p->showGridV = m_showGridV && m_gridVWorld && m_gridVWorld->GetCount() > 0;
    p->gridHColour = m_gridHColour;
    p->gridVColour = m_gridVColour;
    p->gridLinesPresent = m_gridHWorld && m_gridHWorld->GetCount() > 0 && m_gridVWorld && m_gridVWorld->GetCount() > 0;
}

void CBodyMacro::ApplyProperties(const CBodyProperties* p)
{
    CBodyGeometry::ApplyProperties(p);
    std::lock_guard lock(GetLock());
    m_showElements = p->showElements != 0;
    m_showNodes = p->showNodes != 0;
    m_showOutline = p->showOutline != 0;
    SetElementEdgeColor(p->elementColour);
    SetNodeColor(p->nodeColour);
    m_outlineColour = p->outlineColour;
    m_showMacroEdges = p->showMacroEdges != 0;
    m_showMacroPoints = p->showMacroNodes != 0;
    if (m_macroElements)
        m_macroElements->SetReferenceColor(p->macroElementColour);
    if (m_macroEdges)
        m_macroEdges->SetMacroPointColor(p->macroEdgeColour);
    m_showGridH = p->showGridH != 0;
    m_showGridV = p->showGridV != 0;
    m_gridHColour = p->gridHColour;
    m_gridVColour = p->gridVColour;
    MarkListsStale();
}

void CBodyMacro::TranslateGeometry(double aDx, double aDy)
{
    std::lock_guard lock(GetLock());
    CBodyGeometry::TranslateGeometry(aDx, aDy);
    if (m_nodes)
        TranslateNodes(m_nodes.get(), aDx, aDy);
    for (CSplines* grid : {m_gridH.get(), m_gridV.get()})
        if (grid)
            TranslateSplines(grid, aDx, aDy);
}

void CBodyMacro::RotateGeometry(double aCx, double aCy, double aAngle)
{
    std::lock_guard lock(GetLock());
    CBodyGeometry::RotateGeometry(aCx, aCy, aAngle);
    if (m_nodes)
        RotateNodes(m_nodes.get(), aCx, aCy, aAngle);
    for (CSplines* grid : {m_gridH.get(), m_gridV.get()})
        if (grid)
            RotateSplines(grid, aCx, aCy, aAngle);
}

} // namespace ContourSpace
