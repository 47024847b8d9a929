#include "app/childframe.h"

#include "app/durenoxapp.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/menuhelp.h"
#include "ui/commandids.h"
#include "app/core/shellrules.h"
#include "ui/draw/wxtext.h"
#include "app/rootview.h"
#include "app/tabpage.h"

#include <wx/menu.h>

wxMenuBar* CreateProjectMenuBar()
{
    auto* project = new wxMenu;
    project->Append(CommandId(57600), wxS("&Nový\tCtrl+N"));
    project->Append(CommandId(57601), wxS("&Otevřít...\tCtrl+O"));
    project->Append(CommandId(32817), wxS("&Vymazat"));
    project->Append(CommandId(57603), wxS("&Uložit\tCtrl+S"));
    project->Append(CommandId(57604), wxS("Uložit pod &jménem..."));
    project->AppendSeparator();
    project->Append(CommandId(32839), wxS("Globální nastavení"));
    project->Append(CommandId(32845), wxS("Databáze ochlazovacích médií"));
    project->AppendSeparator();
    project->Append(CommandId(57665), wxS("&Konec"));

    auto* windows = new wxMenu;
    windows->Append(CommandId(57650), wxS("&Kaskáda"));
    windows->Append(CommandId(57651), wxS("&Dlaždice"));

    auto* help = new wxMenu;
    help->Append(CommandId(32818), wxS("&Nápověda pro Kalorix"));
    help->AppendSeparator();
    help->Append(CommandId(57664), wxS("&Co je to Kalorix..."));

    auto* bar = new wxMenuBar;
    bar->Append(project, wxS("&Projekt"));
    bar->Append(windows, wxS("&Okna"));
    bar->Append(help, wxS("&Nápověda"));
    return bar;
}

CChildFrame::CChildFrame(wxDocument* aDoc, wxView* aView, wxMDIParentFrame* aParent)
    : wxDocMDIChildFrame(aDoc, aView, aParent, wxID_ANY, aDoc->GetUserReadableName())
{
    wxMenuBar* menus = CreateProjectMenuBar();
    SetMenuBar(menus);
    CatchMenuHelpKey(*menus);
    Bind(wxEVT_ACTIVATE, &CChildFrame::onActivate, this);
    Bind(wxEVT_CHAR_HOOK, &CChildFrame::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::onClose, this);
    // The frame holds windows and takes no keyboard itself: GTK would move Tab from a page's
    // field to the frame, before the field beside it.
    SetCanFocus(false);
    OnUpdateFrameTitle(true);
}

void CChildFrame::SetTitleIds(std::uint32_t aTitleId, std::uint32_t aSecondId)
{
    m_titleId = aTitleId;
    m_secondId = aSecondId;
    OnUpdateFrameTitle(true);
}

void CChildFrame::SetTitleSuffix(const CString& aText)
{
    m_titleSuffix = aText;
    OnUpdateFrameTitle(true);
}

void CChildFrame::SetTitle(const wxString&)
{
    OnUpdateFrameTitle(true);
}

void CChildFrame::OnUpdateFrameTitle(bool aAddToTitle)
{
    wxDocument* doc = GetDocument();
    wxView*     view = GetView();
    if (!aAddToTitle || !doc || !view)
        return;
    const auto*          result = dynamic_cast<const IResultView*>(view);
    const std::optional<CString> body = result ? result->TitleBodyName() : std::nullopt;
    const CString title = ProjectWindowTitle(FromWx(doc->GetUserReadableName()),
                                             ProjectViewTitle(m_titleId, body ? &*body : nullptr), m_titleSuffix);
    wxDocMDIChildFrame::SetTitle(ToWx(title));
}

bool CChildFrame::TryBefore(wxEvent& aEvent)
{
    if (!ConfirmTypedInputForCommand(aEvent))
        return true;  // refused: the command does not run
    return wxDocMDIChildFrame::TryBefore(aEvent);
}

void CChildFrame::onClose(wxCloseEvent& aEvent)
{
    CloseProjectWindow(*this, aEvent);
}

void CloseProjectWindow(wxDocChildFrameAnyBase& aFrame, wxCloseEvent& aEvent)
{
    auto*     doc = wxDynamicCast(aFrame.GetDocument(), CDurenoxWxDoc);
    wxWindow* window = aFrame.GetWindow();
    if (doc && !doc->CanCloseFrame(window))
    {
        if (aEvent.CanVeto())
        {
            aEvent.Veto();
            return;
        }
    }
    else if (doc)
        doc->PreCloseFrame(window);
    // A result window: its view goes as the framework lets a closed frame's view go, but
    // without asking it to close, which would close the project. The framework then finds
    // no view and destroys the window.
    if (wxView* view = aFrame.GetView(); view && dynamic_cast<IResultView*>(view))
    {
        view->Activate(false);
        view->SetDocChildFrame(nullptr);
        aFrame.SetView(nullptr);
        delete view;
    }
    aEvent.Skip();
}

void CChildFrame::onActivate(wxActivateEvent& aEvent)
{
    aEvent.Skip();
    if (!aEvent.GetActive())
        return;
    CMainFrame* frame = MainFrame();
    auto*       view = wxDynamicCast(GetView(), CRootView);
    auto*       doc = wxDynamicCast(GetDocument(), CDurenoxWxDoc);
    if (!frame || !view || !doc)
        return;
    frame->FillCoolingCurveCombo(&doc->Project());
    frame->FillHardnessScaleCombo(&doc->Project());
    view->RefreshStatusText();
}

void CChildFrame::onCharHook(wxKeyEvent& aEvent)
{
    auto*       view = wxDynamicCast(GetView(), CRootView);
    CTabCtrlEx* tabs = view ? view->GetTabCtrl() : nullptr;
    const int   target = tabs ? TabKeyTarget(aEvent, tabs->GetSelection(), static_cast<int>(tabs->GetPageCount())) : -1;
    if (target < 0)
    {
        aEvent.Skip();
        return;
    }
    tabs->SetSelection(static_cast<size_t>(target));
}
