// CDurenoxDoc: the project document. It owns every record of one heat-treatment project from
// its creation to its destruction: the steels with their metallurgical data, corrections,
// tempering curves and property tables (one of each per steel, the per-steel arrays), the
// cooling curves, tempering regimes, the body list, the 2D calculations, the configuration and
// the rolling data; further the working data of the current steel, the calculation object,
// the databases of curves and regimes while a page has them loaded, and the arrays into which
// older layouts are read before their conversion.
//
// The document knows no window: the shell's wx document owns one, calls New, Open and Save,
// and supplies the prompt, the progress display and the reports folder. Its file is the project
// file (*.DXS), written in the current layout and read in every layout since the oldest
// untagged one (projectfile.cpp; the older layouts and their conversion in project/legacy/).
//
// Used on the GUI thread only. The calculation workers read and write members while a modal
// progress dialog keeps the user from changing the document.
#pragma once

#include "metallurgy/metal.h"
#include "metallurgy/model/metalurg.h"
#include "metallurgy/model/temperingcurves.h"
#include "platform/collections.h"
#include "platform/fileversion.h"
#include "project/bodies/shapelists.h"
#include "project/fem2d/femproject.h"
#include "project/legacy/old2dprojects.h"
#include "project/legacy/oldestlayout.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "project/projectreport.h"
#include "project/reportfolder.h"
#include "project/records/chem.h"
#include "project/records/config.h"
#include "project/records/coolingcurve.h"
#include "project/records/coolingmedium.h"
#include "project/records/coolingsection.h"
#include "project/records/corrections.h"
#include "project/records/steeltempering.h"
#include "project/records/temperingcurve.h"
#include "project/records/temperingchoice.h"
#include "project/records/thermomechanical.h"
#include "rolling/microstructure.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CArchive;
class IDocumentViews;
class IProjectFrames;
class IResultWindows;
class IStructureRunHost;
struct SCurveCalcMessage;
struct SCurveRun;
enum class ResultViewKind;

/// Outcome of opening or saving a project file.
struct SProjectFileResult
{
    bool ok = false;       ///< the file was read (wholly or in part) or written
    /// Read in part: message 3418 was shown; the document holds what was read, bound to no
    /// file, and counts as modified.
    bool                 damaged = false;
    std::uint32_t        messageId = 0;  ///< message the caller shows when !ok; 0 for none
    std::vector<CString> messageArgs;    ///< its arguments
    CString              reason;         ///< why it failed, for the user: the system's reason when it gave one
    std::string          detail;         ///< English description of a failure
};

/// Why project file aPath did not read, as message 3394 gives it (the message has no place for
/// the file): the file, then aWhy.
CString ProjectReadFailure(const std::filesystem::path& aPath, const CString& aWhy);

/// The header of a project file: a text tag line, or an int32 version index.
struct SProjectFileHeader
{
    std::int32_t versionIndex = -1;  ///< 0 to 24 from a tag; any int32 from a binary header
    std::int32_t headerKind = 0;     ///< 0 binary header, UTF-16 texts; 1 tag line, 8-bit texts

    /// A binary header of the current layouts, "Kalorix 3.1.5.3" to "Kalorix 3.4.0.1".
    bool IsCurrentBinary() const
    {
        return headerKind == 0 && versionIndex >= kKalorix_3_1_5_3 && versionIndex <= kKalorix_3_4_0_1;
    }
};

/// Reads the header of a project file from ar, a loading archive over aData at its start: the
/// first line is looked at through a second archive over the same bytes; a version tag is then
/// consumed as a text line, otherwise four bytes are read as the index. Sets the archive's
/// context. Data too short for either raises CArchiveException.
SProjectFileHeader ReadProjectFileHeader(std::span<const std::uint8_t> aData, CArchive& ar);

/// What the delete command needs of the windows. Empty functions do nothing; an empty question
/// counts as cancelled.
struct SDeleteProjectHooks
{
    /// Confirms the deletion (dialog "Smazat projekt"). aReportExists lets the user delete the
    /// report as well. nullopt: cancelled; otherwise whether the report goes too.
    std::function<std::optional<bool>(bool aReportExists)> askDelete;
    /// Closes the project's result windows once the project is emptied.
    std::function<void()> closeResultFrames;
};

/// What deleting a project's report came to.
enum class ReportRemoval
{
    Removed,  ///< the report is gone, or there was none
    Kept,     ///< another project's report, which the user kept
    Failed,   ///< some of its files stayed (3648 was shown)
};

/// The chooser of the body import: the names of the matching bodies, in file order; the
/// position of the body chosen, nullopt when the user cancelled.
using BodyChooser = std::function<std::optional<int>(const std::vector<CString>& aNames)>;

/// What the body import takes from the other project's chosen record.
struct SImportedBody
{
    CString             name;          ///< the record's name
    std::vector<double> temperatures;  ///< °C, the last stored temperature of every node
    CString             profileName;   ///< of the record's shape; empty without a point record
};

class CDurenoxDoc
{
public:
    /// Steel groups of the per-steel arrays of a new project, in their order.
    static constexpr std::array<int, 6> kSteelGroups = {21, 17, 31, 61, 41, 51};

    /// A new project: the six default steels with their records, nothing else.
    CDurenoxDoc();
    ~CDurenoxDoc();
    CDurenoxDoc(const CDurenoxDoc&) = delete;
    CDurenoxDoc& operator=(const CDurenoxDoc&) = delete;

