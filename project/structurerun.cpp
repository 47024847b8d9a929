/*
 * Calculates quenching and tempering results for the nodes of a 2D calculation and writes them
 * into the run's own copy of the record. Run wraps run, which prepares one steel context, has
 * computeNode fill a separate result for each node, and passes those results to commitNode in node
 * order. Only the committing thread changes the record, the report-once flags and the log, so
 * helper threads can calculate in any order without changing the outcome. After the last node the
 * values are rounded first, then the record's flags are set from the rounded values, and finish
 * closes the log.
 */
#include "project/structurerun.h"

#include "metallurgy/metal.h"
#include "platform/progress.h"
#include "project/bodies/bodymeans.h"
#include "project/curvecalc.h"
#include "project/records/coolingcurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace
{
constexpr std::uint32_t kInternalError = 3028;  // "Vnitřní chyba výpočtového modulu !"
constexpr std::uint32_t kRunning = 3313;        // "Strukturní podíly a mechanické vlastnosti jsou počítány !"
constexpr std::uint32_t kAllDone = 3314;        // "Strukturní podíly a mechanické vlastnosti byly spočítány !"
constexpr std::uint32_t kStopButton = 3315;     // "Zastavit"
constexpr std::uint32_t kOkButton = 3316;       // "OK"
constexpr std::uint32_t kMuchAustenite = 3336;  // "Struktura obsahuje více než 25% zbytkového austenitu !"
constexpr std::uint32_t kBadAlloys = 3338;      // "Legury jsou neplatné !"
constexpr std::uint32_t kBadChemistry = 3340;   // "Nesprávné chemické složení !"
constexpr std::uint32_t kBadCurve = 3341;       // "Neplatná ochlazovací křivka !"
constexpr std::uint32_t kNoRegime = 3344;       // "Nezadaná popouštěcí křivka !"
constexpr std::uint32_t kBadRegime = 3345;      // "Neplatná popouštěcí křivka !"
constexpr std::uint32_t kNoProperties = 3347;   // "Mechanické vlastnosti nebudou počítány !"
constexpr std::uint32_t kSharesDone = 3373;     // "Strukturní podíly byly spočítány !"
constexpr std::uint32_t kNoTemperEffect = 3424; // "Režim popouštění neovlivní mechanické vlastnosti oceli!"
constexpr std::uint32_t kOneAboveAc = 3577;     // "Nalezena ochlazovací křivka ležící celá nad Ac1/Ac3!"
constexpr std::uint32_t kAllBelowAc = 3597;     // "Všechny ochlazovací křivky leží celé pod Ac1/Ac3!"
constexpr std::uint32_t kAllAboveAc = 3598;     // "Všechny ochlazovací křivky leží celé nad Ac1/Ac3!"
constexpr std::uint32_t kNoResults = 3600;      // "Metalurgické výsledky nejsou k dispozici!"

/// How long the committing thread waits for a node before it looks at the cancel request again.
constexpr auto kCancelPoll = std::chrono::milliseconds(50);

/// Codes after which the run cannot go on.
bool endsRun(int aCode)
{
    // The listed codes describe a result the run can carry on with, and reportError handles the
    // same six in its second switch. A code that is not listed ends the run, so a new harmless
    // code has to be added in both places.
    switch (aCode)
    {
    case kCurveCalcSomeAustenite:
    case kCurveCalcNoTemperEffect:
    case kCurveCalcAboveAc:
    case kCurveCalcMuchAustenite:
    case kCurveCalcAllAboveAc:
    case kCurveCalcNoNodes: return false;
    default: return aCode != kCurveCalcOk;
    }
}

/// HV, HB, HRC, HSH, Rm and Re become "not available".
void markUnavailable(SMechProperties& aMech)
{
    // A negative value is the mark for "not available": roundValue and roundSpread skip it, so it
    // comes through the rounding unchanged.
    aMech.HV = aMech.HB = aMech.HRC = aMech.HSH = aMech.Rm = aMech.Re = -1.0;
}

// Moves a value to the nearest point of a grid that starts at aBase, with halves going up. With
// base 0 and step 0.12, 250.07 lies 2083.9 steps up, goes to step 2084 and becomes 250.08. The
// step must not be zero.
void roundValue(double& aValue, double aBase, double aStep)
{
    if (aValue >= 0.0)
        aValue = aBase + aStep * std::floor((aValue - aBase) / aStep + 0.5);
}

/// Rounds one tempered value of every node to a ten-thousandth of its spread over the nodes.
void roundSpread(std::vector<double*>& aValues)
{
    // The spread is taken from available values only, since a -1 among them would widen it and
    // coarsen the grid for all the others.
    double lowest = 0.0, highest = 0.0;
    bool   any = false;
    for (const double* v : aValues)
        if (*v >= 0.0)
        {
            lowest = any ? std::min(lowest, *v) : *v;
            highest = any ? std::max(highest, *v) : *v;
            any = true;
        }
    // Equal values, or a single one, have no spread. The step would then be 0 and roundValue would
    // divide by it.
    if (!any || lowest == highest)
        return;
    // The grid starts at the lowest value, so both ends of the spread stay in place. For values
    // from 200 to 300 the step is 0.01, and 254.237 becomes 254.24.
    for (double* v : aValues)
        roundValue(*v, lowest, (highest - lowest) * 0.0001);
}

/// The five shares to quarter percents that still add up to what they added up to: each goes to
/// its nearest quarter, and where that leaves the sum off, the shares nearest to the other
/// quarter take it, one quarter each. No share moves more than a quarter, and none that is 0
/// becomes more.
void roundShares(SNodeShares& aShares)
{
    constexpr double kStep = 100.0 * 0.0025;
    std::array<double*, 5> shares = {&aShares.XF, &aShares.XP, &aShares.XB, &aShares.XM, &aShares.XA};
    // The unrounded shares are kept because the correction below chooses by the distance from
    // them, not from the rounded values.
    std::array<double, 5>  exact{};
    double                 sum = 0.0;
    bool                   plain = false;
    for (std::size_t k = 0; k < shares.size(); ++k)
    {
        exact[k] = *shares[k];
        sum += exact[k];
        // One negative share is enough to skip the correction of the sum. The other shares are
        // still rounded, each on its own.
        plain = plain || exact[k] < 0.0;
        roundValue(*shares[k], 0.0, kStep);
    }
    if (plain)
        return;
    double rounded = 0.0;
    for (const double* v : shares)
        rounded += *v;
    // Number of quarters missing (positive) or in excess (negative) against the rounded sum.
    // Shares of 33.35, 33.35 and 33.3 each round to 33.25, which makes 99.75 instead of 100, so
    // steps is 1.
    int steps = static_cast<int>(std::lround((kStep * std::floor(sum / kStep + 0.5) - rounded) / kStep));
    while (steps != 0)
    {
        // The share whose exact value lies nearest to the quarter on the side the sum needs.
        int    best = -1;
        double nearest = kStep;
        for (std::size_t k = 0; k < shares.size(); ++k)
        {
            // Distance from the exact share to the quarter it would move to. In the example above
            // it is 33.5 - 33.35 = 0.15 for the first two shares and 0.2 for the third, so the
            // first share takes the quarter and becomes 33.5.
            const double gap = steps > 0 ? *shares[k] + kStep - exact[k] : exact[k] - (*shares[k] - kStep);
            // A share may only move to the other side of its exact value. Once moved it no longer
            // qualifies, which limits each share to one move, and the test against kStep keeps a
            // lowered share from going below 0.
            const bool   movable = steps > 0 ? *shares[k] < exact[k] : *shares[k] > exact[k] && *shares[k] >= kStep;
            // Ties go to the first phase, whatever the last bit says.
            if (movable && gap < nearest - 1e-9)
            {
                nearest = gap;
                best = static_cast<int>(k);
            }
        }
        // No share can take another quarter, so the loop has to end here even though steps is not
        // 0 yet.
        if (best < 0)
            break;
        *shares[static_cast<std::size_t>(best)] += steps > 0 ? kStep : -kStep;
        steps += steps > 0 ? -1 : 1;
    }
}
} // namespace

