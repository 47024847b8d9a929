/*
 * Supplies what the chart kinds share: segment clipping and hit geometry, curve attributes and
 * colours, temporary axis mapping, value ranges and text export over points, and the archive form
 * of curves and point lists. A derived chart's Draw and HitTest call the base versions first, to
 * clear the selection-changed flag and preset the results. They then hold an AxisMapping while
 * converting between values and device positions, and its destructor puts the shared axes back.
 * Empty ranges are reported inverted, with DBL_MAX as minimum and -DBL_MAX as maximum, and callers
 * test for that.
 */
#include "graph2d/graph.h"
#include "graph2d/numberformat.h"

#include "graph2d/graphset.h"
#include "graph2d/linestyle.h"
#include "graph2d/syscolor.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

KX_IMPLEMENT_ABSTRACT(C2DGraph, CObject)
KX_IMPLEMENT_ABSTRACT(C2DPointSkeleton, C2DGraph)
KX_IMPLEMENT_SERIAL(C2DPoints, CObject, "C2DPoints", 1)

namespace
{
constexpr std::uint8_t GraphVersion = 2;
constexpr std::uint8_t PointsVersion = 1;
/// Smallest stored point: a known-class tag, the int32 version, the count and two doubles.
constexpr std::uint64_t kMinPointBytes = 2 + 4 + 2 + 16;

// Incremented before use, so the first curve gets 1 and 0 stays free to mean "no curve", as the
// column pairing uses it.
int g_lastSerialId = 0;

bool Finite(const C2DPoint& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY());
}
} // namespace

// --- ClipSegment ---------------------------------------------------------------------------

bool ClipSegment(C2DPoint& aP1, C2DPoint& aP2, double aXMin, double aXMax, double aYMin, double aYMax)
{
    if (!Finite(aP1) || !Finite(aP2))
        return false;
    // One bit for each side a point lies beyond: 1 left, 2 right, 4 below, 8 above. A point left
    // of and below the rectangle gets 5; a point inside or on the border gets 0.
    auto outcode = [&](const C2DPoint& p) {
        int code = 0;
        if (p.GetX() < aXMin)
            code |= 1;
        if (p.GetX() > aXMax)
            code |= 2;
        if (p.GetY() < aYMin)
            code |= 4;
        if (p.GetY() > aYMax)
            code |= 8;
        return code;
    };
    int codes[2] = {outcode(aP1), outcode(aP2)};
    // A shared bit means both ends lie beyond the same side, so the segment cannot reach the
    // rectangle.
    if (codes[0] & codes[1])
        return false;
    if (codes[0] == 0 && codes[1] == 0)
        return true;

    C2DPoint* ends[2] = {&aP1, &aP2};
    for (int e = 0; e < 2; ++e)
    {
        // An end beyond a corner has two bits set. Each matching edge is tried until one is really
        // crossed.
        for (int bit : {1, 2, 4, 8})
        {
            if (!(codes[e] & bit))
                continue;
            // The rectangle's edge as a segment from (ex, ey) along (fx, fy).
            double ex = aXMin, ey = aYMin, fx = 0.0, fy = 0.0;
            if (bit == 1 || bit == 2)
            {
                ex = bit == 1 ? aXMin : aXMax;
                fy = aYMax - aYMin;
            }
            else
            {
                ey = bit == 4 ? aYMin : aYMax;
                fx = aXMax - aXMin;
            }
            C2DPoint&    from = *ends[e];
            const C2DPoint& to = *ends[1 - e];
            const double dx = to.GetX() - from.GetX(), dy = to.GetY() - from.GetY();
            // from + t·d = e + u·f
            const double det = dx * fy - dy * fx;
            // Solves for t along the segment and u along the edge. For (-1, 1) to (3, 1) against 0
            // to 2 both ways, the left edge gives det 8, numT 2 and numU 4, so t = 0.25, u = 0.5
            // and the end moves to (0, 1).
            const double gx = ex - from.GetX(), gy = ey - from.GetY();
            const double numT = gx * fy - gy * fx;
            const double numU = gx * dy - gy * dx;
            // Comparing logarithms keeps both quotients below 1e154 before any division, so nearly
            // parallel lines cannot overflow. A zero numerator gives minus infinity and passes.
            const bool   solvable = det != 0.0 && std::log10(std::fabs(numT)) - std::log10(std::fabs(det)) < 154 &&
                                  std::log10(std::fabs(numU)) - std::log10(std::fabs(det)) < 154;
            if (!solvable)
            {
                // A horizontal segment on a rectangle of no height at exactly its y.
                if (dy == 0.0 && aYMin == aYMax && from.GetY() == aYMin)
                {
                    // Every edge is parallel to the segment or has no length here, so no crossing
                    // can be computed. The ends are limited to the x range instead.
                    for (C2DPoint* p : ends)
                        p->GetX() = std::clamp(p->GetX(), aXMin, aXMax);
                    return true;
                }
                continue;
            }
            const double t = numT / det, u = numU / det;
            // The lines meet outside the segment or outside this edge, so another side of the
            // rectangle has to be tried.
            if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
                continue;
            from = C2DPoint(from.GetX() + t * dx, from.GetY() + t * dy);
            codes[e] = 0;
            break;
        }
    }
    // An end that found no crossing keeps its code, which is how a segment passing outside a
    // corner is rejected.
    return codes[0] == 0 && codes[1] == 0;
}

