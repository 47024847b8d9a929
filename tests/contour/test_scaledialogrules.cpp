// The rules of the plot's limits, colour-scale, discrete-scale and title dialogs.
#include "contour/plot/scaledialogrules.h"
#include "platform/prompt.h"
#include "ui/text/numbertext.h"

#include <gtest/gtest.h>

#include <string>

using namespace ContourSpace;

namespace
{
// x: shown 0.02 .. -0.01 of full 0.05 .. -0.05; y: shown 0.12 .. 0.03 of full 0.2 .. 0; 7, 9 carried.
constexpr double kBlock[10] = {0.02, -0.01, 0.05, -0.05, 0.12, 0.03, 0.2, 0.0, 7.0, 9.0};

// The tests use two units: with 1 the fields show the stored metres unchanged, with 0 they show
// millimetres, so 0.02 is shown as 20.
CUserOptions optionsWithUnit(int aUnit)
{
    CUserOptions options;
    options.SetLengthUnit(aUnit);
    return options;
}

// The block is given in metres whatever aUnit is; the unit affects only what is shown and typed.
// Each call builds a new object, so a test cannot see values another one typed.
CLimitsDialogRules limitsIn(int aDirection, int aUnit)
{
    CLimitsDialogRules limits;
    limits.SetLimits(kBlock, optionsWithUnit(aUnit));
    limits.SetDirection(aDirection);
    return limits;
}

// A bare array cannot be returned by value from a function, so this struct carries the ten numbers
// out of limitsOf.
struct SBlock
{
    double v[10];
};

// Reads back what the rules hold now, whether or not an OK was accepted before. The block starts
// as zeros, so a nonzero slot of kBlock that GetLimits left unwritten would show up as 0 and fail
// the comparison.
SBlock limitsOf(const CLimitsDialogRules& aLimits)
{
    SBlock block{};
    aLimits.GetLimits(block.v);
    return block;
}
} // namespace

TEST(LimitsDialogRules, FieldsShowTheChosenDirectionInTheUsersUnit)
{
    struct Case
    {
        int    direction;
        int    unit;
        double max;
        double min;
    };
    // Unit 0 multiplies the stored metres by 1000: horizontal 0.02 and -0.01 become 20 and -10,
    // vertical 0.12 and 0.03 become 120 and 30. Unit 1 must give back the block's own numbers.
    const Case cases[] = {{CLimitsDialogRules::Horizontal, 1, 0.02, -0.01},
                          {CLimitsDialogRules::Horizontal, 0, 20.0, -10.0},
                          {CLimitsDialogRules::Vertical, 1, 0.12, 0.03},
                          {CLimitsDialogRules::Vertical, 0, 120.0, 30.0}};
    for (const Case& c : cases)
    {
        const CLimitsDialogRules limits = limitsIn(c.direction, c.unit);
        EXPECT_DOUBLE_EQ(limits.ShownMax(), c.max) << c.direction << " unit " << c.unit;
        EXPECT_DOUBLE_EQ(limits.ShownMin(), c.min) << c.direction << " unit " << c.unit;
    }
    // 0.12 m in millimetres is shown exactly as the user typed it once.
    EXPECT_EQ(FormatNumberField(limitsIn(CLimitsDialogRules::Vertical, 0).ShownMax()), CString(L"120"));
}

TEST(LimitsDialogRules, VerticalMillimetresComeBackInMetresAndTheHorizontalPairAsItsFullRange)
{
    CLimitsDialogRules limits = limitsIn(CLimitsDialogRules::Vertical, 0);
    // SetShown takes the numbers as the fields hold them, in the user's unit and with the maximum
    // first. Here 150 and 40 millimetres have to be stored as 0.15 and 0.04 metres.
    limits.SetShown(150.0, 40.0);
    // An assertion, because the block holds the typed values only after an accepted OK; after a
    // refusal the checks below would say nothing useful.
    ASSERT_TRUE(limits.Accept().Accepted());
    const SBlock block = limitsOf(limits);
    EXPECT_DOUBLE_EQ(block.v[CBodySize::MaxY], 0.15);
    EXPECT_DOUBLE_EQ(block.v[CBodySize::MinY], 0.04);
    // The horizontal direction was not the chosen one, so it does not keep its 0.02 and -0.01 but
    // is set to its full range, 0.05 and -0.05.
    EXPECT_DOUBLE_EQ(block.v[CBodySize::MaxX], 0.05);
    EXPECT_DOUBLE_EQ(block.v[CBodySize::MinX], -0.05);
    // Slots 2, 3, 6 and 7 hold the full ranges, 8 and 9 the two carried numbers. They are compared
    // exactly because they must come through without any unit conversion.
    for (int i : {2, 3, 6, 7, 8, 9})
        EXPECT_EQ(block.v[i], kBlock[i]) << i;
}

