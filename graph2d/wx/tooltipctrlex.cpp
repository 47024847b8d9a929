#include "graph2d/wx/tooltipctrlex.h"

#include "ui/draw/dc.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxgdi.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

CToolTipCtrlEx::CToolTipCtrlEx() : m_showTimer(this, TOOLTIP_SHOW_TIMER), m_hideTimer(this, TOOLTIP_HIDE_TIMER)
{
}

CToolTipCtrlEx::~CToolTipCtrlEx()
{
    m_showTimer.Stop();
    m_hideTimer.Stop();
}

bool CToolTipCtrlEx::Create(wxWindow* aOwner, int aStyle, bool aActive, int aId)
{
    m_owner = aOwner;
    if (!wxPopupWindow::Create(aOwner, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_style = aStyle;
    m_controlId = aId;
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_fonts = MakeToolTipFonts(ScreenPixelsPerInch(), CString(gui.GetFaceName().ToStdWstring()));
    m_logic.SetActive(aActive);
    Bind(wxEVT_PAINT, &CToolTipCtrlEx::onPaint, this);
    Bind(wxEVT_TIMER, &CToolTipCtrlEx::onTimer, this);
    return true;
}

CToolTipInfo* CToolTipCtrlEx::AddTool(wxWindow* aWindow, const CString* aText, const CRect* aRect, int aId,
                                      void* aData, CToolTipInfo::Callback aCallback)
{
    return m_logic.AddTool(aWindow, aText, aRect, aId, aData, std::move(aCallback));
}

bool CToolTipCtrlEx::RemoveTool(wxWindow* aWindow, int aId)
{
    return m_logic.RemoveTool(aWindow, aId);
}

bool CToolTipCtrlEx::windowsOk(wxWindow* aWindow) const
{
    if (!m_owner || !aWindow)
        return false;
    bool ownWindow = false;
    for (wxWindow* w = aWindow; w && !ownWindow; w = w->GetParent())
        ownWindow = w == m_owner;
    if (!ownWindow)
        return false;
    // The owner's frame is the active one (with no window manager, none may be).
    wxTopLevelWindow* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_owner));
    return frame && (frame->IsActive() || !wxGetActiveWindow() || wxGetActiveWindow() == frame);
}

void CToolTipCtrlEx::RelayEvent(const wxMouseEvent& aEvent)
{
    auto*         window = dynamic_cast<wxWindow*>(aEvent.GetEventObject());
    const wxPoint screen = window ? window->ClientToScreen(aEvent.GetPosition()) : aEvent.GetPosition();
    const wxEventType type = aEvent.GetEventType();
    if (type == wxEVT_MOTION)
        m_logic.MouseMove(window, CPoint(screen.x, screen.y), windowsOk(window));
    else if (type == wxEVT_LEAVE_WINDOW)
        m_logic.MouseMove(window, CPoint(screen.x, screen.y), false);
    else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN)
        m_logic.ButtonDown();
}

bool CToolTipCtrlEx::ToClient(void* aWindow, CPoint aScreen, CPoint& aClient, CRect& aClientRect)
{
    auto* window = static_cast<wxWindow*>(aWindow);
    if (!window || window->IsBeingDeleted())
        return false;
    const wxPoint client = window->ScreenToClient(wxPoint(aScreen.x, aScreen.y));
    const wxSize  size = window->GetClientSize();
    aClient = CPoint(client.x, client.y);
    aClientRect = CRect(0, 0, size.x, size.y);
    return true;
}

void CToolTipCtrlEx::StartTimer(int aId, int aMilliseconds)
{
    (aId == TOOLTIP_SHOW_TIMER ? m_showTimer : m_hideTimer).StartOnce(std::max(1, aMilliseconds));
}

void CToolTipCtrlEx::StopTimer(int aId)
{
    (aId == TOOLTIP_SHOW_TIMER ? m_showTimer : m_hideTimer).Stop();
}

void CToolTipCtrlEx::onTimer(wxTimerEvent& aEvent)
{
    if (aEvent.GetId() == TOOLTIP_SHOW_TIMER)
        m_logic.OnShowTimer();
    else
        m_logic.OnHideTimer();
}

void CToolTipCtrlEx::SetTipText(const CString& aText)
{
    m_text = aText;
    wxClientDC    dc(this);
    CWindowCanvas canvas(dc);
    const CSize   size = MeasureToolTip(&canvas.DC(), m_text, m_fonts);
    SetSize(size.cx, size.cy);
}

void CToolTipCtrlEx::PlaceTip(CPoint aScreen, bool aShow)
{
    const int     index = wxDisplay::GetFromPoint(wxPoint(aScreen.x, aScreen.y));
    const wxRect  screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
    const wxSize  size = GetSize();
    int           cursor = wxSystemSettings::GetMetric(wxSYS_CURSOR_Y);
    if (cursor <= 0)
        cursor = 32;
    const CPoint at = ToolTipPosition(aScreen, CSize(size.x, size.y), CSize(screen.GetRight() + 1, screen.GetBottom() + 1),
                                      cursor, m_style);
    Move(at.x, at.y);
    if (aShow)
    {
        Show();
        Raise();
    }
    Refresh();
    Update();
}

void CToolTipCtrlEx::HideTip()
{
    Hide();
}

void CToolTipCtrlEx::Notify(int aCode)
{
    if (m_listener)
        m_listener->OnToolTipNotify(*this, aCode);
}

void CToolTipCtrlEx::onPaint(wxPaintEvent&)
{
    wxPaintDC     dc(this);
    CWindowCanvas canvas(dc);
    const wxSize  size = GetClientSize();
    PaintToolTip(&canvas.DC(), CSize(size.x, size.y), m_text, m_fonts, m_style,
                 FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT)),
                 FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
}
