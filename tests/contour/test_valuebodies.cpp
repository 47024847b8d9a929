// The bodies that colour a mesh: scalar values, materials, vectors and splines. What Load takes
// from a record, the normalising and its ranges of zero width, the wall strips, the arrows
// after a new colour range, values at points, and properties and stored parts of each kind.
#include "contour/modelgl/bodymaterial.h"
#include "contour/modelgl/bodyscalar.h"
#include "contour/modelgl/bodyspline.h"
#include "contour/modelgl/bodystore.h"
#include "contour/modelgl/bodyvalues.h"
#include "contour/modelgl/bodyvector.h"
#include "platform/archive.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/glfixture.h"
#include "tests/contour/valuerecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ContourSpace;

namespace
{

/// Two triangles over the unit square.
const std::vector<CDblPoint> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<std::vector<unsigned>> kTwoTriangles{{1, 2, 3}, {1, 3, 4}};

std::unique_ptr<CFEMModel> ScalarModel(std::vector<double> aValues, double aMin, double aMax, bool aRangeGiven)
{
    auto record = MeshRecord(CFEMBody::Scalar, kSquare, kTwoTriangles);
    record->values = std::move(aValues);
    record->showContourLines = 1;
    return PlacedModel(std::move(record), aMin, aMax, aRangeGiven);
}

/// Loads record 0 and normalises as the first build of the lists does.
void LoadAndNormalise(CBodyMesh& aBody, CFEMModel& aModel)
{
    aBody.SetWin(PlotWin());
    aBody.Load(&aModel, 0, aModel.placement);
    aBody.WaitPrepared();
    aBody.UpdateWorldCoordinates(true);
}

/// Keeps the value range of every strip handed to it, lower end first as drawn.
class StripRecorder : public IBandSink
{
public:
    void Triangle(const CBandVertex&, const CBandVertex&, const CBandVertex&) override { ++triangles; }
    void Quad(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c, const CBandVertex& d) override
    {
        strips.push_back({a.value, b.value});
        quads.push_back({a, b, c, d});
    }
    std::vector<std::pair<double, double>> strips;
    std::vector<std::vector<CBandVertex>> quads;
    int triangles = 0;
};

CBandVertex Corner(double x, double y, double z, double value)
{
    CBandVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.value = value;
    return v;
}

TEST(SideBands, CutsAWallElementAtTheBandBorders)
{
    struct Case
    {
        std::string name;
        double w0, w1, w2, w3;
        std::vector<std::pair<double, double>> strips;
    };
    const std::vector<Case> cases{
        {"rising across three borders", 0.1, 0.7, 0.7, 0.1, {{0.1, 0.2}, {0.2, 0.4}, {0.4, 0.6}, {0.6, 0.7}}},
        {"falling", 0.9, 0.3, 0.3, 0.9, {{0.9, 0.8}, {0.8, 0.6}, {0.6, 0.4}, {0.4, 0.3}}},
        {"from border to border", 0.0, 1.0, 1.0, 0.0, {{0.0, 0.2}, {0.2, 0.4}, {0.4, 0.6}, {0.6, 0.8}, {0.8, 1.0}}},
        {"ends within 0.2: one strip", 0.2, 0.4, 0.4, 0.2, {{0.2, 0.4}}},
        {"flat", 0.5, 0.5, 0.5, 0.5, {{0.5, 0.5}}},
        {"the two pairs run against each other", 0.1, 0.7, 0.1, 0.7, {}},
        {"a value that is not finite", 0.1, INFINITY, INFINITY, 0.1, {}},
        // A legend range narrowed far inside the values: cut only within 0..1.
        {"far above 1", 0.5, 2000, 2000, 0.5, {{0.5, 0.6}, {0.6, 0.8}, {0.8, 1.0}, {1.0, 2000}}},
        {"falling through both ends", 3, -2, -2, 3,
         {{3, 1}, {1, 0.8}, {0.8, 0.6}, {0.6, 0.4}, {0.4, 0.2}, {0.2, 0}, {0, -2}}},
        {"far values", -1e17, 1e17, 1e17, -1e17,
         {{-1e17, 0}, {0, 0.2}, {0.2, 0.4}, {0.4, 0.6}, {0.6, 0.8}, {0.8, 1}, {1, 1e17}}},
    };
    const CColorManager map;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StripRecorder sink;
        CBodyScalar::FillSideQuadBands(map, Corner(0, 0, 0, c.w0), Corner(3, 0, 0, c.w1), Corner(3, 0, -1, c.w2),
                                       Corner(0, 0, -1, c.w3), sink);
        ASSERT_EQ(sink.strips.size(), c.strips.size());
        for (size_t i = 0; i < c.strips.size(); ++i)
        {
            EXPECT_NEAR(sink.strips[i].first, c.strips[i].first, 1e-9) << i;
            EXPECT_NEAR(sink.strips[i].second, c.strips[i].second, 1e-9) << i;
        }
        EXPECT_EQ(sink.triangles, 0);
    }
}

