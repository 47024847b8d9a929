#include "results/resultview.h"

#include "app/durenoxwxdoc.h"
#include "app/rootview.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "project/document.h"
#include "project/resultwindows.h"
#include "results/core/resultpanels.h"

#include <wx/mdi.h>

wxIMPLEMENT_DYNAMIC_CLASS(CResultView, CGraphResultView);

CResultView::~CResultView()
{
    if (CDurenoxDoc* doc = document())
        doc->quenchShown = doc->temperShown = doc->quenchResult = doc->temperResult = 0;
}

CDurenoxDoc* CResultView::document() const
{
    auto* doc = wxDynamicCast(GetDocument(), CDurenoxWxDoc);
    return doc ? doc->Document() : nullptr;
}

void CResultView::OnUpdate(wxView*, wxObject* aHint)
{
    if (wxDynamicCast(aHint, CValidityHint))
        return;
    RedrawWithoutFlicker(*this, [this, aHint] { Rebuild(aHint == nullptr); });
}

void CResultView::Rebuild(bool aActivate)
{
    CDurenoxDoc*   doc = document();
    CLabelManager* page = GetManager();
    if (!doc || !page)
        return;
    // Without its run (its curve deleted meanwhile) the view shows nothing.
    if (m_run)
    {
        // The tempering page's curve dialog reads the detail of the last tempering run.
        RebuildResultPage(*page, *m_run, doc->config.hardnessScale, doc->detailBuffer);
        doc->detailBufferScale = doc->config.hardnessScale;
    }
    else
        while (page->GetLabelCount() > 0)
            page->RemoveLabel(0);
    if (aActivate)
        if (auto* frame = wxDynamicCast(GetFrame(), wxMDIChildFrame))
            frame->Activate();
}

void CResultView::ShowQuenchResults()
{
    CDurenoxDoc* doc = document();
    if (GetManager() && doc && m_run)
        ::ShowQuenchResults(*GetManager(), *m_run, m_run->tempered);
}

void CResultView::ShowTemperingRegime()
{
    if (GetManager() && m_run)
        ::ShowTemperingRegime(*GetManager(), *m_run);
}

void CResultView::ShowTemperingCurves()
{
    CDurenoxDoc* doc = document();
    if (GetManager() && doc && m_run)
    {
        ::ShowTemperingCurves(*GetManager(), *m_run, doc->config.hardnessScale, doc->detailBuffer);
        doc->detailBufferScale = doc->config.hardnessScale;
    }
}

std::optional<SReportRun> CResultView::ReportRun() const
{
    return m_run ? std::optional<SReportRun>(m_run->ReportRun()) : std::nullopt;
}

int CResultView::InterpolateY(double aX, const std::vector<C2DPoint>& aPoints, double& aY)
{
    return ::InterpolateY(aX, aPoints, aY);
}

void CResultView::CurveDeleted(int aOldIndex)
{
    if (aOldIndex == m_highlighted)
    {
        m_highlighted = -1;
        m_run.reset();
        Rebuild(false);
    }
    else if (aOldIndex >= 0 && aOldIndex < m_highlighted)
        --m_highlighted;
}
