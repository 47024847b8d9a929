// The document's commands of the project menu and the toolbar: the result commands with their
// enabling, the cut and contour windows, the toolbar combos and the technical report.
#include "project/document.h"

#include "femfiles/bodyintegrals.h"
#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/fem2d/femrecordadapter.h"
#include "project/resultwindows.h"
#include "project/structurerun.h"

#include <algorithm>
#include <cfloat>
#include <limits>
#include <mutex>

namespace
{
constexpr std::uint32_t kDeleteReportQuestion = 3630;  // "Technická zpráva aktuálního Projektu bude smazána!"
constexpr std::uint32_t kReportNotOpened = 20005;  // no viewer took the page: its path
constexpr std::uint32_t kTakeOverReport = 30031;   // "… „%s“ patří jinému projektu. Nahradit ji …?"
constexpr std::uint32_t kEntryNotAdded = 30033;    // "Záznam nebyl … vložen: … „%s“ patří jinému projektu …"
constexpr std::uint32_t kReportNotShown = 30034;   // "… nebyla zapsána ani zobrazena: … „%s“ …"
constexpr std::uint32_t kRemoveLastEntry = 30037;  // "Po vymazání tohoto zápisu … Smazat ji?"
constexpr std::uint32_t kNoEntryRemoved = 30038;   // "Zápis nebyl vymazán: … žádný zápis z aktivního okna …"
constexpr std::uint32_t kLoseUnknownEntries = 30041;  // "… obsahuje zápisy, které program nezná … Pokračovat?"
constexpr std::uint32_t kStructureTitle = 3330;    // "Strukturní podíly -"
constexpr std::uint32_t kMechanicalTitle = 3334;   // "Mechanické vlastnosti -"
constexpr std::uint32_t kNoMonitoringPoints = 3559;  // "Žádné Monitorovací body nejsou k dispozici!"
constexpr std::uint32_t kCurveCopied = 3685;       // "Ochlazovací křivka byla zkopírovana do záložky …"
constexpr std::uint32_t kNoMetallurgy = 3600;      // "Metalurgické výsledky nejsou k dispozici!"
constexpr double        kEpsilon = 2.220446e-16;

std::mutex&           factoryLock()
{
    static std::mutex lock;
    return lock;
}
ProjectReportFactory& factory()
{
    static ProjectReportFactory installed;
    return installed;
}

/// The report section of an entry for the active view; nullopt where the view has none.
std::optional<ReportSection> sectionOf(ResultViewKind aKind)
{
    switch (aKind)
    {
    case ResultViewKind::CurveResult: return ReportSection::SingleCurveGraph;
    case ResultViewKind::CycleResult: return ReportSection::AllCurvesGraph;
    case ResultViewKind::BodyCut: return ReportSection::Cut;
    case ResultViewKind::BodyTempCut: return ReportSection::TemperatureCut;
    case ResultViewKind::Mechanical: return ReportSection::MechanicalProperties;
    case ResultViewKind::Structure: return ReportSection::Structure;
    default: return std::nullopt;
    }
}

/// The report section of the entry the active view gives: its result, or on the input pages
/// the body's temperatures or the cooling curves of the page shown; nullopt where it gives none.
std::optional<ReportSection> entryOf(std::optional<ResultViewKind> aActive, bool aBodyPage, bool aHardeningPage)
{
    if (!aActive)
        return std::nullopt;
    if (*aActive != ResultViewKind::Root)
        return sectionOf(*aActive);
    if (aBodyPage)
        return ReportSection::ActualTemperature;
    if (aHardeningPage)
        return ReportSection::CoolingCurves;
    return std::nullopt;
}

bool isRail(int aShapeType)
{
    return aShapeType == kShapeRail60E1 || aShapeType == kShapeRail60E2 || aShapeType == kShapeRail136RE;
}

/// Results of a record that belong to its present tempering settings and steel outcome.
bool resultsCurrent(const C2DFEMProject25& aRecord, const CTypedPtrArray<CTemperingCurve20>& aRegimes)
{
    return aRecord.resultsValid == 1 && aRecord.metalurg.GetContext()->Outcome != 2 &&
           TemperingOf(aRecord, aRegimes).mode == aRecord.resultTemperMode;
}

/// The axis flag of the cut means: set for a ring, and for a cylinder's cuts 1 and 3.
bool cutAxisymmetric(int aShapeType, int aCut)
{
    return aShapeType == kShapeRing || (aShapeType == kShapeCylinder && (aCut == 1 || aCut == 3));
}

/// The largest x and y of the nodes of a cut; every index checked.
void cutExtent(const C2DFEMProject25& aRecord, const C2DCut& aCut, double& aMaxX, double& aMaxY)
{
    aMaxX = aMaxY = -DBL_MAX;
    for (int k = 0; k < aCut.count(); ++k)
    {
        const C2DNode23& node = *aRecord.nodes.GetAt(aCut.nodes[k]);
        aMaxX = std::max(aMaxX, node.x);
        aMaxY = std::max(aMaxY, node.y);
    }
}
} // namespace

