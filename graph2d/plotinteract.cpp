// What the mouse does on a drawn graph: zoom into a dragged rectangle, select the curves in
// it, the nearest curve and check point with their tooltip texts, the six clickable areas and
// the marks. Everything works on the rectangles the last drawing left (plotdraw.cpp).
#include "graph2d/graphset.h"
#include "graph2d/syscolor.h"

#include "platform/prompt.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Smallest x span, in axis values, that ZoomIn accepts. It is an absolute limit and does not scale
// with the size of the values.
constexpr double kZoomPrecision = 2.220446049250313e-12;

/// A rectangle in y-up logical units, normalised: l <= r, b <= t.
struct SArea
{
    int l = 0, b = 0, r = 0, t = 0;

    // Sorts the corners, so a drag in any direction gives the same area: CRect(10, 80, 50, 20) and
    // CRect(50, 20, 10, 80) both become l=10, b=20, r=50, t=80.
    static SArea From(const CRect& aRect)
    {
        return {std::min(aRect.left, aRect.right), std::min(aRect.top, aRect.bottom), std::max(aRect.left, aRect.right),
                std::max(aRect.top, aRect.bottom)};
    }
    int  Height() const { return t - b; }
    // All four edges count as inside, unlike CRect::PtInRect, which leaves out the right and
    // bottom ones.
    bool Contains(int x, int y) const { return l <= x && x <= r && b <= y && y <= t; }
    /// The common part; false when it has no area.
    static bool Intersect(const SArea& a, const SArea& c, SArea& aOut)
    {
        // aOut is written even when the result is false and may then be inverted, so callers must
        // go by the returned flag.
        aOut = {std::max(a.l, c.l), std::max(a.b, c.b), std::min(a.r, c.r), std::min(a.t, c.t)};
        // Strict comparisons: areas that merely share an edge, or a drag of zero width or height,
        // have no common part.
        return aOut.l < aOut.r && aOut.b < aOut.t;
    }
    // Puts the larger y into top, so the CRect stays y-up and top >= bottom.
    CRect ToRect() const { return CRect(l, t, r, b); }
};

/// Fractions of an area's height for the part aPart, the first one at the axis minimum.
std::pair<double, double> Fractions(const SArea& aArea, const SArea* aPart, bool aUpward)
{
    // The pair (0, 0) stands for "no part here"; ZoomIn passes it on to the subsets of an area the
    // selection missed. It also keeps a flat area from dividing by zero.
    if (!aPart || aArea.Height() <= 0)
        return {0.0, 0.0};
    const double h = aArea.Height();
    // For an area from 0 to 200 and a part from 50 to 100 this gives (0.25, 0.5). With the axis
    // running downward the same part is measured from the top and gives (0.5, 0.75).
    if (aUpward)
        return {(aPart->b - aArea.b) / h, (aPart->t - aArea.b) / h};
    return {(aArea.t - aPart->t) / h, (aArea.t - aPart->b) / h};
}

int Thousandths(double aFraction)
{
    // 0.25 becomes 250. The clamp keeps the product within ±1e9, which fits an int, and NaN or
    // infinity becomes 0, since casting them to int is undefined.
    return std::isfinite(aFraction) ? static_cast<int>(std::clamp(aFraction, -1e6, 1e6) * 1000.0) : 0;
}

CString OneLine(CString aText)
{
    aText.Replace(L"\n", L" ");
    return aText;
}

CString ValueText(const CAxis& aAxis, double aValue, bool aNumberText)
{
    // The number text needs the value converted by ToShown first, while FormatLabel is given the
    // axis value itself. Both go through OneLine because an axis text may contain line breaks.
    return OneLine(aNumberText ? aAxis.GetNumberText(aAxis.ToShown(aValue)) : aAxis.FormatLabel(aValue));
}

