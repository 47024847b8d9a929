// Quenching and tempering of one cooling curve through the document: the chemistry check, the
// codes the callers receive and the messages the user sees.
#include "metallurgy/model/entries.h"
#include "platform/prompt.h"
#include "project/curvecalc.h"
#include "project/document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
using Points = std::initializer_list<std::pair<double, double>>;

CCoolingCurve25 curveOf(Points aPoints)
{
    CCoolingCurve25 curve;
    for (auto [t, T] : aPoints)
    {
        curve.times.Add(t);
        curve.temperatures.Add(T);
        curve.pointFlags.Add(1);
    }
    return curve;
}

CTemperingCurve20 regimeOf(Points aPoints)
{
    CTemperingCurve20 regime;
    for (auto [t, T] : aPoints)
    {
        regime.times.Add(t);
        regime.temperatures.Add(T);
        regime.pointFlags.Add(1);
    }
    return regime;
}

/// A new project whose current steel is steel aSteel of the default set, with its working
/// data filled as the steel page fills it, and a prompt that records what it shows.
class CurveCalc : public testing::Test
{
protected:
    void useSteel(int aSteel)
    {
        doc.SetPrompt(&prompt);
        doc.config.currentSteel = aSteel;
        doc.metalurg.Copy(*doc.computedMetalurgs[aSteel]);
        doc.steels[aSteel]->SetToMetal(doc.metalurg);
    }
    const CCorrections& corrections() const { return *doc.corrections[doc.config.currentSteel]; }
    SMetContext&        context() { return *doc.metalurg.GetContext(); }

    int quench(const CCoolingCurve25* aCurve, int aShow = 1)
    {
        return doc.CalcQuench(doc.metal, doc.metalurg, corrections(), aCurve, 0, aShow, &errorOut);
    }
    int temper(const CTemperingCurve20* aRegime, int aShow = 1)
    {
        const SMetContext& c = context();
        return doc.CalcTemper(doc.metal, doc.metalurg, corrections(), aRegime, c.XF, c.XP, c.XB, c.XM, aShow,
                              &errorOut);
    }
    /// The one message shown since the last call, as (id, icon); (0, None) for none.
    std::pair<std::uint32_t, PromptIcon> shown()
    {
        EXPECT_LE(prompt.m_shown.size(), 1u);
        std::pair<std::uint32_t, PromptIcon> last{0, PromptIcon::None};
        if (!prompt.m_shown.empty())
            last = {prompt.m_shown.back().id, prompt.m_shown.back().icon};
        prompt.m_shown.clear();
        return last;
    }

    CDurenoxDoc     doc;
    CScriptedPrompt prompt;
    int             errorOut = 99;
};

const Points kWater = {{0, 1000}, {2, 600}, {5, 300}, {10, 100}, {30, 25}};
} // namespace

TEST_F(CurveCalc, ChemistryOfEachGroup)
{
    // S: the alloying contents without carbon, here put into Mn.
    const struct
    {
        int           group;
        double        C, S, B, Mo, V;
        std::uint32_t refusal;
    } cases[] = {
        {17, 0.2, 5.5, 0.002, 0, 0, 3069}, {17, 0.2, 5.5, 0, 0, 0, 0},     {17, 0.2, 4.0, 0, 1.3, 0, 3120},
        {17, 0.2, 10.5, 0, 0, 0, 3038},    {31, 1.5, 4.0, 0, 0, 0, 3070},  {31, 2.0, 4.0, 0, 0, 0, 0},
        {31, 1.1, 5.5, 0, 0, 0, 3071},     {31, 0.6, 5.5, 0, 0, 0, 3043},  {31, 0.6, 4.5, 0, 0, 0, 0},
        {21, 0.05, 1.0, 0, 0, 0.05, 0},    {21, 0.05, 1.0, 0, 0, 0, 3039}, {41, 0.05, 30, 0, 0, 0, 0},
    };
    useSteel(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.group << " C " << c.C << " S " << c.S);
        SMetContext steel{};
        steel.MetalurgType = c.group;
        steel.C = c.C;
        steel.B = c.B;
        steel.Mo = c.Mo;
        steel.V = c.V;
        steel.Mn = c.S - c.B - c.Mo - c.V;
        EXPECT_EQ(doc.CheckChemistry(steel), c.refusal ? -7 : 0);
        EXPECT_EQ(shown(), std::make_pair(c.refusal, PromptIcon::None));
    }

    // A refusal is shown even when the calculation shows no messages.
    const CCoolingCurve25 water = curveOf(kWater);
    context().Nb = 0;
    EXPECT_EQ(quench(&water, 0), -7);
    EXPECT_EQ(errorOut, -7);
    EXPECT_EQ(shown().first, 3039u);
}

