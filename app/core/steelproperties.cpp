/*
 * Runs the steel page: typed cells go into the current steel, the steel into a working record, and
 * that record through the diagram calculation into the project's records and the graph. The usual
 * order is storeComposition, prepareWorkingRecord, Recalculate, drawDiagram, updateControls, each
 * step reading what the one before wrote. The index m_doc.config.currentSteel decides which steel,
 * records, curves, conditions and corrections are meant. The page holds copies of the edit flags,
 * and updateControls reads them back from the records, so a changed flag must reach its record
 * before that call. Free functions supply row names, limits and the chemistry rules.
 */
#include "app/core/steelproperties.h"

#include "app/core/appsettings.h"
#include "app/core/filehelpers.h"
#include "ui/text/numbertext.h"
#include "app/core/steeldiagram.h"
#include "graph2d/graphfile.h"
#include "platform/archive.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/document.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr std::uint32_t kNoTemperingCurve = 3535;  // "Nebyla vytvořena žádná popouštěcí křivka!"
constexpr std::uint32_t kBadChemistry = 3036;      // "Nesprávné chemické složení!"
constexpr std::uint32_t kImportFailed = 3392;      // "Ocel nelze importovat!"
constexpr std::uint32_t kProjectFilter = 3651;     // "%s projekt (*.DXS)|*.DXS||"

/// Group names by list index (21, 17, 31, 61, 41, 51).
constexpr std::uint32_t kGroupNames[6] = {3137, 3138, 3139, 3252, 3254, 3034};

/// Name ids of the composition rows.
constexpr std::uint32_t kRowNames[kCompositionRowCount] = {3505, 3507, 3509, 3511, 3513, 3515, 3506, 3508, 3510,
                                                          3512, 3514, 3516, 3517, 3518, 3519, 3520, 3521};

// One cell of the limit table, which SetSteelRows copies into a row. A pair of zeros occurs only
// where kShown hides the row; the reverse does not hold, since V is hidden for list index 3 and
// still has limits there.
struct SLimit
{
    double minimum, maximum;
};

/// Limits of the composition rows by list index of the group.
constexpr SLimit kCompositionLimits[kCompositionRowCount][6] = {
    {{0.05, 0.4}, {0.06, 0.6}, {0.6, 1.2}, {0.001, 0.06}, {0.05, 0.4}, {1, 2.3}},      // C
    {{0.3, 2}, {0.3, 2}, {0.3, 2}, {0.05, 0.5}, {0, 1.2}, {0, 0.5}},                   // Mn
    {{0.1, 1.5}, {0.1, 1.5}, {0.1, 1.5}, {0.01, 0.3}, {0, 0.5}, {0, 0.5}},             // Si
    {{0, 1}, {0, 6}, {0, 2}, {0, 0.1}, {12, 18}, {10, 18}},                            // Cr
    {{0, 0.5}, {0, 5}, {0, 2}, {0, 0.1}, {0, 5}, {0, 2}},                              // Ni
    {{0, 0.5}, {0, 3.5}, {0, 0.7}, {0, 0.05}, {0, 2}, {0, 2}},                         // Mo
    {{0, 0.4}, {0, 0.4}, {0, 0.7}, {0, 0.05}, {0, 2}, {0, 2}},                         // V
    {{0, 0}, {0, 0.7}, {0, 1}, {0, 0}, {0, 2}, {0, 2}},                                // W
    {{0, 0.15}, {0, 0.15}, {0, 0.05}, {0, 0.15}, {0, 0.15}, {0, 0.15}},                // Ti
    {{0, 0.1}, {0, 0.1}, {0, 0.05}, {0, 0.15}, {0, 0.15}, {0, 0.15}},                  // Nb
    {{0, 0.05}, {0, 0.05}, {0, 0.05}, {0.0005, 0.1}, {0, 0}, {0, 0}},                  // Al
    {{0, 0.02}, {0, 0.02}, {0, 0.02}, {0.001, 0.02}, {0, 0}, {0, 0}},                  // N
    {{0, 0.003}, {0, 0.004}, {0, 0.002}, {0, 0}, {0, 0}, {0, 0}},                      // B
    {{0, 0}, {0, 0.5}, {0, 0.5}, {0, 0}, {0, 0}, {0, 0}},                              // Cu
    {{0, 0}, {0, 0.02}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},                               // Sn
    {{0, 0}, {0, 0.06}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},                               // S
    {{0, 0}, {0, 0.065}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},                              // P
};

/// Rows shown by list index of the group.
constexpr bool kShown[kCompositionRowCount][6] = {
    {true, true, true, true, true, true},       // C
    {true, true, true, true, true, true},       // Mn
    {true, true, true, true, true, true},       // Si
    {true, true, true, true, true, true},       // Cr
    {true, true, true, true, true, true},       // Ni
    {true, true, true, true, true, true},       // Mo
    {true, true, true, false, true, true},      // V
    {false, true, true, false, false, true},    // W
    {true, true, true, true, false, false},     // Ti
    {true, true, true, true, false, false},     // Nb
    {true, true, true, true, false, false},     // Al
    {true, true, true, true, false, false},     // N
    {true, true, true, false, false, false},    // B
    {false, true, true, false, false, false},   // Cu
    {false, true, false, false, false, false},  // Sn
    {false, true, false, false, false, false},  // S
    {false, true, false, false, false, false},  // P
};

