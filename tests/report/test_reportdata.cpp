// The placeholder store and the report model.
#include "platform/archive.h"
#include "report/reportdata.h"
#include "report/reportmodel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZEBReports;
using namespace ZEBReports::DataModel;
using ZEBReports::XmlParser::CReportData;

namespace
{
const CString kCzech = L"czech";

struct SDataCase
{
    const char*                        what;
    std::function<void(CReportData&)>  fill;
    const wchar_t*                     id;
    int                                count;  ///< GetValueCount
    int                                index;
    const wchar_t*                     value;  ///< GetValue at index
};

TEST(ReportData, ValuesAndLookups)
{
    const SDataCase cases[] = {
        {"a text set twice has two values", [](CReportData& d) { d.AddLanguage(kCzech); d.SetText(L"ID_NOTICE", L"a"); d.SetText(L"ID_NOTICE", L"b"); },
         L"ID_NOTICE", 2, 1, L"b"},
        {"a text before the language is lost", [](CReportData& d) { d.SetText(L"ID_X", L"a"); d.AddLanguage(kCzech); },
         L"ID_X", 0, 0, L"ID_X"},
        {"an id never set shows itself", [](CReportData& d) { d.AddLanguage(kCzech); }, L"ID_NONE", 0, 0, L"ID_NONE"},
        {"an index past a one-value id is empty", [](CReportData& d) { d.AddLanguage(kCzech); d.SetText(L"ID_X", L"a"); },
         L"ID_X", 1, 1, L""},
        {"a negative index is empty", [](CReportData& d) { d.AddLanguage(kCzech); d.SetText(L"ID_X", L"a"); }, L"ID_X", 1, -1, L""},
        {"a list after two values gives five", [](CReportData& d) { d.AddLanguage(kCzech); d.SetText(L"ID_L", L"1"); d.SetText(L"ID_L", L"2");
                                                                     d.SetList(kCzech, L"ID_L", {L"3", L"4", L"5"}); },
         L"ID_L", 5, 4, L"5"},
        {"a list in a language never added is lost", [](CReportData& d) { d.SetList(kCzech, L"ID_L", {L"1"}); }, L"ID_L", 0, 0, L"ID_L"},
        {"numbers pad on the left to their width", [](CReportData& d) { d.AddLanguage(kCzech); d.SetNumber(L"ID_N", 3.14159, 2, 2); },
         L"ID_N", 1, 0, L" 3.14"},
        {"three decimals without integer digits", [](CReportData& d) { d.AddLanguage(kCzech); d.SetNumber(L"ID_N", 0.5, 0, 3); },
         L"ID_N", 1, 0, L"0.500"},
        {"a number longer than its width is whole", [](CReportData& d) { d.AddLanguage(kCzech); d.SetNumber(L"ID_N", 1234.0, 2, 0); },
         L"ID_N", 1, 0, L"1234"},
        {"a text reaches every language added", [](CReportData& d) { d.AddLanguage(L"english"); d.AddLanguage(kCzech); d.SetText(L"ID_X", L"v"); },
         L"ID_X", 1, 0, L"v"},
    };
    for (const SDataCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CReportData data;
        c.fill(data);
        EXPECT_EQ(data.GetValueCount(kCzech, c.id), c.count);
        EXPECT_EQ(data.GetValue(kCzech, c.id, c.index), CString(c.value));
    }
}

TEST(ReportData, PicturesAndHiddenIds)
{
    CReportData data;
    data.SetImage(kCzech, L"ID_P", L"a.png");  // the language is not there yet
    EXPECT_EQ(data.GetImage(kCzech, L"ID_P"), CString());
    data.AddLanguage(kCzech);
    data.SetImage(kCzech, L"ID_P", L"");
    EXPECT_EQ(data.GetImage(kCzech, L"ID_P"), CString());
    data.SetImage(kCzech, L"ID_P", L"a.png");
    data.SetImage(kCzech, L"ID_P", L"b.png");  // the later path wins
    EXPECT_EQ(data.GetImage(kCzech, L"ID_P"), CString(L"b.png"));
    EXPECT_EQ(data.GetImage(L"english", L"ID_P"), CString());

    EXPECT_FALSE(data.IsVisible(L""));
    EXPECT_TRUE(data.IsVisible(L"ID_ROLL"));
    data.HideId(L"ID_ROLL");
    data.HideId(L"");
    EXPECT_FALSE(data.IsVisible(L"ID_ROLL"));
    EXPECT_TRUE(data.IsVisible(L"ID_OTHER"));
}

std::unique_ptr<CReportFormat> format(const wchar_t* aName, int aHeight = 12)
{
    auto f = std::make_unique<CReportFormat>();
    f->name = aName;
    f->height = aHeight;
    return f;
}

TEST(ReportModel, FormatsInOrdinalOrderAndTheirResolution)
{
    CReportDocument document;
    document.AddFormat(format(L"b"));
    document.AddFormat(format(L"a"));
    document.AddFormat(format(L"C"));
    ASSERT_NE(document.GetFormatAt(0), nullptr);
    EXPECT_EQ(document.GetFormatAt(0)->name, CString(L"C"));
    EXPECT_EQ(document.GetFormatAt(1)->name, CString(L"a"));
    EXPECT_EQ(document.GetFormatAt(3), nullptr);

    CReportParagraph paragraph;
    paragraph.parent = &document;
    CReportText run;
    run.container = &paragraph;
    run.SetFormat(L"a");
    EXPECT_EQ(run.format, document.GetFormat(L"a"));
    run.SetFormat(L"missing");
    EXPECT_EQ(run.format, nullptr);
    run.SetFormat(L"");
    EXPECT_EQ(run.GetFormatName(), CString());
}

TEST(ReportModel, ColumnsBeforeRowsAndPaperSizes)
{
    CReportTable table;
    table.AddColumn();
    table.AddColumn();
    EXPECT_EQ(table.columnCount, 2);
    EXPECT_TRUE(table.rows.empty());
    table.AddRow();
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].size(), 2u);
    EXPECT_EQ(table.GetCell(0, 0), nullptr);

    CReportPage page;
    EXPECT_EQ(page.height, 297.0);
    page.SetFormat(1, 1);
    EXPECT_EQ(page.height, 594.0);
    EXPECT_EQ(page.width, 420.0);
    EXPECT_EQ(page.landscape, 1);
    page.SetFormat(9, 0);
    EXPECT_EQ(page.height, 841.0);
}

