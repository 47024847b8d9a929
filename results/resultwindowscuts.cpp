// The result windows of the point, cut and cycle views.
#include "results/resultwindows.h"

#include "app/durenoxapp.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "graph2d/wx/labelwnd.h"
#include "project/fem2d/femproject.h"
#include "results/contourviews.h"
#include "results/core/cutgraphs.h"
#include "results/cutdialogs.h"
#include "results/cutviews.h"
#include "results/cycleframe.h"
#include "results/pointview.h"

#include <set>

namespace
{
constexpr std::uint32_t kCutTitle = 320;          // "Mechanické vlastnosti napříč tělesem"
constexpr std::uint32_t kTemperatureCutTitle = 321;  // "Teplota pod povrchem"

/// The first view of aKind among aDoc's views, as a T; null when there is none.
template <class T> T* firstView(CDurenoxWxDoc& aDoc, ResultViewKind aKind)
{
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view); result && result->ResultKind() == aKind)
            if (auto* found = dynamic_cast<T*>(view))
                return found;
    return nullptr;
}

/// The open view of aKind, or a new one in a new project window titled aTitleId and aSuffix.
template <class T>
T* openView(CDurenoxWxDoc& aDoc, ResultViewKind aKind, std::uint32_t aTitleId, const CString& aSuffix)
{
    if (T* open = firstView<T>(aDoc, aKind))
        return open;
    return dynamic_cast<T*>(CreateResultFrame(aDoc, wxCLASSINFO(T), aTitleId, 0, aSuffix));
}
} // namespace

bool IsCutResultKind(ResultViewKind aKind)
{
    switch (aKind)
    {
    case ResultViewKind::BodyPoint:
    case ResultViewKind::BodyCut:
    case ResultViewKind::BodyTempCut:
    case ResultViewKind::CycleResult:
    case ResultViewKind::CycleResultTable:
    case ResultViewKind::CutPropertiesDialog:
    case ResultViewKind::TemperatureCutDialog: return true;
    default: return false;
    }
}

bool CloseCycleFrames(CDurenoxWxDoc& aDoc, ResultViewKind aKind)
{
    if (aKind != ResultViewKind::CycleResult && aKind != ResultViewKind::CycleResultTable)
        return false;
    // Either pane takes the whole window along.
    std::set<CCycleResultFrame*> frames;
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view); result && result->ResultKind() == aKind)
            if (CCycleResultFrame* frame = CCycleResultFrame::GetOwnerFrame(view->GetFrame()))
                frames.insert(frame);
    for (CCycleResultFrame* frame : frames)
        frame->DeleteViews();
    return true;
}

void ShowHardnessScaleInCutViews(CDurenoxWxDoc& aDoc, int aScale)
{
    for (wxView* view : aDoc.GetViewsVector())
    {
        if (auto* cut = wxDynamicCast(view, CBodyCutResultView); cut && cut->IsFilled())
            RedrawWithoutFlicker(*cut, [&] { cut->ShowQuantity(aScale); });
        else if (auto* temperatures = wxDynamicCast(view, CBodyTempCutResultView))
            RedrawWithoutFlicker(*temperatures, [&] { temperatures->ShowTemperatures(); });
        else if (auto* cycle = wxDynamicCast(view, CCycleResultView))
            if (CCycleResultFrame* frame = CCycleResultFrame::GetOwnerFrame(cycle->GetFrame()))
                frame->ShowScale(aScale, true);
    }
}

void CResultWindows::ShowBodyPointResult(SBodyPointResultData aData)
{
    CBodyPointResultView* view = firstView<CBodyPointResultView>(m_doc, ResultViewKind::BodyPoint);
    if (!view)
        view = CBodyPointResultView::Open(m_doc);
    if (!view)
        return;
    view->SetResult(std::move(aData));
    view->Refresh();
}

void CResultWindows::ShowCycleResults(const SCycleResultData& aData)
{
    CCycleResultView*  graph = firstView<CCycleResultView>(m_doc, ResultViewKind::CycleResult);
    CCycleResultFrame* frame = graph ? CCycleResultFrame::GetOwnerFrame(graph->GetFrame()) : CCycleResultFrame::Open(m_doc);
    if (!frame || !frame->GraphView())
        return;
    frame->GraphView()->FreeData();
    frame->GraphView()->SetData(aData);
    frame->ShowScale(aData.hardnessScale, aData.hasTemperResults);
}

void CResultWindows::ShowCutProperties(const SCutPropertiesData& aData)
{
    auto* view = openView<CBodyCutResultView>(m_doc, ResultViewKind::BodyCut, kCutTitle, CString());
    if (!view)
        return;
    view->FreeData();
    view->Fill(aData);
    RedrawWithoutFlicker(*view, [&] { view->ShowQuantity(aData.hardnessScale); });
}

void CResultWindows::ShowCutTemperatures(const SCutTemperaturesData& aData)
{
    auto* view = openView<CBodyTempCutResultView>(m_doc, ResultViewKind::BodyTempCut, kTemperatureCutTitle, aData.title);
    if (!view)
        return;
    view->FreeData();
    view->Fill(aData);
    RedrawWithoutFlicker(*view, [&] { view->ShowTemperatures(); });
}

std::optional<SCutPropertiesChoice> CResultWindows::AskCutProperties(const C2DFEMProject25& aRecord)
{
    CDlgBelowSurfaceMech dialog(MainFrame(), aRecord, aRecord.hasTemperResults != 0);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.Choice();
}

std::optional<int> CResultWindows::AskTemperatureCut(const C2DFEMProject25& aRecord)
{
    CDlgBelowSurfaceTemp dialog(MainFrame(), aRecord);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetCut();
}

void CResultWindows::DropPickedPoints()
{
    DropPickedPointsOfContourViews(m_doc);
}

std::optional<CCoolingCurve25> CResultWindows::BodyPointCurve() const
{
    const auto* view = firstView<CBodyPointResultView>(m_doc, ResultViewKind::BodyPoint);
    if (!view || !view->HasResult())
        return std::nullopt;
    return view->Curve();
}
