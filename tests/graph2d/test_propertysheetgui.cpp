// The graph property sheets on a display of their own, opened through the graph label's sheet
// commands and driven by wxUIActionSimulator: every sheet closed with Apply, OK and Cancel and
// the label's set checked after each; the y-axis chooser; pictures of the five pages when
// KALORIX_SCREENSHOTS names a folder.
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/sheetcommands.h"
#include "graph2d/wx/labelwnd.h"
#include "graph2d/wx/propertysheet.h"
#include "graphfixture.h"
#include "platform/prompt.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace
{
/// A dialog with a graph control: "Teplota" upper left and "Tvrdost" lower right, one line
/// curve each, and "Rezerva", a free upper y axis with a curve of its own.
struct SheetWindows : ::testing::Test
{
    wxDialog*           window = nullptr;
    C2DGraphWnd*        graph = nullptr;
    C2DGraphSet*        set = nullptr;
    C2DGraphSubSet*     upper = new C2DGraphSubSet;
    C2DGraphSubSet*     lower = new C2DGraphSubSet;
    C2DGraphSubSet*     spare = new C2DGraphSubSet;
    C2DSheetRunner      runner;
    wxUIActionSimulator sim;
    CScriptedPrompt     prompts;
    /// What each dialog that comes up does, in order; the sheets close themselves.
    std::vector<std::function<void(wxDialog&)>> steps;

    SheetWindows()
    {
        SetPrompts(&prompts);
        Set2DSheetRunner(&runner);
        C2DSheetRunner::SetShownHook([this](wxDialog& aDialog) {
            // The steps click at the sheet's controls on the screen.
            ASSERT_TRUE(WaitUntilDrawn(aDialog)) << "the sheet did not appear";
            ASSERT_FALSE(steps.empty()) << "a dialog nobody expected";
            auto step = steps.front();
            steps.erase(steps.begin());
            step(aDialog);
        });
        window = new wxDialog(nullptr, wxID_ANY, "Graf", wxPoint(0, 0), wxSize(620, 460));
        graph = new C2DGraphWnd(window, 100, wxPoint(10, 10), wxSize(600, 440));
        set = graph->GetGraphSet();
        set->SetLeftTopSubSet(upper);
        set->SetRightBottomSubSet(lower);
        set->AddSubSet(spare, true, true);
        upper->SetTitle(L"Teplota|°C");
        lower->SetTitle(L"Tvrdost|HRC");
        spare->SetTitle(L"Rezerva");
        set->SetXTitle(L"Čas|s");
        set->SetTitle(L"Ochlazování");
        _2D_GRAPH_DATA data;
        data.name = L"Povrch";
        data.colour = RGB(255, 0, 0);
        data.width = 50;
        data.points = MakePoints({{0, 850}, {20, 600}, {60, 300}, {100, 150}});
        upper->AddGraph(data);
        data.name = L"Jádro";
        data.colour = RGB(0, 0, 255);
        data.points = MakePoints({{0, 850}, {20, 780}, {60, 500}, {100, 300}});
        upper->AddGraph(data);
        data.name = L"Tvrdost";
        data.colour = RGB(0, 128, 0);
        data.points = MakePoints({{0, 20}, {100, 55}});
        lower->AddGraph(data);
        data.name = L"Rezerva";
        data.points = MakePoints({{0, 1}, {100, 2}});
        spare->AddGraph(data);
        window->Show();
        EXPECT_TRUE(WaitUntilDrawn(*window)) << "the graph's window did not appear";
    }
    ~SheetWindows() override
    {
        C2DSheetRunner::SetShownHook(nullptr);
        Set2DSheetRunner(nullptr);
        window->Destroy();
        SettleWindows();
        SetPrompts(nullptr);
    }

    C2DLabel& Label() { return *graph->GetGraphLabel(); }

    void ClickAt(wxPoint aScreen)
    {
        sim.MouseMove(aScreen);
        SettleWindows(3);
        sim.MouseClick();
        SettleWindows(6);
    }
    void Click(wxWindow* aControl)
    {
        ASSERT_NE(aControl, nullptr);
        const wxSize size = aControl->GetSize();
        ClickAt(aControl->GetScreenPosition() + wxPoint(std::min(size.x / 2, 12), size.y / 2));
    }
    /// Clicks into a field, replaces its text by typing and, with aLeave, leaves it with Tab.
    void Type(wxWindow* aField, const char* aText, bool aLeave = true)
    {
        Click(aField);
        sim.Char('a', wxMOD_CONTROL);
        SettleWindows(3);
        sim.Text(aText);
        SettleWindows(5);
        if (aLeave)
            sim.Char(WXK_TAB);
        SettleWindows(10);
    }
    static wxWindow* Find(wxDialog& aDialog, int aId) { return aDialog.FindWindow(aId); }
    static C2DPropertySheet& Sheet(wxDialog& aDialog)
    {
        auto* sheet = dynamic_cast<C2DPropertySheet*>(&aDialog);
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    void Apply(wxDialog& aDialog)
    {
        C2DPropertySheet& sheet = Sheet(aDialog);
        EXPECT_TRUE(sheet.IsApplyEnabled());
        Click(sheet.GetApplyButton());
        EXPECT_FALSE(sheet.IsApplyEnabled());
    }
    void Close(wxDialog& aDialog, int aId) { Click(aDialog.FindWindow(aId)); }
    void Shot(wxDialog& aDialog, const char* aName)
    {
        aDialog.Raise();
        SaveScreenshot(aDialog, aName);
    }
    void Run(int aCommand)
    {
        Run2DLabelSheetCommand(Label(), aCommand);
        SettleWindows();
        EXPECT_TRUE(steps.empty()) << "not every expected dialog came up";
    }
};
} // namespace

TEST_F(SheetWindows, XAxisSheet)
{
    steps.push_back([this](wxDialog& d) {
        EXPECT_EQ(Sheet(d).GetPageCount(), 2);
        Type(Find(d, 1707), "Doba");
        Type(Find(d, 1708), "min");
        Apply(d);
        EXPECT_EQ(set->GetXTitle(), CString(L"Doba"));
        EXPECT_EQ(set->GetXUnits(), CString(L"min"));
        Click(Find(d, 1725));  // major ticks "Dolů"
        Shot(d, "graph2d-sheet-axis");
        Close(d, wxID_CANCEL);
    });
    Run(40110);
    EXPECT_EQ(set->GetXTitle(), CString(L"Doba"));
    EXPECT_EQ(set->GetXAxis()->GetMajorTickStyle(), 0);

    steps.push_back([this](wxDialog& d) {
        Click(Find(d, 1711));  // automatic minimum off: the field opens
        Type(Find(d, 1709), "10", false);  // OK straight from the field takes the value
        Close(d, wxID_OK);
    });
    Run(40110);
    EXPECT_TRUE(set->IsXMinFixed());
    EXPECT_DOUBLE_EQ(set->GetXMin(), 10.0);
}

TEST_F(SheetWindows, YAxisSheetThroughTheChooser)
{
    steps.push_back([this](wxDialog& d) {
        auto* chooser = dynamic_cast<C2DGraphSubSetDlg*>(&d);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->GetList()->GetCount(), 3u);
        chooser->GetList()->SetSelection(1);
        Close(d, wxID_OK);
    });
    steps.push_back([this](wxDialog& d) {
        EXPECT_EQ(Sheet(d).GetPageCount(), 3);
        Click(Find(d, 1712));  // automatic maximum off: the field opens
        Type(Find(d, 1710), "70");
        Apply(d);
        EXPECT_DOUBLE_EQ(lower->GetYMax(), 70.0);
        Click(Find(d, 1712));  // automatic again, then cancelled
        Close(d, wxID_CANCEL);
    });
    Run(40111);
    EXPECT_DOUBLE_EQ(lower->GetYMax(), 70.0);
    EXPECT_TRUE(lower->IsYMaxFixed());

    steps.push_back([this](wxDialog& d) {
        Close(d, wxID_CANCEL);  // the chooser cancelled: no sheet
    });
    Run(40111);
}

