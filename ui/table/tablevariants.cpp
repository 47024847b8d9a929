#include "ui/table/tablevariants.h"
#include "ui/draw/wxtext.h"

#include <wx/dcclient.h>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// CTableVariantBase

void CTableVariantBase::ShowMenu(wxMenu& aMenu, const wxPoint& aClientPoint)
{
    PopupMenu(&aMenu, aClientPoint);
}

std::unique_ptr<wxMenu> CTableVariantBase::MakeMenu(const std::vector<STableMenuItem>& aItems)
{
    auto menu = std::make_unique<wxMenu>();
    for (const STableMenuItem& item : aItems)
    {
        if (item.id == 0)
        {
            menu->AppendSeparator();
            continue;
        }
        wxMenuItem* added = item.checked ? menu->AppendCheckItem(item.id, ToWx(item.text))
                                         : menu->Append(item.id, ToWx(item.text));
        if (item.checked)
            added->Check(true);
        added->Enable(item.enabled);
    }
    return menu;
}

wxPoint CTableVariantBase::ClientPointOf(const wxMouseEvent& aEvent) const
{
    return aEvent.GetPosition() + CellWindowOf(aEvent)->GetPosition();
}

SCellRef CTableVariantBase::HitOf(const wxMouseEvent& aEvent) const
{
    return CellFromPoint(ClientPointOf(aEvent));
}

SCellRef CTableVariantBase::ClickedCellOf(const wxMouseEvent& aEvent, bool aDropFixedRow) const
{
    return ClickedCell(HitOf(aEvent), GetRowCount(), GetFixedRowCount(), aDropFixedRow);
}

ETableKey CTableVariantBase::KeyOf(const wxKeyEvent& aEvent)
{
    switch (aEvent.GetKeyCode())
    {
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: return ETableKey::Insert;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return ETableKey::Delete;
    case 'C':
    case 'c': return ETableKey::C;
    case 'V':
    case 'v': return ETableKey::V;
    default: return ETableKey::Other;
    }
}

void CTableVariantBase::ApplyKeyAction(const STableKeyAction& aAction, wxKeyEvent& aEvent)
{
    if (!aAction.consumed)
    {
        aEvent.Skip();
        return;
    }
    if (aAction.code)
    {
        const SCellRef focus = GetFocusCell();
        NotifyListener(aAction.code, focus.row, focus.col);
    }
}

void CTableVariantBase::HighlightRow(int aRow, bool aKeepButtons)
{
    if (aRow < 0 || aRow >= GetRowCount())
        return;
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        CGridCell* cell = GetCell(aRow, c);
        if (cell && !(aKeepButtons && cell->IsButtonCell()))
            cell->m_bkColour = HighlightColour;
    }
    Redraw();
}

void CTableVariantBase::RemoveHighlight(bool aKeepButtons)
{
    if (m_clicked.row < 0 || m_clicked.row >= GetRowCount())
        return;
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        CGridCell* cell = GetCell(m_clicked.row, c);
        if (cell && !(aKeepButtons && cell->IsButtonCell()))
            cell->m_bkColour = CLR_DEFAULT;
    }
    Redraw();
}

void CTableVariantBase::ClearDataRowColours()
{
    for (int r = 1; r < GetRowCount(); ++r)
    {
        for (int c = 0; c < GetColumnCount(); ++c)
        {
            CGridCell* cell = GetCell(r, c);
            if (cell && !cell->IsButtonCell())
                cell->m_bkColour = CLR_DEFAULT;
        }
    }
}

void CTableVariantBase::StopSelection()
{
    EnableCellSelection(false);
}

// ---------------------------------------------------------------------------------------------
// CGridCtrlEx

CGridCtrlEx::CGridCtrlEx(int aRows, int aCols, int aFixedRows, int aFixedCols)
    : CTableVariantBase(aRows, aCols, aFixedRows, aFixedCols)
{
    Bind(wxEVT_MENU, &CGridCtrlEx::onRowCommand, this, ID_TABLE_ADD_ROW, ID_TABLE_RESET_ROWS);
}

std::unique_ptr<wxMenu> CGridCtrlEx::BuildRowMenu() const
{
    return MakeMenu(TableMenuItems(m_menuId));
}

