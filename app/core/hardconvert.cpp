#include "app/core/hardconvert.h"

#include "metallurgy/hardnessconversion.h"
#include "platform/stringtable.h"

#include <climits>
#include <cmath>
#include <cwctype>

namespace
{
constexpr std::uint32_t kNotDefined = 3541;  // "není definován"
} // namespace

std::vector<SHardnessRow> HardnessConverterRows(int aSourceScale, int aSourceValue)
{
    std::vector<SHardnessRow> rows;
    const int from = HardnessScaleColumn(aSourceScale);
    if (from < 0)
        return rows;
    for (int scale = 0; scale < static_cast<int>(kHardnessScaleNameIds.size()); ++scale)
    {
        if (scale == aSourceScale)
            continue;
        SHardnessRow row;
        row.scale = scale;
        row.name = CStringEx(kHardnessScaleNameIds[static_cast<size_t>(scale)]);
        const double converted = ConvertHardnessScale(aSourceValue, from, HardnessScaleColumn(scale));
        row.defined = std::isfinite(converted) && converted >= 0.0;
        if (row.defined)
        {
            row.value = static_cast<int>(std::trunc(converted));
            row.text.Format(L"%d", row.value);
        }
        else
        {
            row.text = CStringEx(kNotDefined);
        }
        rows.push_back(row);
    }
    return rows;
}

SHardnessConversion ConvertHardnessField(int aSourceScale, const CString& aText)
{
    SHardnessConversion conversion;
    conversion.value = ParseIntegerField(aText);
    if (conversion.value)
    {
        conversion.rows = HardnessConverterRows(aSourceScale, *conversion.value);
        return conversion;
    }
    conversion.message = kHardnessNotAnInteger;
    conversion.rows = HardnessConverterRows(aSourceScale, 0);
    for (SHardnessRow& row : conversion.rows)
        row = SHardnessRow{row.scale, row.name, false, 0, CString()};
    return conversion;
}

std::array<int, 2> HardnessConverterColumnWidths(int aClientWidth)
{
    const int width = aClientWidth > 0 ? aClientWidth : 0;
    const int names = width * 5 / 11;
    return {names, width - names};
}

std::optional<CString> HardnessCopyText(int aRow, int aColumn, int aRowCount, const CString& aCellText)
{
    if (aColumn != 1 || aRow < 0 || aRow >= aRowCount)
        return std::nullopt;
    return aCellText;
}

std::optional<int> ParseIntegerField(const CString& aText)
{
    const std::wstring& s = aText.str();
    size_t              i = 0;
    while (i < s.size() && std::iswspace(static_cast<wint_t>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
        negative = s[i++] == L'-';
    if (i >= s.size())
        return std::nullopt;
    long long value = 0;
    for (; i < s.size(); ++i)
    {
        if (s[i] < L'0' || s[i] > L'9')
            return std::nullopt;
        value = value * 10 + (s[i] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}
