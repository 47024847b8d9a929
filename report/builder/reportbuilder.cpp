#include "report/builder/reportbuilder.h"

#include "app/core/appsettings.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/document.h"
#include "project/reportentries.h"
#include "project/reportfolder.h"
#include "report/htmlexporter.h"
#include "report/htmlfile.h"
#include "report/reportmodel.h"
#include "report/reportparser.h"
#include "report/reporttext.h"
#include "report/builder/reportids.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <system_error>

using ZEBReports::Export::EscapeHtml;
using ZEBReports::XmlParser::CReportData;

namespace
{
constexpr std::uint32_t kExportFailed = 40147;     // "Export do obrázku skončil s chybou."
constexpr std::uint32_t kReportNotWritten = 20004; // "Technickou zprávu %s se nepodařilo zapsat."

/// The steel groups' names, in the order of SteelGroupToIndex.
constexpr std::uint32_t kSteelGroupNames[] = {3137, 3138, 3139, 3252, 3254, 3034};

std::mutex& openerLock()
{
    static std::mutex lock;
    return lock;
}
ReportOpener& opener()
{
    static ReportOpener installed;
    return installed;
}

CString steelGroupName(int aGroup)
{
    const int index = SteelGroupToIndex(aGroup);
    return index >= 0 ? CString(CStringEx(kSteelGroupNames[index])) : CString();
}

CString format(const wchar_t* aFormat, double aValue)
{
    return ZEBReports::CFormatStringEx(aFormat, aValue);
}

/// Sets a user's or the program's text: escaped, so that it reads as text in the page.
void setText(CReportData& aData, const wchar_t* aId, const CString& aText)
{
    aData.SetText(aId, EscapeHtml(aText));
}

/// A hardness: "-" for the conversion's "no value" and "out of range" (negative codes).
void setHardness(CReportData& aData, const wchar_t* aId, double aValue)
{
    if (aValue < 0.0)
        aData.SetText(aId, L"-");
    else
        aData.SetNumber(aId, aValue, 2, 0);
}

/// A value that may be missing: "-", else as a whole number.
void setOptional(CReportData& aData, const CString& aId, const std::optional<double>& aValue)
{
    if (aValue)
        aData.SetNumber(aId, *aValue, 0, 0);
    else
        aData.SetText(aId, L"-");
}

/// The entries of the steel section and of the body section, in the order the page shows them.
constexpr ReportSection kSteelEntries[] = {ReportSection::CoolingCurves, ReportSection::SingleCurveGraph,
                                           ReportSection::AllCurvesGraph};
constexpr ReportSection kBodyEntries[] = {ReportSection::ActualTemperature, ReportSection::MechanicalProperties,
                                          ReportSection::Structure, ReportSection::Cut, ReportSection::TemperatureCut};

/// The template's block of an entry within its section.
const wchar_t* entryBlock(ReportSection aSection)
{
    switch (aSection)
    {
    case ReportSection::CoolingCurves: return L"ID_COOLING_CURVES";
    case ReportSection::SingleCurveGraph: return L"ID_MECH_SINGLE_CURVE";
    case ReportSection::AllCurvesGraph: return L"ID_MECH_ALL_CURVES";
    case ReportSection::Structure: return L"ID_2D_STRUCT";
    case ReportSection::MechanicalProperties: return L"ID_2D_MECH";
    case ReportSection::Cut: return L"ID_2D_CUT";
    case ReportSection::TemperatureCut: return L"ID_2D_TEMP_CUT";
    case ReportSection::ActualTemperature: return L"ID_2D_ACTUAL_TEMP";
    }
    return L"";
}

/// The display units of the settings now, those the windows draw their pictures in.
SReportUnits currentUnits()
{
    const CAppSettings* settings = CurrentSettings();
    return settings ? SReportUnits{CurrentTemperatureUnit(), settings->m_stressUnit} : SReportUnits{};
}

/// The unit texts of a section: those of its entries' pictures.
void setUnits(CReportData& aData, const SReportUnits& aUnits)
{
    const CString temperature = GetTemperatureUnitLabel(aUnits.temperature);
    const CString stress = GetStressUnitLabel(aUnits.stress);
    aData.SetText(L"ID_UNIT_TEMPERATURE", temperature);
    aData.SetText(L"ID_UNIT_TEMPERATURE_BRAC", L"[" + temperature + L"]");
    aData.SetText(L"ID_UNIT_STRESS", stress);
    aData.SetText(L"ID_UNIT_STRESS_BRAC", L"[" + stress + L"]");
}


/// Note ids: the text when there is one, else its block hidden.
void setNote(CReportData& aData, const wchar_t* aTextId, const wchar_t* aBlockId, const CString& aNote)
{
    if (aNote.IsEmpty())
        aData.HideId(aBlockId);
    else
        setText(aData, aTextId, aNote);
}

struct SPictureName
{
    int            code;
    const wchar_t* name;
    const wchar_t* id;
};

/// The pictures of the mechanical properties' contour panes, by the pane's quantity code.
constexpr SPictureName kMechanicalPictures[] = {
    {5, L"Hardness", L"ID_2D_BODY_HARDNESS"},
    {9, L"HardnessTempering", L"ID_2D_BODY_HARDNESS_TEMPERING"},
    {13, L"YieldStress", L"ID_2D_BODY_YIELD_STRESS"},
    {14, L"TensileStrength", L"ID_2D_BODY_TENSILE_STRENGTH"},
    {15, L"YieldStressTempering", L"ID_2D_BODY_YIELD_STRESS_TEMPERING"},
    {16, L"HvTempering", L"ID_2D_BODY_TENSILE_STRENGTH_TEMPERING"},
};

/// The pictures of the structure's contour views, by the phase's code.
constexpr SPictureName kStructurePictures[] = {
    {0, L"Ferrite", L"ID_2D_BODY_FERRITE"},       {1, L"Pearlite", L"ID_2D_BODY_PEARLITE"},
    {2, L"Bainite", L"ID_2D_BODY_BAINITE"},       {3, L"Martensite", L"ID_2D_BODY_MARTENSITE"},
    {4, L"Austenite", L"ID_2D_BODY_AUSTENITE"},
};

/// The picture of code aCode among aNames; null for a code of none.
template <std::size_t N> const SPictureName* pictureOfCode(const SPictureName (&aNames)[N], int aCode)
{
    for (const SPictureName& entry : aNames)
        if (entry.code == aCode)
            return &entry;
    return nullptr;
}

/// Whether aId is the placeholder of a picture among aNames.
template <std::size_t N> bool isPictureId(const SPictureName (&aNames)[N], const CString& aId)
{
    return std::any_of(std::begin(aNames), std::end(aNames), [&aId](const SPictureName& aName) { return aId == aName.id; });
}

const SPictureName* mechanicalPicture(int aCode)
{
    // The four hardness scales share one picture: 5-8 after quenching, 9-12 after tempering.
    const int code = aCode >= 5 && aCode <= 8 ? 5 : aCode >= 9 && aCode <= 12 ? 9 : aCode;
    return pictureOfCode(kMechanicalPictures, code);
}

/// The entry whose picture fills placeholder aId; nullopt for the body's shape picture of the
/// entries stored before they described their bodies, and for an id of no picture.
std::optional<ReportSection> entryOfPicture(const CString& aId)
{
    if (isPictureId(kMechanicalPictures, aId))
        return ReportSection::MechanicalProperties;
    if (isPictureId(kStructurePictures, aId))
        return ReportSection::Structure;
    static const std::pair<const wchar_t*, ReportSection> entries[] = {
        {L"ID_COOLING_CURVES_GRAPH", ReportSection::CoolingCurves},
        {L"ID_MECH_SINGLE_CURVE_GRAPH", ReportSection::SingleCurveGraph},
        {L"ID_MECH_ALL_CURVES_GRAPH", ReportSection::AllCurvesGraph},
        {L"ID_2D_CUT_GRAPH", ReportSection::Cut},
        {L"ID_2D_CUT_DIRECTION", ReportSection::Cut},
        {L"ID_2D_TEMP_CUT_GRAPH", ReportSection::TemperatureCut},
        {L"ID_2D_TEMP_CUT_DIRECTION", ReportSection::TemperatureCut},
        {L"ID_2D_BODY_ACT_TEMP_ISO", ReportSection::ActualTemperature},
    };
    for (const auto& [id, entry] : entries)
        if (aId == id)
            return entry;
    return std::nullopt;
}

const SPictureName* structurePicture(int aCode)
{
    return pictureOfCode(kStructurePictures, aCode);
}

} // namespace

