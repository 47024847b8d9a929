// What the solver promises its caller: which steps it reports and when, how sections follow
// one another, cancellation, node numbering, the media and their temperatures, the Picard
// iteration, the smoothed report of quadratic triangles, and bad input.
#include "solvertest.h"

#include "tests/thermal/mediumreference.h"
#include "thermal/solver/tempfemlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <unistd.h>

using namespace solvertest;

namespace
{
constexpr double kW = 0.04;  // slab half-thickness, m

/// A slab strip (quad4, 8 cells) at 850 deg C, convection 500 W m-2 K-1 into 20 deg C at x = kW.
void setSlab(STempFemData& aData, Kind aKind = Kind::Quad4, double aAlpha = 500.0, double aEmissivity = 0.0)
{
    const Mesh mesh = RectangleMesh(aKind, 8, 1, kW, kW / 8);
    SetProblem(aData, mesh, kTempFemPlane, 850.0,
               EdgesWhere(mesh, [](double x, double) { return std::fabs(x - kW) < 1e-12; }), aAlpha, aEmissivity, 20.0);
}

int cancelAfterThree(void* aUser)
{
    return ++*static_cast<int*>(aUser) >= 3;
}

/// rho cp \int T dA of a field of the slab (constant properties, rectangular quad4 cells, on
/// which the bilinear field's mean over a cell is the mean of its corners), J per m.
double slabHeat(const STempFemProblem& aProblem, const std::vector<double>& aT, const Material& aM = Material{})
{
    double heat = 0.0;
    for (const STempFemElement& e : aProblem.elements)
    {
        const STempFemNode &a = aProblem.nodes[e.nodes[0]], &c = aProblem.nodes[e.nodes[2]];
        double              mean = 0.0;
        for (int k = 0; k < 4; ++k)
            mean += 0.25 * aT[e.nodes[k]];
        heat += std::fabs((c.x - a.x) * (c.y - a.y)) * mean;
    }
    return aM.rho * aM.cp * heat;
}

std::vector<double> stepLengths(const Recorder& aRecorder, double aStart)
{
    std::vector<double> lengths;
    double              previous = aStart;
    for (const SCoolingStepResult& s : aRecorder.steps)
        if (s.stepIndex >= 0)
        {
            lengths.push_back(s.time - previous);
            previous = s.time;
        }
    return lengths;
}
} // namespace

TEST(SolverSteps, FixedStepsReportEveryStepAndSectionsFollowOneAnother)
{
    auto data = std::make_unique<STempFemData>();
    setSlab(*data);
    data->duration = 30.0;
    data->stepCount = 6;
    Recorder recorder;
    recorder.Attach(*data);
    const std::vector<double> start = data->problem.initialTemperatures;
    ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    ASSERT_EQ(recorder.steps.size(), 7u);
    EXPECT_EQ(recorder.steps[0].stepIndex, -1);
    EXPECT_EQ(recorder.steps[0].time, 0.0);
    EXPECT_EQ(recorder.steps[0].temperatures, start);
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(recorder.steps[k + 1].stepIndex, k);
        EXPECT_EQ(recorder.steps[k + 1].sectionIndex, 0);
        EXPECT_NEAR(recorder.steps[k + 1].time, 5.0 * (k + 1), 1e-12);
    }
    EXPECT_EQ(data->problem.initialTemperatures, recorder.steps.back().temperatures);

    // The next section starts where this one ended and reports no start state of its own.
    data->startTime = 30.0;
    data->stepCount = 3;
    ASSERT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
    ASSERT_EQ(recorder.steps.size(), 10u);
    EXPECT_EQ(recorder.steps[7].stepIndex, 0);
    EXPECT_EQ(recorder.steps[7].sectionIndex, 1);
    EXPECT_NEAR(recorder.steps[9].time, 60.0, 1e-12);
}

TEST(SolverSteps, TwoSectionsGoOnAsOne)
{
    // Also for quadratic triangles, whose report is smoothed: the next section starts from
    // the solved field, not from the smoothed report.
    for (Kind kind : {Kind::Quad4, Kind::Tri6})
    {
        SCOPED_TRACE(KindName(kind));
        auto whole = std::make_unique<STempFemData>(), split = std::make_unique<STempFemData>();
        setSlab(*whole, kind);
        setSlab(*split, kind);
        whole->duration = 60.0;
        whole->stepCount = 12;
        ASSERT_EQ(TempFem2DSolve(whole.get(), 0), kTempFemDone);
        split->duration = 30.0;
        split->stepCount = 6;
        ASSERT_EQ(TempFem2DSolve(split.get(), 0), kTempFemDone);
        split->startTime = 30.0;
        ASSERT_EQ(TempFem2DSolve(split.get(), 1), kTempFemDone);
        for (std::size_t i = 0; i < whole->problem.temperatures.size(); ++i)
            EXPECT_NEAR(split->problem.temperatures[i], whole->problem.temperatures[i], 1e-9) << i;
    }
}

