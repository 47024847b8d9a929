#include "contour/model/valuetypes.h"

#include <algorithm>
#include <cmath>

namespace ContourSpace
{

bool CDblRect::Contains(CDblPoint p) const
{
    return p.x >= std::min(x1, x2) && p.x <= std::max(x1, x2) && p.y >= std::min(y1, y2) &&
           p.y <= std::max(y1, y2);
}

void CBodySize::StartGrowing()
{
    v[MaxX] = v[MaxY] = -kHugeValue;
    v[MinX] = v[MinY] = kHugeValue;
}

void CBodySize::Grow(CDblPoint p)
{
    v[MaxX] = std::max(v[MaxX], p.x);
    v[MinX] = std::min(v[MinX], p.x);
    v[MaxY] = std::max(v[MaxY], p.y);
    v[MinY] = std::min(v[MinY], p.y);
}

void CBodySize::GrowValue(double aValue)
{
    v[MaxValue] = std::max(v[MaxValue], aValue);
    v[MinValue] = std::min(v[MinValue], aValue);
}

int CopyElementEdgeArray(CElementEdgeArray& aDst, const CElementEdgeArray& aSrc)
{
    aDst = aSrc;
    return aDst.GetSize();
}

bool EqualElementEdgeArrays(const CElementEdgeArray& a, const CElementEdgeArray& b)
{
    return a == b;
}

bool ContainsElementEdge(const CElementEdgeArray& aArray, const CElementEdge& aEdge)
{
    return std::find(aArray.begin(), aArray.end(), aEdge) != aArray.end();
}

void CopyPointArray(CDblPointArray& aDst, const CDblPointArray& aSrc)
{
    CopyObjArray(aDst, aSrc);
}

void TranslatePoints(CDblPointArray& aPoints, double aDx, double aDy)
{
    for (const auto& p : aPoints)
    {
        p->x += aDx;
        p->y += aDy;
    }
}

CDblPoint RotatePoint(CDblPoint p, double aCx, double aCy, double aAngle)
{
    const double r = std::hypot(p.x - aCx, p.y - aCy);
    const double phi = std::atan2(p.y - aCy, p.x - aCx);
    return {aCx + r * std::cos(aAngle + phi), aCy + r * std::sin(aAngle + phi)};
}

void RotatePoints(CDblPointArray& aPoints, double aCx, double aCy, double aAngle)
{
    for (const auto& p : aPoints)
        *p = RotatePoint(*p, aCx, aCy, aAngle);
}

int CopyUIntArray(CUIntArray& aDst, const CUIntArray& aSrc)
{
    aDst = aSrc;
    return aDst.GetSize();
}

double VectorAngle(double aX, double aY) { return std::atan2(aY, aX); }
double VectorAngleInt(int aX, int aY) { return std::atan2(double(aY), double(aX)); }
double PointAngle(CDblPoint p) { return std::atan2(p.y, p.x); }

double FullAngle(double aX, double aY)
{
    const double a = std::atan2(aY, aX);
    return aY < 0 ? a + kTwoPi : a;
}

double PolarX(double aR, double aAngle) { return aR * std::cos(aAngle); }
double PolarY(double aR, double aAngle) { return aR * std::sin(aAngle); }

void NormalizeAngle(double& aAngle)
{
    // fmod, not repeated steps of 2pi: a huge angle would take forever.
    if (!std::isfinite(aAngle))
        return;
    aAngle = std::fmod(aAngle, kTwoPi);
    if (aAngle < 0)
        aAngle += kTwoPi;
    if (aAngle >= kTwoPi)  // a tiny negative remainder rounds up to 2pi
        aAngle = 0.0;
}

CDblPoint ArcMidPoint(double aCx, double aCy, double aR, double aA1, double aA2)
{
    const double a = (aA1 + aA2) / 2;
    return {aCx + aR * std::cos(a), aCy + aR * std::sin(a)};
}

CDblPoint ProjectOnCircle(double aPx, double aPy, double aCx, double aCy, double aR)
{
    const double a = FullAngle(aPx - aCx, aPy - aCy);
    return {aCx + aR * std::cos(a), aCy + aR * std::sin(a)};
}

bool PointInBox(double aX, double aY, double aPx, double aPy, double aTolX, double aTolY)
{
    return aX - aTolX <= aPx && aPx <= aX + aTolX && aY - aTolY <= aPy && aPy <= aY + aTolY;
}

bool MidPointInBox(double aX1, double aY1, double aX2, double aY2, double aPx, double aPy, double aTol)
{
    return PointInBox((aX1 + aX2) / 2, (aY1 + aY2) / 2, aPx, aPy, aTol, aTol);
}

} // namespace ContourSpace