// --- report builder factory ------------------------------------------------------------------------

void RegisterProjectReportFactory(ProjectReportFactory aFactory)
{
    std::lock_guard guard(factoryLock());
    factory() = std::move(aFactory);
}

bool HasProjectReportFactory()
{
    std::lock_guard guard(factoryLock());
    return static_cast<bool>(factory());
}

std::unique_ptr<IProjectReport> MakeProjectReport(const SReportBuilderSetup& aSetup)
{
    ProjectReportFactory make;
    {
        std::lock_guard guard(factoryLock());
        make = factory();
    }
    return make ? make(aSetup) : nullptr;
}

// --- helpers -----------------------------------------------------------------------------------------

C2DFEMProject25* CDurenoxDoc::currentRecord() const
{
    const int body = config.currentBody;
    return body >= 0 && body < projects.GetSize() ? projects[body] : nullptr;
}

// --- report commands -----------------------------------------------------------------------------------

std::unique_ptr<IProjectReport> CDurenoxDoc::CreateReportBuilder()
{
    const CString name = ReportProjectName();
    SReportBuilderSetup setup;
    setup.document = this;
    setup.settings = &ReportSettings();
    setup.pictures = m_reportPictures;
    setup.filesFolderName = name + CString(L"_files");
    setup.projectName = name;
    setup.reportFolder = GetReportsFolder() / TextPath(name);
    setup.imageFormat = ReportSettings().imageFormat;
    return MakeProjectReport(setup);
}

IProjectReport* CDurenoxDoc::builder()
{
    if (!reportBuilder)
        reportBuilder = CreateReportBuilder();
    return reportBuilder.get();
}

bool CDurenoxDoc::mayWriteReport(std::uint32_t aRefused)
{
    const ReportOwner owner = m_report.Owner(m_pathName);
    const CString     shown = PathText(m_report.Folder());
    CReportSettings&  settings = ReportSettings();
    if (owner == ReportOwner::Other)
    {
        if (prompt().Prompt(kTakeOverReport, PromptButtons::YesNo, PromptIcon::Warning, {shown}) != PromptAnswer::Yes)
        {
            showMessage(aRefused, PromptIcon::Information, {shown});
            return false;
        }
    }
    // Written from the entries known, the report would lose those of its page that are not:
    // the user says whether they go, and the question itself tells that nothing changed.
    else if (owner == ReportOwner::Own && settings.entriesUnknown &&
             prompt().Prompt(kLoseUnknownEntries, PromptButtons::YesNo, PromptIcon::Warning, {shown}) !=
                 PromptAnswer::Yes)
        return false;
    // Without a reports folder nothing can be recorded; the builder reports what it cannot write.
    // A record too full to name this project leaves the report, and the command, undone.
    m_report.Claim(m_pathName, owner == ReportOwner::Other);
    if (tellFullOwnerRecord())
        return false;
    // The entries given up take their pictures with them.
    if (settings.entriesUnknown && owner == ReportOwner::Own && reportBuilder)
        reportBuilder->RemoveUnknownPictures();
    settings.entriesUnknown = false;
    return true;
}

void CDurenoxDoc::OnAddReportEntry(std::optional<ResultViewKind> aActive)
{
    const std::optional<ReportSection> entry = entryOf(aActive, IsBodyPageShown(), IsHardeningPageShown());
    if (!entry)
        return;
    IProjectReport* report = builder();
    if (!report || !mayWriteReport(kEntryNotAdded))
        return;
    CReportSettings&                  settings = ReportSettings();
    const std::array<int, CReportSettings::kSections> sections = settings.sections;
    const std::vector<SReportPicture> pictures = settings.pictures;
    const SResultTempering            tempering = settings.curveTempering;
    const std::optional<SCurveResultNumbers> numbers = settings.curveNumbers;
    const std::optional<SCurveTitle>  title = settings.curveTitle;
    const auto                        descriptions = settings.descriptions;
    report->CreateFilesFolder();
    switch (*entry)
    {
    case ReportSection::SingleCurveGraph: report->AddMechSingleCurveGraph(); break;
    case ReportSection::AllCurvesGraph: report->AddMechAllCurvesGraph(); break;
    case ReportSection::Cut: report->AddCutGraphs(); break;
    case ReportSection::TemperatureCut: report->AddTempCutGraphs(); break;
    case ReportSection::MechanicalProperties: report->AddMechanicalContours(); break;
    case ReportSection::Structure: report->AddStructureContours(); break;
    case ReportSection::ActualTemperature: report->AddActualTempContours(); break;
    case ReportSection::CoolingCurves: report->AddCoolingCurvesGraph(); break;
    default: break;
    }
    // The entry is kept in the report at once: it is there at the next opening of the project,
    // shown or not.
    if (settings.sections != sections || settings.pictures != pictures || settings.curveTempering != tempering ||
        settings.curveNumbers != numbers || settings.curveTitle != title || settings.descriptions != descriptions)
        report->StoreEntries();
}

