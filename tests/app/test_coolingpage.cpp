// The cooling-calculation page's decisions on a project with the default bodies: the initial
// temperature's check, the sequence grid's rows, cells and colours, its menus and commands over
// every side, the dimensions of both records of a body, and what a run is started with.
#include "app/core/coolingpage.h"
#include "inputtestsupport.h"

#include <gtest/gtest.h>

namespace
{
// Fixture shared by the page tests: one page over the base class's document, settings and prompt,
// loaded once before each test body. Tests either act through the page or write to the document
// directly, and in the second case they call Load again so the page picks the change up.
class CoolingPage : public InputPageTest
{
protected:
    CoolingPage()
    {
        // Members are constructed before this body runs, so the page already has the slots; they
        // are emptied here before its first Load, and each test starts with nothing copied.
        m_slots = SCoolingCopySlots{};
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(m_page.Load());
    }

    /// Shows entry aSlot in its symmetric or non-symmetric record.
    void show(int aSlot, bool aNonSymmetric = false)
    {
        m_doc.config.currentShape = aSlot;
        // The flag is inverted against the parameter: 1 selects the symmetric record, 0 the
        // non-symmetric one.
        m_doc.shapes.variantFlags[aSlot] = aNonSymmetric ? 0 : 1;
        // The two lines above bypass the page, so without this Load it would go on working with
        // the previous record. A failure here leaves only this helper, not the calling test.
        ASSERT_TRUE(m_page.Load());
    }
    /// The first row of sequence aSequence.
    int row(int aSequence) const { return aSequence * (m_page.GetSideCount() + 5); }
    // Live section data of the shown record: writing through the reference changes the shape
    // without the page knowing. Side and sequence must both exist, as the result of the lookup is
    // dereferenced unchecked.
    CCoolingSection22& section(int aSide, int aSequence) const
    {
        return *m_page.GetShape()->GetSide(aSide)->GetSectionAt(aSequence);
    }
    bool enabled(const std::vector<SMenuEntry>& aMenu, int aCommand) const
    {
        for (const SMenuEntry& e : aMenu)
            if (e.command == aCommand)
                return e.enabled;
        // A missing command is reported as a failure of its own; otherwise
        // EXPECT_FALSE(enabled(...)) would pass for an entry that is not in the menu at all.
        ADD_FAILURE() << "no command " << aCommand;
        return false;
    }

    // Must stay declared before m_page: members are initialised in declaration order and the page
    // is handed this one.
    SCoolingCopySlots m_slots;
    CCoolingPage      m_page{m_doc, m_slots};
};

// Indices into the document's body list, used alike for currentShape, variantFlags and the arrays
// of symmetric and non-symmetric shapes.
enum
{
    kBarSlot = 0,
    kCylinderSlot = 1,
    kRodSlot = 2,
    kRingSlot = 3
};
} // namespace

