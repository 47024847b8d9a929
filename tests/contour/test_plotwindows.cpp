// The plot's windows under a display: the document view over its frame and the dialogs' plot
// window show a quenched bar's temperatures and follow their size; window events reach the
// plot's handlers; a plot lets go of a canvas that goes before it, and a hidden plot frees its
// display lists in its own context. Pictures are read from the screen and saved as screenshots.
#include "contour/modelgl/bodyscalar.h"
#include "contour/plot/wx/contourview.h"
#include "contour/plot/wx/contourwnd.h"
#include "contour/plot/wx/plotcanvas.h"
#include "tests/contour/quenchedbar.h"
#include "tests/contour/titlelines.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/splitter.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using namespace ContourSpace;

namespace
{
/// A plot that counts its binding and records what its handlers receive.
class CRecordingPlot : public CContourManager
{
public:
    bool Create(IPlotWindow* aWindow) override
    {
        ++creates;
        return CContourManager::Create(aWindow);
    }
    void Destroy() override
    {
        ++destroys;
        CContourManager::Destroy();
    }
    void OnKeyDown(unsigned aKey, int, unsigned) override { keys.push_back(aKey); }
    void OnLButtonDown(unsigned aFlags, int aX, int aY) override { clicks.push_back({int(aFlags), aX, aY}); }
    void OnMouseWheel(unsigned, short aDelta, int aX, int aY) override { wheels.push_back({aDelta, aX, aY}); }

    int                           creates = 0, destroys = 0;
    std::vector<unsigned>         keys;
    std::vector<std::vector<int>> clicks, wheels;
};

} // namespace

TEST(ContourView, ShowsAQuenchedBarOverItsFrameAndFollowsTheFrameSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Teplota", wxPoint(0, 0), wxSize(640, 480));
    auto* view = new CContourView;
    view->SetFrame(frame);
    ASSERT_TRUE(view->OnCreate(nullptr, 0));
    CPlotCanvas* canvas = view->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    // The canvas has no native window before the frame shows: the plot waits for it.
    EXPECT_FALSE(canvas->IsPlotBound());
    frame->Show();
    ASSERT_TRUE(WaitUntilDrawn(*frame));
    ASSERT_TRUE(canvas->IsPlotBound());

    view->SetModel(QuenchedBar(), nullptr, nullptr);
    SettlePlot(*view->GetManager());
    // The screen shows the GL picture (llvmpipe under Xvfb draws into the X window).
    const wxImage picture = GrabClientArea(*canvas);
    EXPECT_GT(PixelsNear(picture, 1.0), 100);   // the hot core
    EXPECT_GT(PixelsNear(picture, 0.2), 100);   // the cool rim
    EXPECT_GT(WhitePixels(picture), picture.GetWidth() * picture.GetHeight() / 4);
    SaveScreenshot(*canvas, "contour-2d");

    // The canvas fills the resized frame and the plot lays out for its new size.
    frame->SetSize(900, 500);
    ASSERT_TRUE(WaitFor([&] { return canvas->GetSize() == frame->GetClientSize(); }));
    SettlePlot(*view->GetManager());
    EXPECT_EQ(canvas->GetSize(), frame->GetClientSize());
    const CRect area = view->GetManager()->GetViewport().GetRect();
    EXPECT_EQ(area.right - area.left, frame->GetClientSize().x);
    EXPECT_EQ(area.bottom - area.top, frame->GetClientSize().y);
    EXPECT_GT(PixelsNear(GrabClientArea(*canvas), 1.0), 100);

    // A menu command of the plot goes to the plot; others do not stop there.
    wxCommandEvent probe(wxEVT_MENU, kCmdElementProbe);
    EXPECT_TRUE(view->ProcessEvent(probe));
    EXPECT_TRUE(view->GetManager()->GetElementProbe());
    wxCommandEvent other(wxEVT_MENU, 12345);
    EXPECT_FALSE(view->ProcessEvent(other));

    view->ReleasePlot();
    EXPECT_FALSE(view->GetManager()->IsBound());
    delete view;
    frame->Destroy();
    SettleWindows();
}

TEST(ContourView, ShowsUnderlinedTitleLinesOfFiveAndTwentyPoints)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Teplota", wxPoint(0, 0), wxSize(640, 480));
    auto* view = new CContourView;
    view->SetFrame(frame);
    ASSERT_TRUE(view->OnCreate(nullptr, 0));
    frame->Show();
    ASSERT_TRUE(WaitUntilDrawn(*frame));
    view->SetModel(QuenchedBar(), nullptr, nullptr);
    CContourManager& plot = *view->GetManager();
    SettlePlot(plot);

    ShowUnderlinedTitleLines(plot);
    SettlePlot(plot);
    const wxImage picture = GrabClientArea(*view->GetCanvas());
    SaveScreenshot(picture, "contour-underlined-title");

    const int band = plot.GetViewport().GetTitleHeight();
    ASSERT_GT(band, 20);
    EXPECT_EQ(LongDarkLines(picture.GetData(), picture.GetWidth(), std::min(band, picture.GetHeight()), 40), 2)
        << "a line under each text";

    view->ReleasePlot();
    delete view;
    frame->Destroy();
    SettleWindows();
}