    // --- what the shell supplies (none owned; each must outlive its use) ---------------------
    /// Where the messages of reading a file go; null (the default): the installed Prompts().
    void SetPrompt(IPrompt* aPrompt) { m_prompt = aPrompt; }
    /// Where reading and writing the 2D calculations report progress; null (the default): the
    /// status-bar StatusProgress().
    void SetProgress(IProgress* aProgress) { m_progress = aProgress; }
    /// The reports folder of the settings; empty: the project has no report to look for.
    void SetReportsFolder(const std::filesystem::path& aFolder) { m_report.SetReportsFolder(aFolder); }
    const std::filesystem::path& GetReportsFolder() const { return m_report.ReportsFolder(); }
    /// The project's report folder: the name its report goes by and whose the report there is.
    const CProjectReportFolder& Report() const { return m_report; }
    /// The project's result windows; null (the default): none can be shown.
    void SetResultWindows(IResultWindows* aWindows) { m_resultWindows = aWindows; }
    IResultWindows* GetResultWindows() const { return m_resultWindows; }
    /// The project's views in general; null (the default): nothing to check or repaint.
    void SetViews(IDocumentViews* aViews) { m_views = aViews; }
    /// The application's report settings; null (the default): the document's own.
    void SetReportSettings(CReportSettings* aSettings) { m_reportSettings = aSettings; }
    /// The pictures of the report's entries (Not owned); null: the report takes none.
    void SetReportPictures(IReportPictures* aPictures) { m_reportPictures = aPictures; }
    IReportPictures* GetReportPictures() const { return m_reportPictures; }
    CReportSettings& ReportSettings() { return m_reportSettings ? *m_reportSettings : m_ownReportSettings; }
    const CReportSettings& ReportSettings() const { return m_reportSettings ? *m_reportSettings : m_ownReportSettings; }
    /// Runs the structure and property run: the progress dialog in the program; null (the
    /// default): on the calling thread, taking every finished run.
    void SetStructureRunHost(IStructureRunHost* aHost) { m_runHost = aHost; }
    /// The temperature unit of the settings (0 °C, 1 °F), asked whenever a message of a run
    /// names temperatures; empty (the default): °C.
    void SetTemperatureUnit(std::function<int()> aUnit) { m_temperatureUnit = std::move(aUnit); }

    // --- document operations ------------------------------------------------------------------
    /// Makes this document a new project (the constructor's contents; loaded databases stay),
    /// titled "Nový", without a path; reportExists tells whether a report of that name exists.
    /// Returns true.
    bool OnNewDocument();
    /// Reads the project file at aPath. The document changes only when the file could be read:
    /// a file that cannot be opened, or that is no project of any layout (neither a header nor
    /// the start of the oldest layout), leaves it as it was (ok false, message 3394 with the
    /// reason). A file damaged after its start opens with what was read before the damage, made
    /// consistent (damaged true, modified), and without the path: saving it never replaces the
    /// damaged file unless that file is asked for by name.
    /// On success the document takes the file name as its title and, when whole, the path, and
    /// the report settings hold the stored entries of the project's own report (its ".rep";
    /// none when the report is another project's or has no entries of ours).
    SProjectFileResult OnOpenDocument(const std::filesystem::path& aPath);
    /// Writes the project in the current layout to a temporary file beside aPath and renames
    /// it over aPath; a failure (message 61698 with the reason) leaves the old file and the document as they
    /// were. Saved under another name, the project's report is carried to the new name; saved
    /// to the file it already has, no report is touched or asked about.
    SProjectFileResult OnSaveDocument(const std::filesystem::path& aPath);

    /// Storing writes the current layout (WriteProject). Loading reads a whole project file
    /// from the archive's position to its end, into a document emptied by DeleteContents, and
    /// converts an older layout into the current records; a damaged layout is reported (3418)
    /// and kept as read, made consistent; data that is no project of any layout raises
    /// CArchiveException.
    void Serialize(CArchive& ar);

    bool IsModified() const { return m_modified; }
    /// Marks the document changed or saved. Closing a changed document asks to save it.
    void SetModifiedFlag(bool aModified = true) { m_modified = aModified; }
    /// Empties the steels, curves, regimes, both metallurgical arrays, corrections, property
    /// tables, tempering curves, the body list and the 2D calculations, and drops the report
    /// builder. Configuration, rolling data, working data, databases and the arrays of older
    /// layouts stay.
    void DeleteContents();

    const CString&               GetTitle() const { return m_title; }
    /// A new title; the report goes by its name from now on.
    void                         SetTitle(const CString& aTitle);
    const std::filesystem::path& GetPathName() const { return m_pathName; }

    // --- emptying (each deletes the records of one member; returns 1) ------------------------
    int DeleteSteels();
    int DeleteEditedMetalurgs();
    int DeleteComputedMetalurgs();
    int DeleteTemperingCurves();
    int DeleteCorrections();
    int DeleteThermoMechanicalConditions();
    int DeleteCurves();
    int DeleteRegimes();
    /// Each 2D calculation is emptied (RemoveAll) before it is deleted.
    int DeleteProjects();
    int DeleteShapes() { return shapes.DeleteShapes(); }
    /// The 2D records of "Durenox 2.0" files, each emptied first.
    int DeleteOldProjects20();
    /// The CShape22 records of the layouts up to "Kalorix 3.1.5.2".
    int DeleteShapes22();
    /// The CShape records of "Durenox 2.0" files.
    int DeleteOldShapes();

