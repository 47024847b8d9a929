// CUserOptions: the plot's settings that the user's environment decides.
#pragma once

namespace ContourSpace
{

/// One switch today: the length unit of exported coordinates. The plot owns one; nothing in
/// the plot changes it.
class CUserOptions
{
public:
    int  GetLengthUnit() const { return m_lengthUnit; }
    void SetLengthUnit(int aUnit) { m_lengthUnit = aUnit; }
    /// What a model length (m) is multiplied by on export: 1 for metres (switch non-zero),
    /// 1000 for millimetres (switch 0).
    double GetLengthFactor() const { return m_lengthUnit != 0 ? 1.0 : 1000.0; }

private:
    int m_lengthUnit = 1;
};

} // namespace ContourSpace
