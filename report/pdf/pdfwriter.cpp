#include "report/pdf/pdfwriter.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/unicode.h"
#include "ui/draw/fontfiles.h"
#include "ui/draw/textlayout.h"

#include <hpdf.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ZEBReports::Pdf
{
namespace
{
/// The installed family's files of the four faces, by weight and slant.
constexpr int  kWeights[] = {400, 700, 400, 700};
constexpr bool kItalic[] = {false, false, true, true};

/// Lines of text between a heading and its block that still go with the heading: a note or two.
constexpr int kLinesWithHeading = 2;

/// Points between two pictures stacked one under the other, about what the page's picture
/// margins give in a browser: a reader draws a picture out to whole pixels, and pictures that
/// touch would cover one another's edge (a graph's frame).
constexpr int kPictureGap = 5;
/// A picture of a result window is a few MB at most: one larger is no picture of the report.
constexpr std::size_t kPictureLimit = 256u * 1024u * 1024u;

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

std::string leftTrimmed(const std::string& aText)
{
    const std::size_t first = aText.find_first_not_of("\t\n \f\r");
    return first == std::string::npos ? std::string() : aText.substr(first);
}

float asFloat(const std::string& aNumber)
{
    return static_cast<float>(std::atoi(aNumber.c_str()));
}

/// The text of a ToUnicode map for a font whose codes are the characters' own UTF-16 units
/// (libharu's UTF-8 encoder with Identity-H): every unit of the basic plane maps to itself,
/// surrogates aside. Ranges keep to one high byte and blocks to 100 ranges, as the CMap
/// format asks.
std::string identityToUnicode()
{
    std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<int> highBytes;
    for (int high = 0; high < 256; ++high)
        if (high < 0xD8 || high > 0xDF)
            highBytes.push_back(high);
    for (std::size_t from = 0; from < highBytes.size(); from += 100)
    {
        const std::size_t count = std::min<std::size_t>(100, highBytes.size() - from);
        text += std::to_string(count) + " beginbfrange\n";
        char range[32];
        for (std::size_t i = from; i < from + count; ++i)
        {
            std::snprintf(range, sizeof range, "<%02X00> <%02XFF> <%02X00>\n", highBytes[i], highBytes[i], highBytes[i]);
            text += range;
        }
        text += "endbfrange\n";
    }
    return text + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}
} // namespace

CPdfWriter::CPdfWriter(std::filesystem::path aOutput, float aBaseFontSize, int aBottomLimit)
    : m_output(std::move(aOutput)), m_baseSize(aBaseFontSize), m_bottom(aBottomLimit)
{
    m_document = HPDF_New(&CPdfWriter::onError, this);
    if (!m_document)
        throw CPdfError(kPdfNotCreated, "libharu made no document");
}

CPdfWriter::~CPdfWriter()
{
    freeDocument();
}

void CPdfWriter::SetScales(int aTextScale, int aPictureScale)
{
    m_textScale = aTextScale;
    m_pictureScale = aPictureScale;
}

void CPdfWriter::onError(unsigned long aError, unsigned long aDetail, void* aWriter)
{
    std::printf("CHYBA: error_no=%04X, detail_no=%u\n", static_cast<unsigned>(aError), static_cast<unsigned>(aDetail));
    char text[64];
    std::snprintf(text, sizeof text, "libharu error 0x%04X, detail %u", static_cast<unsigned>(aError),
                  static_cast<unsigned>(aDetail));
    static_cast<CPdfWriter*>(aWriter)->m_error = text;
}

void CPdfWriter::check(const char* aWhat)
{
    if (!m_error.empty())
        fail(m_error + " in " + aWhat);
}

void CPdfWriter::fail(const std::string& aDetail)
{
    throw CPdfError(kPdfConversionFailed, aDetail);
}

void CPdfWriter::freeDocument()
{
    if (m_document)
        HPDF_Free(m_document);
    m_document = nullptr;
    m_fonts.fill(nullptr);
    m_images.clear();
    m_heading = {};
}

void CPdfWriter::Write(const CHtmlReader& aReader, std::vector<std::string> aStyleRules)
{
    m_rules = std::move(aStyleRules);
    try
    {
        if (!m_document)
            fail("the writer's document was already written");
        layOut(aReader);
        save();
    }
    catch (const CPdfError&)
    {
        freeDocument();
        throw;
    }
    catch (const std::exception& e)
    {
        freeDocument();
        throw CPdfError(kPdfConversionFailed, e.what());
    }
    freeDocument();
}

void CPdfWriter::layOut(const CHtmlReader& aReader)
{
    m_pages.clear();
    m_error.clear();
    // Pictures and page contents deflated: graphs embedded raw would make a report of tens of MB.
    HPDF_SetCompressionMode(m_document, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(m_document);
    HPDF_SetCurrentEncoder(m_document, "UTF-8");
    check("the UTF-8 encoder");
    m_page = HPDF_AddPage(m_document);
    check("adding the first page");
    m_pages.push_back(m_page);
    m_pageHeight = HPDF_Page_GetHeight(m_page);
    m_pageWidth = HPDF_Page_GetWidth(m_page);
    if (m_textScale < 0 || m_textScale > 100 || m_pictureScale < 0 || m_pictureScale > 100)
        fail("Zadane meritko se nachazi mimo skutecny rozsah 0 - 100 [%]!");
    m_size = m_baseSize / 100.0f * static_cast<float>(m_textScale);
    m_lastText = m_lastPicture = m_lastTable = false;
    setFont(kRegular, m_size);
    beginText();
    moveText(static_cast<float>(m_left), m_pageHeight - static_cast<float>(m_bottom));
    textPosition(m_x, m_y);

    const std::vector<CHtmlElement>& elements = aReader.Elements();
    m_elements = elements;
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        const CHtmlElement& element = elements[i];
        if (element.tag.find("<title>") != std::string::npos)
            continue;
        if (element.tag == "<p ")
            m_heading = headingGroup(elements, i);
        if (element.tag.find("</p>") != std::string::npos)
            moveText(0, -2 * m_size);
        if (element.hasText)
            text(element);
        if (element.tag == "<img")
            picture(element);
        if (element.tag == "<table" && element.table)
            table(*element.table);
    }
    endText();
}

void CPdfWriter::save()
{
    HPDF_SaveToStream(m_document);
    check("writing the document");
    std::vector<std::uint8_t> bytes(HPDF_GetStreamSize(m_document));
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(m_document);
    HPDF_ReadFromStream(m_document, bytes.data(), &size);
    check("reading the document back");
    bytes.resize(size);
    WriteFileReplacing(m_output, bytes);
}

// --- text state ------------------------------------------------------------------------------------

_HPDF_Dict_Rec* CPdfWriter::font(Face aFace)
{
    if (m_fonts[aFace])
        return m_fonts[aFace];
    const SFontFile file = FindFontFile(InstalledFamily(L"Courier"), kWeights[aFace], kItalic[aFace]);
    if (file.path.empty())
        fail("no font file for the report's monospaced family");
    // fontconfig may answer one file for two faces; libharu loads a file once.
    for (int f = 0; f < kFaces; ++f)
        if (m_fonts[f] && m_fontNames[f] == file.path)
            return m_fonts[aFace] = m_fonts[f];
    const char* name = file.index > 0
                           ? HPDF_LoadTTFontFromFile2(m_document, file.path.c_str(), file.index, HPDF_TRUE)
                           : HPDF_LoadTTFontFromFile(m_document, file.path.c_str(), HPDF_TRUE);
    check(file.path.c_str());
    m_fonts[aFace] = HPDF_GetFont(m_document, name, "UTF-8");
    check(file.path.c_str());
    m_fontNames[aFace] = file.path;
    replaceToUnicode(m_fonts[aFace]);
    return m_fonts[aFace];
}

void CPdfWriter::replaceToUnicode(_HPDF_Dict_Rec* aFont)
{
    // libharu 2.3.0 gives a UTF-8 TrueType font its encoding CMap as the ToUnicode map; that
    // map holds a cidrange, which PDF readers reject ("Invalid 'begincidrange' operator") and
    // then guess the text. The map's stream is written anew as a proper ToUnicode map.
    auto* map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(aFont, "ToUnicode", HPDF_OCLASS_DICT));
    if (!map || !map->stream)
    {
        m_error.clear();  // a font without the map is left to the reader
        return;
    }
    HPDF_MemStream_FreeData(map->stream);
    HPDF_Stream_WriteStr(map->stream, identityToUnicode().c_str());
    HPDF_Dict_AddName(map, "CMapName", "Adobe-Identity-UCS");
    if (auto* info = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(map, "CIDSystemInfo", HPDF_OCLASS_DICT)))
        HPDF_Dict_Add(info, "Ordering", HPDF_String_New(m_document->mmgr, "UCS", nullptr));
    check("the font's map of characters");
}

