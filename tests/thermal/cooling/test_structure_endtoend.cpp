// The way a user goes, without windows: a new project; the cooling calculation of a 60 mm round
// rod quenched in water and then cooled in still air; the structure and property run over its
// 2D calculation with tempering at 600 °C for 2 h, for every steel of the default set; the
// project saved and opened again.
#include "coolingtest.h"
#include "tests/project/structurechecks.h"

#include "platform/prompt.h"
#include "project/structurerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>

using namespace coolingtest;
namespace fs = std::filesystem;

namespace
{
CShape3153 quenchedRod()
{
    CShape3153 rod = DefaultShape(kShapeRod, 1);
    rod.GetSide(0)->value = 60.0;  // diameter, mm
    rod.initialTemperature = 850.0;
    SetWaterThenAir(rod, 90.0, 1800.0, 30);
    return rod;
}
} // namespace

TEST(StructureEndToEnd, RodCooledInWaterThenAirQuenchedAndTempered)
{
    const fs::path folder = fs::temp_directory_path() / "kalorix_cooling_endtoend";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string locale = std::setlocale(LC_ALL, nullptr);

    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    CDurenoxDoc     doc;
    ASSERT_TRUE(doc.OnNewDocument());
    for (int steel = 0; steel < doc.steels.GetSize(); ++steel)
    {
        SCOPED_TRACE(testing::Message() << "steel group " << doc.steels[steel]->steelGroup);
        MakeSteelCurrent(doc, steel);

        // The cooling calculation stores the rod's 2D calculation first and makes it current.
        CCoolingCalc            calc(doc, quenchedRod(), Settings());
        RecordingProgress       progress;
        const std::atomic<bool> cancel{false};
        const SCoolingRunResult cooled = RunAndStore(calc, doc, progress, cancel);
        ASSERT_EQ(cooled.status, SCoolingRunResult::kDone) << cooled.messageId;
        ASSERT_EQ(doc.config.currentBody, 0);

        // The body page asks for tempering at 600 °C for 2 h; the run goes over every node.
        C2DFEMProject25& record = *doc.projects[0];
        ASSERT_EQ(RunStructureTemperedAt600For2h(doc, record), 1);
        ExpectStructureResults(record);
    }
    EXPECT_TRUE(prompt.ShownIds().empty());

    const fs::path file = folder / "Tyč.DXS";
    ASSERT_TRUE(doc.OnSaveDocument(file).ok);
    CDurenoxDoc loaded;
    const SProjectFileResult opened = loaded.OnOpenDocument(file);
    ASSERT_TRUE(opened.ok);
    EXPECT_FALSE(opened.damaged);
    ExpectSameNodeResults(loaded, doc);
    // Nothing switched the numeric locale while the calculations ran.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
    fs::remove_all(folder);
}
