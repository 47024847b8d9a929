// Import of a run of the forming program into a stored 2D calculation: a generated run of
// 20 000 nodes and 500 stored steps (about 80 MB of temperatures), described, loaded and made
// into the record as the import dialog does it.
#include "femfiles/femwriters.h"
#include "femfiles/runfiles.h"
#include "project/fem2d/runimport.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

namespace
{
constexpr int kColumns = 200, kRows = 100, kSteps = 500;

/// Appends record bodies to a record file as they come, without holding them all.
class CRecordFileStream
{
public:
    CRecordFileStream(const std::filesystem::path& aPath, int aCount) : m_out(aPath, std::ios::binary)
    {
        const std::int32_t n = aCount;
        m_out.write(reinterpret_cast<const char*>(&n), sizeof n);
    }
    void Add(CObject& aRecord)
    {
        CArchive body;
        aRecord.Serialize(body);
        const std::int32_t header[2] = {0, static_cast<std::int32_t>(body.Buffer().size())};
        m_out.write(reinterpret_cast<const char*>(header), sizeof header);
        m_out.write(reinterpret_cast<const char*>(body.Buffer().data()), static_cast<std::streamsize>(body.Buffer().size()));
    }

private:
    std::ofstream m_out;
};

std::filesystem::path writeRun()
{
    using namespace FileLib;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kalorix-bench-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path base = folder / "BIGRUN000";
    auto withExt = [&](const char* aExtension) { return std::filesystem::path(base.string() + aExtension); };

    CANOFile nodes;
    auto     nodeBody = std::make_unique<CANOObject>();
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i)
            nodeBody->AddNode(std::make_unique<CANONode>(0.001 * i, 0.001 * j));
    nodes.AddBody(std::move(nodeBody));
    nodes.Save(withExt(".ANO"));

    CJOIFile elements;
    auto     elementBody = std::make_unique<CJOIObject>();
    for (int j = 0; j + 1 < kRows; ++j)
        for (int i = 0; i + 1 < kColumns; ++i)
        {
            const std::uint32_t a = static_cast<std::uint32_t>(j * kColumns + i);
            elementBody->AddElement(std::make_unique<CJOIElement>(std::vector<std::uint32_t>{a, a + 1, a + 1 + kColumns, a + kColumns}, 1));
        }
    elements.AddBody(std::move(elementBody));
    elements.Save(withExt(".JOI"));

    CRecordFileStream ran(withExt(".RAN"), kSteps), rte(withExt(".RTE"), kSteps);
    std::vector<double> temperatures(kColumns * kRows);
    for (int s = 0; s < kSteps; ++s)
    {
        CElements step;
        step.m_step = s;
        step.m_time = 0.5 * s;
        ran.Add(step);
        for (std::size_t n = 0; n < temperatures.size(); ++n)
            temperatures[n] = 1100.0 - s - 0.001 * static_cast<double>(n);
        CTemperature record;
        record.m_step = s;
        record.m_time = 0.5 * s;
        record.m_bodies.Add(MakeBodyTemperature(temperatures));
        rte.Add(record);
    }
    return withExt(".ANO");
}
} // namespace

static void BM_ImportFormingRun(benchmark::State& state)
{
    // The run is written once and removed when the program ends.
    static const struct SRun
    {
        std::filesystem::path ano = writeRun();
        ~SRun() { std::filesystem::remove_all(ano.parent_path()); }
    } generated;
    const std::filesystem::path& ano = generated.ano;
    for (auto _ : state)
    {
        FileLib::SRunData run;
        FileLib::ReadRanRunInfo(ano, run);
        if (!FileLib::LoadFemRunResults(ano, run))
            state.SkipWithError("the generated run did not load");
        C2DFEMProject25 record;
        CopyRunDescription(run, record);
        MoveRunContents(run, record);
        benchmark::DoNotOptimize(record.nodes.GetSize());
    }
    state.counters["nodes"] = kColumns * kRows;
    state.counters["steps"] = kSteps;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kColumns) * kRows * kSteps * 8);
}
BENCHMARK(BM_ImportFormingRun)->Unit(benchmark::kMillisecond)->Iterations(3);
