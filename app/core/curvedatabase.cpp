/*
 * Turns lists of curve entries into the two stored forms of a curve database, XML and plain text,
 * and reads them back. Each form has a function that works on text alone; the folder functions add
 * only reading or writing the file around it. Both readers collect entries in a local list and
 * move it to the caller's after the last one has passed, so a refusal halfway changes nothing.
 * Both writers build the whole text before any file is touched. Failures come back as false, the
 * readers adding a reason in the user's language.
 */
#include "app/core/curvedatabase.h"

#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "project/records/storedvalues.h"
#include "project/records/textform.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>

namespace
{
/// An xs:double attribute as the number it stands for (ParseStoredNumber); nothing, with
/// aWhy, when it is missing or no number the program holds ("INF" and "NaN" pass the schema).
std::optional<double> ReadNumberAttribute(const CXmlNode& aPoint, const char* aName, std::string& aWhy)
{
    // A missing attribute and an unreadable number end the same way, with no value and a reason in
    // aWhy; the caller puts the curve and the point in front of it.
    const std::optional<CString> text = aPoint.GetAttribute(aName);
    if (!text)
    {
        aWhy = std::string("chybí ") + aName;
        return std::nullopt;
    }
    return ParseStoredNumber(text->ToUtf8(), aWhy);
}

/// The target of the processing instruction that marks which database a file holds.
constexpr std::string_view kMarkTarget = "kalorix-database";

/// The mark of the database that aDocument says it holds, from its prolog (before the root
/// element), as XML reads it; empty when it has none.
std::string DatabaseMark(const CXmlDocument& aDocument)
{
    const std::vector<CString> marks = aDocument.GetPrologInstructions(kMarkTarget);
    if (marks.empty())
        return {};
    // Only the first mark counts; further ones in the prolog are ignored.
    std::string mark = marks.front().ToUtf8();
    // XML white space before the "?>" is part of the data, not of the name.
    while (!mark.empty() && (mark.back() == ' ' || mark.back() == '\t' || mark.back() == '\r' || mark.back() == '\n'))
        mark.pop_back();
    return mark;
}
} // namespace

// std::to_chars does not look at the locale, so the decimal separator is a point whatever the
// user's settings are.
std::string FormatCurveNumber(double aValue)
{
    // The longest finite result has 23 characters (sign, digit, point, 15 decimals, "e", exponent
    // sign, three digits), so the conversion cannot run out of room and its error code is not
    // looked at.
    char       buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::scientific, 15);
    std::string text(buffer, result.ptr);
    // The exponent gets three digits at least, as the file format has always had them.
    const std::size_t e = text.find('e');
    // Infinity and NaN are written without an "e" and pass through unpadded.
    if (e != std::string::npos && e + 2 < text.size())
    {
        // The exponent's digits start two places after the "e", behind its sign. For 0.05 the text
        // is 5.000000000000000e-02: "e" at 17, length 21, so 2 digits, and one zero goes in at 19,
        // giving e-002.
        const std::size_t digits = text.size() - (e + 2);
        if (digits < 3)
            text.insert(e + 2, 3 - digits, '0');
    }
    return text;
}

SCurveDatabaseEntry ToCurveDatabaseEntry(const CPointCurve& aCurve)
{
    SCurveDatabaseEntry entry;
    entry.name = aCurve.name;
    entry.note = aCurve.note;
    // Points are pairs, so the shorter array decides: three times with two temperatures give two
    // points.
    const int n = std::min(aCurve.times.GetSize(), aCurve.temperatures.GetSize());
    for (int i = 0; i < n; ++i)
    {
        entry.times.push_back(aCurve.times[i]);
        entry.temperatures.push_back(aCurve.temperatures[i]);
    }
    return entry;
}

