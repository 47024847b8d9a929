#include "contour/modelgl/bodymaterial.h"

#include "contour/model/femmodel.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/openglchecker.h"

#include <GL/gl.h>

#include <mutex>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodyMaterial, CBodyMesh, "CBodyMaterial", 0)

CBodyMaterial::CBodyMaterial()
{
    m_colorManager.SetKind(CColorManager::Discrete);
}

CBodyMaterial::~CBodyMaterial()
{
    StopPreparation();
    FreeList(m_materialFillList);
    FreeList(m_materialSideList);
}

void CBodyMaterial::Draw()
{
    if (!IsVisible())
        return;
    EnsureLists();
    DrawMaterialFill();
    DrawMaterialSides();
    CBodyMesh::Draw();
}

void CBodyMaterial::Serialize(CArchive& ar)
{
    CBodyMesh::Serialize(ar);
    SerializeSwitch(ar, m_materialsShown);
}

void CBodyMaterial::BuildExtrusion()
{
    CBodyMesh::BuildExtrusion();
    buildSideMaterials();
}

void CBodyMaterial::BuildRevolution()
{
    CBodyMesh::BuildRevolution();
    buildSideMaterials();
}

void CBodyMaterial::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    if (CFEMBody* record = aModel ? aModel->GetBody(aIndex) : nullptr)
        m_materialsShown = record->showMaterials != 0;
    CBodyMesh::Load(aModel, aIndex, aPlacement);
}

void CBodyMaterial::TakeRecordFields(CFEMBody& aRecord)
{
    m_elementMaterials = std::move(aRecord.materials);
    aRecord.materials.clear();
}

void CBodyMaterial::FreeMeshLists()
{
    CBodyMesh::FreeMeshLists();
    FreeList(m_materialFillList);
}

void CBodyMaterial::Free3DLists()
{
    CBodyMesh::Free3DLists();
    FreeList(m_materialSideList);
}

void CBodyMaterial::Build3DLists()
{
    CBodyMesh::Build3DLists();
    if (m_view3D)
        buildSideList();
}

void CBodyMaterial::StoreProperties(CBodyProperties* aProps) const
{
    CBodyMesh::StoreProperties(aProps);
    aProps->showMaterials = m_materialsShown ? 1 : 0;
}

void CBodyMaterial::ApplyProperties(const CBodyProperties* aProps)
{
    CBodyMesh::ApplyProperties(aProps);
    m_materialsShown = aProps->showMaterials != 0;
}

void CBodyMaterial::BuildTriangleLists()
{
    CBodyMesh::BuildTriangleLists();
    buildMaterialFill();
}

void CBodyMaterial::BuildQuadLists()
{
    CBodyMesh::BuildQuadLists();
    buildMaterialFill();
}

void CBodyMaterial::BuildTriangle6Lists()
{
    CBodyMesh::BuildTriangle6Lists();
    buildMaterialFill();
}

COLORREF CBodyMaterial::MaterialColour(int aMaterial) const
{
    return MaterialColourOf(m_colorManager, aMaterial);
}

int CBodyMaterial::FindElementWithEdge(int a, int b) const
{
    if (!m_elements)
        return -1;
    for (int i = 0; i < m_elements->GetCount(); ++i)
    {
        const CMeshElement& e = *m_elements->GetAt(i);
        bool hasA = false, hasB = false;
        for (int k = 0; k < e.GetNodeCount(); ++k)
        {
            hasA = hasA || int(e.GetNode(k)) == a;
            hasB = hasB || int(e.GetNode(k)) == b;
        }
        if (hasA && hasB)
            return i;
    }
    return -1;
}

void CBodyMaterial::buildMaterialFill()
{
    FreeList(m_materialFillList);
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elements || !m_worldNodes || m_elementMaterials.size() != size_t(m_elements->GetCount()))
        return;
    const unsigned id = registry->NewList(1);
    if (id == 0)
        return;
    glShadeModel(GL_FLAT);
    const auto vertex = [this](const CMeshElement& e, int k) {
        const CDblPoint p = m_worldNodes->GetPoint(int(e.GetNode(k)));
        glVertex3d(p.x, p.y, 0.0);
    };
    for (int i = 0; i < m_elements->GetCount(); ++i)
    {
        const CMeshElement& e = *m_elements->GetAt(i);
        const int n = e.GetNodeCount();
        if (n != 3 && n != 4 && n != 6)
            continue;
        GlColour(MaterialColour(m_elementMaterials[size_t(i)]));
        glBegin(n == 4 ? GL_QUADS : GL_TRIANGLES);
        if (n == 6)
        {
            for (const auto& triangle : kSixNodeFillTriangles)
                for (int k : triangle)
                    vertex(e, k);
        }
        else
            for (int k = 0; k < n; ++k)
                vertex(e, k);
        glEnd();
    }
    glEndList();
    m_materialFillList = id;
}

void CBodyMaterial::buildSideMaterials()
{
    m_sideMaterials.clear();
    if (!m_elements3D || m_elementMaterials.empty())
        return;
    // One entry per ring position: the element behind the edge to the loop's next position.
    std::vector<int> ring;
    for (const tag_EDGES& loop : m_outline)
    {
        if (loop.edges.empty())
            continue;
        for (const tag_SUBEDGE& e : loop.edges)
            ring.push_back(FindElementWithEdge(e.firstNode, e.secondNode));
        ring.push_back(FindElementWithEdge(loop.edges.back().secondNode, loop.edges.front().firstNode));
    }
    if (ring.empty())
        return;
    for (int& entry : ring)
        entry = entry < 0 ? -1 : m_elementMaterials[size_t(entry)];
    const int count = m_elements3D->GetCount();
    m_sideMaterials.resize(size_t(count));
    for (int q = 0; q < count; ++q)
        m_sideMaterials[size_t(q)] = ring[size_t(q) % ring.size()];
}

void CBodyMaterial::buildSideList()
{
    FreeList(m_materialSideList);
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elements3D || !m_worldNodes3D || m_sideMaterials.size() != size_t(m_elements3D->GetCount()))
        return;
    const unsigned id = registry->NewList(1);
    if (id == 0)
        return;
    glShadeModel(GL_FLAT);
    for (int i = 0; i < m_elements3D->GetCount(); ++i)
    {
        const CMeshElement& e = *m_elements3D->GetAt(i);
        glBegin(GL_POLYGON);
        glEdgeFlag(GL_FALSE);
        GlColour(MaterialColour(m_sideMaterials[size_t(i)]));
        for (int k = 0; k < 4; ++k)
        {
            const CMeshNode* n = m_worldNodes3D->GetAt(int(e.GetNode(k)));
            glVertex3d(n->GetX(), n->GetY(), n->GetZ());
        }
        glEnd();
    }
    glEndList();
    m_materialSideList = id;
}

void CBodyMaterial::DrawMaterialFill()
{
    if (m_materialFillList == 0 || !glIsList(m_materialFillList) || !m_materialsShown)
        return;
    DrawListAtEnds(*this, m_materialFillList);
}

void CBodyMaterial::DrawMaterialSides()
{
    if (!m_materialsShown || !IsPrepared() || !m_view3D)
        return;
    {
        std::lock_guard lock(GetLock());
        // Lists built before the preparation ended had no side materials yet.
        if (m_materialSideList == 0 || !glIsList(m_materialSideList))
            buildSideList();
    }
    if (m_materialSideList != 0)
        DrawSideList(*this, m_materialSideList);
}

} // namespace ContourSpace
