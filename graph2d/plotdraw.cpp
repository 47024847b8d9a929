// Layout and drawing of a whole graph: titles, the x axis, up to four y axes and the curves of
// the drawable subsets in one or two stacked areas. Logical units grow upwards: a rectangle's
// top has a larger y than its bottom. Quotients are truncated toward zero, as the layout rules
// were written for integer arithmetic.
#include "graph2d/graphset.h"

#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
/// Height of a title font (points) in logical units of aDC, negative like a LOGFONT height.
int TitleHeight(CDC* aDC, const CString& aText, const LOGFONT& aFont)
{
    // An empty title has height 0, so layout reserves no room for it.
    if (aText.IsEmpty())
        return 0;
    const long long points = std::clamp<long long>(aFont.lfHeight, -1000, 1000);
    const long long product = points * aDC->GetDeviceCaps(LOGPIXELSY);
    // Rounds to the nearest pixel, with halves away from zero. At 96 dpi, 12 points give (1152 +
    // 36) / 72 = 16, hence -16.
    const int       pixels = -static_cast<int>(product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72));
    if (aDC->IsPrinting())
    {
        // Screen pixels to hundredths of a millimetre at 96 dpi, then to the printer's units.
        CSize size(0, static_cast<int>(pixels * 2540LL / 96));
        aDC->HIMETRICtoLP(&size);
        return -std::abs(size.cy);
    }
    CSize size(0, pixels);
    aDC->DPtoLP(&size);
    // The sign is forced because a mapping whose y axis grows upwards can turn it round.
    return -std::abs(size.cy);
}

int HimetricToLogicalX(CDC* aDC, int aHimetric)
{
    CSize size(aHimetric, aHimetric);
    aDC->HIMETRICtoLP(&size);
    return std::abs(size.cx);
}

bool IsRightType(int aType)
{
    // The type numbers come from drawAxes: 0 and 1 are the upper area's left and right axes, 2 and
    // 4 the lower area's left and right ones, and 3 and 5 the same two when the x axis has its own
    // strip.
    return aType == 1 || aType == 4 || aType == 5;
}
bool IsStripType(int aType)
{
    return aType == 3 || aType == 5;
}
} // namespace

// --- C2DGraphSubSet --------------------------------------------------------------------------

