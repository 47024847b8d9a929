/*
 * Converts between doubles and the text a user reads or types, and rounds and range-checks such
 * values. Formatting prints with "." and then swaps in the user's separator; ParseUserNumber does
 * the reverse before calling strtod. Both take the separator from one atomic, filled on first use
 * or by SetUserDecimalSeparator. The typed-over checks join the two directions: they format the
 * stored value, parse it back and compare.
 */
#include "ui/text/numbertext.h"

#include "platform/stringtable.h"

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <langinfo.h>
#include <locale.h>

namespace
{
// 0 means not detected yet, so storing 0 makes the next read detect again.
std::atomic<wchar_t> g_separator{0};

/// The name of the user's numeric locale as the C library chooses it.
std::string userLocaleName()
{
    // The first variable that is set and not empty wins: an empty LC_ALL lets LC_NUMERIC decide.
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"})
    {
        const char* value = std::getenv(var);
        if (value && *value)
            return value;
    }
    return {};
}

wchar_t detectSeparator()
{
    // newlocale reads the locale without touching the process's own.
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return L'.';
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    wchar_t     sep = L'.';
    if (radix && *radix)
    {
        const CString text = CString::FromUtf8(radix);
        // A separator that is not exactly one character can't be held in a wchar_t, so "." stays.
        if (text.GetLength() == 1)
            sep = text[0];
    }
    // The radix string belongs to loc, so the locale is freed only after the character has been
    // copied.
    freelocale(loc);
    return sep;
}

double powerOfTen(int aExponent)
{
    return std::pow(10.0, static_cast<double>(aExponent));
}
} // namespace

wchar_t UserDecimalSeparator()
{
    wchar_t sep = g_separator.load();
    if (sep == 0)
    {
        sep = detectSeparator();
        g_separator.store(sep);
    }
    return sep;
}

void SetUserDecimalSeparator(wchar_t aSeparator)
{
    g_separator.store(aSeparator);
}

CString UserCountryCode()
{
    const std::string name = userLocaleName();
    const auto        underscore = name.find('_');
    if (underscore == std::string::npos)
        return CString();
    // The country ends at the encoding or modifier: in "de_DE@euro" the underscore is at 2 and the
    // end at 5, so 5 - 2 - 1 = 2 characters give "DE".
    const auto end = name.find_first_of(".@", underscore);
    return CString::FromUtf8(name.substr(underscore + 1, end == std::string::npos ? std::string::npos
                                                                                  : end - underscore - 1));
}

CString FormatUserNumber(double aValue, int aDecimals)
{
    // The largest double has 309 digits before the point, which leaves room for about 200
    // decimals; snprintf cuts off what does not fit.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", aDecimals < 0 ? 0 : aDecimals, aValue);
    CString text = CString::FromUtf8(buffer);
    text.Replace(L'.', UserDecimalSeparator());
    return text;
}

CString FormatNumberField(double aValue)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", aValue);
    CString text = CString::FromUtf8(buffer);
    text.Replace(L'.', UserDecimalSeparator());
    return text;
}

CString FormatNumberShort(double aValue)
{
    // Decided on the rounded text, so that a value a hair below its decimal (2.4 is stored as
    // 2.39999…) does not show as 2.40000.
    std::wstring text = FormatUserNumber(aValue, 5).str();
    const size_t separator = text.find(UserDecimalSeparator());
    if (separator != std::wstring::npos)
    {
        // The separator stops this loop, so zeros of the whole part survive: "100.00000" becomes
        // "100." and then "100".
        while (text.back() == L'0')
            text.pop_back();
        if (text.size() == separator + 1)
            text.pop_back();
    }
    // A tiny negative value such as -0.000001 prints as "-0.00000" and is stripped to "-0".
    if (text == L"-0")
        text = L"0";
    return CString(text);
}

bool IsTypedOverShown(double aEntered, double aShown)
{
    // Compared with what the page wrote, not rounded as it was: "61.987651" over "61.98765"
    // is typed. The value itself is no typing either.
    const std::optional<double> written = ParseUserNumber(FormatNumberShort(aShown));
    // Exact comparison works because equal texts parse to equal doubles: 61.9876543 is shown as
    // "61.98765", and a field left alone yields just that number. When the shown text is no
    // number, as for infinity, only equality with aShown counts as untouched.
    return aEntered != aShown && (!written || aEntered != *written);
}

