// Tempering records: regimes, a steel's tempering curves with what they hand to the model,
// and the tempering condition of older files.
#include "metallurgy/model/metalurg.h"
#include "project/records/steeltempering.h"
#include "project/records/coolingcurve.h"
#include "project/records/temperingchoice.h"
#include "project/records/temperingcurve.h"
#include "recordbytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
CTemperingCurve20 sampleRegime()
{
    CTemperingCurve20 r;
    r.name = L"R1";
    r.note = L"ohřev\r\nvýdrž";
    r.times.Add(0.0);
    r.times.Add(3600.0);
    r.times.Add(7200.0);
    r.temperatures.Add(20.0);
    r.temperatures.Add(600.0);
    r.temperatures.Add(600.0);
    r.reservedInt = 3;
    r.percentages = {10, 20, 30, 40};
    r.pointFlags.Add(1);
    r.pointFlags.Add(1);
    r.pointFlags.Add(0);
    return r;
}

Bytes regimeBytes()
{
    return Bytes().line(L"R1").counted(L"ohřev\r\nvýdrž").doubles({0, 3600, 7200}).doubles({20, 600, 600}).i32(3)
        .f64s({10, 20, 30, 40}).i32(3).u32(1).u32(1).u32(0);
}

Bytes defaultCurveBytes()
{
    return Bytes().i32(0).f64(1.0).i32(2).i32(0).i32(1).f64s({100, 160}).i32(1).f64s({800, 160});
}

STemperTable sentinelTable(STablePoint* aPoints)
{
    return STemperTable{aPoints, 1, 7.0, 1};
}
} // namespace

TEST(TemperingCurve20, LayoutOfEveryVersion)
{
    CTypedPtrArray<CTemperingCurve20> regimes;
    regimes.Add(new CTemperingCurve20(sampleRegime()));
    CArchive st;
    regimes.Serialize(st);
    const Bytes golden = Bytes().u16(1).newClass(1, "CTemperingCurve20").append(regimeBytes());
    EXPECT_EQ(st.Buffer(), static_cast<const std::vector<std::uint8_t>&>(golden));

    for (int version : {-1, int(kDurenox_2_0), int(kCurrentFileVersion)})
    {
        const auto r = Load<CTemperingCurve20>(regimeBytes(), version);
        EXPECT_EQ(r->name, L"R1");
        EXPECT_EQ(r->note, L"ohřev\r\nvýdrž");
        EXPECT_EQ(r->reservedInt, 3);
        EXPECT_EQ(r->percentages[3], 40.0);
        EXPECT_EQ(r->GetFlagCount(), 3);
        EXPECT_EQ(r->GetActivePointCount(), 2);
        EXPECT_EQ(Store(*r), regimeBytes());
    }
    const Bytes oldest8 = Bytes().line8("R0").line8("pozn\xE1mka").doubles({0, 60}).doubles({500, 500});
    const auto oldest = Load<CTemperingCurve>(oldest8, kDurenox_2_2, 1);
    EXPECT_EQ(oldest->note, L"poznámka");
    EXPECT_EQ(oldest->GetPointCount(), 2);
    EXPECT_EQ(Store(*oldest), Bytes().line(L"R0").line(L"poznámka").doubles({0, 60}).doubles({500, 500}));

    Bytes mismatch = Bytes().line(L"R").counted(L"").doubles({0, 60}).doubles({500, 500}).i32(0).f64s({0, 0, 0, 0})
                         .i32(1).u32(1);
    EXPECT_EQ(LoadFailure<CTemperingCurve20>(mismatch), CArchiveException::badIndex);
}

TEST(TemperingCurve20, ActiveTimesPercentagesAndCopies)
{
    CTemperingCurve20 empty;
    EXPECT_EQ(empty.GetMaxActiveTime(), -1.7976931348623157e308);
    EXPECT_EQ(empty.GetMinActiveTime(), 1.7976931348623157e308);
    EXPECT_FALSE(empty.CheckPercentages());

    CTemperingCurve20 r = sampleRegime();
    EXPECT_EQ(r.GetMaxActiveTime(), 3600.0);  // the inactive 7200 s point does not count
    EXPECT_EQ(r.GetMinActiveTime(), 0.0);
    EXPECT_TRUE(r.CheckPercentages());
    r.percentages[0] = 10.5;
    EXPECT_FALSE(r.CheckPercentages());

    CTemperingCurve20 assigned;
    assigned = sampleRegime();
    EXPECT_EQ(Store(assigned), regimeBytes());
    CTemperingCurve20 copied(assigned);
    EXPECT_EQ(Store(copied), regimeBytes());
}