TEST_F(CoolingPage, InitialTemperatureIsCheckedInTheDisplayUnit)
{
    // The rows run in order on one page, so storedC of a refused row is what the last accepted row
    // left behind. The lower limit is excluded and the upper one included: 0 °C and 32 °F are
    // refused, 1500 °C and 2732 °F pass. 33 °F is stored as (33 - 32) * 5 / 9 = 0.5556 °C. The
    // text "85O" ends in a letter, so it gets the other message, without bounds.
    const struct
    {
        int         unit;
        const char* text;
        bool        ok;
        std::uint32_t message;
        double      storedC;
        const char* bounds;
    } cases[] = {
        {0, "1500", true, 0, 1500.0, ""},
        {0, "0", false, 3221, 1500.0, "0 °C|1500 °C"},
        {0, "1500.5", false, 3221, 1500.0, "0 °C|1500 °C"},
        {0, "85O", false, 38132, 1500.0, ""},
        {0, "850", true, 0, 850.0, ""},
        {1, "32", false, 3221, 850.0, "32 °F|2732 °F"},
        {1, "2732", true, 0, 1500.0, ""},
        {1, "33", true, 0, 5.0 / 9.0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_settings.m_temperatureUnit = c.unit;
        m_prompt.m_shown.clear();
        m_doc.SetModifiedFlag(false);
        // Read before Save to tell a real change from a repeated value: the document may be marked
        // modified only when the stored number differs.
        const double before = m_page.GetShape()->initialTemperature;
        m_page.Fields().initialTemperature = CString::FromUtf8(c.text);
        EXPECT_EQ(m_page.Save(), c.ok);
        // A refused value is never stored: the last valid one stays.
        EXPECT_NEAR(m_page.GetShape()->initialTemperature, c.storedC, 1e-9);
        EXPECT_EQ(m_doc.IsModified(), before != c.storedC);
        if (c.ok)
        {
            EXPECT_TRUE(m_prompt.ShownIds().empty());
        }
        else
        {
            ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{c.message});
            // An empty bounds text skips the check of the message arguments.
            if (*c.bounds)
            {
                const auto& args = m_prompt.m_shown[0].args;
                ASSERT_EQ(args.size(), 2u);
                EXPECT_EQ(args[0].ToUtf8() + "|" + args[1].ToUtf8(), c.bounds);
            }
        }
    }
    // The field shows the stored value in the display unit.
    m_settings.m_temperatureUnit = 1;
    // 850 * 9 / 5 + 32 = 1562, the text expected in the field.
    m_page.GetShape()->initialTemperature = 850.0;
    m_page.Load();
    EXPECT_EQ(m_page.Fields().initialTemperature.ToUtf8(), "1562");
    EXPECT_EQ(CCoolingPage::InitialTemperatureLabel().ToUtf8(), "Počáteční teplota [°F]");
}

TEST_F(CoolingPage, AStoredStartTemperatureOutOfRangeIsRefusedByTheRunOnly)
{
    // From an older file or another program: shown and left alone by the page, refused by the run.
    const struct
    {
        int         unit;
        double      storedC;
        bool        runs;
        const char* bounds;
    } cases[] = {
        {0, 1600.0, false, "0 °C|1500 °C"},
        {1, 1600.0, false, "32 °F|2732 °F"},
        {0, 0.0, false, "0 °C|1500 °C"},
        {0, 1500.0, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedC);
        m_settings.m_temperatureUnit = c.unit;
        // Written straight into the shape, since typing such a value and saving it would be
        // refused.
        m_page.GetShape()->initialTemperature = c.storedC;
        ASSERT_TRUE(m_page.Load());
        m_prompt.m_shown.clear();
        // Nothing was typed since Load, so Save has to succeed without a message. The value is
        // then compared exactly, which also shows that it was not rounded by a trip through the
        // field's text.
        EXPECT_TRUE(m_page.Save());
        EXPECT_TRUE(m_prompt.ShownIds().empty());
        EXPECT_EQ(m_page.GetShape()->initialTemperature, c.storedC);
        // The limits are the same as for typed input, so 0 °C is refused and 1500 °C runs; the
        // message and its bounds in the display unit are read from the returned result.
        const SCoolingRunResult refused = m_page.CheckRun();
        EXPECT_EQ(refused.status == SCoolingRunResult::kDone, c.runs);
        if (!c.runs)
        {
            EXPECT_EQ(refused.messageId, 3221);
            ASSERT_EQ(refused.messageArgs.size(), 2u);
            EXPECT_EQ(refused.messageArgs[0].ToUtf8() + "|" + refused.messageArgs[1].ToUtf8(), c.bounds);
        }
    }
    // A start temperature distribution of its own replaces the stored one.
    m_settings.m_temperatureUnit = 0;
    // The same 1600 °C that was refused in the first case; only the enabled distribution makes the
    // run acceptable now.
    m_page.GetShape()->initialTemperature = 1600.0;
    if (m_page.GetShape()->nonuniformInitTemp)
    {
        m_page.GetShape()->nonuniformInitTemp->enabled = 1;
        EXPECT_EQ(m_page.CheckRun().status, SCoolingRunResult::kDone);
    }
}

