/*
 * Draws a graph set's curves as rows of sample and name, and turns clicks and menu commands on
 * those rows into selection, renaming and property sheets. GetListedGraphs supplies the curves for
 * measuring and for affixes, while DrawContents applies the same filter and records each name it
 * draws in m_entries. Hit testing, selection and Replace work from those entries, so they find
 * nothing before a first drawing. Entries hold serial ids that are looked up in the set again at
 * each use. A name change announces itself and invalidates the old area first, then sets the
 * names, then calls namesChanged.
 */
#include "graph2d/legend.h"

#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/labelpage.h"
#include "graph2d/sheetcommands.h"
#include "graph2d/syscolor.h"
#include "platform/archive.h"
#include "platform/prompt.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cmath>
#include <string>

KX_IMPLEMENT_SERIAL(C2DLegend, C2DLabelRoot, "C2DLegend", 1)

namespace
{
constexpr std::uint8_t LegendVersion = 1;
constexpr std::uint32_t ReplacedCount = 40144;
/// The physical width of a curve sample.
constexpr int SampleWidthHimetric = 1500;
/// Heights beyond this many points do not fit any page (stored fonts are untrusted).
constexpr int MaxFontPoints = 1000;
/// Stored gap factors beyond this would push every name off the page.
constexpr double MaxGapFactor = 10.0;

/// The replace dialog's texts, kept for the whole run.
struct SRememberedReplace
{
    CString find;
    CString replace;
    bool    matchCase = true;
};
// One instance serves all legends; it is built on the first call, so a text typed in one legend's
// dialog is offered in the next one's.
SRememberedReplace& Remembered()
{
    static SRememberedReplace remembered;
    return remembered;
}
} // namespace

C2DLegend::C2DLegend(CLabelManager* aManager, C2DGraphSet* aSet, C2DGraphSubSet* aSubSet)
    : C2DLabelRoot(aManager, aSet), m_subset(aSubSet)
{
}

C2DLegend::~C2DLegend() = default;

void C2DLegend::SetData(CLabelData* aData)
{
    // Compared before the base call, while GetData still gives the old set. Setting the same data
    // again keeps the listed subset and any remembered place.
    if (aData != GetData())
    {
        m_subset = nullptr;
        m_lost = false;
    }
    C2DLabelRoot::SetData(aData);
}

void C2DLegend::OnDataPartRemoving(CLabelData* aData, const CObject* aPart)
{
    // Only the pointer is compared: the set is in the middle of a change, so nothing is
    // looked up or drawn here. The rebuilder redraws the labels when it is done.
    if (!m_subset || aPart != m_subset || aData != GetData() || !m_set)
        return;
    // Place and index have to be asked before m_subset is cleared below; afterwards nothing
    // identifies the subset any more. GetSubSet uses them to find the successor.
    m_lostPlace = m_set->GetPlaceOf(m_subset);
    m_lostIndex = m_set->GetSubSetIndex(m_subset);
    m_lost = true;
    m_subset = nullptr;
}

// Settles a lost subset on demand, which is why a const method writes the mutable members. While
// the set is still empty it returns nullptr and stays undecided, so a later call tries again.
C2DGraphSubSet* C2DLegend::GetSubSet() const
{
    // A set without subsets is still being built (or lists nothing anyway): the legend waits
    // for the first subsets before it decides.
    if (m_lost && m_set && m_set->GetSubSetCount() > 0)
    {
        // The place wins over the index. If nothing stands at the place and the old index was 2 in
        // a set that now has 2 subsets, the test 2 < 2 fails, m_subset stays null and the legend
        // lists all subsets.
        m_subset = m_set->GetPlacedSubSet(m_lostPlace);
        if (!m_subset && m_lostIndex >= 0 && m_lostIndex < m_set->GetSubSetCount())
            m_subset = m_set->GetSubSet(m_lostIndex);
        // The search is made once: a subset added later is not picked up, even if it takes the old
        // place.
        m_lost = false;
    }
    return m_subset;
}

void C2DLegend::ResetRememberedReplace()
{
    Remembered() = SRememberedReplace();
}

// --- What is listed -----------------------------------------------------------------------------

