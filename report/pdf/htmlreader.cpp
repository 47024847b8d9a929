#include "report/pdf/htmlreader.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/unicode.h"
#include "platform/urlpath.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ZEBReports::Pdf
{
namespace
{
constexpr std::array<const char*, kTagKinds> kTags = {"<html>", "<head>", "<title>", "<body>", "<span",
                                                      "<p ",    "</p>",   "<img",    "<table"};

constexpr std::string_view kEntities[][2] = {
    {"&#10;&#13;", "\n"}, {"&#32;", " "}, {"&#09;", " "},
    {"&lt;", "<"},        {"&gt;", ">"},  {"&amp;", "&"}, {"&quot;", "\""},
};

std::string where(std::size_t aPosition)
{
    return " at byte " + std::to_string(aPosition) + " of the page";
}

/// A text counts as present when it holds any character that is not blank.
bool hasVisibleText(const std::string& aText)
{
    return aText.find_first_not_of(" \t\r\n\f") != std::string::npos;
}

/// The file name of a picture reference, a relative URL (its names percent-encoded), whichever
/// separator it uses; a reference of a page written before names were encoded reads the same.
/// Empty for "." and "..", and for a name that decodes to more than one (a separator or NUL in
/// it): the picture is looked for in the pictures folder alone.
std::string fileNameOf(const std::string& aSrc)
{
    const std::size_t slash = aSrc.find_last_of("/\\");
    std::string name = DecodeUrlText(slash == std::string::npos ? aSrc : aSrc.substr(slash + 1));
    if (name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        name.clear();
    return name;
}
} // namespace

void CHtmlReader::Load(const std::filesystem::path& aPath)
{
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadFileBytes(aPath);
    }
    catch (const CFileException&)
    {
        SetHtml(std::string());
        return;
    }
    const std::optional<std::u16string> text = Utf16LeBytesToUnits(bytes);
    if (!text)
        throw CHtmlParseError("the report page " + aPath.string() + " is no UTF-16 text");
    SetHtml(WideToUtf8(Utf16ToWide(*text)));
}

void CHtmlReader::SetHtml(std::string aHtml)
{
    // The lines are joined without separators, as the page's text reads, but for the line
    // breaks in a span's text: those are the text's own (a note's lines), which the page shows
    // in its "<pre>".
    std::string joined;
    joined.reserve(aHtml.size());
    bool inSpanText = false;
    for (std::size_t i = 0; i < aHtml.size(); ++i)
    {
        const char c = aHtml[i];
        if (c == '<')
            inSpanText = false;
        if (c == '\r' || (c == '\n' && !inSpanText))
            continue;
        joined += c;
        if (c == '<' && aHtml.compare(i, 5, "<span") == 0)
        {
            // The span's tag, to its end (a ">" in a quoted value does not end it).
            bool quoted = false;
            for (++i; i < aHtml.size(); ++i)
            {
                const char t = aHtml[i];
                if (t == '\n' || t == '\r')
                    continue;
                joined += t;
                if (t == '"')
                    quoted = !quoted;
                else if (t == '>' && !quoted)
                {
                    inSpanText = true;
                    break;
                }
            }
        }
    }
    m_html = std::move(joined);
    m_kind = kTagHtml;
    m_position = 0;
    m_kindStarted = false;
    m_current = CHtmlElement();
    m_elements.clear();
    m_tables.clear();
}

std::string CHtmlReader::DecodeEntities(const std::string& aText)
{
    std::string decoded;
    decoded.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size();)
    {
        bool replaced = false;
        if (aText[i] == '&')
            for (const auto& entity : kEntities)
                if (std::string_view(aText).substr(i).starts_with(entity[0]))
                {
                    decoded += entity[1];
                    i += entity[0].size();
                    replaced = true;
                    break;
                }
        if (!replaced)
            decoded += aText[i++];
    }
    return decoded;
}

std::string CHtmlReader::Attribute(const std::string& aTag, const char* aName)
{
    const std::string key = std::string(" ") + aName + "=\"";
    const std::size_t at = aTag.find(key);
    if (at == std::string::npos)
        return std::string();
    const std::size_t from = at + key.size();
    const std::size_t quote = aTag.find('"', from);
    if (quote == std::string::npos)
        throw CHtmlParseError(std::string("the value of ") + aName + " is not closed in " + aTag.substr(0, 80));
    return DecodeEntities(aTag.substr(from, quote - from));
}

std::size_t CHtmlReader::tagEnd(std::size_t aStart) const
{
    // A ">" inside a quoted value does not end the tag.
    bool quoted = false;
    for (std::size_t i = aStart; i < m_html.size(); ++i)
    {
        if (m_html[i] == '"')
            quoted = !quoted;
        else if (m_html[i] == '>' && !quoted)
            return i;
    }
    throw CHtmlParseError("a tag is not closed" + where(aStart));
}

