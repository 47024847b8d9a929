// The style combos' lists without windows: what the catalogue lists give, how malformed lists
// end, the mark-name rule, the custom item, and how an item is drawn (on the recording device).
#include "graph2d/graphset.h"
#include "graph2d/stylelists.h"

#include "platform/stringtable.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Collects the data in list order, so that one comparison checks values, order and count together.
std::vector<StyleDatum> DataOf(const CStyleItemList& aList)
{
    std::vector<StyleDatum> data;
    for (const SStyleItem& item : aList.Items())
        data.push_back(item.data);
    return data;
}

// The same for the texts, kept apart from the data so that a failure shows which of the two is
// wrong.
std::vector<CString> TextsOf(const CStyleItemList& aList)
{
    std::vector<CString> texts;
    for (const SStyleItem& item : aList.Items())
        texts.push_back(item.text);
    return texts;
}
} // namespace

TEST(StyleLists, StandardColoursEndWithMoreColours)
{
    CStyleItemList list;
    // A leftover item shows that filling replaces the old contents: with this item kept, the list
    // would have ten entries instead of nine.
    list.AddItem(L"stale", 5);
    FillStandardColors(list);
    const std::vector<StyleDatum> expected = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 255, 0),
                                              RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255),
                                              RGB(255, 255, 0), RGB(255, 255, 255), 0};
    EXPECT_EQ(DataOf(list), expected);
    const std::vector<CString> texts = {L"černá",  L"červená",       L"zelená", L"modrá",        L"fialová",
                                        L"světle modrá", L"žlutá", L"bílá", L"více barev..."};
    EXPECT_EQ(TextsOf(list), texts);
    // The last item's datum is 0, the same as black, RGB(0, 0, 0). The entry can therefore be told
    // from a colour by its text alone.
    EXPECT_TRUE(IsMoreColoursText(list.GetItemText(8)));
    EXPECT_FALSE(IsMoreColoursText(list.GetItemText(7)));
    // Filling selects nothing; the owner has to choose an item afterwards.
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST(StyleLists, GreyThicknessSizeAndTypeLists)
{
    CStyleItemList greys;
    EXPECT_EQ(AddColorItems(greys, LoadCatalogueText(kGreyColoursTextId)), 8);
    EXPECT_EQ(greys.GetItemText(0), CString(L"black"));
    // The greys rise in steps of 32: item 3 is RGB(96, 96, 96) with the text "šedá 3", and the
    // last one, item 7, reaches 224. Item 0 is black and has a name of its own.
    for (int i = 1; i < 8; ++i)
    {
        EXPECT_EQ(greys.GetItemData(i), RGB(32 * i, 32 * i, 32 * i));
        EXPECT_EQ(greys.GetItemText(i), CString(L"šedá " + std::to_wstring(i)));
    }

    CStyleItemList thick;
    FillThicknesses(thick);
    // The data are hundredths of a millimetre, so 150 goes with the text "1.50 mm".
    EXPECT_EQ(DataOf(thick), (std::vector<StyleDatum>{0, 25, 50, 75, 100, 150}));
    EXPECT_EQ(thick.GetItemText(0), CString(L"0.00 mm"));
    EXPECT_EQ(thick.GetItemText(5), CString(L"1.50 mm"));

    CStyleItemList sizes;
    FillMarkSizes(sizes);
    EXPECT_EQ(DataOf(sizes), (std::vector<StyleDatum>{50, 100, 150, 200, 250, 300, 350}));

    CStyleItemList types;
    FillMarkTypes(types);
    // Asserted rather than expected, because the loop below reads ten items.
    ASSERT_EQ(types.GetCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(types.GetItemData(i), static_cast<StyleDatum>(i)) << i;
    EXPECT_EQ(types.GetItemText(9), CString(L"asterisk"));

    CStyleItemList brushes;
    FillGraphBrushes(brushes);
    ASSERT_EQ(brushes.GetCount(), GetGraphBrushCount());
    // The datum identifies the brush object, so it is compared with the one made from the same
    // standard brush.
    EXPECT_EQ(brushes.GetItemData(3), DatumOf(GetGraphBrush(3)));
    EXPECT_TRUE(brushes.GetItemText(3).IsEmpty());
}

TEST(StyleLists, MalformedListsEndAtTheBadEntry)
{
    // One text is given to both parsers. A colour entry takes four fields, three numbers and a
    // name, and a value entry takes two, a number and a name. "1|2|3|last" is thus one colour, or
    // the two values 1 "2" and 3 "last".
    struct Case
    {
        const wchar_t* text;
        int            colours;  ///< items AddColorItems makes
        int            values;   ///< items AddValueItems makes
    };
    const Case cases[] = {
        {L"", 0, 0},
        {L"1|2|3|a|4|5|6|b", 2, 4},      // as values: 1 "2", 3 "a", 4 "5", 6 "b"
        {L"1|2|3|last", 1, 2},
        {L"1|2|3|", 1, 2},                // a trailing bar gives an empty name
        {L"1|2", 0, 1},                   // colour: B missing
        {L"x|2|3|a", 0, 0},               // no number at the start
        {L"10|ten|20", 0, 1},             // value without its bar ends the list
        {L"99999999999|big", 0, 0},       // does not fit an int
    };
    for (const Case& c : cases)
    {
        CStyleItemList colours, values;
        // The result is the number of complete entries before the bad one. "10|ten|20" gives no
        // colour, as "ten" is not a number, but it gives one value before the lone 20 stops the
        // reading.
        EXPECT_EQ(AddColorItems(colours, c.text), c.colours) << CString(c.text).ToUtf8();
        EXPECT_EQ(AddValueItems(values, c.text), c.values) << CString(c.text).ToUtf8();
    }

    // The second entry has its three numbers but no name. It is dropped whole, and the entry
    // already read stays in the list.
    CStyleItemList list;
    AddColorItems(list, L"1|2|3|first|4|5|6");
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemText(0), CString(L"first"));
    EXPECT_EQ(list.GetItemData(0), RGB(1, 2, 3));

    // Mark sizes keep their low 16 bits only.
    CStyleItemList sizes;
    // 65586 is 65536 + 50, so the mask leaves 50.
    AddValueItems(sizes, L"65586|big", kLow16Bits);
    EXPECT_EQ(sizes.GetItemData(0), 50u);
}

