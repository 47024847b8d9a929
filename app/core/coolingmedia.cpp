#include "app/core/coolingmedia.h"

#include "app/core/appsettings.h"
#include "app/core/hardeningpage.h"
#include "app/core/coolingpoints.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "platform/archive.h"
#include "graph2d/axis.h"
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "thermal/cooling/coolingcalc.h"
#include "thermal/solver/airhtc.h"

#include <cfloat>
#include <cmath>

namespace
{
constexpr double kHighestTableValue = 500000.0;
constexpr double kHighestPowerKW = 100000.0;
constexpr int    kMostAdaptiveSteps = 2000;  // twentieths: a coefficient of 100
/// The heat-balance rows of the medium-temperature table (MediumTempRows): the mass or mass
/// flow first, the specific heat last.
constexpr int           kQuantityRow = 1;
constexpr int           kSpecificHeatRow = 5;
constexpr std::uint32_t kSpecificHeatName = 3608;  // "Měrné teplo", as HeatBalanceLack names it

/// The row of the value a heat balance lacks (HeatBalanceLack's name of it).
int rowOfLackingValue(std::uint32_t aLack)
{
    return aLack == kSpecificHeatName ? kSpecificHeatRow : kQuantityRow;
}

bool IsShapeWithActiveLength(int aType)
{
    return aType == kShapeBar || aType == kShapeRod || (aType >= kShapeTube && aType <= kShapeRail136RE);
}

bool SameArray(const CArray<double>& aA, const CArray<double>& aB)
{
    if (aA.GetSize() != aB.GetSize())
        return false;
    for (int i = 0; i < aA.GetSize(); ++i)
        if (aA[i] != aB[i])
            return false;
    return true;
}

/// The fields the database keeps of a medium.
bool SameDatabaseMedium(const CCoolingMedium22& aA, const CCoolingMedium22& aB)
{
    return aA.name == aB.name && aA.note == aB.note && aA.startTemperature == aB.startTemperature &&
           SameArray(aA.alphas, aB.alphas) && SameArray(aA.alphaTemperatures, aB.alphaTemperatures);
}

CMediaList CopyList(const CMediaList& aList)
{
    CMediaList copy;
    for (const auto& m : aList)
        copy.Add(std::make_unique<CCoolingMedium22>(*m));
    return copy;
}
} // namespace

// --- coefficient table -------------------------------------------------------------------------

SHtcTable HtcTableOf(const CCoolingMedium22& aMedium)
{
    SHtcTable table;
    const int n = std::min(aMedium.alphas.GetSize(), aMedium.alphaTemperatures.GetSize());
    for (int i = 0; i < n; ++i)
    {
        table.temperatures.push_back(aMedium.alphaTemperatures[i]);
        table.coefficients.push_back(aMedium.alphas[i]);
    }
    return table;
}

void SetHtcTable(CCoolingMedium22& aMedium, const SHtcTable& aTable)
{
    aMedium.alphas.RemoveAll();
    aMedium.alphaTemperatures.RemoveAll();
    for (int i = 0; i < aTable.Count(); ++i)
    {
        aMedium.alphaTemperatures.Add(aTable.temperatures[static_cast<size_t>(i)]);
        aMedium.alphas.Add(aTable.coefficients[static_cast<size_t>(i)]);
    }
}

SHtcTable ReadHtcRows(const std::vector<HtcRowTexts>& aRows, int aUnit, const SHtcTable& aShown)
{
    SHtcTable table;
    for (const HtcRowTexts& row : aRows)
    {
        const double T = ParseUserNumber(row.first).value_or(0.0);
        const size_t i = table.temperatures.size();
        table.temperatures.push_back(i < aShown.temperatures.size() ? TypedTemperature(T, aShown.temperatures[i], aUnit)
                                                                    : ConvertTemperature(T, false, aUnit));
        table.coefficients.push_back(ParseUserNumber(row.second).value_or(0.0));
    }
    return table;
}

bool SortHtcTable(SHtcTable& aTable)
{
    const size_t n = aTable.temperatures.size();
    bool         unsorted = false;
    for (size_t i = 1; i < n; ++i)
        if (aTable.temperatures[i] < aTable.temperatures[i - 1])
            unsorted = true;
    if (!unsorted)
        return false;
    Prompts().Prompt(3182);
    // Neighbours exchange only when the later is strictly lower: equal temperatures keep
    // their order, and each coefficient moves with its temperature.
    for (size_t pass = 0; pass < n; ++pass)
        for (size_t i = 1; i < n; ++i)
            if (aTable.temperatures[i] < aTable.temperatures[i - 1])
            {
                std::swap(aTable.temperatures[i], aTable.temperatures[i - 1]);
                std::swap(aTable.coefficients[i], aTable.coefficients[i - 1]);
            }
    return true;
}

