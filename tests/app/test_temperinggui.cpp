// The tempering page's window under a display: three regimes with the Ac1 line, a regime made
// active by its radio cell, a point edited, a regime added by the menu, the regime database;
// the tempering-curve editor with a point added through its row menu and stored by OK.
#include "pagewindowtest.h"
#include "ui/commandids.h"
#include "app/dlgtempcurve.h"
#include "app/steelpage.h"
#include "app/sxcombo.h"
#include "app/temperingpage.h"
#include "graph2d/wx/labelwnd.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace
{
class TemperingWindow : public PageWindowTest
{
protected:
    void SetUp() override
    {
        openDatabaseFolder("kalorix_tempering_", "RegimeCurves_cz.xdxc");
        m_doc.regimes.RemoveAll();
        const double hold[] = {180.0, 550.0, 600.0};
        const wchar_t* names[] = {L"nízké", L"střední", L"vysoké"};
        for (int r = 0; r < 3; ++r)
        {
            auto regime = std::make_unique<CTemperingCurve20>();
            regime->name = names[r];
            regime->note = L"ohřev, výdrž, ochlazení";
            const double points[][2] = {{0, 20}, {3600.0 * (1 + r * 0.5), hold[r]}, {3600.0 * (3 + r), hold[r]},
                                        {3600.0 * (3.5 + r), 20}};
            for (const auto& p : points)
            {
                regime->times.Add(p[0]);
                regime->temperatures.Add(p[1]);
                regime->pointFlags.Add(1);
            }
            m_doc.regimes.Add(std::move(regime));
        }
        m_doc.config.currentRegime = 2;
        m_doc.useEditedDiagram = 0;
        m_doc.computedMetalurgs[m_doc.config.currentSteel]->GetContext()->Ac1 = 723.6;
        m_page = showPage(new CTemperAnnealPage(m_doc, m_databases.regimes, m_folder), wxS("Popouštění"));
        m_page->Refill();
        settle();
    }

    CTemperAnnealPage* m_page = nullptr;
};
} // namespace

TEST_F(TemperingWindow, ThreeRegimesWithTheAc1Line)
{
    EXPECT_EQ(m_page->Logic().GetActiveIndex(), 2);
    C2DGraphSet* set = m_page->GraphWindow()->GetGraphSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetSubSetCount(), 1);
    ASSERT_EQ(set->GetSubSet(0)->GetGraphCount(), 4);  // three regimes and the Ac1 line
    EXPECT_EQ(set->GetSubSet(0)->GetGraph(3)->GetName(), CString(L"Ac1"));
    EXPECT_EQ(set->GetSubtitle(), CString(L"vysoké"));
    EXPECT_EQ(m_page->RegimeTable()->GetRowCount(), 4);
    EXPECT_EQ(m_page->PointTable()->GetItemText(0, 0), CString(L"Čas\n[min]"));
    EXPECT_EQ(m_page->PointTable()->GetItemText(2, 0), CString(L"120"));  // 7200 s
    // The shipped regime database fills the combo.
    EXPECT_EQ(m_databases.regimes.GetList().GetSize(), 3);
    EXPECT_EQ(m_page->DatabaseCombo()->GetCount(), 3u);
    EXPECT_TRUE(m_page->FindWindow(CTemperAnnealPage::kAddFromDatabase)->IsEnabled());

    // The radio of row 2 makes the second regime active; its point edited in the table.
    click(m_page->RegimeTable(), 2, 0);
    EXPECT_EQ(m_page->Logic().GetActiveIndex(), 1);
    EXPECT_EQ(m_doc.config.currentRegime, 1);
    EXPECT_EQ(set->GetSubtitle(), CString(L"střední"));
    TypeIntoCell(*m_page->PointTable(), 3, 1, wxS("560"));
    settle();
    EXPECT_DOUBLE_EQ(m_doc.regimes[1]->temperatures[2], 560.0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    screenshot(*m_frame, "tempering-page");

    // "Přidat nový režim" through the menu id the table forwards.
    m_page->OnTableCommand(CTemperAnnealPage::kRegimeTable, CommandId(kCmdRegimeAdd), 1, 1);
    settle();
    EXPECT_EQ(m_doc.regimes.GetSize(), 4);
    EXPECT_EQ(m_page->Logic().GetActiveIndex(), 3);
    EXPECT_EQ(m_page->RegimeTable()->GetRowCount(), 5);
    EXPECT_EQ(set->GetSubSet(0)->GetGraphCount(), 5);

    // "<< Přidat režim z DB" and "Vložit režim do DB >>" (the same name is refused).
    wxCommandEvent add(wxEVT_BUTTON, CTemperAnnealPage::kAddFromDatabase);
    m_page->ProcessWindowEvent(add);
    settle();
    EXPECT_EQ(m_doc.regimes.GetSize(), 5);
    wxCommandEvent insert(wxEVT_BUTTON, CTemperAnnealPage::kInsertToDatabase);
    m_page->ProcessWindowEvent(insert);
    settle();
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3227});
    EXPECT_EQ(m_databases.regimes.GetList().GetSize(), 3);
}

