#include "rolling/laminore.h"

#include <algorithm>
#include <cmath>

namespace laminore
{
namespace
{
constexpr double kR = kGasConstant;
/// What is left when 99 % has recrystallised, as the model writes 1 − 0.99.
constexpr double kLeft = 1.0 - 0.99;

double arrhenius(double aQ, double aTemperatureK)
{
    return std::exp(-1000.0 * aQ / (kR * aTemperatureK));
}
} // namespace

std::vector<SInterval> Intervals(int aCount, const double* aT, const double* aTime)
{
    std::vector<SInterval> out;
    if (aCount < 2 || !aT || !aTime)
        return out;
    double reference = aT[0];
    double area = 0;
    for (int i = 1; i < aCount; ++i)
    {
        area += (aTime[i] - aTime[i - 1]) * (aT[i - 1] + aT[i]) / 2.0;
        if (aT[i] < reference - 5.0 || i == aCount - 1)
        {
            SInterval interval;
            interval.elapsed = aTime[i] - aTime[0];
            interval.temperature = interval.elapsed > 0 ? area / interval.elapsed : 0.0;
            out.push_back(interval);
            // The reference falls by 5 K per interval, however deep the drop.
            reference -= 5.0;
        }
    }
    return out;
}

double ActivationEnergy(const double w[13])
{
    const double C = w[0], V = w[4], Ti = w[5], Nb = w[6];
    return 288.8 - 40.0 * std::tanh(2.0 * C) - w[1] + 3.8 * w[3] - 0.35 * w[10] + 5.8 * w[9] +
           0.4 * std::tanh(8.0 * V) + 0.9 * std::tanh(7.0 * Nb) + 2.0 * std::tanh(6.0 * Ti);
}

double SolubilityRatio(double aA, double aB, double aPreviousK, double aTemperatureK)
{
    return std::pow(10.0, aA - aB / aPreviousK) / std::pow(10.0, aA - aB / aTemperatureK);
}

double PrecipitationStartTime(double aA, double aB, double aKs, double aM, double aStrain, double aZ0,
                              double aTemperatureK)
{
    if (aM == 0 || aKs == 0)
        return 0;
    const double lnKs = std::log(aKs);
    const double x = aB / (aTemperatureK * aTemperatureK * aTemperatureK * lnKs * lnKs);
    if (!(x <= 50.0))
        return 0;
    return aA * std::exp(270000.0 / (kR * aTemperatureK)) * std::exp(x) / (aStrain * aM * std::sqrt(aZ0));
}

SPrecipitationStart PrecipitationStart(double aCarbide, double aNitride)
{
    if (aCarbide > 0 && aNitride > 0)
        return aNitride < aCarbide ? SPrecipitationStart{aNitride, 2} : SPrecipitationStart{aCarbide, 1};
    if (aCarbide > 0)
        return {aCarbide, 1};
    if (aNitride > 0)
        return {aNitride, 2};
    return {};
}

double CriticalStrain(double aGrainSize, double aZ)
{
    return 0.023 * std::sqrt(aGrainSize) * std::pow(aZ, 0.06);
}

double CompleteDynamicStrain(double aCriticalStrain, double aGrainSize, double aStrainRate, double aTemperatureK)
{
    const double half = 1.144e-3 * std::pow(aGrainSize, 0.28) * std::pow(aStrainRate, 0.05) *
                        std::exp(6420.0 / aTemperatureK);
    // Avrami law 1 − exp(−0.693 ((ε − εc) / ε0.5)²) reaches 99 % at this distance from εc.
    return aCriticalStrain + std::sqrt(std::log(100.0) / 0.693) * half;
}

double RecrystallisedSize(double aM, double aW4, double aGrainSize, double aStrain, double aZ, double aQ)
{
    const double p = aQ < 300.0 ? -0.125 : -0.1;
    return std::pow(1.27e8 * std::exp(0.27 * aW4), aM) * std::sqrt(aGrainSize) * std::pow(aStrain, -0.7) *
           std::pow(aZ, p);
}

double StaticRate(double aGrainSize, double aStrain, double aZ, double aQ, double aTemperature)
{
    return 4e12 * std::pow(aGrainSize, -2.0) * std::pow(aStrain, 4.0) * std::pow(aZ, 0.375) *
           arrhenius(aQ, aTemperature + kKelvin);
}

double GrainGrowth(double aSize, double aTime, double aQ, double aTemperatureK)
{
    const double e = arrhenius(aQ, aTemperatureK);
    if (aQ < 300.0)
    {
        if (aTime > 20.0)
        {
            const double d1 = std::pow(std::pow(aSize, 6.0) + 4e21 * 20.0 * e, 1.0 / 6.0);
            return std::pow(std::pow(d1, 6.0) + 4e21 * (aTime - 20.0) * e, 1.0 / 6.0);
        }
        return std::pow(std::pow(aSize, 6.0) + 1.7e21 * aTime * e, 1.0 / 6.0);
    }
    if (aTime > 20.0)
    {
        const double d1 = std::pow(std::pow(aSize, 4.5) + 4e23 * 20.0 * e, 1.0 / 4.5);
        return std::pow(std::pow(d1, 6.0) + 4e23 * (aTime - 20.0) * e, 1.0 / 6.0);
    }
    return std::pow(std::pow(aSize, 4.5) + 4e23 * aTime * e, 1.0 / 4.5);
}
} // namespace laminore

