#include "contour/modelgl/bodyvector.h"

#include "contour/model/femmodel.h"
#include "contour/model/win.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/openglchecker.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodyVector, CBodyMesh, "CBodyVector", 0)

namespace
{
void setPoint(double aOut[3], double x, double y, double z)
{
    aOut[0] = x;
    aOut[1] = y;
    aOut[2] = z;
}
} // namespace

bool MakeArrow(double s, double x, double y, double u, double v, bool aRelief, CArrowShape* aOut)
{
    const double f = std::hypot(u, v);
    if (!(f > 1e-6 && f <= 1.000001))
        return false;
    aOut->magnitude = f;
    const double h = s / 3;
    if (aRelief)
    {
        setPoint(aOut->shaft[0], x, y, 0.0);
        setPoint(aOut->shaft[1], x, y, f);
        setPoint(aOut->head[0], x - h, y, f - h);
        setPoint(aOut->head[1], x + h, y, f - h);
        setPoint(aOut->head[2], x, y, f);
        setPoint(aOut->head[3], x, y - h, f - h);
        setPoint(aOut->head[4], x, y + h, f - h);
        setPoint(aOut->head[5], x, y, f);
        aOut->headCorners = 6;
        return true;
    }
    const double theta = std::atan2(v, u);
    const double length = s * f;
    const double tipX = x + length * std::cos(theta), tipY = y + length * std::sin(theta);
    // The head lies beyond the shaft's end: h long, h/2 wide at its base.
    const double w = h / 4;
    const double ax = w * std::cos(theta - std::numbers::pi / 2), ay = w * std::sin(theta - std::numbers::pi / 2);
    setPoint(aOut->shaft[0], x, y, 0.0);
    setPoint(aOut->shaft[1], tipX, tipY, 0.0);
    setPoint(aOut->head[0], tipX + ax, tipY + ay, 0.0);
    setPoint(aOut->head[1], tipX + h * std::cos(theta), tipY + h * std::sin(theta), 0.0);
    setPoint(aOut->head[2], tipX - ax, tipY - ay, 0.0);
    aOut->headCorners = 3;
    return true;
}

CBodyVector::CBodyVector()
{
    m_colorManager.SetKind(CColorManager::Continuous);
}

CBodyVector::~CBodyVector()
{
    StopPreparation();
    FreeList(m_arrowList);
}

void CBodyVector::Draw()
{
    if (!IsVisible())
        return;
    // Stale lists are freed with the arrows: build them before the arrows, not after.
    EnsureLists();
    DrawArrows();
    CBodyMesh::Draw();
}

void CBodyVector::Serialize(CArchive& ar)
{
    CBodyMesh::Serialize(ar);
    SerializeSwitch(ar, m_vectorsShown);
}

void CBodyVector::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    if (CFEMBody* record = aModel ? aModel->GetBody(aIndex) : nullptr)
        m_vectorsShown = record->showVectors != 0;
    CBodyMesh::Load(aModel, aIndex, aPlacement);
}

void CBodyVector::TakeRecordFields(CFEMBody& aRecord)
{
    // The record check gave both components one entry per node.
    m_rawX = std::move(aRecord.vectorX);
    m_rawY = std::move(aRecord.vectorY);
    aRecord.vectorX.clear();
    aRecord.vectorY.clear();
    m_displayU = m_rawX;
    m_displayV = m_rawY;
}

void CBodyVector::scaleVectors(double aLower, double aUpper)
{
    m_displayU.resize(m_rawX.size());
    m_displayV.resize(m_rawX.size());
    for (size_t i = 0; i < m_rawX.size(); ++i)
    {
        const double m = std::hypot(m_rawX[i], m_rawY[i]);
        const double t = std::max(0.0, (m - aLower) / (aUpper - aLower));
        m_displayU[i] = m > 0.0 ? t * m_rawX[i] / m : 0.0;
        m_displayV[i] = m > 0.0 ? t * m_rawY[i] / m : 0.0;
    }
}

