// The windows behind the graph label's and the legend's commands: the windows list, the export
// and import dialogs, the clipboard copy of the stored page, the hosting view's printing, the
// legend's name dialogs and its in-place editor. InitializeOle installs one for the program.
#pragma once

#include "graph2d/graphlabel.h"
#include "graph2d/legend.h"

/// The clipboard format under which 40106 puts the stored label page, beside its pictures.
constexpr const char* LabelPageClipboardFormat = "application/x-kalorix-label-page";

class CGraphWindows : public IGraphLabelWindows, public ILegendWindows
{
public:
    void ShowLabelsDialog(C2DLabel& aLabel) override;
    void ShowExportDialog(C2DLabel& aLabel) override;
    bool ShowImportDialog(C2DLabel& aLabel) override;
    /// The page's SVG and PNG pictures at the window's size with the stored page beside them.
    bool CopyPage(CLabelManager& aManager, const std::vector<std::uint8_t>& aPage) override;
    bool IsView(ILabelHost& aHost) override;
    void RunViewCommand(ILabelHost& aHost, int aCommand) override;

    bool AskNames(SLegendNameRequest& aRequest) override;
    void EditName(C2DLegend& aLegend, const CRect& aDeviceRect, const LOGFONT& aFont, const CString& aText,
                  std::function<void(const CString&)> aDone) override;
};
