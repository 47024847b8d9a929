// The HTML writer of the report: elements written as UTF-16LE text that starts with the byte
// order mark, lines ended by a bare line feed. The text is collected in memory and written in
// one go by Close, which replaces the file only when the whole text could be written, and never
// through a link in its place (the report's folder is the program's own).
#pragma once

#include "platform/cstr.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ZEBReports::Export
{
/// aText with "&", "<", ">" and '"' written as character entities, so that a user's text shows
/// as it stands in element text and attribute values.
CString EscapeHtml(const CString& aText);
/// aText with the entities that EscapeHtml writes read back to their characters.
CString UnescapeHtml(const CString& aText);

class CHtmlFile
{
public:
    using Attributes = std::vector<std::pair<CString, CString>>;

    explicit CHtmlFile(std::filesystem::path aPath);
    ~CHtmlFile() = default;

    /// Appends text as it stands.
    void WriteString(const CString& aText);
    /// "<name attr="value" …>", the attributes in the order given; a block element's tag is
    /// followed by a line feed, an inline element's is not.
    void WriteStartTag(bool aInline, const CString& aName, const Attributes& aAttributes = {});
    /// "</name>", followed by a line feed for a block element.
    void WriteEndTag(bool aInline, const CString& aName);
    /// A block "p" with aAlign, then an inline "pre".
    void BeginParagraph(const CString& aAlign);
    void EndParagraph();
    /// The document type, html, head with its meta, title and style sheet, up to "</head>".
    void WriteHead(const CString& aTitle, const CString& aStyleSheet);

    /// Writes the collected text to the file, replacing it. Raises CFileException.
    void Close();

    /// The bytes that Close writes: the byte-order mark and the UTF-16LE text.
    std::vector<std::uint8_t> Bytes() const;

private:
    std::filesystem::path m_path;
    std::u16string        m_text;
};
} // namespace ZEBReports::Export
