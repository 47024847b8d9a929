// The table controls' decisions without a display: the end-of-edit check of typed cells, the
// item record's mask rules, and the variants' click, key, menu, width and extent rules.
#include "ui/text/numbertext.h"
#include "platform/prompt.h"
#include "ui/table/cellcheck.h"
#include "ui/table/tablecells.h"
#include "ui/table/tablerules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// Sets the user's decimal separator for one test and puts "." back.
class SeparatorScope
{
public:
    explicit SeparatorScope(wchar_t aSeparator) { SetUserDecimalSeparator(aSeparator); }
    ~SeparatorScope() { SetUserDecimalSeparator(L'.'); }
};

class CellCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { SetUserDecimalSeparator(L'.'); }
};

struct CheckCase
{
    const char*          name;
    STableCellValue      cell;
    const wchar_t*       entry;
    std::uint32_t        message;  ///< 0: accepted
    std::vector<CString> args;
    double               stored;   ///< the number stored after an accepted entry
    const wchar_t*       before = L"";  ///< the cell's text before the edit
};

const STableCellValue kInt0to10 = STableCellValue::Int(5, true, 0, 10);
const STableCellValue kReal0to1500 = STableCellValue::Real(20.0, 4, true, 0.0, 1500.0);
const STableCellValue kReal = STableCellValue::Real(20.0, 5);
const STableCellValue kInt = STableCellValue::Int(3);

const CheckCase kCases[] = {
    {"leading zero is no integer", kInt0to10, L"010", MSG_CELL_NOT_INT, {}, 0},
    {"integer above range", kInt0to10, L"11", MSG_CELL_INT_RANGE, {L"0", L"10"}, 0},
    {"integer at maximum", kInt0to10, L"10", 0, {}, 10},
    {"integer below range", kInt0to10, L"-1", MSG_CELL_INT_RANGE, {L"0", L"10"}, 0},
    {"real at maximum", kReal0to1500, L"1500", 0, {}, 1500},
    {"real above range", kReal0to1500, L"1501", MSG_CELL_REAL_RANGE, {L"0", L"1500"}, 0},
    {"real with blanks around", kReal, L"  7  ", 0, {}, 7},
    {"real with tabs around", kReal, L"\t7\t", 0, {}, 7},
    {"empty integer", kInt, L"", MSG_CELL_NOT_INT, {}, 0},
    {"blank integer", kInt, L"   ", MSG_CELL_NOT_INT, {}, 0},
    {"empty real", kReal, L"", MSG_ENTER_NUMBER, {}, 0},
    {"minus zero", kReal, L"-0", MSG_ENTER_NUMBER, {}, 0},
    {"plus zero", kReal, L"+0", MSG_ENTER_NUMBER, {}, 0},
    {"overflow to infinity", kReal, L"1e999", MSG_ENTER_NUMBER, {}, 0},
    {"overflow with range check", kReal0to1500, L"1e999", MSG_ENTER_NUMBER, {}, 0},
    {"zero", kReal, L"0", 0, {}, 0},
    {"double zero", kReal, L"00", 0, {}, 0},
    {"exponent", kReal, L"1e3", 0, {}, 1000},
    {"negative real", kReal, L"-2.5", 0, {}, -2.5},
    {"letter real", kReal, L"x", MSG_ENTER_NUMBER, {}, 0},
    {"trailing letters real", kReal, L"12abc", MSG_ENTER_NUMBER, {}, 0},
    {"hexadecimal real", kReal, L"0x10", MSG_ENTER_NUMBER, {}, 0},
    {"letter integer", kInt, L"x", MSG_ENTER_INTEGER, {}, 0},
    {"sign only integer", kInt, L"-", MSG_ENTER_INTEGER, {}, 0},
    {"trailing letters integer", kInt, L"12abc", MSG_CELL_NOT_INT, {}, 0},
    {"plus sign integer", kInt, L"+5", MSG_CELL_NOT_INT, {}, 0},
    {"blank before integer", kInt, L" 7", MSG_CELL_NOT_INT, {}, 0},
    {"fraction integer", kInt, L"7.0", MSG_CELL_NOT_INT, {}, 0},
    {"hexadecimal integer", kInt, L"0x10", MSG_CELL_NOT_INT, {}, 0},
    {"integer beyond 32 bits", kInt, L"99999999999", MSG_CELL_NOT_INT, {}, 0},
    {"negative integer", kInt, L"-42", 0, {}, -42},
    {"text at its length", STableCellValue::Text(5), L"čšžýá", 0, {}, 0},
    {"text over its length", STableCellValue::Text(5), L"abcdef", MSG_CELL_TEXT_TOO_LONG, {L"5"}, 0},
    {"text of length 0 empty", STableCellValue::Text(0), L"", 0, {}, 0},
    {"text of length 0", STableCellValue::Text(0), L"a", MSG_CELL_TEXT_TOO_LONG, {L"0"}, 0},
    // The limit is on what is typed: a longer text that was there may be corrected, not grown.
    {"longer text corrected", STableCellValue::Text(5), L"abcdeg", 0, {}, 0, L"abcdef"},
    {"longer text shortened", STableCellValue::Text(5), L"abcdf", 0, {}, 0, L"abcdef"},
    {"longer text grown", STableCellValue::Text(5), L"abcdefg", MSG_CELL_TEXT_TOO_LONG, {L"5"}, 0, L"abcdef"},
    {"short text grown past the limit", STableCellValue::Text(5), L"abcdef", MSG_CELL_TEXT_TOO_LONG, {L"5"}, 0,
     L"abc"},
    {"plain cell", STableCellValue(), L"anything at all", 0, {}, 0},
};
} // namespace

