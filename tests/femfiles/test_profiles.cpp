// The installed profile templates (data/FEM/Profiles): every set read through the program's
// readers and checked for what the cooling calculation and the result views take from it, and
// the committed files compared with what the generator writes.
#include "femfiles/meshfiles.h"
#include "femfiles/sectionfiles.h"
#include "femfiles/xml/edgeconditions.h"
#include "femfiles/xml/inpfile.h"
#include "femfiles/xml/pointsfile.h"
#include "femtest.h"
#include "thermal/elements/naturalcoords.h"
#include "thermal/elements/shapefunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>

using namespace FileLib;

namespace
{
enum class Kind
{
    Structured,
    Profile,
    Rail
};

struct SSet
{
    const char* name;
    int         type;       ///< shape type
    bool        symmetric;  ///< symmetric-cooling flag of the shape
    int         sides;
    Kind        kind;
    double      area;  ///< template units; for profiles and rails the outline's area in cm^2
    double      massPerMetre = 0.0;
};

constexpr double kRodArea = std::numbers::pi * 0.25 / 32.0;
constexpr double kTubeArea = std::numbers::pi * (0.25 - 0.0025) / 32.0;

// Outline areas as the generator measures them; the nominal mass per metre.
const std::vector<SSet> kSets = {
    {"BAR0", 0, true, 2, Kind::Structured, 1.0},      {"BAR1", 0, true, 2, Kind::Structured, 1.0},
    {"BAR2", 0, true, 2, Kind::Structured, 1.0},      {"BARNSYM0", 0, false, 3, Kind::Structured, 2.0},
    {"BARNSYM1", 0, false, 3, Kind::Structured, 2.0}, {"BARNSYM2", 0, false, 3, Kind::Structured, 2.0},
    {"CYL0", 1, true, 2, Kind::Structured, 1.0},      {"CYL1", 1, true, 2, Kind::Structured, 1.0},
    {"CYL2", 1, true, 2, Kind::Structured, 1.0},      {"CYLNSYM0", 1, false, 3, Kind::Structured, 2.0},
    {"CYLNSYM1", 1, false, 3, Kind::Structured, 2.0}, {"CYLNSYM2", 1, false, 3, Kind::Structured, 2.0},
    {"RING0", 3, true, 3, Kind::Structured, 1.0},     {"RING1", 3, true, 3, Kind::Structured, 1.0},
    {"RING2", 3, true, 3, Kind::Structured, 1.0},     {"RINGNSYM0", 3, false, 4, Kind::Structured, 1.0},
    {"RINGNSYM1", 3, false, 4, Kind::Structured, 1.0}, {"RINGNSYM2", 3, false, 4, Kind::Structured, 1.0},
    {"ROD", 2, true, 1, Kind::Structured, kRodArea},  {"TUBE", 4, true, 2, Kind::Structured, kTubeArea},
    {"TH29", 5, false, 2, Kind::Profile, 36.943, 29.0}, {"TH34", 6, false, 2, Kind::Profile, 43.312, 34.0},
    {"TH36", 7, false, 2, Kind::Profile, 45.860, 36.0}, {"TK24", 8, false, 2, Kind::Profile, 30.573, 24.0},
    {"Rail60E1", 9, false, 4, Kind::Rail, 76.701, 60.21},
    {"Rail60E2", 10, false, 4, Kind::Rail, 76.471, 60.03},
    {"Rail136RE", 11, false, 4, Kind::Rail, 85.941, 136.0 * 0.45359237 / 0.9144},
};

std::filesystem::path repoRoot()
{
    return std::filesystem::path(FEMFILES_TEST_DATA).parent_path().parent_path().parent_path();
}

/// The program folder as the installation lays it out: FEM/Profiles and Database in it.
std::filesystem::path programFolder()
{
    return repoRoot() / "data";
}

std::filesystem::path templateFile(const SSet& aSet, const char* aExtension)
{
    return GetProfileTemplatePath(programFolder(), aSet.name, aExtension);
}

/// One template set read through the program's readers.
struct SLoaded
{
    CANOFile                    nodes;
    CJOIFile                    elements;
    std::vector<std::array<double, 2>> xy;

