#include "contour/modelgl/bodyscalar.h"

#include "contour/model/femmodel.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodyScalar, CBodyMesh, "CBodyScalar", 0)

namespace
{
/// The point of a at parameter t towards b, with its value.
CBandVertex along(const CBandVertex& a, const CBandVertex& b, double t, double aValue)
{
    CBandVertex v;
    v.x = a.x + t * (b.x - a.x);
    v.y = a.y + t * (b.y - a.y);
    v.z = a.z + t * (b.z - a.z);
    v.value = aValue;
    return v;
}
} // namespace

CBodyScalar::CBodyScalar()
{
    m_colorManager.SetKind(CColorManager::Continuous);
}

CBodyScalar::~CBodyScalar()
{
    StopPreparation();
    FreeValueFillList();
    FreeValueSideList();
}

void CBodyScalar::Draw()
{
    if (!IsVisible())
        return;
    EnsureLists();
    DrawValueFill();
    DrawValueSides();
    CBodyMesh::Draw();
}

void CBodyScalar::Serialize(CArchive& ar)
{
    CBodyMesh::Serialize(ar);
    SerializeSwitch(ar, m_fillShown);
}

void CBodyScalar::BuildExtrusion()
{
    CBodyMesh::BuildExtrusion();
    buildSideValues();
}

void CBodyScalar::BuildRevolution()
{
    CBodyMesh::BuildRevolution();
    buildSideValues();
}

void CBodyScalar::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    if (CFEMBody* record = aModel ? aModel->GetBody(aIndex) : nullptr)
        m_fillShown = record->showContourLines != 0;
    CBodyMesh::Load(aModel, aIndex, aPlacement);
}

void CBodyScalar::TakeRecordFields(CFEMBody& aRecord)
{
    m_values = std::move(aRecord.values);
    aRecord.values.clear();
    m_normalised = m_values;
}

void CBodyScalar::UpdateWorldCoordinates(bool aReset)
{
    CBodyMesh::UpdateWorldCoordinates(aReset);
    double lower = m_placement.v[CBodySize::MinValue];
    double upper = m_placement.v[CBodySize::MaxValue];
    WidenValueRange(lower, upper, m_valueRangeGiven);
    if (aReset)
    {
        NormaliseValues(m_values, m_normalised, lower, upper, !m_valueRangeGiven);
        if (!m_sideValues.empty() && m_worldNodes3D)
            NormaliseValues(m_sideValues, m_sideNormalised, lower, upper, true);
        m_colorRange = CColorRange::ForData(lower, upper);
        m_colorManager.SetRange(0.0, 1.0);
    }
    ValueExtremes(m_values, m_valueMin, m_valueMax);
}

void CBodyScalar::FreeMeshLists()
{
    CBodyMesh::FreeMeshLists();
    FreeValueFillList();
}

void CBodyScalar::Free3DLists()
{
    CBodyMesh::Free3DLists();
    FreeValueSideList();
}

void CBodyScalar::Build3DLists()
{
    CBodyMesh::Build3DLists();
    if (m_view3D)
        buildSideList();
}

void CBodyScalar::StoreProperties(CBodyProperties* aProps) const
{
    CBodyMesh::StoreProperties(aProps);
    aProps->showContourLines = m_fillShown ? 1 : 0;
}

void CBodyScalar::ApplyProperties(const CBodyProperties* aProps)
{
    CBodyMesh::ApplyProperties(aProps);
    m_fillShown = aProps->showContourLines != 0;
}

void CBodyScalar::BuildTriangleLists()
{
    CBodyMesh::BuildTriangleLists();
    // A mesh of 3-node elements is filled in the plane, also in a relief plot.
    m_valueFillList = buildValueFill(false);
}

void CBodyScalar::BuildQuadExtras()
{
    m_valueFillList = GetSurface3D() ? BuildQuadFillRelief() : BuildQuadFillFlat();
}

void CBodyScalar::BuildTriangle6Extras()
{
    m_valueFillList = GetSurface3D() ? BuildTriangle6FillRelief() : BuildTriangle6FillFlat();
}

unsigned CBodyScalar::BuildTriangle6FillFlat()
{
    return buildValueFill(false);
}

unsigned CBodyScalar::BuildTriangle6FillRelief()
{
    return buildValueFill(true);
}

unsigned CBodyScalar::BuildQuadFillFlat()
{
    return buildValueFill(false);
}

