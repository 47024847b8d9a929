// The microstructure of rolled austenite as a user gets it in the program: the steel page's
// initial-austenite menu opens the sheet, a three-pass continuous plate schedule is entered and
// calculated, its results shown per pass, taken over into the steel page and saved with the
// project; a second opening closed with Cancel leaves the record as it was. The pictures of
// both pages and of the result dialog in docs/screenshots/ are made here.
#include "app/dlgmic.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "graph2d/axis.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "rolling/microstructure.h"
#include "tests/app/programtest.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <array>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

void settle(int aRounds = 5)
{
    programtest::Settle(aRounds);
}

/// Runs aScript once on the sheet that the steel page's menu opens.
void openSheet(CSteelPropertiesPage& aPage, const std::function<void(CMic&)>& aScript)
{
    bool ran = false;
    programtest::Watch<CMic>(
        [&](CMic& aSheet) {
            if (ran)
                return;
            ran = true;
            settle();
            aScript(aSheet);
        },
        [&] {
            CInitAustenitTable* table = aPage.AustenitTable();
            wxCommandEvent      command(wxEVT_MENU, CSteelPropertiesPage::kCalculateMicrostructure);
            command.SetEventObject(table);
            table->GetEventHandler()->ProcessEvent(command);
        });
    EXPECT_TRUE(ran) << "the sheet did not open";
}

void press(wxWindow& aDialog, int aButton)
{
    wxCommandEvent click(wxEVT_BUTTON, aButton);
    click.SetEventObject(&aDialog);
    aDialog.GetEventHandler()->ProcessEvent(click);
    settle();
}

void type(wxWindow& aParent, int aEdit, const wchar_t* aText)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(aParent.FindWindow(aEdit));
    ASSERT_NE(edit, nullptr) << aEdit;
    edit->SetValue(wxString(aText));
}

/// Enters a value into a table cell as the grid's editor does.
void enter(CSchedulePage& aPage, int aTableId, int aRow, int aCol, double aValue)
{
    aPage.Table()->SetCellDouble(aRow, aCol, aValue);
    aPage.OnTableEndEdit(aTableId, aRow, aCol);
    settle();
}

/// A flat entry stock of 250 × 600 mm, 5 m long, given in the rolling page's dialog.
void giveFlatEntryStock(CRoll& aRoll)
{
    programtest::Watch<CFlatDlg>(
        [&](CFlatDlg& aStock) {
            if (!aStock.IsModal())
                return;
            type(aStock, CFlatDlg::kThickness, L"250");
            type(aStock, CFlatDlg::kWidth, L"600");
            type(aStock, CFlatDlg::kLength, L"5");
            press(aStock, wxID_OK);
        },
        [&] { aRoll.OnEntryStock(); });
}

std::vector<std::uint8_t> stored(CMicrostructure& aRecord)
{
    CArchive archive;
    aRecord.Serialize(archive);
    return archive.Buffer();
}

struct Project
{
    CDurenoxWxDoc*        doc = nullptr;
    CDurenoxDoc*          data = nullptr;
    CSteelPropertiesPage* steel = nullptr;
};

Project newProject()
{
    Project p;
    p.doc = wxDynamicCast(MainFrame()->GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    settle();
    if (!p.doc)
        return p;
    p.data = &dynamic_cast<CDurenoxProject&>(p.doc->Project()).Document();
    CRootView* view = wxDynamicCast(p.doc->GetFirstView(), CRootView);
    if (view && view->SwitchToPage(ProjectPage::Steel))
        p.steel = dynamic_cast<CSteelPropertiesPage*>(view->GetPage(ProjectPage::Steel));
    settle();
    return p;
}
} // namespace

