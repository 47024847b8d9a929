#include "contour/plot/offscreensurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace ContourSpace
{

bool COffscreenSurface::OpenFramebuffer(int aWidth, int aHeight)
{
    Close();
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (aWidth <= 0 || aHeight <= 0 || aWidth > largest || aHeight > largest)
        return false;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_previousFramebuffer);
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colour);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, aWidth, aHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, aWidth, aHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    m_width = aWidth;
    m_height = aHeight;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR)
    {
        Close();
        return false;
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

bool COffscreenSurface::OpenContext(int aWidth, int aHeight)
{
    Close();
    if (aWidth <= 0 || aHeight <= 0)
        return false;
    m_previousDisplay = eglGetCurrentDisplay();
    m_previousDraw = eglGetCurrentSurface(EGL_DRAW);
    m_previousRead = eglGetCurrentSurface(EGL_READ);
    m_previousContext = eglGetCurrentContext();
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return false;
    // Initialised displays are counted per process, not per call: the test's own display
    // would go with ours if this one were terminated, so it is left initialised.
    m_display = display;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                    EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    const EGLint surfaceAttribs[] = {EGL_WIDTH, aWidth, EGL_HEIGHT, aHeight, EGL_NONE};
    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count != 1 || !eglBindAPI(EGL_OPENGL_API))
        return false;
    m_surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (m_surface == EGL_NO_SURFACE)
    {
        m_surface = nullptr;
        return false;
    }
    m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (m_context == EGL_NO_CONTEXT || !eglMakeCurrent(display, m_surface, m_surface, m_context))
    {
        if (m_context == EGL_NO_CONTEXT)
            m_context = nullptr;
        Close();
        return false;
    }
    m_width = aWidth;
    m_height = aHeight;
    return true;
}

bool COffscreenSurface::ReadPicture(CPlotPicture& aPicture) const
{
    if (!IsOpen())
        return false;
    glFinish();
    const size_t row = size_t(m_width) * 3;
    aPicture.width = m_width;
    aPicture.height = m_height;
    aPicture.rgb.resize(row * size_t(m_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, aPicture.rgb.data());
    // OpenGL gives the bottom row first; turned over in place (a printed page is large).
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(&aPicture.rgb[size_t(y) * row], &aPicture.rgb[size_t(y) * row] + row,
                         &aPicture.rgb[size_t(m_height - 1 - y) * row]);
    return glGetError() == GL_NO_ERROR;
}

void COffscreenSurface::Close()
{
    if (m_framebuffer)
    {
        // Draw and read buffers are state of each framebuffer: the previous one keeps its own.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_previousFramebuffer));
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_colour);
        glDeleteRenderbuffers(1, &m_depth);
        m_framebuffer = m_colour = m_depth = 0;
    }
    if (m_display)
    {
        if (m_previousContext != EGL_NO_CONTEXT && m_previousDisplay != EGL_NO_DISPLAY)
            eglMakeCurrent(m_previousDisplay, m_previousDraw, m_previousRead, m_previousContext);
        else
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context)
            eglDestroyContext(m_display, m_context);
        if (m_surface)
            eglDestroySurface(m_display, m_surface);
        m_display = m_surface = m_context = nullptr;
    }
    m_width = m_height = 0;
}

} // namespace ContourSpace
