// A headless OpenGL context: EGL without any display (Mesa's surfaceless platform), a
// compatibility context and a pbuffer of the given size, made current while the object lives.
// Shared by the drawing tests and the benchmarks.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

class HeadlessGl
{
public:
    HeadlessGl() = default;
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;
    ~HeadlessGl() { close(); }

    /// Makes a context with an aWidth x aHeight pbuffer current; on failure the step that
    /// failed is in Error().
    bool Open(int aWidth, int aHeight)
    {
        m_display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY)
            return fail("no surfaceless EGL display");
        if (!eglInitialize(m_display, nullptr, nullptr))
            return fail("eglInitialize");
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                        // 3D pictures hide what lies behind.
                                        EGL_DEPTH_SIZE, 16, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(m_display, configAttribs, &config, 1, &count) || count != 1)
            return fail("no RGB pbuffer configuration for desktop OpenGL");
        const EGLint surfaceAttribs[] = {EGL_WIDTH, aWidth, EGL_HEIGHT, aHeight, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttribs);
        if (m_surface == EGL_NO_SURFACE)
            return fail("eglCreatePbufferSurface");
        if (!eglBindAPI(EGL_OPENGL_API))
            return fail("eglBindAPI(EGL_OPENGL_API)");
        const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                         EGL_NONE};
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttribs);
        if (m_context == EGL_NO_CONTEXT)
            return fail("no compatibility context");
        if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context))
            return fail("eglMakeCurrent");
        return true;
    }

    const std::string& Error() const { return m_error; }

private:
    bool fail(const char* aStep)
    {
        m_error = std::string(aStep) + " (EGL error " + std::to_string(eglGetError()) + ")";
        return false;
    }
    void close()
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

    EGLDisplay  m_display = EGL_NO_DISPLAY;
    EGLSurface  m_surface = EGL_NO_SURFACE;
    EGLContext  m_context = EGL_NO_CONTEXT;
    std::string m_error;
};
