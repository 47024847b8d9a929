#include "thermal/solver/tempfemsolver.h"

#include "thermal/solver/bandsolver.h"
#include "thermal/solver/tempfemlog.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <numeric>
#include <tuple>

namespace
{
constexpr int kMaxAdaptiveSteps = 1000000;

const char* const kRule = "---------------------------";

bool validElements(const STempFemProblem& aProblem)
{
    const int n = static_cast<int>(aProblem.nodes.size());
    for (const STempFemElement& e : aProblem.elements)
    {
        if (e.nodeCount != 3 && e.nodeCount != 4 && e.nodeCount != 6 && e.nodeCount != 8)
            return false;
        for (int k = 0; k < e.nodeCount; ++k)
            if (e.nodes[k] < 0 || e.nodes[k] >= n)
                return false;
    }
    return !aProblem.elements.empty();
}

/// The sparse solver's numbering of the problem's nodes, made once per mesh.
const std::vector<int>& fillReducingNumbering(STempFemData& aData)
{
    const STempFemProblem& problem = aData.problem;
    auto&                  kept = aData.sparseNumbering;
    std::vector<int> elements = NodesByElement(problem.elements);
    if (elements != kept.elements || kept.newOfOld.size() != problem.nodes.size())
    {
        kept.newOfOld = ComputeFillReducingNumbering(static_cast<int>(problem.nodes.size()), NodeGroups(problem.elements));
        kept.elements = std::move(elements);
    }
    return kept.newOfOld;
}

/// kTempFemBelowAbsoluteZero, with when and by which medium in aData, when the solve of aStep
/// that ends at aTime took a temperature below absolute zero by a medium cooled by its added
/// power; else done.
STempFemResult checkAboveAbsoluteZero(const CTempFemStep& aStep, STempFemData& aData, double aTime)
{
    const int medium = aStep.MediumBelowAbsoluteZero();
    if (medium < 0)
        return {};
    aData.belowAbsoluteZero.time = aTime;
    aData.belowAbsoluteZero.medium = medium;
    return {kTempFemBelowAbsoluteZero, kTempFemMsgNone};
}

bool cancelled(const STempFemData& aData)
{
    return aData.cancelCallback && aData.cancelCallback(aData.cancelUserData) != 0;
}

/// aMedium without what the calculation does not read of it: no ramp's slope (a temperature
/// that goes on may change its pace), no heat balance of a medium that has none.
SMediumRecord usedPart(SMediumRecord aMedium)
{
    aMedium.endTemperature = 0.0;
    if (!aMedium.TakesUpHeat())
        aMedium.quantity = aMedium.heatPower = aMedium.efficiency = aMedium.specificHeat = 0.0;
    return aMedium;
}
} // namespace

bool BoundaryGoesOn(const STempFemSectionEnd& aEnded, const SBoundaryBlock& aNext)
{
    if (!aEnded.ended)
        return false;
    // The ended boundary as it stands at the section's end: every medium that has a
    // temperature of its own (a ramp, a mass of medium) starts from where it ended.
    SBoundaryBlock ended = aEnded.boundary;
    for (std::size_t m = 0; m < ended.media.size(); ++m)
        if (ended.media[m].kind != kMediumMassFlow && m < aEnded.mediumTemperatures.size())
            ended.media[m].startTemperature = aEnded.mediumTemperatures[m];
    const auto used = [](const SBoundaryBlock& aBlock) {
        std::vector<SMediumRecord> media;
        for (const SMediumRecord& m : aBlock.media)
            media.push_back(usedPart(m));
        std::vector<SBoundaryRecord> records;
        for (SBoundaryRecord r : aBlock.records)
        {
            r.edgeNodeCount = 0;
            r.table = r.TableIndex();
            if (r.medium < 0 || r.medium >= static_cast<int>(media.size()) || !media[r.medium].TakesUpHeat())
                r.multiplier = 0.0;
            records.push_back(r);
        }
        return std::tuple(records, aBlock.heatTransfer, aBlock.emissivity, media);
    };
    return used(ended) == used(aNext);
}

