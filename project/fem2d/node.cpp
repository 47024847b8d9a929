#include "project/fem2d/node.h"

#include "metallurgy/model/metalurg.h"
#include "platform/archive.h"
#include "project/records/recordio.h"

#include <cmath>
#include <string>

KX_IMPLEMENT_SERIAL(C2DNode, CObject, "C2DNode", 1)
KX_IMPLEMENT_SERIAL(C2DNode23, C2DNode, "C2DNode23", 3)
KX_IMPLEMENT_SERIAL(C2DElement, CObject, "C2DElement", 1)

namespace
{
// Stored result blocks: ten values and 48 spare bytes now; nine values and 48 spare bytes in
// the 2.3 to 2.5.3 files; nine values and 16 spare bytes before.
constexpr std::size_t kBlock10 = 10 * 8 + 48;
constexpr std::size_t kBlock9Wide = 9 * 8 + 48;
constexpr std::size_t kBlock9 = 9 * 8 + 16;
constexpr std::size_t kSharesBytes = 5 * 8;

void writeBlock10(CArchive& ar, const SMechProperties& aValues)
{
    ar << aValues.HV << aValues.HB << aValues.HRC << aValues.HSH << aValues.Rm << aValues.Re << aValues.KCU
       << aValues.KCV << aValues.TransitionTemp << aValues.A5;
    const std::uint8_t spare[kBlock10 - 80] = {};
    ar.Write(spare, sizeof spare);
}

void readBlock10(CArchive& ar, SMechProperties& aValues)
{
    ar >> aValues.HV >> aValues.HB >> aValues.HRC >> aValues.HSH >> aValues.Rm >> aValues.Re >> aValues.KCU >>
        aValues.KCV >> aValues.TransitionTemp >> aValues.A5;
    ar.Skip(kBlock10 - 80);
}

/// A block of nine values (no HSH); aUpgrade marks HSH as not available.
void readBlock9(CArchive& ar, SMechProperties& aValues, std::size_t aBytes, bool aUpgrade)
{
    SMechProperties9 old{};
    ar >> old.HV >> old.HB >> old.HRC >> old.Rm >> old.Re >> old.KCU >> old.KCV >> old.TransitionTemp >> old.A5;
    ar.Skip(aBytes - 72);
    if (aUpgrade)
        UpgradeMechRecord9(aValues, old);
    else
        CopyMechRecord9(aValues, old);
}

template <class Array> void writeDoubles(CArchive& ar, const Array& aValues)
{
    ar.Write(aValues.GetData(), static_cast<std::size_t>(aValues.GetSize()) * sizeof(double));
}

/// Writes aValues when it holds aCount values, else aCount zeros.
void writeDoublesOrZeros(CArchive& ar, const CArray<double>& aValues, int aCount)
{
    if (aValues.GetSize() == aCount)
        writeDoubles(ar, aValues);
    else
        for (int i = 0; i < aCount; ++i)
            ar << 0.0;
}

void readDoubles(CArchive& ar, CArray<double>& aValues, int aCount)
{
    aValues.SetSize(aCount);
    ar.Read(aValues.GetData(), static_cast<std::size_t>(aCount) * sizeof(double));
}
} // namespace

std::int32_t ReadCheckedCount(CArchive& ar, std::uint64_t aBytesEach, std::uint64_t aBytesAfter, const char* aWhat)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowError(CArchiveException::badIndex, std::string("negative count ") + std::to_string(count) + " of " + aWhat);
    ar.CheckAvailable(static_cast<std::uint64_t>(count) * aBytesEach + aBytesAfter, aWhat);
    return count;
}

void SerializeCountedInts(CArchive& ar, CArray<std::int32_t>& aValues, const char* aWhat)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(aValues.GetSize());
        ar.Write(aValues.GetData(), static_cast<std::size_t>(aValues.GetSize()) * sizeof(std::int32_t));
        return;
    }
    const std::int32_t count = ReadCheckedCount(ar, sizeof(std::int32_t), 0, aWhat);
    aValues.SetSize(count);
    ar.Read(aValues.GetData(), static_cast<std::size_t>(count) * sizeof(std::int32_t));
}

