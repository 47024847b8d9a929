// The plot's mouse tools driven as a user drives them, through the X server: the zoom window's
// rubber band, the picture moved with the mouse, the 3D orbit, and a value label and a profile
// placed on a quenched bar and dragged. Screenshots show the band mid-drag and the annotations.
#include "contour/modelgl/body.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/profile.h"
#include "contour/plot/valuelabel.h"
#include "contour/plot/wx/contourprintout.h"
#include "contour/plot/wx/contourwnd.h"
#include "contour/plot/wx/plotpictureoutput.h"
#include "tests/contour/quenchedbar.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

using namespace ContourSpace;

namespace
{
// Menu commands of the plot that arm its tools.
constexpr int kZoomWindowCommand = 39007;
constexpr int kMoveFreeCommand = 39034;
/// Longer than GTK's double-click time.
constexpr int kDoubleClickMs = 600;

/// A plot window of 640 x 480 on a frame of its own, showing the quenched bar (extruded when
/// the test asks for 3D), with the mouse and keys of the X server.
class PlotMouse : public ::testing::Test
{
protected:
    void Open(bool a3D)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Teplota", wxPoint(0, 0), wxSize(640, 480));
        window = new CContourWnd(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
        window->InitManager();
        window->SetModel(QuenchedBar(), nullptr, a3D ? Extrusion() : nullptr);
        frame->Show();
        frame->Raise();
        SettlePlot(Plot());
        ASSERT_TRUE(window->IsPlotBound());
    }
    void TearDown() override
    {
        sim.MouseUp();
        SettleWindows(3);
        if (frame)
        {
            window->ReleaseManager();
            frame->Destroy();
            SettleWindows();
        }
    }

    CContourManager& Plot() const { return *window->GetManager(); }
    CBody&           Bar() const { return *Plot().GetFirstBody(); }

    /// The window pixel where the bar's point (x, y) in millimetres is drawn now.
    CPoint Pixel(double x, double y) const
    {
        return WorldToScreen(Plot().GetViewport(), Bar().ModelToView({x / 1000, y / 1000}));
    }
    /// The bar's point under window pixel p, in millimetres.
    CDblPoint ModelAt(CPoint p) const
    {
        const CDblPoint m = Bar().ViewToModel(ScreenToWorld(Plot().GetViewport(), p.x, p.y, true));
        return {m.x * 1000, m.y * 1000};
    }
    static double Mm(double aMetres) { return aMetres * 1000; }

    void Command(int aId)
    {
        wxCommandEvent event(wxEVT_MENU, aId);
        ASSERT_TRUE(window->ProcessWindowEvent(event)) << aId;
    }

    void MoveTo(CPoint p, int aRounds = 3)
    {
        sim.MouseMove(window->ClientToScreen(wxPoint(p.x, p.y)));
        SettleWindows(aRounds);
    }
    /// The button goes down at aFrom and the pointer moves to aTo in steps; the button stays
    /// down.
    void DragHeld(CPoint aFrom, CPoint aTo, int aSteps = 6)
    {
        MoveTo(aFrom);
        sim.MouseDown();
        SettleWindows(3);
        for (int i = 1; i <= aSteps; ++i)
            MoveTo({aFrom.x + (aTo.x - aFrom.x) * i / aSteps, aFrom.y + (aTo.y - aFrom.y) * i / aSteps}, 2);
        // The last simulated move is now and then lost on its way through the X server; a
        // pixel aside and back makes sure the window sees the pointer where the drag ends.
        MoveTo({aTo.x + 1, aTo.y}, 2);
        MoveTo(aTo, 2);
    }
    void Release()
    {
        sim.MouseUp();
        SettlePlot(Plot());
    }
    void Drag(CPoint aFrom, CPoint aTo)
    {
        DragHeld(aFrom, aTo);
        Release();
    }
    void Click(CPoint p)
    {
        MoveTo(p);
        sim.MouseClick();
        SettlePlot(Plot());
    }

    /// The window's picture on the screen once aShown finds in it what the test waits for (the
    /// last picture read when the wait ran out).
    wxImage ScreenWhen(const std::function<bool(const wxImage&)>& aShown) const
    {
        wxImage picture;
        WaitFor([&] {
            picture = GrabClientArea(*window);
            return aShown(picture);
        });
        return picture;
    }

