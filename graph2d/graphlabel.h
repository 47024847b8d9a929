// The graph label: one graph set shown as a label of a page, with zoom to a dragged rectangle,
// curve selection by Shift-click and Shift-drag, clicks on titles and axes, and tooltips of
// curves and axis check points. C2DLabelRoot is the base of every label that shows a graph
// set (the graph label, the legend); the set is the label's shared data and goes away with
// the last label that shows it.
//
// The rubber band of the zoom and of the selection is state (GetBandRect) that the host paints
// over the page; the tooltips run on the host's tooltip window through CToolTipLogic.
#pragma once

#include "graph2d/label.h"

#include <memory>
#include <optional>

class C2DGraphSet;
class C2DGraphSubSet;
class C2DGraph;
class CToolTipLogic;

// Commands of the graph label.
constexpr int ID_GRAPH_ZOOM_IN = 40100;
constexpr int ID_GRAPH_ZOOM_OUT = 40101;
constexpr int ID_GRAPH_ZOOM_RESET = 40102;

// Options of a graph label.
constexpr int GraphNoToolTips = 0x1;
constexpr int GraphNoSelection = 0x2;
constexpr int GraphNoMenu = 0x4;
constexpr int GraphNoZoomIn = 0x8;
constexpr int GraphNoPicking = 0x10;

/// Where the graph labels keep the font of the "2D font" settings group; installed by the
/// program, none in tests unless they install one.
class IGraphFontStore
{
public:
    virtual ~IGraphFontStore() = default;
    /// The stored font, nullopt when its height reads 0.
    virtual std::optional<LOGFONT> LoadFont() = 0;
    virtual void                   SaveFont(const LOGFONT& aFont) = 0;
};

class C2DLabelRoot : public CLabel
{
    KX_DECLARE_RUNTIME(C2DLabelRoot)

public:
    /// Shows aSet, or a new empty set.
    explicit C2DLabelRoot(CLabelManager* aManager = nullptr, C2DGraphSet* aSet = nullptr);

    void         SetData(CLabelData* aData) override;
    C2DGraphSet* GetGraphSet() const { return m_set; }

    /// The property sheet of one y axis (its axis page, its curves, the preview) on a copy of
    /// the set; OK copies the copy back. aSubSet is a subset of this label's set. True on OK.
    /// (graph2d/sheetcommands.cpp)
    bool OpenPropertySheet(C2DGraphSubSet* aSubSet, int aActivePage, int aOptions);

    /// The label part, version byte 1 and the set again (a reference to the label's data).
    void Serialize(CArchive& ar) override;

protected:
    C2DGraphSet* m_set = nullptr;  ///< the label's data
};

class C2DLabel : public C2DLabelRoot
{
    KX_DECLARE_RUNTIME(C2DLabel)

public:
    explicit C2DLabel(CLabelManager* aManager = nullptr, C2DGraphSet* aSet = nullptr);
    ~C2DLabel() override;

    void SetOptions(int aOptions) { m_options = aOptions; }
    int  GetOptions() const { return m_options; }
    bool GetUseRegistryFont() const { return m_useRegistryFont; }
    void SetUseRegistryFont(bool aOn) { m_useRegistryFont = aOn; }

    void SetActive(bool aActive, bool aRedraw) override;
    void OnInitialUpdate() override;
    void DrawBackground(CDC* aDC) override;
    void DrawContents(CDC* aDC) override;
    bool WndProc(const SLabelEvent& aEvent) override;
    void OnLabelChanged(CLabel* aSender, unsigned aCode, std::intptr_t aParam) override;
    void OnDataChanged(CLabel* aSender, unsigned aFlags, std::intptr_t aParam) override;
    bool OnCmdMsg(int aCommand) override;
    /// Whether a command of the label's menus can run now.
    bool IsCommandEnabled(int aCommand) const;

    void SetupToolTips();
    /// Tool 1: the axis check point under the cursor (client pixels); true with a text.
    bool GetCoordToolTip(CPoint aPoint, CString& aText);
    /// Tool 2: the curve under the cursor.
    bool GetGraphToolTip(CPoint aPoint, CString& aText);
    /// The tooltip window reports that its tip went away.
    void OnToolTipHidden();
    CToolTipLogic* GetToolTip() const { return m_toolTip; }

    /// Command 40109: the page's graphs into a new workbook. (graph2d/workbookexport.cpp)
    void OnExportExcel();

    bool HasLegend() const;
    void ClearHighlight();
    static void SetFontStore(IGraphFontStore* aStore) { s_fontStore = aStore; }
    void LoadFontFromRegistry();
    void SaveFontToRegistry();

    bool IsZoomMode() const { return m_zoomMode; }
    bool IsBandActive() const { return m_bandActive; }
    /// The rubber band being dragged (client pixels, normalised), nullopt when none shows.
    std::optional<CRect> GetBandRect() const;

    void Serialize(CArchive& ar) override;

protected:
    bool drawsHandles() const override;

private:
    void addStandardTools();
    void endInteraction();
    void selectionRedraw();
    void afterSelection();
    bool leftButtonDown(const SLabelEvent& aEvent);
    bool leftButtonUp(const SLabelEvent& aEvent);
    void invalidateHandles();
    void zoomChanged(bool aChanged);

    bool      m_useRegistryFont = true;
    CToolTipLogic* m_toolTip = nullptr;  ///< Not owned: the host's tooltip window
    CString   m_lastCheckPointText;
    C2DGraph* m_lastToolTipGraph = nullptr;  ///< Not owned; only compared
    bool      m_pointToolTipShown = false;
    int       m_options = 0;
    bool      m_popupOpen = false;
    bool      m_bandActive = false;
    bool      m_bandStarted = false;
    CPoint    m_bandStart{-1, -1};
    CPoint    m_bandCurrent{-1, -1};
    bool      m_zoomMode = false;
    bool      m_zoomPressed = false;
    CPoint    m_zoomStart{-1, -1};
    CPoint    m_zoomCurrent{-1, -1};
    bool      m_initialised = false;
    bool      m_reversePending = false;

    static inline IGraphFontStore* s_fontStore = nullptr;
};