TEST(SideBands, PlacesEachStripWhereTheWallTakesItsValuesAndColoursItsCorners)
{
    // Along x the value rises from 0.1 at x = 0 to 0.7 at x = 3: level v lies at x = 5 (v - 0.1).
    StripRecorder sink;
    const CColorManager map;
    CBodyScalar::FillSideQuadBands(map, Corner(0, 0, 0, 0.1), Corner(3, 0, 0, 0.7), Corner(3, 2, -1, 0.7),
                                   Corner(0, 2, -1, 0.1), sink);
    ASSERT_EQ(sink.quads.size(), 4u);
    const std::vector<CBandVertex>& second = sink.quads[1];  // 0.2 .. 0.4
    EXPECT_NEAR(second[0].x, 0.5, 1e-9);
    EXPECT_NEAR(second[1].x, 1.5, 1e-9);
    EXPECT_NEAR(second[2].x, 1.5, 1e-9);
    EXPECT_NEAR(second[2].y, 2.0, 1e-9);
    EXPECT_NEAR(second[2].z, -1.0, 1e-9);
    EXPECT_NEAR(second[3].x, 0.5, 1e-9);
    double rgb[3];
    map.ValueToColor(0.4, rgb);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_DOUBLE_EQ(second[1].rgb[k], rgb[k]);
        EXPECT_DOUBLE_EQ(second[2].rgb[k], rgb[k]);
    }
}

TEST(SideBands, WhatLiesOutsideZeroToOneIsFlatGrey)
{
    StripRecorder sink;
    const CColorManager map;
    CBodyScalar::FillSideQuadBands(map, Corner(0, 0, 0, -4), Corner(3, 0, 0, 5), Corner(3, 0, -1, 5),
                                   Corner(0, 0, -1, -4), sink);
    ASSERT_EQ(sink.quads.size(), 7u);
    for (const size_t outside : {size_t(0), size_t(6)})
        for (const CBandVertex& v : sink.quads[outside])
            for (const double c : v.rgb)
                EXPECT_EQ(c, 0.9) << outside;
    double rgb[3];
    map.ValueToColor(0.0, rgb);
    EXPECT_EQ(sink.quads[1][0].rgb[2], rgb[2]);  // the first band starts in the ramp's colour
}

TEST(ValueRanges, WidenWhatWouldDivideByZero)
{
    struct Case
    {
        std::string name;
        double lower, upper;
        bool given;
        double wantLower, wantUpper;
    };
    const std::vector<Case> cases{
        {"a range of zero width", 20, 20, false, 19, 20},
        {"a given range of zero width", 20, 20, true, 19, 20},
        {"narrower than 1e-6", 3, 3 + 5e-7, false, 2 + 5e-7, 3 + 5e-7},
        {"a given narrow range is kept", 3, 3 + 5e-7, true, 3, 3 + 5e-7},
        {"a placement without values", kHugeValue, -kHugeValue, false, 0, 1},
        {"a given placement without values", kHugeValue, -kHugeValue, true, 0, 1},
        {"not a number", NAN, 5, false, 0, 1},
        {"an ordinary range", 20, 850, false, 20, 850},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        double lower = c.lower, upper = c.upper;
        WidenValueRange(lower, upper, c.given);
        EXPECT_DOUBLE_EQ(lower, c.wantLower);
        EXPECT_DOUBLE_EQ(upper, c.wantUpper);
    }
    EXPECT_EQ(VectorScaleUpper(0.0, false), 1.0);
    EXPECT_EQ(VectorScaleUpper(0.0, true), 1.0);
    EXPECT_EQ(VectorScaleUpper(5e-7, false), 1.0);
    EXPECT_EQ(VectorScaleUpper(5e-7, true), 5e-7);
    EXPECT_EQ(VectorScaleUpper(-kHugeValue, true), 1.0);
    EXPECT_EQ(VectorScaleUpper(12.5, false), 12.5);
}

