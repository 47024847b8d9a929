// Result records of forming runs: the step records that the record files hold (one per stored
// step, each with one per-body object per body), the value points at the monitoring points,
// and the smaller archive classes the forming program writes beside them.
//
// Every class stores exactly what it loads. Per-body objects check each count against the
// bytes left before they allocate; the step records' body arrays accept only per-body classes.
#pragma once

#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/object.h"

#include <cstdint>
#include <vector>

namespace FileLib
{
/// Base of the per-body objects of the step records (schema 1, a stored schema other than 1
/// fails the archive).
class CBodyRecord : public CObject
{
    KX_DECLARE_RUNTIME(CBodyRecord)

public:
    /// Frees the arrays and resets the header.
    virtual void Clear() {}
};

/// Nodal vectors of a body: CBodyNodes (coordinates), CBodyVelocity and CBodyMove. The header
/// is N, an int, the component count C and an int; then C columns of N doubles and a block.
/// A stored C other than the class's own count is refused (the object holds exactly that many).
class CBodyVectorColumns : public CBodyRecord
{
public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    int                              GetCount() const { return m_count; }
    const std::vector<double>&       GetColumn(int aComponent) const { return m_columns.at(static_cast<std::size_t>(aComponent)); }

    std::int32_t                     m_count = 0;
    std::int32_t                     m_second = -1;
    std::int32_t                     m_fourth = 0;
    std::vector<std::vector<double>> m_columns;  ///< components × N
    std::vector<double>              m_block;

protected:
    CBodyVectorColumns(int aComponents, int aBlock, bool aClearResetsSecond)
        : m_components(aComponents), m_blockSize(aBlock), m_clearResetsSecond(aClearResetsSecond) {}

private:
    int  m_components;
    int  m_blockSize;
    bool m_clearResetsSecond;
};

class CBodyNodes : public CBodyVectorColumns
{
    KX_DECLARE_RUNTIME(CBodyNodes)
public:
    CBodyNodes() : CBodyVectorColumns(3, 6, true) {}
};

class CBodyVelocity : public CBodyVectorColumns
{
    KX_DECLARE_RUNTIME(CBodyVelocity)
public:
    CBodyVelocity() : CBodyVectorColumns(3, 6, false) {}
};

class CBodyMove : public CBodyVectorColumns
{
    KX_DECLARE_RUNTIME(CBodyMove)
public:
    CBodyMove() : CBodyVectorColumns(2, 4, false) {}
};

/// Elements of a body: E, nodes per element C, two ints; when E is not 0, C columns of E node
/// indexes (0-based) and two more columns of E ints.
class CBodyElements : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodyElements)

public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    std::int32_t                           m_count = 0;
    std::int32_t                           m_nodesPerElement = 0;
    std::int32_t                           m_third = 0;
    std::int32_t                           m_fourth = 0;
    std::vector<std::vector<std::int32_t>> m_nodes;  ///< C × E
    std::vector<std::vector<std::int32_t>> m_extra;  ///< 2 × E
};

/// Outline items of a body: M, C, four ints; when M ≥ 1, C columns and 4 more of M ints.
class CBodyOutline : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodyOutline)

public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    std::int32_t                           m_count = 0;
    std::int32_t                           m_columnCount = 0;
    std::int32_t                           m_header[4] = {0, 0, 0, 0};
    std::vector<std::vector<std::int32_t>> m_columns;
    std::vector<std::vector<std::int32_t>> m_extra;
};

/// Tensor fields of a body (CBodyStrains, CBodyStress, CBodyMainStress): N and two ints; when
/// N > 0 a fixed number of columns of N doubles; then a block of doubles.
class CBodyTensorColumns : public CBodyRecord
{
public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    std::int32_t                     m_count = 0;
    std::int32_t                     m_second = 0;
    std::int32_t                     m_third = 0;
    std::vector<std::vector<double>> m_columns;
    std::vector<double>              m_block;

protected:
    CBodyTensorColumns(int aColumns, int aBlock) : m_columnCount(aColumns), m_blockSize(aBlock) {}

private:
    int m_columnCount;
    int m_blockSize;
};

class CBodyStrains : public CBodyTensorColumns
{
    KX_DECLARE_RUNTIME(CBodyStrains)
public:
    CBodyStrains() : CBodyTensorColumns(7, 14) {}
};

class CBodyStress : public CBodyTensorColumns
{
    KX_DECLARE_RUNTIME(CBodyStress)
public:
    CBodyStress() : CBodyTensorColumns(8, 16) {}
};

