// CRgn: a region of whole pixels made of rectangles, for clipping. It is kept in one canonical
// form (horizontal bands, each with sorted, separate spans; equal neighbouring bands merged),
// so two regions covering the same pixels compare equal.
#pragma once

#include "platform/gditypes.h"

#include <utility>
#include <vector>

// How two regions combine (CombineRgn).
constexpr int RGN_AND = 1;   ///< pixels in both
constexpr int RGN_OR = 2;    ///< pixels in either
constexpr int RGN_XOR = 3;   ///< pixels in exactly one
constexpr int RGN_DIFF = 4;  ///< pixels of the first that are not in the second
constexpr int RGN_COPY = 5;  ///< the first

// What a region operation leaves.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;     ///< no pixels
constexpr int SIMPLEREGION = 2;   ///< one rectangle
constexpr int COMPLEXREGION = 3;  ///< more than one rectangle

class CRgn
{
public:
    /// An empty region.
    CRgn() = default;
    /// The rectangle's pixels (normalised first); right and bottom edges lie outside.
    explicit CRgn(const CRect& aRect) { SetRectRgn(aRect); }

    bool CreateRectRgn(int aLeft, int aTop, int aRight, int aBottom);
    bool CreateRectRgnIndirect(const CRect& aRect) { return CreateRectRgn(aRect.left, aRect.top, aRect.right, aRect.bottom); }
    void SetRectRgn(const CRect& aRect);
    void SetRectRgn(int aLeft, int aTop, int aRight, int aBottom) { SetRectRgn(CRect(aLeft, aTop, aRight, aBottom)); }

    /// This region := aFirst combined with aSecond by aMode (aSecond unused for RGN_COPY).
    /// Either argument may be this region. Returns the kind of the result, or RGN_ERROR for
    /// an unknown mode or a missing argument (the region is then unchanged).
    int CombineRgn(const CRgn* aFirst, const CRgn* aSecond, int aMode);
    int CopyRgn(const CRgn* aSource) { return CombineRgn(aSource, nullptr, RGN_COPY); }
    int OffsetRgn(int aDx, int aDy);

    /// The smallest rectangle around the region (empty for an empty region); returns its kind.
    int  GetRgnBox(CRect* aBox) const;
    int  GetType() const;
    bool IsEmpty() const { return m_bands.empty(); }
    bool PtInRegion(int aX, int aY) const;
    bool PtInRegion(const CPoint& aPoint) const { return PtInRegion(aPoint.x, aPoint.y); }
    /// True when any pixel of the rectangle lies in the region.
    bool RectInRegion(const CRect& aRect) const;
    bool EqualRgn(const CRgn* aOther) const { return aOther && m_bands == aOther->m_bands; }
    bool operator==(const CRgn& aOther) const { return m_bands == aOther.m_bands; }

    /// The region as separate rectangles, top band first, left to right within a band.
    std::vector<CRect> GetRects() const;

private:
    using Span = std::pair<int, int>;  ///< [first, second) along x
    struct Band
    {
        int               top = 0;
        int               bottom = 0;  ///< outside the band
        std::vector<Span> spans;
        bool operator==(const Band&) const = default;
    };

    static CRgn combine(const CRgn& a, const CRgn& b, int aMode);

    std::vector<Band> m_bands;  ///< sorted by top, separate, none empty
};
