// CDC: the device context every graph, label and page object draws through, with the
// semantics of a GDI device context on our own code.
//
// Layers and ownership:
//   caller ──(logical units, objects)──▶ CDC ──(device pixels)──▶ IDrawDevice (drawdevice.h)
// - CDC maps coordinates itself (mapping mode, window and viewport), resolves the selected pen,
//   brush and font to device strokes, fills and fonts, cuts styled pens into dashes and lays
//   out text. A backend only draws device primitives, so text keeps its proportions under
//   anisotropic scales and every backend gets the same geometry.
// - A CDC borrows its device (not owned; it must outlive the CDC). Backends: CRecordingDevice
//   (recorddevice.h, no display), and in the uidrawwx target the window, printer, image and SVG
//   canvases (wxdraw.h), each of which owns its device and its CDC.
// - Pens, brushes and fonts are small value objects. SelectObject copies what the CDC needs,
//   so an object may be destroyed while selected; the pointer SelectObject hands back is the
//   one selected before, for putting it back, and is valid only while its owner keeps it.
//   Stock objects (GetStockPen, …) live for the whole program.
// - Clip regions are in device pixels, as in GDI; SelectClipRgn copies the region.
//
// What differs from GDI on purpose: R2_XORPEN draws the pen colour XORed with the background
// colour (what the XOR would show over that colour; GTK has no pixel XOR and no read-back, so
// rubber bands and marks are drawn as overlays); styled pens wider than one logical unit draw
// solid; monochrome pattern brushes always paint both colours (set bits in the text colour,
// clear bits in the background colour), whatever the background mode.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "ui/draw/drawdevice.h"
#include "ui/draw/region.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Mapping modes.
constexpr int MM_TEXT = 1;         ///< one logical unit per pixel, y down
constexpr int MM_HIMETRIC = 3;     ///< 0.01 mm per unit at the device's pixels per inch, y up
constexpr int MM_ANISOTROPIC = 8;  ///< window and viewport extents chosen freely

// GetDeviceCaps indexes.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;    ///< width in millimetres
constexpr int VERTSIZE = 6;    ///< height in millimetres
constexpr int HORZRES = 8;     ///< width in pixels
constexpr int VERTRES = 10;    ///< height in pixels
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// Brush styles.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HOLLOW = BS_NULL;
constexpr int BS_PATTERN = 3;

// Polygon fill modes.
constexpr int ALTERNATE = 1;  ///< odd-even rule
constexpr int WINDING = 2;    ///< non-zero winding rule

// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 0x2;   ///< fill the rectangle with the background colour first
constexpr unsigned ETO_CLIPPED = 0x4;  ///< clip the text to the rectangle

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

/// Metrics of the selected font in logical units (heights along y, widths along x).
struct TEXTMETRIC
{
    int          tmHeight = 0;  ///< ascent + descent: the height of a text line's cell
    int          tmAscent = 0;
    int          tmDescent = 0;
    int          tmInternalLeading = 0;  ///< cell height less the character height
    int          tmExternalLeading = 0;
    int          tmAveCharWidth = 0;
    int          tmMaxCharWidth = 0;
    int          tmWeight = 0;
    std::uint8_t tmItalic = 0;
    std::uint8_t tmUnderlined = 0;
    std::uint8_t tmStruckOut = 0;
    std::uint8_t tmCharSet = 0;
};

/// Base of the selectable objects; tells which kind an object is.
class CGdiObject
{
public:
    enum class Kind { Pen, Brush, Font };
    Kind GetObjectKind() const { return m_kind; }

protected:
    explicit CGdiObject(Kind aKind) : m_kind(aKind) {}

private:
    Kind m_kind;
};

