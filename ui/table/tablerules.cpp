#include "ui/table/tablerules.h"

#include "ui/draw/textlayout.h"

#include <algorithm>
#include <cmath>

SCellRef ClickedCell(SCellRef aHit, int aRowCount, int aFixedRowCount, bool aDropFixedRow)
{
    SCellRef cell = aHit;
    if ((cell.row == -1 || cell.col == -1) && aRowCount > 1)
        cell = {aRowCount - 1, 0};
    if (aDropFixedRow && cell.row >= 0 && cell.row < aFixedRowCount)
        cell = {};
    return cell;
}

STableKeyAction TableExKey(ETableKey aKey, bool aShift, bool aCtrl)
{
    switch (aKey)
    {
    case ETableKey::Insert: return {true, aShift ? 101 : 102};
    case ETableKey::Delete: return {true, 103};
    case ETableKey::C: return {true, aCtrl ? 104 : 0};
    case ETableKey::V: return {true, aCtrl ? 105 : 0};
    default: return {};
    }
}

STableKeyAction HardnessTableKey(ETableKey aKey, bool aCtrl)
{
    switch (aKey)
    {
    case ETableKey::C: return {true, aCtrl ? 101 : 0};
    case ETableKey::V: return {true, aCtrl ? 102 : 0};
    default: return {};
    }
}

STableKeyAction TemperingTableKey(ETableKey aKey, bool aCtrl, int aActive, int aRowLimit,
                                  std::optional<bool> aFocusPointActive)
{
    switch (aKey)
    {
    case ETableKey::Insert:
    {
        const bool pointAllows = !aFocusPointActive || *aFocusPointActive;
        return {true, aActive >= aRowLimit - 1 && pointAllows ? 102 : 0};
    }
    case ETableKey::Delete:
        if (!aFocusPointActive)
            return {true, 0};
        return {true, aActive >= aRowLimit || !*aFocusPointActive ? 103 : 0};
    case ETableKey::C: return {true, aCtrl ? 104 : 0};
    case ETableKey::V: return {true, aCtrl ? 105 : 0};
    default: return {};
    }
}

std::vector<STableMenuItem> TableMenuItems(int aMenuId)
{
    const STableMenuItem add{ID_TABLE_ADD_ROW, L"Přidat řádek"};
    const STableMenuItem insert{ID_TABLE_INSERT_ROW, L"Vložit řádek"};
    const STableMenuItem remove{ID_TABLE_DELETE_ROW, L"Vymazat řádek"};
    switch (aMenuId)
    {
    case MENU_GRID_ROWS: return {add, insert, remove, {ID_TABLE_RESET_ROWS, L"Obnovit řádky"}};
    case MENU_GRID_ROWS_SHORT: return {add, insert, remove};
    case MENU_TEMPERING_ROWS: return {remove, add, insert, {ID_TABLE_ACTIVATE_ROW, L"Aktivovat řádek"}};
    case MENU_HARDNESS_COPY: return {{ID_TABLE_COPY, L"Kopírovat\tCtrl+C"}};
    default: return {};
    }
}

std::vector<STableMenuItem> TemperingMenuItems(int aActive, int aRowLimit, bool aClickedActive)
{
    std::vector<STableMenuItem> items = TableMenuItems(MENU_TEMPERING_ROWS);
    for (STableMenuItem& item : items)
    {
        switch (item.id)
        {
        case ID_TABLE_DELETE_ROW: item.enabled = aActive >= aRowLimit; break;
        case ID_TABLE_ADD_ROW: item.enabled = aActive >= aRowLimit - 1; break;
        case ID_TABLE_INSERT_ROW: item.enabled = aActive >= aRowLimit - 1 && aClickedActive; break;
        case ID_TABLE_ACTIVATE_ROW:
            item.checked = aClickedActive;
            // The last m-1 active points cannot be switched off.
            item.enabled = !(aClickedActive && aActive <= aRowLimit - 1);
            break;
        default: break;
        }
    }
    return items;
}

int RowCommandMessage(int aCommandId)
{
    switch (aCommandId)
    {
    case ID_TABLE_ADD_ROW: return 1102;
    case ID_TABLE_INSERT_ROW: return 1103;
    case ID_TABLE_DELETE_ROW: return 1101;
    case ID_TABLE_ACTIVATE_ROW:
    case ID_TABLE_RESET_ROWS: return 1104;
    default: return 0;
    }
}

int HardCalcColumnFlag(int aFlag, int aColumn)
{
    if (aColumn == 0)
        return 1;
    if (aColumn > 2)
        return 0;
    return aFlag;
}

int WeightedColumnWidth(const std::vector<unsigned>& aWeights, int aClientWidth, int aColumn)
{
    const int count = static_cast<int>(aWeights.size());
    if (aColumn < 0 || aColumn >= count)
        return 0;
    double total = 0.0;
    for (unsigned w : aWeights)
        total += w;
    auto width = [&](int aIndex) {
        const double weight = total > 0.0 ? aWeights[static_cast<size_t>(aIndex)] : 1.0;
        const double sum = total > 0.0 ? total : static_cast<double>(count);
        return static_cast<int>(std::trunc(weight * aClientWidth / sum));
    };
    if (aColumn < count - 1)
        return width(aColumn);
    int used = 0;
    for (int i = 0; i < count - 1; ++i)
        used += width(i);
    return aClientWidth - used;
}

std::vector<CString> SplitCellLines(const CString& aText)
{
    std::vector<CString> lines;
    int                  start = 0;
    for (int i = 0; i < aText.GetLength(); ++i)
    {
        if (aText[i] == L'\n')
        {
            lines.push_back(aText.Mid(start, i - start));
            start = i + 1;
        }
    }
    lines.push_back(aText.Mid(start));
    return lines;
}

CSize MultiLineTextExtent(const std::vector<CSize>& aLineSizes, int aMargin)
{
    CSize size;
    for (const CSize& line : aLineSizes)
    {
        size.cx = std::max(size.cx, line.cx);
        size.cy += line.cy;
    }
    size.cx += 2 * aMargin;
    size.cy += 2 * aMargin + 5;
    return size;
}

CString BreakHeaderText(const CString& aText, int aRoom, const std::function<double(const std::wstring&)>& aWidth)
{
    const std::vector<CString> lines = SplitCellLines(aText);
    const auto fits = [&](const CString& aLine) { return aWidth(std::wstring(aLine.GetString())) <= aRoom; };
    if (std::all_of(lines.begin(), lines.end(), fits))
        return aText;
    CString shown;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            shown += L'\n';
        if (fits(lines[i]))
        {
            shown += lines[i];
            continue;
        }
        const std::vector<STextLine> parts = BreakTextLines(lines[i].GetString(), DT_WORDBREAK, aRoom, aWidth);
        for (std::size_t p = 0; p < parts.size(); ++p)
        {
            if (p > 0)
                shown += L'\n';
            shown += CString(parts[p].text.c_str());
        }
    }
    return shown;
}

int HeaderRowHeight(int aLines, int aLineHeight, int aMargin, int aMinHeight)
{
    return std::max(aMinHeight, aLines * aLineHeight + 2 * aMargin);
}

STableContext MakeTableContext(SCellRef aHit, CPoint aScreenPoint, const CRect& aWindowScreenRect)
{
    STableContext context;
    context.row = aHit.row;
    context.col = aHit.col;
    context.point = aWindowScreenRect.PtInRect(aScreenPoint) ? aScreenPoint : aWindowScreenRect.TopLeft();
    context.valid = aHit.row >= 0 && aHit.col >= 1;
    return context;
}
