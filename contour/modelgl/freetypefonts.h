// CFreeTypeFonts: the font files and glyphs behind the plot's text. fontconfig finds the file of
// an installed family (the same family the drawing layer's screen and print backends use),
// FreeType measures and rasterises it. The glyph lists of CGLFont and the measuring device
// CFontMeasureDevice both take their glyphs and advances from here, so a text drawn into the
// OpenGL scene is as wide as its box measured through a CDC.
#pragma once

#include "ui/draw/drawdevice.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// FreeType's handles, without its headers.
struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace ContourSpace
{

/// The block of character codes that a glyph font covers: Basic Latin, Latin-1 and Latin
/// Extended-A (the Czech letters).
constexpr int kFirstGlyphCode = 32;
constexpr int kGlyphCount = 512;

/// The tallest font drawn as glyphs, in pixels of em height. A stored font may ask for any
/// height; 512 bitmaps of a font 20,000 pixels tall would take gigabytes.
constexpr int kMaxGlyphPixels = 500;

/// True for a code inside the glyph block.
constexpr bool IsGlyphCode(wchar_t aCode)
{
    return aCode >= kFirstGlyphCode && aCode < kFirstGlyphCode + kGlyphCount;
}

/// One glyph as a 1-bit bitmap, laid out as glBitmap takes it: rows bottom first, each
/// (width + 7) / 8 bytes, the leftmost pixel in the high bit.
struct SGlyphBitmap
{
    int                        width = 0;    ///< pixels
    int                        rows = 0;     ///< pixels
    int                        left = 0;     ///< bitmap's left edge right of the pen position
    int                        top = 0;      ///< bitmap's top row above the baseline
    int                        advance = 0;  ///< pen movement in pixels
    std::vector<unsigned char> bits;
};

/// The glyphs of codes kFirstGlyphCode … kFirstGlyphCode + kGlyphCount - 1, in code order.
using CGlyphBlock = std::array<SGlyphBitmap, kGlyphCount>;

/// A line drawn with a text across its width: the pixel rows it covers.
struct STextLineRows
{
    int bottom = 0;  ///< its lowest row, counted upwards from the baseline (negative below it)
    int rows = 1;    ///< thickness, at least one row
};

/// Where a face puts its underline and its strike-out line at one size.
struct STextLines
{
    STextLineRows underline;  ///< wholly below the baseline
    STextLineRows strikeOut;  ///< above the baseline
};

/// Process-wide cache of FreeType faces (one per family, weight and style) and of their
/// rendered glyph blocks (one per face, pixel size and symbol mapping). Every call may come
/// from any thread: one mutex guards FreeType and the caches. Faces and blocks live until the
/// process ends; a plot uses a handful of sizes.
class CFreeTypeFonts
{
public:
    static CFreeTypeFonts& Instance();

    CFreeTypeFonts(const CFreeTypeFonts&) = delete;
    CFreeTypeFonts& operator=(const CFreeTypeFonts&) = delete;

    /// The glyph block of aFont at aFont.emPx pixels, rendered on first use and shared
    /// afterwards. With aSymbol each code shows the Symbol font's letter for it
    /// (SymbolToUnicode). Null when no font file for the family can be opened, or when the
    /// font is taller than kMaxGlyphPixels.
    std::shared_ptr<const CGlyphBlock> GetGlyphBlock(const SDeviceFont& aFont, bool aSymbol);

    /// Ascent and descent of the face at aFont.emPx pixels, its line gap as external leading,
    /// the advances of "x" and "W" as average and widest character width. Without a font
    /// file: ascent emPx, the rest 0.
    SFontMetrics GetMetrics(const SDeviceFont& aFont);

    /// The underline and strike-out rows of aFont at aFont.emPx pixels, as the face gives them
    /// (its underline, its OS/2 strike-out); a face that gives none, or no font file, takes
    /// rows in proportion to the height.
    STextLines GetTextLines(const SDeviceFont& aFont);

    /// Sum of the advances of aText's characters in pixels, as the glyph fonts draw it:
    /// characters of the block advance as their glyphs do, the Symbol font's letters (a CDC
    /// hands them over already mapped to Unicode) by their own advance, any other character
    /// as "?". 0 without a font file.
    double GetTextWidth(std::wstring_view aText, const SDeviceFont& aFont);

    /// How many glyph blocks FreeType has rendered so far: requests the cache did not answer.
    int GetRenderedBlockCount() const;

private:
    CFreeTypeFonts();
    ~CFreeTypeFonts();

    using FaceKey = std::tuple<std::wstring, int, bool>;             ///< family, weight, italic
    using BlockKey = std::tuple<std::wstring, int, bool, int, bool>;  ///< … em pixels, symbol

    // All under m_mutex.
    FT_FaceRec_* faceAt(const SDeviceFont& aFont);  ///< sized to aFont.emPx; null: no file
    std::shared_ptr<const CGlyphBlock> blockOf(const SDeviceFont& aFont, bool aSymbol);

    mutable std::mutex                                     m_mutex;
    FT_LibraryRec_*                                        m_library = nullptr;
    std::map<FaceKey, FT_FaceRec_*>                        m_faces;  ///< null: no file found
    std::map<BlockKey, std::shared_ptr<const CGlyphBlock>> m_blocks;  ///< above kMaxGlyphPixels advances only
    int                                                    m_renderedBlocks = 0;
};

} // namespace ContourSpace
