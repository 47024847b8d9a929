// The device side of the drawing layer: what CDC hands a backend after it has mapped logical
// coordinates, resolved pens, brushes and fonts, and laid out text. Everything here is in
// device pixels; x grows to the right and y downwards.
//
// Geometry is continuous: pixel (i, j) covers [i, i+1] × [j, j+1]. CDC puts fills on pixel
// edges and the centre lines of odd-width strokes on pixel centres, so a backend draws the
// numbers it gets and adds no offsets of its own.
#pragma once

#include "platform/gditypes.h"

#include <array>
#include <cstdint>
#include <string>

class CRgn;

struct SDevPoint
{
    double x = 0.0;
    double y = 0.0;
};

/// What kind of device a backend stands for (GetDeviceCaps(TECHNOLOGY) answers it).
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_METAFILE = 5;

/// The device's size and resolution.
struct SDeviceCaps
{
    int  widthPx = 0;       ///< drawable width in pixels
    int  heightPx = 0;      ///< drawable height in pixels
    int  dpiX = 96;         ///< pixels per inch, horizontally
    int  dpiY = 96;         ///< pixels per inch, vertically
    int  technology = DT_RASDISPLAY;
    bool printPreview = false;  ///< a printer page shown on the screen
    int  physicalWidthPx = 0;   ///< printers: the whole sheet; 0 elsewhere
    int  physicalHeightPx = 0;
    int  physicalOffsetX = 0;   ///< printers: the unprintable margin left of the page
    int  physicalOffsetY = 0;
};

/// A solid stroke. Styled pens reach the backend already cut into dashes.
struct SDeviceStroke
{
    enum class Cap { Round, Square, Flat };

    COLORREF colour = 0;
    double   width = 1.0;  ///< pixels
    Cap      cap = Cap::Round;
};

/// A fill: one colour, or an 8 × 8 two-colour pattern aligned to the device origin.
struct SDeviceFill
{
    COLORREF                    colour = 0;      ///< solid colour; the pattern's set bits
    bool                        pattern = false;
    std::array<std::uint8_t, 8> rows{};          ///< pattern rows, top first; bit 7 is the left pixel
    COLORREF                    clearColour = 0; ///< the pattern's clear bits
    int                         cellPx = 1;      ///< device pixels per pattern pixel
};

/// A font as the device shows it: an installed family and the em height in pixels.
struct SDeviceFont
{
    std::wstring family;
    int          emPx = 16;  ///< character height (cell height less internal leading)
    int          weight = 400;
    bool         italic = false;
    bool         underline = false;
    bool         strikeOut = false;

    bool operator==(const SDeviceFont&) const = default;
};

/// Vertical metrics and widths of a device font, in pixels.
struct SFontMetrics
{
    double ascent = 0.0;
    double descent = 0.0;
    double externalLeading = 0.0;
    double aveCharWidth = 0.0;
    double maxCharWidth = 0.0;
};

/// A drawing backend: device pixels in, marks on a device (or a record of them) out.
/// CDC calls it; a backend never calls back into CDC and keeps no pointer to it.
class IDrawDevice
{
public:
    virtual ~IDrawDevice() = default;

    virtual SDeviceCaps GetCaps() const = 0;

    /// Restricts later drawing to a region in device pixels; nullptr draws everywhere. The
    /// backend copies what it needs: the region may go away after the call.
    virtual void SetClip(const CRgn* aRegion) = 0;

    /// Strokes an open polyline, or a closed one (an edge back to the first point).
    virtual void StrokePolyline(const SDevPoint* aPoints, int aCount, bool aClosed,
                                const SDeviceStroke& aStroke) = 0;

    /// Fills aPolygonCount polygons together; aCounts gives each one's number of points.
    /// aOddEven: the odd-even rule (ALTERNATE), else the non-zero winding rule.
    virtual void FillPolygons(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount,
                              bool aOddEven, const SDeviceFill& aFill) = 0;

    virtual SFontMetrics GetFontMetrics(const SDeviceFont& aFont) = 0;
    /// Advance width of a text in pixels.
    virtual double GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont) = 0;
    /// Draws a text whose unrotated cell has its top-left corner at aTopLeft, turned by
    /// aAngleDeg counter-clockwise about that corner. Only the glyphs are drawn.
    virtual void DrawText(SDevPoint aTopLeft, double aAngleDeg, const std::wstring& aText,
                          const SDeviceFont& aFont, COLORREF aColour) = 0;
};