std::vector<C2DGraph*> C2DLegend::GetListedGraphs() const
{
    std::vector<C2DGraph*> listed;
    if (!m_set)
        return listed;
    // DrawContents repeats this condition. The two must stay alike, or GetSize reserves room for a
    // different number of rows than are drawn.
    auto add = [&](const C2DGraphSubSet* aSubSet) {
        for (const auto& graph : aSubSet->GetGraphs())
            if (graph->IsInLegend() && (!graph->IsHidden() || m_set->GetShowHidden()))
                listed.push_back(graph.get());
    };
    if (C2DGraphSubSet* subset = GetSubSet())
        add(subset);
    else
        for (int i = 0; i < m_set->GetSubSetCount(); ++i)
            add(m_set->GetSubSet(i));
    return listed;
}

// Counts among the names last drawn, not among all listed curves: a selected curve whose name did
// not fit is left out, and an entry whose curve is gone counts as not selected.
int C2DLegend::GetSelectedCount() const
{
    int count = 0;
    for (const SEntry& entry : m_entries)
        if (C2DGraph* graph = m_set ? m_set->FindGraph(entry.serialId) : nullptr; graph && graph->IsSelected())
            ++count;
    return count;
}

// Tests the text rectangles alone, so a point on a curve's sample hits nothing. The answer
// reflects the last drawing.
C2DGraph* C2DLegend::GraphFromPoint(const CPoint& aLogical) const
{
    for (const SEntry& entry : m_entries)
        if (entry.rect.PtInRect(aLogical))
            return m_set ? m_set->FindGraph(entry.serialId) : nullptr;
    return nullptr;
}

int C2DLegend::GetOwnerOptions() const
{
    if (auto* owner = dynamic_cast<C2DLabel*>(GetOwner()))
        return owner->GetOptions();
    // With every bit set, any flag test on the result succeeds, so a legend without a graph label
    // as owner takes no selection clicks and shows no menu.
    return -1;
}

// --- Font and size --------------------------------------------------------------------------------

LOGFONT C2DLegend::GetLegendFont(CDC* aDC)
{
    if (m_useGraphFont && m_set)
        return *m_set->GetDCFont(aDC);
    LOGFONT font = m_ownFont;
    // Without a device context there is nothing to convert with, so the height stays in points.
    if (!aDC)
        return font;
    // The own height is limited here at use, not when it is read from an archive: a stored 5000 is
    // treated as 1000.
    const int points = std::clamp(static_cast<int>(m_ownFont.lfHeight), -MaxFontPoints, MaxFontPoints);
    CSize     size(0, FontPointsToPixels(points, aDC->GetDeviceCaps(LOGPIXELSY)));
    aDC->DPtoLP(&size);
    font.lfHeight = size.cy;
    return font;
}

void C2DLegend::SetFont(const LOGFONT& aFont)
{
    // Must come before the font changes: the legend's size follows from its font, and the area to
    // be cleared is the one it covers with the old font.
    invalidateSelf();
    m_ownFont = aFont;
    // Without this GetLegendFont would go on returning the set's font and the one just stored
    // would have no effect.
    m_useGraphFont = false;
    Redraw(true);
}

// The legend's font must already be selected into aDC, because all row measures derive from the
// height of its "A". GetSize and DrawContents both select it first.
C2DLegend::SMetrics C2DLegend::metrics(CDC* aDC) const
{
    SMetrics m;
    m.ay = std::abs(aDC->GetTextExtent(CString(L"A")).cy);
    CSize width(SampleWidthHimetric, 0);
    aDC->HIMETRICtoLP(&width);
    m.sampleWidth = std::abs(width.cx);
    // The fraction is cut off: a letter height of 100 with factor 0.125 gives a gap of 12. The
    // factor 0 gives rows without gaps.
    m.gap = static_cast<int>(m.ay * m_gapFactor);
    // The row gap as the same physical length along x.
    CSize gap(0, m.gap);
    // Goes through physical units because a logical unit may have a different length along x and
    // y; using the row gap directly as a width could give uneven margins.
    aDC->LPtoHIMETRIC(&gap);
    CSize across(std::abs(gap.cy), 0);
    aDC->HIMETRICtoLP(&across);
    m.hgap = std::abs(across.cx);
    // Multiplied before dividing, as 4 / 5 alone would be 0 in integers. A letter height of 100
    // gives a sample of 80.
    m.sampleHeight = 4 * m.ay / 5;
    return m;
}

