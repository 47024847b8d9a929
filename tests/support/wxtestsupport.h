// What the window suites do as a user would: let the event loop run, type into a table cell,
// and look at the screen. Waiting for a window, a thread or a timer: tests/support/waitfor.h.
#pragma once

#include "tests/support/waitfor.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

/// Handles what the program has posted to itself: the X server's answers to everything sent
/// before, then the waiting events, aRounds times, 10 ms apart (for the toolkit's layout and
/// drawing, which it does on its next frame). What takes longer (a window to be drawn, a thread,
/// a timer) is waited for with WaitFor.
inline void SettleWindows(int aRounds = 8)
{
    SyncWithServer();
    for (int i = 0; i < aRounds; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

/// Runs aCall once a pop-up menu has opened, from inside the menu's own loop (an open menu holds
/// the keyboard and the mouse until it closes): looks every 20 ms whether a menu has opened
/// since this was made.
class CWhenMenuOpens : public wxTimer, public wxEventFilter
{
public:
    explicit CWhenMenuOpens(std::function<void()> aCall) : m_call(std::move(aCall))
    {
        wxEvtHandler::AddFilter(this);
        Start(20);
    }
    ~CWhenMenuOpens() override { wxEvtHandler::RemoveFilter(this); }
    CWhenMenuOpens(const CWhenMenuOpens&) = delete;
    CWhenMenuOpens& operator=(const CWhenMenuOpens&) = delete;

    int FilterEvent(wxEvent& aEvent) override
    {
        if (aEvent.GetEventType() == wxEVT_MENU_OPEN)
            m_opened = true;
        else if (aEvent.GetEventType() == wxEVT_MENU_CLOSE && m_ran)
            m_closed = true;
        return Event_Skip;
    }
    void Notify() override
    {
        if (!m_opened || m_ran)
            return;
        m_ran = true;
        Stop();
        m_call();
    }
    /// aCall has run.
    bool Ran() const { return m_ran; }
    /// aCall has run and the menu has closed since.
    bool Done() const { return m_closed; }

private:
    std::function<void()> m_call;
    bool                  m_opened = false;
    bool                  m_ran = false;
    bool                  m_closed = false;
};

/// What the screen shows in aArea (screen coordinates) now: read from the X server once it has
/// done what the program sent it; black outside the screen. (tests/support/wxtestmain.cpp, which
/// every window suite links, so that only it sees the X headers.)
wxImage GrabScreen(const wxRect& aArea);

/// The client area of a window as the screen shows it.
inline wxImage GrabClientArea(wxWindow& aWindow)
{
    return GrabScreen(wxRect(aWindow.ClientToScreen(wxPoint(0, 0)), aWindow.GetClientSize()));
}

/// Saves aImage as <KALORIX_SCREENSHOTS>/<aName>.png when that variable names a folder;
/// nothing otherwise (tools/screenshots sets it to docs/screenshots/).
inline void SaveScreenshot(const wxImage& aImage, const std::string& aName)
{
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (!folder || !*folder)
        return;
    const std::filesystem::path path = std::filesystem::path(folder) / (aName + ".png");
    EXPECT_TRUE(aImage.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) << path;
}

/// The client area of aWindow as SaveScreenshot(wxImage) saves it, once the window has been
/// drawn; the screen is read only when the picture is wanted.
inline void SaveScreenshot(wxWindow& aWindow, const std::string& aName)
{
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
    {
        EXPECT_TRUE(WaitUntilDrawn(aWindow)) << aName << " was not drawn";
        SaveScreenshot(GrabClientArea(aWindow), aName);
    }
}

/// Opens the in-place editor on a cell and replaces its text; the edit stays open.
inline void TypeIntoOpenCell(wxGrid& aGrid, int aRow, int aCol, const wxString& aText)
{
    // An editor open on the cell already (a refused entry's) is typed over, as the user does:
    // moving the cursor would end it first.
    const bool open = aGrid.IsCellEditControlShown() && aGrid.GetGridCursorRow() == aRow && aGrid.GetGridCursorCol() == aCol;
    if (!open)
    {
        aGrid.SetFocus();
        aGrid.SetGridCursor(aRow, aCol);
        aGrid.EnableCellEditControl();
        SettleWindows(3);
    }
    ASSERT_TRUE(aGrid.IsCellEditControlShown());
    wxGridCellEditor* editor = aGrid.GetCellEditor(aRow, aCol);
    dynamic_cast<wxTextCtrl*>(editor->GetControl())->SetValue(aText);
    editor->DecRef();
}

/// Opens the in-place editor on a cell, replaces its text and ends the edit as leaving the
/// cell does.
inline void TypeIntoCell(wxGrid& aGrid, int aRow, int aCol, const wxString& aText)
{
    TypeIntoOpenCell(aGrid, aRow, aCol, aText);
    aGrid.DisableCellEditControl();
    SettleWindows(12);
}

/// The user types aText into a cell of aGrid and clicks the button aButton of aWindow: the press
/// moves the focus to the button, and its click follows before anything posted meanwhile is
/// handled.
inline void TypeIntoCellAndClick(wxWindow& aWindow, wxGrid& aGrid, int aRow, int aCol, const wxString& aText,
                                 int aButton)
{
    ASSERT_TRUE(WaitUntilDrawn(*aGrid.GetGridWindow())) << "the table was not shown";
    ASSERT_NO_FATAL_FAILURE(TypeIntoOpenCell(aGrid, aRow, aCol, aText));
    wxWindow* button = aWindow.FindWindow(aButton);
    ASSERT_NE(button, nullptr);
    button->SetFocus();
    wxCommandEvent click(wxEVT_BUTTON, aButton);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

/// The same with OK of aDialog.
inline void TypeIntoCellAndClickOk(wxWindow& aDialog, wxGrid& aGrid, int aRow, int aCol, const wxString& aText)
{
    TypeIntoCellAndClick(aDialog, aGrid, aRow, aCol, aText, wxID_OK);
}

/// Runs aRun, which shows a modal dialog of class T, while aScript drives the shown dialog from
/// its event loop. A dialog that aScript leaves open, or one of another class, is cancelled, so
/// that a failed check never hangs the suite. aRun's result.
template <class T> int DriveModalDialog(const std::function<int()>& aRun, const std::function<void(T&)>& aScript)
{
    wxTheApp->CallAfter([aScript] {
        T* shown = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsShown())
                shown = dialog;
        EXPECT_NE(shown, nullptr) << "the dialog did not open";
        if (shown)
        {
            EXPECT_TRUE(WaitUntilDrawn(*shown)) << "the dialog did not appear";
            aScript(*shown);
        }
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
    });
    return aRun();
}

/// A press of the mouse on cell (aRow, aCol) of aGrid, aDx pixels from the cell's left edge and
/// halfway down, as the grid's window gets it: down, then up; the grid reports it after its own
/// handling.
inline void PressGridCell(wxGrid& aGrid, int aRow, int aCol, int aDx)
{
    const wxRect  cell = aGrid.CellToRect(aRow, aCol);
    const wxPoint at = aGrid.CalcScrolledPosition(cell.GetTopLeft()) + wxPoint(aDx, cell.height / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(aGrid.GetGridWindow());
        aGrid.GetGridWindow()->ProcessWindowEvent(event);
    }
    SettleWindows();
}

/// A click on aWindow's child button aId, as the button reports it.
inline void PressButton(wxWindow& aWindow, int aId)
{
    wxWindow* button = aWindow.FindWindow(aId);
    ASSERT_NE(button, nullptr) << aId;
    wxCommandEvent press(wxEVT_BUTTON, aId);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
    SettleWindows(3);
}

/// The user picks item aIndex of a list: the selection, then the list's choice event.
inline void ChooseItem(wxChoice& aList, int aIndex)
{
    aList.SetSelection(aIndex);
    wxCommandEvent event(wxEVT_CHOICE, aList.GetId());
    event.SetInt(aIndex);
    event.SetEventObject(&aList);
    aList.GetEventHandler()->ProcessEvent(event);
    SettleWindows(2);
}

/// A left click on aWindow as the mouse makes it: down and up over its middle.
inline void ClickWithMouse(wxWindow& aWindow)
{
    const wxPoint middle(aWindow.GetClientSize().x / 2, aWindow.GetClientSize().y / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetPosition(middle);
        event.SetEventObject(&aWindow);
        aWindow.GetEventHandler()->ProcessEvent(event);
    }
    SettleWindows(2);
}

/// A click on aParent's child check box aId that leaves it at aOn: its value, then its event.
inline void ClickCheckBox(wxWindow& aParent, int aId, bool aOn)
{
    auto* box = dynamic_cast<wxCheckBox*>(aParent.FindWindow(aId));
    ASSERT_NE(box, nullptr) << "no check box " << aId;
    box->SetValue(aOn);
    wxCommandEvent click(wxEVT_CHECKBOX, aId);
    click.SetInt(aOn ? 1 : 0);
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
    SettleWindows(2);
}

/// A click on aParent's child radio button aId: it is chosen, then its event.
inline void ClickRadioButton(wxWindow& aParent, int aId)
{
    auto* button = dynamic_cast<wxRadioButton*>(aParent.FindWindow(aId));
    ASSERT_NE(button, nullptr) << "no radio button " << aId;
    button->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, aId);
    click.SetInt(1);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    SettleWindows(2);
}
