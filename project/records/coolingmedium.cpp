#include "project/records/coolingmedium.h"

#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/stringtable.h"
#include "platform/textio.h"
#include "project/projecttext.h"
#include "project/records/recordio.h"
#include "project/records/temperatureunit.h"
#include "project/records/textform.h"

#include <algorithm>
#include <cmath>
#include <string_view>

KX_IMPLEMENT_SERIAL(CTransferedHeatEnergy, CObject, "CTransferedHeatEnergy", 8)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CCoolingMedium, CObject, "CCoolingMedium", 0xFFFF)
KX_IMPLEMENT_SERIAL(CCoolingMedium20, CCoolingMedium, "CCoolingMedium20", 1)
KX_IMPLEMENT_SERIAL(CCoolingMedium22, CCoolingMedium20, "CCoolingMedium22", 2)

namespace
{
constexpr std::uint32_t kDefaultMediumName = 3112;  // "vzduch 20°C klid"
constexpr std::uint32_t kNoTransferName = 3317;     // "žádný přestup tepla"
constexpr std::uint32_t kAirName = 3154;            // "vzduch"
constexpr std::uint32_t kStillName = 3155;          // "klid"
constexpr std::uint32_t kSpeedUnitName = 3156;      // "m/s"

template <class T> void serializeValue(CArchive& ar, T& aValue)
{
    if (ar.IsStoring())
        ar << aValue;
    else
        ar >> aValue;
}

/// "%.0f " for a whole number aWhole, else "%.1f ", applied to aShown.
CString formatNumber(double aShown, double aWhole)
{
    CString text;
    text.Format(aWhole == std::floor(aWhole) ? L"%.0f " : L"%.1f ", aShown);
    return text;
}
} // namespace

// ---- CTransferedHeatEnergy --------------------------------------------------------------------

void CTransferedHeatEnergy::Serialize(CArchive& ar)
{
    serializeValue(ar, mass);
    serializeValue(ar, massFlow);
    serializeValue(ar, initialTemperature);
    serializeValue(ar, heatPower);
    serializeValue(ar, efficiency);
    serializeValue(ar, specificHeat);
    if (ar.IsStoring() || IsVersionIn(ar, kKalorix_3_2_0_1, kKalorix_3_4_0_1))
        serializeValue(ar, useMassFlow);
    if (ar.IsStoring() || IsVersionIn(ar, kKalorix_3_2_0_4, kKalorix_3_4_0_1))
        serializeValue(ar, fromPreviousSection);
}

// ---- CCoolingMedium ---------------------------------------------------------------------------

CCoolingMedium::CCoolingMedium() : name(CStringEx(kDefaultMediumName))
{
}

void CCoolingMedium::Assign(const CCoolingMedium& aSource)
{
    CCoolingMedium::operator=(aSource);
}

void CCoolingMedium::SerializeTables(CArchive& ar)
{
    alphaTemperatures.Serialize(ar);
    alphas.Serialize(ar);
    if (ar.IsLoading())
        CheckSameLength(ar, alphaTemperatures.GetSize(), alphas.GetSize(), "coefficients and their temperatures");
}

void CCoolingMedium::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WriteLineField(ar, name);
    else
        name = ReadProjectText(ar);
    serializeValue(ar, heatTransferModel);
    serializeValue(ar, reservedInt);
    serializeValue(ar, flowSpeed);
    serializeValue(ar, reservedReal);
    serializeValue(ar, startTemperature);
    serializeValue(ar, emissivity);
    SerializeTables(ar);
}

// ---- CCoolingMedium20 -------------------------------------------------------------------------

void CCoolingMedium20::Assign(const CCoolingMedium& aSource)
{
    CCoolingMedium::Assign(aSource);
    if (const auto* withNote = dynamic_cast<const CCoolingMedium20*>(&aSource))
        note = withNote->note;
    else
        note.Empty();
}