constexpr int kGroup17 = 17;
constexpr int kGroup31 = 31;

// Prints with a C format and then swaps the point for the user's separator: 0.05 with "%5.3f"
// becomes 0.050, or 0,050 with a comma. The swap looks for a point, so the C locale has to print
// one. Text beyond 63 characters is cut by snprintf.
CString formatC(const char* aFormat, double aValue)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, aFormat, aValue);
    CString text = CString::FromUtf8(buffer);
    text.Replace(L'.', UserDecimalSeparator());
    return text;
}

/// A record kept in the project must not point into tempering tables that belong to the
/// page: the calculations fill them again from the steel's curves.
void detachTemperTables(CMetalurg& aRecord)
{
    for (STemperTable& table : aRecord.GetContext()->TemperTables)
    {
        // Pointer and count are cleared together, so a reader that goes by either one finds an
        // empty table.
        table.TablePoints = nullptr;
        table.TableCount = 0;
    }
}

// Grain size is not among the copied values, so each steel keeps its own. The residual strain is
// optional because group 31 keeps its own as well.
void copyAusteniteValues(CChem25& aTo, const CChem25& aFrom, bool aWithResidual)
{
    if (aWithResidual)
        aTo.residualStrain = aFrom.residualStrain;
    aTo.austenitizingTemperature = aFrom.austenitizingTemperature;
    aTo.austenitizingTime = aFrom.austenitizingTime;
}
} // namespace

// --- free functions ------------------------------------------------------------------------------

CString SteelGroupName(int aGroup)
{
    // A group without a list index gives an empty name instead of reading kGroupNames at a
    // negative position; group 21, for example, reads entry 0.
    const int index = SteelGroupToIndex(aGroup);
    return index < 0 ? CString() : CString(CStringEx(kGroupNames[index]));
}

namespace
{
// The one mapping from row number to steel member, used for loading, storing and the public get
// and set functions. The pointer leads into aSteel itself and lives no longer than that object.
// loadFromDocument and storeComposition dereference it without a test, so a new row below
// kCompositionRowCount needs a case here.
double* compositionField(CChem25& aSteel, int aRow)
{
    switch (aRow)
    {
    case kRowC: return &aSteel.C;
    case kRowMn: return &aSteel.Mn;
    case kRowSi: return &aSteel.Si;
    case kRowCr: return &aSteel.Cr;
    case kRowNi: return &aSteel.Ni;
    case kRowMo: return &aSteel.Mo;
    case kRowV: return &aSteel.V;
    case kRowW: return &aSteel.W;
    case kRowTi: return &aSteel.Ti;
    case kRowNb: return &aSteel.Nb;
    case kRowAl: return &aSteel.Al;
    case kRowN: return &aSteel.N;
    case kRowB: return &aSteel.B;
    case kRowCu: return &aSteel.Cu;
    case kRowSn: return &aSteel.Sn;
    case kRowS: return &aSteel.S;
    case kRowP: return &aSteel.P;
    default: return nullptr;
    }
}

/// The field of an austenite row, the temperature in °C.
double* austenitField(CChem25& aSteel, int aRow)
{
    switch (aRow)
    {
    case kRowGrainSize: return &aSteel.grainSize;
    case kRowResidualDeformation: return &aSteel.residualStrain;
    case kRowAusteniteTemperature: return &aSteel.austenitizingTemperature;
    case kRowAusteniteTime: return &aSteel.austenitizingTime;
    default: return nullptr;
    }
}
} // namespace

double GetCompositionValue(const CChem25& aSteel, int aRow)
{
    // Casting const away lets the reading side share the mapping; the field is only read through
    // the pointer. An unknown row reads as 0.
    const double* field = compositionField(const_cast<CChem25&>(aSteel), aRow);
    return field ? *field : 0.0;
}

void SetCompositionValue(CChem25& aSteel, int aRow, double aValue)
{
    if (double* field = compositionField(aSteel, aRow))
        *field = aValue;
}

