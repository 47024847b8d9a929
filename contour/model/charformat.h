// CHARFORMAT: the character format of the viewer's rich texts, and its conversions to and from
// the stored font record.
#pragma once

#include "platform/gditypes.h"

#include <cstdint>

namespace ContourSpace
{

struct CHARFORMAT
{
    std::uint32_t cbSize = 0;
    std::uint32_t dwMask = 0;
    std::uint32_t dwEffects = 0;
    std::int32_t  yHeight = 0;  ///< twips
    std::int32_t  yOffset = 0;
    COLORREF      crTextColor = 0;
    std::uint8_t  bCharSet = 0;
    std::uint8_t  bPitchAndFamily = 0;
    char16_t      szFaceName[32] = {};
};

// Mask bits and effects (one bit each: the effect's mask bit and its effect bit agree).
constexpr std::uint32_t CFM_BOLD = 0x1, CFM_ITALIC = 0x2, CFM_UNDERLINE = 0x4, CFM_STRIKEOUT = 0x8,
                        CFM_CHARSET = 0x08000000, CFM_FACE = 0x20000000, CFM_COLOR = 0x40000000,
                        CFM_SIZE = 0x80000000;
constexpr std::uint32_t CFE_BOLD = 0x1, CFE_ITALIC = 0x2, CFE_UNDERLINE = 0x4, CFE_STRIKEOUT = 0x8,
                        CFE_AUTOCOLOR = 0x40000000;
/// The size the record declares itself with.
constexpr std::uint32_t kCharFormatSize = 92;
/// The text colour of windows, which an automatic colour means.
constexpr COLORREF kWindowTextColour = 0x000000;

/// a * b / c rounded to the nearest, halves away from zero, as the font height conversions
/// round; 0 when c is 0.
std::int32_t FontMulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

/// Every field of the font with its colour; bold only for weight 700 exactly. aLogPixelsY is
/// the screen's vertical pixels per inch.
void LogFontToCharFormat(const LOGFONT& aFont, COLORREF aColour, CHARFORMAT* aOut, int aLogPixelsY = 96);
/// The fields whose mask bits are set; weight 400 unless bold says 700; the colour stays 0
/// without its mask bit and is the window text colour for an automatic colour.
void CharFormatToLogFont(const CHARFORMAT& aFormat, LOGFONT* aOut, COLORREF* aColour, int aLogPixelsY = 96);

} // namespace ContourSpace
