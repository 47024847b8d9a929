/*
 * Edits the non-uniform initial temperature record of one shape and computes a preview of it. The
 * constructor makes sure the record exists, takes over its mode and builds the template mesh; the
 * other methods then reach the record through Record(). Typed values enter through ReadTable,
 * which tests depths before storing them, while ExecuteCommand changes the isotherm list directly,
 * and Confirm refuses equal depths before it stores the mode. Until then the chosen mode lives in
 * m_mode alone, so the preview follows m_mode and not the record's sourceMode.
 */
#include "app/core/inittempdistribution.h"

#include "app/core/appsettings.h"
#include "contour/model/mesh.h"
#include "contour/model/meshedges.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t kOutsideBody = 3686;   // "Zadaná izoterma leží mimo těleso!"
constexpr std::uint32_t kEqualDepths = 3680;   // "Byly nalezeny identické ISO-vzdálenosti!"
// Serves both as the smallest depth accepted and as the tolerance for equal depths. From 1 mm up,
// neighbouring doubles lie at least this far apart, so there the comparison amounts to exact
// equality: 10.0 and 10.001 are distinct.
constexpr double        kMachineEpsilon = 2.220446e-16;
constexpr double        kNewIsothermC = 300.0;

// A missing side counts as 0 instead of being read past the end. A bar with only one side thus
// gets a deepest depth of 0, and CheckDepths refuses every isotherm on it.
double side(const CShape3153& aShape, int aIndex)
{
    return aIndex < aShape.GetSideCount() ? aShape.GetSideValue(aIndex) : 0.0;
}

CString formatted(std::uint32_t aId, const CString& aArg)
{
    CString s;
    s.Format(LoadCatalogueText(aId).GetString(), aArg.GetString());
    return s;
}
} // namespace

double DefaultIsothermDepth(const CShape3153& aShape)
{
    switch (aShape.type)
    {
    case kShapeBar:
    case kShapeCylinder: return std::min(side(aShape, 0), side(aShape, 1)) / 4.0;
    case kShapeRod: return side(aShape, 0) / 4.0;
    case kShapeRing: return std::min(side(aShape, 2) / 4.0, (side(aShape, 1) - side(aShape, 0)) / 2.0);
    case kShapeTube: return side(aShape, 0) / 2.0;
    // DeepestIsotherm sets no limit for these same shapes, so this fixed depth passes CheckDepths
    // whatever their size.
    default: return 75.0;
    }
}

std::optional<double> DeepestIsotherm(const CShape3153& aShape)
{
    // Half the smaller extent is the limit where heat enters from opposite faces: a bar with sides
    // 100 and 60 gives 60 / 2 = 30, and DefaultIsothermDepth starts at 60 / 4 = 15.
    switch (aShape.type)
    {
    case kShapeBar:
    case kShapeCylinder: return std::min(side(aShape, 0), side(aShape, 1)) / 2.0;
    case kShapeRod: return side(aShape, 0) / 2.0;
    case kShapeRing: return std::min((side(aShape, 1) - side(aShape, 0)) / 2.0, side(aShape, 2) / 2.0);
    case kShapeTube: return side(aShape, 0);
    default: return std::nullopt;
    }
}

CInitTempDistribution::CInitTempDistribution(CDurenoxDoc& aDoc, CShape3153& aShape, SCoolingCalcSettings aSettings)
    : m_doc(aDoc), m_shape(aShape), m_settings(std::move(aSettings))
{
    // Must come before any use of Record(), which dereferences the pointer without a test.
    if (!m_shape.nonuniformInitTemp)
        m_shape.nonuniformInitTemp = std::make_unique<CNonuniformInitTemp>();
    m_mode = Record().sourceMode;
    buildMesh();
}

CNonuniformInitTemp& CInitTempDistribution::Record() const
{
    return *m_shape.nonuniformInitTemp;
}

CString CInitTempDistribution::GetTitle() const
{
    return formatted(3668, m_shape.name);
}

CString CInitTempDistribution::GetProjectLabel() const
{
    const std::filesystem::path path(Record().GetSourceProject().ToUtf8());
    return formatted(3689, CString::FromUtf8(path.filename().string()));
}

CString CInitTempDistribution::GetBodyLabel() const
{
    return formatted(3690, Record().GetSourceBody());
}

CString CInitTempDistribution::GetSourcePath() const
{
    return Record().GetSourceProject();
}

// --- the table ------------------------------------------------------------------------------------

std::vector<SIsothermRow> CInitTempDistribution::GetRows() const
{
    // The surface takes index 0 here, so isotherm i lands at index i + 1, whereas ReadTable
    // expects the isotherms alone, with the surface temperature passed separately.
    std::vector<SIsothermRow> rows{{0.0, ConvertTemperature(Record().surfaceTemperature, true)}};
    for (const CISOTemperatureLine& line : Record().isotherms)
        rows.push_back({line.distance, ConvertTemperature(line.temperature, true)});
    return rows;
}

