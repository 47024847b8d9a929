#include "contour/plot/wx/plotdialogswx.h"

#include "contour/plot/wx/dlgsetlabelsetting.h"
#include "contour/plot/wx/dlgsetprofilesetting.h"
#include "contour/plot/wx/dlgtextlabelsetting.h"

namespace ContourSpace
{

// Each dialog needs an object of its kind to start on; without one there is nothing to style.

int CPlotDialogsWx::RunTextWindowStyle(IPlotWindow* aOwner, STextWindowStyleValues& aValues)
{
    if (aValues.windows.empty())
        return IDCANCEL;
    CDlgTextLabelSetting dialog(PlotDialogParent(aOwner), aValues.preselectedId);
    for (const auto& window : aValues.windows)
        dialog.AddCopy(*window);
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    for (int i = 0; i < dialog.GetCount(); ++i)
        aValues.windows[i]->CopyFrom(dialog.GetCopy(i));
    return IDOK;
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
    for (const auto& label : aValues.labels)
        dialog.AddCopy(*label);
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    for (int i = 0; i < dialog.GetCount(); ++i)
        aValues.labels[i]->CopyFrom(dialog.GetCopy(i));
    aValues.decimals = dialog.GetDecimals();
    return IDOK;
}

} // namespace ContourSpace
