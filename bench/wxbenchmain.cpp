// The main program of the benchmarks that draw or make windows: wx is started (GTK needs a
// display: run them under xvfb-run) before the benchmarks run, and cleaned up after.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