void CPdfWriter::setFont(Face aFace, float aSize)
{
    m_face = aFace;
    m_size = aSize;
    HPDF_Page_SetFontAndSize(m_page, font(aFace), aSize);
    check("setting the font");
}

void CPdfWriter::newPage()
{
    m_page = HPDF_AddPage(m_document);
    check("adding a page");
    m_pages.push_back(m_page);
    setFont(m_face, m_size);
    m_inText = false;
    beginText();
    moveText(static_cast<float>(m_left), m_pageHeight - static_cast<float>(m_bottom));
}

void CPdfWriter::textPosition(float& aX, float& aY)
{
    const HPDF_Point point = HPDF_Page_GetCurrentTextPos(m_page);
    check("reading the text position");
    aX = point.x;
    aY = point.y;
}

void CPdfWriter::beginText()
{
    HPDF_Page_BeginText(m_page);
    check("beginning text");
    m_inText = true;
}

void CPdfWriter::endText()
{
    if (!m_inText)
        return;
    HPDF_Page_EndText(m_page);
    check("ending text");
    m_inText = false;
}

void CPdfWriter::moveText(float aX, float aY)
{
    HPDF_Page_MoveTextPos(m_page, aX, aY);
    check("moving the text position");
}

float CPdfWriter::textWidth(const std::string& aText)
{
    const float width = HPDF_Page_TextWidth(m_page, aText.c_str());
    check("measuring text");
    return width;
}

