// The variants of the table control used by the input pages and dialogs. Each adds mouse and
// keyboard behaviour to CTableCtrlEx: a row menu, a highlighted row, notifications for keys
// and clicks. The owner (page or dialog) implements ITableListener and does the work; the
// table only says what the user asked for and on which cell.
//
// Row menus are built by functions that return the menu, so that their items can be read
// without tracking them; ShowMenu is the one place where a menu is shown.
#pragma once

#include "ui/table/tablectrlex.h"

#include <wx/menu.h>

#include <memory>
#include <optional>
#include <vector>

/// What the variants share: the remembered (clicked) cell, the yellow row highlight, menus.
class CTableVariantBase : public CTableCtrlEx
{
public:
    using CTableCtrlEx::CTableCtrlEx;

    /// The cell of the last right or Ctrl+left click; -1, -1 when none.
    SCellRef GetClickedCell() const { return m_clicked; }

    /// The background of a highlighted row.
    static constexpr COLORREF HighlightColour = RGB(255, 255, 0);

protected:
    /// Shows a menu at a point of the table's client area; returns when the menu is closed,
    /// its command (if any) sent to the table.
    virtual void ShowMenu(wxMenu& aMenu, const wxPoint& aClientPoint);
    static std::unique_ptr<wxMenu> MakeMenu(const std::vector<STableMenuItem>& aItems);

    /// The point of a mouse event of the cell area in the table's client area.
    wxPoint  ClientPointOf(const wxMouseEvent& aEvent) const;
    /// The cell under a mouse event of the cell area (fixed cells included, -1 outside).
    SCellRef HitOf(const wxMouseEvent& aEvent) const;
    /// ClickedCell of the hit under a mouse event.
    SCellRef ClickedCellOf(const wxMouseEvent& aEvent, bool aDropFixedRow) const;
    static ETableKey KeyOf(const wxKeyEvent& aEvent);
    /// Carries out a key decision: a key the table does not take goes on to the grid, a taken
    /// key with a code notifies the listener with the focus cell.
    void ApplyKeyAction(const STableKeyAction& aAction, wxKeyEvent& aEvent);

    /// Gives the cells of a row the highlight colour (button cells keep theirs when asked).
    void HighlightRow(int aRow, bool aKeepButtons);
    /// Gives the remembered row the window colour again; nothing when no cell is remembered or
    /// its row is beyond the last row.
    void RemoveHighlight(bool aKeepButtons);
    /// Gives every non-button cell from row 1 on the window colour.
    void ClearDataRowColours();
    /// Clears the selection and switches cell selection off.
    void StopSelection();

    SCellRef m_clicked;  ///< the remembered cell
};

/// Table of the cooling-media dialogs: a right click opens the row menu (314 or 316); its
/// commands move the focus to the clicked cell and send the row messages 1101-1104 with the
/// table's tag.
class CGridCtrlEx : public CTableVariantBase
{
public:
    explicit CGridCtrlEx(int aRows = 0, int aCols = 0, int aFixedRows = 0, int aFixedCols = 0);

    void SetNotifyTag(int aTag) { m_tag = aTag; }
    /// The row menu: MENU_GRID_ROWS (314) or MENU_GRID_ROWS_SHORT (316).
    void SetRowMenu(int aMenuId) { m_menuId = aMenuId; }
    int  GetRowMenu() const { return m_menuId; }
    /// The row menu as the right click shows it.
    std::unique_ptr<wxMenu> BuildRowMenu() const;

protected:
    void OnGridRightDown(wxMouseEvent& aEvent) override;
    void OnGridLeftDown(wxMouseEvent& aEvent) override;
    void OnGridKeyDown(wxKeyEvent& aEvent) override;

private:
    void onRowCommand(wxCommandEvent& aEvent);

    int m_tag = 0;
    int m_menuId = 0;
};

