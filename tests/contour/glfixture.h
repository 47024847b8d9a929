// A headless OpenGL context for the drawing tests: EGL without any display (Mesa's
// surfaceless platform), a compatibility context and an 800 x 600 pbuffer to read back.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class GlFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        m_display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        ASSERT_NE(m_display, EGL_NO_DISPLAY);
        ASSERT_TRUE(eglInitialize(m_display, nullptr, nullptr));
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        ASSERT_TRUE(eglChooseConfig(m_display, configAttribs, &config, 1, &count));
        ASSERT_EQ(count, 1);
        const EGLint surfaceAttribs[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttribs);
        ASSERT_NE(m_surface, EGL_NO_SURFACE);
        ASSERT_TRUE(eglBindAPI(EGL_OPENGL_API));
        const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                         EGL_NONE};
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttribs);
        ASSERT_NE(m_context, EGL_NO_CONTEXT);
        ASSERT_TRUE(eglMakeCurrent(m_display, m_surface, m_surface, m_context));
        glViewport(0, 0, kWidth, kHeight);
    }

    void TearDown() override
    {
        if (m_display == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != EGL_NO_CONTEXT)
            eglDestroyContext(m_display, m_context);
        if (m_surface != EGL_NO_SURFACE)
            eglDestroySurface(m_display, m_surface);
        eglTerminate(m_display);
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

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
};
