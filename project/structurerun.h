// CStructureRun: the structure and property run over one 2D calculation. For every node it
// takes the node's cooling curve from its temperature history, quenches it, tempers it when the
// record asks for tempering, and writes the five phase shares and the properties after
// quenching and after tempering into the node; then it rounds the results and sets the
// record's result flags.
//
// The run lives here and not in metallurgy/ because it works on the project's records.
//
// Threads. The caller prepares the run on the GUI thread, calls Run on a worker thread and,
// once Run has returned, reads the result on the GUI thread again; RequestStop may come from
// any thread meanwhile. Run spreads the nodes over several threads when asked to; every node
// starts from the same prepared steel context and is computed alone, so the record and the log
// come out bit for bit as one thread makes them, and the log keeps the node order. Run never
// throws and shows nothing: its messages are catalogue ids in its log, handed to a listener.
#pragma once

#include "metallurgy/model/metalurg.h"
#include "project/fem2d/femproject.h"
#include "project/records/corrections.h"
#include "project/records/steeltempering.h"
#include "project/records/temperingcurve.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CMetal;
class IProgress;

/// Receives the run's log. OnLogLine is called on the thread that runs Run, one call at a time,
/// in log order; it must not wait for the GUI thread (post the line instead).
class IStructureRunListener
{
public:
    virtual ~IStructureRunListener() = default;
    /// A new last line of the log and the caption the stop/OK button has from now on.
    virtual void OnLogLine(std::uint32_t aLineId, std::uint32_t aButtonTextId) = 0;
};

class CStructureRun
{
public:
    /// How a run ended.
    enum class Outcome
    {
        kNotRun,    ///< Run has not returned yet
        kFinished,  ///< every node calculated, results rounded and flagged: the caller may take them
        kStopped,   ///< the user stopped it
        kFailed,    ///< a calculation failure ended it (logged), or an unexpected error
    };

    /// A run over a copy of aRecord (its time steps are not copied) with the steel data the
    /// record holds. aRegime: the regime of the project's list that a record of temperMode 2
    /// asks for, copied; null when there is none (the run then ends with "no tempering
    /// curve"). aMechOption: whether the model reads the steel's own tempering curves
    /// (aCurves, copied into tables the run keeps for its context; null: none).
    CStructureRun(const C2DFEMProject25& aRecord, const CTemperingCurve20* aRegime, int aMechOption,
                  const CTemperingCurves* aCurves);
    ~CStructureRun();
    CStructureRun(const CStructureRun&) = delete;
    CStructureRun& operator=(const CStructureRun&) = delete;

    /// Calculates with aMetalurg's steel, and aCorrections when given, instead of the record's
    /// own, and stores them with the results. Before Run only.
    void UseSteel(const CMetalurg& aMetalurg, const CCorrections* aCorrections);

    /// Tempers with aMode (C2DFEMProject25::TemperMode) instead of the record's stored mode,
    /// as the project means it (TemperingOf); the results name it. Before Run only.
    void UseTemperMode(int aMode) { m_record.temperMode = aMode; }

    /// Threads to compute with: 1 for the calling thread alone, 0 (the default) for one per core.
    void SetThreadCount(int aThreads) { m_threadCount = aThreads; }

    /// The whole run, on the calling thread and its helpers; once per object. Reports the
    /// range 0 .. n-1 and the position of every node to aProgress and honours its
    /// CancelRequested as RequestStop; aProgress and aListener are called from the calling
    /// thread only. Never throws: an unexpected error ends the run as a failure (line 3028).
    void Run(IProgress& aProgress, IStructureRunListener* aListener = nullptr);

    /// Asks a running run to stop after the node it is on; every thread stops within one node.
    void RequestStop() { m_stopRequested.store(true); }

    Outcome GetOutcome() const { return m_outcome.load(); }
    /// True once Run has returned (and before it starts: nothing is running).
    bool IsFinished() const { return m_finished.load(); }

