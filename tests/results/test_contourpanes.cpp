// The contour result windows' decisions without a display: which code each pane shows where,
// the pane model of a small record (a node without result, kpsi, model kinds), the mean label,
// which panes a change of the display units renews, and the rail sample from the installed
// profile files against the .SMP nodes read here.
#include "app/core/appsettings.h"
#include "contour/model/mesh.h"
#include "project/bodies/shape.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "project/fem2d/meshelements.h"
#include "results/core/contourpanes.h"
#include "results/core/shownunits.h"
#include "tests/results/twoquads.h"
#include "tests/results/unitscope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace
{
/// Two quadrilaterals side by side: nodes 1 2 3 along y = 0, 4 5 6 along y = 1.
std::unique_ptr<C2DFEMProject25> twoQuads(const std::vector<double>& aHV)
{
    auto record = TwoQuadSection(1.0);
    for (int i = 0; i < 6; ++i)
    {
        record->nodes[i]->quench.HV = aHV[static_cast<std::size_t>(i)];
        record->nodes[i]->quench.Rm = 1000.0 + i;
    }
    record->hasQuenchResults = 1;
    return record;
}

std::vector<double> nodeValues(const C2DFEMProject25& aRecord, int aCode)
{
    std::vector<double> values;
    for (int i = 0; i < aRecord.nodes.GetSize(); ++i)
        values.push_back(QuantityNodeValue(*aRecord.nodes[i], aCode));
    return values;
}

const ContourSpace::CFEMBody& body(const SPaneModel& aPane)
{
    return *aPane.model->GetBody(0);
}

fs::path dataFolder()
{
    return KALORIX_SOURCE_DATA;
}
} // namespace

TEST(ContourPanes, PropertyPanesByModeTemperingAndShape)
{
    struct Case
    {
        int              mode;
        bool             temper, wide;
        int              rows, columns;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {0, true, false, 2, 3, {5, 13, 14, 9, 15, 16}},
        {0, true, true, 3, 2, {5, 9, 13, 15, 14, 16}},
        {0, false, false, 1, 3, {5, 13, 14}},
        {0, false, true, 3, 1, {5, 13, 14}},
        {1, true, false, 1, 3, {5, 13, 14}},
        {1, false, true, 3, 1, {5, 13, 14}},
        {2, true, false, 1, 3, {9, 15, 16}},
        {2, true, true, 3, 1, {9, 15, 16}},
        {2, false, false, 0, 0, {}},  // nothing to show: no window
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " temper " << c.temper << " wide " << c.wide);
        const SPaneGrid grid = MechanicalPaneGrid(c.mode, true, c.temper, c.wide, 5, 9);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.codes, c.codes);
    }
    // The hardness scale picks the hardness codes; the strengths stay.
    EXPECT_EQ(MechanicalPaneGrid(0, true, true, false, HardnessQuantity(2, false), HardnessQuantity(2, true)).codes,
              (std::vector<int>{7, 13, 14, 11, 15, 16}));
}

