/*
 * Finds importable runs in a folder, describes the selected one and turns it into a project of the
 * document. Two kinds of run are handled: flux runs, listed by their .TRA files, and forming runs,
 * listed by .ANO files that pass IsFormingRun. A change of folder or file type refills the run
 * list, then sets the default result folder, then refreshes the description, since each step uses
 * what the one before it set. The description step leaves its findings in m_run and m_record, and
 * ImportSelectedRun then loads the run's contents into the same two. RunImportCommand drives a
 * whole import and touches the document and settings only after the dialog has succeeded.
 */
#include "app/core/dlgimport.h"

#include "app/core/appsettings.h"
#include "femfiles/recordfile.h"
#include "femfiles/xml/analysis.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/fem2d/runimport.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <istream>
#include <memory>
#include <new>

namespace
{
constexpr std::uint32_t kReadError = 3394;

/// aFolder with a trailing separator.
std::filesystem::path asFolder(const std::filesystem::path& aFolder)
{
    // An empty path stays empty, because refillRunList takes an empty folder as nothing to list.
    if (aFolder.empty())
        return aFolder;
    // Appending an empty name adds only the separator: "a/b" becomes "a/b/", while "a/b/" has no
    // filename part and is returned as it is.
    return aFolder.has_filename() ? aFolder / "" : aFolder;
}

std::string upper(std::string aText)
{
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (char& c : aText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return aText;
}

/// Titles of the files of aFolder whose extension is aExtension in any case, sorted so that
/// the list does not depend on the order of the folder.
std::vector<std::string> titlesWithExtension(const std::filesystem::path& aFolder, const std::string& aExtension)
{
    std::vector<std::string> titles;
    std::error_code          ec;
    // The error_code forms keep a folder that cannot be read from throwing; the list then holds
    // only what was gathered before the error.
    for (std::filesystem::directory_iterator it(aFolder, ec), end; !ec && it != end; it.increment(ec))
    {
        // Kept apart from ec so that one entry whose type cannot be found out is skipped without
        // ending the loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::filesystem::path& path = it->path();
        // aExtension must be given in upper case with its dot, as only the file's side is
        // converted. Only the last extension counts: "a.b.tra" matches ".TRA" and gives the title
        // "a.b".
        if (upper(path.extension().string()) == aExtension)
            titles.push_back(path.stem().string());
    }
    std::sort(titles.begin(), titles.end());
    return titles;
}

CString formatted(std::uint32_t aId, int aValue)
{
    return FormatPromptText(aId, {CString::FromUtf8(std::to_string(aValue))});
}

std::int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
} // namespace

// True when the file holds nothing but letters, digits, line ends, spaces and # + , - .
// characters. One other byte, even a tab, makes it false, as does a file that cannot be opened; an
// empty file gives true.
bool CDlgImport::IsPlainTextFile(const std::filesystem::path& aPath)
{
    std::unique_ptr<std::istream> file;
    try
    {
        file = OpenFileStream(aPath);
    }
    catch (const CFileException&)
    {
        return false;
    }
    std::istream& in = *file;
    char          buffer[65536];
    while (in)
    {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail state, yet gcount still
        // counts its bytes, so the tail is checked before the loop ends.
        for (std::streamsize i = 0; i < in.gcount(); ++i)
        {
            const unsigned char c = static_cast<unsigned char>(buffer[i]);
            const bool text = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\r' ||
                              c == '\n' || c == ' ' || c == '#' || c == '+' || c == ',' || c == '-' || c == '.';
            if (!text)
                return false;
        }
    }
    return true;
}

// A title is accepted only if its .ANO file is not plain text, its .ANA analysis is of one of four
// types and its .RAN file has more than one complete record. The .ANA and .RAN files are opened
// only once the earlier tests have passed.
bool CDlgImport::IsFormingRun(const std::filesystem::path& aFolder, const std::string& aTitle)
{
    // The list shows the title without its last three characters: shorter titles name nothing.
    if (aTitle.size() <= 3)
        return false;
    const std::filesystem::path ano = FileLib::FindFileNoCase(aFolder, aTitle + ".ANO");
    if (ano.empty() || IsPlainTextFile(ano))
        return false;
    const std::filesystem::path ana = FileLib::FindFileNoCase(aFolder, aTitle + ".ANA");
    if (ana.empty())
        return false;
    FileLib::CAnalysis analysis;
    analysis.Load(ana);
    const FileLib::CAnalysisOptions& o = analysis.m_options;
    if (!(o.IsType2() || o.IsType5() || o.IsType8() || o.IsType9()))
        return false;
    const std::filesystem::path ran = FileLib::FindFileNoCase(aFolder, aTitle + ".RAN");
    return !ran.empty() && FileLib::CRecordFileReader(ran).GetCompleteCount() > 1;
}

void CDlgImport::SetFileType(int aFileType)
{
    // Any value but kFlux becomes kForming, so the other methods need to tell only two cases
    // apart.
    m_fileType = aFileType == kFlux ? kFlux : kForming;
}

void CDlgImport::Initialise(const std::filesystem::path& aFolder, const std::filesystem::path& aProgramFolder)
{
    const std::filesystem::path start = aFolder.empty() ? aProgramFolder : aFolder;
    // Needed for forming runs, for which setDefaultResFolder changes nothing; for flux runs
    // SelectFolder sets the folder anew. The file type must be set before this call, as the list
    // is filled by it.
    m_resFolder = asFolder(start);
    SelectFolder(start);
}

void CDlgImport::SelectFolder(const std::filesystem::path& aFolder)
{
    m_currentFolder = asFolder(aFolder);
    refillRunList();
    setDefaultResFolder();
    refreshDescription();
}

void CDlgImport::ChangeFileType(int aFileType)
{
    SetFileType(aFileType);
    refillRunList();
    setDefaultResFolder();
    refreshDescription();
}

void CDlgImport::SelectRun(int aIndex)
{
    // An index outside the list becomes -1, no selection: the description is then empty and an
    // import returns 0.
    m_selected = aIndex >= 0 && aIndex < static_cast<int>(m_runNames.size()) ? aIndex : -1;
    setDefaultResFolder();
    refreshDescription();
}

bool CDlgImport::ChooseResFolder()
{
    // m_resFolder ends in a separator, so parent_path only strips that: "a/b/" gives "a/b", the
    // folder itself and not the one above.
    const std::optional<std::filesystem::path> chosen = Prompts().PickFolder(CString(), m_resFolder.parent_path());
    if (!chosen)
        return false;
    m_resFolder = asFolder(*chosen);
    // setDefaultResFolder is left out here, unlike in the other changes, because for a flux run it
    // would replace the folder just chosen.
    refillRunList();
    refreshDescription();
    return true;
}

// Needs a selected run, as m_selected is used as an index unchecked. Where no file matches in any
// case, the path is built from the name as spelt, so callers always get a path to try.
std::filesystem::path CDlgImport::runFile(const char* aExtension) const
{
    const std::string     name = m_runNames[static_cast<std::size_t>(m_selected)] + aExtension;
    std::filesystem::path found = FileLib::FindFileNoCase(m_currentFolder, name);
    return found.empty() ? m_currentFolder / name : found;
}

void CDlgImport::refillRunList()
{
    // Both lists are filled in step, so one index serves for the file title and the text shown.
    m_runNames.clear();
    m_runTexts.clear();
    m_selected = -1;
    if (m_currentFolder.empty())
        return;
    if (m_fileType == kFlux)
    {
        for (const std::string& title : titlesWithExtension(m_currentFolder, ".TRA"))
        {
            m_runNames.push_back(title);
            m_runTexts.push_back(CString::FromUtf8(title));
        }
    }
    else
    {
        for (const std::string& title : titlesWithExtension(m_currentFolder, ".ANO"))
            if (IsFormingRun(m_currentFolder, title))
            {
                m_runNames.push_back(title);
                // IsFormingRun has refused titles of three characters or fewer, so the length
                // cannot wrap below zero: "ABCDEFG" is shown as "ABCD".
                m_runTexts.push_back(CString::FromUtf8(title.substr(0, title.size() - 3)));
            }
    }
    if (!m_runNames.empty())
        m_selected = 0;
}

void CDlgImport::setDefaultResFolder()
{
    if (m_fileType != kFlux)
        return;
    if (m_selected < 0)
    {
        m_resFolder = m_currentFolder;
        return;
    }
    // For a flux run "X" the default is the folder "X.F2D.RES" beside it where that exists, else
    // the current folder.
    const std::filesystem::path candidate = m_currentFolder / (m_runNames[static_cast<std::size_t>(m_selected)] + ".F2D.RES");
    std::error_code             ec;
    m_resFolder = std::filesystem::is_directory(candidate, ec) ? asFolder(candidate) : m_currentFolder;
}

void CDlgImport::refreshDescription()
{
    m_description.clear();
    // Everything is reset before the selection is tested, so that nothing of the run described
    // before remains when none is selected.
    m_run = FileLib::SRunData();
    m_record.elementCount = m_record.nodeCount = m_record.stepCount = 0;
    m_record.duration = 0.0;
    if (m_selected < 0)
        return;
    if (m_fileType == kFlux)
        FileLib::ReadFluxRunInfo(runFile(".TRA"), m_resFolder, m_run);
    else
        FileLib::ReadRanRunInfo(runFile(".ANO"), m_run);
    CopyRunDescription(m_run, m_record);
    // The third line shows one less than the step count, never below zero: 11 steps give 10, and
    // both 1 and 0 give 0.
    m_description = {formatted(3241, m_record.elementCount), formatted(3242, m_record.nodeCount),
                     formatted(3243, m_record.stepCount > 0 ? m_record.stepCount - 1 : 0)};
}

int CDlgImport::ImportSelectedRun()
{
    if (m_selected < 0)
        return 0;
    try
    {
        // Contents of an earlier attempt go first, so that a repeated import does not add to them.
        EmptyRecordLists(m_record);
        m_run.ClearContents();
        if (m_fileType == kFlux)
        {
            // The import runs first and fills m_run; a run that comes out without nodes or
            // elements counts as failed too.
            if (!FileLib::ImportFluxRun(m_resFolder, runFile(".TRA"), m_run) || m_run.nodes.empty() ||
                m_run.elements.empty())
            {
                m_run.ClearContents();
                return 0;
            }
        }
        else
        {
            if (!FileLib::LoadFemRunResults(runFile(".ANO"), m_run))
            {
                m_run.ClearContents();
                Prompts().Prompt(kReadError, PromptButtons::Ok, PromptIcon::Error);
                return 0;
            }
            FileLib::ReadRunGeometry(FileLib::FindFileNoCase(m_currentFolder, m_runNames[static_cast<std::size_t>(m_selected)] + ".INP"),
                                     m_run);
        }
        MoveRunContents(m_run, m_record);
        // Works on the record, so it follows the move of the contents out of m_run. Without a
        // document a default CMetalurg stands in.
        PrepareImportedRecord(m_record, m_document ? m_document->metalurg : CMetalurg(), nowSeconds());
        return 1;
    }
    catch (const std::exception&)
    {
        // Never leave a half-filled record behind.
        EmptyRecordLists(m_record);
        m_run.ClearContents();
        Prompts().Prompt(kReadError, PromptButtons::Ok, PromptIcon::Error);
        return 0;
    }
}

bool CDlgImport::OnOk()
{
    return ImportSelectedRun() == 1;
}

// Returns 1 when a project was added, else 0 with document, settings and aFileType unchanged.
// aRunModal must return true only after a successful import, since the record is added without
// another check.
int RunImportCommand(CDurenoxDoc& aDocument, CAppSettings& aSettings, ISettingsStore& aStore, int& aFileType,
                     const std::function<bool(CDlgImport&)>& aRunModal)
{
    CDlgImport dialog;
    dialog.SetDocument(&aDocument);
    dialog.SetFileType(aFileType);
    dialog.Initialise(std::filesystem::path(aSettings.m_importsFolder.ToUtf8()),
                      std::filesystem::path(aSettings.m_programFolder.ToUtf8()));
    if (!aRunModal(dialog))
        return 0;
    aDocument.projects.Add(std::make_unique<C2DFEMProject25>(dialog.GetRecord()));
    aDocument.SetModifiedFlag(true);
    // The folder is stored for the next import, whose Initialise starts from it.
    aSettings.m_importsFolder = CString::FromUtf8(dialog.GetCurrentFolder().string());
    SaveSettings(aSettings, aStore);
    aFileType = dialog.GetFileType();
    return 1;
}
