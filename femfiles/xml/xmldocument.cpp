#include "femfiles/xml/xmldocument.h"

#include "femfiles/xml/xmlinternal.h"
#include "platform/exceptions.h"
#include "platform/file.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kx_xml
{
namespace
{
/// A file that a document or schema names (a schema's include or import) is no larger than a
/// document the program reads.
constexpr std::size_t kReferencedFileLimit = std::size_t{256} << 20;

/// Every file that libxml2 would open by name is read through the program's reader, so that
/// nothing waits on a FIFO or reads a device that a reference names. Only local files: another
/// scheme is refused, as the parse options refuse the network.
xmlParserInputPtr loadReferencedFile(const char* aUrl, const char* /*aId*/, xmlParserCtxtPtr aCtxt)
{
    if (!aUrl)
        return nullptr;
    std::string path = aUrl;
    if (path.starts_with("file://"))
    {
        char* unescaped = xmlURIUnescapeString(path.c_str() + 7, 0, nullptr);
        path = unescaped ? unescaped : "";
        xmlFree(unescaped);
    }
    else if (path.find("://") != std::string::npos)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadFileBytes(path, kReferencedFileLimit);
    }
    catch (const CFileException&)
    {
        return nullptr;
    }
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<int>(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(aCtxt, buffer, XML_CHAR_ENCODING_NONE);
    if (!input)
    {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // The name is the base of the file's own references.
    input->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(aUrl)));
    return input;
}
} // namespace

void EnsureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(&loadReferencedFile);
    });
}

std::string DescribeError(const xmlError* aError)
{
    if (!aError || !aError->message)
        return "unknown XML error";
    std::string text = aError->message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (aError->line > 0)
        text = "line " + std::to_string(aError->line) + ": " + text;
    return text;
}
} // namespace kx_xml

namespace
{
bool isBlankText(const xmlNode* aNode)
{
    return aNode->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(aNode));
}

/// Skips text nodes made only of white space: they carry no data in these files, and
/// neighbouring elements must be each other's siblings.
xmlNode* skipBlanks(xmlNode* aNode)
{
    while (aNode && isBlankText(aNode))
        aNode = aNode->next;
    return aNode;
}

/// Text and CDATA below aNode; entity references are not followed.
void collectText(const xmlNode* aNode, std::string& aOut)
{
    for (const xmlNode* n = aNode; n; n = n->next)
    {
        switch (n->type)
        {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (n->content)
                aOut += reinterpret_cast<const char*>(n->content);
            break;
        case XML_ELEMENT_NODE: collectText(n->children, aOut); break;
        default: break;
        }
    }
}

/// The text of aNode and its descendants, white space kept; empty for a null node.
std::string textAsWritten(const xmlNode* aNode)
{
    std::string text;
    if (!aNode)
        return text;
    if (aNode->type == XML_ELEMENT_NODE)
        collectText(aNode->children, text);
    else if (aNode->content)
        text = reinterpret_cast<const char*>(aNode->content);
    return text;
}

std::string_view trimXmlSpace(std::string_view aText)
{
    constexpr std::string_view space = " \t\r\n";
    const std::size_t          first = aText.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = aText.find_last_not_of(space);
    return aText.substr(first, last - first + 1);
}

const xmlChar* xmlText(const std::string& aText)
{
    return reinterpret_cast<const xmlChar*>(aText.c_str());
}

struct XPathContextDeleter
{
    void operator()(xmlXPathContext* p) const { xmlXPathFreeContext(p); }
};
struct XPathObjectDeleter
{
    void operator()(xmlXPathObject* p) const { xmlXPathFreeObject(p); }
};
} // namespace

bool CXmlNode::IsElement() const
{
    return m_node && m_node->type == XML_ELEMENT_NODE;
}

CString CXmlNode::GetName() const
{
    if (!m_node)
        return {};
    switch (m_node->type)
    {
    case XML_ELEMENT_NODE:
    {
        std::string name;
        if (m_node->ns && m_node->ns->prefix)
            name = std::string(reinterpret_cast<const char*>(m_node->ns->prefix)) + ":";
        name += reinterpret_cast<const char*>(m_node->name);
        return CString::FromUtf8(name);
    }
    case XML_TEXT_NODE: return L"#text";
    case XML_CDATA_SECTION_NODE: return L"#cdata-section";
    case XML_COMMENT_NODE: return L"#comment";
    case XML_PI_NODE: return L"#processing-instruction";
    default: return kx_xml::FromXmlChars(m_node->name);
    }
}

