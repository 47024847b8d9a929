// Value classes of the graph library: CVector, a vector of doubles addressed from 1, and
// C2DPoint, the (x, y) point of every curve and of every caller that builds curves.
//
// Both are stored objects of schema 1 under their own class names. Their stored form is an
// int32 version (1), a 16-bit element count and the elements as doubles; a C2DPoint is a
// CVector of exactly two elements, x first.
#pragma once

#include "platform/gditypes.h"
#include "platform/object.h"

#include <cassert>
#include <memory>

/// A vector of doubles, elements 1 to GetCount().
///
/// Up to four elements live inside the object (points, homogeneous 3D points), so that the
/// millions of points of a long curve cost one allocation each.
class CVector : public CObject
{
    KX_DECLARE_RUNTIME(CVector)

public:
    /// Largest element count the stored form can hold.
    static constexpr int MaxStoredCount = 0xFFFF;

    CVector() = default;
    /// aCount elements, all 0.0 (none for aCount ≤ 0).
    explicit CVector(int aCount) { resize(aCount); }
    /// Two elements a and b.
    CVector(double a, double b)
    {
        resize(2);
        m_small[0] = a;
        m_small[1] = b;
    }
    CVector(const CVector& aOther) { *this = aOther; }
    CVector& operator=(const CVector& aOther);
    ~CVector() override = default;

    int GetCount() const { return m_count; }

    /// Element i, 1-based; the caller keeps i within 1 .. GetCount().
    double& GetItem(int i)
    {
        assert(i >= 1 && i <= m_count);
        return data()[i - 1];
    }
    double GetItem(int i) const
    {
        assert(i >= 1 && i <= m_count);
        return data()[i - 1];
    }

    /// Square root of the sum of the squares.
    double Norm() const;
    /// Euclidean distance to aOther over the elements both have.
    virtual double Distance(const CVector& aOther) const;
    /// Sum of the products over the elements both have.
    double Dot(const CVector& aOther) const;
    /// Both vectors divided by their norms are equal element by element (exact comparison);
    /// vectors of different counts or of norm 0 never are.
    bool IsSameDirection(const CVector& aOther) const;
    bool IsOtherDirection(const CVector& aOther) const { return !IsSameDirection(aOther); }

    /// aOut := aFactor · this.
    void Scale(CVector& aOut, double aFactor) const;
    /// aOut := this − aOther, over the elements both have.
    void Subtract(CVector& aOut, const CVector& aOther) const;
    /// aOut := this + aOther, over the elements both have.
    void Add(CVector& aOut, const CVector& aOther) const;

    /// Loading replaces the elements. A version other than 1 raises badSchema, a count beyond
    /// the bytes left endOfFile; storing more than MaxStoredCount elements raises
    /// genericException, since the count field would cut it.
    void Serialize(CArchive& ar) override;

protected:
    /// Sets the element count; kept elements stay, new ones are 0.0.
    void resize(int aCount);

private:
    static constexpr int SmallCount = 4;

    double*       data() { return m_heap ? m_heap.get() : m_small; }
    const double* data() const { return m_heap ? m_heap.get() : m_small; }

    int                       m_count = 0;
    double                    m_small[SmallCount] = {};
    std::unique_ptr<double[]> m_heap;  ///< the elements when there are more than SmallCount
};

/// A point of a curve: element 1 is x, element 2 is y.
class C2DPoint : public CVector
{
    KX_DECLARE_RUNTIME(C2DPoint)

public:
    C2DPoint() : CVector(0.0, 0.0) {}
    C2DPoint(double x, double y) : CVector(x, y) {}
    /// Elements 1 and 2 of a vector (a missing element is 0.0).
    explicit C2DPoint(const CVector& aVector);
    C2DPoint(const C2DPoint& aOther) = default;
    C2DPoint& operator=(const C2DPoint& aOther) = default;
    /// The two integer coordinates as doubles.
    explicit C2DPoint(const CPoint* aPoint)
        : CVector(static_cast<double>(aPoint->x), static_cast<double>(aPoint->y)) {}

    double& GetX() { return GetItem(1); }
    double& GetY() { return GetItem(2); }
    double  GetX() const { return GetItem(1); }
    double  GetY() const { return GetItem(2); }
    void    SetX(double x) { GetItem(1) = x; }
    void    SetY(double y) { GetItem(2) = y; }

    /// Both coordinates exactly equal.
    bool IsEqual(const C2DPoint& aOther) const { return GetX() == aOther.GetX() && GetY() == aOther.GetY(); }
    bool IsNotEqual(const C2DPoint& aOther) const { return !IsEqual(aOther); }

    /// The vector form; a stored point of other than two elements raises badSchema, so that
    /// a loaded point always has its x and y.
    void Serialize(CArchive& ar) override;
};
