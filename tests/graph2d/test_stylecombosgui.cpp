// The six style combos and the three chart style panels on a display of their own, driven by
// the simulated mouse and keyboard: each combo opened and an item picked, the panels' choices
// reaching the curves (the colour picker behind "více barev..." through the scripted prompt),
// a refused function range, and a picture of the six open lists side by side.
#include "graph2d/function.h"
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/polygonchart.h"
#include "graph2d/wx/chartstyledlgs.h"
#include "graph2d/wx/stylecombos.h"

#include "graph2d/numberformat.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <memory>

namespace
{
/// Opens aCombo with a click on its button and clicks item aIndex of its list.
void PickItem(wxOwnerDrawnComboBox& aCombo, int aIndex)
{
    wxUIActionSimulator sim;
    const wxRect        rect = aCombo.GetScreenRect();
    // The arrow button sits at the right end of the combo, so the click goes 6 pixels inside that
    // edge at half height. All coordinates here are screen ones, as the simulator moves the real
    // pointer.
    sim.MouseMove(rect.GetRight() - 6, rect.y + rect.height / 2);
    SettleWindows(2);
    sim.MouseClick();
    // A failed ASSERT leaves this helper alone, not the test that called it. The test runs on, and
    // its own expectations then fail as well.
    ASSERT_TRUE(WaitFor([&] { return aCombo.IsPopupShown(); })) << "the list did not open";
    ASSERT_TRUE(WaitUntilDrawn(*aCombo.GetPopupWindow())) << "the list did not appear";  // clicked on the screen
    auto* list = dynamic_cast<wxVListBox*>(aCombo.GetPopupControl()->GetControl());
    ASSERT_NE(list, nullptr);
    // A row outside the visible part of the list has an empty item rectangle, so the row is
    // scrolled in before it is measured. Item 20 of the brushes is the kind of pick that may need
    // it.
    list->ScrollToRow(aIndex);
    SettleWindows(3);
    const wxRect item = list->GetItemRect(aIndex);
    ASSERT_FALSE(item.IsEmpty());
    const wxPoint at = list->ClientToScreen(wxPoint(item.x + item.width / 2, item.y + item.height / 2));
    // The pointer arrives and the events settle before the click, so that the list has already
    // seen the motion over this row.
    sim.MouseMove(at);
    SettleWindows(3);
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return !aCombo.IsPopupShown(); })) << "the list stayed open";
    SettleWindows(3);  // the choice's own events, posted as the list closed
}

/// The whole screen as the X server shows it, read by ImageMagick's import: the open lists
/// are windows of their own, which a screen device context of the toolkit does not see again
/// once it has read the screen.
wxImage GrabRootWindow()
{
    // The process id keeps test programs that run at the same time from overwriting each other's
    // picture.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kalorix-combos-" + std::to_string(::getpid()) + ".png");
    const std::string command = "import -window root '" + file.string() + "'";
    wxImage image;
    // If the command fails the image stays empty. The caller finds out through IsOk().
    if (std::system(command.c_str()) == 0)
        image.LoadFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
    // Removing a file that was never written is no error, so this line also serves the failed
    // command.
    std::filesystem::remove(file);
    return image;
}

/// A function curve of the tests: y = x.
class CLinearFunction : public C2DFunction
{
public:
    double    GetValue(double x) const override { return x; }
    // The copy must be a CLinearFunction again, or it would lose its GetValue. copyFields carries
    // over the rest.
    C2DGraph* Clone() const override
    {
        auto* copy = new CLinearFunction;
        copyFields(*copy);
        return copy;
    }
};

