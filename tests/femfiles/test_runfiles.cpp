// Files of external runs: the descriptions and the loads of a forming-program run and of a
// FLUX run over fixtures written from the file layouts, the checks of what the files claim,
// and damaged files that must end in a result.
#include "femtest.h"

#include "femfiles/femwriters.h"
#include "femfiles/runfiles.h"
#include "platform/file.h"
#include "platform/prompt.h"


using namespace FileLib;

namespace
{
std::filesystem::path writeForming(const femtest::ScratchDir& aDir, const std::string& aTitle,
                                   const SFormingFixture& aOptions = {})
{
    WriteFormingRunFixture(aDir.Path(), aTitle, aOptions);
    return aDir / (aTitle + ".ANO");
}

SRunData loadForming(const std::filesystem::path& aAno, int* aResult = nullptr)
{
    SRunData run;
    ReadRanRunInfo(aAno, run);
    const int result = LoadFemRunResults(aAno, run);
    if (aResult)
        *aResult = result;
    return run;
}
} // namespace

TEST(FormingRun, DescriptionAndShortName)
{
    femtest::ScratchDir dir;
    struct Case
    {
        std::string title;
        const char* shortName;
    };
    for (const Case& c : std::vector<Case>{{"RUN_A1", "RUN"}, {"LONGNAME7", "LONGNA"}, {"AB", "AB"}, {"_X", ""}})
    {
        SRunData run;
        ASSERT_EQ(ReadRanRunInfo(writeForming(dir, c.title), run), 1) << c.title;
        EXPECT_EQ(run.shortName, CString::FromUtf8(c.shortName)) << c.title;
        EXPECT_EQ(run.nodeCount, 6);
        EXPECT_EQ(run.elementCount, 2);
        EXPECT_EQ(run.stepCount, 3);
        EXPECT_DOUBLE_EQ(run.endTime, 20.0);
        EXPECT_EQ(run.runKind, SRunData::kForming);
    }
    // Without a record file, or with an empty one, the description fails with its counts.
    const auto ano = writeForming(dir, "NORAN");
    std::filesystem::remove(dir / "NORAN.RAN");
    SRunData run;
    EXPECT_EQ(ReadRanRunInfo(ano, run), 0);
    EXPECT_EQ(run.nodeCount, 6);
    WriteFileReplacing(dir / "NORAN.ran", std::vector<std::uint8_t>{0, 0, 0, 0});  // any case of the extension
    EXPECT_EQ(ReadRanRunInfo(ano, run), 0);
}

