/*
 * Holds the logic behind the graph's property pages: curves, one axis, the layout of axes, grids,
 * and titles. Each page's Init copies the state of the graph set or subset into members and style
 * lists, and it has to run before the handlers can rely on those copies. The handlers then write a
 * user's change straight into the graph objects and call modified(), so there is no separate apply
 * step. Axis fields are the exception: typing merely stores text, and the text is parsed, checked
 * and written when the field is left. The pages keep plain pointers to the graph objects, which
 * must outlive them.
 */
#include "graph2d/propertypages.h"

#include "graph2d/axis.h"
#include "graph2d/function.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/linestyle.h"
#include "graph2d/numberformat.h"
#include "graph2d/polygonchart.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
/// A number as a field shows it: 15 significant digits and the graph's separator.
CString NumberText(double aValue)
{
    return FormatGraphNumber(L"%.15g", aValue);
}

/// A whole text typed as an integer (blanks around it allowed); nullopt when it is none.
/// Values beyond ±10^9 read as ±10^9: every range check refuses them alike.
std::optional<int> ParseInteger(const CString& aText)
{
    // The scan goes blanks, one optional sign, digits, blanks, and must then stand at the end of
    // the text. So " -12 " gives -12, while "1 2", "+" and an empty text give nullopt.
    const std::wstring& s = aText.str();
    std::size_t         i = 0;
    while (i < s.size() && (s[i] == L' ' || s[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
        negative = s[i++] == L'-';
    long long   value = 0;
    std::size_t digits = 0;
    // Clamping inside the loop, not after it, keeps value * 10 from overflowing however many
    // digits are typed: "99999999999" stays at 1000000000 from the tenth digit on.
    for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i, ++digits)
        value = std::min(value * 10 + (s[i] - L'0'), 1000000000LL);
    while (i < s.size() && (s[i] == L' ' || s[i] == L'\t'))
        ++i;
    if (digits == 0 || i != s.size())
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

void Warn(std::uint32_t aId, std::vector<CString> aArgs = {})
{
    Prompts().Prompt(aId, PromptButtons::Ok, PromptIcon::Warning, std::move(aArgs));
}

// Collects the selected graphs as borrowed pointers in the subset's order. A null subset gives an
// empty list, so callers can loop over the result without a test of their own.
std::vector<C2DGraph*> SelectedOf(const C2DGraphSubSet* aSubSet)
{
    std::vector<C2DGraph*> graphs;
    if (aSubSet)
        for (const auto& graph : aSubSet->GetGraphs())
            if (graph->IsSelected())
                graphs.push_back(graph.get());
    return graphs;
}

/// The colour of an item chosen in a colour list: its datum, or the picker's answer for
/// "více barev..." (starting at black). nullopt when nothing was chosen.
std::optional<COLORREF> ChosenColour(const CStyleItemList& aList, int aIndex, bool& aPicked)
{
    // aPicked becomes true as soon as the picker is opened, even if it is then cancelled; a caller
    // must test the returned colour first.
    aPicked = false;
    if (aIndex < 0 || aIndex >= aList.GetCount())
        return std::nullopt;
    // The text is tested before the datum is used, since the datum of the "more colours" entry is
    // not a colour. The grid page gives that entry 0, which is also the value of black.
    if (!IsMoreColoursText(aList.GetItemText(aIndex)))
        return static_cast<COLORREF>(aList.GetItemData(aIndex));
    aPicked = true;
    if (std::optional<std::uint32_t> colour = Prompts().PickColour(RGB(0, 0, 0)))
        return static_cast<COLORREF>(*colour);
    return std::nullopt;
}
} // namespace

// --- CCurvePageLogic ----------------------------------------------------------------------------

CCurvePageLogic::CCurvePageLogic(C2DGraphSubSet* aSubSet) : m_subset(aSubSet) {}

// The first matching class decides, so the order of the tests matters for a graph that is a kind
// of more than one of them.
CCurvePageLogic::CurveKind CCurvePageLogic::KindOf(const C2DGraph& aGraph)
{
    if (aGraph.IsKindOf(C2DLineChartSkeleton::GetThisClass()))
        return LineCurve;
    if (aGraph.IsKindOf(C2DFunction::GetThisClass()))
        return FunctionCurve;
    if (aGraph.IsKindOf(C2DPolygonChartSkeleton::GetThisClass()))
        return FilledCurve;
    return OtherCurve;
}

// Builds one line per interactive graph and fills the three style lists before RefreshControls,
// which searches those lists for the values of the selected curve.
void CCurvePageLogic::Init()
{
    m_lines.clear();
    if (m_subset)
        for (const auto& graph : m_subset->GetGraphs())
        {
            if (!graph->IsInteractive())
                continue;
            SLine line;
            line.graph = graph.get();
            line.text = graph->GetName();
            const CurveKind kind = KindOf(*graph);
            // OtherCurve has no picture of its own and borrows the one for lines; KindOf still
            // reports it as OtherCurve when the panel is chosen.
            line.image = kind == OtherCurve ? LineCurve : kind;
            line.checked = !graph->IsHidden();
            line.selected = graph->IsSelected();
            m_lines.push_back(line);
        }
    FillStandardColors(m_colours);
    m_widths.Clear();
    FillThicknesses(m_widths);
    m_styles.Clear();
    // The line styles come from the owning graph set. Without an owner the list stays empty, and
    // RefreshControls then selects nothing in it.
    if (m_subset && m_subset->GetOwner())
        FillLineStyles(m_styles, *m_subset->GetOwner());
    RefreshControls();
    // Set last, because OnLineChecked and OnLineSelected ignore calls until it is true;
    // notifications that arrive while the list is first being filled therefore change no graph.
    m_initialised = true;
}

// Asks the graphs themselves, not m_lines, so a new selection must be stored in the graph before
// RefreshControls is called.
std::vector<C2DGraph*> CCurvePageLogic::selected() const
{
    return SelectedOf(m_subset);
}

bool CCurvePageLogic::AreControlsEnabled() const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [](const SLine& l) { return l.selected; });
}

