#include "contour/plot/wx/sxbutton.h"

#include "ui/draw/wxgdi.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace ContourSpace
{

namespace
{
/// The picture at the size asked for, scaled only when it differs.
wxBitmap sized(const wxBitmap& aBitmap, int aWidth, int aHeight)
{
    if (aBitmap.GetWidth() == aWidth && aBitmap.GetHeight() == aHeight)
        return aBitmap;
    return wxBitmap(aBitmap.ConvertToImage().Scale(aWidth, aHeight, wxIMAGE_QUALITY_HIGH));
}
} // namespace

CSXButton::CSXButton(wxWindow* aParent, wxWindowID aId, const wxString& aLabel, const wxPoint& aPos, const wxSize& aSize)
{
    Create(aParent, aId, aLabel, aPos, aSize);
}

bool CSXButton::Create(wxWindow* aParent, wxWindowID aId, const wxString& aLabel, const wxPoint& aPos, const wxSize& aSize)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(aParent, aId, aPos, aSize, wxBORDER_NONE | wxWANTS_CHARS))
        return false;
    SetLabel(aLabel);
    Bind(wxEVT_PAINT, &CSXButton::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CSXButton::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CSXButton::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CSXButton::onLeftUp, this);
    Bind(wxEVT_MOTION, &CSXButton::onMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CSXButton::onCaptureLost, this);
    Bind(wxEVT_KEY_UP, &CSXButton::onKeyUp, this);
    const auto focusChanged = [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    };
    Bind(wxEVT_SET_FOCUS, focusChanged);
    Bind(wxEVT_KILL_FOCUS, focusChanged);
    return true;
}

bool CSXButton::SetBitmap(const wxBitmap& aBitmap, int aWidth, int aHeight)
{
    if (!aBitmap.IsOk() || aWidth <= 0 || aHeight <= 0)
        return false;
    const wxBitmap normal = sized(aBitmap, aWidth, aHeight);
    m_icon = wxIcon();
    setImages(normal, normal.ConvertToDisabled());
    return true;
}

bool CSXButton::SetBitmap(const wxBitmap& aBitmap, int aWidth, int aHeight, COLORREF aColour)
{
    if (!aBitmap.IsOk() || aWidth <= 0 || aHeight <= 0)
        return false;
    const wxColour key = ToWxColour(aColour);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxImage normal = aBitmap.ConvertToImage(), disabled = normal.Copy();
    normal.Replace(key.Red(), key.Green(), key.Blue(), face.Red(), face.Green(), face.Blue());
    disabled.Replace(key.Red(), key.Green(), key.Blue(), 255, 255, 255);
    m_icon = wxIcon();
    setImages(sized(wxBitmap(normal), aWidth, aHeight), sized(wxBitmap(disabled), aWidth, aHeight).ConvertToDisabled());
    return true;
}

void CSXButton::SetIcon(const wxIcon& aIcon)
{
    m_icon = aIcon;
    InvalidateBestSize();
    Refresh();
}

void CSXButton::SetColorMark(bool aOn, COLORREF aColour)
{
    m_colorMark = aOn;
    m_markColour = ToWxColour(aColour);
    Refresh();
}

void CSXButton::SetDefaultLook(bool aOn)
{
    m_defaultLook = aOn;
    Refresh();
}

wxPoint CSXButton::SetImagePos(const wxPoint& aPos)
{
    const wxPoint previous = m_imagePos;
    m_autoPlace = false;
    m_imagePos = aPos;
    Refresh();
    return previous;
}

int CSXButton::FocusInset(const wxSize& aSize)
{
    return SXFocusInset(aSize.x, aSize.y);
}

void CSXButton::setImages(const wxBitmap& aNormal, const wxBitmap& aDisabled)
{
    m_bitmap = aNormal;
    m_disabledBitmap = aDisabled;
    InvalidateBestSize();
    Refresh();
}