CString CXmlNode::GetLocalName() const
{
    return IsElement() ? kx_xml::FromXmlChars(m_node->name) : CString();
}

CString CXmlNode::GetText() const
{
    return CString::FromUtf8(trimXmlSpace(textAsWritten(m_node)));
}

CString CXmlNode::GetTextAsWritten() const
{
    return CString::FromUtf8(textAsWritten(m_node));
}

std::optional<CString> CXmlNode::GetAttribute(std::string_view aName) const
{
    if (!IsElement())
        return std::nullopt;
    const std::string wanted(aName);
    for (const xmlAttr* a = m_node->properties; a; a = a->next)
    {
        std::string name;
        if (a->ns && a->ns->prefix)
            name = std::string(reinterpret_cast<const char*>(a->ns->prefix)) + ":";
        name += reinterpret_cast<const char*>(a->name);
        if (name != wanted)
            continue;
        // The value's text nodes only: an entity reference inside it stays unexpanded.
        std::string value;
        for (const xmlNode* v = a->children; v; v = v->next)
            if (v->type == XML_TEXT_NODE && v->content)
                value += reinterpret_cast<const char*>(v->content);
        return CString::FromUtf8(value);
    }
    return std::nullopt;
}

CString CXmlNode::GetFirstChildValue() const
{
    const xmlNode* first = m_node ? m_node->children : nullptr;
    if (!first || (first->type != XML_TEXT_NODE && first->type != XML_CDATA_SECTION_NODE) || !first->content)
        return {};
    return kx_xml::FromXmlChars(first->content);
}

CXmlNode CXmlNode::GetFirstChild() const
{
    return CXmlNode(m_node ? skipBlanks(m_node->children) : nullptr);
}

CXmlNode CXmlNode::GetNextSibling() const
{
    return CXmlNode(m_node ? skipBlanks(m_node->next) : nullptr);
}

std::vector<CXmlNode> CXmlNode::SelectNodes(const char* aXPath) const
{
    std::vector<CXmlNode> result;
    if (!m_node || !m_node->doc)
        return result;
    std::unique_ptr<xmlXPathContext, XPathContextDeleter> ctx(xmlXPathNewContext(m_node->doc));
    if (!ctx)
        throw CXmlException("no memory for an XPath context");
    ctx->node = m_node;
    std::unique_ptr<xmlXPathObject, XPathObjectDeleter> obj(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(aXPath), ctx.get()));
    if (!obj)
        throw CXmlException(std::string("XPath expression \"") + aXPath + "\" cannot be evaluated");
    if (obj->type == XPATH_NODESET && obj->nodesetval)
        for (int i = 0; i < obj->nodesetval->nodeNr; ++i)
            result.push_back(CXmlNode(obj->nodesetval->nodeTab[i]));
    return result;
}

CXmlNode CXmlNode::SelectSingleNode(const char* aXPath) const
{
    std::vector<CXmlNode> nodes = SelectNodes(aXPath);
    return nodes.empty() ? CXmlNode() : nodes.front();
}

CXmlNode CXmlNode::AppendElement(std::string_view aName)
{
    if (!IsElement())
        throw CXmlException("an element can only be added to an element");
    const std::string name(aName);
    return CXmlNode(xmlNewChild(m_node, nullptr, xmlText(name), nullptr));
}

void CXmlNode::SetAttribute(std::string_view aName, const CString& aValue)
{
    if (!IsElement())
        throw CXmlException("an attribute can only be set on an element");
    const std::string name(aName), value = aValue.ToUtf8();
    xmlSetProp(m_node, xmlText(name), xmlText(value));
}

void CXmlNode::SetText(const CString& aText)
{
    if (!IsElement())
        throw CXmlException("a text can only be set on an element");
    // xmlNodeSetContent would read '&' as the start of an entity reference.
    const std::string text = aText.ToUtf8();
    xmlChar*          escaped = xmlEncodeSpecialChars(m_node->doc, xmlText(text));
    xmlNodeSetContent(m_node, escaped);
    xmlFree(escaped);
}

CXmlDocument::CXmlDocument()
{
    kx_xml::EnsureInitialised();
}

CXmlDocument::~CXmlDocument()
{
    free();
}

CXmlDocument::CXmlDocument(CXmlDocument&& aOther) noexcept
    : m_doc(aOther.m_doc), m_error(std::move(aOther.m_error))
{
    aOther.m_doc = nullptr;
}