    // --- default builders (each empties its member first; returns 1) -------------------------
    /// The six steels of kSteelGroups: grain size 30 µm, no residual strain, 1000 °C for
    /// 180 min.
    int CreateDefaultSteels();
    /// Per steel group one record in editedMetalurgs and one in computedMetalurgs, both of that
    /// group, not edited and not using an edited diagram.
    int CreateDefaultMetalurgs();
    /// Six disabled corrections with every factor 1.0.
    int CreateDefaultCorrections();
    int CreateDefaultThermoMechanicalConditions();
    int CreateDefaultTemperingCurves();
    /// The six property-table records, only when there are none (does not empty).
    int EnsureThermoMechanicalConditions();
    /// One cooling curve "nová křivka": (0 s, 1000 °C), (3600 s, 20 °C), both active.
    int CreateDefaultCurve();
    /// One regime "nový režim": 400, 600, 600, 400 °C at 0, 3600, 18000, 21600 s, all active.
    int CreateDefaultRegime();
    /// The default bodies of the body list.
    int CreateDefaultShapes() { return shapes.CreateDefaultShapes(); }
    /// The first entry of the body list whose shown shape has type aType; -1 when none has.
    int FindShapeByType(int aType) const { return shapes.FindShapeByType(aType); }

    // --- project file (projectfile.cpp) -------------------------------------------------------
    /// Writes the current layout; returns 1.
    int WriteProject(CArchive& ar);
    /// Read the layouts of index 24, of 22 and 23 (no property tables), and of 11 to 21
    /// (neither rolling data nor property tables). 1 when the layout was read to its end; 0
    /// after an archive error, which they report (message 3418).
    int ReadProject3401(CArchive& ar);
    int ReadProject3400(CArchive& ar);
    int ReadProject3300(CArchive& ar);
    /// After a read of the layouts 11 to 24: the property tables the older layouts lack.
    void ConvertLoaded3x();
    /// After the oldest layout's conversion: the first bar position of the configuration 0.1.
    void FixOldestConfig();

    // --- older layouts (project/legacy/) --------------------------------------------------------
    /// Read the tagged layouts of the versions 7 to 10, 6, 5, 4, 2 and 3, 1 and 0 from the
    /// archive positioned after the tag line, into the document and its arrays of older
    /// records. 1 when the layout was read to its end; 0 after an archive error, which they
    /// report (message 3418). The version-0 reader replaces a group of members that cannot be
    /// read by the document's defaults and goes on; it reports such damage (3418) but returns 1.
    int ReadProject3150(CArchive& ar);
    int ReadProject252(CArchive& ar);
    int ReadProject251(CArchive& ar);
    int ReadProject25(CArchive& ar);
    int ReadProject24(CArchive& ar);
    int ReadProject22(CArchive& ar);
    int ReadProject20(CArchive& ar);
    /// Reads the untagged oldest layout from the first byte of aData (the whole file) into the
    /// legacy members; returns 1. Data whose first rows are no oldest project raises
    /// CArchiveException; a damaged later group is replaced as the layout allows and reported
    /// (3418).
    int ReadProjectOldest(std::span<const std::uint8_t> aData, const std::string& aFileName);

    /// Turn what the reader of the same layout left in the older arrays into current records,
    /// fill what the layout lacked with defaults and empty the older arrays.
    void ConvertLoaded3150();
    void ConvertLoaded252();
    void ConvertLoaded251();
    void ConvertLoaded25();
    void ConvertLoaded24();
    void ConvertLoaded22();
    void ConvertLoaded20();
    /// Builds the current records from the legacy members of the oldest layout.
    void ConvertOldest();
    /// The document's CShape22 records into the default body list: each older shape goes over
    /// the default body of its kind (5 the non-symmetric bar; the profiles 6 to 9 have no
    /// default body and are dropped), then the symmetric bodies take their point selections
    /// from the configuration.
    void ConvertOldShapes();

    /// Reads the steel of group aSteelGroup of the project file aPath, with its computed and
    /// edited metallurgical records and its corrections, into the four objects the caller
    /// supplies. The file is read whole into a document of its own, whose messages are
    /// recorded instead of shown; this document does not change. Older layouts come converted
    /// as opening them converts them; the layouts of "Durenox 2.0" and "Durenox 2.2" and the
    /// untagged oldest one carry no corrections, and aCorrections then stays as it was. A file that cannot be read, or that is damaged,
    /// shows 3394; a file without a steel of the group shows 3395. False in these cases, and
    /// the four objects stay as they were.
    bool ImportSteelFromProject(const std::filesystem::path& aPath, int aSteelGroup, CMetalurg& aComputed,
                                CMetalurg& aEdited, CChem25& aSteel, CCorrections& aCorrections);
    /// Reads the tempering curves of the steels of group aSteelGroup of the project file aPath
    /// whose edited curves are used, through a document of its own, into aCurves: each of
    /// their curves 0 to 2 in use replaces the same curve of aCurves (a later steel over an
    /// earlier one); a "Durenox 2.5.1" file first gives aCurves the whole record. Layouts
    /// before "Durenox 2.5.1" hold no curves. When none was copied, 3543 is shown ("Durenox
    /// 2.5.1" without a matching steel: 3395). False, with 3394 and aCurves unchanged, when the
    /// file cannot be read or is damaged. aCopied (may be null) receives the number of curves
    /// copied.
    bool ImportTemperingCurvesFromProject(const std::filesystem::path& aPath, int aSteelGroup,
                                          CTemperingCurves& aCurves, int* aCopied = nullptr);

    /// Takes the final node temperatures of a 2D calculation of the project file aPath whose
    /// body matches aTarget and its mesh of aNodeCount nodes (MatchBodyShape). One match is
    /// taken; several go to aChooser (a cancelled choice takes nothing). A file that cannot be
    /// read or is damaged shows 3394, a file without a matching body 3692; false then, and when
    /// the choice was cancelled; aBody changes only on success. This document does not change.
    bool ImportBodiesFromProject(const std::filesystem::path& aPath, const CShape3153& aTarget, int aNodeCount,
                                 const BodyChooser& aChooser, SImportedBody& aBody);

