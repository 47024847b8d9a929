// The drawing layer at the size of a large graph window (1000 × 800 pixels): 100,000 polyline
// segments and 1,000 text runs through CDC, into the recording backend and, when the GUI is
// built, into a picture (run under a display: xvfb-run).
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"
#ifdef KALORIX_BENCH_DRAW_IMAGE
#include "ui/draw/wxdraw.h"

#include <wx/image.h>
#endif

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int Width = 1000;
constexpr int Height = 800;
constexpr int Curves = 100;
constexpr int SegmentsPerCurve = 1000;  ///< 100,000 segments in all
constexpr int TextRuns = 1000;

/// One hundred wavy curves of 1000 segments each across the logical page.
const std::vector<std::vector<CPoint>>& curves()
{
    static const std::vector<std::vector<CPoint>> all = [] {
        std::vector<std::vector<CPoint>> c(Curves);
        for (int k = 0; k < Curves; ++k)
            for (int i = 0; i <= SegmentsPerCurve; ++i)
            {
                const double x = 2000.0 * i / SegmentsPerCurve;
                const double y = -20.0 * k - 60.0 * std::sin(x / 40.0 + k);
                c[static_cast<std::size_t>(k)].emplace_back(static_cast<int>(x), static_cast<int>(y));
            }
        return c;
    }();
    return all;
}

void preparePage(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(Width, Height);
}

void drawCurves(CDC& dc, int aStyle)
{
    preparePage(dc);
    CPen pen(aStyle, 0, RGB(0, 0, 160));
    CPen* old = dc.SelectObject(&pen);
    for (const std::vector<CPoint>& curve : curves())
        dc.Polyline(curve.data(), static_cast<int>(curve.size()));
    dc.SelectObject(old);
}

void drawTexts(CDC& dc)
{
    preparePage(dc);
    LOGFONT lf;
    lf.lfHeight = -40;
    lf.lfWeight = FW_NORMAL;
    SetFaceName(lf, u"Arial");
    CFont font;
    font.CreateFontIndirect(lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const unsigned aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM};
    for (int i = 0; i < TextRuns; ++i)
    {
        dc.SetTextAlign(aligns[i % 3]);
        dc.TextOut(100 + (i % 20) * 90, -40 - (i / 20) * 38, L"Teplota 850 °C");
    }
    dc.SelectObject(old);
}

void BM_PolylinesRecorded(benchmark::State& aState)
{
    CRecordingDevice device;
    for (auto _ : aState)
    {
        device.Clear();
        CDC dc(device);
        drawCurves(dc, static_cast<int>(aState.range(0)));
        benchmark::DoNotOptimize(device.m_records.data());
    }
    aState.SetItemsProcessed(aState.iterations() * Curves * SegmentsPerCurve);
    aState.counters["primitives"] = static_cast<double>(device.m_records.size());
}
BENCHMARK(BM_PolylinesRecorded)->Arg(PS_SOLID)->Arg(PS_DOT)->Unit(benchmark::kMillisecond);

void BM_TextRecorded(benchmark::State& aState)
{
    CRecordingDevice device;
    for (auto _ : aState)
    {
        device.Clear();
        CDC dc(device);
        drawTexts(dc);
        benchmark::DoNotOptimize(device.m_records.data());
    }
    aState.SetItemsProcessed(aState.iterations() * TextRuns);
}
BENCHMARK(BM_TextRecorded)->Unit(benchmark::kMillisecond);

#ifdef KALORIX_BENCH_DRAW_IMAGE
void BM_PolylinesPicture(benchmark::State& aState)
{
    for (auto _ : aState)
    {
        CImageCanvas canvas(Width, Height);
        drawCurves(canvas.DC(), static_cast<int>(aState.range(0)));
        wxImage image = canvas.Finish();
        benchmark::DoNotOptimize(image.GetData());
    }
    aState.SetItemsProcessed(aState.iterations() * Curves * SegmentsPerCurve);
}
BENCHMARK(BM_PolylinesPicture)->Arg(PS_SOLID)->Arg(PS_DOT)->Unit(benchmark::kMillisecond);

void BM_TextPicture(benchmark::State& aState)
{
    for (auto _ : aState)
    {
        CImageCanvas canvas(Width, Height);
        drawTexts(canvas.DC());
        wxImage image = canvas.Finish();
        benchmark::DoNotOptimize(image.GetData());
    }
    aState.SetItemsProcessed(aState.iterations() * TextRuns);
}
BENCHMARK(BM_TextPicture)->Unit(benchmark::kMillisecond);

void BM_EmptyPicture(benchmark::State& aState)
{
    for (auto _ : aState)
    {
        CImageCanvas canvas(Width, Height);
        wxImage image = canvas.Finish();
        benchmark::DoNotOptimize(image.GetData());
    }
}
BENCHMARK(BM_EmptyPicture)->Unit(benchmark::kMillisecond);
#endif
}  // namespace
