/*
 * Shows the results of several cooling curves in one window, with graphs on the left and the
 * tables after hardening and after tempering on the right. Open creates the graph view and the
 * frame, and createPanes nests the splitters and gives each view a pane. The graph view keeps the
 * data, while the frame keeps the scale and the tempering flag. Redraw combines them for the
 * graphs and the tables, so new values need SetData first and then ShowScale. A change of the
 * stress unit takes the same way through Redraw, which keeps graphs and tables in step.
 */
#include "results/cycleframe.h"

#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/wx/labelwnd.h"
#include "results/core/cutgraphs.h"
#include "results/resulttables.h"
#include "results/resultwindows.h"
#include "ui/table/gridctrl.h"

#include <wx/splitter.h>

wxIMPLEMENT_DYNAMIC_CLASS(CCycleResultView, CGraphResultView);
wxIMPLEMENT_DYNAMIC_CLASS(CCycleResultTable, CTableView);
wxIMPLEMENT_DYNAMIC_CLASS(CCycleResultTableView, wxView);

namespace
{
constexpr std::uint32_t kCycleTitle = 313;  // "Mechanické vlastnosti pro všechny ochlazovací křivky"

wxSplitterWindow* newSplitter(wxWindow* aParent)
{
    auto* splitter = new wxSplitterWindow(aParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D);
    // A minimum above zero also keeps the user from closing a pane by dragging the sash to the
    // edge.
    splitter->SetMinimumPaneSize(10);
    return splitter;
}

/// A pane window of aSplitter whose view aView fills it.
wxWindow* newPane(wxWindow* aSplitter, wxView& aView, CDurenoxWxDoc& aDoc)
{
    // The view's frame becomes the pane, not the project window. Document and frame are set here
    // because the OnCreate calls come later.
    auto* pane = new wxWindow(aSplitter, wxID_ANY);
    aView.SetDocument(&aDoc);
    aView.SetFrame(pane);
    return pane;
}

/// The child of aParent keeps aParent's client area.
void followSize(wxWindow* aParent, wxWindow* aChild)
{
    // Sized once now and again at each size event. Skip passes the event on, so the parent's other
    // handlers still see it.
    aChild->SetSize(wxRect(wxPoint(0, 0), aParent->GetClientSize()));
    aParent->Bind(wxEVT_SIZE, [aParent, aChild](wxSizeEvent& aEvent) {
        aChild->SetSize(wxRect(wxPoint(0, 0), aParent->GetClientSize()));
        aEvent.Skip();
    });
}
} // namespace

// --- graphs ------------------------------------------------------------------------------------------

void CCycleResultView::SetData(const SCycleResultData& aData)
{
    // Only stores the values; the page and the tables change at the next Redraw.
    m_data = aData;
}

// Draws the graphs alone and does not bring the window forward; the frame's Redraw adds the
// tables.
void CCycleResultView::ShowQuantity(int aScale, bool aShowTempering)
{
    if (!GetManager())
        return;
    ShowCycleQuantity(*GetManager(), m_data, aScale, aShowTempering);
    m_units.Built();
    if (CLabelWnd* canvas = GetCanvas())
        canvas->Refresh();
}

void CCycleResultView::OnUpdate(wxView* aSender, wxObject* aHint)
{
    CGraphResultView::OnUpdate(aSender, aHint);
    if (wxDynamicCast(aHint, CValidityHint) || !m_units.Changed(kShowsStress))
        return;
    // The graph pane's frame is a splitter pane: the project window is its owner frame.
    if (CCycleResultFrame* frame = CCycleResultFrame::GetOwnerFrame(GetFrame()))
        frame->Redraw();
}

void CCycleResultView::FreeData()
{
    m_data = SCycleResultData();
}

std::optional<SReportRun> CCycleResultView::ReportRun() const
{
    // Data without curve names count as empty. A filled run carries the steel only, with no body
    // or shape set here.
    if (m_data.names.empty())
        return std::nullopt;
    SReportRun run;
    run.steel = m_data.steel;
    return run;
}

// --- tables ------------------------------------------------------------------------------------------

