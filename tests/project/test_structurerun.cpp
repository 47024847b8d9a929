// The structure and property run over a 2D calculation: its log and record flags, the codes that
// end it, stopping, one thread against several, the rounding of the results, and the document
// command that prepares it and takes its results back.
#include "projectfixture.h"
#include "rodquench.h"

#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "project/structurerun.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace
{
using History = std::vector<std::pair<double, double>>;

const History kAboveAc = {{0, 1000}, {5, 1000}, {100, 999}};
const History kTo300 = {{0, 1000}, {5, 300}, {100, 299}};  // steel 31: more than 25 % austenite
const History kTo200 = {{0, 1000}, {5, 200}, {100, 199}};  // steel 61: some austenite
const History kTo20 = {{0, 1000}, {5, 20}, {100, 19}};
const History kTo400 = {{0, 1000}, {5, 400}, {100, 399}};

/// A record of nodes with the given histories and the steel aSteel of a new project.
std::unique_ptr<C2DFEMProject25> recordOf(const std::vector<History>& aHistories, int aSteel, int aTemperMode = 0)
{
    static const CDurenoxDoc project;
    auto                     record = std::make_unique<C2DFEMProject25>();
    for (const History& h : aHistories)
    {
        auto node = std::make_unique<C2DNode23>();
        node->x = 0.001 * record->nodes.GetSize();
        for (auto [t, T] : h)
        {
            node->times.Add(t);
            node->temperatures.Add(T);
        }
        node->quench.HV = 12345;  // not yet calculated
        record->nodes.Add(std::move(node));
    }
    record->nodeCount = record->nodes.GetSize();
    record->metalurg.Copy(*project.computedMetalurgs[aSteel]);
    project.steels[aSteel]->SetToMetal(record->metalurg);
    record->temperMode = aTemperMode;
    record->temperTime = 2.0;
    record->temperTemperature = 600.0;
    return record;
}

/// Records the log as the dialog receives it, and on which threads it came.
class RecordingListener : public IStructureRunListener
{
public:
    void OnLogLine(std::uint32_t aLineId, std::uint32_t aButtonTextId) override
    {
        std::lock_guard lock(m_lock);
        lines.push_back(aLineId);
        buttons.push_back(aButtonTextId);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::uint32_t>   lines, buttons;
    std::vector<std::thread::id> threads;

private:
    std::mutex m_lock;
};

/// Progress that records the positions and asks to stop once position aStopAt was shown.
class StoppingProgress : public CNullProgress
{
public:
    explicit StoppingProgress(int aStopAt = -1) : m_stopAt(aStopAt) {}
    void SetPosition(int aPosition) override { positions.push_back(aPosition); }
    bool CancelRequested() const override { return m_stopAt >= 0 && !positions.empty() && positions.back() >= m_stopAt; }
    std::vector<int> positions;

private:
    int m_stopAt;
};

struct RunResult
{
    CStructureRun::Outcome     outcome;
    std::vector<std::uint32_t> log;
    std::uint32_t              button;
    Bytes                      record;  ///< the record as stored
    std::vector<int>           positions;
};

Bytes storedBytes(C2DFEMProject25& aRecord)
{
    CArchive ar;
    aRecord.Serialize(ar);
    Bytes bytes;
    static_cast<std::vector<std::uint8_t>&>(bytes) = ar.TakeBuffer();
    return bytes;
}

RunResult runOn(const C2DFEMProject25& aRecord, int aThreads, const CTemperingCurve20* aRegime = nullptr,
                int aStopAt = -1)
{
    CStructureRun run(aRecord, aRegime, 0, nullptr);
    run.SetThreadCount(aThreads);
    StoppingProgress  progress(aStopAt);
    RecordingListener listener;
    run.Run(progress, &listener);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(listener.lines, run.GetLog());
    for (std::thread::id id : listener.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    C2DFEMProject25 record = run.GetRecord();
    return {run.GetOutcome(), run.GetLog(), run.GetButtonTextId(), storedBytes(record), progress.positions};
}

void expectUnavailable(const SMechProperties& aMech)
{
    for (double v : {aMech.HV, aMech.HB, aMech.HRC, aMech.HSH, aMech.Rm, aMech.Re})
        EXPECT_EQ(v, -1.0);
}

double shareSum(const SNodeShares& s)
{
    return s.XF + s.XP + s.XB + s.XM + s.XA;
}

constexpr auto kFinished = CStructureRun::Outcome::kFinished;
constexpr auto kStopped = CStructureRun::Outcome::kStopped;
constexpr auto kFailed = CStructureRun::Outcome::kFailed;
} // namespace

TEST(StructureRun, LogAndFlagsOfFinishedRuns)
{
    const struct
    {
        const char*                what;
        int                        steel;
        std::vector<History>       nodes;
        std::vector<std::uint32_t> log;
        int                        hasAustenite;
    } cases[] = {
        {"no nodes", 2, {}, {3313, 3598, 3597, 3600}, 0},
        {"all above Ac", 2, {kAboveAc, kAboveAc}, {3313, 3577, 3598, 3600}, 0},
        {"plain", 0, {kTo20, kTo400}, {3313, 3314}, 0},
        {"some austenite", 3, {kTo20, kTo200, kTo200}, {3313, 3314}, 1},
        {"one above, one with much austenite", 2, {kAboveAc, kTo300, kTo20, kTo300, kAboveAc}, {3313, 3577, 3336, 3347, 3373}, 1},
    };
    for (int mode : {0, 1})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", tempering mode " << mode);
            auto record = recordOf(c.nodes, c.steel, mode);
            record->hasQuenchResults = 0;
            CStructureRun run(*record, nullptr, 0, nullptr);
            run.SetThreadCount(1);
            CNullProgress progress;
            run.Run(progress);
            ASSERT_EQ(run.GetOutcome(), kFinished);
            EXPECT_EQ(run.GetLog(), c.log);
            EXPECT_EQ(run.GetButtonTextId(), 3316u);
            const C2DFEMProject25& r = run.GetRecord();
            EXPECT_EQ(r.hasQuenchResults, 1);
            EXPECT_EQ(r.hasTemperResults, mode);
            EXPECT_EQ(r.resultsValid, 1);
            EXPECT_EQ(r.hasAustenite, c.hasAustenite);
            EXPECT_EQ(r.resultTemperMode, mode);
            EXPECT_EQ(r.resultTemperTemperature, 600.0);
            if (mode == 1)
            {
                ASSERT_EQ(r.temperRegime.GetPointCount(), 2);
                EXPECT_EQ(r.temperRegime.times[1], 7200.0);
                EXPECT_EQ(r.temperRegime.temperatures[0], 600.0);
            }
            for (int i = 0; i < r.nodes.GetSize(); ++i)
            {
                const C2DNode& node = *r.nodes[i];
                EXPECT_DOUBLE_EQ(shareSum(node.shares), 100.0) << i;
                const History& h = c.nodes[static_cast<std::size_t>(i)];
                if (h == kAboveAc)
                {
                    expectUnavailable(node.quench);
                    if (mode == 1)
                        expectUnavailable(node.temper);
                    EXPECT_EQ(node.shares.XA, 100.0);
                }
                else if (c.steel == 2 && h == kTo300)
                {
                    expectUnavailable(node.quench);
                    EXPECT_GT(node.shares.XA, 25.0);  // the shares stay
                }
                else
                {
                    EXPECT_GT(node.quench.HV, 50.0) << i;
                    EXPECT_EQ(node.temper.HV > 50.0, mode == 1) << i;
                }
            }
            // The phase flags say which phases any node holds.
            SNodeShares any;
            for (const auto& node : r.nodes)
            {
                any.XF = std::max(any.XF, node->shares.XF);
                any.XP = std::max(any.XP, node->shares.XP);
                any.XB = std::max(any.XB, node->shares.XB);
                any.XM = std::max(any.XM, node->shares.XM);
            }
            EXPECT_EQ(r.hasFerrite, any.XF > 0);
            EXPECT_EQ(r.hasPearlite, any.XP > 0);
            EXPECT_EQ(r.hasBainite, any.XB > 0);
            EXPECT_EQ(r.hasMartensite, any.XM > 0);
        }
}

