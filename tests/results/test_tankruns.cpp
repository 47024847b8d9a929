// Tanks and flows of oil ("minerální olej A", 1900 J/(kg K), from 20 °C) on a Ø80 mm 42CrMo4
// bar from 850 °C for 600 s, against the one-dimensional reference of tests/thermal with the
// run's own property tables and the oil's coefficient table: masses and flows from those that
// hardly warm down to those that the reference itself resolves only in steps of 0.1 s.
#include "tests/results/barrun.h"
#include "tests/thermal/mediumreference.h"

using namespace barrun;

namespace
{
constexpr double kHeat = 1900.0;  // J/(kg K)

/// The bar of aRun, 1 m of it, in aOil as a tank of aMass kg or, with aFlow > 0, a flow of
/// aFlow kg/s; its radius aRadius m.
mediumreference::SBody referenceBar(const BarRun& aRun, const CCoolingMedium22& aOil, double aMass, double aFlow,
                                    double aRadius = 0.04)
{
    mediumreference::SBody body;
    body.cylinder = true;
    body.size = aRadius;
    body.extent = 1.0;  // the medium's active length
    body.properties = [&aRun](double aT) {
        const CMaterialTables::Properties p = aRun.PropertiesAt(aT);
        return mediumreference::SProperties{p.rho * p.cp, p.lambda};
    };
    mediumreference::SMedium m;
    m.kind = aFlow > 0.0 ? mediumreference::SMedium::Flow : mediumreference::SMedium::Tank;
    m.capacity = (aFlow > 0.0 ? aFlow : aMass) * kHeat;
    std::vector<double> t, alpha;
    for (int k = 0; k < aOil.alphas.GetSize(); ++k)
    {
        t.push_back(aOil.alphaTemperatures[k]);
        alpha.push_back(aOil.alphas[k] * aOil.adaptiveCoefficient);
    }
    m.alpha = [t, alpha](double aT) {
        if (aT <= t.front())
            return alpha.front();
        if (aT >= t.back())
            return alpha.back();
        const std::size_t k = std::upper_bound(t.begin(), t.end(), aT) - t.begin();
        return alpha[k - 1] + (alpha[k] - alpha[k - 1]) * (aT - t[k - 1]) / (t[k] - t[k - 1]);
    };
    body.faces = {m};
    return body;
}

double mediumAt(const C2DFEMProject25& aRecord, int aStep)
{
    return aRecord.timeSteps.GetAt(aStep)->conditions.GetAt(0)->mediumTemperature;
}

/// The bodies whose media the run's range guards are checked on: thin ones, whose surface a
/// long step swings most, a hollow one and a profile.
struct SBody
{
    const char*         name;
    int                 type;
    int                 symmetric;
    std::vector<double> dimensions;  ///< mm, of its first sides; the default where empty
};
const SBody kBodies[] = {{"Ø20 mm round bar", kShapeRod, 1, {20.0}},
                         {"200×20 mm bar", kShapeBar, 0, {200.0, 20.0}},
                         {"tube", kShapeTube, 1, {}},
                         {"TK24", kShapeTK24, 0, {}}};

/// The coldest and the hottest surface node of aRecord at stored step aStep.
std::pair<double, double> SurfaceRange(const C2DFEMProject25& aRecord, int aStep)
{
    double coldest = HUGE_VAL, hottest = -HUGE_VAL;
    for (const auto& edge : aRecord.timeSteps.GetAt(aStep)->surfaceEdges)
    {
        const C2DElement& element = *aRecord.elements.GetAt(edge->element - 1);
        int               local[3] = {};
        const int         count = GetEdgeLocalNodes(element.nodeCount(), edge->localEdge, local);
        for (int b = 0; b < count; ++b)
        {
            const double t = aRecord.nodes.GetAt(element.nodes[local[b]] - 1)->temperatures[aStep];
            coldest = std::min(coldest, t), hottest = std::max(hottest, t);
        }
    }
    return {coldest, hottest};
}
} // namespace

