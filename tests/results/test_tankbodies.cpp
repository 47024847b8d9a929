// Tanks and flows whose temperature follows the heat they take up, on real cooling runs of
// 42CrMo4 bodies from 850 °C, against references of their own: the added power against
// P t F / (M c); a tank around several sides against the heat the whole body gives off (the
// balance: the tank's gain M c ΔT is exactly that heat); a ticked tank's start in the
// calculation (its end less what it took up) against the start the balance window draws.
#include "tests/results/barrun.h"
#include "tests/thermal/mediumreference.h"

#include "graph2d/graph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"

using namespace barrun;

namespace
{
constexpr double kHeat = 1900.0;  // J/(kg K), the tanks' specific heat

/// The bodies of the tables: a round bar (its model 1/32 of it), a square bar modelled by its
/// quarter, and a flat bar of three sides modelled by its half.
enum class EBody
{
    Round80,
    Square50,
    Flat200x20
};
const char* BodyName(EBody aBody)
{
    switch (aBody)
    {
    case EBody::Round80: return "Ø80 mm round bar";
    case EBody::Square50: return "50×50 mm square bar, symmetric";
    default: return "200×20 mm bar";
    }
}
CShape3153 Body(EBody aBody, const std::vector<SBarSection>& aSections)
{
    switch (aBody)
    {
    case EBody::Round80: return RoundBarIn(80.0, aSections);
    case EBody::Square50: return BodyIn(kShapeBar, 1, {50.0, 50.0}, aSections);
    default: return BodyIn(kShapeBar, 0, {200.0, 20.0}, aSections);
    }
}

/// A tank of oil A: aMass kg (or, with aFlow > 0, a flow of aFlow kg/s) from 20 °C with aPower
/// W added at efficiency aEfficiency.
CCoolingMedium22 Tank(double aMass, double aFlow = 0.0, double aPower = 0.0, double aEfficiency = 1.0,
                      bool aFromPrevious = false)
{
    CCoolingMedium22 m = TankOf(ShippedMedium(kOil), aMass, kHeat, aFromPrevious, aFlow);
    m.heatEnergy.heatPower = aPower;
    m.heatEnergy.efficiency = aEfficiency;
    return m;
}

/// Oil A whose temperature ramps from 20 to 60 °C over the sequence.
CCoolingMedium22 RampingOil()
{
    CCoolingMedium22 ramp = ShippedMedium(kOil);
    ramp.endTemperature = 60.0;
    return ramp;
}

/// Oil A at the mean of the body's surface and 20 °C.
CCoolingMedium22 OilAtTheSurfaceMean()
{
    CCoolingMedium22 oil = ShippedMedium(kOil);
    oil.specialDependence = 1;
    oil.airTemperature = 20.0;
    return oil;
}

/// The medium temperature of surface part aPart at every stored step.
std::vector<double> MediumOfPart(const C2DFEMProject25& aRecord, int aPart)
{
    std::vector<double> t;
    for (const auto& step : aRecord.timeSteps)
        t.push_back(step->conditions.GetAt(aPart)->mediumTemperature);
    return t;
}

double StepTime(const C2DFEMProject25& aRecord, int aStep)
{
    return aRecord.nodes[0]->times[aStep];
}

/// kJ that a tank of aMass kg took up from 20 °C to aEnd, or that a flow of aFlow kg/s of
/// inflow 20 °C carried off as the temperatures aMedium of stored steps aFirst+1..aLast say.
double TakenUp(const C2DFEMProject25& aRecord, const std::vector<double>& aMedium, double aMass, double aFlow,
               double aStart, int aFirst, int aLast)
{
    if (aFlow <= 0.0)
        return aMass * kHeat * (aMedium[static_cast<std::size_t>(aLast)] - aStart) / 1000.0;
    double carried = 0.0;
    for (int k = aFirst + 1; k <= aLast; ++k)
        carried += aFlow * kHeat * (aMedium[static_cast<std::size_t>(k)] - aStart) *
                   (StepTime(aRecord, k) - StepTime(aRecord, k - 1)) / 1000.0;
    return carried;
}

/// The heat the body gave off through the parts aParts (all when empty) by its balance, kJ
/// for the whole body, per sequence.
std::vector<double> GivenOff(const C2DFEMProject25& aRecord, const std::vector<int>& aParts = {})
{
    SBalanceChoices choices = InitialBalanceChoices(aRecord);
    if (!aParts.empty())
    {
        choices.partInBalance.assign(choices.partInBalance.size(), 0);
        for (int p : aParts)
            choices.partInBalance[static_cast<std::size_t>(p)] = 1;
    }
    std::vector<double> heat;
    for (const SOverviewRow& row : TempOverview(aRecord, choices).rows)
        heat.push_back(row.removedEnergy - row.suppliedEnergy);
    return heat;
}

/// The curves of the balance window's medium graph of aRecord.
std::vector<std::vector<C2DPoint>> MediumGraph(const C2DFEMProject25& aRecord)
{
    CLabelManager page;
    ShowMediumTemperature(page, aRecord, InitialBalanceChoices(aRecord));
    const C2DGraphSubSet& axis = *dynamic_cast<C2DLabel&>(*page.GetLabel(0)).GetGraphSet()->GetLeftTopSubSet();
    std::vector<std::vector<C2DPoint>> curves;
    for (int g = 0; g < axis.GetGraphCount(); ++g)
    {
        const auto& curve = dynamic_cast<const C2DPointSkeleton&>(*axis.GetGraph(g));
        std::vector<C2DPoint>& points = curves.emplace_back(static_cast<std::size_t>(curve.GetPointCount()));
        for (int i = 0; i < curve.GetPointCount(); ++i)
            curve.GetPoint(points[static_cast<std::size_t>(i)], i);
    }
    return curves;
}
} // namespace