void CDurenoxDoc::OnRemoveReportEntry(std::optional<ResultViewKind> aActive)
{
    CReportSettings& settings = ReportSettings();
    // Only the entries the program knows can go: those its report's stored entries hold and
    // those added since the project opened. One it does not know, or none at all, leaves the
    // report as it is.
    const auto section = entryOf(aActive, IsBodyPageShown(), IsHardeningPageShown());
    if (!section || !settings.HasSection(*section))
    {
        showMessage(kNoEntryRemoved, PromptIcon::Information);
        return;
    }
    const bool changed = settings.changed;
    settings.SetSection(*section, false);
    if (settings.IsEmpty())
    {
        // No entry is left: the whole report would go, which the user confirms (another
        // project's has its own question).
        ReportRemoval removal = ReportRemoval::Kept;
        if (m_report.Owner(m_pathName) != ReportOwner::Own ||
            prompt().Prompt(kRemoveLastEntry, PromptButtons::YesNo, PromptIcon::Warning,
                            {PathText(m_report.Folder())}) == PromptAnswer::Yes)
            removal = DeleteReport();
        if (removal != ReportRemoval::Removed)
        {
            // Kept: the entries are as they were.
            settings.SetSection(*section, true);
            settings.changed = changed;
            return;
        }
        settings.reportExists = reportExists = false;
    }
    else if (IProjectReport* report = builder(); report && m_report.Owner(m_pathName) == ReportOwner::Own)
    {
        // Kept in this project's report at once, as an entry added is, and its pictures go with
        // it; a report that has become another project's meanwhile is not written into.
        report->RemoveEntryPictures(*section);
        report->StoreEntries();
    }
    updateAllViews();
}

void CDurenoxDoc::OnShowReport()
{
    IProjectReport* report = builder();
    if (!report)
        return;
    CReportSettings& settings = ReportSettings();
    bool             opened = false;
    // Without a change of the entries since the project opened the page is shown as it stands.
    if (!settings.changed && settings.reportExists && HasOwnReportPage())
        opened = report->OpenFile(m_report.Page());
    else
    {
        if (!mayWriteReport(kReportNotShown))
            return;
        // A page that could not be written has been told; whatever lies on disk is not shown.
        const bool written = report->Generate();
        settings.reportExists = reportExists = HasOwnReportPage();
        if (!written)
            return;
        opened = report->Open();
    }
    // Without a viewer the user opens the page himself: the one just written or opened.
    if (!opened)
        showMessage(kReportNotOpened, PromptIcon::Information, {PathText(m_report.Page())});
}

void CDurenoxDoc::OnDeleteReport()
{
    // Another project's report has a question of its own.
    if (m_report.Owner(m_pathName) != ReportOwner::Other &&
        prompt().Prompt(kDeleteReportQuestion, PromptButtons::OkCancel, PromptIcon::Warning) != PromptAnswer::Ok)
        return;
    const ReportRemoval removal = DeleteReport();
    if (removal == ReportRemoval::Kept)
        return;
    CReportSettings& settings = ReportSettings();
    const bool       existed = settings.reportExists;
    settings.Reset();
    settings.reportExists = reportExists = removal == ReportRemoval::Removed ? HasOwnReportPage() : existed;
    updateAllViews();
}

bool CDurenoxDoc::OnUpdateAddReportEntry(std::optional<ResultViewKind> aActive) const
{
    // A window that gives no entry (the thermal balance, a dialog, an input page without one)
    // has nothing to add.
    return HasProjectReportFactory() && entryOf(aActive, IsBodyPageShown(), IsHardeningPageShown());
}

bool CDurenoxDoc::OnUpdateShowReport() const
{
    if (!HasProjectReportFactory())
        return false;
    return !ReportSettings().IsEmpty() || HasOwnReportPage();
}

// --- toolbar combos --------------------------------------------------------------------------------------

void CDurenoxDoc::OnCurveComboChange(int aIndex)
{
    if (aIndex < -1 || aIndex >= curves.GetSize())
        return;
    config.currentCoolingCurve = aIndex;
    // Choosing a curve changes no project data: the document stays unmodified.
    if ((quenchShown || temperShown) && aIndex >= 0)
        OnCalcStructure();
    else
        updateAllViews();
}

