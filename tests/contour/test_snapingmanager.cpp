// The snapping manager over a plot of two overlapping bodies: the first body with any snap
// wins, on it the kinds go perpendicular, end point, middle, on edge; one marker at most in
// the overlay, not drawn again while it stays.
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/snapping.h"
#include "contour/plot/snapingmanager.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/gridmodel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using namespace ContourSpace;

namespace
{
/// Two equal squares of 3 x 3 unit cells without the middle one, on top of each other, with
/// every display part shown and every kind off.
class SnapingManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_win.SetRect(0, 0, 800, 600);
        m_win.SetAspect(4.0 / 3.0);
        for (int i = 0; i < 2; ++i)
        {
            m_models[i] = GridModel(3, 3, {4});
            LoadPrepared(m_bodies[i], m_host, *m_models[i], m_win);
            m_bodies[i].SetShowNodes(true);
            m_bodies[i].SetShowElements(true);
            m_bodies[i].SetShowOutline(true);
            m_host.bodies.push_back(&m_bodies[i]);
        }
        m_manager.SetHost(&m_host);
        m_manager.SetWin(m_win);
    }

    static void Enable(CSnapingType* aTarget, std::initializer_list<int> aKinds)
    {
        for (int k : aKinds)
            aTarget->SetEnabled(k, true);
    }
    /// The pixel of model point (x, y).
    CPoint At(double x, double y) const { return WorldToScreen(m_win, m_bodies[0].ModelToView({x, y})); }
    void   MoveTo(double x, double y)
    {
        const CPoint p = At(x, y);
        m_manager.SnapMove(p.x, p.y);
    }
    const CSnaping& Set(int i) const { return m_bodies[i].GetSnaping(); }
    /// The (body, target, kind) triples shown, as "body:target:kind" with targets in manager order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (int b = 0; b < 2; ++b)
        {
            const auto targets = Set(b).Targets();
            for (std::size_t t = 0; t < targets.size(); ++t)
                for (int k = 0; k < kSnapKinds; ++k)
                    if (targets[t]->HasShown(k))
                        shown.push_back(std::to_string(b) + ":" + std::to_string(t) + ":" + std::to_string(k));
        }
        return shown;
    }

    CWin                       m_win;
    std::unique_ptr<CFEMModel> m_models[2];
    CBodyMesh                  m_bodies[2];
    FakePlotHost               m_host;
    CSnapingManager            m_manager;
};

using Strings = std::vector<std::string>;
} // namespace

TEST_F(SnapingManager, OnlyTheFirstBodysNodeIsTaken)
{
    Enable(Set(0).GetMeshNode(), {SNAP_ON_EDGE});
    Enable(Set(1).GetMeshNode(), {SNAP_ON_EDGE});
    MoveTo(3.0, 3.0);
    EXPECT_EQ(Shown(), Strings{"0:0:0"});
    EXPECT_EQ(Set(0).GetMeshNode()->GetShownPoint(SNAP_ON_EDGE).x, 3.0);
    EXPECT_EQ(Set(0).GetMeshNode()->GetShownPoint(SNAP_ON_EDGE).y, 3.0);
}

TEST_F(SnapingManager, AnEarlierBodysSnapBeatsALaterBodysPerpendicular)
{
    Enable(Set(0).GetMeshNode(), {SNAP_ON_EDGE});
    Enable(Set(1).GetOutline(), {SNAP_PERPENDICULAR});
    Set(1).GetOutline()->SetReferencePoint({3.0, 1.5});
    MoveTo(3.0, 3.0);
    EXPECT_EQ(Shown(), Strings{"0:0:0"});

    m_bodies[0].SetShowNodes(false);  // now the later body's perpendicular is the only snap
    MoveTo(3.0, 3.0);
    EXPECT_EQ(Shown(), Strings{"1:1:3"});
}

TEST_F(SnapingManager, OnOneBodyPerpendicularThenEndPointThenMiddleThenOnEdge)
{
    CSnapingOutline* outline = Set(0).GetOutline();
    CSnapingMeshEdge* edges = Set(0).GetMeshEdge();
    Enable(Set(0).GetMeshNode(), {SNAP_ON_EDGE});
    Enable(outline, {SNAP_ON_EDGE, SNAP_END_POINT});
    Enable(edges, {SNAP_ON_EDGE, SNAP_MID_POINT});

    MoveTo(3.0, 3.0);  // the outer corner: node, edge and corner found; the corner wins
    EXPECT_EQ(Shown(), Strings{"0:1:1"});
    MoveTo(2.5, 0.0);  // an edge's middle: on-edge snaps and the middle; the middle wins
    EXPECT_EQ(Shown(), Strings{"0:2:2"});
    Enable(outline, {SNAP_PERPENDICULAR});
    outline->SetReferencePoint({3.0, 1.5});
    MoveTo(3.0, 3.0);  // the foot from the right edge onto the top one lies in the corner
    EXPECT_EQ(Shown(), Strings{"0:1:3"});
}

TEST_F(SnapingManager, AMarkerThatStaysIsNotDrawnAgainAndGoesWhenTheSnapGoes)
{
    Enable(Set(0).GetOutline(), {SNAP_ON_EDGE});
    MoveTo(1.5, 0.0);
    ASSERT_EQ(m_host.overlay.Figures().size(), 3u);  // the cross's two diagonals and its label
    const auto marker = m_host.overlay.Figures();
    const int  repaints = m_host.invalidated;
    EXPECT_EQ(repaints, 1);

    // Another figure after the marker: a marker drawn again would come back behind it.
    m_host.overlay.ToggleRectangle({10, 10}, {20, 20});
    const auto withBand = m_host.overlay.Figures();
    MoveTo(1.5, 0.0);  // the same snap at the same pixel
    EXPECT_EQ(m_host.overlay.Figures(), withBand);
    EXPECT_EQ(m_host.invalidated, repaints);
    m_host.overlay.ToggleRectangle({10, 10}, {20, 20});

    const CPoint along = At(1.5, 0.0);
    m_manager.SnapMove(along.x + 3, along.y);  // along the edge: one marker, moved
    ASSERT_EQ(m_host.overlay.Figures().size(), 3u);
    EXPECT_NE(m_host.overlay.Figures(), marker);

    EXPECT_TRUE(m_manager.SnapClick(along.x + 3, along.y));
    MoveTo(1.5, 1.5);  // inside the body, away from the outline
    EXPECT_TRUE(m_host.overlay.IsEmpty());
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(m_manager.SnapClick(0, 0));  // nothing shown: the no-target click
}
