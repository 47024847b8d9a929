// The report template's loader. The template ("report.xml") describes one report project of
// documents, one per language, each a page setup and a sequence of paragraphs, tables, images
// and conditional blocks; its text is literal or a placeholder id looked up in the parser's
// CReportData. The template is validated against the schema we ship beside it before it is
// read, and only the documents in a language that the data knows are kept.
//
// Template and schema are untrusted: they are parsed without network access or entity
// expansion, and every fault ends in a result code (with its message where one is defined),
// never in an exception.
#pragma once

#include "report/reportdata.h"

#include <filesystem>
#include <memory>

namespace ZEBReports::DataModel
{
class CReportProject;
}

namespace ZEBReports::XmlParser
{
/// Result codes of CReportParser::Load.
enum ReportLoadResult : int
{
    kLoadRead = 1,            ///< the template was read
    kLoadNoDocument = 2,      ///< no XML document could be made
    kLoadParseFailed = 3,     ///< the schema or the template is not well-formed (message shown)
    kLoadInvalid = -1,        ///< the template failed validation or holds a bad number (message shown)
    kLoadNoProject = 4,       ///< no "project" element
    kLoadNoFormats = 5,       ///< a kept document found no "formats" under "project"
    kLoadNoDocuments = 6,     ///< no "documents" element
    kLoadNoChildren = 7,      ///< a kept document has no "children"
};

class CReportParser
{
public:
    CReportParser();
    ~CReportParser();
    CReportParser(const CReportParser&) = delete;
    CReportParser& operator=(const CReportParser&) = delete;

    /// The placeholder values; owned by the parser, to be filled before Load.
    CReportData& GetData() { return *m_data; }

    /// Reads aTemplate, validated by aSchema, into aProject. The documents read before a
    /// failure stay in aProject, which owns them. Messages go through the program's prompt.
    int Load(const std::filesystem::path& aTemplate, const std::filesystem::path& aSchema,
             DataModel::CReportProject& aProject);

private:
    std::unique_ptr<CReportData> m_data;  ///< owned
};
} // namespace ZEBReports::XmlParser
