// Graph export and import files: text formats 1 and 2 byte for byte under both decimal
// separators, the text reader's rules and errors, the graph file (golden bytes, round trip,
// foreign objects), and the import taking curves over into a set.
#include "graphfixture.h"

#include "graph2d/graphfile.h"
#include "graph2d/numberformat.h"
#include "platform/prompt.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::string kGoldenCurves = std::string(GRAPH2D_TEST_DATA) + "/curves.gph";

std::span<const std::uint8_t> AsBytes(const std::string& aText)
{
    return {reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size()};
}

/// The separator of graph numbers for one test.
struct Separator
{
    explicit Separator(wchar_t aSeparator) { SetGraphDecimalSeparator(aSeparator); }
    ~Separator() { SetGraphDecimalSeparator(L'.'); }
};

/// A set with one subset "Teplota|°C" holding B (3 points) and then A (5 points), both
/// selected, and an unselected C; x text "Čas|s".
struct ExportSet
{
    C2DGraphSet     set;
    C2DGraphSubSet* subset = new C2DGraphSubSet;
    C2DGraph*       a = nullptr;
    C2DGraph*       b = nullptr;
    C2DGraph*       c = nullptr;

    ExportSet()
    {
        set.SetXTitle(L"Čas|s");
        set.SetLeftTopSubSet(subset);
        subset->SetTitle(L"Teplota|°C");
        _2D_GRAPH_DATA data;
        data.name = L"B";
        data.points = MakePoints({{0, 850}, {10.5, 600}, {60, 120}});
        b = subset->AddGraph(data);
        data.name = L"A";
        data.points = MakePoints({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5.25}});
        a = subset->AddGraph(data);
        data.name = L"C";
        data.points = MakePoints({{0, 0}, {1, 1}});
        c = subset->AddGraph(data);
        a->SetSelected(true);
        b->SetSelected(true);
    }
};

struct ExportFixture : ::testing::Test, ExportSet
{
};

Bytes ReadFile(const std::string& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST_F(ExportFixture, ExportListsTheSelectedCurvesByName)
{
    const auto chosen = CurvesInTreeOrder(set, true);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], a);
    EXPECT_EQ(chosen[1], b);
    EXPECT_EQ(CurvesInTreeOrder(set, false).size(), 3u);
}

TEST_F(ExportFixture, TextFormatsByteForByte)
{
    const std::vector<const C2DGraph*> chosen{a, b};
    const std::string header = "\xC8" "as\tTeplota\r\n";  // Windows-1250
    const std::string blockA = header + "0\t1\r\n1\t2\r\n2\t3\r\n3\t4\r\n4\t5.25\r\n\r\n";
    const std::string blockB = header + "0\t850\r\n10.5\t600\r\n60\t120\r\n\r\n";
    EXPECT_EQ(WriteGraphText(chosen, 1), blockA + blockB);
    EXPECT_EQ(WriteGraphText(chosen, 2), "2\r\n5\r\n" + blockA + "3\r\n" + blockB);
    {
        Separator comma(L',');
        std::string commaA = blockA, commaB = blockB;
        commaA.replace(commaA.find("5.25"), 4, "5,25");
        commaB.replace(commaB.find("10.5"), 4, "10,5");
        EXPECT_EQ(WriteGraphText(chosen, 1), commaA + commaB);
    }
    // The whole set: format 2 counts every curve.
    EXPECT_EQ(WriteGraphSetText(set, 2).substr(0, 6), "3\r\n3\r\n");
}

TEST(GraphTextImport, FormatOneReadsBackUnderTheSameSeparator)
{
    for (wchar_t separator : {L'.', L','})
    {
        Separator  use(separator);
        ExportSet  fixture;
        const std::string text = WriteGraphText({fixture.b, fixture.a}, 1);
        std::vector<SImportedAxis> axes;
        ReadGraphText(AsBytes(text), "export.txt", axes);
        ASSERT_EQ(axes.size(), 1u);
        EXPECT_EQ(axes[0].title, L"Teplota");
        ASSERT_EQ(axes[0].curves.size(), 2u);
        auto* first = dynamic_cast<C2DLineChart*>(axes[0].curves[0].get());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetName(), L"Teplota");
        ASSERT_EQ(first->GetPointCount(), 3);
        C2DPoint p;
        first->GetPoint(p, 1);
        EXPECT_TRUE(p.IsEqual(C2DPoint(10.5, 600)));
        EXPECT_EQ(first->GetColor(), RGB(255, 0, 0));
        EXPECT_EQ(axes[0].curves[1]->GetColor(), RGB(0, 255, 0));
    }
}