bool CPdfWriter::textPageBreak()
{
    if (m_y >= static_cast<float>(m_bottom))
        return false;
    breakPage();
    return true;
}

void CPdfWriter::breakPage()
{
    endText();
    newPage();
    textPosition(m_x, m_y);
}

float CPdfWriter::usableWidth() const
{
    return m_pageWidth - 2.0f * static_cast<float>(m_left);
}

float CPdfWriter::flowBelowText() const
{
    // One font size below the last baseline: below its descenders, so that a border drawn
    // there crosses no letter.
    return m_y - m_size;
}

// --- elements ----------------------------------------------------------------------------------------

void CPdfWriter::text(const CHtmlElement& aElement)
{
    std::string shown = aElement.text;
    HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
    check("setting the text colour");
    if (m_lastPicture)
    {
        m_y = static_cast<float>(m_pictureY) - 2 * m_size;
        moveText(static_cast<float>(m_left), m_y);
        m_lastPicture = false;
    }
    else if (m_lastTable)
    {
        m_tableTop -= 2 * m_size + m_tableHeight;
        moveText(static_cast<float>(m_left), m_tableTop);
        m_lastTable = false;
    }
    if (shown.find('\n') != std::string::npos)
    {
        // A line break is a run of its own: it starts the next line and shows nothing.
        textPosition(m_x, m_y);
        if (!textPageBreak())
        {
            endText();
            beginText();
            moveText(static_cast<float>(m_left), m_y);
            moveText(0, -(m_size / 3 + m_size));
        }
        shown.clear();
    }
    textPosition(m_x, m_y);
    if (!m_heading.empty())
        keepHeadingWithBlock();
    if (aElement.hasClass)
        applyStyle(aElement.cls, shown, m_x, m_y);
    m_lastText = true;
    textPageBreak();
    HPDF_Page_ShowText(m_page, shown.c_str());
    check("showing text");
}

CPdfWriter::SPicture CPdfWriter::loadPicture(const CHtmlElement& aElement)
{
    if (aElement.src.empty())
        fail("a picture without its file");
    // Loaded once: a heading looks at the picture after it before the picture is drawn.
    HPDF_Image& image = m_images[&aElement];
    if (!image)
    {
        // Only a regular file that the path itself names is read, as the report's other files
        // are: a FIFO in a picture's place would hold the program until something wrote into it.
        std::vector<std::uint8_t> bytes;
        try
        {
            bytes = ReadSmallRegularFile(aElement.src, kPictureLimit);
        }
        catch (const CFileException& e)
        {
            throw CPdfError(kPdfConversionFailed, aElement.src.string() + ": " + FailureReason(e), aElement.src);
        }
        image = HPDF_LoadPngImageFromMem(m_document, bytes.data(), static_cast<HPDF_UINT>(bytes.size()));
        check(aElement.src.c_str());
    }
    const HPDF_Point size = HPDF_Image_GetSize(image);
    check("reading a picture's size");
    // A picture wider than the text of a page, or taller than a page, is scaled down to fit,
    // aspect kept: result windows are as wide as the screen.
    const float scaledWidth = size.x / 100.0f * static_cast<float>(m_pictureScale);
    const float scaledHeight = size.y / 100.0f * static_cast<float>(m_pictureScale);
    const float fit = std::min({1.0f, usableWidth() / std::max(scaledWidth, 1.0f),
                                (m_pageHeight - 2.0f * static_cast<float>(m_bottom)) / std::max(scaledHeight, 1.0f)});
    return {image, static_cast<int>(scaledWidth * fit), static_cast<int>(scaledHeight * fit)};
}