TEST(ContourPanes, PhasesGoToOneOrTwoWindowsAndTheirGrids)
{
    struct Case
    {
        std::vector<int>              phases;
        bool                          wide;
        std::vector<SPaneGrid>        windows;
    };
    const Case cases[] = {
        {{3}, false, {{1, 1, {3}}}},
        {{0, 3}, false, {{1, 2, {0, 3}}}},
        {{0, 3}, true, {{2, 1, {0, 3}}}},
        {{0, 1, 2}, true, {{3, 1, {0, 1, 2}}}},
        {{0, 1, 2, 3}, false, {{1, 2, {0, 1}}, {1, 2, {2, 3}}}},
        {{0, 1, 2, 3, 4}, true, {{3, 1, {0, 1, 2}}, {2, 1, {3, 4}}}},
        {{0, 1, 2, 3, 4}, false, {{1, 3, {0, 1, 2}}, {1, 2, {3, 4}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.phases.size() << " phases, wide " << c.wide);
        const auto groups = CDurenoxDoc::SplitStructurePhases(c.phases);
        ASSERT_EQ(groups.size(), c.windows.size());
        for (std::size_t w = 0; w < groups.size(); ++w)
        {
            const SPaneGrid grid = StructurePaneGrid(groups[w], c.wide);
            EXPECT_EQ(grid.rows, c.windows[w].rows);
            EXPECT_EQ(grid.columns, c.windows[w].columns);
            EXPECT_EQ(grid.codes, c.windows[w].codes);
        }
    }
    // Four phases in one window stand down the first column, then down the second.
    const SPaneGrid square = StructurePaneGrid({0, 1, 2, 3}, true);
    EXPECT_EQ((std::vector<int>{square.At(0, 0), square.At(1, 0), square.At(0, 1), square.At(1, 1)}),
              (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(StructurePaneGrid({}, true).IsEmpty());
    EXPECT_TRUE(StructurePaneGrid({0, 1, 2, 3, 4, 0}, true).IsEmpty());
}

TEST(ContourPanes, NodeWithoutResultTakesTheSmallestValueAndFlagsItsElements)
{
    // Node 4 (the right corner of the first element, the left of the second) has no HV.
    const auto record = twoQuads({300.0, 250.0, 400.0, 320.0, -1.0, 280.0});
    const SPaneModel pane = BuildPaneModel(*record, nodeValues(*record, 5));
    ASSERT_NE(pane.model, nullptr);
    EXPECT_FALSE(pane.anyValid);
    EXPECT_EQ(body(pane).values, (std::vector<double>{300.0, 250.0, 400.0, 320.0, 250.0, 280.0}));
    EXPECT_EQ(body(pane).elements->GetAt(0)->IsExcluded(), 1);
    EXPECT_EQ(body(pane).elements->GetAt(1)->IsExcluded(), 1);

    // A node that only the second element uses flags only that one.
    const auto corner = twoQuads({300.0, 250.0, -1.0, 320.0, 310.0, 280.0});
    const SPaneModel one = BuildPaneModel(*corner, nodeValues(*corner, 5));
    EXPECT_TRUE(one.anyValid);
    EXPECT_EQ(body(one).elements->GetAt(0)->IsExcluded(), 0);
    EXPECT_EQ(body(one).elements->GetAt(1)->IsExcluded(), 1);

    // The result views' model: a scalar field of the blank with outline and value bands, the legend
    // following the values.
    const ContourSpace::CFEMModel& model = *one.model;
    EXPECT_EQ(body(one).type, ContourSpace::CFEMBody::Scalar);
    EXPECT_EQ(body(one).role, 1);
    EXPECT_EQ(body(one).showOutline + body(one).showContourLines, 2);
    EXPECT_EQ(model.valueRangeGiven, 0);
    EXPECT_EQ(model.coordinateSymbolVisible, 0);
    EXPECT_EQ(model.showAll, 1);

    // No value anywhere: every element flagged, negative values at the largest double.
    const auto none = twoQuads({-1.0, -1.0, -1.0, -1.0, -1.0, -1.0});
    const SPaneModel empty = BuildPaneModel(*none, nodeValues(*none, 5));
    EXPECT_FALSE(empty.anyValid);
    EXPECT_EQ(body(empty).values[0], DBL_MAX);
}

TEST(ContourPanes, AnEvenFieldBelowOneReadsUpwardsFromItsValue)
{
    struct Case
    {
        std::vector<double> values;
        int                 given;
        double              minimum, maximum;  ///< when given
    };
    const Case cases[] = {
        {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, 1, 0.0, 1.0},        // ferrite that did not form
        {{0.0, 0.0, -1.0, 0.0, 0.0, 0.0}, 1, 0.0, 1.0},       // a node without result aside
        {{0.4, 0.4, 0.4, 0.4, 0.4, 0.4}, 1, 0.4, 1.4},
        {{100.0, 100.0, 100.0, 100.0, 100.0, 100.0}, 0, 0, 0},  // the plot's (99, 100) reads well
        {{0.0, 0.0, 0.0, 0.5, 0.0, 0.0}, 0, 0, 0},            // not even
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.values[0] << ", " << c.values[2] << ", " << c.values[3]);
        const auto       record = twoQuads(c.values);
        const SPaneModel pane = BuildPaneModel(*record, nodeValues(*record, 5));
        ASSERT_NE(pane.model, nullptr);
        EXPECT_EQ(pane.model->valueRangeGiven, c.given);
        if (c.given)
        {
            EXPECT_DOUBLE_EQ(pane.model->minimum, c.minimum);
            EXPECT_DOUBLE_EQ(pane.model->maximum, c.maximum);
        }
    }
}

TEST(ContourPanes, UnsoundMeshGivesNoModel)
{
    auto record = twoQuads({1, 2, 3, 4, 5, 6});
    record->elements[1]->nodes[2] = 7;  // one past the nodes
    EXPECT_EQ(BuildPaneModel(*record, nodeValues(*record, 5)).model, nullptr);
    EXPECT_EQ(BuildPaneModel(*record, {1.0}).model, nullptr);  // not one value per node
}

TEST(ContourPanes, ModelKindBySourceAndShape)
{
    struct Case
    {
        int source, shape, bodyKind, kind;
    };
    const Case cases[] = {
        {2, kShapeCylinder, 0, 0}, {2, kShapeRing, 0, 0}, {2, kShapeRod, 0, 1},    {2, kShapeBar, 0, 1},
        {2, kShapeRail136RE, 0, 1}, {2, 12, 0, -1},        {3, -1, -1, 1},           {4, -1, -2, 0},
        {4, -1, -1, 1},            {1, kShapeRod, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContourModelKind(c.source, c.shape, c.bodyKind), c.kind)
            << "source " << c.source << " shape " << c.shape << " body " << c.bodyKind;
}

TEST(ContourPanes, StrengthsShowInTheDisplayUnit)
{
    const auto       record = twoQuads({300.0, 250.0, 400.0, 320.0, 310.0, 280.0});
    const SPaneModel pane = BuildPaneModel(*record, nodeValues(*record, 14),
                                           [](double v) { return ConvertStressToDisplay(v, 1); });
    EXPECT_NEAR(body(pane).values[0], 145.037, 1e-9);  // 1000 MPa
    EXPECT_EQ(QuantityScaleTitle(14, 1), CString(L"[kpsi]"));
    EXPECT_EQ(QuantityScaleTitle(11, 1), CString(L"[HRC]"));
    EXPECT_EQ(QuantityTitle(15), CString(L"Mez kluzu"));
    // The section mean of Rm, converted, with the unit.
    const SMeanLabel label = PaneMeanLabel(*record, nullptr, 14, 1);
    EXPECT_EQ(label.offsetX, 220);
    EXPECT_EQ(label.text.Left(16), CString(L"Střední hodnota:"));
    EXPECT_EQ(label.text.Right(5), CString(L" kpsi"));
}

TEST(ContourPanes, TemperedSubtitleNamesTheTemperingOfTheResults)
{
    // The results were tempered 2 h at 600 °C, or along "Regim A"; the body page has been changed
    // since (3 h at 650 °C, "Regim B") without a new run: the titles name what was computed.
    struct SCase
    {
        int            resultMode;
        int            code;
        int            unit;
        const wchar_t* expected;
    } cases[] = {
        {C2DFEMProject25::kSimpleTempering, 9, 0, L"po popouštění - 120 min / 600 °C"},
        {C2DFEMProject25::kSimpleTempering, 16, 1, L"po popouštění - 120 min / 1112 °F"},
        {C2DFEMProject25::kRegimeTempering, 11, 0, L"po popouštění - Regim A"},
        {C2DFEMProject25::kNoTempering, 9, 0, L"po popouštění - "},
        {C2DFEMProject25::kSimpleTempering, 5, 0, L"po kalení"},
    };
    for (const SCase& c : cases)
    {
        const auto record = twoQuads({300.0, 250.0, 400.0, 320.0, 310.0, 280.0});
        record->resultTemperMode = c.resultMode;
        record->resultTemperTime = 2.0;
        record->resultTemperTemperature = 600.0;
        record->temperRegime.name = L"Regim A";
        record->temperMode = c.resultMode == C2DFEMProject25::kSimpleTempering ? C2DFEMProject25::kRegimeTempering
                                                                                : C2DFEMProject25::kSimpleTempering;
        record->temperTime = 3.0;
        record->temperTemperature = 650.0;
        record->regimeName = L"Regim B";
        EXPECT_EQ(QuantitySubtitle(*record, c.code, c.unit), CString(c.expected)) << c.resultMode << " " << c.code;
    }
}

TEST(ContourPanes, ANewDisplayUnitRenewsOnlyThePanesThatShowIt)
{
    // Built in °C and MPa, then the settings change to the units of the case.
    struct SCase
    {
        int      code;
        int      temperature;
        int      stress;
        unsigned renewed;
    } cases[] = {
        {5, 1, 1, kShowsNoUnit},                          // hardness after quenching shows no unit
        {11, 0, 1, kShowsNoUnit},                         // tempered hardness: only its subtitle's °C
        {11, 1, 0, kShowsTemperature},
        {13, 1, 0, kShowsNoUnit},                         // yield after quenching: only MPa
        {13, 0, 1, kShowsStress},
        {16, 1, 1, kShowsTemperature | kShowsStress},     // tempered tensile: both
        {16, 0, 0, kShowsNoUnit},
    };
    for (const SCase& c : cases)
    {
        CShownUnits units;
        {
            CUnitScope built(0, 0);
            EXPECT_EQ(units.Changed(QuantityUnitUses(c.code)), kShowsNoUnit);  // never built
            units.Built();
        }
        CUnitScope now(c.temperature, c.stress);
        EXPECT_EQ(units.Changed(QuantityUnitUses(c.code)), c.renewed) << c.code << " " << c.temperature << c.stress;
        units.Built();
        EXPECT_EQ(units.Changed(QuantityUnitUses(c.code)), kShowsNoUnit);
    }
}

TEST(ContourPanes, RailPaneLabelsTheSampleOrElseTheSection)
{
    auto record = twoQuads({300.0, 250.0, 400.0, 320.0, 310.0, 280.0});
    record->shapeType = kShapeRail60E1;
    CSampleCircle sample;
    sample.hv = 320.6;
    const SMeanLabel label = PaneMeanLabel(*record, &sample, 9, 0);
    EXPECT_EQ(label.text, CString(L"Střední hodnota v místě vzorku: 321 HV"));
    EXPECT_EQ(label.offsetX, 275);
    // Without a valid sample the rail pane shows the mean over the section.
    EXPECT_EQ(PaneMeanLabel(*record, nullptr, 9, 0).offsetX, 220);
}

TEST(ContourPanes, RailSampleIsTheMeanOverTheSampleFilesNodes)
{
    // The .SMP file read here as plain numbers: the nodes in the head's sample circle.
    std::vector<int> listed;
    std::ifstream    smp(dataFolder() / "FEM" / "Profiles" / "Rail60E1000.SMP");
    for (int n; smp >> n;)
        listed.push_back(n);
    ASSERT_GE(listed.size(), 20u);
    const int count = *std::max_element(listed.begin(), listed.end()) + 1;

    C2DFEMProject25 record;
    record.shapeType = kShapeRail60E1;
    record.shape.pointsData = CShape3153::CreatePointsData(kShapeRail60E1, 0);
    ASSERT_NE(record.shape.pointsData, nullptr);
    for (int i = 0; i < count; ++i)
    {
        auto node = std::make_unique<C2DNode23>();
        node->quench.HV = 200.0 + (i * 37) % 101;
        node->quench.Rm = 3.0 * node->quench.HV;
        record.nodes.Add(std::move(node));
    }
    // One listed node without a result does not count.
    record.nodes[listed[0]]->quench.HV = -1.0;
    double hv = 0.0, rm = 0.0;
    for (std::size_t k = 1; k < listed.size(); ++k)
    {
        hv += record.nodes[listed[k]]->quench.HV;
        rm += record.nodes[listed[k]]->quench.Rm;
    }
    hv /= static_cast<double>(listed.size() - 1);
    rm /= static_cast<double>(listed.size() - 1);

    const auto sample = EvaluateRailSample(record, dataFolder());
    ASSERT_NE(sample, nullptr);
    EXPECT_NEAR(sample->hv, hv, 1e-9);
    EXPECT_NEAR(sample->rm, rm, 1e-9);
    EXPECT_EQ(sample->centerX, 0.0253);
    EXPECT_EQ(sample->centerY, 0.159);

    // After tempering the tempered values count.
    for (int n : listed)
        record.nodes[n]->temper.HV = 100.0;
    const auto tempered = EvaluateRailSample(record, dataFolder(), true);
    ASSERT_NE(tempered, nullptr);
    EXPECT_EQ(tempered->hv, 100.0);

    // A record with fewer nodes than the file names: the indexes outside are skipped.
    while (record.nodes.GetSize() > listed[1] + 1)
        record.nodes.RemoveAt(record.nodes.GetSize() - 1);
    const auto partial = EvaluateRailSample(record, dataFolder());
    ASSERT_NE(partial, nullptr);
    double expected = 0.0;
    int    counted = 0;
    for (std::size_t k = 1; k < listed.size(); ++k)
        if (listed[k] < record.nodes.GetSize())
        {
            expected += record.nodes[listed[k]]->quench.HV;
            ++counted;
        }
    EXPECT_NEAR(partial->hv, expected / counted, 1e-9);

    // None left, no result at any node, missing files, another shape: no sample.
    record.nodes.RemoveAll();
    EXPECT_EQ(EvaluateRailSample(record, dataFolder()), nullptr);
    EXPECT_EQ(EvaluateRailSample(record, "/nonexistent"), nullptr);
    record.shapeType = kShapeRod;
    EXPECT_EQ(EvaluateRailSample(record, dataFolder()), nullptr);
}
