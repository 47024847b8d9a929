// The solver against the mathematics of heat conduction: series solutions of a slab, of an
// infinite cylinder (axisymmetric strip and plane quarter disc) and the product solution of a
// square bar, all cooled by convection; the steady state of a wall between two media; lumped
// cooling by convection and by radiation; the energy balance; the orders of convergence.
// Every tolerance is backed by a refinement in the same test that shows the error shrinking.
#include "solvertest.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace solvertest;

namespace
{
constexpr double kL = 0.05;     // half-thickness or radius, m
constexpr double kT0 = 850.0;   // start, deg C
constexpr double kTm = 20.0;    // medium, deg C
const Material   kSteel{};      // k 40, rho 7800, cp 500
const double     kFoSamples[] = {0.05, 0.1, 0.2, 0.5, 1.0};

enum class Body
{
    Slab,          // strip [0, L] x [0, L/n], convection at x = L, plane
    CylinderAxi,   // strip [0, R] x [0, R/n], convection at r = R, axisymmetric
    CylinderDisc,  // quarter disc, convection on the arc, plane
    SquareBar      // [0, L]^2, convection at x = L and y = L, plane
};

const char* bodyName(Body aBody)
{
    switch (aBody)
    {
    case Body::Slab: return "slab";
    case Body::CylinderAxi: return "cylinder (axisymmetric)";
    case Body::CylinderDisc: return "cylinder (quarter disc)";
    default: return "square bar";
    }
}

double exact(Body aBody, const Series& aSeries, double aFo, double aX, double aY)
{
    switch (aBody)
    {
    case Body::Slab:
    case Body::CylinderAxi: return aSeries(aFo, aX / kL);
    case Body::CylinderDisc: return aSeries(aFo, std::min(1.0, std::hypot(aX, aY) / kL));
    default: return aSeries(aFo, aX / kL) * aSeries(aFo, aY / kL);
    }
}

/// Largest |theta - theta_exact| over all nodes and the sample Fourier numbers, for a mesh of
/// aN cells across and aStepsPerFo steps per unit Fourier number.
double maxError(Body aBody, Kind aKind, double aBi, int aN, int aStepsPerFo)
{
    Mesh mesh;
    int  geometry = kTempFemPlane;
    std::function<bool(double, double)> surface;
    const double tol = 1e-9 * kL;
    switch (aBody)
    {
    case Body::Slab:
    case Body::CylinderAxi:
        mesh = RectangleMesh(aKind, aN, 1, kL, kL / aN);
        surface = [=](double x, double) { return std::fabs(x - kL) < tol; };
        geometry = aBody == Body::Slab ? kTempFemPlane : kTempFemAxisymmetric;
        break;
    case Body::CylinderDisc:
        mesh = QuarterDiscMesh(aKind, aN, aN, kL);
        surface = [=](double x, double y) { return std::fabs(std::hypot(x, y) - kL) < tol; };
        break;
    case Body::SquareBar:
        mesh = RectangleMesh(aKind, aN, aN, kL, kL);
        surface = [=](double x, double y) { return std::fabs(x - kL) < tol || std::fabs(y - kL) < tol; };
        break;
    }
    auto data = std::make_unique<STempFemData>();
    SetProblem(*data, mesh, geometry, kT0, EdgesWhere(mesh, surface), aBi * kSteel.k / kL, 0.0, kTm, kSteel);
    const double foEnd = 1.0, timeScale = kL * kL / kSteel.Diffusivity();
    data->duration = foEnd * timeScale;
    data->stepCount = static_cast<int>(foEnd * aStepsPerFo);
    data->stepMode = kTempFemFixedSteps;
    Recorder recorder;
    recorder.Attach(*data);
    EXPECT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);

    // Eigenvalues are found once per geometry and Biot number.
    static std::map<std::pair<bool, double>, Series> cache;
    const bool                                       round = aBody == Body::CylinderAxi || aBody == Body::CylinderDisc;
    auto                                             found = cache.find({round, aBi});
    if (found == cache.end())
        found = cache.emplace(std::make_pair(round, aBi), round ? Series::Cylinder(aBi) : Series::Slab(aBi)).first;
    const Series& series = found->second;
    double       worst = 0.0;
    for (double fo : kFoSamples)
    {
        const SCoolingStepResult* step = recorder.At(fo * timeScale);
        if (!step)
        {
            ADD_FAILURE() << "no step at Fo " << fo;
            continue;
        }
        for (std::size_t i = 0; i < mesh.nodes.size(); ++i)
        {
            const double theta = (step->temperatures[i] - kTm) / (kT0 - kTm);
            worst = std::max(worst, std::fabs(theta - exact(aBody, series, fo, mesh.nodes[i].x, mesh.nodes[i].y)));
        }
    }
    return worst;
}
} // namespace