wxSize CSXButton::DoGetBestClientSize() const
{
    wxSize content;
    const bool image = m_icon.IsOk() || m_bitmap.IsOk();
    if (image)
        content = m_icon.IsOk() ? m_icon.GetSize() : m_bitmap.GetSize();
    if (const wxString text = wxControl::RemoveMnemonics(GetLabel()); !text.empty())
    {
        const wxSize extent = GetTextExtent(text);
        content.x += (image ? m_imageMargin + m_imageGap : 0) + extent.x;
        content.y = std::max(content.y, extent.y);
    }
    return content + wxSize(10, 10);
}

void CSXButton::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    wxRect area = GetClientRect();
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (m_defaultLook)
    {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(area);
        area.Deflate(1);
    }

    const bool pushed = IsDrawnPushed();
    int flags = 0;
    if (pushed)
        flags |= wxCONTROL_PRESSED;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    if (HasFocus())
        flags |= wxCONTROL_FOCUSED;
    wxRendererNative::Get().DrawPushButton(this, dc, area, flags);
    if (m_colorMark)
    {
        // Each line a rectangle one pixel high: its pixels exactly, with no blended ends.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(m_markColour));
        for (const CSXLine& line : SXColourMarkLines({area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1}))
            dc.DrawRectangle(line.x0, line.y, line.x1 - line.x0, 1);
    }

    const int shift = pushed ? 1 : 0;
    const wxString text = wxControl::RemoveMnemonics(GetLabel());
    wxBitmap image = IsEnabled() ? m_bitmap : m_disabledBitmap;
    if (m_icon.IsOk())
        image = IsEnabled() ? wxBitmap(m_icon) : wxBitmap(m_icon).ConvertToDisabled();
    if (image.IsOk())
    {
        const wxSize size = image.GetSize();
        wxPoint at(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
        if (m_autoPlace && !text.empty())
            at.x = area.x + m_imageMargin;
        if (!m_autoPlace)
        {
            if (m_imagePos.x >= 0)
                at.x = m_imagePos.x;
            if (m_imagePos.y >= 0)
                at.y = m_imagePos.y;
        }
        dc.DrawBitmap(image, at.x + shift, at.y + shift, true);
    }
    if (!text.empty())
    {
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
        const wxSize extent = dc.GetTextExtent(text);
        const int x = image.IsOk() ? m_imageMargin + m_imageGap + image.GetWidth() : (area.width - extent.x) / 2;
        dc.DrawText(text, area.x + x + shift, area.y + (area.height - extent.y) / 2 - 1 + shift);
    }
    m_focusDrawn = SXFocusRectDrawn(!IsEnabled(), HasFocus());
    if (m_focusDrawn)
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(area).Deflate(FocusInset(area.GetSize())), 0);
}

void CSXButton::onLeftDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    SetFocus();
    if (!HasCapture())
        CaptureMouse();
    m_tracking = true;
    m_pressed = true;
    Refresh();
}

void CSXButton::onLeftUp(wxMouseEvent& aEvent)
{
    if (!m_tracking)
        return;
    if (HasCapture())
        ReleaseMouse();
    const bool inside = GetClientRect().Contains(aEvent.GetPosition());
    m_tracking = false;
    m_pressed = false;
    Refresh();
    if (inside)
        click();
}

void CSXButton::onMotion(wxMouseEvent& aEvent)
{
    if (!m_tracking)
        return;
    const bool inside = GetClientRect().Contains(aEvent.GetPosition());
    if (inside != m_pressed)
    {
        m_pressed = inside;
        Refresh();
    }
}

void CSXButton::onCaptureLost(wxMouseCaptureLostEvent&)
{
    m_tracking = false;
    m_pressed = false;
    Refresh();
}

void CSXButton::onKeyUp(wxKeyEvent& aEvent)
{
    if (aEvent.GetKeyCode() == WXK_SPACE && IsEnabled())
        click();
    else
        aEvent.Skip();
}

void CSXButton::click()
{
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

bool CSXButtonEx::SetBitmap(const wxBitmap& aBitmap, int aWidth, int aHeight)
{
    if (!aBitmap.IsOk() || aWidth <= 0 || aHeight <= 0)
        return false;
    const wxBitmap image = sized(aBitmap, aWidth, aHeight);
    setImages(image, image);
    return true;
}

void CSXButtonEx::SetChecked(bool aChecked)
{
    m_checked = aChecked;
    Refresh();
}

} // namespace ContourSpace