    // --- deleting the project and its report ---------------------------------------------------
    /// The name the project's report goes by: the file name of the title without extension, or
    /// the name its report kept at a Save As that left another project's report alone.
    CString ReportProjectName() const { return m_report.Name(); }
    /// Whether this project's own report page exists (CProjectReportFolder::HasOwnPage).
    bool HasOwnReportPage() const { return m_report.HasOwnPage(m_pathName); }
    /// Deletes the project's report in the reports folder: the page, ".rep" and ".pdf" files,
    /// every file of the pictures folder, then that folder and the report folder. Another
    /// project's report goes only when the user says so (30032; the default keeps it and 30036
    /// names it). Shows 3648 when it could not be deleted wholly.
    ReportRemoval DeleteReport();
    /// Deletes the project file aPath (a never-saved project has none), then, with aWithReport,
    /// the report (DeleteReport). A project file that cannot be deleted shows 3052 and leaves
    /// the report alone: false; a report that cannot be deleted wholly: false too.
    bool DeleteProjectFile(const std::filesystem::path& aPath, bool aWithReport);
    /// The command "Vymazat": asks (aHooks.askDelete; the report can go too when this project's
    /// exists) and
    /// deletes the project file and the report as chosen. Only once the file is gone are the cooling curves, tempering regimes and 2D calculations
    /// emptied (the indexes into them follow), the modified flag cleared and the result windows
    /// closed: a project whose file stays keeps its data, so that no later save writes an
    /// emptied project over it. False when cancelled or when the file stays.
    bool OnDeleteProject(const SDeleteProjectHooks& aHooks);

    // --- report commands (doccommands.cpp) --------------------------------------------------------
    /// A new report builder for this project from the installed factory; null without one.
    std::unique_ptr<IProjectReport> CreateReportBuilder();
    /// 32819: one entry for the active view (aActive); nothing without a builder factory.
    /// Another project's report under this project's name is written into only when the user
    /// gives it over (30031); kept, 30033 names it and no entry is added. Its own report whose
    /// entries are not known asks 30041 first (the default adds nothing). An entry added is
    /// stored in the report's ".rep" at once (IProjectReport::StoreEntries).
    void OnAddReportEntry(std::optional<ResultViewKind> aActive);
    /// 32824: clears the section of the active view, when the report holds it (its stored
    /// entries, read when the project opened, or added since); otherwise (an entry of a report
    /// without stored entries, a view that gives none) 30038 says that nothing changed. When
    /// no section remains the report's files go, only after the user confirms (30037, the
    /// default keeps; another project's report: DeleteReport's question); kept, or not deleted
    /// wholly (3648), the section stays. Otherwise the removal is stored in this project's own
    /// report at once (its ".rep").
    void OnRemoveReportEntry(std::optional<ResultViewKind> aActive);
    /// 32820: opens the existing page when no section changed since the project opened (the
    /// entries read from the report are those of its page), else generates and opens it; a
    /// page that cannot be written ends the command after its message (20004). Without a
    /// viewer that takes the page, 20005 names the page written or opened. reportExists follows
    /// the page. Another project's page is not shown as this project's: writing over it asks
    /// 30031, and kept, 30034 names it.
    void OnShowReport();
    /// 32841: asks 3630, deletes the report (3648 on failure) and resets the report settings.
    /// Another project's report under this name asks 30032 in place of 3630; kept (the
    /// default), 30036 names it and nothing changes.
    void OnDeleteReport();
    /// 32819: a builder factory is installed and the active view (aActive) gives an entry.
    bool OnUpdateAddReportEntry(std::optional<ResultViewKind> aActive) const;
    /// 32820 and 32844: a factory is installed and either a section is pending or the page exists.
    bool OnUpdateShowReport() const;
    /// 32844: asks for a PDF file (starting in the project's report folder) and converts the
    /// report into it, generating the page first when a section changed since the project
    /// opened, or when the entries are known and the page is missing. No entries and no
    /// page: 20101; a page that cannot be written: 20004 and nothing converted; a name that
    /// does not end with ".pdf" (any case) gets it; a failed conversion shows its own message
    /// and no other. reportExists follows the page. Another project's page is no report of this
    /// project's (20101), and is written over only when the user gives it over (30031; kept:
    /// 30035 names it).
    void OnSaveTechnicalReport();
    /// 32850: picks project files (in a dialog with aOpen's title and start folder) and asks
    /// whether every curve is calculated (else each project's current one); asks aFrames to
    /// save a changed project first (Cancel ends it); opens each project into this document,
    /// calculates its curves with its current steel and keeps a row per curve; projects that
    /// cannot be opened, are damaged or whose current steel or curve lies outside their lists
    /// are skipped and named (20103). Then asks for the workbook and writes it (BatchWorkbook),
    /// and closes the result windows. The document holds the last project opened: its file is
    /// returned (a damaged one too, which leaves the document without a path); nullopt when the
    /// document still holds its own project.
    std::optional<std::filesystem::path> OnBatchTest(IProjectFrames& aFrames, const SFileRequest& aOpen = {});

    // --- input pages and toolbar combos -----------------------------------------------------------
    bool IsBodyPageShown() const { return pageFlags[1] != 0; }
    bool IsHardeningPageShown() const { return pageFlags[2] != 0; }
    bool IsTemperingPageShown() const { return pageFlags[3] != 0; }
    /// 32828: the toolbar's curve aIndex becomes the current one (an index outside the curves
    /// is ignored); a shown single-curve result is calculated again for it.
    void OnCurveComboChange(int aIndex);
    /// 32829: the hardness scale aScale (0 to 3; others ignored) goes to every result window.
    void OnHardnessComboChange(int aScale);