/// Result table of the hardness converter: Ctrl+C (101) and Ctrl+V (102) notifications, and
/// the copy menu 317 whose command sends the message 1104 (TM_COPY).
class CHardnessTable : public CTableVariantBase
{
public:
    explicit CHardnessTable(int aRows = 0, int aCols = 0, int aFixedRows = 0, int aFixedCols = 0);

    /// The copy menu as the right click shows it.
    std::unique_ptr<wxMenu> BuildCopyMenu() const;

protected:
    void OnGridRightDown(wxMouseEvent& aEvent) override;
    void OnGridKeyDown(wxKeyEvent& aEvent) override;

private:
    void onCopy(wxCommandEvent& aEvent);
};

/// Table of the initial austenite state: a right click opens the owner's row menu, when it
/// has one; its commands reach the owner through ITableListener::OnTableCommand with the
/// clicked cell. Without a menu the right button gets the grid's own handling.
class CInitAustenitTable : public CTableVariantBase
{
public:
    explicit CInitAustenitTable(int aRows = 0, int aCols = 0, int aFixedRows = 0, int aFixedCols = 0);

    void SetRowMenu(std::vector<STableMenuItem> aItems) { m_items = std::move(aItems); }
    /// The row menu as the right click shows it.
    std::unique_ptr<wxMenu> BuildRowMenu() const { return MakeMenu(m_items); }

protected:
    void OnGridRightDown(wxMouseEvent& aEvent) override;

private:
    void onCommand(wxCommandEvent& aEvent);

    std::vector<STableMenuItem> m_items;
};

/// Table of the thermo-mechanical properties and the rolling dialogs: cell operations for
/// numbers and texts, and a context request (right click or menu key) with the click point.
class CZEBTableCtrl : public CTableCtrlEx
{
public:
    explicit CZEBTableCtrl(int aRows = 0, int aCols = 0, int aFixedRows = 0, int aFixedCols = 0);

    /// Clears or sets the cell's read-only state bit; the other bits stay. True.
    bool   SetCellEditable(int aRow, int aCol, bool aEditable);
    /// The focus cell; false when there is none.
    bool   GetCurrentCell(int& aRow, int& aCol) const;
    /// The real value of the cell's typed value; false when there is no such cell.
    bool   GetCellValue(int aRow, int aCol, double& aValue) const;
    /// The same, 0 when there is no such cell.
    double GetCellDouble(int aRow, int aCol) const;
    /// A real (precision 5, no range check) with its text, centred on one line, in the
    /// parent's font; the row grows to the text. False when the cell does not exist.
    bool   SetCellDouble(int aRow, int aCol, double aValue);
    /// Text with the given DT_* format in the parent's font (bold in a fixed row or column);
    /// the row grows to the text. False when the cell does not exist.
    bool   SetCellText(int aRow, int aCol, const CString& aText, unsigned aFormat);
    /// Switches the range check of the cell's value on with these limits; the text is
    /// formatted again. False when the cell does not exist.
    bool   SetCellRange(int aRow, int aCol, double aMin, double aMax);
    /// Gives the row's cells a background, fixed cells only when asked; false without columns.
    bool   SetRowColour(int aRow, COLORREF aColour, bool aIncludeFixed);
    /// The cell's text measured in its font (multi-line texts line by line).
    CSize  GetCellTextExtent(int aRow, int aCol) const;

protected:
    void OnGridCreated() override;
    void OnGridRightDown(wxMouseEvent& aEvent) override;
    void OnGridKeyDown(wxKeyEvent& aEvent) override;
    void OnGridContextMenu(wxContextMenuEvent& aEvent) override;

private:
    void sendContext(const wxPoint& aScreenPoint);
    void growRow(int aRow, int aCol);
    std::optional<LOGFONT> parentFont() const;
};

/// What CTableEx and CTableHardCalc share: the owner's popup menu, whose commands are
/// forwarded with the clicked cell, and the key and Ctrl+click notifications.
class CPopupMenuTable : public CTableVariantBase
{
public:
    explicit CPopupMenuTable(int aRows = 0, int aCols = 0, int aFixedRows = 0, int aFixedCols = 0);