TEST(TankOfTheBody, AddedPowerWarmsTheWholeTankOnce)
{
    // No heat transfer: the tank warms by its added power alone, P t F / (M c) whatever share
    // of the body the model is; a flow leaves P F / (ṁ c) above its inflow. A cooler (P < 0)
    // that keeps them above absolute zero runs as any other.
    const struct
    {
        double mass, flow, power, efficiency;
    } media[] = {{200.0, 0.0, 5000.0, 1.0},  {1000.0, 0.0, 50000.0, 0.8}, {100.0, 0.5, 5000.0, 1.0},
                 {100.0, 10.0, 50000.0, 0.9}, {200.0, 0.0, -5000.0, 1.0},  {100.0, 0.5, -5000.0, 1.0}};
    for (const EBody body : {EBody::Round80, EBody::Square50, EBody::Flat200x20})
        for (const auto& m : media)
        {
            CCoolingMedium22 tank = Tank(m.mass, m.flow, m.power, m.efficiency);
            tank.heatTransferModel = CCoolingMedium::kNoTransfer;
            SCOPED_TRACE(std::string(BodyName(body)) + (m.flow > 0 ? ", flow " + std::to_string(m.flow) + " kg/s"
                                                                    : ", tank " + std::to_string(m.mass) + " kg") +
                         ", " + std::to_string(m.power) + " W, efficiency " + std::to_string(m.efficiency));
            const BarRun           run(Body(body, {{tank, 600.0, 10}}), false);
            const C2DFEMProject25& record = run.Record();
            for (int part = 0; part < record.shape.GetSideCount(); ++part)
            {
                const std::vector<double> medium = MediumOfPart(record, part);
                for (int k = 1; k < static_cast<int>(medium.size()); ++k)
                {
                    const double expected = m.flow > 0.0 ? 20.0 + m.power * m.efficiency / (m.flow * kHeat)
                                                         : 20.0 + m.power * StepTime(record, k) * m.efficiency /
                                                                      (m.mass * kHeat);
                    ASSERT_NEAR(medium[static_cast<std::size_t>(k)], expected, 1e-9 * std::fabs(expected))
                        << "part " << part << " at " << StepTime(record, k) << " s";
                }
            }
        }
}