void SetReportOpener(ReportOpener aOpener)
{
    std::lock_guard guard(openerLock());
    opener() = std::move(aOpener);
}

void RegisterReportBuilder(const std::filesystem::path& aTemplateFolder)
{
    RegisterProjectReportFactory(
        [aTemplateFolder](const SReportBuilderSetup& aSetup) -> std::unique_ptr<IProjectReport> {
            if (!aSetup.document || !aSetup.settings)
                return nullptr;
            return std::make_unique<CReportBuilder>(aSetup, aTemplateFolder);
        });
}

CReportBuilder::CReportBuilder(const SReportBuilderSetup& aSetup, std::filesystem::path aTemplateFolder)
    : m_document(*aSetup.document), m_settings(aSetup.settings), m_pictures(aSetup.pictures),
      m_templateFolder(std::move(aTemplateFolder)), m_imageExtension(L"." + aSetup.imageFormat),
      m_filesFolderName(aSetup.filesFolderName), m_projectName(aSetup.projectName),
      m_reportFolder(aSetup.reportFolder), m_language(aSetup.language)
{
}

std::filesystem::path CReportBuilder::GetReportPath() const
{
    return m_reportFolder / TextPath(m_projectName + L".html");
}

std::filesystem::path CReportBuilder::GetImagePath(const CString& aName) const
{
    return m_reportFolder / TextPath(m_filesFolderName) / TextPath(aName + m_imageExtension);
}