CXmlDocument& CXmlDocument::operator=(CXmlDocument&& aOther) noexcept
{
    if (this != &aOther)
    {
        free();
        m_doc = aOther.m_doc;
        m_error = std::move(aOther.m_error);
        aOther.m_doc = nullptr;
    }
    return *this;
}

void CXmlDocument::free()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = nullptr;
}

bool CXmlDocument::Load(const std::filesystem::path& aPath)
{
    free();
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadFileBytes(aPath);
    }
    catch (const CFileException& e)
    {
        m_error = m_errorReason = e.what();
        m_errorLine = m_errorColumn = 0;
        return false;
    }
    // The path is only the base of relative references (a schema's includes); nothing is
    // loaded from it while the document is parsed.
    const std::string url = aPath.string();
    const bool ok = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), url.c_str());
    if (!ok)
        m_error = aPath.string() + ": " + m_error;
    return ok;
}

bool CXmlDocument::LoadXml(std::string_view aBytes)
{
    return parse(aBytes, nullptr);
}

bool CXmlDocument::parse(std::string_view aBytes, const char* aUrl)
{
    free();
    m_error.clear();
    m_errorLine = 0;
    m_errorColumn = 0;
    m_errorReason.clear();
    if (aBytes.size() > static_cast<std::size_t>(INT_MAX))
    {
        m_error = m_errorReason = "document too large";
        return false;
    }
    xmlParserCtxt* ctxt = xmlNewParserCtxt();
    if (!ctxt)
    {
        m_error = m_errorReason = "no memory for the XML parser";
        return false;
    }
    m_doc = xmlCtxtReadMemory(ctxt, aBytes.data(), static_cast<int>(aBytes.size()), aUrl, nullptr,
                              kx_xml::kSafeParseOptions);
    if (!m_doc || !ctxt->wellFormed)
    {
        const xmlError* error = xmlCtxtGetLastError(ctxt);
        m_error = kx_xml::DescribeError(error);
        m_errorLine = error ? error->line : 0;
        m_errorColumn = error ? error->int2 : 0;
        m_errorReason = m_error.substr(m_error.find(": ") == std::string::npos || m_errorLine <= 0 ? 0 : m_error.find(": ") + 2);
        free();
    }
    xmlFreeParserCtxt(ctxt);
    return m_doc != nullptr;
}

CXmlNode CXmlDocument::GetDocumentElement() const
{
    return CXmlNode(m_doc ? xmlDocGetRootElement(m_doc) : nullptr);
}

std::vector<CString> CXmlDocument::GetPrologInstructions(std::string_view aTarget) const
{
    std::vector<CString> data;
    for (const xmlNode* node = m_doc ? m_doc->children : nullptr; node && node->type != XML_ELEMENT_NODE;
         node = node->next)
        if (node->type == XML_PI_NODE && node->name && std::string_view(reinterpret_cast<const char*>(node->name)) == aTarget)
            data.push_back(node->content ? kx_xml::FromXmlChars(node->content) : CString());
    return data;
}

CXmlNode CXmlDocument::CreateDocumentElement(std::string_view aName)
{
    free();
    m_error.clear();
    m_doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    const std::string name(aName);
    xmlNode*          root = xmlNewDocNode(m_doc, nullptr, xmlText(name), nullptr);
    xmlDocSetRootElement(m_doc, root);
    return CXmlNode(root);
}

std::string CXmlDocument::SaveXml(bool aIndent) const
{
    if (!m_doc)
        return {};
    xmlChar* text = nullptr;
    int      size = 0;
    xmlDocDumpFormatMemoryEnc(m_doc, &text, &size, "UTF-8", aIndent ? 1 : 0);
    std::string result(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    return result;
}

void CXmlDocument::Save(const std::filesystem::path& aPath, bool aIndent) const
{
    const std::string text = SaveXml(aIndent);
    WriteFileReplacing(aPath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

CString FirstChildText(const CXmlNode& aNode)
{
    return aNode && aNode.HasChildNodes() ? aNode.GetText() : CString();
}

std::vector<CString> SplitNoteLines(const CString& aNote)
{
    std::vector<CString> lines;
    std::wstring         rest = aNote.str();
    for (;;)
    {
        const std::size_t lf = rest.find(L'\n');
        if (lf == std::wstring::npos)
        {
            lines.emplace_back(rest);
            return lines;
        }
        std::wstring line = rest.substr(0, lf);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.emplace_back(line);
        rest.erase(0, lf + 1);
    }
}
