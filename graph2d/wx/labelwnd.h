// Windows that host a label page: CLabelWnd, a plain child window that owns its page, and
// C2DGraphWnd, the graph control that dialogs place as a custom control, with one graph label
// over the whole page. The page is painted from a bitmap into which only the labels that
// changed are drawn again; the drag rectangle, the red guides, the rubber bands and the marks
// of the graph are painted over it from their state on every paint (GTK has no XOR drawing
// and no reading back from the screen).
#pragma once

#include "graph2d/label.h"
#include "graph2d/wx/tooltipctrlex.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/window.h>

#include <memory>

class CLabelManager;
class CWindowCanvas;
class C2DLabel;
class C2DGraphSet;
class wxRadioButton;

class CLabelWnd : public wxWindow, public ILabelHost, private IToolTipListener
{
public:
    CLabelWnd(wxWindow* aParent, wxWindowID aId = wxID_ANY, const wxPoint& aPos = wxDefaultPosition,
              const wxSize& aSize = wxDefaultSize);
    ~CLabelWnd() override;

    CLabelManager* GetManager() const { return m_manager.get(); }
    CToolTipCtrlEx* GetToolTipCtrl() const { return m_tip; }

    // ILabelHost
    CRect          GetClientRect() const override;
    void           InvalidateRect(const CRect* aRect, bool aErase) override;
    void           UpdateWindow() override;
    void           RefreshOverlay() override;
    void           SetCapture() override;
    void           ReleaseCapture() override;
    void           SetFocus() override;
    void           SetCursor(int aCursor) override;
    void           SendSetCursor() override;
    CPoint         ClientToScreen(const CPoint& aPoint) const override;
    using wxWindow::ClientToScreen;
    using wxWindow::SetCursor;
    using wxWindow::SetFocus;
    IDrawDevice&   GetMeasureDevice() override;
    int            TrackPopupMenu(const SLabelMenu& aMenu, const CPoint& aScreenPoint) override;
    bool           AskFixedBorder(bool aHorizontal, int& aChoice) override;
    CToolTipLogic* GetToolTip() override;
    void*          GetToolWindow() override { return static_cast<wxWindow*>(this); }

    /// The page as the window shows it, overlay included (for pictures of the screen).
    wxBitmap Snapshot();

    /// The document view the window fills (it prints), nullptr for a window of a dialog.
    wxEvtHandler* GetView() const { return m_view; }
    void          SetView(wxEvtHandler* aView) { m_view = aView; }

private:
    void OnToolTipNotify(CToolTipCtrlEx& aTip, int aCode) override;
    bool offer(SLabelEvent::Kind aKind, const wxPoint& aPoint, unsigned aFlags, int aKey = 0);
    void paintOverlay(wxDC& aDc);
    void paintPage(wxDC& aDc);

    void onPaint(wxPaintEvent& aEvent);
    void onSize(wxSizeEvent& aEvent);
    void onMouse(wxMouseEvent& aEvent);
    void onKey(wxKeyEvent& aEvent);
    void onCaptureLost(wxMouseCaptureLostEvent& aEvent);

    std::unique_ptr<CLabelManager> m_manager;
    CToolTipCtrlEx*                m_tip = nullptr;  ///< child popup, destroyed with the window
    wxBitmap                       m_cache;          ///< the page as last drawn
    bool                           m_cacheDirty = true;
    wxBitmap                       m_measureBitmap{8, 8};
    wxMemoryDC                     m_measureDc;
    std::unique_ptr<CWindowCanvas> m_measure;
    wxEvtHandler*                  m_view = nullptr;  ///< Not owned; the view destroys this window
};

/// The graph control: a label page with one graph label over the whole page.
class C2DGraphWnd : public CLabelWnd
{
public:
    C2DGraphWnd(wxWindow* aParent, wxWindowID aId = wxID_ANY, const wxPoint& aPos = wxDefaultPosition,
                const wxSize& aSize = wxDefaultSize);

    /// Registers the control class "2DGraphWndClass" for dialogs' custom controls. True when
    /// it is registered for this control, now or before; false when another control holds
    /// the name.
    static bool RegisterWindowClass();
    /// Makes the control registered as aClassName, nullptr when none is.
    static wxWindow* CreateCustomControl(const wxString& aClassName, wxWindow* aParent, wxWindowID aId,
                                         const wxPoint& aPos, const wxSize& aSize);

    C2DLabel*    GetGraphLabel() const { return m_graphLabel; }
    C2DGraphSet* GetGraphSet() const;
    void         SetGraphSet(C2DGraphSet* aSet);

protected:
    /// Creates the graph label over the whole page.
    virtual void CreateLabels();

private:
    C2DLabel* m_graphLabel = nullptr;  ///< owned by the page
};

/// Dialog 1511 "Ukotvený okraj": which edge stays anchored when the size follows the contents.
class CFixedBorderDlg : public wxDialog
{
public:
    /// aHorizontal: "Levý" and "Pravý"; else "Horní" and "Dolní". The second is preset.
    CFixedBorderDlg(wxWindow* aParent, bool aHorizontal);
    int  GetChoice() const;
    void SetChoice(int aChoice);

private:
    wxRadioButton* m_first = nullptr;
    wxRadioButton* m_second = nullptr;
};
