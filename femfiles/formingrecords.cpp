/*
 * Moves the results of forming runs between memory and an archive, one class per kind of result. A
 * step record or value-point set hands its body array to the archive, and each body then runs its
 * own Serialize, which handles a fixed header followed by raw arrays. One method serves both
 * directions, so the write and read branches must keep the same fields in the same order. The
 * shared helpers size arrays from counts while loading but write whole vectors while storing, so
 * header counts must agree with the vectors before a save.
 */
#include "femfiles/formingrecords.h"

#include "platform/archive.h"

#include <limits>

namespace FileLib
{
// Per-body classes are registered with schema 1, step records and value points with 0. No
// Serialize below branches on a version, so each class knows a single layout, and a changed field
// order would make existing files unreadable.
KX_IMPLEMENT_ABSTRACT(CBodyRecord, CObject)
KX_IMPLEMENT_SERIAL(CBodyNodes, CBodyRecord, "CBodyNodes", 1)
KX_IMPLEMENT_SERIAL(CBodyVelocity, CBodyRecord, "CBodyVelocity", 1)
KX_IMPLEMENT_SERIAL(CBodyMove, CBodyRecord, "CBodyMove", 1)
KX_IMPLEMENT_SERIAL(CBodyElements, CBodyRecord, "CBodyElements", 1)
KX_IMPLEMENT_SERIAL(CBodyOutline, CBodyRecord, "CBodyOutline", 1)
KX_IMPLEMENT_SERIAL(CBodyStrains, CBodyRecord, "CBodyStrains", 1)
KX_IMPLEMENT_SERIAL(CBodyStress, CBodyRecord, "CBodyStress", 1)
KX_IMPLEMENT_SERIAL(CBodyMainStress, CBodyRecord, "CBodyMainStress", 1)
KX_IMPLEMENT_SERIAL(CBodyTemperature, CBodyRecord, "CBodyTemperature", 1)
KX_IMPLEMENT_SERIAL(CBodyVelocityStrain, CBodyRecord, "CBodyVelocityStrain", 1)
KX_IMPLEMENT_SERIAL(CBodyPower, CBodyRecord, "CBodyPower", 1)
KX_IMPLEMENT_SERIAL(CBodyGrid, CBodyRecord, "CBodyGrid", 1)
KX_IMPLEMENT_SERIAL(CBodySurfaceStress, CBodyRecord, "CBodySurfaceStress", 1)
KX_IMPLEMENT_SERIAL(CBodyEnergy, CBodyRecord, "CBodyEnergy", 1)
KX_IMPLEMENT_SERIAL(CBodyForce, CBodyRecord, "CBodyForce", 1)
KX_IMPLEMENT_SERIAL(CBodyArc, CBodyRecord, "CBodyArc", 1)

KX_IMPLEMENT_ABSTRACT(CStepRecord, CObject)
KX_IMPLEMENT_SERIAL(CNodes, CStepRecord, "CNodes", 0)
KX_IMPLEMENT_SERIAL(CElements, CStepRecord, "CElements", 0)
KX_IMPLEMENT_SERIAL(COutline, CStepRecord, "COutline", 0)
KX_IMPLEMENT_SERIAL(CVelocity, CStepRecord, "CVelocity", 0)
KX_IMPLEMENT_SERIAL(CStrains, CStepRecord, "CStrains", 0)
KX_IMPLEMENT_SERIAL(CStress, CStepRecord, "CStress", 0)
KX_IMPLEMENT_SERIAL(CMainStress, CStepRecord, "CMainStress", 0)
KX_IMPLEMENT_SERIAL(CVelocityStrain, CStepRecord, "CVelocityStrain", 0)
KX_IMPLEMENT_SERIAL(CTemperature, CStepRecord, "CTemperature", 0)
KX_IMPLEMENT_SERIAL(CPower, CStepRecord, "CPower", 0)
KX_IMPLEMENT_SERIAL(CGrid, CStepRecord, "CGrid", 0)
KX_IMPLEMENT_SERIAL(CMove, CStepRecord, "CMove", 0)
KX_IMPLEMENT_SERIAL(CSurfaceStress, CStepRecord, "CSurfaceStress", 0)

KX_IMPLEMENT_SERIAL(CValuePoint, CObject, "CValuePoint", 0)
KX_IMPLEMENT_SERIAL(CBodyValuePoints, CObject, "CBodyValuePoints", 0)
KX_IMPLEMENT_SERIAL(CValuePoints, CObject, "CValuePoints", 0)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CStartNodeCondition, CObject, "CStartNodeCondition", 1)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CObjectStartNodeConditions, CObject, "CObjectStartNodeConditions", 1)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CLapPoint, CObject, "CLapPoint", 1)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CLap, CObject, "CLap", 1)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CObjectOutsideEdges, CObject, "CObjectOutsideEdges", 1)