TEST(TemperingCurves, LayoutAndRepeatedReading)
{
    CTemperingCurves fresh;
    Bytes defaults;
    for (int i = 0; i < 4; ++i)
        defaults.append(defaultCurveBytes());
    defaults.i32(0);
    EXPECT_EQ(Store(fresh), defaults);

    // Martensite in HRC with three points, bainite without points, the rest as new.
    const Bytes edited = Bytes().i32(1).f64(2.0).i32(3).i32(2).i32(1).f64s({100, 60}).i32(0).f64s({300, 55})
                             .i32(1).f64s({600, 40})
                             .i32(1).f64(1.5).i32(0).i32(1)
                             .append(defaultCurveBytes()).append(defaultCurveBytes()).i32(1);
    for (int version : {-1, int(kDurenox_2_0), int(kCurrentFileVersion)})
    {
        CTemperingCurves curves;
        LoadInto(curves, edited, version);
        LoadInto(curves, edited, version);  // the second read replaces what the first gave
        const STemperCurve& m = curves.phaseCurves[CTemperingCurves::kMartensite];
        EXPECT_EQ(m.GetPointCount(), 3);
        EXPECT_EQ(m.hardnessScale, 2);
        EXPECT_EQ(m.temperTime, 2.0);
        EXPECT_EQ(m.points[2].hardness, 40.0);
        EXPECT_EQ(curves.GetActivePointCount(CTemperingCurves::kMartensite), 2);
        EXPECT_EQ(curves.phaseCurves[CTemperingCurves::kBainite].GetPointCount(), 0);
        EXPECT_EQ(curves.useEditedCurves, 1);
        EXPECT_EQ(Store(curves), edited);
    }
    EXPECT_THROW(fresh.GetActivePointCount(4), CInvalidArgException);

    Bytes negative = Bytes().i32(0).f64(1.0).i32(-1).i32(0);
    EXPECT_EQ(LoadFailure<CTemperingCurves>(negative), CArchiveException::badIndex);
    Bytes huge = Bytes().i32(0).f64(1.0).i32(0x7FFFFFFF).i32(0);
    EXPECT_EQ(LoadFailure<CTemperingCurves>(huge), CArchiveException::endOfFile);

    CTemperingCurves copy;
    copy = fresh;
    copy.phaseCurves[0].points[0].hardness = 999.0;
    EXPECT_EQ(fresh.phaseCurves[0].points[0].hardness, 160.0);
    EXPECT_EQ(CTemperingCurves::GetCurveName(CTemperingCurves::kPearlite), L"Perlit");
}

