// Font measurements for the style dialogs and label objects, taken through the drawing layer
// on a device that the caller gives (the screen's, or a recording one in tests).
#pragma once

#include "platform/gditypes.h"

class CDC;
class IDrawDevice;

namespace ContourSpace
{

/// Height in device pixels of aFont as a fresh device context on aDevice shows it. With
/// aWithLeading the cell height plus the internal and the external leading, without it the
/// character height (cell height less internal leading). The face name reaches the device as
/// its installed family.
int GetFontHeight(IDrawDevice& aDevice, const LOGFONT& aFont, bool aWithLeading);
/// Ascent in device pixels of aFont on aDevice: from the top of its cell to the baseline.
int GetFontAscent(IDrawDevice& aDevice, const LOGFONT& aFont);
/// Descent in device pixels of aFont on aDevice: from the baseline to the bottom of its cell.
int GetFontDescent(IDrawDevice& aDevice, const LOGFONT& aFont);

/// Average character width of aFont in device pixels on aDc: measured with aFont selected and
/// MM_TEXT; aDc's font, mapping mode and extents are put back afterwards.
int GetAverageCharWidth(const LOGFONT& aFont, CDC& aDc);

} // namespace ContourSpace
