#include "results/thermalbalanceviews.h"

#include "app/rootview.h"
#include "ui/text/numbertext.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/stringtable.h"
#include "project/fem2d/femproject.h"
#include "results/resulttables.h"
#include "results/thermalbalanceframe.h"
#include "ui/table/buttoncells.h"
#include "ui/table/gridctrl.h"

#include <wx/grid.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(CThermalWorkView, CGraphResultView);
wxIMPLEMENT_DYNAMIC_CLASS(CMediumTemperatureView, CGraphResultView);
wxIMPLEMENT_ABSTRACT_CLASS(CBalanceTableView, CTableView);
wxIMPLEMENT_DYNAMIC_CLASS(CViewTempOverview, CBalanceTableView);
wxIMPLEMENT_DYNAMIC_CLASS(CViewBalanceSettings, CBalanceTableView);

namespace
{
constexpr std::uint32_t kCentred = kCentredCell;
constexpr COLORREF      kTotalColour = RGB(255, 128, 0);
constexpr COLORREF      kSeriesOn = RGB(255, 255, 255);
constexpr COLORREF      kSeriesOff = RGB(255, 87, 87);

void setCellNumber(CGridCtrl& aGrid, int aRow, int aCol, double aValue)
{
    SetResultCell(aGrid, aRow, aCol, FormatUserNumber(aValue, 2), DT_CENTER, true);
}

/// A check box in (aRow, aCol) showing aChecked, with aText after it (none: the box centred).
void setCheckCell(CGridCtrl& aGrid, int aRow, int aCol, bool aChecked, const CString& aText = CString())
{
    if (!dynamic_cast<CGridCheckCell*>(aGrid.GetCell(aRow, aCol)))
        aGrid.ReplaceCell(aRow, aCol, std::make_unique<CGridCheckCell>());
    auto& cell = dynamic_cast<CGridCheckCell&>(*aGrid.GetCell(aRow, aCol));
    cell.m_checked = aChecked;
    cell.m_text = aText;
    cell.m_state = TIS_READONLY;
    cell.m_format = aText.IsEmpty() ? kCentred : 0;
}

/// Shape, proportional column widths and the header row of a balance table.
void shapeTable(CGridCtrl& aGrid, int aRows, const std::vector<unsigned>& aWeights,
                const std::vector<std::uint32_t>& aHeaderIds, int aHeaderHeight)
{
    std::vector<CString> headers;
    for (std::uint32_t id : aHeaderIds)
        headers.push_back(CStringEx(id));
    ShapeResultTable(aGrid, aRows, aWeights, headers, aHeaderHeight);
}

void refreshCanvas(CLabelView& aView)
{
    if (CLabelWnd* canvas = aView.GetCanvas())
        canvas->Refresh();
}
} // namespace

// --- the graphs ---------------------------------------------------------------------------------------

void CThermalWorkView::ShowGraph()
{
    CThermalBalanceFrame* frame = CThermalBalanceFrame::GetOwnerFrame(GetFrame());
    if (!frame || !GetManager())
        return;
    ::ShowThermalWork(*GetManager(), frame->Record(), frame->Choices());
    refreshCanvas(*this);
}

void CMediumTemperatureView::ShowGraph()
{
    CThermalBalanceFrame* frame = CThermalBalanceFrame::GetOwnerFrame(GetFrame());
    if (!frame || !GetManager())
        return;
    ::ShowMediumTemperature(*GetManager(), frame->Record(), frame->Choices());
    m_units.Built();
    refreshCanvas(*this);
}

void CMediumTemperatureView::OnUpdate(wxView* aSender, wxObject* aHint)
{
    CGraphResultView::OnUpdate(aSender, aHint);
    if (!wxDynamicCast(aHint, CValidityHint) && m_units.Changed(kShowsTemperature))
        ShowGraph();
}

// --- the tables ---------------------------------------------------------------------------------------

void CBalanceTableView::CreateBalanceGrid(unsigned aGridId)
{
    CreateGrid(aGridId);
    if (CGridCtrl* grid = GetGrid())
    {
        grid->SetTableListener(this);
        grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CBalanceTableView::onCellClick, this);
    }
}

CThermalBalanceFrame* CBalanceTableView::owner() const
{
    return CThermalBalanceFrame::GetOwnerFrame(GetFrame());
}

bool CBalanceTableView::isChecked(int aRow, int aCol) const
{
    const auto* check = GetGrid() ? dynamic_cast<const CGridCheckCell*>(GetGrid()->GetCell(aRow, aCol)) : nullptr;
    return check && check->m_checked;
}

