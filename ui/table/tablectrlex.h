// The table control of every input page, input dialog and result table: a grid whose cells
// (CTableCellEx) carry a typed value. An in-place entry is checked against the cell's type
// when the user finishes editing; a refused entry is answered by a message, the cell keeps its
// previous text and value, and the editor opens again on the same cell with that text selected
// (with the refused text where the edit was left for another control or ended by a command,
// whose action the refusal stops).
#pragma once

#include "ui/table/cellcheck.h"
#include "ui/table/gridctrl.h"

class CTableCtrlEx : public CGridCtrl
{
public:
    /// A table of the given shape whose cells are CTableCellEx; the window is made by Create.
    explicit CTableCtrlEx(int aRows = 0, int aCols = 0, int aFixedRows = 0, int aFixedCols = 0);

    /// With TIF_VALUE the record's typed value is stored whole and, without TIF_TEXT, the text
    /// is formatted from it; then the other members of the mask are set. False (nothing
    /// changed) for a null record or a missing cell.
    bool SetItem(const STableItem* aItem) override;
    /// With TIF_VALUE the cell's typed value, then the other members of the mask.
    bool GetItem(STableItem* aItem) const override;

    /// "%.*g" of a real at its precision (user's decimal separator), "%i" of an integer: true;
    /// other kinds false and aText untouched.
    static bool FormatCellValue(const STableCellValue& aValue, CString& aText);

    /// Keeps the text the cell had when editing began.
    void OnEditCell(int aRow, int aCol) override;
    /// Checks the entry against the cell's typed value; an accepted number is stored in the
    /// cell. A refused entry shows its message, gets the text from the start of editing back
    /// and reopens the editor (after the grid has finished ending the edit) with a text
    /// selected: the one from the start of editing, or the refused one where the edit was
    /// left for another control or a command (IsLeavingTable).
    bool OnEndEditCell(int aRow, int aCol, const CString& aText) override;

private:
    /// The message, then the editor open again on aEditText.
    void refuse(int aRow, int aCol, const SCellCheck& aCheck, const CString& aEditText);

    CString m_textBeforeEdit;  ///< text of the edited cell when editing began
};
