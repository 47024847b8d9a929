// What the project document needs of its technical report: the builder that the report
// subsystem registers (the document owns the builder it makes), and the report settings that
// the application keeps (which kinds of entry the report holds, whether it exists).
#pragma once

#include "platform/cstr.h"
#include "project/fem2d/femproject.h"
#include "project/reportrun.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDurenoxDoc;
class CShape3153;

/// The kinds of report entry, in the order of the report settings' section flags.
enum class ReportSection
{
    CoolingCurves = 0,
    SingleCurveGraph = 1,
    AllCurvesGraph = 2,
    Structure = 3,
    MechanicalProperties = 4,
    Cut = 5,
    TemperatureCut = 6,
    ActualTemperature = 7,
};

/// A picture of the report's entries: the placeholder it fills and the name of its file in the
/// report's pictures folder, without extension.
struct SReportPicture
{
    CString id;
    CString name;
    bool    operator==(const SReportPicture&) const = default;
};

/// The report settings: which sections and pictures the report holds, whether they changed since
/// the project opened, whether a report page exists, where it goes and in which picture format.
class CReportSettings
{
public:
    static constexpr int kSections = 8;

    /// Clears every section flag, the pictures and the output path; the picture format becomes
    /// "png".
    void Reset()
    {
        sections.fill(0);
        pictures.clear();
        changed = false;
        entriesUnknown = false;
        curveTempering = {};
        curveNumbers.reset();
        curveTitle.reset();
        descriptions = {};
        outputPath.clear();
        imageFormat = L"png";
    }
    /// True when no section flag is set.
    bool IsEmpty() const
    {
        for (int flag : sections)
            if (flag)
                return false;
        return true;
    }
    bool HasSection(ReportSection aSection) const { return sections[static_cast<std::size_t>(aSection)] != 0; }
    /// Switches a section on or off: the entries have changed.
    void SetSection(ReportSection aSection, bool aSet)
    {
        sections[static_cast<std::size_t>(aSection)] = aSet ? 1 : 0;
        changed = true;
    }
    /// The picture of placeholder aId is the file aName from now on: a picture taken again
    /// replaces the earlier one of its placeholder, so that each id is listed once.
    void SetPicture(const CString& aId, const CString& aName)
    {
        for (SReportPicture& picture : pictures)
            if (picture.id == aId)
            {
                picture.name = aName;
                return;
            }
        pictures.push_back({aId, aName});
    }

    std::array<int, kSections>  sections{};
    std::vector<SReportPicture> pictures;           ///< in the order first added, each id once
    bool                        changed = false;    ///< a section was switched since the project
                                                    ///< opened: its page is to be written anew
    bool                        entriesUnknown = false;  ///< the project's report holds entries that
                                                    ///< its ".rep" does not tell (none, or one that
                                                    ///< cannot be read): a page written from these
                                                    ///< would lose them
    /// The tempering the single curve's result was computed with when its entry was added (the
    /// document's curveRunTempering then). The page names it so whatever became of the curve
    /// and of the project's regimes since. Mode -1: not known (an entry stored before it was
    /// kept): the page names no tempering rather than the selected curve's settings.
    SResultTempering            curveTempering;
    /// The single curve's numbers when its entry was added, beside its graph taken then; none
    /// for an entry stored before they were kept: the page shows "-" for each.
    std::optional<SCurveResultNumbers> curveNumbers;
    /// The name and note of the curve the single curve's result was computed for, kept with
    /// its tempering and numbers; none for an entry stored before they were kept, which names
    /// no curve rather than the one selected now.
    std::optional<SCurveTitle>  curveTitle;
    /// What each entry says of the run its pictures show, taken with them at the add, by
    /// ReportSection; none for an entry stored before descriptions were kept, whose page shows
    /// "-" for what it does not hold. Cleared with its entry.
    std::array<std::optional<SEntryDescription>, kSections> descriptions{};
    bool                        reportExists = false;
    std::filesystem::path       outputPath;
    CString                     imageFormat = L"png";
};

/// The pictures of the report's entries, taken from the project's windows by the shell; the
/// report builder forms the paths and never sees a window. Each call writes one PNG file to
/// aPath and says whether it did; a kind whose window is not the active one (or does not
/// exist) writes nothing and answers false. Every picture is written beside its place and put
/// there whole, so a failed write leaves the earlier one. Graph, contour and cut pictures report
/// nothing themselves (the builder tells a failure); the cooling-curves graph, the body's
/// temperatures and the shape picture (when the shape has one) tell the user about their own.
class IReportPictures
{
public:
    virtual ~IReportPictures() = default;

