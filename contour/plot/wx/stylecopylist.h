// CStyleCopyList: the list of the label style dialogs, one read-only row per edited copy with a
// check box (the copy is visible) before its text. A click on the box toggles it; a click
// anywhere on a row reports the row to the dialog, which makes it current.
#pragma once

#include "platform/cstr.h"
#include "ui/table/tablelistener.h"

#include <functional>
#include <vector>

class CTableCtrlEx;
class wxDialog;
class wxSizer;
class wxWindow;

namespace ContourSpace
{

class CStyleCopyList : public ITableListener
{
public:
    /// The list's window as a child of aParent; aOnRowClicked hears the row of every click.
    CStyleCopyList(wxWindow* aParent, int aId, std::function<void(int)> aOnRowClicked);

    wxWindow*     Window() const;
    CTableCtrlEx& Grid() const { return *m_grid; }

    struct SRow
    {
        CString text;
        bool    visible = true;
    };
    /// One row per copy; aCurrent is selected and holds the focus.
    void Fill(const std::vector<SRow>& aRows, int aCurrent);
    void SetRowText(int aRow, const CString& aText);
    bool IsChecked(int aRow) const;
    int  RowCount() const;
    void SelectRow(int aRow);

    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

private:
    CTableCtrlEx*            m_grid;  ///< child window, owned by wx
    std::function<void(int)> m_onRowClicked;
    int                      m_clickX = -1;  ///< grid-window x of the last left click
};

/// The style dialogs' layout: the list at the left, aGroup (the copy's controls) beside it, OK
/// and "Storno" below; the dialog takes its size from it.
void LayOutStyleDialog(wxDialog& aDialog, CStyleCopyList& aList, wxSizer* aGroup);

} // namespace ContourSpace