TEST(GraphTextImport, BadTextsAreFormatErrors)
{
    struct Case
    {
        const char* name;
        std::string text;
        wchar_t     separator;
        std::size_t curvesBefore;  ///< blocks read before the error
    };
    const Case cases[] = {
        {"format 2", "1\r\n2\r\nt\tT\r\n0\t1\r\n1\t2\r\n\r\n", L'.', 0},
        {"header without space or tab", "Teplota\r\n0\t1\r\n", L'.', 0},
        {"header without points", "t\tT\r\n\r\n0\t1\r\n", L'.', 0},
        {"header at the end", "t\tT", L'.', 0},
        {"one number", "t\tT\r\n0\r\n", L'.', 0},
        {"decimal point under a comma", "t\tT\r\n0.5\t1\r\n", L',', 0},
        {"infinity", "t\tT\r\n0\t1\r\ninf\t2\r\n", L'.', 0},
        {"not a number", "t\tT\r\n0\tnan\r\n", L'.', 0},
        {"overflow", "t\tT\r\n0\t1e999\r\n", L'.', 0},
        {"a later block", "t\tA\r\n0\t1\r\n\r\nt\tB\r\n0\t1\r\n\r\nt\tC\r\nx\r\n", L'.', 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Separator                  use(c.separator);
        std::vector<SImportedAxis> axes;
        try
        {
            ReadGraphText(AsBytes(c.text), "data.txt", axes);
            ADD_FAILURE() << "no error";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
            EXPECT_EQ(e.m_fileName, "data.txt");
        }
        const std::size_t curves = axes.empty() ? 0 : axes[0].curves.size();
        EXPECT_EQ(curves, c.curvesBefore);
    }
}

TEST(GraphTextImport, NamesLineEndsAndEncodings)
{
    struct Case
    {
        const char*    name;
        std::string    text;
        const wchar_t* curve;
    };
    const Case cases[] = {
        {"tab", "t\tTvrdost\n0\t1\n", L"Tvrdost"},
        {"space in the x part", "Teplota povrchu\tT\r\n0 1\r\n", L"povrchu\tT"},
        {"UTF-8", "t Tvrdost \xC4\x8D. 2\n0\t1\n", L"Tvrdost č. 2"},
        {"Windows-1250", "t Tvrdost \xE8. 2\r\n0\t1\r\n", L"Tvrdost č. 2"},
        {"blank lines and spaces", "\r\n  \r\n  t\tX  \r\n  0   1  \r\n", L"X"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<SImportedAxis> axes;
        ReadGraphText(AsBytes(c.text), "a.txt", axes);
        ASSERT_EQ(axes.size(), 1u);
        ASSERT_EQ(axes[0].curves.size(), 1u);
        EXPECT_EQ(axes[0].curves[0]->GetName(), CString(c.curve));
    }
}

TEST(GraphImport, ThreeBlocksMakeOneNewAxisInRedGreenBlue)
{
    const std::string text = "t\tA\r\n0\t1\r\n1\t2\r\n\r\nt\tB\r\n0\t3\r\n\r\nt\tC\r\n0\t4\r\n";
    std::vector<SImportedAxis> axes;
    ReadGraphText(AsBytes(text), "three.txt", axes);
    ASSERT_EQ(axes.size(), 1u);
    ASSERT_EQ(axes[0].curves.size(), 3u);

    std::vector<std::unique_ptr<C2DGraph>> pool = std::move(axes[0].curves);
    SImportTarget target;
    target.title = axes[0].title;
    for (auto& curve : pool)
        target.curves.push_back(curve.get());
    C2DGraphSet set;
    TakeOverImport(set, {target}, pool);
    EXPECT_TRUE(pool.empty());
    ASSERT_EQ(set.GetSubSetCount(), 1);
    C2DGraphSubSet* subset = set.GetSubSet(0);
    EXPECT_EQ(set.GetLeftTopSubSet(), subset);
    EXPECT_EQ(set.GetRightTopSubSet(), subset);
    EXPECT_EQ(subset->GetTitle(), L"A");
    ASSERT_EQ(subset->GetGraphCount(), 3);
    EXPECT_EQ(subset->GetGraph(0)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(subset->GetGraph(1)->GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(subset->GetGraph(2)->GetColor(), RGB(0, 0, 255));
}

TEST_F(ExportFixture, GraphFileGoldenBytesAndRoundTrip)
{
    b->SetLineStyle(set.GetLineStyle(1));  // the dotted standard style
    const Bytes bytes = WriteGraphArchive({a, b});
    if (std::getenv("KALORIX_WRITE_GOLDEN"))
    {
        std::ofstream out(kGoldenCurves, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(bytes, ReadFile(kGoldenCurves)) << "the stored form changed; see " << kGoldenCurves;

    std::vector<SImportedAxis> axes;
    ReadGraphArchive(ReadFile(kGoldenCurves), "curves.gph", axes);
    ASSERT_EQ(axes.size(), 1u);  // both curves came from one subset
    EXPECT_EQ(axes[0].title, L"Teplota");
    ASSERT_EQ(axes[0].curves.size(), 2u);
    EXPECT_EQ(axes[0].curves[0]->GetName(), L"A");
    auto* readB = dynamic_cast<C2DLineChart*>(axes[0].curves[1].get());
    ASSERT_NE(readB, nullptr);
    ASSERT_EQ(readB->GetPointCount(), 3);
    ASSERT_NE(readB->GetLineStyle(), nullptr);
    EXPECT_NE(readB->GetLineStyle(), set.GetLineStyle(1));  // a copy came with the curve
    std::weak_ptr<CLineStyle> imported = readB->GetLineStyle()->weak_from_this();

    // Into another set: the dotted style of that set is reused and the copy freed.
    C2DGraphSet                            target;
    std::vector<std::unique_ptr<C2DGraph>> pool = std::move(axes[0].curves);
    SImportTarget                          newAxis;
    newAxis.title = axes[0].title;
    newAxis.curves = {pool[0].get(), pool[1].get()};
    TakeOverImport(target, {newAxis}, pool);
    EXPECT_EQ(target.GetSubSet(0)->GetGraph(1)->GetLineStyle(), target.GetLineStyle(1));
    EXPECT_EQ(target.GetLineStyleCount(), 4);
    EXPECT_TRUE(imported.expired());

    // Written again from the set it landed in, the bytes are the same.
    EXPECT_EQ(WriteGraphArchive({target.GetSubSet(0)->GetGraph(0), target.GetSubSet(0)->GetGraph(1)}), bytes);
}

TEST_F(ExportFixture, AnOwnStyleJoinsTheSetOnce)
{
    auto* own = new CLineStyle;
    own->SetFromString(L"Vlastní|300|1|100|0");
    set.AddLineStyle(own);
    a->SetLineStyle(own);
    b->SetLineStyle(own);
    std::vector<SImportedAxis> axes;
    ReadGraphArchive(WriteGraphArchive({a, b}), "own.gph", axes);
    C2DGraphSet                            target;
    std::vector<std::unique_ptr<C2DGraph>> pool = std::move(axes[0].curves);
    TakeOverImport(target, {SImportTarget{nullptr, L"T", {pool[0].get(), pool[1].get()}}}, pool);
    ASSERT_EQ(target.GetLineStyleCount(), 5);
    EXPECT_TRUE(target.GetLineStyle(4)->IsEqual(*own));
    EXPECT_EQ(target.GetSubSet(0)->GetGraph(0)->GetLineStyle(), target.GetLineStyle(4));
    EXPECT_EQ(target.GetSubSet(0)->GetGraph(1)->GetLineStyle(), target.GetLineStyle(4));
}

TEST_F(ExportFixture, OnlyCurvesAreReadFromGraphFiles)
{
    // A graph file whose object is a line style, not a curve.
    CArchive st;
    st << std::int32_t(1) << CString(L"T");
    st.WriteObject(set.GetLineStyle(1));
    std::vector<SImportedAxis> axes;
    try
    {
        ReadGraphArchive(st.TakeBuffer(), "foreign.gph", axes);
        ADD_FAILURE() << "no error";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        EXPECT_EQ(e.m_fileName, "foreign.gph");
    }
    EXPECT_TRUE(axes.empty());

    // A count beyond the bytes left is refused before anything is allocated.
    CArchive big;
    big << std::int32_t(100000000);
    EXPECT_THROW(ReadGraphArchive(big.TakeBuffer(), "big.gph", axes), CArchiveException);
    CArchive negative;
    negative << std::int32_t(-1);
    EXPECT_THROW(ReadGraphArchive(negative.TakeBuffer(), "neg.gph", axes), CArchiveException);
}

// The catalogue's filter texts, "description|patterns|…||", as the file picker's types.
TEST(GraphExport, FilterTextsBecomeThePickersTypes)
{
    const auto parsed = [](const wchar_t* aText) {
        std::vector<std::pair<CString, CString>> out;
        for (const SFileFilter& f : FiltersFromText(CString(aText)))
            out.emplace_back(f.description, f.patterns);
        return out;
    };
    using Types = std::vector<std::pair<CString, CString>>;
    EXPECT_EQ(parsed(L"Png soubory(*.png)|*.png||"), (Types{{L"Png soubory(*.png)", L"*.png"}}));
    EXPECT_EQ(parsed(L"Text (*.txt)|*.txt|Binární (*.gph)|*.gph||"),
              (Types{{L"Text (*.txt)", L"*.txt"}, {L"Binární (*.gph)", L"*.gph"}}));
    EXPECT_EQ(parsed(L"Text|*.txt"), (Types{{L"Text", L"*.txt"}}));  // no closing bars
    EXPECT_EQ(parsed(L"Text|*.txt||Ignored|*.x||"), (Types{{L"Text", L"*.txt"}}));
    EXPECT_TRUE(parsed(L"").empty());
    EXPECT_TRUE(parsed(L"no bar").empty());
}
