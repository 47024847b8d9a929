// CRecordingDevice: a backend that draws nothing and keeps a list of the device primitives it
// was given, with fixed font metrics, so tests (and benchmarks) run without a display.
//
// Metrics rule, for a font of em height E pixels: ascent E, descent E/4 (cell height 1.25 E,
// internal leading E/4), no external leading, and every character advances 0.6 E (also the
// average and the widest character width). A 16-pixel font: "Ab" is 19.2 × 20 pixels.
#pragma once

#include "ui/draw/drawdevice.h"

#include <string>
#include <vector>

struct SDrawRecord
{
    enum class Kind { Stroke, Fill, Text };

    Kind                   kind = Kind::Stroke;
    std::vector<SDevPoint> points;   ///< Stroke, Fill (all polygons one after the other)
    std::vector<int>       counts;   ///< Fill: points of each polygon
    bool                   closed = false;  ///< Stroke
    bool                   oddEven = true;  ///< Fill
    SDeviceStroke          stroke;
    SDeviceFill            fill;
    std::wstring           text;     ///< Text
    SDeviceFont            font;     ///< Text
    SDevPoint              origin;   ///< Text: top-left corner of the cell
    double                 angleDeg = 0.0;
    COLORREF               colour = 0;  ///< Text
    std::vector<CRect>     clip;     ///< the clip region at the time (device rectangles)
    bool                   clipped = false;  ///< a clip region was set
};

class CRecordingDevice : public IDrawDevice
{
public:
    /// A 1000 × 800 pixel display at 96 pixels per inch unless told otherwise.
    explicit CRecordingDevice(const SDeviceCaps& aCaps = defaultCaps());

    static SDeviceCaps defaultCaps();

    SDeviceCaps  GetCaps() const override { return m_caps; }
    void         SetClip(const CRgn* aRegion) override;
    void         StrokePolyline(const SDevPoint* aPoints, int aCount, bool aClosed, const SDeviceStroke& aStroke) override;
    void         FillPolygons(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount, bool aOddEven,
                              const SDeviceFill& aFill) override;
    SFontMetrics GetFontMetrics(const SDeviceFont& aFont) override;
    double       GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont) override;
    void         DrawText(SDevPoint aTopLeft, double aAngleDeg, const std::wstring& aText, const SDeviceFont& aFont,
                          COLORREF aColour) override;

    /// The records of one kind, in drawing order.
    std::vector<const SDrawRecord*> Records(SDrawRecord::Kind aKind) const;
    void Clear() { m_records.clear(); }

    std::vector<SDrawRecord> m_records;
    bool                     m_keep = true;  ///< false: count only (benchmarks)
    long                     m_calls = 0;    ///< primitives received

private:
    SDrawRecord start(SDrawRecord::Kind aKind) const;

    SDeviceCaps        m_caps;
    std::vector<CRect> m_clip;
    bool               m_clipped = false;
};