TEST(LimitsDialogRules, ADirectionChangeDropsTypedValuesAndShowAllGivesTheFullRange)
{
    CLimitsDialogRules limits = limitsIn(CLimitsDialogRules::Horizontal, 0);
    // These values are never accepted. Switching to the other direction and back loads the fields
    // from the block again, so 20 and -10 reappear instead of 44 and 33.
    limits.SetShown(44.0, 33.0);
    limits.SetDirection(CLimitsDialogRules::Vertical);
    limits.SetDirection(CLimitsDialogRules::Horizontal);
    EXPECT_DOUBLE_EQ(limits.ShownMax(), 20.0);
    EXPECT_DOUBLE_EQ(limits.ShownMin(), -10.0);

    // The full horizontal range of 0.05 to -0.05 metres is 50 to -50 millimetres. Only the chosen
    // direction takes its full range: the vertical maximum read below is still 120, not 200.
    limits.ShowAll();
    EXPECT_DOUBLE_EQ(limits.ShownMax(), 50.0);
    EXPECT_DOUBLE_EQ(limits.ShownMin(), -50.0);
    // The other direction keeps its own values until OK.
    limits.SetDirection(CLimitsDialogRules::Vertical);
    EXPECT_DOUBLE_EQ(limits.ShownMax(), 120.0);
}

TEST(LimitsDialogRules, AMinimumNotBelowTheMaximumIsRefusedWithTheDirectionsMessage)
{
    struct Case
    {
        int           direction;
        double        max;
        double        min;
        std::uint32_t message;
    };
    // Equal limits are refused just like reversed ones, as 5 and 5 show. The pair -1 and 0 proves
    // that signs are compared properly, and 4.999 below 5 is enough to pass. A message of 0 means
    // accepted.
    const Case cases[] = {{CLimitsDialogRules::Horizontal, 5.0, 5.0, kMsgHorizontalMaxBelowMin},
                          {CLimitsDialogRules::Horizontal, 5.0, 6.0, kMsgHorizontalMaxBelowMin},
                          {CLimitsDialogRules::Vertical, -1.0, 0.0, kMsgVerticalMaxBelowMin},
                          {CLimitsDialogRules::Vertical, 5.0, 4.999, 0}};
    for (const Case& c : cases)
    {
        CLimitsDialogRules limits = limitsIn(c.direction, 0);
        limits.SetShown(c.max, c.min);
        EXPECT_EQ(limits.Accept().messageId, c.message) << c.max << " " << c.min;
        if (c.message != 0)
        {
            const SBlock block = limitsOf(limits);
            // Picks the slot the typed maximum would have gone to. For the first case a wrongly
            // stored 5 millimetres would read 0.005 here instead of the original 0.02.
            const int max = c.direction == CLimitsDialogRules::Horizontal ? CBodySize::MaxX : CBodySize::MaxY;
            EXPECT_EQ(block.v[max], kBlock[max]) << "a refused OK changes nothing";
        }
    }
}

// --- colour scale ------------------------------------------------------------------------------

namespace
{
// The three pairs differ at both ends, so a test can tell which one a shown value came from: the
// data span 20 to 850, the typed limits 100 to 700 and the allowed limits 0 to 1000.
CColorRange rangeOf(bool aAutoMin, bool aAutoMax)
{
    CColorRange range;
    range.automaticMin = aAutoMin;
    range.automaticMax = aAutoMax;
    range.dataLower = 20.0;
    range.dataUpper = 850.0;
    range.shownLower = 100.0;
    range.shownUpper = 700.0;
    range.lowerLimit = 0.0;
    range.upperLimit = 1000.0;
    return range;
}

CScaleRangeRules scaleRange(bool aAutoMin, bool aAutoMax, bool aLocked = false)
{
    CScaleRangeRules rules;
    rules.SetRange(rangeOf(aAutoMin, aAutoMax));
    rules.SetLocked(aLocked);
    return rules;
}
} // namespace