void CGridCtrlEx::OnGridRightDown(wxMouseEvent& aEvent)
{
    RemoveHighlight(false);
    const SCellRef cell = ClickedCellOf(aEvent, false);
    if (cell.row == 0)
        return;
    m_clicked = cell;
    HighlightRow(cell.row, false);
    std::unique_ptr<wxMenu> menu = BuildRowMenu();
    if (menu->GetMenuItemCount() > 0)
        ShowMenu(*menu, ClientPointOf(aEvent));
}

void CGridCtrlEx::OnGridLeftDown(wxMouseEvent& aEvent)
{
    RemoveHighlight(false);
    aEvent.Skip();
}

void CGridCtrlEx::OnGridKeyDown(wxKeyEvent& aEvent)
{
    RemoveHighlight(false);
    aEvent.Skip();
}

void CGridCtrlEx::onRowCommand(wxCommandEvent& aEvent)
{
    const int message = aEvent.GetId() == ID_TABLE_ACTIVATE_ROW ? 0 : RowCommandMessage(aEvent.GetId());
    if (message == 0)
    {
        aEvent.Skip();
        return;
    }
    // What was typed is taken before the focus moves to the clicked row.
    if (ITableListener* listener = ListenerMayAct())
    {
        SetFocusCell(m_clicked.row, m_clicked.col);
        listener->OnTableMessage(GetId(), message, m_tag);
    }
    RemoveHighlight(false);
    m_clicked = {};
}

// ---------------------------------------------------------------------------------------------
// CInitAustenitTable

CInitAustenitTable::CInitAustenitTable(int aRows, int aCols, int aFixedRows, int aFixedCols)
    : CTableVariantBase(aRows, aCols, aFixedRows, aFixedCols)
{
    Bind(wxEVT_MENU, &CInitAustenitTable::onCommand, this);
}

void CInitAustenitTable::OnGridRightDown(wxMouseEvent& aEvent)
{
    if (m_items.empty())
    {
        aEvent.Skip();
        return;
    }
    m_clicked = HitOf(aEvent);
    std::unique_ptr<wxMenu> menu = BuildRowMenu();
    ShowMenu(*menu, ClientPointOf(aEvent));
}

void CInitAustenitTable::onCommand(wxCommandEvent& aEvent)
{
    for (const STableMenuItem& item : m_items)
        if (item.id != 0 && item.id == aEvent.GetId())
        {
            if (ITableListener* listener = ListenerMayAct())
                listener->OnTableCommand(GetId(), item.id, m_clicked.row, m_clicked.col);
            return;
        }
    aEvent.Skip();
}

// ---------------------------------------------------------------------------------------------
// CHardnessTable

CHardnessTable::CHardnessTable(int aRows, int aCols, int aFixedRows, int aFixedCols)
    : CTableVariantBase(aRows, aCols, aFixedRows, aFixedCols)
{
    Bind(wxEVT_MENU, &CHardnessTable::onCopy, this, ID_TABLE_COPY);
}

std::unique_ptr<wxMenu> CHardnessTable::BuildCopyMenu() const
{
    return MakeMenu(TableMenuItems(MENU_HARDNESS_COPY));
}

void CHardnessTable::OnGridKeyDown(wxKeyEvent& aEvent)
{
    ApplyKeyAction(HardnessTableKey(KeyOf(aEvent), aEvent.ControlDown()), aEvent);
}

void CHardnessTable::OnGridRightDown(wxMouseEvent& aEvent)
{
    StopSelection();
    m_clicked = HitOf(aEvent);
    std::unique_ptr<wxMenu> menu = BuildCopyMenu();
    ShowMenu(*menu, ClientPointOf(aEvent));
}

void CHardnessTable::onCopy(wxCommandEvent&)
{
    if (ITableListener* listener = ListenerMayAct())
    {
        SetFocusCell(m_clicked.row, m_clicked.col);
        listener->OnTableMessage(GetId(), TM_COPY, 0);
    }
    if (m_clicked.row > 0 && m_clicked.col != -1 && m_clicked.row < GetRowCount())
    {
        CGridCell* cell = GetCell(m_clicked.row, m_clicked.col);
        if (cell && !cell->IsButtonCell())
            cell->m_bkColour = CLR_DEFAULT;
    }
    Redraw();
    m_clicked = {};
}

// ---------------------------------------------------------------------------------------------
// CZEBTableCtrl

CZEBTableCtrl::CZEBTableCtrl(int aRows, int aCols, int aFixedRows, int aFixedCols)
    : CTableCtrlEx(aRows, aCols, aFixedRows, aFixedCols)
{
}

