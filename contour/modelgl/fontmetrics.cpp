#include "contour/modelgl/fontmetrics.h"

#include "ui/draw/dc.h"

namespace ContourSpace
{

namespace
{
TEXTMETRIC MetricsOn(IDrawDevice& aDevice, const LOGFONT& aFont)
{
    CDC dc(aDevice);
    CFont font;
    font.CreateFontIndirect(aFont);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    return tm;
}
} // namespace

int GetFontHeight(IDrawDevice& aDevice, const LOGFONT& aFont, bool aWithLeading)
{
    const TEXTMETRIC tm = MetricsOn(aDevice, aFont);
    return aWithLeading ? tm.tmHeight + tm.tmInternalLeading + tm.tmExternalLeading
                        : tm.tmHeight - tm.tmInternalLeading;
}

int GetFontAscent(IDrawDevice& aDevice, const LOGFONT& aFont)
{
    return MetricsOn(aDevice, aFont).tmAscent;
}

int GetFontDescent(IDrawDevice& aDevice, const LOGFONT& aFont)
{
    return MetricsOn(aDevice, aFont).tmDescent;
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