// Fixture with a frame, a panel for the controls under test and a sub set of curves. A test
// creates its controls as children of m_panel, puts them into a sizer and calls Show() before it
// simulates any input. The windows belong to their parents and go with the frame, so the tests
// delete none of them.
class StyleWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, L"Styly", wxPoint(0, 0), wxSize(1100, 420));
        m_panel = new wxPanel(m_frame);
        m_set.SetLeftTopSubSet(m_subset, true);
        // The separator is set for the whole program, not for this fixture. The function panel
        // test reads and types "1,5" and "6,5" with it.
        SetGraphDecimalSeparator(L',');
    }
    void TearDown() override
    {
        // Destroy() only schedules the deletion of a top-level window, so the event loop has to
        // run before the frame and its panels are really gone. This happens while m_set, m_subset
        // and m_prompt still exist, because TearDown precedes the destruction of the members.
        m_frame->Destroy();
        SettleWindows(4);
        // Puts the point back, so that tests run later in the same program do not inherit the
        // comma.
        SetGraphDecimalSeparator(L'.');
    }
    // Lays out the finished controls and waits until the frame is on the screen. The frame is
    // raised because simulated clicks go to whatever window lies on top at that point. The panel
    // takes over the sizer.
    void Show(wxSizer* aSizer)
    {
        m_panel->SetSizer(aSizer);
        m_frame->Show();
        m_frame->Raise();
        m_frame->Layout();
        EXPECT_TRUE(WaitUntilDrawn(*m_frame)) << "the frame did not appear";
    }
    // Adds a curve without points and selects it, since the panels write to the selected curves.
    // The polygon flag stays at its default here, which is what makes the cast to a line chart
    // succeed.
    C2DLineChart* AddLine(COLORREF aMarkColour, int aMarkType)
    {
        _2D_GRAPH_DATA data;
        data.points = new CObArray;
        data.markColour = aMarkColour;
        data.markType = aMarkType;
        auto* line = dynamic_cast<C2DLineChart*>(m_subset->AddGraph(data));
        line->SetSelected(true);
        return line;
    }

    wxFrame*        m_frame = nullptr;
    wxPanel*        m_panel = nullptr;
    C2DGraphSet     m_set;
    C2DGraphSubSet* m_subset = new C2DGraphSubSet;
    CScriptedPrompt m_prompt;
    // Declared after m_prompt and therefore destroyed before it, so the scope never refers to a
    // prompt that is gone.
    CPromptScope    m_scope{m_prompt};
};
} // namespace