int CPdfWriter::pictureRunHeight(const CHtmlElement& aFirst)
{
    const int first = loadPicture(aFirst).height;
    const auto start = static_cast<std::size_t>(&aFirst - m_elements.data());
    if (start >= m_elements.size())
        return first;
    int run = first;
    for (std::size_t i = start + 1; i < m_elements.size() && m_elements[i].tag == "<img"; ++i)
        run += kPictureGap + loadPicture(m_elements[i]).height;
    return run <= static_cast<int>(m_pageHeight) - 2 * m_bottom ? run : first;
}

void CPdfWriter::picture(const CHtmlElement& aElement)
{
    const SPicture loaded = loadPicture(aElement);
    textPosition(m_x, m_y);
    const int width = loaded.width;
    const int height = loaded.height;
    // The first picture of a run leaves room for those stacked under it.
    const int below = m_lastPicture ? 0 : pictureRunHeight(aElement) - height;
    if (m_lastPicture)
        m_pictureY -= height + kPictureGap;
    else if (m_lastTable)
    {
        m_pictureY = static_cast<int>(m_tableTop - m_tableHeight - static_cast<float>(height) - 2 * m_size);
        m_lastTable = false;
    }
    else
    {
        m_pictureY = static_cast<int>(flowBelowText() - static_cast<float>(height));
        m_lastText = false;
    }
    endText();
    m_lastPicture = true;
    if (m_pictureY - below < m_bottom)
    {
        newPage();
        m_pictureY = static_cast<int>(m_pageHeight) - m_bottom - height;
        endText();
    }
    HPDF_Page_DrawImage(m_page, loaded.image, static_cast<float>(m_left), static_cast<float>(m_pictureY),
                        static_cast<float>(width), static_cast<float>(height));
    check("drawing a picture");
    beginText();
}

// --- headings --------------------------------------------------------------------------------------------

bool CPdfWriter::isHeadingRun(const CHtmlElement& aRun) const
{
    const std::string* rule = aRun.hasClass ? ruleFor(aRun.cls) : nullptr;
    if (!rule || !property(*rule, "font-size: "))
        return false;
    const SFont font = fontOf(*rule, kRegular, 0);
    return (font.face == kBold || font.face == kBoldOblique) &&
           font.size > m_baseSize / 100.0f * static_cast<float>(m_textScale);
}

std::span<const CHtmlElement> CPdfWriter::headingGroup(std::span<const CHtmlElement> aElements, std::size_t aFirst) const
{
    // The paragraphs from aFirst on: the first must be a heading (every run a heading's), the
    // lines after it must be few and no heading of their own.
    int  paragraph = 0;
    int  lines = 0;
    bool runs = false;
    bool heading = true;
    for (std::size_t i = aFirst; i < aElements.size(); ++i)
    {
        const CHtmlElement& element = aElements[i];
        if (element.tag == "<img" || (element.tag == "<table" && element.table))
            return paragraph > 0 ? aElements.subspan(aFirst, i - aFirst + 1) : std::span<const CHtmlElement>();
        if (element.tag == "</p>")
        {
            const bool isHeading = runs && heading;
            if (paragraph == 0 ? !isHeading : isHeading)
                return {};
            lines += paragraph > 0 ? 1 : 0;
            ++paragraph;
            runs = false;
            heading = true;
        }
        else if (element.hasText)
        {
            runs = true;
            heading = heading && isHeadingRun(element);
            lines += element.text.find('\n') != std::string::npos ? 1 : 0;
        }
        if (lines > kLinesWithHeading)
            return {};
    }
    return {};
}