TEST_F(SheetWindows, CurvesSheet)
{
    upper->GetGraph(1)->SetSelected(true);
    steps.push_back([this](wxDialog& d) {
        C2DPropertySheet& sheet = Sheet(d);
        EXPECT_EQ(sheet.GetBookCtrl()->GetSelection(), 1);
        Type(Find(d, 1746), "Stred");
        Apply(d);
        EXPECT_EQ(upper->GetGraph(1)->GetName(), CString(L"Stred"));
        EXPECT_FALSE(upper->GetGraph(1)->IsSelected());  // Apply lets the target's curves go
        EXPECT_EQ(upper->GetGraph(0)->GetName(), CString(L"Povrch"));
        Click(Find(d, 1761));  // not in the legend
        Shot(d, "graph2d-sheet-curves");
        // A second line with Ctrl: the field shows that several are chosen, and renames none.
        auto* list = dynamic_cast<wxListCtrl*>(Find(d, 1745));
        ASSERT_NE(list, nullptr);
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        sim.MouseMove(list->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2)));
        SettleWindows(3);
        sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        sim.KeyUp(WXK_CONTROL);
        SettleWindows(8);
        EXPECT_EQ(list->GetSelectedItemCount(), 2);
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Find(d, 1746))->GetValue(), wxString(L"Vícenásobný výběr"));
        EXPECT_EQ(Sheet(d).GetWorkingSet()->GetLeftTopSubSet()->GetGraph(0)->GetName(), CString(L"Povrch"));
        EXPECT_EQ(Sheet(d).GetWorkingSet()->GetLeftTopSubSet()->GetGraph(1)->GetName(), CString(L"Stred"));
        // The preview shows the working copy and cannot change it.
        auto* preview = dynamic_cast<C2DPreviewPropertyPage*>(Sheet(d).GetPage(2));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetGraphWnd()->GetGraphSet(), Sheet(d).GetWorkingSet());
        EXPECT_EQ(preview->GetGraphWnd()->GetGraphLabel()->GetOptions(), -1);
        EXPECT_TRUE(preview->GetGraphWnd()->GetManager()->IsLocked());
        Close(d, wxID_CANCEL);
    });
    Run(40114);
    EXPECT_TRUE(upper->GetGraph(1)->IsInLegend());
    EXPECT_FALSE(upper->GetGraph(1)->IsSelected());

    upper->GetGraph(0)->SetSelected(true);
    steps.push_back([this](wxDialog& d) {
        Click(Find(d, 1761));
        // The first line's check box: the curve is hidden.
        auto* list = dynamic_cast<wxListCtrl*>(Find(d, 1745));
        ASSERT_NE(list, nullptr);
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(9, row.height / 2)));
        EXPECT_FALSE(list->IsItemChecked(0));
        Close(d, wxID_OK);
    });
    Run(40114);
    EXPECT_TRUE(upper->GetGraph(0)->IsHidden());
    EXPECT_FALSE(upper->GetGraph(0)->IsInLegend());
    EXPECT_EQ(upper->GetGraph(1)->GetName(), CString(L"Stred"));
}

