// Axes through the drawing layer: the axis font, label texts and sizes, the axis line, ticks,
// labels, grids and check points.
#include "graph2d/axis.h"

#include "graph2d/graph.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// One axis font for the whole program, selected around every measuring and drawing; nested
// calls share it.
int    g_fontDepth = 0;
CFont  g_font;
CFont* g_previousFont = nullptr;
bool   g_fontSelected = false;

/// Label sizes beyond any page are held here, so that adding slots and ticks stays in range.
constexpr int kMaxTextExtent = 1 << 24;

/// +1 when logical y grows upwards on the device, −1 when it grows downwards.
int UpSign(CDC* aDC)
{
    CPoint points[2] = {CPoint(0, 0), CPoint(0, 1000)};
    aDC->LPtoDP(points, 2);
    return points[1].y <= points[0].y ? 1 : -1;
}

/// The lines of a label text, trailing white space removed.
std::vector<CString> Lines(CString aText)
{
    aText.TrimRight();
    std::vector<CString> lines;
    int                  start = 0;
    for (;;)
    {
        const int end = aText.Find(L'\n', start);
        if (end < 0)
        {
            lines.push_back(aText.Mid(start));
            return lines;
        }
        lines.push_back(aText.Mid(start, end - start));
        start = end + 1;
    }
}

/// The words of a line, without the spaces between them.
std::vector<CString> Words(const CString& aLine)
{
    std::vector<CString> words;
    int                  start = 0;
    while (start < aLine.GetLength())
    {
        int end = aLine.Find(L' ', start);
        if (end < 0)
            end = aLine.GetLength();
        if (end > start)
            words.push_back(aLine.Mid(start, end - start));
        start = end + 1;
    }
    return words;
}

int LetterHeight(CDC* aDC)
{
    return std::abs(aDC->GetTextExtent(CString(L"A")).cy);
}
} // namespace

// --- Font and text -------------------------------------------------------------------------

const LOGFONT* CAxis::GetFont(CDC*)
{
    return nullptr;
}

void CAxis::SelectFont(CDC* aDC)
{
    if (g_fontDepth++ > 0)
        return;
    g_fontSelected = false;
    if (const LOGFONT* font = GetFont(aDC))
    {
        g_font.CreateFontIndirect(*font);
        g_previousFont = aDC->SelectObject(&g_font);
        g_fontSelected = true;
    }
}

void CAxis::ReleaseFont(CDC* aDC)
{
    if (g_fontDepth <= 0)
        return;
    if (--g_fontDepth > 0)
        return;
    if (g_fontSelected && g_previousFont)
        aDC->SelectObject(g_previousFont);
    g_previousFont = nullptr;
    g_fontSelected = false;
}

int CAxis::GetTextWidth(CDC* aDC, const CString& aText)
{
    int width = 0;
    for (const CString& line : Lines(aText))
        width = std::max(width, std::abs(aDC->GetTextExtent(line).cx));
    return width;
}

int CAxis::GetTextHeight(CDC* aDC, const CString& aText)
{
    return static_cast<int>(Lines(aText).size()) * LetterHeight(aDC);
}

void CAxis::DrawText(CDC* aDC, const CString& aText, int x, int y, int aFlags)
{
    SelectFont(aDC);
    const std::vector<CString> lines = Lines(aText);
    const int                  up = UpSign(aDC);
    const int                  lineHeight = LetterHeight(aDC);
    const int                  height = static_cast<int>(lines.size()) * lineHeight;
    if (aFlags & 0x10)
        y += up * height;
    else if (aFlags & 0x20)
        y += up * height / 2;
    const unsigned align = (aFlags & 3) == 1 ? (TA_LEFT | TA_TOP) : (aFlags & 3) == 2 ? (TA_RIGHT | TA_TOP) : (TA_CENTER | TA_TOP);
    const unsigned oldAlign = aDC->SetTextAlign(align);
    for (const CString& line : lines)
    {
        aDC->TextOut(x, y, line);
        y -= up * lineHeight;
    }
    aDC->SetTextAlign(oldAlign);
    ReleaseFont(aDC);
}

void CAxis::FitNumberTexts(CDC* aDC, int aSpan)
{
    m_labelRoom = 0;
    if (!m_numberTextsOn || !m_fixedStep || m_scale != Linear || !(m_step > 0.0) || !(m_max > m_min))
        return;
    const double spacing = aSpan * m_step / (m_max - m_min);
    if (!std::isfinite(spacing) || spacing <= 0.0 || spacing >= kMaxTextExtent)
        return;
    // Neighbours keep the tick's gap, and a pixel of rounding either side.
    m_labelRoom = std::max(1, static_cast<int>(spacing) - tickLength(aDC, true) - 2);
}