    // --- enabling of the result commands ----------------------------------------------------------
    /// 32827: body page and a valid current 2D calculation, or hardening page and a valid
    /// current cooling curve (with its result window). Never on the tempering page, where the
    /// command has nothing to run.
    bool OnUpdateCalcStructure() const;
    /// 32823: hardening page with a current cooling curve, or body page with a record whose
    /// results are valid for its tempering, with a cut and no rail shape; and the window or
    /// dialog the command needs exists.
    bool OnUpdateCurveResults() const;
    /// 32825: body page, a record with valid results and some phase.
    bool OnUpdateStructureContours() const;
    /// 32826: body page, a record with valid results for its tempering and some hardness value.
    bool OnUpdatePropertyContours() const;
    /// 32847: a contour or body-point view is active; aChecked while the pick mode is on.
    bool OnUpdatePickPoint(std::optional<ResultViewKind> aActive, bool& aChecked) const;
    /// 32851: the body-point view is active.
    bool OnUpdateCopyPointCurve(std::optional<ResultViewKind> aActive) const;

    // --- calculation and result commands (doccommands.cpp) ----------------------------------------
    /// 32827 on the hardening page (the current curve again) and the body page (the run).
    void OnCalcStructure();
    /// 32823: the results of all curves (hardening page) or the properties along a cut (body page).
    void OnCurveResults();
    /// Quenches and tempers every cooling curve and hands the results to the all-curves window.
    /// False, with no window opened, when a run failed (ShowRunError) or a tempering mode is
    /// unknown. A tempering the runs refuse (temperingCurveOf) shows its message and ends it.
    /// No curve with any property (every curve stays above Ac1/Ac3): 3600, false, no window.
    bool CalcAllCurveResults();
    /// The properties along cut aCut of aRecord to the cut window; aWhat 0 both, 1 quenching,
    /// 2 tempering; depths in m. An index outside the cuts or nodes raises CInvalidArgException.
    void CalcCutProperties(const C2DFEMProject25& aRecord, int aCut, int aWhat, int aSide, double aDepthFrom,
                           double aDepthTo);
    /// Button "teploty pod povrchem" of the body page at stored step aStep.
    void ShowCutTemperatures(int aStep);
    /// The temperatures along cut aCut at step aStep to the temperature-cut window.
    void CalcCutTemperatures(const C2DFEMProject25& aRecord, int aCut, int aStep);
    /// Shows the log text of the run codes -5, -7, -9, -12 and -13; true when it did.
    bool ShowRunError(int aCode);
    /// 32825, 32826, 32847, 32851.
    void OnStructureContours();
    void OnPropertyContours();
    void OnPickPoint();
    void OnCopyPointCurve();
    /// The thermal-balance window of aRecord; an open one closes first, so that one at most is open.
    void ShowThermalBalance(const C2DFEMProject25& aRecord);
    /// The body page's button: the balance of the current body while the body page is the
    /// active page and the body is the program's own calculation; else nothing.
    void ShowCurrentBodyThermalBalance();
    /// The same on the body page for the import dialog; a current body outside the list
    /// raises CInvalidArgException.
    void OnThermalBalance();

    /// Depth below the surface of a node at (aX, aY) on a cut whose largest coordinates are
    /// aMaxX and aMaxY, by shape type and side switch; nullopt for the profiles (no depth).
    static std::optional<double> NodeDepth(int aShapeType, bool aSide, double aX, double aY, double aMaxX,
                                           double aMaxY);
    /// The catalogue text of the depth axis by shape type and side switch; 0 for none.
    static std::uint32_t DepthAxisTitleId(int aShapeType, bool aSide);
    /// The largest depth of the nodes of cut aCut (from the lowest double on). A cut or node
    /// index outside the record raises CInvalidArgException.
    static double GetCutDepth(const C2DFEMProject25& aRecord, int aCut, bool aSide);
    /// The checked phases (codes 0 to 4) spread over the structure frames: up to three in one,
    /// four two and two, five three and two.
    static std::vector<std::vector<int>> SplitStructurePhases(const std::vector<int>& aPhases);

    // --- single-curve runs (curveruns.cpp) ----------------------------------------------------------
    /// Quenches aCurve on aMetalurg with the document's calculation object. Sets quenchResult
    /// (and muchAustenite) when it counts as shown; shows nothing.
    int  QuenchCurve(CMetalurg& aMetalurg, const CCorrections& aCorrections, const CCoolingCurve25* aCurve,
                     int aKeepLines);
    /// Quenches, then tempers along aRegime; the result is in quenchResult and temperResult.
    /// @param[out] aNoTemper  without a tempered result, the message of the quench or tempering
    ///                        that gave none (id 0 when it had none); may be null
    void QuenchAndTemperCurve(CMetalurg& aMetalurg, const CCorrections& aCorrections, const CCoolingCurve25* aCurve,
                              const CTemperingCurve20* aRegime, int aKeepLines, SCurveCalcMessage* aNoTemper = nullptr);
    /// The same for a curve at a point of aRecord with the record's steel, shown in the
    /// body-point window, which receives a calculation object of its own.
    int  QuenchBodyPoint(const C2DFEMProject25& aRecord, const CCoolingCurve25& aCurve);
    void QuenchAndTemperBodyPoint(const C2DFEMProject25& aRecord, const CCoolingCurve25& aCurve,
                                  const CTemperingCurve20* aRegime);
    /// By aCurve's temperMode: 0 quench, 1 quench and temper with its own time and temperature,
    /// 2 with aRegime, the tempering curve the body's results were tempered along (null: 3344
    /// and -12, no result shown); another mode m gives m - 2. The project's regimes are not
    /// looked at: they may have been edited or deleted since the body was run.
    int  CalcTemperingCondition(const C2DFEMProject25& aRecord, const CCoolingCurve25& aCurve,
                                const CTemperingCurve20* aRegime);
    /// The same for the project's cooling curve aIndex with the current steel; an index outside
    /// the curves raises CInvalidArgException. Unless aReturnOnly, a result is shown in the
    /// curve result window with its run (SCurveRun): the window shows that run whatever the
    /// pages do with the working data after. A tempering the runs refuse (temperingCurveOf)
    /// shows its message and returns its code, no result shown; with aReturnOnly the curve is
    /// quenched all the same, for a caller that reads the quench from the context.
    /// @param[out] aNoTemper  for a tempered curve without a tempered result, why: the refusal's
    ///                        message or that of the quench or tempering that failed; id 0
    ///                        otherwise. May be null.
    int  RecalcTemperingCondition(bool aReturnOnly, int aIndex, SCurveCalcMessage* aNoTemper = nullptr);

