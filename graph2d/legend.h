// The legend: a label that lists the curves of a graph set (or of one of its subsets), each
// with a small sample of its drawing and its name. It takes its natural size from what it
// lists, selects curves by clicks on their names (Shift for a range, Ctrl to toggle one),
// renames a selected curve in place, replaces text in names or adds a prefix or suffix to
// them, has a font of its own or the graph's, opens the properties of a curve's y axis and
// hides itself.
//
// A legend of one y axis outlives that axis: when the set's subsets are built anew (a page's
// rebuild, an assignment from the property sheet, a set read again), it lists the subset that
// then stands at the place (upper left … lower right) its own stood at, else at its index in
// the list, else every subset of the set.
//
// The editor, the three name dialogs and the y-axis chooser are windows: the legend reaches
// them through ILegendWindows (installed by the window layer) and the sheet runner of
// graph2d/sheetcommands.h. Nothing here includes wx.
#pragma once

#include "graph2d/graphlabel.h"

#include <functional>
#include <memory>
#include <vector>

// Commands of the legend's menu 1603 (with 40103 font, 40114 properties and 40004 hide).
constexpr int ID_LEGEND_REPLACE = 40115;
constexpr int ID_LEGEND_PREFIX = 40116;
constexpr int ID_LEGEND_SUFFIX = 40117;

/// What the replace, prefix and suffix dialogs show and give back.
struct SLegendNameRequest
{
    enum class Kind { Replace, Prefix, Suffix };
    Kind    kind = Kind::Replace;
    bool    noSelection = false;  ///< no listed curve is selected: "selected curves" is disabled
    int     scope = 1;            ///< 0 the selected curves, 1 all curves
    CString find;                 ///< replace: the text searched for
    CString replace;              ///< replace: what it becomes
    bool    matchCase = true;     ///< replace: letter case counts
    CString text;                 ///< prefix or suffix
};

class C2DLegend;

/// The windows the legend opens. Installed by the program; without one the dialogs and the
/// editor do not open.
class ILegendWindows
{
public:
    virtual ~ILegendWindows() = default;
    /// The replace (dialog 1662), prefix (1663) or suffix (1664) dialog, modal; true on OK
    /// with aRequest holding what the user chose.
    virtual bool AskNames(SLegendNameRequest& aRequest) = 0;
    /// The in-place editor of a curve name over aDeviceRect (client pixels of aLegend's host)
    /// with aFont (height in device pixels) and aText selected. It calls aDone with the text
    /// when the edit is accepted (Enter or the focus leaving it); Escape ends it without a
    /// call. The editor may outlive the legend: aDone then does nothing.
    virtual void EditName(C2DLegend& aLegend, const CRect& aDeviceRect, const LOGFONT& aFont, const CString& aText,
                          std::function<void(const CString&)> aDone) = 0;
};

class C2DLegend : public C2DLabelRoot
{
    KX_DECLARE_RUNTIME(C2DLegend)

public:
    /// Lists the curves of aSubSet, or of every subset of aSet when it is null.
    explicit C2DLegend(CLabelManager* aManager = nullptr, C2DGraphSet* aSet = nullptr,
                       C2DGraphSubSet* aSubSet = nullptr);
    ~C2DLegend() override;

    /// One listed name as last drawn: the curve's serial id and its text rectangle (logical,
    /// normalised).
    struct SEntry
    {
        int   serialId = 0;
        CRect rect;
    };

    /// The subset listed, nullptr for all of them. After the set's subsets were built anew,
    /// the first call finds the one that stands where the old one stood (see above).
    C2DGraphSubSet* GetSubSet() const;
    bool            GetUseGraphFont() const { return m_useGraphFont; }
    const LOGFONT&  GetOwnFont() const { return m_ownFont; }
    double          GetGapFactor() const { return m_gapFactor; }
    const std::vector<SEntry>& GetEntries() const { return m_entries; }

