/*
 * Writes a report project as HTML and renames a written page together with its picture references.
 * Export builds the path from the project's name, then writes each document as a head with a style
 * sheet, followed by its paragraphs, tables and images in child order. Text carries its format's
 * name as a class, so the look comes from the rules BuildStyleSheet makes. RenameReportPage works
 * on the page's text alone: it reads the whole page, swaps the name in the title, the heading and
 * the picture references, and writes the result to the new path. PictureReference and
 * ReadPictureReference are a pair: what one encodes, the other must decode.
 */
#include "report/htmlexporter.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/unicode.h"
#include "platform/urlpath.h"
#include "report/htmlfile.h"
#include "report/reportmodel.h"
#include "report/reporttext.h"

namespace ZEBReports::Export
{
using namespace DataModel;

namespace
{
// Serves paragraphs and table cells alike; a value outside the three cases falls back to left.
const wchar_t* alignWord(int aAlignment)
{
    switch (aAlignment)
    {
    case kAlignRight: return L"right";
    case kAlignCenter: return L"center";
    case kAlignJustify: return L"justify";
    default: return L"left";
    }
}

// Takes the colour's bytes lowest first: 0x112233 hands 51, 34 and 17 to the format, in that
// order. Bits above the lower 24 are ignored.
CString colourText(std::uint32_t aColour)
{
    return CFormatStringEx(kColourFormatId, static_cast<unsigned>(aColour & 0xFF),
                           static_cast<unsigned>((aColour >> 8) & 0xFF), static_cast<unsigned>((aColour >> 16) & 0xFF));
}

void exportParagraph(CHtmlFile& aFile, const CReportParagraph& aParagraph)
{
    aFile.BeginParagraph(alignWord(aParagraph.alignment));
    for (const auto& run : aParagraph.runs)
    {
        aFile.WriteStartTag(true, L"span", {{L"class", run->GetFormatName()}});
        aFile.WriteString(run->GetText());
        aFile.WriteEndTag(true, L"span");
    }
    aFile.EndParagraph();
}

void exportTable(CHtmlFile& aFile, const CReportTable& aTable)
{
    aFile.WriteStartTag(false, L"table",
                        {{L"border", CFormatStringEx(L"%i", aTable.border)},
                         {L"style", CFormatStringEx(L"border-style: %s; border-color: #000000",
                                                    aTable.GetStyle().GetString())},
                         {L"cellpadding", CFormatStringEx(L"%i", aTable.cellpadding)},
                         {L"cellspacing", L"0"},
                         {L"width", CFormatStringEx(L"%i%%", aTable.width)}});
    for (int r = 0; r < aTable.rowCount; ++r)
    {
        aFile.WriteStartTag(false, L"tr");
        for (int c = 0; c < aTable.columnCount; ++c)
        {
            const CReportCell* cell = aTable.GetCell(r, c);
            // A position without a cell still gets an empty td; without it the later cells of the
            // row would move one column to the left.
            if (!cell)
            {
                aFile.WriteStartTag(false, L"td");
                aFile.WriteEndTag(false, L"td");
                continue;
            }
            aFile.WriteStartTag(false, L"td",
                                {{L"class", cell->GetFormatName()},
                                 {L"width", CFormatStringEx(L"%i%%", cell->width)},
                                 {L"height", CFormatStringEx(L"%i", cell->height)},
                                 {L"style", CFormatStringEx(L"text-align: %s", alignWord(cell->alignment))}});
            aFile.WriteString(cell->GetText());
            aFile.WriteEndTag(false, L"td");
        }
        aFile.WriteEndTag(false, L"tr");
    }
    aFile.WriteEndTag(false, L"table");
}

void exportImage(CHtmlFile& aFile, const CReportImage& aImage)
{
    // The margin counts twice in the width limit, once for each side: a margin of 10 gives a
    // max-width of calc(100% - 20px).
    const int m = aImage.margin;
    // A picture wider than the page is scaled down to it with its margins, aspect kept: the
    // result windows' pictures are as wide as the screen.
    aFile.WriteStartTag(true, L"img",
                        {{L"src", aImage.GetPath()},
                         {L"style", CFormatStringEx(L"margin: %ipx %ipx %ipx %ipx; max-width: calc(100%% - %ipx); "
                                                    L"height: auto",
                                                    m, m, m, m, 2 * m)}});
}
} // namespace

CString CReportHtmlExporter::BuildStyleSheet(const CReportDocument& aDocument)
{
    CString sheet;
    for (const auto& [name, format] : aDocument.Formats())
    {
        // One rule per format, with the format's name as class selector. Italic, bold and
        // underline are written only when set, while colours, font and pixel size are written for
        // every format.
        sheet += L"." + format->name + L"{";
        if (format->cursive)
            sheet += L"font-style: italic; ";
        if (format->bold)
            sheet += L"font-weight: bold; ";
        if (format->underline)
            sheet += L"text-decoration: underline;";
        sheet += L"color: " + colourText(format->colour) + L"; background-color: " + colourText(format->bgcolour) +
                 L"; font-family: " + format->font + L"; font-size: " + CFormatStringEx(L"%d", format->height).Text() +
                 L"px}\n";
    }
    return sheet;
}

bool CReportHtmlExporter::Export(const std::filesystem::path& aFolder, const CReportProject& aProject,
                                 std::vector<std::string>* aFailures)
{
    const CString name = aProject.GetName();
    const std::string utf8 = (name + L".html").ToUtf8();
    // Goes through u8string so that the name is read as UTF-8; a path made from a plain
    // std::string would be read in the system's narrow encoding on Windows and could garble
    // non-ASCII names.
    const std::filesystem::path path = aFolder / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    bool ok = true;
    for (const auto& document : aProject.documents)
    {
        CHtmlFile file(path);
        // The title is the user's project name: escaped, so that it cannot break the page.
        file.WriteHead(EscapeHtml(name), BuildStyleSheet(*document));
        file.WriteStartTag(false, L"body");
        for (const auto& child : document->children)
        {
            // The child's dynamic type picks its writer; a child of none of the three types adds
            // nothing to the page.
            if (const auto* paragraph = dynamic_cast<const CReportParagraph*>(child.get()))
                exportParagraph(file, *paragraph);
            else if (const auto* table = dynamic_cast<const CReportTable*>(child.get()))
                exportTable(file, *table);
            else if (const auto* image = dynamic_cast<const CReportImage*>(child.get()))
                exportImage(file, *image);
        }
        file.WriteEndTag(false, L"body");
        file.WriteEndTag(false, L"html");
        try
        {
            file.Close();
        }
        catch (const CFileException& e)
        {
            // A failed document makes the result false but does not end the loop, so the documents
            // after it are still written. The texts of the failures are gathered only when the
            // caller passes a list.
            ok = false;
            if (aFailures)
                aFailures->push_back(e.what());
        }
    }
    return ok;
}

namespace
{
/// Replaces the first occurrence of aFrom at or after aStart (every one with aAll).
void replaceIn(std::wstring& aText, const std::wstring& aFrom, const std::wstring& aTo, std::size_t aStart, bool aAll)
{
    // The search resumes behind the inserted text. Otherwise a replacement that contains the
    // searched text, such as "a" by "aa", would be found again without end.
    for (std::size_t at = aText.find(aFrom, aStart); at != std::wstring::npos; at = aText.find(aFrom, at + aTo.size()))
    {
        aText.replace(at, aFrom.size(), aTo);
        if (!aAll)
            return;
    }
}
} // namespace

CString PictureReference(const CString& aFilesFolder, const CString& aFile)
{
    return CString::FromUtf8(RelativeUrl({aFilesFolder.ToUtf8(), aFile.ToUtf8()}));
}

// Undoes the encoding in reverse order: HTML escapes first, then the URL encoding of each part.
// The split at the last slash comes before the URL decoding, so an encoded slash inside a name
// does not count as a separator. "My%20Plant_files/a.png" gives "My Plant_files" and "a.png"; a
// reference with no slash, or with nothing before or after it, gives nullopt.
std::optional<SPictureReference> ReadPictureReference(const CString& aReference)
{
    const std::string reference = UnescapeHtml(aReference).ToUtf8();
    const std::size_t slash = reference.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == reference.size())
        return std::nullopt;
    return SPictureReference{CString::FromUtf8(DecodeUrlText(std::string_view(reference).substr(0, slash))),
                             CString::FromUtf8(DecodeUrlText(std::string_view(reference).substr(slash + 1)))};
}