TEST_F(CoolingPage, GridHasABlockOfFivePlusSidesPerSequence)
{
    const struct
    {
        int  slot;
        bool nonSymmetric;
        int  sides;
    } cases[] = {{kBarSlot, false, 2}, {kBarSlot, true, 3}, {kRodSlot, false, 1}, {kRingSlot, true, 4}};
    for (const auto& c : cases)
    {
        // Slot and variant in one number: 31 is the non-symmetric ring.
        SCOPED_TRACE(c.slot * 10 + c.nonSymmetric);
        show(c.slot, c.nonSymmetric);
        ASSERT_EQ(m_page.GetSideCount(), c.sides);
        // Two additions to the one sequence each record starts with give the three blocks counted
        // below.
        m_page.ExecuteCommand(kCmdSequenceAdd, 0);
        m_page.ExecuteCommand(kCmdSequenceAdd, 0);
        const std::vector<SSequenceRow> rows = m_page.GetSequenceRows();
        ASSERT_EQ(rows.size(), static_cast<size_t>(3 * (c.sides + 5)));
        // Height of one block. For the symmetric bar it is 7: row 9 is sequence 1, row 2 of its
        // block, level 2 and no side (-1); row 12 is sequence 1, row 5 of its block, level 3 and
        // side 0.
        const int b = c.sides + 5;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        {
            EXPECT_EQ(rows[r].place.sequence, r / b);
            EXPECT_EQ(rows[r].place.rowInBlock, r % b);
            EXPECT_EQ(rows[r].treeLevel, r % b == 0 ? 1 : r % b < 5 ? 2 : 3);
            EXPECT_EQ(m_page.Locate(r).side, r % b < 5 ? -1 : r % b - 5);
        }
        // The first row past the last block belongs to no sequence.
        EXPECT_EQ(m_page.Locate(3 * b).sequence, -1);
        // A side row: its name, the button, the medium's name.
        const SSequenceRow& side = rows[static_cast<size_t>(b + 5 + c.sides - 1)];
        // The row picked is the last side of the second sequence; for the symmetric bar 7 + 5 + 2
        // - 1 = 13.
        EXPECT_EQ(side.cells[1].text, m_page.GetShape()->GetSide(c.sides - 1)->name);
        EXPECT_EQ(side.cells[2].kind, ESequenceCell::Button);
        EXPECT_EQ(side.cells[2].text.ToUtf8(), "Upravit");
        EXPECT_EQ(side.cells[3].text, section(c.sides - 1, 1).medium.name);
    }
}