namespace
{
struct SeriesCase
{
    Kind   kind;
    int    cells;
    double tolerance;  // of theta, at any node and sample time, Bi 0.1 to 10
    double reduction;  // fine error / coarse error at most
};

// Each case runs on a coarse mesh and on a twice finer one with four times more steps: the
// scheme is first order in time and the elements second order in space, so the error falls to
// about a quarter; for the quadratic triangles, whose reported surface is smoothed, to about a
// half. The tolerance is the fine run's error with a margin.
void checkSeries(Body aBody, std::initializer_list<SeriesCase> aCases)
{
    for (const SeriesCase& c : aCases)
        for (double bi : {0.1, 1.0, 10.0})
        {
            SCOPED_TRACE(testing::Message() << bodyName(aBody) << ", " << KindName(c.kind) << ", Bi " << bi);
            const double coarse = maxError(aBody, c.kind, bi, c.cells, 200);
            const double fine = maxError(aBody, c.kind, bi, 2 * c.cells, 800);
            EXPECT_LT(fine, c.tolerance) << "coarse " << coarse;
            EXPECT_LT(fine, c.reduction * coarse) << "coarse " << coarse << ", fine " << fine;
        }
}
} // namespace

TEST(SolverAnalytic, SlabMatchesItsSeriesSolution)
{
    checkSeries(Body::Slab, {{Kind::Quad4, 8, 4e-3, 0.3},
                             {Kind::Tri3, 8, 4e-3, 0.3},
                             {Kind::Quad8, 8, 4e-3, 0.3},
                             {Kind::Tri6, 8, 6e-3, 0.5}});
}

TEST(SolverAnalytic, AxisymmetricCylinderMatchesItsSeriesSolution)
{
    checkSeries(Body::CylinderAxi, {{Kind::Quad4, 8, 6.5e-3, 0.35}, {Kind::Tri6, 8, 6.5e-3, 0.5}});
}

TEST(SolverAnalytic, QuarterDiscMatchesTheCylinderSeries)
{
    checkSeries(Body::CylinderDisc, {{Kind::Quad4, 4, 1.4e-2, 0.4}, {Kind::Tri6, 4, 1.4e-2, 0.7}});
}

TEST(SolverAnalytic, SquareBarMatchesTheProductOfSlabSeries)
{
    checkSeries(Body::SquareBar, {{Kind::Quad4, 4, 7.5e-3, 0.3}, {Kind::Tri6, 4, 4e-2, 0.6}});
}

