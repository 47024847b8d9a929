#include "contour/plot/wx/plotdialogswx.h"

namespace ContourSpace
{

int CPlotDialogsWx::RunBodySheet(IPlotWindow*, SBodySheetValues&) { return IDCANCEL; }

} // namespace ContourSpace
