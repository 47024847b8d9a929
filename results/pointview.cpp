#include "results/pointview.h"

#include "app/childframe.h"
#include "app/core/shellrules.h"
#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "metallurgy/model/metalurg.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "results/contourviews.h"
#include "results/core/resultpanels.h"
#include "ui/draw/wxtext.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/weakref.h>

wxIMPLEMENT_DYNAMIC_CLASS(CBodyPointResultView, CGraphResultView);

namespace
{
constexpr std::uint32_t kPointTitle = 311;  // "Výsledky tepelného zpracování ve vybraném bodě"

/// The point's window: a frame of normal size over the main window with the project's title
/// rule and the close of every project window; a key pressed anywhere in it closes it.
class CPointResultFrame : public wxDocChildFrame
{
public:
    CPointResultFrame(wxDocument* aDoc, wxView* aView, wxFrame* aParent)
        : wxDocChildFrame(aDoc, aView, aParent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(1000, 700),
                          wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT)
    {
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent&) { CallAfter([this] { Close(); }); });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& aEvent) { CloseProjectWindow(*this, aEvent); });
    }

    void UpdateTitle()
    {
        wxDocument* doc = GetDocument();
        const auto* view = dynamic_cast<const IResultView*>(GetView());
        if (!doc || !view)
            return;
        const std::optional<CString> body = view->TitleBodyName();
        SetTitle(ToWx(ProjectWindowTitle(FromWx(doc->GetUserReadableName()),
                                         ProjectViewTitle(kPointTitle, body ? &*body : nullptr), CString())));
    }
};
} // namespace

CBodyPointResultView::CBodyPointResultView() = default;

CBodyPointResultView::~CBodyPointResultView()
{
    // The document is still there while its views go.
    if (CDurenoxDoc* doc = document())
    {
        doc->pointPickMode = doc->pointPicked = 0;
        if (IResultWindows* windows = doc->GetResultWindows())
            windows->DropPickedPoints();
    }
    // This window was the project's current view, and the main window's active tab gets no
    // activation of its own when it goes: the first contour window takes the project's
    // commands again (its point tool among them) once this window is gone, unless the project
    // has gone too.
    if (auto* doc = wxDynamicCast(GetDocument(), CDurenoxWxDoc); doc && wxTheApp)
        wxTheApp->CallAfter([project = wxWeakRef<CDurenoxWxDoc>(doc)] {
            if (project)
                ActivateFirstContourView(*project);
        });
}

CDurenoxDoc* CBodyPointResultView::document() const
{
    auto* doc = wxDynamicCast(GetDocument(), CDurenoxWxDoc);
    return doc ? doc->Document() : nullptr;
}

std::optional<CString> CBodyPointResultView::TitleBodyName() const
{
    return m_record ? std::optional<CString>(m_record->name) : std::nullopt;
}

CBodyPointResultView* CBodyPointResultView::Open(CDurenoxWxDoc& aDoc)
{
    CMainFrame* parent = MainFrame();
    if (!parent)
        return nullptr;
    auto* view = new CBodyPointResultView;
    view->SetDocument(&aDoc);
    auto* frame = new CPointResultFrame(&aDoc, view, parent);
    if (!view->OnCreate(&aDoc, 0))
    {
        delete view;  // takes its frame along
        return nullptr;
    }
    frame->UpdateTitle();
    frame->Show();
    return view;
}

void CBodyPointResultView::SetResult(SBodyPointResultData aData)
{
    m_warning = aData.muchAustenite;
    m_quenchDone = aData.quenchResult;
    m_temperDone = aData.temperResult;
    m_hardnessScale = aData.hardnessScale;
    // The curve's assignment keeps the target's tempering time and temperature: they are the
    // point's too.
    m_curve = aData.curve;
    m_curve.temperTime = aData.curve.temperTime;
    m_curve.temperTemperature = aData.curve.temperTemperature;
    m_metal = std::move(aData.metal);
    m_record = aData.record ? std::make_unique<C2DFEMProject25>(*aData.record) : nullptr;
    if (m_record && aData.steel)
        m_record->metalurg.Copy(*aData.steel);
    if (auto* frame = dynamic_cast<CPointResultFrame*>(GetFrame()))
        frame->UpdateTitle();
}

void CBodyPointResultView::Rebuild(bool aActivate)
{
    CLabelManager* page = GetManager();
    if (!page)
        return;
    if (m_record && m_metal)
        RebuildPointPage(*page, *m_record, *m_metal, m_curve, m_temperDone, m_hardnessScale);
    else
        while (page->GetLabelCount() > 0)
            page->RemoveLabel(0);
    if (!aActivate)
        return;
    if (auto* frame = wxDynamicCast(GetFrame(), wxTopLevelWindow))
    {
        frame->Raise();
        if (CLabelWnd* canvas = GetCanvas())
            canvas->SetFocus();
    }
}

void CBodyPointResultView::Refresh()
{
    redraw(true);
}

void CBodyPointResultView::redraw(bool aActivate)
{
    RedrawWithoutFlicker(*this, [this, aActivate] { Rebuild(aActivate); });
}

void CBodyPointResultView::OnUpdate(wxView*, wxObject* aHint)
{
    if (wxDynamicCast(aHint, CValidityHint))
        return;
    // The page is built again from the point's own copies, in the display units as they are
    // now; only a new point brings the window to the front.
    redraw(false);
    if (auto* frame = dynamic_cast<CPointResultFrame*>(GetFrame()))
        frame->UpdateTitle();
}