/// A pen: style (PS_SOLID … PS_NULL), width in logical units (0: one pixel whatever the
/// mapping), colour.
class CPen : public CGdiObject
{
public:
    CPen() : CGdiObject(Kind::Pen) {}
    CPen(int aStyle, int aWidth, COLORREF aColour) : CGdiObject(Kind::Pen) { CreatePen(aStyle, aWidth, aColour); }
    bool CreatePen(int aStyle, int aWidth, COLORREF aColour);

    int      GetStyle() const { return m_style; }
    int      GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_colour; }

private:
    int      m_style = PS_SOLID;
    int      m_width = 0;
    COLORREF m_colour = RGB(0, 0, 0);
};

/// A brush: solid, hollow, or an 8 × 8 monochrome pattern.
class CBrush : public CGdiObject
{
public:
    using Pattern = std::array<std::uint8_t, 8>;

    /// A hollow brush (fills nothing).
    CBrush() : CGdiObject(Kind::Brush) {}
    explicit CBrush(COLORREF aColour) : CGdiObject(Kind::Brush) { CreateSolidBrush(aColour); }

    bool CreateSolidBrush(COLORREF aColour);
    bool CreateHollowBrush();
    /// An 8 × 8 pattern: aRows[0] is the top row, bit 7 of a row its left pixel. Set bits
    /// paint in the device context's text colour, clear bits in its background colour.
    bool CreatePatternBrush(const Pattern& aRows);

    int            GetStyle() const { return m_style; }
    COLORREF       GetColor() const { return m_colour; }
    const Pattern& GetPattern() const { return m_pattern; }

private:
    int      m_style = BS_NULL;
    COLORREF m_colour = RGB(255, 255, 255);
    Pattern  m_pattern{};
};

/// A font: the stored LOGFONT. Its height is in the logical units of the device context it
/// is selected into (negative: character height, positive: cell height, 0: 12 points);
/// lfWidth is ignored (natural width); lfEscapement turns the text (tenths of a degree,
/// counter-clockwise on the device); SYMBOL_CHARSET text shows the Symbol font's Greek letters.
class CFont : public CGdiObject
{
public:
    CFont() : CGdiObject(Kind::Font) {}
    bool CreateFontIndirect(const LOGFONT& aFont);
    bool CreateFontIndirect(const LOGFONT* aFont) { return aFont && CreateFontIndirect(*aFont); }
    bool GetLogFont(LOGFONT* aFont) const;
    const LOGFONT& GetLogFont() const { return m_logFont; }

private:
    LOGFONT m_logFont{};
};

/// The stock objects (WHITE_PEN, BLACK_BRUSH, SYSTEM_FONT, …); nullptr for an unknown index.
CPen*   GetStockPen(int aIndex);
CBrush* GetStockBrush(int aIndex);
CFont*  GetStockFont(int aIndex);

class CDC
{
public:
    /// A device context on aDevice (not owned; must outlive the CDC) in its initial state:
    /// MM_TEXT, black one-pixel pen, white brush, SYSTEM_FONT, black text on an opaque white
    /// background, R2_COPYPEN, ALTERNATE, TA_LEFT | TA_TOP, no clip region.
    explicit CDC(IDrawDevice& aDevice);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    IDrawDevice& GetDevice() { return m_device; }

    // --- Device ---
    int  GetDeviceCaps(int aIndex) const;
    /// A printer, or a printer page shown on the screen (print preview).
    bool IsPrinting() const;
    bool IsPrintPreview() const;
    /// A picture file that stands in for a metafile (SVG).
    bool IsMetafile() const;