TEST_F(StyleWindows, EachComboOpensAndPicksAnItem)
{
    auto* colour = new CColorComboBox(m_panel, wxID_ANY, wxSize(170, -1));
    auto* thickness = new CLineThicknessComboBox(m_panel, wxID_ANY, wxSize(170, -1));
    auto* style = new CLineStyleComboBox(m_panel, wxID_ANY, wxSize(170, -1));
    auto* type = new CMarkTypeComboBox(m_panel, wxID_ANY, wxSize(170, -1));
    auto* size = new CMarkSizeComboBox(m_panel, wxID_ANY, wxSize(170, -1));
    auto* brush = new CBrushTypeComboBox(m_panel, wxID_ANY, wxSize(170, -1));
    colour->FillStandardColors();
    thickness->FillThicknesses();
    for (int i = 0; i < 4; ++i)
        style->AddStyle(GetStandardLineStyle(i));
    type->FillTypes();
    size->FillSizes();
    // With mark type 0 the size list would show its texts alone; type 3 gives the picture a mark
    // beside them.
    size->SetMarkType(3);
    for (int i = 0; i < GetGraphBrushCount(); ++i)
        brush->AddBrush(GetGraphBrush(i), CString());
    // A colour that no item has, shown as the owners show it.
    CStyleItemList colours = colour->GetList();
    // The new item goes to the top and moves the standard colours down by one. Blue, normally item
    // 3, is therefore picked as item 4 below.
    colours.ShowValue(RGB(200, 120, 40));
    colour->ShowList(colours);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* combo : std::initializer_list<wxWindow*>{colour, thickness, style, type, size, brush})
        row->Add(combo, 0, wxALL, 6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0);
    Show(top);

    // One pick: the item to click and the datum expected at that index. For line styles and
    // brushes the datum stands for the object itself, for the others it is a plain number.
    struct Pick
    {
        CStyleComboBox* combo;
        int             index;
        StyleDatum      datum;
    };
    const Pick picks[] = {
        {colour, 4, RGB(0, 0, 255)},
        {thickness, 5, 150},
        {style, 2, DatumOf(GetStandardLineStyle(2))},
        {type, 7, 7},
        {size, 6, 350},
        {brush, 20, DatumOf(GetGraphBrush(20))},
    };
    for (const Pick& pick : picks)
    {
        // -1 is no valid index, so a choice that changes the combo without sending its event is
        // caught too.
        int chosen = -1;
        pick.combo->Bind(wxEVT_COMBOBOX, [&chosen](wxCommandEvent& aEvent) { chosen = aEvent.GetSelection(); });
        PickItem(*pick.combo, pick.index);
        EXPECT_EQ(chosen, pick.index) << static_cast<int>(pick.combo->GetKind());
        EXPECT_EQ(pick.combo->GetSelection(), pick.index);
        EXPECT_EQ(pick.combo->GetItemDatum(pick.index), pick.datum);
    }

    // The six lists open, side by side, each under its closed combo.
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    // Without a folder the test ends here. The picks are already checked by then and just the
    // picture is left out.
    if (!folder || !*folder)
        return;
    const CStyleComboBox* combos[] = {colour, thickness, style, type, size, brush};
    std::vector<wxImage>  shots;
    int                   width = 0, height = 0;
    for (const CStyleComboBox* constCombo : combos)
    {
        auto* combo = const_cast<CStyleComboBox*>(constCombo);
        // Selecting from code gives the six closed combos the same starting point, whatever was
        // picked before.
        combo->SetSelection(1);
        const wxRect closed = combo->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(closed.GetRight() - 6, closed.y + closed.height / 2);
        SettleWindows(2);
        sim.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return combo->IsPopupShown(); })) << "the list did not open";
        ASSERT_TRUE(WaitUntilDrawn(*combo->GetPopupWindow()));
        const wxRect open = combo->GetPopupWindow()->GetScreenRect();
        // The area leaves 4 pixels around the closed combo and its list. GetBottom() is the last
        // row inside the window, hence the 9: with closed.y 10 and a bottom of 209 the height is
        // 208, which covers rows 6 to 213.
        const wxRect area(closed.x - 4, closed.y - 4, std::max(closed.width, open.width) + 8,
                          open.GetBottom() - closed.y + 9);
        // The screen has to be read while the list is still open, before Escape is sent below.
        const wxImage screen = GrabRootWindow();
        ASSERT_TRUE(screen.IsOk());
        shots.push_back(screen.GetSubImage(area));
        width += area.width;
        height = std::max(height, area.height);
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !combo->IsPopupShown(); })) << "Escape left the list open";
    }
    wxImage picture(width, height);
    // The shots differ in height, and this grey fills the space under the shorter ones.
    picture.SetRGB(wxRect(0, 0, width, height), 240, 240, 240);
    int x = 0;
    for (const wxImage& shot : shots)
    {
        picture.Paste(shot, x, 0);
        x += shot.GetWidth();
    }
    SaveScreenshot(picture, "graph2d-combos");
}

