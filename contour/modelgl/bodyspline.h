// CBodySpline: a mesh body with a set of splines drawn over it in one colour.
#pragma once

#include "contour/modelgl/bodymesh.h"

#include <memory>

namespace ContourSpace
{

/// The mesh with the record's splines on top, mapped into the plot like the nodes. Owns the
/// record's splines (Load moves them out) and a copy of them in world coordinates; a record
/// without splines leaves both sets empty.
class CBodySpline : public CBodyMesh
{
    KX_DECLARE_RUNTIME(CBodySpline)

public:
    CBodySpline();
    ~CBodySpline() override;

    bool IsType(int aKind) const override { return CBodyMesh::IsType(aKind) || aKind == kKindSpline; }
    int  GetType() const override { return kKindSpline; }
    /// The mesh layers, then the splines on top.
    void Draw() override;
    /// The mesh body's part, then the spline switch and the spline colour, one int32 each.
    void Serialize(CArchive& ar) override;
    /// Takes the spline switch, then the mesh and the splines (TakeRecordFields).
    void Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]) override;
    /// The mesh's world coordinates, then the spline points mapped the same way.
    void UpdateWorldCoordinates(bool aReset) override;
    void FreeMeshLists() override;
    void BuildMeshLists() override;
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;
    bool HasValues() const override { return m_splinesShown && IsVisible(); }
    bool GetLayerFlag() const override { return m_splinesShown; }
    void SetLayerFlag(bool aOn) override { m_splinesShown = aOn; }

    void DrawSplines();
    void BuildSplineList();
    void FreeSplineList() { FreeList(m_splineList); }

    COLORREF GetSplineColour() const { return m_splineColour; }
    void     SetSplineColour(COLORREF c) { m_splineColour = c; }
    const CSplines& GetSourceSplines() const { return *m_sourceSplines; }
    const CSplines& GetDrawnSplines() const { return *m_drawnSplines; }
    unsigned GetSplineList() const { return m_splineList; }

protected:
    /// The record's splines: a record that fails the record check, or has none, gives none.
    void TakeRecordFields(CFEMBody& aRecord) override;

private:
    bool     m_splinesShown = true;
    unsigned m_splineList = 0;
    COLORREF m_splineColour = 0;
    std::unique_ptr<CSplines> m_drawnSplines;   ///< the source in world coordinates
    std::unique_ptr<CSplines> m_sourceSplines;  ///< model coordinates, taken from the record
};

} // namespace ContourSpace
