// A label page as the result views build it: a graph label with four y axes of ten curves of
// 2,000 points each and three text labels. Repainting the whole page, one drag step of a text
// label (guides searched, the overlay asked for), and the repaint after a drop (dirty labels
// only), on the recording backend at 1000 × 800 pixels.
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/linechart.h"
#include "graph2d/textlabel.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
class CBenchHost : public ILabelHost
{
public:
    CBenchHost() : device(caps()) { device.m_keep = false; }
    static SDeviceCaps caps()
    {
        SDeviceCaps c;
        c.widthPx = 1000;
        c.heightPx = 800;
        return c;
    }
    CRect        GetClientRect() const override { return {0, 0, 1000, 800}; }
    void         InvalidateRect(const CRect*, bool) override {}
    void         UpdateWindow() override {}
    void         RefreshOverlay() override {}
    void         SetCapture() override {}
    void         ReleaseCapture() override {}
    void         SetFocus() override {}
    void         SetCursor(int) override {}
    void         SendSetCursor() override {}
    CPoint       ClientToScreen(const CPoint& p) const override { return p; }
    IDrawDevice& GetMeasureDevice() override { return device; }
    int          TrackPopupMenu(const SLabelMenu&, const CPoint&) override { return 0; }
    bool         AskFixedBorder(bool, int&) override { return false; }

    CRecordingDevice device;
};

CObArray* Curve(int aCount, double aPhase)
{
    auto* points = new CObArray;
    points->Reserve(aCount);
    for (int i = 0; i < aCount; ++i)
        points->Add(new C2DPoint(i, 500 + 400 * std::sin(i * 0.003 + aPhase)));
    return points;
}

struct SPage
{
    CBenchHost    host;
    CLabelManager manager{&host};
    CTextLabel*   dragged = nullptr;

    SPage()
    {
        auto* graph = new C2DLabel(&manager);
        graph->SetPosition(0, 0, 2000, -2000);
        C2DGraphSet* set = graph->GetGraphSet();
        for (int place = 0; place < 4; ++place)
        {
            auto* subset = new C2DGraphSubSet;
            switch (place)
            {
            case 0: set->SetLeftTopSubSet(subset); break;
            case 1: set->SetRightTopSubSet(subset); break;
            case 2: set->SetLeftBottomSubSet(subset); break;
            default: set->SetRightBottomSubSet(subset); break;
            }
            for (int c = 0; c < 10; ++c)
            {
                _2D_GRAPH_DATA data;
                data.points = Curve(2000, place + 0.3 * c);
                subset->AddGraph(data);
            }
        }
        manager.AddLabel(graph, false);
        const wchar_t* texts[] = {L"Kalení do oleje 850 °C", L"Ocel 42CrMo4", L"Povrch a jádro"};
        for (int i = 0; i < 3; ++i)
        {
            auto* text = new CTextLabel(&manager);
            text->SetLeft(200 + 500 * i);
            text->SetTop(-200);
            text->AddToken(new CRow(texts[i], nullptr, 0, TA_LEFT, true));
            text->AddToken(new CParagraph(L"Teplota během ochlazování", nullptr, 0, DT_WORDBREAK, true));
            text->SetLayer(200);
            manager.AddLabel(text, false);
            dragged = text;
        }
    }
    void Event(SLabelEvent::Kind aKind, int x, int y)
    {
        SLabelEvent e;
        e.kind = SLabelEvent::Kind::NcHitTest;
        e.point = CPoint(x, y);
        manager.WndProc(e);
        e.kind = aKind;
        manager.WndProc(e);
    }
};

void BM_PageFullRepaint(benchmark::State& state)
{
    SPage page;
    CDC   dc(page.host.device);
    for (auto _ : state)
    {
        page.manager.Invalidate(true);
        page.manager.Draw(&dc);
    }
    state.counters["primitives/paint"] =
        benchmark::Counter(static_cast<double>(page.host.device.m_calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageFullRepaint)->Unit(benchmark::kMillisecond);

void BM_PageDragStep(benchmark::State& state)
{
    SPage page;
    CDC   dc(page.host.device);
    page.manager.Invalidate(true);
    page.manager.Draw(&dc);
    CLabelManager::CMeasureDC measure(&page.manager);
    const CRect r = page.dragged->GetDeviceRect(measure.get());
    const CPoint start = r.CenterPoint();
    page.Event(SLabelEvent::Kind::LButtonDown, start.x, start.y);
    int step = 0;
    for (auto _ : state)
    {
        step = (step + 1) % 200;
        page.Event(SLabelEvent::Kind::MouseMove, start.x + step, start.y + step / 2);
        benchmark::DoNotOptimize(page.manager.GetGuideRects());
    }
    page.Event(SLabelEvent::Kind::LButtonUp, start.x, start.y);
}
BENCHMARK(BM_PageDragStep)->Unit(benchmark::kMicrosecond);

void BM_PageRepaintDirtyLabel(benchmark::State& state)
{
    SPage page;
    CDC   dc(page.host.device);
    page.manager.Invalidate(true);
    page.manager.Draw(&dc);
    for (auto _ : state)
    {
        // One text label redrawn alone; the graph under it is not drawn again.
        page.dragged->Redraw(true);
        page.manager.Draw(&dc);
    }
}
BENCHMARK(BM_PageRepaintDirtyLabel)->Unit(benchmark::kMicrosecond);

void BM_PageDropAndRepaint(benchmark::State& state)
{
    SPage page;
    CDC   dc(page.host.device);
    page.manager.Invalidate(true);
    page.manager.Draw(&dc);
    CLabelManager::CMeasureDC measure(&page.manager);
    int shift = 10;
    for (auto _ : state)
    {
        // The place the label leaves is painted again: the page is drawn whole, clipped.
        const CPoint start = page.dragged->GetDeviceRect(measure.get()).CenterPoint();
        page.Event(SLabelEvent::Kind::LButtonDown, start.x, start.y);
        page.Event(SLabelEvent::Kind::MouseMove, start.x + shift, start.y);
        page.Event(SLabelEvent::Kind::LButtonUp, start.x + shift, start.y);
        shift = -shift;
        page.manager.Draw(&dc);
    }
}
BENCHMARK(BM_PageDropAndRepaint)->Unit(benchmark::kMillisecond);
} // namespace
