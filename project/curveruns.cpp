// Single-curve runs of the document: one cooling curve quenched and tempered with the current
// steel or with the steel of a 2D calculation, shown in the curve result or body-point window.
#include "project/document.h"

#include "platform/exceptions.h"
#include "project/curvecalc.h"
#include "project/resultwindows.h"

#include <iterator>

namespace
{
constexpr std::uint32_t kNoRegime = 3344;  // "Nezadaná popouštěcí křivka!"

/// A quench run counts as shown when it gave properties or shares to look at.
bool countsAsShown(int aCode)
{
    // Retained austenite above 25 % (-17) leaves no properties, yet the phase shares exist, so the
    // result still counts. Every other code, the model's own 1 to 299 included, counts as nothing
    // to look at.
    return aCode == kCurveCalcOk || aCode == kCurveCalcSomeAustenite || aCode == kCurveCalcMuchAustenite;
}

/// The numbers a single-curve run left in aContext, as its report entry shows them.
SCurveResultNumbers curveNumbersOf(const SMetContext& aContext)
{
    const SMechProperties& q = aContext.MechQuench;
    const SMechProperties& t = aContext.MechTemper;
    SCurveResultNumbers    numbers;
    numbers.shares = {aContext.XF, aContext.XP, aContext.XB, aContext.XM, aContext.XA};
    numbers.temperatures = {aContext.Ac3, aContext.Ac1, aContext.Ar3, aContext.Ar1};
    numbers.quenched = {q.HV, q.HB, q.HRC, q.HSH, q.Re, q.Rm};
    numbers.tempered = {t.HV, t.HB, t.HRC, t.HSH, t.Re, t.Rm, t.KCV};
    // The tempered numbers are copied whether or not a tempering ran, so readers must test this
    // flag before using them. A zero in either field is enough to clear it.
    numbers.hasTempering = aContext.TAPO != 0.0 && aContext.TPO != 0.0;
    return numbers;
}
} // namespace

const CTemperingCurve20* CDurenoxDoc::temperingCurveOf(const CCoolingCurve25& aCurve, CTemperingCurve20& aGeneric,
                                                       int& aRefusal, SCurveCalcMessage& aMessage) const
{
    // The upper temperature limit comes from the working steel's context as it stands at this
    // call. RecalcTemperingCondition gets here before its own quench, and an Ac1 not above 0 sets
    // no limit.
    return temperingCurveOf(TemperingOf(aCurve, regimes), aCurve.temperTime, aCurve.temperTemperature,
                            metalurg.GetContext()->Ac1, aGeneric, aRefusal, aMessage);
}

const CTemperingCurve20* CDurenoxDoc::temperingCurveOf(const C2DFEMProject25& aRecord, const CMetalurg& aSteel,
                                                       CTemperingCurve20& aGeneric, int& aRefusal,
                                                       SCurveCalcMessage& aMessage) const
{
    // The steel is a separate argument, so a caller can have the limit taken from another steel
    // object than the one stored in the record.
    return temperingCurveOf(TemperingOf(aRecord, regimes), aRecord.temperTime, aRecord.temperTemperature,
                            aSteel.GetContext()->Ac1, aGeneric, aRefusal, aMessage);
}