void CDurenoxDoc::OnHardnessComboChange(int aScale)
{
    if (aScale < CConfig::kHV || aScale > CConfig::kHSH)
        return;
    config.hardnessScale = aScale;
    if (quenchShown && IsHardeningPageShown())
        OnCalcStructure();
    if (m_resultWindows)
        m_resultWindows->SetHardnessScale(aScale);
}

// --- enabling ------------------------------------------------------------------------------------------------

bool CDurenoxDoc::OnUpdateCalcStructure() const
{
    if (IsBodyPageShown() && currentRecord())
        return true;
    // The tempering page has nothing for the run to do: OnCalcStructure acts on the other two.
    const int curve = config.currentCoolingCurve;
    return IsHardeningPageShown() && curve >= 0 && curve < curves.GetSize() && m_resultWindows &&
           m_resultWindows->Provides(ResultViewKind::CurveResult);
}

bool CDurenoxDoc::OnUpdateCurveResults() const
{
    if (!m_resultWindows)
        return false;
    const int curve = config.currentCoolingCurve;
    if (IsHardeningPageShown() && curve >= 0 && curve < curves.GetSize())
        return m_resultWindows->Provides(ResultViewKind::CycleResult);
    if (!IsBodyPageShown())
        return false;
    const C2DFEMProject25* record = currentRecord();
    // A cut of a run that left no properties (every curve above Ac1/Ac3) would show empty graphs.
    return record && resultsCurrent(*record, regimes) && record->HasPropertyResults() &&
           record->source == C2DFEMProject25::kOwnCalculation && record->cuts.GetSize() > 0 &&
           !isRail(record->shapeType) &&
           m_resultWindows->Provides(ResultViewKind::BodyCut) &&
           m_resultWindows->Provides(ResultViewKind::CutPropertiesDialog);
}

bool CDurenoxDoc::OnUpdateStructureContours() const
{
    if (!m_resultWindows || !IsBodyPageShown())
        return false;
    const C2DFEMProject25* record = currentRecord();
    return record && record->HasStructureResults() && m_resultWindows->Provides(ResultViewKind::Structure) &&
           m_resultWindows->Provides(ResultViewKind::StructureOptionsDialog);
}

bool CDurenoxDoc::OnUpdatePropertyContours() const
{
    if (!m_resultWindows || !IsBodyPageShown())
        return false;
    const C2DFEMProject25* record = currentRecord();
    return record && resultsCurrent(*record, regimes) && record->HasPropertyResults() &&
           m_resultWindows->Provides(ResultViewKind::Mechanical) &&
           m_resultWindows->Provides(ResultViewKind::MechanicalOptionsDialog);
}

bool CDurenoxDoc::OnUpdatePickPoint(std::optional<ResultViewKind> aActive, bool& aChecked) const
{
    aChecked = pointPickMode != 0;
    return aActive && (*aActive == ResultViewKind::Mechanical || *aActive == ResultViewKind::Structure ||
                       *aActive == ResultViewKind::BodyPoint);
}

bool CDurenoxDoc::OnUpdateCopyPointCurve(std::optional<ResultViewKind> aActive) const
{
    return aActive && *aActive == ResultViewKind::BodyPoint;
}

// --- calculation commands --------------------------------------------------------------------------------

void CDurenoxDoc::OnCalcStructure()
{
    if (m_views && !m_views->ValidateInput())
    {
        showCurveResult(false);
        return;
    }
    if (IsHardeningPageShown())
    {
        const int curve = config.currentCoolingCurve;
        if (curve >= 0 && curve < curves.GetSize())
            RecalcTemperingCondition(false, curve);
        return;
    }
    if (!IsBodyPageShown() || !currentRecord())
        return;

    CInlineStructureRunHost inlineHost;
    ++busy;
    int taken = 0;
    try
    {
        taken = RunStructureCalculation(m_runHost ? *m_runHost : inlineHost);
    }
    catch (...)
    {
        --busy;
        throw;
    }
    --busy;
    if (!taken)
        return;
    // Every window that could still show the old results closes, not only the first of a kind.
    if (m_resultWindows)
        for (ResultViewKind kind : {ResultViewKind::BodyCut, ResultViewKind::Mechanical, ResultViewKind::Structure})
            if (m_resultWindows->IsOpen(kind))
            {
                if (m_views)
                    m_views->ActivateNext();
                m_resultWindows->Close(kind);
            }
    updateAllViews();
    if (m_views)
        m_views->ShowInputFrame();
}

