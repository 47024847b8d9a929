// CContourView: the document view of a result window that shows a contour plot. It owns the
// plot, fills its frame (or the splitter pane given as its frame) with a plot canvas and hands
// the plot the menu commands first.
#pragma once

#include "contour/plot/contourmanager.h"

#include <wx/docview.h>
#include <wx/weakref.h>

#include <memory>

namespace ContourSpace
{

class CPlotCanvas;

class CContourView : public wxView
{
public:
    CContourView();
    /// Lets go of the plot and removes the canvas.
    ~CContourView() override;

    /// Makes the canvas over the view's frame (no frame: nothing yet).
    bool OnCreate(wxDocument* aDoc, long aFlags) override;
    /// The plot paints itself on the canvas.
    void OnDraw(wxDC* aDc) override;
    /// The plot's page (CContourPrintout); the caller owns it.
    wxPrintout* OnCreatePrintout() override;

    /// Makes the canvas over the frame once there is one; false without a frame.
    bool CreateCanvas();
    CPlotCanvas* GetCanvas() const { return m_canvas.get(); }

    /// Stops the plot before the frame goes: its objects are deleted and it lets go of the
    /// canvas. The view keeps the plot object.
    void ReleasePlot();
    /// Replaces the plot: the present one is unbound and deleted, the new one bound when the
    /// view has a canvas. A view without a canvas neither unbinds nor binds.
    void SetManager(std::unique_ptr<CContourManager> aPlot);
    CContourManager* GetManager() const { return m_plot.get(); }
    /// Hands a model to the plot, which takes it with both step lists; then a repaint.
    void SetModel(std::unique_ptr<CFEMModel> aModel, std::unique_ptr<CSymetryManager> aSymmetry,
                  std::unique_ptr<CSim3DManager> aSim3D, const CPlotStateBytes* aState = nullptr);

protected:
    /// The print commands print the plot; other menu commands go to the plot first.
    bool TryBefore(wxEvent& aEvent) override;

private:
    void onFrameSize(wxSizeEvent& aEvent);

    std::unique_ptr<CContourManager> m_plot;
    wxWeakRef<CPlotCanvas>           m_canvas;  ///< destroyed with the view or its frame
    wxWeakRef<wxWindow>              m_sizedWindow;

    wxDECLARE_CLASS(CContourView);
};

} // namespace ContourSpace
