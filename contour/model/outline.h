// Precomputed outlines of a body: closed chains of edges between node indexes, and their flat
// records as the mesh bodies draw them.
#pragma once

#include "contour/model/valuetypes.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

/// One outline edge of a flat loop record.
struct tag_SUBEDGE
{
    int firstNode = 0;
    int secondNode = 0;
    int flag = 0;
};

/// One closed outline loop; its closing edge (second node of the last edge back to the
/// first node of edge 0) is not stored.
struct tag_EDGES
{
    int inner = 0;  ///< 1 for a hole
    std::vector<tag_SUBEDGE> edges;
};

struct CSubEdge
{
    CSubEdge() = default;
    CSubEdge(int aFirst, int aSecond) : firstNode(aFirst), secondNode(aSecond) {}
    tag_SUBEDGE ToRecord() const { return {firstNode, secondNode, 0}; }
    int firstNode = 0;
    int secondNode = 0;
};

/// One closed outline as a chain of edges. Owns them.
class CEdge
{
public:
    CEdge() = default;
    CEdge(const CEdge& aOther) { CopyObjArray(m_parts, aOther.m_parts); }
    CEdge& operator=(const CEdge&) = delete;

    void AddSubEdge(std::unique_ptr<CSubEdge> aPart) { m_parts.Add(std::move(aPart)); }
    int  GetCount() const { return m_parts.GetSize(); }
    CSubEdge* GetAt(int i) const { return m_parts.GetAt(i); }
    tag_EDGES ToRecord() const;

private:
    CTypedPtrArray<CSubEdge> m_parts;
};

/// The outlines of a body. Owns them.
class CEdges
{
public:
    CEdges() = default;
    CEdges(const CEdges& aOther) { CopyObjArray(m_edges, aOther.m_edges); }
    CEdges& operator=(const CEdges&) = delete;

    void  DeleteAll() { m_edges.RemoveAll(); }
    void  Add(std::unique_ptr<CEdge> aEdge) { m_edges.Add(std::move(aEdge)); }
    void  SetAt(int i, std::unique_ptr<CEdge> aEdge) { m_edges.SetAt(i, std::move(aEdge)); }
    int   GetCount() const { return m_edges.GetSize(); }
    CEdge* GetAt(int i) const { return m_edges.GetAt(i); }
    std::vector<tag_EDGES> ToRecords() const;

private:
    CTypedPtrArray<CEdge> m_edges;
};

} // namespace ContourSpace
