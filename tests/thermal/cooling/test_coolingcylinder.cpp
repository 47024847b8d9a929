// A symmetric cylinder of 100 mm diameter and 300 mm height, constant properties and a constant
// coefficient, through the whole calculation (template, scaling, conditions, solver, points):
// the excess temperature of a finite cylinder is the product of the infinite cylinder's and the
// slab's series solutions, (T - Tm)/(T0 - Tm) = C(Fo_R, r/R) P(Fo_L, z/L).
#include "coolingtest.h"

#include "../solver/solvertest.h"

#include <cmath>

using namespace coolingtest;

namespace
{
constexpr double kT0 = 850.0, kTm = 20.0, kH = 500.0;
constexpr double kLambda = 40.0, kRho = 7800.0, kCp = 500.0;
constexpr double kR = 0.05, kL = 0.15;  // radius, half height, m
constexpr double kTime = 300.0;
/// s; before it the surface layer the cooling has reached is thinner than the template's
/// outer elements, and no mesh of this size follows the exact solution's sqrt(t) start.
constexpr double kSettled = 30.0;

struct PointError
{
    std::string name;
    double      error = 0.0;  ///< K, largest over the stored steps
};

std::vector<PointError> RunCylinder(int aSteps)
{
    CShape3153 cyl = DefaultShape(kShapeCylinder, 1);
    cyl.GetSide(0)->value = 100.0;
    cyl.GetSide(1)->value = 300.0;
    cyl.initialTemperature = kT0;
    for (int s = 0; s < 2; ++s)
    {
        CCoolingSection22& section = *cyl.GetSide(s)->GetSectionAt(0);
        section.duration = kTime;
        section.stepCount = aSteps;
        section.medium = ConstantMedium(kH, kTm);
        cyl.GetSide(s)->GetSectionAt(1)->active = 0;
    }
    auto& points = dynamic_cast<CShapePointsCylinderData&>(*cyl.pointsData);
    points.flags = {1, 1, 1, 1, 0, 0, 0, 0};

    CDurenoxDoc doc;
    SetConstantSteel(doc, kCp, kRho, kLambda);
    CCoolingCalc            calc(doc, cyl, Settings());
    RecordingProgress       progress;
    const std::atomic<bool> cancel{false};
    EXPECT_EQ(RunAndStore(calc, doc, progress, cancel).status, SCoolingRunResult::kDone);
    if (doc.projects.GetSize() != 1)
        return {};

    const double a = kLambda / (kRho * kCp);
    static const solvertest::Series cylinder = solvertest::Series::Cylinder(kH * kR / kLambda);
    static const solvertest::Series slab = solvertest::Series::Slab(kH * kL / kLambda);
    // centre, edge, base centre, mantle middle: (r/R, z/L)
    const double where[4][2] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
    std::vector<PointError> errors;
    const C2DFEMProject25&  record = *doc.projects[0];
    for (int k = 0; k < record.monitoringPoints.GetSize() && k < 4; ++k)
    {
        const MonitoringPoint& p = *record.monitoringPoints[k];
        PointError             e{p.name.ToUtf8()};
        for (int i = 1; i < p.times.GetSize(); ++i)
        {
            const double t = p.times[i];
            if (t < kSettled)
                continue;
            const double theta = cylinder(a * t / (kR * kR), where[k][0]) * slab(a * t / (kL * kL), where[k][1]);
            e.error = std::max(e.error, std::fabs(p.temperatures[i] - (kTm + (kT0 - kTm) * theta)));
        }
        errors.push_back(e);
    }
    return errors;
}
} // namespace

TEST(CoolingCylinder, MatchesTheProductOfCylinderAndSlabSeries)
{
    // Bi = 0.625 (radius) and 1.875 (half height); Fo = 1.23 and 0.137 at the end.
    // The error has two parts: the time scheme (theta = 0.75, first order: about halved with
    // the step; it dominates on the surface) and the graded 16 x 16 template mesh, fixed, which
    // dominates in the centre (about 2 K). From 30 s on, with 1 s steps, every point must lie
    // within 0.5 % of the 830 K drop (4.15 K), and halving the step must lower the total.
    const std::vector<PointError> coarse = RunCylinder(150);
    const std::vector<PointError> fine = RunCylinder(300);
    ASSERT_EQ(coarse.size(), 4u);
    ASSERT_EQ(fine.size(), 4u);
    double coarseSum = 0.0, fineSum = 0.0;
    for (size_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(fine[k].name);
        EXPECT_LT(fine[k].error, 0.005 * (kT0 - kTm));
        coarseSum += coarse[k].error;
        fineSum += fine[k].error;
    }
    EXPECT_LT(fineSum, 0.8 * coarseSum);
}
