// The mouse and the keys of the whole-program suites: clicks as the user makes them, through the
// X server, on a point of the screen, a control, a cell of a table, a tool of the main window's
// tool bar, an item of its menus chosen with the keys; and what a list's radio cell shows.
#pragma once

#include "tests/app/programtest.h"
#include "tests/support/wxtestsupport.h"
#include "ui/table/buttoncells.h"
#include "ui/commandids.h"
#include "ui/table/gridctrl.h"
#include "ui/toolkitcall.h"

#include <gtest/gtest.h>

#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstring>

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

/// The middle of tool aId of the main window's tool bar on the screen, as the toolkit placed it
/// (wx knows no rectangle of a tool); (-1, -1) when there is no such tool.
inline wxPoint ToolOnScreen(int aId)
{
    struct SAllocation
    {
        int x, y, width, height;
    };
    using Widget = void*;
    static const auto name = ToolkitCall<const char* (*)(Widget)>("gtk_widget_get_name");
    static const auto child = ToolkitCall<Widget (*)(Widget)>("gtk_bin_get_child");
    static const auto nth = ToolkitCall<Widget (*)(Widget, int)>("gtk_toolbar_get_nth_item");
    static const auto allocation = ToolkitCall<void (*)(Widget, SAllocation*)>("gtk_widget_get_allocation");
    static const auto window = ToolkitCall<void* (*)(Widget)>("gtk_widget_get_window");
    static const auto origin = ToolkitCall<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    wxToolBar* bar = MainFrame()->GetToolBar();
    if (!bar || !name || !child || !nth || !allocation || !window || !origin)
        return wxPoint(-1, -1);
    const int position = bar->GetToolPos(CommandId(aId));
    Widget    toolbar = bar->GetHandle();
    // wx puts its toolbar into a box of its own.
    while (toolbar && std::strcmp(name(toolbar), "GtkToolbar") != 0)
        toolbar = child(toolbar);
    Widget item = toolbar && position >= 0 ? nth(toolbar, position) : nullptr;
    if (!item)
        return wxPoint(-1, -1);
    SAllocation where{};
    allocation(item, &where);
    int x = 0, y = 0;
    origin(window(item), &x, &y);
    return wxPoint(x + where.x + where.width / 2, y + where.y + where.height / 2);
}

/// A click of the mouse on tool aId of the main window's tool bar.
inline void ClickTool(int aId)
{
    const wxPoint tool = ToolOnScreen(aId);
    ASSERT_NE(tool, wxPoint(-1, -1)) << "no tool " << aId;
    ClickAt(tool);
}

/// Item aFromTheEnd of the main window's first menu ("Projekt"), counted from its end (1: the
/// last), chosen with the keys: F10 opens the menu, Up goes round to its last item and on up.
inline void ChooseFromProjectMenu(int aFromTheEnd)
{
    wxUIActionSimulator keys;
    keys.Char(WXK_F10);
    Settle();
    for (int i = 0; i < aFromTheEnd; ++i)
    {
        keys.Char(WXK_UP);
        Settle(2);
    }
    keys.Char(WXK_RETURN);
    Settle();
}

/// Whether the radio cell of row aRow, column 0, of aList is checked.
inline bool RadioChecked(CGridCtrl& aList, int aRow)
{
    const auto* radio = dynamic_cast<const CGridRadioCell*>(aList.GetCell(aRow, 0));
    return radio && radio->m_checked;
}
} // namespace programtest
