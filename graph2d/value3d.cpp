/*
 * Builds and compares homogeneous points, checks the size of loaded points and matrices, and looks
 * up colours by an index from 1.
 */
#include "graph2d/value3d.h"

#include "platform/archive.h"

#include <cmath>
#include <string>

KX_IMPLEMENT_SERIAL(C3DPoint, CVector, "C3DPoint", 1)
KX_IMPLEMENT_SERIAL(C3DMatrix, CMatrix, "C3DMatrix", 1)

C3DPoint::C3DPoint(double x, double y, double z, double w) : CVector(4)
{
    GetItem(1) = x;
    GetItem(2) = y;
    GetItem(3) = z;
    GetItem(4) = w;
}

double C3DPoint::Distance(const CVector& aOther) const
{
    auto item = [](const CVector& v, int i, double aMissing) { return i <= v.GetCount() ? v.GetItem(i) : aMissing; };
    const double w1 = GetItem(4), w2 = item(aOther, 4, 1.0);
    double       sum = 0.0;
    for (int i = 1; i <= 3; ++i)
    {
        const double d = GetItem(i) / w1 - item(aOther, i, 0.0) / w2;
        sum += d * d;
    }
    return std::sqrt(sum);
}

void C3DPoint::Serialize(CArchive& ar)
{
    CVector::Serialize(ar);
    // The size is known only after the base class has read the elements, so the check follows the
    // load.
    if (ar.IsLoading() && GetCount() != 4)
        ar.ThrowError(CArchiveException::badSchema, "3D point of " + std::to_string(GetCount()) + " elements");
}

void C3DMatrix::Serialize(CArchive& ar)
{
    CMatrix::Serialize(ar);
    if (ar.IsLoading() && (GetLength() != 4 || GetColumnCount() != 4))
        ar.ThrowError(CArchiveException::badSchema, "3D matrix of " + std::to_string(GetLength()) + " × " +
                                                        std::to_string(GetColumnCount()));
}

COLORREF CColorArray::GetColor(int aIndex) const
{
    if (aIndex < 1 || aIndex > GetCount())
        throw CInvalidArgException("colour " + std::to_string(aIndex) + " of " + std::to_string(GetCount()));
    return m_colors[static_cast<std::size_t>(aIndex - 1)];
}
