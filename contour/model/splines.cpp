#include "contour/model/splines.h"

#include "contour/model/geomfunc.h"
#include "thermal/elements/spline.h"

namespace ContourSpace
{

std::vector<CDblPoint> CSpline::Sample() const
{
    std::vector<CDblPoint> points;
    const int n = GetCount();
    if (n < 2)
        return points;
    std::vector<double> xs, ys, coeffs(size_t(n - 1) * kSplineCoefficientsPerSegment);
    for (const auto& p : m_points)
    {
        xs.push_back(p->x);
        ys.push_back(p->y);
    }
    CalcParametricSpline(n - 1, true, coeffs.data(), xs.data(), ys.data());
    for (int j = 0; j + 1 < n; ++j)
    {
        const double* c = &coeffs[size_t(j) * kSplineCoefficientsPerSegment];
        const double chord = Hypot(xs[j + 1] - xs[j], ys[j + 1] - ys[j]);
        // Eleven points by index: stepping t by chord/10 never advances for a zero chord.
        for (int k = 0; k <= 10; ++k)
        {
            const double t = chord * k / 10;
            points.emplace_back(EvalCubic(t, c[0], c[1], c[2], c[3]), EvalCubic(t, c[4], c[5], c[6], c[7]));
        }
    }
    return points;
}

void TranslateSplines(CSplines* aSplines, double aDx, double aDy)
{
    for (const auto& s : *aSplines)
        s->Translate(aDx, aDy);
}

void RotateSplines(CSplines* aSplines, double aCx, double aCy, double aAngle)
{
    for (const auto& s : *aSplines)
        s->Rotate(aCx, aCy, aAngle);
}

} // namespace ContourSpace