TEST(FormingRun, LoadFillsElementsNodesHistoriesStepsAndPoints)
{
    femtest::ScratchDir dir;
    CScriptedPrompt     prompt;
    CPromptScope        scope(prompt);
    int                 result = 0;
    SRunData            run = loadForming(writeForming(dir, "BLOCK1"), &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(run.elements.size(), 2u);
    EXPECT_EQ(run.elements[1].number, 1);
    EXPECT_EQ(run.elements[1].nodes, (std::vector<int>{2, 3, 6, 5}));
    ASSERT_EQ(run.nodes.size(), 6u);
    EXPECT_DOUBLE_EQ(run.nodes[5].x, 0.02);
    for (int j = 0; j < 6; ++j)
    {
        ASSERT_EQ(run.nodes[j].temperatures.GetSize(), 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_DOUBLE_EQ(run.nodes[j].temperatures[i], FormingFixtureTemperature(i, j));
            EXPECT_DOUBLE_EQ(run.nodes[j].times[i], 10.0 * i);
        }
    }
    EXPECT_DOUBLE_EQ(run.maxTemperature, FormingFixtureTemperature(0, 0));
    EXPECT_DOUBLE_EQ(run.minTemperature, FormingFixtureTemperature(2, 5));
    ASSERT_EQ(run.steps.size(), 3u);
    ASSERT_EQ(run.steps[2].edges.size(), 1u);
    EXPECT_EQ(run.steps[2].edges[0].a, 1);
    EXPECT_EQ(run.steps[2].edges[0].c, 3);
    EXPECT_DOUBLE_EQ(run.steps[2].edges[0].e, 200.0);
    EXPECT_DOUBLE_EQ(run.steps[2].macroEdges[0].value, 22.0);
    ASSERT_EQ(run.points.size(), 2u);
    EXPECT_EQ(run.points[1].name, CString(L"P2"));
    EXPECT_EQ(run.points[1].temperatures, (std::vector<double>{899.0, 799.0, 699.0}));
    EXPECT_EQ(run.points[1].times, (std::vector<double>{0.0, 10.0, 20.0}));
    ReadRunGeometry(FindFileNoCase(dir.Path(), "BLOCK1.INP"), run);
    EXPECT_EQ(run.geometryKind, -2);
    EXPECT_TRUE(prompt.ShownIds().empty());
}

TEST(FormingRun, OptionalPartsAndOlderThermalBalance)
{
    femtest::ScratchDir dir;
    CScriptedPrompt     prompt;
    CPromptScope        scope(prompt);
    int                 result = 0;

    SFormingFixture old;
    old.oldPower = true;
    SRunData run = loadForming(writeForming(dir, "OLDRUN", old), &result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(run.steps.empty());
    EXPECT_EQ(run.nodes[0].temperatures.GetSize(), 3);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3649});

    prompt.m_shown.clear();
    SFormingFixture bare;
    bare.withPower = false;
    bare.withPoints = false;
    bare.geometry = 0;
    run = loadForming(writeForming(dir, "BARERUN", bare), &result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(run.steps.empty());
    EXPECT_TRUE(run.points.empty());
    ReadRunGeometry(FindFileNoCase(dir.Path(), "BARERUN.INP"), run);
    EXPECT_EQ(run.geometryKind, -1);
    EXPECT_TRUE(prompt.ShownIds().empty());
}

TEST(FormingRun, WhatTheFilesClaimIsChecked)
{
    femtest::ScratchDir dir;
    CScriptedPrompt     prompt;
    CPromptScope        scope(prompt);

    struct Case
    {
        const char*                                   name;
        std::function<void(const std::string& base)> damage;
    };
    const std::vector<Case> cases = {
        {"no temperatures", [](const std::string& b) { std::filesystem::remove(b + ".RTE"); }},
        {"unreadable temperatures", [](const std::string& b) { WriteFileReplacing(b + ".RTE", std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}); }},
        {"no elements", [](const std::string& b) { std::filesystem::remove(b + ".JOI"); }},
        {"element outside the nodes",
         [](const std::string& b) {
             CJOIFile elements;
             auto     body = std::make_unique<CJOIObject>();
             body->AddElement(std::make_unique<CJOIElement>(std::vector<std::uint32_t>{0, 1, 6, 3}, 1));
             elements.AddBody(std::move(body));
             elements.Save(b + ".JOI");
         }},
        {"fewer temperatures than nodes",
         [](const std::string& b) {
             auto record = MakeStepRecord<CTemperature>(0, 0.0, {});
             record->m_bodies.Add(MakeBodyTemperature({1.0, 2.0}));
             WriteRecordFile(b + ".RTE", {record.get()});
         }},
        {"another body class",
         [](const std::string& b) {
             auto record = MakeStepRecord<CTemperature>(0, 0.0, {});
             record->m_bodies.Add(std::make_unique<CBodyArc>());
             WriteRecordFile(b + ".RTE", {record.get()});
         }},
        {"temperature body without bodies",
         [](const std::string& b) {
             auto record = MakeStepRecord<CTemperature>(0, 0.0, {});
             WriteRecordFile(b + ".RTE", {record.get()});
         }},
    };
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
        const std::string title = "BAD" + std::to_string(k);
        const auto        ano = writeForming(dir, title);
        cases[k].damage((dir / title).string());
        int result = -1;
        loadForming(ano, &result);
        EXPECT_EQ(result, 0) << cases[k].name;
    }

    // A step whose temperature body offers no column is skipped.
    const auto ano = writeForming(dir, "SKIP");
    std::vector<std::unique_ptr<CTemperature>> records;
    for (int i = 0; i < 3; ++i)
    {
        records.push_back(MakeStepRecord<CTemperature>(i, 10.0 * i, {}));
        auto body = MakeBodyTemperature(std::vector<double>(6, 100.0 * i));
        body->m_third = i == 1 ? -1 : 0;
        records.back()->m_bodies.Add(std::move(body));
    }
    WriteRecordFile(dir / "SKIP.RTE", {records[0].get(), records[1].get(), records[2].get()});
    int            result = 0;
    const SRunData run = loadForming(ano, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(run.nodes[0].times.GetSize(), 2);
    EXPECT_DOUBLE_EQ(run.nodes[0].times[1], 20.0);
}

