// CBodyMacro: the drawable body of a macro description — the coarse layout of macro edges,
// macro points and macro elements from which a cross-section's mesh was generated — with the
// mesh of its macro elements, the outline, laps, grid lines and marks, and the picking,
// selection and highlights the plot's mouse tools ask for.
#pragma once

#include "contour/model/macro.h"
#include "contour/model/meshedge.h"
#include "contour/model/splines.h"
#include "contour/modelgl/bodygeometry.h"
#include "contour/modelgl/bodymoving.h"
#include "contour/modelgl/bodypreparation.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

class CMarkManager;

/// A body of record type 6, the base of the coloured macro bodies.
///
/// Load takes the record's collections and starts the outline's preparation on a thread of the
/// body (CBodyPreparation) unless the record brought an outline or there is nothing to
/// prepare; until it ends the outline layers are not drawn and the outline searches answer
/// nothing. Picks and searches take window pixels or world points as shown: a turned body
/// turns them back into its own frame first.
class CBodyMacro : public CBodyGeometry, public CBodyMoving, public CMarks
{
    KX_DECLARE_RUNTIME(CBodyMacro)

public:
    CBodyMacro();
    /// Stops a running preparation and waits for its thread.
    ~CBodyMacro() override;

    bool IsType(int aKind) const override { return aKind == kKindAnyBody || aKind == kKindMacro; }
    int  GetType() const override { return kKindMacro; }
    void Draw() override;
    void EndMove() override;
    void MoveTo(int x, int y, COverlay& aOverlay) override;
    void StartMoving(int x, int y, COverlay& aOverlay, int aMode) override;
    /// The geometry body's part, then thirteen int32: element, node, outline and fill colour,
    /// then the switches of elements, outline, nodes, fill, macro edges, macro points, marks,
    /// grid lines H and V.
    void Serialize(CArchive& ar) override;
    void Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]) override;
    void UpdateWorldCoordinates(bool aReset) override;
    void FreeMeshLists() override;
    void BuildMeshLists() override;
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;
    void TranslateGeometry(double aDx, double aDy) override;
    void RotateGeometry(double aCx, double aCy, double aAngle) override;
    const CMeshNodes* GetWorldNodeList() const override { return m_worldNodes.get(); }
    const std::vector<tag_EDGES>* GetOutlineLoops() const override;
    /// Model nodes and outline, the macro elements as element groups and with their edges
    /// and the model geometry once prepared, with their display switches.
    void FillSnapSource(CSnapSource& aOut) const override;
    /// A shown node at the point, else an outline node, as a mesh body's move takes hold.
    int HitNodeForMove(CDblPoint aWorld) override
    {
        int node = HitNode(aWorld);
        if (node == -1)
            HitOutlineNode(aWorld, &node);
        return node;
    }

    // Switches.
    virtual void SetShowNodes(bool aOn) { m_showNodes = aOn; }
    virtual void SetShowElements(bool aOn) { m_showElements = aOn; }
    virtual void SetShowOutline(bool aOn) { m_showOutline = aOn; }
    virtual void SetShowMacroEdges(bool aOn) { m_showMacroEdges = aOn; }
    bool GetShowNodes() const { return m_showNodes; }
    bool GetShowElements() const { return m_showElements; }
    bool GetShowOutline() const { return m_showOutline; }
    bool GetShowMacroEdges() const { return m_showMacroEdges; }
    bool GetShowOutlineNodes() const { return m_showOutlineNodes; }
    void SetShowOutlineNodes(bool aOn) { m_showOutlineNodes = aOn; }
    bool GetShowMacroPoints() const { return m_showMacroPoints; }
    void SetShowMacroPoints(bool aOn) { m_showMacroPoints = aOn; }
    bool GetShowElementFill() const { return m_showElementFill; }
    void SetShowElementFill(bool aOn) { m_showElementFill = aOn; }
    COLORREF GetElementFillColour() const { return m_elementFillColour; }

    // Picks and searches (x, y: window pixels; CDblPoint: world point as shown). An invisible
    // body, or one whose layer is switched off, finds nothing.
    /// References whose macro edge lies wholly inside the pixel rectangle; out emptied first.
    bool FindMacroEdgesInRect(int x1, int y1, int x2, int y2, CArray<CMacroSelEdge*>& aOut);
    /// The first reference whose macro edge passes within 5 pixels; circles never.
    bool HitMacroEdge(CDblPoint p, CMacroSelEdge** aRef);
    bool HitMacroEdgeAt(int x, int y, CMacroSelEdge** aRef);
    bool FindMacroPointsInRect(int x1, int y1, int x2, int y2, CArray<int>& aOut);
    bool HitMacroPoint(CDblPoint p, int* aIndex);
    bool HitMacroPointAt(int x, int y, int* aIndex);
    /// Macro elements all of whose references lie inside (one without sides always).
    bool FindMacroElementsInRect(int x1, int y1, int x2, int y2, CArray<int>& aOut);
    bool HitMacroElement(CDblPoint p, int* aIndex);
    bool HitMacroElementAt(int x, int y, int* aIndex);
    bool IsOverMacroElement(int x, int y);
    bool FindNodesInRect(int x1, int y1, int x2, int y2, CArray<int>& aOut);
    /// The node within 2 pixels, -1 when none.
    int  HitNode(CDblPoint p);
    int  HitNodeAt(int x, int y);
    bool HitOutlineNode(CDblPoint p, int* aIndex);
    bool HitOutlineNodeAt(int x, int y, int* aIndex);
    bool FindElementEdgesInRect(int x1, int y1, int x2, int y2, CElementEdgeArray& aOut);
    bool HitElementEdge(CDblPoint p, CElementEdgeArray& aOut);
    bool HitElementEdgeAt(int x, int y, CElementEdgeArray& aOut);
    /// Elements are never searched by rectangle.
    bool FindElementsInRect(int, int, int, int, CArray<int>&) { return false; }
    bool HitElement(CDblPoint p, int* aIndex);
    bool HitElementAt(int x, int y, int* aIndex);
    /// Every macro point lies inside the pixel rectangle.
    bool IsWhollyInRect(int x1, int y1, int x2, int y2);

    // Node and edge queries (node numbers of the body's node list). A body whose record was
    // refused has no macro edges or elements: the queries then find nothing.
    /// Appends the node chain of macro edge aEdge from its start to its end.
    void GetMacroEdgeNodes(int aEdge, CUIntArray& aOut) const;
    int  GetMacroEdgesNodes(const CArray<int>& aEdges, CUIntArray& aOut) const;
    /// Appends the inner nodes (corners, then mids) of every macro edge of a macro element.
    int  GetMacroElementEdgeNodes(int aElement, CUIntArray& aOut) const;
    void GetMacroElementsEdgeNodes(const CArray<int>& aElements, CUIntArray& aOut) const;
    void GetMacroElementNodes(int aElement, CUIntArray& aOut) const;
    void GetMacroElementsNodes(const CArray<int>& aElements, CUIntArray& aOut) const;
    /// The element edges along macro edge aEdge, each once.
    void GetMacroEdgeElementEdges(int aEdge, CElementEdgeArray& aOut) const;
    /// The outline edges along macro edge aEdge (none before preparation ends).
    bool GetMacroEdgeOutlineEdges(int aEdge, CMeshEdgeArray& aOut) const;
    int  GetMacroElementOutlineEdges(int aElement, CMeshEdgeArray& aOut) const;
    int  GetElementsWithSelection(CArray<int>& aOut) const;
    int  GetSelectedElementEdges(CElementEdgeArray& aOut) const;
    int  GetSelectedEdgeNodes(int aElement, CUIntArray& aOut) const;
    void GetSelectedEdgesNodes(const CArray<int>& aElements, CUIntArray& aOut) const;
    bool IsElementEdgeOnOutline(const CElementEdge& aEdge) const;

    // Highlights: each toggles its figure in the overlay, so that a second call takes it away.
    void XorMacroPoint(COverlay& aOverlay, int aPoint) const;
    void XorMacroEdge(COverlay& aOverlay, int aEdge) const;
    void XorMacroElement(COverlay& aOverlay, int aElement) const;
    void XorElementEdge(COverlay& aOverlay, const CElementEdge& aEdge) const;
    void XorNode(COverlay& aOverlay, int aNode) const;
    void XorBoundaryMacroEdges(COverlay& aOverlay) const;

    // Selection (nothing to select without macro elements).
    /// Sets the state of every reference of the macro element; returns how many.
    int  SetMacroElementSelected(int aElement, bool aSelected);
    bool IsMacroElementSelected(int aElement) const;
    bool IsReferenceSelected(const CMacroSelEdge& aRef) const { return aRef.selected != 0; }
    bool IsReferenceSelectedAt(const CArray<CMacroSelEdge*>& aRefs, int i) const { return aRefs.GetAt(i)->selected != 0; }
    void SetReferenceSelected(CMacroSelEdge& aRef, bool aSelected) { aRef.selected = aSelected ? 1 : 0; }
    void SetReferenceSelectedAt(const CArray<CMacroSelEdge*>& aRefs, int i, bool aSelected);
    void SetObjectSelected(CSelecting& aObject, bool aSelected) { aObject.SetSelected(aSelected ? 1 : 0); }
    bool IsObjectSelected(const CSelecting& aObject) const { return aObject.IsSelected() != 0; }
    /// In both node lists.
    void SelectNode(int aNode, bool aSelected);
    bool IsNodeSelected(int aNode) const;
    void SetElementEdgeSelected(const CElementEdge& aEdge, bool aSelected);
    bool IsElementEdgeSelected(const CElementEdge& aEdge) const;
    /// The mark of a macro point is its selection flag; false, and nothing set, for no such point.
    bool IsMacroPointSelected(int aPoint) const;
    void SelectMacroPoint(int aPoint, bool aSelected);
    /// The node at macro point aPoint; -1 for no such point or node.
    int  GetMacroPointNode(int aPoint) const;
    /// Gives aSelected to every reference of a boundary macro edge on the outer outline;
    /// returns how many.
    int  SelectBoundaryEdges(bool aSelected);
    bool IsAnyBoundaryReferenceSelected() const;

    // Marks: the body's mark list is pinned to or taken from nodes, element edges or the body.
    void SetMarkList(const std::vector<void*>& aMarks) { m_markList = aMarks; }
    void GetMarkList(std::vector<void*>& aOut) const { aOut = m_markList; }
    void MarkNode(int aNode, bool aOn);
    void MarkElementEdge(const CElementEdge& aEdge, bool aOn);
    void MarkElementEdgeAt(int aElement, int aEdge, bool aOn);
    void MarkBody(bool aOn);
    void MarkBody2(bool aOn) { MarkBody(aOn); }
    void ClearBodyMarks() { RemoveAllMarks(); }
    /// The plot's mark registry that draws the marks (not owned).
    void SetMarkManager(CMarkManager* aManager) { m_markManager = aManager; }
    CMarkManager* GetMarkManager() const { return m_markManager; }

    // Colours of the macro elements' element edges and of the nodes.
    COLORREF GetElementEdgeColor();
    void     SetElementEdgeColor(COLORREF c);
    COLORREF GetNodeColor();
    void     SetNodeColor(COLORREF c);

    /// The preparation has ended (also when it failed: the outline is then empty).
    bool IsPrepared() const;
    /// Waits until a running preparation has ended.
    void WaitForPreparation() { m_preparation.Wait(); }
    /// Node aNode of the model nodes, with its index.
    CMeshNode GetNode(int aNode) const;
    const CMeshElements*  GetElementMesh() const { return m_elementMesh.get(); }
    const CMacroElements* GetMacroElements() const { return m_macroElements.get(); }
    const CMacroEdges*    GetMacroEdges() const { return m_macroEdges.get(); }
    const CMeshNodes*     GetNodes() const { return m_nodes.get(); }