std::string CurveDatabaseXmlText(const SCurveDatabaseFiles& aFiles, const std::vector<SCurveDatabaseEntry>& aEntries)
{
    CXmlDocument document;
    CXmlNode     root = document.CreateDocumentElement("curveDatabase");
    root.SetAttribute("xmlns:xsi", L"http://www.w3.org/2001/XMLSchema-instance");
    root.SetAttribute("xsi:noNamespaceSchemaLocation", L"curve.xsd");
    root.SetAttribute("version", CString::FromUtf8(kCurveDatabaseVersion));
    for (const SCurveDatabaseEntry& e : aEntries)
    {
        CXmlNode curve = root.AppendElement("curve");
        curve.AppendElement("name").SetText(e.name);
        // The notice and points elements are written even when they stay empty, because the reader
        // looks them up without testing whether they exist.
        CXmlNode notice = curve.AppendElement("notice");
        for (const CString& line : SplitNoteLines(e.note))
            notice.AppendElement("line").SetText(line);
        CXmlNode points = curve.AppendElement("points");
        for (std::size_t i = 0; i < e.times.size() && i < e.temperatures.size(); ++i)
        {
            CXmlNode point = points.AppendElement("point");
            point.SetAttribute("time", CString::FromUtf8(FormatCurveNumber(e.times[i])));
            point.SetAttribute("temperature", CString::FromUtf8(FormatCurveNumber(e.temperatures[i])));
        }
    }
    // The mark goes after the declaration, before the root element.
    std::string       text = document.SaveXml(false);
    const std::size_t prolog = text.find("?>\n");
    // The 3 is the length of "?>" with its line break, so the mark starts on the line below the
    // declaration. When that sequence is not found, the mark becomes the start of the text.
    text.insert(prolog == std::string::npos ? 0 : prolog + 3,
                "<?" + std::string(kMarkTarget) + " " + aFiles.databaseMark + "?>\n");
    return text;
}

bool ReadCurveDatabaseXmlEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                 std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy)
{
    const std::optional<std::string> text = ReadFileText(aFolder / aFiles.xmlFile, aWhy);
    // A file that could not be read ends here, before any parsing.
    return text && ReadCurveDatabaseXmlText(aFolder, aFiles, *text, aEntries, aWhy);
}

bool ReadCurveDatabaseXmlText(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                              std::string_view aText, std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy)
{
    // Every refusal leaves through this helper, which copes with a null aWhy and returns false so
    // that callers can return its result directly.
    const auto refused = [aWhy](const std::string& aReason) {
        if (aWhy)
            *aWhy = CString::FromUtf8(aReason);
        return false;
    };
    try
    {
        CXmlDocument document;
        std::string  why;
        // This has to come first: the lookups below take the elements of a curve for granted and
        // rest on the schema check made here.
        if (!ReadDatabaseText(aText, aFolder / kCurveSchemaFile, "curveDatabase", "curve", kCurveDatabaseVersion,
                              "databáze křivek", document, why))
            return refused(why);
        const CXmlNode root = document.GetDocumentElement();
        const std::string mark = DatabaseMark(document);
        // The comparison is exact, including upper and lower case.
        if (!mark.empty() && mark != aFiles.databaseMark)
            return refused("Soubor obsahuje jinou databázi („" + mark + "“), ne „" + aFiles.databaseMark + "“.");

        std::vector<SCurveDatabaseEntry> entries;
        for (const CXmlNode& node : root.SelectNodes("curve"))
        {
            // Note lines read back as written, blanks at their ends too; names as well, which
            // the program takes without those blanks (the database's state trims them).
            SCurveDatabaseEntry e;
            e.name = node.SelectSingleNode("name").GetTextAsWritten();
            const std::vector<CXmlNode> lines = node.SelectSingleNode("notice").SelectNodes("line");
            // The line break goes between lines and not after the last: "a" and "b" give "a", CR
            // LF, "b", and a notice without lines gives an empty note.
            for (std::size_t k = 0; k < lines.size(); ++k)
            {
                e.note += lines[k].GetTextAsWritten();
                if (k + 1 < lines.size())
                    e.note += L"\r\n";
            }
            // The entry is not in the list yet, hence the + 1: the first curve is reported as
            // number 1.
            const std::string title = StoredEntryTitle(entries.size() + 1, e.name);
            for (const CXmlNode& point : node.SelectSingleNode("points").SelectNodes("point"))
            {
                // Counted the same way: with two points already taken, a fault is reported at "3.
                // bod".
                const std::string at = std::to_string(e.times.size() + 1) + ". bod";
                const std::optional<double> t = ReadNumberAttribute(point, "time", why);
                if (!t)
                    return refused(title + ", " + at + ", čas: " + why + ".");
                const std::optional<double> T = ReadNumberAttribute(point, "temperature", why);
                if (!T)
                    return refused(title + ", " + at + ", teplota: " + why + ".");
                // Both numbers are stored only after both were read, which keeps the two lists
                // equally long.
                e.times.push_back(*t);
                e.temperatures.push_back(*T);
            }
            if (const std::optional<std::string> fault = StoredEntryFault(e))
                return refused(title + ": " + *fault + ".");
            entries.push_back(std::move(e));
        }
        aEntries = std::move(entries);
        return true;
    }
    catch (const CException& e)
    {
        // Only CException becomes a refusal; an exception of another type goes on to the caller.
        return refused(FailureReason(e));
    }
}

