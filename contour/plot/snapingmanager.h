// CSnapingManager: the caller of the snap targets of a plot's bodies. It asks every target to
// search near the mouse, picks one snap by priority, keeps at most one marker in the plot's
// overlay and hands a click to the target whose snap is shown.
#pragma once

#include "contour/model/win.h"
#include "platform/object.h"

namespace ContourSpace
{

class CContourManager;
class IPlotHost;

/// The choice: the first body in plot order holding a snap of any kind wins; on it the kind is
/// taken in the order perpendicular, end point, middle, on edge; within a kind the targets go
/// mesh node, outline, mesh edge, macro edge. Markers live in the targets' shown records
/// between moves; the manager keeps none.
class CSnapingManager : public CObject
{
    KX_DECLARE_RUNTIME(CSnapingManager)

public:
    /// Takes the settings of the manager it replaces.
    virtual void Copy(const CSnapingManager& aOther);
    virtual void SetWin(const CWin& aWin) { m_win = aWin; }
    const CWin&  GetWin() const { return m_win; }
    /// The plot controller (not owned); its bodies are the ones searched.
    void             SetManager(CContourManager* aPlot);
    CContourManager* GetManager() const { return m_plot; }
    /// The plot whose bodies are searched and whose overlay shows the markers (not owned);
    /// SetManager sets it too.
    void       SetHost(IPlotHost* aHost) { m_host = aHost; }
    IPlotHost* GetHost() const { return m_host; }
    /// A move to window pixel (x, y): search, choose, settle the markers, repaint when they
    /// changed.
    virtual void SnapMove(int aX, int aY);
    /// A click at (x, y): true when a target with a shown snap took it; otherwise
    /// NoTargetClick.
    virtual bool SnapClick(int aX, int aY);
    /// A click with nothing shown; does nothing here.
    virtual bool NoTargetClick(int /*aX*/, int /*aY*/) { return false; }

private:
    CWin             m_win;
    CContourManager* m_plot = nullptr;  ///< not owned
    IPlotHost*       m_host = nullptr;  ///< not owned
};

} // namespace ContourSpace
