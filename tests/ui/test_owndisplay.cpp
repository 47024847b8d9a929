// The window suites' own X server does not outlive a test program that crashes: a program
// starts its server as every window suite does and aborts, and its server must end with it.
#include "tests/support/owndisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace
{
/// Whether aPid names a process that still runs (one that ended and waits for its parent to
/// collect it runs no more).
bool runs(pid_t aPid)
{
    std::ifstream stat("/proc/" + std::to_string(aPid) + "/stat");
    std::string   line;
    if (!std::getline(stat, line))
        return false;
    // "pid (name) state ...": the name may hold blanks and parentheses, the state follows the
    // last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return false;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}
} // namespace

TEST(OwnDisplay, EndsWithATestProgramThatCrashes)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0)
    {
        // The test program: its server up, then a crash that runs no clean-up at all (and
        // leaves no core file).
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        COwnDisplay display;
        display.Start();
        const pid_t server = display.ServerPid();
        (void)!::write(fds[1], &server, sizeof server);
        std::abort();
    }
    ::close(fds[1]);
    pid_t         server = 0;
    const ssize_t got = ::read(fds[0], &server, sizeof server);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "the program did not crash";
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof server));
    if (server <= 0)
        GTEST_SKIP() << "Xvfb is not installed";

    bool      ended = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(ended = !runs(server)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ended)
        ::kill(server, SIGKILL);  // not left behind by this test either
    EXPECT_TRUE(ended) << "Xvfb " << server << " outlived its test program";
}
