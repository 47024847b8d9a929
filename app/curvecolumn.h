// The left column of the hardening and tempering pages: the list of the project's curves (or
// regimes) in a box, and under it, in a second box, the active one's note, its points table and
// the button that copies it into the database. The page binds and fills the controls.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class CTableEx;
class ITableListener;
class wxMenu;
class wxSizer;
class wxTextCtrl;
class wxWindow;

/// The titles, labels and control ids of the column.
struct SCurveColumnLayout
{
    wxString listTitle;
    int      listId;
    wxString activeTitle;
    int      noteId;
    int      pointsId;
    int      insertId;
    wxString insertLabel;
};

/// The column's sizer and its controls (children of the page).
struct SCurveColumn
{
    wxSizer*    sizer = nullptr;  ///< for the page's layout
    CTableEx*   list = nullptr;
    wxTextCtrl* note = nullptr;
    CTableEx*   points = nullptr;
};

/// Creates the column's controls in aPage; both tables tell aListener (not owned) of their
/// edits, clicks and menu commands.
SCurveColumn CreateCurveColumn(wxWindow* aPage, ITableListener* aListener, const SCurveColumnLayout& aLayout);

/// The list's radio cells (column 0 of rows 1 to aCount) show entry aActive checked, alone.
void ShowListRadio(CTableEx& aList, int aCount, int aActive);

/// Appends one item per command to a table's menu, in order, each with its catalogue text.
void AppendMenuCommands(wxMenu& aMenu, std::initializer_list<std::pair<int, std::uint32_t>> aItems);
/// Before a table's menu shows: each item enabled exactly when aOffered says so for its command.
void EnableMenuCommands(wxMenu& aMenu, const std::function<bool(int aCommand)>& aOffered);
