// The font bar's rules: what it selects for a stored font and the font it gives back.
#include "contour/plot/fontbarrules.h"
#include "contour/plot/sxbuttonrules.h"
#include "platform/stringtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{
constexpr int kPpi = 96;

LOGFONT fontOf(const char16_t* aFace, int aHeight, int aWeight = FW_NORMAL, std::uint8_t aCharSet = 0)
{
    LOGFONT f;
    SetFaceName(f, aFace);
    f.lfHeight = aHeight;
    f.lfWeight = aWeight;
    f.lfCharSet = aCharSet;
    return f;
}

CFontBarChoice barWithFaces()
{
    CFontBarChoice bar;
    bar.faces = FontBarFaces({L"Liberation Serif", L"DejaVu Sans", L"Liberation Sans", L"arial black"});
    return bar;
}

std::wstring selected(const std::vector<std::wstring>& aItems, int aIndex)
{
    return aIndex >= 0 && aIndex < static_cast<int>(aItems.size()) ? aItems[aIndex] : L"<none>";
}
} // namespace

TEST(FontBarRules, CharacterSetsShowTheirRowAndUnknownOnesTheWesternRow)
{
    struct Case
    {
        std::uint8_t charSet;
        const char*  text;
        std::uint8_t back;
    };
    const Case cases[] = {{186, "Západní", 0}, {177, "Hebrejský", 177}, {0, "Západní", 0},
                          {204, "Cyrilice", 204}, {238, "Středoevropský", 238}};
    for (const Case& c : cases)
    {
        CFontBarChoice bar = barWithFaces();
        ShowFontInBar(fontOf(u"Arial", -16, FW_NORMAL, c.charSet), kPpi, &bar);
        const CCharSetRow row = CharSetRows()[bar.charSetRow];
        EXPECT_EQ(LoadCatalogueText(row.textId).ToUtf8(), c.text) << int(c.charSet);
        EXPECT_EQ(FontOfBar(bar, kPpi).lfCharSet, c.back) << int(c.charSet);
    }
    EXPECT_EQ(CharSetRows().size(), 7u);
}

TEST(FontBarRules, SizesSelectByPointsAndAnExactSizeIsAddedInItsPlace)
{
    struct Case
    {
        int          height;
        int          ppi;
        const wchar_t* shown;
        int          heightBack;
    };
    const Case cases[] = {
        {-16, 96, L"12", -16},   // 12 points
        {-13, 96, L"10", -13},   // 9.75 rounds to 10
        {-50, 120, L"30", -50},  // another screen: 30 points, added between 28 and 36
        {-17, 96, L"13", -17},   // 12.75 → 13: not in the list
        {-64, 96, L"48", -64},
        // A size is matched whole: 1 to 5 points are not the 10 to 52 that begin with them.
        {-1, 96, L"1", -1},
        {-3, 96, L"2", -3},      // 2.25 points
        {-4, 96, L"3", -4},
        {-5, 96, L"4", -5},      // 3.75 rounds to 4
        {-7, 96, L"5", -7},      // 5.25
    };
    for (const Case& c : cases)
    {
        CFontBarChoice bar = barWithFaces();
        ShowFontInBar(fontOf(u"Arial", c.height), c.ppi, &bar);
        EXPECT_EQ(selected(bar.sizes, bar.size), c.shown) << c.height;
        EXPECT_EQ(FontOfBar(bar, c.ppi).lfHeight, c.heightBack) << c.height;
    }

    CFontBarChoice bar = barWithFaces();
    ShowFontInBar(fontOf(u"Arial", -17), kPpi, &bar);
    const std::vector<std::wstring> expected = {L"8",  L"9",  L"10", L"11", L"12", L"13", L"14", L"16", L"18",
                                                L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"52"};
    EXPECT_EQ(bar.sizes, expected);
    ShowFontInBar(fontOf(u"Arial", -17), kPpi, &bar);
    EXPECT_EQ(bar.sizes.size(), expected.size()) << "an added size is found again, not added twice";
}

TEST(FontBarRules, ASizeBelowOnePointKeepsTheSelection)
{
    CFontBarChoice bar = barWithFaces();
    ShowFontInBar(fontOf(u"Arial", -16), kPpi, &bar);
    for (int height : {0, 8})
    {
        ShowFontInBar(fontOf(u"Arial", height), kPpi, &bar);
        EXPECT_EQ(selected(bar.sizes, bar.size), L"12") << height;
        EXPECT_EQ(bar.sizes.size(), FontBarSizes().size()) << height;
    }
}

