/*
 * Draws, hit-tests, copies and stores closed curves with a fill brush and an outline. Drawing
 * turns the points into a CPolygon in data units, cuts it against the axis ranges where the clip
 * flag applies, and passes the result to drawPieces, which converts vertices to device
 * coordinates. The base chart is hit anywhere inside its polygon; the red variant ignores the clip
 * flag and looks for the nearest edge among the raw points instead. Axes may be used only while an
 * AxisMapping that reports itself valid is alive, so each user checks it first and gives up
 * otherwise.
 */
#include "graph2d/polygonchart.h"

#include "graph2d/axis.h"
#include "graph2d/graphset.h"
#include "graph2d/linestyle.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

KX_IMPLEMENT_ABSTRACT(C2DPolygonChartSkeleton, C2DPointSkeleton)
KX_IMPLEMENT_SERIAL(C2DPolygonChart, C2DPolygonChartSkeleton, "C2DPolygonChart", 1)
KX_IMPLEMENT_ABSTRACT(C2DRedPolygonChartSkeleton, C2DPolygonChartSkeleton)
KX_IMPLEMENT_SERIAL(C2DRedPolygonChart, C2DRedPolygonChartSkeleton, "C2DRedPolygonChart", 1)

namespace
{
constexpr std::uint8_t FilledVersion = 1;

// False as soon as one coordinate is NaN or infinite.
bool Finite(const C2DPoint& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY());
}

/// The result polygons of an intersection, owned.
struct Pieces
{
    // Filled by CPolygon::Intersect, which leaves ownership to the caller. The destructor deletes
    // the elements, so a copy of this struct would delete them twice.
    CObArray array;
    ~Pieces()
    {
        for (CObject* piece : array)
            delete piece;
    }
    // Borrowed pointers, valid only as long as this object lives. The cast relies on the array
    // holding nothing but CPolygon objects, which is what Intersect appends.
    std::vector<const CPolygon*> List() const
    {
        std::vector<const CPolygon*> list;
        for (CObject* piece : array)
            list.push_back(static_cast<const CPolygon*>(piece));
        return list;
    }
};

/// Copies every point through the point access into an owned array.
CObArray* CopyPoints(const C2DPointSkeleton& aSource)
{
    // The caller takes over both the array and the C2DPoint objects in it. Reading through
    // GetPoint makes the copy independent of how the source class keeps or computes its points.
    auto*    points = new CObArray;
    C2DPoint p;
    points->Reserve(aSource.GetPointCount());
    for (int i = 0, n = aSource.GetPointCount(); i < n; ++i)
    {
        aSource.GetPoint(p, i);
        points->Add(new C2DPoint(p));
    }
    return points;
}
} // namespace

// --- C2DPolygonChartSkeleton ---------------------------------------------------------------

void C2DPolygonChartSkeleton::Init(const _2D_GRAPH_DATA& aData)
{
    C2DPointSkeleton::Init(aData);
    m_brush = aData.brush;
    m_outlineColour = aData.outlineColour;
    m_clip = aData.clip;
}

// The brush is shared, not duplicated: both charts then point to the same entry of the graph brush
// list. Points are not handled here; CreateStored attaches them separately.
void C2DPolygonChartSkeleton::copyFields(C2DPolygonChartSkeleton& aCopy) const
{
    aCopy.Copy(*this);
    aCopy.m_brush = m_brush;
    aCopy.m_outlineColour = m_outlineColour;
    aCopy.m_clip = m_clip;
}

// A point that is not finite is skipped and its neighbours become adjacent: A, (NaN, 1), C gives
// the edge A to C. Vertex positions can therefore differ from point indices, and the polygon may
// end up empty.
void C2DPolygonChartSkeleton::buildPolygon(CPolygon& aPolygon) const
{
    C2DPoint p;
    for (int i = 0, n = GetPointCount(); i < n; ++i)
    {
        GetPoint(p, i);
        if (Finite(p))
            aPolygon.AddVertex(p);
    }
}

// With ranges 0..10 in x and 0..5 in y the corners are (0,0), (0,5), (10,5), (10,0), which is
// clockwise with y up.
void C2DPolygonChartSkeleton::rangePolygon(const CAxis& aX, const CAxis& aY, CPolygon& aPolygon)
{
    aPolygon.AddVertex(C2DPoint(aX.GetMin(), aY.GetMin()));
    aPolygon.AddVertex(C2DPoint(aX.GetMin(), aY.GetMax()));
    aPolygon.AddVertex(C2DPoint(aX.GetMax(), aY.GetMax()));
    aPolygon.AddVertex(C2DPoint(aX.GetMax(), aY.GetMin()));
}