void CDurenoxDoc::closeOldResultWindows()
{
    constexpr ResultViewKind kOldResults[] = {ResultViewKind::BodyCut,   ResultViewKind::BodyTempCut,
                                              ResultViewKind::BodyPoint, ResultViewKind::Mechanical,
                                              ResultViewKind::Structure, ResultViewKind::CurveResult,
                                              ResultViewKind::CycleResult, ResultViewKind::CycleResultTable};
    if (m_resultWindows)
        for (ResultViewKind kind : kOldResults)
            if (m_resultWindows->IsOpen(kind))
                m_resultWindows->Close(kind);
}

bool CDurenoxDoc::ShowRunError(int aCode)
{
    std::uint32_t id = 0;
    switch (aCode)
    {
    case kCurveCalcBadCurve: id = 3341; break;      // "Neplatná ochlazovací křivka !"
    case kCurveCalcBadChemistry: id = 3338; break;  // "Legury jsou neplatné !"
    case kCurveCalcBadSteel: id = 3340; break;      // "Nesprávné chemické složení !"
    case kCurveCalcNoRegime: id = 3344; break;      // "Nezadaná popouštěcí křivka !"
    case kCurveCalcBadRegime: id = 3345; break;     // "Neplatná popouštěcí křivka !"
    default: return false;
    }
    showMessage(id, PromptIcon::None);
    return true;
}

void CDurenoxDoc::OnCurveResults()
{
    if (m_views && !m_views->ValidateInput())
    {
        if (m_resultWindows && m_resultWindows->IsOpen(ResultViewKind::BodyCut))
            m_resultWindows->Close(ResultViewKind::BodyCut);
        return;
    }
    if (IsHardeningPageShown())
    {
        CalcAllCurveResults();
        return;
    }
    if (!IsBodyPageShown() || !m_resultWindows)
        return;
    const C2DFEMProject25& record = *projects.GetAt(config.currentBody);
    const auto             choice = m_resultWindows->AskCutProperties(record);
    if (!choice)
        return;
    CalcCutProperties(record, choice->cut, choice->what, choice->side, choice->depthFromMm / 1000.0,
                      choice->depthToMm / 1000.0);
}

bool CDurenoxDoc::CalcAllCurveResults()
{
    const CCorrections& steelCorrections = *corrections.GetAt(config.currentSteel);
    const int           keepLines = metalurg.GetUseEditedDiagram();
    SCycleResultData    data;
    CMetalurg           work;
    for (int i = 0; i < curves.GetSize(); ++i)
    {
        const CCoolingCurve25* curve = curves[i];
        work.Copy(metalurg);
        data.names.push_back(curve ? curve->name : CString());
        int       errorOut = 0;
        const int code = CalcQuench(metal, work, steelCorrections, curve, keepLines, 0, &errorOut);
        if (code != 0 && ShowRunError(code))
            return false;
        const SMetContext&     c = *work.GetContext();
        const SMechProperties& q = c.MechQuench;
        data.values[0].push_back(i);
        for (std::size_t k = 0; const double v : {q.HV, q.HB, q.HRC, q.HSH, q.Re, q.Rm})
            data.values[1 + k++].push_back(v);

        const STemperingChoice tempering =
            curve ? TemperingOf(*curve, regimes) : STemperingChoice{CCoolingCurve20::kNoTempering, -1};
        const int mode = tempering.mode;
        if (mode == CCoolingCurve20::kNoTempering)
        {
            for (std::size_t k = 7; k < 13; ++k)
                data.values[k].push_back(0.0);
            continue;
        }
        if (mode != CCoolingCurve20::kSimpleTempering && mode != CCoolingCurve20::kRegimeTempering)
            return false;
        CTemperingCurve20        generic;
        int                      refusal = kCurveCalcOk;
        SCurveCalcMessage        message;
        const CTemperingCurve20* regime = temperingCurveOf(*curve, generic, refusal, message);
        if (!regime)
        {
            showCalcMessage(message, 1);
            return false;
        }
        const int temper = CalcTemper(metal, work, steelCorrections, regime, c.XF, c.XP, c.XB, c.XM, 1, &errorOut);
        if (temper != 0 && ShowRunError(temper))
            return false;
        const SMechProperties& t = c.MechTemper;
        for (std::size_t k = 0; const double v : {t.HV, t.HB, t.HRC, t.HSH, t.Re, t.Rm})
            data.values[7 + k++].push_back(v);
        data.hasTemperResults = true;
    }
    // Whether an array from aFirst on holds a value (a value below the double epsilon is none).
    auto anyValueFrom = [&data](std::size_t aFirst) {
        return std::any_of(data.values.begin() + aFirst, data.values.end(), [](const std::vector<double>& aValues) {
            return std::any_of(aValues.begin(), aValues.end(), [](double aValue) { return aValue >= kEpsilon; });
        });
    };
    // Curves that never leave the austenite (a sequence of 0 s) give no properties; when no
    // curve gives any, the user is told so, as the structure run tells it, instead of being
    // shown empty graphs.
    if (!anyValueFrom(1))
    {
        showMessage(kNoMetallurgy, PromptIcon::Information);
        return false;
    }
    data.hardnessScale = config.hardnessScale;
    data.noTemperValues = !anyValueFrom(7);
    // The steel the run calculated with, for what its window's report entry says.
    data.steel = DescribeSteel(*steels.GetAt(config.currentSteel), metalurg.GetContext()->MetalurgType);
    if (m_resultWindows)
        m_resultWindows->ShowCycleResults(data);
    return true;
}

