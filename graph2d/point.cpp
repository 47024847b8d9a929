/*
 * Stores short runs of doubles inside the object and longer ones on the heap, with arithmetic and
 * archive support on top. Changes of length go through resize, which moves the elements between
 * the two places, and data() picks the current one. Assignment and loading first shrink to zero
 * and then grow to the new count before filling in the values. A point loads as a plain vector and
 * is then checked for its two elements.
 */
#include "graph2d/point.h"

#include "platform/archive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

KX_IMPLEMENT_SERIAL(CVector, CObject, "CVector", 1)
KX_IMPLEMENT_SERIAL(C2DPoint, CVector, "C2DPoint", 1)

namespace
{
// The version is four bytes here, unlike the version bytes of the library's other classes.
constexpr std::int32_t VectorVersion = 1;
} // namespace

CVector& CVector::operator=(const CVector& aOther)
{
    if (this == &aOther)
        return *this;
    // Dropping the old elements first spares the next resize from copying values that are
    // overwritten anyway.
    resize(0);
    resize(aOther.m_count);
    if (m_count)
        std::memcpy(data(), aOther.data(), sizeof(double) * static_cast<std::size_t>(m_count));
    return *this;
}

void CVector::resize(int aCount)
{
    if (aCount < 0)
        aCount = 0;
    if (aCount == m_count)
        return;
    if (aCount <= SmallCount)
    {
        if (m_heap)
        {
            // From 6 elements to 3, the first three move back into the object. This must happen
            // before the heap block is freed.
            std::memcpy(m_small, m_heap.get(), sizeof(double) * static_cast<std::size_t>(aCount));
            m_heap.reset();
        }
        // Clears slots that may still hold values from an earlier, longer state; growing from 2 to
        // 4 zeroes indices 2 and 3.
        for (int i = m_count; i < aCount; ++i)
            m_small[i] = 0.0;
    }
    else
    {
        // A new block is made for any changed count above SmallCount, even a smaller one. The copy
        // reads through data(), so m_heap may be replaced only afterwards.
        std::unique_ptr<double[]> items(new double[static_cast<std::size_t>(aCount)]());
        std::memcpy(items.get(), data(), sizeof(double) * static_cast<std::size_t>(std::min(m_count, aCount)));
        m_heap = std::move(items);
    }
    m_count = aCount;
}

double CVector::Norm() const
{
    double sum = 0.0;
    for (int i = 0; i < m_count; ++i)
        sum += data()[i] * data()[i];
    return std::sqrt(sum);
}

double CVector::Distance(const CVector& aOther) const
{
    const int n = std::min(m_count, aOther.m_count);
    double    sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double d = data()[i] - aOther.data()[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

double CVector::Dot(const CVector& aOther) const
{
    const int n = std::min(m_count, aOther.m_count);
    double    sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += data()[i] * aOther.data()[i];
    return sum;
}

bool CVector::IsSameDirection(const CVector& aOther) const
{
    if (m_count != aOther.m_count)
        return false;
    const double n1 = Norm(), n2 = aOther.Norm();
    if (n1 == 0.0 || n2 == 0.0)
        return false;
    for (int i = 0; i < m_count; ++i)
        if (data()[i] / n1 != aOther.data()[i] / n2)
            return false;
    return true;
}

void CVector::Scale(CVector& aOut, double aFactor) const
{
    // aOut may be this vector itself: the count is then equal and resize leaves the elements
    // alone.
    aOut.resize(m_count);
    for (int i = 0; i < m_count; ++i)
        aOut.data()[i] = aFactor * data()[i];
}

void CVector::Subtract(CVector& aOut, const CVector& aOther) const
{
    const int n = std::min(m_count, aOther.m_count);
    // Worked out in a temporary, so aOut may be either operand.
    CVector   result(n);
    for (int i = 0; i < n; ++i)
        result.data()[i] = data()[i] - aOther.data()[i];
    aOut = result;
}

void CVector::Add(CVector& aOut, const CVector& aOther) const
{
    const int n = std::min(m_count, aOther.m_count);
    CVector   result(n);
    for (int i = 0; i < n; ++i)
        result.data()[i] = data()[i] + aOther.data()[i];
    aOut = result;
}

void CVector::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Checked before anything is written, because the cast below would store 65536 as 0.
        if (m_count > MaxStoredCount)
            ar.ThrowError(CArchiveException::genericException,
                          "vector of " + std::to_string(m_count) + " elements exceeds the 16-bit count");
        ar << VectorVersion << static_cast<std::uint16_t>(m_count);
        for (int i = 0; i < m_count; ++i)
            ar << data()[i];
        return;
    }
    std::int32_t version = 0;
    ar >> version;
    if (version != VectorVersion)
        ar.ThrowError(CArchiveException::badSchema, "vector version " + std::to_string(version));
    std::uint16_t count = 0;
    ar >> count;
    // Checks the count against the bytes left before any memory is allocated for it.
    ar.CheckAvailable(std::uint64_t{count} * sizeof(double), "vector elements");
    resize(0);
    resize(count);
    ar.Read(data(), sizeof(double) * count);
}

C2DPoint::C2DPoint(const CVector& aVector)
    : CVector(aVector.GetCount() >= 1 ? aVector.GetItem(1) : 0.0, aVector.GetCount() >= 2 ? aVector.GetItem(2) : 0.0)
{
}

void C2DPoint::Serialize(CArchive& ar)
{
    CVector::Serialize(ar);
    if (ar.IsLoading() && GetCount() != 2)
        ar.ThrowError(CArchiveException::badSchema, "point of " + std::to_string(GetCount()) + " elements");
}
