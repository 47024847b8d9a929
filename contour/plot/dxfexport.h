// The outline drawing of a contour plot: the closed outline loops of its visible mesh bodies
// as LINE entities of a DXF file, with the fixed tables that the drawing carries.
#pragma once

#include <filesystem>

namespace ContourSpace
{

class CDxfWriter;
class CUserOptions;
class IPlotHost;

/// Writes the tables and, on layer "Layer2", the outline of every visible mesh-family body of
/// aPlot in plot order into aWriter, which must be freshly open; node coordinates (model
/// units) are multiplied by aLengthFactor. Each loop gives first a line from its first node
/// to its last one, then one line per edge. Bodies whose preparation has not ended are left out.
/// False when the writer refused a step. Raises CInvalidArgException for an outline edge
/// naming a node its body lacks.
bool WriteBodyOutlines(CDxfWriter& aWriter, const IPlotHost& aPlot, double aLengthFactor);

/// The whole export to aPath, with the length factor of aOptions. A failure is shown as
/// message 10460 with its reason and leaves any old file as it was; false then.
bool ExportBodyOutlinesDxf(const IPlotHost& aPlot, const CUserOptions& aOptions,
                           const std::filesystem::path& aPath);

} // namespace ContourSpace
