// The hardening page's window under a display: three curves, one made active by its radio
// cell, a point edited in the table, the graph's picture for the report, the rename dialog.
#include "pagewindowtest.h"
#include "ui/commandids.h"
#include "app/dlgeditdbcurve.h"
#include "app/hardeningpage.h"
#include "app/sxcombo.h"
#include "graph2d/wx/labelwnd.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <cmath>
#include <filesystem>

namespace
{
// Every test starts from the shipped cooling curve database in a folder of its own and a document
// holding exactly three curves, with index 0 active. Tests reach the data both through the page's
// controls and directly through m_doc and m_databases, so an index used below depends on the order
// in which SetUp adds the curves.
class HardeningWindow : public PageWindowTest
{
protected:
    void SetUp() override
    {
        openDatabaseFolder("kalorix_hardening_", "CoolingCurves_cz.xdxc");
        // Curves already in the document would shift the indexes, so they go before the three
        // known ones are added.
        m_doc.curves.RemoveAll();
        const double tau[] = {15.0, 60.0, 600.0};
        const wchar_t* names[] = {L"voda", L"olej", L"vzduch"};
        for (int c = 0; c < 3; ++c)
        {
            auto curve = std::make_unique<CCoolingCurve25>();
            curve->name = names[c];
            for (int i = 0; i <= 10; ++i)
            {
                curve->times.Add(i * tau[c] / 2);
                // Exponential cooling towards 20: the values start at 850 and fall strictly with
                // i, as the times rise. The factor tau changes only the time scale, so all three
                // curves share their temperatures, for example 20 + 830/e, about 325.3, at index
                // 2.
                curve->temperatures.Add(20 + 830 * std::exp(-i / 2.0));
                curve->pointFlags.Add(1);
            }
            m_doc.curves.Add(std::move(curve));
        }
        m_doc.config.currentCoolingCurve = 0;
        m_page = showPage(new CHardeningDlg(m_doc, m_databases.coolingCurves, m_folder), wxS("Ochlazovací křivky"));
        // The list is filled once the page is shown, and this also makes curve 0 the active one
        // that the point and database tests work on.
        m_page->FillCurveList(0);
        settle();
    }
    void enter(CTableEx* aTable, int aRow, int aCol, const wxString& aText) { TypeIntoCell(*aTable, aRow, aCol, aText); }

    CHardeningDlg* m_page = nullptr;
};
} // namespace

TEST_F(HardeningWindow, RadioMakesACurveActiveAndAnEditedPointIsDrawn)
{
    EXPECT_EQ(m_databases.coolingCurves.GetList().GetSize(), 3);  // the shipped database was loaded
    // Table rows run one ahead of curve indexes, so row 2 is curve 1.
    click(m_page->CurveList(), 2, 0);
    EXPECT_EQ(m_page->Logic().GetActiveIndex(), 1);
    C2DGraphSet* set = m_page->GraphWindow()->GetGraphSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSubtitle(), CString(L"olej"));
    EXPECT_EQ(set->GetSubSet(0)->GetGraphCount(), 3);

    enter(m_page->PointsTable(), 3, 1, wxS("400"));  // between its neighbours: the curve still cools
    // Row 3 is point index 2. Its neighbours are about 523.4 and 205.2, so 400 keeps the
    // temperatures falling and no message appears.
    EXPECT_DOUBLE_EQ(m_doc.curves[1]->temperatures[2], 400.0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    screenshot(*m_frame, "hardening-page");

    const std::filesystem::path picture = m_folder / "report" / "graph.png";
    ASSERT_TRUE(m_page->ExportGraphImage(picture, 2));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));
    const wxSize client = m_page->GraphWindow()->GetClientSize();
    // The cast drops the fraction: a client width of 501 gives 400.8 and so an image 400 pixels
    // wide.
    EXPECT_EQ(image.GetWidth(), static_cast<int>(client.GetWidth() * 0.8));
    EXPECT_EQ(image.GetHeight(), static_cast<int>(client.GetHeight() * 0.8));
    EXPECT_EQ(set->GetSubtitle(), CString(L"olej"));  // the highlight is back
}