TEST(RollingInTheProgram, PlateScheduleCalculatedTakenOverAndSaved)
{
    Project p = newProject();
    ASSERT_TRUE(p.doc && p.steel);
    CSteelPropertiesDlg& steel = p.steel->Logic();
    ASSERT_FALSE(steel.ShownAustenitRows().empty());
    ASSERT_EQ(steel.ShownAustenitRows().front(), kRowGrainSize);
    const auto menu = p.steel->AustenitTable()->BuildRowMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), wxS("Calculate microstructure"));

    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    double          grain = 0, residual = 0;
    openSheet(*p.steel, [&](CMic& sheet) {
        // A new project starts at zeros.
        EXPECT_EQ(sheet.Logic().initialGrainSize, 0);
        ASSERT_TRUE(sheet.SwitchToPage(CMicrostructureSheet::kDeformationPage));
        CPhys& phys = *sheet.Phys();
        phys.RunRowCommand(CPhys::kAppend);
        phys.RunRowCommand(CPhys::kAppend);
        for (int c = 1; c <= 5; ++c)
            enter(phys, CPhys::kTable, 1, c, std::array{1100.0, 1080.0, 5.0, 0.3, 10.0}[c - 1]);
        enter(phys, CPhys::kTable, 2, 1, 1050);
        enter(phys, CPhys::kTable, 2, 4, 0.25);
        enter(phys, CPhys::kTable, 2, 5, 10);
        EXPECT_TRUE(phys.Table()->GetItemText(2, 2).IsEmpty());  // held by the page's own values
        programtest::SaveWindowPicture(sheet, "microstructure-deformation");

        ASSERT_TRUE(sheet.SwitchToPage(CMicrostructureSheet::kRollingPage));
        CRoll& roll = *sheet.Roll();
        roll.OnSelectionChanged(kFlat, kContinuous);
        giveFlatEntryStock(roll);
        EXPECT_DOUBLE_EQ(sheet.Logic().block.entryThicknessFlat, 0.25);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(roll.RunRowCommand(CRoll::kAppend));
        // Rolling temperature 2, temperature before the next pass 3, thickness 5, width 6, roll 8.
        const double rows[3][4] = {{1100, 1080, 200, 600}, {1050, 1030, 160, 600}, {1000, 0, 130, 600}};
        for (int r = 0; r < 3; ++r)
        {
            enter(roll, CRoll::kTable, r + 1, 2, rows[r][0]);
            if (r < 2)
                enter(roll, CRoll::kTable, r + 1, 3, rows[r][1]);
            enter(roll, CRoll::kTable, r + 1, 5, rows[r][2]);
            enter(roll, CRoll::kTable, r + 1, 6, rows[r][3]);
            enter(roll, CRoll::kTable, r + 1, 8, 800);
        }
        const SPassTable& passes = sheet.Logic().block.tables[kContinuousFlat];
        ASSERT_EQ(passes.size(), 3u);
        EXPECT_DOUBLE_EQ(passes[2][kExitSpeed], 5.0);
        EXPECT_NEAR(passes[0][kExitSpeed], 5.0 * 130 / 200, 1e-12);
        EXPECT_NEAR(passes[2][kLength], 5.0 * 250 / 130, 1e-12);

        // With the new project's grain size of 0 OK refuses and names the pass.
        type(sheet, CMic::kStartTemperature, L"1180");
        press(sheet, wxID_OK);
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{kPassInvalidInput});
        ASSERT_TRUE(sheet.IsModal());

        type(sheet, CMic::kInitialGrainSize, L"150");
        ASSERT_TRUE(sheet.Calculate());
        ASSERT_EQ(sheet.Logic().Results().size(), 3u);
        grain = sheet.Logic().resultGrainSize;
        residual = sheet.Logic().resultResidualStrain;
        EXPECT_GT(grain, 0);
        EXPECT_LT(grain, 150);
        programtest::SaveWindowPicture(sheet, "microstructure-rolling");

        bool shown = false;
        programtest::Watch<CMicrostructureResultDlg>(
            [&](CMicrostructureResultDlg& aResults) {
                if (shown || !aResults.IsModal())
                    return;
                shown = true;
                settle();
                const C2DGraphSet& graph = aResults.Graph();
                const CAxis&       x = *graph.GetXAxis();
                ASSERT_EQ(x.GetNumberTextCount(), 3);
                for (int k = 0; k < 3; ++k)
                {
                    EXPECT_EQ(x.GetNumberTextItem(k).value, k + 1);
                    EXPECT_EQ(x.GetNumberTextItem(k).text, CString::FromUtf8(std::to_string(k + 1)));
                }
                EXPECT_TRUE(x.GetNumberTextsOn());
                EXPECT_EQ(graph.GetXMin(), 0);
                EXPECT_EQ(graph.GetXMax(), 4);
                EXPECT_EQ(graph.GetSubSetCount(), 2);
                programtest::SaveWindowPicture(aResults, "microstructure-results");
                aResults.EndModal(wxID_OK);
            },
            [&] { sheet.ShowResults(); });
        EXPECT_TRUE(shown);
        press(sheet, CMic::kTakeOver);
    });

    // OK wrote the record and the take-over the initial austenite.
    CMicrostructure& record = p.data->microstructure;
    EXPECT_EQ(record.rolling.GetContinuousFlatPassCount(), 3);
    EXPECT_EQ(record.physical.GetDeformationCount(), 2);
    EXPECT_EQ(record.initialGrainSize, 150);
    EXPECT_EQ(record.resultGrainSize, grain);
    EXPECT_EQ(record.resultResidualStrain, residual);
    EXPECT_EQ(steel.GetAustenitCell(0), grain);
    STableItem cell;
    cell.row = 0;
    cell.col = 2;
    cell.mask = TIF_VALUE;
    ASSERT_TRUE(p.steel->AustenitTable()->GetItem(&cell));
    EXPECT_EQ(cell.value.realValue, grain);

    // Saved and opened again: the same record.
    const fs::path file = g_home / "Kalorix" / "Projects" / "Válcování.DXS";
    ASSERT_TRUE(p.doc->OnSaveDocument(PathToWx(file)));
    const fs::path copy = g_home / "Kalorix" / "Projects" / "Válcování kopie.DXS";
    fs::copy_file(file, copy);
    auto* second = wxDynamicCast(MainFrame()->GetDocumentManager()->CreateDocument(PathToWx(copy), wxDOC_SILENT),
                                 CDurenoxWxDoc);
    ASSERT_NE(second, nullptr);
    settle();
    CMicrostructure& back = dynamic_cast<CDurenoxProject&>(second->Project()).Document().microstructure;
    EXPECT_EQ(stored(back), stored(record));
    EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(second));
    settle();

    // Cancel leaves the record as it was.
    const std::vector<std::uint8_t> before = stored(record);
    openSheet(*p.steel, [&](CMic& sheet) {
        EXPECT_EQ(sheet.Logic().Results().size(), 2u);  // the opening calculated the start page's schedule
        type(sheet, CMic::kInitialGrainSize, L"55");
        sheet.Roll()->RunRowCommand(CRoll::kAppend);
        press(sheet, wxID_CANCEL);
    });
    EXPECT_EQ(stored(record), before);
    p.doc->Modify(false);
    EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(p.doc));
    settle();
}

