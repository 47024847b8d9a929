// CDC: fonts and text output.
#include "ui/draw/dc.h"
#include "ui/draw/textlayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
int roundInt(double aValue)
{
    return static_cast<int>(std::lround(aValue));
}

std::wstring faceName(const LOGFONT& aFont)
{
    std::wstring face;
    for (int i = 0; i < 32 && aFont.lfFaceName[i]; ++i)
        face += static_cast<wchar_t>(aFont.lfFaceName[i]);
    return face;
}

/// Device offset of a text-space vector (u along the baseline, v downwards across it) for a
/// text turned counter-clockwise by aAngleDeg.
SDevPoint turned(double aU, double aV, double aAngleDeg)
{
    const double a = aAngleDeg * std::numbers::pi / 180.0;
    return {aU * std::cos(a) + aV * std::sin(a), -aU * std::sin(a) + aV * std::cos(a)};
}
}  // namespace

const CDC::SRealFont& CDC::realFont()
{
    if (m_realFont)
        return *m_realFont;

    auto metricsOf = [this](const SDeviceFont& aFont) {
        for (const auto& [font, metrics] : m_metricsCache)
            if (font == aFont)
                return metrics;
        SFontMetrics metrics = m_device.GetFontMetrics(aFont);
        if (m_metricsCache.size() >= 32)
            m_metricsCache.erase(m_metricsCache.begin());
        m_metricsCache.emplace_back(aFont, metrics);
        return metrics;
    };

    const LOGFONT& lf = m_state.font.GetLogFont();
    SRealFont real;
    real.device.family = InstalledFamily(faceName(lf));
    real.device.weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    real.device.italic = lf.lfItalic != 0;
    real.device.underline = lf.lfUnderline != 0;
    real.device.strikeOut = lf.lfStrikeOut != 0;
    real.angleDeg = lf.lfEscapement / 10.0;
    // The Symbol face shows its Greek letters whatever character set the record names.
    real.symbol = lf.lfCharSet == SYMBOL_CHARSET || IsSymbolFace(faceName(lf));

    // The height is a length along y: the mapping's y scale turns it into pixels.
    const double sy = std::abs(scaleY());
    int em = 0;
    if (lf.lfHeight < 0)
        em = roundInt(-static_cast<double>(lf.lfHeight) * sy);
    else if (lf.lfHeight > 0)
    {
        // A cell height: the character height is the part the font's proportions give it.
        SDeviceFont probe = real.device;
        probe.emPx = 100;
        const SFontMetrics m = metricsOf(probe);
        const double cellPer100 = m.ascent + m.descent > 0.0 ? m.ascent + m.descent : 100.0;
        em = roundInt(lf.lfHeight * sy * 100.0 / cellPer100);
    }
    else
        em = roundInt(12.0 * m_caps.dpiY / 72.0);
    real.device.emPx = std::max(1, em);
    real.metrics = metricsOf(real.device);
    m_realFont = real;
    return *m_realFont;
}

std::wstring CDC::deviceText(const CString& aText, const SRealFont& aFont) const
{
    return aFont.symbol ? SymbolToUnicode(aText.str()) : aText.str();
}

void CDC::drawTextDevice(SDevPoint aTopLeft, const std::wstring& aText, double aWidth, const SRealFont& aFont)
{
    // Text starts on whole pixels, as GDI places it.
    aTopLeft = {std::round(aTopLeft.x), std::round(aTopLeft.y)};
    syncClip();
    if (m_state.bkMode == OPAQUE && aWidth > 0.0)
    {
        const double height = aFont.metrics.ascent + aFont.metrics.descent;
        SDevPoint box[4];
        const SDevPoint corners[4] = {{0, 0}, {aWidth, 0}, {aWidth, height}, {0, height}};
        for (int i = 0; i < 4; ++i)
        {
            const SDevPoint d = turned(corners[i].x, corners[i].y, aFont.angleDeg);
            box[i] = {aTopLeft.x + d.x, aTopLeft.y + d.y};
        }
        SDeviceFill fill;
        fill.colour = m_state.bkColour;
        const int count = 4;
        m_device.FillPolygons(box, &count, 1, true, fill);
    }
    if (!aText.empty())
        m_device.DrawText(aTopLeft, aFont.angleDeg, aText, aFont.device, m_state.textColour);
}

bool CDC::TextOut(int aX, int aY, const CString& aText)
{
    return ExtTextOut(aX, aY, 0, nullptr, aText);
}