    const CJOIObject& Body() const { return elements.GetBody(0); }
    std::vector<int>  ElementNodes(int aElement) const
    {
        const CJOIElement& e = Body().GetElement(aElement);
        std::vector<int>   v;
        for (int k = 0; k < e.GetNodeCount(); ++k)
            v.push_back(static_cast<int>(e.GetNodeIndex(k)));
        return v;
    }
    /// Corner nodes of local edge aEdge (0-based) of an element.
    std::pair<int, int> EdgeCorners(int aElement, int aEdge) const
    {
        const std::vector<int> n = ElementNodes(aElement);
        const int              step = n.size() == 6 ? 2 : 1, corners = n.size() == 6 ? 3 : 4;
        return {n[static_cast<std::size_t>(aEdge * step)], n[static_cast<std::size_t>(((aEdge + 1) % corners) * step)]};
    }
    /// Every node of local edge aEdge: corners and, for 6-node elements, the middle.
    std::vector<int> EdgeNodes(int aElement, int aEdge) const
    {
        const std::vector<int> n = ElementNodes(aElement);
        auto [a, b] = EdgeCorners(aElement, aEdge);
        if (n.size() == 6)
            return {a, n[static_cast<std::size_t>(2 * aEdge + 1)], b};
        return {a, b};
    }
    /// Element edges that belong to one element only, by their sorted corner pair.
    std::map<std::pair<int, int>, std::pair<int, int>> BoundaryEdges() const
    {
        std::map<std::pair<int, int>, std::pair<int, int>> once;
        std::set<std::pair<int, int>>                       twice;
        for (int e = 0; e < Body().GetElementCount(); ++e)
            for (int k = 0; k < (Body().GetElement(e).GetNodeCount() == 6 ? 3 : 4); ++k)
            {
                auto [a, b] = EdgeCorners(e, k);
                const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
                if (once.count(key))
                    twice.insert(key);
                once[key] = {e, k};
            }
        for (const auto& k : twice)
            once.erase(k);
        return once;
    }
};

std::unique_ptr<SLoaded> load(const SSet& aSet)
{
    auto s = std::make_unique<SLoaded>();
    EXPECT_EQ(s->nodes.Load(templateFile(aSet, ".ANO")), 1);
    EXPECT_EQ(s->elements.Load(templateFile(aSet, ".JOI")), 1);
    if (s->nodes.GetBodyCount() != 1 || s->elements.GetBodyCount() != 1)
    {
        ADD_FAILURE() << "one body expected";
        return nullptr;
    }
    for (int i = 0; i < s->nodes.GetBody(0).GetNodeCount(); ++i)
        s->xy.push_back({s->nodes.GetBody(0).GetNode(i).GetX(), s->nodes.GetBody(0).GetNode(i).GetY()});
    return s;
}

bool near(double a, double b, double aTolerance = 1e-9)
{
    return std::abs(a - b) <= aTolerance;
}

/// Whether (x, y) lies on a line of symmetry of the shape's template.
bool onSymmetryLine(const SSet& aSet, double x, double y)
{
    switch (aSet.type)
    {
    case 0:
    case 1: return near(x, 0.0) || (aSet.symmetric && near(y, 0.0));
    case 3: return aSet.symmetric && near(y, 0.0);
    case 2:
    case 4: return near(y, 0.0) || near(std::atan2(y, x), 2.0 * std::numbers::pi / 32.0);
    default: return near(x, 0.0);
    }
}

/// Whether (x, y) lies on the face of side aSide of a simple shape's template.
bool onSideFace(const SSet& aSet, int aSide, double x, double y)
{
    const double r = std::hypot(x, y);
    switch (aSet.type)
    {
    case 0:
    case 1:  // side A or base on top, side B or mantle at x = 1, the lower one at the bottom
        return aSide == 0 ? near(y, 1.0) : aSide == 1 ? near(x, 1.0) : near(y, -1.0);
    case 2: return near(r, 0.5, 1e-12);
    case 3:
        if (aSide < 2)
            return near(x, aSide == 0 ? 0.0 : 1.0);
        return aSet.symmetric ? near(y, 1.0) : near(y, aSide == 2 ? 0.5 : -0.5);
    case 4: return near(r, aSide == 0 ? 0.05 : 0.5, 1e-12);
    default: return false;
    }
}
} // namespace

