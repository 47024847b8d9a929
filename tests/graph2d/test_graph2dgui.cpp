// The graph library's windows under a display: the tooltip's timing and placement, the tree's
// drags, the export and import dialogs with files and the clipboard, and the screenshots of a
// whole graph with a point mark and a shown tooltip (docs/screenshots/).
#include "tests/support/fifoguard.h"
#include "tests/support/wxtestsupport.h"
#include "graphfixture.h"

#include "graph2d/graphfile.h"
#include "graph2d/syscolor.h"
#include "graph2d/wx/graphdialogs.h"
#include "graph2d/wx/tooltipctrlex.h"
#include "graph2d/wx/treectrlex.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "ui/draw/wxdraw.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/treelist.h>
#include <wx/uiaction.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Lets pending window events run before a test reads the state they change. Callers ask for more
// rounds where one event leads to others, as after a mouse release.
void settle(int aRounds = 4)
{
    SettleWindows(aRounds);
}

// Keeps the codes in the order they arrive, so that a test can compare the whole sequence and
// notice an extra or repeated notification. The tooltip is given a pointer to it, so it has to
// outlive the notifications.
struct Notifications : IToolTipListener
{
    std::vector<int> codes;
    void OnToolTipNotify(CToolTipCtrlEx&, int aCode) override { codes.push_back(aCode); }
};

// Gives every test a fresh visible frame with one panel in it, and a scripted prompt in place of
// real questions. A test queues files, filters and answers in m_prompt before the call that asks
// for them, then reads back which messages were shown and with what arguments.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, L"Graf", wxPoint(0, 0), wxSize(600, 400));
        m_panel = new wxPanel(m_frame, wxID_ANY);
        m_frame->Show();
        m_frame->Raise();
        // Positions and screen contents mean nothing until the frame is really up. A fatal failure
        // here keeps the test body from running.
        ASSERT_TRUE(WaitUntilDrawn(*m_frame));
    }
    void TearDown() override
    {
        // Destroy on a frame only schedules the deletion. The settling afterwards lets it happen,
        // along with the panel and its children, before the next test makes its own frame.
        m_frame->Destroy();
        settle();
    }

    /// A relayed motion over the panel at a client point.
    wxMouseEvent motion(int x, int y, wxEventType aType = wxEVT_MOTION)
    {
        // The event is made by hand and passed straight to the tooltip, so the real mouse pointer
        // plays no part and its position does not matter.
        wxMouseEvent event(aType);
        event.SetEventObject(m_panel);
        event.SetPosition(wxPoint(x, y));
        return event;
    }

    wxFrame*        m_frame = nullptr;
    wxPanel*        m_panel = nullptr;
    CScriptedPrompt m_prompt;
    // Declared after m_prompt and so destroyed before it: the scope never refers to a prompt that
    // is already gone.
    CPromptScope    m_scope{m_prompt};
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Tooltip

TEST_F(GuiTest, TooltipShowsAfterHalfASecondAndSwitchesAfterAQuarter)
{
    auto* tip = new CToolTipCtrlEx;
    ASSERT_TRUE(tip->Create(m_panel, 0, true, 240));
    Notifications notes;
    tip->SetListener(&notes);
    const CString first = L"Teplota 850 °C", second = L"Napětí <s>";
    // The two areas meet at x = 100. The motions at x = 20 and x = 150 fall well inside one each,
    // so the second motion changes the tool.
    const CRect   left(0, 0, 100, 100), right(100, 0, 200, 100);
    tip->AddTool(m_panel, &first, &left, 1);
    tip->AddTool(m_panel, &second, &right, 2);

    // The delays are the logic's (test_tooltiplogic); here the window's timer waits them out,
    // however long a busy machine takes beyond them.
    auto start = Clock::now();
    tip->RelayEvent(motion(20, 20));
    EXPECT_FALSE(tip->IsShown());
    ASSERT_TRUE(WaitFor([&] { return tip->IsShown(); }));
    // Only a lower bound is checked, 50 ms under the half second, so that a timer firing slightly
    // early does not fail the test.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_EQ(tip->GetTipText(), first);
    // Exactly one code so far: nothing was reported while the delay was still running.
    EXPECT_EQ(notes.codes, std::vector<int>{TTN_EX_SHOWN});

    // Below the cursor by three fifths of the cursor's height.
    const wxPoint cursor = m_panel->ClientToScreen(wxPoint(20, 20));
    EXPECT_GT(tip->GetPosition().y, cursor.y);

    // Over the second tool: hidden at once, shown again after 250 ms.
    start = Clock::now();
    tip->RelayEvent(motion(150, 20));
    EXPECT_FALSE(tip->IsShown());
    ASSERT_TRUE(WaitFor([&] { return tip->IsShown(); }));
    // The same 50 ms of tolerance, here below the quarter second.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(tip->GetTipText(), second);

    // A click hides it; leaving the window forgets the tool.
    tip->RelayEvent(motion(150, 20, wxEVT_LEFT_DOWN));
    // The click comes at the point of the last motion, so it is the button and not a change of
    // tool that hides the tip.
    EXPECT_FALSE(tip->IsShown());
    tip->RelayEvent(motion(150, 20, wxEVT_LEAVE_WINDOW));
    EXPECT_EQ(tip->GetCurrentTool(), nullptr);
    tip->Destroy();
}

