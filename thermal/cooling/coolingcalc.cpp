#include "thermal/cooling/coolingcalc.h"

#include "femfiles/bodyintegrals.h"
#include "femfiles/meshfiles.h"
#include "femfiles/sectionfiles.h"
#include "femfiles/xml/edgeconditions.h"
#include "femfiles/xml/inpfile.h"
#include "femfiles/xml/pointsfile.h"
#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "project/fem2d/femrecordadapter.h"
#include "thermal/cooling/keywordfile.h"
#include "thermal/cooling/pointfields.h"
#include "thermal/solver/airhtc.h"
#include "thermal/solver/depthmapping.h"
#include "thermal/solver/tempfemsolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

namespace
{
CString Text(std::uint32_t aId)
{
    return LoadCatalogueText(aId);
}

std::string ToNarrow(const CString& aText)
{
    return aText.ToUtf8();
}

double SideValue(const CShape22& aShape, int aSide)
{
    return aSide < aShape.GetSideCount() ? aShape.GetSideValue(aSide) : 0.0;
}

// --- monitoring points of the simple shapes -------------------------------------------------

struct NodePointDef
{
    const char*    keyword;
    int            tick;  ///< 1-based flag
    std::uint32_t  textId;
};

/// A point below a face on a node list, at sign (d[dimension]/2 - depth)/1000 along the list.
struct BelowPointDef
{
    const char*    keyword;
    int            tick;   ///< 1-based flag
    int            depth;  ///< 1-based depth
    std::uint32_t  textId;  ///< a format with the depth, e.g. "%.3lf mm A"
    int            dimension;
    double         sign;   ///< -1 below the lower face of a non-symmetric body
};

struct SimpleCollector
{
    int                         type;
    int                         symmetric;  ///< -1: either
    std::uint32_t               prefixId;
    std::vector<const char*>    cuts;
    std::vector<NodePointDef>   nodes;
    std::vector<BelowPointDef>  below;
};

const std::vector<SimpleCollector>& SimpleCollectors()
{
    static const std::vector<SimpleCollector> collectors = {
        {0, 1, 3468, {"#BELOW_A", "#BELOW_B"},
         {{"#CENTER", 1, 3255}, {"#CORNER", 2, 3256}, {"#MIDDLE_A", 3, 3257},
          {"#MIDDLE_B", 4, 3258}},
         {{"#BELOW_A", 5, 1, 3259, 1, 1.0}, {"#BELOW_A", 6, 2, 3259, 1, 1.0},
          {"#BELOW_B", 7, 3, 3260, 0, 1.0}, {"#BELOW_B", 8, 4, 3260, 0, 1.0}}},
        {0, 0, 3468, {"#BELOW_A", "#BELOW_B"},
         {{"#CENTER", 1, 3255}, {"#CORNER_A", 2, 3261},
          {"#CORNER_C", 3, 3262}, {"#MIDDLE_A", 4, 3263},
          {"#MIDDLE_B", 5, 3258}, {"#MIDDLE_C", 6, 3264}},
         {{"#BELOW_A", 7, 1, 3265, 1, 1.0},
          {"#BELOW_A", 8, 2, 3265, 1, 1.0},
          {"#BELOW_B", 9, 3, 3260, 0, 1.0}, {"#BELOW_B", 10, 4, 3260, 0, 1.0},
          {"#BELOW_A", 11, 5, 3266, 1, -1.0},
          {"#BELOW_A", 12, 6, 3266, 1, -1.0}}},
        {1, 1, 3469, {"#BELOW_TOP", "#BELOW_SIDE"},
         {{"#CENTER", 1, 3255}, {"#EDGE", 2, 3267}, {"#TOP", 3, 3268},
          {"#SIDE", 4, 3269}},
         {{"#BELOW_TOP", 5, 3, 3270, 1, 1.0},
          {"#BELOW_TOP", 6, 4, 3270, 1, 1.0},
          {"#BELOW_SIDE", 7, 1, 3271, 0, 1.0},
          {"#BELOW_SIDE", 8, 2, 3271, 0, 1.0}}},
        {1, 0, 3469, {"#BELOW_A", "#BELOW_B"},
         {{"#CENTER", 1, 3255}, {"#MIDDLE_A", 2, 3272},
          {"#MIDDLE_B", 3, 3269}, {"#MIDDLE_C", 4, 3273},
          {"#CORNER_A", 5, 3274}, {"#CORNER_C", 6, 3275}},
         {{"#BELOW_A", 7, 1, 3276, 1, 1.0},
          {"#BELOW_A", 8, 2, 3276, 1, 1.0},
          {"#BELOW_B", 9, 3, 3271, 0, 1.0}, {"#BELOW_B", 10, 4, 3271, 0, 1.0},
          {"#BELOW_A", 11, 5, 3277, 1, -1.0},
          {"#BELOW_A", 12, 6, 3277, 1, -1.0}}},
        {2, -1, 3470, {"#BELOW_SURFACE"},
         {{"#CENTER", 1, 3255}, {"#SURFACE", 2, 3278}},
         {{"#BELOW_SURFACE", 3, 1, 3279, 0, 1.0},
          {"#BELOW_SURFACE", 4, 2, 3279, 0, 1.0}}},
        {3, 1, 3471, {"#BELOW_TOP", "#BELOW_SIDE"},
         {{"#INNER_SIDE", 5, 3280}, {"#OUTER_SIDE", 6, 3281},
          {"#TOP", 7, 3268}},
         {{"#BELOW_TOP", 3, 3, 3270, 2, 1.0},
          {"#BELOW_TOP", 4, 4, 3270, 2, 1.0},
          {"#BELOW_SIDE", 1, 1, 3283, 1, 1.0},
          {"#BELOW_SIDE", 2, 2, 3283, 1, 1.0}}},
        {3, 0, 3471, {"#BELOW_TOP", "#BELOW_SIDE"},
         {{"#TOP", 1, 3272}, {"#INNER_SIDE", 2, 3280},
          {"#OUTER_SIDE", 3, 3281}, {"#BOTTOM", 4, 3273}},
         {{"#BELOW_TOP", 5, 1, 3276, 2, 1.0},
          {"#BELOW_TOP", 6, 2, 3276, 2, 1.0},
          {"#BELOW_SIDE", 7, 3, 3283, 1, 1.0},
          {"#BELOW_SIDE", 8, 4, 3283, 1, 1.0},
          {"#BELOW_TOP", 9, 5, 3277, 2, -1.0},
          {"#BELOW_TOP", 10, 6, 3277, 2, -1.0}}},
        {4, -1, 3472, {"#BELOW_SURFACE"},
         {{"#INNER_SURFACE", 3, 3284}, {"#OUTER_SURFACE", 4, 3285}},
         {{"#BELOW_SURFACE", 1, 1, 3286, 1, 1.0},
          {"#BELOW_SURFACE", 2, 2, 3286, 1, 1.0}}},
    };
    return collectors;
}

/// The flags and depths of a selection, whatever its class.
void SelectionFields(const CShapePointsData* aData, std::vector<int>& aFlags, std::vector<double>& aDepths)
{
    const SPointFieldsView view = PointFields(const_cast<CShapePointsData*>(aData));
    aFlags.assign(view.flags.begin(), view.flags.end());
    aDepths.assign(view.depths.begin(), view.depths.end());
}

// --- monitoring points of the profiles and rails ---------------------------------------------

struct NamedPointDef
{
    const char*    name;  ///< as the points file names it (UTF-8)
    int            tick;  ///< 1-based flag; 0 for the rails (every point)
    std::uint32_t  textId;
};

const std::vector<NamedPointDef>& ProfilePoints()
{
    static const std::vector<NamedPointDef> points = {
        {"Hlava - outer", 1, 3612},  {"Hlava - inner", 2, 3613},
        {"Hlava - centre", 3, 3614},         {"Patka - centre", 4, 3615},
        {"Stěna - outer", 5, 3616},  {"Stěna - inner", 6, 3617},
        {"Stěna - centre", 7, 3618},
    };
    return points;
}

std::vector<NamedPointDef> RailPoints(int aType)
{
    std::vector<const char*> names;
    if (aType == kShapeRail136RE)
        names = {"C", "O", "D", "E", "G", "H", "X1", "X2", "X3", "X4"};
    else
        names = {"RS", "RS1", "RS3", "1P", "2P", "4P"};
    std::vector<NamedPointDef> points;
    for (const char* n : names)
        points.push_back({n, 0, 3666});
    return points;
}

std::uint32_t NamedPrefix(int aType)
{
    switch (aType)
    {
    case kShapeTH29: return 3429;
    case kShapeTH34: return 3430;
    case kShapeTH36: return 3431;
    case kShapeTK24: return 3432;
    case kShapeRail60E1: return 3638;
    case kShapeRail60E2: return 3639;
    default: return 3640;
    }
}

CString PointName(const CString& aPrefix, const CString& aSuffix)
{
    CString name = aPrefix;
    name += L" - ";
    name += aSuffix;
    return name;
}

/// A side as the run's messages name it: its name, or its number from 1 when it has none.
CString messageSideName(const CShape3153& aShape, int aSide)
{
    const CString& name = aShape.GetSide(aSide)->name;
    return name.IsEmpty() ? CString::FromUtf8(std::to_string(aSide + 1)) : name;
}

/// A medium that gives its heat transfer by a table but holds no usable one.
bool lacksCoefficientTable(const CCoolingMedium22& aMedium)
{
    return aMedium.heatTransferModel == CCoolingMedium::kCoefficients &&
           (aMedium.alphas.GetSize() == 0 || aMedium.alphas.GetSize() != aMedium.alphaTemperatures.GetSize());
}
} // namespace