TEST_F(CellCheckTest, EntriesAgainstTheCellsType)
{
    for (const CheckCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const SCellCheck check = CheckCellEntry(c.cell, c.entry, c.before);
        EXPECT_EQ(check.accepted, c.message == 0);
        EXPECT_EQ(check.messageId, c.message);
        EXPECT_EQ(check.args, c.args);
        if (!check.accepted)
            continue;
        if (c.cell.Kind() == TVK_REAL)
            EXPECT_DOUBLE_EQ(check.value.realValue, c.stored);
        else if (c.cell.Kind() == TVK_INT)
            EXPECT_EQ(check.value.intValue, static_cast<int>(c.stored));
        else
            EXPECT_EQ(check.value, c.cell);  // nothing to store
    }
}

TEST_F(CellCheckTest, DecimalCommaOfTheUser)
{
    SeparatorScope comma(L',');
    const SCellCheck accepted = CheckCellEntry(kReal, L"2,5");
    ASSERT_TRUE(accepted.accepted);
    EXPECT_DOUBLE_EQ(accepted.value.realValue, 2.5);
    EXPECT_EQ(CheckCellEntry(kReal, L"2.5").messageId, MSG_ENTER_NUMBER);
    // The limits of the range message are written as the user reads numbers.
    const SCellCheck refused = CheckCellEntry(STableCellValue::Real(1.0, 3, true, 0.5, 1.25), L"2");
    EXPECT_EQ(refused.messageId, MSG_CELL_REAL_RANGE);
    EXPECT_EQ(refused.args, (std::vector<CString>{L"0,5", L"1,25"}));
}

TEST_F(CellCheckTest, RefusalIsShownWithItsTextAndWarningIcon)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    ShowCellCheckMessage(CheckCellEntry(kInt0to10, L"11"));
    ShowCellCheckMessage(CheckCellEntry(STableCellValue::Text(30), CString(L'a', 31)));
    ShowCellCheckMessage(CheckCellEntry(kReal0to1500, L"-1"));
    ShowCellCheckMessage(CheckCellEntry(kInt0to10, L"7"));  // accepted: nothing shown
    ASSERT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30001, 30000, 30002}));
    for (const SPromptRequest& r : prompt.m_shown)
    {
        EXPECT_EQ(r.icon, PromptIcon::Warning);
        EXPECT_EQ(r.buttons, PromptButtons::Ok);
    }
    EXPECT_EQ(FormatPromptText(30001, prompt.m_shown[0].args), CString(L"Zadejte celé číslo od 0 do 10."));
    EXPECT_EQ(FormatPromptText(30000, prompt.m_shown[1].args), CString(L"Zadejte maximálně 30 znaků."));
    EXPECT_EQ(FormatPromptText(30002, prompt.m_shown[2].args), CString(L"Zadejte číslo od 0 do 1500."));
    EXPECT_EQ(FormatPromptText(30003, {}), CString(L"Zadejte celé číslo."));
}

// ---------------------------------------------------------------------------------------------
// Item records

