#include "ui/draw/pattern.h"

#include <algorithm>
#include <cmath>

namespace
{
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

struct SCrossing
{
    double x;
    int    direction;  ///< +1 for an edge going down, -1 going up
};
}  // namespace

COLORREF PatternColourAt(const SDeviceFill& aFill, int aX, int aY)
{
    const int cell = std::max(1, aFill.cellPx);
    const int column = floorDiv(aX, cell) & 7;
    const int row = floorDiv(aY, cell) & 7;
    const bool set = (aFill.rows[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
    return set ? aFill.colour : aFill.clearColour;
}

SPixelBox RasterisePatternFill(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount,
                               bool aOddEven, const SDeviceFill& aFill, const CRect& aLimit)
{
    SPixelBox box;
    int total = 0;
    for (int p = 0; p < aPolygonCount; ++p)
        total += std::max(0, aCounts[p]);
    if (total == 0)
        return box;

    double minX = aPoints[0].x, maxX = aPoints[0].x, minY = aPoints[0].y, maxY = aPoints[0].y;
    for (int i = 1; i < total; ++i)
    {
        minX = std::min(minX, aPoints[i].x);
        maxX = std::max(maxX, aPoints[i].x);
        minY = std::min(minY, aPoints[i].y);
        maxY = std::max(maxY, aPoints[i].y);
    }
    // Pixels whose centres can lie inside, within the limit.
    const int left = std::max(aLimit.left, static_cast<int>(std::ceil(minX - 0.5)));
    const int right = std::min(aLimit.right, static_cast<int>(std::ceil(maxX - 0.5)));
    const int top = std::max(aLimit.top, static_cast<int>(std::ceil(minY - 0.5)));
    const int bottom = std::min(aLimit.bottom, static_cast<int>(std::ceil(maxY - 0.5)));
    if (right <= left || bottom <= top)
        return box;

    box.left = left;
    box.top = top;
    box.width = right - left;
    box.height = bottom - top;
    box.rgba.assign(static_cast<std::size_t>(box.width) * box.height * 4, 0);

    std::vector<SCrossing> crossings;
    for (int y = top; y < bottom; ++y)
    {
        const double yc = y + 0.5;
        crossings.clear();
        int first = 0;
        for (int p = 0; p < aPolygonCount; ++p)
        {
            const int n = aCounts[p];
            for (int i = 0; i < n; ++i)
            {
                const SDevPoint& a = aPoints[first + i];
                const SDevPoint& b = aPoints[first + (i + 1) % n];
                if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc))
                {
                    const double t = (yc - a.y) / (b.y - a.y);
                    crossings.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
                }
            }
            first += std::max(0, n);
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const SCrossing& u, const SCrossing& v) { return u.x < v.x; });

        int winding = 0;
        for (std::size_t c = 0; c + 1 < crossings.size(); ++c)
        {
            winding += crossings[c].direction;
            const bool in = aOddEven ? (c % 2 == 0) : winding != 0;
            if (!in)
                continue;
            // Pixels whose centre x + 0.5 lies in [x0, x1).
            const int x0 = std::max(left, static_cast<int>(std::ceil(crossings[c].x - 0.5)));
            const int x1 = std::min(right, static_cast<int>(std::ceil(crossings[c + 1].x - 0.5)));
            for (int x = x0; x < x1; ++x)
            {
                const COLORREF colour = PatternColourAt(aFill, x, y);
                std::uint8_t* px = &box.rgba[(static_cast<std::size_t>(y - top) * box.width + (x - left)) * 4];
                px[0] = static_cast<std::uint8_t>(GetRValue(colour));
                px[1] = static_cast<std::uint8_t>(GetGValue(colour));
                px[2] = static_cast<std::uint8_t>(GetBValue(colour));
                px[3] = 255;
            }
        }
    }
    return box;
}