CString CAxis::FittedLabel(CDC* aDC, double x)
{
    const CString text = FormatLabel(x);
    if (!m_numberTextsOn || m_labelRoom <= 0)
        return text;
    SelectFont(aDC);
    const auto width = [&](const CString& aLine) { return std::abs(aDC->GetTextExtent(aLine).cx); };
    // A line that no break makes fit loses its end.
    const auto cut = [&](CString aLine) {
        if (width(aLine) <= m_labelRoom)
            return aLine;
        while (!aLine.IsEmpty() && width(aLine + L"…") > m_labelRoom)
            aLine = aLine.Left(aLine.GetLength() - 1).TrimRight();
        return aLine + L"…";
    };
    // The words in lines of at most aWidth, as long as a word allows.
    const auto wrap = [&](const std::vector<CString>& aWords, int aWidth) {
        std::vector<CString> lines;
        for (const CString& word : aWords)
            if (lines.empty() || width(lines.back() + L" " + word) > aWidth)
                lines.push_back(word);
            else
                lines.back() += L" " + word;
        return lines;
    };
    CString fitted;
    for (const CString& given : Lines(text))
    {
        const std::vector<CString> words = Words(given);
        std::vector<CString>       lines = wrap(words, m_labelRoom);
        if (lines.size() > 1)
        {
            // As many lines, as even as they come: the narrowest width that needs no more.
            int narrow = 1, wide = m_labelRoom;
            while (narrow < wide)
            {
                const int middle = narrow + (wide - narrow) / 2;
                if (wrap(words, middle).size() <= lines.size())
                    wide = middle;
                else
                    narrow = middle + 1;
            }
            lines = wrap(words, wide);
        }
        if (lines.empty())
            lines.push_back(given);
        for (const CString& line : lines)
        {
            if (!fitted.IsEmpty())
                fitted += L"\n";
            fitted += cut(line);
        }
    }
    ReleaseFont(aDC);
    return fitted;
}

int CAxis::GetLabelHeight(CDC* aDC)
{
    SelectFont(aDC);
    int height = 0;
    if (m_numberTextsOn)
    {
        for (double v : NumberTextValues(false))
            height = std::max(height, GetTextHeight(aDC, FittedLabel(aDC, v)));
    }
    else
        height = LetterHeight(aDC);
    ReleaseFont(aDC);
    return height;
}

int CAxis::GetLabelWidth(CDC* aDC)
{
    SelectFont(aDC);
    int width = 0;
    if (m_numberTextsOn)
    {
        for (double v : NumberTextValues(true))
            width = std::max(width, GetTextWidth(aDC, FormatLabel(v)));
    }
    else
    {
        auto exponent = [](double v) {
            if (v == 0.0 || !std::isfinite(v))
                return 0;
            return static_cast<int>(std::floor(std::log10(std::fabs(v))));
        };
        const int e1 = exponent(ToShown(m_min)), e2 = exponent(ToShown(m_max));
        int       lo = std::min(e1, e2), hi = std::max(e1, e2);
        if (m_min * m_max <= 0)
            --lo;
        TEXTMETRIC metrics;
        int        charWidth = aDC->GetTextMetrics(&metrics) ? metrics.tmAveCharWidth : 0;
        if (charWidth <= 0)
            charWidth = std::abs(aDC->GetTextExtent(CString(L"A")).cx);
        for (int i = lo; i <= hi; ++i)
            for (const auto& format : m_formats)
                if (format->Applies(i))
                {
                    // A negative number with a full row of digits: −111.11 for i = 2.
                    const CString   text = format->Format(-std::pow(10.0, i + 1) / 9);
                    const long long candidate = static_cast<long long>(text.GetLength()) * charWidth;
                    width = static_cast<int>(std::max<long long>(width, std::min<long long>(candidate, kMaxTextExtent)));
                }
    }
    ReleaseFont(aDC);
    return width;
}

// --- Drawing -------------------------------------------------------------------------------

