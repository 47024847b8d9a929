/*
 * Connects style controls to the curves selected in a graph subset, with one logic class each for
 * line, filled and function curves. RefreshControls goes from curve to controls: it shows the
 * values of a curve when that curve is the sole selection and of the class's kind, and neutral
 * values otherwise. The handlers go the other way: they check the input, update the control state,
 * write the value to each selected curve of their kind and then call notifyChanged. The selection
 * is read afresh from m_subset on each call, so no list of curves is kept between events.
 */
#include "graph2d/chartstyle.h"

#include "graph2d/function.h"
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/polygonchart.h"

#include "platform/prompt.h"
#include "platform/stringtable.h"

namespace
{
/// Catalogue message of a typed text that is no number.
constexpr std::uint32_t kNotANumberMessageId = 61713;

/// The selected curves of aSubSet that are of kind T, in list order.
template <class T> std::vector<T*> SelectedOfKind(const C2DGraphSubSet* aSubSet)
{
    std::vector<T*> curves;
    // Curves of another kind are skipped, so in a mixed selection a handler changes just the
    // curves it understands.
    for (C2DGraph* graph : SelectedGraphsOf(aSubSet))
        if (auto* curve = dynamic_cast<T*>(graph))
            curves.push_back(curve);
    return curves;
}

/// The one selected curve when exactly one curve is selected and it is of kind T.
template <class T> T* SingleSelected(const C2DGraphSubSet* aSubSet)
{
    // The count covers curves of all kinds before the cast. One line selected together with one
    // function gives two, hence nullptr, although there is just one line.
    const std::vector<C2DGraph*> selected = SelectedGraphsOf(aSubSet);
    return selected.size() == 1 ? dynamic_cast<T*>(selected.front()) : nullptr;
}

/// The colour of item aIndex of a colour list: its datum, or for "více barev..." the colour
/// picker's answer (starting at black). Nullopt for no item and for a cancelled picker;
/// aAsked tells whether the picker was shown.
std::optional<COLORREF> ChooseColour(const CStyleItemList& aList, int aIndex, bool& aAsked)
{
    aAsked = false;
    if (aIndex < 0 || aIndex >= aList.GetCount())
        return std::nullopt;
    if (!IsMoreColoursText(aList.GetItemText(aIndex)))
        return static_cast<COLORREF>(aList.GetItemData(aIndex));
    // Set before the picker opens, so a cancelled picker returns nullopt with aAsked true, while a
    // bad index returns nullopt with aAsked false. Callers need the difference to know whether the
    // list must be restored.
    aAsked = true;
    const std::optional<std::uint32_t> picked = Prompts().PickColour(RGB(0, 0, 0));
    if (!picked)
        return std::nullopt;
    // Keeps the 24 colour bits and clears the top byte: 0xFF0000FF becomes 0x0000FF, which is red
    // in a COLORREF.
    return static_cast<COLORREF>(*picked & 0xFFFFFF);
}
} // namespace

// The pointers are borrowed from the subset's own graphs and must not be deleted or kept beyond
// them. A null subset counts as an empty selection.
std::vector<C2DGraph*> SelectedGraphsOf(const C2DGraphSubSet* aSubSet)
{
    std::vector<C2DGraph*> selected;
    if (!aSubSet)
        return selected;
    for (const auto& graph : aSubSet->GetGraphs())
        if (graph->IsSelected())
            selected.push_back(graph.get());
    return selected;
}

// --- Line curves -----------------------------------------------------------------------------

CLineChartStyleLogic::CLineChartStyleLogic()
{
    FillStandardColors(m_colours);
    FillMarkTypes(m_types);
    FillMarkSizes(m_sizes);
}

std::vector<C2DLineChartSkeleton*> CLineChartStyleLogic::selectedLines() const
{
    return SelectedOfKind<C2DLineChartSkeleton>(m_subset);
}

void CLineChartStyleLogic::RefreshControls()
{
    // Custom items belong to the curve shown before, so they go before the new values are looked
    // up.
    m_colours.DropCustomItem();
    m_sizes.DropCustomItem();
    if (C2DLineChartSkeleton* line = SingleSelected<C2DLineChartSkeleton>(m_subset))
    {
        m_connected = line->IsConnected();
        m_colours.ShowValue(line->GetMarkDrawColor(nullptr, true));
        // The type number is the item's index.
        m_types.SetCurSel(line->GetMarkType());
        m_sizeSampleType = line->GetMarkType();
        // Only the width is shown, cut to its low 16 bits; a height that differs from it is not
        // visible here.
        m_sizes.ShowValue(static_cast<StyleDatum>(line->GetMarkSize().cx) & kLow16Bits, kLow16Bits);
        return;
    }
    m_connected = true;
    m_colours.SetCurSel(-1);
    m_types.SetCurSel(-1);
    m_sizes.SetCurSel(-1);
    m_sizeSampleType = 0;
}

void CLineChartStyleLogic::OnConnectClicked(bool aChecked)
{
    m_connected = aChecked;
    for (C2DLineChartSkeleton* line : selectedLines())
        line->SetConnected(aChecked);
    notifyChanged();
}

void CLineChartStyleLogic::OnColourSelected(int aIndex)
{
    bool                          asked = false;
    const std::optional<COLORREF> colour = ChooseColour(m_colours, aIndex, asked);
    if (!colour)
    {
        if (asked)
            RefreshControls();  // a cancelled picker: the list shows the curve's colour again
        return;
    }
    // Reached only with a colour in hand, so a cancelled picker never moves the list's selection.
    m_colours.SetCurSel(aIndex);
    for (C2DLineChartSkeleton* line : selectedLines())
        line->SetMarkColor(*colour);
    // Must follow the loop above, because the refresh reads the colour back from the curve. With
    // several curves selected it leaves the lists without a selection instead.
    if (asked)
        RefreshControls();  // a colour that no item has shows as "vlastní"
    notifyChanged();
}