/// What one node's calculation gives, before it is committed in node order.
struct CStructureRun::SNodeResult
{
    bool            skipped = false;  ///< unknown tempering mode: the node stays as it was
    // A value other than 0 means that quenchCode holds something to report; commitNode looks at
    // the code for reporting only then. temperReturn and temperCode work in the same way.
    int             quenchReturn = 0;
    int             quenchCode = 0;   ///< the code variable after quenching
    bool            tempered = false;
    int             temperReturn = 0;
    int             temperCode = 0;   ///< the code variable after tempering
    SMechProperties quench{};
    SMechProperties temper{};
    // The shares after quenching. Tempering replaces them only when it reports a curve above Ac,
    // and then with 100% austenite.
    SNodeShares     shares;
    std::string     failure;          ///< an unexpected error while calculating the node
};

CStructureRun::CStructureRun(const C2DFEMProject25& aRecord, const CTemperingCurve20* aRegime, int aMechOption,
                             const CTemperingCurves* aCurves)
    : m_mechOption(aMechOption), m_buttonText(kStopButton)
{
    m_record = aRecord;
    if (aRegime)
        m_regime = *aRegime;
    if (aCurves)
        m_curves = *aCurves;
}

// Has to come before Run, because prepareSteel copies the steel and corrections out of the record
// at the start. Without aCorrections the record's own corrections stay in use.
void CStructureRun::UseSteel(const CMetalurg& aMetalurg, const CCorrections* aCorrections)
{
    m_record.metalurg.Copy(aMetalurg);
    if (aCorrections)
        m_record.corrections.Copy(*aCorrections);
}

