/*
 * Lays out, clips, draws, hit-tests and stores the bars of column charts. Every path that needs
 * bars maps the axes, lets LayoutColumns work out the slot and bar width from the whole graph set,
 * and then asks GetColumnPolygon for each point's bar in data units. The order matters, since
 * GetColumnPolygon only reads what the last layout left in the members. A partner chart that
 * loading meets early is owned by its holder and registered in a thread-local map until
 * ClaimLoadedPartner hands it over.
 */
#include "graph2d/columnchart.h"

#include "graph2d/axis.h"
#include "graph2d/graphset.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <unordered_map>

KX_IMPLEMENT_ABSTRACT(C2DColumnChartSkeleton, C2DPolygonChartSkeleton)
KX_IMPLEMENT_SERIAL(C2DColumnChart, C2DColumnChartSkeleton, "C2DColumnChart", 1)

namespace
{
constexpr std::uint8_t ColumnVersion = 1;
constexpr int          kDefaultMaxBarWidth = 800;  // HIMETRIC

/// Partners read as new objects inside a column chart's record, by the chart that holds them
/// until a subset takes them over.
thread_local std::unordered_map<const C2DGraph*, C2DColumnChartSkeleton*> g_heldPartners;

// Owns the clipped polygons that Draw collects, so they are deleted on every way out of the
// drawing scope.
struct Pieces
{
    CObArray array;
    ~Pieces()
    {
        for (CObject* piece : array)
            delete piece;
    }
};
} // namespace

C2DColumnChartSkeleton::~C2DColumnChartSkeleton()
{
    // The map holds plain pointers to this chart and its partner, so the entry must go before
    // either is destroyed. After a claim the member is empty and nothing is left to erase.
    if (m_loadedPartner)
        g_heldPartners.erase(m_loadedPartner.get());
}

std::unique_ptr<C2DGraph> C2DColumnChartSkeleton::ClaimLoadedPartner(const C2DGraph* aGraph)
{
    // The argument serves only as a key and is not dereferenced. The entry is removed as ownership
    // moves out, so a second claim of the same curve gives nullptr.
    auto it = g_heldPartners.find(aGraph);
    if (it == g_heldPartners.end())
        return nullptr;
    C2DColumnChartSkeleton* holder = it->second;
    g_heldPartners.erase(it);
    return std::move(holder->m_loadedPartner);
}

void C2DColumnChartSkeleton::Init(const _2D_GRAPH_DATA& aData)
{
    C2DPolygonChartSkeleton::Init(aData);
    m_vertical = aData.verticalColumns;
    m_pairedSeries = aData.pairedSeries;
}

