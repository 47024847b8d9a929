// The XML layer: the document model's walk and values, XPath selection, the safety rules for
// untrusted documents, the streaming reader with its stop, and schema validation.
#include "femfiles/xml/textvalue.h"
#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "femfiles/xml/xmlsax.h"
#include "femtest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace
{
CXmlDocument parse(const std::string& aText)
{
    CXmlDocument doc;
    EXPECT_TRUE(doc.LoadXml(aText)) << doc.GetError();
    return doc;
}

/// Records the events of a streaming parse as text.
class Recorder : public FileLib::SAXContentHandlerImpl
{
public:
    void StartElement(const CString&, const CString& aLocalName, const CString& aQualifiedName,
                      const CXmlSaxAttributes& aAttributes) override
    {
        log += "<" + aQualifiedName.ToUtf8();
        for (int i = 0; i < aAttributes.GetLength(); ++i)
            log += " " + aAttributes.GetLocalName(i).ToUtf8() + "=" + aAttributes.GetValue(i).ToUtf8();
        log += ">";
        if (aLocalName == stopAt)
            reader->Abort();
        if (aLocalName == L"boom")
            throw std::runtime_error("handler failure");
    }
    void EndElement(const CString&, const CString& aLocalName, const CString&) override
    {
        log += "</" + aLocalName.ToUtf8() + ">";
    }

    std::string    log;
    CString        stopAt;
    CXmlSaxReader* reader = nullptr;  ///< Not owned.
};
} // namespace

TEST(XmlDocument, WalksElementsSkippingBlankTextAndReadsValues)
{
    CXmlDocument doc = parse("<?xml version=\"1.0\"?>\n"
                             "<Root a=\"1\" b=\"x &amp; y\">\n"
                             "  <p:Item xmlns:p=\"urn:p\">  text with  blanks \n</p:Item>\n"
                             "  <!-- note -->\n"
                             "  <Item><![CDATA[<raw>]]> and <b>bold</b></Item>\n"
                             "</Root>");
    const CXmlNode root = doc.GetDocumentElement();
    EXPECT_EQ(root.GetName(), L"Root");
    EXPECT_EQ(root.GetAttribute("a"), CString(L"1"));
    EXPECT_EQ(root.GetAttribute("b"), CString(L"x & y"));
    EXPECT_FALSE(root.GetAttribute("c").has_value());
    EXPECT_FALSE(root.GetAttribute("A").has_value());  // names match case and all

    const CXmlNode first = root.GetFirstChild();
    EXPECT_EQ(first.GetName(), L"p:Item");
    EXPECT_EQ(first.GetLocalName(), L"Item");
    EXPECT_EQ(first.GetText(), L"text with  blanks");
    EXPECT_EQ(first.GetTextAsWritten(), L"  text with  blanks \n");
    const CXmlNode comment = first.GetNextSibling();
    EXPECT_EQ(comment.GetName(), L"#comment");
    EXPECT_FALSE(comment.IsElement());
    EXPECT_EQ(comment.GetLocalName(), L"");
    const CXmlNode last = comment.GetNextSibling();
    EXPECT_EQ(last.GetText(), L"<raw> and bold");
    EXPECT_FALSE(last.GetNextSibling());
    EXPECT_FALSE(CXmlNode().GetAttribute("a").has_value());
    EXPECT_EQ(CXmlNode().GetTextAsWritten(), L"");
}

TEST(XmlDocument, XPathSelectsChildrenByNameOrTheWholeDocument)
{
    CXmlDocument doc = parse("<A><B n='1'/><C><B n='2'/></C><B n='3'/><b n='4'/></A>");
    const CXmlNode root = doc.GetDocumentElement();
    std::vector<CString> direct;
    for (const CXmlNode& n : root.SelectNodes("B"))
        direct.push_back(*n.GetAttribute("n"));
    EXPECT_EQ(direct, (std::vector<CString>{L"1", L"3"}));

    const CXmlNode c = root.SelectSingleNode("C");
    EXPECT_EQ(c.SelectNodes("//B").size(), 3u);  // "//" leaves the context behind
    EXPECT_FALSE(c.SelectSingleNode("D"));
    EXPECT_THROW(root.SelectNodes("B["), CXmlException);
}

TEST(XmlDocument, MalformedMissingOrEmptyInputFails)
{
    femtest::ScratchDir dir;
    const std::pair<const char*, std::string> cases[] = {
        {"unclosed", "<A><B></A>"},
        {"two roots", "<A/><B/>"},
        {"empty", ""},
        {"text only", "just text"},
        {"bad encoding name", "<?xml version='1.0' encoding='no-such-code'?><A/>"},
    };
    for (const auto& [name, text] : cases)
    {
        CXmlDocument doc;
        EXPECT_FALSE(doc.Load(dir.Write("bad.xml", text))) << name;
        EXPECT_FALSE(doc.GetError().empty()) << name;
        EXPECT_FALSE(doc.GetDocumentElement()) << name;
    }
    CXmlDocument doc;
    EXPECT_FALSE(doc.Load(dir / "missing.xml"));
}

TEST(XmlDocument, ReadsTheDeclaredEightBitEncoding)
{
    // "Žluťoučký kůň" in windows-1250.
    const std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><A t=\"\x8Elu\x9Dou\xE8k\xFD\"/>";
    CXmlDocument      doc = parse(text);
    EXPECT_EQ(doc.GetDocumentElement().GetAttribute("t"), CString::FromUtf8("Žluťoučký"));
}

