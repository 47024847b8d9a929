#include "contour/plot/wx/placeholder.h"

#include <wx/sizer.h>
#include <wx/window.h>

namespace ContourSpace
{

void TakePlaceholdersPlace(wxWindow& aWindow, wxWindow& aPlaceholder)
{
    aPlaceholder.Hide();
    if (wxSizer* slot = aPlaceholder.GetContainingSizer())
        slot->Replace(&aPlaceholder, &aWindow);
    else
        aWindow.SetPosition(aPlaceholder.GetPosition());
    aWindow.Show();
}

} // namespace ContourSpace