protected:
    /// Load's hook for the coloured bodies: takes their own fields of a sound record before
    /// the macro body takes its collections.
    virtual void TakeValueFields(CFEMBody& /*aRecord*/, const CFEMModel& /*aModel*/) {}
    // List builders, with the context current and the lock held. The element builders are
    // the hooks of the coloured bodies: the element-edge and fill lists of 3-, 4- and 6-node
    // meshes.
    virtual void BuildGridLists();
    virtual void BuildTriangleLists() { buildElementLists(); }
    virtual void BuildQuadLists() { buildElementLists(); }
    virtual void BuildSixNodeLists() { buildElementLists(); }
    virtual void BuildOutlineList();
    virtual void BuildOutlineNodeList();
    virtual void BuildLapList();
    virtual void BuildNodeList();
    virtual void BuildMacroEdgeList();
    virtual void BuildMacroPointList();
    /// Stops a running preparation and joins its thread; derived bodies call it first in their
    /// destructors, so that the thread never meets a half-destroyed body.
    void StopPreparation() { m_preparation.Stop(); }
    /// Deletes every list of the macro layers.
    void FreeLists();
    /// World coordinates and the prepared flag once the outline is in; under the lock.
    void FinishPreparation();
    /// Calls list aId as a layer: flat in aMode with a polygon offset, or at both ends of the
    /// 3D view (aSkipFullTurn: nothing for a full revolution).
    void DrawLayer(unsigned aId, int aMode, bool aSkipFullTurn) const;

    unsigned m_elementEdgeList = 0, m_nodeList = 0, m_outlineList = 0, m_outlineNodeList = 0, m_lapList = 0,
             m_elementFillList = 0, m_macroEdgeList = 0, m_macroPointList = 0, m_gridHList = 0, m_gridVList = 0;
    COLORREF m_outlineColour = 0;
    COLORREF m_elementFillColour = 0xFFFF;
    COLORREF m_elementColour = 0;         ///< cache of the element edges' common colour
    COLORREF m_nodeColour = 0;            ///< cache of the nodes' common colour
    COLORREF m_outlineSecondColour = 0xFFFF;
    COLORREF m_macroHighlightColour = 0xFF0000;
    COLORREF m_nodeHighlightColour = 0xFF0000;
    COLORREF m_edgeHighlightColour = 0xFF0000;
    bool m_showElements = false, m_showOutline = false, m_showOutlineNodes = false, m_showNodes = false,
         m_showElementFill = false, m_showMacroEdges = false, m_showMacroPoints = false, m_showMarks = true,
         m_showGridH = false, m_showGridV = false;
    std::unique_ptr<CMeshElements>  m_elementMesh;    ///< every macro element's elements, in order
    std::unique_ptr<CMacroElements> m_macroElements;
    std::unique_ptr<CMacroEdges>    m_macroEdges;
    std::unique_ptr<CMeshNodes>     m_worldNodes;
    std::unique_ptr<CMeshNodes>     m_nodes;          ///< model coordinates
    std::unique_ptr<CSplines>       m_gridHWorld, m_gridH, m_gridVWorld, m_gridV;
    COLORREF m_gridHColour = 0, m_gridVColour = 0;
    CMarkManager*       m_markManager = nullptr;  ///< not owned
    std::vector<void*>  m_markList;               ///< not owned
    bool                   m_prepared = false;
    std::vector<tag_EDGES> m_outline;               ///< closed loops over the nodes
    std::unique_ptr<CLaps> m_laps;

