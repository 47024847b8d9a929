// The initial-temperature dialog's decisions without windows: depth rules per shape, the
// isotherm table in the display unit, the import from another project and the preview over
// the shipped templates.
#include "app/core/inittempdistribution.h"

#include "inputtestsupport.h"

#include <unistd.h>

#include <filesystem>

namespace
{
CShape3153 MakeShape(int aType, std::initializer_list<double> aSides)
{
    CShape3153 shape;
    EXPECT_TRUE(shape.BuildDefault(aType, 1));
    int i = 0;
    for (double value : aSides)
        shape.GetSide(i++)->value = value;
    return shape;
}

SCoolingCalcSettings DataSettings()
{
    SCoolingCalcSettings settings;
    settings.dataFolder = KALORIX_SOURCE_DATA;
    return settings;
}

class InitTempTest : public InputPageTest
{
protected:
    InitTempTest() : m_shape(MakeShape(kShapeBar, {40.0, 20.0})) { m_shape.nonuniformInitTemp->enabled = 1; }

    CShape3153 m_shape;
};
} // namespace

TEST(InitTempDepths, DefaultAndDeepestPerShape)
{
    struct Case
    {
        int                           type;
        std::initializer_list<double> sides;
        double                        defaultDepth;
        std::optional<double>         deepest;
    };
    const Case cases[] = {
        {kShapeBar, {40.0, 20.0}, 5.0, 10.0},
        {kShapeCylinder, {30.0, 80.0}, 7.5, 15.0},
        {kShapeRod, {60.0}, 15.0, 30.0},
        // Ring Di 20, Do 60, H 30: a quarter of H against the wall; the wall against half of H.
        {kShapeRing, {20.0, 60.0, 30.0}, 7.5, 15.0},
        {kShapeRing, {20.0, 30.0, 100.0}, 5.0, 5.0},
        {kShapeTube, {10.0, 100.0}, 5.0, 10.0},
    };
    for (const Case& c : cases)
    {
        const CShape3153 shape = MakeShape(c.type, c.sides);
        EXPECT_DOUBLE_EQ(DefaultIsothermDepth(shape), c.defaultDepth) << c.type;
        EXPECT_EQ(DeepestIsotherm(shape), c.deepest) << c.type;
    }
    CShape3153 profile;
    profile.type = kShapeTH29;
    EXPECT_EQ(DefaultIsothermDepth(profile), 75.0);
    EXPECT_EQ(DeepestIsotherm(profile), std::nullopt);
}

TEST_F(InitTempTest, NewIsothermOfABarInFahrenheit)
{
    useFahrenheit();
    CInitTempDistribution dialog(m_doc, m_shape, DataSettings());
    EXPECT_EQ(dialog.GetTitle(), CString(L"Rozložení počáteční teploty - ") + m_shape.name);
    EXPECT_FALSE(dialog.IsCommandEnabled(kCmdIsothermDelete, 1, 0));
    ASSERT_TRUE(dialog.ExecuteCommand(kCmdIsothermAdd, 0));
    const std::vector<SIsothermRow> rows = dialog.GetRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[1].depth, 5.0);
    EXPECT_DOUBLE_EQ(rows[1].temperature, 572.0);
    EXPECT_DOUBLE_EQ(dialog.Record().isotherms[0].temperature, 300.0);
    EXPECT_TRUE(dialog.IsCommandEnabled(kCmdIsothermDelete, 2, 1));
    EXPECT_FALSE(dialog.IsCommandEnabled(kCmdIsothermDelete, 2, 2));

    // Insert before row 2, then delete it again; rows outside the isotherms change nothing.
    dialog.Record().isotherms[0].distance = 2.0;
    ASSERT_TRUE(dialog.ExecuteCommand(kCmdIsothermInsert, 2));
    EXPECT_EQ(dialog.Record().isotherms[1].distance, 2.0);
    EXPECT_FALSE(dialog.ExecuteCommand(kCmdIsothermDelete, 1));
    EXPECT_FALSE(dialog.ExecuteCommand(kCmdIsothermDelete, 4));
    ASSERT_TRUE(dialog.ExecuteCommand(kCmdIsothermDelete, 2));
    ASSERT_EQ(dialog.Record().isotherms.size(), 1u);
    EXPECT_EQ(dialog.Record().isotherms[0].distance, 2.0);
}

