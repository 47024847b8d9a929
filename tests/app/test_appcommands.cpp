// The shell's dialogs and commands without windows: the hardness converter's rows and copy
// rule, the editable combo, the global settings pages and command, and deleting a project.
#include "app/core/appsettings.h"
#include "app/core/globalsettings.h"
#include "app/core/hardconvert.h"
#include "ui/text/numbertext.h"
#include "app/core/sxcombologic.h"
#include "app/durenoxproject.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "tests/app/apptestsupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace fs = std::filesystem;

namespace
{
// The text shown for a scale without a value, looked up once before the test bodies run. Rows and
// copied texts are compared with it, so the tests follow the string table and not a fixed wording.
const CString kNotDefined = CStringEx(3541);

// Keeps the order of the rows, so comparing the result checks both which scales are given and in
// which order.
std::vector<CString> namesOf(const std::vector<SHardnessRow>& aRows)
{
    std::vector<CString> names;
    for (const SHardnessRow& row : aRows)
        names.push_back(row.name);
    return names;
}
} // namespace

// --- hardness converter ----------------------------------------------------------------------

TEST(HardnessConverter, OtherScalesInOrderWithValuesCutTowardZero)
{
    // 600 HV: 564 HB, 55.3 HRC, 74.3 HSH in the published conversion tables.
    const std::vector<SHardnessRow> hv = HardnessConverterRows(0, 600);
    // The source scale gives no row of its own. Source 0 is HV, so the rows are scales 1, 2 and 3,
    // and a row's index is not its scale number.
    EXPECT_EQ(namesOf(hv), (std::vector<CString>{L"HB", L"HRC", L"HSH"}));
    // The fraction is dropped: 55.3 HRC becomes 55 and 74.3 HSH becomes 74.
    const int expected[] = {564, 55, 74};
    for (size_t i = 0; i < hv.size(); ++i)
    {
        EXPECT_TRUE(hv[i].defined) << i;
        EXPECT_EQ(hv[i].value, expected[i]) << i;
        // The text has to be the plain whole number, with no unit or decimals, because it is also
        // what gets copied.
        EXPECT_EQ(hv[i].text, CString(std::to_wstring(expected[i]))) << i;
    }
    EXPECT_EQ(hv[0].scale, 1);
    EXPECT_EQ(hv[2].scale, 3);

    const std::vector<SHardnessRow> hrc = HardnessConverterRows(2, 55);
    // With source 2 the gap is in the middle: rows 0 and 1 are scales 0 and 1, while row 2 is
    // scale 3.
    EXPECT_EQ(namesOf(hrc), (std::vector<CString>{L"HV", L"HB", L"HSH"}));
    EXPECT_EQ(hrc[0].value, 595);

    // Very hard steel has no Brinell value but a Rockwell one.
    const std::vector<SHardnessRow> hard = HardnessConverterRows(0, 1000);
    // Each row is defined or not on its own: row 0 is HB, which has no value at 1000 HV, yet row
    // 1, HRC, still gives 68.
    EXPECT_FALSE(hard[0].defined);
    EXPECT_EQ(hard[0].text, kNotDefined);
    EXPECT_TRUE(hard[1].defined);
    EXPECT_EQ(hard[1].value, 68);
}

// A value outside the table and a scale that does not exist are told apart: the first keeps the
// three rows with the undefined text, the second gives no rows at all.
TEST(HardnessConverter, ValuesOutsideTheTableAreNotDefined)
{
    // Each of the four scales is tried with each of the four values, sixteen conversions in all.
    // The extremes of int are included so that overflow in the arithmetic cannot pass for a table
    // hit.
    for (int source : {0, 1, 2, 3})
        for (int value : {100000, -5, INT_MAX, INT_MIN})
        {
            SCOPED_TRACE(std::to_string(source) + " " + std::to_string(value));
            const std::vector<SHardnessRow> rows = HardnessConverterRows(source, value);
            // Fatal on purpose: with no rows the loop below would check nothing and the test would
            // pass.
            ASSERT_EQ(rows.size(), 3u);
            for (const SHardnessRow& row : rows)
            {
                EXPECT_FALSE(row.defined);
                EXPECT_EQ(row.text, kNotDefined);
            }
        }
    // The scales are 0 to 3, so 4 and -1 are the nearest wrong numbers on either side. The value
    // 600 is a good one, so only the scale can empty the result.
    EXPECT_TRUE(HardnessConverterRows(4, 600).empty());
    EXPECT_TRUE(HardnessConverterRows(-1, 600).empty());
}

// The arguments of the copy rule are the row, the column, the number of rows and the cell's text.
// Columns count from 0, so column 1 is the value beside the scale name.
TEST(HardnessConverter, ColumnsAndCopyRule)
{
    // The two widths add up to the whole: 50 + 60 = 110 and 45 + 55 = 100. No pixel is lost to
    // rounding at the right edge, and a negative width gives two zeros.
    EXPECT_EQ(HardnessConverterColumnWidths(110), (std::array<int, 2>{50, 60}));
    EXPECT_EQ(HardnessConverterColumnWidths(100), (std::array<int, 2>{45, 55}));
    EXPECT_EQ(HardnessConverterColumnWidths(-3), (std::array<int, 2>{0, 0}));

    // Only a value of column 1 is copied, and wholly.
    EXPECT_EQ(HardnessCopyText(0, 1, 3, L"564"), std::optional<CString>(L"564"));
    // The undefined text is copied like a number; the rule looks at the cell's place, not at what
    // it says.
    EXPECT_EQ(HardnessCopyText(2, 1, 3, kNotDefined), std::optional<CString>(kNotDefined));
    EXPECT_EQ(HardnessCopyText(0, 0, 3, L"HB"), std::nullopt);
    // Row -1 stands for no row, and with 3 rows the last one is 2, so row 3 below is refused as
    // well. Column 2 is past the last column.
    EXPECT_EQ(HardnessCopyText(-1, 1, 3, L"x"), std::nullopt);
    EXPECT_EQ(HardnessCopyText(3, 1, 3, L"x"), std::nullopt);
    EXPECT_EQ(HardnessCopyText(0, 2, 3, L"x"), std::nullopt);
}