CSize HimetricToDevice(CDC* aDC, int aHimetric)
{
    CSize size(aHimetric, aHimetric);
    aDC->HIMETRICtoDP(&size);
    // The conversion may yield a negative extent where a mapping axis is flipped; callers add
    // these sizes to device coordinates and need them positive.
    return CSize(std::abs(size.cx), std::abs(size.cy));
}
} // namespace

// --- C2DGraphSubSet --------------------------------------------------------------------------

CString C2DGraphSubSet::ToolTipValueText(double aValue) const
{
    return ValueText(*m_yAxis, aValue, m_numberTextToolTips);
}

// Appends the curves that cross the given x range and the given fractions of the axis height. The
// array gets plain pointers; the curves stay owned by the subset.
void C2DGraphSubSet::GetGraphsInRect(CDC* aDC, double x1, double x2, double aLowerFraction, double aUpperFraction,
                                     CObArray& aOut)
{
    if (!m_owner)
        return;
    // The axis is given a device range of 0 to 1000 for a moment, so that its own DeviceToValue
    // turns a fraction into a value whatever its scaling. A fraction of 0.25 is read at position
    // 250. The old range must be back before the curves are tested with this axis.
    const auto   before = m_yAxis->SetDeviceRange(0, 1000);
    const double y1 = m_yAxis->DeviceToValue(Thousandths(aLowerFraction));
    const double y2 = m_yAxis->DeviceToValue(Thousandths(aUpperFraction));
    m_yAxis->RestoreDeviceRange(before);
    // y1 and y2 may come out in either order, so they are sorted for the test.
    for (const auto& graph : m_graphs)
        if (graph->IntersectsRect(aDC, m_owner->GetXAxis(), m_yAxis.get(), x1, x2, std::min(y1, y2), std::max(y1, y2)))
            aOut.Add(graph.get());
}

// Returns the axis value of the nearest check point, or DBL_MAX when the position lies outside
// aArea or the axis finds none.
double C2DGraphSubSet::GetCheckPointToolTip(CDC* aDC, int x, int y, CPoint* aPoint, double* aDistance,
                                            const CRect& aArea, CString& aText)
{
    const SArea area = SArea::From(aArea);
    const bool  upward = !m_owner || (m_upperArea ? m_owner->GetUpperAxesUpward() : m_owner->GetLowerAxesUpward());
    // Puts the axis minimum at the bottom of the area for an upward axis and at its top for a
    // downward one, so that device positions match the drawn curves. Without an owner the axis
    // counts as upward.
    const auto  before = upward ? m_yAxis->SetDeviceRange(area.b, area.t) : m_yAxis->SetDeviceRange(area.t, area.b);
    double      value = DBL_MAX;
    if (area.Contains(x, y))
    {
        value = m_yAxis->GetNearestCheckPoint(false, aDC, x, y, aPoint, aDistance, &aText);
        // A text supplied by the axis wins; otherwise one is built as "title: value units".
        if (value != DBL_MAX && aText.IsEmpty())
            aText = m_title + L": " + ToolTipValueText(value) + L" " + m_units;
    }
    // Reached on the outside path too, so the axis leaves with the range it came with.
    m_yAxis->RestoreDeviceRange(before);
    return value;
}

