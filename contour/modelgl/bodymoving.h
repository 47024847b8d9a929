// CBodyMoving: dragging a body across the plot with the mouse, snapping a grabbed node onto a
// node of another body.
#pragma once

#include "contour/model/valuetypes.h"
#include "platform/gditypes.h"

namespace ContourSpace
{

class CBody;
class CMeshNodes;
class COverlay;
class CWin;

/// The drag part of mesh and macro bodies; works on its owner through the owner's own
/// operations. A drag yields a displacement in the owner's model units that the plot applies
/// when the drag ends.
class CBodyMoving
{
public:
    enum Mode { Free = 0, Vertical = 1, Horizontal = 2, Idle = -1 };

    /// aOwner: the body that contains this part (not owned).
    explicit CBodyMoving(CBody* aOwner) : m_owner(aOwner) {}
    virtual ~CBodyMoving() = default;
    CBodyMoving(const CBodyMoving&) = delete;
    CBodyMoving& operator=(const CBodyMoving&) = delete;

    /// Starts a drag at pixel (x, y) in aMode and shows the outline figure; a mode outside
    /// 0..2 shows nothing and yields no displacement.
    virtual void BeginMove(int x, int y, COverlay& aOverlay, int aMode);
    /// Computes the displacement from the current and the start pixel and any nodes caught.
    virtual void ComputeDisplacement();
    /// Follows the mouse: the figure moves, a node of another body under the cursor is caught,
    /// the displacement is computed and the plot repaints.
    virtual void MoveTo(int x, int y, COverlay& aOverlay);
    /// Toggles the outline figure as it will stand after the drag.
    virtual void DrawMoving(COverlay& aOverlay) const;

    void GetDisplacement(double& dx, double& dy) const { dx = m_dx; dy = m_dy; }
    void SetDisplacement(double dx, double dy) { m_dx = dx; m_dy = dy; }
    /// The displacement in view units (times the fitting scale and the zoom).
    void GetViewDisplacement(double& dx, double& dy) const;
    bool IsNodeGrabbed() const { return m_grabbedNode != -1; }
    bool IsTargetFound() const { return m_targetNode != -1; }
    int  GetGrabbedNode() const { return m_grabbedNode; }
    int  GetTargetNode() const { return m_targetNode; }
    CBody* GetTargetBody() const { return m_targetBody; }

    /// The owner's node under pixel (x, y), -1 when none.
    int HitOwnNode(int x, int y) const;
    /// The first other body of the plot with a node under pixel (x, y): its node, -1 when none.
    int HitOtherNode(int x, int y, CBody*& aBody) const;

private:
    CBody*    m_owner;
    double    m_extents[12] = {};  ///< box of the owner's nodes at the start; [10], [11] half sizes
    CPoint    m_current;
    CPoint    m_offset;            ///< from the cursor at the start to the box centre pixel
    CPoint    m_start;
    int       m_mode = Idle;
    double    m_dx = 0.0;
    double    m_dy = 0.0;
    int       m_grabbedNode = -1;
    int       m_targetNode = -1;
    CBody*    m_targetBody = nullptr;  ///< not owned

    bool   isDragging() const { return m_mode >= Free && m_mode <= Horizontal; }
    CPoint boxCentrePixel() const;
    static double nodeX(const CBody* aBody, int i);
    static double nodeY(const CBody* aBody, int i);
};

} // namespace ContourSpace
