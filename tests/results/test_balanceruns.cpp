// The thermal balance and the change of medium on real cooling runs of round 42CrMo4 bars from
// 850 °C in the shipped media: the heat the balance gives each sequence against the heat the
// steps took out of the bar (the capacity at each step's start times its temperature change)
// and against the fall of the bar's heat content (∫ρ cp dT of the run's own tables); a new
// medium's first steps against a fine-step run of the same bar; a first sequence switched off.
#include "results/core/thermalbalance.h"

#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "thermal/solver/elementmatrices.h"
#include "thermal/solver/materialtables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace coolingtest;

namespace
{
constexpr const char* kOil = "minerální olej A";
constexpr const char* kAir = "vzduch 20°C klid";
constexpr const char* kStillWater = "voda 20°C klid";

/// One run stored in a document of its own, with the mesh and material tables it ran on.
class BarRun
{
public:
    BarRun(double aDiameter, const std::vector<SSequence>& aSequences, bool aAdaptive)
    {
        Use42CrMo4(m_doc);
        const CShape3153     bar = RoundBar(aDiameter, aSequences);
        SCoolingCalcSettings settings = Settings();
        settings.adaptiveSteps = aAdaptive;
        CCoolingCalc            calc(m_doc, bar, settings);
        RecordingProgress       progress;
        const std::atomic<bool> cancel{false};
        const SCoolingRunResult result = RunAndStore(calc, m_doc, progress, cancel);
        EXPECT_EQ(result.status, SCoolingRunResult::kDone) << result.messageId;
        // The mesh and the tables as the run built them.
        CCoolingCalc tables(m_doc, bar, settings);
        EXPECT_NE(tables.ResizeTemplateMesh(m_problem, bar), 0);
        EXPECT_NE(tables.LoadElements(m_problem.elements, bar), 0);
        EXPECT_NE(tables.LoadMaterialProperties(m_problem), 0);
        std::vector<int> ids;
        for (const STempFemElement& e : m_problem.elements)
            ids.push_back(e.material);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        EXPECT_TRUE(m_tables.Build(m_problem.materials, ids));
        for (const STempFemElement& e : m_problem.elements)
        {
            Element w;
            w.material = static_cast<int>(std::lower_bound(ids.begin(), ids.end(), e.material) - ids.begin());
            w.nodes.assign(e.nodes.begin(), e.nodes.begin() + e.nodeCount);
            MakeSolverRule(GetSolverRuleLength(e.nodeCount), e.nodeCount, w.rule);
            double x[8], y[8];
            for (int k = 0; k < e.nodeCount; ++k)
                x[k] = m_problem.nodes[e.nodes[k]].x, y[k] = m_problem.nodes[e.nodes[k]].y;
            w.weights.resize(w.rule.pointCount);
            w.gradients.resize(static_cast<std::size_t>(w.rule.pointCount) * UpperTriangleSize(e.nodeCount));
            EXPECT_TRUE(CalcElementGeometry(w.rule, x, y, false, w.weights.data(), w.gradients.data()));
            m_elements.push_back(std::move(w));
        }
    }

    const C2DFEMProject25& Record() const { return *m_doc.projects.GetAt(0); }
    const CDurenoxDoc&     Doc() const { return m_doc; }

    std::vector<double> Temperatures(int aStep) const
    {
        std::vector<double> t;
        for (const auto& node : Record().nodes)
            t.push_back(node->temperatures[aStep]);
        return t;
    }

    /// 1ᵀC(T0)(T1 − T0), J per m of the modelled part: the heat that enters it over a step.
    double CapacityTimesChange(const std::vector<double>& aT0, const std::vector<double>& aT1) const
    {
        double heat = 0.0;
        for (const Element& e : m_elements)
        {
            const int n = static_cast<int>(e.nodes.size());
            double    t0[8], ke[36], ce[36];
            int       segments[kMaxRulePoints] = {};
            for (int k = 0; k < n; ++k)
                t0[k] = aT0[e.nodes[k]];
            CalcElementMatrices(e.rule, e.weights.data(), e.gradients.data(), t0, m_tables, e.material, segments, ke, ce);
            int s = 0;
            for (int i = 0; i < n; ++i)
                for (int j = i; j < n; ++j, ++s)
                {
                    const double di = aT1[e.nodes[i]] - aT0[e.nodes[i]], dj = aT1[e.nodes[j]] - aT0[e.nodes[j]];
                    heat += ce[s] * (i == j ? di : di + dj);
                }
        }
        return heat;
    }

