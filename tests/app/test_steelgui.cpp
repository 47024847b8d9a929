// The steel page's window under a display: an entry typed into the composition table is
// stored, recalculated and drawn in the graph window; a refused one comes back; the editor's
// diagram shows on the page; closed windows leave no label on the graphs of their logic.
#include "tests/support/wxtestsupport.h"
#include "app/core/appsettings.h"
#include "ui/text/numbertext.h"
#include "app/dlgcctedit.h"
#include "app/dlgthermosheet.h"
#include "app/steelpage.h"
#include "graph2d/graph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "ui/table/tablectrlex.h"
#include "project/records/corrections.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/image.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
void settle(int aRounds = 8)
{
    SettleWindows(aRounds);
}

/// The graph window's page as it paints it (its kept picture and what lies over it).
wxImage pictureOf(C2DGraphWnd& aWindow)
{
    return aWindow.Snapshot().ConvertToImage();
}

/// Pixels in which two pictures of one size differ; every pixel when the sizes differ.
int differingPixels(const wxImage& aFirst, const wxImage& aSecond)
{
    if (aFirst.GetSize() != aSecond.GetSize())
        return aFirst.GetWidth() * aFirst.GetHeight();
    const unsigned char* a = aFirst.GetData();
    const unsigned char* b = aSecond.GetData();
    int                  count = 0;
    for (int i = 0; i < aFirst.GetWidth() * aFirst.GetHeight(); ++i)
        if (a[3 * i] != b[3 * i] || a[3 * i + 1] != b[3 * i + 1] || a[3 * i + 2] != b[3 * i + 2])
            ++count;
    return count;
}

/// The points of every curve of a graph, curve by curve.
std::vector<std::vector<std::pair<double, double>>> curvesOf(const C2DGraphSet& aGraph)
{
    std::vector<std::vector<std::pair<double, double>>> curves;
    for (int s = 0; s < aGraph.GetSubSetCount(); ++s)
        for (int g = 0; g < aGraph.GetSubSet(s)->GetGraphCount(); ++g)
        {
            auto* points = dynamic_cast<C2DPointSkeleton*>(aGraph.GetSubSet(s)->GetGraph(g));
            curves.emplace_back();
            for (int i = 0; points && i < points->GetPointCount(); ++i)
            {
                C2DPoint p;
                points->GetPoint(p, i);
                curves.back().emplace_back(p.GetX(), p.GetY());
            }
        }
    return curves;
}

/// Checks, when aWindow's own part of its destruction has run (its class's destructor and
/// members gone, its child windows not yet), that none of aGraphs' labels still names a graph:
/// the graphs belonged to the members that are gone.
void expectNoLabelOnGraphAtDestruction(wxWindow* aWindow, std::vector<C2DGraphWnd*> aGraphs, bool& aChecked)
{
    aWindow->Bind(wxEVT_DESTROY, [aWindow, aGraphs, &aChecked](wxWindowDestroyEvent& aEvent) {
        aEvent.Skip();
        if (aEvent.GetEventObject() != aWindow)
            return;
        for (C2DGraphWnd* graph : aGraphs)
        {
            ASSERT_NE(graph->GetGraphLabel(), nullptr);
            EXPECT_EQ(graph->GetGraphLabel()->GetData(), nullptr);
            EXPECT_EQ(graph->GetGraphLabel()->GetGraphSet(), nullptr);
        }
        aChecked = true;
    });
}

/// The page of a new project in a frame of its own, on the group-17 steel.
class SteelPageWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUserDecimalSeparator(L'.');
        SetCurrentSettings(&m_settings);
        for (int i = 0; i < m_doc.steels.GetSize(); ++i)
            if (m_doc.steels[i]->steelGroup == 17)
                m_doc.config.currentSteel = i;
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Vlastnosti oceli"), wxPoint(10, 10), wxSize(1040, 780));
        m_page = new CSteelPropertiesPage(m_doc);
        m_page->Create(m_frame);
        m_frame->Show();
        m_frame->Layout();
        ASSERT_TRUE(WaitUntilDrawn(*m_frame));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        settle(2);
        SetCurrentSettings(nullptr);
    }

    /// Types aText into the value cell of a composition row and ends the edit.
    void enter(int aRow, const wxString& aText) { TypeIntoCell(*m_page->CompositionTable(), aRow, 2, aText); }

    void screenshot(const char* aName)
    {
        m_frame->Raise();
        SaveScreenshot(*m_frame, aName);
    }

    CScriptedPrompt       m_prompt;
    CPromptScope          m_scope{m_prompt};
    CAppSettings          m_settings;
    CDurenoxDoc           m_doc;
    wxFrame*              m_frame = nullptr;
    CSteelPropertiesPage* m_page = nullptr;
};
} // namespace

