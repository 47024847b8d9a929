#include "ui/table/gridctrl.h"

#include "ui/draw/wxtext.h"
#include "ui/action/actiongate.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablerules.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

namespace
{
/// Background of a cell as wxGrid draws it (selection aside).
void drawBackground(wxGridCellAttr& aAttr, wxDC& aDc, const wxRect& aRect)
{
    aDc.SetBrush(wxBrush(aAttr.GetBackgroundColour()));
    aDc.SetPen(*wxTRANSPARENT_PEN);
    aDc.DrawRectangle(aRect);
}

/// A check box centred in the cell.
class CCheckCellRenderer : public wxGridCellRenderer
{
public:
    CCheckCellRenderer(bool aChecked, const wxString& aText) : m_checked(aChecked), m_text(aText) {}
    void Draw(wxGrid& aGrid, wxGridCellAttr& aAttr, wxDC& aDc, const wxRect& aRect, int, int, bool) override
    {
        drawBackground(aAttr, aDc, aRect);
        const wxSize box = wxRendererNative::Get().GetCheckBoxSize(&aGrid);
        // A box with a text stands at the left with its text after it; a box alone is centred.
        const int    left = m_text.empty() ? aRect.x + (aRect.width - box.x) / 2 : aRect.x + 3;
        const wxRect where(left, aRect.y + (aRect.height - box.y) / 2, box.x, box.y);
        wxRendererNative::Get().DrawCheckBox(&aGrid, aDc, where, m_checked ? static_cast<int>(wxCONTROL_CHECKED) : 0);
        if (m_text.empty())
            return;
        aDc.SetFont(aAttr.GetFont());
        aDc.SetTextForeground(aAttr.GetTextColour());
        const wxRect text(where.GetRight() + 4, aRect.y, std::max(0, aRect.GetRight() - where.GetRight() - 4), aRect.height);
        aGrid.DrawTextRectangle(aDc, m_text, text, wxALIGN_LEFT, wxALIGN_CENTRE);
    }
    wxSize GetBestSize(wxGrid& aGrid, wxGridCellAttr&, wxDC&, int, int) override
    {
        return wxRendererNative::Get().GetCheckBoxSize(&aGrid) + wxSize(6, 6);
    }
    wxGridCellRenderer* Clone() const override { return new CCheckCellRenderer(m_checked, m_text); }

private:
    bool     m_checked;
    wxString m_text;
};

/// A radio button centred in the cell.
class CRadioCellRenderer : public wxGridCellRenderer
{
public:
    explicit CRadioCellRenderer(bool aChecked) : m_checked(aChecked) {}
    void Draw(wxGrid& aGrid, wxGridCellAttr& aAttr, wxDC& aDc, const wxRect& aRect, int, int, bool) override
    {
        drawBackground(aAttr, aDc, aRect);
        const wxSize box = wxRendererNative::Get().GetCheckBoxSize(&aGrid);
        const wxRect where(aRect.x + (aRect.width - box.x) / 2, aRect.y + (aRect.height - box.y) / 2, box.x, box.y);
        wxRendererNative::Get().DrawRadioBitmap(&aGrid, aDc, where, m_checked ? static_cast<int>(wxCONTROL_CHECKED) : 0);
    }
    wxSize GetBestSize(wxGrid& aGrid, wxGridCellAttr&, wxDC&, int, int) override
    {
        return wxRendererNative::Get().GetCheckBoxSize(&aGrid) + wxSize(6, 6);
    }
    wxGridCellRenderer* Clone() const override { return new CRadioCellRenderer(m_checked); }

private:
    bool m_checked;
};

/// A push button filling the cell but for a small border, with the cell's text centred on it.
class CButtonCellRenderer : public wxGridCellRenderer
{
public:
    explicit CButtonCellRenderer(const wxString& aLabel) : m_label(aLabel) {}
    void Draw(wxGrid& aGrid, wxGridCellAttr& aAttr, wxDC& aDc, const wxRect& aRect, int, int, bool) override
    {
        drawBackground(aAttr, aDc, aRect);
        const wxRect face = aRect.Deflate(2, 1);
        wxRendererNative::Get().DrawPushButton(&aGrid, aDc, face, 0);
        aDc.SetFont(aAttr.GetFont());
        aDc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        aDc.DrawLabel(m_label, face, wxALIGN_CENTRE);
    }
    wxSize GetBestSize(wxGrid&, wxGridCellAttr& aAttr, wxDC& aDc, int, int) override
    {
        aDc.SetFont(aAttr.GetFont());
        return aDc.GetTextExtent(m_label) + wxSize(16, 8);
    }
    wxGridCellRenderer* Clone() const override { return new CButtonCellRenderer(m_label); }

private:
    wxString m_label;
};

/// The tree column: dotted lines in the line colour, indented by level, and for a head row
/// a box with "+" (closed) or "-" (open).
class CTreeCellRenderer : public wxGridCellRenderer
{
public:
    explicit CTreeCellRenderer(const CGridTreeCellBaseEx& aCell)
        : m_level(aCell.m_level), m_children(aCell.m_hasChildren), m_open(aCell.m_expanded),
          m_colour(ColourFromColorRef(aCell.m_lineColour))
    {
    }
    void Draw(wxGrid&, wxGridCellAttr& aAttr, wxDC& aDc, const wxRect& aRect, int, int, bool) override
    {
        drawBackground(aAttr, aDc, aRect);
        const int step = 12;
        const int x = aRect.x + 4 + step * std::max(0, m_level - 1) + step / 2;
        const int y = aRect.y + aRect.height / 2;
        aDc.SetPen(wxPen(m_colour, 1, wxPENSTYLE_DOT));
        if (m_level >= 2)
        {
            aDc.DrawLine(x - step, aRect.y, x - step, aRect.GetBottom() + 1);
            aDc.DrawLine(x - step, y, x + 2, y);
        }
        if (!m_children)
            return;
        if (m_open)
            aDc.DrawLine(x, y, x, aRect.GetBottom() + 1);
        const int half = 4;
        aDc.SetPen(wxPen(m_colour));
        aDc.SetBrush(*wxWHITE_BRUSH);
        aDc.DrawRectangle(x - half, y - half, 2 * half + 1, 2 * half + 1);
        aDc.SetPen(wxPen(*wxBLACK));
        aDc.DrawLine(x - 2, y, x + 3, y);
        if (!m_open)
            aDc.DrawLine(x, y - 2, x, y + 3);
    }
    wxSize GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) override { return wxSize(16 + 12 * m_level, 16); }
    wxGridCellRenderer* Clone() const override { return new CTreeCellRenderer(*this); }

private:
    int      m_level;
    bool     m_children;
    bool     m_open;
    wxColour m_colour;
};

