// Function curves: a curve whose y is computed for any x within its x range, rather than kept
// as points. The library handles such curves where a graph holds them (the curve page, its
// range dialog, the workbook export) but creates none itself; a kind of curve derives from
// C2DFunction and gives the value operation.
#pragma once

#include "graph2d/graph.h"

class C2DFunction : public C2DGraph
{
    KX_DECLARE_RUNTIME(C2DFunction)

public:
    /// The curve's y at x.
    virtual double GetValue(double x) const = 0;

    /// Sets the minimum when it does not lie above the maximum; false (and no change) otherwise.
    bool   SetXMin(double x);
    /// Sets the maximum when it does not lie below the minimum; false (and no change) otherwise.
    bool   SetXMax(double x);
    double GetXMin() const { return m_xMin; }
    double GetXMax() const { return m_xMax; }
    void   GetXRange(double* aMin, double* aMax) const;

protected:
    /// Copies the curve part and the range into aCopy (for Clone of a derived kind).
    void copyFields(C2DFunction& aCopy) const;

private:
    double m_xMin = 0.0;
    double m_xMax = 0.0;
};
