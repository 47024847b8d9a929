#include "contour/modelgl/bodymesh.h"

#include "contour/model/femmodel.h"
#include "platform/archive.h"

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBodyMesh, CBody, "CBodyMesh", 0)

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
    StopPreparation();
}

void CBodyMesh::Draw() {}
void CBodyMesh::EndMove() {}
void CBodyMesh::MoveTo(int, int, COverlay&) {}
void CBodyMesh::StartMoving(int, int, COverlay&, int) {}
void CBodyMesh::Serialize(CArchive& ar) { CBody::Serialize(ar); }
void CBodyMesh::BuildExtrusion() {}
void CBodyMesh::BuildRevolution() {}
void CBodyMesh::Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]) { CBody::Load(aModel, aIndex, aPlacement); }
void CBodyMesh::UpdateWorldCoordinates(bool) {}
void CBodyMesh::RebuildLists() {}
void CBodyMesh::FreeMeshLists() {}
void CBodyMesh::Free3DLists() {}
void CBodyMesh::BuildMeshLists() {}
void CBodyMesh::Build3DLists() {}
void CBodyMesh::Rebuild() {}
void CBodyMesh::StoreProperties(CBodyProperties* aProps) const { CBody::StoreProperties(aProps); }
void CBodyMesh::ApplyProperties(const CBodyProperties* aProps) { CBody::ApplyProperties(aProps); }
double CBodyMesh::GetMinX() const { return kHugeValue; }
double CBodyMesh::GetMaxX() const { return -kHugeValue; }
double CBodyMesh::GetMinY() const { return kHugeValue; }
double CBodyMesh::GetMaxY() const { return -kHugeValue; }
const std::vector<tag_EDGES>* CBodyMesh::GetOutlineLoops() const { return nullptr; }
int CBodyMesh::HitNodeForMove(CDblPoint) { return -1; }
void CBodyMesh::BuildTriangleLists() {}
void CBodyMesh::BuildQuadLists() {}
void CBodyMesh::BuildTriangle6Lists() {}
void CBodyMesh::SetColorRange(const CColorRange& aRange) { m_colorRange = aRange; }
void CBodyMesh::GetValueRange(double* aMin, double* aMax) const { *aMin = m_valueMin; *aMax = m_valueMax; }
bool CBodyMesh::IsPrepared() const { return m_prepared; }
CDblPoint CBodyMesh::GetWorldNode(int) const { return {}; }
CDblPoint CBodyMesh::GetModelNode(int) const { return {}; }
void CBodyMesh::CopyFrom(const CBodyMesh&) {}
void CBodyMesh::OffsetWorldNodes(double, double) {}
void CBodyMesh::Prepare() {}
void CBodyMesh::OutlineThread() {}
int CBodyMesh::FindElementAt(CDblPoint) { return -1; }
int CBodyMesh::FindNodeAt(CDblPoint) { return -1; }
int CBodyMesh::FindOutlineNodeAt(CDblPoint) { return -1; }
bool CBodyMesh::FindNodeNear(CDblPoint, int*) { return false; }
bool CBodyMesh::FindNodeNearPixel(int, int, int*) { return false; }
bool CBodyMesh::FindNodesInRect(int, int, int, int, CArray<int>&) { return false; }
bool CBodyMesh::FindElementAtPixel(int, int, int*) { return false; }
bool CBodyMesh::FindEdgesNear(CDblPoint, CElementEdgeArray&) { return false; }
bool CBodyMesh::FindEdgesNearPixel(int, int, CElementEdgeArray&) { return false; }
bool CBodyMesh::IsInsideRect(int, int, int, int) { return false; }
double CBodyMesh::GetValueAt(int, CDblPoint) { return 0.0; }
double CBodyMesh::GetValueAtPoint(CDblPoint) { return 0.0; }
int CBodyMesh::FindNearestNode(CDblPoint) { return -1; }
bool CBodyMesh::IsPixelInElement(int, int) { return false; }
bool CBodyMesh::GetOutlineSelection() const { return false; }
void CBodyMesh::SelectOutline(bool) {}
bool CBodyMesh::IsElementEdgeSelected(const CElementEdge&) const { return false; }
void CBodyMesh::SelectElementEdge(const CElementEdge&, bool) {}
bool CBodyMesh::IsNodeSelected(int) const { return false; }
void CBodyMesh::SelectNode(int, bool) {}
CMeshNode CBodyMesh::GetNode(int) const { return {}; }
bool CBodyMesh::SelectEdgesInRect(int, int, int, int, CElementEdgeArray&) { return false; }
void CBodyMesh::DrawOutlineHighlight(COverlay&) const {}
void CBodyMesh::DrawRubberBand(COverlay&, int) const {}
void CBodyMesh::DrawEdgeRubberBand(COverlay&, const CElementEdge&) const {}
void CBodyMesh::SetReferencePoint(CDblPoint) {}
double CBodyMesh::GetDragAngle() const { return 0.0; }
void CBodyMesh::ResetRotation() {}
void CBodyMesh::BeginRotate(int, int, COverlay&) {}
void CBodyMesh::EndRotate() {}
void CBodyMesh::TrackRotate(int, int, COverlay&) {}
void CBodyMesh::DrawRotatedOutline(COverlay&) const {}
OUTLINECROSSINGS* CBodyMesh::FindOutlineCrossings(OUTLINECROSSINGS* aOut, int, int) { return aOut; }
void CBodyMesh::DrawFill() {}
void CBodyMesh::Draw3DFill() {}
void CBodyMesh::DrawElementEdges() {}
void CBodyMesh::Draw3DWire() {}
void CBodyMesh::DrawOutline() {}
void CBodyMesh::DrawOutlineNodes() {}
void CBodyMesh::DrawLaps() {}
void CBodyMesh::DrawNodes() {}
void CBodyMesh::DrawNodeBoxes3D() {}
void CBodyMesh::DrawGridLines() {}
CDblPoint CBodyMesh::TurnBack(CDblPoint p) const { return p; }
double CBodyMesh::NodeTolX() const { return 0.0; }
double CBodyMesh::NodeTolY() const { return 0.0; }
CDblRect CBodyMesh::PixelRect(int, int, int, int) const { return {}; }
CDblPoint CBodyMesh::ModelToWorld(CDblPoint p) const { return p; }
void CBodyMesh::FreeList(unsigned& aId) { aId = 0; }
void CBodyMesh::EnsureOutlineLists() {}
void CBodyMesh::StartPreparation(CFEMBody&) {}
std::vector<std::vector<int>> CBodyMesh::outlineRings() const { return {}; }

} // namespace ContourSpace
