#include "contour/modelgl/gllists.h"

#include "contour/model/selrect.h"
#include "contour/modelgl/openglchecker.h"
#include "thermal/elements/shapefunctions.h"

#include <GL/gl.h>

namespace ContourSpace
{

namespace
{
void colour(COLORREF c)
{
    glColor3d(GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void vertex(const CMeshNodes& aNodes, int aNode)
{
    const CDblPoint p = aNodes.GetPoint(aNode);
    glVertex3d(p.x, p.y, 0.0);
}

void square(const CMeshNode& n, double hx, double hy)
{
    colour(n.GetDrawColor());
    glVertex3d(n.GetX() - hx, n.GetY() - hy, 0);
    glVertex3d(n.GetX() + hx, n.GetY() - hy, 0);
    glVertex3d(n.GetX() + hx, n.GetY() + hy, 0);
    glVertex3d(n.GetX() - hx, n.GetY() + hy, 0);
}

void colouredVertex(const CBandVertex& v)
{
    glColor3dv(v.rgb);
    glVertex3d(v.x, v.y, 0.0);
}
} // namespace

unsigned DrawOutlineList(COpenGLChecker& aRegistry, const std::vector<tag_EDGES>& aLoops, const CMeshNodes& aNodes,
                         COLORREF aColour, COLORREF aSelectedColour,
                         const std::vector<std::vector<unsigned char>>* aSelection)
{
    const unsigned id = aRegistry.NewList(1);
    for (size_t l = 0; l < aLoops.size(); ++l)
    {
        const auto& edges = aLoops[l].edges;
        if (edges.empty())
            continue;
        const auto colourOf = [&](size_t j) {
            const bool selected = aSelection && l < aSelection->size() && j < (*aSelection)[l].size() && (*aSelection)[l][j];
            return selected ? aSelectedColour : aColour;
        };
        glBegin(GL_LINE_LOOP);
        glEdgeFlag(GL_TRUE);
        for (size_t j = 0; j < edges.size(); ++j)
        {
            colour(colourOf(j));
            vertex(aNodes, edges[j].firstNode);
            vertex(aNodes, edges[j].secondNode);
        }
        colour(colourOf(edges.size()));  // the closing edge
        vertex(aNodes, edges.back().secondNode);
        vertex(aNodes, edges.front().firstNode);
        glEnd();
    }
    glEndList();
    return id;
}

unsigned DrawOutlineNodeMarkers(COpenGLChecker& aRegistry, const std::vector<tag_EDGES>& aLoops,
                                const CMeshNodes& aNodes, double aHx, double aHy)
{
    const unsigned id = aRegistry.NewList(1);
    glBegin(GL_QUADS);
    for (const auto& loop : aLoops)
    {
        for (const auto& e : loop.edges)
            square(*aNodes.GetAt(e.firstNode), aHx, aHy);
        if (!loop.edges.empty())
            square(*aNodes.GetAt(loop.edges.back().secondNode), aHx, aHy);
    }
    glEnd();
    glEndList();
    return id;
}

unsigned DrawNodeMarkers(COpenGLChecker& aRegistry, const CMeshNodes& aNodes, double aHx, double aHy)
{
    const unsigned id = aRegistry.NewList(1);
    glBegin(GL_QUADS);
    for (const auto& n : aNodes)
        square(*n, aHx, aHy);
    glEnd();
    glEndList();
    return id;
}

unsigned DrawLapLines(COpenGLChecker& aRegistry, const CLaps& aLaps, const CMeshElements& aElements,
                      const CMeshNodes& aNodes)
{
    const unsigned id = aRegistry.NewList(1);
    const int nodeCount = aElements.GetMaxNodeCount();
    double N[kMaxElementNodes] = {};
    glBegin(GL_LINES);
    for (const auto& lap : aLaps)
    {
        CDblPoint previous = aNodes.GetPoint(lap->GetKey());
        for (int k = 0; k < lap->GetCount(); ++k)
        {
            const CLapPoint* p = lap->GetAt(k);
            const CMeshElement* e = aElements.GetAt(p->element);
            CalcShapeFunctions(nodeCount, p->x, p->y, N, nullptr, nullptr);
            CDblPoint at(0, 0);
            for (int i = 0; i < e->GetNodeCount() && i < nodeCount; ++i)
            {
                const CDblPoint q = aNodes.GetPoint(e->GetNode(i));
                at.x += N[i] * q.x;
                at.y += N[i] * q.y;
            }
            glVertex3d(previous.x, previous.y, 0);
            glVertex3d(at.x, at.y, 0);
            previous = at;
        }
    }
    glEnd();
    glEndList();
    return id;
}

unsigned DrawSplinesList(COpenGLChecker& aRegistry, const CSplines& aSplines, COLORREF aColour)
{
    const unsigned id = aRegistry.NewList(1);
    colour(aColour);
    for (const auto& spline : aSplines)
    {
        const auto points = spline->Sample();
        if (points.empty())
            continue;
        glBegin(GL_LINE_STRIP);
        for (const CDblPoint& p : points)
            glVertex2d(p.x, p.y);
        glEnd();
    }
    glEndList();
    return id;
}

void GlColouredTriangle(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c)
{
    glBegin(GL_TRIANGLES);
    glEdgeFlag(GL_FALSE);
    glNormal3d(0, 0, 1);
    colouredVertex(a);
    colouredVertex(b);
    colouredVertex(c);
    glEnd();
}

void DrawColoredQuad(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c, const CBandVertex& d)
{
    glBegin(GL_POLYGON);
    glEdgeFlag(GL_FALSE);
    glNormal3d(0, 0, 1);
    colouredVertex(a);
    colouredVertex(b);
    colouredVertex(c);
    colouredVertex(d);
    glEnd();
}

void CSelRect::Draw(const CWin& aWin) const
{
    const CPoint corners[4] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.top},
                               {m_rect.right, m_rect.bottom}, {m_rect.left, m_rect.bottom}};
    glLineWidth(1.1f);
    glColor3ub(0, 0, 0);
    glBegin(GL_LINE_LOOP);
    for (const CPoint& c : corners)
    {
        const CDblPoint p = ScreenToWorld(aWin, c.x, c.y, false);
        glVertex3f(float(p.x), float(p.y), 0.0f);
    }
    glEnd();
}

} // namespace ContourSpace
