// CContourWnd: the plot window that dialogs of the input pages place on their surface. It owns
// its plot; the dialog binds it once the window exists (InitManager) and stops it before the
// window goes (ReleaseManager).
#pragma once

#include "contour/plot/wx/plotcanvas.h"

#include <memory>

namespace ContourSpace
{

class CContourWnd : public CPlotCanvas
{
public:
    CContourWnd(wxWindow* aParent, wxWindowID aId = wxID_ANY, const wxPoint& aPos = wxDefaultPosition,
                const wxSize& aSize = wxDefaultSize);
    ~CContourWnd() override;

    /// Binds the plot to this window (at once when the window is on the screen, else as soon
    /// as it is).
    void InitManager();
    /// Stops the plot: its objects are deleted and it lets go of the window.
    void ReleaseManager();
    /// Removes the plot's bodies, labels, profiles and coordinate symbol.
    void DeleteBodies();
    /// Hands a model to the plot, which takes it with both step lists; then a repaint.
    void SetModel(std::unique_ptr<CFEMModel> aModel, std::unique_ptr<CSymetryManager> aSymmetry,
                  std::unique_ptr<CSim3DManager> aSim3D, const CPlotStateBytes* aState = nullptr);
    CContourManager* GetManager() const { return m_plot.get(); }

private:
    /// Esc reaches the plot before the dialog closes on it.
    void onCharHook(wxKeyEvent& aEvent);
    /// Menu commands go to the plot first.
    bool TryBefore(wxEvent& aEvent) override;

    std::unique_ptr<CContourManager> m_plot;
};

} // namespace ContourSpace