// A curve whose regime is gone shows an empty regime combo, and leaving the page writes
// nothing of it until the user picks one.
TEST_F(HardeningWindow, RegimeComboShowsNoRegimeForACurveWithoutOne)
{
    // Two regimes make 0 and 1 the valid indexes, so the -1 and 5 stored below both lie outside
    // the list, one on each side.
    for (const wchar_t* name : {L"R1", L"R2"})
    {
        auto regime = std::make_unique<CTemperingCurve20>();
        regime->name = name;
        m_doc.regimes.Add(std::move(regime));
    }
    m_doc.curves[1]->temperMode = 2;
    m_doc.curves[1]->regimeIndex = -1;
    m_doc.curves[2]->temperMode = 2;
    m_doc.curves[2]->regimeIndex = 5;
    auto* combo = wxDynamicCast(m_page->FindWindow(CHardeningDlg::kRegimeCombo), wxChoice);
    ASSERT_NE(combo, nullptr);
    for (int curve : {1, 2})
    {
        m_page->FillCurveList(curve);
        settle();
        EXPECT_EQ(combo->GetCount(), 2u);
        EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND) << curve;
        EXPECT_TRUE(combo->IsEnabled());
        // Cleared after the curve is shown, so that a set flag further down can only come from
        // leaving the page.
        m_doc.SetModifiedFlag(false);
        EXPECT_TRUE(m_page->MayLeave());
        // The stored index must survive exactly as it was: 5 is not turned into -1 just because
        // the combo shows no selection.
        EXPECT_EQ(m_doc.curves[curve]->regimeIndex, curve == 1 ? -1 : 5) << curve;
        EXPECT_FALSE(m_doc.IsModified()) << curve;
        EXPECT_EQ(m_doc.curves[curve]->temperMode, 2) << curve;
    }

    // The user's pick is stored.
    combo->SetSelection(1);
    // Setting a wxChoice's selection from code raises no event, so the user's pick is sent by
    // hand. The loop left curve 2 active, and that is the curve which receives it.
    wxCommandEvent picked(wxEVT_CHOICE, CHardeningDlg::kRegimeCombo);
    picked.SetEventObject(combo);
    picked.SetInt(1);
    combo->ProcessWindowEvent(picked);
    EXPECT_EQ(m_doc.curves[2]->regimeIndex, 1);
    EXPECT_EQ(m_doc.curves[2]->regimeName, CString(L"R2"));
}

TEST_F(HardeningWindow, PointMenuCommandReachesThePageUnderItsMenuId)
{
    // The table forwards the id its menu item carries: the command number folded below 0x8000.
    const int before = m_doc.curves[0]->times.GetSize();
    m_page->OnTableCommand(CHardeningDlg::kPointsTable, CommandId(kCmdPointAdd), 1, 0);
    settle();
    // Only the number of points is checked, which is enough to show that the folded id reached the
    // right command.
    EXPECT_EQ(m_doc.curves[0]->times.GetSize(), before + 1);
}

TEST_F(HardeningWindow, RenameDialogRefusesAnotherEntrysName)
{
    // The dialog is never shown modally; the test fills its fields and calls TryOk itself. It
    // edits entry 0, so the name of entry 1 is a clash.
    CDlgEditDBCoolingCurve dialog(m_frame, m_page->Logic(), 0);
    const CString other = m_databases.coolingCurves.GetList()[1]->name;
    dialog.NameEdit()->SetValue(wxString(other.str()));
    EXPECT_FALSE(dialog.TryOk());
    ASSERT_EQ(m_prompt.ShownIds().size(), 1u);
    EXPECT_EQ(m_prompt.ShownIds()[0], 3082u);
    dialog.NameEdit()->SetValue(wxS("nové jméno"));
    dialog.DescriptionEdit()->SetValue(wxS("a\nb"));
    EXPECT_TRUE(dialog.TryOk());
    EXPECT_EQ(m_databases.coolingCurves.GetList()[0]->name, CString(L"nové jméno"));
    // The line break typed in the edit field is stored as a carriage return and line feed pair.
    EXPECT_EQ(m_databases.coolingCurves.GetList()[0]->note, CString(L"a\r\nb"));
}

