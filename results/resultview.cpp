#include "results/resultview.h"

#include "app/durenoxwxdoc.h"
#include "app/rootview.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "project/document.h"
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
    // Without its curve (deleted meanwhile) the results belong to no curve of the project.
    if (m_highlighted < 0)
        while (page->GetLabelCount() > 0)
            page->RemoveLabel(0);
    else
        RebuildResultPage(*page, *doc, m_highlighted);
    if (aActivate)
        if (auto* frame = wxDynamicCast(GetFrame(), wxMDIChildFrame))
            frame->Activate();
}

void CResultView::ShowQuenchResults()
{
    CDurenoxDoc* doc = document();
    const int    curve = doc ? doc->config.currentCoolingCurve : -1;
    if (GetManager() && curve >= 0 && curve < doc->curves.GetSize())
        ::ShowQuenchResults(*GetManager(), *doc, *doc->curves[curve], m_highlighted, doc->temperResult != 0);
}

void CResultView::ShowTemperingRegime()
{
    CDurenoxDoc* doc = document();
    const int    curve = doc ? doc->config.currentCoolingCurve : -1;
    if (GetManager() && curve >= 0 && curve < doc->curves.GetSize())
        ::ShowTemperingRegime(*GetManager(), *doc, *doc->curves[curve]);
}

void CResultView::ShowTemperingCurves()
{
    CDurenoxDoc* doc = document();
    const int    curve = doc ? doc->config.currentCoolingCurve : -1;
    if (GetManager() && curve >= 0 && curve < doc->curves.GetSize())
        ::ShowTemperingCurves(*GetManager(), *doc, *doc->curves[curve]);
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
        Rebuild(false);
    }
    else if (aOldIndex >= 0 && aOldIndex < m_highlighted)
        --m_highlighted;
}
