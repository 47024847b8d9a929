// The template loader: one small template per behaviour, against a schema that accepts any
// content, and the result codes with their messages.
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "report/reportmodel.h"
#include "report/reportparser.h"
#include "reporttest.h"
#include "tests/support/fifoguard.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZEBReports::DataModel;
using namespace ZEBReports::XmlParser;

namespace
{
/// Any element at the top, anything inside it: the loader's own rules are under test.
const char* const kAnySchema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:complexType name="any" mixed="true">
    <xs:sequence><xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:anyAttribute processContents="skip"/>
  </xs:complexType>
  <xs:element name="project" type="any"/>
  <xs:element name="wrapper" type="any"/>
</xs:schema>)";

const char* const kFormats = R"(<formats><format name="f"/><format name="g" bold="1"/></formats>)";

/// A one-document project in Czech whose children are aChildren.
std::string templateOf(const std::string& aChildren, const std::string& aPage = {})
{
    return std::string("<project>") + kFormats + "<documents><document language=\"czech\">" + aPage + "<children>" +
           aChildren + "</children></document></documents></project>";
}

class ReportParser : public ReportFolder
{
protected:
    void SetUp() override
    {
        ReportFolder::SetUp();
        m_parser.GetData().AddLanguage(L"czech");
    }

    int load(const std::string& aTemplate, const std::string& aSchema = kAnySchema)
    {
        CPromptScope scope(m_prompt);
        return m_parser.Load(write("report.xml", aTemplate), write("schema.xsd", aSchema), m_project);
    }

    const CReportDocument& document() const { return *m_project.documents.at(0); }
    template <class T> const T* child(std::size_t aIndex) const
    {
        return aIndex < document().children.size() ? dynamic_cast<const T*>(document().children[aIndex].get()) : nullptr;
    }
    static std::string runsOf(const CReportParagraph& aParagraph)
    {
        std::string text;
        for (const auto& run : aParagraph.runs)
            text += run->GetText().ToUtf8() + "|";
        return text;
    }

    CReportData&    data() { return m_parser.GetData(); }
    CScriptedPrompt m_prompt;
    CReportParser   m_parser;
    CReportProject  m_project{L"p"};
};

TEST_F(ReportParser, RunsOfEveryKindAndAListWithoutRepeat)
{
    data().SetList(L"czech", L"ID_L", {L"a", L"b", L"c"});
    data().SetText(L"ID_ONE", L"1");
    ASSERT_EQ(load(templateOf(R"(<paragraph align="right"><text format="f">x </text><param format="g">ID_L</param>)"
                              R"(<space format="f"/><newLine format="f"/><bold format="f"/></paragraph>)"
                              R"(<paragraph align="block"><param format="f">ID_ONE</param><param format="f">ID_UNSET</param>)"
                              R"(<text format="nowhere"/></paragraph>)")),
              kLoadRead);
    ASSERT_EQ(document().children.size(), 2u);
    const auto* listed = child<CReportParagraph>(0);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->alignment, kAlignRight);
    EXPECT_EQ(runsOf(*listed), "x |a|&#32;|&#10;&#13;||x |b|&#32;|&#10;&#13;||x |c|&#32;|&#10;&#13;||");
    EXPECT_EQ(listed->runs[1]->format, document().GetFormat(L"g"));

    const auto* single = child<CReportParagraph>(1);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->alignment, kAlignJustify);
    // An unset placeholder shows its id; a run of an unknown format keeps only the name.
    EXPECT_EQ(runsOf(*single), "1|ID_UNSET||");
    EXPECT_EQ(single->runs[2]->format, nullptr);
    EXPECT_EQ(single->runs[2]->GetFormatName(), CString(L"nowhere"));
}

