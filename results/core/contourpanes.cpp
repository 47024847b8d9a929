#include "results/core/contourpanes.h"

#include "app/core/appsettings.h"
#include "femfiles/sectionfiles.h"
#include "femfiles/xml/inpfile.h"
#include "platform/stringtable.h"
#include "project/bodies/bodymeans.h"
#include "project/bodies/shape.h"
#include "project/bodies/shapepoints.h"
#include "project/fem2d/femproject.h"
#include "project/fem2d/meshelements.h"
#include "results/core/resultlabels.h"
#include "results/core/shownunits.h"
#include "ui/text/numbertext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace ContourSpace;

namespace
{
constexpr int kFirstHardness = 5;
constexpr int kFirstTemperHardness = 9;
constexpr int kQuenchYield = 13, kQuenchTensile = 14, kTemperYield = 15, kTemperTensile = 16;

constexpr std::uint32_t kHardnessTitle = 3376;  // "Tvrdost"
constexpr std::uint32_t kYieldTitle = 3377;     // "Mez kluzu"
constexpr std::uint32_t kTensileTitle = 3378;   // "Mez pevnosti"
constexpr std::uint32_t kStressScaleTitle = 3401;  // "[%s]"
constexpr std::uint32_t kQuenchedStage = 3374;     // "po kalení"
constexpr std::uint32_t kTemperedStage = 3375;     // "po popouštění - %s"
constexpr std::uint32_t kSampleMean = 3679;  // "Střední hodnota v místě vzorku: %.0lf"
constexpr std::uint32_t kSectionMean = 3041;  // "Střední hodnota: %.0lf"
// Scale titles and mean units of HV, HB, HRC, HSH.
constexpr std::uint32_t kHardnessScaleTitles[] = {3398, 3399, 3400, 3428};
constexpr std::uint32_t kHardnessUnits[] = {3460, 3461, 3462, 3500};
constexpr std::uint32_t kPhaseTitles[] = {3074, 3075, 3076, 3077, 3331};

/// HV 0, HB 1, HRC 2, HSH 3 of a hardness code; -1 for the strengths.
int hardnessIndex(int aCode)
{
    if (aCode >= kFirstHardness && aCode < kFirstTemperHardness)
        return aCode - kFirstHardness;
    if (aCode >= kFirstTemperHardness && aCode < kQuenchYield)
        return aCode - kFirstTemperHardness;
    return -1;
}

bool isYield(int aCode)
{
    return aCode == kQuenchYield || aCode == kTemperYield;
}

bool isStrength(int aCode)
{
    return aCode >= kQuenchYield && aCode <= kTemperTensile;
}

/// The property of a code in the order of the body means (BodyMeanProperty).
int meanProperty(int aCode)
{
    const int hardness = hardnessIndex(aCode);
    if (hardness >= 0)
        return hardness;
    return isYield(aCode) ? kBodyMeanRe : kBodyMeanRm;
}

/// The sample's mean of a code, as stored.
double sampleMean(const CSampleBase& aSample, int aCode)
{
    switch (meanProperty(aCode))
    {
    case kBodyMeanHV: return aSample.hv;
    case kBodyMeanHB: return aSample.hb;
    case kBodyMeanHRC: return aSample.hrc;
    case kBodyMeanHSH: return aSample.hsh;
    case kBodyMeanRe: return aSample.re;
    default: return aSample.rm;
    }
}

bool isRail(int aShapeType)
{
    return aShapeType >= kShapeRail60E1 && aShapeType <= kShapeRail136RE;
}
} // namespace

int HardnessQuantity(int aScale, bool aTempered)
{
    return (aTempered ? kFirstTemperHardness : kFirstHardness) + aScale;
}

bool IsTemperQuantity(int aCode)
{
    return (aCode >= kFirstTemperHardness && aCode < kQuenchYield) || aCode == kTemperYield || aCode == kTemperTensile;
}

bool IsHardnessQuantity(int aCode)
{
    return hardnessIndex(aCode) >= 0;
}

unsigned QuantityUnitUses(int aCode)
{
    return (isStrength(aCode) ? kShowsStress : kShowsNoUnit) | (IsTemperQuantity(aCode) ? kShowsTemperature : kShowsNoUnit);
}

SPaneGrid MechanicalPaneGrid(int aMode, bool aHasQuench, bool aHasTemper, bool aWide, int aQuenchHardness,
                             int aTemperHardness)
{
    std::vector<std::vector<int>> lines;
    if (aHasQuench && (aMode == kStagesBoth || aMode == kStageQuenchOnly))
        lines.push_back({aQuenchHardness, kQuenchYield, kQuenchTensile});
    if (aHasTemper && (aMode == kStagesBoth || aMode == kStageTemperOnly))
        lines.push_back({aTemperHardness, kTemperYield, kTemperTensile});
    SPaneGrid grid;
    if (lines.empty())
        return grid;
    const int n = static_cast<int>(lines.size());
    grid.rows = aWide ? 3 : n;
    grid.columns = aWide ? n : 3;
    grid.codes.resize(static_cast<std::size_t>(3 * n));
    for (int line = 0; line < n; ++line)
        for (int k = 0; k < 3; ++k)
        {
            const int row = aWide ? k : line, column = aWide ? line : k;
            grid.codes[static_cast<std::size_t>(row * grid.columns + column)] = lines[line][k];
        }
    return grid;
}

