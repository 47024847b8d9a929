// Other programs played by forked children of the test: one that answers with a short text
// (under a condition it takes on first, such as another user or a limit), or several that run
// at once and say by their exit code how it went. No test macros run in a child.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace forkedprograms
{
/// The answer of a child that could not take its condition on: the test is skipped.
inline const std::string kCannotTakeOn = "cannot block";

/// Runs aWork in a child once aTakeOn succeeded there, and returns what aWork returned;
/// kCannotTakeOn when aTakeOn failed; "child failed" when the child did not end normally.
inline std::string RunInChild(const std::function<bool()>& aTakeOn, const std::function<std::string()>& aWork)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "child failed";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return "child failed";
    if (child == 0)
    {
        ::close(pipeFds[0]);
        const std::string answer = aTakeOn() ? aWork() : kCannotTakeOn;
        const ssize_t     written = ::write(pipeFds[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char        buffer[512];
    ssize_t     n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "child failed";
}

/// Runs aCount programs at once, program p a child running aProgram(p), whose result is its
/// exit code (0: all went well). A hang would be a fault of its own: the programs get aLimit,
/// then are ended. Each program that did not end with 0 is a failure of the test.
inline void RunProgramsAtOnce(int aCount, const std::function<int(int)>& aProgram, std::chrono::seconds aLimit)
{
    std::vector<pid_t> programs;
    for (int p = 0; p < aCount; ++p)
    {
        std::fflush(nullptr);
        const pid_t program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0)
        {
            const int result = aProgram(p);
            std::fflush(nullptr);
            ::_exit(result);
        }
        programs.push_back(program);
    }
    const auto until = std::chrono::steady_clock::now() + aLimit;
    for (std::size_t p = 0; p < programs.size(); ++p)
    {
        int status = 0;
        while (::waitpid(programs[p], &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > until)
            {
                ::kill(programs[p], SIGKILL);
                ::waitpid(programs[p], &status, 0);
                ADD_FAILURE() << "program " << p << " did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program " << p << ": " << status;
    }
}
} // namespace forkedprograms