/// The in-place editor of text cells. A character typed on a cell starts a new text, as in a
/// spreadsheet; F2, a double click or a click on the focus cell edit the old one, with the
/// caret at its end (Backspace and Delete start as wx starts them).
class CCellTextEditor : public wxGridCellTextEditor
{
public:
    void BeginEdit(int aRow, int aCol, wxGrid* aGrid) override
    {
        wxGridCellTextEditor::BeginEdit(aRow, aCol, aGrid);
        Text()->SetInsertionPointEnd();
    }
    void StartingKey(wxKeyEvent& aEvent) override
    {
        const wxChar typed = aEvent.GetUnicodeKey();
        if (typed == WXK_NONE || typed < WXK_SPACE || typed == WXK_DELETE)
        {
            wxGridCellTextEditor::StartingKey(aEvent);
            return;
        }
        Text()->ChangeValue(wxString(typed));
        Text()->SetInsertionPointEnd();
    }
    wxGridCellEditor* Clone() const override { return new CCellTextEditor; }
};
} // namespace

wxColour ColourFromColorRef(COLORREF aColour, const wxColour& aDefault)
{
    if (aColour == CLR_DEFAULT)
        return aDefault;
    return ToWxColour(aColour);
}

COLORREF ColorRefFromColour(const wxColour& aColour)
{
    if (!aColour.IsOk())
        return CLR_DEFAULT;
    return FromWxColour(aColour);
}

/// The grid's view of a CTableCells store: texts, and attributes made from the cells' looks.
class CGridTable : public wxGridTableBase
{
public:
    explicit CGridTable(std::shared_ptr<CTableCells> aCells) : m_cells(std::move(aCells)) {}

    int GetNumberRows() override { return m_cells->GetRowCount(); }
    int GetNumberCols() override { return m_cells->GetColumnCount(); }

