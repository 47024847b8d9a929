// Decisions of the shell that do not need a window: the input pages of a project window, when
// the toolbar combos are enabled, which texts the mechanical-properties command and the status
// bar's page pane show, keyboard moves between tab pages, and which commands first take what
// the user typed.
#pragma once

#include "platform/cstr.h"

#include <cstdint>
#include <span>

/// The input pages of a project window. The document records which one is shown.
enum class ProjectPage
{
    None = -1,
    Steel = 0,
    CoolingCurves = 1,
    CoolingCalc = 2,
    Bodies = 3,
    Tempering = 4
};

struct SInputPageInfo
{
    ProjectPage   page;
    std::uint32_t captionId;   ///< tab caption
    std::uint32_t templateId;  ///< the page's own number; its help context is 0x10000 + it
    std::uint32_t statusId;    ///< status text while the page is shown
    const char*   helpPage;    ///< page of the help book
};

/// The five pages in tab order: steel, cooling curves, cooling calculation, heat-treated
/// bodies, tempering.
std::span<const SInputPageInfo> InputPages();
/// The entry of a page; nullptr for ProjectPage::None.
const SInputPageInfo* FindInputPage(ProjectPage aPage);
/// The help page for a help context (0x10000 + the number of a page, a dialog or a menu
/// command); nullptr when none has one.
const char* HelpPageForContext(std::uint32_t aContext);

/// Cooling-curve combo (32828): the cooling-curves page is shown and the project has a
/// current cooling curve.
bool CoolingCurveComboEnabled(ProjectPage aPage, int aCurrentCurve);
/// Hardness combo (32829): as the cooling-curve combo, or the bodies page is shown and the
/// project's current body has its structure computed.
bool HardnessComboEnabled(ProjectPage aPage, int aCurrentCurve, bool aBodyStructureComputed);
/// The entry a combo selects for a stored index: the index when it is inside the list, else
/// the first entry; -1 for an empty list.
int ComboSelection(int aIndex, int aCount);

/// Tooltip and status texts of the mechanical-properties command 32823 for the shown page
/// (ProjectPage::None without a project window).
std::uint32_t CurveResultsToolTipId(ProjectPage aPage);
std::uint32_t CurveResultsStatusId(ProjectPage aPage);

/// What the main window shows of the project window shown, kept in step with it: the texts of
/// command 32823 for the page its project shows (those of ProjectPage::None while no project
/// window is shown), and the page pane of the status bar, which holds the last hint a project's
/// window gave and nothing while no project window is shown. The main window tells it each hint
/// it writes and the page whenever it may have changed, and rewrites what it shows only when
/// Follow finds a change.
class CShownProjectTexts
{
public:
    /// aShownPage: the page of the project shown, ProjectPage::None without one. True when the
    /// texts or whether a project is shown change with it (always at the first call).
    bool Follow(ProjectPage aShownPage);
    std::uint32_t ToolTipId() const { return m_toolTipId; }
    std::uint32_t StatusId() const { return m_statusId; }
    /// A window of a project wrote aHint into the page pane.
    void SetPageHint(const CString& aHint) { m_pageHint = aHint; }
    /// The page pane's text: the last hint while a project window is shown, else nothing. A
    /// window writes its hint before the toolkit names it the shown one, so the hint is kept
    /// through a Follow that still sees none.
    CString PagePaneText() const { return m_projectShown ? m_pageHint : CString(); }

private:
    std::uint32_t m_toolTipId = 0;  ///< 0 until the first Follow
    std::uint32_t m_statusId = 0;
    bool          m_projectShown = false;
    CString       m_pageHint;
};

enum class TabKey { Tab, PageDown, PageUp, Other };
/// The page a key pressed with Ctrl moves to among aCount pages (wrapping round), or -1 when
/// the key does not move: Ctrl+Tab and Ctrl+PageDown the next, Ctrl+Shift+Tab and
/// Ctrl+PageUp the previous.
int TabNavigationTarget(TabKey aKey, bool aShift, int aActive, int aCount);

/// Whose shown input page is left (its fields taken as leaving it takes them) before a command
/// of the menus, the keys or the toolbar runs: none, the active project's window, or every
/// project's (the commands that ask every project to save or write the program's databases).
/// What was typed and not taken is taken before every command, whatever its scope (the one
/// check of the program, TakeOpenEdits). A window's or the program's close leaves the page in
/// the close itself, whatever started it.
enum class TypedInputScope
{
    None,
    ActiveProject,
    EveryProject,
};
/// The scope of command aCommand (the program's number: 57603 Save, 32827, ...).
TypedInputScope TypedInputScopeOf(int aCommand);

/// The view title of a project window by the frame's title id: 0 "Vstupy" (3001); 311 with the
/// name of the body the point window shows: the name, " - " and text 311; any other id its
/// catalogue text (empty when there is none).
CString ProjectViewTitle(std::uint32_t aTitleId, const CString* aBodyName);
/// The title of a project window: "Projekt: %s - %s" (3014) with the project's name and
/// aViewTitle, then a blank and aSuffix when there is one. The name loses ".dxs" (any case)
/// found after its first character.
CString ProjectWindowTitle(const CString& aDocTitle, const CString& aViewTitle, const CString& aSuffix);
