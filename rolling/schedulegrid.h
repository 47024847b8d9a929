// The tables of the microstructure sheet's two pages without any window: their columns, the
// look of each cell, the row edits, the rolling page's recomputation and the conversions
// between a table (display units: mm, mm²) and the pages' copies (SI units).
//
// A grid holds the data rows only: grid row i is table row i + 1 (row 0 is the header) and
// grid column j is table column j + 1 (column 0 shows the row number).
#pragma once

#include "platform/cstr.h"
#include "rolling/passcalc.h"
#include "rolling/schedule.h"

#include <vector>

using SScheduleGrid = std::vector<std::vector<double>>;

/// One column of the rolling table.
struct SRollingColumn
{
    CString    header;
    EPassField field;
    double     toSI;  ///< display value × toSI = the block's value
};
/// The columns 1 … of the rolling table of a product and mill.
std::vector<SRollingColumn> RollingColumns(int aProduct, int aMill);
/// The grid column of a field; -1 when the layout does not show it.
int RollingColumnOf(const std::vector<SRollingColumn>& aColumns, EPassField aField);
/// The headers of columns 1 … 5 of the deformation table.
std::vector<CString> DeformationHeaders();

/// Value ranges of the cells of both tables: table columns 1 … aFirstRange (the temperatures
/// and, on the rolling page, the distance) take 599.9999 … 1300.1, the others 0 … 1e7.
struct SCellRange
{
    double minimum;
    double maximum;
};
SCellRange ScheduleCellRange(int aTableColumn, int aFirstRange);

/// How a cell is drawn and edited.
enum class ECellLook
{
    Editable,  ///< white
    ReadOnly,  ///< white, not editable (a continuous mill's exit speeds)
    Held       ///< the last row's values the page holds separately: grey, read-only, empty
};
ECellLook RollingCellLook(const std::vector<SRollingColumn>& aColumns, int aMill, int aGridRow, int aRowCount,
                          int aGridColumn);
ECellLook DeformationCellLook(int aGridRow, int aRowCount, int aGridColumn);

/// What a page puts in the cells of a new row and in the former last row's held cells when a
/// row is appended behind it.
struct SRowRules
{
    int                                 columns;        ///< grid columns
    int                                 firstRange;     ///< leading columns of the first range
    double                              firstValue;     ///< in the first range's columns
    double                              secondValue;    ///< in the others
    std::vector<std::pair<int, double>> unlocked;       ///< grid column, value
};
SRowRules RollingRowRules(int aProduct, int aMill);
SRowRules DeformationRowRules();

/// Row edits; false (grid unchanged) at kMaxScheduleRows rows or for a row outside the grid.
bool AppendGridRow(SScheduleGrid& aGrid, const SRowRules& aRules);
/// Before aRow; the new row is aRow.
bool InsertGridRow(SScheduleGrid& aGrid, int aRow, const SRowRules& aRules);
bool DeleteGridRow(SScheduleGrid& aGrid, int aRow);

/// The rolling grid into the block's current table (the other five stay): display values to
/// SI; the last row's distance and temperature before the next pass are the page's, and so
/// is a continuous mill's last exit speed.
void ReadGridIntoBlock(const SScheduleGrid& aGrid, SRollingBlock& aBlock, const SRollingPageValues& aPage);
/// The block's current table as the grid shows it.
SScheduleGrid GridOfBlock(const SRollingBlock& aBlock);

/// The deformation grid as a table, its last row with the page's two values, and back.
SDeformationTable DeformationsOfGrid(const SScheduleGrid& aGrid, double aLastTemperature, double aLastTime);
SScheduleGrid     GridOfDeformations(const SDeformationTable& aTable);

/// The cell the user changed last, for the reversing speeds.
struct SEditedCell
{
    int        row = -1;
    EPassField field = kPassFieldCount;
};
/// The rolling page's recomputation of the block's current table: lengths by constant volume
/// from the entry stock; continuous mills: exit speeds by constant flow from the last stand's;
/// reversing mills: reductions, and the other speed of a pass whose entry or exit speed was
/// edited. A value that cannot be computed (a cross-section of 0) is left as it was.
void RecomputeSchedule(SRollingBlock& aBlock, const SRollingPageValues& aPage, SEditedCell aEdited);
