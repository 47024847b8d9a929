#include "contour/plot/wx/playertoolbar.h"

#include "ui/commandids.h"
#include "ui/draw/wxtext.h"

#include <wx/bmpbuttn.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace ContourSpace
{

namespace
{
/// The button's picture, drawn here pixel by pixel: bars and triangles of the usual player
/// symbols in dark blue on a transparent 16 × 16 square.
wxBitmap buttonPicture(int aCommand)
{
    wxImage image(16, 16);
    image.InitAlpha();
    // A triangle over rows 3 to 12 with its point at column aTip and its base at column aBase.
    const auto inTriangle = [](int x, int y, int aTip, int aBase) {
        const double along = double(x - aTip) / double(aBase - aTip);  // 0 at the point, 1 at the base
        return along >= 0.0 && along <= 1.0 && std::abs(y - 7.5) <= along * 5.0;
    };
    const auto inBar = [](int x, int y, int aLeft, int aRight) { return x >= aLeft && x <= aRight && y >= 3 && y <= 12; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            bool on = false;
            switch (aCommand)
            {
            case kCmdFirstFrame: on = inBar(x, y, 3, 4) || inTriangle(x, y, 5, 12); break;
            case kCmdPlayBackwards: on = inTriangle(x, y, 3, 11); break;
            case kCmdStopPlaying: on = x >= 4 && x <= 11 && y >= 4 && y <= 11; break;
            case kCmdPlayForwards: on = inTriangle(x, y, 12, 4); break;
            case kCmdLastFrame: on = inTriangle(x, y, 10, 3) || inBar(x, y, 11, 12); break;
            default: break;
            }
            image.SetRGB(x, y, 0x1d, 0x3f, 0x73);
            image.SetAlpha(x, y, on ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT);
        }
    return wxBitmap(image);
}
} // namespace

CToolBarEx::CToolBarEx(wxWindow* aParent)
    : wxPanel(aParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The buttons at the size the theme gives them, side by side from the left.
    std::vector<wxWindow*> buttons;
    for (int command : {kCmdFirstFrame, kCmdPlayBackwards, kCmdStopPlaying, kCmdPlayForwards, kCmdLastFrame})
    {
        buttons.push_back(new wxBitmapButton(this, CommandId(command), buttonPicture(command)));
        m_barHeight = std::max(m_barHeight, buttons.back()->GetBestSize().y + 4);
    }
    for (wxWindow* button : buttons)
    {
        const wxSize size = button->GetBestSize();
        button->SetSize(m_itemLeft, (m_barHeight - size.y) / 2, size.x, size.y);
        m_itemLeft += size.x;
    }
    m_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_text = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_text->SetFont(m_font);
    m_slider = new wxScrollBar(this, CommandId(kCmdFrameSlider), wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_slider->SetScrollbar(0, 1, 1, 10);
    for (auto type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                      wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED})
        m_slider->Bind(type, &CToolBarEx::onScroll, this);
}

void CToolBarEx::SetFrameRange(int aFirst, int aLast)
{
    // A scroll bar counts from 0: its position is the frame less the first.
    m_first = aFirst;
    m_position = 0;
    m_slider->SetScrollbar(0, 1, std::max(1, aLast - aFirst + 1), 10);
}

void CToolBarEx::ShowFrameText(const wxString& aText)
{
    m_text->SetLabel(aText);
}

void CToolBarEx::ShowFramePosition(int aFrame)
{
    m_position = std::clamp(aFrame - m_first, 0, std::max(0, m_slider->GetRange() - 1));
    m_slider->SetThumbPosition(m_position);
}

int CToolBarEx::GetFramePosition() const
{
    return m_position + m_first;
}

wxString CToolBarEx::GetFrameText() const
{
    return m_text->GetLabel();
}

void CToolBarEx::LayoutInParent()
{
    const wxSize client = GetParent()->GetClientSize();
    SetSize(0, std::max(0, client.y - m_barHeight), client.x, m_barHeight);
    const int scroll = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    const CPlayerBarLayout layout = PlayerBarLayout(m_itemLeft, kSeparator, client.x, m_barHeight, scroll > 0 ? scroll : 16);
    const int textHeight = m_text->GetBestSize().y;
    m_text->SetSize(layout.text.left, (m_barHeight - textHeight) / 2, layout.text.right - layout.text.left - 4, textHeight);
    m_slider->SetSize(layout.slider.left, layout.slider.top, layout.slider.right - layout.slider.left,
                      layout.slider.bottom - layout.slider.top);
}

wxSize CToolBarEx::DoGetBestSize() const
{
    const int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
    const CSize wanted = PlayerBarWantedSize(m_itemLeft, kSeparator, m_barHeight, caption > 0 ? caption : 0);
    return {wanted.cx, wanted.cy};
}

void CToolBarEx::onScroll(wxScrollEvent& aEvent)
{
    const wxEventType type = aEvent.GetEventType();
    const SliderMove  move = type == wxEVT_SCROLL_LINEUP     ? kSliderLineLeft
                             : type == wxEVT_SCROLL_LINEDOWN ? kSliderLineRight
                             : type == wxEVT_SCROLL_PAGEUP   ? kSliderPageLeft
                             : type == wxEVT_SCROLL_PAGEDOWN ? kSliderPageRight
                                                             : kSliderTrack;
    // GTK has already moved the thumb for a line or page move: the move is taken from the
    // position before it.
    m_position = SliderPosition(move, m_position, aEvent.GetPosition(), 0, m_slider->GetRange() - 1);
    m_slider->SetThumbPosition(m_position);
    wxCommandEvent notify(wxEVT_SLIDER, CommandId(kCmdFrameSlider));
    notify.SetEventObject(this);
    notify.SetInt(GetFramePosition());
    GetParent()->ProcessWindowEvent(notify);
}

// --- CPlayerToolBar ---------------------------------------------------------------------------

CPlayerToolBar::~CPlayerToolBar()
{
    std::lock_guard lock(m_lock);
    m_window = nullptr;  // the parent window deletes it
}

CToolBarEx* CPlayerToolBar::CreateBarWindow(wxWindow* aParent)
{
    std::lock_guard lock(m_lock);
    if (!m_window)
        m_window = new CToolBarEx(aParent);
    m_window->LayoutInParent();
    m_window->Show();
    return m_window;
}

bool CPlayerToolBar::HasWindow() const
{
    std::lock_guard lock(m_lock);
    return m_window != nullptr;
}

int CPlayerToolBar::GetBarHeight() const
{
    std::lock_guard lock(m_lock);
    return m_window ? m_window->GetSize().y : 0;
}

CSize CPlayerToolBar::GetButtonSize() const
{
    std::lock_guard lock(m_lock);
    const wxWindow* button = m_window ? m_window->FindWindow(CommandId(kCmdFirstFrame)) : nullptr;
    return button ? CSize(button->GetSize().x, button->GetSize().y) : CSize();
}

void CPlayerToolBar::DestroyBarWindow()
{
    CToolBarEx* window = nullptr;
    {
        std::lock_guard lock(m_lock);
        std::swap(window, m_window);
    }
    if (window)
        window->Destroy();
}

void CPlayerToolBar::PostFrameText(const CString& aText)
{
    std::lock_guard lock(m_lock);
    if (m_window)
        m_window->CallAfter([window = m_window, text = ToWx(aText)] { window->ShowFrameText(text); });
}

void CPlayerToolBar::PostFramePosition(int aFrame)
{
    std::lock_guard lock(m_lock);
    if (m_window)
        m_window->CallAfter([window = m_window, aFrame] { window->ShowFramePosition(aFrame); });
}

} // namespace ContourSpace
