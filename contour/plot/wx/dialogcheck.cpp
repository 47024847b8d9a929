#include "contour/plot/wx/dialogcheck.h"

#include "platform/prompt.h"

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

} // namespace ContourSpace