TEST_F(GuiTest, TooltipGoesAboveTheCursorAtTheScreensBottom)
{
    auto* tip = new CToolTipCtrlEx;
    ASSERT_TRUE(tip->Create(m_panel));
    const CString text = L"x<a>";
    // Setting the current tool directly goes round the motion events and their delay; ShowAt then
    // decides only the placement.
    tip->SetCurrentTool(tip->AddTool(m_panel, &text, nullptr, 1));
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // Four pixels above the last row there is no room for a tip below. On a screen 768 pixels high
    // starting at 0, GetBottom is 767 and the point lies at y = 763.
    const wxPoint at(300, screen.GetBottom() - 4);
    tip->ShowAt(at);
    settle();
    ASSERT_TRUE(tip->IsShown());
    // The lower edge of the tip touches the point exactly, and the check after it shows that the
    // flip leaves x alone.
    EXPECT_EQ(tip->GetPosition().y + tip->GetSize().y, at.y);
    EXPECT_EQ(tip->GetPosition().x, at.x);
    tip->Pop();
    EXPECT_FALSE(tip->IsShown());
    tip->Destroy();
}

// ---------------------------------------------------------------------------------------------
// Tree drags

namespace
{
// A tree with three axes below the root: axisA with two curves, axisB with one and leafAxis with
// none. The addresses of the data elements serve as distinct item pointers; their values are never
// read.
struct TreeFixture : GuiTest
{
    CTreeCtrlEx* tree = nullptr;
    wxTreeItemId axisA, axisB, curve1, curve2, leafAxis;
    int          data[3] = {};

    void SetUp() override
    {
        // The base goes first because the tree needs m_panel as its parent.
        GuiTest::SetUp();
        tree = new CTreeCtrlEx(m_panel);
        tree->SetSize(0, 0, 300, 300);
        const wxTreeItemId top = tree->GetRootItem();
        axisA = tree->AppendItem(top, L"Teplota");
        axisB = tree->AppendItem(top, L"Tvrdost");
        leafAxis = tree->AppendItem(top, L"Prázdná");
        // Inserted before Jádro but listed after it, since InsertSorted places items by their
        // text.
        curve1 = tree->InsertSorted(axisA, L"Povrch", 3, &data[0]);
        curve2 = tree->InsertSorted(axisA, L"Jádro", 3, &data[1]);
        tree->InsertSorted(axisB, L"Zkouška", 3, &data[2]);
        // Items inside a collapsed parent have no rectangle on the screen, and the mouse test
        // needs one for each item it grabs.
        tree->ExpandAll();
        settle();
    }

    // Plays a drag as the two events a tree sends, without a mouse. The target of the drop is the
    // item carried by the end event.
    void drag(const wxTreeItemId& aItem, const wxTreeItemId& aTarget)
    {
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, aItem);
        // A tree control sends this event already vetoed, and a handler has to allow it for the
        // drag to begin. Without the veto, the check below would pass even if no handler had
        // looked at the event.
        begin.Veto();
        tree->GetEventHandler()->ProcessEvent(begin);
        // A failure here returns from drag before the drop is sent, but the calling test goes on.
        ASSERT_TRUE(begin.IsAllowed());
        wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, aTarget);
        tree->GetEventHandler()->ProcessEvent(end);
    }

    // Texts of the direct children only, in the order the tree shows them, so one comparison
    // covers both membership and sorting.
    std::vector<wxString> children(const wxTreeItemId& aParent)
    {
        std::vector<wxString> out;
        wxTreeItemIdValue     cookie;
        for (wxTreeItemId c = tree->GetFirstChild(aParent, cookie); c.IsOk(); c = tree->GetNextChild(aParent, cookie))
            out.push_back(tree->GetItemText(c));
        return out;
    }
};
} // namespace