TEST(TemperingCurves, CopyToMetalurgFillsTheModelTables)
{
    CTemperingCurves curves;
    SModelTemperTables tables;
    CMetalurg metalurg;
    SMetContext& ctx = *metalurg.GetContext();
    EXPECT_EQ(curves.CopyToMetalurg(ctx, tables), 0);
    for (const STemperTable& t : ctx.TemperTables)
    {
        EXPECT_EQ(t.TableFlag, 0);
        EXPECT_EQ(t.TableFactor, 1.0);
        ASSERT_EQ(t.TableCount, 2);
        EXPECT_EQ(t.TablePoints[0].x, 100.0);
        EXPECT_EQ(t.TablePoints[0].y, 160.0);
        EXPECT_EQ(t.TablePoints[1].x, 800.0);
        EXPECT_EQ(t.TablePoints[1].y, 160.0);
    }

    // Martensite (slot 2) with an inactive middle point; bainite (slot 1) in HRC; pearlite
    // (slot 0) and ferrite (slot 3) told apart by their times.
    STemperCurve& m = curves.phaseCurves[CTemperingCurves::kMartensite];
    m.points = {{100, 600, 1}, {300, 550, 0}, {500, 450, 1}};
    m.defined = 1;
    STemperCurve& b = curves.phaseCurves[CTemperingCurves::kBainite];
    b.points = {{200, 50, 1}, {600, 30, 1}};
    b.hardnessScale = 2;
    curves.phaseCurves[CTemperingCurves::kPearlite].temperTime = 3.0;
    curves.phaseCurves[CTemperingCurves::kFerrite].temperTime = 4.0;
    EXPECT_EQ(curves.CopyToMetalurg(ctx, tables), 0);
    ASSERT_EQ(ctx.TemperTables[2].TableCount, 2);
    EXPECT_EQ(ctx.TemperTables[2].TableFlag, 1);
    EXPECT_EQ(ctx.TemperTables[2].TablePoints[1].x, 500.0);
    EXPECT_EQ(ctx.TemperTables[2].TablePoints[1].y, 450.0);
    ASSERT_EQ(ctx.TemperTables[1].TableCount, 2);
    EXPECT_EQ(ctx.TemperTables[1].TablePoints[0].y, 513.0);  // 50 HRC
    EXPECT_EQ(ctx.TemperTables[1].TablePoints[1].y, 302.0);  // 30 HRC
    EXPECT_EQ(ctx.TemperTables[0].TableFactor, 3.0);
    EXPECT_EQ(ctx.TemperTables[3].TableFactor, 4.0);
    EXPECT_EQ(ctx.TemperTables[1].TablePoints, tables.slots[1].data());

    // A copy of the context shares the tables; both see them while the storage lives.
    CMetalurg copy;
    copy.Copy(metalurg);
    EXPECT_EQ(copy.GetContext()->TemperTables[1].TablePoints[1].y, 302.0);
}

TEST(TemperingCurves, AValueOutsideTheConversionIsNeverAHardness)
{
    struct Case
    {
        const char*               what;
        std::vector<STemperPoint> points;
        int                       scale;
    };
    const Case cases[] = {
        {"above the HRC column", {{200, 50, 1}, {300, 90, 1}}, 2},
        {"below the HB column", {{200, 300, 1}, {300, 1, 1}}, 1},
        {"unknown scale", {{200, 50, 1}}, 9},
    };
    for (const Case& c : cases)
    {
        CTemperingCurves curves;
        curves.phaseCurves[CTemperingCurves::kBainite].points = c.points;
        curves.phaseCurves[CTemperingCurves::kBainite].hardnessScale = c.scale;
        SModelTemperTables tables;
        tables.slots[1] = {{1, 2}};
        STablePoint before[1] = {{10, 20}};
        SMetContext ctx{};
        ctx.TemperTables[1] = sentinelTable(before);

        EXPECT_EQ(curves.CopyToMetalurg(ctx, tables), 1 << CTemperingCurves::kBainite) << c.what;
        EXPECT_EQ(ctx.TemperTables[1].TablePoints, before) << c.what;
        EXPECT_EQ(ctx.TemperTables[1].TableCount, 1);
        EXPECT_EQ(ctx.TemperTables[1].TableFactor, 7.0);
        EXPECT_EQ(ctx.TemperTables[1].TableFlag, 1);
        EXPECT_EQ(tables.slots[1].size(), 1u);
        EXPECT_EQ(ctx.TemperTables[2].TableCount, 2);  // the other curves are filled
    }

    // An inactive point is not converted, so it cannot fail.
    CTemperingCurves curves;
    curves.phaseCurves[CTemperingCurves::kFerrite].points = {{200, 50, 1}, {300, 90, 0}};
    curves.phaseCurves[CTemperingCurves::kFerrite].hardnessScale = 2;
    SModelTemperTables tables;
    SMetContext ctx{};
    EXPECT_EQ(curves.CopyToMetalurg(ctx, tables), 0);
    EXPECT_EQ(ctx.TemperTables[3].TableCount, 1);
}