double GetHimetricDistance(CDC* aDC, int x1, int y1, int x2, int y2)
{
    // Both differences are converted before the length is taken, so the result does not depend on
    // device resolution or on unequal horizontal and vertical scales.
    CSize size(x2 - x1, y2 - y1);
    aDC->LPtoHIMETRIC(&size);
    return std::hypot(static_cast<double>(size.cx), static_cast<double>(size.cy));
}

SHitBox GetHitBox(CDC* aDC, const CAxis& aX, const CAxis& aY, int aLeft, int aTop, int aRight, int aBottom,
                  int aCursorX, int aCursorY)
{
    // HIMETRIC units are hundredths of a millimetre, so the box reaches 2 mm to each side of the
    // cursor before it is cut to the plot.
    CSize box(200, 200);
    aDC->HIMETRICtoLP(&box);
    const int bx0 = std::max(std::min(aLeft, aRight), aCursorX - std::abs(box.cx));
    const int bx1 = std::min(std::max(aLeft, aRight), aCursorX + std::abs(box.cx));
    const int by0 = std::max(std::min(aTop, aBottom), aCursorY - std::abs(box.cy));
    const int by1 = std::min(std::max(aTop, aBottom), aCursorY + std::abs(box.cy));
    SHitBox   hit{aX.DeviceToScaled(bx0), aX.DeviceToScaled(bx1), aY.DeviceToScaled(by0), aY.DeviceToScaled(by1)};
    // An axis may run against the device direction, as y normally does, so the ends are put in
    // order for ClipSegment.
    if (hit.x0 > hit.x1)
        std::swap(hit.x0, hit.x1);
    if (hit.y0 > hit.y1)
        std::swap(hit.y0, hit.y1);
    return hit;
}

void HitSegment(const CAxis& aX, const CAxis& aY, C2DPoint a, C2DPoint b, const SHitBox& aBox, int aCursorX,
                int aCursorY, const std::function<void(CPoint, const C2DPoint&)>& aCandidate)
{
    // The ends are passed by value, so clipping them to the hit box leaves the caller's points
    // unchanged.
    if (!ClipSegment(a, b, aBox.x0, aBox.x1, aBox.y0, aBox.y1))
        return;
    const CPoint p0(aX.ScaledToDevice(a.GetX()), aY.ScaledToDevice(a.GetY()));
    const CPoint p1(aX.ScaledToDevice(b.GetX()), aY.ScaledToDevice(b.GetY()));
    // Both ends fall on the same device point; the projection below would divide by zero.
    if (p0 == p1)
    {
        aCandidate(p0, a);
        return;
    }
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    // Position of the cursor's perpendicular foot along the segment. With p0 (0, 0), p1 (10, 0)
    // and the cursor at (4, 3) it is 40 / 100 = 0.4, which gives the device point (4, 0).
    const double lambda = (dy * (aCursorY - p0.y) + dx * (aCursorX - p0.x)) / (dy * dy + dx * dx);
    if (lambda >= 0.0 && lambda <= 1.0)
    {
        aCandidate(CPoint(p0.x + static_cast<int>(lambda * dx), p0.y + static_cast<int>(lambda * dy)),
                   C2DPoint(a.GetX() + lambda * (b.GetX() - a.GetX()), a.GetY() + lambda * (b.GetY() - a.GetY())));
        return;
    }
    // The foot lies beyond the segment, so the nearest point is one of the ends. Both are offered
    // and the callback chooses.
    aCandidate(p0, a);
    aCandidate(p1, b);
}

