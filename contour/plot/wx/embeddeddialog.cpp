#include "contour/plot/wx/embeddeddialog.h"

#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/placeholder.h"

namespace ContourSpace
{

bool CEmbeddedDialog::CreateEmbedded(int aPlaceholderId, wxWindow* aHost)
{
    wxWindow* placeholder = aHost ? aHost->FindWindow(aPlaceholderId) : nullptr;
    if (!placeholder || !placeholder->GetContainingSizer() || !Create(placeholder->GetParent(), wxID_ANY))
        return false;
    BuildControls();
    Bind(wxEVT_CHAR_HOOK, &CEmbeddedDialog::onCharHook, this);
    TakePlaceholdersPlace(*this, *placeholder);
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
