/*
 * Draws a curve as a polyline or as loose points with a mark at each point in range, finds the
 * part of it nearest the cursor, and stores and loads curve and mark. Drawing and hit testing take
 * the same path: an AxisMapping yields the two axes, points are turned into scaled axis
 * coordinates, segments are handled there, and the results become positions to draw at. The curve
 * owns its mark and swaps the mark's colour for the draw colour while painting, then puts it back.
 * The line style carries its dash position from one segment to the next, so it is reset before a
 * polyline starts.
 */
#include "graph2d/linechart.h"

#include "graph2d/axis.h"
#include "graph2d/graphset.h"
#include "graph2d/linestyle.h"
#include "graph2d/syscolor.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

KX_IMPLEMENT_SERIAL(CMark, CObject, "CMark", 1)
KX_IMPLEMENT_ABSTRACT(C2DLineChartSkeleton, C2DPointSkeleton)
KX_IMPLEMENT_SERIAL(C2DLineChart, C2DLineChartSkeleton, "C2DLineChart", 1)

namespace
{
// Written first in each record and compared on loading, where any other number is refused; a
// change to the stored fields needs a new number.
constexpr std::uint8_t MarkVersion = 1;
constexpr std::uint8_t LineChartVersion = 1;

bool Finite(const C2DPoint& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY());
}

// Maps a point into the space where ClipSegment and HitSegment work for drawing and hit testing,
// so both follow the same straight line between two points.
C2DPoint Scaled(const CAxis& aX, const CAxis& aY, const C2DPoint& p)
{
    return C2DPoint(aX.ToScale(p.GetX()), aY.ToScale(p.GetY()));
}
} // namespace

// --- CMark ---------------------------------------------------------------------------------

namespace
{
/// Pictures of the bitmap marks by type; nothing in the program registers one.
const std::vector<MARK_BITMAP>& MarkBitmaps()
{
    static const std::vector<MARK_BITMAP> registry;
    return registry;
}
} // namespace

const MARK_BITMAP* FindMarkBitmap(int aType)
{
    // The first entry with the key wins; the result points into the static registry and must not
    // be deleted.
    for (const MARK_BITMAP& bitmap : MarkBitmaps())
        if (bitmap.key == aType)
            return &bitmap;
    return nullptr;
}

CSize CMark::GetSize() const
{
    if (m_type >= FirstBitmap)
    {
        const MARK_BITMAP* bitmap = FindMarkBitmap(m_type);
        return bitmap ? CSize(bitmap->width, bitmap->height) : CSize(0, 0);
    }
    return CSize(m_width, m_height);
}

void CMark::Draw(CDC* aDC, int x, int y)
{
    if (m_type < FilledSquare || m_type > Asterisk)
        return;  // none, the unused types, and bitmap marks (none is registered)

    // The box is computed in device pixels and converted back, because the drawing calls below
    // take logical coordinates.
    const COLORREF colour = aDC->GetNearestColor(m_colour);
    // The box is laid out in device pixels so that the mark keeps its physical size.
    CPoint centre(x, y);
    aDC->LPtoDP(&centre);
    CSize size(m_width, m_height);
    aDC->HIMETRICtoDP(&size);
    // The conversion can yield negative extents when an axis of the mapping mode is flipped, so
    // only the magnitude is used.
    size.cx = std::abs(size.cx);
    size.cy = std::abs(size.cy);
    // Integer halving keeps the box symmetric about the centre: with centre.x 100 and a width of 7
    // it runs from 97 to 103.
    CPoint corners[2] = {CPoint(centre.x - size.cx / 2, centre.y - size.cy / 2),
                         CPoint(centre.x + size.cx / 2, centre.y + size.cy / 2)};
    aDC->DPtoLP(corners, 2);
    const int left = corners[0].x, top = corners[0].y, right = corners[1].x, bottom = corners[1].y;
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;

    // A width of 0 gives a line one device pixel wide at any zoom.
    CPen    pen(PS_SOLID, 0, colour);
    CBrush  fill(colour);
    CPen*   oldPen = aDC->SelectObject(&pen);
    // The null brush leaves the inside of hollow squares and circles unpainted; hollow triangles
    // and diamonds get the same effect from Polyline, which never fills.
    CBrush* oldBrush = aDC->SelectObject(m_type == HollowSquare || m_type == HollowCircle ? GetStockBrush(NULL_BRUSH) : &fill);
    switch (m_type)
    {
    case FilledSquare:
    case HollowSquare: aDC->Rectangle(left, top, right, bottom); break;
    case FilledCircle:
    case HollowCircle: aDC->Ellipse(left, top, right, bottom); break;
    case FilledTriangle:
    case HollowTriangle:
    {
        // The first corner is repeated at the end because Polyline does not close its figure;
        // Polygon closes by itself and so takes only the first three.
        const CPoint points[4] = {{midX, top}, {left, bottom}, {right, bottom}, {midX, top}};
        if (m_type == FilledTriangle)
            aDC->Polygon(points, 3);
        else
            aDC->Polyline(points, 4);
        break;
    }
    case FilledDiamond:
    case HollowDiamond:
    {
        const CPoint points[5] = {{midX, top}, {right, midY}, {midX, bottom}, {left, midY}, {midX, top}};
        if (m_type == FilledDiamond)
            aDC->Polygon(points, 4);
        else
            aDC->Polyline(points, 5);
        break;
    }
    case Asterisk:
    {
        // Eight points around the box, each joined to the centre, give the four strokes of the
        // asterisk.
        const CPoint rays[8] = {{left, top},     {left, midY},   {left, bottom}, {midX, bottom},
                                {right, bottom}, {right, midY},  {right, top},   {midX, top}};
        for (const CPoint& ray : rays)
        {
            aDC->MoveTo(ray);
            aDC->LineTo(x, y);
        }
        break;
    }
    default: break;
    }
    // The old objects go back in before pen and fill are destroyed at the end of the scope, since
    // a GDI object must not be deleted while it is selected.
    aDC->SelectObject(oldBrush);
    aDC->SelectObject(oldPen);
}