/// A document with a format, a page, a paragraph of two runs, a table with one empty slot and
/// an image.
std::unique_ptr<CReportDocument> sampleDocument(const wchar_t* aLanguage, const wchar_t* aText)
{
    auto doc = std::make_unique<CReportDocument>();
    doc->SetLanguage(aLanguage);
    auto f = format(L"f", 14);
    f->colour = 0x0000FF;
    f->bold = 1;
    doc->AddFormat(std::move(f));
    doc->AddFormat(format(L"g"));
    doc->page = std::make_unique<CReportPage>();
    doc->page->SetFormat(2, 1);

    auto paragraph = std::make_unique<CReportParagraph>();
    paragraph->parent = doc.get();
    paragraph->alignment = kAlignCenter;
    for (const wchar_t* text : {aText, L"&#32;"})
    {
        auto run = std::make_unique<CReportText>();
        run->container = paragraph.get();
        run->text = text;
        run->SetFormat(L"f");
        paragraph->runs.push_back(std::move(run));
    }
    doc->children.push_back(std::move(paragraph));

    auto table = std::make_unique<CReportTable>();
    table->parent = doc.get();
    table->AddColumn();
    table->AddColumn();
    table->AddRow();
    auto cell = std::make_unique<CReportCell>();
    cell->container = table.get();
    cell->text = L"c";
    cell->alignment = kAlignRight;
    cell->width = 40;
    cell->SetFormat(L"g");
    table->SetCell(0, 0, std::move(cell));
    table->style = L"solid";
    doc->children.push_back(std::move(table));

    auto image = std::make_unique<CReportImage>();
    image->parent = doc.get();
    image->path = L"x_files/a.png";
    image->alignment = kAlignRight;
    doc->children.push_back(std::move(image));
    return doc;
}

TEST(ReportModel, ArchiveRoundTripOfTwoDocumentsResolvesFormatsAgain)
{
    CReportProject project(L"Hřídel");
    project.SetCreationTime();
    project.documents.push_back(sampleDocument(L"czech", L"Teplota"));
    project.documents.push_back(sampleDocument(L"english", L"Temperature"));

    CArchive out;
    out.WriteObject(&project);
    CArchive in(out.TakeBuffer());
    std::unique_ptr<CReportProject> back = in.ReadOwned<CReportProject>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back->GetName(), CString(L"Hřídel"));
    EXPECT_EQ(back->creationTime, project.creationTime);
    ASSERT_EQ(back->documents.size(), 2u);
    for (std::size_t d = 0; d < 2; ++d)
    {
        SCOPED_TRACE(d);
        const CReportDocument& doc = *back->documents[d];
        EXPECT_EQ(doc.GetLanguage(), project.documents[d]->GetLanguage());
        ASSERT_EQ(doc.formats.size(), 2u);
        EXPECT_EQ(doc.GetFormat(L"f")->colour, 0x0000FFu);
        EXPECT_EQ(doc.GetFormat(L"f")->height, 14);
        ASSERT_TRUE(doc.page);
        EXPECT_EQ(doc.page->height, 420.0);
        EXPECT_EQ(doc.page->landscape, 1);
        ASSERT_EQ(doc.children.size(), 3u);

        const auto* paragraph = dynamic_cast<const CReportParagraph*>(doc.children[0].get());
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(paragraph->parent, &doc);
        EXPECT_EQ(paragraph->alignment, kAlignCenter);
        ASSERT_EQ(paragraph->runs.size(), 2u);
        EXPECT_EQ(paragraph->runs[0]->text, CString(d == 0 ? L"Teplota" : L"Temperature"));
        // The run points at its own document's format, not the other document's.
        EXPECT_EQ(paragraph->runs[0]->format, doc.GetFormat(L"f"));

        const auto* table = dynamic_cast<const CReportTable*>(doc.children[1].get());
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rowCount, 1);
        EXPECT_EQ(table->columnCount, 2);
        ASSERT_TRUE(table->GetCell(0, 0));
        EXPECT_EQ(table->GetCell(0, 0)->format, doc.GetFormat(L"g"));
        EXPECT_EQ(table->GetCell(0, 0)->alignment, kAlignRight);
        EXPECT_EQ(table->GetCell(0, 0)->width, 40);
        EXPECT_EQ(table->GetCell(0, 1), nullptr);
        EXPECT_EQ(table->style, CString(L"solid"));

        const auto* image = dynamic_cast<const CReportImage*>(doc.children[2].get());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->path, CString(L"x_files/a.png"));
        EXPECT_EQ(image->alignment, kAlignRight);
    }
}

TEST(ReportModel, ATruncatedArchiveIsAnArchiveError)
{
    CReportProject project(L"p");
    project.documents.push_back(sampleDocument(L"czech", L"t"));
    CArchive out;
    out.WriteObject(&project);
    std::vector<std::uint8_t> bytes = out.TakeBuffer();
    bytes.resize(bytes.size() / 2);
    CArchive in(std::move(bytes));
    EXPECT_THROW(in.ReadOwned<CReportProject>(), CArchiveException);
}
} // namespace
