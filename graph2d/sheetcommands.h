// The property sheets of a graph label without windows: which pages a command opens, on which
// copy of the set, and what OK and Cancel do to the label's set. A window layer installs the
// runner that shows the sheet and the y-axis chooser.
#pragma once

class C2DLabel;

/// Runs a property-sheet command of the graph label (40104, 40110 to 40114). False when
/// aCommand is none of them.
bool Run2DLabelSheetCommand(C2DLabel& aLabel, int aCommand);