void CMark::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Only the stored record is replaced; the mark in memory keeps its bitmap type, but a
        // curve loaded from this archive has a plain square.
        if (m_type >= FirstBitmap)
            ar << MarkVersion << std::int32_t{FilledSquare} << static_cast<std::uint32_t>(GetSysColor(COLOR_GRAYTEXT))
               << std::int32_t{500} << std::int32_t{500};
        else
            ar << MarkVersion << static_cast<std::int32_t>(m_type) << static_cast<std::uint32_t>(m_colour)
               << static_cast<std::int32_t>(m_width) << static_cast<std::int32_t>(m_height);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != MarkVersion)
        ar.ThrowError(CArchiveException::badSchema, "mark version " + std::to_string(version));
    std::int32_t  type = 0, width = 0, height = 0;
    std::uint32_t colour = 0;
    // The values are taken as read, in the order they were written. Draw ignores any type outside
    // 1 to 9.
    ar >> type >> colour >> width >> height;
    m_type = type;
    m_colour = colour;
    m_width = width;
    m_height = height;
}

// --- C2DLineChartSkeleton ------------------------------------------------------------------

void C2DLineChartSkeleton::Init(const _2D_GRAPH_DATA& aData)
{
    // The base goes first, then the virtual setters, so that a derived class overriding one of
    // them also sees the initial values.
    C2DPointSkeleton::Init(aData);
    SetConnected(aData.connect);
    SetMarkType(aData.markType);
    SetMarkColor(aData.markColour);
    SetMarkSize(aData.markWidth, aData.markHeight);
}

void C2DLineChartSkeleton::Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom)
{
    C2DGraph::Draw(aDC, aLeft, aTop, aRight, aBottom);
    AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
    if (!mapping.IsValid())
        return;
    const CAxis& X = *mapping.X();
    const CAxis& Y = *mapping.Y();
    // The limits are scaled like the points, because ClipSegment compares the two directly.
    const double xMin = X.ToScale(X.GetMin()), xMax = X.ToScale(X.GetMax());
    const double yMin = Y.ToScale(Y.GetMin()), yMax = Y.ToScale(Y.GetMax());

    CPen  pen(PS_SOLID, logicalWidth(aDC), aDC->GetNearestColor(GetDrawColor(aDC, false)));
    CPen* oldPen = aDC->SelectObject(&pen);
    // The style still holds the position where its last line ended; without the reset the dashes
    // would start elsewhere at each repaint.
    if (CLineStyle* style = GetLineStyle())
        style->ResetPattern();
    const COLORREF markColour = m_mark->GetColor();
    m_mark->SetColor(GetMarkDrawColor(aDC, false));

    // A point outside either axis range gets no mark, even though the clipped part of its segment
    // is still drawn up to the edge.
    auto drawMark = [&](const C2DPoint& p) {
        if (X.Contains(p.GetX()) && Y.Contains(p.GetY()))
            m_mark->Draw(aDC, X.ValueToDevice(p.GetX()), Y.ValueToDevice(p.GetY()));
    };
    const int n = GetPointCount();
    C2DPoint  previous, p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        if (i > 0)
        {
            if (m_connected)
            {
                C2DPoint a = Scaled(X, Y, previous), b = Scaled(X, Y, p);
                if (ClipSegment(a, b, xMin, xMax, yMin, yMax))
                    DrawSegment(aDC, X.ScaledToDevice(a.GetX()), Y.ScaledToDevice(a.GetY()), X.ScaledToDevice(b.GetX()),
                                Y.ScaledToDevice(b.GetY()));
            }
            // The mark of the previous point is drawn only now, after the segments on both sides
            // of it, so that neither line runs over it. With three points the order is segment
            // 0-1, mark 0, segment 1-2, mark 1, and mark 2 after the loop.
            drawMark(previous);
        }
        previous = p;
    }
    if (n > 0)
        drawMark(previous);

    // Puts the stored colour back; otherwise the draw colour would become the mark's own colour
    // and be saved with the curve.
    m_mark->SetColor(markColour);
    aDC->SelectObject(oldPen);
}

