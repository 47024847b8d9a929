// The plot's dialogs as tests script them: every dialog cancels unless a test overrides it,
// and an installation that lasts for a scope.
#pragma once

#include "contour/plot/plotdialogs.h"

class CancellingPlotDialogs : public ContourSpace::IPlotDialogs
{
public:
    int RunAxisRange(ContourSpace::IPlotWindow*, ContourSpace::SAxisRangeValues&) override { return ContourSpace::IDCANCEL; }
    int RunTitle(ContourSpace::IPlotWindow*, ContourSpace::STitleValues&) override { return ContourSpace::IDCANCEL; }
    int RunColourScale(ContourSpace::SColourScaleValues&) override { return ContourSpace::IDCANCEL; }
    int RunDiscreteScale(ContourSpace::SDiscreteScaleValues&) override { return ContourSpace::IDCANCEL; }
    int RunBodySheet(ContourSpace::IPlotWindow*, ContourSpace::SBodySheetValues&) override { return ContourSpace::IDCANCEL; }
};

/// aDialogs are the plot's dialogs while this lives.
class PlotDialogsInstalled
{
public:
    explicit PlotDialogsInstalled(ContourSpace::IPlotDialogs& aDialogs) { ContourSpace::SetPlotDialogs(&aDialogs); }
    ~PlotDialogsInstalled() { ContourSpace::SetPlotDialogs(nullptr); }
    PlotDialogsInstalled(const PlotDialogsInstalled&) = delete;
    PlotDialogsInstalled& operator=(const PlotDialogsInstalled&) = delete;
};
