#include "results/contourviews.h"

#include "app/core/appsettings.h"
#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/wx/plotcanvas.h"
#include "contour/plot/wx/plotpictureoutput.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "results/core/contourpanes.h"
#include "results/graphresultview.h"
#include "ui/draw/wxtext.h"

#include <wx/gdicmn.h>
#include <wx/docmdi.h>

#include <cmath>
#include <utility>

using namespace ContourSpace;

wxIMPLEMENT_ABSTRACT_CLASS(CContourResultView, ContourSpace::CContourView);
wxIMPLEMENT_DYNAMIC_CLASS(CMechanicalView, CContourResultView);
wxIMPLEMENT_DYNAMIC_CLASS(CStructureView, CContourResultView);

namespace
{
/// "Arial" of the central European set, aPoints high on the screen.
LOGFONT paneFont(int aPoints, int aWeight)
{
    LOGFONT font;
    font.lfHeight = -static_cast<int>(std::lround(aPoints * wxGetDisplayPPI().y / 72.0));
    font.lfWeight = aWeight;
    font.lfCharSet = EASTEUROPE_CHARSET;
    SetFaceName(font, u"Arial");
    return font;
}
} // namespace

CContourResultView::CContourResultView()
{
    SetManager(std::make_unique<CContourManagerEx>(this));
}

std::optional<SReportRun> CContourResultView::ReportRun() const
{
    if (!m_record || !m_body)
        return std::nullopt;
    SReportRun run;
    run.body = *m_body;
    // The shape shares its record's life: the report draws its picture at once.
    run.shape = std::shared_ptr<const CShape3153>(m_record, &m_record->shape);
    return run;
}

CDurenoxDoc* CContourResultView::Document() const
{
    auto* doc = wxDynamicCast(GetDocument(), CDurenoxWxDoc);
    return doc ? doc->Document() : nullptr;
}

void CContourResultView::InitialUpdate()
{
    Plot().document = Document();
    if (CPlotCanvas* canvas = GetCanvas())
        canvas->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& aEvent) {
            aEvent.Skip();
            UpdateStatusText();
        });
    UpdateContours(true);
}

void CContourResultView::UpdateContours(bool aRebuild)
{
    const CDurenoxDoc* doc = Document();
    Plot().EnableInteraction(!doc || !doc->pointPickMode);
    if (aRebuild)
        BuildContourModel();
    else
        Plot().Invalidate(true);
}

void CContourResultView::PickingEnded()
{
    for (wxWindow* w = GetFrame(); w; w = w->GetParent())
        if (auto* frame = wxDynamicCast(w, wxDocMDIChildFrame))
        {
            frame->Activate();
            // The point's window was the current view: a tab that stayed active gets no
            // activation of its own, so its view takes the project's commands again here.
            if (wxView* view = frame->GetView())
                view->Activate(true);
            return;
        }
}

void CContourResultView::UpdateStatusText()
{
    const CDurenoxDoc* doc = Document();
    ShowFocusHint(FocusHintView::Contour, doc && doc->pointPickMode);
}

bool CContourResultView::SaveContourPicture(const std::filesystem::path& aPath)
{
    if (!GetCanvas())
        return false;
    const wxSize  size = GetCanvas()->GetClientSize();
    CPlotPicture  picture;
    return Plot().RenderToBitmap(size.x, size.y, picture) &&
           CWxPlotPictureOutput().SavePicture(picture, aPath, EPlotFileType::Png, 90);
}

void CContourResultView::showModel(SPaneModel aPane, const CString& aTitle, const CString& aSubtitle,
                                   const CString& aScaleTitle)
{
    if (!aPane.model)
        aPane.model = std::make_unique<CFEMModel>();
    if (m_keepView)
        aPane.model->showAll = 0;
    SetModel(std::move(aPane.model), nullptr, nullptr);
    CContourManager& plot = Plot();
    plot.UpdateScale();
    plot.SetTitleText(aTitle);
    plot.SetCommentText(aSubtitle);
    plot.SetScaleTitle(aScaleTitle);
    plot.SetTitleFont(paneFont(10, FW_BOLD));
    plot.SetCommentFont(paneFont(10, FW_NORMAL));
    plot.SetScaleTitleFont(paneFont(10, FW_BOLD));
    plot.SetScaleLevelFont(paneFont(8, FW_NORMAL));
    plot.ShowTitle(true);
}

void CContourResultView::rebuildKeepingView()
{
    m_keepView = true;
    BuildContourModel();
    m_keepView = false;
}

// --- property pane ------------------------------------------------------------------------------------

CMechanicalView::CMechanicalView() = default;
CMechanicalView::~CMechanicalView() = default;

