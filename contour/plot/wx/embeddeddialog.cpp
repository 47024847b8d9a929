#include "contour/plot/wx/embeddeddialog.h"

#include "contour/plot/wx/dlgbodysheet.h"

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
    Bind(wxEVT_CHAR_HOOK, &CEmbeddedDialog::onCharHook, this);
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

void CEmbeddedDialog::onCharHook(wxKeyEvent& aEvent)
{
    switch (aEvent.GetKeyCode())
    {
    case WXK_ESCAPE:
        m_sheet.EndWithCancel();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (TakePendingEntry())
            m_sheet.EndWithOk();
        break;
    default:
        aEvent.Skip();
    }
}

} // namespace ContourSpace
