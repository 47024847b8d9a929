// The plot controller on a headless OpenGL context with a fake window: loading models, the
// coordinator of the bodies' preparation, and the painted picture read back.
#include "contour/model/colormanager.h"
#include "contour/model/stepmanager.h"
#include "contour/modelgl/body.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/pagefonts.h"
#include "contour/plot/profile.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/glfixture.h"
#include "tests/contour/plotfixture.h"
#include "tests/contour/valuerecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{

using ContourPlotPicture = PlotFixture<400, 300>;

// The window's background as PixelAt returns it: red, green and blue from 0 to 255. Tests compare
// the whole vector, so a pixel with one component off by one already counts as not white.
const std::vector<int> kWhite{255, 255, 255};

} // namespace

TEST_F(ContourPlotPicture, ScalarModelIsWhiteAroundTheBodyWithTheLegendRampBesideIt)
{
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(SquareRecord(CFEMBody::Scalar, 8));
    Load(std::move(model));
    ASSERT_EQ(plot.GetBodyCount(), 1);
    auto* scale = dynamic_cast<CConScale*>(plot.GetScale());
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(plot.GetCoordinateSymbol(), nullptr);
    // Loading posts a single message to the window, counted before anything is painted; the paint
    // then swaps the buffers once.
    EXPECT_EQ(window.posted, 1);
    plot.OnPaint();
    EXPECT_EQ(window.swaps, 1);
    SaveScreenshot("contour-plot-scalar");

    // Column 399 is the last one of the 400 pixel wide window, and the points at x 300 lie within
    // five pixels of its top and bottom, so body and legend both have to stay clear of these
    // places.
    for (const CPoint corner : {CPoint{399, 2}, CPoint{399, 297}, CPoint{300, 5}, CPoint{300, 295}})
        EXPECT_EQ(PixelAt(corner.x, corner.y), kWhite) << corner.x << ", " << corner.y;
    // The body fills the middle: value 0 (magenta) at its left edge, 1 (red) at its right.
    const std::vector<int> middle = PixelAt(200, 150);
    EXPECT_NE(middle, kWhite);
    // The legend's ramp: magenta at its bottom, red at its top.
    const int x = scale->GetScreenX() + scale->GetWidth() / 2;
    // Screen y grows downwards, so GetScreenY is the lower end of the ramp and GetScreenY minus
    // GetHeight the upper one. Both samples are taken three pixels inside the ramp.
    const std::vector<int> bottom = PixelAt(x, scale->GetScreenY() - 3);
    const std::vector<int> top = PixelAt(x, scale->GetScreenY() - scale->GetHeight() + 3);
    // The colours are tested by limits, not exact values, because three pixels from its end the
    // ramp may already have moved a little: magenta needs high red and blue with little green, red
    // needs high red alone.
    EXPECT_GT(bottom[0], 200);
    EXPECT_LT(bottom[1], 40);
    EXPECT_GT(bottom[2], 200);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[1], 40);
    EXPECT_LT(top[2], 40);
}

