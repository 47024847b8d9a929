#include "graph2d/wx/labelwnd.h"

#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxdraw.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <map>

namespace
{
wxStockCursor StockCursor(int aCursor)
{
    switch (aCursor)
    {
    case CursorMove: return wxCURSOR_SIZING;
    case CursorSizeNWSE: return wxCURSOR_SIZENWSE;
    case CursorSizeNESW: return wxCURSOR_SIZENESW;
    case CursorSizeWE: return wxCURSOR_SIZEWE;
    case CursorSizeNS: return wxCURSOR_SIZENS;
    case CursorZoom: return wxCURSOR_MAGNIFIER;
    default: return wxCURSOR_ARROW;
    }
}

unsigned Flags(const wxMouseEvent& aEvent)
{
    unsigned flags = 0;
    if (aEvent.LeftIsDown())
        flags |= MK_LBUTTON;
    if (aEvent.RightIsDown())
        flags |= MK_RBUTTON;
    if (aEvent.ShiftDown())
        flags |= MK_SHIFT;
    if (aEvent.ControlDown())
        flags |= MK_CONTROL;
    return flags;
}

/// Registered control classes: name → factory.
using Factory = wxWindow* (*)(wxWindow*, wxWindowID, const wxPoint&, const wxSize&);
std::map<wxString, Factory>& Registry()
{
    static std::map<wxString, Factory> registry;
    return registry;
}

wxWindow* MakeGraphWnd(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos, const wxSize& aSize)
{
    return new C2DGraphWnd(aParent, aId, aPos, aSize);
}
} // namespace

// --- CLabelWnd ----------------------------------------------------------------------------------

CLabelWnd::CLabelWnd(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos, const wxSize& aSize)
    : wxWindow(aParent, aId, aPos, aSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_measureDc.SelectObject(m_measureBitmap);
    m_measure = std::make_unique<CWindowCanvas>(m_measureDc);
    m_manager = std::make_unique<CLabelManager>(this);
    m_tip = new CToolTipCtrlEx;
    if (m_tip->Create(this, 0, true, 240))
        m_tip->SetListener(this);
    else
    {
        m_tip->Destroy();
        m_tip = nullptr;
    }
    Bind(wxEVT_PAINT, &CLabelWnd::onPaint, this);
    Bind(wxEVT_SIZE, &CLabelWnd::onSize, this);
    Bind(wxEVT_KEY_DOWN, &CLabelWnd::onKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CLabelWnd::onCaptureLost, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION})
        Bind(type, &CLabelWnd::onMouse, this);
}

CLabelWnd::~CLabelWnd()
{
    // The labels take their tools off the tooltip window before it goes.
    m_manager.reset();
    if (m_tip)
        m_tip->SetListener(nullptr);
}

CRect CLabelWnd::GetClientRect() const
{
    const wxSize size = GetClientSize();
    return {0, 0, size.x, size.y};
}

void CLabelWnd::InvalidateRect(const CRect* aRect, bool)
{
    m_cacheDirty = true;
    if (aRect)
        RefreshRect(wxRect(aRect->left, aRect->top, aRect->Width() + 1, aRect->Height() + 1), false);
    else
        Refresh(false);
}

void CLabelWnd::UpdateWindow()
{
    Update();
}

void CLabelWnd::RefreshOverlay()
{
    Refresh(false);
}

void CLabelWnd::SetCapture()
{
    if (!HasCapture())
        CaptureMouse();
}

void CLabelWnd::ReleaseCapture()
{
    if (HasCapture())
        ReleaseMouse();
}

void CLabelWnd::SetFocus()
{
    wxWindow::SetFocus();
}

void CLabelWnd::SetCursor(int aCursor)
{
    wxWindow::SetCursor(wxCursor(StockCursor(aCursor)));
}

void CLabelWnd::SendSetCursor()
{
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    if (!offer(SLabelEvent::Kind::SetCursor, at, 0))
        SetCursor(CursorArrow);
}

CPoint CLabelWnd::ClientToScreen(const CPoint& aPoint) const
{
    const wxPoint p = wxWindow::ClientToScreen(wxPoint(aPoint.x, aPoint.y));
    return {p.x, p.y};
}

IDrawDevice& CLabelWnd::GetMeasureDevice()
{
    return m_measure->DC().GetDevice();
}