void CZEBTableCtrl::OnGridCreated()
{
    EnableCellSelection(false);
    SetDefaultCellBackgroundColour(*wxWHITE);
    GetGridWindow()->SetBackgroundColour(*wxWHITE);
}

bool CZEBTableCtrl::SetCellEditable(int aRow, int aCol, bool aEditable)
{
    if (CGridCell* cell = GetCell(aRow, aCol))
    {
        if (aEditable)
            cell->m_state &= ~TIS_READONLY;
        else
            cell->m_state |= TIS_READONLY;
        CellChanged(aRow, aCol);
    }
    return true;
}

bool CZEBTableCtrl::GetCurrentCell(int& aRow, int& aCol) const
{
    const SCellRef focus = GetFocusCell();
    if (focus.row < 0 || focus.col < 0)
        return false;
    aRow = focus.row;
    aCol = focus.col;
    return true;
}

bool CZEBTableCtrl::GetCellValue(int aRow, int aCol, double& aValue) const
{
    STableItem item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_VALUE;
    if (!GetItem(&item))
        return false;
    aValue = item.value.realValue;
    return true;
}

double CZEBTableCtrl::GetCellDouble(int aRow, int aCol) const
{
    double value = 0.0;
    return GetCellValue(aRow, aCol, value) ? value : 0.0;
}

std::optional<LOGFONT> CZEBTableCtrl::parentFont() const
{
    const wxWindow* parent = GetParent();
    if (!parent || !parent->GetFont().IsOk())
        return std::nullopt;
    return LogFontFromFont(parent->GetFont());
}

void CZEBTableCtrl::growRow(int aRow, int aCol)
{
    if (!GetGridWindow())
        return;
    const CSize extent = GetCellTextExtent(aRow, aCol);
    if (extent.cy > GetRowHeight(aRow))
        SetRowHeight(aRow, extent.cy);
}

bool CZEBTableCtrl::SetCellDouble(int aRow, int aCol, double aValue)
{
    STableItem item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_VALUE | TIF_FORMAT;
    item.value = STableCellValue::Real(aValue, 5);
    item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (const std::optional<LOGFONT> font = parentFont())
    {
        item.mask |= TIF_FONT;
        item.font = *font;
    }
    if (!SetItem(&item))
        return false;
    growRow(aRow, aCol);
    return true;
}

bool CZEBTableCtrl::SetCellText(int aRow, int aCol, const CString& aText, unsigned aFormat)
{
    STableItem item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_TEXT | TIF_FORMAT;
    item.text = aText;
    item.format = aFormat;
    if (const std::optional<LOGFONT> font = parentFont())
    {
        item.mask |= TIF_FONT;
        item.font = *font;
        if (IsCellFixed(aRow, aCol))
            item.font.lfWeight = FW_BOLD;
    }
    if (!SetItem(&item))
        return false;
    growRow(aRow, aCol);
    return true;
}

bool CZEBTableCtrl::SetCellRange(int aRow, int aCol, double aMin, double aMax)
{
    STableItem item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_VALUE;
    if (!GetItem(&item))
        return false;
    item.value.check = 1;
    item.value.realMin = aMin;
    item.value.realMax = aMax;
    return SetItem(&item);
}

bool CZEBTableCtrl::SetRowColour(int aRow, COLORREF aColour, bool aIncludeFixed)
{
    if (GetColumnCount() == 0)
        return false;
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        CGridCell* cell = GetCell(aRow, c);
        if (cell && (aIncludeFixed || !IsCellFixed(aRow, c)))
            cell->m_bkColour = aColour;
    }
    Redraw();
    return true;
}

CSize CZEBTableCtrl::GetCellTextExtent(int aRow, int aCol) const
{
    const CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return {};
    wxClientDC dc(const_cast<CZEBTableCtrl*>(this));
    dc.SetFont(cell->m_font ? FontFromLogFont(*cell->m_font) : GetDefaultCellFont());
    const int            lineHeight = dc.GetCharHeight();
    std::vector<CSize>   sizes;
    for (const CString& line : SplitCellLines(cell->m_text))
    {
        const wxSize size = dc.GetTextExtent(ToWx(line));
        sizes.push_back({size.GetWidth(), std::max(size.GetHeight(), lineHeight)});
    }
    if (sizes.size() == 1)
        return {sizes[0].cx + 2 * cell->m_margin, sizes[0].cy + 2 * cell->m_margin};
    return MultiLineTextExtent(sizes, cell->m_margin);
}

