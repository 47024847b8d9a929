#include "contour/model/bodyrotation.h"

#include "contour/model/valuetypes.h"

#include <cmath>
#include <numbers>

namespace ContourSpace
{

namespace
{

double ToRadians(double aDegrees) { return aDegrees * 2.0 * std::numbers::pi / 360.0; }

double PixelAngle(CPoint p, CPoint aCentre) { return std::atan2(double(p.y - aCentre.y), double(p.x - aCentre.x)); }

} // namespace

CDblPoint RotateBack(CDblPoint p, CDblPoint aCentre, double aAngleDegrees)
{
    return RotatePoint(p, aCentre.x, aCentre.y, -ToRadians(aAngleDegrees));
}

double TrackDragAngle(double aAngleDegrees, CPoint aDragStart, CPoint aCentre, CPoint aAt)
{
    return ToRadians(aAngleDegrees) + (PixelAngle(aDragStart, aCentre) - PixelAngle(aAt, aCentre));
}

CPoint TurnPixel(CPoint p, CPoint aCentre, double aDragAngle)
{
    const double rho = std::hypot(double(p.x - aCentre.x), double(p.y - aCentre.y));
    const double psi = PixelAngle(p, aCentre) - aDragAngle;
    return {static_cast<int>(aCentre.x + rho * std::cos(psi)), static_cast<int>(aCentre.y + rho * std::sin(psi))};
}

} // namespace ContourSpace
