#include "project/curvecalc.h"

#include "metallurgy/metal.h"
#include "metallurgy/model/entries.h"
#include "metallurgy/model/metalurg.h"
#include "platform/stringtable.h"
#include "project/records/coolingcurve.h"
#include "project/records/corrections.h"
#include "project/records/temperatureunit.h"
#include "project/records/temperingcurve.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kInternalError = 3028;     // "Vnitřní chyba výpočtového modulu !"
constexpr std::uint32_t kBadSteel = 3029;          // "Nesprávné vlastnosti oceli !"
constexpr std::uint32_t kBadCurve = 3030;          // "Nesprávná ochlazovací křivka !"
constexpr std::uint32_t kAlloySum10 = 3038;        // "Součet obsahu legur musí být < 10% !"
constexpr std::uint32_t kNbTi = 3039;              // "Součet legur  Nb + Ti musí být > 0  !"
constexpr std::uint32_t kAlloySum5 = 3043;         // "Součet obsahu legur musí být < 5% !"
constexpr std::uint32_t kBoronSum5 = 3069;         // "Pro daný obsah bóru musí být …"
constexpr std::uint32_t kCarbonSum3 = 3070;        // "Pro daný obsah uhlíku … < 3 % !"
constexpr std::uint32_t kCarbonSum5 = 3071;        // "Pro daný obsah uhlíku … < 5 % !"
constexpr std::uint32_t kMuchAustenite = 3079;     // "Struktura obsahuje více než 25% austenitu! …"
constexpr std::uint32_t kMolybdenum = 3120;        // "Pro součet legur < 5% je povolen max. obsah Mo …"
constexpr std::uint32_t kNoCurve = 3130;           // "Nesprávná ochlazovací křivka !"
constexpr std::uint32_t kNoTemperParams = 3342;    // "Nesprávná ochlazovací křivka !"
constexpr std::uint32_t kNoTemperEffect = 3423;    // "Vybraný teplotní režim popouštění neovlivní …"
constexpr std::uint32_t kReheated = 3465;          // "Teplota některého z úseků ohřevu je příliš vysoká! …"
constexpr std::uint32_t kAboveAc = 3522;           // "Ochlazovací křivka leží nad teplotou Ac3, resp. Ac1!"
constexpr std::uint32_t kNoRegime = 3344;          // "Nezadaná popouštěcí křivka!"
constexpr std::uint32_t kTemperTimeOutside = 3529;         // "Čas popouštění leží mimo povolený interval …"
constexpr std::uint32_t kTemperTemperatureOutside = 3530;  // "Teplota popouštění leží mimo … <%d - %d %s>!"

constexpr std::array<int, 6> kGroupOrder = {21, 17, 31, 61, 41, 51};

void say(SCurveCalcMessage& aMessage, std::uint32_t aId, PromptIcon aIcon = PromptIcon::None)
{
    aMessage.id = aId;
    aMessage.icon = aIcon;
    aMessage.always = false;
}

/// The active points of a curve, in order, as the model reads them.
template <class Curve> std::vector<SCurvePoint> activePoints(const Curve& aCurve)
{
    std::vector<SCurvePoint> points;
    for (int i = 0; i < aCurve.GetPointCount(); ++i)
        if (aCurve.IsPointActive(i))
            points.push_back({aCurve.times[i], aCurve.temperatures[i]});
    return points;
}

/// Lends the points to the context for one model call; the context never keeps them.
class CLentPoints
{
public:
    CLentPoints(SMetContext& aContext, std::vector<SCurvePoint>&& aPoints) : m_context(aContext), m_points(std::move(aPoints))
    {
        m_context.Points = m_points.data();
        m_context.PointCount = static_cast<int>(m_points.size());
    }
    ~CLentPoints() { m_context.Points = nullptr; }
    CLentPoints(const CLentPoints&) = delete;
    CLentPoints& operator=(const CLentPoints&) = delete;

private:
    SMetContext&             m_context;
    std::vector<SCurvePoint> m_points;
};
} // namespace

int SteelGroupToIndex(int aGroup)
{
    for (std::size_t i = 0; i < kGroupOrder.size(); ++i)
        if (kGroupOrder[i] == aGroup)
            return static_cast<int>(i);
    return -1;
}

