/*
 * Turns column weights into pixel widths for a grid. CWidth holds the weights and measures the
 * grid afresh on each query, while WeightedColumnWidth does the sharing out. ApplyColumnWeights
 * fills a temporary CWidth and then sizes the columns from it.
 */
#include "ui/table/width.h"

#include "platform/exceptions.h"
#include "ui/table/tablerules.h"

#include <wx/grid.h>
#include <wx/settings.h>

#include <string>

// A negative count becomes 0 before the cast, which would otherwise turn it into a huge vector
// size.
CWidth::CWidth(wxGrid* aGrid, int aColumns, bool aScrollBarAllowance)
    : m_weights(static_cast<size_t>(aColumns > 0 ? aColumns : 0), 0u), m_grid(aGrid),
      m_scrollBarAllowance(aScrollBarAllowance)
{
}

void CWidth::SetWeight(int aColumn, unsigned aWeight)
{
    if (aColumn < 0 || aColumn >= static_cast<int>(m_weights.size()))
        throw CInvalidArgException("column " + std::to_string(aColumn) + " of " + std::to_string(m_weights.size()));
    m_weights[static_cast<size_t>(aColumn)] = aWeight;
}

unsigned CWidth::GetTotalWeight() const
{
    unsigned total = 0;
    for (unsigned w : m_weights)
        total += w;
    return total;
}

int CWidth::GetClientWidth() const
{
    if (!m_grid)
        return 0;
    int width = m_grid->GetClientSize().GetWidth();
    if (m_scrollBarAllowance)
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_grid);
    return width;
}

int CWidth::GetWidth(int aColumn) const
{
    return WeightedColumnWidth(m_weights, GetClientWidth(), aColumn);
}

void ApplyColumnWeights(wxGrid& aGrid, const std::vector<unsigned>& aWeights, bool aScrollBarAllowance)
{
    const int columns = static_cast<int>(aWeights.size());
    if (aGrid.GetNumberCols() != columns)
        return;
    CWidth width(&aGrid, columns, aScrollBarAllowance);
    // All weights go in before the first width is asked for, because each width is computed from
    // the whole set.
    for (int c = 0; c < columns; ++c)
        width.SetWeight(c, aWeights[static_cast<size_t>(c)]);
    for (int c = 0; c < columns; ++c)
        aGrid.SetColSize(c, width.GetWidth(c));
}
