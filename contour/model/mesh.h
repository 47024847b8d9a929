// The mesh of a body as the viewer holds it: nodes, and elements stored edge by edge
// (3-node triangles, 4-node quadrilaterals, 6-node triangles with curved edges).
#pragma once

#include "contour/model/valuetypes.h"
#include "platform/gditypes.h"

#include <vector>

namespace ContourSpace
{

/// Marks (objects of the plot) that refer to a mesh part. Never owns them.
class CMarks
{
public:
    virtual ~CMarks() = default;
    /// Appends aMark unless it is listed already.
    void AddMark(void* aMark);
    void AddMarks(const std::vector<void*>& aMarks);
    /// Removes the first entry equal to aMark; nothing when absent.
    void RemoveMark(void* aMark);
    void RemoveAllMarks() { m_marks.clear(); }
    const std::vector<void*>& GetMarks() const { return m_marks; }

private:
    std::vector<void*> m_marks;  ///< not owned
};

/// Selected flag and the two colours of a selectable part.
class CSelecting
{
public:
    CSelecting() = default;
    CSelecting(COLORREF aColour, COLORREF aSelectedColour) : m_colour(aColour), m_selectedColour(aSelectedColour) {}
    virtual ~CSelecting() = default;

    void     Select() { m_selected = 1; }
    void     Deselect() { m_selected = 0; }
    void     SetSelected(int aState) { m_selected = aState; }
    int      IsSelected() const { return m_selected; }
    COLORREF GetColor() const { return m_colour; }
    void     SetColor(COLORREF c) { m_colour = c; }
    COLORREF GetSelColor() const { return m_selectedColour; }
    void     SetSelColor(COLORREF c) { m_selectedColour = c; }
    /// The selected colour while selected, else the colour.
    COLORREF GetDrawColor() const { return m_selected ? m_selectedColour : m_colour; }

private:
    int      m_selected = 0;
    COLORREF m_colour = 0x80FF;          ///< orange
    COLORREF m_selectedColour = 0xFFFF;  ///< yellow
};

/// One mesh node: position, number, selection and marks.
class CMeshNode : public CSelecting, public CMarks
{
public:
    CMeshNode() : CSelecting(0xFF0000, 0xFFFF) {}
    CMeshNode(double aX, double aY, int aIndex) : CSelecting(0xFF0000, 0xFFFF), m_index(aIndex), m_x(aX), m_y(aY) {}

    void SetXYZ(double aX, double aY, double aZ) { m_x = aX; m_y = aY; m_z = aZ; }
    void SetXY(double aX, double aY) { SetXYZ(aX, aY, 0.0); }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    int    GetIndex() const { return m_index; }
    void   SetIndex(int i) { m_index = i; }
    int    GetTag() const { return m_tag; }
    void   SetTag(int t) { m_tag = t; }
    CDblPoint GetPoint() const { return {m_x, m_y}; }
    /// p lies in the box (tolX, tolY) around the node, borders included.
    bool IsNear(CDblPoint p, double aTolX, double aTolY) const;
    bool IsInRect(const CDblRect& aRect) const { return aRect.Contains(GetPoint()); }

private:
    int    m_index = -1;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    int    m_tag = 0;  ///< copied with the node, read by nobody here
};

/// The nodes of a body; the node at position k has index k in every node list of the record.
class CMeshNodes
{
public:
    CMeshNodes() = default;
    CMeshNodes(const CMeshNodes& aOther) { CopyObjArray(m_nodes, aOther.m_nodes); }
    CMeshNodes& operator=(const CMeshNodes&) = delete;

    int        GetCount() const { return m_nodes.GetSize(); }
    CMeshNode* GetAt(int i) const { return m_nodes.GetAt(i); }
    /// Appends; the collection owns the node. Returns its position.
    int Add(std::unique_ptr<CMeshNode> aNode) { return m_nodes.Add(std::move(aNode)); }
    CDblPoint GetPoint(int i) const { return GetAt(i)->GetPoint(); }