int CLabelWnd::TrackPopupMenu(const SLabelMenu& aMenu, const CPoint& aScreenPoint)
{
    // Menu items take identifiers below 0x7FFF: each entry gets its index above a base, and
    // the choice is mapped back to the entry's command.
    constexpr int         FirstItemId = 1000;
    // A submenu takes its place in the menu where its first entry comes.
    wxMenu               menu;
    std::vector<wxMenu*> submenus(aMenu.submenus.size(), nullptr);
    for (std::size_t i = 0; i < aMenu.items.size(); ++i)
    {
        const SLabelMenuItem& item = aMenu.items[i];
        wxMenu*               into = &menu;
        if (item.submenu >= 0 && item.submenu < static_cast<int>(submenus.size()))
        {
            wxMenu*& submenu = submenus[static_cast<std::size_t>(item.submenu)];
            if (!submenu)
            {
                submenu = new wxMenu;
                menu.AppendSubMenu(submenu, wxString(aMenu.submenus[static_cast<std::size_t>(item.submenu)].str()));
            }
            into = submenu;
        }
        if (item.id == 0)
        {
            into->AppendSeparator();
            continue;
        }
        const int   id = FirstItemId + static_cast<int>(i);
        wxMenuItem* added = item.checked ? into->AppendCheckItem(id, wxString(item.text.str()))
                                         : into->Append(id, wxString(item.text.str()));
        if (item.checked)
            added->Check(true);
        added->Enable(item.enabled);
    }
    const wxPoint at = ScreenToClient(wxPoint(aScreenPoint.x, aScreenPoint.y));
    const int     chosen = GetPopupMenuSelectionFromUser(menu, at) - FirstItemId;
    if (chosen < 0 || chosen >= static_cast<int>(aMenu.items.size()))
        return 0;
    return aMenu.items[static_cast<std::size_t>(chosen)].id;
}

bool CLabelWnd::AskFixedBorder(bool aHorizontal, int& aChoice)
{
    CFixedBorderDlg dialog(this, aHorizontal);
    dialog.SetChoice(aChoice);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    aChoice = dialog.GetChoice();
    return true;
}

CToolTipLogic* CLabelWnd::GetToolTip()
{
    return m_tip ? &m_tip->Logic() : nullptr;
}

void CLabelWnd::OnToolTipNotify(CToolTipCtrlEx&, int aCode)
{
    if (aCode != TTN_EX_HIDDEN || !m_manager)
        return;
    for (int i = 0; i < m_manager->GetLabelCount(); ++i)
        if (auto* graph = dynamic_cast<C2DLabel*>(m_manager->GetLabel(i)))
            graph->OnToolTipHidden();
}

bool CLabelWnd::offer(SLabelEvent::Kind aKind, const wxPoint& aPoint, unsigned aFlags, int aKey)
{
    SLabelEvent event;
    event.kind = aKind;
    event.point = CPoint(aPoint.x, aPoint.y);
    event.flags = aFlags;
    event.key = aKey;
    return m_manager->WndProc(event);
}

void CLabelWnd::onMouse(wxMouseEvent& aEvent)
{
    using Kind = SLabelEvent::Kind;
    const wxPoint  at = aEvent.GetPosition();
    const unsigned flags = Flags(aEvent);
    // As the window system asks before every mouse message: what is under the pointer.
    offer(Kind::NcHitTest, at, flags);
    Kind kind = Kind::MouseMove;
    const wxEventType type = aEvent.GetEventType();
    if (type == wxEVT_LEFT_DOWN)
        kind = Kind::LButtonDown;
    else if (type == wxEVT_LEFT_UP)
        kind = Kind::LButtonUp;
    else if (type == wxEVT_LEFT_DCLICK)
        kind = Kind::LButtonDblClk;
    else if (type == wxEVT_RIGHT_DOWN)
        kind = Kind::RButtonDown;
    else if (type == wxEVT_RIGHT_UP)
        kind = Kind::RButtonUp;
    const bool handled = offer(kind, at, flags);
    if (kind == Kind::MouseMove)
        SendSetCursor();
    if (!handled)
        aEvent.Skip();
}

void CLabelWnd::onKey(wxKeyEvent& aEvent)
{
    const int key = aEvent.GetKeyCode() == WXK_ESCAPE ? VK_ESCAPE : aEvent.GetKeyCode();
    if (!offer(SLabelEvent::Kind::KeyDown, aEvent.GetPosition(), 0, key))
        aEvent.Skip();
}

void CLabelWnd::onCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse: the drag or band ends where it is.
    offer(SLabelEvent::Kind::KeyDown, wxPoint(), 0, VK_ESCAPE);
}

void CLabelWnd::onSize(wxSizeEvent& aEvent)
{
    offer(SLabelEvent::Kind::Size, wxPoint(), 0);
    m_manager->Invalidate(true);
    m_cacheDirty = true;
    aEvent.Skip();
}

