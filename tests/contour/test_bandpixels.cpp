// The band fill drawn headless: every pixel shows the ramp colour of the field's value at
// its centre, away from band borders and element edges.
#include "contour/model/bandfill.h"
#include "contour/model/meshgeom.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"
#include "tests/contour/glfixture.h"

#include "platform/exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

using namespace ContourSpace;

namespace
{
using Field = std::function<double(double, double)>;
/// True for a world point within reach of an element edge.
using NearEdge = std::function<bool(double, double)>;

/// The world [0, 8] x [0, 6] on the 800 x 600 picture: one pixel is 0.01 by 0.01.
constexpr double kPixel = 0.01;

void SetUpWorld()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 8, 0, 6, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

/// Distance of (x, y) from the segment a-b.
double segmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

/// Within 1.5 pixels of any of the segments (x1, y1, x2, y2).
NearEdge NearSegments(std::vector<std::array<double, 4>> aEdges)
{
    return [edges = std::move(aEdges)](double x, double y) {
        for (const auto& e : edges)
            if (segmentDistance(x, y, e[0], e[1], e[2], e[3]) < 1.5 * kPixel)
                return true;
        return false;
    };
}

struct PixelCount
{
    int checked = 0;
    int wrong = 0;  ///< off the ramp colour of the field by more than 3/255
};

/// Compares every pixel with the ramp colour of aField at its centre. Left out: pixels whose
/// value lies within the field's change over 1.5 pixels plus aSlack of a band border, and
/// pixels by an element edge.
PixelCount ComparePixels(const std::vector<unsigned char>& aRgb, int aWidth, int aHeight, const Field& aField,
                         double aSlack, const NearEdge& aNearEdge)
{
    const CColorManager map;
    PixelCount count;
    const double reach = 1.5 * kPixel;
    for (int py = 0; py < aHeight; ++py)
        for (int px = 0; px < aWidth; ++px)
        {
            const double x = (px + 0.5) * kPixel, y = (py + 0.5) * kPixel;
            const double v = aField(x, y);
            const double change = (std::abs(aField(x + reach, y) - aField(x - reach, y)) +
                                   std::abs(aField(x, y + reach) - aField(x, y - reach))) / 2;
            if (std::abs(v * 5 - std::round(v * 5)) < 5 * (change + aSlack) || aNearEdge(x, y))
                continue;
            double expected[3];
            map.ValueToColor(v, expected);
            const unsigned char* p = &aRgb[(size_t(py) * aWidth + size_t(px)) * 3];
            ++count.checked;
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] - expected[k] * 255) > 3)
                {
                    ++count.wrong;
                    break;
                }
        }
    return count;
}

/// Band-fills one triangle with the field's values at its corners.
void FillTriangle(const Field& aField, IBandSink& aSink, double x1, double y1, double x2, double y2, double x3,
                  double y3)
{
    FillTriangleBands(CColorManager(), 0, x1, y1, aField(x1, y1), x2, y2, aField(x2, y2), x3, y3, aField(x3, y3), aSink);
}
} // namespace


TEST_F(GlFixture, RegistryDeletesOnlyWhatItHolds)
{
    COpenGLChecker registry;
    const unsigned a = registry.NewList(3);
    glEndList();
    const unsigned b = registry.NewList(1);
    glEndList();
    EXPECT_EQ(registry.IndexOf(a), 0);
    EXPECT_EQ(registry.IndexOf(b), 1);
    registry.DeleteList(a, 3);
    EXPECT_EQ(registry.IndexOf(a), -1);
    EXPECT_EQ(registry.IndexOf(b), 0);
    EXPECT_THROW(registry.DeleteList(a, 3), CInvalidArgException);
    EXPECT_TRUE(glIsList(b));
}

