// The contour views of the results: every pane of a property or structure window is a contour
// view over its own record copy, whose plot (CContourManagerEx) picks points of the section.
// What a pane shows comes from results/core/contourpanes.h; the views only hand it to the plot.
#pragma once

#include "app/durenoxwxdoc.h"
#include "contour/plot/wx/contourview.h"
#include "results/core/contourmanagerex.h"
#include "results/core/shownunits.h"

#include <filesystem>
#include <memory>

class C2DFEMProject25;
class CDurenoxDoc;
class CSampleCircle;
struct SPaneModel;

class CContourResultView : public ContourSpace::CContourView, public IResultView, public IContourPickHost
{
public:
    /// Installs the picking plot.
    CContourResultView();

    /// The record the pane shows and what the report says of it; both shared with the other
    /// panes of its window (not changed).
    void SetRecord(std::shared_ptr<const C2DFEMProject25> aRecord, std::shared_ptr<const SReportBody> aBody = nullptr)
    {
        m_record = std::move(aRecord);
        m_body = std::move(aBody);
    }
    const C2DFEMProject25* GetRecord() const { return m_record.get(); }
    CContourManagerEx&     Plot() const { return static_cast<CContourManagerEx&>(*GetManager()); }

    /// The plot takes the document and the pane its model.
    void InitialUpdate();
    /// The plot's own mouse and keyboard tools only while the project is not picking a point;
    /// with aRebuild the model is built again.
    void UpdateContours(bool aRebuild);
    virtual void BuildContourModel() = 0;

    void ReleasePlot() override { ContourSpace::CContourView::ReleasePlot(); }
    bool SaveContourPicture(const std::filesystem::path& aPath) override;
    /// The body of the pane's record as its window was opened, with the record's shape.
    std::optional<SReportRun> ReportRun() const override;
    const C2DFEMProject25* PickRecord() const override { return m_record.get(); }
    /// The pane's window comes to the front.
    void PickingEnded() override;

    /// The project document of the view; null before the view has one.
    CDurenoxDoc* Document() const;
    /// The status-bar text of the pane: the pick hint while picking, else the menu hint.
    void UpdateStatusText();

protected:
    /// Hands aPane's model to the plot with the window's texts and fonts; a pane without a
    /// model (an unsound mesh) shows an empty plot. The plot shows the whole body, unless the
    /// model is built again for other display units: then the user's zoom stays.
    void showModel(SPaneModel aPane, const CString& aTitle, const CString& aSubtitle, const CString& aScaleTitle);
    /// BuildContourModel with the plot's zoom and pan as they are.
    void rebuildKeepingView();

private:
    std::shared_ptr<const C2DFEMProject25> m_record;
    std::shared_ptr<const SReportBody>     m_body;  ///< null: none given
    bool                                   m_keepView = false;  ///< set while rebuildKeepingView runs

    wxDECLARE_ABSTRACT_CLASS(CContourResultView);
};

/// A property pane: one quantity code (5 to 16), optionally its mean, and on a rail the sample.
class CMechanicalView : public CContourResultView
{
public:
    CMechanicalView();
    ~CMechanicalView() override;

    ResultViewKind ResultKind() const override { return ResultViewKind::Mechanical; }
    int            ContourCode() const override { return m_code; }

    /// The quantity, the mean-label switch and the rail's sample (null: none; the view keeps it
    /// and outlines it while the means are shown).
    void Setup(int aCode, bool aMeans, std::unique_ptr<CSampleCircle> aSample);
    void SetQuantity(int aCode) { m_code = aCode; }
    int  GetQuantity() const { return m_code; }
    bool ShowsMeans() const { return m_means; }
    const CSampleCircle* GetSample() const { return m_sample.get(); }

    void BuildContourModel() override;
    /// A validity question is not the pane's; after any other update a pane whose display
    /// units changed shows the new ones: a strength pane builds its model again (keeping the
    /// zoom), a tempered pane writes its subtitle again. The window does not come to the front.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;

private:
    /// The mean keeps its place at the pane's lower right corner.
    void placeMeanLabel();

    int                            m_code = 5;
    bool                           m_means = false;
    int                            m_meanLabel = 0;  ///< id of the mean's text window on the plot, 0: none
    int                            m_meanOffsetX = 0;  ///< its distance from the right edge [pixels]
    bool                           m_sizeBound = false;
    std::unique_ptr<CSampleCircle> m_sample;
    CShownUnits                    m_units;  ///< the units of the last build

    wxDECLARE_DYNAMIC_CLASS(CMechanicalView);
};

/// A structure pane: the share of one phase (0 ferrite … 4 retained austenite).
class CStructureView : public CContourResultView
{
public:
    ResultViewKind ResultKind() const override { return ResultViewKind::Structure; }
    int            ContourCode() const override { return m_phase; }

    void SetPhase(int aPhase) { m_phase = aPhase; }
    int  GetPhase() const { return m_phase; }

    void BuildContourModel() override;

private:
    int m_phase = 0;

    wxDECLARE_DYNAMIC_CLASS(CStructureView);
};

/// Every property and structure pane of aDoc lets go of the picked point: its tools follow the
/// project's pick mode and it paints again. The point-pick command and the point window call
/// it through the result windows.
void DropPickedPointsOfContourViews(CDurenoxWxDoc& aDoc);
/// The window of aDoc's first property or structure pane that still has its frame comes to
/// the front and that pane takes the project's commands (the point window that had them has
/// gone); nothing without one, nor when another project's tab is the active one.
void ActivateFirstContourView(CDurenoxWxDoc& aDoc);
