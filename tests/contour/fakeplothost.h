// A plot for body tests: its own list registry and overlay, the bodies the test adds, and a
// count of repaint requests.
#pragma once

#include "contour/modelgl/body.h"
#include "contour/modelgl/openglchecker.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/plothost.h"

#include <vector>

class FakePlotHost : public ContourSpace::IPlotHost
{
public:
    ContourSpace::COpenGLChecker& GetListRegistry() override { return m_registry; }
    void                          Invalidate(bool) override { ++invalidated; }
    int                           GetBodyCount() const override { return static_cast<int>(bodies.size()); }
    ContourSpace::CBody*          GetBodyAt(int i) const override { return bodies[i]; }
    ContourSpace::COverlay&       GetOverlay() override { return overlay; }

    std::vector<ContourSpace::CBody*> bodies;  ///< not owned
    ContourSpace::COverlay            overlay;
    int                               invalidated = 0;

private:
    ContourSpace::COpenGLChecker m_registry;
};
