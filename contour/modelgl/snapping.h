// Snapping: characteristic points of a body's drawn geometry near the mouse (a point on an
// edge, an edge's end or middle, the foot of a perpendicular, a mesh node). Every body owns one
// CSnaping with four targets; the plot's snapping manager asks them to search, picks one winner
// and lets the targets show and take away their markers in the plot's overlay.
#pragma once

#include "contour/model/outline.h"
#include "contour/model/valuetypes.h"
#include "contour/model/win.h"
#include "platform/gditypes.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

class CBody;
class CGeometry;
class CMacroEdges;
class CMacroElements;
class CMeshElements;
class CMeshNodes;

/// The kinds of snap, also the index of a kind in every per-kind operation.
enum ESnapKind
{
    SNAP_ON_EDGE = 0,        ///< foot of the perpendicular from the cursor onto the edge near it
    SNAP_END_POINT = 1,      ///< an edge's end (an outline corner, a node, a macro point)
    SNAP_MID_POINT = 2,      ///< the middle of an edge near the cursor
    SNAP_PERPENDICULAR = 3,  ///< foot of the perpendicular from the reference point
};
constexpr int kSnapKinds = 4;

/// What a body offers its snap targets, in model coordinates. Filled by the body under its
/// lock for each search; every pointer is the body's (not owned) and null when it has none.
struct CSnapSource
{
    const CMeshNodes*             nodes = nullptr;
    const std::vector<tag_EDGES>* loops = nullptr;          ///< outline loops over nodes
    const CMeshElements*          elements = nullptr;
    const CMacroElements*         elementGroups = nullptr;  ///< elements grouped by macro element
    const CMacroElements*         macroElements = nullptr;
    const CMacroEdges*            macroEdges = nullptr;
    const CGeometry*              geometry = nullptr;       ///< where macro points lie
    bool showNodes = false;
    bool showOutline = false;
    bool showElements = false;
    bool showMacroEdges = false;
};

/// One snap: up to three indices naming what was snapped to (-1: none), the marker's window
/// pixel and the snapped point in the body's model coordinates.
struct CSnapRecord
{
    int       index[3] = {-1, -1, -1};
    CPoint    pixel;
    CDblPoint point;

    bool IsValid() const { return index[0] != -1; }
    void Reset() { *this = CSnapRecord(); }
    /// The same snap at the same pixel.
    bool SameSnap(const CSnapRecord& o) const;
};

/// The protocol of every snap target. Per kind it keeps the found record (the last search) and
/// the shown record (whose marker is on the plot). Kinds are off until enabled.
class CSnapingType
{
public:
    CSnapingType() = default;
    virtual ~CSnapingType() = default;

    void        SetWin(const CWin& aWin) { m_win = aWin; }
    const CWin& GetWin() const { return m_win; }
    /// The body that owns the target (not owned).
    void   SetOwnerBody(CBody* aBody) { m_owner = aBody; }
    CBody* GetOwnerBody() const { return m_owner; }
    /// Switches kind aKind; both of its records are reset.
    void SetEnabled(int aKind, bool aOn);
    bool IsEnabled(int aKind) const { return m_enabled[aKind]; }
    /// The point perpendicular snaps drop their foot from (model coordinates; (0, 0) at first).
    void      SetReferencePoint(CDblPoint p) { m_reference = p; }
    CDblPoint GetReferencePoint() const { return m_reference; }
    /// Enables, viewport, owner, reference point and records of aOther.
    void Copy(const CSnapingType& aOther);

    /// Searches near aCursor (world point of the plot) and fills the found record of aKind.
    /// Does nothing while the kind is off; finds nothing while the body is hidden or the
    /// geometry the target searches is missing or not shown.
    void Find(int aKind, CDblPoint aCursor);
    /// Find of every enabled kind, 0 to 3.
    void FindAll(CDblPoint aCursor);
    /// Takes the marker of a valid shown record away.
    void EraseShown(int aKind);
    /// Shows the marker of a valid found record.
    void DrawFound(int aKind);
    /// The shown record becomes the found one (reset when nothing was found).
    void CommitFound(int aKind);
    /// Hands a valid shown snap to the target; its answer, else 0.
    int  ApplyShown(int aKind);
    void EraseAll();
    bool HasShown(int aKind) const { return m_shown[aKind].IsValid(); }
    bool HasFound(int aKind) const { return m_found[aKind].IsValid(); }
    void ResetShown(int aKind) { m_shown[aKind].Reset(); }
    void ResetFound(int aKind) { m_found[aKind].Reset(); }
    /// The found and shown records differ in validity, indices or pixel.
    bool FoundChanged(int aKind) const { return !m_found[aKind].SameSnap(m_shown[aKind]); }
    /// The shown snap's point (model coordinates), (0, 0) when none.
    CDblPoint GetShownPoint(int aKind) const;
    const CSnapRecord& GetFound(int aKind) const { return m_found[aKind]; }
    const CSnapRecord& GetShown(int aKind) const { return m_shown[aKind]; }
    /// The reference point's pixel through the owner body.
    CPoint GetReferenceScreenPoint() const;

protected:
    /// Whether aSource holds, and shows, what the kind searches; otherwise Find finds nothing.
    virtual bool CanSearch(int /*aKind*/, const CSnapSource& /*aSource*/) const { return false; }
    /// The kind's search in model coordinates: aPoint the cursor, aTolX/aTolY two pixels as
    /// model lengths. On success fills aOut's indices and point. Called with the owner's lock
    /// held, once CanSearch agreed.
    virtual bool Search(int /*aKind*/, const CSnapSource& /*aSource*/, CDblPoint /*aPoint*/, double /*aTolX*/,
                        double /*aTolY*/, CSnapRecord& /*aOut*/) const
    {
        return false;
    }
    // Marker hooks, with the record's pixel and indices.
    virtual void OnDrawFound(int /*aKind*/, const CSnapRecord& /*aRecord*/) {}
    virtual void OnEraseShown(int /*aKind*/, const CSnapRecord& /*aRecord*/) {}
    virtual int  OnApply(int /*aKind*/, const CSnapRecord& /*aRecord*/) { return 0; }

private:
    bool        m_enabled[kSnapKinds] = {};
    CSnapRecord m_shown[kSnapKinds];
    CSnapRecord m_found[kSnapKinds];
    CDblPoint   m_reference;
    CWin        m_win;
    CBody*      m_owner = nullptr;  ///< not owned
};

