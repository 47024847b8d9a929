#include "project/document.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/stringtable.h"
#include "project/reportentries.h"

#include <cstdlib>
#include <system_error>

namespace
{
constexpr std::uint32_t kNewTitle = 3187;       // "Nový"
constexpr std::uint32_t kNewCurveName = 3080;   // "nová křivka"
constexpr std::uint32_t kNewRegimeName = 3081;  // "nový režim"
constexpr std::uint32_t kReadError = 3394;      // "Nastala chyba během čtení souboru!"
constexpr std::uint32_t kSaveFailed = 61698;    // "Projekt se nepodařilo uložit do souboru %s!"
constexpr std::uint32_t kNotAProject = 30020;   // "Soubor není projektovým souborem Kalorix."
constexpr std::uint32_t kProjectNotDeleted = 3052;  // "Některé součásti projektu se nepodařilo smazat!"
constexpr std::uint32_t kReportNotDeleted = 3648;   // "Některé součásti reportu se nepodařilo smazat!"
constexpr std::uint32_t kReplaceOtherReport = 30024;  // "… technická zpráva „%s“ … Nahradit ji …?"
constexpr std::uint32_t kDeleteOtherReport = 30025;   // "… technická zpráva „%s“ … Smazat ji?"
constexpr std::uint32_t kDeleteAnotherProjectsReport = 30032;  // "… patří jinému projektu … Smazat ji?"
constexpr std::uint32_t kAnotherProjectsReportKept = 30036;    // "… patří jinému projektu a nebyla smazána."
constexpr std::uint32_t kReportNotCarried = 30039;  // "… nepodařilo přenést pod jméno „%s“ … „%s“."
constexpr std::uint32_t kOwnerRecordFull = 30042;   // "… ve složce „%s“ zůstala beze změny: záznam … je plný …"

std::unique_ptr<CMetalurg> defaultMetalurg(int aGroup)
{
    auto metalurg = std::make_unique<CMetalurg>();
    metalurg->SetDiagramEdited(0);
    metalurg->SetUseEditedDiagram(0);
    metalurg->GetContext()->MetalurgType = aGroup;
    return metalurg;
}

std::unique_ptr<CCorrections> defaultCorrections()
{
    return std::make_unique<CCorrections>();
}

/// True when a stored copy of aShape reads back: loading gives a body its kind's names and
/// refuses one with fewer sides than its kind has.
bool shapeReadable(const CShape3153& aShape)
{
    if (IsNoBodyType(aShape.type))
        return true;
    try
    {
        CShape3153 probe(aShape);
        probe.SetKindDefaults();
        return true;
    }
    catch (const CInvalidArgException&)
    {
        return false;
    }
}

/// Cuts aItems to aCount or fills it up with aMake(position).
template <class T, class Make> void fitTo(CTypedPtrArray<T>& aItems, int aCount, Make aMake)
{
    if (aItems.GetSize() > aCount)
        aItems.RemoveAt(aCount, aItems.GetSize() - aCount);
    while (aItems.GetSize() < aCount)
        aItems.Add(aMake(aItems.GetSize()));
}

SProjectFileResult failure(std::uint32_t aMessage, const std::string& aDetail, std::vector<CString> aArgs,
                           const CString& aReason)
{
    SProjectFileResult result;
    result.ok = false;
    result.messageId = aMessage;
    result.messageArgs = std::move(aArgs);
    result.reason = aReason;
    result.detail = aDetail;
    return result;
}
} // namespace

CString ProjectReadFailure(const std::filesystem::path& aPath, const CString& aWhy)
{
    const CString file = CString::FromUtf8(aPath.string());
    return aWhy.IsEmpty() ? file : file + L": " + aWhy;
}

CDurenoxDoc::CDurenoxDoc()
{
    makeNewProject();
}

CDurenoxDoc::~CDurenoxDoc() = default;

