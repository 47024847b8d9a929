// The batch test in the whole program: the main window's menu offers it without a project and
// a project window's menu does not; choosing it with scripted pickers opens a project window
// whose document runs the batch and then holds the project of the batch, which every page shows
// and a save writes. Its dialog is the Open dialog's; its workbook's is titled as Save As and
// starts beside the batch's projects.
#include "app/durenoxapp.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/app/programtest.h"
#include "tests/support/pythonfacts.h"
#include "ui/table/tablectrlex.h"
#include "ui/draw/wxtext.h"
#include "ui/commandids.h"

#include <gtest/gtest.h>

#include <wx/docmdi.h>
#include <wx/menu.h>

namespace
{
std::filesystem::path g_home;

CMainFrame& frame()
{
    return *MainFrame();
}
} // namespace

TEST(BatchTest, TheMainMenuRunsItInANewProjectWindow)
{
    // The program starts with a new project: without one the main window shows its own menu.
    for (wxDocument* open : frame().GetDocumentManager()->GetDocumentsVector())
        open->Modify(false);
    frame().GetDocumentManager()->CloseDocuments(true);
    programtest::Settle();
    ASSERT_EQ(frame().ActiveProject(), nullptr);
    ASSERT_NE(frame().GetMenuBar(), nullptr);
    EXPECT_NE(frame().GetMenuBar()->FindItem(CommandId(32850)), nullptr);

    const std::filesystem::path project = g_home / "dávka.dxs";
    {
        CDurenoxDoc doc;
        doc.config.currentSteel = 2;
        doc.CreateDefaultCurve();
        doc.config.currentCoolingCurve = 0;
        ASSERT_TRUE(doc.OnSaveDocument(project).ok);
    }
    const std::filesystem::path results = g_home / "Results.xlsx";
    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_fileLists.push_back(std::vector<std::filesystem::path>{project});
    script.m_answers.push_back(PromptAnswer::No);
    script.m_files.push_back(results);

    programtest::RunCommand(32850);
    programtest::Settle(10);

    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(std::filesystem::exists(results));
    EXPECT_EQ(PathFromWx(doc->GetFilename()), project);
    auto* child = dynamic_cast<wxMDIChildFrame*>(frame().GetActiveChild());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetMenuBar(), nullptr);
    EXPECT_EQ(child->GetMenuBar()->FindItem(CommandId(32850)), nullptr);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{20109}));

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(BatchTest, TheWindowShowsAndSavesTheLastProjectsOwnSteel)
{
    // Two saved projects of different steels, each with a cooling curve: 42CrMo4 as steel of
    // group 17, then a microalloyed steel of group 21 whose contents differ from the new
    // project's steel of that group.
    const std::filesystem::path folder = g_home / "dávka";
    std::filesystem::create_directories(folder);
    const std::filesystem::path first = folder / "první.dxs";
    const std::filesystem::path second = folder / "druhý.dxs";
    {
        CDurenoxDoc doc;
        doc.config.currentSteel = 1;
        CChem25& steel = *doc.steels[1];
        steel.C = 0.42, steel.Mn = 0.75, steel.Si = 0.25, steel.Cr = 1.05, steel.Mo = 0.2;
        doc.CreateDefaultCurve();
        doc.config.currentCoolingCurve = 0;
        ASSERT_TRUE(doc.OnSaveDocument(first).ok);
    }
    {
        CDurenoxDoc doc;
        doc.config.currentSteel = 0;
        CChem25& steel = *doc.steels[0];
        steel.C = 0.18, steel.Mn = 1.4, steel.Si = 0.35, steel.Nb = 0.04;
        doc.CreateDefaultCurve();
        doc.config.currentCoolingCurve = 0;
        ASSERT_TRUE(doc.OnSaveDocument(second).ok);
    }
    CDurenoxDoc expected;
    ASSERT_TRUE(expected.OnOpenDocument(second).ok);
    const CChem25& steel = *expected.steels[0];

    // A new project's window on its steel page; the batch runs in it.
    CDurenoxWxDoc* doc = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    programtest::RunCommand(57601);  // the Open dialog, cancelled
    script.m_fileLists.push_back(std::vector<std::filesystem::path>{first, second});
    script.m_answers.push_back(PromptAnswer::No);
    // A workbook of its own beside the projects: the save picker asks nothing.
    std::filesystem::remove(folder / "Results.xlsx");
    script.m_files.push_back(folder / "Results.xlsx");
    programtest::RunCommand(32850);
    programtest::Settle(10);
    ASSERT_EQ(frame().ActiveProject(), doc);
    EXPECT_EQ(PathFromWx(doc->GetFilename()), second);
    EXPECT_FALSE(doc->IsModified());

    // The batch's dialog is titled and starts as the Open dialog does: in the projects folder.
    ASSERT_GE(script.m_fileRequests.size(), 2u);
    const SFileRequest& open = script.m_fileRequests[0];
    const SFileRequest& batch = script.m_fileRequests[1];
    EXPECT_EQ(batch.title, open.title);
    EXPECT_EQ(batch.folder, open.folder);
    EXPECT_EQ(batch.title, CString(L"Otevřít"));
    EXPECT_EQ(batch.folder, std::filesystem::path(App()->Settings().m_projectsFolder.ToUtf8()));
    // Its workbook's dialog is titled as Save As and starts beside the batch's projects.
    ASSERT_GE(script.m_fileRequests.size(), 3u);
    const SFileRequest workbook = script.m_fileRequests[2];
    EXPECT_TRUE(workbook.save);
    EXPECT_EQ(workbook.fileName, CString(L"Results.xlsx"));
    EXPECT_EQ(workbook.title, CString(L"Uložit pod jménem"));
    EXPECT_EQ(workbook.folder, folder);

    // The steel page shows the second project's steel.
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCurrentPage(), ProjectPage::Steel);
    auto* page = dynamic_cast<CSteelPropertiesPage*>(root->GetPage(ProjectPage::Steel));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CompositionTable()->GetItemText(0, 2), CString(L"0.18"));
    const std::vector<int> rows = page->Logic().ShownCompositionRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(page->Logic().GetCompositionCell(static_cast<int>(i)), GetCompositionValue(steel, rows[i]))
            << "row " << rows[i];
    programtest::SaveWindowPicture(*root->GetFrame(), "batch-last-project-steel");

    // Leaving the page gives the document what it shows, and Save As writes that steel.
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    const std::filesystem::path saved = g_home / "po dávce.dxs";
    std::filesystem::remove(saved);  // a new file: Save As asks nothing
    script.m_files.push_back(saved);
    ASSERT_TRUE(doc->SaveAs());
    ASSERT_EQ(script.m_fileRequests.size(), 4u);
    EXPECT_EQ(script.m_fileRequests[3].title, workbook.title);
    CDurenoxDoc written;
    ASSERT_TRUE(written.OnOpenDocument(saved).ok);
    EXPECT_EQ(written.config.currentSteel, 0);
    for (int row = 0; row < kCompositionRowCount; ++row)
        EXPECT_DOUBLE_EQ(GetCompositionValue(*written.steels[0], row), GetCompositionValue(steel, row)) << "row " << row;
    EXPECT_DOUBLE_EQ(written.steels[1]->C, 0.06);  // the first project's steel is not this project's
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{20109}));

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

