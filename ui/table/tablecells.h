// The cells of the program's tables without any window: the typed value a cell carries, the
// item record through which pages set and read cells, the cell classes and the rows x columns
// store that the grid window shows. Row 0 is the first row, header rows included: the "fixed"
// rows and columns are ordinary cells that are drawn as headers and never edited.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// Kinds of a typed value (low byte of STableCellValue::type).
enum : std::int32_t
{
    TVK_NONE = 0,  ///< a plain text cell, no check
    TVK_REAL = 1,
    TVK_INT = 2,
    TVK_TEXT = 3
};

/// The typed value of one cell, copied by value as one block. A real uses the real fields, an
/// integer the integer fields, never both.
struct STableCellValue
{
    std::int32_t type = TVK_NONE;  ///< low byte: the kind
    std::int32_t check = 0;        ///< real, integer: nonzero = range check on; text: maximum length
    std::int32_t intMin = 0;
    std::int32_t intMax = 0;
    std::int32_t intValue = 0;
    double       realMin = 0.0;
    double       realMax = 0.0;
    std::int32_t precision = 0;    ///< significant digits of the real and its limits
    double       realValue = 0.0;

    std::int32_t Kind() const { return type & 0xFF; }

    /// A real shown with aPrecision significant digits; range aMin..aMax checked when aCheck.
    static STableCellValue Real(double aValue, int aPrecision, bool aCheck = false, double aMin = 0.0,
                                double aMax = 0.0);
    /// An integer; range aMin..aMax checked when aCheck.
    static STableCellValue Int(int aValue, bool aCheck = false, int aMin = 0, int aMax = 0);
    /// A text of at most aMaxLength characters.
    static STableCellValue Text(int aMaxLength);

    bool operator==(const STableCellValue&) const = default;
};

/// Mask bits of STableItem: which members an operation sets or reads.
constexpr std::uint32_t TIF_TEXT = 0x1;
constexpr std::uint32_t TIF_PARAM = 0x4;
constexpr std::uint32_t TIF_STATE = 0x8;
constexpr std::uint32_t TIF_BKCOLOUR = 0x10;
constexpr std::uint32_t TIF_FGCOLOUR = 0x20;
constexpr std::uint32_t TIF_FORMAT = 0x40;
constexpr std::uint32_t TIF_FONT = 0x80;
constexpr std::uint32_t TIF_MARGIN = 0x100;
constexpr std::uint32_t TIF_VALUE = 0x200;  ///< the typed value, above every other bit

/// State bits of a cell.
constexpr std::uint32_t TIS_READONLY = 0x8;

/// A colour that means "the system's window colour" (or the header colour of a fixed cell)
/// for backgrounds, "the system's window text colour" for text.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

/// The item record: which cell, which members (mask), and the members.
struct STableItem
{
    int             row = 0;
    int             col = 0;
    std::uint32_t   mask = 0;
    std::uint32_t   state = 0;
    std::uint32_t   format = 0;         ///< DT_* flags
    COLORREF        bkColour = CLR_DEFAULT;
    COLORREF        fgColour = CLR_DEFAULT;
    std::intptr_t   param = 0;
    LOGFONT         font;
    int             margin = 0;         ///< pixels between the cell's edge and its text
    CString         text;
    STableCellValue value;
};

/// A text cell: text, state, format, colours, font, parameter and margin.
class CGridCell
{
public:
    CGridCell() = default;
    virtual ~CGridCell() = default;

    /// Back to a new cell's members.
    virtual void Reset();
    /// Cells that draw buttons keep their own background when rows are coloured.
    virtual bool IsButtonCell() const { return false; }

    CString                m_text;
    std::uint32_t          m_state = 0;
    std::uint32_t          m_format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    COLORREF               m_bkColour = CLR_DEFAULT;
    COLORREF               m_fgColour = CLR_DEFAULT;
    std::optional<LOGFONT> m_font;      ///< none: the table's font
    std::intptr_t          m_param = 0;
    int                    m_margin = 3;
};

