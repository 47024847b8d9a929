// The model of a cooling calculation: templates and their scaling, monitoring points on the
// worked 40 x 30 bar, the keyword file, materials and the conditions of a section.
#include "coolingtest.h"

#include "platform/exceptions.h"
#include "tests/support/fifoguard.h"
#include "thermal/cooling/keywordfile.h"

#include <cmath>
#include <fstream>

using namespace coolingtest;

namespace
{
CShape3153 Bar(double aA, double aB)
{
    CShape3153 shape = DefaultShape(kShapeBar, 1);
    shape.GetSide(0)->value = aA;
    shape.GetSide(1)->value = aB;
    return shape;
}

/// Every point of a bar wanted, depths 5, 10 (side A) and 2, 4 (side B).
void SelectAllBarPoints(CShape3153& aShape)
{
    auto& data = dynamic_cast<CShapePointsBarData&>(*aShape.pointsData);
    data.flags.fill(1);
    data.depths = {5.0, 10.0, 2.0, 4.0};
}
} // namespace

TEST(CoolingModel, ProfileNameFollowsTheBarsAspect)
{
    const struct
    {
        double      a, b;
        const char* name;
    } cases[] = {{40, 30, "BAR0"}, {1000, 40, "BAR1"}, {40, 1000, "BAR2"}, {800, 40, "BAR2"}};
    for (const auto& c : cases)
        EXPECT_EQ(CCoolingCalc::GetProfileName(Bar(c.a, c.b)), c.name) << c.a << " x " << c.b;
}

TEST(CoolingModel, BarTemplateIsScaledToItsDimensions)
{
    CDurenoxDoc        doc;
    const CShape3153   bar = Bar(40, 30);
    const CCoolingCalc calc(doc, bar, Settings());
    STempFemData       data;
    ASSERT_EQ(calc.ResizeTemplateMesh(data.problem, bar), 1);
    ASSERT_EQ(data.problem.nodes.size(), 289u);
    // Template (0, 0) is the centre, node 289 the corner (1, 1).
    EXPECT_DOUBLE_EQ(data.problem.nodes[0].x, 0.0);
    EXPECT_DOUBLE_EQ(data.problem.nodes[288].x, 0.02);
    EXPECT_DOUBLE_EQ(data.problem.nodes[288].y, 0.015);

    ASSERT_EQ(calc.LoadElements(data.problem.elements, bar), 1);
    ASSERT_EQ(calc.LoadFreeSurfaces(data.problem.boundary, bar), 1);
    EXPECT_EQ(data.problem.elements.size(), 256u);
    // Sides A (y = 1) and B (x = 1) of the quarter: 16 edges each, media 0 and 1.
    ASSERT_EQ(data.problem.boundary.records.size(), 32u);
    for (const SBoundaryRecord& r : data.problem.boundary.records)
    {
        EXPECT_GE(r.element, 1);
        EXPECT_TRUE(r.medium == 0 || r.medium == 1);
    }
}

TEST(CoolingModel, MissingTemplateOrUnknownShapeGivesNoModel)
{
    CDurenoxDoc          doc;
    SCoolingCalcSettings settings = Settings();
    settings.dataFolder = "/nonexistent";
    const CShape3153 bar = Bar(40, 30);
    STempFemData     data;
    EXPECT_EQ(CCoolingCalc(doc, bar, settings).ResizeTemplateMesh(data.problem, bar), 0);
    CShape3153 unknown = bar;
    unknown.type = 12;
    EXPECT_EQ(CCoolingCalc(doc, bar, Settings()).ResizeTemplateMesh(data.problem, unknown), 0);

    // A run over the missing template fails with its message and leaves the document alone.
    CCoolingCalc               calc(doc, bar, settings);
    RecordingProgress          progress;
    const std::atomic<bool>    cancel{false};
    const SCoolingRunResult    result = calc.Run(progress, cancel);
    EXPECT_EQ(result.status, SCoolingRunResult::kFailed);
    EXPECT_EQ(result.messageId, kCoolingMsgTemplate);
    EXPECT_EQ(doc.projects.GetSize(), 0);
}

