// The OK and cancel buttons of a dialog with the program's own texts: the toolkit's stock labels
// would come in the toolkit's language, and the dialogs name their cancel button differently
// ("Storno", "Zrušit"); and the button that Enter presses.
#pragma once

#include "platform/prompt.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <cstdint>

/// A button with the command id aId showing aText as written. A button made with a standard id
/// whose text is the toolkit's own for that id ("Storno" for cancel) is drawn by GTK with its
/// stock label, in the user's locale rather than the program's: the id is given after the text.
inline wxButton* CreateTextButton(wxWindow* aParent, wxWindowID aId, const wxString& aText)
{
    auto* button = new wxButton(aParent, wxID_ANY, aText);
    button->SetId(aId);
    return button;
}

/// OK (wxID_OK) and aCancelText (wxID_CANCEL), laid out as the platform lays out dialog buttons.
inline wxStdDialogButtonSizer* CreateOkCancelButtons(wxWindow* aParent, const wxString& aCancelText)
{
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(CreateTextButton(aParent, wxID_OK, wxS("OK")));
    buttons->AddButton(CreateTextButton(aParent, wxID_CANCEL, aCancelText));
    buttons->Realize();
    return buttons;
}

/// Enter in aDialog, the program's dialog aTemplate, answers as DialogEnterAnswer decides: that
/// button is the default one and has the keyboard when the dialog opens, and Enter on a control
/// that is no button (a check box would toggle) presses it. A button the user moved the keyboard
/// to answers for itself. Call once the dialog's buttons are made.
inline void BindEnterAnswer(wxDialog& aDialog, std::uint32_t aTemplate)
{
    const int id = DialogEnterAnswer(aTemplate) == PromptAnswer::Cancel ? wxID_CANCEL : wxID_OK;
    auto*     button = wxDynamicCast(aDialog.FindWindow(id), wxButton);
    if (!button)
        return;
    button->SetDefault();
    aDialog.Bind(wxEVT_INIT_DIALOG, [button](wxInitDialogEvent& aEvent) {
        aEvent.Skip();
        button->SetFocus();
    });
    aDialog.Bind(wxEVT_CHAR_HOOK, [button](wxKeyEvent& aEvent) {
        const int key = aEvent.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || aEvent.HasAnyModifiers() ||
            wxDynamicCast(wxWindow::FindFocus(), wxButton))
        {
            aEvent.Skip();
            return;
        }
        wxCommandEvent press(wxEVT_BUTTON, button->GetId());
        press.SetEventObject(button);
        button->ProcessWindowEvent(press);
    });
}
