// The program's settings with chosen display units, current while the object lives: the result
// builders read the units from the current settings.
#pragma once

#include "app/core/appsettings.h"

class CUnitScope
{
public:
    /// aTemperatureUnit 0 °C, 1 °F; aStressUnit 0 MPa, 1 kpsi.
    explicit CUnitScope(int aTemperatureUnit, int aStressUnit = 0)
    {
        m_settings.m_temperatureUnit = aTemperatureUnit;
        m_settings.m_stressUnit = aStressUnit;
        m_previous = CurrentSettings();
        SetCurrentSettings(&m_settings);
    }
    ~CUnitScope() { SetCurrentSettings(m_previous); }
    CUnitScope(const CUnitScope&) = delete;
    CUnitScope& operator=(const CUnitScope&) = delete;

private:
    CAppSettings  m_settings;
    CAppSettings* m_previous = nullptr;
};