// Blanks are accepted before the number but not after or inside it, and one sign may lead. The
// whole rest has to be digits, so "1e3" and "60,5" give nothing instead of their first digits.
TEST(HardnessConverter, IntegerField)
{
    // Both bounds of int are read exactly, while 2147483648, one more than the maximum, is refused
    // and neither wrapped nor clamped. The twenty-digit text checks the same beyond 64 bits.
    const std::pair<const wchar_t*, std::optional<int>> cases[] = {
        {L"600", 600},       {L"  600", 600},  {L"-5", -5},         {L"+7", 7},
        {L"2147483647", INT_MAX},              {L"-2147483648", INT_MIN},
        {L"2147483648", std::nullopt},         {L"99999999999999999999", std::nullopt},
        {L"600 ", std::nullopt},               {L"6 00", std::nullopt},
        {L"", std::nullopt}, {L"  ", std::nullopt}, {L"-", std::nullopt}, {L"1e3", std::nullopt},
        {L"60,5", std::nullopt},               {L"abc", std::nullopt},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(ParseIntegerField(input), expected) << CString(input);
}

// Separates two failures: text that is not a whole number gives a message and blank rows, while a
// whole number outside the table, such as -5, gives no message and rows with the undefined text.
TEST(HardnessConverter, ATextThatIsNoWholeNumberHasNoResults)
{
    // HB as the source: 300 HB is 31.x HRC in the conversion table.
    const std::pair<const wchar_t*, std::optional<int>> cases[] = {
        {L"300", 300},          {L" 300", 300},          {L"-5", -5},
        {L"abc", std::nullopt}, {L"", std::nullopt},     {L"12a", std::nullopt},
        {L"300.5", std::nullopt}, {L"300,5", std::nullopt}, {L"99999999999999999999", std::nullopt},
        {L"2147483648", std::nullopt},
    };
    for (const auto& [input, expected] : cases)
    {
        // The input may hold blanks or be empty, so the trace names the case in a failure report.
        SCOPED_TRACE(CString(input).ToUtf8());
        const SHardnessConversion conversion = ConvertHardnessField(1, input);
        EXPECT_EQ(conversion.value, expected);
        // The scale names are there in either case, so the list keeps its three rows while the
        // user is typing something unusable.
        EXPECT_EQ(namesOf(conversion.rows), (std::vector<CString>{L"HV", L"HRC", L"HSH"}));
        if (expected)
        {
            EXPECT_EQ(conversion.message, 0u);
            // For a good number the field must agree with the plain converter row by row, so the
            // two cannot drift apart. The size is checked first because both vectors are then
            // indexed together.
            const std::vector<SHardnessRow> rows = HardnessConverterRows(1, *expected);
            ASSERT_EQ(conversion.rows.size(), rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(conversion.rows[i].text, rows[i].text) << i;
            continue;
        }
        EXPECT_EQ(conversion.message, kHardnessNotAnInteger);
        for (const SHardnessRow& row : conversion.rows)
        {
            EXPECT_FALSE(row.defined);
            // Blank, not the undefined text: that one would say the hardness was looked up and not
            // found.
            EXPECT_TRUE(row.text.IsEmpty()) << row.text.ToUtf8();
        }
    }
    // With HB as the source, row 0 is HV and row 1 is HRC, so the 31.x of the table is found in
    // row 1 with its fraction dropped.
    EXPECT_EQ(ConvertHardnessField(1, L"300").rows[1].text, CString(L"31"));
    // A readable number outside the table: the text is the undefined one and not blank.
    EXPECT_EQ(ConvertHardnessField(1, L"-5").rows[0].text, kNotDefined);
}

// --- font picker of the scripted prompt ------------------------------------------------------

TEST(Prompts, ScriptedFontPickerAnswersFromItsQueue)
{
    // Used directly here, without a CPromptScope, so the global prompt stays the default one; the
    // last check of this test depends on that.
    CScriptedPrompt script;
    LOGFONT         initial;
    initial.lfHeight = -13;
    SetFaceName(initial, u"DejaVu Sans");
    COLORREF colour = RGB(1, 2, 3);
    EXPECT_EQ(script.PickFont(initial, &colour), std::nullopt);  // nothing queued: cancelled
    EXPECT_EQ(colour, RGB(1, 2, 3));

    LOGFONT chosen = initial;
    chosen.lfWeight = FW_BOLD;
    // The queue is used from the front: the empty entry plays a cancelled picker, the next one a
    // choice with its colour. A cancelled picker must leave the caller's colour alone.
    script.m_fonts = {std::nullopt, CScriptedPrompt::SFontChoice{chosen, RGB(200, 0, 0)}};
    EXPECT_EQ(script.PickFont(initial, &colour), std::nullopt);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_EQ(script.PickFont(initial, &colour), std::optional<LOGFONT>(chosen));
    EXPECT_EQ(colour, RGB(200, 0, 0));
    // Three calls were made so far, and each is recorded, including the one with nothing queued
    // and the cancelled one.
    ASSERT_EQ(script.m_fontRequests.size(), 3u);
    EXPECT_EQ(script.m_fontRequests[2], initial);

    // Without a colour to give back.
    script.m_fonts = {CScriptedPrompt::SFontChoice{chosen, RGB(0, 0, 9)}};
    // The caller may pass no colour. The font still comes back although the queued choice carries
    // one.
    EXPECT_EQ(script.PickFont(initial, nullptr), std::optional<LOGFONT>(chosen));
    EXPECT_EQ(Prompts().PickFont(initial, &colour), std::nullopt);  // the default prompt cancels
}

// The result is the initial font with face, height, weight and italic taken from the picked one.
// Width, escapement, character set, pitch, underline and strike-out come from the initial font, as
// copying the picked one whole would lose them.
TEST(Prompts, FontPickerGivesFaceSizeWeightAndItalicAndKeepsTheRest)
{
    LOGFONT initial;
    initial.lfHeight = -13;
    // These fields are given values that the picked font does not set, so taking them from the
    // wrong side shows up in the comparison.
    initial.lfWidth = 5;
    initial.lfEscapement = 900;
    initial.lfWeight = FW_NORMAL;
    initial.lfCharSet = EASTEUROPE_CHARSET;
    initial.lfPitchAndFamily = 0x22;
    SetFaceName(initial, u"Arial");
    LOGFONT picked;  // as the toolkit's chooser gives it: no underline, no strike-out
    picked.lfHeight = -21;
    picked.lfWeight = FW_BOLD;
    picked.lfItalic = 1;
    SetFaceName(picked, u"DejaVu Serif");
    // All four pairs of the two flags are tried, because the picked font never sets them and a
    // flag that is on could be lost silently.
    for (const int underline : {0, 1})
        for (const int strikeOut : {0, 1})
        {
            // The trace reads as two digits: 10 is underline alone, 1 is strike-out alone, 11 is
            // both.
            SCOPED_TRACE(underline * 10 + strikeOut);
            initial.lfUnderline = static_cast<std::uint8_t>(underline);
            initial.lfStrikeOut = static_cast<std::uint8_t>(strikeOut);
            // The expectation is built from the initial font and changed in just the four picked
            // properties, so every other field is compared with its starting value.
            LOGFONT expected = initial;
            SetFaceName(expected, u"DejaVu Serif");
            expected.lfHeight = -21;
            expected.lfWeight = FW_BOLD;
            expected.lfItalic = 1;
            EXPECT_EQ(FontFromPicker(initial, picked), expected);
        }
}

// --- editable combo --------------------------------------------------------------------------

namespace
{
// Stands in for the owner of the combo: it records what it is told, in order, and can refuse a
// single text so that a test can hold an edit back.
class ComboListener : public ISXComboListener
{
public:
    void OnSXComboNotify(int aControlId, SXComboCode aCode) override { m_heard.emplace_back(aControlId, aCode); }
    // Asked before an edit is taken. Returning false leaves the edit pending, with no refill and
    // no notification.
    bool MayTakeTypedText(int, int, const CString& aText) override { return aText != m_refused; }
    std::vector<std::pair<int, SXComboCode>> m_heard;
    CString                                  m_refused;  ///< the one text the owner refuses
};
} // namespace

// The owner's refusal must not lose what was typed: the edit stays open on its entry until a text
// is accepted.
TEST(SXCombo, ARefusedTextStaysPendingWithTheEditUntilTheOwnerTakesIt)
{
    ComboListener listener;
    listener.m_refused = L"voda";
    CSXComboLogic combo;
    combo.SetListener(&listener, 5);
    combo.Reset(1);
    // Entry 1 is "olej" and the user types the name that entry 0 already has. The second argument
    // is the stored name of the edited entry.
    combo.OnEditChange(L"voda", L"olej");
    bool applied = false;
    // The list is passed in by the caller, and the callback is where the caller puts the new one
    // back. Here it must not run, or the refused name would already stand in the list.
    EXPECT_FALSE(combo.OnEndEdit({L"voda", L"olej"}, [&](const CSXComboLogic::SRefill&) { applied = true; }));
    EXPECT_FALSE(applied);
    EXPECT_TRUE(combo.IsEditing());
    // While the edit is pending, the edited entry reads as the typed text and not as the stored
    // name passed in.
    EXPECT_EQ(combo.GetLBText(1, L"olej"), L"voda");
    EXPECT_TRUE(listener.m_heard.empty());
    // Typed on to a name of its own: taken.
    combo.OnEditChange(L"voda 2");
    std::optional<CSXComboLogic::SRefill> refill;
    EXPECT_TRUE(combo.OnEndEdit({L"voda", L"olej"}, [&](const CSXComboLogic::SRefill& aRefill) { refill = aRefill; }));
    ASSERT_TRUE(refill.has_value());
    // The text goes into the place of entry 1, so "olej" is replaced and no third entry appears.
    EXPECT_EQ(refill->items, (std::vector<CString>{L"voda", L"voda 2"}));
    EXPECT_FALSE(combo.IsEditing());
    EXPECT_EQ(listener.m_heard, (std::vector<std::pair<int, SXComboCode>>{{5, SXComboCode::TextEdited}}));
}

// Typing changes only the pending text. The list is rewritten once, when the edit ends, and the
// owner is told once.
TEST(SXCombo, EditThenDropDownRenamesTheSelectedEntryOnce)
{
    ComboListener listener;
    CSXComboLogic combo;
    combo.SetListener(&listener, 1177);
    const std::vector<CString> items = {L"voda", L"olej", L"vzduch"};
    combo.Reset(1);

    combo.OnEditChange(L"ol");
    // Each change replaces the pending text as a whole: "ol" is a step on the way and must leave
    // no trace in the list or the notifications.
    combo.OnEditChange(L"olej 60 °C");
    EXPECT_TRUE(combo.IsEditing());
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetLBText(1, L"olej"), L"olej 60 °C");
    // Entries other than the edited one are answered with the stored text that the caller gives.
    EXPECT_EQ(combo.GetLBText(0, L"voda"), L"voda");
    EXPECT_TRUE(listener.m_heard.empty());

    // Optional, so that a callback that never ran can be told from one that delivered an empty
    // list.
    std::optional<CSXComboLogic::SRefill> refill;
    EXPECT_TRUE(combo.OnEndEdit(items, [&](const CSXComboLogic::SRefill& aRefill) {
        EXPECT_TRUE(listener.m_heard.empty());  // the owner hears of it once the list is new
        refill = aRefill;
    }));
    ASSERT_TRUE(refill.has_value());
    EXPECT_EQ(refill->items, (std::vector<CString>{L"voda", L"olej 60 °C", L"vzduch"}));
    EXPECT_EQ(refill->selection, 1);
    EXPECT_FALSE(combo.IsEditing());
    EXPECT_EQ(combo.GetCurSel(), 1);
    ASSERT_EQ(listener.m_heard.size(), 1u);
    EXPECT_EQ(listener.m_heard[0], std::make_pair(1177, SXComboCode::TextEdited));

    // Ended: a second drop-down or focus loss changes nothing and tells nobody.
    EXPECT_FALSE(combo.OnEndEdit(refill->items, nullptr));
    EXPECT_EQ(listener.m_heard.size(), 1u);
}

// An edit needs a selected entry to rename. Selection changes go a way of their own and are told
// whether or not an edit is open.
TEST(SXCombo, TypingWithoutSelectionStartsNoEditAndSelectionAlwaysReported)
{
    ComboListener listener;
    CSXComboLogic combo;
    combo.SetListener(&listener, 7);
    combo.Reset(-1);
    combo.OnEditChange(L"nový");
    EXPECT_FALSE(combo.IsEditing());
    EXPECT_EQ(combo.GetCurSel(), -1);
    // No edit was started, so ending one does nothing and the missing callback does no harm.
    EXPECT_FALSE(combo.OnEndEdit({L"a", L"b"}, nullptr));
    EXPECT_TRUE(listener.m_heard.empty());

    // A selection change is told also while an edit is pending; the edit keeps its entry.
    combo.OnSelectionChange(0);
    combo.OnEditChange(L"a2");
    // The edit belongs to entry 0, where typing began. Moving the selection to 1 is told to the
    // owner, but the text "a2" must not land on "b".
    combo.OnSelectionChange(1);
    EXPECT_EQ(combo.GetCurSel(), 0);
    CSXComboLogic::SRefill refill;
    EXPECT_TRUE(combo.OnEndEdit({L"a", L"b"}, [&](const CSXComboLogic::SRefill& aRefill) { refill = aRefill; }));
    EXPECT_EQ(refill.items, (std::vector<CString>{L"a2", L"b"}));
    EXPECT_EQ(refill.selection, 0);
    // Both selection changes were told at once, in their order, and the rename followed only when
    // the edit ended.
    EXPECT_EQ(listener.m_heard,
              (std::vector<std::pair<int, SXComboCode>>{{7, SXComboCode::SelectionChanged},
                                                        {7, SXComboCode::SelectionChanged},
                                                        {7, SXComboCode::TextEdited}}));

    // An entry that went away under a pending edit takes no text.
    combo.OnEditChange(L"x");
    CSXComboLogic::SRefill shrunk;
    // The edit was open on entry 0 but the list is now empty. The edit still ends and the refill
    // runs, with no entries and no selection, instead of writing past the end of the list.
    EXPECT_TRUE(combo.OnEndEdit({}, [&](const CSXComboLogic::SRefill& aRefill) { shrunk = aRefill; }));
    EXPECT_TRUE(shrunk.items.empty());
    EXPECT_EQ(shrunk.selection, -1);
}

// The combo's limit is on what the user types: keys one by one from a name, each text the field
// holds after a key. A longer name shown or touched stays whole; typed characters past the
// limit go, the name's own never.
TEST(SXCombo, TheLimitIsOnWhatIsTyped)
{
    // Two characters over the limit of 20 used below, so that keeping the name whole and cutting
    // it to the limit give different results.
    const CString longName = L"vzduch 20°C, tyč 50 mm";  // 22 characters
    /// The texts of a field after each key, from its start text.
    const auto keys = [](CString aText, std::initializer_list<const wchar_t*> aSteps) {
        // The text is taken by value and serves as the running state: every step builds on the
        // text after the step before, and each result is kept.
        std::vector<CString> texts;
        for (const wchar_t* step : aSteps)
        {
            const CString key = step;
            // Three kinds of step: a backspace drops the last character, a leading ^ replaces the
            // whole text with what follows, and anything else is appended. A step of several
            // characters counts as one change of the field.
            if (key == L"\b")
                aText = aText.Left(aText.GetLength() - 1);
            else if (key.GetLength() > 0 && key[0] == L'^')  // typed over the whole text
                aText = key.Mid(1);
            else
                aText += key;
            texts.push_back(aText);
        }
        return texts;
    };
    struct SCase
    {
        const char*          what;
        CString              start;
        std::vector<CString> texts;  ///< the field after each key
        CString              stored;
    };
    // The room is the larger of the limit and the length of the name at the start. For the
    // 22-character name, a 23rd character goes but 20 + "cm" = 22 stays. Typed over "voda", the
    // text is cut at 20; typed over the long name, at 22.
    const SCase cases[] = {
        {"End, x, BackSpace: the long name as it was", longName, keys(longName, {L"x", L"\b"}), longName},
        {"a key typed past a long name's length goes", longName, keys(longName, {L"x"}), longName},
        {"a long name shortened stays as the user left it", longName, keys(longName, {L"\b", L"\b", L"\b"}),
         L"vzduch 20°C, tyč 50"},
        {"a long name corrected in its length", longName, keys(longName, {L"\b", L"\b", L"cm"}),
         L"vzduch 20°C, tyč 50 cm"},
        {"a key typed into the middle of a long name goes, the name's end stays", longName,
         {L"vzduch 2x0°C, tyč 50 mm"}, longName},
        {"typed over a short name: the first 20 characters typed", L"voda",
         keys(L"voda", {L"^o", L"lej 60 °C, válec 80 mm"}), L"olej 60 °C, válec 80"},
        {"typed over a long name: as many as it had", longName,
         keys(longName, {L"^o", L"lej 60 °C, válec 80 mm a víc"}), L"olej 60 °C, válec 80 m"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSXComboLogic combo;
        // Set before any typing, since the limit acts on each change as it comes in.
        combo.SetTypedLimit(20);
        combo.Reset(0);
        // The starting name goes along with every key, because both its length and its text decide
        // what may stay. That is how an x typed in the middle can be dropped without cutting the
        // name's end.
        for (const CString& text : c.texts)
            combo.OnEditChange(text, c.start);
        // The limited text is already what the entry reads as while the edit is pending; the
        // refill below must deliver the same one.
        EXPECT_EQ(combo.GetLBText(0, c.start), c.stored);
        CSXComboLogic::SRefill refill;
        EXPECT_TRUE(combo.OnEndEdit({c.start}, [&](const CSXComboLogic::SRefill& aRefill) { refill = aRefill; }));
        EXPECT_EQ(refill.items, std::vector<CString>{c.stored});
    }

    // Without a limit the combo takes the text as it is.
    CSXComboLogic free;
    free.Reset(0);
    // 22 characters and 6 more make 28, and all of them stay.
    free.OnEditChange(longName + L" navíc", longName);
    EXPECT_EQ(free.GetLBText(0, longName), longName + L" navíc");
}

// --- global settings -------------------------------------------------------------------------

namespace
{
/// A workspace with the data folder and the chosen data files.
class Workspace : public TempFolder
{
protected:
    // Makes the workspace with just the named data files and returns its path without a closing
    // slash, so the tests can see the slash being added. Files of an earlier call stay unless the
    // folder is removed first.
    CString workspaceWith(std::initializer_list<const char*> aFiles)
    {
        fs::create_directories(m_root / "ws" / "Database");
        for (const char* file : aFiles)
            touch(std::string("ws/Database/") + file);
        return at("ws");
    }
};

// One file for each of the five databases the environment page looks for. The list lives for the
// whole run, so tests can pass it on freely.
const std::initializer_list<const char*> kAllDataFiles = {"CrStainless.MPR", "CrTool.MPR", "media_cz.xmed",
                                                          "RegimeCurves_cz.xdxc", "CoolingCurves_cz.xdxc"};
} // namespace

// One bad stored value must not spoil the rest: loading still succeeds, and each value that breaks
// its rule gives way to its default on its own.
TEST(GlobalSettings, StoredValuesOutsideTheirRulesFallBackWhenRead)
{
    CMemoryStore  store;
    const CString key = GetRegistryPathKey();
    store.WriteText(key, L"Workspace", L"/ws");
    store.WriteText(key, L"Reports", L"/reports");
    // Each parameter breaks its rule; the page shows the first four read-only.
    store.WriteText(key, L"KryomathKParam", L"0");
    // This one has to be below zero, so a positive number breaks its rule. The others break theirs
    // by being zero, too large, too small or negative.
    store.WriteText(key, L"KryomathMinusParam", L"0.5");
    store.WriteText(key, L"KryomathLimitParam", L"1.5");
    store.WriteText(key, L"KryomathWeightParam", L"0.9");
    store.WriteText(key, L"TempDifference", L"0.5");
    store.WriteText(key, L"TimeStep", L"-2");
    store.WriteNumber(key, L"Temperature", 7);
    // The largest unsigned number would become -1 if it were simply turned into an int, so a check
    // against an upper bound alone would miss it.
    store.WriteNumber(key, L"Stress", 0xFFFFFFFFu);
    // The scales end at 3, so 4 is the first number that must fall back.
    store.WriteNumber(key, L"DefaultHardness", 4);

    CAppSettings settings;
    ASSERT_TRUE(settings.Load(store));
    const CAppSettings defaults;
    EXPECT_DOUBLE_EQ(settings.m_kryomathK, defaults.m_kryomathK);
    EXPECT_DOUBLE_EQ(settings.m_kryomathMinus, defaults.m_kryomathMinus);
    EXPECT_DOUBLE_EQ(settings.m_kryomathLimit, defaults.m_kryomathLimit);
    EXPECT_DOUBLE_EQ(settings.m_kryomathWeight, defaults.m_kryomathWeight);
    EXPECT_DOUBLE_EQ(settings.m_tempDifferenceC, defaults.m_tempDifferenceC);
    EXPECT_DOUBLE_EQ(settings.m_timeStepRatio, defaults.m_timeStepRatio);
    EXPECT_EQ(settings.m_temperatureUnit, 0);
    EXPECT_EQ(settings.m_stressUnit, 0);
    EXPECT_EQ(settings.m_defaultHardness, 0);

    // So the computing page, whose first four values the user cannot change, lets him go.
    CScriptedPrompt script;
    CPromptScope    scope(script);
    // Had a bad value been loaded into one of the read-only fields, the page would refuse to close
    // over something the user cannot correct.
    EXPECT_TRUE(ComputingPageMayLeave(ComputingSettingsOf(settings), settings));
    EXPECT_TRUE(script.m_shown.empty());

    // Values inside their rules, the bounds included, stay.
    store.WriteText(key, L"KryomathLimitParam", L"1.000000");
    store.WriteText(key, L"KryomathWeightParam", L"1");
    // The last scale is a valid default, as is 1 as a unit below: the bounds belong to the range.
    store.WriteNumber(key, L"DefaultHardness", 3);
    store.WriteNumber(key, L"Temperature", 1);
    // Loaded into the same object, so the stored values must replace the defaults that the first
    // load left there.
    ASSERT_TRUE(settings.Load(store));
    EXPECT_DOUBLE_EQ(settings.m_kryomathLimit, 1.0);
    EXPECT_DOUBLE_EQ(settings.m_kryomathWeight, 1.0);
    EXPECT_EQ(settings.m_defaultHardness, 3);
    EXPECT_EQ(settings.m_temperatureUnit, 1);
}

// A picked folder gets a closing slash only if it has none, and the data folder comes out the same
// with or without one. The root is the case where blind appending would give "//Database/".
TEST(GlobalSettings, FolderTextsAndTheDataFolder)
{
    // A picked root stays one "/": the data files are then looked for in "/Database/".
    EXPECT_EQ(FolderTextOfPicked("/"), L"/");
    EXPECT_EQ(WorkspaceDataFolder(FolderTextOfPicked("/")), L"/Database/");
    EXPECT_EQ(FolderTextOfPicked("/home/inženýr/Kalorix"), L"/home/inženýr/Kalorix/");
    EXPECT_EQ(FolderTextOfPicked("/home/u/ws/"), L"/home/u/ws/");
    EXPECT_EQ(WorkspaceDataFolder(L"/home/u/ws"), L"/home/u/ws/Database/");
    EXPECT_EQ(WorkspaceDataFolder(L"/home/u/ws/"), L"/home/u/ws/Database/");
}

// The page must have both folders and all the data files before it may be left. Until then neither
// the settings nor the store changes; after that both are written in one go.
TEST_F(Workspace, EnvironmentPageNeedsBothFoldersAndTheDataFiles)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CMemoryStore    store;
    CAppSettings    settings;
    settings.m_workspace = L"/old/";
    settings.m_reportsFolder = L"/old/Reports/";

    // The page works on a copy of the settings, so its fields can be emptied and refilled without
    // touching the live ones.
    SEnvironmentSettings page = EnvironmentSettingsOf(settings);
    EXPECT_EQ(page.workspace, L"/old/");
    page.reports.Empty();
    EXPECT_FALSE(EnvironmentPageMayLeave(page, settings, &store));
    page.reports = L"/r/";
    page.workspace.Empty();
    EXPECT_FALSE(EnvironmentPageMayLeave(page, settings, &store));

    // Every data file but CrTool.MPR.
    page.workspace = workspaceWith({"CrStainless.MPR", "media_cz.xmed", "RegimeCurves_cz.xdxc",
                                    "CoolingCurves_cz.xdxc"});
    EXPECT_FALSE(EnvironmentPageMayLeave(page, settings, &store));
    // An empty reports folder and an empty workspace give the same message, 3682; the missing data
    // file gives 3657.
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3682, 3682, 3657}));
    EXPECT_EQ(settings.m_workspace, L"/old/");
    EXPECT_TRUE(store.m_texts.empty());

    // The older forms of the databases do as well.
    fs::remove_all(m_root / "ws");
    page.workspace = workspaceWith({"CrStainless.MPR", "CrTool.MPR", "media.med", "RegimeCurves.dxc",
                                    "CoolingCurves.dxc"});
    page.reports = at("zprávy") + L"/";
    page.temperatureUnit = 1;
    page.stressUnit = 1;
    page.hardnessScale = 2;
    EXPECT_TRUE(EnvironmentPageMayLeave(page, settings, &store));
    // Still the three messages of the refusals: leaving with good values shows nothing.
    EXPECT_EQ(script.m_shown.size(), 3u);
    // The closing slash is added to the workspace, which came without one. The reports folder
    // already had it and is kept as it is.
    EXPECT_EQ(settings.m_workspace, page.workspace + L"/");
    EXPECT_EQ(settings.m_reportsFolder, page.reports);
    EXPECT_EQ(settings.m_temperatureUnit, 1);
    EXPECT_EQ(settings.m_stressUnit, 1);
    EXPECT_EQ(settings.m_defaultHardness, 2);
    // Saved at once, with the folders that follow the workspace.
    EXPECT_EQ(store.text(L"Workspace"), page.workspace + L"/");
    EXPECT_EQ(store.text(L"Projects"), page.workspace + L"/Projects/");
    EXPECT_EQ(store.text(L"Databases"), page.workspace + L"/Database/");
    EXPECT_EQ(store.text(L"Reports"), page.reports);
    // The store keeps numbers under the whole path, the settings key and the name joined by a
    // slash.
    EXPECT_EQ(store.m_numbers.at((GetRegistryPathKey() + L"/DefaultHardness").str()), 2u);
}

