// Exact band fill: a triangle of node values, normalised to 0..1, is cut at the colour ramp's
// band borders (0, 0.2, ..., 1), so that colours interpolated linearly over each piece are the
// ramp's colours of the interpolated value. Parts above 1 are flat grey; parts below 0 are flat
// grey too, or left undrawn when the fill starts at zero.
#pragma once

#include "contour/model/colormanager.h"

namespace ContourSpace
{

/// One corner of a piece: position, value and the colour to draw it in.
struct CBandVertex
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;  ///< 0 in the flat fill
    double value = 0.0;
    double rgb[3] = {};
};

/// Takes the pieces of the band fill: OpenGL calls while a display list compiles, or a
/// recorder in tests.
class IBandSink
{
public:
    virtual ~IBandSink() = default;
    virtual void Triangle(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c) = 0;
    virtual void Quad(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c, const CBandVertex& d) = 0;
};

/// Cuts the triangle into pieces that each lie within one band (or wholly below 0, or above
/// 1) and hands them to aSink, in order of rising value. A triangle within one band is one
/// piece. With aStartAtZero (the model fixes the value range) the part below 0 gives no piece,
/// so the background shows there.
void FillTriangleBands(const CColorManager& aMap, int aStartAtZero, double aX1, double aY1, double aV1, double aX2,
                       double aY2, double aV2, double aX3, double aY3, double aV3, IBandSink& aSink);

/// The same for relief plots: the corners keep their z, every cut point gets its level as z.
void FillTriangleBands3D(const CColorManager& aMap, int aStartAtZero, double aX1, double aY1, double aZ1,
                         double aV1, double aX2, double aY2, double aZ2, double aV2, double aX3, double aY3,
                         double aZ3, double aV3, IBandSink& aSink);

/// The point of the edge where the value is aLevel: 1 when found, 0 when the level lies
/// outside the edge's values, -1 for an edge of equal values at that level.
int LevelPointOnEdge(double aX1, double aY1, double aV1, double aX2, double aY2, double aV2, double aLevel,
                     double* aX, double* aY);

} // namespace ContourSpace
