// CTreeCtrlEx: a tree whose leaves the user drags onto items that have children; the item
// moves there with its subtree, sorted among its new siblings. A refused drop (onto a leaf,
// onto the item itself or onto its own parent) rings the bell and leaves the tree as it was.
// Items carry a pointer (not owned) as their data. Texts move whole, however long.
#pragma once

#include <wx/treectrl.h>

/// The data of an item: a pointer the tree does not own.
class CTreeItemPtr : public wxTreeItemData
{
public:
    explicit CTreeItemPtr(void* aPointer) : m_pointer(aPointer) {}
    void* m_pointer;  ///< Not owned
};

class CTreeCtrlEx : public wxTreeCtrl
{
public:
    CTreeCtrlEx(wxWindow* aParent, wxWindowID aId = 1745,
                long aStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxTR_HIDE_ROOT);

    /// A child of aParent at its sorted place (names compared without case).
    wxTreeItemId InsertSorted(const wxTreeItemId& aParent, const wxString& aText, int aImage, void* aData);
    /// The pointer an item carries, or null.
    void* GetItemPointer(const wxTreeItemId& aItem) const;
    /// Whether the leaf aDragged may be dropped on aTarget.
    bool  IsDropAccepted(const wxTreeItemId& aDragged, const wxTreeItemId& aTarget) const;
    /// Moves aItem with its subtree under aNewParent; returns the moved item's new id.
    wxTreeItemId MoveSubtree(const wxTreeItemId& aItem, const wxTreeItemId& aNewParent);
    bool  IsDragging() const { return m_dragging; }
    /// Drops refused since the tree was made (each rang the bell).
    int   GetRefusedDrops() const { return m_refused; }

protected:
    int OnCompareItems(const wxTreeItemId& aFirst, const wxTreeItemId& aSecond) override;

private:
    void onBeginDrag(wxTreeEvent& aEvent);
    void onEndDrag(wxTreeEvent& aEvent);
    void onMotion(wxMouseEvent& aEvent);
    wxTreeItemId copySubtree(const wxTreeItemId& aItem, const wxTreeItemId& aNewParent);

    bool         m_dragging = false;
    wxTreeItemId m_dragged;
    wxTreeItemId m_dropTarget;
    int          m_refused = 0;
};