TEST_F(CurveCalc, QuenchCodesAndMessages)
{
    const CCoolingCurve25 empty;
    CCoolingCurve25       inactive = curveOf(kWater);
    for (int i = 0; i < inactive.GetPointCount(); ++i)
        inactive.pointFlags[i] = 0;
    const struct
    {
        const char*     what;
        int             steel;
        CCoolingCurve25 curve;
        bool            given;
        int             code, errorOut;
        std::uint32_t   message;
        PromptIcon      icon;
    } cases[] = {
        {"water", 2, curveOf(kWater), true, 0, 0, 0, PromptIcon::None},
        {"no curve", 2, {}, false, -6, -5, 3130, PromptIcon::None},
        {"no points", 2, empty, true, -5, -5, 3030, PromptIcon::None},
        // Inactive points pass the point check and reach the model as no points at all.
        {"inactive points", 2, inactive, true, -16, -16, 3522, PromptIcon::Error},
        {"times back", 2, curveOf({{0, 1000}, {10, 500}, {5, 20}}), true, -5, -5, 3030, PromptIcon::Error},
        {"above Ac", 2, curveOf({{0, 1000}, {5, 950}, {100, 949}}), true, -16, -16, 3522, PromptIcon::Error},
        {"some austenite", 3, curveOf({{0, 1000}, {5, 200}, {100, 199}}), true, -10, -10, 0, PromptIcon::None},
        {"much austenite", 2, curveOf({{0, 1000}, {5, 300}, {100, 299}}), true, -17, -17, 3079, PromptIcon::None},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        useSteel(c.steel);
        context().XA = 55;
        EXPECT_EQ(quench(c.given ? &c.curve : nullptr), c.code);
        EXPECT_EQ(errorOut, c.errorOut);
        EXPECT_EQ(shown(), std::make_pair(c.message, c.icon));
        EXPECT_EQ(context().Points, nullptr);
        if (c.code == -6 || c.code == -5)
        {
            EXPECT_EQ(context().XA, 0.0);
        }

        // Without message boxes the same codes, nothing shown.
        useSteel(c.steel);
        EXPECT_EQ(quench(c.given ? &c.curve : nullptr, 0), c.code);
        EXPECT_EQ(errorOut, c.errorOut);
        EXPECT_EQ(shown().first, 0u);
    }

    // A quench of the water curve gives a hard, mostly martensitic steel 31.
    useSteel(2);
    const CCoolingCurve25 water = curveOf(kWater);
    ASSERT_EQ(quench(&water), 0);
    EXPECT_GT(context().XM, 50.0);
    EXPECT_GT(context().MechQuench.HV, 500.0);

    // A current steel outside the steels is refused before anything runs.
    doc.config.currentSteel = 6;
    EXPECT_THROW(quench(&water), CInvalidArgException);
}

