// The project windows of the property and structure contours: a grid of panes in nested
// splitters, each pane a contour view over the window's record. The report reads the grid
// (rows, columns, GetPane) and each pane's plot.
#pragma once

#include "app/childframe.h"
#include "results/core/contourpanes.h"

#include <wx/weakref.h>

#include <filesystem>
#include <vector>

class CContourResultView;
class CDurenoxWxDoc;
class CMechanicalView;
struct SMechanicalFrameData;
struct SStructureFrameData;
class wxSplitterWindow;

class CContourPaneFrame : public CChildFrame
{
public:
    /// The pane views the document has not deleted yet go soon after the frame.
    ~CContourPaneFrame() override;

    /// The frame that holds aPane (a pane or any window inside one); null outside such frames.
    static CContourPaneFrame* GetOwnerFrame(wxWindow* aPane);

    int GetRowCount() const { return m_grid.rows; }
    int GetColumnCount() const { return m_grid.columns; }
    /// The pane window at (aRow, aColumn); null outside the grid.
    wxWindow*           GetPane(int aRow, int aColumn) const;
    CContourResultView* GetPaneView(int aRow, int aColumn) const;
    /// Every pane view in row order.
    std::vector<CContourResultView*> PaneViews() const;

    /// Deletes the pane views; the first one takes the frame along.
    void DeleteViews();

protected:
    /// aViews: one per pane of aGrid in row order, the first the frame's own view.
    CContourPaneFrame(CDurenoxWxDoc& aDoc, std::vector<CContourResultView*> aViews, const SPaneGrid& aGrid,
                      std::uint32_t aTitleId, const CString& aSuffix);
    /// Splitters, panes and the views' plots; then the first pane is active and the window
    /// shown. False (the frame goes with its views) when a view cannot make its plot window.
    bool open();

private:
    /// A line of aCount windows made by aMake along aVertical splits (side by side) or stacked.
    wxWindow* line(wxWindow* aParent, int aCount, bool aSideBySide, const std::function<wxWindow*(wxWindow*, int)>& aMake);
    /// Every splitter gives its panes equal parts of its extent.
    void layoutSashes();
    void onClose(wxCloseEvent& aEvent);

    struct SSplit
    {
        wxSplitterWindow* splitter;
        int               panes;  ///< windows along the line from this splitter on
    };

    SPaneGrid                             m_grid;
    std::vector<wxWeakRef<wxView>>        m_views;  ///< the first owned by the framework, the others here
    std::vector<wxWindow*>                m_panes;  ///< child windows, row order
    std::vector<SSplit>                   m_splits;
    wxWindow*                             m_root = nullptr;  ///< child window
};

class CMechanicalFrame : public CContourPaneFrame
{
public:
    /// A property window of aData's record; on a rail its sample comes from the profile files
    /// in aDataFolder. Null when the record has nothing the options ask for.
    static CMechanicalFrame* Open(CDurenoxWxDoc& aDoc, const SMechanicalFrameData& aData,
                                  const std::filesystem::path& aDataFolder);
    /// The hardness panes take scale aScale (0 HV … 3 HSH) and are built again; the strength
    /// panes stay.
    void SetQuantity(int aScale);

private:
    using CContourPaneFrame::CContourPaneFrame;
};

class CStructureFrame : public CContourPaneFrame
{
public:
    /// A structure window of aData's phases (1 to 5); null for none or more.
    static CStructureFrame* Open(CDurenoxWxDoc& aDoc, const SStructureFrameData& aData);

private:
    using CContourPaneFrame::CContourPaneFrame;
};
