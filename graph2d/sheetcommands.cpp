/*
 * Opens the property sheets of a graph label on a clone of its set and writes the clone back when
 * the runner reports OK. A menu command enters at Run2DLabelSheetCommand: pages that concern the
 * whole set run straight through RunSetSheet, while the y-axis commands first settle on one subset
 * in RunAxisSheet and then go through the label to OpenPropertySheet. Apply2DSheet is the
 * write-back for a sheet that is still open. The installed runner is shared by all these paths, so
 * it has to be set before a command can show anything.
 */
#include "graph2d/sheetcommands.h"

#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace
{
// Null until Set2DSheetRunner is called; the functions that open a sheet test it first and return
// without effect.
I2DSheetRunner* g_runner = nullptr;

// The commands of the graph label's menu that open a sheet.
constexpr int CmdAxesLayout = 40104;
constexpr int CmdXAxis = 40110;
constexpr int CmdYAxes = 40111;
constexpr int CmdGrid = 40112;
constexpr int CmdTitles = 40113;
constexpr int CmdProperties = 40114;

// High words of the contents notifications sent before a sheet's copy goes back.
constexpr unsigned LayoutChanging = 0x4;
constexpr unsigned AxisChanging = 0x14;
constexpr unsigned SelectionChanging = 0x40;

// Data-change flags announced after OK.
constexpr unsigned TitlesChanged = 0x1;
constexpr unsigned AxesChanged = 0x4;
constexpr unsigned GridChanged = 0x8;
constexpr unsigned AxisAndCurvesChanged = 0x14;
constexpr unsigned SelectionChanged = 0x40;

/// The copy a sheet edits: it stays when the preview's label leaves it, and selected curves
/// look like the others.
std::unique_ptr<C2DGraphSet> WorkingCopy(const C2DGraphSet& aSet)
{
    std::unique_ptr<C2DGraphSet> copy(aSet.Clone());
    // The unique_ptr is the owner of the clone, so the clone must not also delete itself when the
    // preview lets go of it.
    copy->SetAutoDelete(false);
    copy->SetNoSelectionHighlight(true);
    return copy;
}

S2DSheetPage Page(S2DSheetPage::Kind aKind)
{
    S2DSheetPage page;
    page.kind = aKind;
    return page;
}

void Announce(C2DLabelRoot& aLabel, unsigned aHigh)
{
    if (CLabelManager* manager = aLabel.GetManager())
        manager->NotifyLabels(&aLabel, LabelCode(LabelContents, aHigh), 0);
}

/// A sheet on the whole set: the copy goes back on OK.
void RunSetSheet(C2DLabel& aLabel, int aCaption, S2DSheetPage aPage, unsigned aChanging, unsigned aChanged)
{
    C2DGraphSet* set = aLabel.GetGraphSet();
    if (!g_runner || !set)
        return;
    std::unique_ptr<C2DGraphSet> working = WorkingCopy(*set);
    S2DSheetRequest request;
    request.caption = aCaption;
    request.target = set;
    request.working = working.get();
    request.page = aLabel.GetManager();
    request.pages = {aPage, Page(S2DSheetPage::Kind::Preview)};
    // Without OK nothing is copied back here, and the clone dies with this function; the request
    // holds plain pointers to it that must not be kept after RunSheet returns.
    if (!g_runner->RunSheet(request))
        return;
    // The announcement has to precede Assign, while the set still has its old contents. Zero means
    // that this sheet sends none, as for the x axis, grid and titles.
    if (aChanging)
        Announce(aLabel, aChanging);
    set->Assign(*working);
    aLabel.Redraw(true);
    set->NotifyLabelsDataChanged(&aLabel, aChanged, 0);
    if (CLabelManager* manager = aLabel.GetManager())
        manager->SetModified();
}

/// 40111 (every y axis) and 40114 (those with a selected curve): the chooser when more than
/// one y axis qualifies, then the sheet of the chosen one.
void RunAxisSheet(C2DLabel& aLabel, bool aSelectedOnly)
{
    C2DGraphSet* set = aLabel.GetGraphSet();
    if (!g_runner || !set)
        return;
    std::vector<C2DGraphSubSet*> candidates;
    for (int i = 0; i < set->GetSubSetCount(); ++i)
    {
        C2DGraphSubSet* subset = set->GetSubSet(i);
        if (!aSelectedOnly || subset->GetSelectedCount() > 0)
            candidates.push_back(subset);
    }
    // A single candidate skips the chooser; none or several go to it. With three y axes of which
    // one has a selected curve, 40114 opens that axis directly.
    C2DGraphSubSet* chosen = candidates.size() == 1 ? candidates.front() : g_runner->ChooseSubSet(candidates);
    // Null (cancelled) or a subset that was not offered opens nothing. The second argument is the
    // page to start on: 1, the curves, for the selected-curves command and 0, the axis, otherwise.
    if (chosen && std::find(candidates.begin(), candidates.end(), chosen) != candidates.end())
        aLabel.OpenPropertySheet(chosen, aSelectedOnly ? 1 : 0, aLabel.GetOptions());
}
} // namespace

