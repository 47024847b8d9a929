// Stored drawing records and their wx counterparts: the one conversion of colours (COLORREF)
// and fonts (LOGFONT) that the drawing backends, dialogs, tables and prompts share.
#pragma once

#include "platform/gditypes.h"

#include <wx/colour.h>
#include <wx/font.h>

inline wxColour ToWxColour(COLORREF aColour)
{
    return wxColour(static_cast<unsigned char>(GetRValue(aColour)), static_cast<unsigned char>(GetGValue(aColour)),
                    static_cast<unsigned char>(GetBValue(aColour)));
}
inline COLORREF FromWxColour(const wxColour& aColour)
{
    return RGB(aColour.Red(), aColour.Green(), aColour.Blue());
}

/// Pixels per inch of the screen (96 when the screen does not tell).
int ScreenPixelsPerInch();

/// The wx font of a font record on a device of aPixelsPerInch (0: the screen's): face name,
/// size (a negative height is the character height in pixels, a positive one the cell height,
/// taken as the same; 0 the default size), weight, italic, underline, strike-out.
wxFont FontFromLogFont(const LOGFONT& aFont, int aPixelsPerInch = 0);
/// The font record of a wx font: aBase with the face name, the character height in pixels as
/// a negative height, weight, italic, underline and strike-out of aFont. Converting a record to
/// a wx font and back gives the record again.
LOGFONT LogFontFromFont(const wxFont& aFont, const LOGFONT& aBase, int aPixelsPerInch = 0);
/// The same with a base record of the default character set.
LOGFONT LogFontFromFont(const wxFont& aFont);
