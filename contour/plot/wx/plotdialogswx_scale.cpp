// The limits, title and scale dialogs of CPlotDialogsWx: each run copies the record into its
// dialog and, on OK, the dialog's values back into the record.
#include "contour/plot/wx/plotdialogswx.h"

#include "contour/plot/wx/dlgconscalesetting.h"
#include "contour/plot/wx/dlgdisscalesetting.h"
#include "contour/plot/wx/dlghvlimitssetting.h"
#include "contour/plot/wx/dlgtitlesubtitle.h"

namespace ContourSpace
{

int CPlotDialogsWx::RunAxisRange(IPlotWindow* aOwner, SAxisRangeValues& aValues)
{
    CUserOptions options;
    options.SetLengthUnit(aValues.lengthUnit);
    CDlgHVLimitsSetting dialog(PlotDialogParent(aOwner));
    dialog.SetLimits(aValues.block, options);
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    dialog.GetLimits(aValues.block);
    return IDOK;
}

int CPlotDialogsWx::RunTitle(IPlotWindow* aOwner, STitleValues& aValues)
{
    CDlgTitleSubTitle dialog(PlotDialogParent(aOwner));
    CTitleDialogRules& rows = dialog.Values();
    rows.rows[0] = {aValues.title, aValues.titleFont, aValues.titleColour, aValues.showTitle};
    rows.rows[1] = {aValues.comment, aValues.commentFont, aValues.commentColour, aValues.showComment};
    rows.fillColour = aValues.fillColour;
    rows.lineColour = aValues.lineColour;
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    aValues.title = rows.rows[0].text;
    aValues.titleFont = rows.rows[0].font;
    aValues.titleColour = rows.rows[0].colour;
    aValues.showTitle = rows.rows[0].visible;
    aValues.comment = rows.rows[1].text;
    aValues.commentFont = rows.rows[1].font;
    aValues.commentColour = rows.rows[1].colour;
    aValues.showComment = rows.rows[1].visible;
    aValues.fillColour = rows.fillColour;
    aValues.lineColour = rows.lineColour;
    return IDOK;
}

namespace
{
/// The title part that both scale records and dialogs share, into the dialog and back.
template <class Values> void showScaleTitle(CScaleStyleDialog& aDialog, const Values& aValues)
{
    aDialog.SetTitleText(aValues.title);
    aDialog.SetShowTitle(aValues.showTitle);
    aDialog.SetTitleFont(aValues.titleFont);
    aDialog.SetTitleColour(aValues.titleColour);
}

template <class Values> void readScaleTitle(const CScaleStyleDialog& aDialog, Values& aValues)
{
    aValues.title = aDialog.GetTitleText();
    aValues.showTitle = aDialog.GetShowTitle() != 0;
    aValues.titleFont = aDialog.GetTitleFont();
    aValues.titleColour = aDialog.GetTitleColour();
}
} // namespace

int CPlotDialogsWx::RunColourScale(SColourScaleValues& aValues)
{
    CDlgConScaleSetting dialog(PlotDialogParent(nullptr));
    showScaleTitle(dialog, aValues);
    dialog.SetRange(aValues.range);
    dialog.SetRangeLocked(aValues.valueRangeGiven);
    dialog.SetLevelFont(aValues.levelFont);
    dialog.SetLevelColour(aValues.levelColour);
    dialog.SetDecimals(aValues.decimals);
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    readScaleTitle(dialog, aValues);
    aValues.range = dialog.GetRange();
    aValues.levelFont = dialog.GetLevelFont();
    aValues.levelColour = dialog.GetLevelColour();
    aValues.decimals = dialog.GetDecimals();
    return IDOK;
}

int CPlotDialogsWx::RunDiscreteScale(SDiscreteScaleValues& aValues)
{
    CDlgDisScaleSetting dialog(PlotDialogParent(nullptr));
    showScaleTitle(dialog, aValues);
    dialog.SetMarkFont(aValues.levelFont);
    dialog.SetMarkColour(aValues.levelColour);
    dialog.SetColours(aValues.colours);
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    readScaleTitle(dialog, aValues);
    aValues.levelFont = dialog.GetMarkFont();
    aValues.levelColour = dialog.GetMarkColour();
    aValues.colours = dialog.GetColours();
    return IDOK;
}

} // namespace ContourSpace
