// Validation of a document against an XML schema (XSD) that the program ships. Only the schema
// given here counts: a schema that the document itself names (xsi:schemaLocation) is ignored.
#pragma once

#include "femfiles/xml/xmldocument.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct _xmlSchema;

class CXmlSchema
{
public:
    CXmlSchema() = default;
    ~CXmlSchema();
    CXmlSchema(const CXmlSchema&) = delete;
    CXmlSchema& operator=(const CXmlSchema&) = delete;

    /// Reads and compiles a schema file. False when it cannot be read or is not a valid
    /// schema (GetError says why).
    bool Load(const std::filesystem::path& aPath);
    bool IsLoaded() const { return m_schema != nullptr; }
    const std::string& GetError() const { return m_error; }

    /// True when aDocument is valid. aErrors, when given, receives one line per violation;
    /// aCode, when given, the validator's code (0 when valid, -1 when it could not run).
    /// A schema that is not loaded or an empty document is never valid.
    bool Validate(const CXmlDocument& aDocument, std::vector<std::string>* aErrors = nullptr,
                  int* aCode = nullptr) const;

private:
    void free();

    CXmlDocument m_document;          ///< the schema's own text; the compiled schema points into it
    _xmlSchema*  m_schema = nullptr;  ///< owned
    std::string  m_error;
};

/// The rule every database file of the program is read by, for the text aXml of a file (or of
/// what a write would put in its place, read back before it replaces the file): its root
/// element aRoot, of version aVersion where it names one (a later version may hold what this
/// one cannot write back: such a file does not read), valid against the schema aSchema. False,
/// with aWhy saying why in the user's words (aWhat: what the file should be, "databáze
/// křivek"), when the schema cannot be read, the text is empty or not well-formed (said with
/// the line and the entry, an element aEntry, where it falls in one), has another root or
/// version, or is not valid.
bool ReadDatabaseText(std::string_view aXml, const std::filesystem::path& aSchema, std::string_view aRoot,
                      std::string_view aEntry, std::string_view aVersion, const std::string& aWhat,
                      CXmlDocument& aDocument, std::string& aWhy);
