// The PDF writer of the technical report: lays the elements of a CHtmlReader out on PDF pages
// through libharu with a simple flow of its own. Text runs go one after the other along a line
// in a monospaced family ("Courier" as installed: its four faces embedded as UTF-8 TrueType
// fonts, each loaded when a text first needs it), a paragraph end moves two font sizes down;
// pictures (PNG) and tables stack below, clear of the text above them and a picture a few
// points below the one before it, pictures stacked so going to the next page together when
// one page holds them all; a page ends 30 points above the bottom. Text and pictures
// are drawn at a reduced scale (45 % as the save command asks); a picture that would still be
// wider than the text or taller than a page is scaled down to fit, aspect kept. A heading (a
// paragraph set in bold, larger than the report's text) keeps to the picture or table it
// introduces: when that block does not fit below it, the heading and the line or two under it
// start the next page, unless the block would not fit below them there either.
//
// libharu reports errors through a C callback; the writer records them and checks after each
// call, so nothing is thrown through the library. Every failure ends Write with CPdfError and
// no file is written; the file is replaced only by a whole PDF.
#pragma once

#include "report/pdf/htmlreader.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct _HPDF_Doc_Rec;
struct _HPDF_Dict_Rec;

namespace ZEBReports::Pdf
{
/// A PDF that could not be made; what() is the text the user sees.
class CPdfError : public std::runtime_error
{
public:
    CPdfError(const std::string& aText, std::string aDetail, std::filesystem::path aRefused = {})
        : std::runtime_error(aText), m_detail(std::move(aDetail)), m_refused(std::move(aRefused))
    {
    }
    /// What went wrong, for the log.
    const std::string& Detail() const { return m_detail; }
    /// The file the page refers to that was refused (a picture that is no regular file, or
    /// cannot be read); empty when the failure was another.
    const std::filesystem::path& Refused() const { return m_refused; }

private:
    std::string           m_detail;
    std::filesystem::path m_refused;
};

/// The texts of the writer's failures.
inline constexpr const char* kPdfNotCreated = "Chyba: nemuze vytvorit pdf objekt!";
inline constexpr const char* kPdfConversionFailed = "Chyba pri prevodu z Html do Pdf!";

class CPdfWriter
{
public:
    /// A writer of one PDF to aOutput; font sizes are aBaseFontSize (points) scaled, and a page
    /// ends aBottomLimit points above its bottom. Raises CPdfError (kPdfNotCreated) when
    /// libharu cannot make a document.
    CPdfWriter(std::filesystem::path aOutput, float aBaseFontSize, int aBottomLimit);
    ~CPdfWriter();
    CPdfWriter(const CPdfWriter&) = delete;
    CPdfWriter& operator=(const CPdfWriter&) = delete;

    /// Text and picture scales in % (0 to 100; checked by Write).
    void SetScales(int aTextScale, int aPictureScale);
    /// Lays out aReader's elements with the page's style rules and writes the file. Raises
    /// CPdfError (kPdfConversionFailed); the document is freed either way.
    void Write(const CHtmlReader& aReader, std::vector<std::string> aStyleRules);

    /// Pages of the last Write.
    int PageCount() const { return static_cast<int>(m_pages.size()); }

private:
    enum Face { kRegular, kBold, kOblique, kBoldOblique, kFaces };
    using Page = _HPDF_Dict_Rec*;
    struct SColour
    {
        float r = 0, g = 0, b = 0;
    };
    struct SFont
    {
        Face  face = kRegular;
        float size = 0;
    };
    struct SPicture
    {
        _HPDF_Dict_Rec* image = nullptr;  ///< the document's
        int             width = 0;        ///< drawn, points
        int             height = 0;
    };
    /// A table's geometry and its cells' texts, wrapped to their columns.
    struct STable
    {
        std::vector<std::vector<std::string>> texts;
        std::vector<float>                    rowHeight;
        std::vector<float>                    columnWidth;
        float                                 height = 0;
        float                                 width = 0;
    };

    static void onError(unsigned long aError, unsigned long aDetail, void* aWriter);
    /// Raises the recorded libharu error, naming aWhat.
    void check(const char* aWhat);
    [[noreturn]] void fail(const std::string& aDetail);

    void        layOut(const CHtmlReader& aReader);
    void        save();
    void        freeDocument();
    /// The font of aFace, loaded on first use.
    _HPDF_Dict_Rec* font(Face aFace);
    void        setFont(Face aFace, float aSize);
    void        newPage();
    void        textPosition(float& aX, float& aY);
    void        beginText();
    void        endText();
    void        moveText(float aX, float aY);
    float       textWidth(const std::string& aText);

