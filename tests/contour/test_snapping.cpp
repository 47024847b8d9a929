// The snap targets of a body: the outline's reach of two pixels at any zoom, the first edge in
// loop order, no perpendicular snap on the reference point's own edge, the element collection
// searched before the element groups, and the records' protocol.
#include "contour/model/meshedges.h"
#include "contour/model/macro.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/snapping.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/gridmodel.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ContourSpace;

namespace
{
CWin SnapWin(double aZoom)
{
    CWin win;
    win.SetRect(0, 0, 800, 600);
    win.SetAspect(4.0 / 3.0);
    win.SetZoomX(aZoom);
    win.SetZoomY(aZoom);
    return win;
}

/// A mesh body whose element groups a test can add beside its element collection.
class GroupedMesh : public CBodyMesh
{
public:
    void FillSnapSource(CSnapSource& aOut) const override
    {
        CBodyMesh::FillSnapSource(aOut);
        aOut.elementGroups = groups.get();
        if (!useElements)
            aOut.elements = nullptr;
    }
    std::unique_ptr<CMacroElements> groups;
    bool                            useElements = true;
};

/// A square of 3 x 3 unit cells without its middle one: an outer loop of eleven stored edges,
/// up the left side from (0, 0), and the hole's loop.
class Snapping : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        m_model = GridModel(3, 3, {4});
        LoadPrepared(m_body, m_host, *m_model, SnapWin(GetParam()));
        m_body.SetShowElements(true);
        m_body.SetShowOutline(true);
        ASSERT_EQ(m_body.GetOutlineCount(), 2);
    }

    /// Model length of one pixel.
    double Pixel() const { return m_body.ViewToModelDX(PixelsToWorldX(m_body.GetViewport(), 100)) / 100.0; }
    /// The world point of model point (x, y) moved by (dx, dy) pixels (y up).
    CDblPoint Cursor(double x, double y, double dx = 0.0, double dy = 0.0) const
    {
        return m_body.ModelToView({x + dx * Pixel(), y + dy * Pixel()});
    }
    /// Enables aKind on aTarget, searches at aCursor and gives the found record.
    CSnapRecord FindWith(CSnapingType& aTarget, int aKind, CDblPoint aCursor)
    {
        aTarget.SetEnabled(aKind, true);
        aTarget.Find(aKind, aCursor);
        return aTarget.GetFound(aKind);
    }

    std::unique_ptr<CFEMModel> m_model;
    GroupedMesh                m_body;
    FakePlotHost               m_host;
};
} // namespace

TEST_P(Snapping, AnOutlineEdgeIsReachedWithinTwoAndAHalfPixelsButNotThree)
{
    CSnapingOutline& outline = *m_body.GetSnaping().GetOutline();
    // Below the middle of the bottom edge (2, 0)-(1, 0), the loop's last stored one.
    const CSnapRecord near = FindWith(outline, SNAP_ON_EDGE, Cursor(1.5, 0.0, 0.0, -2.5));
    ASSERT_TRUE(near.IsValid());
    EXPECT_EQ(near.index[0], 0);
    EXPECT_EQ(near.index[1], 10);
    EXPECT_NEAR(near.point.x, 1.5, 1e-9);  // the foot on the edge
    EXPECT_NEAR(near.point.y, 0.0, 1e-9);
    const CPoint onEdge = WorldToScreen(m_body.GetViewport(), m_body.ModelToView({1.5, 0.0}));
    EXPECT_EQ(near.pixel, onEdge);

    EXPECT_FALSE(FindWith(outline, SNAP_ON_EDGE, Cursor(1.5, 0.0, 0.0, -3.0)).IsValid());
    // The closing edge (1, 0)-(0, 0) is not searched.
    EXPECT_FALSE(FindWith(outline, SNAP_ON_EDGE, Cursor(0.5, 0.0, 0.0, -1.0)).IsValid());
}
INSTANTIATE_TEST_SUITE_P(AtAnyZoom, Snapping, ::testing::Values(1.0, 7.5));

TEST_P(Snapping, TheFirstEdgeInLoopOrderWinsOverANearerOne)
{
    // Beside the corner (0, 3): 2 px from the left edge (edge 2), 0.3 px from the top (edge 3).
    const CSnapRecord found =
        FindWith(*m_body.GetSnaping().GetOutline(), SNAP_ON_EDGE, Cursor(0.0, 3.0, 2.0, -0.3));
    ASSERT_TRUE(found.IsValid());
    EXPECT_EQ(found.index[0], 0);
    EXPECT_EQ(found.index[1], 2);
}