// Common end of both overloads. The result is null with aRefusal and aMessage set, or points
// either to the caller's aGeneric or to a regime the document keeps, so it must not outlive either
// and is not to be deleted. A choice without tempering gets no branch of its own: with index -1 it
// ends as kCurveCalcNoRegime, which is why callers look at the mode first.
const CTemperingCurve20* CDurenoxDoc::temperingCurveOf(const STemperingChoice& aChoice, double aHours,
                                                       double aTemperatureC, double aAc1C,
                                                       CTemperingCurve20& aGeneric, int& aRefusal,
                                                       SCurveCalcMessage& aMessage) const
{
    aRefusal = kCurveCalcOk;
    aMessage = {};
    if (aChoice.mode == CCoolingCurve20::kSimpleTempering)
    {
        // The pages check what is typed; a stored value they would refuse is refused here,
        // where every run passes.
        aRefusal = CheckTemperingByTime(aHours, aTemperatureC, aAc1C, temperatureUnit(), aMessage);
        // For example, 0.04 h is 2.4 minutes, below the 3 minute limit: the code is -13, the
        // message 3529, and aGeneric is left unfilled.
        if (aRefusal != kCurveCalcOk)
            return nullptr;
        CCoolingCurve25::MakeGenericTemperingCurve(aHours, aTemperatureC, aGeneric);
        return &aGeneric;
    }
    // A negative index means that no regime was found, and a slot of the list can itself be null,
    // so both are tested before the pointer is handed out.
    if (aChoice.regimeIndex >= 0 && regimes[aChoice.regimeIndex])
        return regimes[aChoice.regimeIndex];
    // A regime deleted after the curve chose it, or an index past the list: no tempering curve.
    aRefusal = kCurveCalcNoRegime;
    aMessage.id = kNoRegime;
    return nullptr;
}

void CDurenoxDoc::updateAllViews()
{
    // Without views there is nothing to refresh, so the runs may call this unconditionally.
    if (m_views)
        m_views->UpdateViews();
}

void CDurenoxDoc::showCurveResult(bool aShown, std::shared_ptr<const SCurveRun> aRun)
{
    // quenchResult says that a calculation gave something, quenchShown that a window displays it.
    // Without result windows both shown flags stay 0, so a change in the curve or hardness combo
    // does not start a recalculation on their account.
    quenchShown = aShown && m_resultWindows && quenchResult ? 1 : 0;
    temperShown = aShown && m_resultWindows && temperResult ? 1 : 0;
    if (!m_resultWindows)
        return;
    if (aShown)
        m_resultWindows->ShowCurveResult({config.currentCoolingCurve, muchAustenite != 0, std::move(aRun)});
    else if (m_resultWindows->IsOpen(ResultViewKind::CurveResult))
        m_resultWindows->Close(ResultViewKind::CurveResult);
}

// Takes a snapshot of the run just finished, so that its window and report entry do not depend on
// later edits. It reads the working steel, the diagram lists and temperResult, so it must be
// called after the run and before anything resets or recalculates them. aIndex must name an
// existing curve, which is dereferenced below.
std::shared_ptr<SCurveRun> CDurenoxDoc::TakeCurveRun(int aIndex, const SResultTempering& aTempering) const
{
    auto run = std::make_shared<SCurveRun>();
    run->steel.Copy(metalurg);
    // The context's tempering tables point into the working data's, which the steel page fills
    // again: the run keeps its own.
    SMetContext& context = *run->steel.GetContext();
    for (std::size_t slot = 0; slot < std::size(context.TemperTables); ++slot)
    {
        STemperTable&             table = context.TemperTables[slot];
        std::vector<STablePoint>& points = run->tables.slots[slot];
        if (table.TablePoints && table.TableCount > 0)
            points.assign(table.TablePoints, table.TablePoints + table.TableCount);
        // The copied context is redirected to the run's own vector, which must not be resized
        // afterwards or this pointer would dangle. The count follows the vector: a null table with
        // a count of 5 ends as null and 0.
        table.TablePoints = points.empty() ? nullptr : points.data();
        table.TableCount = static_cast<int>(points.size());
    }
    // The cooling curve the context was calculated along belongs to the run that is over.
    context.Points = nullptr;
    // Pointer and count are cleared together, so a loop over the count can never follow the null
    // pointer.
    context.PointCount = 0;
    for (const CMetal::ListArray* lists : {&metal.QuenchDiagramLists, &metal.QuenchAcLists})
    {
        // The address of the source list array decides which array of the run receives the copy; a
        // third array in the loop would need its own case here.
        CMetal::ListArray& copy = lists == &metal.QuenchDiagramLists ? run->metal.QuenchDiagramLists
                                                                     : run->metal.QuenchAcLists;
        for (const std::unique_ptr<CMetal::PointList>& list : *lists)
        {
            // A missing list becomes an empty one instead of being skipped, so each list keeps its
            // position in the array.
            auto points = std::make_unique<CMetal::PointList>();
            if (list)
                for (int i = 0; i < list->GetSize(); ++i)
                    points->Add(std::make_unique<C2DPoint>(*list->GetAt(i)));
            copy.push_back(std::move(points));
        }
    }
    // Null entries become default curves, because run->curve below is an index into this list and
    // skipping one would shift it.
    for (const auto& curve : curves)
        run->curves.push_back(curve ? *curve : CCoolingCurve25());
    run->curve = aIndex;
    // Regimes keep their positions for the same reason: a tempering choice refers to them by
    // index.
    for (const auto& regime : regimes)
        run->regimes.push_back(regime ? *regime : CTemperingCurve20());
    run->tempered = temperResult != 0;
    const int steel = config.currentSteel;
    // Without a valid current steel the chemistry, corrections and tempering curve option keep
    // their defaults. Steels and corrections are parallel lists read with the same index.
    if (steel >= 0 && steel < steels.GetSize())
    {
        run->chemistry = *steels[steel];
        run->corrections = *corrections.GetAt(steel);
        run->ownTemperingCurves = currentMechOption();
    }
    run->reportSteel = DescribeSteel(run->chemistry, context.MetalurgType);
    const CCoolingCurve25& curve = *curves.GetAt(aIndex);
    run->entry = {aTempering, {curve.name, curve.note}, curveNumbersOf(context)};
    return run;
}

