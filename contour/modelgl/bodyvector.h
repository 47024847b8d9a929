// CBodyVector: a mesh body with an arrow at every node, from two vector components per node
// (heat flux, displacement), coloured and sized by the magnitude.
#pragma once

#include "contour/modelgl/bodymesh.h"

#include <vector>

namespace ContourSpace
{

/// One arrow as drawn, in world units: its shaft and the triangles of its head.
struct CArrowShape
{
    double magnitude = 0.0;  ///< of the display vector: 0..1 within the shown range
    double shaft[2][3] = {};
    double head[6][3] = {};
    int    headCorners = 0;  ///< 3 (flat), or 6: two crossed triangles standing in a relief
};

/// The arrow of the display vector (u, v) at (x, y) with a shaft of s per unit of magnitude
/// and a head s/3 long. Flat, it points along the vector; in a relief it stands upright to the
/// height of the magnitude. False (nothing drawn) unless 1e-6 < |(u, v)| <= 1.000001.
bool MakeArrow(double s, double x, double y, double u, double v, bool aRelief, CArrowShape* aOut);

/// The vectors of a record scaled by the model's largest magnitude (or the colour scale's
/// shown range), each drawn as an arrow 30 pixels long at full magnitude plus its head.
///
/// The body owns its components: Load moves them out of the record. The arrows are compiled
/// anew on every Draw, so that their length in pixels follows zoom and print.
class CBodyVector : public CBodyMesh
{
    KX_DECLARE_RUNTIME(CBodyVector)

public:
    CBodyVector();
    ~CBodyVector() override;

    bool IsType(int aKind) const override { return CBodyMesh::IsType(aKind) || aKind == kKindVector; }
    int  GetType() const override { return kKindVector; }
    /// Arrows, then the mesh layers.
    void Draw() override;
    /// The mesh body's part, then the arrow switch as one int32.
    void Serialize(CArchive& ar) override;
    /// Takes the arrow switch, then the mesh and the components (TakeRecordFields).
    void Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]) override;
    /// The mesh's world coordinates, then the vectors scaled by the model's upper value
    /// (aReset), and the smallest and largest magnitude.
    void UpdateWorldCoordinates(bool aReset) override;
    void FreeMeshLists() override;
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;
    /// The vectors scaled over the block's shown range (below its lower end: no arrow), then
    /// the block stored.
    void SetColorRange(const CColorRange& aRange) override;
    bool HasValues() const override { return m_vectorsShown && IsVisible(); }
    /// The magnitude at p (world point) of the vector interpolated from the element's nodes.
    double GetValueInTriangle(int aElement, CDblPoint p) override;
    double GetValueInQuad(int aElement, CDblPoint p) override;
    double GetValueInTriangle6(int aElement, CDblPoint p) override;
    bool GetLayerFlag() const override { return m_vectorsShown; }
    void SetLayerFlag(bool aOn) override { m_vectorsShown = aOn; }

    /// Builds the arrow list anew and draws it.
    void DrawArrows();
    void BuildArrowList();

    int GetVectorCount() const { return static_cast<int>(m_rawX.size()); }
    /// The display vector of node i: the vector scaled into the range.
    double GetDisplayU(int i) const { return m_displayU.at(size_t(i)); }
    double GetDisplayV(int i) const { return m_displayV.at(size_t(i)); }
    const std::vector<double>& GetComponentsX() const { return m_rawX; }
    const std::vector<double>& GetComponentsY() const { return m_rawY; }
    unsigned GetArrowList() const { return m_arrowList; }

protected:
    /// The record's components: a record that fails the record check gives none.
    void TakeRecordFields(CFEMBody& aRecord) override;

private:
    /// Display vectors of magnitude (m - aLower) / (aUpper - aLower), at least 0.
    void scaleVectors(double aLower, double aUpper);

    bool     m_vectorsShown = true;
    unsigned m_arrowList = 0;
    std::vector<double> m_displayU, m_displayV;  ///< one per node
    std::vector<double> m_rawX, m_rawY;          ///< one per node, taken from the record
};

} // namespace ContourSpace