// --- C2DGraph ------------------------------------------------------------------------------

C2DGraph::C2DGraph() : m_serialId(++g_lastSerialId)
{
}

C2DGraph::~C2DGraph() = default;

void C2DGraph::Copy(const C2DGraph& aSource)
{
    // The copy takes over the source's serial id in place of the one its constructor drew, so
    // references by id match it too. The owner is not copied.
    m_serialId = aSource.m_serialId;
    m_name = aSource.m_name;
    m_toolTipText = aSource.m_toolTipText;
    m_colour = aSource.m_colour;
    m_width = aSource.m_width;
    m_lineStyle = aSource.m_lineStyle;
    m_sharedStyle = aSource.m_sharedStyle;
    m_drawMode = aSource.m_drawMode;
    m_interactive = aSource.m_interactive;
    m_inLegend = aSource.m_inLegend;
    m_hidden = aSource.m_hidden;
    m_selected = aSource.m_selected;
    m_selectionChanged = false;
}

C2DGraphSet* C2DGraph::GetGraphSet() const
{
    // Null while the curve belongs to no subset; callers have to allow for that.
    return m_owner ? m_owner->GetOwner() : nullptr;
}

void C2DGraph::SetLineStyle(CLineStyle* aStyle)
{
    m_lineStyle = aStyle;
    // A style managed by a shared_ptr is kept alive by the curve from here on. For any other style
    // the lock gives null, the curve only borrows it, and the caller must keep it alive.
    m_sharedStyle = aStyle ? aStyle->weak_from_this().lock() : nullptr;
}

void C2DGraph::SetSelected(bool aOn)
{
    // The flag records that a change happened, not the difference: switching on and off again
    // leaves it set until the next Draw.
    if (aOn != m_selected)
        m_selectionChanged = true;
    m_selected = aOn;
}

COLORREF C2DGraph::drawColorOf(COLORREF aColour, CDC* aDC, bool aRaw) const
{
    if (aRaw)
        return aColour;
    const C2DGraphSet* set = GetGraphSet();
    COLORREF           colour = aColour;
    // Selection takes precedence over the hidden colour, unless the set turns the highlight off.
    if (m_selected && !(set && set->GetNoSelectionHighlight()))
        colour = GetSysColor(COLOR_HIGHLIGHT);
    else if (m_hidden && set && set->GetShowHidden())
        colour = set->GetHiddenColor();
    // XOR drawing combines the pen with what is on the surface, so the background is mixed in
    // beforehand. Red 0x0000FF on white becomes 0xFFFF00, which XORed with white shows red again.
    // The mask keeps the three colour bytes.
    if (m_drawMode == R2_XORPEN && aDC)
        colour = (colour ^ aDC->GetBkColor()) & 0xFFFFFF;
    return colour;
}

COLORREF C2DGraph::GetDrawColor(CDC* aDC, bool aRaw) const
{
    return drawColorOf(m_colour, aDC, aRaw);
}

void C2DGraph::GetYRange(double, double, double& aYMin, double& aYMax) const
{
    // The inverted range drops out when ranges are merged by minimum and maximum.
    aYMin = DBL_MAX;
    aYMax = -DBL_MAX;
}

C2DGraph* C2DGraph::HitTest(CDC*, int, int, int, int, int, int, CPoint* aDevicePoint, double* aDistance,
                            C2DPoint* aValuePoint, int* aIndex)
{
    if (aDevicePoint)
        *aDevicePoint = CPoint(-1, -1);
    if (aDistance)
        *aDistance = DBL_MAX;
    if (aValuePoint)
        *aValuePoint = C2DPoint(-1, -1);
    if (aIndex)
        *aIndex = -1;
    return nullptr;
}