// Asks each visible curve for its distance and keeps the smallest. The output parameters and aText
// are written only when a curve is hit, so the caller sets their defaults.
C2DGraph* C2DGraphSubSet::FindNearestGraph(CDC* aDC, int x, int y, CPoint* aPoint, double* aDistance,
                                           C2DPoint* aValue, int* aIndex, const CRect& aArea, CString& aText)
{
    // The rectangle the curves were drawn in: the axis maximum at its top member.
    const SArea area = SArea::From(aArea);
    CRect       rect = area.ToRect();
    const bool  upward = !m_owner || (m_upperArea ? m_owner->GetUpperAxesUpward() : m_owner->GetLowerAxesUpward());
    if (!upward)
        std::swap(rect.top, rect.bottom);
    const bool showHidden = m_owner && m_owner->GetShowHidden();
    C2DGraph*  best = nullptr;
    double     bestDistance = DBL_MAX;
    // Runs from the last curve to the first, and the strict comparison below keeps the first one
    // found: of two curves at distance 5.0, the one later in the list wins.
    for (auto it = m_graphs.rbegin(); it != m_graphs.rend(); ++it)
    {
        C2DGraph& graph = **it;
        if (graph.IsHidden() && !showHidden)
            continue;
        CPoint   point(-1, -1);
        double   distance = DBL_MAX;
        C2DPoint value(-1, -1);
        int      index = -1;
        if (!graph.HitTest(aDC, rect.left, rect.top, rect.right, rect.bottom, x, y, &point, &distance, &value, &index))
            continue;
        if (distance < bestDistance)
        {
            best = &graph;
            bestDistance = distance;
            if (aPoint)
                *aPoint = point;
            if (aDistance)
                *aDistance = distance;
            if (aValue)
                *aValue = value;
            if (aIndex)
                *aIndex = index;
            // Rewritten with each better curve, so the text belongs to the curve that is returned.
            aText = ToolTipValueText(value.GetY());
            if (!m_units.IsEmpty())
                aText += L" " + m_units;
        }
    }
    return best;
}

// --- C2DGraphSet -----------------------------------------------------------------------------

CRect C2DGraphSet::stripLowerRect() const
{
    // In y-up units a smaller top lowers the edge. With a text height of 10, a top of 300 becomes
    // 260, which keeps the x axis strip out of zooming and picking.
    CRect lower = m_lowerRect;
    if (m_xAxisStrip)
        lower.top -= 4 * m_textHeight;
    return lower;
}

void C2DGraphSet::marksChanged() const
{
    // The callback is optional; without one the marks change silently.
    if (m_marksChanged)
        m_marksChanged();
}

namespace
{
/// The selection against the two areas, as zooming and selecting see it.
struct SSelection
{
    SArea upper, lower;      ///< the areas (lower one strip-shortened)
    SArea inUpper, inLower;  ///< the intersections
    bool  hasUpper = false, hasLower = false;
};

SSelection Select(const CRect& aUpper, const CRect& aLower, double z, int x1, int y1, int x2, int y2)
{
    SSelection s;
    s.upper = SArea::From(aUpper);
    s.lower = SArea::From(aLower);
    const SArea selection = SArea::From(CRect(x1, y1, x2, y2));
    if (z != 0.0)
        s.hasUpper = SArea::Intersect(selection, s.upper, s.inUpper);
    if (z != DBL_MAX)
        s.hasLower = SArea::Intersect(selection, s.lower, s.inLower);
    return s;
}
} // namespace

