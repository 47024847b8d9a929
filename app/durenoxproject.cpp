#include "app/durenoxproject.h"

#include "app/core/appsettings.h"
#include "project/document.h"

#include <algorithm>
#include <iterator>

namespace
{
/// The document's page flags by position: (never set), heat-treated body, hardening and
/// cooling curves, tempering, steel properties, cooling calculation.
constexpr ProjectPage kPageOfFlag[] = {ProjectPage::None,      ProjectPage::Bodies, ProjectPage::CoolingCurves,
                                       ProjectPage::Tempering, ProjectPage::Steel,  ProjectPage::CoolingCalc};
static_assert(std::size(kPageOfFlag) == std::tuple_size_v<decltype(CDurenoxDoc::pageFlags)>);

SDocumentResult fromFileResult(const SProjectFileResult& aResult)
{
    SDocumentResult result;
    // A damaged file that was read has been reported by the document itself.
    result.damaged = aResult.ok && aResult.damaged;
    if (aResult.ok)
        return result;
    result.ok = false;
    result.messageId = aResult.messageId;
    result.messageArgs = aResult.messageArgs;
    result.reason = aResult.reason;
    return result;
}
} // namespace

std::unique_ptr<IProjectDocument> CreateProjectDocument()
{
    return std::make_unique<CDurenoxProject>();
}

CDurenoxProject::CDurenoxProject() : m_doc(std::make_unique<CDurenoxDoc>())
{
    takeReportsFolder();
    // Asked at each message: the unit may change in the settings while the project is open.
    m_doc->SetTemperatureUnit([] {
        const CAppSettings* settings = CurrentSettings();
        return settings ? settings->m_temperatureUnit : 0;
    });
}

CDurenoxProject::~CDurenoxProject() = default;

void CDurenoxProject::takeReportsFolder()
{
    const CAppSettings* settings = CurrentSettings();
    m_doc->SetReportsFolder(settings ? std::filesystem::path(settings->GetReportsPath().ToUtf8())
                                     : std::filesystem::path());
}

void CDurenoxProject::NewProject()
{
    // The document forgets the shown page with its contents; the window still shows it.
    const auto pages = m_doc->pageFlags;
    takeReportsFolder();
    m_doc->OnNewDocument();
    m_doc->pageFlags = pages;
}

SDocumentResult CDurenoxProject::Load(const std::filesystem::path& aPath)
{
    const auto pages = m_doc->pageFlags;
    takeReportsFolder();
    const SProjectFileResult result = m_doc->OnOpenDocument(aPath);
    if (result.ok)
        m_doc->pageFlags = pages;
    return fromFileResult(result);
}

SDocumentResult CDurenoxProject::Save(const std::filesystem::path& aPath)
{
    takeReportsFolder();
    return fromFileResult(m_doc->OnSaveDocument(aPath));
}

std::vector<CString> CDurenoxProject::CoolingCurveNames() const
{
    std::vector<CString> names;
    names.reserve(static_cast<size_t>(m_doc->curves.GetSize()));
    for (const auto& curve : m_doc->curves)
        names.push_back(curve ? curve->name : CString());
    return names;
}

int CDurenoxProject::CurrentCoolingCurve() const
{
    return m_doc->config.currentCoolingCurve;
}

void CDurenoxProject::SetCurrentCoolingCurve(int aIndex)
{
    // The pages index the curves by it.
    if (aIndex >= -1 && aIndex < m_doc->curves.GetSize())
        m_doc->config.currentCoolingCurve = aIndex;
}

int CDurenoxProject::HardnessScale() const
{
    return m_doc->config.hardnessScale;
}

void CDurenoxProject::SetHardnessScale(int aScale)
{
    if (aScale >= CConfig::kHV && aScale <= CConfig::kHSH)
        m_doc->config.hardnessScale = aScale;
}

bool CDurenoxProject::CurrentBodyStructureComputed() const
{
    const int body = m_doc->config.currentBody;
    if (body < 0 || body >= m_doc->projects.GetSize() || !m_doc->projects[body])
        return false;
    return m_doc->projects[body]->resultsValid != 0;
}

ProjectPage CDurenoxProject::ActivePage() const
{
    for (size_t i = 1; i < std::size(kPageOfFlag); ++i)
        if (m_doc->pageFlags[i] != 0)
            return kPageOfFlag[i];
    return ProjectPage::None;
}

void CDurenoxProject::SetActivePage(ProjectPage aPage)
{
    m_doc->pageFlags.fill(0);
    const auto* flag = std::find(std::begin(kPageOfFlag) + 1, std::end(kPageOfFlag), aPage);
    if (flag != std::end(kPageOfFlag))
        m_doc->pageFlags[static_cast<size_t>(flag - std::begin(kPageOfFlag))] = 1;
}

bool CDurenoxProject::IsModified() const
{
    return m_doc->IsModified();
}

void CDurenoxProject::SetModified(bool aModified)
{
    m_doc->SetModifiedFlag(aModified);
}

bool CDurenoxProject::IsBusy() const
{
    return m_doc->busy != 0;
}

bool CDurenoxProject::DeleteProject(const SDeleteProjectHooks& aHooks)
{
    takeReportsFolder();
    return m_doc->OnDeleteProject(aHooks);
}