TEST(ProfileTemplates, MeshesAreValidAndCoverTheSection)
{
    for (const SSet& set : kSets)
    {
        SCOPED_TRACE(set.name);
        const auto s = load(set);
        ASSERT_TRUE(s);
        EXPECT_EQ(CheckMeshFiles(s->nodes, s->elements), "");
        const int nodeCount = static_cast<int>(s->xy.size());
        EXPECT_GE(nodeCount, 100);
        EXPECT_LE(nodeCount, 5000);

        std::vector<bool> used(s->xy.size(), false);
        double            area = 0.0;
        for (int e = 0; e < s->Body().GetElementCount(); ++e)
        {
            const CJOIElement& element = s->Body().GetElement(e);
            const int          n = element.GetNodeCount();
            ASSERT_EQ(n, set.kind == Kind::Structured ? 4 : 6) << "element " << e;
            EXPECT_EQ(element.GetAttribute(), 0);  // the material files' Order
            std::array<double, kMaxElementNodes> x{}, y{}, N{}, dXi{}, dEta{};
            for (int k = 0; k < n; ++k)
            {
                const int node = static_cast<int>(element.GetNodeIndex(k));
                used[static_cast<std::size_t>(node)] = true;
                x[k] = s->xy[static_cast<std::size_t>(node)][0];
                y[k] = s->xy[static_cast<std::size_t>(node)][1];
            }
            // Counter-clockwise everywhere: at the integration points and at the corners.
            std::array<double, kMaxRulePoints> xi{}, eta{}, w{};
            GetGaussPoints(GetGaussPointCount(n), xi.data(), eta.data(), w.data());
            for (int q = 0; q < GetGaussPointCount(n); ++q)
            {
                CalcShapeFunctions(n, xi[q], eta[q], N.data(), dXi.data(), dEta.data());
                const double det = CalcJacobian(n, x.data(), y.data(), dXi.data(), dEta.data(), nullptr, nullptr, nullptr);
                ASSERT_GT(det, 0.0) << "element " << e;
                area += det * w[q];
            }
            const std::vector<std::array<double, 2>> corners =
                n == 6 ? std::vector<std::array<double, 2>>{{0, 0}, {1, 0}, {0, 1}}
                       : std::vector<std::array<double, 2>>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners)
            {
                CalcShapeFunctions(n, c[0], c[1], N.data(), dXi.data(), dEta.data());
                ASSERT_GT(CalcJacobian(n, x.data(), y.data(), dXi.data(), dEta.data(), nullptr, nullptr, nullptr), 0.0)
                    << "element " << e;
            }
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "nodes of no element";

        if (set.kind == Kind::Structured)
        {
            // Rod and tube: the arcs are chords between the nodes.
            EXPECT_NEAR(area, set.area, set.area * (set.type == 2 || set.type == 4 ? 5e-3 : 1e-12));
            continue;
        }
        // Half sections in metres: the whole section in cm^2 against the outline's area, and the
        // outline's against the area that the nominal mass per metre implies.
        const double nominal = set.massPerMetre / 7850.0 * 1e4;
        EXPECT_NEAR(2.0 * area * 1e4, set.area, 0.01 * set.area);
        EXPECT_NEAR(set.area, nominal, 0.05 * nominal);
    }
}