TEST_F(SheetWindows, GridSheet)
{
    lower->SetMainGrid(false);
    steps.push_back([this](wxDialog& d) {
        EXPECT_FALSE(Find(d, 1731)->IsEnabled());  // upper right is free
        Click(Find(d, 1729));
        Apply(d);
        EXPECT_TRUE(set->GetXMainGrid());
        Click(Find(d, 1733));
        Shot(d, "graph2d-sheet-grid");
        Close(d, wxID_CANCEL);
    });
    Run(40112);
    EXPECT_TRUE(set->GetXMainGrid());
    EXPECT_FALSE(set->GetRightBottomSubSet()->GetMainGrid());

    steps.push_back([this](wxDialog& d) {
        Click(Find(d, 1736));
        Close(d, wxID_OK);
    });
    Run(40112);
    EXPECT_TRUE(set->GetXAuxGrid());
}

TEST_F(SheetWindows, TitlesSheet)
{
    set->SetSubtitle(L"Válec 50 mm");
    steps.push_back([this](wxDialog& d) {
        Type(Find(d, 1700), "Kaleni v oleji");
        Apply(d);
        EXPECT_EQ(set->GetTitle(), CString(L"Kaleni v oleji"));
        Shot(d, "graph2d-sheet-titles");
        Type(Find(d, 1703), "Zahozeno");
        Close(d, wxID_CANCEL);
    });
    Run(40113);
    EXPECT_EQ(set->GetTitle(), CString(L"Kaleni v oleji"));
    EXPECT_EQ(set->GetSubtitle(), CString(L"Válec 50 mm"));

    steps.push_back([this](wxDialog& d) {
        Type(Find(d, 1703), "Povrch a jadro");
        Close(d, wxID_OK);
    });
    Run(40113);
    EXPECT_EQ(set->GetSubtitle(), CString(L"Povrch a jadro"));
}