TEST(TanksAndFlows, AgreeWithTheOneDimensionalReference)
{
    // With 100 fixed steps and with adaptive steps the bar's centre and surface and the medium
    // end within 3 K of the reference (adaptive at 0.05 kg/s within 5 K: the default control's
    // steps of 15 K put its outflow 4.4 K high, 1600 fixed steps within 0.4 K); with 10 fixed steps
    // of 60 s, too long for the quench's start, only the bounds and the balance are held. In
    // every run the medium stays between 20 °C and the bar's hottest surface at that time (its
    // only source of heat: a tank never overtakes it, nor does a flow's outflow), and
    // takes up what the bar gives off: its balance, and within a few percent the fall of its
    // heat content (the scheme takes a step's capacity at its start, and a small tank keeps the
    // bar near the peak of its specific heat). Setting the medium from the last iterate,
    // 0.2 kg/s ended at −200 °C with 100 fixed steps and at −2,610 °C adaptive.
    const CCoolingMedium22 oil = ShippedMedium(kOil);
    const struct
    {
        double mass;  ///< kg, a tank
        double flow;  ///< kg/s, a flow (mass 0)
        double adaptive = 3.0;  ///< K, the end with adaptive steps
    } rows[] = {{0, 2.0}, {0, 0.2}, {0, 0.05, 5.0}, {0, 0.005}, {200, 0}, {10, 0}, {2, 0}, {0.5, 0}};
    for (const auto& row : rows)
    {
        const std::string medium =
            row.flow > 0.0 ? std::to_string(row.flow) + " kg/s" : std::to_string(row.mass) + " kg";
        std::vector<mediumreference::SState> reference;
        for (const auto& [steps, adaptive] : {std::pair{100, false}, std::pair{10, true}, std::pair{10, false}})
        {
            SCOPED_TRACE(medium + (adaptive ? ", adaptive steps" : ", " + std::to_string(steps) + " fixed steps"));
            const BarRun run(RoundBarIn(80.0, {{TankOf(oil, row.mass > 0.0 ? row.mass : 200.0, kHeat, false, row.flow),
                                               600.0, steps}}),
                             adaptive);
            const C2DFEMProject25& record = run.Record();
            if (reference.empty())
            {
                // The reference's own steps are short enough: halved, it moves by less than 0.05 K.
                reference = mediumreference::Run(referenceBar(run, oil, row.mass, row.flow), 600.0, 80, 0.1, 100);
                const auto finer = mediumreference::Run(referenceBar(run, oil, row.mass, row.flow), 600.0, 80, 0.05, 200);
                ASSERT_NEAR(finer.back().nodes.front(), reference.back().nodes.front(), 0.05);
                ASSERT_NEAR(finer.back().media[0], reference.back().media[0], 0.05);
                // Its own balance: what the medium took up is what the bar lost.
                const double taken = row.flow > 0.0 ? reference.back().heatOut[0]
                                                    : row.mass * kHeat * (reference.back().media[0] - 20.0);
                ASSERT_NEAR(taken, reference.back().heatLost, 1e-9 * taken);
            }
            const SCoreAndSurface nodes = CoreAndSurface(record);
            const int             last = record.nodes[0]->historyCount() - 1;
            double                gain = 0.0;
            for (int k = 0; k <= last; ++k)
            {
                double hottest = 0.0;
                for (int i = 0; i < record.nodes.GetSize(); ++i)
                    if (std::hypot(record.nodes[i]->x, record.nodes[i]->y) > 0.04 - 1e-9)
                        hottest = std::max(hottest, record.nodes[i]->temperatures[k]);
                EXPECT_GE(mediumAt(record, k), 20.0) << "at " << record.nodes[0]->times[k] << " s";
                EXPECT_LE(mediumAt(record, k), hottest + 1e-6) << "at " << record.nodes[0]->times[k] << " s";
                if (row.flow > 0.0 && k > 0)
                    gain += row.flow * kHeat * (mediumAt(record, k) - 20.0) *
                            (record.nodes[0]->times[k] - record.nodes[0]->times[k - 1]) / 1000.0;
            }
            if (row.flow == 0.0)
                gain = row.mass * kHeat * (mediumAt(record, last) - 20.0) / 1000.0;
            // kJ for the whole bar: the balance of the record, and the fall of the heat content
            // (the scheme takes each step's capacity at its start, which 60 s steps feel).
            const SOverviewTable table = TempOverview(record, InitialBalanceChoices(record));
            const double         balance = table.total.removedEnergy - table.total.suppliedEnergy;
            const double fall = (run.HeatContent(run.Temperatures(0)) - run.HeatContent(run.Temperatures(last))) *
                                InitialBalanceChoices(record).factor / 1000.0;
            EXPECT_NEAR(gain, balance, 1e-6 * balance);
            EXPECT_NEAR(balance, fall, (steps == 10 && !adaptive ? 0.08 : 0.025) * fall);
            if (steps == 10 && !adaptive)
                continue;
            const mediumreference::SState& end = reference.back();
            const double                   tolerance = adaptive ? row.adaptive : 3.0;
            EXPECT_NEAR(record.nodes[nodes.core]->temperatures[last], end.nodes.front(), tolerance) << "centre";
            EXPECT_NEAR(record.nodes[nodes.surface]->temperatures[last], end.nodes.back(), tolerance) << "surface";
            EXPECT_NEAR(mediumAt(record, last), end.media[0], tolerance) << "medium";
        }
    }
}

