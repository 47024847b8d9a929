// The fill patterns of polygon and column curves and the four standard line styles: built once,
// shared by every graph set for the whole run.
#include "graph2d/graphset.h"

#include "ui/draw/dc.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Rows top first, bit 7 the left pixel. The order is fixed: files store the index.
constexpr std::array<CBrush::Pattern, 22> kPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  //  0 the curve's colour
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  //  1 the outline colour
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  //  2 horizontal lines
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},  //  3 vertical lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  //  4 rising diagonals
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  //  5 falling diagonals
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  //  6 square grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  //  7 diagonal grid
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  //  8 sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  //  9 dots
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 10 half tone
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},  // 11 dense tone
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},  // 12 dense horizontal lines
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},  // 13 dense vertical lines
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 14 broad rising diagonals
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // 15 broad falling diagonals
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},  // 16 bricks
    {0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA},  // 17 fine grid
    {0x00, 0x18, 0x24, 0xC3, 0x00, 0x18, 0x24, 0xC3},  // 18 waves
    {0x00, 0x10, 0x10, 0x7C, 0x10, 0x10, 0x00, 0x00},  // 19 crosses
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},  // 20 checks
    {0x00, 0x3C, 0x7E, 0x7E, 0x7E, 0x7E, 0x3C, 0x00},  // 21 large dots
}};

const std::vector<std::unique_ptr<CBrush>>& Brushes()
{
    static const std::vector<std::unique_ptr<CBrush>> brushes = [] {
        std::vector<std::unique_ptr<CBrush>> list;
        for (const CBrush::Pattern& pattern : kPatterns)
        {
            auto brush = std::make_unique<CBrush>();
            brush->CreatePatternBrush(pattern);
            list.push_back(std::move(brush));
        }
        return list;
    }();
    return brushes;
}

struct StandardStyles
{
    CLineStyle styles[4];
    StandardStyles()
    {
        for (int i = 0; i < 4; ++i)
            styles[i].SetPredefined(i);
    }
};
} // namespace

int GetGraphBrushCount()
{
    return static_cast<int>(Brushes().size());
}

CBrush* GetGraphBrush(int aIndex)
{
    if (aIndex < 0 || aIndex >= GetGraphBrushCount())
        throw CInvalidArgException("graph brush " + std::to_string(aIndex) + " of " + std::to_string(GetGraphBrushCount()));
    return Brushes()[static_cast<std::size_t>(aIndex)].get();
}

int FindGraphBrush(const CBrush* aBrush)
{
    const auto& brushes = Brushes();
    for (std::size_t i = 0; i < brushes.size(); ++i)
        if (brushes[i].get() == aBrush)
            return static_cast<int>(i);
    return -1;
}

CLineStyle* GetStandardLineStyle(int aIndex)
{
    static StandardStyles standard;
    if (aIndex < 0 || aIndex > 3)
        throw CInvalidArgException("standard line style " + std::to_string(aIndex));
    return &standard.styles[aIndex];
}
