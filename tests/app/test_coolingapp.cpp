// The cooling calculation as a user goes through it in the program: a new project, the round
// rod at 850 °C, a second sequence, a medium taken from the database page, two points, the run
// behind its dialog closed with "Zavřít", the curves in the toolbar's combo, the project saved
// and opened again; then a run stopped with "Storno" that leaves the project as it was. And the
// ways of picking a medium on a side's sheet, each confirmed with OK, against the media database.
#include "app/cooling/coolingcalcdlg.h"
#include "app/cooling/coolingcalcpage.h"
#include "app/cooling/dlgcoolingcondition.h"
#include "app/cooling/dlgmediumtemp.h"
#include "app/cooling/dlgtempcalcprogress.h"
#include "app/sxcombo.h"
#include "ui/commandids.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/steelpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "ui/draw/wxtext.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/app/coolingprogram.h"
#include "tests/app/messageboxes.h"
#include "tests/app/programtest.h"
#include "tests/support/wxtestsupport.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "thermal/cooling/mediadb.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablevariants.h"
#include "ui/table/tablelistener.h"
#include "app/core/appsettings.h"
#include "app/core/coolingmedia.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/docmdi.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

void settle(int aRounds = 5)
{
    programtest::Settle(aRounds);
}

CMainFrame& frame()
{
    return *MainFrame();
}
} // namespace

TEST(CoolingInTheProgram, RodQuenchedWithADatabaseMediumSavedAndOpenedAgain)
{
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(shown));
    CDurenoxWxDoc*   doc = shown.doc;
    CDurenoxDoc&     data = *shown.data;
    CCoolingCalcDlg* page = shown.page;

    // "Kruhová tyč" at 850 °C.
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(*page, wxS("Kruhová tyč")));
    ASSERT_EQ(page->Logic().GetShape()->type, kShapeRod);
    page->InitialTemperatureBox()->ChangeValue(wxS("850"));
    ASSERT_TRUE(page->MayLeave());
    EXPECT_DOUBLE_EQ(page->Logic().GetShape()->initialTemperature, 850.0);

    // A second sequence from the grid's menu.
    page->OnTableNotify(CCoolingCalcDlg::kSequenceGrid, TN_RIGHT_CLICK, 1, 1);
    page->OnTableCommand(CCoolingCalcDlg::kSequenceGrid, CommandId(kCmdSequenceAdd), 1, 1);
    settle();
    ASSERT_EQ(page->Logic().GetSequenceCount(), 2);

    // The first sequence's medium: the first of the database, taken on the editor page.
    CString medium;
    programtest::Watch<CDlgCoolingCondition>(
        [&](CDlgCoolingCondition& aSheet) {
            if (!medium.IsEmpty())
                return;
            CDlgCoolMedium& editor = *aSheet.EditorPage();
            ASSERT_GT(editor.DatabaseBox()->GetCount(), 0u);
            medium = FromWx(editor.DatabaseBox()->GetString(0));
            editor.TakeFromDatabase();
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            aSheet.GetEventHandler()->ProcessEvent(ok);
        },
        [&] { EXPECT_TRUE(page->OpenCondition(5)); });
    ASSERT_FALSE(medium.IsEmpty());
    EXPECT_EQ(page->Logic().GetShape()->GetSide(0)->GetSectionAt(0)->medium.tableName, medium);

    // Centre and surface, then the run.
    ASSERT_NE(page->PointPage(), nullptr);
    page->PointPage()->Tick(1299, true);
    page->PointPage()->Tick(1300, true);
    // The new project has no curves the run would delete: nothing is asked.
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    ASSERT_TRUE(data.curves.IsEmpty());
    programtest::RunCoolingCalculation(*page);
    EXPECT_TRUE(prompt.ShownIds().empty());
    ASSERT_EQ(data.projects.GetSize(), 1);
    ASSERT_EQ(data.curves.GetSize(), 2);
    EXPECT_EQ(frame().GetCurveCombo()->GetCount(), 2u);
    EXPECT_TRUE(doc->IsModified());

    // Saved and opened again.
    const fs::path file = g_home / "Kalorix" / "Projects" / "Tyč.DXS";
    ASSERT_TRUE(doc->OnSaveDocument(PathToWx(file)));
    // A copy opens in a window of its own (the file itself would bring back this window).
    const fs::path copy = g_home / "Kalorix" / "Projects" / "Tyč kopie.DXS";
    fs::copy_file(file, copy);
    wxDocument* second = frame().GetDocumentManager()->CreateDocument(PathToWx(copy), wxDOC_SILENT);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, doc);
    settle();
    auto* opened = dynamic_cast<CDurenoxProject*>(&wxDynamicCast(second, CDurenoxWxDoc)->Project());
    ASSERT_NE(opened, nullptr);
    const CDurenoxDoc& back = opened->Document();
    EXPECT_EQ(back.projects.GetSize(), 1);
    EXPECT_EQ(back.curves.GetSize(), 2);
    const int slot = back.config.currentShape;
    ASSERT_GE(slot, 0);
    const CShape3153& shape = *back.shapes.symmetricShapes[slot];
    EXPECT_EQ(shape.type, kShapeRod);
    EXPECT_DOUBLE_EQ(shape.initialTemperature, 850.0);
    EXPECT_EQ(shape.GetSide(0)->GetSectionCount(), 2);
    EXPECT_EQ(shape.GetSide(0)->GetSectionAt(0)->medium.tableName, medium);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(second));
    settle();

    // Again, stopped with "Storno": the project stays as it was. Its curves are asked about
    // first.
    doc->Modify(false);
    page->AutomaticStepsBox()->SetValue(false);
    ASSERT_TRUE(page->MayLeave());
    page->Logic().SetSequenceSteps(1, 500000);  // long enough to be stopped
    data.SetModifiedFlag(false);
    prompt.m_answers.push_back(PromptAnswer::Ok);
    programtest::RunCoolingCalculation(*page, true);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3245});
    EXPECT_EQ(data.projects.GetSize(), 1);
    EXPECT_EQ(data.curves.GetSize(), 2);
    EXPECT_FALSE(data.IsModified());
}

