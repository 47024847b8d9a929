#include "contour/model/charformat.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace ContourSpace
{

std::int32_t FontMulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    return c == 0 ? 0 : static_cast<std::int32_t>(std::lround(double(a) * b / c));
}

void LogFontToCharFormat(const LOGFONT& aFont, COLORREF aColour, CHARFORMAT* aOut, int aLogPixelsY)
{
    *aOut = CHARFORMAT();
    aOut->cbSize = kCharFormatSize;
    aOut->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
    if (aFont.lfWeight == FW_BOLD)
        aOut->dwEffects |= CFE_BOLD;
    if (aFont.lfItalic)
        aOut->dwEffects |= CFE_ITALIC;
    if (aFont.lfUnderline)
        aOut->dwEffects |= CFE_UNDERLINE;
    if (aFont.lfStrikeOut)
        aOut->dwEffects |= CFE_STRIKEOUT;
    aOut->yHeight = -FontMulDiv(aFont.lfHeight, 1440, aLogPixelsY);
    aOut->crTextColor = aColour;
    aOut->bCharSet = aFont.lfCharSet;
    aOut->bPitchAndFamily = aFont.lfPitchAndFamily;
    std::copy(std::begin(aFont.lfFaceName), std::end(aFont.lfFaceName), aOut->szFaceName);
}

void CharFormatToLogFont(const CHARFORMAT& aFormat, LOGFONT* aOut, COLORREF* aColour, int aLogPixelsY)
{
    *aOut = LOGFONT();
    aOut->lfWeight = FW_NORMAL;
    *aColour = 0;
    const std::uint32_t m = aFormat.dwMask, e = aFormat.dwEffects;
    if (m & CFM_BOLD)
        aOut->lfWeight = (e & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    if (m & CFM_CHARSET)
        aOut->lfCharSet = aFormat.bCharSet;
    if (m & CFM_COLOR)
        *aColour = (e & CFE_AUTOCOLOR) ? kWindowTextColour : aFormat.crTextColor;
    if (m & CFM_FACE)
    {
        std::copy(std::begin(aFormat.szFaceName), std::end(aFormat.szFaceName), aOut->lfFaceName);
        aOut->lfFaceName[31] = 0;
    }
    if (m & CFM_ITALIC)
        aOut->lfItalic = (e & CFE_ITALIC) ? 1 : 0;
    if (m & CFM_SIZE)
        aOut->lfHeight = -FontMulDiv(aFormat.yHeight, aLogPixelsY, 1440);
    if (m & CFM_STRIKEOUT)
        aOut->lfStrikeOut = (e & CFE_STRIKEOUT) ? 1 : 0;
    if (m & CFM_UNDERLINE)
        aOut->lfUnderline = (e & CFE_UNDERLINE) ? 1 : 0;
    aOut->lfPitchAndFamily = aFormat.bPitchAndFamily;
}

} // namespace ContourSpace
