// Document views that host a label page: CLabelView fills its frame with a label window and
// hands the page its commands first; C2DView carries one graph label over the whole page (the
// result views derive from it). Printing and the print preview draw the page through
// CLabelPrintout, centred on the sheet with the window's proportions.
#pragma once

#include <wx/docview.h>
#include <wx/print.h>
#include <wx/weakref.h>

class C2DLabel;
class CLabelManager;
class CLabelWnd;

// Commands of the print menu.
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;

/// One printed page: the label page of a window.
class CLabelPrintout : public wxPrintout
{
public:
    explicit CLabelPrintout(CLabelWnd* aWindow);  ///< not owned; must outlive the printout
    bool OnPrintPage(int aPage) override;
    bool HasPage(int aPage) override { return aPage == 1; }
    void GetPageInfo(int* aMin, int* aMax, int* aFrom, int* aTo) override;

private:
    CLabelWnd* m_window;  ///< Not owned
};

class CLabelView : public wxView
{
public:
    CLabelView() = default;
    ~CLabelView() override;

    /// Makes the label window over the view's frame (once there is a frame), then the labels.
    bool OnCreate(wxDocument* aDoc, long aFlags) override;
    /// The labels' initial update, then the view's.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;
    /// The window paints itself; a printout draws through CLabelPrintout.
    void OnDraw(wxDC* aDc) override;
    wxPrintout* OnCreatePrintout() override;

    CLabelWnd*     GetCanvas() const { return m_canvas.get(); }
    CLabelManager* GetManager() const;

    /// Makes the window (no window: nothing); called by OnCreate.
    bool CreateCanvas();

protected:
    /// The labels of a new page; nothing here.
    virtual void CreateLabels() {}
    /// Menu commands go to the page (its active label first), print commands to printing.
    bool TryBefore(wxEvent& aEvent) override;

private:
    void onFrameSize(wxSizeEvent& aEvent);

    wxWeakRef<CLabelWnd> m_canvas;        ///< destroyed with the view or its frame
    wxWeakRef<wxWindow>  m_sizedWindow;
    bool                 m_initialised = false;

    wxDECLARE_DYNAMIC_CLASS(CLabelView);
};

class C2DView : public CLabelView
{
public:
    C2DView() = default;
    C2DLabel* GetGraphLabel() const { return m_graphLabel; }

protected:
    /// One graph label fixed over the whole page; as the only label it is active.
    void CreateLabels() override;

private:
    C2DLabel* m_graphLabel = nullptr;  ///< owned by the page

    wxDECLARE_DYNAMIC_CLASS(C2DView);
};