int CHtmlReader::FindNextTag()
{
    if (AllTagsDone())
        return kNoMoreTags;
    m_current = CHtmlElement();
    const std::string tag = kTags[static_cast<std::size_t>(m_kind)];
    const std::size_t match = m_html.find(tag, m_kindStarted ? m_position + 1 : 0);
    m_kindStarted = true;
    if (match == std::string::npos)
        return kNoMoreTags;
    m_position = match;
    if (match >= 2 && (m_html[match - 1] == '/' || m_html[match - 2] == '/'))
        return kSkippedTag;

    const std::size_t end = tagEnd(match);
    const std::string own = m_html.substr(match, end - match + 1);
    m_current.tag = tag;
    m_current.position = match;
    if (m_kind == kTagImage)
    {
        m_current.src = fileNameOf(Attribute(own, "src"));
    }
    else if (m_kind == kTagTable)
    {
        m_current.table = nullptr;
        readTable(match, end);
        m_current.table = m_tables.back().get();
    }
    else
    {
        if (m_kind == kTagSpan)
        {
            // The class belongs to the span only when it stands right after the tag's name.
            const std::size_t cls = own.find(" class=\"");
            if (cls != std::string::npos && cls + 1 < 10)
            {
                m_current.cls = Attribute(own, "class");
                m_current.hasClass = true;
            }
        }
        const std::size_t next = m_html.find('<', end + 1);
        const std::string raw = m_html.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
        // A line break of a span's text is text too: the page shows it.
        m_current.hasText = hasVisibleText(raw) || (m_kind == kTagSpan && raw.find('\n') != std::string::npos);
        if (m_current.hasText)
            m_current.text = DecodeEntities(raw);
    }
    return m_kind;
}

void CHtmlReader::readTable(std::size_t aStart, std::size_t aEnd)
{
    auto table = std::make_unique<CHtmlTable>();
    const std::string own = m_html.substr(aStart, aEnd - aStart + 1);
    table->border = Attribute(own, "border");
    table->width = Attribute(own, "width");
    table->style = Attribute(own, "style");
    const std::size_t tableEnd = m_html.find("</table>", aEnd);
    if (tableEnd == std::string::npos)
        throw CHtmlParseError("a table is not closed" + where(aStart));

    auto nextCell = [&](std::size_t aFrom) {
        return std::min(m_html.find("<td ", aFrom), m_html.find("<td>", aFrom));
    };
    for (std::size_t row = m_html.find("<tr>", aEnd); row < tableEnd; row = m_html.find("<tr>", row))
    {
        const std::size_t rowEnd = m_html.find("</tr>", row);
        if (rowEnd > tableEnd)
            throw CHtmlParseError("a table row is not closed" + where(row));
        auto& cells = table->rows.emplace_back();
        for (std::size_t cell = nextCell(row); cell < rowEnd; cell = nextCell(cell + 1))
        {
            const std::size_t end = tagEnd(cell);
            if (end > rowEnd)
                throw CHtmlParseError("a table cell is not closed" + where(cell));
            const std::string tag = m_html.substr(cell, end - cell + 1);
            CHtmlCell& out = cells.emplace_back();
            out.cls = Attribute(tag, "class");
            out.width = Attribute(tag, "width");
            out.height = Attribute(tag, "height");
            out.style = Attribute(tag, "style");
            const std::size_t next = m_html.find('<', end + 1);
            out.text = DecodeEntities(m_html.substr(end + 1, next - end - 1));
        }
        row = rowEnd;
    }
    m_tables.push_back(std::move(table));
}

void CHtmlReader::NextTagKind()
{
    if (AllTagsDone())
        return;
    ++m_kind;
    m_position = 0;
    m_kindStarted = false;
}

void CHtmlReader::ReadElements(const std::filesystem::path& aFilesFolder)
{
    while (!AllTagsDone())
    {
        const int kind = FindNextTag();
        if (kind == kNoMoreTags)
            NextTagKind();
        else if (kind == kTagSpan)
            appendLines(m_current);
        else if (kind >= 0)
        {
            CHtmlElement element = m_current;
            if (kind == kTagImage)
                element.src = element.src.empty() ? std::filesystem::path() : aFilesFolder / element.src;
            m_elements.push_back(std::move(element));
        }
    }
    SortElements();
}

void CHtmlReader::appendLines(const CHtmlElement& aSpan)
{
    if (aSpan.text.find('\n') == std::string::npos)
    {
        m_elements.push_back(aSpan);
        return;
    }
    // Each line is a run of the span's own, and each line break one between them: the writer
    // starts the next line at a run that holds a line break. All stand at the span's place, in
    // order (the sort keeps it).
    CHtmlElement run = aSpan;
    for (std::size_t from = 0;;)
    {
        const std::size_t lineBreak = aSpan.text.find('\n', from);
        run.text = aSpan.text.substr(from, lineBreak == std::string::npos ? std::string::npos : lineBreak - from);
        if (hasVisibleText(run.text))
            m_elements.push_back(run);
        if (lineBreak == std::string::npos)
            break;
        run.text = "\n";
        m_elements.push_back(run);
        from = lineBreak + 1;
    }
}

void CHtmlReader::SortElements()
{
    std::stable_sort(m_elements.begin(), m_elements.end(),
                     [](const CHtmlElement& a, const CHtmlElement& b) { return a.position < b.position; });
}

std::vector<std::string> CHtmlReader::GetStyleRules() const
{
    const std::size_t open = m_html.find("<style");
    if (open == std::string::npos)
        throw CHtmlStyleError("Chybi css style!");
    const std::size_t close = m_html.find("</style>", open);
    const std::size_t start = m_html.find('>', open);
    if (close == std::string::npos || start == std::string::npos || start > close)
        throw CHtmlStyleError("Chybi css style!");
    std::vector<std::string> rules;
    std::size_t from = start + 1;
    for (std::size_t brace = m_html.find('}', from); brace < close; brace = m_html.find('}', from))
    {
        rules.push_back(m_html.substr(from, brace + 1 - from));
        from = brace + 1;
    }
    return rules;
}
} // namespace ZEBReports::Pdf