TEST(ScaleRangeRules, EnablingAndShownValuesFollowLockAndAutomaticFlags)
{
    using R = CScaleRangeRules;
    struct Case
    {
        bool   locked, autoMin, autoMax;
        bool   maxEdit, maxBox, minEdit, minBox;
        double shownMax, shownMin;
    };
    // The flags are given minimum first, the expected results maximum first. In the third row only
    // the minimum is automatic: its field is closed and shows the data's 20, while the maximum
    // stays open with 700. A lock closes all four controls but does not change which values are
    // shown, as the last row's 850 and 20 prove.
    const Case cases[] = {
        {false, false, false, true, true, true, true, 700.0, 100.0},
        {false, true, true, false, true, false, true, 850.0, 20.0},
        {false, true, false, true, true, false, true, 700.0, 20.0},
        {true, false, false, false, false, false, false, 700.0, 100.0},
        {true, true, true, false, false, false, false, 850.0, 20.0},
    };
    for (const Case& c : cases)
    {
        const R rules = scaleRange(c.autoMin, c.autoMax, c.locked);
        // The checks below carry no text of their own, so the trace adds the flags of the failing
        // row to each of their messages.
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " auto " << c.autoMin << c.autoMax);
        EXPECT_EQ(rules.IsEnabled(R::MaximumEdit), c.maxEdit);
        EXPECT_EQ(rules.IsEnabled(R::MaximumAuto), c.maxBox);
        EXPECT_EQ(rules.IsEnabled(R::MinimumEdit), c.minEdit);
        EXPECT_EQ(rules.IsEnabled(R::MinimumAuto), c.minBox);
        EXPECT_EQ(rules.GetRange().shownUpper, c.shownMax);
        EXPECT_EQ(rules.GetRange().shownLower, c.shownMin);
    }
}

TEST(ScaleRangeRules, ClearingAutomaticEnablesTheEditAndSettingItShowsTheAutomaticValue)
{
    using R = CScaleRangeRules;
    R rules = scaleRange(true, true);
    // The two ends are independent: clearing the maximum's box opens the maximum's field and
    // leaves the minimum's closed.
    rules.SetAutomatic(R::MaximumAuto, false);
    EXPECT_TRUE(rules.IsEnabled(R::MaximumEdit));
    EXPECT_FALSE(rules.IsEnabled(R::MinimumEdit));
    // Read takes the maximum's box and text first, then the minimum's. The minimum is still
    // automatic, so its text is the data's lower value.
    ASSERT_TRUE(rules.Read(false, L"600", true, L"20").Accepted());
    EXPECT_EQ(rules.GetRange().shownUpper, 600.0);

    // Going back to automatic drops the typed 600 at once and shows the data's upper value, 850,
    // without another Read.
    rules.SetAutomatic(R::MaximumAuto, true);
    EXPECT_EQ(rules.GetRange().shownUpper, 850.0);
    EXPECT_EQ(rules.GetRange().automaticMax, 1);
    EXPECT_FALSE(rules.IsEnabled(R::MaximumEdit));
}

