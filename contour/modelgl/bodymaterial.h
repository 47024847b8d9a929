// CBodyMaterial: a mesh body whose elements are filled in the colours of their materials.
#pragma once

#include "contour/modelgl/bodymesh.h"

#include <vector>

namespace ContourSpace
{

/// Every element filled flat in the colour its material number has in the plot's material
/// table (SetColorManager, before Load); the walls of an extruded or revolved body take the
/// material of the element behind each outline edge.
///
/// The body owns its material numbers: Load moves them out of the record. The side materials
/// exist only after a 3D preparation, made by the preparation thread under the lock. A material
/// number the table does not know is drawn white, like an element without material (-1).
class CBodyMaterial : public CBodyMesh
{
    KX_DECLARE_RUNTIME(CBodyMaterial)

public:
    CBodyMaterial();
    ~CBodyMaterial() override;

    bool IsType(int aKind) const override { return CBodyMesh::IsType(aKind) || aKind == kKindMaterial; }
    int  GetType() const override { return kKindMaterial; }
    /// Material fill, side walls, then the mesh layers.
    void Draw() override;
    /// The mesh body's part, then the material switch as one int32.
    void Serialize(CArchive& ar) override;
    void BuildExtrusion() override;
    void BuildRevolution() override;
    /// Takes the material switch, then the mesh and the material numbers (TakeRecordFields).
    void Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]) override;
    void FreeMeshLists() override;
    void Free3DLists() override;
    void Build3DLists() override;
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;
    void BuildTriangleLists() override;
    void BuildQuadLists() override;
    void BuildTriangle6Lists() override;
    bool HasValues() const override { return m_materialsShown && IsVisible(); }
    bool GetLayerFlag() const override { return m_materialsShown; }
    void SetLayerFlag(bool aOn) override { m_materialsShown = aOn; }

    void DrawMaterialFill();
    void DrawMaterialSides();
    /// The first element, in element order, whose nodes include both a and b; -1 when none.
    int FindElementWithEdge(int a, int b) const;
    /// The colour of a material number: the table's, white for -1 and for numbers it lacks.
    COLORREF MaterialColour(int aMaterial) const;

    int GetMaterialCount() const { return static_cast<int>(m_elementMaterials.size()); }
    const std::vector<int>& GetElementMaterials() const { return m_elementMaterials; }
    /// One per 3D element; read only once IsPrepared.
    const std::vector<int>& GetSideMaterials() const { return m_sideMaterials; }
    unsigned GetMaterialFillList() const { return m_materialFillList; }
    unsigned GetMaterialSideList() const { return m_materialSideList; }

protected:
    /// The record's material numbers: a record that fails the record check gives none.
    void TakeRecordFields(CFEMBody& aRecord) override;

private:
    void buildMaterialFill();
    void buildSideMaterials();
    void buildSideList();

    std::vector<int> m_elementMaterials;  ///< one per element, taken from the record
    std::vector<int> m_sideMaterials;     ///< one per 3D element
    bool     m_materialsShown = false;
    unsigned m_materialFillList = 0;
    unsigned m_materialSideList = 0;
};

} // namespace ContourSpace
