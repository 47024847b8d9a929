// The grid window of the program's tables: a wxGrid that shows a CTableCells store. wx's own
// row and column labels are hidden, so row 0 is the table's first row as the pages number it;
// the fixed (header) rows and columns are ordinary rows and columns drawn as headers and never
// edited; the header rows are frozen, so they stay in view while the other rows scroll. Cells
// keep text, DT_* format, colours, font, state and parameter; the grid keeps row heights,
// column widths, the focus cell and the in-place editor (typing on a cell starts a new text,
// F2 and a double click edit the old one).
//
// An entry is taken when the cell's own check (OnEndEditCell) and then its owner's
// (ITableListener::OnTableEndEdit) accept it. The owner hears of it once the grid has finished
// ending the edit, so that it may refill the table then, or at once when something is to act
// first (TakeOpenEdit, asked by the one check of the program, TakeOpenEdits). Either refusal
// opens the editor again on the cell: with the text typed where the edit was left for an
// action, which does not happen, else with the cell's text. Nothing the table itself does for
// the user (a radio, check box, tree box or button cell clicked, a command of its menus, a key
// action) happens before the one check has taken what was typed, here or anywhere.
#pragma once

#include "ui/action/actiongate.h"
#include "ui/table/tablecells.h"
#include "ui/table/tablelistener.h"
#include "ui/draw/wxgdi.h"

#include <wx/grid.h>

#include <memory>
#include <utility>
#include <vector>

class CGridTable;

/// COLORREF <-> wxColour; CLR_DEFAULT gives aDefault.
wxColour ColourFromColorRef(COLORREF aColour, const wxColour& aDefault = wxNullColour);
COLORREF ColorRefFromColour(const wxColour& aColour);

class CGridCtrl : public wxGrid, public IOpenEdit
{
public:
    /// A grid of the given shape; its window is made by Create.
    explicit CGridCtrl(int aRows = 0, int aCols = 0, int aFixedRows = 0, int aFixedCols = 0);
    ~CGridCtrl() override;

    bool Create(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos = wxDefaultPosition,
                const wxSize& aSize = wxDefaultSize, long aStyle = wxWANTS_CHARS | wxBORDER_SIMPLE);

    /// The owner that hears what the user asks for (not owned; nullptr: nobody).
    void            SetTableListener(ITableListener* aListener) { m_listener = aListener; }
    ITableListener* GetTableListener() const { return m_listener; }

    // Shape.
    int  GetRowCount() const;
    int  GetColumnCount() const;
    int  GetFixedRowCount() const;
    int  GetFixedColumnCount() const;
    bool SetRowCount(int aRows);
    bool SetColumnCount(int aColumns);
    bool SetFixedRowCount(int aRows);
    bool SetFixedColumnCount(int aColumns);
    /// Inserts a row before aRow (at the end for -1); its index.
    int  InsertRow(int aRow = -1);
    bool DeleteRow(int aRow);
    /// Removes every row that is not fixed.
    void DeleteNonFixedRows();
    /// Shapes the table as one fixed header row aHeaderHeight pixels high, its titles aTitles
    /// (one column each) centred and wrapped, over aRows rows.
    void SetHeaderAndRows(const std::vector<CString>& aTitles, int aRows, int aHeaderHeight);

