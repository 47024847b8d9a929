// The table controls under a display, driven through wxUIActionSimulator: in-place edits that
// are refused or accepted, the variants' clicks, keys and row menus, the table view and the
// proportional widths, and a screenshot of a small table.
#include "tests/support/wxtestsupport.h"
#include "ui/text/numbertext.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "ui/table/tablevariants.h"
#include "ui/table/tableview.h"
#include "ui/table/width.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Pumps the windows' events through SettleWindows. Short waits of 2 or 3 rounds stand between two
// inputs, the default follows a click or a key, and 12 rounds follow an ended edit, a double click
// or a scroll.
void settle(int aRounds = 8)
{
    SettleWindows(aRounds);
}

/// Everything a table told its owner, one line per call.
class RecordingListener : public ITableListener
{
public:
    // Answers true on every call, so the refusals the tests see come from the cells' own checks
    // and not from this owner.
    bool OnTableEndEdit(int aId, int aRow, int aCol) override
    {
        log("edit", aId, aRow, aCol);
        return true;
    }
    void OnTableNotify(int aId, int aCode, int aRow, int aCol) override
    {
        log("notify " + std::to_string(aCode), aId, aRow, aCol);
    }
    // A message carries a tag and no cell, so its line is built here instead of through log().
    void OnTableMessage(int aId, int aMessage, int aTag) override
    {
        m_calls.push_back("message " + std::to_string(aMessage) + " tag " + std::to_string(aTag));
    }
    void OnTableCommand(int aId, int aCommand, int aRow, int aCol) override
    {
        log("command " + std::to_string(aCommand), aId, aRow, aCol);
    }
    // The line holds only the cell, so the whole context is kept as well for tests that check the
    // point and the valid flag. A later request overwrites an earlier one.
    void OnTableContextMenu(int aId, const STableContext& aContext) override
    {
        m_context = aContext;
        log("context", aId, aContext.row, aContext.col);
    }

    // Lines stand in the order of the calls, whichever method took them. Tests compare the whole
    // list, so an extra, repeated or misplaced call fails them too. It grows until a test clears
    // it.
    std::vector<std::string> m_calls;
    STableContext            m_context;

private:
    // The table's id is dropped, as a test here attaches the listener to a single table. A call
    // without a cell reads "-1,-1".
    void log(const std::string& aWhat, int, int aRow, int aCol)
    {
        m_calls.push_back(aWhat + " " + std::to_string(aRow) + "," + std::to_string(aCol));
    }
};

/// A variant whose menus are recorded instead of shown (a shown popup menu would wait for
/// the user).
template <class Table>
class MenuLog : public Table
{
public:
    using Table::Table;

    // Plain copies of what the menu offered, so they stay readable whatever becomes of the wxMenu
    // once ShowMenu has returned.
    struct Item
    {
        int      id;
        wxString text;
        bool     enabled;
        bool     checked;
    };

    // One entry for each menu that would have been shown, oldest first. Its size tells whether a
    // click brought up a menu at all.
    std::vector<std::vector<Item>> m_menus;

    // Looks only in the latest menu and gives null when none was shown or the id is not in it. The
    // tests dereference the result directly, so they ask only for ids the menu must hold.
    const Item* find(int aId) const
    {
        if (m_menus.empty())
            return nullptr;
        for (const Item& item : m_menus.back())
            if (item.id == aId)
                return &item;
        return nullptr;
    }

protected:
    void ShowMenu(wxMenu& aMenu, const wxPoint&) override
    {
        std::vector<Item> items;
        // Separators and submenus are items too and count towards the size. GetItemLabelText drops
        // mnemonics and accelerators, so tests compare the bare words. The checked state is asked
        // only of checkable items, and the others are recorded as unchecked.
        for (const wxMenuItem* item : aMenu.GetMenuItems())
            items.push_back({item->GetId(), item->GetItemLabelText(), item->IsEnabled(),
                             item->IsCheckable() && item->IsChecked()});
        m_menus.push_back(items);
    }
};

/// The tempering-curve editor's current curve.
class FakePoints : public ITemperingPoints
{
public:
    int  PointCount() const override { return static_cast<int>(m_active.size()); }
    // Counts the true entries: {true, false, true, false} gives 2 active points out of a
    // PointCount of 4.
    int  ActivePointCount() const override { return static_cast<int>(std::count(m_active.begin(), m_active.end(), true)); }
    // Points count from 0, while the table's row 0 is its header, so row 1 shows point 0. An index
    // outside the curve throws std::out_of_range instead of reading past the vector.
    bool IsPointActive(int aPoint) const override { return m_active.at(static_cast<size_t>(aPoint)); }

    std::vector<bool> m_active;
};