// The worked example: a symmetric 40 x 30 bar, every point wanted.
TEST(CoolingModel, WorkedBarGivesItsNamedPointsAndCuts)
{
    CDurenoxDoc doc;
    CShape3153  bar = Bar(40, 30);
    SelectAllBarPoints(bar);
    const CCoolingCalc calc(doc, bar, Settings());
    STempFemData       data;
    ASSERT_EQ(calc.ResizeTemplateMesh(data.problem, bar), 1);

    std::vector<PTPoint>   points;
    CTypedPtrArray<C2DCut> cuts;
    ASSERT_EQ(calc.CollectMonitoringPoints(bar, data.problem.nodes, points, cuts), 1);
    EXPECT_EQ(cuts.GetSize(), 2);
    EXPECT_EQ(cuts[0]->count(), 17);

    const struct
    {
        const char* name;
        double      x, y;
        int         node;  ///< -1: a point on a node list
    } expected[] = {
        {"ObdTyč - střed", 0.0, 0.0, 0},
        {"ObdTyč - roh", 0.020, 0.015, 288},
        {"ObdTyč - střed A", 0.0, 0.015, 272},
        {"ObdTyč - střed B", 0.020, 0.0, 16},
        // Below side A the list runs along y: (15 - depth) / 1000 is a y coordinate.
        {"ObdTyč - 5.000 mm A", 0.0, 0.010, -1},
        {"ObdTyč - 10.000 mm A", 0.0, 0.005, -1},
        {"ObdTyč - 2.000 mm B", 0.018, 0.0, -1},
        {"ObdTyč - 4.000 mm B", 0.016, 0.0, -1},
    };
    ASSERT_EQ(points.size(), std::size(expected));
    for (size_t k = 0; k < points.size(); ++k)
    {
        SCOPED_TRACE(expected[k].name);
        EXPECT_EQ(points[k].name.ToUtf8(), expected[k].name);
        EXPECT_NEAR(points[k].x, expected[k].x, 1e-12);
        EXPECT_NEAR(points[k].y, expected[k].y, 1e-12);
        EXPECT_EQ(points[k].node, expected[k].node);
    }
}

TEST(CoolingModel, UnwantedPointsAreLeftOut)
{
    CDurenoxDoc doc;
    CShape3153  bar = Bar(40, 30);
    auto&       data = dynamic_cast<CShapePointsBarData&>(*bar.pointsData);
    data.flags = {0, 0, 0, 0, 1, 0, 0, 0};
    data.depths = {5.0, 10.0, 2.0, 4.0};
    const CCoolingCalc calc(doc, bar, Settings());
    STempFemData       model;
    ASSERT_EQ(calc.ResizeTemplateMesh(model.problem, bar), 1);
    std::vector<PTPoint>   points;
    CTypedPtrArray<C2DCut> cuts;
    calc.CollectMonitoringPoints(bar, model.problem.nodes, points, cuts);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].name.ToUtf8(), "ObdTyč - 5.000 mm A");
}

// --- keyword file ----------------------------------------------------------------------------

class KeywordFileTest : public ::testing::Test
{
protected:
    std::filesystem::path Write(const std::string& aText)
    {
        const auto path = std::filesystem::temp_directory_path() / ("kx_keywords_" + std::to_string(::getpid()) + ".INI");
        std::ofstream(path, std::ios::binary) << aText;
        m_paths.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const auto& p : m_paths)
            std::filesystem::remove(p);
    }
    std::vector<std::filesystem::path> m_paths;
};

TEST_F(KeywordFileTest, FirstLineThatContainsTheKeywordWins)
{
    CKeywordFile file;
    ASSERT_TRUE(file.Load(Write("#CORNER_A 1 5\r\n#CORNER 1 7\r\n#BELOW_TOP 3\r\n5 4\r\n3\r\n#CENTER 1\r\n")));
    // "#CORNER" is part of "#CORNER_A", which comes first: its node is taken.
    EXPECT_EQ(file.ReadKeywordNode("#CORNER"), 4);
    // A list may run over lines.
    EXPECT_EQ(file.ReadKeywordNodeList("#BELOW_TOP"), (std::vector<int>{4, 3, 2}));
    EXPECT_FALSE(file.ReadKeywordNode("#CENTER"));  // no node after the unused integer
    EXPECT_FALSE(file.ReadKeywordNode("#EDGE"));
    EXPECT_FALSE(CKeywordFile().Load("/nonexistent/BAR0000.INI"));
}

