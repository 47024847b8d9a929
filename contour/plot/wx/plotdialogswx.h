// CPlotDialogsWx: the contour plot's dialogs as wx windows. Each run fills a modal dialog from
// the values record, and on OK writes the edited values back into it. The program installs one
// with SetPlotDialogs at start; window tests install their own.
#pragma once

#include "contour/plot/plotdialogs.h"

class wxWindow;

namespace ContourSpace
{

/// The parent of a plot's dialog: the canvas behind aOwner, else the program's top window.
wxWindow* PlotDialogParent(IPlotWindow* aOwner);

class CPlotDialogsWx : public IPlotDialogs
{
public:
    // limits, title and scales (plotdialogswx_scale.cpp)
    int RunAxisRange(IPlotWindow* aOwner, SAxisRangeValues& aValues) override;
    int RunTitle(IPlotWindow* aOwner, STitleValues& aValues) override;
    int RunColourScale(SColourScaleValues& aValues) override;
    int RunDiscreteScale(SDiscreteScaleValues& aValues) override;
    // body property sheet (plotdialogswx_sheet.cpp)
    int RunBodySheet(IPlotWindow* aOwner, SBodySheetValues& aValues) override;
    // text windows, value labels and profiles (plotdialogswx_labels.cpp)
    int RunTextWindowStyle(IPlotWindow* aOwner, STextWindowStyleValues& aValues) override;
    int RunProfileStyle(IPlotWindow* aOwner, SProfileStyleValues& aValues) override;
    int RunValueLabelStyle(IPlotWindow* aOwner, SValueLabelStyleValues& aValues) override;
};

} // namespace ContourSpace