double AllowedTemperatureChange(double aAllowed, double aRate)
{
    const double low = aAllowed / 1.5, high = aAllowed * 1.5;
    if (aRate <= 10.0)
        return low;
    if (aRate >= 1000.0)
        return high;
    if (aRate <= 100.0)
        return low + (aAllowed - low) * (aRate - 10.0) / 90.0;
    return aAllowed + (high - aAllowed) * (aRate - 100.0) / 900.0;
}

void CTempFem2DSolver::report(STempFemData& aData, double aTime, int aSection, int aStep)
{
    STempFemProblem& p = aData.problem;
    m_step.Publish(p);
    if (aData.stepCallback)
        aData.stepCallback(p.temperatures, p.output, aData.stepUserData, aTime, aSection, aStep);
    m_step.Accept(p);
}

STempFemResult CTempFem2DSolver::Solve(STempFemData& aData, int aSection)
{
    STempFemProblem& p = aData.problem;
    const double     duration = aData.duration;
    const bool       fixed = aData.stepMode == kTempFemFixedSteps;
    const bool       adaptive = aData.stepMode == kTempFemAdaptiveSteps;
    if (!std::isfinite(duration) || duration < 0.0 || !std::isfinite(aData.startTime) ||
        (fixed && duration > 0.0 && aData.stepCount < 1) ||
        (adaptive && !(aData.allowedTemperatureChange > 0.0 && std::isfinite(aData.allowedTemperatureChange))) ||
        (adaptive && !(aData.growthRatio >= 1.0 && std::isfinite(aData.growthRatio))))
        return {kTempFemNoTimeStep, kTempFemMsgNone};
    if (!validElements(p))
        return {kTempFemFailed, kTempFemMsgElements};
    // The band elimination needs a narrow band, the sparse factorisation a fill-reducing order.
    const int        n = static_cast<int>(p.nodes.size());
    std::vector<int> numbering = aData.linearSolver == ELinearSolver::Band
                                     ? ComputeNodeRenumbering(n, p.elements)
                                     : fillReducingNumbering(aData);
    EStart start = EStart::Afresh;
    if (aSection > 0 && aData.lastSection.ended)
        start = BoundaryGoesOn(aData.lastSection, p.boundary) ? EStart::GoesOn : EStart::NewBoundary;
    if (start == EStart::NewBoundary)
        p.initialRates.assign(p.nodes.size(), 0.0);
    if (const int fault = m_step.Prepare(p, numbering, aData.linearSolver, &aData.solverCache, &aData.meshCache))
        return {kTempFemFailed, fault};
    if (start == EStart::GoesOn)
        m_step.TakeEdgeFlowsAtStart(aData.lastSection.edgeFlows);
    aData.unconvergedSteps.clear();
    aData.mendedSteps.clear();

    p.timeStep = 0.0;
    p.sectionDuration = duration;
    p.stepCount = aData.stepCount;
    if (aSection <= 0)
    {
        p.stepIndex = -1;
        p.sectionTime = 0.0;
        if (const int fault = m_step.Solve(0.0, 0.0, duration, -1))
            return {kTempFemFailed, fault};
        if (const STempFemResult below = checkAboveAbsoluteZero(m_step, aData, aData.startTime); below.code != kTempFemDone)
            return below;
        m_step.Publish(p);
        if (aData.stepCallback)
            aData.stepCallback(p.initialTemperatures, p.output, aData.stepUserData, aData.startTime, aSection, -1);
    }
    STempFemResult result;
    m_rate = m_previousDt = 0.0;
    if (duration > 0.0 && fixed)
        result = solveFixed(aData, aSection);
    else if (duration > 0.0 && adaptive)
        result = solveAdaptive(aData, aSection, start);
    if (result.code == kTempFemDone)
    {
        STempFemSectionEnd& end = aData.lastSection;
        end.ended = true;
        end.boundary = p.boundary;
        end.mediumTemperatures = m_step.MediumTemperaturesAtEnd(duration);
        end.rate = m_rate;
        end.previousStep = m_previousDt;
        end.edgeFlows = m_step.EdgeFlowsAtEnd();
    }
    m_step.KeepForNextSection(aData.solverCache, aData.meshCache);
    TempFem2DLogText(kRule);
    return result;
}