// Brings the controls in line with the selection in three cases: nothing selected, one curve whose
// values are shown, or several curves, for which the lists show no choice. The panel is then
// chosen by curve kind.
void CCurvePageLogic::RefreshControls()
{
    const std::vector<C2DGraph*> graphs = selected();
    if (graphs.empty())
    {
        m_name = LoadCatalogueText(IDS_NO_SELECTION);
        m_colours.SetCurSel(-1);
        m_widths.SetCurSel(-1);
        m_styles.SetCurSel(-1);
        m_panel = Panel::None;
        return;
    }
    // Entries left from showing an earlier curve's unlisted colour or width are dropped first, so
    // that they do not pile up or pass for standard choices.
    m_colours.DropCustomItem();
    m_widths.DropCustomItem();
    if (graphs.size() == 1)
    {
        const C2DGraph& graph = *graphs.front();
        m_name = graph.GetName();
        m_colours.ShowValue(graph.GetDrawColor(nullptr, true));
        // The low 16 bits of a width datum hold the width, so both the value and the comparison
        // are masked; OnWidthSelected applies the same mask when reading it back.
        m_widths.ShowValue(static_cast<StyleDatum>(graph.GetWidth()) & kLow16Bits, kLow16Bits);
        const int style = m_styles.FindData(DatumOf(graph.GetLineStyle()));
        // A style that is not in the list falls back to the first entry on display, or to no
        // selection if the list is empty. The graph itself is not changed.
        m_styles.SetCurSel(style >= 0 ? style : (m_styles.GetCount() > 0 ? 0 : -1));
        m_legend = graph.IsInLegend();
    }
    else
    {
        m_name = LoadCatalogueText(IDS_MULTIPLE_SELECTION);
        m_colours.SetCurSel(-1);
        m_widths.SetCurSel(-1);
        m_styles.SetCurSel(-1);
        m_legend = true;
    }
    m_lineGroup = LoadCatalogueText(IDS_LINE_GROUP);

    const CurveKind first = KindOf(*graphs.front());
    // A panel for one kind of curve appears if the whole selection is of that kind: two functions
    // give Panel::Function, a function and a line give Panel::None.
    const bool      same = std::all_of(graphs.begin(), graphs.end(), [&](C2DGraph* g) { return KindOf(*g) == first; });
    m_panel = Panel::None;
    if (!same)
        return;
    switch (first)
    {
    case LineCurve: m_panel = Panel::Line; break;
    case FilledCurve:
        m_lineGroup = LoadCatalogueText(IDS_OUTLINE_GROUP);
        m_panel = Panel::Polygon;
        break;
    case FunctionCurve: m_panel = Panel::Function; break;
    default: break;
    }
}

// The check mark is the inverse of the graph's hidden flag. A repeated notification with the same
// state returns early and does not mark the graph as modified.
void CCurvePageLogic::OnLineChecked(int aLine, bool aChecked)
{
    if (!m_initialised || aLine < 0 || aLine >= static_cast<int>(m_lines.size()))
        return;
    SLine& line = m_lines[static_cast<std::size_t>(aLine)];
    if (line.checked == aChecked)
        return;
    line.checked = aChecked;
    line.graph->SetHidden(!aChecked);
    modified();
}

void CCurvePageLogic::OnLineSelected(int aLine, bool aSelected)
{
    if (!m_initialised || aLine < 0 || aLine >= static_cast<int>(m_lines.size()))
        return;
    SLine& line = m_lines[static_cast<std::size_t>(aLine)];
    line.selected = aSelected;
    // The graph must get its flag before the refresh, which reads the selection from the graphs.
    // Selecting alone does not call modified().
    line.graph->SetSelected(aSelected);
    RefreshControls();
}

// Renames the graph of the first selected line at each change of the text, but leaves the text in
// the curve list alone until OnNameLeft.
void CCurvePageLogic::OnNameTyped(const CString& aText)
{
    m_name = aText;
    for (SLine& line : m_lines)
        if (line.selected)
        {
            line.graph->SetName(aText);
            modified();
            return;
        }
}

// Copies the typed name into the first selected line and returns that line's index, so the caller
// knows which row to redraw; -1 means that no line is selected.
int CCurvePageLogic::OnNameLeft()
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].selected)
        {
            m_lines[i].text = m_name;
            return static_cast<int>(i);
        }
    return -1;
}

void CCurvePageLogic::OnColourSelected(int aIndex)
{
    bool                          picked = false;
    const std::optional<COLORREF> colour = ChosenColour(m_colours, aIndex, picked);
    // No colour comes back for a bad index or a cancelled picker. The refresh then returns the
    // list to the curve's actual colour instead of leaving it on the "more colours" entry.
    if (!colour)
    {
        RefreshControls();
        return;
    }
    for (C2DGraph* graph : selected())
        graph->SetColor(*colour);
    // A picked colour may not be in the list, so the refresh has to show it through ShowValue; a
    // listed colour just needs its index selected.
    if (picked)
        RefreshControls();
    else
        m_colours.SetCurSel(aIndex);
    modified();
}

void CCurvePageLogic::OnWidthSelected(int aIndex)
{
    if (aIndex < 0 || aIndex >= m_widths.GetCount())
        return;
    const int width = static_cast<int>(m_widths.GetItemData(aIndex) & kLow16Bits);
    for (C2DGraph* graph : selected())
        graph->SetWidth(width);
    m_widths.SetCurSel(aIndex);
    modified();
}

void CCurvePageLogic::OnStyleSelected(int aIndex)
{
    if (aIndex < 0 || aIndex >= m_styles.GetCount())
        return;
    // The datum is the address of a CLineStyle, and the selected graphs all receive that same
    // pointer. RefreshControls later finds the entry again by comparing the data.
    auto* style = reinterpret_cast<CLineStyle*>(m_styles.GetItemData(aIndex));
    for (C2DGraph* graph : selected())
        graph->SetLineStyle(style);
    m_styles.SetCurSel(aIndex);
    modified();
}

