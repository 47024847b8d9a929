// The reader of the PDF conversion: the HTML writer's own pages read back, the scanning rules
// on small pages, and damaged pages that end in a failure, never in a crash.
#include "pdftest.h"
#include "report/htmlexporter.h"
#include "report/pdf/htmlreader.h"
#include "report/reportmodel.h"
#include "reporttest.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ZEBReports::DataModel;
using namespace ZEBReports::Pdf;

namespace
{
// The tests that read pictures compare e.src as a path and open nothing in this folder, so it need
// not exist.
const std::filesystem::path kFiles = "/reports/p/p_files";

/// The elements of aBody in a page with one rule: (tag, text, class) per element.
std::vector<std::vector<std::string>> elementsOf(const std::string& aBody)
{
    CHtmlReader reader;
    reader.SetHtml(ReportPage(".f{font-size: 12px}\n", aBody));
    reader.ReadElements(kFiles);
    std::vector<std::vector<std::string>> out;
    // The page around aBody yields elements of its own, such as <html> and <body>, and they are
    // dropped here so that expected rows hold what aBody adds. The blank in "<p " matters: a bare
    // <p> does not match it.
    for (const CHtmlElement& e : reader.Elements())
        if (e.tag == "<span" || e.tag == "<p " || e.tag == "</p>")
            out.push_back({e.tag, e.text, e.cls});
    return out;
}

// Adds nothing to ReportFolder and gives the suite its name. Tests that need m_root or write() use
// it; those that hand a page over in memory are plain tests of HtmlReaderRules.
class HtmlReader : public ReportFolder
{
};

TEST_F(HtmlReader, ThePagesOfTheHtmlWriterReadBackInDocumentOrder)
{
    // The project's name comes back twice: as the file p.html and as the text of the <title>
    // element.
    CReportProject project{L"p"};
    auto doc = std::make_unique<CReportDocument>();
    // t1 is added before t on purpose: the style rules are expected as .t, then .t1, so the order
    // of adding does not show in the page.
    for (const wchar_t* name : {L"t1", L"t"})
    {
        auto format = std::make_unique<CReportFormat>();
        format->name = name;
        doc->AddFormat(std::move(format));
    }
    doc->project = &project;
    auto paragraph = std::make_unique<CReportParagraph>();
    // The texts are markup already, so entities stand in the page as written here and the reader
    // decodes them. "&#10;&#13;" comes back as a single "\n".
    for (const wchar_t* text : {L"Kalení", L"&#32;", L"a &lt; b &amp; c", L"&#10;&#13;"})
    {
        auto run = std::make_unique<CReportText>();
        // The pointer is taken while the local still owns the paragraph. Moving the unique_ptr
        // into the document later leaves the object where it is, so the pointer holds; get() after
        // that move would give null.
        run->container = paragraph.get();
        run->text = text;
        run->SetFormat(L"t1");
        paragraph->runs.push_back(std::move(run));
    }
    doc->children.push_back(std::move(paragraph));
    auto table = std::make_unique<CReportTable>();
    table->border = 1;
    table->width = 100;
    table->style = L"double";
    // Two columns and one row, but a cell is set at (0, 1) alone. Slot (0, 0) stays empty to show
    // that the reader still counts it and gives it no values of the cell beside it.
    table->AddColumn();
    table->AddColumn();
    table->AddRow();
    auto cell = std::make_unique<CReportCell>();
    cell->container = table.get();
    cell->text = L"Zbytkový austenit";
    cell->width = 60;
    cell->alignment = kAlignRight;
    cell->SetFormat(L"t");
    table->SetCell(0, 1, std::move(cell));
    doc->children.push_back(std::move(table));
    auto image = std::make_unique<CReportImage>();
    image->SetPath(L"p_files/Tvrdost.png");
    doc->children.push_back(std::move(image));
    project.documents.push_back(std::move(doc));
    ASSERT_TRUE(ZEBReports::Export::CReportHtmlExporter().Export(m_root, project));

    CHtmlReader reader;
    reader.Load(m_root / "p.html");
    reader.ReadElements(kFiles);
    std::vector<std::string> tags;
    for (const CHtmlElement& e : reader.Elements())
        tags.push_back(e.tag);
    // The indices below count along this list: 2 is the title, 5 to 8 the four runs, 10 the table
    // and 11 the picture. A table is one element; its rows and cells hang on its table pointer,
    // not in the list.
    EXPECT_EQ(tags, (std::vector<std::string>{"<html>", "<head>", "<title>", "<body>", "<p ", "<span", "<span",
                                              "<span", "<span", "</p>", "<table", "<img"}));
    const auto& e = reader.Elements();
    const std::vector<std::string> texts = {e[5].text, e[6].text, e[7].text, e[8].text};
    EXPECT_EQ(texts, (std::vector<std::string>{"Kalení", " ", "a < b & c", "\n"}));
    EXPECT_EQ(e[5].cls, "t1");
    EXPECT_TRUE(e[5].hasClass);
    EXPECT_EQ(e[2].text, "p");

    const CHtmlTable& read = *e[10].table;
    EXPECT_EQ(read.width, "100%");
    EXPECT_EQ(read.border, "1");
    EXPECT_EQ(read.style, "border-style: double; border-color: #000000");
    // The sizes are asserted, not expected, because the lines below index into the rows and would
    // run past the end.
    ASSERT_EQ(read.rows.size(), 1u);
    ASSERT_EQ(read.rows[0].size(), 2u);
    // The empty slot takes nothing of its neighbour.
    EXPECT_EQ(read.rows[0][0].cls, "");
    EXPECT_EQ(read.rows[0][0].width, "");
    const CHtmlCell& filled = read.rows[0][1];
    EXPECT_EQ(filled.cls, "t");
    // The number 60 set on the cell comes back as a percentage, while the height, which was not
    // set, reads "0".
    EXPECT_EQ(filled.width, "60%");
    EXPECT_EQ(filled.height, "0");
    EXPECT_EQ(filled.style, "text-align: right");
    EXPECT_EQ(filled.text, "Zbytkový austenit");
    EXPECT_EQ(e[11].src, kFiles / "Tvrdost.png");

    const std::vector<std::string> rules = reader.GetStyleRules();
    ASSERT_EQ(rules.size(), 2u);
    // The brace belongs to the prefix: ".t" alone would match ".t1{" as well and hide a wrong
    // order.
    EXPECT_TRUE(rules[0].starts_with(".t{") && rules[0].ends_with("}")) << rules[0];
    EXPECT_TRUE(rules[1].starts_with(".t1{") && rules[1].ends_with("}")) << rules[1];
}

TEST(HtmlReaderRules, ScanningCases)
{
    using Rows = std::vector<std::vector<std::string>>;
    // Expected rows are {tag, text, class}. Text is parted at its line breaks, and each part keeps
    // the class: "a\n\nb" gives "a", "\n", "\n", "b", all of class f, and "\r\n" counts as one
    // break. "&amp;#32;" becomes "&#32;" and stops there; a second decoding would turn it into a
    // blank.
    const struct
    {
        const char* what;
        const char* body;
        Rows        expected;
    } cases[] = {
        {"a paragraph without attributes is no paragraph; its end is, with the text after it",
         "<p>x</p>y", {{"</p>", "y", ""}}},
        {"blank text is no text", "<span class=\"f\">  </span>", {{"<span", "", "f"}}},
        // The page's line breaks are joined away, a span's own are its text's lines: a run
        // each, with a line break's run between them.
        {"a note's lines stay lines",
         "<p align=\"left\">\n<pre><span class=\"f\">2 h na 550 °C\r\nvzduch</span>\n</pre></p>\n",
         {{"<p ", "", ""}, {"<span", "2 h na 550 °C", "f"}, {"<span", "\n", "f"}, {"<span", "vzduch", "f"},
          {"</p>", "", ""}}},
        {"a blank line of a note, and a line break alone", "<span class=\"f\">a\n\nb</span><span>\n</span>",
         {{"<span", "a", "f"}, {"<span", "\n", "f"}, {"<span", "\n", "f"}, {"<span", "b", "f"}, {"<span", "\n", ""}}},
        {"a line break among blanks is a line break", "<span class=\"f\"> \n </span>", {{"<span", "\n", "f"}}},
        {"a span's tag over two lines", "<span\n class=\"f\">x</span>", {{"<span", "x", "f"}}},
        {"Czech letters alone are text", "<span class=\"f\">č</span>", {{"<span", "č", "f"}}},
        {"a class far from the tag's start is not the span's", "<span id=\"abcdef\" class=\"f\">x</span>",
         {{"<span", "x", ""}}},
        {"a > inside a value does not end the tag", "<span class=\"f\" title=\"a>b\">x</span>", {{"<span", "x", "f"}}},
        {"entities decode once", "<span class=\"f\">&amp;#32;&quot;</span>", {{"<span", "&#32;\"", "f"}}},
        {"a paragraph's runs in order", "<p align=\"left\"><pre><span class=\"f\">a</span><span>b</span></pre></p>",
         {{"<p ", "", ""}, {"<span", "a", "f"}, {"<span", "b", ""}, {"</p>", "", ""}}},
    };
    // Whole lists are compared, so a surplus, missing or misplaced element fails a case as much as
    // a wrong text.
    for (const auto& c : cases)
        EXPECT_EQ(elementsOf(c.body), c.expected) << c.what;
}

// A picture's reference is a relative URL: its file name is decoded, one of a page written
// before names were encoded reads as it stands, and a name that decodes to another folder
// names no file.
TEST(HtmlReaderRules, PictureReferencesAreRelativeUrls)
{
    // The folder in src is ignored and the last segment is looked up in kFiles. The split at "/"
    // comes before the decoding: "..%2F..%2Fetc%2Fx.png" is one segment, decodes to a name with
    // separators and gives an empty path. A % without two hex digits after it stays, as in
    // "100%.png".
    const struct
    {
        const char* src;
        const char* file;  ///< in the pictures folder; empty: none
    } cases[] = {
        {"vzorek%20%233_files/MechAllCurves.png", "MechAllCurves.png"},
        {"ty%C4%8D_files/V%C3%A1lec.png", "Válec.png"},
        {"R%26D%20%3C1%3E_files/a%25b%3F%23.png", "a%b?#.png"},
        {"vzorek #3_files/Válec.png", "Válec.png"},
        {"R&amp;D &lt;1&gt;_files/x.png", "x.png"},
        {"50%_files/100%.png", "100%.png"},
        {"p_files/%zz%4", "%zz%4"},
        {"p_files/..%2F..%2Fetc%2Fx.png", ""},
        {"p_files/..%5Cx.png", ""},
        {"p_files/%2E%2E", ""},
        {"p_files/a%00b.png", ""},
    };
    for (const auto& c : cases)
    {
        CHtmlReader reader;
        reader.SetHtml(ReportPage("", std::string("<img src=\"") + c.src + "\">"));
        reader.ReadElements(kFiles);
        // The page's own elements come before the picture, so it is searched for by tag and not
        // taken by position.
        const auto image = std::find_if(reader.Elements().begin(), reader.Elements().end(),
                                        [](const CHtmlElement& e) { return e.tag == "<img"; });
        // The element must be there even where the name is refused: a bad reference empties src
        // but does not remove the picture from the list.
        ASSERT_NE(image, reader.Elements().end()) << c.src;
        const std::string file = c.file;
        // The expected name is UTF-8. A path made from plain char would be read in the platform's
        // narrow encoding, which could spoil "Válec.png"; char8_t fixes the encoding.
        EXPECT_EQ(image->src, file.empty() ? std::filesystem::path()
                                           : kFiles / std::filesystem::path(std::u8string(file.begin(), file.end())))
            << c.src;
    }
}

TEST(HtmlReaderRules, TablesPicturesAndStyleRules)
{
    CHtmlReader reader;
    // The picture stands between two tables of different shape, so a table that ran on past its
    // own end would show in the count or in the rows.
    reader.SetHtml(ReportPage(".a{font-size: 12px}\n.b{color: #FF8000}\n.c{}\n",
                              "<table width=\"50%\"><tr><td>1</td></tr></table><img src=\"../../etc/x.png\">"
                              "<table width=\"100%\"><tr><td>2</td><td>3</td></tr><tr><td>4</td></tr></table>"));
    reader.ReadElements(kFiles);
    std::vector<const CHtmlTable*> tables;
    for (const CHtmlElement& e : reader.Elements())
    {
        // The pointer is null for elements that are not tables, so it serves as the test for one.
        if (e.table)
            tables.push_back(e.table);
        if (e.tag == "<img")
        {
            EXPECT_EQ(e.src, kFiles / "x.png");  // a reference reaches no other folder
        }
    }
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->width, "50%");
    EXPECT_EQ(tables[1]->rows.size(), 2u);
    EXPECT_EQ(tables[1]->rows[0][1].text, "3");
    const std::vector<std::string> rules = reader.GetStyleRules();
    // The rule with an empty body, ".c{}", counts like the others.
    ASSERT_EQ(rules.size(), 3u);
    for (const std::string& rule : rules)
        EXPECT_TRUE(rule.ends_with("}")) << rule;
}

