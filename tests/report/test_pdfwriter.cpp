// The PDF writer on small report pages, checked with poppler's tools as a reader of the
// result: the text with its Czech letters, the page count the layout predicts, where a
// right-aligned cell ends, the size at which a picture is drawn, that no border runs through
// text, that a heading stays with what it introduces, and that poppler reads the fonts without
// a warning.
#include "pdftest.h"
#include "report/pdf/htmlreader.h"
#include "report/pdf/pdfwriter.h"
#include "reporttest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>

using namespace ZEBReports::Pdf;

namespace
{
const std::string kRules = ".h{font-weight: bold; color: #1F3A60; background-color: #FFFFFF; font-size: 18px}\n"
                           ".t{color: #000000; background-color: #FFFFFF; font-size: 12px}\n"
                           ".u{text-decoration: underline;color: #FF8000; font-size: 12px}\n"
                           ".k{font-style: italic; font-weight: bold; color: #000000; font-size: 12px}\n";

std::string paragraph(const std::string& aRuns)
{
    return "<p align=\"left\">\n<pre>" + aRuns + "</pre></p>\n";
}

std::string span(const std::string& aClass, const std::string& aText)
{
    return "<span class=\"" + aClass + "\">" + aText + "</span>";
}

class PdfWriter : public ReportFolder
{
protected:
    /// Converts a page of aBody; the PDF's path.
    std::filesystem::path convert(const std::string& aBody, int aTextScale = 45)
    {
        CHtmlReader reader;
        reader.SetHtml(ReportPage(kRules, aBody));
        reader.ReadElements(m_root);
        CPdfWriter writer(pdf(), 12, 30);
        writer.SetScales(aTextScale, 45);
        writer.Write(reader, reader.GetStyleRules());
        m_pages = writer.PageCount();
        return pdf();
    }
    std::filesystem::path pdf() const { return m_root / "report.pdf"; }
    int pdfinfoPages() const
    {
        std::smatch match;
        const std::string info = CommandOutput("pdfinfo " + Quoted(pdf()));
        return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
    }
    int m_pages = 0;
};

TEST_F(PdfWriter, CzechTextComesBackWhole)
{
    convert(paragraph(span("h", "Kalení")) + paragraph(span("t", "Ocel ") + span("k", "nástrojové Cr oceli")) +
            paragraph(span("u", "Zbytkový austenit") + span("t", "&#32;") + span("t", "860 °C")) +
            paragraph(span("t", "Poznámka: ") + span("k", "2 h na 550 °C\nvzduch")));
    const std::string text = CommandOutput("pdftotext -layout " + Quoted(pdf()) + " -");
    for (const char* expected : {"Kalení", "nástrojové Cr oceli", "Zbytkový austenit", "860 °C"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("Poznámka: 2 h na 550 °C *\n+ *vzduch")))
        << "a note's lines stay lines:\n" << text;
    EXPECT_NE(text.find("Ocel nástrojové"), std::string::npos) << "runs follow one another on their line:\n" << text;
    EXPECT_NE(text.find("austenit 860"), std::string::npos) << "the space entity is a space:\n" << text;
}

TEST_F(PdfWriter, PagesBreakWhereTheLayoutSaysSo)
{
    // A4 (841.89 pt), first baseline 30 pt below the top, 5.4 pt text, a paragraph end 10.8 pt
    // down: paragraph k stands at 811.89 − 10.8 k, and the first below 30 pt is k = 73; a new
    // page starts again at the top, so 73 paragraphs fill a page.
    for (const auto& [paragraphs, pages] : {std::pair{73, 1}, std::pair{74, 2}, std::pair{146, 2}, std::pair{147, 3}})
    {
        std::string body;
        for (int k = 0; k < paragraphs; ++k)
            body += paragraph(span("t", "řádek " + std::to_string(k)));
        convert(body);
        EXPECT_EQ(m_pages, pages) << paragraphs;
        EXPECT_EQ(pdfinfoPages(), pages) << paragraphs;
    }
}

TEST_F(PdfWriter, ATableFillsTheWidthBetweenTheMarginsAndAlignsItsCells)
{
    const std::string row = "<tr>\n<td class=\"t\" width=\"50%\" height=\"0\" style=\"text-align: left\">\nvlevo</td>\n"
                            "<td class=\"t\" width=\"50%\" height=\"0\" style=\"text-align: right\">\nvpravo</td>\n</tr>\n";
    convert(paragraph(span("t", "Tabulka")) +
            "<table border=\"3\" style=\"border-style: double; border-color: #000000\" width=\"100%\">\n" + row +
            "</table>\n");
    const std::string boxes = CommandOutput("pdftotext -bbox " + Quoted(pdf()) + " -");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(boxes, match, std::regex("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>vpravo<")))
        << boxes;
    // A4 is 595.28 pt wide: the second column ends 10 pt before the page's right edge.
    const double columnEdge = 595.276 - 10;
    const double end = std::stod(match[2]);
    EXPECT_GE(columnEdge - end, 1.0 - 0.05) << end;
    EXPECT_LE(columnEdge - end, 2.0 + 0.05) << end;
    ASSERT_TRUE(std::regex_search(boxes, match, std::regex("xMin=\"([0-9.]+)\"[^>]*>vlevo<"))) << boxes;
    EXPECT_NEAR(std::stod(match[1]), 12.0, 0.5);
}