TEST_F(TreeFixture, ALeafMovesSortedUnderItsNewParent)
{
    EXPECT_EQ(children(axisA), (std::vector<wxString>{L"Jádro", L"Povrch"}));
    drag(curve1, axisB);
    EXPECT_EQ(children(axisA), std::vector<wxString>{L"Jádro"});
    EXPECT_EQ(children(axisB), (std::vector<wxString>{L"Povrch", L"Zkouška"}));
    wxTreeItemIdValue cookie;
    // Povrch sorts before Zkouška, so the moved curve is the first child. It is looked up again
    // through its new parent, and its pointer must be the one given to curve1.
    EXPECT_EQ(tree->GetItemPointer(tree->GetFirstChild(axisB, cookie)), &data[0]);  // the data came along
    EXPECT_EQ(tree->GetRefusedDrops(), 0);
}

TEST_F(TreeFixture, RefusedDropsLeaveTheTreeAsItWas)
{
    drag(curve1, curve2);    // onto a leaf
    drag(curve1, curve1);    // onto itself
    drag(curve1, axisA);     // onto its own parent
    // leafAxis stands at the level of the axes, but what counts is that it has no children: as a
    // target it is treated like a leaf.
    drag(curve1, leafAxis);  // onto an item without children
    // Each of the four refusals is counted once. As none of them moves anything, curve1 can be
    // dragged again each time.
    EXPECT_EQ(tree->GetRefusedDrops(), 4);
    EXPECT_EQ(children(axisA), (std::vector<wxString>{L"Jádro", L"Povrch"}));
    // A parent does not drag (the tree vetoes a drag unless the handler allows it).
    wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, axisA);
    begin.Veto();
    tree->GetEventHandler()->ProcessEvent(begin);
    EXPECT_FALSE(begin.IsAllowed());
    // No drag may be left open after the refusal, or a later end event would find something to
    // drop.
    EXPECT_FALSE(tree->IsDragging());
}

TEST_F(TreeFixture, SubtreesMoveWholeWithLongTexts)
{
    const wxString longText(L'x', 60);
    // A group with a child of its own, so that the move has to carry two levels.
    const wxTreeItemId parent = tree->InsertSorted(axisB, L"Skupina", 2, nullptr);
    tree->InsertSorted(parent, longText, 3, &data[1]);
    // Called directly because an item with children cannot be dragged.
    tree->MoveSubtree(parent, axisA);
    const auto texts = children(axisA);
    ASSERT_EQ(texts.size(), 3u);
    wxTreeItemIdValue cookie;
    wxTreeItemId      moved;
    // Found by its text rather than through parent, which names the item as it was before the
    // move.
    for (wxTreeItemId c = tree->GetFirstChild(axisA, cookie); c.IsOk(); c = tree->GetNextChild(axisA, cookie))
        if (tree->GetItemText(c) == L"Skupina")
            moved = c;
    ASSERT_TRUE(moved.IsOk());
    EXPECT_EQ(children(moved), std::vector<wxString>{longText});  // 60 characters, not 48
}

TEST_F(TreeFixture, DraggingWithTheMouse)
{
    // The rectangle is that of the text alone, in the tree's client coordinates, while the
    // simulator works in screen coordinates.
    auto centre = [&](const wxTreeItemId& aItem) {
        wxRect rect;
        tree->GetBoundingRect(aItem, rect, true);
        return tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    };
    wxUIActionSimulator sim;
    // Moves in ten steps and lets events run after each one. A single jump could skip the small
    // movement that starts a drag and the items passed on the way.
    auto                dragTo = [&](const wxTreeItemId& aItem, const wxPoint& aTarget) {
        sim.MouseMove(centre(aItem));
        settle();
        sim.MouseDown();
        settle();
        const wxPoint from = centre(aItem);
        for (int i = 1; i <= 10; ++i)
        {
            // Multiplied before it is divided, so the last step, i = 10, lands exactly on the
            // target.
            sim.MouseMove(from + (aTarget - from) * i / 10);
            settle(2);
        }
        sim.MouseUp();
        settle(6);
    };
    dragTo(curve1, centre(axisB));
    EXPECT_EQ(children(axisB), (std::vector<wxString>{L"Povrch", L"Zkouška"}));
    EXPECT_EQ(children(axisA), std::vector<wxString>{L"Jádro"});
    // Released over empty space below the items: dropped on the last item passed over.
    wxTreeItemIdValue  cookie;
    // Fetched after the first drag, when Jádro is the only curve left under axisA.
    const wxTreeItemId jadro = tree->GetFirstChild(axisA, cookie);
    wxRect             last;
    // leafAxis is the lowest item in the tree, so a point 60 pixels below its bottom edge is over
    // blank space.
    tree->GetBoundingRect(leafAxis, last, true);
    dragTo(jadro, tree->ClientToScreen(wxPoint(last.x + 10, last.GetBottom() + 60)));
    // The count is one and not two because the first drag was accepted.
    EXPECT_EQ(tree->GetRefusedDrops(), 1);  // the last item passed over has no children
    EXPECT_EQ(children(axisA), std::vector<wxString>{L"Jádro"});
}