    /// The record the run works on; read it only while Run is not running.
    const C2DFEMProject25& GetRecord() const { return m_record; }
    /// The log so far, as catalogue ids; the first line is 3313.
    std::vector<std::uint32_t> GetLog() const;
    /// The caption of the stop/OK button: "Zastavit" until the run has finished, then "OK".
    std::uint32_t GetButtonTextId() const;
    /// The English text of an unexpected error that ended the run; empty otherwise.
    std::string GetFailureDetail() const;

private:
    struct SNodeResult;

    void run(IProgress& aProgress);
    /// The steel every node starts from: the record's, with the run's own tempering tables and
    /// (unless the steel keeps its edited lines) its diagram.
    void prepareSteel(CMetal& aMetal);
    /// Commits the nodes in order while helper threads calculate them; false when the run ended
    /// early (an error or a stop).
    bool runParallel(int aNodes, int aThreads, IProgress& aProgress);
    /// Calculates node aIndex into aResult with a calculation object of the calling thread;
    /// reads the record and the prepared steel only.
    void computeNode(int aIndex, CMetal& aMetal, SNodeResult& aResult) const;
    /// Reports the node's codes and writes its results into the record; false when a code
    /// ends the run. An unexpected error of the node's calculation is thrown on.
    bool commitNode(int aIndex, const SNodeResult& aResult);
    /// Reports a per-curve code to the log: false when it ends the run (results cleared).
    bool reportError(int aCode);
    /// True when the user asked to stop, through RequestStop or the progress display.
    bool stopWanted(IProgress& aProgress);
    void logLine(std::uint32_t aLineId);
    void setResultFlags(int aNodes);
    void finish();

    C2DFEMProject25                    m_record;
    std::optional<CTemperingCurve20>   m_regime;         ///< temperMode 2's regime, when the project has it
    int                                m_mechOption = 0;
    std::optional<CTemperingCurves>    m_curves;         ///< the steel's tempering curves, when given
    SModelTemperTables                 m_tables;         ///< what m_prepared's tempering tables point into
    CMetalurg                          m_prepared;       ///< the steel with its diagram: each node starts here
    CCorrections                       m_corrections;    ///< the corrections the nodes are calculated with
    int                                m_threadCount = 0;
    IStructureRunListener*             m_listener = nullptr;  ///< Not owned; during Run only

    std::atomic<bool>                  m_stopRequested{false};
    std::atomic<bool>                  m_finished{true};
    std::atomic<Outcome>               m_outcome{Outcome::kNotRun};

    mutable std::mutex                 m_logLock;        ///< guards the log, the button and the detail
    std::vector<std::uint32_t>         m_log;
    std::uint32_t                      m_buttonText;
    std::string                        m_failureDetail;

    // Report-once flags, touched by the committing thread only.
    bool m_someAustenite = false;
    bool m_muchAustenite = false;
    bool m_noTemperEffect = false;
    bool m_aboveAcReported = false;
    bool m_allAboveReported = false;
    bool m_noNodesReported = false;
    bool m_allAboveAc = true;
};

/// Rounds the results of nodes 0 .. aNodes-1, leaving negative values (not available) as they
/// are: after quenching HV to 0.12, HB 0.1, HRC 0.01 and HSH 0.012; Rm to 0.3 and Re to 0.25
/// after quenching and after tempering; HV, HB, HRC and HSH after tempering to a ten-thousandth
/// of their spread over the nodes; the shares to quarter percents that keep their sum.
void RoundStructureResults(C2DFEMProject25& aRecord, int aNodes);

/// Runs a prepared structure run and tells whether its result is to be taken: the progress
/// dialog in the program (worker thread, log, stop button), a plain call in tests and batch
/// work.
class IStructureRunHost
{
public:
    virtual ~IStructureRunHost() = default;
    /// True when the run finished and the user accepted it (OK).
    virtual bool Execute(CStructureRun& aRun) = 0;
};

/// Runs on the calling thread without showing anything; takes every finished run.
class CInlineStructureRunHost : public IStructureRunHost
{
public:
    explicit CInlineStructureRunHost(IProgress* aProgress = nullptr, int aThreads = 0)
        : m_progress(aProgress), m_threads(aThreads)
    {
    }
    bool Execute(CStructureRun& aRun) override;

private:
    IProgress* m_progress;  ///< Not owned; null: none
    int        m_threads;
};