TEST(TanksAndFlows, ACoolerLargerThanItsTankCanGiveStopsTheRunWhereTheReferenceCrossesAbsoluteZero)
{
    // 2 kg of oil per m of the Ø80 mm bar with −50 kW added, 600 s: the tank falls below
    // absolute zero, after 386.3 s by the one-dimensional reference, and without heat
    // transfer at 20 °C − 50 kW t / (M c), after 22.28 s. The run stops at the step that crosses it, with the
    // sequence, the side's medium and that step's time, and keeps nothing. It went on to the
    // end and was stored as done: the tank at −938.8 °C and the centre at −275.3 °C, with no
    // heat transfer the tank at −7,874.7 °C.
    const CCoolingMedium22 oil = ShippedMedium(kOil);
    constexpr double       kAbsoluteZero = -273.15, kMass = 2.0, kPower = -50000.0;
    for (const bool transfer : {true, false})
        for (const auto& [steps, adaptive] : {std::pair{100, false}, std::pair{10, true}})
        {
            SCOPED_TRACE(std::string(transfer ? "oil" : "no heat transfer") +
                         (adaptive ? ", adaptive steps" : ", 100 fixed steps"));
            CCoolingMedium22 tank = TankOf(oil, kMass, kHeat);
            tank.heatEnergy.heatPower = kPower;
            if (!transfer)
                tank.heatTransferModel = CCoolingMedium::kNoTransfer;

            // Where the reference first has a temperature below absolute zero.
            CDurenoxDoc doc;
            Use42CrMo4(doc);
            SCoolingCalcSettings settings = Settings();
            settings.adaptiveSteps = adaptive;
            const CShape3153 bar = RoundBarIn(80.0, {{tank, 600.0, steps}});
            CCoolingCalc     calc(doc, bar, settings);
            double           crossing = 22.28;
            if (transfer)
            {
                const BarRun               tables(RoundBarIn(80.0, {{oil, 600.0, 10}}), false);
                mediumreference::SBody     body = referenceBar(tables, oil, kMass, 0.0);
                body.faces[0].power = kPower;
                const auto                 reference = mediumreference::Run(body, 600.0, 80, 0.01);
                const auto                 below = std::find_if(reference.begin(), reference.end(), [&](const auto& s) {
                    return s.media[0] < kAbsoluteZero || *std::min_element(s.nodes.begin(), s.nodes.end()) < kAbsoluteZero;
                });
                ASSERT_NE(below, reference.end());
                crossing = below->time;
            }
            EXPECT_NEAR(crossing, transfer ? 386.3 : 22.28, 0.05);

            RecordingProgress       progress;
            const std::atomic<bool> cancel{false};
            const SCoolingRunResult result = RunAndStore(calc, doc, progress, cancel);
            EXPECT_EQ(result.status, SCoolingRunResult::kFailed);
            EXPECT_EQ(result.messageId, kCoolingMsgBelowAbsoluteZero);
            EXPECT_EQ(result.section, 0);
            const std::vector<CString> args = {L"1", oil.name, bar.GetSide(0)->name};
            EXPECT_EQ(result.messageArgs, args);
            // The step that crosses it: of 100 fixed steps the one of 6 s that ends past it;
            // adaptive steps are shorter there, but without heat transfer the part does not
            // change, and its one step takes the whole sequence.
            const double step = adaptive ? (transfer ? 3.0 : 600.0) : 6.0;
            EXPECT_GE(result.belowAbsoluteZeroTime, crossing - 1.0);
            EXPECT_LE(result.belowAbsoluteZeroTime, std::min(crossing + step, 600.0));
            EXPECT_FALSE(calc.HasResults());
            EXPECT_EQ(doc.projects.GetSize(), 0);
        }
}