TEST_F(ReportParser, ARepeatedParagraphShowsOneItemEach)
{
    data().SetList(L"czech", L"ID_L", {L"a", L"b", L"c"});
    data().SetList(L"czech", L"ID_M", {L"1"});
    ASSERT_EQ(load(templateOf(R"(<paragraph repeat="1" align="center"><param format="f">ID_L</param>)"
                              R"(<param format="f">ID_M</param></paragraph><paragraph><text format="f">end</text></paragraph>)")),
              kLoadRead);
    ASSERT_EQ(document().children.size(), 4u);
    EXPECT_EQ(runsOf(*child<CReportParagraph>(0)), "a|1|");
    EXPECT_EQ(runsOf(*child<CReportParagraph>(1)), "b||");
    EXPECT_EQ(runsOf(*child<CReportParagraph>(2)), "c||");
    EXPECT_EQ(child<CReportParagraph>(2)->alignment, kAlignCenter);
    EXPECT_EQ(runsOf(*child<CReportParagraph>(3)), "end|");
}

TEST_F(ReportParser, HiddenBlocksLeaveOutEverythingInside)
{
    data().HideId(L"ID_ROLL");
    ASSERT_EQ(load(templateOf(R"(<paragraph><text format="f">1</text></paragraph>)"
                              R"(<block id="ID_ROLL"><paragraph><text format="f">no</text></paragraph>)"
                              R"(<block id="ID_SHOWN"><paragraph><text format="f">no</text></paragraph></block></block>)"
                              R"(<block id=""><paragraph><text format="f">no</text></paragraph></block>)"
                              R"(<block><paragraph><text format="f">no</text></paragraph></block>)"
                              R"(<block id="ID_SHOWN"><block id="ID_ALSO"><paragraph><text format="f">2</text></paragraph></block></block>)"
                              R"(<unknown/><paragraph><text format="f">3</text></paragraph>)")),
              kLoadRead);
    ASSERT_EQ(document().children.size(), 3u);
    EXPECT_EQ(runsOf(*child<CReportParagraph>(0)), "1|");
    EXPECT_EQ(runsOf(*child<CReportParagraph>(1)), "2|");
    EXPECT_EQ(runsOf(*child<CReportParagraph>(2)), "3|");
    EXPECT_EQ(child<CReportParagraph>(1)->parent, &document());
}

// A repeatable block is written once per instance of its values, each time with that
// instance's texts, pictures and hidden blocks alone; without instances it is written once
// with the data's own, and a block not marked repeatable takes none.
TEST_F(ReportParser, ARepeatableBlockIsWrittenOncePerInstance)
{
    data().SetText(L"ID_NAME", L"nahoře");
    CReportData& first = data().AddInstance(L"ID_STEEL");
    first.SetText(L"ID_NAME", L"první");
    first.SetImage(L"czech", L"ID_PICTURE", L"a.png");
    first.HideId(L"ID_ONLY_SECOND");
    CReportData& second = data().AddInstance(L"ID_STEEL");
    second.SetText(L"ID_NAME", L"druhá");
    second.SetList(L"czech", L"ID_LIST", {L"x", L"y"});
    data().AddInstance(L"ID_PLAIN").SetText(L"ID_NAME", L"nikdy");
    ASSERT_EQ(load(templateOf(R"(<block id="ID_STEEL" repeat="1"><paragraph><param format="f">ID_NAME</param></paragraph>)"
                              R"(<image id="ID_PICTURE"/>)"
                              R"(<block id="ID_ONLY_SECOND"><paragraph><param format="f">ID_LIST</param></paragraph></block>)"
                              R"(</block>)"
                              R"(<block id="ID_PLAIN"><paragraph><param format="f">ID_NAME</param></paragraph></block>)"
                              R"(<block id="ID_BODY" repeat="1"><paragraph><param format="f">ID_NAME</param></paragraph></block>)")),
              kLoadRead);
    ASSERT_EQ(document().children.size(), 6u);
    EXPECT_EQ(runsOf(*child<CReportParagraph>(0)), "první|");
    ASSERT_NE(child<CReportImage>(1), nullptr);
    EXPECT_EQ(child<CReportImage>(1)->path, CString(L"a.png"));
    EXPECT_EQ(runsOf(*child<CReportParagraph>(2)), "druhá|");
    EXPECT_EQ(runsOf(*child<CReportParagraph>(3)), "x|y|") << "the second's list, no picture of the first";
    EXPECT_EQ(runsOf(*child<CReportParagraph>(4)), "nahoře|") << "a block not repeatable takes no instance";
    EXPECT_EQ(runsOf(*child<CReportParagraph>(5)), "nahoře|") << "a repeatable block without instances";
}

