// IPlotWindow: the window a contour plot draws into, as the plot controller sees it. The wx
// view and the dialog canvas implement it; tests use a fake with a headless context.
#pragma once

#include "platform/gditypes.h"

#include <functional>

namespace ContourSpace
{

struct CPlotMenu;

/// Every call comes from the GUI thread, except PostToGuiThread, which any thread may call.
class IPlotWindow
{
public:
    virtual ~IPlotWindow() = default;

    /// Asks for a repaint (aErase: the background too); the paint comes later.
    virtual void RequestRepaint(bool aErase) = 0;
    /// Size of the client area in pixels.
    virtual CSize GetClientSize() const = 0;
    virtual void  SetFocus() = 0;
    /// Mouse capture while a drag lasts.
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasCapture() const = 0;
    /// The cursor by resource number: 32512 to 32651 are the system's, 10050 to 10064 the
    /// viewer's own.
    virtual void SetCursorResource(unsigned aId) = 0;
    /// Makes the window's OpenGL context current; false when the window has none yet.
    virtual bool MakeCurrent() = 0;
    /// Ends a stretch of OpenGL calls outside the paint (may do nothing).
    virtual void ReleaseCurrent() = 0;
    /// Shows the back buffer.
    virtual void SwapBuffers() = 0;
    /// Runs aCall on the GUI thread later (wx: CallAfter); tests run it at once or queue it.
    virtual void PostToGuiThread(std::function<void()> aCall) = 0;
    /// Shows aMenu at client pixel aX, aY and hands the chosen command to the plot; windows
    /// without a menu show nothing.
    virtual void TrackContextMenu(const CPlotMenu& /*aMenu*/, int /*aX*/, int /*aY*/) {}
    /// True when the window belongs to a document view, whose print commands the menu offers.
    virtual bool IsDocumentView() const { return false; }
};

} // namespace ContourSpace