TEST_F(StyleWindows, LinePanelWritesTheSelectedCurves)
{
    // Both curves have mark type 1 but different colours. The type combo must still show no
    // choice, so with two curves even a shared value is not displayed.
    C2DLineChart* a = AddLine(RGB(255, 0, 0), 1);
    C2DLineChart* b = AddLine(RGB(0, 0, 255), 1);
    // Disconnects one curve, so that the later check of IsConnected() on it proves a write and not
    // an initial value.
    a->SetConnected(false);
    auto* panel = new C2DLineChartDlg(m_panel);
    int   changes = 0;
    panel->SetSubSet(m_subset);
    panel->SetChangedCallback([&changes] { ++changes; });
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 0, wxALL, 8);
    Show(top);
    panel->RefreshControls();
    SettleWindows(4);

    // Two curves: "Spojit body" checked, nothing chosen.
    EXPECT_TRUE(panel->GetConnectCheck()->GetValue());
    EXPECT_EQ(panel->GetColourCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(panel->GetTypeCombo()->GetSelection(), wxNOT_FOUND);

    wxUIActionSimulator sim;
    // Setting the box from code sends no event, so the curves keep their state until the click.
    panel->GetConnectCheck()->SetValue(false);  // clicked: checked again, for both curves
    const wxRect check = panel->GetConnectCheck()->GetScreenRect();
    // Aims 8 pixels from the left edge, at the box rather than its label.
    sim.MouseMove(check.x + 8, check.y + check.height / 2);
    SettleWindows(2);
    sim.MouseClick();
    SettleWindows(6);
    EXPECT_TRUE(a->IsConnected());
    EXPECT_TRUE(b->IsConnected());
    EXPECT_EQ(changes, 1);

    PickItem(*panel->GetTypeCombo(), 0);  // no mark: colour and size disabled
    EXPECT_EQ(a->GetMarkType(), 0);
    EXPECT_EQ(b->GetMarkType(), 0);
    EXPECT_FALSE(panel->GetColourCombo()->IsEnabled());
    EXPECT_FALSE(panel->GetSizeCombo()->IsEnabled());
    PickItem(*panel->GetTypeCombo(), 4);
    EXPECT_TRUE(panel->GetColourCombo()->IsEnabled());
    // The size combo has to be told of the new mark type, since its items are drawn with that
    // mark.
    EXPECT_EQ(panel->GetSizeCombo()->GetMarkType(), 4);

    // The answer is queued before the pick, because the prompt is asked while the pick is still
    // being handled.
    m_prompt.m_colours.push_back(RGB(12, 34, 56));
    PickItem(*panel->GetColourCombo(), 8);  // "více barev..."
    EXPECT_EQ(a->GetMarkColor(), RGB(12, 34, 56));
    EXPECT_EQ(b->GetMarkColor(), RGB(12, 34, 56));
    PickItem(*panel->GetSizeCombo(), 3);
    EXPECT_EQ(a->GetMarkSize(), CSize(200, 200));
    // One click and four picks make five changes: the callback runs once per edit, not once per
    // curve written.
    EXPECT_EQ(changes, 5);

    // One curve with a colour of its own: "vlastní" at the top, chosen.
    b->SetSelected(false);
    panel->RefreshControls();
    SettleWindows(4);
    EXPECT_EQ(panel->GetColourCombo()->GetSelection(), 0);
    EXPECT_EQ(panel->GetColourCombo()->GetString(0), wxString(L"vlastní"));
    EXPECT_EQ(panel->GetColourCombo()->GetItemDatum(0), RGB(12, 34, 56));
}