void CMechanicalView::Setup(int aCode, bool aMeans, std::unique_ptr<CSampleCircle> aSample)
{
    m_code = aCode;
    m_means = aMeans;
    m_sample = std::move(aSample);
    // The sample is outlined only where its means are shown.
    Plot().SetCallback(m_means && m_sample, m_sample.get());
}

void CMechanicalView::BuildContourModel()
{
    const C2DFEMProject25* record = GetRecord();
    if (!record)
        return;
    const SDisplayUnits units = CurrentDisplayUnits();
    const int           unit = units.stress;
    m_units.Built();
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(record->nodes.GetSize()));
    for (int i = 0; i < record->nodes.GetSize(); ++i)
        values.push_back(QuantityNodeValue(*record->nodes[i], m_code));
    std::function<double(double)> toShown;
    if (!IsHardnessQuantity(m_code))
        toShown = [unit](double aMPa) { return ConvertStressToDisplay(aMPa, unit); };
    SPaneModel pane = BuildPaneModel(*record, values, toShown);
    // A new model keeps the plot's text windows: the last mean goes first.
    if (m_meanLabel != 0)
        Plot().DeleteObjectById(std::exchange(m_meanLabel, 0));
    const bool labelled = m_means && pane.anyValid;
    showModel(std::move(pane), QuantityTitle(m_code), QuantitySubtitle(*record, m_code, units.temperature),
              QuantityScaleTitle(m_code, unit));
    if (!labelled)
        return;

    const SMeanLabel mean = PaneMeanLabel(*record, m_sample.get(), m_code, unit);
    auto             label = std::make_unique<CTextLabel>();
    LOGFONT          font;
    font.lfHeight = -12;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = EASTEUROPE_CHARSET;
    SetFaceName(font, u"Arial");
    label->AddRow(mean.text, 0, font);
    label->SetFlags(0);
    m_meanOffsetX = mean.offsetX;
    m_meanLabel = Plot().AddPageObject(std::move(label));
    if (!m_sizeBound && GetCanvas())
    {
        m_sizeBound = true;
        GetCanvas()->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
            aEvent.Skip();
            placeMeanLabel();
        });
    }
    placeMeanLabel();
}

void CMechanicalView::OnUpdate(wxView* aSender, wxObject* aHint)
{
    CContourResultView::OnUpdate(aSender, aHint);
    const C2DFEMProject25* record = GetRecord();
    if (wxDynamicCast(aHint, CValidityHint) || !record)
        return;
    const unsigned changed = m_units.Changed(QuantityUnitUses(m_code));
    if (changed & kShowsStress)
        rebuildKeepingView();
    else if (changed & kShowsTemperature)
    {
        m_units.Built();
        Plot().SetCommentText(QuantitySubtitle(*record, m_code, CurrentDisplayUnits().temperature));
        Plot().Invalidate(true);
    }
}

void CMechanicalView::placeMeanLabel()
{
    // The pane gets its size after the window is shown, and again with every sash move.
    auto* label = dynamic_cast<CTextLabel*>(Plot().FindTextWindowById(m_meanLabel));
    if (!label || !GetCanvas())
        return;
    const wxSize size = GetCanvas()->GetClientSize();
    label->SetPosition(size.x - m_meanOffsetX, size.y - 20);
    // A text wider than its offset moves left into the pane.
    label->Measure(Plot().GetMeasureDC());
    label->KeepInside();
}

// --- structure pane -----------------------------------------------------------------------------------

void CStructureView::BuildContourModel()
{
    const C2DFEMProject25* record = GetRecord();
    if (!record)
        return;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(record->nodes.GetSize()));
    for (int i = 0; i < record->nodes.GetSize(); ++i)
        values.push_back(PhaseNodeValue(*record->nodes[i], m_phase));
    showModel(BuildPaneModel(*record, values), PhaseTitle(m_phase), CString(), CString(L"%"));
}

void DropPickedPointsOfContourViews(CDurenoxWxDoc& aDoc)
{
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* pane = wxDynamicCast(view, CContourResultView))
        {
            pane->UpdateContours(false);
            if (pane->GetFrame() && pane->GetFrame()->HasFocus())
                pane->UpdateStatusText();
        }
}

void ActivateFirstContourView(CDurenoxWxDoc& aDoc)
{
    // The user may have gone to another project meanwhile: its tab stays in front.
    const CMainFrame* main = MainFrame();
    if (!main || main->ActiveProject() != &aDoc)
        return;
    // A pane whose window is closing has no frame any more; the next one takes over.
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* pane = wxDynamicCast(view, CContourResultView); pane && pane->GetFrame())
        {
            pane->PickingEnded();
            return;
        }
}
