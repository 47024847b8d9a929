// The report model: a finished report in memory, one CReportDocument per language, each with
// named text formats, an optional page setup and its paragraphs, tables and images in report
// order. Every placeholder already holds its value. The template loader builds it, the HTML
// exporter writes it; it lives for one report run.
//
// Ownership runs down the tree: a project owns its documents, a document its formats, page
// and children, a paragraph its runs, a table its cells. The back pointers (a document's
// project, an element's parent, a run's container and format) are never owned.
//
// Each class writes itself to the object archive, though nothing stores a report: the form is
// kept so that a model can be copied through an archive.
#pragma once

#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/object.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ZEBReports::DataModel
{
class CReportDocument;
class CReportFormat;

/// Alignment of paragraphs and cells.
enum ReportAlign : int
{
    kAlignLeft = 0,
    kAlignRight = 1,
    kAlignCenter = 2,
    kAlignJustify = 3,
};

/// A local date and time as the report keeps it.
struct SReportTime
{
    std::uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    friend bool operator==(const SReportTime&, const SReportTime&) = default;
};

/// Base of the elements of a document.
class CReportObject : public CObject
{
    KX_DECLARE_RUNTIME(CReportObject)
public:
    CReportDocument* parent = nullptr;  ///< Not owned: the document holding the element
};

class CReportPage : public CObject
{
    KX_DECLARE_RUNTIME(CReportPage)
public:
    CReportPage() { SetFormat(3, 0); }
    /// Paper index 1 to 5 gives A2 to A6, any other A1; the sizes do not follow aLandscape.
    void SetFormat(int aPaperIndex, int aLandscape);
    void Serialize(CArchive& ar) override;

    double height = 297.0;  ///< mm
    double width = 210.0;   ///< mm
    int    landscape = 0;
};

class CReportFormat : public CObject
{
    KX_DECLARE_RUNTIME(CReportFormat)
public:
    void Serialize(CArchive& ar) override;

    CString       name;
    int           height = 12;          ///< font size in pixels
    std::uint32_t colour = 0x000000;    ///< red in the low byte
    std::uint32_t bgcolour = 0xFFFFFF;
    CString       font = L"Arial";
    int           cursive = 0;
    int           bold = 0;
    int           underline = 0;
};

/// A run of text in a paragraph, or (as CReportCell) a table cell.
class CReportText : public CObject
{
    KX_DECLARE_RUNTIME(CReportText)
public:
    const CString& GetText() const { return text; }
    const CString& GetFormatName() const { return formatName; }
    /// Stores aName and, when it is not empty, resolves it in the container's document (no
    /// such format: none). The container must be set first.
    void SetFormat(const CString& aName);
    void Serialize(CArchive& ar) override;

    CString              text;
    CString              formatName;
    CReportObject*       container = nullptr;  ///< Not owned: the paragraph or table
    const CReportFormat* format = nullptr;     ///< Not owned: a format of the container's document
};

class CReportCell : public CReportText
{
    KX_DECLARE_RUNTIME(CReportCell)
public:
    void Serialize(CArchive& ar) override;

    int width = 0;   ///< percent
    int height = 0;
    int alignment = kAlignLeft;
};

class CReportParagraph : public CReportObject
{
    KX_DECLARE_RUNTIME(CReportParagraph)
public:
    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CReportText>> runs;
    int                                       alignment = kAlignLeft;
};

class CReportTable : public CReportObject
{
    KX_DECLARE_RUNTIME(CReportTable)
public:
    /// Appends a row of empty slots, one per column.
    void AddRow();
    /// Appends an empty cell to every row and counts one more column.
    void AddColumn();
    const CString& GetStyle() const { return style; }
    /// The cell in a slot; null for an empty slot or one outside the table.
    CReportCell* GetCell(int aRow, int aColumn) const;
    /// Puts aCell into a slot of the table (the cell there before goes); a slot outside the
    /// table drops aCell.
    void SetCell(int aRow, int aColumn, std::unique_ptr<CReportCell> aCell);
    void Serialize(CArchive& ar) override;

    using Row = std::vector<std::unique_ptr<CReportCell>>;
    std::vector<Row> rows;
    int              rowCount = 0;
    int              columnCount = 0;
    int              width = 0;  ///< percent
    int              border = 0;
    int              cellpadding = 0;
    CString          style;
};

class CReportImage : public CReportObject
{
    KX_DECLARE_RUNTIME(CReportImage)
public:
    const CString& GetPath() const { return path; }
    void           SetPath(const CString& aPath) { path = aPath; }
    void           Serialize(CArchive& ar) override;

    CString path;      ///< written into the page as it stands
    int     size = 100;
    int     margin = 5;  ///< pixels
    int     alignment = kAlignLeft;  ///< left or right
};

class CReportProject;

class CReportDocument : public CReportObject
{
    KX_DECLARE_RUNTIME(CReportDocument)
public:
    void           SetLanguage(const CString& aLanguage) { language = aLanguage; }
    const CString& GetLanguage() const { return language; }
    /// The format called aName; null when there is none.
    const CReportFormat* GetFormat(const CString& aName) const;
    /// The format at aIndex in name order (ordinal); null past the end.
    const CReportFormat* GetFormatAt(int aIndex) const;
    /// Enters aFormat under its name; one of the same name goes.
    void AddFormat(std::unique_ptr<CReportFormat> aFormat);
    const std::map<CString, std::unique_ptr<CReportFormat>>& Formats() const { return formats; }
    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CReportObject>>       children;
    std::map<CString, std::unique_ptr<CReportFormat>> formats;
    std::unique_ptr<CReportPage>                      page;
    CReportProject*                                   project = nullptr;  ///< Not owned
    CString                                           language = L"english";
};

class CReportProject : public CObject
{
    KX_DECLARE_RUNTIME(CReportProject)
public:
    CReportProject() = default;
    explicit CReportProject(const CString& aName) : name(aName) {}
    /// Stamps the project with the local time now.
    void    SetCreationTime();
    CString GetName() const { return name; }
    void    Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CReportDocument>> documents;
    SReportTime                                   creationTime;
    std::array<std::int32_t, 3>                   triple{};  ///< kept and stored; nothing reads it
    CString                                       name;
};
} // namespace ZEBReports::DataModel
