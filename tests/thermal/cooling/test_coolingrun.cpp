// Whole cooling runs: a 40 x 30 bar quenched in the coarse water for 30 s and cooled in still
// air for 300 s, the record and curves it stores, the project file round trip, and the ways a
// run ends without results.
#include "coolingtest.h"

#include "platform/prompt.h"

#include <functional>
#include <unistd.h>

using namespace coolingtest;

namespace
{
CShape3153 WorkedBar()
{
    CShape3153 bar = DefaultShape(kShapeBar, 1);
    bar.GetSide(0)->value = 40.0;
    bar.GetSide(1)->value = 30.0;
    auto& data = dynamic_cast<CShapePointsBarData&>(*bar.pointsData);
    data.flags.fill(1);
    data.depths = {5.0, 10.0, 2.0, 4.0};
    return bar;
}

struct RunFixture : ::testing::Test
{
    RunFixture() { SetConstantSteel(doc); }

    SCoolingRunResult Run(const CShape3153& aShape, SCoolingCalcSettings aSettings = Settings(), bool aCancel = false)
    {
        CCoolingCalc            calc(doc, aShape, std::move(aSettings));
        const std::atomic<bool> cancel{aCancel};
        return RunAndStore(calc, doc, progress, cancel);
    }

    CDurenoxDoc       doc;
    RecordingProgress progress;
};
} // namespace

TEST_F(RunFixture, WaterThenAirStoresHistoriesPointsAndCurves)
{
    const SCoolingRunResult result = Run(WorkedBar());
    ASSERT_EQ(result.status, SCoolingRunResult::kDone) << result.messageId;
    ASSERT_EQ(doc.projects.GetSize(), 1);
    const C2DFEMProject25& record = *doc.projects[0];

    // The initial state and 10 + 10 fixed steps.
    EXPECT_EQ(record.nodeCount, 289);
    EXPECT_EQ(record.elementCount, 256);
    EXPECT_EQ(record.stepCount, 20);
    EXPECT_DOUBLE_EQ(record.duration, 330.0);
    ASSERT_EQ(record.timeSteps.GetSize(), 21);
    EXPECT_DOUBLE_EQ(record.timeSteps[0]->time, 0.0);
    EXPECT_DOUBLE_EQ(record.timeSteps[10]->time, 30.0);
    EXPECT_DOUBLE_EQ(record.timeSteps[20]->time, 330.0);
    EXPECT_EQ(record.timeSteps[1]->surfaceEdges.GetSize(), 32);
    EXPECT_EQ(record.timeSteps[1]->conditions.GetSize(), 2);
    for (const auto& node : record.nodes)
    {
        ASSERT_EQ(node->historyCount(), 21);
        EXPECT_TRUE(node->times.Shares(record.nodes[0]->times)) << "the step times are held once";
    }
    EXPECT_DOUBLE_EQ(record.maxTemperature, 850.0);
    EXPECT_EQ(record.cuts.GetSize(), 2);
    EXPECT_EQ(record.shapeType, kShapeBar);
    EXPECT_EQ(record.source, C2DFEMProject25::kOwnCalculation);

    // Water takes the surface down fast; the centre lags and keeps cooling in air.
    const C2DNode23& centre = *record.nodes[0];
    const C2DNode23& corner = *record.nodes[288];
    EXPECT_LT(corner.temperatures[10], centre.temperatures[10]);
    EXPECT_LT(centre.temperatures[10], 850.0);
    EXPECT_LT(centre.temperatures[20], centre.temperatures[10]);
    EXPECT_GT(centre.temperatures[20], 20.0);

    // Eight points, each with the whole history; curves in the same order.
    ASSERT_EQ(record.monitoringPoints.GetSize(), 8);
    ASSERT_EQ(doc.curves.GetSize(), 8);
    for (int k = 0; k < 8; ++k)
    {
        const MonitoringPoint& p = *record.monitoringPoints[k];
        EXPECT_EQ(p.times.GetSize(), 21) << p.name.ToUtf8();
        EXPECT_EQ(doc.curves[k]->name, p.name);
        EXPECT_EQ(doc.curves[k]->temperatures.GetSize(), 21);
        EXPECT_EQ(doc.curves[k]->pointFlags.GetSize(), 21);
    }
    EXPECT_EQ(record.monitoringPoints[0]->name.ToUtf8(), "ObdTyč - střed");
    EXPECT_EQ(record.monitoringPoints[0]->temperatures[20], centre.temperatures[20]);
    // 5 mm below side A lies between the centre and side A's middle.
    const MonitoringPoint& below = *record.monitoringPoints[4];
    EXPECT_EQ(below.name.ToUtf8(), "ObdTyč - 5.000 mm A");
    EXPECT_LT(below.temperatures[10], centre.temperatures[10]);
    EXPECT_GT(below.temperatures[10], record.nodes[272]->temperatures[10]);

    EXPECT_EQ(doc.config.currentCoolingCurve, 0);
    EXPECT_EQ(doc.config.currentBody, 0);
    EXPECT_TRUE(doc.IsModified());

    // Progress per section: 2, then 2.5 + 47.5 k truncated, then 100.
    EXPECT_EQ(progress.positions, (std::vector<int>{2, 2, 50, 50, 97, 100}));
    ASSERT_EQ(progress.texts.size(), 4u);
    EXPECT_EQ(progress.texts[1], "Počítám - sekvence 1");
    EXPECT_EQ(progress.texts[2], "Počítám - sekvence 2");
}

