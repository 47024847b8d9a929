#include "femfiles/xml/xmlschema.h"

#include "femfiles/xml/xmlinternal.h"
#include "platform/file.h"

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

bool ReadDatabaseDocument(const std::filesystem::path& aFile, const std::filesystem::path& aSchema,
                          std::string_view aRoot, std::string_view aVersion, const std::string& aWhat,
                          CXmlDocument& aDocument, std::string& aWhy)
{
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadFileBytes(aFile);
    }
    catch (const CException& e)
    {
        aWhy = FailureReason(e);
        return false;
    }
    return ReadDatabaseText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), aSchema, aRoot,
                            aVersion, aWhat, aDocument, aWhy);
}

bool ReadDatabaseText(std::string_view aXml, const std::filesystem::path& aSchema, std::string_view aRoot,
                      std::string_view aVersion, const std::string& aWhat, CXmlDocument& aDocument, std::string& aWhy)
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
            return refused("Soubor není platné XML: " + aDocument.GetError());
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