    wxString GetValue(int aRow, int aCol) override
    {
        const CGridCell* cell = m_cells->GetCell(aRow, aCol);
        if (!cell)
            return wxString();
        const auto* grid = aRow == 0 ? dynamic_cast<const CGridCtrl*>(GetView()) : nullptr;
        return ToWx(grid ? grid->shownHeaderText(aCol, cell->m_text) : cell->m_text);
    }

    void SetValue(int aRow, int aCol, const wxString& aValue) override
    {
        if (CGridCell* cell = m_cells->GetCell(aRow, aCol))
            cell->m_text = FromWx(aValue);
    }

    wxGridCellAttr* GetAttr(int aRow, int aCol, wxGridCellAttr::wxAttrKind) override
    {
        const CGridCell* cell = m_cells->GetCell(aRow, aCol);
        if (!cell)
            return nullptr;
        const bool fixed = m_cells->IsFixed(aRow, aCol);
        auto*      attr = new wxGridCellAttr;
        if (cell->m_bkColour != CLR_DEFAULT)
            attr->SetBackgroundColour(ColourFromColorRef(cell->m_bkColour));
        else if (fixed)
            attr->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        if (cell->m_fgColour != CLR_DEFAULT)
            attr->SetTextColour(ColourFromColorRef(cell->m_fgColour));
        if (cell->m_font)
            attr->SetFont(fontOf(*cell->m_font));
        const std::uint32_t f = cell->m_format;
        const int h = (f & DT_CENTER) ? wxALIGN_CENTRE : (f & DT_RIGHT) ? wxALIGN_RIGHT : wxALIGN_LEFT;
        const int v = (f & DT_VCENTER) ? wxALIGN_CENTRE : (f & DT_BOTTOM) ? wxALIGN_BOTTOM : wxALIGN_TOP;
        attr->SetAlignment(h, v);
        if (f & DT_WORDBREAK)
            attr->SetRenderer(new wxGridCellAutoWrapStringRenderer);
        const auto* grid = dynamic_cast<const CGridCtrl*>(GetView());
        if (wxGridCellRenderer* own = grid ? grid->CreateCellRenderer(aRow, aCol, *cell) : nullptr)
        {
            attr->SetRenderer(own);
            attr->SetReadOnly();
        }
        else if (const auto* radio = dynamic_cast<const CGridRadioCell*>(cell))
        {
            attr->SetRenderer(new CRadioCellRenderer(radio->m_checked));
            attr->SetReadOnly();
        }
        else if (const auto* check = dynamic_cast<const CGridCheckCell*>(cell))
        {
            attr->SetRenderer(new CCheckCellRenderer(check->m_checked, ToWx(check->m_text)));
            attr->SetReadOnly();
        }
        else if (const auto* tree = dynamic_cast<const CGridTreeCellBaseEx*>(cell))
        {
            attr->SetRenderer(new CTreeCellRenderer(*tree));
            attr->SetReadOnly();
        }
        else if (dynamic_cast<const CGridButtonCell*>(cell))
        {
            attr->SetRenderer(new CButtonCellRenderer(ToWx(cell->m_text)));
            attr->SetReadOnly();
        }
        if (fixed || (cell->m_state & TIS_READONLY))
            attr->SetReadOnly();
        return attr;
    }

    // Row and column changes through wxGrid's own operations.
    bool AppendRows(size_t aCount) override
    {
        m_cells->SetRowCount(m_cells->GetRowCount() + static_cast<int>(aCount));
        notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(aCount));
        return true;
    }

    bool InsertRows(size_t aPos, size_t aCount) override
    {
        for (size_t i = 0; i < aCount; ++i)
            m_cells->InsertRow(static_cast<int>(aPos));
        notify(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(aPos), static_cast<int>(aCount));
        return true;
    }

    bool DeleteRows(size_t aPos, size_t aCount) override
    {
        const int pos = static_cast<int>(aPos);
        const int count = std::min(static_cast<int>(aCount), m_cells->GetRowCount() - pos);
        if (pos < 0 || count <= 0)
            return false;
        for (int i = 0; i < count; ++i)
            m_cells->DeleteRow(pos);
        notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, pos, count);
        return true;
    }

    bool AppendCols(size_t aCount) override
    {
        m_cells->SetColumnCount(m_cells->GetColumnCount() + static_cast<int>(aCount));
        notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(aCount));
        return true;
    }

    /// Only the last columns can go: the store keeps no column order of its own.
    bool DeleteCols(size_t aPos, size_t aCount) override
    {
        const int pos = static_cast<int>(aPos);
        const int count = static_cast<int>(aCount);
        if (pos < 0 || count <= 0 || pos + count != m_cells->GetColumnCount())
            return false;
        m_cells->SetColumnCount(pos);
        notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, pos, count);
        return true;
    }