TEST(ScaleRangeRules, TypedLimitsAreReadAndATypedLimitMustLieWithinTheAllowedLimits)
{
    using R = CScaleRangeRules;
    struct Case
    {
        const char*          name;
        bool                 autoMax;
        const wchar_t*       maxText;
        bool                 autoMin;
        const wchar_t*       minText;
        std::uint32_t        message;
        // The field at fault, which the dialog puts the focus in after the message; 0 when the
        // texts were accepted.
        int                  control;
        std::vector<CString> args;
    };
    // The allowed limits themselves are valid, so 1000 passes and 1000.5 does not, and the refusal
    // names both limits in its arguments. An automatic end is not held to them, which lets 5000
    // and -5000 through, but its text must still be a number: an empty one is refused with 61713.
    const Case cases[] = {
        {"within", false, L"900", false, L"0", 0, 0, {}},
        {"bounds allowed", false, L"1000", false, L"0", 0, 0, {}},
        {"maximum above", false, L"1000.5", false, L"10", 30002, R::MaximumEdit, {L"0", L"1000"}},
        {"minimum below", false, L"900", false, L"-1", 30002, R::MinimumEdit, {L"0", L"1000"}},
        {"automatic ends unchecked", true, L"5000", true, L"-5000", 0, 0, {}},
        {"no number", false, L"12x", false, L"10", 61713, R::MaximumEdit, {}},
        {"automatic end still a number", true, L"", false, L"10", 61713, R::MaximumEdit, {}},
    };
    for (const Case& c : cases)
    {
        // Starts with both ends typed and 700 as the maximum, the state a refused Read has to
        // leave behind.
        R rules = scaleRange(false, false);
        const SDialogCheck check = rules.Read(c.autoMax, c.maxText, c.autoMin, c.minText);
        EXPECT_EQ(check.messageId, c.message) << c.name;
        EXPECT_EQ(check.controlId, c.control) << c.name;
        EXPECT_EQ(check.args, c.args) << c.name;
        if (c.message != 0)
        {
            // Read takes over all its values or none. In the "minimum below" case the maximum 900
            // is valid by itself, yet the range must still hold 700.
            EXPECT_EQ(rules.GetRange().shownUpper, 700.0) << c.name << ": a refused exchange keeps the range";
            EXPECT_EQ(rules.GetRange().automaticMax, 0) << c.name;
        }
        else
            EXPECT_EQ(rules.GetRange().automaticMax, c.autoMax ? 1 : 0) << c.name;
    }
}

TEST(ScaleRangeRules, OkNeedsTheMinimumBelowTheMaximumEvenWhenLocked)
{
    // Read checks each end against the allowed limits, while Accept compares the two ends with
    // each other. The lock must not skip that comparison.
    for (bool locked : {false, true})
    {
        CScaleRangeRules rules = scaleRange(false, false, locked);
        EXPECT_TRUE(rules.Accept().Accepted()) << locked;
        CColorRange equal = rangeOf(false, false);
        equal.shownLower = equal.shownUpper;
        rules.SetRange(equal);
        EXPECT_EQ(rules.Accept().messageId, kMsgScaleMaxBelowMin) << locked;
        // Two automatic values that cross are refused too.
        CColorRange crossed = rangeOf(true, true);
        // With both ends automatic the shown pair is the data's own, here a minimum of 900 over a
        // maximum of 850, so Accept has to refuse it although nobody typed anything.
        crossed.dataLower = 900.0;
        rules.SetRange(crossed);
        EXPECT_EQ(rules.Accept().messageId, kMsgScaleMaxBelowMin) << locked;
    }
}

TEST(ScaleDecimals, TheItemOfTheDecimalsAndItsNumberBack)
{
    const std::vector<std::wstring> items = ScaleDecimalsItems();
    ASSERT_EQ(items.size(), 16u);
    struct Case
    {
        int            decimals;
        const wchar_t* item;
    };
    // The list covers 0 to 15 decimals. A number without an item, such as 20, -1 or 100, selects
    // the item "1" rather than nothing.
    const Case cases[] = {{0, L"0"}, {1, L"1"}, {2, L"2"}, {15, L"15"}, {20, L"1"}, {-1, L"1"}, {100, L"1"}};
    for (const Case& c : cases)
    {
        const int selection = ScaleDecimalsSelection(c.decimals);
        // Must stop the test, because the selection is used as an index into the items right
        // after.
        ASSERT_GE(selection, 0) << c.decimals;
        EXPECT_EQ(items[selection], c.item) << c.decimals;
    }
    // A selected item gives its own number. With -1, when nothing is selected, the second argument
    // comes back unchanged, here 3.
    EXPECT_EQ(ScaleDecimalsOfSelection(12, 3), 12);
    EXPECT_EQ(ScaleDecimalsOfSelection(-1, 3), 3);
}

// --- discrete scale ------------------------------------------------------------------------------

namespace
{
// Entries are read back by position from 0, not by the first argument given here: the one added
// with 2 is entry 1.
CColorManager threeMarks()
{
    CColorManager colours;
    colours.AddColor(1, L"ferit", RGB(255, 0, 0));
    colours.AddColor(2, L"perlit", RGB(0, 255, 0));
    colours.AddColor(3, L"bainit", RGB(0, 0, 255));
    return colours;
}
} // namespace