void CDurenoxDoc::makeNewProject()
{
    DeleteContents();
    quenchShown = temperShown = 0;
    projectFlag = 1;
    clearOlderLayouts();
    detailBuffer.reset();
    useEditedDiagram = 0;
    microstructure = CMicrostructure();
    config = CConfig();
    config.currentSteel = 0;
    config.currentCoolingCurve = 0;
    config.currentRegime = 0;
    pageFlags.fill(0);
    metalurg.Copy(CMetalurg());
    metalurgTemperTables = SModelTemperTables();
    for (CMetal::ListArray* lists : {&metal.QuenchDiagramLists, &metal.QuenchAcLists, &metal.DiagramLists,
                                     &metal.DiagramAcLists, &metal.TemperLists, &metal.SpareLists})
        lists->clear();
    busy = 0;
    pointPickMode = 0;
    pickedX = pickedY = 0.0;
    pointPicked = 0;

    CreateDefaultSteels();
    CreateDefaultMetalurgs();
    CreateDefaultCorrections();
    CreateDefaultThermoMechanicalConditions();
    CreateDefaultTemperingCurves();
    // No curve and no 2D calculation exist yet: their indexes say "none" (-1), as they do
    // once the project is read back.
    clampConfig();
}

void CDurenoxDoc::DeleteContents()
{
    DeleteSteels();
    DeleteCurves();
    DeleteRegimes();
    DeleteEditedMetalurgs();
    DeleteComputedMetalurgs();
    DeleteCorrections();
    DeleteThermoMechanicalConditions();
    DeleteTemperingCurves();
    DeleteShapes();
    DeleteProjects();
    reportBuilder.reset();
}

void CDurenoxDoc::showMessage(std::uint32_t aId, PromptIcon aIcon, const std::vector<CString>& aArgs)
{
    (m_prompt ? *m_prompt : Prompts()).Prompt(aId, PromptButtons::Ok, aIcon, aArgs);
}

// --- emptying ------------------------------------------------------------------------------------