namespace
{
/// A count read from the file: negative ones are refused.
std::int32_t checkedCount(CArchive& ar, std::int32_t aCount, const char* aWhat)
{
    // Zero passes, since an empty array is legal. A negative count must stop here, because the
    // later cast to size_t would turn it into a huge size.
    if (aCount < 0)
        ar.ThrowError(CArchiveException::badIndex, std::string(aWhat) + " count " + std::to_string(aCount));
    return aCount;
}

/// aColumns columns of aCount values each, checked against the bytes left before allocating.
template <class T>
void serializeColumns(CArchive& ar, std::vector<std::vector<T>>& aColumns, std::int64_t aColumnCount, std::int64_t aCount,
                      const char* aWhat)
{
    // Storing ignores both count arguments and writes whatever the vectors hold. The caller has
    // already written the counts, so the vectors must match them.
    if (ar.IsStoring())
    {
        for (const auto& column : aColumns)
            ar.Write(column.data(), column.size() * sizeof(T));
        return;
    }
    // The product is formed in 64 bits. Where the file supplies both counts the items are 4 bytes
    // wide, and even 2147483647 × 2147483647 × 4 still fits in an unsigned 64-bit value.
    ar.CheckAvailable(static_cast<std::uint64_t>(aColumnCount) * static_cast<std::uint64_t>(aCount) * sizeof(T), aWhat);
    aColumns.assign(static_cast<std::size_t>(aColumnCount), {});
    for (auto& column : aColumns)
    {
        // Columns lie one after another in the file, all values of the first and then all of the
        // second, so each can be read in one block.
        column.resize(static_cast<std::size_t>(aCount));
        ar.Read(column.data(), column.size() * sizeof(T));
    }
}

// Like serializeColumns for a single array: aCount matters only while loading, and the vector's
// old contents are replaced.
template <class T> void serializeValues(CArchive& ar, std::vector<T>& aValues, std::int64_t aCount, const char* aWhat)
{
    if (ar.IsStoring())
    {
        ar.Write(aValues.data(), aValues.size() * sizeof(T));
        return;
    }
    ar.CheckAvailable(static_cast<std::uint64_t>(aCount) * sizeof(T), aWhat);
    aValues.resize(static_cast<std::size_t>(aCount));
    ar.Read(aValues.data(), aValues.size() * sizeof(T));
}

/// Stored count of a vector the object holds (storing), as int32.
template <class V> std::int32_t sizeOf(const V& aValues)
{
    // Counts are int32 in the file, so a vector must not hold more than 2147483647 items.
    return static_cast<std::int32_t>(aValues.size());
}
} // namespace

// --- per-body objects ---------------------------------------------------------------------

void CBodyVectorColumns::Clear()
{
    m_count = 0;
    // Only CBodyNodes asks for this reset; CBodyVelocity and CBodyMove keep their previous value
    // until a load overwrites it.
    if (m_clearResetsSecond)
        m_second = -1;
    m_columns.clear();
    m_block.clear();
}

