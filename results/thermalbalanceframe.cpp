#include "results/thermalbalanceframe.h"

#include "app/durenoxwxdoc.h"
#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "results/resultwindows.h"
#include "results/thermalbalanceviews.h"

#include <wx/splitter.h>

namespace
{
constexpr std::uint32_t kBalanceTitle = 3571;  // "Tepelná bilance"

/// A pane window of aSplitter whose view aView fills it.
wxWindow* newPane(wxWindow* aSplitter, wxView& aView, CDurenoxWxDoc& aDoc)
{
    auto* pane = new wxWindow(aSplitter, wxID_ANY);
    aView.SetDocument(&aDoc);
    aView.SetFrame(pane);
    return pane;
}

wxSplitterWindow* newSplitter(wxWindow* aParent)
{
    auto* splitter = new wxSplitterWindow(aParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D);
    splitter->SetMinimumPaneSize(20);
    return splitter;
}
} // namespace

CThermalBalanceFrame::CThermalBalanceFrame(CDurenoxWxDoc& aDoc, CThermalWorkView* aWorkView, const C2DFEMProject25& aRecord)
    : CChildFrame(&aDoc, aWorkView, MainFrame()), m_record(aRecord), m_choices(InitialBalanceChoices(aRecord)),
      m_work(aWorkView)
{
    SetTitleIds(kBalanceTitle, 0);
}

CThermalBalanceFrame::~CThermalBalanceFrame()
{
    DeletePaneViews({m_overview, m_medium, m_settings});
}

CThermalBalanceFrame* CThermalBalanceFrame::Open(CDurenoxWxDoc& aDoc, const C2DFEMProject25& aRecord)
{
    if (!MainFrame())
        return nullptr;
    auto* work = new CThermalWorkView;
    work->SetDocument(&aDoc);
    auto* frame = new CThermalBalanceFrame(aDoc, work, aRecord);
    if (!frame->createPanes(aDoc))
    {
        frame->DeleteViews();
        return nullptr;
    }
    frame->Show();
    frame->Activate();
    frame->UpdateAll();
    return frame;
}

bool CThermalBalanceFrame::createPanes(CDurenoxWxDoc& aDoc)
{
    // Two rows, each split in two columns, in the proportions 2/3 : 1/3 of the height and
    // 5/9 : 4/9 of the width; the sashes keep them when the window is resized.
    auto* rows = newSplitter(this);
    auto* top = newSplitter(rows);
    auto* bottom = newSplitter(rows);
    auto* overview = new CViewTempOverview;
    auto* medium = new CMediumTemperatureView;
    auto* settings = new CViewBalanceSettings;
    m_overview = overview;
    m_medium = medium;
    m_settings = settings;
    top->SplitVertically(newPane(top, *WorkView(), aDoc), newPane(top, *overview, aDoc));
    bottom->SplitVertically(newPane(bottom, *medium, aDoc), newPane(bottom, *settings, aDoc));
    rows->SplitHorizontally(top, bottom);
    for (wxSplitterWindow* splitter : {top, bottom})
        splitter->SetSashGravity(5.0 / 9.0);
    rows->SetSashGravity(2.0 / 3.0);
    // The tab gets its size from the main window later: the sashes are placed once it has one.
    rows->Bind(wxEVT_SIZE, [this, rows, top, bottom, placed = false](wxSizeEvent& aEvent) mutable {
        aEvent.Skip();
        const wxSize size = aEvent.GetSize();
        if (placed || size.x < 100 || size.y < 100)
            return;
        placed = true;
        // After the splitter's own handling, which moves the sashes by their gravity.
        // The tables' column widths follow their panes' widths at that time.
        rows->CallAfter([this, rows, top, bottom] {
            const wxSize area = rows->GetClientSize();
            rows->SetSashPosition(area.y / 3 * 2);
            top->SetSashPosition(area.x / 9 * 5 - 2);
            bottom->SetSashPosition(area.x / 9 * 5 - 2);
            UpdateAll();
        });
    });
    rows->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, [this, rows](wxSizeEvent& aEvent) {
        rows->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
        aEvent.Skip();
    });

    // The views come last: each makes its window over its pane's present size.
    if (!WorkView()->OnCreate(&aDoc, 0) || !medium->OnCreate(&aDoc, 0) || !overview->OnCreate(&aDoc, 0) ||
        !settings->OnCreate(&aDoc, 0))
        return false;
    overview->CreateBalanceGrid(100);
    settings->CreateBalanceGrid(101);
    return overview->GetGrid() && settings->GetGrid() && WorkView()->GetCanvas() && medium->GetCanvas();
}

CThermalBalanceFrame* CThermalBalanceFrame::GetOwnerFrame(wxWindow* aPane)
{
    for (wxWindow* w = aPane; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CThermalBalanceFrame*>(w))
            return frame;
    return nullptr;
}

void CThermalBalanceFrame::UpdateAll()
{
    // One repaint for all four panes once they are rebuilt.
    Freeze();
    if (OverviewView())
        OverviewView()->Fill();
    if (WorkView())
        WorkView()->ShowGraph();
    if (MediumView())
        MediumView()->ShowGraph();
    if (SettingsView())
        SettingsView()->Fill();
    Thaw();
}

void CThermalBalanceFrame::DeleteViews()
{
    for (wxWeakRef<wxView>* pane : {&m_overview, &m_medium, &m_settings})
        delete pane->get();
    delete m_work.get();
}

CThermalWorkView* CThermalBalanceFrame::WorkView() const
{
    return wxDynamicCast(m_work.get(), CThermalWorkView);
}

CViewTempOverview* CThermalBalanceFrame::OverviewView() const
{
    return wxDynamicCast(m_overview.get(), CViewTempOverview);
}

CMediumTemperatureView* CThermalBalanceFrame::MediumView() const
{
    return wxDynamicCast(m_medium.get(), CMediumTemperatureView);
}

CViewBalanceSettings* CThermalBalanceFrame::SettingsView() const
{
    return wxDynamicCast(m_settings.get(), CViewBalanceSettings);
}