// ---------------------------------------------------------------------------------------------
// Dialogs

namespace
{
// A set with one subset of three curves. B is added before A, so name order can be told from
// insertion order, and only these two are selected, so the chosen curves can be told from all of
// them.
std::unique_ptr<C2DGraphSet> DialogSet()
{
    auto set = std::make_unique<C2DGraphSet>();
    auto* subset = new C2DGraphSubSet;
    set->SetLeftTopSubSet(subset);
    set->SetXTitle(L"Čas|s");
    subset->SetTitle(L"Teplota|°C");
    for (const wchar_t* name : {L"B", L"A"})
    {
        _2D_GRAPH_DATA data;
        data.name = name;
        data.points = MakePoints({{0, 1}, {1, 2}});
        subset->AddGraph(data)->SetSelected(true);
    }
    _2D_GRAPH_DATA other;
    other.name = L"C";
    other.points = MakePoints({{0, 5}});
    subset->AddGraph(other);
    return set;
}
} // namespace

TEST_F(GuiTest, ExportDialogWritesTheCheckedCurvesInTreeOrder)
{
    auto         set = DialogSet();
    C2DExportDlg dialog(m_frame, *set);
    // The dialog starts with the selected curves checked. They come back as A, B though they were
    // added as B, A, and C is left out.
    const auto   chosen = dialog.GetChosenCurves();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0]->GetName(), L"A");
    EXPECT_EQ(chosen[1]->GetName(), L"B");

    // The folder's own name contains dots. An extension looked for in the whole path would be
    // found there, and "export" would then go without one.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kalorix-graph2dgui.v1.2";
    std::filesystem::create_directories(folder);
    // File and filter are queued as a pair before the call; the filter is an index counted from 0.
    m_prompt.m_files.push_back(folder / "export");
    m_prompt.m_filters.push_back(1);  // format 2
    ASSERT_TRUE(dialog.ExportToFile());
    std::ifstream in(folder / "export.txt", std::ios::binary);
    std::string   text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is read in binary mode so that the line ends show: CR LF here, where a curve's own
    // ExportText gives a bare line feed.
    EXPECT_EQ(text.substr(0, 6), "2\r\n2\r\n");
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    // Three choices: index 0 is text format 1 and index 1 is text format 2, both with .txt, and
    // index 2 is the graph file with .gph.
    EXPECT_EQ(m_prompt.m_fileRequests[0].filters.size(), 3u);

    // The folder "missing" does not exist, so the file cannot be created; the export reports one
    // message and returns false.
    m_prompt.m_files.push_back(folder / "missing" / "export");
    m_prompt.m_filters.push_back(2);
    EXPECT_FALSE(dialog.ExportToFile());
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{40141});

    // An existing graph file is asked about once, whether its extension was typed or added.
    for (const char* typed : {"export", "export.gph"})
    {
        SCOPED_TRACE(typed);
        // The temporary stream closes at the end of this statement, so the three bytes are on disk
        // before the export looks for the file. Writing them again each round gives the second
        // name an existing file too.
        std::ofstream(folder / "export.gph") << "old";
        m_prompt.m_shown.clear();
        m_prompt.m_files.push_back(folder / typed);
        m_prompt.m_filters.push_back(2);
        m_prompt.m_answers.push_back(PromptAnswer::Yes);
        ASSERT_TRUE(dialog.ExportToFile());
        ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
        // The question names the path with its extension, even when only "export" was typed.
        EXPECT_EQ(m_prompt.m_shown[0].args.at(0).ToUtf8(), (folder / "export.gph").string());
        // "old" is three bytes long, so a larger file shows that the contents were replaced after
        // the Yes.
        EXPECT_GT(std::filesystem::file_size(folder / "export.gph"), 3u);
    }

    // A name that ends with an offered type's extension is written as that type under that
    // name, whichever filter is chosen; any other name gets the chosen filter's.
    const std::vector<std::uint8_t> archive = WriteGraphArchive(chosen);
    // The content is held as a string for the binary graph file as well, so that one comparison
    // serves all rows.
    struct Case
    {
        const char* typed;
        int         filter;
        const char* written;
        std::string content;
    };
    // typed.txt under the graph file filter falls back to text format 1. typed.TXT matches
    // whatever its case, keeps its spelling, and takes format 2 from the filter, as both text
    // formats share the extension. typed.csv matches no offered type, so .txt is appended and not
    // substituted.
    const Case cases[] = {
        {"typed.gph", 0, "typed.gph", std::string(archive.begin(), archive.end())},
        {"typed.txt", 2, "typed.txt", WriteGraphText(chosen, 1)},
        {"typed.TXT", 1, "typed.TXT", WriteGraphText(chosen, 2)},
        {"typed.csv", 0, "typed.csv.txt", WriteGraphText(chosen, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        m_prompt.m_shown.clear();
        m_prompt.m_files.push_back(folder / c.typed);
        m_prompt.m_filters.push_back(c.filter);
        ASSERT_TRUE(dialog.ExportToFile());
        // These names are new in the folder, so there is nothing to ask about and no answer is
        // queued.
        EXPECT_TRUE(m_prompt.ShownIds().empty());
        const std::vector<std::uint8_t> written = ReadFileBytes(folder / c.written);
        EXPECT_EQ(std::string(written.begin(), written.end()), c.content);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(GuiTest, ClipboardRoundTrip)
{
    auto set = DialogSet();
    {
        C2DExportDlg dialog(m_frame, *set);
        // The dialog goes out of scope right after this, so the import below also shows that the
        // clipboard data does not depend on it.
        ASSERT_TRUE(dialog.ExportToClipboard());
    }
    settle();
    ASSERT_TRUE(C2DImportDlg::ClipboardHasGraphs());
    C2DGraphSet  target;
    C2DImportDlg dialog(m_frame, target);
    ASSERT_TRUE(dialog.ImportFromClipboard());
    // Two and not three: C was not selected and so was never exported.
    EXPECT_EQ(dialog.GetPendingCurveCount(), 2);
    EXPECT_EQ(target.GetSubSetCount(), 0);  // nothing before OK
    // This is the step a dialog runs on OK. It moves the curves into the target, which is why the
    // pending count is back to 0 at the end.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    ASSERT_EQ(target.GetSubSetCount(), 1);
    EXPECT_EQ(target.GetSubSet(0)->GetTitle(), L"Teplota");
    EXPECT_EQ(target.GetSubSet(0)->GetGraphCount(), 2);
    EXPECT_EQ(dialog.GetPendingCurveCount(), 0);
}

TEST_F(GuiTest, ImportKeepsWhatWasReadBeforeADamagedBlock)
{
    C2DGraphSet  target;
    C2DImportDlg dialog(m_frame, target);
    // Two blocks separated by an empty line. The second has x where a number is expected, so
    // reading fails only after curve A is complete.
    const std::string text = "t\tA\r\n0\t1\r\n\r\nt\tB\r\n0\tx\r\n";
    // The bytes come from memory; the path serves as the name that the message has to repeat.
    dialog.ImportBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), false, "/data/a.txt");
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{61840});
    EXPECT_EQ(m_prompt.m_shown[0].args, std::vector<CString>{L"/data/a.txt"});
    EXPECT_EQ(dialog.GetPendingCurveCount(), 1);
    // Cancel: the set is untouched and the curves go with the dialog.
    EXPECT_EQ(target.GetSubSetCount(), 0);
}

