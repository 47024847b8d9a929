// The pass-by-pass microstructure calculation of a long continuous plate schedule: 100 passes,
// each a run of the austenite model with its precipitation, recrystallisation and growth.
#include "rolling/passcalc.h"
#include "rolling/schedulegrid.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
/// 250 mm plate rolled 3 % per pass from 1150 °C down to 900 °C, the speeds from the last
/// stand's 5 m/s by constant flow.
SRollingBlock hundredPasses()
{
    SRollingBlock block;
    for (int k = 1; k <= kMaxScheduleRows; ++k)
    {
        SPassRow row;
        row[kDistance] = 5.0;
        row[kRollingTemperature] = 1150.0 - 2.5 * (k - 1);
        row[kTemperatureBeforeNext] = row[kRollingTemperature] - 2.0;
        row[kThickness] = 0.25 * std::pow(0.97, k);
        row[kWidth] = 0.6;
        row[kRollDiameter] = 0.8;
        block.CurrentTable().push_back(row);
    }
    RecomputeSchedule(block, SRollingPageValues(), {});
    return block;
}
} // namespace

static void BM_HundredPassSchedule(benchmark::State& state)
{
    const SRollingBlock block = hundredPasses();
    for (auto _ : state)
    {
        const SPassRun run = CalculatePasses(RollingPasses(block, SRollingPageValues()), {1180.0, 400.0, 0.0});
        if (run.Failed() || run.results.size() != kMaxScheduleRows)
        {
            state.SkipWithError("the schedule did not calculate");
            break;
        }
        benchmark::DoNotOptimize(run.grainSize);
    }
    state.SetItemsProcessed(state.iterations() * kMaxScheduleRows);
}
BENCHMARK(BM_HundredPassSchedule)->Unit(benchmark::kMicrosecond);
