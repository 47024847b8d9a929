#include "contour/plot/wx/plotdialogswx.h"

namespace ContourSpace
{

int CPlotDialogsWx::RunTextWindowStyle(IPlotWindow*, STextWindowStyleValues&) { return IDCANCEL; }
int CPlotDialogsWx::RunProfileStyle(IPlotWindow*, SProfileStyleValues&) { return IDCANCEL; }
int CPlotDialogsWx::RunValueLabelStyle(IPlotWindow*, SValueLabelStyleValues&) { return IDCANCEL; }

} // namespace ContourSpace
