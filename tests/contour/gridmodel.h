// Mesh models for body tests: a grid of square cells with some cells left out, and loading it
// into a body that waits for its preparation.
#pragma once

#include "contour/model/femmodel.h"
#include "contour/model/meshedges.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/plothost.h"

#include <algorithm>
#include <memory>
#include <vector>

/// A model of one mesh record: a grid of aCols x aRows cells of side aCell from (0, 0)
/// without the cells listed in aSkip (row * aCols + col), placed by its box.
inline std::unique_ptr<ContourSpace::CFEMModel> GridModel(int aCols, int aRows, const std::vector<int>& aSkip = {},
                                                          double aCell = 1.0)
{
    using namespace ContourSpace;
    auto record = std::make_unique<CFEMBody>();
    record->type = CFEMBody::Mesh;
    record->name = L"Síť";
    record->nodes = std::make_unique<CMeshNodes>();
    for (int r = 0; r <= aRows; ++r)
        for (int c = 0; c <= aCols; ++c)
            record->nodes->Add(std::make_unique<CMeshNode>(c * aCell, r * aCell, record->nodes->GetCount()));
    std::vector<std::vector<unsigned>> cells;
    for (int r = 0; r < aRows; ++r)
        for (int c = 0; c < aCols; ++c)
        {
            if (std::find(aSkip.begin(), aSkip.end(), r * aCols + c) != aSkip.end())
                continue;
            const unsigned n = unsigned(r * (aCols + 1) + c) + 1;  // numbered from 1
            cells.push_back({n, n + 1, n + 1 + unsigned(aCols + 1), n + unsigned(aCols + 1)});
        }
    record->elements = MakeMeshElements(BuildMeshElementEdges(cells));
    auto model = std::make_unique<CFEMModel>();
    model->placement[CBodySize::MaxX] = aCols * aCell;
    model->placement[CBodySize::MaxY] = aRows * aCell;
    model->AddBody(std::move(record));
    return model;
}

/// Loads record 0 of aModel into aBody on aHost's plot with viewport aWin and waits for its
/// preparation.
inline void LoadPrepared(ContourSpace::CBodyMesh& aBody, ContourSpace::IPlotHost& aHost, ContourSpace::CFEMModel& aModel,
                         const ContourSpace::CWin& aWin)
{
    aBody.SetManager(&aHost);
    aBody.SetWin(aWin);
    aBody.Load(&aModel, 0, aModel.placement);
    aBody.WaitPrepared();
}
