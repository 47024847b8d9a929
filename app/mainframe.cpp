#include "app/mainframe.h"

#include "app/aboutdlg.h"
#include "app/childframe.h"
#include "app/core/curvedatabaselist.h"
#include "ui/commandids.h"
#include "app/durenoxapp.h"
#include "app/durenoxwxdoc.h"
#include "app/menuhelp.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "ui/draw/wxtext.h"
#include "ui/toolkitcall.h"

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
constexpr std::uint32_t kTitle = 101;
constexpr std::uint32_t kCurveCaption = 3311;
constexpr std::uint32_t kHardnessCaption = 3312;
constexpr std::uint32_t kHardnessNames[] = {3460, 3461, 3462, 3500};  // HV HB HRC HSH
constexpr int           kCurveResults = 32823;

// Toolbar positions in order; 0 a separator, -1 / -2 the captions that stand before the
// cooling-curve and hardness combos. A command joins the bar once it has a picture.
constexpr int kCurveCaptionSlot = -1, kHardnessCaptionSlot = -2;
constexpr int kToolbarLayout[] = {57600, 57601, 57603, 57669, 0, 32816, kCurveCaptionSlot, 32828, 0, 32827, 0,
                                  32825, kHardnessCaptionSlot, 32829, 0, 32826, 32823, 32847, 32851, 0, 32820,
                                  32844, 32819, 32824, 32841, 0, 32838, 32845};

/// The hardness converter's picture: the scales' names over each other.
wxBitmap hardnessConverterBitmap()
{
    wxBitmap bitmap(22, 22, 32);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(0, 0, 22, 22, 3);
        wxFont font(wxFontInfo(wxSize(0, 9)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetFont(font);
        dc.SetTextForeground(wxColour(0, 0, 160));
        const wxSize hv = dc.GetTextExtent(wxS("HV"));
        dc.DrawText(wxS("HV"), (22 - hv.GetWidth()) / 2, 1);
        dc.SetTextForeground(wxColour(160, 0, 0));
        const wxSize hrc = dc.GetTextExtent(wxS("HRC"));
        dc.DrawText(wxS("HRC"), (22 - hrc.GetWidth()) / 2, 21 - hrc.GetHeight());
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}

/// The picture of a command of the project from data/pictures; none for another command.
const char* toolPicture(int aId)
{
    switch (aId)
    {
    case 32816: return "input-pages";
    case 32819: return "add-report-entry";
    case 32820: return "show-report";
    case 32823: return "curve-results";
    case 32824: return "remove-report-entry";
    case 32825: return "structure-contours";
    case 32826: return "property-contours";
    case 32827: return "calc-structure";
    case 32841: return "delete-report";
    case 32844: return "save-report";
    case 32845: return "media-database";
    case 32847: return "pick-point";
    case 32851: return "copy-point-curve";
    default: return nullptr;
    }
}

wxBitmap toolBitmap(int aId)
{
    if (const char* picture = toolPicture(aId))
    {
        const wxBitmapBundle bundle = PictureBundle(picture);
        return bundle.IsOk() ? bundle.GetBitmap(wxSize(22, 22)) : wxNullBitmap;
    }
    wxArtID art;
    switch (aId)
    {
    case 32838: return hardnessConverterBitmap();
    case 57600: art = wxART_NEW; break;
    case 57601: art = wxART_FILE_OPEN; break;
    case 57603: art = wxART_FILE_SAVE; break;
    case 57669: art = wxART_HELP; break;
    default: return wxNullBitmap;
    }
    return wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(22, 22));
}

/// The name of a command as the project menu shows it (without its key); empty for a command
/// the menu does not hold.
wxString menuName(int aId)
{
    if (aId == 57669)
        return wxS("Nápověda");  // context help has no menu entry of its own
    const std::unique_ptr<wxMenuBar> menus(CreateProjectMenuBar());
    const wxMenuItem*                item = menus->FindItem(CommandId(aId));
    return item ? item->GetItemLabelText() : wxString();
}

/// Tooltip and status text of a command: its catalogue text "status\ntooltip" (a text with no
/// second part is both), else its name as the menu shows it.
void toolTexts(int aId, wxString& aTooltip, wxString& aStatus)
{
    const wxString text = CatalogueText(static_cast<std::uint32_t>(aId));
    aStatus = text.empty() ? menuName(aId) : text.BeforeFirst(wxS('\n'));
    aTooltip = text.Contains(wxS("\n")) ? text.AfterFirst(wxS('\n')) : aStatus;
}

/// Whether a widget of the toolkit's window aWindow has the keyboard (taken to be so where
/// the toolkit cannot say).
bool keyboardTaken(const wxWindow& aWindow)
{
    using GetFocusFn = void* (*)(void* aToolkitWindow);
    static const GetFocusFn getFocus = ToolkitCall<GetFocusFn>("gtk_window_get_focus");
    return !getFocus || getFocus(aWindow.GetHandle()) != nullptr;
}

/// The innermost window of aWindow shown at screen point aAt; aWindow when no child is. (The
/// toolkit's own search takes the project windows' hidden tabs for shown ones.)
wxWindow* shownWindowAt(wxWindow& aWindow, const wxPoint& aAt)
{
    for (wxWindow* child : aWindow.GetChildren())
        if (!child->IsTopLevel() && child->IsShownOnScreen() && child->GetScreenRect().Contains(aAt))
            return shownWindowAt(*child, aAt);
    return &aWindow;
}

} // namespace

