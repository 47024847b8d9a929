// Cooling curves: stored layouts of the three records, copying and conversion, the time check,
// the drawn points, and the 8-bit text form.
#include "project/records/coolingcurve.h"
#include "project/records/temperingcurve.h"
#include "project/records/textform.h"
#include "recordbytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace
{
CCoolingCurve25 sampleCurve()
{
    CCoolingCurve25 c;
    c.name = L"K1";
    c.note = L"a\r\nb";
    c.times.Add(0.0);
    c.times.Add(10.0);
    c.temperatures.Add(850.0);
    c.temperatures.Add(847.0);
    c.regimeIndex = 2;
    c.temperMode = CCoolingCurve20::kSimpleTempering;
    c.regimeName = L"R";
    c.pointFlags.Add(1);
    c.pointFlags.Add(0);
    c.temperTime = 1.5;
    c.temperTemperature = 600.0;
    return c;
}

template <class Curve> void setPoints(Curve& aCurve, std::initializer_list<std::pair<double, double>> aPoints)
{
    aCurve.times.RemoveAll();
    aCurve.temperatures.RemoveAll();
    for (auto [t, T] : aPoints)
    {
        aCurve.times.Add(t);
        aCurve.temperatures.Add(T);
    }
}

void expectSameCurve(const CCoolingCurve25& a, const CCoolingCurve25& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.times, b.times);
    EXPECT_EQ(a.temperatures, b.temperatures);
    EXPECT_EQ(a.regimeIndex, b.regimeIndex);
    EXPECT_EQ(a.temperMode, b.temperMode);
    EXPECT_EQ(a.regimeName, b.regimeName);
    EXPECT_EQ(a.pointFlags, b.pointFlags);
    EXPECT_EQ(a.temperTime, b.temperTime);
    EXPECT_EQ(a.temperTemperature, b.temperTemperature);
}

std::vector<std::pair<double, double>> drawn(const CPointCurve& aCurve)
{
    CPointCurve::GraphPoints points;
    aCurve.BuildGraphPoints(points);
    std::vector<std::pair<double, double>> xy;
    for (const auto& p : points)
        xy.emplace_back(p->GetX(), p->GetY());
    return xy;
}
} // namespace

TEST(CoolingCurve25, GoldenBytesOfTheCurrentLayout)
{
    CTypedPtrArray<CCoolingCurve25> curves;
    curves.Add(new CCoolingCurve25(sampleCurve()));
    CArchive st;
    curves.Serialize(st);
    // Checked by hand against the layout: count, class record, name, note, times, temperatures,
    // regime index, mode, regime name, flag count, tempering time and temperature, flags.
    const std::vector<std::uint8_t> golden = {
        0x01, 0x00,                                                                    // one curve
        0xFF, 0xFF, 0x04, 0x00, 0x0F, 0x00, 'C', 'C', 'o', 'o', 'l', 'i', 'n', 'g',    // class, schema 4
        'C', 'u', 'r', 'v', 'e', '2', '5',
        0x4B, 0x00, 0x31, 0x00, 0x0A, 0x00,                                            // "K1" LF
        0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x62, 0x00,        // "a\r\nb"
        0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x24, 0x40,              // 0, 10
        0x02, 0x00, 0, 0, 0, 0, 0, 0x90, 0x8A, 0x40, 0, 0, 0, 0, 0, 0x78, 0x8A, 0x40,  // 850, 847
        0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                                // regime 2, mode 1
        0x52, 0x00, 0x0A, 0x00,                                                        // "R" LF
        0x02, 0x00, 0x00, 0x00,                                                        // two flags
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0xC0, 0x82, 0x40,                 // 1.5 h, 600 °C
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};                               // flags 1, 0
    EXPECT_EQ(st.Buffer(), golden);

    CArchive ld(st.Buffer());
    CTypedPtrArray<CCoolingCurve25> loaded;
    loaded.Serialize(ld);
    ASSERT_EQ(loaded.GetSize(), 1);
    expectSameCurve(*loaded[0], sampleCurve());
}