TEST(SolverSteps, ASectionGoesOnWhereItsBoundaryGoesOn)
{
    // 30 s of the slab at 500 W m-2 K-1 into a medium, then 30 s on another boundary: it goes
    // on where nothing the calculation reads changed and every medium's temperature goes on
    // from where it ended; else its first step starts from rest, and so gives off through its
    // edge only the theta part of the end flow.
    const auto tank = [](double aStart, double aMass) {
        SMediumRecord m = Ramp(aStart, 99.0);
        m.kind = kMediumMass;
        m.quantity = aMass;
        m.specificHeat = 1900.0;
        m.efficiency = 1.0;
        return m;
    };
    const auto flow = [](double aInflow) {
        SMediumRecord m = Ramp(aInflow, aInflow);
        m.kind = kMediumMassFlow;
        m.quantity = 0.05;
        m.specificHeat = 1900.0;
        m.efficiency = 1.0;
        return m;
    };
    SMediumRecord surfaceMean = Ramp(20.0, 20.0);
    surfaceMean.kind = kMediumSurfaceMean;
    using Change = std::function<void(SBoundaryBlock&, const STempFemSectionEnd&)>;
    const struct
    {
        const char*   name;
        SMediumRecord first;
        Change        change;
        bool          goesOn;
    } cases[] = {
        {"the same", Ramp(20.0, 20.0), [](SBoundaryBlock&, const STempFemSectionEnd&) {}, true},
        {"a ramp that goes on", Ramp(20.0, 60.0), [](SBoundaryBlock& b, const STempFemSectionEnd&) { b.media[0] = Ramp(60.0, 200.0); }, true},
        {"a ramp that starts again", Ramp(20.0, 60.0), [](SBoundaryBlock&, const STempFemSectionEnd&) {}, false},
        {"another coefficient", Ramp(20.0, 20.0), [](SBoundaryBlock& b, const STempFemSectionEnd&) { b.heatTransfer[0] = Constant(600.0); }, false},
        {"another emissivity", Ramp(20.0, 20.0), [](SBoundaryBlock& b, const STempFemSectionEnd&) { b.emissivity[0] = Constant(0.8); }, false},
        // The multiplier scales the heat a tank or a flow takes up, else only the heat reported.
        {"another multiplier", Ramp(20.0, 20.0), [](SBoundaryBlock& b, const STempFemSectionEnd&) { b.records[0].multiplier = 2.0; }, true},
        {"another multiplier of the surface mean", surfaceMean, [](SBoundaryBlock& b, const STempFemSectionEnd&) { b.records[0].multiplier = 0.5; }, true},
        {"another multiplier of a tank", tank(20.0, 2.0), [=](SBoundaryBlock& b, const STempFemSectionEnd& e) { b.media[0] = tank(e.mediumTemperatures[0], 2.0); b.records[0].multiplier = 2.0; }, false},
        {"another multiplier of a flow", flow(20.0), [](SBoundaryBlock& b, const STempFemSectionEnd&) { b.records[0].multiplier = 0.5; }, false},
        {"the surface mean of the same air", Ramp(20.0, 20.0), [](SBoundaryBlock& b, const STempFemSectionEnd&) { b.media[0].kind = kMediumSurfaceMean; }, false},
        {"a tank that goes on", tank(20.0, 2.0), [=](SBoundaryBlock& b, const STempFemSectionEnd& e) { b.media[0] = tank(e.mediumTemperatures[0], 2.0); }, true},
        {"a tank that goes on, its unread end temperature changed", tank(20.0, 2.0),
         [=](SBoundaryBlock& b, const STempFemSectionEnd& e) { b.media[0] = tank(e.mediumTemperatures[0], 2.0); b.media[0].endTemperature = 20.0; }, true},
        {"a tank that starts again", tank(20.0, 2.0), [](SBoundaryBlock&, const STempFemSectionEnd&) {}, false},
        {"another tank", tank(20.0, 2.0), [=](SBoundaryBlock& b, const STempFemSectionEnd& e) { b.media[0] = tank(e.mediumTemperatures[0], 3.0); }, false},
        {"a flow of the same inflow", flow(20.0), [](SBoundaryBlock&, const STempFemSectionEnd&) {}, true},
        {"a flow from where it ended", flow(20.0), [=](SBoundaryBlock& b, const STempFemSectionEnd& e) { b.media[0] = flow(e.mediumTemperatures[0]); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto data = std::make_unique<STempFemData>();
        setSlab(*data);
        EXPECT_FALSE(BoundaryGoesOn(data->lastSection, data->problem.boundary));
        data->problem.boundary.media = {c.first};
        data->duration = 30.0;
        data->stepCount = 6;
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        ASSERT_TRUE(data->lastSection.ended);
        c.change(data->problem.boundary, data->lastSection);
        EXPECT_EQ(BoundaryGoesOn(data->lastSection, data->problem.boundary), c.goesOn);
        Recorder recorder;
        recorder.Attach(*data);
        data->startTime = 30.0;
        ASSERT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
        const SCoolingStepResult& first = recorder.steps.front();
        const double theta = 0.75 * first.endHeatFlows[0];
        EXPECT_EQ(std::fabs(first.meanHeatFlows[0] - theta) <= 1e-12 * std::fabs(theta), !c.goesOn)
            << first.meanHeatFlows[0] << " W/m against theta q1 " << theta;
    }
}

TEST(SolverSteps, AdaptiveStepsGoOnAcrossSectionsOfOneBoundary)
{
    // The step control goes on too: after a section whose end cut its last step short (98 s
    // end with a step of 1.2 s where the control takes about 3), the next section's first step
    // grows from it by the ratio at most, as the steps within a section do; the split run ends
    // near the whole one.
    auto whole = std::make_unique<STempFemData>(), split = std::make_unique<STempFemData>();
    for (STempFemData* d : {whole.get(), split.get()})
    {
        setSlab(*d, Kind::Quad4, 2000.0, 0.8);
        d->stepMode = kTempFemAdaptiveSteps;
        d->allowedTemperatureChange = 20.0;
        d->growthRatio = 1.5;
    }
    whole->duration = 398.0;
    ASSERT_EQ(TempFem2DSolve(whole.get(), 0), kTempFemDone);
    split->duration = 98.0;
    Recorder recorder;
    recorder.Attach(*split);
    ASSERT_EQ(TempFem2DSolve(split.get(), 0), kTempFemDone);
    ASSERT_GE(recorder.steps.size(), 3u);
    const double      last = recorder.steps.back().time - recorder.steps[recorder.steps.size() - 2].time;
    const std::size_t firstOfNext = recorder.steps.size();
    split->startTime = 98.0;
    split->duration = 300.0;
    ASSERT_EQ(TempFem2DSolve(split.get(), 1), kTempFemDone);
    const double first = recorder.steps[firstOfNext].time - 98.0;
    EXPECT_LE(first, 1.5 * last * (1 + 1e-12)) << "after a last step of " << last << " s";
    EXPECT_GE(first, last / 1.5 * (1 - 1e-12)) << "after a last step of " << last << " s";
    for (std::size_t i = 0; i < whole->problem.temperatures.size(); ++i)
        EXPECT_NEAR(split->problem.temperatures[i], whole->problem.temperatures[i], 0.3) << i;
}

TEST(SolverSteps, StepModeWithoutStepsEvaluatesTheStartOnly)
{
    auto data = std::make_unique<STempFemData>();
    setSlab(*data);
    data->duration = 30.0;
    data->stepMode = 1;
    Recorder recorder;
    recorder.Attach(*data);
    EXPECT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    ASSERT_EQ(recorder.steps.size(), 1u);
    EXPECT_EQ(recorder.steps[0].stepIndex, -1);
    EXPECT_EQ(recorder.steps[0].endHeatFlows.size(), 1u);
    EXPECT_NEAR(recorder.steps[0].endHeatFlows[0], -500.0 * 830.0 * kW / 8, 1e-6);
    EXPECT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
    EXPECT_EQ(recorder.steps.size(), 1u);
}

TEST(SolverSteps, AdaptiveStepsGrowByTheRatioAtMostAndEndOnTheSection)
{
    for (double duration : {40.0, 300.0, 1234.5})
    {
        SCOPED_TRACE(duration);
        auto data = std::make_unique<STempFemData>();
        setSlab(*data, Kind::Quad4, 2000.0, 0.8);
        data->duration = duration;
        data->startTime = 100.0;
        data->stepMode = kTempFemAdaptiveSteps;
        data->allowedTemperatureChange = 20.0;
        data->growthRatio = 1.5;
        Recorder recorder;
        recorder.Attach(*data);
        ASSERT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
        const std::vector<double> dt = stepLengths(recorder, 100.0);
        ASSERT_GE(dt.size(), 3u);
        EXPECT_DOUBLE_EQ(recorder.steps.back().time, 100.0 + duration);
        for (std::size_t k = 0; k < dt.size(); ++k)
        {
            EXPECT_GT(dt[k], 0.0);
            EXPECT_EQ(recorder.steps[k].stepIndex, static_cast<int>(k));
        }
        for (std::size_t k = 1; k + 2 < dt.size(); ++k)
        {
            EXPECT_LE(dt[k], 1.5 * dt[k - 1] * (1 + 1e-12)) << k;
            EXPECT_GE(dt[k], dt[k - 1] / 1.5 * (1 - 1e-12)) << k;
        }
        // The section ends with a step of at least 0.3 of the one before, or with two equal steps.
        const double last = dt.back(), before = dt[dt.size() - 2];
        EXPECT_TRUE(last >= 0.3 * before || std::fabs(last - before) < 1e-9 * before) << last << " after " << before;
    }
}

TEST(SolverSteps, AStepWhoseIterationDoesNotConvergeIsShortenedOrListed)
{
    // A slab from 600 °C through a boiling peak with two Picard iterations allowed: fixed steps
    // of 5 s are reported and listed where their iteration had not converged; adaptive steps
    // are shortened until it has, where two hundred iterations take longer steps.
    const auto run = [](bool aAdaptive, int aIterations, Recorder& aRecorder) {
        auto data = std::make_unique<STempFemData>();
        setSlab(*data);
        data->problem.boundary.heatTransfer = {Table({40, 100, 200, 300, 600, 1000}, {755, 1579, 9886, 9886, 155, 219})};
        data->problem.maxIterations = aIterations;
        data->problem.initialTemperatures.assign(data->problem.nodes.size(), 600.0);
        data->duration = 60.0;
        data->stepCount = 12;
        data->stepMode = aAdaptive ? kTempFemAdaptiveSteps : kTempFemFixedSteps;
        data->allowedTemperatureChange = 100.0;
        data->growthRatio = 2.0;
        aRecorder.Attach(*data);
        EXPECT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        return data->unconvergedSteps;
    };
    Recorder                  fixed;
    const std::vector<double> listed = run(false, 2, fixed);
    ASSERT_EQ(fixed.steps.size(), 13u);
    ASSERT_FALSE(listed.empty());
    for (double t : listed)
    {
        EXPECT_NE(fixed.At(t), nullptr) << t << " s is no reported step";
    }
    Recorder two, many;
    EXPECT_TRUE(run(true, 2, two).empty());
    EXPECT_TRUE(run(true, 200, many).empty());
    EXPECT_NEAR(two.steps.back().time, 60.0, 1e-9);
    EXPECT_GT(two.steps.size(), many.steps.size());
}

TEST(SolverSteps, CancelStopsAfterTheReportedStep)
{
    auto data = std::make_unique<STempFemData>();
    setSlab(*data);
    data->duration = 100.0;
    data->stepCount = 10;
    int polls = 0;
    data->cancelCallback = &cancelAfterThree;
    data->cancelUserData = &polls;
    Recorder recorder;
    recorder.Attach(*data);
    EXPECT_EQ(TempFem2DSolve(data.get(), 0), kTempFemCancelled);
    EXPECT_EQ(polls, 3);
    ASSERT_EQ(recorder.steps.size(), 4u);  // the start and three steps
    EXPECT_EQ(data->problem.initialTemperatures, recorder.steps.back().temperatures);
}

TEST(SolverSteps, ResultsDoNotDependOnTheNodeNumbering)
{
    // The solver renumbers the nodes for a narrow band; the caller sees its own numbering.
    const Mesh       mesh = QuarterDiscMesh(Kind::Quad4, 5, 6, 0.05);
    std::vector<int> perm(mesh.nodes.size());
    std::iota(perm.begin(), perm.end(), 0);
    std::shuffle(perm.begin(), perm.end(), std::mt19937(4));
    Mesh shuffled = mesh;
    for (std::size_t i = 0; i < perm.size(); ++i)
        shuffled.nodes[perm[i]] = mesh.nodes[i];
    for (STempFemElement& e : shuffled.elements)
        for (int k = 0; k < e.nodeCount; ++k)
            e.nodes[k] = perm[e.nodes[k]];
    const auto arc = [](double x, double y) { return std::fabs(std::hypot(x, y) - 0.05) < 1e-9; };
    auto       a = std::make_unique<STempFemData>(), b = std::make_unique<STempFemData>();
    SetProblem(*a, mesh, kTempFemPlane, 850.0, EdgesWhere(mesh, arc), 800.0, 0.6, 20.0);
    SetProblem(*b, shuffled, kTempFemPlane, 850.0, EdgesWhere(shuffled, arc), 800.0, 0.6, 20.0);
    for (auto* d : {a.get(), b.get()})
    {
        d->duration = 50.0;
        d->stepCount = 10;
        ASSERT_EQ(TempFem2DSolve(d, 0), kTempFemDone);
    }
    for (std::size_t i = 0; i < perm.size(); ++i)
    {
        EXPECT_NEAR(b->problem.temperatures[perm[i]], a->problem.temperatures[i], 1e-9);
        EXPECT_NEAR(b->problem.rates[perm[i]], a->problem.rates[i], 1e-9);
    }
    const std::vector<SNodeFlux>& fa = a->problem.output.nodeFluxes;
    const std::vector<SNodeFlux>& fb = b->problem.output.nodeFluxes;
    ASSERT_EQ(fa.size(), fb.size());
    ASSERT_EQ(fa.size(), 7u);  // the arc's nodes
    for (std::size_t k = 0; k < fb.size(); ++k)
    {
        if (k > 0)
        {
            EXPECT_LT(fb[k - 1].node, fb[k].node);
        }
        const auto it = std::find_if(fa.begin(), fa.end(), [&](const SNodeFlux& f) { return perm[f.node - 1] + 1 == fb[k].node; });
        ASSERT_NE(it, fa.end());
        EXPECT_NEAR(fb[k].flux, it->flux, 1e-6);
    }
}

TEST(SolverSteps, PicardIterationStartsEveryIterateFromTheStepStart)
{
    // A linear step solved once or iterated is the same theta step: the second iterate repeats
    // the first, and the iteration stops there however small the limit.
    std::vector<double> results[2];
    for (int run = 0; run < 2; ++run)
    {
        auto data = std::make_unique<STempFemData>();
        setSlab(*data);
        data->problem.maxIterations = run == 0 ? 1 : 20;
        data->problem.t_krit = 1e-300;
        data->duration = 40.0;
        data->stepCount = 4;
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        EXPECT_EQ(data->problem.iterations, run == 0 ? 1 : 2);
        results[run] = data->problem.temperatures;
    }
    for (std::size_t i = 0; i < results[0].size(); ++i)
        EXPECT_NEAR(results[1][i], results[0][i], 1e-9);

    // Limits of 0 count as one iteration and as 0.01.
    auto data = std::make_unique<STempFemData>();
    setSlab(*data);
    data->problem.boundary.heatTransfer = {Table({0.0, 1000.0}, {200.0, 4000.0})};
    data->problem.maxIterations = 0;
    data->problem.t_krit = 0.0;
    data->duration = 10.0;
    data->stepCount = 1;
    ASSERT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
    EXPECT_EQ(data->problem.iterations, 1);
}

TEST(SolverMedia, RampIsTakenAtTheMiddleOfEachStep)
{
    // Medium 100 -> 0 deg C over the section: each step sees the ramp at its middle, in fixed
    // and in adaptive steps alike.
    for (int mode : {kTempFemFixedSteps, kTempFemAdaptiveSteps})
    {
        SCOPED_TRACE(mode);
        auto data = std::make_unique<STempFemData>();
        setSlab(*data, Kind::Quad4, 1000.0);
        data->problem.boundary.media = {Ramp(100.0, 0.0)};
        data->duration = 200.0;
        data->startTime = 50.0;
        data->stepMode = mode;
        data->stepCount = 7;
        data->allowedTemperatureChange = 15.0;
        Recorder recorder;
        recorder.Attach(*data);
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        ASSERT_GT(recorder.steps.size(), 5u);
        EXPECT_EQ(recorder.steps[0].mediumTemperatures, std::vector<double>{100.0});
        double previous = 50.0;
        for (std::size_t k = 1; k < recorder.steps.size(); ++k)
        {
            const double t = recorder.steps[k].time, middle = 0.5 * (previous + t) - 50.0;
            EXPECT_NEAR(recorder.steps[k].mediumTemperatures[0], 100.0 - 100.0 * middle / 200.0, 1e-9) << k;
            previous = t;
        }
    }
}

TEST(SolverMedia, ASectionWithoutHeatExchangeIsFinishedNotLeftOpen)
{
    // Adaptive steps aim at a temperature change; a field that does not change has no rate.
    // The rest of the section is then one step, and the histories reach its end.
    struct Case
    {
        const char* name;
        double      alpha, emissivity, start;
    };
    // At 0 deg C the solution repeats the start to the bit: a rate of exactly 0.
    const Case cases[] = {{"no exchange", 0.0, 0.0, 850.0},
                          {"at the medium's temperature", 500.0, 0.0, 20.0},
                          {"all at 0 deg C", 500.0, 0.0, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto data = std::make_unique<STempFemData>();
        setSlab(*data, Kind::Quad4, c.alpha, c.emissivity);
        data->problem.initialTemperatures.assign(data->problem.nodes.size(), c.start);
        data->problem.boundary.media = {Ramp(c.start == 0.0 ? 0.0 : 20.0, c.start == 0.0 ? 0.0 : 20.0)};
        data->duration = 120.0;
        data->startTime = 10.0;
        data->stepMode = kTempFemAdaptiveSteps;
        data->allowedTemperatureChange = 10.0;
        Recorder recorder;
        recorder.Attach(*data);
        EXPECT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
        ASSERT_FALSE(recorder.steps.empty());
        EXPECT_DOUBLE_EQ(recorder.steps.back().time, 130.0);
        EXPECT_LE(recorder.steps.size(), 2u);
        for (double t : data->problem.temperatures)
            EXPECT_NEAR(t, c.start, 1e-9);
    }
}

TEST(SolverMedia, SurfaceMeanMediumLiesBetweenRampAndSurface)
{
    auto data = std::make_unique<STempFemData>();
    setSlab(*data, Kind::Quad4, 1500.0);
    data->problem.boundary.media[0].kind = kMediumSurfaceMean;
    data->duration = 60.0;
    data->stepCount = 6;
    Recorder recorder;
    recorder.Attach(*data);
    ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    for (const SCoolingStepResult& s : recorder.steps)
    {
        const double surface = s.temperatures[8];  // node at x = W, y = 0
        EXPECT_GT(s.mediumTemperatures[0], 20.0);
        EXPECT_LT(s.mediumTemperatures[0], surface);
        EXPECT_NEAR(s.mediumTemperatures[0], 0.5 * (20.0 + surface), 1.0);
    }
    EXPECT_LT(recorder.steps.back().temperatures[8], 800.0);
}

TEST(SolverMedia, BathWarmsByTheHeatTheBodyGivesOff)
{
    // A bath of mass m: m c dTm/dt = F (P - q), q the flow into the body. Each step it takes up
    // the heat the body's step gives off (the step's mean flow), so that m c ΔTm / F - P t is
    // the heat the slab lost, however long the steps; its temperature carries over from step
    // to step, so four times the steps change it little (first order).
    const double m = 0.5, c = 4180.0, f = 0.9, p = 200.0;
    double       finals[2] = {};
    for (int run = 0; run < 2; ++run)
    {
        auto data = std::make_unique<STempFemData>();
        setSlab(*data, Kind::Quad4, 3000.0);
        SMediumRecord& bath = data->problem.boundary.media[0];
        bath.kind = kMediumMass;
        bath.quantity = m;
        bath.specificHeat = c;
        bath.efficiency = f;
        bath.heatPower = p;
        data->duration = 120.0;
        data->stepCount = run == 0 ? 30 : 120;
        Recorder recorder;
        recorder.Attach(*data);
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
        double heat = 0.0, previous = 0.0;  // taken up by the bath
        for (const SCoolingStepResult& s : recorder.steps)
        {
            if (s.stepIndex < 0)
                continue;
            heat += (s.time - previous) * f * (p - s.meanHeatFlows[0]);
            previous = s.time;
            EXPECT_NEAR(s.mediumTemperatures[0], 20.0 + heat / (m * c), 1e-9);
        }
        finals[run] = recorder.steps.back().mediumTemperatures[0];
        EXPECT_GT(finals[run], 40.0);
        const double lost = slabHeat(data->problem, recorder.steps.front().temperatures) -
                            slabHeat(data->problem, recorder.steps.back().temperatures);
        EXPECT_NEAR(m * c * (finals[run] - 20.0) / f - p * 120.0, lost, 1e-9 * lost);
    }
    EXPECT_NEAR(finals[1], finals[0], 0.03 * (finals[0] - 20.0));
}

TEST(SolverMedia, FlowTakesUpTheHeatOfEachStep)
{
    // A flow of w kg/s leaves warmer by F (P - q) / (w c), q the heat that the body's step gave
    // off per second (the step's mean flow): what the slab lost over the step; at the start
    // evaluation q is the start flow.
    const double w = 0.02, c = 4180.0, f = 1.0, p = 0.0;
    auto         data = std::make_unique<STempFemData>();
    setSlab(*data, Kind::Quad4, 3000.0);
    SMediumRecord& flow = data->problem.boundary.media[0];
    flow.kind = kMediumMassFlow;
    flow.quantity = w;
    flow.specificHeat = c;
    flow.efficiency = f;
    flow.heatPower = p;
    data->duration = 60.0;
    data->stepCount = 6;
    Recorder recorder;
    recorder.Attach(*data);
    ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    for (std::size_t k = 0; k < recorder.steps.size(); ++k)
    {
        const SCoolingStepResult& s = recorder.steps[k];
        EXPECT_NEAR(s.mediumTemperatures[0], 20.0 + f * (p - s.meanHeatFlows[0]) / (w * c), 1e-9);
        EXPECT_GT(s.mediumTemperatures[0], 20.0);
        if (k == 0)
            continue;
        const double dt = s.time - recorder.steps[k - 1].time;
        const double lost = slabHeat(data->problem, recorder.steps[k - 1].temperatures) -
                            slabHeat(data->problem, s.temperatures);
        EXPECT_NEAR(w * c * (s.mediumTemperatures[0] - 20.0) / f * dt, lost, 1e-9 * lost) << "step " << k;
    }
}

TEST(SolverMedia, TanksAndFlowsAgreeWithTheOneDimensionalReference)
{
    // A strip 20 mm thick and 200 mm wide from 850 °C, its ends insulated: 1500 W m-2 K-1 into
    // a tank or flow on the face x = 20 mm, in one case 500 W m-2 K-1 into 20 °C on the face
    // x = 0 as well. Per m of strip, against the one-dimensional reference (mediumreference.h):
    // the medium's end temperature and the heat each face gave off; the medium between its
    // start and the hottest surface whenever no power is added; the step's heat the body lost,
    // all of it taken by the faces' flows. A small tank or flow swung or diverged when its
    // temperature was set from the last iterate, and a tank beside another medium took up less
    // than its face gave off.
    using mediumreference::SMedium;
    constexpr double kThick = 0.02, kWide = 0.2, kCp = 1900.0;
    const struct
    {
        const char*    name;
        SMedium::EKind kind;
        double         quantity;  ///< kg or kg/s, per m of strip
        double         power;     ///< W
        bool           secondFace;
    } cases[] = {{"tank beside a medium of its own", SMedium::Tank, 2.0, 0.0, true},
                 {"small tank", SMedium::Tank, 0.2, 0.0, false},
                 {"tank with power", SMedium::Tank, 2.0, 3000.0, false},
                 {"flow", SMedium::Flow, 0.01, 0.0, false},
                 {"small flow", SMedium::Flow, 0.001, 0.0, false}};
    const Mesh mesh = RectangleMesh(Kind::Quad4, 10, 1, kThick, kWide);
    for (const auto& c : cases)
    {
        mediumreference::SBody body;
        body.size = kThick;
        body.extent = kWide;
        body.properties = [](double) { return mediumreference::SProperties{7800.0 * 500.0, 40.0}; };
        SMedium bath;
        bath.alpha = [](double) { return 500.0; };
        SMedium medium;
        medium.kind = c.kind;
        medium.capacity = c.quantity * kCp;
        medium.power = c.power;
        medium.alpha = [](double) { return 1500.0; };
        body.faces = {c.secondFace ? bath : SMedium{}, medium};
        const std::vector<mediumreference::SState> reference = mediumreference::Run(body, 120.0, 100, 0.01, 100);

        for (bool adaptive : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (adaptive ? ", adaptive steps" : ", 12 fixed steps"));
            auto data = std::make_unique<STempFemData>();
            const auto at = [](double aX) { return [aX](double x, double) { return std::fabs(x - aX) < 1e-12; }; };
            SetProblem(*data, mesh, kTempFemPlane, 850.0, EdgesWhere(mesh, at(kThick), 1), 0.0, 0.0, 20.0);
            STempFemProblem& p = data->problem;
            if (c.secondFace)
                for (const SBoundaryRecord& r : EdgesWhere(mesh, at(0.0), 0))
                    p.boundary.records.push_back(r);
            p.boundary.heatTransfer = {Constant(500.0), Constant(1500.0)};
            p.boundary.emissivity = {Constant(0.0), Constant(0.0)};
            SMediumRecord m = Ramp(20.0, 20.0);
            m.kind = c.kind == SMedium::Tank ? kMediumMass : kMediumMassFlow;
            m.quantity = c.quantity;
            m.specificHeat = kCp;
            m.efficiency = 1.0;
            m.heatPower = c.power;
            p.boundary.media = {Ramp(20.0, 20.0), m};
            data->duration = 120.0;
            data->stepCount = 12;
            data->stepMode = adaptive ? kTempFemAdaptiveSteps : kTempFemFixedSteps;
            data->allowedTemperatureChange = 15.0;
            data->growthRatio = 2.0;
            Recorder recorder;
            recorder.Attach(*data);
            ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
            EXPECT_TRUE(data->unconvergedSteps.empty());

            // Each face's heat over a step is its own share of the step's: the step's heat is
            // its start and end flows weighed as the scheme weighs them, and each face's is its
            // own start (its end flow of the step before; none from rest) and end flows so
            // weighed.
            double faceHeat[2] = {}, previous = 0.0, hottest = 0.0, start[2] = {};
            for (const SCoolingStepResult& s : recorder.steps)
            {
                if (s.stepIndex < 0)
                    continue;
                const double dt = s.time - previous;
                previous = s.time;
                double mean[2] = {}, end[2] = {};
                for (std::size_t e = 0; e < p.boundary.records.size(); ++e)
                {
                    mean[p.boundary.records[e].medium] += s.meanHeatFlows[e];
                    end[p.boundary.records[e].medium] += s.endHeatFlows[e];
                }
                const double weight = (mean[0] + mean[1] - start[0] - start[1]) / (end[0] + end[1] - start[0] - start[1]);
                for (int f = 0; f < 2; ++f)
                {
                    EXPECT_NEAR(mean[f], start[f] + weight * (end[f] - start[f]), 1e-9 * std::fabs(end[0]) + 1e-9)
                        << "face " << f << " at " << s.time << " s";
                    faceHeat[f] -= mean[f] * dt;
                    start[f] = end[f];
                }
                hottest = std::max(hottest, *std::max_element(s.temperatures.begin(), s.temperatures.end()));
                if (c.power == 0.0)
                {
                    // Without power, no warmer than the body ever was.
                    EXPECT_GE(s.mediumTemperatures[1], 20.0 - 1e-9) << "at " << s.time << " s";
                    EXPECT_LE(s.mediumTemperatures[1], hottest + 1e-9) << "at " << s.time << " s";
                }
            }
            const double lost = slabHeat(p, recorder.steps.front().temperatures) - slabHeat(p, recorder.steps.back().temperatures);
            EXPECT_NEAR(faceHeat[0] + faceHeat[1], lost, 1e-9 * lost) << "the faces' heat is what the body lost";
            // A tank's gain is its face's heat and its power.
            const SCoolingStepResult& last = recorder.steps.back();
            if (c.kind == SMedium::Tank)
            {
                EXPECT_NEAR(c.quantity * kCp * (last.mediumTemperatures[1] - 20.0), faceHeat[1] + c.power * 120.0,
                            1e-9 * faceHeat[1]);
            }
            // Twelve steps of 10 s across a strip whose own time is 40 s: a few percent.
            const double                   tolerance = adaptive ? 0.01 : 0.03;
            const mediumreference::SState& end = reference.back();
            EXPECT_NEAR(last.mediumTemperatures[1], end.media[1], 0.5 + tolerance * (end.media[1] - 20.0));
            for (int f = c.secondFace ? 0 : 1; f < 2; ++f)
            {
                EXPECT_NEAR(faceHeat[f], end.heatOut[f], tolerance * end.heatOut[f]) << "face " << f;
            }
        }
    }
}

TEST(SolverMedia, NodeFluxesAreThoseOfTheSurfaceNodes)
{
    // Constant coefficient, no radiation: the mean flux of a surface node is h (Tm - T).
    auto data = std::make_unique<STempFemData>();
    setSlab(*data, Kind::Quad4, 700.0);
    data->duration = 20.0;
    data->stepCount = 2;
    ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    const STempFemProblem& p = data->problem;
    ASSERT_EQ(p.output.nodeFluxes.size(), 2u);
    for (const SNodeFlux& f : p.output.nodeFluxes)
    {
        const int node = f.node - 1;
        EXPECT_NEAR(p.nodes[node].x, kW, 1e-12);
        EXPECT_NEAR(f.flux, 700.0 * (20.0 - p.temperatures[node]), 1e-6);
    }
    EXPECT_EQ(p.output.mediumTemperatures.size(), 1u);
}

TEST(SolverSmoothing, QuadraticTriangleSurfaceIsReportedSmoothed)
{
    // One 6-node triangle, edges 1 (nodes 1-2-3) and 2 (3-4-5) on the surface: each mid-side
    // node shows its edge's mean, the shared corner the mean of both, the free corners their
    // edge's mean; node 6 is untouched. The solved field stays as it was.
    Mesh mesh;
    mesh.nodes = {{0, 0}, {0.01, 0}, {0.02, 0}, {0.01, 0.01}, {0, 0.02}, {0, 0.01}};
    STempFemElement e;
    e.material = 1;
    e.nodeCount = 6;
    for (int k = 0; k < 6; ++k)
        e.nodes[k] = k;
    mesh.elements = {e};
    auto data = std::make_unique<STempFemData>();
    SetProblem(*data, mesh, kTempFemPlane, 0.0, {{1, 1, 3, 1.0, 0}, {1, 2, 3, 1.0, 0}}, 0.0, 0.0, 20.0);
    const std::vector<double> t = {100, 130, 160, 220, 400, 300};
    data->problem.initialTemperatures = t;
    data->duration = 0.0;
    ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    const double m1 = (t[0] + t[1] + t[2]) / 3, m2 = (t[2] + t[3] + t[4]) / 3;
    const std::vector<double> expected = {m1, m1, 0.5 * (m1 + m2), m2, m2, t[5]};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(data->problem.temperatures[k], expected[k], 1e-12) << k;
    EXPECT_EQ(data->problem.initialTemperatures, t);
}

TEST(SolverInput, BadInputEndsInItsMessageBeforeAnyStep)
{
    struct Case
    {
        const char*                          name;
        std::function<void(STempFemData&)> spoil;
        int                                  code, message;
    };
    const double nan = std::nan("");
    const Case   cases[] = {
        {"flat element", [](STempFemData& d) { d.problem.nodes[9].y = d.problem.nodes[10].y = 0.0; }, kTempFemFailed, kTempFemMsgJacobian},
        {"clockwise element", [](STempFemData& d) { std::swap(d.problem.elements[3].nodes[1], d.problem.elements[3].nodes[3]); },
         kTempFemFailed, kTempFemMsgJacobian},
        {"node count 5", [](STempFemData& d) { d.problem.elements[0].nodeCount = 5; }, kTempFemFailed, kTempFemMsgElements},
        {"node outside", [](STempFemData& d) { d.problem.elements[2].nodes[2] = 99; }, kTempFemFailed, kTempFemMsgElements},
        {"negative node", [](STempFemData& d) { d.problem.elements[2].nodes[0] = -1; }, kTempFemFailed, kTempFemMsgElements},
        {"no element", [](STempFemData& d) { d.problem.elements.clear(); }, kTempFemFailed, kTempFemMsgElements},
        {"node of no element", [](STempFemData& d) {
             d.problem.nodes.push_back({1.0, 1.0});
             d.problem.initialTemperatures.push_back(850.0);
             d.problem.initialRates.push_back(0.0);
         }, kTempFemFailed, kTempFemMsgElements},
        {"coordinate NaN", [nan](STempFemData& d) { d.problem.nodes[4].y = nan; }, kTempFemFailed, kTempFemMsgNodes},
        {"negative radius", [](STempFemData& d) {
             d.problem.geometry = kTempFemAxisymmetric;
             for (STempFemNode& n : d.problem.nodes)
                 n.x -= 0.01;
         }, kTempFemFailed, kTempFemMsgNodes},
        {"temperature NaN", [nan](STempFemData& d) { d.problem.initialTemperatures[3] = nan; }, kTempFemFailed, kTempFemMsgNodeValues},
        {"temperatures short", [](STempFemData& d) { d.problem.initialTemperatures.pop_back(); }, kTempFemFailed, kTempFemMsgNodeValues},
        {"rate infinite", [](STempFemData& d) { d.problem.initialRates[0] = INFINITY; }, kTempFemFailed, kTempFemMsgNodeValues},
        {"material missing", [](STempFemData& d) { d.problem.elements[5].material = 7; }, kTempFemFailed, kTempFemMsgMaterials},
        {"conductivity 0", [](STempFemData& d) { d.problem.materials.GetMaterial(0).GetThermalProperties(0).conductivity->value = 0.0; },
         kTempFemFailed, kTempFemMsgMaterials},
        {"density negative", [](STempFemData& d) { d.problem.materials.GetMaterial(0).GetThermalProperties(0).density->value = -7800.0; },
         kTempFemFailed, kTempFemMsgMaterials},
        {"specific heat table NaN", [nan](STempFemData& d) {
             FileLib::thermalValue& cp = *d.problem.materials.GetMaterial(0).GetThermalProperties(0).specHeat;
             cp.kind = FileLib::kValueTable;
             cp.Count = 2;
             cp.temperatures = {0.0, 1000.0};
             cp.values = {450.0, nan};
         }, kTempFemFailed, kTempFemMsgMaterials},
        {"specific heat table empty", [](STempFemData& d) {
             d.problem.materials.GetMaterial(0).GetThermalProperties(0).specHeat->kind = FileLib::kValueTable;
         }, kTempFemFailed, kTempFemMsgMaterials},
        {"edge of no element", [](STempFemData& d) { d.problem.boundary.records[0].element = 99; }, kTempFemFailed, kTempFemMsgBoundary},
        {"edge 5 of a quadrilateral", [](STempFemData& d) { d.problem.boundary.records[0].edge = 5; }, kTempFemFailed, kTempFemMsgBoundary},
        {"medium without tables", [](STempFemData& d) { d.problem.boundary.records[0].medium = 1; }, kTempFemFailed, kTempFemMsgBoundary},
        {"negative coefficient", [](STempFemData& d) { d.problem.boundary.heatTransfer[0] = Constant(-10.0); }, kTempFemFailed,
         kTempFemMsgBoundary},
        {"coefficient table NaN", [nan](STempFemData& d) { d.problem.boundary.heatTransfer[0] = Table({0.0, nan}, {1.0, 2.0}); },
         kTempFemFailed, kTempFemMsgBoundary},
        {"table lengths differ", [](STempFemData& d) { d.problem.boundary.emissivity[0] = Table({0.0, 1.0}, {0.5}); }, kTempFemFailed,
         kTempFemMsgBoundary},
        {"medium kind 5", [](STempFemData& d) { d.problem.boundary.media[0].kind = 5; }, kTempFemFailed, kTempFemMsgBoundary},
        {"bath without mass", [](STempFemData& d) {
             d.problem.boundary.media[0].kind = kMediumMass;
             d.problem.boundary.media[0].specificHeat = 4180.0;
         }, kTempFemFailed, kTempFemMsgBoundary},
        {"medium below absolute zero", [](STempFemData& d) { d.problem.boundary.media[0].endTemperature = -300.0; }, kTempFemFailed,
         kTempFemMsgBoundary},
        {"duration NaN", [nan](STempFemData& d) { d.duration = nan; }, kTempFemNoTimeStep, kTempFemMsgNone},
        {"duration negative", [](STempFemData& d) { d.duration = -1.0; }, kTempFemNoTimeStep, kTempFemMsgNone},
        {"start time NaN", [nan](STempFemData& d) { d.startTime = nan; }, kTempFemNoTimeStep, kTempFemMsgNone},
        {"no fixed step", [](STempFemData& d) { d.stepCount = 0; }, kTempFemNoTimeStep, kTempFemMsgNone},
        {"allowed change 0", [](STempFemData& d) {
             d.stepMode = kTempFemAdaptiveSteps;
             d.allowedTemperatureChange = 0.0;
         }, kTempFemNoTimeStep, kTempFemMsgNone},
        {"growth ratio below 1", [](STempFemData& d) {
             d.stepMode = kTempFemAdaptiveSteps;
             d.allowedTemperatureChange = 10.0;
             d.growthRatio = 0.5;
         }, kTempFemNoTimeStep, kTempFemMsgNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto data = std::make_unique<STempFemData>();
        setSlab(*data);
        data->duration = 10.0;
        data->stepCount = 2;
        c.spoil(*data);
        Recorder recorder;
        recorder.Attach(*data);
        int message = -1;
        EXPECT_EQ(TempFem2DSolve(data.get(), 0, &message), c.code);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(recorder.steps.empty());
    }
    int message = -1;
    EXPECT_EQ(TempFem2DSolve(nullptr, 0, &message), kTempFemNoTimeStep);
    EXPECT_EQ(message, kTempFemMsgNone);
}

TEST(SolverLog, WritesOnlyWhileSwitchedOn)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kalorix_log_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::filesystem::path log = "TempFEM2DLog.TXT";

    EXPECT_FALSE(TempFem2DLogIsOn());
    TempFem2DLogText("nothing");
    EXPECT_FALSE(std::filesystem::exists(log));
    TempFem2DLogOn();
    TempFem2DLogText("Initialization of calculation data structures");
    TempFem2DLogDouble("Temperature step:", 20.0);
    TempFem2DLogInt("Section:", 2);
    TempFem2DLogOff();
    TempFem2DLogText("not this");
    std::ifstream in(log);
    std::string   text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Initialization of calculation data structures\nTemperature step: 20.000000000000\nSection: 2\n");
    TempFem2DLogOn();
    TempFem2DLogDelete();
    TempFem2DLogOff();
    EXPECT_FALSE(std::filesystem::exists(log));

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

TEST(SolverMedia, AStepThatSwingsPastItsRangeIsSolvedAgain)
{
    // A strip 20 mm thick from 850 °C, cooled on its face x = 20 mm for 600 s in 10 fixed steps
    // and in adaptive steps, on every element kind: into a fixed medium down to −270 °C at up
    // to 20,000 W m-2 K-1, and into tanks of 0.5 to 5 kg per m with added power from −1 kW to
    // +100 kW. Every step keeps the body within its media (the start's bound is left to the
    // capacity's coupling of the shortest steps: within 0.5 K) and the tank between its start
    // and the surface, moved by its power's own heat P dt / (M c); the tank's gain is what the
    // face gave off and its power; adaptive runs end near the one-dimensional reference. 60 s
    // steps of the scheme's weight 0.75 swung the face below the medium (to below absolute zero
    // at −269 °C, which stopped the run as if a medium cooled by its power), and a tank with
    // any power added overtook the face. A cooler larger than its tank can give still stops
    // the run, and a run that keeps its range is solved once per step.
    using mediumreference::SMedium;
    constexpr double kThick = 0.005, kWide = 0.2, kCp = 1900.0, kDuration = 600.0;
    enum EMend
    {
        Never,   ///< no step leaves the range: solved once per step
        Fixed,   ///< 10 fixed steps swing past it
        Either   ///< a small tank: backward Euler from the start (its exchange outweighs it)
    };
    const struct
    {
        double alpha;   ///< W m-2 K-1
        double medium;  ///< deg C: a fixed medium's, or a tank's start
        double mass;    ///< kg per m of strip; 0: a fixed medium
        double power;   ///< W
        EMend  mend;
        int    code = kTempFemDone;
    } cases[] = {{3000.0, -269.0, 0.0, 0.0, Fixed},    {20000.0, -270.0, 0.0, 0.0, Fixed},
                 {500.0, 20.0, 0.0, 0.0, Never},       {3000.0, 20.0, 0.5, 10.0, Either},
                 {3000.0, 20.0, 2.0, -10.0, Either},   {3000.0, 20.0, 5.0, 1000.0, Fixed},
                 {3000.0, 20.0, 0.5, -1000.0, Either}, {3000.0, 20.0, 2.0, 100000.0, Either},
                 {3000.0, 20.0, 5.0, -100000.0, Either, kTempFemBelowAbsoluteZero}};
    const Material material;
    for (const Kind kind : {Kind::Quad4, Kind::Tri3, Kind::Quad8, Kind::Tri6})
    {
        const Mesh mesh = RectangleMesh(kind, 5, 1, kThick, kWide);
        for (const auto& c : cases)
            for (const bool adaptive : {false, true})
            {
                SCOPED_TRACE(std::string(KindName(kind)) + ", " + std::to_string(c.alpha) + " W/(m2 K) into " +
                             (c.mass > 0.0 ? std::to_string(c.mass) + " kg with " + std::to_string(c.power) + " W"
                                           : std::to_string(c.medium) + " °C") +
                             (adaptive ? ", adaptive steps" : ", 10 fixed steps"));
                auto       data = std::make_unique<STempFemData>();
                const auto face = [](double x, double) { return std::fabs(x - kThick) < 1e-12; };
                SetProblem(*data, mesh, kTempFemPlane, 850.0, EdgesWhere(mesh, face, 0), c.alpha, 0.0, c.medium);
                STempFemProblem& p = data->problem;
                if (c.mass > 0.0)
                {
                    SMediumRecord& m = p.boundary.media[0];
                    m.kind = kMediumMass;
                    m.quantity = c.mass;
                    m.specificHeat = kCp;
                    m.efficiency = 1.0;
                    m.heatPower = c.power;
                }
                data->duration = kDuration;
                data->stepCount = 10;
                data->stepMode = adaptive ? kTempFemAdaptiveSteps : kTempFemFixedSteps;
                data->allowedTemperatureChange = 15.0;
                data->growthRatio = 1.5;
                Recorder recorder;
                recorder.Attach(*data);
                const int code = TempFem2DSolve(data.get(), 0);
                ASSERT_EQ(code, c.code);
                if (code == kTempFemBelowAbsoluteZero)
                {
                    EXPECT_EQ(data->belowAbsoluteZero.medium, 0);
                    continue;
                }
                if (c.mend == Never || (c.mend == Fixed && !adaptive))
                {
                    EXPECT_EQ(data->mendedSteps.empty(), c.mend == Never);
                }

                double previous = 0.0, tank = c.medium, heat = 0.0;
                for (const SCoolingStepResult& s : recorder.steps)
                {
                    if (s.stepIndex < 0)
                        continue;
                    const double dt = s.time - previous;
                    previous = s.time;
                    const auto [coldest, hottest] = std::minmax_element(s.temperatures.begin(), s.temperatures.end());
                    double surfaceLow = HUGE_VAL, surfaceHigh = -HUGE_VAL;
                    for (std::size_t i = 0; i < p.nodes.size(); ++i)
                        if (face(p.nodes[i].x, p.nodes[i].y))
                            surfaceLow = std::min(surfaceLow, s.temperatures[i]),
                            surfaceHigh = std::max(surfaceHigh, s.temperatures[i]);
                    if (c.mass == 0.0)
                    {
                        EXPECT_GE(*coldest, c.medium - 1e-6) << "at " << s.time << " s";
                        if (!adaptive)
                        {
                            EXPECT_LE(*hottest, 850.0 + 1e-6) << "at " << s.time << " s";
                        }
                    }
                    else
                    {
                        const double own = c.power * dt / (c.mass * kCp), t = s.mediumTemperatures[0];
                        EXPECT_GE(t, std::min(tank, surfaceLow) + std::min(own, 0.0) - 1e-9) << "at " << s.time << " s";
                        EXPECT_LE(t, std::max(tank, surfaceHigh) + std::max(own, 0.0) + 1e-9) << "at " << s.time << " s";
                        tank = t;
                        for (const double mean : s.meanHeatFlows)
                            heat -= mean * dt;
                    }
                }
                if (c.mass == 0.0)
                {
                    if (c.medium < 0.0)
                    {
                        EXPECT_NEAR(recorder.steps.back().temperatures.front(), c.medium, 0.01);
                    }
                    continue;
                }
                // The tank's balance: M c ΔT = the heat the face gave off + P t.
                EXPECT_NEAR(c.mass * kCp * (tank - 20.0), heat + c.power * kDuration,
                            1e-9 * (std::fabs(heat) + std::fabs(c.power) * kDuration));
                if (!adaptive)
                    continue;
                mediumreference::SBody body;
                body.size = kThick;
                body.extent = kWide;
                body.properties = [&material](double) {
                    return mediumreference::SProperties{material.rho * material.cp, material.k};
                };
                SMedium medium;
                medium.kind = SMedium::Tank;
                medium.capacity = c.mass * kCp;
                medium.power = c.power;
                medium.alpha = [&c](double) { return c.alpha; };
                body.faces = {SMedium{}, medium};
                const mediumreference::SState end = mediumreference::Run(body, kDuration, 100, 0.05, 1000).back();
                EXPECT_NEAR(tank, end.media[1], 2.0 + 0.01 * std::fabs(end.media[1] - 20.0));
            }
    }
}