TEST_F(InitTempTest, TableReadInFahrenheitIsStoredOnceInCelsius)
{
    useFahrenheit();
    m_shape.nonuniformInitTemp->isotherms = {{2.0, 700.0}};
    CInitTempDistribution dialog(m_doc, m_shape, DataSettings());
    ASSERT_TRUE(dialog.ReadTable(1652.0, {{3.0, 1112.0}}));
    EXPECT_DOUBLE_EQ(m_shape.nonuniformInitTemp->surfaceTemperature, 900.0);
    EXPECT_DOUBLE_EQ(m_shape.nonuniformInitTemp->isotherms[0].distance, 3.0);
    EXPECT_DOUBLE_EQ(m_shape.nonuniformInitTemp->isotherms[0].temperature, 600.0);
    // Shown again and read back unchanged: still the same °C.
    const std::vector<SIsothermRow> rows = dialog.GetRows();
    ASSERT_TRUE(dialog.ReadTable(rows[0].temperature, {rows[1]}));
    EXPECT_DOUBLE_EQ(m_shape.nonuniformInitTemp->surfaceTemperature, 900.0);
    EXPECT_DOUBLE_EQ(m_shape.nonuniformInitTemp->isotherms[0].temperature, 600.0);
}

TEST_F(InitTempTest, RefusedDepthsNeverReachTheRecord)
{
    m_shape.nonuniformInitTemp->isotherms = {{2.0, 700.0}, {4.0, 650.0}};
    CInitTempDistribution dialog(m_doc, m_shape, DataSettings());
    for (double depth : {10.5, 0.0, -1.0})
    {
        m_prompt.m_shown.clear();
        EXPECT_FALSE(dialog.ReadTable(950.0, {{2.0, 700.0}, {depth, 500.0}})) << depth;
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3686});
        EXPECT_EQ(m_shape.nonuniformInitTemp->isotherms[1].distance, 4.0);
        EXPECT_EQ(m_shape.nonuniformInitTemp->surfaceTemperature, 1000.0);
    }
    EXPECT_TRUE(dialog.ReadTable(950.0, {{2.0, 700.0}, {10.0, 500.0}}));  // half the smaller side
}

TEST_F(InitTempTest, EqualDepthsBlockOkOnly)
{
    m_shape.nonuniformInitTemp->isotherms = {{3.0, 700.0}, {3.0, 650.0}};
    CInitTempDistribution dialog(m_doc, m_shape, DataSettings());
    dialog.SetMode(CNonuniformInitTemp::kNodeTemperatures);
    EXPECT_TRUE(dialog.CheckDepths());  // the redraw goes on
    EXPECT_FALSE(dialog.Confirm());
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3680});
    EXPECT_EQ(m_shape.nonuniformInitTemp->sourceMode, CNonuniformInitTemp::kIsotherms);

    m_shape.nonuniformInitTemp->isotherms[1].distance = 4.0;
    EXPECT_TRUE(dialog.Confirm());
    EXPECT_EQ(m_shape.nonuniformInitTemp->sourceMode, CNonuniformInitTemp::kNodeTemperatures);
}