SPaneGrid StructurePaneGrid(const std::vector<int>& aPhases, bool aWide)
{
    SPaneGrid  grid;
    const int  n = static_cast<int>(aPhases.size());
    if (n < 1 || n > 5)
        return grid;
    if (n == 4)
    {
        // Down the first column, then down the second.
        grid.rows = grid.columns = 2;
        grid.codes = {aPhases[0], aPhases[2], aPhases[1], aPhases[3]};
        return grid;
    }
    grid.rows = aWide ? n : 1;
    grid.columns = aWide ? 1 : n;
    grid.codes = aPhases;
    return grid;
}

double QuantityNodeValue(const C2DNode& aNode, int aCode)
{
    const SMechProperties& p = IsTemperQuantity(aCode) ? aNode.temper : aNode.quench;
    switch (aCode < kQuenchYield ? hardnessIndex(aCode) : (isYield(aCode) ? 4 : 5))
    {
    case 0: return p.HV;
    case 1: return p.HB;
    case 2: return p.HRC;
    case 3: return p.HSH;
    case 4: return p.Re;
    case 5: return p.Rm;
    default: return -1.0;
    }
}

double PhaseNodeValue(const C2DNode& aNode, int aPhase)
{
    switch (aPhase)
    {
    case 0: return aNode.shares.XF;
    case 1: return aNode.shares.XP;
    case 2: return aNode.shares.XB;
    case 3: return aNode.shares.XM;
    case 4: return aNode.shares.XA;
    default: return -1.0;
    }
}

CString QuantityTitle(int aCode)
{
    if (IsHardnessQuantity(aCode))
        return CStringEx(kHardnessTitle);
    if (!isStrength(aCode))
        return CString();
    return CStringEx(isYield(aCode) ? kYieldTitle : kTensileTitle);
}

CString QuantityScaleTitle(int aCode, int aStressUnit)
{
    const int hardness = hardnessIndex(aCode);
    if (hardness >= 0)
        return CStringEx(kHardnessScaleTitles[hardness]);
    if (!isStrength(aCode))
        return CString();
    CString title;
    title.Format(CStringEx(kStressScaleTitle).GetString(), GetStressUnitLabel(aStressUnit).GetString());
    return title;
}

CString QuantityUnit(int aCode, int aStressUnit)
{
    const int hardness = hardnessIndex(aCode);
    if (hardness >= 0)
        return CStringEx(kHardnessUnits[hardness]);
    return isStrength(aCode) ? GetStressUnitLabel(aStressUnit) : CString();
}

CString QuantitySubtitle(const C2DFEMProject25& aRecord, int aCode, int aTemperatureUnit)
{
    if (!IsTemperQuantity(aCode))
        return CStringEx(kQuenchedStage);
    CString subtitle;
    subtitle.Format(CStringEx(kTemperedStage).GetString(), ResultTemperingText(aRecord, aTemperatureUnit).GetString());
    return subtitle;
}

CString PhaseTitle(int aPhase)
{
    return aPhase >= 0 && aPhase < 5 ? CStringEx(kPhaseTitles[aPhase]) : CString();
}