TEST_F(ContourPlotPicture, AShownTitleTakesABandOfItsBlockHeight)
{
    auto model = std::make_unique<CFEMModel>();
    // Without a wanted legend GetScale gives null, and the whole window width counts in the aspect
    // tested below.
    model->scaleWanted = 0;
    model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
    Load(std::move(model));
    EXPECT_EQ(plot.GetScale(), nullptr);
    EXPECT_EQ(plot.GetViewport().GetTitleHeight(), 0);

    // The title and the plot each have their own ShowTitle, and both are called here. The block
    // height is read only afterwards, when the text that determines it is set.
    CTitle* title = plot.GetTitle();
    title->ShowTitle(true);
    plot.SetTitleText(L"Teplota");
    plot.ShowTitle(true);
    const int band = title->GetBlockHeight();
    // With a block height of 0 the next comparison would pass without any title, as 0 equals 0, so
    // a real height is demanded first.
    ASSERT_GT(band, 10);
    EXPECT_EQ(plot.GetViewport().GetTitleHeight(), band);
    // A band of 30 pixels, for example, would leave 270 rows and an aspect of 400 / 270, about
    // 1.48, against 1.33 for the full window.
    EXPECT_DOUBLE_EQ(plot.GetViewport().GetAspect(), 400.0 / (300.0 - band));
    plot.OnPaint();
    SaveScreenshot("contour-plot-title");
    // The title's text lies in the band; the body lies wholly below it.
    int dark = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < 400; ++x)
        {
            // A pixel counts as dark only when all three components are below 128, which keeps the
            // bright colours of the scalar ramp, with at least one high component, out of the
            // count.
            const std::vector<int> p = PixelAt(x, y);
            dark += p[0] < 128 && p[1] < 128 && p[2] < 128;
        }
    EXPECT_GT(dark, 10);
    // The plot area is the window below the band: its middle is the body's middle.
    EXPECT_NE(PixelAt(200, band + (300 - band) / 2), kWhite);
    // Two rows below the band the middle column is still white, so the body does not reach up to
    // the title.
    EXPECT_EQ(PixelAt(200, band + 2), kWhite);
}

// A window as tall as the band leaves no rows for the plot, and a shorter one a negative number of
// them; dividing 400 by that would give an infinite or negative aspect. The viewport has to keep
// its last usable aspect instead and report that it has no drawing area.
TEST_F(ContourPlotPicture, AWindowNoTallerThanTheTitleBandKeepsItsAspectAndDrawsNothing)
{
    auto model = std::make_unique<CFEMModel>();
    model->scaleWanted = 0;
    model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
    Load(std::move(model));
    plot.GetTitle()->ShowTitle(true);
    plot.SetTitleText(L"Teplota");
    plot.ShowTitle(true);
    const int band = plot.GetViewport().GetTitleHeight();
    ASSERT_GT(band, 10);
    const double aspect = plot.GetViewport().GetAspect();
    for (const int height : {band, band - 5})
    {
        // The fake window's own height is changed together with the size message, so that the plot
        // meets the same height whether it takes it from the message or from the window.
        window.height = height;
        plot.OnSize(0, 400, height);
        // Compared exactly, since the old value must be kept and not calculated anew.
        EXPECT_EQ(plot.GetViewport().GetAspect(), aspect) << height;
        EXPECT_FALSE(plot.GetViewport().HasDrawingArea()) << height;
        plot.OnPaint();
    }
    // Back at the full height the aspect is calculated again from the same band, which shows that
    // the earlier sizes left nothing stuck.
    window.height = 300;
    plot.OnSize(0, 400, 300);
    EXPECT_DOUBLE_EQ(plot.GetViewport().GetAspect(), 400.0 / (300.0 - band));
}

TEST_F(ContourPlotPicture, AModelWhoseBodiesHaveNoNodesDrawsAnEmptyPlot)
{
    auto model = std::make_unique<CFEMModel>();
    model->scaleWanted = 0;
    // The first body has a node container with nothing in it.
    auto empty = std::make_unique<CFEMBody>();
    empty->type = CFEMBody::Scalar;
    empty->nodes = std::make_unique<CMeshNodes>();
    model->AddBody(std::move(empty));
    // The second record is a proper mesh that loses its last value, so its values no longer match
    // its nodes; the white picture below shows that it is not drawn either.
    auto refused = SquareRecord(CFEMBody::Mesh, 2);
    refused->values.pop_back();
    model->AddBody(std::move(refused));
    Load(std::move(model));
    const CCoordinate* symbol = plot.GetCoordinateSymbol();
    ASSERT_NE(symbol, nullptr);
    ASSERT_TRUE(symbol->IsVisible());
    // The symbol stands on a model origin that lies nowhere: far outside the window.
    const CDblPoint p = symbol->GetDrawPoint();
    // Checked before the conversion to pixels, because turning a NaN or an infinite number into an
    // integer is undefined in C++.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const CPoint pixel = WorldToScreen(plot.GetViewport(), p);
    EXPECT_TRUE(pixel.x < 0 || pixel.x >= 400 || pixel.y < 0 || pixel.y >= 300);
    plot.OnPaint();
    // Every third row and column is read, 100 by 134 samples, so a mark narrower than three pixels
    // could fall between them. The assertion stops at the first coloured pixel instead of
    // reporting thousands.
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 400; x += 3)
            ASSERT_EQ(PixelAt(x, y), kWhite) << x << ", " << y;
}

