// The contour plot's "Styl obrázku" sheet for a plot of 20 bodies: the sheet created with its
// pages and the shipped pictures, laid out and its first page filled, as the style command
// does before it shows it (needs a display: run it under xvfb-run).
#include "contour/plot/bodysheetstate.h"
#include "contour/plot/symmetrypagerules.h"
#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/plotcursors.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>

namespace
{
using namespace ContourSpace;

SBodySheetValues twentyBodies()
{
    SBodySheetValues values;
    values.toolName = L"Nástroj";
    values.blankName = L"Polotovar";
    values.model = std::make_unique<CFEMModel>();
    values.model->modelKind = kModelRotation;
    for (int i = 0; i < 20; ++i)
    {
        CBodyProperties p;
        p.typeCode = i == 0 ? 1 : i % 9;
        p.name = CString(L"Těleso ") + CString(std::to_wstring(i + 1).c_str());
        p.role = i % 2;
        p.visible = 1;
        p.gridLinesPresent = p.hasNodes = p.hasMacroEdges = 1;
        values.bodies.push_back(p);
        auto body = std::make_unique<CFEMBody>();
        body->name = p.name;
        values.model->AddBody(std::move(body));
    }
    return values;
}

void BM_OpenBodySheet(benchmark::State& aState)
{
    SetPlotPictureFolder(std::filesystem::path(KALORIX_SOURCE_DATA) / "pictures");
    const SBodySheetValues values = twentyBodies();
    for (auto _ : aState)
    {
        CBodySheetState state(values);
        auto*           sheet = new CDlgBodySheet(nullptr, state, 0);
        sheet->Prepare();
        benchmark::DoNotOptimize(sheet->GetPageCount());
        sheet->Destroy();
        wxTheApp->ProcessIdle();  // the sheet goes with the idle time after it
    }
}
BENCHMARK(BM_OpenBodySheet)->Unit(benchmark::kMillisecond);
} // namespace
