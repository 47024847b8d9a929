// The user's temperature unit as the settings store it (0 °C, 1 °F), for the texts that project
// code writes itself (medium names, run messages); the windows convert through the settings.
#pragma once

#include "platform/stringtable.h"

/// aCelsius in unit aUnit: Fahrenheit for 1, else as it is.
inline double CelsiusInUnit(double aCelsius, int aUnit)
{
    return aUnit == 1 ? aCelsius * 9.0 / 5.0 + 32.0 : aCelsius;
}

/// The unit's label ("°C" 3553, "°F" 3554); empty for a unit the settings do not know.
inline CString TemperatureUnitText(int aUnit)
{
    if (aUnit == 0)
        return CStringEx(3553);
    if (aUnit == 1)
        return CStringEx(3554);
    return CString();
}