void CCurvePageLogic::OnLegendClicked(bool aChecked)
{
    m_legend = aChecked;
    for (C2DGraph* graph : selected())
        graph->SetInLegend(aChecked);
    modified();
}

// --- Axis page ----------------------------------------------------------------------------------

SAxisBinding BindXAxis(C2DGraphSet& aSet)
{
    // The functions capture a plain pointer to the set, so the set must outlive the binding and
    // any page that holds it. They let CAxisPageLogic serve x and y axes with the same code.
    SAxisBinding b;
    C2DGraphSet* set = &aSet;
    b.axis = set->GetXAxis();
    b.getText = [set] { return set->GetXTitle(); };
    b.getUnits = [set] { return set->GetXUnits(); };
    b.setTexts = [set](const CString& aText, const CString& aUnits) { set->SetXTitleParts(aText, aUnits); };
    b.setMin = [set](double x) { set->SetXMin(x); };
    b.setMax = [set](double x) { set->SetXMax(x); };
    b.isMinFixed = [set] { return set->IsXMinFixed(); };
    b.isMaxFixed = [set] { return set->IsXMaxFixed(); };
    b.autoMin = [set] { set->SetXAutoMin(); };
    b.autoMax = [set] { set->SetXAutoMax(); };
    b.xAxis = true;
    b.logAllowed = set->CanLogX();
    return b;
}

SAxisBinding BindYAxis(C2DGraphSubSet& aSubSet, bool aLeftSide, bool aMinLocked, bool aMaxLocked)
{
    // The y counterpart of BindXAxis, working on a subset that must likewise outlive the binding.
    // A locked limit keeps both its edit field and its automatic check box disabled in IsEnabled.
    SAxisBinding    b;
    C2DGraphSubSet* subset = &aSubSet;
    b.axis = subset->GetYAxis();
    b.getText = [subset] { return subset->GetTitle(); };
    b.getUnits = [subset] { return subset->GetUnits(); };
    b.setTexts = [subset](const CString& aText, const CString& aUnits) { subset->SetTitleParts(aText, aUnits); };
    b.setMin = [subset](double y) { subset->SetYMin(y); };
    b.setMax = [subset](double y) { subset->SetYMax(y); };
    b.isMinFixed = [subset] { return subset->IsYMinFixed(); };
    b.isMaxFixed = [subset] { return subset->IsYMaxFixed(); };
    b.autoMin = [subset] { subset->SetYAutoMin(); };
    b.autoMax = [subset] { subset->SetYAutoMax(); };
    b.leftSide = aLeftSide;
    b.logAllowed = subset->CanLogY();
    b.minLocked = aMinLocked;
    b.maxLocked = aMaxLocked;
    return b;
}

CAxisPageLogic::CAxisPageLogic(SAxisBinding aBinding) : m_binding(std::move(aBinding)) {}

void CAxisPageLogic::Init()
{
    CAxis& axis = *m_binding.axis;
    m_edited = false;
    m_text = m_binding.getText();
    m_units = m_binding.getUnits();
    // m_min and m_max are kept in shown units, which depend on the scale, while the axis keeps
    // stored units. Values pass through ToShown on the way to the page and through FromShown on
    // the way back.
    m_min = axis.ToShown(axis.GetMin());
    m_max = axis.ToShown(axis.GetMax());
    m_autoMin = !m_binding.isMinFixed();
    m_autoMax = !m_binding.isMaxFixed();
    m_minEnabled = !m_binding.minLocked && !m_autoMin;
    m_maxEnabled = !m_binding.maxLocked && !m_autoMax;
    m_scale = axis.GetScale();
    m_major = axis.GetMajorTickStyle();
    m_minor = axis.GetMinorTickStyle();
    m_autoStep = axis.IsAutoStep();
    m_step = axis.GetStep();
    m_multiples = axis.GetStepMultiples();
    // The format stays -1, with no choice marked, if the axis uses none of the three formats
    // tested here.
    m_format = -1;
    if (axis.IsDefaultNumberFormat())
        m_format = 0;
    else if (axis.HasFixedDecimals())
    {
        m_format = 1;
        m_decimals = axis.GetFixedDecimals();
    }
    else if (axis.IsExponential())
        m_format = 2;
    // Gives the decimals field a starting value of 2, which OnNumberFormatClicked applies if the
    // user then switches to fixed decimals.
    if (m_format != 1)
        m_decimals = 2;
    showLimits();
    m_stepText = NumberText(m_step);
    m_decimalsText = CString(std::to_wstring(m_decimals));
    m_logEnabled = logEnabled();
}

void CAxisPageLogic::showLimits()
{
    m_minText = NumberText(m_min);
    m_maxText = NumberText(m_max);
}

// A logarithm needs positive values, so the stored minimum decides along with the binding's own
// permission. The result is cached in m_logEnabled and must be recomputed after the axis minimum
// is set, as leaveMin does.
bool CAxisPageLogic::logEnabled() const
{
    return m_binding.axis->GetMin() > 0 && m_binding.logAllowed;
}

CString CAxisPageLogic::GetText(int aControl) const
{
    switch (aControl)
    {
    case TextEdit: return m_text;
    case UnitsEdit: return m_units;
    case MinEdit: return m_minText;
    case MaxEdit: return m_maxText;
    case StepEdit: return m_stepText;
    case DecimalsEdit: return m_decimalsText;
    default: return CString();
    }
}

bool CAxisPageLogic::IsEnabled(int aControl) const
{
    switch (aControl)
    {
    case MinEdit: return m_minEnabled;
    case MaxEdit: return m_maxEnabled;
    case AutoMinCheck: return !m_binding.minLocked;
    case AutoMaxCheck: return !m_binding.maxLocked;
    case Log10Radio:
    case LnRadio: return m_logEnabled;
    case StepEdit: return !m_autoStep;
    case DecimalsEdit: return m_format == 1;
    default: return true;
    }
}

