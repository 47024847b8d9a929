#include "contour/modelgl/bodymacrovalue.h"

#include "contour/model/femmodel.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"

#include <GL/gl.h>

#include <algorithm>

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CBodyMacroValue, CBodyMacro)
KX_IMPLEMENT_SERIAL(CBodyMacroScalar, CBodyMacroValue, "CBodyMacroScalar", 0xFFFF)
KX_IMPLEMENT_SERIAL(CBodyMacroMaterial, CBodyMacroValue, "CBodyMacroMaterial", 0xFFFF)

// --- CBodyMacroValue -------------------------------------------------------------------------

CBodyMacroValue::CBodyMacroValue() = default;

CBodyMacroValue::~CBodyMacroValue()
{
    StopPreparation();
    FreeList(m_fillList);
}

void CBodyMacroValue::TakeValueFields(CFEMBody& /*aRecord*/, const CFEMModel& aModel)
{
    m_rangeFlag = aModel.valueRangeGiven;
}

void CBodyMacroValue::SetColorRange(CColorRange aRange)
{
    std::lock_guard lock(GetLock());
    MarkListsStale();
    m_colorRange = aRange;
}

void CBodyMacroValue::BuildTriangleLists()
{
    CBodyMacro::BuildTriangleLists();
    BuildFill();
}

void CBodyMacroValue::BuildQuadLists()
{
    CBodyMacro::BuildQuadLists();
    BuildFill();
}

void CBodyMacroValue::BuildSixNodeLists()
{
    CBodyMacro::BuildSixNodeLists();
    BuildFill();
}

void CBodyMacroValue::FreeMeshLists()
{
    CBodyMacro::FreeMeshLists();
    FreeList(m_fillList);
}

void CBodyMacroValue::Draw()
{
    if (!IsVisible())
        return;
    EnsureLists();
    {
        std::lock_guard lock(GetLock());
        if (m_fillShown && m_fillList != 0 && glIsList(m_fillList))
            DrawListAtEnds(*this, m_fillList);
    }
    CBodyMacro::Draw();
}

void CBodyMacroValue::Serialize(CArchive& ar)
{
    CBodyMacro::Serialize(ar);
    SerializeSwitch(ar, m_fillShown);
}

// --- CBodyMacroScalar ------------------------------------------------------------------------

CBodyMacroScalar::CBodyMacroScalar()
{
    m_colorMap.SetKind(CColorManager::Continuous);
}

CBodyMacroScalar::~CBodyMacroScalar()
{
    StopPreparation();
}

void CBodyMacroScalar::TakeValueFields(CFEMBody& aRecord, const CFEMModel& aModel)
{
    m_fillShown = aRecord.showContourLines != 0;
    m_values = std::move(aRecord.values);
    aRecord.values.clear();
    m_normalised = m_values;
    CBodyMacroValue::TakeValueFields(aRecord, aModel);
}

void CBodyMacroScalar::normalise(double aLower, double aUpper)
{
    NormaliseValues(m_values, m_normalised, aLower, aUpper, m_rangeFlag == 0);
}

void CBodyMacroScalar::UpdateWorldCoordinates(bool aReset)
{
    CBodyMacroValue::UpdateWorldCoordinates(aReset);
    if (aReset)
    {
        double lower = m_placement.v[CBodySize::MinValue], upper = m_placement.v[CBodySize::MaxValue];
        WidenValueRange(lower, upper, m_rangeFlag != 0);
        normalise(lower, upper);
        m_colorRange = CColorRange::ForData(lower, upper);
        m_colorMap.SetRange(0.0, 1.0);
    }
    ValueExtremes(m_values, m_valueMin, m_valueMax);
}

void CBodyMacroScalar::SetColorRange(CColorRange aRange)
{
    std::lock_guard lock(GetLock());
    double lower = aRange.shownLower, upper = aRange.shownUpper;
    WidenValueRange(lower, upper, true);
    normalise(lower, upper);
    CBodyMacroValue::SetColorRange(aRange);
}

void CBodyMacroScalar::BuildFill()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elementMesh || !m_worldNodes || m_normalised.size() != size_t(m_worldNodes->GetCount()))
        return;
    m_fillList = registry->NewList(1);
    if (m_fillList == 0)
        return;
    glShadeModel(GL_SMOOTH);
    DrawElementBands(*m_elementMesh, *m_worldNodes, m_normalised, m_colorMap, false, m_rangeFlag != 0);
    glEndList();
}

void CBodyMacroScalar::StoreProperties(CBodyProperties* aProps) const
{
    CBodyMacroValue::StoreProperties(aProps);
    aProps->showContourLines = m_fillShown;
}

void CBodyMacroScalar::ApplyProperties(const CBodyProperties* aProps)
{
    CBodyMacroValue::ApplyProperties(aProps);
    m_fillShown = aProps->showContourLines != 0;
}

// --- CBodyMacroMaterial ----------------------------------------------------------------------

CBodyMacroMaterial::~CBodyMacroMaterial()
{
    StopPreparation();
}

void CBodyMacroMaterial::TakeValueFields(CFEMBody& aRecord, const CFEMModel& aModel)
{
    m_fillShown = aRecord.showMaterials != 0;
    m_materials = std::move(aRecord.materials);
    aRecord.materials.clear();
    CBodyMacroValue::TakeValueFields(aRecord, aModel);
}

void CBodyMacroMaterial::BuildFill()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elementMesh || !m_worldNodes || m_materials.size() != size_t(m_elementMesh->GetCount()))
        return;
    m_fillList = registry->NewList(1);
    if (m_fillList == 0)
        return;
    glShadeModel(GL_FLAT);
    for (int kind : {3, 4, 6})
    {
        glBegin(kind == 4 ? GL_QUADS : GL_TRIANGLES);
        for (int e = 0; e < m_elementMesh->GetCount(); ++e)
        {
            const CMeshElement* element = m_elementMesh->GetAt(e);
            if (element->GetNodeCount() != kind)
                continue;
            GlColour(MaterialColourOf(m_colorMap, m_materials[size_t(e)]));
            const auto vertex = [&](int i) {
                const CDblPoint p = m_worldNodes->GetPoint(int(element->GetNode(i)));
                glVertex3d(p.x, p.y, 0.0);
            };
            if (kind == 6)
            {
                for (const auto& part : kSixNodeFillTriangles)
                    for (int i : part)
                        vertex(i);
            }
            else
                for (int i = 0; i < kind; ++i)
                    vertex(i);
        }
        glEnd();
    }
    glEndList();
}

void CBodyMacroMaterial::StoreProperties(CBodyProperties* aProps) const
{
    CBodyMacroValue::StoreProperties(aProps);
    aProps->showMaterials = m_fillShown;
}

void CBodyMacroMaterial::ApplyProperties(const CBodyProperties* aProps)
{
    CBodyMacroValue::ApplyProperties(aProps);
    m_fillShown = aProps->showMaterials != 0;
}

} // namespace ContourSpace
