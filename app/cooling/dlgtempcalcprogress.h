// The small modal dialog behind which the cooling calculation runs: it starts the worker when it
// opens, shows the worker's texts as its caption and its positions on a bar, asks the worker to
// stop on "Storno", closes itself when the worker was cancelled or failed, and offers "Zavřít"
// once the run is done.
//
// The worker reaches the dialog only through posted events (texts copied into them); the dialog
// waits for the worker before it stores anything, ends or is destroyed. The finished hook runs
// on the GUI thread once the run is done and the worker has ended: it stores the results in the
// document (the dialog is still open, showing "Zavřít").
#pragma once

#include "thermal/cooling/coolingworker.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

class wxButton;
class wxGauge;
class wxThreadEvent;
class wxCloseEvent;
class wxCommandEvent;

class CDlgTempCalcProgress : public wxDialog
{
public:
    /// Takes the calculation to run; aFinished (may be empty) gets it once it is done.
    CDlgTempCalcProgress(wxWindow* aParent, std::unique_ptr<CCoolingCalc> aCalc,
                         std::function<void(CCoolingCalc&)> aFinished);
    /// Waits for a worker that still runs (asking it to stop first).
    ~CDlgTempCalcProgress() override;

    /// The run's outcome once the dialog has ended.
    const SCoolingRunResult& GetResult() const { return m_result; }
    bool IsFinished() const { return m_finished; }
    bool IsWorkerRunning() const { return m_thread && m_thread->IsRunning(); }
    bool IsCancelRequested() const { return m_thread && m_thread->IsCancelRequested(); }

    /// What arrived from the worker, in order (for the window tests).
    const std::vector<wxString>& GetTexts() const { return m_texts; }
    const std::vector<int>&      GetPositions() const { return m_positions; }
    wxButton*                    GetButton() const { return m_button; }
    wxGauge*                     GetGauge() const { return m_gauge; }

    /// The button as a click gives it: "Storno" while running, "Zavřít" once done.
    void PressButton();

private:
    class CPoster;

    void onInit(wxInitDialogEvent& aEvent);
    void onWorker(wxThreadEvent& aEvent);
    void onButton(wxCommandEvent& aEvent);
    void onCancel(wxCommandEvent& aEvent);
    void onClose(wxCloseEvent& aEvent);
    void endWorker();

    std::unique_ptr<CCoolingCalc>       m_calc;     ///< until the worker starts
    std::function<void(CCoolingCalc&)>  m_finishedHook;
    std::unique_ptr<CPoster>            m_poster;
    std::unique_ptr<CCoolingCalcThread> m_thread;
    SCoolingRunResult                   m_result;
    bool                                m_finished = false;
    wxGauge*                            m_gauge = nullptr;
    wxButton*                           m_button = nullptr;
    std::vector<wxString>               m_texts;
    std::vector<int>                    m_positions;
};

/// The start of a run from the page (button 1251), after its question: the dialog runs
/// modally, a run that is done is stored by aFinished, and a failure's message, or the warning
/// of a run that is done, is shown once the dialog has closed. Returns the run's outcome.
SCoolingRunResult RunCoolingCalculation(wxWindow* aParent, std::unique_ptr<CCoolingCalc> aCalc,
                                        std::function<void(CCoolingCalc&)> aFinished);