    // Cells.
    /// Puts aCell (a check-box or tree cell, say) in place of a cell; false outside the table.
    bool             ReplaceCell(int aRow, int aCol, std::unique_ptr<CGridCell> aCell);
    bool             IsValid(int aRow, int aCol) const;
    bool             IsCellFixed(int aRow, int aCol) const;
    CGridCell*       GetCell(int aRow, int aCol);
    const CGridCell* GetCell(int aRow, int aCol) const;
    /// The members named by the mask; false for a null record or a missing cell.
    virtual bool     SetItem(const STableItem* aItem);
    virtual bool     GetItem(STableItem* aItem) const;
    /// The reals (TIF_VALUE) of column aCol from row aFirstRow to the last row; 0 for a cell
    /// that holds no real. Empty when aFirstRow lies past the last row.
    std::vector<double> GetColumnReals(int aCol, int aFirstRow) const;
    bool             SetItemText(int aRow, int aCol, const CString& aText);
    CString          GetItemText(int aRow, int aCol) const;
    /// The text to read the cell's number from (CellEntryText): a real with all its digits.
    CString          GetItemEntryText(int aRow, int aCol) const;
    bool             SetItemState(int aRow, int aCol, std::uint32_t aState);
    std::uint32_t    GetItemState(int aRow, int aCol) const;
    bool             SetItemFormat(int aRow, int aCol, std::uint32_t aFormat);
    bool             SetItemBkColour(int aRow, int aCol, COLORREF aColour = CLR_DEFAULT);
    bool             SetItemFgColour(int aRow, int aCol, COLORREF aColour = CLR_DEFAULT);
    bool             SetItemFont(int aRow, int aCol, const LOGFONT& aFont);
    bool             SetItemData(int aRow, int aCol, std::intptr_t aData);
    std::intptr_t    GetItemData(int aRow, int aCol) const;
    /// The font of cells without one of their own.
    LOGFONT          GetTableFont() const;

    // Sizes in pixels.
    int  GetRowHeight(int aRow) const { return GetRowSize(aRow); }
    void SetRowHeight(int aRow, int aHeight) { SetRowSize(aRow, aHeight); }
    int  GetColumnWidth(int aCol) const { return GetColSize(aCol); }
    void SetColumnWidth(int aCol, int aWidth) { SetColSize(aCol, aWidth); }
    /// Row 0's texts show whole in their columns' present widths: a line wider than its column
    /// breaks at a blank (the cells keep their texts), and the row grows to hold the lines,
    /// at least aMinHeight high. Done again whenever the user drags a column's width.
    void FitHeaderRow(int aMinHeight);

    // Focus cell and hit test.
    /// The focus cell; -1, -1 when there is none.
    SCellRef GetFocusCell() const;
    /// Moves the focus to a cell (nothing for a cell that does not exist).
    void     SetFocusCell(int aRow, int aCol);
    /// The cell under a point of the grid's own client area (fixed cells included; -1 in a
    /// direction where the point lies outside the cells).
    SCellRef CellFromPoint(const wxPoint& aClientPoint) const;
    SCellRef CellFromScreen(const wxPoint& aScreenPoint) const;
    /// The rectangle of a cell in the grid's client coordinates (as shown, scrolled).
    wxRect   CellClientRect(int aRow, int aCol) const;

    /// Switches the selection of cells by the mouse and keyboard on or off (off clears it).
    void EnableCellSelection(bool aEnable);
    /// Repaints the whole table after changes of its cells.
    void Redraw();

    /// Ends an in-place edit still open, as leaving the cell does, and hands every ended edit on
    /// to the listener now. False when the open entry was refused by the cell or by the
    /// listener (their message shown or to come, and the editor open again on the text typed),
    /// or when an entry refused before waits for its message or its editor.
    bool TakeOpenEdit() override;
    /// Tells the listener now of the ended edits it has not heard of yet, in their order. False
    /// when it refused one: the editor opens again on that cell.
    bool HandOnEndedEdits();
    /// An editor open, an ended edit the listener has not heard of, or a refused entry whose
    /// message or editor is still to come.
    bool HoldsOpenEdit() const override;
    wxWindow& OpenEditWindow() override { return *this; }

    /// Start of an in-place edit of an existing cell.
    virtual void OnEditCell(int aRow, int aCol) {}
    /// End of an in-place edit with the typed text; false refuses the entry: the cell keeps
    /// its text, and the override arranges what follows.
    virtual bool OnEndEditCell(int aRow, int aCol, const CString& aText) { return true; }

protected:
    /// A grid whose cells come from aFactory (plain text cells for nullptr).
    CGridCtrl(CTableCells::Factory aFactory, int aRows, int aCols, int aFixedRows, int aFixedCols);

