// The workbook export of a graph page: 20 curves of 10,000 points planned and written as an
// .xlsx file with its data sheet and chart sheet, and the plan alone.
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/linechart.h"
#include "graph2d/workbookexport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace
{
constexpr int Curves = 20;
constexpr int Points = 10000;

/// A page with one graph label of Curves cooling-like curves of Points points each.
struct SPage
{
    CLabelManager page;
    C2DLabel*     label = new C2DLabel(&page);

    SPage()
    {
        page.AddLabel(label, false);
        C2DGraphSet* set = label->GetGraphSet();
        set->SetXTitle(L"Čas|s");
        set->SetXRange(0, Points);
        auto* subset = new C2DGraphSubSet;
        subset->SetTitle(L"Teplota|°C");
        subset->SetYRange(0, 900);
        set->SetLeftTopSubSet(subset);
        for (int c = 0; c < Curves; ++c)
        {
            auto* points = new CObArray;
            points->Reserve(Points);
            for (int i = 0; i < Points; ++i)
                points->Add(new C2DPoint(i * 0.5, 20 + 860 * std::exp(-i * (c + 1) * 1e-4)));
            _2D_GRAPH_DATA data;
            data.name = CString(L"Bod ") + CString::FromUtf8(std::to_string(c + 1));
            data.points = points;
            data.markType = c % 2 ? CMark::FilledCircle : CMark::None;
            subset->AddGraph(data);
        }
    }
};
} // namespace

static void BM_WorkbookOf20CurvesOf10000Points(benchmark::State& state)
{
    SPage                       page;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kalorix-bench-workbook.xlsx";
    for (auto _ : state)
        WriteWorkbook(PlanWorkbook({page.label}), file);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_WorkbookOf20CurvesOf10000Points)->Unit(benchmark::kMillisecond);

static void BM_WorkbookPlanOf20CurvesOf10000Points(benchmark::State& state)
{
    SPage page;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanWorkbook({page.label}));
}
BENCHMARK(BM_WorkbookPlanOf20CurvesOf10000Points)->Unit(benchmark::kMillisecond);