// Fills in names, units, limits and visibility for a group but leaves the row values alone, so it
// can be called again after loading without losing them. The visibility it sets decides which
// cells exist, so the tables have to be filled after it.
void SetSteelRows(SteelCompositionRows& aComposition, SteelAustenitRows& aAustenit, int aGroup)
{
    const int group = SteelGroupToIndex(aGroup);
    for (int row = 0; row < kCompositionRowCount; ++row)
    {
        SSteelInputRow& r = aComposition[static_cast<std::size_t>(row)];
        r.name = CStringEx(kRowNames[row]);
        r.unit = CString();
        r.shown = group >= 0 && kShown[row][group];
        r.marked = row == kRowSn || row == kRowS || row == kRowP;
        // For an unknown group the limits stay as they were; the rows are hidden in that case,
        // because shown also requires a valid index.
        if (group >= 0)
        {
            r.minimum = kCompositionLimits[row][group].minimum;
            r.maximum = kCompositionLimits[row][group].maximum;
        }
    }
    SSteelInputRow& grain = aAustenit[kRowGrainSize];
    grain.name = CStringEx(3371);
    grain.unit = CString(L"um");
    grain.shown = group >= 0;
    grain.minimum = 10.0;
    grain.maximum = 200.0;

    SSteelInputRow& residual = aAustenit[kRowResidualDeformation];
    residual.name = CString();
    // With this row hidden, the strain has no table cell, and storeComposition, which walks the
    // shown austenite rows, does not write it.
    residual.shown = false;
    residual.minimum = 0.0;
    residual.maximum = 1000.0;

    // Only the limits of group 17 are used: no other group shows these rows.
    SSteelInputRow& temperature = aAustenit[kRowAusteniteTemperature];
    temperature.name = CStringEx(3620);
    temperature.unit = GetTemperatureUnitLabel();
    temperature.shown = aGroup == kGroup17;
    // The limits are converted because the cell holds the display unit: with Fahrenheit, 700 and
    // 1250 °C become 1292 and 2282.
    temperature.minimum = ConvertTemperature(700.0, true);
    temperature.maximum = ConvertTemperature(1250.0, true);

    SSteelInputRow& time = aAustenit[kRowAusteniteTime];
    time.name = CStringEx(3619);
    time.unit = CString(L"min");
    time.shown = aGroup == kGroup17;
    time.minimum = 1.0;
    time.maximum = 600.0;
    for (SSteelInputRow& row : aAustenit)
        row.marked = false;
}

CString CompositionLimitText(const SSteelInputRow& aRow)
{
    // Carbon at list index 0 gives "[0.050-0.400]" when the decimal separator is a point.
    return CString(L"[") + formatC("%5.3f", aRow.minimum) + CString(L"-") + formatC("%5.3f", aRow.maximum) +
           CString(L"]");
}

CString AustenitLimitText(const SSteelInputRow& aRow)
{
    // Only the upper limit is named: the time row gives "[max. 600 min]".
    return CString(L"[max. ") + formatC("%.0f", aRow.maximum) + CString(L" ") + aRow.unit + CString(L"]");
}

// Adds up the alloying elements that the chemistry rules compare with a total. C, Cu, Sn, S and P
// are left out, so changing them does not move a steel across a sum limit.
double SteelAlloySum(const CChem25& s)
{
    return s.Mn + s.Si + s.Cr + s.V + s.Ti + s.Nb + s.Al + s.N + s.Mo + s.Ni + s.B + s.W;
}

// Returns the message id of the first rule the steel breaks, or 0 when it passes. The order of the
// tests decides which message appears if several are broken. A group without a case, such as 61,
// passes.
std::uint32_t SteelChemistryRule(const CChem25& s)
{
    const double sum = SteelAlloySum(s);
    switch (s.steelGroup)
    {
    case 17:
        // With boron the sum may reach 5, without it 10: a sum of 6 with some B gives 3069, and
        // without B it passes this test and the one for 10. The Mo limit of 1.2 applies only up to
        // a sum of 5, so Mo 2 in a sum of 6 is accepted.
        if (s.B != 0 && sum > 5)
            return 3069;
        if (sum <= 5 && s.Mo > 1.2)
            return 3120;
        if (sum > 10)
            return 3038;
        if (s.Ti + s.Nb > 0 && s.C > 0.4)
            return 3545;
        return 0;
    case 21:
        // This group needs some Nb or Ti; the message comes when the two add up to exactly zero.
        return s.Nb + s.Ti == 0 ? 3039 : 0;
    case 31:
        // The allowed sum shrinks as carbon rises: C 1.1 with a sum of 4 passes, C 1.3 with the
        // same sum gives 3070. Above C 1.8 neither band applies and the general limit of 5 further
        // down remains.
        if (s.C > 1.0 && s.C <= 1.2 && sum > 5)
            return 3071;
        if (s.C > 1.2 && s.C <= 1.8 && sum > 3)
            return 3070;
        // Tested before the general sum, so a steel with C 0.9, some Ti and a sum of 6 reports
        // 3629 and not 3043.
        if (s.Ti + s.Nb + s.B > 0 && s.C > 0.8)
            return 3629;
        if (sum > 5)
            return 3043;
        return 0;
    case 41:
        return s.Mo + s.V > 2 ? 3104 : 0;
    case 51:
        return s.Ni + s.Mo + s.V + s.W > 6 ? 3103 : 0;
    default:
        return 0;
    }
}

// --- the page ------------------------------------------------------------------------------------

CSteelPropertiesDlg::CSteelPropertiesDlg(CDurenoxDoc& aDoc) : m_doc(aDoc) {}

CSteelPropertiesDlg::~CSteelPropertiesDlg() = default;

// This accessor and the five after it look up parallel lists with the same index on each call, so
// they follow a change of currentSteel at once. A reference kept across such a change still means
// the old steel.
CChem25& CSteelPropertiesDlg::steel()
{
    return *m_doc.steels[m_doc.config.currentSteel];
}

CMetalurg& CSteelPropertiesDlg::editedRecord()
{
    return *m_doc.editedMetalurgs[m_doc.config.currentSteel];
}

CMetalurg& CSteelPropertiesDlg::computedRecord()
{
    return *m_doc.computedMetalurgs[m_doc.config.currentSteel];
}