TEST(SolverAnalytic, WallBetweenTwoMediaReachesItsLinearSteadyState)
{
    // q = (T1 - T2) / (1/h1 + W/k + 1/h2), T(x) = T1 - q (1/h1 + x/k); huge coefficients hold
    // the faces at the media temperatures. Linear fields are in every element's space.
    const double W = 0.04, H = 0.01, T1 = 300.0, T2 = 20.0;
    struct Case
    {
        Kind   kind;
        double h1, h2;
        double tolerance;      // K
        double flowTolerance;  // relative
    };
    // The quadratic triangle is not exact: the solver's 3-point edge rule, its points moved
    // towards the nodes, spreads a face's heat over the nodes unlike the triangle's interior
    // rule does, which leaves a zig-zag of some 0.1 q dy / k along the face (0.2 K here); its
    // interior rule is not exact for linear functions either (0.01 K here).
    const Case cases[] = {{Kind::Quad4, 500.0, 2000.0, 1e-9, 1e-9}, {Kind::Tri3, 500.0, 2000.0, 1e-9, 1e-9},
                          {Kind::Quad8, 500.0, 2000.0, 1e-9, 1e-9}, {Kind::Tri6, 500.0, 2000.0, 0.3, 2e-3},
                          {Kind::Quad4, 1e9, 1e9, 1e-9, 1e-9},     {Kind::Tri6, 1e9, 1e9, 0.02, 2e-3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << KindName(c.kind) << " h " << c.h1 << ", " << c.h2);
        const Mesh mesh = RectangleMesh(c.kind, 4, 2, W, H);
        auto       data = std::make_unique<STempFemData>();
        std::vector<SBoundaryRecord> records = EdgesWhere(mesh, [](double x, double) { return x == 0.0; }, 0);
        for (const SBoundaryRecord& r : EdgesWhere(mesh, [W](double x, double) { return std::fabs(x - W) < 1e-12; }, 1))
            records.push_back(r);
        SetProblem(*data, mesh, kTempFemPlane, 500.0, records, 0.0, 0.0, 0.0, kSteel);
        data->problem.boundary.heatTransfer = {Constant(c.h1), Constant(c.h2)};
        data->problem.boundary.emissivity = {Constant(0.0), Constant(0.0)};
        data->problem.boundary.media = {Ramp(T1, T1), Ramp(T2, T2)};
        // Steps far longer than W^2/a: each damps the transient by a factor of 3 at least.
        data->duration = 1e7;
        data->stepCount = 60;
        ASSERT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);

        const double q = (T1 - T2) / (1.0 / c.h1 + W / kSteel.k + 1.0 / c.h2);
        const STempFemProblem& p = data->problem;
        for (std::size_t i = 0; i < mesh.nodes.size(); ++i)
        {
            EXPECT_NEAR(p.temperatures[i], T1 - q * (1.0 / c.h1 + mesh.nodes[i].x / kSteel.k), c.tolerance) << i;
            EXPECT_NEAR(p.rates[i], 0.0, 1e-12);
        }
        double in = 0.0, out = 0.0;
        for (const SEdgeHeatFlow& f : p.output.edgeHeatFlows)
            (f.medium == 0 ? in : out) += f.end;
        EXPECT_NEAR(in, q * H, c.flowTolerance * q * H);
        EXPECT_NEAR(out, -q * H, c.flowTolerance * q * H);
        EXPECT_NEAR(in, -out, 1e-9 * q * H);
    }
}

namespace
{
/// One square element of side aSide, all four edges in the medium: by symmetry its four nodes
/// stay equal, so it cools as a lumped body, rho c a^2 dT/dt = 4 a q.
void setLumpedSquare(STempFemData& aData, double aSide, double aAlpha, double aEmissivity, double aStart,
                     double aMedium)
{
    const Mesh mesh = RectangleMesh(Kind::Quad4, 1, 1, aSide, aSide);
    SetProblem(aData, mesh, kTempFemPlane, aStart, EdgesWhere(mesh, [](double, double) { return true; }), aAlpha,
               aEmissivity, aMedium, kSteel);
}
} // namespace

TEST(SolverAnalytic, LumpedConvectionFollowsTheThetaRecursionAndTheExponential)
{
    // dT/dt = -k (T - Tm), k = 4 h / (rho c a). The scheme in rate form:
    // T1 - Tm = (T0 - Tm + dt v0 / 4) / (1 + 3 k dt / 4), v1 = -k (T1 - Tm), v0 = 0 at the start.
    const double a = 0.01, h = 150.0, k = 4.0 * h / (kSteel.rho * kSteel.cp * a), duration = 3.0 / k;
    double       errors[2] = {};
    for (int level = 0; level < 2; ++level)
    {
        auto data = std::make_unique<STempFemData>();
        setLumpedSquare(*data, a, h, 0.0, kT0, kTm);
        data->duration = duration;
        data->stepCount = level == 0 ? 40 : 160;
        Recorder recorder;
        recorder.Attach(*data);
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        const double dt = duration / data->stepCount;
        double       t = kT0, v = 0.0;
        for (const SCoolingStepResult& step : recorder.steps)
        {
            if (step.stepIndex < 0)
                continue;
            t = kTm + (t - kTm + 0.25 * dt * v) / (1.0 + 0.75 * k * dt);
            v = -k * (t - kTm);
            for (double node : step.temperatures)
                EXPECT_NEAR(node, t, 1e-10 * kT0);
            errors[level] = std::max(errors[level], std::fabs(t - (kTm + (kT0 - kTm) * std::exp(-k * step.time))));
        }
    }
    EXPECT_LT(errors[1], 0.3 * errors[0]);  // first order
    EXPECT_LT(errors[1], 5.0) << errors[0];  // K of 830
}