std::pair<double, double> CInitTempDistribution::TemperatureBounds() const
{
    return {ConvertTemperature(0.0, true), ConvertTemperature(1500.0, true)};
}

bool CInitTempDistribution::ReadTable(double aSurface, const std::vector<SIsothermRow>& aIsotherms)
{
    CNonuniformInitTemp read = Record();
    // Only a temperature the user typed is stored: the unit's conversion there and back need
    // not give the stored one again to the last digit.
    read.surfaceTemperature = TypedTemperature(aSurface, read.surfaceTemperature);
    // Rows are paired with stored isotherms by position, and surplus entries on either side are
    // ignored. The number of isotherms therefore changes only through ExecuteCommand, and the
    // table must be in the record's order.
    for (std::size_t i = 0; i < aIsotherms.size() && i < read.isotherms.size(); ++i)
        read.isotherms[i] = CISOTemperatureLine(aIsotherms[i].depth,
                                                TypedTemperature(aIsotherms[i].temperature, read.isotherms[i].temperature));
    // The check runs on what was typed: a refused depth never reaches the record.
    std::swap(Record().isotherms, read.isotherms);
    // CheckDepths looks only at the record, which is why the typed list has been swapped in for
    // the duration of the call.
    const bool inside = CheckDepths();
    // Swapping back before the result is tested leaves the stored list in the record on both
    // outcomes and returns the typed one to the local copy.
    std::swap(Record().isotherms, read.isotherms);
    if (!inside)
        return false;
    Record().surfaceTemperature = read.surfaceTemperature;
    Record().isotherms = std::move(read.isotherms);
    return true;
}

bool CInitTempDistribution::IsCommandEnabled(int aCommand, int aRow, int aCol) const
{
    if (aCommand == kCmdIsothermAdd)
        return true;
    // Rows 0 and 1 are the heading and the surface. With two isotherms, rows 2 and 3 qualify,
    // while row 4 gives 4 - 2 = 2, which is past the end.
    const bool isothermRow = aRow >= 2 && aRow - 2 < static_cast<int>(Record().isotherms.size());
    return (aCommand == kCmdIsothermInsert || aCommand == kCmdIsothermDelete) && isothermRow && aCol >= 0 &&
           aCol <= 1;
}

bool CInitTempDistribution::ExecuteCommand(int aCommand, int aRow)
{
    std::vector<CISOTemperatureLine>& lines = Record().isotherms;
    // Each new isotherm starts at the same depth, so two additions in a row are equal and Confirm
    // refuses them until one is changed.
    const CISOTemperatureLine         fresh(DefaultIsothermDepth(m_shape), kNewIsothermC);
    const int                         index = aRow - 2;
    const bool                        isothermRow = index >= 0 && index < static_cast<int>(lines.size());
    switch (aCommand)
    {
    case kCmdIsothermAdd: lines.push_back(fresh); return true;
    // Inserting at row 3 gives index 1: the new isotherm goes before the second one, which moves
    // down to row 4. The heading and surface rows change nothing.
    case kCmdIsothermInsert:
        // Without a current isotherm row the new one goes last.
        if (aRow < 0)
            lines.push_back(fresh);
        else if (isothermRow)
            lines.insert(lines.begin() + index, fresh);
        else
            return false;
        return true;
    case kCmdIsothermDelete:
        if (!isothermRow)
            return false;
        lines.erase(lines.begin() + index);
        return true;
    default: return false;
    }
}

bool CInitTempDistribution::CheckDepths() const
{
    const std::optional<double> deepest = DeepestIsotherm(m_shape);
    for (const CISOTemperatureLine& line : Record().isotherms)
    {
        // The limit itself is allowed: with a deepest depth of 30, 30.0 passes and 30.1 is
        // refused. Depth 0 is refused because the surface has its own temperature.
        if (line.distance < kMachineEpsilon || (deepest && line.distance > *deepest))
        {
            Prompts().Prompt(kOutsideBody, PromptButtons::Ok, PromptIcon::Warning);
            return false;
        }
    }
    return true;
}

bool CInitTempDistribution::CheckDistinctDepths() const
{
    const std::vector<CISOTemperatureLine>& lines = Record().isotherms;
    // Compares every pair, since the list is kept in table order and equal depths need not be
    // neighbours.
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (std::fabs(lines[i].distance - lines[j].distance) < kMachineEpsilon)
            {
                Prompts().Prompt(kEqualDepths, PromptButtons::Ok, PromptIcon::Warning);
                return false;
            }
    return true;
}

bool CInitTempDistribution::Confirm()
{
    // Only equality is tested here, not the range, so ReadTable has to have accepted the final
    // table before this call.
    if (!CheckDistinctDepths())
        return false;
    Record().sourceMode = m_mode;
    return true;
}

// --- import and preview -----------------------------------------------------------------------------