using namespace laminore;

int CLaminore::Calc(const LaminoreInput* aIn, LaminoreOutput* aOut)
{
    *this = CLaminore();
    readInput(*aIn);
    precipitation();
    m_critical = CriticalStrain(m_in.previousGrainSize, m_z);
    if (m_strain <= m_critical)
        staticBranch();
    else
        dynamicBranch();
    m_out.zenerHollomon = m_z;
    m_out.activationEnergy = m_q;
    *aOut = m_out;
    return 0;
}

void CLaminore::readInput(const LaminoreInput& aIn)
{
    m_in = aIn;
    const int n = std::max(0, aIn.historyCount);
    if (aIn.historyTemperatures && aIn.historyTimes)
    {
        m_historyT.assign(aIn.historyTemperatures, aIn.historyTemperatures + n);
        m_historyTime.assign(aIn.historyTimes, aIn.historyTimes + n);
    }
    m_in.historyTemperatures = m_historyT.data();
    m_in.historyTimes = m_historyTime.data();
    m_intervals = Intervals(static_cast<int>(m_historyT.size()), m_historyT.data(), m_historyTime.data());
    std::copy(aIn.composition, aIn.composition + 13, m_w);
    m_w[7] = std::max(m_w[7], 0.01);   // Al
    m_w[8] = std::max(m_w[8], 0.005);  // N
    m_tK = aIn.deformationTemperature + kKelvin;
}

