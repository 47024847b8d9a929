// The controller tests' plot on a headless OpenGL context: square records whose values grow
// across them, and a plot bound to a fake window of the fixture's size.
#pragma once

#include "contour/model/femmodel.h"
#include "contour/model/stepmanager.h"
#include "contour/plot/contourmanager.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/glfixture.h"
#include "tests/contour/valuerecords.h"

#include <memory>
#include <vector>

/// A scalar record over a square of aCells x aCells quadrilaterals on [x0, x0 + aSize]^2 whose
/// value grows from 0 at the left to 1 at the right.
inline std::unique_ptr<ContourSpace::CFEMBody> SquareRecord(int aType, int aCells, double x0 = 0.0, double aSize = 10.0)
{
    using namespace ContourSpace;
    std::vector<CDblPoint> nodes;
    std::vector<std::vector<unsigned>> cells;
    for (int j = 0; j <= aCells; ++j)
        for (int i = 0; i <= aCells; ++i)
            nodes.push_back({x0 + aSize * i / aCells, aSize * j / aCells});
    for (int j = 0; j < aCells; ++j)
        for (int i = 0; i < aCells; ++i)
        {
            const unsigned n = unsigned(j * (aCells + 1) + i) + 1;
            cells.push_back({n, n + 1, n + 1 + unsigned(aCells + 1), n + unsigned(aCells + 1)});
        }
    auto r = MeshRecord(aType, nodes, cells);
    for (const CDblPoint& p : nodes)
        r->values.push_back((p.x - x0) / aSize);
    r->materials.assign(size_t(aCells * aCells), 1);
    r->showContourLines = 1;
    r->showMaterials = 1;
    return r;
}

/// A plot (of class Plot) bound to a fake window of the fixture's size.
template <int W, int H, class Plot = ContourSpace::CContourManager> class PlotFixture : public GlSizedFixture<W, H>
{
protected:
    void SetUp() override
    {
        GlSizedFixture<W, H>::SetUp();
        ASSERT_TRUE(plot.Create(&window));
    }

    /// Loads aModel as the program does (the plot keeps copies first) and waits until every
    /// body is prepared and the repaint is posted.
    void Load(std::unique_ptr<ContourSpace::CFEMModel> aModel,
              std::unique_ptr<ContourSpace::CSim3DManager> aSim3D = nullptr)
    {
        plot.SetModelData(aModel.get(), nullptr, aSim3D.get(), nullptr);
        plot.SetModel(std::move(aModel), nullptr, std::move(aSim3D), nullptr);
        plot.WaitForPreparation();
        window.RunPosted();
    }

    using GlSizedFixture<W, H>::PixelAt;

    FakePlotWindow  window{W, H};
    Plot            plot;
};