TEST_P(Snapping, OutlineCornersAndPerpendicularFeet)
{
    CSnapingOutline& outline = *m_body.GetSnaping().GetOutline();
    const CSnapRecord corner = FindWith(outline, SNAP_END_POINT, Cursor(3.0, 3.0, -1.0, 1.0));
    ASSERT_TRUE(corner.IsValid());
    EXPECT_EQ(corner.index[0], 15);  // node (3, 3)
    EXPECT_DOUBLE_EQ(corner.point.x, 3.0);
    // Between two collinear edges there is no corner.
    EXPECT_FALSE(FindWith(outline, SNAP_END_POINT, Cursor(1.0, 3.0)).IsValid());

    // The reference point on the left edge (0, 1)-(0, 2): a cursor on that edge gives nothing…
    outline.SetReferencePoint({0.0, 1.5});
    EXPECT_FALSE(FindWith(outline, SNAP_PERPENDICULAR, Cursor(0.0, 1.5, 1.0, 0.0)).IsValid());
    // …while from the hole's left edge the foot on the outer left edge is taken.
    outline.SetReferencePoint({1.0, 1.5});
    const CSnapRecord foot = FindWith(outline, SNAP_PERPENDICULAR, Cursor(0.0, 1.5, 1.0, 0.5));
    ASSERT_TRUE(foot.IsValid());
    EXPECT_EQ(foot.index[1], 1);
    EXPECT_NEAR(foot.point.x, 0.0, 1e-12);
    EXPECT_NEAR(foot.point.y, 1.5, 1e-12);
}

TEST_P(Snapping, ElementsAreSearchedBeforeElementGroups)
{
    // One group holding only the top-right cell (element 7 of the collection).
    m_body.groups = std::make_unique<CMacroElements>();
    auto group = std::make_unique<CMacroElement>();
    group->subMesh = MakeMeshElements(BuildMeshElementEdges({{11, 12, 16, 15}}));
    m_body.groups->Add(std::move(group));
    CSnapingMeshEdge& edges = *m_body.GetSnaping().GetMeshEdge();

    struct Case
    {
        bool   useElements;
        double x, y;  // model point on an element edge
        int    element;  // -1: nothing found
    };
    const Case cases[] = {
        {true, 0.5, 0.0, 0},   // the bottom-left cell through the collection
        {false, 0.5, 0.0, -1}, // the group does not hold it
        {true, 3.0, 2.5, 7},   // the top-right cell: its index in the collection…
        {false, 3.0, 2.5, 0},  // …and its global index in the groups
    };
    for (const Case& c : cases)
    {
        m_body.useElements = c.useElements;
        const CSnapRecord found = FindWith(edges, SNAP_ON_EDGE, Cursor(c.x, c.y, 0.5, 0.5));
        EXPECT_EQ(found.index[0], c.element) << c.useElements << " at " << c.x << ", " << c.y;
    }
}

TEST_P(Snapping, AHiddenOutlineOrBodyFindsNothingAndEnablingResetsTheRecords)
{
    CSnapingOutline& outline = *m_body.GetSnaping().GetOutline();
    const CDblPoint  onEdge = Cursor(1.5, 0.0);
    ASSERT_TRUE(FindWith(outline, SNAP_ON_EDGE, onEdge).IsValid());
    m_body.SetShowOutline(false);
    outline.Find(SNAP_ON_EDGE, onEdge);
    EXPECT_FALSE(outline.HasFound(SNAP_ON_EDGE));  // an old snap must not stay on hidden lines
    m_body.SetShowOutline(true);
    outline.Find(SNAP_ON_EDGE, onEdge);
    EXPECT_TRUE(outline.HasFound(SNAP_ON_EDGE));
    m_body.SetVisible(false);
    outline.Find(SNAP_ON_EDGE, onEdge);
    EXPECT_FALSE(outline.HasFound(SNAP_ON_EDGE));
    m_body.SetVisible(true);

    outline.Find(SNAP_ON_EDGE, onEdge);
    outline.CommitFound(SNAP_ON_EDGE);
    EXPECT_TRUE(outline.HasShown(SNAP_ON_EDGE));
    EXPECT_FALSE(outline.FoundChanged(SNAP_ON_EDGE));
    outline.SetEnabled(SNAP_ON_EDGE, true);
    EXPECT_FALSE(outline.HasShown(SNAP_ON_EDGE));
    EXPECT_FALSE(outline.HasFound(SNAP_ON_EDGE));
}