TEST_F(PdfWriter, ColumnsShareTheTablesWidth)
{
    auto cell = [](const char* aWidth, const char* aText) {
        return std::string("<td class=\"t\" width=\"") + aWidth + "\" height=\"0\" style=\"text-align: left\">" +
               aText + "</td>";
    };
    convert("<table border=\"1\" style=\"border-style: solid\" width=\"100%\"><tr>" + cell("20%", "doba") +
            cell("0%", "podstava") + cell("0%", "plast") + "</tr></table>\n");
    const std::string boxes = CommandOutput("pdftotext -bbox " + Quoted(pdf()) + " -");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(boxes, match, std::regex("xMin=\"([0-9.]+)\"[^>]*>plast<"))) << boxes;
    // 20 % and twice 40 % of the 575.28 pt between the margins; the text starts 2 pt in.
    EXPECT_NEAR(std::stod(match[1]), 10 + 0.6 * 575.276 + 2, 0.5);

    // A word wider than its column widens it, and the table stays within the page.
    convert("<table border=\"1\" style=\"border-style: solid\" width=\"100%\"><tr>" + cell("90%", "doba") +
            cell("10%", "Austenitizačníteplota") + "</tr></table>\n");
    const std::string wide = CommandOutput("pdftotext -bbox " + Quoted(pdf()) + " -");
    ASSERT_TRUE(std::regex_search(wide, match, std::regex("xMax=\"([0-9.]+)\"[^>]*>Austenitiza"))) << wide;
    EXPECT_LT(std::stod(match[1]), 595.276 - 10);
}

TEST_F(PdfWriter, ARuleIsTheRuleOfItsWholeClassName)
{
    // ".t1" comes first in the style block; a run of class "t" keeps the 12 px of ".t".
    CHtmlReader reader;
    reader.SetHtml(ReportPage(".t1{font-size: 24px}\n.t{font-size: 12px}\n",
                              paragraph(span("t", "malé")) + paragraph(span("t1", "velké"))));
    reader.ReadElements(m_root);
    CPdfWriter writer(pdf(), 12, 30);
    writer.SetScales(45, 45);
    writer.Write(reader, reader.GetStyleRules());
    const std::string boxes = CommandOutput("pdftotext -bbox " + Quoted(pdf()) + " -");
    auto height = [&](const std::string& aWord) {
        std::smatch match;
        const std::regex box("yMin=\"([0-9.]+)\"[^>]*yMax=\"([0-9.]+)\">" + aWord + "<");
        return std::regex_search(boxes, match, box) ? std::stod(match[2]) - std::stod(match[1]) : -1.0;
    };
    EXPECT_NEAR(height("velké") / height("malé"), 2.0, 0.1) << boxes;
}