std::pair<CString, CString> HtcHeaderTexts(int aUnit)
{
    CString temperature = CStringEx(3046);
    temperature += L"\n[";
    temperature += GetTemperatureUnitLabel(aUnit);
    temperature += L"]";
    CString htc = CStringEx(3114);
    htc += L"\n[W/m2/K]";
    return {temperature, htc};
}

std::vector<std::pair<STableCellValue, STableCellValue>> HtcCells(const SHtcTable& aTable, int aUnit)
{
    std::vector<std::pair<STableCellValue, STableCellValue>> cells;
    const double low = ConvertTemperature(0.0, true, aUnit);
    const double high = ConvertTemperature(kHighestTableValue, true, aUnit);
    for (int i = 0; i < aTable.Count(); ++i)
        cells.push_back(
            {STableCellValue::Real(ConvertTemperature(aTable.temperatures[static_cast<size_t>(i)], true, aUnit), 8,
                                   true, low, high),
             STableCellValue::Real(aTable.coefficients[static_cast<size_t>(i)], 8, true, 0.0, kHighestTableValue)});
    return cells;
}

void DrawHtcGraph(C2DGraphSet& aGraph, const std::vector<std::pair<double, double>>& aPoints, bool aMarks,
                  bool aXFromZero, int aUnit)
{
    StartGraphRebuild(aGraph);
    aGraph.RemoveAllSubSets();
    auto* subset = new C2DGraphSubSet(C2DAxis::GetThisClass());
    if (aPoints.empty())
    {
        aGraph.AddSubSet(subset, true, true);
        AnnounceGraphRebuilt(aGraph);
        return;
    }
    CString xTitle = CStringEx(3046);
    xTitle += L" |[";
    xTitle += GetTemperatureUnitLabel(aUnit);
    xTitle += L"]";
    aGraph.SetXTitle(xTitle);
    subset->SetTitle(CStringEx(3114) + CString(L" |[W/m2/K]"));
    if (aXFromZero)
        aGraph.SetXMin(0.0);
    else
        aGraph.SetXAutoMin();
    aGraph.SetXMainGrid(true);
    aGraph.SetXMainGridStyle(aGraph.GetXAuxGridStyle());
    subset->SetMainGrid(true);
    subset->SetMainGridStyle(subset->GetAuxGridStyle());
    LOGFONT font = aGraph.GetFont();
    font.lfHeight = 8;
    font.lfCharSet = 238;  // Central European
    aGraph.SetFont(font);
    auto* points = new CObArray;
    for (const auto& [x, y] : aPoints)
        points->Add(new C2DPoint(x, y));
    _2D_GRAPH_DATA data;
    data.name = CStringEx(3116);
    data.points = points;
    data.ownPoints = true;
    data.connect = true;
    data.colour = RGB(255, 0, 0);
    data.width = 50;
    data.markWidth = 100;
    data.markHeight = 100;
    data.markType = aMarks ? 1 : 0;
    subset->AddGraph(data);
    aGraph.SetLeftTopSubSet(subset, true);
    AnnounceGraphRebuilt(aGraph);
}

std::vector<std::pair<double, double>> HtcGraphPoints(const SHtcTable& aTable, double aAdaptive, int aUnit)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < aTable.Count(); ++i)
        points.emplace_back(ConvertTemperature(aTable.temperatures[static_cast<size_t>(i)], true, aUnit),
                            aAdaptive * aTable.coefficients[static_cast<size_t>(i)]);
    return points;
}

int AppendHtcPoint(SHtcTable& aTable)
{
    const size_t n = aTable.temperatures.size();
    double       t = 0.0;
    if (n == 1)
        t = 100.0;
    else if (n >= 2)
    {
        const double last = aTable.temperatures[n - 1];
        const double step = last - aTable.temperatures[n - 2];
        t = last + (step > 0.0 ? step : 100.0);
    }
    aTable.temperatures.push_back(t);
    aTable.coefficients.push_back(0.0);
    return aTable.Count();
}

int InsertHtcPoint(SHtcTable& aTable, int aRow)
{
    const int n = aTable.Count();
    if (aRow < 1 || aRow > n)
        return AppendHtcPoint(aTable);
    const double t = aRow == 1 ? 0.0
                               : (aTable.temperatures[static_cast<size_t>(aRow - 2)] +
                                  aTable.temperatures[static_cast<size_t>(aRow - 1)]) /
                                     2.0;
    aTable.temperatures.insert(aTable.temperatures.begin() + (aRow - 1), t);
    aTable.coefficients.insert(aTable.coefficients.begin() + (aRow - 1), 0.0);
    return aRow;
}

