// Shared pieces of the graph tests: point lists, a graph set with one subset, and a device
// context on the recording backend mapped like a label page.
#pragma once

#include "graph2d/columnchart.h"
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/polygonchart.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

/// An array of new points for _2D_GRAPH_DATA (the curve takes it over with ownPoints).
inline CObArray* MakePoints(std::initializer_list<std::pair<double, double>> aPoints)
{
    auto* points = new CObArray;
    for (auto [x, y] : aPoints)
        points->Add(new C2DPoint(x, y));
    return points;
}

/// A set with one subset in the upper-left place, ranges [0, 100] × [0, 100], and a DC whose
/// logical page of 2000 × −2000 covers 1000 × 800 pixels at 96 dpi.
struct GraphFixture : ::testing::Test
{
    CRecordingDevice device;
    CDC              dc{device};
    C2DGraphSet      set;
    C2DGraphSubSet*  subset = new C2DGraphSubSet;
    /// The plot rectangle (logical): 20 % to 80 % of the page in both directions.
    int left = 400, top = -400, right = 1600, bottom = -1600;

    GraphFixture()
    {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportExt(1000, 800);
        set.SetLeftTopSubSet(subset, true);
        set.SetXRange(0, 100);
        subset->SetYRange(0, 100);
    }

    C2DGraph* Add(_2D_GRAPH_DATA aData, std::initializer_list<std::pair<double, double>> aPoints)
    {
        aData.points = MakePoints(aPoints);
        return subset->AddGraph(aData);
    }

    /// Logical position of a value point in the plot.
    CPoint At(double x, double y)
    {
        CAxis&     X = *set.GetXAxis();
        CAxis&     Y = *subset->GetYAxis();
        const auto xb = X.SetDeviceRange(left, right);
        const auto yb = Y.SetDeviceRange(bottom, top);
        const CPoint p(X.ValueToDevice(x), Y.ValueToDevice(y));
        X.RestoreDeviceRange(xb);
        Y.RestoreDeviceRange(yb);
        return p;
    }

    /// A logical point in device pixels.
    SDevPoint Device(CPoint aPoint)
    {
        dc.LPtoDP(&aPoint);
        return {double(aPoint.x), double(aPoint.y)};
    }

    std::vector<const SDrawRecord*> Strokes() const { return device.Records(SDrawRecord::Kind::Stroke); }
    std::vector<const SDrawRecord*> Fills() const { return device.Records(SDrawRecord::Kind::Fill); }
    std::vector<const SDrawRecord*> Texts() const { return device.Records(SDrawRecord::Kind::Text); }
};
