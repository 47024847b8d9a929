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

std::filesystem::path pathOf(const CString& aText)
{
    const std::string utf8 = aText.ToUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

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
    std::error_code error;
    const std::filesystem::path own = m_reportsFolder / pathOf(name);
    request.folder = !name.IsEmpty() && std::filesystem::is_directory(own, error) ? own : m_reportsFolder;
    // A name of another type is refused before anything is asked about it or written.
    const auto pdfName = [this](const std::filesystem::path& aPath) {
        if (isPdfName(aPath))
            return true;
        showMessage(kNotPdfName, PromptIcon::Warning, {CString::FromUtf8(aPath.filename().string())});
        return false;
    };
    const std::optional<std::filesystem::path> chosen = PickSaveFile(prompt(), request, ".pdf", pdfName);
    if (!chosen)
        return;

    if (!reportBuilder)
        reportBuilder = CreateReportBuilder();
    if (!reportBuilder)
        return;
    CReportSettings& settings = ReportSettings();
    if (!settings.IsEmpty())
    {
        // A page that could not be written has been told; an older page is not converted.
        const bool written = reportBuilder->Generate();
        CString    page = name;
        settings.reportExists = reportExists = FindReportHtml(page);
        if (!written)
            return;
    }
    else
    {
        CString page = name;
        if (!settings.reportExists || !FindReportHtml(page))
        {
            showMessage(kNoReport, PromptIcon::Information);
            return;
        }
    }
    errno = 0;
    if (!reportBuilder->SaveAsPdf(*chosen))
        showMessage(kPdfFailed, PromptIcon::Error, {CString(std::to_wstring(errno))});
}