TEST_F(ReportParser, AnImageWithoutAPathAddsNothing)
{
    data().SetImage(L"czech", L"ID_PIC", L"p_files/a.png");
    ASSERT_EQ(load(templateOf(R"(<image id="ID_NONE"/><image/><image id="ID_PIC" margin="7" size="50" align="right"/>)"
                              R"(<image id="ID_PIC" align="Right"/>)")),
              kLoadRead);
    ASSERT_EQ(document().children.size(), 2u);
    const auto* image = child<CReportImage>(0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPath(), CString(L"p_files/a.png"));
    EXPECT_EQ(image->margin, 7);
    EXPECT_EQ(image->size, 50);
    EXPECT_EQ(image->alignment, kAlignRight);
    EXPECT_EQ(child<CReportImage>(1)->alignment, kAlignLeft);
    EXPECT_EQ(child<CReportImage>(1)->margin, 0);
}

TEST_F(ReportParser, TableColumnsComeFromTheFirstRow)
{
    data().SetList(L"czech", L"ID_NAMES", {L"n1", L"n2"});
    data().SetList(L"czech", L"ID_EMPTY", {});
    ASSERT_EQ(load(templateOf(R"(<table border="1" width="80" cellpadding="2" style="solid">)"
                              R"(<row><cell format="f" align="center" width="30">A</cell><cell>B</cell><other/></row>)"
                              R"(<row><cell>1</cell><cell>2</cell><cell>3</cell><cell>dropped</cell></row>)"
                              R"(<row><cell>x</cell><param format="g">ID_NAMES</param></row>)"
                              R"(<row><param>ID_EMPTY</param></row></table>)")),
              kLoadRead);
    const auto* table = child<CReportTable>(0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->border, 1);
    EXPECT_EQ(table->width, 80);
    EXPECT_EQ(table->cellpadding, 2);
    EXPECT_EQ(table->GetStyle(), CString(L"solid"));
    EXPECT_EQ(table->columnCount, 3);
    // Rows: header, the four-cell row, two rows of the two-item list, one row of the empty list.
    ASSERT_EQ(table->rowCount, 5);
    EXPECT_EQ(table->GetCell(0, 0)->GetText(), CString(L"A"));
    EXPECT_EQ(table->GetCell(0, 0)->alignment, kAlignCenter);
    EXPECT_EQ(table->GetCell(0, 0)->width, 30);
    EXPECT_EQ(table->GetCell(0, 0)->format, document().GetFormat(L"f"));
    EXPECT_EQ(table->GetCell(0, 2)->GetText(), CString());
    EXPECT_EQ(table->GetCell(1, 2)->GetText(), CString(L"3"));
    EXPECT_EQ(table->GetCell(2, 0)->GetText(), CString(L"x"));
    EXPECT_EQ(table->GetCell(2, 1)->GetText(), CString(L"n1"));
    EXPECT_EQ(table->GetCell(3, 0)->GetText(), CString(L"x"));
    EXPECT_EQ(table->GetCell(3, 1)->GetText(), CString(L"n2"));
    EXPECT_EQ(table->GetCell(2, 2), nullptr);
    EXPECT_EQ(table->GetCell(4, 0)->GetText(), CString());
    EXPECT_EQ(table->GetCell(4, 1), nullptr);
}

