// A small team of threads for the loops of one calculation: the element matrices of a step and
// the independent parts of a triangular solve. The loops are short (a fraction of a millisecond
// on 20,000 nodes) and follow each other closely, so the team's threads stay alive for the whole
// calculation and wait for the next loop spinning briefly before they sleep.
//
// Ownership: the team belongs to one calculation (one thread calls Run at a time); its threads
// end with it. Tasks must not throw: a task that does ends the program (as any exception that
// leaves a thread does), so tasks are plain arithmetic on storage made before the loop.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CWorkTeam
{
public:
    /// A team of aSize threads in all, the calling thread included; aSize < 2 runs every loop
    /// on the calling thread alone.
    explicit CWorkTeam(int aSize);
    ~CWorkTeam();
    CWorkTeam(const CWorkTeam&) = delete;
    CWorkTeam& operator=(const CWorkTeam&) = delete;

    /// Threads in the team, the caller included.
    int GetSize() const { return static_cast<int>(m_threads.size()) + 1; }

    /// Runs aTask(0) .. aTask(aCount - 1), each once, spread over the team; returns when all
    /// have run. Which thread runs which task is not fixed, so a task must write only storage of
    /// its own for its results to be the same in every run.
    void Run(int aCount, const std::function<void(int)>& aTask);

    /// The team size for a machine: its hardware threads, at most aLimit.
    static int DefaultSize(int aLimit);

    /// Tasks given out by one ticket; a longer loop runs as several.
    static constexpr int kMaxTasks = 0xFFFF;

private:
    void work();
    void takeTasks();

    std::vector<std::thread>        m_threads;
    std::mutex                      m_mutex;
    std::condition_variable         m_wake;
    std::atomic<bool>               m_stop{false};
    const std::function<void(int)>* m_task = nullptr;  ///< the running loop's, not owned
    /// The loop's number (high 32 bits), its task count (16 bits) and the next task to give out
    /// (low 16 bits) in one word, so that a thread takes a task of the loop it has seen or none.
    std::atomic<std::uint64_t> m_ticket{0};
    std::atomic<int>           m_done{0};  ///< tasks of the running loop finished
};

/// aBody(piece, first, last) over [0, aCount) in pieces of aPiece, on aTeam, or on the calling
/// thread when aTeam is null. The pieces depend on aCount and aPiece alone, so sums made piece
/// by piece come out the same whatever the team.
template <class Body> void ForPieces(CWorkTeam* aTeam, int aCount, int aPiece, const Body& aBody)
{
    const int  pieces = (aCount + aPiece - 1) / aPiece;
    const auto piece = [&](int aIndex) { aBody(aIndex, aIndex * aPiece, std::min(aCount, (aIndex + 1) * aPiece)); };
    if (aTeam)
        aTeam->Run(pieces, piece);
    else
        for (int i = 0; i < pieces; ++i)
            piece(i);
}