// Builds the context that computeNode copies for each node. The changes are made to m_prepared, so
// the steel stored in the record stays as the caller gave it.
void CStructureRun::prepareSteel(CMetal& aMetal)
{
    m_prepared.Copy(m_record.metalurg);
    m_corrections = m_record.corrections;
    // The record's tables point into storage of whoever filled them; the run keeps its own.
    SMetContext& context = *m_prepared.GetContext();
    for (STemperTable& table : context.TemperTables)
        table = STemperTable{nullptr, 0, 0.0, 0};
    context.Points = nullptr;
    if (m_curves)
        m_curves->CopyToMetalurg(context, m_tables);
    // Comes after the tables and corrections are in place, since the diagram is calculated from
    // this context. Doing it once here spares each node the calculation; an edited diagram is kept
    // as it is.
    if (!m_prepared.GetUseEditedDiagram())
        aMetal.CalcDiagram(context, m_corrections.ToModel(), context.MetalurgType, 0);
}

CStructureRun::~CStructureRun() = default;

// Returns a copy made under the lock, because the thread in Run may append a line at the same
// moment.
std::vector<std::uint32_t> CStructureRun::GetLog() const
{
    std::lock_guard lock(m_logLock);
    return m_log;
}

std::uint32_t CStructureRun::GetButtonTextId() const
{
    std::lock_guard lock(m_logLock);
    return m_buttonText;
}

std::string CStructureRun::GetFailureDetail() const
{
    std::lock_guard lock(m_logLock);
    return m_failureDetail;
}

void CStructureRun::logLine(std::uint32_t aLineId)
{
    std::uint32_t button = 0;
    {
        std::lock_guard lock(m_logLock);
        m_log.push_back(aLineId);
        button = m_buttonText;
    }
    // Called after the lock is released. The mutex is not recursive, so a listener that calls
    // GetLog or GetButtonTextId from here would otherwise block itself.
    if (m_listener)
        m_listener->OnLogLine(aLineId, button);
}