int DeleteHtcPoint(SHtcTable& aTable, int aRow)
{
    const int n = aTable.Count();
    if (n == 0)
        return 0;
    if (aRow < 1 || aRow > n)
        aRow = n;
    aTable.temperatures.erase(aTable.temperatures.begin() + (aRow - 1));
    aTable.coefficients.erase(aTable.coefficients.begin() + (aRow - 1));
    return std::min(aRow, n - 1);
}

void ResetHtcTable(SHtcTable& aTable)
{
    aTable.temperatures = {0.0, 1000.0};
    aTable.coefficients = {1000.0, 1000.0};
}

double StepAdaptiveCoefficient(double aCoefficient, int aDelta)
{
    // Twentieths cut toward zero; a hair below a whole twentieth counts as it.
    const int c = static_cast<int>(std::trunc(aCoefficient * 20.0 + 1e-9));
    int       next = c;
    if (aDelta <= 0 && c + aDelta > 0)
        next = c + aDelta;
    else if (aDelta > 0 && c + aDelta <= kMostAdaptiveSteps)
        next = c + aDelta;
    return next / 20.0;
}

// --- editor page -------------------------------------------------------------------------------

SMediumEditorEnabling GetMediumEditorEnabling(int aModel, bool aSpecial, int aShapeType, int aSide,
                                              int aDatabaseCount)
{
    const bool air = aModel == CCoolingMedium::kFreeAir || aModel == CCoolingMedium::kForcedAir;
    const bool any = aModel != CCoolingMedium::kNoTransfer;
    const bool innerSurface = (aShapeType == kShapeRing || aShapeType == kShapeTube) && aSide == 0;
    SMediumEditorEnabling e;
    e.emissivity = air;
    e.speed = aModel == CCoolingMedium::kForcedAir;
    e.temperatures = any && !aSpecial;
    e.special = any;
    e.temperatureDialog = any && aSpecial;
    e.tableExtras = aModel == CCoolingMedium::kCoefficients;
    e.flowDirection = aModel == CCoolingMedium::kForcedAir && !innerSurface;
    e.bodyPosition = aShapeType < kShapeTH29 && aModel == CCoolingMedium::kFreeAir;
    e.activeLength = any && IsShapeWithActiveLength(aShapeType);
    e.databaseBox = aDatabaseCount >= 1;
    e.table = aModel == CCoolingMedium::kCoefficients;
    return e;
}

CMediumEditor::CMediumEditor(CShape3153& aShape, int aSide, int aSequence, int aUnit)
    : m_shape(aShape), m_side(aSide), m_sequence(aSequence), m_unit(aUnit),
      m_medium(aShape.GetSide(aSide)->GetSectionAt(aSequence)->medium),
      m_previousModel(m_medium.heatTransferModel), m_savedTableName(m_medium.tableName)
{
}

bool CMediumEditor::IsInnerSurface() const
{
    return (m_shape.type == kShapeRing || m_shape.type == kShapeTube) && m_side == 0;
}

SMediumEditorEnabling CMediumEditor::GetEnabling(int aDatabaseCount) const
{
    return GetMediumEditorEnabling(m_medium.heatTransferModel, m_medium.specialDependence != 0, m_shape.type, m_side,
                                   aDatabaseCount);
}

SMediumEditorFields CMediumEditor::GetFields() const
{
    SMediumEditorFields f;
    f.model = m_medium.heatTransferModel;
    f.name = f.model == CCoolingMedium::kCoefficients ? m_medium.tableName : m_medium.name;
    f.notice = m_medium.note;
    f.emissivity = FormatNumberShort(m_medium.emissivity);
    f.speed = FormatNumberShort(m_medium.flowSpeed);
    f.startTemperature = FormatNumberShort(ConvertTemperature(m_medium.startTemperature, true, m_unit));
    f.endTemperature = FormatNumberShort(ConvertTemperature(m_medium.endTemperature, true, m_unit));
    f.adaptive = FormatNumberShort(m_medium.adaptiveCoefficient);
    f.activeLength = FormatNumberShort(m_shape.HasActiveLength() ? m_medium.activeLength : 1.0);
    return f;
}

std::optional<double> CMediumEditor::shownValue(int aControl) const
{
    switch (aControl)
    {
    case kMediumStartTemperature: return ConvertTemperature(m_medium.startTemperature, true, m_unit);
    case kMediumEndTemperature: return ConvertTemperature(m_medium.endTemperature, true, m_unit);
    case kMediumSpeed: return m_medium.flowSpeed;
    case kMediumEmissivity: return m_medium.emissivity;
    case kMediumActiveLength: return m_medium.activeLength;
    case kMediumAdaptive: return m_medium.adaptiveCoefficient;
    default: return std::nullopt;
    }
}

