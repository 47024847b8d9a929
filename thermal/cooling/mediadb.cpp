#include "thermal/cooling/mediadb.h"

#include "femfiles/xml/textvalue.h"
#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "project/records/storedvalues.h"
#include "project/records/textform.h"

#include <sstream>
#include <system_error>

namespace
{
std::vector<SMediaDatabaseEntry> EntriesOf(const CMediaList& aList)
{
    std::vector<SMediaDatabaseEntry> entries;
    for (const auto& m : aList)
        entries.push_back(MediaDatabaseEntry(*m));
    return entries;
}

CMediaList ListOf(const std::vector<SMediaDatabaseEntry>& aEntries)
{
    CMediaList list;
    for (const SMediaDatabaseEntry& e : aEntries)
        list.Add(MediumOfDatabaseEntry(e));
    return list;
}

/// Replaces aPath by aText through a temporary file; 0 when it cannot be written.
int WriteText(const std::filesystem::path& aPath, const std::string& aText)
{
    try
    {
        WriteFileReplacing(aPath, std::span(reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size()));
    }
    catch (const CException&)
    {
        return 0;
    }
    return 1;
}
} // namespace

SMediaDatabaseEntry MediaDatabaseEntry(const CCoolingMedium22& aMedium)
{
    SMediaDatabaseEntry entry;
    entry.name = aMedium.name;
    entry.note = aMedium.note;
    for (int k = 0; k < aMedium.alphas.GetSize() && k < aMedium.alphaTemperatures.GetSize(); ++k)
    {
        entry.temperatures.push_back(aMedium.alphaTemperatures[k]);
        entry.coefficients.push_back(aMedium.alphas[k]);
    }
    entry.temperature = aMedium.startTemperature;
    return entry;
}

void AssignMediaDatabaseEntry(CCoolingMedium22& aMedium, const SMediaDatabaseEntry& aEntry)
{
    aMedium.name = aEntry.name;
    aMedium.note = aEntry.note;
    aMedium.alphas.RemoveAll();
    aMedium.alphaTemperatures.RemoveAll();
    for (std::size_t k = 0; k < aEntry.temperatures.size() && k < aEntry.coefficients.size(); ++k)
    {
        aMedium.alphaTemperatures.Add(aEntry.temperatures[k]);
        aMedium.alphas.Add(aEntry.coefficients[k]);
    }
    aMedium.startTemperature = aMedium.endTemperature = aEntry.temperature;
}

std::unique_ptr<CCoolingMedium22> MediumOfDatabaseEntry(const SMediaDatabaseEntry& aEntry)
{
    auto medium = std::make_unique<CCoolingMedium22>(1);
    AssignMediaDatabaseEntry(*medium, aEntry);
    return medium;
}

CString FormatMediaNumber(double aValue)
{
    return FileLib::_bstr_t_ex(aValue).GetText();
}

std::optional<std::string> StoredEntryFault(const SMediaDatabaseEntry& aEntry)
{
    if (std::optional<std::string> fault =
            StoredTableEntryFault(aEntry.name, aEntry.note, {aEntry.temperatures, EStoredQuantity::Temperature},
                                  {aEntry.coefficients, EStoredQuantity::HeatTransferCoefficient}, "řádek tabulky"))
        return fault;
    if (std::optional<std::string> fault = StoredNumberFault(aEntry.temperature, EStoredQuantity::Temperature))
        return "teplota média: " + *fault;
    return std::nullopt;
}

bool ReadMediaDatabaseEntries(const std::filesystem::path& aFolder, std::vector<SMediaDatabaseEntry>& aEntries,
                              CString* aWhy)
{
    const std::optional<std::string> text = ReadFileText(aFolder / kMediaDatabaseFile, aWhy);
    return text && ReadMediaDatabaseText(aFolder, *text, aEntries, aWhy);
}