void CLineChartStyleLogic::OnMarkTypeSelected(int aIndex)
{
    if (aIndex < 0 || aIndex >= m_types.GetCount())
        return;
    m_types.SetCurSel(aIndex);
    for (C2DLineChartSkeleton* line : selectedLines())
        line->SetMarkType(aIndex);
    // Keeps the sample type in step with the chosen mark, as RefreshControls does for a single
    // line.
    m_sizeSampleType = aIndex;
    notifyChanged();
}

void CLineChartStyleLogic::OnMarkSizeSelected(int aIndex)
{
    if (aIndex < 0 || aIndex >= m_sizes.GetCount())
        return;
    m_sizes.SetCurSel(aIndex);
    // One number serves as both width and height, so choosing a size makes the mark's extent equal
    // both ways.
    const int size = static_cast<int>(m_sizes.GetItemData(aIndex) & kLow16Bits);
    for (C2DLineChartSkeleton* line : selectedLines())
        line->SetMarkSize(size, size);
    notifyChanged();
}

// --- Filled curves ---------------------------------------------------------------------------

CPolygonChartStyleLogic::CPolygonChartStyleLogic()
{
    FillStandardColors(m_colours);
    FillGraphBrushes(m_brushes);
}

std::vector<C2DPolygonChartSkeleton*> CPolygonChartStyleLogic::selectedFilled() const
{
    return SelectedOfKind<C2DPolygonChartSkeleton>(m_subset);
}

void CPolygonChartStyleLogic::RefreshControls()
{
    m_groupTitle = LoadCatalogueText(kColumnGroupTextId);
    m_colours.DropCustomItem();
    if (C2DPolygonChartSkeleton* filled = SingleSelected<C2DPolygonChartSkeleton>(m_subset))
    {
        m_colours.ShowValue(filled->GetOutlineColor());
        // The brush is looked up by its datum; a curve without a brush leaves the list with no
        // selection.
        m_brushes.SetCurSel(filled->GetBrush() ? m_brushes.FindData(DatumOf(filled->GetBrush())) : -1);
        return;
    }
    m_colours.SetCurSel(-1);
    m_brushes.SetCurSel(-1);
}

void CPolygonChartStyleLogic::OnOutlineColourSelected(int aIndex)
{
    bool                          asked = false;
    const std::optional<COLORREF> colour = ChooseColour(m_colours, aIndex, asked);
    if (!colour)
    {
        if (asked)
            RefreshControls();
        return;
    }
    m_colours.SetCurSel(aIndex);
    for (C2DPolygonChartSkeleton* filled : selectedFilled())
        filled->SetOutlineColor(*colour);
    if (asked)
        RefreshControls();
    notifyChanged();
}

void CPolygonChartStyleLogic::OnBrushSelected(int aIndex)
{
    if (aIndex < 0 || aIndex >= m_brushes.GetCount())
        return;
    m_brushes.SetCurSel(aIndex);
    // The item datum is the brush pointer stored as an integer, so the cast back is valid only for
    // data that FillGraphBrushes put in as brush pointers.
    auto* brush = reinterpret_cast<CBrush*>(m_brushes.GetItemData(aIndex));
    for (C2DPolygonChartSkeleton* filled : selectedFilled())
        filled->SetBrush(brush);
    notifyChanged();
}

// --- Function curves -------------------------------------------------------------------------

std::vector<C2DFunction*> CFunctionStyleLogic::selectedFunctions() const
{
    return SelectedOfKind<C2DFunction>(m_subset);
}

void CFunctionStyleLogic::RefreshControls()
{
    // Both bounds read 0 unless exactly one curve is selected and it is a function.
    m_min = m_max = 0.0;
    if (C2DFunction* function = SingleSelected<C2DFunction>(m_subset))
        function->GetXRange(&m_min, &m_max);
}

bool CFunctionStyleLogic::CommitMin(std::optional<double> aValue)
{
    return commitBound(aValue, true);
}

bool CFunctionStyleLogic::CommitMax(std::optional<double> aValue)
{
    return commitBound(aValue, false);
}

bool CFunctionStyleLogic::commitBound(std::optional<double> aValue, bool aMinimum)
{
    // An empty optional stands for text that is no number; false tells the caller that the value
    // was not taken.
    if (!aValue)
    {
        Prompts().Prompt(kNotANumberMessageId, PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    double& shown = aMinimum ? m_min : m_max;
    // An unchanged value succeeds without touching the curves or reporting a change.
    if (*aValue == shown)
        return true;
    const std::vector<C2DFunction*> functions = selectedFunctions();
    // All functions are checked before any is changed, so a refusal leaves none half done. With
    // ranges 0 to 10 and 2 to 5, a minimum of 7 is refused because 5 < 7, and the first function
    // keeps its 0 too. A minimum of 5 passes, as equal bounds are allowed.
    for (const C2DFunction* function : functions)
        if (aMinimum ? function->GetXMax() < *aValue : function->GetXMin() > *aValue)
        {
            // The field keeps the typed text; the curves and the shown bound stay, so leaving
            // the field again asks again.
            Prompts().Prompt(kFunctionRangeMessageId, PromptButtons::Ok, PromptIcon::Warning);
            return false;
        }
    // The reference writes through to m_min or m_max, so committing the same value again ends at
    // the equality test above.
    shown = *aValue;
    for (C2DFunction* function : functions)
    {
        if (aMinimum)
            function->SetXMin(*aValue);
        else
            function->SetXMax(*aValue);
    }
    notifyChanged();
    return true;
}