// Fills each piece first and then draws its outline edge by edge, so the outline lies on top of
// the fill. The device context's pen, brush, colours and fill mode are saved on entry and put back
// at the end.
void C2DPolygonChartSkeleton::drawPieces(CDC* aDC, const CAxis& aX, const CAxis& aY,
                                         const std::vector<const CPolygon*>& aPieces)
{
    if (aPieces.empty())
        return;
    CPen     pen(PS_SOLID, logicalWidth(aDC), aDC->GetNearestColor(m_outlineColour));
    CPen*    oldPen = aDC->SelectObject(&pen);
    // Without a brush nothing is selected and oldBrush stays null, which is also how the restoring
    // code knows to leave the brush alone.
    CBrush*  oldBrush = m_brush ? aDC->SelectObject(m_brush) : nullptr;
    // Pattern brushes paint their set bits in the outline colour and the rest in the curve's.
    const COLORREF oldText = aDC->SetTextColor(m_outlineColour);
    const COLORREF oldBack = aDC->SetBkColor(GetDrawColor(aDC, false));
    // Alternate filling leaves areas enclosed an even number of times unfilled, which matters for
    // a curve that crosses itself.
    const int      oldFill = aDC->SetPolyFillMode(ALTERNATE);
    std::vector<CPoint> points;
    for (const CPolygon* piece : aPieces)
    {
        points.clear();
        CPolygon::POSITION pos = piece->GetHeadPosition();
        while (pos)
        {
            const C2DPoint& v = piece->GetNext(pos);
            points.emplace_back(aX.ValueToDevice(v.GetX()), aY.ValueToDevice(v.GetY()));
        }
        if (points.empty())
            continue;
        if (m_brush)
        {
            // Polygon would also stroke the border with the selected pen. The null pen suppresses
            // that, and the outline pen must be back before the DrawSegment calls below.
            CPen* outline = aDC->SelectObject(GetStockPen(NULL_PEN));
            aDC->Polygon(points.data(), static_cast<int>(points.size()));
            aDC->SelectObject(outline);
        }
        // Restarts the line pattern at the first vertex of each piece, so a piece does not depend
        // on where the previous one ended.
        if (CLineStyle* style = GetLineStyle())
            style->ResetPattern();
        // The modulo closes the outline: with 4 points, i = 3 joins points[3] to points[0].
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const CPoint& a = points[i];
            const CPoint& b = points[(i + 1) % points.size()];
            DrawSegment(aDC, a.x, a.y, b.x, b.y);
        }
    }
    aDC->SetPolyFillMode(oldFill);
    aDC->SetBkColor(oldBack);
    aDC->SetTextColor(oldText);
    if (oldBrush)
        aDC->SelectObject(oldBrush);
    // The local pen must be out of the device context before its destructor runs, since GDI
    // objects must not be deleted while selected.
    aDC->SelectObject(oldPen);
}

void C2DPolygonChartSkeleton::Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom)
{
    C2DGraph::Draw(aDC, aLeft, aTop, aRight, aBottom);
    AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
    if (!mapping.IsValid())
        return;
    CPolygon polygon;
    buildPolygon(polygon);
    // The unclipped polygon is drawn as a single piece that may reach beyond the plot; the clipped
    // one can fall apart into several pieces or vanish, in which case drawPieces returns at once.
    if (!m_clip)
    {
        if (polygon.GetCount() > 0)
            drawPieces(aDC, *mapping.X(), *mapping.Y(), {&polygon});
        return;
    }
    CPolygon range;
    rangePolygon(*mapping.X(), *mapping.Y(), range);
    Pieces pieces;
    polygon.Intersect(range, &pieces.array);
    drawPieces(aDC, *mapping.X(), *mapping.Y(), pieces.List());
}