void Set2DSheetRunner(I2DSheetRunner* aRunner)
{
    g_runner = aRunner;
}

I2DSheetRunner* Get2DSheetRunner()
{
    return g_runner;
}

void Apply2DSheet(const S2DSheetRequest& aRequest)
{
    if (!aRequest.target || !aRequest.working)
        return;
    aRequest.target->Assign(*aRequest.working);
    // Assign brings the clone's selection along, so it is cleared in the target; the clone keeps
    // its own for the sheet that is still open.
    aRequest.target->DeselectAll();
    if (aRequest.page && aRequest.page->GetHost())
        aRequest.page->Invalidate(true);
}

bool C2DLabelRoot::OpenPropertySheet(C2DGraphSubSet* aSubSet, int aActivePage, int aOptions)
{
    if (!g_runner || !m_set || !aSubSet)
        return false;
    // The clone has its own subsets, so the one to edit is found by position: by place if the
    // subset is placed, else by its index. A subset with neither does not belong to this set and
    // is refused.
    const int place = m_set->GetPlaceOf(aSubSet);
    const int index = m_set->GetSubSetIndex(aSubSet);
    if (place < 0 && index < 0)
        return false;
    std::unique_ptr<C2DGraphSet> working = WorkingCopy(*m_set);
    C2DGraphSubSet* copy = place >= 0 ? working->GetPlacedSubSet(place) : working->GetSubSet(index);

    S2DSheetRequest request;
    request.caption = IDS_SHEET_PROPERTIES;
    request.target = m_set;
    request.working = working.get();
    request.page = GetManager();
    S2DSheetPage axis = Page(S2DSheetPage::Kind::Axis);
    axis.caption = IDS_PAGE_Y_AXIS;
    axis.subset = copy;
    // Places 1 and 3 are the right-hand ones; a free axis has a negative place and so counts as
    // left.
    axis.leftSide = place != 1 && place != 3;
    axis.minLocked = (aOptions & GraphYMinLocked) != 0;
    axis.maxLocked = (aOptions & GraphYMaxLocked) != 0;
    request.pages.push_back(axis);
    int active = aActivePage;
    // A subset without curves gets no curves page, so the pages after it move down by one and the
    // requested page with them. Page 2, the preview, becomes 1; page 1 falls back to the axis
    // page; 0 stays 0.
    if (copy->GetGraphCount() > 0)
    {
        S2DSheetPage curves = Page(S2DSheetPage::Kind::Curves);
        curves.subset = copy;
        request.pages.push_back(curves);
    }
    else
        active = std::max(0, active - 1);
    request.pages.push_back(Page(S2DSheetPage::Kind::Preview));
    request.activePage = std::clamp(active, 0, static_cast<int>(request.pages.size()) - 1);

    const auto subsetParam = reinterpret_cast<std::intptr_t>(aSubSet);
    if (g_runner->RunSheet(request))
    {
        Announce(*this, AxisChanging);
        // Done before Assign so that curves selected in the sheet do not arrive selected in the
        // label's set.
        copy->DeselectAll();
        m_set->Assign(*working);
        Redraw(true);
        m_set->NotifyLabelsDataChanged(this, AxisAndCurvesChanged, subsetParam);
        if (CLabelManager* manager = GetManager())
            manager->SetModified();
        return true;
    }
    // Leaving without OK still clears the selection in the label's own subset, so the label is
    // redrawn and a selection change is announced instead of an axis change.
    Announce(*this, SelectionChanging);
    aSubSet->DeselectAll();
    Redraw(false);
    m_set->NotifyLabelsDataChanged(this, SelectionChanged, subsetParam);
    return false;
}

bool Run2DLabelSheetCommand(C2DLabel& aLabel, int aCommand)
{
    using Kind = S2DSheetPage::Kind;
    // True means that the command was recognised, even if no sheet opened or the user cancelled.
    switch (aCommand)
    {
    case CmdAxesLayout:
        RunSetSheet(aLabel, IDS_SHEET_AXES_LAYOUT, Page(Kind::AxesLayout), LayoutChanging, AxesChanged);
        return true;
    case CmdXAxis:
    {
        S2DSheetPage axis = Page(Kind::Axis);
        axis.caption = IDS_PAGE_X_AXIS;
        axis.xAxis = true;
        RunSetSheet(aLabel, IDS_SHEET_PROPERTIES, axis, 0, AxesChanged);
        return true;
    }
    case CmdGrid:
        RunSetSheet(aLabel, IDS_SHEET_PROPERTIES, Page(Kind::Grid), 0, GridChanged);
        return true;
    case CmdTitles:
        RunSetSheet(aLabel, IDS_SHEET_PROPERTIES, Page(Kind::Titles), 0, TitlesChanged);
        return true;
    case CmdYAxes:
        RunAxisSheet(aLabel, false);
        return true;
    case CmdProperties:
        RunAxisSheet(aLabel, true);
        return true;
    default:
        return false;
    }
}