CSize C2DLegend::GetSize(CDC* aDC)
{
    const std::vector<C2DGraph*> listed = GetListedGraphs();
    // Nothing listed means no size at all, not an empty frame with margins.
    if (listed.empty() || !aDC)
        return {0, 0};
    CFont font;
    font.CreateFontIndirect(GetLegendFont(aDC));
    CFont*         old = aDC->SelectObject(&font);
    const SMetrics m = metrics(aDC);
    int            widest = 0;
    for (C2DGraph* graph : listed)
        widest = std::max(widest, std::abs(aDC->GetTextExtent(graph->GetName()).cx));
    // A blank after the longest name: the row gaps alone are a pixel or two on screen, and a
    // name drawn a little wider than measured would meet the frame.
    const int blank = std::abs(aDC->GetTextExtent(CString(L" ")).cx);
    // The old font goes back before the local one is destroyed at the end of the method, so aDC is
    // not left with a dead font.
    aDC->SelectObject(old);
    const int n = static_cast<int>(listed.size());
    // The 12 horizontal gaps are 4 before the sample, 4 between sample and name and 4 after the
    // name, matching the positions in DrawContents. For 3 rows with a letter height of 100 and a
    // gap of 12 the height is 48 + 3 * 112 = 384.
    return {widest + blank + m.sampleWidth + 12 * m.hgap, 4 * m.gap + n * (m.ay + m.gap)};
}

void C2DLegend::DrawContents(CDC* aDC)
{
    // Emptied before the check for a set, so that a legend without one keeps no stale rectangles
    // to click on.
    m_entries.clear();
    if (!m_set)
        return;
    CFont font;
    font.CreateFontIndirect(GetLegendFont(aDC));
    CFont*         oldFont = aDC->SelectObject(&font);
    const unsigned oldAlign = aDC->SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldText = aDC->GetTextColor();
    const COLORREF oldBk = aDC->GetBkColor();
    const SMetrics m = metrics(aDC);
    const CRect    R = GetRect(aDC);
    // The selection is a matter of the screen; on paper selected names look like the others.
    const bool     screen = !aDC->IsPrinting();
    const int      textX = R.left + m.sampleWidth + 8 * m.hgap;
    // Logical y grows upwards here: rows move down by subtracting, and R.bottom is the smaller
    // value.
    int            y = R.top - 2 * m.gap;

    auto drawSubSet = [&](const C2DGraphSubSet* aSubSet) {
        for (const auto& owned : aSubSet->GetGraphs())
        {
            C2DGraph* graph = owned.get();
            if (!graph->IsInLegend() || (graph->IsHidden() && !m_set->GetShowHidden()))
                continue;
            // Centres the sample on the text row. With y = 1000, a letter height of 100 and a
            // sample height of 80 it spans 990 down to 910.
            const int upper = y - m.ay / 2 + m.sampleHeight / 2;
            const int lower = y - m.ay / 2 - m.sampleHeight / 2;
            // Names that do not fit end this subset's list.
            if (lower < R.bottom)
                return;
            graph->BeginDraw(aDC);
            graph->DrawLegendSample(aDC, R.left + 4 * m.hgap, upper, R.left + 4 * m.hgap + m.sampleWidth, lower);
            graph->EndDraw(aDC);
            const bool highlighted = screen && graph->IsSelected();
            aDC->SetBkColor(highlighted ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor());
            aDC->SetTextColor(highlighted ? RGB(255, 255, 255) : RGB(0, 0, 0));
            const CString name = graph->GetName();
            aDC->ExtTextOut(textX, y, 0, nullptr, name);
            CRect rect(textX, y, textX + std::abs(aDC->GetTextExtent(name).cx), y - m.ay);
            // The rectangle was built with its top above its bottom in upward y; PtInRect needs
            // top below bottom in value, so without this no click would hit a name.
            rect.NormalizeRect();
            // The id is kept instead of the pointer, since a curve may be deleted between this
            // drawing and the next click.
            m_entries.push_back({graph->GetSerialId(), rect});
            y -= m.ay + m.gap;
        }
    };
    if (C2DGraphSubSet* subset = GetSubSet())
        drawSubSet(subset);
    else
        for (int i = 0; i < m_set->GetSubSetCount(); ++i)
            drawSubSet(m_set->GetSubSet(i));

    // Everything changed on aDC is put back for whoever draws next; the font must be replaced
    // before the local one goes out of scope.
    aDC->SetTextColor(oldText);
    aDC->SetBkColor(oldBk);
    aDC->SetTextAlign(oldAlign);
    aDC->SelectObject(oldFont);
}

