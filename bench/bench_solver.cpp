// The transient temperature solver with the program's sparse solver and the band elimination
// side by side, each run in a child process of its own so that its peak memory is its own:
//  - the whole cooling calculation of the largest template, Rail136RE (2,767 nodes): water 90 s in
//    90 steps, then still air 1800 s in 180 steps, the document's default steel;
//  - a round bar of 100 mm quenched from 850 deg C in a water-like medium (boiling curve as
//    coefficient table, 20 deg C) for 600 s, steel with temperature-dependent properties,
//    quarter section (plane, quadrilaterals and a fan of triangles at the centre) of about
//    2,000 and 20,000 nodes; fixed steps of 1 s (2,000 nodes) or 2 s (20,000 nodes), and adaptive
//    steps (allowed change 20 K, ratio 1.5).
// Counters: nodes, steps, seconds of each solver (set-up and renumbering included), band over
// sparse time, each child's peak resident memory, the largest difference of the two solvers'
// node temperatures over every stored step relative to the band elimination's, and for the bars
// the factorisations each solver made.
#include "project/document.h"
#include "thermal/cooling/coolingcalc.h"
#include "thermal/solver/tempfemsolver.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace
{
struct Counts
{
    int   steps = 0;
    FILE* temperatures = nullptr;  ///< every step's node temperatures, for the comparison
};

int countStep(const std::vector<double>& aTemperatures, const STempFemOutput&, void* aUser, double, int, int aStep)
{
    Counts& counts = *static_cast<Counts*>(aUser);
    if (aStep >= 0)
    {
        ++counts.steps;
        fwrite(aTemperatures.data(), sizeof(double), aTemperatures.size(), counts.temperatures);
    }
    return 1;
}

std::unique_ptr<FileLib::thermalValue> table(std::vector<double> aT, std::vector<double> aV)
{
    auto v = std::make_unique<FileLib::thermalValue>();
    v->kind = FileLib::kValueTable;
    v->Count = static_cast<int>(aT.size());
    v->temperatures = std::move(aT);
    v->values = std::move(aV);
    return v;
}

/// Quarter of a round bar of radius aR: aRings rings of aSectors cells, the innermost ring a fan
/// of triangles; the arc is the surface (medium 0).
void setBar(STempFemData& aData, int aRings, int aSectors, double aR)
{
    STempFemProblem& p = aData.problem;
    p.geometry = kTempFemPlane;
    p.nodes.push_back({0.0, 0.0});
    const auto node = [&](int i, int j) { return 1 + (i - 1) * (aSectors + 1) + j; };  // ring i >= 1
    for (int i = 1; i <= aRings; ++i)
        for (int j = 0; j <= aSectors; ++j)
        {
            const double r = aR * i / aRings, phi = 0.5 * std::numbers::pi * j / aSectors;
            p.nodes.push_back({r * std::cos(phi), r * std::sin(phi)});
        }
    for (int j = 0; j < aSectors; ++j)
    {
        STempFemElement e;
        e.material = 1;
        e.nodeCount = 3;
        e.nodes = {0, node(1, j), node(1, j + 1)};
        p.elements.push_back(e);
    }
    for (int i = 1; i < aRings; ++i)
        for (int j = 0; j < aSectors; ++j)
        {
            STempFemElement e;
            e.material = 1;
            e.nodeCount = 4;
            e.nodes = {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
            p.elements.push_back(e);
            if (i + 1 == aRings)
                p.boundary.records.push_back({static_cast<int>(p.elements.size()), 2, 2, 1.0, 0});
        }
    p.initialTemperatures.assign(p.nodes.size(), 850.0);
    p.initialRates.assign(p.nodes.size(), 0.0);

    SCoefficientTable water;
    water.kind = 1;
    water.temperatures = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    water.values = {800, 3000, 7000, 8500, 5000, 2200, 1000, 600, 450, 400};
    p.boundary.heatTransfer = {water};
    p.boundary.emissivity = {SCoefficientTable{}};
    SMediumRecord medium;
    medium.startTemperature = medium.endTemperature = 20.0;
    p.boundary.media = {medium};

    auto steel = std::make_unique<FileLib::CFFLMaterial>();
    steel->Order = 1;
    FileLib::thermalProperties& t = steel->AddThermalProperties();
    t.specHeat = table({20, 200, 400, 600, 700, 750, 800, 900}, {460, 510, 570, 660, 720, 690, 610, 620});
    t.density = table({20, 900}, {7850, 7620});
    t.conductivity = table({20, 200, 400, 600, 800, 900}, {46, 44, 39, 33, 27, 27});
    p.materials.AddMaterial(std::move(steel));
}

/// What one run in a child process measured.
struct Measured
{
    bool   ok = false;
    double seconds = 0.0;
    int    steps = 0;
    int    nodes = 0;
    int    factorisations = 0;  ///< of the bar's linear solver, all sections
    double peakMB = 0.0;
};

/// Runs aRun in a child process: its time, steps and nodes come back through a pipe, its peak
/// resident memory from the kernel's account of the child; the temperatures it writes to
/// aTemperatures stay in that (shared) file.
Measured inChild(const std::function<Measured()>& aRun, FILE* aTemperatures)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        const Measured m = aRun();
        fflush(aTemperatures);
        const ssize_t written = write(fds[1], &m, sizeof m);
        _exit(written == static_cast<ssize_t>(sizeof m) ? 0 : 1);
    }
    close(fds[1]);
    Measured m;
    const bool read_ok = child > 0 && read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
    close(fds[0]);
    int     status = 0;
    rusage usage{};
    if (child > 0)
        wait4(child, &status, 0, &usage);
    if (!read_ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    m.peakMB = usage.ru_maxrss / 1024.0;
    return m;
}

double secondsSince(std::chrono::steady_clock::time_point aStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

Measured coolBar(int aRings, int aSectors, bool aAdaptive, int aFixedSteps, ELinearSolver aSolver, FILE* aTemperatures)
{
    const auto start = std::chrono::steady_clock::now();
    auto       data = std::make_unique<STempFemData>();
    setBar(*data, aRings, aSectors, 0.05);
    data->duration = 600.0;
    data->stepMode = aAdaptive ? kTempFemAdaptiveSteps : kTempFemFixedSteps;
    data->stepCount = aFixedSteps;
    data->allowedTemperatureChange = 20.0;
    data->growthRatio = 1.5;
    data->linearSolver = aSolver;
    Counts counts;
    counts.temperatures = aTemperatures;
    data->stepCallback = &countStep;
    data->stepUserData = &counts;
    Measured m;
    m.ok = TempFem2DSolve(data.get(), 0) == kTempFemDone;
    m.seconds = secondsSince(start);
    if (const ILinearSolver* solver = data->solverCache.solver.get())
        m.factorisations = solver->GetFactorisations();
    m.steps = counts.steps;
    m.nodes = static_cast<int>(data->problem.nodes.size());
    return m;
}

/// One section of aSeconds in aSteps steps: water (boiling curve, 20 deg C) or still air.
std::unique_ptr<CCoolingSection22> section(bool aWater, double aSeconds, int aSteps)
{
    auto s = std::make_unique<CCoolingSection22>();
    InitDefaultCoolingSection(*s);
    s->duration = aSeconds;
    s->stepCount = aSteps;
    if (aWater)
    {
        CCoolingMedium22& m = s->medium;
        m.heatTransferModel = CCoolingMedium::kCoefficients;
        m.alphaTemperatures.RemoveAll();
        m.alphas.RemoveAll();
        for (auto [t, a] : {std::pair{40, 755}, {100, 1579}, {200, 9886}, {300, 9886}, {600, 155}, {1000, 219}})
        {
            m.alphaTemperatures.Add(t);
            m.alphas.Add(a);
        }
        m.startTemperature = m.endTemperature = 20.0;
    }
    return s;
}

Measured coolRail(ELinearSolver aSolver, FILE* aTemperatures)
{
    const auto start = std::chrono::steady_clock::now();
    CShape3153 rail;
    for (int s = 0; s < 4; ++s)
        rail.sides.Add(std::make_unique<CSide22>());
    rail.SetKindDefaults(kShapeRail136RE, 0);
    rail.initialTemperature = 850.0;
    for (int s = 0; s < rail.GetSideCount(); ++s)
    {
        CSide22& side = *rail.GetSide(s);
        side.RemoveAllSections();
        side.AddSection(section(true, 90.0, 90));
        side.AddSection(section(false, 1800.0, 180));
    }
    CDurenoxDoc          doc;
    SCoolingCalcSettings settings;
    settings.dataFolder = KALORIX_SOURCE_DATA;
    settings.databaseFolder = settings.dataFolder / "Database";
    settings.linearSolver = aSolver;
    CCoolingCalc calc(doc, rail, settings);
    struct : IProgress
    {
        void Start(int, const CString&) override {}
        void SetPosition(int) override {}
        void Step() override {}
        void End() override {}
    } progress;
    const std::atomic<bool> cancel{false};
    Measured                m;
    m.ok = calc.Run(progress, cancel).status == SCoolingRunResult::kDone && calc.StoreResults(doc) &&
           doc.projects.GetSize() == 1;
    m.seconds = secondsSince(start);
    if (m.ok)
    {
        m.nodes = doc.projects[0]->nodes.GetSize();
        m.steps = doc.projects[0]->timeSteps.GetSize() - 1;
        for (int i = 0; i < m.nodes; ++i)
        {
            const auto& t = doc.projects[0]->nodes[i]->temperatures;
            for (int s = 0; s < t.GetSize(); ++s)
                fwrite(&t[s], sizeof(double), 1, aTemperatures);
        }
    }
    return m;
}

/// The largest difference between the temperatures of two runs relative to the second's; -1
/// when the runs wrote different counts.
double worstRelativeDifference(FILE* aA, FILE* aB)
{
    rewind(aA);
    rewind(aB);
    double       worst = 0.0;
    double       a[4096], b[4096];
    std::size_t  count = 0;
    do
    {
        count = fread(a, sizeof(double), 4096, aA);
        if (fread(b, sizeof(double), 4096, aB) != count)
            return -1.0;
        for (std::size_t i = 0; i < count; ++i)
            worst = std::max(worst, std::fabs(a[i] - b[i]) / std::fabs(b[i]));
    } while (count > 0);
    return worst;
}

using Run = std::function<Measured(ELinearSolver, FILE*)>;

/// Both solvers on aRun, one child each; the counters compare them.
void sideBySide(benchmark::State& aState, const Run& aRun)
{
    Measured sparse, band;
    FILE *   sparseT = tmpfile(), *bandT = tmpfile();
    for (auto _ : aState)
    {
        sparse = inChild([&] { return aRun(ELinearSolver::Sparse, sparseT); }, sparseT);
        band = inChild([&] { return aRun(ELinearSolver::Band, bandT); }, bandT);
    }
    const double worst = worstRelativeDifference(sparseT, bandT);
    fclose(sparseT);
    fclose(bandT);
    if (!sparse.ok || !band.ok || worst < 0.0)
    {
        aState.SkipWithError("a run did not finish");
        return;
    }
    aState.counters["nodes"] = sparse.nodes;
    aState.counters["steps"] = sparse.steps;
    aState.counters["sparse_s"] = sparse.seconds;
    aState.counters["band_s"] = band.seconds;
    aState.counters["band_over_sparse"] = band.seconds / sparse.seconds;
    aState.counters["sparse_peak_MB"] = sparse.peakMB;
    aState.counters["band_peak_MB"] = band.peakMB;
    aState.counters["worst_relative_difference"] = worst;
    if (sparse.factorisations > 0)
    {
        aState.counters["sparse_factorisations"] = sparse.factorisations;
        aState.counters["band_factorisations"] = band.factorisations;
    }
}

void BM_CoolRail136RE(benchmark::State& aState)
{
    sideBySide(aState, coolRail);
}

void BM_CoolRoundBar(benchmark::State& aState)
{
    const int  rings = static_cast<int>(aState.range(0)), sectors = static_cast<int>(aState.range(1));
    const bool adaptive = aState.range(2) != 0;
    const int  fixedSteps = static_cast<int>(aState.range(3));
    sideBySide(aState, [&](ELinearSolver aSolver, FILE* aTemperatures) {
        return coolBar(rings, sectors, adaptive, fixedSteps, aSolver, aTemperatures);
    });
}
} // namespace

BENCHMARK(BM_CoolRail136RE)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// rings, sectors, adaptive, fixed step count
BENCHMARK(BM_CoolRoundBar)->Args({40, 48, 0, 600})->Args({40, 48, 1, 0})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CoolRoundBar)->Args({128, 155, 0, 300})->Args({128, 155, 1, 0})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
