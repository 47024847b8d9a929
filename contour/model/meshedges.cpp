#include "contour/model/meshedges.h"

#include <algorithm>

namespace ContourSpace
{

std::vector<ElementEdges> BuildMeshElementEdges(const std::vector<std::vector<unsigned>>& aElementNodes)
{
    std::vector<ElementEdges> elements;
    if (aElementNodes.empty())
        return elements;
    size_t smallest = aElementNodes.front().size();
    for (const auto& nodes : aElementNodes)
        smallest = std::min(smallest, nodes.size());

    if (smallest == 6)
    {
        for (const auto& n : aElementNodes)
            elements.push_back({{n[0] - 1, n[1] - 1, n[2] - 1}, {n[2] - 1, n[3] - 1, n[4] - 1},
                                {n[4] - 1, n[5] - 1, n[0] - 1}});
    }
    else if (smallest == 3 || smallest == 4)
    {
        // A record with more nodes than the smallest keeps its own sides.
        for (const auto& n : aElementNodes)
        {
            ElementEdges edges;
            for (size_t i = 0; i < n.size(); ++i)
                edges.push_back({n[i] - 1, n[(i + 1) % n.size()] - 1});
            elements.push_back(std::move(edges));
        }
    }
    return elements;
}

std::unique_ptr<CMeshElements> MakeMeshElements(const std::vector<ElementEdges>& aElements)
{
    auto set = std::make_unique<CMeshElements>();
    for (const auto& edges : aElements)
    {
        auto element = std::make_unique<CMeshElement>();
        for (const auto& nodes : edges)
        {
            auto edge = std::make_unique<CMeshElementEdge>();
            for (unsigned n : nodes)
                edge->AddNode(n);
            element->AddEdge(std::move(edge));
        }
        set->Add(std::move(element));
    }
    return set;
}

} // namespace ContourSpace