CString CReportBuilder::GetImageRef(const CString& aName) const
{
    return ZEBReports::Export::PictureReference(m_filesFolderName, aName + m_imageExtension);
}

void CReportBuilder::CreateFilesFolder()
{
    // A link in the pictures folder's place would take the pictures out of the report's folder.
    const std::filesystem::path files = m_reportFolder / TextPath(m_filesFolderName);
    ClearFilePlace(files);
    std::error_code error;
    std::filesystem::create_directories(files, error);
}

void CReportBuilder::CarryPage(const std::filesystem::path& aOldPage, const CString& aOldName)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(aOldPage, error))
        return;
    // The entries of this session are known: the page is written as showing it would write it.
    if (!m_settings->IsEmpty())
    {
        Generate();
        return;
    }
    // A page that cannot be carried leaves the new name without a report, as a missing copy did.
    ZEBReports::Export::RenameReportPage(aOldPage, GetReportPath(), aOldName, m_projectName);
}

// --- pictures --------------------------------------------------------------------------------------

bool CReportBuilder::writePicture(const CString& aName, const Saver& aSave)
{
    const std::filesystem::path path = GetImagePath(aName);
    // The savers write where they are told: the picture's place, and its folder's, are cleared
    // of links first, so that a picture never goes to a file outside the report.
    CreateFilesFolder();
    std::error_code error;
    return m_pictures && std::filesystem::is_directory(std::filesystem::symlink_status(path.parent_path(), error)) &&
           ClearFilePlace(path) && aSave(path);
}

bool CReportBuilder::writeToldPicture(const CString& aName, const Saver& aSave)
{
    bool saverRan = false;
    const bool written = writePicture(aName, [&saverRan, &aSave](const std::filesystem::path& aPath) {
        saverRan = true;
        return aSave(aPath);
    });
    // The saver tells its own failure; one that never ran had no place to write to.
    if (!written && !saverRan && m_pictures)
        tellExportFailed(PathText(GetImagePath(aName).parent_path()));
    return written;
}

bool CReportBuilder::addPicture(const CString& aName, const CString& aId, const Saver& aSave)
{
    if (!writePicture(aName, aSave))
        return false;
    m_settings->SetPicture(aId, aName);
    return true;
}

bool CReportBuilder::addGraph(const CString& aName, const CString& aId, const Saver& aSave)
{
    if (addPicture(aName, aId, aSave))
        return true;
    tellExportFailed();
    return false;
}

bool CReportBuilder::addToldPicture(const CString& aName, const CString& aId, const Saver& aSave)
{
    if (!writeToldPicture(aName, aSave))
        return false;
    m_settings->SetPicture(aId, aName);
    return true;
}

void CReportBuilder::tellExportFailed(const CString& aReason)
{
    SPromptRequest request;
    request.id = kExportFailed;
    request.icon = PromptIcon::Warning;
    request.reason = aReason;
    Prompts().Prompt(request);
}

void CReportBuilder::AddMechSingleCurveGraph()
{
    if (!addGraph(L"MechSingleCurve", L"ID_MECH_SINGLE_CURVE_GRAPH",
                  [this](const std::filesystem::path& aPath) { return m_pictures->SaveSingleCurveGraph(aPath); }))
        return;
    setSection(ReportSection::SingleCurveGraph);
    takeRun(ReportSection::SingleCurveGraph);
}

void CReportBuilder::takeRun(ReportSection aSection)
{
    // The entry describes the run its pictures show, from the window that drew them, in the
    // units they were drawn in: whatever happens to the project, the steel or the windows
    // since, the page says what the pictures show. Without a run on record it holds none of
    // it, and the page shows "-".
    std::optional<SReportRun> run = m_pictures ? m_pictures->RunOf(aSection) : std::nullopt;
    SEntryDescription         description{currentUnits(), std::nullopt, std::nullopt};
    if (run)
    {
        description.steel = run->steel;
        description.body = run->body;
    }
    if (description.body && run->shape)
        addShapePicture(*run->shape, *description.body);
    std::optional<SEntryDescription>& kept = m_settings->descriptions[static_cast<std::size_t>(aSection)];
    std::vector<std::filesystem::path> former;
    if (kept && kept->body && !kept->body->shapePicture.IsEmpty())
        former.push_back(GetImagePath(kept->body->shapePicture).filename());
    kept = std::move(description);
    // The shape's picture of the body the entry described before goes, unless another's.
    removeUnreferencedPictures(&former);
    if (aSection != ReportSection::SingleCurveGraph)
        return;
    // The single curve's entry keeps its result beside its graph, as the run took it: the
    // curve's name and note, the tempering it computed with and its numbers.
    m_settings->curveTempering = SResultTempering();
    m_settings->curveTitle.reset();
    m_settings->curveNumbers.reset();
    if (run && run->curve)
    {
        m_settings->curveTempering = run->curve->tempering;
        m_settings->curveTitle = run->curve->title;
        m_settings->curveNumbers = run->curve->numbers;
    }
}

