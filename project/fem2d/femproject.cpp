#include "project/fem2d/femproject.h"

#include "platform/archive.h"
#include "platform/stringtable.h"
#include "project/projecttext.h"
#include "project/records/recordio.h"

#include <algorithm>
#include <cmath>
#include <iterator>

KX_IMPLEMENT_SERIAL(C2DFEMProject25, CObject, "C2DFEMProject25", 4)

namespace
{
constexpr std::uint32_t kFluxName = 3300;
constexpr std::uint32_t kFormingName = 3299;

/// What a CShape22 type of the older layouts becomes: the current type and its flag.
struct SOldShapeMapping
{
    std::int32_t type;
    std::int32_t symmetric;
};
constexpr SOldShapeMapping kOldShapeMappings[] = {
    {kShapeBar, 1},  {kShapeCylinder, 1}, {kShapeRod, 1},  {kShapeRing, 1},  {kShapeTube, 1},
    {kShapeBar, 0},  {kShapeTH29, 0},     {kShapeTH34, 0}, {kShapeTH36, 0},  {kShapeTK24, 0},
};

double triangleArea(const C2DNode& a, const C2DNode& b, double aX, double aY)
{
    return std::abs((a.x - aX) * b.y + (aX - b.x) * a.y + (b.x - a.x) * aY) * 0.5;
}

double triangleArea(const C2DNode& a, const C2DNode& b, const C2DNode& c)
{
    return triangleArea(a, b, c.x, c.y);
}

/// True when the point lies in the triangle within the relative area tolerance.
bool inTriangle(const C2DNode& a, const C2DNode& b, const C2DNode& c, double aX, double aY)
{
    const double area = triangleArea(a, b, c);
    if (!(area > 0.0))
        return false;
    const double sum = triangleArea(a, b, aX, aY) + triangleArea(b, c, aX, aY) + triangleArea(c, a, aX, aY);
    return std::abs((area - sum) / area) < 0.001;
}

bool inQuadrilateral(const C2DNode* const p[4], double aX, double aY)
{
    // The element's area from its diagonals.
    const double d1x = p[2]->x - p[0]->x, d1y = p[2]->y - p[0]->y;
    const double d2x = p[1]->x - p[3]->x, d2y = p[1]->y - p[3]->y;
    const double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
    if (!(l1 > 0.0 && l2 > 0.0))
        return false;
    // Rounding may carry the cosine just past ±1, where acos has no value.
    const double cosine = std::clamp((d1x * d2x + d1y * d2y) / (l1 * l2), -1.0, 1.0);
    const double area = 0.5 * l1 * l2 * std::sin(std::acos(cosine));
    if (!(area > 0.0))
        return false;
    double sum = 0.0;
    for (int i = 0; i < 4; ++i)
        sum += triangleArea(*p[i], *p[(i + 1) % 4], aX, aY);
    return std::abs((area - sum) / area) < 0.001;
}
} // namespace

C2DFEMProject25::C2DFEMProject25(const C2DFEMProject25& aOther) : CObject(), timeSteps(CopyOwned(aOther.timeSteps))
{
    copyAllButTimeSteps(aOther);
}

C2DFEMProject25& C2DFEMProject25::operator=(const C2DFEMProject25& aOther)
{
    if (this != &aOther)
    {
        RemoveAll();
        copyAllButTimeSteps(aOther);
    }
    return *this;
}

