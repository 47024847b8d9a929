/*
 * Loads and saves the node and element files of a mesh and checks that the two fit together. Load
 * reads a whole file into memory and lets the body array deserialise itself; Save serialises into
 * memory first and then replaces the file. Loading checks only the structure of each file, so the
 * two check functions must confirm that indexes point at existing nodes, elements and edges. They
 * return an empty string when all is well, otherwise a message about the first mismatch.
 */
#include "femfiles/meshfiles.h"

#include "femfiles/xml/edgeconditions.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace FileLib
{
KX_IMPLEMENT_SERIAL_VERSIONABLE(CANONode, CObject, "CANONode", 1)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CANOObject, CObject, "CANOObject", 1)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CJOIElement, CObject, "CJOIElement", 1)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CJOIObject, CObject, "CJOIObject", 1)

namespace
{
// Returns 1 on success and 0 when a CException reports a failed open, read or parse; the reason is
// not passed on. Other exception types still reach the caller.
template <class Bodies> int loadBodies(Bodies& aBodies, const std::filesystem::path& aPath)
{
    try
    {
        // Read while nobody may write it. Linux enforces no share modes: this is an advisory
        // lock (shared), as the record files of forming runs are locked, so a writer that
        // holds the file's exclusive lock keeps the load out, and the load keeps him out.
        CSafeSaveFile file;
        file.Open(aPath, FileOpen::Read | FileOpen::ShareDenyWrite);
        CArchive ar(file.ReadAll(), aPath.string());
        // This fills the caller's array directly, not a copy, so after a result of 0 its contents
        // must not be relied on.
        aBodies.Serialize(ar);
        return 1;
    }
    catch (const CException&)
    {
        return 0;
    }
}

/// Storing leaves the array as it is; Serialize only is not const.
template <class Bodies> void saveBodies(const Bodies& aBodies, const std::filesystem::path& aPath)
{
    CArchive ar(aPath.string());
    const_cast<Bodies&>(aBodies).Serialize(ar);
    // The file is touched only after serialisation has finished, so an exception before this point
    // leaves the old file as it was. Unlike loading, saving lets exceptions through.
    WriteFileReplacing(aPath, ar.Buffer());
}

// Triangles have 3 edges with 3 or 6 nodes, quadrilaterals 4 with 4 or 8, since mid-side nodes add
// no edge. Any other node count gives 0, which makes CheckEdgeConditions refuse every edge index
// on such an element.
int edgeCountOf(int aNodeCount)
{
    switch (aNodeCount)
    {
    case 3:
    case 6: return 3;
    case 4:
    case 8: return 4;
    default: return 0;
    }
}
} // namespace

void CANONode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_x << m_y << m_third;
    else
        ar >> m_x >> m_y >> m_third;
}

void CANOObject::Serialize(CArchive& ar)
{
    m_nodes.Serialize(ar);
}

std::uint32_t CJOIElement::GetNodeIndex(int aLocal) const
{
    // The negative test must come before the cast below, which would turn -1 into a huge index.
    if (aLocal < 0 || aLocal >= GetNodeCount())
        throw CInvalidArgException("node " + std::to_string(aLocal) + " of an element of " +
                                   std::to_string(GetNodeCount()) + " nodes");
    return m_nodes[static_cast<std::size_t>(aLocal)];
}

// The layout is the node count, the indexes, the attribute and a reserved int. An element of 4
// nodes takes 4 + 16 + 4 + 4 = 28 bytes.
void CJOIElement::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_nodes.size());
        for (std::uint32_t node : m_nodes)
            ar << node;
        ar << static_cast<std::int32_t>(m_attribute) << static_cast<std::int32_t>(-1);
        return;
    }
    std::int32_t n = 0;
    ar >> n;
    // Zero nodes are accepted. A negative count must be refused before the unsigned cast in the
    // size check.
    if (n < 0)
        ar.ThrowError(CArchiveException::badIndex, "element with " + std::to_string(n) + " nodes");
    // The indexes, the attribute and the reserved int must all be there before we allocate.
    ar.CheckAvailable(4ull * static_cast<std::uint64_t>(n) + 8, "an element");
    m_nodes.assign(static_cast<std::size_t>(n), 0);
    for (std::uint32_t& node : m_nodes)
        ar >> node;
    std::int32_t attribute = 0, reserved = 0;
    // The reserved int is read and dropped. Without reading it, whatever follows the element would
    // start 4 bytes too early.
    ar >> attribute >> reserved;
    m_attribute = attribute;
}

void CJOIObject::Serialize(CArchive& ar)
{
    m_elements.Serialize(ar);
}

int CANOFile::Load(const std::filesystem::path& aPath)
{
    return loadBodies(m_bodies, aPath);
}

void CANOFile::Save(const std::filesystem::path& aPath) const
{
    saveBodies(m_bodies, aPath);
}

int CJOIFile::Load(const std::filesystem::path& aPath)
{
    return loadBodies(m_bodies, aPath);
}

void CJOIFile::Save(const std::filesystem::path& aPath) const
{
    saveBodies(m_bodies, aPath);
}

std::string CheckMeshFiles(const CANOFile& aNodes, const CJOIFile& aElements)
{
    // Equal body counts are settled first, because the loop uses one body index for both files.
    if (aNodes.GetBodyCount() != aElements.GetBodyCount())
        return "the node file has " + std::to_string(aNodes.GetBodyCount()) + " bodies, the element file " +
               std::to_string(aElements.GetBodyCount());
    for (int b = 0; b < aElements.GetBodyCount(); ++b)
    {
        const CJOIObject& body = aElements.GetBody(b);
        const auto        nodeCount = static_cast<std::uint32_t>(aNodes.GetBody(b).GetNodeCount());
        for (int e = 0; e < body.GetElementCount(); ++e)
        {
            const CJOIElement& element = body.GetElement(e);
            for (int j = 0; j < element.GetNodeCount(); ++j)
                if (element.GetNodeIndex(j) >= nodeCount)
                    return "element " + std::to_string(e) + " of body " + std::to_string(b) + " refers to node " +
                           std::to_string(element.GetNodeIndex(j)) + " of " + std::to_string(nodeCount);
        }
    }
    return {};
}

// The conditions are tested against one body's elements. An empty set of conditions passes.
std::string CheckEdgeConditions(const CEdgeObjectConditions& aConditions, const CJOIObject& aElements)
{
    for (int i = 0; i < aConditions.GetConditionCount(); ++i)
    {
        const CEdgeCondition& c = aConditions.GetCondition(i);
        // This range test must come before the element is fetched to count its edges.
        if (c.m_elementIndex < 0 || c.m_elementIndex >= aElements.GetElementCount())
            return "edge condition " + std::to_string(i) + " names element " + std::to_string(c.m_elementIndex) +
                   " of " + std::to_string(aElements.GetElementCount());
        const int edges = edgeCountOf(aElements.GetElement(c.m_elementIndex).GetNodeCount());
        // Local edges are 0-based: an element of 6 nodes has 3 edges, so 0 to 2 pass and 3 is
        // reported.
        if (c.m_localEdgeIndex < 0 || c.m_localEdgeIndex >= edges)
            return "edge condition " + std::to_string(i) + " names edge " + std::to_string(c.m_localEdgeIndex) +
                   " of an element with " + std::to_string(edges) + " edges";
    }
    return {};
}
} // namespace FileLib
