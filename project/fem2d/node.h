// The mesh of a stored 2D calculation: nodes with their temperature histories and
// metallurgical results, and elements as lists of node numbers.
#pragma once

#include "metallurgy/model/metcontext.h"
#include "platform/collections.h"
#include "platform/object.h"

#include <cstdint>

class CArchive;

/// Phase shares of a node after quenching, in percent.
struct SNodeShares
{
    double XF = 0.0;  ///< ferrite
    double XP = 0.0;  ///< pearlite
    double XB = 0.0;  ///< bainite
    double XM = 0.0;  ///< martensite
    double XA = 0.0;  ///< retained austenite
};

/// A node with its temperature history and its results. The history is held as two arrays of
/// one length, historyCount(); every change keeps them the same length.
class C2DNode : public CObject
{
    KX_DECLARE_RUNTIME(C2DNode)

public:
    /// Node 0 at the origin, no history, every result 0.
    C2DNode() = default;
    C2DNode(const C2DNode&) = default;
    C2DNode& operator=(const C2DNode&) = default;

    int historyCount() const { return temperatures.GetSize(); }
    /// Replaces the history; arrays of different lengths raise CInvalidArgException. The nodes
    /// of one calculation share one block of times.
    void SetHistory(CArray<double> aTemperatures, CSharedArray<double> aTimes);
    /// Euclidean distance of the two nodes' (x, y).
    double GetDistance(const C2DNode& aOther) const;

    /// id, x, y, int32 n, n temperatures, n times, then the quench block, the temper block and
    /// the shares. Storing and files from "Kalorix 3.1.5" on: 10 values + 48 spare bytes per
    /// block; "Durenox 2.3" to "Durenox 2.5.3": 9 values (no HSH, which becomes -1) + 48; older
    /// files: 9 values + 16 (HSH keeps its value). Loading checks n against the bytes left
    /// before it allocates.
    void Serialize(CArchive& ar) override;

    std::int32_t    id = 0;  ///< the producer's node number
    double          x = 0.0;
    double          y = 0.0;
    CArray<double>  temperatures;  ///< °C per stored step
    CSharedArray<double> times;    ///< s per stored step; usually the same block for every node
    SMechProperties quench{};      ///< after quenching; -1 in a value = not available
    SMechProperties temper{};      ///< after tempering
    SNodeShares     shares;

protected:
    /// Bytes of the blocks that follow the history in the form aVersion reads.
    static std::uint64_t resultBytes(int aVersion, bool aStoring);
};

/// The node of the current record: two more arrays of one value per stored step, which no
/// calculation fills. A node without them (as imports make them) has both empty.
class C2DNode23 : public C2DNode
{
    KX_DECLARE_RUNTIME(C2DNode23)

public:
    C2DNode23() = default;
    /// Copies everything; a source without the extra arrays gives zero-filled ones.
    C2DNode23(const C2DNode23& aOther);
    C2DNode23& operator=(const C2DNode23& aOther);

    /// True when both extra arrays have one value per stored step.
    bool HasExtras() const { return extraA.GetSize() == historyCount() && extraB.GetSize() == historyCount(); }

    /// The C2DNode layout, n doubles extraA, n doubles extraB (zeros when the node has none).
    /// Files before "Kalorix 3.1.5.1" hold no extraB: it becomes a copy of extraA.
    void Serialize(CArchive& ar) override;

    CArray<double> extraA;
    CArray<double> extraB;

private:
    void copyExtras(const C2DNode23& aOther);
};

/// An element: its number and its nodes as 1-based node numbers (k is entry k-1 of the
/// record's nodes). Loading does not check the numbers against the nodes; whoever follows one
/// checks it (C2DFEMProject25::IsValidNodeNumber).
class C2DElement : public CObject
{
    KX_DECLARE_RUNTIME(C2DElement)

public:
    C2DElement() = default;
    C2DElement(const C2DElement&) = default;
    C2DElement& operator=(const C2DElement&) = default;

    int nodeCount() const { return nodes.GetSize(); }

    /// int32 id, int32 nodeCount, the node numbers as int32.
    void Serialize(CArchive& ar) override;

    std::int32_t          id = 0;
    CArray<std::int32_t>  nodes;  ///< 1-based node numbers; 3, 4, 6 or 8 of them
};

/// Reads an int32 count of elements of aBytesEach bytes and checks it against the bytes left
/// (after aBytesAfter further bytes the caller will read too) before anything is allocated.
std::int32_t ReadCheckedCount(CArchive& ar, std::uint64_t aBytesEach, std::uint64_t aBytesAfter, const char* aWhat);
/// Writes or reads an int32 count followed by that many raw values.
void SerializeCountedInts(CArchive& ar, CArray<std::int32_t>& aValues, const char* aWhat);