TEST_F(SteelPageWindow, CarbonEntryRecalculatesAndRedraws)
{
    const int i17 = m_doc.config.currentSteel;
    ASSERT_EQ(m_page->CompositionTable()->GetRowCount(), 17);
    ASSERT_EQ(m_page->AustenitTable()->GetRowCount(), 3);
    EXPECT_EQ(m_page->CompositionTable()->GetItemText(0, 1), CString(L"[0.060-0.600]"));
    EXPECT_EQ(m_page->CompositionTable()->GetItemText(0, 2), CString(L"0.06"));
    const int graphs = m_page->Logic().GraphGeneration();
    C2DGraphWnd* graph = m_page->GraphWindow();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetId(), CSteelPropertiesPage::kGraph);
    EXPECT_EQ(graph->GetGraphSet(), &m_page->Logic().Graph());
    EXPECT_FALSE(m_page->Logic().Graph().GetAutoDelete());
    const wxImage before = pictureOf(*graph);
    auto paints = std::make_shared<int>(0);  // the window paints its new picture on screen
    graph->Bind(wxEVT_PAINT, [paints](wxPaintEvent& aEvent) {
        ++*paints;
        aEvent.Skip();
    });

    enter(0, wxS("0.35"));
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.35);
    EXPECT_GT(m_page->Logic().GraphGeneration(), graphs);
    EXPECT_EQ(m_page->CompositionTable()->GetItemText(0, 2), CString(L"0.35"));
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    // The window draws the new diagram and paints it; the diagram still knows its label.
    const wxImage after = pictureOf(*graph);
    EXPECT_GT(differingPixels(before, after), 200);
    EXPECT_GT(*paints, 0);
    EXPECT_EQ(m_page->Logic().Graph().Labels(), std::vector<CLabel*>{graph->GetGraphLabel()});

    // Outside the group's limits: the table refuses it and the old text returns.
    enter(0, wxS("0.9"));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30002});
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.35);
    EXPECT_EQ(differingPixels(after, pictureOf(*graph)), 0);
    m_page->CompositionTable()->DisableCellEditControl();
    settle();
    screenshot("steel-page");
}

