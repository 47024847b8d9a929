#include "project/reportfolder.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "project/projectreport.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <random>
#include <ranges>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
/// The files of a report <name> in its folder are <name> and an ending: its page, its stored
/// entries, its PDF and its pictures folder.
constexpr const wchar_t* kPageEnding = L".html";
constexpr const wchar_t* kEntriesEnding = L".rep";
constexpr const wchar_t* kPdfEnding = L".pdf";
constexpr const wchar_t* kPicturesEnding = L"_files";
/// A file of a report beside its pictures folder.
struct SReportFile
{
    const wchar_t* ending;
    bool           page;  ///< the page, which Save As writes for the new name; the others it
                          ///< copies byte for byte
};
constexpr SReportFile kReportFiles[] = {{kPageEnding, true}, {kEntriesEnding, false}, {kPdfEnding, false}};

/// The report aName's file of aEnding in aFolder.
fs::path reportFile(const fs::path& aFolder, const CString& aName, const wchar_t* aEnding)
{
    return aFolder / TextPath(aName + CString(aEnding));
}
/// The owner record: the project file as "[<device>:<inode>] <absolute path>" (the path alone in
/// records written before), the mark of a project never saved, or an empty line (no owner
/// known); then a line "not [<device>:<inode>] <absolute path>" for each project file whose
/// report it is not ("not <absolute path>" in records written before).
constexpr const char* kOwnerRecord = ".kalorix-owner";
/// Folders that Save As builds a report in: the prefix and mkdtemp's six letters.
constexpr std::string_view kBuildPrefix = ".kalorix-carry-";
/// The mark that Save As leaves in a folder it builds in.
constexpr const char* kBuildMark = ".kalorix-build";
/// How the record of a project never saved begins; a project file's record is an absolute path.
constexpr std::string_view kUnsavedPrefix = "unsaved ";

