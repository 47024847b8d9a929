// The cooling calculation on a thread of its own, without any window.
//
// The GUI thread builds the CCoolingCalc (which copies what it needs of the document), hands it
// to a CCoolingCalcThread together with a progress and a listener that only post to the GUI
// thread, and starts it. The worker runs CoolingCalcThreadProc: the calculation, then exactly one
// RunEnded with the outcome. Whatever the calculation throws ends at the thread boundary as a
// failure. When the GUI thread receives the end, it joins the thread and, for a run that is
// done, stores the results in the document (CCoolingCalc::StoreResults): the worker itself never
// writes the document.
#pragma once

#include "platform/progress.h"
#include "thermal/cooling/coolingcalc.h"

#include <atomic>
#include <memory>
#include <thread>

/// Message id of a run that ended by an exception: "Vnitřní chyba výpočtového modulu !".
inline constexpr int kCoolingMsgInternal = 3028;

/// Receives the end of a run. Called once, on the worker thread, as its last act: an
/// implementation only posts to the GUI thread (it must not touch windows or the document).
class ICoolingRunListener
{
public:
    virtual ~ICoolingRunListener() = default;
    virtual void RunEnded(const SCoolingRunResult& aResult) = 0;
};

/// What the worker is given; nothing owned. Everything must outlive the thread.
struct SCoolingCalcThreadParam
{
    CCoolingCalc*            calc = nullptr;
    IProgress*               progress = nullptr;  ///< posts only
    ICoolingRunListener*     listener = nullptr;
    const std::atomic<bool>* cancel = nullptr;    ///< polled by the solver after every step
};

/// The worker's body: runs the calculation and tells the listener how it ended. Returns 0 after
/// a run that is done or cancelled, else the failure's message id (also for an incomplete
/// parameter record, which reports kCoolingMsgInternal when it has a listener).
int CoolingCalcThreadProc(const SCoolingCalcThreadParam& aParam);

/// One calculation on a std::thread, owned by the GUI thread.
class CCoolingCalcThread
{
public:
    /// aProgress and aListener must outlive this object.
    CCoolingCalcThread(std::unique_ptr<CCoolingCalc> aCalc, IProgress& aProgress, ICoolingRunListener& aListener);
    /// Asks a running calculation to stop and waits for it.
    ~CCoolingCalcThread();
    CCoolingCalcThread(const CCoolingCalcThread&) = delete;
    CCoolingCalcThread& operator=(const CCoolingCalcThread&) = delete;

    /// Starts the worker; false when it was started before.
    bool Start();
    /// Sets the flag the solver polls; the worker ends at the next step. May be called often.
    void RequestCancel() { m_cancel = true; }
    bool IsCancelRequested() const { return m_cancel; }
    /// True from Start until the worker has returned (its RunEnded is then posted).
    bool IsRunning() const { return m_running; }
    /// Waits for the worker; nothing when it was not started or is joined already.
    void Join();
    /// The worker's exit code (see CoolingCalcThreadProc), valid after Join.
    int GetExitCode() const { return m_exitCode; }

    /// The calculation: read or store its results only after Join.
    CCoolingCalc& GetCalc() { return *m_calc; }

private:
    std::unique_ptr<CCoolingCalc> m_calc;
    IProgress&                    m_progress;
    ICoolingRunListener&          m_listener;
    std::atomic<bool>             m_cancel{false};
    std::atomic<bool>             m_running{false};
    bool                          m_started = false;
    int                           m_exitCode = 0;
    std::thread                   m_thread;
};