    // --- Mapping (logical units ↔ device pixels) ---
    int    SetMapMode(int aMode);  ///< MM_TEXT, MM_HIMETRIC or MM_ANISOTROPIC; returns the previous mode, 0 for others
    int    GetMapMode() const { return m_state.mapMode; }
    CPoint SetWindowOrg(int aX, int aY);
    CPoint SetWindowOrg(const CPoint& aPoint) { return SetWindowOrg(aPoint.x, aPoint.y); }
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    /// Only in MM_ANISOTROPIC; a zero extent is refused. Returns the previous extent.
    CSize  SetWindowExt(int aCx, int aCy);
    CSize  SetWindowExt(const CSize& aSize) { return SetWindowExt(aSize.cx, aSize.cy); }
    CSize  GetWindowExt() const { return m_state.windowExt; }
    CPoint SetViewportOrg(int aX, int aY);
    CPoint SetViewportOrg(const CPoint& aPoint) { return SetViewportOrg(aPoint.x, aPoint.y); }
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    CSize  SetViewportExt(int aCx, int aCy);
    CSize  SetViewportExt(const CSize& aSize) { return SetViewportExt(aSize.cx, aSize.cy); }
    CSize  GetViewportExt() const { return m_state.viewportExt; }

    /// Points and rectangles: positions, rounded to the nearest unit. Sizes: lengths, scaled by
    /// the absolute scale factors, so they keep their sign.
    void LPtoDP(CPoint* aPoints, int aCount = 1) const;
    void LPtoDP(CRect* aRect) const;
    void LPtoDP(CSize* aSize) const;
    void DPtoLP(CPoint* aPoints, int aCount = 1) const;
    void DPtoLP(CRect* aRect) const;
    void DPtoLP(CSize* aSize) const;
    /// Hundredths of a millimetre ↔ pixels at LOGPIXELSX/Y, and ↔ logical units (as sizes).
    void HIMETRICtoDP(CSize* aSize) const;
    void DPtoHIMETRIC(CSize* aSize) const;
    void HIMETRICtoLP(CSize* aSize) const;
    void LPtoHIMETRIC(CSize* aSize) const;

    // --- State ---
    /// Saves the whole state (mapping, objects, colours, modes, clip region, position);
    /// returns its number (1 for the first), 0 on failure.
    int  SaveDC();
    /// Restores state aSaved (a number from SaveDC, or -1 for the last saved, -2 the one
    /// before, …) and drops it and every later one. False when there is no such state.
    bool RestoreDC(int aSaved);

    // --- Objects ---
    /// Each returns the object selected before (nullptr, and no change, for a null argument).
    CPen*       SelectObject(CPen* aPen);
    CBrush*     SelectObject(CBrush* aBrush);
    CFont*      SelectObject(CFont* aFont);
    CGdiObject* SelectObject(CGdiObject* aObject);
    CGdiObject* SelectStockObject(int aIndex);
    CPen*       GetCurrentPen() const { return m_state.penObject; }
    CBrush*     GetCurrentBrush() const { return m_state.brushObject; }
    CFont*      GetCurrentFont() const { return m_state.fontObject; }

    // --- Attributes; each setter returns the previous value ---
    COLORREF SetBkColor(COLORREF aColour);
    COLORREF GetBkColor() const { return m_state.bkColour; }
    int      SetBkMode(int aMode);  ///< OPAQUE or TRANSPARENT
    int      GetBkMode() const { return m_state.bkMode; }
    COLORREF SetTextColor(COLORREF aColour);
    COLORREF GetTextColor() const { return m_state.textColour; }
    int      SetROP2(int aMode);  ///< R2_COPYPEN or R2_XORPEN
    int      GetROP2() const { return m_state.rop2; }
    int      SetPolyFillMode(int aMode);  ///< ALTERNATE or WINDING
    int      GetPolyFillMode() const { return m_state.polyFillMode; }
    unsigned SetTextAlign(unsigned aFlags);  ///< TA_LEFT/CENTER/RIGHT | TA_TOP/BASELINE/BOTTOM
    unsigned GetTextAlign() const { return m_state.textAlign; }
    /// Every colour is available: the colour itself.
    COLORREF GetNearestColor(COLORREF aColour) const { return aColour & 0xFFFFFF; }