// --- Notifications ---------------------------------------------------------------------------------

void C2DLegend::OnLabelChanged(CLabel* aSender, unsigned aCode, std::intptr_t aParam)
{
    if ((aCode & 0xFFFF) == LabelContents)
    {
        const unsigned high = aCode >> 16;
        if (!(high & 0x02) && !(high & 0x10))
            return;
        // Properties of another subset than the one listed change nothing here.
        const C2DGraphSubSet* subset = GetSubSet();
        // aParam is the changed subset, or 0 when none is named, which lets the change through. It
        // is compared as an address and not dereferenced. A change with bit 0x02 passes whatever
        // subset it names.
        if (!(high & 0x02) && subset && aParam != 0 && reinterpret_cast<const C2DGraphSubSet*>(aParam) != subset)
            return;
    }
    CLabel::OnLabelChanged(aSender, aCode, aParam);
}

// Marks the area the legend covers at the moment of the call, so callers use it before they change
// a font or a name.
void C2DLegend::invalidateSelf()
{
    CLabelManager::CMeasureDC dc(GetManager());
    invalidateDevice(GetDeviceRect(dc.get()), true);
}

// The closing step of each renaming, called once after all names are set: several renamed curves
// cause one redraw and one notification.
void C2DLegend::namesChanged()
{
    Redraw(true);
    if (m_set)
        m_set->NotifyLabelsDataChanged(this, 0x20, 0);
    if (GetManager())
        GetManager()->SetModified();
}

// --- Mouse -------------------------------------------------------------------------------------------

void C2DLegend::selectionClick(int aHit, int aAnchor, unsigned aFlags)
{
    const bool ctrl = (aFlags & MK_CONTROL) != 0;
    const bool shift = (aFlags & MK_SHIFT) != 0;
    if (CLabelManager* manager = GetManager())
        manager->NotifyLabels(this, LabelCode(LabelContents, 0x40), 0);
    // The anchor was worked out before this, from the selection that is now dropped. With rows 1
    // and 3 selected, a Shift click on row 4 leaves rows 3 and 4 selected.
    if (!ctrl)
        m_set->DeselectAll();
    C2DGraph* hit = m_set->FindGraph(m_entries[static_cast<std::size_t>(aHit)].serialId);
    if (shift)
    {
        for (int i = aAnchor; i <= aHit; ++i)
            if (C2DGraph* graph = m_set->FindGraph(m_entries[static_cast<std::size_t>(i)].serialId))
                graph->SetSelected(true);
    }
    else if (ctrl)
    {
        if (hit)
            hit->SetSelected(!hit->IsSelected());
    }
    else if (hit)
        hit->SetSelected(true);
    Redraw(true);
    m_set->NotifyLabelsDataChanged(this, 0x40, 0);
    if (GetManager())
        GetManager()->SetModified();
}

