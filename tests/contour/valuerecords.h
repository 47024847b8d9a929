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

/// Places aModel by the box of aNodes and the value range [aMin, aMax].
inline void PlaceModel(ContourSpace::CFEMModel& aModel, const ContourSpace::CMeshNodes& aNodes, double aMin, double aMax)
{
    using namespace ContourSpace;
    double extents[12];
    SetExtentsFromNodes(aNodes, extents);
    std::copy(extents, extents + 10, aModel.placement);
    aModel.placement[CBodySize::MinValue] = aMin;
    aModel.placement[CBodySize::MaxValue] = aMax;
}

/// Places aModel by the box between two corners and the value range [aMin, aMax].
inline void PlaceModel(ContourSpace::CFEMModel& aModel, ContourSpace::CDblPoint aLow, ContourSpace::CDblPoint aHigh,
                       double aMin, double aMax)
{
    using namespace ContourSpace;
    CMeshNodes corners;
    corners.Add(std::make_unique<CMeshNode>(aLow.x, aLow.y, 0));
    corners.Add(std::make_unique<CMeshNode>(aHigh.x, aHigh.y, 1));
    PlaceModel(aModel, corners, aMin, aMax);
}

/// A model holding aRecord, placed by its nodes' box and the value range [aMin, aMax].
inline std::unique_ptr<ContourSpace::CFEMModel> PlacedModel(std::unique_ptr<ContourSpace::CFEMBody> aRecord,
                                                            double aMin, double aMax, bool aRangeGiven)
{
    using namespace ContourSpace;
    auto model = std::make_unique<CFEMModel>();
    PlaceModel(*model, *aRecord->nodes, aMin, aMax);
    model->valueRangeGiven = aRangeGiven ? 1 : 0;
    model->AddBody(std::move(aRecord));
    return model;
}
