// What the hardness converter shows and copies, without windows: one hardness value of a scale
// converted into the program's other three scales through the model's conversion table.
#pragma once

#include "platform/cstr.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// The converter's scales in the order of its combo: HV, HB, HRC, HSH (catalogue texts).
constexpr std::array<std::uint32_t, 4> kHardnessScaleNameIds = {3460, 3461, 3462, 3500};

/// One row of the converter's table: a scale other than the source and the converted value.
struct SHardnessRow
{
    int           scale = 0;         ///< index into kHardnessScaleNameIds
    CString       name;              ///< "HB", ... (column 0)
    bool          defined = false;   ///< false: the table has no value there
    int           value = 0;         ///< converted value cut toward zero; 0 when not defined
    CString       text;              ///< column 1: the value, or "není definován"; empty beside a refused text
};

/// "Zadejte prosím celé číslo.": the converter's value field holds no whole number.
inline constexpr std::uint32_t kHardnessNotAnInteger = 61712;

/// The rows for aSourceValue of scale aSourceScale (0 HV, 1 HB, 2 HRC, 3 HSH): one per other
/// scale, in scale order. A scale outside 0..3 gives no rows.
std::vector<SHardnessRow> HardnessConverterRows(int aSourceScale, int aSourceValue);

/// What the converter shows beside the text of its value field for scale aSourceScale.
struct SHardnessConversion
{
    std::optional<int>        value;        ///< the source value; nullopt: the text was refused
    std::vector<SHardnessRow> rows;         ///< as HardnessConverterRows; refused: names, no values
    std::uint32_t             message = 0;  ///< kHardnessNotAnInteger for a refused text, else 0
};

/// aText read as ParseIntegerField reads it. A text that is no whole number (letters, a
/// fraction, nothing, a number outside int) is refused: no value, the message to show, and
/// rows with the scale names only, so that no result of an earlier value stands beside it.
SHardnessConversion ConvertHardnessField(int aSourceScale, const CString& aText);

/// Widths of the two columns for a table aClientWidth pixels wide: 5/11 of it for the scale
/// names (integer division), the rest for the values.
std::array<int, 2> HardnessConverterColumnWidths(int aClientWidth);

/// The text the converter copies for a focus cell: the cell's whole text when the cell lies in
/// column 1 of an existing row; nothing otherwise.
std::optional<CString> HardnessCopyText(int aRow, int aColumn, int aRowCount, const CString& aCellText);

/// An integer field as a dialog reads it: leading blanks, an optional sign, digits and nothing
/// after them; nullopt for anything else and for a value outside int.
std::optional<int> ParseIntegerField(const CString& aText);
