#include "contour/plot/wx/plotdialogswx.h"

#include "contour/plot/wx/dlgsetlabelsetting.h"
#include "contour/plot/wx/dlgsetprofilesetting.h"
#include "contour/plot/wx/dlgtextlabelsetting.h"

namespace ContourSpace
{

// Each dialog needs an object of its kind to start on; without one there is nothing to style.

namespace
{
/// Shows aDialog on copies of aItems; on OK every item takes its copy back.
template <class Dialog, class Items> bool styleCopies(Dialog& aDialog, Items& aItems)
{
    for (const auto& item : aItems)
        aDialog.AddCopy(*item);
    if (aDialog.ShowModal() != wxID_OK)
        return false;
    for (int i = 0; i < aDialog.GetCount(); ++i)
        aItems[i]->CopyFrom(aDialog.GetCopy(i));
    return true;
}
} // namespace

int CPlotDialogsWx::RunTextWindowStyle(IPlotWindow* aOwner, STextWindowStyleValues& aValues)
{
    if (aValues.windows.empty())
        return IDCANCEL;
    CDlgTextLabelSetting dialog(PlotDialogParent(aOwner), aValues.preselectedId);
    return styleCopies(dialog, aValues.windows) ? IDOK : IDCANCEL;
}

int CPlotDialogsWx::RunProfileStyle(IPlotWindow* aOwner, SProfileStyleValues& aValues)
{
    if (aValues.labels.empty() || aValues.profiles.empty())
        return IDCANCEL;
    CDlgSetProfileSetting dialog(PlotDialogParent(aOwner), aValues);
    return dialog.ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

int CPlotDialogsWx::RunValueLabelStyle(IPlotWindow* aOwner, SValueLabelStyleValues& aValues)
{
    if (aValues.labels.empty())
        return IDCANCEL;
    CDlgSetLabelSetting dialog(PlotDialogParent(aOwner), aValues.selectedId);
    if (!styleCopies(dialog, aValues.labels))
        return IDCANCEL;
    aValues.decimals = dialog.GetDecimals();
    return IDOK;
}

} // namespace ContourSpace
