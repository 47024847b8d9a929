// Whole graphs: layout and drawing of 4 subsets × 10 curves × 2,000 points into a picture
// (the image backend under a display; the recording backend without the GUI), and the nearest
// curve to the cursor over 100,000 points.
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#ifdef KALORIX_BENCH_GRAPH_IMAGE
#include "ui/draw/wxdraw.h"

#include <wx/image.h>
#endif

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
/// aSubsets subsets at the four places, each with aCurves curves of aPoints points.
std::unique_ptr<C2DGraphSet> MakeSet(int aSubsets, int aCurves, int aPoints)
{
    auto set = std::make_unique<C2DGraphSet>();
    set->SetTitle(L"Kalení");
    set->SetSubtitle(L"Teploty v průřezu");
    set->SetXTitle(L"Čas|s");
    set->SetXGrid(true);
    for (int s = 0; s < aSubsets; ++s)
    {
        auto* subset = new C2DGraphSubSet;
        subset->SetTitle(L"Veličina|j");
        subset->SetMainGrid(true);
        switch (s % 4)
        {
        case 0: set->SetLeftTopSubSet(subset); break;
        case 1: set->SetRightTopSubSet(subset); break;
        case 2: set->SetLeftBottomSubSet(subset); break;
        default: set->SetRightBottomSubSet(subset); break;
        }
        for (int c = 0; c < aCurves; ++c)
        {
            auto* points = new CObArray;
            for (int i = 0; i < aPoints; ++i)
            {
                const double t = i * 0.05;
                points->Add(new C2DPoint(t, 800 * std::exp(-t / (5 + c + s)) + 20 * std::sin(t * (c + 1))));
            }
            _2D_GRAPH_DATA data;
            data.points = points;
            data.colour = RGB(40 * c % 256, 60 * s % 256, 200);
            data.markType = 0;
            subset->AddGraph(data);
        }
    }
    return set;
}

void MapPage(CDC& aDC, int aWidth, int aHeight)
{
    aDC.SetMapMode(MM_ANISOTROPIC);
    aDC.SetWindowExt(2000, -2000);
    aDC.SetViewportExt(aWidth, aHeight);
}
} // namespace

static void BM_DrawFourSubsetsOfTenCurvesOf2000Points(benchmark::State& state)
{
    auto set = MakeSet(4, 10, 2000);
    for (auto _ : state)
    {
#ifdef KALORIX_BENCH_GRAPH_IMAGE
        CImageCanvas canvas(1200, 900);
        CDC&         dc = canvas.DC();
#else
        CRecordingDevice device;
        device.m_keep = false;
        CDC dc(device);
#endif
        MapPage(dc, 1200, 900);
        set->Draw(&dc, CRect(0, 0, 2000, -2000));
        if (!set->IsLayoutValid())
            state.SkipWithError("layout failed");
#ifdef KALORIX_BENCH_GRAPH_IMAGE
        benchmark::DoNotOptimize(canvas.Finish());
#endif
    }
    state.SetItemsProcessed(state.iterations() * 4 * 10 * 2000);
}
BENCHMARK(BM_DrawFourSubsetsOfTenCurvesOf2000Points)->Unit(benchmark::kMillisecond);

// The same on the recording backend: the layout, axes and curve walks without the pixels.
static void BM_DrawFourSubsetsOfTenCurvesOf2000PointsRecorded(benchmark::State& state)
{
    auto set = MakeSet(4, 10, 2000);
    for (auto _ : state)
    {
        CRecordingDevice device;
        device.m_keep = false;
        CDC dc(device);
        MapPage(dc, 1200, 900);
        set->Draw(&dc, CRect(0, 0, 2000, -2000));
        benchmark::DoNotOptimize(device.m_calls);
    }
    state.SetItemsProcessed(state.iterations() * 4 * 10 * 2000);
}
BENCHMARK(BM_DrawFourSubsetsOfTenCurvesOf2000PointsRecorded)->Unit(benchmark::kMillisecond);

static void BM_FindNearestGraphOver100000Points(benchmark::State& state)
{
    auto             set = MakeSet(1, 10, 10000);
    CRecordingDevice device;
    device.m_keep = false;
    CDC dc(device);
    MapPage(dc, 1200, 900);
    set->Draw(&dc, CRect(0, 0, 2000, -2000));
    const CRect& U = set->GetUpperRect();
    int          step = 0;
    for (auto _ : state)
    {
        CPoint   point;
        double   distance = 0;
        C2DPoint value;
        int      index = 0;
        CString  text;
        const int x = U.left + (step * 37) % (U.right - U.left);
        const int y = U.bottom + (step * 53) % (U.top - U.bottom);
        ++step;
        benchmark::DoNotOptimize(set->FindNearestGraph(&dc, x, y, &point, &distance, &value, &index, text));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FindNearestGraphOver100000Points)->Unit(benchmark::kMicrosecond);