CString CAxisPageLogic::GetOuterTicksText() const
{
    return m_binding.xAxis ? LoadCatalogueText(IDS_AXIS_DOWN) : CString();
}

CString CAxisPageLogic::GetInnerTicksText() const
{
    return m_binding.xAxis ? LoadCatalogueText(IDS_AXIS_UP) : CString();
}

// Keeps the raw text without parsing, so half-typed numbers such as "-" cause no warning. m_edited
// tells the leave methods that there is something to check; one flag serves all the fields.
void CAxisPageLogic::OnTextChanged(int aControl, const CString& aText)
{
    switch (aControl)
    {
    case TextEdit: m_text = aText; break;
    case UnitsEdit: m_units = aText; break;
    case MinEdit: m_minText = aText; break;
    case MaxEdit: m_maxText = aText; break;
    case StepEdit: m_stepText = aText; break;
    case DecimalsEdit: m_decimalsText = aText; break;
    default: return;
    }
    m_edited = true;
    modified();
}

// Returns false when the input was refused, and true when it was accepted, unchanged or the
// control has no check. The title, units and step are stored together by leaveText.
bool CAxisPageLogic::OnFieldLeft(int aControl)
{
    switch (aControl)
    {
    case TextEdit:
    case UnitsEdit:
    case StepEdit: return leaveText();
    case MinEdit: return leaveMin();
    case MaxEdit: return leaveMax();
    case DecimalsEdit: return leaveDecimals();
    default: return true;
    }
}

// Warns and leaves aValue untouched if the text is not a number.
bool CAxisPageLogic::readNumber(int aControl, double& aValue) const
{
    if (std::optional<double> value = ParseGraphNumber(GetText(aControl)))
    {
        aValue = *value;
        return true;
    }
    Warn(IDS_ENTER_NUMBER);
    return false;
}

bool CAxisPageLogic::leaveText()
{
    if (!m_edited)
        return true;
    // Cleared before any warning can open, so a second call while the prompt is up returns at the
    // first test instead of warning again. The other leave methods do the same.
    m_edited = false;
    double step = m_step;
    // The step is read before anything is stored, so a bad step also holds back the title and
    // units. With an automatic step the field is not read at all.
    if (!m_autoStep && !readNumber(StepEdit, step))
    {
        // Marks the text as still unchecked, so that leaving the field again repeats the test
        // instead of letting the bad text through.
        m_edited = true;
        return false;
    }
    m_binding.setTexts(m_text, m_units);
    if (!m_autoStep)
    {
        m_step = step;
        m_binding.axis->SetStep(step);
    }
    return true;
}

// Text that is no number stays in the field and is checked again on the next leave. A number
// outside the limits is replaced by the old value, and m_edited stays false because the restored
// text needs no further check.
bool CAxisPageLogic::leaveMin()
{
    if (!m_edited)
        return true;
    const double old = m_min;
    m_edited = false;
    double value = 0.0;
    if (!readNumber(MinEdit, value))
    {
        m_edited = true;
        return false;
    }
    CAxis& axis = *m_binding.axis;
    std::uint32_t refusal = 0;
    // The comparison is made in shown units and permits equality: with a maximum of 10, a minimum
    // of 10 passes and 10.5 is refused. On a logarithmic scale the stored value must also be
    // positive.
    if (m_max < value)
        refusal = IDS_MIN_BELOW_MAX;
    else if (m_scale != CAxis::Linear && axis.FromShown(value) <= 0)
        refusal = IDS_MIN_POSITIVE;
    if (refusal)
    {
        Warn(refusal);
        m_min = old;
        m_minText = NumberText(old);
        return false;
    }
    m_min = value;
    const double stored = axis.FromShown(value);
    axis.SetMin(stored);
    m_binding.setMin(stored);
    // Must follow SetMin, because logEnabled reads the minimum from the axis.
    m_logEnabled = logEnabled();
    return true;
}

// Mirrors leaveMin, with equal limits again accepted. The logarithm permission is not recomputed
// because it depends on the minimum, not the maximum.
bool CAxisPageLogic::leaveMax()
{
    if (!m_edited)
        return true;
    const double old = m_max;
    m_edited = false;
    double value = 0.0;
    if (!readNumber(MaxEdit, value))
    {
        m_edited = true;
        return false;
    }
    if (value < m_min)
    {
        Warn(IDS_MIN_BELOW_MAX);
        m_max = old;
        m_maxText = NumberText(old);
        return false;
    }
    m_max = value;
    const double stored = m_binding.axis->FromShown(value);
    m_binding.axis->SetMax(stored);
    m_binding.setMax(stored);
    return true;
}

bool CAxisPageLogic::leaveDecimals()
{
    if (!m_edited)
        return true;
    const int old = m_decimals;
    m_edited = false;
    const std::optional<int> value = ParseInteger(m_decimalsText);
    if (!value)
    {
        Warn(IDS_ENTER_INTEGER);
        m_edited = true;
        return false;
    }
    // ParseInteger clamps huge input, so "99999999999" arrives as 1000000000 and gets the range
    // warning, not the one about integers. The old count is then put back.
    if (*value < 0 || *value > 15)
    {
        Warn(IDS_DECIMALS_RANGE, {CString(L"0"), CString(L"15")});
        m_decimals = old;
        m_decimalsText = CString(std::to_wstring(old));
        return false;
    }
    m_decimals = *value;
    m_binding.axis->SetFixedDecimals(m_decimals);
    return true;
}

void CAxisPageLogic::OnAutoMinClicked(bool aChecked)
{
    m_autoMin = aChecked;
    // Unticking fixes the limit at m_min, the last accepted value, and not at text still being
    // typed. m_min is in shown units and so needs FromShown.
    if (aChecked)
        m_binding.autoMin();
    else
        m_binding.setMin(m_binding.axis->FromShown(m_min));
    m_minEnabled = !aChecked && !m_binding.minLocked;
    modified();
}