std::filesystem::path GetCalcFolder(const std::filesystem::path& aWorkspace)
{
    return aWorkspace / "DXCalc";
}

std::filesystem::path GetProfileFolder(const std::filesystem::path& aDataFolder)
{
    return aDataFolder / "FEM" / "Profiles";
}

CCoolingCalc::CCoolingCalc(const CDurenoxDoc& aDoc, const CShape3153& aShape, SCoolingCalcSettings aSettings)
    : m_shape(aShape.Clone()), m_settings(std::move(aSettings))
{
    // The run works on copies: the GUI thread keeps the document while the worker computes.
    const int steel = aDoc.config.currentSteel;
    if (steel >= 0 && steel < aDoc.steels.GetSize() && steel < aDoc.thermoMechanicalConditions.GetSize())
    {
        m_steelIndex = steel;
        m_steel = *aDoc.steels[steel];
        m_tables = *aDoc.thermoMechanicalConditions[steel];
    }
    m_metalurg.Copy(aDoc.metalurg);
    if (steel >= 0 && steel < aDoc.corrections.GetSize())
        m_corrections.Copy(*aDoc.corrections[steel]);
}

CCoolingCalc::~CCoolingCalc() = default;

std::string CCoolingCalc::GetProfileName(const CShape3153& aShape)
{
    return aShape.pointsData ? ToNarrow(aShape.pointsData->GetProfileName(aShape)) : std::string();
}

std::filesystem::path CCoolingCalc::templatePath(const CShape3153& aShape, const char* aExtension) const
{
    return FileLib::GetProfileTemplatePath(m_settings.dataFolder, GetProfileName(aShape), aExtension);
}

void CCoolingCalc::InitCalcData(STempFemData& aData)
{
    aData.allowedTemperatureChange = 0.0;
    aData.initialRate = 0.0;
    aData.growthRatio = 0.0;
    aData.lastSection = STempFemSectionEnd{};
    FreeCalcData(aData);
    aData.stepCallback = nullptr;
    aData.stepUserData = nullptr;
    aData.cancelCallback = nullptr;
    aData.cancelUserData = nullptr;
}

void CCoolingCalc::FreeCalcData(STempFemData& aData)
{
    aData.ReleaseKept();
    STempFemProblem& p = aData.problem;
    p.boundary = SBoundaryBlock{};
    p.output = STempFemOutput{};
    p.nodes.clear();
    p.elements.clear();
    p.initialTemperatures.clear();
    p.temperatures.clear();
    p.initialRates.clear();
    p.rates.clear();
}