TEST(SolverAnalytic, LumpedRadiationFollowsItsOde)
{
    // rho c a dT/dt = -4 eps sigma (T^4 - Tm^4), kelvin; the reference is Runge-Kutta with
    // small steps. The solver linearises the radiation at the step start: first order.
    const double a = 0.004, eps = 0.8, duration = 600.0;
    const auto   rate = [&](double t) {
        const double tk = t + kKelvinOffset, mk = kTm + kKelvinOffset;
        return -4.0 * eps * kStefanBoltzmann * (tk * tk * tk * tk - mk * mk * mk * mk) / (kSteel.rho * kSteel.cp * a);
    };
    const auto reference = [&](double aTime) {
        double    t = kT0;
        const int n = 20000;
        const double h = aTime / n;
        for (int i = 0; i < n; ++i)
        {
            const double k1 = rate(t), k2 = rate(t + 0.5 * h * k1), k3 = rate(t + 0.5 * h * k2), k4 = rate(t + h * k3);
            t += h * (k1 + 2 * k2 + 2 * k3 + k4) / 6.0;
        }
        return t;
    };
    double errors[2] = {};
    for (int level = 0; level < 2; ++level)
    {
        auto data = std::make_unique<STempFemData>();
        setLumpedSquare(*data, a, 0.0, eps, kT0, kTm);
        data->duration = duration;
        data->stepCount = level == 0 ? 60 : 240;
        Recorder recorder;
        recorder.Attach(*data);
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        for (double time : {60.0, 200.0, 600.0})
        {
            const SCoolingStepResult* step = recorder.At(time);
            ASSERT_NE(step, nullptr);
            errors[level] = std::max(errors[level], std::fabs(step->temperatures[0] - reference(time)));
        }
    }
    EXPECT_LT(errors[1], 0.35 * errors[0]);
    EXPECT_LT(errors[1], 4.5) << errors[0];  // K, with steps of 2.5 s near 18 K/s
}

