// The shipped cooling-curve database is the cooling calculation in the shipped media: the core
// of a 50 mm round bar of a 42CrMo4-like steel from 850 °C. With KALORIX_WRITE_COOLING_CURVES
// set (tools/cooling-curves) the test writes data/Database/CoolingCurves_cz.xdxc instead of
// comparing it.
#include "app/core/curvedatabase.h"
#include "tests/thermal/cooling/coolingtest.h"

#include "platform/prompt.h"
#include "thermal/cooling/mediadb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace coolingtest;

namespace
{
/// A curve of the database: its name, the database medium it is made in and the bath.
struct ShippedCurve
{
    const char* name;
    const char* medium;
    double      bath;       ///< °C
    double      duration;   ///< s, until the core is near the bath
};
const ShippedCurve kCurves[] = {
    {"voda 20°C, tyč 50 mm", "voda 20°C klid", 20.0, 300.0},
    {"olej 60°C, tyč 50 mm", "minerální olej A", 60.0, 1200.0},
    {"vzduch 20°C, tyč 50 mm", "vzduch 20°C klid", 20.0, 7200.0},
};
constexpr int kSteps = 600;
constexpr int kPoints = 30;  ///< points of a curve, denser at the start: t_k = duration (k / kPoints)^2

/// aValue rounded to 0.1.
double Tenth(double aValue)
{
    return std::round(aValue * 10.0) / 10.0;
}

/// The temperature of aPoint's history at aTime, linear between the stored steps.
double TemperatureAt(const MonitoringPoint& aPoint, double aTime)
{
    for (int i = 1; i < aPoint.times.GetSize(); ++i)
        if (aPoint.times[i] >= aTime)
        {
            const double w = (aTime - aPoint.times[i - 1]) / (aPoint.times[i] - aPoint.times[i - 1]);
            return aPoint.temperatures[i - 1] + w * (aPoint.temperatures[i] - aPoint.temperatures[i - 1]);
        }
    return aPoint.temperatures[aPoint.temperatures.GetSize() - 1];
}

SCurveDatabaseEntry CalculatedCurve(CDurenoxDoc& aDoc, const ShippedCurve& aCurve, const CCoolingMedium22& aMedium)
{
    CCoolingMedium22 medium = TableMedium(aMedium);
    medium.startTemperature = medium.endTemperature = aCurve.bath;
    CCoolingCalc            calc(aDoc, BarInMedium(medium, 50.0, aCurve.duration, kSteps), Settings());
    RecordingProgress       progress;
    const std::atomic<bool> cancel{false};
    EXPECT_EQ(RunAndStore(calc, aDoc, progress, cancel).status, SCoolingRunResult::kDone);

    SCurveDatabaseEntry entry;
    entry.name = CString::FromUtf8(aCurve.name);
    entry.note = CString::FromUtf8(std::string("Střed tyče o průměru 50 mm z 850 °C, výpočet programu\r\nv médiu \"") +
                                   aCurve.medium + "\" o teplotě " + std::to_string(int(aCurve.bath)) + " °C");
    if (aDoc.projects.GetSize() == 0)
        return entry;
    const MonitoringPoint& core = *aDoc.projects[0]->monitoringPoints[0];
    for (int k = 0; k <= kPoints; ++k)
    {
        const double t = aCurve.duration * k * k / (kPoints * kPoints);
        entry.times.push_back(Tenth(t));
        entry.temperatures.push_back(Tenth(TemperatureAt(core, t)));
    }
    return entry;
}
} // namespace

TEST(ShippedCoolingCurves, AreTheCoreOfTheBarInTheShippedMedia)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    CDurenoxDoc     doc;
    Use42CrMo4(doc);
    CMediaList media;
    ASSERT_EQ(LoadMediaDatabase(DataFolder() / "Database", media), 1);

    std::vector<SCurveDatabaseEntry> calculated;
    for (const ShippedCurve& c : kCurves)
    {
        const auto medium = std::find_if(media.begin(), media.end(),
                                         [&](const auto& m) { return m->name.ToUtf8() == c.medium; });
        ASSERT_NE(medium, media.end()) << c.medium;
        calculated.push_back(CalculatedCurve(doc, c, **medium));
    }
    if (std::getenv("KALORIX_WRITE_COOLING_CURVES"))
    {
        ASSERT_TRUE(WriteCurveDatabaseXmlEntries(DataFolder() / "Database", kCoolingCurveFiles, calculated));
        return;
    }

    std::vector<SCurveDatabaseEntry> shipped;
    ASSERT_TRUE(ReadCurveDatabaseXmlEntries(DataFolder() / "Database", kCoolingCurveFiles, shipped));
    ASSERT_EQ(shipped.size(), calculated.size());
    for (size_t i = 0; i < shipped.size(); ++i)
    {
        SCOPED_TRACE(kCurves[i].name);
        EXPECT_EQ(shipped[i].name, calculated[i].name);
        ASSERT_EQ(shipped[i].times.size(), calculated[i].times.size());
        for (size_t k = 0; k < shipped[i].times.size(); ++k)
        {
            EXPECT_NEAR(shipped[i].times[k], calculated[i].times[k], 0.051);
            // A tenth of a kelvin for rounding, and what another compiler's arithmetic may move.
            EXPECT_NEAR(shipped[i].temperatures[k], calculated[i].temperatures[k], 0.5);
        }
    }
    // The water curve agrees with the still-water medium's Grossmann check: the core passes
    // 500 °C in 30 to 50 s.
    const auto& water = calculated[0];
    const auto  at500 = std::find_if(water.temperatures.begin(), water.temperatures.end(),
                                     [](double t) { return t <= 500.0; });
    ASSERT_NE(at500, water.temperatures.end());
    EXPECT_GT(water.times[at500 - water.temperatures.begin()], 30.0);
    EXPECT_LT(water.times[at500 - water.temperatures.begin() - 1], 50.0);
}
