// The report page as a PDF file: reads the HTML page the builder wrote and lays it out with the
// PDF writer. Failures are shown to the user through the prompts, one message each.
#pragma once

#include <filesystem>

/// Converts the report page aHtml, whose pictures lie in aFilesFolder (looked up there by file
/// name), into aPdf. Shows 20105 for a page that is no text, 20106 for a page that cannot be
/// read, 20104 for a page without style block, 20107 with the writer's text and aPdf when the
/// PDF cannot be made. True when aPdf was written; a failure leaves aPdf as it was.
bool ConvertHtmlToPdf(const std::filesystem::path& aHtml, const std::filesystem::path& aFilesFolder,
                      const std::filesystem::path& aPdf);