// Checks each rule at its bound, then which message wins when two rules are broken, then that good
// values are written.
TEST(GlobalSettings, ComputingPageRulesInTheirOrder)
{
    const SComputingSettings valid = ComputingSettingsOf(CAppSettings());
    EXPECT_EQ(ComputingSettingsFault(valid), 0u);
    using Page = SComputingSettings;
    using App = CAppSettings;
    // The two member pointers pair a field of the page with the setting it is written to, so a
    // value that lands in the wrong setting is noticed. Message 0 means that the rule is kept.
    struct Case
    {
        double Page::*field;
        double App::*target;
        double        value;
        std::uint32_t message;
    };
    // The first two rules exclude zero: one value has to be above it, the other below, so 1e-9 and
    // -1e-9 pass. The weight, the time step and the temperature difference accept exactly 1.0, and
    // the limit accepts both 0 and 1.
    const Case cases[] = {
        {&Page::kryomathK, &App::m_kryomathK, 0.0, 3700},
        {&Page::kryomathK, &App::m_kryomathK, 1e-9, 0},
        {&Page::kryomathMinus, &App::m_kryomathMinus, 0.0, 3701},
        {&Page::kryomathMinus, &App::m_kryomathMinus, -1e-9, 0},
        {&Page::kryomathWeight, &App::m_kryomathWeight, 0.999, 3702},
        {&Page::kryomathWeight, &App::m_kryomathWeight, 1.0, 0},
        {&Page::kryomathLimit, &App::m_kryomathLimit, 0.0, 0},
        {&Page::kryomathLimit, &App::m_kryomathLimit, 1.0, 0},
        {&Page::kryomathLimit, &App::m_kryomathLimit, -0.01, 3703},
        {&Page::kryomathLimit, &App::m_kryomathLimit, 1.01, 3703},
        {&Page::timeStepRatio, &App::m_timeStepRatio, 0.99, 3714},
        {&Page::timeStepRatio, &App::m_timeStepRatio, 1.0, 0},
        {&Page::tempDifferenceC, &App::m_tempDifferenceC, 0.5, 3715},
        {&Page::tempDifferenceC, &App::m_tempDifferenceC, 1.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // Starts from the valid page every time, so just one rule can be broken in each case.
        Page page = valid;
        page.*c.field = c.value;
        EXPECT_EQ(ComputingSettingsFault(page), c.message);

        CScriptedPrompt script;
        CPromptScope    scope(script);
        CAppSettings    settings;
        // A value that no case uses, so an untouched setting can be told from a written one.
        settings.*c.target = 123.0;
        EXPECT_EQ(ComputingPageMayLeave(page, settings), c.message == 0);
        if (c.message)
            EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{c.message}));
        else
            EXPECT_TRUE(script.m_shown.empty());
        // Written only when every value keeps its rule.
        EXPECT_DOUBLE_EQ(settings.*c.target, c.message ? 123.0 : c.value);
    }

    // The first rule broken is the one told.
    SComputingSettings twoWrong = valid;
    // The weight is checked before the temperature difference, so 3702 is told and not 3715. The
    // order of the assignments here does not matter.
    twoWrong.tempDifferenceC = 0.0;
    twoWrong.kryomathWeight = 0.0;
    EXPECT_EQ(ComputingSettingsFault(twoWrong), 3702u);

    CAppSettings written;
    SComputingSettings page = valid;
    // Zero is a valid limit and must be written as such, not taken for a value that was left out.
    page.kryomathLimit = 0.0;
    page.timeStepRatio = 3.5;
    page.tempDifferenceC = 7.25;
    ASSERT_TRUE(ComputingPageMayLeave(page, written));
    EXPECT_DOUBLE_EQ(written.m_kryomathLimit, 0.0);
    EXPECT_DOUBLE_EQ(written.m_timeStepRatio, 3.5);
    EXPECT_DOUBLE_EQ(written.m_tempDifferenceC, 7.25);
}