TEST_F(SheetWindows, AxesLayoutSheet)
{
    steps.push_back([this](wxDialog& d) {
        auto* upperList = dynamic_cast<wxListBox*>(Find(d, 1764));
        ASSERT_NE(upperList, nullptr);
        ASSERT_EQ(upperList->GetCount(), 1u);
        ClickAt(upperList->GetScreenPosition() + wxPoint(20, 10));
        EXPECT_EQ(upperList->GetSelection(), 0);
        Click(Find(d, 1771));  // upper right
        Apply(d);
        EXPECT_EQ(set->GetRightTopSubSet(), spare);
        Click(Find(d, 1776));  // lower right freed
        Shot(d, "graph2d-sheet-axeslayout");
        Close(d, wxID_CANCEL);
    });
    Run(40104);
    EXPECT_EQ(set->GetRightTopSubSet(), spare);
    EXPECT_EQ(set->GetRightBottomSubSet(), lower);

    steps.push_back([this](wxDialog& d) {
        Click(Find(d, 1770));  // upper left freed
        Close(d, wxID_OK);
    });
    Run(40104);
    EXPECT_EQ(set->GetLeftTopSubSet(), nullptr);
    EXPECT_EQ(set->GetSubSetCount(), 3);
}

// What was typed into an axis field is taken before a box or a button of the page acts: "abc"
// typed as the minimum (no Tab), then the minimum's "automatic" box or the major ticks' "Dolů"
// clicked: one message, the box and the ticks as they were, "abc" still in the open field
// (before, the box greyed the field holding "abc", which OK refused from then on). 5 typed
// there is taken before the click, which then acts.
TEST_F(SheetWindows, AnAxisFieldIsTakenBeforeTheBoxesOfItsPage)
{
    for (const int control : {1711, 1725})
    {
        SCOPED_TRACE(control);
        steps.push_back([this, control](wxDialog& d) {
            auto* automatic = dynamic_cast<wxCheckBox*>(Find(d, 1711));
            auto* field = dynamic_cast<wxTextCtrl*>(Find(d, 1709));
            ASSERT_TRUE(automatic && field);
            if (automatic->GetValue())
                Click(automatic);  // automatic minimum off: the field opens
            ASSERT_FALSE(automatic->GetValue());
            const auto acted = [&] {
                return control == 1711 ? automatic->GetValue()
                                       : dynamic_cast<wxRadioButton*>(Find(d, control))->GetValue();
            };
            ASSERT_FALSE(acted());
            prompts.m_shown.clear();
            Type(field, "abc", false);
            Click(Find(d, control));
            EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{61713});
            EXPECT_FALSE(acted());
            EXPECT_TRUE(field->IsEnabled());
            EXPECT_EQ(field->GetValue(), "abc");
            if (control == 1711)
                Shot(d, "graph2d-sheet-axis-abc-kept");
            prompts.m_shown.clear();
            Type(field, "5", false);
            Click(Find(d, control));
            EXPECT_TRUE(prompts.ShownIds().empty());
            EXPECT_TRUE(acted());
            Close(d, wxID_OK);
            if (d.IsShown())
            {
                ADD_FAILURE() << "OK refused what the sheet shows";
                Close(d, wxID_CANCEL);
            }
        });
        Run(40110);
    }
    EXPECT_TRUE(set->IsXMinFixed());
    EXPECT_DOUBLE_EQ(set->GetXMin(), 5.0);
    EXPECT_EQ(set->GetXAxis()->GetMajorTickStyle(), 1) << "the ticks are not \"Dolů\"";
}
