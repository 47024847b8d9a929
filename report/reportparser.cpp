#include "report/reportparser.h"

#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "platform/unicode.h"
#include "report/reportmodel.h"
#include "report/reporttext.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace ZEBReports::XmlParser
{
using namespace DataModel;

namespace
{
constexpr std::uint32_t kParseErrorCaption = 20001;  // "Parse Error"
constexpr std::uint32_t kParseErrorAtLine = 20002;   // "At line %d\n%s"
constexpr std::uint32_t kValidationError = 20003;    // "Error code: %d\nReason: %s"

/// An attribute number of the template that does not convert; Load turns it into a failed
/// validation.
struct SBadNumber
{
    std::string reason;
};

void showMessage(std::uint32_t aId, std::vector<CString> aArgs)
{
    SPromptRequest request;
    request.id = aId;
    request.args = std::move(aArgs);
    request.buttons = PromptButtons::Ok;
    request.icon = PromptIcon::None;
    request.captionId = kParseErrorCaption;
    Prompts().Prompt(request);
}

CString number(int aValue)
{
    return CString::FromUtf8(std::to_string(aValue));
}

/// A parse error of aDocument: its line and the parser's reason.
void showParseError(const CXmlDocument& aDocument)
{
    showMessage(kParseErrorAtLine, {number(aDocument.GetErrorLine()), CString::FromUtf8(aDocument.GetErrorReason())});
}

/// A failed validation: the validator's code and its reason.
void showInvalid(int aCode, const std::string& aReason)
{
    showMessage(kValidationError, {number(aCode), CString::FromUtf8(aReason)});
}

/// The attribute's text, or nullopt when the element does not have it.
std::optional<CString> attribute(const CXmlNode& aNode, const char* aName)
{
    return aNode.GetAttribute(aName);
}

CString textAttribute(const CXmlNode& aNode, const char* aName, const CString& aDefault = {})
{
    return attribute(aNode, aName).value_or(aDefault);
}

[[noreturn]] void badNumber(const CXmlNode& aNode, const char* aName, const CString& aText, const char* aKind)
{
    throw SBadNumber{"attribute \"" + std::string(aName) + "\" of element \"" + aNode.GetName().ToUtf8() +
                     "\": \"" + aText.ToUtf8() + "\" is not " + aKind};
}

/// The whole text (blanks around it allowed) as a number, or nullopt.
template <class T> std::optional<T> parseNumber(const CString& aText)
{
    std::string text = aText.ToUtf8();
    const auto  isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    if (first < text.size() && text[first] == '+')
        ++first;
    T value{};
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

int intAttribute(const CXmlNode& aNode, const char* aName, int aDefault)
{
    const std::optional<CString> text = attribute(aNode, aName);
    if (!text)
        return aDefault;
    const std::optional<std::int32_t> value = parseNumber<std::int32_t>(*text);
    if (!value)
        badNumber(aNode, aName, *text, "a whole number");
    return *value;
}

double numberAttribute(const CXmlNode& aNode, const char* aName, double aDefault)
{
    const std::optional<CString> text = attribute(aNode, aName);
    if (!text)
        return aDefault;
    const std::optional<double> value = parseNumber<double>(*text);
    if (!value)
        badNumber(aNode, aName, *text, "a number");
    return *value;
}

/// A colour word or "#RRGGBB" as a colour value with red in the low byte. Components that the
/// text does not supply are 0.
std::uint32_t parseColour(const CString& aText)
{
    if (aText == L"black")
        return 0x000000;
    if (aText == L"red")
        return 0x0000FF;
    if (aText == L"green")
        return 0x00FF00;
    if (aText == L"blue")
        return 0xFF0000;
    if (aText == L"white")
        return 0xFFFFFF;
    // The text is read as the colour format "#%02X%02X%02X" reads it: each pair taken while
    // it holds hex digits.
    const std::wstring& text = aText.str();
    if (text.empty() || text[0] != L'#')
        return 0;
    std::uint32_t components[3] = {0, 0, 0};
    std::size_t   at = 1;
    for (int c = 0; c < 3; ++c)
    {
        int           digits = 0;
        std::uint32_t value = 0;
        while (digits < 2 && at < text.size() && HexDigitValue(text[at]) >= 0)
        {
            value = value * 16 + static_cast<std::uint32_t>(HexDigitValue(text[at]));
            ++digits;
            ++at;
        }
        if (digits == 0)
            break;
        components[c] = value;
        if (digits < 2)
            break;
    }
    return components[0] | (components[1] << 8) | (components[2] << 16);
}

int alignmentOf(const CString& aText)
{
    if (aText == L"center")
        return kAlignCenter;
    if (aText == L"right")
        return kAlignRight;
    if (aText == L"block")
        return kAlignJustify;
    return kAlignLeft;
}

/// The element's text: its first child's value as it stands; none without a child.
CString textOf(const CXmlNode& aNode)
{
    return aNode.GetFirstChildValue();
}

bool hasText(const CXmlNode& aNode)
{
    return !textOf(aNode).IsEmpty();
}

/// Reads the children of a "children" or "block" element into one document.
class CDocumentReader
{
public:
    CDocumentReader(const CReportData& aData, CReportDocument& aDocument)
        : m_data(aData), m_document(aDocument), m_language(aDocument.GetLanguage())
    {
    }

    void ReadChildren(const CXmlNode& aParent)
    {
        for (const CXmlNode& child : aParent.SelectNodes("./*"))
        {
            const CString name = child.GetName();
            if (name == L"paragraph")
                readParagraph(child);
            else if (name == L"table")
                readTable(child);
            else if (name == L"image")
                readImage(child);
            else if (name == L"block")
                readBlock(child);
        }
    }

private:
    /// A visible block's children; a repeatable one's once per instance the data holds for it,
    /// with that instance's values (once with these values when it holds none).
    void readBlock(const CXmlNode& aBlock)
    {
        const std::optional<CString> id = attribute(aBlock, "id");
        if (!id || !m_data.IsVisible(*id))
            return;
        const std::vector<const CReportData*> instances =
            intAttribute(aBlock, "repeat", 0) ? m_data.GetInstances(*id) : std::vector<const CReportData*>();
        if (instances.empty())
        {
            ReadChildren(aBlock);
            return;
        }
        for (const CReportData* instance : instances)
            CDocumentReader(*instance, m_document).ReadChildren(aBlock);
    }

    template <class T> T* append(std::unique_ptr<T> aChild)
    {
        T* child = aChild.get();
        child->parent = &m_document;
        m_document.children.push_back(std::move(aChild));
        return child;
    }

    /// The largest value count of the placeholders among aElements; at least 1.
    int itemCount(const std::vector<CXmlNode>& aElements) const
    {
        int count = 1;
        for (const CXmlNode& element : aElements)
            if (element.GetName() == L"param" && hasText(element))
                count = std::max(count, m_data.GetValueCount(m_language, textOf(element)));
        return count;
    }

    void buildRuns(CReportParagraph& aParagraph, const std::vector<CXmlNode>& aElements, int aItem)
    {
        for (const CXmlNode& element : aElements)
        {
            auto          run = std::make_unique<CReportText>();
            const CString name = element.GetName();
            if (name == L"text")
                run->text = textOf(element);
            else if (name == L"param")
                run->text = m_data.GetValue(m_language, textOf(element), aItem);
            else if (name == L"space")
                run->text = L"&#32;";
            else if (name == L"newLine")
                run->text = L"&#10;&#13;";
            run->container = &aParagraph;
            run->SetFormat(textAttribute(element, "format"));
            aParagraph.runs.push_back(std::move(run));
        }
    }

    void readParagraph(const CXmlNode& aNode)
    {
        const int                   alignment = alignmentOf(textAttribute(aNode, "align"));
        const int                   repeat = intAttribute(aNode, "repeat", 0);
        const std::vector<CXmlNode> elements = aNode.SelectNodes("./*");
        auto                        first = std::make_unique<CReportParagraph>();
        first->alignment = alignment;
        CReportParagraph& paragraph = *append(std::move(first));
        const int         count = itemCount(elements);
        if (!repeat)
        {
            for (int item = 0; item < count; ++item)
                buildRuns(paragraph, elements, item);
            return;
        }
        buildRuns(paragraph, elements, 0);
        for (int item = 1; item < count; ++item)
        {
            auto next = std::make_unique<CReportParagraph>();
            next->alignment = alignment;
            buildRuns(*append(std::move(next)), elements, item);
        }
    }

    void readTable(const CXmlNode& aNode)
    {
        CReportTable& table = *append(std::make_unique<CReportTable>());
        table.border = intAttribute(aNode, "border", 0);
        table.width = intAttribute(aNode, "width", 0);
        table.cellpadding = intAttribute(aNode, "cellpadding", 0);
        table.style = textAttribute(aNode, "style");

        int  tableRow = 0;
        bool firstRow = true;
        for (const CXmlNode& row : aNode.SelectNodes("./row"))
        {
            const std::vector<CXmlNode> cells = row.SelectNodes("./*");
            const int                   count = itemCount(cells);
            if (firstRow)
                for (std::size_t j = 0; j < cells.size(); ++j)
                    table.AddColumn();
            firstRow = false;
            for (int item = 0; item < count; ++item)
            {
                table.AddRow();
                for (std::size_t j = 0; j < cells.size(); ++j)
                {
                    const CXmlNode& element = cells[j];
                    auto            cell = std::make_unique<CReportCell>();
                    cell->alignment = alignmentOf(textAttribute(element, "align"));
                    cell->width = intAttribute(element, "width", 0);
                    cell->height = intAttribute(element, "height", 0);
                    const CString name = element.GetName();
                    if (name == L"cell")
                        cell->text = textOf(element);
                    else if (name == L"param" && hasText(element))
                        cell->text = m_data.GetValue(m_language, textOf(element), item);
                    cell->container = &table;
                    cell->SetFormat(textAttribute(element, "format"));
                    if (static_cast<int>(j) < table.columnCount)
                        table.SetCell(tableRow, static_cast<int>(j), std::move(cell));
                }
                ++tableRow;
            }
        }
    }

    void readImage(const CXmlNode& aNode)
    {
        const CString path = m_data.GetImage(m_language, textAttribute(aNode, "id"));
        if (path.IsEmpty())
            return;
        auto image = std::make_unique<CReportImage>();
        image->path = path;
        image->size = intAttribute(aNode, "size", 100);
        image->margin = intAttribute(aNode, "margin", 0);
        image->alignment = textAttribute(aNode, "align") == L"right" ? kAlignRight : kAlignLeft;
        append(std::move(image));
    }

    const CReportData& m_data;
    CReportDocument&   m_document;
    const CString      m_language;
};

void readFormats(const CXmlNode& aFormats, CReportDocument& aDocument)
{
    for (const CXmlNode& node : aFormats.SelectNodes("./format"))
    {
        const std::optional<CString> name = attribute(node, "name");
        if (!name)
            continue;
        auto format = std::make_unique<CReportFormat>();
        format->name = *name;
        format->height = intAttribute(node, "height", 12);
        format->font = textAttribute(node, "font", L"Arial");
        format->cursive = intAttribute(node, "cursive", 0);
        format->bold = intAttribute(node, "bold", 0);
        format->underline = intAttribute(node, "underline", 0);
        const CString colour = textAttribute(node, "colour", L"black");
        const CString bgcolour = textAttribute(node, "bgcolour", L"white");
        format->colour = parseColour(colour.IsEmpty() ? CString(L"black") : colour);
        format->bgcolour = parseColour(bgcolour.IsEmpty() ? CString(L"white") : bgcolour);
        aDocument.AddFormat(std::move(format));
    }
}

void readPage(const CXmlNode& aPage, CReportDocument& aDocument)
{
    auto      page = std::make_unique<CReportPage>();
    const int landscape = intAttribute(aPage, "landscape", 0);
    if (const std::optional<CString> format = attribute(aPage, "format"))
    {
        static const wchar_t* const names[] = {L"a1", L"a2", L"a3", L"a4", L"a5", L"a6"};
        int                         index = 3;
        for (int i = 0; i < 6; ++i)
            if (format->CompareNoCase(names[i]) == 0)
                index = i;
        page->SetFormat(index, landscape);
    }
    else
    {
        page->height = numberAttribute(aPage, "height", 0.0);
        page->width = numberAttribute(aPage, "width", 0.0);
        page->landscape = landscape;
    }
    aDocument.page = std::move(page);
}

/// Steps 8 on of loading: the validated template into the project.
int readProject(const CXmlDocument& aTemplate, const CReportData& aData, CReportProject& aProject)
{
    const CXmlNode root = aTemplate.GetDocumentElement();
    const CXmlNode project = root.SelectSingleNode("//project");
    if (!project)
        return kLoadNoProject;
    const CXmlNode documents = project.SelectSingleNode("//documents");
    if (!documents)
        return kLoadNoDocuments;
    for (const CXmlNode& node : documents.SelectNodes("./document"))
    {
        auto                         document = std::make_unique<CReportDocument>();
        const std::optional<CString> language = attribute(node, "language");
        if (language)
            document->SetLanguage(*language);
        if (!aData.HasLanguage(language.value_or(CString())))
            continue;
        document->project = &aProject;
        CReportDocument& kept = *document;
        aProject.documents.push_back(std::move(document));

        const CXmlNode formats = project.SelectSingleNode("formats");
        if (!formats)
            return kLoadNoFormats;
        readFormats(formats, kept);
        if (const CXmlNode page = node.SelectSingleNode("page"))
            readPage(page, kept);
        const CXmlNode children = node.SelectSingleNode("children");
        if (!children)
            return kLoadNoChildren;
        CDocumentReader(aData, kept).ReadChildren(children);
    }
    return kLoadRead;
}
} // namespace

CReportParser::CReportParser() : m_data(std::make_unique<CReportData>()) {}

CReportParser::~CReportParser() = default;

int CReportParser::Load(const std::filesystem::path& aTemplate, const std::filesystem::path& aSchema,
                        CReportProject& aProject)
{
    CXmlDocument schemaText;
    if (!schemaText.Load(aSchema))
    {
        showParseError(schemaText);
        return kLoadParseFailed;
    }
    CXmlSchema schema;
    if (!schema.Load(aSchema))
    {
        // A well-formed file that is no schema cannot validate anything.
        showInvalid(-1, schema.GetError());
        return kLoadInvalid;
    }
    CXmlDocument document;
    if (!document.Load(aTemplate))
    {
        showParseError(document);
        return kLoadParseFailed;
    }
    std::vector<std::string> errors;
    int                      code = 0;
    if (!schema.Validate(document, &errors, &code))
    {
        showInvalid(code, errors.empty() ? std::string() : errors.front());
        return kLoadInvalid;
    }
    try
    {
        return readProject(document, *m_data, aProject);
    }
    catch (const SBadNumber& e)
    {
        showInvalid(-1, e.reason);
        return kLoadInvalid;
    }
    catch (const CXmlException& e)
    {
        showInvalid(-1, e.what());
        return kLoadInvalid;
    }
}
} // namespace ZEBReports::XmlParser
