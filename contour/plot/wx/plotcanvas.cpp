#include "contour/plot/wx/plotcanvas.h"

#include "contour/plot/plotmenurules.h"
#include "contour/plot/wx/fxdatatip.h"
#include "contour/plot/wx/plotcontextmenu.h"
#include "contour/plot/wx/plotcursors.h"
#include "contour/plot/wx/plotpictureoutput.h"

#include "ui/commandids.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

namespace ContourSpace
{

namespace
{
CPlotMessage MessageOf(CPlotMessage::Kind aKind, unsigned aFlags = 0, int aX = 0, int aY = 0)
{
    CPlotMessage message;
    message.kind = aKind;
    message.flags = aFlags;
    message.x = aX;
    message.y = aY;
    return message;
}

unsigned MouseFlags(const wxMouseState& aState)
{
    unsigned flags = 0;
    if (aState.LeftIsDown())
        flags |= CPlotMessage::kLButton;
    if (aState.RightIsDown())
        flags |= CPlotMessage::kRButton;
    if (aState.MiddleIsDown())
        flags |= CPlotMessage::kMButton;
    if (aState.ShiftDown())
        flags |= CPlotMessage::kShift;
    if (aState.ControlDown())
        flags |= CPlotMessage::kControl;
    return flags;
}

/// The virtual-key code the plot's key handlers compare with. Letters, digits, Esc, Enter,
/// Tab, Backspace and Space have the same code in both; the keys below differ.
unsigned VirtualKey(int aKeyCode)
{
    switch (aKeyCode)
    {
    case WXK_DELETE: return 0x2E;
    case WXK_INSERT: return 0x2D;
    case WXK_PAGEUP: return 0x21;
    case WXK_PAGEDOWN: return 0x22;
    case WXK_END: return 0x23;
    case WXK_HOME: return 0x24;
    case WXK_LEFT: return 0x25;
    case WXK_UP: return 0x26;
    case WXK_RIGHT: return 0x27;
    case WXK_DOWN: return 0x28;
    case WXK_SHIFT: return 0x10;
    case WXK_CONTROL: return 0x11;
    case WXK_ALT: return 0x12;
    default:
        if (aKeyCode >= WXK_F1 && aKeyCode <= WXK_F12)
            return 0x70 + unsigned(aKeyCode - WXK_F1);
        if (aKeyCode >= 'a' && aKeyCode <= 'z')
            return unsigned(aKeyCode - 'a' + 'A');
        return unsigned(aKeyCode);
    }
}
} // namespace

wxStockCursor PlotStockCursor(unsigned aId)
{
    switch (aId & 0xFFFF)
    {
    // The system's cursors.
    case 32513: return wxCURSOR_IBEAM;
    case 32514: return wxCURSOR_WAIT;
    case 32515: return wxCURSOR_CROSS;
    case 32640:
    case 32646: return wxCURSOR_SIZING;
    case 32642: return wxCURSOR_SIZENWSE;
    case 32643: return wxCURSOR_SIZENESW;
    case 32644: return wxCURSOR_SIZEWE;
    case 32645: return wxCURSOR_SIZENS;
    case 32648: return wxCURSOR_NO_ENTRY;
    case 32649: return wxCURSOR_HAND;
    case 32650: return wxCURSOR_ARROWWAIT;
    case 32651: return wxCURSOR_QUESTION_ARROW;
    // The viewer's own: the tools that pick a point, the zooms, the drags and the turns.
    case 10050:
    case 10053: return wxCURSOR_CROSS;
    case 10051:
    case 10052: return wxCURSOR_MAGNIFIER;
    case 10054:
    case 10055: return wxCURSOR_SIZING;
    case 10056: return wxCURSOR_BULLSEYE;
    case 10057: return wxCURSOR_POINT_LEFT;
    case 10058: return wxCURSOR_POINT_RIGHT;
    case 10059: return wxCURSOR_HAND;
    case 10060:
    case 10062: return wxCURSOR_NO_ENTRY;
    case 10063:
    case 10064: return wxCURSOR_PENCIL;
    default: return wxCURSOR_ARROW;
    }
}

void SetPlotModel(CContourManager& aPlot, std::unique_ptr<CFEMModel> aModel, std::unique_ptr<CSymetryManager> aSymmetry,
                  std::unique_ptr<CSim3DManager> aSim3D, const CPlotStateBytes* aState)
{
    aPlot.SetModelData(aModel.get(), aSymmetry.get(), aSim3D.get(), aState);
    aPlot.SetModel(std::move(aModel), std::move(aSymmetry), std::move(aSim3D), aState);
    aPlot.Invalidate(true);
}

// --- CPlotCanvas ----------------------------------------------------------------------------

CPlotCanvas::CPlotCanvas(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos, const wxSize& aSize)
    : wxGLCanvas(aParent, CPlotGLContext::CanvasAttributes(), aId, aPos, aSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_gl(*this), m_tip(new TFXDataTip(this))
{
    // The plot's saved and copied pictures go through wx unless an output is installed.
    UseWxPlotPictureOutput();
    // OpenGL's clear is the only painting of the background.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_CREATE, &CPlotCanvas::onCreate, this);
    Bind(wxEVT_PAINT, &CPlotCanvas::onPaint, this);
    Bind(wxEVT_SIZE, &CPlotCanvas::onSize, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_MOTION})
        Bind(type, &CPlotCanvas::onMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &CPlotCanvas::onWheel, this);
    Bind(wxEVT_KEY_DOWN, &CPlotCanvas::onKeyDown, this);
    Bind(wxEVT_CHAR, &CPlotCanvas::onChar, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPlotCanvas::onCaptureLost, this);
    Bind(wxEVT_BUTTON, &CPlotCanvas::onPlayerButton, this, CommandId(kCmdFirstFrame), CommandId(kCmdLastFrame));
    Bind(wxEVT_UPDATE_UI, &CPlotCanvas::onPlayerUpdate, this, CommandId(kCmdFirstFrame), CommandId(kCmdLastFrame));
    Bind(wxEVT_SLIDER, &CPlotCanvas::onPlayerSlider, this, CommandId(kCmdFrameSlider));
}

CPlotCanvas::~CPlotCanvas()
{
    ReleasePlot();
}

void CPlotCanvas::SetPlot(CContourManager* aPlot)
{
    m_plot = aPlot;
    m_bindFailed = false;
    bindPlot();
}

void CPlotCanvas::ReleasePlot()
{
    CContourManager* plot = m_plot.exchange(nullptr);
    if (!plot || plot->GetWindow() != &m_window)
        return;
    plot->SetDataTip(nullptr);
    m_tip->Hide();
    // The bodies free their display lists in this context.
    m_gl.MakeCurrent();
    plot->Destroy();
    if (plot->GetPlayer().GetBar() == &m_playerBar)
        plot->GetPlayer().SetBar(nullptr);
    m_playerBar.DestroyBarWindow();
    m_menuBitmaps.DeleteMenuBitmaps();
}

void CPlotCanvas::bindPlot()
{
    CContourManager* plot = m_plot;
    if (!plot || plot->IsBound() || m_bindFailed || GetXWindow() == 0)
        return;
    m_bindFailed = !plot->Create(&m_window);
    if (m_bindFailed)
        return;
    plot->SetDataTip(m_tip);
    m_menuBitmaps.LoadMenuBitmaps();
    Refresh(false);
}

bool CPlotCanvas::OpenFrames(std::unique_ptr<IFrameSource> aSource)
{
    CContourManager* plot = m_plot;
    if (!IsPlotBound() || !aSource || aSource->GetFrameCount() <= 0)
        return false;
    const int first = aSource->GetFirstFrame();
    CToolBarEx* bar = m_playerBar.CreateBarWindow(this);
    bar->SetFrameRange(first, first + aSource->GetFrameCount() - 1);
    plot->GetPlayer().Open(std::move(aSource), &m_playerBar);
    plot->OnPlayerCommand(kCmdFrameSlider, first);
    Refresh(false);
    return true;
}

bool CPlotCanvas::IsPlotBound() const
{
    const CContourManager* plot = m_plot;
    return plot && plot->IsBound() && plot->GetWindow() == &m_window;
}

bool CPlotCanvas::offer(const CPlotMessage& aMessage)
{
    bindPlot();
    long result = 0;
    return IsPlotBound() && m_plot.load()->FilterMessage(aMessage, &result) && result != 0;
}

bool CPlotCanvas::offerKey(CPlotMessage::Kind aKind, unsigned aKey)
{
    CPlotMessage message = MessageOf(aKind, aKey);
    message.repeat = 1;
    return offer(message);
}

bool RoutePlotCommand(CContourManager& aPlot, const wxEvent& aEvent)
{
    return aEvent.GetEventType() == wxEVT_MENU && aPlot.OnCommand(aEvent.GetId());
}

// --- the window interface ---------------------------------------------------------------------

void CPlotCanvas::CWindowAdapter::RequestRepaint(bool /*aErase*/)
{
    // The plot clears the whole area itself on every paint.
    m_canvas.Refresh(false);
}

CSize CPlotCanvas::CWindowAdapter::GetClientSize() const
{
    const wxSize size = m_canvas.GetClientSize();
    return {size.x, size.y};
}

CPlotCanvas* CPlotCanvas::FromPlotWindow(IPlotWindow* aWindow)
{
    auto* adapter = dynamic_cast<CWindowAdapter*>(aWindow);
    return adapter ? &adapter->Canvas() : nullptr;
}

void CPlotCanvas::CWindowAdapter::SetFocus()
{
    m_canvas.SetFocus();
}

void CPlotCanvas::CWindowAdapter::CaptureMouse()
{
    if (!m_canvas.HasCapture())
        m_canvas.CaptureMouse();
}

void CPlotCanvas::CWindowAdapter::ReleaseMouse()
{
    if (m_canvas.HasCapture())
        m_canvas.ReleaseMouse();
}

bool CPlotCanvas::CWindowAdapter::HasCapture() const
{
    return m_canvas.HasCapture();
}

void CPlotCanvas::CWindowAdapter::SetCursorResource(unsigned aId)
{
    m_canvas.SetCursor(PlotCursor(aId));
}

bool CPlotCanvas::CWindowAdapter::MakeCurrent()
{
    return m_canvas.m_gl.MakeCurrent();
}

void CPlotCanvas::CWindowAdapter::SwapBuffers()
{
    m_canvas.m_gl.SwapBuffers();
}

void CPlotCanvas::CWindowAdapter::PostToGuiThread(std::function<void()> aCall)
{
    // A call for a plot that let go of the canvas meanwhile is dropped; calls still queued
    // when the canvas goes are deleted with it.
    CContourManager* plot = m_canvas.m_plot;
    CPlotCanvas*     canvas = &m_canvas;
    m_canvas.CallAfter([canvas, plot, call = std::move(aCall)] {
        if (plot && canvas->m_plot == plot)
            call();
    });
}

void CPlotCanvas::CWindowAdapter::TrackContextMenu(const CPlotMenu& aMenu, int aX, int aY)
{
    m_canvas.trackMenu(aMenu, aX, aY);
}

void CPlotCanvas::trackMenu(const CPlotMenu& aMenu, int aX, int aY)
{
    const std::unique_ptr<wxMenu> menu = BuildPlotContextMenu(aMenu, &m_menuBitmaps);
    const int id = GetPopupMenuSelectionFromUser(*menu, wxPoint(aX, aY));
    if (id != wxID_NONE)
        CallAfter([this, command = PlotCommandOfMenuId(id)] { sendCommand(command); });
}

void CPlotCanvas::sendCommand(int aId)
{
    wxCommandEvent event(wxEVT_MENU, aId);
    event.SetEventObject(this);
    if (ProcessWindowEvent(event))
        return;
    if (CContourManager* plot = m_plot; plot && IsPlotBound())
        plot->OnCommand(aId);
}

// --- events ---------------------------------------------------------------------------------

void CPlotCanvas::onCreate(wxWindowCreateEvent& aEvent)
{
    if (aEvent.GetWindow() == this)
        bindPlot();
    aEvent.Skip();
}

void CPlotCanvas::onPaint(wxPaintEvent& aEvent)
{
    wxPaintDC dc(this);
    if (!offer(MessageOf(CPlotMessage::Paint)))
        aEvent.Skip();
}

void CPlotCanvas::onSize(wxSizeEvent& aEvent)
{
    if (CToolBarEx* bar = m_playerBar.GetBarWindow())
        bar->LayoutInParent();
    const wxSize client = GetClientSize();
    if (!offer(MessageOf(CPlotMessage::Size, 0, client.x, client.y)))
        aEvent.Skip();
}

void CPlotCanvas::onMouse(wxMouseEvent& aEvent)
{
    const wxEventType type = aEvent.GetEventType();
    const CPlotMessage::Kind kind = type == wxEVT_LEFT_DOWN     ? CPlotMessage::LButtonDown
                                    : type == wxEVT_LEFT_UP     ? CPlotMessage::LButtonUp
                                    : type == wxEVT_LEFT_DCLICK ? CPlotMessage::LButtonDblClk
                                    : type == wxEVT_RIGHT_DOWN  ? CPlotMessage::RButtonDown
                                                                : CPlotMessage::MouseMove;
    if (!offer(MessageOf(kind, MouseFlags(aEvent), aEvent.GetX(), aEvent.GetY())))
        aEvent.Skip();
}

void CPlotCanvas::onWheel(wxMouseEvent& aEvent)
{
    // A sideways swipe, or a smooth scroll that has not made a step yet, is no zoom step.
    if (aEvent.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || aEvent.GetWheelRotation() == 0)
    {
        aEvent.Skip();
        return;
    }
    const wxPoint screen = ClientToScreen(aEvent.GetPosition());
    CPlotMessage message = MessageOf(CPlotMessage::MouseWheel, MouseFlags(aEvent), screen.x, screen.y);
    message.wheelDelta = aEvent.GetWheelRotation();
    if (!offer(message))
        aEvent.Skip();
}

void CPlotCanvas::onKeyDown(wxKeyEvent& aEvent)
{
    offerKey(CPlotMessage::KeyDown, VirtualKey(aEvent.GetKeyCode()));
    // Always skipped: the character then follows as a message of its own.
    aEvent.Skip();
}

void CPlotCanvas::onChar(wxKeyEvent& aEvent)
{
    const wxChar character = aEvent.GetUnicodeKey();
    if (!offerKey(CPlotMessage::Char, unsigned(character != WXK_NONE ? int(character) : aEvent.GetKeyCode())))
        aEvent.Skip();
}

void CPlotCanvas::onCaptureLost(wxMouseCaptureLostEvent& /*aEvent*/)
{
    // The drag ends without its release; the plot keeps its state until the next click.
}

// --- the player's toolbar -------------------------------------------------------------------

void CPlotCanvas::onPlayerButton(wxCommandEvent& aEvent)
{
    if (CContourManager* plot = m_plot; plot && IsPlotBound())
        plot->OnCommand(CommandOfHighId(aEvent.GetId()));
}

void CPlotCanvas::onPlayerUpdate(wxUpdateUIEvent& aEvent)
{
    CContourManager* plot = m_plot;
    aEvent.Enable(plot && IsPlotBound() && plot->IsPlayerCommandEnabled(CommandOfHighId(aEvent.GetId())));
}

void CPlotCanvas::onPlayerSlider(wxCommandEvent& aEvent)
{
    if (CContourManager* plot = m_plot; plot && IsPlotBound())
        plot->OnPlayerCommand(kCmdFrameSlider, aEvent.GetInt());
}

} // namespace ContourSpace