CTemperingCurves& CSteelPropertiesDlg::curves()
{
    return *m_doc.temperingCurves[m_doc.config.currentSteel];
}

CThermoMechanicalConditions& CSteelPropertiesDlg::conditions()
{
    return *m_doc.thermoMechanicalConditions[m_doc.config.currentSteel];
}

CCorrections& CSteelPropertiesDlg::corrections()
{
    return *m_doc.corrections[m_doc.config.currentSteel];
}

void CSteelPropertiesDlg::showMessage(std::uint32_t aId)
{
    Prompts().Prompt(aId, PromptButtons::Ok, PromptIcon::Warning);
}

// Without a hook there is nothing to take over and the call succeeds. On false the callers stop
// before they go on with the cells.
bool CSteelPropertiesDlg::takeDialogData()
{
    return !m_hooks.takeDialogData || m_hooks.takeDialogData();
}

// The list keeps the order of the document's steels, so a position in it is the index that
// OnSteelChanged expects. Two steels of one group give two entries with the same name.
std::vector<std::pair<CString, int>> CSteelPropertiesDlg::SteelList() const
{
    std::vector<std::pair<CString, int>> list;
    for (const auto& s : m_doc.steels)
        list.emplace_back(SteelGroupName(s->steelGroup), s->steelGroup);
    return list;
}

void CSteelPropertiesDlg::OnInitDialog()
{
    // An index outside the list falls back to the first steel; the accessors below use it
    // unchecked.
    if (m_doc.config.currentSteel < 0 || m_doc.config.currentSteel >= m_doc.steels.GetSize())
        m_doc.config.currentSteel = 0;
    m_listSelection = m_doc.config.currentSteel;
    m_initialSteel = m_listSelection;

    // The flags are read before the first calculation because Recalculate writes the page's flags
    // into the records and would otherwise replace the stored choices.
    m_useEditedDiagram = editedRecord().GetUseEditedDiagram() != 0;
    m_useEditedCurves = curves().useEditedCurves != 0;
    m_useEditedProperties = m_useEditedCorrections = conditions().useEdited != 0;

    // The diagram's titles: 12 points bold, both in the Central European character set.
    m_graph.RemoveAllSubSets();
    LOGFONT title = m_graph.GetTitleFont();
    title.lfHeight = -12;
    title.lfWeight = 700;
    title.lfCharSet = 238;
    m_graph.SetTitleFont(title);
    LOGFONT subtitle = m_graph.GetSubtitleFont();
    subtitle.lfCharSet = 238;
    m_graph.SetSubtitleFont(subtitle);

    SetSteelRows(m_composition, m_austenit, steel().steelGroup);
    loadFromDocument(true);
    prepareWorkingRecord();
    recalculateAndDraw();
    updateControls();
}

bool CSteelPropertiesDlg::OnActivatePage()
{
    loadFromDocument(true);
    prepareWorkingRecord();
    recalculateAndDraw();
    // Recalculate stores the conditions flag only when it succeeds and leaves
    // corrections().enabled alone; this call writes both in either case, before updateControls
    // reads back.
    storePropertyFlags();
    updateControls();
    return true;
}

// Edited curves can be used only if at least one of the three phases has a defined curve; one is
// enough. With the option off there is nothing to test.
bool CSteelPropertiesDlg::temperingCurvesReady()
{
    if (!m_useEditedCurves)
        return true;
    const CTemperingCurves& c = curves();
    for (int curve : {CTemperingCurves::kMartensite, CTemperingCurves::kBainite, CTemperingCurves::kPearlite})
        if (c.phaseCurves[static_cast<std::size_t>(curve)].defined)
            return true;
    // The list may already show the steel the user picked, so the selection is put back to the one
    // that stays current.
    m_listSelection = m_doc.config.currentSteel;
    showMessage(kNoTemperingCurve);
    return false;
}

bool CSteelPropertiesDlg::MayLeave()
{
    if (!temperingCurvesReady())
        return false;
    if (!takeDialogData())
        return false;
    // CheckChemistry judges the stored steel and not the cells, so the cells must be stored first.
    storeComposition();
    prepareWorkingRecord();
    return CheckChemistry();
}

void CSteelPropertiesDlg::ShowStoredValues()
{
    // The cells hold the austenitizing temperature in the units of before: filled anew.
    loadFromDocument(true);
    // Before the first drawing there is no diagram to redo. Otherwise the last results in m_metal
    // are drawn again without a calculation, since a change of unit affects only the conversion.
    if (m_graphGeneration > 0)
        drawDiagram();
    updateControls();
}

void CSteelPropertiesDlg::OnOK()
{
    if (!takeDialogData())
        return;
    storeComposition();
    prepareWorkingRecord();
    recalculateAndDraw();
    updateControls();
}

// Writes the cells into the steel and no more: the working record and the diagram stay at their
// last state until a recalculation.
bool CSteelPropertiesDlg::StoreToDocument()
{
    if (!takeDialogData())
        return false;
    storeComposition();
    return true;
}

