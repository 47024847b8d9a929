#include "contour/modelgl/gllists.h"

#include "contour/model/marks.h"
#include "contour/model/selrect.h"
#include "contour/modelgl/openglchecker.h"
#include "thermal/elements/shapefunctions.h"

#include <GL/gl.h>

#include <cmath>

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

/// Every visible mark of the list, drawn at (x, y) turned by aAngleDeg unless it has its own.
void drawMarks(const CMarkManager& aMarks, const CMarks& aList, double aX, double aY, double aAngleDeg)
{
    for (const void* entry : aList.GetMarks())
    {
        CBaseMark* mark = aMarks.FindMark(entry);
        if (!mark || !mark->IsVisible())
            continue;
        glPushMatrix();
        glTranslated(aX, aY, 0.0);
        const double angle = mark->GetOwnAngle().value_or(aAngleDeg);
        if (angle != 0.0)
            glRotated(angle, 0.0, 0.0, 1.0);
        mark->Draw();
        glPopMatrix();
    }
}

void colouredVertex(const CBandVertex& v)
{
    glColor3dv(v.rgb);
    glVertex3d(v.x, v.y, v.z);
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

void DrawNodeMarks(const CMarkManager& aMarks, const CMeshNodes& aNodes)
{
    for (const auto& node : aNodes)
        drawMarks(aMarks, *node, node->GetX(), node->GetY(), 0.0);
}

void DrawEdgeMarks(const CMarkManager& aMarks, const CMeshNodes& aNodes,
                   const std::vector<const CMeshElements*>& aElementSets)
{
    for (const CMeshElements* elements : aElementSets)
        for (const auto& element : *elements)
        {
            const int nodeCount = element->GetNodeCount();
            if (nodeCount != 4 && nodeCount != 6)
                continue;
            for (int k = 0; k < element->GetEdgeCount(); ++k)
            {
                const CMarks& marks = *element->GetEdge(k);
                if (marks.GetMarks().empty())
                    continue;
                // 6 nodes: the mid-side node between corners 2k and 2k + 2; 4 nodes: the middle
                // of corners k and k + 1.
                const int step = nodeCount == 6 ? 2 : 1;
                const CDblPoint a = aNodes.GetPoint(int(element->GetNode(k * step)));
                const CDblPoint b = aNodes.GetPoint(int(element->GetNode((k * step + step) % nodeCount)));
                const CDblPoint at = step == 2 ? aNodes.GetPoint(int(element->GetNode(k * step + 1)))
                                               : CDblPoint(0.5 * (a.x + b.x), 0.5 * (a.y + b.y));
                const double angle = FullAngle(b.x - a.x, b.y - a.y) * 360.0 / (2.0 * M_PI) - 90.0;
                drawMarks(aMarks, marks, at.x, at.y, angle);
            }
        }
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
