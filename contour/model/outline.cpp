#include "contour/model/outline.h"

namespace ContourSpace
{

tag_EDGES CEdge::ToRecord() const
{
    tag_EDGES record;
    for (const auto& part : m_parts)
        record.edges.push_back(part->ToRecord());
    return record;
}

std::vector<tag_EDGES> CEdges::ToRecords() const
{
    std::vector<tag_EDGES> records;
    for (const auto& edge : m_edges)
        records.push_back(edge->ToRecord());
    return records;
}

} // namespace ContourSpace