int CCoolingCalc::ResizeTemplateMesh(STempFemProblem& aProblem, const CShape3153& aShape) const
{
    if (aShape.type < 0 || aShape.type > kShapeRail136RE)
        return 0;
    FileLib::CANOFile file;
    if (!file.Load(templatePath(aShape, ".ANO")))
        return 0;

    // Template coordinates to metres, by the shape's dimensions (mm).
    std::function<STempFemNode(double, double)> map;
    const auto scaled = [](double sx, double sy, double ox) {
        return [=](double x, double y) { return STempFemNode{x * sx + ox, y * sy}; };
    };
    const auto radial = [](double s, double o) {
        return [=](double x, double y) {
            const double r = std::hypot(x, y) * s + o, phi = std::atan2(y, x);
            return STempFemNode{r * std::cos(phi), r * std::sin(phi)};
        };
    };
    switch (aShape.type)
    {
    case kShapeBar:
    case kShapeCylinder:
        map = scaled(aShape.GetSideValue(0) / 2000.0, aShape.GetSideValue(1) / 2000.0, 0.0);
        break;
    case kShapeRod: map = radial(aShape.GetSideValue(0) / 1000.0, 0.0); break;
    case kShapeRing:
    {
        const double d0 = aShape.GetSideValue(0), d1 = aShape.GetSideValue(1), d2 = aShape.GetSideValue(2);
        map = scaled((d1 - d0) / 2000.0, aShape.symmetric ? d2 / 2000.0 : d2 / 1000.0, d0 / 2000.0);
        break;
    }
    case kShapeTube:
    {
        const double d0 = aShape.GetSideValue(0), d1 = aShape.GetSideValue(1);
        const double ri = (d1 - 2.0 * d0) / 2000.0, g = (d1 / 2000.0 - ri) / 0.45;
        map = radial(g, ri - 0.05 * g);
        break;
    }
    default: map = scaled(1.0, 1.0, 0.0); break;
    }

    aProblem.nodes.clear();
    // Each body replaces the one before: the templates hold one.
    for (int b = 0; b < file.GetBodyCount(); ++b)
    {
        const FileLib::CANOObject& body = file.GetBody(b);
        aProblem.nodes.clear();
        aProblem.nodes.reserve(static_cast<size_t>(body.GetNodeCount()));
        for (int i = 0; i < body.GetNodeCount(); ++i)
            aProblem.nodes.push_back(map(body.GetNode(i).GetX(), body.GetNode(i).GetY()));
    }
    return 1;
}

int CCoolingCalc::LoadFreeSurfaces(SBoundaryBlock& aBoundary, const CShape3153& aShape) const
{
    FileLib::CEdgeConditions file;
    if (!file.Load(templatePath(aShape, ".ECA")))
        return 0;
    for (int o = 0; o < file.GetObjectCount(); ++o)
    {
        const FileLib::CEdgeObjectConditions& object = file.GetObject(o);
        aBoundary.records.clear();
        for (int i = 0; i < object.GetConditionCount(); ++i)
        {
            const FileLib::CEdgeCondition& c = object.GetCondition(i);
            SBoundaryRecord r;
            r.element = c.m_elementIndex + 1;
            r.edge = c.m_localEdgeIndex + 1;
            r.edgeNodeCount = c.m_edgeNodesCount;
            r.medium = c.m_heatCondition;
            aBoundary.records.push_back(r);
        }
    }
    return 1;
}

int CCoolingCalc::LoadElements(std::vector<STempFemElement>& aElements, const CShape3153& aShape) const
{
    FileLib::CJOIFile file;
    if (!file.Load(templatePath(aShape, ".JOI")))
        return 0;
    for (int b = 0; b < file.GetBodyCount(); ++b)
    {
        const FileLib::CJOIObject& body = file.GetBody(b);
        aElements.clear();
        for (int i = 0; i < body.GetElementCount(); ++i)
        {
            const FileLib::CJOIElement& e = body.GetElement(i);
            // The record holds at most eight nodes; the solver rejects the kinds it lacks.
            if (e.GetNodeCount() > 8)
                return 0;
            STempFemElement element;
            element.material = e.GetAttribute();
            element.nodeCount = e.GetNodeCount();
            for (int k = 0; k < e.GetNodeCount(); ++k)
                element.nodes[k] = static_cast<int>(e.GetNodeIndex(k));
            aElements.push_back(element);
        }
    }
    return 1;
}

int CCoolingCalc::SetInitialTemperatures(std::vector<double>& aTemperatures, const std::vector<STempFemNode>& aNodes,
                                         const CShape3153& aShape) const
{
    const CNonuniformInitTemp* init = aShape.nonuniformInitTemp.get();
    const bool                 nonuniform = init && init->enabled;
    const size_t               n = aNodes.size();
    std::vector<FileLib::SectionPoint> mapped;
    if (nonuniform)
    {
        if (init->sourceMode == CNonuniformInitTemp::kNodeTemperatures)
        {
            // Stored node temperatures belong to one template's numbering.
            const CString profile = CString::FromUtf8(GetProfileName(aShape));
            if (static_cast<size_t>(init->nodeTemperatures.GetSize()) != n ||
                init->GetSourceTemplate().CompareNoCase(profile) != 0)
                return 0;
        }
        else
        {
            FileLib::SectionProfile profile;
            for (const STempFemNode& node : aNodes)
                profile.points.push_back({node.x, node.y, 0.0});
            if (!FileLib::ReadProfileSectionFile(profile, templatePath(aShape, ".MAC"), aShape.type,
                                                 aShape.symmetric != 0))
                return 0;
            std::vector<SDepthTemperature> table{{init->surfaceTemperature, 0.0}};
            for (const CISOTemperatureLine& line : init->isotherms)
                table.push_back({line.temperature, line.distance / 1000.0});
            mapped = DepthTemperatureMapper(profile).Map(table);
            if (mapped.size() != n)
                return 0;
        }
    }
    aTemperatures.assign(n, aShape.initialTemperature);
    if (nonuniform)
        for (size_t i = 0; i < n; ++i)
            aTemperatures[i] = init->sourceMode == CNonuniformInitTemp::kNodeTemperatures
                                   ? init->nodeTemperatures[static_cast<int>(i)]
                                   : mapped[i].value;
    return 1;
}

int CCoolingCalc::SetInitialRates(std::vector<double>& aRates, int aNodeCount)
{
    aRates.assign(static_cast<size_t>(std::max(aNodeCount, 0)), 0.0);
    return 1;
}

// --- material ---------------------------------------------------------------------------------

int CCoolingCalc::LoadMaterialProperties(STempFemProblem& aProblem)
{
    if (m_steelIndex < 0)
        return 0;
    if (m_steel.steelGroup == 41 || m_steel.steelGroup == 51)
        return LoadMaterialFile(aProblem, m_steel.steelGroup);
    return BuildGeneratedMaterial(aProblem);
}

int CCoolingCalc::LoadMaterialFile(STempFemProblem& aProblem, int aSteelGroup) const
{
    const char* name = aSteelGroup == 41 ? "CrStainless.MPR" : aSteelGroup == 51 ? "CrTool.MPR" : nullptr;
    if (!name)
        return 0;
    return aProblem.materials.Load(m_settings.databaseFolder / name);
}