void CSteelPropertiesDlg::loadFromDocument(bool aRefill)
{
    CChem25& s = steel();
    // The austenitizing state is shared: the first steel of group 17 (else the last steel)
    // supplies it to the others.
    const CChem25* source = m_doc.steels[m_doc.steels.GetSize() - 1];
    for (const auto& candidate : m_doc.steels)
        if (candidate->steelGroup == kGroup17)
        {
            source = candidate.get();
            break;
        }
    // If the steel is itself the source, nothing is copied. Group 31 takes temperature and time
    // but keeps its strain, and a second steel of group 17 keeps all its values. The remaining
    // groups take over all three.
    if (source != &s)
    {
        if (s.steelGroup == kGroup31)
            copyAusteniteValues(s, *source, false);
        else if (s.steelGroup != kGroup17)
            copyAusteniteValues(s, *source, true);
    }

    for (int row = 0; row < kCompositionRowCount; ++row)
        m_composition[static_cast<std::size_t>(row)].value = *compositionField(s, row);
    m_austenit[kRowGrainSize].value = s.grainSize;
    m_austenit[kRowResidualDeformation].value = s.residualStrain;
    // The cell holds the display unit while the steel stays in °C; storeComposition makes the way
    // back.
    m_austenit[kRowAusteniteTemperature].value = ConvertTemperature(s.austenitizingTemperature, true);
    m_austenit[kRowAusteniteTime].value = s.austenitizingTime;
    s.residualStrain = -1.0;

    if (aRefill)
    {
        // The rows come first: refillTables creates cells for shown rows only, so with the flags
        // of another group the cells would belong to the wrong elements.
        SetSteelRows(m_composition, m_austenit, s.steelGroup);
        refillTables();
    }
}

// Translates table positions into row numbers: entry i is the row behind cell i. At list index 0,
// W is hidden, so position 7 is Ti, although Ti is row 8 of the limit table.
std::vector<int> CSteelPropertiesDlg::ShownCompositionRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < kCompositionRowCount; ++row)
        if (m_composition[static_cast<std::size_t>(row)].shown)
            rows.push_back(row);
    return rows;
}

std::vector<int> CSteelPropertiesDlg::ShownAustenitRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < kAustenitRowCount; ++row)
        if (m_austenit[static_cast<std::size_t>(row)].shown)
            rows.push_back(row);
    return rows;
}

// Rebuilds both cell lists from the row values. Entries typed but not yet stored are lost, so
// callers that want to keep them store first. The counter goes up with each refill.
void CSteelPropertiesDlg::refillTables()
{
    m_compositionCells.clear();
    for (int row : ShownCompositionRows())
        m_compositionCells.push_back(m_composition[static_cast<std::size_t>(row)].value);
    m_austenitCells.clear();
    for (int row : ShownAustenitRows())
        m_austenitCells.push_back(m_austenit[static_cast<std::size_t>(row)].value);
    ++m_tableGeneration;
}

double CSteelPropertiesDlg::readRowValue(bool aComposition, int aRow) const
{
    const SSteelInputRow& row = aComposition ? m_composition[static_cast<std::size_t>(aRow)]
                                             : m_austenit[static_cast<std::size_t>(aRow)];
    // A hidden row has no cell, so the value loaded from the steel is returned; storing it again
    // changes nothing.
    if (!row.shown)
        return row.value;
    const std::vector<int>    shown = aComposition ? ShownCompositionRows() : ShownAustenitRows();
    const std::vector<double>& cells = aComposition ? m_compositionCells : m_austenitCells;
    // Finds the table position of the row, the reverse of the shown-rows list. If the cell list is
    // shorter than expected, the row's own value stands in.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] == aRow)
            return i < cells.size() ? cells[i] : row.value;
    return row.value;
}

// Writes the cells into the current steel and reports whether a field really changed; takeEntry
// starts a calculation only in that case.
bool CSteelPropertiesDlg::storeComposition()
{
    CChem25& s = steel();
    bool     changed = false;
    // Only a cell the user typed into is stored, as for a field: one that shows the stored
    // value would come back through the unit's conversion, which need not give it again to the
    // last digit (700.2 °C shows as 1292.36 °F, which reads back as 700.2000000000002 °C).
    auto store = [&](double* aField, double aCell, bool aTemperature) {
        const double value = aTemperature ? TypedTemperature(aCell, *aField) : IsTypedOverShown(aCell, *aField) ? aCell : *aField;
        // The comparison has to come before the assignment, and the "or" keeps an earlier change
        // from being forgotten when later fields are equal.
        changed = changed || *aField != value;
        *aField = value;
    };
    // Hidden composition rows run through here as well and give back their loaded value. The
    // austenite loop below takes the shown rows only.
    for (int row = 0; row < kCompositionRowCount; ++row)
        store(compositionField(s, row), readRowValue(true, row), false);
    for (int row : ShownAustenitRows())
        store(austenitField(s, row), readRowValue(false, row), row == kRowAusteniteTemperature);
    // The document is marked only for a real change, so confirming an untouched page leaves it
    // unmodified.
    if (changed)
        m_doc.SetModifiedFlag();
    return changed;
}