private:
    void notify(int aId, int aFirst, int aSecond = -1)
    {
        if (wxGrid* grid = GetView())
        {
            wxGridTableMessage message(this, aId, aFirst, aSecond);
            grid->ProcessTableMessage(message);
            if (auto* table = dynamic_cast<CGridCtrl*>(grid))
                table->freezeHeaderRows();
        }
    }

    const wxFont& fontOf(const LOGFONT& aFont)
    {
        for (const auto& [log, font] : m_fonts)
            if (log == aFont)
                return font;
        if (m_fonts.size() > 64)
            m_fonts.clear();
        m_fonts.emplace_back(aFont, FontFromLogFont(aFont));
        return m_fonts.back().second;
    }

    std::shared_ptr<CTableCells>             m_cells;
    std::vector<std::pair<LOGFONT, wxFont>>  m_fonts;  ///< fonts made so far, by their record
};

CGridCtrl::CGridCtrl(int aRows, int aCols, int aFixedRows, int aFixedCols)
    : CGridCtrl(nullptr, aRows, aCols, aFixedRows, aFixedCols)
{
}

CGridCtrl::CGridCtrl(CTableCells::Factory aFactory, int aRows, int aCols, int aFixedRows, int aFixedCols)
    : m_cells(std::make_shared<CTableCells>())
{
    m_cells->SetCellFactory(std::move(aFactory));
    m_cells->SetRowCount(std::max(aRows, aFixedRows));
    m_cells->SetColumnCount(std::max(aCols, aFixedCols));
    m_cells->SetFixedRowCount(aFixedRows);
    m_cells->SetFixedColumnCount(aFixedCols);
}

CGridCtrl::~CGridCtrl()
{
    ReleaseOpenEdit(*this);
}

bool CGridCtrl::Create(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos, const wxSize& aSize, long aStyle)
{
    if (!wxGrid::Create(aParent, aId, aPos, aSize, aStyle))
        return false;
    m_table = new CGridTable(m_cells);
    SetTable(m_table, true, wxGridSelectCells);
    // Row 0 is the first row of the table: wx's own labels would number it again.
    SetRowLabelSize(0);
    SetColLabelSize(0);
    SetDefaultCellOverflow(false);
    SetDefaultEditor(new CCellTextEditor);
    DisableDragRowSize();
    m_cells->SetDefaultFont(LogFontFromFont(GetDefaultCellFont()));

    Bind(wxEVT_GRID_EDITOR_SHOWN, &CGridCtrl::onEditorShown, this);
    Bind(wxEVT_GRID_CELL_CHANGING, &CGridCtrl::onCellChanging, this);
    Bind(wxEVT_GRID_CELL_CHANGED, &CGridCtrl::onCellChanged, this);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnGridKeyDown(e); });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { OnGridContextMenu(e); });
    bindCellWindow(GetGridWindow());
    Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent& e) {
        if (m_headerMinHeight > 0)
            FitHeaderRow(m_headerMinHeight);
        e.Skip();
    });
    // The header rows can only stay in place once the window is tall enough to show them.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        freezeHeaderRows();
        e.Skip();
    });
    freezeHeaderRows();
    UseOpenEdit(*this);
    OnGridCreated();
    return true;
}

void CGridCtrl::bindCellWindow(wxWindow* aCells)
{
    aCells->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnGridRightDown(e); });
    // A click refused by what was typed goes no further: the grid keeps its cursor.
    aCells->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        if (onButtonCellClick(e))
            OnGridLeftDown(e);
    });
    // A second quick click on a check box or tree box counts as a click of its own.
    aCells->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        if (onButtonCellClick(e))
            e.Skip();
    });
    aCells->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { OnGridKillFocus(e); });
}

wxWindow* CGridCtrl::CellWindowOf(const wxMouseEvent& aEvent) const
{
    auto* window = dynamic_cast<wxWindow*>(aEvent.GetEventObject());
    return window ? window : GetGridWindow();
}

int CGridCtrl::GetRowCount() const
{
    return m_cells->GetRowCount();
}

int CGridCtrl::GetColumnCount() const
{
    return m_cells->GetColumnCount();
}

