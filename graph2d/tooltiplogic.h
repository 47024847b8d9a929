// The decisions of the graph library's tooltip window, without a window system: the tools,
// when the tip is shown and hidden from the relayed mouse, where it goes on the screen, and
// how its text with symbol runs is measured and painted. The window (graph2d/wx/tooltipctrlex.h)
// supplies the timers, the mouse capture and the showing through IToolTipHost.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "platform/object.h"

#include <functional>
#include <memory>
#include <vector>

class CDC;
class CToolTipInfo;

/// Notifications to the owner (with the tooltip's control id).
constexpr int TTN_EX_SHOWN = 0xF001;
constexpr int TTN_EX_HIDDEN = 0xF002;
constexpr int TTN_EX_MOVED = 0xF003;
constexpr int TTN_EX_NEEDTEXT = 0xF004;

/// Timer ids of the tooltip window.
constexpr int TOOLTIP_SHOW_TIMER = 2001;
constexpr int TOOLTIP_HIDE_TIMER = 2002;

/// What the tooltip window does for its logic.
class IToolTipHost
{
public:
    virtual ~IToolTipHost() = default;
    /// The screen point in the window's client coordinates and its client rectangle; false
    /// when the window no longer exists.
    virtual bool ToClient(void* aWindow, CPoint aScreen, CPoint& aClient, CRect& aClientRect) = 0;
    virtual void StartTimer(int aId, int aMilliseconds) = 0;
    virtual void StopTimer(int aId) = 0;
    virtual void Capture(void* aWindow) = 0;
    virtual void Release() = 0;
    /// Sets the text (the window sizes itself to it).
    virtual void SetTipText(const CString& aText) = 0;
    /// Places the tip for the cursor at aScreen; aShow makes it visible, else it only moves.
    virtual void PlaceTip(CPoint aScreen, bool aShow) = 0;
    virtual void HideTip() = 0;
    /// One of the TTN_EX_ codes.
    virtual void Notify(int aCode) = 0;
};

/// One tool: a window's client area, or a rectangle of it, with its text or a callback.
class CToolTipInfo : public CObject
{
    KX_DECLARE_RUNTIME(CToolTipInfo)

public:
    /// Answers whether the tool applies at a client point; may set the tool's text.
    using Callback = std::function<bool(void* aData, int x, int y, CToolTipInfo& aTool)>;

    enum Flags
    {
        HasRect = 1,   ///< a rectangle is given
        NoText = 2     ///< the text is asked for (TTN_EX_NEEDTEXT) when the tool is shown
    };

    /// aText and aRect may be null.
    CToolTipInfo(void* aWindow, const CString* aText, const CRect* aRect, int aId, void* aData, Callback aCallback);

    /// Whether the tool applies at a screen point (through the host's conversion).
    bool HitTest(IToolTipHost& aHost, CPoint aScreen);

    void*    m_window;   ///< Not owned: the window whose client area the tool covers
    int      m_id;
    CString  m_text;
    CRect    m_rect;     ///< client coordinates, with HasRect
    int      m_flags = 0;
    void*    m_data;     ///< Not owned: handed to the callback
    Callback m_callback;
};

class CToolTipLogic
{
public:
    explicit CToolTipLogic(IToolTipHost& aHost) : m_host(aHost) {}
    virtual ~CToolTipLogic() = default;

    /// An existing tool of the same window and id is returned unchanged.
    CToolTipInfo* AddTool(void* aWindow, const CString* aText, const CRect* aRect, int aId, void* aData = nullptr,
                          CToolTipInfo::Callback aCallback = {});
    /// False when there is no such tool; removing the current tool pops the tip.
    bool          RemoveTool(void* aWindow, int aId);
    /// The first tool in list order that applies at the point, or null.
    virtual CToolTipInfo* HitTest(CPoint aScreen);

    /// A mouse move over aWindow (screen point); aWindowsOk: the window belongs to the owner and
    /// the owner is active (checked by the window).
    void MouseMove(void* aWindow, CPoint aScreen, bool aWindowsOk);
    /// A mouse button went down: hide, let the mouse go, stop both timers.
    void ButtonDown();
    void OnShowTimer();
    void OnHideTimer();
    /// Shows the current tool at once at the point.
    void ShowAt(CPoint aScreen);
    /// Hides, lets the mouse go, stops both timers and forgets the current tool.
    void Pop();

    void          SetActive(bool aOn) { m_active = aOn; }
    bool          IsActive() const { return m_active; }
    void          SetShowDelay(int aMilliseconds) { m_showDelay = aMilliseconds; }
    int           GetShowDelay() const { return m_showDelay; }
    void          SetHideDelay(int aMilliseconds) { m_hideDelay = aMilliseconds; }
    void          SetCurrentTool(CToolTipInfo* aTool) { m_current = aTool; }
    CToolTipInfo* GetCurrentTool() const { return m_current; }
    bool          IsVisible() const { return m_visible; }
    bool          IsShowTimerRunning() const { return m_showTimer; }
    bool          IsHideTimerRunning() const { return m_hideTimer; }
    bool          IsCapturing() const { return m_capturing; }
    int           GetToolCount() const { return static_cast<int>(m_tools.size()); }

private:
    void startShow(int aDelay);
    void stopShow();
    void startHide();
    void stopHide();
    void hide();

    IToolTipHost&                              m_host;
    std::vector<std::unique_ptr<CToolTipInfo>> m_tools;
    CToolTipInfo*                              m_current = nullptr;  ///< one of m_tools
    CPoint                                     m_lastPoint;
    int                                        m_showDelay = 500;
    int                                        m_hideDelay = 5000;
    bool                                       m_active = false;
    bool                                       m_capturing = false;
    bool                                       m_visible = false;
    bool                                       m_showTimer = false;
    bool                                       m_hideTimer = false;
};

/// Where the tip goes for the cursor at aPoint: below the cursor (aCursorHeight · 3 / 5),
/// aligned by style bits 0xF0 (0x10 centred, 0x20 right edge at the point), kept on the
/// screen, and above the cursor when it would pass the screen's bottom.
CPoint ToolTipPosition(CPoint aPoint, CSize aTip, CSize aScreen, int aCursorHeight, int aStyle);

/// The two fonts of the tooltips: 8 points of the GUI face, and the Symbol font.
struct SToolTipFonts
{
    LOGFONT plain;
    LOGFONT symbol;
};
/// The fonts at aPixelsPerInch with the GUI face aFace.
SToolTipFonts MakeToolTipFonts(int aPixelsPerInch, const CString& aFace);

/// Size of the tip for a text: width of the runs + 6, cell height + 4.
CSize MeasureToolTip(CDC* aDC, const CString& aText, const SToolTipFonts& aFonts, wchar_t aOpen = L'<',
                     wchar_t aClose = L'>');
/// Paints the tip of size aSize (device pixels): frame by style bits 0x0F (0 rectangle,
/// 1 rounded), background unless style bit 0x100, the text centred.
void PaintToolTip(CDC* aDC, CSize aSize, const CString& aText, const SToolTipFonts& aFonts, int aStyle,
                  COLORREF aText_, COLORREF aBackground, wchar_t aOpen = L'<', wchar_t aClose = L'>');
