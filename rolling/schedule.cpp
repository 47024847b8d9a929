#include "rolling/schedule.h"

#include "rolling/microstructure.h"

#include <algorithm>
#include <type_traits>

ESchedule ScheduleOf(int aProduct, int aMill)
{
    const int product = aProduct == kLong ? kLong : kFlat;
    if (aMill != kReversingHead && aMill != kReversingTail)
        return product == kFlat ? kContinuousFlat : kContinuousLong;
    const int base = product == kFlat ? kReversingFlatHead : kReversingLongHead;
    return static_cast<ESchedule>(base + (aMill == kReversingTail ? 1 : 0));
}

double PassArea(const SPassRow& aRow, int aProduct)
{
    return aProduct == kFlat ? aRow[kThickness] * aRow[kWidth] : aRow[kArea];
}

namespace
{
/// The fields of a pass record and of a row, in both directions.
template <class Pass>
void exchange(Pass& p, SPassRow& r, bool aToRow)
{
    auto field = [aToRow](double& aRecord, double& aRow) {
        if (aToRow)
            aRow = aRecord;
        else
            aRecord = aRow;
    };
    field(p.distanceToNextStand, r.v[kDistance]);
    field(p.rollingTemperature, r.v[kRollingTemperature]);
    field(p.temperatureBeforeNext, r.v[kTemperatureBeforeNext]);
    field(p.exitSpeed, r.v[kExitSpeed]);
    field(p.rollDiameter, r.v[kRollDiameter]);
    field(p.length, r.v[kLength]);
    if constexpr (std::is_base_of_v<CReversingPassBase, Pass>)
    {
        field(p.entrySpeed, r.v[kEntrySpeed]);
        field(p.reduction, r.v[kReduction]);
        field(p.reversingTime, r.v[kReversingTime]);
    }
    if constexpr (requires { p.thickness; })
    {
        field(p.thickness, r.v[kThickness]);
        field(p.width, r.v[kWidth]);
    }
    else
        field(p.area, r.v[kArea]);
}

template <class Pass>
SPassTable tableOf(int aCount, Pass* (CRollingCondition::*aGet)(int) const, const CRollingCondition& aRecord)
{
    SPassTable table;
    for (int i = 0; i < std::min(aCount, kMaxScheduleRows); ++i)
        if (Pass* p = (aRecord.*aGet)(i))
        {
            SPassRow row;
            exchange(*p, row, true);
            table.push_back(row);
        }
    return table;
}

template <class Pass>
void fillList(const SPassTable& aTable, CRollingCondition& aRecord, void (CRollingCondition::*aAdd)(Pass*))
{
    for (SPassRow row : aTable)
    {
        auto* p = new Pass;
        exchange(*p, row, false);
        (aRecord.*aAdd)(p);
    }
}
} // namespace

SDeformationTable DeformationsFromRecord(const CPhysicalCondition& aRecord)
{
    SDeformationTable table;
    for (int i = 0; i < std::min(aRecord.GetDeformationCount(), kMaxScheduleRows); ++i)
        if (const CDeformation* d = aRecord.GetDeformation(i))
            table.push_back({d->temperature, d->temperatureBeforeNext, d->timeTillNext, d->strain, d->strainRate});
    return table;
}

void DeformationsToRecord(const SDeformationTable& aTable, CPhysicalCondition& aRecord)
{
    aRecord.RemoveAllDeformations();
    for (const SDeformationRow& row : aTable)
    {
        auto* d = new CDeformation;
        d->temperature = row.temperature;
        d->temperatureBeforeNext = row.temperatureBeforeNext;
        d->timeTillNext = row.timeTillNext;
        d->strain = row.strain;
        d->strainRate = row.strainRate;
        aRecord.AddDeformation(d);
    }
}

SRollingBlock BlockFromRecord(const CRollingCondition& r)
{
    SRollingBlock b;
    b.product = r.product;
    b.mill = r.mill;
    b.entryLengthFlat = r.entryLengthFlat;
    b.entryWidthFlat = r.entryWidthFlat;
    b.entryThicknessFlat = r.entryThicknessFlat;
    b.entryLengthLong = r.entryLengthLong;
    b.entryAreaLong = r.entryAreaLong;
    b.tables[kContinuousFlat] = tableOf(r.GetContinuousFlatPassCount(), &CRollingCondition::GetContinuousFlatPass, r);
    b.tables[kContinuousLong] = tableOf(r.GetContinuousLongPassCount(), &CRollingCondition::GetContinuousLongPass, r);
    b.tables[kReversingFlatHead] =
        tableOf(r.GetReversingFlatHeadPassCount(), &CRollingCondition::GetReversingFlatHeadPass, r);
    b.tables[kReversingFlatTail] =
        tableOf(r.GetReversingFlatTailPassCount(), &CRollingCondition::GetReversingFlatTailPass, r);
    b.tables[kReversingLongHead] =
        tableOf(r.GetReversingLongHeadPassCount(), &CRollingCondition::GetReversingLongHeadPass, r);
    b.tables[kReversingLongTail] =
        tableOf(r.GetReversingLongTailPassCount(), &CRollingCondition::GetReversingLongTailPass, r);
    return b;
}

void BlockToRecord(const SRollingBlock& b, CRollingCondition& r)
{
    r.product = b.product;
    r.mill = b.mill;
    r.entryLengthFlat = b.entryLengthFlat;
    r.entryWidthFlat = b.entryWidthFlat;
    r.entryThicknessFlat = b.entryThicknessFlat;
    r.entryLengthLong = b.entryLengthLong;
    r.entryAreaLong = b.entryAreaLong;
    r.RemoveAllContinuousFlatPasses();
    r.RemoveAllContinuousLongPasses();
    r.RemoveAllReversingFlatHeadPasses();
    r.RemoveAllReversingFlatTailPasses();
    r.RemoveAllReversingLongHeadPasses();
    r.RemoveAllReversingLongTailPasses();
    fillList<CContinuousFlatPass>(b.tables[kContinuousFlat], r, &CRollingCondition::AddContinuousFlatPass);
    fillList<CContinuousLongPass>(b.tables[kContinuousLong], r, &CRollingCondition::AddContinuousLongPass);
    fillList<CReversingFlatPass>(b.tables[kReversingFlatHead], r, &CRollingCondition::AddReversingFlatHeadPass);
    fillList<CReversingFlatPass>(b.tables[kReversingFlatTail], r, &CRollingCondition::AddReversingFlatTailPass);
    fillList<CReversingLongPass>(b.tables[kReversingLongHead], r, &CRollingCondition::AddReversingLongHeadPass);
    fillList<CReversingLongPass>(b.tables[kReversingLongTail], r, &CRollingCondition::AddReversingLongTailPass);
}
