// CPlotGLContext: the OpenGL rendering context of one plot window.
#pragma once

#include <wx/glcanvas.h>

#include <memory>

namespace ContourSpace
{

/// The rendering context of a plot canvas. The canvas is made with CanvasAttributes (RGBA,
/// double buffered, and a depth buffer, which the 3D pictures need for their depth test); the
/// context is made over it at once but can be made current only once GTK has given the canvas
/// its native window, which it does when the canvas is first shown. Display lists live in this
/// context, so the holder lives exactly as long as its canvas.
class CPlotGLContext
{
public:
    /// The pixel format every plot canvas asks for.
    static wxGLAttributes CanvasAttributes();

    /// aCanvas: not owned; must outlive this holder (the canvas owns it).
    explicit CPlotGLContext(wxGLCanvas& aCanvas);
    CPlotGLContext(const CPlotGLContext&) = delete;
    CPlotGLContext& operator=(const CPlotGLContext&) = delete;

    /// False when the platform gave no context for the canvas's pixel format.
    bool IsOk() const { return m_context && m_context->IsOK(); }
    /// Makes the context current on the canvas; false before the canvas has its native window
    /// or when the context is not usable (nothing may then be drawn or compiled).
    bool MakeCurrent();
    /// Shows the picture drawn into the back buffer.
    void SwapBuffers();

private:
    wxGLCanvas&                  m_canvas;   ///< Not owned
    std::unique_ptr<wxGLContext> m_context;
};

} // namespace ContourSpace
