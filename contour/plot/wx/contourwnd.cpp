#include "contour/plot/wx/contourwnd.h"

namespace ContourSpace
{

CContourWnd::CContourWnd(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos, const wxSize& aSize)
    : CPlotCanvas(aParent, aId, aPos, aSize), m_plot(std::make_unique<CContourManager>())
{
    Bind(wxEVT_CHAR_HOOK, &CContourWnd::onCharHook, this);
}

CContourWnd::~CContourWnd()
{
    // Before the plot goes: the canvas must not hand it anything more.
    ReleasePlot();
}

void CContourWnd::InitManager()
{
    SetPlot(m_plot.get());
}

void CContourWnd::ReleaseManager()
{
    ReleasePlot();
}

void CContourWnd::DeleteBodies()
{
    m_plot->DeleteBodies();
}

void CContourWnd::SetModel(std::unique_ptr<CFEMModel> aModel, std::unique_ptr<CSymetryManager> aSymmetry,
                           std::unique_ptr<CSim3DManager> aSim3D, const CPlotStateBytes* aState)
{
    SetPlotModel(*m_plot, std::move(aModel), std::move(aSymmetry), std::move(aSim3D), aState);
}

void CContourWnd::onCharHook(wxKeyEvent& aEvent)
{
    if (aEvent.GetKeyCode() == WXK_ESCAPE && HasFocus() && offerKey(CPlotMessage::KeyDown, WXK_ESCAPE))
        return;
    aEvent.Skip();
}

bool CContourWnd::TryBefore(wxEvent& aEvent)
{
    return RoutePlotCommand(*m_plot, aEvent) || CPlotCanvas::TryBefore(aEvent);
}

} // namespace ContourSpace
