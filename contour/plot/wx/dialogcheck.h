// What the plot's style dialogs share in handling the user's entries: a refused entry's message
// with the focus on the field to correct, and Enter in a field as OK.
#pragma once

#include "contour/plot/scaledialogrules.h"

class wxWindow;

namespace ContourSpace
{

/// True when aCheck accepts; otherwise shows its message (OK, warning) and focuses the control
/// it names among aDialog's children, and returns false.
bool AcceptedOrShown(wxWindow& aDialog, const SDialogCheck& aCheck);

/// Enter in any of aDialog's text fields made with wxTE_PROCESS_ENTER presses its OK button, as
/// a dialog's default button takes Enter.
void BindEnterToOk(wxWindow& aDialog);

} // namespace ContourSpace
