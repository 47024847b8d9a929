#include "tools/profiles/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace profiles
{
namespace
{
/// Sampling step along the outline, mm: fine enough that the bent lines stay smooth.
constexpr double kStepMm = 1.0;
/// Free border around an unbent section, pixels.
constexpr double kMarginPx = 10.0;

/// The half section's outline without its pieces on the symmetry line, sampled, from the
/// symmetry line round to the symmetry line.
std::vector<SPoint> halfOutline(const SProfileDef& aDef)
{
    const std::vector<SSegment>& pieces = aDef.outline.Segments();
    const size_t                 n = pieces.size();
    size_t                       first = n;
    for (size_t i = 0; i < n && first == n; ++i)
        if (pieces[i].side != kSymmetry && pieces[(i + n - 1) % n].side == kSymmetry)
            first = i;
    if (first == n)
        throw std::invalid_argument(aDef.name + ": the outline does not meet its symmetry line");
    std::vector<SPoint> points{pieces[first].a};
    size_t              runs = 0;
    for (size_t k = 0; k < n; ++k)
    {
        const SSegment& s = pieces[(first + k) % n];
        if (s.side == kSymmetry)
            continue;
        if (k > 0 && pieces[(first + k - 1) % n].side == kSymmetry)
            ++runs;
        const double length = s.arc ? std::abs(s.Sweep()) * s.Radius() : Length(s.b - s.a);
        const int    steps = std::max(s.arc ? 4 : 1, static_cast<int>(std::ceil(length / kStepMm)));
        for (int i = 1; i <= steps; ++i)
            points.push_back(s.At(static_cast<double>(i) / steps));
    }
    if (runs > 0)
        throw std::invalid_argument(aDef.name + ": the outline meets its symmetry line more than twice");
    return points;
}
} // namespace

double CPictureMap::SAxis::Map(double aMm) const
{
    const size_t last = mm.size() - 1;
    if (aMm <= mm[0])
        return px[0] + slope[0] * (aMm - mm[0]);
    if (aMm >= mm[last])
        return px[last] + slope[last] * (aMm - mm[last]);
    const size_t k = static_cast<size_t>(std::upper_bound(mm.begin(), mm.end(), aMm) - mm.begin()) - 1;
    const double h = mm[k + 1] - mm[k], t = (aMm - mm[k]) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * px[k] + (t3 - 2 * t2 + t) * h * slope[k] + (-2 * t3 + 3 * t2) * px[k + 1] +
           (t3 - t2) * h * slope[k + 1];
}

CPictureMap::SAxis CPictureMap::makeAxis(std::vector<std::pair<double, double>> aKnots, double aLow, double aHigh,
                                         double aPxLow, double aPxHigh)
{
    if (aKnots.empty())
        aKnots = {{aLow, aPxLow}, {aHigh, aPxHigh}};
    std::sort(aKnots.begin(), aKnots.end());
    SAxis axis;
    for (const auto& [mm, px] : aKnots)
    {
        if (!axis.mm.empty() && mm - axis.mm.back() < 1e-6)
        {
            if (std::abs(px - axis.px.back()) > 1e-6)
                throw std::invalid_argument("two pixels for one coordinate of the section");
            continue;
        }
        axis.mm.push_back(mm);
        axis.px.push_back(px);
    }
    const size_t n = axis.mm.size();
    if (n < 2)
        throw std::invalid_argument("the knots span no length along an axis");
    // Secants; all of one sign, else the section would fold over.
    std::vector<double> d(n - 1);
    for (size_t k = 0; k + 1 < n; ++k)
        d[k] = (axis.px[k + 1] - axis.px[k]) / (axis.mm[k + 1] - axis.mm[k]);
    const double overall = (axis.px[n - 1] - axis.px[0]) / (axis.mm[n - 1] - axis.mm[0]);
    for (double s : d)
        if (s * overall <= 0.0)
            throw std::invalid_argument("the knots' order contradicts the section's");
    // Monotone cubic: harmonic means inside, the overall scale at the ends (where the picture
    // goes on straight), limited so that the end pieces stay monotone.
    axis.slope.resize(n);
    for (size_t k = 1; k + 1 < n; ++k)
        axis.slope[k] = 2.0 / (1.0 / d[k - 1] + 1.0 / d[k]);
    auto endSlope = [overall](double aSecant) {
        return std::abs(overall) > 3.0 * std::abs(aSecant) ? 3.0 * aSecant : overall;
    };
    axis.slope[0] = endSlope(d[0]);
    axis.slope[n - 1] = endSlope(d[n - 2]);
    return axis;
}

CPictureMap::CPictureMap(const SProfileDef& aDef, const std::vector<SPictureKnot>& aKnots, int aWidth, int aHeight)
{
    std::vector<std::pair<double, double>> xs, ys;
    for (const SPictureKnot& knot : aKnots)
    {
        const auto point = std::find_if(aDef.points.begin(), aDef.points.end(),
                                        [&](const SNamedPosition& p) { return p.name == knot.name; });
        if (point == aDef.points.end())
            throw std::invalid_argument(aDef.name + " has no point " + knot.name);
        xs.emplace_back(point->at.x, knot.pixel.x);
        ys.emplace_back(point->at.y, knot.pixel.y);
    }
    // Unbent: the whole section scaled uniformly into the picture and centred.
    double xMax = 0.0, yMin = 1e300, yMax = -1e300;
    for (const SPoint& p : halfOutline(aDef))
    {
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    const double scale =
        std::min((aWidth - 2 * kMarginPx) / (2.0 * xMax), (aHeight - 2 * kMarginPx) / (yMax - yMin));
    const double cy = 0.5 * aHeight + 0.5 * scale * (yMax + yMin);
    m_x = makeAxis(std::move(xs), 0.0, xMax, 0.5 * aWidth, 0.5 * aWidth + scale * xMax);
    m_y = makeAxis(std::move(ys), yMin, yMax, cy - scale * yMin, cy - scale * yMax);
}

SPoint CPictureMap::Pixel(SPoint aPointMm, bool aMirror) const
{
    const double axis = m_x.Map(0.0);
    const double x = m_x.Map(aPointMm.x);
    return {aMirror ? 2.0 * axis - x : x, m_y.Map(aPointMm.y)};
}

std::string ProfilePictureSvg(const SProfileDef& aDef, const std::vector<SPictureKnot>& aKnots, int aWidth,
                              int aHeight)
{
    const CPictureMap         map(aDef, aKnots, aWidth, aHeight);
    const std::vector<SPoint> half = halfOutline(aDef);
    std::vector<SPoint>       pixels;
    for (const SPoint& p : half)
        pixels.push_back(map.Pixel(p));
    for (auto p = half.rbegin(); p != half.rend(); ++p)
        pixels.push_back(map.Pixel(*p, true));

    char buffer[160];
    std::string path;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const SPoint& p = pixels[i];
        if (p.x < 1.0 || p.y < 1.0 || p.x > aWidth - 1.0 || p.y > aHeight - 1.0)
            throw std::invalid_argument(aDef.name + ": the section leaves its picture");
        std::snprintf(buffer, sizeof buffer, "%s%.1f %.1f", i == 0 ? "M" : " L", p.x, p.y);
        path += buffer;
    }
    const double axis = map.Pixel({0.0, 0.0}).x;
    std::string  svg;
    std::snprintf(buffer, sizeof buffer,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n",
                  aWidth, aHeight, aWidth, aHeight);
    svg += buffer;
    std::snprintf(buffer, sizeof buffer, "  <rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", aWidth, aHeight);
    svg += buffer;
    // The symmetry line goes under the section, so that it shows only outside the steel.
    std::snprintf(buffer, sizeof buffer,
                  "  <line x1=\"%.1f\" y1=\"4\" x2=\"%.1f\" y2=\"%d\" stroke=\"#606060\" stroke-width=\"0.8\" "
                  "stroke-dasharray=\"8 2 2 2\"/>\n",
                  axis, axis, aHeight - 4);
    svg += buffer;
    svg += "  <path d=\"" + path + " Z\" fill=\"#c8d4e4\" stroke=\"#203050\" stroke-width=\"1.5\" "
           "stroke-linejoin=\"round\"/>\n";
    svg += "</svg>\n";
    return svg;
}
} // namespace profiles