TEST_F(ReportParser, ColoursByWordOrHexAndTheirDefaults)
{
    const std::string formats = R"(<formats><format name="red" colour="Red" bgcolour=""/><format name="green" colour="#00ff00"/>)"
                                R"(<format name="ff" colour="#FF" bgcolour="blue" height="9" font="Times" cursive="1" underline="1"/>)"
                                R"(<format name="word" colour="red"/><format height="40"/><format name="dup" height="1"/><format name="dup" height="2"/></formats>)";
    ASSERT_EQ(load("<project>" + formats + R"(<documents><document language="czech"><children/></document></documents></project>)"),
              kLoadRead);
    const auto colour = [this](const wchar_t* aName) { return document().GetFormat(aName)->colour; };
    EXPECT_EQ(colour(L"red"), 0x000000u);
    EXPECT_EQ(document().GetFormat(L"red")->bgcolour, 0xFFFFFFu);
    EXPECT_EQ(colour(L"green"), 0x00FF00u);
    EXPECT_EQ(colour(L"ff"), 0x0000FFu);
    EXPECT_EQ(colour(L"word"), 0x0000FFu);
    const CReportFormat& ff = *document().GetFormat(L"ff");
    EXPECT_EQ(ff.bgcolour, 0xFF0000u);
    EXPECT_EQ(ff.height, 9);
    EXPECT_EQ(ff.font, CString(L"Times"));
    EXPECT_EQ(ff.cursive, 1);
    EXPECT_EQ(ff.underline, 1);
    EXPECT_EQ(document().GetFormat(L"dup")->height, 2);
    EXPECT_EQ(document().formats.size(), 5u);  // the nameless one is ignored
}

TEST_F(ReportParser, PageFormats)
{
    struct SCase
    {
        const char* page;
        bool        present;
        double      height, width;
        int         landscape;
    } const cases[] = {
        {R"(<page format="A3" landscape="1" height="5" width="6"/>)", true, 420, 297, 1},
        {R"(<page format="a6"/>)", true, 148, 105, 0},
        {R"(<page format="letter"/>)", true, 297, 210, 0},
        {R"(<page height="100.5" width="50"/>)", true, 100.5, 50, 0},
        {"", false, 0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.page);
        m_project.documents.clear();
        ASSERT_EQ(load(templateOf("", c.page)), kLoadRead);
        ASSERT_EQ(static_cast<bool>(document().page), c.present);
        if (!c.present)
            continue;
        EXPECT_EQ(document().page->height, c.height);
        EXPECT_EQ(document().page->width, c.width);
        EXPECT_EQ(document().page->landscape, c.landscape);
    }
}

TEST_F(ReportParser, OnlyDocumentsOfAKnownLanguageAreKept)
{
    // Without a kept document the missing formats are never looked for.
    ASSERT_EQ(load(R"(<project><documents><document language="english"><children/></document><document><children/></document>)"
                   R"(</documents></project>)"),
              kLoadRead);
    EXPECT_TRUE(m_project.documents.empty());
    ASSERT_EQ(load(templateOf("")), kLoadRead);
    ASSERT_EQ(m_project.documents.size(), 1u);
    EXPECT_EQ(document().project, &m_project);
    EXPECT_EQ(document().GetLanguage(), CString(L"czech"));
}

// A template or schema that is a FIFO (or a folder) ends the load at once with the message
// that names the file and why.
TEST_F(ReportParser, ATemplateOrSchemaThatIsNoRegularFileIsRefusedAtOnce)
{
    for (const char* name : {"report.xml", "schema.xsd"})
        for (const bool fifo : {true, false})
        {
            SCOPED_TRACE(std::string(name) + (fifo ? " FIFO" : " folder"));
            write("report.xml", templateOf(""));
            write("schema.xsd", kAnySchema);
            const std::filesystem::path place = m_root / name;
            std::filesystem::remove(place);
            std::unique_ptr<CFifoGuard> guard;
            if (fifo)
                guard = std::make_unique<CFifoGuard>(place, std::chrono::seconds(2));
            else
                std::filesystem::create_directory(place);
            m_prompt.m_shown.clear();
            {
                CPromptScope scope(m_prompt);
                EXPECT_EQ(m_parser.Load(m_root / "report.xml", m_root / "schema.xsd", m_project), kLoadParseFailed);
            }
            ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{20002});
            const std::string reason = m_prompt.m_shown[0].args.at(1).ToUtf8();
            EXPECT_NE(reason.find(place.string()), std::string::npos) << reason;
            EXPECT_NE(reason.find(fifo ? "not a regular file" : "Is a directory"), std::string::npos) << reason;
            if (guard)
            {
                guard->Stop();
                EXPECT_FALSE(guard->Waited());
            }
            guard.reset();
            std::filesystem::remove_all(place);
        }
}