int CDurenoxDoc::DeleteSteels()
{
    steels.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteEditedMetalurgs()
{
    editedMetalurgs.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteComputedMetalurgs()
{
    computedMetalurgs.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteTemperingCurves()
{
    temperingCurves.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteCorrections()
{
    corrections.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteThermoMechanicalConditions()
{
    thermoMechanicalConditions.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteCurves()
{
    curves.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteRegimes()
{
    regimes.RemoveAll();
    return 1;
}


int CDurenoxDoc::DeleteProjects()
{
    for (const auto& project : projects)
        if (project)
            project->RemoveAll();
    projects.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteOldProjects20()
{
    for (const auto& project : oldProjects20)
        if (project)
            project->RemoveAll();
    oldProjects20.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteShapes22()
{
    oldShapes22.RemoveAll();
    return 1;
}

int CDurenoxDoc::DeleteOldShapes()
{
    oldShapes.RemoveAll();
    return 1;
}

void CDurenoxDoc::clearOlderLayouts()
{
    oldProjects22.RemoveAll();
    oldProjects20.RemoveAll();
    oldShapes.RemoveAll();
    legacySteelIndex = 0;
    legacySteels.RemoveAll();
    legacyCurves.RemoveAll();
    legacyConditions.RemoveAll();
    legacySections.RemoveAll();
    legacyMedia.RemoveAll();
    legacyInt = 0;
    legacyGeometry.fill(0.0);
    legacyContexts.fill(SMetContext{});
    legacyUseEdited.fill(0);
    legacyEdited.fill(0);
    legacyTail = SOldestTail();
    oldSteels.RemoveAll();
    oldCurves20.RemoveAll();
    oldShapes22.RemoveAll();
    oldProjects23.RemoveAll();
}

// --- default builders ----------------------------------------------------------------------------

int CDurenoxDoc::CreateDefaultSteels()
{
    DeleteSteels();
    struct SDefaultSteel
    {
        int    group;
        double C, Mn, Si, Nb, Al, N, Cr;
    };
    static constexpr SDefaultSteel kDefaults[] = {
        {21, 0.05, 0.3, 0.1, 0.05, 0.0, 0.0, 0.0},    {17, 0.06, 0.3, 0.1, 0.0, 0.0, 0.0, 0.0},
        {31, 0.6, 0.3, 0.1, 0.0, 0.0, 0.0, 0.0},      {61, 0.001, 0.05, 0.01, 0.0, 0.005, 0.001, 0.0},
        {41, 0.05, 0.05, 0.01, 0.0, 0.0, 0.0, 12.0},  {51, 1.0, 0.05, 0.01, 0.0, 0.0, 0.0, 10.0},
    };
    for (const SDefaultSteel& d : kDefaults)
    {
        auto steel = std::make_unique<CChem25>();
        steel->steelGroup = d.group;
        steel->C = d.C;
        steel->Mn = d.Mn;
        steel->Si = d.Si;
        steel->Nb = d.Nb;
        steel->Al = d.Al;
        steel->N = d.N;
        steel->Cr = d.Cr;
        steel->grainSize = 30.0;
        steel->residualStrain = -1.0;
        steel->austenitizingTemperature = 1000.0;
        steel->austenitizingTime = 180.0;
        steels.Add(std::move(steel));
    }
    return 1;
}

int CDurenoxDoc::CreateDefaultMetalurgs()
{
    DeleteEditedMetalurgs();
    DeleteComputedMetalurgs();
    for (int group : kSteelGroups)
    {
        editedMetalurgs.Add(defaultMetalurg(group));
        computedMetalurgs.Add(defaultMetalurg(group));
    }
    return 1;
}

int CDurenoxDoc::CreateDefaultCorrections()
{
    DeleteCorrections();
    for (std::size_t i = 0; i < kSteelGroups.size(); ++i)
        corrections.Add(defaultCorrections());
    return 1;
}

int CDurenoxDoc::CreateDefaultThermoMechanicalConditions()
{
    DeleteThermoMechanicalConditions();
    for (std::size_t i = 0; i < kSteelGroups.size(); ++i)
        thermoMechanicalConditions.Add(std::make_unique<CThermoMechanicalConditions>());
    return 1;
}

int CDurenoxDoc::EnsureThermoMechanicalConditions()
{
    if (thermoMechanicalConditions.IsEmpty())
        CreateDefaultThermoMechanicalConditions();
    return 1;
}

int CDurenoxDoc::CreateDefaultTemperingCurves()
{
    DeleteTemperingCurves();
    for (std::size_t i = 0; i < kSteelGroups.size(); ++i)
        temperingCurves.Add(std::make_unique<CTemperingCurves>());
    return 1;
}

int CDurenoxDoc::CreateDefaultCurve()
{
    DeleteCurves();
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = CStringEx(kNewCurveName);
    for (auto [time, temperature] : {std::pair{0.0, 1000.0}, std::pair{3600.0, 20.0}})
    {
        curve->times.Add(time);
        curve->temperatures.Add(temperature);
        curve->pointFlags.Add(1);
    }
    curves.Add(std::move(curve));
    return 1;
}

int CDurenoxDoc::CreateDefaultRegime()
{
    DeleteRegimes();
    auto regime = std::make_unique<CTemperingCurve20>();
    regime->name = CStringEx(kNewRegimeName);
    for (auto [time, temperature] :
         {std::pair{0.0, 400.0}, std::pair{3600.0, 600.0}, std::pair{18000.0, 600.0}, std::pair{21600.0, 400.0}})
    {
        regime->times.Add(time);
        regime->temperatures.Add(temperature);
        regime->pointFlags.Add(1);
    }
    regimes.Add(std::move(regime));
    return 1;
}

// --- consistency after loading -------------------------------------------------------------------

bool CDurenoxDoc::steelArraysAgree(int aVersion) const
{
    const int n = steels.GetSize();
    if (n == 0)
        return false;
    const bool conditionsStored = aVersion >= kKalorix_3_4_0_1;
    return computedMetalurgs.GetSize() == n && editedMetalurgs.GetSize() == n && corrections.GetSize() == n &&
           temperingCurves.GetSize() == n &&
           (!conditionsStored || thermoMechanicalConditions.IsEmpty() || thermoMechanicalConditions.GetSize() == n);
}

void CDurenoxDoc::repairSteelArrays()
{
    if (steels.IsEmpty())
        CreateDefaultSteels();
    const int n = steels.GetSize();
    auto      groupOf = [this](int aIndex) { return steels[aIndex]->steelGroup; };
    fitTo(computedMetalurgs, n, [&](int i) { return defaultMetalurg(groupOf(i)); });
    fitTo(editedMetalurgs, n, [&](int i) { return defaultMetalurg(groupOf(i)); });
    fitTo(corrections, n, [](int) { return defaultCorrections(); });
    fitTo(temperingCurves, n, [](int) { return std::make_unique<CTemperingCurves>(); });
    fitTo(thermoMechanicalConditions, n, [](int) { return std::make_unique<CThermoMechanicalConditions>(); });
}

void CDurenoxDoc::clampConfig()
{
    CConfig::ListSizes sizes;
    sizes.steels = steels.GetSize();
    sizes.coolingCurves = curves.GetSize();
    sizes.regimes = regimes.GetSize();
    sizes.bodies = projects.GetSize();
    sizes.shapes = shapes.GetCount();
    config.ClampIndexes(sizes);
}

std::string CDurenoxDoc::findUnstorable() const
{
    auto nullIn = [](const auto& aItems) {
        for (const auto& item : aItems)
            if (!item)
                return true;
        return false;
    };
    const int n = steels.GetSize();
    if (computedMetalurgs.GetSize() != n || editedMetalurgs.GetSize() != n || corrections.GetSize() != n ||
        temperingCurves.GetSize() != n || thermoMechanicalConditions.GetSize() != n)
        return "the per-steel arrays differ in length";
    if (shapes.symmetricShapes.GetSize() != shapes.GetCount() || shapes.nonSymmetricShapes.GetSize() != shapes.GetCount())
        return "the body list's arrays differ in length";
    if (nullIn(steels) || nullIn(computedMetalurgs) || nullIn(editedMetalurgs) || nullIn(corrections) ||
        nullIn(temperingCurves) || nullIn(thermoMechanicalConditions) || nullIn(curves) || nullIn(regimes) ||
        nullIn(shapes.symmetricShapes) || nullIn(projects))
        return "a list holds an empty entry";
    for (const auto& shape : shapes.symmetricShapes)
        if (!shapeReadable(*shape))
            return "a body's shape lacks the sides of its kind";
    for (const auto& shape : shapes.nonSymmetricShapes)
        if (shape && !shapeReadable(*shape))
            return "a body's shape lacks the sides of its kind";
    for (const auto& project : projects)
    {
        if (project->source == C2DFEMProject25::kOwnCalculation && !shapeReadable(project->shape))
            return "the shape of a 2D calculation lacks the sides of its kind";
        if (nullIn(project->elements) || nullIn(project->nodes) || nullIn(project->cuts) ||
            nullIn(project->monitoringPoints) || nullIn(project->timeSteps))
            return "a 2D calculation holds an empty entry";
        for (const auto& step : project->timeSteps)
            if (nullIn(step->conditions) || nullIn(step->surfaceEdges))
                return "a time step holds an empty entry";
        for (const auto& node : project->nodes)
            if (node->temperatures.GetSize() != node->times.GetSize())
                return "a node history of temperatures and times of different lengths";
    }
    return {};
}

// --- New, Open, Save -----------------------------------------------------------------------------

bool CDurenoxDoc::OnNewDocument()
{
    makeNewProject();
    m_pathName.clear();
    SetTitle(CStringEx(kNewTitle));
    // A project never saved owns no report on disk: one under its title is another's.
    reportExists = HasOwnReportPage();
    ReportSettings().reportExists = reportExists;
    m_modified = false;
    return true;
}

void CDurenoxDoc::adoptProject(CDurenoxDoc& aLoaded)
{
    makeNewProject();
    steels = std::move(aLoaded.steels);
    computedMetalurgs = std::move(aLoaded.computedMetalurgs);
    editedMetalurgs = std::move(aLoaded.editedMetalurgs);
    corrections = std::move(aLoaded.corrections);
    curves = std::move(aLoaded.curves);
    regimes = std::move(aLoaded.regimes);
    shapes = std::move(aLoaded.shapes);
    config = aLoaded.config;
    temperingCurves = std::move(aLoaded.temperingCurves);
    microstructure = std::move(aLoaded.microstructure);
    thermoMechanicalConditions = std::move(aLoaded.thermoMechanicalConditions);
    projectFlag = aLoaded.projectFlag;
    projects = std::move(aLoaded.projects);
    // A conversion may have filled the working data's tempering tables; the points move along.
    metalurgTemperTables = std::move(aLoaded.metalurgTemperTables);
    metalurg.Copy(aLoaded.metalurg);
    m_modified = aLoaded.m_modified;
}

SProjectFileResult CDurenoxDoc::OnOpenDocument(const std::filesystem::path& aPath)
{
    // Read into a document of its own, so that a file that cannot be read leaves this one as
    // it was.
    auto loaded = std::make_unique<CDurenoxDoc>();
    loaded->SetPrompt(m_prompt);
    loaded->SetProgress(m_progress);
    bool damaged = false;
    try
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(aPath);
        loaded->DeleteContents();
        damaged = loaded->loadProject(bytes, aPath.string());
    }
    catch (const CArchiveException& e)
    {
        // Neither a header nor the start of the oldest layout.
        return failure(kReadError, e.what(), {}, ProjectReadFailure(aPath, CStringEx(kNotAProject)));
    }
    catch (const std::exception& e)
    {
        return failure(kReadError, e.what(), {}, ProjectReadFailure(aPath, CString::FromUtf8(FailureReason(e))));
    }
    adoptProject(*loaded);
    loaded.reset();

    // A damaged file is not this project's file: only a name the user picks is written to.
    m_pathName = damaged ? std::filesystem::path() : aPath;
    m_title = PathText(aPath.filename());
    m_report.Start(ReportName(aPath));
    reportExists = HasOwnReportPage();
    // The entries of the project that was open here are not this project's; its own report's
    // are, and are added to. Another project's report is never read into this one.
    ReportSettings().Reset();
    if (m_report.Owner(m_pathName) == ReportOwner::Own && !ReadReportEntries(m_report.Entries(), ReportSettings()))
    {
        // A page, or a ".rep" that cannot be read, holds entries this program does not know.
        std::error_code error;
        ReportSettings().entriesUnknown =
            m_report.HasPage() || std::filesystem::exists(std::filesystem::symlink_status(m_report.Entries(), error));
    }
    ReportSettings().reportExists = reportExists;

    SProjectFileResult result;
    result.ok = true;
    result.damaged = damaged;
    return result;
}

SProjectFileResult CDurenoxDoc::OnSaveDocument(const std::filesystem::path& aPath)
{
    // A save of the file the project already has (Save, or Save As onto it) writes the project
    // only: what the user answered about reports at the Save As that gave it the file stands.
    const bool sameFile = NameOneFile(aPath, m_pathName);
    // The file is replaced by a new one: a report's word that it is not this file's follows it.
    const std::optional<SFileIdentity> earlier = FileIdentity(aPath);
    // A file already under the new name is a project that this one replaces: the user
    // confirmed that when choosing the name. It is gone with the save only where this was its
    // one name; a hard link elsewhere keeps it, and its report stays its own.
    const std::optional<SFileIdentity> ended = IdentityEndedBySave(aPath);
    try
    {
        if (const std::string fault = findUnstorable(); !fault.empty())
            throw CInvalidArgException(fault);
        CArchive ar(aPath.string());
        WriteProject(ar);
        WriteFileReplacing(aPath, ar.Buffer());
    }
    catch (const std::exception& e)
    {
        return failure(kSaveFailed, e.what(), {PathText(aPath)}, CString::FromUtf8(FailureReason(e)));
    }

    m_report.FollowSavedProject(aPath, earlier, sameFile);
    tellFullOwnerRecord();
    if (!sameFile)
        carryReport(aPath, ended);
    m_pathName = aPath;
    m_title = PathText(aPath.filename());
    m_modified = false;
    SProjectFileResult result;
    result.ok = true;
    return result;
}

void CDurenoxDoc::SetTitle(const CString& aTitle)
{
    m_title = aTitle;
    m_report.Start(ReportName(TextPath(aTitle)));
    pointBuilderAtReport();
}

void CDurenoxDoc::pointBuilderAtReport()
{
    if (!reportBuilder)
        return;
    reportBuilder->SetFilesFolderName(m_report.Name() + CString(L"_files"));
    reportBuilder->SetProjectName(m_report.Name());
    reportBuilder->SetReportFolder(GetReportsFolder() / TextPath(m_report.Name()));
}

void CDurenoxDoc::carryReport(const std::filesystem::path& aNewPath, const std::optional<SFileIdentity>& aReplaced)
{
    const SReportSaveAs plan = m_report.PlanSaveAs(m_pathName, aNewPath, aReplaced);
    // Another project's report under the new name is replaced or deleted only when the user
    // says so. Kept, it stays as it is, and this project's report stays under its name, where
    // the builder goes on writing it.
    if (plan.asks && prompt().Prompt(plan.carries ? kReplaceOtherReport : kDeleteOtherReport, PromptButtons::YesNo,
                                     PromptIcon::Warning, {plan.newName}) != PromptAnswer::Yes)
    {
        m_report.KeepAtSaveAs(plan, m_pathName, aNewPath);
        tellFullOwnerRecord();
        return;
    }
    if (plan.newName == m_report.Name())
    {
        // The same name: nothing is carried, the report is only recorded for the new file.
        m_report.CarryAtSaveAs(plan, aNewPath, nullptr);
        tellFullOwnerRecord();
        return;
    }
    // The page names the project and its pictures folder: only the report subsystem can
    // write it for the new name, so a report of this project's that has a page gets a
    // builder for it.
    if (!reportBuilder && plan.carries && m_report.HasPage())
        reportBuilder = CreateReportBuilder();
    if (reportBuilder)
    {
        reportBuilder->SetFilesFolderName(plan.newName + CString(L"_files"));
        reportBuilder->SetProjectName(plan.newName);
    }
    const CString oldName = m_report.Name();
    if (m_report.CarryAtSaveAs(plan, aNewPath, reportBuilder.get()))
    {
        // The report is carried to the new name's folder: it is written there from now on.
        if (reportBuilder)
            reportBuilder->SetReportFolder(GetReportsFolder() / TextPath(plan.newName));
        return;
    }
    // Not carried whole: it stays, and is written, under its name.
    pointBuilderAtReport();
    if (!tellFullOwnerRecord())
        showMessage(kReportNotCarried, PromptIcon::Warning, {plan.newName, oldName});
}

bool CDurenoxDoc::tellFullOwnerRecord()
{
    const std::filesystem::path folder = m_report.TakeFullRecord();
    if (folder.empty())
        return false;
    showMessage(kOwnerRecordFull, PromptIcon::Warning, {PathText(folder)});
    return true;
}

// --- deleting the project and its report --------------------------------------------------------

ReportRemoval CDurenoxDoc::DeleteReport()
{
    if (m_report.Owner(m_pathName) == ReportOwner::Other &&
        prompt().Prompt(kDeleteAnotherProjectsReport, PromptButtons::YesNo, PromptIcon::Warning,
                        {PathText(m_report.Folder())}) != PromptAnswer::Yes)
    {
        showMessage(kAnotherProjectsReportKept, PromptIcon::Information, {PathText(m_report.Folder())});
        return ReportRemoval::Kept;
    }
    if (m_report.Remove())
        return ReportRemoval::Removed;
    showMessage(kReportNotDeleted, PromptIcon::Warning);
    return ReportRemoval::Failed;
}

bool CDurenoxDoc::DeleteProjectFile(const std::filesystem::path& aPath, bool aWithReport)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // A file that is not there (a project never saved, or one deleted meanwhile) is nothing that
    // failed; a folder of that name is not the project's file and stays.
    const bool deleted = aPath.empty() || (!fs::is_directory(fs::symlink_status(aPath, error)) &&
                                           (fs::remove(aPath, error) || !error));
    if (!deleted)
    {
        showMessage(kProjectNotDeleted, PromptIcon::Warning);
        return false;
    }
    return !aWithReport || DeleteReport() != ReportRemoval::Failed;
}

bool CDurenoxDoc::OnDeleteProject(const SDeleteProjectHooks& aHooks)
{
    // Only this project's own report is offered: another project's of the same name is not
    // this one's to delete.
    const bool report = m_report.Owner(m_pathName) == ReportOwner::Own;
    const std::optional<bool> answer = aHooks.askDelete ? aHooks.askDelete(report) : std::nullopt;
    if (!answer)
        return false;
    if (!DeleteProjectFile(m_pathName, *answer && report))
    {
        // A file that is still there keeps its data; a report that could not go leaves the
        // emptying to happen, whether the project was ever saved or not.
        std::error_code error;
        if (!m_pathName.empty() && std::filesystem::exists(std::filesystem::symlink_status(m_pathName, error)))
            return false;
    }

    SetModifiedFlag(false);
    DeleteCurves();
    DeleteRegimes();
    DeleteProjects();
    // The pages index the emptied lists by these.
    clampConfig();
    reportExists = HasOwnReportPage();
    if (aHooks.closeResultFrames)
        aHooks.closeResultFrames();
    return true;
}

// --- free functions ------------------------------------------------------------------------------

int OldSteelGroupToIndex(int aGroup)
{
    switch (aGroup)
    {
    case 17: return 1;
    case 31: return 2;
    default: return 0;
    }
}

double GetShapeSymmetryDivisor(int aShapeType, int aSymmetric)
{
    switch (aShapeType)
    {
    case kShapeBar: return aSymmetric ? 4.0 : 2.0;
    case kShapeCylinder:
    case kShapeRing: return aSymmetric ? 2.0 : 1.0;
    case kShapeRod:
    case kShapeTube: return 32.0;
    default: return aShapeType >= kShapeTH29 && aShapeType <= kShapeRail136RE ? 2.0 : 1.0;
    }
}
