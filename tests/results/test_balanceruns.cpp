// The thermal balance and the change of medium on real cooling runs of round 42CrMo4 bars from
// 850 °C in the shipped media: the heat the balance gives each sequence against the heat the
// steps took out of the bar (the capacity at each step's start times its temperature change)
// and against the fall of the bar's heat content (∫ρ cp dT of the run's own tables); a new
// medium's first steps against a fine-step run of the same bar; a first sequence switched off.
#include "tests/results/barrun.h"

using namespace barrun;

TEST(BalanceOfARun, EachSequenceGivesOffTheHeatItsStepsTookOutOfTheBar)
{
    // Oil then still air on a thick bar, and an interrupted quench: 15 s of still water, air.
    const std::vector<SSequence> oilThenAir = {{kOil, 600.0, 10}, {kAir, 1800.0, 10}};
    const std::vector<SSequence> quench = {{kStillWater, 15.0, 10}, {kAir, 120.0, 10}};
    const struct
    {
        double                        diameter;
        const std::vector<SSequence>& sequences;
        bool                          adaptive;
        double                        toSteps;    ///< relative, against Σ 1ᵀC(T0)ΔT; 0: not held
        double                        toContent;  ///< relative, against the fall of heat content
    } cases[] = {{80.0, oilThenAir, true, 0.01, 0.025},
                 {80.0, oilThenAir, false, 0.0, 0.20},
                 {50.0, quench, true, 0.01, 0.025},
                 {50.0, quench, false, 0.0, 0.20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Name(c.diameter, c.sequences, c.adaptive));
        const BarRun                        run(c.diameter, c.sequences, c.adaptive);
        const C2DFEMProject25&              record = run.Record();
        const std::vector<SBalanceSequence> sequences = BalanceSequences(record);
        const std::vector<double>           balance = BalanceHeatOut(record);
        ASSERT_EQ(sequences.size(), c.sequences.size());
        ASSERT_EQ(balance.size(), c.sequences.size());
        double whole = 0.0;
        for (std::size_t o = 0; o < sequences.size(); ++o)
        {
            SCOPED_TRACE("sequence " + std::to_string(o + 1));
            const SBalanceSequence& s = sequences[o];
            double                  steps = 0.0;
            for (int k = s.firstStep + 1; k <= s.endStep; ++k)
                steps -= run.CapacityTimesChange(run.Temperatures(k - 1), run.Temperatures(k));
            const double fall = run.HeatContent(run.Temperatures(s.firstStep)) - run.HeatContent(run.Temperatures(s.endStep));
            ASSERT_GT(fall, 0.0);
            if (c.toSteps > 0.0)
            {
                EXPECT_NEAR(balance[o], steps, c.toSteps * steps) << "fall of heat content " << fall;
            }
            EXPECT_NEAR(balance[o], fall, c.toContent * fall) << "Σ 1ᵀC(T0)ΔT " << steps;
            whole += balance[o];
        }
        // No more than the bar held between its start and its end.
        const double held = run.HeatContent(run.Temperatures(0)) -
                            run.HeatContent(run.Temperatures(record.nodes[0]->historyCount() - 1));
        EXPECT_NEAR(whole, held, c.toContent * held);
    }
}

TEST(BalanceOfARun, ANewMediumCoolsFromItsOwnBoundaryAsAFineStepRunDoes)
{
    // After the change the surface, quenched below the core, warms again in the air: the first
    // stored step of the air sees it where the fine run does, and the run ends where it ends.
    const struct
    {
        double                 diameter;
        std::vector<SSequence> sequences;
        std::vector<SSequence> fine;
        bool                   adaptive;
        double                 endTolerance;  ///< K, centre and surface at the end
    } cases[] = {
        {20.0, {{kStillWater, 3.0, 10}, {kAir, 120.0, 10}}, {{kStillWater, 3.0, 300}, {kAir, 120.0, 1200}}, true, 2.0},
        {20.0, {{kStillWater, 3.0, 10}, {kAir, 120.0, 10}}, {{kStillWater, 3.0, 300}, {kAir, 120.0, 1200}}, false, 3.0},
        {80.0, {{kOil, 600.0, 10}, {kAir, 1800.0, 10}}, {{kOil, 600.0, 1200}, {kAir, 1800.0, 1800}}, true, 2.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Name(c.diameter, c.sequences, c.adaptive));
        const BarRun           coarse(c.diameter, c.sequences, c.adaptive);
        const BarRun           fine(c.diameter, c.fine, false);
        const C2DFEMProject25& a = coarse.Record();
        const C2DFEMProject25& b = fine.Record();
        const SCoreAndSurface  nodes = CoreAndSurface(a);
        double                 change = 0.0;
        for (std::size_t o = 0; o + 1 < c.sequences.size(); ++o)
        {
            change += c.sequences[o].duration;
            const int    k = StepAt(a, change);
            const double after = a.nodes[0]->times[k + 1];
            const double atChange = TemperatureAt(b, nodes.surface, change);
            const double fineAfter = TemperatureAt(b, nodes.surface, after);
            SCOPED_TRACE("first step of the new medium ends at " + std::to_string(after) + " s");
            EXPECT_EQ(a.nodes[nodes.surface]->temperatures[k + 1] > a.nodes[nodes.surface]->temperatures[k],
                      fineAfter > atChange)
                << "surface " << a.nodes[nodes.surface]->temperatures[k] << " -> "
                << a.nodes[nodes.surface]->temperatures[k + 1] << " °C, fine " << atChange << " -> " << fineAfter;
        }
        const double end = a.nodes[0]->times[a.nodes[0]->historyCount() - 1];
        for (int node : {nodes.core, nodes.surface})
        {
            const C2DNode23& n = *a.nodes[node];
            EXPECT_NEAR(n.temperatures[n.historyCount() - 1], TemperatureAt(b, node, end), c.endTolerance)
                << (node == nodes.core ? "centre" : "surface");
        }
    }
}

TEST(BalanceOfARun, AFirstSequenceSwitchedOffLeavesTheCurvesTheirStart)
{
    // Sequence 1 (oil) off, sequence 2 still air for 1800 s: the curves start at 0 s at the
    // bar's start temperature and the balance holds the air's heat.
    for (bool adaptive : {true, false})
    {
        SCOPED_TRACE(adaptive ? "adaptive steps" : "fixed steps");
        const BarRun           run(20.0, {{kOil, 600.0, 10, false}, {kAir, 1800.0, 10}}, adaptive);
        const C2DFEMProject25& record = run.Record();
        ASSERT_GT(run.Doc().curves.GetSize(), 0);
        for (const auto& curve : run.Doc().curves)
        {
            ASSERT_GT(curve->times.GetSize(), 2) << curve->name.ToUtf8();
            EXPECT_EQ(curve->times[0], 0.0) << curve->name.ToUtf8();
            EXPECT_NEAR(curve->temperatures[0], 850.0, 1e-9) << curve->name.ToUtf8();
            EXPECT_DOUBLE_EQ(curve->times[curve->times.GetSize() - 1], 1800.0) << curve->name.ToUtf8();
        }
        const std::vector<double> balance = BalanceHeatOut(record);
        ASSERT_EQ(balance.size(), 1u);
        const double held = run.HeatContent(run.Temperatures(0)) -
                            run.HeatContent(run.Temperatures(record.nodes[0]->historyCount() - 1));
        EXPECT_GT(held, 0.0);
        EXPECT_NEAR(balance[0], held, 0.2 * held);
    }
}