// The columns and the block follow the header even when N is 0. CBodyNodes with N = 10 takes 16
// header bytes, 3 × 10 × 8 = 240 for the columns and 6 × 8 = 48 for the block, 304 in all.
void CBodyVectorColumns::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_count << m_second << static_cast<std::int32_t>(m_components) << m_fourth;
        serializeColumns(ar, m_columns, m_components, m_count, "node columns");
        serializeValues(ar, m_block, m_blockSize, "a block");
        return;
    }
    Clear();
    std::int32_t components = 0;
    ar >> m_count >> m_second >> components >> m_fourth;
    checkedCount(ar, m_count, "node");
    // The component count is fixed by the constructor and never taken from the file. A CBodyMove,
    // built for 2, refuses a stored 3, because reading on would take column data for the block.
    if (components != m_components)
        ar.ThrowError(CArchiveException::badClass, std::string(GetRuntimeClass()->m_name) + " with " +
                                                       std::to_string(components) + " components");
    // With N = 0 this still creates the full number of empty columns, so GetColumn keeps working
    // on an empty body.
    serializeColumns(ar, m_columns, m_components, m_count, "node columns");
    serializeValues(ar, m_block, m_blockSize, "a block");
}

void CBodyElements::Clear()
{
    m_count = 0;
    m_nodes.clear();
    m_extra.clear();
}

// With 100 elements of 4 nodes the index columns take 4 × 100 × 4 = 1600 bytes and the two further
// columns 800.
void CBodyElements::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Clear();
        ar >> m_count >> m_nodesPerElement >> m_third >> m_fourth;
        checkedCount(ar, m_count, "element");
        // Nodes per element becomes the number of columns to allocate, so it needs the same check
        // as the element count.
        checkedCount(ar, m_nodesPerElement, "element node");
    }
    else
        ar << m_count << m_nodesPerElement << m_third << m_fourth;
    // An empty body ends after its header. Loading has already refused negative counts, so
    // comparing with zero is enough there.
    if (m_count != 0)
    {
        serializeColumns(ar, m_nodes, m_nodesPerElement, m_count, "element nodes");
        serializeColumns(ar, m_extra, 2, m_count, "element columns");
    }
}

void CBodyOutline::Clear()
{
    m_count = 0;
    m_columns.clear();
    m_extra.clear();
}

// Only the column count is checked for sign. An item count below 1 is kept as read and means that
// no columns follow.
void CBodyOutline::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Clear();
        ar >> m_count >> m_columnCount >> m_header[0] >> m_header[1] >> m_header[2] >> m_header[3];
        checkedCount(ar, m_columnCount, "outline column");
    }
    else
        ar << m_count << m_columnCount << m_header[0] << m_header[1] << m_header[2] << m_header[3];
    if (m_count >= 1)
    {
        serializeColumns(ar, m_columns, m_columnCount, m_count, "outline columns");
        serializeColumns(ar, m_extra, 4, m_count, "outline columns");
    }
}

void CBodyTensorColumns::Clear()
{
    m_count = 0;
    m_columns.clear();
    m_block.clear();
}

// The block stands outside the count test, so it is present even for an empty body. CBodyStrains
// with N = 0 takes 12 header bytes plus 14 × 8 = 112, or 124.
void CBodyTensorColumns::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Clear();
        ar >> m_count >> m_second >> m_third;
    }
    else
        ar << m_count << m_second << m_third;
    if (m_count > 0)
        serializeColumns(ar, m_columns, m_columnCount, m_count, "tensor columns");
    serializeValues(ar, m_block, m_blockSize, "a block");
}

void CBodyScalarColumn::Clear()
{
    m_count = 0;
    // The empty range is inverted, largest below smallest, so a running maximum and minimum can
    // start from it. Loading replaces both with the stored values.
    m_largest = -1e100;
    m_smallest = 1e100;
    m_values.clear();
}

// The range is part of the header and is stored even when no values follow. It is taken as
// written, not recomputed from the column.
void CBodyScalarColumn::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Clear();
        ar >> m_count >> m_second >> m_third >> m_largest >> m_smallest;
    }
    else
        ar << m_count << m_second << m_third << m_largest << m_smallest;
    if (m_count > 0)
        serializeValues(ar, m_values, m_count, "node values");
}

void CBodyPower::Clear()
{
    m_count = 0;
    // lowest() is the most negative double; min() would be the smallest positive normal one and
    // would not work as a lower limit.
    const double lowest = std::numeric_limits<double>::lowest(), highest = std::numeric_limits<double>::max();
    m_range[0] = lowest;
    m_range[1] = highest;
    m_range[2] = lowest;
    m_range[3] = highest;
    m_columns.clear();
    m_edges.clear();
    m_macroEdges.clear();
}

