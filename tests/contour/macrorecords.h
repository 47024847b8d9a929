// A macro record for the tests of macro bodies: a square plate of 4 x 4 quadrilaterals over
// [0, 4]^2 with a hole of 2 x 2 in its middle, described by macro edges and macro points.
#pragma once

#include "contour/model/femmodel.h"
#include "contour/model/macro.h"
#include "contour/model/meshedges.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace MacroRecords
{
using namespace ContourSpace;

/// Node (i, j) of a grid of 5 x 5 nodes over [0, 4]^2.
inline unsigned Id(int i, int j)
{
    return unsigned(j * 5 + i);
}

inline std::unique_ptr<CMeshNodes> GridNodes()
{
    auto nodes = std::make_unique<CMeshNodes>();
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i)
            nodes->Add(std::make_unique<CMeshNode>(i, j, int(Id(i, j))));
    return nodes;
}

inline void AddPoint(CGeometry& g, double x, double y)
{
    g.points.Add(std::make_unique<CGeometryPoint>(CGeometryPoint{x, y}));
}

inline void AddPolyline(CGeometry& g, std::initializer_list<int> aPoints)
{
    auto line = std::make_unique<CGeometryPolyLine>();
    for (int p : aPoints)
        line->Add(p);
    g.polylines.Add(std::move(line));
}

inline void AddMacroEdge(CMacroEdges& aEdges, int aKind, int aEntity, std::initializer_list<unsigned> aCorners,
                  std::initializer_list<unsigned> aMids = {})
{
    auto edge = std::make_unique<CMacroEdge>();
    edge->kind = aKind;
    edge->entityIndex = aEntity;
    for (unsigned n : aCorners)
        edge->AddCornerNode(n);
    for (unsigned n : aMids)
        edge->AddMidNode(n);
    aEdges.edges.Add(std::move(edge));
}

inline void AddMacroPoint(CMacroEdges& aEdges, int aGeometryPoint, int aNode)
{
    auto point = std::make_unique<CMacroPoint>();
    point->geometryPoint = aGeometryPoint;
    point->node = aNode;
    aEdges.points.Add(std::move(point));
}

/// A side of a macro element referring to the given macro edges.
inline std::unique_ptr<CMacroElementEdge> Side(std::initializer_list<int> aMacroEdges)
{
    auto side = std::make_unique<CMacroElementEdge>();
    for (int e : aMacroEdges)
    {
        auto ref = std::make_unique<CMacroSelEdge>();
        ref->macroEdge = e;
        side->parts.Add(std::move(ref));
    }
    return side;
}

/// A square plate of 4 x 4 quads with a hole of 2 x 2 in its middle, described by one macro
/// element with two sides: the outer square (macro edges 0 to 3 along polylines 0 to 3) and
/// the hole (macro edges 4 to 7). Each macro edge lists the grid nodes inside it; macro points
/// sit on the eight corners.
inline std::unique_ptr<CFEMBody> HoleRecord()
{
    auto record = std::make_unique<CFEMBody>();
    record->type = CFEMBody::Macro;
    record->name = L"Deska s otvorem";
    record->showElements = record->showNodes = record->showOutline = 1;
    record->showMacroEdges = record->showMacroNodes = 1;
    record->showLines = 1;
    record->nodes = GridNodes();

    record->geometry = std::make_unique<CGeometry>();
    CGeometry& g = *record->geometry;
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}})
        AddPoint(g, x, y);
    for (int k = 0; k < 4; ++k)
        AddPolyline(g, {k, (k + 1) % 4});
    for (int k = 0; k < 4; ++k)
        AddPolyline(g, {4 + k, 4 + (k + 1) % 4});

    record->macroEdges = std::make_unique<CMacroEdges>();
    CMacroEdges& edges = *record->macroEdges;
    AddMacroEdge(edges, CMacroEdge::Polyline, 0, {Id(1, 0), Id(2, 0), Id(3, 0)});
    AddMacroEdge(edges, CMacroEdge::Polyline, 1, {Id(4, 1), Id(4, 2), Id(4, 3)});
    AddMacroEdge(edges, CMacroEdge::Polyline, 2, {Id(3, 4), Id(2, 4), Id(1, 4)});
    AddMacroEdge(edges, CMacroEdge::Polyline, 3, {Id(0, 3), Id(0, 2), Id(0, 1)});
    AddMacroEdge(edges, CMacroEdge::Polyline, 4, {Id(2, 1)});
    AddMacroEdge(edges, CMacroEdge::Polyline, 5, {Id(3, 2)});
    AddMacroEdge(edges, CMacroEdge::Polyline, 6, {Id(2, 3)});
    AddMacroEdge(edges, CMacroEdge::Polyline, 7, {Id(1, 2)});
    const int cornerNodes[] = {int(Id(0, 0)), int(Id(4, 0)), int(Id(4, 4)), int(Id(0, 4)),
                               int(Id(1, 1)), int(Id(3, 1)), int(Id(3, 3)), int(Id(1, 3))};
    for (int k = 0; k < 8; ++k)
        AddMacroPoint(edges, k, cornerNodes[k]);

    std::vector<ElementEdges> quads;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            if ((i == 1 || i == 2) && (j == 1 || j == 2))
                continue;
            const unsigned a = Id(i, j), b = Id(i + 1, j), c = Id(i + 1, j + 1), d = Id(i, j + 1);
            quads.push_back({{a, b}, {b, c}, {c, d}, {d, a}});
        }
    auto plate = std::make_unique<CMacroElement>();
    plate->edges.Add(Side({0, 1, 2, 3}));
    plate->edges.Add(Side({4, 5, 6, 7}));
    plate->subMesh = MakeMeshElements(quads);
    record->macroElements = std::make_unique<CMacroElements>();
    record->macroElements->Add(std::move(plate));

    // A lap through the plate's last element: a macro body's laps name the elements of its
    // macro elements.
    record->laps = std::make_unique<CLaps>();
    auto lap = std::make_unique<CLap>();
    lap->SetKey(0);
    CLapPoint at;
    at.Set(11, 0.0, 0.0);
    lap->Add(at);
    record->laps->Add(std::move(lap));
    return record;
}

} // namespace MacroRecords
