#include "app/core/curvedatabase.h"

#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "platform/exceptions.h"
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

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

constexpr std::string_view kMarkStart = "<?kalorix-database ";

/// The mark of the database that the text aXml says it holds, read from its prolog (before the
/// root element); empty when it has none.
std::string DatabaseMark(std::string_view aXml)
{
    const std::size_t root = aXml.find("<curveDatabase");
    const std::size_t start = aXml.substr(0, root).find(kMarkStart);
    if (start == std::string_view::npos)
        return {};
    const std::size_t from = start + kMarkStart.size();
    const std::size_t end = aXml.find("?>", from);
    if (end == std::string_view::npos)
        return {};
    std::string mark(aXml.substr(from, end - from));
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

std::filesystem::path CCurveDatabaseWriteLock::PathOf(const std::filesystem::path& aFolder,
                                                      const SCurveDatabaseFiles& aFiles)
{
    return aFolder / (std::string(aFiles.xmlFile) + ".lock");
}

CCurveDatabaseWriteLock::~CCurveDatabaseWriteLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CCurveDatabaseWriteLock::Take(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                   std::chrono::milliseconds aWait, CString& aWhy)
{
    const std::filesystem::path path = PathOf(aFolder, aFiles);
    constexpr int               kFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    // Made by the first writer, for every user who shares the folder (the umask aside); a
    // network file system locks exclusively only a descriptor that may write.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    if (fd >= 0)
        ::fchmod(fd, 0666);
    else if (errno == EEXIST)
    {
        fd = ::open(path.c_str(), O_RDWR | kFlags);
        if (fd < 0)
            fd = ::open(path.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0)
        return true;
    m_fd = fd;
    const auto until = std::chrono::steady_clock::now() + aWait;
    for (;;)
    {
        const FileLockOutcome outcome = LockFile(m_fd, FileLock::Exclusive);
        if (outcome != FileLockOutcome::InUse)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    aWhy = CString::FromUtf8("Databázi právě zapisuje jiný program nebo jiné spuštění programu Kalorix (zámek " +
                             path.string() + "). Změny zůstávají v programu a uloží se příště.");
    return false;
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
                std::string(kMarkStart) + aFiles.databaseMark + "?>\n");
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
        CXmlSchema schema;
        if (!schema.Load(aFolder / kCurveSchemaFile))
            return refused("Schéma " + (aFolder / kCurveSchemaFile).string() + " nelze načíst: " + schema.GetError());
        const std::vector<std::uint8_t> bytes = ReadFileBytes(aFolder / aFiles.xmlFile);
        const std::string_view          xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (xml.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return refused("Soubor je prázdný.");
        CXmlDocument document;
        if (!document.LoadXml(xml))
            return refused("Soubor není platné XML: " + document.GetError());
        const CXmlNode root = document.GetDocumentElement();
        if (!root || root.GetName() != CString(L"curveDatabase"))
            return refused("Soubor není databáze křivek.");
        // A later version may hold what this one cannot write back: such a file is not read.
        const std::optional<CString> version = root.GetAttribute("version");
        if (version && *version != CString::FromUtf8(kCurveDatabaseVersion))
            return refused("Soubor zapsala jiná verze programu (verze databáze " + version->ToUtf8() +
                           "); tato verze zná jen verzi " + kCurveDatabaseVersion + ".");
        std::vector<std::string> errors;
        if (!schema.Validate(document, &errors))
            return refused("Soubor neodpovídá schématu " + std::string(kCurveSchemaFile) +
                           (errors.empty() ? std::string(".") : ": " + errors.front()));
        const std::string mark = DatabaseMark(xml);
        if (!mark.empty() && mark != aFiles.databaseMark)
            return refused("Soubor obsahuje jinou databázi („" + mark + "“), ne „" + aFiles.databaseMark + "“.");

        std::vector<SCurveDatabaseEntry> entries;
        for (const CXmlNode& node : root.SelectNodes("curve"))
        {
            // Names and note lines read back as written, blanks at their ends too: the
            // program compares what it wrote with what the file holds before each write.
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
    if (!WriteCurveDatabaseBytes(aFolder / aFiles.xmlFile, text))
        return false;
    std::error_code ec;
    std::filesystem::remove(aFolder / aFiles.legacyFile, ec);
    return true;
}

SFallbackSaveResult SaveCurveDatabaseFiles(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                           const std::vector<SCurveDatabaseEntry>& aEntries,
                                           std::function<std::string()> aLegacyText, bool aXmlBlocked,
                                           bool aLegacyBlocked)
{
    SFallbackSave save;
    save.mainPath = aFolder / aFiles.xmlFile;
    save.mainText = [&aFiles, &aEntries] { return CurveDatabaseXmlText(aFiles, aEntries); };
    save.mainReads = [&] {
        std::vector<SCurveDatabaseEntry> read;
        return ReadCurveDatabaseXmlEntries(aFolder, aFiles, read);
    };
    save.mainBlocked = aXmlBlocked;
    save.fallbackPath = aFolder / aFiles.legacyFile;
    save.fallbackText = std::move(aLegacyText);
    save.fallbackBlocked = aLegacyBlocked;
    return SaveWithFallback(save);
}
