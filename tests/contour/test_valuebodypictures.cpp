// The value bodies drawn headless: a quenched round bar's temperature (hot core, cool rim)
// flat, as a relief, extruded and revolved, its case-hardened rim as materials, and its heat
// flux as arrows. Each picture is checked for its colours and written as a screenshot.
#include "contour/modelgl/bodymaterial.h"
#include "contour/modelgl/bodyscalar.h"
#include "contour/modelgl/bodyvector.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/glfixture.h"
#include "tests/contour/valuerecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{

constexpr double kRadius = 20.0;   ///< mm
constexpr double kLength = 60.0;   ///< mm, of the half section
constexpr double kCoreC = 780.0;   ///< core temperature some seconds into the quench
constexpr double kRimC = 180.0;    ///< surface temperature

/// Temperature of the bar's cross-section at radius r: parabolic from core to rim.
double CrossSectionC(double x, double y)
{
    const double q = (x * x + y * y) / (kRadius * kRadius);
    return kRimC + (kCoreC - kRimC) * (1.0 - q);
}

/// Temperature of the axial half section (x = r, y along the bar): the ends cool too.
double HalfSectionC(double r, double y)
{
    const double a = r / kRadius, b = (2.0 * y - kLength) / kLength;
    return kRimC + (kCoreC - kRimC) * (1.0 - 0.8 * a * a) * (1.0 - 0.8 * b * b);
}

struct MeshData
{
    std::vector<CDblPoint> nodes;
    std::vector<std::vector<unsigned>> cells;  ///< node numbers from 1
};

/// Quadrilaterals on a grid of aCols x aRows cells, node (i, j) placed by aPlace(u, v) with u, v
/// running over [0, 1].
MeshData Grid(int aCols, int aRows, const std::function<CDblPoint(double, double)>& aPlace)
{
    MeshData m;
    for (int j = 0; j <= aRows; ++j)
        for (int i = 0; i <= aCols; ++i)
            m.nodes.push_back(aPlace(double(i) / aCols, double(j) / aRows));
    for (int j = 0; j < aRows; ++j)
        for (int i = 0; i < aCols; ++i)
        {
            const unsigned n = unsigned(j * (aCols + 1) + i) + 1;
            m.cells.push_back({n, n + 1, n + 1 + unsigned(aCols + 1), n + unsigned(aCols + 1)});
        }
    return m;
}

/// The bar's cross-section: a square grid whose concentric squares are mapped onto concentric
/// circles, so that rings of elements follow the rim.
MeshData CrossSection(int aCells)
{
    return Grid(aCells, aCells, [](double u, double v) {
        const double a = 2 * u - 1, b = 2 * v - 1;
        const double d = std::hypot(a, b);
        const double r = kRadius * std::max(std::abs(a), std::abs(b));
        return d == 0 ? CDblPoint(0, 0) : CDblPoint(r * a / d, r * b / d);
    });
}

/// The axial half section: radius 0 .. R across, 0 .. L along.
MeshData HalfSection()
{
    return Grid(8, 20, [](double u, double v) { return CDblPoint(kRadius * u, kLength * v); });
}

/// A model of one record of aType over aMesh with its outline shown, placed by its nodes' box
/// and [aMin, aMax].
std::unique_ptr<CFEMModel> ModelOf(int aType, const MeshData& aMesh, double aMin, double aMax,
                                   const std::function<void(CFEMBody&)>& aFill)
{
    auto record = MeshRecord(aType, aMesh.nodes, aMesh.cells);
    record->showOutline = 1;
    record->outlineColour = 0x000000;
    aFill(*record);
    return PlacedModel(std::move(record), aMin, aMax, false);
}

std::unique_ptr<CFEMModel> TemperatureModel(const MeshData& aMesh, double (*aField)(double, double))
{
    return ModelOf(CFEMBody::Scalar, aMesh, kRimC, kCoreC, [&](CFEMBody& r) {
        for (const CDblPoint& p : aMesh.nodes)
            r.values.push_back(aField(p.x, p.y));
        r.showContourLines = 1;
    });
}

class ValueBodyPictures : public GlFixture
{
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        ShowPlotPlane(1);
    }

    /// Loads record 0 into aBody on the plot at zoom aZoom and waits for its preparation.
    void Load(CBodyMesh& aBody, CFEMModel& aModel, double aZoom = 0.9)
    {
        aBody.SetManager(&host);
        aBody.SetWin(PlotWin(aZoom));
        aBody.Load(&aModel, 0, aModel.placement);
        aBody.WaitPrepared();
    }

    /// Looks at the scene from above and to the side, hiding what lies behind.
    static void ViewIn3D(double aTiltDeg, double aTurnDeg)
    {
        glEnable(GL_DEPTH_TEST);
        glRotated(aTiltDeg, 1, 0, 0);
        glRotated(aTurnDeg, 0, 1, 0);
    }

    /// Pixels within 12/255 of the map's colour of normalised value v.
    int PixelsNear(double v) const
    {
        const CColorManager map;
        double rgb[3];
        map.ValueToColor(v, rgb);
        const auto pixels = ReadPixels();
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 3)
        {
            bool near = true;
            for (int k = 0; k < 3; ++k)
                near = near && std::abs(pixels[i + k] - rgb[k] * 255) <= 12;
            n += near;
        }
        return n;
    }

    FakePlotHost host;
};

