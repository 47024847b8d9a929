/*
 * Turns numbers into label text and label text back into numbers. For output, a format is split
 * into literal text and one conversion that is rebuilt from checked characters, and only that
 * rebuilt conversion reaches snprintf. For input, a scanner copies the number into a plain string
 * with '.' as decimal point and hands it to strtod. Formatting and whole-text parsing share one
 * global separator, while the scanner takes its separator from the caller.
 */
#include "graph2d/numberformat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
wchar_t g_decimalSeparator = L'.';

constexpr int kMaxWidth = 99;
constexpr int kMaxPrecision = 99;

/// A checked format: literal text before and after one conversion.
struct ParsedFormat
{
    std::wstring prefix;
    std::wstring suffix;
    std::string  conversion;  ///< "%" flags width .precision letter, rebuilt by us
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Walks the format once, collecting literal text that becomes the prefix at the conversion and the
// suffix at the end. "%% %-8.3lf mm" gives prefix "% ", conversion "%-8.3f" and suffix " mm".
// After a false result aOut may be partly filled and must not be used.
bool Parse(const std::wstring& aFormat, ParsedFormat& aOut)
{
    bool         found = false;
    std::wstring literal;
    for (std::size_t i = 0; i < aFormat.size(); ++i)
    {
        const wchar_t c = aFormat[i];
        if (c != L'%')
        {
            literal += c;
            continue;
        }
        if (i + 1 < aFormat.size() && aFormat[i + 1] == L'%')
        {
            literal += L'%';
            ++i;
            continue;
        }
        if (found)
            return false;  // a second conversion
        found = true;
        aOut.prefix = literal;
        literal.clear();
        std::string spec = "%";
        ++i;
        while (i < aFormat.size() && std::wstring(L"-+ #0").find(aFormat[i]) != std::wstring::npos)
        {
            // A repeated flag is kept once, so "%--5f" becomes "%-5f".
            if (spec.find(static_cast<char>(aFormat[i])) == std::string::npos)
                spec += static_cast<char>(aFormat[i]);
            ++i;
        }
        int width = -1;
        while (i < aFormat.size() && IsDigit(aFormat[i]))
        {
            // The limit is tested after each digit, so the value cannot pass 999 and a long run of
            // digits cannot overflow.
            width = (width < 0 ? 0 : width) * 10 + (aFormat[i] - L'0');
            if (width > kMaxWidth)
                return false;
            ++i;
        }
        if (width >= 0)
            spec += std::to_string(width);
        if (i < aFormat.size() && aFormat[i] == L'.')
        {
            ++i;
            int precision = 0;
            while (i < aFormat.size() && IsDigit(aFormat[i]))
            {
                precision = precision * 10 + (aFormat[i] - L'0');
                if (precision > kMaxPrecision)
                    return false;
                ++i;
            }
            spec += "." + std::to_string(precision);
        }
        // The length letter is dropped, not copied, because the argument is a double and "%Lf"
        // would make snprintf read a long double.
        if (i < aFormat.size() && (aFormat[i] == L'l' || aFormat[i] == L'L'))
            ++i;  // a double either way
        // A lone '%' at the end, a '*' and letters such as 'd', 's' or 'n' all stop here.
        if (i >= aFormat.size() || std::wstring(L"eEfFgGaA").find(aFormat[i]) == std::wstring::npos)
            return false;
        spec += static_cast<char>(aFormat[i]);
        aOut.conversion = spec;
    }
    aOut.suffix = literal;
    return found;
}

std::wstring FormatNumber(const std::string& aConversion, double aValue)
{
    // The first call only measures, since the length varies widely: "%.99f" of 1e308 needs 409
    // characters. The count leaves out the terminating zero, hence the extra byte below.
    const int n = std::snprintf(nullptr, 0, aConversion.c_str(), aValue);
    if (n <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), aConversion.c_str(), aValue);
    std::wstring text(buffer.begin(), buffer.begin() + n);
    // The swap happens before prefix and suffix are joined on, so dots in the literal text stay.
    if (g_decimalSeparator != L'.')
        for (wchar_t& c : text)
            if (c == L'.')
                c = g_decimalSeparator;
    return text;
}
} // namespace

bool IsValidGraphNumberFormat(const CString& aFormat)
{
    ParsedFormat parsed;
    return Parse(aFormat.str(), parsed);
}

CString FormatGraphNumber(const CString& aFormat, double aValue)
{
    ParsedFormat parsed;
    if (!Parse(aFormat.str(), parsed))
        return CString(FormatNumber("%.4g", aValue));
    return CString(parsed.prefix + FormatNumber(parsed.conversion, aValue) + parsed.suffix);
}

wchar_t GetGraphDecimalSeparator()
{
    return g_decimalSeparator;
}

void SetGraphDecimalSeparator(wchar_t aSeparator)
{
    g_decimalSeparator = aSeparator ? aSeparator : L'.';
}

bool ScanGraphNumber(const std::wstring& aLine, std::size_t& aPos, double& aValue, wchar_t aSeparator)
{
    std::size_t i = aPos;
    while (i < aLine.size() && (aLine[i] == L' ' || aLine[i] == L'\t'))
        ++i;
    std::string text;
    if (i < aLine.size() && (aLine[i] == L'+' || aLine[i] == L'-'))
        text += static_cast<char>(aLine[i++]);
    int digits = 0;
    while (i < aLine.size() && aLine[i] >= L'0' && aLine[i] <= L'9' && text.size() < 400)
        text += static_cast<char>(aLine[i++]), ++digits;
    if (i < aLine.size() && aLine[i] == aSeparator)
    {
        text += '.';
        ++i;
        while (i < aLine.size() && aLine[i] >= L'0' && aLine[i] <= L'9' && text.size() < 800)
            text += static_cast<char>(aLine[i++]), ++digits;
    }
    // Digits on both sides of the separator count together, so ".5" and "5." pass while "-" and
    // "." fail.
    if (digits == 0)
        return false;
    if (i < aLine.size() && (aLine[i] == L'e' || aLine[i] == L'E'))
    {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < aLine.size() && (aLine[j] == L'+' || aLine[j] == L'-'))
            exponent += static_cast<char>(aLine[j++]);
        int expDigits = 0;
        while (j < aLine.size() && aLine[j] >= L'0' && aLine[j] <= L'9' && exponent.size() < 12)
            exponent += static_cast<char>(aLine[j++]), ++expDigits;
        // An 'e' without digits is not taken: "5e" yields 5 and leaves aPos on the 'e'.
        if (expDigits > 0)
        {
            text += exponent;
            i = j;
        }
    }
    aValue = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(aValue))
        return false;
    aPos = i;
    return true;
}

std::optional<double> ParseGraphNumber(const CString& aText)
{
    const std::wstring& text = aText.str();
    std::size_t         pos = 0;
    double              value = 0.0;
    if (!ScanGraphNumber(text, pos, value, g_decimalSeparator))
        return std::nullopt;
    while (pos < text.size() && (text[pos] == L' ' || text[pos] == L'\t'))
        ++pos;
    // Text left after the number rejects the whole, so "2.5 mm" gives nullopt.
    if (pos != text.size())
        return std::nullopt;
    return value;
}
