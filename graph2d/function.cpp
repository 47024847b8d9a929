/*
 * Keeps a function curve's x range ordered by refusing a bound that would cross the other.
 */
#include "graph2d/function.h"

KX_IMPLEMENT_ABSTRACT(C2DFunction, C2DGraph)

bool C2DFunction::SetXMin(double x)
{
    // Negated so that NaN is refused too. From the initial 0 to 0, a range of 5 to 10 needs its
    // maximum set first.
    if (!(x <= m_xMax))
        return false;
    m_xMin = x;
    return true;
}

bool C2DFunction::SetXMax(double x)
{
    if (!(x >= m_xMin))
        return false;
    m_xMax = x;
    return true;
}

void C2DFunction::GetXRange(double* aMin, double* aMax) const
{
    if (aMin)
        *aMin = m_xMin;
    if (aMax)
        *aMax = m_xMax;
}

void C2DFunction::copyFields(C2DFunction& aCopy) const
{
    aCopy.Copy(*this);
    aCopy.m_xMin = m_xMin;
    aCopy.m_xMax = m_xMax;
}