wxMenuBar* CreateDefaultMenuBar()
{
    auto* project = new wxMenu;
    project->Append(CommandId(32850), wxS("Hromadný test"));
    project->AppendSeparator();
    project->Append(CommandId(57665), wxS("&Konec"));
    auto* help = new wxMenu;
    help->Append(CommandId(57664), wxS("&Co je to Kalorix..."));
    auto* bar = new wxMenuBar;
    bar->Append(project, wxS("&Projekt"));
    bar->Append(help, wxS("&Nápověda"));
    return bar;
}

bool ConfirmTypedInputForCommand(const wxEvent& aEvent)
{
    if (aEvent.GetEventType() != wxEVT_MENU)
        return true;
    // The command decides, whatever sent it: the toolkit sends a key of the frame's key table
    // with no object at all. Only a pop-up menu's numbers are its own.
    if (const auto* menu = wxDynamicCast(aEvent.GetEventObject(), wxMenu); menu && !menu->GetMenuBar())
        return true;
    const TypedInputScope scope = TypedInputScopeOf(CommandOfHighId(aEvent.GetId()));
    CMainFrame*           frame = MainFrame();
    return scope == TypedInputScope::None || !frame || frame->ConfirmTypedInProjects(scope);
}

// ---------------------------------------------------------------------------------------------

CStatusBarProgress::~CStatusBarProgress()
{
    // The windows go with the status bar; only forget them.
    m_gauge = nullptr;
    m_label = nullptr;
}