// Opens the in-place editor over the drawn name. The editor may outlive both the legend and the
// curve, so its callback holds neither as something it can rely on.
void C2DLegend::editName(int aHit)
{
    ILabelHost* host = GetHost();
    C2DGraph*   graph = m_set->FindGraph(m_entries[static_cast<std::size_t>(aHit)].serialId);
    if (!host || !graph || !s_windows)
        return;
    CLabelManager::CMeasureDC dc(GetManager());
    // A copy, because it is converted to device pixels while the entry must stay logical for hit
    // testing.
    CRect rect = m_entries[static_cast<std::size_t>(aHit)].rect;
    dc->LPtoDP(&rect);
    rect.NormalizeRect();
    // Leaves 15 pixels for typing beyond the current name, but not past the right edge of the
    // window.
    rect.right = std::min(rect.right + 15, host->GetClientRect().right);
    LOGFONT font = GetLegendFont(dc.get());
    CSize   height(0, font.lfHeight);
    dc->LPtoDP(&height);
    // A negative height asks for the character height rather than the cell height; the sign left
    // over from the conversion depends on the direction of the axes and is dropped.
    font.lfHeight = -std::abs(height.cy);
    // Expires when the legend is destroyed. The callback checks it before it touches this, and
    // passes the curve by id so that SetGraphName can find it gone.
    std::weak_ptr<int> alive = m_alive;
    const int          serialId = graph->GetSerialId();
    s_windows->EditName(*this, rect, font, graph->GetName(), [this, alive, serialId](const CString& aText) {
        if (!alive.expired())
            SetGraphName(aText, serialId);
    });
}

bool C2DLegend::WndProc(const SLabelEvent& aEvent)
{
    using Kind = SLabelEvent::Kind;
    ILabelHost* host = GetHost();
    if (!host || !m_set)
        return false;
    switch (aEvent.kind)
    {
    case Kind::LButtonDown:
    {
        if (GetOwnerOptions() & GraphNoSelection)
            return false;
        CLabelManager::CMeasureDC dc(GetManager());
        CPoint logical = aEvent.point;
        dc->DPtoLP(&logical);
        int hit = -1, anchor = 0;
        // The loop stops at the hit, so the anchor is the last selected row above it, or row 0 if
        // there is none. With rows 1 and 5 selected, a Shift click on row 3 runs from 1 to 3.
        for (std::size_t i = 0; i < m_entries.size(); ++i)
        {
            if (m_entries[i].rect.PtInRect(logical))
            {
                hit = static_cast<int>(i);
                break;
            }
            if (C2DGraph* graph = m_set->FindGraph(m_entries[i].serialId); graph && graph->IsSelected())
                anchor = static_cast<int>(i);
        }
        if (hit < 0)
            return false;
        C2DGraph* graph = m_set->FindGraph(m_entries[static_cast<std::size_t>(hit)].serialId);
        // A plain click on a name already selected starts editing, so the first click selects and
        // a second one renames. With Ctrl or Shift the click goes to the selection instead.
        if (!(aEvent.flags & (MK_CONTROL | MK_SHIFT)) && graph && graph->IsSelected())
            editName(hit);
        else
            selectionClick(hit, anchor, aEvent.flags);
        return true;
    }
    case Kind::LButtonDblClk:
    {
        CLabelManager::CMeasureDC dc(GetManager());
        CPoint logical = aEvent.point;
        dc->DPtoLP(&logical);
        C2DGraph* graph = GraphFromPoint(logical);
        if (!graph || !graph->GetOwner())
            return false;
        OpenPropertySheet(graph->GetOwner(), 1, GetOwnerOptions());
        return true;
    }
    case Kind::RButtonUp:
    {
        if (GetOwnerOptions() & GraphNoMenu)
            return false;
        const int command = host->TrackPopupMenu(GetMenu(), host->ClientToScreen(aEvent.point));
        // The command may delete the legend (hide): nothing of it is touched afterwards.
        if (command != 0)
            OnCmdMsg(command);
        return true;
    }
    default:
        return false;
    }
}

// --- Commands ------------------------------------------------------------------------------------------

SLabelMenu C2DLegend::GetMenu() const
{
    SLabelMenu menu;
    menu.resource = 1603;
    menu.items = {
        {ID_GRAPH_FONT, CString(L"&Písmo..."), false, true, -1},
        {0, CString(), false, true, -1},
        {ID_LEGEND_REPLACE, CString(L"&Nahradit..."), false, true, -1},
        {ID_LEGEND_PREFIX, CString(L"Přidat př&edponu..."), false, true, -1},
        {ID_LEGEND_SUFFIX, CString(L"Přidat příp&onu..."), false, true, -1},
        {0, CString(), false, true, -1},
        {ID_GRAPH_PROPERTIES, CString(L"&Vlastnosti..."), false, IsCommandEnabled(ID_GRAPH_PROPERTIES), -1},
        {0, CString(), false, true, -1},
        {ID_LABEL_HIDE, CString(L"&Skrýt"), false, true, -1},
    };
    return menu;
}