std::optional<double> CDurenoxDoc::NodeDepth(int aShapeType, bool aSide, double aX, double aY, double aMaxX,
                                             double aMaxY)
{
    switch (aShapeType)
    {
    case kShapeBar:
    case kShapeCylinder:
    case kShapeRing: return aSide ? aMaxX - aX : aMaxY - aY;
    case kShapeRod:
    case kShapeTube: return aMaxX - aX;
    case kShapeRail60E1:
    case kShapeRail60E2:
    case kShapeRail136RE: return aMaxY - aY;
    default: return std::nullopt;
    }
}

std::uint32_t CDurenoxDoc::DepthAxisTitleId(int aShapeType, bool aSide)
{
    switch (aShapeType)
    {
    case kShapeBar: return aSide ? 3322 : 3321;
    case kShapeCylinder: return aSide ? 3324 : 3323;
    case kShapeRod:
    case kShapeRail60E1:
    case kShapeRail60E2:
    case kShapeRail136RE: return 3325;
    case kShapeRing: return aSide ? 3327 : 3326;
    case kShapeTube: return 3328;
    default: return 0;
    }
}

double CDurenoxDoc::GetCutDepth(const C2DFEMProject25& aRecord, int aCut, bool aSide)
{
    const C2DCut& cut = *aRecord.cuts.GetAt(aCut);
    double        maxX = 0.0, maxY = 0.0;
    cutExtent(aRecord, cut, maxX, maxY);
    double deepest = -DBL_MAX;
    for (int k = 0; k < cut.count(); ++k)
    {
        const C2DNode23& node = *aRecord.nodes.GetAt(cut.nodes[k]);
        if (const auto depth = NodeDepth(aRecord.shapeType, aSide, node.x, node.y, maxX, maxY))
            deepest = std::max(deepest, *depth);
    }
    return deepest;
}

std::vector<std::vector<int>> CDurenoxDoc::SplitStructurePhases(const std::vector<int>& aPhases)
{
    if (aPhases.empty())
        return {};
    if (aPhases.size() <= 3)
        return {aPhases};
    const std::size_t first = aPhases.size() == 4 ? 2 : 3;
    return {std::vector<int>(aPhases.begin(), aPhases.begin() + static_cast<std::ptrdiff_t>(first)),
            std::vector<int>(aPhases.begin() + static_cast<std::ptrdiff_t>(first), aPhases.end())};
}

void CDurenoxDoc::CalcCutProperties(const C2DFEMProject25& aRecord, int aCut, int aWhat, int aSide,
                                    double aDepthFrom, double aDepthTo)
{
    const C2DCut& cut = *aRecord.cuts.GetAt(aCut);
    const bool    side = aCut != 0;
    const int     type = aRecord.shapeType;
    double        maxX = 0.0, maxY = 0.0;
    cutExtent(aRecord, cut, maxX, maxY);
    const bool quenchShownHere = aWhat == 0 || aWhat == 1;
    const bool temperShownHere = aWhat == 0 || aWhat == 2;

    SCutPropertiesData data;
    for (int k = 0; k < cut.count(); ++k)
    {
        const C2DNode23& node = *aRecord.nodes.GetAt(cut.nodes[k]);
        // The profiles have no depth rule: their nodes stand at depth 0.
        data.depth.push_back(NodeDepth(type, side, node.x, node.y, maxX, maxY).value_or(0.0));
        for (int block = 0; block < 2; ++block)
        {
            if (!(block == 0 ? quenchShownHere : temperShownHere))
                continue;
            const SMechProperties& m = block == 0 ? node.quench : node.temper;
            for (std::size_t j = 0; const double v : {m.HV, m.HB, m.HRC, m.HSH, m.Re, m.Rm})
                data.values[static_cast<std::size_t>(block) * 6 + j++].push_back(v);
        }
    }
    const bool profile = type >= kShapeTH29 && type <= kShapeTK24;
    if (!profile && cut.count() > 0)
    {
        const C2DFemRecordAdapter adapter(aRecord);
        const bool                axis = cutAxisymmetric(type, aCut);
        using MeanFn = double (*)(const FileLib::I2DFemRecord&, int, std::span<const double>, double, double, bool,
                                  bool);
        constexpr MeanFn kMeans[] = {FileLib::CalcCutMeanResult1, FileLib::CalcCutMeanResult2,
                                     FileLib::CalcCutMeanResult3, FileLib::CalcCutMeanResult4,
                                     FileLib::CalcCutMeanResult5, FileLib::CalcCutMeanResult6};
        for (int block = 0; block < 2; ++block)
        {
            if (!(block == 0 ? quenchShownHere : temperShownHere))
                continue;
            for (std::size_t j = 0; j < 6; ++j)
                data.means[static_cast<std::size_t>(block) * 6 + j] =
                    kMeans[j](adapter, aCut, data.depth, aDepthFrom, aDepthTo, axis, block == 1);
        }
    }
    data.side = aSide;
    data.sideAboveZero = aSide > 0;
    data.axisTitleId = DepthAxisTitleId(type, side);
    data.shapeType = type;
    data.cut = aCut;
    data.depthFrom = aDepthFrom;
    data.depthTo = aDepthTo;
    data.record = &aRecord;
    data.hardnessScale = config.hardnessScale;
    data.body = DescribeBody(aRecord, regimes);
    if (m_resultWindows)
        m_resultWindows->ShowCutProperties(data);
}