TEST(CoolingCurve, LayoutsOfEveryRecordAndFileKind)
{
    // Each record reads one layout for every version; the older text-tagged files hold 8-bit
    // text lines and counted texts.
    const Bytes oldest16 = Bytes().line(L"K1").line(L"pozn").doubles({0, 10}).doubles({850, 847});
    const Bytes oldest8 = Bytes().line8("K1").line8("pozn").doubles({0, 10}).doubles({850, 847});
    const Bytes v20 = Bytes().line(L"K1").counted(L"a\r\nb").doubles({0, 10}).doubles({850, 847}).i32(2).i32(1)
                          .line(L"R").i32(2).u32(1).u32(0);
    const Bytes v20x8 = Bytes().line8("K1").counted8("a\r\nb").doubles({0, 10}).doubles({850, 847}).i32(2).i32(1)
                            .line8("R").i32(2).u32(1).u32(0);
    for (int version : {int(kDurenox_2_0), int(kKalorix_3_1_5_3), int(kCurrentFileVersion), -7})
    {
        for (const auto& [kind, data] : {std::pair{0, oldest16}, std::pair{1, oldest8}})
        {
            const auto c = Load<CCoolingCurve>(data, version, kind);
            EXPECT_EQ(c->name, L"K1");
            EXPECT_EQ(c->note, L"pozn");
            EXPECT_EQ(c->GetPointCount(), 2);
            EXPECT_EQ(c->temperatures[1], 847.0);
        }
        for (const auto& [kind, data] : {std::pair{0, v20}, std::pair{1, v20x8}})
        {
            const auto c = Load<CCoolingCurve20>(data, version, kind);
            EXPECT_EQ(c->note, L"a\r\nb");
            EXPECT_EQ(c->regimeIndex, 2);
            EXPECT_EQ(c->temperMode, 1);
            EXPECT_EQ(c->regimeName, L"R");
            EXPECT_EQ(c->GetFlagCount(), 2);
            EXPECT_EQ(c->GetActivePointCount(), 1);
        }
    }
    CCoolingCurve20 c20;
    LoadInto(c20, v20, kCurrentFileVersion);
    EXPECT_EQ(Store(c20), v20);
    CCoolingCurve oldest;
    LoadInto(oldest, oldest16, kCurrentFileVersion);
    EXPECT_EQ(Store(oldest), oldest16);
}

TEST(CoolingCurve, LineBreaksNeverEnterATextLine)
{
    // The oldest layout keeps the note in a text line: a line break there would end it early
    // and cut the arrays apart.
    CCoolingCurve c;
    c.name = L"a\nb";
    c.note = L"first\r\nsecond\rthird";
    setPoints(c, {{0, 900}, {5, 800}});
    const auto loaded = Load<CCoolingCurve>(Store(c), kCurrentFileVersion);
    EXPECT_EQ(loaded->name, L"a b");
    EXPECT_EQ(loaded->note, L"first second third");
    EXPECT_EQ(loaded->times, c.times);
    EXPECT_EQ(loaded->temperatures, c.temperatures);
}