TEST_F(ValueBodyPictures, FlatCrossSectionShowsTheHotCoreInTheColourOfItsValue)
{
    auto model = TemperatureModel(CrossSection(12), CrossSectionC);
    CBodyScalar body;
    Load(body, *model);
    body.Draw();
    ASSERT_NE(body.GetValueFillList(), 0u);
    // The centre of the plot is the core: the map's red of 1.0; the rim is magenta-ish.
    const std::vector<int> core = PixelAt(kWidth / 2, kHeight / 2);
    EXPECT_EQ(core[0], 255);
    EXPECT_LE(core[1], 3);
    EXPECT_EQ(core[2], 0);
    EXPECT_GT(PixelsNear(0.5), 500);
    EXPECT_GT(PixelsNear(0.05), 500);
    SaveScreenshot("contour-scalar-flat");
}

TEST_F(ValueBodyPictures, ReliefRaisesTheCore)
{
    auto model = TemperatureModel(CrossSection(16), CrossSectionC);
    CBodyScalar body;
    body.SetSurface3D(true);
    Load(body, *model, 0.75);
    glTranslated(0, -0.2, 0);
    ViewIn3D(-60, 0);
    glRotated(-30, 0, 0, 1);
    body.Draw();
    // The raised core lies above the plot's centre, the flat picture's core.
    int redRows = 0;
    for (int y = 0; y < kHeight / 2; y += 10)
    {
        const std::vector<int> p = PixelAt(kWidth / 2, y);
        redRows += p[0] == 255 && p[1] <= 12 && p[2] == 0;
    }
    EXPECT_GT(redRows, 0);
    SaveScreenshot("contour-scalar-relief");
}

TEST_F(ValueBodyPictures, ExtrudedBarSliceHasItsSectionInFrontAndTheCoolRimAround)
{
    auto model = TemperatureModel(CrossSection(12), CrossSectionC);
    CBodyScalar body;
    const CSim3DPlane plane(30.0);
    body.Set3DView(&plane);
    Load(body, *model, 0.6);
    ViewIn3D(25, -35);
    body.Draw();
    ASSERT_FALSE(body.GetSideValues().empty());
    EXPECT_NE(body.GetSideList(), 0u);
    EXPECT_GT(PixelsNear(0.0), 2000);  // the wall at the rim's temperature
    EXPECT_GT(PixelsNear(0.9), 200);   // the core on the front face
    SaveScreenshot("contour-scalar-extruded");
}

TEST_F(ValueBodyPictures, RevolvedHalfSectionShowsCapsOnlyBelowAFullTurn)
{
    struct Case
    {
        double      sweep;
        std::string name;
        bool        capsShown;
    };
    for (const Case& c : {Case{270, "contour-scalar-revolved-270", true}, Case{360, "contour-scalar-revolved-360", false}})
    {
        SCOPED_TRACE(c.name);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        auto model = TemperatureModel(HalfSection(), HalfSectionC);
        CBodyScalar body;
        const CSim3DRotate turn(0, c.sweep, 24);
        body.Set3DView(&turn);
        Load(body, *model, 0.8);
        ViewIn3D(25, -45);  // looking into the cut-away quarter
        body.Draw();
        // The wall carries the surface temperatures; only the caps show the hot core.
        EXPECT_GT(PixelsNear(0.2), 500);
        EXPECT_EQ(PixelsNear(1.0) > 200, c.capsShown);
        SaveScreenshot(c.name);
    }
}

TEST_F(ValueBodyPictures, MaterialsShowTheHardenedRimAroundTheCore)
{
    const MeshData mesh = CrossSection(12);
    auto model = ModelOf(CFEMBody::Material, mesh, 0, 1, [&](CFEMBody& r) {
        for (const auto& cell : mesh.cells)
        {
            double x = 0, y = 0;
            for (unsigned n : cell)
            {
                x += mesh.nodes[n - 1].x / 4;
                y += mesh.nodes[n - 1].y / 4;
            }
            r.materials.push_back(std::hypot(x, y) > 0.8 * kRadius ? 2 : 1);
        }
        r.showMaterials = 1;
    });
    CBodyMaterial body;
    CColorManager table;
    table.AddColor(1, L"jádro: ferit a perlit", 0x80C0E0);
    table.AddColor(2, L"povrch: martenzit", 0x6040C0);
    table.SetIndexSize(3);
    table.SetIndex(1, 0);
    table.SetIndex(2, 1);
    body.SetColorManager(table);
    Load(body, *model);
    body.Draw();
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2), (std::vector<int>{0xE0, 0xC0, 0x80}));
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2 - int(0.9 * 0.9 * kHeight / 2)), (std::vector<int>{0xC0, 0x40, 0x60}));
    SaveScreenshot("contour-material");
}

TEST_F(ValueBodyPictures, HeatFluxArrowsGrowTowardsTheRim)
{
    // q = -k dT/dr points outwards and grows linearly with the radius (k = 40 W/(m K)).
    const MeshData mesh = CrossSection(8);
    const double k = 40.0, gradient = 2 * (kCoreC - kRimC) / (kRadius * kRadius);  // K/mm per mm
    auto model = ModelOf(CFEMBody::Vector, mesh, 0, k * gradient * kRadius, [&](CFEMBody& r) {
        for (const CDblPoint& p : mesh.nodes)
        {
            r.vectorX.push_back(k * gradient * p.x);
            r.vectorY.push_back(k * gradient * p.y);
        }
        r.showVectors = 1;
        r.showElements = 1;
        r.elementColour = 0xB0B0B0;
    });
    CBodyVector body;
    Load(body, *model, 0.8);  // room for the rim's arrows
    glLineWidth(2);
    body.Draw();
    ASSERT_NE(body.GetArrowList(), 0u);
    EXPECT_GT(PixelsNear(1.0), 100);  // the red arrows at the rim
    EXPECT_GT(PixelsNear(0.5), 20);   // green ones half way in
    SaveScreenshot("contour-vector");
}

} // namespace
