// The point flags and depths of any monitoring-point selection as one view, whatever its class:
// the calculation reads them, the point pages edit them.
#pragma once

#include "project/bodies/shapepoints.h"

#include <cstdint>
#include <span>

struct SPointFieldsView
{
    std::span<std::int32_t> flags;   ///< flag k-1 is tick k
    std::span<double>       depths;  ///< depth k-1 is depth k (mm)
    std::span<SDepthLimits> limits;  ///< the interval of each depth
};

/// The fields of aData; empty spans for the base record and the rails (no choice to make).
SPointFieldsView PointFields(CShapePointsData* aData);
