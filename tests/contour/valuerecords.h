// Records and models for the value-body tests: a mesh record over given nodes and cells, and
// a model that places it by its nodes' box and a value range.
#pragma once

#include "contour/model/femmodel.h"
#include "contour/model/meshedges.h"

#include <algorithm>
#include <memory>
#include <vector>

/// A record of aType over the nodes, with cells listing node numbers from 1.
inline std::unique_ptr<ContourSpace::CFEMBody> MeshRecord(int aType, const std::vector<ContourSpace::CDblPoint>& aNodes,
                                                          const std::vector<std::vector<unsigned>>& aCells)
{
    using namespace ContourSpace;
    auto record = std::make_unique<CFEMBody>();
    record->type = aType;
    record->nodes = std::make_unique<CMeshNodes>();
    for (const CDblPoint& p : aNodes)
        record->nodes->Add(std::make_unique<CMeshNode>(p.x, p.y, record->nodes->GetCount()));
    record->elements = MakeMeshElements(BuildMeshElementEdges(aCells));
    return record;
}

/// A model holding aRecord, placed by its nodes' box and the value range [aMin, aMax].
inline std::unique_ptr<ContourSpace::CFEMModel> PlacedModel(std::unique_ptr<ContourSpace::CFEMBody> aRecord,
                                                            double aMin, double aMax, bool aRangeGiven)
{
    using namespace ContourSpace;
    auto model = std::make_unique<CFEMModel>();
    double extents[12];
    SetExtentsFromNodes(*aRecord->nodes, extents);
    std::copy(extents, extents + 10, model->placement);
    model->placement[CBodySize::MinValue] = aMin;
    model->placement[CBodySize::MaxValue] = aMax;
    model->valueRangeGiven = aRangeGiven ? 1 : 0;
    model->AddBody(std::move(aRecord));
    return model;
}
