// Saving the technical report as PDF: the command's failures with scripted prompts, and the
// real thing, a project's report from the shipped template converted and read back with
// poppler, its pictures within the page and no border through its text (its pages rendered
// into $KALORIX_SCREENSHOTS when set). Damaged copies of the real
// page end in a message, never in a crash.
#include "app/core/appsettings.h"
#include "fakepictures.h"
#include "pdftest.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/resultwindows.h"
#include "report/builder/pdfconversion.h"
#include "report/builder/reportbuilder.h"
#include "report/pdf/htmlreader.h"
#include "reportfixture.h"
#include "reportproject.h"
#include "reporttest.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace
{
const fs::path kTemplates = fs::path(KALORIX_SOURCE_DATA) / "report";

class SaveReportPdf : public ReportDocumentTest
{
protected:
    void SetUp() override
    {
        ReportDocumentTest::SetUp();
        SetUpReportProject(m_doc, m_pictures, m_root / "Reports", m_prompt);
        ShowInFakeWindows(m_doc, m_pictures);
    }
    fs::path page() const { return m_root / "Reports" / "tyč" / "tyč.html"; }
    fs::path files() const { return m_root / "Reports" / "tyč" / "tyč_files"; }
    /// The command with aFile chosen; the messages it showed.
    std::vector<std::uint32_t> save(const fs::path& aFile)
    {
        m_prompt.m_shown.clear();
        m_prompt.m_files.push_back(aFile);
        m_doc.OnSaveTechnicalReport();
        return m_prompt.ShownIds();
    }
    /// Entries of every kind the fake pictures give, and the page generated.
    void addEntries()
    {
        for (ResultViewKind kind : {ResultViewKind::CurveResult, ResultViewKind::CycleResult, ResultViewKind::BodyCut,
                                    ResultViewKind::Root})
            m_doc.OnAddReportEntry(kind);
    }

};

TEST_F(SaveReportPdf, FailuresOfTheCommand)
{
    const fs::path pdf = m_root / "Zprava.pdf";
    // Cancelled: nothing.
    m_doc.OnSaveTechnicalReport();
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    // No entries and no page.
    EXPECT_EQ(save(pdf), (std::vector<std::uint32_t>{20101}));
    EXPECT_FALSE(fs::exists(pdf));

    addEntries();
    EXPECT_TRUE(save(m_root / "report.txt").empty());  // written as report.txt.pdf
    EXPECT_FALSE(fs::exists(m_root / "report.txt"));
    EXPECT_TRUE(save(m_root / "report.PDF").empty());
    EXPECT_TRUE(fs::exists(m_root / "report.PDF"));

    // A picture that cannot be read: the writer's message with the path, and no other.
    ASSERT_FALSE(fs::is_empty(files()));
    for (const auto& entry : fs::directory_iterator(files()))
        std::ofstream(entry.path(), std::ios::binary) << "no picture";
    m_doc.ReportSettings().Reset();  // the page as it stands is converted
    EXPECT_EQ(save(pdf), (std::vector<std::uint32_t>{20107}));
    EXPECT_EQ(m_prompt.m_shown[0].args.at(0), CString(L"Chyba pri prevodu z Html do Pdf!"));
    EXPECT_FALSE(fs::exists(pdf));

    // A page without its style block.
    std::string text = ReadUtf16File(page());
    text.erase(text.find("<style"), text.find("</style>") + 8 - text.find("<style"));
    WriteUtf16(page(), text);
    EXPECT_EQ(save(pdf), (std::vector<std::uint32_t>{20104}));
    EXPECT_FALSE(fs::exists(pdf));
}

// The picker asks about the PDF that will be written: a name that does not end with ".pdf"
// gets it, and a file of the name as typed stays as it was.
TEST_F(SaveReportPdf, TheQuestionIsAboutThePdfWritten)
{
    addEntries();
    EXPECT_TRUE(save(m_root / "Zpráva").empty());
    ASSERT_TRUE(fs::exists(m_root / "Zpráva.pdf"));
    EXPECT_FALSE(fs::exists(m_root / "Zpráva"));

    std::ofstream(m_root / "Zpráva.pdf", std::ios::binary) << "old";
    EXPECT_EQ(save(m_root / "Zpráva"), std::vector<std::uint32_t>{ID_REPLACE_FILE});  // Enter: No
    EXPECT_EQ(m_prompt.m_shown[0].args.at(0), CString::FromUtf8((m_root / "Zpráva.pdf").string()));
    EXPECT_EQ(ReadBytes(m_root / "Zpráva.pdf"), (std::vector<unsigned char>{'o', 'l', 'd'}));

    std::ofstream(m_root / "report.txt") << "text";
    EXPECT_TRUE(save(m_root / "report.txt").empty());
    EXPECT_EQ(ReadBytes(m_root / "report.txt"), (std::vector<unsigned char>{'t', 'e', 'x', 't'}));
    EXPECT_TRUE(fs::exists(m_root / "report.txt.pdf"));
    std::ofstream(m_root / "Zpráva 1.5.pdf", std::ios::binary) << "old";
    EXPECT_EQ(save(m_root / "Zpráva 1.5"), std::vector<std::uint32_t>{ID_REPLACE_FILE});
    EXPECT_EQ(ReadBytes(m_root / "Zpráva 1.5.pdf"), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

TEST_F(SaveReportPdf, APageThatCannotBeWrittenEndsTheCommand)
{
    const fs::path pdf = m_root / "Zprava.pdf";
    addEntries();
    ASSERT_TRUE(save(pdf).empty());
    ASSERT_TRUE(m_doc.reportExists);
    fs::remove(pdf);
    fs::remove(page());
    fs::create_directories(page());  // a folder where the page should go
    m_doc.OnAddReportEntry(ResultViewKind::CurveResult);
    // The page's message alone: nothing is converted, and there is no report.
    EXPECT_EQ(save(pdf), (std::vector<std::uint32_t>{20004}));
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(m_doc.reportExists);
    EXPECT_FALSE(m_doc.ReportSettings().reportExists);
}

TEST_F(SaveReportPdf, AfterSaveAsANewEntryConvertsTheNewReport)
{
    ASSERT_TRUE(m_doc.OnSaveDocument(m_root / "tyč.dxs").ok);
    addEntries();
    ASSERT_TRUE(save(m_root / "old.pdf").empty());
    ASSERT_TRUE(m_doc.OnSaveDocument(m_root / "nová.dxs").ok);
    m_doc.OnAddReportEntry(ResultViewKind::CurveResult);
    ASSERT_TRUE(save(m_root / "new.pdf").empty());
    const std::string text = CommandOutput("pdftotext " + Quoted(m_root / "new.pdf") + " -");
    EXPECT_NE(text.find("nová"), std::string::npos) << text;
}

// Whatever the project is called, its PDF holds every picture its page refers to: the PDF
// reads the page's references as the relative URLs they are, also for pictures whose own names
// are encoded (the shape's "Válec").
TEST_F(SaveReportPdf, ThePdfHoldsEveryPictureWhateverTheProjectIsCalled)
{
    m_pictures.panes = {5};
    for (ResultViewKind kind : {ResultViewKind::CurveResult, ResultViewKind::CycleResult, ResultViewKind::BodyCut,
                                ResultViewKind::Mechanical})
        m_doc.OnAddReportEntry(kind);
    for (const std::string name : {"vzorek #3", "otázka?", "100% a %41", "Žluťoučký kůň", "R&D <1>"})
    {
        SCOPED_TRACE(name);
        auto named = [&name](const char* aEnding) {
            const std::string file = name + aEnding;
            return fs::path(std::u8string(file.begin(), file.end()));
        };
        ASSERT_TRUE(m_doc.OnSaveDocument(m_root / named(".dxs")).ok);
        const fs::path pdf = m_root / "zpráva.pdf";
        fs::remove(pdf);
        ASSERT_TRUE(save(pdf).empty());
        const auto references = ResolvedReferences(m_root / "Reports" / named("") / named(".html"));
        EXPECT_EQ(references.size(), 6u);
        for (const auto& [reference, file] : references)
            EXPECT_TRUE(fs::is_regular_file(file)) << reference;
        // Every picture, the shape's too (1 × 1 pixels, which pdfimages gives no resolution).
        const std::string list = CommandOutput("pdfimages -list " + Quoted(pdf));
        const std::regex  image("\\n\\s*\\d+\\s+\\d+\\s+image\\s");
        EXPECT_EQ(static_cast<std::size_t>(std::distance(std::sregex_iterator(list.begin(), list.end(), image),
                                                         std::sregex_iterator())),
                  references.size())
            << list;
        EXPECT_NE(CommandOutput("pdftotext " + Quoted(pdf) + " -").find(name), std::string::npos);
    }
}

TEST_F(SaveReportPdf, TheRealReportHoldsItsHeadingsAndDamagedCopiesFailCleanly)
{
    for (ReportSection section : {ReportSection::CoolingCurves, ReportSection::SingleCurveGraph,
                                  ReportSection::AllCurvesGraph, ReportSection::Cut, ReportSection::ActualTemperature})
        m_doc.ReportSettings().SetSection(section, true);
    addEntries();
    m_doc.reportBuilder->Generate();
    // Pictures of a size that shows on the page, and one as wide as a contour pane on a
    // screen.
    for (const auto& entry : fs::directory_iterator(files()))
        WritePng(entry.path(), entry.path().filename() == "MechAllCurves.png" ? 1396 : 800, 500);
    m_doc.ReportSettings().Reset();
    m_doc.ReportSettings().reportExists = true;
    const fs::path pdf = m_root / "tyč.pdf";
    ASSERT_TRUE(save(pdf).empty());

    // Every heading of the template that the page holds is in the PDF, Czech letters and all.
    const std::string html = ReadUtf16File(page());
    const std::vector<unsigned char> templateBytes = ReadBytes(kTemplates / "report.xml");
    const std::string xml(templateBytes.begin(), templateBytes.end());
    const std::string text = CommandOutput("pdftotext -raw " + Quoted(pdf) + " -");
    const std::regex heading("<text format=\"(title|h1|h2)\">([^<]+)</text>");
    int checked = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), heading); it != std::sregex_iterator(); ++it)
    {
        const std::string title = (*it)[2];
        if (html.find(">" + title + "<") == std::string::npos)
            continue;
        ++checked;
        EXPECT_NE(text.find(title), std::string::npos) << title;
    }
    EXPECT_GE(checked, 8);

    // poppler reads it without a warning, no border runs through a line of text, and every
    // picture fits between the margins of an A4 page.
    EXPECT_EQ(CommandErrors("pdftotext " + Quoted(pdf) + " -"), "");
    EXPECT_EQ(CommandErrors("pdffonts " + Quoted(pdf)), "");
    const std::vector<std::string> crossed = CrossedWords(pdf);
    EXPECT_TRUE(crossed.empty()) << crossed.size() << " words, the first " << crossed.front();
    const std::vector<double> widths = PdfPictureWidths(pdf);
    EXPECT_EQ(widths.size(), 5u);
    for (double width : widths)
        EXPECT_LE(width, 595.0 - 2 * 10 + 1) << width;
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        CommandOutput("pdftoppm -r 80 -png " + Quoted(pdf) + " " + Quoted(fs::path(folder) / "report-pdf"));

    // The page cut at every 97th byte (kept whole UTF-16 units, so that the scan is what is
    // tried): a PDF or a message, never a crash.
    const std::vector<unsigned char> bytes = ReadBytes(page());
    for (std::size_t cut = 97; cut < bytes.size(); cut += 97)
    {
        const fs::path copy = m_root / "cut.html";
        std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(cut - cut % 2));
        m_prompt.m_shown.clear();
        const bool written = ConvertHtmlToPdf(copy, files(), m_root / "cut.pdf");
        EXPECT_NE(written, !m_prompt.m_shown.empty()) << cut;
    }
}
} // namespace
