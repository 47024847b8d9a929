// The steel page's window under a display: an entry typed into the composition table is
// stored, recalculated and drawn; a refused one comes back; the editor hook's diagram shows.
#include "tests/support/wxtestsupport.h"
#include "app/core/appsettings.h"
#include "app/core/numbertext.h"
#include "app/dlgcctedit.h"
#include "app/dlgthermosheet.h"
#include "app/steelpage.h"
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
        settle();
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
        m_frame->Refresh();
        m_frame->Update();
        settle(20);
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

    enter(0, wxS("0.35"));
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.35);
    EXPECT_GT(m_page->Logic().GraphGeneration(), graphs);
    EXPECT_EQ(m_page->CompositionTable()->GetItemText(0, 2), CString(L"0.35"));
    EXPECT_TRUE(m_prompt.ShownIds().empty());

    // Outside the group's limits: the table refuses it and the old text returns.
    enter(0, wxS("0.9"));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30002});
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.35);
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
    settle();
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
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (folder && *folder)
    {
        // Without a window manager the frame may stay above its dialog.
        m_frame->Hide();
        sheet->Move(0, 0);
        sheet->Raise();
        sheet->Refresh();
        sheet->Update();
        settle(30);
        wxMilliSleep(300);
        settle(10);
        SaveScreenshot(*sheet, "thermo-sheet");
    }
    sheet->Destroy();
    settle();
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
    const double sn = m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn;
    const int    graphs = m_page->Logic().GraphGeneration();

    bool edited = false;
    m_frame->CallAfter([&] {
        CCctEditorDialog* editor = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<CCctEditorDialog*>(window))
                editor = found;
        ASSERT_NE(editor, nullptr);
        settle();
        // The bainite-start nose (row 15) half as late.
        CTableCtrlEx* table = editor->Table();
        const double  nose = editor->Logic().Cell(15, 3).value;
        TypeIntoCell(*table, 15, 3, wxString::Format("%.6g", nose / 2));
        EXPECT_TRUE(editor->Logic().IsModified());
        EXPECT_TRUE(editor->FindWindow(CCctEditorDialog::kUndo)->IsEnabled());
        const char* folder = std::getenv("KALORIX_SCREENSHOTS");
        if (folder && *folder)
        {
            wxCommandEvent preview(wxEVT_BUTTON, CCctEditorDialog::kPreview);
            editor->FindWindow(CCctEditorDialog::kPreview)->GetEventHandler()->ProcessEvent(preview);
            m_frame->Hide();
            editor->Move(0, 0);
            editor->Raise();
            editor->Update();
            settle(30);
            wxMilliSleep(300);
            settle(10);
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
}

TEST_F(SteelPageWindow, CheckBoxAndTreeCellsOpenAndCloseBlocks)
{
    CMetalurg record;
    record.Copy(*m_doc.computedMetalurgs[m_doc.config.currentSteel]);
    m_doc.steels[m_doc.config.currentSteel]->SetToMetal(record);
    auto* editor = new CCctEditorDialog(m_frame, *record.GetContext(), *record.GetContext(), 0, 17);
    editor->Show();
    settle();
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