std::optional<int> CMediumEditor::TakeFields(const SMediumEditorFields& aFields, bool aValidate)
{
    const bool   withLength = m_shape.HasActiveLength();
    const double lowest = ConvertTemperature(-273.0, true, m_unit);
    const double highest = ConvertTemperature(1300.0, true, m_unit);
    struct Field
    {
        int            control;
        const CString* text;
        double         low, high;
        bool           lowExcluded;
        double         value = 0.0;
        bool           typed = true;  ///< false: the working copy keeps its value
    };
    Field fields[] = {{kMediumStartTemperature, &aFields.startTemperature, lowest, highest, false},
                      {kMediumEndTemperature, &aFields.endTemperature, lowest, highest, false},
                      {kMediumSpeed, &aFields.speed, 1.0, 100.0, false},
                      {kMediumEmissivity, &aFields.emissivity, 0.0, 1.0, false},
                      {kMediumActiveLength, &aFields.activeLength, 0.0, 100.0, true},
                      {kMediumAdaptive, &aFields.adaptive, 0.0, 100.0, true}};
    for (Field& f : fields)
    {
        if (f.control == kMediumActiveLength && !withLength)
        {
            f.value = 1.0;
            continue;
        }
        // A field left as the working copy writes it keeps the value behind its rounded text,
        // unconverted.
        if (const std::optional<double> shown = shownValue(f.control); shown && !IsTypedOverShown(*f.text, *shown))
        {
            f.typed = false;
            continue;
        }
        const std::optional<double> v = ParseUserNumber(*f.text);
        if (!v)
        {
            if (aValidate)
                Prompts().Prompt(38132);
            return f.control;  // no number can be taken, checked or not
        }
        f.value = *v;
        const bool inside = f.lowExcluded ? CheckDoubleAboveMin(*v, f.low, f.high) : CheckDoubleInRange(*v, f.low, f.high);
        if (!inside)
        {
            if (aValidate)
                Prompts().Prompt(3464, PromptButtons::Ok, PromptIcon::Warning, {FormatUserNumber(*v, 2)});
            return f.control;  // taken unchecked, it would pass as shown at the next check
        }
    }
    // A table medium's name box holds its table name; the air models' names are made anew.
    if (m_previousModel == CCoolingMedium::kCoefficients)
    {
        m_medium.tableName = aFields.name;
        m_savedTableName = aFields.name;
    }
    m_previousModel = aFields.model;
    m_medium.name = aFields.name;
    m_medium.note = aFields.notice;
    m_medium.heatTransferModel = aFields.model;
    const auto take = [&fields](int aField, double& aValue, bool aTemperature, int aUnit) {
        const Field& f = fields[aField];
        if (f.typed)
            aValue = aTemperature ? ConvertTemperature(f.value, false, aUnit) : f.value;
    };
    take(0, m_medium.startTemperature, true, m_unit);
    take(1, m_medium.endTemperature, true, m_unit);
    take(2, m_medium.flowSpeed, false, m_unit);
    take(3, m_medium.emissivity, false, m_unit);
    take(4, m_medium.activeLength, false, m_unit);
    take(5, m_medium.adaptiveCoefficient, false, m_unit);
    return std::nullopt;
}

std::optional<int> CMediumEditor::ChangeModel(const SMediumEditorFields& aFields, int aModel)
{
    SMediumEditorFields fields = aFields;
    fields.model = aModel;
    if (const std::optional<int> refused = TakeFields(fields, true))
        return refused;
    if (aModel == CCoolingMedium::kNoTransfer)
        m_medium.specialDependence = 0;
    RegenerateName();
    return std::nullopt;
}

void CMediumEditor::RegenerateName()
{
    m_medium.FormatDescription(m_unit);
}

void CMediumEditor::TakeDatabaseMedium(const CCoolingMedium22& aMedium)
{
    m_medium.Assign(aMedium);
    m_medium.adaptiveCoefficient = 1.0;
    m_medium.heatTransferModel = CCoolingMedium::kCoefficients;
    m_medium.tableName = aMedium.name;
    m_savedTableName = aMedium.name;
    // The next take must not read the name box as the table name of the previous medium.
    m_previousModel = CCoolingMedium::kForcedAir;
    m_medium.endTemperature = aMedium.startTemperature;
}

