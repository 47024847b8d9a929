// A document view that fills its window with one grid: the result windows that show tables
// derive from it. The grid is made once, by CreateGrid, and follows the window's size.
#pragma once

#include <wx/docview.h>
#include <wx/weakref.h>

class CGridCtrl;
class wxSizeEvent;

class CTableView : public wxView
{
public:
    CTableView() = default;
    ~CTableView() override;

    /// The derived views call this in place of a plain initial update: an id other than 100
    /// replaces the stored grid id; then, only when there is no grid yet, a grid of 0 rows and
    /// 0 columns is made over the whole client area of the view's window with the stored id.
    /// Nothing is made while the view has no window.
    virtual void CreateGrid(unsigned aGridId = 100);

    /// The grid; nullptr before CreateGrid.
    CGridCtrl* GetGrid() const { return m_grid.get(); }
    unsigned   GetGridId() const { return m_gridId; }

    /// The grid covers the view: nothing to draw.
    void OnDraw(wxDC*) override {}

protected:
    /// Menu commands and their update requests go to the grid first.
    bool TryBefore(wxEvent& aEvent) override;

private:
    void onFrameSize(wxSizeEvent& aEvent);

    wxWeakRef<CGridCtrl> m_grid;            ///< Owned: destroyed with the view (or its window)
    wxWeakRef<wxWindow>  m_sizedWindow;     ///< the window whose size the grid follows
    unsigned             m_gridId = 100;

    wxDECLARE_DYNAMIC_CLASS(CTableView);
};
