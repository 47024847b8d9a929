// Writes a report model as HTML: one file per document, the document's formats as an inline
// style sheet, paragraphs as preformatted blocks of styled spans, tables with a class per cell,
// images referring to their picture files. The HTML is also what the PDF conversion reads.
#pragma once

#include "platform/cstr.h"

#include <filesystem>
#include <optional>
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

/// The reference a page holds to the file aFile of its pictures folder aFilesFolder, beside
/// the page: the relative URL of the two names (RelativeUrl), so that whatever characters they
/// hold ("#", "?", "%", blanks, letters beyond ASCII) it names that file. Written into the page
/// HTML-escaped, as every attribute value.
CString PictureReference(const CString& aFilesFolder, const CString& aFile);
/// The file of its pictures folder that the reference aReference names, and that folder, as
/// PictureReference made them (HTML-escaping undone first); a reference of a page written
/// before names were encoded, the names as they stand, reads the same. Nothing when it is no
/// reference of two names.
struct SPictureReference
{
    CString filesFolder;
    CString file;
};
std::optional<SPictureReference> ReadPictureReference(const CString& aReference);

/// Writes the page aFrom, exported for the project aOldName, as aTo for the project aNewName:
/// its title, the first run of its body that holds the project's name alone (the template
/// names the project before any other value) and every picture reference into
/// "<aOldName>_files" name the new project. The pictures are the caller's to carry. False
/// when aFrom cannot be read as a page or aTo cannot be written.
bool RenameReportPage(const std::filesystem::path& aFrom, const std::filesystem::path& aTo, const CString& aOldName,
                      const CString& aNewName);
} // namespace ZEBReports::Export