void CLaminore::precipitation()
{
    const double* w = m_w;
    const double  C = w[0], V = w[4], Ti = w[5], Nb = w[6], Al = w[7], N = w[8];
    const double  e0 = kPresence;
    m_m = 1.0 / (4.2 - 0.035 * w[3] - 0.075 * w[9]);
    m_strain = m_in.strain + m_in.previousResidualStrain;
    const double q = ActivationEnergy(w);
    m_z0 = m_in.strainRate * std::exp(1000.0 * q / (kR * m_tK));

    const double prevK = m_in.previousTemperature + kKelvin;
    auto ratio = [&](bool aPresent, double aA, double aB) { return aPresent ? SolubilityRatio(aA, aB, prevK, m_tK) : 0.0; };
    const double rNbCN = ratio(Nb > e0, 2.26, 6770), rNbN = ratio(Nb > e0, 4.04, 10230);
    const double rVC = ratio(V > e0, 7.06, 10800), rVN = ratio(V > e0, 3.46, 8330);
    const double rTiC = ratio(Ti > e0, 2.75, 7000), rTiN = ratio(Ti > e0, 5.9, 16586);
    const double rAlN = ratio(Ti <= e0 && Nb <= e0 && Al > 0, 1.48, 7500);

    // Governing carbide and nitride; later rules override earlier ones.
    double ksC = 0, mC = 0, ksN = 0, mN = 0;
    auto carbide = [&](double aKs, double aM) { ksC = aKs, mC = aM; };
    auto nitride = [&](double aKs, double aM) { ksN = aKs, mN = aM; };
    const double vLimit = 1.8214285714285714 * N, tiLimit = 1.7142857142857142 * N;
    if (Nb > e0 && Ti + V <= e0) carbide(rNbCN, Nb), nitride(rNbN, Nb);
    if (V > e0 && Ti + Nb <= e0) carbide(rVC, V), nitride(rVN, V);
    if (Ti > e0 && V + Nb <= e0) carbide(rTiC, Ti), nitride(rTiN, Ti);
    if (Nb > e0 && V < vLimit && Ti <= e0) nitride(rNbN, Nb);
    if (Nb >= 0.02 && V >= vLimit && Ti <= e0) nitride(rNbN, Nb);
    if (Nb < 0.02 && V >= vLimit && Ti <= e0) nitride(rVN, V);
    if (V > e0 && Nb >= 0.02 && Ti < e0) carbide(rNbCN, Nb), nitride(rNbN, Nb);
    if (V > e0 && Nb < 0.02 && Ti < e0) carbide(rNbCN, Nb), nitride(rVN, V);
    if (Ti >= tiLimit && V > e0 && Nb <= e0) nitride(rTiN, Ti);
    if (Ti < tiLimit && V > e0 && Nb <= e0) nitride(rVN, V);
    if (Ti > e0 && V > e0 && Nb <= e0) carbide(rTiC, Ti), nitride(rTiN, Ti);
    if (Nb > e0 && Ti > e0 && V <= e0) nitride(rNbN, Nb);
    if (Nb < 7.666666666666667 * C && Ti > e0 && V <= e0) carbide(rTiC, Ti);
    if (Nb >= 7.666666666666667 * C && Ti > e0 && V <= e0) carbide(rNbCN, Nb);
    if (Nb >= e0 && V >= e0 && Ti >= e0) carbide(rNbCN, Nb), nitride(rTiN, Ti);
    if (Nb <= e0 && Ti + V < e0) nitride(rAlN, Al);

    double aC = 0, bC = 0, aN = 0, bN = 0;
    if (Ti < e0 && V + Nb > e0)
        aC = 3e-6, bC = 2.5e10, aN = 6.5e-11, bN = 9.1e10;
    if (Ti < e0 && Nb < e0 && V < e0)
        aN = 8e-5, bN = 2.5e10;
    if (Ti > e0)
        aC = 3e-6, bC = 2.5e10, aN = 8e-10, bN = 5.5e10;

    const double tC = PrecipitationStartTime(aC, bC, ksC, mC, m_strain, m_z0, m_tK);
    const double tN = PrecipitationStartTime(aN, bN, ksN, mN, m_strain, m_z0, m_tK);
    const SPrecipitationStart start = PrecipitationStart(tC, tN);
    double f = 0;
    if (start.time > 0 && start.time < m_in.interpassTime)
    {
        m_out.precipitationType = start.type;
        const double F = (0.07 + 0.02 * (w[9] + w[3] + V + Nb + Ti)) *
                         std::exp(-1000.0 * (125.4 + 8 * w[9] + 4 * w[3] + 4 * V + w[1] - 0.35 * w[10] + 8 * Nb + 4 * Ti) /
                                  (kR * m_tK));
        const double P = std::pow(C + N, std::log(F) + 16.5 + 0.35 * w[3] + 0.7 * w[9] + 0.35 * V + 0.8 * Nb + 0.8 * Ti);
        const double E2 = std::exp(0.2 * V - 20.66 - 0.17 * w[3] - 0.6 * w[9] - 0.6 * Nb - 0.5 * Ti);
        f = std::min(0.05, E2 * P / F);
    }
    m_q = q * (1.0 + std::cbrt(f));
    m_z = m_in.strainRate * std::exp(1000.0 * m_q / (kR * m_tK));
}