bool C2DGraph::IntersectsRect(CDC*, CAxis*, CAxis*, double, double, double, double)
{
    return false;
}

void C2DGraph::BeginDraw(CDC* aDC)
{
    // Only one earlier mode is remembered, so each BeginDraw needs its EndDraw before the next
    // BeginDraw on the same curve.
    m_savedDrawMode = aDC->SetROP2(m_drawMode);
}

void C2DGraph::Draw(CDC*, int, int, int, int)
{
    m_selectionChanged = false;
}

void C2DGraph::EndDraw(CDC* aDC)
{
    aDC->SetROP2(m_savedDrawMode);
}

void C2DGraph::DrawSegment(CDC* aDC, int x1, int y1, int x2, int y2)
{
    if (m_lineStyle)
        m_lineStyle->DrawLine(aDC, x1, y1, x2, y2);
    else
    {
        // Without a style the line comes out in whatever pen is selected in the device context.
        aDC->MoveTo(x1, y1);
        aDC->LineTo(x2, y2);
    }
}

int C2DGraph::logicalWidth(CDC* aDC) const
{
    CSize size(m_width, m_width);
    aDC->HIMETRICtoLP(&size);
    // Averages the horizontal and vertical sizes, as their scales may differ; sizes of 4 and -6
    // give 5.
    return (std::abs(size.cx) + std::abs(size.cy)) / 2;
}

C2DGraph::AxisMapping::AxisMapping(const C2DGraph& aGraph, int aLeft, int aTop, int aRight, int aBottom)
{
    C2DGraphSubSet* subset = aGraph.GetOwner();
    C2DGraphSet*    set = aGraph.GetGraphSet();
    // A curve outside a graph set has no axes to map, so none is touched and callers stop after
    // checking IsValid.
    if (!subset || !set)
        return;
    m_x = set->GetXAxis();
    m_y = subset->GetYAxis();
    m_xBefore = m_x->SetDeviceRange(aLeft, aRight);
    // The bottom edge is given as the start of the range, so larger values lie higher up.
    m_yBefore = m_y->SetDeviceRange(aBottom, aTop);
}

C2DGraph::AxisMapping::~AxisMapping()
{
    // The axes belong to the set and the subset and serve other curves too, so the earlier ranges
    // return even when a method leaves early.
    if (m_x)
        m_x->RestoreDeviceRange(m_xBefore);
    if (m_y)
        m_y->RestoreDeviceRange(m_yBefore);
}

void C2DGraph::Serialize(CArchive& ar)
{
    auto b32 = [](bool v) { return static_cast<std::int32_t>(v ? 1 : 0); };
    if (ar.IsStoring())
    {
        ar << GraphVersion << m_name << m_toolTipText << static_cast<std::uint32_t>(m_colour)
           << static_cast<std::int32_t>(m_width);
        ar << b32(m_lineStyle != nullptr);
        if (m_lineStyle)
            ar.WriteObject(m_lineStyle);
        ar << static_cast<std::int32_t>(m_drawMode) << b32(m_interactive) << b32(m_inLegend) << b32(m_hidden);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version < 1 || version > GraphVersion)
        ar.ThrowError(CArchiveException::badSchema, "curve version " + std::to_string(version));
    std::uint32_t colour = 0;
    std::int32_t  width = 0, hasStyle = 0;
    ar >> m_name >> m_toolTipText >> colour >> width >> hasStyle;
    m_colour = colour;
    m_width = width;
    // Drops the present style first, so a record without one really leaves the curve without one.
    SetLineStyle(nullptr);
    if (hasStyle)
    {
        // The first occurrence of a style in the archive creates it and the curve takes ownership.
        // Later occurrences are references to an existing object, which must not be wrapped in a
        // second shared_ptr.
        if (ar.PeekObjectReference() == CArchive::RefKind::NewObject)
        {
            // A style the curve brought along: shared by the curve and later references to it.
            std::shared_ptr<CLineStyle> style(ar.ReadOwned<CLineStyle>());
            m_lineStyle = style.get();
            m_sharedStyle = std::move(style);
        }
        else if (CObject* object = ar.ReadObject(nullptr); object && object->IsKindOf(CLineStyle::GetThisClass()))
            SetLineStyle(static_cast<CLineStyle*>(object));
    }
    std::int32_t mode = 0, interactive = 0, inLegend = 0, hidden = 0;
    ar >> mode >> interactive >> inLegend;
    // Version 1 records have no hidden flag; the preset 0 makes such curves visible.
    if (version >= 2)
        ar >> hidden;
    m_drawMode = mode;
    m_interactive = interactive != 0;
    m_inLegend = inLegend != 0;
    m_hidden = hidden != 0;
}