/// A frame with one table of the given kind over its client area, a scripted prompt and a
/// recording listener.
class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entries such as "7.5" and expected texts such as "0.00012346" are written with a point,
        // so the separator is fixed here and does not depend on the machine's locale.
        SetUserDecimalSeparator(L'.');
        m_frame = new wxFrame(nullptr, wxID_ANY, "Tabulka", wxPoint(40, 40), wxSize(520, 360));
        m_frame->Show();
        // The simulator acts on screen positions, so the frame has to be on the display before
        // anything is clicked. A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(WaitUntilDrawn(*m_frame));
    }

    void TearDown() override
    {
        // Destroy() only schedules a top-level window for deletion. Settling lets the frame and
        // its table go now, while the listener and the prompt they may call still exist, and
        // before the next test opens its own frame.
        m_frame->Destroy();
        settle(2);
    }

    /// Creates aTable in the frame with id 1234, shows it and attaches the listener.
    template <class Table>
    Table* make(Table* aTable)
    {
        // The constructor only describes the table; the window comes into being here. The frame
        // owns it from then on, so tests never delete the pointer they get back.
        aTable->Create(m_frame, 1234, wxPoint(0, 0), m_frame->GetClientSize());
        aTable->SetTableListener(&m_listener);
        m_frame->Layout();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return the table.
        EXPECT_TRUE(WaitUntilDrawn(*aTable)) << "the table did not appear";  // clicked on the screen
        return aTable;
    }

    wxPoint cellOnScreen(CGridCtrl& aTable, int aRow, int aCol)
    {
        // The middle of the cell keeps the click clear of the borders, where a press could start
        // resizing. A cell rectangle at 100,40 of 80 by 20 gives 140,50 before the change to
        // screen coordinates. The cell must be scrolled into view.
        const wxRect rect = aTable.CellClientRect(aRow, aCol);
        return aTable.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }

    /// A point in column 0, 30 pixels below the last row.
    wxPoint belowLastRow(CGridCtrl& aTable)
    {
        // Works only while the rows end more than 30 pixels above the table's bottom edge. With
        // more rows the point would lie outside the table.
        const wxRect rect = aTable.CellClientRect(aTable.GetRowCount() - 1, 0);
        return aTable.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.GetBottom() + 30));
    }

    void click(const wxPoint& aScreen, int aButton = wxMOUSE_BTN_LEFT, bool aCtrl = false)
    {
        // The pointer arrives and the move is handled before the press, so the window under it
        // already knows where the mouse is when the button goes down.
        m_sim.MouseMove(aScreen);
        settle(3);
        // Ctrl is held for just this click and released before the events settle, so it cannot
        // colour a later click or key.
        if (aCtrl)
            m_sim.KeyDown(WXK_CONTROL);
        m_sim.MouseClick(aButton);
        if (aCtrl)
            m_sim.KeyUp(WXK_CONTROL);
        settle();
    }

    void key(CGridCtrl& aTable, int aKey, int aModifiers = wxMOD_NONE)
    {
        // The pointer rests inside the table and the grid's cell window has the focus, so the key
        // reaches the table whether the display gives keys to the focused window or to the one
        // under the pointer.
        m_sim.MouseMove(aTable.GetScreenRect().GetPosition() + wxPoint(5, 5));
        aTable.GetGridWindow()->SetFocus();
        settle(3);
        m_sim.Char(aKey, aModifiers);
        settle();
    }

    /// Fills a table with a header row and numbered rows.
    static void fill(CGridCtrl& aTable, int aRows, int aCols)
    {
        // The rows must exist before the first of them can be fixed as the header, and the texts
        // come last because they need their cells. Calling this again resizes a table that is
        // already filled.
        aTable.SetColumnCount(aCols);
        aTable.SetRowCount(aRows);
        aTable.SetFixedRowCount(1);
        for (int c = 0; c < aCols; ++c)
            aTable.SetItemText(0, c, CString(L"Sloupec ") + CString(static_cast<wchar_t>(L'A' + c)));
        // Rows 1 to 9 hold their own digit. Higher rows hold the characters that follow '9', so
        // row 10 holds ':'; the test with 60 rows reads only scroll positions and no texts.
        for (int r = 1; r < aRows; ++r)
            for (int c = 0; c < aCols; ++c)
                aTable.SetItemText(r, c, CString(static_cast<wchar_t>(L'0' + r)));
    }

    // The cell's own background. CLR_DEFAULT means it has none, which is how the tests recognise
    // that a row's yellow highlight is off.
    static COLORREF bk(CGridCtrl& aTable, int aRow, int aCol) { return aTable.GetCell(aRow, aCol)->m_bkColour; }

    wxFrame*            m_frame = nullptr;
    RecordingListener   m_listener;
    CScriptedPrompt     m_prompt;
    // Must stay below m_prompt: members are built in the order they are declared and destroyed in
    // reverse, so the scope never refers to a prompt that is not there.
    CPromptScope        m_promptScope{m_prompt};
    wxUIActionSimulator m_sim;
};

// ---------------------------------------------------------------------------------------------
// In-place editing of typed cells

class EditTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // Three rows and two columns with row 0 as the header. The typed cells are (1,1), an
        // integer 5 limited to 0..10, and (2,1), a real 20 limited to 0..1500.
        m_table = make(new CTableCtrlEx(3, 2, 1, 0));
        STableItem item;
        item.row = 1;
        item.col = 1;
        item.mask = TIF_VALUE;
        item.value = STableCellValue::Int(5, true, 0, 10);
        m_table->SetItem(&item);
        // Only the row and the value change. The column and the mask stay from the first cell, so
        // this sets (2,1).
        item.row = 2;
        item.value = STableCellValue::Real(20.0, 4, true, 0.0, 1500.0);
        m_table->SetItem(&item);
    }

    wxTextCtrl* editorText()
    {
        // GetCellEditor hands out a counted reference that the caller must give back. The text
        // control outlives the DecRef because the grid keeps its own reference. The result belongs
        // to the cursor's cell, so the tests first check that the editor is shown.
        wxGridCellEditor* editor = m_table->GetCellEditor(m_table->GetGridCursorRow(), m_table->GetGridCursorCol());
        auto*             text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        editor->DecRef();
        return text;
    }

    /// Opens the editor on a cell, replaces its text and ends the edit with Enter.
    void enter(int aRow, int aCol, const wxString& aText)
    {
        m_sim.MouseMove(cellOnScreen(*m_table, aRow, aCol));
        m_table->SetFocus();
        m_table->SetGridCursor(aRow, aCol);
        m_table->EnableCellEditControl();
        settle(3);
        // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(m_table->IsCellEditControlShown());
        // An entry equal to the old text leaves the control untouched, which is how a test ends an
        // edit without changing anything.
        if (aText != editorText()->GetValue())
            editorText()->SetValue(aText);
        // Enter goes through the simulator, so the edit ends on the same path as a user's key. The
        // longer wait leaves time for a refusal's message and for the editor to open again.
        m_sim.Char(WXK_RETURN);
        settle(12);
    }

    // Reads the typed value behind the cell. Tests compare it beside GetItemText, because text and
    // value can differ: "  7  " is stored with its spaces while the value is 7.
    STableCellValue valueOf(int aRow, int aCol)
    {
        STableItem item;
        item.row = aRow;
        item.col = aCol;
        item.mask = TIF_VALUE;
        m_table->GetItem(&item);
        return item.value;
    }

    CTableCtrlEx* m_table = nullptr;
};

TEST_F(EditTest, RefusedEntryReopensTheEditorOnItsOldText)
{
    enter(1, 1, "11");
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30001});
    ASSERT_EQ(m_prompt.m_shown.size(), 1u);
    // 11 exceeds the limit of 10, and the message gets both limits as texts. After it the editor
    // stands open on the old "5", the cell still holds 5 and the owner has heard nothing.
    EXPECT_EQ(m_prompt.m_shown[0].args, (std::vector<CString>{L"0", L"10"}));
    EXPECT_TRUE(m_listener.m_calls.empty());
    EXPECT_TRUE(m_table->IsCellEditControlShown());
    EXPECT_EQ(m_table->GetFocusCell(), (SCellRef{1, 1}));
    EXPECT_EQ(editorText()->GetValue(), "5");
    EXPECT_EQ(m_table->GetItemText(1, 1), CString(L"5"));
    EXPECT_EQ(valueOf(1, 1).intValue, 5);

    // A number that overflows is no number, even without a range check.
    m_table->DisableCellEditControl();
    // 1e999 is above the largest double, about 1.8e308. The editor left open on (1,1) was closed
    // first, so this entry starts afresh on (2,1), and the list of messages grows by exactly one.
    enter(2, 1, "1e999");
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30001, 61713}));
    EXPECT_EQ(m_table->GetItemText(2, 1), CString(L"20"));
    EXPECT_DOUBLE_EQ(valueOf(2, 1).realValue, 20.0);
    EXPECT_TRUE(m_listener.m_calls.empty());
}

