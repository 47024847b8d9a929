#include "ui/table/tablecells.h"

#include "ui/text/numbertext.h"

#include <cstdio>

STableCellValue STableCellValue::Real(double aValue, int aPrecision, bool aCheck, double aMin, double aMax)
{
    STableCellValue v;
    v.type = TVK_REAL;
    v.check = aCheck ? 1 : 0;
    v.realMin = aMin;
    v.realMax = aMax;
    v.precision = aPrecision;
    v.realValue = aValue;
    return v;
}

STableCellValue STableCellValue::Int(int aValue, bool aCheck, int aMin, int aMax)
{
    STableCellValue v;
    v.type = TVK_INT;
    v.check = aCheck ? 1 : 0;
    v.intMin = aMin;
    v.intMax = aMax;
    v.intValue = aValue;
    return v;
}

STableCellValue STableCellValue::Text(int aMaxLength)
{
    STableCellValue v;
    v.type = TVK_TEXT;
    v.check = aMaxLength;
    return v;
}

void CGridCell::Reset()
{
    *this = CGridCell();
}

void CTableCellEx::Reset()
{
    CGridCell::Reset();
    m_value = STableCellValue();
}

CTableCells::CTableCells()
{
    m_factory = [] { return std::make_unique<CGridCell>(); };
}

void CTableCells::SetCellFactory(Factory aFactory)
{
    m_factory = aFactory ? std::move(aFactory) : [] { return std::make_unique<CGridCell>(); };
}

std::vector<std::unique_ptr<CGridCell>> CTableCells::makeRow() const
{
    std::vector<std::unique_ptr<CGridCell>> row;
    row.reserve(static_cast<size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c)
        row.push_back(m_factory());
    return row;
}

void CTableCells::SetRowCount(int aRows)
{
    const size_t rows = aRows < 0 ? 0 : static_cast<size_t>(aRows);
    if (rows < m_rows.size())
        m_rows.resize(rows);
    while (m_rows.size() < rows)
        m_rows.push_back(makeRow());
}

void CTableCells::SetColumnCount(int aColumns)
{
    const int columns = aColumns < 0 ? 0 : aColumns;
    for (auto& row : m_rows)
    {
        if (static_cast<int>(row.size()) > columns)
            row.resize(static_cast<size_t>(columns));
        while (static_cast<int>(row.size()) < columns)
            row.push_back(m_factory());
    }
    m_columns = columns;
}

int CTableCells::InsertRow(int aRow)
{
    if (aRow < 0 || aRow > GetRowCount())
        aRow = GetRowCount();
    m_rows.insert(m_rows.begin() + aRow, makeRow());
    return aRow;
}

bool CTableCells::DeleteRow(int aRow)
{
    if (aRow < 0 || aRow >= GetRowCount())
        return false;
    m_rows.erase(m_rows.begin() + aRow);
    return true;
}

bool CTableCells::IsValid(int aRow, int aCol) const
{
    return aRow >= 0 && aRow < GetRowCount() && aCol >= 0 && aCol < m_columns;
}

bool CTableCells::IsEditable(int aRow, int aCol) const
{
    const CGridCell* cell = GetCell(aRow, aCol);
    return cell && !IsFixed(aRow, aCol) && !(cell->m_state & TIS_READONLY);
}

CGridCell* CTableCells::GetCell(int aRow, int aCol)
{
    return IsValid(aRow, aCol) ? m_rows[static_cast<size_t>(aRow)][static_cast<size_t>(aCol)].get() : nullptr;
}

const CGridCell* CTableCells::GetCell(int aRow, int aCol) const
{
    return IsValid(aRow, aCol) ? m_rows[static_cast<size_t>(aRow)][static_cast<size_t>(aCol)].get() : nullptr;
}

bool CTableCells::SetItem(const STableItem& aItem)
{
    CGridCell* cell = GetCell(aItem.row, aItem.col);
    if (!cell)
        return false;
    if (aItem.mask & TIF_TEXT)
        cell->m_text = aItem.text;
    if (aItem.mask & TIF_PARAM)
        cell->m_param = aItem.param;
    if (aItem.mask & TIF_STATE)
        cell->m_state = aItem.state;
    if (aItem.mask & TIF_BKCOLOUR)
        cell->m_bkColour = aItem.bkColour;
    if (aItem.mask & TIF_FGCOLOUR)
        cell->m_fgColour = aItem.fgColour;
    if (aItem.mask & TIF_FORMAT)
        cell->m_format = aItem.format;
    if (aItem.mask & TIF_FONT)
        cell->m_font = aItem.font;
    if (aItem.mask & TIF_MARGIN)
        cell->m_margin = aItem.margin;
    return true;
}

