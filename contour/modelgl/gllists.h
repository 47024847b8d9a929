// Display-list builders of the bodies at z = 0, the coloured pieces they draw at their corners' z, and
// the marks pinned to nodes and element edges.
#pragma once

#include "contour/model/bandfill.h"
#include "contour/model/mesh.h"
#include "contour/model/outline.h"
#include "contour/model/splines.h"

#include <vector>

namespace ContourSpace
{

class COpenGLChecker;
class CMarkManager;

/// Per loop a line loop, its closing edge last; with aSelection, the edges whose byte is set
/// (one per edge, the closing edge last) in the selected colour. Returns the list id.
unsigned DrawOutlineList(COpenGLChecker& aRegistry, const std::vector<tag_EDGES>& aLoops, const CMeshNodes& aNodes,
                         COLORREF aColour, COLORREF aSelectedColour,
                         const std::vector<std::vector<unsigned char>>* aSelection);
/// Squares of half size (hx, hy) at every node of the loops, in the node's draw colour.
unsigned DrawOutlineNodeMarkers(COpenGLChecker& aRegistry, const std::vector<tag_EDGES>& aLoops,
                                const CMeshNodes& aNodes, double aHx, double aHy);
/// The same squares at every node.
unsigned DrawNodeMarkers(COpenGLChecker& aRegistry, const CMeshNodes& aNodes, double aHx, double aHy);
/// Per lap a chain of lines from its start node through its points, each placed with the
/// shape functions of the elements' largest node count.
unsigned DrawLapLines(COpenGLChecker& aRegistry, const CLaps& aLaps, const CMeshElements& aElements,
                      const CMeshNodes& aNodes);
/// Per spline a line strip of its samples (CSpline::Sample).
unsigned DrawSplinesList(COpenGLChecker& aRegistry, const CSplines& aSplines, COLORREF aColour);

// Mark drawing: no list of its own; runs while a body's list compiles or plays. Marks come
// from the parts' mark lists; a pointer the manager does not hold is passed over.

/// Every visible mark of every node, drawn at the node.
void DrawNodeMarks(const CMarkManager& aMarks, const CMeshNodes& aNodes);
/// Every visible mark of every edge of the elements of every set: at the mid-side node of a
/// 6-node element's edge, at the middle of a 4-node element's edge, turned by the edge's
/// direction less 90 degrees unless the mark has an angle of its own. 3-node elements carry
/// no edge marks.
void DrawEdgeMarks(const CMarkManager& aMarks, const CMeshNodes& aNodes,
                   const std::vector<const CMeshElements*>& aElementSets);

/// One smooth-shaded triangle, edge flags off, normal (0, 0, 1).
void GlColouredTriangle(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c);
/// One smooth-shaded polygon of four corners, edge flag off, normal (0, 0, 1).
void DrawColoredQuad(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c, const CBandVertex& d);

/// Draws the band fill's pieces with the two functions above.
class CGlBandSink : public IBandSink
{
public:
    void Triangle(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c) override { GlColouredTriangle(a, b, c); }
    void Quad(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c, const CBandVertex& d) override
    {
        DrawColoredQuad(a, b, c, d);
    }
};

} // namespace ContourSpace