TEST(ContourWnd, ShowsAQuenchedBarInADialogExtrudedIn3D)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Průběh", wxPoint(0, 0), wxSize(700, 560));
    auto* window = new CContourWnd(dialog, wxID_ANY, wxPoint(10, 10), wxSize(640, 480));
    // As a dialog does while it initialises: bound and given its model before it shows.
    window->InitManager();
    window->SetModel(QuenchedBar(), nullptr, Extrusion());
    EXPECT_FALSE(window->IsPlotBound());
    dialog->Show();
    SettlePlot(*window->GetManager());
    ASSERT_TRUE(window->IsPlotBound());
    ASSERT_TRUE(window->GetManager()->Has3DBody());
    // The window's context has the depth buffer that hides the back of the solid.
    ASSERT_TRUE(window->GetPlotWindow().MakeCurrent());
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    const wxImage picture = GrabClientArea(*window);
    EXPECT_GT(PixelsNear(picture, 0.9), 100);  // the hot core on the front face
    EXPECT_GT(WhitePixels(picture), picture.GetWidth() * picture.GetHeight() / 4);
    SaveScreenshot(*window, "contour-3d");

    window->SetSize(400, 300);
    // The plot lays out for the size the toolkit gives the window.
    EXPECT_TRUE(WaitFor([&] {
        const CRect area = window->GetManager()->GetViewport().GetRect();
        return area.right - area.left == 400 && area.bottom - area.top == 300;
    }));

    window->ReleaseManager();
    EXPECT_FALSE(window->GetManager()->IsBound());
    dialog->Destroy();
    SettleWindows();
}

TEST(PlotCanvas, HandsWindowEventsToThePlotAsItsMessages)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Události", wxPoint(0, 0), wxSize(400, 300));
    auto* canvas = new CPlotCanvas(frame);
    CRecordingPlot plot;
    canvas->SetPlot(&plot);
    // Before the canvas is on the screen nothing binds and nothing reaches the plot.
    wxKeyEvent early(wxEVT_KEY_DOWN);
    early.m_keyCode = WXK_ESCAPE;
    canvas->ProcessWindowEvent(early);
    EXPECT_TRUE(plot.keys.empty());
    frame->Show();
    ASSERT_TRUE(WaitUntilDrawn(*frame));
    ASSERT_TRUE(canvas->IsPlotBound());
    EXPECT_EQ(plot.creates, 1);

    // Keys arrive as the virtual-key codes the plot compares with.
    for (int key : {int(WXK_DELETE), int(WXK_ESCAPE), int('a')})
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        canvas->ProcessWindowEvent(down);
    }
    EXPECT_EQ(plot.keys, (std::vector<unsigned>{0x2E, 27, 'A'}));

    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.m_x = 30;
    click.m_y = 40;
    click.m_leftDown = true;
    click.m_shiftDown = true;
    EXPECT_TRUE(canvas->ProcessWindowEvent(click));
    ASSERT_EQ(plot.clicks.size(), 1u);
    EXPECT_EQ(plot.clicks[0], (std::vector<int>{0x01 | 0x04, 30, 40}));

    // The wheel reaches the plot in screen pixels and goes on to the parent.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_x = 5;
    wheel.m_y = 6;
    wheel.m_wheelRotation = -120;
    canvas->ProcessWindowEvent(wheel);
    EXPECT_TRUE(wheel.GetSkipped());
    const wxPoint screen = canvas->ClientToScreen(wxPoint(5, 6));
    ASSERT_EQ(plot.wheels.size(), 1u);
    EXPECT_EQ(plot.wheels[0], (std::vector<int>{-120, screen.x, screen.y}));

    // A call posted from a worker runs on the GUI thread; one posted for a plot that let go of
    // the canvas meanwhile is dropped.
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id       ranOn;
    std::thread([&] { canvas->GetPlotWindow().PostToGuiThread([&] { ranOn = std::this_thread::get_id(); }); }).join();
    SettleWindows(3);
    EXPECT_EQ(ranOn, gui);
    bool late = false;
    canvas->GetPlotWindow().PostToGuiThread([&] { late = true; });
    canvas->ReleasePlot();
    SettleWindows(3);
    EXPECT_FALSE(late);
    EXPECT_EQ(plot.destroys, 1);
    EXPECT_EQ(plot.GetWindow(), nullptr);

    frame->Destroy();
    SettleWindows();
}

