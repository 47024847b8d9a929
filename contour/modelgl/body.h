// CBody: what every drawable body of a contour plot shares — name and role, the fitting of
// model coordinates into the plot, a turn about a centre, the 3D view, the lazily built
// display lists and the lock that guards them against the preparation thread.
#pragma once

#include "contour/model/outline.h"
#include "contour/model/sim3d.h"
#include "contour/model/valuetypes.h"
#include "contour/modelgl/baseobject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ContourSpace
{

class CFEMBody;
class CFEMModel;
class CMeshNodes;
class CSnaping;
struct CSnapSource;

/// The flat record through which the body property sheet reads and writes one body's
/// settings. Not stored.
struct CBodyProperties
{
    int     objectId = -1;
    CString name;
    double  angle = 0.0;
    int     typeCode = -1;  ///< the record's type code, 0 to 8
    int     role = -1;
    int     visible = 0;
    int     showElements = 0, showOutline = 0, showNodes = 0, showFill = 0;
    int     showContourLines = 0;
    int     showVectors = 0;
    int     gridLinesPresent = 0;
    int     showGridH = 0, showGridV = 0;
    int     showMaterials = 0;
    int     showPoints = 0, hasPoints = 0, showLines = 0, hasLines = 0, showArcs = 0, hasArcs = 0,
            showCircles = 0, hasCircles = 0;
    int     hasNodes = 0, showMacroEdges = 0, showMacroNodes = 0, hasMacroEdges = 0;
    int     showSplines = 0, hasSplines = 0;
    COLORREF elementColour = 0, outlineColour = 0, nodeColour = 0, fillColour = 0, gridHColour = 0,
             gridVColour = 0;
    COLORREF pointColour = 0, lineColour = 0, arcColour = 0, circleColour = 0;
    COLORREF macroElementColour = 0, macroEdgeColour = 0;
    COLORREF splineColour = 0;
};

/// A point with bounds around it, mapped between model and view as one record: the point as a
/// point, x1 and x2 at the point's y, y1 and y2 at the point's x.
struct CPlacedRect
{
    int       kind = 0;
    CDblPoint point;
    double    x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

/// The abstract base of every drawable body. The plot owns its bodies.
///
/// Display lists are built lazily: Load and Rebuild only mark them stale, and the first Draw
/// after that frees and builds them (EnsureLists) under the body's lock with the plot's context
/// current. Preparation threads of derived bodies take the same lock.
class CBody : public CBaseObject
{
    KX_DECLARE_RUNTIME(CBody)

public:
    CBody();
    ~CBody() override;

    bool IsType(int aKind) const override { return aKind == kKindBase; }
    int  GetType() const override { return kKindBase; }
    /// Gives the viewport to the body and its parts.
    void SetWin(const CWin& aWin) override;
    /// The base part, then name, angle and role.
    void Serialize(CArchive& ar) override;

    virtual void GetBodySize(double aOut[10]) const;
    virtual void SetPlacement(const double aBlock[10]);
    /// Keeps a copy of a 3D view step (null: a flat drawing); deletes what it held.
    virtual void Set3DView(const CSim3DBase* aView);
    /// Extrusion or revolution by the kind of the 3D view step; nothing without one.
    virtual void Build3D();
    virtual void BuildExtrusion() {}
    virtual void BuildRevolution() {}

    // The fitting of the placement into the plot's normalised plane, and back.
    virtual double    ViewToModelDX(double d) const;
    virtual double    ViewToModelDY(double d) const;
    virtual CPlacedRect ViewToModelRect(const CPlacedRect& aRect) const;
    virtual CDblPoint ViewToModel(CDblPoint q) const;
    virtual double    ModelToViewDX(double d) const;
    virtual double    ModelToViewDY(double d) const;
    virtual CPlacedRect ModelToViewRect(const CPlacedRect& aRect) const;
    virtual CDblPoint ModelToView(CDblPoint p) const;
    /// Pushes the model-view matrix of the body: the viewport's pan and zoom, then the turn
    /// about the rotation centre.
    virtual void PushTransform() const;
    virtual void PopTransform() const;

    virtual void   SetAngle(double aDegrees) { m_angle = aDegrees; }
    virtual double GetAngle() const { return m_angle; }

    /// Takes the visible flag, the placement, the name and role of record aIndex and the
    /// model's kind. Derived bodies call this first and then take their own collections.
    virtual void Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]);
    virtual void UpdateWorldCoordinates(bool /*aKeepColours*/) {}
    virtual void RebuildLists() {}
    virtual void FreeMeshLists() {}
    virtual void Free3DLists() {}
    virtual void FreeExtraLists() {}
    virtual void BuildMeshLists() {}
    virtual void Build3DLists() {}
    /// World coordinates again; the lists are rebuilt on the next Draw.
    virtual void Rebuild();
    virtual void StoreProperties(CBodyProperties* aProps) const;
    virtual void ApplyProperties(const CBodyProperties* aProps);
    virtual void StartMoving(int /*aX*/, int /*aY*/, COverlay& /*aOverlay*/, int /*aMode*/) {}

    virtual double GetMinX() const = 0;
    virtual double GetMaxX() const = 0;
    virtual double GetMinY() const = 0;
    virtual double GetMaxY() const = 0;

    // What dragging a body asks of it (mesh and macro bodies answer).
    /// The nodes in world coordinates; null for bodies without nodes.
    virtual const CMeshNodes* GetWorldNodeList() const { return nullptr; }
    /// The closed outline loops over the world nodes; null when none.
    virtual const std::vector<tag_EDGES>* GetOutlineLoops() const { return nullptr; }
    /// The node (world point aWorld) under the cursor, -1 when none.
    virtual int HitNodeForMove(CDblPoint /*aWorld*/) { return -1; }

    // The interactive turn, about the rotation centre (the world image of the reference point).
    /// Reference point (model) := p; the rotation centre is its world image.
    virtual void      SetReferencePoint(CDblPoint p);
    /// The angle of a turn under way, in degrees.
    virtual double    GetDragAngle() const;
    /// Angle 0, reference point and rotation centre at the origin.
    virtual void      ResetRotation();
    virtual CDblPoint GetRotationCentre() const { return m_rotationCentre; }
    virtual void      BeginRotate(int aX, int aY, COverlay& aOverlay);
    /// The drag angle becomes the body's angle.
    virtual void      EndRotate();
    virtual void      TrackRotate(int aX, int aY, COverlay& aOverlay);
    /// Toggles the outline turned by the drag angle about the rotation centre's pixel.
    void DrawRotatedOutline(COverlay& aOverlay) const;

    const CString& GetName() const { return m_name; }
    void           SetName(const CString& aName) { m_name = aName; }
    int            GetRole() const { return m_role; }
    int            GetModelKind() const { return m_modelKind; }
    bool           GetSurface3D() const { return m_surface3D; }
    void           SetSurface3D(bool aOn) { m_surface3D = aOn; }
    const CSim3DBase* Get3DView() const { return m_view3D.get(); }
    const CBodySize&  GetPlacementBlock() const { return m_placement; }
    CDblPoint GetReferencePoint() const { return m_reference; }
    CDblPoint GetRotationCentreField() const { return m_rotationCentre; }
    double    Get3DOffset() const { return m_offset3D; }
    double    Get3DDepth() const { return m_depth3D; }
    /// The fitting scale s and offsets: view = (model - smallest) * s + offset.
    void GetViewScale(double* s, double* ox, double* oy) const;
    /// 1 for the page-object kinds of the mesh family with values or splines (2 to 5).
    static bool IsMeshKind(int aKind) { return aKind >= kKindScalar && aKind <= kKindMaterial; }
    bool        IsMeshBody() const { return IsMeshKind(GetType()); }

    /// Called once when the body's preparation ends, on every path (also when it fails or the
    /// body goes before it ends), from whichever thread ends it.
    void SetReadyNotifier(std::function<void()> aNotifier) { m_readyNotifier = std::move(aNotifier); }
    /// Fires the notifier unless it fired already.
    void NotifyReady();
    bool HasNotifiedReady() const { return m_readyFired.load(); }

    /// The body's snap targets; made with the body, never null.
    CSnaping& GetSnaping() const { return *m_snaping; }
    /// What the snap targets search, in model coordinates; called under the body's lock.
    /// Nothing for a body without snap geometry.
    virtual void FillSnapSource(CSnapSource& /*aOut*/) const {}

    /// Guards the body's collections and lists against its preparation thread.
    std::recursive_mutex& GetLock() const { return m_lock; }
    /// The lists no longer show the body: the next EnsureLists builds them again.
    void MarkListsStale() { m_listsStale = true; }
    bool AreListsStale() const { return m_listsStale; }
    /// When stale: frees the lists and builds them again (3D ones with a 3D view), under the
    /// lock. Call with the plot's context current.
    void EnsureLists();

protected:
    /// Record aIndex of aModel when it passes the record check (CheckFEMBody); otherwise null,
    /// with the index and the fault written to the log, so that the body stays empty.
    /// aFault (may be null) receives the fault, empty for a sound record.
    static CFEMBody* SoundRecord(CFEMModel* aModel, int aIndex, std::string* aFault = nullptr);

    CBodySize m_size;
    std::unique_ptr<CSim3DBase> m_view3D;
    int       m_modelKind = 1;
    CDblPoint m_reference;
    CDblPoint m_rotationCentre;
    CBodySize m_placement;
    double    m_angle = 0.0;
    double    m_offset3D = 0.0;
    double    m_depth3D = 0.0;
    CString   m_name;
    int       m_role = -1;
    bool      m_surface3D = false;
    CPoint    m_dragStart;
    double    m_dragAngle = 0.0;  ///< radians

    /// Asks the plot, if any, for a repaint.
    void InvalidatePlot() const;

private:
    std::unique_ptr<CSnaping>    m_snaping;
    mutable std::recursive_mutex m_lock;
    bool                  m_listsStale = true;
    std::function<void()> m_readyNotifier;
    std::atomic<bool>     m_readyFired{false};
};

} // namespace ContourSpace