    // --- Lines and shapes (logical units) ---
    CPoint MoveTo(int aX, int aY);
    CPoint MoveTo(const CPoint& aPoint) { return MoveTo(aPoint.x, aPoint.y); }
    /// A line from the current position to the point, which becomes the current position.
    bool   LineTo(int aX, int aY);
    bool   LineTo(const CPoint& aPoint) { return LineTo(aPoint.x, aPoint.y); }
    CPoint GetCurrentPosition() const { return m_state.position; }
    bool   Polyline(const CPoint* aPoints, int aCount);
    /// Filled with the brush (by the polygon fill mode) and outlined with the pen.
    bool   Polygon(const CPoint* aPoints, int aCount);
    bool   PolyPolygon(const CPoint* aPoints, const int* aCounts, int aPolygonCount);
    /// Outline with the pen, inside filled with the brush; the right and bottom edges lie
    /// outside, as for every rectangle here.
    bool   Rectangle(int aLeft, int aTop, int aRight, int aBottom);
    bool   Rectangle(const CRect& aRect) { return Rectangle(aRect.left, aRect.top, aRect.right, aRect.bottom); }
    /// The ellipse inside the rectangle, outlined and filled.
    bool   Ellipse(int aLeft, int aTop, int aRight, int aBottom);
    bool   Ellipse(const CRect& aRect) { return Ellipse(aRect.left, aRect.top, aRect.right, aRect.bottom); }
    /// Fills the rectangle with a brush (not the selected one; no outline).
    void   FillRect(const CRect& aRect, CBrush* aBrush);
    void   FillSolidRect(const CRect& aRect, COLORREF aColour);
    void   FillSolidRect(int aX, int aY, int aCx, int aCy, COLORREF aColour);

    // --- Clipping ---
    /// A copy of aRegion (device pixels) becomes the clip region; nullptr removes it.
    /// Returns the kind of the new clip region.
    int  SelectClipRgn(const CRgn* aRegion);
    /// The clip region becomes its part inside (outside) the logical rectangle; without a
    /// clip region the whole device is the start.
    int  IntersectClipRect(int aLeft, int aTop, int aRight, int aBottom);
    int  IntersectClipRect(const CRect& aRect) { return IntersectClipRect(aRect.left, aRect.top, aRect.right, aRect.bottom); }
    int  ExcludeClipRect(int aLeft, int aTop, int aRight, int aBottom);
    int  ExcludeClipRect(const CRect& aRect) { return ExcludeClipRect(aRect.left, aRect.top, aRect.right, aRect.bottom); }
    /// The box around the visible area, in logical units.
    int  GetClipBox(CRect* aRect) const;
    /// The clip region (device pixels), nullptr when there is none.
    const CRgn* GetClipRegion() const { return m_state.clip ? &*m_state.clip : nullptr; }

