// Sections that go on and quench tanks on real cooling runs of a Ø80 mm 42CrMo4 bar from 850 °C:
// a run split into sections of one medium against the unsplit run; a tank of oil that warms by
// the heat it takes up against the balance of the bar, the fall of the bar's heat content and a
// fine-step run; a tank in two sections against one.
#include "tests/results/barrun.h"

using namespace barrun;

namespace
{
constexpr double kTankMass = 200.0;  // kg
constexpr double kTankHeat = 1900.0;  // J/(kg K)

/// Oil A of the shipped database as a tank of kTankMass from 20 °C, or as a flow of aFlow kg/s.
CCoolingMedium22 OilTank(bool aFromPrevious = false, double aFlow = 0.0)
{
    return TankOf(ShippedMedium(kOil), kTankMass, kTankHeat, aFromPrevious, aFlow);
}

/// A Ø80 mm bar from 850 °C through aSections.
CShape3153 Bar80(const std::vector<SBarSection>& aSections)
{
    return RoundBarIn(80.0, aSections);
}

/// The medium temperature of the bar's side at every stored step.
std::vector<double> MediumTemperatures(const C2DFEMProject25& aRecord)
{
    std::vector<double> t;
    for (const auto& step : aRecord.timeSteps)
        t.push_back(step->conditions.GetAt(0)->mediumTemperature);
    return t;
}

/// The heat the bar gave off over the run by its balance, kJ for the whole bar.
double BalanceOfTheBar(const C2DFEMProject25& aRecord)
{
    const SOverviewTable table = TempOverview(aRecord, InitialBalanceChoices(aRecord));
    return table.total.removedEnergy - table.total.suppliedEnergy;
}

double StepTime(const C2DFEMProject25& aRecord, int aStep)
{
    return aRecord.nodes[0]->times[aStep];
}
} // namespace

