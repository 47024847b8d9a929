#include "results/core/shownunits.h"

#include "app/core/appsettings.h"

SDisplayUnits CurrentDisplayUnits()
{
    const CAppSettings* settings = CurrentSettings();
    return settings ? SDisplayUnits{settings->m_temperatureUnit, settings->m_stressUnit} : SDisplayUnits{};
}

unsigned CShownUnits::Changed(unsigned aUses) const
{
    if (!m_built)
        return kShowsNoUnit;
    const SDisplayUnits now = CurrentDisplayUnits();
    unsigned changed = kShowsNoUnit;
    if (now.temperature != m_units.temperature)
        changed |= kShowsTemperature;
    if (now.stress != m_units.stress)
        changed |= kShowsStress;
    return changed & aUses;
}