// OK clicked while a hardness is still being typed stores the typed hardness.
TEST_F(TemperingWindow, EditorsOkTakesTheCellBeingTyped)
{
    CTemperingCurves& stored = *m_doc.temperingCurves[m_doc.config.currentSteel];
    stored.phaseCurves[0].defined = 1;
    stored.phaseCurves[0].temperTime = 2.0;
    stored.phaseCurves[0].points = {{200, 640, 1}, {400, 520, 1}, {600, 330, 1}};
    CTempCurveDialog editor(m_frame, m_doc);
    editor.Show();
    TypeIntoCellAndClickOk(editor, *editor.Table(), 2, 1, wxS("500"));
    settle();
    ASSERT_EQ(stored.phaseCurves[0].points.size(), 3u);
    EXPECT_DOUBLE_EQ(stored.phaseCurves[0].points[1].hardness, 500.0);
}

TEST_F(TemperingWindow, EditorAddsAPointAndOkStoresIt)
{
    const int steel = m_doc.config.currentSteel;
    CTemperingCurves& stored = *m_doc.temperingCurves[steel];

    // A new steel: martensite shown, its controls off, the table without a menu.
    {
        CTempCurveDialog editor(m_frame, m_doc);
        EXPECT_EQ(editor.Logic().GetCurrentCurve(), 0);
        EXPECT_FALSE(editor.FindWindow(CTempCurveDialog::kTime)->IsEnabled());
        EXPECT_FALSE(editor.Table()->IsRowMenuEnabled());
        EXPECT_EQ(editor.Table()->GetRowLimit(), 3);
        EXPECT_FALSE(editor.FindWindow(CTempCurveDialog::kFromTempering)->IsEnabled());
    }

    stored.phaseCurves[0].defined = 1;
    stored.phaseCurves[0].temperTime = 2.0;
    stored.phaseCurves[0].points = {{200, 640, 1}, {400, 520, 1}, {500, 430, 1}, {600, 330, 1}, {700, 250, 1}};
    stored.phaseCurves[1].defined = 1;
    stored.phaseCurves[1].points = {{200, 420, 1}, {500, 360, 1}, {700, 240, 1}};
    {
        CTempCurveDialog editor(m_frame, m_doc);
        m_frame->Hide();  // without a window manager the frame could cover the dialog
        editor.Move(0, 0);
        editor.Show();
        editor.Raise();
        EXPECT_TRUE(editor.FindWindow(CTempCurveDialog::kTime)->IsEnabled());
        EXPECT_TRUE(editor.Table()->IsRowMenuEnabled());
        EXPECT_EQ(editor.Table()->GetItemText(0, 1), CString(L"HV"));
        // The picture shows the curves as entered, before the added row's copied hardness.
        screenshot(editor, "tempering-curves");
        // "Přidat řádek" of menu 315: (800 °C, 330) after (600, 330) and (700, 250).
        wxCommandEvent addRow(wxEVT_MENU, ID_TABLE_ADD_ROW);
        editor.Table()->ProcessWindowEvent(addRow);
        settle();
        EXPECT_EQ(editor.Table()->GetRowCount(), 7);
        EXPECT_EQ(editor.Table()->GetItemText(6, 0), CString(L"800"));
        EXPECT_EQ(editor.Table()->GetItemText(6, 1), CString(L"330"));
        C2DGraphSet* set = editor.GraphWindow()->GetGraphSet();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetSubSet(0)->GetGraphCount(), 2);
        EXPECT_TRUE(editor.TryOk());
        m_frame->Show();
    }
    ASSERT_EQ(stored.phaseCurves[0].points.size(), 6u);
    EXPECT_DOUBLE_EQ(stored.phaseCurves[0].points[5].temperature, 800.0);
    EXPECT_EQ(stored.useEditedCurves, 1);

    // From the steel page's button 1022: the editor runs modally, a point added, OK stores it.
    stored.phaseCurves[0].defined = 0;
    auto* steelFrame = new wxFrame(nullptr, wxID_ANY, wxS("Vlastnosti oceli"), wxPoint(10, 10), wxSize(1100, 760));
    auto* steelPage = new CSteelPropertiesPage(m_doc);
    steelPage->Create(steelFrame);
    steelFrame->Show();
    settle();
    m_doc.SetModifiedFlag(false);
    bool seen = false;
    steelFrame->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* editor = dynamic_cast<CTempCurveDialog*>(window); editor && editor->IsModal())
            {
                seen = true;
                settle();
                EXPECT_EQ(editor->Logic().GetCurrentCurve(), 1);  // bainite is the first curve in use
                wxCheckBox* inUse = wxDynamicCast(editor->FindWindow(CTempCurveDialog::kInUse), wxCheckBox);
                EXPECT_TRUE(inUse->GetValue());
                wxCommandEvent addRow(wxEVT_MENU, ID_TABLE_ADD_ROW);
                editor->Table()->ProcessWindowEvent(addRow);
                settle();
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(editor->FindWindow(wxID_OK));
                editor->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
            }
    });
    wxCommandEvent press(wxEVT_BUTTON, CSteelPropertiesPage::kEditCurves);
    press.SetEventObject(steelPage->FindWindow(CSteelPropertiesPage::kEditCurves));
    steelPage->FindWindow(CSteelPropertiesPage::kEditCurves)->GetEventHandler()->ProcessEvent(press);
    settle();
    steelFrame->Destroy();
    settle(2);
    ASSERT_EQ(stored.phaseCurves[1].points.size(), 4u);
    EXPECT_DOUBLE_EQ(stored.phaseCurves[1].points[3].temperature, 800.0);  // 700 + 200, capped
    EXPECT_DOUBLE_EQ(stored.phaseCurves[1].points[3].hardness, 360.0);     // 240 + 120
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

// "Vložit režim do DB >>" pressed while a point is typed stores the regime with that point.
TEST_F(TemperingWindow, InsertingIntoTheDatabaseTakesThePointBeingTyped)
{
    const int before = m_databases.regimes.GetList().GetSize();
    TypeIntoCellAndClick(*m_page, *m_page->PointTable(), 2, 1, wxS("590"), CTemperAnnealPage::kInsertToDatabase);
    settle();
    EXPECT_DOUBLE_EQ(m_doc.regimes[2]->temperatures[1], 590.0);
    ASSERT_EQ(m_databases.regimes.GetList().GetSize(), before + 1);
    EXPECT_DOUBLE_EQ(m_databases.regimes.GetList()[before]->temperatures[1], 590.0);
}
