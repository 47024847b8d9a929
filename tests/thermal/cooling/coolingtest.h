// Helpers of the cooling-calculation tests: default bodies with a two-section sequence (a coarse
// water table, then the program's still air) for the calculation's mechanics, the quench an
// engineer runs (the shipped still water and still air on a 42CrMo4 rod from 850 °C), a document
// with a steel of constant properties, and a progress recorder.
#pragma once

#include "project/document.h"
#include "tests/project/structurechecks.h"
#include "thermal/cooling/coolingcalc.h"
#include "thermal/cooling/mediadb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace coolingtest
{
inline std::filesystem::path DataFolder()
{
    return KALORIX_SOURCE_DATA;
}

inline SCoolingCalcSettings Settings()
{
    SCoolingCalcSettings s;
    s.dataFolder = DataFolder();
    s.databaseFolder = DataFolder() / "Database";
    return s;
}

/// A coarse table of water at 20 °C: its boiling peak, but 155 W m-2 K-1 at 600 °C where the
/// shipped still water has 1344, so that a bar cools slowly and evenly. For the calculation's
/// mechanics only; a quench whose structure matters takes SetShippedQuench.
inline void SetCoarseWater(CCoolingMedium22& aMedium)
{
    aMedium.heatTransferModel = CCoolingMedium::kCoefficients;
    aMedium.alphaTemperatures.RemoveAll();
    aMedium.alphas.RemoveAll();
    const double t[] = {40, 100, 200, 300, 600, 1000};
    const double a[] = {755, 1579, 9886, 9886, 155, 219};
    for (int k = 0; k < 6; ++k)
    {
        aMedium.alphaTemperatures.Add(t[k]);
        aMedium.alphas.Add(a[k]);
    }
    aMedium.startTemperature = aMedium.endTemperature = 20.0;
}

/// Every side: section 0 the coarse water for aWater s, section 1 the program's still-air model
/// (a new section's default) for aAir s, aSteps fixed steps each.
inline void SetCoarseWaterThenAir(CShape3153& aShape, double aWater = 30.0, double aAir = 300.0, int aSteps = 10)
{
    for (int s = 0; s < aShape.GetSideCount(); ++s)
    {
        CSide22& side = *aShape.GetSide(s);
        side.RemoveAllSections();
        auto water = std::make_unique<CCoolingSection22>();
        InitDefaultCoolingSection(*water);
        SetCoarseWater(water->medium);
        water->duration = aWater;
        water->stepCount = aSteps;
        auto air = std::make_unique<CCoolingSection22>();
        InitDefaultCoolingSection(*air);
        air->duration = aAir;
        air->stepCount = aSteps;
        side.AddSection(std::move(water));
        side.AddSection(std::move(air));
    }
}

/// Makes the group-17 steel of aDoc 42CrMo4-like, austenitized at 850 °C (its hardening
/// temperature, 820..880 °C), and current.
inline void Use42CrMo4(CDurenoxDoc& aDoc)
{
    for (int i = 0; i < aDoc.steels.GetSize(); ++i)
    {
        CChem25& s = *aDoc.steels[i];
        if (s.steelGroup != 17)
            continue;
        s.C = 0.42, s.Mn = 0.75, s.Si = 0.25, s.Cr = 1.05, s.Ni = 0.1, s.Mo = 0.22;
        s.austenitizingTemperature = 850.0;
        MakeSteelCurrent(aDoc, i);
        return;
    }
    ADD_FAILURE() << "no steel of group 17";
}

/// A database medium as the medium editor takes it into a section: its table under its name,
/// its temperature for the whole section.
inline CCoolingMedium22 TableMedium(const CCoolingMedium22& aDatabaseMedium)
{
    CCoolingMedium22 m;
    m.Assign(aDatabaseMedium);
    m.heatTransferModel = CCoolingMedium::kCoefficients;
    m.tableName = aDatabaseMedium.name;
    m.endTemperature = m.startTemperature;
    return m;
}

/// The medium aName of the shipped database ("voda 20°C klid", "vzduch 20°C klid", ...) as the
/// condition sheet takes it into a section; a failure when the database lacks it.
inline CCoolingMedium22 ShippedMedium(const std::string& aName)
{
    CMediaList media;
    EXPECT_EQ(LoadMediaDatabase(DataFolder() / "Database", media), 1);
    for (const auto& m : media)
        if (m->name.ToUtf8() == aName)
            return TableMedium(*m);
    ADD_FAILURE() << "the shipped database has no medium " << aName;
    return CCoolingMedium22();
}

/// The quench an engineer runs, on every side of aShape from 850 °C: aWater s in the shipped
/// still water ("voda 20°C klid") in one-second steps, then aAir s in the shipped still air
/// ("vzduch 20°C klid") in aAirSteps steps.
inline void SetShippedQuench(CShape3153& aShape, double aWater = 90.0, double aAir = 1800.0, int aAirSteps = 30)
{
    const CCoolingMedium22 water = ShippedMedium("voda 20°C klid");
    const CCoolingMedium22 air = ShippedMedium("vzduch 20°C klid");
    aShape.initialTemperature = 850.0;
    for (int s = 0; s < aShape.GetSideCount(); ++s)
    {
        CSide22& side = *aShape.GetSide(s);
        side.RemoveAllSections();
        for (const auto& [medium, duration, steps] :
             {std::tuple{&water, aWater, static_cast<int>(aWater)}, std::tuple{&air, aAir, aAirSteps}})
        {
            auto section = std::make_unique<CCoolingSection22>();
            InitDefaultCoolingSection(*section);
            section->medium = *medium;
            section->duration = duration;
            section->stepCount = steps;
            side.AddSection(std::move(section));
        }
    }
}

/// A round rod of aDiameter mm quenched by SetShippedQuench.
inline CShape3153 QuenchedRod(double aDiameter = 60.0)
{
    CShape3153 rod;
    EXPECT_TRUE(rod.BuildDefault(kShapeRod, 1));
    rod.GetSide(0)->value = aDiameter;
    SetShippedQuench(rod);
    return rod;
}

/// The nodes of a round body's record nearest to its axis and farthest from it.
struct SCoreAndSurface
{
    int core = 0;
    int surface = 0;
};
inline SCoreAndSurface CoreAndSurface(const C2DFEMProject25& aRecord)
{
    SCoreAndSurface nodes;
    double          inner = 1e9, outer = -1.0;
    for (int i = 0; i < aRecord.nodes.GetSize(); ++i)
    {
        const double r = std::hypot(aRecord.nodes[i]->x, aRecord.nodes[i]->y);
        if (r < inner)
            inner = r, nodes.core = i;
        if (r > outer)
            outer = r, nodes.surface = i;
    }
    return nodes;
}

/// A medium of one coefficient aAlpha [W m-2 K-1] at every surface temperature, at aBath °C.
inline CCoolingMedium22 ConstantMedium(double aAlpha, double aBath = 20.0)
{
    CCoolingMedium22 m;
    m.heatTransferModel = CCoolingMedium::kCoefficients;
    m.alphaTemperatures.Add(0.0);
    m.alphaTemperatures.Add(1200.0);
    m.alphas.Add(aAlpha);
    m.alphas.Add(aAlpha);
    m.startTemperature = m.endTemperature = aBath;
    return m;
}

/// One sequence of RoundBar: a medium of the shipped database for a time in fixed steps.
struct SSequence
{
    const char* medium;
    double      duration;  ///< s
    int         steps;     ///< fixed steps
    bool        active = true;
};

/// One sequence of RoundBarIn: any medium for a time in fixed steps.
struct SBarSection
{
    CCoolingMedium22 medium;
    double           duration;  ///< s
    int              steps;     ///< fixed steps
    bool             active = true;
};

/// A body of aType from 850 °C through aSections on every side, its first sides aDimensions mm.
inline CShape3153 BodyIn(int aType, int aSymmetric, const std::vector<double>& aDimensions,
                         const std::vector<SBarSection>& aSections)
{
    CShape3153 body;
    EXPECT_TRUE(body.BuildDefault(aType, aSymmetric));
    for (std::size_t d = 0; d < aDimensions.size(); ++d)
        body.GetSide(static_cast<int>(d))->value = aDimensions[d];
    body.initialTemperature = 850.0;
    for (int s = 0; s < body.GetSideCount(); ++s)
    {
        CSide22& side = *body.GetSide(s);
        side.RemoveAllSections();
        for (const SBarSection& q : aSections)
        {
            auto section = std::make_unique<CCoolingSection22>();
            InitDefaultCoolingSection(*section);
            section->medium = q.medium;
            section->duration = q.duration;
            section->stepCount = q.steps;
            section->active = q.active ? 1 : 0;
            side.AddSection(std::move(section));
        }
    }
    return body;
}

/// A round bar of aDiameter mm from 850 °C through aSections on every side; its monitoring
/// points are the centre and the surface.
inline CShape3153 RoundBarIn(double aDiameter, const std::vector<SBarSection>& aSections)
{
    CShape3153 bar = BodyIn(kShapeRod, 1, {aDiameter}, aSections);
    // Its monitoring points: the centre and the surface.
    dynamic_cast<CShapePointsRodData&>(*bar.pointsData).flags = {1, 1, 0, 0};
    return bar;
}

/// RoundBarIn with media of the shipped database.
inline CShape3153 RoundBar(double aDiameter, const std::vector<SSequence>& aSequences)
{
    std::vector<SBarSection> sections;
    for (const SSequence& q : aSequences)
        sections.push_back({ShippedMedium(q.medium), q.duration, q.steps, q.active});
    return RoundBarIn(aDiameter, sections);
}

/// A round bar of aDiameter mm from 850 °C in aMedium for aDuration s in aSteps fixed steps,
/// nothing after it; its monitoring points are the centre (0) and the surface (1).
inline CShape3153 BarInMedium(const CCoolingMedium22& aMedium, double aDiameter, double aDuration, int aSteps)
{
    return RoundBarIn(aDiameter, {{aMedium, aDuration, aSteps}});
}

/// aMedium as a tank whose temperature follows the heat it takes up: aMass kg of aSpecificHeat
/// J/(kg K) from 20 °C, efficiency 1, no power added; or, with aFlow > 0, a flow of aFlow kg/s
/// of it. aFromPrevious: it starts where its side's medium ended in the previous section.
inline CCoolingMedium22 TankOf(CCoolingMedium22 aMedium, double aMass, double aSpecificHeat,
                               bool aFromPrevious = false, double aFlow = 0.0)
{
    aMedium.specialDependence = 1;
    aMedium.mediumTemperatureKind = 1;
    CTransferedHeatEnergy& e = aMedium.heatEnergy;
    e.mass = aMass;
    e.massFlow = aFlow;
    e.useMassFlow = aFlow > 0.0 ? 1 : 0;
    e.specificHeat = aSpecificHeat;
    e.initialTemperature = 20.0;
    e.efficiency = 1.0;
    e.heatPower = 0.0;
    e.fromPreviousSection = aFromPrevious ? 1 : 0;
    return aMedium;
}

/// The time [s] at which aPoint's history first reaches aTemperature, linear between the
/// stored steps; -1 when it never does.
inline double TimeToReach(const MonitoringPoint& aPoint, double aTemperature)
{
    for (int i = 1; i < aPoint.times.GetSize(); ++i)
    {
        const double t0 = aPoint.temperatures[i - 1], t1 = aPoint.temperatures[i];
        if (t1 <= aTemperature && t0 > aTemperature)
            return aPoint.times[i - 1] + (aPoint.times[i] - aPoint.times[i - 1]) * (t0 - aTemperature) / (t0 - t1);
    }
    return -1.0;
}

/// A default body of the type with every point of its selection wanted.
inline CShape3153 DefaultShape(int aType, int aSymmetric)
{
    CShape3153 shape;
    EXPECT_TRUE(shape.BuildDefault(aType, aSymmetric));
    shape.initialTemperature = 850.0;
    SetCoarseWaterThenAir(shape);
    return shape;
}

/// Gives the current steel constant properties (no generated tables).
inline void SetConstantSteel(CDurenoxDoc& aDoc, double aCp = 470.0, double aRho = 7800.0, double aLambda = 40.0)
{
    aDoc.config.currentSteel = 0;
    CThermoMechanicalConditions& t = *aDoc.thermoMechanicalConditions[0];
    const auto set = [](CThermoMechanicalProperties& p, double v) {
        p.temperatureDependent = 0;
        p.constantValue = v;
        p.upperTemperature = 1200.0;
    };
    set(t.specificHeat, aCp);
    set(t.density, aRho);
    set(t.conductivity, aLambda);
}

/// Runs aCalc on this thread and, when it is done, stores its results in aDoc as the GUI
/// thread does after the run.
inline SCoolingRunResult RunAndStore(CCoolingCalc& aCalc, CDurenoxDoc& aDoc, IProgress& aProgress,
                                     const std::atomic<bool>& aCancel)
{
    const SCoolingRunResult result = aCalc.Run(aProgress, aCancel);
    if (result.status == SCoolingRunResult::kDone)
    {
        EXPECT_TRUE(aCalc.StoreResults(aDoc));
    }
    return result;
}

/// Records what a run reports.
class RecordingProgress : public IProgress
{
public:
    void Start(int, const CString& aText) override { texts.push_back(aText.ToUtf8()); }
    void SetPosition(int aPosition) override { positions.push_back(aPosition); }
    void Step() override {}
    void End() override { ++ends; }

    std::vector<std::string> texts;
    std::vector<int>         positions;
    int                      ends = 0;
};
} // namespace coolingtest