TEST_F(InitTempTest, PreviewOverTheTemplate)
{
    CInitTempDistribution dialog(m_doc, m_shape, DataSettings());
    const int nodes = dialog.GetPreviewNodeCount();
    ASSERT_GT(nodes, 0);

    // Without isotherms the field is uniform at the surface temperature.
    std::vector<double> uniform = dialog.PreviewTemperatures();
    ASSERT_EQ(uniform.size(), static_cast<std::size_t>(nodes));
    EXPECT_TRUE(std::all_of(uniform.begin(), uniform.end(), [](double t) { return t == 1000.0; }));

    // With an isotherm the core is cooler than the surface.
    m_shape.nonuniformInitTemp->isotherms = {{5.0, 600.0}};
    const std::vector<double> graded = dialog.PreviewTemperatures();
    ASSERT_EQ(graded.size(), static_cast<std::size_t>(nodes));
    EXPECT_LT(*std::min_element(graded.begin(), graded.end()), 700.0);
    EXPECT_DOUBLE_EQ(*std::max_element(graded.begin(), graded.end()), 1000.0);
    const std::unique_ptr<ContourSpace::CFEMModel> model = dialog.BuildPreview();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->modelKind, 1);
    EXPECT_GT(model->GetBody(0)->elements->GetCount(), 0);

    // Imported node temperatures: none yet, no preview.
    dialog.SetMode(CNonuniformInitTemp::kNodeTemperatures);
    EXPECT_FALSE(dialog.BuildPreview());

    // A shape whose template is missing leaves the dialog without a preview.
    SCoolingCalcSettings nowhere;
    nowhere.dataFolder = "/nonexistent";
    CInitTempDistribution lost(m_doc, m_shape, nowhere);
    EXPECT_EQ(lost.GetPreviewNodeCount(), 0);
    EXPECT_FALSE(lost.BuildPreview());
}

TEST_F(InitTempTest, ImportFromAFileWithTwoMatchingBodies)
{
    CInitTempDistribution dialog(m_doc, m_shape, DataSettings());
    const int nodes = dialog.GetPreviewNodeCount();
    ASSERT_GT(nodes, 0);
    const auto record = [&](const wchar_t* aName, double aBase) {
        auto body = std::make_unique<C2DFEMProject25>();
        body->name = aName;
        body->shape = m_shape;
        for (int i = 0; i < nodes; ++i)
        {
            auto           node = std::make_unique<C2DNode23>();
            CArray<double> temperatures, times;
            temperatures.Add(900.0);
            temperatures.Add(aBase + i);
            times.Add(0.0);
            times.Add(10.0);
            node->SetHistory(temperatures, times);
            body->nodes.Add(std::move(node));
        }
        return body;
    };
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kalorix_inittemp_" + std::to_string(::getpid()) + ".DXS");
    {
        CDurenoxDoc other;
        other.projects.Add(record(L"první", 100.0));
        other.projects.Add(record(L"druhá", 200.0));
        ASSERT_TRUE(other.OnSaveDocument(file).ok);
    }

    // Chooser closed: nothing changes.
    std::vector<CString> offered;
    EXPECT_FALSE(dialog.Import(file, [&](const std::vector<CString>& aNames) {
        offered = aNames;
        return std::optional<int>();
    }));
    EXPECT_EQ(offered, (std::vector<CString>{L"první", L"druhá"}));
    EXPECT_EQ(m_shape.nonuniformInitTemp->nodeTemperatures.GetSize(), 0);
    EXPECT_TRUE(m_shape.nonuniformInitTemp->GetSourceBody().IsEmpty());

    // The second chosen: its final temperatures and names.
    ASSERT_TRUE(dialog.Import(file, [](const std::vector<CString>&) { return std::optional<int>(1); }));
    const CNonuniformInitTemp& imported = *m_shape.nonuniformInitTemp;
    ASSERT_EQ(imported.nodeTemperatures.GetSize(), nodes);
    EXPECT_EQ(imported.nodeTemperatures[3], 203.0);
    EXPECT_EQ(imported.GetSourceBody(), CString(L"druhá"));
    EXPECT_EQ(imported.GetSourceTemplate(), CString::FromUtf8(CCoolingCalc::GetProfileName(m_shape)));
    EXPECT_EQ(dialog.GetProjectLabel(), CString::FromUtf8("Projekt: " + file.filename().string()));
    EXPECT_EQ(dialog.GetBodyLabel(), CString(L"2D-těleso: druhá"));
    dialog.SetMode(CNonuniformInitTemp::kNodeTemperatures);
    ASSERT_TRUE(dialog.BuildPreview());

    // A damaged file: 3394 from the document's import, the record as it was.
    std::filesystem::resize_file(file, 64);
    EXPECT_FALSE(dialog.Import(file, {}));
    EXPECT_EQ(m_prompt.ShownIds().back(), 3394u);
    EXPECT_EQ(imported.GetSourceBody(), CString(L"druhá"));
    EXPECT_EQ(imported.nodeTemperatures[3], 203.0);
    std::filesystem::remove(file);
}
