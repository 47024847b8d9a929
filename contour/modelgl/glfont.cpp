#include "contour/modelgl/glfont.h"

#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/freetypefonts.h"
#include "contour/modelgl/openglchecker.h"

#include <GL/gl.h>

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CGLFont, CObject)

namespace
{
/// Saves the pixel unpacking state and sets it to tight rows of bytes, high bit first, as
/// the bitmaps are laid out; glPopClientAttrib puts it back.
void pushPlainUnpacking()
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
}
} // namespace

bool CGLFont::Create(COpenGLChecker& aRegistry, CDC* aDc, const LOGFONT* aFont)
{
    if (!aDc || !aFont || m_listBase != 0)
        return false;
    m_hasFont = m_font.CreateFontIndirect(aFont);
    return m_hasFont && buildLists(aRegistry, *aDc);
}

bool CGLFont::buildLists(COpenGLChecker& aRegistry, CDC& aDc)
{
    const int saved = aDc.SaveDC();
    aDc.SelectObject(&m_font);
    bool symbol = false;
    const SDeviceFont deviceFont = aDc.GetDeviceFont(&symbol);
    aDc.RestoreDC(saved);
    const std::shared_ptr<const CGlyphBlock> glyphs = CFreeTypeFonts::Instance().GetGlyphBlock(deviceFont, symbol);
    if (!glyphs)
        return false;

    while (glGetError() != GL_NO_ERROR)  // a caller's error is not ours
        ;
    pushPlainUnpacking();
    const unsigned base = aRegistry.NewList(kGlyphCount);
    if (base != 0)
        for (int k = 0; k < kGlyphCount; ++k)
        {
            if (k > 0)
                glNewList(base + k, GL_COMPILE);
            const SGlyphBitmap& g = (*glyphs)[k];
            glBitmap(g.width, g.rows, static_cast<float>(-g.left), static_cast<float>(g.rows - g.top),
                     static_cast<float>(g.advance), 0.0f, g.bits.empty() ? nullptr : g.bits.data());
            glEndList();
        }
    glPopClientAttrib();
    if (base == 0)
        return false;
    if (glGetError() != GL_NO_ERROR)
    {
        aRegistry.DeleteList(base, kGlyphCount);
        return false;
    }
    m_listBase = base;
    m_glyphs = glyphs;
    m_underline = deviceFont.underline;
    m_strikeOut = deviceFont.strikeOut;
    if (m_underline || m_strikeOut)
        m_lines = CFreeTypeFonts::Instance().GetTextLines(deviceFont);
    return true;
}

void CGLFont::DrawText(float aX, float aY, const wchar_t* aText) const
{
    if (m_listBase == 0 || !aText || !*aText)
        return;
    std::vector<GLushort> glyphs;
    for (const wchar_t* c = aText; *c; ++c)
        glyphs.push_back(static_cast<GLushort>((IsGlyphCode(*c) ? *c : L'?') - kFirstGlyphCode));
    glPushAttrib(GL_LIST_BIT);
    // The colour before the position: the raster position takes the current colour.
    glColor3ub(static_cast<GLubyte>(GetRValue(m_colour)), static_cast<GLubyte>(GetGValue(m_colour)),
               static_cast<GLubyte>(GetBValue(m_colour)));
    glRasterPos2f(aX, aY);
    glListBase(m_listBase);
    glCallLists(static_cast<GLsizei>(glyphs.size()), GL_UNSIGNED_SHORT, glyphs.data());
    if (m_underline || m_strikeOut)
    {
        // The lines as bitmaps too: in the text's colour and pixels, on screen and off.
        int width = 0;
        for (const GLushort k : glyphs)
            width += (*m_glyphs)[k].advance;
        if (m_underline)
            drawLineBack(width, m_lines.underline);
        if (m_strikeOut)
            drawLineBack(width, m_lines.strikeOut);
    }
    glPopAttrib();
}

void CGLFont::drawLineBack(int aWidth, const STextLineRows& aRows)
{
    if (aWidth <= 0 || aRows.rows <= 0)
        return;
    const std::vector<GLubyte> ink(size_t((aWidth + 7) / 8) * size_t(aRows.rows), 0xFF);
    pushPlainUnpacking();
    glBitmap(aWidth, aRows.rows, static_cast<float>(aWidth), static_cast<float>(-aRows.bottom), 0.0f, 0.0f,
             ink.data());
    glPopClientAttrib();
}

CSize CGLFont::GetTextExtent(CDC* aDc, const CString& aText)
{
    if (!aDc || !m_hasFont)
        return CSize(0, 0);
    const int saved = aDc->SaveDC();
    aDc->SelectObject(&m_font);
    const CSize size = aDc->GetTextExtent(aText);
    aDc->RestoreDC(saved);
    return size;
}

CSize CGLFont::GetTextExtentScreen(const CString& aText)
{
    CFontMeasureDevice screen;
    CDC dc(screen);
    return GetTextExtent(&dc, aText);
}

std::unique_ptr<CGLFont> CGLFontManager::CreateFont(CDC* aDc, const LOGFONT* aFont)
{
    auto font = std::make_unique<CGLFont>();
    if (!font->Create(m_registry, aDc, aFont))
        return nullptr;
    m_listBases.push_back(font->GetListBase());
    return font;
}

void CGLFontManager::DeleteAll()
{
    for (const unsigned base : m_listBases)
        if (m_registry.IndexOf(base) >= 0)
            m_registry.DeleteList(base, kGlyphCount);
    m_listBases.clear();
}

} // namespace ContourSpace