TEST_F(EditTest, KeyTypedAfterARefusalReplacesTheReopenedText)
{
    // 2000 lies beyond 1500: refused, and the editor opens again on "20" with it selected, so
    // the corrected 5 is 5 and not 205, which the range would take without a word.
    enter(2, 1, "2000");
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{MSG_CELL_REAL_RANGE});
    // The editor opens again from a later event, so the test waits for it instead of reading the
    // state at once.
    ASSERT_TRUE(WaitFor([&] { return m_table->IsCellEditControlShown(); }));
    EXPECT_EQ(editorText()->GetStringSelection(), "20");
    m_sim.Char('5');
    // Waits until the key has changed the text, so the next check cannot read the old "20" too
    // early.
    ASSERT_TRUE(WaitFor([&] { return editorText()->GetValue() != "20"; }));
    EXPECT_EQ(editorText()->GetValue(), "5");
    m_sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !m_table->IsCellEditControlShown(); }));
    settle();
    EXPECT_EQ(m_table->GetItemText(2, 1), CString(L"5"));
    EXPECT_DOUBLE_EQ(valueOf(2, 1).realValue, 5.0);
    // Still the one message from 2000: the corrected 5 went in silently.
    EXPECT_EQ(m_prompt.m_shown.size(), 1u);
}

TEST_F(EditTest, AcceptedEntriesKeepTheTypedTextAndNotifyOnlyChanges)
{
    enter(1, 1, "5");  // unchanged
    EXPECT_TRUE(m_prompt.m_shown.empty());
    EXPECT_TRUE(m_listener.m_calls.empty());
    EXPECT_FALSE(m_table->IsCellEditControlShown());

    // The spaces do not hinder the conversion and are not trimmed from the cell. The owner hears
    // of this entry once and heard nothing of the unchanged "5" before it.
    enter(2, 1, "  7  ");
    EXPECT_TRUE(m_prompt.m_shown.empty());
    EXPECT_EQ(m_listener.m_calls, std::vector<std::string>{"edit 2,1"});
    EXPECT_EQ(m_table->GetItemText(2, 1), CString(L"  7  "));
    EXPECT_DOUBLE_EQ(valueOf(2, 1).realValue, 7.0);
}

// A button of the table's window acts only once the owner has the cell being typed: pressed
// with the mouse (the press takes the focus, the release clicks, both handled in one go), or
// while the editor is still open. A refused entry keeps the button from acting; Cancel takes
// nothing.
TEST_F(EditTest, AButtonActsOnceTheOwnerHasTheCellBeingTyped)
{
    // The table shrinks to 120 pixels high, so the buttons at y = 200 lie below it and can be hit
    // by the mouse.
    m_table->SetSize(wxSize(520, 120));
    auto*                                 ok = new wxButton(m_frame, wxID_OK, "OK", wxPoint(10, 200));
    new wxButton(m_frame, wxID_CANCEL, "Storno", wxPoint(150, 200));
    std::vector<std::vector<std::string>> heardAtPress;  // what the owner had heard at each press
    // Copies the listener's log at the moment of each press. That shows whether the edit was
    // reported before the button acted, which a look at the log afterwards could not tell.
    m_frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { heardAtPress.push_back(m_listener.m_calls); });
    m_frame->Refresh();
    ASSERT_TRUE(WaitUntilDrawn(*m_table));
    // Unlike enter(), this leaves the editor open with the new text in it, so the button has to
    // deal with an unfinished edit.
    const auto typeInto = [&](int aRow, const wxString& aText) {
        m_table->SetFocus();
        m_table->SetGridCursor(aRow, 1);
        m_table->EnableCellEditControl();
        settle(3);
        ASSERT_TRUE(m_table->IsCellEditControlShown());
        editorText()->SetValue(aText);
    };
    // Sends the press straight to the button without moving the focus, so the cell's editor is
    // still open when the press is handled.
    const auto post = [&](int aId) {
        wxCommandEvent press(wxEVT_BUTTON, aId);
        press.SetEventObject(m_frame->FindWindow(aId));
        m_frame->FindWindow(aId)->GetEventHandler()->ProcessEvent(press);
        settle();
    };

    typeInto(2, "7");
    m_sim.MouseMove(ok->GetScreenRect().GetPosition() + wxPoint(10, 10));
    settle(3);
    // Nothing settles between press and release, so the loss of focus and the click are handled in
    // the same run of events.
    m_sim.MouseDown();
    m_sim.MouseUp();
    settle();
    ASSERT_EQ(heardAtPress.size(), 1u) << "the mouse did not press OK";
    EXPECT_EQ(heardAtPress[0], std::vector<std::string>{"edit 2,1"});
    EXPECT_DOUBLE_EQ(valueOf(2, 1).realValue, 7.0);

    typeInto(2, "8");
    post(wxID_OK);
    ASSERT_EQ(heardAtPress.size(), 2u);
    // The log is never cleared here: the first entry stems from the 7 and the second from the 8,
    // which had been reported by the time OK acted.
    EXPECT_EQ(heardAtPress[1], (std::vector<std::string>{"edit 2,1", "edit 2,1"}));
    EXPECT_FALSE(m_table->IsCellEditControlShown());
    EXPECT_DOUBLE_EQ(valueOf(2, 1).realValue, 8.0);

    typeInto(1, "11");  // beyond 10
    post(wxID_OK);
    // The count stays at 2 because the refused 11 stopped the press before it reached the frame's
    // handler.
    EXPECT_EQ(heardAtPress.size(), 2u) << "OK acted on a refused entry";
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30001});
    EXPECT_TRUE(WaitFor([&] { return m_table->IsCellEditControlShown(); }));
    // Refused at a press, not left by the user: the editor keeps the entry for correction,
    // selected, while the cell keeps its value.
    EXPECT_EQ(editorText()->GetValue(), "11");
    EXPECT_EQ(editorText()->GetStringSelection(), "11");
    EXPECT_EQ(m_table->GetItemText(1, 1), CString(L"5"));
    EXPECT_EQ(valueOf(1, 1).intValue, 5);

    // The corrected 3 is valid and still unconfirmed when Cancel is pressed. The press gets
    // through, the owner's log stays at two lines and the cell stays at 5.
    editorText()->SetValue("3");
    post(wxID_CANCEL);
    ASSERT_EQ(heardAtPress.size(), 3u);
    EXPECT_EQ(heardAtPress[2].size(), 2u);  // Storno before anything of the entry
    EXPECT_EQ(valueOf(1, 1).intValue, 5);
}