TEST(HtmlReaderRules, DamagedPagesFail)
{
    const struct
    {
        const char* what;
        // A std::string and not a pointer, because ReportPage builds some of the pages on the spot
        // and the case has to keep them.
        std::string page;
        bool        style;  ///< the style block fails, else the elements
    } cases[] = {
        {"a tag without its end", "<html><style>.f{}</style><body><span class=\"f\"", false},
        {"a value without its quote", ReportPage("", "<img src=\"a.png>"), false},
        {"a table without its end", ReportPage("", "<table><tr><td>1</td></tr>"), false},
        {"a row without its end", ReportPage("", "<table><tr><td>1</td></table>"), false},
        {"no style block", "<html><body><span class=\"f\">x</span></body></html>", true},
        {"a style block without its end", "<html><style>.f{}", true},
    };
    for (const auto& c : cases)
    {
        CHtmlReader reader;
        reader.SetHtml(c.page);
        if (c.style)
        {
            // A missing or open style block does not disturb the elements. The two steps fail
            // apart, each with its own exception type, and a caller has to expect both.
            EXPECT_NO_THROW(reader.ReadElements(kFiles)) << c.what;
            EXPECT_THROW(reader.GetStyleRules(), CHtmlStyleError) << c.what;
        }
        else
            EXPECT_THROW(reader.ReadElements(kFiles), CHtmlParseError) << c.what;
    }
}

