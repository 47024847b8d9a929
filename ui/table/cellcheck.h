// The check of an in-place cell entry against the cell's typed value, without any window. A
// refused entry names the message to show; an accepted one gives the value to store.
#pragma once

#include "ui/table/tablecells.h"

#include <cstdint>
#include <optional>
#include <vector>

/// Messages of refused cell entries.
constexpr std::uint32_t MSG_CELL_TEXT_TOO_LONG = 30000;  ///< "Zadejte maximálně %d znaků."
constexpr std::uint32_t MSG_CELL_INT_RANGE = 30001;      ///< "Zadejte celé číslo od %d do %d."
constexpr std::uint32_t MSG_CELL_REAL_RANGE = 30002;     ///< "Zadejte číslo od %s do %s."
constexpr std::uint32_t MSG_CELL_NOT_INT = 30003;        ///< "Zadejte celé číslo."
constexpr std::uint32_t MSG_ENTER_INTEGER = 61712;       ///< "Zadejte prosím celé číslo."
constexpr std::uint32_t MSG_ENTER_NUMBER = 61713;        ///< "Zadejte prosím číslo."

/// The outcome of one entry.
struct SCellCheck
{
    bool                 accepted = true;
    std::uint32_t        messageId = 0;  ///< the message of a refused entry
    std::vector<CString> args;           ///< its arguments, formatted as the user reads them
    STableCellValue      value;          ///< the value to store after an accepted entry
};

/// Checks aText, typed into a cell whose typed value is aValue and whose text was aBefore:
/// - kind 3: at most `check` characters (30000), or as many as aBefore has where that is more:
///   the limit is on what is typed, and a longer text the program put there stays whole;
/// - kind 2: a text from which no integer can be read gives 61712; one that does not read back
///   identically through "%i" (leading zeros, a sign, blanks, a fraction, trailing characters,
///   an empty text) gives 30003; with the range check on, a number outside the range 30001;
/// - kind 1: a text that is not a real number (ReadCellReal) gives 61713; with the range check
///   on, a number outside the range (bounds allowed) 30002;
/// - other kinds: accepted unchecked.
/// An accepted number is put into the returned value.
SCellCheck CheckCellEntry(const STableCellValue& aValue, const CString& aText, const CString& aBefore = CString());

/// Reads a cell's text as a real number: blanks and tabs around it, a decimal number with the
/// user's decimal separator in between. A result of 0 counts only when the number starts with
/// the digit 0 (so -0 and +0 are refused); a result that overflows to infinity is refused.
std::optional<double> ReadCellReal(const CString& aText);

/// Shows the message of a refused entry through the prompt interface (OK, warning icon).
void ShowCellCheckMessage(const SCellCheck& aCheck);
