// Small value classes of the label hosts: C3DPoint (homogeneous x, y, z, w), C3DMatrix (4 × 4)
// and CColorArray, the list of curve colours that result views build.
#pragma once

#include "graph2d/matrix.h"
#include "graph2d/point.h"

#include <vector>

/// A point in homogeneous coordinates: elements 1 to 4 are x, y, z and w.
class C3DPoint : public CVector
{
    KX_DECLARE_RUNTIME(C3DPoint)

public:
    C3DPoint() : CVector(4) {}
    C3DPoint(double x, double y, double z, double w = 1.0);

    /// Distance between the two points after each point's x, y and z are divided by its own
    /// w; a missing element of aOther counts as 0 (w as 1).
    double Distance(const CVector& aOther) const override;

    /// The vector form; a stored point of other than four elements raises badSchema.
    void Serialize(CArchive& ar) override;
};

/// A 4 × 4 matrix of doubles.
class C3DMatrix : public CMatrix
{
    KX_DECLARE_RUNTIME(C3DMatrix)

public:
    C3DMatrix() : CMatrix(4, 4) {}

    /// The matrix form; a stored matrix of other than 4 × 4 raises badSchema.
    void Serialize(CArchive& ar) override;
};

/// A list of colours addressed from 1.
class CColorScheme
{
public:
    virtual ~CColorScheme() = default;
    virtual int      GetCount() const = 0;
    /// Colour aIndex (1 .. GetCount()); another index raises CInvalidArgException.
    virtual COLORREF GetColor(int aIndex) const = 0;
};

class CColorArray : public CColorScheme
{
public:
    CColorArray() { m_colors.reserve(10); }

    void     Add(COLORREF aColor) { m_colors.push_back(aColor); }
    int      GetCount() const override { return static_cast<int>(m_colors.size()); }
    COLORREF GetColor(int aIndex) const override;

private:
    std::vector<COLORREF> m_colors;
};