// The edit shows a rounded number. As long as its text is unchanged, reading it back returns the
// exact value and not the rounded one, so opening and leaving a page alters nothing.
TEST(GlobalSettings, NumbersInTheEditsKeepTheirValue)
{
    // The separator is shared by the whole program, so the test sets it back at its end. The
    // checks between are not fatal, so that line is reached even if one of them fails.
    SetUserDecimalSeparator(L',');
    const double odd = 0.1 + 0.2;  // not exactly 0.3, nor exactly what 15 digits say
    const CString shown = FormatSettingNumber(odd);
    EXPECT_EQ(shown, L"0,3");
    // The text equals the one shown, so the third argument comes back bit for bit. Parsing "0,3"
    // would give 0.3, a different double from 0.1 + 0.2.
    EXPECT_EQ(ReadSettingNumber(shown, shown, odd), odd);  // untouched: the value itself
    EXPECT_EQ(ReadSettingNumber(L"2,5", shown, odd), 2.5);
    // With the comma as separator a point is refused, and so are an empty text and a number too
    // large for a double. Nothing is returned then, not zero or infinity.
    EXPECT_EQ(ReadSettingNumber(L"2.5", shown, odd), std::nullopt);
    EXPECT_EQ(ReadSettingNumber(L"", shown, odd), std::nullopt);
    EXPECT_EQ(ReadSettingNumber(L"1e999", shown, odd), std::nullopt);
    EXPECT_EQ(FormatSettingNumber(-1.0), L"-1");
    EXPECT_EQ(FormatSettingNumber(15.0), L"15");
    SetUserDecimalSeparator(L'.');
}