TEST(CoolingCurve, MalformedStoredCurvesAreRejected)
{
    auto head = [] { return Bytes().line(L"K").counted(L"").doubles({0, 1}).doubles({900, 800}).i32(0).i32(0).line(L""); };
    struct Case
    {
        const char*              what;
        Bytes                    data;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {"more flags than points", head().i32(3).f64s({1, 500}).u32(1).u32(1).u32(1), CArchiveException::badIndex},
        {"fewer flags than points", head().i32(1).f64s({1, 500}).u32(1), CArchiveException::badIndex},
        {"negative flag count", head().i32(-2).f64s({1, 500}), CArchiveException::badIndex},
        {"flags cut off", head().i32(2).f64s({1, 500}).u32(1), CArchiveException::endOfFile},
        {"huge flag count", head().i32(0x7FFFFFFF).f64s({1, 500}), CArchiveException::endOfFile},
        {"temperatures missing", Bytes().line(L"K").counted(L"").doubles({0, 1}).doubles({900}),
         CArchiveException::badIndex},
        {"huge point count", Bytes().line(L"K").counted(L"").u16(0xFFFF).u32(0x10000000), CArchiveException::endOfFile},
        {"note longer than the data", Bytes().line(L"K").i32(1000).u16(0x41), CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadFailure<CCoolingCurve25>(c.data), c.cause) << c.what;
    EXPECT_EQ(LoadFailure<CCoolingCurve20>(head().i32(3).u32(1).u32(1).u32(1)), CArchiveException::badIndex);
    EXPECT_EQ(LoadFailure<CCoolingCurve>(Bytes().line(L"K").line(L"").doubles({0}).doubles({1, 2})),
              CArchiveException::badIndex);
}

TEST(CoolingCurve25, CopyAssignmentAndConversions)
{
    const CCoolingCurve25 source = sampleCurve();

    const CCoolingCurve25 copy(source);
    expectSameCurve(copy, source);

    CCoolingCurve25 target;
    target.temperTime = 3.0;
    target.temperTemperature = 450.0;
    target = source;
    EXPECT_EQ(target.temperTime, 3.0);  // assignment leaves the target's tempering
    EXPECT_EQ(target.temperTemperature, 450.0);
    EXPECT_EQ(target.regimeName, L"R");
    EXPECT_EQ(target.pointFlags, source.pointFlags);

    CCoolingCurve25 assigned;
    assigned.temperTime = 2.0;
    assigned.Assign(source);
    EXPECT_EQ(assigned.temperTime, 2.0);
    EXPECT_EQ(assigned.regimeIndex, 2);

    // From an older curve: no tempering, every point active.
    CCoolingCurve oldest;
    oldest.name = L"old";
    oldest.note = L"n";
    setPoints(oldest, {{0, 900}, {5, 800}, {9, 700}});
    assigned.Assign(oldest);
    EXPECT_EQ(assigned.name, L"old");
    EXPECT_EQ(assigned.note, L"n");
    EXPECT_EQ(assigned.times, oldest.times);
    EXPECT_EQ(assigned.regimeIndex, 0);
    EXPECT_EQ(assigned.regimeName, L"");
    EXPECT_EQ(assigned.temperMode, CCoolingCurve20::kNoTempering);
    EXPECT_EQ(assigned.GetFlagCount(), 3);
    EXPECT_EQ(assigned.GetActivePointCount(), 3);

    CCoolingCurve20 old20(source);
    const CCoolingCurve25 converted(old20);
    EXPECT_EQ(converted.temperTime, 1.0);
    EXPECT_EQ(converted.temperTemperature, 500.0);
    EXPECT_EQ(converted.regimeName, L"R");
    EXPECT_EQ(converted.pointFlags, source.pointFlags);
}

TEST(CoolingCurve25, GenericTemperingRegime)
{
    CCoolingCurve25 curve;
    curve.temperTime = 1.5;
    curve.temperTemperature = 600.0;
    CTemperingCurve20 regime;
    setPoints(regime, {{0, 100}, {60, 200}, {120, 300}});
    regime.pointFlags.SetSize(3);
    regime.note = L"kept";
    regime.reservedInt = 7;
    curve.MakeGenericTemperingCurve(regime);
    EXPECT_EQ(regime.name, L"Generic regime");
    ASSERT_EQ(regime.GetPointCount(), 2);
    EXPECT_EQ(regime.times[0], 0.0);
    EXPECT_EQ(regime.temperatures[0], 600.0);
    EXPECT_EQ(regime.times[1], 5400.0);
    EXPECT_EQ(regime.temperatures[1], 600.0);
    EXPECT_EQ(regime.GetActivePointCount(), 2);
    EXPECT_EQ(regime.note, L"kept");
    EXPECT_EQ(regime.reservedInt, 7);
}

TEST(CoolingCurve, CheckTimesLooksAtActivePointsOnly)
{
    struct Case
    {
        std::vector<double>        times;
        std::vector<std::uint32_t> flags;
        bool                       ok;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{5}, {1}, true},
        {{0, 1, 2}, {1, 1, 1}, true},
        {{0, 1, 1}, {1, 1, 1}, false},
        {{0, 2, 1}, {1, 1, 1}, false},
        {{0, 1, 1}, {1, 1, 0}, true},   // an inactive point with an equal time
        {{0, 5, 1, 2}, {1, 0, 1, 1}, true},
        {{0, 1, 1, 2}, {1, 0, 1, 0}, true},
        {{0, 1, 0}, {1, 0, 1}, false},  // two active points with equal times
    };
    for (const Case& c : cases)
    {
        CCoolingCurve25 flagged;
        CCoolingCurve   plain;
        for (std::size_t i = 0; i < c.times.size(); ++i)
        {
            flagged.times.Add(c.times[i]);
            flagged.temperatures.Add(800);
            flagged.pointFlags.Add(c.flags[i]);
            plain.times.Add(c.times[i]);
            plain.temperatures.Add(800);
        }
        EXPECT_EQ(flagged.CheckTimes(), c.ok) << ::testing::PrintToString(c.times);
        bool increasing = true;
        for (std::size_t i = 1; i < c.times.size(); ++i)
            increasing = increasing && c.times[i] > c.times[i - 1];
        EXPECT_EQ(plain.CheckTimes(), increasing);
    }
}

