// Schedules turned into passes, the pass-by-pass run, the rolling page's recomputation and row
// rules, and the sheet's exchange with the project's record.
#include "rolling/microsheet.h"
#include "rolling/microstructure.h"
#include "rolling/schedulegrid.h"
#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
/// A pass of plate rolling: thickness and width in m, speeds in m/s.
SPassRow pass(double aThickness, double aExitSpeed, double aEntrySpeed = 0, double aReversing = 0)
{
    SPassRow r;
    r[kDistance] = 5.0;
    r[kRollingTemperature] = 1050;
    r[kTemperatureBeforeNext] = 1030;
    r[kThickness] = aThickness;
    r[kWidth] = 0.6;
    r[kArea] = aThickness * 0.6;
    r[kExitSpeed] = aExitSpeed;
    r[kEntrySpeed] = aEntrySpeed;
    r[kReversingTime] = aReversing;
    r[kLength] = 8;
    r[kRollDiameter] = 0.8;
    return r;
}

SRollingBlock threePasses(int aProduct, int aMill)
{
    SRollingBlock b;
    b.product = aProduct;
    b.mill = aMill;
    b.entryAreaLong = 0.25 * 0.6;
    b.CurrentTable() = {pass(0.2, 1.0, 0.8, 4), pass(0.16, 1.5, 1.2, 5), pass(0.13, 2.0, 1.6, 6)};
    return b;
}
} // namespace

TEST(PassInputs, SchedulesBecomePasses)
{
    const SRollingPageValues page;  // 500 °C, 50 m after the last stand at 5 m/s

    // Continuous: distance / exit speed, the last pass 50 m at 5 m/s, its history at the final
    // temperature.
    SRollingBlock continuous = threePasses(kFlat, kContinuous);
    continuous.CurrentTable().back()[kExitSpeed] = 5.0;
    auto p = RollingPasses(continuous, page);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].interpassTime, 5.0);
    EXPECT_DOUBLE_EQ(p[2].interpassTime, 10.0);
    EXPECT_DOUBLE_EQ(p[2].historyTime, 10.0);
    EXPECT_EQ(p[2].temperatureAfter, 500.0);
    EXPECT_EQ(p[1].temperatureAfter, 1030.0);
    EXPECT_DOUBLE_EQ(p[0].strain, std::log(0.25 / 0.2));
    // Contact length from the equivalent diameters and the roll.
    const double d0 = 2 * std::sqrt(0.25 * 0.6 / 3.1415926535897), d1 = 2 * std::sqrt(0.2 * 0.6 / 3.1415926535897);
    EXPECT_DOUBLE_EQ(p[0].strainRate, 1.0 * std::log(0.25 / 0.2) / std::sqrt((d0 - d1) * 0.8));

    // Reversing tail: the reversing times only.
    p = RollingPasses(threePasses(kFlat, kReversingTail), page);
    EXPECT_EQ(p[0].interpassTime, 4);
    EXPECT_EQ(p[2].interpassTime, 6);

    // Reversing head: out of the mill, reversing, back in at the next entry speed; the last
    // pass ends after its own reversing time.
    p = RollingPasses(threePasses(kLong, kReversingHead), page);
    EXPECT_DOUBLE_EQ(p[0].interpassTime, 8 / 1.0 + 4 + 8 / 1.2);
    EXPECT_DOUBLE_EQ(p[2].interpassTime, 8 / 2.0 + 6);
    EXPECT_DOUBLE_EQ(p[0].strain, std::log(0.25 / 0.2));

    // The deformation schedule's last row takes the page's two values.
    const SDeformationTable deformations = {{1100, 1080, 3, 0.3, 5}, {1000, 990, 4, 0.2, 8}};
    const auto              d = DeformationPasses(deformations, 200, 400);
    EXPECT_EQ(d[0].interpassTime, 3);
    EXPECT_EQ(d[1].temperatureAfter, 200);
    EXPECT_EQ(d[1].historyTime, 400);
}