TEST_F(StyleWindows, PolygonPanelAsksForMoreColours)
{
    _2D_GRAPH_DATA data;
    data.points = new CObArray;
    // This flag makes the sub set create a filled chart, on which the cast below relies.
    data.polygon = true;
    data.outlineColour = RGB(255, 0, 0);
    data.brush = GetGraphBrush(2);
    C2DGraph* curve = m_subset->AddGraph(data);
    curve->SetSelected(true);
    auto* filled = dynamic_cast<C2DPolygonChartSkeleton*>(curve);
    auto* panel = new C2DPolygonChartDlg(m_panel);
    panel->SetSubSet(m_subset);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 0, wxALL, 8);
    Show(top);
    EXPECT_EQ(panel->GetGroup()->GetLabel(), wxString(L"Polygon"));
    // SetSubSet alone leaves the group's label as it was. The label and the two selections
    // asserted below are read after this refresh.
    panel->RefreshControls();
    SettleWindows(4);
    EXPECT_EQ(panel->GetGroup()->GetLabel(), wxString(L"Sloupec"));
    EXPECT_EQ(panel->GetOutlineCombo()->GetSelection(), 1);
    EXPECT_EQ(panel->GetBrushCombo()->GetSelection(), 2);

    // No colour is queued, which the scripted prompt treats as a cancel. The request is still
    // recorded, and the combo must fall back from the clicked item 8 to red, item 1.
    PickItem(*panel->GetOutlineCombo(), 8);  // cancelled picker: nothing changes
    EXPECT_EQ(m_prompt.m_colourRequests.size(), 1u);
    EXPECT_EQ(filled->GetOutlineColor(), RGB(255, 0, 0));
    EXPECT_EQ(panel->GetOutlineCombo()->GetSelection(), 1);

    // This green is not among the standard colours, so after the pick it appears as the custom
    // item at index 0.
    m_prompt.m_colours.push_back(RGB(0, 128, 64));
    PickItem(*panel->GetOutlineCombo(), 8);
    EXPECT_EQ(filled->GetOutlineColor(), RGB(0, 128, 64));
    EXPECT_EQ(panel->GetOutlineCombo()->GetString(0), wxString(L"vlastní"));

    PickItem(*panel->GetBrushCombo(), 9);
    EXPECT_EQ(filled->GetBrush(), GetGraphBrush(9));
}

TEST_F(StyleWindows, FunctionPanelRefusesAMinimumAboveTheMaximum)
{
    auto* function = new CLinearFunction;
    function->SetXMax(5);
    function->SetXMin(1.5);
    function->SetSelected(true);
    m_subset->AttachGraph(function);
    auto* panel = new C2DFunctionDlg(m_panel);
    // A second field gives the focus somewhere to go, since the panel takes the typed text when
    // its own field loses the focus.
    auto* other = new wxTextCtrl(m_panel, wxID_ANY);
    panel->SetSubSet(m_subset);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 0, wxALL, 8);
    top->Add(other, 0, wxALL, 8);
    Show(top);
    panel->RefreshControls();
    SettleWindows(4);
    EXPECT_EQ(panel->GetMinEdit()->GetValue(), wxString(L"1,5"));
    EXPECT_EQ(panel->GetMaxEdit()->GetValue(), wxString(L"5"));

    // Typed with the user's separator, taken when the focus moves on.
    wxUIActionSimulator sim;
    panel->GetMinEdit()->SetFocus();
    // With the old text selected, the typed "6,5" replaces "1,5" instead of being added to it.
    panel->GetMinEdit()->SelectAll();
    // Simulated keys go to the focused window, so typing must wait for the focus.
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == panel->GetMinEdit(); }));
    sim.Text("6,5");
    SettleWindows(4);
    other->SetFocus();
    // 6.5 exceeds the maximum of 5. The message comes first and the focus then returns to the
    // field, so the wait covers both. The function keeps 1.5 while the field keeps the refused
    // text for correction.
    EXPECT_TRUE(WaitFor([&] { return !m_prompt.m_shown.empty() && wxWindow::FindFocus() == panel->GetMinEdit(); }));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{40136});
    EXPECT_EQ(function->GetXMin(), 1.5);
    EXPECT_EQ(wxWindow::FindFocus(), panel->GetMinEdit());
    EXPECT_EQ(panel->GetMinEdit()->GetValue(), wxString(L"6,5"));

    // ChangeValue sends no text event, so it is again the loss of focus that hands over the value.
    // 2.25 lies below 5 and is accepted.
    panel->GetMinEdit()->ChangeValue(L"2,25");
    other->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return function->GetXMin() == 2.25; }));
    SettleWindows(3);  // nothing more comes: no second message
    EXPECT_EQ(m_prompt.ShownIds().size(), 1u);
}