int CCoolingCalc::BuildGeneratedMaterial(STempFemProblem& aProblem)
{
    if (m_steelIndex < 0)
        return 0;
    const CChem25&               steel = m_steel;
    CThermoMechanicalConditions& tables = m_tables;

    // A table the project asks for but has not filled is computed from the composition; the
    // project keeps it when the results are stored.
    try
    {
        const auto fill = [&](AbstractThermoMechanicalPropertiesGenerator&& aGenerator,
                              CThermoMechanicalProperties& aTable, bool& aGenerated) {
            if (aTable.temperatureDependent && aTable.items.GetSize() == 0)
            {
                aGenerator.steel = &steel;
                aGenerator.maxTableTemperature = 1500.0;
                aGenerator.Generate(aTable);
                aGenerated = true;
            }
        };
        fill(CSpecificHeatGenerator(), tables.specificHeat, m_generated[0]);
        fill(CConductivityGenerator(), tables.conductivity, m_generated[1]);
        fill(CMassDensityGenerator(), tables.density, m_generated[2]);
    }
    catch (const CException&)
    {
        return 0;
    }

    auto material = std::make_unique<FileLib::CFFLMaterial>();
    material->Order = 0;
    material->Type = 1;
    material->SubType = 0;
    FileLib::CFFLMaterial& m = *material;
    aProblem.materials.SetFlags(FileLib::CMaterialManager::kFilledInCode);
    aProblem.materials.SetObjectCount(5);
    aProblem.materials.AddMaterial(std::move(material));
    FileLib::thermalProperties& thermal = m.AddThermalProperties();

    const auto table = [](const CThermoMechanicalProperties& aSource) {
        auto value = std::make_unique<FileLib::thermalValue>();
        value->kind = FileLib::kValueTable;
        if (aSource.temperatureDependent)
            for (const auto& item : aSource.items)
            {
                value->temperatures.push_back(item->temperature);
                value->values.push_back(item->value);
            }
        else
        {
            value->temperatures = {0.0, aSource.upperTemperature};
            value->values = {aSource.constantValue, aSource.constantValue};
        }
        value->Count = static_cast<int>(value->values.size());
        return value;
    };
    thermal.specHeat = table(tables.specificHeat);
    thermal.density = table(tables.density);
    thermal.conductivity = table(tables.conductivity);
    thermal.expansion = std::make_unique<FileLib::thermalValue>();
    thermal.expansion->kind = FileLib::kValueAtOneTemperature;
    return 1;
}

// --- cooling conditions -----------------------------------------------------------------------

int CCoolingCalc::SetCoolingConditions(SBoundaryBlock& aBoundary, int aSection, const CShape3153& aShape,
                                       const std::vector<std::optional<double>>* aPreviousShown) const
{
    return SetCoolingConditions(aBoundary, aSection, aShape, SideMediaOfSection(aShape, aSection, aPreviousShown));
}

int CCoolingCalc::SetCoolingConditions(SBoundaryBlock& aBoundary, int aSection, const CShape3153& aShape,
                                       const std::vector<SSideMedium>& aMedia) const
{
    const int sides = aShape.GetSideCount();
    aBoundary.sideCount = sides;
    aBoundary.heatTransfer.assign(static_cast<size_t>(sides), SCoefficientTable{});
    aBoundary.emissivity.assign(static_cast<size_t>(sides), SCoefficientTable{});
    aBoundary.media.clear();
    int ok = 1;
    std::vector<int> mediumOfSide(static_cast<size_t>(sides), -1);
    for (int j = 0; j < sides; ++j)
    {
        if (!SetSideConditions(aBoundary, j, aShape, aSection))
            ok = 0;
        const SSideMedium& side = aMedia.at(static_cast<size_t>(j));
        mediumOfSide[static_cast<size_t>(j)] = side.medium;
        if (side.medium == static_cast<int>(aBoundary.media.size()))
            aBoundary.media.push_back(mediumRecord(aShape.GetSide(j)->GetSectionAt(aSection)->medium, aShape, side.start));
    }
    // Every edge must name a side that has a medium; it sees the medium through its side's tables.
    for (SBoundaryRecord& r : aBoundary.records)
    {
        if (r.table < 0)
            r.table = r.medium;
        if (r.table < 0 || r.table >= sides)
        {
            ok = 0;
            continue;
        }
        r.medium = mediumOfSide[static_cast<size_t>(r.table)];
    }
    return ok;
}

std::vector<int> CCoolingCalc::MediaOfSides(const SBoundaryBlock& aBoundary)
{
    std::vector<int> media(static_cast<std::size_t>(std::max(aBoundary.sideCount, 0)), -1);
    for (const SBoundaryRecord& r : aBoundary.records)
        if (r.TableIndex() >= 0 && r.TableIndex() < static_cast<int>(media.size()))
            media[static_cast<std::size_t>(r.TableIndex())] = r.medium;
    return media;
}

int CCoolingCalc::SetSideConditions(SBoundaryBlock& aBoundary, int aSide, const CShape3153& aShape, int aSection) const
{
    const CSide22&          side = *aShape.GetSide(aSide);
    const CCoolingMedium22& m = side.GetSectionAt(aSection)->medium;

    // Each edge carries the active length of its own side's medium; the older program gave
    // every edge that of the side processed last.
    const double multiplier = aShape.HasActiveLength() ? m.activeLength : 1.0;
    for (SBoundaryRecord& r : aBoundary.records)
        if (r.TableIndex() == aSide)
            r.multiplier = multiplier;

    SCoefficientTable& alpha = aBoundary.heatTransfer[static_cast<size_t>(aSide)];
    SCoefficientTable& eps = aBoundary.emissivity[static_cast<size_t>(aSide)];
    alpha = SCoefficientTable{};
    eps = SCoefficientTable{};
    switch (m.heatTransferModel)
    {
    case CCoolingMedium::kFreeAir:
    case CCoolingMedium::kForcedAir:
    {
        std::vector<double> temperatures;
        for (int k = 0; k <= 24; ++k)
            temperatures.push_back(50.0 * k);
        int          kind = 0;
        const double length =
            CalcEquivalentDimension(aShape.type, SideValue(aShape, 0), SideValue(aShape, 1), SideValue(aShape, 2),
                                    aSide, m.flowDirection, m.bodyPosition, m.heatTransferModel, m.activeLength, kind);
        // The solver adds radiation from the emissivity: the table holds convection only.
        MakeAirCoefficientTables(temperatures, m.startTemperature, length, m.emissivity,
                                 m.heatTransferModel == CCoolingMedium::kForcedAir ? m.flowSpeed : 1.0,
                                 m.heatTransferModel, kind, alpha, eps);
        break;
    }
    case CCoolingMedium::kCoefficients:
    {
        if (lacksCoefficientTable(m))
            return 0;
        alpha.kind = 1;
        for (int k = 0; k < m.alphas.GetSize(); ++k)
        {
            alpha.temperatures.push_back(m.alphaTemperatures[k]);
            alpha.values.push_back(m.alphas[k] * m.adaptiveCoefficient);
        }
        break;
    }
    default: break;  // no heat transfer: both constants 0
    }
    return 1;
}