// Works as OnAutoMinClicked does, for the upper limit; a locked maximum keeps its field disabled
// even when the automatic choice is off.
void CAxisPageLogic::OnAutoMaxClicked(bool aChecked)
{
    m_autoMax = aChecked;
    if (aChecked)
        m_binding.autoMax();
    else
        m_binding.setMax(m_binding.axis->FromShown(m_max));
    m_maxEnabled = !aChecked && !m_binding.maxLocked;
    modified();
}

void CAxisPageLogic::OnScaleClicked(int aScale)
{
    // The range test relies on Linear being the lowest scale constant and LogE the highest.
    // Choosing the current scale again does not count as a change.
    if (aScale == m_scale || aScale < CAxis::Linear || aScale > CAxis::LogE)
        return;
    if (aScale != CAxis::Linear && !m_logEnabled)
        return;
    CAxis& axis = *m_binding.axis;
    axis.SetScale(aScale);
    m_scale = aScale;
    // The stored limits are converted again after SetScale, since ToShown depends on the scale;
    // without this the fields would keep numbers that belong to the former scale.
    m_min = axis.ToShown(axis.GetMin());
    m_max = axis.ToShown(axis.GetMax());
    showLimits();
    modified();
}

// Choosing fixed decimals applies the last accepted count, not unchecked text in the field. An
// unknown format returns before m_format or the modified state changes.
void CAxisPageLogic::OnNumberFormatClicked(int aFormat)
{
    CAxis& axis = *m_binding.axis;
    switch (aFormat)
    {
    case 0: axis.SetDefaultNumberFormat(); break;
    case 1: axis.SetFixedDecimals(m_decimals); break;
    case 2: axis.SetExponentialFormat(); break;
    default: return;
    }
    m_format = aFormat;
    modified();
}

// Switching to a manual step takes over the text in the step field without a prompt; if that text
// is not a number, m_step and the axis keep what they had.
void CAxisPageLogic::OnAutoStepClicked(bool aChecked)
{
    m_autoStep = aChecked;
    if (aChecked)
        m_binding.axis->SetAutoStep();
    else if (std::optional<double> step = ParseGraphNumber(m_stepText))
    {
        // The step the field shows is the one the axis takes from now on.
        m_step = *step;
        m_binding.axis->SetStep(m_step);
    }
    modified();
}

void CAxisPageLogic::OnMultiplesClicked(bool aChecked)
{
    m_multiples = aChecked;
    m_binding.axis->SetStepMultiples(aChecked);
    modified();
}

// Clicking the style already in use returns early, so it does not mark the graph as modified; the
// minor ticks behave the same.
void CAxisPageLogic::OnMajorTicksClicked(int aStyle)
{
    if (aStyle == m_major)
        return;
    m_major = aStyle;
    m_binding.axis->SetMajorTickStyle(aStyle);
    modified();
}

void CAxisPageLogic::OnMinorTicksClicked(int aStyle)
{
    if (aStyle == m_minor)
        return;
    m_minor = aStyle;
    m_binding.axis->SetMinorTickStyle(aStyle);
    modified();
}

// Returns the lines of a small sample axis, centred in the given area, in hundredths of a
// millimetre. The axis line comes first and the ticks follow; even ticks are major and odd ones
// minor.
std::vector<STickLine> AxisTickPreview(bool aXAxis, bool aLeftSide, int aMajorStyle, int aMinorStyle, int aWidth,
                                       int aHeight)
{
    constexpr int Interval = 500;  // 5 mm
    constexpr int Tick = 125;      // 1.25 mm
    aWidth = std::abs(aWidth);
    aHeight = std::abs(aHeight);
    const int length = aXAxis ? aWidth : aHeight;
    // The axis takes the whole intervals that fit into 90% of the length. A width of 3000 gives
    // 2700 / 500 = 5 intervals, a span of 2500 and ticks from x = 250 to 2750, with major ones at
    // 250, 1250 and 2250.
    const int n = static_cast<int>(length * 0.9) / Interval;
    std::vector<STickLine> lines;
    // With fewer than two intervals there would be no room for a major, a minor and another major
    // tick, so nothing is drawn.
    if (n <= 1)
        return lines;
    const int span = n * Interval;
    if (aXAxis)
    {
        const int y = aHeight / 2;
        const int x0 = (aWidth - span) / 2;
        lines.push_back({x0, y, x0 + span, y});
        for (int i = 0; i <= n; ++i)
        {
            const int x = x0 + i * Interval;
            // Style 0 crosses the axis, 1 points outwards and 2 inwards; other values draw no
            // tick.
            switch (i % 2 == 0 ? aMajorStyle : aMinorStyle)
            {
            case 0: lines.push_back({x, y - Tick, x, y + Tick}); break;
            case 1: lines.push_back({x, y, x, y + Tick}); break;  // outer: down
            case 2: lines.push_back({x, y - Tick, x, y}); break;  // inner: up
            default: break;
            }
        }
        return lines;
    }
    const int x = aWidth / 2;
    const int y0 = (aHeight - span) / 2;
    lines.push_back({x, y0 + span, x, y0});
    for (int i = 0; i <= n; ++i)
    {
        // Ticks are counted from the lower end, because y grows downwards; the first major tick
        // therefore sits at the bottom.
        const int y = y0 + span - i * Interval;
        const int style = i % 2 == 0 ? aMajorStyle : aMinorStyle;
        // Outer ticks point away from the plot: to the left of a left axis.
        const bool outerLeft = aLeftSide;
        switch (style)
        {
        case 0: lines.push_back({x - Tick, y, x + Tick, y}); break;
        case 1: lines.push_back(outerLeft ? STickLine{x - Tick, y, x, y} : STickLine{x, y, x + Tick, y}); break;
        case 2: lines.push_back(outerLeft ? STickLine{x, y, x + Tick, y} : STickLine{x - Tick, y, x, y}); break;
        default: break;
        }
    }
    return lines;
}

// --- CAxesLayoutLogic ---------------------------------------------------------------------------