TEST(SolverAnalytic, HeatGivenOffEqualsTheLossOfStoredHeat)
{
    // Constant properties, a coefficient table and radiation (so the Picard iteration works).
    // The stored heat rho c \int (T - T0) dV is taken with the standard Gauss rules over the
    // mesh. The scheme gives off dt (q(t_n)/4 + 3 q(t_n+1)/4) per step, q(t_0) being the start
    // rate (0): that balance holds to round-off, apart from the quadrature of the solver's
    // capacity in r and the smoothed surface of quadratic triangles. The reported start and end
    // flows, weighted alike, come within 0.5 % at these steps (2 % at a quarter of them); the
    // steps' mean flows hold the scheme's balance.
    struct Case
    {
        const char* name;
        Kind        kind;
        int         geometry;
    };
    const Case cases[] = {{"quad4 plane", Kind::Quad4, kTempFemPlane},
                          {"tri6 plane", Kind::Tri6, kTempFemPlane},
                          {"quad4 axisymmetric", Kind::Quad4, kTempFemAxisymmetric},
                          {"tri6 axisymmetric", Kind::Tri6, kTempFemAxisymmetric}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A quarter of a 100 x 60 mm bar, or half of a cylinder of radius 50 mm, height 60 mm.
        const double lx = 0.05, ly = 0.03;
        const Mesh   mesh = RectangleMesh(c.kind, 10, 6, lx, ly);
        auto         data = std::make_unique<STempFemData>();
        SetProblem(*data, mesh, c.geometry, kT0,
                   EdgesWhere(mesh, [=](double x, double y) { return std::fabs(x - lx) < 1e-12 || std::fabs(y - ly) < 1e-12; }),
                   0.0, 0.0, kTm, kSteel);
        data->problem.boundary.heatTransfer = {Table({0.0, 200.0, 500.0, 900.0}, {800.0, 3000.0, 1500.0, 400.0})};
        data->problem.boundary.emissivity = {Constant(0.7)};
        data->duration = 300.0;
        data->stepCount = 600;
        Recorder recorder;
        recorder.Attach(*data);
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);

        double reported = 0.0, scheme = 0.0, mean = 0.0;  // heat into the body, J/m or J/rad
        double previous = data->startTime, previousEnd = 0.0;
        for (const SCoolingStepResult& step : recorder.steps)
        {
            if (step.stepIndex < 0)
                continue;
            const double dt = step.time - previous;
            double       start = 0.0, end = 0.0;
            for (std::size_t r = 0; r < step.startHeatFlows.size(); ++r)
                start += step.startHeatFlows[r], end += step.endHeatFlows[r];
            reported += dt * (0.25 * start + 0.75 * end);
            for (double q : step.meanHeatFlows)
                mean += dt * q;
            scheme += dt * (0.25 * previousEnd + 0.75 * end);
            previous = step.time;
            previousEnd = end;
        }
        // Stored heat change: rho c \int (T_end - T0) dV.
        const std::vector<double>& tEnd = recorder.steps.back().temperatures;
        double                     stored = 0.0;
        for (const STempFemElement& e : mesh.elements)
        {
            const bool tri = e.nodeCount == 6;
            const int  points = tri ? 6 : 9;
            double     xi[9], eta[9], w[9], n[8], dxi[8], deta[8], x[8], y[8];
            GetGaussPoints(points, xi, eta, w);
            for (int k = 0; k < e.nodeCount; ++k)
                x[k] = mesh.nodes[e.nodes[k]].x, y[k] = mesh.nodes[e.nodes[k]].y;
            for (int q = 0; q < points; ++q)
            {
                CalcShapeFunctions(e.nodeCount, xi[q], eta[q], n, dxi, deta);
                double px = 0.0, py = 0.0, drop = 0.0;
                const double det = CalcJacobian(e.nodeCount, x, y, dxi, deta, n, &px, &py);
                for (int k = 0; k < e.nodeCount; ++k)
                    drop += n[k] * (tEnd[e.nodes[k]] - kT0);
                stored += kSteel.rho * kSteel.cp * drop * det * w[q] * (c.geometry == kTempFemAxisymmetric ? px : 1.0);
            }
        }
        EXPECT_LT(stored, 0.0);
        EXPECT_NEAR(scheme, stored, 1e-4 * std::fabs(stored));
        EXPECT_NEAR(mean, stored, 1e-4 * std::fabs(stored));
        EXPECT_NEAR(reported, stored, 0.005 * std::fabs(stored));
    }
}

namespace
{
/// Temperatures of a slab (quad4, 8 cells, Bi 1) at Fo 0.2 after aSteps fixed steps.
std::vector<double> slabAtFo02(int aSteps)
{
    const Mesh mesh = RectangleMesh(Kind::Quad4, 8, 1, kL, kL / 8);
    auto       data = std::make_unique<STempFemData>();
    SetProblem(*data, mesh, kTempFemPlane, kT0, EdgesWhere(mesh, [](double x, double) { return std::fabs(x - kL) < 1e-12; }),
               kSteel.k / kL, 0.0, kTm, kSteel);
    data->duration = 0.2 * kL * kL / kSteel.Diffusivity();
    data->stepCount = aSteps;
    EXPECT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    return data->problem.temperatures;
}

double maxDifference(const std::vector<double>& aA, const std::vector<double>& aB)
{
    double d = 0.0;
    for (std::size_t i = 0; i < aA.size(); ++i)
        d = std::max(d, std::fabs(aA[i] - aB[i]));
    return d;
}
} // namespace

TEST(SolverAnalytic, FirstOrderInTime)
{
    // Against the same mesh with very small steps: halving the step halves the error.
    const std::vector<double> reference = slabAtFo02(6400);
    double                    previous = 0.0;
    for (int steps : {10, 20, 40, 80})
    {
        const double error = maxDifference(slabAtFo02(steps), reference);
        if (previous > 0.0)
        {
            const double order = std::log2(previous / error);
            EXPECT_GT(order, 0.85) << steps << " steps";
            EXPECT_LT(order, 1.3) << steps << " steps";
        }
        previous = error;
    }
}

