// What every body shares: the plot object's fields and print sizes, the fitting of a model into
// the plot, the property record, the stored part, the ready notice, and dragging a body with
// its nodes caught by another body's.
#include "contour/model/mesh.h"
#include "contour/modelgl/body.h"
#include "contour/modelgl/bodymoving.h"
#include "contour/modelgl/overlay.h"
#include "platform/archive.h"
#include "tests/contour/fakeplothost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{

/// A body with world nodes given by the test; a node is hit within 0.02 world units.
class FakeBody : public CBody, public CBodyMoving
{
public:
    explicit FakeBody(int aKind = kKindMesh) : CBodyMoving(this), m_kind(aKind) {}
    bool   IsType(int aKind) const override { return aKind == m_kind || aKind == kKindAnyBody; }
    int    GetType() const override { return m_kind; }
    double GetMinX() const override { return 0; }
    double GetMaxX() const override { return 0; }
    double GetMinY() const override { return 0; }
    double GetMaxY() const override { return 0; }
    const CMeshNodes* GetWorldNodeList() const override { return &m_nodes; }
    const std::vector<tag_EDGES>* GetOutlineLoops() const override { return &m_loops; }
    int HitNodeForMove(CDblPoint p) override
    {
        for (int i = 0; i < m_nodes.GetCount(); ++i)
            if (std::hypot(m_nodes.GetPoint(i).x - p.x, m_nodes.GetPoint(i).y - p.y) < 0.02)
                return i;
        return -1;
    }
    void AddNode(double x, double y) { m_nodes.Add(std::make_unique<CMeshNode>(x, y, m_nodes.GetCount())); }
    std::vector<tag_EDGES> m_loops;

private:
    int        m_kind;
    CMeshNodes m_nodes;
};

CWin MakeWin(double aAspect)
{
    CWin win;
    win.SetRect(0, 0, 800, 600);
    win.SetAspect(aAspect);
    return win;
}

void Place(CBody& aBody, double w, double h)
{
    CBodySize block;
    block.v[CBodySize::MaxX] = w;
    block.v[CBodySize::MaxY] = h;
    aBody.SetPlacement(block.v);
}

TEST(PlotObject, StartsEmptyAndScalesPrintSizes)
{
    FakeBody body;
    EXPECT_TRUE(body.IsVisible());
    EXPECT_FALSE(body.IsSelected());
    EXPECT_EQ(body.GetId(), 0);
    EXPECT_EQ(body.GetViewport().GetZoomX(), 0.0);
    EXPECT_EQ(body.GetViewport().GetAspect(), 0.0);
    body.SetId(7);
    body.Select();
    body.Copy(body);
    EXPECT_EQ(body.GetId(), 7);
    EXPECT_TRUE(body.IsSelected());

    body.SetPrintScaleX(3.125);
    body.SetPrintScaleY(3.125);
    EXPECT_EQ(body.ScaleX(2), 6);
    EXPECT_EQ(body.ScaleXY(1), 3);
    EXPECT_EQ(body.ScaleX(-2), -5);  // a half added, then truncated towards zero
}

