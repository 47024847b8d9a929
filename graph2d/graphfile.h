// Graph export and import files: the text formats 1 and 2 and the binary graph file (".gph",
// also the bytes of the clipboard format "2D graphs"), and the import that takes curves read
// from them over into a graph set.
//
// Text formats are 8-bit Windows-1250 text with CR LF line ends and numbers with the graph's
// decimal separator (GetGraphDecimalSeparator). Reading takes LF or CR LF line ends, and text
// that is valid UTF-8 as UTF-8.
//
// Every reader treats its input as untrusted: a damaged file ends in CArchiveException with the
// file's name. Readers append to their output as they go, so what was read before an error
// stays there (the import dialog keeps it in its tree).
#pragma once

#include "platform/cstr.h"
#include "platform/prompt.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class C2DGraph;
class C2DGraphSet;
class C2DGraphSubSet;

/// The clipboard format of graph curves.
inline constexpr const char* kGraphClipboardFormat = "2D graphs";

/// The curves of the set as the export tree lists them: subsets in list order, the curves of
/// each by name (ignoring case); with aSelectedOnly only the selected ones.
std::vector<C2DGraph*> CurvesInTreeOrder(const C2DGraphSet& aSet, bool aSelectedOnly);
/// The sorted position a new child named aName takes among aNames (after equal names).
std::size_t SortedInsertPosition(const std::vector<CString>& aNames, const CString& aName);

/// Text format 1 or 2 of the curves, in the order given (format 2 starts with their count).
std::string WriteGraphText(const std::vector<const C2DGraph*>& aGraphs, int aFormat);
/// The binary content: int32 count, then per curve the y text of its subset and the curve
/// object (a curve class that cannot be stored goes out as its stored copy).
std::vector<std::uint8_t> WriteGraphArchive(const std::vector<const C2DGraph*>& aGraphs);
/// The text format of a whole set (C2DGraphSet::ExportText) as file bytes.
std::string WriteGraphSetText(const C2DGraphSet& aSet, int aFormat);

/// A future y axis with the curves read for it. The curves are owned here until the import
/// takes them over.
struct SImportedAxis
{
    CString                                title;
    std::vector<std::unique_ptr<C2DGraph>> curves;
};

/// Reads a graph file or "2D graphs" bytes: a new axis whenever a curve's y text differs from
/// the one before. Only curve classes are accepted.
void ReadGraphArchive(std::span<const std::uint8_t> aData, const std::string& aFileName,
                      std::vector<SImportedAxis>& aOut);
/// Reads a text file of format 1: one axis named by the first block's header, one line chart
/// per block, coloured red, green, blue, magenta, cyan, yellow in turn.
void ReadGraphText(std::span<const std::uint8_t> aData, const std::string& aFileName,
                   std::vector<SImportedAxis>& aOut);

/// One root of the import tree at OK: an existing subset, or (subset null) a new axis with
/// its text; the imported curves now under it, in tree order (not owned).
struct SImportTarget
{
    C2DGraphSubSet*        subset = nullptr;
    CString                title;
    std::vector<C2DGraph*> curves;
};

/// Takes the imported curves over into aSet: new axes become auto-delete subsets of the upper
/// area (and the upper-left / upper-right axis where those are free); a curve's line style is
/// replaced by an equal style of the set, or a copy joins the set's styles. aPool holds the
/// imported curves; those taken over are released from it, the rest stay (and are freed with
/// it, as on Cancel).
void TakeOverImport(C2DGraphSet& aSet, const std::vector<SImportTarget>& aTargets,
                    std::vector<std::unique_ptr<C2DGraph>>& aPool);