// A template's keyword file that is a FIFO, a folder or far too large is refused at once.
TEST_F(KeywordFileTest, OnlyARegularFileOfTemplateSizeIsRead)
{
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("kx_keywords_fifo_" + std::to_string(::getpid()) + ".INI");
    {
        CFifoGuard guard(fifo, std::chrono::seconds(2));
        ASSERT_TRUE(guard.Made());
        EXPECT_FALSE(CKeywordFile().Load(fifo));
        guard.Stop();
        EXPECT_FALSE(guard.Waited());
    }
    const std::filesystem::path large = Write("#CENTER 1 1\n");
    std::filesystem::resize_file(large, (std::uintmax_t{16} << 20) + 1);  // sparse: nothing is written
    EXPECT_FALSE(CKeywordFile().Load(large));
    EXPECT_FALSE(CKeywordFile().Load(std::filesystem::temp_directory_path()));
}

TEST_F(KeywordFileTest, ShortListIsNoList)
{
    CKeywordFile file;
    ASSERT_TRUE(file.Load(Write("#BELOW_A 5\n1 2 3\n")));
    EXPECT_FALSE(file.ReadKeywordNodeList("#BELOW_A"));
}

TEST(NodeLine, PointIsFoundAlongTheListsOwnAxis)
{
    // A list along y at x = 0.002 (from the surface down) and one along x at y = 0.
    const std::vector<STempFemNode> nodes = {{0.002, 0.015}, {0.002, 0.010}, {0.002, 0.0}, {0.020, 0.0}, {0.010, 0.0}};
    double x = -1, y = -1;
    ASSERT_TRUE(FindPointOnNodeLine(nodes, {0, 1, 2}, 0.012, x, y));
    EXPECT_DOUBLE_EQ(x, 0.002);
    EXPECT_DOUBLE_EQ(y, 0.012);
    ASSERT_TRUE(FindPointOnNodeLine(nodes, {3, 4, 2}, 0.015, x, y));
    EXPECT_DOUBLE_EQ(x, 0.015);
    EXPECT_DOUBLE_EQ(y, 0.0);
    // Outside the list, an empty list, a node that does not exist.
    EXPECT_FALSE(FindPointOnNodeLine(nodes, {0, 1, 2}, 0.020, x, y));
    EXPECT_FALSE(FindPointOnNodeLine(nodes, {}, 0.0, x, y));
    EXPECT_FALSE(FindPointOnNodeLine(nodes, {0, 9}, 0.012, x, y));
}

// --- material ----------------------------------------------------------------------------------

TEST(CoolingMaterial, ConstantPropertiesBecomeTwoRowTables)
{
    CDurenoxDoc doc;
    SetConstantSteel(doc);
    doc.steels[0]->steelGroup = 61;
    CCoolingCalc calc(doc, Bar(40, 30), Settings());
    STempFemData data;
    ASSERT_EQ(calc.LoadMaterialProperties(data.problem), 1);
    ASSERT_EQ(data.problem.materials.GetMaterialCount(), 1);
    const FileLib::CFFLMaterial& m = data.problem.materials.GetMaterial(0);
    EXPECT_EQ(m.Order, 0);
    const FileLib::thermalProperties& t = m.GetThermalProperties(0);
    const struct
    {
        const FileLib::thermalValue* value;
        double                       constant;
    } cases[] = {{t.specHeat.get(), 470.0}, {t.density.get(), 7800.0}, {t.conductivity.get(), 40.0}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.value);
        EXPECT_EQ(c.value->kind, FileLib::kValueTable);
        EXPECT_EQ(c.value->temperatures, (std::vector<double>{0.0, 1200.0}));
        EXPECT_EQ(c.value->values, (std::vector<double>{c.constant, c.constant}));
    }
    EXPECT_EQ(t.expansion->kind, FileLib::kValueAtOneTemperature);
}