void C2DColumnChartSkeleton::LayoutColumns(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis)
{
    // Example with visible vertical series A, B and C, where C is paired with A: A gets slot 0, B
    // slot 1 and C slot 0 again. Two series are counted, so each bar is 0.8 / 2 = 0.4 wide.
    m_seriesCount = 0;
    m_slotIndex = -1;
    const C2DGraphSet* set = GetGraphSet();
    const C2DGraph*    pair = set && m_pairedSeries ? set->FindGraph(m_pairedSeries) : nullptr;
    // A partner that is missing or hidden is passed over, and the chart looks for its own place
    // instead.
    const C2DGraph*    target = pair && !pair->IsHidden() ? pair : this;
    auto               visit = [&](const C2DGraph& aGraph) {
        if (!aGraph.IsKindOf(C2DColumnChartSkeleton::GetThisClass()) || aGraph.IsHidden())
            return;
        const auto& column = static_cast<const C2DColumnChartSkeleton&>(aGraph);
        // Vertical and horizontal columns lie along different category axes, so they do not share
        // slots.
        if (column.m_vertical != m_vertical)
            return;
        // Taken before the count goes up, which makes the slot index zero-based.
        if (&aGraph == target)
            m_slotIndex = m_seriesCount;
        if (column.m_pairedSeries == 0)
            ++m_seriesCount;
    };
    if (set)
    {
        for (int s = 0; s < set->GetSubSetCount(); ++s)
            for (const auto& graph : set->GetSubSet(s)->GetGraphs())
                visit(*graph);
    }
    else
        visit(*this);

    if (m_seriesCount <= 0)
    {
        // A zero width makes GetColumnPolygon refuse every point.
        m_barWidth = 0.0;
        return;
    }
    m_barWidth = 0.8 / m_seriesCount;
    CAxis* category = m_vertical ? aXAxis : aYAxis;
    // Without a device context or category axis the width stays at its share of the unit, with no
    // upper limit applied.
    if (!aDC || !category)
        return;
    CSize limit(m_maxBarWidth >= 1 && m_maxBarWidth <= kDefaultMaxBarWidth ? m_maxBarWidth : kDefaultMaxBarWidth,
                m_maxBarWidth >= 1 && m_maxBarWidth <= kDefaultMaxBarWidth ? m_maxBarWidth : kDefaultMaxBarWidth);
    aDC->HIMETRICtoLP(&limit);
    const int maxLogical = std::abs(m_vertical ? limit.cx : limit.cy);
    // The limit is a device length while the width is in data units. Subtracting the position of 0
    // removes the axis offset in both directions of the conversion, and the absolute values allow
    // for an axis that runs backwards.
    if (std::abs(category->ValueToDevice(m_barWidth) - category->ValueToDevice(0.0)) > maxLogical)
        m_barWidth = std::fabs(category->DeviceToValue(maxLogical) - category->DeviceToValue(0));
}

bool C2DColumnChartSkeleton::GetColumnPolygon(int aIndex, CPolygon& aPolygon) const
{
    aPolygon.RemoveAll();
    C2DPoint p;
    GetPoint(p, aIndex);
    const double x = p.GetX(), y = p.GetY();
    // The negated comparison refuses a NaN width as well as zero and negative ones.
    if (m_seriesCount <= 0 || m_slotIndex < 0 || !std::isfinite(x) || !std::isfinite(y) || !(m_barWidth > 0.0))
        return false;
    const double n = m_seriesCount, k = m_slotIndex, w = m_barWidth;
    if (m_vertical)
    {
        if (y == 0.0)
            return false;
        // The group of n bars is centred on the category value. For x = 3, two series and w = 0.4,
        // slot 0 covers 2.6 to 3.0 and slot 1 covers 3.0 to 3.4.
        const double l = x - n * w / 2 + k * w;
        aPolygon.AddVertex(C2DPoint(l + w, 0));
        aPolygon.AddVertex(C2DPoint(l, 0));
        aPolygon.AddVertex(C2DPoint(l, y));
        aPolygon.AddVertex(C2DPoint(l + w, y));
    }
    else
    {
        if (x == 0.0)
            return false;
        const double b = y - n * w / 2 + k * w;
        aPolygon.AddVertex(C2DPoint(0, b));
        aPolygon.AddVertex(C2DPoint(0, b + w));
        aPolygon.AddVertex(C2DPoint(x, b + w));
        aPolygon.AddVertex(C2DPoint(x, b));
    }
    return true;
}

void C2DColumnChartSkeleton::Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom)
{
    // Calls the root class directly for its clearing of the selection-changed flag; the bars are
    // drawn below.
    C2DGraph::Draw(aDC, aLeft, aTop, aRight, aBottom);
    AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
    if (!mapping.IsValid())
        return;
    // Needs the mapped axes, because the width limit is measured in device units.
    LayoutColumns(aDC, mapping.X(), mapping.Y());
    CPolygon range;
    rangePolygon(*mapping.X(), *mapping.Y(), range);
    Pieces   pieces;
    CPolygon bar;
    for (int i = 0, n = GetPointCount(); i < n; ++i)
        if (GetColumnPolygon(i, bar))
            bar.Intersect(range, &pieces.array);
    // Borrowed pointers only; the pieces stay owned by the collector above until the method
    // returns.
    std::vector<const CPolygon*> list;
    for (CObject* piece : pieces.array)
        list.push_back(static_cast<const CPolygon*>(piece));
    drawPieces(aDC, *mapping.X(), *mapping.Y(), list);
}

