// COffscreenSurface: where a plot draws a picture that no window shows. With a window, a
// framebuffer object in the window's context (its display lists stay valid); without one, an
// OpenGL context of its own on EGL's surfaceless platform with a pbuffer, so that a plot that
// is never shown (a report's) can still be drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace ContourSpace
{

/// A picture read back from OpenGL: 8-bit RGB, the top row first, no padding.
struct CPlotPicture
{
    int                       width = 0;
    int                       height = 0;
    std::vector<std::uint8_t> rgb;
};

/// Open one kind at a time; the destructor closes it. Opening fails (false) when the driver
/// cannot give the surface; nothing is then left open or current that was not before.
class COffscreenSurface
{
public:
    COffscreenSurface() = default;
    ~COffscreenSurface() { Close(); }
    COffscreenSurface(const COffscreenSurface&) = delete;
    COffscreenSurface& operator=(const COffscreenSurface&) = delete;

    /// A framebuffer object of aWidth x aHeight (colour and depth) in the context current now,
    /// bound for drawing until Close.
    bool OpenFramebuffer(int aWidth, int aHeight);
    /// A context of its own with an aWidth x aHeight pbuffer, made current until Close, which
    /// makes the context current before it current again.
    bool OpenContext(int aWidth, int aHeight);
    /// True while the surface is a context of its own (display lists of other contexts are
    /// not valid in it).
    bool OwnsContext() const { return m_context != nullptr; }
    bool IsOpen() const { return m_framebuffer != 0 || m_context != nullptr; }
    /// The drawn picture; false when nothing is open.
    bool ReadPicture(CPlotPicture& aPicture) const;
    void Close();

private:
    int      m_width = 0;
    int      m_height = 0;
    unsigned m_framebuffer = 0;
    unsigned m_colour = 0;
    unsigned m_depth = 0;
    int      m_previousFramebuffer = 0;
    // EGL handles (void* so that this header needs no EGL); the previous ones are restored.
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    void* m_previousDisplay = nullptr;
    void* m_previousDraw = nullptr;
    void* m_previousRead = nullptr;
    void* m_previousContext = nullptr;
};

} // namespace ContourSpace
