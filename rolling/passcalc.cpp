#include "rolling/passcalc.h"

#include "rolling/laminore.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace
{
/// The composition every pass is calculated with, w1 … w13.
constexpr double kComposition[13] = {0.1, 0.7, 0.25, 0.1, 0, 0, 0, 0, 0, 0.05, 0.1, 0, 0};

double equivalentDiameter(double aArea)
{
    return 2.0 * std::sqrt(aArea / 3.1415926535897);
}

/// What is wrong with a pass's inputs ("strain = 0"); none when they can be calculated.
std::optional<CString> invalidInput(const SPassInput& p, const SAusteniteState& s)
{
    struct Check
    {
        const char* name;
        double      value;
        double      above;   ///< the value must exceed this…
        bool        strict;  ///< …or, when false, at least equal it
    };
    const Check checks[] = {
        {"start temperature", s.startTemperature, -INFINITY, false},
        {"grain size", s.grainSize, 0, true},
        {"residual strain", s.residualStrain, -INFINITY, false},
        {"deformation temperature", p.deformationTemperature, -INFINITY, false},
        {"temperature after the pass", p.temperatureAfter, -INFINITY, false},
        {"interpass time", p.interpassTime, 0, false},
        {"strain", p.strain, 0, true},
        {"strain rate", p.strainRate, 0, true},
    };
    for (const Check& c : checks)
        if (!std::isfinite(c.value) || (c.strict ? c.value <= c.above : c.value < c.above))
        {
            char text[96];
            std::snprintf(text, sizeof text, "%s = %g", c.name, c.value);
            return CString::FromUtf8(text);
        }
    return std::nullopt;
}

SPassRun failure(std::uint32_t aId, int aPass, std::optional<CString> aDetail)
{
    SPassRun run;
    run.messageId = aId;
    char number[16];
    std::snprintf(number, sizeof number, "%d", aPass);
    run.messageArgs.push_back(CString::FromUtf8(number));
    if (aDetail)
        run.messageArgs.push_back(*aDetail);
    return run;
}
} // namespace

std::vector<SPassInput> DeformationPasses(const SDeformationTable& aTable, double aLastTemperature, double aLastTime)
{
    std::vector<SPassInput> passes;
    for (std::size_t k = 0; k < aTable.size(); ++k)
    {
        const SDeformationRow& row = aTable[k];
        const bool             last = k + 1 == aTable.size();
        SPassInput             p;
        p.deformationTemperature = row.temperature;
        p.temperatureAfter = last ? aLastTemperature : row.temperatureBeforeNext;
        p.interpassTime = p.historyTime = last ? aLastTime : row.timeTillNext;
        p.strain = row.strain;
        p.strainRate = row.strainRate;
        passes.push_back(p);
    }
    return passes;
}

std::vector<SPassInput> RollingPasses(const SRollingBlock& aBlock, const SRollingPageValues& aPage)
{
    const SPassTable& rows = aBlock.CurrentTable();
    const bool        flat = aBlock.product == kFlat;
    std::vector<SPassInput> passes;
    double previousArea = aBlock.EntryArea();
    double previousThickness = aBlock.entryThicknessFlat;
    for (std::size_t k = 0; k < rows.size(); ++k)
    {
        const SPassRow& row = rows[k];
        const bool      last = k + 1 == rows.size();
        const double    area = PassArea(row, aBlock.product);
        const double    speed = row[kExitSpeed];
        SPassInput      p;
        p.deformationTemperature = row[kRollingTemperature];
        p.temperatureAfter = last ? aPage.finalTemperature : row[kTemperatureBeforeNext];
        p.strain = flat ? std::log(previousThickness / row[kThickness]) : std::log(previousArea / area);
        const double contact =
            std::sqrt((equivalentDiameter(previousArea) - equivalentDiameter(area)) * row[kRollDiameter]);
        p.strainRate = speed * std::log(previousArea / area) / contact;
        switch (aBlock.mill)
        {
        case kReversingHead:
            p.interpassTime = row[kLength] / speed + row[kReversingTime];
            // The last pass has no following entry speed: it ends after its own reversing time.
            if (!last)
                p.interpassTime += row[kLength] / rows[k + 1][kEntrySpeed];
            break;
        case kReversingTail:
            p.interpassTime = row[kReversingTime];
            break;
        default:
            p.interpassTime = (last ? aPage.distanceAfterLast : row[kDistance]) / speed;
            break;
        }
        p.historyTime = p.interpassTime;
        passes.push_back(p);
        previousArea = area;
        previousThickness = row[kThickness];
    }
    return passes;
}

SPassRun CalculatePasses(const std::vector<SPassInput>& aPasses, const SAusteniteState& aStart)
{
    SAusteniteState state = aStart;
    SPassRun        run;
    for (std::size_t k = 0; k < aPasses.size(); ++k)
    {
        const int         pass = static_cast<int>(k) + 1;
        const SPassInput& p = aPasses[k];
        if (auto wrong = invalidInput(p, state))
            return failure(kPassInvalidInput, pass, wrong);
        const double  temperatures[2] = {p.temperatureAfter, p.temperatureAfter};
        const double  times[2] = {0.0, p.historyTime};
        LaminoreInput in;
        in.previousTemperature = state.startTemperature;
        in.previousGrainSize = state.grainSize;
        in.previousResidualStrain = state.residualStrain;
        std::copy(kComposition, kComposition + 13, in.composition);
        in.deformationTemperature = p.deformationTemperature;
        in.historyCount = 2;
        in.historyTemperatures = temperatures;
        in.historyTimes = times;
        in.interpassTime = p.interpassTime;
        in.strain = p.strain;
        in.strainRate = p.strainRate;
        LaminoreOutput out;
        CLaminore().Calc(&in, &out);
        if (!std::isfinite(out.grainSize) || out.grainSize <= 0 || !std::isfinite(out.residualStrain) ||
            out.residualStrain < 0)
            return failure(kPassNoResult, pass, std::nullopt);
        state.grainSize = out.grainSize;
        state.residualStrain = out.residualStrain;
        run.results.push_back({pass, state.grainSize, state.residualStrain});
    }
    run.grainSize = R2(state.grainSize);
    run.residualStrain = R2(state.residualStrain);
    return run;
}

double R2(double aValue)
{
    return std::trunc(100.0 * (aValue + 0.005)) / 100.0;
}