unsigned CBodyScalar::BuildQuadFillRelief()
{
    return buildValueFill(true);
}

unsigned CBodyScalar::buildValueFill(bool aRelief)
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elements || !m_worldNodes || m_normalised.empty() ||
        m_normalised.size() != size_t(m_worldNodes->GetCount()))
        return 0;
    const unsigned id = registry->NewList(1);
    if (id == 0)
        return 0;
    glShadeModel(GL_SMOOTH);
    DrawElementBands(*m_elements, *m_worldNodes, m_normalised, m_colorManager, aRelief, m_valueRangeGiven);
    glEndList();
    return id;
}

void CBodyScalar::SetColorRange(const CColorRange& aRange)
{
    std::lock_guard lock(GetLock());
    RenormaliseNodes(aRange);
    RenormaliseSides(aRange);
    CBodyMesh::SetColorRange(aRange);
}

void CBodyScalar::RenormaliseNodes(const CColorRange& aRange)
{
    double lower = aRange.shownLower, upper = aRange.shownUpper;
    WidenValueRange(lower, upper, true);
    NormaliseValues(m_values, m_normalised, lower, upper, !m_valueRangeGiven);
}

void CBodyScalar::RenormaliseSides(const CColorRange& aRange)
{
    if (!m_view3D || !IsPrepared() || !m_worldNodes || m_worldNodes->GetCount() == 0 || !m_elements ||
        m_elements->GetCount() == 0)
        return;
    if (m_view3D->IsKindOf(CSim3DRotate::GetThisClass()))
        RenormaliseRevolvedSides(aRange);
    else if (m_view3D->IsKindOf(CSim3DPlane::GetThisClass()))
        RenormaliseExtrudedSides(aRange);
}

// Both layouts hold one value per 3D node (two rings, or one ring per step of the turn).
void CBodyScalar::RenormaliseExtrudedSides(const CColorRange& aRange)
{
    double lower = aRange.shownLower, upper = aRange.shownUpper;
    WidenValueRange(lower, upper, true);
    NormaliseValues(m_sideValues, m_sideNormalised, lower, upper, false);
}

void CBodyScalar::RenormaliseRevolvedSides(const CColorRange& aRange)
{
    RenormaliseExtrudedSides(aRange);
}

double CBodyScalar::GetValueInTriangle(int aElement, CDblPoint p)
{
    return GetValueInQuad(aElement, p);
}

double CBodyScalar::GetValueInQuad(int aElement, CDblPoint p)
{
    if (!m_elements || !m_worldNodes || m_values.size() != size_t(m_worldNodes->GetCount()))
        return 0.0;
    double weights[kMaxValueNodes];
    unsigned nodes[kMaxValueNodes];
    const int n = ShapeWeightsAt(*m_elements->GetAt(aElement), *m_worldNodes, p, weights, nodes);
    double value = 0.0;
    for (int i = 0; i < n; ++i)
        value += weights[i] * m_values[nodes[i]];
    return value;
}

double CBodyScalar::GetValueInTriangle6(int aElement, CDblPoint p)
{
    return GetValueInQuad(aElement, p);
}

void CBodyScalar::CopyScalarFrom(const CBodyScalar& aOther)
{
    CopyFrom(aOther);
    m_fillShown = aOther.m_fillShown;
    m_valueFillList = 0;
    m_values = aOther.m_values;
    m_normalised = aOther.m_normalised;
}

void CBodyScalar::DrawValueFill()
{
    if (m_valueFillList == 0 || !glIsList(m_valueFillList) || !m_fillShown)
        return;
    DrawListAtEnds(*this, m_valueFillList);
}

void CBodyScalar::DrawValueSides()
{
    if (!m_fillShown || !IsPrepared() || !m_view3D)
        return;
    {
        std::lock_guard lock(GetLock());
        // Lists built before the preparation ended had no side values yet.
        if (m_sideList == 0 || !glIsList(m_sideList))
            buildSideList();
    }
    if (m_sideList != 0)
        DrawSideList(*this, m_sideList);
}

void CBodyScalar::FreeValueFillList()
{
    FreeList(m_valueFillList);
}

void CBodyScalar::FreeValueSideList()
{
    FreeList(m_sideList);
}

