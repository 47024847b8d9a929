// Files of external runs: a run of the forming program (binary node and element files, record
// files of temperatures, thermal balance and monitoring-point values, points and assembly
// files) and a FLUX run (a text run file ".TRA" and one text step file ".RES_n" per stored
// step). The readers describe a run for the import dialog's list and load a whole run into a
// neutral run structure; the project turns that into a stored 2D calculation.
//
// All numbers are read with the C conventions whatever the process locale is. Extensions match
// in any case (".ano" as ".ANO"). Counts read from a file never allocate before the items
// they count have been read; every index taken from a file is checked before it is followed.
#pragma once

#include "platform/collections.h"
#include "platform/cstr.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace FileLib
{
/// One node of a run: its number, plane coordinates (as written) and temperature history.
struct SRunNode
{
    int            number = 0;
    double         x = 0.0;
    double         y = 0.0;
    CArray<double> temperatures;  ///< °C per stored step
    CArray<double> times;         ///< s per stored step
};

/// One element: its number and its nodes as 1-based positions in the run's nodes.
struct SRunElement
{
    int              number = 0;
    std::vector<int> nodes;
};

/// One surface edge of the thermal balance, in the file's order: four ints, two doubles.
struct SRunEdge
{
    int    a = 0, b = 0, c = 0, d = 0;
    double e = 0.0, f = 0.0;
};

/// One macro-edge condition of the thermal balance.
struct SRunMacroEdge
{
    int    medium = 0;
    double value = 0.0;
};

/// One stored step of the thermal balance.
struct SRunStep
{
    double                     time = 0.0;
    std::vector<SRunEdge>      edges;
    std::vector<SRunMacroEdge> macroEdges;
};

/// A monitoring point with its temperature history.
struct SRunPoint
{
    CString             name;
    std::vector<double> times;
    std::vector<double> temperatures;
};

/// A run as read: its description (filled by the description readers) and its contents
/// (filled by the loaders).
struct SRunData
{
    enum Kind : int
    {
        kFlux = 3,
        kForming = 4,
    };

    // description
    int     elementCount = 0;
    int     nodeCount = 0;
    int     stepCount = 0;  ///< stored steps, the start included
    double  endTime = 0.0;  ///< s
    CString shortName;
    int     runKind = 0;    ///< Kind; 0 until described

    // contents
    std::vector<SRunElement> elements;
    std::vector<SRunNode>    nodes;
    std::vector<SRunStep>    steps;   ///< thermal balance (forming runs)
    std::vector<SRunPoint>   points;  ///< monitoring points (forming runs)
    double maxTemperature = 1.0;      ///< °C
    double minTemperature = 0.0;      ///< °C
    int    geometryKind = -1;         ///< -2 axisymmetric, -1 plane

    /// Empties the contents; the description stays.
    void ClearContents();
};

/// aFolder / aName when that file exists, else the entry of aFolder whose name equals aName
/// ignoring ASCII case; empty when there is none.
std::filesystem::path FindFileNoCase(const std::filesystem::path& aFolder, const std::string& aName);

/// Lines of at most 249 characters: the next line containing aKeyword (case-sensitive), or
/// nothing at the end of the stream or at a line of 250 or more characters.
std::optional<std::string> FindLineContaining(std::istream& aStream, const std::string& aKeyword);
/// Replaces every "D" of the line by "E"; returns 1.
int ReplaceFortranExponents(std::string& aLine);

/// Description of a forming-program run from its node file: counts, steps, end time, short
/// name. 1 on success, 0 on failure (counts found before stay).
int ReadRanRunInfo(const std::filesystem::path& aAnoPath, SRunData& aRun);
/// Description of a FLUX run from its run file and the folder of its step files. 1 or 0.
int ReadFluxRunInfo(const std::filesystem::path& aTraPath, const std::filesystem::path& aResFolder, SRunData& aRun);

/// Loads a forming-program run described before: elements, nodes, temperatures, thermal
/// balance (optional: message 3649 when its file cannot be read), monitoring points (optional).
/// 1 when nodes, elements and at least one step of temperatures were read, else 0. Never
/// throws for bad files.
int LoadFemRunResults(const std::filesystem::path& aAnoPath, SRunData& aRun);
/// Loads a FLUX run described before; 1 when elements, nodes and every step file were read.
int ImportFluxRun(const std::filesystem::path& aResFolder, const std::filesystem::path& aTraPath, SRunData& aRun);
/// Geometry kind from the assembly file: -2 when its geometry is 2, else -1. Returns 1.
int ReadRunGeometry(const std::filesystem::path& aInpPath, SRunData& aRun);

/// Step file n of a FLUX run: "<run title>.RES_<n>" in aResFolder, in any case of the extension.
std::filesystem::path FluxStepFile(const std::filesystem::path& aResFolder, const std::string& aTitle, int aStep);
} // namespace FileLib
