// Monitoring-point keyword file of a profile template (".INI"): lines that hold a "#" keyword
// followed by white-space separated integers, which may run over the following lines.
//   point:  #KEY 1 node          (the first integer is not used; the node is 1-based)
//   list:   #KEY n  node1 .. noden  (1-based)
// A keyword is the first line that contains it anywhere, so a short keyword that is part of a
// longer one ("#TOP" in "#BELOW_TOP") must come first in the file.
#pragma once

#include "thermal/solver/tempfemdata.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The text of a keyword file, read once.
class CKeywordFile
{
public:
    /// Reads the file; false when it cannot be read (anything but a regular file of at most
    /// 16 MiB; the object is then empty).
    bool Load(const std::filesystem::path& aPath);
    bool IsLoaded() const { return m_loaded; }

    /// The integers after the first line that contains aKeyword, to the end of the file;
    /// nullopt when no line contains it. Reading stops at the first token that is no integer.
    std::optional<std::vector<int>> FindKeywordValues(const std::string& aKeyword) const;

    /// The 0-based node of a point keyword; nullopt when the keyword or its node is missing.
    std::optional<int> ReadKeywordNode(const std::string& aKeyword) const;
    /// The 0-based nodes of a list keyword; nullopt when the keyword or part of its list is
    /// missing.
    std::optional<std::vector<int>> ReadKeywordNodeList(const std::string& aKeyword) const;

private:
    std::vector<std::string> m_lines;
    bool                     m_loaded = false;
};

/// Axis of a node list: the coordinate that varies along it.
enum class ENodeLineAxis
{
    X,
    Y
};

/// The axis along which the list's nodes spread most (its first and last node compared).
ENodeLineAxis GetNodeLineAxis(const std::vector<STempFemNode>& aNodes, const std::vector<int>& aList);

/// The point at aCoordinate (m) along a node list: the first pair of consecutive nodes whose
/// coordinates along the list's axis bracket aCoordinate (either direction) gives the point on
/// the segment between them. Lists run along x or along y, so the comparison is made on the
/// list's own axis. False for an empty list, a node outside aNodes, or no bracketing pair.
bool FindPointOnNodeLine(const std::vector<STempFemNode>& aNodes, const std::vector<int>& aList, double aCoordinate,
                         double& aX, double& aY);