void CPdfWriter::keepHeadingWithBlock()
{
    const std::span<const CHtmlElement> group = std::exchange(m_heading, {});
    const CHtmlElement& block = group.back();
    // How far below the heading's first line (m_y) the group's last line stands, and the font
    // in force there: the text flow's own steps, a paragraph end two font sizes, a line break
    // a third more than one.
    Face face = m_face;
    float size = m_size;
    float drop = 0;
    float paragraphEnds = 0;
    bool first = true;
    for (const CHtmlElement& element : group.first(group.size() - 1))
    {
        if (element.tag == "</p>")
            paragraphEnds += 2 * size;
        if (!element.hasText)
            continue;
        drop += std::exchange(paragraphEnds, 0.0f);
        // The first run's line break is behind m_y already.
        if (!std::exchange(first, false) && element.text.find('\n') != std::string::npos)
            drop += size / 3 + size;
        if (const std::string* rule = element.hasClass ? ruleFor(element.cls) : nullptr)
        {
            const SFont font = fontOf(*rule, face, size);
            face = font.face;
            size = font.size;
        }
    }
    // Where the block ends when the heading's first line stands at aY, as picture() and table()
    // place it below the text.
    float height = 0;
    if (block.tag == "<img")
        height = static_cast<float>(pictureRunHeight(block));
    else
    {
        const SFont before{m_face, m_size};
        height = measureTable(*block.table, face, size).height;
        setFont(before.face, before.size);
    }
    auto fits = [&](float aY) {
        const float bottom = aY - drop - size - height;
        return (block.tag == "<img" ? static_cast<float>(static_cast<int>(bottom)) : bottom) >=
               static_cast<float>(m_bottom);
    };
    // A heading at the top of its page stays: a new page would only be left empty.
    const float top = m_pageHeight - static_cast<float>(m_bottom);
    if (m_y < top && !fits(m_y) && fits(top))
        breakPage();
}

// --- tables --------------------------------------------------------------------------------------------

int CPdfWriter::wrapCell(std::string& aText, float aAvailable, float aTextWidth, bool aWrap, float& aColumnValue,
                         float aValueSum, float aTablePercent)
{
    std::wstring copy = Utf8ToWide(leftTrimmed(aText));
    const std::size_t length = copy.size();
    // Characters per line, as if every character were as wide as the average one.
    const double perLine = static_cast<double>(Utf8ToWide(aText).size()) * aAvailable / aTextWidth;
    const float usable = usableWidth();
    int lines = 1;
    for (std::size_t p = static_cast<std::size_t>(perLine); p < length;)
    {
        std::size_t breakAt = p;
        if (copy[p] != L' ')
        {
            std::size_t q = p;
            while (q > 0 && copy[q] != L' ' && !(aWrap && copy[q] == L'\n'))
                --q;
            const bool spaceBefore = copy[q] == L' ';
            const std::size_t wordStart = spaceBefore || copy[q] == L'\n' ? q + 1 : q;
            const std::size_t wordEnd = std::min(copy.find(L' ', wordStart), length);
            if (aWrap && spaceBefore)
                breakAt = q;
            else
            {
                if (!aWrap)
                {
                    const float width = textWidth(WideToUtf8(copy.substr(wordStart, wordEnd - wordStart)));
                    const float needed = width * 100.0f * aValueSum / (aTablePercent * usable);
                    if (needed > aColumnValue)
                        aColumnValue = 1.12f * needed;
                }
                // The word is longer than a line: the break follows it.
                breakAt = wordEnd < length ? wordEnd : length - 1;
            }
        }
        if (aWrap && breakAt + 1 < length)
            copy[breakAt] = L'\n';
        ++lines;
        p = static_cast<std::size_t>(static_cast<double>(breakAt) + 1.0 + perLine);
    }
    if (aWrap)
        aText = WideToUtf8(copy);
    return lines;
}