STempFemResult CTempFem2DSolver::solveFixed(STempFemData& aData, int aSection)
{
    STempFemProblem& p = aData.problem;
    const int        count = aData.stepCount;
    const double     dt = aData.duration / count;
    for (int k = 0; k < count; ++k)
    {
        const double t = aData.startTime + (k + 1) * dt;
        p.timeStep = dt;
        p.stepIndex = k;
        p.sectionTime = k * dt;
        if (const int fault = m_step.Solve(dt, p.sectionTime, aData.duration, k))
            return {kTempFemFailed, fault};
        TempFem2DLogDouble("    Max. temperature delta:", m_step.GetMaxTemperatureChange());
        if (const STempFemResult below = checkAboveAbsoluteZero(m_step, aData, t); below.code != kTempFemDone)
            return below;
        if (!m_step.IsConverged())
            aData.unconvergedSteps.push_back(t);
        if (m_step.WasMended())
            aData.mendedSteps.push_back(t);
        report(aData, t, aSection, k);
        m_previousDt = dt;
        if (cancelled(aData))
            return {kTempFemCancelled, kTempFemMsgNone};
    }
    return {};
}

STempFemResult CTempFem2DSolver::solveAdaptive(STempFemData& aData, int aSection, EStart aStart)
{
    STempFemProblem& p = aData.problem;
    const double     d = aData.duration, a = aData.allowedTemperatureChange, g = aData.growthRatio;
    const double     endTolerance = 1e-12 * std::max(1.0, d);
    double           e = 0.0;  // elapsed part of the section
    double           rate = a / (d / 10.0), previousDt = 0.0;
    const double     shortest = 1e-5 * d;  // of a step shortened to converge
    // On a new boundary the first step is no longer than the first trial: the trials alone
    // would measure the field the old medium left nearly at rest and take a long first step.
    const double     firstLimit = aStart == EStart::NewBoundary ? AllowedTemperatureChange(a, rate) / rate : d;
    // A section that goes on steps on as the previous one would have.
    const STempFemSectionEnd& kept = aData.lastSection;
    if (aStart == EStart::GoesOn && kept.rate > 0.0 && kept.previousStep > 0.0)
        rate = kept.rate, previousDt = kept.previousStep;
    bool             lastTwo = false;  // the section ends with two equal steps
    for (int m = 0;; ++m)
    {
        if (m >= kMaxAdaptiveSteps)
            return {kTempFemNoTimeStep, kTempFemMsgNone};
        TempFem2DLogText(kRule);
        TempFem2DLogInt("Step No.:", m);
        double dt = 0.0;
        // A step whose iteration does not converge is solved again at half its length.
        double limit = HUGE_VAL;
        for (int u = 0;;)
        {
            TempFem2DLogText(kRule);
            TempFem2DLogInt("    Iteration no.:", u);
            if (lastTwo || !(rate > 0.0))
            {
                // The second of the two closing steps; or a field that no longer changes,
                // which takes the rest of the section in one step rather than leaving a gap.
                dt = d - e;
                u = 6;
            }
            else
            {
                dt = AllowedTemperatureChange(a, rate) / rate;
                if (m == 0)
                    dt = std::min(dt, firstLimit);
                if (e < d && (std::fabs(e + dt - d) <= 1e-5 || e + dt > d))
                    dt = d - e;
                TempFem2DLogDouble("    Calculated time step:", dt);
                if (previousDt > 0.0)
                {
                    if (dt > g * previousDt)
                        dt = g * previousDt;
                    else if (dt < previousDt / g)
                    {
                        const double shrunk = previousDt / g;
                        dt = std::fabs(e + shrunk - d) >= DBL_EPSILON && d <= e + shrunk ? d - e : shrunk;
                    }
                }
            }
            dt = std::min(dt, limit);
            if (!(dt > 0.0) || !std::isfinite(dt))
                return {kTempFemNoTimeStep, kTempFemMsgNone};
            TempFem2DLogDouble("    Used time step:", dt);
            p.timeStep = dt;
            p.stepIndex = m;
            p.sectionTime = e;
            if (const int fault = m_step.Solve(dt, e, d, m))
                return {kTempFemFailed, fault};
            const double change = m_step.GetMaxTemperatureChange();
            TempFem2DLogDouble("    Max. temperature delta:", change);
            TempFem2DLogInt("    TempFEM2D iteration: ", m_step.GetIterations());
            if (!m_step.IsConverged() && 0.5 * dt >= shortest)
            {
                limit = 0.5 * dt;
                lastTwo = false;
                continue;
            }
            const double previousRate = rate;
            rate = change / dt;
            if (u > 0 && std::fabs(previousRate - rate) < DBL_EPSILON)
                u = 6;
            TempFem2DLogDouble("    Rate:", rate);
            ++u;
            const double allowed = AllowedTemperatureChange(a, rate);
            if ((0.9 * allowed <= change && change <= 1.1 * allowed) || u >= 5)
                break;
        }
        // A remainder shorter than 0.3 steps: the section ends with two equal steps instead
        // (not after a step shortened to converge: the longer step may not).
        const double rest = d - (e + dt);
        if (!lastTwo && limit == HUGE_VAL && rest > 1e-12 && rest < 0.3 * dt)
        {
            dt = 0.5 * (dt + rest);
            lastTwo = true;
            p.timeStep = dt;
            if (const int fault = m_step.Solve(dt, e, d, m))
                return {kTempFemFailed, fault};
            rate = m_step.GetMaxTemperatureChange() / dt;
        }
        if (const STempFemResult below = checkAboveAbsoluteZero(m_step, aData, aData.startTime + e + dt);
            below.code != kTempFemDone)
            return below;
        if (!m_step.IsConverged())
            aData.unconvergedSteps.push_back(aData.startTime + e + dt);
        if (m_step.WasMended())
            aData.mendedSteps.push_back(aData.startTime + e + dt);
        report(aData, aData.startTime + e + dt, aSection, m);
        if (cancelled(aData))
            return {kTempFemCancelled, kTempFemMsgNone};
        e += dt;
        previousDt = dt;
        m_rate = rate;
        m_previousDt = dt;
        TempFem2DLogText(kRule);
        TempFem2DLogDouble("  Final used time step:", dt);
        TempFem2DLogDouble("  Actual time:", aData.startTime + e);
        if (d - e <= endTolerance)
            break;
    }
    return {};
}