// Untrusted documents: no entity is substituted, no external entity or DTD is loaded, and an
// exponential entity chain neither hangs nor blows up.
TEST(XmlDocument, EntitiesAreNeitherExpandedNorLoaded)
{
    femtest::ScratchDir dir;
    dir.Write("secret.txt", "SECRET");
    const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE A [<!ENTITY x SYSTEM \"" +
                                 (dir / "secret.txt").string() + "\">]>\n<A v=\"1\">&x;tail</A>";
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(external)) << doc.GetError();
    EXPECT_EQ(doc.GetDocumentElement().GetText(), L"tail");

    CXmlDocument internal = parse("<!DOCTYPE A [<!ENTITY e \"expanded\">]><A x=\"a&e;b\">&e;!</A>");
    EXPECT_EQ(internal.GetDocumentElement().GetText(), L"!");
    EXPECT_EQ(internal.GetDocumentElement().GetAttribute("x"), CString(L"ab"));

    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 12; ++i)
    {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><l>&l12;</l>";
    const auto start = std::chrono::steady_clock::now();
    CXmlDocument bomb;
    if (bomb.LoadXml(laughs))
    {
        EXPECT_LT(bomb.GetDocumentElement().GetText().GetLength(), 100);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(XmlDocument, BuiltDocumentSavesAndReadsBack)
{
    femtest::ScratchDir dir;
    CXmlDocument        doc;
    CXmlNode            root = doc.CreateDocumentElement("mediumDatabase");
    CXmlNode            item = root.AppendElement("medium");
    item.SetAttribute("name", CString::FromUtf8("Olej & voda <č>"));
    item.AppendElement("value").SetText(FileLib::_bstr_t_ex(0.1).GetText());
    doc.Save(dir / "db.xml");

    CXmlDocument back;
    ASSERT_TRUE(back.Load(dir / "db.xml")) << back.GetError();
    const CXmlNode medium = back.GetDocumentElement().SelectSingleNode("medium");
    EXPECT_EQ(medium.GetAttribute("name"), CString::FromUtf8("Olej & voda <č>"));
    EXPECT_EQ(FileLib::_bstr_t_ex(medium.SelectSingleNode("value").GetText()).ToDouble(), 0.1);
}

TEST(XmlSax, DeliversElementsWithLocalNamesAndAttributes)
{
    Recorder      handler;
    CXmlSaxReader reader;
    reader.PutContentHandler(&handler);
    ASSERT_TRUE(reader.Parse("<r xmlns:q='urn:q'><q:e q:a='1' b='x &amp; &lt;y&gt;'>text</q:e><f/></r>"))
        << reader.GetError();
    EXPECT_EQ(handler.log, "<r><q:e a=1 b=x & <y>></e><f></f></r>");
}

TEST(XmlSax, HandlerStopsTheParseAndFailuresAreReported)
{
    Recorder      handler;
    CXmlSaxReader reader;
    handler.reader = &reader;
    handler.stopAt = L"stop";
    reader.PutContentHandler(&handler);
    EXPECT_FALSE(reader.Parse("<r><a/><stop/><after/></r>"));
    EXPECT_TRUE(reader.WasAborted());
    EXPECT_EQ(handler.log, "<r><a></a><stop>");

    // A reader can be used again; a malformed document and an undeclared entity fail.
    handler.log.clear();
    EXPECT_TRUE(reader.Parse("<r/>"));
    EXPECT_FALSE(reader.WasAborted());
    EXPECT_FALSE(reader.Parse("<r><a></r>"));
    EXPECT_FALSE(reader.GetError().empty());
    EXPECT_FALSE(reader.Parse("<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>"));
    EXPECT_FALSE(reader.ParseFile("/no/such/file.xml"));

    // An exception of the handler passes on after the parse has been cleaned up.
    EXPECT_THROW(reader.Parse("<r><boom/></r>"), std::runtime_error);
    EXPECT_TRUE(reader.Parse("<r/>"));
}

TEST(XmlSchema, ValidatesAgainstOurSchemaOnly)
{
    CXmlSchema schema;
    ASSERT_TRUE(schema.Load(femtest::Data("items.xsd"))) << schema.GetError();

    femtest::ScratchDir dir;
    dir.Write("anything.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                              "<xs:element name='items'/></xs:schema>");
    const std::string naming = "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                               "xsi:noNamespaceSchemaLocation='" + (dir / "anything.xsd").string() + "'";
    struct Case
    {
        const char* name;
        std::string text;
        bool        valid;
    };
    const Case cases[] = {
        {"valid", "<items><item id='1'>2.5</item><item id='2'>0</item></items>", true},
        {"no items", "<items/>", false},
        {"not a number", "<items><item id='1'>abc</item></items>", false},
        {"missing id", "<items><item>1</item></items>", false},
        {"names a looser schema", "<items " + naming + "><item>x</item></items>", false},
    };
    for (const Case& c : cases)
    {
        CXmlDocument             doc = parse(c.text);
        std::vector<std::string> errors;
        EXPECT_EQ(schema.Validate(doc, &errors), c.valid) << c.name;
        EXPECT_EQ(errors.empty(), c.valid) << c.name;
    }

    CXmlSchema broken;
    EXPECT_FALSE(broken.Load(dir.Write("broken.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                                                     "<xs:element name='a' type='nosuch'/></xs:schema>")));
    EXPECT_FALSE(broken.GetError().empty());
    EXPECT_FALSE(broken.Validate(parse("<a/>")));
}