// The cursor is converted to data units and tested against the polygon there, boundary included. A
// hit anywhere counts as distance 0 and reports the cursor itself, not the nearest vertex. The
// clip flag plays no part.
C2DGraph* C2DPolygonChartSkeleton::HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX,
                                           int aCursorY, CPoint* aDevicePoint, double* aDistance,
                                           C2DPoint* aValuePoint, int* aIndex)
{
    C2DGraph::HitTest(aDC, aLeft, aTop, aRight, aBottom, aCursorX, aCursorY, aDevicePoint, aDistance, aValuePoint,
                      aIndex);
    // Declared outside the block because only the conversion needs the axis mapping; the polygon
    // test afterwards works on plain data values.
    C2DPoint cursor;
    {
        AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
        if (!mapping.IsValid())
            return nullptr;
        cursor = C2DPoint(mapping.X()->DeviceToValue(aCursorX), mapping.Y()->DeviceToValue(aCursorY));
    }
    CPolygon polygon;
    buildPolygon(polygon);
    if (!polygon.PointInPolygon(cursor))
        return nullptr;
    if (aDevicePoint)
        *aDevicePoint = CPoint(aCursorX, aCursorY);
    if (aDistance)
        *aDistance = 0.0;
    if (aValuePoint)
        *aValuePoint = cursor;
    return this;
}

bool C2DPolygonChartSkeleton::IntersectsRect(CDC*, CAxis*, CAxis*, double x1, double x2, double y1, double y2)
{
    CPolygon polygon;
    buildPolygon(polygon);
    CPolygon::POSITION pos = polygon.GetHeadPosition();
    C2DPoint           previous;
    bool               first = true;
    while (pos)
    {
        const C2DPoint& p = polygon.GetNext(pos);
        if (!first)
        {
            // ClipSegment gets copies, so the polygon's vertex and the start of the next edge stay
            // as they were read.
            C2DPoint a = previous, b = p;
            if (ClipSegment(a, b, x1, x2, y1, y2))
                return true;
        }
        previous = p;
        first = false;
    }
    // Catches a rectangle lying wholly inside the polygon: no edge touches it, but its corner (x1,
    // y1) is inside.
    return polygon.PointInPolygon(C2DPoint(x1, y1));
}

void C2DPolygonChartSkeleton::DrawLegendSample(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom)
{
    // The sample is drawn as if the curve were unselected, so both selection flags are saved and
    // the selection is cleared before GetDrawColor and DrawSegment are used.
    const bool selected = IsSelected();
    const bool changed = IsSelectionChanged();
    SetSelected(false);
    const COLORREF oldText = aDC->SetTextColor(m_outlineColour);
    const COLORREF oldBack = aDC->SetBkColor(GetDrawColor(aDC, false));
    if (m_brush)
        aDC->FillRect(CRect(aLeft, aTop, aRight, aBottom), m_brush);
    CPen  pen(PS_SOLID, logicalWidth(aDC), aDC->GetNearestColor(m_outlineColour));
    CPen* oldPen = aDC->SelectObject(&pen);
    DrawSegment(aDC, aLeft, aTop, aRight, aTop);
    DrawSegment(aDC, aRight, aTop, aRight, aBottom);
    DrawSegment(aDC, aRight, aBottom, aLeft, aBottom);
    DrawSegment(aDC, aLeft, aBottom, aLeft, aTop);
    aDC->SelectObject(oldPen);
    aDC->SetBkColor(oldBack);
    aDC->SetTextColor(oldText);
    SetSelected(selected);
    // Restored after SetSelected, so that whatever that call does to the changed flag does not
    // survive.
    SetSelectionChanged(changed);
}

// Gives a C2DPolygonChart with its own points, also for a derived class that does not override
// this. The unique_ptr frees the copy if a step throws; on success the caller owns it.
C2DGraph* C2DPolygonChartSkeleton::CreateStored() const
{
    auto copy = std::make_unique<C2DPolygonChart>();
    copyFields(*copy);
    copy->GetPoints().Attach(CopyPoints(*this), true);
    return copy.release();
}