TEST_F(CoolingPage, ColoursAndEndTimesFollowTheActiveSequences)
{
    show(kBarSlot);
    m_page.ExecuteCommand(kCmdSequenceAdd, 0);
    m_page.ExecuteCommand(kCmdSequenceAdd, 0);
    m_page.SetSequenceDuration(0, 100.0);
    m_page.SetSequenceDuration(1, 50.0);
    m_page.SetSequenceDuration(2, 25.5);
    // An inactive sequence takes no time: the third one ends at 100 + 25.5 = 125.5 s, the 50 s
    // being left out, and the second shows no end time.
    m_page.SetSequenceActive(1, false);
    m_page.OpenMenu(row(2) + 1);  // a right click selects sequence 3
    const std::vector<SSequenceRow> rows = m_page.GetSequenceRows();
    // Selection changes only the heading's colour; the media heading and the text of the selected
    // sequence keep the active colours.
    const struct
    {
        int         sequence;
        COLORREF    heading, media, text;
        const char* total;
    } cases[] = {{0, kSequenceActive, kSequenceMediaActive, kSequenceTextActive, "Celkový čas: 100.0000 s"},
                 {1, kSequenceInactive, kSequenceInactive, kSequenceTextInactive, ""},
                 {2, kSequenceSelected, kSequenceMediaActive, kSequenceTextActive, "Celkový čas: 125.5000 s"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sequence);
        const size_t first = static_cast<size_t>(row(c.sequence));
        for (int col = 1; col <= 3; ++col)
        {
            EXPECT_EQ(rows[first].cells[col].background, c.heading);
            // Row 4 of a block is the heading above its side rows.
            EXPECT_EQ(rows[first + 4].cells[col].background, c.media);
        }
        EXPECT_EQ(rows[first].cells[2].text.ToUtf8(), std::to_string(c.sequence + 1));
        EXPECT_EQ(rows[first + 1].cells[2].kind, ESequenceCell::CheckBox);
        EXPECT_EQ(rows[first + 1].cells[2].checked, c.sequence != 1);
        EXPECT_EQ(rows[first + 2].cells[1].foreground, c.text);
        EXPECT_EQ(rows[first + 2].cells[3].text.ToUtf8(), c.total);
        // Automatic steps: a text in place of the step count.
        EXPECT_EQ(rows[first + 3].cells[2].kind, ESequenceCell::Text);
        EXPECT_EQ(rows[first + 3].cells[2].text.ToUtf8(), "automatické");
    }
    // The rows are built from the page's fields, so the change shows without a Save.
    m_page.Fields().automaticSteps = false;
    // Only side 1 gets the 25, and the grid has to show it. SetSequenceSteps below then writes its
    // count to both sides.
    section(1, 0).stepCount = 25;
    const SSequenceRow steps = m_page.GetSequenceRows()[3];
    EXPECT_EQ(steps.cells[2].kind, ESequenceCell::Value);
    EXPECT_EQ(steps.cells[2].value.Kind(), TVK_INT);
    EXPECT_EQ(steps.cells[2].value.intValue, 25);
    EXPECT_EQ(m_page.SetSequenceSteps(0, 12), kCoolingModified);
    EXPECT_EQ(section(0, 0).stepCount, 12);
    EXPECT_EQ(section(1, 0).stepCount, 12);
}

TEST(CoolingEndTime, SevenSignificantDigitsNeverBelowWholeSeconds)
{
    // The separator is global state. It is put back at the end because other tests expect a point,
    // as in "100.0000 s"; the checks between are EXPECTs, so a mismatch still reaches that line.
    SetUserDecimalSeparator(L',');
    // Decimals fill the number up to seven digits: 0.5 gets six, 100 gets four, 1234567.4 none.
    // Longer whole parts are kept in full and only rounded, so 12345678.9 gives 12345679.
    const struct
    {
        double      seconds;
        const char* text;
    } cases[] = {{0.0, "0,000000"},     {0.5, "0,500000"},   {9.99, "9,990000"},  {100.0, "100,0000"},
                 {1234567.4, "1234567"}, {12345678.9, "12345679"}, {123456789.0, "123456789"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatSequenceEndTime(c.seconds).ToUtf8(), c.text) << c.seconds;
    SetUserDecimalSeparator(L'.');
}

TEST_F(CoolingPage, MenusOfferWhatTheSequenceAllows)
{
    show(kBarSlot);
    // The sequence counts may only grow from row to row, because the loop below adds sequences and
    // never removes one.
    const struct
    {
        int  sequences, sequence;
        bool remove, up, down;
    } cases[] = {{1, 0, false, false, false}, {3, 0, true, false, true}, {3, 1, true, true, true}, {3, 2, true, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sequences << "/" << c.sequence);
        while (m_page.GetSequenceCount() < c.sequences)
            m_page.ExecuteCommand(kCmdSequenceAdd, 0);
        const std::vector<SMenuEntry> menu = m_page.OpenMenu(row(c.sequence) + 2);
        ASSERT_EQ(menu.size(), 12u);
        EXPECT_EQ(m_page.GetSelectedSequence(), c.sequence);
        EXPECT_TRUE(enabled(menu, kCmdSequenceAdd));
        EXPECT_EQ(enabled(menu, kCmdSequenceDelete), c.remove);
        EXPECT_EQ(enabled(menu, kCmdSequenceUp), c.up);
        EXPECT_EQ(enabled(menu, kCmdSequenceDown), c.down);
        // Nothing has been copied in this test, so both paste commands are off.
        EXPECT_FALSE(enabled(menu, kCmdSequencePaste));
        EXPECT_FALSE(enabled(menu, kCmdSequencePasteAll));
        // A refused command changes nothing.
        if (!c.up)
        {
            // The first sequence cannot move up; executing the command anyway has to report that
            // nothing was done.
            EXPECT_EQ(m_page.ExecuteCommand(kCmdSequenceUp, row(c.sequence)), kCoolingNothing);
        }
    }
    // A side row: the medium menu.
    const std::vector<SMenuEntry> media = m_page.OpenMenu(row(1) + 5);
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].textId, 3578u);
    EXPECT_FALSE(enabled(media, kCmdMediumPaste));
    // Three sequences of seven rows fill rows 0 to 20, so row 21 lies outside the grid and has no
    // menu.
    EXPECT_TRUE(m_page.OpenMenu(row(3)).empty());
}