TEST(ProfileTemplates, SurfaceEdgesCarryTheSidesAndTheRestIsSymmetry)
{
    for (const SSet& set : kSets)
    {
        SCOPED_TRACE(set.name);
        const auto s = load(set);
        ASSERT_TRUE(s);
        CEdgeConditions eca;
        ASSERT_TRUE(eca.Load(templateFile(set, ".ECA")));
        ASSERT_EQ(eca.GetObjectCount(), 1);
        const CEdgeObjectConditions& surface = eca.GetObject(0);
        EXPECT_EQ(CheckEdgeConditions(surface, s->Body()), "");

        const auto                    boundary = s->BoundaryEdges();
        std::set<std::pair<int, int>> onSurface;
        std::set<int>                 sides, surfaceNodes;
        for (int i = 0; i < surface.GetConditionCount(); ++i)
        {
            const CEdgeCondition& c = surface.GetCondition(i);
            EXPECT_EQ(c.m_edgeNodesCount, set.kind == Kind::Structured ? 2 : 3);
            sides.insert(c.m_heatCondition);
            auto [a, b] = s->EdgeCorners(c.m_elementIndex, c.m_localEdgeIndex);
            const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
            EXPECT_TRUE(boundary.count(key)) << "condition " << i << " is not on the boundary";
            EXPECT_TRUE(onSurface.insert(key).second) << "condition " << i << " twice";
            for (int node : s->EdgeNodes(c.m_elementIndex, c.m_localEdgeIndex))
                surfaceNodes.insert(node);
            if (set.kind != Kind::Structured)
                continue;
            for (int node : {a, b})
            {
                EXPECT_TRUE(onSideFace(set, c.m_heatCondition, s->xy[static_cast<std::size_t>(node)][0],
                                       s->xy[static_cast<std::size_t>(node)][1]))
                    << "condition " << i << " is not on the face of side " << c.m_heatCondition;
            }
        }
        std::set<int> allSides;
        for (int k = 0; k < set.sides; ++k)
            allSides.insert(k);
        EXPECT_EQ(sides, allSides);

        // The section file: one closed chain of edges; flagged edges on a line of symmetry,
        // the others on the surface; together they make up the whole boundary.
        SectionProfile section;
        for (const auto& p : s->xy)
            section.points.push_back({p[0], p[1], 0.0});
        ASSERT_EQ(ReadProfileSectionFile(section, templateFile(set, ".MAC"), set.type, set.symmetric), 1);
        EXPECT_EQ(CheckSectionProfile(section), "");
        ASSERT_EQ(section.blocks.size(), 1u);
        const std::vector<SectionEdge>& edges = section.blocks[0];
        std::set<int>                   symmetryNodes;
        for (std::size_t j = 0; j < edges.size(); ++j)
        {
            ASSERT_GE(edges[j].nodes.size(), 2u);
            EXPECT_EQ(edges[j].nodes.back(), edges[(j + 1) % edges.size()].nodes.front()) << "edge " << j;
            for (int number : edges[j].nodes)
            {
                const auto& p = s->xy[static_cast<std::size_t>(number - 1)];
                if (edges[j].flag == 1)
                {
                    EXPECT_TRUE(onSymmetryLine(set, p[0], p[1])) << "edge " << j << " node " << number;
                    symmetryNodes.insert(number - 1);
                }
                else
                {
                    EXPECT_TRUE(surfaceNodes.count(number - 1)) << "edge " << j << " node " << number;
                }
            }
        }
        EXPECT_EQ(symmetryNodes.empty(), set.type == 3 && !set.symmetric);
        for (const auto& [key, where] : boundary)
        {
            if (!onSurface.count(key))
            {
                EXPECT_TRUE(symmetryNodes.count(key.first) && symmetryNodes.count(key.second))
                    << "element " << where.first << " edge " << where.second << " has no condition";
            }
        }
    }
}