void CStatusBarProgress::Start(int aUpper, const CString& aText)
{
    if (!m_bar)
        return;
    const bool shown = IsShown() || m_label;
    // A second start while shown keeps the text saved by the first, so End restores it.
    if (!shown)
        m_savedText = m_bar->GetStatusText(0);
    m_bar->SetStatusText(wxEmptyString, 0);
    if (shown)
        return;

    wxRect r;
    m_bar->GetFieldRect(0, r);
    const wxString text = ToWx(aText);
    const int      w = m_bar->GetTextExtent(text).GetWidth();
    const int      height = r.GetHeight();
    const int      left = r.GetLeft() + w + 4;
    const int      right = std::max(left + 10, r.GetRight() / 2);
    m_gauge = new wxGauge(m_bar, 1188, std::max(1, aUpper), wxPoint(left, r.GetTop() + height / 4),
                          wxSize(right - left, std::max(4, height - height / 4)));
    m_gauge->SetValue(0);
    m_label = new wxStaticText(m_bar, wxID_ANY, text, wxPoint(r.GetLeft(), r.GetTop()), wxSize(w, height),
                               wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_label->SetFont(m_bar->GetFont());
}

void CStatusBarProgress::SetPosition(int aPosition)
{
    if (m_gauge)
        m_gauge->SetValue(std::clamp(aPosition, 0, m_gauge->GetRange()));
}

void CStatusBarProgress::Step()
{
    if (m_gauge)
        m_gauge->SetValue(std::min(m_gauge->GetValue() + 1, m_gauge->GetRange()));
}

void CStatusBarProgress::End()
{
    if (m_gauge)
        m_gauge->Destroy();
    if (m_label)
        m_label->Destroy();
    m_gauge = nullptr;
    m_label = nullptr;
    if (m_bar)
        m_bar->SetStatusText(m_savedText, 0);
}

int CStatusBarProgress::GetPosition() const
{
    return m_gauge ? m_gauge->GetValue() : 0;
}

int CStatusBarProgress::GetRange() const
{
    return m_gauge ? m_gauge->GetRange() : 0;
}

// ---------------------------------------------------------------------------------------------

/// Esc for as long as this object lives: it runs aOnEscape before any window hears the key.
/// The help pointer needs it so: the window with the keyboard (a cell being typed, whose editor
/// takes Esc as giving its entry up) would otherwise have the key first, or alone.
class CHelpPointerKeys : public wxEventFilter
{
public:
    explicit CHelpPointerKeys(std::function<void()> aOnEscape) : m_onEscape(std::move(aOnEscape))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~CHelpPointerKeys() override { wxEvtHandler::RemoveFilter(this); }
    CHelpPointerKeys(const CHelpPointerKeys&) = delete;
    CHelpPointerKeys& operator=(const CHelpPointerKeys&) = delete;

    int FilterEvent(wxEvent& aEvent) override
    {
        const wxEventType type = aEvent.GetEventType();
        if ((type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN) ||
            static_cast<const wxKeyEvent&>(aEvent).GetKeyCode() != WXK_ESCAPE)
            return Event_Skip;
        // A copy: the call may end this object.
        const std::function<void()> onEscape = m_onEscape;
        onEscape();
        return Event_Processed;
    }

private:
    std::function<void()> m_onEscape;
};

CMainFrame::CMainFrame(wxDocManager* aManager)
    : wxDocMDIParentFrame(aManager, nullptr, wxID_ANY, CatalogueText(kTitle), wxDefaultPosition, wxSize(1100, 760)),
      m_indicatorTimer(this)
{
    wxMenuBar* menus = CreateDefaultMenuBar();
    SetMenuBar(menus);
    CatchMenuHelpKey(*menus);
    createToolBar();
    createStatusBar();
    m_progress.SetBar(GetStatusBar());
    SetStatusProgress(&m_progress);

    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'N', CommandId(57600)},
        {wxACCEL_CTRL, 'O', CommandId(57601)},
        {wxACCEL_SHIFT, WXK_F1, CommandId(57669)},
        {wxACCEL_NORMAL, WXK_F1, CommandId(57670)},
        // The tabs have no close box of their own: these keys close the active one.
        {wxACCEL_CTRL, WXK_F4, CommandId(kCloseWindow)},
        {wxACCEL_CTRL, 'W', CommandId(kCloseWindow)},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));

    Bind(wxEVT_MENU, &CMainFrame::onNew, this, CommandId(57600));
    Bind(wxEVT_MENU, &CMainFrame::onOpen, this, CommandId(57601));
    Bind(wxEVT_MENU, &CMainFrame::onSave, this, CommandId(57603));
    Bind(wxEVT_MENU, &CMainFrame::onSaveAs, this, CommandId(57604));
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    Bind(wxEVT_MENU, &CMainFrame::onExit, this, CommandId(57665));
    Bind(wxEVT_MENU, &CMainFrame::onBatchTest, this, CommandId(32850));
    Bind(wxEVT_MENU, &CMainFrame::onCloseWindow, this, CommandId(kCloseWindow));
    Bind(wxEVT_MENU, &CMainFrame::onHelpContents, this, CommandId(32818));
    Bind(wxEVT_MENU, &CMainFrame::onHelp, this, CommandId(57670));
    Bind(wxEVT_MENU, &CMainFrame::onContextHelp, this, CommandId(57669));
    Bind(wxEVT_LEFT_DOWN, &CMainFrame::onHelpPointerClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { endHelpPointer(); });
    Bind(wxEVT_MENU, &CMainFrame::onAbout, this, CommandId(57664));
    Bind(wxEVT_CHOICE, &CMainFrame::onCurveChosen, this, CommandId(kCurveCombo));
    Bind(wxEVT_CHOICE, &CMainFrame::onHardnessChosen, this, CommandId(kHardnessCombo));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateCurveCombo, this, CommandId(kCurveCombo));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateHardnessCombo, this, CommandId(kHardnessCombo));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateExit, this, CommandId(57665));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateNeedsProject, this, CommandId(57603));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateNeedsProject, this, CommandId(57604));
    // The project's own commands: the active project's document handles them. They reach it
    // through the current view; with none (the point window had it and gave it up when the
    // main window took the focus back, and more projects are open) they come here and go to
    // the project of the active tab.
    // The batch test has its own handling here (it makes a project when there is none).
    for (int id : CDurenoxWxDoc::Commands())
        if (id != 32850)
        {
            Bind(wxEVT_MENU, &CMainFrame::onProjectCommand, this, CommandId(id));
            Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateProjectCommand, this, CommandId(id));
        }
    // Cascading and tiling do not exist where project windows are tabs.
    for (int id : {57650, 57651})
        Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateNotYet, this, CommandId(id));
    Bind(wxEVT_IDLE, &CMainFrame::onIdle, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { updateIndicators(); }, m_indicatorTimer.GetId());
    m_indicatorTimer.Start(400);
}

