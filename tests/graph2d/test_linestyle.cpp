// Line styles: the text form, the standard styles, comparison, the pattern walk along
// consecutive segments and the stored form.
#include "graph2d/linestyle.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Lines = std::vector<std::pair<CPoint, CPoint>>;

/// Walks a segment with one logical unit = one hundredth of a millimetre.
Lines Walk(CLineStyle& aStyle, CPoint P, CPoint Q)
{
    Lines lines;
    aStyle.WalkSegment(
        P, Q, [](int dx, int dy) { return std::hypot(double(dx), double(dy)); },
        [&](CPoint a, CPoint b) { lines.emplace_back(a, b); });
    return lines;
}

std::vector<LINE_STYLE_PART> Parts(const CLineStyle& aStyle)
{
    std::vector<LINE_STYLE_PART> parts;
    for (int i = 0; i < aStyle.GetPartCount(); ++i)
        parts.push_back(aStyle.GetPart(i));
    return parts;
}
} // namespace

TEST(LineStyleText, SetFromString)
{
    const struct
    {
        const wchar_t*               text;
        bool                         ok;
        const wchar_t*               name;
        std::vector<LINE_STYLE_PART> parts;
    } cases[] = {
        {L"Čerchovaná|400|1|200|0|100|1|200|0", true, L"Čerchovaná", {{400, 1}, {200, 0}, {100, 1}, {200, 0}}},
        {L"bez svislé čáry", false, L"před", {}},  // no '|': the name stays
        {L"Jen jméno|", false, L"Jen jméno", {}},
        {L"a|10|1|x|0", true, L"a", {{10, 1}}},   // reading ends at a part that does not parse
        {L"a|10|", false, L"a", {}},              // a length without its on flag
        {L"a| 20 |1", true, L"a", {{20, 1}}},
        {L"a|-5|1|0|0", true, L"a", {{-5, 1}, {0, 0}}},
    };
    for (const auto& c : cases)
    {
        CLineStyle style;
        style.SetName(L"před");
        EXPECT_EQ(style.SetFromString(c.text), c.ok) << CString(c.text);
        EXPECT_EQ(style.GetName(), CString(c.name)) << CString(c.text);
        EXPECT_EQ(style.IsSolid(), !c.ok) << CString(c.text);
        EXPECT_EQ(Parts(style), c.parts) << CString(c.text);
    }
}

TEST(LineStyleText, StandardStylesAndComparison)
{
    CLineStyle solid, dotted, dashed, dashDot, other;
    EXPECT_TRUE(solid.SetPredefined(0));
    EXPECT_TRUE(dotted.SetPredefined(1));
    EXPECT_TRUE(dashed.SetPredefined(2));
    EXPECT_TRUE(dashDot.SetPredefined(3));
    EXPECT_FALSE(other.SetPredefined(4));
    EXPECT_TRUE(solid.IsSolid());
    EXPECT_EQ(dotted.GetName(), L"Tečkovaná");
    EXPECT_EQ(Parts(dotted), (std::vector<LINE_STYLE_PART>{{125, 1}, {125, 0}}));
    EXPECT_EQ(dashed.GetName(), L"Čárkovaná");
    EXPECT_EQ(Parts(dashed), (std::vector<LINE_STYLE_PART>{{700, 1}, {250, 0}}));
    EXPECT_EQ(dashDot.GetPartCount(), 4);
    EXPECT_FALSE(other.LoadFromResource(1));  // no such text

    CLineStyle renamed(dotted);
    renamed.SetName(L"jiná");
    EXPECT_TRUE(renamed.IsEqual(dotted));
    EXPECT_FALSE(solid.IsEqual(dotted));
    EXPECT_FALSE(dashed.IsEqual(dotted));
    EXPECT_TRUE(solid.IsEqual(CLineStyle()));
}

TEST(LineStyleWalk, DashedTenMillimetres)
{
    CLineStyle dashed;
    dashed.SetPredefined(2);
    // 7 mm drawn, 2.5 mm left out, the last 0.5 mm drawn.
    EXPECT_EQ(Walk(dashed, {0, 0}, {1000, 0}), (Lines{{{0, 0}, {700, 0}}, {{950, 0}, {1000, 0}}}));
    EXPECT_EQ(dashed.GetCurrentPart(), 0);
    EXPECT_EQ(dashed.GetOffset(), 50.0);
    // The next segment continues with 6.5 mm of line.
    EXPECT_EQ(Walk(dashed, {1000, 0}, {1000, 1000}), (Lines{{{1000, 0}, {1000, 650}}, {{1000, 900}, {1000, 1000}}}));
    dashed.ResetPattern();
    EXPECT_EQ(Walk(dashed, {0, 0}, {0, -100}), (Lines{{{0, 0}, {0, -100}}}));
    EXPECT_EQ(dashed.GetOffset(), 100.0);
}