void CDurenoxDoc::ShowCutTemperatures(int aStep)
{
    const C2DFEMProject25* record = currentRecord();
    if (!IsBodyPageShown() || !record)
        return;
    if (record->source == C2DFEMProject25::kOwnCalculation)
    {
        switch (record->shapeType)
        {
        case kShapeRod:
        case kShapeTube:
        case kShapeRail60E1:
        case kShapeRail60E2:
        case kShapeRail136RE: CalcCutTemperatures(*record, 0, aStep); return;
        default: break;
        }
        if (!m_resultWindows)
            return;
        if (const auto cut = m_resultWindows->AskTemperatureCut(*record))
            CalcCutTemperatures(*record, *cut, aStep);
    }
    else if (record->source == C2DFEMProject25::kFormingImport)
    {
        if (record->monitoringPoints.GetSize() == 0)
            showMessage(kNoMonitoringPoints, PromptIcon::Warning);
        else if (m_views)
            m_views->ShowMonitoringPoints(*record);
    }
}

void CDurenoxDoc::CalcCutTemperatures(const C2DFEMProject25& aRecord, int aCut, int aStep)
{
    const C2DCut& cut = *aRecord.cuts.GetAt(aCut);
    const bool    side = aCut != 0;
    const int     type = aRecord.shapeType;
    double        maxX = 0.0, maxY = 0.0;
    cutExtent(aRecord, cut, maxX, maxY);
    SCutTemperaturesData data;
    for (int k = 0; k < cut.count(); ++k)
    {
        const C2DNode23& node = *aRecord.nodes.GetAt(cut.nodes[k]);
        data.depth.push_back(NodeDepth(type, side, node.x, node.y, maxX, maxY).value_or(0.0));
        data.temperature.push_back(node.temperatures.GetAt(aStep));
    }
    if (type >= kShapeBar && type <= kShapeTube && cut.count() > 0)
        data.meanTemperature =
            FileLib::CalcCutMeanNodeValue(C2DFemRecordAdapter(aRecord), aCut, aStep, cutAxisymmetric(type, aCut));
    data.firstNodeTemperature = data.temperature.empty() ? 0.0 : data.temperature.front();
    if (cut.count() > 0)
        if (const C2DNode23& first = *aRecord.nodes.GetAt(cut.nodes[0]); aStep >= 0 && aStep < first.times.GetSize())
            data.stepTime = first.times.GetAt(aStep);
    data.axisTitleId = DepthAxisTitleId(type, side);
    data.title = aRecord.name;
    data.cut = aCut;
    data.record = &aRecord;
    data.body = DescribeBody(aRecord, regimes);
    if (m_resultWindows)
        m_resultWindows->ShowCutTemperatures(data);
}

// --- contour windows and the point pick --------------------------------------------------------------------

namespace
{
/// Whether the nodes' bounding box is wider than high.
bool wideBody(const C2DFEMProject25& aRecord)
{
    double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
    for (const auto& node : aRecord.nodes)
    {
        minX = std::min(minX, node->x);
        maxX = std::max(maxX, node->x);
        minY = std::min(minY, node->y);
        maxY = std::max(maxY, node->y);
    }
    return aRecord.nodes.GetSize() > 0 && maxX - minX > maxY - minY;
}
} // namespace