void CReportBuilder::AddMechAllCurvesGraph()
{
    if (!addGraph(L"MechAllCurves", L"ID_MECH_ALL_CURVES_GRAPH",
                  [this](const std::filesystem::path& aPath) { return m_pictures->SaveAllCurvesGraph(aPath); }))
        return;
    setSection(ReportSection::AllCurvesGraph);
    takeRun(ReportSection::AllCurvesGraph);
}

void CReportBuilder::AddCutGraphs()
{
    addCut(false);
}

void CReportBuilder::AddTempCutGraphs()
{
    addCut(true);
}

void CReportBuilder::addCut(bool aTemperature)
{
    const std::vector<SReportPicture> before = m_settings->pictures;
    const CString                     graphName = aTemperature ? L"2DTempCut" : L"2DCut";
    const CString                     pictureName = aTemperature ? L"BodyTempCut" : L"BodyCut";
    // The entry is the cut's graph and the body's picture with the cut marked: it is added
    // whole or not at all. A graph that failed has told it.
    if (addGraph(graphName, aTemperature ? L"ID_2D_TEMP_CUT_GRAPH" : L"ID_2D_CUT_GRAPH",
                 [this, aTemperature](const std::filesystem::path& aPath) {
                     return m_pictures->SaveCutGraph(aTemperature, aPath);
                 }))
    {
        if (addPicture(pictureName, aTemperature ? L"ID_2D_TEMP_CUT_DIRECTION" : L"ID_2D_CUT_DIRECTION",
                       [this, aTemperature](const std::filesystem::path& aPath) {
                           return m_pictures->SaveCutPicture(aTemperature, aPath);
                       }))
        {
            const ReportSection section = aTemperature ? ReportSection::TemperatureCut : ReportSection::Cut;
            setSection(section);
            takeRun(section);
            return;
        }
        tellExportFailed();
    }
    // What this attempt wrote goes again; the pictures of an entry there before stay its own.
    m_settings->pictures = before;
    const std::vector<std::filesystem::path> written = {GetImagePath(graphName).filename(),
                                                        GetImagePath(pictureName).filename()};
    removeUnreferencedPictures(&written);
}

void CReportBuilder::AddMechanicalContours()
{
    if (!m_pictures)
        return;
    const std::vector<int> panes = m_pictures->MechanicalPanes();
    bool                   failed = false;
    std::vector<CString>   taken;
    for (std::size_t pane = 0; pane < panes.size(); ++pane)
    {
        const SPictureName* picture = mechanicalPicture(panes[pane]);
        if (!picture)
            break;  // a pane of another quantity ends the entry
        if (addPicture(picture->name, picture->id, [this, pane](const std::filesystem::path& aPath) {
                return m_pictures->SaveMechanicalPane(static_cast<int>(pane), aPath);
            }))
            taken.push_back(picture->id);
        else
            failed = true;
    }
    takeContourEntry(ReportSection::MechanicalProperties, taken);
    // Told once for the entry, however many of its pictures failed.
    if (failed)
        tellExportFailed();
}

void CReportBuilder::AddStructureContours()
{
    if (!m_pictures)
        return;
    const std::vector<int> views = m_pictures->StructureViews();
    bool                   failed = false;
    std::vector<CString>   taken;
    for (std::size_t view = 0; view < views.size(); ++view)
    {
        const SPictureName* picture = structurePicture(views[view]);
        if (!picture)
            continue;
        if (addPicture(picture->name, picture->id, [this, view](const std::filesystem::path& aPath) {
                return m_pictures->SaveStructureView(static_cast<int>(view), aPath);
            }))
            taken.push_back(picture->id);
        else
            failed = true;
    }
    takeContourEntry(ReportSection::Structure, taken);
    if (failed)
        tellExportFailed();
}

void CReportBuilder::takeContourEntry(ReportSection aSection, const std::vector<CString>& aTaken)
{
    if (aTaken.empty())
        return;
    // The entry is the panes just taken, of one window's run: the panes of an entry added
    // before that this window does not show go.
    std::vector<std::filesystem::path> gone;
    std::erase_if(m_settings->pictures, [&](const SReportPicture& aPicture) {
        const bool goes = entryOfPicture(aPicture.id) == aSection &&
                          std::find(aTaken.begin(), aTaken.end(), aPicture.id) == aTaken.end();
        if (goes)
            gone.push_back(GetImagePath(aPicture.name).filename());
        return goes;
    });
    removeUnreferencedPictures(&gone);
    setSection(aSection);
    takeRun(aSection);
}

void CReportBuilder::AddActualTempContours()
{
    if (!addToldPicture(L"2DActualTemp", L"ID_2D_BODY_ACT_TEMP_ISO",
                        [this](const std::filesystem::path& aPath) { return m_pictures->SaveActualTemperatures(aPath); }))
        return;
    setSection(ReportSection::ActualTemperature);
    takeRun(ReportSection::ActualTemperature);
}

void CReportBuilder::AddCoolingCurvesGraph()
{
    const int curve = m_document.config.currentCoolingCurve;
    if (!addToldPicture(L"CoolingCurves", L"ID_COOLING_CURVES_GRAPH", [this, curve](const std::filesystem::path& aPath) {
            return m_pictures->SaveCoolingCurvesGraph(aPath, curve);
        }))
        return;
    setSection(ReportSection::CoolingCurves);
    takeRun(ReportSection::CoolingCurves);
}