    template <class T> std::vector<T*> All(int aKind) const
    {
        std::vector<T*> found;
        for (int i = 0; i < Plot().GetObjectCount(); ++i)
            if (Plot().GetObjectAt(i)->IsType(aKind))
                found.push_back(static_cast<T*>(Plot().GetObjectAt(i)));
        return found;
    }

    wxFrame*            frame = nullptr;
    CContourWnd*        window = nullptr;  ///< owned by the frame
    wxUIActionSimulator sim;
};

/// Pixels of row aY, or of a row beside it where a line may land, from aLeft to aRight
/// (exclusive) in the colour of a selected profile (0xC0C0CF: red 207, green and blue 192).
int SelectedInRow(const wxImage& aImage, int aY, int aLeft, int aRight)
{
    int most = 0;
    for (int y = aY - 1; y <= aY + 1; ++y)
    {
        int n = 0;
        for (int x = aLeft; x < aRight; ++x)
            n += aImage.GetRed(x, y) == 207 && aImage.GetGreen(x, y) == 192 && aImage.GetBlue(x, y) == 192;
        most = std::max(most, n);
    }
    return most;
}

/// Pixels of row aY from aLeft to aRight (exclusive) that differ between two pictures.
int ChangedInRow(const wxImage& aBefore, const wxImage& aAfter, int aY, int aLeft, int aRight)
{
    int n = 0;
    for (int x = aLeft; x < aRight; ++x)
        for (int k = 0; k < 3; ++k)
            if (aBefore.GetData()[(aY * aBefore.GetWidth() + x) * 3 + k] != aAfter.GetData()[(aY * aAfter.GetWidth() + x) * 3 + k])
            {
                ++n;
                break;
            }
    return n;
}

/// Pixels that differ between two pictures of one size.
int ChangedPixels(const wxImage& aBefore, const wxImage& aAfter)
{
    int n = 0;
    for (int y = 0; y < aBefore.GetHeight(); ++y)
        n += ChangedInRow(aBefore, aAfter, y, 0, aBefore.GetWidth());
    return n;
}
} // namespace

TEST_F(PlotMouse, ZoomWindowShowsItsBandWhileDraggedAndZoomsToIt)
{
    Open(false);
    const wxImage before = GrabClientArea(*window);
    const int     history = Plot().GetHistoryCount();
    const double  zoom = Plot().GetViewport().GetZoomX();
    Command(kZoomWindowCommand);
    EXPECT_EQ(Plot().GetToolState(), 0);

    // A band over the bar's lower half, held while the screen is read.
    const CPoint from = Pixel(2.0, 8.0), to = Pixel(18.0, 28.0);
    const CPoint first{std::min(from.x, to.x), std::min(from.y, to.y)};
    const CPoint last{std::max(from.x, to.x), std::max(from.y, to.y)};
    DragHeld(first, last);
    EXPECT_TRUE(WaitFor([&] { return Plot().GetRubberBand() && Plot().GetRubberBand()->GetRect().BottomRight() == last; }));
    ASSERT_NE(Plot().GetRubberBand(), nullptr);
    const CRect band = Plot().GetRubberBand()->GetRect();
    EXPECT_EQ(band.TopLeft(), first);
    EXPECT_EQ(band.BottomRight(), last);
    EXPECT_FALSE(Plot().GetOverlay().IsEmpty());
    // The band's top and bottom edges are on the screen, the row between them as it was.
    const int     width = last.x - first.x;
    const wxImage held = ScreenWhen([&](const wxImage& aNow) {
        return ChangedInRow(before, aNow, first.y, first.x + 2, last.x - 2) > width / 2 &&
               ChangedInRow(before, aNow, last.y, first.x + 2, last.x - 2) > width / 2;
    });
    EXPECT_GT(ChangedInRow(before, held, first.y, first.x + 2, last.x - 2), width / 2);
    EXPECT_GT(ChangedInRow(before, held, last.y, first.x + 2, last.x - 2), width / 2);
    EXPECT_LT(ChangedInRow(before, held, (first.y + last.y) / 2, first.x + 4, last.x - 4), width / 10);
    SaveScreenshot(*window, "contour-rubberband");

    const CDblPoint middle = ModelAt({(first.x + last.x) / 2, (first.y + last.y) / 2});
    Release();
    EXPECT_EQ(Plot().GetRubberBand(), nullptr);
    EXPECT_TRUE(Plot().GetOverlay().IsEmpty());
    EXPECT_EQ(Plot().GetToolState(), 0) << "the tool stays armed";
    EXPECT_EQ(Plot().GetHistoryCount(), history + 1);
    EXPECT_GT(Plot().GetViewport().GetZoomX(), zoom * 1.5);
    // The band's middle is now the drawing area's middle.
    const CRect  area = Plot().GetViewport().GetRect();
    const CPoint centre = Pixel(middle.x, middle.y);
    EXPECT_NEAR(centre.x, (area.left + area.right) / 2, 4);
    EXPECT_NEAR(centre.y, (area.top + Plot().GetViewport().GetTitleHeight() + area.bottom) / 2, 4);
    // The hot core, zoomed in, fills more of the window than before.
    EXPECT_GT(PixelsNear(GrabClientArea(*window), 1.0), PixelsNear(before, 1.0));
}