TEST(CoolingMaterial, EmptyTableIsGeneratedAndKeptInTheProject)
{
    CDurenoxDoc doc;
    SetConstantSteel(doc);
    doc.steels[0]->steelGroup = 31;
    doc.thermoMechanicalConditions[0]->specificHeat.temperatureDependent = 1;
    CCoolingCalc calc(doc, Bar(40, 30), Settings());
    STempFemData data;
    ASSERT_EQ(calc.LoadMaterialProperties(data.problem), 1);
    // 0 to 1500 deg C by 50 K, in the run's copy; the project gets it with the results.
    EXPECT_EQ(calc.GetPropertyTables().specificHeat.items.GetSize(), 31);
    EXPECT_EQ(doc.thermoMechanicalConditions[0]->specificHeat.items.GetSize(), 0);
    EXPECT_EQ(data.problem.materials.GetMaterial(0).GetThermalProperties(0).specHeat->values.size(), 31u);
}

TEST(CoolingMaterial, MaterialFileOfTheSteelGroup)
{
    CDurenoxDoc doc;
    doc.config.currentSteel = 0;
    doc.steels[0]->steelGroup = 41;
    {
        CCoolingCalc calc(doc, Bar(40, 30), Settings());
        STempFemData data;
        EXPECT_EQ(calc.LoadMaterialProperties(data.problem), 1);
        EXPECT_GE(data.problem.materials.GetMaterialCount(), 1);
    }
    SCoolingCalcSettings missing = Settings();
    missing.databaseFolder = "/nonexistent";
    CCoolingCalc calc(doc, Bar(40, 30), missing);
    STempFemData data;
    EXPECT_EQ(calc.LoadMaterialProperties(data.problem), 0);
}

// --- conditions of a section --------------------------------------------------------------------

TEST(CoolingConditions, MediaOfTheSidesBecomeTablesAndRecords)
{
    CDurenoxDoc doc;
    CShape3153  bar = Bar(40, 30);
    CCoolingMedium22& a = bar.GetSide(0)->GetSectionAt(0)->medium;  // water
    a.adaptiveCoefficient = 1.2;
    a.activeLength = 2.0;
    CCoolingMedium22& b = bar.GetSide(1)->GetSectionAt(0)->medium;
    b.heatTransferModel = CCoolingMedium::kNoTransfer;
    b.activeLength = 0.5;
    const CCoolingCalc calc(doc, bar, Settings());
    STempFemData       data;
    ASSERT_EQ(calc.LoadFreeSurfaces(data.problem.boundary, bar), 1);
    ASSERT_EQ(calc.SetCoolingConditions(data.problem.boundary, 0, bar), 1);
    const SBoundaryBlock& block = data.problem.boundary;

    // Water: the table's temperatures, its coefficients times the adaptive coefficient.
    ASSERT_EQ(block.heatTransfer[0].kind, 1);
    EXPECT_EQ(block.heatTransfer[0].temperatures.front(), 40.0);
    EXPECT_DOUBLE_EQ(block.heatTransfer[0].values.front(), 755 * 1.2);
    EXPECT_EQ(block.emissivity[0].constant, 0.0);
    // No heat transfer: both constants 0.
    EXPECT_EQ(block.heatTransfer[1].kind, 0);
    EXPECT_EQ(block.heatTransfer[1].constant, 0.0);
    // Each edge carries the active length of its own side's medium.
    for (const SBoundaryRecord& r : block.records)
        EXPECT_EQ(r.multiplier, r.medium == 0 ? 2.0 : 0.5);

    // Still air in section 1: a convection table over 0..1200 deg C and the emissivity.
    ASSERT_EQ(calc.SetCoolingConditions(data.problem.boundary, 1, bar), 1);
    EXPECT_EQ(block.heatTransfer[0].kind, 1);
    EXPECT_EQ(block.heatTransfer[0].temperatures.size(), 25u);
    EXPECT_GT(block.heatTransfer[0].values.back(), 0.0);
    EXPECT_EQ(block.emissivity[0].kind, 0);
    EXPECT_EQ(block.emissivity[0].constant, 0.8);
    // A section the sides lack.
    EXPECT_THROW(calc.SetCoolingConditions(data.problem.boundary, 2, bar), CInvalidArgException);
}