CMainFrame::~CMainFrame()
{
    endHelpPointer();
    m_indicatorTimer.Stop();
    SetStatusProgress(nullptr);
    // The program's end goes on without this window (its timers ask for it).
    if (CDurenoxApp* app = App())
        app->MainFrameGone(this);
}

void CMainFrame::createToolBar()
{
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, CommandId(kToolBarId));
    bar->SetToolBitmapSize(wxSize(22, 22));
    // Separators of commands that are not on the bar collapse into one.
    bool anyAdded = false;
    bool separatorPending = false;
    auto beforeItem = [&] {
        if (separatorPending)
            bar->AddSeparator();
        separatorPending = false;
        anyAdded = true;
    };
    for (int id : kToolbarLayout)
    {
        if (id == 0)
        {
            separatorPending = anyAdded;
            continue;
        }
        if (id == kCurveCaptionSlot || id == kHardnessCaptionSlot)
        {
            // The caption stands in a separator's place.
            separatorPending = anyAdded;
            beforeItem();
            const std::uint32_t text = id == kCurveCaptionSlot ? kCurveCaption : kHardnessCaption;
            bar->AddControl(new wxStaticText(bar, wxID_ANY, CatalogueText(text)));
            continue;
        }
        if (id == kCurveCombo || id == kHardnessCombo)
        {
            beforeItem();
            const bool curve = id == kCurveCombo;
            auto*      combo = new wxChoice(bar, CommandId(id), wxDefaultPosition, wxSize(curve ? 210 : 70, -1));
            bar->AddControl(combo);
            (curve ? m_curveCombo : m_hardnessCombo) = combo;
            continue;
        }
        const wxBitmap bitmap = toolBitmap(id);
        if (!bitmap.IsOk())
            continue;
        beforeItem();
        wxString tooltip, status;
        toolTexts(id, tooltip, status);
        // The pick mode stays pressed while it is on.
        bar->AddTool(CommandId(id), tooltip, bitmap, tooltip, id == 32847 ? wxITEM_CHECK : wxITEM_NORMAL);
        bar->SetToolLongHelp(CommandId(id), status);
    }
    bar->Realize();
    updateShownProjectTexts();
}

