#include "thermal/solver/materialtables.h"

#include <algorithm>
#include <cmath>

bool CMaterialTables::Build(const FileLib::CMaterialManager& aMaterials, const std::vector<int>& aIds)
{
    m_slots.clear();
    m_pairs.clear();
    m_sharedColumns.clear();
    for (int id : aIds)
    {
        const FileLib::CFFLMaterial* material = nullptr;
        for (int i = 0; i < aMaterials.GetMaterialCount() && !material; ++i)
            if (aMaterials.GetMaterial(i).Order == id)
                material = &aMaterials.GetMaterial(i);
        if (!material || material->GetThermalPropertiesCount() < 1)
            return false;
        const FileLib::thermalProperties& record = material->GetThermalProperties(0);
        if (!addSlot(record.specHeat.get()) || !addSlot(record.density.get()) || !addSlot(record.conductivity.get()))
            return false;
        const Slot* s = &m_slots[m_slots.size() - 3];
        const auto  sameTemperatures = [&](const Slot& aA, const Slot& aB) {
            return aA.table && aB.table && aA.count == aB.count &&
                   std::equal(m_pairs.begin() + aA.first, m_pairs.begin() + aA.first + aA.count,
                              m_pairs.begin() + aB.first,
                              [](const Pair& a, const Pair& b) { return a.temperature == b.temperature; });
        };
        m_sharedColumns.push_back(sameTemperatures(s[0], s[1]) && sameTemperatures(s[0], s[2]));
    }
    return true;
}

bool CMaterialTables::addSlot(const FileLib::thermalValue* aValue)
{
    if (!aValue)
        return false;
    const auto good = [](double t, double v) { return std::isfinite(t) && std::isfinite(v) && v > 0.0; };
    Slot slot;
    slot.first = static_cast<int>(m_pairs.size());
    if (aValue->kind == FileLib::kValueTable)
    {
        const std::size_t rows = std::min({static_cast<std::size_t>(std::max(aValue->Count, 0)),
                                           aValue->temperatures.size(), aValue->values.size()});
        for (std::size_t r = 0; r < rows; ++r)
        {
            if (!good(aValue->temperatures[r], aValue->values[r]))
                return false;
            m_pairs.push_back({aValue->temperatures[r], aValue->values[r], 0.0});
        }
        // Interpolation multiplies by the segment's slope: a division per property and point
        // was a third of the element matrices' time.
        for (std::size_t r = 1; r < rows; ++r)
        {
            Pair&       a = m_pairs[m_pairs.size() - rows + r - 1];
            const Pair& b = m_pairs[m_pairs.size() - rows + r];
            if (b.temperature != a.temperature)
                a.slope = (b.value - a.value) / (b.temperature - a.temperature);
        }
        slot.count = static_cast<int>(rows);
        slot.table = true;
    }
    else
    {
        if (!good(0.0, aValue->value))
            return false;
        m_pairs.push_back({0.0, aValue->value, 0.0});
        slot.count = 1;
    }
    if (slot.count < 1)
        return false;
    m_slots.push_back(slot);
    return true;
}

namespace
{
/// The first of aCount pairs (ascending by temperature) whose temperature is at or above
/// aTemperature (aCount when none). Generated steel tables run to 1,500 deg C: the search
/// halves the range rather than walk it.
template <class Pair> int firstAtOrAbove(const Pair* aPairs, int aCount, double aTemperature)
{
    const auto below = [](const Pair& aPair, double aT) { return aPair.temperature < aT; };
    return static_cast<int>(std::lower_bound(aPairs, aPairs + aCount, aTemperature, below) - aPairs);
}

/// The same, tried first at aGuess and its two neighbours.
template <class Pair> int firstAtOrAbove(const Pair* aPairs, int aCount, double aTemperature, int aGuess)
{
    // The answer is the one position with every pair before it below T and the pair at it, if
    // any, at or above.
    const auto fits = [&](int a) {
        return a >= 0 && a <= aCount && (a == 0 || aPairs[a - 1].temperature < aTemperature) &&
               (a == aCount || aPairs[a].temperature >= aTemperature);
    };
    for (const int a : {aGuess, aGuess + 1, aGuess - 1})
        if (fits(a))
            return a;
    return firstAtOrAbove(aPairs, aCount, aTemperature);
}
} // namespace

double CMaterialTables::lookup(const Slot& aSlot, double aTemperature) const
{
    const Pair* p = m_pairs.data() + aSlot.first;
    if (!aSlot.table)
        return p[0].value;
    return at(p, aSlot.count, firstAtOrAbove(p, aSlot.count, aTemperature), aTemperature);
}

double CMaterialTables::at(const Pair* aPairs, int aCount, int aAbove, double aTemperature)
{
    // The segment before the first pair at or above T is interpolated; beyond either end the
    // end value holds; where two rows share a temperature the table steps there.
    if (aAbove == aCount)
        return aPairs[aCount - 1].value;
    if (aAbove == 0)
        return aPairs[0].value;
    const Pair& a = aPairs[aAbove - 1];
    const Pair& b = aPairs[aAbove];
    if (b.temperature == a.temperature)
        return b.value;
    return a.value + (aTemperature - a.temperature) * a.slope;
}

CMaterialTables::Properties CMaterialTables::LookupMaterialProperties(int aIndex, double aTemperature) const
{
    int segment = -1;
    return LookupMaterialProperties(aIndex, aTemperature, segment);
}

CMaterialTables::Properties CMaterialTables::LookupMaterialProperties(int aIndex, double aTemperature,
                                                                      int& aSegment) const
{
    const Slot* s = m_slots.data() + 3 * aIndex;
    if (!m_sharedColumns[aIndex])
        return {lookup(s[0], aTemperature), lookup(s[1], aTemperature), lookup(s[2], aTemperature)};
    // The three tables share their temperatures: one search serves all.
    const Pair* p[3] = {m_pairs.data() + s[0].first, m_pairs.data() + s[1].first, m_pairs.data() + s[2].first};
    const int   count = s[0].count, above = firstAtOrAbove(p[0], count, aTemperature, aSegment);
    aSegment = above;
    return {at(p[0], count, above, aTemperature), at(p[1], count, above, aTemperature),
            at(p[2], count, above, aTemperature)};
}

bool CMaterialTables::IsConstant(int aIndex) const
{
    const Slot* s = &m_slots[static_cast<std::size_t>(aIndex) * 3];
    return !s[0].table && !s[1].table && !s[2].table;
}
