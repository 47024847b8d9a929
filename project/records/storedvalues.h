// What an entry of the program's databases (cooling curves, tempering regimes, cooling media)
// can hold, decided once for every file they are kept in, XML or the older plain text: each
// reader takes only what its writer can store, and nothing is written that would not read back.
//
// A name is one line of characters that every file holds as it stands: no control character
// (NUL, line breaks and tabs among them) but white space at its ends, which it loses, nothing
// that is no character, at most kLongestStoredName characters. A note may hold line breaks and tabs, nothing else of that
// kind. A number is finite and within what it stands for: a time not before the start, a
// temperature not below absolute zero, a heat-transfer coefficient not below 0.
#pragma once

#include "platform/cstr.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The longest name an entry holds, far above the longest any field of the program takes (30
/// characters, a cooling curve's): a longer text is no name, but something else in its place.
inline constexpr int kLongestStoredName = 255;

/// What a stored number stands for, and so the range it must be in.
enum class EStoredQuantity
{
    Time,                    ///< s, 0 or later
    Temperature,             ///< °C, not below absolute zero
    HeatTransferCoefficient  ///< W m-2 K-1, 0 or more
};

/// A name as an entry of a database takes it wherever it is typed, brought in or read from a
/// file: without the white space at its ends (blanks, tabs, line breaks, no-break and other
/// Unicode spaces), which no list shows and which would let two entries look alike.
CString CurveDatabaseEntryName(const CString& aName);
/// Why aName, as an entry takes it (CurveDatabaseEntryName), cannot be the name of an entry (in
/// the user's words); nothing when it can.
std::optional<std::string> StoredNameFault(const CString& aName);
/// Why aNote cannot be the note of an entry; nothing when it can.
std::optional<std::string> StoredNoteFault(const CString& aNote);
/// Why aValue cannot be stored as a number of kind aQuantity; nothing when it can.
std::optional<std::string> StoredNumberFault(double aValue, EStoredQuantity aQuantity);

/// A column of an entry's table: its numbers and what they stand for.
struct SStoredColumn
{
    const std::vector<double>& values;
    EStoredQuantity            quantity;
};
/// Why an entry named aName, with note aNote and a table whose rows pair aFirst with aSecond,
/// cannot be stored: its name, its note, then the first row that cannot, named by its number
/// and aRow ("bod"); nothing when it can.
std::optional<std::string> StoredTableEntryFault(const CString& aName, const CString& aNote, SStoredColumn aFirst,
                                                 SStoredColumn aSecond, const char* aRow);

/// A number as a database file holds it: the whole text, in the "C" format, a leading '+'
/// and white space around it allowed. Nothing, with aWhy, when it is no number, not finite
/// ("NaN", "INF") or beyond what the program's numbers hold ("1e400").
std::optional<double> ParseStoredNumber(std::string_view aText, std::string& aWhy);

/// An entry as a message names it: "3. záznam („olej“)", control characters of the name shown
/// as "?" and a long name cut short.
std::string StoredEntryTitle(std::size_t aNumber, const CString& aName);
