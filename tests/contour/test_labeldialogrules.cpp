// The label style dialogs' rules: the copy a run starts on, the typed tab sizes that count,
// a line's tab stops from its own font, and decimals and styles that reach labels and
// profiles.
#include "contour/plot/labeldialogrules.h"
#include "tests/contour/profilerecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{
template <class T> std::vector<std::unique_ptr<T>> WithIds(std::initializer_list<int> aIds)
{
    std::vector<std::unique_ptr<T>> copies;
    for (int id : aIds)
    {
        copies.push_back(std::make_unique<T>());
        copies.back()->SetId(id);
    }
    return copies;
}

/// Two profiles of 12 x 20 mm and 5 x 7.5 mm with their labels, ids 11/21 and 12/22.
SProfileStyleValues TwoProfiles()
{
    return ProfilesWithLabels({{0.012, 0.02}, {0.005, 0.0075}});
}

LOGFONT Font(const char16_t* aFace, int aHeight)
{
    LOGFONT font;
    SetFaceName(font, aFace);
    font.lfHeight = aHeight;
    font.lfWeight = FW_NORMAL;
    return font;
}
} // namespace

TEST(LabelDialogRules, StartsOnTheCopyWithTheStartIdElseTheFirst)
{
    const auto windows = WithIds<CTextLabel>({4, 7, 9});
    EXPECT_EQ(StartCopyIndex(windows, 9), 2);
    EXPECT_EQ(StartCopyIndex(windows, 0), 0);
    EXPECT_EQ(StartCopyIndex(windows, 5), 0);
    EXPECT_EQ(StartCopyIndex(std::vector<std::unique_ptr<CLabel>>{}, 3), 0);

    const SProfileStyleValues profiles = TwoProfiles();
    EXPECT_EQ(StartProfilePair(profiles, 12), 1);  // the profile's id
    EXPECT_EQ(StartProfilePair(profiles, 22), 1);  // its label's id
    EXPECT_EQ(StartProfilePair(profiles, 99), 0);
}

TEST(LabelDialogRules, OnlyCleanTabSizesFromOneTo32Count)
{
    const struct
    {
        const wchar_t*     text;
        std::optional<int> size;
    } cases[] = {
        {L"8", 8}, {L"1", 1}, {L"32", 32}, {L"08", std::nullopt}, {L"0", std::nullopt}, {L"33", std::nullopt},
        {L"-4", std::nullopt}, {L" 4", std::nullopt}, {L"4 ", std::nullopt}, {L"+4", std::nullopt},
        {L"", std::nullopt}, {L"4a", std::nullopt}, {L"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabSizeFromText(c.text), c.size) << '"' << std::wstring(c.text) << '"';
}

TEST(LabelDialogRules, TabStopsFollowEachLinesOwnCharacterWidth)
{
    const std::vector<int> small = TabStopsOfLine(Font(u"Arial", -13), 8);
    const std::vector<int> large = TabStopsOfLine(Font(u"Courier New", -32), 8);
    const std::vector<int> four = TabStopsOfLine(Font(u"Arial", -13), 4);
    ASSERT_EQ(small.size(), 32u);
    ASSERT_EQ(large.size(), 32u);
    EXPECT_GT(small[0], 0);
    EXPECT_GT(large[0], 2 * small[0]);
    EXPECT_NEAR(four[0] * 2, small[0], 1);
    for (int i = 1; i < 32; ++i)
        EXPECT_NEAR(small[i], small[0] * (i + 1), i + 1) << i;
}

TEST(LabelDialogRules, DecimalsReformatEveryValueLabelTypedByHandOrNot)
{
    std::vector<std::unique_ptr<CLabel>> labels;
    for (const wchar_t* text : {L"", L"T = 812.5 °C", L"hand typed"})
    {
        labels.push_back(std::make_unique<CLabel>());
        labels.back()->SetValue(812.5, 1);
        if (*text)
            labels.back()->SetText(CString(text));
    }
    SetDecimalsOfLabels(labels, 3);
    EXPECT_EQ(labels[0]->GetText(), CString(L"812.500"));
    EXPECT_EQ(labels[1]->GetText(), CString(L"T = 812.500 °C"));
    EXPECT_EQ(labels[2]->GetText(), CString(L"812.500"));
    for (const auto& label : labels)
        EXPECT_EQ(label->GetDecimals(), 3);
}

TEST(LabelDialogRules, ProfileDecimalsKeepTheUsersWordsAndOriginalRestoresTheLengths)
{
    SProfileStyleValues values = TwoProfiles();
    values.labels[0]->SetText(CString(L"řez A: 12.0mm / 20.0mm"));
    values.labels[1]->SetText(CString(L"vlastní"));
    SetDecimalsOfProfiles(values, 0);
    EXPECT_EQ(values.labels[0]->GetText(), CString(L"řez A: 12mm / 20mm"));
    EXPECT_EQ(values.labels[1]->GetText(), CString(L"5mm / 8mm"));
    EXPECT_EQ(values.profiles[1]->GetDecimals(), 0);

    values.labels[0]->SetText(CString(L"jiný text"));
    RestoreProfileLabelText(values, 0);
    EXPECT_EQ(values.labels[0]->GetText(), CString(L"12mm / 20mm"));
    RestoreProfileLabelText(values, 5);  // no such pair: nothing happens
}

TEST(LabelDialogRules, APairIsShownStyledAndHiddenTogether)
{
    SProfileStyleValues values = TwoProfiles();
    ShowProfilePair(values, 1, false);
    EXPECT_FALSE(values.labels[1]->IsVisible());
    EXPECT_FALSE(values.profiles[1]->IsVisible());
    EXPECT_TRUE(values.labels[0]->IsVisible());

    const LOGFONT font = Font(u"Times New Roman", -16);
    StyleProfilePair(values, 0, font, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    EXPECT_EQ(std::u16string(values.labels[0]->GetFont().lfFaceName), u"Times New Roman");
    EXPECT_EQ(values.labels[0]->GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(values.labels[0]->GetBackColor(), RGB(4, 5, 6));
    EXPECT_EQ(values.labels[0]->GetFrameColor(), RGB(7, 8, 9));
    EXPECT_EQ(values.profiles[0]->GetColor(), RGB(7, 8, 9));
    EXPECT_EQ(values.profiles[1]->GetColor(), 0u);
}
