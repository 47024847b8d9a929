// The plot controller's selection tools: bodies found by the kinds of item under a pixel or in
// a rectangle, picks and rectangle selections of nodes, element edges, macro edges and macro
// elements, the hover highlight of element edges and the rubber band that the selections
// share. The band and the highlights are overlay figures: each shows inverted, and showing it
// again takes it away.
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/plotwindow.h"

#include <algorithm>

namespace ContourSpace
{

namespace
{
bool IsMacro(const CBody& aBody)
{
    return aBody.IsType(kKindMacro);
}

CRect Normalised(int aLeft, int aTop, int aRight, int aBottom)
{
    CRect r(aLeft, aTop, aRight, aBottom);
    r.NormalizeRect();
    return r;
}

/// A press or release of selection aKind without Ctrl first clears the marks that aKind sets.
void ClearUnlessAdding(CContourManager& aPlot, CContourManager::BandKind aKind, unsigned aFlags)
{
    using Kind = CContourManager::BandKind;
    if (aFlags & CPlotMessage::kControl)
        return;
    switch (aKind)
    {
    case Kind::MacroEdges:
    case Kind::MacroElements: aPlot.ClearMacroEdgeMarks(); break;
    case Kind::Nodes: aPlot.ClearMacroNodeMarks(); break;
    case Kind::ElementEdges: aPlot.ClearElementEdgeMarks(); break;
    case Kind::MacroPoints:
    case Kind::MacroSegments: break;
    }
}
} // namespace

// --- bodies by kind ---------------------------------------------------------------------------

bool CContourManager::HitsBody(CBody& aBody, CDblPoint p, int aKinds)
{
    if (auto* mesh = dynamic_cast<CBodyMesh*>(&aBody))
    {
        CElementEdgeArray edges;
        return ((aKinds & kHitNodes) && mesh->FindNodeAt(p) >= 0) ||
               ((aKinds & kHitElements) && mesh->FindElementAt(p) >= 0) ||
               ((aKinds & kHitElementEdges) && mesh->FindEdgesNear(p, edges));
    }
    auto* macro = dynamic_cast<CBodyMacro*>(&aBody);
    if (!macro)
        return false;
    int               index = -1;
    CElementEdgeArray edges;
    CMacroSelEdge*    ref = nullptr;
    return ((aKinds & kHitNodes) && macro->HitNode(p) >= 0) ||
           ((aKinds & kHitElements) && macro->HitElement(p, &index)) ||
           ((aKinds & kHitElementEdges) && macro->HitElementEdge(p, edges)) ||
           ((aKinds & kHitMacroElements) && macro->HitMacroElement(p, &index)) ||
           ((aKinds & kHitMacroEdges) && macro->HitMacroEdge(p, &ref)) ||
           ((aKinds & kHitMacroPoints) && macro->HitMacroPoint(p, &index));
}

bool CContourManager::FindsInRect(CBody& aBody, const CRect& aRect, int aKinds)
{
    const CRect r = Normalised(aRect.left, aRect.top, aRect.right, aRect.bottom);
    if (auto* mesh = dynamic_cast<CBodyMesh*>(&aBody))
    {
        CArray<int>       nodes;
        CElementEdgeArray edges;
        return ((aKinds & kHitNodes) && mesh->FindNodesInRect(r.left, r.top, r.right, r.bottom, nodes)) ||
               ((aKinds & kHitElementEdges) && mesh->SelectEdgesInRect(r.left, r.top, r.right, r.bottom, edges)) ||
               ((aKinds & kHitWholeBody) && mesh->IsInsideRect(r.left, r.top, r.right, r.bottom));
    }
    auto* macro = dynamic_cast<CBodyMacro*>(&aBody);
    if (!macro)
        return false;
    CArray<int>            found;
    CArray<CMacroSelEdge*> refs;
    CElementEdgeArray      edges;
    const auto             has = [&](int aKind) { return (aKinds & aKind) != 0; };
    return (has(kHitMacroEdges) && macro->FindMacroEdgesInRect(r.left, r.top, r.right, r.bottom, refs)) ||
           (has(kHitMacroElements) && macro->FindMacroElementsInRect(r.left, r.top, r.right, r.bottom, found)) ||
           (has(kHitMacroPoints) && macro->FindMacroPointsInRect(r.left, r.top, r.right, r.bottom, found)) ||
           (has(kHitNodes) && macro->FindNodesInRect(r.left, r.top, r.right, r.bottom, found)) ||
           (has(kHitElementEdges) && macro->FindElementEdgesInRect(r.left, r.top, r.right, r.bottom, edges)) ||
           (has(kHitElements) && macro->FindElementsInRect(r.left, r.top, r.right, r.bottom, found)) ||
           (has(kHitWholeBody) && macro->IsWhollyInRect(r.left, r.top, r.right, r.bottom));
}

int CContourManager::FindBodyAtPixel(int aX, int aY, int aKinds) const
{
    int position = -1;
    FindNextBodyAtPixel(position, aX, aY, aKinds);
    return position;
}

namespace
{
/// The first body after aPosition in list order that aAccepts, aPosition left on it (null, -1:
/// none).
template <class Accepts> CBody* NextBody(const CContourManager& aPlot, int& aPosition, Accepts aAccepts)
{
    for (int i = std::max(aPosition + 1, 0); i < aPlot.GetObjectCount(); ++i)
        if (CBaseObject* o = aPlot.GetObjectAt(i); o && o->IsType(kKindAnyBody) && aAccepts(static_cast<CBody&>(*o)))
        {
            aPosition = i;
            return static_cast<CBody*>(o);
        }
    aPosition = -1;
    return nullptr;
}
} // namespace

CBody* CContourManager::FindNextBodyAtPixel(int& aPosition, int aX, int aY, int aKinds) const
{
    const CDblPoint p = ScreenToWorld(m_win, aX, aY, true);
    return NextBody(*this, aPosition, [&](CBody& aBody) { return HitsBody(aBody, p, aKinds); });
}

int CContourManager::FindBodyInRect(const CRect& aRect, int aKinds) const
{
    int position = -1;
    FindNextBodyInRect(position, aRect, aKinds);
    return position;
}

CBody* CContourManager::FindNextBodyInRect(int& aPosition, const CRect& aRect, int aKinds) const
{
    return NextBody(*this, aPosition, [&](CBody& aBody) { return FindsInRect(aBody, aRect, aKinds); });
}

// --- picks ------------------------------------------------------------------------------------

namespace
{
/// Offers the bodies accepted at the pixel for aKinds, in list order, to aPick until one
/// picks something.
template <class Pick> bool PickAt(const CContourManager& aPlot, int aX, int aY, int aKinds, Pick aPick)
{
    int position = -1;
    while (CBody* body = aPlot.FindNextBodyAtPixel(position, aX, aY, aKinds))
        if (aPick(*body))
            return true;
    return false;
}

/// Offers every body accepted for the rectangle to aSelect; true when any found something.
template <class Select> bool SelectIn(const CContourManager& aPlot, const CRect& aRect, int aKinds, Select aSelect)
{
    bool found = false;
    int  position = -1;
    while (CBody* body = aPlot.FindNextBodyInRect(position, aRect, aKinds))
        found = aSelect(*body) || found;
    return found;
}
} // namespace

bool CContourManager::SelectMacroEdgeAt(int aX, int aY)
{
    const bool picked = PickAt(*this, aX, aY, kHitMacroEdges, [&](CBody& aBody) {
        CMacroSelEdge* ref = nullptr;
        if (!IsMacro(aBody) || !static_cast<CBodyMacro&>(aBody).HitMacroEdgeAt(aX, aY, &ref))
            return false;
        ToggleMacroItemMark(&static_cast<CBodyMacro&>(aBody), *ref, true);
        return true;
    });
    eraseMacroHover();
    return picked;
}

bool CContourManager::SelectMacroElementAt(int aX, int aY)
{
    const bool picked = PickAt(*this, aX, aY, kHitAllKinds, [&](CBody& aBody) {
        int element = -1;
        if (!IsMacro(aBody) || !static_cast<CBodyMacro&>(aBody).HitMacroElementAt(aX, aY, &element))
            return false;
        auto& macro = static_cast<CBodyMacro&>(aBody);
        if (mayTouchMacroItem(MacroItem::Element, true, element, macro))
        {
            macro.SetMacroElementSelected(element, !macro.IsMacroElementSelected(element));
            rebuildBody(macro);
        }
        return true;
    });
    eraseMacroHover();
    return picked;
}

bool CContourManager::SelectNodeAt(int aX, int aY)
{
    const bool picked = PickAt(*this, aX, aY, kHitNodes, [&](CBody& aBody) {
        int node = -1;
        if (auto* mesh = dynamic_cast<CBodyMesh*>(&aBody); !mesh || !mesh->FindNodeNearPixel(aX, aY, &node))
            if (!IsMacro(aBody) || (node = static_cast<CBodyMacro&>(aBody).HitNodeAt(aX, aY)) < 0)
                return false;
        ToggleNodeMark(&aBody, node);
        rebuildBody(aBody);
        return true;
    });
    HoverNode(aX, aY, kHoverForget);
    return picked;
}

bool CContourManager::SelectEdgeAt(int aX, int aY)
{
    const bool picked = PickAt(*this, aX, aY, kHitElementEdges, [&](CBody& aBody) {
        CElementEdgeArray edges;
        auto*             mesh = dynamic_cast<CBodyMesh*>(&aBody);
        const bool        found = mesh ? mesh->FindEdgesNearPixel(aX, aY, edges)
                                       : IsMacro(aBody) && static_cast<CBodyMacro&>(aBody).HitElementEdgeAt(aX, aY, edges);
        if (!found)
            return false;
        for (int i = 0; i < edges.GetSize(); ++i)
            ToggleElementEdgeMark(&aBody, edges[i]);
        rebuildBody(aBody);
        return true;
    });
    HoverEdge(aX, aY, kHoverForget);
    return picked;
}

// --- rectangles -------------------------------------------------------------------------------

bool CContourManager::SelectMacroEdgesInRect(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRect r = Normalised(aLeft, aTop, aRight, aBottom);
    return SelectIn(*this, r, kHitMacroEdges, [&](CBody& aBody) {
        CArray<CMacroSelEdge*> refs;
        auto*                  macro = IsMacro(aBody) ? &static_cast<CBodyMacro&>(aBody) : nullptr;
        if (!macro || !macro->FindMacroEdgesInRect(r.left, r.top, r.right, r.bottom, refs))
            return false;
        SelectMacroEdges(*macro, refs);
        return true;
    });
}

bool CContourManager::SelectMacroElementsInRect(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRect r = Normalised(aLeft, aTop, aRight, aBottom);
    return SelectIn(*this, r, kHitAllKinds, [&](CBody& aBody) {
        CArray<int> elements;
        auto*       macro = IsMacro(aBody) ? &static_cast<CBodyMacro&>(aBody) : nullptr;
        if (!macro || !macro->FindMacroElementsInRect(r.left, r.top, r.right, r.bottom, elements))
            return false;
        SelectMacroElements(*macro, elements);
        return true;
    });
}

bool CContourManager::SelectNodesInRect(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRect r = Normalised(aLeft, aTop, aRight, aBottom);
    return SelectIn(*this, r, kHitNodes, [&](CBody& aBody) {
        CArray<int> nodes;
        auto*       mesh = dynamic_cast<CBodyMesh*>(&aBody);
        const bool  found = mesh ? mesh->FindNodesInRect(r.left, r.top, r.right, r.bottom, nodes)
                                 : IsMacro(aBody) &&
                                      static_cast<CBodyMacro&>(aBody).FindNodesInRect(r.left, r.top, r.right, r.bottom, nodes);
        if (found)
            SelectNodes(aBody, nodes);
        return found;
    });
}

bool CContourManager::SelectEdgesInRect(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRect r = Normalised(aLeft, aTop, aRight, aBottom);
    const bool  found = SelectIn(*this, r, kHitElementEdges, [&](CBody& aBody) {
        CElementEdgeArray edges;
        auto*             mesh = dynamic_cast<CBodyMesh*>(&aBody);
        const bool        any = mesh ? mesh->SelectEdgesInRect(r.left, r.top, r.right, r.bottom, edges)
                                     : IsMacro(aBody) && static_cast<CBodyMacro&>(aBody).FindElementEdgesInRect(
                                                      r.left, r.top, r.right, r.bottom, edges);
        if (any)
            SelectElementEdges(aBody, edges);
        return any;
    });
    HoverEdge(0, 0, kHoverForget);
    return found;
}

// --- element-edge highlight -------------------------------------------------------------------

void CContourManager::DrawEdgesXor(const CElementEdgeArray& aEdges)
{
    for (int i = 0; i < aEdges.GetSize(); ++i)
        if (CBody* body = FindBodyById(aEdges[i].bodyId))
            DrawMarkXor(body, aEdges[i]);
    Invalidate(true);
}

void CContourManager::HoverEdge(int aX, int aY, unsigned aFlags)
{
    const auto forget = [this] {
        DrawEdgesXor(m_hoverElementEdges);
        m_hoverElementEdges.RemoveAll();
        m_hoverEdgeBody = nullptr;
    };
    if (aFlags & kHoverForget)
        return forget();
    const int position = FindBodyAtPixel(aX, aY, kHitElementEdges);
    if (position == -1)
        return forget();
    auto*             body = static_cast<CBody*>(m_objects[size_t(position)].get());
    CElementEdgeArray edges;
    if (auto* mesh = dynamic_cast<CBodyMesh*>(body))
        mesh->FindEdgesNearPixel(aX, aY, edges);
    else if (IsMacro(*body))
        static_cast<CBodyMacro*>(body)->HitElementEdgeAt(aX, aY, edges);
    if (edges.GetSize() == 0 || !CanHighlightElementEdge(edges[0]))
        return;
    if (EqualElementEdgeArrays(edges, m_hoverElementEdges))
        return;
    DrawEdgesXor(m_hoverElementEdges);  // takes the old highlight away
    DrawEdgesXor(edges);
    CopyElementEdgeArray(m_hoverElementEdges, edges);
    m_hoverEdgeBody = body;
}

// --- the rubber band ----------------------------------------------------------------------------

namespace
{
void ToggleBand(COverlay& aOverlay, const CSelRect& aBand)
{
    aOverlay.ToggleRectangle(aBand.GetRect().TopLeft(), aBand.GetRect().BottomRight());
}
} // namespace

bool CContourManager::RubberBandDown(BandKind aKind, unsigned aFlags, int aX, int aY)
{
    m_bandKind = aKind;
    ClearUnlessAdding(*this, aKind, aFlags);
    bool picked = false;
    switch (aKind)
    {
    case BandKind::MacroEdges: picked = SelectMacroEdgeAt(aX, aY); break;
    case BandKind::MacroElements: picked = SelectMacroElementAt(aX, aY); break;
    case BandKind::Nodes: picked = SelectNodeAt(aX, aY); break;
    case BandKind::ElementEdges: picked = SelectEdgeAt(aX, aY); break;
    case BandKind::MacroPoints: picked = PickMacroNode(aX, aY); break;
    case BandKind::MacroSegments: picked = PickMacroSegment(aX, aY); break;
    }
    if (picked)
        return true;
    if (m_window)
        m_window->CaptureMouse();
    startBand(aX, aY);
    Invalidate(true);
    return false;
}

void CContourManager::startBand(int aX, int aY)
{
    if (m_selRect)  // a band whose release never came
        ToggleBand(m_overlay, *m_selRect);
    m_selRect = std::make_unique<CSelRect>(CRect(aX, aY, aX, aY), 1);
    ToggleBand(m_overlay, *m_selRect);
}

void CContourManager::moveBandCorner(int aX, int aY)
{
    ToggleBand(m_overlay, *m_selRect);
    m_selRect->SetRight(aX);
    m_selRect->SetBottom(aY);
    ToggleBand(m_overlay, *m_selRect);
}

void CContourManager::RubberBandMove(int aX, int aY, unsigned aFlags)
{
    if (!m_selRect)
    {
        if (m_bandKind)
            hoverBandItems(*m_bandKind, aX, aY, aFlags);
        return;
    }
    moveBandCorner(aX, aY);
    Invalidate(true);
}

void CContourManager::RubberBandMove(BandKind aKind, int aX, int aY, unsigned aFlags)
{
    if (m_selRect)
        RubberBandMove(aX, aY, aFlags);
    else
        hoverBandItems(aKind, aX, aY, aFlags);
}

void CContourManager::hoverBandItems(BandKind aKind, int aX, int aY, unsigned aFlags)
{
    switch (aKind)
    {
    case BandKind::MacroEdges: HoverMacroEdge(aX, aY, aFlags); break;
    case BandKind::MacroElements: HoverMacroItem(aX, aY, aFlags); break;
    case BandKind::Nodes: HoverNode(aX, aY, aFlags); break;
    case BandKind::ElementEdges: HoverEdge(aX, aY, aFlags); break;
    case BandKind::MacroPoints: HoverMacroNode(aX, aY, aFlags); break;
    case BandKind::MacroSegments: HoverMacroSegment(aX, aY, aFlags); break;
    }
}

bool CContourManager::RubberBandUp(BandKind aKind, unsigned aFlags, int /*aX*/, int /*aY*/)
{
    if (!m_selRect)
        return true;
    if (m_window && m_window->HasCapture())
        m_window->ReleaseMouse();
    const CRect band = Normalised(m_selRect->GetRect().left, m_selRect->GetRect().top, m_selRect->GetRect().right,
                                  m_selRect->GetRect().bottom);
    ToggleBand(m_overlay, *m_selRect);
    m_selRect.reset();
    ClearUnlessAdding(*this, aKind, aFlags);
    switch (aKind)
    {
    case BandKind::MacroEdges: SelectMacroEdgesInRect(band.left, band.top, band.right, band.bottom); break;
    case BandKind::MacroElements: SelectMacroElementsInRect(band.left, band.top, band.right, band.bottom); break;
    case BandKind::Nodes: SelectNodesInRect(band.left, band.top, band.right, band.bottom); break;
    case BandKind::ElementEdges: SelectEdgesInRect(band.left, band.top, band.right, band.bottom); break;
    case BandKind::MacroPoints:
    case BandKind::MacroSegments: break;  // picked one at a time: a band selects none of them
    }
    Invalidate(true);
    return true;
}

} // namespace ContourSpace