    /// Keeps the menu (owned by the page) and collects the ids of its command items. Set it
    /// before the table is shown. True.
    bool    SetPopupMenu(wxMenu* aMenu);
    wxMenu* GetPopupMenu() const { return m_menu; }

protected:
    void OnGridKeyDown(wxKeyEvent& aEvent) override;
    /// Ctrl+left: the clicked cell (fixed row dropped) is remembered and sent as 106; the grid
    /// does not see the click. Returns whether it was such a click.
    bool CtrlClick(wxMouseEvent& aEvent);
    /// After a forwarded command.
    virtual void AfterCommand() {}

    wxMenu*          m_menu = nullptr;  ///< Not owned
    std::vector<int> m_commandIds;

private:
    void onCommand(wxCommandEvent& aEvent);
};

/// Table of the hardening, heat-treated body and tempering pages: the page's popup menu on a
/// right click with the clicked row highlighted, key and click notifications.
class CTableEx : public CPopupMenuTable
{
public:
    using CPopupMenuTable::CPopupMenuTable;

protected:
    void OnGridRightDown(wxMouseEvent& aEvent) override;
    void OnGridLeftDown(wxMouseEvent& aEvent) override;
    void OnGridKillFocus(wxFocusEvent& aEvent) override;
    void AfterCommand() override;
};

/// Sequence table of the cooling-calculation page: the page's popup menu, key and click
/// notifications, the column-0 flag and the vertical scroll position.
class CTableHardCalc : public CPopupMenuTable
{
public:
    using CPopupMenuTable::CPopupMenuTable;

    /// 1 after a plain click in column 0, 0 after one beyond column 2.
    int GetColumnZeroFlag() const { return m_columnZeroFlag; }
    /// Stores the vertical scroll position and returns it.
    int  SaveScrollPos();
    /// Scrolls back to the stored position.
    void RestoreScrollPos();
    /// Stores the last vertical scroll position and scrolls there.
    void ScrollToEnd();

protected:
    void OnGridRightDown(wxMouseEvent& aEvent) override;
    void OnGridLeftDown(wxMouseEvent& aEvent) override;
    void OnGridKillFocus(wxFocusEvent& aEvent) override;

private:
    int m_columnZeroFlag = 0;
    int m_scrollPos = 0;
};

/// Point table of the tempering-curve editor: row r shows point r-1 of the editor's current
/// curve. Keys and the row menu 315 depend on the number of active points a and the row limit
/// m (the last m-1 active points are protected).
class CTemperingTableCtrlEx : public CTableVariantBase
{
public:
    CTemperingTableCtrlEx();

    /// The editor's current curve (not owned; nullptr: no points).
    void SetPoints(const ITemperingPoints* aPoints) { m_points = aPoints; }
    void SetNotifyTag(int aTag) { m_tag = aTag; }
    void SetRowLimit(int aLimit) { m_rowLimit = aLimit; }
    int  GetRowLimit() const { return m_rowLimit; }
    /// Off: a right click shows no menu.
    void EnableRowMenu(bool aEnable) { m_menuEnabled = aEnable; }
    bool IsRowMenuEnabled() const { return m_menuEnabled; }
    /// Menu 315 with the states for the remembered row.
    std::unique_ptr<wxMenu> BuildRowMenu() const;

protected:
    void OnGridRightDown(wxMouseEvent& aEvent) override;
    void OnGridLeftDown(wxMouseEvent& aEvent) override;
    void OnGridKeyDown(wxKeyEvent& aEvent) override;

private:
    void                onRowCommand(wxCommandEvent& aEvent);
    int                 activePoints() const;
    /// The active flag of the point a row shows; none for a row that shows no point.
    std::optional<bool> pointActive(int aRow) const;

    const ITemperingPoints* m_points = nullptr;  ///< Not owned
    int                     m_tag = 0;
    int                     m_rowLimit = 1;
    bool                    m_menuEnabled = true;
};