int CheckSteelChemistry(const SMetContext& c, SCurveCalcMessage& aMessage)
{
    const double sum = c.Mn + c.Si + c.Cr + c.Ni + c.Mo + c.V + c.W + c.Nb + c.B + c.Ti + c.Al + c.N;
    std::uint32_t refusal = 0;
    switch (c.MetalurgType)
    {
    case 21:
        if (c.V + c.Nb + c.Ti == 0.0)
            refusal = kNbTi;
        break;
    case 17:
        if (c.B != 0.0 && sum > 5.0)
            refusal = kBoronSum5;
        else if (sum <= 5.0 && c.Mo > 1.2)
            refusal = kMolybdenum;
        else if (sum > 10.0)
            refusal = kAlloySum10;
        break;
    case 31:
        if (c.C > 1.0 && c.C <= 1.2 && sum > 5.0)
            refusal = kCarbonSum5;
        else if (c.C > 1.2 && c.C <= 1.8 && sum > 3.0)
            refusal = kCarbonSum3;
        else if (sum > 5.0)
            refusal = kAlloySum5;
        break;
    default: break;
    }
    if (refusal == 0)
        return kCurveCalcOk;
    say(aMessage, refusal);
    aMessage.always = true;
    return kCurveCalcBadChemistry;
}

STemperingBounds TemperingTemperatureBounds(double aAc1C, int aTemperatureUnit)
{
    STemperingBounds bounds;
    bounds.capped = std::isfinite(aAc1C) && aAc1C > 0.0;
    bounds.low = static_cast<int>(CelsiusInUnit(kLowestTemperingC, aTemperatureUnit));
    bounds.high =
        static_cast<int>(std::floor(CelsiusInUnit(bounds.capped ? aAc1C : kHighestTemperatureC, aTemperatureUnit)));
    return bounds;
}

bool TemperingMinutesAllowed(double aMinutes)
{
    return aMinutes >= kShortestTemperingMinutes && aMinutes <= kLongestTemperingMinutes;
}

int CheckTemperingByTime(double aHours, double aTemperatureC, double aAc1C, int aTemperatureUnit,
                         SCurveCalcMessage& aMessage)
{
    if (!TemperingMinutesAllowed(aHours * 60.0))
    {
        aMessage = {};
        say(aMessage, kTemperTimeOutside, PromptIcon::Warning);
        return kCurveCalcBadRegime;
    }
    const STemperingBounds bounds = TemperingTemperatureBounds(aAc1C, aTemperatureUnit);
    const double           temperature = CelsiusInUnit(aTemperatureC, aTemperatureUnit);
    if (temperature >= bounds.low && (!bounds.capped || temperature <= bounds.high))
        return kCurveCalcOk;
    aMessage = {};
    say(aMessage, kTemperTemperatureOutside, PromptIcon::Warning);
    aMessage.args = {CString::FromUtf8(std::to_string(bounds.low)), CString::FromUtf8(std::to_string(bounds.high)),
                     TemperatureUnitText(aTemperatureUnit == 1 ? 1 : 0)};
    return kCurveCalcBadRegime;
}

