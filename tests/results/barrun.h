// Real cooling runs of round 42CrMo4 bars for the balance tests: a run stored in a document of
// its own with the mesh and material tables it ran on, the heat its steps took out of the bar
// and its heat content, the balance of its record, and its temperatures between stored steps.
#pragma once

#include "results/core/thermalbalance.h"

#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "thermal/solver/elementmatrices.h"
#include "thermal/solver/materialtables.h"
#include "thermal/solver/surfaceexchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace barrun
{
using namespace coolingtest;

constexpr const char* kOil = "minerální olej A";
constexpr const char* kAir = "vzduch 20°C klid";
constexpr const char* kStillWater = "voda 20°C klid";

/// One run stored in a document of its own, with the mesh and material tables it ran on.
class BarRun
{
public:
    BarRun(double aDiameter, const std::vector<SSequence>& aSequences, bool aAdaptive)
        : BarRun(RoundBar(aDiameter, aSequences), aAdaptive)
    {
    }

    /// aBar from 850 °C as its sequences give.
    BarRun(const CShape3153& aBar, bool aAdaptive)
    {
        Use42CrMo4(m_doc);
        SCoolingCalcSettings settings = Settings();
        settings.adaptiveSteps = aAdaptive;
        CCoolingCalc            calc(m_doc, aBar, settings);
        RecordingProgress       progress;
        const std::atomic<bool> cancel{false};
        const SCoolingRunResult result = RunAndStore(calc, m_doc, progress, cancel);
        EXPECT_EQ(result.status, SCoolingRunResult::kDone) << result.messageId;
        // The mesh and the tables as the run built them.
        CCoolingCalc tables(m_doc, aBar, settings);
        EXPECT_NE(tables.ResizeTemplateMesh(m_problem, aBar), 0);
        EXPECT_NE(tables.LoadElements(m_problem.elements, aBar), 0);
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

    /// The properties the run's (only) material has at aT.
    CMaterialTables::Properties PropertiesAt(double aT) const
    {
        EXPECT_TRUE(std::all_of(m_elements.begin(), m_elements.end(), [](const Element& e) { return e.material == 0; }));
        return m_tables.LookupMaterialProperties(0, aT);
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
inline std::vector<double> BalanceHeatOut(const C2DFEMProject25& aRecord)
{
    SBalanceChoices choices = InitialBalanceChoices(aRecord);
    choices.factor = 1.0;
    choices.length = 1.0;
    std::vector<double> out;
    for (const SOverviewRow& row : TempOverview(aRecord, choices).rows)
        out.push_back(1000.0 * (row.removedEnergy - row.suppliedEnergy));
    return out;
}

inline std::string Name(double aDiameter, const std::vector<SSequence>& aSequences, bool aAdaptive)
{
    std::string name = "Ø" + std::to_string(static_cast<int>(aDiameter));
    for (const SSequence& s : aSequences)
        name += std::string(" ") + s.medium + " " + std::to_string(static_cast<int>(s.duration)) + " s";
    return name + (aAdaptive ? ", adaptive steps" : ", fixed steps");
}

/// aRecord's temperature of node aNode at aTime, linear between its stored steps.
inline double TemperatureAt(const C2DFEMProject25& aRecord, int aNode, double aTime)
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

/// The hottest surface node of aRecord at stored step aStep: of the surface edges of part
/// aPart, or of all of them (aPart < 0).
inline double HottestSurface(const C2DFEMProject25& aRecord, int aStep, int aPart = -1)
{
    double hottest = -HUGE_VAL;
    for (const auto& edge : aRecord.timeSteps.GetAt(aStep)->surfaceEdges)
    {
        if (aPart >= 0 && edge->macroEdge != aPart)
            continue;
        const C2DElement& element = *aRecord.elements.GetAt(edge->element - 1);
        int               local[3] = {};
        const int         count = GetEdgeLocalNodes(element.nodeCount(), edge->localEdge, local);
        for (int b = 0; b < count; ++b)
            hottest = std::max(hottest, aRecord.nodes.GetAt(element.nodes[local[b]] - 1)->temperatures[aStep]);
    }
    return hottest;
}

/// The stored step nearest to aTime.
inline int StepAt(const C2DFEMProject25& aRecord, double aTime)
{
    const C2DNode23& node = *aRecord.nodes[0];
    int              best = 0;
    for (int k = 1; k < node.historyCount(); ++k)
        if (std::fabs(node.times[k] - aTime) < std::fabs(node.times[best] - aTime))
            best = k;
    return best;
}
} // namespace barrun