// Builds the input of the calculation: the edited or computed record as base, the steel's values
// over it, then the tempering tables. The copy must come first, since it would overwrite what the
// later steps put in. It has to run again after each change to the steel.
void CSteelPropertiesDlg::prepareWorkingRecord()
{
    m_working.Copy(m_useEditedDiagram ? editedRecord() : computedRecord());
    steel().SetToMetal(m_working);
    curves().CopyToMetalurg(*m_working.GetContext(), m_workingTables);
    m_doc.metalurg.Copy(m_working);
    // The project's record gets its tables in m_doc.metalurgTemperTables, so that it does not
    // depend on m_workingTables, which belongs to the page.
    curves().CopyToMetalurg(*m_doc.metalurg.GetContext(), m_doc.metalurgTemperTables);
}

bool CSteelPropertiesDlg::CheckChemistry()
{
    const std::uint32_t message = SteelChemistryRule(steel());
    if (message == 0)
        return true;
    showMessage(message);
    return false;
}

// Calculates the diagram from m_working and, on success, puts the result and the flags into the
// project. On a broken chemistry rule or a failed calculation it shows a message and returns false
// before any record is written, so callers can still go back.
bool CSteelPropertiesDlg::Recalculate()
{
    if (!CheckChemistry())
        return false;
    SMetContext& context = *m_working.GetContext();
    if (m_metal.CalcDiagram(context, corrections().ToModel(), context.MetalurgType, m_useEditedDiagram ? 1 : 0) != 0)
    {
        showMessage(kBadChemistry);
        return false;
    }
    storeComposition();
    // The result returns to the record that prepareWorkingRecord used as base, as long as the flag
    // has not changed in between. Computed results therefore do not overwrite an edited diagram.
    CMetalurg& target = m_useEditedDiagram ? editedRecord() : computedRecord();
    target.Copy(m_working);
    detachTemperTables(target);
    m_doc.metalurg.Copy(m_working);
    curves().CopyToMetalurg(*m_doc.metalurg.GetContext(), m_doc.metalurgTemperTables);
    editedRecord().SetUseEditedDiagram(m_useEditedDiagram ? 1 : 0);
    curves().useEditedCurves = m_useEditedCurves ? 1 : 0;
    conditions().useEdited = m_useEditedProperties ? 1 : 0;
    return true;
}

// Draws the lists of the last calculation in m_metal with the context of m_working. Both must
// belong to the same steel, hence the call after a successful Recalculate. The counter goes up
// with each drawing.
void CSteelPropertiesDlg::drawDiagram()
{
    BuildSteelDiagram(m_graph, m_metal, *m_working.GetContext());
    ++m_graphGeneration;
}

void CSteelPropertiesDlg::recalculateAndDraw()
{
    // When the calculation fails, the diagram drawn before stays in place.
    if (Recalculate())
        drawDiagram();
}

void CSteelPropertiesDlg::storePropertyFlags()
{
    conditions().useEdited = m_useEditedProperties ? 1 : 0;
    corrections().enabled = m_useEditedCorrections ? 1 : 0;
}

// Refreshes the row descriptions and reads the flags back from the current steel's records,
// discarding any page flag that was not stored.
void CSteelPropertiesDlg::updateControls()
{
    SetSteelRows(m_composition, m_austenit, steel().steelGroup);
    m_useEditedDiagram = editedRecord().GetUseEditedDiagram() != 0;
    // Both flags follow conditions().useEdited; corrections().enabled is not read here. They must
    // therefore be stored together, as storePropertyFlags does.
    m_useEditedProperties = m_useEditedCorrections = conditions().useEdited != 0;
    m_useEditedCurves = curves().useEditedCurves != 0;
    m_listSelection = m_doc.config.currentSteel;
}

// --- commands ------------------------------------------------------------------------------------

void CSteelPropertiesDlg::OnSteelChanged(int aIndex)
{
    if (!temperingCurvesReady())
        return;
    // The index still points at the steel being left, so its cells are stored into the right
    // steel.
    storeComposition();
    if (!takeDialogData() || aIndex < 0 || aIndex >= m_doc.steels.GetSize())
    {
        m_listSelection = m_doc.config.currentSteel;
        return;
    }
    // From here on the accessors mean the new steel. Its values must fill the cells before
    // anything is stored again, or the old steel's cells would be written into it.
    m_doc.config.currentSteel = aIndex;
    m_listSelection = aIndex;
    loadFromDocument(true);
    // Every flag is the new steel's: the recalculation writes them into its records.
    m_useEditedDiagram = editedRecord().GetUseEditedDiagram() != 0;
    m_useEditedCurves = curves().useEditedCurves != 0;
    m_useEditedProperties = m_useEditedCorrections = conditions().useEdited != 0;
    prepareWorkingRecord();
    recalculateAndDraw();
    updateControls();
}

// The table row counts visible rows and not row numbers; takeEntry changes that cell and
// storeComposition finds the element behind it.
void CSteelPropertiesDlg::OnCompositionEdited(int aTableRow, double aValue)
{
    takeEntry(m_compositionCells, aTableRow, aValue);
}

void CSteelPropertiesDlg::OnAustenitEdited(int aTableRow, double aValue)
{
    takeEntry(m_austenitCells, aTableRow, aValue);
}

