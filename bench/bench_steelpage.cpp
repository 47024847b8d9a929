// One composition entry on the steel page for each steel group: the entry stored into the
// project, the working record prepared, the diagram recalculated and its graph rebuilt.
#include "app/core/steelproperties.h"
#include "platform/prompt.h"
#include "project/document.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void BM_SteelPageCompositionEdit(benchmark::State& aState)
{
    const int       group = static_cast<int>(aState.range(0));
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    CDurenoxDoc     doc;
    for (int i = 0; i < doc.steels.GetSize(); ++i)
        if (doc.steels[i]->steelGroup == group)
            doc.config.currentSteel = i;
    CSteelPropertiesDlg page(doc);
    page.OnInitDialog();
    // Manganese is shown for every group; two values inside every group's limits alternate,
    // so that each entry changes the steel.
    const double values[2] = {0.3, 0.45};
    int          n = 0;
    for (auto _ : aState)
    {
        page.OnCompositionEdited(1, values[n++ % 2]);
        benchmark::DoNotOptimize(page.GraphGeneration());
    }
    if (!prompt.ShownIds().empty())
        aState.SkipWithError("the page showed a message");
}
BENCHMARK(BM_SteelPageCompositionEdit)->Arg(21)->Arg(17)->Arg(31)->Arg(61)->Arg(41)->Arg(51)->Unit(benchmark::kMillisecond);
} // namespace
