// The document's result commands at size: the results of 200 cooling curves (quenched only,
// tempered at one temperature, tempered along a regime, in turn), and the structure run over
// the 5,001-node rod record through the progress dialog against the plain host, which shows
// what the dialog's thread, posting and event loop cost. The dialog needs a display: run the
// program under xvfb-run.
#include "quietresultwindows.h"
#include "rodquench.h"

#include "app/dlgprogress.h"
#include "project/document.h"
#include "project/resultwindows.h"
#include "project/structurerun.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/timer.h>

namespace
{
/// A project of steel 31 with aCurves cooling curves taken from the rod's node histories.
std::unique_ptr<CDurenoxDoc> curvesProject(int aCurves)
{
    auto doc = std::make_unique<CDurenoxDoc>();
    doc->config.currentSteel = 2;
    doc->metalurg.Copy(*doc->computedMetalurgs[2]);
    doc->steels[2]->SetToMetal(doc->metalurg);
    doc->CreateDefaultRegime();
    const auto record = WaterThenAirRod().BuildRecord(aCurves - 1, 0);
    for (int i = 0; i < aCurves; ++i)
    {
        auto curve = std::make_unique<CCoolingCurve25>();
        CDurenoxDoc::CoolingCurveFromNodes(*record, i, i, 0.0, *curve);
        curve->temperMode = i % 3;  // none, 600 °C for 2 h, the regime
        curve->temperTime = 2.0;
        curve->temperTemperature = 600.0;
        curve->regimeIndex = 0;
        doc->curves.Add(std::move(curve));
    }
    return doc;
}

/// Result windows that only keep what they are given.
class KeepingWindows : public QuietResultWindows
{
public:
    void ShowCycleResults(const SCycleResultData& aData) override { values = aData.values[1].size(); }
    std::size_t values = 0;
};

void BM_AllCurveResults(benchmark::State& state)
{
    const auto     doc = curvesProject(static_cast<int>(state.range(0)));
    KeepingWindows windows;
    doc->SetResultWindows(&windows);
    for (auto _ : state)
        if (!doc->CalcAllCurveResults() || windows.values != static_cast<std::size_t>(doc->curves.GetSize()))
            state.SkipWithError("no results");
    state.counters["curves"] = doc->curves.GetSize();
}
BENCHMARK(BM_AllCurveResults)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const C2DFEMProject25& rodRecord()
{
    static const std::unique_ptr<C2DFEMProject25> record = [] {
        auto              r = WaterThenAirRod().BuildRecord(100, 49);
        const CDurenoxDoc project;
        r->metalurg.Copy(*project.computedMetalurgs[2]);
        project.steels[2]->SetToMetal(r->metalurg);
        r->temperMode = C2DFEMProject25::kSimpleTempering;
        r->temperTime = 2.0;
        r->temperTemperature = 600.0;
        return r;
    }();
    return *record;
}

/// Presses OK as soon as the dialog offers it.
class CAutoOk : public wxTimer
{
public:
    explicit CAutoOk(CDlgProgress& aDialog) : m_dialog(aDialog) { Start(2); }
    void Notify() override
    {
        if (m_dialog.IsRunning() || !m_dialog.IsModal())
            return;
        Stop();
        m_dialog.OnStop();
    }

private:
    CDlgProgress& m_dialog;
};

/// 0: the plain host; 1: the progress dialog. Both on one thread per core.
void BM_StructureRunHost(benchmark::State& state)
{
    const C2DFEMProject25& record = rodRecord();
    const bool             dialog = state.range(0) == 1;
    for (auto _ : state)
    {
        CStructureRun run(record, nullptr, 0, nullptr);
        bool          taken = false;
        if (dialog)
        {
            CDlgProgress progress(nullptr);
            CAutoOk      ok(progress);
            taken = progress.Execute(run);
        }
        else
        {
            CInlineStructureRunHost host;
            taken = host.Execute(run);
        }
        if (!taken)
            state.SkipWithError("the run was not taken");
    }
    state.counters["nodes"] = record.nodes.GetSize();
}
BENCHMARK(BM_StructureRunHost)->ArgName("dialog")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

class CBenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(CBenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