struct CAxis::DrawContext
{
    CDC*   dc = nullptr;
    bool   horizontal = false;
    int    plotLeft = 0;   ///< y axis: plot left; x axis: span 1 from
    int    plotRight = 0;  ///< y axis: plot right; x axis: span 1 to
    int    axisPos = 0;    ///< x of a y axis, y of the x axis
    int    span2To = 0;    ///< x axis: the second span runs from the axis line to here
    int    side = 0;
    bool   labelsAbove = false;
    int    dir = 1;
    int    tick = 0;       ///< tick length, logical units along the other direction
    int    slot = 0;       ///< label slot along the axis
    int    letterHeight = 0;
    CPen   axisPen{PS_SOLID, 0, RGB(0, 0, 0)};
    CPen   majorPen, minorPen, checkPen;
};

void CAxis::drawAcross(DrawContext& c, int aPos, CPen* aPen)
{
    CPen* old = c.dc->SelectObject(aPen);
    if (c.horizontal)
    {
        if (c.plotLeft != c.plotRight)
        {
            c.dc->MoveTo(aPos, c.plotLeft);
            c.dc->LineTo(aPos, c.plotRight);
        }
        if (c.axisPos != c.span2To)
        {
            c.dc->MoveTo(aPos, c.axisPos);
            c.dc->LineTo(aPos, c.span2To);
        }
    }
    else
    {
        c.dc->MoveTo(c.plotLeft, aPos);
        c.dc->LineTo(c.plotRight, aPos);
    }
    c.dc->SelectObject(old);
}

void CAxis::drawTick(DrawContext& c, int aPos, int aStyle)
{
    const int half = c.tick / 2;
    int       outer = 0, inner = 0;  // ends of the tick from the axis line
    if (c.horizontal)
    {
        outer = (aStyle == TicksBoth || aStyle == TicksOuter) ? -half : 0;
        inner = (aStyle == TicksBoth || aStyle == TicksInner) ? half : 0;
    }
    else if (c.side == 0 || c.side == 1)
    {
        const int outward = c.side == 0 ? -1 : 1;
        outer = (aStyle == TicksBoth || aStyle == TicksOuter) ? outward * half : 0;
        inner = (aStyle == TicksBoth || aStyle == TicksInner) ? -outward * half : 0;
    }
    else if (aStyle == TicksBoth)
    {
        outer = -half;
        inner = half;
    }
    if (outer == inner)
        return;
    CPen* old = c.dc->SelectObject(&c.axisPen);
    if (c.horizontal)
    {
        c.dc->MoveTo(aPos, c.axisPos + outer);
        c.dc->LineTo(aPos, c.axisPos + inner);
    }
    else
    {
        c.dc->MoveTo(c.axisPos + outer, aPos);
        c.dc->LineTo(c.axisPos + inner, aPos);
    }
    c.dc->SelectObject(old);
}

void CAxis::drawLabel(DrawContext& c, double aValue, int aPos)
{
    const COLORREF oldColour = c.dc->SetTextColor(RGB(0, 0, 0));
    const CString  text = FittedLabel(c.dc, aValue);
    if (c.horizontal)
    {
        const int up = UpSign(c.dc);
        const int top = c.labelsAbove ? c.axisPos + up * (3 * c.letterHeight / 2) : c.axisPos - up * (c.letterHeight / 2);
        DrawText(c.dc, text, aPos, top, 0x0C);
    }
    else if (c.side == 1)
        DrawText(c.dc, text, c.axisPos + 3 * c.tick / 2, aPos, 0x21);
    else
        DrawText(c.dc, text, c.axisPos - 3 * c.tick / 2, aPos, 0x22);
    c.dc->SetTextColor(oldColour);
}

