// The batch test in the whole program: the main window's menu offers it without a project and
// a project window's menu does not; choosing it with scripted pickers opens a project window
// whose document runs the batch and then holds the project of the batch.
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/app/programtest.h"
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

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_batch", g_home);
}
