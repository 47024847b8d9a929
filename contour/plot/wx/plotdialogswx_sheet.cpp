#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/plotdialogswx.h"

namespace ContourSpace
{

int CPlotDialogsWx::RunBodySheet(IPlotWindow* aOwner, SBodySheetValues& aValues)
{
    CBodySheetState state(aValues);
    if (!state.OpensBodySheet())
        return IDCANCEL;
    CDlgBodySheet   sheet(PlotDialogParent(aOwner), state, aValues.firstPage);
    sheet.Prepare();
    if (sheet.ShowModal() != wxID_OK)
        return IDCANCEL;
    state.Commit(aValues);
    return IDOK;
}

} // namespace ContourSpace