/// Kind 0 only: the first mesh node within two pixels of the cursor (record: node index). Shows
/// no marker.
class CSnapingMeshNode : public CSnapingType
{
protected:
    bool CanSearch(int aKind, const CSnapSource& aSource) const override;
    bool Search(int aKind, const CSnapSource& aSource, CDblPoint aPoint, double aTolX, double aTolY,
                CSnapRecord& aOut) const override;
};

/// The body's outline loops, kinds 0, 1 and 3; the first edge in loop order within reach wins,
/// not the nearest. Records: (loop, edge) for kinds 0 and 3, the corner's node for kind 1. A
/// loop's closing edge is not searched. Kind 0 shows a cross labelled "On" in the overlay.
class CSnapingOutline : public CSnapingType
{
public:
    void     SetColor(COLORREF c) { m_color = c; }
    COLORREF GetColor() const { return m_color; }

protected:
    bool CanSearch(int aKind, const CSnapSource& aSource) const override;
    bool Search(int aKind, const CSnapSource& aSource, CDblPoint aPoint, double aTolX, double aTolY,
                CSnapRecord& aOut) const override;
    void OnDrawFound(int aKind, const CSnapRecord& aRecord) override;
    void OnEraseShown(int aKind, const CSnapRecord& aRecord) override;

private:
    void toggleMarker(const CSnapRecord& aRecord) const;

    COLORREF m_color = 0xFF0000;  ///< blue
};

/// Finite-element edges, all four kinds: through the element collection when the body has
/// one, else through its element groups with global element indices. Records: (element, edge,
/// segment) for kinds 0 and 3, the node for kind 1, (element, edge) for kind 2. Shows no marker.
class CSnapingMeshEdge : public CSnapingType
{
protected:
    bool CanSearch(int aKind, const CSnapSource& aSource) const override;
    bool Search(int aKind, const CSnapSource& aSource, CDblPoint aPoint, double aTolX, double aTolY,
                CSnapRecord& aOut) const override;
};

/// Macro-element edges and macro points, all four kinds. Records: (macro element, edge, part)
/// for kinds 0, 2 and 3, the macro point for kind 1. Kind 3 gives nothing while the cursor is
/// nearer the reference point than twice the tolerance. Shows no marker.
class CSnapingMacroEdge : public CSnapingType
{
protected:
    bool CanSearch(int aKind, const CSnapSource& aSource) const override;
    bool Search(int aKind, const CSnapSource& aSource, CDblPoint aPoint, double aTolX, double aTolY,
                CSnapRecord& aOut) const override;
};

/// A body's four snap targets. Owned by the body; the targets point back to it.
class CSnaping
{
public:
    explicit CSnaping(CBody* aOwner);

    /// The body's viewport, passed to every target.
    void SetWin(const CWin& aWin);

    CSnapingMeshNode*  GetMeshNode() const { return m_meshNode.get(); }
    CSnapingMeshEdge*  GetMeshEdge() const { return m_meshEdge.get(); }
    CSnapingMacroEdge* GetMacroEdge() const { return m_macroEdge.get(); }
    CSnapingOutline*   GetOutline() const { return m_outline.get(); }
    /// The targets in the order the manager chooses among them: mesh node, outline, mesh
    /// edge, macro edge.
    std::vector<CSnapingType*> Targets() const;

private:
    std::unique_ptr<CSnapingMeshNode>  m_meshNode;
    std::unique_ptr<CSnapingMeshEdge>  m_meshEdge;
    std::unique_ptr<CSnapingMacroEdge> m_macroEdge;
    std::unique_ptr<CSnapingOutline>   m_outline;
    CWin                               m_win;
};

} // namespace ContourSpace