bool CTableCells::GetItem(STableItem& aItem) const
{
    const CGridCell* cell = GetCell(aItem.row, aItem.col);
    if (!cell)
        return false;
    if (aItem.mask & TIF_TEXT)
        aItem.text = cell->m_text;
    if (aItem.mask & TIF_PARAM)
        aItem.param = cell->m_param;
    if (aItem.mask & TIF_STATE)
        aItem.state = cell->m_state;
    if (aItem.mask & TIF_BKCOLOUR)
        aItem.bkColour = cell->m_bkColour;
    if (aItem.mask & TIF_FGCOLOUR)
        aItem.fgColour = cell->m_fgColour;
    if (aItem.mask & TIF_FORMAT)
        aItem.format = cell->m_format;
    if (aItem.mask & TIF_FONT)
        aItem.font = cell->m_font ? *cell->m_font : m_defaultFont;
    if (aItem.mask & TIF_MARGIN)
        aItem.margin = cell->m_margin;
    return true;
}

bool FormatCellValue(const STableCellValue& aValue, CString& aText)
{
    char buffer[64];
    switch (aValue.Kind())
    {
    case TVK_REAL:
    {
        std::snprintf(buffer, sizeof buffer, "%.*g", aValue.precision, aValue.realValue);
        CString text = CString::FromUtf8(buffer);
        text.Replace(L'.', UserDecimalSeparator());
        aText = text;
        return true;
    }
    case TVK_INT:
        std::snprintf(buffer, sizeof buffer, "%i", aValue.intValue);
        aText = CString::FromUtf8(buffer);
        return true;
    default: return false;
    }
}

namespace
{
/// Whether aText shows aValue rounded to some number of digits, as a fill writes it: a text
/// set over a cell without its value (a program that writes the text alone) does not.
bool ShowsRounded(const CString& aText, STableCellValue aValue)
{
    CString text;
    for (aValue.precision = 1; aValue.precision <= 17; ++aValue.precision)
        if (FormatCellValue(aValue, text) && text == aText)
            return true;
    return false;
}
} // namespace

CString CellEntryText(const CTableCells& aCells, int aRow, int aCol)
{
    const CGridCell* cell = aCells.GetCell(aRow, aCol);
    if (!cell)
        return CString();
    if (const auto* typed = dynamic_cast<const CTableCellEx*>(cell))
    {
        STableCellValue value = typed->GetValue();
        if (value.Kind() == TVK_REAL && ShowsRounded(cell->m_text, value))
        {
            value.precision = 17;  // enough for every double to read back unchanged
            CString text;
            FormatCellValue(value, text);
            return text;
        }
    }
    return cell->m_text;
}

bool SetTableItem(CTableCells& aCells, const STableItem* aItem)
{
    if (!aItem)
        return false;
    CGridCell* cell = aCells.GetCell(aItem->row, aItem->col);
    if (!cell)
        return false;
    if (aItem->mask & TIF_VALUE)
    {
        if (auto* typed = dynamic_cast<CTableCellEx*>(cell))
        {
            typed->SetValue(aItem->value);
            if (!(aItem->mask & TIF_TEXT))
            {
                CString text;
                if (FormatCellValue(aItem->value, text))
                    cell->m_text = text;
            }
        }
    }
    return aCells.SetItem(*aItem);
}

bool GetTableItem(const CTableCells& aCells, STableItem* aItem)
{
    if (!aItem)
        return false;
    const CGridCell* cell = aCells.GetCell(aItem->row, aItem->col);
    if (!cell)
        return false;
    if (aItem->mask & TIF_VALUE)
    {
        const auto* typed = dynamic_cast<const CTableCellEx*>(cell);
        aItem->value = typed ? typed->GetValue() : STableCellValue();
    }
    return aCells.GetItem(*aItem);
}

bool CTableCells::ReplaceCell(int aRow, int aCol, std::unique_ptr<CGridCell> aCell)
{
    if (!aCell || !IsValid(aRow, aCol))
        return false;
    m_rows[static_cast<std::size_t>(aRow)][static_cast<std::size_t>(aCol)] = std::move(aCell);
    return true;
}