TEST_F(RunFixture, StoredRecordLoadsBackFromTheProjectFile)
{
    ASSERT_EQ(Run(WorkedBar()).status, SCoolingRunResult::kDone);
    const auto path = std::filesystem::temp_directory_path() / ("kx_cooling_" + std::to_string(::getpid()) + ".DXS");
    ASSERT_TRUE(doc.OnSaveDocument(path).ok);
    CDurenoxDoc loaded;
    const SProjectFileResult read = loaded.OnOpenDocument(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(read.ok);
    EXPECT_FALSE(read.damaged);
    ASSERT_EQ(loaded.projects.GetSize(), 1);
    const C2DFEMProject25& a = *doc.projects[0];
    const C2DFEMProject25& b = *loaded.projects[0];
    EXPECT_EQ(b.nodes.GetSize(), a.nodes.GetSize());
    EXPECT_EQ(b.timeSteps.GetSize(), 21);
    EXPECT_EQ(b.cuts.GetSize(), 2);
    ASSERT_EQ(b.monitoringPoints.GetSize(), 8);
    EXPECT_EQ(b.monitoringPoints[4]->name, a.monitoringPoints[4]->name);
    EXPECT_EQ(b.nodes[0]->temperatures[20], a.nodes[0]->temperatures[20]);
    EXPECT_EQ(b.shape.GetSideValue(0), 40.0);
    EXPECT_EQ(loaded.curves.GetSize(), 8);
}

TEST_F(RunFixture, OnlyActiveSectionsAreComputed)
{
    const struct
    {
        int    active0, active1;
        int    history;
        double duration;
    } cases[] = {{0, 1, 11, 300.0}, {0, 0, 0, 0.0}};  // the start state comes before the first active one
    for (const auto& c : cases)
    {
        CShape3153 bar = WorkedBar();
        for (int s = 0; s < bar.GetSideCount(); ++s)
        {
            bar.GetSide(s)->GetSectionAt(0)->active = c.active0;
            bar.GetSide(s)->GetSectionAt(1)->active = c.active1;
        }
        CDurenoxDoc local;
        SetConstantSteel(local);
        CCoolingCalc            calc(local, bar, Settings());
        const std::atomic<bool> cancel{false};
        ASSERT_EQ(RunAndStore(calc, local, progress, cancel).status, SCoolingRunResult::kDone);
        const C2DFEMProject25& record = *local.projects[0];
        EXPECT_EQ(record.nodes[0]->historyCount(), c.history);
        EXPECT_EQ(record.timeSteps.GetSize(), c.history);
        EXPECT_EQ(record.duration, c.duration);
        // Points stay, with the history there is.
        ASSERT_EQ(record.monitoringPoints.GetSize(), 8);
        EXPECT_EQ(record.monitoringPoints[0]->times.GetSize(), c.history);
    }
}

TEST_F(RunFixture, ReplacingCurvesDropsTheOldOnes)
{
    auto old = std::make_unique<CCoolingCurve25>();
    old->name = L"stará";
    doc.curves.Add(std::move(old));
    CShape3153 bar = WorkedBar();
    auto&      data = dynamic_cast<CShapePointsBarData&>(*bar.pointsData);
    data.flags = {1, 1, 0, 0, 0, 0, 0, 0};
    SCoolingCalcSettings settings = Settings();
    settings.replaceCurves = true;
    ASSERT_EQ(Run(bar, settings).status, SCoolingRunResult::kDone);
    ASSERT_EQ(doc.curves.GetSize(), 2);
    EXPECT_EQ(doc.curves[0]->name.ToUtf8(), "ObdTyč - střed");
    EXPECT_EQ(doc.config.currentCoolingCurve, 0);
}

TEST_F(RunFixture, FailedOrCancelledRunLeavesTheDocumentAlone)
{
    // Adaptive steps with no allowed change: the solver finds no time step. That is a failure
    // with a message, not a finished run with a partial history.
    SCoolingCalcSettings noStep = Settings();
    noStep.adaptiveSteps = true;
    noStep.allowedTemperatureChange = 0.0;
    const SCoolingRunResult failed = Run(WorkedBar(), noStep);
    EXPECT_EQ(failed.status, SCoolingRunResult::kFailed);
    EXPECT_EQ(failed.solverCode, kTempFemNoTimeStep);
    EXPECT_EQ(failed.messageId, kCoolingMsgNoAdaptiveStep);
    EXPECT_EQ(failed.section, 0);
    // The message names the sequence and carries the settings that gave no step.
    EXPECT_EQ(failed.messageArgs, std::vector<CString>{L"1"});
    EXPECT_EQ(failed.sectionDuration, 30.0);
    EXPECT_EQ(failed.allowedTemperatureChange, 0.0);
    EXPECT_EQ(failed.growthRatio, noStep.growthRatio);

    // Fixed steps in a sequence of time but no step: the fixed-step message, with its count.
    CShape3153 noSteps = WorkedBar();
    for (int s = 0; s < noSteps.GetSideCount(); ++s)
        noSteps.GetSide(s)->GetSectionAt(1)->stepCount = 0;
    const SCoolingRunResult fixed = Run(noSteps);
    EXPECT_EQ(fixed.messageId, kCoolingMsgNoTimeStep);
    EXPECT_EQ(fixed.section, 1);
    EXPECT_EQ(fixed.messageArgs, std::vector<CString>{L"2"});
    EXPECT_EQ(fixed.sectionDuration, 300.0);
    EXPECT_EQ(fixed.sectionStepCount, 0);

    // A material the solver cannot use: its own message.
    SetConstantSteel(doc, 470.0, 7800.0, -1.0);
    const SCoolingRunResult bad = Run(WorkedBar());
    EXPECT_EQ(bad.status, SCoolingRunResult::kFailed);
    EXPECT_EQ(bad.solverCode, kTempFemFailed);
    EXPECT_EQ(bad.messageId, kTempFemMsgMaterials);

    SetConstantSteel(doc);
    EXPECT_EQ(Run(WorkedBar(), Settings(), true).status, SCoolingRunResult::kCancelled);

    EXPECT_EQ(doc.projects.GetSize(), 0);
    EXPECT_EQ(doc.curves.GetSize(), 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(RunFixture, StepsWhoseIterationDidNotConvergeAreToldOrShortened)
{
    // One iteration a step: with fixed steps the run is done, its results kept, and it says in
    // which sequence and at what time the first step was kept unconverged, and how many were;
    // with two, adaptive steps through the coarse water's boiling peak are shortened until they
    // converge.
    SCoolingCalcSettings fewIterations = Settings();
    fewIterations.maxIterations = 1;
    const SCoolingRunResult fixed = Run(WorkedBar(), fewIterations);
    ASSERT_EQ(fixed.status, SCoolingRunResult::kDone);
    ASSERT_EQ(doc.projects.GetSize(), 1);
    EXPECT_EQ(fixed.messageId, kCoolingMsgUnconverged);
    EXPECT_EQ(fixed.section, 0);
    EXPECT_EQ(fixed.messageArgs, std::vector<CString>{L"1"});
    EXPECT_EQ(fixed.iterationLimit, 1);
    EXPECT_GT(fixed.unconvergedSteps, 0);
    const C2DFEMProject25& record = *doc.projects[0];
    bool                   aStep = false;
    for (int k = 1; k <= 10; ++k)
        aStep = aStep || std::fabs(record.timeSteps[k]->time - fixed.unconvergedTime) < 1e-9;
    EXPECT_TRUE(aStep) << fixed.unconvergedTime << " s is no step of the first sequence";

    fewIterations.adaptiveSteps = true;
    fewIterations.maxIterations = 2;
    const SCoolingRunResult adaptive = Run(WorkedBar(), fewIterations);
    EXPECT_EQ(adaptive.status, SCoolingRunResult::kDone);
    EXPECT_EQ(adaptive.messageId, 0);
    EXPECT_EQ(Run(WorkedBar()).messageId, 0);
}

// The first side's sequences drive the run and every other side gives the medium of the
// sequence with the same index: sides of different counts are refused before anything is
// computed, naming the sequence that one side lacks and both sides.
TEST_F(RunFixture, SidesOfDifferentSequenceCountsAreRefusedBeforeTheRun)
{
    const struct
    {
        int         first, second;  ///< sequences of the bar's two sides
        const char* sequence;
        int         hasIt, lacksIt;  ///< sides
    } cases[] = {{2, 3, "3", 1, 0}, {3, 2, "3", 0, 1}, {2, 1, "2", 0, 1}, {1, 0, "1", 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.first << " and " << c.second << " sequences");
        CShape3153 bar = WorkedBar();
        const int  counts[] = {c.first, c.second};
        for (int s = 0; s < 2; ++s)
        {
            CSide22& side = *bar.GetSide(s);
            while (side.GetSectionCount() > counts[s])
                side.RemoveSectionAt(side.GetSectionCount() - 1);
            while (side.GetSectionCount() < counts[s])
                side.AddSection(std::make_unique<CCoolingSection22>(*side.GetSectionAt(1)));
        }
        progress = RecordingProgress{};
        const SCoolingRunResult refused = Run(bar);
        EXPECT_EQ(refused.status, SCoolingRunResult::kFailed);
        EXPECT_EQ(refused.messageId, kCoolingMsgSequenceCount);
        EXPECT_EQ(refused.messageArgs,
                  (std::vector<CString>{CString::FromUtf8(c.sequence), bar.GetSide(c.hasIt)->name,
                                        bar.GetSide(c.lacksIt)->name}));
        EXPECT_TRUE(progress.texts.empty()) << "nothing may be computed";
        EXPECT_EQ(CCoolingCalc::CheckSectionCounts(bar).messageArgs, refused.messageArgs);
        // The sides are named by their names alone ("Strana A"), each once.
        const std::string text = FormatPromptText(refused.messageId, refused.messageArgs).ToUtf8();
        const std::string named = "Sekvence " + std::string(c.sequence) + " je zadána pro „" +
                                  bar.GetSide(c.hasIt)->name.ToUtf8() + "“, ale pro „" +
                                  bar.GetSide(c.lacksIt)->name.ToUtf8() + "“ chybí.";
        EXPECT_EQ(text.rfind(named, 0), 0u) << text;
    }
    EXPECT_EQ(doc.projects.GetSize(), 0);
    EXPECT_EQ(CCoolingCalc::CheckSectionCounts(WorkedBar()).status, SCoolingRunResult::kDone);
}

// A medium the run cannot use is refused before the run, naming the sequence, the side and,
// for a heat balance, the value it lacks (it was refused by the solver with message 156, which
// names nothing): a table of coefficients whose rows were all deleted, a tank without mass or
// specific heat, a flow without flow. A medium on an inactive sequence is no matter. Conditions
// that only the solver refuses (a coefficient below 0) stop the run naming the sequence and side.
TEST_F(RunFixture, AMediumTheRunCannotUseIsRefusedNamingSequenceAndSide)
{
    const CShape3153 worked = WorkedBar();
    const CSide22&   first = *worked.GetSide(0);
    ASSERT_EQ(first.GetSectionAt(0)->medium.heatTransferModel, CCoolingMedium::kCoefficients);
    const auto tank = [](CCoolingMedium22& aMedium, double aMass, double aFlow, double aSpecificHeat) {
        aMedium = TankOf(aMedium, aMass, aSpecificHeat, false, aFlow);
    };
    const struct
    {
        const char*                            what;
        int                                    side;
        std::function<void(CCoolingMedium22&)> spoil;
        int                                    message;
        const char*                            value;  ///< the value named, or none
        const char*                            text;   ///< how the message begins after the side
    } cases[] = {
        {"a table empty on the second side", 1,
         [](CCoolingMedium22& m) {
             m.alphas.RemoveAll();
             m.alphaTemperatures.RemoveAll();
         },
         kCoolingMsgNoMediumTable, nullptr, "“ nemá tabulku"},
        {"a table uneven on the first side", 0, [](CCoolingMedium22& m) { m.alphas.RemoveAll(); },
         kCoolingMsgNoMediumTable, nullptr, "“ nemá tabulku"},
        {"a tank of no mass", 1, [&](CCoolingMedium22& m) { tank(m, 0.0, 0.0, 1900.0); }, kCoolingMsgNoHeatBalance,
         "Hmotnost", "“ má teplotu podle tepla, které přijme, ale jeho hodnota „Hmotnost“ není větší než 0"},
        {"a flow of nothing", 0, [&](CCoolingMedium22& m) {
             tank(m, 100.0, 1.0, 1900.0);
             m.heatEnergy.massFlow = 0.0;
         },
         kCoolingMsgNoHeatBalance, "Hmotnostní tok", "“ má teplotu podle"},
        {"a tank of no specific heat", 1, [&](CCoolingMedium22& m) { tank(m, 100.0, 0.0, 0.0); },
         kCoolingMsgNoHeatBalance, "Měrné teplo", "“ má teplotu podle"},
        {"a coefficient below 0", 1, [](CCoolingMedium22& m) { m.alphas[0] = -1.0; }, kCoolingMsgSideConditions,
         nullptr, "“ nejsou pro výpočet platné"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CShape3153 bar = WorkedBar();
        c.spoil(bar.GetSide(c.side)->GetSectionAt(0)->medium);
        progress = RecordingProgress{};
        const SCoolingRunResult refused = Run(bar);
        EXPECT_EQ(refused.status, SCoolingRunResult::kFailed);
        EXPECT_EQ(refused.messageId, c.message);
        std::vector<CString> args = {L"1", bar.GetSide(c.side)->name};
        if (c.value)
            args.push_back(CString::FromUtf8(c.value));
        EXPECT_EQ(refused.messageArgs, args);
        const std::string text = FormatPromptText(refused.messageId, refused.messageArgs).ToUtf8();
        const std::string start = c.message == kCoolingMsgSideConditions ? "Okrajové podmínky sekvence 1 pro „"
                                                                         : "Médium sekvence 1 pro „";
        EXPECT_EQ(text.rfind(start + bar.GetSide(c.side)->name.ToUtf8() + c.text, 0), 0u) << text;
        if (c.message == kCoolingMsgSideConditions)
        {
            EXPECT_EQ(CCoolingCalc::CheckBeforeRun(bar).status, SCoolingRunResult::kDone);
            continue;
        }
        EXPECT_TRUE(progress.texts.empty()) << "nothing may be computed";
        EXPECT_EQ(CCoolingCalc::CheckBeforeRun(bar).messageArgs, refused.messageArgs);

        bar.GetSide(0)->GetSectionAt(0)->active = 0;
        EXPECT_EQ(CCoolingCalc::CheckMedia(bar).status, SCoolingRunResult::kDone);
    }
    EXPECT_EQ(doc.projects.GetSize(), 0);
    EXPECT_EQ(doc.curves.GetSize(), 0);
}