void CBodyPower::Serialize(CArchive& ar)
{
    // Edges and conditions are copied as raw memory, so struct layout is file layout: 4 × 4 + 2 ×
    // 8 = 32 bytes and 2 × 4 + 8 = 16, without padding. Adding or reordering a member changes the
    // format.
    static_assert(sizeof(SPowerEdge) == 32 && sizeof(SPowerMacroEdge) == 16, "the file's item sizes");
    // The sizes are taken up front for storing; when loading, the header overwrites both.
    std::int32_t macroCount = sizeOf(m_macroEdges), edgeCount = sizeOf(m_edges);
    if (ar.IsLoading())
    {
        Clear();
        ar >> m_count >> m_second >> m_third >> m_range[0] >> m_range[1] >> m_range[2] >> m_range[3] >> macroCount >>
            edgeCount;
    }
    else
        ar << m_count << m_second << m_third << m_range[0] << m_range[1] << m_range[2] << m_range[3] << macroCount
           << edgeCount;
    if (m_count > 0)
        serializeColumns(ar, m_columns, 2, m_count, "power columns");
    // The header names the macro-edge count first, but the edge data comes first. Counts of zero
    // or less mean that the array is absent.
    if (edgeCount > 0)
        serializeValues(ar, m_edges, edgeCount, "power edges");
    if (macroCount > 0)
        serializeValues(ar, m_macroEdges, macroCount, "macro-edge conditions");
}

void CBodyGrid::Clear()
{
    m_count = 0;
    m_columns.clear();
    m_flags.clear();
    m_listsA.clear();
    m_listsB.clear();
}

// After the header and the per-node columns come the A lengths, the A lists, then the B lengths
// and the B lists. Two A lists of 2 and 3 items take 8 bytes of lengths and 20 of items.
void CBodyGrid::Serialize(CArchive& ar)
{
    std::int32_t r = sizeOf(m_listsA), s = sizeOf(m_listsB);
    if (ar.IsLoading())
    {
        Clear();
        ar >> m_count >> m_header[0] >> m_header[1] >> m_header[2] >> m_header[3] >> r >> s;
        checkedCount(ar, r, "grid list");
        checkedCount(ar, s, "grid list");
    }
    else
        ar << m_count << m_header[0] << m_header[1] << m_header[2] << m_header[3] << r << s;
    if (m_count > 0)
    {
        serializeColumns(ar, m_columns, 2, m_count, "grid columns");
        serializeValues(ar, m_flags, m_count, "grid column");
    }
    for (auto* lists : {&m_listsA, &m_listsB})
    {
        const std::int32_t       count = lists == &m_listsA ? r : s;
        std::vector<std::int32_t> lengths;
        // Storing derives the lengths from the lists themselves; loading leaves the vector empty
        // for the next call to fill.
        if (ar.IsStoring())
            for (const auto& list : *lists)
                lengths.push_back(sizeOf(list));
        serializeValues(ar, lengths, count, "grid lengths");
        // Resizing waits until the lengths have been read, so the list count has already been held
        // against the bytes left.
        if (ar.IsLoading())
            lists->resize(static_cast<std::size_t>(count));
        // Each stored length is checked for sign before it sizes its list; a length of 0 gives an
        // empty list.
        for (std::size_t k = 0; k < lengths.size(); ++k)
            serializeValues(ar, (*lists)[k], checkedCount(ar, lengths[k], "grid list item"), "a grid list");
    }
}

void CBodySurfaceStress::Clear()
{
    m_count = 0;
    m_columns.clear();
    m_flags.clear();
    m_block.clear();
}

void CBodySurfaceStress::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Clear();
        ar >> m_count >> m_second >> m_third;
    }
    else
        ar << m_count << m_second << m_third;
    if (m_count > 0)
    {
        serializeColumns(ar, m_columns, 4, m_count, "surface stress columns");
        serializeValues(ar, m_flags, m_count, "surface stress column");
    }
    // The 8 doubles follow for an empty body too, so this call must stay outside the count test.
    serializeValues(ar, m_block, 8, "a block");
}

void CBodyEnergy::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_title << m_unit << m_value << m_largest << m_smallest;
    else
        ar >> m_title >> m_unit >> m_value >> m_largest >> m_smallest;
}