TEST_F(PlotMouse, MovedPictureKeepsTheGrabbedPointUnderThePointer)
{
    Open(false);
    const int history = Plot().GetHistoryCount();
    Command(kMoveFreeCommand);
    const CPoint    from = Pixel(10.0, 20.0);
    const CPoint    to{from.x + 90, from.y - 40};
    const CDblPoint grabbed = ModelAt(from);
    DragHeld(from, to);
    EXPECT_EQ(Plot().GetToolState(), 37);
    EXPECT_FALSE(Plot().GetOverlay().IsEmpty()) << "the outline follows the pointer";
    Release();
    EXPECT_EQ(Plot().GetToolState(), 34) << "back to the armed tool";
    EXPECT_TRUE(Plot().GetOverlay().IsEmpty());
    EXPECT_EQ(Plot().GetHistoryCount(), history + 1);
    const CPoint now = Pixel(grabbed.x, grabbed.y);
    EXPECT_NEAR(now.x, to.x, 2);
    EXPECT_NEAR(now.y, to.y, 2);
    // The screen shows the bar where it went: the hot core's middle under the pointer.
    EXPECT_GT(PixelsNear(GrabClientArea(*window), 1.0), 100);
}

TEST_F(PlotMouse, OrbitTurnsTheSolidByADegreeAPixel)
{
    Open(true);
    ASSERT_TRUE(Plot().Has3DBody());
    const int     azimuth = Plot().GetAzimuth(), elevation = Plot().GetElevation();
    const wxImage before = GrabClientArea(*window);
    const CPoint  from = Pixel(10.0, 30.0);
    DragHeld(from, {from.x - 40, from.y + 20});
    EXPECT_EQ(Plot().GetToolState(), 11);
    Release();
    EXPECT_EQ(Plot().GetToolState(), -1);
    EXPECT_EQ(Plot().GetAzimuth(), azimuth - 40 <= 0 ? azimuth - 40 + 360 : azimuth - 40);
    EXPECT_EQ(Plot().GetElevation(), std::clamp(elevation + 20, 0, 180));
    const wxImage after = GrabClientArea(*window);
    int changed = 0;
    for (int y = 0; y < after.GetHeight(); ++y)
        changed += ChangedInRow(before, after, y, 0, after.GetWidth());
    EXPECT_GT(changed, 1000) << "the solid is drawn turned";
    EXPECT_GT(PixelsNear(after, 0.9), 100);
}

