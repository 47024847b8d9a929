// The progress dialog of the structure and property run: the run works on a thread of its own
// while the dialog shows its log lines, moves the gauge and offers to stop it. The button reads
// "Zastavit" while the run works and "OK" once it finished; OK takes the results, Stop, Esc and
// the close box give them up.
#pragma once

#include "platform/progress.h"
#include "project/structurerun.h"

#include <wx/dialog.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class wxButton;
class wxGauge;
class wxListCtrl;

class CDlgProgress : public wxDialog, public IStructureRunHost
{
public:
    static constexpr int kButtonId = 1150;
    static constexpr int kGaugeId = 1098;
    static constexpr int kListId = 1113;

    explicit CDlgProgress(wxWindow* aParent);
    ~CDlgProgress() override;

    /// Runs aRun modally; true when it finished and the user took it with OK.
    bool Execute(CStructureRun& aRun) override;

    /// The button: stops a running run (waiting for it while the window keeps answering) and
    /// ends with Cancel; after the run, ends with OK when it finished, else with Cancel.
    void OnStop();
    /// Esc and the close box: as the button, but always Cancel.
    void OnCancelRequest();

    wxListCtrl* LogList() const { return m_list; }
    wxButton*   Button() const { return m_button; }
    wxGauge*    Gauge() const { return m_gauge; }
    /// True while the worker thread works.
    bool IsRunning() const { return m_running.load(); }
    /// Called on the worker thread before each node with its position (for tests: lets them
    /// act at a known node).
    std::function<void(int)> m_onWorkerPosition;

private:
    /// The gauge and the log as the worker reports them, posted to the window's thread.
    class CPoster : public IProgress, public IStructureRunListener
    {
    public:
        explicit CPoster(CDlgProgress& aDialog) : m_dialog(aDialog) {}
        void Start(int aUpper, const CString& aText) override;
        void SetPosition(int aPosition) override;
        void Step() override {}
        void End() override;
        void OnLogLine(std::uint32_t aLineId, std::uint32_t aButtonTextId) override;

    private:
        CDlgProgress& m_dialog;
    };

    void startWorker();
    void onWorkerDone();
    void appendLine(std::uint32_t aLineId, std::uint32_t aButtonTextId);
    /// Waits for the worker, handling the window's events meanwhile.
    void waitForWorker();
    /// Stops a running run and waits for it, then ends the window: with OK only when aCancel is
    /// false and the run had already finished, else with Cancel.
    void endRun(bool aCancel);

    wxListCtrl*       m_list = nullptr;    ///< child
    wxGauge*          m_gauge = nullptr;   ///< child
    wxButton*         m_button = nullptr;  ///< child
    CStructureRun*    m_run = nullptr;     ///< Not owned; during Execute only
    CPoster           m_poster{*this};
    std::thread       m_worker;
    std::atomic<bool> m_running{false};    ///< the worker has not returned yet
    bool              m_started = false;
};
