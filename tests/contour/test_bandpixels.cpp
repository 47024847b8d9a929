// The band fill drawn headless: every pixel shows the ramp colour of the field's value at
// its centre, away from band borders and element edges.
#include "contour/model/bandfill.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"
#include "tests/contour/glfixture.h"

#include "platform/exceptions.h"

#include <cmath>
#include <functional>

using namespace ContourSpace;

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
    // World x in [0, 8], y in [0, 6]: one pixel is 0.01 by 0.01. Field f = (x + 2y) / 20 on a
    // rectangle (two triangles) and a parallelogram, both covering the picture.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 8, 0, 6, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    const std::function<double(double, double)> field = [](double x, double y) { return (x + 2 * y) / 20; };
    CColorManager map;
    CGlBandSink sink;
    const auto fill = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        FillTriangleBands(map, x1, y1, field(x1, y1), x2, y2, field(x2, y2), x3, y3, field(x3, y3), sink);
    };
    COpenGLChecker registry;
    const unsigned list = registry.NewList(1);
    fill(0, 0, 4, 0, 4, 6);  // rectangle [0, 4] x [0, 6]
    fill(0, 0, 4, 6, 0, 6);
    fill(4, 0, 8, 0, 7, 6);  // parallelogram and what is left of [4, 8] x [0, 6]
    fill(4, 0, 7, 6, 4, 6);
    fill(8, 0, 8, 6, 7, 6);
    glEndList();
    glCallList(list);
    const auto rgb = ReadPixels();

    int checked = 0, wrong = 0;
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px)
        {
            const double x = (px + 0.5) / 100, y = (py + 0.5) / 100;
            const double v = field(x, y);
            // Skip a pixel by a band border or an element edge.
            const double pixelStep = 3.0 / 2000;  // the field's change across a pixel, at most
            if (std::abs(v * 5 - std::round(v * 5)) < 5 * pixelStep)
                continue;
            const auto nearLine = [&](double ax, double ay, double bx, double by) {
                const double l = std::hypot(bx - ax, by - ay);
                return std::abs((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / l < 0.015;
            };
            if (nearLine(0, 0, 4, 6) || nearLine(4, 0, 7, 6) || nearLine(8, 0, 7, 6) || std::abs(x - 4) < 0.015)
                continue;
            double expected[3];
            map.ValueToColor(v, expected);
            const unsigned char* p = &rgb[(size_t(py) * kWidth + size_t(px)) * 3];
            ++checked;
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] - expected[k] * 255) > 3)
                {
                    ++wrong;
                    break;
                }
        }
    EXPECT_GT(checked, kWidth * kHeight / 2);
    EXPECT_EQ(wrong, 0);
}