TEST(FluxRun, DescriptionAndLoad)
{
    femtest::ScratchDir dir;
    const auto          res = dir / "FLOW.F2D.RES";
    WriteFluxRunFixture(dir.Path(), res, "FLOW", 5);
    SRunData run;
    ASSERT_EQ(ReadFluxRunInfo(dir / "FLOW.TRA", res, run), 1);
    EXPECT_EQ(run.stepCount, 6);
    EXPECT_EQ(run.nodeCount, 6);
    EXPECT_EQ(run.elementCount, 1);
    EXPECT_DOUBLE_EQ(run.endTime, 25.0);
    EXPECT_EQ(run.shortName, CString(L"FLOW"));
    EXPECT_EQ(run.runKind, SRunData::kFlux);

    ASSERT_EQ(ImportFluxRun(res, dir / "FLOW.TRA", run), 1);
    ASSERT_EQ(run.elements.size(), 1u);
    EXPECT_EQ(run.elements[0].nodes, (std::vector<int>{1, 4, 2, 5, 3, 6}));
    ASSERT_EQ(run.nodes.size(), 6u);
    const SRunNode& first = run.nodes[0];
    ASSERT_EQ(first.temperatures.GetSize(), 6);
    // 1.1732D+03 K at the start is 900.2 °C (the files' offset is 273).
    EXPECT_NEAR(first.temperatures[0], 900.2, 1e-9);
    EXPECT_NEAR(first.temperatures[1], 800.2, 1e-9);
    EXPECT_DOUBLE_EQ(first.times[0], 0.0);
    EXPECT_DOUBLE_EQ(first.times[5], 25.0);
    EXPECT_NEAR(run.maxTemperature, 900.2, 1e-9);
    EXPECT_NEAR(run.minTemperature, FluxFixtureKelvin(5, 5) - 273.0, 1e-9);
}

