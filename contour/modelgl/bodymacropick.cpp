// The macro body's picks, rectangle searches, node and edge queries, selection, marks and
// highlights. Points come in as shown on the plot: a turned body turns them back into its own
// frame, and what it shows or compares with a rectangle is turned forwards.
#include "contour/model/geomfunc.h"
#include "contour/model/meshgeom.h"
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/overlay.h"

#include <algorithm>

namespace ContourSpace
{

namespace
{
// The same list serves for setting and clearing, so a mark can only be taken off while the list
// still holds the pointer it was put on with. An empty list leaves the target as it is.
void applyMarks(CMarks& aTarget, const std::vector<void*>& aMarks, bool aOn)
{
    for (void* mark : aMarks)
    {
        if (aOn)
            aTarget.AddMark(mark);
        else
            aTarget.RemoveMark(mark);
    }
}
} // namespace

// Visits per reference, not per macro edge: one that serves as a side part of two macro elements
// reaches the visitor twice. Without macro elements the visitor isn't called at all, so visitors
// may use m_macroElements without testing it.
template <class Visit> void CBodyMacro::forEachReference(Visit aVisit) const
{
    if (!m_macroElements)
        return;
    for (const auto& macro : *m_macroElements)
        for (const auto& side : macro->edges)
            for (const auto& ref : side->parts)
                aVisit(*ref);
}

// Returns either the body's own nodes or a turned copy that aTurned owns. The caller must keep
// aTurned alive as long as it uses the result, and must not delete the result. Null comes back
// when there are no world nodes, so callers test m_worldNodes first.
const CMeshNodes* CBodyMacro::shownNodes(std::unique_ptr<CMeshNodes>& aTurned) const
{
    if (!m_worldNodes || m_angle == 0.0)
        return m_worldNodes.get();
    // The turn is applied to a copy, because m_worldNodes has to stay in the body's frame: the
    // point picks turn the picked point back and compare it with those coordinates.
    aTurned = std::make_unique<CMeshNodes>(*m_worldNodes);
    for (int i = 0; i < aTurned->GetCount(); ++i)
    {
        const CDblPoint p = ShownPoint(aTurned->GetPoint(i));
        aTurned->GetAt(i)->SetXY(p.x, p.y);
    }
    return aTurned.get();
}

// The result is in plot coordinates, not in the body's frame. Its sides are parallel to the axes,
// which they would no longer be after turning it back, so the searches turn the body's points
// forwards with ShownPoint instead.
CDblRect CBodyMacro::worldRect(int x1, int y1, int x2, int y2) const
{
    return CDblRect(ScreenToWorld(GetViewport(), x1, y1, true), ScreenToWorld(GetViewport(), x2, y2, true));
}

// Gives the points in the body's frame: a polyline's own points in order, or the chord points that
// stand in for an arc. A circle or other kind of edge gives an empty list. m_macroEdges and
// m_drawn must not be null; the public methods test both before they get here.
std::vector<CDblPoint> CBodyMacro::edgePoints(int aEdge) const
{
    std::vector<CDblPoint> points;
    const CMacroEdge* edge = m_macroEdges->edges.GetAt(aEdge);
    if (edge->IsPolyline())
    {
        for (int p : m_drawn->polylines.GetAt(edge->entityIndex)->GetPoints())
            points.push_back(m_drawn->GetPoint(p));
    }
    else if (edge->IsArc())
        points = ArcChordPoints(*m_drawn, edge->entityIndex);
    return points;
}

bool CBodyMacro::edgeInRect(int aEdge, const CDblRect& aRect) const
{
    // The test for an empty list is needed because all_of is true for an empty range; without it
    // an edge with no points, such as a circle, would count as inside each rectangle.
    const std::vector<CDblPoint> points = edgePoints(aEdge);
    // A segment lies in a rectangle when both its ends do.
    return !points.empty() && std::all_of(points.begin(), points.end(),
                                          [&](CDblPoint p) { return aRect.Contains(ShownPoint(p)); });
}

// --- picks and searches ----------------------------------------------------------------------

bool CBodyMacro::FindMacroEdgesInRect(int x1, int y1, int x2, int y2, CArray<CMacroSelEdge*>& aOut)
{
    std::lock_guard lock(GetLock());
    aOut.RemoveAll();
    if (!IsVisible() || !m_showMacroEdges || !m_macroEdges || !m_drawn)
        return false;
    const CDblRect rect = worldRect(x1, y1, x2, y2);
    forEachReference([&](CMacroSelEdge& ref) {
        if (edgeInRect(ref.macroEdge, rect))
            aOut.Add(&ref);
    });
    return !aOut.IsEmpty();
}

// Returns the first reference within reach in the order of macro elements, sides and parts, not
// the nearest one. Where two macro elements share an edge, the reference of the one with the lower
// index is therefore found.
bool CBodyMacro::HitMacroEdge(CDblPoint p, CMacroSelEdge** aRef)
{
    std::lock_guard lock(GetLock());
    *aRef = nullptr;
    if (!IsVisible() || !m_showMacroEdges || !m_macroEdges || !m_drawn || !m_macroElements)
        return false;
    const CDblPoint q = BodyPoint(p);
    // Five pixels turned into world units by the vertical scale; this one distance is used for
    // both directions.
    const double tol = PixelsToWorldY(GetViewport(), 5);
    for (const auto& macro : *m_macroElements)
        for (const auto& side : macro->edges)
            for (const auto& ref : side->parts)
            {
                const std::vector<CDblPoint> points = edgePoints(ref->macroEdge);
                // Writing k + 1 < size, not k < size - 1, matters because the size is unsigned:
                // for an empty list, size - 1 would wrap to a huge number and the loop would read
                // past the end. Four points give the three segments 0-1, 1-2 and 2-3.
                for (size_t k = 0; k + 1 < points.size(); ++k)
                    if (PointNearSegmentPts(points[k], points[k + 1], q, tol))
                    {
                        *aRef = ref.get();
                        return true;
                    }
            }
    return false;
}

bool CBodyMacro::HitMacroEdgeAt(int x, int y, CMacroSelEdge** aRef)
{
    return HitMacroEdge(ScreenToWorld(GetViewport(), x, y, true), aRef);
}

bool CBodyMacro::FindMacroPointsInRect(int x1, int y1, int x2, int y2, CArray<int>& aOut)
{
    std::lock_guard lock(GetLock());
    aOut.RemoveAll();
    if (!IsVisible() || !m_showMacroPoints || !m_macroEdges || !m_drawn)
        return false;
    const CDblRect rect = worldRect(x1, y1, x2, y2);
    for (int i = 0; i < m_macroEdges->points.GetSize(); ++i)
        if (rect.Contains(ShownPoint(m_macroEdges->GetMacroPointPosition(i, *m_drawn))))
            aOut.Add(i);
    return !aOut.IsEmpty();
}

// The search runs in the body's frame, so the point is turned back once and the macro points stay
// as they are. The reach of ten pixels is converted separately for x and y, as the two scales of
// the plot can differ.
bool CBodyMacro::HitMacroPoint(CDblPoint p, int* aIndex)
{
    std::lock_guard lock(GetLock());
    *aIndex = -1;
    if (!IsVisible() || !m_showMacroPoints || !m_macroEdges || !m_drawn)
        return false;
    return m_macroEdges->FindMacroPointNear(BodyPoint(p), aIndex, *m_drawn, PixelsToWorldX(GetViewport(), 10),
                                            PixelsToWorldY(GetViewport(), 10));
}

bool CBodyMacro::HitMacroPointAt(int x, int y, int* aIndex)
{
    return HitMacroPoint(ScreenToWorld(GetViewport(), x, y, true), aIndex);
}

bool CBodyMacro::FindMacroElementsInRect(int x1, int y1, int x2, int y2, CArray<int>& aOut)
{
    std::lock_guard lock(GetLock());
    aOut.RemoveAll();
    if (!IsVisible() || !m_showMacroEdges || !m_macroElements || !m_macroEdges || !m_drawn)
        return false;
    const CDblRect rect = worldRect(x1, y1, x2, y2);
    for (int i = 0; i < m_macroElements->GetCount(); ++i)
    {
        // Starts as true and is only ever cleared, so one part outside is enough to reject the
        // macro element.
        bool inside = true;
        for (const auto& side : m_macroElements->GetAt(i)->edges)
            for (const auto& ref : side->parts)
            {
                const CMacroEdge* edge = m_macroEdges->edges.GetAt(ref->macroEdge);
                // A circle rules the macro element out at once, as edgePoints has no points for
                // it. Polylines and arcs must have all their points in the rectangle. A part of
                // another kind is passed over and doesn't affect the result.
                if (edge->IsCircle() || ((edge->IsPolyline() || edge->IsArc()) && !edgeInRect(ref->macroEdge, rect)))
                    inside = false;
            }
        if (inside)
            aOut.Add(i);
    }
    return !aOut.IsEmpty();
}

// Builds the outline polygon of each macro element in turn and returns the first that holds the
// point, so where polygons overlap the lower index wins. Nothing is cached: each call builds the
// polygons again up to the hit.
bool CBodyMacro::HitMacroElement(CDblPoint p, int* aIndex)
{
    std::lock_guard lock(GetLock());
    *aIndex = -1;
    if (!IsVisible() || !m_showMacroEdges || !m_macroElements || !m_macroEdges || !m_drawn)
        return false;
    const CDblPoint q = BodyPoint(p);
    for (int i = 0; i < m_macroElements->GetCount(); ++i)
    {
        const std::vector<CPolygonPoint> polygon = m_macroElements->GetAt(i)->BuildPolygon(*m_macroEdges, *m_drawn);
        // Fewer than three corners enclose no area, so such a macro element can't be hit.
        if (polygon.size() < 3)
            continue;
        std::vector<double> xs, ys;
        for (const CPolygonPoint& v : polygon)
        {
            xs.push_back(v.x);
            ys.push_back(v.y);
        }
        if (PointInPolygon(xs.data(), ys.data(), int(xs.size()), q.x, q.y) != 0)
        {
            *aIndex = i;
            return true;
        }
    }
    return false;
}

bool CBodyMacro::HitMacroElementAt(int x, int y, int* aIndex)
{
    return HitMacroElement(ScreenToWorld(GetViewport(), x, y, true), aIndex);
}

bool CBodyMacro::IsOverMacroElement(int x, int y)
{
    int element = -1;
    return HitMacroElementAt(x, y, &element);
}

bool CBodyMacro::FindNodesInRect(int x1, int y1, int x2, int y2, CArray<int>& aOut)
{
    std::lock_guard lock(GetLock());
    aOut.RemoveAll();
    if (!IsVisible() || !m_showNodes || !m_worldNodes)
        return false;
    // Declared here so that the turned copy, if one is made, lives until NodesInRect has finished
    // with it.
    std::unique_ptr<CMeshNodes> turned;
    shownNodes(turned)->NodesInRect(worldRect(x1, y1, x2, y2), aOut);
    return !aOut.IsEmpty();
}

// Returns -1 when nodes aren't shown or none is close enough. The reach is two pixels, against ten
// for macro points.
int CBodyMacro::HitNode(CDblPoint p)
{
    std::lock_guard lock(GetLock());
    int node = -1;
    if (IsVisible() && m_showNodes && m_worldNodes)
        m_worldNodes->FindNodeNearPoint(BodyPoint(p), &node, PixelsToWorldX(GetViewport(), 2),
                                        PixelsToWorldY(GetViewport(), 2));
    return node;
}

int CBodyMacro::HitNodeAt(int x, int y)
{
    return HitNode(ScreenToWorld(GetViewport(), x, y, true));
}

// Gives the index of a mesh node, not a position in the outline. Loops are searched in order and
// the first node within two pixels is taken, even if a later one is closer.
bool CBodyMacro::HitOutlineNode(CDblPoint p, int* aIndex)
{
    std::lock_guard lock(GetLock());
    *aIndex = -1;
    if (!IsVisible() || !m_showOutlineNodes || !m_prepared || !m_worldNodes)
        return false;
    const CDblPoint q = BodyPoint(p);
    const double tx = PixelsToWorldX(GetViewport(), 2), ty = PixelsToWorldY(GetViewport(), 2);
    const auto near = [&](int aNode) { return m_worldNodes->GetAt(aNode)->IsNear(q, tx, ty); };
    for (const auto& loop : m_outline)
    {
        for (const auto& e : loop.edges)
            if (near(e.firstNode))
            {
                *aIndex = e.firstNode;
                return true;
            }
        // The loop above looks only at first nodes, which misses the last node of a chain that
        // doesn't return to its start. With edges 1-2, 2-3 and 3-4, node 4 is found only here.
        if (!loop.edges.empty() && near(loop.edges.back().secondNode))
        {
            *aIndex = loop.edges.back().secondNode;
            return true;
        }
    }
    return false;
}

bool CBodyMacro::HitOutlineNodeAt(int x, int y, int* aIndex)
{
    return HitOutlineNode(ScreenToWorld(GetViewport(), x, y, true), aIndex);
}

// Element edges can be found while either the elements or the outline is shown; HitElementEdge
// keeps the same rule. HitElement is stricter and needs the elements themselves.
bool CBodyMacro::FindElementEdgesInRect(int x1, int y1, int x2, int y2, CElementEdgeArray& aOut)
{
    std::lock_guard lock(GetLock());
    aOut.RemoveAll();
    if (!IsVisible() || !(m_showElements || m_showOutline) || !m_macroElements || !m_worldNodes)
        return false;
    std::unique_ptr<CMeshNodes> turned;
    m_macroElements->CollectEdgesInRect(worldRect(x1, y1, x2, y2), shownNodes(turned), aOut, GetId());
    return !aOut.IsEmpty();
}

bool CBodyMacro::HitElementEdge(CDblPoint p, CElementEdgeArray& aOut)
{
    std::lock_guard lock(GetLock());
    aOut.RemoveAll();
    if (!IsVisible() || !(m_showElements || m_showOutline) || !m_macroElements || !m_worldNodes)
        return false;
    const double tol = PixelsToWorldY(GetViewport(), 5);
    m_macroElements->CollectEdgesNearPoint(BodyPoint(p), tol, tol, m_worldNodes.get(), aOut, GetId());
    return !aOut.IsEmpty();
}

bool CBodyMacro::HitElementEdgeAt(int x, int y, CElementEdgeArray& aOut)
{
    return HitElementEdge(ScreenToWorld(GetViewport(), x, y, true), aOut);
}

bool CBodyMacro::HitElement(CDblPoint p, int* aIndex)
{
    std::lock_guard lock(GetLock());
    *aIndex = -1;
    if (!IsVisible() || !m_showElements || !m_elementMesh || !m_worldNodes)
        return false;
    const CDblPoint q = BodyPoint(p);
    // The largest node count in the mesh picks one search for the whole mesh: three-node
    // triangles, quadrilaterals or six-node triangles. For another count the index stays -1 and
    // nothing is hit.
    switch (m_elementMesh->GetMaxNodeCount())
    {
    case 3: *aIndex = FindTriangleAt(m_elementMesh.get(), m_worldNodes.get(), q.x, q.y); break;
    case 4: *aIndex = FindQuadAt(m_elementMesh.get(), m_worldNodes.get(), q.x, q.y); break;
    case 6: *aIndex = FindTriangle6At(m_elementMesh.get(), m_worldNodes.get(), q.x, q.y); break;
    default: break;
    }
    return *aIndex != -1;
}

bool CBodyMacro::HitElementAt(int x, int y, int* aIndex)
{
    return HitElement(ScreenToWorld(GetViewport(), x, y, true), aIndex);
}

// Judges by the macro points alone, turned as shown; the course of the edges between them isn't
// looked at, so an arc may bulge out of the rectangle. One point outside settles it, and a body
// with no macro points passes.
bool CBodyMacro::IsWhollyInRect(int x1, int y1, int x2, int y2)
{
    std::lock_guard lock(GetLock());
    if (!IsVisible() || !m_macroEdges || !m_drawn)
        return false;
    const CDblRect rect = worldRect(x1, y1, x2, y2);
    for (int i = 0; i < m_macroEdges->points.GetSize(); ++i)
        if (!rect.Contains(ShownPoint(m_macroEdges->GetMacroPointPosition(i, *m_drawn))))
            return false;
    return true;
}

// --- node and edge queries -------------------------------------------------------------------

void CBodyMacro::edgeEndNodes(const CMacroEdge& aEdge, unsigned& aStart, unsigned& aEnd) const
{
    aStart = aEnd = 0;
    int first = -1, last = -1;
    const CGeometry* g = m_source.get();
    if (!g)
        return;
    if (aEdge.IsPolyline())
    {
        const CGeometryPolyLine* line = g->polylines.GetAt(aEdge.entityIndex);
        first = line->FirstPoint();
        last = line->LastPoint();
    }
    else if (aEdge.IsArc())
    {
        first = g->GetArc(aEdge.entityIndex)->startPoint;
        last = g->GetArc(aEdge.entityIndex)->endPoint;
    }
    else
        return;
    // A reversed edge runs against its entity, so the ends change places. If the polyline goes
    // from point 3 to point 8, the reversed edge starts at the node of point 8 and ends at that of
    // point 3.
    if (aEdge.reversed)
        std::swap(first, last);
    const auto nodeAt = [this](int aPoint) -> unsigned {
        if (m_macroEdges)
            for (const auto& point : m_macroEdges->points)
                if (point->geometryPoint == aPoint)
                    return unsigned(point->node);
        return 0;
    };
    aStart = nodeAt(first);
    aEnd = nodeAt(last);
}

// Appends the nodes in the order in which they follow each other along the edge, both ends
// included. The methods that look up element or outline edges take neighbours in this chain as
// pairs, so they depend on this order. aOut isn't cleared first.
void CBodyMacro::GetMacroEdgeNodes(int aEdge, CUIntArray& aOut) const
{
    if (!m_macroEdges)
        return;
    const CMacroEdge* edge = m_macroEdges->edges.GetAt(aEdge);
    unsigned start = 0, end = 0;
    edgeEndNodes(*edge, start, end);
    aOut.Add(start);
    if (edge->midNodes.IsEmpty())
    {
        for (unsigned n : edge->cornerNodes)
            aOut.Add(n);
    }
    else
    {
        // Middle nodes alternate with corner nodes, beginning with a middle node. With corner
        // nodes 5, 6 and middle nodes 10, 11, 12 the chain is start, 10, 5, 11, 6, 12, end. There
        // is one more middle node than corners here, hence the bounds test on the corners.
        for (int i = 0; i < edge->midNodes.GetSize(); ++i)
        {
            aOut.Add(edge->midNodes[i]);
            if (i < edge->cornerNodes.GetSize())
                aOut.Add(edge->cornerNodes[i]);
        }
    }
    aOut.Add(end);
}

// Adds to what aOut already holds and returns only the number added. Where one edge ends at the
// node at which the next begins, that node appears twice.
int CBodyMacro::GetMacroEdgesNodes(const CArray<int>& aEdges, CUIntArray& aOut) const
{
    const int before = aOut.GetSize();
    for (int edge : aEdges)
        GetMacroEdgeNodes(edge, aOut);
    return aOut.GetSize() - before;
}

// Leaves out the end nodes of the edges and puts all corner nodes before the middle nodes, so the
// result is a collection and not a chain to walk along. Corners 5, 6 and middle nodes 10, 11, 12
// give 5, 6, 10, 11, 12. Duplicates aren't removed.
int CBodyMacro::appendInnerNodes(int aElement, bool aSelectedOnly, CUIntArray& aOut) const
{
    const int before = aOut.GetSize();
    if (!m_macroElements || !m_macroEdges)
        return 0;
    for (const auto& side : m_macroElements->GetAt(aElement)->edges)
        for (const auto& ref : side->parts)
        {
            if (aSelectedOnly && !ref->selected)
                continue;
            const CMacroEdge* edge = m_macroEdges->edges.GetAt(ref->macroEdge);
            for (unsigned n : edge->cornerNodes)
                aOut.Add(n);
            for (unsigned n : edge->midNodes)
                aOut.Add(n);
        }
    return aOut.GetSize() - before;
}

int CBodyMacro::GetMacroElementEdgeNodes(int aElement, CUIntArray& aOut) const
{
    return appendInnerNodes(aElement, false, aOut);
}

void CBodyMacro::GetMacroElementsEdgeNodes(const CArray<int>& aElements, CUIntArray& aOut) const
{
    for (int element : aElements)
        GetMacroElementEdgeNodes(element, aOut);
}

void CBodyMacro::GetMacroElementNodes(int aElement, CUIntArray& aOut) const
{
    if (m_macroElements)
        m_macroElements->GetAt(aElement)->subMesh->CollectNodes(aOut);
}

void CBodyMacro::GetMacroElementsNodes(const CArray<int>& aElements, CUIntArray& aOut) const
{
    for (int element : aElements)
        GetMacroElementNodes(element, aOut);
}

// Looks up each pair of neighbours in the edge's node chain as an edge of the element mesh. Pairs
// the mesh doesn't know are skipped. Edges already in aOut aren't added again, so one array can be
// filled from several macro edges.
void CBodyMacro::GetMacroEdgeElementEdges(int aEdge, CElementEdgeArray& aOut) const
{
    if (!m_elementMesh)
        return;
    CUIntArray chain;
    GetMacroEdgeNodes(aEdge, chain);
    for (int i = 0; i + 1 < chain.GetSize(); ++i)
    {
        int element = -1, edge = -1, count = 0;
        if (!m_elementMesh->FindEdgeIndex(chain[i], chain[i + 1], &element, &edge, &count))
            continue;
        const CElementEdge found(element, edge, count, GetId());
        if (!ContainsElementEdge(aOut, found))
            aOut.Add(found);
    }
}

void CBodyMacro::appendOutlineEdges(const CUIntArray& aChain, CMeshEdgeArray& aOut) const
{
    // The direction doesn't matter, since a macro edge may run against the outline loop. The
    // outline holds signed node numbers and the chain unsigned ones, hence the casts.
    const auto joins = [](int a, int b, unsigned p, unsigned q) {
        return (unsigned(a) == p && unsigned(b) == q) || (unsigned(a) == q && unsigned(b) == p);
    };
    for (int i = 0; i + 1 < aChain.GetSize(); ++i)
    {
        const unsigned a = aChain[i], b = aChain[i + 1];
        for (const auto& loop : m_outline)
        {
            bool found = std::any_of(loop.edges.begin(), loop.edges.end(),
                                     [&](const tag_SUBEDGE& e) { return joins(e.firstNode, e.secondNode, a, b); });
            // A loop stored as 1-2, 2-3, 3-4 leaves out the edge 4-1, which is made here from its
            // last and first nodes. If the last stored edge already returns to node 1, this
            // compares 1 with 1 and matches no pair of two different nodes.
            if (!found && !loop.edges.empty())  // the closing edge
                found = joins(loop.edges.back().secondNode, loop.edges.front().firstNode, a, b);
            if (!found)
                continue;
            CMeshEdge edge;
            edge.SetNodes(int(a), int(b));
            edge.bodyId = GetId();
            int element = -1, side = -1, count = 0;
            // The outline edge is added even when the mesh lookup fails; it then carries its nodes
            // and body, while element and edge keep the values CMeshEdge starts with.
            if (m_elementMesh->FindEdgeIndex(a, b, &element, &side, &count))
            {
                edge.element = element;
                edge.edge = side;
            }
            aOut.Add(edge);
        }
    }
}

// Returns true only if this call added something, whatever aOut held before. The outline must have
// been prepared and have at least one loop.
bool CBodyMacro::GetMacroEdgeOutlineEdges(int aEdge, CMeshEdgeArray& aOut) const
{
    std::lock_guard lock(GetLock());
    if (!m_prepared || m_outline.empty())
        return false;
    CUIntArray chain;
    GetMacroEdgeNodes(aEdge, chain);
    const int before = aOut.GetSize();
    appendOutlineEdges(chain, aOut);
    return aOut.GetSize() > before;
}

int CBodyMacro::GetMacroElementOutlineEdges(int aElement, CMeshEdgeArray& aOut) const
{
    const int before = aOut.GetSize();
    if (!m_macroElements)
        return 0;
    for (const auto& side : m_macroElements->GetAt(aElement)->edges)
        for (const auto& ref : side->parts)
            GetMacroEdgeOutlineEdges(ref->macroEdge, aOut);
    return aOut.GetSize() - before;
}

int CBodyMacro::GetElementsWithSelection(CArray<int>& aOut) const
{
    const int before = aOut.GetSize();
    if (m_macroElements)
        for (int i = 0; i < m_macroElements->GetCount(); ++i)
            if (m_macroElements->GetAt(i)->GetMacroEdgeSelection() != 0)
                aOut.Add(i);
    return aOut.GetSize() - before;
}

int CBodyMacro::GetSelectedElementEdges(CElementEdgeArray& aOut) const
{
    const int before = aOut.GetSize();
    if (m_macroElements)
        m_macroElements->CollectSelectedEdges(aOut, GetId());
    return aOut.GetSize() - before;
}

int CBodyMacro::GetSelectedEdgeNodes(int aElement, CUIntArray& aOut) const
{
    return appendInnerNodes(aElement, true, aOut);
}

void CBodyMacro::GetSelectedEdgesNodes(const CArray<int>& aElements, CUIntArray& aOut) const
{
    for (int element : aElements)
        GetSelectedEdgeNodes(element, aOut);
}

bool CBodyMacro::isOutlineNode(unsigned aNode) const
{
    for (const auto& loop : m_outline)
        for (const auto& e : loop.edges)
            if (unsigned(e.firstNode) == aNode || unsigned(e.secondNode) == aNode)
                return true;
    return false;
}

// Decides by nodes: each node of the edge must occur somewhere in the outline, and inner loops
// count as well as outer ones. An edge that can't be found isn't on the outline.
bool CBodyMacro::IsElementEdgeOnOutline(const CElementEdge& aEdge) const
{
    std::lock_guard lock(GetLock());
    if (!m_prepared)
        return false;
    const CMeshElementEdge* edge = findElementEdge(aEdge);
    if (!edge)
        return false;
    for (unsigned n : edge->GetNodes())
        if (!isOutlineNode(n))
            return false;
    return true;
}

// Looks only at the corner nodes between the ends of the edge, not at the end nodes. One corner
// that is on no loop, or whose first loop is an inner one, is enough to refuse the edge; an edge
// without such corners is accepted.
bool CBodyMacro::isOnOuterOutline(const CMacroEdge& aEdge) const
{
    for (unsigned corner : aEdge.cornerNodes)
    {
        // The first loop that holds the node decides.
        const auto holds = [corner](const tag_EDGES& aLoop) {
            return std::any_of(aLoop.edges.begin(), aLoop.edges.end(), [corner](const tag_SUBEDGE& e) {
                return unsigned(e.firstNode) == corner || unsigned(e.secondNode) == corner;
            });
        };
        const auto loop = std::find_if(m_outline.begin(), m_outline.end(), holds);
        if (loop == m_outline.end() || loop->inner != 0)
            return false;
    }
    return true;
}

// The element number counts across the whole body, not within one macro element. Null means that
// there are no macro elements or that the element isn't found, so callers test the result before
// using it.
CMeshElementEdge* CBodyMacro::findElementEdge(const CElementEdge& aEdge) const
{
    const CMeshElement* element = m_macroElements ? m_macroElements->GetElementByGlobalIndex(aEdge.element) : nullptr;
    return element ? element->GetEdge(aEdge.edge) : nullptr;
}

// --- highlights ------------------------------------------------------------------------------

namespace
{
/// The highlights stand out from the one-pixel lines of the body: a pen of three pixels, and
/// squares filled as the pen's brush fills them.
constexpr int kHighlightPen = 3;
} // namespace

// The turn comes before the conversion to pixels and the square is laid out in pixels, so it keeps
// its size at each zoom and stays upright on a turned body. A point at pixel (100, 50) gives the
// corners (98, 48) and (102, 52).
void CBodyMacro::toggleSquare(COverlay& aOverlay, CDblPoint aBody) const
{
    const CPoint c = WorldToScreen(GetViewport(), ShownPoint(aBody));
    aOverlay.ToggleRectangle({c.x - 2, c.y - 2}, {c.x + 2, c.y + 2}, kHighlightPen, true);
}

// Edges that are neither polylines nor arcs get no highlight. Callers must have tested
// m_macroEdges and m_drawn.
void CBodyMacro::toggleEdgeFigure(COverlay& aOverlay, int aEdge) const
{
    const CMacroEdge* edge = m_macroEdges->edges.GetAt(aEdge);
    if (edge->IsPolyline())
        DrawPolylineGDI(aOverlay, edge->entityIndex, kHighlightPen);
    else if (edge->IsArc())
        DrawArcGDI(aOverlay, edge->entityIndex, kHighlightPen);
}

void CBodyMacro::XorMacroPoint(COverlay& aOverlay, int aPoint) const
{
    std::lock_guard lock(GetLock());
    if (m_macroEdges && m_drawn)
        toggleSquare(aOverlay, m_macroEdges->GetMacroPointPosition(aPoint, *m_drawn));
}

void CBodyMacro::XorMacroEdge(COverlay& aOverlay, int aEdge) const
{
    std::lock_guard lock(GetLock());
    if (m_macroEdges && m_drawn)
        toggleEdgeFigure(aOverlay, aEdge);
}

void CBodyMacro::XorMacroElement(COverlay& aOverlay, int aElement) const
{
    std::lock_guard lock(GetLock());
    if (!m_macroElements || !m_macroEdges || !m_drawn)
        return;
    for (const auto& side : m_macroElements->GetAt(aElement)->edges)
        for (const auto& ref : side->parts)
            toggleEdgeFigure(aOverlay, ref->macroEdge);
}

void CBodyMacro::XorElementEdge(COverlay& aOverlay, const CElementEdge& aEdge) const
{
    std::lock_guard lock(GetLock());
    const CMeshElementEdge* edge = findElementEdge(aEdge);
    if (!edge || !m_worldNodes)
        return;
    std::vector<CPoint> pixels;
    for (unsigned n : edge->GetNodes())
        pixels.push_back(WorldToScreen(GetViewport(), ShownPoint(m_worldNodes->GetPoint(int(n)))));
    // A line needs two points; an edge with fewer nodes draws nothing.
    if (pixels.size() >= 2)
        aOverlay.TogglePolyline(std::move(pixels), false, kHighlightPen);
}

void CBodyMacro::XorNode(COverlay& aOverlay, int aNode) const
{
    std::lock_guard lock(GetLock());
    if (m_worldNodes)
        toggleSquare(aOverlay, m_worldNodes->GetPoint(aNode));
}

void CBodyMacro::XorBoundaryMacroEdges(COverlay& aOverlay) const
{
    std::lock_guard lock(GetLock());
    if (!m_macroEdges || !m_drawn)
        return;
    forEachReference([&](CMacroSelEdge& ref) {
        if (isOnOuterOutline(*m_macroEdges->edges.GetAt(ref.macroEdge)))
            toggleEdgeFigure(aOverlay, ref.macroEdge);
    });
}

// --- selection and marks ---------------------------------------------------------------------

int CBodyMacro::SetMacroElementSelected(int aElement, bool aSelected)
{
    int count = 0;
    if (!m_macroElements)
        return 0;
    for (const auto& side : m_macroElements->GetAt(aElement)->edges)
        for (const auto& ref : side->parts)
        {
            ref->selected = aSelected ? 1 : 0;
            ++count;
        }
    MarkListsStale();
    return count;
}

bool CBodyMacro::IsMacroElementSelected(int aElement) const
{
    return m_macroElements && m_macroElements->GetAt(aElement)->GetMacroEdgeSelection() != 0;
}

void CBodyMacro::SetReferenceSelectedAt(const CArray<CMacroSelEdge*>& aRefs, int i, bool aSelected)
{
    SetReferenceSelected(*aRefs.GetAt(i), aSelected);
}

// The body holds its nodes twice, in m_nodes and m_worldNodes, under the same index. Both are
// written so that they agree; IsNodeSelected reads only m_nodes.
void CBodyMacro::SelectNode(int aNode, bool aSelected)
{
    for (CMeshNodes* nodes : {m_nodes.get(), m_worldNodes.get()})
        if (nodes)
            nodes->GetAt(aNode)->SetSelected(aSelected ? 1 : 0);
}

bool CBodyMacro::IsNodeSelected(int aNode) const
{
    return m_nodes && m_nodes->GetAt(aNode)->IsSelected() != 0;
}

// Returns null for an index out of range, which lets callers pass the -1 of a failed
// HitMacroPoint: such a point counts as not selected, and selecting it does nothing.
CMacroPoint* CBodyMacro::findMacroPoint(int aPoint) const
{
    if (!m_macroEdges || aPoint < 0 || aPoint >= m_macroEdges->points.GetSize())
        return nullptr;
    return m_macroEdges->points.GetAt(aPoint);
}

bool CBodyMacro::IsMacroPointSelected(int aPoint) const
{
    const CMacroPoint* point = findMacroPoint(aPoint);
    return point && point->IsSelected() != 0;
}

void CBodyMacro::SelectMacroPoint(int aPoint, bool aSelected)
{
    if (CMacroPoint* point = findMacroPoint(aPoint))
        point->SetSelected(aSelected ? 1 : 0);
}

// Returns a node number only if it is a valid index into the world nodes. With 50 nodes, 49 is
// returned as it is, while 50 or a negative number gives -1.
int CBodyMacro::GetMacroPointNode(int aPoint) const
{
    const CMacroPoint* point = findMacroPoint(aPoint);
    return point && m_worldNodes && point->node >= 0 && point->node < m_worldNodes->GetCount() ? point->node : -1;
}

void CBodyMacro::SetElementEdgeSelected(const CElementEdge& aEdge, bool aSelected)
{
    if (CMeshElementEdge* edge = findElementEdge(aEdge))
    {
        edge->SetSelected(aSelected ? 1 : 0);
        // Reached only when the edge was found, so an unknown edge doesn't make the lists stale.
        MarkListsStale();
    }
}

bool CBodyMacro::IsElementEdgeSelected(const CElementEdge& aEdge) const
{
    const CMeshElementEdge* edge = findElementEdge(aEdge);
    return edge && edge->IsSelected() != 0;
}

int CBodyMacro::SelectBoundaryEdges(bool aSelected)
{
    std::lock_guard lock(GetLock());
    int count = 0;
    if (!m_macroEdges)
        return 0;
    forEachReference([&](CMacroSelEdge& ref) {
        // Two conditions must hold: the reference belongs to exactly one macro element, which
        // leaves out edges shared inside the body, and its corner nodes lie on an outer loop,
        // which leaves out the rims of holes.
        if (m_macroElements->IsInExactlyOne(ref) && isOnOuterOutline(*m_macroEdges->edges.GetAt(ref.macroEdge)))
        {
            ref.selected = aSelected ? 1 : 0;
            ++count;
        }
    });
    return count;
}

// Asks only that a selected reference belongs to exactly one macro element. Unlike
// SelectBoundaryEdges it doesn't look at the outline, so a selected edge on the rim of a hole
// counts here too.
bool CBodyMacro::IsAnyBoundaryReferenceSelected() const
{
    bool any = false;
    forEachReference([&](CMacroSelEdge& ref) {
        if (ref.selected && m_macroElements->IsInExactlyOne(ref))
            any = true;
    });
    return any;
}

// Marks both copies of the node, as SelectNode does with the selection, so that neither falls
// behind the other.
void CBodyMacro::MarkNode(int aNode, bool aOn)
{
    for (CMeshNodes* nodes : {m_nodes.get(), m_worldNodes.get()})
        if (nodes)
            applyMarks(*nodes->GetAt(aNode), m_markList, aOn);
}

void CBodyMacro::MarkElementEdge(const CElementEdge& aEdge, bool aOn)
{
    if (CMeshElementEdge* edge = findElementEdge(aEdge))
        applyMarks(*edge, m_markList, aOn);
}

void CBodyMacro::MarkElementEdgeAt(int aElement, int aEdge, bool aOn)
{
    // The count of 0 has no effect, because findElementEdge uses only the element and edge
    // numbers.
    MarkElementEdge(CElementEdge(aElement, aEdge, 0, GetId()), aOn);
}

void CBodyMacro::MarkBody(bool aOn)
{
    applyMarks(*this, m_markList, aOn);
}

} // namespace ContourSpace
