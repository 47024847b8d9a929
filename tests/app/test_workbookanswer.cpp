// The workbook reader's answer as the program reads it: whatever a damaged or hostile reader
// sends is refused as a whole, never read beyond what arrived.
#include "app/core/workbookanswer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
WorkbookNumbers TwoSheets()
{
    WorkbookNumbers sheets(2);
    sheets[0] = {3, 5, {{0, 0, 0.0}, {0, 1, 850.0}, {1, 0, 5e-324}, {1, 4, -1e300}, {2, 1, 2.5}}};
    sheets[1] = {0, 0, {}};
    return sheets;
}

/// aAnswer with the 4 bytes at aOffset replaced by aValue.
std::string WithU32(std::string aAnswer, std::size_t aOffset, std::uint32_t aValue)
{
    for (int i = 0; i < 4; ++i)
        aAnswer[aOffset + static_cast<std::size_t>(i)] = static_cast<char>((aValue >> (8 * i)) & 0xFF);
    return aAnswer;
}

std::string WithDouble(std::string aAnswer, std::size_t aOffset, double aValue)
{
    std::uint64_t bits;
    std::memcpy(&bits, &aValue, sizeof bits);
    aAnswer = WithU32(aAnswer, aOffset, static_cast<std::uint32_t>(bits));
    return WithU32(aAnswer, aOffset + 4, static_cast<std::uint32_t>(bits >> 32));
}

// Offsets in the answer of TwoSheets().
constexpr std::size_t kSheetCount = 8;
constexpr std::size_t kRows = 12, kColumns = 16, kCellCount = 20;
constexpr std::size_t kCell(std::size_t aIndex) { return 24 + 16 * aIndex; }
} // namespace

TEST(WorkbookAnswer, ReadsBackWhatTheReaderWrote)
{
    const WorkbookNumbers sheets = TwoSheets();
    const std::optional<WorkbookNumbers> read = DecodeWorkbookAnswer(EncodeWorkbookAnswer(sheets));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].rows, 3u);
    EXPECT_EQ((*read)[0].columns, 5u);
    ASSERT_EQ((*read)[0].cells.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ((*read)[0].cells[i].row, sheets[0].cells[i].row);
        EXPECT_EQ((*read)[0].cells[i].column, sheets[0].cells[i].column);
        EXPECT_EQ((*read)[0].cells[i].value, sheets[0].cells[i].value);
    }
    EXPECT_TRUE((*read)[1].cells.empty());
    EXPECT_TRUE(DecodeWorkbookAnswer(EncodeWorkbookAnswer({})));
}

TEST(WorkbookAnswer, RefusesDamagedAnswers)
{
    const std::string good = EncodeWorkbookAnswer(TwoSheets());
    const double      nan = std::numeric_limits<double>::quiet_NaN();
    const double      inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"other tag", "KXWBNUM2" + good.substr(8)},
        {"byte left over", good + '\0'},
        {"sheet count beyond the bytes", WithU32(good, kSheetCount, 3)},
        {"huge sheet count", WithU32(good, kSheetCount, 0xFFFFFFFF)},
        {"huge cell count", WithU32(good, kCellCount, 0xFFFFFFFF)},
        {"cell count one more", WithU32(good, kCellCount, 6)},
        {"cell count one less", WithU32(good, kCellCount, 4)},
        {"more rows than a worksheet", WithU32(WithU32(good, kRows, 65537), kCell(0), 65536)},
        {"more columns than a worksheet", WithU32(good, kColumns, 257)},
        {"row outside the sheet", WithU32(good, kCell(4), 3)},
        {"column outside the sheet", WithU32(good, kCell(3) + 4, 5)},
        {"cell repeated", WithU32(good, kCell(1) + 4, 0)},
        {"cells out of order", WithU32(good, kCell(2), 0)},
        {"NaN", WithDouble(good, kCell(1) + 8, nan)},
        {"infinity", WithDouble(good, kCell(2) + 8, -inf)},
    };
    for (const auto& [name, answer] : cases)
        EXPECT_FALSE(DecodeWorkbookAnswer(answer)) << name;
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(DecodeWorkbookAnswer(good.substr(0, size))) << size;
}

TEST(WorkbookAnswer, WhatIsTakenFromMutatedAnswersKeepsTheRules)
{
    std::mt19937      random(35);
    const std::string good = EncodeWorkbookAnswer(TwoSheets());
    std::uniform_int_distribution<std::size_t> at(0, good.size() - 1);
    std::uniform_int_distribution<int>         byte(0, 255);
    int                                        taken = 0;
    for (int round = 0; round < 5000; ++round)
    {
        std::string mutated = good;
        for (int n = 0; n <= round % 3; ++n)
            mutated[at(random)] = static_cast<char>(byte(random));
        const std::optional<WorkbookNumbers> read = DecodeWorkbookAnswer(mutated);
        if (!read)
            continue;
        ++taken;
        for (const SWorksheetNumbers& sheet : *read)
        {
            EXPECT_LE(sheet.rows, kWorkbookMaxRows);
            EXPECT_LE(sheet.columns, kWorkbookMaxColumns);
            for (const SWorkbookCell& cell : sheet.cells)
                EXPECT_TRUE(cell.row < sheet.rows && cell.column < sheet.columns && std::isfinite(cell.value));
        }
    }
    EXPECT_GT(taken, 0);  // changed values and sizes that still fit are answers too
}