SMediumRecord CCoolingCalc::mediumRecord(const CCoolingMedium22& aMedium, const CShape3153& aShape, double aStart)
{
    SMediumRecord medium;
    medium.kind = kMediumRamp;
    medium.startTemperature = aStart;
    medium.endTemperature = aMedium.endTemperature;
    if (aMedium.specialDependence && aMedium.mediumTemperatureKind == 0)
        medium.kind = kMediumSurfaceMean;
    else if (aMedium.TakesUpHeat())
    {
        // The model is a share of the body: it heats that share of the medium, with that share
        // of the added power.
        const CTransferedHeatEnergy& e = aMedium.heatEnergy;
        const double divisor = GetShapeSymmetryDivisor(aShape.type, aShape.symmetric);
        medium.kind = e.useMassFlow ? kMediumMassFlow : kMediumMass;
        medium.quantity = (e.useMassFlow ? e.massFlow : e.mass) / divisor;
        medium.heatPower = e.heatPower / divisor;
        medium.efficiency = e.efficiency;
        medium.specificHeat = e.specificHeat;
    }
    return medium;
}

// --- results ----------------------------------------------------------------------------------

void CCoolingCalc::collectKeywordPoints(const CShape3153& aShape, const std::vector<STempFemNode>& aNodes,
                                        std::vector<PTPoint>& aPoints, CTypedPtrArray<C2DCut>& aCuts) const
{
    const auto& all = SimpleCollectors();
    const auto  collector = std::find_if(all.begin(), all.end(), [&](const SimpleCollector& c) {
        return c.type == aShape.type && (c.symmetric < 0 || c.symmetric == (aShape.symmetric ? 1 : 0));
    });
    CKeywordFile file;
    if (collector == all.end() || !file.Load(templatePath(aShape, ".INI")))
        return;

    for (const char* cut : collector->cuts)
        if (const auto list = file.ReadKeywordNodeList(cut))
        {
            auto record = std::make_unique<C2DCut>();
            for (int node : *list)
                record->nodes.Add(node);
            aCuts.Add(std::move(record));
        }

    std::vector<int>    flags;
    std::vector<double> depths;
    SelectionFields(aShape.pointsData.get(), flags, depths);
    const auto ticked = [&](int aTick) { return aTick >= 1 && aTick <= static_cast<int>(flags.size()) && flags[aTick - 1]; };
    const CString prefix = Text(collector->prefixId);
    const int     nodeCount = static_cast<int>(aNodes.size());

    for (const NodePointDef& def : collector->nodes)
    {
        if (!ticked(def.tick))
            continue;
        const auto node = file.ReadKeywordNode(def.keyword);
        if (!node || *node < 0 || *node >= nodeCount)
            continue;
        PTPoint p;
        p.name = PointName(prefix, Text(def.textId));
        p.x = aNodes[*node].x;
        p.y = aNodes[*node].y;
        p.node = *node;
        aPoints.push_back(p);
    }
    for (const BelowPointDef& def : collector->below)
    {
        if (!ticked(def.tick) || def.depth > static_cast<int>(depths.size()))
            continue;
        const auto list = file.ReadKeywordNodeList(def.keyword);
        if (!list)
            continue;
        const double depth = depths[def.depth - 1];
        const double coordinate = def.sign * (SideValue(aShape, def.dimension) / 2.0 - depth) / 1000.0;
        PTPoint p;
        if (!FindPointOnNodeLine(aNodes, *list, coordinate, p.x, p.y))
            continue;
        CString suffix;
        suffix.Format(Text(def.textId).str().c_str(), depth);
        p.name = PointName(prefix, suffix);
        aPoints.push_back(p);
    }
}

void CCoolingCalc::collectNamedPoints(const CShape3153& aShape, std::vector<PTPoint>& aPoints) const
{
    FileLib::CAssemblyPoints file;
    if (!file.Load(templatePath(aShape, ".PT")) || file.GetObjectCount() == 0)
        return;
    const bool rail = aShape.type >= kShapeRail60E1;
    const std::vector<NamedPointDef> defs = rail ? RailPoints(aShape.type) : ProfilePoints();
    std::vector<int>    flags;
    std::vector<double> depths;
    SelectionFields(aShape.pointsData.get(), flags, depths);
    const CString prefix = Text(NamedPrefix(aShape.type));

    const FileLib::CObjectPoints& object = file.GetObject(0);
    const size_t first = aPoints.size();
    for (int i = 0; i < object.GetPointCount(); ++i)
    {
        const FileLib::CPoint& point = object.GetPoint(i);
        for (const NamedPointDef& def : defs)
        {
            if (point.m_name != CString::FromUtf8(def.name))
                continue;
            if (!rail && !(def.tick <= static_cast<int>(flags.size()) && flags[def.tick - 1]))
                continue;
            CString suffix = Text(def.textId);
            if (rail)
            {
                suffix += L' ';
                suffix += CString::FromUtf8(def.name);
            }
            PTPoint p;
            p.name = PointName(prefix, suffix);
            p.x = point.m_x;
            p.y = point.m_y;
            p.ksi = point.m_ksi;
            p.eta = point.m_eta;
            p.element = point.m_element - 1;
            aPoints.push_back(p);
        }
    }
    FileLib::CINPFile assembly;
    if (assembly.Load(templatePath(aShape, ".INP")) && assembly.GetObjectCount() > 0)
        for (size_t i = first; i < aPoints.size(); ++i)
            assembly.GetObject(0).m_transform.Transform(aPoints[i].x, aPoints[i].y);
}

int CCoolingCalc::CollectMonitoringPoints(const CShape3153& aShape, const std::vector<STempFemNode>& aNodes,
                                          std::vector<PTPoint>& aPoints, CTypedPtrArray<C2DCut>& aCuts) const
{
    if (aShape.type < 0 || aShape.type > kShapeRail136RE)
        return 0;
    if (aShape.type <= kShapeTube)
        collectKeywordPoints(aShape, aNodes, aPoints, aCuts);
    else
        collectNamedPoints(aShape, aPoints);
    return 1;
}

