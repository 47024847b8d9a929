#include "contour/plot/dxfwriter.h"

#include "platform/codepage.h"
#include "platform/file.h"

#include <charconv>
#include <cstdint>
#include <span>

namespace ContourSpace
{

namespace
{
const char* SectionName(int aSection)
{
    switch (aSection)
    {
    case CDxfWriter::kSectionHeader: return "HEADER";
    case CDxfWriter::kSectionTables: return "TABLES";
    case CDxfWriter::kSectionBlocks: return "BLOCKS";
    case CDxfWriter::kSectionEntities: return "ENTITIES";
    default: return nullptr;
    }
}

const char* TableName(int aTable)
{
    switch (aTable)
    {
    case CDxfWriter::kTableDimStyle: return "DIMSTYLE";
    case CDxfWriter::kTableLayer: return "LAYER";
    case CDxfWriter::kTableLineType: return "LTYPE";
    case CDxfWriter::kTableStyle: return "STYLE";
    default: return nullptr;
    }
}

/// The group code of a linetype's alignment: always 'A'.
constexpr int kAlignmentA = 65;
} // namespace

bool CDxfWriter::DxfOpen(const std::filesystem::path& aPath)
{
    if (m_open)
        return false;
    *this = CDxfWriter();
    m_path = aPath;
    m_open = true;
    m_layer = L"0";
    return true;
}

bool CDxfWriter::DxfBeginSection(int aSection)
{
    const char* name = SectionName(aSection);
    if (!m_open || !name || m_section != 0 || (m_sectionsDone & aSection) != 0)
        return false;
    putString(0, "SECTION");
    putString(2, name);
    m_section = aSection;
    return true;
}

bool CDxfWriter::DxfEndSection()
{
    if (!m_open || m_section == 0 || m_table != 0)
        return false;
    putString(0, "ENDSEC");
    m_sectionsDone |= m_section;
    m_section = 0;
    return true;
}

bool CDxfWriter::DxfBeginTable(int aTable)
{
    const char* name = TableName(aTable);
    if (!m_open || !name || m_section != kSectionTables || m_table != 0 || (m_tablesDone & aTable) != 0)
        return false;
    putString(0, "TABLE");
    putString(2, name);
    m_table = aTable;
    return true;
}

bool CDxfWriter::DxfEndTable()
{
    if (!m_open || m_table == 0)
        return false;
    putString(0, "ENDTAB");
    m_tablesDone |= m_table;
    m_table = 0;
    return true;
}

bool CDxfWriter::inTable(int aTable) const
{
    return m_open && m_section == kSectionTables && m_table == aTable;
}

bool CDxfWriter::DxfLineType(const CDxfLineType& aType)
{
    if (!inTable(kTableLineType))
        return false;
    putString(0, "LTYPE");
    putString(2, aType.name);
    putInt(70, aType.flags);
    putString(3, aType.description);
    putInt(72, kAlignmentA);
    putInt(73, static_cast<int>(aType.elements.size()));
    putReal(40, aType.totalLength);
    for (double length : aType.elements)
        putReal(49, length);
    return true;
}

bool CDxfWriter::DxfLayer(const CString& aName, int aColour, const CString& aLineType)
{
    if (!inTable(kTableLayer))
        return false;
    putString(0, "LAYER");
    putString(2, aName);
    putInt(70, 0);
    putInt(62, aColour);
    putString(6, aLineType);
    return true;
}

bool CDxfWriter::DxfTextStyle(const CDxfTextStyle& aStyle)
{
    if (!inTable(kTableStyle))
        return false;
    putString(0, "STYLE");
    putString(2, aStyle.name);
    putString(3, aStyle.fontFile);
    putInt(70, aStyle.flags);
    putInt(71, aStyle.generationFlags);
    putInt(40, aStyle.fixedHeight);
    putReal(41, aStyle.widthFactor);
    putReal(42, aStyle.lastHeight);
    putReal(50, aStyle.obliqueAngle);
    return true;
}

bool CDxfWriter::DxfDimStyle(const CDxfDimStyle& aStyle)
{
    if (!inTable(kTableDimStyle))
        return false;
    m_dimStyles.push_back(aStyle);
    return true;
}

bool CDxfWriter::DxfSetLayer(const CString& aLayer, const CString& aLineType)
{
    if (!m_open)
        return false;
    m_layer = aLayer;
    m_lineType = aLineType;
    return true;
}

bool CDxfWriter::DxfLine(double x1, double y1, double x2, double y2)
{
    if (!m_open || m_section != kSectionEntities)
        return false;
    putString(0, "LINE");
    putString(8, m_layer);
    if (!m_lineType.IsEmpty())
        putString(6, m_lineType);
    putReal(10, x1);
    putReal(20, y1);
    putReal(11, x2);
    putReal(21, y2);
    return true;
}

bool CDxfWriter::DxfClose()
{
    if (!m_open || m_section != 0)
        return false;
    putString(0, "EOF");
    m_open = false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_text.data());
    WriteFileReplacing(m_path, std::span<const std::uint8_t>(bytes, m_text.size()));
    return true;
}

void CDxfWriter::putLine(std::string_view aLine)
{
    m_text += aLine;
    m_text += "\r\n";
}

void CDxfWriter::putString(int aCode, const char* aText)
{
    putLine(std::to_string(aCode));
    putLine(aText);
}

void CDxfWriter::putString(int aCode, const CString& aText)
{
    putString(aCode, WideToAnsi(aText).c_str());
}

void CDxfWriter::putInt(int aCode, int aValue)
{
    putLine(std::to_string(aCode));
    putLine(std::to_string(aValue));
}

void CDxfWriter::putReal(int aCode, double aValue)
{
    // Six decimals as "%f" gives them, with a point whatever the locale.
    char buffer[352];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::fixed, 6).ptr;
    putLine(std::to_string(aCode));
    putLine(std::string_view(buffer, end));
}

} // namespace ContourSpace