// The command restores the live settings when the sheet is cancelled, but it cannot take back what
// a page has already written to the store.
TEST_F(Workspace, CancelPutsEverySettingBackButTheStoreKeepsWhatAPageSaved)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CMemoryStore    store;
    CAppSettings    live;
    live.SetDataFolder(L"/usr/share/kalorix/");
    live.m_workspace = L"/old/";
    live.m_reportsFolder = L"/old/Reports/";
    live.m_projectsFolder = L"/old/Projects/";
    live.m_databasesFolder = L"/old/Database/";
    live.m_importsFolder = L"/old/Imports/";
    live.m_kryomathLimit = 0.4;
    live.m_helpFilePath = L"/usr/share/kalorix/help/kalorix.hhp";
    // Taken before the sheet runs, as the expected state after the cancel. The help file path is
    // checked against its literal text instead, because a copy does not carry it.
    const CAppSettings before(live);
    const CString      workspace = workspaceWith(kAllDataFiles);

    int reloads = 0, refreshes = 0;
    SGlobalSettingsHooks hooks;
    hooks.reloadDatabases = [&] { ++reloads; };
    hooks.refreshShownPage = [&] { ++refreshes; };
    // Runs inside the command and plays the user: it changes the live settings through both pages
    // and then answers false, as a cancelled sheet does.
    hooks.showSheet = [&] {
        // The first page is left for the second with valid folders, then the sheet is cancelled.
        SEnvironmentSettings page = EnvironmentSettingsOf(live);
        page.workspace = workspace;
        page.reports = workspace + L"/Reports/";
        page.temperatureUnit = 1;
        page.stressUnit = 1;
        page.hardnessScale = 3;
        // This page is given the store and saves at once. The computing page below gets only the
        // live settings, so its change is wholly undone by the cancel.
        EXPECT_TRUE(EnvironmentPageMayLeave(page, live, &store));
        SComputingSettings computing = ComputingSettingsOf(live);
        computing.tempDifferenceC = 3.0;
        EXPECT_TRUE(ComputingPageMayLeave(computing, live));
        return false;
    };
    EXPECT_FALSE(RunGlobalSettingsCommand(live, hooks));
    // Both counters have to stay zero: after a cancel there is nothing new to load or to draw.
    EXPECT_EQ(reloads + refreshes, 0);

    EXPECT_EQ(live.m_workspace, before.m_workspace);
    EXPECT_EQ(live.m_reportsFolder, before.m_reportsFolder);
    EXPECT_EQ(live.m_projectsFolder, before.m_projectsFolder);
    EXPECT_EQ(live.m_databasesFolder, before.m_databasesFolder);
    EXPECT_EQ(live.m_importsFolder, before.m_importsFolder);
    EXPECT_EQ(live.GetDataFolder(), before.GetDataFolder());
    EXPECT_EQ(live.m_temperatureUnit, 0);
    EXPECT_EQ(live.m_stressUnit, 0);
    EXPECT_EQ(live.m_defaultHardness, 0);
    EXPECT_DOUBLE_EQ(live.m_kryomathLimit, 0.4);
    EXPECT_DOUBLE_EQ(live.m_tempDifferenceC, before.m_tempDifferenceC);
    // The copy leaves the help file behind; help must still work after a cancel.
    EXPECT_EQ(live.GetHelpFilePath(), L"/usr/share/kalorix/help/kalorix.hhp");
    // What the first page saved stays saved.
    EXPECT_EQ(store.text(L"Workspace"), workspace + L"/");
    EXPECT_EQ(store.m_numbers.at((GetRegistryPathKey() + L"/DefaultHardness").str()), 3u);
    EXPECT_TRUE(script.m_shown.empty());

    // OK: the settings stay as the pages left them; databases and the shown page follow.
    hooks.showSheet = [&] {
        live.m_defaultHardness = 2;
        return true;
    };
    EXPECT_TRUE(RunGlobalSettingsCommand(live, hooks));
    EXPECT_EQ(live.m_defaultHardness, 2);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(refreshes, 1);

    // No sheet at all counts as cancelled.
    EXPECT_FALSE(RunGlobalSettingsCommand(live, {}));
    EXPECT_EQ(live.m_defaultHardness, 2);
}

