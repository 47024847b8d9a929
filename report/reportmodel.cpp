#include "report/reportmodel.h"

#include <chrono>
#include <ctime>
#include <string>

namespace ZEBReports::DataModel
{
KX_IMPLEMENT_ABSTRACT(CReportObject, CObject)
KX_IMPLEMENT_SERIAL(CReportPage, CObject, "CReportPage", 0)
KX_IMPLEMENT_SERIAL(CReportFormat, CObject, "CReportFormat", 0)
KX_IMPLEMENT_SERIAL(CReportText, CObject, "CReportText", 0)
KX_IMPLEMENT_SERIAL(CReportCell, CReportText, "CReportCell", 0)
KX_IMPLEMENT_SERIAL(CReportParagraph, CReportObject, "CReportParagraph", 0)
KX_IMPLEMENT_SERIAL(CReportTable, CReportObject, "CReportTable", 0)
KX_IMPLEMENT_SERIAL(CReportImage, CReportObject, "CReportImage", 0)
KX_IMPLEMENT_SERIAL(CReportDocument, CReportObject, "CReportDocument", 0)
KX_IMPLEMENT_SERIAL(CReportProject, CObject, "CReportProject", 0)

namespace
{
constexpr std::size_t kMinObjectBytes = 2;  // one object tag

void serializeInt(CArchive& ar, int& aValue)
{
    if (ar.IsStoring())
        ar << static_cast<std::int32_t>(aValue);
    else
    {
        std::int32_t v = 0;
        ar >> v;
        aValue = v;
    }
}

void serializeText(CArchive& ar, CString& aText)
{
    if (ar.IsStoring())
        ar << aText;
    else
        ar >> aText;
}

/// A run's own fields: format name and text.
void serializeRun(CArchive& ar, CReportText& aRun)
{
    serializeText(ar, aRun.formatName);
    serializeText(ar, aRun.text);
}
} // namespace

// --- page ---------------------------------------------------------------------------------------

void CReportPage::SetFormat(int aPaperIndex, int aLandscape)
{
    static constexpr double sizes[6][2] = {{841, 594}, {594, 420}, {420, 297}, {297, 210}, {210, 148}, {148, 105}};
    const int                index = aPaperIndex >= 1 && aPaperIndex <= 5 ? aPaperIndex : 0;
    height = sizes[index][0];
    width = sizes[index][1];
    landscape = aLandscape;
}

void CReportPage::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << height << width;
    else
        ar >> height >> width;
    serializeInt(ar, landscape);
}

// --- format --------------------------------------------------------------------------------------

void CReportFormat::Serialize(CArchive& ar)
{
    serializeText(ar, name);
    serializeInt(ar, height);
    if (ar.IsStoring())
        ar << colour << bgcolour;
    else
        ar >> colour >> bgcolour;
    serializeText(ar, font);
    serializeInt(ar, cursive);
    serializeInt(ar, bold);
    serializeInt(ar, underline);
}

// --- runs and cells ---------------------------------------------------------------------------------

void CReportText::SetFormat(const CString& aName)
{
    formatName = aName;
    if (aName.IsEmpty())
        return;
    format = container && container->parent ? container->parent->GetFormat(aName) : nullptr;
}

void CReportText::Serialize(CArchive& ar)
{
    serializeRun(ar, *this);
}

void CReportCell::Serialize(CArchive& ar)
{
    CReportText::Serialize(ar);
    serializeInt(ar, width);
    serializeInt(ar, height);
    serializeInt(ar, alignment);
}

// --- paragraph ----------------------------------------------------------------------------------

void CReportParagraph::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(runs.size());
        for (const auto& run : runs)
            serializeRun(ar, *run);
    }
    else
    {
        runs.clear();
        std::int32_t count = 0;
        ar >> count;
        // Each run holds at least its two text lengths.
        if (count < 0 || static_cast<std::uint64_t>(count) * 2 > ar.BytesLeft())
            ar.ThrowError(CArchiveException::endOfFile, "a paragraph's run count " + std::to_string(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            auto run = std::make_unique<CReportText>();
            run->container = this;
            serializeRun(ar, *run);
            runs.push_back(std::move(run));
        }
    }
    serializeInt(ar, alignment);
}

// --- table ----------------------------------------------------------------------------------------

void CReportTable::AddRow()
{
    rows.emplace_back(static_cast<std::size_t>(columnCount));
    ++rowCount;
}

void CReportTable::AddColumn()
{
    for (Row& row : rows)
    {
        auto cell = std::make_unique<CReportCell>();
        cell->container = this;
        row.push_back(std::move(cell));
    }
    ++columnCount;
}

CReportCell* CReportTable::GetCell(int aRow, int aColumn) const
{
    if (aRow < 0 || aColumn < 0 || static_cast<std::size_t>(aRow) >= rows.size())
        return nullptr;
    const Row& row = rows[static_cast<std::size_t>(aRow)];
    return static_cast<std::size_t>(aColumn) < row.size() ? row[static_cast<std::size_t>(aColumn)].get() : nullptr;
}

void CReportTable::SetCell(int aRow, int aColumn, std::unique_ptr<CReportCell> aCell)
{
    if (aRow < 0 || aColumn < 0 || static_cast<std::size_t>(aRow) >= rows.size())
        return;
    Row& row = rows[static_cast<std::size_t>(aRow)];
    if (static_cast<std::size_t>(aColumn) < row.size())
        row[static_cast<std::size_t>(aColumn)] = std::move(aCell);
}

void CReportTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(rows.size());
        for (const Row& row : rows)
        {
            ar.WriteCount(row.size());
            for (const auto& cell : row)
                ar.WriteObject(cell.get());
        }
    }
    else
    {
        rows.clear();
        const std::uint32_t count = ar.ReadCount(4);
        for (std::uint32_t r = 0; r < count; ++r)
        {
            Row                 row;
            const std::uint32_t slots = ar.ReadCount(kMinObjectBytes);
            for (std::uint32_t c = 0; c < slots; ++c)
            {
                // An empty slot is a null reference.
                std::unique_ptr<CReportCell> cell = ar.ReadOwned<CReportCell>();
                if (cell)
                    cell->container = this;
                row.push_back(std::move(cell));
            }
            rows.push_back(std::move(row));
        }
    }
    serializeInt(ar, rowCount);
    serializeInt(ar, columnCount);
    serializeInt(ar, width);
    serializeInt(ar, border);
    serializeInt(ar, cellpadding);
    serializeText(ar, style);
    if (ar.IsLoading() && (rowCount != static_cast<int>(rows.size()) || columnCount < 0))
        ar.ThrowError(CArchiveException::genericException, "a report table's counts do not match its rows");
    if (ar.IsLoading())
        for (const Row& row : rows)
            if (static_cast<int>(row.size()) != columnCount)
                ar.ThrowError(CArchiveException::genericException, "a report table's row is not as wide as the table");
}

// --- image ----------------------------------------------------------------------------------------

void CReportImage::Serialize(CArchive& ar)
{
    serializeText(ar, path);
    serializeInt(ar, size);
    serializeInt(ar, margin);
    serializeInt(ar, alignment);
}

// --- document -------------------------------------------------------------------------------------

const CReportFormat* CReportDocument::GetFormat(const CString& aName) const
{
    const auto found = formats.find(aName);
    return found == formats.end() ? nullptr : found->second.get();
}

const CReportFormat* CReportDocument::GetFormatAt(int aIndex) const
{
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= formats.size())
        return nullptr;
    return std::next(formats.begin(), aIndex)->second.get();
}

void CReportDocument::AddFormat(std::unique_ptr<CReportFormat> aFormat)
{
    const CString name = aFormat->name;
    formats[name] = std::move(aFormat);
}

void CReportDocument::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        if (!page)
            ar.ThrowError(CArchiveException::genericException, "a report document without a page cannot be stored");
        ar << static_cast<std::int32_t>(formats.size());
        for (const auto& [name, format] : formats)
            format->Serialize(ar);
        page->Serialize(ar);
        ar << language;
        kx_detail::SerializeOwned<CReportObject>(ar, children, "report document");
        return;
    }
    formats.clear();
    std::int32_t count = 0;
    ar >> count;
    // A format holds at least its two texts and six numbers.
    if (count < 0 || static_cast<std::uint64_t>(count) * 28 > ar.BytesLeft())
        ar.ThrowError(CArchiveException::endOfFile, "a report document's format count " + std::to_string(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto format = std::make_unique<CReportFormat>();
        format->Serialize(ar);
        AddFormat(std::move(format));
    }
    page = std::make_unique<CReportPage>();
    page->Serialize(ar);
    ar >> language;
    kx_detail::SerializeOwned<CReportObject>(ar, children, "report document");

    // The back pointers and formats are not stored: they come from the document again.
    for (const auto& child : children)
    {
        child->parent = this;
        if (auto* paragraph = dynamic_cast<CReportParagraph*>(child.get()))
            for (const auto& run : paragraph->runs)
                run->SetFormat(run->formatName);
        else if (auto* table = dynamic_cast<CReportTable*>(child.get()))
            for (const auto& row : table->rows)
                for (const auto& cell : row)
                    if (cell)
                        cell->SetFormat(cell->formatName);
    }
}

// --- project ----------------------------------------------------------------------------------------

void CReportProject::SetCreationTime()
{
    const auto        now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm           local{};
    localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    creationTime.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    creationTime.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    creationTime.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    creationTime.day = static_cast<std::uint16_t>(local.tm_mday);
    creationTime.hour = static_cast<std::uint16_t>(local.tm_hour);
    creationTime.minute = static_cast<std::uint16_t>(local.tm_min);
    creationTime.second = static_cast<std::uint16_t>(local.tm_sec);
    creationTime.millisecond = static_cast<std::uint16_t>(ms);
}

void CReportProject::Serialize(CArchive& ar)
{
    kx_detail::SerializeOwned<CReportDocument>(ar, documents, "report project");
    std::uint16_t* fields[] = {&creationTime.day,    &creationTime.dayOfWeek, &creationTime.hour,
                               &creationTime.millisecond, &creationTime.minute, &creationTime.month,
                               &creationTime.second, &creationTime.year};
    for (std::uint16_t* field : fields)
    {
        if (ar.IsStoring())
            ar << *field;
        else
            ar >> *field;
    }
    for (std::int32_t& value : triple)
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    serializeText(ar, name);
}
} // namespace ZEBReports::DataModel