void CStructureRun::Run(IProgress& aProgress, IStructureRunListener* aListener)
{
    // The flags, the log and the stop request are not reset here, which is why an object serves
    // for one run only.
    m_finished.store(false);
    m_outcome.store(Outcome::kNotRun);
    m_listener = aListener;
    std::string failure;
    try
    {
        run(aProgress);
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    catch (...)
    {
        failure = "unknown error";
    }
    if (!failure.empty())
    {
        // Nodes committed before the error may already hold new values, so the record must not
        // claim to have results.
        m_record.hasQuenchResults = 0;
        m_record.hasTemperResults = 0;
        {
            std::lock_guard lock(m_logLock);
            m_failureDetail = failure;
        }
        m_outcome.store(Outcome::kFailed);
        try
        {
            logLine(kInternalError);
        }
        catch (...)
        {
            // The listener failed as well; the outcome says enough.
        }
    }
    m_listener = nullptr;
    // Set last, after the outcome and the failure text, so that a thread which sees IsFinished
    // turn true finds both in their final state.
    m_finished.store(true);
}

bool CStructureRun::reportError(int aCode)
{
    if (endsRun(aCode))
    {
        // Ending codes without a line of their own are logged as an internal error.
        std::uint32_t line = kInternalError;
        switch (aCode)
        {
        case kCurveCalcBadCurve: line = kBadCurve; break;
        case kCurveCalcBadChemistry: line = kBadAlloys; break;
        case kCurveCalcBadSteel: line = kBadChemistry; break;
        case kCurveCalcNoRegime: line = kNoRegime; break;
        case kCurveCalcBadRegime: line = kBadRegime; break;
        default: break;
        }
        // The flags and the outcome change before the line is logged, so a listener that asks for
        // the outcome on receiving the line already gets kFailed.
        m_record.hasQuenchResults = 0;
        m_record.hasTemperResults = 0;
        m_outcome.store(Outcome::kFailed);
        logLine(line);
        return false;
    }

    // Each of these is told once; after a stop the log stays quiet.
    const bool live = !m_stopRequested.load();
    // The flag is set even when a stop keeps the lines out of the log, because setResultFlags and
    // finish decide by the flags and not by what was logged.
    auto       once = [&](bool& aFlag, std::initializer_list<std::uint32_t> aLines) {
        if (aFlag)
            return;
        aFlag = true;
        if (live)
            for (std::uint32_t line : aLines)
                logLine(line);
    };
    switch (aCode)
    {
    // Logs nothing; the flag only tells finish to mark the record as containing austenite.
    case kCurveCalcSomeAustenite: once(m_someAustenite, {}); break;
    case kCurveCalcNoTemperEffect: once(m_noTemperEffect, {kNoTemperEffect}); break;
    case kCurveCalcAboveAc: once(m_aboveAcReported, {kOneAboveAc}); break;
    case kCurveCalcMuchAustenite: once(m_muchAustenite, {kMuchAustenite, kNoProperties}); break;
    case kCurveCalcAllAboveAc: once(m_allAboveReported, {kAllAboveAc}); break;
    case kCurveCalcNoNodes: once(m_noNodesReported, {kAllBelowAc}); break;
    default: break;
    }
    return true;
}

// Runs on several threads at once, so it may only read the members and must write to nothing but
// aResult and its own locals. aMetal has to belong to the calling thread. The steel context is
// copied for each node, so nothing one node leaves in it reaches the next.
void CStructureRun::computeNode(int aIndex, CMetal& aMetal, SNodeResult& aResult) const
{
    CCoolingCurve25 curve;
    CoolingCurveFromNodes(m_record, aIndex, aIndex, 0.0, curve);
    curve.temperMode = m_record.temperMode;
    curve.regimeIndex = m_record.regimeIndex;

    CTemperingCurve20        generic;
    const CTemperingCurve20* regime = nullptr;
    switch (m_record.temperMode)
    {
    case C2DFEMProject25::kNoTempering: break;
    case C2DFEMProject25::kSimpleTempering:
        curve.MakeGenericTemperingCurve(generic);
        regime = &generic;
        break;
    case C2DFEMProject25::kRegimeTempering: regime = m_regime ? &*m_regime : nullptr; break;
    // The node is skipped before anything is calculated, and commitNode then leaves its old values
    // alone.
    default: aResult.skipped = true; return;
    }

    CMetalurg work;
    work.Copy(m_prepared);
    SMetContext&      c = *work.GetContext();
    SCurveCalcMessage message;
    int               code = 0;
    aResult.quenchReturn =
        QuenchOneCurve(aMetal, work, m_corrections, &curve, work.GetUseEditedDiagram(), m_mechOption, code, message);
    aResult.quenchCode = code;
    // Only the return value and the code are filled in at this point. That is enough, since
    // commitNode hands the code to reportError and stops before it writes the node.
    if (aResult.quenchReturn != 0 && endsRun(code))
        return;
    aResult.quench = c.MechQuench;
    aResult.shares = SNodeShares{c.XF, c.XP, c.XB, c.XM, c.XA};
    if (code == kCurveCalcAboveAc)
    {
        // A curve that lies wholly above Ac never transforms, so the node gets 100% austenite and
        // no properties, whatever the context holds.
        markUnavailable(aResult.quench);
        aResult.shares = SNodeShares{0.0, 0.0, 0.0, 0.0, 100.0};
    }
    else if (code == kCurveCalcMuchAustenite)
        markUnavailable(aResult.quench);

    if (m_record.temperMode == C2DFEMProject25::kNoTempering)
        return;
    // Taken from the context and not from aResult.shares, which may just have been replaced by the
    // 100% austenite of a curve above Ac.
    const double shares[4] = {c.XF, c.XP, c.XB, c.XM};
    TemperTable9 detail{};
    aResult.tempered = true;
    aResult.temperReturn =
        TemperOneCurve(aMetal, work, m_corrections, regime, shares, m_mechOption, detail, code, message);
    aResult.temperCode = code;
    if (aResult.temperReturn != 0 && endsRun(code))
        return;
    aResult.temper = c.MechTemper;
    if (code == kCurveCalcAboveAc)
    {
        markUnavailable(aResult.temper);
        aResult.shares = SNodeShares{0.0, 0.0, 0.0, 0.0, 100.0};
    }
    else if (code == kCurveCalcMuchAustenite)
        markUnavailable(aResult.temper);
}

bool CStructureRun::commitNode(int aIndex, const SNodeResult& aResult)
{
    // The error is thrown only when the node's turn comes, so the run names the same node however
    // many threads calculated. Run catches it and keeps the text, for example "node 12: " followed
    // by the cause.
    if (!aResult.failure.empty())
        throw std::runtime_error("node " + std::to_string(aIndex) + ": " + aResult.failure);
    if (aResult.skipped)
        return true;
    if (aResult.quenchReturn != 0 && !reportError(aResult.quenchCode))
        return false;
    C2DNode& node = *m_record.nodes[aIndex];
    node.quench = aResult.quench;
    node.shares = aResult.shares;
    // One node with another quenching code is enough to rule out the message that all curves lie
    // above Ac.
    if (aResult.quenchCode != kCurveCalcAboveAc)
        m_allAboveAc = false;
    if (!aResult.tempered)
        return true;
    // The quenching results are already in the node when a tempering code ends the run;
    // reportError clears the record's flags, so they do not count as results.
    if (aResult.temperReturn != 0 && !reportError(aResult.temperCode))
        return false;
    node.temper = aResult.temper;
    return true;
}

// Turns a cancel in the progress display into m_stopRequested, which the helpers read. They must
// not ask aProgress themselves, since it is called from the thread of Run only.
bool CStructureRun::stopWanted(IProgress& aProgress)
{
    if (aProgress.CancelRequested())
        m_stopRequested.store(true);
    return m_stopRequested.load();
}

void CStructureRun::run(IProgress& aProgress)
{
    logLine(kRunning);
    // A stored count that is negative or larger than the node array would lead to indexes outside
    // the array, so it is limited to what is there.
    const int nodes = std::clamp(m_record.nodeCount, 0, m_record.nodes.GetSize());
    aProgress.Start(std::max(nodes - 1, 0), CString());

    CMetal metal;
    metal.SetDrawLists(false);  // nobody draws the graphs of the nodes
    prepareSteel(metal);

    int threads = m_threadCount > 0 ? m_threadCount : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which becomes 1 here. More threads than nodes would have
    // nothing to do.
    threads = std::clamp(threads, 1, std::max(nodes, 1));

    bool ended = false;  // by an error or a stop
    if (threads == 1)
    {
        for (int i = 0; i < nodes && !ended; ++i)
        {
            aProgress.SetPosition(i);
            SNodeResult result;
            try
            {
                computeNode(i, metal, result);
            }
            catch (const std::exception& e)
            {
                result.failure = e.what();
            }
            // The node is committed before the stop is looked at, so a stop keeps the node just
            // calculated. After an ending error the stop is not asked for.
            ended = !commitNode(i, result) || stopWanted(aProgress);
        }
    }
    else
        ended = !runParallel(nodes, threads, aProgress);

    if (ended)
    {
        // reportError has already set kFailed for an ending code; any other early end is a stop.
        // The rounding and the result flags are skipped in both cases, so the record is then only
        // partly updated.
        if (m_outcome.load() != Outcome::kFailed)
            m_outcome.store(Outcome::kStopped);
        return;
    }
    if (m_allAboveAc)
        reportError(kCurveCalcAllAboveAc);
    if (nodes == 0)
        reportError(kCurveCalcNoNodes);
    // The rounding has to come before the flags, which test the shares for being above 0. A
    // ferrite share of 0.1 rounds to 0 and, unless the correction of the sum raises it, does not
    // count as ferrite. finish comes last because it sets hasAustenite anew from the reported
    // codes.
    RoundStructureResults(m_record, nodes);
    setResultFlags(nodes);
    finish();
    aProgress.End();
}

// Starts aThreads helpers that take node numbers from a shared counter, while the calling thread
// waits for node 0, 1, 2 and so on and commits each one. A node that is ready early stays in its
// slot of results until its turn.
bool CStructureRun::runParallel(int aNodes, int aThreads, IProgress& aProgress)
{
    std::vector<SNodeResult> results(static_cast<std::size_t>(aNodes));
    std::vector<char>        ready(static_cast<std::size_t>(aNodes), 0);
    std::mutex               lock;
    std::condition_variable  changed;
    std::atomic<int>         next{0};
    std::atomic<bool>        quit{false};
    // Guarded by lock, like ready. It tells the committing thread when nobody is left who could
    // still deliver a node.
    int                      helpersLeft = aThreads;

    auto helper = [&] {
        CMetal metal;
        metal.SetDrawLists(false);
        for (;;)
        {
            const int i = next.fetch_add(1);
            // Checked after a number is taken and before the calculation starts, so a node once
            // begun is finished and marked ready, while a number taken after a stop stays undone.
            if (i >= aNodes || quit.load() || m_stopRequested.load())
                break;
            SNodeResult& result = results[static_cast<std::size_t>(i)];
            try
            {
                computeNode(i, metal, result);
            }
            catch (const std::exception& e)
            {
                result.failure = e.what();
            }
            catch (...)
            {
                result.failure = "unknown error";
            }
            std::lock_guard guard(lock);
            // The slot in results is written without the lock. Setting the mark under the lock is
            // what makes the finished slot visible to the committing thread, which reads it only
            // after seeing the mark.
            ready[static_cast<std::size_t>(i)] = 1;
            changed.notify_all();
        }
        std::lock_guard guard(lock);
        --helpersLeft;
        changed.notify_all();
    };

    // The helpers are joined on every way out, an exception of the committing thread included.
    struct SJoiner
    {
        std::vector<std::thread>& threads;
        std::atomic<bool>&        quit;
        ~SJoiner()
        {
            quit.store(true);
            for (std::thread& t : threads)
                if (t.joinable())
                    t.join();
        }
    };
    std::vector<std::thread> helpers;
    // Declared after the thread vector and the shared locals, so it is destroyed first. The
    // helpers are joined while all they refer to still exists, and no joinable std::thread reaches
    // its destructor, which would end the program.
    SJoiner                  joiner{helpers, quit};
    for (int t = 0; t < aThreads; ++t)
        helpers.emplace_back(helper);

    for (int i = 0; i < aNodes; ++i)
    {
        aProgress.SetPosition(i);
        {
            std::unique_lock guard(lock);
            while (!ready[static_cast<std::size_t>(i)] && helpersLeft > 0)
            {
                if (changed.wait_for(guard, kCancelPoll) == std::cv_status::timeout)
                {
                    // The lock is released while the progress display is asked, so helpers can
                    // deliver meanwhile. The answer is not needed here: on a stop the helpers
                    // leave, and the loop ends through ready or helpersLeft.
                    guard.unlock();
                    stopWanted(aProgress);
                    guard.lock();
                }
            }
            // Helpers leave nodes undone only when asked to stop.
            if (!ready[static_cast<std::size_t>(i)])
                return false;
        }
        if (!commitNode(i, results[static_cast<std::size_t>(i)]) || stopWanted(aProgress))
            return false;
        results[static_cast<std::size_t>(i)] = SNodeResult();
    }
    return true;
}

void RoundStructureResults(C2DFEMProject25& aRecord, int aNodes)
{
    // The tempered hardness values are only collected in the node loop, because their grid depends
    // on the lowest and highest value over all nodes.
    std::vector<double*> temperedHV, temperedHB, temperedHRC, temperedHSH;
    for (int i = 0; i < aNodes; ++i)
    {
        C2DNode& node = *aRecord.nodes[i];
        roundValue(node.quench.HV, 0.0, 1200.0 * 0.0001);
        roundValue(node.quench.HB, 0.0, 1000.0 * 0.0001);
        roundValue(node.quench.HRC, 0.0, 100.0 * 0.0001);
        roundValue(node.quench.HSH, 0.0, 120.0 * 0.0001);
        for (SMechProperties* mech : {&node.quench, &node.temper})
        {
            roundValue(mech->Rm, 0.0, 3000.0 * 0.0001);
            roundValue(mech->Re, 0.0, 2500.0 * 0.0001);
        }
        roundShares(node.shares);
        temperedHV.push_back(&node.temper.HV);
        temperedHB.push_back(&node.temper.HB);
        temperedHRC.push_back(&node.temper.HRC);
        temperedHSH.push_back(&node.temper.HSH);
    }
    for (std::vector<double*>* values : {&temperedHV, &temperedHB, &temperedHRC, &temperedHSH})
        roundSpread(*values);
}

void CStructureRun::setResultFlags(int aNodes)
{
    C2DFEMProject25& r = m_record;
    r.hasQuenchResults = 1;
    // Only the two known tempering modes count. If even one node reported that tempering has no
    // effect, the flag is taken back below for the whole record.
    r.hasTemperResults = r.temperMode == C2DFEMProject25::kSimpleTempering ||
                                 r.temperMode == C2DFEMProject25::kRegimeTempering
                             ? 1
                             : 0;
    if (r.temperMode == C2DFEMProject25::kSimpleTempering)
        CCoolingCurve25::MakeGenericTemperingCurve(r.temperTime, r.temperTemperature, r.temperRegime);
    else if (r.temperMode == C2DFEMProject25::kRegimeTempering && m_regime)
    {
        r.regimeName = m_regime->name;
        r.temperRegime = *m_regime;
    }
    if (m_noTemperEffect)
        r.hasTemperResults = 0;
    // Notes the tempering settings these results were calculated with, apart from the settings
    // themselves.
    r.resultTemperTime = r.temperTime;
    r.resultTemperTemperature = r.temperTemperature;
    r.resultTemperMode = r.temperMode;
    r.resultRegimeIndex = r.regimeIndex;

    // Collects the highest share of each phase over the nodes, so a phase counts as present when a
    // single node contains it.
    SNodeShares any;
    for (int i = 0; i < aNodes; ++i)
    {
        const SNodeShares& s = r.nodes[i]->shares;
        any.XF = std::max(any.XF, s.XF);
        any.XP = std::max(any.XP, s.XP);
        any.XB = std::max(any.XB, s.XB);
        any.XM = std::max(any.XM, s.XM);
        any.XA = std::max(any.XA, s.XA);
    }
    r.hasFerrite = any.XF > 0.0;
    r.hasPearlite = any.XP > 0.0;
    r.hasBainite = any.XB > 0.0;
    r.hasMartensite = any.XM > 0.0;
    r.hasAustenite = any.XA > 0.0;
}

void CStructureRun::finish()
{
    C2DFEMProject25& r = m_record;
    r.resultsValid = 1;
    std::uint32_t line = kAllDone;
    // The order of the tests matters: a run without usable curves has no results to announce, even
    // if another flag is set as well. Much austenite comes next, because then only the shares are
    // announced as done.
    if (m_allAboveReported || m_noNodesReported)
    {
        line = kNoResults;
        r.hasAustenite = 0;
    }
    else if (m_muchAustenite)
    {
        line = kSharesDone;
        r.hasAustenite = 1;
    }
    else
        r.hasAustenite = m_someAustenite ? 1 : 0;
    {
        std::lock_guard lock(m_logLock);
        // Changed before the last line is logged, since logLine passes the current caption to the
        // listener together with the line.
        m_buttonText = kOkButton;
    }
    m_outcome.store(Outcome::kFinished);
    logLine(line);
}

bool CInlineStructureRunHost::Execute(CStructureRun& aRun)
{
    CNullProgress none;
    aRun.SetThreadCount(m_threads);
    aRun.Run(m_progress ? *m_progress : none);
    return aRun.GetOutcome() == CStructureRun::Outcome::kFinished;
}