// Properties need a selected curve among the drawn names; GetMenu takes that item's state from
// here.
bool C2DLegend::IsCommandEnabled(int aCommand) const
{
    switch (aCommand)
    {
    case ID_GRAPH_PROPERTIES: return GetSelectedCount() > 0;
    case ID_GRAPH_FONT:
    case ID_LEGEND_REPLACE:
    case ID_LEGEND_PREFIX:
    case ID_LEGEND_SUFFIX:
    case ID_LABEL_HIDE: return true;
    default: return false;
    }
}

bool C2DLegend::OnCmdMsg(int aCommand)
{
    switch (aCommand)
    {
    case ID_GRAPH_FONT: OnFont(); return true;
    case ID_LEGEND_REPLACE: OnReplace(); return true;
    case ID_LEGEND_PREFIX: OnPrefix(); return true;
    case ID_LEGEND_SUFFIX: OnSuffix(); return true;
    case ID_GRAPH_PROPERTIES:
        // Checked again because a command need not come from the menu that greyed it. It counts as
        // handled even when nothing is selected, so the base class does not see it.
        if (IsCommandEnabled(aCommand))
            OnProperties();
        return true;
    case ID_LABEL_HIDE:
        if (CLabelManager* manager = GetManager())
            manager->DeleteLabel(this);  // deletes this legend
        return true;
    default:
        return C2DLabelRoot::OnCmdMsg(aCommand);
    }
}

void C2DLegend::OnFont()
{
    CLabelManager* manager = GetManager();
    if (!manager)
        return;
    int ppi = 96;
    {
        CLabelManager::CMeasureDC dc(manager);
        ppi = dc->GetDeviceCaps(LOGPIXELSY);
    }
    LOGFONT font = m_useGraphFont && m_set ? m_set->GetFont() : m_ownFont;
    // The dialog works in pixels while fonts are kept in points. The same ppi is used for the way
    // back, so an unchanged choice is not rescaled.
    font.lfHeight = FontPointsToPixels(std::clamp(static_cast<int>(font.lfHeight), -MaxFontPoints, MaxFontPoints), ppi);
    std::optional<LOGFONT> chosen = Prompts().PickFont(font, nullptr);
    if (!chosen)
        return;
    chosen->lfHeight = FontPixelsToPoints(chosen->lfHeight, ppi);
    // Accepting the dialog gives the legend a font of its own, even if the graph's font was
    // confirmed unchanged.
    SetFont(*chosen);
    manager->SetModified();
}

void C2DLegend::SetGraphName(const CString& aText, int aSerialId)
{
    C2DGraph* graph = m_set ? m_set->FindGraph(aSerialId) : nullptr;
    if (!graph)
        return;
    // Sent before the name changes, as is the invalidation: the old name may be wider, and its
    // area could no longer be determined afterwards.
    if (CLabelManager* manager = GetManager())
        manager->NotifyLabels(this, LabelCode(LabelContents, 0x20), 0);
    invalidateSelf();
    graph->SetName(aText);
    namesChanged();
}

// With "aXbx", "x" replaced by "xx" and case ignored, the first match at 1 gives "axxbx" and the
// search goes on at 3; the match at 4 gives "axxbxx" and the result is 2.
int C2DLegend::ReplaceInName(CString& aName, const CString& aFind, const CString& aReplace, bool aMatchCase)
{
    if (aFind.IsEmpty())
        return 0;
    CString find = aFind;
    if (!aMatchCase)
        find.MakeUpper();
    int count = 0;
    int start = 0;
    for (;;)
    {
        // Rebuilt in each round because aName has changed. The position found in the upper-cased
        // copy is applied to aName itself, which relies on upper-casing keeping the length; aName
        // keeps its own letter case.
        CString searched = aName;
        if (!aMatchCase)
            searched.MakeUpper();
        const int at = searched.Find(find, start);
        if (at < 0)
            break;
        ++count;
        aName = aName.Left(at) + aReplace + aName.Mid(at + find.GetLength());
        // Skipping the inserted text keeps the loop finite when the replacement contains the text
        // searched for.
        start = at + aReplace.GetLength();
    }
    return count;
}

