// The coloured macro bodies: a macro description whose element mesh is filled by a value per
// node (CBodyMacroScalar, band-exact colours) or by a material number per element
// (CBodyMacroMaterial, one flat colour each), over everything the plain macro body draws.
#pragma once

#include "contour/model/colormanager.h"
#include "contour/modelgl/bodymacro.h"

#include <vector>

namespace ContourSpace
{

/// What both coloured macro bodies share: the colour map, the colour-range block the plot hands
/// to every coloured body, and the range of the raw values.
class CBodyMacroValue : public CBodyMacro
{
    KX_DECLARE_RUNTIME(CBodyMacroValue)

public:
    /// Any macro body's kind, or 8: any coloured macro body.
    virtual bool IsMacroValueType(int aKind) const { return CBodyMacro::IsType(aKind) || aKind == kKindMacroValue; }
    virtual void GetColorRange(CColorRange* aOut) const { *aOut = m_colorRange; }
    /// Keeps the block; the lists are built again on the next Draw.
    virtual void SetColorRange(CColorRange aRange);
    /// Deep copy into the body's own colour map.
    virtual void SetColorManager(const CColorManager& aMap) { m_colorMap = aMap; }
    CColorManager* GetColorManager() { return &m_colorMap; }
    virtual bool GetFillShown() const { return m_fillShown; }
    virtual void SetFillShown(bool aOn) { m_fillShown = aOn; }
    /// When visible: the fill, then what the macro body draws.
    void Draw() override;
    /// The macro body's part, then the fill switch (int32).
    void Serialize(CArchive& ar) override;
    void FreeMeshLists() override;
    /// Smallest and largest raw value.
    void GetValueRange(double* aMin, double* aMax) const
    {
        *aMin = m_valueMin;
        *aMax = m_valueMax;
    }

protected:
    CBodyMacroValue();
    ~CBodyMacroValue() override;
    /// The model's value-range switch.
    void TakeValueFields(CFEMBody& aRecord, const CFEMModel& aModel) override;
    // The element lists of the macro body, then the fill list.
    void BuildTriangleLists() override;
    void BuildQuadLists() override;
    void BuildSixNodeLists() override;
    /// Compiles the fill into m_fillList (context current, lock held).
    virtual void BuildFill() = 0;

    bool          m_fillShown = true;
    unsigned      m_fillList = 0;
    int           m_rangeFlag = 0;  ///< the model gave the value range: no clamping to 0..1
    CColorRange   m_colorRange{0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    CColorManager m_colorMap;
    double        m_valueMin = 0.0;
    double        m_valueMax = 1.0;
};

/// A macro description coloured by a value per node (record type 7).
class CBodyMacroScalar : public CBodyMacroValue
{
    KX_DECLARE_RUNTIME(CBodyMacroScalar)

public:
    CBodyMacroScalar();
    /// Stops the preparation before the values go.
    ~CBodyMacroScalar() override;

    bool IsType(int aKind) const override { return IsMacroValueType(aKind) || aKind == kKindMacroScalar; }
    int  GetType() const override { return kKindMacroScalar; }
    /// The macro body's world coordinates, then, with aReset, the values normalised over the
    /// model's value range (widened when it has no width) and the colour-range block of that
    /// range; the raw values' extremes always.
    void UpdateWorldCoordinates(bool aReset) override;
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;
    /// Normalises the values over the block's shown range, then keeps the block.
    void SetColorRange(CColorRange aRange) override;

    const std::vector<double>& GetNormalisedValues() const { return m_normalised; }

protected:
    void TakeValueFields(CFEMBody& aRecord, const CFEMModel& aModel) override;
    /// The band fill of the normalised values.
    void BuildFill() override;

private:
    void normalise(double aLower, double aUpper);

    std::vector<double> m_normalised;  ///< one per node, over the colour map's 0..1
    std::vector<double> m_values;      ///< one per node, as the record gave them
};

/// A macro description coloured by a material number per element (record type 8).
class CBodyMacroMaterial : public CBodyMacroValue
{
    KX_DECLARE_RUNTIME(CBodyMacroMaterial)

public:
    CBodyMacroMaterial() = default;
    ~CBodyMacroMaterial() override;

    bool IsType(int aKind) const override { return IsMacroValueType(aKind) || aKind == kKindMacroMaterial; }
    int  GetType() const override { return kKindMacroMaterial; }
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;

    const std::vector<int>& GetElementMaterials() const { return m_materials; }

protected:
    void TakeValueFields(CFEMBody& aRecord, const CFEMModel& aModel) override;
    /// Each element flat in its material's colour.
    void BuildFill() override;

private:
    std::vector<int> m_materials;  ///< one per element of the element mesh
};

} // namespace ContourSpace
