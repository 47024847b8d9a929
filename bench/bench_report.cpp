// Generating a technical report with every section and 40 pictures: the placeholder values
// filled from the project, the shipped template validated and read, and the page written as
// UTF-16. The pictures are tiny files that fake windows write, so only the report's own work is
// timed.
#include "fakepictures.h"
#include "reportproject.h"

#include "app/core/appsettings.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/resultwindows.h"
#include "report/builder/reportbuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
void GenerateReportOf40Pictures(benchmark::State& aState)
{
    const fs::path folder = fs::temp_directory_path() / ("kalorix_bench_report_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    RegisterReportBuilder(fs::path(KALORIX_SOURCE_DATA) / "report");

    CFakeReportPictures pictures;
    // Seven panes (two of one hardness scale) and five phases: 20 pictures a round of entries.
    pictures.panes = {5, 9, 13, 14, 15, 16, 7};
    pictures.structureViews = {0, 1, 2, 3, 4};
    CDurenoxDoc doc;
    SetUpReportProject(doc, pictures, folder, prompt);
    ShowInFakeWindows(doc, pictures);

    for (int round = 0; round < 2; ++round)
    {
        for (ResultViewKind kind : {ResultViewKind::CurveResult, ResultViewKind::CycleResult, ResultViewKind::BodyCut,
                                    ResultViewKind::BodyTempCut, ResultViewKind::Mechanical, ResultViewKind::Structure})
            doc.OnAddReportEntry(kind);
        doc.pageFlags = {};
        doc.pageFlags[1] = 1;  // the body page
        doc.OnAddReportEntry(ResultViewKind::Root);
        doc.pageFlags[1] = 0;
        doc.pageFlags[2] = 1;  // the hardening page
        doc.OnAddReportEntry(ResultViewKind::Root);
    }
    // The body's shape is taken with each body entry beside its pictures.
    const auto entryPictures = static_cast<std::size_t>(std::count_if(
        pictures.calls.begin(), pictures.calls.end(), [](const std::string& aCall) { return aCall != "shape"; }));
    if (entryPictures != 40)
        aState.SkipWithError("the entries did not take 40 pictures");

    std::unique_ptr<IProjectReport> builder = doc.CreateReportBuilder();
    for (auto _ : aState)
        builder->Generate();
    aState.counters["pictures"] = static_cast<double>(entryPictures);

    RegisterProjectReportFactory({});
    fs::remove_all(folder);
}
BENCHMARK(GenerateReportOf40Pictures)->Unit(benchmark::kMillisecond);
} // namespace
