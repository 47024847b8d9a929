// The cells of the result windows' tables: read-only texts, the shape of a table with its
// header row and proportional column widths, and the finish every fill ends with.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <cstdint>
#include <vector>

class CGridCtrl;

/// Centred horizontally and vertically.
constexpr std::uint32_t kCentredCell = DT_CENTER | DT_VCENTER;

/// Cell (aRow, aCol) shows aText with the format flags aFormat, read-only when aReadOnly.
void SetResultCell(CGridCtrl& aGrid, int aRow, int aCol, const CString& aText, std::uint32_t aFormat, bool aReadOnly);
/// aRows rows with one header row, as many columns as aWeights, widths in their proportions
/// over the grid's client width, the header row filled with aHeaders and aHeaderHeight high,
/// or higher where a header breaks onto further lines to fit its column.
void ShapeResultTable(CGridCtrl& aGrid, int aRows, const std::vector<unsigned>& aWeights,
                      const std::vector<CString>& aHeaders, int aHeaderHeight);
/// No cell selection; the new cells drawn.
void FinishResultTable(CGridCtrl& aGrid);
