// The style dialogs' font bar: its face list built from 400 reported faces (sorted, the stored
// names added), and, when the GUI is built, from the platform's own faces and as the whole bar
// made on a hidden frame with its three lists filled (run under a display: xvfb-run).
#include "contour/plot/fontbarrules.h"
#ifdef KALORIX_BENCH_FONTBAR_WX
#include "contour/plot/wx/dlgfontctrl.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#endif

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
using ContourSpace::FontBarFaces;

/// 400 family names as a font system reports them: unsorted, mixed case.
std::vector<std::wstring> ReportedFaces()
{
    std::vector<std::wstring> faces;
    for (int i = 0; i < 400; ++i)
    {
        const int n = (i * 277) % 400;  // a fixed shuffle
        faces.push_back((n % 3 ? L"Family " : L"family ") + std::to_wstring(n) + (n % 5 ? L" Sans" : L" Serif"));
    }
    return faces;
}

void BM_FaceListOf400ReportedFaces(benchmark::State& state)
{
    const std::vector<std::wstring> reported = ReportedFaces();
    for (auto _ : state)
    {
        std::vector<std::wstring> faces = FontBarFaces(reported);
        benchmark::DoNotOptimize(faces.data());
    }
}
BENCHMARK(BM_FaceListOf400ReportedFaces)->Unit(benchmark::kMicrosecond);

#ifdef KALORIX_BENCH_FONTBAR_WX
/// The platform's faces asked for and made into the bar's list.
void BM_FaceListOfThePlatformFaces(benchmark::State& state)
{
    size_t count = 0;
    for (auto _ : state)
    {
        std::vector<std::wstring> reported;
        for (const wxString& face : wxFontEnumerator::GetFacenames())
            reported.push_back(face.ToStdWstring());
        const std::vector<std::wstring> faces = FontBarFaces(std::move(reported));
        count = faces.size();
    }
    state.counters["faces"] = double(count);
}
BENCHMARK(BM_FaceListOfThePlatformFaces)->Unit(benchmark::kMillisecond);

/// The whole bar put in place of a placeholder, its lists filled.
void BM_FontBarMadeAndFilled(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bar");
    int   count = 0;
    for (auto _ : state)
    {
        auto* placeholder = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 30));
        auto* bar = new ContourSpace::CDlgFontCtrl(frame, 0);
        if (!bar->CreateEmbedded(placeholder, frame))
        {
            state.SkipWithError("the bar was not made");
            break;
        }
        count = int(bar->FaceList()->GetCount());
        state.PauseTiming();
        bar->Destroy();
        placeholder->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.counters["faces"] = count;
    frame->Destroy();
}
BENCHMARK(BM_FontBarMadeAndFilled)->Unit(benchmark::kMillisecond);
#endif
} // namespace
