// Text: CString operations, the code page, archive text lines, multi-line texts, the catalogue.
#include "platform/codepage.h"
#include "platform/prompt.h"
#include "platform/cstr.h"
#include "platform/stringtable.h"
#include "platform/textio.h"
#include "platform/urlpath.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace
{
const wchar_t* const kCzech = L"ěščřžýáíéůúňťďĚŠČŘŽÝÁÍÉŮÚŇŤĎ";

std::vector<std::uint8_t> bytesOf(const std::string& aText)
{
    return std::vector<std::uint8_t>(aText.begin(), aText.end());
}
} // namespace

TEST(CodePage, CzechRoundTripThroughWindows1250)
{
    const std::string ansi = WideToAnsi(kCzech);
    const std::string expected = "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xF9\xFA\xF2\x9D\xEF"
                                 "\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xD9\xDA\xD2\x8D\xCF";
    EXPECT_EQ(ansi, expected);
    EXPECT_EQ(AnsiToWide(ansi), kCzech);
}

TEST(CodePage, CharactersOutsideTheCodePage)
{
    EXPECT_EQ(WideToAnsi(L"a€b"), "a\x80" "b");
    EXPECT_EQ(WideToAnsi(L"a日b"), "a?b");              // no place in the code page
    EXPECT_EQ(AnsiToWide("\x81\x98").str(), L"\x81\x98");  // undefined bytes keep their number
    EXPECT_EQ(WideToAnsi(AnsiToWide("\x81\x98")), "\x81\x98");
    EXPECT_EQ(AnsiToWide(std::string("a\0b", 3)).GetLength(), 3);
}

TEST(ArchiveTextLine, EndsAtLineFeedCarriageReturnOrEndOfData)
{
    struct Case
    {
        std::string              data;
        std::vector<std::wstring> lines;  // read one after the other
    };
    const Case cases[] = {
        {"Kalorix 3.4.0.1\r\nrest", {L"Kalorix 3.4.0.1", L"rest", L""}},
        {"Kalorix 3.4.0.1\nrest", {L"Kalorix 3.4.0.1", L"rest"}},
        {"ab\rXcd\n", {L"ab", L"cd", L""}},  // CR takes any one byte with it
        {"ab\r", {L"ab", L""}},
        {"\n\n", {L"", L"", L""}},
        {"\xD8\xED\x7A\x65n\xED\n", {L"Řízení"}},
    };
    for (const Case& c : cases)
    {
        CArchive ld(bytesOf(c.data));
        for (const std::wstring& expected : c.lines)
            EXPECT_EQ(ReadArchiveTextLine(ld).str(), expected) << c.data;
    }
}

TEST(ArchiveTextLine, LongLinesComeInPiecesOf128Bytes)
{
    const std::string line(300, 'x');
    CArchive          ld(bytesOf(line + "\nnext\n"));
    EXPECT_EQ(ReadArchiveTextLine(ld).GetLength(), 128);
    EXPECT_EQ(ReadArchiveTextLine(ld).GetLength(), 128);
    EXPECT_EQ(ReadArchiveTextLine(ld).GetLength(), 44);
    EXPECT_EQ(ReadArchiveTextLine(ld), L"next");
}

TEST(MultilineText, WritesTheLineCountThenTheLines)
{
    std::ostringstream out;
    WriteMultilineText(out, L"Olej 60 °C\r\nmíchaný\r\nřádek 3");
    EXPECT_EQ(out.str(), "3\nOlej 60 \xB0" "C\nm\xED" "chan\xFD\n\xF8\xE1" "dek 3\n");
}

TEST(MultilineText, BareLineFeedsKeepEveryCharacter)
{
    std::ostringstream out;
    WriteMultilineText(out, L"ab\ncd");
    EXPECT_EQ(out.str(), "2\nab\ncd\n");
}

TEST(CStringText, PartsSearchAndEdit)
{
    CString s(L"Kalení v oleji");
    EXPECT_EQ(s.Left(6), L"Kalení");
    EXPECT_EQ(s.Right(5), L"oleji");
    EXPECT_EQ(s.Mid(7, 1), L"v");
    EXPECT_EQ(s.Mid(9), L"oleji");
    EXPECT_EQ(s.Mid(40), L"");
    EXPECT_EQ(s.Left(-3), L"");
    EXPECT_EQ(s.Find(L'í'), 5);
    EXPECT_EQ(s.Find(L"oleji"), 9);
    EXPECT_EQ(s.Find(L'x'), -1);
    EXPECT_EQ(s.ReverseFind(L'e'), 11);
    EXPECT_THROW(s.GetAt(14), CInvalidArgException);

    CString t(L"  a,b,,c  ");
    t.Trim();
    EXPECT_EQ(t, L"a,b,,c");
    int            pos = 0;
    std::vector<CString> tokens;
    for (CString tok = t.Tokenize(L",", pos); pos != -1; tok = t.Tokenize(L",", pos))
        tokens.push_back(tok);
    EXPECT_EQ(tokens, (std::vector<CString>{L"a", L"b", L"c"}));
    EXPECT_EQ(t.Replace(L",", L";"), 3);
    EXPECT_EQ(t, L"a;b;;c");
    EXPECT_EQ(t.Remove(L';'), 3);
    EXPECT_EQ(t, L"abc");
}