void CCycleResultTable::Fill(const SCycleResultData& aData, int aScale)
{
    CGridCtrl* grid = GetGrid();
    if (!grid)
        return;
    // m_tempering is this table's own stage, not the pointer of the same name in
    // CCycleResultTableView.
    const SCycleTable table = CycleTable(aData, aScale, m_tempering);
    // Grid row 0 holds the header, hence the extra row: three result rows need a grid of four, and
    // result row 0 goes to grid row 1.
    ShapeResultTable(*grid, static_cast<int>(table.rows.size()) + 1, {5, 40, 20, 20, 20},
                     std::vector<CString>(table.header.begin(), table.header.end()), 55);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < 5; ++c)
            SetResultCell(*grid, static_cast<int>(r) + 1, c, table.rows[r][static_cast<std::size_t>(c)], kCentredCell,
                          true);
    FinishResultTable(*grid);
}

CCycleResultTableView::~CCycleResultTableView()
{
    DeletePaneViews({m_hardening, m_tempering});
}

// Needs the frame that newPane has set and returns false without one. The members are assigned
// before the steps that can fail, so the destructor can still reach both tables.
bool CCycleResultTableView::CreatePanes(CDurenoxWxDoc& aDoc)
{
    wxWindow* window = GetFrame();
    if (!window)
        return false;
    auto* splitter = newSplitter(window);
    m_splitter = splitter;
    auto* hardening = new CCycleResultTable;
    auto* tempering = new CCycleResultTable;
    // The stage is set on this table only; Fill passes it to CycleTable to choose the values.
    tempering->SetStage(true);
    m_hardening = hardening;
    m_tempering = tempering;
    wxWindow* top = newPane(splitter, *hardening, aDoc);
    m_temperingPane = newPane(splitter, *tempering, aDoc);
    splitter->SplitHorizontally(top, m_temperingPane);
    // Both tables share a change of height equally.
    splitter->SetSashGravity(0.5);
    followSize(window, splitter);
    if (!hardening->OnCreate(&aDoc, 0) || !tempering->OnCreate(&aDoc, 0))
        return false;
    hardening->CreateGrid(101);
    tempering->CreateGrid(101);
    return hardening->GetGrid() && tempering->GetGrid();
}

CCycleResultTable* CCycleResultTableView::Hardening() const
{
    return wxDynamicCast(m_hardening.get(), CCycleResultTable);
}

CCycleResultTable* CCycleResultTableView::Tempering() const
{
    return wxDynamicCast(m_tempering.get(), CCycleResultTable);
}

void CCycleResultTableView::Refresh(const SCycleResultData& aData, int aScale)
{
    wxSplitterWindow* splitter = m_splitter.get();
    if (!splitter || !Hardening() || !Tempering())
        return;
    // Without tempering results the table after hardening takes the whole pane.
    const bool tempered = HasTemperingValues(aData);
    // Unsplit hides the pane without destroying it, so the same pane can be shown and put back
    // under the remaining one. The IsSplit checks keep the splitter from being split or unsplit
    // twice.
    if (tempered && !splitter->IsSplit())
    {
        m_temperingPane->Show();
        splitter->SplitHorizontally(splitter->GetWindow1(), m_temperingPane.get());
    }
    else if (!tempered && splitter->IsSplit())
        splitter->Unsplit(m_temperingPane.get());
    // The sash returns to the middle at each refresh with tempering values, even if the user has
    // moved it: a height of 600 puts it at 300.
    if (tempered)
        splitter->SetSashPosition(splitter->GetClientSize().y / 2);
    // Both tables are filled even when the lower one is hidden, so it does not keep rows of
    // earlier data.
    Hardening()->Fill(aData, aScale);
    Tempering()->Fill(aData, aScale);
}

// --- frame -------------------------------------------------------------------------------------------

CCycleResultFrame::CCycleResultFrame(CDurenoxWxDoc& aDoc, CCycleResultView* aGraph)
    : CChildFrame(&aDoc, aGraph, MainFrame()), m_graph(aGraph)
{
    SetTitleIds(kCycleTitle, 0);
}

CCycleResultFrame::~CCycleResultFrame()
{
    DeletePaneViews({m_tables});
}