bool C2DGraphSubSet::GetXDataRange(double* aMin, double* aMax) const
{
    // Both ends start at the opposite extremes, so a subset without point curves hands back
    // DBL_MAX and -DBL_MAX. Callers can merge those with min and max without an effect.
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (const auto& graph : m_graphs)
        if (const auto* points = dynamic_cast<const C2DPointSkeleton*>(graph.get()))
        {
            double a = 0, b = 0;
            points->GetXRange(a, b);
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    if (aMin)
        *aMin = lo;
    if (aMax)
        *aMax = hi;
    // A single x value counts as no range here, yet both outputs are still set. layout ignores the
    // result and merges the values.
    return lo < hi;
}

bool C2DGraphSubSet::AutoRange()
{
    _2D_GRAPHSUBSET_ZOOM_DATA& entry = m_zoom.back();
    // A zoomed subset, or one with both ends fixed, keeps its stored range and only reports
    // whether its ends are in order.
    if (m_zoom.size() > 1 || (m_yMinFixed && m_yMaxFixed))
        return entry.yMax >= entry.yMin;
    if (!m_yMinFixed)
        entry.yMin = DBL_MAX;
    if (!m_yMaxFixed)
        entry.yMax = -DBL_MAX;
    // The y range is asked for within the owner's x range, which is why layout settles the x axis
    // before it calls this method.
    double x1 = 0, x2 = 0;
    if (m_owner)
        m_owner->GetXRange(&x1, &x2);
    for (const auto& graph : m_graphs)
    {
        double lo = DBL_MAX, hi = -DBL_MAX;
        graph->GetYRange(x1, x2, lo, hi);
        if (!m_yMinFixed)
            entry.yMin = std::min(entry.yMin, lo);
        if (!m_yMaxFixed)
            entry.yMax = std::max(entry.yMax, hi);
    }
    // An end still at its starting value means that no curve supplied a limit.
    if (entry.yMin == DBL_MAX || entry.yMax == -DBL_MAX || entry.yMax < entry.yMin)
        return false;
    // The inner margin at the end that faces the other area, the outer one at the far end.
    const double d = entry.yMax - entry.yMin;
    const bool   upward = m_owner ? (m_upperArea ? m_owner->GetUpperAxesUpward() : m_owner->GetLowerAxesUpward()) : true;
    // The upper area faces its neighbour with its bottom edge and the lower area with its top
    // edge. The minimum is at the bottom when the axis runs upwards, so the inner margin belongs
    // to the minimum exactly when both flags agree.
    const bool   innerAtMin = m_upperArea == upward;
    const double atMin = innerAtMin ? m_innerMargin : m_outerMargin;
    const double atMax = innerAtMin ? m_outerMargin : m_innerMargin;
    // Margins are percentages of the unpadded range and touch only free ends. Data from 0 to 10
    // with 5 at the minimum and 10 at the maximum becomes -0.5 to 11.
    if (!m_yMinFixed)
        entry.yMin -= d * atMin / 100.0;
    if (!m_yMaxFixed)
        entry.yMax += d * atMax / 100.0;
    m_yAxis->SetRange(entry.yMin, entry.yMax);
    return true;
}

bool C2DGraphSubSet::DrawAxis(CDC* aDC, const CRect& aDrawRect, const CRect& aArea, int aType, bool aUpward)
{
    if (!IsDrawable())
        return false;
    // A hidden axis counts as success, because there is nothing to draw.
    if (!m_axisVisible)
        return true;
    if (aType < 0 || aType > 5 || !m_owner)
        return false;
    const int e = m_owner->GetTextHeight();
    CRect     area = aArea;
    // The strip for the x axis takes four text heights off the top. DrawGraphs makes the same cut,
    // and the two must stay equal or the curves would no longer fit the scale beside them.
    if (IsStripType(aType))
        area.top -= 4 * e;
    // The first argument is where the axis minimum lies, so swapping the ends turns the axis over.
    // The former device range is put back before returning.
    const auto before = aUpward ? m_yAxis->SetDeviceRange(area.bottom, area.top)
                                : m_yAxis->SetDeviceRange(area.top, area.bottom);
    const bool right = IsRightType(aType);
    const int  inset = aType == 2 ? 2 * e : aType == 4 ? 4 * e : 0;
    if (m_yAxis->DrawVertical(aDC, area.left, right ? area.right : area.left, area.right, inset, 0, right ? 1 : 0))
    {
        const COLORREF oldColour = aDC->SetTextColor(RGB(0, 0, 0));
        const int      oldMode = aDC->SetBkMode(TRANSPARENT);
        // Upper axes have their title above the area, lower axes below it.
        const int      y = (aType == 0 || aType == 1) ? area.top + 2 * e : aArea.bottom - e;
        // Left and right titles each get one half of the drawing's width, which keeps their
        // rectangles apart.
        const int      middle = (aDrawRect.left + aDrawRect.right) / 2;
        LOGFONT        symbol = m_symbolFont;
        symbol.lfHeight = e;
        if (right)
            DrawSymbolText(aDC, CString(L' ', 15) + m_title + L" " + m_units + L"  ", aDrawRect.right, y,
                           CRect(middle, y, aDrawRect.right, y - e), true, m_symbolOpen, m_symbolClose, symbol);
        else
            DrawSymbolText(aDC, L"  " + m_title + L" " + m_units + CString(L' ', 15), aDrawRect.left, y,
                           CRect(aDrawRect.left, y, middle, y - e), false, m_symbolOpen, m_symbolClose, symbol);
        aDC->SetBkMode(oldMode);
        aDC->SetTextColor(oldColour);
    }
    m_yAxis->RestoreDeviceRange(before);
    return true;
}

bool C2DGraphSubSet::DrawGraphs(CDC* aDC, const CRect&, const CRect& aArea, int aType, bool aUpward, bool aReverse)
{
    if (!IsDrawable() || !m_owner)
        return false;
    CRect area = aArea;
    if (IsStripType(aType))
        area.top -= 4 * m_owner->GetTextHeight();
    // Swapping the edges makes the curves grow downwards, matching the swapped device range in
    // DrawAxis.
    if (!aUpward)
        std::swap(area.top, area.bottom);
    auto draw = [&](C2DGraph& aGraph) {
        if (aGraph.IsHidden() && !m_owner->GetShowHidden())
            return;
        // A curves-only pass repaints just the curves whose selection has changed.
        if (m_owner->IsCurvesOnly() && !aGraph.IsSelectionChanged())
            return;
        aGraph.BeginDraw(aDC);
        aGraph.Draw(aDC, area.left, area.top, area.right, area.bottom);
        aGraph.EndDraw(aDC);
    };
    if (aReverse)
        for (auto it = m_graphs.rbegin(); it != m_graphs.rend(); ++it)
            draw(**it);
    else
        for (const auto& graph : m_graphs)
            draw(*graph);
    return true;
}

// --- C2DGraphSet -----------------------------------------------------------------------------

bool C2DGraphSet::IsPlaceActive(int aPlace) const
{
    // The range test comes first, so a bad place number gives false without reading the array.
    return aPlace >= 0 && aPlace < 4 && m_placeActive[aPlace];
}

void C2DGraphSet::drawTitles(CDC* aDC)
{
    if (m_title.IsEmpty() && m_subtitle.IsEmpty())
        return;
    const int oldMode = aDC->SetBkMode(TRANSPARENT);
    int       y = m_drawRect.top;
    auto      draw = [&](const CString& aText, const LOGFONT& aFont, int aHeight, unsigned aAlign, COLORREF aColour) {
        if (aText.IsEmpty())
            return;
        LOGFONT logFont = aFont;
        logFont.lfHeight = aHeight;
        CFont font;
        font.CreateFontIndirect(logFont);
        CFont*         oldFont = aDC->SelectObject(&font);
        const COLORREF oldColour = aDC->SetTextColor(aColour);
        const unsigned oldAlign = aDC->SetTextAlign(aAlign);
        // TA_CENTER contains the bit of TA_RIGHT, so centring has to be tested first and against
        // its full mask. Otherwise centred titles would be placed at the right edge.
        const int      x = (aAlign & TA_CENTER) == TA_CENTER ? (m_drawRect.left + m_drawRect.right) / 2
                           : (aAlign & TA_RIGHT)           ? m_drawRect.right
                                                           : m_drawRect.left;
        const int h = std::abs(aHeight);
        // The two steps add up to one and a half heights, the room layout reserves for each title.
        // A height of 16 moves y down by 4 before the text and by 20 after it, 24 in all.
        y -= h / 4;
        aDC->TextOut(x, y, aText);
        y -= 5 * h / 4;
        aDC->SetTextAlign(oldAlign);
        aDC->SetTextColor(oldColour);
        // The font is deselected before the local CFont goes out of scope.
        if (oldFont)
            aDC->SelectObject(oldFont);
    };
    draw(m_title, m_titleFont, m_titleHeight, m_titleAlign, m_titleColour);
    draw(m_subtitle, m_subtitleFont, m_subtitleHeight, m_subtitleAlign, m_subtitleColour);
    aDC->SetBkMode(oldMode);
}

// Works out the two area rectangles from the measured text heights, so measureTexts must run
// first. The order inside matters too: x range, then y ranges, then label widths, then label
// height and the split. False means that nothing can be plotted in aRect.
bool C2DGraphSet::layout(CDC* aDC, const CRect& aRect)
{
    const int e = m_textHeight;
    CRect     plot = aRect;
    // With a text height of 10, a title of 16 and a subtitle of 12, the plot starts 18 + 25 + 24 =
    // 67 units below the top.
    plot.top = aRect.top - (3 * std::abs(m_subtitleHeight)) / 2 - (5 * e) / 2 - (3 * std::abs(m_titleHeight)) / 2;

    // The x range: an unzoomed axis with a free end takes it from every subset's curves.
    if (m_zoom.size() == 1 && !(m_xMinFixed && m_xMaxFixed))
    {
        _2D_GRAPHSET_ZOOM_DATA& entry = m_zoom.front();
        if (!m_xMinFixed)
            entry.xMin = DBL_MAX;
        if (!m_xMaxFixed)
            entry.xMax = -DBL_MAX;
        for (C2DGraphSubSet* subset : m_subsets)
        {
            double lo = DBL_MAX, hi = -DBL_MAX;
            subset->GetXDataRange(&lo, &hi);
            if (!m_xMinFixed)
                entry.xMin = std::min(entry.xMin, lo);
            if (!m_xMaxFixed)
                entry.xMax = std::max(entry.xMax, hi);
        }
    }
    const _2D_GRAPHSET_ZOOM_DATA& current = m_zoom.back();
    m_xAxis->SetRange(current.xMin, current.xMax);
    // The negated comparison also turns away NaN limits, which a plain "xMin >= xMax" would let
    // through.
    if (current.xMin == DBL_MAX || current.xMax == -DBL_MAX || !(current.xMin < current.xMax))
        return false;

    bool upperUsed = false;
    m_lowerUsed = false;
    for (C2DGraphSubSet* subset : m_subsets)
    {
        subset->AutoRange();
        if (subset->IsDrawable())
            (subset->IsUpperArea() ? upperUsed : m_lowerUsed) = true;
    }
    // Each place's state is kept for the drawing steps, so they need no further test for an empty
    // place.
    for (int i = 0; i < 4; ++i)
        m_placeActive[i] = m_places[i] && m_places[i]->IsDrawable();
    if (!upperUsed && !m_lowerUsed)
        return false;

    const int m = HimetricToLogicalX(aDC, 250);
    const int W = m_xAxis->GetLabelWidth(aDC) + m;
    int       Lw = 0, Rw = 0;
    for (int place : {0, 2})
        if (m_placeActive[place])
            Lw = std::max(Lw, m_places[place]->GetYAxis()->GetLabelWidth(aDC));
    for (int place : {1, 3})
        if (m_placeActive[place])
            Rw = std::max(Rw, m_places[place]->GetYAxis()->GetLabelWidth(aDC));
    // The margin must hold the widest y label or half an x label, whichever is larger. With Lw 40,
    // W 60 and m 5 the left edge moves in by 40 + 15 = 55.
    plot.left += std::max(Lw, W / 2) + 3 * m;
    plot.right -= 3 * m + std::max(Rw, W / 2);
    // The x labels' height follows from the room the plot's width leaves each of them.
    m_xAxis->FitNumberTexts(aDC, plot.right - plot.left);
    const int    H = m_xAxis->GetLabelHeight(aDC);
    // The ratio is the upper area's height divided by the lower one's. Two values are special: 0
    // shows only the lower area and DBL_MAX only the upper one.
    const double z = current.ratio;
    // When both areas show, the x labels hang below the upper one, inside the plot. Without a
    // visible lower area they fall below the plot, and their height H has to be reserved there.
    if (m_lowerUsed && z != DBL_MAX)
        plot.bottom += (5 * e) / 2;
    else
        plot.bottom += (5 * e) / 2 + H;
    if (plot.left > plot.right || plot.bottom > plot.top)
        return false;
    m_upperRect = m_lowerRect = plot;

    if (m_lowerUsed)
    {
        // Gives the y that divides the plot by the ratio. With bottom 0, top 300 and z 2 it is 300
        // / 3 = 100, leaving 200 above and 100 below.
        auto splitAt = [&](double aBottom) {
            return static_cast<int>((aBottom * z + plot.top) / (z + 1.0));
        };
        // The special ratios come before the general formula, because DBL_MAX is finite and would
        // overflow in it. An area that is not shown shrinks to a line on its neighbour's edge, so
        // both rectangles stay usable.
        if (z == 0.0)
            m_upperRect.top = m_upperRect.bottom = m_lowerRect.top;
        else if (z == DBL_MAX)
            m_lowerRect.top = m_lowerRect.bottom = m_upperRect.bottom;
        else if (!std::isfinite(z) || z < 0.0)
            return false;
        else if (m_xAxisStrip)
        {
            // Raising the bottom by the strip's height keeps the strip out of the ratio. With e
            // 10, H 12, bottom 0, top 342 and z 2 the split is (84 + 342) / 3 = 142: 200 above,
            // and 100 below once the strip's 42 are taken off.
            const int split = splitAt(static_cast<double>(plot.bottom) + 3.0 * e + H);
            if (split >= plot.top)
                return false;
            m_upperRect.bottom = m_lowerRect.top = split;
        }
        else
        {
            int split = splitAt(plot.bottom);
            // The room from the split down to the drawing's edge is compared with what the x
            // labels and text lines take. If it is short, the bottom goes up by one text height
            // and the split is computed again, since it depends on the bottom.
            if (split - aRect.bottom < (5 * e) / 2 + H)
            {
                plot.bottom += e;
                m_upperRect = m_lowerRect = plot;
                split = splitAt(plot.bottom);
            }
            m_upperRect.bottom = m_lowerRect.top = split;
        }
        if (plot.bottom > plot.top)
            return false;
    }
    return true;
}

void C2DGraphSet::drawAxes(CDC* aDC, bool)
{
    if (m_curvesOnly)
        return;
    const int    e = m_textHeight;
    const double z = m_zoom.back().ratio;
    const int    H = m_xAxis->GetLabelHeight(aDC);
    const CRect& U = m_upperRect;
    const CRect& L = m_lowerRect;

    int        y1, y2;
    // The vertical grid lines have a lower part, y1 to y2, and an upper part, y3 to y4. A part
    // that is not wanted gets two equal ends and so has no length.
    const bool lowerPart = (m_xGridLower && m_lowerUsed && z != DBL_MAX) || (!m_xGridUpper && !m_xGridLower);
    if (lowerPart)
    {
        y1 = L.bottom;
        // The lower part stops beneath the x labels, and further down when the axis has its own
        // strip, so that the lines do not run through the text.
        y2 = L.top - (m_xAxisStrip ? 3 * e : e) - H;
    }
    else
        y1 = y2 = U.bottom;
    const int y3 = U.bottom;
    const int y4 = (!m_xGridUpper && m_xGridLower) ? U.bottom : U.top;
    const auto before = m_xAxis->SetDeviceRange(U.left, U.right);
    m_xAxis->DrawHorizontal(aDC, y1, y2, y3, y4, 0, 0, false);
    m_xAxis->RestoreDeviceRange(before);

    // The x-axis text, right-aligned below the labels.
    {
        const int y = U.bottom - e - H;
        CString   text = m_xTitle + L" " + m_xUnits + L"  ";
        // The padding depends on whether lower places are assigned, not on whether they are
        // active.
        if (!m_places[2] && !m_places[3])
            text = CString(L' ', 15) + text;
        LOGFONT symbol = m_symbolFont;
        symbol.lfHeight = e;
        const COLORREF oldColour = aDC->SetTextColor(RGB(0, 0, 0));
        const int      oldMode = aDC->SetBkMode(TRANSPARENT);
        const int      middle = (m_drawRect.left + m_drawRect.right) / 2;
        DrawSymbolText(aDC, text, m_drawRect.right, y, CRect(middle, y, m_drawRect.right, y - e), true, m_symbolOpen,
                       m_symbolClose, symbol);
        aDC->SetBkMode(oldMode);
        aDC->SetTextColor(oldColour);
    }

    // An area shrunk to a line by its ratio gets no y axes.
    if (z != 0.0)
    {
        if (m_placeActive[0])
            m_places[0]->DrawAxis(aDC, m_drawRect, U, 0, m_upperUpward);
        if (m_placeActive[1])
            m_places[1]->DrawAxis(aDC, m_drawRect, U, 1, m_upperUpward);
    }
    if (z != DBL_MAX)
    {
        if (m_placeActive[2])
            m_places[2]->DrawAxis(aDC, m_drawRect, L, m_xAxisStrip ? 3 : 2, m_lowerUpward);
        if (m_placeActive[3])
            m_places[3]->DrawAxis(aDC, m_drawRect, L, m_xAxisStrip ? 5 : 4, m_lowerUpward);
    }
    // The base line of the upper area is drawn last so that it lies over the axes and grid.
    CPen* oldPen = aDC->SelectObject(GetStockPen(BLACK_PEN));
    aDC->MoveTo(U.left, U.bottom);
    aDC->LineTo(U.right, U.bottom);
    if (oldPen)
        aDC->SelectObject(oldPen);
}

void C2DGraphSet::drawCurves(CDC* aDC, bool aReverse)
{
    const double z = m_zoom.back().ratio;
    auto         visit = [&](bool aUpper) {
        const CRect& area = aUpper ? m_upperRect : m_lowerRect;
        // DrawGraphs uses the type only to detect the strip, so the left-hand numbers serve for
        // subsets on the right as well.
        const int    type = aUpper ? 0 : (m_xAxisStrip ? 3 : 2);
        const bool   upward = aUpper ? m_upperUpward : m_lowerUpward;
        auto         one = [&](C2DGraphSubSet* aSubSet) {
            if (aSubSet->IsUpperArea() == aUpper && aSubSet->IsDrawable())
                aSubSet->DrawGraphs(aDC, m_drawRect, area, type, upward, aReverse);
        };
        // The flag reverses the subsets here and the curves inside each subset in DrawGraphs. The
        // upper area still comes before the lower one.
        if (aReverse)
            for (auto it = m_subsets.rbegin(); it != m_subsets.rend(); ++it)
                one(*it);
        else
            for (C2DGraphSubSet* subset : m_subsets)
                one(subset);
    };
    if (z != 0.0)
        visit(true);
    if (z != DBL_MAX && m_lowerUsed)
        visit(false);
}

void C2DGraphSet::measureTexts(CDC* aDC)
{
    // The text height is taken from the font selected in aDC, so callers select the graph's font
    // before measuring.
    m_textHeight = std::abs(aDC->GetTextExtent(CString(L"A")).cy);
    m_titleHeight = TitleHeight(aDC, m_title, m_titleFont);
    m_subtitleHeight = TitleHeight(aDC, m_subtitle, m_subtitleFont);
}

// Runs the measuring and layout steps of Draw without drawing, then puts the saved layout members
// back. aFrame is written only when the layout succeeds, and spans from the top of the upper area
// to the bottom of the lower one.
bool C2DGraphSet::PlotFrame(CDC* aDC, const CRect& aRect, CRect& aFrame)
{
    // Hit tests and zooming go on with the last drawing's layout.
    const CRect drawRect = m_drawRect, upper = m_upperRect, lower = m_lowerRect;
    const int   textHeight = m_textHeight, titleHeight = m_titleHeight, subtitleHeight = m_subtitleHeight;
    const bool  lowerUsed = m_lowerUsed, layoutValid = m_layoutValid;
    bool        placeActive[4];
    std::copy(std::begin(m_placeActive), std::end(m_placeActive), placeActive);

    CFont font;
    font.CreateFontIndirect(GetDCFont(aDC));
    CFont* oldFont = aDC->SelectObject(&font);
    measureTexts(aDC);
    m_drawRect = aRect;
    const bool valid = layout(aDC, aRect);
    if (valid)
        aFrame = CRect(m_upperRect.left, m_upperRect.top, m_upperRect.right, m_lowerRect.bottom);
    if (oldFont)
        aDC->SelectObject(oldFont);

    m_drawRect = drawRect;
    m_upperRect = upper;
    m_lowerRect = lower;
    m_textHeight = textHeight;
    m_titleHeight = titleHeight;
    m_subtitleHeight = subtitleHeight;
    m_lowerUsed = lowerUsed;
    m_layoutValid = layoutValid;
    std::copy(std::begin(placeActive), std::end(placeActive), m_placeActive);
    return valid;
}

void C2DGraphSet::Draw(CDC* aDC, const CRect& aRect, bool aReverse)
{
    CFont font;
    font.CreateFontIndirect(GetDCFont(aDC));
    CFont* oldFont = aDC->SelectObject(&font);
    measureTexts(aDC);
    m_drawRect = aRect;
    // The layout counts as invalid until the drawing below has finished.
    m_layoutValid = false;
    // Titles need only the rectangle and the measured heights, so they appear even when layout
    // finds nothing to plot.
    if (!m_curvesOnly)
        drawTitles(aDC);

    const bool valid = layout(aDC, aRect);
    if (valid)
    {
        // Whatever is drawn second covers the first, so this flag decides whether curves or axes
        // lie on top.
        if (m_axesFirst)
        {
            drawAxes(aDC, aReverse);
            drawCurves(aDC, aReverse);
        }
        else
        {
            drawCurves(aDC, aReverse);
            drawAxes(aDC, aReverse);
        }
        m_layoutValid = true;
        // The marked area is shown on screen only and is left out of printed graphs.
        if (!aDC->IsPrinting() && m_markedArea != 0)
            MarkArea(aDC, m_markedArea, false);
    }
    else
    {
        // With no valid layout, a mark other than 1 is dropped and the change is announced through
        // marksChanged.
        if (m_markedArea != 1 && m_markedArea != 0)
        {
            m_markedArea = 0;
            marksChanged();
        }
    }
    if (oldFont && !aDC->IsPrintPreview())
        aDC->SelectObject(oldFont);
    // The curves-only mode lasts for one drawing and has to be requested again for the next.
    m_curvesOnly = false;
}

void C2DGraphSet::ExportText(CString& aOut, int aFormat) const
{
    // Format 2 begins with the total number of curves on a line of its own: subsets of 2 and 1
    // curves give "3". Text already in aOut is kept, as everything is appended.
    if (aFormat == 2)
    {
        int count = 0;
        for (const C2DGraphSubSet* subset : m_subsets)
            count += subset->GetGraphCount();
        aOut += CString::FromUtf8(std::to_string(count) + "\n");
    }
    for (const C2DGraphSubSet* subset : m_subsets)
        subset->ExportText(aOut, aFormat);
}
