// The cooling-curve database: writing and reading back 1,000 curves of 200 points each, the
// XML file (validated against the shipped schema) and the older text file; a write of the
// program's database, which reads the file first, and the merge of a change made here with one
// made outside.
#include "app/core/curvedatabase.h"
#include "project/records/coolingcurve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace
{
struct Folder
{
    Folder()
    {
        path = std::filesystem::temp_directory_path() / ("kalorix_bench_curves_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::filesystem::copy_file(KALORIX_SOURCE_DATA_DIR "/Database/curve.xsd", path / "curve.xsd",
                                   std::filesystem::copy_options::overwrite_existing);
        for (int c = 0; c < 1000; ++c)
        {
            auto curve = std::make_unique<CCoolingCurve25>();
            curve->name = CString::FromUtf8("křivka " + std::to_string(c));
            curve->note = L"povrch tyče\r\nvoda 20 °C";
            for (int i = 0; i < 200; ++i)
            {
                curve->times.Add(i * 1.7 + c * 0.001);
                curve->temperatures.Add(20.0 + 830.0 * std::exp(-i / 40.0));
            }
            SetActiveFlags(curve->pointFlags, 200);
            curves.Add(std::move(curve));
        }
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path           path;
    CTypedPtrArray<CCoolingCurve25> curves;
};

void BM_CurveDatabaseXmlSave(benchmark::State& state)
{
    Folder f;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCurveDatabaseXml(f.path, kCoolingCurveFiles, f.curves));
}
BENCHMARK(BM_CurveDatabaseXmlSave)->Unit(benchmark::kMillisecond);

void BM_CurveDatabaseXmlLoad(benchmark::State& state)
{
    Folder f;
    WriteCurveDatabaseXml(f.path, kCoolingCurveFiles, f.curves);
    for (auto _ : state)
    {
        CTypedPtrArray<CCoolingCurve25> list;
        if (!ReadCurveDatabaseXml(f.path, kCoolingCurveFiles, list) || list.GetSize() != 1000)
            state.SkipWithError("not read");
    }
}
BENCHMARK(BM_CurveDatabaseXmlLoad)->Unit(benchmark::kMillisecond);

void BM_CurveDatabaseLegacyRoundTrip(benchmark::State& state)
{
    Folder f;
    for (auto _ : state)
    {
        WriteCurveDatabaseLegacy(f.path, kCoolingCurveFiles, f.curves);
        CTypedPtrArray<CCoolingCurve25> list;
        ReadCurveDatabaseLegacy(f.path, kCoolingCurveFiles, list);
    }
}
BENCHMARK(BM_CurveDatabaseLegacyRoundTrip)->Unit(benchmark::kMillisecond);

void BM_CurveDatabaseStateWrite(benchmark::State& state)
{
    Folder f;
    WriteCurveDatabaseXml(f.path, kCoolingCurveFiles, f.curves);
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             database(kCoolingCurveFiles);
    database.Load(f.path, list);
    for (auto _ : state)
        if (!database.Write(list))
            state.SkipWithError("not written");
}
BENCHMARK(BM_CurveDatabaseStateWrite)->Unit(benchmark::kMillisecond);

void BM_CurveDatabaseMerge(benchmark::State& state)
{
    Folder                                 f;
    const std::vector<SCurveDatabaseEntry> base = ToCurveDatabaseEntries(f.curves);
    std::vector<SCurveDatabaseEntry>       ours = base, theirs = base;
    ours[500].name = L"přejmenovaná zde";
    ours.erase(ours.begin() + 10);
    theirs[700].note = L"popsaná jinde";
    theirs.push_back(base[3]);
    theirs.back().name = L"přidaná jinde";
    for (auto _ : state)
        benchmark::DoNotOptimize(MergeCurveDatabase(base, ours, theirs));
}
BENCHMARK(BM_CurveDatabaseMerge)->Unit(benchmark::kMillisecond);
} // namespace