namespace
{
struct SKeywordAt
{
    const char* keyword;
    double      x, y;                   ///< the point, or where a list starts (at the surface)
    double      endX = NAN, endY = NAN;  ///< lists: where they end
};

const std::map<std::string, std::vector<SKeywordAt>> kKeywords = {
    {"BAR", {{"#CENTER", 0, 0}, {"#CORNER", 1, 1}, {"#MIDDLE_A", 0, 1}, {"#MIDDLE_B", 1, 0},
             {"#BELOW_A", 0, 1, 0, 0}, {"#BELOW_B", 1, 0, 0, 0}}},
    {"BARNSYM", {{"#CENTER", 0, 0}, {"#CORNER_A", 1, 1}, {"#CORNER_C", 1, -1}, {"#MIDDLE_A", 0, 1},
                 {"#MIDDLE_B", 1, 0}, {"#MIDDLE_C", 0, -1}, {"#BELOW_A", 0, 1, 0, -1}, {"#BELOW_B", 1, 0, 0, 0}}},
    {"CYL", {{"#CENTER", 0, 0}, {"#EDGE", 1, 1}, {"#TOP", 0, 1}, {"#SIDE", 1, 0},
             {"#BELOW_TOP", 0, 1, 0, 0}, {"#BELOW_SIDE", 1, 0, 0, 0}}},
    {"CYLNSYM", {{"#CENTER", 0, 0}, {"#MIDDLE_A", 0, 1}, {"#MIDDLE_B", 1, 0}, {"#MIDDLE_C", 0, -1},
                 {"#CORNER_A", 1, 1}, {"#CORNER_C", 1, -1}, {"#BELOW_A", 0, 1, 0, -1}, {"#BELOW_B", 1, 0, 0, 0}}},
    {"RING", {{"#INNER_SIDE", 0, 0}, {"#OUTER_SIDE", 1, 0}, {"#TOP", 0.5, 1},
              {"#BELOW_TOP", 0.5, 1, 0.5, 0}, {"#BELOW_SIDE", 1, 0, 0, 0}}},
    {"RINGNSYM", {{"#TOP", 0.5, 0.5}, {"#INNER_SIDE", 0, 0}, {"#OUTER_SIDE", 1, 0}, {"#BOTTOM", 0.5, -0.5},
                  {"#BELOW_TOP", 0.5, 0.5, 0.5, -0.5}, {"#BELOW_SIDE", 1, 0, 0, 0}}},
    {"ROD", {{"#CENTER", 0, 0}, {"#SURFACE", 0.5, 0}, {"#BELOW_SURFACE", 0.5, 0, 0, 0}}},
    {"TUBE", {{"#INNER_SURFACE", 0.05, 0}, {"#OUTER_SURFACE", 0.5, 0}, {"#BELOW_SURFACE", 0.5, 0, 0.05, 0}}},
};

/// The numbers after aKeyword in the keyword file, searched as the calculation does: the first
/// line that contains the keyword, then whitespace-separated integers over the lines that
/// follow. aOwnLine tells whether that line is the keyword's own; it is searched by the name
/// without its "#", so that a longer keyword containing the name ("#BELOW_TOP" for "#TOP") may
/// not come first either way the name is matched.
std::vector<int> keywordNumbers(const std::string& aText, const std::string& aKeyword, bool& aOwnLine)
{
    std::istringstream in(aText);
    std::string        line, rest;
    aOwnLine = false;
    while (std::getline(in, line))
    {
        if (line.find(aKeyword.substr(1)) == std::string::npos)
            continue;
        aOwnLine = line.rfind(aKeyword + " ", 0) == 0;
        if (aOwnLine)
            rest = line.substr(aKeyword.size());
        std::string more;
        while (std::getline(in, more) && more.find('#') == std::string::npos)
            rest += " " + more;
        break;
    }
    std::istringstream numbers(rest);
    std::vector<int>   v;
    for (int n; numbers >> n;)
        v.push_back(n);
    return v;
}
} // namespace