void CMainFrame::createStatusBar()
{
    wxStatusBar* bar = CreateStatusBar(5, wxSTB_DEFAULT_STYLE, CommandId(kStatusBarId));
    const int    pageWidth = bar->GetTextExtent(wxString(wxS(' '), 124)).GetWidth();
    const int    indicator = bar->GetTextExtent(wxS("SCRL")).GetWidth() + 12;
    const int    widths[] = {-1, pageWidth, indicator, indicator, indicator};
    bar->SetStatusWidths(5, widths);
}

void CMainFrame::updateIndicators()
{
    wxStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    const std::pair<wxKeyCode, const wchar_t*> keys[] = {
        {WXK_CAPITAL, L"CAP"}, {WXK_NUMLOCK, L"NUM"}, {WXK_SCROLL, L"SCRL"}};
    for (int i = 0; i < 3; ++i)
    {
        const wxString text = wxGetKeyState(keys[i].first) ? wxString(keys[i].second) : wxString();
        if (bar->GetStatusText(2 + i) != text)
            bar->SetStatusText(text, 2 + i);
    }
}

void CMainFrame::FillCoolingCurveCombo(const IProjectDocument* aProject)
{
    if (!m_curveCombo)
        return;
    m_curveCombo->Clear();
    if (!aProject)
        return;
    const std::vector<CString> names = aProject->CoolingCurveNames();
    for (const CString& name : names)
        m_curveCombo->Append(ToWx(name));
    const int selection = ComboSelection(aProject->CurrentCoolingCurve(), static_cast<int>(names.size()));
    if (selection >= 0)
        m_curveCombo->SetSelection(selection);
}

void CMainFrame::FillHardnessScaleCombo(const IProjectDocument* aProject)
{
    if (!m_hardnessCombo)
        return;
    m_hardnessCombo->Clear();
    for (std::uint32_t id : kHardnessNames)
        m_hardnessCombo->Append(CatalogueText(id));
    m_hardnessCombo->SetSelection(ComboSelection(aProject ? aProject->HardnessScale() : 0, 4));
}

void CMainFrame::SetPageStatusText(const wxString& aText)
{
    wxStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    int widths[5];
    for (int i = 0; i < 5; ++i)
        widths[i] = i == kPageStatusPane ? 700 : (i == 0 ? -1 : bar->GetStatusWidth(i));
    bar->SetStatusWidths(5, widths);
    bar->SetStatusText(aText, kPageStatusPane);
    m_shownProjectTexts.SetPageHint(FromWx(aText));
    updateShownProjectTexts();
}

void CMainFrame::updateShownProjectTexts()
{
    const CDurenoxWxDoc* doc = ActiveProject();
    if (!m_shownProjectTexts.Follow(doc ? doc->Project().ActivePage() : ProjectPage::None))
        return;
    // Command 32823 explains itself by the page that is shown.
    wxToolBar* tools = GetToolBar();
    if (tools && tools->FindById(CommandId(kCurveResults)))
    {
        tools->SetToolShortHelp(CommandId(kCurveResults), CatalogueText(m_shownProjectTexts.ToolTipId()));
        tools->SetToolLongHelp(CommandId(kCurveResults), CatalogueText(m_shownProjectTexts.StatusId()));
    }
    if (wxStatusBar* status = GetStatusBar())
        status->SetStatusText(ToWx(m_shownProjectTexts.PagePaneText()), kPageStatusPane);
}