// The project an engineer has open: a 42CrMo4 shaft among the carbon and alloyed steels with
// the core curve of a 50 mm bar quenched in water from the shipped cooling-curve database,
// saved under a name of its own. The picture of the main window in docs/screenshots/ is made
// here (tools/screenshots).
TEST(MainWindow, ShowsASavedProjectWithItsSteelAndADatabaseCurve)
{
    wxDocument* doc = frame().GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    settle();
    auto*      project = dynamic_cast<CDurenoxProject*>(&wxDynamicCast(doc, CDurenoxWxDoc)->Project());
    CRootView* view = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(project && view);
    CDurenoxDoc&    data = project->Document();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);

    ASSERT_TRUE(view->SwitchToPage(ProjectPage::CoolingCurves));
    auto* curves = dynamic_cast<CHardeningDlg*>(view->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(curves, nullptr);
    const CString water = L"voda 20°C, tyč 50 mm";
    auto&         database = curves->Logic().Database();
    int           entry = 0;
    while (entry < database.GetSize() && database.GetName(entry) != water)
        ++entry;
    ASSERT_LT(entry, database.GetSize());
    ASSERT_TRUE(curves->Logic().OnAddFromDatabase(entry));
    settle();
    const CCoolingCurve25& curve = *data.curves[data.curves.GetSize() - 1];
    ASSERT_GT(curve.temperatures.GetSize(), 10);
    for (int i = 1; i < curve.temperatures.GetSize(); ++i)  // a quench: the core never warms up
        EXPECT_LE(curve.temperatures[i], curve.temperatures[i - 1]) << "point " << i;
    EXPECT_NE(frame().GetCurveCombo()->FindString(ToWx(water)), wxNOT_FOUND);

    ASSERT_TRUE(view->SwitchToPage(ProjectPage::Steel));
    auto* steelPage = dynamic_cast<CSteelPropertiesPage*>(view->GetPage(ProjectPage::Steel));
    ASSERT_NE(steelPage, nullptr);
    CSteelPropertiesDlg& steel = steelPage->Logic();
    const auto           list = steel.SteelList();
    const auto alloyed = std::find_if(list.begin(), list.end(), [](const auto& aEntry) { return aEntry.second == 17; });
    ASSERT_NE(alloyed, list.end());
    steel.OnSteelChanged(static_cast<int>(alloyed - list.begin()));
    const int before = steel.GraphGeneration();
    const std::vector<int> rows = steel.ShownCompositionRows();
    for (auto [row, value] : {std::pair{kRowC, 0.42}, {kRowMn, 0.75}, {kRowSi, 0.25}, {kRowCr, 1.05},
                              {kRowNi, 0.1}, {kRowMo, 0.22}, {kRowCu, 0.15}, {kRowS, 0.02}, {kRowP, 0.015}})
    {
        const auto shown = std::find(rows.begin(), rows.end(), row);
        ASSERT_NE(shown, rows.end()) << row;
        steel.OnCompositionEdited(static_cast<int>(shown - rows.begin()), value);
    }
    const std::vector<int> austenit = steel.ShownAustenitRows();
    for (auto [row, value] : {std::pair{kRowAusteniteTemperature, 850.0}, {kRowAusteniteTime, 30.0}})
    {
        const auto shown = std::find(austenit.begin(), austenit.end(), row);
        ASSERT_NE(shown, austenit.end()) << row;
        steel.OnAustenitEdited(static_cast<int>(shown - austenit.begin()), value);
    }
    steelPage->Refresh();
    settle();
    EXPECT_TRUE(prompt.ShownIds().empty());  // the chemistry passes the group's rules
    EXPECT_GT(steel.GraphGeneration(), before);

    const fs::path file = g_home / "Kalorix" / "Projects" / "Hřídel 42CrMo4.DXS";
    prompt.m_files.push_back(file);
    ASSERT_TRUE(wxDynamicCast(doc, CDurenoxWxDoc)->SaveAs());
    settle();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(doc->GetUserReadableName(), wxS("Hřídel 42CrMo4.DXS"));
    programtest::SaveWindowPicture(frame(), "main-window");
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    settle();
}

// --- the media database behind a side's condition sheet -------------------------------------------

namespace
{
std::string FileBytes(const fs::path& aPath)
{
    std::ifstream      in(aPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// What the media database keeps of an entry, for comparing entries across loads.
struct SMediumEntry
{
    std::string name;
    CString     note;
    SHtcTable   table;
    double      temperature = 0.0;
    bool operator==(const SMediumEntry&) const = default;
};
using MediumEntries = std::vector<SMediumEntry>;

MediumEntries ReadEntries(const fs::path& aFolder)
{
    CMediaList media;
    EXPECT_EQ(LoadMediaDatabase(aFolder, media), 1) << aFolder;
    MediumEntries entries;
    for (const auto& m : media)
        entries.push_back({m->name.ToUtf8(), m->note, HtcTableOf(*m), m->startTemperature});
    return entries;
}

/// The entries of aNow that differ from aBefore, with their names and point counts.
std::string Changes(const MediumEntries& aBefore, const MediumEntries& aNow)
{
    std::string changes;
    for (std::size_t i = 0; i < std::max(aBefore.size(), aNow.size()); ++i)
        if (i >= aBefore.size() || i >= aNow.size() || !(aBefore[i] == aNow[i]))
        {
            changes += " entry " + std::to_string(i) + ":";
            for (const auto* list : {&aBefore, &aNow})
                changes += i < list->size() ? " \"" + (*list)[i].name + "\" " + std::to_string((*list)[i].table.Count()) +
                                                  " points"
                                            : std::string(" none");
            changes += ";";
        }
    return changes;
}

int EntryNamed(const MediumEntries& aEntries, const char* aName)
{
    for (std::size_t i = 0; i < aEntries.size(); ++i)
        if (aEntries[i].name == aName)
            return static_cast<int>(i);
    ADD_FAILURE() << "no entry " << aName;
    return 0;
}

/// A tab of the sheet clicked: the notebook changes its page and reports it.
void ShowTab(CDlgCoolingCondition& aSheet, int aPage)
{
    aSheet.GetTabCtrl()->SetSelection(static_cast<size_t>(aPage));
    programtest::Settle();
    EXPECT_EQ(aSheet.GetActiveIndex(), aPage);
}

/// Entry aIndex chosen from the list of an editable combo: GTK puts its text into the field and
/// reports that first, then the choice.
void ChooseFromList(wxComboBox& aBox, int aIndex)
{
    aBox.wxComboBox::SetSelection(aIndex);
    wxCommandEvent text(wxEVT_TEXT, aBox.GetId());
    text.SetString(aBox.GetString(static_cast<unsigned>(aIndex)));
    text.SetEventObject(&aBox);
    aBox.GetEventHandler()->ProcessEvent(text);
    wxCommandEvent choice(wxEVT_COMBOBOX, aBox.GetId());
    choice.SetInt(aIndex);
    choice.SetEventObject(&aBox);
    aBox.GetEventHandler()->ProcessEvent(choice);
    programtest::Settle();
}

/// The list of an editable combo opened and closed again without a choice.
void OpenAndCloseList(wxComboBox& aBox)
{
    for (wxEventType type : {wxEVT_COMBOBOX_DROPDOWN, wxEVT_COMBOBOX_CLOSEUP})
    {
        wxCommandEvent event(type, aBox.GetId());
        event.SetEventObject(&aBox);
        aBox.GetEventHandler()->ProcessEvent(event);
    }
    programtest::Settle();
}

/// A new project's cooling page on a round bar, and the grid row of its first side's "Upravit".
void NewRodWithItsFirstSide(programtest::SCoolingPageShown& aShown, int& aUpravit)
{
    programtest::RunCommand(57600);  // "Nový"
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(aShown));
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(*aShown.page, wxS("Kruhová tyč")));
    CTableHardCalc& grid = *aShown.page->SequenceGrid();
    aUpravit = -1;
    for (int row = 0; row < grid.GetRowCount() && aUpravit < 0; ++row)
        if (aShown.page->Logic().Locate(row).side == 0 && dynamic_cast<const CGridButtonCell*>(grid.GetCell(row, 2)))
            aUpravit = row;
    ASSERT_GE(aUpravit, 0);
}

/// The workspace's media database as it was shipped, put back after every case and at the end.
struct SShippedMedia
{
    SShippedMedia()
        : folder(CurrentSettings()->m_databasesFolder.ToUtf8()), file(folder / "media_cz.xmed"), bytes(FileBytes(file)),
          entries(ReadEntries(folder))
    {
    }
    ~SShippedMedia() { PutBack(); }
    void PutBack() const { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

    fs::path      folder;
    fs::path      file;
    std::string   bytes;
    MediumEntries entries;
};

/// A new project's round bar of 80 mm of 42CrMo4 from 850 °C on its cooling page, in fixed
/// steps, every side 600 s in 100 steps in aTank: "minerální olej A" of the program's database
/// as the side's sheet takes it, made a tank or flow by aTank.
void NewRodInOil(programtest::SCoolingPageShown& aShown, const std::function<CCoolingMedium22(CCoolingMedium22)>& aTank)
{
    programtest::RunCommand(57600);  // "Nový"
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(aShown));
    CCoolingCalcDlg& page = *aShown.page;
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(page, wxS("Kruhová tyč")));
    page.InitialTemperatureBox()->ChangeValue(wxS("850"));
    page.AutomaticStepsBox()->SetValue(false);
    ASSERT_TRUE(page.MayLeave());
    coolingtest::Use42CrMo4(*aShown.data);
    ASSERT_NE(CurrentSettings(), nullptr);
    CMediaList media;
    ASSERT_EQ(LoadMediaDatabase(fs::path(CurrentSettings()->m_databasesFolder.ToUtf8()), media), 1);
    const auto oil = std::find_if(media.begin(), media.end(), [](const auto& m) { return m->name.ToUtf8() == "minerální olej A"; });
    ASSERT_NE(oil, media.end());
    CShape3153& rod = *page.Logic().GetShape();
    rod.GetSide(0)->value = 80.0;
    for (int j = 0; j < rod.GetSideCount(); ++j)
    {
        CSide22& side = *rod.GetSide(j);
        side.RemoveAllSections();
        auto section = std::make_unique<CCoolingSection22>();
        InitDefaultCoolingSection(*section);
        section->medium = aTank(coolingtest::TableMedium(**oil));
        section->duration = 600.0;
        section->stepCount = 100;
        side.AddSection(std::move(section));
    }
    // The page shows the bar and media set here, as the user would see them.
    page.UpdatePage();
}