TEST_F(SteelPageWindow, EditedDiagramFromTheEditorIsShown)
{
    const int i17 = m_doc.config.currentSteel;
    auto*     check = dynamic_cast<wxCheckBox*>(m_page->FindWindow(CSteelPropertiesPage::kUseEditedDiagram));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(m_page->FindWindow(CSteelPropertiesPage::kEditDiagram)->IsEnabled());
    wxCommandEvent toggle(wxEVT_CHECKBOX, CSteelPropertiesPage::kUseEditedDiagram);
    toggle.SetEventObject(check);
    check->SetValue(true);
    check->GetEventHandler()->ProcessEvent(toggle);
    settle();
    EXPECT_TRUE(m_page->FindWindow(CSteelPropertiesPage::kEditDiagram)->IsEnabled());

    SSteelPageHooks hooks;
    hooks.runDiagramEditor = [](const SMetContext& aEdited, const SMetContext&, int, int) {
        SMetContext result = aEdited;
        result.B_S.Sn += 1.0;  // the bainite nose three times later
        return std::optional<std::pair<SMetContext, bool>>({result, true});
    };
    m_page->SetHooks(hooks);
    const double sn = m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn;
    const int    graphs = m_page->Logic().GraphGeneration();
    wxCommandEvent press(wxEVT_BUTTON, CSteelPropertiesPage::kEditDiagram);
    press.SetEventObject(m_page->FindWindow(CSteelPropertiesPage::kEditDiagram));
    m_page->FindWindow(CSteelPropertiesPage::kEditDiagram)->GetEventHandler()->ProcessEvent(press);
    settle();
    EXPECT_DOUBLE_EQ(m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn, sn + 1.0);
    EXPECT_GT(m_page->Logic().GraphGeneration(), graphs);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(SteelPageWindow, PropertySheetFillsItsTablesAndSpinsTheFactors)
{
    const int                    i17 = m_doc.config.currentSteel;
    CThermoMechanicalConditions& conditions = *m_doc.thermoMechanicalConditions[i17];
    CCorrections&                corrections = *m_doc.corrections[i17];
    auto* sheet = new CThermoPropertiesSheetWnd(m_frame, conditions, *m_doc.steels[i17], corrections);
    sheet->Show();
    ASSERT_TRUE(WaitUntilDrawn(*sheet));
    EXPECT_EQ(sheet->FindWindow(wxID_CANCEL)->GetLabel(), wxString::FromUTF8("Zrušit"));
    // The first tab's empty table was filled by its generator; the others wait for their tab.
    EXPECT_FALSE(conditions.specificHeat.items.IsEmpty());
    EXPECT_EQ(sheet->PageWnd(0)->Table()->GetRowCount(), conditions.specificHeat.items.GetSize() + 1);
    EXPECT_TRUE(conditions.conductivity.items.IsEmpty());
    ASSERT_TRUE(sheet->SetActivePage(2));
    settle();
    EXPECT_FALSE(conditions.conductivity.items.IsEmpty());

    sheet->Field(0)->ChangeValue(wxS("2.5"));  // typed, not taken: the spin button replaces it
    auto* spin = dynamic_cast<wxSpinButton*>(sheet->FindWindow(CThermoPropertiesSheetWnd::kSpins[0]));
    ASSERT_NE(spin, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        wxSpinEvent up(wxEVT_SPIN, spin->GetId());
        up.SetPosition(1);
        up.SetEventObject(spin);
        spin->GetEventHandler()->ProcessEvent(up);
    }
    EXPECT_NEAR(corrections.hvFerrite, 1.15, 1e-12);
    EXPECT_EQ(sheet->Field(0)->GetValue(), wxS("1.15"));
    ASSERT_TRUE(sheet->SetActivePage(0));
    settle();

    // Constant mode: the page's graph window draws the line at once.
    CThermoPropertiesPageWnd* page = sheet->PageWnd(0);
    ASSERT_NE(page->GraphWindow(), nullptr);
    EXPECT_EQ(page->GraphWindow()->GetGraphSet(), &page->Logic().Graph());
    const wxImage curve = pictureOf(*page->GraphWindow());
    // A label the user added on the page goes with the next drawing; the graph fills the page.
    CLabelManager* labels = page->GraphWindow()->GetManager();
    labels->AddLabel(new CLabel(labels), false);
    page->GraphWindow()->GetGraphLabel()->SetPosition(100, -100, 1500, -1500);
    auto* constant = dynamic_cast<wxRadioButton*>(page->FindWindow(CThermoPropertiesPageWnd::kConstant));
    ASSERT_NE(constant, nullptr);
    constant->SetValue(true);
    wxCommandEvent choose(wxEVT_RADIOBUTTON, CThermoPropertiesPageWnd::kConstant);
    choose.SetEventObject(constant);
    constant->GetEventHandler()->ProcessEvent(choose);
    settle();
    EXPECT_EQ(conditions.specificHeat.temperatureDependent, 0);
    EXPECT_GT(differingPixels(curve, pictureOf(*page->GraphWindow())), 200);
    ASSERT_EQ(labels->GetLabelCount(), 1);
    EXPECT_EQ(labels->GetLabel(0), page->GraphWindow()->GetGraphLabel());
    {
        CLabelManager::CMeasureDC dc(labels);
        const CSize extent = CLabelManager::GetLogicalExtent();
        EXPECT_EQ(labels->GetLabel(0)->GetRect(dc.get()), CRect(0, 0, extent.cx, extent.cy));
    }
    auto* dependent = dynamic_cast<wxRadioButton*>(page->FindWindow(CThermoPropertiesPageWnd::kTemperatureDependent));
    dependent->SetValue(true);
    wxCommandEvent back(wxEVT_RADIOBUTTON, CThermoPropertiesPageWnd::kTemperatureDependent);
    back.SetEventObject(dependent);
    dependent->GetEventHandler()->ProcessEvent(back);
    settle();
    EXPECT_EQ(differingPixels(curve, pictureOf(*page->GraphWindow())), 0);

    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (folder && *folder)
    {
        // Without a window manager the frame may stay above its dialog.
        m_frame->Hide();
        sheet->Move(0, 0);
        sheet->Raise();
        SaveScreenshot(*sheet, "thermo-sheet");
    }
    // The sheet's logic owns the three graphs; the page windows die after it.
    bool checked = false;
    expectNoLabelOnGraphAtDestruction(
        sheet, {sheet->PageWnd(0)->GraphWindow(), sheet->PageWnd(1)->GraphWindow(), sheet->PageWnd(2)->GraphWindow()},
        checked);
    sheet->Destroy();
    settle();
    EXPECT_TRUE(checked);
}

TEST_F(SteelPageWindow, EditorOpenedFromThePageTakesAnEditedNoseTime)
{
    const int i17 = m_doc.config.currentSteel;
    auto*     check = dynamic_cast<wxCheckBox*>(m_page->FindWindow(CSteelPropertiesPage::kUseEditedDiagram));
    ASSERT_NE(check, nullptr);
    wxCommandEvent toggle(wxEVT_CHECKBOX, CSteelPropertiesPage::kUseEditedDiagram);
    toggle.SetEventObject(check);
    check->SetValue(true);
    check->GetEventHandler()->ProcessEvent(toggle);
    settle();
    const double  sn = m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn;
    const int     graphs = m_page->Logic().GraphGeneration();
    const wxImage before = pictureOf(*m_page->GraphWindow());

    bool                                                edited = false;
    bool                                                checked = false;
    std::vector<std::vector<std::pair<double, double>>> previewCurves;
    m_frame->CallAfter([&] {
        CCctEditorDialog* editor = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<CCctEditorDialog*>(window))
                editor = found;
        ASSERT_NE(editor, nullptr);
        settle();
        C2DGraphWnd* previewWindow = editor->PreviewWindow();
        ASSERT_NE(previewWindow, nullptr);
        EXPECT_EQ(previewWindow->GetId(), CCctEditorDialog::kPreviewGraph);
        EXPECT_EQ(previewWindow->GetGraphSet(), &editor->Logic().Graph());
        const wxImage previewBefore = pictureOf(*previewWindow);
        // The bainite-start nose (row 15) half as late.
        CTableCtrlEx* table = editor->Table();
        const double  nose = editor->Logic().Cell(15, 3).value;
        TypeIntoCell(*table, 15, 3, wxString::Format("%.6g", nose / 2));
        EXPECT_TRUE(editor->Logic().IsModified());
        EXPECT_TRUE(editor->FindWindow(CCctEditorDialog::kUndo)->IsEnabled());
        // "Náhled diagramu": the preview window draws the edited diagram.
        wxCommandEvent preview(wxEVT_BUTTON, CCctEditorDialog::kPreview);
        editor->FindWindow(CCctEditorDialog::kPreview)->GetEventHandler()->ProcessEvent(preview);
        settle();
        EXPECT_GT(differingPixels(previewBefore, pictureOf(*previewWindow)), 50);
        EXPECT_EQ(editor->FindWindow(CCctEditorDialog::kPreview)->GetLabel(), wxS("Náhled diagramu"));
        // OK and Storno in the platform's order: GTK puts the confirming button last.
        wxWindow* okButton = editor->FindWindow(wxID_OK);
        wxWindow* cancel = editor->FindWindow(wxID_CANCEL);
        ASSERT_TRUE(okButton && cancel);
        EXPECT_EQ(cancel->GetLabel(), wxS("Storno"));
        EXPECT_GT(okButton->GetPosition().x, cancel->GetPosition().x);
        previewCurves = curvesOf(editor->Logic().Graph());
        expectNoLabelOnGraphAtDestruction(editor, {previewWindow}, checked);
        const char* folder = std::getenv("KALORIX_SCREENSHOTS");
        if (folder && *folder)
        {
            m_frame->Hide();
            editor->Move(0, 0);
            editor->Raise();
            SaveScreenshot(*editor, "cct-editor");
            m_frame->Show();
        }
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(editor->FindWindow(wxID_OK));
        editor->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        edited = true;
    });
    wxCommandEvent press(wxEVT_BUTTON, CSteelPropertiesPage::kEditDiagram);
    press.SetEventObject(m_page->FindWindow(CSteelPropertiesPage::kEditDiagram));
    m_page->FindWindow(CSteelPropertiesPage::kEditDiagram)->GetEventHandler()->ProcessEvent(press);
    settle();
    ASSERT_TRUE(edited);
    EXPECT_NEAR(m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn, sn - std::log(2.0), 1e-5);
    EXPECT_EQ(m_doc.editedMetalurgs[i17]->IsDiagramEdited(), 1);
    EXPECT_GT(m_page->Logic().GraphGeneration(), graphs);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    // The page draws the diagram the editor showed; the editor left its diagram on closing.
    EXPECT_EQ(curvesOf(m_page->Logic().Graph()), previewCurves);
    EXPECT_GT(differingPixels(before, pictureOf(*m_page->GraphWindow())), 50);
    EXPECT_TRUE(checked);

    // Closing the page: the page's logic owns the diagram, the graph window dies after it.
    bool pageChecked = false;
    expectNoLabelOnGraphAtDestruction(m_page, {m_page->GraphWindow()}, pageChecked);
    delete m_page;  // as its frame deletes it (Destroy would announce it before the destructor)
    m_page = nullptr;
    settle(2);
    EXPECT_TRUE(pageChecked);
}