    bool textPageBreak();
    /// Ends the text on this page and goes on at the top of a new one.
    void breakPage();
    /// The width between the left and the right margin, points.
    float usableWidth() const;
    /// Where a table or picture after text starts: clear of the last line's letters.
    float flowBelowText() const;
    /// Writes aFont's ToUnicode map anew (libharu's is not one readers accept).
    void  replaceToUnicode(_HPDF_Dict_Rec* aFont);

    void text(const CHtmlElement& aElement);
    void picture(const CHtmlElement& aElement);
    /// The height of the pictures stacked from aFirst on (aFirst and the pictures that follow
    /// it directly, with their gaps) when they fit on one page together, else aFirst's alone:
    /// such a run is not parted (a cut's graph and the sketch of its position).
    int pictureRunHeight(const CHtmlElement& aFirst);
    void table(const CHtmlTable& aTable);
    /// aElement's picture, loaded once, and the size it is drawn at.
    SPicture loadPicture(const CHtmlElement& aElement);
    /// aTable laid out in aFace at aSize (the font where it starts); the font is left so.
    STable   measureTable(const CHtmlTable& aTable, Face aFace, float aSize);

    /// The elements from the paragraph that starts at aFirst through the picture or table
    /// after it, when that paragraph is a heading and at most two lines of text stand between
    /// them; empty otherwise.
    std::span<const CHtmlElement> headingGroup(std::span<const CHtmlElement> aElements, std::size_t aFirst) const;
    /// A run set in bold, larger than the report's text.
    bool isHeadingRun(const CHtmlElement& aRun) const;
    /// At a heading's first line (m_y): starts a new page when the block of m_heading does not
    /// fit below the heading on this page and does on a new one.
    void keepHeadingWithBlock();
    /// The line count of a cell's text in a column aAvailable wide (see the .cpp).
    int  wrapCell(std::string& aText, float aAvailable, float aTextWidth, bool aWrap, float& aColumnValue,
                  float aValueSum, float aTablePercent);

    /// The first style rule for class aClass; null when none.
    const std::string* ruleFor(const std::string& aClass) const;
    /// The face and size aRule sets, starting from aFace at aSize.
    SFont fontOf(const std::string& aRule, Face aFace, float aSize) const;
    /// The rule's font: size and face.
    void applyFont(const std::string& aRule);
    /// The rule's font and colour, and its underline under aText at (aX, aY).
    void applyStyle(const std::string& aClass, const std::string& aText, float aX, float aY);
    static std::optional<std::string> property(const std::string& aRule, const std::string& aName);
    SColour                           colour(const std::string& aValue);
    void                              underline(const std::string& aText, float aX, float aY,
                                                const std::optional<SColour>& aColour);

    std::filesystem::path    m_output;
    _HPDF_Doc_Rec*           m_document = nullptr;  ///< owned; freed by Write or the destructor
    std::vector<Page>        m_pages;               ///< the document's
    Page                     m_page = nullptr;
    std::array<_HPDF_Dict_Rec*, kFaces> m_fonts{};  ///< loaded faces (the document's)
    std::array<std::string, kFaces>     m_fontNames;
    Face                     m_face = kRegular;
    std::string              m_error;               ///< libharu's last error, empty when none
    bool                     m_inText = false;
    std::map<const CHtmlElement*, _HPDF_Dict_Rec*> m_images;  ///< loaded pictures (the document's)
    std::span<const CHtmlElement> m_heading;        ///< the heading group being laid out (the reader's)
    std::span<const CHtmlElement> m_elements;       ///< every element being laid out (the reader's)

    float m_pageHeight = 0;
    float m_pageWidth = 0;
    float m_x = 0;
    float m_y = 0;
    int   m_pictureY = 0;
    std::vector<std::string> m_rules;

    bool  m_lastText = false;
    bool  m_lastPicture = false;
    bool  m_lastTable = false;

    float m_size = 0;          ///< the current font size, points
    float m_baseSize;          ///< before scaling
    int   m_textScale = 50;    ///< %
    int   m_pictureScale = 50; ///< %
    int   m_bottom;            ///< points above the page's bottom
    int   m_left = 10;         ///< points
    float m_tableTop = 0;
    float m_tableHeight = 0;
    float m_tableWidth = 0;
};
} // namespace ZEBReports::Pdf