TEST(LineStyleWalk, PiecesOfNegativeCoordinatesStayOnTheLine)
{
    // Piece ends used to be cut toward zero after adding a half: on the label page, whose y
    // are negative, every piece of a horizontal dashed line rose by one unit.
    CLineStyle dotted;
    dotted.SetPredefined(1);
    const Lines lines = Walk(dotted, {-2000, -1250}, {-100, -1250});
    for (const auto& [from, to] : lines)
    {
        EXPECT_EQ(from.y, -1250);
        EXPECT_EQ(to.y, -1250);
    }
    EXPECT_EQ(lines.front().second, CPoint(-1875, -1250));
    EXPECT_EQ(lines.size(), 8u);
}

TEST(LineStyleWalk, SegmentEndingAtAPartsEnd)
{
    CLineStyle dotted;
    dotted.SetPredefined(1);
    EXPECT_EQ(Walk(dotted, {0, 0}, {125, 0}), (Lines{{{0, 0}, {125, 0}}}));
    EXPECT_EQ(dotted.GetCurrentPart(), 1);
    EXPECT_EQ(dotted.GetOffset(), 0.0);
    EXPECT_EQ(Walk(dotted, {125, 0}, {250, 0}), Lines{});
    EXPECT_EQ(dotted.GetCurrentPart(), 0);
}

TEST(LineStyleWalk, PatternsThatCannotAdvanceDrawSolid)
{
    // A part of no length, or of a negative one, from a graph file never moved the walk on.
    for (const wchar_t* text : {L"nula|0|1|0|0", L"záporná|100|1|-50|0", L"nuly|0|0"})
    {
        CLineStyle style;
        ASSERT_TRUE(style.SetFromString(text));
        EXPECT_EQ(Walk(style, {0, 0}, {1000, 0}), (Lines{{{0, 0}, {1000, 0}}})) << CString(text);
    }
    // Parts finer than a logical unit: the walk stops where it stalls.
    CLineStyle fine;
    ASSERT_TRUE(fine.SetFromString(L"jemná|1|1|1|0"));
    Lines lines;
    fine.WalkSegment(
        {0, 0}, {10, 0}, [](int dx, int dy) { return 1000.0 * std::hypot(double(dx), double(dy)); },
        [&](CPoint a, CPoint b) { lines.emplace_back(a, b); });
    EXPECT_LE(lines.size(), 3u);

    // A segment of more dashes than any sheet shows is drawn whole.
    CLineStyle dotted;
    dotted.SetPredefined(1);
    EXPECT_EQ(Walk(dotted, {0, 0}, {0, 100000000}).size(), 1u);
}

TEST(LineStyleArchive, StoredFormAndRoundTrip)
{
    CLineStyle style;
    ASSERT_TRUE(style.SetFromString(L"Aé|400|1|200|0"));
    CArchive st;
    style.Serialize(st);
    const std::vector<std::uint8_t> expected = {
        0x01,                                                       // version
        0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 0xE9, 0x00,              // name "Aé" in UTF-16
        0x00, 0x00, 0x00, 0x00,                                     // not solid
        0x02, 0x00, 0x00, 0x00,                                     // two parts
        0x90, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,             // 400 on
        0xC8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // 200 off
    };
    EXPECT_EQ(st.Buffer(), expected);

    CArchive   ld(st.Buffer());
    CLineStyle copy;
    copy.Serialize(ld);
    EXPECT_TRUE(copy.IsEqual(style));
    EXPECT_EQ(copy.GetName(), L"Aé");
    EXPECT_TRUE(ld.AtEnd());

    std::vector<std::uint8_t> bad = expected;
    bad[0] = 2;
    CArchive   badVersion(bad);
    CLineStyle target;
    EXPECT_THROW(target.Serialize(badVersion), CArchiveException);
    bad = expected;
    bad[13] = 0xFF;  // 255 parts in a few bytes
    CArchive tooMany(bad);
    EXPECT_THROW(target.Serialize(tooMany), CArchiveException);
}