// Takes over grain size and residual strain from outside the tables. The strain has no cell and is
// written straight into the steel, before takeEntry runs, so the calculation and the copy kept for
// undoing both contain it.
void CSteelPropertiesDlg::TakeOverMicrostructure(double aGrainSize, double aResidualStrain)
{
    CChem25& s = steel();
    if (s.residualStrain != aResidualStrain)
    {
        s.residualStrain = aResidualStrain;
        m_doc.SetModifiedFlag();
    }
    m_austenit[kRowResidualDeformation].value = aResidualStrain;
    const std::vector<int> shown = ShownAustenitRows();
    // When shown, the grain size is the first austenite row and so table position 0; it is then
    // treated like a typed entry, including calculation and refusal. Otherwise it is only stored,
    // without a calculation.
    if (!shown.empty() && shown.front() == kRowGrainSize)
        takeEntry(m_austenitCells, 0, aGrainSize);
    else
    {
        m_austenit[kRowGrainSize].value = aGrainSize;
        s.grainSize = aGrainSize;
        m_doc.SetModifiedFlag();
    }
}

// Handles one typed value from cell to diagram. Example: C 0.5 typed for a group 17 steel with Ti
// 0.02 is stored, fails rule 3545 in Recalculate, and the earlier carbon value returns to both
// steel and cell. A position outside the table is ignored.
void CSteelPropertiesDlg::takeEntry(std::vector<double>& aCells, int aTableRow, double aValue)
{
    if (aTableRow < 0 || static_cast<std::size_t>(aTableRow) >= aCells.size())
        return;
    aCells[static_cast<std::size_t>(aTableRow)] = aValue;
    // An entry the model refuses goes back: the project never keeps a steel that no
    // calculation accepts.
    const CChem25 before = steel();
    // An entry that leaves the steel as it was skips the calculation.
    if (storeComposition())
    {
        prepareWorkingRecord();
        if (Recalculate())
            drawDiagram();
        else
        {
            // The steel is restored first, because the working record and the cells are both
            // rebuilt from it.
            steel() = before;
            prepareWorkingRecord();
            loadFromDocument(true);
        }
    }
    storePropertyFlags();
    updateControls();
}

void CSteelPropertiesDlg::OnUseEditedDiagram()
{
    m_useEditedDiagram = !m_useEditedDiagram;
    CMetalurg& edited = editedRecord();
    // Stored before updateControls below, which would otherwise read the old flag and undo the
    // switch.
    edited.SetUseEditedDiagram(m_useEditedDiagram ? 1 : 0);
    // Editing starts from the calculated diagram.
    if (!edited.IsDiagramEdited())
        edited.SetData(*computedRecord().GetContext());
    detachTemperTables(edited);
    loadFromDocument(true);
    updateControls();
    // A diagram that is switched on but was never edited still starts from the computed record.
    // prepareWorkingRecord looks at the flag alone, so the base is chosen here and its steps are
    // repeated.
    const bool fromEdited = m_useEditedDiagram && edited.IsDiagramEdited();
    m_working.Copy(fromEdited ? edited : computedRecord());
    steel().SetToMetal(m_working);
    curves().CopyToMetalurg(*m_working.GetContext(), m_workingTables);
    m_doc.metalurg.Copy(m_working);
    curves().CopyToMetalurg(*m_doc.metalurg.GetContext(), m_doc.metalurgTemperTables);
    // The document and its working record carry their own copies of the flag, which the steel's
    // record does not update.
    m_doc.useEditedDiagram = m_useEditedDiagram ? 1 : 0;
    m_doc.metalurg.SetUseEditedDiagram(m_useEditedDiagram ? 1 : 0);
    recalculateAndDraw();
    m_doc.SetModifiedFlag();
}

void CSteelPropertiesDlg::OnEditDiagram()
{
    if (!takeDialogData())
        return;
    // Called without a refill, so the cells keep their entries while the row values come from the
    // steel.
    loadFromDocument(false);
    prepareWorkingRecord();
    if (!m_hooks.runDiagramEditor)
        return;
    CMetalurg& edited = editedRecord();
    // Confirmed without an edit (the editor holds no step of its own), the diagram stays as it
    // was, never edited if it was not.
    bool taken = false;
    const bool changed = EditChangedStored({&edited}, [&] {
        const auto result = m_hooks.runDiagramEditor(*edited.GetContext(), *m_working.GetContext(),
                                                     edited.GetUseEditedDiagram(), steel().steelGroup);
        // No result, or one whose second part is false, counts as cancelled, and nothing is
        // written.
        if (!result || !result->second)
            return false;
        // All three records receive the new diagram: the edited one is kept in the project, and
        // the working one is the input of the recalculation below.
        for (CMetalurg* record : {&edited, &m_working, &m_doc.metalurg})
        {
            record->SetData(result->first);
            record->SetDiagramEdited(1);
        }
        // The assignment is intended: it notes the confirmation for the code after the call and
        // returns true to EditChangedStored.
        return taken = true;
    });
    if (!taken)
        return;
    detachTemperTables(edited);
    curves().CopyToMetalurg(*m_working.GetContext(), m_workingTables);
    curves().CopyToMetalurg(*m_doc.metalurg.GetContext(), m_doc.metalurgTemperTables);
    recalculateAndDraw();
    // A confirmed editor leads to a recalculation in any case, but the document is marked only
    // when the stored record differs.
    if (changed)
        m_doc.SetModifiedFlag();
}

