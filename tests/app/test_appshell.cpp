// The shell in the whole program: with two projects open the close keys close the active
// project window only, by the project's own rules; file dialogs start in the workspace's
// folders.
#include "ui/commandids.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/graphlabel.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/app/programtest.h"

#include <gtest/gtest.h>

#include <wx/docmdi.h>

#include <algorithm>
#include <filesystem>

namespace
{
std::filesystem::path g_home;

CMainFrame& frame()
{
    return *MainFrame();
}

/// The command the main window's keys give for a key with Ctrl held; -1 for none.
int ctrlKeyCommand(int aKey)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = aKey;
    key.m_controlDown = true;
    const wxAcceleratorTable* keys = frame().GetAcceleratorTable();
    return keys ? keys->GetCommand(key) : -1;
}

void runCommand(int aCommand)
{
    wxCommandEvent event(wxEVT_MENU, aCommand);
    event.SetEventObject(&frame());
    frame().ProcessWindowEvent(event);
    programtest::Settle();
}

bool isOpen(wxDocument* aDoc)
{
    const auto docs = frame().GetDocumentManager()->GetDocumentsVector();
    return std::find(docs.begin(), docs.end(), aDoc) != docs.end();
}
} // namespace

TEST(ProjectWindows, CtrlF4AndCtrlWCloseTheActiveProjectByItsRules)
{
    wxDocManager* manager = frame().GetDocumentManager();
    wxDocument*   first = manager->CreateNewDocument();
    ASSERT_NE(first, nullptr);
    programtest::Settle();
    wxDocument* second = manager->CreateNewDocument();
    ASSERT_NE(second, nullptr);
    programtest::Settle();
    ASSERT_EQ(frame().ActiveProject(), second);

    const int closeKey = ctrlKeyCommand(WXK_F4);
    ASSERT_NE(closeKey, -1);
    EXPECT_EQ(ctrlKeyCommand('W'), closeKey);

    auto& project = dynamic_cast<CDurenoxProject&>(wxDynamicCast(second, CDurenoxWxDoc)->Project());
    project.Document().CreateDefaultCurve();
    project.Document().SetModifiedFlag();

    CScriptedPrompt script;
    CPromptScope    scope(script);
    // Busy: the window stays and nothing is asked.
    project.Document().busy = 1;
    runCommand(closeKey);
    EXPECT_TRUE(script.ShownIds().empty());
    EXPECT_TRUE(isOpen(second));
    project.Document().busy = 0;

    // Changed: the save question first; Cancel keeps it.
    script.m_answers = {PromptAnswer::Cancel};
    runCommand(closeKey);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699}));
    EXPECT_TRUE(isOpen(second));

    // No: the active project goes, the other one stays and becomes the active window.
    script.m_answers = {PromptAnswer::No};
    runCommand(closeKey);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699, 61699}));
    EXPECT_FALSE(isOpen(second));
    EXPECT_TRUE(isOpen(first));
    EXPECT_EQ(frame().ActiveProject(), first);

    // An unchanged project closes without a question.
    const size_t before = manager->GetDocumentsVector().size();
    runCommand(closeKey);
    EXPECT_EQ(script.m_shown.size(), 2u);
    EXPECT_EQ(manager->GetDocumentsVector().size(), before - 1);
    EXPECT_FALSE(isOpen(first));
}

TEST(FileDialogs, ExportsStartInTheReportsFolderAndImportsInTheImportsFolder)
{
    wxDocument* doc = frame().GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    auto* view = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SwitchToPage(ProjectPage::CoolingCurves));
    auto* page = dynamic_cast<CHardeningDlg*>(view->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GraphWindow(), nullptr);
    C2DLabel* graph = page->GraphWindow()->GetGraphLabel();
    ASSERT_NE(graph, nullptr);

    CScriptedPrompt script;
    CPromptScope    scope(script);
    page->OnTableCommand(0, CommandId(kCmdCurveImport), 0, 0);  // cancelled in the picker
    graph->OnExportExcel();                                    // likewise
    const CAppSettings& settings = App()->Settings();
    ASSERT_EQ(script.m_fileRequests.size(), 2u);
    EXPECT_FALSE(script.m_fileRequests[0].save);
    EXPECT_EQ(script.m_fileRequests[0].folder, std::filesystem::path(settings.m_importsFolder.ToUtf8()));
    EXPECT_TRUE(script.m_fileRequests[1].save);
    EXPECT_EQ(script.m_fileRequests[1].folder, std::filesystem::path(settings.m_reportsFolder.ToUtf8()));
    EXPECT_FALSE(settings.m_importsFolder.IsEmpty());
    EXPECT_NE(settings.m_importsFolder, settings.m_reportsFolder);

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_shell", g_home);
}
