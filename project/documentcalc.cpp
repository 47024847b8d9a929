// The document's calculations of the metallurgical model: one cooling curve at a time with the
// messages of its result codes, the structure and property run over the current 2D
// calculation, and the body means and node curves the result views read.
#include "project/document.h"

#include "project/bodies/bodymeans.h"
#include "project/curvecalc.h"
#include "project/structurerun.h"

#include <chrono>

namespace
{
constexpr std::uint32_t kRepeatRun = 3402;  // "Vlastnosti oceli ani podmínky popouštění nebyly změněny! …"
} // namespace

void CDurenoxDoc::showCalcMessage(const SCurveCalcMessage& aMessage, int aShowMessages)
{
    if (aMessage.id != 0 && (aShowMessages || aMessage.always))
        showMessage(aMessage.id, aMessage.icon, aMessage.args);
}

int CDurenoxDoc::currentMechOption() const
{
    return temperingCurves.GetAt(config.currentSteel)->useEditedCurves;
}

int CDurenoxDoc::CheckChemistry(const SMetContext& aContext)
{
    SCurveCalcMessage message;
    const int         code = CheckSteelChemistry(aContext, message);
    showCalcMessage(message, 1);
    return code;
}

int CDurenoxDoc::CalcQuench(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                            const CCoolingCurve25* aCurve, int aKeepLines, int aShowMessages, int* aErrorOut,
                            SCurveCalcMessage* aMessage)
{
    const int         mechOption = currentMechOption();
    int               errorCode = 0;
    SCurveCalcMessage message;
    const int code = QuenchOneCurve(aMetal, aMetalurg, aCorrections, aCurve, aKeepLines, mechOption, errorCode, message);
    if (aErrorOut)
        *aErrorOut = errorCode;
    showCalcMessage(message, aShowMessages);
    if (aMessage)
        *aMessage = message;
    return code;
}

int CDurenoxDoc::CalcTemper(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                            const CTemperingCurve20* aRegime, double aXF, double aXP, double aXB, double aXM,
                            int aShowMessages, int* aErrorOut, SCurveCalcMessage* aMessage)
{
    const int mechOption = currentMechOption();
    int       errorCode = aErrorOut ? *aErrorOut : 0;
    // A new buffer for every run, in the scale the result table shows it in.
    detailBuffer = std::make_unique<TemperTable9>();
    detailBufferScale = config.hardnessScale;
    const double      shares[4] = {aXF, aXP, aXB, aXM};
    SCurveCalcMessage message;
    const int         code = TemperOneCurve(aMetal, aMetalurg, aCorrections, aRegime, shares, mechOption,
                                            *detailBuffer, errorCode, message);
    if (aErrorOut)
        *aErrorOut = errorCode;
    showCalcMessage(message, aShowMessages);
    if (aMessage)
        *aMessage = message;
    return code;
}

int CDurenoxDoc::RunStructureCalculation(IStructureRunHost& aHost)
{
    if (config.currentBody < 0 || config.currentBody >= projects.GetSize())
        return 0;
    C2DFEMProject25&        record = *projects[config.currentBody];
    const CTemperingCurves& steelCurves = *temperingCurves.GetAt(config.currentSteel);
    // The run tempers as the body page shows the record: a regime tempering in a project
    // without regimes is none.
    const STemperingChoice   tempering = TemperingOf(record, regimes);
    const CTemperingCurve20* regime = nullptr;

    // The current steel's data go with the run unless the record's results are still theirs
    // and the user does not want them again; records of other sources keep their own.
    const bool          own = record.source == C2DFEMProject25::kOwnCalculation;
    const bool          takesSteel = own || record.source == C2DFEMProject25::kFluxImport ||
                             record.source == C2DFEMProject25::kFormingImport;
    const CCorrections& steelCorrections = *corrections.GetAt(config.currentSteel);
    if (tempering.mode == C2DFEMProject25::kSimpleTempering || tempering.mode == C2DFEMProject25::kRegimeTempering)
    {
        // A stored tempering the curve runs refuse is refused here too, before anything is
        // computed; a regime that is gone is the run's to report in its log.
        CTemperingCurve20 generic;
        int               refusal = kCurveCalcOk;
        SCurveCalcMessage message;
        regime = temperingCurveOf(record, takesSteel ? metalurg : record.metalurg, generic, refusal, message);
        if (refusal == kCurveCalcBadRegime)
        {
            showCalcMessage(message, 1);
            return 0;
        }
        if (tempering.mode != C2DFEMProject25::kRegimeTempering)
            regime = nullptr;  // the run makes its own curve of the time and temperature
    }
    if (takesSteel)
    {
        const bool steelChanged = !record.hasQuenchResults || record.metalurg.DiffersFrom(metalurg) ||
                                  record.corrections != steelCorrections;
        const bool temperingChanged =
            tempering.mode != record.resultTemperMode ||
            (tempering.mode == C2DFEMProject25::kSimpleTempering &&
             (record.temperTime != record.resultTemperTime ||
              record.temperTemperature != record.resultTemperTemperature)) ||
            (tempering.mode == C2DFEMProject25::kRegimeTempering && record.regimeIndex != record.resultRegimeIndex);
        if (!steelChanged && !temperingChanged &&
            (m_prompt ? *m_prompt : Prompts()).Prompt(kRepeatRun, PromptButtons::YesNo, PromptIcon::Question) !=
                PromptAnswer::Yes)
            return 0;
    }

    CStructureRun run(record, regime, steelCurves.useEditedCurves, &steelCurves);
    run.UseTemperMode(tempering.mode);
    if (takesSteel)
        run.UseSteel(metalurg, own ? &steelCorrections : nullptr);  // imports keep their corrections

    // Every window of the old results goes before the run replaces them; a run refused above
    // leaves them open.
    closeOldResultWindows();
    if (!aHost.Execute(run) || run.GetOutcome() != CStructureRun::Outcome::kFinished)
        return 0;
    const std::int32_t storedMode = record.temperMode;
    record = run.GetRecord();  // the document's record keeps its own time steps
    record.temperMode = storedMode;  // the user's choice stays as stored; the results name the mode applied
    record.timeStamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    SetModifiedFlag();
    return 1;
}

double CDurenoxDoc::GetBodyMeanProperty0(const C2DFEMProject25& aRecord)
{
    return GetBodyMeanProperty(aRecord, kBodyMeanHV);
}

double CDurenoxDoc::GetBodyMeanProperty1(const C2DFEMProject25& aRecord)
{
    return GetBodyMeanProperty(aRecord, kBodyMeanHB);
}

double CDurenoxDoc::GetBodyMeanProperty2(const C2DFEMProject25& aRecord)
{
    return GetBodyMeanProperty(aRecord, kBodyMeanHRC);
}

double CDurenoxDoc::GetBodyMeanProperty3(const C2DFEMProject25& aRecord)
{
    return GetBodyMeanProperty(aRecord, kBodyMeanHSH);
}

double CDurenoxDoc::GetBodyMeanProperty4(const C2DFEMProject25& aRecord)
{
    return GetBodyMeanProperty(aRecord, kBodyMeanRm);
}

double CDurenoxDoc::GetBodyMeanProperty5(const C2DFEMProject25& aRecord)
{
    return GetBodyMeanProperty(aRecord, kBodyMeanRe);
}

int CDurenoxDoc::CoolingCurveFromNodes(const C2DFEMProject25& aRecord, int aI, int aJ, double aWeight,
                                       CCoolingCurve25& aCurve)
{
    return ::CoolingCurveFromNodes(aRecord, aI, aJ, aWeight, aCurve);
}
