// The plot controller's marking helpers: marks of nodes, element edges and macro items set,
// toggled and cleared, and the highlight of the item under the mouse. Each mark and highlight
// asks its permission query first; the plot here refuses them all, so only derived plots mark.
// Highlights are overlay figures, toggled: the old one is shown again to take it away.
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/contourmanager.h"

namespace ContourSpace
{

namespace
{
// The kind tag is tested before the static cast, and null gives null, so callers can pass on
// whatever a search or a list returned and test only the result.
CBodyMacro* AsMacro(CBody* aBody)
{
    return aBody && aBody->IsType(kKindMacro) ? static_cast<CBodyMacro*>(aBody) : nullptr;
}

// A body that is neither a mesh nor a macro body counts as unmarked, so asking is harmless for
// every kind of body.
bool NodeMarked(CBody& aBody, int aNode)
{
    if (auto* mesh = dynamic_cast<CBodyMesh*>(&aBody))
        return mesh->IsNodeSelected(aNode);
    CBodyMacro* macro = AsMacro(&aBody);
    return macro && macro->IsNodeSelected(aNode);
}

/// Node aNode of aBody takes mark aOn where the plot permits; the plot hears of a change.
void MarkNode(CContourManager& aPlot, CBody& aBody, int aNode, bool aOn)
{
    // The index is checked before the plot is asked. A node already in the wanted state ends here,
    // so marking a marked node changes nothing and sends no notification.
    if (aNode < 0 || !aPlot.CanMarkNode(aNode, aBody.GetId()) || NodeMarked(aBody, aNode) == aOn)
        return;
    if (auto* mesh = dynamic_cast<CBodyMesh*>(&aBody))
        mesh->SelectNode(aNode, aOn);
    else if (CBodyMacro* macro = AsMacro(&aBody))
        macro->SelectNode(aNode, aOn);
    else
        return;
    aPlot.OnNodeMarkToggled(aNode, aOn, aBody.GetId());
}

bool EdgeMarked(CBody& aBody, const CElementEdge& aEdge)
{
    if (auto* mesh = dynamic_cast<CBodyMesh*>(&aBody))
        return mesh->IsElementEdgeSelected(aEdge);
    CBodyMacro* macro = AsMacro(&aBody);
    return macro && macro->IsElementEdgeSelected(aEdge);
}

void MarkEdge(CContourManager& aPlot, CBody& aBody, const CElementEdge& aEdge, bool aOn)
{
    // Unlike the node version, neither the permission query nor the notification gets the body's
    // id; the plot sees only the edge.
    if (!aPlot.CanMarkElementEdge(aEdge) || EdgeMarked(aBody, aEdge) == aOn)
        return;
    if (auto* mesh = dynamic_cast<CBodyMesh*>(&aBody))
        mesh->SelectElementEdge(aEdge, aOn);
    else if (CBodyMacro* macro = AsMacro(&aBody))
        macro->SetElementEdgeSelected(aEdge, aOn);
    else
        return;
    aPlot.OnElementEdgeMarkToggled(aEdge);
}

/// Calls aVisit for every macro body of the plot.
template <class Visit> void ForEachMacro(const CContourManager& aPlot, Visit aVisit)
{
    // The loop has no step of its own: GetNextBody moves the position on, and -1 ends the walk.
    // Bodies of other kinds are passed over.
    for (int position = aPlot.GetFirstBodyPosition(); position != -1;)
        if (CBodyMacro* macro = AsMacro(aPlot.GetNextBody(position)))
            aVisit(*macro);
}
} // namespace

void CContourManager::rebuildBody(CBody& aBody)
{
    // The context is released only if it was made current here. The rebuild runs even when that
    // did not succeed.
    const bool current = MakeCurrent();
    aBody.Rebuild();
    if (current)
        ReleaseCurrent();
    Invalidate(true);
}

// --- toggles and lists --------------------------------------------------------------------------

void CContourManager::ToggleNodeMark(CBody* aBody, int aNode)
{
    // Passing the opposite of the present state means MarkNode's test for an unchanged mark cannot
    // stop a toggle; only the plot's refusal or the body's kind can. No rebuild follows, so that
    // is left to the caller.
    if (aBody && aNode >= 0)
        MarkNode(*this, *aBody, aNode, !NodeMarked(*aBody, aNode));
}

void CContourManager::ToggleElementEdgeMark(CBody* aBody, const CElementEdge& aEdge)
{
    if (aBody)
        MarkEdge(*this, *aBody, aEdge, !EdgeMarked(*aBody, aEdge));
}

void CContourManager::ToggleMacroItemMark(CBodyMacro* aBody, int aMacroPoint)
{
    ToggleMacroItemMark(aBody, aMacroPoint, false);
}

void CContourManager::ToggleMacroItemMark(CBodyMacro* aBody, int aMacroPoint, bool aRebuild)
{
    if (!aBody || !mayTouchMacroItem(MacroItem::Point, true, aMacroPoint, *aBody))
        return;
    aBody->SelectMacroPoint(aMacroPoint, !aBody->IsMacroPointSelected(aMacroPoint));
    if (aRebuild)
        rebuildBody(*aBody);
}

void CContourManager::ToggleMacroItemMark(CBodyMacro* aBody, CMacroSelEdge& aRef, bool aRebuild)
{
    // Permission is asked for the macro edge's index, but the mark is read and set on the whole
    // reference. No notification is sent, unlike for nodes and element edges.
    if (!aBody || !mayTouchMacroItem(MacroItem::Edge, true, aRef.macroEdge, *aBody))
        return;
    aBody->SetReferenceSelected(aRef, !aBody->IsReferenceSelected(aRef));
    if (aRebuild)
        rebuildBody(*aBody);
}

void CContourManager::SelectMacroEdges(CBodyMacro& aBody, const CArray<CMacroSelEdge*>& aRefs)
{
    // Items are set, not toggled, so an edge listed twice stays marked. The body is rebuilt once
    // after the loop instead of once per edge, and also when the list is empty or everything was
    // refused.
    for (int i = 0; i < aRefs.GetSize(); ++i)
        if (mayTouchMacroItem(MacroItem::Edge, true, aRefs[i]->macroEdge, aBody))
            aBody.SetReferenceSelected(*aRefs[i], true);
    rebuildBody(aBody);
}

void CContourManager::SelectMacroElements(CBodyMacro& aBody, const CArray<int>& aElements)
{
    for (int i = 0; i < aElements.GetSize(); ++i)
        if (mayTouchMacroItem(MacroItem::Element, true, aElements[i], aBody))
            aBody.SetMacroElementSelected(aElements[i], true);
    rebuildBody(aBody);
}

void CContourManager::SelectNodes(CBody& aBody, const CArray<int>& aNodes)
{
    // Duplicates are harmless: with the list 4, 4 the first pass marks node 4 and notifies the
    // plot, and the second finds it marked and returns early.
    for (int i = 0; i < aNodes.GetSize(); ++i)
        MarkNode(*this, aBody, aNodes[i], true);
    rebuildBody(aBody);
}

void CContourManager::SelectElementEdges(CBody& aBody, const CElementEdgeArray& aEdges)
{
    for (int i = 0; i < aEdges.GetSize(); ++i)
        MarkEdge(*this, aBody, aEdges[i], true);
    rebuildBody(aBody);
}

// One place maps an item kind and the wish to mark or highlight to the matching permission query.
// A value outside the three kinds is refused.
bool CContourManager::mayTouchMacroItem(MacroItem aKind, bool aMark, int aIndex, const CBody& aBody)
{
    const int id = aBody.GetId();
    switch (aKind)
    {
    case MacroItem::Point: return aMark ? CanMarkMacroPoint(aIndex, id) : CanHighlightMacroPoint(aIndex, id);
    case MacroItem::Edge: return aMark ? CanMarkMacroEdge(aIndex, id) : CanHighlightMacroEdge(aIndex, id);
    case MacroItem::Element: return aMark ? CanMarkMacroElement(aIndex, id) : CanHighlightMacroElement(aIndex, id);
    }
    return false;
}

// --- clearing ---------------------------------------------------------------------------------

void CContourManager::ClearMacroEdgeMarks(bool aRebuild)
{
    // What gets unmarked here are the macro elements, by index. Clearing asks no permission, and
    // with aRebuild false the caller has to rebuild the bodies.
    ForEachMacro(*this, [&](CBodyMacro& aMacro) {
        if (const CMacroElements* elements = aMacro.GetMacroElements())
            for (int e = 0; e < elements->GetCount(); ++e)
                aMacro.SetMacroElementSelected(e, false);
        if (aRebuild)
            rebuildBody(aMacro);
    });
}

void CContourManager::ClearMacroNodeMarks()
{
    // Nodes are unmarked directly on the body and not through MarkNode, so the plot is neither
    // asked nor told. Each macro body is rebuilt, even if it has no nodes.
    ForEachMacro(*this, [&](CBodyMacro& aMacro) {
        if (const CMeshNodes* nodes = aMacro.GetNodes())
            for (int n = 0; n < nodes->GetCount(); ++n)
                aMacro.SelectNode(n, false);
        rebuildBody(aMacro);
    });
}

void CContourManager::ClearElementEdgeMarks()
{
    for (int position = GetFirstBodyPosition(); position != -1;)
    {
        CBody* body = GetNextBody(position);
        if (auto* mesh = dynamic_cast<CBodyMesh*>(body))
        {
            if (CMeshElements* elements = mesh->GetElements())
                elements->ClearEdgeSelection();
        }
        else if (CBodyMacro* macro = AsMacro(body))
        {
            // The marked edges are gathered into a local list first, so that unmarking does not
            // alter what the loop is walking over.
            CElementEdgeArray marked;
            macro->GetSelectedElementEdges(marked);
            for (int i = 0; i < marked.GetSize(); ++i)
                macro->SetElementEdgeSelected(marked[i], false);
        }
        else
            continue;
        rebuildBody(*body);
    }
}

// --- highlights -------------------------------------------------------------------------------

void CContourManager::DrawMarkXor(CBody* aBody, int aNode)
{
    // The same call draws and erases, so each highlight needs exactly one second call with the
    // same body and node. A null body fails both casts and draws nothing.
    if (auto* mesh = dynamic_cast<CBodyMesh*>(aBody))
        mesh->DrawRubberBand(m_overlay, aNode);
    else if (CBodyMacro* macro = AsMacro(aBody))
        macro->XorNode(m_overlay, aNode);
}

void CContourManager::DrawMarkXor(CBody* aBody, const CElementEdge& aEdge)
{
    if (auto* mesh = dynamic_cast<CBodyMesh*>(aBody))
        mesh->DrawEdgeRubberBand(m_overlay, aEdge);
    else if (CBodyMacro* macro = AsMacro(aBody))
        macro->XorElementEdge(m_overlay, aEdge);
}

void CContourManager::DrawMarkXor(CBodyMacro* aBody, MacroItem aKind, int aIndex)
{
    if (!aBody)
        return;
    switch (aKind)
    {
    case MacroItem::Point: aBody->XorMacroPoint(m_overlay, aIndex); break;
    case MacroItem::Edge: aBody->XorMacroEdge(m_overlay, aIndex); break;
    case MacroItem::Element: aBody->XorMacroElement(m_overlay, aIndex); break;
    }
}

void CContourManager::eraseMacroHover()
{
    // The item kind is kept as a plain number in m_hoverIndex1 and cast back here, because the
    // figure must be toggled with the same kind that drew it. Without a highlight nothing is
    // redrawn, but the members are still reset.
    if (CBodyMacro* macro = AsMacro(m_hoverElementBody); macro && m_hoverElement >= 0)
    {
        DrawMarkXor(macro, static_cast<MacroItem>(m_hoverIndex1), m_hoverElement);
        Invalidate(true);
    }
    m_hoverElementBody = nullptr;
    m_hoverElement = m_hoverIndex1 = -1;
}

namespace
{
/// The macro item of aKind under the pixel: its body (null: none) and index.
CBodyMacro* MacroItemAt(const CContourManager& aPlot, CContourManager::MacroItem aKind, int aX, int aY, int& aIndex)
{
    using Item = CContourManager::MacroItem;
    const int kinds = aKind == Item::Point ? kHitMacroPoints : aKind == Item::Edge ? kHitMacroEdges : kHitMacroElements;
    int       position = -1;
    // The position carries the search on from body to body, so a body that the coarse search finds
    // but the exact hit test rejects does not hide another one at the same pixel.
    while (CBody* body = aPlot.FindNextBodyAtPixel(position, aX, aY, kinds))
    {
        CBodyMacro*    macro = AsMacro(body);
        CMacroSelEdge* ref = nullptr;
        if (!macro)
            continue;
        if (aKind == Item::Point && macro->HitMacroPointAt(aX, aY, &aIndex))
            return macro;
        if (aKind == Item::Edge && macro->HitMacroEdgeAt(aX, aY, &ref))
            return aIndex = ref->macroEdge, macro;
        if (aKind == Item::Element && macro->HitMacroElementAt(aX, aY, &aIndex))
            return macro;
    }
    aIndex = -1;
    return nullptr;
}
} // namespace

void CContourManager::hoverMacroItem(MacroItem aKind, bool aSegment, int aX, int aY, unsigned aFlags)
{
    int         index = -1;
    // With the forget flag no search is made, so the call goes the same way as a miss and only
    // takes the old highlight away.
    CBodyMacro* macro = (aFlags & kHoverForget) ? nullptr : MacroItemAt(*this, aKind, aX, aY, index);
    if (!macro)
        return eraseMacroHover();
    // A segment has a permission query of its own, but it is remembered and drawn as an edge.
    const bool allowed = aSegment ? CanHighlightMacroSegment(index, macro->GetId())
                                  : mayTouchMacroItem(aKind, false, index, *macro);
    // Staying on the same item must stop here, since drawing it again would toggle the highlight
    // off and make it flicker with each mouse move. A refused item leaves the earlier highlight
    // standing.
    if (!allowed || (macro == m_hoverElementBody && index == m_hoverElement && int(aKind) == m_hoverIndex1))
        return;
    // The old figure has to go before the members are overwritten, because they are the only
    // record of what to toggle.
    eraseMacroHover();
    DrawMarkXor(macro, aKind, index);
    m_hoverElementBody = macro;
    m_hoverElement = index;
    m_hoverIndex1 = int(aKind);
    Invalidate(true);
}

void CContourManager::HoverMacroEdge(int aX, int aY, unsigned aFlags)
{
    hoverMacroItem(MacroItem::Edge, false, aX, aY, aFlags);
}

void CContourManager::HoverMacroNode(int aX, int aY, unsigned aFlags)
{
    hoverMacroItem(MacroItem::Point, false, aX, aY, aFlags);
}

void CContourManager::HoverMacroItem(int aX, int aY, unsigned aFlags)
{
    hoverMacroItem(MacroItem::Element, false, aX, aY, aFlags);
}

void CContourManager::HoverMacroSegment(int aX, int aY, unsigned aFlags)
{
    hoverMacroItem(MacroItem::Edge, true, aX, aY, aFlags);
}

void CContourManager::HoverNode(int aX, int aY, unsigned aFlags)
{
    CBody* found = nullptr;
    int    node = -1;
    int    position = -1;
    // The search goes on until a body also passes its own node test. The forget flag skips the
    // loop, which leaves nothing found and so erases the highlight.
    while (!(aFlags & kHoverForget) && !found)
    {
        CBody* body = FindNextBodyAtPixel(position, aX, aY, kHitNodes);
        if (!body)
            break;
        if (auto* mesh = dynamic_cast<CBodyMesh*>(body); mesh && mesh->FindNodeNearPixel(aX, aY, &node))
            found = body;
        else if (CBodyMacro* macro = AsMacro(body); macro && (node = macro->HitNodeAt(aX, aY)) >= 0)
            found = body;
    }
    const auto erase = [this] {
        if (m_hoverNodeBody && m_hoverNode >= 0)
        {
            DrawMarkXor(m_hoverNodeBody, m_hoverNode);
            Invalidate(true);
        }
        m_hoverNodeBody = nullptr;
        m_hoverNode = -1;
    };
    if (!found)
        return erase();
    if (!CanHighlightNode(node, found->GetId()) || (found == m_hoverNodeBody && node == m_hoverNode))
        return;
    // Erase reads the remembered body and node, so it must run before they take the new values.
    erase();
    DrawMarkXor(found, node);
    m_hoverNodeBody = found;
    m_hoverNode = node;
    Invalidate(true);
}

// --- picks of macro items -----------------------------------------------------------------------

bool CContourManager::PickMacroNode(int aX, int aY)
{
    // The result tells whether a macro point was under the mouse, not whether its mark changed: a
    // refused toggle still returns true.
    int         point = -1;
    CBodyMacro* macro = MacroItemAt(*this, MacroItem::Point, aX, aY, point);
    if (macro)
        ToggleMacroItemMark(macro, point, true);
    eraseMacroHover();
    return macro != nullptr;
}

bool CContourManager::PickMacroSegment(int aX, int aY)
{
    int         edge = -1;
    CBodyMacro* macro = MacroItemAt(*this, MacroItem::Edge, aX, aY, edge);
    if (macro)
    {
        // A picked segment is not marked here. Its edge index is handed to the plot as a list of
        // one, and the plot decides what to do with it.
        CUIntArray picked;
        picked.Add(unsigned(edge));
        OnMacroItemsPicked(picked);
    }
    eraseMacroHover();
    return macro != nullptr;
}

} // namespace ContourSpace