// --- C2DNode -------------------------------------------------------------------------------------

void C2DNode::SetHistory(CArray<double> aTemperatures, CSharedArray<double> aTimes)
{
    if (aTemperatures.GetSize() != aTimes.GetSize())
        throw CInvalidArgException("node history of " + std::to_string(aTemperatures.GetSize()) + " temperatures and " +
                                   std::to_string(aTimes.GetSize()) + " times");
    temperatures = std::move(aTemperatures);
    times = std::move(aTimes);
}

double C2DNode::GetDistance(const C2DNode& aOther) const
{
    return std::hypot(x - aOther.x, y - aOther.y);
}

std::uint64_t C2DNode::resultBytes(int aVersion, bool aStoring)
{
    if (aStoring || (aVersion >= kKalorix_3_1_5 && aVersion <= kKalorix_3_4_0_1))
        return 2 * kBlock10 + kSharesBytes;
    if (aVersion >= kDurenox_2_3 && aVersion <= kDurenox_2_5_3)
        return 2 * kBlock9Wide + kSharesBytes;
    return 2 * kBlock9 + kSharesBytes;
}

void C2DNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << id << x << y << static_cast<std::int32_t>(historyCount());
        writeDoubles(ar, temperatures);
        writeDoubles(ar, times);
        writeBlock10(ar, quench);
        writeBlock10(ar, temper);
        ar << shares.XF << shares.XP << shares.XB << shares.XM << shares.XA;
        return;
    }

    const int version = ar.Context().FileVersionIndex;
    ar >> id >> x >> y;
    const std::int32_t n = ReadCheckedCount(ar, 2 * sizeof(double), resultBytes(version, false), "a node history");
    readDoubles(ar, temperatures, n);
    CArray<double> stepTimes;
    readDoubles(ar, stepTimes, n);
    times = std::move(stepTimes);
    if (IsVersionIn(ar, kKalorix_3_1_5, kKalorix_3_4_0_1))
    {
        readBlock10(ar, quench);
        readBlock10(ar, temper);
    }
    else
    {
        const bool        wide = IsVersionIn(ar, kDurenox_2_3, kDurenox_2_5_3);
        const std::size_t bytes = wide ? kBlock9Wide : kBlock9;
        readBlock9(ar, quench, bytes, wide);
        readBlock9(ar, temper, bytes, wide);
    }
    ar >> shares.XF >> shares.XP >> shares.XB >> shares.XM >> shares.XA;
}

// --- C2DNode23 -----------------------------------------------------------------------------------

C2DNode23::C2DNode23(const C2DNode23& aOther) : C2DNode(aOther)
{
    copyExtras(aOther);
}

C2DNode23& C2DNode23::operator=(const C2DNode23& aOther)
{
    if (this != &aOther)
    {
        C2DNode::operator=(aOther);
        copyExtras(aOther);
    }
    return *this;
}

void C2DNode23::copyExtras(const C2DNode23& aOther)
{
    if (aOther.HasExtras())
    {
        extraA = aOther.extraA;
        extraB = aOther.extraB;
        return;
    }
    extraA.RemoveAll();
    extraA.SetSize(historyCount());
    extraB.RemoveAll();
    extraB.SetSize(historyCount());
}

void C2DNode23::Serialize(CArchive& ar)
{
    C2DNode::Serialize(ar);
    const int n = historyCount();
    if (ar.IsStoring())
    {
        writeDoublesOrZeros(ar, extraA, n);
        writeDoublesOrZeros(ar, extraB, n);
        return;
    }
    const bool hasB = IsVersionIn(ar, kKalorix_3_1_5_1, kKalorix_3_4_0_1);
    ar.CheckAvailable(static_cast<std::uint64_t>(n) * sizeof(double) * (hasB ? 2 : 1), "the extra node arrays");
    readDoubles(ar, extraA, n);
    if (hasB)
        readDoubles(ar, extraB, n);
    else
        extraB = extraA;
}

// --- C2DElement ----------------------------------------------------------------------------------

void C2DElement::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << id;
    else
        ar >> id;
    SerializeCountedInts(ar, nodes, "element nodes");
}
