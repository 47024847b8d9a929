// The OK and cancel buttons of a dialog with the program's own texts: the toolkit's stock labels
// would come in the toolkit's language, and the dialogs name their cancel button differently
// ("Storno", "Zrušit"); and the button that Enter presses.
#pragma once

#include "platform/prompt.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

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

/// Makes aButton aDialog's default button, which Enter presses from any control of the dialog
/// but those that keep Enter for themselves: a button (it answers for itself), a text of several
/// lines (a new line) and a table's cell editor (the end of the edit). GTK's own default button
/// is not pressed from a text field here, nor would a check box take Enter as anything but a
/// toggle.
inline void PressDefaultOnEnter(wxDialog& aDialog, wxButton& aButton)
{
    aButton.SetDefault();
    aDialog.Bind(wxEVT_CHAR_HOOK, [&aButton](wxKeyEvent& aEvent) {
        const int       key = aEvent.GetKeyCode();
        const wxWindow* focus = wxWindow::FindFocus();
        const auto*     text = wxDynamicCast(focus, wxTextCtrl);
        bool            inTable = false;
        for (const wxWindow* w = focus; w && !w->IsTopLevel(); w = w->GetParent())
            inTable = inTable || wxDynamicCast(w, wxGrid) != nullptr;
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || aEvent.HasAnyModifiers() ||
            wxDynamicCast(focus, wxButton) || (text && text->IsMultiLine()) || inTable)
        {
            aEvent.Skip();
            return;
        }
        wxCommandEvent press(wxEVT_BUTTON, aButton.GetId());
        press.SetEventObject(&aButton);
        aButton.ProcessWindowEvent(press);
    });
}

/// Enter in aDialog, the program's dialog aTemplate, answers as DialogEnterAnswer decides: that
/// button is the default one and has the keyboard when the dialog opens, and Enter on a control
/// that is no button presses it (PressDefaultOnEnter). Call once the dialog's buttons are made.
inline void BindEnterAnswer(wxDialog& aDialog, std::uint32_t aTemplate)
{
    const int id = DialogEnterAnswer(aTemplate) == PromptAnswer::Cancel ? wxID_CANCEL : wxID_OK;
    auto*     button = wxDynamicCast(aDialog.FindWindow(id), wxButton);
    if (!button)
        return;
    aDialog.Bind(wxEVT_INIT_DIALOG, [button](wxInitDialogEvent& aEvent) {
        aEvent.Skip();
        button->SetFocus();
    });
    PressDefaultOnEnter(aDialog, *button);
}