TEST(PassRun, EachPassStartsFromThePreviousOne)
{
    const SAusteniteState start{1180, 400, 0.2};
    for (int schedule = 0; schedule < kScheduleCount; ++schedule)
    {
        SCOPED_TRACE(schedule);
        const int product = schedule == kContinuousLong || schedule >= kReversingLongHead ? kLong : kFlat;
        const int mill = schedule < 2 ? kContinuous : (schedule % 2 == 0 ? kReversingHead : kReversingTail);
        ASSERT_EQ(ScheduleOf(product, mill), schedule);
        const auto passes = RollingPasses(threePasses(product, mill), SRollingPageValues());
        const SPassRun all = CalculatePasses(passes, start);
        ASSERT_FALSE(all.Failed());
        ASSERT_EQ(all.results.size(), 3u);
        const SPassRun second = CalculatePasses({passes[1]}, {1180, all.results[0].grainSize, all.results[0].residualStrain});
        EXPECT_EQ(all.results[1].grainSize, second.results[0].grainSize);
        EXPECT_EQ(all.results[1].residualStrain, second.results[0].residualStrain);
        EXPECT_EQ(all.results[2].pass, 3);
        EXPECT_EQ(all.grainSize, R2(all.results[2].grainSize));
    }
}

TEST(PassRun, RoundingAndNoPass)
{
    struct Case { double x, r2; };
    for (const Case& c : {Case{12.344, 12.34}, Case{0.996, 1}, Case{12.345, 12.35}, Case{0, 0}})
        EXPECT_DOUBLE_EQ(R2(c.x), c.r2) << c.x;
    const SPassRun none = CalculatePasses({}, {1180, 123.456, 0.333});
    EXPECT_FALSE(none.Failed());
    EXPECT_TRUE(none.results.empty());
    EXPECT_DOUBLE_EQ(none.grainSize, 123.46);
    EXPECT_DOUBLE_EQ(none.residualStrain, 0.33);
}

