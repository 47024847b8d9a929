#include "app/core/shellrules.h"

#include "platform/stringtable.h"

#include <array>

namespace
{
constexpr std::array<SInputPageInfo, 5> kPages{{
    {ProjectPage::Steel, 3044, 112, 3040, "steel.html"},
    {ProjectPage::CoolingCurves, 3196, 129, 3197, "coolingcurves.html"},
    {ProjectPage::CoolingCalc, 3504, 114, 3503, "coolingcalc.html"},
    {ProjectPage::Bodies, 3292, 131, 3293, "bodies.html"},
    {ProjectPage::Tempering, 3194, 115, 3195, "tempering.html"},
}};

/// Dialogs and menu commands with a page of their own in the help book, by their help context.
struct SHelpTopic
{
    std::uint32_t context;
    const char*   page;
};
constexpr SHelpTopic kHelpTopics[] = {
    {0x10000u + 128, "cctedit.html"},  // CCT diagram editor
    // The commands of the menus: F1 on a highlighted item asks for these.
    {0x10000u + 57600, "new.html"},
    {0x10000u + 57601, "open.html"},
    {0x10000u + 32817, "delete.html"},
    {0x10000u + 57603, "save.html"},
    {0x10000u + 57604, "saveas.html"},
    {0x10000u + 32839, "settings.html"},
    {0x10000u + 32845, "media.html"},
    {0x10000u + 32850, "batchtest.html"},
    {0x10000u + 57665, "exit.html"},
    {0x10000u + 57650, "cascade.html"},
    {0x10000u + 57651, "tile.html"},
    {0x10000u + 32818, "helpcontents.html"},
    {0x10000u + 57664, "about.html"},
};
} // namespace

std::span<const SInputPageInfo> InputPages()
{
    return kPages;
}

const SInputPageInfo* FindInputPage(ProjectPage aPage)
{
    for (const SInputPageInfo& info : kPages)
        if (info.page == aPage)
            return &info;
    return nullptr;
}

const char* HelpPageForContext(std::uint32_t aContext)
{
    for (const SInputPageInfo& info : kPages)
        if (aContext == 0x10000u + info.templateId)
            return info.helpPage;
    for (const SHelpTopic& topic : kHelpTopics)
        if (aContext == topic.context)
            return topic.page;
    return nullptr;
}

bool CoolingCurveComboEnabled(ProjectPage aPage, int aCurrentCurve)
{
    return aPage == ProjectPage::CoolingCurves && aCurrentCurve != -1;
}

bool HardnessComboEnabled(ProjectPage aPage, int aCurrentCurve, bool aBodyStructureComputed)
{
    return CoolingCurveComboEnabled(aPage, aCurrentCurve) ||
           (aPage == ProjectPage::Bodies && aBodyStructureComputed);
}

int ComboSelection(int aIndex, int aCount)
{
    if (aCount <= 0)
        return -1;
    return aIndex >= 0 && aIndex < aCount ? aIndex : 0;
}

std::uint32_t CurveResultsToolTipId(ProjectPage aPage)
{
    switch (aPage)
    {
    case ProjectPage::CoolingCurves: return 3349;
    case ProjectPage::Bodies: return 3350;
    default: return 3351;
    }
}

std::uint32_t CurveResultsStatusId(ProjectPage aPage)
{
    switch (aPage)
    {
    case ProjectPage::CoolingCurves: return 3352;
    case ProjectPage::Bodies: return 3353;
    default: return 3354;
    }
}

bool CShownProjectTexts::Follow(ProjectPage aShownPage)
{
    const std::uint32_t toolTip = CurveResultsToolTipId(aShownPage);
    const std::uint32_t status = CurveResultsStatusId(aShownPage);
    const bool          projectShown = aShownPage != ProjectPage::None;
    if (toolTip == m_toolTipId && status == m_statusId && projectShown == m_projectShown)
        return false;
    m_toolTipId = toolTip;
    m_statusId = status;
    m_projectShown = projectShown;
    return true;
}

int TabNavigationTarget(TabKey aKey, bool aShift, int aActive, int aCount)
{
    if (aCount <= 0)
        return -1;
    int step = 0;
    if ((aKey == TabKey::Tab && !aShift) || aKey == TabKey::PageDown)
        step = 1;
    else if ((aKey == TabKey::Tab && aShift) || aKey == TabKey::PageUp)
        step = -1;
    else
        return -1;
    return ((aActive + step) % aCount + aCount) % aCount;
}

TypedInputScope TypedInputScopeOf(int aCommand)
{
    switch (aCommand)
    {
    // New and Open ask the open project to save; the settings write and reload the databases.
    case 57600:
    case 57601:
    case 32839: return TypedInputScope::EveryProject;
    // Save, Save As, deleting the project, the calculations, the results and the report, the
    // batch test, the point's curve copied into the project, and the tool bar's curve and
    // hardness choices, which may run the structure calculation.
    case 57603:
    case 57604:
    case 32817:
    case 32819:
    case 32820:
    case 32823:
    case 32824:
    case 32825:
    case 32826:
    case 32827:
    case 32828:
    case 32829:
    case 32841:
    case 32844:
    case 32850:
    case 32851: return TypedInputScope::ActiveProject;
    // Help, the window arrangement, the input window, the converter, the media database, the
    // pick mode, and the closes (57602, 57665), which take it as every close does.
    default: return TypedInputScope::None;
    }
}

CString ProjectViewTitle(std::uint32_t aTitleId, const CString* aBodyName)
{
    constexpr std::uint32_t kPointWindow = 311;
    if (aTitleId == 0)
        return CStringEx(3001);  // "Vstupy"
    if (aTitleId == kPointWindow && aBodyName)
        return *aBodyName + CString(L" - ") + CStringEx(kPointWindow);
    return CStringEx(aTitleId);
}

CString ProjectWindowTitle(const CString& aDocTitle, const CString& aViewTitle, const CString& aSuffix)
{
    CString lower = aDocTitle;
    lower.MakeLower();
    const int extension = lower.Find(CString(L".dxs"));
    const CString project = extension > 0 ? aDocTitle.Left(extension) : aDocTitle;
    CString title;
    title.Format(CStringEx(3014).GetString(), project.GetString(), aViewTitle.GetString());
    if (!aSuffix.IsEmpty())
        title += CString(L" ") + aSuffix;
    return title;
}
