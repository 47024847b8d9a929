// CToolTipCtrlEx: the graph library's own tooltip window. The owner relays its mouse events;
// the decisions (tools, timing, placement, text with symbol runs) are CToolTipLogic's
// (graph2d/tooltiplogic.h); this window keeps the two timers, shows itself without taking the
// focus and paints through the drawing layer.
//
// GTK differs from the original window system in two ways: the window does not grab the
// mouse (a grab would take the clicks from the graph), so the owner relays leaving its
// window too; and the notifications 0xF001 to 0xF004 are calls of IToolTipListener.
#pragma once

#include "graph2d/tooltiplogic.h"

#include <wx/popupwin.h>
#include <wx/timer.h>

class CToolTipCtrlEx;

/// The owner's side of the notifications.
class IToolTipListener
{
public:
    virtual ~IToolTipListener() = default;
    /// aCode: TTN_EX_SHOWN, TTN_EX_HIDDEN, TTN_EX_MOVED or TTN_EX_NEEDTEXT (set the current
    /// tool's text now).
    virtual void OnToolTipNotify(CToolTipCtrlEx& aTip, int aCode) = 0;
};

class CToolTipCtrlEx : public wxPopupWindow, private IToolTipHost
{
public:
    /// Style bits: 0x0F frame (0 rectangle, 1 rounded, else none), 0x10 centred on the cursor,
    /// 0x20 right edge at the cursor, 0x100 no background.
    CToolTipCtrlEx();
    ~CToolTipCtrlEx() override;

    /// Creates the window as a child of aOwner (not owned). False when it cannot be created.
    bool Create(wxWindow* aOwner, int aStyle = 0, bool aActive = true, int aId = 0xFFFF);

    CToolTipInfo* AddTool(wxWindow* aWindow, const CString* aText, const CRect* aRect, int aId,
                          void* aData = nullptr, CToolTipInfo::Callback aCallback = {});
    bool          RemoveTool(wxWindow* aWindow, int aId);
    /// The owner passes every mouse event of its windows (motion, buttons, leaving).
    void          RelayEvent(const wxMouseEvent& aEvent);
    void          ShowAt(const wxPoint& aScreen) { m_logic.ShowAt(CPoint(aScreen.x, aScreen.y)); }
    void          Pop() { m_logic.Pop(); }

    void           SetListener(IToolTipListener* aListener) { m_listener = aListener; }  ///< not owned
    void           SetCurrentTool(CToolTipInfo* aTool) { m_logic.SetCurrentTool(aTool); }
    CToolTipInfo*  GetCurrentTool() const { return m_logic.GetCurrentTool(); }
    void           SetShowDelay(int aMilliseconds) { m_logic.SetShowDelay(aMilliseconds); }
    void           Activate(bool aOn) { m_logic.SetActive(aOn); }
    int            GetControlId() const { return m_controlId; }
    const CString& GetTipText() const { return m_text; }
    bool           IsTipVisible() const { return m_logic.IsVisible(); }
    CToolTipLogic& Logic() { return m_logic; }

private:
    // IToolTipHost
    bool ToClient(void* aWindow, CPoint aScreen, CPoint& aClient, CRect& aClientRect) override;
    void StartTimer(int aId, int aMilliseconds) override;
    void StopTimer(int aId) override;
    void Capture(void*) override {}
    void Release() override {}
    void SetTipText(const CString& aText) override;
    void PlaceTip(CPoint aScreen, bool aShow) override;
    void HideTip() override;
    void Notify(int aCode) override;

    void onPaint(wxPaintEvent& aEvent);
    void onTimer(wxTimerEvent& aEvent);
    bool windowsOk(wxWindow* aWindow) const;

    CToolTipLogic     m_logic{*this};
    wxWindow*         m_owner = nullptr;  ///< Not owned
    IToolTipListener* m_listener = nullptr;  ///< Not owned
    int               m_style = 0;
    int               m_controlId = 0xFFFF;
    CString           m_text;
    SToolTipFonts     m_fonts;
    wxTimer           m_showTimer;
    wxTimer           m_hideTimer;
};