TEST(BodyFitting, ScalesThePlacementIntoThePlot)
{
    struct Case
    {
        std::string name;
        double      w, h, aspect;
        double      s, ox, oy;
    };
    const std::vector<Case> cases{
        {"wide model, aspect below its ratio", 4, 2, 1.5, 0.75, -1.5, -0.75},
        {"tall model in a wide plot", 2, 4, 1.5, 0.5, -0.5, -1.0},
        {"wide model in a tall plot", 4, 2, 0.5, 0.25, -0.5, -0.25},
        {"tall model in a tall plot", 2, 4, 0.75, 0.5, -0.5, -1.0},
        {"no width takes the height", 0, 2, 1.0, 1.0, -1.0, -1.0},
        {"a single point", 0, 0, 1.0, 2.0, -1.0, -1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeBody body;
        body.SetWin(MakeWin(c.aspect));
        Place(body, c.w, c.h);
        double s = 0, ox = 0, oy = 0;
        body.GetViewScale(&s, &ox, &oy);
        EXPECT_DOUBLE_EQ(s, c.s);
        EXPECT_DOUBLE_EQ(ox, c.ox);
        EXPECT_DOUBLE_EQ(oy, c.oy);
        const CDblPoint back = body.ViewToModel(body.ModelToView({1.25, 0.5}));
        EXPECT_NEAR(back.x, 1.25, 1e-12);
        EXPECT_NEAR(back.y, 0.5, 1e-12);
        EXPECT_NEAR(body.ModelToViewDX(1.0), c.s, 1e-12);
    }
}

TEST(BodyFitting, MapsARectangleRecordBoundByBound)
{
    FakeBody body;
    body.SetWin(MakeWin(1.5));
    Place(body, 4, 2);
    const CPlacedRect r = body.ModelToViewRect({3, {2, 1}, 0, 4, 0, 2});
    EXPECT_EQ(r.kind, 3);
    EXPECT_DOUBLE_EQ(r.point.x, 0.0);
    EXPECT_DOUBLE_EQ(r.x1, -1.5);
    EXPECT_DOUBLE_EQ(r.x2, 1.5);
    EXPECT_DOUBLE_EQ(r.y2, 0.75);
}

TEST(BodyProperties, TypeCodesFollowTheKind)
{
    const std::vector<std::pair<int, int>> kinds{{kKindMesh, 0}, {kKindScalar, 1}, {kKindGeometry, 5},
                                                 {kKindMacro, 6}, {kKindMacroScalar, 7}, {kKindMacroMaterial, 8}};
    for (const auto& [kind, code] : kinds)
    {
        FakeBody body(kind);
        body.SetName(L"Kolejnice");
        body.SetAngle(30);
        CBodyProperties props;
        body.StoreProperties(&props);
        EXPECT_EQ(props.typeCode, code) << kind;
        EXPECT_EQ(props.name, CString(L"Kolejnice"));
        EXPECT_EQ(props.visible, 1);
    }
    FakeBody body;
    CBodyProperties props;
    props.angle = 45;
    props.visible = 0;
    body.ApplyProperties(&props);
    EXPECT_EQ(body.GetAngle(), 45);
    EXPECT_FALSE(body.IsVisible());
}

TEST(BodyStoredPart, KeepsNameAngleRoleAndVisibility)
{
    FakeBody body;
    body.SetName(L"Těleso č. 1");
    body.SetAngle(-12.5);
    body.Hide();
    CArchive out;
    body.Serialize(out);
    // visible, name (Unicode mark, length, 11 UTF-16 units), angle, role
    EXPECT_EQ(out.Buffer().size(), 4 + (3 + 1 + 2 * 11) + 8 + 4u);

    CArchive in(out.TakeBuffer());
    FakeBody back;
    back.Serialize(in);
    EXPECT_EQ(back.GetName(), CString(L"Těleso č. 1"));
    EXPECT_EQ(back.GetAngle(), -12.5);
    EXPECT_EQ(back.GetRole(), -1);
    EXPECT_FALSE(back.IsVisible());
    EXPECT_TRUE(in.AtEnd());
}

TEST(BodyThreeD, KeepsACopyOfTheViewAndBuildsOnlyWithOne)
{
    FakeBody body;
    body.Build3D();  // nothing to build
    CSim3DPlane plane(2.5);
    body.Set3DView(&plane);
    plane.SetDepth(9);
    ASSERT_NE(body.Get3DView(), nullptr);
    EXPECT_EQ(static_cast<const CSim3DPlane*>(body.Get3DView())->GetDepth(), 2.5);
    CSim3DRotate turn(0, 270, 12);
    body.Set3DView(&turn);
    EXPECT_TRUE(body.Get3DView()->IsKindOf(CSim3DRotate::GetThisClass()));
}

TEST(BodyReady, NotifiesOnceAlsoWhenTheBodyGoesFirst)
{
    int fired = 0;
    {
        FakeBody body;
        body.SetReadyNotifier([&fired] { ++fired; });
        body.NotifyReady();
        body.NotifyReady();
        EXPECT_EQ(fired, 1);
    }
    EXPECT_EQ(fired, 1);
    {
        FakeBody body;
        body.SetReadyNotifier([&fired] { ++fired; });
    }
    EXPECT_EQ(fired, 2);
}

/// Two bodies side by side in an 800 x 600 plot; placement 4 x 2 (s = 2/3 at aspect 4/3).
class BodyDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (FakeBody* body : {&a, &b})
        {
            body->SetManager(&host);
            CWin win = MakeWin(4.0 / 3.0);
            win.SetZoomX(0.9);
            win.SetZoomY(0.9);
            body->SetWin(win);
            Place(*body, 4, 2);
            host.bodies.push_back(body);
        }
        a.AddNode(-0.5, 0.0);
        a.AddNode(-0.3, 0.2);
        a.m_loops.push_back({0, {{0, 1, 1}}});
        b.AddNode(0.4, -0.3);
    }
    CPoint Pixel(const FakeBody& aBody, int aNode) const
    {
        return WorldToScreen(aBody.GetViewport(), aBody.GetWorldNodeList()->GetPoint(aNode));
    }

    FakePlotHost host;
    FakeBody a, b;
};