    /// The graph of the active single-curve result view.
    virtual bool SaveSingleCurveGraph(const std::filesystem::path& aPath) = 0;
    /// The graph of the active all-curves result view.
    virtual bool SaveAllCurvesGraph(const std::filesystem::path& aPath) = 0;
    /// The graph of the active cut view: properties (aTemperature false) or temperatures.
    virtual bool SaveCutGraph(bool aTemperature, const std::filesystem::path& aPath) = 0;
    /// The body picture of the active cut view's calculation with its cut marked.
    virtual bool SaveCutPicture(bool aTemperature, const std::filesystem::path& aPath) = 0;
    /// The quantity codes of the active property-contour frame's panes, row by row.
    virtual std::vector<int> MechanicalPanes() = 0;
    /// Pane aPane of that frame, at its client size.
    virtual bool SaveMechanicalPane(int aPane, const std::filesystem::path& aPath) = 0;
    /// The phase codes of the document's phase-share contour views, in the document's order.
    virtual std::vector<int> StructureViews() = 0;
    /// View aView of those, at its client size.
    virtual bool SaveStructureView(int aView, const std::filesystem::path& aPath) = 0;
    /// The hardening page's graph of the cooling curves, curve aCurve current.
    virtual bool SaveCoolingCurvesGraph(const std::filesystem::path& aPath, int aCurve) = 0;
    /// The body page's picture of the heat-treated body's temperatures.
    virtual bool SaveActualTemperatures(const std::filesystem::path& aPath) = 0;
    /// The picture of a part shape without a marker.
    virtual bool SaveShapePicture(const CShape3153& aShape, const std::filesystem::path& aPath) = 0;
    /// The run whose pictures entry aSection takes, from the same window or page as its
    /// pictures: the run the window keeps (the single curve's and all curves' windows, the cut
    /// and contour windows), the body page's current body, the hardening page's current steel.
    /// None where that window holds no run.
    virtual std::optional<SReportRun> RunOf(ReportSection aSection) = 0;
};

/// The technical report of one project, made by the report subsystem. Each Add call exports the
/// pictures of one section from the project's window of that kind, keeps what that window's run
/// was made of beside them (CReportSettings::descriptions) and sets the section's flag in the
/// report settings it was made with. The page is written from those entries alone.
class IProjectReport
{
public:
    virtual ~IProjectReport() = default;

    /// The folder of the report's pictures: the project name followed by "_files".
    virtual void SetFilesFolderName(const CString& aName) = 0;
    virtual void SetProjectName(const CString& aName) = 0;
    /// The folder the report is written to: reports folder / project name.
    virtual void SetReportFolder(const std::filesystem::path& aFolder) = 0;

    /// Creates the report folder's pictures folder with every missing parent.
    virtual void CreateFilesFolder() = 0;
    /// After the project was saved under a new name (set before with the three setters above)
    /// and its pictures were copied to the report folder: writes the page aOldPage, written for
    /// the former name aOldName, into that folder for the new name, over any page there. With
    /// entries at hand the page is written anew, with its stored entries; otherwise a copy
    /// whose title, project name and picture references name the new project is written.
    /// Nothing without aOldPage.
    virtual void CarryPage(const std::filesystem::path& aOldPage, const CString& aOldName) = 0;
    virtual void AddMechSingleCurveGraph() = 0;
    virtual void AddMechAllCurvesGraph() = 0;
    virtual void AddCutGraphs() = 0;
    virtual void AddTempCutGraphs() = 0;
    virtual void AddMechanicalContours() = 0;
    virtual void AddStructureContours() = 0;
    virtual void AddActualTempContours() = 0;
    virtual void AddCoolingCurvesGraph() = 0;
    /// The entry aSection was taken out of the report (its flag is off): its pictures go from
    /// the entries, and their files from the pictures folder, but for a file that a picture
    /// of another entry still is. The body's shape picture goes with the last body entry.
    virtual void RemoveEntryPictures(ReportSection aSection) = 0;
    /// The entries the program does not know were given up (30041): the files of the pictures
    /// folder that no picture of the entries is go. Folders there stay; links go as links.
    virtual void RemoveUnknownPictures() = 0;
    /// Fills the report template and writes the report page and its stored entries (".rep");
    /// what cannot be written is told to the user. True when the page was written.
    virtual bool Generate() = 0;
    /// Writes the report's entries as they stand into its ".rep", the page not yet written from
    /// them, so that a change of the entries is kept from one opening of the project to the
    /// next; what cannot be written is told to the user. True when written.
    virtual bool StoreEntries() = 0;
    /// Opens the project's report page with the desktop's viewer; false when no viewer took it.
    virtual bool Open() = 0;
    /// Opens aPath with the desktop's viewer; false when no viewer took it.
    virtual bool OpenFile(const std::filesystem::path& aPath) = 0;
    /// Converts the report page, as it stands in the report folder, into the PDF file aPdf; a
    /// failure is shown to the user. True when the file was written.
    virtual bool SaveAsPdf(const std::filesystem::path& aPdf) = 0;
};

/// What a new report builder is made with.
struct SReportBuilderSetup
{
    CDurenoxDoc*          document = nullptr;  ///< Not owned
    CReportSettings*      settings = nullptr;  ///< Not owned: the document's
    IReportPictures*      pictures = nullptr;  ///< Not owned: the shell's; null takes no pictures
    CString               filesFolderName;     ///< project name + "_files"
    CString               projectName;
    std::filesystem::path reportFolder;        ///< reports folder / project name
    CString               imageFormat;
    CString               language = L"czech";
};

using ProjectReportFactory = std::function<std::unique_ptr<IProjectReport>(const SReportBuilderSetup&)>;

/// Installs the report subsystem's builder factory; an empty function removes it. Until one is
/// installed, the commands that build or show a report stay disabled.
void RegisterProjectReportFactory(ProjectReportFactory aFactory);
/// True while a factory is installed.
bool HasProjectReportFactory();
/// A builder from the installed factory; null without one.
std::unique_ptr<IProjectReport> MakeProjectReport(const SReportBuilderSetup& aSetup);