SPaneModel BuildPaneModel(const C2DFEMProject25& aRecord, const std::vector<double>& aValues,
                          const std::function<double(double)>& aToShown)
{
    SPaneModel result;
    const int  nodeCount = aRecord.nodes.GetSize();
    if (static_cast<int>(aValues.size()) != nodeCount)
        return result;

    auto body = std::make_unique<CFEMBody>();
    body->type = CFEMBody::Scalar;
    body->role = 1;
    // The outline and the value bands (the plot's "contour lines" switch fills them).
    body->showOutline = 1;
    body->showContourLines = 1;
    body->nodes = std::make_unique<CMeshNodes>();
    body->values.reserve(aValues.size());
    double low = DBL_MAX, high = -DBL_MAX;  // of the nodes with a result
    for (int i = 0; i < nodeCount; ++i)
    {
        const C2DNode23& node = *aRecord.nodes[i];
        body->nodes->Add(std::make_unique<CMeshNode>(node.x, node.y, i));
        const double raw = aValues[static_cast<std::size_t>(i)];
        body->values.push_back(aToShown && raw >= 0.0 ? aToShown(raw) : raw);
        if (raw >= 0.0)
        {
            low = std::min(low, body->values.back());
            high = std::max(high, body->values.back());
        }
    }
    body->elements = CreateMeshElements(aRecord.elements);

    // An element of a node without result is flagged; a node number outside the nodes leaves
    // the mesh unsound, which the check below refuses.
    auto noResult = [&aValues](int aNumber) {
        const double v = aValues[static_cast<std::size_t>(aNumber - 1)];
        return std::isnan(v) || v < 0.0;
    };
    for (int e = 0; e < aRecord.elements.GetSize() && e < body->elements->GetCount(); ++e)
    {
        const C2DElement& element = *aRecord.elements[e];
        bool              invalid = false;
        for (int k = 0; k < element.nodes.GetSize(); ++k)
        {
            const int number = element.nodes[k];
            if (!aRecord.IsValidNodeNumber(number))
                return result;
            invalid = invalid || noResult(number);
        }
        body->elements->GetAt(e)->SetExcluded(invalid ? 1 : 0);
        result.anyValid = result.anyValid || !invalid;
    }

    double smallest = DBL_MAX;
    for (double v : body->values)
        if (v > 0.0 && v < smallest)
            smallest = v;
    for (double& v : body->values)
        if (v < 0.0)
            v = smallest;
    if (!CheckFEMBody(*body).empty())
    {
        result.anyValid = false;
        return result;
    }

    result.model = std::make_unique<CFEMModel>();
    CFEMModel& model = *result.model;
    model.SetRange(0.0, 100.0);
    model.valueRangeGiven = 0;
    // The plot widens an even field downwards to (v - 1, v): a phase that did not form would
    // read 0 down to -1 %, in the colour of the top of the legend. Shares, hardness and
    // strength are never negative, so an even field below 1 takes (v, v + 1) instead.
    if (low <= high && high - low < 1e-6 && high < 1.0)
    {
        model.valueRangeGiven = 1;
        model.SetRange(high, high + 1.0);
    }
    model.scaleWanted = 1;
    model.coordinateSymbolVisible = 0;
    model.showAll = 1;
    if (const int kind = ContourModelKind(aRecord.source, aRecord.shapeType, aRecord.bodyKind); kind >= 0)
        model.modelKind = kind;
    model.AddBody(std::move(body));
    return result;
}

SMeanLabel PaneMeanLabel(const C2DFEMProject25& aRecord, const CSampleBase* aSample, int aCode, int aStressUnit)
{
    const bool sample = aSample && isRail(aRecord.shapeType);
    double     value = sample ? sampleMean(*aSample, aCode) : GetBodyMeanProperty(aRecord, meanProperty(aCode));
    if (isStrength(aCode))
        value = ConvertStressToDisplay(value, aStressUnit);
    SMeanLabel label;
    label.text.Format(CStringEx(sample ? kSampleMean : kSectionMean).GetString(), value);
    label.text += CString(L" ") + QuantityUnit(aCode, aStressUnit);
    label.offsetX = sample ? 275 : 220;
    return label;
}

std::unique_ptr<CSampleCircle> EvaluateRailSample(const C2DFEMProject25& aRecord, const std::filesystem::path& aDataFolder,
                                                  bool aTempered)
{
    std::unique_ptr<CSampleCircle> sample = CreateRailSample(aRecord.shapeType);
    if (!sample || !aRecord.shape.pointsData)
        return nullptr;
    const std::string profile = aRecord.shape.pointsData->GetProfileName(aRecord.shape).ToUtf8();
    FileLib::CINPFile assembly;
    if (!assembly.Load(FileLib::GetProfileTemplatePath(aDataFolder, profile, ".INP")))
        return nullptr;
    CArray<int> nodes;
    if (!FileLib::ReadProfileSmpFile(FileLib::GetProfileTemplatePath(aDataFolder, profile, ".SMP"), nodes))
        return nullptr;

    double sum[6] = {};
    int    counted = 0;
    for (int i = 0; i < nodes.GetSize(); ++i)
    {
        // A damaged file may name nodes the record does not have: they do not count.
        if (!aRecord.IsValidNodeIndex(nodes[i]))
            continue;
        const C2DNode23&       node = *aRecord.nodes[nodes[i]];
        const SMechProperties& p = aTempered ? node.temper : node.quench;
        if (!(p.HV >= 0.0))
            continue;
        const double values[6] = {p.HV, p.HB, p.HRC, p.HSH, p.Re, p.Rm};
        for (int k = 0; k < 6; ++k)
            sum[k] += values[k];
        ++counted;
    }
    if (counted == 0)
        return nullptr;
    sample->hv = sum[0] / counted;
    sample->hb = sum[1] / counted;
    sample->hrc = sum[2] / counted;
    sample->hsh = sum[3] / counted;
    sample->re = sum[4] / counted;
    sample->rm = sum[5] / counted;
    return sample;
}