class CBodyMainStress : public CBodyTensorColumns
{
    KX_DECLARE_RUNTIME(CBodyMainStress)
public:
    CBodyMainStress() : CBodyTensorColumns(12, 6) {}
};

/// One scalar per node (CBodyTemperature, CBodyVelocityStrain): N, two ints, the largest and
/// the smallest value; when N > 0, N doubles.
class CBodyScalarColumn : public CBodyRecord
{
public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    /// The column, or null when the body offers none (its third header int is -1).
    const std::vector<double>* GetValues() const { return m_third == -1 ? nullptr : &m_values; }

    std::int32_t        m_count = 0;
    std::int32_t        m_second = 0;
    std::int32_t        m_third = 0;
    double              m_largest = -1e100;
    double              m_smallest = 1e100;
    std::vector<double> m_values;
};

class CBodyTemperature : public CBodyScalarColumn
{
    KX_DECLARE_RUNTIME(CBodyTemperature)
};

class CBodyVelocityStrain : public CBodyScalarColumn
{
    KX_DECLARE_RUNTIME(CBodyVelocityStrain)
};

/// One surface edge of the thermal balance (32 bytes in the file).
struct SPowerEdge
{
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    double       e = 0.0, f = 0.0;
};

/// One macro-edge condition of the thermal balance (16 bytes in the file).
struct SPowerMacroEdge
{
    std::int32_t medium = 0;
    std::int32_t unused = 0;
    double       value = 0.0;
};

/// Thermal balance of a body: N, two ints, four doubles, P, Q; when N > 0 two columns of N
/// doubles; Q edges; P macro-edge conditions.
class CBodyPower : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodyPower)

public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    std::int32_t                     m_count = 0;
    std::int32_t                     m_second = 0;
    std::int32_t                     m_third = 0;
    double                           m_range[4];
    std::vector<std::vector<double>> m_columns;  ///< 2 × N
    std::vector<SPowerEdge>          m_edges;
    std::vector<SPowerMacroEdge>     m_macroEdges;

    CBodyPower() { Clear(); }
};

/// Grid of a body: N, four ints, R, S; when N > 0 two columns of N doubles and one of N ints;
/// R and S lengths; then R and S lists of those lengths.
class CBodyGrid : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodyGrid)

public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    std::int32_t                           m_count = 0;
    std::int32_t                           m_header[4] = {0, 0, 0, 0};
    std::vector<std::vector<double>>       m_columns;  ///< 2 × N
    std::vector<std::int32_t>              m_flags;    ///< N
    std::vector<std::vector<std::int32_t>> m_listsA;   ///< R lists
    std::vector<std::vector<std::int32_t>> m_listsB;   ///< S lists
};

/// Surface stresses: N, two ints; when N > 0 four columns of N doubles and one of N ints;
/// then a block of 8 doubles.
class CBodySurfaceStress : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodySurfaceStress)

public:
    void Serialize(CArchive& ar) override;
    void Clear() override;

    std::int32_t                     m_count = 0;
    std::int32_t                     m_second = 0;
    std::int32_t                     m_third = 0;
    std::vector<std::vector<double>> m_columns;  ///< 4 × N
    std::vector<std::int32_t>        m_flags;
    std::vector<double>              m_block;
};

/// Named quantities of a body over the run (CBodyEnergy, CBodyForce, CBodyArc): read field by
/// field, without a clear of their own.
class CBodyEnergy : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodyEnergy)

public:
    void Serialize(CArchive& ar) override;

    CString      m_title;
    CString      m_unit;
    std::int32_t m_value = 0;
    double       m_largest = -1e100;
    double       m_smallest = 1e100;
};

class CBodyForce : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodyForce)

public:
    void Serialize(CArchive& ar) override;

    struct SEntry
    {
        CString             name;
        std::vector<double> first;
        std::vector<double> second;
    };

    CString             m_title;
    CString             m_unit;
    std::int32_t        m_value = 0;
    double              m_largest = -1e100;
    double              m_smallest = 1e100;
    std::vector<SEntry> m_entries;
};

class CBodyArc : public CBodyRecord
{
    KX_DECLARE_RUNTIME(CBodyArc)

public:
    void Serialize(CArchive& ar) override;

    double m_largest = -1e100;
    double m_smallest = 1e100;
};