TEST(FluxRun, FilesThatDoNotHoldTogether)
{
    femtest::ScratchDir dir;
    const auto          res = dir.Path();
    WriteFluxRunFixture(dir.Path(), res, "RUN", 3);
    const std::string tra = femtest::ReadText(dir / "RUN.TRA");

    // Without step file 1 there are no steps, even when step file 2 exists.
    WriteFluxRunFixture(dir.Path(), res, "GAP", 3);
    std::filesystem::remove(dir / "GAP.RES_1");
    SRunData gap;
    EXPECT_EQ(ReadFluxRunInfo(dir / "GAP.TRA", res, gap), 0);
    EXPECT_EQ(gap.stepCount, 0);

    // Extensions in another case are found.
    WriteFluxRunFixture(dir.Path(), res, "LOW", 2);
    std::filesystem::rename(dir / "LOW.RES_1", dir / "LOW.res_1");
    SRunData low;
    EXPECT_EQ(ReadFluxRunInfo(dir / "LOW.TRA", res, low), 1);
    EXPECT_EQ(low.stepCount, 3);

    struct Case
    {
        const char* name;
        std::string text;
        int         info;    ///< expected of the description
        int         import;  ///< expected of the load (when described)
    };
    const std::string longLine = std::string(250, 'x') + "\n";
    const std::vector<Case> cases = {
        {"as written", tra, 1, 1},
        {"250-character line before the counts", longLine + tra, 0, 0},
        {"249-character line", std::string(249, 'x') + "\n" + tra, 1, 1},
        {"nodes numbered out of order", femtest::Replace(tra, "1 0.0 0.0\n2 0.01", "2 0.0 0.0\n1 0.01"), 1, 0},
        {"element node outside", femtest::Replace(tra, "1 2 3 4 5 6", "1 2 3 4 5 7"), 1, 0},
        {"element line short", femtest::Replace(tra, "1 2 3 4 5 6", "1 2 3"), 1, 0},
        {"no element keyword", femtest::Replace(tra, "Description of elements", "Elements"), 1, 0},
        {"no node count", femtest::Replace(tra, "Number of nodes", "Nodes"), 0, 0},
        {"node count beyond the lines", femtest::Replace(tra, "6 Number of nodes", "2000000000 Number of nodes"), 1, 0},
    };
    for (const Case& c : cases)
    {
        dir.Write("RUN.TRA", c.text);
        SRunData run;
        EXPECT_EQ(ReadFluxRunInfo(dir / "RUN.TRA", res, run), c.info) << c.name;
        if (c.info == 1)
        {
            EXPECT_EQ(ImportFluxRun(res, dir / "RUN.TRA", run), c.import) << c.name;
        }
    }

    // A step file without "Time, time step" fails the load.
    dir.Write("RUN.TRA", tra);
    dir.Write("RUN.RES_2", femtest::Replace(femtest::ReadText(dir / "RUN.RES_2"), "Time, time step", "Time"));
    SRunData run;
    ASSERT_EQ(ReadFluxRunInfo(dir / "RUN.TRA", res, run), 1);
    EXPECT_EQ(ImportFluxRun(res, dir / "RUN.TRA", run), 0);
}

TEST(RunFiles, DamagedFilesEndInAResult)
{
    // Truncation at every offset and seeded byte flips of a record file, a step file and a run
    // file: each read ends with 0 or 1, never a crash, a hang or an exception.
    femtest::ScratchDir dir;
    CScriptedPrompt     prompt;
    CPromptScope        scope(prompt);
    WriteFormingRunFixture(dir.Path(), "FUZZ");
    WriteFluxRunFixture(dir.Path(), dir.Path(), "FLUXF", 3);
    struct Target
    {
        std::string file;
        bool        flux;
    };
    std::mt19937 random(20261214);
    for (const Target& target : {Target{"FUZZ.RTE", false}, Target{"FUZZ.RTF", false}, Target{"FUZZ.RPT", false},
                                 Target{"FUZZ.RAN", false}, Target{"FLUXF.TRA", true}, Target{"FLUXF.RES_2", true}})
    {
        const std::filesystem::path     path = dir / target.file;
        const std::vector<std::uint8_t> original = ReadFileBytes(path);
        auto                            attempt = [&](const std::vector<std::uint8_t>& aBytes) {
            WriteFileReplacing(path, aBytes);
            SRunData run;
            if (target.flux)
            {
                const int info = ReadFluxRunInfo(dir / "FLUXF.TRA", dir.Path(), run);
                const int load = ImportFluxRun(dir.Path(), dir / "FLUXF.TRA", run);
                EXPECT_TRUE(info == 0 || info == 1);
                EXPECT_TRUE(load == 0 || load == 1);
            }
            else
            {
                ReadRanRunInfo(dir / "FUZZ.ANO", run);
                const int load = LoadFemRunResults(dir / "FUZZ.ANO", run);
                EXPECT_TRUE(load == 0 || load == 1);
            }
        };
        for (std::size_t cut = 0; cut < original.size(); ++cut)
            attempt(std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(cut)));
        for (int round = 0; round < 200; ++round)
        {
            std::vector<std::uint8_t> flipped = original;
            const int                 flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f)
                flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            attempt(flipped);
        }
        WriteFileReplacing(path, original);
    }
}
