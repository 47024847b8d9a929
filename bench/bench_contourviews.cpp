// The property contour pane of a 20,000-node section (a 100 x 200 node grid of quadrilaterals,
// some nodes without result): its plot model built from the record, and the pane's picture
// drawn off screen at 640 x 300 pixels as the report takes it (headless EGL, no display).
#include "contour/plot/offscreensurface.h"
#include "project/fem2d/femproject.h"
#include "results/core/contourmanagerex.h"
#include "results/core/contourpanes.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/headlessgl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kColumns = 100, kRows = 200;  // nodes along x and y: 20,000

/// A 20 x 40 mm section hardened at its rim; every 97th node has no result.
const C2DFEMProject25& section()
{
    static const std::unique_ptr<C2DFEMProject25> record = [] {
        auto r = std::make_unique<C2DFEMProject25>();
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i)
            {
                auto node = std::make_unique<C2DNode23>();
                node->x = 0.02 * i / (kColumns - 1);
                node->y = 0.04 * j / (kRows - 1);
                const double rim = std::min({node->x, 0.02 - node->x, node->y, 0.04 - node->y});
                node->quench.HV = r->nodes.GetSize() % 97 == 0 ? -1.0 : 250.0 + 400.0 * std::exp(-rim / 0.002);
                r->nodes.Add(std::move(node));
            }
        for (int j = 0; j + 1 < kRows; ++j)
            for (int i = 0; i + 1 < kColumns; ++i)
            {
                auto      element = std::make_unique<C2DElement>();
                const int n = j * kColumns + i + 1;
                for (int number : {n, n + 1, n + 1 + kColumns, n + kColumns})
                    element->nodes.Add(number);
                r->elements.Add(std::move(element));
            }
        r->hasQuenchResults = 1;
        return r;
    }();
    return *record;
}

std::vector<double> hardness(const C2DFEMProject25& aRecord)
{
    std::vector<double> values;
    for (int i = 0; i < aRecord.nodes.GetSize(); ++i)
        values.push_back(QuantityNodeValue(*aRecord.nodes[i], 5));
    return values;
}

void BM_PaneModel(benchmark::State& state)
{
    const C2DFEMProject25&    record = section();
    const std::vector<double> values = hardness(record);
    for (auto _ : state)
    {
        SPaneModel pane = BuildPaneModel(record, values);
        benchmark::DoNotOptimize(pane.model.get());
    }
    state.counters["nodes"] = record.nodes.GetSize();
}
BENCHMARK(BM_PaneModel)->Unit(benchmark::kMillisecond);

void BM_PanePicture(benchmark::State& state)
{
    HeadlessGl gl;
    if (!gl.Open(640, 300))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    FakePlotWindow    window(640, 300);
    CContourManagerEx plot;
    if (!plot.Create(&window))
    {
        state.SkipWithError("the plot could not bind");
        return;
    }
    SPaneModel pane = BuildPaneModel(section(), hardness(section()));
    plot.SetModel(std::move(pane.model), nullptr, nullptr, nullptr);
    plot.WaitForPreparation();
    window.RunPosted();
    for (auto _ : state)
    {
        ContourSpace::CPlotPicture picture;
        if (!plot.RenderToBitmap(640, 300, picture))
        {
            state.SkipWithError("the picture could not be rendered");
            return;
        }
        benchmark::DoNotOptimize(picture.rgb.data());
    }
}
BENCHMARK(BM_PanePicture)->Unit(benchmark::kMillisecond);
} // namespace
