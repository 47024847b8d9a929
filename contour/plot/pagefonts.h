// Fonts of the page objects: their defaults, their sizes as the screen shows them, their stored
// form, and the glyph fonts that one drawing pass makes and frees.
#pragma once

#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/glfont.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "ui/draw/dc.h"

#include <memory>
#include <optional>

namespace ContourSpace
{

class CBaseObject;

/// A "Times New Roman" font of aPoints points on the screen, East European character set.
LOGFONT PageFont(int aPoints, int aWeight = FW_NORMAL);
/// aFont with its height through aObject's vertical print factor; the sign of the height
/// (character or cell height) is kept.
LOGFONT ScaledFont(const LOGFONT& aFont, const CBaseObject& aObject);

/// Character height (cell height less internal leading) of aFont on the screen, in pixels.
int ScreenTextHeight(const LOGFONT& aFont);
/// Cell height plus internal and external leading of aFont on the screen, in pixels.
int ScreenFullHeight(const LOGFONT& aFont);
/// Size of aText in aFont on aDc, in aDc's logical units; aDc's state is left as it was.
CSize TextExtent(CDC& aDc, const LOGFONT& aFont, const CString& aText);
/// Width of aText in aFont on aDc, in aDc's logical units; aDc's state is left as it was.
int TextWidth(CDC& aDc, const LOGFONT& aFont, const CString& aText);

/// The glyph fonts of one drawing pass of a page object, made for the screen in the registry of
/// the object's plot; their lists are freed when this goes. Without a plot no font is made.
class CPassFonts
{
public:
    explicit CPassFonts(const CBaseObject& aObject);
    ~CPassFonts();
    CPassFonts(const CPassFonts&) = delete;
    CPassFonts& operator=(const CPassFonts&) = delete;

    /// The glyph font of aFont; null when it cannot be made.
    std::unique_ptr<CGLFont> Make(const LOGFONT& aFont);

private:
    CFontMeasureDevice            m_screen;
    CDC                           m_dc{m_screen};
    std::optional<CGLFontManager> m_fonts;  ///< empty without a plot
};

} // namespace ContourSpace
