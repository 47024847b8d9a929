#include "contour/modelgl/bodyspline.h"

#include "contour/model/femmodel.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/gllists.h"
#include "platform/archive.h"

#include <GL/gl.h>

#include <cstdint>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodySpline, CBodyMesh, "CBodySpline", 0)

CBodySpline::CBodySpline() : m_drawnSplines(std::make_unique<CSplines>()), m_sourceSplines(std::make_unique<CSplines>())
{
}

CBodySpline::~CBodySpline()
{
    StopPreparation();
    FreeSplineList();
}

void CBodySpline::Draw()
{
    if (!IsVisible())
        return;
    CBodyMesh::Draw();
    DrawSplines();
}

void CBodySpline::Serialize(CArchive& ar)
{
    CBodyMesh::Serialize(ar);
    if (ar.IsStoring())
        ar << std::int32_t(m_splinesShown ? 1 : 0) << std::int32_t(m_splineColour);
    else
    {
        std::int32_t shown = 0, colour = 0;
        ar >> shown >> colour;
        m_splinesShown = shown != 0;
        m_splineColour = COLORREF(colour);
    }
}

void CBodySpline::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10])
{
    if (CFEMBody* record = aModel ? aModel->GetBody(aIndex) : nullptr)
        m_splinesShown = record->showSplines != 0;
    CBodyMesh::Load(aModel, aIndex, aPlacement);
}

void CBodySpline::TakeRecordFields(CFEMBody& aRecord)
{
    if (!aRecord.splines)
        return;
    m_sourceSplines = std::move(aRecord.splines);
    m_drawnSplines = std::make_unique<CSplines>(*m_sourceSplines);
}

void CBodySpline::UpdateWorldCoordinates(bool aReset)
{
    CBodyMesh::UpdateWorldCoordinates(aReset);
    m_drawnSplines = MapSplinesToView(*this, *m_sourceSplines);
}

void CBodySpline::FreeMeshLists()
{
    CBodyMesh::FreeMeshLists();
    FreeSplineList();
}

void CBodySpline::BuildMeshLists()
{
    CBodyMesh::BuildMeshLists();
    BuildSplineList();
}

void CBodySpline::BuildSplineList()
{
    FreeSplineList();
    if (COpenGLChecker* registry = GetListRegistry())
        m_splineList = DrawSplinesList(*registry, *m_drawnSplines, m_splineColour);
}

void CBodySpline::DrawSplines()
{
    if (!m_splinesShown || m_splineList == 0)
        return;
    PushTransform();
    glCallList(m_splineList);
    PopTransform();
}

void CBodySpline::StoreProperties(CBodyProperties* aProps) const
{
    CBodyMesh::StoreProperties(aProps);
    const bool hasSplines = m_sourceSplines->GetCount() > 0;
    aProps->showSplines = hasSplines && m_splinesShown ? 1 : 0;
    aProps->splineColour = m_splineColour;
    aProps->hasSplines = hasSplines ? 1 : 0;
}

void CBodySpline::ApplyProperties(const CBodyProperties* aProps)
{
    CBodyMesh::ApplyProperties(aProps);
    m_splinesShown = aProps->showSplines != 0;
    m_splineColour = aProps->splineColour;
}

} // namespace ContourSpace