C2DGraph* C2DColumnChartSkeleton::HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX,
                                          int aCursorY, CPoint* aDevicePoint, double* aDistance,
                                          C2DPoint* aValuePoint, int* aIndex)
{
    // Presets the output arguments to their "no hit" values, which stand if no bar contains the
    // cursor.
    C2DGraph::HitTest(aDC, aLeft, aTop, aRight, aBottom, aCursorX, aCursorY, aDevicePoint, aDistance, aValuePoint,
                      aIndex);
    C2DPoint cursor;
    {
        // The axes are mapped only within this block. The cursor is converted to data units here,
        // so the bar tests below no longer need the mapping.
        AxisMapping mapping(*this, aLeft, aTop, aRight, aBottom);
        if (!mapping.IsValid())
            return nullptr;
        LayoutColumns(aDC, mapping.X(), mapping.Y());
        cursor = C2DPoint(mapping.X()->DeviceToValue(aCursorX), mapping.Y()->DeviceToValue(aCursorY));
    }
    CPolygon bar;
    for (int i = 0, n = GetPointCount(); i < n; ++i)
    {
        // The first bar in point order that contains the cursor wins.
        if (!GetColumnPolygon(i, bar) || !bar.PointInPolygon(cursor))
            continue;
        if (aDevicePoint)
            *aDevicePoint = CPoint(aCursorX, aCursorY);
        if (aDistance)
            *aDistance = 0.0;
        if (aValuePoint)
            GetPoint(*aValuePoint, i);
        return this;
    }
    return nullptr;
}

bool C2DColumnChartSkeleton::IntersectsRect(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis, double x1, double x2, double y1,
                                            double y2)
{
    LayoutColumns(aDC, aXAxis, aYAxis);
    CPolygon bar;
    for (int i = 0, n = GetPointCount(); i < n; ++i)
    {
        if (!GetColumnPolygon(i, bar))
            continue;
        CPolygon::POSITION pos = bar.GetHeadPosition();
        C2DPoint           previous = bar.GetNext(pos);
        while (pos)
        {
            // ClipSegment moves the points it is given, so it works on copies while the unclipped
            // vertex is kept as the start of the next edge.
            C2DPoint a = previous, b = bar.GetNext(pos);
            previous = b;
            if (ClipSegment(a, b, x1, x2, y1, y2))
                return true;
        }
        // A rectangle lying wholly inside a bar crosses none of its edges, so one of its corners
        // is tested as well.
        if (bar.PointInPolygon(C2DPoint(x1, y1)))
            return true;
    }
    return false;
}

namespace
{
/// Makes a range include 0: both ends above 0 start at 0, both below end at 0, both 0 give
/// [0, 1].
void IncludeZero(double& aMin, double& aMax)
{
    if (aMin > aMax)
        return;  // no points
    // A range that already reaches 0 on one side or spans it, such as 0 to 5 or -2 to 5, matches
    // no branch and stays as it is.
    if (aMin > 0 && aMax > 0)
        aMin = 0;
    else if (aMin < 0 && aMax < 0)
        aMax = 0;
    else if (aMin == 0 && aMax == 0)
        aMax = 1;
}

// Makes room for the bars around the first and last category: 1 to 5 becomes 0.5 to 5.5. An
// inverted range, meaning no points, is left alone.
void Widen(double& aMin, double& aMax)
{
    if (aMin > aMax)
        return;
    aMin -= 0.5;
    aMax += 0.5;
}
} // namespace