TEST(SectionsOfOneMedium, GoOnAsTheUnsplitRun)
{
    // 600 s in oil against two sections of 300 s, and a ramp of the oil from 20 to 80 °C in two
    // pieces; the split sections have half the steps each, so with fixed steps the stored times
    // agree one by one.
    CCoolingMedium22 ramp = ShippedMedium(kOil), firstHalf = ramp, secondHalf = ramp;
    ramp.endTemperature = 80.0;
    firstHalf.endTemperature = 50.0;
    secondHalf.startTemperature = 50.0;
    secondHalf.endTemperature = 80.0;
    const CCoolingMedium22 oil = ShippedMedium(kOil);
    // Another active length only scales the heat reported: the temperatures go on.
    CCoolingMedium22 shorter = oil;
    shorter.activeLength = 0.5;
    CCoolingMedium22 surfaceMean = oil, shorterMean = oil;
    surfaceMean.specialDependence = shorterMean.specialDependence = 1;
    shorterMean.activeLength = 2.0;
    const struct
    {
        const char*      name;
        CCoolingMedium22 whole, first, second;
        bool             adaptive;
    } cases[] = {{"oil, fixed steps", oil, oil, oil, false},
                 {"oil ramp, fixed steps", ramp, firstHalf, secondHalf, false},
                 {"oil, adaptive steps", oil, oil, oil, true},
                 {"oil, active length 0.5 in the second, fixed steps", oil, oil, shorter, false},
                 {"oil, active length 0.5 in the second, adaptive steps", oil, oil, shorter, true},
                 {"oil at the surface mean, active length 2 in the second, fixed steps", surfaceMean, surfaceMean,
                  shorterMean, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BarRun           whole(Bar80({{c.whole, 600.0, 10}}), c.adaptive);
        const BarRun           split(Bar80({{c.first, 300.0, 5}, {c.second, 300.0, 5}}), c.adaptive);
        const C2DFEMProject25& a = whole.Record();
        const C2DFEMProject25& b = split.Record();
        const SCoreAndSurface  nodes = CoreAndSurface(a);
        if (c.adaptive)
        {
            const int ea = a.nodes[0]->historyCount() - 1, eb = b.nodes[0]->historyCount() - 1;
            ASSERT_EQ(StepTime(b, eb), StepTime(a, ea));
            for (int node : {nodes.core, nodes.surface})
            {
                EXPECT_NEAR(b.nodes[node]->temperatures[eb], a.nodes[node]->temperatures[ea], 0.3)
                    << (node == nodes.core ? "centre" : "surface") << " at the end";
            }
            continue;
        }
        ASSERT_EQ(b.nodes[0]->historyCount(), a.nodes[0]->historyCount());
        for (int k = 0; k < a.nodes[0]->historyCount(); ++k)
        {
            ASSERT_DOUBLE_EQ(StepTime(b, k), StepTime(a, k));
            double worst = 0.0;
            for (int i = 0; i < a.nodes.GetSize(); ++i)
                worst = std::max(worst, std::fabs(b.nodes[i]->temperatures[k] - a.nodes[i]->temperatures[k]));
            EXPECT_LT(worst, 0.01) << "at " << StepTime(a, k) << " s: centre " << b.nodes[nodes.core]->temperatures[k]
                                   << " °C split, " << a.nodes[nodes.core]->temperatures[k] << " °C whole";
        }
    }
}

TEST(QuenchTank, TakesUpTheHeatTheBarGivesOff)
{
    // 200 kg of oil (1900 J/(kg K)) from 20 °C, 600 s; a flow of 2 kg/s likewise. The tank's
    // gain m cp ΔT (the flow's Σ w cp ΔT dt) against the heat the balance gives for the bar, and
    // the fall of the bar's heat content (∫ρ cp dT of the run's tables) against the balance: the
    // scheme takes each step's capacity at its start, which long steps feel.
    const struct
    {
        const char* name;
        bool        adaptive;
        int         steps;
        double      flow;       ///< kg/s; 0: the tank
        double      toContent;  ///< relative, the balance against the fall of heat content
    } cases[] = {{"tank, adaptive steps", true, 10, 0.0, 0.01},
                 {"tank, 10 fixed steps", false, 10, 0.0, 0.05},
                 {"tank, 100 fixed steps", false, 100, 0.0, 0.01},
                 {"flow, adaptive steps", true, 10, 2.0, 0.01}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BarRun               run(Bar80({{OilTank(false, c.flow), 600.0, c.steps}}), c.adaptive);
        const C2DFEMProject25&     record = run.Record();
        const std::vector<double>  medium = MediumTemperatures(record);
        const int                  last = static_cast<int>(medium.size()) - 1;
        double                     gain = 0.0;  // kJ
        if (c.flow > 0.0)
            for (int k = 1; k <= last; ++k)
                gain += c.flow * kTankHeat * (medium[k] - 20.0) * (StepTime(record, k) - StepTime(record, k - 1)) / 1000.0;
        else
            gain = kTankMass * kTankHeat * (medium[last] - 20.0) / 1000.0;
        const double balance = BalanceOfTheBar(record);
        const double fall = run.HeatContent(run.Temperatures(0)) - run.HeatContent(run.Temperatures(last));
        const double whole = fall * InitialBalanceChoices(record).factor / 1000.0;  // kJ for the bar
        // Step by step the medium takes up what the balance counts for the bar: the same heat.
        EXPECT_NEAR(gain, balance, 1e-6 * balance) << "medium at the end " << medium[last] << " °C";
        EXPECT_NEAR(balance, whole, c.toContent * whole);
        // The tank warms step by step.
        for (int k = 1; c.flow == 0.0 && k <= last; ++k)
        {
            EXPECT_GE(medium[k], medium[k - 1]) << k;
        }
    }
}

TEST(QuenchTank, EndsAsAFineStepRun)
{
    // The tank's end temperature and the bar's centre and surface against 1200 steps of 0.5 s.
    const BarRun              fine(Bar80({{OilTank(), 600.0, 1200}}), false);
    const std::vector<double> fineMedium = MediumTemperatures(fine.Record());
    const struct
    {
        const char* name;
        bool        adaptive;
        int         steps;
        double      tank, bar;  ///< K
    } cases[] = {{"adaptive steps", true, 10, 1.0, 2.0}, {"10 fixed steps", false, 10, 1.5, 6.0},
                 {"100 fixed steps", false, 100, 0.5, 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BarRun run(Bar80({{OilTank(), 600.0, c.steps}}), c.adaptive);
        EXPECT_NEAR(MediumTemperatures(run.Record()).back(), fineMedium.back(), c.tank);
        const SCoreAndSurface nodes = CoreAndSurface(run.Record());
        for (int node : {nodes.core, nodes.surface})
        {
            const C2DNode23& x = *run.Record().nodes[node];
            const C2DNode23& y = *fine.Record().nodes[node];
            EXPECT_NEAR(x.temperatures[x.historyCount() - 1], y.temperatures[y.historyCount() - 1], c.bar)
                << (node == nodes.core ? "centre" : "surface");
        }
    }
}

TEST(QuenchTank, ASecondSectionGoesOnFromTheTankAsTheBoxSays)
{
    // Ticked, two sections of 300 s are the tank of 600 s; unticked, the second starts again
    // from the tank's initial temperature.
    for (bool adaptive : {false, true})
    {
        SCOPED_TRACE(adaptive ? "adaptive steps" : "fixed steps");
        const BarRun           whole(Bar80({{OilTank(), 600.0, 10}}), adaptive);
        const BarRun           ticked(Bar80({{OilTank(), 300.0, 5}, {OilTank(true), 300.0, 5}}), adaptive);
        const BarRun           unticked(Bar80({{OilTank(), 300.0, 5}, {OilTank(false), 300.0, 5}}), adaptive);
        const C2DFEMProject25& a = whole.Record();
        const C2DFEMProject25& b = ticked.Record();
        const std::vector<double> ma = MediumTemperatures(a), mb = MediumTemperatures(b);
        const std::vector<double> mu = MediumTemperatures(unticked.Record());
        const SCoreAndSurface  nodes = CoreAndSurface(a);
        if (adaptive)
        {
            EXPECT_NEAR(mb.back(), ma.back(), 0.3);
            const C2DNode23 &x = *b.nodes[nodes.core], &y = *a.nodes[nodes.core];
            EXPECT_NEAR(x.temperatures[x.historyCount() - 1], y.temperatures[y.historyCount() - 1], 0.3);
        }
        else
        {
            ASSERT_EQ(mb.size(), ma.size());
            for (std::size_t k = 0; k < ma.size(); ++k)
            {
                EXPECT_NEAR(mb[k], ma[k], 0.01) << "tank at " << StepTime(a, static_cast<int>(k)) << " s";
                EXPECT_NEAR(b.nodes[nodes.core]->temperatures[k], a.nodes[nodes.core]->temperatures[k], 0.01)
                    << "centre at " << StepTime(a, static_cast<int>(k)) << " s";
            }
        }
        // Unticked: the tank of the second section starts at 20 °C again, below where the first ended.
        const int change = StepAt(unticked.Record(), 300.0);
        EXPECT_GT(mu[change], 40.0);
        EXPECT_LT(mu[change + 1], mu[change] - 10.0);
        EXPECT_LT(mu.back(), mb.back());
    }
}
