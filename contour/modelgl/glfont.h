// Text in the OpenGL scene of a contour plot: a font's glyphs as bitmap display lists, and
// the manager that frees the lists of every font of a drawing pass at its end.
#pragma once

#include "contour/modelgl/freetypefonts.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "platform/object.h"
#include "ui/draw/dc.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

class COpenGLChecker;

/// One font as a block of display lists, one glBitmap list per character code 32 … 543
/// (CFreeTypeFonts draws and caches the glyphs). A drawing object makes its fonts at the start
/// of its draw and deletes them at the end; the lists outlive the object until the plot's
/// CGLFontManager deletes them. Use only while the plot's OpenGL context is current.
class CGLFont : public CObject
{
    KX_DECLARE_RUNTIME(CGLFont)

public:
    CGLFont() = default;
    CGLFont(const CGLFont&) = delete;
    CGLFont& operator=(const CGLFont&) = delete;

    /// Makes aFont (its height in aDc's logical units, its face as the drawing layer's
    /// installed family; the face "Symbol" shows its Greek letters) and builds its glyph lists,
    /// recorded in aRegistry. False, and no lists, for a null aDc or aFont, when the font
    /// already has lists, when no font file can be found, for a font taller than
    /// kMaxGlyphPixels, or when OpenGL reports an error.
    bool Create(COpenGLChecker& aRegistry, CDC* aDc, const LOGFONT* aFont);

    void SetColor(COLORREF aColour) { m_colour = aColour; }

    /// Draws aText with its first glyph's origin (left end of the baseline) at the raster
    /// position (aX, aY) in the caller's coordinates, in the font's colour, underlined and
    /// struck out as the font asks, the lines as long as the text's advance. Characters
    /// outside the glyph block draw as "?". Nothing without lists.
    void DrawText(float aX, float aY, const wchar_t* aText) const;

    /// Size of aText in the font in aDc's logical units; aDc's state is left as it was.
    /// (0, 0) for a null aDc or before Create.
    CSize GetTextExtent(CDC* aDc, const CString& aText);
    /// GetTextExtent in pixels of the screen (96 pixels per inch, the glyphs' resolution).
    CSize GetTextExtentScreen(const CString& aText);

    /// First list of the block; 0 while the font has no lists.
    unsigned GetListBase() const { return m_listBase; }

private:
    bool buildLists(COpenGLChecker& aRegistry, CDC& aDc);
    /// Draws aRows across the aWidth pixels left of the current raster position.
    static void drawLineBack(int aWidth, const STextLineRows& aRows);

    unsigned m_listBase = 0;  ///< first of the glyph lists; owned by the registry's holder
    COLORREF m_colour = 0;    ///< text colour, black by default
    CFont    m_font;          ///< the font the glyphs were made from
    bool     m_hasFont = false;
    std::shared_ptr<const CGlyphBlock> m_glyphs;  ///< the advances; shared with the font cache
    bool       m_underline = false;
    bool       m_strikeOut = false;
    STextLines m_lines;  ///< their rows, when either is asked for
};

/// Makes the fonts of a drawing pass and remembers their list blocks, so that the pass frees
/// them together at its end. Does not own the fonts; the registry is the plot's (not owned,
/// must outlive the manager).
class CGLFontManager
{
public:
    explicit CGLFontManager(COpenGLChecker& aRegistry) : m_registry(aRegistry) {}
    /// Forgets the blocks; their lists are not deleted.
    virtual ~CGLFontManager() = default;

    /// A new font made by CGLFont::Create, its lists recorded; null when Create fails.
    std::unique_ptr<CGLFont> CreateFont(CDC* aDc, const LOGFONT* aFont);
    /// Deletes the lists of every font made since the last call and forgets them. Blocks the
    /// registry no longer holds are passed over.
    void DeleteAll();

private:
    COpenGLChecker&       m_registry;
    std::vector<unsigned> m_listBases;  ///< in creation order
};

} // namespace ContourSpace
