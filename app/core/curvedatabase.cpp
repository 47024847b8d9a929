#include "app/core/curvedatabase.h"

#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "project/records/textform.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>

namespace
{
/// An xs:double attribute as a finite number; nothing when it is missing, not a number or not
/// finite ("INF" and "NaN" pass the schema but no curve can use them).
std::optional<double> ReadFiniteNumber(const CXmlNode& aPoint, const char* aName)
{
    const std::optional<CString> text = aPoint.GetAttribute(aName);
    if (!text)
        return std::nullopt;
    std::string s = text->ToUtf8();
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    const std::size_t last = s.find_last_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    s = s.substr(first, last - first + 1);
    const char* begin = s.data();
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, s.data() + s.size(), value);
    if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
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
    std::string mark = marks.front().ToUtf8();
    // XML white space before the "?>" is part of the data, not of the name.
    while (!mark.empty() && (mark.back() == ' ' || mark.back() == '\t' || mark.back() == '\r' || mark.back() == '\n'))
        mark.pop_back();
    return mark;
}
} // namespace

std::string FormatCurveNumber(double aValue)
{
    char       buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::scientific, 15);
    std::string text(buffer, result.ptr);
    // The exponent gets three digits at least, as the file format has always had them.
    const std::size_t e = text.find('e');
    if (e != std::string::npos && e + 2 < text.size())
    {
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
        CXmlNode notice = curve.AppendElement("notice");
        for (const CString& line : SplitNoteLines(e.note))
            notice.AppendElement("line").SetText(line);
        CXmlNode points = curve.AppendElement("points");
        for (std::size_t i = 0; i < e.times.size() && i < e.temperatures.size(); ++i)
        {
            if (!std::isfinite(e.times[i]) || !std::isfinite(e.temperatures[i]))
                continue;
            CXmlNode point = points.AppendElement("point");
            point.SetAttribute("time", CString::FromUtf8(FormatCurveNumber(e.times[i])));
            point.SetAttribute("temperature", CString::FromUtf8(FormatCurveNumber(e.temperatures[i])));
        }
    }
    // The mark goes after the declaration, before the root element.
    std::string       text = document.SaveXml(false);
    const std::size_t prolog = text.find("?>\n");
    text.insert(prolog == std::string::npos ? 0 : prolog + 3,
                "<?" + std::string(kMarkTarget) + " " + aFiles.databaseMark + "?>\n");
    return text;
}

bool ReadCurveDatabaseXmlEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                 std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy)
{
    const auto refused = [aWhy](const std::string& aReason) {
        if (aWhy)
            *aWhy = CString::FromUtf8(aReason);
        return false;
    };
    try
    {
        CXmlDocument document;
        std::string  why;
        if (!ReadDatabaseDocument(aFolder / aFiles.xmlFile, aFolder / kCurveSchemaFile, "curveDatabase",
                                  kCurveDatabaseVersion, "databáze křivek", document, why))
            return refused(why);
        const CXmlNode root = document.GetDocumentElement();
        const std::string mark = DatabaseMark(document);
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
            for (std::size_t k = 0; k < lines.size(); ++k)
            {
                e.note += lines[k].GetTextAsWritten();
                if (k + 1 < lines.size())
                    e.note += L"\r\n";
            }
            for (const CXmlNode& point : node.SelectSingleNode("points").SelectNodes("point"))
            {
                const std::optional<double> t = ReadFiniteNumber(point, "time");
                const std::optional<double> T = ReadFiniteNumber(point, "temperature");
                if (!t || !T)
                    return refused("Křivka „" + e.name.ToUtf8() + "“ má bod, jehož čas nebo teplota není konečné číslo.");
                e.times.push_back(*t);
                e.temperatures.push_back(*T);
            }
            entries.push_back(std::move(e));
        }
        aEntries = std::move(entries);
        return true;
    }
    catch (const CException& e)
    {
        return refused(FailureReason(e));
    }
}

bool WriteCurveDatabaseBytes(const std::filesystem::path& aPath, const std::string& aText)
{
    try
    {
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
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadFileBytes(aFolder / aFiles.legacyFile);
    }
    catch (const CException& e)
    {
        if (aWhy)
            *aWhy = CString::FromUtf8(FailureReason(e));
        return false;
    }
    std::istringstream               in(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    CTextFormReader                  reader(in);
    std::vector<SCurveDatabaseEntry> entries;
    try
    {
        while (!reader.AtEnd())
        {
            CPointCurve curve;
            curve.ReadText(reader);
            entries.push_back(ToCurveDatabaseEntry(curve));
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