CPdfWriter::STable CPdfWriter::measureTable(const CHtmlTable& aTable, Face aFace, float aSize)
{
    STable layout;
    if (aTable.rows.empty() || aTable.rows.front().empty())
        return layout;
    const std::vector<CHtmlCell>& header = aTable.rows.front();
    const std::size_t columns = header.size();
    const float usable = usableWidth();
    const float percent = asFloat(aTable.width);

    // Row heights from the first cell of each row; a height of 0 is one line of 12 points.
    std::vector<float> unit(aTable.rows.size());
    std::vector<float>& rowHeight = layout.rowHeight;
    for (std::size_t r = 0; r < aTable.rows.size(); ++r)
    {
        const float h = aTable.rows[r].empty() ? 0.0f : asFloat(aTable.rows[r].front().height);
        unit[r] = h != 0 ? h / 100.0f * 50.0f : 12.0f;
    }
    rowHeight = unit;
    std::vector<float> value(columns);
    float valueSum = 0;
    std::size_t unsized = 0;
    for (std::size_t c = 0; c < columns; ++c)
    {
        valueSum += value[c] = asFloat(header[c].width);
        unsized += value[c] <= 0 ? 1 : 0;
    }
    // Columns without a width share what the others leave of the table, as a browser shows
    // them; a column of no width at all would only be widened by its words.
    if (unsized > 0 && unsized < columns && valueSum < 100)
    {
        const float share = (100 - valueSum) / static_cast<float>(unsized);
        for (float& v : value)
            if (v <= 0)
                v = share;
        valueSum = 100;
    }
    if (valueSum <= 0)
    {
        std::fill(value.begin(), value.end(), 1.0f);
        valueSum = static_cast<float>(columns);
    }
    auto columnWidth = [&](std::size_t c) { return percent * value[c] / valueSum * usable / 100.0f; };

    // Cell texts without their leading blanks; a cell measured in its own class's font.
    std::vector<std::vector<std::string>>& texts = layout.texts;
    texts.resize(aTable.rows.size());
    for (std::size_t r = 0; r < aTable.rows.size(); ++r)
        for (std::size_t c = 0; c < std::min(columns, aTable.rows[r].size()); ++c)
            texts[r].push_back(leftTrimmed(aTable.rows[r][c].text));
    auto measure = [&](std::size_t r, std::size_t c) {
        setFont(aFace, aSize);
        if (const std::string* rule = ruleFor(aTable.rows[r][c].cls))
            applyFont(*rule);
        return textWidth(texts[r][c]);
    };
    bool overflow = false;
    for (std::size_t r = 0; r < texts.size(); ++r)
        for (std::size_t c = 0; c < texts[r].size(); ++c)
        {
            const float width = measure(r, c);
            if (width > columnWidth(c))
            {
                overflow = true;
                wrapCell(texts[r][c], columnWidth(c), width, false, value[c], valueSum, percent);
            }
        }
    if (overflow)
    {
        // Widened columns share the table's width anew, so that the table stays as wide as
        // its width attribute says and within the page.
        valueSum = 0;
        for (float v : value)
            valueSum += v;
        rowHeight = unit;
        for (std::size_t r = 0; r < texts.size(); ++r)
        {
            int most = 0;
            for (std::size_t c = 0; c < texts[r].size(); ++c)
            {
                const float width = measure(r, c);
                if (width > columnWidth(c))
                    most = std::max(most, wrapCell(texts[r][c], 0.88f * columnWidth(c), width, true, value[c],
                                                   valueSum, percent));
            }
            if (most > 0)
                rowHeight[r] = static_cast<float>(most) * unit[r];
        }
    }
    for (float h : rowHeight)
        layout.height += h;
    for (std::size_t c = 0; c < columns; ++c)
    {
        layout.columnWidth.push_back(columnWidth(c));
        layout.width += columnWidth(c);
    }
    setFont(aFace, aSize);
    return layout;
}