TEST_F(PdfWriter, AWrappedCellMakesItsRowTallEnoughForItsLines)
{
    const std::string text = "ochlazování na vzduchu za klidu po dobu jedné hodiny";
    convert("<table border=\"1\" style=\"border-style: solid\" width=\"100%\"><tr>"
            "<td class=\"t\" width=\"90%\" height=\"0\" style=\"text-align: left\">a</td>"
            "<td class=\"t\" width=\"10%\" height=\"0\" style=\"text-align: left\">" + text +
            "</td></tr></table>\n" + paragraph(span("t", "dole")));
    const std::string boxes = CommandOutput("pdftotext -bbox " + Quoted(pdf()) + " -");
    std::vector<double> lines;
    const std::regex    box("yMin=\"([0-9.]+)\"[^>]*>([^<]+)<");
    double              below = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), box); it != std::sregex_iterator(); ++it)
    {
        const double y = std::stod((*it)[1]);
        if ((*it)[2] == "dole")
            below = y;
        else if (text.find((*it)[2]) != std::string::npos && (lines.empty() || y > lines.back() + 1))
            lines.push_back(y);
    }
    ASSERT_GE(lines.size(), 3u) << boxes;
    // Each line stands below the one before, and the text after the table below them all.
    EXPECT_GT(below, lines.back() + 5.4) << boxes;
}

TEST_F(PdfWriter, APictureIsDrawnAt45PercentOfItsPixelsWithinThePage)
{
    // The width between the margins of A4 is 575 pt, a page holds 781 pt of pictures.
    const struct
    {
        int    width, height;  // pixels
        double drawnWidth, drawnHeight;
    } cases[] = {
        {1000, 600, 450, 270},       // 160 pixels per inch
        {1396, 600, 575, 247.2},     // a contour pane as wide as the screen: scaled to the width
        {600, 2000, 234.3, 781},     // taller than a page: scaled to its height
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        WritePng(m_root / "a.png", c.width, c.height);
        convert(paragraph(span("t", "Obrázek")) + "<img src=\"p_files/a.png\" style=\"margin: 5px\">");
        std::vector<double> heights;
        const std::vector<double> widths = PdfPictureWidths(pdf(), &heights);
        ASSERT_EQ(widths.size(), 1u) << CommandOutput("pdfimages -list " + Quoted(pdf()));
        // pdfimages rounds the resolution to whole pixels per inch.
        EXPECT_NEAR(widths[0], c.drawnWidth, c.drawnWidth * 0.004);
        EXPECT_NEAR(heights[0], c.drawnHeight, c.drawnHeight * 0.004);
    }
}

TEST_F(PdfWriter, PicturesOneUnderAnotherStandApart)
{
    // Pictures that touch run into one another when the page is shown: a reader draws each
    // one out to whole pixels, and the lower one covers the upper one's last row (the frame
    // of a graph). Two grey pictures of 450 x 90 pt, read down one column at 72 dpi.
    WritePng(m_root / "a.png", 1000, 200);
    WritePng(m_root / "b.png", 1000, 200);
    convert(paragraph(span("t", "Obrázky")) + "<img src=\"p_files/a.png\" style=\"margin: 5px\">" +
            "<img src=\"p_files/b.png\" style=\"margin: 5px\">");
    const std::string pgm = CommandOutput("pdftoppm -gray -r 72 -f 1 -l 1 " + Quoted(pdf()));
    int width = 0, height = 0, maximum = 0, header = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &header), 3) << pgm.substr(0, 20);
    ASSERT_EQ(pgm.size(), static_cast<std::size_t>(header + 1) + std::size_t(width) * height);
    const int column = 100;
    std::vector<std::pair<int, int>> grey;  // runs of grey rows: first, length
    for (int y = 0; y < height; ++y)
    {
        const bool inked = static_cast<unsigned char>(pgm[header + 1 + std::size_t(y) * width + column]) < 230;
        if (inked && (grey.empty() || grey.back().first + grey.back().second != y))
            grey.push_back({y, 0});
        if (inked)
            ++grey.back().second;
    }
    ASSERT_EQ(grey.size(), 2u) << "the pictures run into one another";
    EXPECT_NEAR(grey[0].second, 90, 1);
    EXPECT_NEAR(grey[1].second, 90, 1);
    EXPECT_GE(grey[1].first - (grey[0].first + grey[0].second), 3) << "white rows between them";
}

