#include "ui/table/cellcheck.h"

#include "ui/text/numbertext.h"
#include "platform/prompt.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

bool isCSpace(wchar_t aChar)
{
    return aChar == L' ' || (aChar >= L'\t' && aChar <= L'\r');
}

CString formatInt(int aValue)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%i", aValue);
    return CString::FromUtf8(buffer);
}

CString formatReal(double aValue, int aPrecision)
{
    CString text;
    FormatCellValue(STableCellValue::Real(aValue, aPrecision), text);
    return text;
}

SCellCheck refuse(std::uint32_t aId, std::vector<CString> aArgs = {})
{
    SCellCheck check;
    check.accepted = false;
    check.messageId = aId;
    check.args = std::move(aArgs);
    return check;
}

/// What the "%i" conversion makes of a text: nothing readable (nullopt), or the number and
/// whether the text is exactly that number written back. An empty or blank text counts as
/// readable but not identical, as the conversion reports no failure for it.
struct SIntRead
{
    bool identical = false;
    int  value = 0;
};

std::optional<SIntRead> readInt(const CString& aText)
{
    const std::wstring& s = aText.str();
    size_t              i = 0;
    while (i < s.size() && isCSpace(s[i]))
        ++i;
    if (i == s.size())
        return SIntRead{};
    size_t digits = i;
    if (s[digits] == L'+' || s[digits] == L'-')
        ++digits;
    if (digits >= s.size() || s[digits] < L'0' || s[digits] > L'9')
        return std::nullopt;
    // Only the canonical decimal form can read back identically; anything else is refused
    // with the same message whatever number the conversion would have made of it.
    std::string ascii;
    for (wchar_t c : s)
    {
        if (c > 0x7F)
            return SIntRead{};
        ascii += static_cast<char>(c);
    }
    errno = 0;
    char*           end = nullptr;
    const long long n = std::strtoll(ascii.c_str() + i, &end, 10);
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return SIntRead{};
    SIntRead read;
    read.value = static_cast<int>(n);
    read.identical = formatInt(read.value) == aText;
    return read;
}
} // namespace

std::optional<double> ReadCellReal(const CString& aText)
{
    CString text = aText;
    text.Trim(L" \t");
    if (text.IsEmpty())
        return std::nullopt;
    // ParseUserNumber refuses an overflow to infinity, which would otherwise be stored.
    const std::optional<double> value = ParseUserNumber(text);
    if (!value)
        return std::nullopt;
    if (*value == 0.0 && text[0] != L'0')
        return std::nullopt;
    return value;
}

SCellCheck CheckCellEntry(const STableCellValue& aValue, const CString& aText, const CString& aBefore)
{
    SCellCheck check;
    check.value = aValue;
    switch (aValue.Kind())
    {
    case TVK_TEXT:
        if (aText.GetLength() > std::max(aValue.check, aBefore.GetLength()))
            return refuse(MSG_CELL_TEXT_TOO_LONG, {formatInt(aValue.check)});
        return check;
    case TVK_INT:
    {
        const std::optional<SIntRead> read = readInt(aText);
        if (!read)
            return refuse(MSG_ENTER_INTEGER);
        if (!read->identical)
            return refuse(MSG_CELL_NOT_INT);
        if (aValue.check && (read->value < aValue.intMin || read->value > aValue.intMax))
            return refuse(MSG_CELL_INT_RANGE, {formatInt(aValue.intMin), formatInt(aValue.intMax)});
        check.value.intValue = read->value;
        return check;
    }
    case TVK_REAL:
    {
        const std::optional<double> number = ReadCellReal(aText);
        if (!number)
            return refuse(MSG_ENTER_NUMBER);
        if (aValue.check && (*number < aValue.realMin || *number > aValue.realMax))
            return refuse(MSG_CELL_REAL_RANGE, {formatReal(aValue.realMin, aValue.precision),
                                                formatReal(aValue.realMax, aValue.precision)});
        check.value.realValue = *number;
        return check;
    }
    default: return check;
    }
}

void ShowCellCheckMessage(const SCellCheck& aCheck)
{
    if (aCheck.accepted)
        return;
    Prompts().Prompt(aCheck.messageId, PromptButtons::Ok, PromptIcon::Warning, aCheck.args);
}