TEST(CoolingCurve, DrawnPoints)
{
    using P = std::vector<std::pair<double, double>>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char*                                    what;
        std::vector<std::pair<double, double>>         points;
        std::vector<std::uint32_t>                     flags;
        P                                              expected;
    };
    const Case cases[] = {
        {"no point", {}, {}, {}},
        {"cooling", {{0, 850}, {10, 847}}, {1, 1}, {{1e-6, 850}, {10.0 / 3, 849}, {20.0 / 3, 848}, {10, 847}}},
        {"heating", {{0, 20}, {5, 22}}, {1, 1}, {{1e-6, 20}, {2.5, 21}, {5, 22}}},
        {"flat", {{0, 500}, {10, 500}}, {1, 1}, {{1e-6, 500}, {10, 500}}},
        {"fractional start", {{0, 850.5}, {3, 848}}, {1, 1}, {{1e-6, 850.5}, {1.2, 849.5}, {2.4, 848.5}, {3, 848}}},
        {"time zero later", {{0, 850}, {0, 848}}, {1, 1}, {{1e-6, 850}, {0.01, 849}, {0.01, 848}}},
        {"inactive point skipped", {{0, 850}, {5, 700}, {10, 848}}, {1, 0, 1}, {{1e-6, 850}, {5, 849}, {10, 848}}},
        {"inactive first point", {{0, 900}, {1, 850}, {2, 849}}, {0, 1, 1}, {{1e-6, 850}, {2, 849}}},
        {"no active point", {{0, 900}, {1, 850}}, {0, 0}, {}},
        {"corrupt span", {{0, 1e9}, {1, 0}}, {1, 1}, {{1e-6, 1e9}, {1, 0}}},
    };
    for (const Case& c : cases)
    {
        CCoolingCurve25 curve;
        for (std::size_t i = 0; i < c.points.size(); ++i)
        {
            curve.times.Add(c.points[i].first);
            curve.temperatures.Add(c.points[i].second);
            curve.pointFlags.Add(c.flags[i]);
        }
        const P got = drawn(curve);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-12) << c.what << " point " << i;
            EXPECT_EQ(got[i].second, c.expected[i].second) << c.what << " point " << i;
        }
    }

    CCoolingCurve undefined;
    setPoints(undefined, {{0, nan}, {1, 800}});
    const P got = drawn(undefined);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (std::pair<double, double>{1, 800}));

    CCoolingCurve25 broken;  // a flag missing: the invariant is the caller's to keep
    setPoints(broken, {{0, 900}, {1, 800}});
    broken.pointFlags.Add(1);
    CPointCurve::GraphPoints points;
    EXPECT_THROW(broken.BuildGraphPoints(points), CInvalidArgException);
}