int QuenchOneCurve(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                   const CCoolingCurve25* aCurve, int aKeepLines, int aMechOption, int& aErrorOut,
                   SCurveCalcMessage& aMessage)
{
    aMessage = {};
    aErrorOut = kCurveCalcOk;
    SMetContext& c = *aMetalurg.GetContext();
    c.XA = 0.0;
    c.Points = nullptr;
    if (!aCurve)
    {
        say(aMessage, kNoCurve);
        aErrorOut = kCurveCalcBadCurve;
        return kCurveCalcNoCurve;
    }
    // Every point counts here, active or not: a curve of inactive points reaches the model
    // with none.
    if (aCurve->GetPointCount() < 1)
    {
        say(aMessage, kBadCurve);
        aErrorOut = kCurveCalcBadCurve;
        return kCurveCalcBadCurve;
    }
    if (CheckSteelChemistry(c, aMessage) != kCurveCalcOk)
    {
        aErrorOut = kCurveCalcBadChemistry;
        return kCurveCalcBadChemistry;
    }

    CLentPoints lent(c, activePoints(*aCurve));
    c.TAPO = c.TPO = 0.0;
    c.TemperPointIndex = -1;
    c.MechQuench = SMechProperties{};
    c.MechTemper = SMechProperties{};
    const int r = aMetal.CalcQuench(c, aCorrections.ToModel(), c.MetalurgType, aMechOption, aKeepLines);

    if (r == kModelTimesNotIncreasing)
    {
        say(aMessage, kBadCurve, PromptIcon::Error);
        aErrorOut = kCurveCalcBadCurve;
        return kCurveCalcBadCurve;
    }
    if (r > 0 && r < kModelCrossings)
    {
        int           code = r;
        std::uint32_t text = kInternalError;
        switch (r)
        {
        case kModelNoCurve: code = kCurveCalcAboveAc, text = kAboveAc; break;
        case kModelNoAlloyOrGrain: code = kCurveCalcBadSteel, text = kBadSteel; break;
        case kModelReheatedToAustenite: code = kCurveCalcBadCurve, text = kReheated; break;
        default: break;
        }
        say(aMessage, text, PromptIcon::Error);
        aErrorOut = code;
        return code;
    }
    // 0 and the points-only codes (300 and above) leave a structure to look at.
    if (c.Outcome == 1)
    {
        aErrorOut = kCurveCalcSomeAustenite;
        return kCurveCalcSomeAustenite;
    }
    if (c.Outcome == 2)
    {
        say(aMessage, kMuchAustenite);
        aErrorOut = kCurveCalcMuchAustenite;
        return kCurveCalcMuchAustenite;
    }
    return kCurveCalcOk;
}

int TemperOneCurve(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                   const CTemperingCurve20* aRegime, const double aShares[4], int aMechOption, TemperTable9& aDetail,
                   int& aErrorOut, SCurveCalcMessage& aMessage)
{
    aMessage = {};
    SMetContext& c = *aMetalurg.GetContext();
    c.Points = nullptr;
    if (CheckSteelChemistry(c, aMessage) != kCurveCalcOk)
    {
        aErrorOut = kCurveCalcBadChemistry;
        return kCurveCalcBadChemistry;
    }
    // The quench's retained austenite is reported, but tempering goes on.
    if (c.Outcome == 1)
        aErrorOut = kCurveCalcSomeAustenite;
    else if (c.Outcome == 2)
        aErrorOut = kCurveCalcMuchAustenite;

    if (!aRegime)
    {
        say(aMessage, kNoRegime);
        aErrorOut = kCurveCalcNoRegime;
        return kCurveCalcNoRegime;
    }
    if (aRegime->GetPointCount() < 1 || !aRegime->CheckTimes())
    {
        say(aMessage, aRegime->GetPointCount() < 1 ? kBadCurve : kNoCurve);
        aErrorOut = kCurveCalcBadRegime;
        return kCurveCalcBadRegime;
    }

    CLentPoints lent(c, activePoints(*aRegime));
    c.TAPO = c.TPO = 0.0;
    c.TemperPointIndex = 0;
    c.MechTemper = SMechProperties{};
    c.XF = aShares[0];
    c.XP = aShares[1];
    c.XB = aShares[2];
    c.XM = aShares[3];
    aDetail = TemperTable9{};
    const int r = aMetal.CalcTempering(c, aCorrections.ToModel(), c.MetalurgType, aMechOption, aDetail);

    switch (r)
    {
    case kModelOk: return kCurveCalcOk;
    case kModelNoTemperParams:
        say(aMessage, kNoTemperParams, PromptIcon::Error);
        aErrorOut = kCurveCalcBadRegime;
        return kCurveCalcBadRegime;
    case kModelTemperOutOfRange:
        say(aMessage, kNoTemperEffect, PromptIcon::Error);
        aErrorOut = kCurveCalcNoTemperEffect;
        return kCurveCalcNoTemperEffect;
    default:
        // A tempering without a value for a present phase is a failure of the model, not a
        // result of zeros.
        say(aMessage, kInternalError, PromptIcon::Error);
        aErrorOut = r;
        return r;
    }
}