TEST(StructureRun, CodesThatEndTheRun)
{
    auto badChemistry = recordOf({kTo20, kTo20}, 0);
    badChemistry->metalurg.GetContext()->Nb = 0;  // group 21 needs Nb, Ti or V
    auto noHistory = recordOf({kTo20, kTo400, {}, kTo20}, 2);
    auto noRegime = recordOf({kTo20, kTo20}, 2, C2DFEMProject25::kRegimeTempering);
    auto backwards = recordOf({kTo20, kTo20}, 2, C2DFEMProject25::kRegimeTempering);
    CTemperingCurve20 backwardsRegime;
    for (auto [t, T] : {std::pair{0.0, 600.0}, {7200.0, 600.0}, {3600.0, 600.0}})
    {
        backwardsRegime.times.Add(t);
        backwardsRegime.temperatures.Add(T);
        backwardsRegime.pointFlags.Add(1);
    }
    // Times and temperatures of different lengths: not a code, an error inside the node.
    auto broken = recordOf({kTo20, kTo20, kTo20}, 2);
    broken->nodes[1]->times.RemoveAt(2);

    const struct
    {
        const char*              what;
        C2DFEMProject25&         record;
        const CTemperingCurve20* regime;
        std::uint32_t            line;
        int                      written;  ///< nodes written before the run ended
    } cases[] = {
        {"chemistry", *badChemistry, nullptr, 3338, 0},
        {"empty history", *noHistory, nullptr, 3341, 2},
        // Tempering ends the run after the first node's quench was written.
        {"no regime", *noRegime, nullptr, 3344, 1},
        {"regime times back", *backwards, &backwardsRegime, 3345, 1},
        {"broken history", *broken, nullptr, 3028, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.record.hasQuenchResults = 1;
        c.record.hasTemperResults = 1;
        const RunResult one = runOn(c.record, 1, c.regime);
        EXPECT_EQ(one.outcome, kFailed);
        EXPECT_EQ(one.log, (std::vector<std::uint32_t>{3313, c.line}));
        EXPECT_EQ(one.button, 3315u);

        CStructureRun run(c.record, c.regime, 0, nullptr);
        run.SetThreadCount(1);
        CNullProgress progress;
        run.Run(progress);
        const C2DFEMProject25& r = run.GetRecord();
        EXPECT_EQ(r.hasQuenchResults, 0);
        EXPECT_EQ(r.hasTemperResults, 0);
        EXPECT_EQ(r.resultsValid, 0);
        for (int i = 0; i < r.nodes.GetSize(); ++i)
            EXPECT_EQ(r.nodes[i]->quench.HV != 12345, i < c.written) << i;
        EXPECT_EQ(run.GetFailureDetail().empty(), c.line != 3028);

        // Several threads end at the same node, with the same log and the same record.
        const RunResult four = runOn(c.record, 4, c.regime);
        EXPECT_EQ(four.outcome, one.outcome);
        EXPECT_EQ(four.log, one.log);
        EXPECT_EQ(four.record, one.record);
    }
}

TEST(StructureRun, SeveralThreadsGiveTheRecordOfOne)
{
    auto        record = WaterThenAirRod().BuildRecord(8, 3);
    CDurenoxDoc project;
    record->metalurg.Copy(*project.computedMetalurgs[2]);
    project.steels[2]->SetToMetal(record->metalurg);
    record->temperMode = C2DFEMProject25::kSimpleTempering;
    record->temperTime = 2.0;
    record->temperTemperature = 600.0;
    // Two nodes that log something, far apart in the node order.
    for (auto [index, history] : {std::pair{5, kAboveAc}, {20, kTo300}})
    {
        C2DNode& node = *record->nodes[index];
        node.times.RemoveAll();
        node.temperatures.RemoveAll();
        for (auto [t, T] : history)
        {
            node.times.Add(t);
            node.temperatures.Add(T);
        }
    }

    const RunResult one = runOn(*record, 1);
    ASSERT_EQ(one.outcome, kFinished);
    EXPECT_EQ(one.log, (std::vector<std::uint32_t>{3313, 3577, 3336, 3347, 3373}));
    std::vector<int> everyNode(static_cast<std::size_t>(record->nodes.GetSize()));
    for (std::size_t i = 0; i < everyNode.size(); ++i)
        everyNode[i] = static_cast<int>(i);
    EXPECT_EQ(one.positions, everyNode);
    for (int threads : {2, 3, 8})
    {
        SCOPED_TRACE(threads);
        const RunResult many = runOn(*record, threads);
        EXPECT_EQ(many.outcome, kFinished);
        EXPECT_EQ(many.log, one.log);
        EXPECT_EQ(many.positions, one.positions);
        EXPECT_TRUE(many.record == one.record);  // bit for bit
    }
}

TEST(StructureRun, StopsWithinOneNode)
{
    auto        record = WaterThenAirRod().BuildRecord(8, 3);
    CDurenoxDoc project;
    record->metalurg.Copy(*project.computedMetalurgs[2]);
    project.steels[2]->SetToMetal(record->metalurg);
    for (int threads : {1, 4})
    {
        SCOPED_TRACE(threads);
        const RunResult stopped = runOn(*record, threads, nullptr, 5);
        EXPECT_EQ(stopped.outcome, kStopped);
        EXPECT_EQ(stopped.positions, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(stopped.log, (std::vector<std::uint32_t>{3313}));
        EXPECT_EQ(stopped.button, 3315u);
    }

    // Asked before it starts, the run calculates the first node and stops.
    CStructureRun run(*record, nullptr, 0, nullptr);
    run.RequestStop();
    StoppingProgress progress;
    run.Run(progress);
    EXPECT_EQ(run.GetOutcome(), kStopped);
    EXPECT_EQ(progress.positions, (std::vector<int>{0}));
}

TEST(StructureRun, OnlyTheNodesThatExist)
{
    // A stored count past the nodes never reaches beyond them; a smaller one leaves the rest.
    for (auto [count, calculated] : {std::pair{7, 3}, {2, 2}})
    {
        SCOPED_TRACE(count);
        auto record = recordOf({kTo20, kTo20, kTo20}, 2);
        record->nodeCount = count;
        const RunResult result = runOn(*record, 2);
        EXPECT_EQ(result.outcome, kFinished);
        EXPECT_EQ(result.positions.size(), static_cast<std::size_t>(calculated));
    }

    // A tempering mode the run does not know leaves every node as it was.
    auto record = recordOf({kTo20, kTo20}, 2, 7);
    CStructureRun run(*record, nullptr, 0, nullptr);
    CNullProgress progress;
    run.Run(progress);
    EXPECT_EQ(run.GetOutcome(), kFinished);
    EXPECT_NEAR(run.GetRecord().nodes[1]->quench.HV, 12345.0, 1e-6);  // rounded, not calculated
    EXPECT_EQ(run.GetLog(), (std::vector<std::uint32_t>{3313, 3598, 3600}));
}

TEST(StructureRun, RoundingOfTheResults)
{
    C2DFEMProject25 record;
    for (int i = 0; i < 3; ++i)
        record.nodes.Add(std::make_unique<C2DNode23>());
    C2DNode& a = *record.nodes[0];
    a.quench = {523.07, 251.06, 52.004, 36.4, 1800.1, 812.4, 0, 0, 0, 0};
    a.temper = {200.0, 190.0, 20.0, 30.0, 700.2, 600.1, 0, 0, 0, 0};
    a.shares = {33.3, 33.3, 33.4, 0.0, 0.0};
    C2DNode& b = *record.nodes[1];
    b.quench = {-1, -1, -1, -1, -1, -1, 0, 0, 0, 0};
    b.temper = {300.0, 290.0, 20.0, -1, -1, -1, 0, 0, 0, 0};
    b.shares = {27.1, 34.1, 23.6, 15.2, 0.0};  // each to its nearest quarter: 99.75
    C2DNode& c = *record.nodes[2];
    c.temper = {250.0049, 200.0, 20.0, 35.0, 0, 0, 0, 0, 0, 0};
    c.shares = {0.2, 0.2, 0.2, 99.4, 0.0};     // each to its nearest quarter: 100.25

    RoundStructureResults(record, 3);
    EXPECT_NEAR(a.quench.HV, 523.08, 1e-9);
    EXPECT_NEAR(a.quench.HB, 251.1, 1e-9);
    EXPECT_NEAR(a.quench.HRC, 52.0, 1e-9);
    EXPECT_NEAR(a.quench.HSH, 36.396, 1e-9);
    EXPECT_NEAR(a.quench.Rm, 1800.0, 1e-9);
    EXPECT_NEAR(a.quench.Re, 812.5, 1e-9);
    EXPECT_NEAR(a.temper.Rm, 700.2, 1e-9);
    EXPECT_NEAR(a.temper.Re, 600.0, 1e-9);
    expectUnavailable(b.quench);
    // Tempered hardness: a ten-thousandth of the spread (HV 200 .. 300: 0.01); no spread, no change.
    EXPECT_NEAR(c.temper.HV, 250.0, 1e-9);
    EXPECT_EQ(c.temper.HRC, 20.0);
    EXPECT_NEAR(c.temper.HSH, 35.0, 1e-9);
    EXPECT_EQ(b.temper.HSH, -1.0);

    const struct
    {
        const SNodeShares& shares;
        SNodeShares        expected;
    } shares[] = {{a.shares, {33.25, 33.25, 33.5, 0, 0}},
                  {b.shares, {27.25, 34.0, 23.5, 15.25, 0}},
                  {c.shares, {0.25, 0.25, 0.25, 99.25, 0}}};
    for (const auto& s : shares)
    {
        EXPECT_EQ(s.shares.XF, s.expected.XF);
        EXPECT_EQ(s.shares.XP, s.expected.XP);
        EXPECT_EQ(s.shares.XB, s.expected.XB);
        EXPECT_EQ(s.shares.XM, s.expected.XM);
        EXPECT_EQ(s.shares.XA, s.expected.XA);
        EXPECT_EQ(shareSum(s.shares), 100.0);
    }
}

namespace
{
/// Runs on the calling thread and records that it ran; answers like the dialog's buttons.
class TestHost : public IStructureRunHost
{
public:
    bool Execute(CStructureRun& aRun) override
    {
        ++executed;
        StoppingProgress progress(stopAt);
        aRun.SetThreadCount(2);
        aRun.Run(progress);
        return aRun.GetOutcome() == CStructureRun::Outcome::kFinished;
    }
    int executed = 0;
    int stopAt = -1;
};

/// A project with the rod's 2D calculation as its current one, and the steel aSteel current.
class StructureCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        doc.SetPrompt(&prompt);
        doc.config.currentSteel = 2;
        doc.metalurg.Copy(*doc.computedMetalurgs[2]);
        doc.steels[2]->SetToMetal(doc.metalurg);
        auto record = WaterThenAirRod().BuildRecord(3, 1);
        record->temperMode = C2DFEMProject25::kSimpleTempering;
        doc.projects.Add(std::move(record));
        doc.config.currentBody = 0;
    }
    C2DFEMProject25& record() { return *doc.projects[0]; }

    CDurenoxDoc     doc;
    CScriptedPrompt prompt;
    TestHost        host;
};
} // namespace