int CDurenoxDoc::QuenchCurve(CMetalurg& aMetalurg, const CCorrections& aCorrections, const CCoolingCurve25* aCurve,
                             int aKeepLines)
{
    // The flags are cleared before the calculation, so a failed run or an exception cannot leave
    // those of an earlier run standing.
    quenchResult = temperResult = muchAustenite = 0;
    const int code = CalcQuench(metal, aMetalurg, aCorrections, aCurve, aKeepLines, 1);
    quenchResult = countsAsShown(code) ? 1 : 0;
    muchAustenite = code == kCurveCalcMuchAustenite ? 1 : 0;
    return code;
}

// The outcome is reported through quenchResult, temperResult and muchAustenite, not by a return
// value. If aNoTemper is given, it receives the message left by the run whenever no tempering came
// out of it.
void CDurenoxDoc::QuenchAndTemperCurve(CMetalurg& aMetalurg, const CCorrections& aCorrections,
                                       const CCoolingCurve25* aCurve, const CTemperingCurve20* aRegime,
                                       int aKeepLines, SCurveCalcMessage* aNoTemper)
{
    SCurveCalcMessage message;
    if (aNoTemper)
        *aNoTemper = {};
    // This return comes before the flags are cleared, so a null curve or regime leaves the
    // previous run's flags as they were.
    if (!aCurve || !aRegime)
        return;
    quenchResult = temperResult = muchAustenite = 0;
    int        errorOut = 0;
    const int  code = CalcQuench(metal, aMetalurg, aCorrections, aCurve, aKeepLines, 1, &errorOut, &message);
    const bool shown = countsAsShown(code);
    quenchResult = shown ? 1 : 0;
    muchAustenite = code == kCurveCalcMuchAustenite ? 1 : 0;
    // The quench may report -17 only through errorOut while returning another code, so both are
    // tested. Above 25 % retained austenite there are no quenched properties and tempering is not
    // tried.
    if (shown && code != kCurveCalcMuchAustenite && errorOut != kCurveCalcMuchAustenite)
    {
        const SMetContext& c = *aMetalurg.GetContext();
        // Tempering starts from the shares the quench has just left in the same context, so
        // nothing may recalculate that context in between. Any code but 0 leaves the quench result
        // standing alone.
        if (CalcTemper(metal, aMetalurg, aCorrections, aRegime, c.XF, c.XP, c.XB, c.XM, 1, &errorOut, &message) == 0)
            temperResult = 1;
    }
    if (aNoTemper && !temperResult)
        *aNoTemper = message;
}