void CMainFrame::onIdle(wxIdleEvent& aEvent)
{
    aEvent.Skip();
    // What the frame shows of the project shown is followed once the events are handled: the
    // toolkit tells a project window it is active before it names it the active one, and tells
    // nobody when the last one has closed.
    updateShownProjectTexts();
    keepKeyboard();
}

void CMainFrame::keepKeyboard()
{
    // The frame's keys (Ctrl+N, Ctrl+O, F1, the close keys) reach its key table only through a
    // window of the frame that has the keyboard. The toolkit gives it to nobody when the window
    // that had it goes (a project window closed with the keyboard in it, the last one too): the
    // tabs' area takes it then, as a click on a tab would give it.
    if (!IsActive() || keyboardTaken(*this))
        return;
    if (wxWindow* client = GetClientWindow())
        client->SetFocus();
}

CDurenoxWxDoc* CMainFrame::ActiveProject() const
{
    wxMDIChildFrame* child = GetActiveChild();
    auto*            frame = wxDynamicCast(child, wxDocMDIChildFrame);
    return frame ? wxDynamicCast(frame->GetDocument(), CDurenoxWxDoc) : nullptr;
}

void CMainFrame::RaiseToFront()
{
    if (IsIconized())
        Iconize(false);
    Show();
    Raise();
    RequestUserAttention(wxUSER_ATTENTION_INFO);
}

bool CMainFrame::ConfirmTypedInProjects(TypedInputScope aScope)
{
    if (aScope == TypedInputScope::ActiveProject)
    {
        CDurenoxWxDoc* doc = ActiveProject();
        return !doc || doc->ConfirmTypedInProject();
    }
    if (aScope == TypedInputScope::EveryProject)
        if (wxDocManager* manager = GetDocumentManager())
            for (wxDocument* document : manager->GetDocumentsVector())
                if (auto* doc = wxDynamicCast(document, CDurenoxWxDoc); doc && !doc->ConfirmTypedInProject())
                    return false;
    return true;
}

bool CMainFrame::TryBefore(wxEvent& aEvent)
{
    if (!ConfirmTypedInputForCommand(aEvent))
        return true;  // refused: the command does not run
    return wxDocMDIParentFrame::TryBefore(aEvent);
}

void CMainFrame::onNew(wxCommandEvent&)
{
    m_docManager->CreateNewDocument();
}

void CMainFrame::onProjectCommand(wxCommandEvent& aEvent)
{
    if (CDurenoxWxDoc* doc = ActiveProject())
        doc->ProcessEventLocally(aEvent);
}

void CMainFrame::onUpdateProjectCommand(wxUpdateUIEvent& aEvent)
{
    // A command the document does not rule is there whenever a project is.
    CDurenoxWxDoc* doc = ActiveProject();
    if (doc)
        doc->ProcessEventLocally(aEvent);
    if (!aEvent.GetSetEnabled())
        aEvent.Enable(doc != nullptr);
}

void CMainFrame::onBatchTest(wxCommandEvent& aEvent)
{
    if (CDurenoxWxDoc* doc = ActiveProject())
    {
        doc->ProcessEventLocally(aEvent);
        return;
    }
    // The batch runs in a project: a new one is made and the command posted again to its
    // document, which runs it once the new window is up. Posted to the document itself, it
    // can never come back here.
    m_docManager->CreateNewDocument();
    if (CDurenoxWxDoc* doc = ActiveProject())
        wxQueueEvent(doc, new wxCommandEvent(wxEVT_MENU, CommandId(32850)));
}

void CMainFrame::onOpen(wxCommandEvent&)
{
    m_docManager->CreateDocument(wxString(), 0);
}

void CMainFrame::onSave(wxCommandEvent&)
{
    if (CDurenoxWxDoc* doc = ActiveProject())
        doc->Save();
}

