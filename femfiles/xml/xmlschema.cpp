#include "femfiles/xml/xmlschema.h"

#include "femfiles/xml/xmlinternal.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

namespace
{
void collectError(void* aErrors, xmlErrorPtr aError)
{
    if (aErrors)
        static_cast<std::vector<std::string>*>(aErrors)->push_back(kx_xml::DescribeError(aError));
}
} // namespace

CXmlSchema::~CXmlSchema()
{
    free();
}

void CXmlSchema::free()
{
    if (m_schema)
        xmlSchemaFree(m_schema);
    m_schema = nullptr;
}

bool CXmlSchema::Load(const std::filesystem::path& aPath)
{
    free();
    m_error.clear();
    // The schema file is parsed by the same safe rules as any document.
    if (!m_document.Load(aPath))
    {
        m_error = m_document.GetError();
        return false;
    }
    std::vector<std::string> errors;
    xmlSchemaParserCtxtPtr   ctxt = xmlSchemaNewDocParserCtxt(m_document.GetHandle());
    if (!ctxt)
    {
        m_error = "no memory for the schema parser";
        return false;
    }
    xmlSchemaSetParserStructuredErrors(ctxt, &collectError, &errors);
    m_schema = xmlSchemaParse(ctxt);
    xmlSchemaFreeParserCtxt(ctxt);
    if (!m_schema)
    {
        m_error = aPath.string() + ": " + (errors.empty() ? std::string("not a valid schema") : errors.front());
        return false;
    }
    return true;
}

bool CXmlSchema::Validate(const CXmlDocument& aDocument, std::vector<std::string>* aErrors, int* aCode) const
{
    if (aCode)
        *aCode = -1;
    if (!m_schema || !aDocument.GetHandle())
    {
        if (aErrors)
            aErrors->push_back(!m_schema ? "no schema loaded" : "no document loaded");
        return false;
    }
    std::vector<std::string> errors;
    xmlSchemaValidCtxtPtr    ctxt = xmlSchemaNewValidCtxt(m_schema);
    if (!ctxt)
    {
        if (aErrors)
            aErrors->push_back("no memory for the schema validation");
        return false;
    }
    xmlSchemaSetValidStructuredErrors(ctxt, &collectError, &errors);
    const int rc = xmlSchemaValidateDoc(ctxt, aDocument.GetHandle());
    if (aCode)
        *aCode = rc;
    xmlSchemaFreeValidCtxt(ctxt);
    if (aErrors)
        aErrors->insert(aErrors->end(), errors.begin(), errors.end());
    return rc == 0;
}

namespace
{
/// Where a parse error at aLine, aColumn of aXml lies: "v 2. záznamu („voda&#x1B;B“)" for the
/// second element aEntry, its name as the text writes it; empty before the first entry. A
/// document that is not well-formed has no tree to ask, so its text is searched.
std::string entryAt(std::string_view aXml, int aLine, int aColumn, std::string_view aEntry)
{
    if (aLine <= 0)
        return {};
    std::size_t at = 0;
    for (int line = 1; line < aLine && at != std::string_view::npos; ++line)
        at = aXml.find('\n', at) == std::string_view::npos ? std::string_view::npos : aXml.find('\n', at) + 1;
    if (at == std::string_view::npos)
        return {};
    // The column counts characters: UTF-8 continuation bytes are not counted.
    for (int column = 1; column < aColumn && at < aXml.size(); ++at)
        if ((static_cast<unsigned char>(aXml[at]) & 0xC0) != 0x80)
            ++column;
    const std::string_view before = aXml.substr(0, at);
    const std::string      tag = "<" + std::string(aEntry);
    std::size_t            count = 0, last = std::string_view::npos;
    for (std::size_t found = before.find(tag); found != std::string_view::npos; found = before.find(tag, found + 1))
    {
        const std::size_t next = found + tag.size();
        if (next < aXml.size() && (aXml[next] == '>' || aXml[next] == ' ' || aXml[next] == '\t' || aXml[next] == '\r' ||
                                   aXml[next] == '\n' || aXml[next] == '/'))
        {
            ++count;
            last = found;
        }
    }
    if (count == 0)
        return {};
    std::string where = "v " + std::to_string(count) + ". záznamu";
    const std::size_t name = aXml.find("<name>", last);
    const std::size_t end = name == std::string_view::npos ? name : aXml.find('<', name + 6);
    if (end != std::string_view::npos)
    {
        std::string text(aXml.substr(name + 6, std::min<std::size_t>(end - name - 6, 40)));
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?';
        if (!text.empty())
            where += " („" + text + (end - name - 6 > 40 ? "…" : "") + "“)";
    }
    return where;
}

/// The parser's reason in the user's words where it is a character XML does not allow
/// ("PCDATA invalid Char value 27", "xmlParseCharRef: invalid xmlChar value 1"), else as it is.
std::string parseReason(const std::string& aReason)
{
    const std::size_t value = aReason.find("Char value ");
    if (value == std::string::npos)
        return aReason;
    unsigned   code = 0;
    const auto digits = aReason.data() + value + 11;
    if (std::from_chars(digits, aReason.data() + aReason.size(), code).ec != std::errc())
        return aReason;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "znak U+%04X, který XML nepřipouští", code);
    return buffer;
}
} // namespace

bool ReadDatabaseText(std::string_view aXml, const std::filesystem::path& aSchema, std::string_view aRoot,
                      std::string_view aEntry, std::string_view aVersion, const std::string& aWhat,
                      CXmlDocument& aDocument, std::string& aWhy)
{
    const auto refused = [&aWhy](const std::string& aReason) {
        aWhy = aReason;
        return false;
    };
    try
    {
        CXmlSchema schema;
        if (!schema.Load(aSchema))
            return refused("Schéma " + aSchema.string() + " nelze načíst: " + schema.GetError());
        if (aXml.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return refused("Soubor je prázdný.");
        if (!aDocument.LoadXml(aXml))
        {
            const std::string where = entryAt(aXml, aDocument.GetErrorLine(), aDocument.GetErrorColumn(), aEntry);
            return refused("Soubor není platné XML: " +
                           (where.empty() ? aDocument.GetError()
                                          : "na řádku " + std::to_string(aDocument.GetErrorLine()) + ", " + where + ": " +
                                                parseReason(aDocument.GetErrorReason())));
        }
        const CXmlNode root = aDocument.GetDocumentElement();
        if (!root || root.GetName() != CString::FromUtf8(std::string(aRoot)))
            return refused("Soubor není " + aWhat + ".");
        const std::optional<CString> version = root.GetAttribute("version");
        if (version && *version != CString::FromUtf8(std::string(aVersion)))
            return refused("Soubor zapsala jiná verze programu (verze databáze " + version->ToUtf8() +
                           "); tato verze zná jen verzi " + std::string(aVersion) + ".");
        std::vector<std::string> errors;
        if (!schema.Validate(aDocument, &errors))
            return refused("Soubor neodpovídá schématu " + aSchema.filename().string() +
                           (errors.empty() ? std::string(".") : ": " + errors.front()));
        return true;
    }
    catch (const CException& e)
    {
        return refused(FailureReason(e));
    }
}