// Works on its own CMetal and a steel copy, so neither the document's working steel nor its
// diagram changes. The three result flags are still the document's and are overwritten.
int CDurenoxDoc::QuenchBodyPoint(const C2DFEMProject25& aRecord, const CCoolingCurve25& aCurve)
{
    quenchResult = temperResult = muchAustenite = 0;
    // The record's steel is worked on in a copy: its stored results stay as the run made them.
    auto steelCopy = std::make_shared<CMetalurg>();
    CMetalurg& steel = *steelCopy;
    steel.Copy(aRecord.metalurg);
    auto       pointMetal = std::make_unique<CMetal>();
    const int  code = CalcQuench(*pointMetal, steel, aRecord.corrections, &aCurve, 0, 1);
    const bool shown = countsAsShown(code);
    quenchResult = shown ? 1 : 0;
    muchAustenite = code == kCurveCalcMuchAustenite ? 1 : 0;
    if (m_resultWindows)
    {
        // The window takes over the metal and the steel copy, so neither may be used after this
        // call. The record is passed by address.
        if (shown)
            m_resultWindows->ShowBodyPointResult({muchAustenite != 0, config.hardnessScale, aCurve, true, &aRecord,
                                                  false, std::move(pointMetal), std::move(steelCopy)});
        else if (m_resultWindows->IsOpen(ResultViewKind::BodyPoint))
            m_resultWindows->Close(ResultViewKind::BodyPoint);
    }
    updateAllViews();
    return code;
}

void CDurenoxDoc::QuenchAndTemperBodyPoint(const C2DFEMProject25& aRecord, const CCoolingCurve25& aCurve,
                                           const CTemperingCurve20* aRegime)
{
    // A null regime leaves flags and window untouched; CalcTemperingCondition deals with that case
    // itself before calling.
    if (!aRegime)
        return;
    quenchResult = temperResult = muchAustenite = 0;
    auto steelCopy = std::make_shared<CMetalurg>();
    CMetalurg& steel = *steelCopy;
    steel.Copy(aRecord.metalurg);
    auto       pointMetal = std::make_unique<CMetal>();
    int        errorOut = 0;
    const int  code = CalcQuench(*pointMetal, steel, aRecord.corrections, &aCurve, 0, 1, &errorOut);
    const bool shown = countsAsShown(code);
    quenchResult = shown ? 1 : 0;
    muchAustenite = code == kCurveCalcMuchAustenite ? 1 : 0;
    if (shown && code != kCurveCalcMuchAustenite && errorOut != kCurveCalcMuchAustenite)
    {
        const SMetContext& c = *steel.GetContext();
        // If this fails, temperResult stays 0 and the window below still opens with the quench
        // alone.
        if (CalcTemper(*pointMetal, steel, aRecord.corrections, aRegime, c.XF, c.XP, c.XB, c.XM, 1, &errorOut) == 0)
            temperResult = 1;
    }
    if (m_resultWindows)
    {
        if (shown)
            m_resultWindows->ShowBodyPointResult({muchAustenite != 0, config.hardnessScale, aCurve, true, &aRecord,
                                                  temperResult != 0, std::move(pointMetal), std::move(steelCopy)});
        else if (m_resultWindows->IsOpen(ResultViewKind::BodyPoint))
            m_resultWindows->Close(ResultViewKind::BodyPoint);
    }
    updateAllViews();
}

// Only a curve without tempering returns the code of its quench. The tempered runs return 0
// whatever their outcome, so callers must read quenchResult and temperResult to learn it.
int CDurenoxDoc::CalcTemperingCondition(const C2DFEMProject25& aRecord, const CCoolingCurve25& aCurve,
                                        const CTemperingCurve20* aRegime)
{
    switch (aCurve.temperMode)
    {
    case CCoolingCurve20::kNoTempering: return QuenchBodyPoint(aRecord, aCurve);
    case CCoolingCurve20::kSimpleTempering:
    {
        CTemperingCurve20 generic;
        aCurve.MakeGenericTemperingCurve(generic);
        QuenchAndTemperBodyPoint(aRecord, aCurve, &generic);
        return 0;
    }
    case CCoolingCurve20::kRegimeTempering:
        if (!aRegime)
        {
            showMessage(kNoRegime, PromptIcon::None);
            // Flags and window are cleared so that an earlier point's result is not taken for this
            // one.
            quenchResult = temperResult = muchAustenite = 0;
            if (m_resultWindows && m_resultWindows->IsOpen(ResultViewKind::BodyPoint))
                m_resultWindows->Close(ResultViewKind::BodyPoint);
            return kCurveCalcNoRegime;
        }
        QuenchAndTemperBodyPoint(aRecord, aCurve, aRegime);
        return 0;
    // An unknown mode is returned less 2, so a stored 9 would give 7, and the flags and window
    // stay as they were.
    default: return aCurve.temperMode - 2;
    }
}