void CBodyScalar::buildSideValues()
{
    m_sideValues.clear();
    m_sideNormalised.clear();
    const std::vector<int> ring = OutlineRingNodes(m_outline);
    if (ring.empty() || !m_nodes3D || m_values.size() != m_normalised.size())
        return;
    const int count = m_nodes3D->GetCount();
    m_sideValues.resize(size_t(count));
    m_sideNormalised.resize(size_t(count));
    for (int q = 0; q < count; ++q)
    {
        const size_t node = size_t(ring[size_t(q) % ring.size()]);
        if (node >= m_values.size())
        {
            m_sideValues.clear();
            m_sideNormalised.clear();
            return;
        }
        m_sideValues[size_t(q)] = m_values[node];
        m_sideNormalised[size_t(q)] = m_normalised[node];
    }
}

void CBodyScalar::buildSideList()
{
    FreeValueSideList();
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elements3D || !m_worldNodes3D || m_sideNormalised.empty())
        return;
    const unsigned id = registry->NewList(1);
    if (id == 0)
        return;
    glShadeModel(GL_SMOOTH);
    CGlBandSink sink;
    for (const auto& element : *m_elements3D)
    {
        CBandVertex p[4];
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k)
        {
            const int node = int(element->GetNode(k));
            inside = node >= 0 && node < m_worldNodes3D->GetCount() && size_t(node) < m_sideNormalised.size();
            if (!inside)
                break;
            const CMeshNode* at = m_worldNodes3D->GetAt(node);
            p[k].x = at->GetX();
            p[k].y = at->GetY();
            p[k].z = at->GetZ();
            p[k].value = m_sideNormalised[size_t(node)];
        }
        if (inside)
            FillSideQuadBands(m_colorManager, p[0], p[1], p[2], p[3], sink);
    }
    glEndList();
    m_sideList = id;
}

void CBodyScalar::FillSideQuadBands(const CColorManager& aMap, const CBandVertex& aP0, const CBandVertex& aP1,
                                    const CBandVertex& aP2, const CBandVertex& aP3, IBandSink& aSink)
{
    const double w0 = aP0.value, w1 = aP1.value, w2 = aP2.value, w3 = aP3.value;
    // A value that is not finite has no place along the wall.
    if (!std::isfinite(w0) || !std::isfinite(w1) || !std::isfinite(w2) || !std::isfinite(w3))
        return;
    const auto strip = [&](double va, double vb) {
        const double sa = (va - w0) / (w1 - w0), sb = (vb - w0) / (w1 - w0);
        const double ra = (va - w3) / (w2 - w3), rb = (vb - w3) / (w2 - w3);
        CBandVertex q[4] = {along(aP0, aP1, sa, va), along(aP0, aP1, sb, vb), along(aP3, aP2, rb, vb),
                            along(aP3, aP2, ra, va)};
        // What lies wholly below 0 or above 1 is flat grey, as in the flat fill.
        const bool outside = std::max(va, vb) <= 0.0 || std::min(va, vb) >= 1.0;
        for (CBandVertex& v : q)
            if (outside)
                v.rgb[0] = v.rgb[1] = v.rgb[2] = 0.9;
            else
                aMap.ValueToColor(v.value, v.rgb);
        aSink.Quad(q[0], q[1], q[2], q[3]);
    };
    const bool rising = w0 < w1 && w2 > w3;
    if (rising || (w0 > w1 && w2 < w3))
    {
        if (std::abs(w0 - w1) <= 0.2)
            return strip(w0, w1);
        // Cut only at the band borders 0, 0.2, ..., 1 that lie between the ends (not within
        // 1e-6 of one), so that far values give no more strips than values within 0..1.
        std::vector<double> cuts{w0};
        const double low = std::min(w0, w1), high = std::max(w0, w1);
        for (int k = 0; k <= 5; ++k)
        {
            const double level = rising ? k / 5.0 : (5 - k) / 5.0;
            if (level > low + 1e-6 && level < high - 1e-6)
                cuts.push_back(level);
        }
        cuts.push_back(w1);
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            strip(cuts[i], cuts[i + 1]);
    }
    else if (std::abs(w0 - w1) < 1e-6 && std::abs(w3 - w2) < 1e-6)
    {
        CBandVertex q[4] = {aP0, aP1, aP2, aP3};
        const double values[4] = {w0, w1, w1, w0};
        for (int k = 0; k < 4; ++k)
            aMap.ValueToColor(values[k], q[k].rgb);
        aSink.Quad(q[0], q[1], q[2], q[3]);
    }
}

} // namespace ContourSpace
