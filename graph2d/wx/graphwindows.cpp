#include "graph2d/wx/graphwindows.h"

#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/graphdialogs.h"
#include "graph2d/wx/graphexporter.h"
#include "graph2d/wx/labelsdlg.h"
#include "graph2d/wx/labelwnd.h"
#include "graph2d/wx/legenddlgs.h"

#include <wx/app.h>

namespace
{
/// The window that shows a label's page, nullptr when it has none.
wxWindow* WindowOf(CLabel& aLabel)
{
    return dynamic_cast<wxWindow*>(aLabel.GetHost());
}

wxWindow* DialogParent()
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return top && top->IsShown() ? top : nullptr;
}
} // namespace

void CGraphWindows::ShowLabelsDialog(C2DLabel& aLabel)
{
    CLabelsDlg dialog(WindowOf(aLabel), aLabel.GetManager(), &aLabel);
    dialog.ShowModal();
}

void CGraphWindows::ShowExportDialog(C2DLabel& aLabel)
{
    if (!aLabel.GetGraphSet())
        return;
    C2DExportDlg dialog(WindowOf(aLabel), *aLabel.GetGraphSet());
    dialog.ShowModal();
}

bool CGraphWindows::ShowImportDialog(C2DLabel& aLabel)
{
    if (!aLabel.GetGraphSet())
        return false;
    C2DImportDlg dialog(WindowOf(aLabel), *aLabel.GetGraphSet());
    return dialog.ShowModal() == wxID_OK;
}

bool CGraphWindows::CopyPage(CLabelManager& aManager, const std::vector<std::uint8_t>& aPage)
{
    ILabelHost* host = aManager.GetHost();
    if (!host)
        return false;
    const CRect client = host->GetClientRect();
    return CopyPageToClipboard(aManager, client.Width(), client.Height(), &aPage);
}

bool CGraphWindows::IsView(ILabelHost& aHost)
{
    auto* window = dynamic_cast<CLabelWnd*>(&aHost);
    return window && window->GetView();
}

void CGraphWindows::RunViewCommand(ILabelHost& aHost, int aCommand)
{
    auto* window = dynamic_cast<CLabelWnd*>(&aHost);
    if (!window || !window->GetView())
        return;
    wxCommandEvent command(wxEVT_MENU, aCommand);
    window->GetView()->ProcessEvent(command);
}

bool CGraphWindows::AskNames(SLegendNameRequest& aRequest)
{
    switch (aRequest.kind)
    {
    case SLegendNameRequest::Kind::Replace:
    {
        C2DReplaceDlg dialog(DialogParent(), aRequest);
        return dialog.ShowModal() == wxID_OK;
    }
    case SLegendNameRequest::Kind::Prefix:
    {
        C2DPrefixDlg dialog(DialogParent(), aRequest);
        return dialog.ShowModal() == wxID_OK;
    }
    default:
    {
        C2DSuffixDlg dialog(DialogParent(), aRequest);
        return dialog.ShowModal() == wxID_OK;
    }
    }
}

void CGraphWindows::EditName(C2DLegend& aLegend, const CRect& aDeviceRect, const LOGFONT& aFont, const CString& aText,
                             std::function<void(const CString&)> aDone)
{
    if (wxWindow* window = WindowOf(aLegend))
        new C2DLegendEdit(window, aDeviceRect, aFont, aText, std::move(aDone));
}
