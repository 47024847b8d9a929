#include "results/contourframes.h"

#include "app/durenoxwxdoc.h"
#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "project/resultwindows.h"
#include "results/contourviews.h"
#include "results/resultwindows.h"

#include <wx/app.h>
#include <wx/splitter.h>

namespace
{
constexpr std::uint32_t kMechanicalTitle = 3334;  // "Mechanické vlastnosti -"
constexpr std::uint32_t kStructureTitle = 3330;   // "Strukturní podíly -"
} // namespace

CContourPaneFrame::CContourPaneFrame(CDurenoxWxDoc& aDoc, std::vector<CContourResultView*> aViews,
                                     const SPaneGrid& aGrid, std::uint32_t aTitleId, const CString& aSuffix)
    : CChildFrame(&aDoc, aViews.front(), MainFrame()), m_grid(aGrid)
{
    for (CContourResultView* view : aViews)
    {
        view->SetDocument(&aDoc);
        m_views.emplace_back(view);
    }
    SetTitleIds(aTitleId, 0);
    SetTitleSuffix(aSuffix);
    Bind(wxEVT_CLOSE_WINDOW, &CContourPaneFrame::onClose, this);
}

CContourPaneFrame::~CContourPaneFrame()
{
    // The first view is the framework's: it takes the frame along.
    DeletePaneViews({m_views.begin() + (m_views.empty() ? 0 : 1), m_views.end()});
}

CContourPaneFrame* CContourPaneFrame::GetOwnerFrame(wxWindow* aPane)
{
    for (wxWindow* w = aPane; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CContourPaneFrame*>(w))
            return frame;
    return nullptr;
}

wxWindow* CContourPaneFrame::GetPane(int aRow, int aColumn) const
{
    if (aRow < 0 || aRow >= m_grid.rows || aColumn < 0 || aColumn >= m_grid.columns)
        return nullptr;
    return m_panes[static_cast<std::size_t>(aRow * m_grid.columns + aColumn)];
}

CContourResultView* CContourPaneFrame::GetPaneView(int aRow, int aColumn) const
{
    if (aRow < 0 || aRow >= m_grid.rows || aColumn < 0 || aColumn >= m_grid.columns)
        return nullptr;
    return wxDynamicCast(m_views[static_cast<std::size_t>(aRow * m_grid.columns + aColumn)].get(), CContourResultView);
}

std::vector<CContourResultView*> CContourPaneFrame::PaneViews() const
{
    std::vector<CContourResultView*> views;
    for (const wxWeakRef<wxView>& view : m_views)
        if (auto* pane = wxDynamicCast(view.get(), CContourResultView))
            views.push_back(pane);
    return views;
}

void CContourPaneFrame::DeleteViews()
{
    for (std::size_t i = m_views.size(); i-- > 1;)
        delete m_views[i].get();
    delete m_views.front().get();
}

wxWindow* CContourPaneFrame::line(wxWindow* aParent, int aCount, bool aSideBySide,
                                  const std::function<wxWindow*(wxWindow*, int)>& aMake)
{
    // A chain of splitters: the first window, then the rest of the line in the next splitter.
    std::function<wxWindow*(wxWindow*, int)> from = [&](wxWindow* aHolder, int aFirst) -> wxWindow* {
        if (aFirst == aCount - 1)
            return aMake(aHolder, aFirst);
        auto* splitter = new wxSplitterWindow(aHolder, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              wxSP_LIVE_UPDATE | wxSP_3D);
        splitter->SetMinimumPaneSize(10);
        splitter->SetSashGravity(1.0 / (aCount - aFirst));
        wxWindow* first = aMake(splitter, aFirst);
        wxWindow* rest = from(splitter, aFirst + 1);
        if (aSideBySide)
            splitter->SplitVertically(first, rest);
        else
            splitter->SplitHorizontally(first, rest);
        m_splits.push_back({splitter, aCount - aFirst});
        return splitter;
    };
    return from(aParent, 0);
}

void CContourPaneFrame::layoutSashes()
{
    // Outer splitters first: they size the inner ones (which were made first).
    for (auto it = m_splits.rbegin(); it != m_splits.rend(); ++it)
    {
        const SSplit& split = *it;
        const wxSize size = split.splitter->GetClientSize();
        const bool   sideBySide = split.splitter->GetSplitMode() == wxSPLIT_VERTICAL;
        const int    extent = sideBySide ? size.x : size.y;
        split.splitter->SetSashPosition(std::max(10, extent / split.panes));
    }
}