TEST(SolverAnalytic, SecondOrderInSpace)
{
    // Steady hollow cylinder, faces held at T1 (r = R1) and T2 (r = R2) by huge coefficients:
    // T = T1 + (T2 - T1) ln(r/R1) / ln(R2/R1). Halving the cells divides the error by four.
    // The solver's own rules cost the quadratic elements their higher order; the 6-point
    // triangle rule, not exact for linear functions, slows the quadratic triangle further.
    const double r1 = 0.02, r2 = 0.05, t1 = 600.0, t2 = 20.0;
    const std::pair<Kind, double> cases[] = {{Kind::Quad4, 1.9}, {Kind::Tri3, 1.75}, {Kind::Quad8, 1.85}, {Kind::Tri6, 1.25}};
    for (auto [kind, minimumOrder] : cases)
    {
        SCOPED_TRACE(KindName(kind));
        double previous = 0.0;
        for (int cells : {4, 8, 16, 32})
        {
            const int  s = kind == Kind::Tri6 || kind == Kind::Quad8 ? 2 : 1;
            const Mesh mesh = StructuredMesh(kind, cells, 1, [=](int i, int j) {
                return STempFemNode{r1 + (r2 - r1) * i / (s * cells), 0.002 * j / s};
            });
            auto data = std::make_unique<STempFemData>();
            std::vector<SBoundaryRecord> records = EdgesWhere(mesh, [=](double x, double) { return std::fabs(x - r1) < 1e-12; }, 0);
            for (const SBoundaryRecord& r : EdgesWhere(mesh, [=](double x, double) { return std::fabs(x - r2) < 1e-12; }, 1))
                records.push_back(r);
            SetProblem(*data, mesh, kTempFemAxisymmetric, 300.0, records, 0.0, 0.0, 0.0, kSteel);
            data->problem.boundary.heatTransfer = {Constant(1e9), Constant(1e9)};
            data->problem.boundary.emissivity = {Constant(0.0), Constant(0.0)};
            data->problem.boundary.media = {Ramp(t1, t1), Ramp(t2, t2)};
            data->duration = 1e7;
            data->stepCount = 60;
            ASSERT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
            double error = 0.0;
            for (std::size_t i = 0; i < mesh.nodes.size(); ++i)
            {
                const double exact = t1 + (t2 - t1) * std::log(mesh.nodes[i].x / r1) / std::log(r2 / r1);
                error = std::max(error, std::fabs(data->problem.temperatures[i] - exact));
            }
            if (previous > 0.0)
            {
                EXPECT_GT(std::log2(previous / error), minimumOrder) << cells << " cells, error " << error;
            }
            previous = error;
        }
        EXPECT_LT(previous, 0.015);  // K of 580
    }
}

TEST(SolverAnalytic, AdaptiveStepsReachWhatSmallFixedStepsReach)
{
    // The end of a section of Fo 0.5 with adaptive steps, against 4000 fixed steps; a quarter
    // of the allowed temperature change gives about a quarter of the difference.
    const Mesh   mesh = RectangleMesh(Kind::Quad4, 8, 1, kL, kL / 8);
    const double duration = 0.5 * kL * kL / kSteel.Diffusivity();
    const auto   run = [&](int aMode, double aAllowed, int aSteps, Recorder& aRecorder) {
        auto data = std::make_unique<STempFemData>();
        SetProblem(*data, mesh, kTempFemPlane, kT0, EdgesWhere(mesh, [](double x, double) { return std::fabs(x - kL) < 1e-12; }),
                   kSteel.k / kL, 0.0, kTm, kSteel);
        data->duration = duration;
        data->stepMode = aMode;
        data->stepCount = aSteps;
        data->allowedTemperatureChange = aAllowed;
        data->growthRatio = 1.5;
        aRecorder.Attach(*data);
        EXPECT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        return data->problem.temperatures;
    };
    Recorder                  fixed, coarse, fine;
    const std::vector<double> reference = run(kTempFemFixedSteps, 0.0, 4000, fixed);
    const double              coarseError = maxDifference(run(kTempFemAdaptiveSteps, 20.0, 10, coarse), reference);
    const double              fineError = maxDifference(run(kTempFemAdaptiveSteps, 5.0, 10, fine), reference);
    EXPECT_DOUBLE_EQ(coarse.steps.back().time, duration);
    EXPECT_DOUBLE_EQ(fine.steps.back().time, duration);
    EXPECT_GT(fine.steps.size(), 2 * coarse.steps.size());
    EXPECT_LT(fineError, 0.4 * coarseError) << coarseError;
    EXPECT_LT(fineError, 1.0) << "K; coarse " << coarseError;
}