TEST(CStringText, CaseOfCzechLetters)
{
    CString s(kCzech);
    CString upper(s);
    upper.MakeUpper();
    EXPECT_EQ(upper, L"ĚŠČŘŽÝÁÍÉŮÚŇŤĎĚŠČŘŽÝÁÍÉŮÚŇŤĎ");
    EXPECT_EQ(CString(L"Žíhání").CompareNoCase(L"ŽÍHÁNÍ"), 0);
}

TEST(CStringText, FormatInTheFrameworkManner)
{
    CString s;
    s.Format(L"%s %d %.2f %c %hs %I64d %%", L"Těleso", 12, 1.005, L'ř', "ab", static_cast<long long>(1) << 40);
    EXPECT_EQ(s, L"Těleso 12 1.00 ř ab 1099511627776 %");
    s.AppendFormat(L"|%5.1lf|%-3s|", 2.25, L"x");
    EXPECT_EQ(s, L"Těleso 12 1.00 ř ab 1099511627776 %|  2.2|x  |");
    CString big;
    big.Format(L"%s", std::wstring(5000, L'a').c_str());
    EXPECT_EQ(big.GetLength(), 5000);
}

TEST(CStringText, Utf8RoundTrip)
{
    EXPECT_EQ(CString::FromUtf8("Ocel ČSN 14 220 – 850 °C").ToUtf8(), "Ocel ČSN 14 220 – 850 °C");
    EXPECT_EQ(CString::FromUtf8("a\xC3").str(), L"a\xFFFD");  // cut-off sequence
}

// A name in a relative URL is data: every byte a URL reads as syntax is encoded, and decoding
// gives the name back; a "%" that is no escape stays as it stands.
TEST(UrlPath, NamesAreEncodedWholeAndDecodedBack)
{
    const struct
    {
        const char* name;
        const char* segment;
    } cases[] = {
        {"MechAllCurves.png", "MechAllCurves.png"},
        {"vzorek #3_files", "vzorek%20%233_files"},
        {"otázka?", "ot%C3%A1zka%3F"},
        {"100% a %41", "100%25%20a%20%2541"},
        {"a/b\\c", "a%2Fb%5Cc"},
        {"R&D <1> \"x\"", "R%26D%20%3C1%3E%20%22x%22"},
        {"-._~", "-._~"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(EncodeUrlSegment(c.name), c.segment) << c.name;
        EXPECT_EQ(DecodeUrlText(c.segment), c.name) << c.segment;
    }
    EXPECT_EQ(RelativeUrl({"vzorek #3_files", "Válec.png"}), "vzorek%20%233_files/V%C3%A1lec.png");
    for (const char* asItStands : {"50%", "%zz", "a%4", "%", "vzorek #3_files/x.png"})
        EXPECT_EQ(DecodeUrlText(asItStands), asItStands);
    EXPECT_EQ(DecodeUrlText("%c3%a1%2f"), "á/");
}

TEST(MessageCatalogue, SortedUniqueAndLoadable)
{
    const auto all = MessageCatalogue();
    ASSERT_FALSE(all.empty());
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].id, all[i].id) << "after " << all[i - 1].id;
    EXPECT_EQ(CStringEx(3418), L"Projektový soubor Kalorix je poškozen!");
    EXPECT_EQ(CStringEx(3553), L"°C");
    EXPECT_EQ(CStringEx(3121), L"Aktivuj funkce grafu pravým tlačítkem myši nebo dvojklikutím na osy nebo čáry grafu !");
    EXPECT_TRUE(CStringEx(1).IsEmpty());
}

TEST(MessageCatalogue, TextsAreFormattedOnlyAtTheirConversions)
{
    struct Case
    {
        std::uint32_t        id;
        std::vector<CString> args;
        const wchar_t*       expected;
    };
    const Case cases[] = {
        {3079, {}, L"Struktura obsahuje více než 25% austenitu!\nMechanické vlastnosti nebudou počítány!"},
        {3120, {}, L"Pro součet legur < 5% je povolen max. obsah Mo = 1.2 %!"},
        {3336, {}, L"Struktura obsahuje více než 25% zbytkového austenitu!"},
        {3098, {L"12"}, L"    Tažnost A5                 = 12 %"},
        {3014, {L"X2", L"Ocel"}, L"Projekt: X2 - Ocel"},
        {20008, {L"FF", L"00", L"7F"}, L"#FF007F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPromptText(c.id, c.args), CString(c.expected)) << c.id;

    // Every text: arguments stand where its conversions are and every other character stays as
    // written; a text without conversions reads exactly as the catalogue has it.
    const std::regex conversion("%[-+0#]*[0-9]*(\\.[0-9]*)?[hlL]*[diouxXeEfFgGcs]");
    for (const CatalogueEntry& entry : MessageCatalogue())
    {
        const std::string written = entry.text;
        std::string       plain;
        std::size_t       conversions = 0;
        for (std::size_t i = 0; i < written.size(); ++i)
        {
            std::smatch match;
            const std::string rest = written.substr(i);
            if (written.compare(i, 2, "%%") == 0)
            {
                plain += '%';
                ++i;
            }
            else if (std::regex_search(rest, match, conversion, std::regex_constants::match_continuous))
            {
                plain += "<arg>";
                ++conversions;
                i += static_cast<std::size_t>(match.length(0)) - 1;
            }
            else
                plain += written[i];
        }
        const std::vector<CString> args(conversions, CString(L"<arg>"));
        EXPECT_EQ(FormatPromptText(entry.id, args).ToUtf8(), plain) << entry.id;
    }
}
