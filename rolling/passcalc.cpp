#include "rolling/passcalc.h"

#include "rolling/laminore.h"
#include "rolling/schedulegrid.h"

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

/// "aName = aValue".
CString namedValue(const CString& aName, double aValue)
{
    char value[32];
    std::snprintf(value, sizeof value, " = %g", aValue);
    return aName + CString::FromUtf8(value);
}

bool refused(const SPassField& aField)
{
    return !std::isfinite(aField.value) || (aField.strict ? aField.value <= aField.above : aField.value < aField.above);
}

/// What is wrong with a pass's inputs: a field the user entered ("entry stock thickness [mm] =
/// 0"), else a value of the model made of them ("strain = 0"); none when they can be calculated.
std::optional<CString> invalidInput(const SPassInput& p, const SAusteniteState& s)
{
    const SPassField model[] = {
        {CString(L"start temperature"), s.startTemperature, -INFINITY, false},
        {CString(L"grain size"), s.grainSize, 0, true},
        {CString(L"residual strain"), s.residualStrain, -INFINITY, false},
        {CString(L"deformation temperature"), p.deformationTemperature, -INFINITY, false},
        {CString(L"temperature after the pass"), p.temperatureAfter, -INFINITY, false},
        {CString(L"interpass time"), p.interpassTime, 0, false},
        {CString(L"strain"), p.strain, 0, true},
        {CString(L"strain rate"), p.strainRate, 0, true},
    };
    for (const SPassField& field : p.fields)
        if (refused(field))
            return namedValue(field.name, field.value);
    for (const SPassField& field : model)
        if (refused(field))
            return namedValue(field.name, field.value);
    return std::nullopt;
}

/// The header of a table column on one line, as a field's name: "Roll diameter [mm]".
CString columnName(const SRollingColumn& aColumn)
{
    CString name = aColumn.header;
    name.Replace(L'\n', L' ');
    while (name.Replace(CString(L"  "), CString(L" ")) > 0)
    {
    }
    return name;
}

/// The fields the user entered that pass aK of the block's current table is made of.
std::vector<SPassField> passFields(const SRollingBlock& aBlock, const SRollingPageValues& aPage, std::size_t aK)
{
    const SPassTable&                 rows = aBlock.CurrentTable();
    const std::vector<SRollingColumn> columns = RollingColumns(aBlock.product, aBlock.mill);
    const bool                        flat = aBlock.product == kFlat;
    const bool                        last = aK + 1 == rows.size();
    std::vector<SPassField>           fields;
    // Cell aField of row aRow, in the unit its column shows; aOf names another pass's cell.
    auto cell = [&](std::size_t aRow, EPassField aField, bool aStrict, const char* aOf = nullptr) {
        const int column = RollingColumnOf(columns, aField);
        if (column < 0)
            return;
        const SRollingColumn& c = columns[static_cast<std::size_t>(column)];
        CString               name = columnName(c);
        if (aOf)
        {
            char pass[32];
            std::snprintf(pass, sizeof pass, " %s %zu", aOf, aRow + 1);
            name += CString::FromUtf8(pass);
        }
        fields.push_back({name, rows[aRow][aField] / c.toSI, 0.0, aStrict});
    };
    auto page = [&](const char* aName, double aValue, bool aStrict) {
        fields.push_back({CString::FromUtf8(aName), aValue, 0.0, aStrict});
    };

    // The cross-section before the pass (the entry stock for the first) and after it.
    if (aK == 0)
    {
        if (flat)
        {
            page("entry stock thickness [mm]", aBlock.entryThicknessFlat * 1000.0, true);
            page("entry stock width [mm]", aBlock.entryWidthFlat * 1000.0, true);
        }
        else
            page("entry stock cross-section area [mm²]", aBlock.entryAreaLong * 1e6, true);
    }
    if (flat)
    {
        cell(aK, kThickness, true);
        cell(aK, kWidth, true);
    }
    else
        cell(aK, kArea, true);
    cell(aK, kRollDiameter, true);
    // The speeds and what the interpass time is made of.
    switch (aBlock.mill)
    {
    case kReversingHead:
        cell(aK, kExitSpeed, true);
        cell(aK, kReversingTime, false);
        if (!last)
            cell(aK + 1, kEntrySpeed, true, "of pass");
        break;
    case kReversingTail:
        cell(aK, kExitSpeed, true);
        cell(aK, kReversingTime, false);
        break;
    default:
        // A continuous mill's exit speeds follow from the last stand's.
        page(kLastStandSpeedLabel, aPage.lastStandSpeed, true);
        cell(aK, kExitSpeed, true);
        if (last)
            page(kDistanceAfterLastLabel, aPage.distanceAfterLast, false);
        else
            cell(aK, kDistance, false);
        break;
    }
    return fields;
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
        p.fields = passFields(aBlock, aPage, k);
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