int CGridCtrl::GetFixedRowCount() const
{
    return m_cells->GetFixedRowCount();
}

int CGridCtrl::GetFixedColumnCount() const
{
    return m_cells->GetFixedColumnCount();
}

bool CGridCtrl::SetRowCount(int aRows)
{
    aRows = std::max(aRows, 0);
    const int old = GetRowCount();
    if (!m_table)
    {
        m_cells->SetRowCount(aRows);
        return true;
    }
    if (aRows > old)
        return AppendRows(aRows - old);
    if (aRows < old)
        return DeleteRows(aRows, old - aRows);
    return true;
}

bool CGridCtrl::SetColumnCount(int aColumns)
{
    aColumns = std::max(aColumns, 0);
    const int old = GetColumnCount();
    if (!m_table)
    {
        m_cells->SetColumnCount(aColumns);
        return true;
    }
    if (aColumns > old)
        return AppendCols(aColumns - old);
    if (aColumns < old)
        return DeleteCols(aColumns, old - aColumns);
    return true;
}

bool CGridCtrl::SetFixedRowCount(int aRows)
{
    aRows = std::max(aRows, 0);
    if (aRows > GetRowCount())
        SetRowCount(aRows);
    m_cells->SetFixedRowCount(aRows);
    freezeHeaderRows();
    Redraw();
    return true;
}

void CGridCtrl::freezeHeaderRows()
{
    if (!m_table)
        return;
    // wx keeps at least one row scrolling and refuses a frozen part taller than the window;
    // such a grid scrolls whole until its shape or size allows it.
    const int rows = std::clamp(GetFixedRowCount(), 0, std::max(GetRowCount() - 1, 0));
    if (rows != GetNumberFrozenRows())
        FreezeTo(rows, 0);
    // wx makes the frozen rows' window when it first freezes and deletes it on thawing.
    wxWindow* frozen = GetFrozenRowGridWindow();
    if (frozen && frozen != m_frozenRowsBound)
        bindCellWindow(frozen);
    m_frozenRowsBound = frozen;
}

bool CGridCtrl::SetFixedColumnCount(int aColumns)
{
    aColumns = std::max(aColumns, 0);
    if (aColumns > GetColumnCount())
        SetColumnCount(aColumns);
    m_cells->SetFixedColumnCount(aColumns);
    Redraw();
    return true;
}

int CGridCtrl::InsertRow(int aRow)
{
    if (aRow < 0 || aRow > GetRowCount())
        aRow = GetRowCount();
    if (!m_table)
        return m_cells->InsertRow(aRow);
    return InsertRows(aRow, 1) ? aRow : -1;
}

bool CGridCtrl::DeleteRow(int aRow)
{
    if (aRow < 0 || aRow >= GetRowCount())
        return false;
    if (!m_table)
        return m_cells->DeleteRow(aRow);
    return DeleteRows(aRow, 1);
}

void CGridCtrl::DeleteNonFixedRows()
{
    SetRowCount(GetFixedRowCount());
}

bool CGridCtrl::IsValid(int aRow, int aCol) const
{
    return m_cells->IsValid(aRow, aCol);
}

bool CGridCtrl::IsCellFixed(int aRow, int aCol) const
{
    return m_cells->IsFixed(aRow, aCol);
}

CGridCell* CGridCtrl::GetCell(int aRow, int aCol)
{
    return m_cells->GetCell(aRow, aCol);
}

const CGridCell* CGridCtrl::GetCell(int aRow, int aCol) const
{
    return m_cells->GetCell(aRow, aCol);
}

bool CGridCtrl::SetItem(const STableItem* aItem)
{
    if (!aItem || !m_cells->SetItem(*aItem))
        return false;
    CellChanged(aItem->row, aItem->col);
    return true;
}

bool CGridCtrl::GetItem(STableItem* aItem) const
{
    return aItem && m_cells->GetItem(*aItem);
}

std::vector<double> CGridCtrl::GetColumnReals(int aCol, int aFirstRow) const
{
    std::vector<double> values;
    for (int row = aFirstRow; row < GetRowCount(); ++row)
    {
        STableItem item;
        item.row = row;
        item.col = aCol;
        item.mask = TIF_VALUE;
        GetItem(&item);
        values.push_back(item.value.realValue);
    }
    return values;
}

