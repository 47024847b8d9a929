// The program's own message boxes answered with the keyboard, as the user answers them: Enter
// pressed in each box the program shows.
#pragma once

#include "ui/toolkitcall.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <vector>

/// Presses Enter in each message box the program shows, once the box is on the screen with
/// the keyboard on one of its buttons; a box that never gets there is closed as its close box
/// would after a few seconds.
class CEnterInMessageBoxes : public wxModalDialogHook
{
public:
    CEnterInMessageBoxes()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        Register();
    }
    ~CEnterInMessageBoxes() override { Unregister(); }

    bool                  m_neverReady = false;  ///< a box did not get there
    std::vector<wxString> m_messages;            ///< the text of each box, in order

protected:
    int Enter(wxDialog* aDialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(aDialog))
            m_messages.push_back(box->GetMessage());
        m_dialog = aDialog;
        m_ticks = 0;
        m_pressed = false;
        m_timer.Start(50);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        m_timer.Stop();
        m_dialog = nullptr;
    }

private:
    void poll()
    {
        // The box is the toolkit's own dialog, which wx does not look into.
        using MappedFn = int (*)(void*);
        using FocusFn = void* (*)(void*);
        using ResponseFn = void (*)(void*, int);
        static const auto mapped = ToolkitCall<MappedFn>("gtk_widget_get_mapped");
        static const auto focus = ToolkitCall<FocusFn>("gtk_window_get_focus");
        static const auto respond = ToolkitCall<ResponseFn>("gtk_dialog_response");
        void* box = m_dialog ? m_dialog->GetHandle() : nullptr;
        if (!box || m_pressed || !mapped || !focus || !respond)
            return;
        if (mapped(box) && focus(box))
        {
            m_pressed = true;
            wxUIActionSimulator().Char(WXK_RETURN);
        }
        else if (++m_ticks > 100)
        {
            m_neverReady = true;
            m_pressed = true;
            respond(box, -4);  // as the close box
        }
    }

    wxTimer   m_timer;
    wxDialog* m_dialog = nullptr;  ///< Not owned: the box being shown
    int       m_ticks = 0;
    bool      m_pressed = false;
};