    /// The run of the project's curve aIndex that the working steel data and the calculation
    /// object hold after its calculation (RecalcTemperingCondition), with the tempering it
    /// computed with (aTempering): what its window shows and its report entry describes. An
    /// index outside the curves raises CInvalidArgException.
    std::shared_ptr<SCurveRun> TakeCurveRun(int aIndex, const SResultTempering& aTempering) const;

    /// Flags of the last single-curve run.
    std::int32_t quenchResult = 0;
    std::int32_t temperResult = 0;
    std::int32_t muchAustenite = 0;  ///< more than 25 % retained austenite

    // --- metallurgical calculations (documentcalc.cpp) ----------------------------------------
    /// Checks the alloying of aContext's steel group; a refusal shows its message (whatever a
    /// caller's message switch says) and returns -7, else 0.
    int CheckChemistry(const SMetContext& aContext);
    /// Quenches the active points of aCurve on aMetalurg's context with aMetal and the current
    /// steel's tempering-curve option; messages only with aShowMessages (a refused chemistry
    /// always). See QuenchOneCurve for the codes; aErrorOut (may be null) receives the code even
    /// where the return is 0, aMessage (may be null) the message, shown or not. A current steel
    /// outside the steels raises CInvalidArgException.
    int CalcQuench(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                   const CCoolingCurve25* aCurve, int aKeepLines, int aShowMessages, int* aErrorOut = nullptr,
                   SCurveCalcMessage* aMessage = nullptr);
    /// Tempers along aRegime the structure the preceding quench left in aMetalurg, with the
    /// shares (%) given. Replaces detailBuffer. See TemperOneCurve for the codes; aErrorOut
    /// keeps its value unless this run reports something; aMessage as for CalcQuench.
    int CalcTemper(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                   const CTemperingCurve20* aRegime, double aXF, double aXP, double aXB, double aXM,
                   int aShowMessages, int* aErrorOut = nullptr, SCurveCalcMessage* aMessage = nullptr);
    /// The structure and property run of the current 2D calculation (nothing when there is
    /// none). A stored tempering time or temperature that the curve runs refuse
    /// (temperingCurveOf: 3529, 3530) is refused before anything else. For a record of the own
    /// calculation or an import whose results belong to the current steel and tempering, asks
    /// 3402 whether to repeat it. The run gets the current steel data (imports keep their
    /// corrections) and, once nothing refused it, the windows of the old results close and
    /// aHost executes it; a run the host accepts is taken back (the record keeps its time
    /// steps), stamped with the time, and the document is marked modified. Returns 1 when the
    /// results were taken, else 0.
    int RunStructureCalculation(IStructureRunHost& aHost);

    /// Means of HV, HB, HRC, HSH, Rm and Re over the record's cross-section (GetBodyMeanProperty).
    static double GetBodyMeanProperty0(const C2DFEMProject25& aRecord);
    static double GetBodyMeanProperty1(const C2DFEMProject25& aRecord);
    static double GetBodyMeanProperty2(const C2DFEMProject25& aRecord);
    static double GetBodyMeanProperty3(const C2DFEMProject25& aRecord);
    static double GetBodyMeanProperty4(const C2DFEMProject25& aRecord);
    static double GetBodyMeanProperty5(const C2DFEMProject25& aRecord);
    /// The cooling curve of a node or between two nodes (::CoolingCurveFromNodes).
    static int CoolingCurveFromNodes(const C2DFEMProject25& aRecord, int aI, int aJ, double aWeight,
                                     CCoolingCurve25& aCurve);

    // --- data, in the project's own order ------------------------------------------------------
    std::int32_t quenchShown = 0;   ///< a single-curve result after quenching is shown
    std::int32_t temperShown = 0;   ///< the same after tempering
    std::int32_t projectFlag = 1;   ///< stored, read by nothing

    // Arrays of the older layouts: filled by their readers, emptied by their conversion.
    CTypedPtrArray<C2DFEMProject22>     oldProjects22;     ///< "Durenox 2.2" files
    CTypedPtrArray<C2DFEMProject>       oldProjects20;     ///< "Durenox 2.0" files
    CTypedPtrArray<CShape>              oldShapes;         ///< "Durenox 2.0" files
    std::int32_t                        legacySteelIndex = 0;
    CArray<SChem>                       legacySteels;      ///< oldest files
    CTypedPtrArray<CCoolingCurve>       legacyCurves;      ///< oldest files
    CTypedPtrArray<CTemperingCondition> legacyConditions;  ///< oldest files
    CTypedPtrArray<CCoolingSection>     legacySections;    ///< oldest files
    CTypedPtrArray<CCoolingMedium>      legacyMedia;       ///< oldest files
    // The fixed blocks of the oldest files (oldestlayout.h).
    std::int32_t                        legacyInt = 0;     ///< read, not used
    std::array<double, 6>               legacyGeometry{};  ///< OldestGeometry
    std::array<SMetContext, 3>          legacyContexts{};  ///< the steels' contexts, groups 21, 17, 31
    std::array<std::int32_t, 3>         legacyUseEdited{};
    std::array<std::int32_t, 3>         legacyEdited{};
    SOldestTail                         legacyTail;        ///< read, not used
    std::unique_ptr<TemperTable9>       detailBuffer;      ///< detail of the last tempering run; may be null
    std::int32_t                        detailBufferScale = CConfig::kHV;  ///< hardness scale when detailBuffer was made
    CTypedPtrArray<CChem>               oldSteels;         ///< files up to "Durenox 2.5.1"