// With aEntriesOnly the names last drawn are taken, otherwise all listed curves, including those
// that did not fit. m_set must not be null when aEntriesOnly is set.
std::vector<C2DGraph*> C2DLegend::graphsInScope(bool aSelectedOnly, bool aEntriesOnly) const
{
    std::vector<C2DGraph*> graphs;
    if (aEntriesOnly)
    {
        for (const SEntry& entry : m_entries)
            if (C2DGraph* graph = m_set->FindGraph(entry.serialId))
                graphs.push_back(graph);
    }
    else
        graphs = GetListedGraphs();
    if (aSelectedOnly)
        std::erase_if(graphs, [](C2DGraph* aGraph) { return !aGraph->IsSelected(); });
    return graphs;
}

void C2DLegend::OnReplace()
{
    if (!m_set)
        return;
    SRememberedReplace& last = Remembered();
    SLegendNameRequest  request;
    request.kind = SLegendNameRequest::Kind::Replace;
    request.find = last.find;
    request.replace = last.replace;
    request.matchCase = last.matchCase;
    request.noSelection = GetSelectedCount() == 0;
    request.scope = request.noSelection ? 1 : 0;
    // Cancelling leaves here, so the remembered texts stay as they were.
    if (!s_windows || !s_windows->AskNames(request))
        return;
    int count = 0;
    if (!request.find.IsEmpty())
    {
        for (C2DGraph* graph : graphsInScope(request.scope == 0, true))
        {
            CString   name = graph->GetName();
            const int found = ReplaceInName(name, request.find, request.replace, request.matchCase);
            // count is still 0 at the first match only, so the announcement and the invalidation
            // happen once, before any name has really changed, and not at all when nothing
            // matches.
            if (found > 0 && count == 0)
            {
                if (CLabelManager* manager = GetManager())
                    manager->NotifyLabels(this, LabelCode(LabelContents, 0x20), 0);
                invalidateSelf();
            }
            count += found;
            graph->SetName(name);
        }
        if (count > 0)
            namesChanged();
    }
    // Shown for 0 replacements too, and for an empty search text.
    Prompts().Prompt(ReplacedCount, PromptButtons::Ok, PromptIcon::Information,
                     {CString(std::to_wstring(count))});
    last.find = request.find;
    // After a search that ignores case the text comes back in capitals next time: "abc" is offered
    // as "ABC".
    if (!request.matchCase)
        last.find.MakeUpper();
    last.replace = request.replace;
    last.matchCase = request.matchCase;
}

void C2DLegend::addAffix(bool aPrefix)
{
    if (!m_set)
        return;
    SLegendNameRequest request;
    request.kind = aPrefix ? SLegendNameRequest::Kind::Prefix : SLegendNameRequest::Kind::Suffix;
    request.noSelection = GetSelectedCount() == 0;
    request.scope = request.noSelection ? 1 : 0;
    // An empty text is treated like a cancelled dialog; otherwise the page would be marked as
    // modified for nothing.
    if (!s_windows || !s_windows->AskNames(request) || request.text.IsEmpty())
        return;
    if (CLabelManager* manager = GetManager())
        manager->NotifyLabels(this, LabelCode(LabelContents, 0x20), 0);
    invalidateSelf();
    // Unlike Replace this takes all listed curves, so names below the legend's lower edge get the
    // affix as well.
    for (C2DGraph* graph : graphsInScope(request.scope == 0, false))
        graph->SetName(aPrefix ? request.text + graph->GetName() : graph->GetName() + request.text);
    namesChanged();
}

void C2DLegend::OnPrefix()
{
    addAffix(true);
}

void C2DLegend::OnSuffix()
{
    addAffix(false);
}

