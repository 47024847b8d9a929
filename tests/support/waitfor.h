// Waiting in the window suites: the event loop runs until what a test needs has happened (a
// window has its size or has been drawn, a thread has finished, a dialog has closed), never for
// a fixed time, so that a busy machine only makes a test slower, never makes it fail.
#pragma once

#include "tests/support/waitlimit.h"
#include "ui/toolkitcall.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <thread>

/// Handles the waiting events, again and again, until aDone() holds or aLimit has passed;
/// whether aDone() held. The loop sleeps a moment between rounds so that it leaves the machine
/// to the X server and the threads it waits for.
inline bool WaitFor(const std::function<bool()>& aDone, std::chrono::milliseconds aLimit = kWaitLimit)
{
    const auto end = std::chrono::steady_clock::now() + aLimit;
    for (;;)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();  // also inside a loop that runs within another yield (a pop-up menu's)
        if (aDone())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Returns once the X server has carried out every request the program sent it before: asking
/// for the pointer's position is a round trip on the toolkit's own connection, and the server
/// answers requests in order. Another client (a screen grab) then sees what was drawn.
inline void SyncWithServer()
{
    (void)wxGetMousePosition();
}

/// Counts the paint events of a window and of the windows inside it, from its construction on.
class CPaintWatch : public wxEventFilter
{
public:
    explicit CPaintWatch(wxWindow& aWindow) : m_window(aWindow) { wxEvtHandler::AddFilter(this); }
    ~CPaintWatch() override { wxEvtHandler::RemoveFilter(this); }
    CPaintWatch(const CPaintWatch&) = delete;
    CPaintWatch& operator=(const CPaintWatch&) = delete;

    int FilterEvent(wxEvent& aEvent) override
    {
        if (aEvent.GetEventType() == wxEVT_PAINT)
            if (auto* painted = dynamic_cast<wxWindow*>(aEvent.GetEventObject());
                painted && (painted == &m_window || m_window.IsDescendant(painted)))
                ++m_paints;
        return Event_Skip;
    }
    int Paints() const { return m_paints; }

private:
    wxWindow& m_window;
    int       m_paints = 0;
};

/// Asks aWindow to draw itself anew and waits until it has (the toolkit draws a window and
/// everything inside it in one pass, and only once it is on the screen) and the X server holds
/// the picture; false when it did not draw within the limit (a hidden window never draws).
inline bool WaitUntilDrawn(wxWindow& aWindow, std::chrono::milliseconds aLimit = kWaitLimit)
{
    CPaintWatch watch(aWindow);
    aWindow.Refresh();
    const bool drawn = WaitFor([&] { return watch.Paints() > 0; }, aLimit);
    SyncWithServer();
    return drawn;
}

/// Has the toolkit draw every change of a control's state at once instead of animating it, so
/// that a window that has drawn shows its final state (called once the toolkit has started).
/// GTK's settings object is reached through the loaded toolkit itself: the suites build against
/// wx alone, without GTK's headers.
inline void StopToolkitAnimations()
{
    using GetSettings = void* (*)();
    using SetProperties = void (*)(void*, const char*, ...);
    const auto settings = ToolkitCall<GetSettings>("gtk_settings_get_default");
    const auto set = ToolkitCall<SetProperties>("g_object_set");
    if (void* object = settings && set ? settings() : nullptr)
        set(object, "gtk-enable-animations", 0, static_cast<const char*>(nullptr));
}