// This looks at the signals of the preparation and not at the picture: one body gives one event,
// and the body has reported ready by the time the wait returns. What is painted in the meantime is
// the matter of ABodyStillBeingPreparedIsNotDrawn.
TEST_F(ContourPlotPicture, BodiesDrawOnlyOnceTheirPreparationEnded)
{
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
    plot.SetModel(std::move(model), nullptr, nullptr, nullptr);
    plot.WaitForPreparation();
    ASSERT_EQ(plot.GetBodyEventCount(), 1);
    EXPECT_TRUE(plot.GetFirstBody()->HasNotifiedReady());
    // One event means that 0 is the only valid index, so 1 is the first one outside and has to be
    // refused by an exception.
    EXPECT_THROW(plot.SignalBodyEvent(1), CInvalidArgException);
}

namespace
{
/// A plot whose paint can leave out the depth test, to show that the test matters.
class DepthlessPlot : public CContourManager
{
public:
    void OnBeforeDraw() override
    {
        // glDisable changes the state of the whole context and lasts until the test is enabled
        // again. Nothing here turns it back on, so the cases that follow with depthTest true rely
        // on the paint enabling it for itself.
        if (!depthTest)
            glDisable(GL_DEPTH_TEST);
    }
    bool depthTest = true;
};

class ContourPlot3D : public GlSizedFixture<400, 300>
{
protected:
    // The base fixture is set up before the plot is created on the window. A fatal failure in
    // SetUp makes googletest leave out the test body, so no test runs on a plot that was not
    // created.
    void SetUp() override
    {
        GlSizedFixture::SetUp();
        ASSERT_TRUE(plot.Create(&window));
    }

    /// Two material bodies side by side in 3D; returns the picture with the bodies in list
    /// order and in the reverse order.
    std::pair<std::vector<unsigned char>, std::vector<unsigned char>> BothOrders(const CSim3DBase& aView)
    {
        auto model = std::make_unique<CFEMModel>();
        auto left = SquareRecord(CFEMBody::Material, 4, 0.0);
        // The squares are 10 units wide, so the left one covers x 0 to 10 and the right one 12 to
        // 22: seen flat they do not touch.
        auto right = SquareRecord(CFEMBody::Material, 4, 12.0);
        // All 16 elements of the 4 by 4 square get another material than the left body's,
        // otherwise both would have the same colour and their order would be harder to see.
        right->materials.assign(16, 2);
        model->AddBody(std::move(left));
        model->AddBody(std::move(right));
        auto sim3D = std::make_unique<CSim3DManager>();
        // The steps receive clones because the view stays with the caller, who passes the same one
        // again for the run without the depth test.
        sim3D->AddStep(aView.Clone());
        sim3D->AddStep(aView.Clone());
        plot.SetModel(std::move(model), nullptr, std::move(sim3D), nullptr);
        plot.WaitForPreparation();
        plot.OnPaint();
        const auto first = ReadPixels();
        // With only two bodies, moving the first one past the other reverses the list. The first
        // picture has been copied by then, so the second paint cannot change it.
        plot.MoveBodyToFront(plot.GetFirstBody()->GetId());
        plot.OnPaint();
        return {first, ReadPixels()};
    }