bool CContourPaneFrame::open()
{
    m_panes.assign(static_cast<std::size_t>(m_grid.rows * m_grid.columns), nullptr);
    auto pane = [this](wxWindow* aParent, int aRow, int aColumn) {
        auto* window = new wxWindow(aParent, wxID_ANY);
        const std::size_t i = static_cast<std::size_t>(aRow * m_grid.columns + aColumn);
        m_panes[i] = window;
        m_views[i]->SetFrame(window);
        return window;
    };
    // Rows stacked, the panes of a row side by side.
    m_root = line(this, m_grid.rows, false, [&](wxWindow* aRowParent, int aRow) {
        return line(aRowParent, m_grid.columns, true,
                    [&](wxWindow* aParent, int aColumn) { return pane(aParent, aRow, aColumn); });
    });
    m_root->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        m_root->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
        // After the splitters' own handling, which moves the sashes by their gravity.
        CallAfter([this] { layoutSashes(); });
        aEvent.Skip();
    });
    layoutSashes();

    // The views come last: each makes its plot window over its pane's present size.
    for (CContourResultView* view : PaneViews())
        if (!view->OnCreate(GetDocument(), 0) || !view->GetCanvas())
            return false;
    Show();
    Activate();
    for (CContourResultView* view : PaneViews())
        view->InitialUpdate();
    return true;
}

void CContourPaneFrame::onClose(wxCloseEvent& aEvent)
{
    // The picked point belongs to the contour windows: picking ends with them.
    if (auto* doc = wxDynamicCast(GetDocument(), CDurenoxWxDoc); doc && doc->Document())
    {
        CDurenoxDoc& data = *doc->Document();
        data.pointPickMode = data.pointPicked = 0;
        if (IResultWindows* windows = data.GetResultWindows(); windows && windows->IsOpen(ResultViewKind::BodyPoint))
            windows->Close(ResultViewKind::BodyPoint);
    }
    aEvent.Skip();
}

// --- property window ------------------------------------------------------------------------------------

CMechanicalFrame* CMechanicalFrame::Open(CDurenoxWxDoc& aDoc, const SMechanicalFrameData& aData,
                                         const std::filesystem::path& aDataFolder)
{
    const std::shared_ptr<const C2DFEMProject25>& record = aData.record;
    if (!record || !MainFrame())
        return nullptr;
    const bool      means = aData.secondChoice != 0;
    const SPaneGrid grid = MechanicalPaneGrid(aData.firstChoice, record->hasQuenchResults != 0,
                                              record->hasTemperResults != 0, aData.wide, aData.quenchQuantity,
                                              aData.temperQuantity);
    if (grid.IsEmpty())
        return nullptr;
    // Each stage's panes label the sample's mean of that stage.
    const std::unique_ptr<CSampleCircle> quenchedSample = EvaluateRailSample(*record, aDataFolder);
    const std::unique_ptr<CSampleCircle> temperedSample =
        record->hasTemperResults ? EvaluateRailSample(*record, aDataFolder, true) : nullptr;
    // The quenched panes' means read the quenched values: their copy has no tempering results.
    std::shared_ptr<const C2DFEMProject25> quenched = record;
    if (record->hasTemperResults)
    {
        auto copy = std::make_shared<C2DFEMProject25>(*record);
        copy->hasTemperResults = 0;
        quenched = std::move(copy);
    }
    std::vector<CContourResultView*> views;
    const auto                       body = std::make_shared<const SReportBody>(aData.body);
    for (int code : grid.codes)
    {
        auto* view = new CMechanicalView;
        view->SetRecord(IsTemperQuantity(code) ? record : quenched, body);
        const CSampleCircle* sample = IsTemperQuantity(code) ? temperedSample.get() : quenchedSample.get();
        view->Setup(code, means, sample ? std::make_unique<CSampleCircle>(*sample) : nullptr);
        views.push_back(view);
    }
    auto* frame = new CMechanicalFrame(aDoc, views, grid, kMechanicalTitle, record->name);
    if (!frame->open())
    {
        frame->DeleteViews();
        return nullptr;
    }
    return frame;
}

void CMechanicalFrame::SetQuantity(int aScale)
{
    for (CContourResultView* view : PaneViews())
        if (auto* pane = wxDynamicCast(view, CMechanicalView); pane && IsHardnessQuantity(pane->GetQuantity()))
        {
            pane->SetQuantity(HardnessQuantity(aScale, IsTemperQuantity(pane->GetQuantity())));
            pane->UpdateContours(true);
        }
    if (wxWindow* first = GetPane(0, 0))
        first->SetFocus();
}

// --- structure window -----------------------------------------------------------------------------------

CStructureFrame* CStructureFrame::Open(CDurenoxWxDoc& aDoc, const SStructureFrameData& aData)
{
    const SPaneGrid grid = StructurePaneGrid(aData.phases, aData.wide);
    if (!aData.record || grid.IsEmpty() || !MainFrame())
        return nullptr;
    std::vector<CContourResultView*> views;
    const auto                       body = std::make_shared<const SReportBody>(aData.body);
    for (int phase : grid.codes)
    {
        auto* view = new CStructureView;
        view->SetRecord(aData.record, body);
        view->SetPhase(phase);
        views.push_back(view);
    }
    auto* frame = new CStructureFrame(aDoc, views, grid, kStructureTitle, aData.record->name);
    if (!frame->open())
    {
        frame->DeleteViews();
        return nullptr;
    }
    return frame;
}