bool CGridCtrl::SetItemText(int aRow, int aCol, const CString& aText)
{
    CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return false;
    cell->m_text = aText;
    CellChanged(aRow, aCol);
    return true;
}

CString CGridCtrl::GetItemText(int aRow, int aCol) const
{
    const CGridCell* cell = GetCell(aRow, aCol);
    return cell ? cell->m_text : CString();
}

CString CGridCtrl::GetItemEntryText(int aRow, int aCol) const
{
    return CellEntryText(Cells(), aRow, aCol);
}

bool CGridCtrl::SetItemState(int aRow, int aCol, std::uint32_t aState)
{
    CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return false;
    cell->m_state = aState;
    CellChanged(aRow, aCol);
    return true;
}

std::uint32_t CGridCtrl::GetItemState(int aRow, int aCol) const
{
    const CGridCell* cell = GetCell(aRow, aCol);
    return cell ? cell->m_state : 0;
}

void CGridCtrl::FitHeaderRow(int aMinHeight)
{
    // The string renderer leaves a pixel inside the cell's edges; one more keeps the text off
    // the grid lines.
    constexpr int kMargin = 2;
    m_headerMinHeight = aMinHeight;
    m_headerShown.clear();
    if (GetRowCount() < 1)
        return;
    wxClientDC dc(this);
    int        lines = 0;
    int        lineHeight = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        dc.SetFont(GetCellFont(0, c));
        const CString text = GetItemText(0, c);
        const CString shown = BreakHeaderText(text, GetColSize(c) - 2 * kMargin, [&dc](const std::wstring& aLine) {
            return static_cast<double>(dc.GetTextExtent(wxString(aLine)).x);
        });
        m_headerShown.emplace_back(text, shown);
        lines = std::max(lines, static_cast<int>(SplitCellLines(shown).size()));
        lineHeight = std::max(lineHeight, dc.GetCharHeight());
    }
    SetRowHeight(0, HeaderRowHeight(lines, lineHeight, kMargin, aMinHeight));
    Redraw();
}

CString CGridCtrl::shownHeaderText(int aCol, const CString& aText) const
{
    if (aCol >= 0 && aCol < static_cast<int>(m_headerShown.size()))
    {
        const auto& [original, shown] = m_headerShown[static_cast<std::size_t>(aCol)];
        if (original == aText)
            return shown;
    }
    return aText;
}

