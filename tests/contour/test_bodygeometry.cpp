// The geometry body: what it takes from its record, where its size starts, its stored part and
// property record, the mapped 3D depth and axis, and what it draws.
#include "contour/model/femmodel.h"
#include "contour/modelgl/bodygeometry.h"
#include "contour/modelgl/bodystore.h"
#include "platform/archive.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/glfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{

constexpr double kPi = 3.141592653589793;

/// Points 0 (1, 1), 1 (2, 1), 2 (1, 2), 3 (3, 0.5), 4 (3, 2.5); polyline 3-4; a quarter arc
/// about point 0 of radius 1 from point 1 to point 2 with the given segment count; a circle of
/// radius 0.5 about point 0.
std::unique_ptr<CGeometry> MakeGeometry(int aArcSegments)
{
    auto g = std::make_unique<CGeometry>();
    for (auto [x, y] : {std::pair{1.0, 1.0}, {2.0, 1.0}, {1.0, 2.0}, {3.0, 0.5}, {3.0, 2.5}})
        g->points.Add(std::make_unique<CGeometryPoint>(CGeometryPoint{x, y}));
    auto line = std::make_unique<CGeometryPolyLine>();
    line->Add(3);
    line->Add(4);
    g->polylines.Add(std::move(line));
    g->arcs.Add(std::make_unique<CGeometryArc>(CGeometryArc{1.0, 0.0, kPi / 2, 1, 2, 0, aArcSegments}));
    g->circles.Add(std::make_unique<CGeometryCircle>(CGeometryCircle{0, 0.5}));
    return g;
}

/// A model of one geometry record placed over [0, 4] x [0, 3], which fills an 800 x 600 plot.
std::unique_ptr<CFEMModel> MakeModel(std::unique_ptr<CGeometry> aGeometry)
{
    auto model = std::make_unique<CFEMModel>();
    auto record = std::make_unique<CFEMBody>();
    record->type = CFEMBody::Geometry;
    record->name = L"Řez";
    record->geometry = std::move(aGeometry);
    record->showPoints = 0;
    record->showLines = record->showArcs = record->showCircles = 1;
    record->lineColour = RGB(0, 255, 0);
    record->arcColour = RGB(255, 0, 0);
    record->circleColour = RGB(255, 255, 255);
    model->AddBody(std::move(record));
    model->placement[CBodySize::MaxX] = 4;
    model->placement[CBodySize::MaxY] = 3;
    return model;
}

/// A geometry body loaded from record 0 of aModel on a fake plot.
struct LoadedBody
{
    explicit LoadedBody(CFEMModel& aModel)
    {
        body.SetManager(&host);
        body.SetWin(PlotWin());
        body.Load(&aModel, 0, aModel.placement);
    }
    FakePlotHost  host;
    CBodyGeometry body;
};