TEST_F(CoolingPage, CopiedSequencesGoOnlyIntoAShapeOfTheirTypeAndSides)
{
    show(kBarSlot);
    // An unusual duration marks the copy, so that the pasted sequence can be recognised below.
    m_page.SetSequenceDuration(0, 42.0);
    // Copying only fills the slots and leaves the document and the grid as they are, hence no
    // result flags.
    EXPECT_EQ(m_page.ExecuteCommand(kCmdSequenceCopy, 0), kCoolingNothing);
    EXPECT_EQ(m_page.ExecuteCommand(kCmdSequenceCopyAll, 0), kCoolingNothing);
    const struct
    {
        int  slot;
        bool nonSymmetric;
        bool pastes;
    } cases[] = {{kBarSlot, false, true}, {kBarSlot, true, false}, {kRingSlot, false, false}, {kCylinderSlot, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slot * 10 + c.nonSymmetric);
        // The copied sequences have to survive this change of body, since all four cases use the
        // copy made above.
        show(c.slot, c.nonSymmetric);
        const int before = m_page.GetSequenceCount();
        EXPECT_EQ(m_page.IsCommandEnabled(kCmdSequencePaste, 0), c.pastes);
        EXPECT_EQ(m_page.IsCommandEnabled(kCmdSequencePasteAll, 0), c.pastes);
        // Even a stale menu cannot paste where the sides do not match.
        EXPECT_EQ(m_page.ExecuteCommand(kCmdSequencePaste, 0) != kCoolingNothing, c.pastes);
        EXPECT_EQ(m_page.GetSequenceCount(), before + (c.pastes ? 1 : 0));
        // The paste lands behind sequence 0, at index 1, on each side. The other cases skip the
        // loop, as they gained no sequence to look at.
        for (int s = 0; c.pastes && s < m_page.GetSideCount(); ++s)
            EXPECT_EQ(section(s, 1).duration, 42.0);
    }
}

