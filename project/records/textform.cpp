#include "project/records/textform.h"

#include "platform/codepage.h"
#include "project/records/recordio.h"
#include "project/records/storedvalues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <vector>

std::ostringstream NewTextFormBuffer()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

void WriteCrLf(std::ostream& aOut, std::string_view aText)
{
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t lf = aText.find('\n', start);
        if (lf == std::string_view::npos)
        {
            aOut << aText.substr(start);
            return;
        }
        aOut << aText.substr(start, lf - start) << "\r\n";
        start = lf + 1;
    }
}

void WriteTextFormLine(std::ostream& aOut, const CString& aText)
{
    aOut << WideToAnsi(ToSingleLine(aText)) << '\n';
}

namespace
{
/// How much of a line there was to read.
enum class ELine
{
    Whole,   ///< the line with its line end
    Cut,     ///< the text ends inside the line
    None,    ///< the text has ended
};

/// Reads one whole line; drops its LF and one CR before it.
ELine readLine(std::istream& aIn, std::string& aLine)
{
    if (!std::getline(aIn, aLine))
        return ELine::None;
    if (aIn.eof())
        return ELine::Cut;
    if (!aLine.empty() && aLine.back() == '\r')
        aLine.pop_back();
    return ELine::Whole;
}

/// A line as a message quotes it: at most 40 bytes, control characters as '?'.
std::string excerpt(const std::string& aLine)
{
    constexpr std::size_t kShown = 40;
    std::string           shown = aLine.substr(0, kShown);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return AnsiToWide(shown).ToUtf8() + (aLine.size() > kShown ? "…" : "");
}

/// The white-space separated words of aLine.
std::vector<std::string_view> words(std::string_view aLine)
{
    std::vector<std::string_view> found;
    std::size_t                   at = 0;
    for (;;)
    {
        at = aLine.find_first_not_of(" \t\v\f\r", at);
        if (at == std::string_view::npos)
            return found;
        const std::size_t end = std::min(aLine.find_first_of(" \t\v\f\r", at), aLine.size());
        found.push_back(aLine.substr(at, end - at));
        at = end;
    }
}

/// aWords as aCount whole finite numbers in the "C" format (ParseStoredNumber); nothing, with
/// why the first that is none is none, otherwise.
std::optional<std::vector<double>> finiteNumbers(const std::vector<std::string_view>& aWords, std::size_t aCount,
                                                 std::string& aWhy)
{
    if (aWords.size() != aCount)
        return std::nullopt;
    std::vector<double> numbers;
    for (std::string_view word : aWords)
    {
        const std::optional<double> number = ParseStoredNumber(word, aWhy);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}
} // namespace

bool CTextFormReader::AtEnd()
{
    return m_in.peek() == std::char_traits<char>::eof();
}

void CTextFormReader::StartRecord()
{
    ++m_record;
    m_recordName.Empty();
}

std::string CTextFormReader::record() const
{
    return std::to_string(m_record) + ". záznamu" + (m_recordName.IsEmpty() ? "" : " („" + m_recordName.ToUtf8() + "“)");
}

std::string CTextFormReader::Line(std::string_view aWhat)
{
    // Every line of the form ends with its line end: a file cut inside its last number would
    // otherwise read as another number.
    std::string line;
    switch (readLine(m_in, line))
    {
    case ELine::None:
        throw CTextFormError("Soubor končí po řádku " + std::to_string(m_line) + ", uprostřed " + record() + ": chybí " +
                             std::string(aWhat) + ".");
    case ELine::Cut:
        throw CTextFormError("Soubor končí uprostřed řádku " + std::to_string(m_line + 1) + ", v " + record() +
                             ": na řádku má být " + std::string(aWhat) + ", je tam jen „" + excerpt(line) + "“.");
    case ELine::Whole: break;
    }
    ++m_line;
    return line;
}

void CTextFormReader::Refuse(const std::string& aLine, std::string_view aWhat, const std::string& aWhy) const
{
    const std::string why = aWhy.empty() ? "." : ": " + aWhy + ".";
    if (m_line == 1)
        throw CTextFormError("Soubor není databáze staršího formátu: na řádku 1 má být " + std::string(aWhat) +
                             ", je tam „" + excerpt(aLine) + "“" + why);
    throw CTextFormError("Na řádku " + std::to_string(m_line) + ", v " + record() + ", má být " + std::string(aWhat) +
                         ", je tam „" + excerpt(aLine) + "“" + why);
}

std::size_t CTextFormReader::Count(std::string_view aWhat)
{
    const std::string                   line = Line(aWhat);
    const std::vector<std::string_view> found = words(line);
    std::size_t                         count = 0;
    if (found.size() != 1 ||
        std::from_chars(found[0].data(), found[0].data() + found[0].size(), count).ptr != found[0].data() + found[0].size())
        Refuse(line, aWhat);
    return count;
}

double CTextFormReader::Number(std::string_view aWhat)
{
    const std::string                        line = Line(aWhat);
    std::string                              why;
    const std::optional<std::vector<double>> value = finiteNumbers(words(line), 1, why);
    if (!value)
        Refuse(line, aWhat, why);
    return value->front();
}

std::pair<double, double> CTextFormReader::Pair(std::string_view aWhat)
{
    const std::string                        line = Line(aWhat);
    std::string                              why;
    const std::optional<std::vector<double>> values = finiteNumbers(words(line), 2, why);
    if (!values)
        Refuse(line, aWhat, why);
    return {(*values)[0], (*values)[1]};
}

CString CTextFormReader::Note()
{
    const std::size_t count = Count("počet řádků poznámky");
    std::wstring      joined;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string line =
            Line(std::to_string(i + 1) + ". řádek poznámky (počet řádků: " + std::to_string(count) + ")");
        if (i > 0)
            joined += L"\r\n";
        joined += AnsiToWide(line).str();
    }
    return CString(std::move(joined));
}