TEST(GeometryBody, TakesTheRecordsGeometryAndStartsItsSizeAtTheAxis)
{
    auto model = MakeModel(MakeGeometry(6));
    LoadedBody loaded(*model);
    const CBodyGeometry& body = loaded.body;
    EXPECT_EQ(model->GetBody(0)->geometry, nullptr);
    ASSERT_NE(body.GetSourceGeometry(), nullptr);
    EXPECT_EQ(body.GetName(), CString(L"Řez"));
    EXPECT_FALSE(body.GetShowPoints());
    EXPECT_TRUE(body.GetShowArcs());

    double size[10];
    body.GetBodySize(size);
    // All geometry lies at x >= 1 (world -2/3 and beyond), yet the size starts at 0.
    EXPECT_EQ(size[CBodySize::MinX], 0.0);
    EXPECT_NEAR(size[CBodySize::MaxX], 3 * 2.0 / 3 - 4.0 / 3, 1e-12);
    EXPECT_NEAR(size[CBodySize::MinY], 0.5 * 2.0 / 3 - 1, 1e-12);
    EXPECT_NEAR(size[CBodySize::MaxY], 2.5 * 2.0 / 3 - 1, 1e-12);
    EXPECT_EQ(size[CBodySize::MaxValue], 1.0);
    // The drawn arc's radius follows the fitting scale; the model extents stay in model units.
    EXPECT_NEAR(body.GetDrawnGeometry()->GetArc(0)->radius, 2.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(body.GetMinX(), 1.0);
    EXPECT_DOUBLE_EQ(body.GetMaxX(), 3.0);
}

TEST(GeometryBody, ARecordWithABrokenIndexLeavesTheBodyEmpty)
{
    auto geometry = MakeGeometry(6);
    geometry->polylines.GetAt(0)->Add(99);
    auto model = MakeModel(std::move(geometry));
    LoadedBody loaded(*model);
    EXPECT_EQ(loaded.body.GetSourceGeometry(), nullptr);
    EXPECT_EQ(loaded.body.GetMinX(), kHugeValue);
    CBodyProperties props;
    loaded.body.StoreProperties(&props);
    EXPECT_EQ(props.hasLines, 0);
}

TEST(GeometryBody, StoresColoursBeforeSwitchesAndReadsThemBack)
{
    auto model = MakeModel(MakeGeometry(6));
    LoadedBody loaded(*model);
    CArchive out;
    loaded.body.Serialize(out);
    const size_t bodyPart = 4 + (3 + 1 + 2 * 3) + 8 + 4;
    ASSERT_EQ(out.Buffer().size(), bodyPart + 8 * 4u);
    const auto int32At = [&](size_t k) {
        std::int32_t v = 0;
        std::memcpy(&v, &out.Buffer()[bodyPart + 4 * k], 4);
        return v;
    };
    EXPECT_EQ(int32At(1), std::int32_t(RGB(0, 255, 0)));
    EXPECT_EQ(int32At(3), std::int32_t(RGB(255, 255, 255)));
    EXPECT_EQ(int32At(4), 0);  // points hidden
    EXPECT_EQ(int32At(5), 1);

    CArchive in(out.TakeBuffer());
    CBodyGeometry back;
    back.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    CBodyProperties a, b;
    loaded.body.StoreProperties(&a);
    back.SetShowPoints(false);
    back.StoreProperties(&b);
    EXPECT_EQ(b.lineColour, a.lineColour);
    EXPECT_EQ(b.arcColour, a.arcColour);
    EXPECT_EQ(b.circleColour, a.circleColour);
    EXPECT_EQ(back.GetName(), CString(L"Řez"));
}

TEST(GeometryBody, PropertiesReportWhatTheGeometryHoldsAndComeBack)
{
    auto geometry = MakeGeometry(6);
    geometry->circles.RemoveAll();
    auto model = MakeModel(std::move(geometry));
    LoadedBody loaded(*model);
    CBodyProperties props;
    loaded.body.StoreProperties(&props);
    EXPECT_EQ(props.typeCode, 5);
    EXPECT_EQ(props.hasPoints, 1);
    EXPECT_EQ(props.showPoints, 0);  // switched off
    EXPECT_EQ(props.hasCircles, 0);
    EXPECT_EQ(props.showCircles, 0);  // on, but there are none
    EXPECT_EQ(props.showArcs, 1);

    props.showPoints = 1;
    props.pointColour = RGB(1, 2, 3);
    props.angle = 30;
    CBodyGeometry other;
    other.ApplyProperties(&props);
    CBodyProperties back;
    other.StoreProperties(&back);
    EXPECT_EQ(back.pointColour, RGB(1, 2, 3));
    EXPECT_EQ(back.angle, 30);
    EXPECT_TRUE(other.GetShowPoints());

    // Stored into a record: visibility, colours and switches of the geometry, nothing of a mesh.
    props.visible = 0;
    props.lineColour = RGB(4, 5, 6);
    props.arcColour = RGB(7, 8, 9);
    props.circleColour = RGB(10, 11, 12);
    loaded.body.ApplyProperties(&props);
    CFEMBody record;
    record.fillColour = RGB(99, 99, 99);
    StoreBodyDisplay(record, loaded.body);
    EXPECT_EQ(std::vector<int>({record.visible, record.showPoints, record.showLines, record.showArcs,
                                record.showCircles, record.showElements}),
              std::vector<int>({0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(std::vector<COLORREF>({record.pointColour, record.lineColour, record.arcColour, record.circleColour,
                                     record.fillColour}),
              std::vector<COLORREF>({RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12), RGB(99, 99, 99)}));
}

TEST(GeometryBody, ThreeDViewsUseTheMappedDepthAndAxis)
{
    auto model = MakeModel(MakeGeometry(6));
    LoadedBody loaded(*model);
    CSim3DPlane plane(1.5);
    loaded.body.Set3DView(&plane);
    loaded.body.Rebuild();
    EXPECT_NEAR(loaded.body.Get3DDepth(), 1.5 * 2.0 / 3, 1e-12);
    CSim3DRotate turn(0, 270, 12);
    loaded.body.Set3DView(&turn);
    loaded.body.Rebuild();
    // Model x = 0 is the left edge of the plot.
    EXPECT_NEAR(loaded.body.Get3DOffset(), -4.0 / 3, 1e-12);
}

TEST(GeometryBody, CopyBodyFromTakesTheBodyPartButNotTheGeometry)
{
    auto model = MakeModel(MakeGeometry(6));
    LoadedBody loaded(*model);
    loaded.body.SetAngle(15);
    CSim3DPlane plane(2);
    loaded.body.Set3DView(&plane);
    CBodyGeometry copy;
    copy.CopyBodyFrom(loaded.body);
    EXPECT_EQ(copy.GetAngle(), 15);
    EXPECT_EQ(copy.GetName(), CString(L"Řez"));
    EXPECT_EQ(copy.GetSourceGeometry(), nullptr);
    ASSERT_NE(copy.Get3DView(), nullptr);
    EXPECT_NE(copy.Get3DView(), loaded.body.Get3DView());  // its own copy
    CBodyGeometry flat;
    copy.CopyBodyFrom(flat);
    EXPECT_EQ(copy.Get3DView(), nullptr);
}

/// The plot's normalised plane on the 800 x 600 picture, black.
class GeometryPixels : public GlFixture
{
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        ShowPlotPlane(0);
    }
    /// Any pixel within 2 of the world point (x, y) that is not black.
    bool LitNearWorld(const std::vector<unsigned char>& aRgb, double x, double y) const
    {
        const int px = int((x + 4.0 / 3) * 300), py = int((y + 1) * 300);  // rows from the bottom
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const size_t at = (size_t(py + dy) * kWidth + (px + dx)) * 3;
                if (aRgb[at] || aRgb[at + 1] || aRgb[at + 2])
                    return true;
            }
        return false;
    }
    /// The same at the model point (x, y), placed flat.
    bool LitNear(const std::vector<unsigned char>& aRgb, double x, double y) const
    {
        return LitNearWorld(aRgb, x * 2 / 3 - 4.0 / 3, y * 2 / 3 - 1);
    }
};

TEST_F(GeometryPixels, AnArcWithoutSegmentCountIsDrawnAndCirclesNeverAre)
{
    auto model = MakeModel(MakeGeometry(0));
    LoadedBody loaded(*model);
    loaded.body.Draw();
    const auto rgb = ReadPixels();
    for (double a : {0.3, 0.8, 1.2})
        EXPECT_TRUE(LitNear(rgb, 1 + std::cos(a), 1 + std::sin(a))) << a;
    EXPECT_TRUE(LitNear(rgb, 3, 1.5));  // the polyline
    for (double a : {0.0, 1.5, 3.0, 4.5})
        EXPECT_FALSE(LitNear(rgb, 1 + 0.5 * std::cos(a), 1 + 0.5 * std::sin(a))) << a;
}

TEST_F(GeometryPixels, AFullTurnDrawsNothingAndAnyOtherSweepDrawsBothEnds)
{
    auto model = MakeModel(MakeGeometry(6));
    LoadedBody loaded(*model);
    // A point of the arc lies 4/3 - 0.202 right of the axis (world x -4/3), at world y 0.145;
    // revolved, the axis is moved to x = 0.
    const double x = (1 + std::cos(0.8)) * 2 / 3 - 4.0 / 3 + 4.0 / 3, y = (1 + std::sin(0.8)) * 2 / 3 - 1;
    CSim3DRotate full(0, 360, 12);
    loaded.body.Set3DView(&full);
    loaded.body.Rebuild();
    loaded.body.Draw();
    auto rgb = ReadPixels();
    EXPECT_FALSE(LitNearWorld(rgb, x, y));
    EXPECT_FALSE(LitNearWorld(rgb, -x, y));

    CSim3DRotate half(0, 180, 12);
    loaded.body.Set3DView(&half);
    loaded.body.Rebuild();
    loaded.body.Draw();
    rgb = ReadPixels();
    EXPECT_TRUE(LitNearWorld(rgb, x, y));
    EXPECT_TRUE(LitNearWorld(rgb, -x, y));
}

} // namespace