// Adds one zoom step for the dragged rectangle. It returns false and changes no zoom when the
// rectangle misses both areas or its x span is too small. The zoom stack must hold at least one
// entry.
bool C2DGraphSet::ZoomIn(int x1, int y1, int x2, int y2)
{
    const double     z = m_zoom.back().ratio;
    const SSelection s = Select(m_upperRect, stripLowerRect(), z, x1, y1, x2, y2);
    if (!s.hasUpper && !s.hasLower)
        return false;
    _2D_GRAPHSET_ZOOM_DATA entry;
    // The ratio of the selected heights becomes the new split of the areas: 120 units in the upper
    // and 40 in the lower give 3.0. A selection in one area alone gives 0.0 or DBL_MAX.
    entry.ratio = !s.hasUpper ? 0.0 : !s.hasLower ? DBL_MAX
                                                  : std::fabs(double(s.inUpper.Height())) / std::fabs(double(s.inLower.Height()));
    const SArea& part = s.hasUpper ? s.inUpper : s.inLower;
    // The x axis is read over the upper area's left and right edges even when the selection lies
    // in the lower area alone.
    const auto   before = m_xAxis->SetDeviceRange(s.upper.l, s.upper.r);
    entry.xMin = m_xAxis->DeviceToValue(part.l);
    entry.xMax = m_xAxis->DeviceToValue(part.r);
    m_xAxis->RestoreDeviceRange(before);
    // Written as a negated comparison so that a NaN span is turned down as well.
    if (!(entry.xMax - entry.xMin >= kZoomPrecision))
    {
        Prompts().Prompt(40120, PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    // Nothing after this point can refuse the zoom, so the x entry and the y zooms of the subsets
    // go in together. The fractions below still describe the old layout, because s holds copies of
    // the rectangles.
    PushXZoom(entry);
    const auto upper = Fractions(s.upper, s.hasUpper ? &s.inUpper : nullptr, m_upperUpward);
    const auto lower = Fractions(s.lower, s.hasLower ? &s.inLower : nullptr, m_lowerUpward);
    // Subsets of an area the selection missed are zoomed too, with (0, 0), so each subset receives
    // its call for this step.
    for (C2DGraphSubSet* subset : m_subsets)
        if (subset->IsUpperArea())
            subset->ZoomIn(upper.first, upper.second);
    for (C2DGraphSubSet* subset : m_subsets)
        if (!subset->IsUpperArea())
            subset->ZoomIn(lower.first, lower.second);
    return true;
}

void C2DGraphSet::GetGraphsInRect(CDC* aDC, int x1, int y1, int x2, int y2, CObArray& aOut)
{
    // Cleared here because the subsets only append; the result lists curves of the upper area
    // before those of the lower one.
    aOut.RemoveAll();
    const SSelection s = Select(m_upperRect, stripLowerRect(), m_zoom.back().ratio, x1, y1, x2, y2);
    // Turns one area's intersection into an x value range and height fractions, then asks the
    // subsets of that area. The x axis gets its old range back before any curve is tested.
    auto             collect = [&](bool aUpper) {
        const SArea& area = aUpper ? s.upper : s.lower;
        const SArea& part = aUpper ? s.inUpper : s.inLower;
        const auto   before = m_xAxis->SetDeviceRange(s.upper.l, s.upper.r);
        const double v1 = m_xAxis->DeviceToValue(part.l);
        const double v2 = m_xAxis->DeviceToValue(part.r);
        m_xAxis->RestoreDeviceRange(before);
        const auto fractions = Fractions(area, &part, aUpper ? m_upperUpward : m_lowerUpward);
        for (C2DGraphSubSet* subset : m_subsets)
            if (subset->IsUpperArea() == aUpper)
                subset->GetGraphsInRect(aDC, std::min(v1, v2), std::max(v1, v2), fractions.first, fractions.second, aOut);
    };
    if (s.hasUpper)
        collect(true);
    if (s.hasLower)
        collect(false);
}

// Adds to the selection: curves outside the rectangle keep whatever state they had.
void C2DGraphSet::SelectGraphsInRect(CDC* aDC, int x1, int y1, int x2, int y2)
{
    CObArray found;
    GetGraphsInRect(aDC, x1, y1, x2, y2, found);
    // The cast holds because GetGraphsInRect fills the array with C2DGraph pointers alone.
    for (int i = 0; i < found.GetSize(); ++i)
        static_cast<C2DGraph*>(found.GetAt(i))->SetSelected(true);
}

// The check points of the x axis and of the subsets under the mouse compete by distance; the value
// of the nearest is returned, or DBL_MAX when there is none.
double C2DGraphSet::GetCheckPointToolTip(CDC* aDC, int x, int y, CPoint* aPoint, double* aDistance, CString& aText)
{
    double result = DBL_MAX, best = DBL_MAX;
    aText.Empty();
    if (aDistance)
        *aDistance = DBL_MAX;
    const SArea U = SArea::From(m_upperRect);
    const SArea L = SArea::From(stripLowerRect());
    const SArea fullLower = SArea::From(m_lowerRect);
    // Keeps a candidate only if it is strictly nearer, so on a tie the earlier one stays: the x
    // axis before the subsets, then the subsets in list order.
    auto        candidate = [&](double aValue, double aDist, CPoint aPt, const CString& aCandidateText) {
        if (aValue == DBL_MAX || !(aDist < best))
            return;
        best = aDist;
        result = aValue;
        aText = aCandidateText;
        if (aPoint)
            *aPoint = aPt;
        if (aDistance)
            *aDistance = aDist;
    };
    // Check points of the x axis answer from the lower area's bottom up to the upper area's top,
    // including the gap between them.
    if (U.l <= x && x <= U.r && fullLower.b <= y && y <= U.t)
    {
        const auto before = m_xAxis->SetDeviceRange(U.l, U.r);
        CPoint     pt;
        double     d = DBL_MAX;
        CString    text;
        const double value = m_xAxis->GetNearestCheckPoint(true, aDC, x, y, &pt, &d, &text);
        if (value != DBL_MAX && text.IsEmpty())
            text = m_xTitle + L": " + ValueText(*m_xAxis, value, m_xNumberTextToolTips) + L" " + m_xUnits;
        m_xAxis->RestoreDeviceRange(before);
        candidate(value, d, pt, text);
    }
    auto subsets = [&](bool aUpper, const CRect& aArea) {
        for (C2DGraphSubSet* subset : m_subsets)
            if (subset->IsUpperArea() == aUpper && subset->IsDrawable())
            {
                CPoint  pt;
                double  d = DBL_MAX;
                CString text;
                const double value = subset->GetCheckPointToolTip(aDC, x, y, &pt, &d, aArea, text);
                candidate(value, d, pt, text);
            }
    };
    // There is no upper limit on y here; a position above the area is turned down by the subset's
    // own Contains test.
    if (U.l <= x && x <= U.r && y >= U.b)
        subsets(true, m_upperRect);
    else if (L.l <= x && x <= L.r && y <= L.t)
        subsets(false, stripLowerRect());
    return result;
}

C2DGraph* C2DGraphSet::FindNearestGraph(CDC* aDC, int x, int y, CPoint* aPoint, double* aDistance, C2DPoint* aValue,
                                        int* aIndex, CString& aText)
{
    // Defaults for a miss. The subsets write nothing then, so these are what the caller sees.
    if (aPoint)
        *aPoint = CPoint(-1, -1);
    if (aDistance)
        *aDistance = DBL_MAX;
    if (aValue)
        *aValue = C2DPoint(-1, -1);
    if (aIndex)
        *aIndex = -1;
    aText.Empty();
    C2DGraph*   best = nullptr;
    double      bestDistance = DBL_MAX;
    // Each subset answers into locals, so a farther curve cannot overwrite the outputs of a nearer
    // one.
    auto        ask = [&](C2DGraphSubSet* aSubSet, const CRect& aArea) {
        CPoint   point;
        double   distance = DBL_MAX;
        C2DPoint value;
        int      index = -1;
        CString  text;
        C2DGraph* graph = aSubSet->FindNearestGraph(aDC, x, y, &point, &distance, &value, &index, aArea, text);
        if (!graph || !(distance < bestDistance))
            return;
        best = graph;
        bestDistance = distance;
        if (aPoint)
            *aPoint = point;
        if (aDistance)
            *aDistance = distance;
        if (aValue)
            *aValue = value;
        if (aIndex)
            *aIndex = index;
        aText = text;
    };
    const SArea U = SArea::From(m_upperRect);
    const SArea L = SArea::From(stripLowerRect());
    if (U.l <= x && x <= U.r && y >= U.b)
    {
        // Upper subsets are asked last to first and lower ones first to last. Since a tie keeps
        // the first answer, the last upper subset or the first lower one wins it.
        for (auto it = m_subsets.rbegin(); it != m_subsets.rend(); ++it)
            if ((*it)->IsUpperArea() && (*it)->IsDrawable())
                ask(*it, m_upperRect);
    }
    else if (L.l <= x && x <= L.r && y <= L.t)
    {
        for (C2DGraphSubSet* subset : m_subsets)
            if (!subset->IsUpperArea() && subset->IsDrawable())
                ask(subset, stripLowerRect());
    }
    return best;
}

// Returns the curve for a tooltip and marks its point; on nullptr the outputs, the text and the
// marks stay as they were.
C2DGraph* C2DGraphSet::GetGraphToolTip(CDC* aDC, int x, int y, CPoint* aPoint, C2DPoint* aValue, CString& aText)
{
    CPoint    point;
    double    distance = DBL_MAX;
    C2DPoint  value;
    int       index = -1;
    CString   curveText;
    C2DGraph* graph = FindNearestGraph(aDC, x, y, &point, &distance, &value, &index, curveText);
    // Only the nearest curve is considered: if it is not interactive there is no tooltip, even
    // with an interactive curve a little farther away.
    if (!graph || !(distance < 200.0) || !graph->IsInteractive())
        return nullptr;
    // The point found on the curve can lie outside the drawn areas. The full lower rectangle is
    // used here, so points in the strip still count.
    if (!SArea::From(m_upperRect).Contains(point.x, point.y) && !SArea::From(m_lowerRect).Contains(point.x, point.y))
        return nullptr;
    if (aPoint)
        *aPoint = point;
    if (aValue)
        *aValue = value;
    // Builds a text such as " 12 s, 3.5 V ", with a blank at both ends.
    aText = L" " + ValueText(*m_xAxis, value.GetX(), m_xNumberTextToolTips);
    if (!m_xUnits.IsEmpty())
        aText += L" " + m_xUnits;
    aText += L", " + curveText + L" ";
    MarkPoint(aDC, point.x, point.y);
    return graph;
}

// --- Areas and marks -------------------------------------------------------------------------

bool C2DGraphSet::GetAreaRect(CDC* aDC, int aArea, CRect* aRect)
{
    const int    e = m_textHeight;
    const CRect& D = m_drawRect;
    const CRect& U = m_upperRect;
    const CRect& L = m_lowerRect;
    CRect        rect;
    switch (aArea)
    {
    // The title block: one and a half title heights, half a text height and one and a half
    // subtitle heights below the top. Heights of 20, 8 and 10 give 30 + 4 + 15 = 49 units. This
    // area needs no valid layout.
    case 1:
    {
        CSize margin(140, 140);
        aDC->HIMETRICtoLP(&margin);
        const int m = std::abs(margin.cx);
        rect = CRect(D.left + m, D.top, D.right - m,
                     D.top - (3 * std::abs(m_titleHeight)) / 2 - e / 2 - (3 * std::abs(m_subtitleHeight)) / 2);
        break;
    }
    case 2:
        if (!m_layoutValid)
            return false;
    {
        // The label height in the set's font, as the axis was drawn.
        CFont font;
        font.CreateFontIndirect(GetDCFont(aDC));
        // The font must be selected while the axis measures its labels, and the old one put back
        // before the local font is destroyed, because GDI does not delete a font that is still
        // selected.
        CFont*    old = aDC->SelectObject(&font);
        const int H = m_xAxis->GetLabelHeight(aDC);
        if (old)
            aDC->SelectObject(old);
        rect = CRect(U.left, U.bottom, U.right, U.bottom - e / 2 - H);
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6:
        // Areas 3 to 6 map to entries 0 to 3 of m_placeActive.
        if (!m_layoutValid || !m_placeActive[aArea - 3])
            return false;
        // The side areas: left and right of the upper area, then of the lower one. They reach two
        // text heights beyond it, upward for the upper pair and downward for the lower.
        rect = aArea == 3   ? CRect(D.left, U.top + 2 * e, U.left, U.bottom)
               : aArea == 4 ? CRect(U.right, U.top + 2 * e, D.right, U.bottom)
               : aArea == 5 ? CRect(D.left, L.top, L.left, L.bottom - 2 * e)
                            : CRect(L.right, L.top, D.right, L.bottom - 2 * e);
        break;
    default:
        return false;
    }
    if (aRect)
        *aRect = rect;
    return true;
}

int C2DGraphSet::HitArea(CDC* aDC, int x, int y)
{
    // Taken away first, so that a miss leaves no area marked.
    RemoveAreaMark(aDC);
    // Where areas overlap, the lowest number wins.
    for (int area = 1; area <= 6; ++area)
    {
        CRect rect;
        if (GetAreaRect(aDC, area, &rect) && SArea::From(rect).Contains(x, y))
        {
            MarkArea(aDC, area, true);
            return area;
        }
    }
    return 0;
}

void C2DGraphSet::MarkArea(CDC* aDC, int aArea, bool)
{
    CRect rect;
    if (!GetAreaRect(aDC, aArea, &rect))
        return;
    // The marks are kept in device coordinates, as PaintMarks draws them. The conversion can flip
    // y, hence the normalising before the corners are cut out.
    aDC->LPtoDP(&rect);
    rect.NormalizeRect();
    const CSize s = HimetricToDevice(aDC, 120);
    const CRect corners[4] = {CRect(rect.left, rect.top, rect.left + s.cx, rect.top + s.cy),
                              CRect(rect.right - s.cx, rect.top, rect.right, rect.top + s.cy),
                              CRect(rect.left, rect.bottom - s.cy, rect.left + s.cx, rect.bottom),
                              CRect(rect.right - s.cx, rect.bottom - s.cy, rect.right, rect.bottom)};
    // Marked again by every drawing: only a change asks for a repaint, or repaints would
    // never end.
    bool changed = m_markedArea != aArea;
    // All four rectangles are stored even once a change is known; the short circuit skips just the
    // comparison.
    for (int i = 0; i < 4; ++i)
    {
        changed = changed || m_areaMarkRects[i] != corners[i];
        m_areaMarkRects[i] = corners[i];
    }
    // Set before the notification, so that the callback already sees the new mark.
    m_markedArea = aArea;
    if (changed)
        marksChanged();
}

void C2DGraphSet::RemoveAreaMark(CDC*)
{
    // Without a mark there is nothing to repaint, so no notification is sent.
    if (m_markedArea == 0)
        return;
    m_markedArea = 0;
    marksChanged();
}

void C2DGraphSet::MarkPoint(CDC* aDC, int x, int y)
{
    CPoint p(x, y);
    aDC->LPtoDP(&p);
    const CSize s = HimetricToDevice(aDC, 150);
    // Right and bottom are built from left and top plus the full size, so odd sizes keep their
    // width: for p.x = 100 and a size of 5 the mark runs from 98 to 103.
    const CRect mark(p.x - s.cx / 2, p.y - s.cy / 2, p.x - s.cx / 2 + s.cx, p.y - s.cy / 2 + s.cy);
    // An unchanged mark asks for no repaint; otherwise a drawing that sets it again would trigger
    // the next one.
    if (m_pointMarkShown && mark == m_pointMarkRect)
        return;
    m_pointMarkRect = mark;
    m_pointMarkShown = true;
    marksChanged();
}

void C2DGraphSet::RemovePointMark(CDC*)
{
    if (!m_pointMarkShown)
        return;
    m_pointMarkShown = false;
    marksChanged();
}

void C2DGraphSet::PaintMarks(CDC* aDC) const
{
    if (!m_pointMarkShown && m_markedArea == 0)
        return;
    aDC->SaveDC();
    // With MM_TEXT and both origins at zero, logical units equal device pixels, so the stored
    // rectangles can be filled directly.
    aDC->SetMapMode(MM_TEXT);
    aDC->SetWindowOrg(0, 0);
    aDC->SetViewportOrg(0, 0);
    if (m_pointMarkShown)
        aDC->FillSolidRect(m_pointMarkRect, RGB(0, 0, 0));
    if (m_markedArea != 0)
        for (const CRect& corner : m_areaMarkRects)
            aDC->FillSolidRect(corner, GetSysColor(COLOR_HIGHLIGHT));
    // Undoes the SaveDC above, giving the caller its mapping mode and origins back.
    aDC->RestoreDC(-1);
}
