// The command that saves the technical report as a PDF file.
#include "platform/prompt.h"
#include "project/document.h"

namespace
{
constexpr std::uint32_t kNoReport = 20101;       // no entries and no report page
constexpr std::uint32_t kPdfNotSaved = 30035;    // "… nebyla uložena jako PDF: … „%s“ patří jinému projektu …"
} // namespace

void CDurenoxDoc::OnSaveTechnicalReport()
{
    const CString name = ReportProjectName();
    SFileRequest request;
    request.fileName = name + L".pdf";
    request.filters = {{L"Soubor PDF", L"*.pdf"}};
    // Only this project's own report folder is offered: a PDF saved there belongs to its report.
    std::error_code error;
    const std::filesystem::path own = m_report.Folder();
    request.folder = !own.empty() && std::filesystem::is_directory(own, error) &&
                             m_report.Owner(m_pathName) == ReportOwner::Own
                         ? own
                         : GetReportsFolder();
    // The picker gives every name ".pdf" (a name of another type keeps its own before it).
    const std::optional<std::filesystem::path> chosen = PickSaveFile(prompt(), request, ".pdf");
    if (!chosen)
        return;

    IProjectReport* report = builder();
    if (!report)
        return;
    CReportSettings& settings = ReportSettings();
    // The page is written first where the entries changed since the project opened, or where
    // they are known and the page is missing.
    if (settings.changed || (!settings.IsEmpty() && !HasOwnReportPage()))
    {
        if (!mayWriteReport(kPdfNotSaved))
            return;
        // A page that could not be written has been told; an older page is not converted.
        const bool written = report->Generate();
        settings.reportExists = reportExists = HasOwnReportPage();
        if (!written)
            return;
    }
    else if (!settings.reportExists || !HasOwnReportPage())
    {
        // Another project's page under this name is no report of this project's.
        showMessage(kNoReport, PromptIcon::Information);
        return;
    }
    // A conversion that fails has told the user why.
    report->SaveAsPdf(*chosen);
}
