#include "contour/plot/wx/plotdialogswx.h"

namespace ContourSpace
{

int CPlotDialogsWx::RunAxisRange(IPlotWindow*, SAxisRangeValues&) { return IDCANCEL; }
int CPlotDialogsWx::RunTitle(IPlotWindow*, STitleValues&) { return IDCANCEL; }
int CPlotDialogsWx::RunColourScale(SColourScaleValues&) { return IDCANCEL; }
int CPlotDialogsWx::RunDiscreteScale(SDiscreteScaleValues&) { return IDCANCEL; }

} // namespace ContourSpace
