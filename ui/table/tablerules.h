// What the table variants decide, without any window: which cell a click concerns, what a
// key sends, which row-menu items are available, the column-0 flag, proportional column
// widths, the size of a multi-line cell text and the lines of a header that must not be cut.
#pragma once

#include "ui/commandids.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// A cell; -1, -1 for none.
struct SCellRef
{
    int row = -1;
    int col = -1;

    bool operator==(const SCellRef&) const = default;
};

/// The cell a click concerns, from the grid's hit test (fixed cells included, -1 outside the
/// cells): outside the cells of a table with more than one row, the last row and column 0;
/// with aDropFixedRow, a cell in a fixed row becomes -1, -1.
SCellRef ClickedCell(SCellRef aHit, int aRowCount, int aFixedRowCount, bool aDropFixedRow);

/// Keys the variants look at.
enum class ETableKey
{
    Insert,
    Delete,
    C,
    V,
    Other
};

/// What a key press does: consumed keys never reach the grid; code 0 sends nothing.
struct STableKeyAction
{
    bool consumed = false;
    int  code = 0;

    bool operator==(const STableKeyAction&) const = default;
};

/// CTableEx and CTableHardCalc: Insert 101 with Shift, 102 without; Delete 103; Ctrl+C 104;
/// Ctrl+V 105; C or V without Ctrl nothing; other keys to the grid.
STableKeyAction TableExKey(ETableKey aKey, bool aShift, bool aCtrl);
/// CHardnessTable: Ctrl+C 101, Ctrl+V 102; C or V without Ctrl nothing; other keys to the grid.
STableKeyAction HardnessTableKey(ETableKey aKey, bool aCtrl);
/// CTemperingTableCtrlEx with a active points, the row limit m and the focus row's point
/// (its active flag; none when the focus is not on a data row): Insert 102 when a >= m-1 and
/// the point is active or there is no focus point; Delete 103 when there is a focus point and
/// a >= m or the point is inactive; Ctrl+C 104, Ctrl+V 105; C or V without Ctrl nothing.
STableKeyAction TemperingTableKey(ETableKey aKey, bool aCtrl, int aActive, int aRowLimit,
                                  std::optional<bool> aFocusPointActive);

/// One item of a row menu; id 0 is a separator.
struct STableMenuItem
{
    int     id = 0;
    CString text;
    bool    enabled = true;
    bool    checked = false;
};

// Row menus of the variants and their commands (as wx ids: CommandId).
constexpr int MENU_GRID_ROWS = 314;       ///< add, insert, delete, reset
constexpr int MENU_TEMPERING_ROWS = 315;  ///< delete, add, insert, activate
constexpr int MENU_GRID_ROWS_SHORT = 316; ///< add, insert, delete
constexpr int MENU_HARDNESS_COPY = 317;   ///< copy
constexpr int ID_TABLE_COPY = CommandId(32830);
constexpr int ID_TABLE_ADD_ROW = CommandId(32831);
constexpr int ID_TABLE_INSERT_ROW = CommandId(32832);
constexpr int ID_TABLE_DELETE_ROW = CommandId(32833);
constexpr int ID_TABLE_ACTIVATE_ROW = CommandId(32834);
constexpr int ID_TABLE_RESET_ROWS = CommandId(32835);

/// The items of menu 314, 315, 316 or 317, all available; empty for another id.
std::vector<STableMenuItem> TableMenuItems(int aMenuId);
/// Menu 315 for a active points, the row limit m and the clicked row's point active (c):
/// delete when a >= m, add when a >= m-1, insert when a >= m-1 and c; activate checked when c
/// and unavailable when c and a <= m-1.
std::vector<STableMenuItem> TemperingMenuItems(int aActive, int aRowLimit, bool aClickedActive);

/// The message a row command sends to the owner: add 1102, insert 1103, delete 1101, reset or
/// activate 1104; 0 for other commands.
int RowCommandMessage(int aCommandId);

/// CTableHardCalc's column-0 flag after a plain click in aColumn: 1 in column 0, 0 beyond
/// column 2, unchanged in columns 1 and 2 and outside the cells (-1).
int HardCalcColumnFlag(int aFlag, int aColumn);

/// Width of column aColumn when aClientWidth pixels are shared by the weights: each column
/// weight x width / sum, cut toward zero, the last column the rest. A column outside the
/// weights gets 0; all weights 0 share the width equally.
int WeightedColumnWidth(const std::vector<unsigned>& aWeights, int aClientWidth, int aColumn);

/// The lines of a cell text, split at each line feed.
std::vector<CString> SplitCellLines(const CString& aText);
/// Size of a text measured line by line: the widest line plus twice the margin by the sum of
/// the line heights plus twice the margin plus 5.
CSize MultiLineTextExtent(const std::vector<CSize>& aLineSizes, int aMargin);

/// A header text as it shows in a column with aRoom pixels for its text; aWidth measures a
/// line in pixels. A text whose lines all fit stays as it is; a line that does not fit breaks
/// at the last blank that lets its first part fit, and so on; a word wider than the room
/// stays whole on a line of its own rather than being cut.
CString BreakHeaderText(const CString& aText, int aRoom, const std::function<double(const std::wstring&)>& aWidth);
/// Height of a header row whose tallest text has aLines lines of aLineHeight pixels with
/// aMargin above and below; never less than aMinHeight.
int HeaderRowHeight(int aLines, int aLineHeight, int aMargin, int aMinHeight);

/// Context request of CZEBTableCtrl: the cell under the point, the point in screen coordinates
/// (the window's top left corner when the request came from outside the window: a menu key),
/// valid when the row is 0 or more and the column 1 or more.
struct STableContext
{
    int    row = -1;
    int    col = -1;
    CPoint point;
    bool   valid = false;
};
STableContext MakeTableContext(SCellRef aHit, CPoint aScreenPoint, const CRect& aWindowScreenRect);
