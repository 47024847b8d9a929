#include "app/core/globalsettings.h"

#include "app/core/filehelpers.h"
#include "ui/text/numbertext.h"
#include "platform/prompt.h"

#include <cstdio>

namespace
{
constexpr std::uint32_t kFoldersMissing = 3682;    // both folders must be given
constexpr std::uint32_t kNoDataFiles = 3657;       // the workspace lacks the data files
constexpr std::uint32_t kKryomathK = 3700;
constexpr std::uint32_t kKryomathMinus = 3701;
constexpr std::uint32_t kKryomathWeight = 3702;
constexpr std::uint32_t kKryomathLimit = 3703;
constexpr std::uint32_t kTimeStepRatio = 3714;
constexpr std::uint32_t kTempDifference = 3715;

bool refuse(std::uint32_t aId)
{
    Prompts().Prompt(aId, PromptButtons::Ok, PromptIcon::Warning);
    return false;
}
} // namespace

SEnvironmentSettings EnvironmentSettingsOf(const CAppSettings& aSettings)
{
    SEnvironmentSettings page;
    page.workspace = aSettings.m_workspace;
    page.reports = aSettings.m_reportsFolder;
    page.temperatureUnit = aSettings.m_temperatureUnit;
    page.stressUnit = aSettings.m_stressUnit;
    page.hardnessScale = aSettings.m_defaultHardness;
    return page;
}

CString FolderTextOfPicked(const std::filesystem::path& aFolder)
{
    const std::u8string utf8 = aFolder.u8string();
    CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
    EnsureTrailingSlash(text);
    return text;
}

CString WorkspaceDataFolder(const CString& aWorkspace)
{
    CString folder = aWorkspace;
    EnsureTrailingSlash(folder);
    return folder + L"Database/";
}

bool EnvironmentPageMayLeave(const SEnvironmentSettings& aPage, CAppSettings& aSettings, ISettingsStore* aStore)
{
    if (aPage.workspace.IsEmpty() || aPage.reports.IsEmpty())
        return refuse(kFoldersMissing);
    if (!CheckDataFiles(WorkspaceDataFolder(aPage.workspace)))
        return refuse(kNoDataFiles);
    aSettings.m_workspace = aPage.workspace;
    aSettings.m_reportsFolder = aPage.reports;
    aSettings.m_stressUnit = aPage.stressUnit;
    aSettings.m_temperatureUnit = aPage.temperatureUnit;
    aSettings.m_defaultHardness = aPage.hardnessScale;
    // Settings the store cannot take are told, and hold in the running program.
    if (aStore)
        SaveSettings(aSettings, *aStore);
    return true;
}

SComputingSettings ComputingSettingsOf(const CAppSettings& aSettings)
{
    SComputingSettings page;
    page.kryomathK = aSettings.m_kryomathK;
    page.kryomathMinus = aSettings.m_kryomathMinus;
    page.kryomathWeight = aSettings.m_kryomathWeight;
    page.kryomathLimit = aSettings.m_kryomathLimit;
    page.timeStepRatio = aSettings.m_timeStepRatio;
    page.tempDifferenceC = aSettings.m_tempDifferenceC;
    return page;
}

std::uint32_t ComputingSettingsFault(const SComputingSettings& aPage)
{
    if (!IsValidKryomathK(aPage.kryomathK))
        return kKryomathK;
    if (!IsValidKryomathMinus(aPage.kryomathMinus))
        return kKryomathMinus;
    if (!IsValidKryomathWeight(aPage.kryomathWeight))
        return kKryomathWeight;
    if (!IsValidKryomathLimit(aPage.kryomathLimit))
        return kKryomathLimit;
    if (!IsValidTimeStepRatio(aPage.timeStepRatio))
        return kTimeStepRatio;
    if (!IsValidTempDifference(aPage.tempDifferenceC))
        return kTempDifference;
    return 0;
}

bool ComputingPageMayLeave(const SComputingSettings& aPage, CAppSettings& aSettings)
{
    if (const std::uint32_t fault = ComputingSettingsFault(aPage))
        return refuse(fault);
    aSettings.m_kryomathK = aPage.kryomathK;
    aSettings.m_kryomathMinus = aPage.kryomathMinus;
    aSettings.m_kryomathWeight = aPage.kryomathWeight;
    aSettings.m_kryomathLimit = aPage.kryomathLimit;
    aSettings.m_timeStepRatio = aPage.timeStepRatio;
    aSettings.m_tempDifferenceC = aPage.tempDifferenceC;
    return true;
}

CString FormatSettingNumber(double aValue)
{
    return FormatNumberField(aValue);
}

std::optional<double> ReadSettingNumber(const CString& aText, const CString& aShownText, double aShownValue)
{
    if (aText == aShownText)
        return aShownValue;
    return ParseUserNumber(aText);
}

bool RunGlobalSettingsCommand(CAppSettings& aLive, const SGlobalSettingsHooks& aHooks)
{
    const CAppSettings kept(aLive);
    if (!aHooks.showSheet || !aHooks.showSheet())
    {
        // The copy leaves the help file path behind; the live one stays.
        const CString help = aLive.m_helpFilePath;
        const bool    cLocale = aLive.m_cLocale;
        aLive = kept;
        aLive.m_helpFilePath = help;
        aLive.m_cLocale = cLocale;
        return false;
    }
    if (aHooks.reloadDatabases)
        aHooks.reloadDatabases();
    if (aHooks.refreshShownPage)
        aHooks.refreshShownPage();
    return true;
}