// With aReturnOnly no window is opened, closed or refreshed and the caller reads the working
// context, although messages may still appear. aIndex and the current steel must both be valid.
int CDurenoxDoc::RecalcTemperingCondition(bool aReturnOnly, int aIndex, SCurveCalcMessage* aNoTemper)
{
    const CCoolingCurve25* curve = curves.GetAt(aIndex);
    const CCorrections&    steelCorrections = *corrections.GetAt(config.currentSteel);
    // A diagram edited by the user is kept: its lines are not recalculated by the quench.
    const int              keepLines = metalurg.GetUseEditedDiagram();
    if (aNoTemper)
        *aNoTemper = {};
    // The run's own tempering is taken now, with the curve's name and the result's numbers
    // (TakeCurveRun): the curve, the selection, the regimes and the working steel data may
    // change after it.
    SResultTempering tempering;
    const int        mode = TemperingOf(*curve, regimes).mode;
    if (mode == CCoolingCurve20::kNoTempering)
    {
        const int code = QuenchCurve(metalurg, steelCorrections, curve, keepLines);
        tempering.mode = mode;
        if (!aReturnOnly)
        {
            // The snapshot is taken only when there is a result, and after the quench, because it
            // copies the working data the quench has just filled.
            showCurveResult(quenchResult != 0, quenchResult ? TakeCurveRun(aIndex, tempering) : nullptr);
            updateAllViews();
        }
        return code;
    }
    if (mode != CCoolingCurve20::kSimpleTempering && mode != CCoolingCurve20::kRegimeTempering)
        return mode - 2;

    // Declared out here because regime may point to it and is used until the run is recorded.
    CTemperingCurve20        generic;
    int                      refusal = kCurveCalcOk;
    SCurveCalcMessage        message;
    const CTemperingCurve20* regime = temperingCurveOf(*curve, generic, refusal, message);
    if (regime)
    {
        QuenchAndTemperCurve(metalurg, steelCorrections, curve, regime, keepLines, aNoTemper);
        // The time and temperature are the run's only when it tempered by them; a regime is
        // named by its name and note.
        tempering.mode = mode;
        if (mode == CCoolingCurve20::kSimpleTempering)
        {
            tempering.hours = curve->temperTime;
            tempering.temperatureC = curve->temperTemperature;
        }
        else
        {
            // Name and note are copied, since the regime may be renamed or deleted while the
            // result is still on show.
            tempering.regimeName = regime->name;
            tempering.regimeNote = regime->note;
        }
        if (!aReturnOnly)
        {
            // tempering records what was asked for; whether it succeeded is told by the run's
            // tempered flag, taken from temperResult.
            showCurveResult(quenchResult != 0, quenchResult ? TakeCurveRun(aIndex, tempering) : nullptr);
            updateAllViews();
        }
        return 0;
    }
    showCalcMessage(message, 1);
    if (aNoTemper)
        *aNoTemper = message;
    if (aReturnOnly)
    {
        // The quench stands without the tempering: the caller reads it from the context.
        QuenchCurve(metalurg, steelCorrections, curve, keepLines);
        // The refusal is returned rather than the quench's code, so the caller checks quenchResult
        // to see whether the context holds a usable quench.
        return refusal;
    }
    // No result of another tempering stays on show.
    quenchResult = temperResult = muchAustenite = 0;
    // Closes the curve window if it is open and clears both shown flags.
    showCurveResult(false);
    updateAllViews();
    return refusal;
}