bool WriteCurveDatabaseBytes(const std::filesystem::path& aPath, const std::string& aText)
{
    try
    {
        // The span views aText's own bytes and takes the length from the string, so the content is
        // written byte for byte.
        WriteFileReplacing(aPath, std::span(reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size()));
    }
    catch (const CException&)
    {
        return false;
    }
    return true;
}

bool WriteCurveDatabaseXmlEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                  const std::vector<SCurveDatabaseEntry>& aEntries)
{
    std::string text;
    try
    {
        // A failure while building the text returns before the file on disk is touched.
        text = CurveDatabaseXmlText(aFiles, aEntries);
    }
    catch (const CException&)
    {
        return false;
    }
    return WriteCurveDatabaseBytes(aFolder / aFiles.xmlFile, text);
}

bool ReadCurveDatabaseLegacyEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                    std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy)
{
    const std::optional<std::string> text = ReadFileText(aFolder / aFiles.legacyFile, aWhy);
    return text && ReadCurveDatabaseLegacyText(*text, aEntries, aWhy);
}

bool ReadCurveDatabaseLegacyText(std::string_view aText, std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy)
{
    std::istringstream               in{std::string(aText), std::ios::binary};
    CTextFormReader                  reader(in);
    std::vector<SCurveDatabaseEntry> entries;
    try
    {
        // Text that is at its end from the start gives an empty list and counts as read.
        while (!reader.AtEnd())
        {
            CPointCurve curve;
            curve.ReadText(reader);
            entries.push_back(ToCurveDatabaseEntry(curve));
            // Here the entry is already in the list, so its size is the 1-based number without the
            // + 1 of the XML reader. The throw lands in the handler below, which thus reports
            // malformed text and unstorable entries alike.
            if (const std::optional<std::string> fault = StoredEntryFault(entries.back()))
                throw CTextFormError(StoredEntryTitle(entries.size(), curve.name) + ": " + *fault + ".");
        }
    }
    catch (const CTextFormError& e)
    {
        if (aWhy)
            *aWhy = CString::FromUtf8(e.what());
        return false;
    }
    aEntries = std::move(entries);
    return true;
}

std::string CurveDatabaseLegacyEntriesText(const std::vector<SCurveDatabaseEntry>& aEntries)
{
    std::ostringstream out(std::ios::binary);
    for (std::size_t i = 0; i < aEntries.size(); ++i)
    {
        // A fresh record for each entry, since the points are appended and would otherwise pile up
        // from one curve to the next.
        CPointCurve curve;
        curve.name = aEntries[i].name;
        curve.note = aEntries[i].note;
        for (std::size_t k = 0; k < aEntries[i].times.size() && k < aEntries[i].temperatures.size(); ++k)
        {
            curve.times.Add(aEntries[i].times[k]);
            curve.temperatures.Add(aEntries[i].temperatures[k]);
        }
        curve.WriteText(out, static_cast<int>(i));
    }
    return out.str();
}