TEST_F(CoolingPage, SequenceCommandsActOnEverySide)
{
    show(kRingSlot, true);
    const int sides = m_page.GetSideCount();
    // The durations serve as labels for following the order. Side 0 goes from 10 to 10, 20 after
    // the addition, to 10, 100, 20 after the insertion, to 100, 10, 20 after Down, to 100, 20, 10
    // after Up, and to 100, 20 after the deletion.
    m_page.SetSequenceDuration(0, 10.0);
    const auto durations = [&](int aSide) {
        std::vector<double> d;
        for (int k = 0; k < m_page.GetSequenceCount(); ++k)
            d.push_back(section(aSide, k).duration);
        return d;
    };
    EXPECT_EQ(m_page.ExecuteCommand(kCmdSequenceAdd, 0), kCoolingModified | kCoolingRefill | kCoolingScrollEnd);
    m_page.SetSequenceDuration(1, 20.0);
    EXPECT_EQ(m_page.ExecuteCommand(kCmdSequenceInsert, row(1)), kCoolingModified | kCoolingRefill);
    // The new sequence: active, 100 s, a two-point table.
    EXPECT_EQ(section(sides - 1, 1).active, 1);
    EXPECT_EQ(section(sides - 1, 1).medium.alphas.GetSize(), 2);
    m_page.ExecuteCommand(kCmdSequenceDown, row(0));
    EXPECT_EQ(durations(0), (std::vector<double>{100.0, 10.0, 20.0}));
    m_page.ExecuteCommand(kCmdSequenceUp, row(2));
    EXPECT_EQ(durations(0), (std::vector<double>{100.0, 20.0, 10.0}));
    // Selects the sequence about to be deleted, so the deletion also has to clear the selection
    // and ask for the controls' enabling to be updated.
    m_page.OpenMenu(row(2));
    EXPECT_EQ(m_page.ExecuteCommand(kCmdSequenceDelete, row(2)),
              kCoolingModified | kCoolingRefill | kCoolingEnabling);
    EXPECT_EQ(m_page.GetSelectedSequence(), -1);
    for (int s = 0; s < sides; ++s)
        EXPECT_EQ(durations(s), (std::vector<double>{100.0, 20.0})) << s;

    // Media: copied from one side and sequence, pasted into another.
    section(2, 1).medium.name = L"olej";
    // Four sides make blocks of nine rows, so this is row 16: sequence 1, side 2, the section just
    // renamed.
    EXPECT_EQ(m_page.ExecuteCommand(kCmdMediumCopy, row(1) + 5 + 2), kCoolingNothing);
    EXPECT_TRUE(m_page.IsCommandEnabled(kCmdMediumPaste, row(0) + 5));
    // The commands above have already marked the document, so the flag is cleared to test the
    // paste alone.
    m_doc.SetModifiedFlag(false);
    EXPECT_EQ(m_page.ExecuteCommand(kCmdMediumPaste, row(0) + 5), kCoolingModified | kCoolingRefill);
    EXPECT_EQ(section(0, 0).medium.name.ToUtf8(), "olej");
    EXPECT_TRUE(m_doc.IsModified());

    // The condition sheet's target and title.
    const std::optional<SConditionTarget> target = m_page.GetConditionTarget(row(1) + 5 + 1);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->side, 1);
    EXPECT_EQ(target->sequence, 1);
    // The title counts sequences from one, while the target's index counts from zero.
    EXPECT_EQ(target->title.ToUtf8(),
              "Způsob ochlazování - Sekvence č. 2 - " + m_page.GetShape()->GetSide(1)->name.ToUtf8());
    // Row 4 of the block is the media heading, which belongs to no side and so has no conditions
    // to edit.
    EXPECT_FALSE(m_page.GetConditionTarget(row(1) + 4));
}

TEST_F(CoolingPage, DimensionsGoToBothRecordsOfTheBody)
{
    show(kRingSlot);
    const std::vector<SDimensionRow> rows = m_page.GetDimensionRows();
    ASSERT_EQ(rows.size(), 3u);
    // The inner diameter stays below the outer one.
    EXPECT_DOUBLE_EQ(rows[0].maximum, rows[1].value - 0.001);
    EXPECT_DOUBLE_EQ(rows[1].minimum, rows[0].value + 0.001);
    m_doc.SetModifiedFlag(false);
    // The values are in the order of the dimension rows: inner diameter 20, outer 80, then the
    // third one.
    m_page.StoreDimensions({20.0, 80.0, 30.0});
    EXPECT_TRUE(m_doc.IsModified());
    // Only the symmetric record is shown, yet the other has to receive the same dimensions, and
    // its limit for the inner diameter has to follow the new outer one: 80 - 0.001 = 79.999.
    for (const CShape3153* shape : {m_doc.shapes.symmetricShapes[kRingSlot], m_doc.shapes.nonSymmetricShapes[kRingSlot]})
    {
        EXPECT_EQ(shape->GetSideValue(0), 20.0);
        EXPECT_EQ(shape->GetSideValue(1), 80.0);
        EXPECT_DOUBLE_EQ(shape->GetSide(0)->upperLimit, 79.999);
    }
}