void CMainFrame::onSaveAs(wxCommandEvent&)
{
    if (CDurenoxWxDoc* doc = ActiveProject())
        doc->SaveAs();
}

void CMainFrame::onExit(wxCommandEvent&)
{
    Close();
}

std::vector<ICurveDatabase*> CMainFrame::openDatabases() const
{
    SCurveDatabases* databases = ProgramDatabases();
    return databases ? databases->All() : std::vector<ICurveDatabase*>();
}

void CMainFrame::onClose(wxCloseEvent& aEvent)
{
    // What was typed goes into the projects and the databases first; a refused entry keeps
    // the program with the user on it.
    if (aEvent.CanVeto() && !ConfirmTypedInProjects(TypedInputScope::EveryProject))
    {
        aEvent.Veto();
        return;
    }
    // The program's databases are written before any project is asked or closed: one that
    // cannot be written stops the end here, with every window and every change kept, unless
    // the user gives its changes up. What is given up goes only when the program does: a
    // project's Cancel keeps it, shown by the projects still open.
    if (aEvent.CanVeto() && !MayCloseDatabases(openDatabases()))
    {
        aEvent.Veto();
        return;
    }
    // The contour windows of the active project stop their plots before the windows go. The
    // save question comes first, so that a cancelled close leaves them drawing; a busy
    // project refuses the close later on its own.
    CDurenoxWxDoc* doc = ActiveProject();
    if (doc && !doc->IsBusy())
    {
        if (aEvent.CanVeto() && !doc->OnSaveModified())
        {
            KeepDatabaseChanges(openDatabases());
            aEvent.Veto();
            return;
        }
        for (wxView* view : doc->GetViewsVector())
            if (auto* result = dynamic_cast<IResultView*>(view);
                result && (result->ResultKind() == ResultViewKind::Mechanical || result->ResultKind() == ResultViewKind::Structure))
                result->ReleasePlot();
    }
    // The projects close here rather than in the framework's handler, so that an end that a
    // Cancel stops keeps the databases' changes too.
    if (wxDocManager* manager = GetDocumentManager(); manager && !manager->CloseDocuments(!aEvent.CanVeto()))
    {
        KeepDatabaseChanges(openDatabases());
        aEvent.Veto();
        return;
    }
    aEvent.Skip();
}

void CMainFrame::onCloseWindow(wxCommandEvent&)
{
    // A request the window may refuse: its project asks to save first and keeps it while busy.
    if (wxMDIChildFrame* child = GetActiveChild())
        child->Close();
}

void CMainFrame::onHelpContents(wxCommandEvent&)
{
    if (CDurenoxApp* app = App())
        app->WinHelp(0x10000u + 32818u, kHelpContents);
}

void CMainFrame::onHelp(wxCommandEvent&)
{
    // F1: the shown page of the active project window, else the contents.
    showHelpFor(GetActiveChild());
}

void CMainFrame::showHelpFor(wxWindow* aWindow)
{
    // The project window that holds aWindow: its shown page when it is the input frame.
    for (wxWindow* w = aWindow; w && w != this; w = w->GetParent())
        if (auto* frame = wxDynamicCast(w, wxDocMDIChildFrame))
        {
            if (auto* view = wxDynamicCast(frame->GetView(), CRootView))
            {
                view->ShowPageHelp();
                return;
            }
            break;
        }
    if (CDurenoxApp* app = App())
        app->WinHelp(0, kHelpContents);
}

void CMainFrame::onContextHelp(wxCommandEvent&)
{
    // The toolkit's own help mode waits for the click in a busy loop of its own that never
    // sees the click on GTK: the frame takes the mouse instead, and the click names the window.
    if (m_helpPointerKeys)
        return;
    m_helpPointerKeys = std::make_unique<CHelpPointerKeys>([this] { endHelpPointer(); });
    wxSetCursor(wxCursor(wxCURSOR_QUESTION_ARROW));
    CaptureMouse();
}