SHtcTable CMediumEditor::AirCurve() const
{
    SHtcTable curve;
    const int model = m_medium.heatTransferModel;
    if (model != CCoolingMedium::kFreeAir && model != CCoolingMedium::kForcedAir)
        return curve;
    const auto side = [&](int aIndex) { return aIndex < m_shape.GetSideCount() ? m_shape.GetSideValue(aIndex) : 0.0; };
    int          kind = 0;
    const double length = CalcEquivalentDimension(m_shape.type, side(0), side(1), side(2), m_side, m_medium.flowDirection,
                                                  m_medium.bodyPosition, model, m_medium.activeLength, kind);
    const double air = (m_medium.startTemperature + m_medium.endTemperature) / 2.0;
    const double speed = model == CCoolingMedium::kForcedAir ? m_medium.flowSpeed : 0.0;
    for (int i = 0; i <= 60; ++i)
    {
        curve.temperatures.push_back(20.0 * i);
        curve.coefficients.push_back(
            CalcAirHtc(20.0 * i, air, length, m_medium.emissivity, speed, kAirModeBoth, model, kind));
    }
    return curve;
}

CCoolingMedium22 CMediumEditor::DatabaseEntry() const
{
    CCoolingMedium22 entry(m_medium);
    if (m_medium.heatTransferModel == CCoolingMedium::kCoefficients)
        return entry;
    // The table greyed out on the page is one the medium had under another model.
    SHtcTable shown = AirCurve();
    if (shown.Count() == 0)
        shown = {{0.0, 1200.0}, {0.0, 0.0}};
    SetHtcTable(entry, shown);
    entry.note.Empty();
    entry.adaptiveCoefficient = 1.0;
    return entry;
}

bool CMediumEditor::Commit()
{
    if (m_medium.heatTransferModel == CCoolingMedium::kNoTransfer)
        m_medium.specialDependence = 0;
    CCoolingMedium22& section = m_shape.GetSide(m_side)->GetSectionAt(m_sequence)->medium;
    return EditChangedStored({&section}, [&] {
        section.Assign(m_medium);
        return true;
    });
}

// --- medium-temperature dialog -----------------------------------------------------------------

SMediumTempValues MediumTempValuesOf(const CCoolingMedium22& aMedium, bool aFirstSequence, int aUnit)
{
    const CTransferedHeatEnergy& e = aMedium.heatEnergy;
    SMediumTempValues            v;
    v.dependence = aMedium.mediumTemperatureKind;
    v.airTemperature = ConvertTemperature(aMedium.airTemperature, true, aUnit);
    v.fromPrevious = e.fromPreviousSection != 0;
    v.firstSequence = aFirstSequence;
    v.mass = e.mass;
    v.massFlow = e.massFlow;
    v.initialTemperature = e.initialTemperature;
    v.powerKW = e.heatPower / 1000.0;
    v.efficiency = e.efficiency;
    v.specificHeat = e.specificHeat;
    v.useMassFlow = e.useMassFlow;
    v.modelSet = aMedium.heatTransferModel != CCoolingMedium::kNoTransfer;
    return v;
}

void StoreMediumTempValues(const SMediumTempValues& aValues, CCoolingMedium22& aMedium, int aUnit)
{
    CTransferedHeatEnergy& e = aMedium.heatEnergy;
    aMedium.mediumTemperatureKind = aValues.dependence;
    aMedium.airTemperature = ConvertTemperature(aValues.airTemperature, false, aUnit);
    e.fromPreviousSection = aValues.fromPrevious ? 1 : 0;
    e.mass = aValues.mass;
    e.massFlow = aValues.massFlow;
    e.initialTemperature = aValues.initialTemperature;
    e.heatPower = aValues.powerKW * 1000.0;
    e.efficiency = aValues.efficiency;
    e.specificHeat = aValues.specificHeat;
    e.useMassFlow = aValues.useMassFlow;
}

void InitMediumTempValues(SMediumTempValues& aValues)
{
    if (!aValues.modelSet)
        aValues.dependence = 1;
    if (aValues.firstSequence)
        aValues.fromPrevious = false;
}

std::vector<SMediumTempRow> MediumTempRows(const SMediumTempValues& aValues, int aUnit)
{
    const bool flow = aValues.useMassFlow == 1;
    const auto real = [](double aValue, double aMin, double aMax) {
        return STableCellValue::Real(aValue, 8, true, aMin, aMax);
    };
    std::vector<SMediumTempRow> rows = {
        {CStringEx(flow ? 3605 : 3604), flow ? L"kg/s" : L"kg", real(flow ? aValues.massFlow : aValues.mass, 0.0, DBL_MAX)},
        {CStringEx(3622), GetTemperatureUnitLabel(aUnit),
         real(ConvertTemperature(aValues.initialTemperature, true, aUnit), 0.0, DBL_MAX)},
        {CStringEx(3606), L"kW", real(aValues.powerKW, -kHighestPowerKW, kHighestPowerKW)},
        {CStringEx(3607), L"-", real(aValues.efficiency, 0.0, DBL_MAX)},
        {CStringEx(3608), L"J/kg/K", real(aValues.specificHeat, 0.0, DBL_MAX)},
    };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const bool locked = aValues.dependence != 1 || (i == 1 && aValues.fromPrevious);
        rows[i].readOnly = locked;
        rows[i].silver = locked;
    }
    return rows;
}