// A plate schedule of a new project calculated before its entry stock was given: the refusal
// names the entry stock's thickness the user has to fill in; given it, the run goes.
TEST(RollingInTheProgram, AnEntryStockLeftEmptyIsNamed)
{
    Project p = newProject();
    ASSERT_TRUE(p.doc && p.steel);
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    openSheet(*p.steel, [&](CMic& sheet) {
        ASSERT_TRUE(sheet.SwitchToPage(CMicrostructureSheet::kRollingPage));
        CRoll& roll = *sheet.Roll();
        roll.OnSelectionChanged(kFlat, kContinuous);
        EXPECT_EQ(sheet.Logic().block.entryThicknessFlat, 0);  // as a new project has it
        ASSERT_TRUE(roll.RunRowCommand(CRoll::kAppend));
        // Rolling temperature 2, thickness 5, width 6, roll 8.
        enter(roll, CRoll::kTable, 1, 2, 1100);
        enter(roll, CRoll::kTable, 1, 5, 200);
        enter(roll, CRoll::kTable, 1, 6, 600);
        enter(roll, CRoll::kTable, 1, 8, 800);
        type(sheet, CMic::kInitialGrainSize, L"150");
        prompt.m_shown.clear();
        press(sheet, CMic::kCalculate);
        ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{kPassInvalidInput});
        EXPECT_EQ(FormatPromptText(prompt.m_shown[0].id, prompt.m_shown[0].args).ToUtf8(),
                  "Pass 1: invalid input (entry stock thickness [mm] = 0).");
        EXPECT_TRUE(sheet.Logic().Results().empty());

        giveFlatEntryStock(roll);
        prompt.m_shown.clear();
        press(sheet, CMic::kCalculate);
        EXPECT_TRUE(prompt.ShownIds().empty());
        EXPECT_EQ(sheet.Logic().Results().size(), 1u);
        press(sheet, wxID_CANCEL);
    });
    p.doc->Modify(false);
    EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(p.doc));
    settle();
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_rolling", g_home);
}