bool RenameReportPage(const std::filesystem::path& aFrom, const std::filesystem::path& aTo, const CString& aOldName,
                      const CString& aNewName)
{
    std::optional<std::u16string> units;
    try
    {
        // The page is read completely before the new one is opened for writing. An unreadable file
        // or bytes that do not convert to UTF-16 units return false with nothing written.
        units = Utf16LeBytesToUnits(ReadFileBytes(aFrom));
    }
    catch (const CFileException&)
    {
        return false;
    }
    if (!units)
        return false;

    // Names are written escaped (EscapeHtml), so they are looked for escaped.
    const std::wstring oldName = EscapeHtml(aOldName).str();
    const std::wstring newName = EscapeHtml(aNewName).str();
    std::wstring       page = Utf16ToWide(*units);
    replaceIn(page, L"<title>" + oldName + L"</title>", L"<title>" + newName + L"</title>", 0, false);
    const std::size_t body = page.find(L"<body>");
    // Only the first span after the body tag whose entire text is the old name changes: with the
    // old name "Rail", a span "Rail 2" stays as it is.
    if (body != std::wstring::npos)
        replaceIn(page, L">" + oldName + L"</span>", L">" + newName + L"</span>", body, false);
    // Every reference into the old pictures folder names the new one: read as references are
    // read (those of pages written before names were encoded among them), written as they are
    // written.
    const CString oldFiles = aOldName + L"_files";
    const CString newFiles = aNewName + L"_files";
    const std::wstring src = L"src=\"";
    for (std::size_t at = page.find(src); at != std::wstring::npos; at = page.find(src, at))
    {
        const std::size_t from = at + src.size();
        const std::size_t quote = page.find(L'"', from);
        // A src value without a closing quote ends the pass; the rest of the page is kept
        // unchanged.
        if (quote == std::wstring::npos)
            break;
        const CString                          written(page.substr(from, quote - from));
        const std::optional<SPictureReference> reference = ReadPictureReference(written);
        // The second test compares the undecoded text, for names written unencoded: a raw
        // "A%20B_files/" would decode to "A B_files" and fail the first test.
        const bool ours = reference && (reference->filesFolder == oldFiles ||
                                        UnescapeHtml(written).Left(oldFiles.GetLength() + 1) == oldFiles + L"/");
        const std::wstring value = ours ? EscapeHtml(PictureReference(newFiles, reference->file)).str() : written.str();
        page.replace(from, quote - from, value);
        // Continues behind the value just written, so no reference is handled twice.
        at = from + value.size();
    }

    // The page at aFrom is left in place; a failure to write the new one shows when the file is
    // closed.
    CHtmlFile file(aTo);
    file.WriteString(CString(page));
    try
    {
        file.Close();
    }
    catch (const CFileException&)
    {
        return false;
    }
    return true;
}
} // namespace ZEBReports::Export