// A tempering the runs refuse, in the program: the batch tells it with the bounds in the unit
// of the settings, and the workbook keeps the quench with the reason in place of the values
// after tempering.
TEST(BatchTest, ARefusedTemperingIsToldInTheUnitOfTheSettings)
{
    const std::filesystem::path project = g_home / "popouštění.dxs";
    {
        CDurenoxDoc doc;
        doc.config.currentSteel = 2;
        doc.computedMetalurgs[2]->GetContext()->Ac1 = 727.6;  // as the steel page computed it
        doc.CreateDefaultCurve();
        doc.CreateDefaultRegime();
        CCoolingCurve25& hot = *doc.curves[0];
        hot.temperMode = CCoolingCurve20::kSimpleTempering;
        hot.temperTime = 2.0;
        hot.temperTemperature = 900.0;
        auto gone = std::make_unique<CCoolingCurve25>(hot);
        gone->temperMode = CCoolingCurve20::kRegimeTempering;
        gone->regimeIndex = 1;
        doc.curves.Add(std::move(gone));
        doc.config.currentCoolingCurve = 0;
        ASSERT_TRUE(doc.OnSaveDocument(project).ok);
    }
    const std::filesystem::path results = g_home / "Results.xlsx";
    std::filesystem::remove(results);
    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_fileLists.push_back(std::vector<std::filesystem::path>{project});
    script.m_answers.push_back(PromptAnswer::Yes);
    script.m_files.push_back(results);
    CAppSettings& settings = App()->Settings();
    const int     unit = settings.m_temperatureUnit;
    settings.m_temperatureUnit = 1;
    programtest::RunCommand(32850);
    programtest::Settle(10);
    settings.m_temperatureUnit = unit;

    ASSERT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{20109, 3530, 3344}));
    EXPECT_EQ(script.m_shown[1].args, (std::vector<CString>{L"212", L"1341", L"°F"}));
    const PythonFacts facts = ReadPythonFacts(R"(import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])["Results"]
for r, row in enumerate(sheet.iter_rows(values_only=True)):
    print("row%d=%s" % (r, "|".join("" if v is None else str(v) for v in row)))
)",
                                              g_home / "read.py", results);
    ASSERT_EQ(facts.count("row2"), 1u);
    EXPECT_TRUE(facts.at("row1").ends_with("|Teplota popouštění leží mimo povolený interval <212 - 1341 °F>!|||||"))
        << facts.at("row1");
    EXPECT_TRUE(facts.at("row2").ends_with("|Nezadaná popouštěcí křivka!|||||")) << facts.at("row2");
    EXPECT_FALSE(facts.at("row2").starts_with("popouštění|nová křivka|0|")) << "the quench stays";

    CDurenoxWxDoc* doc = frame().ActiveProject();
    ASSERT_NE(doc, nullptr);
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_batch", g_home);
}