TEST(ContourView, ReplacesItsPlotAndLetsGoOfACanvasThatGoesFirst)
{
    // Without a frame there is no canvas: replacing the plot neither unbinds nor binds.
    {
        CContourView bare;
        auto first = std::make_unique<CRecordingPlot>();
        CRecordingPlot* plot = first.get();
        bare.SetManager(std::move(first));
        EXPECT_EQ(plot->creates, 0);
        EXPECT_EQ(plot->destroys, 0);
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Teplota", wxPoint(0, 0), wxSize(400, 300));
    auto* view = new CContourView;
    view->SetFrame(frame);
    ASSERT_TRUE(view->OnCreate(nullptr, 0));
    frame->Show();
    ASSERT_TRUE(WaitUntilDrawn(*frame));
    auto first = std::make_unique<CRecordingPlot>();
    CRecordingPlot* older = first.get();
    view->SetManager(std::move(first));
    EXPECT_EQ(older->creates, 1);
    auto second = std::make_unique<CRecordingPlot>();
    CRecordingPlot* newer = second.get();
    view->SetManager(std::move(second));
    EXPECT_EQ(newer->creates, 1);
    EXPECT_TRUE(view->GetCanvas()->IsPlotBound());

    // The frame goes first, with the canvas on it: the plot is unbound, not left pointing at
    // a window that is gone.
    frame->Destroy();
    SettleWindows();
    EXPECT_EQ(view->GetCanvas(), nullptr);
    EXPECT_EQ(newer->destroys, 1);
    EXPECT_FALSE(newer->IsBound());
    EXPECT_EQ(newer->GetWindow(), nullptr);
    delete view;
}

TEST(PlotCanvas, AHiddenPlotFreesItsListsInItsOwnContext)
{
    // Two plots, as in two result tabs: their contexts number their display lists alike.
    std::vector<wxFrame*>     frames;
    std::vector<CContourWnd*> windows;
    for (int i = 0; i < 2; ++i)
    {
        frames.push_back(new wxFrame(nullptr, wxID_ANY, "Teplota", wxPoint(0, 0), wxSize(400, 300)));
        windows.push_back(new CContourWnd(frames.back()));
        windows.back()->InitManager();
        windows.back()->SetModel(QuenchedBar(), nullptr, nullptr);
        frames.back()->Show();
    }
    for (CContourWnd* window : windows)
        SettlePlot(*window->GetManager());
    auto* shown = dynamic_cast<CBodyScalar*>(windows[1]->GetManager()->GetFirstBody());
    ASSERT_NE(shown, nullptr);
    const unsigned list = shown->GetValueFillList();
    ASSERT_NE(list, 0u);

    // The first plot's tab is hidden and the plot stopped while the other's context is current.
    frames[0]->Hide();
    SettleWindows();
    ASSERT_TRUE(windows[1]->GetPlotWindow().MakeCurrent());
    windows[0]->ReleaseManager();
    ASSERT_TRUE(windows[1]->GetPlotWindow().MakeCurrent());
    EXPECT_TRUE(glIsList(list));

    for (wxFrame* frame : frames)
        frame->Destroy();
    SettleWindows();
}

TEST(ContourView, FillsASplitterPaneGivenAsItsFrame)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Výsledky", wxPoint(0, 0), wxSize(800, 400));
    auto* splitter = new wxSplitterWindow(frame);
    auto* left = new wxWindow(splitter, wxID_ANY);
    auto* pane = new wxWindow(splitter, wxID_ANY);
    splitter->SplitVertically(left, pane, 300);
    auto* view = new CContourView;
    view->SetFrame(pane);
    ASSERT_TRUE(view->OnCreate(nullptr, 0));
    view->SetModel(QuenchedBar(), nullptr, nullptr);
    frame->Show();
    SettlePlot(*view->GetManager());
    ASSERT_TRUE(view->GetCanvas()->IsPlotBound());
    EXPECT_EQ(view->GetCanvas()->GetParent(), pane);
    EXPECT_GT(PixelsNear(GrabClientArea(*view->GetCanvas()), 1.0), 100);

    // Moving the sash resizes the pane; the canvas and the plot follow it.
    splitter->SetSashPosition(500);
    ASSERT_TRUE(WaitFor([&] { return view->GetCanvas()->GetSize() == pane->GetClientSize(); }));
    SettlePlot(*view->GetManager());
    EXPECT_EQ(view->GetCanvas()->GetSize(), pane->GetClientSize());
    EXPECT_EQ(view->GetManager()->GetViewport().GetRect().right, pane->GetClientSize().x);

    delete view;
    frame->Destroy();
    SettleWindows();
}
