// CObjectGrid: the object page's grid. A table control that draws the page's button cells
// (CGridBtnCellEx) with the colour swatches it owns, notes which button of such a cell a click
// hit (the grid then reports the click to its listener), and reports clicks on the other cells
// to the page. A quick second click counts as a click of its own, except on a colour button,
// whose first click has opened the colour dialog.
#pragma once

#include "ui/table/tablectrlex.h"

#include <functional>
#include <memory>

#include <wx/imaglist.h>

namespace ContourSpace
{

class CObjectGrid : public CTableCtrlEx
{
public:
    using CTableCtrlEx::CTableCtrlEx;

    /// A click on a cell that has no buttons, with its row and column; called after the click.
    std::function<void(int, int)> onCellClick;

    /// Replaces the swatch list: a 10 x 10 image of one colour per entry, image k for aColours[k].
    void SetSwatches(const std::vector<COLORREF>& aColours);
    const wxImageList* GetSwatches() const { return m_swatches.get(); }
    /// The widths of a button cell's check box and colour button.
    int CheckWidth() const;
    int ButtonWidth() const { return GetRowHeight(0); }

protected:
    wxGridCellRenderer* CreateCellRenderer(int aRow, int aCol, const CGridCell& aCell) const override;
    void                OnGridCreated() override;
    void                OnGridLeftDown(wxMouseEvent& aEvent) override;

private:
    /// A click at aScreen, a double click's second press when aSecond.
    void click(const wxPoint& aScreen, bool aSecond);

    std::unique_ptr<wxImageList> m_swatches;
};

} // namespace ContourSpace
