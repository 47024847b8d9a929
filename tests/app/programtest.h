// The whole program for a window suite: started in a home of its own (settings, workspace with
// the shipped databases, lock and socket) and on an X server of its own, and taken down after
// the suite.
#pragma once

#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "tests/support/owndisplay.h"
#include "tests/support/waitfor.h"
#include "ui/commandids.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace programtest
{
/// Handles what the program has posted to itself: the X server's answers to everything sent
/// before, then the waiting events, aRounds times. What takes longer (a window to be drawn, a
/// thread) is waited for with WaitFor.
inline void Settle(int aRounds = 5)
{
    SyncWithServer();
    for (int i = 0; i < aRounds; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

/// Runs command aId of the main window's menus, keys and toolbar as the window's key table
/// sends it (with no object: the toolkit never names the frame), and settles.
inline void RunCommand(int aId)
{
    wxCommandEvent command(wxEVT_MENU, CommandId(aId));
    MainFrame()->ProcessWindowEvent(command);
    Settle();
}

/// Whether command aId of the main window's menus and toolbar is enabled now.
inline bool CommandEnabled(int aId)
{
    wxUpdateUIEvent update(CommandId(aId));
    update.SetEventObject(MainFrame());
    MainFrame()->ProcessWindowEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

/// Calls aWatch on every shown window of class T every 20 ms while aModal runs: a modal dialog
/// that aModal opens is driven from aWatch, which must end it.
template <class T> void Watch(const std::function<void(T&)>& aWatch, const std::function<void()>& aModal)
{
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* window = dynamic_cast<T*>(w); window && window->IsShown())
                aWatch(*window);
    });
    timer.Start(20);
    aModal();
    timer.Stop();
}

/// Runs aModal, which opens a dialog of class T, and drives that dialog once with aSteps, which
/// end it (one left open fails, and is cancelled).
template <class T> void DriveOnce(const std::function<void(T&)>& aSteps, const std::function<void()>& aModal)
{
    bool driven = false;
    programtest::Watch<T>(
        [&](T& aDialog) {
            if (driven)
                return;
            driven = true;
            aSteps(aDialog);
            if (aDialog.IsModal())
            {
                ADD_FAILURE() << "the dialog stayed open";
                aDialog.EndModal(wxID_CANCEL);
            }
        },
        aModal);
    EXPECT_TRUE(driven) << "no dialog opened";
}

/// The session the program starts in. The temporary folder (TMPDIR) and the program's shared
/// folder (KALORIX_TMPDIR) are <home>/tmp in both, so that the program's instance folder is the
/// home's own.
enum class Session
{
    WithRuntimeFolder,    ///< XDG_RUNTIME_DIR: <home>/run
    WithoutRuntimeFolder, ///< no XDG_RUNTIME_DIR, as in many remote sessions
};

/// Makes aHome (empty; with aKeepHome as an earlier start left it), points HOME and the XDG
/// folders at it and starts the program; false (with a line on stderr) when it did not start.
/// aStarting, when given, is called once the toolkit is up, before the program's own start (a
/// watch of the dialogs it shows).
inline bool Start(const std::filesystem::path& aHome, Session aSession = Session::WithRuntimeFolder,
                  bool aKeepHome = false, const std::function<void()>& aStarting = {})
{
    namespace fs = std::filesystem;
    if (!aKeepHome)
        fs::remove_all(aHome);
    ::setenv("HOME", aHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (aHome / ".config").c_str(), 1);
    for (const char* userOnly : {"run", "tmp"})
    {
        fs::create_directories(aHome / userOnly);
        fs::permissions(aHome / userOnly, fs::perms::owner_all);
    }
    ::setenv("TMPDIR", (aHome / "tmp").c_str(), 1);
    ::setenv("KALORIX_TMPDIR", (aHome / "tmp").c_str(), 1);
    if (aSession == Session::WithRuntimeFolder)
        ::setenv("XDG_RUNTIME_DIR", (aHome / "run").c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");

    wxSetAssertHandler([](const wxString& aFile, int aLine, const wxString& aFunc, const wxString& aCond,
                          const wxString& aMsg) {
        ADD_FAILURE() << "wx assert " << aFile << ":" << aLine << " " << aFunc << ": " << aCond << " " << aMsg;
    });
    wxApp::SetInstance(new CDurenoxApp);
    static int   wxArgc = 1;
    static char  name[] = "kalorix";
    static char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "the application did not start\n");
        return false;
    }
    if (aStarting)
        aStarting();
    if (!wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "the application did not start\n");
        return false;
    }
    StopToolkitAnimations();
    if (CMainFrame* main = MainFrame(); main && !WaitUntilDrawn(*main))
    {
        std::fprintf(stderr, "the main window did not appear\n");
        return false;
    }
    Settle();
    return true;
}