TEST(CoolingConditions, HeatBalanceOfTheMediumIsSharedByTheModel)
{
    CDurenoxDoc doc;
    CShape3153  tube = DefaultShape(kShapeTube, 1);
    CCoolingMedium22& m = tube.GetSide(1)->GetSectionAt(0)->medium;
    m.specialDependence = 1;
    m.mediumTemperatureKind = 1;
    m.heatEnergy.mass = 100.0;
    m.heatEnergy.initialTemperature = 30.0;
    m.heatEnergy.heatPower = 5000.0;
    const CCoolingCalc calc(doc, tube, Settings());
    SBoundaryBlock     block;
    ASSERT_EQ(calc.SetCoolingConditions(block, 0, tube), 1);
    EXPECT_EQ(block.media[1].kind, kMediumMass);
    // The model's share of the tank, and of its added power.
    EXPECT_DOUBLE_EQ(block.media[1].quantity, 100.0 / 32.0);
    EXPECT_DOUBLE_EQ(block.media[1].heatPower, 5000.0 / 32.0);
    EXPECT_EQ(block.media[1].startTemperature, 30.0);
    EXPECT_EQ(block.media[0].kind, kMediumRamp);

    // After a section whose media ended at 55 and 64 °C: the tank starts there only when its
    // box asks for it; the ramp keeps its own start.
    const std::vector<std::optional<double>> previousEnd = {55.0, 64.0};
    for (const bool fromPrevious : {false, true})
    {
        m.heatEnergy.fromPreviousSection = fromPrevious ? 1 : 0;
        ASSERT_EQ(CCoolingCalc(doc, tube, Settings()).SetCoolingConditions(block, 0, tube, &previousEnd), 1);
        EXPECT_EQ(block.media[1].startTemperature, fromPrevious ? 64.0 : 30.0);
        EXPECT_EQ(block.media[0].startTemperature, tube.GetSide(0)->GetSectionAt(0)->medium.startTemperature);
    }

    // A table medium without a table cannot be used.
    tube.GetSide(0)->GetSectionAt(0)->medium.alphas.RemoveAll();
    tube.GetSide(0)->GetSectionAt(0)->medium.alphaTemperatures.RemoveAll();
    EXPECT_EQ(CCoolingCalc(doc, tube, Settings()).SetCoolingConditions(block, 0, tube), 0);
}

