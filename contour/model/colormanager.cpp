#include "contour/model/colormanager.h"

#include "platform/archive.h"

#include <cmath>

namespace ContourSpace
{

namespace
{
constexpr COLORREF kDefaultColours[10] = {0x8080FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8000,
                                          0xFF80FF, 0xC0C0C0, 0xA3C1DE, 0xC6DDA4, 0xDBA6C1};
/// The smallest stored entry: an empty string (one length byte) and two int32.
constexpr std::uint64_t kMinColorBytes = 1 + 4 + 4;
}

void CColor::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << name << std::int32_t(colour) << std::int32_t(id);
    else
    {
        std::int32_t c = 0, i = 0;
        ar >> name >> c >> i;
        colour = COLORREF(c);
        id = i;
    }
}

void SerializeColorTable(CArchive& ar, CColorTable& aTable)
{
    if (ar.IsStoring())
    {
        ar << std::int32_t(aTable.GetSize());
        for (const auto& c : aTable)
            c->Serialize(ar);
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowError(CArchiveException::badIndex, "colour table: negative count " + std::to_string(count));
    ar.CheckAvailable(std::uint64_t(count) * kMinColorBytes, "colour table");
    aTable.RemoveAll();
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto c = std::make_unique<CColor>();
        c->Serialize(ar);
        aTable.Add(std::move(c));
    }
}

void ColorToGL(COLORREF aColour, double aRgb[3])
{
    aRgb[0] = GetRValue(aColour) / 255.0;
    aRgb[1] = GetGValue(aColour) / 255.0;
    aRgb[2] = GetBValue(aColour) / 255.0;
}

CColorManager& CColorManager::operator=(const CColorManager& aOther)
{
    if (this == &aOther)
        return *this;
    m_kind = aOther.m_kind;
    m_min = aOther.m_min;
    m_max = aOther.m_max;
    m_reserved = aOther.m_reserved;
    CopyObjArray(m_colours, aOther.m_colours);
    m_index = aOther.m_index;
    return *this;
}

void CColorManager::ValueToColor(double aValue, double aRgb[3]) const
{
    if (aValue > -1e-6 && aValue <= 0)
        aValue = 0;
    else if (aValue >= 1 && aValue < 1.000001)
        aValue = 1;
    if (aValue < m_min || aValue > m_max)
    {
        aRgb[0] = aRgb[1] = aRgb[2] = 0.9;
        return;
    }
    const double w = (m_max - m_min) / 5;
    const double f = (aValue - m_min) / w;
    const int k = std::isfinite(f) ? static_cast<int>(f) : -1;
    const double p = f - k;
    switch (k)
    {
    case 0: aRgb[0] = 1 - p, aRgb[1] = 0, aRgb[2] = 1; break;
    case 1: aRgb[0] = 0, aRgb[1] = p, aRgb[2] = 1; break;
    case 2: aRgb[0] = 0, aRgb[1] = 1, aRgb[2] = 1 - p; break;
    case 3: aRgb[0] = p, aRgb[1] = 1, aRgb[2] = 0; break;
    case 4: aRgb[0] = 1, aRgb[1] = 1 - p, aRgb[2] = 0; break;
    case 5: aRgb[0] = 1, aRgb[1] = 0, aRgb[2] = 0; break;
    default: aRgb[0] = aRgb[1] = aRgb[2] = 0; break;
    }
}

void CColorManager::AddColor(int aId, const CString& aName, COLORREF aColour)
{
    auto c = std::make_unique<CColor>();
    c->id = aId;
    c->name = aName;
    c->colour = aColour;
    m_colours.Add(std::move(c));
}

void CColorManager::AddDefaultColor(int aId)
{
    CString name;
    name.Format(L"MP %i", aId);
    const int slot = ((aId % 10) + 10) % 10;
    AddColor(aId, name, kDefaultColours[slot]);
}

COLORREF CColorManager::GetIndexedColor(int aMaterial) const
{
    if (aMaterial == -1)
        return 0xFFFFFF;
    return GetColor(int(m_index.GetAt(aMaterial)));
}

void CColorManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeColorTable(ar, m_colours);
        ar << std::int32_t(m_kind) << m_min << m_max << std::int32_t(m_reserved);
        return;
    }
    CColorTable stored;
    SerializeColorTable(ar, stored);
    for (int i = 0; i < std::min(stored.GetSize(), GetColorCount()); ++i)
        SetColor(i, stored[i]->colour);
    std::int32_t kind = 0, reserved = 0;
    ar >> kind >> m_min >> m_max >> reserved;
    m_kind = kind;
    m_reserved = reserved;
}

CColorRange CColorRange::ForData(double aLower, double aUpper)
{
    CColorRange r;
    r.dataLower = r.shownLower = aLower;
    r.dataUpper = r.shownUpper = aUpper;
    return r;
}

void CColorRange::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << automaticMin << automaticMax << dataLower << dataUpper << shownLower << shownUpper << upperLimit
           << lowerLimit;
    else
        ar >> automaticMin >> automaticMax >> dataLower >> dataUpper >> shownLower >> shownUpper >> upperLimit >>
            lowerLimit;
}

} // namespace ContourSpace
