// The drawing tests' fixture: a headless OpenGL context with a picture to read back, 800 x 600
// unless a test asks for another size; and the plot window the body tests draw on.
#pragma once

#include "contour/model/win.h"
#include "tests/contour/headlessgl.h"

#include <GL/gl.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

template <int Width, int Height> class GlSizedFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Open(kWidth, kHeight)) << m_gl.Error();
        glViewport(0, 0, kWidth, kHeight);
    }

    /// Projects the plot's normalised plane (x from -aspect to aspect, y from -1 to 1, z from
    /// -10 to 10) onto the whole picture, model-view identity, and clears the picture and its
    /// depth to the grey aBackground (0 black, 1 white).
    void ShowPlotPlane(float aBackground) const
    {
        const double aspect = double(kWidth) / kHeight;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-aspect, aspect, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(aBackground, aBackground, aBackground, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    /// The colour of the window pixel (x, y), y growing downwards; one pixel read back, so
    /// tests may scan areas pixel by pixel.
    std::vector<int> PixelAt(int x, int y) const
    {
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    /// RGB rows of the picture, bottom row first.
    std::vector<unsigned char> ReadPixels() const
    {
        std::vector<unsigned char> rgb(size_t(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    /// Writes the picture as aName.png into the folder $KALORIX_SCREENSHOTS names; nothing
    /// when it is unset.
    void SaveScreenshot(const std::string& aName) const
    {
        const char* folder = std::getenv("KALORIX_SCREENSHOTS");
        if (!folder || !*folder)
            return;
        const std::string path = (std::filesystem::path(folder) / (aName + ".png")).string();
        const std::vector<unsigned char> rgb = ReadPixels();
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        const bool written = writePng(file, rgb);
        EXPECT_EQ(std::fclose(file), 0) << path;
        EXPECT_TRUE(written) << path;
    }

private:
    /// The rows as an 8-bit RGB PNG, top row first; false when libpng fails.
    static bool writePng(FILE* aFile, const std::vector<unsigned char>& aRgb)
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!info || setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_init_io(png, aFile);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = kHeight - 1; row >= 0; --row)  // the picture's top row first
            png_write_row(png, &aRgb[size_t(row) * kWidth * 3]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }

    HeadlessGl m_gl;
};

using GlFixture = GlSizedFixture<800, 600>;

/// The plot window of GlFixture's picture at zoom aZoom: at zoom 1 world x runs from -4/3 to
/// 4/3 and y from -1 to 1, the plane ShowPlotPlane projects.
inline ContourSpace::CWin PlotWin(double aZoom = 1.0)
{
    ContourSpace::CWin win;
    win.SetRect(0, 0, 800, 600);
    win.SetAspect(4.0 / 3.0);
    win.SetZoomX(aZoom);
    win.SetZoomY(aZoom);
    return win;
}
