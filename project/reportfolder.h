// The folder of a project's technical report and its rules. The reports folder of the settings
// holds one folder per report, <reports>/<name>/, with the page <name>.html, the stored entries
// <name>.rep, the PDF <name>.pdf, the pictures folder <name>_files/ and the owner record, which
// names the project the report was made for and the project files it is not of. A report is
// found by its project's name; the owner record tells whose it is, so that two projects of one
// name (two folders, or a project never saved and a saved one) never write into or delete each
// other's report unasked. Nothing here asks or shows anything: the document asks the user and
// tells what was not done.
#pragma once

#include "platform/cstr.h"
#include "platform/file.h"

#include <filesystem>
#include <optional>
#include <string>

class IProjectReport;

/// A path as text (UTF-8 file names), for names and messages.
CString PathText(const std::filesystem::path& aPath);
/// The path a text names; the inverse of PathText.
std::filesystem::path TextPath(const CString& aText);

/// The name a project's report goes by: the file name of aProject without folder and extension.
CString ReportName(const std::filesystem::path& aProject);
/// Whether aName can name a report folder of its own: an empty name, "." or ".." would point at
/// the reports folder or above it.
bool IsReportFolderName(const CString& aName);
/// Whether aFolder holds any file of the report aName: its page, its stored entries, its PDF or
/// its pictures folder. The owner record alone is no report.
bool HasReportFiles(const std::filesystem::path& aFolder, const CString& aName);
/// Deletes the report aName in its folder aFolder: the page, ".rep" and ".pdf" files, every file
/// of the pictures folder, then, when all of these went, the owner record, then that folder and
/// aFolder when they are empty.
/// A linked aFolder leads out of the reports folder and a folder inside the pictures folder is
/// not the report's: both stay. True only when every deletion attempted succeeded; nothing to
/// delete is success.
bool RemoveReportFiles(const std::filesystem::path& aFolder, const CString& aName);
/// The identity of the project file aPath that a save in its place ends: none when the file has
/// another name too (a hard link elsewhere keeps it, and so the owner of its report), or cannot
/// be looked at.
std::optional<SFileIdentity> IdentityEndedBySave(const std::filesystem::path& aPath);
/// The file of the owner record in the report folder aFolder.
std::filesystem::path OwnerRecordPath(const std::filesystem::path& aFolder);
/// Removes the folders that an interrupted Save As left in aReportsFolder while it built a
/// report: only folders it made itself (their mark inside, or empty) go, never a report.
void RemoveLeftoverBuildFolders(const std::filesystem::path& aReportsFolder);

/// Whose the report under a name is, as one project sees it.
enum class ReportOwner
{
    None,   ///< no report lies there: writing one makes it this project's
    Own,    ///< this project's
    Other,  ///< another project's: it is written into or deleted only when the user says so
};

/// What Save As is to do with the reports under the project's name and the new one
/// (CProjectReportFolder::PlanSaveAs).
struct SReportSaveAs
{
    CString newName;            ///< the report name of the new project file
    bool    carries = false;    ///< this project has a report of its own, in another folder
    bool    asks = false;       ///< another project's report lies under the new name: the user
                                ///< decides whether it goes (the default keeps it)
    bool    touchesNew = false; ///< the new name's folder is written or emptied when it moves
    bool    ownSameFolder = false;  ///< both names share one folder, which holds this project's report
    bool    fromUnsaved = false;    ///< the report carried is that of a project never saved, which
                                    ///< no one else can own: it moves rather than being copied
    bool    excludesNew = false;    ///< both names share one folder, whose report's record excludes
                                    ///< the old project file: it is to exclude the new one too
};

/// The report of one project: the name it goes by now, and which report under that name is
/// this project's. The document keeps one and asks it before every command writes into or
/// deletes a report. A report is this project's when its owner record names this project's
/// file (one file by NameOneFile, or by the file's identity on its disk, so also once it or its
/// folder was moved), when the record is the one this object wrote or last accepted as its own
/// (a project never saved, or one whose report stayed under its old name at Save As), or,
/// without a record (a report of a program that kept none, or one whose recorded project file,
/// recorded without its identity, is gone: the project was moved or renamed), when the project
/// is saved under the report's name and the record does not exclude its file (the user kept
/// the report as another project's when saving the project there; the file is known by its
/// path and by its identity on its disk, so also after it or its folder is renamed or moved).
/// The file the record names as its owner by path and identity together is never the one
/// excluded. Every record written for an owner keeps the lines that exclude other files; no
/// record is written longer than its reader takes. A record that cannot be read (another
/// user's, no regular file, too long) makes the report another project's. A project never
/// saved owns no report on disk but the one it made itself.
class CProjectReportFolder
{
public:
    CProjectReportFolder();

    void                         SetReportsFolder(const std::filesystem::path& aFolder) { m_reportsFolder = aFolder; }
    const std::filesystem::path& ReportsFolder() const { return m_reportsFolder; }

