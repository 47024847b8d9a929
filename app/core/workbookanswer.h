// The answer of the workbook reader process (kalorix-xlsread) to the program: the number cells
// of every worksheet of an .xls workbook. The reader runs a library that misbehaves on damaged
// workbooks, so the program takes its answer as untrusted input too: every count is checked
// against the bytes received, every size is bounded and every value must be finite.
//
// Layout, little-endian: the 8 bytes "KXWBNUM1", u32 sheet count; per sheet u32 rows,
// u32 columns, u32 cell count, then per cell u32 row, u32 column and the IEEE double value.
// Cells come row by row, each row by column, every cell once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One number cell of a worksheet (indexes from 0).
struct SWorkbookCell
{
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    double        value = 0;  ///< finite
};

/// One worksheet: its size and its number cells in reading order.
struct SWorksheetNumbers
{
    std::uint32_t              rows = 0;
    std::uint32_t              columns = 0;
    std::vector<SWorkbookCell> cells;  ///< row < rows, column < columns, ascending, no repeats
};

using WorkbookNumbers = std::vector<SWorksheetNumbers>;

/// The largest worksheet of an .xls workbook.
inline constexpr std::uint32_t kWorkbookMaxRows = 65536;
inline constexpr std::uint32_t kWorkbookMaxColumns = 256;
/// The largest answer the program takes, bytes (four million cells; a workbook of cooling
/// curves holds a few thousand).
inline constexpr std::size_t kWorkbookMaxAnswerBytes = std::size_t{64} << 20;
/// The most cells such an answer holds (16 bytes each; a mebibyte is left for the worksheets'
/// sizes).
inline constexpr std::size_t kWorkbookMaxCells = (kWorkbookMaxAnswerBytes - (std::size_t{1} << 20)) / 16;

/// The answer for aSheets, as given; the reader gives finite values only, in reading order.
std::string EncodeWorkbookAnswer(const WorkbookNumbers& aSheets);

/// The worksheets of an answer, or nothing when any byte breaks the layout: wrong tag, counts
/// beyond the bytes received, sizes beyond a worksheet's, cells outside their sheet, out of
/// order or repeated, values that are not finite, bytes left over, more than
/// kWorkbookMaxAnswerBytes.
std::optional<WorkbookNumbers> DecodeWorkbookAnswer(std::string_view aAnswer);
