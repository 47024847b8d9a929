// CFontMeasureDevice: a drawing-layer device that only measures text, with the FreeType faces
// that the plot's glyph fonts draw. Font dialogs, label boxes and page objects measure through
// a CDC on it, so their boxes fit the text the OpenGL scene shows on screen, off screen and in
// print alike.
#pragma once

#include "ui/draw/drawdevice.h"

namespace ContourSpace
{

/// Font metrics and text widths from CFreeTypeFonts (a character the glyph fonts draw as "?"
/// is measured as "?"); every drawing call does nothing.
class CFontMeasureDevice : public IDrawDevice
{
public:
    /// A display of aWidthPx × aHeightPx pixels at 96 pixels per inch, the resolution of the
    /// glyph fonts.
    explicit CFontMeasureDevice(int aWidthPx = 1280, int aHeightPx = 1024);

    SDeviceCaps  GetCaps() const override { return m_caps; }
    void         SetClip(const CRgn*) override {}
    void         StrokePolyline(const SDevPoint*, int, bool, const SDeviceStroke&) override {}
    void         FillPolygons(const SDevPoint*, const int*, int, bool, const SDeviceFill&) override {}
    SFontMetrics GetFontMetrics(const SDeviceFont& aFont) override;
    double       GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont) override;
    void         DrawText(SDevPoint, double, const std::wstring&, const SDeviceFont&, COLORREF) override {}

private:
    SDeviceCaps m_caps;
};

} // namespace ContourSpace