TEST_F(HtmlReader, AFileThatCannotBeReadIsAnEmptyPageAndOddBytesAreNoText)
{
    CHtmlReader reader;
    // A missing file raises nothing here. The page is just empty, and the failure shows up when
    // the style rules are asked for.
    reader.Load(m_root / "missing.html");
    EXPECT_TRUE(reader.Html().empty());
    EXPECT_THROW(reader.GetStyleRules(), CHtmlStyleError);
    // Here Load itself throws, before any elements are read.
    EXPECT_THROW(reader.Load(write("odd.html", "abc")), CHtmlParseError);
}
} // namespace

namespace
{
TEST_F(HtmlReader, ARealReportCutAtEvery97thByteGivesElementsOrAFailure)
{
    // The shipped template's report of a small project, as the builder wrote it.
    const std::vector<unsigned char> bytes = ReadBytes(std::filesystem::path(KALORIX_TEST_DATA) / "report" /
                                                       "real-report.html");
    // More than 10000 bytes means at least 104 cuts, and an empty or stunted data file cannot pass
    // unnoticed.
    ASSERT_GT(bytes.size(), 10000u);
    int read = 0;
    int failed = 0;
    // The bound lets the last step reach or pass the end, where min trims it to the whole file.
    // With 200 bytes the cuts are 97, 194 and 291, and the last one reads all 200.
    for (std::size_t cut = 97; cut <= bytes.size() + 96; cut += 97)
    {
        const std::size_t size = std::min(cut, bytes.size());
        const std::filesystem::path copy = write("cut.html", std::string(bytes.begin(), bytes.begin() + static_cast<long>(size)));
        CHtmlReader reader;
        // A cut counts as read when all three steps pass. The two handlers name the permitted
        // failures; an exception of another type leaves the test and fails it.
        try
        {
            reader.Load(copy);
            reader.ReadElements(kFiles);
            reader.GetStyleRules();
            ++read;
        }
        catch (const CHtmlParseError&)
        {
            ++failed;
        }
        catch (const CHtmlStyleError&)
        {
            ++failed;
        }
    }
    // Both outcomes must occur, so a reader that refuses every page fails here, and so does one
    // that accepts every stump.
    EXPECT_GT(read, 0);
    EXPECT_GT(failed, 0);
}
} // namespace
