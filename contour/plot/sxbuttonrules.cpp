#include "contour/plot/sxbuttonrules.h"

#include <algorithm>

namespace ContourSpace
{

std::vector<CSXLine> SXColourMarkLines(const CRect& aArea)
{
    std::vector<CSXLine> lines;
    for (int i = 0; i < 8; ++i)
        lines.push_back({aArea.left, aArea.left + 8 - i, aArea.top + i});
    return lines;
}

bool SXFocusRectDrawn(bool aDisabled, bool aFocus)
{
    return !aDisabled && aFocus;
}

int SXFocusInset(int aWidth, int aHeight)
{
    const int smaller = std::min(aWidth, aHeight);
    return smaller <= 15 ? smaller / 4 : 3;
}

} // namespace ContourSpace