bool CDC::ExtTextOut(int aX, int aY, unsigned aOptions, const CRect* aRect, const CString& aText)
{
    const SRealFont font = realFont();
    if (aRect && (aOptions & (ETO_OPAQUE | ETO_CLIPPED)))
    {
        const CRect box = toDeviceRect(*aRect);
        if (aOptions & ETO_OPAQUE)
        {
            SDeviceFill fill;
            fill.colour = m_state.bkColour;
            fillDeviceRect(box, fill);
        }
        if (aOptions & ETO_CLIPPED)
            setExtraClip(&box);
    }

    const std::wstring text = deviceText(aText, font);
    const double width = m_device.GetTextWidth(text, font.device);
    const double ascent = font.metrics.ascent;
    const double height = ascent + font.metrics.descent;

    double u = 0.0;
    const unsigned horizontal = m_state.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        u = -width / 2.0;
    else if (horizontal == TA_RIGHT)
        u = -width;
    double v = 0.0;
    const unsigned vertical = m_state.textAlign & TA_BASELINE;
    if (vertical == TA_BASELINE)
        v = -ascent;
    else if (vertical == TA_BOTTOM)
        v = -height;

    const CPoint reference = toDevice(aX, aY);
    const SDevPoint offset = turned(u, v, font.angleDeg);
    drawTextDevice({reference.x + offset.x, reference.y + offset.y}, text, width, font);

    if (m_extraClip)
        setExtraClip(nullptr);
    return true;
}

int CDC::DrawText(const CString& aText, CRect* aRect, unsigned aFormat)
{
    if (!aRect)
        return 0;
    SRealFont font = realFont();
    font.angleDeg = 0.0;

    const CPoint corner = toDevice(aRect->left, aRect->top);
    const CRect box = toDeviceRect(*aRect);
    std::wstring text = (aFormat & DT_NOPREFIX) ? aText.str() : RemovePrefixMarks(aText.str());
    if (font.symbol)
        text = SymbolToUnicode(text);

    const std::vector<STextLine> lines = BreakTextLines(
        text, aFormat, box.Width(), [&](const std::wstring& s) { return m_device.GetTextWidth(s, font.device); });
    const double lineHeight = font.metrics.ascent + font.metrics.descent;
    const double total = lineHeight * static_cast<double>(lines.size());
    const double sy = std::abs(scaleY());

    if (aFormat & DT_CALCRECT)
    {
        double widest = 0.0;
        for (const STextLine& line : lines)
            widest = std::max(widest, line.width);
        CPoint far(corner.x + static_cast<int>(std::ceil(widest)), corner.y + static_cast<int>(std::ceil(total)));
        DPtoLP(&far);
        aRect->right = far.x;
        aRect->bottom = far.y;
        return roundInt(total / sy);
    }

    double top = box.top;
    if (aFormat & DT_SINGLELINE)
    {
        if (aFormat & DT_VCENTER)
            top = box.top + std::floor((box.Height() - lineHeight) / 2.0);
        else if (aFormat & DT_BOTTOM)
            top = box.bottom - lineHeight;
    }
    if (!(aFormat & DT_NOCLIP))
        setExtraClip(&box);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        double x = box.left;
        if (aFormat & DT_CENTER)
            x = box.left + std::floor((box.Width() - lines[i].width) / 2.0);
        else if (aFormat & DT_RIGHT)
            x = box.right - lines[i].width;
        drawTextDevice({x, top + lineHeight * static_cast<double>(i)}, lines[i].text, lines[i].width, font);
    }
    if (m_extraClip)
        setExtraClip(nullptr);
    return roundInt((top + total - box.top) / sy);
}

CSize CDC::GetTextExtent(const CString& aText)
{
    const SRealFont& font = realFont();
    const double width = m_device.GetTextWidth(deviceText(aText, font), font.device);
    const double height = font.metrics.ascent + font.metrics.descent;
    return CSize(roundInt(width / std::abs(scaleX())), roundInt(height / std::abs(scaleY())));
}

bool CDC::GetTextMetrics(TEXTMETRIC* aMetrics)
{
    if (!aMetrics)
        return false;
    const SRealFont& font = realFont();
    const LOGFONT& lf = m_state.font.GetLogFont();
    const double sx = std::abs(scaleX());
    const double sy = std::abs(scaleY());
    const SFontMetrics& m = font.metrics;
    TEXTMETRIC tm;
    tm.tmHeight = roundInt((m.ascent + m.descent) / sy);
    tm.tmAscent = roundInt(m.ascent / sy);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = std::max(0, roundInt((m.ascent + m.descent - font.device.emPx) / sy));
    tm.tmExternalLeading = roundInt(m.externalLeading / sy);
    tm.tmAveCharWidth = roundInt(m.aveCharWidth / sx);
    tm.tmMaxCharWidth = roundInt(m.maxCharWidth / sx);
    tm.tmWeight = font.device.weight;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    tm.tmCharSet = lf.lfCharSet;
    *aMetrics = tm;
    return true;
}

SDeviceFont CDC::GetDeviceFont(bool* aSymbol)
{
    const SRealFont& font = realFont();
    if (aSymbol)
        *aSymbol = font.symbol;
    return font.device;
}