/// Base of the thirteen step records: step number, time, a second value, one per-body object
/// per body. Record body: int32 step, double time, double second, the body array.
class CStepRecord : public CObject
{
    KX_DECLARE_RUNTIME(CStepRecord)

public:
    void Serialize(CArchive& ar) override;
    /// Deletes every body.
    void Clear() { m_bodies.RemoveAll(); }

    int          GetStep() const { return m_step; }
    double       GetTime() const { return m_time; }
    int          GetBodyCount() const { return m_bodies.GetSize(); }
    /// Body i; an index outside raises CInvalidArgException.
    CBodyRecord& GetBody(int aIndex) const { return *m_bodies.GetAt(aIndex); }

    std::int32_t                m_step = 0;
    double                      m_time = 0.0;
    double                      m_second = 0.0;
    CTypedPtrArray<CBodyRecord> m_bodies;
};

#define KX_STEP_RECORD(Name)                                                                       \
    class Name : public CStepRecord                                                                \
    {                                                                                              \
        KX_DECLARE_RUNTIME(Name)                                                                   \
    };
KX_STEP_RECORD(CNodes)
KX_STEP_RECORD(CElements)
KX_STEP_RECORD(COutline)
KX_STEP_RECORD(CVelocity)
KX_STEP_RECORD(CStrains)
KX_STEP_RECORD(CStress)
KX_STEP_RECORD(CMainStress)
KX_STEP_RECORD(CVelocityStrain)
KX_STEP_RECORD(CTemperature)
KX_STEP_RECORD(CPower)
KX_STEP_RECORD(CGrid)
KX_STEP_RECORD(CMove)
KX_STEP_RECORD(CSurfaceStress)
#undef KX_STEP_RECORD

/// The values at one monitoring point: an index and 28 doubles. File order: int32 index, eight
/// doubles, the point's value, then nineteen more.
class CValuePoint : public CObject
{
    KX_DECLARE_RUNTIME(CValuePoint)

public:
    void   Serialize(CArchive& ar) override;
    double GetValue() const { return m_value; }

    std::int32_t m_index = -1;
    double       m_before[8] = {};
    double       m_after[19] = {};
    double       m_value = 0.0;  ///< the ninth double of the file
};

/// The value points of one body.
class CBodyValuePoints : public CObject
{
    KX_DECLARE_RUNTIME(CBodyValuePoints)

public:
    void Serialize(CArchive& ar) override { m_points.Serialize(ar); }

    CTypedPtrArray<CValuePoint> m_points;
};

/// The value points of one stored step. Record body: the body array, then int32 step, double
/// time, double second.
class CValuePoints : public CObject
{
    KX_DECLARE_RUNTIME(CValuePoints)

public:
    void Serialize(CArchive& ar) override;

    double                  GetTime() const { return m_time; }
    int                     GetBodyCount() const { return m_bodies.GetSize(); }
    const CBodyValuePoints& GetBody(int aIndex) const { return *m_bodies.GetAt(aIndex); }

    CTypedPtrArray<CBodyValuePoints> m_bodies;
    std::int32_t                     m_step = 0;
    double                           m_time = 0.0;
    double                           m_second = 0.0;
};

/// Nine doubles of a node's start condition.
class CStartNodeCondition : public CObject
{
    KX_DECLARE_RUNTIME(CStartNodeCondition)

public:
    void   Serialize(CArchive& ar) override;
    double m_values[9] = {};
};

class CObjectStartNodeConditions : public CObject
{
    KX_DECLARE_RUNTIME(CObjectStartNodeConditions)

public:
    void Serialize(CArchive& ar) override { m_conditions.Serialize(ar); }

    CTypedPtrArray<CStartNodeCondition> m_conditions;
};

class CLapPoint : public CObject
{
    KX_DECLARE_RUNTIME(CLapPoint)

public:
    void Serialize(CArchive& ar) override;

    std::int32_t m_index = 0;
    double       m_first = 0.0;
    double       m_second = 0.0;
};

class CLap : public CObject
{
    KX_DECLARE_RUNTIME(CLap)

public:
    void Serialize(CArchive& ar) override;

    CTypedPtrArray<CLapPoint> m_points;
    std::int32_t              m_value = 0;
};

/// The laps of an object and a list of ints; loading appends to the list.
class CObjectOutsideEdges : public CObject
{
    KX_DECLARE_RUNTIME(CObjectOutsideEdges)

public:
    void Serialize(CArchive& ar) override;

    CTypedPtrArray<CLap>       m_laps;
    std::vector<std::uint32_t> m_list;
};
} // namespace FileLib