TEST(ProfileTemplates, KeywordFilesNameEveryMonitoringPointAndCut)
{
    for (const SSet& set : kSets)
    {
        if (set.kind != Kind::Structured)
            continue;
        SCOPED_TRACE(set.name);
        const auto s = load(set);
        ASSERT_TRUE(s);
        const std::string text = femtest::ReadText(templateFile(set, ".INI"));
        std::string       family = set.name;
        while (!family.empty() && std::isdigit(static_cast<unsigned char>(family.back())))
            family.pop_back();
        const int count = static_cast<int>(s->xy.size());
        auto      at = [&](int aNumber) { return s->xy.at(static_cast<std::size_t>(aNumber - 1)); };

        for (const SKeywordAt& k : kKeywords.at(family))
        {
            SCOPED_TRACE(k.keyword);
            bool                   ownLine = false;
            const std::vector<int> numbers = keywordNumbers(text, k.keyword, ownLine);
            EXPECT_TRUE(ownLine) << "found in the line of another keyword";
            ASSERT_GE(numbers.size(), 2u);
            if (std::isnan(k.endX))
            {
                // A point: an unused integer, then the node number.
                ASSERT_GE(numbers[1], 1);
                ASSERT_LE(numbers[1], count);
                EXPECT_NEAR(at(numbers[1])[0], k.x, 1e-12);
                EXPECT_NEAR(at(numbers[1])[1], k.y, 1e-12);
                continue;
            }
            // A cut and the line below the surface: the count and the nodes, from the surface
            // straight inwards, strictly monotone, so that every depth within the body is
            // bracketed by two neighbouring nodes.
            const int n = numbers[0];
            ASSERT_EQ(static_cast<int>(numbers.size()), n + 1);
            for (int i = 1; i <= n; ++i)
                ASSERT_TRUE(numbers[static_cast<std::size_t>(i)] >= 1 && numbers[static_cast<std::size_t>(i)] <= count);
            EXPECT_NEAR(at(numbers[1])[0], k.x, 1e-12);
            EXPECT_NEAR(at(numbers[1])[1], k.y, 1e-12);
            EXPECT_NEAR(at(numbers.back())[0], k.endX, 1e-12);
            EXPECT_NEAR(at(numbers.back())[1], k.endY, 1e-12);
            const bool alongX = k.x != k.endX;
            for (int i = 2; i <= n; ++i)
            {
                const auto p = at(numbers[static_cast<std::size_t>(i - 1)]), q = at(numbers[static_cast<std::size_t>(i)]);
                EXPECT_LT(alongX ? q[0] : q[1], alongX ? p[0] : p[1]) << "node " << i;
                EXPECT_NEAR(alongX ? q[1] : q[0], alongX ? k.y : k.x, 1e-12) << "node " << i;
            }
        }
    }
}

namespace
{
const std::vector<std::string> kTroughPoints = {"Hlava - outer",  "Hlava - inner",  "Hlava - centre", "Patka - centre",
                                                "Stěna - outer", "Stěna - inner", "Stěna - centre"};
const std::vector<std::string> kRail60Points = {"RS", "RS1", "RS3", "1P", "2P", "4P"};
const std::vector<std::string> kRail136Points = {"C", "O", "D", "E", "G", "H", "X1", "X2", "X3", "X4"};

/// Points on the surface and the side they lie on.
const std::map<std::string, int> kSurfacePoints = {{"Hlava - outer", 1}, {"Hlava - inner", 0}, {"Stěna - outer", 1},
                                                   {"Stěna - inner", 0}, {"RS", 0}, {"RS1", 0}, {"RS3", 0},
                                                   {"C", 0},             {"G", 1}};
} // namespace