void CAxis::drawRange(DrawContext& c, double a, double b)
{
    const int devA = ValueToDevice(a), devB = ValueToDevice(b);

    // The axis line, then the check points across the plot.
    CPen* old = c.dc->SelectObject(&c.axisPen);
    if (c.horizontal)
    {
        c.dc->MoveTo(devA, c.axisPos);
        c.dc->LineTo(devB, c.axisPos);
    }
    else
    {
        c.dc->MoveTo(c.axisPos, devA);
        c.dc->LineTo(c.axisPos, devB);
    }
    c.dc->SelectObject(old);
    for (const auto& point : m_checkPoints)
        if (a <= point->GetValue() && point->GetValue() <= b)
            drawAcross(c, ValueToDevice(point->GetValue()), &c.checkPen);

    // A linear axis steps by its label slots; a logarithmic one ticks at its decades, whose
    // labels keep their own switches on.
    const bool linear = m_scale == Linear;
    if (linear)
    {
        const int slots = c.slot > 0 ? std::min(12, std::abs(devB - devA) / c.slot) : 0;
        if (!m_fixedStep || m_step <= 0)
            m_step = AutoStep(a, b, slots);
        if (IsStepDiscarded(a, b, m_step, c.horizontal))
            m_step = 0.0;
    }
    else if (!m_fixedStep)
        m_step = 0.0;
    const bool startLabel = !linear || m_startLabel, endLabel = !linear || m_endLabel;

    // Labels never overlap. Each takes its text's extent along the axis, at least what the
    // slot allows for, and keeps the gap the slot keeps (the tick length on the x axis).
    // Number texts fitted between their ticks take their own extent: a tick without a text
    // takes none.
    const bool fitted = c.horizontal && m_numberTextsOn && m_labelRoom > 0;
    const int  gap = c.horizontal ? c.tick : 0;
    auto       extent = [&](double aValue) {
        const CString text = FittedLabel(c.dc, aValue);
        const int     own = c.horizontal ? GetTextWidth(c.dc, text) : GetTextHeight(c.dc, text);
        return static_cast<double>(fitted ? own : std::max(own, c.slot - gap));
    };
    // Labels one above the other keep a quarter of a line apart: text boxes that meet read as
    // one number (9886.0 over 9600.0).
    const int apart = c.horizontal ? gap : GetTextHeight(c.dc, CString(L"0")) / 4;
    auto clear = [&](int aPos, double aExtent, int aOtherPos, double aOtherExtent) {
        return std::fabs(static_cast<double>(aOtherPos) - aPos) > (aExtent + aOtherExtent) / 2 + apart;
    };

    const std::vector<double> ticks = TickValues(a, b, m_step);
    const double              startExtent = extent(ticks.front()), endExtent = extent(ticks.back());
    // A fixed step whose labels would crowd one another (a short axis) labels every stride-th
    // tick, the same stride all along, so the labels keep a regular step. Number texts name
    // what stands at their ticks: each is drawn, fitted between its neighbours.
    std::size_t stride = 1;
    if (linear && m_fixedStep && m_step > 0 && ticks.size() > 2 && !fitted)
    {
        double widest = 0.0;
        for (const double t : ticks)
            widest = std::max(widest, extent(t));
        const double spacing = std::fabs(static_cast<double>(ValueToDevice(a + m_step) - ValueToDevice(a)));
        if (spacing > 0.0 && spacing <= widest + apart)
            stride = static_cast<std::size_t>(std::min((widest + apart) / spacing + 1.0, static_cast<double>(ticks.size())));
    }
    bool                      labelled = false;  // a label has been drawn
    int                       previousPos = 0;
    double                    previousExtent = 0.0;
    for (std::size_t i = 0; i < ticks.size(); ++i)
    {
        const double t = ticks[i];
        const int    p = ValueToDevice(t);
        const bool   first = i == 0, last = i + 1 == ticks.size();
        const double own = extent(t);
        // A regular tick whose label would run into an end label stays bare, and it leaves
        // the grid line to the end beside it.
        const bool byEnd = !first && !last &&
                           ((startLabel && !clear(p, own, devA, startExtent)) || (endLabel && !clear(p, own, devB, endExtent)));
        if (m_majorGrid && (!byEnd || t == 0.0))
            drawAcross(c, p, t == 0.0 ? &c.axisPen : &c.majorPen);
        drawTick(c, p, m_majorTickStyle);
        if (m_minorGrid && linear && !first && !last && m_step > 0)
        {
            const int m = ValueToDevice(t - m_step / 2);
            if (c.dir * (m - devA) > 0)
            {
                drawAcross(c, m, &c.minorPen);
                drawTick(c, m, m_minorTickStyle);
            }
        }

        if (byEnd || (first && !startLabel) || (last && !endLabel) || (!last && i % stride != 0))
            continue;
        if (!endLabel && !last && c.dir * static_cast<double>(devB - p) < c.slot / 2.0)
            continue;
        if (labelled && !clear(p, own, previousPos, previousExtent))
            continue;
        drawLabel(c, t, p);
        labelled = true;
        previousPos = p;
        previousExtent = own;
    }
}

