#include "graph2d/wx/treectrlex.h"

#include "platform/cstr.h"

#include <wx/utils.h>

CTreeCtrlEx::CTreeCtrlEx(wxWindow* aParent, wxWindowID aId, long aStyle)
    : wxTreeCtrl(aParent, aId, wxDefaultPosition, wxDefaultSize, aStyle)
{
    if (aStyle & wxTR_HIDE_ROOT)
        AddRoot(wxString());
    Bind(wxEVT_TREE_BEGIN_DRAG, &CTreeCtrlEx::onBeginDrag, this);
    Bind(wxEVT_TREE_BEGIN_RDRAG, &CTreeCtrlEx::onBeginDrag, this);
    Bind(wxEVT_TREE_END_DRAG, &CTreeCtrlEx::onEndDrag, this);
    Bind(wxEVT_MOTION, &CTreeCtrlEx::onMotion, this);
}

int CTreeCtrlEx::OnCompareItems(const wxTreeItemId& aFirst, const wxTreeItemId& aSecond)
{
    return CString(GetItemText(aFirst).ToStdWstring()).CompareNoCase(CString(GetItemText(aSecond).ToStdWstring()));
}

wxTreeItemId CTreeCtrlEx::InsertSorted(const wxTreeItemId& aParent, const wxString& aText, int aImage, void* aData)
{
    // After the last sibling that does not sort after the new text.
    const CString     text(aText.ToStdWstring());
    wxTreeItemId      previous;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(aParent, cookie); child.IsOk(); child = GetNextChild(aParent, cookie))
    {
        if (CString(GetItemText(child).ToStdWstring()).CompareNoCase(text) > 0)
            break;
        previous = child;
    }
    wxTreeItemData* data = aData ? new CTreeItemPtr(aData) : nullptr;
    if (!previous.IsOk())
        return PrependItem(aParent, aText, aImage, aImage, data);
    return InsertItem(aParent, previous, aText, aImage, aImage, data);
}

void* CTreeCtrlEx::GetItemPointer(const wxTreeItemId& aItem) const
{
    auto* data = aItem.IsOk() ? dynamic_cast<CTreeItemPtr*>(GetItemData(aItem)) : nullptr;
    return data ? data->m_pointer : nullptr;
}

bool CTreeCtrlEx::IsDropAccepted(const wxTreeItemId& aDragged, const wxTreeItemId& aTarget) const
{
    return aDragged.IsOk() && aTarget.IsOk() && aTarget != aDragged && aTarget != GetItemParent(aDragged) &&
           ItemHasChildren(aTarget);
}

wxTreeItemId CTreeCtrlEx::copySubtree(const wxTreeItemId& aItem, const wxTreeItemId& aNewParent)
{
    const wxTreeItemId copy =
        InsertSorted(aNewParent, GetItemText(aItem), GetItemImage(aItem), GetItemPointer(aItem));
    SetItemImage(copy, GetItemImage(aItem, wxTreeItemIcon_Selected), wxTreeItemIcon_Selected);
    SetItemBold(copy, IsBold(aItem));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(aItem, cookie); child.IsOk(); child = GetFirstChild(aItem, cookie))
    {
        copySubtree(child, copy);
        Delete(child);
    }
    return copy;
}

wxTreeItemId CTreeCtrlEx::MoveSubtree(const wxTreeItemId& aItem, const wxTreeItemId& aNewParent)
{
    const wxTreeItemId moved = copySubtree(aItem, aNewParent);
    Delete(aItem);
    return moved;
}

void CTreeCtrlEx::onBeginDrag(wxTreeEvent& aEvent)
{
    const wxTreeItemId item = aEvent.GetItem();
    if (!item.IsOk() || ItemHasChildren(item))
        return;  // a parent does not drag
    m_dragged = item;
    m_dropTarget = wxTreeItemId();
    m_dragging = true;
    aEvent.Allow();
}

void CTreeCtrlEx::onMotion(wxMouseEvent& aEvent)
{
    if (m_dragging)
    {
        int                flags = 0;
        const wxTreeItemId hit = HitTest(aEvent.GetPosition(), flags);
        if (hit.IsOk() && (flags & wxTREE_HITTEST_ONITEM))
            m_dropTarget = hit;  // over empty space the last target stays
    }
    aEvent.Skip();
}

void CTreeCtrlEx::onEndDrag(wxTreeEvent& aEvent)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (aEvent.GetItem().IsOk())
        m_dropTarget = aEvent.GetItem();
    if (IsDropAccepted(m_dragged, m_dropTarget))
    {
        const wxTreeItemId moved = MoveSubtree(m_dragged, m_dropTarget);
        Expand(m_dropTarget);
        SelectItem(moved);
    }
    else
    {
        ++m_refused;
        wxBell();
    }
    m_dragged = m_dropTarget = wxTreeItemId();
}