void CSteelPropertiesDlg::OnUseEditedCurves()
{
    m_useEditedCurves = !m_useEditedCurves;
    // The flag goes into the record before updateControls reads it back. The diagram is not
    // recalculated for this switch.
    curves().useEditedCurves = m_useEditedCurves ? 1 : 0;
    updateControls();
    m_doc.SetModifiedFlag();
}

void CSteelPropertiesDlg::OnEditCurves()
{
    if (!m_hooks.runTemperingEditor)
        return;
    bool confirmed = false;
    // Two results are kept apart: the return value tells whether the stored curves changed and
    // marks the document, while confirmed alone is enough to refresh the controls.
    if (EditChangedStored({&curves()}, [&] { return confirmed = m_hooks.runTemperingEditor(); }))
        m_doc.SetModifiedFlag();
    if (confirmed)
        updateControls();
}

void CSteelPropertiesDlg::OnUseEditedProperties()
{
    // updateControls sets both flags from one source, so flipping each keeps them equal.
    m_useEditedProperties = !m_useEditedProperties;
    m_useEditedCorrections = !m_useEditedCorrections;
    storePropertyFlags();
    updateControls();
    m_doc.SetModifiedFlag();
}

void CSteelPropertiesDlg::OnEditProperties()
{
    const CThermoMechanicalConditions conditionsBefore = conditions();
    const CCorrections                correctionsBefore = corrections();
    // The sheet edits the records themselves: cancelled, they get their contents back.
    bool confirmed = false;
    if (EditChangedStored({&conditions(), &corrections()}, [&] {
            // A missing hook gives false, like a cancelled sheet, and the contents saved above are
            // put back.
            return confirmed = m_hooks.runPropertySheet && m_hooks.runPropertySheet(conditions(), steel(), corrections());
        }))
        m_doc.SetModifiedFlag();
    if (confirmed)
        return;
    conditions() = conditionsBefore;
    corrections() = correctionsBefore;
}

// Builds the picker's filters from one text. A description ending in "(*.DXS)" loses that part,
// and the pattern "*.DXS" becomes "*.DXS;*.dxs".
std::vector<SFileFilter> ProjectFileFilters()
{
    std::vector<SFileFilter> filters = FiltersFromText(FormatPromptText(kProjectFilter, {CString(L"Kalorix")}));
    for (SFileFilter& filter : filters)
    {
        // The picker shows the patterns after the description itself.
        if (const int open = filter.description.Find(L'('); open > 0)
            filter.description = filter.description.Left(open).TrimRight();
        // File names keep their case here: each extension is offered in both spellings.
        std::vector<CString> spellings;
        for (const CString& pattern : SplitText(filter.patterns, CString(L";")))
        {
            CString lower = pattern;
            lower.MakeLower();
            // A pattern already in lower case yields two equal spellings; the search in the list
            // keeps the second one out, along with repeats from the source text.
            for (const CString& spelling : {pattern, lower})
                if (!spelling.IsEmpty() && std::find(spellings.begin(), spellings.end(), spelling) == spellings.end())
                    spellings.push_back(spelling);
        }
        filter.patterns = CString();
        for (const CString& spelling : spellings)
            filter.patterns += (filter.patterns.IsEmpty() ? CString() : CString(L";")) + spelling;
    }
    return filters;
}

// Replaces the current steel by one of the same group from another project. The import fills local
// objects, so a cancelled picker or a failed import leaves the document as it was; the records are
// overwritten only afterwards.
void CSteelPropertiesDlg::OnImportSteel()
{
    SFileRequest request;
    request.fileName = CString(L"*.DXS");
    request.filters = ProjectFileFilters();
    const std::optional<std::filesystem::path> path = PickFileFor(FileDialogKind::Projects, request);
    if (!path)
        return;

    const int    group = steel().steelGroup;
    CMetalurg    computed;
    CMetalurg    edited;
    CChem25      imported;
    // Starts as a copy of the current corrections, so the import works on a local object and not
    // on the project's.
    CCorrections importedCorrections = corrections();
    if (!m_doc.ImportSteelFromProject(*path, group, computed, edited, imported, importedCorrections))
    {
        showMessage(kImportFailed);
        return;
    }
    // The initial austenite stays the current steel's.
    const CChem25& current = steel();
    imported.grainSize = current.grainSize;
    imported.residualStrain = current.residualStrain;
    imported.austenitizingTemperature = current.austenitizingTemperature;
    imported.austenitizingTime = current.austenitizingTime;
    imported.steelGroup = group;
    // Runs after the austenite values and the group are set, so both records receive the final
    // steel.
    imported.SetToMetal(computed);
    imported.SetToMetal(edited);

    steel() = imported;
    editedRecord().Copy(edited);
    computedRecord().Copy(computed);
    corrections().Copy(importedCorrections);
    detachTemperTables(editedRecord());
    detachTemperTables(computedRecord());

    loadFromDocument(true);
    m_doc.SetModifiedFlag();
    // The flag must be taken over before prepareWorkingRecord, which uses it to choose between the
    // imported edited and computed records.
    m_useEditedDiagram = edited.GetUseEditedDiagram() != 0;
    prepareWorkingRecord();
    recalculateAndDraw();
    updateControls();
}
