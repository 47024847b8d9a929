// CBodyMesh: the drawable body of a finite-element mesh, and the base of the bodies that draw
// values, vectors, splines or materials over one.
#pragma once

#include "contour/model/colormanager.h"
#include "contour/model/mesh.h"
#include "contour/model/outline.h"
#include "contour/model/outlinecrossings.h"
#include "contour/model/splines.h"
#include "contour/model/valuetypes.h"
#include "contour/modelgl/body.h"
#include "contour/modelgl/bodymoving.h"
#include "contour/modelgl/bodypreparation.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ContourSpace
{

class CFEMBody;

/// A mesh on the plot: nodes, elements, grid lines, laps and the outline of a record, drawn as
/// element edges, filled elements, outline, node markers, laps and grid lines, flat or as an
/// extruded or revolved solid; and what the mouse tools ask of it (picks, selections, the
/// interactive turn).
///
/// Load takes the record's collections (the record is left without them) and starts the
/// outline's preparation on a thread of the body (OutlineThread); until it ends, the outline
/// layers are not drawn. The body's lock (CBody::GetLock) guards its collections and lists
/// against that thread. The ready notifier fires once when the preparation ends, on every path.
///
/// Derived bodies whose overrides the preparation calls (UpdateWorldCoordinates, Build3D and
/// its two builders) call StopPreparation first in their destructors, so that the thread never
/// runs into a body that is half destroyed.
class CBodyMesh : public CBody, public CBodyMoving
{
    KX_DECLARE_RUNTIME(CBodyMesh)

public:
    CBodyMesh();
    ~CBodyMesh() override;
    CBodyMesh(const CBodyMesh&) = delete;
    CBodyMesh& operator=(const CBodyMesh&) = delete;

    // --- what it replaces of the plot object and the body ---------------------------------
    bool IsType(int aKind) const override { return aKind == kKindAnyBody || aKind == kKindMesh; }
    int  GetType() const override { return kKindMesh; }
    /// Builds stale lists, then draws the layers in order: fill, 3D fill, element edges, 3D
    /// wire, outline, outline nodes, laps, nodes, 3D node boxes, grid lines.
    void Draw() override;
    /// Under the lock: the preparation thread maps the nodes through the viewport.
    void SetWin(const CWin& aWin) override;
    /// The drag's displacement is computed; the plot repaints.
    void EndMove() override;
    void MoveTo(int aX, int aY, COverlay& aOverlay) override;
    void StartMoving(int aX, int aY, COverlay& aOverlay, int aMode) override;
    /// The body's part, then ten 32-bit values: show elements, outline, nodes, fill, fill
    /// colour, outline colour, show grid H, show grid V, grid H colour, grid V colour.
    void Serialize(CArchive& ar) override;
    void BuildExtrusion() override;
    void BuildRevolution() override;
    /// Takes record aIndex of aModel. A record that fails CheckFEMBody leaves the body empty
    /// (the reason in GetLoadError and on the error stream) and fires the notifier; a sound
    /// one gives TakeRecordFields its fields first. A record with its own outline is prepared
    /// at once; otherwise OutlineThread prepares the body.
    void Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]) override;
    /// Maps the nodes, grid lines and 3D nodes into the plot's world plane and measures the
    /// body; aReset puts the colour range back to automatic.
    void UpdateWorldCoordinates(bool aReset) override;
    /// World coordinates again with the colour range automatic; the lists are built anew on
    /// the next Draw.
    void RebuildLists() override;
    void FreeMeshLists() override;
    void Free3DLists() override;
    void BuildMeshLists() override;
    void Build3DLists() override;
    void Rebuild() override;
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;
    /// Extents of the model nodes; +-kHugeValue (min +, max -) without nodes.
    double GetMinX() const override;
    double GetMaxX() const override;
    double GetMinY() const override;
    double GetMaxY() const override;
    const CMeshNodes* GetWorldNodeList() const override { return m_worldNodes.get(); }
    /// The outline once prepared; null before.
    const std::vector<tag_EDGES>* GetOutlineLoops() const override;
    /// Model nodes, outline and elements once prepared, with their display switches.
    void FillSnapSource(CSnapSource& aOut) const override;
    /// FindNodeAt, else FindOutlineNodeAt.
    int HitNodeForMove(CDblPoint aWorld) override;

    // --- element lists -----------------------------------------------------------------------
    virtual void BuildTriangleLists();
    virtual void BuildQuadLists();
    virtual void BuildTriangle6Lists();
    virtual void BuildQuadExtras() {}
    virtual void BuildTriangle6Extras() {}

    // --- settings ----------------------------------------------------------------------------
    /// Stores the block; the lists are rebuilt on the next Draw.
    virtual void SetColorRange(const CColorRange& aRange);
    void GetColorRange(CColorRange* aRange) const { *aRange = m_colorRange; }
    bool GetShowElements() const { return m_showElements; }
    void SetShowElements(bool aOn) { m_showElements = aOn; }
    bool GetShowFill() const { return m_showFill; }
    void SetShowFill(bool aOn) { m_showFill = aOn; }
    COLORREF GetFillColor() const { return m_fillColour; }
    void     SetFillColor(COLORREF c) { m_fillColour = c; }
    bool GetShowOutline() const { return m_showOutline; }
    void SetShowOutline(bool aOn) { m_showOutline = aOn; }
    bool GetShowOutlineNodes() const { return m_showOutlineNodes; }
    void SetShowOutlineNodes(bool aOn) { m_showOutlineNodes = aOn; }
    bool GetShowNodes() const { return m_showNodes; }
    void SetShowNodes(bool aOn) { m_showNodes = aOn; }
    bool GetShowGridH() const { return m_showGridH; }
    bool GetShowGridV() const { return m_showGridV; }
    COLORREF GetOutlineColor() const { return m_outlineColour; }
    /// The derived body's own layer switch; none here.
    virtual bool GetLayerFlag() const { return false; }
    virtual void SetLayerFlag(bool /*aOn*/) {}
    /// Copies aManager into the body's own.
    void SetColorManager(const CColorManager& aManager) { m_colorManager = aManager; }
    CColorManager&       GetColorManager() { return m_colorManager; }
    const CColorManager& GetColorManager() const { return m_colorManager; }
    void GetValueRange(double* aMin, double* aMax) const;
    int  GetBodyType() const { return m_bodyType; }
    int  GetModelIndex() const { return m_modelIndex; }
    /// Why the last Load left the body empty; empty when it did not.
    const std::string& GetLoadError() const { return m_loadError; }

    // --- data --------------------------------------------------------------------------------
    /// Not owned by the caller; null before Load.
    CMeshElements* GetElements() const { return m_elements.get(); }
    CMeshNodes*    GetNodes() const { return m_nodes.get(); }
    CMeshNodes*    GetWorldNodes() const { return m_worldNodes.get(); }
    const CLaps*   GetLaps() const { return m_laps.get(); }
    int  GetOutlineCount() const { return static_cast<int>(m_outline.size()); }
    /// Read it only once IsPrepared: the preparation thread writes it.
    const std::vector<tag_EDGES>& GetOutline() const { return m_outline; }
    /// True for a body without nodes and elements, else once the preparation installed the
    /// outline and world coordinates.
    bool IsPrepared() const;
    /// World (model) node i; (0, 0) for an index outside the list.
    CDblPoint GetWorldNode(int i) const;
    CDblPoint GetModelNode(int i) const;
    /// Deep copy of another mesh body's mesh, outline and display settings (not its lists).
    virtual void CopyFrom(const CBodyMesh& aOther);
    void OffsetWorldNodes(double aDx, double aDy);
    void DeleteElements() { m_elements.reset(); }

    // --- the preparation ---------------------------------------------------------------------
    /// Worker side, under the lock: 3D data, world coordinates, prepared, notifier.
    virtual void Prepare();
    /// Starts the outline's extraction on private copies of the elements and nodes; when it
    /// ends, installs the outline and runs Prepare under the lock, then fires the notifier.
    /// A preparation still running is stopped first, so never call it holding the lock.
    void OutlineThread();
    /// Stops the preparation and waits for its thread (never call it holding the lock).
    void StopPreparation() { m_preparation.Stop(); }
    /// Waits until the preparation thread has ended on its own.
    void WaitPrepared() { m_preparation.Wait(); }

    // --- picking (points are world points, pixels window pixels) -------------------------
    virtual int  FindElementAt(CDblPoint p);
    virtual int  FindNodeAt(CDblPoint p);
    virtual int  FindOutlineNodeAt(CDblPoint p);
    virtual bool FindNodeNear(CDblPoint p, int* aNode);
    virtual bool FindNodeNearPixel(int aX, int aY, int* aNode);
    virtual bool FindNodesInRect(int aX1, int aY1, int aX2, int aY2, CArray<int>& aOut);
    virtual bool FindElementAtPixel(int aX, int aY, int* aElement);
    virtual int  HitTestReserved(int, int, int, int, int) { return 0; }
    virtual bool FindEdgesNear(CDblPoint p, CElementEdgeArray& aOut);
    virtual bool FindEdgesNearPixel(int aX, int aY, CElementEdgeArray& aOut);
    virtual bool IsInsideRect(int aX1, int aY1, int aX2, int aY2);
    virtual double GetValueAt(int aElement, CDblPoint p);
    virtual double GetValueAtPoint(CDblPoint p);
    /// The body draws values (replaced by the value bodies).
    virtual bool   HasValues() const { return true; }
    /// The value at p (world point, already turned back) inside element aElement; 0 here.
    virtual double GetValueInTriangle(int /*aElement*/, CDblPoint /*p*/) { return 0.0; }
    virtual double GetValueInQuad(int /*aElement*/, CDblPoint /*p*/) { return 0.0; }
    virtual double GetValueInTriangle6(int /*aElement*/, CDblPoint /*p*/) { return 0.0; }
    virtual int    FindNearestNode(CDblPoint p);
    bool IsPixelInElement(int aX, int aY);

    // --- selection and highlights -------------------------------------------------------------
    bool GetOutlineSelection() const;
    void SelectOutline(bool aSelect);
    bool IsElementEdgeSelected(const CElementEdge& e) const;
    void SelectElementEdge(const CElementEdge& e, bool aSelect);
    bool IsNodeSelected(int i) const;
    void SelectNode(int i, bool aSelect);
    /// A node with index i at the position of model node i.
    CMeshNode GetNode(int i) const;
    bool SelectEdgesInRect(int aX1, int aY1, int aX2, int aY2, CElementEdgeArray& aOut);
    /// Toggles the outline loops as open polylines (the closing segment not drawn).
    void DrawOutlineHighlight(COverlay& aOverlay) const;
    /// Toggles the square of two pixels around world node aNode; nothing for no such node.
    void DrawRubberBand(COverlay& aOverlay, int aNode) const;
    /// Toggles the polyline of one element edge.
    void DrawEdgeRubberBand(COverlay& aOverlay, const CElementEdge& e) const;
    COLORREF GetHighlightColor() const { return m_highlightColour; }
    COLORREF GetNodeHighlightColor() const { return m_nodeHighlightColour; }

    // The interactive turn is the base's (CBody): it turns the outline loops this body gives.
    /// The nearest outline crossings around pixel (x, y), turned back into the body's frame.
    virtual OUTLINECROSSINGS* FindOutlineCrossings(OUTLINECROSSINGS* aOut, int aX, int aY);

    // --- layers (each checks its switches, pushes the body's transform and pops it) -------
    virtual void DrawFill();
    virtual void Draw3DFill();
    virtual void DrawElementEdges();
    virtual void Draw3DWire();
    virtual void DrawOutline();
    virtual void DrawOutlineNodes();
    virtual void DrawLaps();
    virtual void DrawNodes();
    virtual void DrawNodeBoxes3D();
    virtual void DrawGridLines();

    // Display-list ids (0: none), for tests and derived bodies.
    unsigned GetElementEdgeList() const { return m_elementEdgeList; }
    unsigned GetFillList() const { return m_fillList; }
    unsigned GetOutlineList() const { return m_outlineList; }
    unsigned Get3DWireList() const { return m_wireList3D; }
    unsigned Get3DFillList() const { return m_fillList3D; }
    const CMeshElements* Get3DElements() const { return m_elements3D.get(); }
    const CMeshNodes*    Get3DNodes() const { return m_nodes3D.get(); }
    const CMeshNodes*    Get3DWorldNodes() const { return m_worldNodes3D.get(); }