/// Closes the project of aShown without saving it.
void CloseUnsaved(const programtest::SCoolingPageShown& aShown)
{
    aShown.doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(aShown.doc));
    programtest::Settle();
}

/// Opens the sheet of grid row aRow with "Upravit" and runs aSteps on it, which end it.
void OnSheet(CCoolingCalcDlg& aPage, int aRow, const std::function<void(CDlgCoolingCondition&)>& aSteps)
{
    programtest::DriveOnce<CDlgCoolingCondition>(aSteps, [&] { PressGridCell(*aPage.SequenceGrid(), aRow, 2, 20); });
}

/// Opens the sheet of grid row aRow, ticks its medium's special dependence and opens the
/// medium-temperature dialog, chooses there the dependence on the heat taken up (the table
/// opens) and runs aSteps, which end the dialog; then OK on the sheet.
void OnMediumTemperature(CCoolingCalcDlg& aPage, int aRow, const std::function<void(CDlgMediumTemp&)>& aSteps)
{
    OnSheet(aPage, aRow, [&](CDlgCoolingCondition& aSheet) {
        CDlgCoolMedium& editor = *aSheet.EditorPage();
        ClickCheckBox(editor, 1241, true);  // "speciální závislosti"
        programtest::DriveOnce<CDlgMediumTemp>(
            [&](CDlgMediumTemp& aDialog) {
                ClickRadioButton(aDialog, 1362);
                aSteps(aDialog);
            },
            [&] { EXPECT_TRUE(editor.EditMediumTemperature()); });
        PressButton(aSheet, wxID_OK);
    });
}

} // namespace

