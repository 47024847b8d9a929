// Pictures of the profiles' and rails' cross-sections for their monitoring-point pages: the
// whole section (both halves) as an SVG of a fixed size in pixels.
#pragma once

#include "tools/profiles/profiles.h"

#include <string>
#include <vector>

namespace profiles
{
/// A named point of the section and the pixel (its centre, from the picture's top left) where
/// the page puts its mark.
struct SPictureKnot
{
    std::string name;
    SPoint      pixel;
};

/// Maps section millimetres (half section, x >= 0 right of the symmetry line) to picture pixels.
/// Without knots the section is scaled uniformly and centred. With knots it is a sketch: x and y
/// are bent separately by monotone curves through the knots, so that every named point lands on
/// its pixel while the outline keeps its order and stays smooth.
class CPictureMap
{
public:
    /// Raises std::invalid_argument when a knot names no point of aDef, or the knots contradict
    /// each other (two pixels for one coordinate, or their order against the section's).
    CPictureMap(const SProfileDef& aDef, const std::vector<SPictureKnot>& aKnots, int aWidth, int aHeight);

    /// The pixel of a point of the half section; aMirror takes its mirror image in the other half.
    SPoint Pixel(SPoint aPointMm, bool aMirror = false) const;

private:
    /// One axis: knots in increasing section coordinate, with the slopes of the monotone cubic.
    struct SAxis
    {
        std::vector<double> mm, px, slope;
        double Map(double aMm) const;
    };
    static SAxis makeAxis(std::vector<std::pair<double, double>> aKnots, double aLow, double aHigh,
                          double aPxLow, double aPxHigh);

    SAxis m_x, m_y;
};

/// The SVG text of the picture of aDef, aWidth x aHeight pixels; raises std::invalid_argument as
/// CPictureMap does, or when the drawing leaves the picture.
std::string ProfilePictureSvg(const SProfileDef& aDef, const std::vector<SPictureKnot>& aKnots, int aWidth,
                              int aHeight);
} // namespace profiles