// A FIFO picked as the file to import is refused at once: the message names it and says why.
TEST_F(GuiTest, AFifoPickedToImportIsRefusedWithTheReason)
{
    // The process id in the name keeps test runs going on at the same time from using the same
    // FIFO.
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("kalorix_graph_fifo_" + std::to_string(::getpid()) + ".txt");
    // Opening a FIFO for reading normally blocks until something opens it for writing, so an
    // import that simply opened the file could hang here.
    CFifoGuard guard(fifo, std::chrono::seconds(2));
    ASSERT_TRUE(guard.Made());
    C2DGraphSet  target;
    C2DImportDlg dialog(m_frame, target);
    m_prompt.m_files.push_back(fifo);
    dialog.ImportFromFile();
    // Stopped before it is asked whether anything waited, so that the answer is final.
    guard.Stop();
    EXPECT_FALSE(guard.Waited());
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{40143});
    EXPECT_EQ(m_prompt.m_shown[0].args, std::vector<CString>{CString::FromUtf8(fifo.string())});
    EXPECT_EQ(m_prompt.m_shown[0].reason, CString(L"not a regular file"));
    EXPECT_EQ(dialog.GetPendingCurveCount(), 0);
}

TEST_F(GuiTest, ImportedCurveMovedOntoAnAxisOfTheGraphJoinsIt)
{
    auto         set = DialogSet();
    C2DImportDlg dialog(m_frame, *set);
    const std::string text = "t\tNový\r\n0\t1\r\n1\t3\r\n";
    dialog.ImportBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), false, "n.txt");
    CTreeCtrlEx*       tree = dialog.GetTree();
    wxTreeItemIdValue  cookie;
    const wxTreeItemId existing = tree->GetFirstChild(tree->GetRootItem(), cookie);
    // Continues from the cookie of the call above, so this is the second axis under the root: the
    // imported one, after the axis of the graph.
    const wxTreeItemId imported = tree->GetNextChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(imported.IsOk());
    wxTreeItemIdValue  childCookie;
    // A separate cookie is used for the inner level, so the walk over the axes is not disturbed.
    // The imported axis had this one curve and is empty afterwards.
    tree->MoveSubtree(tree->GetFirstChild(imported, childCookie), existing);
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(set->GetSubSetCount(), 1);  // the emptied imported axis makes no subset
    // The three curves of the set, selected or not, plus the moved one. It is appended at index 3,
    // not sorted in by name as in the tree.
    ASSERT_EQ(set->GetSubSet(0)->GetGraphCount(), 4);
    EXPECT_EQ(set->GetSubSet(0)->GetGraph(3)->GetName(), L"Nový");
}

