/*
 * Builds, copies, indexes and stores a matrix whose columns are separately owned vectors. Element
 * access goes through column access, so a bad column is reported before the row is looked at.
 * Construction and loading both give the columns one common length, m_length. Storing and loading
 * must keep the same order of fields, because the sizes read first decide how many columns follow
 * and how long each must be.
 */
#include "graph2d/matrix.h"

#include "platform/archive.h"

#include <algorithm>
#include <cstdint>
#include <string>

KX_IMPLEMENT_SERIAL(CMatrix, CObject, "CMatrix", 1)

namespace
{
constexpr std::uint8_t MatrixVersion = 1;

void checkColumn(int j, int aCount)
{
    if (j < 1 || j > aCount)
        throw CInvalidArgException("matrix column " + std::to_string(j) + " of " + std::to_string(aCount));
}
} // namespace

CMatrix::CMatrix(int aLength, int aColumns)
{
    if (aLength <= 0 || aColumns <= 0)
        return;
    m_length = aLength;
    for (int j = 0; j < aColumns; ++j)
        m_columns.push_back(std::make_unique<CVector>(aLength));
    // The smaller size bounds the diagonal: length 3 with 2 columns sets (1,1) and (2,2) and
    // leaves row 3 at zero.
    for (int i = 1; i <= std::min(aLength, aColumns); ++i)
        m_columns[static_cast<std::size_t>(i - 1)]->GetItem(i) = 1.0;
}

CMatrix& CMatrix::operator=(const CMatrix& aOther)
{
    // Without this test, assigning a matrix to itself would clear the columns before they could be
    // copied.
    if (this == &aOther)
        return *this;
    m_length = aOther.m_length;
    m_columns.clear();
    for (const auto& column : aOther.m_columns)
        m_columns.push_back(std::make_unique<CVector>(*column));
    return *this;
}

CVector& CMatrix::GetColumn(int j)
{
    checkColumn(j, GetColumnCount());
    return *m_columns[static_cast<std::size_t>(j - 1)];
}

const CVector& CMatrix::GetColumn(int j) const
{
    checkColumn(j, GetColumnCount());
    return *m_columns[static_cast<std::size_t>(j - 1)];
}

double& CMatrix::GetItem(int i, int j)
{
    CVector& column = GetColumn(j);
    if (i < 1 || i > column.GetCount())
        throw CInvalidArgException("matrix row " + std::to_string(i) + " of " + std::to_string(column.GetCount()));
    return column.GetItem(i);
}

double CMatrix::GetItem(int i, int j) const
{
    const CVector& column = GetColumn(j);
    if (i < 1 || i > column.GetCount())
        throw CInvalidArgException("matrix row " + std::to_string(i) + " of " + std::to_string(column.GetCount()));
    return column.GetItem(i);
}

void CMatrix::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Both sizes are tested before the first byte is written, because the casts below would
        // cut 65536 down to 0.
        if (m_columns.size() > 0xFFFF || m_length > 0xFFFF)
            ar.ThrowError(CArchiveException::genericException, "matrix too large for its 16-bit sizes");
        ar << MatrixVersion << static_cast<std::uint16_t>(m_columns.size()) << static_cast<std::uint16_t>(m_length);
        for (const auto& column : m_columns)
            column->Serialize(ar);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != MatrixVersion)
        ar.ThrowError(CArchiveException::badSchema, "matrix version " + std::to_string(version));
    std::uint16_t columns = 0, length = 0;
    // The bytes these sizes call for are checked before the old columns are dropped: 3 columns of
    // 4 need 3 * (6 + 32) = 114. The product is taken in 64 bits because the largest sizes give
    // over 34 billion.
    ar >> columns >> length;
    // Each column is an int32 version, a 16-bit count and its doubles.
    ar.CheckAvailable(std::uint64_t{columns} * (6 + 8 * std::uint64_t{length}), "matrix columns");
    m_columns.clear();
    m_length = length;
    for (int j = 0; j < columns; ++j)
    {
        auto column = std::make_unique<CVector>();
        column->Serialize(ar);
        if (column->GetCount() != length)
            ar.ThrowError(CArchiveException::badSchema, "matrix column of " + std::to_string(column->GetCount()) +
                                                            " elements, " + std::to_string(length) + " expected");
        m_columns.push_back(std::move(column));
    }
}