int CCoolingCalc::SaveCalcResults(const STempFemData& aData, double aTotalTime, int aTotalSteps)
{
    const STempFemProblem& problem = aData.problem;
    auto record = std::make_unique<C2DFEMProject25>();
    record->nodeCount = static_cast<int>(problem.nodes.size());
    record->elementCount = static_cast<int>(problem.elements.size());
    record->duration = aTotalTime;
    record->stepCount = aTotalSteps;

    for (size_t e = 0; e < problem.elements.size(); ++e)
    {
        auto element = std::make_unique<C2DElement>();
        element->id = static_cast<int>(e);
        for (int k = 0; k < problem.elements[e].nodeCount; ++k)
            element->nodes.Add(problem.elements[e].nodes[k] + 1);
        record->elements.Add(std::move(element));
    }

    // The step times, held once for all nodes.
    const int      steps = static_cast<int>(m_steps.size());
    CArray<double> stepTimes;
    stepTimes.SetSize(steps);
    for (int s = 0; s < steps; ++s)
        stepTimes[s] = m_steps[s].time;
    const CSharedArray<double> times(std::move(stepTimes));
    if (m_histories.size() != problem.nodes.size())
        m_histories.assign(problem.nodes.size(), CArray<double>());
    for (size_t i = 0; i < problem.nodes.size(); ++i)
    {
        auto node = std::make_unique<C2DNode23>();
        m_histories[i].SetSize(steps);  // a node the steps did not report stays at 0
        node->id = static_cast<int>(i);
        node->x = problem.nodes[i].x;
        node->y = problem.nodes[i].y;
        node->SetHistory(std::move(m_histories[i]), times);
        // The extra arrays stay empty: no calculation fills them, and the file holds zeros for
        // them either way.
        record->nodes.Add(std::move(node));
    }
    if (steps > 0 && !problem.nodes.empty())
        record->maxTemperature = m_maxTemperature;

    const std::vector<SBoundaryRecord>& boundary = problem.boundary.records;
    for (const SCoolingStepResult& step : m_steps)
    {
        auto timeStep = std::make_unique<C2DTimeStep>();
        timeStep->time = step.time;
        for (size_t j = 0; j < boundary.size(); ++j)
        {
            auto edge = std::make_unique<C2DEdge>();
            // Both flows of a step hold its mean, so that their mean times the step's length
            // is the heat the step took out, as for records whose flows were its start and end.
            edge->heatFlow1 = edge->heatFlow2 = j < step.meanHeatFlows.size() ? step.meanHeatFlows[j] : 0.0;
            edge->element = boundary[j].element;
            edge->localEdge = boundary[j].edge;
            edge->edgeNodeCount = boundary[j].edgeNodeCount;
            edge->macroEdge = boundary[j].TableIndex();  // the side
            timeStep->surfaceEdges.Add(std::move(edge));
        }
        for (size_t j = 0; j < step.mediumTemperatures.size(); ++j)
        {
            auto condition = std::make_unique<C2DMacroEdgeCondition>();
            condition->macroEdge = static_cast<int>(j);
            condition->mediumTemperature = step.mediumTemperatures[j];
            timeStep->conditions.Add(std::move(condition));
        }
        record->timeSteps.Add(std::move(timeStep));
    }

    std::vector<PTPoint> points;
    if (CollectMonitoringPoints(*m_shape, problem.nodes, points, record->cuts))
    {
        const C2DFemRecordAdapter adapter(*record);
        const bool                namedPoints = m_shape->type > kShapeTube;
        for (PTPoint& p : points)
        {
            auto monitoring = std::make_unique<MonitoringPoint>();
            monitoring->name = p.name;
            if (p.node >= 0)
            {
                const C2DNode23& node = *record->nodes[p.node];
                monitoring->times = node.times.Get();
                monitoring->temperatures = node.temperatures;
            }
            else
            {
                if (!namedPoints)
                    p.element = record->FindElementAt(p.x, p.y);
                if (p.element < 0 || p.element >= record->elements.GetSize() || record->nodes.GetSize() == 0)
                    continue;
                const FileLib::CoolingCurvePoints curve = FileLib::CreateCoolingCurveAtPoint(p.element, p.x, p.y, adapter);
                for (size_t k = 0; k < curve.times.size(); ++k)
                {
                    monitoring->times.Add(curve.times[k]);
                    monitoring->temperatures.Add(curve.temperatures[k]);
                }
            }
            record->monitoringPoints.Add(std::move(monitoring));
        }
    }

    record->shapeType = m_shape->type;
    record->metalurg.Copy(m_metalurg);
    record->corrections.Copy(m_corrections);
    record->shape = *m_shape;
    record->name = m_shape->name;
    record->notice = CString();
    record->timeStamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();

    m_curves.clear();
    AddMonitoringPointCurves(*record);
    m_record = std::move(record);
    return 1;
}

int CCoolingCalc::AddMonitoringPointCurves(const C2DFEMProject25& aRecord)
{
    for (const auto& point : aRecord.monitoringPoints)
        m_curves.push_back(CurveFromMonitoringPoint(*point));
    return 1;
}

std::unique_ptr<CCoolingCurve25> CurveFromMonitoringPoint(const MonitoringPoint& aPoint)
{
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = aPoint.name;
    curve->times = aPoint.times;
    curve->temperatures = aPoint.temperatures;
    for (int k = 0; k < aPoint.times.GetSize(); ++k)
        curve->pointFlags.Add(1);
    return curve;
}

std::vector<std::optional<double>> CCoolingCalc::shownAtSectionEnd(int aSection, int aOrdinal) const
{
    // The temperature stored for the section's last step, as the balance reads it.
    const SCoolingStepResult* last =
        !m_steps.empty() && m_steps.back().sectionIndex == aOrdinal ? &m_steps.back() : nullptr;
    std::vector<std::optional<double>> stored(static_cast<std::size_t>(m_shape->GetSideCount()));
    for (std::size_t j = 0; last && j < stored.size() && j < last->mediumTemperatures.size(); ++j)
        stored[j] = last->mediumTemperatures[j];
    return ShownAtSectionEnd(*m_shape, aSection, m_sideMediaOfRun.back(), stored);
}

int CCoolingCalc::sideTheSolverRefuses(const SBoundaryBlock& aBoundary) const
{
    for (int j = 0; j < static_cast<int>(m_sideMedia.size()); ++j)
    {
        const std::size_t side = static_cast<std::size_t>(j);
        const int         medium = m_sideMedia[side];
        if ((medium >= 0 && (static_cast<std::size_t>(medium) >= aBoundary.media.size() ||
                             !IsUsableMedium(aBoundary.media[static_cast<std::size_t>(medium)]))) ||
            (side < aBoundary.heatTransfer.size() && !IsUsableTable(aBoundary.heatTransfer[side])) ||
            (side < aBoundary.emissivity.size() && !IsUsableTable(aBoundary.emissivity[side])))
            return j;
    }
    return -1;
}

void CCoolingCalc::discardResults()
{
    m_steps.clear();
    m_histories.clear();
    m_sideMedia.clear();
    m_sideMediaOfRun.clear();
    m_record.reset();
    m_curves.clear();
}