// A side's sheet opened with "Upravit" in a new project and confirmed after each way of picking
// a medium: the database file keeps its bytes wherever the user changed nothing in the
// database, and a medium added from the sheet arrives with its own points.
TEST(CoolingInTheProgram, PickingAMediumLeavesTheDatabaseAsTheUserLeftIt)
{
    programtest::SCoolingPageShown shown;
    int                            upravit = -1;  // the first side's "Upravit"
    ASSERT_NO_FATAL_FAILURE(NewRodWithItsFirstSide(shown, upravit));
    CCoolingCalcDlg& page = *shown.page;
    ASSERT_NE(CurrentSettings(), nullptr);
    const SShippedMedia  media;
    const fs::path&      folder = media.folder;
    const fs::path&      file = media.file;
    const std::string&   shipped = media.bytes;
    const MediumEntries& entries = media.entries;
    ASSERT_GE(entries.size(), 5u);
    const int waterEntry = EntryNamed(entries, "voda 20°C klid");
    const int oilA = EntryNamed(entries, "minerální olej A");
    const int oilB = EntryNamed(entries, "minerální olej B");
    const int polymer = EntryNamed(entries, "polymer");
    ASSERT_EQ(waterEntry, 0);  // the entry both pages show first
    const CCoolingMedium22& medium = page.Logic().GetShape()->GetSide(0)->GetSectionAt(0)->medium;

    struct SPath
    {
        const char*                                name;
        std::function<void(CDlgCoolingCondition&)> steps;
        int                                        taken;   ///< the entry the side's medium now is; -1: as it was
        std::function<void(MediumEntries&)>        change;  ///< what the user changed in the database, if anything
    };
    const SPath paths[] = {
        {"oil A chosen and taken",
         [&](CDlgCoolingCondition& aSheet) {
             CDlgCoolMedium& editor = *aSheet.EditorPage();
             ChooseItem(*editor.DatabaseBox(), oilA);
             PressButton(editor, 1072);  // "<< Vložit ochlazovací médium z DB"
             EXPECT_EQ(editor.Table()->GetRowCount(), static_cast<int>(entries[oilA].table.Count()) + 1);
             programtest::SaveWindowPicture(aSheet, "medium-picked-from-database");
         },
         oilA, nullptr},
        {"oil B chosen, not taken",
         [&](CDlgCoolingCondition& aSheet) { ChooseItem(*aSheet.EditorPage()->DatabaseBox(), oilB); }, -1, nullptr},
        {"oil B taken, doubled and added",
         [&](CDlgCoolingCondition& aSheet) {
             CDlgCoolMedium& editor = *aSheet.EditorPage();
             ChooseItem(*editor.DatabaseBox(), oilB);
             PressButton(editor, 1072);
             auto* adaptive = dynamic_cast<wxTextCtrl*>(editor.FindWindow(kMediumAdaptive));
             ASSERT_NE(adaptive, nullptr);
             adaptive->ChangeValue(wxS("2"));
             PressButton(editor, 1071);  // "Přidat ochlazovací médium do DB >>"
         },
         oilB,
         [&](MediumEntries& aEntries) {
             aEntries.push_back(entries[oilB]);
             for (double& alpha : aEntries.back().table.coefficients)
                 alpha *= 2.0;
         }},
        {"polymer shown on the database page",
         [&](CDlgCoolingCondition& aSheet) {
             ShowTab(aSheet, 1);
             ChooseFromList(*aSheet.DatabasePage()->NameBox(), polymer);
             EXPECT_EQ(aSheet.DatabasePage()->Table()->GetRowCount(), entries[polymer].table.Count() + 1);
             ShowTab(aSheet, 0);
         },
         -1, nullptr},
        {"oil B chosen, the database page's list opened",
         [&](CDlgCoolingCondition& aSheet) {
             ChooseItem(*aSheet.EditorPage()->DatabaseBox(), oilB);
             ShowTab(aSheet, 1);
             OpenAndCloseList(*aSheet.DatabasePage()->NameBox());
         },
         -1, nullptr},
        {"oil B chosen, the database page's medium renamed and given 25 °C",
         [&](CDlgCoolingCondition& aSheet) {
             ChooseItem(*aSheet.EditorPage()->DatabaseBox(), oilB);
             ShowTab(aSheet, 1);
             CDlgDatabaseMedium& database = *aSheet.DatabasePage();
             database.NameBox()->SetValue(wxS("voda 25°C klid"));  // typed
             auto* temperature = dynamic_cast<wxTextCtrl*>(database.FindWindow(1065));
             ASSERT_NE(temperature, nullptr);
             temperature->SetValue(wxS("25"));
         },
         -1,
         [&](MediumEntries& aEntries) {
             aEntries[waterEntry].name = "voda 25°C klid";
             aEntries[waterEntry].temperature = 25.0;
         }},
    };
    for (const SPath& path : paths)
    {
        SCOPED_TRACE(path.name);
        media.PutBack();
        const CString   tableBefore = medium.tableName;
        const SHtcTable pointsBefore = HtcTableOf(medium);
        OnSheet(page, upravit, [&](CDlgCoolingCondition& aSheet) {
            path.steps(aSheet);
            PressButton(aSheet, wxID_OK);
        });

        if (!path.change)
            EXPECT_TRUE(FileBytes(file) == shipped) << "the database was written:" << Changes(entries, ReadEntries(folder));
        else
        {
            MediumEntries expected = entries;
            path.change(expected);
            const MediumEntries now = ReadEntries(folder);
            EXPECT_TRUE(now == expected) << "expected, then written:" << Changes(expected, now);
        }
        if (path.taken >= 0)
        {
            EXPECT_EQ(medium.heatTransferModel, CCoolingMedium::kCoefficients);
            EXPECT_EQ(medium.tableName.ToUtf8(), entries[static_cast<std::size_t>(path.taken)].name);
            EXPECT_EQ(HtcTableOf(medium), entries[static_cast<std::size_t>(path.taken)].table);
        }
        else
        {
            EXPECT_EQ(medium.tableName, tableBefore);
            EXPECT_EQ(HtcTableOf(medium), pointsBefore);
        }
    }
    media.PutBack();
    CloseUnsaved(shown);
}

/// A new project's round bar on its cooling page, the sheet of its first side at hand, and the
/// shipped media database put back after the test; the project is closed unsaved.
class MediaOfANewRod : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(NewRodWithItsFirstSide(shown, upravit));
        shipped = std::make_unique<SShippedMedia>();
    }
    void TearDown() override
    {
        shipped.reset();
        if (shown.doc)
            CloseUnsaved(shown);
    }

    /// The first side's medium in the first sequence.
    const CCoolingMedium22& medium() const
    {
        return shown.page->Logic().GetShape()->GetSide(0)->GetSectionAt(0)->medium;
    }

    programtest::SCoolingPageShown shown;
    int                            upravit = -1;
    std::unique_ptr<SShippedMedia> shipped;
};