C2DGraph* C2DLineChartSkeleton::HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX,
                                        int aCursorY, CPoint* aDevicePoint, double* aDistance, C2DPoint* aValuePoint,
                                        int* aIndex)
{
    C2DGraph::HitTest(aDC, aLeft, aTop, aRight, aBottom, aCursorX, aCursorY, aDevicePoint, aDistance, aValuePoint,
                      aIndex);
    AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
    if (!mapping.IsValid())
        return nullptr;
    const CAxis& X = *mapping.X();
    const CAxis& Y = *mapping.Y();

    const SHitBox box = GetHitBox(aDC, X, Y, aLeft, aTop, aRight, aBottom, aCursorX, aCursorY);
    const CSize markSize = m_mark->GetSize();
    // The smaller side of the mark is used as the tolerance around a loose point.
    const int   m = std::min(markSize.cx, markSize.cy);

    bool   found = false;
    double best = DBL_MAX;
    // Keeps the nearest hit so far and fills only the outputs that were asked for. On equal
    // distances the earlier candidate stays, and a distance that is not a number is rejected by
    // the negated comparison.
    auto   candidate = [&](CPoint aPoint, double aDist, const C2DPoint& aValue, int aPointIndex) {
        if (!(aDist < best))
            return;
        best = aDist;
        found = true;
        if (aDevicePoint)
            *aDevicePoint = aPoint;
        if (aDistance)
            *aDistance = aDist;
        if (aValuePoint)
            *aValuePoint = aValue;
        if (aIndex)
            *aIndex = aPointIndex;
    };
    auto value = [&](const C2DPoint& s) { return C2DPoint(X.FromScale(s.GetX()), Y.FromScale(s.GetY())); };
    auto distance = [&](CPoint aPoint) { return GetHimetricDistance(aDC, aCursorX, aCursorY, aPoint.x, aPoint.y); };

    const int n = GetPointCount();
    C2DPoint  previous, p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        // A hit on a segment reports index -1, because the place found lies on the line and need
        // not be a data point; its value is converted back from scaled coordinates.
        if (m_connected && i > 0)
            HitSegment(X, Y, Scaled(X, Y, previous), Scaled(X, Y, p), box, aCursorX, aCursorY,
                       [&](CPoint aAt, const C2DPoint& aScaled) { candidate(aAt, distance(aAt), value(aScaled), -1); });
        // On a connected curve only point 0 is tested by itself, so that a curve of a single point
        // can be found; later points are the ends of segments.
        if ((i == 0 || !m_connected) && Finite(p) && X.Contains(p.GetX()) && Y.Contains(p.GetY()))
        {
            const CPoint at(X.ValueToDevice(p.GetX()), Y.ValueToDevice(p.GetY()));
            // The tolerance is taken off and the result held at 0: with a mark of 150 by 150, a
            // distance of 200 counts as 50 and one of 100 as 0. The box is not consulted here, so
            // the caller has to judge by the distance.
            candidate(at, std::max(0.0, distance(at) - m), p, i);
        }
        previous = p;
    }
    return found ? this : nullptr;
}