    /// Goes by aName from now on and forgets which report was this project's (New, Open, a new
    /// title).
    void Start(const CString& aName);
    /// The name the report goes by; empty: none.
    const CString& Name() const { return m_name; }
    /// The report's folder, reports folder / name; empty without a reports folder or a name that
    /// is no folder of its own.
    std::filesystem::path Folder() const;
    /// The report's page in its folder; empty as Folder().
    std::filesystem::path Page() const;
    /// The report's stored entries (".rep") in its folder; empty as Folder().
    std::filesystem::path Entries() const;
    /// Whether the report's page exists, whoever made it.
    bool HasPage() const;

    /// Whose the report under the name is, for the project saved as aProject (empty: never
    /// saved).
    ReportOwner Owner(const std::filesystem::path& aProject) const;
    /// Whether this project's own report has a page: Owner is Own and the page exists.
    bool HasOwnPage(const std::filesystem::path& aProject) const;
    /// Makes the report under the name this project's before it writes there: writes the owner
    /// record naming aProject (never saved: a mark of this object) unless the record already is
    /// this project's. With aReplace (the user took over another project's report) that
    /// report's files go first. False when the record could not be written; when it would
    /// be too long (TakeFullRecord), nothing changed, the files to be replaced included.
    bool Claim(const std::filesystem::path& aProject, bool aReplace = false);
    /// Deletes the report under the name, whoever made it (the caller has asked); true as
    /// RemoveReportFiles.
    bool Remove();

    /// What Save As of the project aOldProject (empty: never saved) to aNewProject finds, once
    /// the save was followed (FollowSavedProject). aReplaced is the identity of the file at
    /// aNewProject that the save ended (IdentityEndedBySave); none when no file was there or
    /// the one there lives on under another name. A report under the new name that is that
    /// ended file's (by its record, in any of its forms, also once the file was moved, or
    /// without one) goes without a question. A report whose owner lives on is another
    /// project's.
    SReportSaveAs PlanSaveAs(const std::filesystem::path& aOldProject, const std::filesystem::path& aNewProject,
                             const std::optional<SFileIdentity>& aReplaced) const;
    /// The user kept the other project's report under the new name of aPlan: this project's
    /// report stays under its name and stays its own (aOldProject as for PlanSaveAs). The kept
    /// report's record is made to exclude aNewProject, so that the project saved there finds the
    /// report another's whenever it is opened, also once the report's owner is moved or renamed
    /// and so no longer names it, and once the file saved is; the report's files stay as they
    /// are. Build folders of an interrupted earlier Save As go.
    void KeepAtSaveAs(const SReportSaveAs& aPlan, const std::filesystem::path& aOldProject,
                      const std::filesystem::path& aNewProject);
    /// Carries out aPlan once the project is saved as aNewProject: this project's report (its
    /// page, entries, pictures and PDF, each under the new name) replaces the report under the
    /// new name (aBuilder, may be null, writes the page for the new name and is left pointing
    /// at a folder of its own), or that report goes when this
    /// project has none; the new name's report records aNewProject as its owner. The report of a
    /// project never saved leaves its old folder once it is whole in the new one. Build folders
    /// of an interrupted earlier Save As go. The report goes by the new name afterwards. False
    /// when this project's report could not be put whole under the new name: what came of it
    /// there goes, and the report stays under its name and this project's.
    bool CarryAtSaveAs(const SReportSaveAs& aPlan, const std::filesystem::path& aNewProject, IProjectReport* aBuilder);
    /// The project file aProject was written anew, which gives it another identity (aEarlier:
    /// the one it had; none for a new file): a record under its name that excludes it, by its
    /// path or that identity, names it again by its path and identity now. Written over by
    /// another project, the file that an owner line of the path alone names is named by the
    /// identity aEarlier from now on. With aSameProject
    /// (the project saved its own file, not another one in its place) a record whose owner it
    /// is (by either) names it so as its owner, and excludes no file of its identity now.
    void FollowSavedProject(const std::filesystem::path& aProject, const std::optional<SFileIdentity>& aEarlier,
                            bool aSameProject);

    /// The report folder whose owner record the last calls above left as it was because the
    /// record would have grown longer than its reader takes, even without the lines of
    /// excluded project files that are gone; empty when none. Asking forgets it.
    std::filesystem::path TakeFullRecord();

private:
    /// The owner record under the name; empty when there is none, nullopt when one is there
    /// that cannot be read.
    std::optional<std::string> readRecord() const;
    /// The record that names aProject, or this object's mark for a project never saved.
    std::string recordFor(const std::filesystem::path& aProject) const;
    /// Makes the record in the report folder aFolder exclude aProject by its path and identity
    /// now, in place of any line that names it (by path, identity, or aEarlier, the identity
    /// the file had before a save); with aOnlyWhereExcluded only where such a line was there.
    /// A record that cannot be read, or that names aProject its owner, stays as it is.
    void excludeIn(const std::filesystem::path& aFolder, const std::filesystem::path& aProject,
                          const std::optional<SFileIdentity>& aEarlier, bool aOnlyWhereExcluded);

    std::filesystem::path      m_reportsFolder;
    CString                    m_name;
    std::string                m_unsavedMark;  ///< the record of this project while never saved
    std::optional<std::string> m_held;         ///< the owner line this object wrote or accepted as its own
    std::filesystem::path      m_fullRecord;   ///< see TakeFullRecord
};
