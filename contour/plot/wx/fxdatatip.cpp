#include "contour/plot/wx/fxdatatip.h"

#include "graph2d/syscolor.h"
#include "ui/draw/wxgdi.h"
#include "ui/draw/wxtext.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace ContourSpace
{

TFXDataTip* TFXDataTip::s_current = nullptr;

TFXDataTip::TFXDataTip(wxWindow* aParent) : wxPopupWindow(aParent, wxBORDER_NONE), m_parent(aParent)
{
    SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
    SetBackgroundColour(ToWxColour(GetSysColor(COLOR_INFOBK)));
    SetForegroundColour(ToWxColour(GetSysColor(COLOR_INFOTEXT)));
    SetSize(0, 0, 10, 10);
    Bind(wxEVT_TIMER, &TFXDataTip::onTimer, this, kTimerId);
    Bind(wxEVT_PAINT, &TFXDataTip::onPaint, this);
    for (auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_LEFT_UP})
        Bind(type, &TFXDataTip::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TFXDataTip::onCaptureLost, this);
}

TFXDataTip::~TFXDataTip()
{
    m_timer.Stop();
    if (HasCapture())
        ReleaseMouse();
    if (s_current == this)
        s_current = nullptr;
}

void TFXDataTip::Show(int aX, int aY, const CString& aText)
{
    if (!m_on || !wxRect(m_parent->GetClientSize()).Contains(aX, aY))
        return;
    const wxPoint screen = m_parent->ClientToScreen(wxPoint(aX, aY));
    if (screen == m_point)
        return;
    m_text = ToWx(aText);
    m_point = screen;
    m_timer.StartOnce(kDelayMs);
}

void TFXDataTip::Hide()
{
    m_timer.Stop();
    if (HasCapture())
        ReleaseMouse();
    wxPopupWindow::Hide();
    if (s_current == this)
        s_current = nullptr;
}

void TFXDataTip::onTimer(wxTimerEvent& /*aEvent*/)
{
    // Shown only when the mouse still rests where the tip was asked for.
    if (wxGetMousePosition() == m_point)
        showNow();
}

void TFXDataTip::showNow()
{
    if (s_current)
        s_current->Hide();
    wxClientDC    dc(this);
    const wxSize  text = dc.GetMultiLineTextExtent(m_text);
    const wxRect  box = wxRect(m_point, text).Inflate(4, 2);
    SetSize(box.x + kOffsetX, box.y + kOffsetY, box.width, box.height);
    m_hover = wxRect(m_point.x - 2, m_point.y - 2, 4, 4);
    wxPopupWindow::Show();
    Raise();
    Refresh();
    if (!HasCapture())
        CaptureMouse();
    s_current = this;
}

void TFXDataTip::onPaint(wxPaintEvent& /*aEvent*/)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // The frame: GTK gives popup windows no border of their own.
    dc.SetPen(wxPen(GetForegroundColour()));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(GetClientSize()));
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    const int width = dc.GetTextExtent(m_text).x;
    dc.DrawText(m_text, (GetClientSize().x - width) / 2, 1);
}

void TFXDataTip::onMouse(wxMouseEvent& aEvent)
{
    if (aEvent.GetEventType() == wxEVT_MOTION)
    {
        if (!m_hover.Contains(ClientToScreen(aEvent.GetPosition())))
            Hide();
        return;
    }
    if (aEvent.GetEventType() != wxEVT_LEFT_UP)
        Hide();
    forwardToParent(aEvent);
}

void TFXDataTip::forwardToParent(wxMouseEvent& aEvent)
{
    // The click was meant for the plot under the tip.
    wxMouseEvent event(aEvent);
    event.SetEventObject(m_parent);
    event.SetId(m_parent->GetId());
    event.SetPosition(m_parent->ScreenToClient(ClientToScreen(aEvent.GetPosition())));
    m_parent->GetEventHandler()->ProcessEvent(event);
}

void TFXDataTip::onCaptureLost(wxMouseCaptureLostEvent& /*aEvent*/)
{
    Hide();
}

} // namespace ContourSpace
