// The whole program in a session without a runtime folder, on file systems whose lock call
// fails with the error named by the first argument (ENOLCK: no locks; EBADF: a network home):
// it starts, keeps its lock and socket in a private local folder, still refuses a second start
// and comes to the front for it, and saves and opens projects.
#include "app/core/instance.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "femfiles/recordfile.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/app/programtest.h"
#include "tests/support/lockcalls.h"
#include "ui/draw/wxtext.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

CMainFrame& frame()
{
    return *MainFrame();
}
} // namespace

TEST(NoFileLocks, OneInstanceWithItsSocketInAPrivateLocalFolder)
{
    const fs::path folder = InstanceFolder();
    EXPECT_EQ(folder.parent_path(), fs::path(std::getenv("KALORIX_TMPDIR")));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_socket(folder / "kalorix.sock"));
    EXPECT_TRUE(FileLib::IsFileManagerMutexOpen());
    EXPECT_TRUE(fs::exists(folder / "PlastromFileManager"));

    // A second start: refused, and it brings this window to the front.
    CInstanceLock second(folder);
    EXPECT_FALSE(second.TryAcquire());
    frame().Hide();
    programtest::Settle();
    ASSERT_FALSE(frame().IsShown());
    EXPECT_TRUE(AskRunningInstanceToRaise(folder / "kalorix.sock"));
    {
        // As in the running program, an event loop is active: the attention request yields to it.
        wxGUIEventLoop       loop;
        wxEventLoopActivator active(&loop);
        EXPECT_TRUE(WaitFor([] { return frame().IsShown(); }));
        programtest::Settle();
    }
}

TEST(NoFileLocks, AProjectIsSavedAndOpenedAgain)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    auto* doc = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    CDurenoxDoc& data = *doc->Document();
    data.CreateDefaultCurve();
    data.curves[0]->name = L"bez zámků";
    const fs::path file = g_home / "Kalorix" / "Projects" / "Bez zámků.DXS";
    ASSERT_TRUE(doc->OnSaveDocument(PathToWx(file)));
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();

    auto* opened = wxDynamicCast(frame().GetDocumentManager()->CreateDocument(PathToWx(file), wxDOC_SILENT),
                                 CDurenoxWxDoc);
    ASSERT_NE(opened, nullptr);
    programtest::Settle();
    ASSERT_EQ(opened->Document()->curves.GetSize(), 1);
    EXPECT_EQ(opened->Document()->curves[0]->name, CString(L"bez zámků"));
    EXPECT_TRUE(script.ShownIds().empty());
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(opened));
    programtest::Settle();
}

int main(int argc, char** argv)
{
    const struct
    {
        const char* name;
        int         error;
    } errors[] = {{"ENOLCK", ENOLCK}, {"EBADF", EBADF}};
    std::unique_ptr<CFailingLocks> locks;
    for (const auto& e : errors)
        if (argc > 1 && std::strcmp(argv[1], e.name) == 0)
            locks = std::make_unique<CFailingLocks>(e.error);
    if (!locks)
    {
        std::fprintf(stderr, "usage: %s ENOLCK|EBADF [gtest options]\n", argv[0]);
        return 2;
    }
    argv[1] = argv[0];  // the rest are the test framework's
    return programtest::RunSuite(argc - 1, argv + 1, "kalorix_nolocks", g_home,
                                 programtest::Session::WithoutRuntimeFolder);
}