    FakePlotWindow window{400, 300};
    DepthlessPlot  plot;
};
} // namespace

// Each view is drawn twice. With the depth test both list orders must give the same picture, byte
// for byte; without it they must differ. The second half proves that the bodies really overlap on
// the screen, without which the first half would pass for no reason.
TEST_F(ContourPlot3D, ExtrusionAndRevolutionHideHiddenFaces)
{
    const CSim3DPlane extrusion(6.0);
    const CSim3DRotate revolution(0.0, 270.0, 24);
    // The casts give both pointers one type; a braced list of pointers to different classes has no
    // common type for the loop to deduce.
    for (const CSim3DBase* view : {static_cast<const CSim3DBase*>(&extrusion), static_cast<const CSim3DBase*>(&revolution)})
    {
        plot.depthTest = true;
        const auto [inOrder, reversed] = BothOrders(*view);
        // In a flat plot the two squares lie apart and any order gives equal pictures, so the
        // comparison only means something once the plot is known to be in 3D.
        ASSERT_TRUE(plot.Is3D());
        EXPECT_TRUE(inOrder == reversed) << view->GetRuntimeClass()->m_name;
        // Without the depth test the body drawn last covers the other where they overlap.
        plot.depthTest = false;
        const auto [flatOrder, flatReversed] = BothOrders(*view);
        EXPECT_FALSE(flatOrder == flatReversed) << view->GetRuntimeClass()->m_name;
    }
    plot.depthTest = true;
    // The returned pictures are not needed here. What gets saved is the last paint, the one with
    // the bodies in reverse order.
    BothOrders(revolution);
    SaveScreenshot("contour-plot-revolution");
}

TEST(ContourPlotPreparation, HundredThreadedBodiesGiveOneRepaintAfterTheLast)
{
    HeadlessGl gl;
    ASSERT_TRUE(gl.Open(400, 300)) << gl.Error();
    FakePlotWindow window(400, 300);
    CContourManager plot;
    ASSERT_TRUE(plot.Create(&window));
    auto model = std::make_unique<CFEMModel>();
    model->scaleWanted = 0;
    // Squares 10 units wide at steps of 12 stand in a row without overlapping, the last one
    // starting at 1188.
    for (int i = 0; i < 100; ++i)
        model->AddBody(SquareRecord(CFEMBody::Scalar, 6, 12.0 * i));
    plot.SetModel(std::move(model), nullptr, nullptr, nullptr);
    plot.WaitForPreparation();
    // A hundred bodies end their preparation, yet the window has received one message, not one for
    // each body.
    EXPECT_EQ(window.posted, 1);
    int ready = 0;
    for (int i = 0; i < plot.GetBodyCount(); ++i)
        ready += plot.GetBodyAt(i)->HasNotifiedReady();
    EXPECT_EQ(ready, 100);
    // The posted message waits until RunPosted. Reading the counter just before it separates the
    // repaint caused by that message from earlier ones.
    const int before = window.repaints;
    window.RunPosted();
    EXPECT_EQ(window.repaints, before + 1);

    // Geometry alone starts no coordinator: nothing is posted.
    auto geometry = std::make_unique<CFEMModel>();
    auto record = std::make_unique<CFEMBody>();
    record->type = CFEMBody::Geometry;
    record->geometry = std::make_unique<CGeometry>();
    geometry->AddBody(std::move(record));
    plot.SetModel(std::move(geometry), nullptr, nullptr, nullptr);
    plot.WaitForPreparation();
    // The counter runs on from the first model, so a value still at 1 means that this model posted
    // nothing.
    EXPECT_EQ(window.posted, 1);
    EXPECT_EQ(plot.GetBodyEventCount(), 0);
    // Nor do empty macro records, though they take events.
    auto macros = std::make_unique<CFEMModel>();
    auto macro = std::make_unique<CFEMBody>();
    macro->type = CFEMBody::Macro;
    macros->AddBody(std::move(macro));
    plot.SetModel(std::move(macros), nullptr, nullptr, nullptr);
    plot.WaitForPreparation();
    EXPECT_EQ(window.posted, 1);
    // Here the event count is 1 where the geometry had 0, although neither posted a message: the
    // number of events alone does not tell whether a message follows.
    EXPECT_EQ(plot.GetBodyEventCount(), 1);
}

