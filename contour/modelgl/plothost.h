// IPlotHost: what the objects on a contour plot need of the plot that holds them.
#pragma once

namespace ContourSpace
{

class CBody;
class COpenGLChecker;
class COverlay;

/// The plot controller derives from this; tests use a small fake. Every call comes from the
/// thread that draws the plot.
class IPlotHost
{
public:
    /// The registry of the display lists of this plot.
    virtual COpenGLChecker& GetListRegistry() = 0;
    /// Asks for a repaint (aErase: background too).
    virtual void Invalidate(bool aErase) = 0;
    /// The bodies of the plot in plot order.
    virtual int    GetBodyCount() const = 0;
    virtual CBody* GetBodyAt(int aIndex) const = 0;
    /// The figures drawn over the plot while a mouse tool runs.
    virtual COverlay& GetOverlay() = 0;

protected:
    ~IPlotHost() = default;
};

} // namespace ContourSpace