void CDurenoxDoc::OnStructureContours()
{
    const C2DFEMProject25* record = currentRecord();
    if (!record || !m_resultWindows)
        return;
    const std::array<bool, 5> present = {record->hasFerrite != 0, record->hasPearlite != 0, record->hasBainite != 0,
                                         record->hasMartensite != 0, record->hasAustenite != 0};
    if (std::none_of(present.begin(), present.end(), [](bool b) { return b; }))
        return;
    for (ResultViewKind kind : {ResultViewKind::Structure, ResultViewKind::BodyPoint})
        if (m_resultWindows->IsOpen(kind))
            m_resultWindows->Close(kind);
    pointPickMode = pointPicked = 0;

    const auto chosen = m_resultWindows->AskStructureOptions(present);
    if (!chosen)
        return;
    std::vector<int> phases;
    for (int k = 0; k < 5; ++k)
        if ((*chosen)[static_cast<std::size_t>(k)])
            phases.push_back(k);
    const auto groups = SplitStructurePhases(phases);
    if (groups.empty())
        return;
    SStructureFrameData frame;
    frame.record = std::make_shared<const C2DFEMProject25>(*record);
    frame.title = CStringEx(kStructureTitle) + CString(L" ") + record->name;
    frame.wide = wideBody(*record);
    frame.body = DescribeBody(*record, regimes);
    for (const auto& group : groups)
    {
        frame.phases = group;
        m_resultWindows->OpenStructureFrame(frame);
    }
    if (groups.size() == 2)
        m_resultWindows->Cascade();
}

void CDurenoxDoc::OnPropertyContours()
{
    const C2DFEMProject25* record = currentRecord();
    if (!record || !m_resultWindows || !record->hasQuenchResults)
        return;
    for (ResultViewKind kind : {ResultViewKind::Mechanical, ResultViewKind::BodyPoint})
        if (m_resultWindows->IsOpen(kind))
            m_resultWindows->Close(kind);
    pointPickMode = pointPicked = 0;

    const auto options = m_resultWindows->AskMechanicalOptions(record->hasTemperResults != 0, isRail(record->shapeType));
    if (!options)
        return;
    SMechanicalFrameData frame;
    frame.record = std::make_shared<const C2DFEMProject25>(*record);
    frame.title = CStringEx(kMechanicalTitle) + CString(L" ") + record->name;
    frame.wide = wideBody(*record);
    frame.body = DescribeBody(*record, regimes);
    const int scale = std::clamp(config.hardnessScale, 0, 3);
    frame.quenchQuantity = 5 + scale;
    frame.temperQuantity = 9 + scale;
    frame.firstChoice = options->firstChoice;
    frame.secondChoice = options->secondChoice;
    m_resultWindows->OpenMechanicalFrame(frame);
    m_resultWindows->DropPickedPoints();
}

void CDurenoxDoc::OnPickPoint()
{
    pointPickMode = pointPickMode ? 0 : 1;
    if (!pointPickMode)
    {
        pointPicked = 0;
        if (m_resultWindows && m_resultWindows->IsOpen(ResultViewKind::BodyPoint))
            m_resultWindows->Close(ResultViewKind::BodyPoint);
    }
    if (m_resultWindows)
        m_resultWindows->DropPickedPoints();
}

void CDurenoxDoc::OnCopyPointCurve()
{
    if (!m_resultWindows)
        return;
    const std::optional<CCoolingCurve25> curve = m_resultWindows->BodyPointCurve();
    if (!curve)
        return;
    curves.Add(std::make_unique<CCoolingCurve25>(*curve));
    updateAllViews();
    showMessage(kCurveCopied, PromptIcon::Information);
}

// --- thermal balance ------------------------------------------------------------------------------------

void CDurenoxDoc::ShowThermalBalance(const C2DFEMProject25& aRecord)
{
    if (!m_resultWindows)
        return;
    if (m_resultWindows->IsOpen(ResultViewKind::ThermalWork))
    {
        m_resultWindows->Close(ResultViewKind::ThermalWork);
        updateAllViews();
    }
    m_resultWindows->ShowThermalBalance(aRecord);
}

void CDurenoxDoc::ShowCurrentBodyThermalBalance()
{
    const C2DFEMProject25* record = IsBodyPageShown() ? currentRecord() : nullptr;
    if (record && record->source == C2DFEMProject25::kOwnCalculation)
        ShowThermalBalance(*record);
}

void CDurenoxDoc::OnThermalBalance()
{
    if (!IsBodyPageShown())
        return;
    const C2DFEMProject25& record = *projects.GetAt(config.currentBody);
    if (record.source == C2DFEMProject25::kOwnCalculation)
        ShowThermalBalance(record);
}