TEST(CoolingConditions, SidesOfOneTankShareItsMedium)
{
    // A bar of three sides in still air that is a tank of 200 kg: one medium for all three,
    // seen by each side through its own air coefficients; the narrow side in another tank, or
    // its tank taking over another start, has a medium of its own.
    CDurenoxDoc doc;
    CShape3153  bar = DefaultShape(kShapeBar, 0);
    for (int j = 0; j < 3; ++j)
    {
        CCoolingMedium22& m = bar.GetSide(j)->GetSectionAt(1)->medium;
        m.specialDependence = 1;
        m.mediumTemperatureKind = 1;
        m.heatEnergy.mass = 200.0;
        m.heatEnergy.fromPreviousSection = 1;
    }
    const auto mediaOfSides = [&](const std::vector<std::optional<double>>* aPrevious) {
        const CCoolingCalc calc(doc, bar, Settings());
        SBoundaryBlock     block;
        EXPECT_EQ(calc.LoadFreeSurfaces(block, bar), 1);
        EXPECT_EQ(calc.SetCoolingConditions(block, 1, bar, aPrevious), 1);
        for (const SBoundaryRecord& r : block.records)
            EXPECT_EQ(r.medium, CCoolingCalc::MediaOfSides(block)[static_cast<std::size_t>(r.table)]);
        EXPECT_EQ(block.heatTransfer.size(), 3u);
        return std::pair(CCoolingCalc::MediaOfSides(block), block);
    };
    const auto [one, block] = mediaOfSides(nullptr);
    EXPECT_EQ(one, (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(block.media.size(), 1u);
    EXPECT_DOUBLE_EQ(block.media[0].quantity, 100.0);
    EXPECT_NE(block.heatTransfer[0], block.heatTransfer[1]);

    // Where the previous section left the narrow side's medium elsewhere, its tank starts there.
    const std::vector<std::optional<double>> previous = {55.0, 64.0, 55.0};
    const auto [two, starts] = mediaOfSides(&previous);
    EXPECT_EQ(two, (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(starts.media.size(), 2u);
    EXPECT_EQ(starts.media[0].startTemperature, 55.0);
    EXPECT_EQ(starts.media[1].startTemperature, 64.0);

    bar.GetSide(1)->GetSectionAt(1)->medium.heatEnergy.mass = 300.0;
    EXPECT_EQ(mediaOfSides(nullptr).first, (std::vector<int>{0, 1, 0}));
    bar.GetSide(1)->GetSectionAt(1)->medium.specialDependence = 0;
    EXPECT_EQ(mediaOfSides(nullptr).first, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(mediaOfSides(nullptr).second.media[1].kind, kMediumRamp);
}

// --- initial temperatures and folders -------------------------------------------------------------

TEST(CoolingInitial, UniformIsothermsOrStoredNodeTemperatures)
{
    CDurenoxDoc        doc;
    CShape3153         bar = Bar(40, 30);
    const CCoolingCalc calc(doc, bar, Settings());
    STempFemData       data;
    ASSERT_EQ(calc.ResizeTemplateMesh(data.problem, bar), 1);
    const std::vector<STempFemNode>& nodes = data.problem.nodes;
    std::vector<double>              t;

    ASSERT_EQ(calc.SetInitialTemperatures(t, nodes, bar), 1);
    EXPECT_EQ(t, std::vector<double>(nodes.size(), 850.0));

    // 700 deg C on the surface, 850 from 10 mm down: the centre (15 mm deep) and the corner.
    CNonuniformInitTemp& init = *bar.nonuniformInitTemp;
    init.enabled = 1;
    init.sourceMode = CNonuniformInitTemp::kIsotherms;
    init.surfaceTemperature = 700.0;
    init.isotherms = {CISOTemperatureLine()};
    init.isotherms[0].distance = 10.0;
    init.isotherms[0].temperature = 850.0;
    ASSERT_EQ(calc.SetInitialTemperatures(t, nodes, bar), 1);
    EXPECT_DOUBLE_EQ(t[0], 850.0);
    EXPECT_DOUBLE_EQ(t[288], 700.0);

    // Node temperatures of this template are taken as they are; of another template, not at all.
    init.sourceMode = CNonuniformInitTemp::kNodeTemperatures;
    init.nodeTemperatures.SetSize(static_cast<int>(nodes.size()));
    init.nodeTemperatures[5] = 777.0;
    init.SetSourceTemplate(L"bar0");
    ASSERT_EQ(calc.SetInitialTemperatures(t, nodes, bar), 1);
    EXPECT_EQ(t[5], 777.0);
    init.SetSourceTemplate(L"BAR1");
    EXPECT_EQ(calc.SetInitialTemperatures(t, nodes, bar), 0);
    init.SetSourceTemplate(L"BAR0");
    init.nodeTemperatures.SetSize(10);
    EXPECT_EQ(calc.SetInitialTemperatures(t, nodes, bar), 0);
}

TEST(CoolingFolders, CalculationAndProfileFolders)
{
    EXPECT_EQ(GetCalcFolder("/home/u/Kalorix"), std::filesystem::path("/home/u/Kalorix/DXCalc"));
    EXPECT_EQ(GetCalcFolder("/home/u/Kalorix/"), std::filesystem::path("/home/u/Kalorix/DXCalc"));
    EXPECT_EQ(GetProfileFolder("/usr/share/kalorix"), std::filesystem::path("/usr/share/kalorix/FEM/Profiles"));
}