TEST_F(ReportParser, ResultCodesAndTheirMessages)
{
    const std::string strictSchema = R"(<?xml version="1.0"?><xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)"
                                     R"(<xs:element name="project"><xs:complexType/></xs:element></xs:schema>)";
    struct SCase
    {
        const char*   what;
        std::string   templateText;
        std::string   schemaText;
        int           result;
        std::uint32_t message;  ///< 0: none
        const char*   shownPart;  ///< a part of the message's arguments
    } const cases[] = {
        {"read", templateOf(""), kAnySchema, kLoadRead, 0, ""},
        {"template not well-formed", "<project>\n<documents>\n</project>", kAnySchema, kLoadParseFailed, 20002, "3"},
        {"schema not well-formed", templateOf(""), "<xs:schema", kLoadParseFailed, 20002, "1"},
        {"schema that is no schema", templateOf(""), "<notaschema/>", kLoadInvalid, 20003, "-1"},
        {"missing files", "", "", kLoadParseFailed, 20002, ""},
        {"invalid template", templateOf(""), strictSchema, kLoadInvalid, 20003, "project"},
        {"a number that does not convert", templateOf(R"(<paragraph repeat="often"/>)"), kAnySchema, kLoadInvalid, 20003, "often"},
        {"a format height that does not convert", R"(<project><formats><format name="f" height="12px"/></formats>)"
                                                  R"(<documents><document language="czech"><children/></document></documents></project>)",
         kAnySchema, kLoadInvalid, 20003, "12px"},
        {"no project", "<wrapper><documents/></wrapper>", kAnySchema, kLoadNoProject, 0, ""},
        {"no formats", R"(<project><documents><document language="czech"><children/></document></documents></project>)", kAnySchema,
         kLoadNoFormats, 0, ""},
        {"no documents", std::string("<project>") + kFormats + "</project>", kAnySchema, kLoadNoDocuments, 0, ""},
        {"no children", std::string("<project>") + kFormats + R"(<documents><document language="czech"/></documents></project>)",
         kAnySchema, kLoadNoChildren, 0, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt.m_shown.clear();
        m_project.documents.clear();
        int result = 0;
        if (c.templateText.empty())
        {
            CPromptScope scope(m_prompt);
            result = m_parser.Load(m_root / "missing.xml", m_root / "missing.xsd", m_project);
        }
        else
            result = load(c.templateText, c.schemaText);
        EXPECT_EQ(result, c.result);
        if (!c.message)
        {
            EXPECT_TRUE(m_prompt.m_shown.empty());
            continue;
        }
        ASSERT_EQ(m_prompt.m_shown.size(), 1u);
        const SPromptRequest& shown = m_prompt.m_shown[0];
        EXPECT_EQ(shown.id, c.message);
        EXPECT_EQ(shown.captionId, 20001u);
        ASSERT_EQ(shown.args.size(), 2u);
        const std::string args = shown.args[0].ToUtf8() + "\n" + shown.args[1].ToUtf8();
        EXPECT_NE(args.find(c.shownPart), std::string::npos) << args;
    }
    // A failing document stays in the project with those read before it.
    m_project.documents.clear();
    ASSERT_EQ(load(std::string("<project>") + kFormats +
                   R"(<documents><document language="czech"><children/></document><document language="czech"/></documents></project>)"),
              kLoadNoChildren);
    EXPECT_EQ(m_project.documents.size(), 2u);
}

TEST_F(ReportParser, TheMessagesReadAsTheProgramShowsThem)
{
    load("<project>\n<documents>\n</project>");
    ASSERT_EQ(m_prompt.m_shown.size(), 1u);
    const std::string text = FormatPromptText(m_prompt.m_shown[0].id, m_prompt.m_shown[0].args).ToUtf8();
    EXPECT_EQ(text.rfind("At line 3\n", 0), 0u) << text;
    EXPECT_EQ(LoadCatalogueText(20001), CString(L"Parse Error"));
}
} // namespace