bool CCoolingCalc::StoreResults(CDurenoxDoc& aDoc)
{
    if (!m_record)
        return false;
    // Generated tables go to the steel they were made for, where it still lacks them.
    if (m_steelIndex >= 0 && m_steelIndex < aDoc.thermoMechanicalConditions.GetSize())
    {
        CThermoMechanicalConditions& target = *aDoc.thermoMechanicalConditions[m_steelIndex];
        CThermoMechanicalProperties* to[] = {&target.specificHeat, &target.conductivity, &target.density};
        const CThermoMechanicalProperties* from[] = {&m_tables.specificHeat, &m_tables.conductivity,
                                                     &m_tables.density};
        for (size_t k = 0; k < 3; ++k)
            if (m_generated[k] && to[k]->items.GetSize() == 0)
                *to[k] = *from[k];
    }
    if (m_settings.replaceCurves && m_shape->pointsData && m_shape->pointsData->HasSelection())
    {
        aDoc.curves.RemoveAll();
        aDoc.config.currentCoolingCurve = -1;
    }
    aDoc.projects.InsertAt(0, std::move(m_record));
    const bool wasEmpty = aDoc.curves.GetSize() == 0;
    for (auto& curve : m_curves)
        aDoc.curves.Add(std::move(curve));
    m_curves.clear();
    if (wasEmpty && aDoc.curves.GetSize() > 0)
        aDoc.config.currentCoolingCurve = 0;
    aDoc.config.currentBody = 0;
    m_generated = {};
    aDoc.SetModifiedFlag(true);
    return true;
}

// --- the run ----------------------------------------------------------------------------------

int CCoolingCalc::StepCallback(const std::vector<double>& aTemperatures, const STempFemOutput& aOutput,
                               void* aUserData, double aTime, int aSection, int aStep)
{
    auto* calc = static_cast<CCoolingCalc*>(aUserData);
    if (!calc)
        return 0;
    SCoolingStepResult step = SCoolingStepResult::FromOutput(aOutput, aTime, aSection, aStep);
    // The record keeps a medium temperature per side: that of the side's medium.
    if (!calc->m_sideMedia.empty())
    {
        std::vector<double> bySide;
        for (const int medium : calc->m_sideMedia)
            bySide.push_back(medium >= 0 && static_cast<std::size_t>(medium) < step.mediumTemperatures.size()
                                 ? step.mediumTemperatures[static_cast<std::size_t>(medium)]
                                 : 0.0);
        step.mediumTemperatures = std::move(bySide);
    }
    calc->m_steps.push_back(std::move(step));
    calc->keepTemperatures(aTemperatures);
    return 1;
}

void CCoolingCalc::keepTemperatures(const std::vector<double>& aTemperatures)
{
    const bool first = m_histories.empty();
    if (first)
    {
        m_histories.assign(aTemperatures.size(), CArray<double>());
        for (CArray<double>& history : m_histories)
            history.Reserve(m_expectedSteps);
    }
    // Every step reports the whole mesh; a node missing from a step would keep 0 there.
    for (std::size_t i = 0; i < m_histories.size(); ++i)
    {
        const double t = i < aTemperatures.size() ? aTemperatures[i] : 0.0;
        m_histories[i].Add(t);
        m_maxTemperature = first && i == 0 ? t : std::max(m_maxTemperature, t);
    }
}

int CCoolingCalc::CancelCallback(void* aUserData)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(aUserData);
    return !cancel || cancel->load() ? 1 : 0;
}

SCoolingRunResult CCoolingCalc::CheckSectionCounts(const CShape3153& aShape)
{
    SCoolingRunResult result;
    if (aShape.GetSideCount() == 0)
        return result;
    const int sections = aShape.GetSide(0)->GetSectionCount();
    for (int j = 1; j < aShape.GetSideCount(); ++j)
    {
        const int count = aShape.GetSide(j)->GetSectionCount();
        if (count == sections)
            continue;
        // The first sequence that one of the two sides lacks.
        const int missing = std::min(count, sections);
        result.status = SCoolingRunResult::kFailed;
        result.messageId = kCoolingMsgSequenceCount;
        result.section = missing;
        result.messageArgs = {CString::FromUtf8(std::to_string(missing + 1)),
                              messageSideName(aShape, count > sections ? j : 0),
                              messageSideName(aShape, count > sections ? 0 : j)};
        return result;
    }
    return result;
}

SCoolingRunResult CCoolingCalc::CheckMedia(const CShape3153& aShape)
{
    SCoolingRunResult result;
    if (aShape.GetSideCount() == 0)
        return result;
    const CSide22& first = *aShape.GetSide(0);
    for (int i = 0; i < first.GetSectionCount(); ++i)
    {
        if (!first.GetSectionAt(i)->active)
            continue;
        for (int j = 0; j < aShape.GetSideCount(); ++j)
        {
            const CSide22& side = *aShape.GetSide(j);
            if (i >= side.GetSectionCount())
                continue;
            const CCoolingMedium22& medium = side.GetSectionAt(i)->medium;
            const std::uint32_t     lack = medium.TakesUpHeat() ? medium.heatEnergy.Lack() : 0;
            if (!lacksCoefficientTable(medium) && lack == 0)
                continue;
            result.status = SCoolingRunResult::kFailed;
            result.messageId = lack ? kCoolingMsgNoHeatBalance : kCoolingMsgNoMediumTable;
            result.section = i;
            result.messageArgs = {CString::FromUtf8(std::to_string(i + 1)), messageSideName(aShape, j)};
            if (lack)
                result.messageArgs.push_back(Text(lack));
            return result;
        }
    }
    return result;
}

SCoolingRunResult CCoolingCalc::CheckBeforeRun(const CShape3153& aShape)
{
    if (SCoolingRunResult uneven = CheckSectionCounts(aShape); uneven.status == SCoolingRunResult::kFailed)
        return uneven;
    return CheckMedia(aShape);
}