TEST(MarkGridRules, EditsOfADataRowChangeOnlyThatEntry)
{
    CColorManager colours = threeMarks();
    // The rules work on the caller's colour table itself, so an edit can be seen in colours at
    // once. Grid row 0 is the heading, which puts entry 1 in row 2; column 0 holds the swatch and
    // column 1 the name.
    CMarkGridRules grid(colours);
    EXPECT_TRUE(grid.Rename(2, 1, L"martenzit"));
    EXPECT_EQ(colours.GetColorName(0), CString(L"ferit"));
    EXPECT_EQ(colours.GetColorName(1), CString(L"martenzit"));
    EXPECT_EQ(colours.GetColorName(2), CString(L"bainit"));

    struct Case
    {
        int row, col;
    };
    // The cells that hold no name: the heading, the row after the last entry, a negative row and
    // the swatch column. Rename must return false and leave the table alone.
    for (const Case c : {Case{0, 1}, Case{4, 1}, Case{-1, 1}, Case{2, 0}})
        EXPECT_FALSE(grid.Rename(c.row, c.col, L"x")) << c.row << "," << c.col;
    EXPECT_EQ(colours.GetColorName(1), CString(L"martenzit"));
}

TEST(MarkGridRules, ADoubleClickOnASwatchOffersItsColour)
{
    CColorManager colours = threeMarks();
    CMarkGridRules grid(colours);
    CScriptedPrompt prompt;
    CPromptScope scope(prompt);
    // The scripted answers are used up in order: the first picker returns a colour, the second is
    // cancelled.
    prompt.m_colours = {RGB(10, 20, 30), std::nullopt};

    EXPECT_TRUE(grid.Recolour(2, 0));
    // The picker has to open with the entry's present colour, the green of entry 1.
    EXPECT_EQ(prompt.m_colourRequests, std::vector<std::uint32_t>{RGB(0, 255, 0)});
    EXPECT_EQ(colours.GetColor(1), RGB(10, 20, 30));
    EXPECT_EQ(colours.GetColor(0), RGB(255, 0, 0));

    EXPECT_FALSE(grid.Recolour(2, 0)) << "cancelled";
    EXPECT_EQ(colours.GetColor(1), RGB(10, 20, 30));
    EXPECT_FALSE(grid.Recolour(2, 1));
    EXPECT_FALSE(grid.Recolour(0, 0));
    // The two requests are the accepted and the cancelled one. The name column and the heading row
    // returned false without asking.
    EXPECT_EQ(prompt.m_colourRequests.size(), 2u) << "no picker outside the swatches";
}

// --- title ---------------------------------------------------------------------------------------

TEST(TitleDialogRules, TypingRenamesTheFocusRowAndTheFontBarDressesTheCurrentOne)
{
    CTitleDialogRules title;
    title.rows[0].text = L"Teplota";
    title.rows[1].text = L"t = 10 s";

    // Typing in row 1 also makes it the current row, and the returned number is the row that took
    // the text.
    EXPECT_EQ(title.TypeText(1, L"t = 20 s"), 1);
    EXPECT_EQ(title.CurrentRow(), 1);
    EXPECT_EQ(title.rows[1].text, CString(L"t = 20 s"));
    EXPECT_EQ(title.rows[0].text, CString(L"Teplota"));

    // No focus cell: the current row takes the text.
    EXPECT_EQ(title.TypeText(-1, L"t = 30 s"), 1);
    EXPECT_EQ(title.rows[1].text, CString(L"t = 30 s"));

    EXPECT_FALSE(title.SelectRow(2));
    EXPECT_TRUE(title.SelectRow(0));
    LOGFONT bold{};
    bold.lfWeight = FW_BOLD;
    // The font and the first colour go to the current row alone. The other two colours, fill and
    // line, belong to the title as a whole, so there is one of each and not one per row.
    title.TakeFontBar(bold, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    EXPECT_EQ(title.rows[0].font.lfWeight, FW_BOLD);
    EXPECT_EQ(title.rows[0].colour, RGB(1, 2, 3));
    EXPECT_EQ(title.rows[1].colour, 0u);
    EXPECT_EQ(title.fillColour, RGB(4, 5, 6));
    EXPECT_EQ(title.lineColour, RGB(7, 8, 9));
}
