// Proportional column widths of a grid: each column gets its weight's share of the grid's
// client width (less a vertical scroll bar when asked), the last column the rest.
#pragma once

#include <vector>

class wxGrid;

class CWidth
{
public:
    /// aGrid is borrowed; aColumns weights, all 0 at first.
    CWidth(wxGrid* aGrid, int aColumns, bool aScrollBarAllowance);
    virtual ~CWidth() = default;

    /// Throws CInvalidArgException for a column outside 0 .. columns-1.
    void     SetWeight(int aColumn, unsigned aWeight);
    unsigned GetTotalWeight() const;
    /// The grid's client width, less the width of a vertical scroll bar when asked.
    int      GetClientWidth() const;
    /// The column's width in pixels; 0 for a column outside the weights.
    int      GetWidth(int aColumn) const;

private:
    std::vector<unsigned> m_weights;
    wxGrid*               m_grid;  ///< Not owned
    bool                  m_scrollBarAllowance;
};

/// Sets the widths of aGrid's columns from aWeights, one per column, as CWidth gives them;
/// nothing when the grid has another number of columns.
void ApplyColumnWeights(wxGrid& aGrid, const std::vector<unsigned>& aWeights, bool aScrollBarAllowance);
