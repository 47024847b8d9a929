#include "contour/model/bandfill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ContourSpace
{

namespace
{
constexpr double kBandLevels[] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};

/// Keeps the part of the convex polygon where aSign * (value - aLevel) >= 0. Cut points lie at
/// z = aLevel in a relief, else at 0.
std::vector<CBandVertex> clip(const std::vector<CBandVertex>& aPolygon, double aLevel, double aSign, bool aRelief)
{
    std::vector<CBandVertex> out;
    const size_t n = aPolygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const CBandVertex& a = aPolygon[i];
        const CBandVertex& b = aPolygon[(i + 1) % n];
        const double da = aSign * (a.value - aLevel), db = aSign * (b.value - aLevel);
        if (da >= 0)
            out.push_back(a);
        if ((da > 0 && db < 0) || (da < 0 && db > 0))
        {
            CBandVertex cut;
            LevelPointOnEdge(a.x, a.y, a.value, b.x, b.y, b.value, aLevel, &cut.x, &cut.y);
            cut.value = aLevel;
            cut.z = aRelief ? aLevel : 0.0;
            out.push_back(cut);
        }
    }
    return out;
}

void emit(std::vector<CBandVertex>& aPiece, bool aInside, const CColorManager& aMap, IBandSink& aSink)
{
    if (aPiece.size() < 3)
        return;
    for (auto& v : aPiece)
        if (aInside)
            aMap.ValueToColor(v.value, v.rgb);
        else
            v.rgb[0] = v.rgb[1] = v.rgb[2] = 0.9;
    // A slab of a triangle is convex with at most five corners: a quad, then the rest as a fan.
    size_t first = 0;
    if (aPiece.size() >= 4)
    {
        aSink.Quad(aPiece[0], aPiece[1], aPiece[2], aPiece[3]);
        first = 3;
    }
    else
    {
        aSink.Triangle(aPiece[0], aPiece[1], aPiece[2]);
        first = 2;
    }
    for (size_t i = first; i + 1 < aPiece.size(); ++i)
        aSink.Triangle(aPiece[0], aPiece[i], aPiece[i + 1]);
}
} // namespace

int LevelPointOnEdge(double aX1, double aY1, double aV1, double aX2, double aY2, double aV2, double aLevel,
                     double* aX, double* aY)
{
    if (aV1 == aV2)
        return aLevel == aV1 ? -1 : 0;
    const double h = (aLevel - aV1) / (aV2 - aV1);
    if (h < 0 || h > 1)
        return 0;
    *aX = aX1 + h * (aX2 - aX1);
    *aY = aY1 + h * (aY2 - aY1);
    return 1;
}

namespace
{
void fillBands(const CColorManager& aMap, bool aStartAtZero, const std::vector<CBandVertex>& aTriangle, bool aRelief,
               IBandSink& aSink)
{
    const double low = std::min({aTriangle[0].value, aTriangle[1].value, aTriangle[2].value});
    const double high = std::max({aTriangle[0].value, aTriangle[1].value, aTriangle[2].value});
    if (!std::isfinite(low) || !std::isfinite(high))
    {
        std::vector<CBandVertex> whole = aTriangle;
        emit(whole, false, aMap, aSink);
        return;
    }
    // Slabs: below 0 (unless the fill starts at zero), the five bands, above 1; only those the
    // triangle's values reach. One slab each side of the ramp, however far the values lie,
    // keeps the work per triangle bounded.
    double lower = aStartAtZero ? kBandLevels[0] : -kHugeValue;
    for (size_t k = aStartAtZero ? 1 : 0; k <= std::size(kBandLevels); ++k)
    {
        const double upper = k < std::size(kBandLevels) ? kBandLevels[k] : kHugeValue;
        const bool inside = k > 0 && k < std::size(kBandLevels);
        if (high > lower && low < upper)
        {
            std::vector<CBandVertex> piece = aTriangle;
            if (low < lower)
                piece = clip(piece, lower, 1, aRelief);
            if (high > upper)
                piece = clip(piece, upper, -1, aRelief);
            emit(piece, inside, aMap, aSink);
        }
        lower = upper;
    }
    if (low == high && std::find(std::begin(kBandLevels), std::end(kBandLevels), low) != std::end(kBandLevels))
    {
        // A flat triangle on a border lies in no open slab: draw it whole in its colour.
        std::vector<CBandVertex> whole = aTriangle;
        emit(whole, true, aMap, aSink);
    }
}
} // namespace

void FillTriangleBands(const CColorManager& aMap, int aStartAtZero, double aX1, double aY1, double aV1, double aX2,
                       double aY2, double aV2, double aX3, double aY3, double aV3, IBandSink& aSink)
{
    fillBands(aMap, aStartAtZero != 0, {{aX1, aY1, 0, aV1, {}}, {aX2, aY2, 0, aV2, {}}, {aX3, aY3, 0, aV3, {}}}, false,
              aSink);
}

void FillTriangleBands3D(const CColorManager& aMap, int aStartAtZero, double aX1, double aY1, double aZ1,
                         double aV1, double aX2, double aY2, double aZ2, double aV2, double aX3, double aY3,
                         double aZ3, double aV3, IBandSink& aSink)
{
    fillBands(aMap, aStartAtZero != 0, {{aX1, aY1, aZ1, aV1, {}}, {aX2, aY2, aZ2, aV2, {}}, {aX3, aY3, aZ3, aV3, {}}},
              true, aSink);
}

} // namespace ContourSpace
