#include "thermal/solver/materialtables.h"

#include <algorithm>
#include <cmath>

bool CMaterialTables::Build(const FileLib::CMaterialManager& aMaterials, const std::vector<int>& aIds)
{
    m_slots.clear();
    m_pairs.clear();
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
            m_pairs.push_back({aValue->temperatures[r], aValue->values[r]});
        }
        slot.count = static_cast<int>(rows);
        slot.table = true;
    }
    else
    {
        if (!good(0.0, aValue->value))
            return false;
        m_pairs.push_back({0.0, aValue->value});
        slot.count = 1;
    }
    if (slot.count < 1)
        return false;
    m_slots.push_back(slot);
    return true;
}

double CMaterialTables::lookup(const Slot& aSlot, double aTemperature) const
{
    const Pair* p = m_pairs.data() + aSlot.first;
    if (!aSlot.table)
        return p[0].value;
    // The first pair at or above T; the segment before it is interpolated.
    for (int k = 0; k < aSlot.count; ++k)
        if (p[k].temperature >= aTemperature)
        {
            if (k == 0)
                return p[0].value;
            const Pair& a = p[k - 1];
            const Pair& b = p[k];
            if (b.temperature == a.temperature)
                return b.value;
            return a.value + (aTemperature - a.temperature) * (b.value - a.value) / (b.temperature - a.temperature);
        }
    return p[aSlot.count - 1].value;
}

CMaterialTables::Properties CMaterialTables::LookupMaterialProperties(int aIndex, double aTemperature) const
{
    const Slot* s = m_slots.data() + 3 * aIndex;
    return {lookup(s[0], aTemperature), lookup(s[1], aTemperature), lookup(s[2], aTemperature)};
}

bool CMaterialTables::IsConstant(int aIndex) const
{
    const Slot* s = &m_slots[static_cast<std::size_t>(aIndex) * 3];
    return !s[0].table && !s[1].table && !s[2].table;
}