TEST(TankOfTheBody, SidesInOneTankHeatOneTank)
{
    // 200 kg of oil from 20 °C on every side for 600 s (a flow of 2 kg/s likewise): one tank,
    // whose gain M c ΔT is the heat the whole body gave off. The balance window draws it once.
    // Small tanks and flows, solved with the body, stay between their start and the hottest
    // surface of each stored step with long steps too: 2 kg around the flat bar in 10 fixed
    // steps was 12.3 K above it at 120 s, the start flow's weight in the step carrying the tank
    // past the surface that fell under it.
    const struct
    {
        EBody  body;
        double flow;  ///< kg/s; 0: the tank
        bool   adaptive;
        int    steps;
        bool   air = false;  ///< a tank of still air, whose coefficients differ from side to side
        double mass = 200.0;  ///< kg, of a tank
    } cases[] = {{EBody::Flat200x20, 0.0, false, 10, false, 2.0}, {EBody::Flat200x20, 0.0, true, 10, false, 2.0},
                 {EBody::Flat200x20, 0.05, false, 10},            {EBody::Flat200x20, 0.05, true, 10},
                 {EBody::Flat200x20, 0.0, false, 10}, {EBody::Flat200x20, 0.0, false, 100},
                 {EBody::Flat200x20, 0.0, true, 10},  {EBody::Square50, 0.0, false, 10},
                 {EBody::Square50, 0.0, true, 10},    {EBody::Flat200x20, 2.0, true, 10},
                 {EBody::Round80, 0.0, false, 10},    {EBody::Flat200x20, 0.0, false, 10, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(BodyName(c.body)) + (c.flow > 0 ? ", flow" : c.air ? ", tank of air" : ", tank") +
                     (c.adaptive ? ", adaptive steps" : ", " + std::to_string(c.steps) + " fixed steps"));
        CCoolingMedium22 tank = Tank(c.mass, c.flow);
        if (c.air)
        {
            tank.heatTransferModel = CCoolingMedium::kFreeAir;
            tank.name = L"vzduch";
        }
        const BarRun              run(Body(c.body, {{tank, 600.0, c.steps}}), c.adaptive);
        const C2DFEMProject25&    record = run.Record();
        const std::vector<double> medium = MediumOfPart(record, 0);
        const int                 last = static_cast<int>(medium.size()) - 1;
        for (int part = 1; part < record.shape.GetSideCount(); ++part)
            EXPECT_EQ(MediumOfPart(record, part), medium) << "part " << part;
        const double heat = GivenOff(record)[0];
        EXPECT_NEAR(TakenUp(record, medium, c.mass, c.flow, 20.0, 0, last), heat, 1e-6 * heat)
            << "medium at the end " << medium[static_cast<std::size_t>(last)] << " °C";
        for (int k = 0; k <= last; ++k)
        {
            EXPECT_GE(medium[static_cast<std::size_t>(k)], 20.0 - 1e-9) << "at " << StepTime(record, k) << " s";
            EXPECT_LE(medium[static_cast<std::size_t>(k)], HottestSurface(record, k)) << "at " << StepTime(record, k) << " s";
        }
        EXPECT_EQ(MediumGraph(record).size(), 1u);
    }
}

TEST(TankOfTheBody, OneTankAroundTheFlatBarEndsAsAFineStepRun)
{
    // The flat bar's tank with 100 fixed and with adaptive steps against 1200 steps of 0.5 s
    // (about 60.9 °C, 15,530 kJ taken up).
    const BarRun fine(Body(EBody::Flat200x20, {{Tank(200.0), 600.0, 1200}}), false);
    const double end = MediumOfPart(fine.Record(), 0).back();
    for (const bool adaptive : {false, true})
    {
        SCOPED_TRACE(adaptive ? "adaptive steps" : "100 fixed steps");
        const BarRun run(Body(EBody::Flat200x20, {{Tank(200.0), 600.0, adaptive ? 10 : 100}}), adaptive);
        for (int part = 0; part < 3; ++part)
        {
            EXPECT_NEAR(MediumOfPart(run.Record(), part).back(), end, 0.5) << "part " << part;
        }
    }
}