// ---------------------------------------------------------------------------------------------
// Screenshots

TEST_F(GuiTest, ScreenshotOfATwoAreaGraphWithTooltip)
{
    C2DGraphSet set;
    set.SetTitle(L"Kalení 42CrMo4 ve vodě");
    set.SetSubtitle(L"Teploty a napětí v průřezu");
    set.SetXTitle(L"Čas|s");
    set.SetXGrid(true);
    set.AddXCheckPoint(12.0);
    const wchar_t* titles[] = {L"Teplota|°C", L"Rychlost ochlazování|K/s", L"Napětí <s>|MPa", L"Tvrdost|HV"};
    C2DGraphSubSet* subsets[4];
    for (int i = 0; i < 4; ++i)
    {
        subsets[i] = new C2DGraphSubSet;
        subsets[i]->SetTitle(titles[i]);
        subsets[i]->SetMargins(5, 5);
    }
    set.SetLeftTopSubSet(subsets[0]);
    set.SetRightTopSubSet(subsets[1]);
    set.SetLeftBottomSubSet(subsets[2]);
    set.SetRightBottomSubSet(subsets[3]);
    subsets[0]->SetMainGrid(true);
    subsets[2]->SetMainGrid(true);
    subsets[0]->GetYAxis()->AddCheckPoint(300.0);
    // Samples the given function at 61 points, every half second from 0 to 30 s. The function
    // parameter is auto because each lambda passed in has a type of its own.
    auto curve = [](C2DGraphSubSet* aSubSet, const wchar_t* aName, COLORREF aColour, auto aF) {
        auto* points = new CObArray;
        for (int i = 0; i <= 60; ++i)
            points->Add(new C2DPoint(i * 0.5, aF(i * 0.5)));
        _2D_GRAPH_DATA data;
        data.name = aName;
        data.points = points;
        data.colour = aColour;
        data.width = 40;
        data.markType = 0;
        return aSubSet->AddGraph(data);
    };
    // Starts at 850 and falls towards 20. The first curve of subsets[1], 830 / 4 * exp(-t / 4), is
    // the rate of this fall and starts at 207.5.
    curve(subsets[0], L"Povrch", RGB(200, 0, 0), [](double t) { return 20 + 830 * std::exp(-t / 4); });
    C2DGraph* core = curve(subsets[0], L"Jádro", RGB(0, 0, 200), [](double t) { return 20 + 830 * std::exp(-t / 10); });
    curve(subsets[1], L"Povrch", RGB(220, 120, 0), [](double t) { return 830 / 4.0 * std::exp(-t / 4); });
    curve(subsets[2], L"Povrch", RGB(0, 140, 0), [](double t) { return 400 * std::sin(t / 5) * std::exp(-t / 15); });
    curve(subsets[3], L"Jádro", RGB(120, 0, 160), [](double t) { return 250 + 300 * (1 - std::exp(-t / 6)); });
    set.SetXNumberTextToolTips(false);
    subsets[0]->GetYAxis()->SetFixedDecimals(0);
    set.GetXAxis()->SetFixedDecimals(1);

    const int     width = 1000, height = 760;
    CImageCanvas  canvas(width, height);
    CDC&          dc = canvas.DC();
    // The mapping mode is set before the extents, which take effect only in a mode that allows
    // them. The negative window height makes y grow upwards, so the page runs from 0 down to
    // -2000. One unit is 0.5 pixels wide and 0.38 pixels high.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(width, height);
    set.Draw(&dc, CRect(0, 0, 2000, -2000));
    // The upper rectangle and the axis positions used below come from the drawing, so they mean
    // nothing without a valid layout.
    ASSERT_TRUE(set.IsLayoutValid());

    // A tooltip at the core curve at t = 10 s: its point is marked.
    C2DGraphSubSet* upper = subsets[0];
    CAxis&          X = *set.GetXAxis();
    CAxis&          Y = *upper->GetYAxis();
    const CRect&    U = set.GetUpperRect();
    // The axes are given the upper area's device range just for the two conversions, and the
    // earlier ranges are kept to be put back. The bottom comes before the top so that larger
    // values lie higher.
    const auto      xb = X.SetDeviceRange(U.left, U.right);
    const auto      yb = Y.SetDeviceRange(U.bottom, U.top);
    double          at = 0;
    core->GetYAt(10.0, at);
    // The curve is at about 325.3 at 10 s. The 20 units put the cursor some 7.6 pixels above it,
    // so the lookup has to find a curve that is near and not exactly hit.
    const CPoint cursor(X.ValueToDevice(10.0), Y.ValueToDevice(at) + 20);
    // Restored before the tooltip lookup, so that it meets the axes as the drawing left them.
    X.RestoreDeviceRange(xb);
    Y.RestoreDeviceRange(yb);
    CPoint   point;
    C2DPoint value;
    CString  text;
    ASSERT_EQ(set.GetGraphToolTip(&dc, cursor.x, cursor.y, &point, &value, text), core);
    EXPECT_TRUE(set.IsPointMarkShown());
    // Has to follow the lookup, which is what sets the point mark.
    set.PaintMarks(&dc);
    // The tip as the tooltip window paints it, below the cursor.
    CPoint device = cursor;
    // Converted while the graph's mapping is still in force; after the switch to MM_TEXT the same
    // numbers would mean pixels.
    dc.LPtoDP(&device);
    const SToolTipFonts fonts = MakeToolTipFonts(96, L"DejaVu Sans");
    dc.SaveDC();
    // One unit per pixel, so that the tip is measured and painted at its real size. SaveDC and
    // RestoreDC(-1) bracket the change.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    const CSize tipSize = MeasureToolTip(&dc, text, fonts);
    // The tip paints from the origin, so the origin is moved to 19 pixels below the cursor.
    dc.SetViewportOrg(device.x, device.y + 19);
    PaintToolTip(&dc, tipSize, text, fonts, 0, RGB(0, 0, 0), RGB(255, 255, 225));
    dc.RestoreDC(-1);
    const wxImage image = canvas.Finish();
    SaveScreenshot(image, "graph2d-plot");

    // The tooltip window itself with a symbol run, painted into a picture.
    CImageCanvas  tipCanvas(240, 60);
    CDC&          tipDc = tipCanvas.DC();
    const CString symbolText = L" Napětí <s> = 215 MPa ";
    const CSize   size = MeasureToolTip(&tipDc, symbolText, fonts);
    // Moves the origin only after measuring, leaving a 20 pixel margin at the left and top of the
    // picture.
    tipDc.SetViewportOrg(20, 20);
    PaintToolTip(&tipDc, size, symbolText, fonts, 0, RGB(0, 0, 0), RGB(255, 255, 225));
    SaveScreenshot(tipCanvas.Finish(), "graph2d-tooltip");
}