// Every dialog of the media with a table confirmed by OK while a cell is still being typed: the
// dialog's result holds the typed value.
TEST_F(MediaOfANewRod, OkTakesTheCellBeingTyped)
{
    CCoolingCalcDlg&        page = *shown.page;
    const fs::path&         folder = shipped->folder;
    const MediumEntries&    entries = shipped->entries;
    const int               oilA = EntryNamed(entries, "minerální olej A");
    const CCoolingMedium22& medium = this->medium();

    struct SCase
    {
        const char*           dialog;
        std::function<void()> steps;
        std::function<void()> check;
    };
    const SCase cases[] = {
        {"the sheet's database page",
         [&] {
             OnSheet(page, upravit, [&](CDlgCoolingCondition& aSheet) {
                 ShowTab(aSheet, 1);
                 TypeIntoCellAndClickOk(aSheet, *aSheet.DatabasePage()->Table(), 1, 1, wxS("1234"));
             });
         },
         [&] {
             MediumEntries expected = entries;
             expected[0].table.coefficients[0] = 1234.0;
             EXPECT_TRUE(ReadEntries(folder) == expected) << Changes(expected, ReadEntries(folder));
         }},
        {"the sheet's medium page",
         [&] {
             OnSheet(page, upravit, [&](CDlgCoolingCondition& aSheet) {
                 ChooseItem(*aSheet.EditorPage()->DatabaseBox(), oilA);
                 PressButton(*aSheet.EditorPage(), 1072);  // "<< Vložit ochlazovací médium z DB"
                 TypeIntoCellAndClickOk(aSheet, *aSheet.EditorPage()->Table(), 1, 1, wxS("777"));
             });
         },
         [&] {
             SHtcTable expected = entries[static_cast<std::size_t>(oilA)].table;
             expected.coefficients[0] = 777.0;
             EXPECT_EQ(HtcTableOf(medium), expected);
             EXPECT_TRUE(FileBytes(shipped->file) == shipped->bytes);
         }},
        {"the medium-temperature dialog",
         [&] {
             OnMediumTemperature(page, upravit, [&](CDlgMediumTemp& aDialog) {
                 TypeIntoCellAndClickOk(aDialog, *aDialog.Table(), 5, 2, wxS("3000"));
             });
         },
         [&] { EXPECT_DOUBLE_EQ(medium.heatEnergy.specificHeat, 3000.0); }},
        {"the media database on its own",
         [&] {
             programtest::DriveOnce<CDlgDatabaseMediumGlobal>(
                 [&](CDlgDatabaseMediumGlobal& aDialog) {
                     TypeIntoCellAndClickOk(aDialog, *aDialog.Page()->Table(), 2, 0, wxS("70"));
                 },
                 [] { programtest::RunCommand(32845); });  // "Databáze ochlazovacích médií"
         },
         [&] {
             MediumEntries expected = entries;
             expected[0].table.temperatures[1] = 70.0;
             EXPECT_TRUE(ReadEntries(folder) == expected) << Changes(expected, ReadEntries(folder));
         }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        shipped->PutBack();
        c.steps();
        programtest::Settle();
        c.check();
    }
}

// The media database on its own (the tool bar's command) is open while another program adds a
// medium to its file; 20 → 25 °C typed for the first medium, OK: the file holds both. Then a
// later version writes the file meanwhile: OK does not write it back as this version's, it
// says which file and why, and the dialog stays open with what was typed; Storno leaves the
// file as that version wrote it.
TEST_F(MediaOfANewRod, TheMediaDatabaseKeepsWhatAnotherProgramWroteWhileItWasOpen)
{
    const fs::path&      folder = shipped->folder;
    const fs::path&      file = shipped->file;
    const MediumEntries& entries = shipped->entries;
    CScriptedPrompt      script;
    CPromptScope         scope(script);
    const auto           typeTemperature = [](CDlgDatabaseMediumGlobal& aDialog, const wxString& aText) {
        auto* temperature = dynamic_cast<wxTextCtrl*>(aDialog.Page()->FindWindow(1065));
        ASSERT_NE(temperature, nullptr);
        temperature->SetValue(aText);  // typed
    };
    programtest::DriveOnce<CDlgDatabaseMediumGlobal>(
        [&](CDlgDatabaseMediumGlobal& aDialog) {
            std::vector<SMediaDatabaseEntry> outside;
            ASSERT_TRUE(ReadMediaDatabaseEntries(folder, outside));
            SMediaDatabaseEntry added;
            added.name = L"externí médium";
            added.temperatures = {0.0, 800.0};
            added.coefficients = {500.0, 400.0};
            outside.push_back(added);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << MediaDatabaseXmlText(outside);
            typeTemperature(aDialog, wxS("25"));
            PressButton(aDialog, wxID_OK);
        },
        [] { programtest::RunCommand(32845); });  // "Databáze ochlazovacích médií"
    EXPECT_TRUE(script.ShownIds().empty());
    MediumEntries expected = entries;
    expected[0].temperature = 25.0;
    expected.push_back({"externí médium", CString(), SHtcTable{{0.0, 800.0}, {500.0, 400.0}}, 20.0});
    EXPECT_TRUE(ReadEntries(folder) == expected) << Changes(expected, ReadEntries(folder));

    std::string later = FileBytes(file);
    later.replace(later.find("version=\"1.0\">"), 14,
                  "version=\"1.1\"><medium><name>z další verze</name><notice><line/></notice><points/>"
                  "<initTemp>20</initTemp><colour>#ff0000</colour></medium>");
    programtest::DriveOnce<CDlgDatabaseMediumGlobal>(
        [&](CDlgDatabaseMediumGlobal& aDialog) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << later;
            typeTemperature(aDialog, wxS("30"));
            PressButton(aDialog, wxID_OK);
            EXPECT_TRUE(aDialog.IsModal());
            ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{kMediaMsgCannotOpen});
            const std::string reason = script.m_shown.back().reason.ToUtf8();
            EXPECT_EQ(reason.rfind(file.string() + ": ", 0), 0u) << reason;
            EXPECT_NE(reason.find("verze databáze 1.1"), std::string::npos) << reason;
            EXPECT_TRUE(aDialog.Database().IsChanged());
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(aDialog.Page()->FindWindow(1065))->GetValue(), wxS("30"));
            programtest::SaveWindowPicture(aDialog, "media-database-of-a-later-version");
            PressButton(aDialog, wxID_CANCEL);
        },
        [] { programtest::RunCommand(32845); });
    EXPECT_TRUE(FileBytes(file) == later);
}

// An older installation's media database: no "media_cz.xmed", and "media.med" holding the six
// shipped media cut short at 70 %. The tool bar's media database lists none of them and says
// which file did not read and why; a medium added there is not written, neither over that file
// nor into a new XML file that the next start would read in its place: OK names the file and why
// and the dialog stays open; Storno leaves "media.med" as it was, the two media cut short in it
// included. The dialog listed four media and wrote them into "media_cz.xmed", deleting the file.
TEST_F(MediaOfANewRod, AnOlderMediaFileCutShortIsNeitherReadInPartNorDeleted)
{
    const fs::path& folder = shipped->folder;
    const fs::path  older = folder / kMediaTextFile;
    struct SRemoved
    {
        fs::path file;
        ~SRemoved() { fs::remove(file); }
    } const removed{older};
    std::vector<SMediaDatabaseEntry> six;
    ASSERT_TRUE(ReadMediaDatabaseEntries(folder, six));
    ASSERT_EQ(six.size(), 6u);
    const std::string whole = MediaTextOfEntries(six);
    const std::string cut = whole.substr(0, whole.size() * 7 / 10);
    // The medium the cut falls into.
    int cutRecord = 0;
    for (std::size_t at = cut.find("#HEAT"); at != std::string::npos; at = cut.find("#HEAT", at + 1))
        ++cutRecord;
    fs::remove(shipped->file);
    std::ofstream(older, std::ios::binary) << cut;

    IPrompt&                 program = Prompts();
    CMessagesOnScreen        onScreen(program);
    CPromptScope             scope(onScreen);
    CPictureThenEnterInBoxes boxes(
        [] { programtest::SaveScreenPicture(frame().GetScreenRect(), "media-database-older-file-cut-short"); });
    programtest::DriveOnce<CDlgDatabaseMediumGlobal>(
        [&](CDlgDatabaseMediumGlobal& aDialog) {
            EXPECT_EQ(aDialog.Page()->NameBox()->GetCount(), 0u);
            PressButton(*aDialog.Page(), 1070);  // "Nové"
            auto* temperature = dynamic_cast<wxTextCtrl*>(aDialog.Page()->FindWindow(1065));
            ASSERT_NE(temperature, nullptr);
            temperature->SetValue(wxS("25"));  // typed
            PressButton(aDialog, wxID_OK);
            programtest::Settle();
            EXPECT_TRUE(aDialog.IsModal());
            EXPECT_TRUE(aDialog.Database().IsChanged());
            PressButton(aDialog, wxID_CANCEL);
        },
        [] { programtest::RunCommand(32845); });  // "Databáze ochlazovacích médií"
    EXPECT_FALSE(boxes.m_neverReady);
    ASSERT_EQ(onScreen.ShownIds(), (std::vector<std::uint32_t>{kMediaMsgNotFound, kMediaMsgCannotOpen}));
    for (const SPromptRequest& told : onScreen.m_shown)
    {
        const std::string reason = told.reason.ToUtf8();
        EXPECT_EQ(reason.rfind(older.string() + ": ", 0), 0u) << reason;
        EXPECT_NE(reason.find("Soubor končí"), std::string::npos) << reason;
        EXPECT_NE(reason.find(", uprostřed " + std::to_string(cutRecord) + ". záznamu („"), std::string::npos) << reason;
    }
    EXPECT_TRUE(FileBytes(older) == cut);
    EXPECT_FALSE(fs::exists(shipped->file));
}

