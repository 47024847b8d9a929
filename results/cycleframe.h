// CCycleResultFrame: the project window "Mechanické vlastnosti pro všechny ochlazovací křivky"
// with the properties of every cooling curve: column graphs on the left (CCycleResultView, the
// frame's own view, which keeps the results), two tables on the right (CCycleResultTableView
// with the values after hardening above and after tempering below). What they show is built by
// core/cutgraphs.h.
#pragma once

#include "app/childframe.h"
#include "app/durenoxwxdoc.h"
#include "graph2d/wx/labelview.h"
#include "results/core/shownunits.h"
#include "results/graphresultview.h"
#include "project/resultwindows.h"
#include "ui/table/tableview.h"

#include <wx/weakref.h>

class CCycleResultTableView;
class CDurenoxWxDoc;
class wxSplitterWindow;

/// The three column graphs; owns the results of the last calculation.
class CCycleResultView : public CGraphResultView
{
public:
    ResultViewKind ResultKind() const override { return ResultViewKind::CycleResult; }

    /// Takes the results; the previous ones go.
    void SetData(const SCycleResultData& aData);
    /// Builds the graphs of hardness scale aScale and the strengths; the columns after
    /// tempering with aShowTempering. The window stays where it is.
    void ShowQuantity(int aScale, bool aShowTempering);
    /// Lets go of the results (the tables then show none).
    void FreeData();
    const SCycleResultData& Data() const { return m_data; }
    /// The steel the results were calculated with; none without results.
    std::optional<SReportRun> ReportRun() const override;
    /// A validity question is not the view's; after any other update the window shows its
    /// graphs and tables again when the stress unit changed, without coming to the front.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;

protected:
    void CreateLabels() override {}

private:
    SCycleResultData m_data;
    CShownUnits      m_units;

    wxDECLARE_DYNAMIC_CLASS(CCycleResultView);
};

/// One table of the cycle window: the values after hardening or after tempering, read from the
/// graph view's results (borrowed).
class CCycleResultTable : public CTableView, public IResultView
{
public:
    ResultViewKind ResultKind() const override { return ResultViewKind::CycleResultTable; }
    void SetStage(bool aTempering) { m_tempering = aTempering; }
    /// Fills the table from aData for hardness scale aScale.
    void Fill(const SCycleResultData& aData, int aScale);

private:
    bool m_tempering = false;

    wxDECLARE_DYNAMIC_CLASS(CCycleResultTable);
};

/// The table pane: the two tables over each other; without tempering results the upper one
/// takes the whole height.
class CCycleResultTableView : public wxView, public IResultView
{
public:
    ~CCycleResultTableView() override;
    ResultViewKind ResultKind() const override { return ResultViewKind::CycleResultTable; }
    void OnDraw(wxDC*) override {}

    /// Makes the splitter and both tables over the view's frame window.
    bool CreatePanes(CDurenoxWxDoc& aDoc);
    /// Refills both tables from aData for aScale and lays them out.
    void Refresh(const SCycleResultData& aData, int aScale);
    CCycleResultTable* Hardening() const;
    CCycleResultTable* Tempering() const;

private:
    wxWeakRef<wxSplitterWindow> m_splitter;
    wxWeakRef<wxView>           m_hardening;  ///< Owned: deleted with this view
    wxWeakRef<wxView>           m_tempering;  ///< Owned, as m_hardening
    wxWeakRef<wxWindow>         m_temperingPane;

    wxDECLARE_DYNAMIC_CLASS(CCycleResultTableView);
};

class CCycleResultFrame : public CChildFrame
{
public:
    /// A new cycle window of aDoc, shown; null when its views cannot be made.
    static CCycleResultFrame* Open(CDurenoxWxDoc& aDoc);
    /// The frame that holds aPane (a pane or any window inside one); null outside a cycle frame.
    static CCycleResultFrame* GetOwnerFrame(wxWindow* aPane);
    ~CCycleResultFrame() override;

    /// Both panes show the graph view's results in hardness scale aScale; the window comes to
    /// the front.
    void ShowScale(int aScale, bool aShowTempering);
    /// Both panes show the results again as they are shown, in the display units now.
    void Redraw();
    /// Deletes the table pane's views and then the graph view, which takes the frame along.
    void DeleteViews();

    CCycleResultView*      GraphView() const;
    CCycleResultTableView* TableView() const;

private:
    CCycleResultFrame(CDurenoxWxDoc& aDoc, CCycleResultView* aGraph);
    bool createPanes(CDurenoxWxDoc& aDoc);

    wxWeakRef<wxView> m_graph;  ///< Owned by the framework (its deletion closes the frame)
    wxWeakRef<wxView> m_tables; ///< Owned: deleted with the frame unless gone before
    int               m_scale = 0;             ///< the hardness scale shown
    bool              m_showTempering = false;
};
