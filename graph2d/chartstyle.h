// What the three chart style panels of the curve page decide, without windows: what their
// controls show for the selected curves of a subset and what a choice writes to those curves.
// The panels (graph2d/wx/chartstyledlgs.h) show these lists and flags and hand every user
// action to them; tests drive them directly.
//
// Every change that reaches the curves ends in the changed callback (the curve page marks
// itself modified). Colours that are no item ("více barev...") are asked for through the
// prompt interface's colour picker; a cancelled picker changes nothing.
#pragma once

#include "graph2d/stylelists.h"

#include <functional>
#include <optional>
#include <vector>

class C2DGraph;
class C2DGraphSubSet;
class C2DFunction;
class C2DLineChartSkeleton;
class C2DPolygonChartSkeleton;

/// Warning when a function range would end below its start.
constexpr std::uint32_t kFunctionRangeMessageId = 40136;  ///< "Minimum musí být menší než maximum."
/// Title of the filled-curve panel's group once refreshed.
constexpr std::uint32_t kColumnGroupTextId = 40135;  ///< "Sloupec"

/// The selected curves of a subset, in list order; none without subset.
std::vector<C2DGraph*> SelectedGraphsOf(const C2DGraphSubSet* aSubSet);

/// Base of the three: the subset whose selected curves are edited and the changed callback.
class CChartStyleLogic
{
public:
    virtual ~CChartStyleLogic() = default;

    /// The subset (not owned; may be null) whose selected curves the panel edits.
    void            SetSubSet(C2DGraphSubSet* aSubSet) { m_subset = aSubSet; }
    C2DGraphSubSet* GetSubSet() const { return m_subset; }
    /// Called after every change that reached the curves.
    void            SetChangedCallback(std::function<void()> aCallback) { m_changed = std::move(aCallback); }

    /// Fills the controls' state from the selected curves.
    virtual void RefreshControls() = 0;

protected:
    void notifyChanged() const
    {
        if (m_changed)
            m_changed();
    }

    C2DGraphSubSet*       m_subset = nullptr;  ///< Not owned
    std::function<void()> m_changed;
};

/// Line curves: whether their points are connected, and the colour, type and size of their
/// point marks ("Spojit body", "Barva:", "Typ:", "Velikost:").
class CLineChartStyleLogic : public CChartStyleLogic
{
public:
    /// The three lists filled: standard colours, mark types, mark sizes.
    CLineChartStyleLogic();

    /// One curve: its values (a colour or size that no item has shows as "vlastní"). Otherwise:
    /// connected checked, nothing selected, size samples drawn with no mark.
    void RefreshControls() override;

    /// "Spojit body" clicked: the new state on every selected curve.
    void OnConnectClicked(bool aChecked);
    /// A colour chosen in the list; "více barev..." asks the colour picker (starting at black)
    /// and refreshes the controls afterwards.
    void OnColourSelected(int aIndex);
    /// The item index is the mark type.
    void OnMarkTypeSelected(int aIndex);
    /// The item's size (low 16 bits) as mark width and height.
    void OnMarkSizeSelected(int aIndex);

    bool IsConnected() const { return m_connected; }
    /// Colour and size mean nothing while "no mark" is chosen.
    bool IsColourEnabled() const { return m_types.GetCurSel() != 0; }
    bool IsSizeEnabled() const { return m_types.GetCurSel() != 0; }
    /// The mark the size list draws its samples with.
    int  GetSizeSampleType() const { return m_sizeSampleType; }

    const CStyleItemList& Colours() const { return m_colours; }
    const CStyleItemList& MarkTypes() const { return m_types; }
    const CStyleItemList& MarkSizes() const { return m_sizes; }

private:
    std::vector<C2DLineChartSkeleton*> selectedLines() const;

    CStyleItemList m_colours;
    CStyleItemList m_types;
    CStyleItemList m_sizes;
    bool           m_connected = false;
    int            m_sizeSampleType = 0;
};

/// Filled curves (polygon, red polygon, column): outline colour and fill brush ("Barva
/// obrysu:", "Typ štětce:").
class CPolygonChartStyleLogic : public CChartStyleLogic
{
public:
    /// The lists filled: standard colours and the graph brushes.
    CPolygonChartStyleLogic();

    /// Group title "Sloupec"; one curve: its outline colour ("vlastní" when no item has it) and
    /// its brush (nothing selected for a brush not in the list); otherwise nothing selected.
    void RefreshControls() override;

    /// An outline colour chosen; "více barev..." asks the colour picker as the other colour
    /// lists do (starting at black) and refreshes the controls afterwards.
    void OnOutlineColourSelected(int aIndex);
    /// The item's brush on every selected curve.
    void OnBrushSelected(int aIndex);

    const CString&        GetGroupTitle() const { return m_groupTitle; }
    const CStyleItemList& OutlineColours() const { return m_colours; }
    const CStyleItemList& Brushes() const { return m_brushes; }

private:
    std::vector<C2DPolygonChartSkeleton*> selectedFilled() const;

    CStyleItemList m_colours;
    CStyleItemList m_brushes;
    CString        m_groupTitle;  ///< empty until the first refresh (the template's "Polygon")
};

/// Function curves: their x range ("Minimum:", "Maximum:").
class CFunctionStyleLogic : public CChartStyleLogic
{
public:
    /// One curve: its range; otherwise 0 and 0.
    void RefreshControls() override;

    /// A minimum typed and left (nullopt: the text is no number, message 61713). When it is
    /// what the field showed, nothing happens. When a selected curve's maximum lies below it,
    /// warning 40136 and no curve changes (false: the field keeps the focus). Otherwise every
    /// selected curve takes it.
    bool CommitMin(std::optional<double> aValue);
    /// The same for a maximum: refused when a selected curve's minimum lies above it.
    bool CommitMax(std::optional<double> aValue);

    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }

private:
    std::vector<C2DFunction*> selectedFunctions() const;
    /// CommitMin (aMinimum) or CommitMax.
    bool commitBound(std::optional<double> aValue, bool aMinimum);

    double m_min = 0.0;
    double m_max = 0.0;
};
