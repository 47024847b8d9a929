// Dialog layouts mark with a hidden placeholder window where a panel made later (a font bar, a
// page's 3D panel) is to stand.
#pragma once

class wxWindow;

namespace ContourSpace
{

/// Puts aWindow where aPlaceholder stands and hides the placeholder: in the placeholder's sizer
/// slot, with its proportion, flags and border, when it is in a sizer, else at its position.
/// aWindow must already be a child of aPlaceholder's parent; the parent is not laid out again.
void TakePlaceholdersPlace(wxWindow& aWindow, wxWindow& aPlaceholder);

} // namespace ContourSpace