void CZEBTableCtrl::sendContext(const wxPoint& aScreenPoint)
{
    const SCellRef hit = CellFromScreen(aScreenPoint);
    const wxRect   window = GetScreenRect();
    const STableContext context =
        MakeTableContext(hit, CPoint(aScreenPoint.x, aScreenPoint.y),
                         CRect(window.GetLeft(), window.GetTop(), window.GetRight() + 1, window.GetBottom() + 1));
    if (ITableListener* listener = ListenerMayAct())
        listener->OnTableContextMenu(GetId(), context);
}

void CZEBTableCtrl::OnGridRightDown(wxMouseEvent& aEvent)
{
    sendContext(CellWindowOf(aEvent)->ClientToScreen(aEvent.GetPosition()));
}

void CZEBTableCtrl::OnGridKeyDown(wxKeyEvent& aEvent)
{
    // The menu key and Shift+F10 ask for the context menu; GTK would otherwise keep them.
    if (aEvent.GetKeyCode() == WXK_MENU || aEvent.GetKeyCode() == WXK_WINDOWS_MENU ||
        (aEvent.GetKeyCode() == WXK_F10 && aEvent.GetModifiers() == wxMOD_SHIFT))
    {
        sendContext(wxDefaultPosition);
        return;
    }
    aEvent.Skip();
}

void CZEBTableCtrl::OnGridContextMenu(wxContextMenuEvent& aEvent)
{
    sendContext(aEvent.GetPosition());
}

// ---------------------------------------------------------------------------------------------
// CPopupMenuTable, CTableEx, CTableHardCalc

CPopupMenuTable::CPopupMenuTable(int aRows, int aCols, int aFixedRows, int aFixedCols)
    : CTableVariantBase(aRows, aCols, aFixedRows, aFixedCols)
{
    Bind(wxEVT_MENU, &CPopupMenuTable::onCommand, this);
}

bool CPopupMenuTable::SetPopupMenu(wxMenu* aMenu)
{
    m_menu = aMenu;
    if (aMenu)
    {
        for (const wxMenuItem* item : aMenu->GetMenuItems())
            if (!item->IsSeparator() && !item->IsSubMenu())
                m_commandIds.push_back(item->GetId());
    }
    return true;
}

void CPopupMenuTable::OnGridKeyDown(wxKeyEvent& aEvent)
{
    ApplyKeyAction(TableExKey(KeyOf(aEvent), aEvent.ShiftDown(), aEvent.ControlDown()), aEvent);
}

bool CPopupMenuTable::CtrlClick(wxMouseEvent& aEvent)
{
    if (!aEvent.ControlDown())
        return false;
    m_clicked = ClickedCellOf(aEvent, true);
    NotifyListener(TN_CTRL_CLICK, m_clicked.row, m_clicked.col);
    return true;
}

void CPopupMenuTable::onCommand(wxCommandEvent& aEvent)
{
    if (std::find(m_commandIds.begin(), m_commandIds.end(), aEvent.GetId()) == m_commandIds.end())
    {
        aEvent.Skip();
        return;
    }
    if (ITableListener* listener = ListenerMayAct())
        listener->OnTableCommand(GetId(), aEvent.GetId(), m_clicked.row, m_clicked.col);
    AfterCommand();
}

void CTableEx::OnGridRightDown(wxMouseEvent& aEvent)
{
    StopSelection();
    if (aEvent.ControlDown())
    {
        Redraw();
        return;
    }
    ClearDataRowColours();
    m_clicked = ClickedCellOf(aEvent, true);
    HighlightRow(m_clicked.row, true);
    Redraw();
    NotifyListener(TN_RIGHT_CLICK, m_clicked.row, m_clicked.col);
    // The page may hand over another menu while it hears the click.
    if (m_menu)
        ShowMenu(*m_menu, ClientPointOf(aEvent));
}

void CTableEx::OnGridLeftDown(wxMouseEvent& aEvent)
{
    if (CtrlClick(aEvent))
        return;
    ClearDataRowColours();
    Redraw();
    aEvent.Skip();
}

void CTableEx::OnGridKillFocus(wxFocusEvent& aEvent)
{
    RemoveHighlight(true);
    aEvent.Skip();
}

void CTableEx::AfterCommand()
{
    RemoveHighlight(true);
    m_clicked = {};
}