void CMainFrame::onHelpPointerClick(wxMouseEvent& aEvent)
{
    if (!m_helpPointerKeys)
    {
        aEvent.Skip();
        return;
    }
    const wxPoint at = ClientToScreen(aEvent.GetPosition());
    endHelpPointer();
    // The click asks as F1 in the window clicked would.
    showHelpFor(shownWindowAt(*this, at));
}

void CMainFrame::endHelpPointer()
{
    if (!m_helpPointerKeys)
        return;
    m_helpPointerKeys.reset();
    if (HasCapture())
        ReleaseMouse();
    wxSetCursor(wxNullCursor);
}

void CMainFrame::onAbout(wxCommandEvent&)
{
    CAboutDlg dialog(this);
    dialog.ShowModal();
}

void CMainFrame::onCurveChosen(wxCommandEvent& aEvent)
{
    if (CDurenoxWxDoc* doc = confirmTypedInputForChoice(kCurveCombo))
        doc->OnCurveComboChange(aEvent.GetSelection());
}

void CMainFrame::onHardnessChosen(wxCommandEvent& aEvent)
{
    if (CDurenoxWxDoc* doc = confirmTypedInputForChoice(kHardnessCombo))
        doc->OnHardnessComboChange(aEvent.GetSelection());
}

// A choice in the tool bar's combos may run the structure calculation: the shown page is left
// first (what was typed was taken before the choice came), and a refusal leaves the combos on
// the project's own choice.
CDurenoxWxDoc* CMainFrame::confirmTypedInputForChoice(int aCombo)
{
    CDurenoxWxDoc* doc = ActiveProject();
    if (!doc || ConfirmTypedInProjects(TypedInputScopeOf(aCombo)))
        return doc;
    ShowStoredChoices();
    return nullptr;
}

void CMainFrame::ShowStoredChoices()
{
    if (CDurenoxWxDoc* doc = ActiveProject())
    {
        FillCoolingCurveCombo(&doc->Project());
        FillHardnessScaleCombo(&doc->Project());
    }
}

void CMainFrame::onUpdateExit(wxUpdateUIEvent& aEvent)
{
    // Not while work on a project runs.
    bool busy = false;
    if (wxDocManager* manager = GetDocumentManager())
        for (wxDocument* document : manager->GetDocumentsVector())
            if (auto* doc = wxDynamicCast(document, CDurenoxWxDoc); doc && doc->IsBusy())
                busy = true;
    aEvent.Enable(!busy);
}

void CMainFrame::onUpdateCurveCombo(wxUpdateUIEvent& aEvent)
{
    const CDurenoxWxDoc* doc = ActiveProject();
    if (!doc)
    {
        if (m_curveCombo && m_curveCombo->GetCount() > 0)
            m_curveCombo->Clear();
        aEvent.Enable(false);
        return;
    }
    const IProjectDocument& project = doc->Project();
    aEvent.Enable(CoolingCurveComboEnabled(project.ActivePage(), project.CurrentCoolingCurve()));
}

void CMainFrame::onUpdateHardnessCombo(wxUpdateUIEvent& aEvent)
{
    const CDurenoxWxDoc* doc = ActiveProject();
    if (!doc)
    {
        if (m_hardnessCombo && m_hardnessCombo->GetCount() > 0)
            m_hardnessCombo->Clear();
        aEvent.Enable(false);
        return;
    }
    const IProjectDocument& project = doc->Project();
    aEvent.Enable(HardnessComboEnabled(project.ActivePage(), project.CurrentCoolingCurve(),
                                       project.CurrentBodyStructureComputed()));
}

void CMainFrame::onUpdateNeedsProject(wxUpdateUIEvent& aEvent)
{
    aEvent.Enable(ActiveProject() != nullptr);
}

void CMainFrame::onUpdateNotYet(wxUpdateUIEvent& aEvent)
{
    aEvent.Enable(false);
}
