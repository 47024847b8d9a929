#include "contour/plot/wx/embeddeddialog.h"

#include <wx/sizer.h>

namespace ContourSpace
{

bool CEmbeddedDialog::CreateEmbedded(int aPlaceholderId, wxWindow* aHost)
{
    wxWindow* placeholder = aHost ? aHost->FindWindow(aPlaceholderId) : nullptr;
    wxSizer*  slot = placeholder ? placeholder->GetContainingSizer() : nullptr;
    if (!slot || !Create(aHost, wxID_ANY))
        return false;
    BuildControls();
    placeholder->Hide();
    // Just after the placeholder, with its flags: the panel starts at the placeholder's corner.
    int index = 0;
    for (wxSizerItem* item : slot->GetChildren())
    {
        if (item->GetWindow() == placeholder)
            break;
        ++index;
    }
    const wxSizerItem* placed = slot->GetItem(placeholder);
    slot->Insert(static_cast<size_t>(index + 1), this, 0, placed->GetFlag() & ~wxEXPAND, placed->GetBorder());
    Show();
    aHost->Layout();
    return true;
}

} // namespace ContourSpace
