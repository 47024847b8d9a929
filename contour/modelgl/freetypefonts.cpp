#include "contour/modelgl/freetypefonts.h"

#include "platform/unicode.h"
#include "ui/draw/fontfiles.h"
#include "ui/draw/textlayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ContourSpace
{

namespace
{
/// Hinting for 1-bit output: the glyph shapes and advances of the bitmaps we draw.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO;

int roundedPixels(FT_Pos aValue26_6)
{
    return static_cast<int>((aValue26_6 + 32) >> 6);
}

/// Advance of aCode in pixels as the glyph bitmaps have it; 0 when FreeType cannot load it.
int advanceOf(FT_Face aFace, wchar_t aCode)
{
    if (FT_Load_Char(aFace, static_cast<FT_ULong>(aCode), kLoadFlags) != 0)
        return 0;
    return roundedPixels(aFace->glyph->advance.x);
}

/// True for a character that the Symbol font shows for some code of the glyph block (α for
/// "a", ≤ for 0xA3, …) and that lies outside the block.
bool isSymbolLetter(wchar_t aChar)
{
    static const std::vector<wchar_t> letters = [] {
        std::vector<wchar_t> shown;
        for (int k = 0; k < kGlyphCount; ++k)
        {
            const wchar_t c = SymbolToUnicode(static_cast<wchar_t>(kFirstGlyphCode + k));
            if (!IsGlyphCode(c))
                shown.push_back(c);
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }();
    return std::binary_search(letters.begin(), letters.end(), aChar);
}

/// The glyph of aCode as a 1-bit bitmap for glBitmap, or with aAdvanceOnly its advance alone;
/// an empty glyph that does not advance when FreeType cannot load it.
SGlyphBitmap renderGlyph(FT_Face aFace, wchar_t aCode, bool aAdvanceOnly)
{
    SGlyphBitmap glyph;
    if (FT_Load_Char(aFace, static_cast<FT_ULong>(aCode), kLoadFlags | (aAdvanceOnly ? 0 : FT_LOAD_RENDER)) != 0)
        return glyph;
    const FT_GlyphSlot slot = aFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = roundedPixels(slot->advance.x);
    if (aAdvanceOnly)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    const int pitch = (glyph.width + 7) / 8;
    glyph.bits.assign(static_cast<size_t>(pitch) * glyph.rows, 0);
    for (int r = 0; r < glyph.rows; ++r)
    {
        // FreeType's rows run top first (a negative pitch: bottom first); glBitmap's bottom first.
        const unsigned char* src = bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch
                                                     : bitmap.buffer + static_cast<ptrdiff_t>(glyph.rows - 1 - r) * -bitmap.pitch;
        unsigned char* dst = &glyph.bits[static_cast<size_t>(glyph.rows - 1 - r) * pitch];
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            std::memcpy(dst, src, static_cast<size_t>(pitch));
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)  // faces that ignore the mono target
            for (int c = 0; c < glyph.width; ++c)
                if (src[c] >= 128)
                    dst[c / 8] |= static_cast<unsigned char>(0x80 >> (c % 8));
    }
    return glyph;
}
}  // namespace

CFreeTypeFonts& CFreeTypeFonts::Instance()
{
    static CFreeTypeFonts fonts;
    return fonts;
}

CFreeTypeFonts::CFreeTypeFonts()
{
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
}

CFreeTypeFonts::~CFreeTypeFonts()
{
    for (const auto& [key, face] : m_faces)
        if (face)
            FT_Done_Face(face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

std::shared_ptr<const CGlyphBlock> CFreeTypeFonts::GetGlyphBlock(const SDeviceFont& aFont, bool aSymbol)
{
    if (aFont.emPx > kMaxGlyphPixels)
        return nullptr;
    std::lock_guard lock(m_mutex);
    return blockOf(aFont, aSymbol);
}

SFontMetrics CFreeTypeFonts::GetMetrics(const SDeviceFont& aFont)
{
    std::lock_guard lock(m_mutex);
    SFontMetrics metrics;
    const FT_Face face = faceAt(aFont);
    if (!face)
    {
        metrics.ascent = aFont.emPx;
        return metrics;
    }
    const FT_Size_Metrics& size = face->size->metrics;
    metrics.ascent = size.ascender / 64.0;
    metrics.descent = -size.descender / 64.0;
    metrics.externalLeading = std::max(0.0, size.height / 64.0 - metrics.ascent - metrics.descent);
    metrics.aveCharWidth = advanceOf(face, L'x');
    metrics.maxCharWidth = advanceOf(face, L'W');
    return metrics;
}

STextLines CFreeTypeFonts::GetTextLines(const SDeviceFont& aFont)
{
    std::lock_guard lock(m_mutex);
    // In pixels above the baseline: the underline's middle, the strike-out line's top, and
    // their thickness; proportions of a common text face where the face says nothing.
    const double em = std::max(1, aFont.emPx);
    double underMiddle = -0.1 * em, underThickness = em / 14, strikeTop = 0.3 * em, strikeThickness = em / 14;
    if (const FT_Face face = faceAt(aFont); face && FT_IS_SCALABLE(face))
    {
        const auto pixels = [face](FT_Short aUnits) { return FT_MulFix(aUnits, face->size->metrics.y_scale) / 64.0; };
        if (face->underline_thickness > 0)
        {
            underMiddle = pixels(face->underline_position);
            underThickness = pixels(face->underline_thickness);
        }
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0 && os2->yStrikeoutPosition > 0)
        {
            strikeTop = pixels(os2->yStrikeoutPosition);
            strikeThickness = pixels(os2->yStrikeoutSize);
        }
    }
    STextLines lines;
    lines.underline.rows = std::max(1, static_cast<int>(std::lround(underThickness)));
    // Below the baseline, so that the line never runs through the letters' feet.
    lines.underline.bottom = std::min(static_cast<int>(std::lround(underMiddle - lines.underline.rows / 2.0)),
                                      -lines.underline.rows);
    lines.strikeOut.rows = std::max(1, static_cast<int>(std::lround(strikeThickness)));
    lines.strikeOut.bottom = std::max(static_cast<int>(std::lround(strikeTop)) - lines.strikeOut.rows, 1);
    return lines;
}

double CFreeTypeFonts::GetTextWidth(std::wstring_view aText, const SDeviceFont& aFont)
{
    std::lock_guard lock(m_mutex);
    const std::shared_ptr<const CGlyphBlock> block = blockOf(aFont, false);
    const FT_Face face = faceAt(aFont);
    if (!block || !face)
        return 0.0;
    int width = 0;
    for (const wchar_t c : aText)
        if (IsGlyphCode(c))
            width += (*block)[c - kFirstGlyphCode].advance;
        else if (isSymbolLetter(c))
            width += advanceOf(face, c);
        else
            width += (*block)[L'?' - kFirstGlyphCode].advance;
    return width;
}

int CFreeTypeFonts::GetRenderedBlockCount() const
{
    std::lock_guard lock(m_mutex);
    return m_renderedBlocks;
}

FT_Face CFreeTypeFonts::faceAt(const SDeviceFont& aFont)
{
    const FaceKey key{aFont.family, aFont.weight, aFont.italic};
    auto it = m_faces.find(key);
    if (it == m_faces.end())
    {
        FT_Face face = nullptr;
        const SFontFile file = FindFontFile(aFont.family, aFont.weight, aFont.italic);
        if (!m_library || file.path.empty() || FT_New_Face(m_library, file.path.c_str(), file.index, &face) != 0)
            face = nullptr;
        it = m_faces.emplace(key, face).first;
    }
    if (!it->second || FT_Set_Pixel_Sizes(it->second, 0, static_cast<FT_UInt>(std::max(1, aFont.emPx))) != 0)
        return nullptr;
    return it->second;
}

std::shared_ptr<const CGlyphBlock> CFreeTypeFonts::blockOf(const SDeviceFont& aFont, bool aSymbol)
{
    const BlockKey key{aFont.family, aFont.weight, aFont.italic, aFont.emPx, aSymbol};
    if (const auto it = m_blocks.find(key); it != m_blocks.end())
        return it->second;
    const FT_Face face = faceAt(aFont);
    if (!face)
        return nullptr;
    auto block = std::make_shared<CGlyphBlock>();
    for (int k = 0; k < kGlyphCount; ++k)
    {
        const auto code = static_cast<wchar_t>(kFirstGlyphCode + k);
        (*block)[k] = renderGlyph(face, aSymbol ? SymbolToUnicode(code) : code, aFont.emPx > kMaxGlyphPixels);
    }
    ++m_renderedBlocks;
    m_blocks.emplace(key, block);
    return block;
}

} // namespace ContourSpace