    /// First node with IsNear; aNode = its position or -1.
    bool FindNodeNearPoint(CDblPoint p, int* aNode, double aTolX, double aTolY) const;
    void NodesInRect(const CDblRect& aRect, CArray<int>& aOut) const;
    /// Grows the x and y extents of a ten-double extents record by every node.
    void GetExtents(double aBlock[10]) const;
    double MinX() const;
    double MaxX() const;
    double MinY() const;
    double MaxY() const;
    COLORREF GetColor() const;
    void     SetColor(COLORREF c);
    void     ClearSelection();

    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

private:
    CTypedPtrArray<CMeshNode> m_nodes;
};

/// cx, cy: the middle of the nodes' extents.
void GetNodesCentre(const CMeshNodes* aNodes, double* aCx, double* aCy);
/// Doubles 0, 1, 4, 5 of aBlock: largest and smallest x and y; aBlock[10] and [11]: half the
/// width and half the height. An empty collection leaves the maxima at -kHugeValue and the
/// minima at +kHugeValue.
void SetExtentsFromNodes(const CMeshNodes& aNodes, double aBlock[12]);

/// One edge of an element: its node indexes in order along the edge, 2 for a straight edge,
/// 3 (corner, mid-side, corner) for a curved one.
class CMeshElementEdge : public CMarks, public CSelecting
{
public:
    CMeshElementEdge() : CSelecting(0xFF0000, 0xFFFF) {}

    void     AddNode(unsigned aIndex) { m_nodes.Add(aIndex); }
    unsigned GetNode(int i) const { return m_nodes.GetAt(i); }
    void     SetNode(int i, unsigned aIndex) { m_nodes.SetAt(i, aIndex); }
    int      GetNodeCount() const { return m_nodes.GetSize(); }
    const CUIntArray& GetNodes() const { return m_nodes; }

    /// a and b follow one another in the node list, in either direction.
    bool HasSegment(unsigned a, unsigned b) const;
    /// First segment (node i, node i+1) that p is near within sqrt(tolX^2 + tolY^2).
    bool IsNearPoint(CDblPoint p, int* aSegment, const CMeshNodes* aNodes, double aTolX, double aTolY) const;
    bool IsNearPointTol(const CMeshNodes* aNodes, CDblPoint p, double aTol) const;
    /// The first, else the last node in the box around p; aNode = its index or -1.
    bool FindEndNear(CDblPoint p, int* aNode, const CMeshNodes* aNodes, double aTolX, double aTolY) const;
    bool IsMidNear(CDblPoint p, const CMeshNodes* aNodes, double aTolX, double aTolY) const;
    /// p is near a segment on which the foot from aRef falls inside the box around p.
    bool IsPerpendicularFoot(CDblPoint p, CDblPoint aRef, int* aSegment, const CMeshNodes* aNodes, double aTolX,
                             double aTolY) const;
    /// Foot from p on segment aSegment when it lies on the segment, else (0, 0).
    CDblPoint GetFootInSegment(CDblPoint p, int aSegment, const CMeshNodes* aNodes) const;
    /// Foot on the segment's line.
    CDblPoint GetFoot(CDblPoint p, int aSegment, const CMeshNodes* aNodes) const;
    std::vector<CDblPoint> GetPoints(const CMeshNodes* aNodes) const;
    /// The point at half the edge's length.
    CDblPoint GetMidPoint(const CMeshNodes* aNodes) const;
    /// Every node lies in the rectangle (an edge without nodes counts as inside).
    bool IsInRect(const CMeshNodes* aNodes, const CDblRect& aRect) const;

private:
    CUIntArray m_nodes;
};

/// One element, described by its edges in order around it; the first node of edge i is
/// corner i. Owns its edges.
class CMeshElement : public CMarks
{
public:
    CMeshElement() = default;
    CMeshElement(const CMeshElement& aOther);
    CMeshElement& operator=(const CMeshElement&) = delete;

    /// Appends; the element owns the edge.
    void AddEdge(std::unique_ptr<CMeshElementEdge> aEdge) { m_edges.Add(std::move(aEdge)); }
    CMeshElementEdge* GetEdge(int i) const { return m_edges.GetAt(i); }
    int GetEdgeCount() const { return m_edges.GetSize(); }
    int GetKey() const { return m_key; }
    void SetKey(int k) { m_key = k; }
    int IsExcluded() const { return m_excluded; }
    void SetExcluded(int e) { m_excluded = e; }

    /// Sum of the edges' node counts (cached once computed).
    int GetEdgeNodeTotal() const;
    /// 3, 4 or 6 from the edge node total 6, 8 or 9; 0 for any other.
    int GetNodeCount() const;
    /// Node i: the first node of edge i (3 and 4 nodes), or node i mod 2 of edge i/2 (6
    /// nodes: corner, mid, corner, ...). 0 for an element of 0 nodes.
    unsigned GetNode(int i) const;
    void SetNode(int i, unsigned aIndex);
    /// Appends every node index not yet in aNodes.
    void CollectNodes(CUIntArray& aNodes) const;

