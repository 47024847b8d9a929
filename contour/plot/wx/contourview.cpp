#include "contour/plot/wx/contourview.h"

#include "contour/plot/wx/contourprintout.h"
#include "contour/plot/wx/plotcanvas.h"
#include "ui/draw/wxdraw.h"

namespace ContourSpace
{

wxIMPLEMENT_CLASS(CContourView, wxView);

CContourView::CContourView() : m_plot(std::make_unique<CContourManager>()) {}

CContourView::~CContourView()
{
    if (m_sizedWindow)
        m_sizedWindow->Unbind(wxEVT_SIZE, &CContourView::onFrameSize, this);
    ReleasePlot();
    if (m_canvas)
        m_canvas->Destroy();
}

bool CContourView::OnCreate(wxDocument* aDoc, long aFlags)
{
    if (!wxView::OnCreate(aDoc, aFlags))
        return false;
    CreateCanvas();
    return true;
}

bool CContourView::CreateCanvas()
{
    wxWindow* frame = GetFrame();
    if (m_canvas || !frame)
        return m_canvas != nullptr;
    m_canvas = new CPlotCanvas(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
    m_canvas->SetDocumentView(true);
    m_sizedWindow = frame;
    frame->Bind(wxEVT_SIZE, &CContourView::onFrameSize, this);
    m_canvas->SetPlot(m_plot.get());
    return true;
}

void CContourView::OnDraw(wxDC* /*aDc*/) {}

void CContourView::ReleasePlot()
{
    if (m_canvas)
        m_canvas->ReleasePlot();
    else if (m_plot->IsBound())
        m_plot->Destroy();
}

void CContourView::SetManager(std::unique_ptr<CContourManager> aPlot)
{
    if (!aPlot)
        return;
    if (m_canvas)
        m_canvas->ReleasePlot();
    m_plot = std::move(aPlot);
    if (m_canvas)
        m_canvas->SetPlot(m_plot.get());
}

void CContourView::SetModel(std::unique_ptr<CFEMModel> aModel, std::unique_ptr<CSymetryManager> aSymmetry,
                            std::unique_ptr<CSim3DManager> aSim3D, const CPlotStateBytes* aState)
{
    SetPlotModel(*m_plot, std::move(aModel), std::move(aSymmetry), std::move(aSim3D), aState);
}

void CContourView::onFrameSize(wxSizeEvent& aEvent)
{
    if (m_canvas && m_sizedWindow)
        m_canvas->SetSize(wxRect(wxPoint(0, 0), m_sizedWindow->GetClientSize()));
    aEvent.Skip();
}

wxPrintout* CContourView::OnCreatePrintout() { return new CContourPrintout(this); }

bool CContourView::TryBefore(wxEvent& aEvent)
{
    if (aEvent.GetEventType() == wxEVT_MENU && m_canvas && aEvent.GetId() == kCmdPrint)
    {
        wxPrinter        printer;
        CContourPrintout printout(this);
        printer.Print(m_canvas.get(), &printout, true);
        return true;
    }
    if (aEvent.GetEventType() == wxEVT_MENU && m_canvas && aEvent.GetId() == kCmdPrintPreview)
    {
        ShowPrintPreview(OnCreatePrintout(), OnCreatePrintout(), m_canvas.get());
        return true;
    }
    return RoutePlotCommand(*m_plot, aEvent) || wxView::TryBefore(aEvent);
}

} // namespace ContourSpace
