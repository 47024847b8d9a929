#include "project/records/storedvalues.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
/// The white space of Unicode (its White_Space property): what a name loses at its ends.
constexpr const wchar_t* kWhiteSpace = L"\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680"
                                       L"\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A"
                                       L"\u2028\u2029\u202F\u205F\u3000";
constexpr double      kAbsoluteZeroC = -273.15;
constexpr std::size_t kShownLength = 40;  ///< characters of a text a message quotes

bool isControl(std::uint32_t aChar)
{
    return aChar < 0x20 || (aChar >= 0x7F && aChar <= 0x9F);
}

/// Not a character any file holds (XML has no place for it, nor has UTF-8 for surrogates).
bool isNoCharacter(std::uint32_t aChar)
{
    return (aChar >= 0xD800 && aChar <= 0xDFFF) || aChar == 0xFFFE || aChar == 0xFFFF || aChar > 0x10FFFF;
}

std::string codePoint(std::uint32_t aChar)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(aChar));
    return buffer;
}

std::string describe(std::uint32_t aChar)
{
    if (aChar == 0)
        return "znak NUL (U+0000)";
    if (aChar == '\n' || aChar == '\r')
        return "konec řádku (" + codePoint(aChar) + ")";
    if (aChar == '\t')
        return "tabulátor (" + codePoint(aChar) + ")";
    if (isControl(aChar))
        return "řídicí znak " + codePoint(aChar);
    return codePoint(aChar) + ", který není znakem";
}

/// The first character of aText that aAllowed does not take, described with its place.
template <class TAllowed>
std::optional<std::string> firstFault(const CString& aText, const char* aWhat, TAllowed aAllowed)
{
    const std::wstring& text = aText.str();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if (!aAllowed(c))
            return std::string(aWhat) + " obsahuje na " + std::to_string(i + 1) + ". místě " + describe(c);
    }
    return std::nullopt;
}

/// aText as a message quotes it: control characters as '?', cut short after kShownLength
/// characters.
std::string shown(const std::wstring& aText)
{
    std::wstring part = aText.substr(0, kShownLength);
    for (wchar_t& c : part)
        if (isControl(static_cast<std::uint32_t>(c)) || isNoCharacter(static_cast<std::uint32_t>(c)))
            c = L'?';
    return CString(part).ToUtf8() + (aText.size() > kShownLength ? "…" : "");
}

std::string numberText(double aValue)
{
    char       buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
    return std::string(buffer, result.ptr);
}
} // namespace

CString CurveDatabaseEntryName(const CString& aName)
{
    CString name = aName;
    return name.Trim(kWhiteSpace);
}

std::optional<std::string> StoredNameFault(const CString& aName)
{
    const CString name = CurveDatabaseEntryName(aName);
    if (name.GetLength() > kLongestStoredName)
        return "název má " + std::to_string(name.GetLength()) + " znaků, nejvýše může mít " +
               std::to_string(kLongestStoredName);
    return firstFault(name, "název", [](std::uint32_t c) { return !isControl(c) && !isNoCharacter(c); });
}

std::optional<std::string> StoredNoteFault(const CString& aNote)
{
    return firstFault(aNote, "poznámka", [](std::uint32_t c) {
        return c == '\r' || c == '\n' || c == '\t' || (!isControl(c) && !isNoCharacter(c));
    });
}

std::optional<std::string> StoredNumberFault(double aValue, EStoredQuantity aQuantity)
{
    if (!std::isfinite(aValue))
        return "číslo „" + numberText(aValue) + "“ není konečné";
    switch (aQuantity)
    {
    case EStoredQuantity::Time:
        if (aValue < 0.0)
            return "čas " + numberText(aValue) + " s je záporný";
        break;
    case EStoredQuantity::Temperature:
        if (aValue < kAbsoluteZeroC)
            return "teplota " + numberText(aValue) + " °C je pod absolutní nulou (-273.15 °C)";
        break;
    case EStoredQuantity::HeatTransferCoefficient:
        if (aValue < 0.0)
            return "součinitel přestupu tepla " + numberText(aValue) + " W/m2/K je záporný";
        break;
    }
    return std::nullopt;
}

std::optional<std::string> StoredTableEntryFault(const CString& aName, const CString& aNote, SStoredColumn aFirst,
                                                 SStoredColumn aSecond, const char* aRow)
{
    if (std::optional<std::string> fault = StoredNameFault(aName))
        return fault;
    if (std::optional<std::string> fault = StoredNoteFault(aNote))
        return fault;
    for (std::size_t i = 0; i < aFirst.values.size() && i < aSecond.values.size(); ++i)
    {
        std::optional<std::string> fault = StoredNumberFault(aFirst.values[i], aFirst.quantity);
        if (!fault)
            fault = StoredNumberFault(aSecond.values[i], aSecond.quantity);
        if (fault)
            return std::to_string(i + 1) + ". " + aRow + ": " + *fault;
    }
    return std::nullopt;
}

std::optional<double> ParseStoredNumber(std::string_view aText, std::string& aWhy)
{
    const std::size_t first = aText.find_first_not_of(" \t\r\n");
    const std::size_t last = aText.find_last_not_of(" \t\r\n");
    const std::string_view word = first == std::string_view::npos ? std::string_view() : aText.substr(first, last - first + 1);
    const std::string quoted = "„" + shown(CString::FromUtf8(word).str()) + "“";
    std::string_view   digits = word;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double     value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (word.empty())
    {
        aWhy = "chybí číslo";
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range && result.ptr == digits.data() + digits.size())
    {
        aWhy = quoted + " je mimo rozsah čísel programu";
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
    {
        aWhy = quoted + " není číslo";
        return std::nullopt;
    }
    if (!std::isfinite(value))
    {
        aWhy = quoted + " není konečné číslo";
        return std::nullopt;
    }
    return value;
}

std::string StoredEntryTitle(std::size_t aNumber, const CString& aName)
{
    const std::string number = std::to_string(aNumber) + ". záznam";
    return aName.IsEmpty() ? number : number + " („" + shown(aName.str()) + "“)";
}