TEST(TanksAndFlows, AddedPowerWidensATanksRangeByItsOwnHeatOnly)
{
    // Tanks of oil from 0.5 to 200 kg per m with power from ±10 W to +100 kW added, on the bodies
    // of kBodies, in 10 fixed steps of 60 s and in adaptive steps: every step the tank ends
    // between where it started and the surface it touches, widened by the heat of its power
    // alone, P Δt / (M c) (10 W moves 2 kg by 0.16 K in a step), and at the end it holds what
    // the body gave off and its power put in; on the Ø20 mm bar, adaptive steps end it within 1 K of the
    // one-dimensional reference. Any power switched the guard off: 10 W left a
    // 2 kg tank 12.3 K above the flat bar's hottest surface, 12.7 K above the Ø20 mm bar's.
    const CCoolingMedium22 oil = ShippedMedium(kOil);
    const struct
    {
        double mass;   ///< kg per m
        double power;  ///< W
    } tanks[] = {{2.0, 10.0}, {2.0, -10.0}, {1.0, 10.0}, {0.5, 1000.0}, {5.0, -1000.0}, {5.0, 100000.0}, {200.0, 10.0}};
    for (const SBody& b : kBodies)
        for (const auto& tank : tanks)
            for (const bool adaptive : {false, true})
            {
                SCOPED_TRACE(std::string(b.name) + ", " + std::to_string(tank.mass) + " kg, " +
                             std::to_string(tank.power) + " W" + (adaptive ? ", adaptive steps" : ", 10 fixed steps"));
                CCoolingMedium22 medium = TankOf(oil, tank.mass, kHeat);
                medium.heatEnergy.heatPower = tank.power;
                const BarRun           run(BodyIn(b.type, b.symmetric, b.dimensions, {{medium, 600.0, 10}}), adaptive);
                const C2DFEMProject25& record = run.Record();
                const int              last = record.nodes[0]->historyCount() - 1;
                ASSERT_GT(last, 0);
                for (int k = 1; k <= last; ++k)
                {
                    const double dt = record.nodes[0]->times[k] - record.nodes[0]->times[k - 1];
                    const double own = tank.power * dt / (tank.mass * kHeat);
                    const auto [coldest, hottest] = SurfaceRange(record, k);
                    const double before = mediumAt(record, k - 1), t = mediumAt(record, k);
                    const double time = record.nodes[0]->times[k];
                    EXPECT_GE(t, std::min(before, coldest) + std::min(own, 0.0) - 1e-6) << "at " << time << " s";
                    EXPECT_LE(t, std::max(before, hottest) + std::max(own, 0.0) + 1e-6) << "at " << time << " s";
                }
                // Its balance: M c ΔT is the heat the body gave off and P t (kJ for the whole body).
                const SOverviewTable table = TempOverview(record, InitialBalanceChoices(record));
                const double         givenOff = table.total.removedEnergy - table.total.suppliedEnergy;
                const double         gain = tank.mass * kHeat * (mediumAt(record, last) - 20.0) / 1000.0;
                EXPECT_NEAR(gain, givenOff + tank.power * 600.0 / 1000.0,
                            1e-6 * (std::fabs(givenOff) + std::fabs(gain)));
                if (b.type != kShapeRod || !adaptive)
                    continue;
                // The Ø20 mm bar's tank against the reference's.
                mediumreference::SBody bar = referenceBar(run, oil, tank.mass, 0.0, 0.01);
                bar.faces[0].power = tank.power;
                const double end = mediumreference::Run(bar, 600.0, 40, 0.05, 1000).back().media[0];
                EXPECT_NEAR(mediumAt(record, last), end, 1.0);
            }
}