bool CAxis::drawAxis(CDC* aDC, bool aHorizontal, int aPlotLeft, int aAxisPos, int aPlotRight, int aSpan2To,
                     int aStartInset, int aEndInset, int aSide, bool aLabelsAbove)
{
    const int from = m_deviceFrom, to = m_deviceTo;
    const int dir = from < to ? 1 : -1;
    const int drawnStart = from + aStartInset * dir, drawnEnd = to - aEndInset * dir;
    if (dir * drawnEnd < dir * drawnStart)
        return false;

    DrawContext c;
    c.dc = aDC;
    c.horizontal = aHorizontal;
    c.plotLeft = aPlotLeft;
    c.plotRight = aPlotRight;
    c.axisPos = aAxisPos;
    c.span2To = aSpan2To;
    c.side = aSide;
    c.labelsAbove = aLabelsAbove;
    c.dir = dir;
    SelectFont(aDC);
    c.tick = tickLength(aDC, aHorizontal);
    c.letterHeight = LetterHeight(aDC);
    const int oldMode = aDC->SetBkMode(TRANSPARENT);

    bool drawn = false;
    if (m_min == m_max)
    {
        const int middle = static_cast<int>((static_cast<long long>(from) + to) / 2);
        if (dir * middle >= dir * drawnStart && dir * middle <= dir * drawnEnd)
        {
            CPen* old = aDC->SelectObject(&c.axisPen);
            if (aHorizontal)
            {
                aDC->MoveTo(from, aAxisPos);
                aDC->LineTo(to, aAxisPos);
            }
            else
            {
                aDC->MoveTo(aAxisPos, from);
                aDC->LineTo(aAxisPos, to);
            }
            aDC->SelectObject(old);
            drawTick(c, middle, m_majorTickStyle);
            drawLabel(c, m_min, middle);
            drawn = true;
        }
    }
    else if (m_factor != 0.0)
    {
        const double lo = DeviceToValue(drawnStart), hi = DeviceToValue(drawnEnd);
        c.majorPen.CreatePen(m_majorGridStyle, 0, m_majorGridColour);
        c.minorPen.CreatePen(m_minorGridStyle, 0, m_minorGridColour);
        c.checkPen.CreatePen(m_checkPointStyle, 0, m_checkPointColour);
        c.slot = aHorizontal ? GetLabelWidth(aDC) + c.tick : GetLabelHeight(aDC);
        drawRange(c, lo, hi);
        drawn = true;
    }
    aDC->SetBkMode(oldMode);
    ReleaseFont(aDC);
    return drawn;
}

int CAxis::tickLength(CDC* aDC, bool aHorizontal)
{
    CSize tick(250, 250);
    aDC->HIMETRICtoLP(&tick);
    return std::abs(aHorizontal ? tick.cy : tick.cx);
}

bool CAxis::DrawVertical(CDC* aDC, int aPlotLeft, int aAxisX, int aPlotRight, int aStartInset, int aEndInset,
                         int aSide)
{
    return drawAxis(aDC, false, aPlotLeft, aAxisX, aPlotRight, 0, aStartInset, aEndInset, aSide, false);
}

bool CAxis::DrawHorizontal(CDC* aDC, int aSpan1From, int aSpan1To, int aAxisY, int aSpan2To, int aStartInset,
                           int aEndInset, bool aLabelsAbove)
{
    return drawAxis(aDC, true, aSpan1From, aAxisY, aSpan1To, aSpan2To, aStartInset, aEndInset, 0, aLabelsAbove);
}

// --- Check points --------------------------------------------------------------------------

C2DCheckPoint* CAxis::FindNearestCheckPoint(bool aHorizontal, CDC* aDC, int x, int y, CPoint* aPoint,
                                            double* aDistance)
{
    C2DCheckPoint* nearest = nullptr;
    double         best = DBL_MAX;
    for (const auto& point : m_checkPoints)
    {
        if (!Contains(point->GetValue()))
            continue;
        const int    p = ValueToDevice(point->GetValue());
        const CPoint at = aHorizontal ? CPoint(p, y) : CPoint(x, p);
        const double d = GetHimetricDistance(aDC, x, y, at.x, at.y);
        if (d < best)
        {
            best = d;
            nearest = point.get();
            if (aPoint)
                *aPoint = at;
        }
    }
    if (aDistance)
        *aDistance = best;
    return nearest;
}

double CAxis::GetNearestCheckPoint(bool aHorizontal, CDC* aDC, int x, int y, CPoint* aPoint, double* aDistance,
                                   CString* aText)
{
    C2DCheckPoint* point = FindNearestCheckPoint(aHorizontal, aDC, x, y, aPoint, aDistance);
    if (!point)
        return DBL_MAX;
    if (aText)
        *aText = point->GetText();
    return point->GetValue();
}