TEST_F(StructureCommand, AsksBeforeRepeatingUnchangedResults)
{
    ASSERT_EQ(doc.RunStructureCalculation(host), 1);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_GT(record().timeStamp, 0);
    EXPECT_FALSE(record().metalurg.DiffersFrom(doc.metalurg));
    EXPECT_EQ(record().timeSteps.GetSize(), 71);  // the document's record keeps its steps

    // Nothing changed: asked; No keeps the results and their time stamp.
    record().timeStamp = 7;
    doc.SetModifiedFlag(false);
    const Bytes before = storedBytes(record());
    prompt.m_answers = {PromptAnswer::No};
    EXPECT_EQ(doc.RunStructureCalculation(host), 0);
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3402}));
    EXPECT_EQ(host.executed, 1);
    EXPECT_EQ(storedBytes(record()), before);
    EXPECT_FALSE(doc.IsModified());

    // The aluminium content is not compared: still asked. Yes runs again.
    doc.metalurg.GetContext()->Al = 0.03;
    prompt.m_answers = {PromptAnswer::Yes};
    EXPECT_EQ(doc.RunStructureCalculation(host), 1);
    EXPECT_EQ(prompt.ShownIds().size(), 2u);
    EXPECT_EQ(record().metalurg.GetContext()->Al, 0.03);

    // Another tempering temperature is a change: not asked.
    record().temperTemperature = 550.0;
    EXPECT_EQ(doc.RunStructureCalculation(host), 1);
    EXPECT_EQ(prompt.ShownIds().size(), 2u);
    EXPECT_EQ(record().resultTemperTemperature, 550.0);
}

