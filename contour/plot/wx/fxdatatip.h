// TFXDataTip: the plot's data tip, a small borderless window that shows a short text beside
// the mouse once the mouse has rested on the requested point for a moment.
#pragma once

#include "contour/plot/datatip.h"

#include <wx/popupwin.h>
#include <wx/timer.h>

namespace ContourSpace
{

/// The plot hands it requests through IDataTip; a request waits for the delay and is shown
/// only when the mouse is still on its point. The tip follows nothing while its switch is off,
/// which is how the plot creates it. While shown it holds the mouse: leaving the few pixels
/// around the point hides it, and a click hides it and goes on to the parent window.
class TFXDataTip : public wxPopupWindow, public IDataTip
{
public:
    static constexpr int kDelayMs = 500;   ///< rest of the mouse before the tip shows
    static constexpr int kOffsetX = 10;    ///< the tip's corner lies this far right of the point
    static constexpr int kOffsetY = 5;     ///< and this far below it
    static constexpr int kTimerId = 1010;

    /// The tip of aParent (not owned; the tip is its child and goes with it).
    explicit TFXDataTip(wxWindow* aParent);
    using wxPopupWindow::Show;
    ~TFXDataTip() override;

    /// The switch: requests are taken only while it is on (off after construction).
    void EnableTips(bool aOn) { m_on = aOn; }
    bool TipsEnabled() const { return m_on; }

    /// A request at parent client pixel (x, y): ignored while the switch is off, outside the
    /// parent's client area, or at the point of the previous request; else the delay starts
    /// again for this text.
    void Show(int aX, int aY, const CString& aText) override;
    /// Hides the tip and drops a waiting request.
    void Hide() override;

    /// The text of the last request taken.
    const wxString& GetTipText() const { return m_text; }

private:
    void showNow();
    void forwardToParent(wxMouseEvent& aEvent);

    void onTimer(wxTimerEvent& aEvent);
    void onPaint(wxPaintEvent& aEvent);
    void onMouse(wxMouseEvent& aEvent);
    void onCaptureLost(wxMouseCaptureLostEvent& aEvent);

    wxWindow* m_parent;            ///< Not owned
    wxString  m_text;
    wxPoint   m_point{-1, -1};     ///< the requested point, screen pixels
    wxRect    m_hover;             ///< the mouse may move this far while the tip shows (screen)
    bool      m_on = false;        ///< the switch
    wxTimer   m_timer{this, kTimerId};

    static TFXDataTip* s_current;  ///< the tip shown now, if any
};

} // namespace ContourSpace
