// An X server of the test program's own. The window and whole-program suites move the pointer,
// type and read the screen, so another test program sharing their display would take their
// clicks or cover their windows: each run starts Xvfb with -displayfd (a free display number,
// so parallel runs never collide) and keeps the inherited display where Xvfb is missing; a
// server that does not come up ends the test program with the reason. The server dies with the
// test program, also with one that crashes before it could stop the server.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

/// The X server of the test program: Start before the toolkit starts, Stop after it ended.
class COwnDisplay
{
public:
    /// Starts Xvfb and points DISPLAY at it; the inherited display stays when Xvfb is missing.
    /// Call it on the thread that lives as long as the program (the main thread): the server
    /// is ended when the thread that started it ends.
    void Start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // A test program that crashes never reaches Stop: the kernel ends the server when
            // its parent goes, however it goes. A parent gone before this line is seen here.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(0);
            ::close(fds[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it accepts clients; a loaded two-core machine may
        // take many seconds for that.
        std::string number;
        pollfd      wait{fds[0], POLLIN, 0};
        bool        timedOut = false;
        while (pid > 0 && !(timedOut = ::poll(&wait, 1, kStartLimitMs) == 0))
        {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (pid > 0 && !number.empty())
        {
            ::setenv("DISPLAY", (":" + number).c_str(), 1);
            m_server = pid;
            return;
        }
        if (pid <= 0)
            fail("cannot start a process for Xvfb");
        if (timedOut)
            ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 127)
        {
            std::fprintf(stderr, "Xvfb is not installed: the tests use the display %s\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
            return;
        }
        fail(timedOut ? "Xvfb did not report a display within 120 s" : "Xvfb ended without a display");
    }

    /// The server's process, -1 when none was started.
    pid_t ServerPid() const { return m_server; }

    void Stop()
    {
        if (m_server > 0)
        {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
            m_server = -1;
        }
    }

private:
    static constexpr int kStartLimitMs = 120000;

    /// A test program whose own server does not start stops at once: on a shared display its
    /// clicks and windows would mix with those of another suite and fail somewhere far away.
    [[noreturn]] static void fail(const char* aWhy)
    {
        std::fprintf(stderr, "The test program's own X server: %s\n", aWhy);
        std::exit(1);
    }

    pid_t m_server = -1;
};