TEST(ProfileTemplates, PointFilesNameEveryMonitoringPoint)
{
    for (const SSet& set : kSets)
    {
        if (set.kind == Kind::Structured)
            continue;
        SCOPED_TRACE(set.name);
        const auto s = load(set);
        ASSERT_TRUE(s);
        CAssemblyPoints points;
        ASSERT_TRUE(points.Load(templateFile(set, ".PT")));
        ASSERT_GE(points.GetObjectCount(), 1);
        const CObjectPoints& object = points.GetObject(0);

        // The side of every surface node, from the edge conditions.
        CEdgeConditions eca;
        ASSERT_TRUE(eca.Load(templateFile(set, ".ECA")));
        std::map<int, std::set<int>> sidesOf;
        for (int i = 0; i < eca.GetObject(0).GetConditionCount(); ++i)
        {
            const CEdgeCondition& c = eca.GetObject(0).GetCondition(i);
            const auto [a, b] = s->EdgeCorners(c.m_elementIndex, c.m_localEdgeIndex);
            sidesOf[a].insert(c.m_heatCondition);
            sidesOf[b].insert(c.m_heatCondition);
        }

        const std::vector<std::string>& expected =
            set.kind == Kind::Profile ? kTroughPoints : set.type == 11 ? kRail136Points : kRail60Points;
        std::vector<std::string> names;
        for (int i = 0; i < object.GetPointCount(); ++i)
        {
            const FileLib::CPoint& p = object.GetPoint(i);
            const std::string      name = p.m_name.ToUtf8();
            SCOPED_TRACE(name);
            names.push_back(name);
            // The element is 1-based; the natural coordinates map onto the point.
            ASSERT_GE(p.m_element, 1);
            ASSERT_LE(p.m_element, s->Body().GetElementCount());
            const std::vector<int> en = s->ElementNodes(p.m_element - 1);
            std::array<double, 6>  N{};
            CalcShapeFunctions(6, p.m_ksi, p.m_eta, N.data(), nullptr, nullptr);
            double x = 0.0, y = 0.0;
            std::vector<double> xy;
            for (int k = 0; k < 6; ++k)
            {
                x += N[k] * s->xy[static_cast<std::size_t>(en[k])][0];
                y += N[k] * s->xy[static_cast<std::size_t>(en[k])][1];
                xy.push_back(s->xy[static_cast<std::size_t>(en[k])][0]);
                xy.push_back(s->xy[static_cast<std::size_t>(en[k])][1]);
            }
            EXPECT_NEAR(x, p.m_x, 1e-12);
            EXPECT_NEAR(y, p.m_y, 1e-12);
            // The calculation finds the point in its element again.
            const int local[6] = {0, 1, 2, 3, 4, 5};
            double    xi = 0.0, eta = 0.0;
            const int found = FindTria6NaturalCoords(p.m_x, p.m_y, local, xy, xi, eta);
            EXPECT_TRUE(found == kNewtonConverged || found == kNewtonConvergedToStart) << found;

            if (const auto side = kSurfacePoints.find(name); side != kSurfacePoints.end())
            {
                int node = -1;
                for (int k = 0; k < 6; ++k)
                    if (near(s->xy[static_cast<std::size_t>(en[k])][0], p.m_x, 1e-15) &&
                        near(s->xy[static_cast<std::size_t>(en[k])][1], p.m_y, 1e-15))
                        node = en[k];
                EXPECT_TRUE(sidesOf[node].count(side->second)) << "not on side " << side->second;
            }
        }
        EXPECT_EQ(names, expected);

        // The assembly places the points as they stand.
        CINPFile inp;
        ASSERT_TRUE(inp.Load(templateFile(set, ".INP")));
        ASSERT_EQ(inp.GetObjectCount(), 1);
        EXPECT_EQ(GetRunGeometryKind(templateFile(set, ".INP")), -1);
        double tx = 0.02, ty = 0.03;
        inp.GetObject(0).m_transform.Transform(tx, ty);
        EXPECT_EQ(tx, 0.02);
        EXPECT_EQ(ty, 0.03);
        EXPECT_EQ(inp.GetObject(0).m_nodeCount, static_cast<int>(s->xy.size()));
        EXPECT_EQ(inp.GetObject(0).m_elementCount, s->Body().GetElementCount());
    }
}

TEST(ProfileTemplates, RailSampleFilesListTheSampleCircle)
{
    // The sample circles of the mechanical result view, in metres.
    const std::map<std::string, std::array<double, 3>> circles = {
        {"Rail60E1", {0.0253, 0.159, 0.005}}, {"Rail60E2", {0.0245, 0.1588, 0.005}}, {"Rail136RE", {0.0219, 0.1707, 0.005}}};
    for (const SSet& set : kSets)
    {
        if (set.kind != Kind::Rail)
            continue;
        SCOPED_TRACE(set.name);
        const auto s = load(set);
        ASSERT_TRUE(s);
        CArray<int> samples;
        ASSERT_EQ(ReadProfileSmpFile(templateFile(set, ".SMP"), samples), 1);
        const auto&   c = circles.at(set.name);
        std::set<int> listed;
        for (const int node : samples)
        {
            ASSERT_TRUE(node >= 0 && node < static_cast<int>(s->xy.size())) << node;
            listed.insert(node);
        }
        for (std::size_t i = 0; i < s->xy.size(); ++i)
        {
            const bool inside = std::hypot(s->xy[i][0] - c[0], s->xy[i][1] - c[1]) <= c[2];
            EXPECT_EQ(listed.count(static_cast<int>(i)) == 1, inside) << "node " << i;
        }
        EXPECT_GE(listed.size(), 20u);
    }
}