/// The cell of the program's tables: a text cell with one typed value, all zero at first and
/// after a reset.
class CTableCellEx : public CGridCell
{
public:
    void Reset() override;

    /// Stores the record whole.
    virtual void SetValue(STableCellValue aValue) { m_value = aValue; }
    /// A copy of the stored record.
    virtual STableCellValue GetValue() const { return m_value; }

private:
    STableCellValue m_value;
};

/// The rows x columns of cells of one table, with its fixed (header) rows and columns. New
/// cells come from the cell factory (plain text cells unless set).
class CTableCells
{
public:
    using Factory = std::function<std::unique_ptr<CGridCell>()>;

    CTableCells();

    void SetCellFactory(Factory aFactory);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_columns; }
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedColumns; }

    /// New rows and columns get new cells; negative counts count as 0.
    void SetRowCount(int aRows);
    void SetColumnCount(int aColumns);
    void SetFixedRowCount(int aRows) { m_fixedRows = aRows < 0 ? 0 : aRows; }
    void SetFixedColumnCount(int aColumns) { m_fixedColumns = aColumns < 0 ? 0 : aColumns; }
    /// Inserts a row of new cells before aRow (at the end when aRow is outside); its index.
    int  InsertRow(int aRow);
    /// False when aRow does not exist.
    bool DeleteRow(int aRow);

    bool IsValid(int aRow, int aCol) const;
    bool IsFixed(int aRow, int aCol) const { return aRow < m_fixedRows || aCol < m_fixedColumns; }
    /// Not fixed and not read-only.
    bool IsEditable(int aRow, int aCol) const;
    /// Puts aCell in place of the cell at (aRow, aCol); false (aCell dropped) outside the table.
    bool             ReplaceCell(int aRow, int aCol, std::unique_ptr<CGridCell> aCell);
    /// nullptr outside the table.
    CGridCell*       GetCell(int aRow, int aCol);
    const CGridCell* GetCell(int aRow, int aCol) const;

    /// Sets the members that the mask names except the typed value; false for a missing cell.
    bool SetItem(const STableItem& aItem);
    /// Reads the members that the mask names except the typed value; false for a missing cell.
    /// A cell without a font of its own gives the table's font.
    bool GetItem(STableItem& aItem) const;

    /// The font of cells without one of their own.
    void           SetDefaultFont(const LOGFONT& aFont) { m_defaultFont = aFont; }
    const LOGFONT& GetDefaultFont() const { return m_defaultFont; }

private:
    std::vector<std::unique_ptr<CGridCell>> makeRow() const;

    Factory                                              m_factory;
    std::vector<std::vector<std::unique_ptr<CGridCell>>> m_rows;
    int                                                  m_columns = 0;
    int                                                  m_fixedRows = 0;
    int                                                  m_fixedColumns = 0;
    LOGFONT                                              m_defaultFont;
};

/// The text of a typed value: a real with "%.*g" at its precision and the user's decimal
/// separator, an integer with "%i"; true. Other kinds: false, aText untouched.
bool FormatCellValue(const STableCellValue& aValue, CString& aText);

/// The text a reader takes a cell's number from: a real cell's value with all its digits, since
/// the text shown is rounded to the cell's precision and a value nobody typed over must read
/// back as stored (an accepted entry is the cell's value, so what was typed reads as typed);
/// other cells their text, a missing cell an empty text. A real cell whose text no longer
/// shows its value rounded (text written without the value) gives that text.
CString CellEntryText(const CTableCells& aCells, int aRow, int aCol);

/// Sets a cell from an item record: with TIF_VALUE the record's typed value is stored in the
/// cell (a CTableCellEx) and, unless TIF_TEXT is set too, the text is formatted from it; then the
/// other members that the mask names are set. False (and nothing changed) for a null record or
/// a missing cell.
bool SetTableItem(CTableCells& aCells, const STableItem* aItem);
/// Reads a cell into an item record: with TIF_VALUE the cell's typed value, then the other
/// members that the mask names. False (and nothing changed) for a null record or a missing cell.
bool GetTableItem(const CTableCells& aCells, STableItem* aItem);
