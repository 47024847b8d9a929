// The command that saves the technical report as a PDF file.
#include "platform/prompt.h"
#include "project/document.h"

#include <algorithm>
#include <cerrno>
#include <cctype>

namespace
{
constexpr std::uint32_t kNoReport = 20101;       // no entries and no report page
constexpr std::uint32_t kNotPdfName = 20102;     // "… %s nekončí příponou .pdf."
constexpr std::uint32_t kPdfFailed = 20108;      // "pdf failed: %d"
constexpr std::uint32_t kPdfNotSaved = 30035;    // "… nebyla uložena jako PDF: … „%s“ patří jinému projektu …"

/// True for a file name ending in ".pdf" in any case.
bool isPdfName(const std::filesystem::path& aPath)
{
    std::string extension = aPath.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return extension == ".pdf";
}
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
    // A name of another type is refused before anything is asked about it or written.
    const auto pdfName = [this](const std::filesystem::path& aPath) {
        if (isPdfName(aPath))
            return true;
        showMessage(kNotPdfName, PromptIcon::Warning, {PathText(aPath.filename())});
        return false;
    };
    const std::optional<std::filesystem::path> chosen = PickSaveFile(prompt(), request, ".pdf", pdfName);
    if (!chosen)
        return;

    IProjectReport* report = builder();
    if (!report)
        return;
    CReportSettings& settings = ReportSettings();
    if (!settings.IsEmpty())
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
    errno = 0;
    if (!report->SaveAsPdf(*chosen))
        showMessage(kPdfFailed, PromptIcon::Error, {CString(std::to_wstring(errno))});
}