void CCoolingMedium20::serializeHead(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteLineField(ar, name);
        WriteProjectCountedText(ar, note);
        WriteLineField(ar, tableName);
    }
    else
    {
        name = ReadProjectText(ar);
        note = ReadProjectCountedText(ar);
        tableName = ReadProjectText(ar);
    }
    serializeValue(ar, heatTransferModel);
    serializeValue(ar, reservedInt);
    serializeValue(ar, flowSpeed);
    serializeValue(ar, reservedReal);
    serializeValue(ar, startTemperature);
    serializeValue(ar, emissivity);
}

void CCoolingMedium20::Serialize(CArchive& ar)
{
    serializeHead(ar);
    SerializeTables(ar);
}

// ---- CCoolingMedium22 -------------------------------------------------------------------------

CCoolingMedium22::CCoolingMedium22(int /*aNumber*/)
{
}

void CCoolingMedium22::Assign(const CCoolingMedium& aSource)
{
    CCoolingMedium20::Assign(aSource);
    if (const auto* current = dynamic_cast<const CCoolingMedium22*>(&aSource))
    {
        endTemperature = current->endTemperature;
        flowDirection = current->flowDirection;
        bodyPosition = current->bodyPosition;
        activeLength = current->activeLength;
        specialDependence = current->specialDependence;
        mediumTemperatureKind = current->mediumTemperatureKind;
        airTemperature = current->airTemperature;
        adaptiveCoefficient = current->adaptiveCoefficient;
        heatEnergy.Copy(current->heatEnergy);
        return;
    }
    endTemperature = aSource.startTemperature;
    flowDirection = 0;
    bodyPosition = 0;
    activeLength = 1.0;
    specialDependence = 0;
    mediumTemperatureKind = 0;
    airTemperature = 20.0;
    adaptiveCoefficient = 1.0;
}

void CCoolingMedium22::FormatDescription(int aTemperatureUnit)
{
    if (heatTransferModel != kNoTransfer && heatTransferModel != kFreeAir && heatTransferModel != kForcedAir)
        return;
    if (heatTransferModel == kNoTransfer)
    {
        name = CStringEx(kNoTransferName);
        return;
    }
    const double  shown = CelsiusInUnit(startTemperature, aTemperatureUnit);
    const CString unit = TemperatureUnitText(aTemperatureUnit);
    CString text = CStringEx(kAirName) + L" " + formatNumber(shown, startTemperature) + unit + L" ";
    if (heatTransferModel == kFreeAir)
        text += CStringEx(kStillName);
    else
        text += formatNumber(flowSpeed, flowSpeed) + CStringEx(kSpeedUnitName);
    name = text;
}

std::optional<double> CCoolingMedium22::ShownEndTemperature(double aDuration, std::optional<double> aLastStored,
                                                            double aTankStart) const
{
    if (ShownAsRamp())
        return aDuration > 0.0 ? endTemperature : startTemperature;
    if (aLastStored)
        return aLastStored;
    if (TakesUpHeat() && !heatEnergy.useMassFlow)
        return aTankStart;
    return std::nullopt;
}

std::uint32_t HeatBalanceLack(bool aFlow, double aQuantity, double aSpecificHeat)
{
    // The balance divides by both: the medium's temperature would not be a number.
    const auto positive = [](double aValue) { return std::isfinite(aValue) && aValue > 0.0; };
    if (!positive(aQuantity))
        return aFlow ? 3605 : 3604;
    return positive(aSpecificHeat) ? 0 : 3608;
}

bool CCoolingMedium22::SameHeatBalance(double aStart, const CCoolingMedium22& aOther, double aOtherStart) const
{
    const CTransferedHeatEnergy &a = heatEnergy, &b = aOther.heatEnergy;
    if (!TakesUpHeat() || !aOther.TakesUpHeat() || (a.useMassFlow != 0) != (b.useMassFlow != 0))
        return false;
    const double quantity = a.useMassFlow ? a.massFlow : a.mass;
    const double otherQuantity = b.useMassFlow ? b.massFlow : b.mass;
    // Starts taken over from the previous section differ in their last digits on sides that
    // mirror each other.
    const bool sameStart = std::fabs(aStart - aOtherStart) <= 1e-9 * std::max({1.0, std::fabs(aStart), std::fabs(aOtherStart)});
    return name == aOther.name && quantity == otherQuantity && sameStart && a.heatPower == b.heatPower &&
           a.efficiency == b.efficiency && a.specificHeat == b.specificHeat;
}