void CGridCtrl::SetHeaderAndRows(const std::vector<CString>& aTitles, int aRows, int aHeaderHeight)
{
    const int columns = static_cast<int>(aTitles.size());
    SetRowCount(aRows + 1);
    SetColumnCount(columns);
    SetFixedRowCount(1);
    SetRowHeight(0, aHeaderHeight);
    for (int col = 0; col < columns; ++col)
    {
        SetItemText(0, col, aTitles[static_cast<std::size_t>(col)]);
        SetItemFormat(0, col, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
}

bool CGridCtrl::SetItemFormat(int aRow, int aCol, std::uint32_t aFormat)
{
    CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return false;
    cell->m_format = aFormat;
    CellChanged(aRow, aCol);
    return true;
}

bool CGridCtrl::SetItemBkColour(int aRow, int aCol, COLORREF aColour)
{
    CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return false;
    cell->m_bkColour = aColour;
    CellChanged(aRow, aCol);
    return true;
}

bool CGridCtrl::SetItemFgColour(int aRow, int aCol, COLORREF aColour)
{
    CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return false;
    cell->m_fgColour = aColour;
    CellChanged(aRow, aCol);
    return true;
}

bool CGridCtrl::SetItemFont(int aRow, int aCol, const LOGFONT& aFont)
{
    CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return false;
    cell->m_font = aFont;
    CellChanged(aRow, aCol);
    return true;
}

bool CGridCtrl::SetItemData(int aRow, int aCol, std::intptr_t aData)
{
    CGridCell* cell = GetCell(aRow, aCol);
    if (!cell)
        return false;
    cell->m_param = aData;
    return true;
}

std::intptr_t CGridCtrl::GetItemData(int aRow, int aCol) const
{
    const CGridCell* cell = GetCell(aRow, aCol);
    return cell ? cell->m_param : 0;
}

LOGFONT CGridCtrl::GetTableFont() const
{
    return m_cells->GetDefaultFont();
}

SCellRef CGridCtrl::GetFocusCell() const
{
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    if (!IsValid(row, col))
        return {};
    return {row, col};
}

void CGridCtrl::SetFocusCell(int aRow, int aCol)
{
    if (m_table && IsValid(aRow, aCol))
        SetGridCursor(aRow, aCol);
}

SCellRef CGridCtrl::CellFromPoint(const wxPoint& aClientPoint) const
{
    if (!m_table)
        return {};
    // The header rows stand in a window of their own above the scrolled cells when frozen.
    wxGridWindow* part = DevicePosToGridWindow(aClientPoint);
    if (!part)
        part = m_gridWin;
    // Each part's window starts where the frozen rows and columns before it end.
    const wxPoint inCells = aClientPoint - windowOf(part)->GetPosition();
    const wxPoint logical = CalcGridWindowUnscrolledPosition(inCells + GetGridWindowOffset(part), part);
    SCellRef      cell;
    if (inCells.x >= 0 && inCells.y >= 0)
    {
        cell.row = YToRow(logical.y, false, part);
        cell.col = XToCol(logical.x, false, part);
    }
    if (cell.row < 0 || cell.row >= GetRowCount())
        cell.row = -1;
    if (cell.col < 0 || cell.col >= GetColumnCount())
        cell.col = -1;
    return cell;
}

SCellRef CGridCtrl::CellFromScreen(const wxPoint& aScreenPoint) const
{
    return CellFromPoint(ScreenToClient(aScreenPoint));
}

wxRect CGridCtrl::CellClientRect(int aRow, int aCol) const
{
    if (!m_table || !IsValid(aRow, aCol))
        return wxRect();
    const wxGridWindow* part = CellToGridWindow(aRow, aCol);
    wxRect              rect = CellToRect(aRow, aCol);
    rect.SetPosition(CalcGridWindowScrolledPosition(rect.GetPosition(), part) - GetGridWindowOffset(part) +
                     windowOf(part)->GetPosition());
    return rect;
}

wxWindow* CGridCtrl::windowOf(const wxGridWindow* aPart) const
{
    // wx names its cell windows by their part of the grid; only their window base is public.
    if (aPart == m_frozenRowGridWin)
        return GetFrozenRowGridWindow();
    if (aPart == m_frozenColGridWin)
        return GetFrozenColGridWindow();
    if (aPart == m_frozenCornerGridWin)
        return GetFrozenCornerGridWindow();
    return GetGridWindow();
}

void CGridCtrl::EnableCellSelection(bool aEnable)
{
    ClearSelection();
    SetSelectionMode(aEnable ? wxGridSelectCells : wxGridSelectNone);
}

void CGridCtrl::Redraw()
{
    if (!m_table)
        return;
    ClearAttrCache();
    ForceRefresh();
}

void CGridCtrl::CellChanged(int aRow, int aCol)
{
    if (!m_table)
        return;
    RefreshAttr(aRow, aCol);
    GetGridWindow()->Refresh();
}

void CGridCtrl::NotifyListener(int aCode, int aRow, int aCol)
{
    // A right click prepares the menu, whose command asks in its turn.
    if (m_listener && (aCode == TN_RIGHT_CLICK || TakeOpenEdits(this)))
        m_listener->OnTableNotify(GetId(), aCode, aRow, aCol);
}

ITableListener* CGridCtrl::ListenerMayAct()
{
    return m_listener && TakeOpenEdits(this) ? m_listener : nullptr;
}

void CGridCtrl::onEditorShown(wxGridEvent& aEvent)
{
    OnEditCell(aEvent.GetRow(), aEvent.GetCol());
    aEvent.Skip();
}

void CGridCtrl::onCellChanging(wxGridEvent& aEvent)
{
    if (!OnEndEditCell(aEvent.GetRow(), aEvent.GetCol(), FromWx(aEvent.GetString())))
    {
        m_entryRefused = true;
        m_refusalPending = true;
        aEvent.Veto();
        return;
    }
    aEvent.Skip();
}

bool CGridCtrl::IsLeavingTable() const
{
    if (m_takingOpenEdit)
        return true;
    for (const wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        if (focus == this)
            return false;
    return true;
}

void CGridCtrl::onCellChanged(wxGridEvent& aEvent)
{
    // The grid is still ending the edit (and may move its cursor for the key or click that
    // ended it): the owner hears of it once that is done, or when something acts first.
    const int row = aEvent.GetRow();
    const int col = aEvent.GetCol();
    m_endedEdits.push_back({{row, col}, GetItemText(row, col), IsLeavingTable()});
    CallAfter([this] { HandOnEndedEdits(); });
    aEvent.Skip();
}

bool CGridCtrl::HandOnEndedEdits()
{
    std::vector<SEndedEdit> ended;
    ended.swap(m_endedEdits);
    bool taken = true;
    for (const SEndedEdit& edit : ended)
    {
        if (!m_listener || m_listener->OnTableEndEdit(GetId(), edit.cell.row, edit.cell.col))
            continue;
        // Refused by the owner, which told why and shows what it holds again: the editor opens
        // again on the cell, with the text typed where the edit was left for an action.
        if (taken)
        {
            m_refusalPending = true;
            const SEndedEdit refused = edit;
            CallAfter([this, refused] {
                ReopenEditor(refused.cell.row, refused.cell.col,
                             refused.leftTable ? refused.typed : GetItemText(refused.cell.row, refused.cell.col));
            });
        }
        taken = false;
    }
    return taken;
}

bool CGridCtrl::HoldsOpenEdit() const
{
    return m_refusalPending || !m_endedEdits.empty() || (m_table && IsCellEditControlEnabled());
}

bool CGridCtrl::TakeOpenEdit()
{
    // An entry refused as the focus left the table, whose message or editor is still to come:
    // the click that took the focus from it acts before they do.
    if (m_refusalPending)
    {
        HandOnEndedEdits();
        return false;
    }
    m_entryRefused = false;
    if (m_table && IsCellEditControlEnabled())
    {
        m_takingOpenEdit = true;
        DisableCellEditControl();
        m_takingOpenEdit = false;
    }
    return HandOnEndedEdits() && !m_entryRefused;
}

void CGridCtrl::ReopenEditor(int aRow, int aCol, const CString& aText)
{
    m_refusalPending = false;
    if (!IsValid(aRow, aCol))
        return;
    SetFocusCell(aRow, aCol);
    MakeCellVisible(aRow, aCol);
    SetFocus();
    EnableCellEditControl();
    // The editor's text selected: the next key typed replaces it rather than joining it, so a
    // corrected entry never carries the refused digits along unseen. The cell itself keeps its
    // value until an entry is accepted.
    if (wxGridCellEditor* editor = GetCellEditor(aRow, aCol))
    {
        if (auto* text = dynamic_cast<wxTextEntry*>(editor->GetControl()); text && IsCellEditControlShown())
        {
            if (aText != GetItemText(aRow, aCol))
                text->ChangeValue(ToWx(aText));
            text->SelectAll();
        }
        editor->DecRef();
    }
}

bool CGridCtrl::ReplaceCell(int aRow, int aCol, std::unique_ptr<CGridCell> aCell)
{
    if (!m_cells->ReplaceCell(aRow, aCol, std::move(aCell)))
        return false;
    CellChanged(aRow, aCol);
    return true;
}

bool CGridCtrl::onButtonCellClick(const wxMouseEvent& aEvent)
{
    const SCellRef hit = CellFromScreen(CellWindowOf(aEvent)->ClientToScreen(aEvent.GetPosition()));
    CGridCell*     cell = m_cells->GetCell(hit.row, hit.col);
    // A push button is pressed once by a double click: its press opens a dialog.
    const bool button = dynamic_cast<CGridRadioCell*>(cell) || dynamic_cast<CGridCheckCell*>(cell) ||
                        (dynamic_cast<CGridButtonCell*>(cell) && !aEvent.ButtonDClick());
    const auto* tree = dynamic_cast<CGridTreeCellBaseEx*>(cell);
    if (!button && !(tree && tree->m_hasChildren))
        return true;
    // Nothing moves before what was typed, here or anywhere, is taken.
    if (!TakeOpenEdits(this))
        return false;
    if (auto* radio = dynamic_cast<CGridRadioCell*>(cell))
    {
        radio->m_checked = true;
        CellChanged(hit.row, hit.col);
    }
    else if (auto* check = dynamic_cast<CGridCheckCell*>(cell))
    {
        check->m_checked = !check->m_checked;
        CellChanged(hit.row, hit.col);
    }
    // After the grid has moved its cursor: the owner may hide rows.
    CallAfter([this, hit] {
        if (m_listener)
            m_listener->OnTableButtonClick(GetId(), hit.row, hit.col);
    });
    return true;
}