TEST(FontBarRules, BoldFromSemiBoldUpAndBackAsBoldOrNormal)
{
    struct Case
    {
        int  weight;
        bool bold;
        int  back;
    };
    const Case cases[] = {{400, false, 400}, {500, false, 400}, {700, true, 700}, {0, false, 400},
                          {300, false, 400}, {600, true, 700},  {900, true, 700}};
    for (const Case& c : cases)
    {
        CFontBarChoice bar = barWithFaces();
        LOGFONT f = fontOf(u"Arial", -16, c.weight);
        f.lfItalic = 1;
        ShowFontInBar(f, kPpi, &bar);
        EXPECT_EQ(bar.bold, c.bold) << c.weight;
        const LOGFONT back = FontOfBar(bar, kPpi);
        EXPECT_EQ(back.lfWeight, c.back) << c.weight;
        EXPECT_EQ(back.lfItalic, 1) << c.weight;
        EXPECT_EQ(back.lfUnderline, 0) << c.weight;
    }
}

TEST(FontBarRules, FacesOfferTheStoredNamesAndKeepAnUnlistedFace)
{
    const std::vector<std::wstring> faces = barWithFaces().faces;
    const std::vector<std::wstring> expected = {L"Arial",           L"arial black",      L"Courier New", L"DejaVu Sans",
                                                L"Liberation Sans", L"Liberation Serif", L"MS Sans Serif", L"Symbol",
                                                L"Times New Roman"};
    EXPECT_EQ(faces, expected);
    EXPECT_EQ(FontBarFaces({L"Arial", L"ARIAL"}).size(), 5u) << "stored names are listed once";

    struct Case
    {
        const char16_t* face;
        const wchar_t*  shown;
    };
    const Case cases[] = {
        {u"Times New Roman", L"Times New Roman"},
        {u"times new roman", L"Times New Roman"},
        {u"Arial", L"Arial"},                 // not "arial black", which sorts after it
        {u"Liberation", L"Liberation Sans"},  // the first item beginning with it
        {u"Garamond", L"Garamond"},           // in neither list: added and selected
    };
    for (const Case& c : cases)
    {
        CFontBarChoice bar = barWithFaces();
        ShowFontInBar(fontOf(c.face, -16), kPpi, &bar);
        EXPECT_EQ(selected(bar.faces, bar.face), c.shown);
        const LOGFONT back = FontOfBar(bar, kPpi);
        EXPECT_EQ(std::u16string(back.lfFaceName), std::u16string(c.shown, c.shown + std::wcslen(c.shown)));
    }

    CFontBarChoice bar = barWithFaces();
    ShowFontInBar(fontOf(u"Garamond", -16), kPpi, &bar);
    EXPECT_EQ(bar.faces[4], L"Garamond") << "added in its sorted place";
}

TEST(FontBarRules, NothingSelectedGivesZeroFieldsAndLongFacesAreCut)
{
    CFontBarChoice bar;
    const LOGFONT none = FontOfBar(bar, kPpi);
    EXPECT_EQ(none.lfHeight, 0);
    EXPECT_EQ(none.lfCharSet, 0);
    EXPECT_EQ(none.lfFaceName[0], 0);
    EXPECT_EQ(none.lfWeight, FW_NORMAL);

    ShowFontInBar(fontOf(u"", -16), kPpi, &bar);
    EXPECT_EQ(bar.face, -1) << "an empty face adds nothing to an empty list";

    bar.faces = {std::wstring(40, L'x')};
    bar.face = 0;
    const LOGFONT cut = FontOfBar(bar, kPpi);
    EXPECT_EQ(std::u16string(cut.lfFaceName).size(), 31u);
}

TEST(SXButtonRules, TheColourMarkNarrowsFromTheUpperLeftCorner)
{
    const std::vector<CSXLine> lines = SXColourMarkLines({1, 1, 39, 29});
    ASSERT_EQ(lines.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(lines[size_t(i)].y, 1 + i);
        EXPECT_EQ(lines[size_t(i)].x0, 1);
        EXPECT_EQ(lines[size_t(i)].x1 - lines[size_t(i)].x0, 8 - i) << "row " << i;
    }
}

TEST(SXButtonRules, TheFocusRectangleShowsOnEveryDrawingOfAFocusedEnabledButton)
{
    const struct
    {
        bool disabled, focus, drawn;
    } cases[] = {
        {false, true, true},    // focused: whatever brought the drawing, the focus again included
        {false, false, false},  // the focus went: drawn without
        {true, true, false},    // never on a disabled button
        {true, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SXFocusRectDrawn(c.disabled, c.focus), c.drawn) << c.disabled << c.focus;
}
