// Which medium each side of a part heats in a cooling section, and where that medium starts:
// the one decision that the cooling calculation makes when it builds a section's media and
// that the thermal balance makes again from the stored run. The stored run keeps its medium
// temperatures per side only (C2DMacroEdgeCondition, C2DEdge: records of the project format,
// which older readers refuse with another schema), so both derive it from the shape here.
#pragma once

#include <optional>
#include <vector>

class CShape3153;

/// The medium a side heats in one section.
struct SSideMedium
{
    /// Sides in one tank or one flow (CCoolingMedium22::SameHeatBalance) heat one medium,
    /// numbered in the order of their first sides; every other side has a medium of its own.
    int    medium = -1;
    double start = 0.0;  ///< °C, where it starts (CCoolingMedium22::StartTemperature)

    bool operator==(const SSideMedium&) const = default;
};

/// Per side of aShape, the medium of section aSection. aPreviousShown: per side the temperature
/// at which the thermal balance shows its medium at the end of the previous active section
/// (ShownAtSectionEnd), null for the first; a medium that takes its start from it starts there.
/// A side without that section raises CInvalidArgException.
std::vector<SSideMedium> SideMediaOfSection(const CShape3153& aShape, int aSection,
                                            const std::vector<std::optional<double>>* aPreviousShown);

/// Per side of aShape, the temperature at which the thermal balance shows its medium at the end
/// of section aSection (CCoolingMedium22::ShownEndTemperature over the first side's duration):
/// aMedia as SideMediaOfSection gave them, aLastStored per side the medium temperature stored
/// for the section's last step (none where the section stored no step).
std::vector<std::optional<double>> ShownAtSectionEnd(const CShape3153& aShape, int aSection,
                                                     const std::vector<SSideMedium>& aMedia,
                                                     const std::vector<std::optional<double>>& aLastStored);
