// The mouse of the whole-program suites: clicks as the user makes them, through the X server,
// on a point of the screen, a control, a cell of a table; and what a list's radio cell shows.
#pragma once

#include "tests/app/programtest.h"
#include "tests/support/wxtestsupport.h"
#include "ui/table/buttoncells.h"
#include "ui/table/gridctrl.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

namespace programtest
{
/// A click of the mouse at aPoint (screen).
inline void ClickAt(const wxPoint& aPoint)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(aPoint);
    Settle(2);
    mouse.MouseClick();
    Settle();
}

/// A click of the mouse on aWindow (a button, a check box), aDx pixels from its left edge.
inline void ClickOn(wxWindow& aWindow, int aDx = -1)
{
    Settle();
    const wxRect rect = aWindow.GetScreenRect();
    ClickAt(wxPoint(rect.GetLeft() + (aDx < 0 ? rect.GetWidth() / 2 : aDx), rect.GetTop() + rect.GetHeight() / 2));
}

/// The middle of cell (aRow, aCol) of aGrid on the screen.
inline wxPoint CellOnScreen(CGridCtrl& aGrid, int aRow, int aCol)
{
    const wxRect cell = aGrid.CellClientRect(aRow, aCol);
    return aGrid.ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
}

/// A click of the mouse on cell (aRow, aCol) of aGrid (a radio of a list, a check box).
inline void ClickCell(CGridCtrl& aGrid, int aRow, int aCol)
{
    EXPECT_TRUE(WaitUntilDrawn(*aGrid.GetGridWindow())) << "the table was not shown";
    aGrid.MakeCellVisible(aRow, aCol);
    Settle();
    ClickAt(CellOnScreen(aGrid, aRow, aCol));
}

/// Whether the radio cell of row aRow, column 0, of aList is checked.
inline bool RadioChecked(CGridCtrl& aList, int aRow)
{
    const auto* radio = dynamic_cast<const CGridRadioCell*>(aList.GetCell(aRow, 0));
    return radio && radio->m_checked;
}
} // namespace programtest
