// The technical report as PDF: a report page of about 30 A4 pages (headings, text runs, tables
// with a wrapped cell and a picture per section) read and laid out, with its fonts embedded.
#include "pdftest.h"
#include "report/pdf/htmlreader.h"
#include "report/pdf/pdfwriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace
{
std::string reportPage(int aSections)
{
    const std::string rules = ".h1{font-weight: bold; color: #1F3A60; background-color: #FFFFFF; font-size: 18px}\n"
                              ".text{color: #000000; background-color: #FFFFFF; font-size: 13px}\n"
                              ".head{font-weight: bold; color: #000000; background-color: #E4E8F0; font-size: 12px}\n";
    std::string body;
    for (int s = 0; s < aSections; ++s)
    {
        body += "<p align=\"left\">\n<pre><span class=\"h1\">Výsledky pro ochlazovací křivku " + std::to_string(s) +
                "</span></pre></p>\n";
        for (int p = 0; p < 12; ++p)
            body += "<p align=\"left\">\n<pre><span class=\"text\">Tvrdost po kalení a popouštění, zbytkový austenit "
                    "</span><span class=\"text\">" + std::to_string(p) + " °C</span></pre></p>\n";
        body += "<table border=\"1\" style=\"border-style: solid; border-color: #000000\" width=\"100%\">\n";
        for (int r = 0; r < 4; ++r)
        {
            body += "<tr>\n";
            for (int c = 0; c < 4; ++c)
                body += std::string("<td class=\"") + (r == 0 ? "head" : "text") +
                        "\" width=\"25%\" height=\"0\" style=\"text-align: center\">\n" +
                        (c == 3 ? "Austenitizační teplota a doba výdrže na teplotě" : "860.0") + "</td>\n";
            body += "</tr>\n";
        }
        body += "</table>\n<img src=\"p_files/graf.png\" style=\"margin: 5px\">";
    }
    return ReportPage(rules, body);
}

void BM_ConvertReportOf30Pages(benchmark::State& aState)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalorix_bench_pdf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    WritePng(folder / "graf.png", 800, 500);
    const std::string page = reportPage(45);
    int pages = 0;
    for (auto _ : aState)
    {
        ZEBReports::Pdf::CHtmlReader reader;
        reader.SetHtml(page);
        reader.ReadElements(folder);
        ZEBReports::Pdf::CPdfWriter writer(folder / "report.pdf", 12, 30);
        writer.SetScales(45, 45);
        writer.Write(reader, reader.GetStyleRules());
        pages = writer.PageCount();
    }
    aState.counters["pages"] = pages;
    aState.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "report.pdf"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConvertReportOf30Pages)->Unit(benchmark::kMillisecond);
} // namespace