void CBodyVector::UpdateWorldCoordinates(bool aReset)
{
    CBodyMesh::UpdateWorldCoordinates(aReset);
    const double upper = VectorScaleUpper(m_placement.v[CBodySize::MaxValue], m_valueRangeGiven);
    if (aReset)
    {
        scaleVectors(0.0, upper);
        m_colorRange = CColorRange::ForData(0.0, upper);
        m_colorRange.lowerLimit = 0.0;
        m_colorManager.SetRange(0.0, 1.0);
    }
    m_valueMin = kHugeValue;
    m_valueMax = -kHugeValue;
    for (size_t i = 0; i < m_rawX.size(); ++i)
    {
        const double m = std::hypot(m_rawX[i], m_rawY[i]);
        m_valueMin = std::min(m_valueMin, m);
        m_valueMax = std::max(m_valueMax, m);
    }
}

void CBodyVector::FreeMeshLists()
{
    CBodyMesh::FreeMeshLists();
    FreeList(m_arrowList);
}

void CBodyVector::StoreProperties(CBodyProperties* aProps) const
{
    CBodyMesh::StoreProperties(aProps);
    aProps->showVectors = m_vectorsShown ? 1 : 0;
}

void CBodyVector::ApplyProperties(const CBodyProperties* aProps)
{
    CBodyMesh::ApplyProperties(aProps);
    m_vectorsShown = aProps->showVectors != 0;
}

void CBodyVector::SetColorRange(const CColorRange& aRange)
{
    std::lock_guard lock(GetLock());
    double lower = aRange.shownLower, upper = aRange.shownUpper;
    WidenValueRange(lower, upper, true);
    scaleVectors(lower, upper);
    CBodyMesh::SetColorRange(aRange);
}

double CBodyVector::GetValueInTriangle(int aElement, CDblPoint p)
{
    if (!m_elements || !m_worldNodes || m_rawX.size() != size_t(m_worldNodes->GetCount()))
        return 0.0;
    double weights[kMaxValueNodes];
    unsigned nodes[kMaxValueNodes];
    const int n = ShapeWeightsAt(*m_elements->GetAt(aElement), *m_worldNodes, p, weights, nodes);
    double x = 0.0, y = 0.0;
    for (int i = 0; i < n; ++i)
    {
        x += weights[i] * m_rawX[nodes[i]];
        y += weights[i] * m_rawY[nodes[i]];
    }
    return std::hypot(x, y);
}

double CBodyVector::GetValueInQuad(int aElement, CDblPoint p)
{
    return GetValueInTriangle(aElement, p);
}

double CBodyVector::GetValueInTriangle6(int aElement, CDblPoint p)
{
    return GetValueInTriangle(aElement, p);
}

void CBodyVector::DrawArrows()
{
    if (!m_vectorsShown)
        return;
    {
        std::lock_guard lock(GetLock());
        FreeList(m_arrowList);
        BuildArrowList();
    }
    if (m_arrowList == 0)
        return;
    PushTransform();
    glCallList(m_arrowList);
    PopTransform();
}

void CBodyVector::BuildArrowList()
{
    COpenGLChecker* registry = GetListRegistry();
    if (!registry || !m_elements || !m_worldNodes || m_displayU.size() != size_t(m_worldNodes->GetCount()))
        return;
    const double s = PixelsToWorldY(GetViewport(), ScaleXY(30));
    const unsigned id = registry->NewList(1);
    if (id == 0)
        return;
    glShadeModel(GL_SMOOTH);
    // A node shared by several elements is drawn once for each of them.
    for (const auto& element : *m_elements)
        for (int k = 0; k < element->GetNodeCount(); ++k)
        {
            const int node = int(element->GetNode(k));
            const CDblPoint at = m_worldNodes->GetPoint(node);
            CArrowShape arrow;
            if (!MakeArrow(s, at.x, at.y, m_displayU[size_t(node)], m_displayV[size_t(node)], GetSurface3D(), &arrow))
                continue;
            double rgb[3];
            m_colorManager.ValueToColor(arrow.magnitude, rgb);
            glColor3dv(rgb);
            glBegin(GL_LINES);
            glVertex3dv(arrow.shaft[0]);
            glVertex3dv(arrow.shaft[1]);
            glEnd();
            glBegin(GL_TRIANGLES);
            for (int c = 0; c < arrow.headCorners; ++c)
                glVertex3dv(arrow.head[c]);
            glEnd();
        }
    glEndList();
    m_arrowList = id;
}

} // namespace ContourSpace
