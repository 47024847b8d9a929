// Profiles and their length labels as the label style dialogs get them.
#pragma once

#include "contour/plot/plotdialogs.h"
#include "contour/plot/profile.h"

#include <array>
#include <initializer_list>
#include <memory>

/// One profile per entry of aSizes, ids 11, 12, ..., whose model line has the entry's xa and ya
/// (metres), each with its label, ids 21, 22, ..., showing the profile's length text.
inline ContourSpace::SProfileStyleValues ProfilesWithLabels(std::initializer_list<std::array<double, 2>> aSizes)
{
    using namespace ContourSpace;
    SProfileStyleValues values;
    int                 index = 0;
    for (const auto& size : aSizes)
    {
        auto profile = std::make_unique<CProfile>();
        profile->SetId(11 + index);
        SProfileLine line;
        line.xa = size[0];
        line.ya = size[1];
        profile->SetModelLine(line);
        auto label = std::make_unique<CProfileLabel>();
        label->SetId(21 + index);
        label->SetProfileId(11 + index);
        label->SetBaseText(profile->GetLengthText());
        values.profiles.push_back(std::move(profile));
        values.labels.push_back(std::move(label));
        ++index;
    }
    return values;
}