bool C2DLineChartSkeleton::IntersectsRect(CDC*, CAxis*, CAxis*, double x1, double x2, double y1, double y2)
{
    const int n = GetPointCount();
    C2DPoint  previous, p;
    for (int i = 0; i < n; ++i)
    {
        GetPoint(p, i);
        if (m_connected && i > 0)
        {
            // Works on copies, since clipping moves the end points and p is still needed as the
            // next previous. The rectangle is given in axis values, so nothing is scaled here.
            C2DPoint a = previous, b = p;
            if (ClipSegment(a, b, x1, x2, y1, y2))
                return true;
        }
        // Covers loose points, and point 0 of a connected curve, which has no segment when it is
        // the only one.
        if ((i == 0 || !m_connected) && x1 <= p.GetX() && p.GetX() <= x2 && y1 <= p.GetY() && p.GetY() <= y2)
            return true;
        previous = p;
    }
    return false;
}

void C2DLineChartSkeleton::DrawLegendSample(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom)
{
    const bool selected = IsSelected();
    // Both flags are saved before SetSelected is called, and the changed flag is restored last, so
    // it ends as it was whatever SetSelected does to it.
    const bool changed = IsSelectionChanged();
    SetSelected(false);  // a legend sample is never highlighted
    const int y = (aTop + aBottom) / 2;
    if (m_connected)
    {
        CPen  pen(PS_SOLID, logicalWidth(aDC), aDC->GetNearestColor(GetDrawColor(aDC, false)));
        CPen* oldPen = aDC->SelectObject(&pen);
        if (CLineStyle* style = GetLineStyle())
            style->ResetPattern();
        DrawSegment(aDC, aLeft, y, aRight, y);
        aDC->SelectObject(oldPen);
    }
    const COLORREF markColour = m_mark->GetColor();
    m_mark->SetColor(GetMarkDrawColor(aDC, false));
    CSize markSize = GetMarkSize();
    aDC->HIMETRICtoLP(&markSize);
    CSize spacing(500, 500);
    aDC->HIMETRICtoLP(&spacing);
    const int half = std::abs(markSize.cx) / 2;
    // At least 1, because a spacing that rounds to 0 logical units would keep the loop below from
    // ending.
    const int step = std::max(1, std::abs(spacing.cx));
    // Marks start half a width inside the sample and stop before the same margin at the right:
    // from 0 to 100 with half 5 and step 30 they stand at 5, 35 and 65.
    for (int x = aLeft + half; x < aRight - half; x += step)
        m_mark->Draw(aDC, x, y);
    m_mark->SetColor(markColour);
    SetSelected(selected);
    SetSelectionChanged(changed);
}

void C2DLineChartSkeleton::copyFields(C2DLineChartSkeleton& aCopy) const
{
    aCopy.Copy(*this);
    aCopy.m_connected = m_connected;
    aCopy.m_reserved = m_reserved;
    // The mark is cloned because each curve owns its own; sharing it would let one curve's
    // temporary draw colour show in the other.
    aCopy.m_mark.reset(m_mark->Clone());
}

C2DGraph* C2DLineChartSkeleton::CreateStored() const
{
    // The result is a plain C2DLineChart whatever the source class, with its points read through
    // GetPoint and copied one by one. The caller owns it.
    auto copy = std::make_unique<C2DLineChart>();
    copyFields(*copy);
    auto*    points = new CObArray;
    C2DPoint p;
    points->Reserve(GetPointCount());
    for (int i = 0, n = GetPointCount(); i < n; ++i)
    {
        GetPoint(p, i);
        points->Add(new C2DPoint(p));
    }
    copy->GetPoints().Attach(points, true);
    return copy.release();
}

void C2DLineChartSkeleton::Serialize(CArchive& ar)
{
    C2DGraph::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LineChartVersion << static_cast<std::int32_t>(m_connected ? 1 : 0);
        // The mark is written as an object between the two integers; loading has to read in this
        // same order.
        ar.WriteObject(m_mark.get());
        ar << static_cast<std::int32_t>(m_reserved);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != LineChartVersion)
        ar.ThrowError(CArchiveException::badSchema, "line chart version " + std::to_string(version));
    std::int32_t connected = 0, reserved = 0;
    ar >> connected;
    m_connected = connected != 0;
    std::unique_ptr<CMark> mark = ar.ReadOwned<CMark>();
    // The other methods use m_mark without testing it, so a null mark is refused here and the old
    // one is replaced only after the check.
    if (!mark)
        ar.ThrowError(CArchiveException::badSchema, "line chart without its mark");
    m_mark = std::move(mark);
    ar >> reserved;
    m_reserved = reserved;
}

// --- C2DLineChart --------------------------------------------------------------------------

