// The turn of a body about its rotation centre: picked points turned back into the body's frame,
// and the angle and figure of an interactive rotation dragged with the mouse.
#pragma once

#include "contour/model/dblpoint.h"
#include "platform/gditypes.h"

namespace ContourSpace
{

/// p turned about aCentre by minus aAngleDegrees, so that a point picked on a turned body
/// lands where the body's own nodes are.
CDblPoint RotateBack(CDblPoint p, CDblPoint aCentre, double aAngleDegrees);

/// The drag angle in radians while the mouse moves from aDragStart to aAt about the pixel
/// aCentre, added to the body's aAngleDegrees. Pixel y grows downwards, so a drag that turns
/// counter-clockwise on the screen gives a positive angle.
double TrackDragAngle(double aAngleDegrees, CPoint aDragStart, CPoint aCentre, CPoint aAt);

/// Pixel p turned about aCentre by minus aDragAngle radians in pixel coordinates (y
/// downwards), which is the drag's turn as seen on the screen; truncated towards zero.
CPoint TurnPixel(CPoint p, CPoint aCentre, double aDragAngle);

} // namespace ContourSpace
