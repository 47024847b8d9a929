// Small conversions the wx backends share (internal to uidrawwx).
#pragma once

#include "ui/draw/drawdevice.h"
#include "ui/draw/pattern.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/image.h>

inline wxColour ToWxColour(COLORREF aColour)
{
    return wxColour(static_cast<unsigned char>(GetRValue(aColour)), static_cast<unsigned char>(GetGValue(aColour)),
                    static_cast<unsigned char>(GetBValue(aColour)));
}

/// The wx font for a device font at a point size (the caller converts pixels to points at
/// the resolution its context draws text with).
wxFont MakeWxFont(const SDeviceFont& aFont, double aPointSize);

/// The pixels of a pattern fill as an image with alpha.
wxImage PixelBoxToImage(const SPixelBox& aBox);