    CTableCells&       Cells() { return *m_cells; }
    const CTableCells& Cells() const { return *m_cells; }
    /// After changes of a cell's looks.
    void               CellChanged(int aRow, int aCol);
    /// Whether the edit ending now is left for somewhere else: ended by a command, or by the
    /// focus going to another window (a control of the page, which acts next); not by a key or
    /// a click inside the table.
    bool               IsLeavingTable() const;
    /// After a refused entry's message: the editor open again on (aRow, aCol) with aText
    /// selected; from then on an action takes the table again.
    void               ReopenEditor(int aRow, int aCol, const CString& aText);

    /// The window exists: settings that need it.
    virtual void OnGridCreated() {}
    /// A renderer of the variant's own for a cell that draws more than the shared cells do
    /// (the grid owns it and keeps the cell read-only); nullptr for the shared drawing.
    virtual wxGridCellRenderer* CreateCellRenderer(int /*aRow*/, int /*aCol*/, const CGridCell& /*aCell*/) const
    {
        return nullptr;
    }

    // Mouse, key, focus and context events of the cell area, for the variants. The defaults
    // let the grid handle them.
    virtual void OnGridRightDown(wxMouseEvent& aEvent) { aEvent.Skip(); }
    virtual void OnGridLeftDown(wxMouseEvent& aEvent) { aEvent.Skip(); }
    virtual void OnGridKeyDown(wxKeyEvent& aEvent) { aEvent.Skip(); }
    virtual void OnGridKillFocus(wxFocusEvent& aEvent) { aEvent.Skip(); }
    virtual void OnGridContextMenu(wxContextMenuEvent& aEvent) { aEvent.Skip(); }

    /// The cell window a mouse event came from: the scrolled cells or the frozen header rows.
    wxWindow* CellWindowOf(const wxMouseEvent& aEvent) const;

    /// Sends a notification to the listener, if any, once the one check has taken what was
    /// typed (TakeOpenEdits); a right click at once (the menu it prepares asks in its turn).
    void NotifyListener(int aCode, int aRow, int aCol);
    /// The listener, to hear an action of the table, once the one check has taken what was
    /// typed; nullptr when there is none or an entry was refused.
    ITableListener* ListenerMayAct();

private:
    friend class CGridTable;

    void resized(int aOldRows, int aOldCols);
    /// Sends the mouse and focus events of one of wx's cell windows to the handlers above.
    void bindCellWindow(wxWindow* aCells);
    /// Keeps the fixed rows frozen at the top after a change of the shape or the size.
    void freezeHeaderRows();
    /// The window of one of wx's cell areas (the scrolled one, or a frozen part).
    wxWindow* windowOf(const wxGridWindow* aPart) const;
    void onEditorShown(wxGridEvent& aEvent);
    void onCellChanging(wxGridEvent& aEvent);
    void onCellChanged(wxGridEvent& aEvent);
    /// A left click on a check-box cell toggles it; on one or on a tree box the listener hears,
    /// once the one check has taken what was typed. False when that refused: the click goes no
    /// further.
    bool onButtonCellClick(const wxMouseEvent& aEvent);

    /// Row 0's text as shown in column aCol: as FitHeaderRow broke it while the cell still has
    /// the text it broke, else the cell's own text.
    CString shownHeaderText(int aCol, const CString& aText) const;

    std::shared_ptr<CTableCells> m_cells;
    CGridTable*                  m_table = nullptr;     ///< Owned by wxGrid
    ITableListener*              m_listener = nullptr;  ///< Not owned
    wxWindow*                    m_frozenRowsBound = nullptr;  ///< frozen rows' window bound above; wx owns it
    /// Row 0's texts per column as FitHeaderRow found them and as they show.
    std::vector<std::pair<CString, CString>> m_headerShown;
    int                                      m_headerMinHeight = 0;  ///< 0: row 0 is not fitted
    /// An edit the cell accepted: where, the text typed, and whether it was left for an action.
    struct SEndedEdit
    {
        SCellRef cell;
        CString  typed;
        bool     leftTable = false;
    };
    std::vector<SEndedEdit>                  m_endedEdits;  ///< accepted edits the listener has not heard of
    bool                                     m_entryRefused = false;  ///< the last ended entry was refused
    bool                                     m_takingOpenEdit = false;  ///< TakeOpenEdit is ending the edit
    bool                                     m_refusalPending = false;  ///< a refused entry's message or editor is to come
};
