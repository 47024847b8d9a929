// The OK and cancel buttons of a dialog with the program's own texts: the toolkit's stock labels
// would come in the toolkit's language, and the dialogs name their cancel button differently
// ("Storno", "Zrušit").
#pragma once

#include <wx/button.h>
#include <wx/sizer.h>

/// OK (wxID_OK) and aCancelText (wxID_CANCEL), laid out as the platform lays out dialog buttons.
inline wxStdDialogButtonSizer* CreateOkCancelButtons(wxWindow* aParent, const wxString& aCancelText)
{
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(aParent, wxID_OK, wxS("OK")));
    buttons->AddButton(new wxButton(aParent, wxID_CANCEL, aCancelText));
    buttons->Realize();
    return buttons;
}