TEST_F(ContourPlotPicture, TheColourLegendTakesItsRangeFromABodyWithValues)
{
    // A material block first, the quenched part after it: the legend shows the part's values.
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(SquareRecord(CFEMBody::Material, 4, -12.0));
    auto part = SquareRecord(CFEMBody::Scalar, 4);
    // The square's values run from 0 to 1, so they become 200 to 800, and 0.5 for instance becomes
    // 500. These two ends are what the legend must report, although the material block comes first
    // in the list.
    for (double& v : part->values)
        v = 200.0 + 600.0 * v;
    model->AddBody(std::move(part));
    Load(std::move(model));
    auto* ramp = dynamic_cast<CConScale*>(plot.GetScale());
    ASSERT_NE(ramp, nullptr);
    EXPECT_DOUBLE_EQ(ramp->GetColorRange().dataLower, 200.0);
    EXPECT_DOUBLE_EQ(ramp->GetColorRange().dataUpper, 800.0);
}

TEST_F(ContourPlotPicture, ValuesBelowAGivenRangeLeaveTheBackground)
{
    // The range is given as 0 to 1; the values run linearly from the square's left edge to its
    // right. Left of the point where they pass 0 the window's white shows, right of it colour.
    struct Case
    {
        const char* what;
        double      left, right;  ///< the values at the left and the right edge
        double      zeroAt;       ///< where the values pass 0, as a share of the width
    };
    // From -1 to 1 the values reach 0 at half the width, as -1 + 2 * 0.5 = 0. From -0.9 to -0.3
    // they never reach it, and the share 1.0 stands for a square that is white up to its right
    // edge. From 0 to 1 they start at it, so nothing is white.
    const Case cases[] = {
        {"half below", -1.0, 1.0, 0.5},
        {"all below -0.2", -0.9, -0.3, 1.0},
        {"none below", 0.0, 1.0, 0.0},
    };
    for (const Case& c : cases)
    {
        auto record = SquareRecord(CFEMBody::Scalar, 8);
        for (double& v : record->values)
            v = c.left + (c.right - c.left) * v;
        auto model = PlacedModel(std::move(record), 0.0, 1.0, true);
        model->SetRange(0.0, 1.0);
        model->scaleWanted = 0;
        Load(std::move(model));
        plot.OnPaint();
        int pos = plot.GetFirstBodyPosition();
        const CBody* body = plot.GetNextBody(pos);
        ASSERT_NE(body, nullptr);
        const CWin& win = plot.GetViewport();
        // The row goes through the middle of the square, far from its upper and lower edges.
        const int y = WorldToScreen(win, body->ModelToView({5, 5})).y;
        const int left = WorldToScreen(win, body->ModelToView({0, 5})).x;
        const int right = WorldToScreen(win, body->ModelToView({10, 5})).x;
        const int zero = WorldToScreen(win, body->ModelToView({10 * c.zeroAt, 5})).x;
        // On a very narrow square both loops could be empty and the counts would agree at zero, so
        // a reasonable width is required first.
        ASSERT_GT(right - left, 100) << c.what;
        int white = 0, coloured = 0;
        // A few columns next to the edges and next to the zero point are left out, where rounding
        // to pixels may give either colour.
        for (int x = left + 3; x < zero - 2; ++x)
            white += PixelAt(x, y) == kWhite;
        for (int x = zero + 3; x < right - 2; ++x)
            coloured += PixelAt(x, y) != kWhite;
        // The expected number is that of the columns visited: with left at 100 and zero at 200 the
        // loop runs from 103 to 197, which is 95 = 198 - 103. When zero falls on the left edge the
        // difference is -5, and max turns it into the 0 of a loop that never runs.
        EXPECT_EQ(white, std::max(0, zero - 2 - (left + 3))) << c.what;
        EXPECT_EQ(coloured, std::max(0, right - 2 - (zero + 3))) << c.what;
        if (c.zeroAt == 0.5)
            SaveScreenshot("contour-plot-below-range");
    }
}