// --- deleting a project ------------------------------------------------------------------------

namespace
{
/// A saved project "Hřídel" with a cooling curve, a regime and a 2D calculation.
class DeleteProject : public TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        m_settings.m_reportsFolder = at("Reports") + L"/";
        // The program holds a pointer to this member from here on. It is set before the project is
        // made and cleared again in TearDown.
        SetCurrentSettings(&m_settings);
        m_project = std::make_unique<CDurenoxProject>();
        CDurenoxDoc& doc = m_project->Document();
        doc.CreateDefaultCurve();
        doc.CreateDefaultRegime();
        doc.config.currentCoolingCurve = 0;
        m_file = m_root / "Projects" / "Hřídel.DXS";
        fs::create_directories(m_file.parent_path());
        // Fatal, since the deletion tests mean nothing without a file on disk. The calculation is
        // added only after this, which leaves the project modified.
        ASSERT_TRUE(m_project->Save(m_file).ok);
        addCalculation();
    }
    /// A 2D calculation made since the save (an empty one could not be saved).
    void addCalculation()
    {
        CDurenoxDoc& doc = m_project->Document();
        doc.projects.Add(std::make_unique<C2DFEMProject25>());
        doc.config.currentBody = 0;
        doc.SetModifiedFlag();
    }
    void TearDown() override
    {
        // Cleared while the settings still exist, so no later test finds a pointer into a
        // destroyed fixture.
        SetCurrentSettings(nullptr);
        TempFolder::TearDown();
    }

    /// The report's page, its other files and two pictures.
    void writeReport()
    {
        fs::create_directories(m_root / "Reports" / "Hřídel" / "Hřídel_files");
        for (const char* file : {"Hřídel.html", "Hřídel.rep", "Hřídel.pdf", "Hřídel_files/a.png", "Hřídel_files/b.png"})
            touch(std::string("Reports/Hřídel/") + file);
    }

    /// Runs the command answering aAnswer, recording whether the check box was offered.
    bool run(std::optional<bool> aAnswer)
    {
        SDeleteProjectHooks hooks;
        hooks.askDelete = [&](bool aReportExists) {
            m_offered.push_back(aReportExists);
            return aAnswer;
        };
        hooks.closeResultFrames = [&] { ++m_closed; };
        return m_project->DeleteProject(hooks);
    }

    // What a finished deletion leaves behind: no curves, regimes or calculations, no current ones,
    // and no modified mark that would ask for saving. It expects the result frames to have been
    // closed once, so it fits only after a test's first run.
    void expectEmptied()
    {
        const CDurenoxDoc& doc = m_project->Document();
        EXPECT_EQ(doc.curves.GetSize(), 0);
        EXPECT_EQ(doc.regimes.GetSize(), 0);
        EXPECT_EQ(doc.projects.GetSize(), 0);
        EXPECT_EQ(doc.config.currentCoolingCurve, -1);
        EXPECT_EQ(doc.config.currentBody, -1);
        EXPECT_EQ(doc.steels.GetSize(), 6);  // the steels stay
        EXPECT_FALSE(m_project->IsModified());
        EXPECT_EQ(m_closed, 1);
    }

    // Declared before the project and so destroyed after it: members go in reverse order, and the
    // project never outlives its settings.
    CAppSettings                     m_settings;
    std::unique_ptr<CDurenoxProject> m_project;
    fs::path                         m_file;
    std::vector<bool>                m_offered;
    int                              m_closed = 0;
};
} // namespace