// --- C2DPointSkeleton ----------------------------------------------------------------------

bool C2DPointSkeleton::GetYAt(double x, double& y) const
{
    // Points are taken in list order and need not be sorted by x. The first point or segment that
    // matches x decides the result.
    const int n = GetPointCount();
    C2DPoint  previous, p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        if (p.GetX() == x)
        {
            y = p.GetY();
            return true;
        }
        if (i > 0)
        {
            const double x0 = previous.GetX(), x1 = p.GetX();
            // Strict comparisons in both directions accept segments running either way and rule
            // out equal x values, so the division below is never by zero.
            if ((x0 < x && x < x1) || (x1 < x && x < x0))
            {
                // Between (2, 10) and (4, 20), x = 3 gives 10 + 10 * 1 / 2 = 15.
                y = previous.GetY() + (p.GetY() - previous.GetY()) * (x - x0) / (x1 - x0);
                return true;
            }
        }
        previous = p;
    }
    return false;
}

void C2DPointSkeleton::GetYRange(double x1, double x2, double& aYMin, double& aYMax) const
{
    aYMin = DBL_MAX;
    aYMax = -DBL_MAX;
    auto take = [&](double y) {
        if (std::isfinite(y))
        {
            aYMin = std::min(aYMin, y);
            aYMax = std::max(aYMax, y);
        }
    };
    const int n = GetPointCount();
    C2DPoint  previous, p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        if (!Finite(p))
            continue;
        if (x1 <= p.GetX() && p.GetX() <= x2)
            take(p.GetY());
        if (i > 0 && Finite(previous) && previous.GetX() != p.GetX())
        {
            const double xa = previous.GetX(), xb = p.GetX();
            // Takes the line's value at a border of the window, if the segment reaches it. For
            // points (0, 0) and (10, 20) and a window of 4 to 6, neither point counts, but the
            // borders contribute 8 and 12.
            auto         at = [&](double x) {
                const double t = (x - xa) / (xb - xa);
                if (t >= 0.0 && t <= 1.0)
                    take(previous.GetY() + t * (p.GetY() - previous.GetY()));
            };
            if (!(xa >= x1 && xb >= x1))
                at(x1);
            if (!(xa <= x2 && xb <= x2))
                at(x2);
        }
        previous = p;
    }
}

void C2DPointSkeleton::GetXRange(double& aXMin, double& aXMax) const
{
    // Without a point of finite x the range stays inverted, which the column chart's widening
    // recognises as empty.
    aXMin = DBL_MAX;
    aXMax = -DBL_MAX;
    C2DPoint p;
    for (int i = 0, n = GetPointCount(); i < n; ++i)
    {
        GetPoint(p, i);
        if (std::isfinite(p.GetX()))
        {
            aXMin = std::min(aXMin, p.GetX());
            aXMax = std::max(aXMax, p.GetX());
        }
    }
}

void C2DPointSkeleton::Init(const _2D_GRAPH_DATA& aData)
{
    SetName(aData.name);
    SetToolTipText(aData.toolTipText);
    SetColor(aData.colour);
    SetWidth(aData.width);
    // The data supplies a plain pointer; whether the curve shares or borrows the style is settled
    // in SetLineStyle.
    SetLineStyle(aData.lineStyle);
    SetInteractive(aData.interactive);
    SetInLegend(aData.inLegend);
    SetHidden(aData.hidden);
}

