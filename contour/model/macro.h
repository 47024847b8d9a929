// The macro description of a cross-section: macro edges along geometric entities, macro
// points tying geometric points to nodes, macro elements bounded by chains of macro edges and
// holding their sub-meshes, and the collection that numbers the sub-mesh elements globally.
#pragma once

#include "contour/model/geometry.h"
#include "contour/model/mesh.h"

#include <vector>

namespace ContourSpace
{

/// One macro edge along a polyline (kind 0), an arc (1) or a circle (2) of the geometry.
struct CMacroEdge
{
    enum Kind { Polyline = 0, Arc = 1, Circle = 2 };
    bool IsPolyline() const { return kind == Polyline; }
    bool IsArc() const { return kind == Arc; }
    bool IsCircle() const { return kind == Circle; }
    void AddCornerNode(unsigned n) { cornerNodes.Add(n); }
    void AddMidNode(unsigned n) { midNodes.Add(n); }
    void ClearCornerNodes() { cornerNodes.RemoveAll(); }
    void ClearMidNodes() { midNodes.RemoveAll(); }
    unsigned GetMidNode(int i) const { return midNodes.GetAt(i); }

    int        entityIndex = 0;  ///< index among the geometry's entities of its kind
    int        kind = Polyline;
    int        reversed = 0;     ///< runs from the entity's last point to its first
    CUIntArray cornerNodes;      ///< inner corner nodes, in the edge's direction
    CUIntArray midNodes;         ///< mid-side nodes (one more than corners), or none
};

/// A macro point: a geometric point with the node at it.
class CMacroPoint : public CSelecting
{
public:
    /// p lies in the box (tolX, tolY) around the point's geometric point.
    bool IsNear(CDblPoint p, const CGeometry& aGeometry, double aTolX, double aTolY) const;

    int geometryPoint = 0;
    int secondIndex = 0;  ///< copied, read by nobody here
    int node = 0;
};

/// The macro edges and macro points of a body. Owns both.
class CMacroEdges
{
public:
    CMacroEdges() = default;
    CMacroEdges(const CMacroEdges& aOther)
    {
        CopyObjArray(edges, aOther.edges);
        CopyObjArray(points, aOther.points);
    }
    CMacroEdges& operator=(const CMacroEdges&) = delete;

    /// First macro point near p; aPoint = its index or -1.
    bool FindMacroPointNear(CDblPoint p, int* aPoint, const CGeometry& aGeometry, double aTolX, double aTolY) const;
    CDblPoint GetMacroPointPosition(int i, const CGeometry& aGeometry) const;
    COLORREF GetMacroPointColor() const;
    void     SetMacroPointColor(COLORREF c);

    CTypedPtrArray<CMacroEdge>  edges;
    CTypedPtrArray<CMacroPoint> points;
};

/// A reference from a macro element edge to one macro edge, with its selection and colour.
struct CMacroSelEdge
{
    int      macroEdge = 0;  ///< index into CMacroEdges::edges
    int      selected = 0;
    COLORREF colour = 0;
    int      extra = 0;      ///< carried with the entry
};

/// One side of a macro element: a chain of macro-edge references. Owns them.
class CMacroElementEdge
{
public:
    CMacroElementEdge() = default;
    CMacroElementEdge(const CMacroElementEdge& aOther) { CopyObjArray(parts, aOther.parts); }
    CMacroElementEdge& operator=(const CMacroElementEdge&) = delete;

    int  GetPartKey(int i) const { return parts.GetAt(i)->macroEdge; }
    bool ContainsKey(int aMacroEdge) const;
    void ClearParts();
    void SetPartState(COLORREF c);
    COLORREF GetPartState() const;

    // Searches over the parts (first hit; a miss gives false and -1). Polyline parts are
    // tested segment by segment, arc parts on the arc; circle parts are skipped.
    bool FindNear(CDblPoint p, int* aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry, double aTolX, double aTolY) const;
    bool FindMidNear(CDblPoint p, int* aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry, double aTolX, double aTolY) const;
    bool FindPerpendicular(CDblPoint p, CDblPoint aRef, int* aPart, const CMacroEdges& aEdges,
                           const CGeometry& aGeometry, double aTolX, double aTolY) const;
    CDblPoint Foot(CDblPoint p, int aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry) const;
    CDblPoint MidPoint(CDblPoint p, int aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry) const;
    CDblPoint Projection(CDblPoint p, int aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry) const;

    CTypedPtrArray<CMacroSelEdge> parts;
};

/// 0 outside, 1 inside, 2 on the boundary of the closed polygon (xs, ys).
int PointInPolygon(const double* aXs, const double* aYs, int n, double aPx, double aPy);

/// One straight segment or tessellated arc of a macro element's boundary.
struct CPolygonEdge
{
    CPolygonPoint start;
    CPolygonPoint end;
    std::vector<CPolygonPoint> points;  ///< arc samples from start to end, index -1
};

/// A region of the macro description: its sides and the finite elements inside it.
class CMacroElement
{
public:
    CMacroElement() : subMesh(std::make_unique<CMeshElements>()) {}
    CMacroElement(const CMacroElement& aOther);
    CMacroElement& operator=(const CMacroElement&) = delete;

    /// The closed boundary: the sides' pieces chained by their end points, consecutive
    /// duplicates and the closing repeat removed.
    std::vector<CPolygonPoint> BuildPolygon(const CMacroEdges& aEdges, const CGeometry& aGeometry) const;