TEST_F(GuiTest, ScreenshotOfAWindowWithItsTooltipShown)
{
    // A window that paints a graph through the drawing layer, with the tooltip window over it.
    C2DGraphSet set;
    set.SetTitle(L"Ochlazovací křivky");
    set.SetXTitle(L"Čas|s");
    set.SetXGrid(true);
    auto* subset = new C2DGraphSubSet;
    subset->SetTitle(L"Teplota|°C");
    subset->SetMainGrid(true);
    set.SetLeftTopSubSet(subset);
    auto* points = new CObArray;
    for (int i = 0; i <= 40; ++i)
        points->Add(new C2DPoint(i, 20 + 830 * std::exp(-i / 8.0)));
    _2D_GRAPH_DATA data;
    data.name = L"Povrch";
    data.points = points;
    data.width = 40;
    subset->AddGraph(data);
    m_frame->SetClientSize(560, 380);
    // A panel of this test's own: it goes before the graph it paints.
    wxPanel* panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), m_frame->GetClientSize());
    // The automatically buffered paint DC requires this style; it also keeps the background from
    // being erased separately.
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The handler holds references to this test's locals, so they must stay alive as long as the
    // panel can be painted.
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxAutoBufferedPaintDC paint(panel);
        paint.SetBackground(*wxWHITE_BRUSH);
        paint.Clear();
        CWindowCanvas canvas(paint);
        CDC&          dc = canvas.DC();
        const wxSize  size = panel->GetClientSize();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportExt(size.x, size.y);
        set.Draw(&dc, CRect(0, 0, 2000, -2000));
        set.PaintMarks(&dc);
    });
    ASSERT_TRUE(WaitUntilDrawn(*panel));
    // The layout is computed inside the paint handler, so this holds only after the panel has been
    // painted.
    ASSERT_TRUE(set.IsLayoutValid());

    // The tooltip of the curve at 8 s, as the graph label would show it.
    wxClientDC    client(panel);
    CWindowCanvas canvas(client);
    CDC&          dc = canvas.DC();
    const wxSize  size = panel->GetClientSize();
    // Repeats the mapping of the paint handler exactly, so that logical positions here match what
    // is on the screen.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(size.x, size.y);
    CAxis&       X = *set.GetXAxis();
    CAxis&       Y = *subset->GetYAxis();
    const CRect& U = set.GetUpperRect();
    const auto   xb = X.SetDeviceRange(U.left, U.right);
    const auto   yb = Y.SetDeviceRange(U.bottom, U.top);
    // The y value is the curve's own formula at i = 8, where -8 / 8.0 is -1. The cursor therefore
    // lies on a point of the curve, at about 325.3.
    const CPoint cursor(X.ValueToDevice(8.0), Y.ValueToDevice(20 + 830 * std::exp(-1.0)));
    X.RestoreDeviceRange(xb);
    Y.RestoreDeviceRange(yb);
    CPoint   point;
    C2DPoint value;
    CString  text;
    ASSERT_NE(set.GetGraphToolTip(&dc, cursor.x, cursor.y, &point, &value, text), nullptr);
    // The paint handler ends with PaintMarks, so a paint after the lookup includes the mark.
    ASSERT_TRUE(WaitUntilDrawn(*panel));

    auto* tip = new CToolTipCtrlEx;
    ASSERT_TRUE(tip->Create(panel, 0, true, 240));
    tip->SetCurrentTool(tip->AddTool(panel, &text, nullptr, 1));
    CPoint device = point;
    dc.LPtoDP(&device);
    // The tip is placed at the marked point, not the cursor, taken from logical to client to
    // screen coordinates.
    tip->ShowAt(panel->ClientToScreen(wxPoint(device.x, device.y)));
    ASSERT_TRUE(tip->IsShown());
    ASSERT_TRUE(WaitUntilDrawn(*tip));

    // Taken from the screen, as the tip is a window of its own and no part of the panel's
    // painting.
    SaveScreenshot(GrabScreen(wxRect(m_frame->GetScreenPosition(), m_frame->GetSize())), "graph2d-window-tooltip");
    // The tip goes before the panel it was created on, and the events left over run while the
    // graph set still exists.
    tip->Destroy();
    panel->Destroy();
    settle();
}