void C2DFEMProject25::copyAllButTimeSteps(const C2DFEMProject25& aOther)
{
    elements = CopyOwned(aOther.elements);
    nodes = CopyOwned(aOther.nodes);
    elementCount = aOther.elementCount;
    nodeCount = aOther.nodeCount;
    stepCount = aOther.stepCount;
    duration = aOther.duration;
    heatTreatedLength = aOther.heatTreatedLength;
    timeStamp = aOther.timeStamp;
    maxTemperature = aOther.maxTemperature;
    minTemperature = aOther.minTemperature;
    hasQuenchResults = aOther.hasQuenchResults;
    hasTemperResults = aOther.hasTemperResults;
    hasAustenite = aOther.hasAustenite;
    hasFerrite = aOther.hasFerrite;
    hasPearlite = aOther.hasPearlite;
    hasBainite = aOther.hasBainite;
    hasMartensite = aOther.hasMartensite;
    name = aOther.name;
    source = aOther.source;
    shapeType = aOther.shapeType;
    resultsValid = aOther.resultsValid;
    resultTemperMode = aOther.resultTemperMode;
    resultRegimeIndex = aOther.resultRegimeIndex;
    resultTemperTime = aOther.resultTemperTime;
    resultTemperTemperature = aOther.resultTemperTemperature;
    temperRegime = aOther.temperRegime;
    notice = aOther.notice;
    metalurg.Copy(aOther.metalurg);
    corrections.Copy(aOther.corrections);
    regimeIndex = aOther.regimeIndex;
    regimeName = aOther.regimeName;
    temperMode = aOther.temperMode;
    bodyKind = aOther.bodyKind;
    cuts = CopyOwned(aOther.cuts);
    pointNodes = aOther.pointNodes;
    shape = aOther.shape;
    monitoringPoints = CopyOwned(aOther.monitoringPoints);
    temperTime = aOther.temperTime;
    temperTemperature = aOther.temperTemperature;
    incompatibleResultsLoaded = aOther.incompatibleResultsLoaded;
}

CString C2DFEMProject25::GetSourceName() const
{
    switch (source)
    {
    case kOwnCalculation: return L"Kalorix";
    case kFluxImport: return CStringEx(kFluxName);
    case kFormingImport: return CStringEx(kFormingName);
    default: return {};
    }
}

SResultTempering C2DFEMProject25::ResultTempering() const
{
    // The regime is the one the run copied in: the regime index may since name another.
    return {resultTemperMode, resultTemperTime, resultTemperTemperature, temperRegime.name, temperRegime.note};
}

bool C2DFEMProject25::HasStructureResults() const
{
    return resultsValid == 1 && (hasFerrite || hasPearlite || hasBainite || hasMartensite || hasAustenite);
}

bool C2DFEMProject25::HasPropertyResults() const
{
    if (!hasQuenchResults)
        return false;
    const int count = std::clamp(nodeCount, 0, nodes.GetSize());
    for (int i = 0; i < count; ++i)
    {
        const C2DNode23& node = *nodes[i];
        if (node.quench.HV != -1.0 || (hasTemperResults && node.temper.HV != -1.0))
            return true;
    }
    return false;
}

int C2DFEMProject25::RemoveAll()
{
    elements.RemoveAll();
    nodes.RemoveAll();
    cuts.RemoveAll();
    monitoringPoints.RemoveAll();
    pointNodes.RemoveAll();
    return 1;
}

int C2DFEMProject25::FindElementAt(double aX, double aY) const
{
    for (int i = 0; i < elements.GetSize(); ++i)
    {
        const C2DElement& element = *elements[i];
        const int         n = element.nodeCount();
        if (n != 4 && n != 6)
            continue;
        const C2DNode* p[6] = {};
        bool           valid = true;
        for (int k = 0; k < n && valid; ++k)
        {
            const int number = element.nodes[k];
            valid = IsValidNodeNumber(number);
            if (valid)
                p[k] = nodes[number - 1];
        }
        if (!valid)
            continue;
        if (n == 4)
        {
            if (inQuadrilateral(p, aX, aY))
                return i;
            continue;
        }
        // Corner, mid-side, corner, mid-side, corner, mid-side: four triangles.
        static constexpr int kTriangles[4][3] = {{0, 1, 5}, {1, 2, 3}, {5, 3, 4}, {1, 3, 5}};
        for (const auto& t : kTriangles)
            if (inTriangle(*p[t[0]], *p[t[1]], *p[t[2]], aX, aY))
                return i;
    }
    return -1;
}