// Each entry is its name, one count n, then n doubles for each of its two lists. The single count
// comes from the first list, so the second must be equally long when storing.
void CBodyForce::Serialize(CArchive& ar)
{
    std::int32_t count = sizeOf(m_entries);
    if (ar.IsStoring())
    {
        ar << m_title << m_unit << m_value << m_largest << m_smallest << count;
        for (const SEntry& e : m_entries)
        {
            ar << e.name << sizeOf(e.first);
            ar.Write(e.first.data(), e.first.size() * sizeof(double));
            ar.Write(e.second.data(), e.second.size() * sizeof(double));
        }
        return;
    }
    ar >> m_title >> m_unit >> m_value >> m_largest >> m_smallest >> count;
    checkedCount(ar, count, "force entry");
    // This class has no Clear of its own, so old entries are dropped here before the new ones are
    // sized.
    m_entries.clear();
    // Each entry holds at least its text length byte and its count.
    ar.CheckAvailable(static_cast<std::uint64_t>(count) * 5, "force entries");
    m_entries.resize(static_cast<std::size_t>(count));
    for (SEntry& e : m_entries)
    {
        std::int32_t n = 0;
        ar >> e.name >> n;
        checkedCount(ar, n, "force value");
        serializeValues(ar, e.first, n, "force values");
        serializeValues(ar, e.second, n, "force values");
    }
}

void CBodyArc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_largest << m_smallest;
    else
        ar >> m_largest >> m_smallest;
}

// --- step records -------------------------------------------------------------------------

void CStepRecord::Serialize(CArchive& ar)
{
    // The header precedes the body array here, the reverse of CValuePoints. Loading clears first,
    // so bodies from an earlier load do not remain.
    if (ar.IsStoring())
        ar << m_step << m_time << m_second;
    else
    {
        Clear();
        ar >> m_step >> m_time >> m_second;
    }
    m_bodies.Serialize(ar);
}

// --- value points -------------------------------------------------------------------------

void CValuePoint::Serialize(CArchive& ar)
{
    // The value sits between the two arrays in the file although it is declared after them. A
    // point takes 4 + (8 + 1 + 19) × 8 = 228 bytes.
    if (ar.IsStoring())
    {
        ar << m_index;
        ar.Write(m_before, sizeof m_before);
        ar << m_value;
        ar.Write(m_after, sizeof m_after);
        return;
    }
    ar >> m_index;
    ar.Read(m_before, sizeof m_before);
    ar >> m_value;
    ar.Read(m_after, sizeof m_after);
}

void CValuePoints::Serialize(CArchive& ar)
{
    // The bodies come before the step and times, so the header values are known only after the
    // whole array has been read.
    m_bodies.Serialize(ar);
    if (ar.IsStoring())
        ar << m_step << m_time << m_second;
    else
        ar >> m_step >> m_time >> m_second;
}

// --- other archive classes ----------------------------------------------------------------

void CStartNodeCondition::Serialize(CArchive& ar)
{
    // The array has a fixed length and no count in front: 9 × 8 = 72 bytes.
    if (ar.IsStoring())
        ar.Write(m_values, sizeof m_values);
    else
        ar.Read(m_values, sizeof m_values);
}

void CLapPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_index << m_first << m_second;
    else
        ar >> m_index >> m_first >> m_second;
}

void CLap::Serialize(CArchive& ar)
{
    // The points come first and the int last, in both directions.
    m_points.Serialize(ar);
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void CObjectOutsideEdges::Serialize(CArchive& ar)
{
    m_laps.Serialize(ar);
    if (ar.IsStoring())
    {
        ar << sizeOf(m_list);
        ar.Write(m_list.data(), m_list.size() * sizeof(std::uint32_t));
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    // serializeValues replaces its target, so the loaded items go to a separate vector and are
    // then appended. A list holding 3 items that loads 2 ends with 5; loading twice into one
    // object therefore doubles the file's items.
    std::vector<std::uint32_t> more;
    serializeValues(ar, more, checkedCount(ar, count, "edge list"), "the edge list");
    m_list.insert(m_list.end(), more.begin(), more.end());
}
} // namespace FileLib