    // The per-steel arrays: one record per steel, in the order of steels, always of one length.
    CTypedPtrArray<CChem25>          steels;
    CTypedPtrArray<CMetalurg>        editedMetalurgs;    ///< diagrams as the user edited them (array A)
    CTypedPtrArray<CTemperingCurves> temperingCurves;
    CTypedPtrArray<CMetalurg>        computedMetalurgs;  ///< diagrams as the model computed them (array B)
    CTypedPtrArray<CCorrections>     corrections;

    std::int32_t useEditedDiagram = 0;  ///< 1: the calculations take the edited record of the current steel

    CTypedPtrArray<CCoolingCurve25>   curves;          ///< the project's cooling curves (array B)
    CTypedPtrArray<CCoolingCurve20>   oldCurves20;     ///< "Durenox 2.3" and "2.4" files
    CTypedPtrArray<CTemperingCurve20> regimes;         ///< the project's tempering regimes (array A)
    CTypedPtrArray<CShape22>          oldShapes22;     ///< files before "Kalorix 3.1.5.3"
    CTypedPtrArray<C2DFEMProject25>   projects;        ///< the 2D calculations; never null
    CTypedPtrArray<C2DFEMProject23>   oldProjects23;   ///< "Durenox 2.3" and "2.4" files
    CShapeLists                       shapes;          ///< the body list: symmetric and non-symmetric variants, flags
    CMicrostructure                   microstructure;  ///< rolling and microstructure data
    CTypedPtrArray<CThermoMechanicalConditions> thermoMechanicalConditions;  ///< per steel
    CConfig                           config;

    /// Which input page is shown: (never set), heat-treated body, hardening and cooling curves,
    /// tempering, steel properties, cooling calculation.
    std::array<std::int32_t, 6> pageFlags{};
    CMetalurg    metalurg;          ///< working copy of the current steel's metallurgical data
    /// The points that metalurg's tempering tables point into when a conversion filled them.
    SModelTemperTables metalurgTemperTables;
    CMetal       metal;             ///< the calculation object
    std::int32_t busy = 0;          ///< nonzero: the project's input window must not close
    std::int32_t pointPickMode = 0;
    double       pickedX = 0.0;
    double       pickedY = 0.0;
    std::int32_t pointPicked = 0;
    std::unique_ptr<IProjectReport> reportBuilder;  ///< created on first use by the report commands

