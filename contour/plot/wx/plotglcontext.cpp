#include "contour/plot/wx/plotglcontext.h"

namespace ContourSpace
{

wxGLAttributes CPlotGLContext::CanvasAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

CPlotGLContext::CPlotGLContext(wxGLCanvas& aCanvas) : m_canvas(aCanvas)
{
    // A compatibility context: the bodies compile display lists and draw glyph bitmaps.
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CompatibilityProfile().EndList();
    m_context = std::make_unique<wxGLContext>(&m_canvas, nullptr, &attributes);
}

bool CPlotGLContext::MakeCurrent()
{
    // Without its X window the canvas cannot take a context (wx would assert). A realised
    // canvas that is hidden can: its plot still frees its lists in its own context.
    if (!IsOk() || m_canvas.GetXWindow() == 0)
        return false;
    return m_context->SetCurrent(m_canvas);
}

void CPlotGLContext::SwapBuffers()
{
    if (m_canvas.GetXWindow() != 0)
        m_canvas.SwapBuffers();
}

} // namespace ContourSpace
