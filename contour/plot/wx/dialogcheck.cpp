#include "contour/plot/wx/dialogcheck.h"

#include "platform/prompt.h"

#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace ContourSpace
{

bool AcceptedOrShown(wxWindow& aDialog, const SDialogCheck& aCheck)
{
    if (aCheck.Accepted())
        return true;
    Prompts().Prompt(aCheck.messageId, PromptButtons::Ok, PromptIcon::Warning, aCheck.args);
    if (wxWindow* field = aCheck.controlId ? aDialog.FindWindow(aCheck.controlId) : nullptr)
    {
        field->SetFocus();
        if (auto* edit = wxDynamicCast(field, wxTextCtrl))
            edit->SelectAll();
    }
    return false;
}

void BindEnterToOk(wxWindow& aDialog)
{
    aDialog.Bind(wxEVT_TEXT_ENTER, [&aDialog](wxCommandEvent&) {
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(&aDialog);
        aDialog.GetEventHandler()->ProcessEvent(press);
    });
}

} // namespace ContourSpace
