// The program's own dialogs answered as the user answers them: Enter pressed in each message box
// the program shows, or a chosen button of each toolkit dialog (message box, font chooser).
#pragma once

#include "platform/prompt.h"
#include "ui/toolkitcall.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

/// Follows each dialog the program shows: notes the text of each message box and, every 50 ms
/// while the dialog is shown, hands its toolkit dialog to Poll until StopPolling. The dialogs
/// are the toolkit's own, which wx does not look into: Toolkit gives the calls that do.
class CToolkitDialogWatch : public wxModalDialogHook
{
public:
    CToolkitDialogWatch()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (void* dialog = m_dialog ? m_dialog->GetHandle() : nullptr)
                Poll(dialog);
        });
        Register();
    }
    ~CToolkitDialogWatch() override { Unregister(); }

    std::vector<wxString> m_messages;  ///< the text of each box, in order
    std::vector<wxString> m_details;   ///< the extended text below each box's text, in order
    std::vector<wxString> m_captions;  ///< each box's caption, in order

protected:
    /// The toolkit's calls on its dialogs; null where it has none such.
    struct SToolkit
    {
        int (*mapped)(void* aDialog) = ToolkitCall<int (*)(void*)>("gtk_widget_get_mapped");
        void* (*focus)(void* aDialog) = ToolkitCall<void* (*)(void*)>("gtk_window_get_focus");
        void (*respond)(void* aDialog, int aResponse) = ToolkitCall<void (*)(void*, int)>("gtk_dialog_response");
    };
    static const SToolkit& Toolkit()
    {
        static const SToolkit calls;
        return calls;
    }

    int Enter(wxDialog* aDialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(aDialog))
        {
            m_messages.push_back(box->GetMessage());
            m_details.push_back(box->GetExtendedMessage());
            m_captions.push_back(box->GetCaption());
        }
        m_dialog = aDialog;
        m_timer.Start(50);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        m_timer.Stop();
        m_dialog = nullptr;
    }

    /// Called every 50 ms with the toolkit's dialog of the dialog shown.
    virtual void Poll(void* aDialog) = 0;
    /// The dialog is answered: Poll is not called again for it.
    void StopPolling() { m_timer.Stop(); }

private:
    wxTimer   m_timer;
    wxDialog* m_dialog = nullptr;  ///< Not owned: the dialog being shown
};

/// Presses Enter in each message box the program shows, once the box is on the screen with
/// the keyboard on one of its buttons; a box that never gets there is closed as its close box
/// would after a few seconds.
class CEnterInMessageBoxes : public CToolkitDialogWatch
{
public:
    bool m_neverReady = false;  ///< a box did not get there

protected:
    int Enter(wxDialog* aDialog) override
    {
        // Only message boxes: a dialog of the program's own (a sheet) is the test's to drive,
        // and Enter there would press its default button.
        if (!dynamic_cast<wxMessageDialog*>(aDialog))
            return wxID_NONE;
        m_ticks = 0;
        return CToolkitDialogWatch::Enter(aDialog);
    }

    void Poll(void* aBox) override
    {
        const SToolkit& t = Toolkit();
        if (!t.mapped || !t.focus || !t.respond)
            return;
        if (t.mapped(aBox) && t.focus(aBox))
        {
            StopPolling();
            Answer(aBox);
        }
        else if (++m_ticks > 100)
        {
            m_neverReady = true;
            StopPolling();
            t.respond(aBox, -4);  // as the close box
        }
    }

    /// Answers the box aBox, on the screen with the keyboard on one of its buttons: by Enter.
    virtual void Answer(void* /*aBox*/) { wxUIActionSimulator().Char(WXK_RETURN); }

private:
    int m_ticks = 0;
};

/// Answers each message box by its yes, the Yes or the OK button, while m_pressYes holds, and
/// by Enter otherwise, once it is on the screen with the keyboard on one of its buttons.
class CYesInMessageBoxes : public CEnterInMessageBoxes
{
public:
    bool m_pressYes = true;

protected:
    int Enter(wxDialog* aDialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(aDialog);
        m_yesNo = box && (box->GetMessageDialogStyle() & wxYES_NO);
        return CEnterInMessageBoxes::Enter(aDialog);
    }
    void Answer(void* aBox) override
    {
        if (m_pressYes)
            Toolkit().respond(aBox, m_yesNo ? -8 : -5);  // the Yes or the OK button
        else
            CEnterInMessageBoxes::Answer(aBox);
    }

private:
    bool m_yesNo = false;
};

/// Presses Enter in each message box; aPicture is called once, while box aBox (0: the first
/// shown) is on the screen with the keyboard on one of its buttons, to take its picture.
class CPictureThenEnter : public CEnterInMessageBoxes
{
public:
    explicit CPictureThenEnter(std::function<void()> aPicture, std::size_t aBox = 0)
        : m_picture(std::move(aPicture)), m_box(aBox)
    {
    }

protected:
    void Poll(void* aBox) override
    {
        const SToolkit& t = Toolkit();
        if (m_picture && m_messages.size() == m_box + 1 && t.mapped && t.focus && t.mapped(aBox) && t.focus(aBox))
        {
            m_picture();
            m_picture = nullptr;
        }
        CEnterInMessageBoxes::Poll(aBox);
    }

private:
    std::function<void()> m_picture;  ///< empty once called
    std::size_t           m_box;      ///< the box to take
};

/// CPictureThenEnter for the message boxes alone: the dialogs a test drives itself are left to
/// it.
class CPictureThenEnterInBoxes : public CPictureThenEnter
{
public:
    using CPictureThenEnter::CPictureThenEnter;

protected:
    int Enter(wxDialog* aDialog) override
    {
        return dynamic_cast<wxMessageDialog*>(aDialog) ? CPictureThenEnter::Enter(aDialog) : wxID_NONE;
    }
    void Exit(wxDialog* aDialog) override
    {
        if (dynamic_cast<wxMessageDialog*>(aDialog))
            CPictureThenEnter::Exit(aDialog);
    }
};

/// Picks files from its script, and shows every message in the program's own message box
/// (aProgram: the prompt the program installed).
class CMessagesOnScreen : public CScriptedPrompt
{
public:
    explicit CMessagesOnScreen(IPrompt& aProgram) : m_program(aProgram) {}
    using CScriptedPrompt::Prompt;
    PromptAnswer Prompt(const SPromptRequest& aRequest) override
    {
        m_shown.push_back(aRequest);
        return m_program.Prompt(aRequest);
    }

private:
    IPrompt& m_program;
};