// The diagram editor's OK clicked while a nose time is still being typed stores that time.
TEST_F(SteelPageWindow, DiagramEditorsOkTakesTheCellBeingTyped)
{
    const int i17 = m_doc.config.currentSteel;
    ClickCheckBox(*m_page, CSteelPropertiesPage::kUseEditedDiagram, true);
    settle();
    const double sn = m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn;
    bool         typed = false;
    m_frame->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* editor = dynamic_cast<CCctEditorDialog*>(window); editor && editor->IsModal())
            {
                typed = true;
                const double nose = editor->Logic().Cell(15, 3).value;
                TypeIntoCellAndClickOk(*editor, *editor->Table(), 15, 3, wxString::Format("%.6g", nose / 2));
                if (editor->IsModal())
                {
                    ADD_FAILURE() << "the editor stayed open";
                    editor->EndModal(wxID_CANCEL);
                }
            }
    });
    wxCommandEvent press(wxEVT_BUTTON, CSteelPropertiesPage::kEditDiagram);
    press.SetEventObject(m_page->FindWindow(CSteelPropertiesPage::kEditDiagram));
    m_page->FindWindow(CSteelPropertiesPage::kEditDiagram)->GetEventHandler()->ProcessEvent(press);
    settle();
    ASSERT_TRUE(typed);
    EXPECT_NEAR(m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn, sn - std::log(2.0), 1e-5);
}

