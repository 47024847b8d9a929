// The graph library's heavy paths: a long line chart zoomed far in, clipping a polygon of many
// vertices, and reading many long curves from the stored form.
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/polygon.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
CObArray* SinePoints(int aCount, double aPhase)
{
    auto* points = new CObArray;
    points->Reserve(aCount);
    for (int i = 0; i < aCount; ++i)
        points->Add(new C2DPoint(i, 500 + 400 * std::sin(i * 0.001 + aPhase)));
    return points;
}

/// A polygon of aVertices vertices winding once round (0, 0), star-shaped, with radii from 0.5 to 1.
CPolygon Star(int aVertices)
{
    CPolygon polygon;
    for (int i = 0; i < aVertices; ++i)
    {
        const double a = 2 * std::numbers::pi * i / aVertices;
        const double r = 0.75 + 0.25 * std::sin(37.0 * a);
        polygon.AddVertex(C2DPoint(r * std::cos(a), r * std::sin(a)));
    }
    return polygon;
}
} // namespace

static void BM_LineChartOfAMillionPointsZoomedToOnePercent(benchmark::State& state)
{
    C2DGraphSet set;
    auto*       subset = new C2DGraphSubSet;
    set.SetLeftTopSubSet(subset);
    _2D_GRAPH_DATA data;
    data.points = SinePoints(1000000, 0.0);
    C2DGraph* chart = subset->AddGraph(data);
    set.SetXRange(0, 1000000);
    subset->SetYRange(0, 1000);
    set.PushXZoom({495000, 505000, 1.0});  // 1 % of the points in view

    CRecordingDevice device;
    device.m_keep = false;
    CDC dc(device);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(1000, 800);
    for (auto _ : state)
    {
        device.m_calls = 0;
        chart->Draw(&dc, 200, -200, 1800, -1800);
        benchmark::DoNotOptimize(device.m_calls);
    }
    state.counters["primitives"] = static_cast<double>(device.m_calls);
}
BENCHMARK(BM_LineChartOfAMillionPointsZoomedToOnePercent)->Unit(benchmark::kMillisecond);

static void BM_IntersectPolygonOf10000Vertices(benchmark::State& state)
{
    const CPolygon piece = Star(10000);
    CPolygon       clip;
    if (state.range(0) == 4)
    {
        // The plot rectangle, as the charts clip with it.
        clip.AddVertex(C2DPoint(-0.6, -0.6));
        clip.AddVertex(C2DPoint(-0.6, 0.6));
        clip.AddVertex(C2DPoint(0.6, 0.6));
        clip.AddVertex(C2DPoint(0.6, -0.6));
    }
    else
    {
        CPolygon star = Star(static_cast<int>(state.range(0)));
        CPolygon::POSITION pos = star.GetHeadPosition();
        while (pos)
        {
            const C2DPoint& p = star.GetNext(pos);
            clip.AddVertex(C2DPoint(0.3 + p.GetX(), p.GetY()));
        }
    }
    std::size_t pieces = 0;
    for (auto _ : state)
    {
        CObArray result;
        piece.Intersect(clip, &result);
        pieces = static_cast<std::size_t>(result.GetSize());
        for (CObject* o : result)
            delete o;
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_IntersectPolygonOf10000Vertices)->Arg(4)->Arg(100)->Unit(benchmark::kMillisecond);

static void BM_Read100CurvesOf10000Points(benchmark::State& state)
{
    C2DGraphSet set;
    auto*       subset = new C2DGraphSubSet;
    set.SetLeftTopSubSet(subset);
    for (int i = 0; i < 100; ++i)
    {
        _2D_GRAPH_DATA data;
        data.points = SinePoints(10000, i);
        subset->AddGraph(data);
    }
    CArchive st;
    st.WriteObject(&set);
    const std::vector<std::uint8_t> bytes = st.TakeBuffer();
    for (auto _ : state)
    {
        CArchive ld{std::span<const std::uint8_t>(bytes)};
        auto     loaded = ld.ReadOwned<C2DGraphSet>();
        benchmark::DoNotOptimize(loaded.get());
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_Read100CurvesOf10000Points)->Unit(benchmark::kMillisecond);
