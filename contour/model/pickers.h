// The colour and the font picker of the viewer's style dialogs, shown through the installed
// prompt (Prompts(), platform/prompt.h).
#pragma once

#include "platform/gditypes.h"

namespace ContourSpace
{

/// Offers aColour to choose from; the chosen colour is written back. False when cancelled
/// (aColour unchanged).
bool PickColor(COLORREF* aColour);
/// Offers aFont and aColour (may be null: no colour offered); the chosen font and colour are
/// written back. False when cancelled (both unchanged).
bool PickFont(LOGFONT* aFont, COLORREF* aColour);

} // namespace ContourSpace
