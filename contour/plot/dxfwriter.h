// CDxfWriter: a drawing in the ASCII drawing exchange format, built as text in memory and
// written to its file all at once when it is closed.
#pragma once

#include "platform/cstr.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ContourSpace
{

/// A linetype: its dash pattern (positive lengths draw, negative ones leave a gap).
struct CDxfLineType
{
    CString             name;
    int                 flags = 0;
    CString             description;
    double              totalLength = 0.0;
    std::vector<double> elements;
};

/// A text style of the STYLE table.
struct CDxfTextStyle
{
    CString name;
    CString fontFile;
    int     flags = 0;
    int     generationFlags = 0;
    int     fixedHeight = 0;
    double  widthFactor = 1.0;
    double  lastHeight = 0.0;
    double  obliqueAngle = 0.0;
};

/// A dimension style: kept by the writer for dimension entities, never written as a table entry.
struct CDxfDimStyle
{
    CString name;
    CString arrowBlock;
    CString textStyle;
    double  arrowSize = 0.0;
    double  extension = 0.0;
    double  textHeight = 0.0;
};

/// Every value goes out as a group: the code on one line, the value on the next, each line
/// ended by CR LF. Integers as "%d", reals as "%f" whatever the process locale, texts whole in
/// the 8-bit code page. Sections and tables open and close in pairs, each at most once a file.
///
/// Every operation answers false and writes nothing when it is out of place: before DxfOpen,
/// after DxfClose, outside its section or table.
class CDxfWriter
{
public:
    enum ESection
    {
        kSectionHeader = 1,
        kSectionTables = 4,
        kSectionBlocks = 8,
        kSectionEntities = 16,
    };
    enum ETable
    {
        kTableDimStyle = 4,
        kTableLayer = 8,
        kTableLineType = 16,
        kTableStyle = 32,
    };

    /// Starts a drawing for aPath; nothing touches the file until DxfClose. Current layer "0",
    /// no linetype.
    bool DxfOpen(const std::filesystem::path& aPath);
    /// One of ESection; refused inside another section and for a section written before.
    bool DxfBeginSection(int aSection);
    bool DxfEndSection();
    /// One of ETable, inside TABLES only; refused inside another table and for a table
    /// written before.
    bool DxfBeginTable(int aTable);
    bool DxfEndTable();
    /// An entry of the open LTYPE table.
    bool DxfLineType(const CDxfLineType& aType);
    /// An entry of the open LAYER table.
    bool DxfLayer(const CString& aName, int aColour, const CString& aLineType);
    /// An entry of the open STYLE table.
    bool DxfTextStyle(const CDxfTextStyle& aStyle);
    /// Keeps aStyle for dimensions; the open table must be DIMSTYLE.
    bool DxfDimStyle(const CDxfDimStyle& aStyle);
    /// The layer and linetype of the entities that follow; an empty linetype writes none.
    bool DxfSetLayer(const CString& aLayer, const CString& aLineType = {});
    /// A LINE on the current layer, inside ENTITIES.
    bool DxfLine(double x1, double y1, double x2, double y2);
    /// Ends the drawing with EOF and writes it over the file (a failed write leaves the old
    /// file). False, with nothing written, while a section is open.
    /// Raises CFileException when the file cannot be written.
    bool DxfClose();

    bool IsOpen() const { return m_open; }
    /// The drawing so far.
    const std::string& GetText() const { return m_text; }
    const std::vector<CDxfDimStyle>& GetDimStyles() const { return m_dimStyles; }

private:
    void putLine(std::string_view aLine);
    void putString(int aCode, const CString& aText);
    void putString(int aCode, const char* aText);
    void putInt(int aCode, int aValue);
    void putReal(int aCode, double aValue);
    bool inTable(int aTable) const;

    std::filesystem::path     m_path;
    std::string               m_text;          ///< the groups written so far
    bool                      m_open = false;
    CString                   m_layer;
    CString                   m_lineType;      ///< empty: none
    int                       m_sectionsDone = 0;  ///< ESection bits
    int                       m_section = 0;       ///< the open one, 0 none
    int                       m_tablesDone = 0;    ///< ETable bits
    int                       m_table = 0;         ///< the open one, 0 none
    std::vector<CDxfDimStyle> m_dimStyles;
};

} // namespace ContourSpace
