// Small conversions the wx backends share (internal to uidrawwx).
#pragma once

#include "ui/draw/drawdevice.h"
#include "ui/draw/pattern.h"

#include "ui/draw/wxgdi.h"

#include <wx/image.h>

/// The wx font for a device font at a point size (the caller converts pixels to points at
/// the resolution its context draws text with).
wxFont MakeWxFont(const SDeviceFont& aFont, double aPointSize);

/// The pixels of a pattern fill as an image with alpha.
wxImage PixelBoxToImage(const SPixelBox& aBox);
