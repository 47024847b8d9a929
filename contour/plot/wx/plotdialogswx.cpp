#include "contour/plot/wx/plotdialogswx.h"

#include "contour/plot/wx/plotcanvas.h"

#include <wx/app.h>

namespace ContourSpace
{

wxWindow* PlotDialogParent(IPlotWindow* aOwner)
{
    if (CPlotCanvas* canvas = CPlotCanvas::FromPlotWindow(aOwner))
        return canvas;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace ContourSpace