/// The entries of aFolder, listed before any of them moves or goes; a folder that cannot be
/// listed clears aOk.
std::vector<fs::path> folderEntries(const fs::path& aFolder, bool& aOk)
{
    std::vector<fs::path> entries;
    std::error_code       error;
    for (fs::directory_iterator it(aFolder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error)
        aOk = false;
    return entries;
}

/// An owner record is a path or a mark and a few paths: anything longer is none the program wrote.
constexpr std::size_t kRecordLimit = 16384;

/// The owner record in aFolder: empty when there is none; nullopt when one is there that
/// cannot be read (another user's, a FIFO, a link, one too long), which protects the report as
/// another project's.
std::optional<std::string> readRecordIn(const fs::path& aFolder)
{
    try
    {
        const std::vector<std::uint8_t> bytes = ReadSmallRegularFile(OwnerRecordPath(aFolder), kRecordLimit);
        std::string                     text(bytes.begin(), bytes.end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }
    catch (const CFileException& e)
    {
        if (e.m_cause == CFileException::fileNotFound)
            return std::string();
        return std::nullopt;
    }
}

/// How a line of the record that names a project file the report is not of begins. The first
/// line names the owner as records always did (empty: none known), so a record without such
/// lines reads as before.
constexpr std::string_view kNotOwnerPrefix = "\nnot ";

/// A project file as a line of the record names it: its absolute path when it was recorded and
/// its identity on its disk, which finds the file also after it or a folder above it was renamed
/// or moved. Lines of records written before identities were kept hold the path alone.
struct SRecordedFile
{
    std::string                  path;
    std::optional<SFileIdentity> identity;
};

/// An owner record taken apart: the owner it names and the project files it excludes.
struct SOwnerRecord
{
    std::string                owner;     ///< a project file's line, a never-saved project's mark, or empty
    std::vector<SRecordedFile> excluded;  ///< project files whose report this is not
};

/// The text of a project file's line (after "not " for an excluded one): "[<device>:<inode>]
/// <path>", or the path alone. The record is anybody's file: an identity that does not read as
/// two numbers is left out and the line names its file by the path alone; a path that is not
/// absolute names no file.
SRecordedFile parseFileLine(std::string_view aText)
{
    SRecordedFile     file{std::string(aText), std::nullopt};
    const std::size_t close = aText.find("] ");
    if (!aText.starts_with('[') || close == std::string_view::npos)
        return file;
    file.path = std::string(aText.substr(close + 2));
    const std::string_view numbers = aText.substr(1, close - 1);
    const std::size_t      colon = numbers.find(':');
    if (colon == std::string_view::npos)
        return file;
    SFileIdentity identity;
    const char*   deviceEnd = numbers.data() + colon;
    const char*   inodeEnd = numbers.data() + numbers.size();
    const auto    device = std::from_chars(numbers.data(), deviceEnd, identity.device);
    const auto    inode = std::from_chars(deviceEnd + 1, inodeEnd, identity.inode);
    if (device.ec == std::errc() && device.ptr == deviceEnd && inode.ec == std::errc() && inode.ptr == inodeEnd)
        file.identity = identity;
    return file;
}

std::string fileLineText(const SRecordedFile& aFile)
{
    if (!aFile.identity)
        return aFile.path;
    return "[" + std::to_string(aFile.identity->device) + ":" + std::to_string(aFile.identity->inode) + "] " +
           aFile.path;
}

SOwnerRecord parseRecord(const std::string& aRecord)
{
    SOwnerRecord parsed;
    std::size_t  at = aRecord.find(kNotOwnerPrefix);
    parsed.owner = aRecord.substr(0, at);
    while (at != std::string::npos)
    {
        const std::size_t from = at + kNotOwnerPrefix.size();
        at = aRecord.find(kNotOwnerPrefix, from);
        parsed.excluded.push_back(parseFileLine(
            std::string_view(aRecord).substr(from, at == std::string::npos ? std::string::npos : at - from)));
    }
    return parsed;
}

std::string recordText(const SOwnerRecord& aRecord)
{
    std::string text = aRecord.owner;
    for (const SRecordedFile& excluded : aRecord.excluded)
        text += std::string(kNotOwnerPrefix) + fileLineText(excluded);
    return text;
}

/// The path a line of the record holds, as it was written (UTF-8).
fs::path recordedPath(const std::string& aLine)
{
    return fs::path(std::u8string(aLine.begin(), aLine.end()));
}

/// The project file that aOwner, an owner line, names; none for an empty line or a
/// never-saved project's mark.
std::optional<SRecordedFile> recordedProject(const std::string& aOwner)
{
    if (aOwner.empty() || aOwner.starts_with(kUnsavedPrefix))
        return std::nullopt;
    return parseFileLine(aOwner);
}

/// Whether aOwner names a project file that is gone (moved, renamed or deleted) and cannot be
/// found again: such a report counts as one without a record. An owner recorded with its
/// identity is found by it wherever it went on its disk, so it is never taken for gone. A file
/// that cannot be looked at is not gone.
bool namesGoneProject(const std::string& aOwner)
{
    const std::optional<SRecordedFile> project = recordedProject(aOwner);
    std::error_code                    error;
    return project && !project->identity &&
           fs::symlink_status(recordedPath(project->path), error).type() == fs::file_type::not_found;
}

/// Whether aRecord names no owner that is there: none, or a project file that is gone. Such a
/// report is the saved project's of its name, unless the record excludes that project's file.
bool namesNoOwner(const SOwnerRecord& aRecord)
{
    return aRecord.owner.empty() || namesGoneProject(aRecord.owner);
}

/// A project file as the record's lines find it: its path and, while it is there, its identity.
struct SProjectFile
{
    explicit SProjectFile(const fs::path& aPath) : path(aPath), identity(FileIdentity(aPath)) {}
    fs::path                     path;
    std::optional<SFileIdentity> identity;
};

/// Whether the line aLine names aProject: by its identity, or by its path (an absolute one: a
/// relative path in the record would depend on the folder the program runs in). With aEarlier
/// also a line of the identity the file had before it was saved anew.
bool namesFile(const SRecordedFile& aLine, const SProjectFile& aProject,
               const std::optional<SFileIdentity>& aEarlier = std::nullopt)
{
    if (aProject.path.empty())
        return false;
    if (aLine.identity && ((aProject.identity && *aLine.identity == *aProject.identity) ||
                           (aEarlier && *aLine.identity == *aEarlier)))
        return true;
    const fs::path recorded = recordedPath(aLine.path);
    return recorded.is_absolute() && NameOneFile(recorded, aProject.path);
}

/// Whether the owner line aOwner names aProject. A line with an identity names the file of that
/// identity (with aEarlier also the one the file had before it was saved anew) wherever it is,
/// and no other: the owner moved away leaves its old path to files that are not it. A line of
/// the path alone, written before identities were kept, names the file at that path.
bool namesOwner(const SRecordedFile& aOwner, const SProjectFile& aProject,
                const std::optional<SFileIdentity>& aEarlier = std::nullopt)
{
    if (!aOwner.identity)
        return namesFile(aOwner, aProject);
    return !aProject.path.empty() && ((aProject.identity && *aOwner.identity == *aProject.identity) ||
                                      (aEarlier && *aOwner.identity == *aEarlier));
}

/// Whether aRecord's owner is the project file aProject (namesOwner).
bool recordNames(const SOwnerRecord& aRecord, const fs::path& aProject,
                 const std::optional<SFileIdentity>& aEarlier = std::nullopt)
{
    const std::optional<SRecordedFile> owner = recordedProject(aRecord.owner);
    return owner && namesOwner(*owner, SProjectFile(aProject), aEarlier);
}

/// Whether aRecord's owner is the project file that a save in its place ended (aReplaced, none
/// when no file was there or the one there lives on under another name): by the identity it
/// was recorded with. An owner line of the path alone that named the file there took the
/// file's identity when the save was followed (FollowSavedProject); one still of the path alone
/// names a file that was not there when the save came.
bool namesReplaced(const SOwnerRecord& aRecord, const std::optional<SFileIdentity>& aReplaced)
{
    const std::optional<SRecordedFile> owner = recordedProject(aRecord.owner);
    return owner && owner->identity && aReplaced && *owner->identity == *aReplaced;
}

/// Whether aRecord's owner line names aProject by the identity it was recorded with: that file
/// made or took the report, wherever it went since, and a line that excludes its path (another
/// file's, once there) or its identity (one the disk gave it after the excluded file was
/// deleted) is not about it.
bool claimedBy(const SOwnerRecord& aRecord, const SProjectFile& aProject)
{
    const std::optional<SRecordedFile> owner = recordedProject(aRecord.owner);
    return owner && owner->identity && namesOwner(*owner, aProject);
}

/// Whether aRecord excludes the project file aProject. The file that made the report is never
/// the one excluded.
bool excludes(const SOwnerRecord& aRecord, const fs::path& aProject)
{
    const SProjectFile project(aProject);
    return !claimedBy(aRecord, project) &&
           std::any_of(aRecord.excluded.begin(), aRecord.excluded.end(),
                       [&project](const SRecordedFile& aLine) { return namesFile(aLine, project); });
}

/// aRecord without its lines that name aProject (or its identity aEarlier); true when one went.
bool dropExcluded(SOwnerRecord& aRecord, const SProjectFile& aProject,
                  const std::optional<SFileIdentity>& aEarlier = std::nullopt)
{
    const std::size_t before = aRecord.excluded.size();
    std::erase_if(aRecord.excluded,
                  [&](const SRecordedFile& aLine) { return namesFile(aLine, aProject, aEarlier); });
    return aRecord.excluded.size() != before;
}

/// aProject's absolute path as a record's line holds it (UTF-8).
std::string absoluteText(const fs::path& aProject)
{
    std::error_code     error;
    const std::u8string utf8 = fs::absolute(aProject, error).lexically_normal().u8string();
    return std::string(utf8.begin(), utf8.end());
}

/// The record that makes the report aOwner's, the owner line of aProject (empty: never saved),
/// where aBefore was the record: its lines that exclude other project files stay, for the
/// report is theirs no more than it was.
SOwnerRecord ownedRecord(const std::optional<std::string>& aBefore, const std::string& aOwner, const fs::path& aProject)
{
    SOwnerRecord record = aBefore ? parseRecord(*aBefore) : SOwnerRecord();
    record.owner = aOwner;
    dropExcluded(record, SProjectFile(aProject));
    return record;
}

/// Whether aRecord, as written, is one that readRecordIn takes. One that grew too long first
/// loses the lines of excluded files that are no longer there; whatever the rest says stays.
bool fitRecord(SOwnerRecord& aRecord)
{
    auto fits = [&aRecord] { return recordText(aRecord).size() + 1 <= kRecordLimit; };
    if (fits())
        return true;
    std::erase_if(aRecord.excluded, [](const SRecordedFile& aLine) {
        std::error_code error;
        const fs::path  recorded = recordedPath(aLine.path);
        return recorded.is_absolute() && fs::symlink_status(recorded, error).type() == fs::file_type::not_found;
    });
    return fits();
}

/// Writes aRecord, once fitted (fitRecord), as the owner record of aFolder. A record that still
/// does not fit is not written, and aFull names the folder. True when written.
bool writeRecordIn(const fs::path& aFolder, SOwnerRecord aRecord, fs::path& aFull)
{
    if (!fitRecord(aRecord))
    {
        aFull = aFolder;
        return false;
    }
    std::error_code error;
    fs::create_directories(aFolder, error);
    const std::string text = recordText(aRecord) + "\n";
    try
    {
        WriteFileInPlace(OwnerRecordPath(aFolder), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

/// Makes a folder of a new, unused name in aParent to build in, with the mark that tells it
/// from a report: it can never be the folder of a report that exists, nor aAvoid. Empty when
/// none can be made.
fs::path makeBuildFolder(const fs::path& aParent, const fs::path& aAvoid)
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        std::string pattern = (aParent / (std::string(kBuildPrefix) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            return {};
        const fs::path  made(pattern);
        std::error_code error;
        if (made.filename() != aAvoid.filename())
        {
            std::ofstream(made / kBuildMark).put('\n');
            return made;
        }
        fs::remove(made, error);
    }
    return {};
}

/// Puts the report aOldName of aReportsFolder in place of whatever report aNewName has there,
/// for a project saved under aNewName; without aCarry (this project has no report) the report
/// under aNewName only goes. aBuilder (may be null; named for aNewName) writes the page for the
/// new name; it is left pointing at a folder of its own, which the caller sets. True when this
/// project's report is in place.
bool carryReportFiles(const fs::path& aReportsFolder, const CString& aOldName, const CString& aNewName, bool aCarry,
                      IProjectReport* aBuilder)
{
    const fs::path  oldFolder = aReportsFolder / TextPath(aOldName);
    const fs::path  newFolder = aReportsFolder / TextPath(aNewName);
    const fs::path  oldPage = reportFile(oldFolder, aOldName, kPageEnding);
    std::error_code error;
    if (!aCarry)
    {
        RemoveReportFiles(newFolder, aNewName);
        return false;
    }
    // This project's report is built beside and put in place only once it is whole, so that a
    // copy that fails leaves the other report as it was. This project's own folder is only
    // read.
    const fs::path staging = makeBuildFolder(aReportsFolder, newFolder);
    if (staging.empty())
        return false;
    const fs::path stagedFiles = reportFile(staging, aNewName, kPicturesEnding);
    const fs::path stagedPage = reportFile(staging, aNewName, kPageEnding);
    bool           whole = fs::create_directories(stagedFiles, error);
    const fs::path oldFiles = reportFile(oldFolder, aOldName, kPicturesEnding);
    if (whole && fs::is_directory(oldFiles, error))
    {
        for (const fs::path& entry : folderEntries(oldFiles, whole))
            if (fs::is_regular_file(entry, error) && !fs::copy_file(entry, stagedFiles / entry.filename(), error))
                whole = false;
    }
    // The stored entries and the PDF saved from the page go along as they are, under the new
    // name; a page written anew writes the entries anew.
    for (const SReportFile& file : kReportFiles)
    {
        if (file.page)
            continue;
        const fs::path old = reportFile(oldFolder, aOldName, file.ending);
        if (whole && fs::is_regular_file(fs::symlink_status(old, error)) &&
            !fs::copy_file(old, reportFile(staging, aNewName, file.ending), error))
            whole = false;
    }
    if (whole && fs::is_regular_file(oldPage, error))
    {
        if (aBuilder)
        {
            aBuilder->SetReportFolder(staging);
            aBuilder->CarryPage(oldPage, aOldName);
        }
        else
            fs::copy_file(oldPage, stagedPage, error);
        whole = fs::is_regular_file(stagedPage, error);
    }
    if (whole)
    {
        RemoveReportFiles(newFolder, aNewName);
        // The pictures go one by one: a pictures folder that stayed (it held a folder of the
        // user's) takes them beside that folder. Every move must succeed: the caller deletes
        // the report of a project never saved only once this one is whole.
        const fs::path newFiles = reportFile(newFolder, aNewName, kPicturesEnding);
        fs::create_directories(newFiles, error);
        for (const fs::path& picture : folderEntries(stagedFiles, whole))
        {
            std::error_code moveError;
            fs::rename(picture, newFiles / picture.filename(), moveError);
            if (moveError)
                whole = false;
        }
        // Without a page, entries or PDF of the old name there are none to move. The page
        // comes last, once what it goes with is there.
        for (const SReportFile& file : kReportFiles | std::views::reverse)
        {
            const fs::path staged = reportFile(staging, aNewName, file.ending);
            if (!whole || !fs::exists(fs::symlink_status(staged, error)))
                continue;
            std::error_code moveError;
            fs::rename(staged, reportFile(newFolder, aNewName, file.ending), moveError);
            if (moveError)
                whole = false;
        }
        // A report half moved would pass as the saved project's own: what came goes again.
        if (!whole)
            RemoveReportFiles(newFolder, aNewName);
    }
    fs::remove_all(staging, error);
    return whole;
}
} // namespace

// --- the rules of a report folder ------------------------------------------------------------------

CString PathText(const fs::path& aPath)
{
    const std::u8string utf8 = aPath.u8string();
    return CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

fs::path TextPath(const CString& aText)
{
    const std::string utf8 = aText.ToUtf8();
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

CString ReportName(const fs::path& aProject)
{
    return PathText(aProject.stem());
}

bool IsReportFolderName(const CString& aName)
{
    return !aName.IsEmpty() && aName != L"." && aName != L"..";
}

bool HasReportFiles(const fs::path& aFolder, const CString& aName)
{
    std::error_code error;
    for (const SReportFile& file : kReportFiles)
        if (fs::exists(fs::symlink_status(reportFile(aFolder, aName, file.ending), error)))
            return true;
    return fs::exists(fs::symlink_status(reportFile(aFolder, aName, kPicturesEnding), error));
}

std::optional<SFileIdentity> IdentityEndedBySave(const fs::path& aPath)
{
    struct stat st;
    if (aPath.empty() || ::stat(aPath.c_str(), &st) != 0 || st.st_nlink > 1)
        return std::nullopt;
    return SFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

fs::path OwnerRecordPath(const fs::path& aFolder)
{
    return aFolder / kOwnerRecord;
}

bool RemoveReportFiles(const fs::path& aFolder, const CString& aName)
{
    {
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(aFolder, error)))
            return false;
    }
    bool ok = true;
    auto removeIfThere = [&ok](const fs::path& aPath) {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(aPath, error)))
            return;
        if (!fs::remove(aPath, error) || error)
            ok = false;
    };
    for (const SReportFile& file : kReportFiles)
        removeIfThere(reportFile(aFolder, aName, file.ending));

    const fs::path  pictures = reportFile(aFolder, aName, kPicturesEnding);
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(pictures, error)))
        for (const fs::path& entry : folderEntries(pictures, ok))
        {
            std::error_code entryError;
            if (fs::is_directory(fs::symlink_status(entry, entryError)))
                ok = false;
            else
                removeIfThere(entry);
        }
    removeIfThere(pictures);
    // The record goes last, and only with the rest: a report half deleted stays its owner's
    // and never passes as one without a record.
    if (ok)
        removeIfThere(OwnerRecordPath(aFolder));
    if (fs::is_directory(fs::symlink_status(aFolder, error)))
        removeIfThere(aFolder);
    return ok;
}

void RemoveLeftoverBuildFolders(const fs::path& aReportsFolder)
{
    if (aReportsFolder.empty())
        return;
    bool listed = true;
    for (const fs::path& entry : folderEntries(aReportsFolder, listed))
    {
        const std::string name = entry.filename().string();
        std::error_code   error;
        if (name.size() != kBuildPrefix.size() + 6 || !name.starts_with(kBuildPrefix) ||
            !fs::is_directory(fs::symlink_status(entry, error)))
            continue;
        // A report named like a build folder has no mark; an empty folder holds nothing.
        if (fs::exists(fs::symlink_status(entry / kBuildMark, error)) || fs::is_empty(entry, error))
            fs::remove_all(entry, error);
    }
}

// --- the report of one project -------------------------------------------------------------------

CProjectReportFolder::CProjectReportFolder()
{
    std::random_device random;
    const char*        digits = "0123456789abcdef";
    m_unsavedMark = std::string(kUnsavedPrefix);
    for (int i = 0; i < 16; ++i)
        m_unsavedMark += digits[random() % 16];
}

void CProjectReportFolder::Start(const CString& aName)
{
    m_name = aName;
    m_held.reset();
}

fs::path CProjectReportFolder::Folder() const
{
    if (m_reportsFolder.empty() || !IsReportFolderName(m_name))
        return {};
    return m_reportsFolder / TextPath(m_name);
}

fs::path CProjectReportFolder::Page() const
{
    const fs::path folder = Folder();
    return folder.empty() ? fs::path() : reportFile(folder, m_name, kPageEnding);
}

fs::path CProjectReportFolder::Entries() const
{
    const fs::path folder = Folder();
    return folder.empty() ? fs::path() : reportFile(folder, m_name, kEntriesEnding);
}

bool CProjectReportFolder::HasPage() const
{
    const fs::path  page = Page();
    std::error_code error;
    return !page.empty() && fs::is_regular_file(page, error);
}

std::optional<std::string> CProjectReportFolder::readRecord() const
{
    const fs::path folder = Folder();
    return folder.empty() ? std::string() : readRecordIn(folder);
}

std::string CProjectReportFolder::recordFor(const fs::path& aProject) const
{
    return aProject.empty() ? m_unsavedMark : fileLineText({absoluteText(aProject), FileIdentity(aProject)});
}

fs::path CProjectReportFolder::TakeFullRecord()
{
    return std::exchange(m_fullRecord, fs::path());
}

ReportOwner CProjectReportFolder::Owner(const fs::path& aProject) const
{
    const fs::path folder = Folder();
    if (folder.empty() || !HasReportFiles(folder, m_name))
        return ReportOwner::None;
    const std::optional<std::string> record = readRecordIn(folder);
    if (!record)
        return ReportOwner::Other;
    const SOwnerRecord parsed = parseRecord(*record);
    if (excludes(parsed, aProject))
        return ReportOwner::Other;
    if (m_held && *m_held == parsed.owner)
        return ReportOwner::Own;
    if (namesNoOwner(parsed))
        return !aProject.empty() && ReportName(aProject) == m_name ? ReportOwner::Own : ReportOwner::Other;
    return recordNames(parsed, aProject) ? ReportOwner::Own : ReportOwner::Other;
}

bool CProjectReportFolder::HasOwnPage(const fs::path& aProject) const
{
    return HasPage() && Owner(aProject) == ReportOwner::Own;
}

bool CProjectReportFolder::Claim(const fs::path& aProject, bool aReplace)
{
    const fs::path folder = Folder();
    if (folder.empty())
        return false;
    const std::optional<std::string> record = readRecord();
    if (!aReplace && record && !record->empty())
    {
        // A record that is this project's already stays as it is: one written for the file the
        // project had before a Save As that kept the report under its name among them. One of
        // a project file that is gone, or of none, names this project from now on.
        const SOwnerRecord parsed = parseRecord(*record);
        if ((m_held && *m_held == parsed.owner) || recordNames(parsed, aProject))
        {
            m_held = parsed.owner;
            return true;
        }
    }
    // A record too long to be written leaves the report as it is, the other project's files
    // included.
    const std::string own = recordFor(aProject);
    SOwnerRecord      owned = ownedRecord(record, own, aProject);
    if (!fitRecord(owned))
    {
        m_fullRecord = folder;
        return false;
    }
    if (aReplace)
        RemoveReportFiles(folder, m_name);
    if (!writeRecordIn(folder, std::move(owned), m_fullRecord))
        return false;
    m_held = own;
    return true;
}

bool CProjectReportFolder::Remove()
{
    const fs::path folder = Folder();
    if (folder.empty())
        return true;
    const bool removed = RemoveReportFiles(folder, m_name);
    if (removed)
        m_held.reset();
    return removed;
}

// --- Save As ----------------------------------------------------------------------------------------

SReportSaveAs CProjectReportFolder::PlanSaveAs(const fs::path& aOldProject, const fs::path& aNewProject,
                                               const std::optional<SFileIdentity>& aReplaced) const
{
    SReportSaveAs plan;
    plan.newName = ReportName(aNewProject);
    const fs::path oldFolder = Folder();
    const bool     own = Owner(aOldProject) == ReportOwner::Own;
    if (m_reportsFolder.empty() || !IsReportFolderName(plan.newName))
        return plan;
    const fs::path  newFolder = m_reportsFolder / TextPath(plan.newName);
    std::error_code error;
    const bool      linked = fs::is_symlink(fs::symlink_status(newFolder, error));
    const bool      sameFolder =
        plan.newName == m_name || (!oldFolder.empty() && fs::is_directory(oldFolder, error) &&
                                   fs::equivalent(oldFolder, newFolder, error));
    if (sameFolder)
    {
        // One folder under both names: this project's report stays where it is and is recorded
        // for the new file; another project's stays as it was, and one that is not the old
        // file's by the user's word is not the new file's either.
        plan.ownSameFolder = own;
        if (!own)
            if (const std::optional<std::string> record = readRecord())
                plan.excludesNew = excludes(parseRecord(*record), aOldProject);
        return plan;
    }
    if (linked)
        return plan;
    plan.carries = own;
    plan.fromUnsaved = own && aOldProject.empty();
    plan.touchesNew = true;
    if (!HasReportFiles(newFolder, plan.newName))
        return plan;
    // The report under the new name goes without a question when it is the file's that the
    // save ended (by its record, or without one) or this very project's; any other project's,
    // the replaced file's too where that lives on under another name, is kept unless the user
    // says otherwise, whatever form its record has.
    // A record that cannot be read is another project's; one of a project file that is gone
    // counts as none; one that excludes the replaced file is not that file's.
    const std::optional<std::string> record = readRecordIn(newFolder);
    bool                             replacedOrOwn = false;
    if (record)
    {
        const SOwnerRecord parsed = parseRecord(*record);
        replacedOrOwn = namesNoOwner(parsed) ? aReplaced && !excludes(parsed, aNewProject)
                                             : namesReplaced(parsed, aReplaced) || recordNames(parsed, aOldProject);
    }
    plan.asks = !replacedOrOwn;
    return plan;
}

void CProjectReportFolder::KeepAtSaveAs(const SReportSaveAs& aPlan, const fs::path& aOldProject,
                                        const fs::path& aNewProject)
{
    RemoveLeftoverBuildFolders(m_reportsFolder);
    if (Owner(aOldProject) == ReportOwner::Own)
        if (const std::optional<std::string> record = readRecord())
            m_held = parseRecord(*record).owner;
    // The report kept would pass as the new file's once its owner is not there to tell (moved,
    // renamed, or none recorded): the record says it is not, and the report's own files stay
    // as they are.
    if (!m_reportsFolder.empty() && IsReportFolderName(aPlan.newName))
        excludeIn(m_reportsFolder / TextPath(aPlan.newName), aNewProject, std::nullopt, false);
}

void CProjectReportFolder::FollowSavedProject(const fs::path& aProject, const std::optional<SFileIdentity>& aEarlier,
                                              bool aSameProject)
{
    const CString name = ReportName(aProject);
    if (m_reportsFolder.empty() || !IsReportFolderName(name))
        return;
    const fs::path                   folder = m_reportsFolder / TextPath(name);
    const std::optional<std::string> record = readRecordIn(folder);
    if (!record || record->empty())
        return;
    SOwnerRecord parsed = parseRecord(*record);
    if (!aSameProject || !recordNames(parsed, aProject, aEarlier))
    {
        // Another project saved over the file that an owner line of the path alone names (the
        // form the first records had): the line takes the identity that file had, so that it
        // names it wherever it lives on (under another name of a hard link), and never the file
        // saved now.
        const std::optional<SRecordedFile> owner = recordedProject(parsed.owner);
        if (!aSameProject && owner && !owner->identity && aEarlier && namesFile(*owner, SProjectFile(aProject)))
        {
            const std::string stamped = fileLineText({owner->path, aEarlier});
            const bool        held = m_held && *m_held == parsed.owner;
            parsed.owner = stamped;
            if (writeRecordIn(folder, parsed, m_fullRecord) && held)
                m_held = stamped;
        }
        excludeIn(folder, aProject, aEarlier, true);
        return;
    }
    // The report's own project: its line names the file as it is now, and a line that
    // excludes a file of the identity the disk gave it (that of a file deleted meanwhile) goes,
    // for it would make the project find its own report another's.
    const std::string owner = recordFor(aProject);
    const bool        held = m_held && *m_held == parsed.owner;
    parsed.owner = owner;
    dropExcluded(parsed, SProjectFile(aProject));
    if (recordText(parsed) != *record && writeRecordIn(folder, std::move(parsed), m_fullRecord) && held)
        m_held = owner;
}

void CProjectReportFolder::excludeIn(const fs::path& aFolder, const fs::path& aProject,
                                     const std::optional<SFileIdentity>& aEarlier, bool aOnlyWhereExcluded)
{
    const std::optional<std::string> record = readRecordIn(aFolder);
    if (!record || (aOnlyWhereExcluded && record->empty()))
        return;  // one that cannot be read protects the report already
    SOwnerRecord       parsed = parseRecord(*record);
    const SProjectFile project(aProject);
    if (aProject.empty() || recordNames(parsed, aProject) ||
        (!dropExcluded(parsed, project, aEarlier) && aOnlyWhereExcluded))
        return;
    parsed.excluded.push_back({absoluteText(aProject), project.identity});
    if (recordText(parsed) != *record)
        writeRecordIn(aFolder, std::move(parsed), m_fullRecord);
}

bool CProjectReportFolder::CarryAtSaveAs(const SReportSaveAs& aPlan, const fs::path& aNewProject,
                                         IProjectReport* aBuilder)
{
    RemoveLeftoverBuildFolders(m_reportsFolder);
    // What the new name's record says of other project files stays with the report put there.
    const std::optional<std::string> before =
        m_reportsFolder.empty() || !IsReportFolderName(aPlan.newName)
            ? std::optional<std::string>()
            : readRecordIn(m_reportsFolder / TextPath(aPlan.newName));
    const std::string owner = recordFor(aNewProject);
    SOwnerRecord      owned = ownedRecord(before, owner, aNewProject);
    const bool        recorded = !(aPlan.carries || aPlan.ownSameFolder) || fitRecord(owned);
    if (!recorded)
        m_fullRecord = m_reportsFolder / TextPath(aPlan.newName);
    // A record too long to name this project leaves the report where it is, as one not carried.
    const bool carried = recorded && aPlan.touchesNew &&
                         carryReportFiles(m_reportsFolder, m_name, aPlan.newName, aPlan.carries, aBuilder);
    if ((aPlan.touchesNew && aPlan.carries && !carried) || !recorded)
    {
        // Not whole under the new name: the report stays under its name and this project's.
        if (const std::optional<std::string> record = readRecord())
            m_held = parseRecord(*record).owner;
        return false;
    }
    if (carried && aPlan.fromUnsaved)
        RemoveReportFiles(Folder(), m_name);
    Start(aPlan.newName);
    if (carried || aPlan.ownSameFolder)
    {
        if (writeRecordIn(Folder(), std::move(owned), m_fullRecord))
            m_held = owner;
    }
    else if (aPlan.excludesNew)
        excludeIn(Folder(), aNewProject, std::nullopt, false);
    return true;
}