SCoolingRunResult CCoolingCalc::Run(IProgress& aProgress, const std::atomic<bool>& aCancel)
{
    SCoolingRunResult result;
    const auto fail = [&](int aMessage) {
        result.status = SCoolingRunResult::kFailed;
        result.messageId = aMessage;
        discardResults();
        return result;
    };
    discardResults();
    m_generated = {};
    if (m_shape->GetSideCount() == 0)
        return fail(kCoolingMsgSections);
    if (SCoolingRunResult refused = CheckBeforeRun(*m_shape); refused.status == SCoolingRunResult::kFailed)
    {
        discardResults();
        return refused;
    }

    // The solver record holds the material set: one per run, never copied.
    auto  holder = std::make_unique<STempFemData>();
    STempFemData& data = *holder;
    InitCalcData(data);
    data.stepCallback = &CCoolingCalc::StepCallback;
    data.stepUserData = this;
    data.cancelCallback = &CCoolingCalc::CancelCallback;
    data.cancelUserData = const_cast<std::atomic<bool>*>(&aCancel);
    STempFemProblem& problem = data.problem;
    problem.geometry =
        m_shape->type == kShapeCylinder || m_shape->type == kShapeRing ? kTempFemAxisymmetric : kTempFemPlane;
    problem.t_krit = 0.005;
    problem.maxIterations = m_settings.maxIterations;

    try
    {
        if (!ResizeTemplateMesh(problem, *m_shape))
            return fail(kCoolingMsgTemplate);
        if (!LoadFreeSurfaces(problem.boundary, *m_shape) || !LoadElements(problem.elements, *m_shape))
            return fail(kCoolingMsgTemplateFiles);
        if (!SetInitialTemperatures(problem.initialTemperatures, problem.nodes, *m_shape))
            return fail(kCoolingMsgInitialTemps);
        SetInitialRates(problem.initialRates, static_cast<int>(problem.nodes.size()));
        if (!LoadMaterialProperties(problem))
            return fail(kCoolingMsgMaterial);
    }
    catch (const CException&)
    {
        // A shape without the sides its template needs.
        return fail(kCoolingMsgTemplate);
    }

    const CSide22& first = *m_shape->GetSide(0);
    int            active = 0;
    for (int i = 0; i < first.GetSectionCount(); ++i)
        if (first.GetSectionAt(i)->active)
            ++active;

    // With fixed steps the run's length is known: the node histories get their room at once
    // (up to a length that any real run stays under; longer ones grow as they go).
    constexpr int kMaxReservedSteps = 20000;
    m_expectedSteps = 0;
    if (!m_settings.adaptiveSteps)
    {
        m_expectedSteps = 1;
        for (int i = 0; i < first.GetSectionCount(); ++i)
            if (first.GetSectionAt(i)->active)
                m_expectedSteps = std::min(m_expectedSteps + std::max(first.GetSectionAt(i)->stepCount, 0),
                                           kMaxReservedSteps);
    }

    double position = 2.5;
    aProgress.Start(100, CString());
    aProgress.SetPosition(2);
    double totalTime = 0.0;
    int    totalSteps = 0;
    int    ordinal = 0;  // of the active section: the solver reports the start before the first
    std::vector<std::optional<double>> previousShown;  // per side, see SetCoolingConditions
    for (int i = 0; i < first.GetSectionCount(); ++i)
    {
        const CCoolingSection22& section = *first.GetSectionAt(i);
        if (!section.active)
            continue;
        CString text;
        text.Format(Text(kCoolingMsgSectionText).str().c_str(), i + 1);
        aProgress.Start(100, text);
        aProgress.SetPosition(static_cast<int>(position));

        int built = 0;
        try
        {
            // A medium may start where its side's medium of the previous section ended.
            m_sideMediaOfRun.push_back(SideMediaOfSection(*m_shape, i, ordinal > 0 ? &previousShown : nullptr));
            built = SetCoolingConditions(problem.boundary, i, *m_shape, m_sideMediaOfRun.back());
            m_sideMedia = MediaOfSides(problem.boundary);
        }
        catch (const CException&)
        {
            built = 0;  // a side without this section (the run refuses such shapes before it starts)
        }
        if (!built)
        {
            result.section = i;
            return fail(kCoolingMsgSections);
        }
        data.duration = section.duration;
        data.stepCount = section.stepCount;
        data.stepMode = m_settings.adaptiveSteps ? kTempFemAdaptiveSteps : kTempFemFixedSteps;
        data.allowedTemperatureChange = m_settings.allowedTemperatureChange;
        data.initialRate = 1.0;
        data.growthRatio = m_settings.growthRatio;
        data.linearSolver = m_settings.linearSolver;
        data.startTime = totalTime;
        totalTime += section.duration;
        totalSteps += section.stepCount;

        int message = 0;
        const int code = TempFem2DSolve(&data, ordinal++, &message);
        if (code == kTempFemCancelled)
        {
            aProgress.End();
            discardResults();
            result.status = SCoolingRunResult::kCancelled;
            return result;
        }
        if (code != kTempFemDone)
        {
            // The older program counted these as done and stored a partial history.
            aProgress.End();
            result.section = i;
            result.solverCode = code;
            if (code == kTempFemFailed && message == kTempFemMsgBoundary)
            {
                // Conditions the checks before the run let through: the side is named all the same.
                const int j = sideTheSolverRefuses(problem.boundary);
                if (j >= 0)
                {
                    result.messageArgs = {CString::FromUtf8(std::to_string(i + 1)), messageSideName(*m_shape, j)};
                    return fail(kCoolingMsgSideConditions);
                }
            }
            if (code == kTempFemFailed)
                return fail(message);
            if (code == kTempFemBelowAbsoluteZero)
            {
                // The user is told which side's medium cools more than it can.
                const std::vector<int>::const_iterator side =
                    std::find(m_sideMedia.begin(), m_sideMedia.end(), data.belowAbsoluteZero.medium);
                const int j = side == m_sideMedia.end() ? 0 : static_cast<int>(side - m_sideMedia.begin());
                result.messageArgs = {CString::FromUtf8(std::to_string(i + 1)),
                                      m_shape->GetSide(j)->GetSectionAt(i)->medium.name, messageSideName(*m_shape, j)};
                result.belowAbsoluteZeroTime = data.belowAbsoluteZero.time;
                return fail(kCoolingMsgBelowAbsoluteZero);
            }
            result.sectionDuration = data.duration;
            result.sectionStepCount = data.stepCount;
            result.allowedTemperatureChange = data.allowedTemperatureChange;
            result.growthRatio = data.growthRatio;
            result.messageArgs = {CString::FromUtf8(std::to_string(i + 1))};
            return fail(m_settings.adaptiveSteps ? kCoolingMsgNoAdaptiveStep : kCoolingMsgNoTimeStep);
        }
        // Fixed steps kept although their iteration had not converged: the user is told after
        // the run.
        if (!data.unconvergedSteps.empty())
        {
            if (result.unconvergedSteps == 0)
            {
                result.messageId = kCoolingMsgUnconverged;
                result.section = i;
                result.messageArgs = {CString::FromUtf8(std::to_string(i + 1))};
                result.unconvergedTime = data.unconvergedSteps.front();
                result.iterationLimit = problem.maxIterations;
            }
            result.unconvergedSteps += static_cast<int>(data.unconvergedSteps.size());
        }
        // A tank that takes over from this section starts where the balance shows it ended.
        previousShown = shownAtSectionEnd(i, ordinal - 1);
        position += 95.0 / active;
        aProgress.SetPosition(static_cast<int>(position));
    }
    m_sideMedia.clear();

    // What the sections kept for each other is done with: its memory goes to the results.
    data.ReleaseKept();
    SaveCalcResults(data, totalTime, totalSteps);
    aProgress.Start(100, Text(kCoolingMsgFinished));
    aProgress.SetPosition(100);
    aProgress.End();
    m_steps.clear();
    m_histories.clear();
    return result;
}