void CLabelWnd::paintPage(wxDC& aDc)
{
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!m_cache.IsOk() || m_cache.GetWidth() != size.x || m_cache.GetHeight() != size.y)
    {
        m_cache.Create(size.x, size.y, 24);
        m_manager->Invalidate(true);
        m_cacheDirty = true;
    }
    if (m_cacheDirty)
    {
        wxMemoryDC memory(m_cache);
        CWindowCanvas canvas(memory);
        m_manager->Draw(&canvas.DC());
        m_cacheDirty = false;
    }
    aDc.DrawBitmap(m_cache, 0, 0);
    paintOverlay(aDc);
}

void CLabelWnd::paintOverlay(wxDC& aDc)
{
    CWindowCanvas canvas(aDc);
    CDC&          dc = canvas.DC();
    if (m_manager->IsDragRectShown())
    {
        CRect r = m_manager->GetDragRect();
        r.NormalizeRect();
        CPen    dotted(PS_DOT, 0, RGB(0, 0, 0));
        CPen*   oldPen = dc.SelectObject(&dotted);
        CBrush* oldBrush = dc.SelectObject(GetStockBrush(HOLLOW_BRUSH));
        dc.Rectangle(r);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    for (const CRect& guide : m_manager->GetGuideRects())
        dc.FillSolidRect(guide, RGB(255, 0, 0));
    for (int i = 0; i < m_manager->GetLabelCount(); ++i)
    {
        auto* graph = dynamic_cast<C2DLabel*>(m_manager->GetLabel(i));
        if (!graph)
            continue;
        if (const std::optional<CRect> band = graph->GetBandRect())
        {
            CPen    dotted(PS_DOT, 0, RGB(0, 0, 0));
            CPen*   oldPen = dc.SelectObject(&dotted);
            CBrush* oldBrush = dc.SelectObject(GetStockBrush(HOLLOW_BRUSH));
            dc.Rectangle(*band);
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        }
        if (graph->GetGraphSet())
            graph->GetGraphSet()->PaintMarks(&dc);
    }
}

void CLabelWnd::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    paintPage(dc);
}

wxBitmap CLabelWnd::Snapshot()
{
    const wxSize size = GetClientSize();
    wxBitmap     picture(size.x, size.y, 24);
    wxMemoryDC   memory(picture);
    paintPage(memory);
    memory.SelectObject(wxNullBitmap);
    return picture;
}

// --- C2DGraphWnd -----------------------------------------------------------------------------------

C2DGraphWnd::C2DGraphWnd(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos, const wxSize& aSize)
    : CLabelWnd(aParent, aId, aPos, aSize)
{
    CreateLabels();
}

void C2DGraphWnd::CreateLabels()
{
    auto* label = new C2DLabel(GetManager());
    label->SetPosition(0, 0, 2000, -2000);
    label->OnInitialUpdate();
    m_graphLabel = label;
    GetManager()->AddLabel(label, false);
}

C2DGraphSet* C2DGraphWnd::GetGraphSet() const
{
    return m_graphLabel ? m_graphLabel->GetGraphSet() : nullptr;
}

void C2DGraphWnd::SetGraphSet(C2DGraphSet* aSet)
{
    if (m_graphLabel)
        m_graphLabel->SetData(aSet);
}

bool C2DGraphWnd::RegisterWindowClass()
{
    auto [it, added] = Registry().try_emplace(wxString("2DGraphWndClass"), &MakeGraphWnd);
    return added || it->second == &MakeGraphWnd;
}

wxWindow* C2DGraphWnd::CreateCustomControl(const wxString& aClassName, wxWindow* aParent, wxWindowID aId,
                                           const wxPoint& aPos, const wxSize& aSize)
{
    auto it = Registry().find(aClassName);
    return it == Registry().end() ? nullptr : it->second(aParent, aId, aPos, aSize);
}

// --- CFixedBorderDlg ------------------------------------------------------------------------------------

CFixedBorderDlg::CFixedBorderDlg(wxWindow* aParent, bool aHorizontal)
    : wxDialog(aParent, 1511, wxString::FromUTF8("Ukotvený okraj"))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_first = new wxRadioButton(this, 1526, wxString::FromUTF8(aHorizontal ? "Levý" : "Horní"), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    m_second = new wxRadioButton(this, 1527, wxString::FromUTF8(aHorizontal ? "Pravý" : "Dolní"));
    sizer->Add(m_first, 0, wxALL, 8);
    sizer->Add(m_second, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* buttons = CreateOkCancelButtons(this, wxString::FromUTF8("Zrušit"));
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    SetChoice(1);
}

int CFixedBorderDlg::GetChoice() const
{
    return m_second->GetValue() ? 1 : 0;
}

void CFixedBorderDlg::SetChoice(int aChoice)
{
    (aChoice == 0 ? m_first : m_second)->SetValue(true);
}