protected:
    /// The point p turned back by the body's angle about its rotation centre.
    CDblPoint TurnBack(CDblPoint p) const;
    /// Half sizes of the node tolerance box: two pixels of the body's viewport.
    double NodeTolX() const;
    double NodeTolY() const;
    /// The rectangle between two window pixels, in world coordinates.
    CDblRect PixelRect(int aX1, int aY1, int aX2, int aY2) const;
    /// Deletes the list aId names (when the registry holds it) and clears the id.
    void FreeList(unsigned& aId);
    /// Builds the outline lists when prepared and missing.
    void EnsureOutlineLists();
    /// Takes the record's own outline, or starts OutlineThread.
    void StartPreparation(CFEMBody& aRecord);
    /// Load's hook for the derived bodies: takes their own collections of a record that passed
    /// the record check, under the lock, with no preparation running.
    virtual void TakeRecordFields(CFEMBody& /*aRecord*/) {}

    std::unique_ptr<CMeshNodes>    m_worldNodes;
    std::unique_ptr<CMeshNodes>    m_nodes;
    std::unique_ptr<CMeshElements> m_elements;
    bool          m_valueRangeGiven = false;
    CColorManager m_colorManager;
    CColorRange   m_colorRange;
    double        m_valueMin = 0.0;
    double        m_valueMax = 1.0;
    int           m_bodyType = -1;
    bool          m_showElements = false;
    bool          m_showOutline = true;
    bool          m_showOutlineNodes = false;  ///< neither loaded nor stored
    bool          m_showNodes = false;
    bool          m_showFill = false;
    bool          m_showGridH = false;
    bool          m_showGridV = false;
    unsigned m_elementEdgeList = 0, m_fillList = 0, m_outlineList = 0, m_outlineBackList = 0,
             m_outlineNodeList = 0, m_lapList = 0, m_nodeList = 0, m_nodeBoxList = 0, m_gridHList = 0,
             m_gridVList = 0;
    COLORREF m_highlightColour = 0xFF0000;
    std::unique_ptr<CSplines> m_gridH, m_gridV;
    std::unique_ptr<CSplines> m_gridHWorld, m_gridVWorld;
    COLORREF m_gridHColour = 0, m_gridVColour = 0;
    std::vector<tag_EDGES> m_outline;  ///< written by the preparation, read once prepared
    std::atomic<bool>      m_prepared{false};
    std::unique_ptr<CLaps> m_laps;
    COLORREF  m_fillColour = 0xFFFF;
    COLORREF  m_outlineColour = 0;
    CDblPoint m_corner1{-1.0, 1.0};
    CDblPoint m_corner2{1.0, -1.0};
    int       m_modelIndex = -1;
    unsigned  m_wireList3D = 0, m_fillList3D = 0;
    std::unique_ptr<CMeshElements> m_elements3D;    ///< 4-node wall or surface elements
    std::unique_ptr<CMeshNodes>    m_nodes3D;       ///< model coordinates with z
    std::unique_ptr<CMeshNodes>    m_worldNodes3D;
    COLORREF  m_nodeHighlightColour = 0xFF0000;
    std::string m_loadError;

private:
    /// World positions of the 3D nodes, the world depth of an extrusion or axis of a revolution.
    void map3DNodes();
    void buildElementEdgeList(bool aFlagOffBeforeClosing);
    void buildPolygonFillList(int aNodeCount);
    /// Half sizes of the node markers: two pixels, scaled when printing.
    double markerHalfX() const;
    double markerHalfY() const;
    /// The world nodes as drawn: turned with the body when it has an angle (aHolder keeps
    /// the turned copy).
    const CMeshNodes& drawnNodes(std::unique_ptr<CMeshNodes>& aHolder) const;
    /// The pixel where a world point of the body is drawn, turned with the body.
    CPoint drawnPixel(CDblPoint aWorld) const;
    /// Calls aVisit with the element edge under every outline edge, closing edges included,
    /// until it returns true; false without a prepared outline.
    template <class Visit> bool forEachOutlineEdge(Visit aVisit) const;

    CBodyPreparation m_preparation;  ///< last member: joined before the others go
};

} // namespace ContourSpace