CAxesLayoutLogic::CAxesLayoutLogic(C2DGraphSet* aSet) : m_set(aSet) {}

C2DGraphSubSet* CAxesLayoutLogic::placed(int aPosition) const
{
    return m_set->GetPlacedSubSet(aPosition);
}

// Positions 0 and 1 are left and right in the upper area, 2 and 3 the same in the lower one. A
// null subset frees the place.
void CAxesLayoutLogic::place(int aPosition, C2DGraphSubSet* aSubSet)
{
    switch (aPosition)
    {
    case 0: m_set->SetLeftTopSubSet(aSubSet, true); break;
    case 1: m_set->SetRightTopSubSet(aSubSet, true); break;
    case 2: m_set->SetLeftBottomSubSet(aSubSet, true); break;
    case 3: m_set->SetRightBottomSubSet(aSubSet, true); break;
    default: break;
    }
}

// Inserts by title, ignoring case, and behind equal titles, then selects the new entry. The list
// must already be sorted, which holds as long as entries are added through here.
void CAxesLayoutLogic::addSorted(CStyleItemList& aList, C2DGraphSubSet* aSubSet)
{
    int at = 0;
    while (at < aList.GetCount() && aList.GetItemText(at).CompareNoCase(aSubSet->GetTitle()) <= 0)
        ++at;
    aList.InsertItem(at, aSubSet->GetTitle(), DatumOf(aSubSet));
    aList.SetCurSel(at);
}

// Removes the selected entry and returns its subset, or null if nothing is selected. The selection
// stays at the same index or moves to the new last entry: taking index 2 of 3 leaves index 1
// selected.
C2DGraphSubSet* CAxesLayoutLogic::takeSelected(CStyleItemList& aList)
{
    const int index = aList.GetCurSel();
    if (index < 0)
        return nullptr;
    auto* subset = reinterpret_cast<C2DGraphSubSet*>(aList.GetItemData(index));
    aList.DeleteItem(index);
    aList.SetCurSel(aList.GetCount() == 0 ? -1 : std::min(index, aList.GetCount() - 1));
    return subset;
}

void CAxesLayoutLogic::Init()
{
    m_xText = m_set->GetXTitle();
    m_upper.Clear();
    m_lower.Clear();
    for (int i = 0; i < m_set->GetSubSetCount(); ++i)
    {
        C2DGraphSubSet* subset = m_set->GetSubSet(i);
        // Each list offers just the subsets of its own area that hold no place there; placed ones
        // are shown by GetPositionText instead.
        if (subset->IsUpperArea() && subset != placed(0) && subset != placed(1))
            addSorted(m_upper, subset);
        else if (!subset->IsUpperArea() && subset != placed(2) && subset != placed(3))
            addSorted(m_lower, subset);
    }
    // addSorted leaves its latest entry selected, so the selection is cleared to keep CanPlace
    // false until the user chooses.
    m_upper.SetCurSel(-1);
    m_lower.SetCurSel(-1);
}

CString CAxesLayoutLogic::GetPositionText(int aPosition) const
{
    C2DGraphSubSet* subset = placed(aPosition);
    return subset ? subset->GetTitle() : LoadCatalogueText(IDS_PLACE_FREE);
}

bool CAxesLayoutLogic::CanPlace(int aPosition) const
{
    return (aPosition < 2 ? m_upper : m_lower).GetCurSel() >= 0;
}

bool CAxesLayoutLogic::CanFree(int aPosition) const
{
    return placed(aPosition) != nullptr;
}

// Swaps the selected subset with the one in the place. If A stands there and B is selected, B
// takes the place and A joins the list as its selected entry, so a second click swaps them back.
void CAxesLayoutLogic::OnPlace(int aPosition)
{
    if (aPosition < 0 || aPosition > 3)
        return;
    CStyleItemList& list = aPosition < 2 ? m_upper : m_lower;
    C2DGraphSubSet* taken = takeSelected(list);
    if (!taken)
        return;
    // The former occupant has to be fetched before place() overwrites it, or it would vanish from
    // both the place and the list.
    if (C2DGraphSubSet* former = placed(aPosition))
        addSorted(list, former);
    place(aPosition, taken);
    modified();
}

// Returns the occupant to its area's list, selected, and leaves the place empty; a place that is
// already free causes no change.
void CAxesLayoutLogic::OnFree(int aPosition)
{
    C2DGraphSubSet* former = placed(aPosition);
    if (!former)
        return;
    addSorted(aPosition < 2 ? m_upper : m_lower, former);
    place(aPosition, nullptr);
    modified();
}

// Moves an unplaced subset to the lower area. Placed subsets are not in the list, so they must be
// freed first.
void CAxesLayoutLogic::OnDown()
{
    C2DGraphSubSet* taken = takeSelected(m_upper);
    if (!taken)
        return;
    taken->SetUpperArea(false);
    addSorted(m_lower, taken);
    modified();
}

void CAxesLayoutLogic::OnUp()
{
    C2DGraphSubSet* taken = takeSelected(m_lower);
    if (!taken)
        return;
    taken->SetUpperArea(true);
    addSorted(m_upper, taken);
    modified();
}

// --- CGridPageLogic -----------------------------------------------------------------------------

CGridPageLogic::CGridPageLogic(C2DGraphSet* aSet) : m_set(aSet)
{
    // The page owns these four styles while its lists hold their plain addresses, so the styles
    // must live as long as the lists. Their order matters too, since a list index is turned
    // directly into a pen.
    for (int i = 0; i < 4; ++i)
    {
        m_lineStyles[static_cast<std::size_t>(i)] = std::make_unique<CLineStyle>();
        m_lineStyles[static_cast<std::size_t>(i)]->SetPredefined(i);
    }
}

CGridPageLogic::~CGridPageLogic() = default;