private:
    void buildElementLists();
    void drawMarks() const;
    /// The world nodes as shown: the body's own when it is not turned, else a turned copy kept
    /// in aTurned.
    const CMeshNodes* shownNodes(std::unique_ptr<CMeshNodes>& aTurned) const;
    /// The world rectangle between two pixels.
    CDblRect worldRect(int x1, int y1, int x2, int y2) const;
    /// The drawn points of macro edge aEdge in the body's frame (polyline points, or arc chord
    /// points); empty for a circle.
    std::vector<CDblPoint> edgePoints(int aEdge) const;
    bool edgeInRect(int aEdge, const CDblRect& aRect) const;
    /// Appends the corner, then the mid nodes of every macro edge of macro element aElement
    /// (aSelectedOnly: of the selected references only); returns how many.
    int appendInnerNodes(int aElement, bool aSelectedOnly, CUIntArray& aOut) const;
    /// The start and end node of a macro edge (node 0 where no macro point matches).
    void edgeEndNodes(const CMacroEdge& aEdge, unsigned& aStart, unsigned& aEnd) const;
    bool isOnOuterOutline(const CMacroEdge& aEdge) const;
    bool isOutlineNode(unsigned aNode) const;
    /// The element edge an element-edge record names in the macro elements; null when none.
    CMeshElementEdge* findElementEdge(const CElementEdge& aEdge) const;
    /// Macro point aPoint; null when there is no such point.
    CMacroPoint* findMacroPoint(int aPoint) const;
    /// The outline edges joining the consecutive nodes of aChain.
    void appendOutlineEdges(const CUIntArray& aChain, CMeshEdgeArray& aOut) const;
    void toggleEdgeFigure(COverlay& aOverlay, int aEdge) const;
    /// A square of half size 2 pixels around aBody, a point of the body's frame.
    void toggleSquare(COverlay& aOverlay, CDblPoint aBody) const;
    /// Calls aVisit(reference) for every reference of every side of every macro element.
    template <class Visit> void forEachReference(Visit aVisit) const;

    CBodyPreparation m_preparation;  ///< last: stopped by the destructor before the rest goes
};

} // namespace ContourSpace