void CCoolingMedium22::ApplyAdaptiveCoefficient()
{
    if (adaptiveCoefficient != 0.0 && adaptiveCoefficient != 1.0)
        for (double& alpha : alphas)
            alpha *= adaptiveCoefficient;
    adaptiveCoefficient = 1.0;
}

void CCoolingMedium22::WriteText(std::ostream& aOut) const
{
    std::ostringstream buffer = NewTextFormBuffer();
    buffer << "#HEAT TRANSFER COEFFICIENT\n";
    WriteTextFormLine(buffer, name);
    WriteMultilineText(buffer, note);
    buffer << startTemperature << '\n' << alphas.GetSize() << '\n';
    for (int i = 0; i < alphas.GetSize(); ++i)
        buffer << alphaTemperatures[i] << ' ' << alphas[i] << '\n';
    WriteCrLf(aOut, buffer.str());
}

void CCoolingMedium22::ReadText(CTextFormReader& aIn)
{
    aIn.StartRecord();
    constexpr std::string_view kHeader = "#HEAT TRANSFER COEFFICIENT";
    const std::string          header = aIn.Line("„#HEAT TRANSFER COEFFICIENT“");
    if (std::string_view(header).substr(0, kHeader.size()) != kHeader ||
        header.find_first_not_of(" \t", kHeader.size()) != std::string::npos)
        aIn.Refuse(header, "„#HEAT TRANSFER COEFFICIENT“");
    const CString readName = AnsiToWide(aIn.Line("název média"));
    aIn.NameRecord(readName);
    const CString readNote = aIn.Note();
    const double  start = aIn.Number("teplota média");

    const std::size_t rows = aIn.Count("počet řádků tabulky");
    CArray<double>    readTemperatures, readAlphas;
    for (std::size_t i = 0; i < rows; ++i)
    {
        const auto [T, alpha] = aIn.Pair(std::to_string(i + 1) + ". řádek tabulky, teplota a součinitel (počet řádků: " +
                                         std::to_string(rows) + ")");
        readTemperatures.Add(T);
        readAlphas.Add(alpha);
    }
    name = readName;
    note = readNote;
    startTemperature = endTemperature = start;
    alphaTemperatures = readTemperatures;
    alphas = readAlphas;
    heatTransferModel = kFreeAir;
    adaptiveCoefficient = 1.0;
}

void CCoolingMedium22::Serialize(CArchive& ar)
{
    serializeHead(ar);
    serializeValue(ar, endTemperature);
    const bool storing = ar.IsStoring();
    if (storing || IsVersionIn(ar, kKalorix_3_1_5_4, kKalorix_3_4_0_1))
        serializeValue(ar, flowDirection);
    if (storing || IsVersionIn(ar, kKalorix_3_2_0_5, kKalorix_3_4_0_1))
        serializeValue(ar, bodyPosition);
    if (storing || IsVersionIn(ar, kKalorix_3_1_5_4, kKalorix_3_4_0_1))
    {
        serializeValue(ar, specialDependence);
        serializeValue(ar, mediumTemperatureKind);
        serializeValue(ar, airTemperature);
        heatEnergy.Serialize(ar);
    }
    if (storing || IsVersionIn(ar, kKalorix_3_1_5_5, kKalorix_3_4_0_1))
        serializeValue(ar, adaptiveCoefficient);
    if (storing || IsVersionIn(ar, kKalorix_3_2_0_4, kKalorix_3_4_0_1))
        serializeValue(ar, activeLength);
    SerializeTables(ar);
}
