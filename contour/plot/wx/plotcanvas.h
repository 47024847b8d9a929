// CPlotCanvas: the window a contour plot draws into. It carries the plot's OpenGL context,
// gives the plot its window interface and hands the window's events to the plot as its
// messages. The document view places one over its frame; CContourWnd is one for dialogs.
#pragma once

#include "contour/plot/contourmanager.h"
#include "contour/plot/plotwindow.h"
#include "contour/plot/wx/plotglcontext.h"
#include "contour/plot/wx/plotimages.h"
#include "contour/plot/wx/playertoolbar.h"

#include <wx/glcanvas.h>

#include <atomic>
#include <memory>

namespace ContourSpace
{

class TFXDataTip;

/// The stock cursor shown for a cursor resource number of the plot (system cursors 32512 to
/// 32651, the viewer's own 10050 to 10064); the arrow for any other number.
wxStockCursor PlotStockCursor(unsigned aId);

/// Hands a model to a plot: private copies first, then the bodies, then a repaint. The plot
/// takes the model and both step lists; aState (may be null) is the saved plot state.
void SetPlotModel(CContourManager& aPlot, std::unique_ptr<CFEMModel> aModel,
                  std::unique_ptr<CSymetryManager> aSymmetry, std::unique_ptr<CSim3DManager> aSim3D,
                  const CPlotStateBytes* aState);

/// Offers a menu command to the plot; true when the plot carried it out.
bool RoutePlotCommand(CContourManager& aPlot, const wxEvent& aEvent);

/// The plot is bound to the canvas (CContourManager::Create) as soon as the canvas has its
/// native window: at once when it has one, else when GTK realises it. Until then, and when
/// binding fails, the canvas paints nothing.
class CPlotCanvas : public wxGLCanvas
{
public:
    CPlotCanvas(wxWindow* aParent, wxWindowID aId = wxID_ANY, const wxPoint& aPos = wxDefaultPosition,
                const wxSize& aSize = wxDefaultSize);
    /// Unbinds a plot still bound here, so that it never reaches a window that is gone.
    ~CPlotCanvas() override;

    /// The plot that receives the events (not owned; null: none). Binds it when the canvas
    /// can already take a context.
    void SetPlot(CContourManager* aPlot);
    CContourManager* GetPlot() const { return m_plot; }
    /// The plot lets go of the canvas: its objects are deleted with the context current and
    /// it is unbound; the canvas forgets it.
    void ReleasePlot();
    /// True once a plot is bound to this canvas.
    bool IsPlotBound() const;
    /// The canvas as the plot sees it.
    IPlotWindow& GetPlotWindow() { return m_window; }
    /// The canvas behind a plot's window interface; null for null or a window that is not a
    /// canvas (a test's fake). The plot's dialogs take it as their parent.
    static CPlotCanvas* FromPlotWindow(IPlotWindow* aWindow);
    /// The canvas of a document view: the plot's menu offers printing.
    void SetDocumentView(bool aOn) { m_documentView = aOn; }
    /// The bound plot shows aSource's frames, from the first, above the player's toolbar at the
    /// bottom of the canvas; false (aSource dropped) without a bound plot or without frames.
    bool OpenFrames(std::unique_ptr<IFrameSource> aSource);
    CPlayerToolBar& GetPlayerBar() { return m_playerBar; }

protected:
    /// Offers a message to the plot. True when the plot handled it and answered non-zero;
    /// otherwise the event goes on to wx's own handling (as a size, a paint or a wheel turn
    /// always does).
    bool offer(const CPlotMessage& aMessage);
    /// A key message with a virtual-key code (aKind: KeyDown or Char).
    bool offerKey(CPlotMessage::Kind aKind, unsigned aKey);

private:
    /// The window interface over the canvas (a class of its own: wxGLCanvas::SwapBuffers
    /// answers bool, the plot's returns nothing).
    class CWindowAdapter : public IPlotWindow
    {
    public:
        explicit CWindowAdapter(CPlotCanvas& aCanvas) : m_canvas(aCanvas) {}
        CPlotCanvas& Canvas() const { return m_canvas; }
        void  RequestRepaint(bool aErase) override;
        CSize GetClientSize() const override;
        void  SetFocus() override;
        void  CaptureMouse() override;
        void  ReleaseMouse() override;
        bool  HasCapture() const override;
        void  SetCursorResource(unsigned aId) override;
        bool  MakeCurrent() override;
        void  ReleaseCurrent() override {}
        void  SwapBuffers() override;
        void  PostToGuiThread(std::function<void()> aCall) override;
        void  TrackContextMenu(const CPlotMenu& aMenu, int aX, int aY) override;
        bool  IsDocumentView() const override { return m_canvas.m_documentView; }

    private:
        CPlotCanvas& m_canvas;  ///< Not owned; the adapter is part of it
    };

    /// Binds the plot when it is not bound and the canvas has its native window.
    void bindPlot();
    /// Pops aMenu up at client pixel aX, aY; the chosen command goes out as a menu command
    /// once the click is over: the dialogs' plot window and the document view route it to
    /// the plot (the view prints), and a canvas that nobody routes for hands it to the plot.
    void trackMenu(const CPlotMenu& aMenu, int aX, int aY);
    void sendCommand(int aId);

    void onCreate(wxWindowCreateEvent& aEvent);
    void onPaint(wxPaintEvent& aEvent);
    void onSize(wxSizeEvent& aEvent);
    void onMouse(wxMouseEvent& aEvent);
    void onWheel(wxMouseEvent& aEvent);
    void onKeyDown(wxKeyEvent& aEvent);
    void onChar(wxKeyEvent& aEvent);
    void onCaptureLost(wxMouseCaptureLostEvent& aEvent);
    void onPlayerButton(wxCommandEvent& aEvent);
    void onPlayerUpdate(wxUpdateUIEvent& aEvent);
    void onPlayerSlider(wxCommandEvent& aEvent);

    CPlotGLContext                m_gl;
    CWindowAdapter                m_window{*this};
    CPlotMenuBitmaps              m_menuBitmaps;  ///< loaded while a plot is bound
    CPlayerToolBar                m_playerBar;    ///< the window only while frames were opened
    TFXDataTip*                   m_tip;  ///< the plot's data tip; a child window, wx deletes it
    std::atomic<CContourManager*> m_plot{nullptr};  ///< Not owned; the host owns it
    bool                          m_bindFailed = false;
    bool                          m_documentView = false;
};

} // namespace ContourSpace
