// A FIFO put where the program reads a file, with a watchdog: a reader still waiting on it after
// the patience (blocked opening it, as a reader that opens without O_NONBLOCK is) is set free by
// a writer that opens and closes it, and the guard notes that. A regression thus fails its test
// instead of hanging the suite.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class CFifoGuard
{
public:
    /// Makes a FIFO at aPath (which must be free) and starts watching it.
    explicit CFifoGuard(std::filesystem::path aPath, std::chrono::milliseconds aPatience = std::chrono::seconds(10))
        : m_path(std::move(aPath)), m_patience(aPatience)
    {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (m_made)
            m_watch = std::thread([this] { watch(); });
    }
    ~CFifoGuard()
    {
        Stop();
        if (m_made)
            ::unlink(m_path.c_str());
    }
    CFifoGuard(const CFifoGuard&) = delete;
    CFifoGuard& operator=(const CFifoGuard&) = delete;

    bool Made() const { return m_made; }
    /// True when a reader was still waiting on the FIFO after the patience.
    bool ReaderWaited() const { return m_waited; }
    /// Ends the watch; the FIFO stays until the guard goes.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_watch.joinable())
            m_watch.join();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, m_patience, [this] { return m_stop; }))
            return;
        // A writer's open succeeds only while a reader has the FIFO open: that reader waited.
        while (!m_stop)
        {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                m_waited = true;
                ::close(fd);  // the reader reads the end of the file
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    std::filesystem::path     m_path;
    std::chrono::milliseconds m_patience;
    bool                      m_made = false;
    std::atomic<bool>         m_waited{false};
    bool                      m_stop = false;  ///< under m_mutex
    std::mutex                m_mutex;
    std::condition_variable   m_wake;
    std::thread               m_watch;
};
