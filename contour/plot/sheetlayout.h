// The arithmetic of the body sheet's resize and button layout: how large a page becomes when
// it fits the sheet, where the tab control stands within the sheet, and where the sheet's
// buttons go when they are laid out in a row. Window-free; the sheet applies the results.
#pragma once

#include "platform/gditypes.h"

#include <vector>

namespace ContourSpace
{

/// Where a row of sheet buttons goes.
enum class ESheetButtonEdge { Top, Bottom };
enum class ESheetButtonAlign { Left, Centre, Right };

/// The size a page takes when it fits a sheet of aSheet (the size the sheet was given): 8
/// pixels less wide, and less high by the first tab's height and 8 pixels.
CSize FittedPageSize(CSize aSheet, int aTabHeight);

/// The tab control's distance from each edge of the sheet's client area of aClient pixels,
/// aTab in the same client coordinates: left, top, right and bottom.
CRect TabMargins(CSize aClient, const CRect& aTab);

/// The buttons aButtons (client rectangles, in their order) laid out in one row along aEdge
/// of a client area of aClient, aligned by aAlign, aMargin from the edges: each keeps its
/// width, all take the tallest height, and they stand apart by the largest gap found between
/// neighbours as they stood (0 when they touched or overlapped, or for a single button).
std::vector<CRect> LayoutSheetButtons(const std::vector<CRect>& aButtons, CSize aClient, ESheetButtonEdge aEdge,
                                      ESheetButtonAlign aAlign, int aMargin);

} // namespace ContourSpace