int TempFem2DSolve(STempFemData* aData, int aSection, int* aMessageId)
{
    STempFemResult result{kTempFemNoTimeStep, kTempFemMsgNone};
    if (aData)
    {
        CTempFem2DSolver solver;
        try
        {
            result = solver.Solve(*aData, aSection);
        }
        catch (const std::bad_alloc&)
        {
            // The band (nodes x bandwidth) is by far the largest block.
            result = {kTempFemFailed, kTempFemMsgNodeValues};
        }
    }
    if (aMessageId)
        *aMessageId = result.messageId;
    return result.code;
}

SCoolingStepResult SCoolingStepResult::FromStep(const std::vector<double>& aTemperatures,
                                                const STempFemOutput& aOutput, double aTime, int aSection, int aStep)
{
    SCoolingStepResult r = FromOutput(aOutput, aTime, aSection, aStep);
    r.temperatures = aTemperatures;
    return r;
}

SCoolingStepResult SCoolingStepResult::FromOutput(const STempFemOutput& aOutput, double aTime, int aSection, int aStep)
{
    SCoolingStepResult r;
    r.time = aTime;
    r.stepIndex = aStep;
    r.sectionIndex = aSection;
    for (const SNodeFlux& f : aOutput.nodeFluxes)
        r.nodeFluxes.push_back(f.flux);
    for (const SEdgeHeatFlow& f : aOutput.edgeHeatFlows)
    {
        r.startHeatFlows.push_back(f.start);
        r.endHeatFlows.push_back(f.end);
        r.meanHeatFlows.push_back(f.mean);
    }
    for (const SMediumTemperature& m : aOutput.mediumTemperatures)
        r.mediumTemperatures.push_back(m.temperature);
    return r;
}