TEST(TankOfTheBody, ASmallTankAroundTheFlatBarFollowsTheReference)
{
    // 2 kg of oil around the three sides of the 200×20 mm bar against the one-dimensional
    // reference: a slab 10 mm thick from its middle to a broad face of 0.2 m² per m in 1 kg of
    // it, the same capacities as the model's half of the bar and its share of the tank (the
    // narrow side left out). 1200 fixed steps end within 0.5 K of it. The default 10 steps of
    // 60 s stay below the bar's surface and the reference's tank, within 10 K of it from 240 s on: the part's capacity is
    // taken at each step's start, 587 J/(kg K) at 850 °C for the first step's fall through the
    // peak of its specific heat (858 J/(kg K) at 750 °C), so the bar gives off too little of
    // its heat per kelvin there and settles lower.
    const BarRun           fine(Body(EBody::Flat200x20, {{Tank(2.0), 600.0, 1200}}), false);
    const BarRun           coarse(Body(EBody::Flat200x20, {{Tank(2.0), 600.0, 10}}), false);
    const CCoolingMedium22 oil = ShippedMedium(kOil);
    mediumreference::SBody slab;
    slab.size = 0.01;
    slab.extent = 0.2;
    slab.properties = [&fine](double aT) {
        const CMaterialTables::Properties p = fine.PropertiesAt(aT);
        return mediumreference::SProperties{p.rho * p.cp, p.lambda};
    };
    mediumreference::SMedium tank;
    tank.kind = mediumreference::SMedium::Tank;
    tank.capacity = 1.0 * kHeat;
    tank.alpha = [&oil](double aT) {
        const CArray<double>& t = oil.alphaTemperatures;
        if (aT <= t[0])
            return oil.alphas[0];
        for (int k = 1; k < t.GetSize(); ++k)
            if (aT <= t[k])
                return oil.alphas[k - 1] + (oil.alphas[k] - oil.alphas[k - 1]) * (aT - t[k - 1]) / (t[k] - t[k - 1]);
        return oil.alphas[t.GetSize() - 1];
    };
    slab.faces = {mediumreference::SMedium{}, tank};
    const std::vector<mediumreference::SState> reference = mediumreference::Run(slab, 600.0, 40, 0.05, 20);
    const auto tankAt = [&](double aTime) {
        return mediumreference::At(reference, aTime, [](const mediumreference::SState& s) { return s.media[1]; });
    };
    EXPECT_NEAR(MediumOfPart(fine.Record(), 0).back(), reference.back().media[1], 0.5);
    const C2DFEMProject25&    record = coarse.Record();
    const std::vector<double> medium = MediumOfPart(record, 0);
    for (int k = 0; k < static_cast<int>(medium.size()); ++k)
    {
        const double t = medium[static_cast<std::size_t>(k)];
        EXPECT_GE(t, 20.0) << "at " << StepTime(record, k) << " s";
        EXPECT_LE(t, HottestSurface(record, k)) << "at " << StepTime(record, k) << " s";
        EXPECT_LE(t, tankAt(StepTime(record, k))) << "at " << StepTime(record, k) << " s";
        if (StepTime(record, k) >= 240.0)
        {
            EXPECT_NEAR(t, tankAt(StepTime(record, k)), 10.0) << "at " << StepTime(record, k) << " s";
        }
    }
}

TEST(TankOfTheBody, SidesInDifferentTanksHeatTheirOwn)
{
    // The flat bar's narrow side in a tank of its own (another mass, or another name): two
    // tanks; the broad sides share one.
    // Together they take up what the bar gave off, each what its own sides gave off.
    CCoolingMedium22 heavier = Tank(300.0);
    CCoolingMedium22 named = Tank(200.0);
    named.name = L"minerální olej B";
    for (const CCoolingMedium22& other : {heavier, named})
    {
        SCOPED_TRACE(other.name.ToUtf8() + ", " + std::to_string(other.heatEnergy.mass) + " kg");
        CShape3153 bar = Body(EBody::Flat200x20, {{Tank(200.0), 600.0, 10}});
        bar.GetSide(1)->GetSectionAt(0)->medium = other;
        const BarRun              run(bar, false);
        const C2DFEMProject25&    record = run.Record();
        const std::vector<double> broad = MediumOfPart(record, 0), narrow = MediumOfPart(record, 1);
        EXPECT_EQ(MediumOfPart(record, 2), broad);
        const double broadGain = TakenUp(record, broad, 200.0, 0.0, 20.0, 0, static_cast<int>(broad.size()) - 1);
        const double narrowGain =
            TakenUp(record, narrow, other.heatEnergy.mass, 0.0, 20.0, 0, static_cast<int>(narrow.size()) - 1);
        const double heat = GivenOff(record)[0];
        EXPECT_NEAR(broadGain + narrowGain, heat, 1e-6 * heat);
        EXPECT_NEAR(broadGain, GivenOff(record, {0, 2})[0], 1e-3 * broadGain);
        EXPECT_NEAR(narrowGain, GivenOff(record, {1})[0], 1e-3 * narrowGain);
        EXPECT_EQ(MediumGraph(record).size(), 2u);
    }
}