TEST(CoolingCurve, MaxTemperature)
{
    CCoolingCurve c;
    EXPECT_EQ(c.GetMaxTemperature(), -1.7976931348623157e308);
    setPoints(c, {{0, 20}, {1, 860}, {2, 30}});
    EXPECT_EQ(c.GetMaxTemperature(), 860.0);
}

// ---- text form ---------------------------------------------------------------------------------

TEST(CoolingCurveText, WritesCodePageLinesEndedByCrLf)
{
    CCoolingCurve25 c;
    c.name = L"Křivka";
    c.note = L"";
    setPoints(c, {{0, 850}, {10.5, 847.25}, {1234567, 20}});
    c.pointFlags.SetSize(3);
    std::ostringstream out;
    c.WriteText(out, 3);
    EXPECT_EQ(out.str(), "#CURVE 3\r\nK\xF8ivka\r\n1\r\n\r\n3\r\n0\t850\r\n10.5\t847.25\r\n1.23457e+06\t20\r\n");
}

TEST(CoolingCurveText, ReadsWhatItWrites)
{
    const std::wstring longLine(100, L'ž');
    CCoolingCurve25 first;
    first.name = L"Kalení ve vodě " + CString(std::wstring(90, L'x'));
    first.note = CString(L"první řádek\r\n") + CString(longLine) + L"\r\n\r\nposlední";
    setPoints(first, {{0, 850}, {2.5, 600}, {30, 200}});
    first.pointFlags.SetSize(3);  // all inactive: the text form knows no flags
    CCoolingCurve25 second;
    second.name = L"druhá";
    setPoints(second, {{0, 900}});
    second.pointFlags.Add(1);

    std::stringstream stream;
    first.WriteText(stream, 1);
    second.WriteText(stream, 2);
    const std::string text = stream.str();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_EQ(text[i - 1], '\r') << "line end at " << i;
        }
    }

    CTextFormReader reader(stream);
    CCoolingCurve25 a, b;
    a.ReadText(reader);
    EXPECT_EQ(a.name, first.name);
    EXPECT_EQ(a.note, first.note);
    EXPECT_EQ(a.times, first.times);
    EXPECT_EQ(a.temperatures, first.temperatures);
    EXPECT_EQ(a.GetActivePointCount(), 3);
    b.ReadText(reader);
    EXPECT_EQ(b.name, L"druhá");
    EXPECT_EQ(b.note, L"");
    EXPECT_EQ(b.GetPointCount(), 1);
    EXPECT_EQ(b.GetFlagCount(), 1);
    EXPECT_TRUE(reader.AtEnd());

    // A tempering regime shares the form; its reader too sets one active flag per point.
    std::istringstream again(text);
    CTextFormReader    againReader(again);
    CTemperingCurve20  regime;
    regime.ReadText(againReader);
    EXPECT_EQ(regime.note, first.note);
    EXPECT_EQ(regime.GetActivePointCount(), 3);
}