void C2DPointSkeleton::ExportText(CString& aOut, int aFormat) const
{
    // Format 2 puts the point count ahead of what format 1 writes; any other format appends
    // nothing.
    if (aFormat != 1 && aFormat != 2)
        return;
    char      buffer[64];
    const int n = GetPointCount();
    if (aFormat == 2)
    {
        std::snprintf(buffer, sizeof buffer, "%d\n", n);
        aOut += CString::FromUtf8(buffer);
    }
    const C2DGraphSet* set = GetGraphSet();
    aOut += (set ? set->GetXTitle() : CString()) + L"\t" + (GetOwner() ? GetOwner()->GetTitle() : CString()) + L"\n";
    C2DPoint p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        std::snprintf(buffer, sizeof buffer, "%.10g\t%.10g\n", p.GetX(), p.GetY());
        CString line = CString::FromUtf8(buffer);
        // Columns are separated by tabs, so a decimal comma cannot be mistaken for a column break.
        if (GetGraphDecimalSeparator() != L'.')
            line.Replace(L'.', GetGraphDecimalSeparator());  // the numbers the user reads and types
        aOut += line;
    }
    aOut += L"\n";
}

// --- C2DPoints -----------------------------------------------------------------------------

void C2DPoints::Attach(CObArray* aPoints, bool aOwned)
{
    // The old points go first, so an owned array already held here must not be attached again.
    // With aOwned set, the points are deleted along with the array.
    Release();
    m_points = aPoints;
    m_owned = aOwned;
}

void C2DPoints::Release()
{
    // A borrowed array is only forgotten. Resetting both members makes a repeated call do nothing.
    if (m_owned && m_points)
    {
        for (CObject* point : *m_points)
            delete point;
        delete m_points;
    }
    m_points = nullptr;
    m_owned = false;
}

void C2DPoints::CopyFrom(const C2DPoints& aOther)
{
    // Releasing first would destroy the source when a list is copied onto itself.
    if (&aOther == this)
        return;
    Release();
    if (!aOther.m_points)
        return;
    auto* points = new CObArray;
    points->Reserve(aOther.GetCount());
    // Each point is duplicated, so the copy owns its points even if the source only borrowed them.
    for (CObject* point : *aOther.m_points)
        points->Add(new C2DPoint(*static_cast<C2DPoint*>(point)));
    m_points = points;
    m_owned = true;
}

void C2DPoints::GetAt(C2DPoint& aPoint, int aIndex) const
{
    aPoint = PointAt(aIndex);
}

const C2DPoint& C2DPoints::PointAt(int aIndex) const
{
    // An absent array and an index outside 0 to count - 1 both throw. The returned reference is
    // valid only as long as the list keeps that point.
    if (!m_points || aIndex < 0 || aIndex >= m_points->GetSize())
        throw CInvalidArgException("point " + std::to_string(aIndex) + " of " + std::to_string(GetCount()));
    return *static_cast<const C2DPoint*>(m_points->GetAt(aIndex));
}

void C2DPoints::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << PointsVersion << static_cast<std::int32_t>(GetCount());
        for (int i = 0; i < GetCount(); ++i)
            ar.WriteObject(m_points->GetAt(i));
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != PointsVersion)
        ar.ThrowError(CArchiveException::badSchema, "point list version " + std::to_string(version));
    // Comes after the version check, so a record of another version leaves the present points in
    // place.
    Release();
    std::int32_t count = 0;
    ar >> count;
    if (count <= 0)
        return;
    // Checks the count against the data before memory is reserved for it: 1000 points need at
    // least 24000 bytes.
    ar.CheckAvailable(static_cast<std::uint64_t>(count) * kMinPointBytes, "points");
    auto* points = new CObArray;
    // The members take the array before any point is read, so if reading fails halfway, Release
    // can still free the points read so far.
    m_points = points;
    m_owned = true;
    points->Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<C2DPoint> point = ar.ReadOwned<C2DPoint>();
        if (!point)
            ar.ThrowError(CArchiveException::badSchema, "point " + std::to_string(i) + " missing");
        points->Add(point.release());
    }
}