TEST(PassRun, InvalidPassStopsTheRunAndNamesIt)
{
    const SPassInput good{1050, 1000, 5, 5, 0.2, 10};
    struct Case
    {
        const char*     what;
        SPassInput      second;
        SAusteniteState start;
        std::uint32_t   id;
        int             pass;
        const char*     detail;
    };
    SPassInput zeroStrain = good, nanRate = good, negativeTime = good, growing = good, extreme = good;
    zeroStrain.strain = 0;
    nanRate.strainRate = NAN;
    negativeTime.interpassTime = -1;
    growing.strain = std::log(0.2 / 0.25);  // the cross-section grows
    extreme.strainRate = 1e300;              // Z beyond numbers: no grain size at all
    extreme.interpassTime = extreme.historyTime = 0;
    const SAusteniteState ok{1180, 400, 0}, noGrain{1180, 0, 0};
    const Case cases[] = {
        {"zero strain", zeroStrain, ok, kPassInvalidInput, 2, "strain = 0"},
        {"no strain rate", nanRate, ok, kPassInvalidInput, 2, "strain rate = nan"},
        {"negative time", negativeTime, ok, kPassInvalidInput, 2, "interpass time = -1"},
        {"growing section", growing, ok, kPassInvalidInput, 2, "strain = -0.223144"},
        {"new project's zero grain size", good, noGrain, kPassInvalidInput, 1, "grain size = 0"},
        {"strain rate beyond numbers", extreme, ok, kPassNoResult, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SPassRun run = CalculatePasses({good, c.second}, c.start);
        EXPECT_EQ(run.messageId, c.id);
        EXPECT_TRUE(run.results.empty());
        ASSERT_GE(run.messageArgs.size(), 1u);
        EXPECT_EQ(run.messageArgs[0], CString::FromUtf8(std::to_string(c.pass)));
        if (c.detail)
        {
            ASSERT_EQ(run.messageArgs.size(), 2u);
            EXPECT_EQ(run.messageArgs[1], CString::FromUtf8(c.detail));
        }
    }
    const SPassRun zero = CalculatePasses({good, zeroStrain}, ok);
    EXPECT_EQ(FormatPromptText(zero.messageId, zero.messageArgs), CString::FromUtf8("Pass 2: invalid input (strain = 0)."));
}

TEST(PassRun, AFieldLeftEmptyIsNamedAsThePageShowsIt)
{
    // A field of the rolling page left at 0 (a new project's entry stock, an empty cell) is
    // named in the refusal with its unit, not as the model's value it would make (strain =
    // -inf).
    struct Case
    {
        const char*                                            what;
        int                                                    product, mill;
        std::function<void(SRollingBlock&, SRollingPageValues&)> leave;
        const char*                                            message;
    };
    const Case cases[] = {
        {"entry thickness", kFlat, kContinuous, [](SRollingBlock& b, SRollingPageValues&) { b.entryThicknessFlat = 0; },
         "Pass 1: invalid input (entry stock thickness [mm] = 0)."},
        {"entry width", kFlat, kReversingTail, [](SRollingBlock& b, SRollingPageValues&) { b.entryWidthFlat = 0; },
         "Pass 1: invalid input (entry stock width [mm] = 0)."},
        {"entry area", kLong, kReversingHead, [](SRollingBlock& b, SRollingPageValues&) { b.entryAreaLong = 0; },
         "Pass 1: invalid input (entry stock cross-section area [mm²] = 0)."},
        {"a pass's thickness", kFlat, kReversingTail,
         [](SRollingBlock& b, SRollingPageValues&) { b.CurrentTable()[1][kThickness] = 0; },
         "Pass 2: invalid input (Thickness [mm] = 0)."},
        {"a roll", kLong, kContinuous, [](SRollingBlock& b, SRollingPageValues&) { b.CurrentTable()[2][kRollDiameter] = 0; },
         "Pass 3: invalid input (Roll diameter [mm] = 0)."},
        {"the next entry speed", kFlat, kReversingHead,
         [](SRollingBlock& b, SRollingPageValues&) { b.CurrentTable()[1][kEntrySpeed] = 0; },
         "Pass 1: invalid input (Entry speed [m/s] of pass 2 = 0)."},
        {"the last stand's speed", kFlat, kContinuous, [](SRollingBlock&, SRollingPageValues& p) { p.lastStandSpeed = 0; },
         "Pass 1: invalid input (Exit speed of the last stand [m/s] = 0)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SRollingBlock      block = threePasses(c.product, c.mill);
        SRollingPageValues page;
        c.leave(block, page);
        const SPassRun run = CalculatePasses(RollingPasses(block, page), {1180, 400, 0});
        EXPECT_TRUE(run.results.empty());
        EXPECT_EQ(FormatPromptText(run.messageId, run.messageArgs).ToUtf8(), c.message);
    }
}

TEST(MicrostructureSheet, FailedRunLeavesTheRecordAsItWas)
{
    CMicrostructure record;
    record.startTemperature = 1150;
    record.initialGrainSize = 0;  // as a new project has it
    record.initialResidualStrain = 0;
    record.resultGrainSize = 7.5;
    auto* d = new CDeformation;
    d->temperature = 1000;
    d->strain = 0.3;
    d->strainRate = 10;
    d->timeTillNext = 2;
    record.physical.AddDeformation(d);

    CMicrostructureSheet sheet;
    sheet.LoadFromRecord(record);
    EXPECT_EQ(sheet.Calculate(CMicrostructureSheet::kDeformationPage).messageId, kPassInvalidInput);
    EXPECT_EQ(sheet.resultGrainSize, 7.5);
    sheet.StoreToRecord(record);
    EXPECT_EQ(record.resultGrainSize, 7.5);
    EXPECT_EQ(record.physical.GetDeformationCount(), 1);

    sheet.initialGrainSize = 100;
    const SPassRun run = sheet.Calculate(CMicrostructureSheet::kDeformationPage);
    ASSERT_FALSE(run.Failed());
    EXPECT_EQ(sheet.Results().size(), 1u);
    EXPECT_EQ(sheet.resultGrainSize, run.grainSize);
}

TEST(MicrostructureSheet, SchedulesRoundTripThroughTheRecord)
{
    CMicrostructureSheet sheet;
    sheet.block = threePasses(kLong, kReversingTail);
    sheet.block.tables[kContinuousFlat] = {pass(0.1, 2)};
    sheet.deformations = {{1100, 1080, 3, 0.3, 5}};
    CMicrostructure record;
    sheet.StoreToRecord(record);
    EXPECT_EQ(record.rolling.GetReversingLongTailPassCount(), 3);
    EXPECT_EQ(record.rolling.GetReversingFlatTailPassCount(), 0);
    CMicrostructureSheet back;
    back.LoadFromRecord(record);
    // Fields a pass type does not store come back as 0.
    SPassRow longPass = sheet.block.tables[kReversingLongTail][1];
    longPass[kThickness] = longPass[kWidth] = 0;
    EXPECT_EQ(back.block.tables[kReversingLongTail][1], longPass);
    EXPECT_EQ(back.block.tables[kContinuousFlat][0][kThickness], 0.1);
    EXPECT_EQ(back.deformations, sheet.deformations);
}

TEST(RollingPage, Recomputation)
{
    const SRollingPageValues page;
    // 250 → 200 mm on a reversing flat mill is a reduction of 20 %.
    SRollingBlock reversing = threePasses(kFlat, kReversingHead);
    RecomputeSchedule(reversing, page, {});
    EXPECT_DOUBLE_EQ(reversing.CurrentTable()[0][kReduction], 20.0);
    EXPECT_DOUBLE_EQ(reversing.CurrentTable()[1][kReduction], 20.0);
    // Constant volume: every pass's length × cross-section is the entry stock's.
    for (const SPassRow& r : reversing.CurrentTable())
        EXPECT_NEAR(r[kLength] * r[kThickness] * r[kWidth], 5.0 * 0.25 * 0.6, 1e-12);
    // An edited entry speed sets the exit speed, an edited exit speed the entry speed.
    reversing.CurrentTable()[1][kEntrySpeed] = 2.0;
    RecomputeSchedule(reversing, page, {1, kEntrySpeed});
    EXPECT_DOUBLE_EQ(reversing.CurrentTable()[1][kExitSpeed], 2.0 * 0.2 / 0.16);
    reversing.CurrentTable()[2][kExitSpeed] = 1.3;
    RecomputeSchedule(reversing, page, {2, kExitSpeed});
    EXPECT_DOUBLE_EQ(reversing.CurrentTable()[2][kEntrySpeed], 1.3 * 0.13 / 0.16);

    // Continuous: the last stand's exit speed sets every speed by constant flow.
    SRollingBlock continuous = threePasses(kFlat, kContinuous);
    SRollingPageValues faster = page;
    RecomputeSchedule(continuous, page, {});
    const double first = continuous.CurrentTable()[0][kExitSpeed];
    EXPECT_DOUBLE_EQ(first, 5.0 * 0.13 / 0.2);
    faster.lastStandSpeed = 10.0;
    RecomputeSchedule(continuous, faster, {});
    EXPECT_DOUBLE_EQ(continuous.CurrentTable()[0][kExitSpeed], 2 * first);
    EXPECT_EQ(continuous.CurrentTable()[2][kExitSpeed], 10.0);

    // A cross-section of 0 leaves what depends on it as it was.
    continuous.CurrentTable()[1][kThickness] = 0;
    RecomputeSchedule(continuous, faster, {});
    for (const SPassRow& r : continuous.CurrentTable())
        for (double v : r.v)
            EXPECT_TRUE(std::isfinite(v));
}

TEST(RollingPage, TableAndBlock)
{
    SRollingPageValues page;
    SRollingBlock      block = threePasses(kFlat, kContinuous);
    const SScheduleGrid shown = GridOfBlock(block);
    const auto          columns = RollingColumns(kFlat, kContinuous);
    ASSERT_EQ(columns.size(), 8u);
    EXPECT_EQ(shown[0][4], 200.0);  // thickness in mm
    EXPECT_EQ(shown[0][0], 5000.0); // distance in mm

    // Continuous → reversing head → continuous shows the continuous table as it was.
    ReadGridIntoBlock(shown, block, page);
    block.mill = kReversingHead;
    SScheduleGrid other = GridOfBlock(block);
    ASSERT_TRUE(other.empty());
    ReadGridIntoBlock(other, block, page);
    block.mill = kContinuous;
    const SScheduleGrid back = GridOfBlock(block);
    ASSERT_EQ(back.size(), shown.size());
    for (std::size_t r = 0; r < back.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            if (RollingCellLook(columns, kContinuous, static_cast<int>(r), 3, static_cast<int>(c)) == ECellLook::Editable)
            {
                EXPECT_EQ(back[r][c], shown[r][c]) << r << "," << c;
            }
        }
    // The last row's held cells and the last exit speed are the page's.
    EXPECT_EQ(block.CurrentTable()[2][kDistance], 50.0);
    EXPECT_EQ(block.CurrentTable()[2][kTemperatureBeforeNext], 500.0);
    EXPECT_EQ(block.CurrentTable()[2][kExitSpeed], 5.0);
}

TEST(RollingPage, RowRules)
{
    const auto    columns = RollingColumns(kFlat, kReversingHead);
    SRowRules     rules = RollingRowRules(kFlat, kReversingHead);
    SScheduleGrid grid;
    ASSERT_TRUE(AppendGridRow(grid, rules));
    EXPECT_EQ(grid[0][0], 600.0);
    EXPECT_EQ(grid[0][3], 300.0);
    EXPECT_EQ(RollingCellLook(columns, kReversingHead, 0, 1, 0), ECellLook::Held);
    EXPECT_EQ(RollingCellLook(columns, kReversingHead, 0, 1, 2), ECellLook::Held);
    EXPECT_EQ(RollingCellLook(columns, kReversingHead, 0, 1, 1), ECellLook::Editable);
    // Appending unlocks the former last row with 1000.0 and 600.0 and locks the new one.
    ASSERT_TRUE(AppendGridRow(grid, rules));
    EXPECT_EQ(grid[0][0], 1000.0);
    EXPECT_EQ(grid[0][2], 600.0);
    EXPECT_EQ(RollingCellLook(columns, kReversingHead, 0, 2, 0), ECellLook::Editable);
    EXPECT_EQ(RollingCellLook(columns, kReversingHead, 1, 2, 0), ECellLook::Held);
    // A continuous mill's exit speeds are the last stand's business.
    const auto continuous = RollingColumns(kFlat, kContinuous);
    EXPECT_EQ(RollingCellLook(continuous, kContinuous, 0, 2, 3), ECellLook::ReadOnly);

    // 100 rows: append and insert refused.
    while (grid.size() < kMaxScheduleRows)
        ASSERT_TRUE(AppendGridRow(grid, rules));
    EXPECT_FALSE(AppendGridRow(grid, rules));
    EXPECT_FALSE(InsertGridRow(grid, 3, rules));
    EXPECT_TRUE(DeleteGridRow(grid, 3));
    EXPECT_TRUE(InsertGridRow(grid, 3, rules));
    EXPECT_FALSE(DeleteGridRow(grid, 100));

    // The deformation page: new rows 600.0 in the temperatures, 1.0 in the others; the last
    // row's columns 2 and 3 are held.
    SScheduleGrid deformations;
    AppendGridRow(deformations, DeformationRowRules());
    AppendGridRow(deformations, DeformationRowRules());
    InsertGridRow(deformations, 1, DeformationRowRules());
    EXPECT_EQ(deformations[1], (std::vector<double>{600, 600, 1, 1, 1}));
    EXPECT_EQ(ScheduleCellRange(3, DeformationRowRules().firstRange).maximum, 1e7);
    EXPECT_EQ(ScheduleCellRange(3, RollingRowRules(kFlat, kContinuous).firstRange).maximum, 1300.1);
    EXPECT_EQ(DeformationCellLook(1, 2, 1), ECellLook::Held);
    EXPECT_EQ(DeformationCellLook(0, 2, 1), ECellLook::Editable);
    const SDeformationTable table = DeformationsOfGrid(deformations, 200, 400);
    EXPECT_EQ(table.back().temperatureBeforeNext, 200);
    EXPECT_EQ(table.back().timeTillNext, 400);
}
