// A FIFO put where the program reads or writes a file, with a watchdog: every test pipe is made
// by it. A reader still waiting on it after the patience (blocked opening it, as a reader that
// opens without O_NONBLOCK is) is set free by a writer that opens and closes it; a writer still
// waiting (blocked opening it, or writing into it) by a reader that takes what it writes until
// it closes. The guard notes either, so that a regression fails its test instead of hanging the
// suite.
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
        struct stat st;
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0 && ::lstat(m_path.c_str(), &st) == 0;
        if (m_made)
        {
            m_inode = st.st_ino;
            m_watch = std::thread([this] { watch(); });
        }
    }
    /// The FIFO goes with the guard, unless the program put something else in its place.
    ~CFifoGuard()
    {
        Stop();
        if (m_made && isTheFifo())
            ::unlink(m_path.c_str());
    }
    CFifoGuard(const CFifoGuard&) = delete;
    CFifoGuard& operator=(const CFifoGuard&) = delete;

    bool Made() const { return m_made; }
    /// True when a reader or a writer was still waiting on the FIFO after the patience.
    bool Waited() const { return m_waited; }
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
    /// Whether the path still names the FIFO the guard made (the program may have replaced it).
    bool isTheFifo() const
    {
        struct stat st;
        return ::lstat(m_path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode) && st.st_ino == m_inode;
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, m_patience, [this] { return m_stop; }))
            return;
        while (!m_stop)
        {
            if (isTheFifo())
            {
                freeReader();
                freeWriter(lock);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    /// A writer's open succeeds only while a reader has the FIFO open: that reader waited. It
    /// reads the end of the file once the writer closes.
    void freeReader()
    {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
        {
            m_waited = true;
            ::close(fd);
        }
    }

    /// A reader that opens without waiting reads the end of the file at once unless a writer
    /// has the FIFO open (one blocked in its open counts): that writer waited. What it writes is
    /// read until it closes, so that it never writes into a FIFO without a reader.
    void freeWriter(std::unique_lock<std::mutex>& aLock)
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        char buffer[4096];
        while (!m_stop)
        {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                break;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                break;
            m_waited = true;
            if (n < 0)
                m_wake.wait_for(aLock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
        ::close(fd);
    }

    std::filesystem::path     m_path;
    std::chrono::milliseconds m_patience;
    bool                      m_made = false;
    ino_t                     m_inode = 0;
    std::atomic<bool>         m_waited{false};
    bool                      m_stop = false;  ///< under m_mutex
    std::mutex                m_mutex;
    std::condition_variable   m_wake;
    std::thread               m_watch;
};
