// The smallest section the contour result tests draw: two quadrilaterals side by side, nodes
// 1 2 3 along the bottom and 4 5 6 along the top, aSpacing apart (m).
#pragma once

#include "project/fem2d/femproject.h"

#include <memory>
#include <vector>

inline std::unique_ptr<C2DFEMProject25> TwoQuadSection(double aSpacing)
{
    auto record = std::make_unique<C2DFEMProject25>();
    for (int i = 0; i < 6; ++i)
    {
        auto node = std::make_unique<C2DNode23>();
        node->x = aSpacing * (i % 3);
        node->y = aSpacing * (i / 3);
        record->nodes.Add(std::move(node));
    }
    for (const std::vector<int>& numbers : {std::vector<int>{1, 2, 5, 4}, std::vector<int>{2, 3, 6, 5}})
    {
        auto element = std::make_unique<C2DElement>();
        for (int n : numbers)
            element->nodes.Add(n);
        record->elements.Add(std::move(element));
    }
    return record;
}