namespace
{
std::string run(const std::string& aCommand, int& aStatus)
{
    std::string text;
    FILE*       pipe = popen((aCommand + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        aStatus = -1;
        return text;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    aStatus = pclose(pipe);
    return text;
}

std::string trimmed(std::string aText)
{
    while (!aText.empty() && std::isspace(static_cast<unsigned char>(aText.back())))
        aText.pop_back();
    return aText;
}

/// Every file the generator wrote into aFolder is byte for byte the committed one.
void expectCommitted(const std::filesystem::path& aFolder, std::set<std::string>& aCompared)
{
    for (const auto& entry : std::filesystem::directory_iterator(aFolder))
    {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        aCompared.insert(name);
        const std::filesystem::path committed = programFolder() / "FEM" / "Profiles" / name;
        ASSERT_TRUE(std::filesystem::exists(committed)) << "not committed";
        EXPECT_TRUE(femtest::ReadText(entry.path()) == femtest::ReadText(committed)) << "differs from the committed file";
    }
}
} // namespace

TEST(ProfileTemplates, StructuredSetsAreWhatTheGeneratorWrites)
{
#ifndef KALORIX_PROFILES_TOOL
    GTEST_SKIP() << "the profile generator is not part of this build";
#else
    femtest::ScratchDir out;
    int                 status = 0;
    const std::string   log = run(std::string("'") + KALORIX_PROFILES_TOOL + "' --structured-only '" + (out / "").string() + "'", status);
    ASSERT_EQ(status, 0) << log;
    std::set<std::string> compared;
    expectCommitted(out / "", compared);
    EXPECT_EQ(compared.size(), 20u * 5u);  // .ANO .JOI .ECA .MAC .INI of 20 sets
#endif
}

TEST(ProfileTemplates, MeshedSetsAreWhatTheGeneratorWrites)
{
#ifndef KALORIX_PROFILES_TOOL
    GTEST_SKIP() << "the profile generator is not part of this build";
#else
    int               status = 0;
    const std::string version = trimmed(run("gmsh --version", status));
    if (status != 0)
        GTEST_SKIP() << "Gmsh is not installed";
    const std::string made = trimmed(femtest::ReadText(repoRoot() / "tools" / "profiles" / "GMSH_VERSION"));
    if (version != made)
        GTEST_SKIP() << "Gmsh " << version << " is installed; the templates were made with Gmsh " << made;

    femtest::ScratchDir out;
    const std::string   log = run(std::string("'") + KALORIX_PROFILES_TOOL + "' '" + (out / "").string() + "'", status);
    ASSERT_EQ(status, 0) << log;
    std::set<std::string> compared;
    expectCommitted(out / "", compared);
    // Nothing committed that the generator does not write.
    for (const auto& entry : std::filesystem::directory_iterator(programFolder() / "FEM" / "Profiles"))
        EXPECT_TRUE(compared.count(entry.path().filename().string())) << entry.path().filename() << " is not generated";
#endif
}

TEST(ProfileTemplates, PointPicturesAreWhatTheGeneratorWrites)
{
#if !defined(KALORIX_PROFILES_TOOL) || !defined(KALORIX_PROFILE_PICTURES)
    GTEST_SKIP() << "the profile generator's pictures are not part of this build";
#else
    femtest::ScratchDir out;
    int                 status = 0;
    const std::string   log = run(std::string("'") + KALORIX_PROFILES_TOOL + "' --pictures '" + (out / "").string() + "'", status);
    ASSERT_EQ(status, 0) << log;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out / ""))
    {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++count;
        const std::filesystem::path committed = repoRoot() / "data" / "pictures" / name;
        ASSERT_TRUE(std::filesystem::exists(committed)) << "not committed";
        EXPECT_TRUE(femtest::ReadText(entry.path()) == femtest::ReadText(committed)) << "differs from the committed file";
    }
    EXPECT_EQ(count, 7u);  // four profiles, three rails
#endif
}