TEST_F(PdfWriter, NoBorderRunsThroughTheTextAboveItsTable)
{
    const std::string cells = "<tr><td class=\"t\" width=\"50%\" height=\"0\" style=\"text-align: left\">C</td>"
                              "<td class=\"t\" width=\"50%\" height=\"0\" style=\"text-align: center\">0.42</td></tr>";
    const std::string table = "<table border=\"1\" style=\"border-style: solid\" width=\"100%\">" + cells + cells +
                              "</table>\n";
    convert(paragraph(span("h", "Chemické složení")) + table +
            paragraph(span("t", "Obsah prvků je uveden v hmotnostních procentech.")) + table + table +
            paragraph(span("h", "Strukturní podíly")) + paragraph(span("t", "ferit")) + table);
    EXPECT_EQ(PdfWords(pdf()).size(), 28u);
    const std::vector<std::string> crossed = CrossedWords(pdf());
    EXPECT_TRUE(crossed.empty()) << crossed.front();
}

TEST_F(PdfWriter, AHeadingStaysOnThePageOfWhatItIntroduces)
{
    // 60 lines fill the first page down to 175 pt above its bottom: a heading follows at 164 pt,
    // with too little room below it for a picture of 270 pt or a table of 180 pt.
    std::string filled;
    for (int k = 0; k < 60; ++k)
        filled += paragraph(span("t", "řádek " + std::to_string(k)));
    std::string rows;
    for (int r = 0; r < 15; ++r)
        rows += "<tr><td class=\"t\" width=\"100%\" height=\"0\" style=\"text-align: left\">buňka</td></tr>";
    const std::string table = "<table border=\"1\" style=\"border-style: solid\" width=\"100%\">" + rows + "</table>\n";
    WritePng(m_root / "wide.png", 1000, 600);   // 270 pt high
    WritePng(m_root / "tall.png", 600, 2000);   // a whole page high
    const std::string wide = "<img src=\"p_files/wide.png\" style=\"margin: 5px\">";
    const std::string tall = "<img src=\"p_files/tall.png\" style=\"margin: 5px\">";
    const struct
    {
        const char* what;
        std::string body;
        const char* first;       // the word that introduces the block
        int         firstPage;
        int         blockPage;
        int         pages;
    } cases[] = {
        {"a heading and its picture", filled + paragraph(span("h", "Nadpis")) + wide, "Nadpis", 2, 2, 2},
        {"a heading, its note and its table",
         filled + paragraph(span("h", "Nadpis")) + paragraph(span("t", "Poznámka")) + table, "Nadpis", 2, 2, 2},
        {"a heading whose picture takes a whole page", filled + paragraph(span("h", "Nadpis")) + tall, "Nadpis", 1,
         2, 2},
        {"a heading with room for its picture", paragraph(span("h", "Nadpis")) + wide, "Nadpis", 1, 1, 1},
        {"a line of text that is no heading", filled + paragraph(span("t", "Popisek")) + wide, "Popisek", 1, 2, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        convert(c.body);
        EXPECT_EQ(pdfinfoPages(), c.pages);
        std::map<std::string, int> pageOf;
        for (const SPdfBox& word : PdfWords(pdf()))
            pageOf.emplace(word.text, word.page);
        EXPECT_EQ(pageOf[c.first], c.firstPage);
        if (c.body.find("Poznámka") != std::string::npos)
        {
            EXPECT_EQ(pageOf["Poznámka"], c.firstPage) << "a heading's note goes with it";
        }
        std::vector<int> pictures;
        PdfPictureWidths(pdf(), nullptr, &pictures);
        EXPECT_EQ(pictures.size(), c.body.find("<img") != std::string::npos ? 1u : 0u) << "each picture once";
        const int blockPage = pictures.empty() ? pageOf["buňka"] : pictures.front();
        EXPECT_EQ(blockPage, c.blockPage);
    }
}

TEST_F(PdfWriter, PicturesStackedUnderOneAnotherStayTogetherWhenAPageHoldsThem)
{
    // 30 lines leave about 480 pt of the first page: room for a heading and a graph of 270 pt,
    // not for the sketch of 270 pt stacked under it (a cut's graph and its position).
    std::string filled;
    for (int k = 0; k < 30; ++k)
        filled += paragraph(span("t", "řádek " + std::to_string(k)));
    WritePng(m_root / "graph.png", 1000, 600);  // 270 pt high
    WritePng(m_root / "sketch.png", 1000, 600);
    WritePng(m_root / "tall.png", 600, 2000);   // a whole page high
    const auto img = [](const char* aName) {
        return std::string("<img src=\"p_files/") + aName + ".png\" style=\"margin: 5px\">";
    };
    const struct
    {
        const char*      what;
        std::string      body;
        int              headingPage;
        std::vector<int> picturePages;
    } cases[] = {
        {"graph and sketch", filled + paragraph(span("h", "Řez")) + img("graph") + img("sketch"), 2, {2, 2}},
        {"without a heading", filled + paragraph(span("t", "Řez")) + img("graph") + img("sketch"), 1, {2, 2}},
        {"a run taller than a page is parted", filled + paragraph(span("h", "Řez")) + img("graph") + img("tall"), 1,
         {1, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        convert(c.body);
        std::map<std::string, int> pageOf;
        for (const SPdfBox& word : PdfWords(pdf()))
            pageOf.emplace(word.text, word.page);
        EXPECT_EQ(pageOf["Řez"], c.headingPage);
        std::vector<int> pictures;
        PdfPictureWidths(pdf(), nullptr, &pictures);
        EXPECT_EQ(pictures, c.picturePages);
    }
}

TEST_F(PdfWriter, PopplerReadsTheFontsWithoutAWarning)
{
    convert(paragraph(span("h", "Kalení")) + paragraph(span("t", "Ocel ") + span("k", "nástrojové Cr oceli")));
    EXPECT_EQ(CommandErrors("pdftotext " + Quoted(pdf()) + " -"), "");
    EXPECT_EQ(CommandErrors("pdffonts " + Quoted(pdf())), "");
    // Each face is embedded and maps its characters to Unicode.
    const std::string fonts = CommandOutput("pdffonts " + Quoted(pdf()));
    const std::regex  face("CID TrueType\\s+Identity-H\\s+(\\w+)\\s+\\w+\\s+(\\w+)");
    int               faces = 0;
    for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), face); it != std::sregex_iterator(); ++it, ++faces)
    {
        EXPECT_EQ((*it)[1], "yes") << fonts;
        EXPECT_EQ((*it)[2], "yes") << fonts;
    }
    EXPECT_EQ(faces, 3) << fonts;  // regular, bold and bold oblique
    const std::string text = CommandOutput("pdftotext " + Quoted(pdf()) + " -");
    EXPECT_NE(text.find("nástrojové Cr oceli"), std::string::npos) << text;
}

TEST_F(PdfWriter, FailuresWriteNoFile)
{
    write("bad.png", "no picture");
    const struct
    {
        const char* what;
        std::string body;
        int         textScale;
    } cases[] = {
        {"a picture that is no PNG", "<img src=\"bad.png\">", 45},
        {"a missing picture", "<img src=\"none.png\">", 45},
        {"a scale beyond 100 %", paragraph(span("t", "x")), 120},
        {"a colour that is no colour", paragraph(span("x", "x")), 45},
    };
    for (const auto& c : cases)
    {
        std::filesystem::remove(pdf());
        CHtmlReader reader;
        reader.SetHtml(ReportPage(kRules + ".x{color: red}\n", c.body));
        reader.ReadElements(m_root);
        CPdfWriter writer(pdf(), 12, 30);
        writer.SetScales(c.textScale, 45);
        try
        {
            writer.Write(reader, reader.GetStyleRules());
            ADD_FAILURE() << c.what << " was written";
        }
        catch (const CPdfError& e)
        {
            EXPECT_STREQ(e.what(), kPdfConversionFailed) << c.what;
        }
        EXPECT_FALSE(std::filesystem::exists(pdf())) << c.what;
    }
}
} // namespace