bool ReadMediaDatabaseText(const std::filesystem::path& aFolder, std::string_view aText,
                           std::vector<SMediaDatabaseEntry>& aEntries, CString* aWhy)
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
        if (!ReadDatabaseText(aText, aFolder / kMediaSchemaFile, "mediumDatabase", "medium", kMediaDatabaseVersion,
                              "databáze ochlazovacích médií", document, why))
            return refused(why);
        std::vector<SMediaDatabaseEntry> entries;
        for (const CXmlNode& node : document.GetDocumentElement().SelectNodes("medium"))
        {
            // Note lines read back as written, blanks at their ends too; names as well, which
            // the program takes without those blanks (the database's state trims them).
            SMediaDatabaseEntry e;
            e.name = node.SelectSingleNode("name").GetTextAsWritten();
            const std::vector<CXmlNode> lines = node.SelectSingleNode("notice").SelectNodes("line");
            for (std::size_t k = 0; k < lines.size(); ++k)
            {
                e.note += lines[k].GetTextAsWritten();
                if (k + 1 < lines.size())
                    e.note += L"\r\n";
            }
            const std::string title = StoredEntryTitle(entries.size() + 1, e.name);
            // "INF" and "NaN" pass the schema; no medium can use them. The first number that is
            // none goes into aWhy.
            std::string notANumber;
            const auto  number = [&](const std::optional<CString>& aText, const std::string& aWhat) {
                const std::optional<double> value = ParseStoredNumber(aText ? aText->ToUtf8() : std::string(), why);
                if (!value && notANumber.empty())
                    notANumber = title + ", " + aWhat + ": " + why + ".";
                return value.value_or(0.0);
            };
            for (const CXmlNode& point : node.SelectSingleNode("points").SelectNodes("point"))
            {
                const std::string row = std::to_string(e.temperatures.size() + 1) + ". řádek tabulky";
                e.temperatures.push_back(number(point.GetAttribute("temperature"), row + ", teplota"));
                e.coefficients.push_back(number(point.GetAttribute("alpha"), row + ", součinitel"));
            }
            const CString init = FirstChildText(node.SelectSingleNode("initTemp"));
            e.temperature = init.IsEmpty() ? 20.0 : number(init, "teplota média");
            if (!notANumber.empty())
                return refused(notANumber);
            if (const std::optional<std::string> fault = StoredEntryFault(e))
                return refused(title + ": " + *fault + ".");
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

std::string MediaDatabaseXmlText(const std::vector<SMediaDatabaseEntry>& aEntries)
{
    CXmlDocument document;
    CXmlNode     root = document.CreateDocumentElement("mediumDatabase");
    root.SetAttribute("xmlns:xsi", L"http://www.w3.org/2001/XMLSchema-instance");
    root.SetAttribute("xsi:noNamespaceSchemaLocation", L"media.xsd");
    root.SetAttribute("version", CString::FromUtf8(kMediaDatabaseVersion));
    for (const SMediaDatabaseEntry& e : aEntries)
    {
        CXmlNode medium = root.AppendElement("medium");
        medium.AppendElement("name").SetText(e.name);
        CXmlNode notice = medium.AppendElement("notice");
        for (const CString& line : SplitNoteLines(e.note))
            notice.AppendElement("line").SetText(line);
        CXmlNode points = medium.AppendElement("points");
        for (std::size_t k = 0; k < e.temperatures.size() && k < e.coefficients.size(); ++k)
        {
            CXmlNode point = points.AppendElement("point");
            point.SetAttribute("temperature", FormatMediaNumber(e.temperatures[k]));
            point.SetAttribute("alpha", FormatMediaNumber(e.coefficients[k]));
        }
        medium.AppendElement("initTemp").SetText(FormatMediaNumber(e.temperature));
    }
    return document.SaveXml(true);
}

bool ReadMediaTextEntries(const std::filesystem::path& aFolder, std::vector<SMediaDatabaseEntry>& aEntries,
                          CString* aWhy)
{
    const std::optional<std::string> text = ReadFileText(aFolder / kMediaTextFile, aWhy);
    return text && ReadMediaTextOfText(*text, aEntries, aWhy);
}

bool ReadMediaTextOfText(std::string_view aText, std::vector<SMediaDatabaseEntry>& aEntries, CString* aWhy)
{
    std::istringstream               in{std::string(aText), std::ios::binary};
    CTextFormReader                  reader(in);
    std::vector<SMediaDatabaseEntry> entries;
    try
    {
        while (!reader.AtEnd())
        {
            CCoolingMedium22 medium(1);
            medium.ReadText(reader);
            entries.push_back(MediaDatabaseEntry(medium));
            if (const std::optional<std::string> fault = StoredEntryFault(entries.back()))
                throw CTextFormError(StoredEntryTitle(entries.size(), medium.name) + ": " + *fault + ".");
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

std::string MediaTextOfEntries(const std::vector<SMediaDatabaseEntry>& aEntries)
{
    std::ostringstream out(std::ios::binary);
    for (const SMediaDatabaseEntry& e : aEntries)
        MediumOfDatabaseEntry(e)->WriteText(out);
    return out.str();
}

int LoadMediaDatabase(const std::filesystem::path& aFolder, CMediaList& aList)
{
    std::vector<SMediaDatabaseEntry> entries;
    if (!ReadMediaDatabaseEntries(aFolder, entries))
        return 0;
    aList = ListOf(entries);
    return 1;
}

std::string MediaDatabaseXmlText(const CMediaList& aList)
{
    return MediaDatabaseXmlText(EntriesOf(aList));
}

int SaveMediaDatabase(const std::filesystem::path& aFolder, const CMediaList& aList)
{
    std::string text;
    try
    {
        text = MediaDatabaseXmlText(aList);
    }
    catch (const CException&)
    {
        return 0;
    }
    return WriteText(aFolder / kMediaDatabaseFile, text) ? 1 : 0;
}

int LoadMediaText(const std::filesystem::path& aFolder, CMediaList& aList)
{
    std::vector<SMediaDatabaseEntry> entries;
    if (!ReadMediaTextEntries(aFolder, entries))
        return 0;
    aList = ListOf(entries);
    return 1;
}

std::string MediaText(const CMediaList& aList)
{
    return MediaTextOfEntries(EntriesOf(aList));
}