TEST_F(CurveCalc, TemperCodesAndMessages)
{
    const CCoolingCurve25   water = curveOf(kWater);
    const CTemperingCurve20 twoHours = regimeOf({{0, 600}, {7200, 600}});
    const CTemperingCurve20 empty;
    const CTemperingCurve20 backwards = regimeOf({{0, 600}, {7200, 600}, {3600, 600}});
    const CTemperingCurve20 tooHot = regimeOf({{0, 900}, {7200, 900}});
    const struct
    {
        const char*              what;
        const CTemperingCurve20* regime;
        int                      code, errorOut;
        std::uint32_t            message;
        PromptIcon               icon;
    } cases[] = {
        {"600 °C, 2 h", &twoHours, 0, 0, 0, PromptIcon::None},
        {"no regime", nullptr, -12, -12, 3344, PromptIcon::None},
        {"no points", &empty, -13, -13, 3030, PromptIcon::None},
        {"times back", &backwards, -13, -13, 3130, PromptIcon::None},
        {"out of range", &tooHot, -15, -15, 3423, PromptIcon::Error},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        useSteel(2);
        ASSERT_EQ(quench(&water), 0);
        const double quenchedHV = context().MechQuench.HV;
        doc.config.hardnessScale = CConfig::kHRC;
        doc.detailBuffer.reset();
        EXPECT_EQ(temper(c.regime), c.code);
        EXPECT_EQ(errorOut, c.errorOut);
        EXPECT_EQ(shown(), std::make_pair(c.message, c.icon));
        EXPECT_EQ(context().Points, nullptr);
        if (c.code == 0)
        {
            EXPECT_LT(context().MechTemper.HV, quenchedHV - 100);
            ASSERT_NE(doc.detailBuffer, nullptr);
            EXPECT_EQ(doc.detailBufferScale, CConfig::kHRC);
            EXPECT_GT((*doc.detailBuffer)[6][kTemperMartensite], 0.0);
        }
    }

    // After a quench with more than 25 % austenite the tempering still runs, and says so.
    useSteel(2);
    const CCoolingCurve25 interrupted = curveOf({{0, 1000}, {5, 300}, {100, 299}});
    ASSERT_EQ(quench(&interrupted), -17);
    shown();
    EXPECT_EQ(temper(&twoHours), 0);
    EXPECT_EQ(errorOut, -17);
    EXPECT_GT(context().MechTemper.HV, 0.0);

    // A steel table of the martensite that holds no hardness there is a failure of the model,
    // not a tempered hardness of 0.
    useSteel(2);
    CTemperingCurves&  curves = *doc.temperingCurves[2];
    STemperCurve&      martensite = curves.phaseCurves[CTemperingCurves::kMartensite];
    martensite.defined = 1;
    martensite.points = {{100, -2, 1}, {800, -2, 1}};
    curves.useEditedCurves = 1;
    SModelTemperTables tables;
    curves.CopyToMetalurg(context(), tables);
    ASSERT_EQ(quench(&water), 0);
    EXPECT_EQ(temper(&twoHours), kModelNoTemperValue);
    EXPECT_EQ(errorOut, kModelNoTemperValue);
    EXPECT_EQ(shown(), std::make_pair(3028u, PromptIcon::Error));
}

// A tempering by time at a temperature as the runs check it: 3 min to 120 h, 100 °C up to Ac1
// (uncapped without one), the temperature and its bounds in the unit the user reads.
TEST(TemperingByTime, LimitsAndTheirMessages)
{
    const struct
    {
        const char*   what;
        double        hours, temperatureC, ac1C;
        int           unit;
        std::uint32_t message;
        const char*   bounds;  // the arguments of 3530, "low high unit"
    } cases[] = {
        {"inside", 2.0, 550.0, 727.6, 0, 0, ""},
        {"the limits themselves", 3.0 / 60.0, 100.0, 727.6, 0, 0, ""},
        {"120 h, up to Ac1", 120.0, 727.0, 727.6, 0, 0, ""},
        {"2 min", 2.0 / 60.0, 550.0, 727.6, 0, 3529, ""},
        {"over 120 h", 120.1, 550.0, 727.6, 0, 3529, ""},
        {"no time", std::nan(""), 550.0, 727.6, 0, 3529, ""},
        {"900 °C above Ac1", 2.0, 900.0, 727.6, 0, 3530, "100 727 °C"},
        {"below 100 °C", 2.0, 99.0, 727.6, 0, 3530, "100 727 °C"},
        {"in °F", 2.0, 900.0, 727.6, 1, 3530, "212 1341 °F"},
        {"no Ac1 caps nothing", 2.0, 900.0, 0.0, 0, 0, ""},
        {"no Ac1, too cold", 2.0, 50.0, 0.0, 0, 3530, "100 1600 °C"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SCurveCalcMessage message;
        const int code = CheckTemperingByTime(c.hours, c.temperatureC, c.ac1C, c.unit, message);
        EXPECT_EQ(code, c.message ? kCurveCalcBadRegime : kCurveCalcOk);
        EXPECT_EQ(message.id, c.message);
        std::string bounds;
        for (const CString& arg : message.args)
            bounds += (bounds.empty() ? "" : " ") + arg.ToUtf8();
        EXPECT_EQ(bounds, c.bounds);
    }
}