    bool FindMacroEdgeNear(CDblPoint p, int& aEdge, int& aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry, double aTx, double aTy) const;
    bool FindEdgeNearPoint3(CDblPoint p, int& aEdge, int& aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry, double aTx, double aTy) const;
    bool FindEdgeNearPoint4(CDblPoint p, CDblPoint aRef, int& aEdge, int& aPart, const CMacroEdges& aEdges,
                            const CGeometry& aGeometry, double aTx, double aTy) const;
    CDblPoint GetEdgePoint(CDblPoint p, int aEdge, int aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry) const;
    CDblPoint GetEdgePoint3(CDblPoint p, int aEdge, int aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry) const;
    CDblPoint GetEdgePoint4(CDblPoint p, int aEdge, int aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry) const;

    void ResetMacroEdgeMarks();
    void SetMacroEdgeSelection(int aValue);
    int  GetMacroEdgeSelection() const;
    bool ContainsItem(int aMacroEdge) const;

    CTypedPtrArray<CMacroElementEdge> edges;
    std::unique_ptr<CMeshElements>    subMesh;  ///< owned, never null
};

/// Appends the pieces of one macro edge (polyline segments, or an arc with its samples).
void AppendPolygonEdges(std::vector<CPolygonEdge>& aOut, const CMacroEdge& aEdge, const CGeometry& aGeometry);
/// Puts the pieces in boundary order and writes their points; a piece that joins no
/// neighbour is left out, and with nothing written before it the last piece runs forwards.
void ChainPolygonEdges(std::vector<CPolygonEdge>& aEdges, std::vector<CPolygonPoint>& aOut);
/// Removes consecutive repeats of a geometric point and the closing repeat (arc samples,
/// index -1, stay).
void RemoveDuplicatePoints(std::vector<CPolygonPoint>& aPoints);

/// The macro elements of a body; their sub-mesh elements are numbered across the collection
/// in order. Owns the elements.
class CMacroElements
{
public:
    CMacroElements() = default;
    CMacroElements(const CMacroElements& aOther) { CopyObjArray(m_elements, aOther.m_elements); }
    CMacroElements& operator=(const CMacroElements&) = delete;

    int  GetCount() const { return m_elements.GetSize(); }
    CMacroElement* GetAt(int i) const { return m_elements.GetAt(i); }
    int  Add(std::unique_ptr<CMacroElement> aElement) { return m_elements.Add(std::move(aElement)); }
    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

    int  GetSubElementCount() const;
    /// The macro element holding global element aGlobal and its local index.
    bool FindGroupOfElement(int aGlobal, CMacroElement*& aElement, int& aLocal) const;
    CMeshElement* GetElementByGlobalIndex(int aGlobal) const;
    void ClearReferenceSelection();
    void SetReferenceColor(COLORREF c);
    COLORREF GetReferenceColor() const;
    COLORREF GetElementEdgeColor() const;
    void SetElementEdgeColor(COLORREF c);
    /// Exactly one macro element refers to the macro edge.
    bool IsInExactlyOne(int aMacroEdge) const;
    bool IsInExactlyOne(const CMacroSelEdge& aRef) const { return IsInExactlyOne(aRef.macroEdge); }

    // Collectors: (global element, edge, edge node count, aValue) of every element edge.
    void CollectSelectedEdges(CElementEdgeArray& aOut, int aValue) const;
    void CollectEdgesNearPoint(CDblPoint p, double aTx, double aTy, const CMeshNodes* aNodes, CElementEdgeArray& aOut, int aValue) const;
    void CollectEdgesInRect(const CDblRect& aRect, const CMeshNodes* aNodes, CElementEdgeArray& aOut, int aValue) const;

    // Sub-mesh searches: the first hit in global order with its global element index.
    bool FindEdgeNearPoint(CDblPoint p, int& aElement, int& aEdge, int& aSegment, const CMeshNodes* aNodes, double aTx, double aTy) const;
    bool FindEdgeEndNear(CDblPoint p, int& aElement, int& aEdge, int& aNode, const CMeshNodes* aNodes, double aTx, double aTy) const;
    bool FindEdgeMidNear(CDblPoint p, int& aElement, int& aEdge, const CMeshNodes* aNodes, double aTx, double aTy) const;
    bool FindEdgeNearPoint2(CDblPoint p, CDblPoint aRef, int& aElement, int& aEdge, int& aSegment,
                            const CMeshNodes* aNodes, double aTx, double aTy) const;
    CDblPoint GetEdgePointAt(int aGlobal, int aEdge, const CMeshNodes* aNodes) const;
    CDblPoint GetEdgePoint2(int aGlobal, int aEdge, int aSegment, CDblPoint aRef, const CMeshNodes* aNodes) const;

    // Macro-edge searches: the index of the first macro element whose own search hits.
    bool FindMacroEdgeNear(CDblPoint p, int& aElement, int& aEdge, int& aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry, double aTx, double aTy) const;
    bool FindEdgeNearPoint3(CDblPoint p, int& aElement, int& aEdge, int& aPart, const CMacroEdges& aEdges, const CGeometry& aGeometry, double aTx, double aTy) const;
    bool FindEdgeNearPoint4(CDblPoint p, CDblPoint aRef, int& aElement, int& aEdge, int& aPart, const CMacroEdges& aEdges,
                            const CGeometry& aGeometry, double aTx, double aTy) const;

private:
    /// Runs aSearch(element, local index) over the macro elements in order and turns the
    /// first hit's local index into a global one; -1 on a miss.
    template <class Search> bool globalSearch(int& aElement, Search aSearch) const;

    CTypedPtrArray<CMacroElement> m_elements;
};

} // namespace ContourSpace