void CReportBuilder::addShapePicture(const CShape3153& aShape, SReportBody& aBody)
{
    // A shape without dimensions has no picture in the report; its kind's name names the file,
    // which every body of that kind shows.
    if (aShape.dimensionNames.GetSize() == 0 || !IsStorablePictureName(aShape.name))
        return;
    if (writeToldPicture(aShape.name, [this, &aShape](const std::filesystem::path& aPath) {
            return m_pictures->SaveShapePicture(aShape, aPath);
        }))
        aBody.shapePicture = aShape.name;
}

void CReportBuilder::RemoveEntryPictures(ReportSection aSection)
{
    const bool bodyLeft = std::any_of(std::begin(kBodyEntries), std::end(kBodyEntries),
                                      [this](ReportSection aEntry) { return hasSection(aEntry); });
    if (aSection == ReportSection::SingleCurveGraph)
    {
        m_settings->curveTempering = SResultTempering();
        m_settings->curveNumbers.reset();
        m_settings->curveTitle.reset();
    }
    std::vector<std::filesystem::path> removed;
    // The shape's picture of the entry's body goes with it, unless another entry's is the same.
    std::optional<SEntryDescription>& description = m_settings->descriptions[static_cast<std::size_t>(aSection)];
    if (description && description->body && !description->body->shapePicture.IsEmpty())
        removed.push_back(GetImagePath(description->body->shapePicture).filename());
    description.reset();
    std::erase_if(m_settings->pictures, [&](const SReportPicture& aPicture) {
        // The shape's picture of entries stored before they described their bodies goes with
        // the last body entry.
        const bool goes = aPicture.id == L"ID_2D_BODY_BMP" ? !bodyLeft : entryOfPicture(aPicture.id) == aSection;
        if (goes)
            removed.push_back(GetImagePath(aPicture.name).filename());
        return goes;
    });
    // Only these: the pictures of entries the program does not know stay until given up.
    removeUnreferencedPictures(&removed);
}

void CReportBuilder::RemoveUnknownPictures()
{
    removeUnreferencedPictures(nullptr);
}

void CReportBuilder::removeUnreferencedPictures(const std::vector<std::filesystem::path>* aOnly)
{
    namespace fs = std::filesystem;
    const fs::path  folder = m_reportFolder / TextPath(m_filesFolderName);
    std::error_code error;
    // A link in the folder's place leads out of the report: nothing there is the report's.
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return;
    auto listed = [](const std::vector<fs::path>& aNames, const fs::path& aName) {
        return std::find(aNames.begin(), aNames.end(), aName) != aNames.end();
    };
    std::vector<fs::path> kept;
    for (const SReportPicture& picture : m_settings->pictures)
        kept.push_back(GetImagePath(picture.name).filename());
    for (const std::optional<SEntryDescription>& description : m_settings->descriptions)
        if (description && description->body && !description->body->shapePicture.IsEmpty())
            kept.push_back(GetImagePath(description->body->shapePicture).filename());
    std::vector<fs::path> gone;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const fs::path name = it->path().filename();
        std::error_code statusError;
        if (!fs::is_directory(it->symlink_status(statusError)) && !listed(kept, name) && (!aOnly || listed(*aOnly, name)))
            gone.push_back(it->path());
    }
    // A link goes as a link: what it names stays.
    for (const fs::path& file : gone)
        fs::remove(file, error);
}

// --- placeholders ------------------------------------------------------------------------------------

void CReportBuilder::fillSteel(CReportData& aData, const CString& aPrefix, const std::optional<SReportSteel>& aSteel)
{
    const auto id = [&aPrefix](const CString& aName) { return L"ID_" + aPrefix + aName; };
    // A steel the entry does not describe is "-" throughout.
    setText(aData, id(L"STEEL_TYPE").GetString(), aSteel ? steelGroupName(aSteel->group) : CString(L"-"));
    aData.HideId(id(aSteel && aSteel->group == 17 ? L"STEEL_TYPE_OTHER" : L"STEEL_TYPE_17"));
    for (std::size_t i = 0; i < kReportElements; ++i)
    {
        const CString element = id(ReportIds::kChemistryKeys[i]);
        if (aSteel && aSteel->contents[i])
            aData.SetNumber(element, *aSteel->contents[i], 0, 3);
        else
            aData.SetText(element, L"-");
    }
    setOptional(aData, id(L"STEEL_GRSIZE"), aSteel ? aSteel->grainSize : std::nullopt);
    setOptional(aData, id(L"STEEL_AUST_TEMP"), aSteel ? aSteel->austenitizingTemperatureC : std::nullopt);
    setOptional(aData, id(L"STEEL_SOAK_TIME"), aSteel ? aSteel->soakTime : std::nullopt);
    setOptional(aData, id(L"STEEL_RES_STRAIN"), aSteel ? aSteel->residualStrain : std::nullopt);
}