TEST_F(GlFixture, LinearFieldsShowTheirBandsExactly)
{
    // f = (x + 2y) / 20 on a rectangle (two triangles) and a parallelogram, covering the picture.
    SetUpWorld();
    const Field field = [](double x, double y) { return (x + 2 * y) / 20; };
    CGlBandSink sink;
    COpenGLChecker registry;
    const unsigned list = registry.NewList(1);
    FillTriangle(field, sink, 0, 0, 4, 0, 4, 6);  // rectangle [0, 4] x [0, 6]
    FillTriangle(field, sink, 0, 0, 4, 6, 0, 6);
    FillTriangle(field, sink, 4, 0, 8, 0, 7, 6);  // parallelogram and what is left of [4, 8] x [0, 6]
    FillTriangle(field, sink, 4, 0, 7, 6, 4, 6);
    FillTriangle(field, sink, 8, 0, 8, 6, 7, 6);
    glEndList();
    glCallList(list);

    const PixelCount count = ComparePixels(ReadPixels(), kWidth, kHeight, field, 0,
                                           NearSegments({{0, 0, 4, 6}, {4, 0, 7, 6}, {8, 0, 7, 6}, {4, 0, 4, 6}}));
    EXPECT_GT(count.checked, kWidth * kHeight / 2);
    EXPECT_EQ(count.wrong, 0);
}

TEST_F(GlFixture, StraightSixNodeTrianglesShowTheirBandsExactly)
{
    // Two 6-node triangles split the picture along its diagonal; each is drawn as its four
    // triangles of corners and mid-side nodes. f = (3x - y + 6) / 30.
    SetUpWorld();
    const Field field = [](double x, double y) { return (3 * x - y + 6) / 30; };
    const double corners[2][3][2] = {{{0, 0}, {8, 0}, {8, 6}}, {{0, 0}, {8, 6}, {0, 6}}};
    std::vector<std::array<double, 4>> edges;
    CGlBandSink sink;
    COpenGLChecker registry;
    const unsigned list = registry.NewList(1);
    for (const auto& c : corners)
    {
        double node[6][2];
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 2; ++d)
            {
                node[2 * k][d] = c[k][d];
                node[2 * k + 1][d] = (c[k][d] + c[(k + 1) % 3][d]) / 2;
            }
        for (const auto& t : kTriangle6Parts)
        {
            FillTriangle(field, sink, node[t[0]][0], node[t[0]][1], node[t[1]][0], node[t[1]][1], node[t[2]][0],
                         node[t[2]][1]);
            for (int k = 0; k < 3; ++k)
                edges.push_back({node[t[k]][0], node[t[k]][1], node[t[(k + 1) % 3]][0], node[t[(k + 1) % 3]][1]});
        }
    }
    glEndList();
    glCallList(list);

    const PixelCount count = ComparePixels(ReadPixels(), kWidth, kHeight, field, 0, NearSegments(edges));
    EXPECT_GT(count.checked, kWidth * kHeight / 2);
    EXPECT_EQ(count.wrong, 0);
}

TEST_F(GlFixture, FineMeshOfRadiusSquaredShowsItsRings)
{
    // f = r^2 / 25 about the picture's centre (0 there, 1 at the corners) on squares of side
    // h = 0.2, each split along its rising diagonal. Linear interpolation on a right triangle of
    // legs h is off r^2 by at most h^2 / 2: that widens the border strips.
    SetUpWorld();
    const Field field = [](double x, double y) { return ((x - 4) * (x - 4) + (y - 3) * (y - 3)) / 25; };
    constexpr double h = 0.2;
    CGlBandSink sink;
    COpenGLChecker registry;
    const unsigned list = registry.NewList(1);
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 30; ++j)
        {
            const double x0 = i * h, y0 = j * h, x1 = x0 + h, y1 = y0 + h;
            FillTriangle(field, sink, x0, y0, x1, y0, x1, y1);
            FillTriangle(field, sink, x0, y0, x1, y1, x0, y1);
        }
    glEndList();
    glCallList(list);
    SaveScreenshot("contour-bands");

    const PixelCount count = ComparePixels(ReadPixels(), kWidth, kHeight, field, h * h / 2 / 25, [](double x, double y) {
        const double u = std::fmod(x, h), v = std::fmod(y, h);
        const double reach = 1.5 * kPixel;
        return u < reach || h - u < reach || v < reach || h - v < reach || std::abs(u - v) / std::sqrt(2.0) < reach;
    });
    EXPECT_GT(count.checked, kWidth * kHeight / 3);
    EXPECT_EQ(count.wrong, 0);
}