TEST_F(DeleteProject, WithItsReport)
{
    writeReport();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    ASSERT_TRUE(m_project->Load(m_file).ok);
    // The calculation from SetUp was never saved, so it is not in the loaded file. Adding one
    // again gives the deletion something to empty.
    addCalculation();
    EXPECT_TRUE(run(true));
    EXPECT_EQ(m_offered, (std::vector<bool>{true}));
    EXPECT_FALSE(fs::exists(m_file));
    // The project's own report folder goes, pictures included, but the common reports folder
    // around it stays.
    EXPECT_FALSE(fs::exists(m_root / "Reports" / "Hřídel"));
    EXPECT_TRUE(fs::is_directory(m_root / "Reports"));
    EXPECT_FALSE(m_project->Document().reportExists);
    EXPECT_TRUE(script.m_shown.empty());
    expectEmptied();
}

TEST_F(DeleteProject, WithoutItsReportOrWithoutOne)
{
    writeReport();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    EXPECT_TRUE(run(false));
    EXPECT_FALSE(fs::exists(m_file));
    EXPECT_TRUE(fs::exists(m_root / "Reports" / "Hřídel" / "Hřídel_files" / "a.png"));
    // The report was kept, so the document still has to say that there is one.
    EXPECT_TRUE(m_project->Document().reportExists);
    EXPECT_TRUE(script.m_shown.empty());
    expectEmptied();

    // A project without a report offers no report.
    fs::remove_all(m_root / "Reports");
    // The deletion took the file away, so the emptied project is saved anew to have something to
    // delete the second time.
    ASSERT_TRUE(m_project->Save(m_file).ok);
    m_project->Document().reportExists = false;
    EXPECT_TRUE(run(false));
    // Both runs are listed: the report was offered in the first and not in the second.
    EXPECT_EQ(m_offered, (std::vector<bool>{true, false}));
    EXPECT_FALSE(fs::exists(m_file));
}