bool CInitTempDistribution::Import(const std::filesystem::path& aPath, const BodyChooser& aChooser)
{
    SImportedBody body;
    // The record is touched only after this succeeds. The mode is not switched, so showing the
    // imported values needs SetMode as well.
    if (!m_doc.ImportBodiesFromProject(aPath, m_shape, GetPreviewNodeCount(), aChooser, body))
        return false;
    CNonuniformInitTemp& record = Record();
    // Cleared first so that a second import replaces the earlier temperatures instead of adding to
    // them.
    record.nodeTemperatures.RemoveAll();
    for (double t : body.temperatures)
        record.nodeTemperatures.Add(t);
    record.SetSourceBody(body.name);
    record.SetSourceTemplate(body.profileName);
    record.SetSourceProject(CString::FromUtf8(aPath.string()));
    return true;
}

void CInitTempDistribution::buildMesh()
{
    // The template scaled to the shape, as the cooling calculation builds it.
    try
    {
        const CCoolingCalc calc(m_doc, m_shape, m_settings);
        if (calc.ResizeTemplateMesh(m_problem, m_shape) && calc.LoadElements(m_problem.elements, m_shape))
            return;
    }
    catch (const CException&)
    {
        // A shape with fewer sides than its kind: no preview.
    }
    // Reached after a failed step as well as after an exception. Clearing both lists drops a
    // half-built mesh, and the empty node list is what tells PreviewTemperatures that there is no
    // preview.
    m_problem.nodes.clear();
    m_problem.elements.clear();
}

std::vector<double> CInitTempDistribution::PreviewTemperatures() const
{
    const std::size_t n = m_problem.nodes.size();
    if (n == 0)
        return {};
    const CNonuniformInitTemp& record = Record();
    if (m_mode == CNonuniformInitTemp::kNodeTemperatures)
    {
        // Values belong to nodes by index, so a list of any other length cannot be placed on this
        // mesh and gives no preview.
        if (static_cast<std::size_t>(record.nodeTemperatures.GetSize()) != n)
            return {};
        std::vector<double> temperatures;
        for (int i = 0; i < record.nodeTemperatures.GetSize(); ++i)
            temperatures.push_back(record.nodeTemperatures[i]);
        return temperatures;
    }
    std::vector<double> temperatures(n, record.surfaceTemperature);
    if (record.isotherms.empty())
        return temperatures;
    // The isotherms over the depth mapping of the calculation; a mapping that gives no value
    // for every node leaves the surface temperature everywhere.
    CShape3153 shape(m_shape);
    // The calculation takes its settings from the shape, not from m_mode, so the local shape is
    // switched to isotherms even if the record is disabled or still holds another mode.
    shape.nonuniformInitTemp->enabled = 1;
    shape.nonuniformInitTemp->sourceMode = CNonuniformInitTemp::kIsotherms;
    try
    {
        const CCoolingCalc  calc(m_doc, shape, m_settings);
        std::vector<double> mapped;
        if (calc.SetInitialTemperatures(mapped, m_problem.nodes, shape) && mapped.size() == n)
            return mapped;
    }
    catch (const CException&)
    {
    }
    return temperatures;
}

std::unique_ptr<ContourSpace::CFEMModel> CInitTempDistribution::BuildPreview() const
{
    using namespace ContourSpace;
    const std::vector<double> temperatures = PreviewTemperatures();
    if (temperatures.empty())
        return nullptr;
    auto nodes = std::make_unique<CMeshNodes>();
    for (std::size_t i = 0; i < m_problem.nodes.size(); ++i)
        nodes->Add(std::make_unique<CMeshNode>(m_problem.nodes[i].x, m_problem.nodes[i].y, static_cast<int>(i)));
    std::vector<std::vector<unsigned>> cells;
    for (const STempFemElement& element : m_problem.elements)
    {
        std::vector<unsigned>& numbers = cells.emplace_back();
        // Mesh elements store node indices from 0, while the cells are numbered from 1: nodes 0,
        // 4, 5 become 1, 5, 6.
        for (int k = 0; k < element.nodeCount; ++k)
            numbers.push_back(static_cast<unsigned>(element.nodes[static_cast<std::size_t>(k)] + 1));
    }
    auto body = std::make_unique<CFEMBody>();
    body->type = CFEMBody::Scalar;
    body->role = 1;
    body->nodes = std::move(nodes);
    body->elements = MakeMeshElements(BuildMeshElementEdges(cells));
    // One value per node, in node order, converted so that the contours use the same unit as the
    // table.
    for (double t : temperatures)
        body->values.push_back(ConvertTemperature(t, true));
    body->showContourLines = 1;
    body->showFill = 1;
    auto model = std::make_unique<CFEMModel>();
    // The conditional binds more loosely than ||, so cylinder and ring both give 0 and the other
    // shapes 1.
    model->modelKind = m_shape.type == kShapeCylinder || m_shape.type == kShapeRing ? 0 : 1;
    model->coordinateSymbolVisible = 0;
    model->AddBody(std::move(body));
    return model;
}
