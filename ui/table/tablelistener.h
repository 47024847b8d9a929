// How a table tells the page or dialog that owns it what the user asked for. The table never
// acts on the page's data itself: the owner implements this listener and does the work. Every
// call carries the table's window id so that one owner can serve several tables.
#pragma once

#include "ui/table/tablerules.h"

// Notification codes (OnTableNotify).
constexpr int TN_RIGHT_CLICK = 100;     ///< CTableEx, CTableHardCalc: before the popup menu opens
constexpr int TN_SHIFT_INSERT = 101;    ///< CTableEx, CTableHardCalc
constexpr int TN_INSERT = 102;          ///< CTableEx, CTableHardCalc, CTemperingTableCtrlEx
constexpr int TN_DELETE = 103;          ///< CTableEx, CTableHardCalc, CTemperingTableCtrlEx
constexpr int TN_COPY = 104;            ///< Ctrl+C of CTableEx, CTableHardCalc, CTemperingTableCtrlEx
constexpr int TN_PASTE = 105;           ///< Ctrl+V of the same
constexpr int TN_CTRL_CLICK = 106;      ///< left click with Ctrl held
constexpr int TN_HARDNESS_COPY = 101;   ///< CHardnessTable: Ctrl+C
constexpr int TN_HARDNESS_PASTE = 102;  ///< CHardnessTable: Ctrl+V

// Row messages (OnTableMessage) of the row menus.
constexpr int TM_DELETE_ROW = 1101;
constexpr int TM_ADD_ROW = 1102;
constexpr int TM_INSERT_ROW = 1103;
constexpr int TM_RESET_ROWS = 1104;     ///< CGridCtrlEx
constexpr int TM_ACTIVATE_ROW = 1104;   ///< CTemperingTableCtrlEx
constexpr int TM_COPY = 1104;           ///< CHardnessTable's copy menu

class ITableListener
{
public:
    virtual ~ITableListener() = default;

    /// An in-place edit the cell accepted changed the text of (aRow, aCol); the cell already
    /// holds the new text and typed value. Not called for an entry the cell refused or an
    /// unchanged text. Called once the grid has finished ending the edit (the owner may refill
    /// the table), and before anything else acts (see CGridCtrl). False: the owner refused the
    /// entry with every check it makes, told why and shows what it holds again; the grid opens
    /// the editor again and the action that asked does not happen.
    virtual bool OnTableEndEdit(int aTableId, int aRow, int aCol) { return true; }
    /// A key or click notification (TN_*) with the cell it concerns (focus cell for keys,
    /// clicked cell for clicks; -1, -1 for none).
    virtual void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) {}
    /// A row-menu command (TM_*), with the table's tag (CGridCtrlEx, CTemperingTableCtrlEx; 0
    /// otherwise). The table's focus cell has been moved to the clicked cell: read it there.
    virtual void OnTableMessage(int aTableId, int aMessage, int aTag) {}
    /// A command of the owner's popup menu (CTableEx, CTableHardCalc), with the clicked cell.
    virtual void OnTableCommand(int aTableId, int aCommandId, int aRow, int aCol) {}
    /// A left click on a check-box cell (already toggled) or on the box of a tree cell.
    virtual void OnTableButtonClick(int aTableId, int aRow, int aCol) {}
    /// CZEBTableCtrl's context request (right click or menu key).
    virtual void OnTableContextMenu(int aTableId, const STableContext& aContext) {}
};

/// What CTemperingTableCtrlEx reads of the tempering-curve editor's current curve. Row r of
/// the table shows point r-1.
class ITemperingPoints
{
public:
    virtual ~ITemperingPoints() = default;

    /// Number of points of the current curve.
    virtual int  PointCount() const = 0;
    /// Number of its active points.
    virtual int  ActivePointCount() const = 0;
    /// Whether point aPoint (0 .. PointCount()-1) is active.
    virtual bool IsPointActive(int aPoint) const = 0;
};