TEST(TankOfTheBody, ATickedTankStartsWhereTheBalanceShowsThePreviousMedium)
{
    // 300 s in another medium, then 300 s in a tank of 200 kg that takes its start from it: the
    // calculation's start is the start the balance window draws, where the previous medium
    // ended. The calculation's start: in oil, the tank's end less what it took up (M c ΔT is the
    // heat the body gave off); without heat transfer, where the tank stays.
    const CCoolingMedium22 ramp = RampingOil();
    const CCoolingMedium22 surfaceMean = OilAtTheSurfaceMean();
    CCoolingMedium22       noTransfer = surfaceMean;
    noTransfer.heatTransferModel = CCoolingMedium::kNoTransfer;
    noTransfer.name = L"žádný přestup tepla";
    const struct
    {
        const char*      name;
        CCoolingMedium22 previous;
    } cases[] = {{"oil from 20 to 60 °C", ramp},
                 {"oil at the mean of the surface and 20 °C", surfaceMean},
                 {"no heat transfer, at the mean of the surface and 20 °C", noTransfer},
                 {"a tank of 100 kg", Tank(100.0)},
                 {"a flow of 2 kg/s", Tank(100.0, 2.0)}};
    CCoolingMedium22 stillTank = Tank(200.0, 0.0, 0.0, 1.0, true);
    stillTank.heatTransferModel = CCoolingMedium::kNoTransfer;
    const struct
    {
        EBody            body;
        CCoolingMedium22 tank;
        bool             still;  ///< the tank takes up no heat
    } bodies[] = {{EBody::Round80, Tank(200.0, 0.0, 0.0, 1.0, true), false},
                  {EBody::Round80, stillTank, true},
                  {EBody::Flat200x20, stillTank, true}};
    for (const auto& b : bodies)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(BodyName(b.body)) + (b.still ? ", a tank without heat transfer" : ", a tank of oil") +
                         " after " + c.name);
            const BarRun           run(Body(b.body, {{c.previous, 300.0, 10}, {b.tank, 300.0, 10}}), false);
            const C2DFEMProject25& record = run.Record();
            const int              change = StepAt(record, 300.0);
            // Per part where the calculation started its tank.
            std::vector<double> computed;
            for (int part = 0; part < record.shape.GetSideCount(); ++part)
            {
                const std::vector<double> tank = MediumOfPart(record, part);
                computed.push_back(b.still ? tank[static_cast<std::size_t>(change + 1)]
                                           : tank.back() - 1000.0 * GivenOff(record)[1] / (200.0 * kHeat));
                EXPECT_GT(computed.back(), 20.5) << "part " << part;
            }
            // The tanks' curves are those that start at the change: one per tank.
            std::vector<double> drawn;
            for (const std::vector<C2DPoint>& curve : MediumGraph(record))
                if (!curve.empty() && curve.front().GetX() == StepTime(record, change))
                    drawn.push_back(curve.front().GetY());
            ASSERT_FALSE(drawn.empty());
            for (const double start : computed)
            {
                const auto near = [&](double aDrawn) { return std::fabs(aDrawn - start) <= 1e-6 * start; };
                EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), near), 1)
                    << "computed " << start << " °C, drawn " << ::testing::PrintToString(drawn);
            }
        }
}

TEST(TankOfTheBody, TheBalanceWindowSeesTheTanksAndStartsTheCalculationMade)
{
    // Which sides share one tank and where each side's medium starts, sequence by sequence: the
    // balance window reads them from the stored run as the calculation made them. The flat bar's
    // broad sides in one tank and its narrow side in another; then each taking its start from
    // the previous sequence (one tank again where the previous media ended alike); an inactive
    // sequence between; after oil that ramps, or follows the surface.
    const CCoolingMedium22 ramp = RampingOil();
    const CCoolingMedium22 ticked = Tank(200.0, 0.0, 0.0, 1.0, true);
    const struct
    {
        const char*      name;
        CCoolingMedium22 first;
        CCoolingMedium22 narrow;  ///< the narrow side's medium in the first sequence
    } cases[] = {{"two tanks", Tank(200.0), Tank(300.0)},
                 {"a tank and a flow", Tank(200.0), Tank(100.0, 0.5)},
                 {"oil that ramps", ramp, ramp},
                 {"oil at the mean of the surface", OilAtTheSurfaceMean(), Tank(50.0)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CShape3153 bar = Body(EBody::Flat200x20, {{c.first, 200.0, 10}, {ramp, 100.0, 5, false}, {ticked, 200.0, 10}});
        bar.GetSide(1)->GetSectionAt(0)->medium = c.narrow;
        CDurenoxDoc doc;
        Use42CrMo4(doc);
        CCoolingCalc            calc(doc, bar, Settings());
        RecordingProgress       progress;
        const std::atomic<bool> cancel{false};
        ASSERT_EQ(RunAndStore(calc, doc, progress, cancel).status, SCoolingRunResult::kDone);
        const std::vector<std::vector<SSideMedium>> computed = calc.GetSideMedia();
        ASSERT_EQ(computed.size(), 2u);
        // A tank or flow is one around its sides; a medium of fixed course is each side's own.
        EXPECT_EQ(computed[0][0].medium == computed[0][2].medium, c.first.TakesUpHeat());
        EXPECT_NE(computed[0][1].medium, computed[0][0].medium);
        EXPECT_EQ(computed[1][0].medium, computed[1][2].medium);
        EXPECT_EQ(BalanceSideMedia(*doc.projects.GetAt(0)), computed);
    }
}
