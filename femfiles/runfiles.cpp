#include "femfiles/runfiles.h"

#include "femfiles/formingrecords.h"
#include "femfiles/meshfiles.h"
#include "femfiles/numtext.h"
#include "femfiles/recordfile.h"
#include "femfiles/xml/inpfile.h"
#include "femfiles/xml/pointsfile.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

namespace FileLib
{
namespace
{
constexpr std::size_t   kLongestLine = 249;
constexpr double        kKelvinOffset = 273.0;  // the FLUX files' convention, not 273.15
constexpr std::uint32_t kOldThermalBalance = 3649;

bool equalNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

/// A file of the run beside its node file: the node file's title with another extension.
std::filesystem::path sibling(const std::filesystem::path& aAnoPath, const char* aExtension)
{
    return FindFileNoCase(aAnoPath.parent_path(), aAnoPath.stem().string() + aExtension);
}

/// The run's text file aPath to read line by line; null when it cannot be read. Result files
/// can be large: they are read piece by piece, never held whole.
std::unique_ptr<std::istream> openText(const std::filesystem::path& aPath)
{
    try
    {
        return OpenFileStream(aPath);
    }
    catch (const CFileException&)
    {
        return nullptr;
    }
}

/// One line of at most kLongestLine characters, without its line end; false at the end or at
/// a longer line.
bool readShortLine(std::istream& aStream, std::string& aLine)
{
    if (!std::getline(aStream, aLine))
        return false;
    if (!aLine.empty() && aLine.back() == '\r')
        aLine.pop_back();
    return aLine.size() <= kLongestLine;
}

/// The next line parsed with the given number of ints then doubles ("D" exponents accepted
/// when aFortran is set); false when the line is missing, too long or short of numbers.
bool readNumberLine(std::istream& aStream, int aInts, int aDoubles, std::vector<int>& aIntValues,
                    std::vector<double>& aDoubleValues, bool aFortran)
{
    std::string line;
    if (!readShortLine(aStream, line))
        return false;
    if (aFortran)
        ReplaceFortranExponents(line);
    CTextScanner scan(line);
    aIntValues.assign(static_cast<std::size_t>(aInts), 0);
    aDoubleValues.assign(static_cast<std::size_t>(aDoubles), 0.0);
    for (int& v : aIntValues)
        if (!scan.ReadInt(v))
            return false;
    for (double& v : aDoubleValues)
        if (!scan.ReadDouble(v))
            return false;
    return true;
}

/// The leading integer of the line with aKeyword; empty when the keyword is not found.
std::optional<int> leadingInt(std::istream& aStream, const char* aKeyword)
{
    const std::optional<std::string> line = FindLineContaining(aStream, aKeyword);
    if (!line)
        return std::nullopt;
    return ScanDecimal(*line).value_or(0);
}

/// The time of a step file: the leading number of its "Time, time step" line. Leaves the
/// stream after that line.
std::optional<double> stepTime(std::istream& aStream)
{
    std::optional<std::string> line = FindLineContaining(aStream, "Time, time step");
    if (!line)
        return std::nullopt;
    ReplaceFortranExponents(*line);
    return ScanDouble(*line).value_or(0.0);
}

/// The short name of a forming-program run: the title cut to six characters, then before
/// the first "_".
CString formingShortName(const std::filesystem::path& aAnoPath)
{
    std::string title = aAnoPath.stem().string().substr(0, 6);
    const std::size_t underscore = title.find('_');
    if (underscore != std::string::npos)
        title.erase(underscore);
    return CString::FromUtf8(title);
}

/// Reads the temperatures of every stored step into the nodes' histories. A step whose first
/// body offers no temperature column is skipped; a body of another class or with fewer values
/// than nodes raises CArchiveException.
void loadTemperatures(const std::filesystem::path& aRtePath, SRunData& aRun)
{
    const CRecordFileReader reader(aRtePath);
    const int               count = reader.GetCompleteCount();
    const std::size_t       nodeCount = aRun.nodes.size();
    double                  largest = std::numeric_limits<double>::lowest();
    double                  smallest = std::numeric_limits<double>::max();
    int                     taken = 0;
    for (int i = 0; i < count; ++i)
    {
        CTemperature record;
        reader.ReadInto(record, i);
        if (record.GetBodyCount() == 0)
            throw CArchiveException(CArchiveException::badIndex, aRtePath.string(), "temperature record without a body");
        const auto* body = dynamic_cast<const CBodyTemperature*>(&record.GetBody(0));
        if (!body)
            throw CArchiveException(CArchiveException::badClass, aRtePath.string(),
                                    std::string("temperature record holding ") + record.GetBody(0).GetRuntimeClass()->m_name);
        const std::vector<double>* values = body->GetValues();
        if (!values)
            continue;
        if (values->size() < nodeCount)
            throw CArchiveException(CArchiveException::badIndex, aRtePath.string(),
                                    std::to_string(values->size()) + " temperatures for " + std::to_string(nodeCount) +
                                        " nodes");
        if (taken == 0)
        {
            // Room for the records whose bodies can hold a value per node: bounded by the
            // file's size, not by a count it claims.
            int room = 0;
            for (int k = i; k < count; ++k)
                room += reader.GetBodyLength(k) / 8 >= nodeCount ? 1 : 0;
            for (SRunNode& node : aRun.nodes)
            {
                node.temperatures.SetSize(room);
                node.times.SetSize(room);
            }
        }
        for (std::size_t j = 0; j < nodeCount; ++j)
        {
            const double t = (*values)[j];
            aRun.nodes[j].temperatures[taken] = t;
            aRun.nodes[j].times[taken] = record.GetTime();
            largest = std::max(largest, t);
            smallest = std::min(smallest, t);
        }
        ++taken;
    }
    for (SRunNode& node : aRun.nodes)
    {
        node.temperatures.SetSize(taken);
        node.times.SetSize(taken);
    }
    if (taken > 0)
    {
        aRun.maxTemperature = largest;
        aRun.minTemperature = smallest;
    }
}

/// Thermal balance; an unreadable file (an older layout) gives message 3649 and no steps.
void loadThermalBalance(const std::filesystem::path& aRtfPath, SRunData& aRun)
{
    if (aRtfPath.empty())
        return;
    try
    {
        const CRecordFileReader reader(aRtfPath);
        for (int i = 0; i < reader.GetCompleteCount(); ++i)
        {
            CPower record;
            reader.ReadInto(record, i);
            SRunStep step;
            step.time = record.GetTime();
            if (record.GetBodyCount() > 0)
            {
                const auto* body = dynamic_cast<const CBodyPower*>(&record.GetBody(0));
                if (!body)
                    throw CArchiveException(CArchiveException::badClass, aRtfPath.string(), "power record of another body");
                for (const SPowerEdge& e : body->m_edges)
                    step.edges.push_back({e.a, e.b, e.c, e.d, e.e, e.f});
                for (const SPowerMacroEdge& m : body->m_macroEdges)
                    step.macroEdges.push_back({m.medium, m.value});
            }
            aRun.steps.push_back(std::move(step));
        }
    }
    catch (const CException&)
    {
        aRun.steps.clear();
        Prompts().Prompt(kOldThermalBalance, PromptButtons::Ok, PromptIcon::Warning);
    }
}

/// Monitoring points: names from the points file, values from the value-point records. Both
/// are optional: without a points file, or with damaged files, the run has no points.
void loadMonitoringPoints(const std::filesystem::path& aAnoPath, SRunData& aRun)
{
    const std::filesystem::path ptPath = sibling(aAnoPath, ".PT");
    if (ptPath.empty())
        return;
    CAssemblyPoints points;
    if (!points.Load(ptPath) || points.GetObjectCount() == 0)
        return;
    const CObjectPoints& first = points.GetObject(0);
    for (int i = 0; i < first.GetPointCount(); ++i)
        aRun.points.push_back({first.GetPoint(i).m_name, {}, {}});

    const std::filesystem::path rptPath = sibling(aAnoPath, ".RPT");
    if (rptPath.empty())
        return;
    try
    {
        const CRecordFileReader reader(rptPath);
        for (int k = 0; k < reader.GetCompleteCount(); ++k)
        {
            CValuePoints record;
            reader.ReadInto(record, k);
            if (record.GetBodyCount() == 0)
                continue;
            const CBodyValuePoints& body = record.GetBody(0);
            // Value points beyond the named points have no point to go to.
            const int count = std::min(body.m_points.GetSize(), static_cast<int>(aRun.points.size()));
            for (int d = 0; d < count; ++d)
            {
                aRun.points[static_cast<std::size_t>(d)].temperatures.push_back(body.m_points[d]->GetValue());
                aRun.points[static_cast<std::size_t>(d)].times.push_back(record.GetTime());
            }
        }
    }
    catch (const CException&)
    {
        aRun.points.clear();
    }
}
} // namespace

void SRunData::ClearContents()
{
    elements.clear();
    nodes.clear();
    steps.clear();
    points.clear();
    maxTemperature = 1.0;
    minTemperature = 0.0;
    geometryKind = -1;
}

std::filesystem::path FindFileNoCase(const std::filesystem::path& aFolder, const std::string& aName)
{
    std::error_code ec;
    const std::filesystem::path exact = aFolder / aName;
    if (std::filesystem::is_regular_file(exact, ec))
        return exact;
    for (std::filesystem::directory_iterator it(aFolder, ec), end; !ec && it != end; it.increment(ec))
        if (equalNoCase(it->path().filename().string(), aName) && it->is_regular_file(ec))
            return it->path();
    return {};
}

std::optional<std::string> FindLineContaining(std::istream& aStream, const std::string& aKeyword)
{
    std::string line;
    while (readShortLine(aStream, line))
        if (line.find(aKeyword) != std::string::npos)
            return line;
    return std::nullopt;
}

int ReplaceFortranExponents(std::string& aLine)
{
    std::replace(aLine.begin(), aLine.end(), 'D', 'E');
    return 1;
}

std::filesystem::path FluxStepFile(const std::filesystem::path& aResFolder, const std::string& aTitle, int aStep)
{
    return FindFileNoCase(aResFolder, aTitle + ".RES_" + std::to_string(aStep));
}

int ReadRanRunInfo(const std::filesystem::path& aAnoPath, SRunData& aRun)
{
    aRun.endTime = 0.0;
    aRun.nodeCount = aRun.stepCount = aRun.elementCount = 0;
    try
    {
        CANOFile nodes;
        if (!nodes.Load(aAnoPath) || nodes.GetBodyCount() == 0)
            return 0;
        aRun.nodeCount = nodes.GetBody(0).GetNodeCount();
        CJOIFile elements;
        const std::filesystem::path joi = sibling(aAnoPath, ".JOI");
        if (joi.empty() || !elements.Load(joi) || elements.GetBodyCount() == 0)
            return 0;
        aRun.elementCount = elements.GetBody(0).GetElementCount();

        const std::filesystem::path ran = sibling(aAnoPath, ".RAN");
        if (ran.empty())
            return 0;
        const CRecordFileReader reader(ran);
        aRun.stepCount = reader.GetCompleteCount();
        if (aRun.stepCount == 0)
            return 0;
        CElements last;
        reader.ReadInto(last, aRun.stepCount - 1);
        aRun.endTime = last.GetTime();
    }
    catch (const CException&)
    {
        return 0;
    }
    aRun.shortName = formingShortName(aAnoPath);
    aRun.runKind = SRunData::kForming;
    return 1;
}

int ReadFluxRunInfo(const std::filesystem::path& aTraPath, const std::filesystem::path& aResFolder, SRunData& aRun)
{
    const std::unique_ptr<std::istream> in = openText(aTraPath);
    if (!in)
        return 0;
    const std::optional<int> nodes = leadingInt(*in, "Number of nodes");
    if (!nodes || in->eof())
        return 0;
    aRun.nodeCount = *nodes;
    const std::optional<int> elements = leadingInt(*in, "Number of surface elements");
    if (!elements || in->eof())
        return 0;
    aRun.elementCount = *elements;

    const std::string title = aTraPath.stem().string();
    int n = 1;
    while (!FluxStepFile(aResFolder, title, n).empty())
        ++n;
    aRun.stepCount = n > 1 ? n : 0;
    if (aRun.stepCount == 0)
        return 0;
    const std::unique_ptr<std::istream> last = openText(FluxStepFile(aResFolder, title, aRun.stepCount - 1));
    const std::optional<double>         time = last ? stepTime(*last) : std::nullopt;
    if (!time)
        return 0;
    aRun.endTime = *time;
    aRun.shortName = CString::FromUtf8(title);
    aRun.runKind = SRunData::kFlux;
    return 1;
}

int LoadFemRunResults(const std::filesystem::path& aAnoPath, SRunData& aRun)
{
    try
    {
        CANOFile nodeFile;
        CJOIFile elementFile;
        const std::filesystem::path joi = sibling(aAnoPath, ".JOI");
        if (!nodeFile.Load(aAnoPath) || nodeFile.GetBodyCount() == 0 || joi.empty() || !elementFile.Load(joi) ||
            elementFile.GetBodyCount() == 0)
            return 0;

        const CANOObject& nodes = nodeFile.GetBody(0);
        const CJOIObject& elements = elementFile.GetBody(0);
        const auto        nodeCount = static_cast<std::uint32_t>(nodes.GetNodeCount());
        aRun.elements.reserve(static_cast<std::size_t>(elements.GetElementCount()));
        for (int k = 0; k < elements.GetElementCount(); ++k)
        {
            const CJOIElement& e = elements.GetElement(k);
            SRunElement        element;
            element.number = k;
            for (int j = 0; j < e.GetNodeCount(); ++j)
            {
                const std::uint32_t index = e.GetNodeIndex(j);
                if (index >= nodeCount)
                    return 0;  // an element outside the mesh: the files do not belong together
                element.nodes.push_back(static_cast<int>(index) + 1);
            }
            aRun.elements.push_back(std::move(element));
        }
        aRun.nodes.resize(nodeCount);
        for (int i = 0; i < nodes.GetNodeCount(); ++i)
        {
            SRunNode& node = aRun.nodes[static_cast<std::size_t>(i)];
            node.number = i;
            node.x = nodes.GetNode(i).GetX();
            node.y = nodes.GetNode(i).GetY();
        }

        const std::filesystem::path rte = sibling(aAnoPath, ".RTE");
        if (rte.empty())
            return 0;
        loadTemperatures(rte, aRun);
        if (aRun.nodes.empty() || aRun.elements.empty() || aRun.nodes.front().temperatures.IsEmpty())
            return 0;

        loadThermalBalance(sibling(aAnoPath, ".RTF"), aRun);
        loadMonitoringPoints(aAnoPath, aRun);
        return 1;
    }
    catch (const CException&)
    {
        return 0;
    }
}

int ImportFluxRun(const std::filesystem::path& aResFolder, const std::filesystem::path& aTraPath, SRunData& aRun)
{
    std::vector<int>    ints;
    std::vector<double> doubles;

    // Elements: two lines each; the corner and mid-side nodes interleaved around the triangle.
    const std::unique_ptr<std::istream> elementsIn = openText(aTraPath);
    if (!elementsIn || !FindLineContaining(*elementsIn, "Description of elements"))
        return 0;
    for (int k = 0; k < aRun.elementCount; ++k)
    {
        if (!readNumberLine(*elementsIn, 2, 0, ints, doubles, false))
            return 0;
        SRunElement element;
        element.number = ints[0];
        if (!readNumberLine(*elementsIn, 6, 0, ints, doubles, false))
            return 0;
        element.nodes = {ints[0], ints[3], ints[1], ints[4], ints[2], ints[5]};
        for (int node : element.nodes)
            if (node < 1 || node > aRun.nodeCount)
                return 0;
        aRun.elements.push_back(std::move(element));
    }

    // Nodes: numbered 1 .. n in file order, which the element lists rely on.
    const std::unique_ptr<std::istream> nodesIn = openText(aTraPath);
    if (!nodesIn || !FindLineContaining(*nodesIn, "Coordinates of the nodes"))
        return 0;
    for (int i = 0; i < aRun.nodeCount; ++i)
    {
        if (!readNumberLine(*nodesIn, 1, 2, ints, doubles, false) || ints[0] != i + 1)
            return 0;
        aRun.nodes.push_back({ints[0], doubles[0], doubles[1], {}, {}});
    }

    // Steps: step file n gives the temperatures at its time; the first also those at the start.
    const std::string title = aTraPath.stem().string();
    const int         m = aRun.stepCount;
    double            largest = std::numeric_limits<double>::lowest();
    double            smallest = std::numeric_limits<double>::max();
    for (int n = 1; n < m; ++n)
    {
        const std::unique_ptr<std::istream> in = openText(FluxStepFile(aResFolder, title, n));
        const std::optional<double>         t = in ? stepTime(*in) : std::nullopt;
        if (!t)
            return 0;
        for (SRunNode& node : aRun.nodes)
        {
            if (!readNumberLine(*in, 1, 2, ints, doubles, true))
                return 0;
            const double tk = doubles[0], t0 = doubles[1];
            if (n == 1)
            {
                node.temperatures.Add(t0 - kKelvinOffset);
                node.times.Add(0.0);
                largest = std::max(largest, t0);
                smallest = std::min(smallest, t0);
            }
            node.temperatures.Add(tk - kKelvinOffset);
            node.times.Add(*t);
            largest = std::max(largest, tk);
            smallest = std::min(smallest, tk);
        }
    }
    if (m > 1 && !aRun.nodes.empty())
    {
        aRun.maxTemperature = largest - kKelvinOffset;
        aRun.minTemperature = smallest - kKelvinOffset;
    }
    return 1;
}

int ReadRunGeometry(const std::filesystem::path& aInpPath, SRunData& aRun)
{
    aRun.geometryKind = aInpPath.empty() ? -1 : GetRunGeometryKind(aInpPath);
    return 1;
}
} // namespace FileLib