// The focus leaves an entry beyond its range for a check box of the window: the grid ends the
// edit first and refuses it, keeping the text typed; the check box's click, coming before the
// message, is refused as well (put back, no message of its own). The message follows once,
// and the editor opens again on the text typed.
TEST_F(EditTest, AClickThatTookTheFocusFromARefusedEntryIsRefusedToo)
{
    m_table->SetSize(wxSize(520, 120));
    auto* box = new wxCheckBox(m_frame, wxID_ANY, "box", wxPoint(10, 200));
    int   clicks = 0;
    m_frame->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++clicks; });
    m_frame->Refresh();
    ASSERT_TRUE(WaitUntilDrawn(*m_table));
    m_table->SetFocus();
    m_table->SetGridCursor(1, 1);
    m_table->EnableCellEditControl();
    settle(3);
    ASSERT_TRUE(m_table->IsCellEditControlShown());
    editorText()->SetValue("11");  // beyond 10

    // The focus goes to the box, and the grid ends the edit as it does when its editor loses
    // the focus; the refusal's message is still to come.
    box->SetFocus();
    m_table->DisableCellEditControl();
    ASSERT_FALSE(m_table->IsCellEditControlEnabled());
    // The refusal has already happened, but its message waits for the event loop. The click below
    // falls into exactly this gap.
    EXPECT_TRUE(m_prompt.m_shown.empty());
    // A real click changes the box before its event is sent, and SetValue sends none, so the two
    // steps are done by hand in that order. This gives the refusal a tick to take back.
    box->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetInt(1);
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(clicks, 0) << "the check box acted on a refused entry";
    EXPECT_FALSE(box->GetValue());
    EXPECT_TRUE(m_prompt.m_shown.empty());

    // Only now can the waiting message come. One id in the list shows that the refused click added
    // none of its own.
    settle();
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30001});
    ASSERT_TRUE(WaitFor([&] { return m_table->IsCellEditControlShown(); }));
    EXPECT_EQ(editorText()->GetValue(), "11");
    EXPECT_EQ(valueOf(1, 1).intValue, 5);
    EXPECT_TRUE(m_listener.m_calls.empty());
}

TEST_F(EditTest, ColumnRealsAreTheTypedValuesBelowTheFirstRowAsked)
{
    // The arguments of GetColumnReals are the column and then the first row. From row 2 only 7.5
    // is found, from row 1 the integer cell adds 0.0, and row 3 lies past the end and gives an
    // empty list.
    enter(2, 1, "7.5");
    EXPECT_EQ(m_table->GetColumnReals(1, 2), std::vector<double>{7.5});
    EXPECT_EQ(m_table->GetColumnReals(1, 1), (std::vector<double>{0.0, 7.5}));  // an integer cell holds no real
    EXPECT_TRUE(m_table->GetColumnReals(1, 3).empty());
}