// A media database whose first medium holds what no medium can: another program's
// "media_cz.xmed", valid against its schema, with a point of temperature "NaN" and coefficient
// "INF", a coefficient "1e400", or ESC in the name; an older installation's "media.med" alone
// with U+0001, ESC or NUL in the name. The tool bar's media database lists none of its media
// and says which file, which medium and why; 25 typed and OK write nothing, and the file keeps
// its bytes, also at the next opening, where a medium added is not written over it nor into the
// other file: OK names the file and why, the dialog stays open, Storno leaves the file as it
// was. The dialog listed "nan" and "inf" (or the name), and OK replaced the file by one the
// next opening refused, the plain media lost with it, or the legacy file went while the XML
// file held the name cut at its NUL.
TEST_F(MediaOfANewRod, AMediumNoFileCanHoldIsRefusedAndTheFileKeptByteForByte)
{
    const std::string firstPoint = "<point temperature=\"40\" alpha=\"755\"/>";
    const std::string firstName = "<name>voda 20°C klid</name>";
    ASSERT_NE(shipped->bytes.find(firstPoint), std::string::npos);
    ASSERT_NE(shipped->bytes.find(firstName), std::string::npos);
    std::vector<SMediaDatabaseEntry> entries;
    ASSERT_TRUE(ReadMediaDatabaseEntries(shipped->folder, entries));
    const std::string older = MediaTextOfEntries(entries);
    const auto        replaced = [](std::string aText, const std::string& aOld, const std::string& aNew) {
        return aText.replace(aText.find(aOld), aOld.size(), aNew);
    };
    /// "media.med" with aName (its code page's bytes) as the first medium's name.
    const auto olderNamed = [&](const std::string& aName) {
        const std::size_t name = older.find("\r\n") + 2;
        return std::string(older).replace(name, older.find("\r\n", name) - name, aName);
    };
    const struct
    {
        const char* what;
        bool        legacy;  ///< "media.med" alone, else "media_cz.xmed"
        std::string text;
        const char* why;
        const char* picture;  ///< taken of the first message, where given
    } cases[] = {
        {"NaN and INF", false, replaced(shipped->bytes, firstPoint, "<point temperature=\"NaN\" alpha=\"INF\"/>"),
         "1. záznam („voda 20°C klid“), 1. řádek tabulky, teplota: „NaN“ není konečné číslo",
         "media-database-a-number-no-medium-can-use"},
        {"1e400", false, replaced(shipped->bytes, firstPoint, "<point temperature=\"40\" alpha=\"1e400\"/>"),
         "1. záznam („voda 20°C klid“), 1. řádek tabulky, součinitel: „1e400“ je mimo rozsah čísel programu", nullptr},
        {"ESC in another program's name", false, replaced(shipped->bytes, firstName, "<name>voda&#x1B;</name>"),
         "v 1. záznamu („voda&#x1B;“): znak U+001B, který XML nepřipouští", nullptr},
        {"U+0001 in an older name", true, olderNamed("voda\x01"),
         "1. záznam („voda?“): název obsahuje na 5. místě řídicí znak U+0001", "media-database-a-name-no-file-can-hold"},
        {"ESC in an older name", true, olderNamed("voda\x1B"), "název obsahuje na 5. místě řídicí znak U+001B", nullptr},
        {"NUL in an older name", true, olderNamed(std::string("vo\0da", 5)),
         "1. záznam („vo?da“): název obsahuje na 3. místě znak NUL", nullptr},
    };
    IPrompt& program = Prompts();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path file = shipped->folder / (c.legacy ? kMediaTextFile : kMediaDatabaseFile);
        const fs::path other = shipped->folder / (c.legacy ? kMediaDatabaseFile : kMediaTextFile);
        struct SRemoved
        {
            fs::path file;
            ~SRemoved() { fs::remove(file); }
        } const removed{shipped->folder / kMediaTextFile};
        fs::remove(other);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;

        CMessagesOnScreen onScreen(program);
        CPromptScope      scope(onScreen);
        auto              boxes = std::make_unique<CPictureThenEnterInBoxes>([&] {
            if (c.picture)
                programtest::SaveScreenPicture(frame().GetScreenRect(), c.picture);
        });
        bool closed = false;
        programtest::DriveOnce<CDlgDatabaseMediumGlobal>(
            [&](CDlgDatabaseMediumGlobal& aDialog) {
                EXPECT_EQ(aDialog.Page()->NameBox()->GetCount(), 0u);
                auto* temperature = dynamic_cast<wxTextCtrl*>(aDialog.Page()->FindWindow(1065));
                ASSERT_NE(temperature, nullptr);
                temperature->SetValue(wxS("25"));  // typed
                PressButton(aDialog, wxID_OK);
                programtest::Settle();
                closed = !aDialog.IsModal();
                if (!closed)
                    PressButton(aDialog, wxID_CANCEL);
            },
            [] { programtest::RunCommand(32845); });  // "Databáze ochlazovacích médií"
        EXPECT_TRUE(closed);
        EXPECT_FALSE(boxes->m_neverReady);
        ASSERT_EQ(onScreen.ShownIds(), std::vector<std::uint32_t>{kMediaMsgNotFound});
        const std::string reason = onScreen.m_shown.back().reason.ToUtf8();
        EXPECT_EQ(reason.rfind(file.string() + ": ", 0), 0u) << reason;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        EXPECT_TRUE(FileBytes(file) == c.text);
        EXPECT_FALSE(fs::exists(other));

        // Opened again: the same refusal, and a medium added is not written over the file.
        onScreen.m_shown.clear();
        // The pictures of the refused write: of the first case only, they show the same.
        const bool pictures = c.picture && &c == &cases[0];
        boxes = std::make_unique<CPictureThenEnterInBoxes>(
            [&] {
                if (pictures)
                    programtest::SaveScreenPicture(frame().GetScreenRect(), (c.picture + std::string("-ok")).c_str());
            },
            1);
        programtest::DriveOnce<CDlgDatabaseMediumGlobal>(
            [&](CDlgDatabaseMediumGlobal& aDialog) {
                EXPECT_EQ(aDialog.Page()->NameBox()->GetCount(), 0u);
                PressButton(*aDialog.Page(), 1070);  // "Nové"
                PressButton(aDialog, wxID_OK);
                programtest::Settle();
                EXPECT_TRUE(aDialog.IsModal());
                EXPECT_TRUE(aDialog.Database().IsChanged());
                if (pictures)
                    programtest::SaveWindowPicture(aDialog, (c.picture + std::string("-kept-open")).c_str());
                PressButton(aDialog, wxID_CANCEL);
            },
            [] { programtest::RunCommand(32845); });
        ASSERT_EQ(onScreen.ShownIds(), (std::vector<std::uint32_t>{kMediaMsgNotFound, kMediaMsgCannotOpen}));
        const std::string refused = onScreen.m_shown.back().reason.ToUtf8();
        EXPECT_EQ(refused.rfind(file.string() + ": ", 0), 0u) << refused;
        EXPECT_NE(refused.find(c.why), std::string::npos) << refused;
        EXPECT_TRUE(FileBytes(file) == c.text);
        EXPECT_FALSE(fs::exists(other));
        shipped->PutBack();
    }
}