void C2DFEMProject25::serializeShape(CArchive& ar)
{
    // Imported bodies carry no shape.
    if (source != kOwnCalculation)
        shape.type = kShapeNoBody;
    if (ar.IsStoring() || IsVersionIn(ar, kKalorix_3_1_5_3, kKalorix_3_4_0_1))
    {
        shape.Serialize(ar);
        return;
    }
    CShape22 old;
    if (source != kOwnCalculation)
        old.type = kShapeNoBody;
    old.Serialize(ar);
    if (old.type >= 0 && old.type < static_cast<int>(std::size(kOldShapeMappings)))
    {
        const SOldShapeMapping mapping = kOldShapeMappings[old.type];
        shape.BuildDefault(mapping.type, mapping.symmetric);
        shape = old;
        shape.type = mapping.type;
        shape.symmetric = mapping.symmetric;
    }
    else
        shape = old;
}

void C2DFEMProject25::ShareNodeTimes()
{
    for (int i = 1; i < nodes.GetSize(); ++i)
        if (nodes[i]->times == nodes[i - 1]->times)
            nodes[i]->times = nodes[i - 1]->times;
}

void C2DFEMProject25::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << elementCount << nodeCount << stepCount << duration << hasQuenchResults << hasTemperResults;
        WriteLineField(ar, name);
        WriteProjectCountedText(ar, notice);
        WriteLineField(ar, regimeName);
        ar << resultsValid << regimeIndex << temperMode << bodyKind;
        SerializeCountedInts(ar, pointNodes, "named points");
        ar << shapeType << maxTemperature << minTemperature << timeStamp << hasAustenite << resultTemperMode
           << resultRegimeIndex << source << hasFerrite << hasPearlite << hasBainite << hasMartensite << temperTime
           << temperTemperature << resultTemperTime << resultTemperTemperature << heatTreatedLength;
        elements.Serialize(ar);
        nodes.Serialize(ar);
        cuts.Serialize(ar);
        metalurg.Serialize(ar);
        corrections.Serialize(ar);
        serializeShape(ar);
        temperRegime.Serialize(ar);
        monitoringPoints.Serialize(ar);
        timeSteps.Serialize(ar);
        return;
    }

    // The stored schema tells nothing the file's version does not: one layout per version.
    pointNodes.RemoveAll();
    incompatibleResultsLoaded = false;
    ar >> elementCount >> nodeCount >> stepCount >> duration >> hasQuenchResults >> hasTemperResults;
    name = ReadProjectText(ar);
    notice = ReadProjectCountedText(ar);
    regimeName = ReadProjectText(ar);
    ar >> resultsValid >> regimeIndex >> temperMode >> bodyKind;
    SerializeCountedInts(ar, pointNodes, "named points");
    ar >> shapeType >> maxTemperature >> minTemperature >> timeStamp >> hasAustenite >> resultTemperMode >>
        resultRegimeIndex >> source >> hasFerrite >> hasPearlite >> hasBainite >> hasMartensite >> temperTime >>
        temperTemperature >> resultTemperTime >> resultTemperTemperature;
    if (IsVersionIn(ar, kKalorix_3_2_0, kKalorix_3_4_0_1))
        ar >> heatTreatedLength;
    elements.Serialize(ar);
    nodes.Serialize(ar);
    ShareNodeTimes();  // every node stores the same times
    cuts.Serialize(ar);
    metalurg.Serialize(ar);
    if (!metalurg.IsQuenchResultValid() && !metalurg.IsTemperResultValid())
    {
        resultsValid = 0;
        incompatibleResultsLoaded = true;
    }
    corrections.Serialize(ar);
    serializeShape(ar);
    temperRegime.Serialize(ar);
    monitoringPoints.Serialize(ar);
    if (IsVersionIn(ar, kKalorix_3_2_0_3, kKalorix_3_4_0_1))
        timeSteps.Serialize(ar);

    // The stored counts are the producer's word; loops bounded by them must stay inside what
    // was actually read.
    nodeCount = std::clamp(nodeCount, 0, nodes.GetSize());
    elementCount = std::clamp(elementCount, 0, elements.GetSize());
}
