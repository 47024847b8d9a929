// The austenite model of one rolling pass: precipitation of microalloy carbides and nitrides
// during the interpass time, static or dynamic (with metadynamic and static remainder)
// recrystallisation, and grain growth afterwards. Plain numbers in, plain numbers out: no
// files, no windows, no shared state. The steps are free functions so that each can be checked
// on its own against published relations; CLaminore strings them together for one pass.
//
// Units: temperatures in °C unless a name ends in K, grain sizes in µm, times in s, activation
// energies in kJ/mol, the gas constant in J/(mol K).
#pragma once

#include <cstdint>
#include <vector>

/// What one pass starts from and what happens to it.
struct LaminoreInput
{
    double        previousTemperature = 0;    ///< °C of the preceding state (supersaturation)
    double        previousGrainSize = 0;      ///< d0, µm
    double        previousResidualStrain = 0; ///< strain left over from the preceding pass
    double        composition[13] = {};       ///< mass %: w1 C, w5 V, w6 Ti, w7 Nb, w8 Al, w9 N, ...
    double        deformationTemperature = 0; ///< °C of the pass
    std::int32_t  historyCount = 0;           ///< points of the interpass history
    const double* historyTemperatures = nullptr; ///< °C, historyCount values; Not owned
    const double* historyTimes = nullptr;        ///< s from the end of the pass, increasing; Not owned
    double        interpassTime = 0;          ///< τ, s until the next pass
    double        strain = 0;                 ///< true strain of the pass
    double        strainRate = 0;             ///< 1/s
};

/// The state after the pass and its interpass time.
struct LaminoreOutput
{
    double       recrystallisedFraction = 0;  ///< X, 0 … 1
    double       grainSize = 0;               ///< µm, the next pass's previous grain size
    double       residualStrain = 0;          ///< the next pass's previous residual strain
    std::int32_t precipitationType = 0;       ///< 0 none within τ, 1 carbide, 2 nitride
    std::int32_t recrystallisationType = 0;   ///< 0 static, 1 dynamic, 2 dynamic + static remainder
    double       zenerHollomon = 0;           ///< Z, 1/s, with the final activation energy
    double       grownRecrystallisedSize = 0; ///< µm, recrystallised part after growth
    double       recrystallisedSize = 0;      ///< µm before growth; 0 after the dynamic branch
    double       effectiveStrain = 0;         ///< strain + residual, limited in the dynamic branch
    double       activationEnergy = 0;        ///< kJ/mol after the precipitation correction
};

namespace laminore
{
constexpr double kGasConstant = 8.3;   ///< the model's R
constexpr double kPresence = 0.005;    ///< a microalloy element below this counts as absent
constexpr double kKelvin = 273.0;

/// One interval of the interpass history: time since its start, mean temperature over it.
struct SInterval
{
    double elapsed = 0;      ///< s
    double temperature = 0;  ///< °C, 0 for an interval of no length
};

/// The history reduced to intervals: a point closes one when it lies more than 5 K below the
/// reference (which then falls by 5 K) and at the last point. Each interval runs from the
/// start. Fewer than two points give none.
std::vector<SInterval> Intervals(int aCount, const double* aTemperatures, const double* aTimes);

/// Activation energy of deformation Q (kJ/mol) of a composition w1 … w13.
double ActivationEnergy(const double aW[13]);

/// Supersaturation K(Tprev) / K(T) with log10 K = aA − aB / T (both in K).
double SolubilityRatio(double aA, double aB, double aPreviousK, double aTemperatureK);

/// Start of strain-induced precipitation of one candidate (coefficients aA, aB, ratio aKs,
/// content aM) after strain aStrain at aTemperatureK and Z0; 0 when the candidate is absent
/// or its exponent term exceeds 50.
double PrecipitationStartTime(double aA, double aB, double aKs, double aM, double aStrain, double aZ0,
                              double aTemperatureK);

/// The start that counts of the carbide (tC) and nitride (tN) candidates: the smaller
/// positive one, or the only positive one; type 1 carbide, 2 nitride, 0 none.
struct SPrecipitationStart
{
    double time = 0;
    int    type = 0;
};
SPrecipitationStart PrecipitationStart(double aCarbide, double aNitride);

/// εc = 0.023 d0^0.5 Z^0.06.
double CriticalStrain(double aGrainSize, double aZ);

/// Strain at which dynamic recrystallisation is complete (99 %): the critical strain plus
/// 2.578 times the strain for half recrystallisation 1.144e-3 d0^0.28 rate^0.05 exp(6420/T),
/// the Avrami law of Hodgson and Gibbs for C–Mn and microalloyed austenite. Always above εc.
double CompleteDynamicStrain(double aCriticalStrain, double aGrainSize, double aStrainRate, double aTemperatureK);

/// Recrystallised grain size d_rx (µm) for growth exponent aM, Mo content w4 and Q'.
double RecrystallisedSize(double aM, double aW4, double aGrainSize, double aStrain, double aZ, double aQ);

/// Rate constant k of static recrystallisation, X = 1 − exp(−k t), at aTemperature (°C).
double StaticRate(double aGrainSize, double aStrain, double aZ, double aQ, double aTemperature);

/// Grain size after growth for aTime at aTemperatureK from size aSize, by the law of Q'.
double GrainGrowth(double aSize, double aTime, double aQ, double aTemperatureK);
} // namespace laminore

/// The model of one pass. Construct, Calc once, destroy; every Calc starts from zero.
class CLaminore
{
public:
    CLaminore() = default;
    virtual ~CLaminore() = default;

    /// Computes the pass of aIn into aOut (both caller-owned). Returns 0; the inputs are not
    /// checked here: the caller checks them and the result.
    int Calc(const LaminoreInput* aIn, LaminoreOutput* aOut);

private:
    void readInput(const LaminoreInput& aIn);
    void precipitation();
    void staticBranch();
    void dynamicBranch();

    LaminoreInput                    m_in;
    double                           m_w[13] = {};
    std::vector<laminore::SInterval> m_intervals;
    std::vector<double>              m_historyT;  ///< copies of the caller's history
    std::vector<double>              m_historyTime;
    double                           m_tK = 0;     ///< deformation temperature, K
    double                           m_m = 0;      ///< growth exponent
    double                           m_strain = 0; ///< effective strain
    double                           m_z0 = 0;
    double                           m_q = 0;      ///< Q', kJ/mol
    double                           m_z = 0;
    double                           m_critical = 0;
    LaminoreOutput                   m_out;
};
