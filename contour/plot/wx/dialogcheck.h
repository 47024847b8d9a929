// How the plot's style dialogs tell the user that an entry is refused: the message through the
// program's prompt, then the focus on the field to correct with its text selected.
#pragma once

#include "contour/plot/scaledialogrules.h"

class wxWindow;

namespace ContourSpace
{

/// True when aCheck accepts; otherwise shows its message (OK, warning) and focuses the control
/// it names among aDialog's children, and returns false.
bool AcceptedOrShown(wxWindow& aDialog, const SDialogCheck& aCheck);

} // namespace ContourSpace