// The list order differs from the numeric order of the GDI pens: PS_DOT is 2 but has index 1,
// PS_DASH is 1 but has index 2. A pen outside the list gives -1, which shows as no selection.
int CGridPageLogic::StyleIndexOfPen(int aPenStyle)
{
    switch (aPenStyle)
    {
    case PS_SOLID: return 0;
    case PS_DOT: return 1;
    case PS_DASH: return 2;
    case PS_DASHDOT: return 3;
    default: return -1;
    }
}

// The inverse of StyleIndexOfPen; -1 for an index out of range lets OnStyleSelected drop the
// event.
int CGridPageLogic::PenOfStyleIndex(int aIndex)
{
    static constexpr int Pens[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT};
    return aIndex >= 0 && aIndex < 4 ? Pens[aIndex] : -1;
}

// The order matches the layout positions 0 to 3 and, shifted by one, grid columns 1 to 4. Free
// places are null, so callers must test each pointer.
std::vector<C2DGraphSubSet*> CGridPageLogic::placedSubSets() const
{
    return {m_set->GetLeftTopSubSet(), m_set->GetRightTopSubSet(), m_set->GetLeftBottomSubSet(),
            m_set->GetRightBottomSubSet()};
}

void CGridPageLogic::Init()
{
    const CString greys = LoadCatalogueText(kGreyColoursTextId);
    const CString more = LoadCatalogueText(kMoreColoursTextId);
    for (std::size_t k = 0; k < 3; ++k)
    {
        m_colours[k].Clear();
        AddColorItems(m_colours[k], greys);
        // The datum 0 is just a filler; it equals black, which is why Refresh and ChosenColour
        // recognise this entry by its text.
        m_colours[k].AddItem(more, 0);
        m_styles[k].Clear();
        for (const auto& style : m_lineStyles)
            m_styles[k].AddItem(style->GetName(), DatumOf(style.get()));
    }
    Refresh();
}

void CGridPageLogic::Refresh()
{
    for (CStyleItemList& list : m_colours)
        list.DropCustomItem();
    m_checks[MainGrid][0] = m_set->GetXMainGrid();
    m_checks[AuxGrid][0] = m_set->GetXAuxGrid();
    const std::vector<C2DGraphSubSet*> places = placedSubSets();
    for (int p = 0; p < 4; ++p)
    {
        C2DGraphSubSet* subset = places[static_cast<std::size_t>(p)];
        // Column 0 belongs to the x axis, so place p uses column p + 1. For a free place the
        // column is disabled and its check marks are left as they were.
        m_enabled[p + 1] = subset != nullptr;
        if (!subset)
            continue;
        m_checks[MainGrid][p + 1] = subset->GetMainGrid();
        m_checks[AuxGrid][p + 1] = subset->GetAuxGrid();
    }

    const CAxis& x = *m_set->GetXAxis();
    const auto colourOf = [](const CAxis& aAxis, int aLine) {
        return aLine == MainGrid ? aAxis.GetMainGridColor()
                                 : aLine == AuxGrid ? aAxis.GetAuxGridColor() : aAxis.GetCheckPointColor();
    };
    const auto styleOf = [](const CAxis& aAxis, int aLine) {
        return StyleIndexOfPen(aLine == MainGrid ? aAxis.GetMainGridStyle()
                                                 : aLine == AuxGrid ? aAxis.GetAuxGridStyle() : aAxis.GetCheckPointStyle());
    };
    for (int line = 0; line < 3; ++line)
    {
        CStyleItemList& colours = m_colours[static_cast<std::size_t>(line)];
        // The x axis supplies the reference colour and style. They are shown if the y axes of all
        // subsets, placed or not, agree with them; otherwise the list shows no selection.
        const COLORREF  reference = colourOf(x, line);
        int             index = -1;
        for (int i = 0; i < colours.GetCount() && index < 0; ++i)
            if (!IsMoreColoursText(colours.GetItemText(i)) && colours.GetItemData(i) == reference)
                index = i;
        bool custom = index < 0;
        // Index 0 is not used for display here: a custom colour goes through ShowValue, and a
        // mismatch found below resets both index and custom.
        if (custom)
            index = 0;
        int style = styleOf(x, line);
        for (int i = 0; i < m_set->GetSubSetCount(); ++i)
        {
            const CAxis& y = *m_set->GetSubSet(i)->GetYAxis();
            if (colourOf(y, line) != reference)
            {
                index = -1;
                custom = false;
            }
            // Once style is -1 it cannot recover: a later axis either also gives -1 or differs and
            // sets it to -1 again.
            if (styleOf(y, line) != style)
                style = -1;
        }
        if (custom)
            colours.ShowValue(reference);
        else
            colours.SetCurSel(index);
        m_styles[static_cast<std::size_t>(line)].SetCurSel(style);
    }
}

// aAxis 0 is the x axis and 1 to 4 are the places in the order of placedSubSets. Check points have
// no such switch and are ignored, as is a click for a free place.
void CGridPageLogic::OnGridClicked(Line aLine, int aAxis, bool aChecked)
{
    if (aLine == CheckPoints || aAxis < 0 || aAxis > 4)
        return;
    if (aAxis == 0)
    {
        if (aLine == MainGrid)
            m_set->SetXMainGrid(aChecked);
        else
            m_set->SetXAuxGrid(aChecked);
    }
    else
    {
        C2DGraphSubSet* subset = placedSubSets()[static_cast<std::size_t>(aAxis - 1)];
        if (!subset)
            return;
        if (aLine == MainGrid)
            subset->SetMainGrid(aChecked);
        else
            subset->SetAuxGrid(aChecked);
    }
    m_checks[aLine][aAxis] = aChecked;
    modified();
}

