// The reader of the PDF conversion: cuts the HTML page that the report's HTML writer made into a
// flat list of elements (text runs, pictures, tables) in document order, and collects the rules
// of its style block. It knows exactly the HTML that writer makes and scans the text with fixed
// search strings; it is no general HTML parser.
//
// The page on disk is untrusted (an old report, or one edited by hand): every search stays inside
// the text, a tag or attribute value that is not closed raises CHtmlParseError, a missing style
// block CHtmlStyleError. Texts are UTF-8; "&lt;", "&gt;", "&amp;", "&quot;", "&#32;", "&#09;"
// (both a space) and "&#10;&#13;" (a line break, "\n") are decoded in one pass. The page's
// lines are joined, but for the line breaks of a span's text (a note's), which stay lines. A
// picture's reference is a relative URL: its file name is percent-decoded.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZEBReports::Pdf
{
/// A tag or attribute that is not closed, or a table without its end.
class CHtmlParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The page has no style block ("<style" … "</style>").
class CHtmlStyleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The kinds of tag the reader looks for, in the order it collects them.
enum HtmlTagKind : int
{
    kTagHtml = 0,
    kTagHead,
    kTagTitle,
    kTagBody,
    kTagSpan,
    kTagParagraph,  ///< "<p " (with its attributes)
    kTagParagraphEnd,
    kTagImage,
    kTagTable,
    kTagKinds,      ///< 9: every kind is done
};

/// FindNextTag's answers besides a kind.
constexpr int kNoMoreTags = -1;
constexpr int kSkippedTag = -2;  ///< a closing form of the tag

struct CHtmlCell
{
    std::string width;
    std::string height;
    std::string style;
    std::string cls;   ///< the class attribute
    std::string text;  ///< up to the next tag, decoded
};

struct CHtmlTable
{
    std::vector<std::vector<CHtmlCell>> rows;
    std::string                         width;
    std::string                         border;
    std::string                         style;
};

struct CHtmlElement
{
    std::filesystem::path src;           ///< pictures: the file in the files folder
    const CHtmlTable*     table = nullptr;  ///< tables: Not owned (the reader's)
    std::string           tag;           ///< the kind's search string, "<span" …
    std::string           text;          ///< decoded; empty when it held nothing but blanks
    std::string           cls;           ///< spans: the class attribute
    bool                  hasText = false;
    bool                  hasClass = false;
    std::size_t           position = 0;  ///< byte index of the tag in the page
};

class CHtmlReader
{
public:
    CHtmlReader() = default;
    CHtmlReader(const CHtmlReader&) = delete;
    CHtmlReader& operator=(const CHtmlReader&) = delete;

    /// Reads the UTF-16LE page (with or without its byte-order mark) and joins its lines (a
    /// span's text keeps its line breaks). A file
    /// that cannot be read leaves the page empty. Raises CHtmlParseError for data that is no
    /// UTF-16 text (an odd number of bytes).
    void Load(const std::filesystem::path& aPath);
    /// The page as UTF-8 text, lines joined (tests give one directly).
    void SetHtml(std::string aHtml);
    const std::string& Html() const { return m_html; }

    bool AllTagsDone() const { return m_kind >= kTagKinds; }
    /// The next tag of the current kind: its kind (the current element then holds its data),
    /// kNoMoreTags, or kSkippedTag. Raises CHtmlParseError.
    int FindNextTag();
    /// Goes on to the next kind.
    void NextTagKind();
    /// Every tag of every kind read into the element list, pictures placed in aFilesFolder by
    /// their file name, then sorted into document order. Raises CHtmlParseError.
    void ReadElements(const std::filesystem::path& aFilesFolder);
    /// Orders the elements by their position in the page.
    void SortElements();
    /// The rules of the style block, each through its "}". Raises CHtmlStyleError.
    std::vector<std::string> GetStyleRules() const;

    const CHtmlElement&                 Current() const { return m_current; }
    const std::vector<CHtmlElement>&    Elements() const { return m_elements; }

    /// aText with the entities above decoded.
    static std::string DecodeEntities(const std::string& aText);
    /// The value of attribute aName in aTag ("<td class="x" …>"); empty when it has none.
    /// Raises CHtmlParseError for a value without its closing quote.
    static std::string Attribute(const std::string& aTag, const char* aName);

private:
    /// The end of the tag that starts at aStart: the index of its ">".
    std::size_t tagEnd(std::size_t aStart) const;
    /// Appends the span aSpan: a text of several lines as a run per line with a line break's
    /// run ("\n") between each two, so that they stay lines.
    void        appendLines(const CHtmlElement& aSpan);
    void        readTable(std::size_t aStart, std::size_t aEnd);

    std::string                              m_html;
    int                                      m_kind = kTagHtml;
    std::size_t                              m_position = 0;
    bool                                     m_kindStarted = false;  ///< a tag of this kind was looked for
    CHtmlElement                             m_current;
    std::vector<CHtmlElement>                m_elements;
    std::vector<std::unique_ptr<CHtmlTable>> m_tables;
};
} // namespace ZEBReports::Pdf