// A cancel must come before any effect: the file, the contents, the modified mark and the open
// result frames are all left as they were.
TEST_F(DeleteProject, CancelChangesNothing)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    EXPECT_FALSE(run(std::nullopt));
    EXPECT_TRUE(fs::exists(m_file));
    EXPECT_EQ(m_project->Document().curves.GetSize(), 1);
    EXPECT_EQ(m_project->Document().projects.GetSize(), 1);
    EXPECT_TRUE(m_project->IsModified());
    EXPECT_EQ(m_closed, 0);
    EXPECT_FALSE(m_project->DeleteProject({}));  // no question: cancelled
    EXPECT_TRUE(fs::exists(m_file));
}

TEST_F(DeleteProject, NeverSavedProjectIsEmptiedWithoutAMessage)
{
    writeReport();
    CScriptedPrompt script;
    CPromptScope    scope(script);
    // From here the project no longer belongs to m_file, though the file and its report are still
    // on disk and must not be taken for its own.
    m_project->NewProject();
    m_project->Document().CreateDefaultCurve();
    m_project->Document().SetModifiedFlag();
    // No file was there to delete: nothing failed.
    EXPECT_TRUE(run(true));
    EXPECT_TRUE(script.m_shown.empty());
    EXPECT_TRUE(fs::exists(m_file));                       // another project's file
    EXPECT_TRUE(fs::exists(m_root / "Reports" / "Hřídel"));  // and its report
    expectEmptied();
}

TEST_F(DeleteProject, ReportThatCannotBeRemovedWhollyTellsSo)
{
    writeReport();
    // Something not of the report inside its pictures folder keeps that folder and the report's.
    fs::create_directories(m_root / "Reports" / "Hřídel" / "Hřídel_files" / "vlastní" );
    // A file that is not part of the report. Removing the whole folder tree would destroy the
    // user's own data, so only the report's files may go.
    touch("Reports/Hřídel/Hřídel_files/vlastní/poznámka.txt");
    CScriptedPrompt script;
    CPromptScope    scope(script);
    // The deletion of the project still counts as done; the leftover report is told in one message
    // and does not stop the emptying.
    EXPECT_TRUE(run(true));
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3648}));
    EXPECT_FALSE(fs::exists(m_file));
    const fs::path report = m_root / "Reports" / "Hřídel";
    for (const char* gone : {"Hřídel.html", "Hřídel.rep", "Hřídel.pdf", "Hřídel_files/a.png"})
        EXPECT_FALSE(fs::exists(report / gone)) << gone;
    // The user's file survives, and with it the folders above it, since a folder that is not empty
    // is not removed.
    EXPECT_TRUE(fs::exists(report / "Hřídel_files" / "vlastní" / "poznámka.txt"));
    expectEmptied();
}

// The report's folder is named after the project's title, so a title that leads to the reports
// folder itself or above it must delete nothing.
TEST_F(DeleteProject, ReportDeletionStaysInsideTheReportsFolder)
{
    CDurenoxDoc& doc = m_project->Document();
    // Nothing there is nothing to fail.
    EXPECT_EQ(doc.DeleteReport(), ReportRemoval::Removed);
    // One file beside the reports folder and one inside it: the first would be lost if the
    // deletion climbed to the parent, the second if it took the reports folder itself.
    touch("Reports.keep");
    fs::create_directories(m_root / "Reports");
    touch("Reports/other.html");
    // An empty title and "." would mean the reports folder itself, and ".." its parent. "...DXS"
    // becomes ".." once the extension is taken off, so the check has to look at the name without
    // it.
    for (const wchar_t* title : {L".", L"..", L"", L"...DXS"})
    {
        doc.SetTitle(title);
        // Refusing such a title is not reported as a failure; the result is the same as when there
        // was nothing to remove.
        EXPECT_EQ(doc.DeleteReport(), ReportRemoval::Removed) << CString(title);
    }
    EXPECT_TRUE(fs::exists(m_root / "Reports" / "other.html"));
    EXPECT_TRUE(fs::exists(m_root / "Reports.keep"));
    // With no reports folder set, even an ordinary title leads to no report, and again nothing
    // counts as failed.
    doc.SetReportsFolder({});
    doc.SetTitle(L"Hřídel.DXS");
    EXPECT_EQ(doc.DeleteReport(), ReportRemoval::Removed);
}
