#include "contour/plot/pagefonts.h"

#include "contour/modelgl/baseobject.h"
#include "contour/modelgl/fontmetrics.h"

#include <cstdlib>

namespace ContourSpace
{

LOGFONT PageFont(int aPoints, int aWeight)
{
    const int pixelsPerInch = CFontMeasureDevice().GetCaps().dpiY;
    LOGFONT font;
    font.lfHeight = -((aPoints * pixelsPerInch + 36) / 72);  // rounded to the nearest pixel
    font.lfWeight = aWeight;
    font.lfCharSet = EASTEUROPE_CHARSET;
    SetFaceName(font, u"Times New Roman");
    return font;
}

LOGFONT ScaledFont(const LOGFONT& aFont, const CBaseObject& aObject)
{
    // Scaled as a size: rounding a negative height up would shrink every font on screen.
    LOGFONT scaled = aFont;
    const int height = aObject.ScaleY(std::abs(aFont.lfHeight));
    scaled.lfHeight = aFont.lfHeight < 0 ? -height : height;
    return scaled;
}

int ScreenTextHeight(const LOGFONT& aFont)
{
    CFontMeasureDevice screen;
    return GetFontHeight(screen, aFont, false);
}

int ScreenFullHeight(const LOGFONT& aFont)
{
    CFontMeasureDevice screen;
    return GetFontHeight(screen, aFont, true);
}

CSize TextExtent(CDC& aDc, const LOGFONT& aFont, const CString& aText)
{
    CFont font;
    font.CreateFontIndirect(aFont);
    const int saved = aDc.SaveDC();
    aDc.SelectObject(&font);
    const CSize size = aDc.GetTextExtent(aText);
    aDc.RestoreDC(saved);
    return size;
}

int TextWidth(CDC& aDc, const LOGFONT& aFont, const CString& aText)
{
    return TextExtent(aDc, aFont, aText).cx;
}

CPassFonts::CPassFonts(const CBaseObject& aObject)
{
    if (COpenGLChecker* registry = aObject.GetListRegistry())
        m_fonts.emplace(*registry);
}

CPassFonts::~CPassFonts()
{
    if (m_fonts)
        m_fonts->DeleteAll();
}

std::unique_ptr<CGLFont> CPassFonts::Make(const LOGFONT& aFont)
{
    return m_fonts ? m_fonts->CreateFont(&m_dc, &aFont) : nullptr;
}

} // namespace ContourSpace
