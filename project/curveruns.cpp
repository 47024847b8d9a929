// Single-curve runs of the document: one cooling curve quenched and tempered with the current
// steel or with the steel of a 2D calculation, shown in the curve result or body-point window.
#include "project/document.h"

#include "platform/exceptions.h"
#include "project/curvecalc.h"
#include "project/resultwindows.h"

namespace
{
constexpr std::uint32_t kNoRegime = 3130;  // "Nesprávná ochlazovací křivka !"

/// A quench run counts as shown when it gave properties or shares to look at.
bool countsAsShown(int aCode)
{
    return aCode == kCurveCalcOk || aCode == kCurveCalcSomeAustenite || aCode == kCurveCalcMuchAustenite;
}
} // namespace

const CTemperingCurve20* CDurenoxDoc::regimeAt(int aIndex, bool aShowMessage)
{
    if (aIndex >= 0 && aIndex < regimes.GetSize() && regimes[aIndex])
        return regimes[aIndex];
    // A regime deleted after the curve chose it: the run has no tempering curve.
    if (aShowMessage)
        showMessage(kNoRegime, PromptIcon::None);
    return nullptr;
}

void CDurenoxDoc::updateAllViews()
{
    if (m_views)
        m_views->UpdateViews();
}

void CDurenoxDoc::showCurveResult(bool aShown)
{
    quenchShown = aShown && m_resultWindows && quenchResult ? 1 : 0;
    temperShown = aShown && m_resultWindows && temperResult ? 1 : 0;
    if (!m_resultWindows)
        return;
    if (aShown)
        m_resultWindows->ShowCurveResult({config.currentCoolingCurve, muchAustenite != 0});
    else if (m_resultWindows->IsOpen(ResultViewKind::CurveResult))
        m_resultWindows->Close(ResultViewKind::CurveResult);
}

int CDurenoxDoc::QuenchCurve(bool aReturnOnly, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                             const CCoolingCurve25* aCurve, int aKeepLines)
{
    quenchResult = temperResult = muchAustenite = 0;
    const int code = CalcQuench(metal, aMetalurg, aCorrections, aCurve, aKeepLines, 1);
    const bool shown = countsAsShown(code);
    quenchResult = shown ? 1 : 0;
    muchAustenite = code == kCurveCalcMuchAustenite ? 1 : 0;
    if (aReturnOnly)
        return code;
    showCurveResult(shown);
    updateAllViews();
    return code;
}

void CDurenoxDoc::QuenchAndTemperCurve(bool aReturnOnly, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                                       const CCoolingCurve25* aCurve, const CTemperingCurve20* aRegime,
                                       int aKeepLines)
{
    if (!aCurve || !aRegime)
        return;
    quenchResult = temperResult = muchAustenite = 0;
    int        errorOut = 0;
    const int  code = CalcQuench(metal, aMetalurg, aCorrections, aCurve, aKeepLines, 1, &errorOut);
    const bool shown = countsAsShown(code);
    quenchResult = shown ? 1 : 0;
    muchAustenite = code == kCurveCalcMuchAustenite ? 1 : 0;
    if (shown && code != kCurveCalcMuchAustenite && errorOut != kCurveCalcMuchAustenite)
    {
        const SMetContext& c = *aMetalurg.GetContext();
        if (CalcTemper(metal, aMetalurg, aCorrections, aRegime, c.XF, c.XP, c.XB, c.XM, 1, &errorOut) == 0)
            temperResult = 1;
    }
    if (aReturnOnly)
        return;
    showCurveResult(shown);
    updateAllViews();
}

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
            quenchResult = temperResult = muchAustenite = 0;
            if (m_resultWindows && m_resultWindows->IsOpen(ResultViewKind::BodyPoint))
                m_resultWindows->Close(ResultViewKind::BodyPoint);
            return kCurveCalcNoRegime;
        }
        QuenchAndTemperBodyPoint(aRecord, aCurve, aRegime);
        return 0;
    default: return aCurve.temperMode - 2;
    }
}

int CDurenoxDoc::RecalcTemperingCondition(bool aReturnOnly, int aIndex)
{
    const CCoolingCurve25* curve = curves.GetAt(aIndex);
    const CCorrections&    steelCorrections = *corrections.GetAt(config.currentSteel);
    const int              keepLines = metalurg.GetUseEditedDiagram();
    const STemperingChoice tempering = TemperingOf(*curve, regimes);
    switch (tempering.mode)
    {
    case CCoolingCurve20::kNoTempering: return QuenchCurve(aReturnOnly, metalurg, steelCorrections, curve, keepLines);
    case CCoolingCurve20::kSimpleTempering:
    {
        CTemperingCurve20 generic;
        curve->MakeGenericTemperingCurve(generic);
        QuenchAndTemperCurve(aReturnOnly, metalurg, steelCorrections, curve, &generic, keepLines);
        return 0;
    }
    case CCoolingCurve20::kRegimeTempering:
    {
        const CTemperingCurve20* regime = regimeAt(tempering.regimeIndex, true);
        if (!regime)
        {
            // No result of another regime stays on show.
            quenchResult = temperResult = muchAustenite = 0;
            if (!aReturnOnly)
            {
                showCurveResult(false);
                updateAllViews();
            }
            return kCurveCalcNoRegime;
        }
        QuenchAndTemperCurve(aReturnOnly, metalurg, steelCorrections, curve, regime, keepLines);
        return 0;
    }
    default: return tempering.mode - 2;
    }
}