void CTableHardCalc::OnGridRightDown(wxMouseEvent& aEvent)
{
    StopSelection();
    if (aEvent.ControlDown())
    {
        Redraw();
        return;
    }
    SCellRef cell = HitOf(aEvent);
    if (cell.row == -1 || cell.col == -1)
        return;
    if (cell.row < GetFixedRowCount())
        cell = {};
    m_clicked = cell;
    NotifyListener(TN_RIGHT_CLICK, cell.row, cell.col);
    if (m_menu)
        ShowMenu(*m_menu, ClientPointOf(aEvent));
}

void CTableHardCalc::OnGridLeftDown(wxMouseEvent& aEvent)
{
    if (CtrlClick(aEvent))
        return;
    m_clicked = HitOf(aEvent);
    m_columnZeroFlag = HardCalcColumnFlag(m_columnZeroFlag, m_clicked.col);
    Redraw();
    aEvent.Skip();
}

void CTableHardCalc::OnGridKillFocus(wxFocusEvent&)
{
    // Keeps the highlight and the remembered cell while the page's controls have the focus.
}

int CTableHardCalc::SaveScrollPos()
{
    int x = 0;
    GetViewStart(&x, &m_scrollPos);
    return m_scrollPos;
}

void CTableHardCalc::RestoreScrollPos()
{
    Scroll(-1, m_scrollPos);
}

void CTableHardCalc::ScrollToEnd()
{
    m_scrollPos = std::max(0, GetScrollRange(wxVERTICAL) - GetScrollThumb(wxVERTICAL));
    Scroll(-1, m_scrollPos);
}

// ---------------------------------------------------------------------------------------------
// CTemperingTableCtrlEx

CTemperingTableCtrlEx::CTemperingTableCtrlEx() : CTableVariantBase(0, 0, 0, 0)
{
    Bind(wxEVT_MENU, &CTemperingTableCtrlEx::onRowCommand, this, ID_TABLE_ADD_ROW, ID_TABLE_ACTIVATE_ROW);
}

int CTemperingTableCtrlEx::activePoints() const
{
    return m_points ? m_points->ActivePointCount() : 0;
}

std::optional<bool> CTemperingTableCtrlEx::pointActive(int aRow) const
{
    const int point = aRow - 1;
    if (!m_points || aRow < GetFixedRowCount() || point < 0 || point >= m_points->PointCount())
        return std::nullopt;
    return m_points->IsPointActive(point);
}

std::unique_ptr<wxMenu> CTemperingTableCtrlEx::BuildRowMenu() const
{
    return MakeMenu(TemperingMenuItems(activePoints(), m_rowLimit, pointActive(m_clicked.row).value_or(false)));
}

void CTemperingTableCtrlEx::OnGridKeyDown(wxKeyEvent& aEvent)
{
    const SCellRef focus = GetFocusCell();
    ApplyKeyAction(
        TemperingTableKey(KeyOf(aEvent), aEvent.ControlDown(), activePoints(), m_rowLimit, pointActive(focus.row)),
        aEvent);
}

void CTemperingTableCtrlEx::OnGridRightDown(wxMouseEvent& aEvent)
{
    RemoveHighlight(false);
    const SCellRef cell = ClickedCellOf(aEvent, false);
    if (!m_menuEnabled || cell.row == 0)
        return;
    m_clicked = cell;
    HighlightRow(cell.row, false);
    std::unique_ptr<wxMenu> menu = BuildRowMenu();
    ShowMenu(*menu, ClientPointOf(aEvent));
}

void CTemperingTableCtrlEx::OnGridLeftDown(wxMouseEvent& aEvent)
{
    RemoveHighlight(false);
    if (aEvent.ControlDown())
    {
        m_clicked = ClickedCellOf(aEvent, true);
        NotifyListener(TN_CTRL_CLICK, m_clicked.row, m_clicked.col);
        return;
    }
    ClearDataRowColours();
    Redraw();
    aEvent.Skip();
}

void CTemperingTableCtrlEx::onRowCommand(wxCommandEvent& aEvent)
{
    const int message = RowCommandMessage(aEvent.GetId());
    if (message == 0)
    {
        aEvent.Skip();
        return;
    }
    // What was typed is taken before the focus moves to the clicked row.
    if (ITableListener* listener = ListenerMayAct())
    {
        SetFocusCell(m_clicked.row, m_clicked.col);
        listener->OnTableMessage(GetId(), message, m_tag);
    }
    RemoveHighlight(false);
    m_clicked = {};
}
