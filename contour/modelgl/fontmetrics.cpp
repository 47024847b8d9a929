#include "contour/modelgl/fontmetrics.h"

#include "ui/draw/dc.h"

namespace ContourSpace
{

int GetFontHeight(IDrawDevice& aDevice, const LOGFONT& aFont, bool aWithLeading)
{
    CDC dc(aDevice);
    CFont font;
    font.CreateFontIndirect(aFont);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    return aWithLeading ? tm.tmHeight + tm.tmInternalLeading + tm.tmExternalLeading
                        : tm.tmHeight - tm.tmInternalLeading;
}

int GetAverageCharWidth(const LOGFONT& aFont, CDC& aDc)
{
    CFont font;
    font.CreateFontIndirect(aFont);
    // The whole state goes back, not just the mode's number: switching an anisotropic context
    // to MM_TEXT and back would lose its extents.
    const int saved = aDc.SaveDC();
    aDc.SelectObject(&font);
    aDc.SetMapMode(MM_TEXT);
    TEXTMETRIC tm;
    aDc.GetTextMetrics(&tm);
    aDc.RestoreDC(saved);
    return tm.tmAveCharWidth;
}

} // namespace ContourSpace
