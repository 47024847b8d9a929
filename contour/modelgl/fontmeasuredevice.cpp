#include "contour/modelgl/fontmeasuredevice.h"

#include "contour/modelgl/freetypefonts.h"

namespace ContourSpace
{

CFontMeasureDevice::CFontMeasureDevice(int aWidthPx, int aHeightPx)
{
    m_caps.widthPx = aWidthPx;
    m_caps.heightPx = aHeightPx;
    m_caps.dpiX = 96;
    m_caps.dpiY = 96;
    m_caps.technology = DT_RASDISPLAY;
}

SFontMetrics CFontMeasureDevice::GetFontMetrics(const SDeviceFont& aFont)
{
    return CFreeTypeFonts::Instance().GetMetrics(aFont);
}

double CFontMeasureDevice::GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont)
{
    return CFreeTypeFonts::Instance().GetTextWidth(aText, aFont);
}

} // namespace ContourSpace