void CGridPageLogic::OnColourSelected(Line aLine, int aIndex)
{
    bool picked = false;
    if (const std::optional<COLORREF> colour = ChosenColour(m_colours[aLine], aIndex, picked))
    {
        // One choice goes to the x axis and to every subset's y axis, which is what lets Refresh
        // find them alike and show a common colour.
        const auto apply = [&](CAxis& aAxis) {
            switch (aLine)
            {
            case MainGrid: aAxis.SetMainGridColor(*colour); break;
            case AuxGrid: aAxis.SetAuxGridColor(*colour); break;
            case CheckPoints: aAxis.SetCheckPointColor(*colour); break;
            }
        };
        apply(*m_set->GetXAxis());
        for (int i = 0; i < m_set->GetSubSetCount(); ++i)
            apply(*m_set->GetSubSet(i)->GetYAxis());
        modified();
    }
    // Runs even without a new colour, so that a cancelled picker returns the list to the colour in
    // use.
    Refresh();
}

// Grid styles are set through the graph set and its subsets, check point styles directly on the
// axes. All axes then share one pen, so the chosen index can be selected without a full Refresh.
void CGridPageLogic::OnStyleSelected(Line aLine, int aIndex)
{
    const int pen = PenOfStyleIndex(aIndex);
    if (pen < 0)
        return;
    switch (aLine)
    {
    case MainGrid:
        m_set->SetXMainGridStyle(pen);
        for (int i = 0; i < m_set->GetSubSetCount(); ++i)
            m_set->GetSubSet(i)->SetMainGridStyle(pen);
        break;
    case AuxGrid:
        m_set->SetXAuxGridStyle(pen);
        for (int i = 0; i < m_set->GetSubSetCount(); ++i)
            m_set->GetSubSet(i)->SetAuxGridStyle(pen);
        break;
    case CheckPoints:
        m_set->GetXAxis()->SetCheckPointStyle(pen);
        for (int i = 0; i < m_set->GetSubSetCount(); ++i)
            m_set->GetSubSet(i)->GetYAxis()->SetCheckPointStyle(pen);
        break;
    }
    m_styles[aLine].SetCurSel(aIndex);
    modified();
}

// --- CTitlesPageLogic ---------------------------------------------------------------------------

CTitlesPageLogic::CTitlesPageLogic(C2DGraphSet* aSet) : m_set(aSet) {}

void CTitlesPageLogic::Init()
{
    m_title = m_set->GetTitle();
    m_titleAlign = m_set->GetTitleFormat();
    m_titleFont = m_set->GetTitleFont();
    m_titleColour = m_set->GetTitleColor();
    m_subtitle = m_set->GetSubtitle();
    m_subtitleAlign = m_set->GetSubtitleFormat();
    m_subtitleFont = m_set->GetSubtitleFont();
    m_subtitleColour = m_set->GetSubtitleColor();
}

int CTitlesPageLogic::AlignIndexOf(unsigned aFlags)
{
    // TA_CENTER is 6 and contains the bit of TA_RIGHT, which is 2, so centre must be tested first.
    // Thus 6 gives 2, 2 gives 1 and 0 gives 0; vertical flags such as TA_BASELINE are masked out.
    if ((aFlags & 6) == 6)
        return 2;
    return (aFlags & 2) ? 1 : 0;
}

// Uses the list order left, right, centre and falls back to left for an index out of range.
unsigned CTitlesPageLogic::AlignOfIndex(int aIndex)
{
    static constexpr unsigned Flags[] = {TA_LEFT, TA_RIGHT, TA_CENTER};
    return aIndex >= 0 && aIndex < 3 ? Flags[aIndex] : TA_LEFT;
}

// Receives both texts and writes both, whichever of them was edited, so the caller must pass the
// current content of each field.
void CTitlesPageLogic::OnTextChanged(const CString& aTitle, const CString& aSubtitle)
{
    m_title = aTitle;
    m_subtitle = aSubtitle;
    m_set->SetTitle(aTitle);
    m_set->SetSubtitle(aSubtitle);
    modified();
}

void CTitlesPageLogic::OnTitleAlignSelected(int aIndex)
{
    if (aIndex < 0 || aIndex > 2)
        return;
    m_titleAlign = AlignOfIndex(aIndex);
    m_set->SetTitleFormat(m_titleAlign);
    modified();
}

void CTitlesPageLogic::OnSubtitleAlignSelected(int aIndex)
{
    if (aIndex < 0 || aIndex > 2)
        return;
    m_subtitleAlign = AlignOfIndex(aIndex);
    m_set->SetSubtitleFormat(m_subtitleAlign);
    modified();
}

// Lets the user pick a font and colour, changing the two references only if the dialog is
// confirmed. A resolution of zero or less is refused before the height conversions that depend on
// it.
bool CTitlesPageLogic::pickFont(LOGFONT& aFont, COLORREF& aColour, int aPixelsPerInch)
{
    if (aPixelsPerInch <= 0)
        return false;
    // The stored height is in points while the dialog works in pixels, so a copy is converted for
    // it and the chosen height is converted back below. Editing aFont directly would leave a pixel
    // height behind after a cancel.
    LOGFONT screen = aFont;
    screen.lfHeight = FontPointsToPixels(aFont.lfHeight, aPixelsPerInch);
    COLORREF                     colour = aColour;
    const std::optional<LOGFONT> chosen = Prompts().PickFont(screen, &colour);
    if (!chosen)
        return false;
    aFont = *chosen;
    aFont.lfHeight = FontPixelsToPoints(chosen->lfHeight, aPixelsPerInch);
    aColour = colour;
    return true;
}

// pickFont has already updated the page's copies when it returns true; they are then passed on to
// the graph set. A cancelled dialog leaves both untouched.
void CTitlesPageLogic::OnTitleFont(int aPixelsPerInch)
{
    if (!pickFont(m_titleFont, m_titleColour, aPixelsPerInch))
        return;
    m_set->SetTitleFont(m_titleFont);
    m_set->SetTitleColor(m_titleColour);
    modified();
}

void CTitlesPageLogic::OnSubtitleFont(int aPixelsPerInch)
{
    if (!pickFont(m_subtitleFont, m_subtitleColour, aPixelsPerInch))
        return;
    m_set->SetSubtitleFont(m_subtitleFont);
    m_set->SetSubtitleColor(m_subtitleColour);
    modified();
}