void CBalanceTableView::OnTableButtonClick(int, int aRow, int aCol)
{
    OnClickGrid(aRow, aCol);
}

void CBalanceTableView::onCellClick(wxGridEvent& aEvent)
{
    aEvent.Skip();
    // A check box reports its click once it has toggled (OnTableButtonClick).
    const int row = aEvent.GetRow();
    const int col = aEvent.GetCol();
    if (GetGrid() && !dynamic_cast<const CGridCheckCell*>(GetGrid()->GetCell(row, col)))
        CallAfter([this, row, col] { OnClickGrid(row, col); });
}

void CViewTempOverview::Fill()
{
    CThermalBalanceFrame* frame = owner();
    CGridCtrl*            grid = GetGrid();
    if (!frame || !grid)
        return;
    const SOverviewTable table = TempOverview(frame->Record(), frame->Choices());
    const int            n = static_cast<int>(table.rows.size());
    shapeTable(*grid, n + 2, {16, 12, 18, 18, 18, 18}, {3054, 3055, 3056, 3057, 3058, 3059}, 52);
    const auto values = [&](int aRow, const SOverviewRow& aValues) {
        SetResultCell(*grid, aRow, 1, FormatSevenDigits(aValues.duration), kCentred, true);
        setCellNumber(*grid, aRow, 2, aValues.suppliedEnergy);
        setCellNumber(*grid, aRow, 3, aValues.removedEnergy);
        setCellNumber(*grid, aRow, 4, aValues.suppliedPower);
        setCellNumber(*grid, aRow, 5, aValues.removedPower);
    };
    for (int o = 0; o < n; ++o)
    {
        CString number;
        number.Format(L"%d", o + 1);
        setCheckCell(*grid, o + 1, 0, frame->Choices().sequences[static_cast<std::size_t>(o)] != 0, number);
        values(o + 1, table.rows[static_cast<std::size_t>(o)]);
    }
    if (dynamic_cast<CGridCheckCell*>(grid->GetCell(n + 1, 0)))
        grid->ReplaceCell(n + 1, 0, std::make_unique<CGridCell>());
    SetResultCell(*grid, n + 1, 0, CStringEx(3560), kCentred, true);
    values(n + 1, table.total);
    for (int c = 0; c < 6; ++c)
        grid->SetItemBkColour(n + 1, c, kTotalColour);
    colourPowerColumns(n);
    FinishResultTable(*grid);
}

void CViewTempOverview::colourPowerColumns(int aSequences)
{
    CThermalBalanceFrame* frame = owner();
    for (int r = 1; r <= aSequences; ++r)
    {
        GetGrid()->SetItemBkColour(r, 4, frame->Choices().supplied ? kSeriesOn : kSeriesOff);
        GetGrid()->SetItemBkColour(r, 5, frame->Choices().removed ? kSeriesOn : kSeriesOff);
    }
}

void CViewTempOverview::OnClickGrid(int aRow, int aCol)
{
    CThermalBalanceFrame* frame = owner();
    if (frame && GetGrid() &&
        OverviewClick(frame->Choices(), aRow, aCol, GetGrid()->GetRowCount(), isChecked(aRow, aCol)))
        frame->UpdateAll();
}

void CViewBalanceSettings::Fill()
{
    CThermalBalanceFrame* frame = owner();
    CGridCtrl*            grid = GetGrid();
    if (!frame || !grid)
        return;
    const CShape3153& shape = frame->Record().shape;
    shapeTable(*grid, shape.GetSideCount() + 1, {50, 25, 25}, {3609, 3610, 3611}, 55);
    const SBalanceChoices& choices = frame->Choices();
    for (int i = 0; i < shape.GetSideCount(); ++i)
    {
        SetResultCell(*grid, i + 1, 0, shape.GetSide(i)->name, kCentred, true);
        setCheckCell(*grid, i + 1, 1, choices.partInBalance.at(static_cast<std::size_t>(i)) != 0);
        setCheckCell(*grid, i + 1, 2, choices.partInMediumGraph.at(static_cast<std::size_t>(i)) != 0);
    }
    FinishResultTable(*grid);
}

void CViewBalanceSettings::OnClickGrid(int aRow, int aCol)
{
    CThermalBalanceFrame* frame = owner();
    if (frame && GetGrid() &&
        SettingsClick(frame->Choices(), aRow, aCol, GetGrid()->GetRowCount(), isChecked(aRow, aCol)))
        frame->UpdateAll();
}
