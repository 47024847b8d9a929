// CBodyPreparation: the one worker thread of a body that prepares what is slow to compute
// (the outline of a mesh) while the plot goes on drawing.
#pragma once

#include "contour/model/mesh.h"
#include "contour/model/outline.h"

#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace ContourSpace
{

/// Runs one preparation of a body on a thread of its own, in three steps:
///   1. extract: works only on private copies the caller hands in, never on the body;
///   2. install: under the body's lock, takes the result into the body;
///   3. notify: tells the plot that the body is ready.
/// Notify runs exactly once on every path: also when extraction throws (install then gets an
/// empty result) and when the preparation is stopped before install (install is skipped).
/// Stop and the destructor join the thread, so nothing of the preparation outlives its owner.
class CBodyPreparation
{
public:
    CBodyPreparation() = default;
    ~CBodyPreparation() { Stop(); }
    CBodyPreparation(const CBodyPreparation&) = delete;
    CBodyPreparation& operator=(const CBodyPreparation&) = delete;

    /// Starts a preparation; one that runs still is stopped and joined first. aLock is the
    /// body's lock (not owned, must outlive the thread). aExtract may be called with a stop
    /// token to give up early; its result must be default-constructible (the empty result).
    template <class Result>
    void Start(std::recursive_mutex& aLock, std::function<Result(std::stop_token)> aExtract,
               std::function<void(Result&&)> aInstall, std::function<void()> aNotify);

    /// Asks the thread to stop and waits for it; install does not run unless it runs already.
    void Stop();
    /// Waits for the thread to end on its own.
    void Wait();
    /// A thread was started and has not been joined.
    bool IsJoinable() const { return m_thread.joinable(); }

    /// Where a failed extraction is reported ("kalorix: <what>" on the standard error stream).
    static void ReportFailure(const std::string& aWhat);

private:
    std::jthread m_thread;
};

/// Starts the extraction of the outline of aElements over aNodes on aPreparation. The thread
/// works on copies taken here, so the body may go on drawing and moving its own; aInstall gets
/// the loops under aLock (no loops when the extraction failed), then aNotify runs.
void StartOutlinePreparation(CBodyPreparation& aPreparation, std::recursive_mutex& aLock,
                             const CMeshElements& aElements, const CMeshNodes& aNodes,
                             std::function<void(std::vector<tag_EDGES>&&)> aInstall, std::function<void()> aNotify);

template <class Result>
void CBodyPreparation::Start(std::recursive_mutex& aLock, std::function<Result(std::stop_token)> aExtract,
                             std::function<void(Result&&)> aInstall, std::function<void()> aNotify)
{
    Stop();
    m_thread = std::jthread(
        [&aLock, extract = std::move(aExtract), install = std::move(aInstall),
         notify = std::move(aNotify)](std::stop_token aStop) {
            Result result{};
            try
            {
                result = extract(aStop);
            }
            catch (const std::exception& e)
            {
                ReportFailure(std::string("preparing a body failed: ") + e.what());
                result = Result{};
            }
            catch (...)
            {
                ReportFailure("preparing a body failed");
                result = Result{};
            }
            try
            {
                std::lock_guard lock(aLock);
                // Checked under the lock: an owner that stops while it holds the lock sees
                // either a finished install or none.
                if (!aStop.stop_requested())
                    install(std::move(result));
            }
            catch (const std::exception& e)
            {
                ReportFailure(std::string("installing a prepared body failed: ") + e.what());
            }
            catch (...)
            {
                ReportFailure("installing a prepared body failed");
            }
            notify();
        });
}

} // namespace ContourSpace