void C2DPolygonChartSkeleton::Serialize(CArchive& ar)
{
    C2DGraph::Serialize(ar);
    if (ar.IsStoring())
    {
        // A brush is stored as its list position, so one that is not in the graph brush list is
        // written as no brush. A brush at position 3 gives version 1, then 1, 3, the colour and
        // the clip flag.
        const int index = m_brush ? FindGraphBrush(m_brush) : -1;
        ar << FilledVersion << static_cast<std::int32_t>(index >= 0 ? 1 : 0);
        if (index >= 0)
            ar << static_cast<std::int32_t>(index);
        ar << static_cast<std::uint32_t>(m_outlineColour) << static_cast<std::int32_t>(m_clip ? 1 : 0);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    // Checked before anything else is read, because the layout of the following fields depends on
    // it.
    if (version != FilledVersion)
        ar.ThrowError(CArchiveException::badSchema, "filled curve version " + std::to_string(version));
    std::int32_t hasBrush = 0, clip = 0;
    ar >> hasBrush;
    if (hasBrush)
    {
        // The index is consumed even when it lies outside the current brush list, which keeps the
        // outline colour and clip flag at the right place in the stream. Such an index leaves
        // m_brush unchanged.
        std::int32_t index = 0;
        ar >> index;
        if (index >= 0 && index < GetGraphBrushCount())
            m_brush = GetGraphBrush(index);
    }
    std::uint32_t outline = 0;
    ar >> outline >> clip;
    m_outlineColour = outline;
    m_clip = clip != 0;
}

// --- C2DPolygonChart -----------------------------------------------------------------------


// --- C2DRedPolygonChartSkeleton ------------------------------------------------------------

void C2DRedPolygonChartSkeleton::Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom)
{
    C2DGraph::Draw(aDC, aLeft, aTop, aRight, aBottom);
    AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
    if (!mapping.IsValid())
        return;
    CPolygon polygon;
    buildPolygon(polygon);
    if (polygon.GetCount() > 0)
        drawPieces(aDC, *mapping.X(), *mapping.Y(), {&polygon});
}

C2DGraph* C2DRedPolygonChartSkeleton::HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX,
                                              int aCursorY, CPoint* aDevicePoint, double* aDistance,
                                              C2DPoint* aValuePoint, int* aIndex)
{
    C2DGraph::HitTest(aDC, aLeft, aTop, aRight, aBottom, aCursorX, aCursorY, aDevicePoint, aDistance, aValuePoint,
                      aIndex);
    AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
    if (!mapping.IsValid())
        return nullptr;
    const CAxis& X = *mapping.X();
    const CAxis& Y = *mapping.Y();
    const SHitBox box = GetHitBox(aDC, X, Y, aLeft, aTop, aRight, aBottom, aCursorX, aCursorY);

    bool   found = false;
    double best = DBL_MAX;
    // Called back by HitSegment with a device point and the same point in scale units. It keeps
    // the closest one, so the outputs can be overwritten several times; on a tie the earlier edge
    // wins. The negated comparison also rejects a NaN distance.
    auto   candidate = [&](CPoint aPoint, const C2DPoint& aScaled) {
        const double d = GetHimetricDistance(aDC, aCursorX, aCursorY, aPoint.x, aPoint.y);
        if (!(d < best))
            return;
        best = d;
        found = true;
        if (aDevicePoint)
            *aDevicePoint = aPoint;
        if (aDistance)
            *aDistance = d;
        if (aValuePoint)
            *aValuePoint = C2DPoint(X.FromScale(aScaled.GetX()), Y.FromScale(aScaled.GetY()));
    };
    const int n = GetPointCount();
    C2DPoint  previous, p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        // The first point has no predecessor, so n points give n - 1 edges. End points are passed
        // in scale units, which is why candidate converts back with FromScale.
        if (i > 0)
            HitSegment(X, Y, C2DPoint(X.ToScale(previous.GetX()), Y.ToScale(previous.GetY())),
                       C2DPoint(X.ToScale(p.GetX()), Y.ToScale(p.GetY())), box, aCursorX, aCursorY, candidate);
        previous = p;
    }
    return found ? this : nullptr;
}

// Only edges count here: a rectangle lying entirely inside the outline is not reported, in line
// with HitTest, which reacts to edges and not to the interior.
bool C2DRedPolygonChartSkeleton::IntersectsRect(CDC*, CAxis*, CAxis*, double x1, double x2, double y1, double y2)
{
    const int n = GetPointCount();
    C2DPoint  previous, p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        if (i > 0)
        {
            C2DPoint a = previous, b = p;
            if (ClipSegment(a, b, x1, x2, y1, y2))
                return true;
        }
        previous = p;
    }
    return false;
}

// Overridden so that the stored copy keeps the edge-based hit test and unclipped drawing; the
// inherited version would produce a C2DPolygonChart.
C2DGraph* C2DRedPolygonChartSkeleton::CreateStored() const
{
    auto copy = std::make_unique<C2DRedPolygonChart>();
    copyFields(*copy);
    copy->GetPoints().Attach(CopyPoints(*this), true);
    return copy.release();
}

// --- C2DRedPolygonChart --------------------------------------------------------------------