    /// ∫ H(T) dA with H(T) = ∫ρ cp dT from 0 °C, J per m of the modelled part.
    double HeatContent(const std::vector<double>& aT) const
    {
        double content = 0.0;
        for (const Element& e : m_elements)
            for (int q = 0; q < e.rule.pointCount; ++q)
            {
                double t = 0.0;
                for (std::size_t k = 0; k < e.nodes.size(); ++k)
                    t += e.rule.n[q][k] * aT[e.nodes[k]];
                content += e.weights[q] * enthalpy(e.material, t);
            }
        return content;
    }

private:
    struct Element
    {
        int                 material = 0;
        std::vector<int>    nodes;
        SElementRule        rule;
        std::vector<double> weights, gradients;
    };

    double enthalpy(int aMaterial, double aT) const
    {
        // Midpoint sums of 0.25 K: far finer than the tables' rows.
        const double h = 0.25;
        double       sum = 0.0, t = 0.0;
        for (; t + h <= aT; t += h)
        {
            const CMaterialTables::Properties p = m_tables.LookupMaterialProperties(aMaterial, t + 0.5 * h);
            sum += p.rho * p.cp * h;
        }
        const CMaterialTables::Properties p = m_tables.LookupMaterialProperties(aMaterial, 0.5 * (t + aT));
        return sum + p.rho * p.cp * (aT - t);
    }

    CDurenoxDoc          m_doc;
    STempFemProblem      m_problem;
    CMaterialTables      m_tables;
    std::vector<Element> m_elements;
};

/// The balance of the record in J per m of the modelled part: heat given off per sequence.
std::vector<double> BalanceHeatOut(const C2DFEMProject25& aRecord)
{
    SBalanceChoices choices = InitialBalanceChoices(aRecord);
    choices.factor = 1.0;
    choices.length = 1.0;
    std::vector<double> out;
    for (const SOverviewRow& row : TempOverview(aRecord, choices).rows)
        out.push_back(1000.0 * (row.removedEnergy - row.suppliedEnergy));
    return out;
}

std::string Name(double aDiameter, const std::vector<SSequence>& aSequences, bool aAdaptive)
{
    std::string name = "Ø" + std::to_string(static_cast<int>(aDiameter));
    for (const SSequence& s : aSequences)
        name += std::string(" ") + s.medium + " " + std::to_string(static_cast<int>(s.duration)) + " s";
    return name + (aAdaptive ? ", adaptive steps" : ", fixed steps");
}

/// aRecord's temperature of node aNode at aTime, linear between its stored steps.
double TemperatureAt(const C2DFEMProject25& aRecord, int aNode, double aTime)
{
    const C2DNode23& node = *aRecord.nodes[aNode];
    for (int k = 1; k < node.historyCount(); ++k)
        if (node.times[k] >= aTime)
        {
            const double t0 = node.times[k - 1], t1 = node.times[k];
            const double share = t1 > t0 ? (aTime - t0) / (t1 - t0) : 1.0;
            return node.temperatures[k - 1] + share * (node.temperatures[k] - node.temperatures[k - 1]);
        }
    return node.temperatures[node.historyCount() - 1];
}

/// The stored step nearest to aTime.
int StepAt(const C2DFEMProject25& aRecord, double aTime)
{
    const C2DNode23& node = *aRecord.nodes[0];
    int              best = 0;
    for (int k = 1; k < node.historyCount(); ++k)
        if (std::fabs(node.times[k] - aTime) < std::fabs(node.times[best] - aTime))
            best = k;
    return best;
}
} // namespace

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
