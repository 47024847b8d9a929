#include "contour/plot/sheetlayout.h"

#include <algorithm>

namespace ContourSpace
{

CSize FittedPageSize(CSize aSheet, int aTabHeight)
{
    return CSize(aSheet.cx - 8, aSheet.cy - aTabHeight - 8);
}

CRect TabMargins(CSize aClient, const CRect& aTab)
{
    return CRect(aTab.left, aTab.top, aClient.cx - aTab.right, aClient.cy - aTab.bottom);
}

std::vector<CRect> LayoutSheetButtons(const std::vector<CRect>& aButtons, CSize aClient, ESheetButtonEdge aEdge,
                                      ESheetButtonAlign aAlign, int aMargin)
{
    if (aButtons.empty())
        return {};
    // The gap between neighbours as they stand from left to right.
    std::vector<CRect> byX = aButtons;
    std::sort(byX.begin(), byX.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    int gap = 0, height = 0, total = 0;
    for (size_t i = 0; i < byX.size(); ++i)
    {
        if (i > 0)
            gap = std::max(gap, byX[i].left - byX[i - 1].right);
        height = std::max(height, byX[i].Height());
        total += byX[i].Width();
    }
    total += gap * static_cast<int>(aButtons.size() - 1);
    int x = aAlign == ESheetButtonAlign::Left     ? aMargin
            : aAlign == ESheetButtonAlign::Centre ? (aClient.cx - total) / 2
                                                  : aClient.cx - aMargin - total;
    const int y = aEdge == ESheetButtonEdge::Top ? aMargin : aClient.cy - aMargin - height;
    std::vector<CRect> placed;
    for (const CRect& b : aButtons)
    {
        placed.emplace_back(x, y, x + b.Width(), y + height);
        x += b.Width() + gap;
    }
    return placed;
}

} // namespace ContourSpace
