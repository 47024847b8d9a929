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

/// Whether a drawing shows the focus rectangle: on every drawing of an enabled button that has
/// the focus, never otherwise. Each drawing paints the whole button, so what one drawing
/// showed is gone at the next, whatever brought it.
bool SXFocusRectDrawn(bool aDisabled, bool aFocus);

/// How far the focus rectangle lies inside a button of aWidth × aHeight: a quarter of the
/// smaller side up to 15 pixels, 3 pixels beyond.
int SXFocusInset(int aWidth, int aHeight);

} // namespace ContourSpace
