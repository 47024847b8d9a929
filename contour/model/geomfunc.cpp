#include "contour/model/geomfunc.h"

#include "platform/exceptions.h"

#include <algorithm>

#include <cmath>

namespace ContourSpace
{

namespace
{
/// Below this, a line counts as vertical or horizontal.
constexpr double kAxisTolerance = 1.1102230246251565e-15;
/// 15 degrees: the chord of an arc sample.
constexpr double kArcStep = 0.2617993877991494;
}

bool PointInBoxPt(CDblPoint aCentre, CDblPoint p, double aTolX, double aTolY)
{
    return PointInBox(aCentre.x, aCentre.y, p.x, p.y, aTolX, aTolY);
}

bool PointsCoincide(double aX, double aY, CDblPoint p, double aTolX, double aTolY)
{
    return PointInBox(aX, aY, p.x, p.y, aTolX, aTolY);
}

bool MidPointInBoxPt(CDblPoint a, CDblPoint b, CDblPoint p, double aTol)
{
    return MidPointInBox(a.x, a.y, b.x, b.y, p.x, p.y, aTol);
}

bool SegmentInRect(double aX1, double aY1, double aX2, double aY2, const CDblRect& aRect)
{
    return aRect.Contains({aX1, aY1}) && aRect.Contains({aX2, aY2});
}

double ArcSweep(double aA1, double aA2)
{
    double d = aA2 - aA1;
    if (!std::isfinite(d))
        return 0.0;
    if (d < 0)
        d = std::fmod(d, kTwoPi) + kTwoPi;
    return std::min(d, kTwoPi);
}

bool AngleOnArc(double aPhi, double aA1, double aA2)
{
    NormalizeAngle(aA1);
    NormalizeAngle(aA2);
    if (aA1 < aA2)
        return aA1 <= aPhi && aPhi <= aA2;
    if (aA1 > aA2)
        return !(aA2 < aPhi && aPhi < aA1);
    return true;
}

int ArcStepCount(double aFrom, double aTo)
{
    // One sample more per started step; a sweep a rounding error above whole steps starts none.
    const double steps = ArcSweep(aFrom, aTo) / kArcStep;
    return 1 + static_cast<int>(std::ceil(steps - 1e-9));
}

bool ArcMidPointInBox(double aCx, double aCy, double aR, double aA1, double aA2, double aPx, double aPy, double aTol)
{
    const CDblPoint m = ArcMidPoint(aCx, aCy, aR, aA1, aA2);
    return PointInBox(m.x, m.y, aPx, aPy, aTol, aTol);
}

bool ArcMidPointInBoxPt(CDblPoint aCentre, double aR, double aA1, double aA2, CDblPoint p, double aTol)
{
    return ArcMidPointInBox(aCentre.x, aCentre.y, aR, aA1, aA2, p.x, p.y, aTol);
}

bool ProjectOnArc(double aCx, double aCy, double aR, double aA1, double aA2, double aPx, double aPy, double* aX,
                  double* aY)
{
    const double phi = FullAngle(aPx - aCx, aPy - aCy);
    if (!AngleOnArc(phi, aA1, aA2))
        return false;
    *aX = aCx + aR * std::cos(phi);
    *aY = aCy + aR * std::sin(phi);
    return true;
}

bool ProjectOnArcPt(CDblPoint aCentre, double aR, double aA1, double aA2, CDblPoint p, CDblPoint* aOut)
{
    return ProjectOnArc(aCentre.x, aCentre.y, aR, aA1, aA2, p.x, p.y, &aOut->x, &aOut->y);
}

bool ArcProjectionNear(double aCx, double aCy, double aR, double aA1, double aA2, double aPx, double aPy, double aTol)
{
    double x = 0, y = 0;
    return ProjectOnArc(aCx, aCy, aR, aA1, aA2, aPx, aPy, &x, &y) && PointInBox(x, y, aPx, aPy, aTol, aTol);
}

bool ArcProjectionNearPt(CDblPoint aCentre, double aR, double aA1, double aA2, CDblPoint p, double aTol)
{
    return ArcProjectionNear(aCentre.x, aCentre.y, aR, aA1, aA2, p.x, p.y, aTol);
}

bool IsNearArc(CDblPoint p, CDblPoint q, CDblPoint aCentre, double aR, double aA1, double aA2, double aTol)
{
    if (!AngleOnArc(FullAngle(q.x - aCentre.x, q.y - aCentre.y), aA1, aA2))
        return false;
    const CDblPoint c = ProjectOnCircle(q.x, q.y, aCentre.x, aCentre.y, aR);
    return PointInBox(c.x, c.y, p.x, p.y, aTol, aTol);
}

bool PointNearSegmentXY(double aX1, double aY1, double aX2, double aY2, double aPx, double aPy, double aTol)
{
    const double d1 = std::hypot(aPx - aX1, aPy - aY1);
    const double d2 = std::hypot(aPx - aX2, aPy - aY2);
    const double length = std::hypot(aX2 - aX1, aY2 - aY1);
    if (!(length >= d1 && length >= d2))
        return false;
    if (length == 0)  // a point segment, and P on it
        return std::abs(aTol) > 0;
    // Distance to the line from the cross product: no acos of a rounded cosine.
    const double cross = (aX2 - aX1) * (aPy - aY1) - (aY2 - aY1) * (aPx - aX1);
    return std::abs(aTol) > std::abs(cross) / length;
}

bool PointNearSegment(double aX1, double aY1, double aX2, double aY2, CDblPoint p, double aTol)
{
    return PointNearSegmentXY(aX1, aY1, aX2, aY2, p.x, p.y, aTol);
}

bool PointNearSegmentPts(CDblPoint a, CDblPoint b, CDblPoint p, double aTol)
{
    return PointNearSegmentXY(a.x, a.y, b.x, b.y, p.x, p.y, aTol);
}

bool PerpendicularFootNear(double aAx, double aAy, double aBx, double aBy, double aRx, double aRy, double aPx,
                           double aPy, double aTol)
{
    if (!PointNearSegmentXY(aAx, aAy, aBx, aBy, aPx, aPy, aTol))
        return false;
    double fx = 0, fy = 0;
    return ProjectPointOnLine(aAx, aAy, aBx, aBy, aRx, aRy, &fx, &fy) &&
           PointInBox(fx, fy, aPx, aPy, aTol, aTol);
}

bool PerpendicularFootNearPts(CDblPoint a, CDblPoint b, CDblPoint aRef, CDblPoint p, double aTol)
{
    return PerpendicularFootNear(a.x, a.y, b.x, b.y, aRef.x, aRef.y, p.x, p.y, aTol);
}

bool ProjectPointOnLine(double aAx, double aAy, double aBx, double aBy, double aPx, double aPy, double* aFx,
                        double* aFy)
{
    if (std::abs(aAx - aBx) < kAxisTolerance)
    {
        *aFx = (aAx + aBx) / 2;
        *aFy = aPy;
    }
    else if (std::abs(aAy - aBy) < kAxisTolerance)
    {
        *aFx = aPx;
        *aFy = (aAy + aBy) / 2;
    }
    else
    {
        const double k = (aBy - aAy) / (aBx - aAx);
        *aFx = (aPy - (-1 / k) * aPx - (aAy - aAx * k)) / (k - (-1 / k));
        *aFy = aAy - aAx * k + k * *aFx;
    }
    const double length = std::hypot(aBx - aAx, aBy - aAy);
    const double d1 = std::hypot(*aFx - aAx, *aFy - aAy);
    const double d2 = std::hypot(*aFx - aBx, *aFy - aBy);
    return std::abs((length - d1) - d2) < 1e-6;
}

bool ProjectPointOnLinePts(CDblPoint a, CDblPoint b, CDblPoint p, CDblPoint* aOut)
{
    return ProjectPointOnLine(a.x, a.y, b.x, b.y, p.x, p.y, &aOut->x, &aOut->y);
}

CDblPoint ProjectPointOnLinePoint(CDblPoint a, CDblPoint b, CDblPoint p)
{
    CDblPoint f;
    ProjectPointOnLinePts(a, b, p, &f);
    return f;
}

CDblPoint* ProjectPointOnPolyline(CDblPoint* aOut, CDblPoint p, const std::vector<double>& aXs,
                                  const std::vector<double>& aYs)
{
    const size_t n = std::min(aXs.size(), aYs.size());
    for (size_t i = 0; i + 1 < n; ++i)
    {
        CDblPoint f;
        if (ProjectPointOnLine(aXs[i], aYs[i], aXs[i + 1], aYs[i + 1], p.x, p.y, &f.x, &f.y))
        {
            *aOut = f;
            break;
        }
    }
    return aOut;
}

CDblPoint* NearestSegmentMidPoint(CDblPoint* aOut, CDblPoint p, const std::vector<CDblPoint>& aPoints)
{
    double best = kHugeValue;
    for (size_t i = 0; i + 1 < aPoints.size(); ++i)
    {
        const CDblPoint m((aPoints[i].x + aPoints[i + 1].x) / 2, (aPoints[i].y + aPoints[i + 1].y) / 2);
        const double d = m.Distance(p);
        if (d < best)
        {
            best = d;
            *aOut = m;
        }
    }
    return aOut;
}

CDblPoint* PolylineMidPoint(CDblPoint* aOut, const std::vector<CDblPoint>& aPoints)
{
    std::vector<double> lengths(aPoints.size(), 0.0);
    for (size_t i = 1; i < aPoints.size(); ++i)
        lengths[i] = lengths[i - 1] + aPoints[i].Distance(aPoints[i - 1]);
    const double half = lengths.empty() ? 0.0 : lengths.back() / 2;
    for (size_t j = 0; j + 1 < aPoints.size(); ++j)
        if (lengths[j] <= half && half < lengths[j + 1])
        {
            const double t = (half - lengths[j]) / (lengths[j + 1] - lengths[j]);
            aOut->x = aPoints[j].x + t * (aPoints[j + 1].x - aPoints[j].x);
            aOut->y = aPoints[j].y + t * (aPoints[j + 1].y - aPoints[j].y);
            return aOut;
        }
    throw CInvalidArgException("polyline mid point: fewer than two points or length 0");
}

CDblPoint* ArcMidPointPt(CDblPoint* aOut, double aCx, double aCy, double aR, double aA1, double aA2)
{
    *aOut = ArcMidPoint(aCx, aCy, aR, aA1, aA2);
    return aOut;
}

CDblPoint* ProjectOnCirclePt(CDblPoint* aOut, CDblPoint p, CDblPoint aCentre, double aR)
{
    *aOut = ProjectOnCircle(p.x, p.y, aCentre.x, aCentre.y, aR);
    return aOut;
}

double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }
double HypotInt(int a, int b) { return Hypot(a, b); }
double Length3(double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); }
double VectorLength(CDblPoint v) { return Hypot(v.x, v.y); }
double EvalCubic(double t, double a, double b, double c, double d) { return ((a * t + b) * t + c) * t + d; }

void UpdateVectorMagnitudeRange(const double* aVx, const double* aVy, int n, CBodySize* aBlock)
{
    for (int i = 0; i < n; ++i)
        aBlock->GrowValue(Hypot(aVx[i], aVy[i]));
}

} // namespace ContourSpace
