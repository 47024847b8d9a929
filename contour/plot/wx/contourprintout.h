// Printing a contour plot: the plot drawn once more at the printer's resolution, put on the
// page as a picture and framed. The drawing layer strokes, fills and writes text only, so the
// picture goes onto the printout's wxDC directly.
#pragma once

#include <wx/print.h>

namespace ContourSpace
{

class CContourManager;
class CContourView;

/// The plot's commands "Vytisknout" and "Náhled".
constexpr int kCmdPrint = 39033;
constexpr int kCmdPrintPreview = 39042;

/// Draws aPlot over the aPage pixels of aDc: rendered with the print factors aScaleX, aScaleY
/// (printer pixels per inch over the screen's), stretched over the page from its corner, and
/// framed by lines along the page's edges. aForReal (not a preview) marks the plot as printing
/// while it renders. False, with the export message shown, when the picture cannot be made.
bool OnPrint(CContourManager& aPlot, wxDC& aDc, const wxSize& aPage, double aScaleX, double aScaleY, bool aForReal);

/// One printed page: the plot of a contour view.
class CContourPrintout : public wxPrintout
{
public:
    explicit CContourPrintout(CContourView* aView);  ///< not owned; must outlive the printout
    bool OnPrintPage(int aPage) override;
    bool HasPage(int aPage) override { return aPage == 1; }
    void GetPageInfo(int* aMin, int* aMax, int* aFrom, int* aTo) override;

private:
    CContourView* m_view;  ///< Not owned
};

} // namespace ContourSpace