bool StoreMediumTempCell(SMediumTempValues& aValues, int aRow, const CString& aText, int aUnit)
{
    const std::optional<double> v = ParseUserNumber(aText);
    if (!v)
        return false;
    // Mass, mass flow and specific heat divide the heat balance: 0 is refused like any value
    // at an excluded lower bound.
    switch (aRow)
    {
    case 1:
        if (!(*v > 0.0))
            return false;
        (aValues.useMassFlow == 1 ? aValues.massFlow : aValues.mass) = *v;
        return true;
    case 2:
        if (*v < 0.0)
            return false;
        aValues.initialTemperature = ConvertTemperature(*v, false, aUnit);
        return true;
    case 3:
        if (!CheckDoubleInRange(*v, -kHighestPowerKW, kHighestPowerKW))
            return false;
        aValues.powerKW = *v;
        return true;
    case 4:
        if (*v < 0.0)
            return false;
        aValues.efficiency = *v;
        return true;
    case 5:
        if (!(*v > 0.0))
            return false;
        aValues.specificHeat = *v;
        return true;
    default: return false;
    }
}

std::optional<SMediumTempRefusal> RefuseMediumTempValues(const SMediumTempValues& aValues)
{
    const bool          flow = aValues.useMassFlow == 1;
    const std::uint32_t lack =
        aValues.dependence == 1 ? HeatBalanceLack(flow, flow ? aValues.massFlow : aValues.mass, aValues.specificHeat) : 0;
    if (lack == 0)
        return std::nullopt;
    return SMediumTempRefusal{kMediumTempMsgNoHeatBalance, {CStringEx(lack)}, rowOfLackingValue(lack)};
}

std::optional<SMediumTempRefusal> RefuseMediumTempCell(const SMediumTempValues& aValues, int aRow, const CString& aText)
{
    const std::optional<double> v = ParseUserNumber(aText);
    if (!v || (aRow != kQuantityRow && aRow != kSpecificHeatRow))
        return std::nullopt;
    SMediumTempValues typed = aValues;
    (aRow == kSpecificHeatRow ? typed.specificHeat : typed.useMassFlow == 1 ? typed.massFlow : typed.mass) = *v;
    std::optional<SMediumTempRefusal> refusal = RefuseMediumTempValues(typed);
    return refusal && refusal->row == aRow ? refusal : std::nullopt;
}

SMediumTempEnabling GetMediumTempEnabling(const SMediumTempValues& aValues)
{
    SMediumTempEnabling e;
    e.surfaceDependence = aValues.modelSet;
    e.heatDependence = true;
    e.airTemperature = aValues.modelSet && aValues.dependence == 0;
    e.massOrFlow = aValues.dependence == 1;
    e.fromPrevious = aValues.dependence == 1 && !aValues.firstSequence;
    return e;
}

// --- database ----------------------------------------------------------------------------------

SDatabaseStoredForm StoredForm(const SMediaDatabaseEntry& aEntry)
{
    SDatabaseStoredForm form;
    form.name = aEntry.name;
    form.note = StoredNoteForm(aEntry.note);
    for (std::size_t k = 0; k < aEntry.temperatures.size() && k < aEntry.coefficients.size(); ++k)
        form.content +=
            FormatMediaNumber(aEntry.temperatures[k]).ToUtf8() + ' ' + FormatMediaNumber(aEntry.coefficients[k]).ToUtf8() + ';';
    form.content += '|' + FormatMediaNumber(aEntry.temperature).ToUtf8();
    return form;
}

void TakeContent(SMediaDatabaseEntry& aTo, const SMediaDatabaseEntry& aFrom)
{
    aTo.temperatures = aFrom.temperatures;
    aTo.coefficients = aFrom.coefficients;
    aTo.temperature = aFrom.temperature;
}

CMediaDatabaseState::CMediaDatabaseState(std::filesystem::path aFolder)
    : m_folder(std::move(aFolder)), m_file(CMediaDatabaseFile())
{
}

bool CMediaDatabaseState::Load()
{
    std::vector<SMediaDatabaseEntry> entries;
    SDatabaseFailure                 unread;
    const bool                       read = m_file.Load(m_folder, entries, &unread);
    m_media.RemoveAll();
    for (const SMediaDatabaseEntry& e : entries)
        m_media.Add(MediumOfDatabaseEntry(e));
    TellDatabaseLoad(kMediaDatabaseMessages, read, unread);
    m_loaded = CopyList(m_media);
    m_shown = m_chosen = GetCount() > 0 ? 0 : -1;
    m_temperatureTyped = false;
    return read;
}