TEST_F(SteelPageWindow, CheckBoxAndTreeCellsOpenAndCloseBlocks)
{
    CMetalurg record;
    record.Copy(*m_doc.computedMetalurgs[m_doc.config.currentSteel]);
    m_doc.steels[m_doc.config.currentSteel]->SetToMetal(record);
    auto* editor = new CCctEditorDialog(m_frame, *record.GetContext(), *record.GetContext(), 0, 17);
    editor->Show();
    ASSERT_TRUE(WaitUntilDrawn(*editor));  // clicked on the screen
    CTableCtrlEx* table = editor->Table();
    auto          click = [&](int aRow, int aCol) {
        const wxRect  rect = table->CellClientRect(aRow, aCol);
        const wxPoint centre = table->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        settle(3);
        sim.MouseClick();
        settle(12);
    };
    ASSERT_TRUE(editor->Logic().IsChecked(kCctBS));
    ASSERT_TRUE(table->IsRowShown(14));
    const int steps = editor->Logic().Manager()->GetStepCount();

    click(13, kCctColumnCheck);  // bainite start switched off: a step, the block closes
    EXPECT_FALSE(editor->Logic().IsChecked(kCctBS));
    EXPECT_EQ(editor->Logic().Manager()->GetStepCount(), steps + 1);
    EXPECT_FALSE(table->IsRowShown(14));
    EXPECT_FALSE(table->IsRowShown(16));
    EXPECT_TRUE(editor->FindWindow(CCctEditorDialog::kUndo)->IsEnabled());

    click(9, kCctColumnTree);  // pearlite finish closes and opens whatever its state
    EXPECT_FALSE(table->IsRowShown(10));
    click(9, kCctColumnTree);
    EXPECT_TRUE(table->IsRowShown(10));
    editor->Destroy();
    settle();
}

TEST_F(SteelPageWindow, GraphsOfTheLogicTakeTheUsersGraphFont)
{
    struct CStore : IGraphFontStore
    {
        std::optional<LOGFONT> LoadFont() override
        {
            LOGFONT font{};
            font.lfHeight = 11;
            SetFaceName(font, u"DejaVu Serif");
            return font;
        }
        void SaveFont(const LOGFONT&) override {}
    } store;
    CMetalurg record;
    record.Copy(*m_doc.computedMetalurgs[m_doc.config.currentSteel]);
    m_doc.steels[m_doc.config.currentSteel]->SetToMetal(record);
    C2DLabel::SetFontStore(&store);
    auto* editor = new CCctEditorDialog(m_frame, *record.GetContext(), *record.GetContext(), 0, 17);
    C2DLabel::SetFontStore(nullptr);
    // The face is the user's; the diagram sets its own size.
    const LOGFONT font = editor->Logic().Graph().GetFont();
    EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Serif");
    EXPECT_EQ(font.lfHeight, 8);
    editor->Destroy();
    settle();
}
