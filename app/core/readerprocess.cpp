#include "app/core/readerprocess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

/// A descriptor closed at scope end.
class CDescriptor
{
public:
    explicit CDescriptor(int aFd = -1) : m_fd(aFd) {}
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    ~CDescriptor() { Close(); }
    int  Get() const { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

/// The child's start: aOutput becomes its standard output, /dev/null its input and error,
/// every other descriptor is closed; signals unblocked and at their defaults.
class CSpawnSetup
{
public:
    explicit CSpawnSetup(int aOutput)
    {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawnattr_init(&m_attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        // The output first: the pipe may have any number when this process has 0-2 closed.
        m_ok = ::posix_spawn_file_actions_adddup2(&m_actions, aOutput, STDOUT_FILENO) == 0 &&
               ::posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
               ::posix_spawn_file_actions_addopen(&m_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               ::posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1) == 0 &&
               ::posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
               ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;
    ~CSpawnSetup()
    {
        ::posix_spawnattr_destroy(&m_attributes);
        ::posix_spawn_file_actions_destroy(&m_actions);
    }

    /// The child's id, or nothing when it could not start.
    std::optional<pid_t> Spawn(const std::filesystem::path& aProgram, const std::vector<std::string>& aArguments)
    {
        if (!m_ok)
            return std::nullopt;
        std::vector<char*> argv;
        std::string        program = aProgram.string();
        std::vector<std::string> arguments = aArguments;
        argv.push_back(program.data());
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, program.c_str(), &m_actions, &m_attributes, argv.data(), environ) != 0)
            return std::nullopt;
        return pid;
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t          m_attributes;
    bool                       m_ok = false;
};

int MillisecondsLeft(Clock::time_point aDeadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(aDeadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

void KillAndReap(pid_t aPid)
{
    ::kill(aPid, SIGKILL);
    int status = 0;
    while (::waitpid(aPid, &status, 0) < 0 && errno == EINTR)
    {
    }
}

/// The child's wait status once it ended by aDeadline; a child still running then is killed and
/// reaped, and the result is nothing.
std::optional<int> ReapBy(pid_t aPid, Clock::time_point aDeadline)
{
    for (;;)
    {
        int         status = 0;
        const pid_t ended = ::waitpid(aPid, &status, WNOHANG);
        if (ended == aPid)
            return status;
        if (ended < 0 && errno != EINTR)
            return std::nullopt;  // no child of ours any more: nothing to kill
        if (Clock::now() >= aDeadline)
        {
            KillAndReap(aPid);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Reads aInput to its end within aLimits; false when the deadline passed, more came than
/// allowed or reading failed.
bool ReadAll(int aInput, Clock::time_point aDeadline, std::size_t aMaxBytes, std::string& aOut)
{
    char buffer[65536];
    for (;;)
    {
        const int left = MillisecondsLeft(aDeadline);
        if (left == 0)
            return false;
        pollfd      ready{aInput, POLLIN, 0};
        const int   events = ::poll(&ready, 1, left);
        if (events < 0 && errno != EINTR)
            return false;
        if (events <= 0)
            continue;
        const ssize_t got = ::read(aInput, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (static_cast<std::size_t>(got) > aMaxBytes - aOut.size())
            return false;
        aOut.append(buffer, static_cast<std::size_t>(got));
    }
}
} // namespace

std::optional<std::string> RunReaderProcess(const std::filesystem::path& aProgram,
                                            const std::vector<std::string>& aArguments,
                                            const SReaderLimits& aLimits)
{
    const Clock::time_point deadline = Clock::now() + aLimits.time;
    int                     ends[2];
    // Close-on-exec: a child that another thread starts meanwhile must not hold the pipe open.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    CDescriptor input(ends[0]), output(ends[1]);

    std::optional<pid_t> child;
    {
        CSpawnSetup setup(output.Get());
        child = setup.Spawn(aProgram, aArguments);
    }
    output.Close();  // end of file reaches us once the child is gone
    if (!child)
        return std::nullopt;

    std::string answer;
    const bool  complete = ReadAll(input.Get(), deadline, aLimits.outputBytes, answer);
    input.Close();
    if (!complete)
    {
        KillAndReap(*child);
        return std::nullopt;
    }
    const std::optional<int> status = ReapBy(*child, deadline);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return std::nullopt;
    return answer;
}
