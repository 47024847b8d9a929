#include "results/resulttables.h"

#include "ui/table/gridctrl.h"
#include "ui/table/width.h"

void SetResultCell(CGridCtrl& aGrid, int aRow, int aCol, const CString& aText, std::uint32_t aFormat, bool aReadOnly)
{
    STableItem item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_TEXT | TIF_FORMAT | TIF_STATE;
    item.text = aText;
    item.format = aFormat;
    item.state = aReadOnly ? TIS_READONLY : 0;
    aGrid.SetItem(&item);
}

void ShapeResultTable(CGridCtrl& aGrid, int aRows, const std::vector<unsigned>& aWeights,
                      const std::vector<CString>& aHeaders, int aHeaderHeight)
{
    const int columns = static_cast<int>(aWeights.size());
    aGrid.SetRowCount(aRows);
    aGrid.SetColumnCount(columns);
    aGrid.SetFixedRowCount(1);
    CWidth width(&aGrid, columns, false);
    for (int c = 0; c < columns; ++c)
        width.SetWeight(c, aWeights[static_cast<std::size_t>(c)]);
    for (int c = 0; c < columns; ++c)
        aGrid.SetColumnWidth(c, width.GetWidth(c));
    for (int c = 0; c < columns && c < static_cast<int>(aHeaders.size()); ++c)
        SetResultCell(aGrid, 0, c, aHeaders[static_cast<std::size_t>(c)], kCentredCell, false);
    aGrid.FitHeaderRow(aHeaderHeight);
}

void FinishResultTable(CGridCtrl& aGrid)
{
    aGrid.EnableCellSelection(false);
    aGrid.Redraw();
}