/// With KALORIX_SCREENSHOTS set to a folder: the screen's rectangle aRect, whatever lies on top
/// there (a message box over its window), as <folder>/<aName>.png.
inline void SaveScreenPicture(const wxRect& aRect, const char* aName)
{
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (!folder || !*folder)
        return;
    const wxString command = wxString::Format(wxS("import -window root -crop %dx%d+%d+%d +repage %s/%s.png"),
                                              aRect.width, aRect.height, aRect.x, aRect.y,
                                              wxString::FromUTF8(folder), aName);
    // The windows stay enabled meanwhile: disabled, they would take the keyboard from an
    // editor open in them.
    EXPECT_EQ(wxExecute(command, wxEXEC_SYNC | wxEXEC_NODISABLE), 0) << command;
}

/// With KALORIX_SCREENSHOTS set to a folder: aWindow as the screen shows it, menus and bars
/// included (only its client area with aClientOnly), as <folder>/<aName>.png.
inline void SaveWindowPicture(wxWindow& aWindow, const char* aName, bool aClientOnly = false)
{
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (!folder || !*folder)
        return;
    aWindow.Raise();
    EXPECT_TRUE(WaitUntilDrawn(aWindow)) << aName << " was not drawn";
    SaveScreenPicture(aClientOnly ? wxRect(aWindow.ClientToScreen(wxPoint(0, 0)), aWindow.GetClientSize())
                                  : aWindow.GetScreenRect(),
                      aName);
}

/// Closes every project window without the save question; whether they all closed.
inline bool CloseEveryProject()
{
    wxDocManager* manager = MainFrame()->GetDocumentManager();
    for (wxDocument* open : manager->GetDocumentsVector())
        open->Modify(false);
    const bool closed = manager->CloseDocuments(true);
    EXPECT_TRUE(closed) << "a project window stayed open";
    Settle();
    return closed;
}

/// Leaves changed projects without the question, closes the main window and ends the program.
inline void Stop()
{
    CDurenoxApp& app = *App();
    for (wxDocument* doc : app.DocManager()->GetDocumentsVector())
        doc->Modify(false);
    app.DocManager()->Clear(true);
    if (CMainFrame* main = MainFrame())
        main->Destroy();
    Settle();
    app.OnExit();
    wxEntryCleanup();
}
/// Set in the environment of a later start of a suite's program (RunNextStart): the home that
/// the earlier start left.
constexpr const char* kNextStartHome = "KALORIX_TEST_NEXT_START_HOME";

/// A whole-program suite's main: the program started in a home of its own under the temporary
/// folder (aName and the process id), the tests run, the program stopped and the home removed.
/// A later start (kNextStartHome set) takes that home as it is and leaves it. aHome names the
/// home for the tests.
inline int RunSuite(int aArgc, char** aArgv, const char* aName, std::filesystem::path& aHome,
                    Session aSession = Session::WithRuntimeFolder)
{
    ::testing::InitGoogleTest(&aArgc, aArgv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const char* nextStart = std::getenv(kNextStartHome);
    const bool  keep = nextStart && *nextStart;
    aHome = keep ? std::filesystem::path(nextStart)
                 : std::filesystem::temp_directory_path() / (std::string(aName) + "_" + std::to_string(::getpid()));
    COwnDisplay display;
    display.Start();
    if (!Start(aHome, aSession, keep))
    {
        display.Stop();
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    Stop();
    display.Stop();
    if (!keep)
        std::filesystem::remove_all(aHome);
    return result;
}

/// The program started anew, as the user starts it after ending it: this suite's program in a
/// process of its own on an X server of its own, in aHome as the last such start left it (its
/// settings, workspace, projects and reports; a new home on the first), running the one test
/// aTest (a DISABLED_ one, which runs only so) and ending. True when that test passed; its
/// output goes to this program's.
inline bool RunNextStart(const std::filesystem::path& aHome, const std::string& aTest)
{
    std::error_code             error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return false;
    ::setenv(kNextStartHome, aHome.c_str(), 1);
    const std::string command =
        "'" + self.string() + "' --gtest_also_run_disabled_tests '--gtest_filter=" + aTest + "'";
    const int status = std::system(command.c_str());
    ::unsetenv(kNextStartHome);
    return status == 0;
}
} // namespace programtest