TEST_F(PlotMouse, ValueLabelAndProfilePlacedAndDragged)
{
    Open(false);
    // A value label placed in the bar's upper part and dragged out from the place it shows.
    Command(kCmdNewValueLabel);
    EXPECT_EQ(Plot().GetToolState(), 6);
    const CPoint onBar = Pixel(10.0, 45.0);
    DragHeld(onBar, {onBar.x + 120, onBar.y - 30});
    EXPECT_EQ(Plot().GetToolState(), 7);
    Release();
    EXPECT_EQ(Plot().GetToolState(), 6) << "the tool stays armed for the next label";
    auto labels = All<CLabel>(kKindLabel);
    ASSERT_EQ(labels.size(), 1u);
    CLabel* label = labels[0];
    EXPECT_EQ(label->GetBodyId(), Bar().GetId());
    EXPECT_NEAR(Mm(label->GetModelPoint().x), 10.0, 0.5);
    EXPECT_NEAR(Mm(label->GetModelPoint().y), 45.0, 0.5);
    EXPECT_GT(label->GetValue(), quenched_bar::kRimC);
    EXPECT_LT(label->GetValue(), quenched_bar::kCoreC);
    EXPECT_FALSE(label->GetText().IsEmpty());
    EXPECT_TRUE(label->IsSelected());
    sim.Char(WXK_ESCAPE);
    SettleWindows();
    ASSERT_EQ(Plot().GetToolState(), -1);

    // The label's box taken with the mouse and dragged further right.
    const CRect  box = label->GetDrawnRect(label->GetPosition());
    const CPoint position = label->GetPosition();
    const CPoint grip{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    DragHeld(grip, {grip.x + 60, grip.y + 25});
    EXPECT_EQ(Plot().GetToolState(), 8);
    Release();
    EXPECT_EQ(label->GetPosition(), (CPoint{position.x + 60, position.y + 25}));
    EXPECT_EQ(label->GetBodyId(), Bar().GetId()) << "the anchor stays";
    EXPECT_TRUE(Plot().GetOverlay().IsEmpty());

    // A profile across the bar's lower part, then dragged along the bar.
    Command(kCmdNewProfile);
    EXPECT_EQ(Plot().GetToolState(), 20);
    Click(Pixel(8.0, 12.0));
    sim.Char(WXK_ESCAPE);
    SettleWindows();
    ASSERT_EQ(Plot().GetToolState(), -1);
    auto profiles = All<CProfile>(kKindProfile);
    auto profileLabels = All<CProfileLabel>(kKindProfileLabel);
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_EQ(profileLabels.size(), 1u);
    CProfile* profile = profiles[0];
    EXPECT_NEAR(Mm(profile->GetModelLine().x0), 8.0, 0.5);
    EXPECT_NEAR(Mm(profile->GetModelLine().y0), 12.0, 0.5);
    const CString length = profileLabels[0]->GetText();
    EXPECT_EQ(length, L"20.0mm / 60.0mm") << "the section's radius and length";

    // A press this soon after the click, this close to it, would be its double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(kDoubleClickMs));
    const CPoint centre = profile->GetCentrePixel();
    const CPoint target = Pixel(14.0, 22.0);
    DragHeld({centre.x + 2, centre.y + 2}, {target.x + 2, target.y + 2});
    EXPECT_EQ(Plot().GetToolState(), 21);
    // Held over the bar: the screen shows the profile across the bar where the pointer is, in
    // the colour of a selected profile, and no longer where it was.
    const int     barLeft = Pixel(0.0, 22.0).x, barRight = Pixel(20.0, 22.0).x;
    const wxImage across = ScreenWhen([&](const wxImage& aNow) {
        return SelectedInRow(aNow, target.y, barLeft, barRight) > (barRight - barLeft) / 2 &&
               SelectedInRow(aNow, centre.y, barLeft, barRight) < 5;
    });
    EXPECT_GT(SelectedInRow(across, target.y, barLeft, barRight), (barRight - barLeft) / 2);
    EXPECT_LT(SelectedInRow(across, centre.y, barLeft, barRight), 5);
    SaveScreenshot(across, "contour-profile-drag");
    // Off the bar, still held: the profile waits on the bar, and the cross of a drop that
    // would delete it follows the pointer.
    const CPoint off{barRight + 60, target.y + 40};
    MoveTo({off.x + 2, off.y + 2});
    MoveTo({off.x + 3, off.y + 2}, 2);
    MoveTo({off.x + 2, off.y + 2}, 2);
    const auto crossInk = [&](const wxImage& aNow) {
        int ink = 0;
        for (int y = off.y - 4; y <= off.y + 4; ++y)
            for (int x = off.x - 4; x <= off.x + 5; ++x)
                ink += aNow.GetRed(x, y) == 0 && aNow.GetGreen(x, y) == 0 && aNow.GetBlue(x, y) == 0;
        return ink;
    };
    const wxImage beside = ScreenWhen([&](const wxImage& aNow) { return crossInk(aNow) > 10; });
    EXPECT_GT(SelectedInRow(beside, target.y, barLeft, barRight), (barRight - barLeft) / 2);
    EXPECT_GT(crossInk(beside), 10) << "the cross inverts the white beside the bar";
    SaveScreenshot(beside, "contour-profile-off");
    // Back over the bar, and let go there.
    MoveTo({target.x + 2, target.y + 2});
    MoveTo({target.x + 3, target.y + 2}, 2);
    MoveTo({target.x + 2, target.y + 2}, 2);
    Release();
    ASSERT_EQ(All<CProfile>(kKindProfile).size(), 1u) << "dropped on the bar it stays";
    EXPECT_EQ(profile->GetBodyId(), Bar().GetId());
    EXPECT_NEAR(Mm(profile->GetModelLine().x0), 14.0, 0.5);
    EXPECT_NEAR(Mm(profile->GetModelLine().y0), 22.0, 0.5);
    EXPECT_EQ(profileLabels[0]->GetText(), length) << "the bar is as wide and as long there";
    EXPECT_TRUE(Plot().GetOverlay().IsEmpty());

    // On the screen: the label box in the tip colour and the profile's lines over the bar.
    SettlePlot(Plot());
    const wxImage picture = GrabClientArea(*window);
    const CRect   drawn = label->GetDrawnRect(label->GetPosition());
    const unsigned char* tip = picture.GetData() + (((drawn.top + drawn.bottom) / 2) * picture.GetWidth() + drawn.right - 3) * 3;
    EXPECT_EQ(tip[0], 255);
    EXPECT_EQ(tip[1], 255);
    EXPECT_EQ(tip[2], 225);
    SaveScreenshot(*window, "contour-labels");
}

TEST_F(PlotMouse, PrintedAndExportedPicturesCarryTheAxisLetters)
{
    Open(false);
    CCoordinate* symbol = Plot().GetCoordinateSymbol();
    ASSERT_NE(symbol, nullptr);
    ASSERT_TRUE(symbol->IsVisible());
    // The bar's section is axisymmetric: the radius r across, the axis z along.
    symbol->SetNaming(CCoordinate::kRadialAxial);
    const wxImage screen = GrabClientArea(*window);

    // A picture file of the window's plot: the symbol's arrows with their letters.
    CWxPlotPictureOutput output;
    SetPlotPictureOutput(&output);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kalorix-plotgui-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const auto exported = [&](const char* aName) {
        const std::filesystem::path path = folder / aName;
        EXPECT_TRUE(Plot().SaveToFile(path));
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG));
        return image;
    };
    const wxImage lettered = exported("lettered.png");
    symbol->SetNaming(CCoordinate::kNoLetters);
    const wxImage bare = exported("bare.png");
    symbol->SetNaming(CCoordinate::kRadialAxial);
    ASSERT_TRUE(lettered.IsOk() && bare.IsOk());
    ASSERT_EQ(lettered.GetSize(), bare.GetSize());
    EXPECT_GT(ChangedPixels(bare, lettered), 10) << "\"r\" and \"z\" beside the arrows";
    SaveScreenshot(lettered, "contour-export");

    // A page of A6 at 300 dots per inch, as printing draws it: the sheet carries the letters
    // as the picture file does.
    const wxSize page(1240, 1748);
    const auto   print = [&] {
        wxBitmap sheet(page);
        {
            wxMemoryDC dc(sheet);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            EXPECT_TRUE(OnPrint(Plot(), dc, page, 300.0 / 96.0, 300.0 / 96.0, false));
        }
        return sheet.ConvertToImage();
    };
    wxImage printed = print();
    symbol->SetNaming(CCoordinate::kNoLetters);
    const wxImage printedBare = print();
    symbol->SetNaming(CCoordinate::kRadialAxial);
    EXPECT_GT(ChangedPixels(printedBare, printed), 10) << "\"r\" and \"z\" beside the printed arrows";
    SaveScreenshot(printed.Scale(page.x / 2, page.y / 2, wxIMAGE_QUALITY_HIGH), "contour-print");
    SetPlotPictureOutput(nullptr);
    std::filesystem::remove_all(folder);

    // The window's own picture keeps the screen's arrows without letters.
    SettlePlot(Plot());
    EXPECT_EQ(ChangedPixels(screen, GrabClientArea(*window)), 0);
}