TEST_F(ContourPlotPicture, AStateFileRestoresViewLegendAndBodyStyles)
{
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
    model->GetBody(0)->name = L"Polotovar";
    // Copied before Load takes the model away, and after the body got its name, so both plots show
    // equal models.
    const CFEMModel copy(*model);
    Load(std::move(model));
    plot.GetViewport().SetZoomX(1.8);
    plot.SetViewAngles(20, 40);
    plot.SetScaleTitle(L"HV");
    // The state fixes the legend's lower end and leaves the upper one to the model.
    auto* ramp = dynamic_cast<CConScale*>(plot.GetScale());
    ASSERT_NE(ramp, nullptr);
    CColorRange range = ramp->GetColorRange();
    // Read before the range is changed, because this is the upper end the second plot must arrive
    // at.
    const double modelUpper = range.shownUpper;
    range.automaticMin = 0;
    range.shownLower = 0.25;
    // Only automaticMin is switched off, so this 7.0 must not survive: the restored legend has to
    // show the model's own upper end again.
    range.shownUpper = 7.0;
    ramp->SetColorRange(range);
    plot.GetFirstBody()->Hide();
    const auto bytes = plot.WritePlotState(0x1FF);

    FakePlotWindow otherWindow(400, 300);
    CContourManager other;
    ASSERT_TRUE(other.Create(&otherWindow));
    const CPlotStateBytes state(bytes);
    other.SetModel(std::make_unique<CFEMModel>(copy), nullptr, nullptr, &state);
    other.WaitForPreparation();
    // Plain equality, without a tolerance, is demanded here and for the placement below: the
    // numbers must come through the bytes unchanged.
    EXPECT_EQ(other.GetViewport().GetZoomX(), 1.8);
    EXPECT_EQ(other.GetAzimuth(), 20);
    EXPECT_EQ(other.GetElevation(), 40);
    ASSERT_NE(other.GetScale(), nullptr);
    EXPECT_EQ(other.GetScale()->GetTitle(), CString(L"HV"));
    const CColorRange restored = dynamic_cast<CConScale*>(other.GetScale())->GetColorRange();
    EXPECT_EQ(restored.shownLower, 0.25);
    EXPECT_EQ(restored.shownUpper, modelUpper);
    ASSERT_NE(other.GetFirstBody(), nullptr);
    EXPECT_FALSE(other.GetFirstBody()->IsVisible());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(other.GetPlacement()[i], plot.GetPlacement()[i]) << i;
}