// On a side's sheet the database page is left, and so written, while another program added a
// medium to the file: both pages list it from then on, and OK leaves it in the file beside the
// page's own change.
TEST_F(MediaOfANewRod, TheSheetsPagesShowWhatAnotherProgramWroteOnceTheDatabaseIsWritten)
{
    const fs::path&      folder = shipped->folder;
    const MediumEntries& entries = shipped->entries;
    CScriptedPrompt      script;
    CPromptScope         scope(script);
    OnSheet(*shown.page, upravit, [&](CDlgCoolingCondition& aSheet) {
        ShowTab(aSheet, 1);
        std::vector<SMediaDatabaseEntry> outside;
        ASSERT_TRUE(ReadMediaDatabaseEntries(folder, outside));
        SMediaDatabaseEntry added;
        added.name = L"externí médium";
        added.temperatures = {0.0, 800.0};
        added.coefficients = {500.0, 400.0};
        outside.push_back(added);
        std::ofstream(shipped->file, std::ios::binary | std::ios::trunc) << MediaDatabaseXmlText(outside);
        auto* temperature = dynamic_cast<wxTextCtrl*>(aSheet.DatabasePage()->FindWindow(1065));
        ASSERT_NE(temperature, nullptr);
        temperature->SetValue(wxS("25"));  // typed
        ShowTab(aSheet, 0);
        EXPECT_EQ(aSheet.EditorPage()->DatabaseBox()->GetCount(), entries.size() + 1);
        EXPECT_EQ(aSheet.EditorPage()->DatabaseBox()->GetString(static_cast<unsigned>(entries.size())),
                  wxS("externí médium"));
        ShowTab(aSheet, 1);
        EXPECT_EQ(aSheet.DatabasePage()->NameBox()->GetCount(), entries.size() + 1);
        EXPECT_EQ(aSheet.DatabasePage()->NameBox()->GetValue(), wxString::FromUTF8(entries[0].name));
        PressButton(aSheet, wxID_OK);
    });
    EXPECT_TRUE(script.ShownIds().empty());
    MediumEntries expected = entries;
    expected[0].temperature = 25.0;
    expected.push_back({"externí médium", CString(), SHtcTable{{0.0, 800.0}, {500.0, 400.0}}, 20.0});
    EXPECT_TRUE(ReadEntries(folder) == expected) << Changes(expected, ReadEntries(folder));
}

// The medium page's database list keeps the medium the user chose while the database page is
// shown and left, so "<< Vložit" takes that medium; and a medium of an air model is added to
// the database with the curve the page draws, not with the table it greys out.
TEST_F(MediaOfANewRod, TheMediumPageKeepsItsChoiceAndAddsWhatItShows)
{
    const MediumEntries& entries = shipped->entries;
    const int            oilB = EntryNamed(entries, "minerální olej B");

    SMediumEntry added;
    OnSheet(*shown.page, upravit, [&](CDlgCoolingCondition& aSheet) {
        CDlgCoolMedium& editor = *aSheet.EditorPage();
        ChooseItem(*editor.DatabaseBox(), oilB);
        ShowTab(aSheet, 1);
        ShowTab(aSheet, 0);
        EXPECT_EQ(editor.DatabaseBox()->GetSelection(), oilB);
        PressButton(editor, 1072);  // "<< Vložit ochlazovací médium z DB"
        EXPECT_EQ(HtcTableOf(aSheet.Editor().GetMedium()), entries[static_cast<std::size_t>(oilB)].table);
        programtest::SaveWindowPicture(aSheet, "medium-list-keeps-choice");

        // Still air: the oil's table stays in the working copy, greyed out.
        ClickRadioButton(editor, 1125);
        ASSERT_EQ(aSheet.Editor().GetMedium().heatTransferModel, CCoolingMedium::kFreeAir);
        EXPECT_FALSE(editor.Table()->IsEnabled());
        PressButton(editor, 1071);  // "Přidat ochlazovací médium do DB >>"
        const CCoolingMedium22& m = aSheet.Editor().GetMedium();
        added = {m.name.ToUtf8(), CString(), aSheet.Editor().AirCurve(), m.startTemperature};
        EXPECT_EQ(editor.DatabaseBox()->GetSelection(), static_cast<int>(entries.size()));
        PressButton(aSheet, wxID_OK);
    });
    EXPECT_EQ(medium().heatTransferModel, CCoolingMedium::kFreeAir);
    MediumEntries now = ReadEntries(shipped->folder);
    ASSERT_EQ(now.size(), entries.size() + 1);
    const SMediumEntry written = now.back();
    now.pop_back();
    EXPECT_TRUE(now == entries) << "the database's own entries:" << Changes(entries, now);
    EXPECT_EQ(written.name, added.name);
    EXPECT_EQ(written.note, CString());
    EXPECT_DOUBLE_EQ(written.temperature, added.temperature);
    ASSERT_EQ(written.table.Count(), 61);  // 0, 20, ..., 1200 °C as the graph draws them
    ASSERT_EQ(added.table.Count(), 61);
    for (int i = 0; i < 61; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_DOUBLE_EQ(written.table.temperatures[at], added.table.temperatures[at]);
        EXPECT_NEAR(written.table.coefficients[at], added.table.coefficients[at], 1e-12 * added.table.coefficients[at]);
    }
}

