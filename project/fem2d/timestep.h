// What a stored 2D calculation keeps besides its mesh: per step of the temperature calculation
// the medium temperature on each macro edge and the heat flows through each surface edge, and
// the node lists of the evaluation cuts.
#pragma once

#include "platform/collections.h"
#include "platform/object.h"

#include <cstdint>

class CArchive;

/// The cooling medium's temperature on one macro edge (a part of the surface under one
/// boundary condition) at a step.
class C2DMacroEdgeCondition : public CObject
{
    KX_DECLARE_RUNTIME(C2DMacroEdgeCondition)

public:
    C2DMacroEdgeCondition() = default;
    C2DMacroEdgeCondition(const C2DMacroEdgeCondition&) = default;
    C2DMacroEdgeCondition& operator=(const C2DMacroEdgeCondition&) = default;

    /// int32 macroEdge, float64 mediumTemperature.
    void Serialize(CArchive& ar) override;

    std::int32_t macroEdge = -1;          ///< 0-based
    double       mediumTemperature = 0.0; ///< °C
};

/// The heat flows through one surface edge of the mesh at a step (signed: the thermal balance
/// sums the positive and the negative ones apart).
class C2DEdge : public CObject
{
    KX_DECLARE_RUNTIME(C2DEdge)

public:
    C2DEdge() = default;
    C2DEdge(const C2DEdge&) = default;
    C2DEdge& operator=(const C2DEdge&) = default;

    /// float64 heatFlow1, float64 heatFlow2, int32 element, localEdge, edgeNodeCount, macroEdge.
    void Serialize(CArchive& ar) override;

    /// The heat flows into the body, W per m of the body, over the step that ends at the time
    /// step's time: their mean times that step's length is the heat that came in through the
    /// edge. The own calculation stores the step's mean in both; older records hold the flows
    /// at the step's start and end.
    double MeanHeatFlow() const { return 0.5 * (heatFlow1 + heatFlow2); }

    double       heatFlow1 = 0.0;
    double       heatFlow2 = 0.0;
    std::int32_t element = 0;        ///< 1-based element number
    std::int32_t localEdge = 0;      ///< 1-based edge of that element
    std::int32_t edgeNodeCount = 0;
    std::int32_t macroEdge = -1;     ///< -1 none
};

/// One stored step of the temperature calculation.
class C2DTimeStep : public CObject
{
    KX_DECLARE_RUNTIME(C2DTimeStep)

public:
    C2DTimeStep() = default;
    /// Deep copy: every condition and edge is copied.
    C2DTimeStep(const C2DTimeStep& aOther);
    C2DTimeStep& operator=(const C2DTimeStep& aOther);

    /// float64 time, the conditions, the surface edges (object arrays).
    void Serialize(CArchive& ar) override;

    double                               time = 0.0;  ///< s from the start of cooling
    CTypedPtrArray<C2DMacroEdgeCondition> conditions;   ///< one per macro edge
    CTypedPtrArray<C2DEdge>               surfaceEdges; ///< one per surface edge
};

/// The nodes along one evaluation cut, as 0-based positions in the record's nodes. Loading does
/// not check them against the nodes; whoever follows one checks it.
class C2DCut : public CObject
{
    KX_DECLARE_RUNTIME(C2DCut)

public:
    C2DCut() = default;
    C2DCut(const C2DCut&) = default;
    C2DCut& operator=(const C2DCut&) = default;

    int count() const { return nodes.GetSize(); }

    /// int32 count, then count int32 node positions.
    void Serialize(CArchive& ar) override;

    CArray<std::int32_t> nodes;  ///< 0-based node positions
};

/// Deep copy of an array of owned records that have a copy constructor.
template <class T> CTypedPtrArray<T> CopyOwned(const CTypedPtrArray<T>& aItems)
{
    CTypedPtrArray<T> copies;
    for (const auto& item : aItems)
        copies.Add(item ? std::make_unique<T>(*item) : nullptr);
    return copies;
}