// Names must match exactly, including case and spaces: "Square" and "square " both give 0. "bitmap
// 35" and a bare "7" give their number, while zero, a negative number or one too large for an int
// gives 0. An unknown name thus ends up the same as "no mark".
TEST(StyleLists, MarkNameRule)
{
    struct Case
    {
        const wchar_t* name;
        int            type;
    };
    const Case cases[] = {
        {L"no mark", 0},       {L"square", 1},          {L"hollow square", 2}, {L"circle", 3},
        {L"hollow circle", 4}, {L"triangle", 5},        {L"hollow triangle", 6}, {L"diamond", 7},
        {L"hollow diamond", 8}, {L"asterisk", 9},        {L"Square", 0},        {L"square ", 0},
        {L"bitmap 3", 3},      {L"bitmap 35", 35},      {L"bitmap", 0},        {L"bitmap 0", 0},
        {L"bitmap ", 0},       {L"bitmap x", 0},        {L"7", 7},             {L"0", 0},
        {L"-4", 0},            {L"", 0},                {L"cross", 0},         {L"99999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkTypeFromName(c.name), c.type) << CString(c.name).ToUtf8();
}

TEST(StyleLists, CustomItemInsertedAndDropped)
{
    CStyleItemList list;
    FillStandardColors(list);

    // Blue is already in the list, so ShowValue selects item 3 and returns false. A true result
    // means that an item was inserted.
    EXPECT_FALSE(list.ShowValue(RGB(0, 0, 255)));
    EXPECT_EQ(list.GetCurSel(), 3);
    EXPECT_FALSE(list.HasCustomItem());

    // The custom item takes index 0 and the others move down by one, which puts the more-colours
    // entry at 9 instead of 8.
    EXPECT_TRUE(list.ShowValue(RGB(1, 2, 3)));
    ASSERT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetItemText(0), CString(L"vlastní"));
    EXPECT_EQ(list.GetItemData(0), RGB(1, 2, 3));
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(list.GetItemText(9), CString(L"více barev..."));

    list.DropCustomItem();
    EXPECT_EQ(list.GetCount(), 9);
    EXPECT_EQ(list.GetItemData(0), RGB(0, 0, 0));
    // The dropped item was the selected one, so the selection is cleared and does not pass to the
    // item that takes its place.
    EXPECT_EQ(list.GetCurSel(), -1);
    list.DropCustomItem();  // nothing inserted: nothing removed
    EXPECT_EQ(list.GetCount(), 9);

    // Widths compare in their low 16 bits.
    CStyleItemList widths;
    FillThicknesses(widths);
    // 0x10019 is 65536 + 25. Its low 16 bits are 25, which matches item 1, so nothing is inserted.
    EXPECT_FALSE(widths.ShowValue(0x10019, kLow16Bits));
    EXPECT_EQ(widths.GetCurSel(), 1);
    EXPECT_TRUE(widths.ShowValue(30, kLow16Bits));
    EXPECT_EQ(widths.GetItemData(0), 30u);
}

TEST(StyleLists, SelectionFollowsInsertAndDelete)
{
    CStyleItemList list;
    for (int i = 0; i < 4; ++i)
        list.AddItem(L"x", static_cast<StyleDatum>(i));
    list.SetCurSel(2);
    // The selection stays with its item, not with its index: the item with datum 2 moves from
    // index 2 to 3. Deleting an item above it brings it back to 2, and deleting the item itself
    // leaves no selection.
    list.InsertItem(0, L"y", 9);
    EXPECT_EQ(list.GetCurSel(), 3);
    list.DeleteItem(1);
    EXPECT_EQ(list.GetCurSel(), 2);
    list.DeleteItem(2);
    EXPECT_EQ(list.GetCurSel(), -1);
    // An index past the end does not throw here; it leaves no selection. Reading or deleting with
    // a bad index does throw, as the last two checks show.
    list.SetCurSel(17);
    EXPECT_EQ(list.GetCurSel(), -1);
    // Five items minus two leave three, so 3 is the first index past the end.
    EXPECT_THROW(list.GetItem(3), CInvalidArgException);
    EXPECT_THROW(list.DeleteItem(-1), CInvalidArgException);
}

// --- Drawing -------------------------------------------------------------------------------

namespace
{
// Draws one item onto a recording device and lets the tests examine the fills, strokes and texts
// that result. The device is declared before the dc that draws on it, so it is built first and
// destroyed last. The item spans x 0 to 200 and y 20 to 40, which puts its middle at (100, 30).
struct ItemDrawing : ::testing::Test
{
    CRecordingDevice  device;
    CDC               dc{device};
    CRect             item{0, 20, 200, 40};  ///< 20 pixels high
    SStyleItemColours colours;
    /// 4.5 mm at 96 dpi.
    int               sample = static_cast<int>(std::lround(450 / 2540.0 * 96));

    // Clears the device first, so that the records belong to this item alone and the background is
    // fill 0. aMark matters for the mark size list, which draws its samples with that mark.
    void Draw(EStyleCombo aKind, const SStyleItem& aItem, SStyleItemState aState = {}, int aMark = 0)
    {
        device.Clear();
        DrawStyleItem(dc, aKind, item, aItem, aState, colours, aMark);
    }
    // The records are those of the latest Draw(), so the tests fetch them again after drawing.
    std::vector<const SDrawRecord*> Fills() const { return device.Records(SDrawRecord::Kind::Fill); }
    std::vector<const SDrawRecord*> Strokes() const { return device.Records(SDrawRecord::Kind::Stroke); }
    // Gives null both for no text and for several. A test that needs to know there was none counts
    // the records itself.
    const SDrawRecord* Text() const
    {
        const auto texts = device.Records(SDrawRecord::Kind::Text);
        return texts.size() == 1 ? texts.front() : nullptr;
    }
    // The left end of a record. One without points gives 1e9, which fails the position checks
    // instead of passing by chance.
    static double MinX(const SDrawRecord& r)
    {
        double x = 1e9;
        for (const SDevPoint& p : r.points)
            x = std::min(x, p.x);
        return x;
    }
};
} // namespace

TEST_F(ItemDrawing, ColourSwatchUnlessMoreColours)
{
    Draw(EStyleCombo::Colour, {L"více barev...", 0});
    ASSERT_EQ(Fills().size(), 1u);  // the background only
    EXPECT_EQ(Fills()[0]->fill.colour, colours.window);
    ASSERT_NE(Text(), nullptr);
    // Without a swatch the text starts 6 pixels from the left edge.
    EXPECT_NEAR(Text()->origin.x, item.left + 6, 0.5);

    Draw(EStyleCombo::Colour, {L"vlastní", RGB(10, 20, 30)});
    ASSERT_EQ(Fills().size(), 2u);
    EXPECT_EQ(Fills()[1]->fill.colour, RGB(10, 20, 30));
    EXPECT_NEAR(MinX(*Fills()[1]), item.left + 3, 1.0);
    ASSERT_NE(Text(), nullptr);
    // The sample is 450 / 2540 * 96 = 17.007, rounded to 17 pixels, so the text moves to x = 23.
    EXPECT_NEAR(Text()->origin.x, item.left + 6 + sample, 1.0);
    EXPECT_EQ(Text()->colour, colours.windowText);
    // The text is centred on the item's height.
    const double cellMiddle = Text()->origin.y + 0.5 * (device.GetFontMetrics(Text()->font).ascent +
                                                         device.GetFontMetrics(Text()->font).descent);
    // The origin is the top of the text cell, so half of ascent plus descent is added to reach its
    // middle, which should lie at y = 30.
    EXPECT_NEAR(cellMiddle, (item.top + item.bottom) / 2.0, 1.5);
}

TEST_F(ItemDrawing, SelectedAndDisabledColours)
{
    Draw(EStyleCombo::Colour, {L"červená", RGB(255, 0, 0)}, {.selected = true});
    // Fill 0 is the background, which turns to the highlight colour together with the text.
    EXPECT_EQ(Fills()[0]->fill.colour, colours.highlight);
    EXPECT_EQ(Text()->colour, colours.highlightText);

    Draw(EStyleCombo::Colour, {L"červená", RGB(255, 0, 0)}, {.disabled = true});
    EXPECT_EQ(Text()->colour, colours.grayText);
    Draw(EStyleCombo::MarkSize, {L"1.00 mm", 100}, {.disabled = true}, 1);
    EXPECT_EQ(Text()->colour, colours.grayText);
    // The thickness list keeps its text colour when disabled.
    Draw(EStyleCombo::Thickness, {L"0.25 mm", 25}, {.disabled = true});
    EXPECT_EQ(Text()->colour, colours.windowText);
}

TEST_F(ItemDrawing, ThicknessLines)
{
    Draw(EStyleCombo::Thickness, {L"0.00 mm", 0});
    ASSERT_EQ(Strokes().size(), 1u);
    EXPECT_LE(Strokes()[0]->stroke.width, 1.0);  // width 0: the thinnest pen
    EXPECT_EQ(Strokes()[0]->stroke.colour, RGB(0, 0, 0));
    EXPECT_NEAR(Text()->origin.x, item.left + sample + 6, 1.0);

    Draw(EStyleCombo::Thickness, {L"1.50 mm", 150}, {.selected = true});
    ASSERT_EQ(Strokes().size(), 1u);
    // 1.5 mm is 150 / 2540 * 96, about 5.67 pixels; the tolerance allows for rounding to whole
    // pixels.
    EXPECT_NEAR(Strokes()[0]->stroke.width, 150 / 2540.0 * 96, 1.0);
    // The line is white on a selected item and black otherwise, so that it stands out from the
    // highlight.
    EXPECT_EQ(Strokes()[0]->stroke.colour, RGB(255, 255, 255));
}

TEST_F(ItemDrawing, LineStyleDashesAndNoText)
{
    // The item's datum refers to this object, so the style has to live until the drawing is done.
    CLineStyle solid;
    Draw(EStyleCombo::LineStyle, {L"Plná", DatumOf(&solid)});
    EXPECT_EQ(Strokes().size(), 1u);
    EXPECT_EQ(Text(), nullptr);

    CLineStyle dashed;
    // Asserted, because a style that failed to load would make the dash count below meaningless.
    ASSERT_TRUE(dashed.LoadFromResource(CLineStyle::DashedTextId));
    Draw(EStyleCombo::LineStyle, {dashed.GetName(), DatumOf(&dashed)});
    // A solid line is recorded as one stroke, a dashed one as a stroke for each dash.
    EXPECT_GT(Strokes().size(), 1u);
    EXPECT_EQ(device.Records(SDrawRecord::Kind::Text).size(), 0u);
    // The dashes run within 1 mm of both ends of the item.
    for (const SDrawRecord* s : Strokes())
        for (const SDevPoint& p : s->points)
        {
            // 1 mm is about 3.78 pixels at 96 dpi; the limit of 3 leaves room for rounding.
            EXPECT_GE(p.x, item.left + 3.0);
            EXPECT_LE(p.x, item.right - 3.0);
            EXPECT_NEAR(p.y, (item.top + item.bottom) / 2.0, 1.0);
        }
}

TEST_F(ItemDrawing, MarkTypesAndSizes)
{
    Draw(EStyleCombo::MarkType, {L"no mark", 0});
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_TRUE(Strokes().empty());
    EXPECT_EQ(Text(), nullptr);

    Draw(EStyleCombo::MarkType, {L"square", 1}, {.selected = true});
    ASSERT_EQ(Fills().size(), 2u);
    EXPECT_EQ(Fills()[1]->fill.colour, RGB(255, 255, 255));
    // A square of half the item's height at its centre.
    double minX = 1e9, maxX = -1e9;
    for (const SDevPoint& p : Fills()[1]->points)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Half of the item's 20 pixels gives a square 10 wide, centred at x = 100.
    EXPECT_NEAR(maxX - minX, item.Height() / 2.0, 1.5);
    EXPECT_NEAR((minX + maxX) / 2, item.CenterPoint().x, 1.0);

    Draw(EStyleCombo::MarkSize, {L"3.00 mm", 300}, {}, 3);
    // At least two fills, the background and the mark, with no upper limit on what the mark is
    // made of.
    ASSERT_GE(Fills().size(), 2u);
    EXPECT_EQ(Fills()[1]->fill.colour, RGB(0, 0, 0));
    // The marks get a room of 6 mm, wider than the largest listed size of 3.50 mm. 600 / 2540 * 96
    // is 22.68, cut to 22, so the text starts at x = 28.
    const int room = static_cast<int>(600 / 2540.0 * 96);
    EXPECT_NEAR(Text()->origin.x, item.left + room + 6, 1.0);

    Draw(EStyleCombo::MarkSize, {L"3.00 mm", 300}, {}, 0);  // no mark: the text alone
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_NE(Text(), nullptr);
}

TEST_F(ItemDrawing, BrushInBlackAndWhite)
{
    CBrush* brush = GetGraphBrush(4);
    Draw(EStyleCombo::Brush, {CString(), DatumOf(brush)}, {.selected = true});
    // The background and the brush sample.
    ASSERT_EQ(Fills().size(), 2u);
    const SDrawRecord& fill = *Fills()[1];
    EXPECT_TRUE(fill.fill.pattern);
    EXPECT_EQ(fill.fill.rows, brush->GetPattern());
    // The pattern stays black on white even though the item is selected, unlike the lines and
    // marks, which turn white.
    EXPECT_EQ(fill.fill.colour, RGB(0, 0, 0));
    EXPECT_EQ(fill.fill.clearColour, RGB(255, 255, 255));
    // Centred in the item.
    EXPECT_NEAR(MinX(fill), item.left + (item.Width() - sample) / 2.0, 1.5);
    EXPECT_EQ(Text(), nullptr);  // the brushes have no text
}