void C2DColumnChartSkeleton::GetYRange(double x1, double x2, double& aYMin, double& aYMax) const
{
    C2DPointSkeleton::GetYRange(x1, x2, aYMin, aYMax);
    if (m_vertical)
        IncludeZero(aYMin, aYMax);
    else
        Widen(aYMin, aYMax);
}

void C2DColumnChartSkeleton::GetXRange(double& aXMin, double& aXMax) const
{
    C2DPointSkeleton::GetXRange(aXMin, aXMax);
    if (m_vertical)
        Widen(aXMin, aXMax);
    else
        IncludeZero(aXMin, aXMax);
}

void C2DColumnChartSkeleton::copyFields(C2DColumnChartSkeleton& aCopy) const
{
    C2DPolygonChartSkeleton::copyFields(aCopy);
    aCopy.m_vertical = m_vertical;
    aCopy.m_pairedSeries = m_pairedSeries;
}

C2DGraph* C2DColumnChartSkeleton::CreateStored() const
{
    // Points are fetched through GetPoint, so the copy holds its own values wherever this chart
    // takes them from. The caller owns the returned chart.
    auto copy = std::make_unique<C2DColumnChart>();
    copyFields(*copy);
    copy->m_maxBarWidth = m_maxBarWidth;
    auto*    points = new CObArray;
    C2DPoint p;
    for (int i = 0, n = GetPointCount(); i < n; ++i)
    {
        GetPoint(p, i);
        points->Add(new C2DPoint(p));
    }
    // Passes the array and its points to the copy, which deletes them from now on.
    copy->GetPoints().Attach(points, true);
    return copy.release();
}

void C2DColumnChartSkeleton::Serialize(CArchive& ar)
{
    C2DPolygonChartSkeleton::Serialize(ar);
    if (ar.IsStoring())
    {
        const C2DGraphSet* set = GetGraphSet();
        const C2DGraph*    pair = set && m_pairedSeries ? set->FindGraph(m_pairedSeries) : nullptr;
        if (pair && !pair->GetRuntimeClass()->m_create)
            pair = nullptr;  // a curve that cannot be stored is no partner on file
        ar << ColumnVersion << static_cast<std::int32_t>(m_vertical ? 1 : 0) << static_cast<std::int32_t>(pair ? 1 : 0);
        if (pair)
            ar.WriteObject(pair);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != ColumnVersion)
        ar.ThrowError(CArchiveException::badSchema, "column chart version " + std::to_string(version));
    std::int32_t vertical = 0, hasPair = 0;
    ar >> vertical >> hasPair;
    m_vertical = vertical != 0;
    // Cleared first, so a record without a partner leaves no earlier pairing behind.
    m_pairedSeries = 0;
    if (!hasPair)
        return;
    if (ar.PeekObjectReference() == CArchive::RefKind::NewObject)
    {
        // A partner listed later in the set: written here first, owned here until then.
        std::unique_ptr<C2DGraph> partner(static_cast<C2DGraph*>(ar.ReadObject(C2DColumnChartSkeleton::GetThisClass())));
        // Serial ids are not part of the curve record, so the pairing is rebuilt from the id the
        // partner has in this run.
        m_pairedSeries = partner->GetSerialId();
        // An earlier partner is destroyed by the assignment below, so its key has to leave the map
        // first.
        if (m_loadedPartner)
            g_heldPartners.erase(m_loadedPartner.get());
        m_loadedPartner = std::move(partner);
        g_heldPartners[m_loadedPartner.get()] = this;
        return;
    }
    // Read without a required class; a null reference simply means no partner, and the kind is
    // checked before the cast.
    CObject* partner = ar.ReadObject(nullptr);
    if (!partner)
        return;
    if (!partner->IsKindOf(C2DColumnChartSkeleton::GetThisClass()))
        ar.ThrowError(CArchiveException::badSchema, "column pair that is not a column chart");
    m_pairedSeries = static_cast<C2DGraph*>(partner)->GetSerialId();
}

// --- C2DColumnChart ------------------------------------------------------------------------

