#include "ui/table/tablectrlex.h"

#include "ui/draw/wxtext.h"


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
        // Ended by a command or by a click elsewhere, whose action it stops, the entry was never
        // given up: it comes back for correction, as a refused field keeps its text. Left by a
        // key or a click in the table, the old text comes back.
        refuse(aRow, aCol, check, IsLeavingTable() ? aText : m_textBeforeEdit);
        return false;
    }
    cell->SetValue(check.value);
    return true;
}

void CTableCtrlEx::refuse(int aRow, int aCol, const SCellCheck& aCheck, const CString& aEditText)
{
    // The grid is still ending the edit (and may move the focus for the key or click that
    // ended it): the message and the new edit come once it is done.
    const CString before = m_textBeforeEdit;
    CallAfter([this, aRow, aCol, aCheck, before, aEditText] {
        ShowCellCheckMessage(aCheck);
        if (IsValid(aRow, aCol))
            SetItemText(aRow, aCol, before);
        ReopenEditor(aRow, aCol, aEditText);
    });
}
