// Plain records of the drawing vocabulary that stored files and the drawing layer share:
// colours as 0x00BBGGRR, points, sizes and rectangles in integer device or logical units, and
// the font description that graph files store as 92 raw bytes. No drawing happens here.
#pragma once

#include <algorithm>
#include <cstdint>

/// A colour as stored: red in the low byte, then green, then blue; the top byte is 0.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int aRed, int aGreen, int aBlue)
{
    return static_cast<COLORREF>((aRed & 0xFF) | ((aGreen & 0xFF) << 8) | ((aBlue & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF aColour) { return static_cast<int>(aColour & 0xFF); }
constexpr int GetGValue(COLORREF aColour) { return static_cast<int>((aColour >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF aColour) { return static_cast<int>((aColour >> 16) & 0xFF); }

struct CPoint
{
    int x = 0;
    int y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int aX, int aY) : x(aX), y(aY) {}
    constexpr bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(const CPoint& a) const { return {x + a.x, y + a.y}; }
    constexpr CPoint operator-(const CPoint& a) const { return {x - a.x, y - a.y}; }
    void Offset(int aDx, int aDy) { x += aDx; y += aDy; }
};

struct CSize
{
    int cx = 0;
    int cy = 0;

    constexpr CSize() = default;
    constexpr CSize(int aCx, int aCy) : cx(aCx), cy(aCy) {}
    constexpr bool operator==(const CSize&) const = default;
};

/// A rectangle whose right and bottom edges lie outside it, as in GDI: (0, 0, 2, 2) holds the
/// four points with x and y in {0, 1}. Not normalised unless asked.
struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int aLeft, int aTop, int aRight, int aBottom)
        : left(aLeft), top(aTop), right(aRight), bottom(aBottom) {}
    constexpr CRect(const CPoint& aTopLeft, const CSize& aSize)
        : left(aTopLeft.x), top(aTopLeft.y), right(aTopLeft.x + aSize.cx), bottom(aTopLeft.y + aSize.cy) {}
    constexpr bool operator==(const CRect&) const = default;

    constexpr int    Width() const { return right - left; }
    constexpr int    Height() const { return bottom - top; }
    constexpr CSize  Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    /// No area: width or height 0 or negative.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int aLeft, int aTop, int aRight, int aBottom) { *this = CRect(aLeft, aTop, aRight, aBottom); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int aDx, int aDy) { left += aDx; right += aDx; top += aDy; bottom += aDy; }
    void InflateRect(int aDx, int aDy) { left -= aDx; right += aDx; top -= aDy; bottom += aDy; }
    void DeflateRect(int aDx, int aDy) { InflateRect(-aDx, -aDy); }
    /// Swaps the edges so that left <= right and top <= bottom.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    /// The common part of a and b; false (and an empty rectangle) when they do not overlap.
    bool IntersectRect(const CRect& a, const CRect& b)
    {
        *this = CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
        if (IsRectEmpty())
        {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    /// The smallest rectangle holding a and b (an empty one counts as nothing).
    bool UnionRect(const CRect& a, const CRect& b)
    {
        if (a.IsRectEmpty())
            *this = b;
        else if (b.IsRectEmpty())
            *this = a;
        else
            *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom));
        if (IsRectEmpty())
        {
            SetRectEmpty();
            return false;
        }
        return true;
    }
};

/// A font as stored and asked for: height in logical units (negative: character height,
/// positive: cell height, 0: a default), width 0 for the natural width, angles in tenths of a
/// degree, weight 100-900 (400 normal, 700 bold). Byte for byte the 92-byte record of the
/// graph files: five int32, eight bytes, 32 UTF-16 units of face name.
struct LOGFONT
{
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char16_t     lfFaceName[32] = {};

    bool operator==(const LOGFONT&) const = default;
};
static_assert(sizeof(LOGFONT) == 92, "the stored font record has 92 bytes");

// Values of the font record's fields that the program uses.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t SYMBOL_CHARSET = 2;
constexpr std::uint8_t EASTEUROPE_CHARSET = 238;

/// Sets the face name (cut to 31 units, terminated).
inline void SetFaceName(LOGFONT& aFont, const char16_t* aName)
{
    int i = 0;
    for (; aName && aName[i] && i < 31; ++i)
        aFont.lfFaceName[i] = aName[i];
    for (; i < 32; ++i)
        aFont.lfFaceName[i] = 0;
}

// Text layout flags of a text box (cells, labels): horizontal and vertical placement, one line
// or word-wrapped lines. DT_LEFT and DT_TOP are the zero defaults.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// Text alignment flags that stored titles and text rows carry (SetTextAlign): one horizontal
// choice, one vertical choice, and whether the current position moves.
constexpr unsigned TA_NOUPDATECP = 0x0;
constexpr unsigned TA_UPDATECP = 0x1;
constexpr unsigned TA_LEFT = 0x0;
constexpr unsigned TA_RIGHT = 0x2;
constexpr unsigned TA_CENTER = 0x6;
constexpr unsigned TA_TOP = 0x0;
constexpr unsigned TA_BOTTOM = 0x8;
constexpr unsigned TA_BASELINE = 0x18;

// Pen styles as stored with axes and curves.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Raster operations a curve may be drawn with: the pen's colour as it is, or XORed.
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;

// Background modes of labels: text cells and pen gaps left as they are, or filled.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
