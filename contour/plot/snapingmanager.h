// CSnapingManager: the caller of the snap targets of a plot's mouse tools. Installed by every
// plot controller; its targets come with the snapping tools, until then it finds nothing.
#pragma once

#include "contour/model/win.h"
#include "platform/object.h"

namespace ContourSpace
{

class CContourManager;

class CSnapingManager : public CObject
{
    KX_DECLARE_RUNTIME(CSnapingManager)

public:
    /// Takes the settings of the manager it replaces.
    virtual void Copy(const CSnapingManager& aOther) { m_win = aOther.m_win; }
    virtual void SetWin(const CWin& aWin) { m_win = aWin; }
    const CWin&  GetWin() const { return m_win; }
    void             SetManager(CContourManager* aPlot) { m_plot = aPlot; }
    CContourManager* GetManager() const { return m_plot; }
    /// A move to window pixel (x, y); nothing to find yet.
    virtual void SnapMove(int /*aX*/, int /*aY*/) {}
    /// A click at (x, y); true when a target took it.
    virtual bool SnapClick(int /*aX*/, int /*aY*/) { return false; }

private:
    CWin             m_win;
    CContourManager* m_plot = nullptr;  ///< not owned
};

} // namespace ContourSpace