bool CMediaDatabaseState::IsChanged() const
{
    if (m_media.GetSize() != m_loaded.GetSize())
        return true;
    for (int i = 0; i < m_media.GetSize(); ++i)
        if (!SameDatabaseMedium(*m_media[i], *m_loaded[i]))
            return true;
    return false;
}

bool CMediaDatabaseState::Save()
{
    // Rewriting an unchanged list would only make an unwritable folder block every medium.
    if (!IsChanged())
        return true;
    std::vector<SMediaDatabaseEntry> entries;
    for (const auto& m : m_media)
        entries.push_back(MediaDatabaseEntry(*m));
    SDatabaseFailure     failure;
    SDatabaseWriteReport report;
    if (!m_file.Write(entries, &failure, &report))
    {
        TellDatabaseWriteFailure(kMediaDatabaseMessages, failure);
        return false;
    }
    if (report.merged)
    {
        m_media = MergedRecords(m_media, report.fromOurs, entries, [] { return std::make_unique<CCoolingMedium22>(1); },
                                AssignMediaDatabaseEntry);
        // Each page stays on its medium where the merge kept it.
        const auto after = [&report](int aIndex) {
            return aIndex >= 0 && static_cast<std::size_t>(aIndex) < report.newIndexOf.size()
                       ? report.newIndexOf[static_cast<std::size_t>(aIndex)]
                       : -1;
        };
        const int shown = after(m_shown);
        if (shown != m_shown)
            Show(shown >= 0 ? shown : GetCount() > 0 ? 0 : -1);
        const int chosen = after(m_chosen);
        m_chosen = chosen >= 0 ? chosen : GetCount() > 0 ? 0 : -1;
        TellDatabaseConflicts(report);
    }
    m_loaded = CopyList(m_media);
    return true;
}

CCoolingMedium22* CMediaDatabaseState::GetEntry(int aIndex) const
{
    return aIndex >= 0 && aIndex < m_media.GetSize() ? m_media[aIndex] : nullptr;
}

void CMediaDatabaseState::Show(int aIndex)
{
    if (aIndex < -1 || aIndex >= GetCount())
        return;
    m_shown = aIndex;
    m_temperatureTyped = false;
}

void CMediaDatabaseState::TakeTypedTemperature(double aStartTemperatureC)
{
    if (CCoolingMedium22* shown = GetShown())
        shown->startTemperature = aStartTemperatureC;
    m_temperatureTyped = false;
}

void CMediaDatabaseState::EditTable(int aIndex, const SHtcTable& aTable)
{
    CCoolingMedium22* medium = GetEntry(aIndex);
    if (!medium)
        return;
    SHtcTable table = aTable;
    SortHtcTable(table);
    SetHtcTable(*medium, table);
}

bool CMediaDatabaseState::MayLeave(bool aRequireTwoPoints)
{
    const CCoolingMedium22* shown = GetShown();
    if (aRequireTwoPoints && shown && shown->alphas.GetSize() < 2)
    {
        Prompts().Prompt(3291);
        return false;
    }
    return Save();
}

int CMediaDatabaseState::AddNew()
{
    auto medium = std::make_unique<CCoolingMedium22>(GetCount() + 1);
    SHtcTable table;
    ResetHtcTable(table);
    SetHtcTable(*medium, table);
    medium->name = CStringEx(3417);
    m_media.Add(std::move(medium));
    Show(GetCount() - 1);
    return m_shown;
}

bool CMediaDatabaseState::DeleteShown()
{
    const CCoolingMedium22* shown = GetShown();
    if (!shown || !CanDelete())
        return false;
    if (Prompts().Prompt(3129, PromptButtons::YesNo, PromptIcon::Question, {shown->name}) == PromptAnswer::No)
        return false;
    const int removed = m_shown;
    m_media.RemoveAt(removed);
    if (m_chosen > removed)
        --m_chosen;
    else if (m_chosen == removed)
        m_chosen = 0;
    Show(removed > 0 ? removed - 1 : 0);
    return true;
}

void CMediaDatabaseState::Choose(int aIndex)
{
    if (aIndex >= -1 && aIndex < GetCount())
        m_chosen = aIndex;
}

int CMediaDatabaseState::AddCopy(const CCoolingMedium22& aMedium)
{
    auto medium = std::make_unique<CCoolingMedium22>(aMedium);
    medium->ApplyAdaptiveCoefficient();
    medium->name = CurveDatabaseEntryName(medium->name);
    m_media.Add(std::move(medium));
    m_chosen = GetCount() - 1;
    return m_chosen;
}

void CMediaDatabaseState::Rename(int aIndex, const CString& aName)
{
    if (CCoolingMedium22* medium = GetEntry(aIndex))
        medium->name = CurveDatabaseEntryName(aName);
}

