// The HTML writer against golden files checked by hand: UTF-16LE with its byte-order mark,
// bare line feeds, tags and attributes exactly as the PDF conversion reads them.
#include "report/htmlexporter.h"
#include "report/reportmodel.h"
#include "reporttest.h"

#include <gtest/gtest.h>

using namespace ZEBReports::DataModel;
using ZEBReports::Export::CReportHtmlExporter;

namespace
{
const std::filesystem::path kGolden = std::filesystem::path(KALORIX_TEST_DATA) / "report";

class HtmlExport : public ReportFolder
{
protected:
    /// A document of project "p" with format f (the defaults), appended to the project.
    CReportDocument& addDocument(const wchar_t* aFormat = L"f")
    {
        auto doc = std::make_unique<CReportDocument>();
        auto format = std::make_unique<CReportFormat>();
        format->name = aFormat;
        doc->AddFormat(std::move(format));
        doc->project = &m_project;
        m_project.documents.push_back(std::move(doc));
        return *m_project.documents.back();
    }
    template <class T> T& add(CReportDocument& aDoc)
    {
        auto child = std::make_unique<T>();
        child->parent = &aDoc;
        T& result = *child;
        aDoc.children.push_back(std::move(child));
        return result;
    }
    static void addRun(CReportParagraph& aParagraph, const wchar_t* aText)
    {
        auto run = std::make_unique<CReportText>();
        run->container = &aParagraph;
        run->text = aText;
        run->SetFormat(L"f");
        aParagraph.runs.push_back(std::move(run));
    }
    void expectGolden(const char* aName)
    {
        ASSERT_TRUE(CReportHtmlExporter().Export(m_root, m_project));
        EXPECT_EQ(ReadBytes(m_root / "p.html"), ReadBytes(kGolden / aName)) << ReadUtf16File(m_root / "p.html");
    }

    CReportProject m_project{L"p"};
};

TEST_F(HtmlExport, AParagraphOfTwoRuns)
{
    CReportParagraph& paragraph = add<CReportParagraph>(addDocument());
    addRun(paragraph, L"a");
    addRun(paragraph, L"b");
    expectGolden("two-runs.html");
}

TEST_F(HtmlExport, AStyleRuleWithEveryFontFlag)
{
    CReportDocument& doc = addDocument(L"x");
    auto&            format = *doc.formats.at(L"x");
    format.cursive = format.bold = format.underline = 1;
    format.colour = 0xFF0000;
    expectGolden("colour-rule.html");
}

TEST_F(HtmlExport, ATableWithAnEmptySlot)
{
    CReportDocument& doc = addDocument();
    CReportTable&    table = add<CReportTable>(doc);
    table.border = 1;
    table.cellpadding = 2;
    table.width = 100;
    table.style = L"solid";
    table.AddColumn();
    table.AddColumn();
    table.AddRow();
    table.AddRow();
    const struct
    {
        int row, column;
        const wchar_t* text;
        int alignment;
    } cells[] = {{0, 0, L"a", kAlignLeft}, {0, 1, L"b", kAlignRight}, {1, 0, L"c", kAlignCenter}};
    for (const auto& c : cells)
    {
        auto cell = std::make_unique<CReportCell>();
        cell->container = &table;
        cell->text = c.text;
        cell->width = 50;
        cell->alignment = c.alignment;
        cell->SetFormat(L"f");
        table.SetCell(c.row, c.column, std::move(cell));
    }
    expectGolden("empty-slot.html");
}

TEST_F(HtmlExport, AnImageFollowedByAParagraphShareALine)
{
    CReportDocument& doc = addDocument();
    add<CReportImage>(doc).SetPath(L"p_files/a.png");
    CReportParagraph& paragraph = add<CReportParagraph>(doc);
    paragraph.alignment = kAlignJustify;
    addRun(paragraph, L"Tvrdost");
    expectGolden("image-then-paragraph.html");
}

TEST_F(HtmlExport, TheLastOfTwoDocumentsRemainsAndNoDocumentWritesNothing)
{
    ASSERT_TRUE(CReportHtmlExporter().Export(m_root, m_project));
    EXPECT_FALSE(std::filesystem::exists(m_root / "p.html"));

    addRun(add<CReportParagraph>(addDocument()), L"první");
    addRun(add<CReportParagraph>(addDocument()), L"druhý");
    ASSERT_TRUE(CReportHtmlExporter().Export(m_root, m_project));
    const std::string text = ReadUtf16File(m_root / "p.html");
    EXPECT_EQ(text.find("první"), std::string::npos);
    EXPECT_NE(text.find("<span class=\"f\">druhý</span>"), std::string::npos);
}

TEST_F(HtmlExport, AFolderThatCannotBeWrittenIsReported)
{
    addRun(add<CReportParagraph>(addDocument()), L"a");
    std::vector<std::string> failures;
    EXPECT_FALSE(CReportHtmlExporter().Export(m_root / "missing", m_project, &failures));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("p.html"), std::string::npos) << failures[0];
}
} // namespace