void CReportBuilder::fillTempering(CReportData& aData, const CString& aPrefix, const SResultTempering& aTempering,
                                   bool aRegimeKnown, const SReportUnits& aUnits)
{
    const auto id = [&aPrefix](const wchar_t* aName) { return CString(L"ID_") + aPrefix + aName; };
    const int  kind = aTempering.mode;
    // A tempering not known names none.
    if (kind != 0)
        aData.HideId(id(L"TXT_POP1_BODY"));
    if (kind != 1)
        aData.HideId(id(L"TXT_POP2_BODY"));
    if (kind != 2)
        aData.HideId(id(L"TXT_POP3_BODY"));
    if (kind == 1)
    {
        aData.SetNumber(id(L"TEMP_HOURS"), aTempering.hours * 60.0, 2, 2);
        aData.SetNumber(id(L"TEMP_TEMPERATURE"), ConvertTemperature(aTempering.temperatureC, true, aUnits.temperature),
                        2, 2);
    }
    if (kind == 2)
    {
        // A regime that is not known any more is named "-", as a missing value is.
        aData.SetText(id(L"TEMP_NAME"), aRegimeKnown ? EscapeHtml(aTempering.regimeName) : CString(L"-"));
        if (!aRegimeKnown || aTempering.regimeNote.IsEmpty())
            aData.HideId(id(L"TEMPERING_NOTICE"));
        else
            aData.SetText(id(L"TEMP_NOTICE"), EscapeHtml(aTempering.regimeNote));
    }
}

void CReportBuilder::fillCurveSection(CReportData& aData, const SReportUnits& aUnits)
{
    // The entry names the curve it was added for, whichever is selected now; an entry stored
    // before the name was kept names none.
    const std::optional<SCurveTitle>& title = m_settings->curveTitle;
    if (title)
    {
        setText(aData, L"ID_CURVE_NAME", title->name);
        setNote(aData, L"ID_CURVE_NOTICE", L"ID_NOTICE", title->note);
    }
    else
    {
        aData.SetText(L"ID_CURVE_NAME", L"-");
        aData.HideId(L"ID_NOTICE");
    }
    // The tempering kept when the entry was added. An entry stored before it was kept names
    // none: the settings of whichever curve is selected now need not be the ones it was run with.
    const SResultTempering& tempering = m_settings->curveTempering;
    fillTempering(aData, L"", tempering, true, aUnits);

    // The numbers kept with the entry. An entry stored before they were kept holds none: each
    // shows "-", never a number of another run.
    const std::optional<SCurveResultNumbers>& kept = m_settings->curveNumbers;
    const auto number = [&aData, &kept](const CString& aId, double aValue, int aDigits, int aDecimals) {
        if (kept)
            aData.SetNumber(aId, aValue, aDigits, aDecimals);
        else
            aData.SetText(aId, L"-");
    };
    const auto hardness = [&aData, &kept](const CString& aId, double aValue) {
        if (kept)
            setHardness(aData, aId.GetString(), aValue);
        else
            aData.SetText(aId, L"-");
    };
    const SCurveResultNumbers n = kept.value_or(SCurveResultNumbers{});
    const wchar_t* const shares[] = {L"ID_RES_FERRITE", L"ID_RES_PEARLITE", L"ID_RES_BAINITE", L"ID_RES_MARTENSITE",
                                     L"ID_RES_AUSTENITE"};
    for (std::size_t i = 0; i < n.shares.size(); ++i)
        number(shares[i], n.shares[i], 0, 1);
    const wchar_t* const temperatures[] = {L"ID_RES_HARD_AC3", L"ID_RES_HARD_AC1", L"ID_RES_HARD_AR3",
                                           L"ID_RES_HARD_AR1"};
    for (std::size_t i = 0; i < n.temperatures.size(); ++i)
    {
        // Ar3 and Ar1 are where ferrite and pearlite began to form on the curve; the model
        // leaves 0 where they did not form.
        const bool cooling = i >= 2;
        if (kept && cooling && n.temperatures[i] == 0.0)
            aData.SetText(temperatures[i], L"-");
        else
            number(temperatures[i], ConvertTemperature(n.temperatures[i], true, aUnits.temperature), 2, 0);
    }

    // HV, HB, HRC, HSH, Re, Rm: the order of SCurveResultNumbers.
    const auto fillProperties = [&](const double* aProps, const wchar_t* aPrefix) {
        const CString prefix = aPrefix;
        hardness(prefix + L"HV", aProps[0]);
        hardness(prefix + L"HB", aProps[1]);
        hardness(prefix + L"HRC", aProps[2]);
        hardness(prefix + L"HSH", aProps[3]);
        number(prefix + L"RE", ConvertStressToDisplay(aProps[4], aUnits.stress), 2, 0);
        number(prefix + L"RM", ConvertStressToDisplay(aProps[5], aUnits.stress), 2, 0);
    };
    fillProperties(n.quenched.data(), L"ID_RES_HARD_");
    // Without numbers the table follows the tempering the entry names.
    const bool tempered = kept ? n.hasTempering
                               : tempering.mode == C2DFEMProject25::kSimpleTempering ||
                                     tempering.mode == C2DFEMProject25::kRegimeTempering;
    if (tempered)
    {
        fillProperties(n.tempered.data(), L"ID_RES_TEMP_");
        number(L"ID_RES_TEMP_KCV", n.tempered[6], 2, 0);
        aData.HideId(L"ID_RESULT_QUENCHING");
    }
    else
        aData.HideId(L"ID_RESULT_TEMPERING");
}

