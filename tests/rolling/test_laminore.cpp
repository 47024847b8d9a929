// The austenite model of one pass against published relations and its own edge cases.
#include "rolling/laminore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace laminore;

namespace
{
/// The composition the pass-by-pass calculation passes.
const double kFixed[13] = {0.1, 0.7, 0.25, 0.1, 0, 0, 0, 0, 0, 0.05, 0.1, 0, 0};

struct Pass
{
    double previousT = 1000, d0 = 100, residual = 0, T = 1000, Tb = 1000, tau = 10, strain = 0.2, rate = 10;
    double w[13];
    Pass() { std::copy(kFixed, kFixed + 13, w); }

    LaminoreOutput Run() const
    {
        const double   temps[2] = {Tb, Tb};
        const double   times[2] = {0, tau};
        LaminoreInput  in;
        in.previousTemperature = previousT;
        in.previousGrainSize = d0;
        in.previousResidualStrain = residual;
        std::copy(w, w + 13, in.composition);
        in.deformationTemperature = T;
        in.historyCount = 2;
        in.historyTemperatures = temps;
        in.historyTimes = times;
        in.interpassTime = tau;
        in.strain = strain;
        in.strainRate = rate;
        LaminoreOutput out;
        CLaminore      model;
        EXPECT_EQ(model.Calc(&in, &out), 0);
        return out;
    }
    /// Z without precipitation (previous temperature = deformation temperature).
    double Z() const { return rate * std::exp(1000.0 * ActivationEnergy(w) / (kGasConstant * (T + 273))); }
};

double growthExponent(const double* w)
{
    return 1.0 / (4.2 - 0.035 * w[3] - 0.075 * w[9]);
}
} // namespace

// Dutta & Sellars (1987): t0.05 = 3e-6 [Nb]^-1 ε^-1 Z^-0.5 exp(270 kJ / RT) exp(2.5e10 / (T³ ln²ks)),
// ks from the solubility product of Irvine, Pickering & Gladman (1967).
TEST(LaminorePrecipitation, NiobiumCarbideStartAgreesWithDuttaSellars)
{
    Pass p;
    p.w[6] = 0.03;  // Nb
    p.previousT = 1250;
    p.strain = 0.3;
    for (double tC = 850; tC <= 1000; tC += 25)
    {
        SCOPED_TRACE(tC);
        p.T = p.Tb = tC;
        const double T = tC + 273, Tprev = p.previousT + 273;
        const double Z0 = p.Z();
        const double ks = std::pow(10.0, (2.26 - 6770 / Tprev) - (2.26 - 6770 / T));
        EXPECT_NEAR(SolubilityRatio(2.26, 6770, Tprev, T), ks, 1e-9 * ks);
        const double published = 3e-6 / 0.03 / p.strain / std::sqrt(Z0) * std::exp(270000 / (8.314 * T)) *
                                 std::exp(2.5e10 / (T * T * T * std::log(ks) * std::log(ks)));
        const double model = PrecipitationStartTime(3e-6, 2.5e10, ks, 0.03, p.strain, Z0, T);
        EXPECT_NEAR(model / published, 1.0, 0.06);

        // Around the start that counts (carbide or nitride), the interpass time switches it.
        const double tN = PrecipitationStartTime(6.5e-11, 9.1e10, SolubilityRatio(4.04, 10230, Tprev, T), 0.03,
                                                 p.strain, Z0, T);
        const SPrecipitationStart start = PrecipitationStart(model, tN);
        ASSERT_GT(start.time, 0);
        p.tau = start.time * 0.999;
        EXPECT_EQ(p.Run().precipitationType, 0);
        p.tau = start.time * 1.001;
        const LaminoreOutput after = p.Run();
        EXPECT_EQ(after.precipitationType, start.type);
        EXPECT_GT(after.activationEnergy, ActivationEnergy(p.w));
    }
}