TEST_F(ContourPlotPicture, AValueLabelAndAProfileGoWithTheirBody)
{
    auto model = std::make_unique<CFEMModel>();
    model->scaleWanted = 0;
    model->AddBody(SquareRecord(CFEMBody::Scalar, 4));
    Load(std::move(model));
    auto label = std::make_unique<CLabel>();
    // The plot takes ownership of the label in AddValueLabel, so a plain pointer is kept
    // beforehand to place it afterwards.
    CLabel* placed = label.get();
    label->SetBodyId(plot.GetFirstBody()->GetId());
    plot.AddValueLabel(std::move(label));
    placed->Place(330, 40, {0.0, 0.0}, {0.0, 0.0}, 0.5, 1, plot.GetOverlay());
    placed->EndMove();
    // Nothing of the label's move may remain in the overlay, so the ink counted later comes from
    // the painted picture.
    ASSERT_TRUE(plot.GetOverlay().IsEmpty());
    auto inkNearLabel = [this] {
        int ink = 0;
        for (int y = 20; y < 60; ++y)
            for (int x = 320; x < 400; ++x)
                ink += PixelAt(x, y) != kWhite;
        return ink;
    };
    // A profile across the upper left corner, in the body's plot coordinates.
    auto profile = std::make_unique<CProfile>();
    SProfileLine line;
    line.first = plot.GetFirstBody()->GetId();
    line.xa = -0.9, line.ya = 0.6, line.xb = -0.5, line.yb = 0.9;
    // The middle of the line: (-0.9 - 0.5) / 2 = -0.7 and (0.6 + 0.9) / 2 = 0.75. The body id set
    // above is what ties the profile to its body.
    line.x0 = -0.7, line.y0 = 0.75;
    profile->SetPlotLine(line);
    profile->SetModelLine(line);
    profile->SetWin(plot.GetViewport());
    plot.AddObject(std::move(profile));
    auto inkNearProfile = [this] {
        const CWin& win = plot.GetViewport();
        const CPoint a = WorldToScreen(win, {-0.9, 0.6}), b = WorldToScreen(win, {-0.5, 0.9});
        int ink = 0;
        // Plot y grows upwards and screen y downwards, so the end with the larger plot y has the
        // smaller row; min and max put the limits in order for the loops.
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                ink += PixelAt(x, y) != kWhite;
        return ink;
    };
    plot.OnPaint();
    EXPECT_GT(inkNearLabel(), 20);
    // Counted while the body is visible. Without this number, tested after the hiding, a profile
    // that was never drawn would pass as one that vanished.
    const int profileInk = inkNearProfile();
    plot.GetFirstBody()->Hide();
    plot.OnPaint();

    EXPECT_EQ(inkNearLabel(), 0);
    EXPECT_GT(profileInk, 0);
    EXPECT_EQ(inkNearProfile(), 0) << "the profile goes with its body";
}

TEST_F(ContourPlotPicture, ABodyStillBeingPreparedIsNotDrawn)
{
    auto model = std::make_unique<CFEMModel>();
    model->scaleWanted = 0;
    // A grid of 120 by 120, or 14,400 squares, keeps the preparation busy long enough for the test
    // to get the lock first in the usual case.
    model->AddBody(SquareRecord(CFEMBody::Scalar, 120));
    // Holding the body's lock from the moment it is loaded keeps its preparation from
    // installing what it found.
    std::unique_lock<std::recursive_mutex> hold;
    // SetModel may release before any body exists, hence the test for a first body; once the lock
    // is owned, later calls do nothing.
    window.onRelease = [&] {
        if (!hold.owns_lock() && plot.GetFirstBody())
            hold = std::unique_lock(plot.GetFirstBody()->GetLock());
    };
    plot.SetModel(std::move(model), nullptr, nullptr, nullptr);
    // Removed at once, because after the unlock below another release would find the lock free and
    // take it again, which could keep the wait for the preparation from ending. It also refers to
    // the local lock.
    window.onRelease = nullptr;
    ASSERT_TRUE(hold.owns_lock());
    // The thread may still have been faster; then there is no unfinished body to look at, and the
    // test is skipped, not failed.
    if (plot.GetFirstBody()->HasNotifiedReady())
        GTEST_SKIP() << "the preparation ended before the test could hold it";
    plot.OnPaint();
    EXPECT_EQ(PixelAt(200, 150), kWhite);
    // The lock has to go before the wait, since the preparation cannot install its result while it
    // is held. The same pixel then changes from white to colour, which proves that it lies on the
    // body.
    hold.unlock();
    plot.WaitForPreparation();
    plot.OnPaint();
    EXPECT_NE(PixelAt(200, 150), kWhite);
}
