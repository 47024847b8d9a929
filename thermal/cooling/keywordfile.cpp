/*
 * Looks up integers behind keywords in a text file and turns 1-based node numbers into 0-based
 * indices; two free functions then locate a point on a line of such nodes. Load splits the file
 * into lines, FindKeywordValues scans them, and both ReadKeyword methods interpret what it
 * returns. After a failed Load the line list is empty, so each lookup gives nullopt.
 */
#include "thermal/cooling/keywordfile.h"

#include "platform/exceptions.h"
#include "platform/file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace
{
/// A keyword file of a template holds a few lines; anything far larger is no such file.
constexpr std::size_t kKeywordFileLimit = std::size_t{16} << 20;
} // namespace

bool CKeywordFile::Load(const std::filesystem::path& aPath)
{
    m_lines.clear();
    m_loaded = false;
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadFileBytes(aPath, kKeywordFileLimit);
    }
    catch (const CFileException&)
    {
        return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string        line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(line);
    }
    m_loaded = true;
    return true;
}

// Takes the first line that contains the keyword anywhere, even inside a longer word. An empty
// vector means the keyword was found without numbers; nullopt means it was not found.
std::optional<std::vector<int>> CKeywordFile::FindKeywordValues(const std::string& aKeyword) const
{
    auto found = std::find_if(m_lines.begin(), m_lines.end(),
                              [&](const std::string& l) { return l.find(aKeyword) != std::string::npos; });
    if (found == m_lines.end())
        return std::nullopt;
    // The numbers start after the word that holds the keyword (a longer keyword included).
    size_t start = found->find(aKeyword) + aKeyword.size();
    while (start < found->size() && !std::isspace(static_cast<unsigned char>((*found)[start])))
        ++start;
    std::string rest = found->substr(start);
    // Later lines are appended so that a list may continue over several lines; the newline keeps
    // their numbers apart. Reading ends at the first token that is no number, such as the next
    // keyword.
    for (auto it = found + 1; it != m_lines.end(); ++it)
        rest += "\n" + *it;
    std::istringstream  numbers(rest);
    std::vector<int>    values;
    long long           v = 0;
    while (numbers >> v)
    {
        // The lower bound leaves out the smallest int, so the callers can subtract 1 without
        // overflow.
        if (v < -2147483647LL || v > 2147483647LL)
            break;
        values.push_back(static_cast<int>(v));
    }
    return values;
}

// Uses the second value: "1 17" gives node 16. The index is not checked against a mesh here.
std::optional<int> CKeywordFile::ReadKeywordNode(const std::string& aKeyword) const
{
    const auto values = FindKeywordValues(aKeyword);
    if (!values || values->size() < 2)
        return std::nullopt;
    return (*values)[1] - 1;
}

std::optional<std::vector<int>> CKeywordFile::ReadKeywordNodeList(const std::string& aKeyword) const
{
    const auto values = FindKeywordValues(aKeyword);
    if (!values || values->empty())
        return std::nullopt;
    const int n = (*values)[0];
    // The first value is the count: "3 5 6 7" gives 4, 5, 6. Values after the counted ones are
    // ignored, and a count of 0 gives an empty list, not nullopt.
    if (n < 0 || static_cast<size_t>(n) + 1 > values->size())
        return std::nullopt;
    std::vector<int> list;
    list.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
        list.push_back((*values)[i] - 1);
    return list;
}

// Compares only the two end nodes; a tie, a short list or an invalid end gives X.
ENodeLineAxis GetNodeLineAxis(const std::vector<STempFemNode>& aNodes, const std::vector<int>& aList)
{
    if (aList.size() < 2)
        return ENodeLineAxis::X;
    const auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(aNodes.size()); };
    if (!valid(aList.front()) || !valid(aList.back()))
        return ENodeLineAxis::X;
    const STempFemNode& a = aNodes[aList.front()];
    const STempFemNode& b = aNodes[aList.back()];
    return std::abs(b.y - a.y) > std::abs(b.x - a.x) ? ENodeLineAxis::Y : ENodeLineAxis::X;
}

bool FindPointOnNodeLine(const std::vector<STempFemNode>& aNodes, const std::vector<int>& aList, double aCoordinate,
                         double& aX, double& aY)
{
    // Every index is checked here because GetNodeLineAxis checks only the ends.
    for (int i : aList)
        if (i < 0 || i >= static_cast<int>(aNodes.size()))
            return false;
    const bool alongY = GetNodeLineAxis(aNodes, aList) == ENodeLineAxis::Y;
    const auto along = [&](const STempFemNode& n) { return alongY ? n.y : n.x; };
    const auto across = [&](const STempFemNode& n) { return alongY ? n.x : n.y; };
    // Scaled templates put a surface node at exactly the coordinate a zero depth asks for; the
    // tolerance keeps rounding of the scaling from losing it.
    const double tol = 1e-12;
    for (size_t k = 1; k < aList.size(); ++k)
    {
        const STempFemNode& prev = aNodes[aList[k - 1]];
        const STempFemNode& cur = aNodes[aList[k]];
        const double lo = std::min(along(prev), along(cur)), hi = std::max(along(prev), along(cur));
        if (aCoordinate < lo - tol || aCoordinate > hi + tol)
            continue;
        // The midpoint of the segment, not an interpolation: across values 0.002 and 0.004 give
        // 0.003 wherever aCoordinate lies between the nodes. The first matching segment wins.
        const double mean = 0.5 * (across(prev) + across(cur));
        aX = alongY ? mean : aCoordinate;
        aY = alongY ? aCoordinate : mean;
        return true;
    }
    return false;
}