void CPdfWriter::table(const CHtmlTable& aTable)
{
    if (aTable.rows.empty() || aTable.rows.front().empty())
        return;
    const std::vector<CHtmlCell>& header = aTable.rows.front();

    if (m_lastPicture)
    {
        m_tableTop = static_cast<float>(m_pictureY) - m_size;
        m_lastPicture = false;
    }
    else if (m_lastTable)
        m_tableTop -= m_tableHeight;
    else
    {
        m_tableTop = flowBelowText();
        m_lastText = false;
    }
    endText();
    m_lastTable = true;

    const Face tableFace = m_face;
    const float tableSize = m_size;
    const STable layout = measureTable(aTable, tableFace, tableSize);
    const std::vector<std::vector<std::string>>& texts = layout.texts;
    const std::vector<float>& rowHeight = layout.rowHeight;
    auto columnWidth = [&](std::size_t c) { return layout.columnWidth[c]; };
    const std::size_t columns = layout.columnWidth.size();
    m_tableHeight = layout.height;
    m_tableWidth = layout.width;

    if (m_tableTop - m_tableHeight < static_cast<float>(m_bottom))
    {
        newPage();
        float x = 0;
        textPosition(x, m_tableTop);
        endText();
    }
    const float left = static_cast<float>(m_left);
    HPDF_Page_SetLineWidth(m_page, 0.5f);
    check("setting the line width");

    // Backgrounds of the rows of the first row's class.
    const std::string& headerClass = header.front().cls;
    float rowTop = m_tableTop;
    for (std::size_t r = 0; r < aTable.rows.size(); ++r)
    {
        if (!aTable.rows[r].empty() && aTable.rows[r].front().cls == headerClass)
            if (const std::string* rule = ruleFor(headerClass))
                if (const auto background = property(*rule, "background-color: "))
                {
                    const SColour fill = colour(*background);
                    HPDF_Page_SetRGBFill(m_page, fill.r, fill.g, fill.b);
                    HPDF_Page_Rectangle(m_page, left, rowTop - rowHeight[r], m_tableWidth, rowHeight[r]);
                    HPDF_Page_Fill(m_page);
                    check("filling a row");
                }
        rowTop -= rowHeight[r];
    }

    // The grid.
    auto line = [&](float x0, float y0, float x1, float y1) {
        HPDF_Page_MoveTo(m_page, x0, y0);
        HPDF_Page_LineTo(m_page, x1, y1);
        HPDF_Page_Stroke(m_page);
        check("drawing the grid");
    };
    rowTop = m_tableTop;
    line(left, rowTop, left + m_tableWidth, rowTop);
    for (float h : rowHeight)
    {
        rowTop -= h;
        line(left, rowTop, left + m_tableWidth, rowTop);
    }
    float x = left;
    line(x, m_tableTop, x, m_tableTop - m_tableHeight);
    for (std::size_t c = 0; c < columns; ++c)
    {
        x += columnWidth(c);
        line(x, m_tableTop, x, m_tableTop - m_tableHeight);
    }

    // The cells' text.
    HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
    check("setting the text colour");
    rowTop = m_tableTop;
    for (std::size_t r = 0; r < texts.size(); ++r)
    {
        beginText();
        float cellLeft = left;
        for (std::size_t c = 0; c < texts[r].size(); ++c)
        {
            const CHtmlCell& cell = aTable.rows[r][c];
            setFont(tableFace, tableSize);
            std::vector<std::string> lines;
            for (std::size_t from = 0;;)
            {
                const std::size_t end = texts[r][c].find('\n', from);
                lines.push_back(texts[r][c].substr(from, end == std::string::npos ? end : end - from));
                if (end == std::string::npos)
                    break;
                from = end + 1;
            }
            const float n = static_cast<float>(lines.size());
            const float gap = (rowHeight[r] - n * tableSize) / (n + 1);
            for (std::size_t i = 0; i < lines.size(); ++i)
            {
                const float baseline = lines.size() == 1 ? rowTop - (rowHeight[r] + tableSize) / 2
                                                         : rowTop - static_cast<float>(i + 1) * (gap + tableSize);
                if (const std::string* rule = ruleFor(cell.cls))
                    applyFont(*rule);
                const float width = static_cast<float>(static_cast<int>(textWidth(lines[i])));
                float offset = 2;
                if (cell.style.find("center") != std::string::npos)
                    offset = (columnWidth(c) - width) / 2;
                else if (cell.style.find("left") != std::string::npos)
                    offset = 2;
                else if (cell.style.find("right") != std::string::npos)
                    offset = columnWidth(c) - width - 2;
                applyStyle(cell.cls, lines[i], cellLeft + offset, baseline);
                HPDF_Page_TextOut(m_page, cellLeft + offset, baseline, lines[i].c_str());
                check("showing a cell's text");
            }
            cellLeft += columnWidth(c);
        }
        endText();
        rowTop -= rowHeight[r];
    }

    // The frame: a double border draws a second rectangle around the first.
    const std::size_t colourAt = aTable.style.find("border-color: ");
    if (colourAt != std::string::npos)
    {
        const SColour stroke = colour(aTable.style.substr(colourAt + 14));
        HPDF_Page_SetRGBStroke(m_page, stroke.r, stroke.g, stroke.b);
        check("setting the border colour");
    }
    const int border = std::atoi(aTable.border.c_str());
    if (border > 0)
    {
        const float width = static_cast<float>(border) / 3.0f * 0.5f;
        HPDF_Page_SetLineWidth(m_page, width);
        if (aTable.style.find("border-style: double") != std::string::npos)
        {
            HPDF_Page_Rectangle(m_page, left - 2 * width, m_tableTop - m_tableHeight - 2 * width,
                                m_tableWidth + 4 * width, m_tableHeight + 4 * width);
            HPDF_Page_Stroke(m_page);
        }
        HPDF_Page_Rectangle(m_page, left, m_tableTop - m_tableHeight, m_tableWidth, m_tableHeight);
        HPDF_Page_Stroke(m_page);
        check("drawing the frame");
    }
    HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
    check("setting the stroke colour");
    beginText();
}