namespace
{
/// A 3 x 2 table of typed cells with one header row.
class ItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUserDecimalSeparator(L'.');
        cells.SetCellFactory([] { return std::make_unique<CTableCellEx>(); });
        cells.SetColumnCount(2);
        cells.SetRowCount(3);
        cells.SetFixedRowCount(1);
    }

    STableItem valueItem(int aRow, int aCol, STableCellValue aValue, std::uint32_t aMask = TIF_VALUE)
    {
        STableItem item;
        item.row = aRow;
        item.col = aCol;
        item.mask = aMask;
        item.value = aValue;
        return item;
    }

    CString textOf(int aRow, int aCol) { return cells.GetCell(aRow, aCol)->m_text; }

    CTableCells cells;
};
} // namespace

TEST_F(ItemTest, ValueWithoutTextBitFormatsTheText)
{
    STableItem item = valueItem(1, 1, STableCellValue::Real(0.123456, 5));
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(textOf(1, 1), CString(L"0.12346"));

    item = valueItem(2, 1, STableCellValue::Real(1500.0, 4));
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(textOf(2, 1), CString(L"1500"));

    item = valueItem(2, 0, STableCellValue::Int(-17));
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(textOf(2, 0), CString(L"-17"));

    SeparatorScope comma(L',');
    item = valueItem(1, 0, STableCellValue::Real(0.123456, 5));
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(textOf(1, 0), CString(L"0,12346"));
}

// A reader takes a real cell's number whole, not the rounded text shown; an accepted entry
// is the cell's value, so what was typed reads as typed.
TEST_F(ItemTest, EntryTextReadsBackTheCellsValue)
{
    SeparatorScope comma(L',');
    STableItem item = valueItem(1, 0, STableCellValue::Real(12345.6789012345, 5));
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(textOf(1, 0), CString(L"12346"));
    EXPECT_EQ(ParseUserNumber(CellEntryText(cells, 1, 0)), 12345.6789012345);

    auto* cell = static_cast<CTableCellEx*>(cells.GetCell(1, 0));
    const SCellCheck typed = CheckCellEntry(cell->GetValue(), L"2,5");
    ASSERT_TRUE(typed.accepted);
    cell->SetValue(typed.value);
    cell->m_text = L"2,5";  // as the grid leaves an accepted entry
    EXPECT_EQ(ParseUserNumber(CellEntryText(cells, 1, 0)), 2.5);
    // A text written over the cell without its value is what the cell shows: its text.
    cell->m_text = L"600";
    EXPECT_EQ(CellEntryText(cells, 1, 0), CString(L"600"));
    item = valueItem(1, 0, STableCellValue::Real(1234567.891, 5));
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(ParseUserNumber(CellEntryText(cells, 1, 0)), 1234567.891) << textOf(1, 0).ToUtf8();

    cells.GetCell(2, 1)->m_text = L"abc";  // no real: its text
    EXPECT_EQ(CellEntryText(cells, 2, 1), CString(L"abc"));
    EXPECT_EQ(CellEntryText(cells, 7, 0), CString());
}

TEST_F(ItemTest, TextBitKeepsTheRecordsText)
{
    STableItem item = valueItem(1, 1, STableCellValue::Real(0.123456, 5), TIF_VALUE | TIF_TEXT);
    item.text = L"není definován";
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(textOf(1, 1), CString(L"není definován"));
    STableItem read = valueItem(1, 1, {});
    ASSERT_TRUE(GetTableItem(cells, &read));
    EXPECT_DOUBLE_EQ(read.value.realValue, 0.123456);
}

TEST_F(ItemTest, TextValueLeavesTheText)
{
    cells.GetCell(1, 1)->m_text = L"Perlit";
    STableItem item = valueItem(1, 1, STableCellValue::Text(30));
    ASSERT_TRUE(SetTableItem(cells, &item));
    EXPECT_EQ(textOf(1, 1), CString(L"Perlit"));
    STableItem read = valueItem(1, 1, {});
    ASSERT_TRUE(GetTableItem(cells, &read));
    EXPECT_EQ(read.value, STableCellValue::Text(30));
}