    CMeshElementEdge* FindEdge(unsigned a, unsigned b) const;
    bool FindEdgeIndex(unsigned a, unsigned b, int* aEdge, int* aEdgeNodeCount) const;
    bool FindEdgeNearPoint(CDblPoint p, int* aEdge, int* aSegment, const CMeshNodes* aNodes, double aTolX, double aTolY) const;
    bool FindEdgeEndNear(CDblPoint p, int* aEdge, int* aNode, const CMeshNodes* aNodes, double aTolX, double aTolY) const;
    bool FindEdgeMidNear(CDblPoint p, int* aEdge, const CMeshNodes* aNodes, double aTolX, double aTolY) const;
    bool FindPerpendicularEdge(CDblPoint p, CDblPoint aRef, int* aEdge, int* aSegment, const CMeshNodes* aNodes,
                               double aTolX, double aTolY) const;
    CDblPoint GetEdgePoint(CDblPoint p, int aEdge, int aSegment, const CMeshNodes* aNodes) const;
    CDblPoint GetEdgePointAt(int aEdge, const CMeshNodes* aNodes) const;
    CDblPoint GetEdgeFoot(CDblPoint p, int aEdge, int aSegment, const CMeshNodes* aNodes) const;
    COLORREF GetEdgeColor() const;
    void SetEdgeColor(COLORREF c);
    void ClearEdgeSelection();

private:
    int m_key = -1;                 ///< copied, not interpreted
    int m_excluded = 0;             ///< left out of value ranges
    mutable int m_edgeNodeTotal = 0;  ///< cache; 0 = not computed
    CTypedPtrArray<CMeshElementEdge> m_edges;
};

/// The elements of a body. Searches run in element order and report the first hit; a miss
/// returns false with -1 in the element output.
class CMeshElements
{
public:
    CMeshElements() = default;
    CMeshElements(const CMeshElements& aOther) { Copy(aOther); }
    CMeshElements& operator=(const CMeshElements&) = delete;
    /// Deep copy of every element and of the caches.
    void Copy(const CMeshElements& aOther);

    int GetCount() const { return m_elements.GetSize(); }
    CMeshElement* GetAt(int i) const { return m_elements.GetAt(i); }
    int Add(std::unique_ptr<CMeshElement> aElement) { return m_elements.Add(std::move(aElement)); }

    /// Largest node count of the elements, cached once computed.
    int GetMaxNodeCount() const;
    /// Whether an element is excluded; cached once one is found.
    bool HasFlaggedElements() const;
    void CollectNodes(CUIntArray& aNodes) const;

    CMeshElement* FindEdge(unsigned a, unsigned b, CMeshElementEdge** aEdge) const;
    bool FindEdgeIndex(unsigned a, unsigned b, int* aElement, int* aEdge, int* aEdgeNodeCount) const;
    bool FindEdgeNearPoint(CDblPoint p, int* aElement, int* aEdge, int* aSegment, const CMeshNodes* aNodes,
                           double aTolX, double aTolY) const;
    bool FindEdgeEndNear(CDblPoint p, int* aElement, int* aEdge, int* aNode, const CMeshNodes* aNodes, double aTolX,
                         double aTolY) const;
    bool FindEdgeMidNear(CDblPoint p, int* aElement, int* aEdge, const CMeshNodes* aNodes, double aTolX,
                         double aTolY) const;
    bool FindEdgeNearPoint2(CDblPoint p, CDblPoint aRef, int* aElement, int* aEdge, int* aSegment,
                            const CMeshNodes* aNodes, double aTolX, double aTolY) const;
    CDblPoint GetEdgePoint(CDblPoint p, int aElement, int aEdge, int aSegment, const CMeshNodes* aNodes) const;
    CDblPoint GetEdgePointAt(int aElement, int aEdge, const CMeshNodes* aNodes) const;
    CDblPoint GetEdgePoint2(CDblPoint p, int aElement, int aEdge, int aSegment, const CMeshNodes* aNodes) const;
    COLORREF GetEdgeColor() const;
    void SetEdgeColor(COLORREF c);
    void ClearEdgeSelection();

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

private:
    CTypedPtrArray<CMeshElement> m_elements;
    mutable bool m_maxNodeCountCached = false;
    mutable int  m_maxNodeCount = 0;
    mutable bool m_excludedCached = false;
    mutable bool m_hasExcluded = false;
};

} // namespace ContourSpace