    // --- Text (logical units) ---
    bool TextOut(int aX, int aY, const CString& aText);
    /// TextOut with options: ETO_OPAQUE fills aRect with the background colour, ETO_CLIPPED
    /// keeps the text inside aRect. aRect may be nullptr when no option needs it.
    bool ExtTextOut(int aX, int aY, unsigned aOptions, const CRect* aRect, const CString& aText);
    /// Lays the text out in the rectangle (DT_LEFT/CENTER/RIGHT, DT_TOP/VCENTER/BOTTOM with
    /// DT_SINGLELINE, DT_WORDBREAK, DT_NOCLIP, DT_NOPREFIX) and draws it, or with DT_CALCRECT
    /// only moves the rectangle's right and bottom edges to the text's extent. Ignores the
    /// text alignment and the font's escapement. Returns the text's height in logical units
    /// (from the rectangle's top to the last line's bottom), 0 on failure.
    int  DrawText(const CString& aText, CRect* aRect, unsigned aFormat);
    /// Width and cell height of the text in the selected font, in logical units (positive).
    CSize GetTextExtent(const CString& aText);
    CSize GetTextExtent(const wchar_t* aText, int aCount) { return GetTextExtent(CString(aText, aCount)); }
    bool GetTextMetrics(TEXTMETRIC* aMetrics);
    /// The selected font as the device shows it under the current mapping (installed family,
    /// em height in pixels, weight, style), for backends that draw text on their own. aSymbol,
    /// when given, tells whether its text shows the Symbol font's letters.
    SDeviceFont GetDeviceFont(bool* aSymbol = nullptr);

private:
    struct SState
    {
        int      mapMode = MM_TEXT;
        CPoint   windowOrg{0, 0};
        CSize    windowExt{1, 1};
        CPoint   viewportOrg{0, 0};
        CSize    viewportExt{1, 1};
        CPen*    penObject = nullptr;  ///< Not owned; handed back by SelectObject
        CBrush*  brushObject = nullptr;  ///< Not owned
        CFont*   fontObject = nullptr;  ///< Not owned
        CPen     pen;
        CBrush   brush;
        CFont    font;
        COLORREF bkColour = RGB(255, 255, 255);
        COLORREF textColour = RGB(0, 0, 0);
        int      bkMode = OPAQUE;
        int      rop2 = R2_COPYPEN;
        int      polyFillMode = ALTERNATE;
        unsigned textAlign = TA_LEFT | TA_TOP;
        CPoint   position{0, 0};
        std::optional<CRgn> clip;  ///< device pixels
    };

    /// A realised font: what the device draws and its metrics in device pixels.
    struct SRealFont
    {
        SDeviceFont  device;
        SFontMetrics metrics;
        double       angleDeg = 0.0;
        bool         symbol = false;
    };

    // Mapping helpers (device values unrounded).
    double scaleX() const { return static_cast<double>(m_state.viewportExt.cx) / m_state.windowExt.cx; }
    double scaleY() const { return static_cast<double>(m_state.viewportExt.cy) / m_state.windowExt.cy; }
    CPoint toDevice(int aX, int aY) const;
    CRect  toDeviceRect(const CRect& aRect) const;  ///< normalised
    CRect  deviceBounds() const;

    // Drawing helpers (device pixels).
    void syncClip();
    void setExtraClip(const CRect* aDeviceRect);
    bool hasStroke() const;
    double strokeWidthPx() const;
    SDeviceStroke deviceStroke(COLORREF aColour, double aWidth) const;
    void strokeDevice(const std::vector<CPoint>& aPoints, bool aClosed);
    void strokeDashes(const std::vector<SDevPoint>& aPath, bool aClosed, const SDeviceStroke& aStroke);
    bool fillFor(const CBrush& aBrush, SDeviceFill& aFill) const;
    void fillDevice(const std::vector<CPoint>& aPoints, const std::vector<int>& aCounts, const CBrush& aBrush, bool aOddEven);
    void fillDeviceRect(const CRect& aDeviceRect, const SDeviceFill& aFill);
    void ellipsePoints(const CRect& aBox, double aInset, std::vector<SDevPoint>& aOut) const;
    COLORREF ropColour(COLORREF aColour) const;

    // Text helpers.
    const SRealFont& realFont();
    std::wstring deviceText(const CString& aText, const SRealFont& aFont) const;
    void drawTextDevice(SDevPoint aTopLeft, const std::wstring& aText, double aWidth, const SRealFont& aFont);

    IDrawDevice&        m_device;  ///< Not owned
    SDeviceCaps         m_caps;
    SState              m_state;
    std::vector<SState> m_saved;
    bool                m_clipSent = false;  ///< the device has the current clip
    std::optional<CRect> m_extraClip;  ///< device rectangle of ETO_CLIPPED / DrawText
    std::vector<std::pair<SDeviceFont, SFontMetrics>> m_metricsCache;
    std::optional<SRealFont> m_realFont;  ///< for the current font and mapping
    std::vector<CPoint>    m_devicePoints;  ///< scratch
    std::vector<SDevPoint> m_path;  ///< scratch
};