TEST_F(ItemTest, OneCallSetsValueFormatFontAndState)
{
    STableItem item = valueItem(1, 0, STableCellValue::Int(600), 0x2C8);
    item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    item.font.lfHeight = -13;
    item.font.lfWeight = FW_BOLD;
    item.state = TIS_READONLY;
    ASSERT_TRUE(SetTableItem(cells, &item));
    const CGridCell& cell = *cells.GetCell(1, 0);
    EXPECT_EQ(cell.m_text, CString(L"600"));
    EXPECT_EQ(cell.m_format, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ASSERT_TRUE(cell.m_font);
    EXPECT_EQ(cell.m_font->lfWeight, FW_BOLD);
    EXPECT_FALSE(cells.IsEditable(1, 0));
    EXPECT_EQ(cell.m_bkColour, CLR_DEFAULT);  // not in the mask

    STableItem read = valueItem(1, 0, {}, TIF_VALUE | TIF_TEXT | TIF_STATE | TIF_FORMAT);
    ASSERT_TRUE(GetTableItem(cells, &read));
    EXPECT_EQ(read.value.intValue, 600);
    EXPECT_EQ(read.text, CString(L"600"));
    EXPECT_EQ(read.state, TIS_READONLY);
    EXPECT_EQ(read.format, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

TEST_F(ItemTest, NullRecordOrMissingCellChangesNothing)
{
    EXPECT_FALSE(SetTableItem(cells, nullptr));
    EXPECT_FALSE(GetTableItem(cells, nullptr));
    for (auto [row, col] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-1, 0}})
    {
        STableItem item = valueItem(row, col, STableCellValue::Int(1), TIF_VALUE | TIF_TEXT);
        item.text = L"x";
        EXPECT_FALSE(SetTableItem(cells, &item));
        EXPECT_FALSE(GetTableItem(cells, &item));
        EXPECT_EQ(item.text, CString(L"x"));
        EXPECT_EQ(item.value, STableCellValue::Int(1));
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE(textOf(r, c).IsEmpty());
}

TEST_F(ItemTest, ResetZeroesTheValue)
{
    auto& cell = dynamic_cast<CTableCellEx&>(*cells.GetCell(2, 1));
    cell.SetValue(STableCellValue::Real(3.5, 4, true, 0, 10));
    cell.m_text = L"3.5";
    cell.Reset();
    EXPECT_EQ(cell.GetValue(), STableCellValue());
    EXPECT_TRUE(cell.m_text.IsEmpty());
}

TEST_F(ItemTest, RowsInsertedAndDeletedKeepTheirCells)
{
    cells.GetCell(1, 0)->m_text = L"a";
    cells.GetCell(2, 0)->m_text = L"b";
    EXPECT_EQ(cells.InsertRow(2), 2);
    EXPECT_EQ(cells.GetRowCount(), 4);
    EXPECT_TRUE(textOf(2, 0).IsEmpty());
    EXPECT_NE(dynamic_cast<CTableCellEx*>(cells.GetCell(2, 1)), nullptr);
    EXPECT_EQ(textOf(3, 0), CString(L"b"));
    EXPECT_TRUE(cells.DeleteRow(1));
    EXPECT_EQ(textOf(2, 0), CString(L"b"));
    EXPECT_FALSE(cells.DeleteRow(3));
    EXPECT_FALSE(cells.IsEditable(0, 1));  // the header row
    EXPECT_TRUE(cells.IsEditable(1, 1));
}

// ---------------------------------------------------------------------------------------------
// Variants' rules

TEST(TableRules, ClickedCell)
{
    struct Case
    {
        SCellRef hit;
        int      rows;
        bool     dropFixed;
        SCellRef expected;
    };
    const Case cases[] = {
        {{-1, -1}, 5, false, {4, 0}},   // below the last row
        {{2, -1}, 5, false, {4, 0}},    // right of the last column
        {{-1, -1}, 1, false, {-1, -1}}, // only the header row
        {{0, 1}, 5, false, {0, 1}},
        {{0, 1}, 5, true, {-1, -1}},    // header dropped
        {{3, 1}, 5, true, {3, 1}},
        {{-1, -1}, 5, true, {4, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClickedCell(c.hit, c.rows, 1, c.dropFixed), c.expected)
            << c.hit.row << "," << c.hit.col << " rows " << c.rows;
}

TEST(TableRules, Keys)
{
    using K = ETableKey;
    EXPECT_EQ(TableExKey(K::Insert, true, false), (STableKeyAction{true, 101}));
    EXPECT_EQ(TableExKey(K::Insert, false, false), (STableKeyAction{true, 102}));
    EXPECT_EQ(TableExKey(K::Delete, false, false), (STableKeyAction{true, 103}));
    EXPECT_EQ(TableExKey(K::C, false, true), (STableKeyAction{true, 104}));
    EXPECT_EQ(TableExKey(K::V, false, true), (STableKeyAction{true, 105}));
    EXPECT_EQ(TableExKey(K::C, false, false), (STableKeyAction{true, 0}));
    EXPECT_EQ(TableExKey(K::Other, false, false), (STableKeyAction{false, 0}));

    EXPECT_EQ(HardnessTableKey(K::C, true), (STableKeyAction{true, 101}));
    EXPECT_EQ(HardnessTableKey(K::V, true), (STableKeyAction{true, 102}));
    EXPECT_EQ(HardnessTableKey(K::V, false), (STableKeyAction{true, 0}));
    EXPECT_EQ(HardnessTableKey(K::Insert, false), (STableKeyAction{false, 0}));
}

TEST(TableRules, TemperingKeysWithRowLimitThree)
{
    using K = ETableKey;
    struct Case
    {
        K                   key;
        int                 active;
        std::optional<bool> point;
        int                 code;
    };
    const Case cases[] = {
        {K::Delete, 2, true, 0},      // the last two active points are protected
        {K::Delete, 2, false, 103},   // an inactive point can always go
        {K::Delete, 3, true, 103},
        {K::Delete, 2, std::nullopt, 0},
        {K::Insert, 2, true, 102},
        {K::Insert, 2, false, 0},
        {K::Insert, 1, true, 0},
        {K::Insert, 2, std::nullopt, 102},  // no data focus row: the editor adds
        {K::Insert, 1, std::nullopt, 0},
        {K::C, 0, std::nullopt, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemperingTableKey(c.key, false, c.active, 3, c.point), (STableKeyAction{true, c.code}))
            << static_cast<int>(c.key) << " a=" << c.active;
    EXPECT_EQ(TemperingTableKey(K::C, true, 0, 3, std::nullopt).code, 104);
    EXPECT_EQ(TemperingTableKey(K::V, true, 0, 3, std::nullopt).code, 105);
    EXPECT_FALSE(TemperingTableKey(K::Other, false, 2, 3, true).consumed);
}

TEST(TableRules, TemperingMenuStates)
{
    struct Expect
    {
        int  active;
        bool clicked;
        bool del, add, insert, activateEnabled, activateChecked;
    };
    const Expect cases[] = {
        {2, true, false, true, true, false, true},
        {2, false, false, true, false, true, false},
        {3, true, true, true, true, true, true},
        {1, false, false, false, false, true, false},
    };
    for (const Expect& e : cases)
    {
        SCOPED_TRACE(testing::Message() << "a=" << e.active << " c=" << e.clicked);
        const auto items = TemperingMenuItems(e.active, 3, e.clicked);
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[0].id, ID_TABLE_DELETE_ROW);
        EXPECT_EQ(items[0].enabled, e.del);
        EXPECT_EQ(items[1].id, ID_TABLE_ADD_ROW);
        EXPECT_EQ(items[1].enabled, e.add);
        EXPECT_EQ(items[2].id, ID_TABLE_INSERT_ROW);
        EXPECT_EQ(items[2].enabled, e.insert);
        EXPECT_EQ(items[3].id, ID_TABLE_ACTIVATE_ROW);
        EXPECT_EQ(items[3].enabled, e.activateEnabled);
        EXPECT_EQ(items[3].checked, e.activateChecked);
    }
}

TEST(TableRules, MenusAndTheirMessages)
{
    const auto rows = TableMenuItems(MENU_GRID_ROWS);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, CString(L"Přidat řádek"));
    EXPECT_EQ(rows[1].text, CString(L"Vložit řádek"));
    EXPECT_EQ(rows[2].text, CString(L"Vymazat řádek"));
    EXPECT_EQ(rows[3].text, CString(L"Obnovit řádky"));
    EXPECT_EQ(TableMenuItems(MENU_GRID_ROWS_SHORT).size(), 3u);
    EXPECT_EQ(TableMenuItems(MENU_HARDNESS_COPY)[0].id, ID_TABLE_COPY);
    EXPECT_TRUE(TableMenuItems(999).empty());
    EXPECT_EQ(RowCommandMessage(ID_TABLE_ADD_ROW), 1102);
    EXPECT_EQ(RowCommandMessage(ID_TABLE_INSERT_ROW), 1103);
    EXPECT_EQ(RowCommandMessage(ID_TABLE_DELETE_ROW), 1101);
    EXPECT_EQ(RowCommandMessage(ID_TABLE_RESET_ROWS), 1104);
    EXPECT_EQ(RowCommandMessage(ID_TABLE_ACTIVATE_ROW), 1104);
    EXPECT_EQ(RowCommandMessage(32790), 0);
}

TEST(TableRules, ColumnZeroFlagFollowsPlainClicks)
{
    int flag = 0;
    const std::pair<int, int> clicks[] = {{2, 0}, {0, 1}, {2, 1}, {1, 1}, {-1, 1}, {3, 0}, {1, 0}};
    for (auto [column, expected] : clicks)
    {
        flag = HardCalcColumnFlag(flag, column);
        EXPECT_EQ(flag, expected) << "click in column " << column;
    }
}

TEST(TableRules, WeightedColumnWidths)
{
    const std::vector<unsigned> w{50, 25, 25};
    EXPECT_EQ(WeightedColumnWidth(w, 403, 0), 201);
    EXPECT_EQ(WeightedColumnWidth(w, 403, 1), 100);
    EXPECT_EQ(WeightedColumnWidth(w, 403, 2), 102);
    EXPECT_EQ(WeightedColumnWidth(w, 403, 3), 0);
    EXPECT_EQ(WeightedColumnWidth(w, 403, -1), 0);
    for (int width : {0, 1, 7, 641, 1000})
    {
        const std::vector<unsigned> six{16, 12, 18, 18, 18, 18};
        int sum = 0;
        for (int c = 0; c < 6; ++c)
            sum += WeightedColumnWidth(six, width, c);
        EXPECT_EQ(sum, width);
    }
    // No weights at all: equal shares rather than a division by zero.
    const std::vector<unsigned> none{0, 0, 0};
    EXPECT_EQ(WeightedColumnWidth(none, 100, 0), 33);
    EXPECT_EQ(WeightedColumnWidth(none, 100, 2), 34);
}

TEST(TableRules, MultiLineExtent)
{
    const auto lines = SplitCellLines(L"Teplota\n[°C]");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], CString(L"[°C]"));
    EXPECT_EQ(SplitCellLines(L"a\n").size(), 2u);
    EXPECT_EQ(SplitCellLines(L"").size(), 1u);
    EXPECT_EQ(MultiLineTextExtent({{30, 14}, {50, 15}}, 3), CSize(56, 40));
}

TEST(TableRules, HeaderTextsBreakOnlyWhereTheyWouldBeCut)
{
    // Ten pixels a character.
    const auto width = [](const std::wstring& aLine) { return 10.0 * static_cast<double>(aLine.size()); };
    struct Case
    {
        const wchar_t* text;
        int            room;
        const wchar_t* shown;
    };
    const Case cases[] = {
        // Fits: the text stays as it is, blank lines and blanks included.
        {L"Energie\ndodaná\n[kJ]", 80, L"Energie\ndodaná\n[kJ]"},
        {L"\nSekvence", 80, L"\nSekvence"},
        {L"Průměrný výkon\ndodaný\n[kW]", 140, L"Průměrný výkon\ndodaný\n[kW]"},
        // One pixel short: the long line breaks, the others stay.
        {L"Průměrný výkon\ndodaný\n[kW]", 139, L"Průměrný\nvýkon\ndodaný\n[kW]"},
        // At the last blank that lets the first part fit.
        {L"a bb ccc dddd", 90, L"a bb ccc\ndddd"},
        {L"a bb ccc dddd", 40, L"a bb\nccc\ndddd"},
        // A word wider than the room stays whole on its own line.
        {L"Teplotavody [°C]", 50, L"Teplotavody\n[°C]"},
        {L"Teplotavody", 50, L"Teplotavody"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakHeaderText(c.text, c.room, width), CString(c.shown)) << c.room << " px for \"" << CString(c.text) << "\"";

    // The row holds the lines and is never lower than asked.
    EXPECT_EQ(HeaderRowHeight(3, 16, 2, 52), 52);
    EXPECT_EQ(HeaderRowHeight(4, 16, 2, 52), 68);
    EXPECT_EQ(HeaderRowHeight(5, 16, 2, 52), 84);
    EXPECT_EQ(HeaderRowHeight(1, 16, 2, 0), 20);
}

TEST(TableRules, ContextRequest)
{
    const CRect window(100, 200, 400, 500);
    STableContext c = MakeTableContext({2, 1}, CPoint(150, 260), window);
    EXPECT_EQ(c.point, CPoint(150, 260));
    EXPECT_TRUE(c.valid);
    // A menu key press comes from outside the window: its top left corner stands in.
    c = MakeTableContext({-1, -1}, CPoint(-1, -1), window);
    EXPECT_EQ(c.point, CPoint(100, 200));
    EXPECT_FALSE(c.valid);
    EXPECT_TRUE(MakeTableContext({0, 1}, CPoint(150, 260), window).valid);
    EXPECT_FALSE(MakeTableContext({3, 0}, CPoint(150, 260), window).valid);
}