CCycleResultFrame* CCycleResultFrame::Open(CDurenoxWxDoc& aDoc)
{
    if (!MainFrame())
        return nullptr;
    auto* graph = new CCycleResultView;
    graph->SetDocument(&aDoc);
    auto* frame = new CCycleResultFrame(aDoc, graph);
    if (!frame->createPanes(aDoc))
    {
        // When a pane cannot be created, both views are deleted and the caller gets null.
        frame->DeleteViews();
        return nullptr;
    }
    // The window appears with its panes but without values, which the caller supplies through the
    // graph view.
    frame->Show();
    frame->Activate();
    return frame;
}

bool CCycleResultFrame::createPanes(CDurenoxWxDoc& aDoc)
{
    // One row of two columns, each half the width.
    auto* columns = newSplitter(this);
    auto* tables = new CCycleResultTableView;
    // Stored before anything can fail, so DeleteViews finds the table view after an incomplete
    // creation.
    m_tables = tables;
    columns->SplitVertically(newPane(columns, *GraphView(), aDoc), newPane(columns, *tables, aDoc));
    columns->SetSashGravity(0.5);
    followSize(this, columns);
    // The tab gets its size from the main window later: the sash is placed once it has one,
    // and the tables' column widths follow their panes' widths then.
    columns->Bind(wxEVT_SIZE, [this, columns, placed = false](wxSizeEvent& aEvent) mutable {
        aEvent.Skip();
        // Sizes under 100 wide are taken as not final yet. Once the sash is placed, later size
        // events leave it alone, so a position chosen by the user is not reset here.
        if (placed || aEvent.GetSize().x < 100)
            return;
        placed = true;
        // Deferred until the size event has been handled, because the splitter's own handler runs
        // after this one. A width of 1000 then puts the sash at 500. The call is queued on
        // columns, so it is dropped if that window goes first.
        columns->CallAfter([this, columns] {
            columns->SetSashPosition(columns->GetClientSize().x / 2);
            if (GraphView() && TableView())
                TableView()->Refresh(GraphView()->Data(), m_scale);
        });
    });
    // The order matters: CreatePanes comes last, and the first failure skips the rest and makes
    // Open give up.
    if (!GraphView()->OnCreate(&aDoc, 0) || !tables->OnCreate(&aDoc, 0) || !tables->CreatePanes(aDoc))
        return false;
    return GraphView()->GetCanvas() != nullptr;
}

// Starts at aPane itself and climbs through the splitters to the project window; null when aPane
// is null or lies outside a cycle window.
CCycleResultFrame* CCycleResultFrame::GetOwnerFrame(wxWindow* aPane)
{
    for (wxWindow* w = aPane; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CCycleResultFrame*>(w))
            return frame;
    return nullptr;
}

void CCycleResultFrame::ShowScale(int aScale, bool aShowTempering)
{
    // Both values are stored before Redraw, which reads them. They also serve later redraws after
    // a unit change, which do not activate the window.
    m_scale = aScale;
    m_showTempering = aShowTempering;
    Redraw();
    Activate();
}

void CCycleResultFrame::Redraw()
{
    CCycleResultView* graph = GraphView();
    if (!graph)
        return;
    // Freezing hides the steps in between while graphs and tables are rebuilt. The missing-graph
    // return stands before it, so each Freeze meets its Thaw.
    Freeze();
    graph->ShowQuantity(m_scale, m_showTempering);
    // The tables get the graph view's own data and the same scale, so both sides show the same
    // values.
    if (TableView())
        TableView()->Refresh(graph->Data(), m_scale);
    Thaw();
}

// Used when Open fails. Deleting the table view also removes its two tables through its
// destructor.
void CCycleResultFrame::DeleteViews()
{
    delete m_tables.get();
    delete m_graph.get();
}

CCycleResultView* CCycleResultFrame::GraphView() const
{
    return wxDynamicCast(m_graph.get(), CCycleResultView);
}

CCycleResultTableView* CCycleResultFrame::TableView() const
{
    return wxDynamicCast(m_tables.get(), CCycleResultTableView);
}
