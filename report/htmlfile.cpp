/*
 * Builds the report page in memory, in the form a browser shows and CHtmlReader later cuts up for
 * the PDF. The tag, paragraph and head methods all end in WriteString, which appends to m_text, so
 * the order of calls is the order of the page. Nesting is not checked and nothing is escaped on
 * the way: callers pass user text and attribute values through EscapeHtml first. The destructor
 * writes nothing, so without Close there is no file.
 */
#include "report/htmlfile.h"

#include "platform/file.h"
#include "platform/unicode.h"

#include <string_view>

namespace ZEBReports::Export
{
CString EscapeHtml(const CString& aText)
{
    CString escaped;
    for (const wchar_t c : aText.str())
    {
        switch (c)
        {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// Reads in one pass and never rescans its output, so "&amp;lt;" gives "&lt;" and not "<".
CString UnescapeHtml(const CString& aText)
{
    static constexpr std::pair<std::wstring_view, wchar_t> kEntities[] = {
        {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}};
    const std::wstring_view text = aText.str();
    CString                 plain;
    for (std::size_t i = 0; i < text.size();)
    {
        bool read = false;
        if (text[i] == L'&')
            for (const auto& [entity, c] : kEntities)
                if (text.substr(i).starts_with(entity))
                {
                    plain += c;
                    i += entity.size();
                    read = true;
                    break;
                }
        // An "&" that starts none of the four entities is copied as it stands.
        if (!read)
            plain += text[i++];
    }
    return plain;
}

CHtmlFile::CHtmlFile(std::filesystem::path aPath) : m_path(std::move(aPath)) {}

void CHtmlFile::WriteString(const CString& aText)
{
    m_text += WideToUtf16(aText.str());
}

void CHtmlFile::WriteStartTag(bool aInline, const CString& aName, const Attributes& aAttributes)
{
    CString tag = L"<" + aName;
    for (const auto& [name, value] : aAttributes)
        tag += L" " + name + L"=\"" + value + L"\"";
    tag += L">";
    if (!aInline)
        tag += L"\n";
    WriteString(tag);
}

void CHtmlFile::WriteEndTag(bool aInline, const CString& aName)
{
    WriteString(L"</" + aName + (aInline ? L">" : L">\n"));
}

void CHtmlFile::BeginParagraph(const CString& aAlign)
{
    // The align attribute is written even when aAlign is empty, and CHtmlReader relies on it: it
    // finds paragraphs by "<p " with the blank, which "<pre>" does not match.
    WriteStartTag(false, L"p", {{L"align", aAlign}});
    WriteStartTag(true, L"pre");
}

void CHtmlFile::EndParagraph()
{
    WriteEndTag(true, L"pre");
    WriteEndTag(false, L"p");
}

// Leaves the html element open; the caller adds the body and the closing tag.
void CHtmlFile::WriteHead(const CString& aTitle, const CString& aStyleSheet)
{
    WriteString(L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n");
    WriteStartTag(false, L"html");
    WriteStartTag(false, L"head");
    WriteStartTag(false, L"meta", {{L"http-equiv", L"content-type"}, {L"content", L"text/html; charset=utf-8"}});
    WriteStartTag(true, L"title");
    WriteString(aTitle);
    WriteEndTag(true, L"title");
    WriteStartTag(false, L"style", {{L"type", L"text/css"}});
    WriteString(aStyleSheet);
    WriteEndTag(false, L"style");
    WriteEndTag(false, L"head");
}

std::vector<std::uint8_t> CHtmlFile::Bytes() const
{
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    bytes.reserve(2 + 2 * m_text.size());
    for (const char16_t unit : m_text)
    {
        // Low byte first: the unit 0x010D becomes 0D 01.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

void CHtmlFile::Close()
{
    // A report page is a file of the report's folder: a link in its place is never written through.
    WriteFileInPlace(m_path, Bytes());
}
} // namespace ZEBReports::Export
