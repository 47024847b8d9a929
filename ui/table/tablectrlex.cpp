#include "ui/table/tablectrlex.h"

#include <wx/textentry.h>

CTableCtrlEx::CTableCtrlEx(int aRows, int aCols, int aFixedRows, int aFixedCols)
    : CGridCtrl([] { return std::make_unique<CTableCellEx>(); }, aRows, aCols, aFixedRows, aFixedCols)
{
}

bool CTableCtrlEx::SetItem(const STableItem* aItem)
{
    if (!SetTableItem(Cells(), aItem))
        return false;
    CellChanged(aItem->row, aItem->col);
    return true;
}

bool CTableCtrlEx::GetItem(STableItem* aItem) const
{
    return GetTableItem(Cells(), aItem);
}

bool CTableCtrlEx::FormatCellValue(const STableCellValue& aValue, CString& aText)
{
    return ::FormatCellValue(aValue, aText);
}

void CTableCtrlEx::OnEditCell(int aRow, int aCol)
{
    if (aRow >= 0 && aCol >= 0)
        m_textBeforeEdit = GetItemText(aRow, aCol);
}

bool CTableCtrlEx::OnEndEditCell(int aRow, int aCol, const CString& aText)
{
    auto* cell = dynamic_cast<CTableCellEx*>(GetCell(aRow, aCol));
    if (!cell)
        return true;
    const SCellCheck check = CheckCellEntry(cell->GetValue(), aText, m_textBeforeEdit);
    if (!check.accepted)
    {
        refuse(aRow, aCol, check);
        return false;
    }
    cell->SetValue(check.value);
    return true;
}

void CTableCtrlEx::refuse(int aRow, int aCol, const SCellCheck& aCheck)
{
    // The grid is still ending the edit (and may move the focus for the key or click that
    // ended it): the message and the new edit come once it is done.
    const CString before = m_textBeforeEdit;
    CallAfter([this, aRow, aCol, aCheck, before] {
        ShowCellCheckMessage(aCheck);
        if (!IsValid(aRow, aCol))
            return;
        SetItemText(aRow, aCol, before);
        SetFocusCell(aRow, aCol);
        MakeCellVisible(aRow, aCol);
        SetFocus();
        EnableCellEditControl();
        // The old text selected: the next key typed replaces it rather than joining it, so a
        // corrected entry never carries the refused cell's digits along unseen.
        if (wxGridCellEditor* editor = GetCellEditor(aRow, aCol))
        {
            if (auto* text = dynamic_cast<wxTextEntry*>(editor->GetControl()); text && IsCellEditControlShown())
                text->SelectAll();
            editor->DecRef();
        }
    });
}
