// CMatrix: a matrix kept as a list of column vectors of one length.
//
// Stored object of schema 1: a version byte (1), the number of columns and the column length
// as 16-bit words, then every column in the CVector form (not as objects).
#pragma once

#include "graph2d/point.h"

#include <memory>
#include <vector>

class CMatrix : public CObject
{
    KX_DECLARE_RUNTIME(CMatrix)

public:
    CMatrix() = default;
    /// aColumns columns of aLength zeros with 1.0 on the leading square's diagonal; empty when
    /// either size is 0 or negative.
    CMatrix(int aLength, int aColumns);
    CMatrix(const CMatrix& aOther) { *this = aOther; }
    CMatrix& operator=(const CMatrix& aOther);

    int GetLength() const { return m_length; }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }

    /// Column j (1-based); a column outside the matrix raises CInvalidArgException.
    CVector&       GetColumn(int j);
    const CVector& GetColumn(int j) const;
    /// Element (row i, column j), both 1-based; positions outside raise CInvalidArgException.
    double& GetItem(int i, int j);
    double  GetItem(int i, int j) const;

    /// Loading replaces the columns; a version other than 1 or a column whose element count
    /// differs from the stored length raises badSchema.
    void Serialize(CArchive& ar) override;

private:
    int                                   m_length = 0;  ///< elements of each column
    std::vector<std::unique_ptr<CVector>> m_columns;     ///< owned
};
