// Cells that draw a control instead of a text: a check box (the line of a diagram exists or
// not), a push button and the tree column of a table whose rows form blocks that open and close. They carry
// only their state; the grid draws them and reports clicks on them to the table's listener,
// and the owner decides what a click does.
#pragma once

#include "ui/table/tablecells.h"

/// A check box in a cell; a click toggles it and is reported (OnTableButtonClick).
class CGridCheckCell : public CTableCellEx
{
public:
    bool IsButtonCell() const override { return true; }
    void Reset() override;

    bool m_checked = false;
};

/// A radio button in a cell: one of a column is checked. A click checks it and is reported
/// (OnTableButtonClick); the owner unchecks the others.
class CGridRadioCell : public CGridCheckCell
{
};

/// A push button in a cell, labelled with the cell's text; a single click is reported
/// (OnTableButtonClick), a double click only once.
class CGridButtonCell : public CTableCellEx
{
public:
    bool IsButtonCell() const override { return true; }
};

/// A cell of the tree column: its level (0 at the left), and for a block's head row a box that
/// shows whether the block is open. The owner opens and closes blocks (hiding their rows); a
/// click on the box is only reported.
class CGridTreeCellBaseEx : public CTableCellEx
{
public:
    bool IsButtonCell() const override { return true; }
    void Reset() override;

    int      m_level = 0;
    bool     m_hasChildren = false;  ///< a head row: draws the box
    bool     m_expanded = true;
    COLORREF m_lineColour = RGB(0, 0, 255);
};
