#include "project/reportrun.h"

#include "metallurgy/model/metcontext.h"
#include "project/bodies/shape.h"
#include "project/curvecalc.h"
#include "project/records/chem.h"
#include "project/records/temperingchoice.h"
#include "project/records/temperingcurve.h"

namespace
{
/// A value that may be missing (negative: not given).
std::optional<double> given(double aValue)
{
    return aValue < 0.0 ? std::nullopt : std::optional<double>(aValue);
}

/// aTempering with what its mode names alone: the time and temperature of a tempering by them,
/// the regime's name and note of a regime tempering; a mode the program does not know is none.
SResultTempering asNamed(const SResultTempering& aTempering)
{
    switch (aTempering.mode)
    {
    case C2DFEMProject25::kNoTempering: return {aTempering.mode, 0.0, 0.0, {}, {}};
    case C2DFEMProject25::kSimpleTempering: return {aTempering.mode, aTempering.hours, aTempering.temperatureC, {}, {}};
    case C2DFEMProject25::kRegimeTempering:
        return {aTempering.mode, 0.0, 0.0, aTempering.regimeName, aTempering.regimeNote};
    default: return {};
    }
}

/// The group when it is one of the six the program knows, else 0.
int knownGroup(int aGroup)
{
    return SteelGroupToIndex(aGroup) >= 0 ? aGroup : 0;
}
} // namespace

SReportSteel DescribeSteel(const CChem25& aSteel, int aGroup)
{
    SReportSteel steel;
    steel.group = knownGroup(aGroup);
    steel.contents = {aSteel.C,  aSteel.W,  aSteel.Mo, aSteel.Mn, aSteel.V,  aSteel.N,  aSteel.Si, aSteel.Ti, aSteel.B,
                      aSteel.Cr, aSteel.Nb, aSteel.Ni, aSteel.Al, aSteel.Sn, aSteel.Cu, aSteel.S,  aSteel.P};
    steel.grainSize = given(aSteel.grainSize);
    steel.austenitizingTemperatureC = given(aSteel.austenitizingTemperature);
    steel.soakTime = given(aSteel.austenitizingTime);
    steel.residualStrain = given(aSteel.residualStrain);
    return steel;
}

SReportSteel DescribeSteel(const SMetContext& aContext)
{
    SReportSteel steel;
    steel.group = knownGroup(aContext.MetalurgType);
    // The model's block holds no tin, copper, sulphur or phosphorus; its nickel counts the
    // copper in.
    steel.contents = {aContext.C,  aContext.W,  aContext.Mo, aContext.Mn, aContext.V,  aContext.N,
                      aContext.Si, aContext.Ti, aContext.B,  aContext.Cr, aContext.Nb, aContext.Ni,
                      aContext.Al, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    steel.grainSize = given(aContext.Grain);
    steel.austenitizingTemperatureC = given(aContext.AustTemp);
    steel.soakTime = given(aContext.SoakTime);
    steel.residualStrain = given(aContext.Firest);
    return steel;
}

SReportBody DescribeBody(const C2DFEMProject25& aRecord, const CTypedPtrArray<CTemperingCurve20>& aRegimes)
{
    SReportBody body;
    body.name = aRecord.name;
    body.note = aRecord.notice;
    body.steel = DescribeSteel(*aRecord.metalurg.GetContext());

    const CShape3153& shape = aRecord.shape;
    for (int i = 0; i < shape.dimensionNames.GetSize(); ++i)
    {
        body.dimensionNames.push_back(shape.dimensionNames[i]);
        body.dimensionsMm.push_back(i < shape.GetSideCount() ? std::optional<double>(shape.GetSideValue(i))
                                                             : std::nullopt);
    }
    // The initial temperature is the program's own calculation's; an imported run has none.
    if (aRecord.source == C2DFEMProject25::kOwnCalculation)
        body.initialTemperatureC = shape.initialTemperature;

    const int sides = shape.GetSideCount();
    const int rows = sides > 0 ? shape.GetSide(0)->GetSectionCount() : 0;
    for (int i = 0; i < rows; ++i)
        body.sectionTimes.push_back(shape.GetSide(0)->GetSectionAt(i)->duration);
    for (int k = 0; k < sides; ++k)
    {
        const CSide22& side = *shape.GetSide(k);
        body.sideNames.push_back(side.name);
        std::vector<CString> media;
        // The shape keeps its sides' sections in step; a side that is short shows nothing.
        for (int i = 0; i < rows; ++i)
            media.push_back(i < side.GetSectionCount() ? side.GetSectionAt(i)->medium.name : CString());
        body.media.push_back(std::move(media));
    }

    // The pictures show the stored results: the tempering they were computed with (and the
    // regime the record keeps). Without results, the tempering its settings plan.
    SResultTempering tempering = aRecord.ResultTempering();
    if (tempering.mode < 0)
    {
        const STemperingChoice planned = TemperingOf(aRecord, aRegimes);
        tempering = {planned.mode, aRecord.temperTime, aRecord.temperTemperature, {}, {}};
        body.regimeKnown = planned.mode != C2DFEMProject25::kRegimeTempering || planned.regimeIndex >= 0;
        if (planned.mode == C2DFEMProject25::kRegimeTempering && planned.regimeIndex >= 0)
        {
            tempering.regimeName = aRegimes[planned.regimeIndex]->name;
            tempering.regimeNote = aRegimes[planned.regimeIndex]->note;
        }
    }
    body.tempering = asNamed(tempering);
    return body;
}