bool IsTypedOverShown(const CString& aText, double aShown)
{
    const std::optional<double> entered = ParseUserNumber(aText);
    return !entered || IsTypedOverShown(*entered, aShown);
}

// Scans the text once and builds an ASCII copy with "." as it goes, so strtod sees only the forms
// accepted here. With a comma as separator, "-1,5e3" becomes "-1.5e3" and gives -1500.
std::optional<double> ParseUserNumber(const CString& aText)
{
    const wchar_t sep = UserDecimalSeparator();
    const std::wstring& s = aText.str();
    std::string         ascii;
    size_t              i = 0;
    while (i < s.size() && std::iswspace(static_cast<wint_t>(s[i])))
        ++i;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
        ascii += static_cast<char>(s[i++]);
    size_t digits = 0;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9')
        ascii += static_cast<char>(s[i++]), ++digits;
    if (i < s.size() && s[i] == sep)
    {
        ascii += '.';
        ++i;
        while (i < s.size() && s[i] >= L'0' && s[i] <= L'9')
            ascii += static_cast<char>(s[i++]), ++digits;
    }
    // One digit on either side of the separator is enough: ".5" and "5." pass, a lone sign or
    // separator does not.
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == L'e' || s[i] == L'E'))
    {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
            ascii += static_cast<char>(s[i++]);
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= L'0' && s[i] <= L'9')
            ascii += static_cast<char>(s[i++]), ++expDigits;
        // strtod would read "2e" as 2 and ignore the rest, so an exponent without digits is
        // refused here.
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    const double value = std::strtod(ascii.c_str(), nullptr);  // "C" locale: "." separator
    // An exponent that is too large, as in "1e999", makes strtod return infinity.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsValidNumberText(const CString& aText)
{
    // An empty field passes here, although ParseUserNumber returns nothing for it.
    const CString text = aText.Left(31);
    return text.IsEmpty() || ParseUserNumber(text).has_value();
}

double RoundToDecimals(double aValue, int aDecimals)
{
    if (aDecimals >= 0)
    {
        const double scale = powerOfTen(aDecimals);
        // The half is added whatever the sign: with 0 decimals 2.7 becomes 3.2 and gives 3, while
        // -2.7 becomes -2.2 and gives -2. RoundHalfUp gives -3 there, so the two are not
        // interchangeable.
        return std::trunc((aValue + 0.5 / scale) * scale) / scale;
    }
    // The exponent is negated to divide by a whole power of ten, since 0.01 has no exact double.
    // For 1250 and -2, (1250 + 50) / 100 = 13 gives 1300.
    const double scale = powerOfTen(-aDecimals);
    return std::trunc((aValue + 0.5 * scale) / scale) * scale;
}

double RoundHalfUp(double aValue, int aDecimals)
{
    if (aDecimals >= 0)
    {
        const double scale = powerOfTen(aDecimals);
        // Ties go up for negative values too: -2.5 with 0 decimals gives floor(-2.0) = -2.
        return std::floor(aValue * scale + 0.5) / scale;
    }
    const double scale = powerOfTen(-aDecimals);
    return std::floor(aValue / scale + 0.5) * scale;
}

bool CheckDoubleBounds(double aValue, double aMin, bool aMinInclusive, double aMax, bool aMaxInclusive)
{
    if (aValue < aMin || (aValue == aMin && !aMinInclusive))
        return false;
    if (aValue > aMax || (aValue == aMax && !aMaxInclusive))
        return false;
    return true;
}

bool CheckDoubleAboveMin(double aValue, double aMin, double aMax)
{
    // With bounds 0 and 10, 0 is refused and 10 passes.
    return CheckDoubleBounds(aValue, aMin, false, aMax, true);
}

bool CheckDoubleInRange(double aValue, double aMin, double aMax)
{
    return CheckDoubleBounds(aValue, aMin, true, aMax, true);
}

CString OutOfRangeMessage(double aValue)
{
    CString text = CStringEx(3464);
    text.Replace(CString(L"%s"), FormatUserNumber(aValue, 2));
    return text;
}
