#include "thermal/solver/workteam.h"

#include <algorithm>
#include <chrono>

namespace
{
/// How long a thread spins for the next loop before it sleeps: long enough to bridge the serial
/// work between the loops of a step, short enough to give the core back soon after.
constexpr std::chrono::microseconds kSpinTime{200};

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
} // namespace

CWorkTeam::CWorkTeam(int aSize)
{
    for (int i = 1; i < aSize; ++i)
        m_threads.emplace_back(&CWorkTeam::work, this);
}

CWorkTeam::~CWorkTeam()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

int CWorkTeam::DefaultSize(int aLimit)
{
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(hardware, aLimit));
}

void CWorkTeam::Run(int aCount, const std::function<void(int)>& aTask)
{
    if (aCount > kMaxTasks)
    {
        for (int first = 0; first < aCount; first += kMaxTasks)
        {
            const std::function<void(int)> part = [&](int aIndex) { aTask(first + aIndex); };
            Run(std::min(kMaxTasks, aCount - first), part);
        }
        return;
    }
    if (m_threads.empty() || aCount < 2)
    {
        for (int i = 0; i < aCount; ++i)
            aTask(i);
        return;
    }
    // No thread runs a task now: the last loop's have all finished.
    m_task = &aTask;
    m_done.store(0, std::memory_order_relaxed);
    const std::uint64_t loop = (m_ticket.load(std::memory_order_relaxed) >> 32) + 1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Released with the ticket: a thread that takes a task of this loop sees its function.
        m_ticket.store(loop << 32 | static_cast<std::uint64_t>(aCount) << 16, std::memory_order_release);
    }
    m_wake.notify_all();
    takeTasks();
    while (m_done.load(std::memory_order_acquire) < aCount)
        relax();
}

void CWorkTeam::takeTasks()
{
    std::uint64_t ticket = m_ticket.load(std::memory_order_acquire);
    for (;;)
    {
        const int next = static_cast<int>(ticket & 0xFFFF), count = static_cast<int>(ticket >> 16 & 0xFFFF);
        if (next >= count)
            return;
        if (m_ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            (*m_task)(next);
            m_done.fetch_add(1, std::memory_order_release);
            ticket = m_ticket.load(std::memory_order_acquire);
        }
    }
}

void CWorkTeam::work()
{
    std::uint64_t seen = 0;  // the loop number last worked on
    const auto    loop = [&] { return m_ticket.load(std::memory_order_acquire) >> 32; };
    for (;;)
    {
        const auto until = std::chrono::steady_clock::now() + kSpinTime;
        for (int k = 0; loop() == seen && !m_stop.load(); ++k)
        {
            relax();
            if (k % 64 == 63 && std::chrono::steady_clock::now() > until)
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return loop() != seen || m_stop.load(); });
            }
        }
        if (m_stop.load())
            return;
        seen = loop();
        takeTasks();
    }
}
