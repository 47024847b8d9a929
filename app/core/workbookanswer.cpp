#include "app/core/workbookanswer.h"

#include <bit>
#include <cmath>

namespace
{
constexpr std::string_view kTag = "KXWBNUM1";
constexpr std::size_t      kSheetBytes = 12;  // rows, columns, cell count
constexpr std::size_t      kCellBytes = 16;   // row, column, value

void PutU32(std::string& aOut, std::uint32_t aValue)
{
    for (int shift = 0; shift < 32; shift += 8)
        aOut.push_back(static_cast<char>((aValue >> shift) & 0xFF));
}

void PutDouble(std::string& aOut, double aValue)
{
    const auto bits = std::bit_cast<std::uint64_t>(aValue);
    PutU32(aOut, static_cast<std::uint32_t>(bits));
    PutU32(aOut, static_cast<std::uint32_t>(bits >> 32));
}

/// Reads the answer front to back; every read checks the bytes left first.
class CAnswerReader
{
public:
    explicit CAnswerReader(std::string_view aBytes) : m_bytes(aBytes) {}

    std::size_t Left() const { return m_bytes.size() - m_pos; }

    bool Tag()
    {
        if (Left() < kTag.size() || m_bytes.substr(m_pos, kTag.size()) != kTag)
            return false;
        m_pos += kTag.size();
        return true;
    }
    bool U32(std::uint32_t& aValue)
    {
        if (Left() < 4)
            return false;
        aValue = 0;
        for (int i = 3; i >= 0; --i)
            aValue = (aValue << 8) | static_cast<unsigned char>(m_bytes[m_pos + static_cast<std::size_t>(i)]);
        m_pos += 4;
        return true;
    }
    bool Double(double& aValue)
    {
        std::uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high))
            return false;
        aValue = std::bit_cast<double>((std::uint64_t{high} << 32) | low);
        return true;
    }

private:
    std::string_view m_bytes;
    std::size_t      m_pos = 0;
};

/// One worksheet, or false when it breaks the layout.
bool ReadSheet(CAnswerReader& aIn, SWorksheetNumbers& aSheet)
{
    std::uint32_t count = 0;
    if (!aIn.U32(aSheet.rows) || !aIn.U32(aSheet.columns) || !aIn.U32(count))
        return false;
    if (aSheet.rows > kWorkbookMaxRows || aSheet.columns > kWorkbookMaxColumns || count > aIn.Left() / kCellBytes)
        return false;
    aSheet.cells.resize(count);
    const SWorkbookCell* previous = nullptr;
    for (SWorkbookCell& cell : aSheet.cells)
    {
        if (!aIn.U32(cell.row) || !aIn.U32(cell.column) || !aIn.Double(cell.value))
            return false;
        if (cell.row >= aSheet.rows || cell.column >= aSheet.columns || !std::isfinite(cell.value))
            return false;
        if (previous && (cell.row < previous->row || (cell.row == previous->row && cell.column <= previous->column)))
            return false;
        previous = &cell;
    }
    return true;
}
} // namespace

std::string EncodeWorkbookAnswer(const WorkbookNumbers& aSheets)
{
    std::string out(kTag);
    PutU32(out, static_cast<std::uint32_t>(aSheets.size()));
    for (const SWorksheetNumbers& sheet : aSheets)
    {
        PutU32(out, sheet.rows);
        PutU32(out, sheet.columns);
        PutU32(out, static_cast<std::uint32_t>(sheet.cells.size()));
        for (const SWorkbookCell& cell : sheet.cells)
        {
            PutU32(out, cell.row);
            PutU32(out, cell.column);
            PutDouble(out, cell.value);
        }
    }
    return out;
}

std::optional<WorkbookNumbers> DecodeWorkbookAnswer(std::string_view aAnswer)
{
    if (aAnswer.size() > kWorkbookMaxAnswerBytes)
        return std::nullopt;
    CAnswerReader in(aAnswer);
    std::uint32_t count = 0;
    if (!in.Tag() || !in.U32(count) || count > in.Left() / kSheetBytes)
        return std::nullopt;
    WorkbookNumbers sheets(count);
    for (SWorksheetNumbers& sheet : sheets)
        if (!ReadSheet(in, sheet))
            return std::nullopt;
    if (in.Left() != 0)
        return std::nullopt;
    return sheets;
}