void CLaminore::staticBranch()
{
    const double d0 = m_in.previousGrainSize;
    double       x = 0;
    double       grown = 0;
    const double drx = RecrystallisedSize(m_m, m_w[3], d0, m_strain, m_z, m_q);
    if (!m_intervals.empty())
    {
        const double last = m_intervals.back().elapsed;
        for (const SInterval& interval : m_intervals)
        {
            const double rate = StaticRate(d0, m_strain, m_z, m_q, interval.temperature);
            const double t99 = std::log(100.0) / rate;
            m_out.recrystallisedSize = drx;
            if (interval.elapsed >= t99)
            {
                x = 1;
                const double growth = last - t99;
                // Mean temperature of the history after t99; none of it begins later (always
                // so for a two-point history): the history's own mean temperature.
                double       area = 0, from = -1;
                const auto&  t = m_historyTime;
                const auto&  T = m_historyT;
                for (std::size_t k = 1; k < t.size(); ++k)
                    if (t[k - 1] - t[0] > t99)
                    {
                        if (from < 0)
                            from = t[k - 1];
                        area += (t[k] - t[k - 1]) * (T[k - 1] + T[k]) / 2.0;
                    }
                const double tg = from < 0 ? m_intervals.back().temperature
                                           : (t.back() > from ? area / (t.back() - from) : 0.0);
                grown = std::pow(std::pow(drx, 6.3) + 4e22 * growth * arrhenius(m_q, tg + kKelvin), 1.0 / 6.3);
                break;
            }
            x = 1.0 - std::exp(-rate * m_in.interpassTime);
            grown = drx;
        }
    }
    m_out.recrystallisationType = 0;
    m_out.recrystallisedFraction = x;
    m_out.grownRecrystallisedSize = grown;
    m_out.effectiveStrain = m_strain;
    m_out.residualStrain = m_strain * (1.0 - x);
    m_out.grainSize = m_intervals.empty() ? d0 : (1.0 - x) * d0 + x * grown;
}

void CLaminore::dynamicBranch()
{
    const double d0 = m_in.previousGrainSize;
    const double last = m_intervals.empty() ? 0.0 : m_intervals.back().elapsed;
    const double complete = CompleteDynamicStrain(m_critical, d0, m_in.strainRate, m_tK);
    const double strain = std::min(m_strain, complete);
    const double xd = (strain - m_critical) / (complete - m_critical);
    double       left = 1.0 - xd;
    if (left <= kLeft)
        left = 0;
    else if (left >= 0.99)
        left = 1;
    m_out.effectiveStrain = strain;
    m_out.residualStrain = strain * left;

    double xs = 0, growth = 0;
    m_out.recrystallisationType = 1;
    if (left != 0)
    {
        m_out.recrystallisationType = 2;
        const double k = StaticRate(d0, strain, m_z, m_q, m_in.deformationTemperature);
        const double ts = std::log((1.0 - xd) / kLeft) / k;
        if (last >= ts)
            xs = 1.0 - xd, growth = last - ts;
        else
            xs = (1.0 - xd) * (1.0 - std::exp(-k * m_in.interpassTime));
    }
    const double x = std::min(1.0, xd + xs);
    const double dx = RecrystallisedSize(m_m, m_w[3], d0, strain, m_z, m_q);
    const double metadynamic = GrainGrowth(dx, last, m_q, m_tK);
    const double statics = growth > 0 ? GrainGrowth(dx, growth, m_q, m_tK) : dx;
    m_out.grownRecrystallisedSize = xs * statics + xd * metadynamic;
    m_out.grainSize = m_out.grownRecrystallisedSize + (1.0 - x) * d0;
    m_out.recrystallisedFraction = x;
    m_out.recrystallisedSize = 0;
}
