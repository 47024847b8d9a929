// CResultView: the transformation-diagram result of a cooling curve of the project, a graph view
// in a project window titled "Výsledky tepelného zpracování". It keeps the run it shows
// (SCurveRun), shared with the document's hand-over and never changed, so that it shows that
// run whatever the steel page or later runs do with the document's working data; what it shows
// is built by RebuildResultPage (core/resultpanels.h) in the display units of the moment.
#pragma once

#include "app/durenoxwxdoc.h"
#include "graph2d/wx/labelview.h"
#include "results/graphresultview.h"

#include <memory>

class CDurenoxDoc;
struct SCurveRun;

class CResultView : public CGraphResultView
{
public:
    CResultView() = default;
    /// The document's result flags go: choosing another curve calculates nothing any more.
    ~CResultView() override;

    ResultViewKind ResultKind() const override { return ResultViewKind::CurveResult; }

    /// A validity question (CValidityHint) is not the view's; anything else rebuilds it, and a
    /// plain refresh (no hint) also brings its window to the front.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;
    /// Builds the panels anew from the view's run; with aActivate the window comes to the front.
    void Rebuild(bool aActivate);
    /// The run the view shows from now on (null: none).
    void SetRun(std::shared_ptr<const SCurveRun> aRun) { m_run = std::move(aRun); }
    const SCurveRun* Run() const { return m_run.get(); }
    /// The run's steel and its curve's name, tempering and numbers.
    std::optional<SReportRun> ReportRun() const override;

    void ShowQuenchResults();
    void ShowTemperingRegime();
    void ShowTemperingCurves();
    /// See ::InterpolateY.
    static int InterpolateY(double aX, const std::vector<C2DPoint>& aPoints, double& aY);

    /// The project's curve drawn highlighted; −1 none.
    void SetHighlighted(int aIndex) { m_highlighted = aIndex; }
    int  GetHighlighted() const { return m_highlighted; }
    void SetWarning(bool aWarning) { m_warning = aWarning; }
    /// The curve aOldIndex was deleted: the view lets go of it and its run (and shows nothing)
    /// when it was the highlighted one, else follows its highlighted curve to its new place.
    void CurveDeleted(int aOldIndex);

protected:
    /// The page starts empty: Rebuild fills it.
    void CreateLabels() override {}

private:
    CDurenoxDoc* document() const;

    int  m_highlighted = -1;  ///< the run's curve among the project's curves
    bool m_warning = false;  ///< more than 25 % retained austenite; kept for the document
    std::shared_ptr<const SCurveRun> m_run;  ///< shared, never changed; null: nothing shown

    wxDECLARE_DYNAMIC_CLASS(CResultView);
};
