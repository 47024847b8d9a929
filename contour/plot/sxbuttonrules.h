// The decisions of the style dialogs' image button (CSXButton): where its colour mark lies and
// when it draws its focus rectangle.
#pragma once

#include "platform/gditypes.h"

#include <vector>

namespace ContourSpace
{

/// One horizontal line from x0 up to x1 (exclusive) in row y.
struct CSXLine
{
    int x0 = 0, x1 = 0, y = 0;
};

/// The colour mark: eight lines of lengths 8 down to 1, one a row, from the upper left corner
/// of aArea inwards.
std::vector<CSXLine> SXColourMarkLines(const CRect& aArea);

/// Why the button is drawn: all of it, a change of its pressed state, or only a change of focus.
enum class SXAction
{
    DrawEntire,
    Select,
    Focus,
};

/// Whether a drawing shows the focus rectangle: never on a disabled button or on one without
/// the focus; else when the focus came since the last drawing, or when the drawing is more
/// than a change of focus.
bool SXFocusRectDrawn(bool aDisabled, bool aFocus, bool aLastFocus, SXAction aAction);

/// How far the focus rectangle lies inside a button of aWidth × aHeight: a quarter of the
/// smaller side up to 15 pixels, 3 pixels beyond.
int SXFocusInset(int aWidth, int aHeight);

} // namespace ContourSpace