void C2DLegend::OnProperties()
{
    if (!m_set)
        return;
    std::vector<C2DGraphSubSet*> subsets;
    // A legend of one subset opens that one, whichever of its curves are selected. Otherwise the
    // subsets of the selected curves are collected, each once.
    if (C2DGraphSubSet* subset = GetSubSet())
        subsets.push_back(subset);
    else
        for (C2DGraph* graph : graphsInScope(true, true))
            if (C2DGraphSubSet* owner = graph->GetOwner();
                owner && std::find(subsets.begin(), subsets.end(), owner) == subsets.end())
                subsets.push_back(owner);
    C2DGraphSubSet* chosen = nullptr;
    if (subsets.size() == 1)
        chosen = subsets.front();
    else if (subsets.size() > 1)
        if (I2DSheetRunner* runner = Get2DSheetRunner())
            chosen = runner->ChooseSubSet(subsets);
    if (chosen)
        OpenPropertySheet(chosen, 1, GetOwnerOptions());
}

// --- Archive --------------------------------------------------------------------------------------------

void C2DLegend::Serialize(CArchive& ar)
{
    C2DLabelRoot::Serialize(ar);
    if (ar.IsStoring())
    {
        // A legend still waiting for the set's first subset is stored as one of all subsets.
        C2DGraphSubSet* subset = GetSubSet();
        ar << LegendVersion << std::int32_t{subset != nullptr};
        if (subset)
            ar.WriteObject(subset);
        ar << std::int32_t{m_useGraphFont};
        // Written as raw memory, so the layout of LOGFONT is part of the file format.
        ar.Write(&m_ownFont, sizeof m_ownFont);
        ar << m_gapFactor;
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != LegendVersion)
        ar.ThrowError(CArchiveException::badSchema, "legend version " + std::to_string(version));
    std::int32_t hasSubSet = 0;
    ar >> hasSubSet;
    if (hasSubSet != 0 && hasSubSet != 1)
        ar.ThrowError(CArchiveException::badSchema, "legend subset flag " + std::to_string(hasSubSet));
    // A place remembered from before the reading must not lead GetSubSet to replace the subset
    // read here.
    m_subset = nullptr;
    m_lost = false;
    if (hasSubSet)
    {
        // The legend is stored in its set's list of labels, ahead of the set's subsets: it reads
        // its subset first and holds it for the set; a second legend of that subset, or one
        // stored after the set, refers to it.
        C2DGraphSubSet* subset = nullptr;
        // Peeking decides who owns the result: a new object must be taken over by this code, while
        // a reference points to one already owned elsewhere.
        if (ar.PeekObjectReference() == CArchive::RefKind::NewObject)
        {
            // Held by a unique_ptr so that the throw below deletes the subset again instead of
            // leaking it.
            std::unique_ptr<C2DGraphSubSet> read = ar.ReadOwned<C2DGraphSubSet>();
            subset = read.get();
            if (!m_set || !subset || subset->GetOwner() != m_set || !labelpage::Current())
                ar.ThrowError(CArchiveException::badClass, "legend subset of another set");
            labelpage::Hold(std::move(read));
        }
        else
        {
            subset = static_cast<C2DGraphSubSet*>(ar.ReadObject(C2DGraphSubSet::GetThisClass()));
            // A subset already read is acceptable in two places: in the set's own list, or still
            // held for the set because another legend read it first.
            if (!m_set || !subset || (m_set->GetSubSetIndex(subset) < 0 && !labelpage::IsHeld(subset)))
                ar.ThrowError(CArchiveException::badClass, "legend subset of another set");
        }
        m_subset = subset;
    }
    std::int32_t useGraphFont = 0;
    ar >> useGraphFont;
    m_useGraphFont = useGraphFont != 0;
    ar.Read(&m_ownFont, sizeof m_ownFont);
    double gap = 0;
    ar >> gap;
    // The finite test is needed for NaN, which compares false with both limits and would otherwise
    // pass into the row gap.
    if (!std::isfinite(gap) || gap < 0 || gap > MaxGapFactor)
        ar.ThrowError(CArchiveException::badSchema, "legend gap factor");
    m_gapFactor = gap;
}