TEST_F(HardeningWindow, GlobalSettingsWriteToTheOldFolderAndReadTheNewOne)
{
    // Leaves an unsaved change in the database, which the move has to write out before it replaces
    // the entries.
    m_page->Logic().RenameDatabaseEntry(0, L"přejmenovaná");
    const std::filesystem::path other = m_folder / "jinde";
    std::filesystem::create_directories(other);
    // Only the schema is copied. With no curve file in the new folder, the list ends up empty and
    // message 3497 is shown once.
    std::filesystem::copy_file(m_folder / "curve.xsd", other / "curve.xsd");
    // The setting already names the new folder when the move runs. A save that followed the
    // setting would create the curve file there, which the last check would catch.
    m_settings.m_databasesFolder = CString::FromUtf8(other.string() + "/");
    MoveDatabasesToFolder({&m_databases.coolingCurves}, other);
    EXPECT_EQ(m_databases.coolingCurves.GetList().GetSize(), 0);
    EXPECT_EQ(m_page->DatabaseCombo()->GetCount(), 0u);  // the window shows the new folder's
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3497});
    CTypedPtrArray<CCoolingCurve25> written;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_folder, kCoolingCurveFiles, written));
    EXPECT_EQ(written[0]->name, CString(L"přejmenovaná"));
    EXPECT_FALSE(std::filesystem::exists(other / "CoolingCurves_cz.xdxc"));
}

// The database combo takes a new name for the selected entry in place (what is typed, to 20
// characters); removing the last entry empties the note and disables the database controls.
TEST_F(HardeningWindow, DatabaseComboRenamesInPlaceAndTheLastRemovalDisablesTheControls)
{
    CSXCombo* combo = m_page->DatabaseCombo();
    ASSERT_EQ(combo->GetCount(), 3u);
    auto* note = wxDynamicCast(m_page->FindWindow(CHardeningDlg::kDatabaseDescription), wxTextCtrl);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetValue(), wxString(m_databases.coolingCurves.GetList()[0]->note.str()));

    combo->SetValue(wxEmptyString);  // as typing over the selected text does
    combo->SetValue(wxS("olej 60 °C, válec 80 mm"));
    // Opening the list is simulated too; once it is handled, the typed text must have become the
    // entry's name. The text has 23 characters, so the final " mm" is cut.
    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, CHardeningDlg::kDatabaseCombo);
    drop.SetEventObject(combo);
    combo->ProcessWindowEvent(drop);
    EXPECT_EQ(m_databases.coolingCurves.GetList()[0]->name, CString(L"olej 60 °C, válec 80"));
    EXPECT_TRUE(m_page->Logic().GetDatabaseState().IsChanged());

    for (int left = 3; left > 0; --left)
    {
        // Each removal asks for confirmation, so each round supplies its own answer.
        m_prompt.m_answers = {PromptAnswer::Ok};
        wxCommandEvent remove(wxEVT_BUTTON, CHardeningDlg::kDeleteFromDatabase);
        m_page->ProcessWindowEvent(remove);
        EXPECT_EQ(m_databases.coolingCurves.GetList().GetSize(), left - 1);
    }
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_TRUE(note->GetValue().empty());
    for (int id : {CHardeningDlg::kDatabaseCombo, CHardeningDlg::kDatabaseDescription, CHardeningDlg::kAddFromDatabase,
                   CHardeningDlg::kDeleteFromDatabase, CHardeningDlg::kRenameDatabaseEntry})
        EXPECT_FALSE(m_page->FindWindow(id)->IsEnabled()) << id;
    // One question per removal and nothing else, so the rename above raised no message.
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{3238, 3238, 3238}));
    // Pressing Enter at the question keeps the entry.
    EXPECT_EQ(DefaultAnswer(m_prompt.m_shown.back()), PromptAnswer::Cancel);
}

// "Vložit křivku do DB >>" pressed while a point is typed stores the curve with that point.
TEST_F(HardeningWindow, InsertingIntoTheDatabaseTakesThePointBeingTyped)
{
    const int before = m_databases.coolingCurves.GetList().GetSize();
    // The button is pressed while the cell is still being edited, so the typed value has to reach
    // the curve before the curve is copied. Inserting refuses a name the database already holds,
    // so this also relies on no shipped entry being called "voda".
    TypeIntoCellAndClick(*m_page, *m_page->PointsTable(), 3, 1, wxS("400"), CHardeningDlg::kInsertToDatabase);
    settle();
    EXPECT_DOUBLE_EQ(m_doc.curves[0]->temperatures[2], 400.0);
    ASSERT_EQ(m_databases.coolingCurves.GetList().GetSize(), before + 1);
    // A new entry goes to the end of the list, so the old count is its index.
    EXPECT_DOUBLE_EQ(m_databases.coolingCurves.GetList()[before]->temperatures[2], 400.0);
}
