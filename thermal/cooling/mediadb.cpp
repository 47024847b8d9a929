#include "thermal/cooling/mediadb.h"

#include "femfiles/xml/textvalue.h"
#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "platform/exceptions.h"
#include "platform/fallbacksave.h"
#include "platform/file.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace
{
constexpr const char* kDataFile = "media_cz.xmed";
constexpr const char* kSchemaFile = "media.xsd";
constexpr const char* kTextFile = "media.med";

CString FormatNumber(double aValue)
{
    return FileLib::_bstr_t_ex(aValue).GetText();
}
} // namespace

int LoadMediaDatabase(const std::filesystem::path& aFolder, CMediaList& aList)
{
    try
    {
        CXmlSchema schema;
        if (!schema.Load(aFolder / kSchemaFile))
            return 0;
        CXmlDocument document;
        if (!document.Load(aFolder / kDataFile) || !schema.Validate(document))
            return 0;
        const CXmlNode root = document.GetDocumentElement();
        if (!root || root.GetName() != CString(L"mediumDatabase"))
            return 0;

        CMediaList media;
        for (const CXmlNode& node : root.SelectNodes("medium"))
        {
            auto m = std::make_unique<CCoolingMedium22>(1);
            m->name = FirstChildText(node.SelectSingleNode("name"));
            CString note;
            const std::vector<CXmlNode> lines = node.SelectSingleNode("notice").SelectNodes("line");
            for (size_t k = 0; k < lines.size(); ++k)
            {
                note += FirstChildText(lines[k]);
                if (k + 1 < lines.size())
                    note += L"\r\n";
            }
            m->note = note;
            m->alphas.RemoveAll();
            m->alphaTemperatures.RemoveAll();
            for (const CXmlNode& point : node.SelectSingleNode("points").SelectNodes("point"))
            {
                m->alphaTemperatures.Add(FileLib::_bstr_t_ex(point.GetAttribute("temperature")).ToDouble());
                m->alphas.Add(FileLib::_bstr_t_ex(point.GetAttribute("alpha")).ToDouble());
            }
            const CString init = FirstChildText(node.SelectSingleNode("initTemp"));
            m->startTemperature = m->endTemperature = init.IsEmpty() ? 20.0 : FileLib::_bstr_t_ex(init).ToDouble();
            media.Add(std::move(m));
        }
        aList = std::move(media);
        return 1;
    }
    catch (const CException&)
    {
        return 0;
    }
}

std::string MediaDatabaseXmlText(const CMediaList& aList)
{
    CXmlDocument document;
    CXmlNode     root = document.CreateDocumentElement("mediumDatabase");
    root.SetAttribute("xmlns:xsi", L"http://www.w3.org/2001/XMLSchema-instance");
    root.SetAttribute("xsi:noNamespaceSchemaLocation", L"media.xsd");
    root.SetAttribute("version", L"1.0");
    for (const auto& m : aList)
    {
        CXmlNode medium = root.AppendElement("medium");
        medium.AppendElement("name").SetText(m->name);
        CXmlNode notice = medium.AppendElement("notice");
        for (const CString& line : SplitNoteLines(m->note))
            notice.AppendElement("line").SetText(line);
        CXmlNode points = medium.AppendElement("points");
        for (int k = 0; k < m->alphas.GetSize() && k < m->alphaTemperatures.GetSize(); ++k)
        {
            CXmlNode point = points.AppendElement("point");
            point.SetAttribute("temperature", FormatNumber(m->alphaTemperatures[k]));
            point.SetAttribute("alpha", FormatNumber(m->alphas[k]));
        }
        medium.AppendElement("initTemp").SetText(FormatNumber(m->startTemperature));
    }
    return document.SaveXml(true);
}

int SaveMediaDatabase(const std::filesystem::path& aFolder, const CMediaList& aList)
{
    try
    {
        const std::string text = MediaDatabaseXmlText(aList);
        WriteFileReplacing(aFolder / kDataFile,
                           std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    catch (const CException&)
    {
        return 0;
    }
    std::error_code ec;
    std::filesystem::remove(aFolder / kTextFile, ec);
    return 1;
}

int LoadMediaText(const std::filesystem::path& aFolder, CMediaList& aList)
{
    std::ifstream in(aFolder / kTextFile, std::ios::binary);
    if (!in)
        return 0;
    CMediaList media;
    for (;;)
    {
        auto m = std::make_unique<CCoolingMedium22>(1);
        if (!m->ReadText(in))
            break;
        media.Add(std::move(m));
    }
    aList = std::move(media);
    return 1;
}

std::string MediaText(const CMediaList& aList)
{
    std::ostringstream out(std::ios::binary);
    for (const auto& m : aList)
        m->WriteText(out);
    return out.str();
}

int SaveMediaText(const std::filesystem::path& aFolder, const CMediaList& aList)
{
    const std::string text = MediaText(aList);
    try
    {
        WriteFileReplacing(aFolder / kTextFile,
                           std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    catch (const CFileException&)
    {
        return 0;
    }
    return 1;
}

int CMediaDatabase::Load(int* aMessageId)
{
    if (aMessageId)
        *aMessageId = 0;
    std::error_code ec;
    m_xmlBlocked = false;
    m_textBlocked = false;
    if (LoadMediaDatabase(m_folder, m_media))
        return 1;
    m_xmlBlocked = std::filesystem::exists(m_folder / kDataFile, ec);
    if (LoadMediaText(m_folder, m_media))
        return 1;
    m_textBlocked = std::filesystem::exists(m_folder / kTextFile, ec);
    m_media.RemoveAll();
    if (aMessageId)
        *aMessageId = kMediaMsgNotFound;
    return 0;
}

int CMediaDatabase::Save(int* aMessageId, CString* aReason)
{
    if (aMessageId)
        *aMessageId = 0;
    SFallbackSave save;
    save.mainPath = m_folder / kDataFile;
    save.mainText = [this] { return MediaDatabaseXmlText(m_media); };
    save.mainReads = [this] {
        CMediaList read;
        return LoadMediaDatabase(m_folder, read) != 0;
    };
    save.mainBlocked = m_xmlBlocked;
    save.fallbackPath = m_folder / kTextFile;
    save.fallbackText = [this] { return MediaText(m_media); };
    save.fallbackBlocked = m_textBlocked;
    const SFallbackSaveResult result = SaveWithFallback(save);
    if (result.ok)
    {
        m_textBlocked = false;  // gone, or just written
        return 1;
    }
    if (aMessageId)
        *aMessageId = kMediaMsgCannotOpen;
    if (aReason)
    {
        // The message names no file: the reason does.
        *aReason = CString::FromUtf8(result.failedPath.string());
        if (!result.reason.IsEmpty())
            *aReason += L": " + result.reason;
    }
    return 0;
}