TEST_F(StructureCommand, StoppedRunLeavesTheRecord)
{
    ASSERT_EQ(doc.RunStructureCalculation(host), 1);
    record().timeStamp = 7;
    record().temperTemperature = 550.0;
    doc.SetModifiedFlag(false);
    const Bytes before = storedBytes(record());
    host.stopAt = 1;
    EXPECT_EQ(doc.RunStructureCalculation(host), 0);
    EXPECT_EQ(storedBytes(record()), before);
    EXPECT_FALSE(doc.IsModified());

    // No current 2D calculation: nothing runs.
    doc.config.currentBody = 1;
    EXPECT_EQ(doc.RunStructureCalculation(host), 0);
    EXPECT_EQ(host.executed, 2);
}

TEST_F(StructureCommand, SteelDataByTheRecordsSource)
{
    CCorrections own;
    own.enabled = 1;
    own.hvMartensite = 0.9;
    doc.corrections[2]->enabled = 1;
    doc.corrections[2]->hvMartensite = 1.1;
    const CMetalurg stored = [&] {
        CMetalurg m;
        m.Copy(*doc.computedMetalurgs[4]);
        doc.steels[4]->SetToMetal(m);
        return m;
    }();
    const struct
    {
        std::int32_t source;
        bool         takesSteel, takesCorrections;
    } cases[] = {{C2DFEMProject25::kOwnCalculation, true, true},
                 {C2DFEMProject25::kFluxImport, true, false},
                 {C2DFEMProject25::kFormingImport, true, false},
                 {5, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        record().source = c.source;
        record().hasQuenchResults = 0;
        record().metalurg.Copy(stored);
        record().corrections = own;
        ASSERT_EQ(doc.RunStructureCalculation(host), 1);
        EXPECT_EQ(record().metalurg.DiffersFrom(doc.metalurg), !c.takesSteel);
        EXPECT_EQ(record().corrections == *doc.corrections[2], c.takesCorrections);
        EXPECT_EQ(record().corrections == own, !c.takesCorrections);
    }
    EXPECT_TRUE(prompt.ShownIds().empty());
}

// A stored tempering the curve runs refuse (an older file, or the steel's Ac1 fallen below it)
// is refused by the body's run as well, with the curve runs' message, before anything is
// computed: the results stay as they were and the project unchanged. The temperature is capped
// by the Ac1 of the steel the run calculates with.
TEST_F(StructureCommand, RefusesATemperingTheCurveRunsRefuse)
{
    doc.metalurg.GetContext()->Ac1 = 739.1;  // as the steel page leaves it
    ASSERT_EQ(doc.RunStructureCalculation(host), 1);
    record().timeStamp = 7;
    doc.SetModifiedFlag(false);
    const Bytes before = storedBytes(record());
    const struct
    {
        const char*   what;
        std::int32_t  source;
        double        hours, temperatureC, recordAc1C;
        std::uint32_t message;
    } cases[] = {
        {"2 min", C2DFEMProject25::kOwnCalculation, 2.0 / 60.0, 550.0, 0.0, 3529},
        {"121 h", C2DFEMProject25::kOwnCalculation, 121.0, 550.0, 0.0, 3529},
        {"900 °C above Ac1", C2DFEMProject25::kOwnCalculation, 2.0, 900.0, 0.0, 3530},
        {"99 °C", C2DFEMProject25::kOwnCalculation, 2.0, 99.0, 0.0, 3530},
        {"720 °C above the Ac1 of the record's own steel", 5, 2.0, 720.0, 687.0, 3530},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const C2DFEMProject25 kept = record();
        record().source = c.source;
        record().temperTime = c.hours;
        record().temperTemperature = c.temperatureC;
        record().metalurg.GetContext()->Ac1 = c.recordAc1C;
        const Bytes stored = storedBytes(record());
        prompt.m_shown.clear();
        EXPECT_EQ(doc.RunStructureCalculation(host), 0);
        ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{c.message});
        EXPECT_EQ(host.executed, 1) << "nothing computed";
        EXPECT_EQ(storedBytes(record()), stored);
        EXPECT_FALSE(doc.IsModified());
        if (c.message == 3530)
            EXPECT_EQ(prompt.m_shown[0].args,
                      (std::vector<CString>{L"100", c.recordAc1C > 0.0 ? L"687" : L"739", L"°C"}));
        record() = kept;
    }
    EXPECT_EQ(storedBytes(record()), before);

    // Within the limits of its own steel the record of another source runs.
    record().source = 5;
    record().temperTemperature = 720.0;
    record().metalurg.GetContext()->Ac1 = 739.1;
    doc.metalurg.GetContext()->Ac1 = 687.0;
    prompt.m_shown.clear();
    EXPECT_EQ(doc.RunStructureCalculation(host), 1);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_EQ(record().resultTemperTemperature, 720.0);
}