// A curve reads whole or not at all: a text that ends inside it, or a line that is not what the
// form has there, leaves the curve as it was and says which line, what belongs there and what
// is there instead. Line ends CR LF or LF, numbers apart by any white space.
TEST(CoolingCurveText, ACurveReadsWholeOrNotAtAll)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* refusal;  ///< nullptr: it reads, with two points
    } const cases[] = {
        {"LF line ends, blanks between numbers", "#CURVE 1\nK\n1\nn\n2\n0  800\n1\t \t700\n", nullptr},
        {"a header's number, a plus sign and an exponent", "#CURVE 7\r\nK\r\n1\r\nn\r\n2\r\n0\t800\r\n+1\t7e2\r\n",
         nullptr},
        {"no line end at the last line", "#CURVE 1\r\nK\r\n1\r\nn\r\n2\r\n0\t800\r\n1\t70",
         "Soubor končí uprostřed řádku 7, v 1. záznamu („K“): na řádku má být 2. bod, čas a teplota (počet bodů: 2), "
         "je tam jen „1?70“."},
        {"empty text", "", "Soubor končí po řádku 0, uprostřed 1. záznamu: chybí „#CURVE“ s číslem záznamu."},
        {"header only", "#CURVE 1\r\n", "Soubor končí po řádku 1, uprostřed 1. záznamu: chybí název křivky."},
        {"points cut short", "#CURVE 1\r\nK\r\n1\r\nn\r\n3\r\n0\t800\r\n1\t700\r\n",
         "Soubor končí po řádku 7, uprostřed 1. záznamu („K“): chybí 3. bod, čas a teplota (počet bodů: 3)."},
        {"a point without its temperature", "#CURVE 1\r\nK\r\n1\r\nn\r\n2\r\n0\t800\r\n1\t\r\n",
         "Na řádku 7, v 1. záznamu („K“), má být 2. bod, čas a teplota (počet bodů: 2), je tam „1?“."},
        {"note cut short", "#CURVE 1\r\nK\r\n3\r\nn\r\n",
         "Soubor končí po řádku 4, uprostřed 1. záznamu („K“): chybí 2. řádek poznámky (počet řádků: 3)."},
        {"malformed number", "#CURVE 1\r\nK\r\n1\r\nn\r\n2\r\n0\t800\r\n1\tbad\r\n",
         "Na řádku 7, v 1. záznamu („K“), má být 2. bod, čas a teplota (počet bodů: 2), je tam „1?bad“: „bad“ není číslo."},
        {"not finite", "#CURVE 1\r\nK\r\n1\r\nn\r\n2\r\n0\t800\r\n1\tinf\r\n", "je tam „1?inf“: „inf“ není konečné číslo."},
        {"a third number", "#CURVE 1\r\nK\r\n1\r\nn\r\n2\r\n0\t800\r\n1\t700\t5\r\n", "je tam „1?700?5“"},
        {"no note count", "#CURVE 1\r\nK\r\nx\r\n",
         "Na řádku 3, v 1. záznamu („K“), má být počet řádků poznámky, je tam „x“."},
        {"a negative count", "#CURVE 1\r\nK\r\n1\r\nn\r\n-2\r\n", "má být počet bodů, je tam „-2“"},
        {"another header", "#HEAT TRANSFER COEFFICIENT\r\nK\r\n",
         "Soubor není databáze staršího formátu: na řádku 1 má být „#CURVE“ s číslem záznamu, je tam „#HEAT TRANSFER "
         "COEFFICIENT“."},
        {"a header without its number", "#CURVE\r\nK\r\n", "je tam „#CURVE“"},
        {"text", "Ahoj,\r\njak se máš?\r\n", "na řádku 1 má být „#CURVE“ s číslem záznamu, je tam „Ahoj,“"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCoolingCurve25 curve;
        curve.name = L"before";
        setPoints(curve, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
        curve.pointFlags.SetSize(4);
        std::istringstream in(c.text);
        CTextFormReader    reader(in);
        try
        {
            curve.ReadText(reader);
            EXPECT_EQ(c.refusal, nullptr) << "read";
            EXPECT_EQ(curve.name, L"K");
            EXPECT_EQ(curve.note, L"n");
            EXPECT_EQ(curve.GetPointCount(), 2);
            EXPECT_EQ(curve.temperatures[1], 700.0);
            EXPECT_EQ(curve.GetFlagCount(), 2);
            EXPECT_TRUE(reader.AtEnd());
        }
        catch (const CTextFormError& e)
        {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            EXPECT_EQ(curve.name, L"before");
            EXPECT_EQ(curve.GetPointCount(), 4);
        }
    }
}
