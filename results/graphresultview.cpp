#include "results/graphresultview.h"

#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "graph2d/wx/labelwnd.h"
#include "ui/draw/wxtext.h"

wxIMPLEMENT_ABSTRACT_CLASS(CGraphResultView, C2DView);

bool CGraphResultView::OnCreate(wxDocument* aDoc, long aFlags)
{
    if (!C2DView::OnCreate(aDoc, aFlags))
        return false;
    if (CLabelWnd* canvas = GetCanvas())
        canvas->Bind(wxEVT_SET_FOCUS, [](wxFocusEvent& aEvent) {
            aEvent.Skip();
            ShowFocusHint(FocusHintView::Graph, false);
        });
    return true;
}

void ShowFocusHint(FocusHintView aView, bool aPicking)
{
    if (CMainFrame* main = MainFrame())
        main->SetPageStatusText(CatalogueText(FocusHintTextId(aView, aPicking)));
}

void RedrawWithoutFlicker(CLabelView& aView, const std::function<void()>& aBuild)
{
    wxWindow* canvas = aView.GetCanvas();
    if (canvas)
        canvas->Freeze();
    aBuild();
    if (canvas)
    {
        canvas->Thaw();
        canvas->Refresh();
    }
}
