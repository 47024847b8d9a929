// The tempering-curves panel of the diagram result: one rebuild runs the tempering model at
// 100, 110, … °C up to Ac1 (about 60 runs) on a new project's quenched and tempered curve.
#include "graph2d/labelmanager.h"
#include "project/document.h"
#include "project/resultwindows.h"
#include "results/core/resultpanels.h"

#include <benchmark/benchmark.h>

static void BM_TemperingCurvesPanel(benchmark::State& aState)
{
    CDurenoxDoc doc;
    doc.CreateDefaultCurve();
    doc.config.currentSteel = 0;
    doc.config.currentCoolingCurve = 0;
    doc.metalurg.Copy(*doc.computedMetalurgs[0]);
    doc.steels[0]->SetToMetal(doc.metalurg);
    doc.curves[0]->temperMode = 1;  // 500 °C for 1 h
    doc.RecalcTemperingCondition(true, 0);
    if (doc.temperResult != 1)
    {
        aState.SkipWithError("the curve was not tempered");
        return;
    }
    aState.counters["Ac1"] = doc.metalurg.GetContext()->Ac1;
    const std::shared_ptr<const SCurveRun> run = doc.TakeCurveRun(0, {});
    CLabelManager                          page;
    for (auto _ : aState)
    {
        // A rebuild starts from an empty page, as the view's does.
        while (page.GetLabelCount() > 0)
            page.RemoveLabel(0);
        ShowTemperingCurves(page, *run, 0, doc.detailBuffer);
        benchmark::DoNotOptimize(page.GetLabelCount());
    }
    aState.counters["labels"] = page.GetLabelCount();
}
BENCHMARK(BM_TemperingCurvesPanel)->Unit(benchmark::kMillisecond);