TEST(LaminorePrecipitation, StartOfOneOrTwoCandidates)
{
    struct Case { double tC, tN, time; int type; };
    const Case cases[] = {{5, 3, 3, 2}, {3, 5, 3, 1}, {4, 4, 4, 1}, {0, 7, 7, 2}, {7, 0, 7, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases)
    {
        const SPrecipitationStart s = PrecipitationStart(c.tC, c.tN);
        EXPECT_EQ(s.time, c.time);
        EXPECT_EQ(s.type, c.type);
    }
}

// Sellars & Whiteman (1979), C–Mn steel below the critical strain:
// t0.5 = 2.5e-19 d0² ε^-4 exp(300 kJ / RT), d_rx = 0.5 d0^0.67 ε^-1.
TEST(LaminoreStatic, HalfTimeAndSizeAgainstSellarsWhiteman)
{
    Pass p;
    auto halfTime = [](const Pass& q) {
        return std::log(2.0) / StaticRate(q.d0, q.strain, q.Z(), ActivationEnergy(q.w), q.T);
    };
    const double base = halfTime(p);
    Pass         twiceD = p;
    twiceD.d0 *= 2;
    EXPECT_NEAR(halfTime(twiceD) / base, 4.0, 4e-9);
    Pass twiceStrain = p;
    twiceStrain.strain *= 2;
    EXPECT_NEAR(halfTime(twiceStrain) / base, 1.0 / 16, 1e-9 / 16);

    // The whole pass recrystallises half in that time.
    p.tau = base;
    const LaminoreOutput half = p.Run();
    EXPECT_EQ(half.recrystallisationType, 0);
    EXPECT_NEAR(half.recrystallisedFraction, 0.5, 1e-9);

    double tMin = 1e300, tMax = 0, dMin = 1e300, dMax = 0;
    for (double T : {950.0, 1050.0, 1150.0})
        for (double rate : {1.0, 10.0, 50.0})
            for (double d0 : {50.0, 100.0, 200.0, 400.0})
                for (double strain : {0.1, 0.2, 0.3})
                {
                    Pass q;
                    q.T = q.Tb = q.previousT = T;
                    q.rate = rate;
                    q.d0 = d0;
                    q.strain = strain;
                    ASSERT_LE(strain, CriticalStrain(d0, q.Z()));
                    const double theirs = 2.5e-19 * d0 * d0 * std::pow(strain, -4) * std::exp(300000 / (8.314 * (T + 273)));
                    const double t = halfTime(q) / theirs;
                    const double d = RecrystallisedSize(growthExponent(q.w), q.w[3], d0, strain, q.Z(), ActivationEnergy(q.w)) /
                                     (0.5 * std::pow(d0, 0.67) / strain);
                    tMin = std::min(tMin, t), tMax = std::max(tMax, t);
                    dMin = std::min(dMin, d), dMax = std::max(dMax, d);
                }
    std::printf("t0.5 model / Sellars-Whiteman: %.3g … %.3g; d_rx: %.3g … %.3g\n", tMin, tMax, dMin, dMax);
    EXPECT_GE(tMin, 0.5);
    EXPECT_LE(tMax, 25.0);
    EXPECT_GE(dMin, 0.25);
    EXPECT_LE(dMax, 4.0);
}

TEST(LaminoreIntervals, HistoryReducedToIntervals)
{
    // Two points at one temperature: one interval of the whole time at it.
    const double flatT[] = {950, 950}, flatTime[] = {0, 8};
    auto         flat = Intervals(2, flatT, flatTime);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_DOUBLE_EQ(flat[0].elapsed, 8);
    EXPECT_DOUBLE_EQ(flat[0].temperature, 950);

    // A 12 K drop closes an interval and lowers the reference by 5 K only, so 989 closes the
    // next one (it would not if the reference had followed the drop to 988).
    const double dropT[] = {1000, 988, 989, 989}, dropTime[] = {0, 1, 2, 3};
    auto         drop = Intervals(4, dropT, dropTime);
    ASSERT_EQ(drop.size(), 3u);
    EXPECT_DOUBLE_EQ(drop[0].temperature, 994);
    EXPECT_DOUBLE_EQ(drop[1].elapsed, 2);

    EXPECT_TRUE(Intervals(1, flatT, flatTime).empty());
    const double zeroTime[] = {0, 0};
    EXPECT_EQ(Intervals(2, flatT, zeroTime)[0].temperature, 0);
}

TEST(LaminoreEdges, FloorsAndAluminiumNitride)
{
    // Al = 0 and N = 0 enter as 0.01 and 0.005.
    Pass bare;
    bare.previousT = 1250;
    bare.T = bare.Tb = 900;
    bare.tau = 1e6;
    Pass floored = bare;
    floored.w[7] = 0.01;
    floored.w[8] = 0.005;
    const LaminoreOutput a = bare.Run(), b = floored.Run();
    EXPECT_EQ(a.grainSize, b.grainSize);
    EXPECT_EQ(a.activationEnergy, b.activationEnergy);

    // Without Nb, Ti and V the only candidate is aluminium nitride (8e-5, 2.5e10).
    const double T = 900 + 273;
    const double tAlN = PrecipitationStartTime(8e-5, 2.5e10, SolubilityRatio(1.48, 7500, 1250 + 273, T), 0.01,
                                               bare.strain, bare.Z(), T);
    ASSERT_GT(tAlN, 0);
    bare.tau = tAlN * 0.999;
    EXPECT_EQ(bare.Run().precipitationType, 0);
    bare.tau = tAlN * 1.001;
    EXPECT_EQ(bare.Run().precipitationType, 2);
}

TEST(LaminoreEdges, BranchesAtTheCriticalStrain)
{
    Pass p;
    p.strain = CriticalStrain(p.d0, p.Z());
    const LaminoreOutput at = p.Run();
    EXPECT_EQ(at.recrystallisationType, 0);
    EXPECT_GT(at.recrystallisedSize, 0);
    p.strain *= 1.0001;
    EXPECT_NE(p.Run().recrystallisationType, 0);
    EXPECT_EQ(p.Run().recrystallisedSize, 0);
}

TEST(LaminoreEdges, DynamicRemainderSnapsAtOnePercent)
{
    Pass         p;
    p.tau = 0;  // nothing happens after the pass
    const double ec = CriticalStrain(p.d0, p.Z());
    const double es = CompleteDynamicStrain(ec, p.d0, p.rate, p.T + 273);
    ASSERT_GT(es, ec);
    struct Case { double left; double residualPerStrain; int type; };
    for (const Case& c : {Case{0.005, 0.0, 1}, Case{0.995, 1.0, 2}, Case{0.5, 0.5, 2}})
    {
        SCOPED_TRACE(c.left);
        p.strain = ec + (1 - c.left) * (es - ec);
        const LaminoreOutput out = p.Run();
        EXPECT_EQ(out.recrystallisationType, c.type);
        EXPECT_NEAR(out.residualStrain, c.residualPerStrain * p.strain, 1e-12);
    }
    // Strain beyond εs is cut to it.
    p.strain = 3 * es;
    EXPECT_DOUBLE_EQ(p.Run().effectiveStrain, es);
}

TEST(LaminoreEdges, ThresholdsOfActivationEnergyAndGrowthTime)
{
    const double m = growthExponent(kFixed), Z = 1e12, T = 1273;
    EXPECT_DOUBLE_EQ(RecrystallisedSize(m, 0.1, 100, 0.2, Z, 300),
                     std::pow(1.27e8 * std::exp(0.027), m) * 10 * std::pow(0.2, -0.7) * std::pow(Z, -0.1));
    const double e = std::exp(-300000 / (kGasConstant * T));
    EXPECT_DOUBLE_EQ(GrainGrowth(50, 20, 300, T), std::pow(std::pow(50, 4.5) + 4e23 * 20 * e, 1 / 4.5));
    const double e299 = std::exp(-299000 / (kGasConstant * T));
    EXPECT_DOUBLE_EQ(GrainGrowth(50, 20, 299, T), std::pow(std::pow(50, 6) + 1.7e21 * 20 * e299, 1 / 6.0));
    const double d1 = std::pow(std::pow(50, 6) + 4e21 * 20 * e299, 1 / 6.0);
    EXPECT_DOUBLE_EQ(GrainGrowth(50, 30, 299, T), std::pow(std::pow(d1, 6) + 4e21 * 10 * e299, 1 / 6.0));
}

TEST(LaminoreEdges, StaticPassShorterThanItsCompletion)
{
    Pass p;
    p.strain = 0.1;
    p.tau = 0.5 * std::log(100.0) / StaticRate(p.d0, p.strain, p.Z(), ActivationEnergy(p.w), p.Tb);
    const LaminoreOutput out = p.Run();
    const double drx = RecrystallisedSize(growthExponent(p.w), p.w[3], p.d0, p.strain, p.Z(), ActivationEnergy(p.w));
    EXPECT_NEAR(out.recrystallisedFraction, 0.9, 1e-12);
    EXPECT_DOUBLE_EQ(out.grownRecrystallisedSize, drx);
    EXPECT_NEAR(out.grainSize, 0.1 * p.d0 + 0.9 * drx, 1e-9);

    // Past t99 the recrystallised grains grow at the history's temperature.
    p.tau *= 4;
    const LaminoreOutput grown = p.Run();
    EXPECT_EQ(grown.recrystallisedFraction, 1);
    EXPECT_GT(grown.grownRecrystallisedSize, drx);
}
