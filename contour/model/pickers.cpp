#include "contour/model/pickers.h"

#include "platform/prompt.h"

namespace ContourSpace
{

bool PickColor(COLORREF* aColour)
{
    const std::optional<std::uint32_t> chosen = Prompts().PickColour(*aColour);
    if (chosen)
        *aColour = *chosen;
    return chosen.has_value();
}

bool PickFont(LOGFONT* aFont, COLORREF* aColour)
{
    const std::optional<LOGFONT> chosen = Prompts().PickFont(*aFont, aColour);
    if (chosen)
        *aFont = *chosen;
    return chosen.has_value();
}

} // namespace ContourSpace