void CReportBuilder::fillCoolingSections(CReportData& aData, const SReportBody& aBody)
{
    const std::size_t sides = aBody.sideNames.size();
    for (std::size_t k = 1; k <= 4; ++k)
        if (sides != k)
            aData.HideId(CString(L"ID_2D_COOL_SECTION_TABLE_") + CString(std::to_wstring(k)));
    if (sides == 0)
        return;
    std::vector<CString> times;
    for (const double time : aBody.sectionTimes)
        times.push_back(format(L"%.2lf", time));
    aData.SetList(m_language, L"ID_2D_COOL_SECTION_TIME", times);
    if (sides > 4)
        return;
    for (std::size_t k = 0; k < sides; ++k)
    {
        const CString number(std::to_wstring(k + 1));
        aData.SetText(L"ID_2D_COOL_SECTION_COL_" + number, EscapeHtml(aBody.sideNames[k]));
        std::vector<CString> media;
        for (const CString& medium : aBody.media[k])
            media.push_back(EscapeHtml(medium));
        aData.SetList(m_language, L"ID_2D_COOL_SECTION_COND_" + number, media);
    }
}

void CReportBuilder::fillBody(CReportData& aData, const std::optional<SReportBody>& aBody, const SReportUnits& aUnits)
{
    fillSteel(aData, L"2D_", aBody ? std::optional<SReportSteel>(aBody->steel) : std::nullopt);
    if (!aBody)
    {
        // A body the entries do not describe: "-" for what they do not hold.
        aData.SetText(L"ID_2D_BODY_NAME", L"-");
        aData.HideId(L"ID_2D_NOTICE");
        aData.HideId(L"ID_2D_DIMENSIONS");
        aData.SetText(L"ID_2D_BODY_INIT_TEMP", L"-");
        for (const wchar_t* table : {L"ID_2D_COOL_SECTION_TABLE_2", L"ID_2D_COOL_SECTION_TABLE_3",
                                     L"ID_2D_COOL_SECTION_TABLE_4"})
            aData.HideId(table);
        aData.SetText(L"ID_2D_COOL_SECTION_TIME", L"-");
        aData.SetText(L"ID_2D_COOL_SECTION_COL_1", L"-");
        aData.SetText(L"ID_2D_COOL_SECTION_COND_1", L"-");
        aData.HideId(L"ID_2D_BODY_TEMPERING");
        return;
    }
    const SReportBody& body = *aBody;
    setText(aData, L"ID_2D_BODY_NAME", body.name);
    setNote(aData, L"ID_2D_BODY_NOTICE", L"ID_2D_NOTICE", body.note);
    std::error_code error;
    if (!body.shapePicture.IsEmpty() && std::filesystem::is_regular_file(GetImagePath(body.shapePicture), error))
        aData.SetImage(m_language, L"ID_2D_BODY_BMP", EscapeHtml(GetImageRef(body.shapePicture)));
    if (!body.dimensionNames.empty())
    {
        std::vector<CString> names;
        std::vector<CString> sizes;
        for (std::size_t i = 0; i < body.dimensionNames.size(); ++i)
        {
            names.push_back(EscapeHtml(body.dimensionNames[i]));
            sizes.push_back(body.dimensionsMm[i] ? format(L"%5.1lf", *body.dimensionsMm[i]) : CString());
        }
        aData.SetList(m_language, L"ID_2D_BODY_DIM_NAME", names);
        aData.SetList(m_language, L"ID_2D_BODY_DIM_SIZE", sizes);
    }
    else
        aData.HideId(L"ID_2D_DIMENSIONS");
    // The initial temperature is the program's own calculation's; an imported run has none.
    if (body.initialTemperatureC)
        aData.SetNumber(L"ID_2D_BODY_INIT_TEMP", *body.initialTemperatureC, 2, 2);
    else
        aData.SetText(L"ID_2D_BODY_INIT_TEMP", L"");
    fillCoolingSections(aData, body);
    if (body.tempering.mode < 0)
        aData.HideId(L"ID_2D_BODY_TEMPERING");
    fillTempering(aData, L"2D_", body.tempering, body.regimeKnown, aUnits);
}

void CReportBuilder::setEntryPictures(CReportData& aData, const std::vector<ReportSection>& aEntries)
{
    // References are formed now, so that after Save As they name the copies in the new folder;
    // a picture that is not beside the page (lost, or never carried along) is left out.
    for (const SReportPicture& picture : m_settings->pictures)
    {
        const std::optional<ReportSection> entry = entryOfPicture(picture.id);
        std::error_code                    error;
        if (entry && std::find(aEntries.begin(), aEntries.end(), *entry) != aEntries.end() &&
            std::filesystem::is_regular_file(GetImagePath(picture.name), error))
            aData.SetImage(m_language, picture.id, EscapeHtml(GetImageRef(picture.name)));
    }
}

