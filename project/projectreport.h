// What the project document needs of its technical report: the builder that the report
// subsystem registers (the document owns the builder it makes), and the report settings that
// the application keeps (which kinds of entry the report holds, whether it exists).
#pragma once

#include "platform/cstr.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

class CDurenoxDoc;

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

/// The report settings: which sections the pending report holds, whether a report page exists,
/// where it goes and in which picture format.
class CReportSettings
{
public:
    static constexpr int kSections = 8;

    /// Clears every section flag and the output path; the picture format becomes "png".
    void Reset()
    {
        sections.fill(0);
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
    void SetSection(ReportSection aSection, bool aSet) { sections[static_cast<std::size_t>(aSection)] = aSet ? 1 : 0; }

    std::array<int, kSections> sections{};
    bool                       reportExists = false;
    std::filesystem::path      outputPath;
    CString                    imageFormat = L"png";
};

/// The technical report of one project, made by the report subsystem. Each Add call exports the
/// pictures of one section from the project's window of that kind and sets the section's flag
/// in the report settings it was made with.
class IProjectReport
{
public:
    virtual ~IProjectReport() = default;

    /// The folder of the report's pictures: the project name followed by "_files".
    virtual void SetFilesFolderName(const CString& aName) = 0;
    virtual void SetProjectName(const CString& aName) = 0;

    /// Creates the report folder's pictures folder with every missing parent.
    virtual void CreateFilesFolder() = 0;
    virtual void AddMechSingleCurveGraph() = 0;
    virtual void AddMechAllCurvesGraph() = 0;
    virtual void AddCutGraphs() = 0;
    virtual void AddTempCutGraphs() = 0;
    virtual void AddMechanicalContours() = 0;
    virtual void AddStructureContours() = 0;
    virtual void AddActualTempContours() = 0;
    virtual void AddCoolingCurvesGraph() = 0;
    /// Fills the report template and writes the report page.
    virtual void Generate() = 0;
    /// Opens the project's report page with the desktop's viewer.
    virtual void Open() = 0;
    /// Opens aPath with the desktop's viewer.
    virtual void OpenFile(const std::filesystem::path& aPath) = 0;
};

/// What a new report builder is made with.
struct SReportBuilderSetup
{
    CDurenoxDoc*          document = nullptr;  ///< Not owned
    CReportSettings*      settings = nullptr;  ///< Not owned: the application's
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