TEST(ScalarBody, LoadTakesTheValuesAndNormalisesThemOverTheModelRange)
{
    struct Case
    {
        std::string name;
        double min, max;
        bool given;
        std::vector<double> values, normalised;
    };
    const std::vector<Case> cases{
        {"ordinary", 20, 820, false, {20, 420, 820, 20}, {0, 0.5, 1, 0}},
        {"below the range is clamped", 100, 500, false, {20, 300, 500, 100}, {0, 0.5, 1, 0}},
        {"a given range is not clamped", 100, 500, true, {20, 300, 500, 100}, {-0.2, 0.5, 1, 0}},
        {"zero width", 20, 20, false, {20, 20, 20, 20}, {1, 1, 1, 1}},
        {"zero width given", 20, 20, true, {20, 20, 19.5, 20}, {1, 1, 0.5, 1}},
        {"a placement without values", kHugeValue, -kHugeValue, true, {0.25, 0.5, 0.75, 1}, {0.25, 0.5, 0.75, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto model = ScalarModel(c.values, c.min, c.max, c.given);
        CBodyScalar body;
        LoadAndNormalise(body, *model);
        EXPECT_TRUE(model->GetBody(0)->values.empty());
        EXPECT_EQ(body.GetValues(), c.values);
        ASSERT_EQ(body.GetNormalisedValues().size(), c.normalised.size());
        for (size_t i = 0; i < c.normalised.size(); ++i)
            EXPECT_NEAR(body.GetNormalisedValues()[i], c.normalised[i], 1e-12) << i;
        CColorRange range;
        body.GetColorRange(&range);
        EXPECT_TRUE(std::isfinite(range.shownLower) && std::isfinite(range.shownUpper));
        EXPECT_LT(range.shownLower, range.shownUpper);
    }
}

TEST(ScalarBody, RenormalisesOverTheShownRangeAndKeepsARecordItRefuses)
{
    auto model = ScalarModel({20, 420, 820, 20}, 20, 820, false);
    CBodyScalar body;
    LoadAndNormalise(body, *model);
    body.SetColorRange(CColorRange::ForData(420, 820));
    EXPECT_EQ(body.GetNormalisedValues(), (std::vector<double>{0, 0, 1, 0}));
    body.SetColorRange(CColorRange::ForData(500, 500));  // zero width: 499 .. 500
    EXPECT_EQ(body.GetNormalisedValues(), (std::vector<double>{0, 0, 1, 0}));
    double min = 0, max = 0;
    body.GetValueRange(&min, &max);
    EXPECT_EQ(min, 20);
    EXPECT_EQ(max, 820);

    // Three values for four nodes: the record check refuses it, the body stays without values.
    auto damaged = ScalarModel({1, 2, 3}, 0, 3, false);
    CBodyScalar refused;
    LoadAndNormalise(refused, *damaged);
    EXPECT_EQ(refused.GetValueCount(), 0);
    EXPECT_EQ(damaged->GetBody(0)->values.size(), 3u);
}

TEST(VectorBody, ArrowsFollowTheColourRange)
{
    // Magnitudes 4, 7.5, 10 and 20 at the four corners, the model's upper value 10.
    auto record = MeshRecord(CFEMBody::Vector, kSquare, kTwoTriangles);
    record->vectorX = {4, 0, -6, 12};
    record->vectorY = {0, 7.5, 8, 16};
    record->showVectors = 1;
    auto model = PlacedModel(std::move(record), 0, 10, false);
    CBodyVector body;
    LoadAndNormalise(body, *model);
    EXPECT_TRUE(model->GetBody(0)->vectorX.empty());
    const double s = 0.3;
    const auto arrowLength = [&](int node) {
        CArrowShape arrow;
        if (!MakeArrow(s, 0, 0, body.GetDisplayU(node), body.GetDisplayV(node), false, &arrow))
            return -1.0;
        return std::hypot(arrow.shaft[1][0], arrow.shaft[1][1]);
    };
    EXPECT_NEAR(arrowLength(0), 0.4 * s, 1e-12);
    EXPECT_NEAR(arrowLength(2), s, 1e-12);   // the upper value: the full shaft
    EXPECT_EQ(arrowLength(3), -1.0);         // twice the upper value: not drawn
    CColorRange range;
    body.GetColorRange(&range);
    EXPECT_EQ(range.lowerLimit, 0.0);
    EXPECT_EQ(range.shownUpper, 10.0);

    body.SetColorRange(CColorRange::ForData(5, 10));
    EXPECT_EQ(arrowLength(0), -1.0);          // below the shown range: no arrow
    EXPECT_NEAR(arrowLength(1), s / 2, 1e-12);  // 7.5 of 5 .. 10: half the shaft
    EXPECT_NEAR(body.GetDisplayU(1), 0.0, 1e-12);  // still pointing along y
    EXPECT_NEAR(arrowLength(2), s, 1e-12);

    body.SetColorRange(CColorRange::ForData(10, 10));  // zero width: 9 .. 10
    EXPECT_NEAR(arrowLength(2), s, 1e-12);
    EXPECT_EQ(arrowLength(1), -1.0);
}

TEST(VectorBody, ScalesAgainstOneWithoutAnUpperValue)
{
    for (bool given : {false, true})
    {
        auto record = MeshRecord(CFEMBody::Vector, kSquare, kTwoTriangles);
        record->vectorX = {0.5, 0, 0, 0};
        record->vectorY = {0, 0, 0, 0};
        auto model = PlacedModel(std::move(record), 0, 0, given);
        CBodyVector body;
        LoadAndNormalise(body, *model);
        EXPECT_DOUBLE_EQ(body.GetDisplayU(0), 0.5) << given;
    }
}

TEST(VectorArrow, HasAFixedHeadBeyondItsShaft)
{
    CArrowShape arrow;
    ASSERT_TRUE(MakeArrow(0.3, 1, 2, 0, 0.5, false, &arrow));  // pointing up, half length
    EXPECT_NEAR(arrow.shaft[1][0], 1.0, 1e-12);
    EXPECT_NEAR(arrow.shaft[1][1], 2.15, 1e-12);
    EXPECT_EQ(arrow.headCorners, 3);
    EXPECT_NEAR(arrow.head[1][1], 2.25, 1e-12);                          // s / 3 beyond the shaft
    EXPECT_NEAR(std::abs(arrow.head[0][0] - arrow.head[2][0]), 0.05, 1e-12);  // s / 6 wide
    ASSERT_TRUE(MakeArrow(0.3, 1, 2, 0.6, 0.8, true, &arrow));
    EXPECT_EQ(arrow.headCorners, 6);
    EXPECT_NEAR(arrow.shaft[1][2], 1.0, 1e-12);  // upright to the magnitude
    EXPECT_FALSE(MakeArrow(0.3, 0, 0, 0, 0, false, &arrow));
}

/// f(x, y) at the element's nodes, interpolated at p through ShapeWeightsAt.
double Interpolated(const CMeshElement& aElement, const CMeshNodes& aNodes, CDblPoint p,
                    const std::function<double(double, double)>& f)
{
    double weights[kMaxValueNodes];
    unsigned nodes[kMaxValueNodes];
    const int n = ShapeWeightsAt(aElement, aNodes, p, weights, nodes);
    double value = 0;
    for (int i = 0; i < n; ++i)
        value += weights[i] * f(aNodes.GetPoint(int(nodes[i])).x, aNodes.GetPoint(int(nodes[i])).y);
    return value;
}

TEST(ValuesAtPoints, ElementsReproduceTheFieldsTheirShapesHold)
{
    const auto linear = [](double x, double y) { return 2 * x - 3 * y + 1; };
    const auto quadratic = [](double x, double y) { return x * x + x * y - 2 * y * y + x; };
    struct Case
    {
        std::string name;
        std::vector<CDblPoint> nodes;
        std::vector<unsigned> cell;
        std::function<double(double, double)> field;
        CDblPoint at;
    };
    const std::vector<Case> cases{
        {"triangle, linear", {{0, 0}, {2, 0.5}, {0.5, 1.5}}, {1, 2, 3}, linear, {0.7, 0.6}},
        {"triangle numbered clockwise", {{0, 0}, {0.5, 1.5}, {2, 0.5}}, {1, 2, 3}, linear, {0.7, 0.6}},
        {"quadrilateral, not a parallelogram", {{0, 0}, {2, 0}, {2.5, 1.8}, {-0.3, 1}}, {1, 2, 3, 4}, linear,
         {1.1, 0.9}},
        {"6-node triangle, quadratic", {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}}, {1, 2, 3, 4, 5, 6},
         quadratic, {0.6, 0.7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto record = MeshRecord(CFEMBody::Scalar, c.nodes, {c.cell});
        EXPECT_NEAR(Interpolated(*record->elements->GetAt(0), *record->nodes, c.at, c.field),
                    c.field(c.at.x, c.at.y), 1e-9);
    }
}

TEST(ValuesAtPoints, ScalarAndVectorBodiesInterpolateInsideATriangle)
{
    // A linear temperature and a linear vector field over the two triangles of the square.
    auto model = ScalarModel({100, 300, 600, 400}, 100, 600, false);
    CBodyScalar scalar;
    LoadAndNormalise(scalar, *model);
    ASSERT_NE(scalar.GetWorldNodes(), nullptr);
    const CMeshNodes& world = *scalar.GetWorldNodes();
    // World images of the model points: the value 100 + 200 x + 300 y at model (x, y).
    const auto at = [&](double x, double y) {
        const CDblPoint a = world.GetPoint(0), b = world.GetPoint(2);
        return CDblPoint(a.x + x * (b.x - a.x), a.y + y * (b.y - a.y));
    };
    EXPECT_NEAR(scalar.GetValueInTriangle(0, at(0.75, 0.25)), 100 + 150 + 75, 1e-9);
    EXPECT_NEAR(scalar.GetValueAt(1, at(0.25, 0.5)), 100 + 50 + 150, 1e-9);

    auto record = MeshRecord(CFEMBody::Vector, kSquare, kTwoTriangles);
    record->vectorX = {3, 3, 3, 3};
    record->vectorY = {0, 0, 8, 8};  // y component 8 y
    auto vectorModel = PlacedModel(std::move(record), 0, 10, false);
    CBodyVector vector;
    LoadAndNormalise(vector, *vectorModel);
    EXPECT_NEAR(vector.GetValueInTriangle(0, at(0.75, 0.5)), 5.0, 1e-9);  // |(3, 4)|
}

TEST(ValuesAtPoints, ATurnedBodyAnswersForThePointWhereItIsDrawn)
{
    auto model = ScalarModel({100, 300, 600, 400}, 100, 600, false);
    CBodyScalar body;
    LoadAndNormalise(body, *model);
    body.SetReferencePoint({0.5, 0.5});
    body.SetAngle(90);
    // Model point (0.75, 0.25), value 100 + 150 + 75, drawn turned by 90 degrees about the centre.
    const CDblPoint c = body.GetRotationCentre();
    const CDblPoint q = body.ModelToView({0.75, 0.25});
    const CDblPoint drawn(c.x - (q.y - c.y), c.y + (q.x - c.x));
    EXPECT_NEAR(body.GetValueAtPoint(drawn), 325, 1e-9);
}

TEST(ScalarBody, WallsTakeTheValuesOfTheirRingNodes)
{
    const CSim3DPlane extrusion(0.5);
    const CSim3DRotate revolution(0, 270, 6);
    // The square's outline is one ring of its four nodes: two rings extruded, seven revolved.
    for (const auto& [view, rings] : {std::pair<const CSim3DBase*, int>{&extrusion, 2}, {&revolution, 7}})
    {
        SCOPED_TRACE(rings);
        auto model = ScalarModel({100, 300, 600, 400}, 100, 600, false);
        CBodyScalar body;
        body.Set3DView(view);
        LoadAndNormalise(body, *model);
        const std::vector<double>& side = body.GetSideValues();
        ASSERT_EQ(side.size(), size_t(4 * rings));
        std::vector<double> ring(side.begin(), side.begin() + 4);
        for (int r = 1; r < rings; ++r)
            EXPECT_TRUE(std::equal(ring.begin(), ring.end(), side.begin() + 4 * r)) << r;
        std::sort(ring.begin(), ring.end());
        EXPECT_EQ(ring, (std::vector<double>{100, 300, 400, 600}));
        for (size_t k = 0; k < side.size(); ++k)
            EXPECT_DOUBLE_EQ(body.GetSideNormalisedValues()[k], (side[k] - 100) / 500);

        // A new colour range renormalises the walls without clamping.
        body.SetColorRange(CColorRange::ForData(200, 400));
        for (size_t k = 0; k < side.size(); ++k)
            EXPECT_DOUBLE_EQ(body.GetSideNormalisedValues()[k], (side[k] - 200) / 200);
    }
}

TEST(MaterialBody, WallsTakeTheMaterialOfTheElementBehindEachOutlineEdge)
{
    const CSim3DPlane extrusion(0.5);
    const CSim3DRotate revolution(0, 360, 6);
    // One outline ring of four positions: four wall elements extruded, 4 x 6 revolved.
    for (const auto& [view, steps] : {std::pair<const CSim3DBase*, int>{&extrusion, 1}, {&revolution, 6}})
    {
        SCOPED_TRACE(steps);
        auto record = MeshRecord(CFEMBody::Material, kSquare, kTwoTriangles);
        record->materials = {7, 3};
        auto model = PlacedModel(std::move(record), 0, 1, false);
        CBodyMaterial body;
        body.Set3DView(view);
        LoadAndNormalise(body, *model);
        const std::vector<int>& side = body.GetSideMaterials();
        ASSERT_EQ(side.size(), size_t(4 * steps));
        std::vector<int> ring(side.begin(), side.begin() + 4);
        for (int k = 1; k < steps; ++k)
            EXPECT_TRUE(std::equal(ring.begin(), ring.end(), side.begin() + 4 * k)) << k;
        std::sort(ring.begin(), ring.end());
        EXPECT_EQ(ring, (std::vector<int>{3, 3, 7, 7}));  // each triangle lies behind two sides
    }
}

/// Stores aBody and loads the bytes into aBack.
void RoundTrip(CBodyMesh& aBody, CBodyMesh& aBack)
{
    CArchive out;
    aBody.Serialize(out);
    CArchive in(out.TakeBuffer());
    aBack.Serialize(in);
}

TEST(ValueBodies, EachKindTakesItsLayerSwitchAndKeepsItThroughPropertiesAndStoringButNothingOfARefusedRecord)
{
    struct Case
    {
        std::string name;
        std::function<std::unique_ptr<CBodyMesh>()> make;
        int kind;
        std::function<void(CFEMBody&)> fill;     ///< the collection, the switch off
        std::function<bool(const CFEMBody&)> taken;
        std::function<int(const CBodyProperties&)> shown;
    };
    const std::vector<Case> cases{
        {"scalar", [] { return std::make_unique<CBodyScalar>(); }, kKindScalar,
         [](CFEMBody& r) { r.values = {1, 2, 3, 4}; r.showContourLines = 0; },
         [](const CFEMBody& r) { return r.values.empty(); },
         [](const CBodyProperties& p) { return p.showContourLines; }},
        {"vector", [] { return std::make_unique<CBodyVector>(); }, kKindVector,
         [](CFEMBody& r) { r.vectorX = {1, 2, 3, 4}; r.vectorY = {0, 0, 0, 1}; r.showVectors = 0; },
         [](const CFEMBody& r) { return r.vectorX.empty() && r.vectorY.empty(); },
         [](const CBodyProperties& p) { return p.showVectors; }},
        {"material", [] { return std::make_unique<CBodyMaterial>(); }, kKindMaterial,
         [](CFEMBody& r) { r.materials = {0, 1}; r.showMaterials = 0; },
         [](const CFEMBody& r) { return r.materials.empty(); },
         [](const CBodyProperties& p) { return p.showMaterials; }},
        {"spline", [] { return std::make_unique<CBodySpline>(); }, kKindSpline,
         [](CFEMBody& r) {
             r.splines = std::make_unique<CSplines>();
             auto s = std::make_unique<CSpline>();
             s->AddPoint({0, 0});
             s->AddPoint({1, 1});
             r.splines->Add(std::move(s));
             r.showSplines = 0;
         },
         [](const CFEMBody& r) { return r.splines == nullptr; },
         [](const CBodyProperties& p) { return p.showSplines; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto record = MeshRecord(CFEMBody::Scalar, kSquare, kTwoTriangles);
        c.fill(*record);
        for (std::unique_ptr<CSplines>* grid : {&record->gridH, &record->gridV})
        {
            *grid = std::make_unique<CSplines>();
            (*grid)->Add(std::make_unique<CSpline>());
        }
        auto model = PlacedModel(std::move(record), 1, 4, false);
        std::unique_ptr<CBodyMesh> body = c.make();
        EXPECT_TRUE(body->IsType(kKindAnyBody) && body->IsType(kKindMesh) && body->IsType(c.kind));
        EXPECT_FALSE(body->IsType(c.kind == kKindScalar ? kKindVector : kKindScalar));
        body->SetLayerFlag(true);
        LoadAndNormalise(*body, *model);
        EXPECT_TRUE(c.taken(*model->GetBody(0)));
        EXPECT_FALSE(body->GetLayerFlag());
        EXPECT_FALSE(body->HasValues());

        CBodyProperties props;
        body->StoreProperties(&props);
        EXPECT_EQ(c.shown(props), 0);
        props.showContourLines = props.showVectors = props.showMaterials = props.showSplines = 1;
        // The mesh's settings, each unlike a new record's.
        props.showElements = props.showOutline = props.showNodes = props.showFill = 1;
        props.showGridH = props.showGridV = 1;
        props.fillColour = RGB(1, 2, 3);
        props.outlineColour = RGB(4, 5, 6);
        props.gridHColour = RGB(7, 8, 9);
        props.gridVColour = RGB(10, 11, 12);
        body->ApplyProperties(&props);
        EXPECT_TRUE(body->GetLayerFlag());
        EXPECT_TRUE(body->HasValues());
        body->SetVisible(false);
        // Its store operation writes the mesh's settings and its own switch back into a record,
        // no other kind's.
        CFEMBody stored;
        StoreBodyDisplay(stored, *body);
        EXPECT_EQ(std::vector<int>({stored.visible, stored.showElements, stored.showOutline, stored.showNodes,
                                    stored.showFill, stored.showGridH, stored.showGridV}),
                  std::vector<int>({0, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(std::vector<COLORREF>({stored.fillColour, stored.outlineColour, stored.gridHColour, stored.gridVColour}),
                  std::vector<COLORREF>({RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
        CBodyProperties storedSwitches;
        storedSwitches.showContourLines = stored.showContourLines;
        storedSwitches.showVectors = stored.showVectors;
        storedSwitches.showMaterials = stored.showMaterials;
        storedSwitches.showSplines = stored.showSplines;
        EXPECT_EQ(c.shown(storedSwitches), 1);
        EXPECT_EQ(stored.showContourLines + stored.showVectors + stored.showMaterials + stored.showSplines, 1);

        std::unique_ptr<CBodyMesh> back = c.make();
        back->SetLayerFlag(false);
        RoundTrip(*body, *back);
        EXPECT_TRUE(back->GetLayerFlag());
        body->SetLayerFlag(false);
        RoundTrip(*body, *back);
        EXPECT_FALSE(back->GetLayerFlag());

        // A record the check refuses (a node that is not a number) keeps its collection.
        auto damagedRecord = MeshRecord(CFEMBody::Scalar, kSquare, kTwoTriangles);
        c.fill(*damagedRecord);
        auto damaged = PlacedModel(std::move(damagedRecord), 1, 4, false);
        damaged->GetBody(0)->nodes->GetAt(2)->SetXY(std::nan(""), 1);
        std::unique_ptr<CBodyMesh> refused = c.make();
        LoadAndNormalise(*refused, *damaged);
        EXPECT_FALSE(refused->GetLoadError().empty());
        EXPECT_FALSE(c.taken(*damaged->GetBody(0)));
    }
}

TEST(SplineBody, MapsItsSplinesLikeTheNodesAndStoresItsColour)
{
    auto record = MeshRecord(CFEMBody::Spline, kSquare, kTwoTriangles);
    record->splines = std::make_unique<CSplines>();
    auto spline = std::make_unique<CSpline>();
    spline->AddPoint({0, 0});
    spline->AddPoint({1, 0.5});
    record->splines->Add(std::move(spline));
    record->showSplines = 1;
    auto model = PlacedModel(std::move(record), 0, 1, false);
    CBodySpline body;
    LoadAndNormalise(body, *model);
    ASSERT_EQ(body.GetDrawnSplines().GetCount(), 1);
    const CDblPoint drawn = body.GetDrawnSplines().GetAt(0)->GetPoint(1);
    const CDblPoint want = body.ModelToView({1, 0.5});
    EXPECT_DOUBLE_EQ(drawn.x, want.x);
    EXPECT_DOUBLE_EQ(drawn.y, want.y);
    EXPECT_EQ(body.GetSourceSplines().GetAt(0)->GetPoint(1).y, 0.5);

    body.SetSplineColour(0x3366CC);
    CBodySpline back;
    RoundTrip(body, back);
    EXPECT_EQ(back.GetSplineColour(), COLORREF(0x3366CC));
    CBodyProperties props;
    back.StoreProperties(&props);
    EXPECT_EQ(props.splineColour, COLORREF(0x3366CC));
    EXPECT_EQ(props.hasSplines, 0);  // a body loaded from a stored plot has no record splines

    // A record without splines: nothing to show, and the properties say so.
    auto bare = PlacedModel(MeshRecord(CFEMBody::Spline, kSquare, kTwoTriangles), 0, 1, false);
    bare->GetBody(0)->showSplines = 1;
    CBodySpline empty;
    LoadAndNormalise(empty, *bare);
    empty.StoreProperties(&props);
    EXPECT_EQ(props.hasSplines, 0);
    EXPECT_EQ(props.showSplines, 0);
}

TEST(MaterialBody, FindsTheElementBehindAnEdgeAndDrawsUnknownMaterialsWhite)
{
    auto record = MeshRecord(CFEMBody::Material, kSquare, kTwoTriangles);
    record->materials = {7, 3};
    auto model = PlacedModel(std::move(record), 0, 1, false);
    CBodyMaterial body;
    CColorManager table;
    table.AddColor(3, L"jádro", 0x0000FF);
    table.SetIndexSize(4);
    table.SetIndex(3, 0);
    body.SetColorManager(table);
    LoadAndNormalise(body, *model);
    EXPECT_EQ(body.GetElementMaterials(), (std::vector<int>{7, 3}));
    EXPECT_EQ(body.FindElementWithEdge(0, 1), 0);
    EXPECT_EQ(body.FindElementWithEdge(3, 2), 1);
    EXPECT_EQ(body.FindElementWithEdge(2, 0), 0);  // the shared diagonal: the first element
    EXPECT_EQ(body.FindElementWithEdge(1, 3), -1);
    EXPECT_EQ(body.MaterialColour(3), COLORREF(0x0000FF));
    EXPECT_EQ(body.MaterialColour(-1), COLORREF(0xFFFFFF));
    EXPECT_EQ(body.MaterialColour(7), COLORREF(0xFFFFFF));  // outside the table's index map
}

} // namespace