TEST_F(EditTest, HeaderAndReadOnlyCellsAreNotEdited)
{
    m_table->SetItemState(1, 0, TIS_READONLY);
    // A header cell, a read-only cell and an editable one. The editable cell comes last so that
    // its editor is still open for the check after the loop.
    for (auto [row, col] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
    {
        m_table->SetGridCursor(row, col);
        const CString before = m_table->GetItemText(row, col);
        key(*m_table, '7');
        const bool editable = row == 1 && col == 1;
        EXPECT_EQ(m_table->IsCellEditControlShown(), editable) << row << "," << col;
        // Holds for the editable cell too: its 7 stands only in the editor until the edit ends.
        EXPECT_EQ(m_table->GetItemText(row, col), before);
    }
    // "7" and not "57": the typed key started a new text in place of the old 5.
    EXPECT_EQ(editorText()->GetValue(), "7");
}

TEST_F(EditTest, TypingStartsANewTextWhileF2AndDoubleClickEditTheOldOne)
{
    STableItem item;
    item.row = 2;
    item.col = 1;
    item.mask = TIF_VALUE;
    // The start value 0.05 tells replacing from appending: a typed 5 must give "5", while appended
    // to the old text it would read "0.055".
    item.value = STableCellValue::Real(0.05, 4, true, 0.0, 1500.0);
    m_table->SetItem(&item);
    // Types the keys one by one, confirms, and puts the cursor back on (2,1), so the next step
    // starts there wherever Enter has moved it.
    auto typeAndEnter = [&](const char* aKeys) {
        for (const char* key = aKeys; *key; ++key)
            m_sim.Char(*key);
        settle(3);
        m_sim.Char(WXK_RETURN);
        settle(12);
        m_table->SetGridCursor(2, 1);
        settle(3);
    };

    // Chosen by a click or by the keyboard, the cell takes the typed text in place of its own.
    click(cellOnScreen(*m_table, 2, 1));
    typeAndEnter("5");
    EXPECT_EQ(m_table->GetItemText(2, 1), CString(L"5"));
    EXPECT_DOUBLE_EQ(valueOf(2, 1).realValue, 5.0);
    // Starting one row higher lets the Down key choose the cell, so the choice is made by the
    // keyboard and not by a click.
    m_table->SetGridCursor(1, 1);
    key(*m_table, WXK_DOWN);
    typeAndEnter("12");
    EXPECT_EQ(m_table->GetItemText(2, 1), CString(L"12"));

    // F2 and a double click open the old text with the caret at its end.
    key(*m_table, WXK_F2);
    ASSERT_TRUE(m_table->IsCellEditControlShown());
    // The old text is kept here: "12" with 0 typed at its end becomes "120", and the double click
    // below turns that into "1205", still within 1500.
    typeAndEnter("0");
    EXPECT_EQ(m_table->GetItemText(2, 1), CString(L"120"));
    m_sim.MouseMove(cellOnScreen(*m_table, 2, 1));
    settle(3);
    m_sim.MouseDblClick();
    settle(12);
    ASSERT_TRUE(m_table->IsCellEditControlShown());
    typeAndEnter("5");
    EXPECT_EQ(m_table->GetItemText(2, 1), CString(L"1205"));
    EXPECT_DOUBLE_EQ(valueOf(2, 1).realValue, 1205.0);
    EXPECT_TRUE(m_prompt.m_shown.empty());
}

// ---------------------------------------------------------------------------------------------
// Variants

TEST_F(TableTest, GridCtrlExRightClickBelowTheRowsTakesTheLastRow)
{
    auto* table = make(new MenuLog<CGridCtrlEx>());
    fill(*table, 5, 2);
    table->SetRowMenu(MENU_GRID_ROWS);
    table->SetNotifyTag(7);

    // Five rows make row 4 the last one. A click 30 pixels beneath it counts as a click on (4,0),
    // and the highlight covers both columns of that row.
    click(belowLastRow(*table), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(table->GetClickedCell(), (SCellRef{4, 0}));
    EXPECT_EQ(bk(*table, 4, 0), RGB(255, 255, 0));
    EXPECT_EQ(bk(*table, 4, 1), RGB(255, 255, 0));
    EXPECT_EQ(bk(*table, 3, 0), CLR_DEFAULT);
    ASSERT_EQ(table->m_menus.size(), 1u);
    ASSERT_EQ(table->m_menus[0].size(), 4u);
    EXPECT_EQ(table->m_menus[0][3].text, wxString::FromUTF8("Obnovit řádky"));

    // The header row shows no menu and keeps the remembered cell.
    click(cellOnScreen(*table, 0, 1), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(table->m_menus.size(), 1u);
    EXPECT_EQ(table->GetClickedCell(), (SCellRef{4, 0}));

    // The delete command: focus on the clicked cell, message 1101 with the tag, highlight off.
    click(cellOnScreen(*table, 2, 1), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(bk(*table, 4, 0), CLR_DEFAULT);
    // The recorded menu never lets anyone choose, so the tests send the chosen command to the
    // table themselves.
    wxCommandEvent command(wxEVT_MENU, ID_TABLE_DELETE_ROW);
    table->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(m_listener.m_calls, std::vector<std::string>{"message 1101 tag 7"});
    EXPECT_EQ(table->GetFocusCell(), (SCellRef{2, 1}));
    EXPECT_EQ(bk(*table, 2, 1), CLR_DEFAULT);
    // A default SCellRef means no cell: the command has used up the remembered click.
    EXPECT_EQ(table->GetClickedCell(), SCellRef{});
}

TEST_F(TableTest, TemperingTableMenuAndKeysFollowTheActivePoints)
{
    FakePoints points;
    points.m_active = {true, false, true, false};  // a = 2
    auto* table = make(new MenuLog<CTemperingTableCtrlEx>());
    fill(*table, 5, 2);
    table->SetPoints(&points);
    table->SetRowLimit(3);
    table->SetNotifyTag(3);

    click(cellOnScreen(*table, 1, 0), wxMOUSE_BTN_RIGHT);  // an active point
    ASSERT_EQ(table->m_menus.size(), 1u);
    // Row 1 is active, and only two points are. At that number an active point can be neither
    // deleted nor switched off, so Delete is grey and the activation item is checked but grey.
    EXPECT_FALSE(table->find(ID_TABLE_DELETE_ROW)->enabled);
    EXPECT_TRUE(table->find(ID_TABLE_ADD_ROW)->enabled);
    EXPECT_TRUE(table->find(ID_TABLE_INSERT_ROW)->enabled);
    EXPECT_TRUE(table->find(ID_TABLE_ACTIVATE_ROW)->checked);
    EXPECT_FALSE(table->find(ID_TABLE_ACTIVATE_ROW)->enabled);
    EXPECT_EQ(table->find(ID_TABLE_ACTIVATE_ROW)->text, wxString::FromUTF8("Aktivovat řádek"));
    EXPECT_EQ(bk(*table, 1, 1), RGB(255, 255, 0));

    click(cellOnScreen(*table, 2, 1), wxMOUSE_BTN_RIGHT);  // an inactive point
    ASSERT_EQ(table->m_menus.size(), 2u);
    // Row 2 is an inactive point: nothing can be inserted there, but it can be activated.
    EXPECT_FALSE(table->find(ID_TABLE_INSERT_ROW)->enabled);
    EXPECT_FALSE(table->find(ID_TABLE_ACTIVATE_ROW)->checked);
    EXPECT_TRUE(table->find(ID_TABLE_ACTIVATE_ROW)->enabled);
    EXPECT_EQ(bk(*table, 1, 1), CLR_DEFAULT);

    wxCommandEvent activate(wxEVT_MENU, ID_TABLE_ACTIVATE_ROW);
    table->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(m_listener.m_calls, std::vector<std::string>{"message 1104 tag 3"});
    EXPECT_EQ(table->GetFocusCell(), (SCellRef{2, 1}));

    click(cellOnScreen(*table, 0, 0), wxMOUSE_BTN_RIGHT);  // the header: no menu
    EXPECT_EQ(table->m_menus.size(), 2u);
    table->EnableRowMenu(false);
    click(cellOnScreen(*table, 3, 0), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(table->m_menus.size(), 2u);

    m_listener.m_calls.clear();
    table->SetGridCursor(1, 0);
    key(*table, WXK_DELETE);  // one of the last two active points
    table->SetGridCursor(2, 0);
    key(*table, WXK_DELETE);  // an inactive point
    key(*table, WXK_INSERT);
    table->SetGridCursor(3, 0);
    key(*table, WXK_INSERT);
    key(*table, 'C', wxMOD_CONTROL);
    // Delete on row 1 and Insert on row 2 leave no line, by the same rules as the menu. What
    // remains is Delete on the inactive row 2, Insert on the active row 3 and Ctrl+C there.
    // Switching the row menu off has not switched off the keys.
    EXPECT_EQ(m_listener.m_calls, (std::vector<std::string>{"notify 103 2,0", "notify 102 3,0", "notify 104 3,0"}));
}

TEST_F(TableTest, HeaderRowStaysInViewWhileScrolling)
{
    auto* table = make(new CTableCtrlEx());
    auto  refill = [&](int aRows) {
        table->SetColumnCount(3);
        table->SetRowCount(aRows);
        table->SetFixedRowCount(1);
        for (int c = 0; c < 3; ++c)
            table->SetItemText(0, c, c == 0 ? CString(L"Čas [s]") : c == 1 ? CString(L"Teplota [°C]") : CString(L"Bod"));
        // Each row holds a time, a falling temperature and its number, so row 199 reads 995, 54
        // and 199.
        for (int r = 1; r < aRows; ++r)
            for (int c = 0; c < 3; ++c)
                table->SetItemText(r, c, CString(std::to_wstring(c == 0 ? r * 5 : c == 1 ? 850 - r * 4 : r).c_str()));
    };
    // Scrolled to its last row, the table still shows its header at the top.
    auto expectHeaderAtTheEnd = [&](const char* aWhen) {
        SCOPED_TRACE(aWhen);
        // Showing the last row forces the greatest scroll, where a header that moved with the rows
        // would be far above the window.
        table->MakeCellVisible(table->GetRowCount() - 1, 0);
        m_frame->Raise();
        settle(12);
        const wxRect last = table->CellClientRect(table->GetRowCount() - 1, 0);
        EXPECT_LE(last.GetBottom(), table->GetClientSize().y);
        EXPECT_GT(last.y, 0);
        const wxRect header = table->CellClientRect(0, 1);
        // The header's rectangle stays at the top while the rows are scrolled, and a hit test
        // there must find row 0 and not the row scrolled beneath it.
        EXPECT_EQ(header.y, 0);
        EXPECT_EQ(table->CellFromPoint(header.GetPosition() + wxPoint(3, 3)), (SCellRef{0, 1}));
        // On the screen: the header's face at the top right of its cell, the rows' white below.
        const wxImage image = GrabClientArea(*table);
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        const wxPoint  probe = header.GetPosition() + wxPoint(header.width - 4, header.height / 2);
        EXPECT_EQ(wxColour(image.GetRed(probe.x, probe.y), image.GetGreen(probe.x, probe.y), image.GetBlue(probe.x, probe.y)),
                  face);
    };

    refill(200);
    expectHeaderAtTheEnd("200 rows");
    SaveScreenshot(*m_frame, "table-header-scrolled");
    // The rows go and come back (a page refills its table so).
    table->DeleteNonFixedRows();
    settle();
    refill(120);
    expectHeaderAtTheEnd("refilled with 120 rows");
    // One row in right below the header and one out leave 120 rows, so only the bookkeeping of the
    // change is tested against the same header checks.
    table->InsertRow(1);
    table->DeleteRow(5);
    expectHeaderAtTheEnd("a row inserted and one deleted");
}

TEST_F(TableTest, HardCalcColumnZeroFlag)
{
    auto* table = make(new MenuLog<CTableHardCalc>());
    fill(*table, 4, 4);
    // The flag starts at 0. A click in column 0 sets it, one in column 2 leaves it as it was, and
    // one in column 3 clears it.
    EXPECT_EQ(table->GetColumnZeroFlag(), 0);
    click(cellOnScreen(*table, 1, 0));
    EXPECT_EQ(table->GetColumnZeroFlag(), 1);
    click(cellOnScreen(*table, 2, 2));
    EXPECT_EQ(table->GetColumnZeroFlag(), 1);
    EXPECT_EQ(table->GetFocusCell(), (SCellRef{2, 2}));  // the grid saw the click
    click(cellOnScreen(*table, 2, 3));
    EXPECT_EQ(table->GetColumnZeroFlag(), 0);

    // The page keeps the scroll position across a refill.
    fill(*table, 60, 4);
    settle();
    table->ScrollToEnd();
    // SaveScrollPos both returns the position and remembers it, and the latest call wins. The
    // saves here are the end, 0 and the middle, so RestoreScrollPos must return to the middle.
    const int end = table->SaveScrollPos();
    EXPECT_GT(end, 0);
    EXPECT_TRUE(table->IsVisible(59, 0, false));
    table->Scroll(0, 0);
    EXPECT_EQ(table->SaveScrollPos(), 0);
    table->Scroll(0, end / 2);
    const int middle = table->SaveScrollPos();
    table->Scroll(0, 0);
    table->RestoreScrollPos();
    EXPECT_EQ(table->GetViewStart().y, middle);
}

TEST_F(TableTest, TableExForwardsOnlyItsOwnMenusCommands)
{
    auto* table = make(new MenuLog<CTableEx>());
    fill(*table, 4, 3);
    wxMenu menu;
    menu.Append(CommandId(32790), wxString::FromUTF8("Přidat novou křivku"));
    menu.Append(CommandId(32791), wxString::FromUTF8("Vložit novou křivku"));
    menu.AppendSeparator();
    menu.AppendSubMenu(new wxMenu, wxString::FromUTF8("Další"));
    EXPECT_TRUE(table->SetPopupMenu(&menu));
    int parentHeard = 0;
    // Menu commands travel from the table up to the frame unless the table keeps them, so this
    // counter shows which ones it let pass.
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++parentHeard; });

    click(cellOnScreen(*table, 2, 1), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(m_listener.m_calls, std::vector<std::string>{"notify 100 2,1"});
    ASSERT_EQ(table->m_menus.size(), 1u);
    EXPECT_EQ(table->m_menus[0].size(), 4u);
    EXPECT_EQ(bk(*table, 2, 0), RGB(255, 255, 0));

    // This id is not in the popup menu, so the command goes on to the frame and the listener's log
    // does not grow.
    wxCommandEvent foreign(wxEVT_MENU, CommandId(40000));
    foreign.SetEventObject(table);
    table->GetEventHandler()->ProcessEvent(foreign);
    EXPECT_EQ(parentHeard, 1);
    EXPECT_EQ(m_listener.m_calls.size(), 1u);

    // The id passes through CommandId just as it did when the menu was filled, so the table
    // recognises it. The owner gets it with the clicked cell, and the frame's count stays at 1.
    wxCommandEvent own(wxEVT_MENU, CommandId(32791));
    own.SetEventObject(table);
    table->GetEventHandler()->ProcessEvent(own);
    EXPECT_EQ(parentHeard, 1);
    EXPECT_EQ(m_listener.m_calls.back(), "command " + std::to_string(CommandId(32791)) + " 2,1");
    EXPECT_EQ(bk(*table, 2, 0), CLR_DEFAULT);
    EXPECT_EQ(table->GetClickedCell(), SCellRef{});

    // A right click on the header sends 100 without a cell.
    click(cellOnScreen(*table, 0, 1), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(m_listener.m_calls.back(), "notify 100 -1,-1");

    // Ctrl+click: 106 with the cell; the grid does not see it.
    table->SetGridCursor(1, 0);
    click(cellOnScreen(*table, 3, 2), wxMOUSE_BTN_LEFT, true);
    EXPECT_EQ(m_listener.m_calls.back(), "notify 106 3,2");
    // The cursor is still on the cell set before the click, so the Ctrl+click did not move it. The
    // keys below report that same cell, 1,0.
    EXPECT_EQ(table->GetFocusCell(), (SCellRef{1, 0}));

    m_listener.m_calls.clear();
    key(*table, WXK_INSERT);
    key(*table, WXK_INSERT, wxMOD_SHIFT);
    key(*table, WXK_DELETE);
    key(*table, 'V', wxMOD_CONTROL);
    key(*table, 'c');  // no notification and no edit
    EXPECT_EQ(m_listener.m_calls, (std::vector<std::string>{"notify 102 1,0", "notify 101 1,0", "notify 103 1,0",
                                                            "notify 105 1,0"}));
    EXPECT_FALSE(table->IsCellEditControlShown());
}

TEST_F(TableTest, HardnessTableCopies)
{
    auto* table = make(new MenuLog<CHardnessTable>());
    fill(*table, 3, 2);
    table->SetGridCursor(1, 1);
    key(*table, 'C', wxMOD_CONTROL);
    key(*table, 'V', wxMOD_CONTROL);
    // The codes belong to the variant: Ctrl+C is 101 and Ctrl+V 102 here, while the tempering
    // table sends 104 for Ctrl+C and CTableEx sends 105 for Ctrl+V.
    EXPECT_EQ(m_listener.m_calls, (std::vector<std::string>{"notify 101 1,1", "notify 102 1,1"}));

    click(cellOnScreen(*table, 2, 1), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(table->m_menus.size(), 1u);
    EXPECT_EQ(table->m_menus[0][0].id, ID_TABLE_COPY);
    EXPECT_TRUE(table->m_menus[0][0].enabled);
    wxCommandEvent copy(wxEVT_MENU, ID_TABLE_COPY);
    table->GetEventHandler()->ProcessEvent(copy);
    // The tag is 0 because this test sets none. Message 1104 stands for copying here and for
    // activating a row in the tempering table.
    EXPECT_EQ(m_listener.m_calls.back(), "message 1104 tag 0");
    EXPECT_EQ(table->GetFocusCell(), (SCellRef{2, 1}));
}

TEST_F(TableTest, InitAustenitTableShowsItsOwnersMenu)
{
    auto* table = make(new MenuLog<CInitAustenitTable>());
    fill(*table, 3, 2);
    // Without a menu the right button stays the grid's.
    click(cellOnScreen(*table, 1, 1), wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(table->m_menus.empty());

    table->SetRowMenu({{84, CString(L"Calculate microstructure")}});
    click(cellOnScreen(*table, 2, 1), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(table->m_menus.size(), 1u);
    ASSERT_EQ(table->m_menus[0].size(), 1u);
    EXPECT_EQ(table->m_menus[0][0].text, wxS("Calculate microstructure"));
    wxCommandEvent command(wxEVT_MENU, 84);
    table->GetEventHandler()->ProcessEvent(command);
    // The owner gets back the id it put in the menu together with the cell that was clicked.
    EXPECT_EQ(m_listener.m_calls.back(), "command 84 2,1");
}

TEST_F(TableTest, ZebTableCellsAndContextRequests)
{
    auto* table = make(new CZEBTableCtrl(3, 2, 1, 0));
    // The text is rounded to five significant digits, 0.00012346, while the cell keeps the full
    // number and returns it unrounded.
    EXPECT_TRUE(table->SetCellDouble(1, 0, 0.000123456));
    EXPECT_EQ(table->GetItemText(1, 0), CString(L"0.00012346"));
    EXPECT_DOUBLE_EQ(table->GetCellDouble(1, 0), 0.000123456);
    // Rows run from 0 to 2, so row 3 is refused with false, and reading it gives 0.0 instead of
    // failing.
    EXPECT_FALSE(table->SetCellDouble(3, 0, 1.0));
    EXPECT_DOUBLE_EQ(table->GetCellDouble(3, 0), 0.0);

    // Taken before the two-line text goes in, to show that the row does not get lower to fit it.
    const int oneLine = table->GetRowHeight(0);
    EXPECT_TRUE(table->SetCellText(0, 0, L"Teplota\n[°C]", DT_CENTER | DT_VCENTER));
    const CSize extent = table->GetCellTextExtent(0, 0);
    EXPECT_GE(table->GetRowHeight(0), extent.cy);
    EXPECT_GT(extent.cy, 2 * table->GetCharHeight());
    EXPECT_GE(table->GetRowHeight(0), oneLine);
    // Only the row is set; the column stays at its default, which is 0. The mask names the part
    // GetItem is to fill in, here the font. No font was set in this test, so the bold comes from
    // the table itself.
    STableItem header;
    header.row = 0;
    header.mask = TIF_FONT;
    table->GetItem(&header);
    EXPECT_EQ(header.font.lfWeight, FW_BOLD);

    // A range switched on reformats the text and refuses entries outside it.
    table->SetCellRange(1, 0, 0.0, 1500.0);
    STableItem value;
    value.row = 1;
    value.mask = TIF_VALUE;
    table->GetItem(&value);
    EXPECT_EQ(value.value.check, 1);
    EXPECT_DOUBLE_EQ(value.value.realMax, 1500.0);

    // The two low bits stand for any other state: SetCellEditable may change only the read-only
    // bit and has to leave these as they are.
    table->SetItemState(1, 1, 0x3);
    table->SetCellEditable(1, 1, false);
    EXPECT_EQ(table->GetItemState(1, 1), 0x3u | TIS_READONLY);
    table->SetCellEditable(1, 1, true);
    EXPECT_EQ(table->GetItemState(1, 1), 0x3u);

    // A keyboard request: the window's top left corner.
    key(*table, WXK_MENU);
    ASSERT_EQ(m_listener.m_calls.size(), 1u);
    // A request from the keyboard has no mouse position and no cell, so the point is the window's
    // corner and valid is false. The right click below gives the exact screen point and its cell.
    EXPECT_EQ(m_listener.m_context.point, CPoint(table->GetScreenPosition().x, table->GetScreenPosition().y));
    EXPECT_FALSE(m_listener.m_context.valid);

    const wxPoint at = cellOnScreen(*table, 1, 1);
    click(at, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(m_listener.m_calls.size(), 2u);
    EXPECT_EQ(m_listener.m_calls[1], "context 1,1");
    EXPECT_EQ(m_listener.m_context.point, CPoint(at.x, at.y));
    EXPECT_TRUE(m_listener.m_context.valid);
}

// ---------------------------------------------------------------------------------------------
// Table view and widths

TEST_F(TableTest, TableViewMakesItsGridOnce)
{
    // Without an argument CreateGrid takes the id 100. The grid is made empty, with no rows until
    // someone fills it.
    CTableView standard;
    standard.SetFrame(m_frame);
    standard.CreateGrid();
    ASSERT_NE(standard.GetGrid(), nullptr);
    EXPECT_EQ(standard.GetGridId(), 100u);
    EXPECT_EQ(standard.GetGrid()->GetId(), 100);
    EXPECT_EQ(standard.GetGrid()->GetRowCount(), 0);

    auto* second = new wxFrame(nullptr, wxID_ANY, "Tabulka 2", wxPoint(600, 40), wxSize(300, 200));
    second->Show();
    {
        // An inner scope, so that the view is destroyed while its frame still lives and the test
        // can see what becomes of the grid.
        CTableView view;
        view.SetFrame(second);
        view.CreateGrid(1234);
        CGridCtrl* grid = view.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetId(), 1234);
        const size_t children = second->GetChildren().GetCount();
        // Neither call may add a window or change the id, not even the one without an argument,
        // which would otherwise mean 100.
        view.CreateGrid(1234);
        view.CreateGrid();
        EXPECT_EQ(view.GetGrid(), grid);
        EXPECT_EQ(second->GetChildren().GetCount(), children);
        EXPECT_EQ(view.GetGridId(), 1234u);

        second->SetClientSize(wxSize(280, 150));
        EXPECT_TRUE(WaitFor([&] { return grid->GetSize() == second->GetClientSize(); }));

        // Menu commands reach the grid first.
        int gridHeard = 0;
        grid->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++gridHeard; }, 5000);
        wxCommandEvent command(wxEVT_MENU, 5000);
        // The event is given to the view and not to the grid, so the count shows that the view
        // passes it on.
        view.ProcessEvent(command);
        EXPECT_EQ(gridHeard, 1);
    }
    settle();
    // The view took its grid with it, and the frame is left without children.
    EXPECT_EQ(second->GetChildren().GetCount(), 0u);
    second->Destroy();
}

TEST_F(TableTest, ProportionalWidths)
{
    auto* table = make(new CTableCtrlEx(2, 3, 1, 0));
    // 403 pixels do not divide evenly: by weights of 50, 25 and 25 the exact shares are 201.5,
    // 100.75 and 100.75. The whole widths must still add up to the client width, with no gap or
    // overhang.
    table->SetClientSize(wxSize(403, 200));
    settle();
    CWidth width(table, 3, false);
    width.SetWeight(0, 50);
    width.SetWeight(1, 25);
    width.SetWeight(2, 25);
    EXPECT_EQ(width.GetTotalWeight(), 100u);
    EXPECT_EQ(width.GetClientWidth(), table->GetClientSize().GetWidth());
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += width.GetWidth(c);
    EXPECT_EQ(sum, width.GetClientWidth());
    // Three columns allow the indices 0 to 2, and both neighbours of that range throw.
    EXPECT_THROW(width.SetWeight(3, 1), CInvalidArgException);
    EXPECT_THROW(width.SetWeight(-1, 1), CInvalidArgException);
    CWidth narrower(table, 3, true);
    EXPECT_LT(narrower.GetClientWidth(), width.GetClientWidth());
}

// ---------------------------------------------------------------------------------------------
// Screenshot

TEST_F(TableTest, Screenshot)
{
    // Comes before make(), which gives the table the frame's client size as it is at that moment.
    m_frame->SetClientSize(wxSize(420, 200));
    auto* table = make(new MenuLog<CGridCtrlEx>(6, 4, 1, 0));
    table->SetRowMenu(MENU_GRID_ROWS);
    const wchar_t* headers[] = {L"Stupnice", L"Teplota\n[°C]", L"Tvrdost\n[HV]", L"Čas\n[s]"};
    LOGFONT        bold = table->GetTableFont();
    bold.lfWeight = FW_BOLD;
    for (int c = 0; c < 4; ++c)
    {
        table->SetItemText(0, c, headers[c]);
        table->SetItemFormat(0, c, DT_CENTER | DT_VCENTER);
        table->SetItemFont(0, c, bold);
    }
    // Two of the headers' lines and 10 pixels to spare, as three of the texts hold a line break.
    table->SetRowHeight(0, 2 * table->GetCharHeight() + 10);
    const wchar_t* names[] = {L"Martenzit", L"Bainit", L"Perlit", L"Ferit", L"Austenit"};
    for (int r = 1; r < 6; ++r)
    {
        STableItem item;
        item.row = r;
        item.mask = TIF_TEXT | TIF_STATE | TIF_FGCOLOUR;
        item.text = names[r - 1];
        item.state = TIS_READONLY;
        item.fgColour = RGB(0x80, 0x80, 0x80);
        table->SetItem(&item);
        // Starts from a clean item, so the name's text, grey colour and read-only state do not
        // reach the number cells.
        item = STableItem();
        item.row = r;
        item.mask = TIF_VALUE | TIF_FORMAT;
        item.format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        item.col = 1;
        // The values run from 223.456 in row 1 to 717.28 in row 5, all within 100 to 800.
        item.value = STableCellValue::Real(100.0 + 123.456 * r, 5, true, 100, 800);
        table->SetItem(&item);
        item.col = 2;
        item.value = STableCellValue::Int(700 - 90 * r, true, 0, 2500);
        table->SetItem(&item);
        item.col = 3;
        item.value = STableCellValue::Real(3600.0 / r, 4);
        table->SetItem(&item);
    }
    CWidth width(table, 4, false);
    for (int c = 0; c < 4; ++c)
        width.SetWeight(c, c == 0 ? 30 : 23);
    for (int c = 0; c < 4; ++c)
        table->SetColumnWidth(c, width.GetWidth(c));
    click(cellOnScreen(*table, 3, 2), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(bk(*table, 3, 0), RGB(255, 255, 0));
    m_frame->Raise();
    ASSERT_TRUE(WaitUntilDrawn(*m_frame));

    const wxImage image = GrabClientArea(*m_frame);
    // The highlighted row shows yellow somewhere in its cells.
    const wxRect row = table->CellClientRect(3, 1);
    // The picture covers the frame's client area while the cell's rectangle counts from the table,
    // so the table's position is added. Four pixels from the left edge of a right-aligned cell the
    // probe meets background and not a digit.
    const wxPoint probe = table->GetPosition() + row.GetPosition() + wxPoint(4, row.height / 2);
    EXPECT_EQ(image.GetRed(probe.x, probe.y), 255);
    EXPECT_EQ(image.GetGreen(probe.x, probe.y), 255);
    EXPECT_EQ(image.GetBlue(probe.x, probe.y), 0);

    // Saves the very picture that was just checked, not a second grab.
    SaveScreenshot(image, "table-controls");
}
} // namespace