void CMediaDatabaseState::SetNotice(int aIndex, const CString& aText)
{
    if (CCoolingMedium22* medium = GetEntry(aIndex))
        medium->note = aText;
}

// --- monitoring points -------------------------------------------------------------------------

void MonitoringGraphYRange(double aMin, double aMax, double* aLow, double* aHigh)
{
    // The old dialog cut toward zero and lost curves below 0 °C (media reach -273 °C).
    CHardeningPage::GraphYRange(aMin, aMax, aLow, aHigh);
}

void DrawMonitoringGraph(C2DGraphSet& aGraph, const C2DFEMProject25& aRecord, int aChosen, int aUnit)
{
    StartGraphRebuild(aGraph);
    aGraph.RemoveAllSubSets();
    auto* subset = new C2DGraphSubSet(C2DAxis::GetThisClass());
    const int count = aRecord.monitoringPoints.GetSize();
    if (aChosen < 0 || aChosen >= count)
    {
        aGraph.SetTitle(CString());
        aGraph.SetSubtitle(CString());
        aGraph.AddSubSet(subset, true, true);
        AnnounceGraphRebuilt(aGraph);
        return;
    }
    subset->SetTitle(CStringEx(3046) + CString(L" [") + GetTemperatureUnitLabel(aUnit) + CString(L"]"));
    aGraph.SetXTitle(CStringEx(3047) + CStringEx(3068));
    aGraph.SetTitle(CStringEx(3061));
    aGraph.SetTitleColor(RGB(0, 0, 255));
    aGraph.SetSubtitle(aRecord.monitoringPoints[aChosen]->name);
    aGraph.SetSubtitleColor(RGB(255, 0, 0));
    subset->SetYStep(100.0);
    aGraph.SetXMainGrid(true);
    subset->SetMainGrid(true);
    LOGFONT font = aGraph.GetFont();
    font.lfHeight = 8;
    font.lfCharSet = 238;
    aGraph.SetFont(font);

    double tMin = DBL_MAX, tMax = -DBL_MAX, TMin = DBL_MAX, TMax = -DBL_MAX;
    const auto add = [&](const MonitoringPoint& aPoint, bool aChosenLine) {
        auto*     points = new CObArray;
        const int n = std::min(aPoint.times.GetSize(), aPoint.temperatures.GetSize());
        for (int i = 0; i < n; ++i)
        {
            const double t = aPoint.times[i];
            const double T = ConvertTemperature(aPoint.temperatures[i], true, aUnit);
            points->Add(new C2DPoint(t, T));
            tMin = std::min(tMin, t);
            tMax = std::max(tMax, t);
            TMin = std::min(TMin, T);
            TMax = std::max(TMax, T);
        }
        _2D_GRAPH_DATA data;
        data.name = aPoint.name;
        data.points = points;
        data.ownPoints = true;
        data.connect = true;
        data.colour = aChosenLine ? RGB(255, 0, 0) : RGB(128, 128, 128);
        data.width = 50;
        data.markWidth = 100;
        data.markHeight = 100;
        data.markType = aChosenLine && n < 31 ? 1 : 0;
        subset->AddGraph(data);
    };
    for (int i = 0; i < count; ++i)
        if (i != aChosen)
            add(*aRecord.monitoringPoints[i], false);
    add(*aRecord.monitoringPoints[aChosen], true);
    if (tMin <= tMax)
    {
        double low = 0.0, high = 0.0;
        MonitoringGraphYRange(TMin, TMax, &low, &high);
        subset->SetYMin(low);
        subset->SetYMax(high);
        subset->SetYOriginalRange(low, high);
        aGraph.SetXMin(tMin);
        aGraph.SetXMax(tMax);
        aGraph.SetXOriginalRange(tMin, tMax);
    }
    aGraph.SetLeftTopSubSet(subset, true);
    AnnounceGraphRebuilt(aGraph);
}

int CopyMonitoringCurves(const C2DFEMProject25& aRecord, int aPoint, CDurenoxDoc& aDoc)
{
    const int count = aRecord.monitoringPoints.GetSize();
    const int first = aPoint < 0 ? 0 : aPoint;
    const int last = aPoint < 0 ? count - 1 : aPoint;
    int       added = 0;
    for (int i = first; i <= last && i < count; ++i, ++added)
        aDoc.curves.Add(CurveFromMonitoringPoint(*aRecord.monitoringPoints[i]));
    if (added > 0)
    {
        if (aDoc.config.currentCoolingCurve < 0)
            aDoc.config.currentCoolingCurve = 0;
        // New curves in the project must be saved like any other change.
        aDoc.SetModifiedFlag(true);
    }
    return added;
}