TEST_F(CoolingPage, VariantsAndEnabling)
{
    show(kRodSlot);
    EXPECT_FALSE(m_page.GetEnabling(true).nonSymmetric);  // a rod has one record
    show(kBarSlot);
    EXPECT_TRUE(m_page.GetEnabling(true).nonSymmetric);
    const CShape3153* symmetric = m_page.GetShape();
    m_page.SwitchVariant(true);
    EXPECT_NE(m_page.GetShape(), symmetric);
    EXPECT_EQ(m_page.GetShape()->GetSideCount(), 3);
    EXPECT_EQ(m_doc.shapes.variantFlags[kBarSlot], 0);
    EXPECT_TRUE(m_doc.IsModified());

    // Set in the field only: the enabling follows it at once, whereas the record's own flag
    // changes with the Save below.
    m_page.Fields().nonUniform = true;
    const SCoolingPageEnabling e = m_page.GetEnabling(false);
    // With a distribution in force the single start temperature is not used, so its field is
    // disabled.
    EXPECT_FALSE(e.initialTemperature);
    EXPECT_FALSE(e.temperatureDialog);  // the dialog does not exist yet
    EXPECT_TRUE(m_page.GetEnabling(true).temperatureDialog);
    m_doc.SetModifiedFlag(false);
    EXPECT_TRUE(m_page.Save());
    EXPECT_EQ(m_page.GetShape()->nonuniformInitTemp->enabled, 1);
    EXPECT_TRUE(m_doc.IsModified());

    m_page.SelectSlot(kCylinderSlot);
    EXPECT_EQ(m_doc.config.currentShape, kCylinderSlot);
    EXPECT_EQ(m_page.GetSlotNames().size(), 5u);
}

// A start temperature typed out of range: the save, the other variant and another body are
// refused with its message each, and nothing of the fields is stored; mended, the variant
// changes and the typed temperature is the record's it was typed for.
TEST_F(CoolingPage, ATypedTemperatureRefusedStoresAndSwitchesNothing)
{
    show(kBarSlot);
    CShape3153* symmetric = m_page.GetShape();
    const double start = symmetric->initialTemperature;
    m_doc.SetModifiedFlag(false);
    m_page.Fields().initialTemperature = L"1600";
    // Changed together with the bad temperature to show that a refused Save stores none of the
    // fields: the variant flag is still 1 below.
    m_page.Fields().nonSymmetric = true;
    EXPECT_FALSE(m_page.Save());
    // Back to the variant that is shown, so that the switch below starts from a consistent page.
    m_page.Fields().nonSymmetric = false;
    EXPECT_FALSE(m_page.SwitchVariant(true));
    EXPECT_FALSE(m_page.Fields().nonSymmetric);
    EXPECT_FALSE(m_page.SelectSlot(kCylinderSlot));
    // One message for each refused attempt: the save, the variant switch and the change of body.
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{3221, 3221, 3221}));
    EXPECT_EQ(m_doc.shapes.variantFlags[kBarSlot], 1);
    EXPECT_EQ(m_doc.config.currentShape, kBarSlot);
    EXPECT_EQ(m_page.GetShape(), symmetric);
    EXPECT_EQ(symmetric->initialTemperature, start);
    EXPECT_FALSE(m_doc.IsModified());

    m_page.Fields().initialTemperature = L"900";
    EXPECT_TRUE(m_page.SwitchVariant(true));
    EXPECT_NE(m_page.GetShape(), symmetric);
    EXPECT_EQ(m_doc.shapes.variantFlags[kBarSlot], 0);
    // The typed value is stored before the switch, so it goes into the symmetric record it was
    // typed for, not into the one shown afterwards.
    EXPECT_EQ(symmetric->initialTemperature, 900.0);
}