TEST(TemperingCondition, LayoutIsReadAndKept)
{
    CTemperingCondition fresh;
    const Bytes defaults = Bytes().line(L"").line(L"").f64s({100, 20, 5, 500, 100, 100, 20, 20}).i32(0);
    EXPECT_EQ(Store(fresh), defaults);

    const Bytes old8 = Bytes().line8("Podm\xEDnka").line8("").f64s({1, 2, 3, 4, 5, 6, 7, 8}).i32(9);
    const auto c = Load<CTemperingCondition>(old8, kDurenox_2_5, 1);
    EXPECT_EQ(c->name, L"Podmínka");
    EXPECT_EQ(c->values[7], 8.0);
    EXPECT_EQ(c->intValue, 9);
    EXPECT_EQ(Store(*c), Bytes().line(L"Podmínka").line(L"").f64s({1, 2, 3, 4, 5, 6, 7, 8}).i32(9));

    CTypedPtrArray<CTemperingCondition> conditions;
    conditions.Add(new CTemperingCondition);
    CArchive st;
    conditions.Serialize(st);
    EXPECT_EQ(st.Buffer(),
              static_cast<const std::vector<std::uint8_t>&>(Bytes().u16(1).newClass(0xFFFF, "CTemperingCondition")
                                                               .append(defaults)));
}

// What a stored mode and regime index mean in a project with some regimes, as the pages show
// them and the runs compute them; the values files hold (0 by default, -1 for none) read as
// they were stored.
TEST(TemperingChoice, StoredModeAndRegimeAmongTheRegimes)
{
    struct Case
    {
        int              mode, regime, regimes;
        STemperingChoice meant;
    };
    const Case cases[] = {
        {0, 0, 0, {0, -1}},  {0, 0, 2, {0, 0}},   {1, 0, 0, {1, -1}},  {1, -1, 2, {1, -1}},
        {1, 1, 2, {1, 1}},   {2, 0, 0, {0, -1}},  {2, -1, 0, {0, -1}}, {2, 1, 2, {2, 1}},
        {2, 2, 2, {2, -1}},  {2, -1, 2, {2, -1}}, {5, 0, 1, {5, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemperingOf(c.mode, c.regime, c.regimes), c.meant)
            << c.mode << " " << c.regime << " of " << c.regimes;
}

// A page's choice is written only where it means another tempering; then with the regime's
// name, or -1 and no name for none.
TEST(TemperingChoice, StoreWritesOnlyAnotherMeaning)
{
    CTypedPtrArray<CTemperingCurve20> regimes;
    CCoolingCurve25                   curve;
    curve.temperMode = 2;
    curve.regimeIndex = 0;
    curve.regimeName = L"old";
    // No regimes: the stored regime tempering means none; choosing none writes nothing.
    EXPECT_FALSE(StoreTempering(curve, {0, -1}, regimes));
    EXPECT_EQ(curve.temperMode, 2);
    EXPECT_EQ(curve.regimeName, CString(L"old"));
    // Choosing the regime radio that cannot be chosen then is none as well.
    EXPECT_FALSE(StoreTempering(curve, {2, -1}, regimes));
    EXPECT_TRUE(StoreTempering(curve, {1, -1}, regimes));
    EXPECT_EQ(curve.temperMode, 1);
    EXPECT_EQ(curve.regimeIndex, -1);
    EXPECT_EQ(curve.regimeName, CString());

    for (const wchar_t* name : {L"A", L"B"})
    {
        auto r = std::make_unique<CTemperingCurve20>();
        r->name = name;
        regimes.Add(std::move(r));
    }
    EXPECT_TRUE(StoreTempering(curve, {2, 1}, regimes));
    EXPECT_EQ(curve.temperMode, 2);
    EXPECT_EQ(curve.regimeIndex, 1);
    EXPECT_EQ(curve.regimeName, CString(L"B"));
    EXPECT_FALSE(StoreTempering(curve, {2, 1}, regimes));
    EXPECT_TRUE(StoreTempering(curve, {2, 7}, regimes));
    EXPECT_EQ(curve.regimeIndex, -1);
    EXPECT_EQ(curve.regimeName, CString());

    // Without a regime tempering the regime is no part of the choice: a page whose greyed
    // combo shows none (a regime added since the curve was made with index 0) writes nothing.
    for (int mode : {0, 1})
    {
        curve.temperMode = mode;
        curve.regimeIndex = 0;
        curve.regimeName = L"A";
        EXPECT_FALSE(StoreTempering(curve, {mode, -1}, regimes)) << mode;
        EXPECT_FALSE(StoreTempering(curve, {mode, 1}, regimes)) << mode;
        EXPECT_EQ(curve.regimeIndex, 0);
        EXPECT_EQ(curve.regimeName, CString(L"A"));
    }
}