std::vector<CReportBuilder::SSectionEntries> CReportBuilder::sectionsOf(std::span<const ReportSection> aEntries) const
{
    std::vector<SSectionEntries> sections;
    for (const ReportSection entry : aEntries)
    {
        if (!hasSection(entry))
            continue;
        const std::optional<SEntryDescription>& description = m_settings->descriptions[static_cast<std::size_t>(entry)];
        auto same = std::find_if(sections.begin(), sections.end(),
                                 [&description](const SSectionEntries& aSection) { return aSection.description == description; });
        if (same == sections.end())
            same = sections.insert(sections.end(), SSectionEntries{description, {}});
        same->entries.push_back(entry);
    }
    return sections;
}

void CReportBuilder::FillData(CReportData& aData)
{
    aData.AddLanguage(m_language);
    setText(aData, L"ID_PROJECT_NAME", m_projectName);
    aData.HideId(L"ID_ROLL");

    // Each section once per steel or body, with the units, that its entries were made with,
    // all of it as their descriptions hold it: nothing of the project as it is now. Entries
    // stored before they were described share a section that shows "-" for what they do not
    // hold, its numbers in °C and MPa, the units they are stored in.
    fillSections(aData, L"ID_STEEL_PROP", kSteelEntries,
                 [this](CReportData& aSection, const SSectionEntries& aEntries, const SReportUnits& aUnits) {
                     fillSteel(aSection, L"", aEntries.description ? aEntries.description->steel : std::nullopt);
                     if (std::find(aEntries.entries.begin(), aEntries.entries.end(),
                                   ReportSection::SingleCurveGraph) != aEntries.entries.end())
                         fillCurveSection(aSection, aUnits);
                 });
    fillSections(aData, L"ID_2D_BODY", kBodyEntries,
                 [this](CReportData& aSection, const SSectionEntries& aEntries, const SReportUnits& aUnits) {
                     fillBody(aSection, aEntries.description ? aEntries.description->body : std::nullopt, aUnits);
                 });
}

void CReportBuilder::fillSections(CReportData& aData, const wchar_t* aBlock, std::span<const ReportSection> aEntries,
                                  const SectionFiller& aFill)
{
    const std::vector<SSectionEntries> sections = sectionsOf(aEntries);
    if (sections.empty())
        aData.HideId(aBlock);
    for (const SSectionEntries& section : sections)
    {
        CReportData&       data = aData.AddInstance(aBlock);
        const SReportUnits units = section.description ? section.description->units : SReportUnits{};
        setUnits(data, units);
        aFill(data, section, units);
        for (const ReportSection entry : aEntries)
            if (std::find(section.entries.begin(), section.entries.end(), entry) == section.entries.end())
                data.HideId(entryBlock(entry));
        setEntryPictures(data, section.entries);
    }
}

bool CReportBuilder::Generate()
{
    ZEBReports::DataModel::CReportProject model(m_projectName);
    {
        ZEBReports::XmlParser::CReportParser parser;
        FillData(parser.GetData());
        model.SetCreationTime();
        // A template that cannot be read has told the user why; the page holds what was read.
        parser.Load(m_templateFolder / "report.xml", m_templateFolder / "schema.xsd", model);
    }
    std::vector<std::string> failures;
    m_written = ZEBReports::Export::CReportHtmlExporter().Export(m_reportFolder, model, &failures);
    if (!m_written)
    {
        tellNotWritten(GetReportPath(), failures.empty() ? std::string() : failures.front());
        return false;
    }
    // The entries go with the page they made, so that the next opening of the project adds to
    // them; a page without them is still shown.
    writeEntries(true);
    return true;
}

bool CReportBuilder::StoreEntries()
{
    return writeEntries(false);
}

bool CReportBuilder::writeEntries(bool aPageWritten)
{
    const std::filesystem::path entries = m_reportFolder / TextPath(m_projectName + L".rep");
    try
    {
        WriteReportEntries(entries, *m_settings, aPageWritten);
        return true;
    }
    catch (const std::exception& e)
    {
        tellNotWritten(entries, FailureReason(e));
        return false;
    }
}

void CReportBuilder::tellNotWritten(const std::filesystem::path& aFile, const std::string& aReason)
{
    SPromptRequest request;
    request.id = kReportNotWritten;
    request.args = {PathText(aFile)};
    request.icon = PromptIcon::Error;
    request.reason = CString::FromUtf8(aReason);
    Prompts().Prompt(request);
}

bool CReportBuilder::Open()
{
    return m_written && OpenFile(GetReportPath());
}

bool CReportBuilder::OpenFile(const std::filesystem::path& aPath)
{
    ReportOpener open;
    {
        std::lock_guard guard(openerLock());
        open = opener();
    }
    return open && open(aPath);
}
