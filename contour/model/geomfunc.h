// Point, segment and arc tests of hit testing and snapping, projections and small lengths.
// All coordinates are world coordinates of one body; angles are radians.
#pragma once

#include "contour/model/valuetypes.h"

#include <vector>

namespace ContourSpace
{

bool PointInBoxPt(CDblPoint aCentre, CDblPoint p, double aTolX, double aTolY);
bool PointsCoincide(double aX, double aY, CDblPoint p, double aTolX, double aTolY);
bool MidPointInBoxPt(CDblPoint a, CDblPoint b, CDblPoint p, double aTol);
bool SegmentInRect(double aX1, double aY1, double aX2, double aY2, const CDblRect& aRect);

// --- arcs -------------------------------------------------------------------------------------
// An arc runs counter-clockwise from its start angle a1 to its end angle a2; an end angle below
// the start means the arc passes angle 0.

/// Angle swept from a1 to a2 in [0, 2pi]: 0 for equal angles, the way round through 0 when
/// a2 < a1. 0 for angles that are not finite.
double ArcSweep(double aA1, double aA2);
/// True when the angle aPhi in [0, 2pi) lies on the arc (a1, a2), both brought into [0, 2pi);
/// equal normalised ends take the whole circle.
bool AngleOnArc(double aPhi, double aA1, double aA2);
/// Samples of an arc in steps of about 15 degrees: 1 plus one per started 15 degrees of sweep.
int ArcStepCount(double aFrom, double aTo);

bool ArcMidPointInBox(double aCx, double aCy, double aR, double aA1, double aA2, double aPx, double aPy, double aTol);
bool ArcMidPointInBoxPt(CDblPoint aCentre, double aR, double aA1, double aA2, CDblPoint p, double aTol);
/// The point of the circle in the direction of p when that direction lies on the arc.
bool ProjectOnArc(double aCx, double aCy, double aR, double aA1, double aA2, double aPx, double aPy,
                  double* aX, double* aY);
bool ProjectOnArcPt(CDblPoint aCentre, double aR, double aA1, double aA2, CDblPoint p, CDblPoint* aOut);
bool ArcProjectionNear(double aCx, double aCy, double aR, double aA1, double aA2, double aPx, double aPy, double aTol);
bool ArcProjectionNearPt(CDblPoint aCentre, double aR, double aA1, double aA2, CDblPoint p, double aTol);
/// The direction of q lies on the arc and p is within aTol of the circle's point there.
bool IsNearArc(CDblPoint p, CDblPoint q, CDblPoint aCentre, double aR, double aA1, double aA2, double aTol);

// --- segments ---------------------------------------------------------------------------------

/// P lies over the segment AB (no farther from either end than the segment is long) and
/// nearer than |tol| to its line. A point at an end is near.
bool PointNearSegmentXY(double aX1, double aY1, double aX2, double aY2, double aPx, double aPy, double aTol);
bool PointNearSegment(double aX1, double aY1, double aX2, double aY2, CDblPoint p, double aTol);
bool PointNearSegmentPts(CDblPoint a, CDblPoint b, CDblPoint p, double aTol);
/// p is near the segment ab, the foot from aRef onto ab lies on the segment, and p lies in the
/// box (tol, tol) around that foot.
bool PerpendicularFootNear(double aAx, double aAy, double aBx, double aBy, double aRx, double aRy, double aPx,
                           double aPy, double aTol);
bool PerpendicularFootNearPts(CDblPoint a, CDblPoint b, CDblPoint aRef, CDblPoint p, double aTol);

/// Foot F of the perpendicular from P onto the line AB; true when F lies on the segment.
bool ProjectPointOnLine(double aAx, double aAy, double aBx, double aBy, double aPx, double aPy, double* aFx,
                        double* aFy);
bool      ProjectPointOnLinePts(CDblPoint a, CDblPoint b, CDblPoint p, CDblPoint* aOut);
CDblPoint ProjectPointOnLinePoint(CDblPoint a, CDblPoint b, CDblPoint p);
/// The first foot that lies on its segment of the polyline (xs, ys); aOut unchanged when none.
CDblPoint* ProjectPointOnPolyline(CDblPoint* aOut, CDblPoint p, const std::vector<double>& aXs,
                                  const std::vector<double>& aYs);
/// Midpoint of the segment whose midpoint is nearest to p (the first one on a tie).
CDblPoint* NearestSegmentMidPoint(CDblPoint* aOut, CDblPoint p, const std::vector<CDblPoint>& aPoints);
/// The point at half the polyline's length. Fewer than two points or length 0: the
/// framework's invalid-argument exception.
CDblPoint* PolylineMidPoint(CDblPoint* aOut, const std::vector<CDblPoint>& aPoints);
CDblPoint* ArcMidPointPt(CDblPoint* aOut, double aCx, double aCy, double aR, double aA1, double aA2);
CDblPoint* ProjectOnCirclePt(CDblPoint* aOut, CDblPoint p, CDblPoint aCentre, double aR);

// --- lengths ----------------------------------------------------------------------------------
double Hypot(double a, double b);
double HypotInt(int a, int b);
double Length3(double a, double b, double c);
double VectorLength(CDblPoint v);
/// a t^3 + b t^2 + c t + d.
double EvalCubic(double t, double a, double b, double c, double d);
/// Raises aBlock's largest value and lowers its smallest by every vector length.
void UpdateVectorMagnitudeRange(const double* aVx, const double* aVy, int n, CBodySize* aBlock);

} // namespace ContourSpace
