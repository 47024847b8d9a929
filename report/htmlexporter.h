// Writes a report model as HTML: one file per document, the document's formats as an inline
// style sheet, paragraphs as preformatted blocks of styled spans, tables with a class per cell,
// images referring to their picture files. The HTML is also what the PDF conversion reads.
#pragma once

#include "platform/cstr.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ZEBReports::DataModel
{
class CReportProject;
class CReportDocument;
}

namespace ZEBReports::Export
{
/// Base of the report's exporters.
class IReportExporter
{
public:
    virtual ~IReportExporter() = default;
};

class CReportHtmlExporter : public IReportExporter
{
public:
    /// Writes every document of aProject to aFolder / (project name + ".html"); with several
    /// documents the last one remains. The project stays the caller's. True when every file
    /// was written; aFailures, when given, receives a line per file that was not.
    bool Export(const std::filesystem::path& aFolder, const DataModel::CReportProject& aProject,
                std::vector<std::string>* aFailures = nullptr);

    /// The style sheet of a document: one rule per format, in name order.
    static CString BuildStyleSheet(const DataModel::CReportDocument& aDocument);
};

/// Writes the page aFrom, exported for the project aOldName, as aTo for the project aNewName:
/// its title, the first run of its body that holds the project's name alone (the template
/// names the project before any other value) and every picture reference into
/// "<aOldName>_files/" name the new project. The pictures are the caller's to carry. False
/// when aFrom cannot be read as a page or aTo cannot be written.
bool RenameReportPage(const std::filesystem::path& aFrom, const std::filesystem::path& aTo, const CString& aOldName,
                      const CString& aNewName);
} // namespace ZEBReports::Export
