// Pattern fills in pixels: the backends whose own brushes cannot tile an 8 × 8 two-colour
// pattern from the device origin (the SVG file, and any device for sameness) paint the
// pixels that this computes.
#pragma once

#include "ui/draw/drawdevice.h"

#include <cstdint>
#include <vector>

/// Pixels of a filled area: a box on the device, each pixel four bytes R, G, B, A; pixels
/// outside the area have A = 0, pixels inside A = 255.
struct SPixelBox
{
    int                       left = 0;
    int                       top = 0;
    int                       width = 0;
    int                       height = 0;
    std::vector<std::uint8_t> rgba;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

/// The pattern colour of device pixel (x, y): the set bits of the pattern take aFill.colour,
/// the clear ones aFill.clearColour; the pattern repeats from the device origin, each of its
/// pixels aFill.cellPx device pixels wide and high.
COLORREF PatternColourAt(const SDeviceFill& aFill, int aX, int aY);

/// The pixels whose centres lie inside the polygons (odd-even or non-zero winding rule),
/// within aLimit (device pixels), coloured by the pattern of aFill.
SPixelBox RasterisePatternFill(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount,
                               bool aOddEven, const SDeviceFill& aFill, const CRect& aLimit);
