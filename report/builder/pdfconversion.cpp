#include "report/builder/pdfconversion.h"

#include "platform/prompt.h"
#include "report/builder/reportbuilder.h"
#include "report/pdf/htmlreader.h"
#include "report/pdf/pdfwriter.h"

#include <cstdio>

namespace
{
constexpr std::uint32_t kNoStyleBlock = 20104;    // "css"
constexpr std::uint32_t kPageNotText = 20105;     // "buffer"
constexpr std::uint32_t kPageNotParsed = 20106;   // "parsing >> %s"
constexpr std::uint32_t kPdfNotWritten = 20107;   // "%s %s"

/// The size of the page in the PDF: 12 points scaled, a page ending 30 points above its
/// bottom, text and pictures at 45 %.
constexpr float kBaseFontSize = 12;
constexpr int   kBottomLimit = 30;
constexpr int   kScale = 45;

CString utf8Text(const std::string& aText)
{
    return CString::FromUtf8(aText);
}

void show(std::uint32_t aId, std::vector<CString> aArgs = {})
{
    Prompts().Prompt(aId, PromptButtons::Ok, PromptIcon::Error, std::move(aArgs));
}
} // namespace

bool ConvertHtmlToPdf(const std::filesystem::path& aHtml, const std::filesystem::path& aFilesFolder,
                      const std::filesystem::path& aPdf)
{
    using namespace ZEBReports::Pdf;
    CHtmlReader reader;
    try
    {
        reader.Load(aHtml);
    }
    catch (const CHtmlParseError& e)
    {
        std::fprintf(stderr, "kalorix: %s\n", e.what());
        show(kPageNotText);
        return false;
    }
    try
    {
        reader.ReadElements(aFilesFolder);
    }
    catch (const CHtmlParseError& e)
    {
        show(kPageNotParsed, {utf8Text(std::string(e.what()).substr(0, 300))});
        return false;
    }
    std::vector<std::string> rules;
    try
    {
        rules = reader.GetStyleRules();
    }
    catch (const CHtmlStyleError&)
    {
        show(kNoStyleBlock);
        return false;
    }
    try
    {
        CPdfWriter writer(aPdf, kBaseFontSize, kBottomLimit);
        writer.SetScales(kScale, kScale);
        writer.Write(reader, std::move(rules));
    }
    catch (const CPdfError& e)
    {
        std::fprintf(stderr, "kalorix: %s: %s\n", aPdf.string().c_str(), e.Detail().c_str());
        // A picture refused is named below the message, so that the user knows which.
        SPromptRequest request;
        request.id = kPdfNotWritten;
        request.args = {utf8Text(e.what()), utf8Text(aPdf.string())};
        request.icon = PromptIcon::Error;
        if (!e.Refused().empty())
            request.reason = utf8Text(e.Detail());
        Prompts().Prompt(request);
        return false;
    }
    return true;
}

bool CReportBuilder::SaveAsPdf(const std::filesystem::path& aPdf)
{
    // The pictures folder is the folder of every picture path.
    return ConvertHtmlToPdf(GetReportPath(), GetImagePath(CString()).parent_path(), aPdf);
}