TEST_F(BodyDrag, AGrabbedNodeLandsExactlyOnTheNodeOfAnotherBody)
{
    const CPoint grab = Pixel(a, 0);
    a.CBodyMoving::BeginMove(grab.x, grab.y, host.overlay, CBodyMoving::Free);
    EXPECT_TRUE(a.IsNodeGrabbed());
    EXPECT_FALSE(host.overlay.IsEmpty());
    const CPoint over = Pixel(b, 0);
    a.CBodyMoving::MoveTo(over.x + 1, over.y, host.overlay);
    ASSERT_TRUE(a.IsTargetFound());
    double dx = 0, dy = 0;
    a.GetDisplacement(dx, dy);
    const double s = 2.0 / 3.0;
    EXPECT_NEAR(dx, 0.9 / s, 1e-12);
    EXPECT_NEAR(dy, -0.3 / s, 1e-12);
    EXPECT_GT(host.invalidated, 0);
}

TEST_F(BodyDrag, AVerticalDragKeepsXAndTheFigureVanishesWhenShownTwice)
{
    a.CBodyMoving::BeginMove(100, 100, host.overlay, CBodyMoving::Vertical);  // empty space
    EXPECT_FALSE(a.IsNodeGrabbed());
    a.CBodyMoving::MoveTo(160, 200, host.overlay);
    double dx = 1, dy = 0;
    a.GetDisplacement(dx, dy);
    EXPECT_EQ(dx, 0.0);
    EXPECT_LT(dy, 0.0);  // downwards on the screen is down in the model
    ASSERT_EQ(host.overlay.Figures().size(), 1u);
    a.DrawMoving(host.overlay);
    EXPECT_TRUE(host.overlay.IsEmpty());
}

TEST_F(BodyDrag, StartingOnEmptySpaceMovesTheStartPointOntoACaughtNode)
{
    const CPoint start = Pixel(a, 0) + CPoint(0, 40);
    a.CBodyMoving::BeginMove(start.x, start.y, host.overlay, CBodyMoving::Free);
    const CPoint over = Pixel(b, 0);
    a.CBodyMoving::MoveTo(over.x, over.y, host.overlay);
    ASSERT_TRUE(a.IsTargetFound());
    double dx = 0, dy = 0;
    a.GetDisplacement(dx, dy);
    const CDblPoint startView = ScreenToWorld(a.GetViewport(), start.x, start.y, true);
    const double s = 2.0 / 3.0;
    EXPECT_NEAR(dx, (0.4 - startView.x) / s, 1e-12);
    EXPECT_NEAR(dy, (-0.3 - startView.y) / s, 1e-12);
}

TEST(Overlay, AFigureShownTwiceIsGone)
{
    COverlay overlay;
    overlay.ToggleRectangle({1, 2}, {30, 40});
    overlay.ToggleCross(5, 5, 3, 0xFF);
    EXPECT_EQ(overlay.Figures().size(), 3u);
    overlay.ToggleCross(5, 5, 3, 0xFF);
    overlay.ToggleRectangle({1, 2}, {30, 40});
    EXPECT_TRUE(overlay.IsEmpty());
}

} // namespace