TEST(TanksAndFlows, AFixedMediumColderThanThePartIsNeverOvershot)
{
    // The bodies of kBodies from 850 °C in a fixed medium at −269 °C with 3000 W/(m² K) and at
    // −270 °C with 20,000 W/(m² K) for 600 s, in 10 fixed steps and in adaptive ones: the run goes
    // to the end and no node ever falls below the medium, nor with fixed steps rises above the
    // start (the first adaptive steps, of milliseconds, lift the inside of the flat bar and of
    // TK24 above it by the coupling of the capacity, which no weight of the step mends); the
    // Ø20 mm bar follows the one-dimensional reference. Its 10 steps of 60 s stopped at 120 s
    // with the message of a medium cooled by its added power, naming one that has none (and
    // earlier ended with a node at −284.8 °C); 100 steps end at −269.0 °C.
    const struct
    {
        double alpha, medium;
    } media[] = {{3000.0, -269.0}, {20000.0, -270.0}};
    for (const SBody& b : kBodies)
        for (const auto& m : media)
            for (const bool adaptive : {false, true})
            {
                SCOPED_TRACE(std::string(b.name) + ", " + std::to_string(m.medium) + " °C, " + std::to_string(m.alpha) +
                             " W/(m2 K)" + (adaptive ? ", adaptive steps" : ", 10 fixed steps"));
                const CCoolingMedium22 medium = ConstantMedium(m.alpha, m.medium);
                const BarRun           run(BodyIn(b.type, b.symmetric, b.dimensions, {{medium, 600.0, 10}}), adaptive);
                const C2DFEMProject25& record = run.Record();
                const int              last = record.nodes[0]->historyCount() - 1;
                ASSERT_GT(last, 0);
                for (int k = 0; k <= last; ++k)
                {
                    const std::vector<double> t = run.Temperatures(k);
                    const double              time = record.nodes[0]->times[k];
                    EXPECT_GE(*std::min_element(t.begin(), t.end()), m.medium - 1e-6) << "at " << time << " s";
                    if (!adaptive)
                    {
                        EXPECT_LE(*std::max_element(t.begin(), t.end()), 850.0 + 1e-6) << "at " << time << " s";
                    }
                }
                const std::vector<double> end = run.Temperatures(last);
                EXPECT_NEAR(*std::max_element(end.begin(), end.end()), m.medium, 0.5);
                if (b.type != kShapeRod)
                    continue;
                // The bar's centre against the reference where it is still on its way: within 3 K
                // with adaptive steps; two backward-Euler steps of 60 s lag it by up to 25 K.
                mediumreference::SBody bar;
                bar.cylinder = true;
                bar.size = 0.01;
                bar.properties = [&run](double aT) {
                    const CMaterialTables::Properties p = run.PropertiesAt(aT);
                    return mediumreference::SProperties{p.rho * p.cp, p.lambda};
                };
                mediumreference::SMedium fixed;
                fixed.temperature = m.medium;
                fixed.alpha = [&m](double) { return m.alpha; };
                bar.faces = {fixed};
                const auto   reference = mediumreference::Run(bar, 600.0, 40, 0.01, 100);
                const int    core = CoreAndSurface(record).core;
                const double time = adaptive ? 30.0 : 120.0;
                const auto   centre = [](const mediumreference::SState& s) { return s.nodes.front(); };
                EXPECT_NEAR(TemperatureAt(record, core, time), mediumreference::At(reference, time, centre),
                            adaptive ? 3.0 : 30.0);
            }
}

TEST(TanksAndFlows, ACoolerInALaterSequenceIsNamedWithItsSequence)
{
    // Still oil for 100 s, then a tank of it with −50 kW added: the run stops in the second
    // sequence, and says so, at a time within it counted as the run's results count it.
    const CCoolingMedium22 oil = ShippedMedium(kOil);
    CCoolingMedium22       cooler = TankOf(oil, 2.0, kHeat);
    cooler.heatEnergy.heatPower = -50000.0;
    cooler.name = L"chladič";
    for (const bool adaptive : {false, true})
    {
        SCOPED_TRACE(adaptive ? "adaptive steps" : "fixed steps");
        CDurenoxDoc doc;
        Use42CrMo4(doc);
        SCoolingCalcSettings settings = Settings();
        settings.adaptiveSteps = adaptive;
        const CShape3153        bar = RoundBarIn(80.0, {{oil, 100.0, 10}, {cooler, 600.0, 100}});
        CCoolingCalc            calc(doc, bar, settings);
        RecordingProgress       progress;
        const std::atomic<bool> cancel{false};
        const SCoolingRunResult result = RunAndStore(calc, doc, progress, cancel);
        EXPECT_EQ(result.messageId, kCoolingMsgBelowAbsoluteZero);
        EXPECT_EQ(result.section, 1);
        const std::vector<CString> args = {L"2", cooler.name, bar.GetSide(0)->name};
        EXPECT_EQ(result.messageArgs, args);
        EXPECT_GT(result.belowAbsoluteZeroTime, 100.0);
        EXPECT_LE(result.belowAbsoluteZeroTime, 700.0);
    }
}