// "0" typed into the mass of the medium-temperature dialog and OK: the program's message box
// names the mass, the dialog stays open on the mass it kept, and a mass above 0 then closes it.
// The dialog took the 0 without a word, and a 0 it was given went on to the run, which refused
// it with message 156, naming nothing.
TEST_F(MediaOfANewRod, TheMediumTemperatureDialogRefusesAZeroMassNamingIt)
{
    CPictureThenEnterInBoxes boxes([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "medium-temperature-zero-mass"); });
    bool stayedOpen = false;
    CString kept;
    OnMediumTemperature(*shown.page, upravit, [&](CDlgMediumTemp& aDialog) {
        TypeIntoCellAndClickOk(aDialog, *aDialog.Table(), 1, 2, wxS("0"));
        programtest::Settle();
        stayedOpen = aDialog.IsModal();
        kept = aDialog.Table()->GetItemText(1, 2);
        TypeIntoCellAndClickOk(aDialog, *aDialog.Table(), 1, 2, wxS("250"));
    });
    EXPECT_FALSE(boxes.m_neverReady);
    ASSERT_EQ(boxes.m_messages.size(), 1u);
    EXPECT_EQ(boxes.m_messages[0].ToStdString(wxConvUTF8).rfind("Hodnota „Hmotnost“ musí být větší než 0", 0), 0u)
        << boxes.m_messages[0];
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept.ToUtf8(), "100");
    EXPECT_DOUBLE_EQ(medium().heatEnergy.mass, 250.0);
    EXPECT_TRUE(medium().TakesUpHeat());
}

// A tank of 2 kg of oil per m on the Ø80 mm bar with −50 kW added, 600 s in 100 fixed steps,
// run from the page: the program's message box names the sequence, the side's medium and
// the time of the step that took the tank below absolute zero, and nothing is stored. The run
// went on to the end and was stored as done, the tank at −938.8 °C and the centre at −275.3 °C.
TEST(CoolingInTheProgram, ACoolerLargerThanItsTankCanGiveStopsTheRunWithItsMessage)
{
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(NewRodInOil(shown, [](CCoolingMedium22 aOil) {
        CCoolingMedium22 tank = coolingtest::TankOf(aOil, 2.0, 1900.0);
        tank.heatEnergy.heatPower = -50000.0;
        return tank;
    }));
    CCoolingCalcDlg&  page = *shown.page;
    CDurenoxDoc&      data = *shown.data;
    const CShape3153& rod = *page.Logic().GetShape();
    data.SetModifiedFlag(false);

    CPictureThenEnterInBoxes boxes([] { programtest::SaveScreenPicture(frame().GetScreenRect(), "cooling-below-absolute-zero"); });
    // A run that went on to the end would wait for "Zavřít".
    programtest::Watch<CDlgTempCalcProgress>(
        [](CDlgTempCalcProgress& aDialog) {
            if (aDialog.IsFinished())
                aDialog.PressButton();
        },
        [&] { page.OnCalcCoolingCurves(); });
    EXPECT_FALSE(boxes.m_neverReady);
    ASSERT_EQ(boxes.m_messages.size(), 1u);
    const std::string text = boxes.m_messages[0].ToStdString(wxConvUTF8);
    EXPECT_EQ(text.rfind("Výpočet teplot sekvence 1 byl zastaven: záporný přídavný tepelný výkon média „minerální olej A“ "
                         "na straně „" + rod.GetSide(0)->name.ToUtf8() + "“",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("v čase 390 s klesla teplota pod absolutní nulu"), std::string::npos) << text;
    EXPECT_EQ(data.projects.GetSize(), 0);
    EXPECT_EQ(data.curves.GetSize(), 0);
    EXPECT_FALSE(data.IsModified());
    CloseUnsaved(shown);
}

TEST(CoolingInTheProgram, AFlowOfOilLeavesBetweenItsInflowAndTheBarAndCoolsItAsTheReference)
{
    // Ø80 mm 42CrMo4 from 850 °C in "minerální olej A" of the program's database as a flow of
    // 0.2 kg/s (1900 J/(kg K)) from 20 °C, 600 s in 100 fixed steps, run from the page behind its
    // progress dialog: nothing to warn of, the centre's curve ends within 3 K of the 79.8 °C of
    // the one-dimensional reference (tests/thermal/mediumreference.h), and the oil leaves warmer
    // than it came and cooler than the bar's surface at every step. Set from the last iterate,
    // the oil went to −200 °C and the centre ended at 552 °C.
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(
        NewRodInOil(shown, [](CCoolingMedium22 aOil) { return coolingtest::TankOf(aOil, 200.0, 1900.0, false, 0.2); }));
    CCoolingCalcDlg& page = *shown.page;
    CDurenoxDoc&     data = *shown.data;
    page.PointPage()->Tick(1299, true);
    page.PointPage()->Tick(1300, true);
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    programtest::RunCoolingCalculation(page);
    ASSERT_TRUE(prompt.ShownIds().empty()) << "no curves to ask about, and no message of the run";
    ASSERT_EQ(data.projects.GetSize(), 1);
    ASSERT_EQ(data.curves.GetSize(), 2);

    const C2DFEMProject25&             record = *data.projects.GetAt(0);
    const coolingtest::SCoreAndSurface nodes = coolingtest::CoreAndSurface(record);
    ASSERT_EQ(record.timeSteps.GetSize(), 101);
    for (int k = 0; k < record.timeSteps.GetSize(); ++k)
    {
        const double medium = record.timeSteps.GetAt(k)->conditions.GetAt(0)->mediumTemperature;
        EXPECT_GE(medium, 20.0) << "at " << record.timeSteps.GetAt(k)->time << " s";
        EXPECT_LE(medium, record.nodes[nodes.surface]->temperatures[k]) << "at " << record.timeSteps.GetAt(k)->time << " s";
    }
    // The curves the program shows: the centre's ends where the reference's does.
    double centre = 0.0;
    for (int c = 0; c < data.curves.GetSize(); ++c)
        centre = std::max(centre, data.curves[c]->temperatures[data.curves[c]->temperatures.GetSize() - 1]);
    EXPECT_NEAR(centre, record.nodes[nodes.core]->temperatures[100], 1e-9);
    EXPECT_NEAR(centre, 79.8, 3.0);

    auto* root = wxDynamicCast(shown.doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::SaveWindowPicture(frame(), "cooling-curves-oil-flow");
    shown.doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(shown.doc));
    programtest::Settle();
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_cooling", g_home);
}