    /// The curves the legend lists, subsets in order: in the legend, and visible unless the
    /// set shows hidden curves.
    std::vector<C2DGraph*> GetListedGraphs() const;
    /// The font for aDC in its logical units: the set's, or the own one (height in points).
    LOGFONT GetLegendFont(CDC* aDC);
    /// Takes aFont (height in points) as the legend's own font and redraws.
    void    SetFont(const LOGFONT& aFont);
    /// Renames curve aSerialId (nothing when it is gone) and announces the new name.
    void    SetGraphName(const CString& aText, int aSerialId);
    /// Listed entries whose curve is selected.
    int     GetSelectedCount() const;
    /// The curve whose entry holds the logical point, nullptr when none.
    C2DGraph* GraphFromPoint(const CPoint& aLogical) const;
    /// The graph label's options when the owner is one; all bits otherwise.
    int     GetOwnerOptions() const;
    /// Menu 1603 with its states.
    SLabelMenu GetMenu() const;
    bool    IsCommandEnabled(int aCommand) const;

    /// Another set (or none, when the set is deleted) lets go of the subset of the old one.
    void  SetData(CLabelData* aData) override;
    /// The listed subset leaves the set: the legend keeps where it stood, not the pointer.
    void  OnDataPartRemoving(CLabelData* aData, const CObject* aPart) override;
    CSize GetSize(CDC* aDC) override;
    void  DrawContents(CDC* aDC) override;
    bool  WndProc(const SLabelEvent& aEvent) override;
    void  OnLabelChanged(CLabel* aSender, unsigned aCode, std::intptr_t aParam) override;
    bool  OnCmdMsg(int aCommand) override;

    void OnFont();
    void OnReplace();
    void OnPrefix();
    void OnSuffix();
    void OnProperties();

    /// Replaces every aFind in aName by aReplace, searching on behind each inserted text; without
    /// aMatchCase letters compare upper-cased. Returns how many were replaced; an empty aFind
    /// replaces nothing.
    static int ReplaceInName(CString& aName, const CString& aFind, const CString& aReplace, bool aMatchCase);

    static void            SetWindows(ILegendWindows* aWindows) { s_windows = aWindows; }
    static ILegendWindows* GetWindows() { return s_windows; }
    /// The replace dialog's texts kept for the run of the program.
    static void ResetRememberedReplace();

    /// The root part; version byte 1; int32 has-subset and a reference to the subset; int32
    /// use graph font; the own font as 92 bytes; the gap factor as a double. A legend still
    /// waiting for the set's first subset is stored as a legend of all subsets.
    void Serialize(CArchive& ar) override;

private:
    struct SMetrics
    {
        int ay = 0;            ///< height of "A"
        int sampleWidth = 0;   ///< 15 mm along x
        int gap = 0;           ///< between rows
        int hgap = 0;          ///< the same length along x
        int sampleHeight = 0;
    };
    SMetrics metrics(CDC* aDC) const;
    void     selectionClick(int aHit, int aAnchor, unsigned aFlags);
    void     editName(int aHit);
    /// Curves in scope of a name command: the selected listed ones or all listed ones.
    std::vector<C2DGraph*> graphsInScope(bool aSelectedOnly, bool aEntriesOnly) const;
    void     invalidateSelf();
    void     namesChanged();
    void     addAffix(bool aPrefix);

    /// Not owned; a subset of the set, or null. Found again lazily after a rebuild (mutable).
    mutable C2DGraphSubSet* m_subset = nullptr;
    /// Set while the listed subset is gone and no successor was looked for: where it stood.
    mutable bool        m_lost = false;
    mutable int         m_lostPlace = -1;    ///< 0 … 3, −1 when it had no place
    mutable int         m_lostIndex = -1;    ///< its index in the set's list
    bool                m_useGraphFont = true;
    LOGFONT             m_ownFont{};         ///< height in points
    double              m_gapFactor = 0.125;
    std::vector<SEntry> m_entries;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  ///< editors ask it whether the legend still lives

    static inline ILegendWindows* s_windows = nullptr;
};