// --- styles ----------------------------------------------------------------------------------------------

const std::string* CPdfWriter::ruleFor(const std::string& aClass) const
{
    if (aClass.empty())
        return nullptr;
    // The selector is the whole class name: ".t" is not the rule of ".t1".
    const std::string selector = "." + aClass;
    for (const std::string& rule : m_rules)
        for (std::size_t at = rule.find(selector); at != std::string::npos; at = rule.find(selector, at + 1))
        {
            const std::size_t after = at + selector.size();
            if (after >= rule.size() || !isNameChar(rule[after]))
                return &rule;
        }
    return nullptr;
}

std::optional<std::string> CPdfWriter::property(const std::string& aRule, const std::string& aName)
{
    for (std::size_t at = aRule.find(aName); at != std::string::npos; at = aRule.find(aName, at + 1))
    {
        // "color: " inside "background-color: " is not the text colour.
        if (aName == "color: " && at > 0 && aRule[at - 1] != '{' && aRule[at - 1] != ' ' && aRule[at - 1] != ';')
            continue;
        const std::size_t from = at + aName.size();
        const std::size_t end = aRule.find_first_of(";}", from);
        return aRule.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    return std::nullopt;
}

CPdfWriter::SColour CPdfWriter::colour(const std::string& aValue)
{
    auto hex = [&](char c) -> int {
        const int digit = HexDigitValue(static_cast<unsigned char>(c));
        if (digit < 0)
            fail("a colour that is not #RRGGBB: " + aValue.substr(0, 20));
        return digit;
    };
    const std::string value = leftTrimmed(aValue);
    if (value.size() < 7 || value[0] != '#')
        fail("a colour that is not #RRGGBB: " + value.substr(0, 20));
    auto channel = [&](std::size_t i) { return static_cast<float>(hex(value[i]) * 16 + hex(value[i + 1])) / 255.0f; };
    return {channel(1), channel(3), channel(5)};
}

CPdfWriter::SFont CPdfWriter::fontOf(const std::string& aRule, Face aFace, float aSize) const
{
    SFont font{aFace, aSize};
    if (const auto value = property(aRule, "font-size: "))
    {
        font.size = asFloat(*value) / 100.0f * static_cast<float>(m_textScale);
        font.face = kRegular;
    }
    bool italic = false;
    if (const auto value = property(aRule, "font-style: "); value && value->find("italic") != std::string::npos)
    {
        font.face = kOblique;
        italic = true;
    }
    if (const auto value = property(aRule, "font-weight: "); value && value->find("bold") != std::string::npos)
        font.face = italic ? kBoldOblique : kBold;
    return font;
}

void CPdfWriter::applyFont(const std::string& aRule)
{
    const SFont font = fontOf(aRule, m_face, m_size);
    setFont(font.face, font.size);
}

void CPdfWriter::applyStyle(const std::string& aClass, const std::string& aText, float aX, float aY)
{
    const std::string* rule = ruleFor(aClass);
    if (!rule)
        return;
    applyFont(*rule);
    std::optional<SColour> textColour;
    if (const auto value = property(*rule, "color: "))
    {
        textColour = colour(*value);
        HPDF_Page_SetRGBFill(m_page, textColour->r, textColour->g, textColour->b);
        check("setting the text colour");
    }
    if (const auto value = property(*rule, "text-decoration: "); value && value->find("underline") != std::string::npos)
        underline(aText, aX, aY, textColour);
}

void CPdfWriter::underline(const std::string& aText, float aX, float aY, const std::optional<SColour>& aColour)
{
    const float width = textWidth(aText);
    endText();
    if (aColour)
        HPDF_Page_SetRGBStroke(m_page, aColour->r, aColour->g, aColour->b);
    HPDF_Page_SetLineWidth(m_page, 0.5f);
    HPDF_Page_MoveTo(m_page, aX, aY - m_size / 8);
    HPDF_Page_LineTo(m_page, aX + width, aY - m_size / 8);
    HPDF_Page_Stroke(m_page);
    HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
    check("underlining text");
    beginText();
    moveText(aX, aY);
}
} // namespace ZEBReports::Pdf