TEST_F(CoolingPage, RunIsAskedForOnlyWithPointsAndCurvesAndTakesTheCheckBoxes)
{
    show(kBarSlot);
    m_doc.CreateDefaultCurve();
    // There is a curve, but no point is switched on yet, so there is no question.
    EXPECT_FALSE(m_page.GetRunQuestion());
    auto& points = dynamic_cast<CShapePointsBarData&>(*m_page.GetShape()->pointsData);
    // The cast to a reference throws if the shown body's points are not those of a bar, so the bar
    // must be the current shape.
    points.flags[0] = 1;
    EXPECT_EQ(m_page.GetRunQuestion(), 3245u);
    // A project without curves has none to delete or add to: nothing to ask.
    m_doc.curves.RemoveAll();
    EXPECT_FALSE(m_page.GetRunQuestion());
    m_doc.CreateDefaultCurve();
    // With the same points and curves this check box alone decides which question is asked: 3245
    // before, 3244 now.
    m_page.Fields().deleteCurves = false;
    EXPECT_EQ(m_page.GetRunQuestion(), 3244u);
    // The calculation copies the shape: later edits of the page do not reach a running worker.
    std::unique_ptr<CCoolingCalc> calc = m_page.CreateCalculation(SCoolingCalcSettings{});
    ASSERT_TRUE(calc);
    // Changed after the calculation was created; were the shape shared and not copied, 700 would
    // turn up in it.
    m_page.GetShape()->initialTemperature = 700.0;
    EXPECT_NE(calc->GetShape().initialTemperature, 700.0);
}

TEST_F(CoolingPage, ANewBodyListIsNoticedBeforeAnythingIsStored)
{
    ASSERT_TRUE(m_page.HoldsCurrentShape());
    // A new project replaces the body list under the page.
    m_doc.OnNewDocument();
    EXPECT_FALSE(m_page.HoldsCurrentShape());
    m_page.Fields().initialTemperature = L"700";
    EXPECT_TRUE(m_page.Save());  // nothing to store into
    EXPECT_TRUE(m_page.Load());
    EXPECT_TRUE(m_page.HoldsCurrentShape());
    // The 700 typed for the old body must not end up in the new one.
    EXPECT_NE(m_page.GetShape()->initialTemperature, 700.0);
}

TEST_F(CoolingPage, SidesWithFewerSequencesAreShownAndLeftAlone)
{
    // A damaged record: the second side lacks the second sequence the first side has.
    show(kBarSlot);
    m_page.ExecuteCommand(kCmdSequenceAdd, 0);
    // Removed directly from the shape, because the page's own delete command acts on all sides and
    // could not produce this state.
    m_page.GetShape()->GetSide(1)->RemoveSectionAt(1);
    const std::vector<SSequenceRow> rows = m_page.GetSequenceRows();
    // The first side sets the number of blocks: two sequences of 2 + 5 rows, although side 1 has
    // only one.
    ASSERT_EQ(rows.size(), 2u * 7u);
    // Row 13 is sequence 1 on side 1, the missing section: its medium cell is empty and it has no
    // condition target, while row 12, the same sequence on side 0, has one.
    EXPECT_TRUE(rows[7 + 6].cells[3].text.IsEmpty());
    EXPECT_FALSE(m_page.GetConditionTarget(7 + 6));
    EXPECT_TRUE(m_page.GetConditionTarget(7 + 5));
    // Commands act on the sides that have the sequence, and never fail.
    EXPECT_NE(m_page.SetSequenceDuration(1, 50.0), kCoolingNothing);
    EXPECT_NE(m_page.SetSequenceSteps(1, 20), kCoolingNothing);
    EXPECT_NE(m_page.SetSequenceActive(1, false), kCoolingNothing);
    // Row 7 is the first row of sequence 1. The insertion there brings the count to three, and the
    // deletion at row 14, sequence 2, brings it back to two.
    EXPECT_NE(m_page.ExecuteCommand(kCmdSequenceUp, 7), kCoolingNothing);
    EXPECT_NE(m_page.ExecuteCommand(kCmdSequenceInsert, 7), kCoolingNothing);
    EXPECT_NE(m_page.ExecuteCommand(kCmdSequenceDelete, 7 * 2), kCoolingNothing);
    EXPECT_EQ(m_page.GetSequenceCount(), 2);
}
