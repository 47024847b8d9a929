#include "ui/draw/textlayout.h"

#include "platform/gditypes.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace
{
std::wstring lowered(std::wstring_view aText)
{
    std::wstring s(aText);
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}
}  // namespace

std::wstring InstalledFamily(std::wstring_view aFaceName)
{
    static const std::pair<const wchar_t*, const wchar_t*> table[] = {
        {L"", L"Liberation Sans"},
        {L"arial", L"Liberation Sans"},
        {L"helvetica", L"Liberation Sans"},
        {L"ms sans serif", L"Liberation Sans"},
        {L"microsoft sans serif", L"Liberation Sans"},
        {L"ms shell dlg", L"Liberation Sans"},
        {L"ms shell dlg 2", L"Liberation Sans"},
        {L"system", L"Liberation Sans"},
        {L"times new roman", L"Liberation Serif"},
        {L"times", L"Liberation Serif"},
        {L"courier new", L"Liberation Mono"},
        {L"courier", L"Liberation Mono"},
        // Greek letters in a serif design, as the Symbol font draws them.
        {L"symbol", L"Liberation Serif"},
    };
    const std::wstring key = lowered(aFaceName);
    for (const auto& [face, family] : table)
        if (key == face)
            return family;
    return std::wstring(aFaceName);
}

bool IsSymbolFace(std::wstring_view aFaceName)
{
    return lowered(aFaceName) == L"symbol";
}

wchar_t SymbolToUnicode(wchar_t aCode)
{
    // The Symbol font's letters, a to z and A to Z.
    static const wchar_t lower[26] = {
        L'α', L'β', L'χ', L'δ', L'ε', L'φ', L'γ', L'η', L'ι', L'ϕ', L'κ', L'λ', L'μ',
        L'ν', L'ο', L'π', L'θ', L'ρ', L'σ', L'τ', L'υ', L'ϖ', L'ω', L'ξ', L'ψ', L'ζ'};
    static const wchar_t upper[26] = {
        L'Α', L'Β', L'Χ', L'Δ', L'Ε', L'Φ', L'Γ', L'Η', L'Ι', L'ϑ', L'Κ', L'Λ', L'Μ',
        L'Ν', L'Ο', L'Π', L'Θ', L'Ρ', L'Σ', L'Τ', L'Υ', L'ς', L'Ω', L'Ξ', L'Ψ', L'Ζ'};
    if (aCode >= L'a' && aCode <= L'z')
        return lower[aCode - L'a'];
    if (aCode >= L'A' && aCode <= L'Z')
        return upper[aCode - L'A'];
    // Signs an engineer writes in axis texts.
    switch (aCode)
    {
    case 0x2D: return L'−';
    case 0xA3: return L'≤';
    case 0xA5: return L'∞';
    case 0xAC: return L'←';
    case 0xAD: return L'↑';
    case 0xAE: return L'→';
    case 0xAF: return L'↓';
    case 0xB0: return L'°';
    case 0xB1: return L'±';
    case 0xB3: return L'≥';
    case 0xB4: return L'×';
    case 0xB6: return L'∂';
    case 0xB7: return L'•';
    case 0xB8: return L'÷';
    case 0xB9: return L'≠';
    case 0xBB: return L'≈';
    case 0xC6: return L'∅';
    case 0xD1: return L'∇';
    case 0xD6: return L'√';
    case 0xD7: return L'⋅';
    case 0xE5: return L'∑';
    case 0xF2: return L'∫';
    default: return aCode;
    }
}

std::wstring SymbolToUnicode(std::wstring_view aText)
{
    std::wstring s(aText);
    for (wchar_t& c : s)
        c = SymbolToUnicode(c);
    return s;
}

std::wstring RemovePrefixMarks(std::wstring_view aText)
{
    std::wstring s;
    s.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size(); ++i)
    {
        if (aText[i] == L'&')
        {
            if (i + 1 < aText.size() && aText[i + 1] == L'&')
            {
                s += L'&';
                ++i;
            }
            continue;
        }
        s += aText[i];
    }
    return s;
}

namespace
{
/// Greedy word wrap of one line of text (no line breaks in it).
void wrapLine(const std::wstring& aLine, double aMaxWidth,
              const std::function<double(const std::wstring&)>& aWidth, std::vector<STextLine>& aOut)
{
    std::size_t start = 0;
    for (;;)
    {
        // Ends of the words after start: a line may end at any of them.
        std::size_t bestEnd = std::wstring::npos;
        double      bestWidth = 0.0;
        std::size_t pos = start;
        while (pos < aLine.size())
        {
            std::size_t wordBegin = aLine.find_first_not_of(L' ', pos);
            if (wordBegin == std::wstring::npos)
                break;
            std::size_t wordEnd = aLine.find(L' ', wordBegin);
            if (wordEnd == std::wstring::npos)
                wordEnd = aLine.size();
            const double w = aWidth(aLine.substr(start, wordEnd - start));
            if (w > aMaxWidth && bestEnd != std::wstring::npos)
                break;
            bestEnd = wordEnd;
            bestWidth = w;
            pos = wordEnd;
            if (w > aMaxWidth)
                break;  // a word wider than the box stands alone
        }
        if (bestEnd == std::wstring::npos)
        {
            // Nothing but blanks left: a line of its own only when the whole line is blank.
            if (start == 0)
                aOut.push_back({aLine, aWidth(aLine)});
            return;
        }
        aOut.push_back({aLine.substr(start, bestEnd - start), bestWidth});
        start = aLine.find_first_not_of(L' ', bestEnd);
        if (start == std::wstring::npos)
            return;
    }
}
}  // namespace

std::vector<STextLine> BreakTextLines(std::wstring_view aText, unsigned aFormat, double aMaxWidth,
                                      const std::function<double(const std::wstring&)>& aWidth)
{
    std::vector<STextLine> lines;
    if (aFormat & DT_SINGLELINE)
    {
        std::wstring s;
        for (wchar_t c : aText)
            if (c != L'\r' && c != L'\n')
                s += c;
        lines.push_back({s, aWidth(s)});
        return lines;
    }

    std::size_t begin = 0;
    for (;;)
    {
        std::size_t end = aText.find_first_of(L"\r\n", begin);
        const std::wstring line(aText.substr(begin, end == std::wstring_view::npos ? std::wstring_view::npos : end - begin));
        if ((aFormat & DT_WORDBREAK) && !line.empty())
            wrapLine(line, aMaxWidth, aWidth, lines);
        else
            lines.push_back({line, aWidth(line)});
        if (end == std::wstring_view::npos)
            break;
        begin = end + 1;
        if (aText[end] == L'\r' && begin < aText.size() && aText[begin] == L'\n')
            ++begin;
    }
    return lines;
}