    /// Whether the project's report page exists, as New and Open found it; the shell keeps
    /// it in the application's report settings.
    bool reportExists = false;

private:
    /// Everything the constructor sets, the services, path and databases aside.
    void makeNewProject();
    /// Reads a whole project file (header included) into this emptied document; true when it
    /// was damaged. Raises for a missing header or an unread layout.
    bool loadProject(std::span<const std::uint8_t> aData, const std::string& aFileName);
    /// Another project file read for an import: its header and its document, whose messages go
    /// to a prompt of its own (kept, not shown).
    struct SOtherProject
    {
        CScriptedPrompt              quiet;
        SProjectFileHeader           header;
        std::unique_ptr<CDurenoxDoc> doc;  ///< null when the file could not be read
    };
    /// Reads aPath whole into aOther. False, with 3394 shown, when the file cannot be read or
    /// is damaged.
    bool readOtherProject(const std::filesystem::path& aPath, SOtherProject& aOther);
    int  readProject3x(CArchive& ar, bool aMicrostructure, bool aConditions);
    void readProjects(CArchive& ar);
    /// Reads an object array of 2D records under the progress display, which aAnnounced (the
    /// int32 stored before the array) starts; calls aReadOne for each element in turn with one
    /// progress step.
    void readRecordArray(CArchive& ar, std::int32_t aAnnounced,
                         const std::function<void(CArchive&, std::uint32_t)>& aReadOne);
    /// The layouts of the versions 1 to 10 (aVersion names the layout).
    int  readOlderLayout(CArchive& ar, int aVersion);
    /// Empties every array and block of the older layouts.
    void clearOlderLayouts();
    /// Steps of the conversions.
    void convertOldSteels();
    void convertOldCurves();
    void addDefaultTemperingSets();
    template <class Old> void convertOld2DProjects(CTypedPtrArray<Old>& aOld, bool aMapResultMode);
    /// True when the per-steel arrays a complete read of layout aVersion carried agree.
    bool steelArraysAgree(int aVersion) const;
    /// Brings every per-steel array to the length of steels (the six default steels when there
    /// are none), with default records for missing steels.
    void repairSteelArrays();
    void clampConfig();
    /// Why the document cannot be written in a form it reads back; empty when it can.
    std::string findUnstorable() const;
    /// Takes over the file's contents of aLoaded (a document that has just read a file).
    void adoptProject(CDurenoxDoc& aLoaded);
    /// Carries this project's report to the name of aNewPath at Save As
    /// (CProjectReportFolder::PlanSaveAs): a report under the new name that is another
    /// project's is replaced or deleted only when the user says so (30024, 30025); kept, it
    /// stays as it was, and this project's report stays under its name. A report that could
    /// not be carried whole stays under its name too (30039 says so). aReplaced is the identity
    /// of the file there that the save ended (none when there was none, or that file lives on
    /// under another name).
    void carryReport(const std::filesystem::path& aNewPath, const std::optional<SFileIdentity>& aReplaced);
    /// Whether this project may write its report where it goes: its own or none lies there
    /// (the owner record is written), or another project's that the user gives over to it
    /// (30031, the default keeps it; that report's files go and it becomes this project's).
    /// Kept, aRefused is shown naming the report, and the result is false. Its own report whose
    /// entries are not known (CReportSettings::entriesUnknown) is written only once the user
    /// lets its earlier entries go (30041, the default keeps the report as it is: false); the
    /// pictures of the entries let go go with them. An owner record too full to name this
    /// project leaves everything as it was (30042, false).
    bool mayWriteReport(std::uint32_t aRefused);
    /// Shows 30042 when the report's owner record was left as it was because it is full
    /// (CProjectReportFolder::TakeFullRecord); true when it did.
    bool tellFullOwnerRecord();
    /// Points the report builder, when there is one, at the report's name and folder.
    void pointBuilderAtReport();
    /// The report of this project's report builder, made on first use; null without a factory.
    IProjectReport* builder();
    /// The working steel block of the batch test from the current steel's records.
    void prepareBatchSteel();
    void showMessage(std::uint32_t aId, PromptIcon aIcon, const std::vector<CString>& aArgs = {});
    void showCalcMessage(const SCurveCalcMessage& aMessage, int aShowMessages);
    /// The current steel's switch for its own tempering curves.
    int  currentMechOption() const;
    IProgress& progress() const { return m_progress ? *m_progress : StatusProgress(); }
    IPrompt&   prompt() const { return m_prompt ? *m_prompt : Prompts(); }
    /// The tempering curve a run of aCurve (a tempering mode 1 or 2) tempers along with the
    /// current steel: aGeneric, filled, for a time at a temperature, the project's regime for a
    /// regime tempering. Null when the runs refuse the tempering: a regime that is gone
    /// (kCurveCalcNoRegime, 3344) or a time or temperature outside the limits
    /// (kCurveCalcBadRegime, 3529/3530); aRefusal then holds the code and aMessage the message,
    /// which is not shown here.
    const CTemperingCurve20* temperingCurveOf(const CCoolingCurve25& aCurve, CTemperingCurve20& aGeneric,
                                              int& aRefusal, SCurveCalcMessage& aMessage) const;
    /// The same for the structure run of aRecord (a tempering mode 1 or 2), whose temperature
    /// is capped by the Ac1 of aSteel, the steel the run calculates with.
    const CTemperingCurve20* temperingCurveOf(const C2DFEMProject25& aRecord, const CMetalurg& aSteel,
                                              CTemperingCurve20& aGeneric, int& aRefusal,
                                              SCurveCalcMessage& aMessage) const;
    /// The one check of both: aChoice as TemperingOf reads the record, its time and temperature,
    /// and the Ac1 (°C) of the steel the run calculates with.
    const CTemperingCurve20* temperingCurveOf(const STemperingChoice& aChoice, double aHours, double aTemperatureC,
                                              double aAc1C, CTemperingCurve20& aGeneric, int& aRefusal,
                                              SCurveCalcMessage& aMessage) const;
    /// The display unit of temperatures for messages: 0 °C, 1 °F.
    int temperatureUnit() const { return m_temperatureUnit ? m_temperatureUnit() : 0; }
    /// Shows a single-curve result with its run aRun, or closes its window (aShown false).
    void showCurveResult(bool aShown, std::shared_ptr<const SCurveRun> aRun = nullptr);

    /// Closes every window that shows results of a structure run: before a run that goes ahead.
    void closeOldResultWindows();
    void updateAllViews();
    /// The current 2D calculation; null when the index is outside the list.
    C2DFEMProject25* currentRecord() const;

    /// Set by a reader that recovered from damage and still returned 1.
    bool                  m_recoveredDamage = false;
    IPrompt*              m_prompt = nullptr;    ///< Not owned; null: Prompts()
    IProgress*            m_progress = nullptr;  ///< Not owned; null: StatusProgress()
    IResultWindows*       m_resultWindows = nullptr;  ///< Not owned
    IDocumentViews*       m_views = nullptr;          ///< Not owned
    CReportSettings*      m_reportSettings = nullptr; ///< Not owned; null: m_ownReportSettings
    IReportPictures*      m_reportPictures = nullptr; ///< Not owned
    CReportSettings       m_ownReportSettings;
    IStructureRunHost*    m_runHost = nullptr;        ///< Not owned; null: inline
    std::function<int()>  m_temperatureUnit;          ///< empty: °C
    CProjectReportFolder  m_report;    ///< the report's folder and whose the report there is
    std::filesystem::path m_pathName;  ///< the project file, empty until opened or saved
    CString               m_title;
    bool                  m_modified = false;
};

/// True when aShape has a point selection whose profile name equals aProfileName ignoring case
/// and aCount equals aStoredCount: a stored non-uniform initial temperature still fits.
bool MatchNamedObject(const CShape3153* aShape, int aCount, const CString& aProfileName, int aStoredCount);
/// True when a candidate body of another project fits aTarget: equal node counts, types and
/// symmetry flags, profile names equal ignoring case, and every side of aTarget present in the
/// candidate with a value no more than the machine epsilon apart.
bool MatchBodyShape(const CShape3153* aTarget, int aNodeCount, const CShape3153* aCandidate, int aCandidateNodes);

/// Index of the steel of an oldest-layout file by its group: 17 → 1, 21 → 0, 31 → 2, else 0.
int OldSteelGroupToIndex(int aGroup);

/// Into how many equal parts a body's symmetry divides it (whole-body quantities are divided
/// by it): bar 4 symmetric / 2 not; cylinder and ring 2 / 1; rod and tube 32; profiles and
/// rails 2; 1 for any other type.
double GetShapeSymmetryDivisor(int aShapeType, int aSymmetric);
