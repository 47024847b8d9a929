// Marks pinned to nodes and element edges: the registry, and where the drawing places and
// turns them (the model-view matrix each mark sees, under a headless context).
#include "contour/model/marks.h"
#include "contour/model/meshedges.h"
#include "contour/modelgl/gllists.h"
#include "tests/contour/glfixture.h"

#include "platform/exceptions.h"

#include <cmath>

using namespace ContourSpace;

namespace
{
// The model-view matrix comes back in single precision.
constexpr double kTol = 1e-6;
constexpr double kAngleTol = 1e-4;

/// Records where it was drawn: the translation and the turn of the model-view matrix.
class ProbeMark : public CBaseMark
{
public:
    ProbeMark(bool aVisible, std::optional<double> aOwnAngle) : m_visible(aVisible), m_ownAngle(aOwnAngle) {}
    bool IsVisible() const override { return m_visible; }
    std::optional<double> GetOwnAngle() const override { return m_ownAngle; }
    void Draw() override
    {
        double m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        draws.push_back({m[12], m[13], std::atan2(m[1], m[0]) * 180 / M_PI});
    }
    const CWin& Viewport() const { return m_win; }

    struct Placement
    {
        double x, y, angleDeg;
    };
    std::vector<Placement> draws;

private:
    bool                  m_visible;
    std::optional<double> m_ownAngle;
};

CMeshNodes NodesAt(const std::vector<CDblPoint>& aPoints)
{
    CMeshNodes nodes;
    for (const CDblPoint& p : aPoints)
        nodes.Add(std::make_unique<CMeshNode>(p.x, p.y, nodes.GetCount() + 1));
    return nodes;
}
} // namespace

TEST(MarkManager, OwnsMarksAndKeepsThemOnItsViewport)
{
    CMarkManager marks;
    CWin win;
    win.SetRect(0, 0, 300, 200);
    auto* first = static_cast<ProbeMark*>(marks.AddMark(std::make_unique<ProbeMark>(true, std::nullopt)));
    marks.SetViewport(win);
    auto* second = static_cast<ProbeMark*>(marks.AddMark(std::make_unique<ProbeMark>(true, std::nullopt)));
    EXPECT_EQ(first->Viewport().GetRect(), win.GetRect());
    EXPECT_EQ(second->Viewport().GetRect(), win.GetRect());
    EXPECT_EQ(marks.GetMark(1), second);
    EXPECT_THROW(marks.GetMark(2), CInvalidArgException);
    EXPECT_THROW(marks.GetMark(-1), CInvalidArgException);
    EXPECT_EQ(marks.FindMark(first), first);
    int foreign = 0;
    EXPECT_EQ(marks.FindMark(&foreign), nullptr);
}

TEST_F(GlFixture, NodeMarksSitOnTheirNodesUnturned)
{
    CMarkManager marks;
    auto* shown = static_cast<ProbeMark*>(marks.AddMark(std::make_unique<ProbeMark>(true, std::nullopt)));
    auto* hidden = static_cast<ProbeMark*>(marks.AddMark(std::make_unique<ProbeMark>(false, std::nullopt)));
    auto* turned = static_cast<ProbeMark*>(marks.AddMark(std::make_unique<ProbeMark>(true, 30.0)));
    CMeshNodes nodes = NodesAt({{1, 2}, {3, 4}});
    int foreign = 0;
    nodes.GetAt(0)->AddMarks({shown, hidden, &foreign});
    nodes.GetAt(1)->AddMarks({shown, turned});
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawNodeMarks(marks, nodes);

    ASSERT_EQ(shown->draws.size(), 2u);
    EXPECT_NEAR(shown->draws[0].x, 1, kTol);
    EXPECT_NEAR(shown->draws[0].y, 2, kTol);
    EXPECT_NEAR(shown->draws[1].x, 3, kTol);
    EXPECT_NEAR(shown->draws[1].angleDeg, 0, kAngleTol);
    EXPECT_TRUE(hidden->draws.empty());
    ASSERT_EQ(turned->draws.size(), 1u);
    EXPECT_NEAR(turned->draws[0].angleDeg, 30, kAngleTol);
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);  // every push is popped
    EXPECT_EQ(m[12], 0);
}

TEST_F(GlFixture, EdgeMarksSitOnTheEdgeTurnedAlongIt)
{
    CMarkManager marks;
    auto* probe = static_cast<ProbeMark*>(marks.AddMark(std::make_unique<ProbeMark>(true, std::nullopt)));
    auto* fixed = static_cast<ProbeMark*>(marks.AddMark(std::make_unique<ProbeMark>(true, 10.0)));
    // Nodes 0..5: a straight 6-node triangle (0, 0), (2, 0), (0, 2) with its mid-side nodes;
    // 6..9 a unit square beside it; 10..12 a 3-node triangle.
    const CMeshNodes nodes = NodesAt(
        {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}, {3, 0}, {4, 0}, {4, 1}, {3, 1}, {5, 0}, {6, 0}, {5, 1}});
    const auto triangles = MakeMeshElements(BuildMeshElementEdges({{1, 2, 3, 4, 5, 6}}));
    const auto quads = MakeMeshElements(BuildMeshElementEdges({{7, 8, 9, 10}}));
    const auto linear = MakeMeshElements(BuildMeshElementEdges({{11, 12, 13}}));
    triangles->GetAt(0)->GetEdge(1)->AddMarks({probe, fixed});  // corner 2 to corner 4 through node 3
    quads->GetAt(0)->GetEdge(2)->AddMark(probe);                // (4, 1) to (3, 1)
    linear->GetAt(0)->GetEdge(0)->AddMark(probe);               // 3-node elements carry none
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawEdgeMarks(marks, nodes, {triangles.get(), quads.get(), linear.get()});

    ASSERT_EQ(probe->draws.size(), 2u);
    // Along (-2, 2): 135 degrees less 90.
    EXPECT_NEAR(probe->draws[0].x, 1, kTol);
    EXPECT_NEAR(probe->draws[0].y, 1, kTol);
    EXPECT_NEAR(probe->draws[0].angleDeg, 45, kAngleTol);
    // Along (-1, 0): 180 degrees less 90, at the middle of the edge.
    EXPECT_NEAR(probe->draws[1].x, 3.5, kTol);
    EXPECT_NEAR(probe->draws[1].y, 1, kTol);
    EXPECT_NEAR(probe->draws[1].angleDeg, 90, kAngleTol);
    ASSERT_EQ(fixed->draws.size(), 1u);
    EXPECT_NEAR(fixed->draws[0].angleDeg, 10, kAngleTol);
}
