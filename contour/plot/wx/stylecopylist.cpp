#include "contour/plot/wx/stylecopylist.h"

#include "ui/table/buttoncells.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxgdi.h"
#include "ui/table/tablectrlex.h"

#include <wx/dialog.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

namespace ContourSpace
{

CStyleCopyList::CStyleCopyList(wxWindow* aParent, int aId, std::function<void(int)> aOnRowClicked)
    : m_grid(new CTableCtrlEx(0, 1)), m_onRowClicked(std::move(aOnRowClicked))
{
    m_grid->Create(aParent, aId, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_grid->SetTableListener(this);
    m_grid->EnableCellSelection(false);
    m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    m_grid->GetGridWindow()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        m_clickX = e.GetX();
        e.Skip();
    });
    // The one column fills the list.
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        if (m_grid->GetColumnCount() > 0)
            m_grid->SetColumnWidth(0, m_grid->GetGridWindow()->GetClientSize().x);
        e.Skip();
    });
}

wxWindow* CStyleCopyList::Window() const
{
    return m_grid;
}

void CStyleCopyList::Fill(const std::vector<SRow>& aRows, int aCurrent)
{
    m_grid->SetRowCount(static_cast<int>(aRows.size()));
    for (int row = 0; row < static_cast<int>(aRows.size()); ++row)
    {
        auto cell = std::make_unique<CGridCheckCell>();
        cell->m_checked = aRows[row].visible;
        cell->m_text = aRows[row].text;
        cell->m_state |= TIS_READONLY;
        m_grid->ReplaceCell(row, 0, std::move(cell));
    }
    m_grid->SetColumnWidth(0, std::max(m_grid->GetGridWindow()->GetClientSize().x, 50));
    SelectRow(aCurrent);
}

void CStyleCopyList::SetRowText(int aRow, const CString& aText)
{
    if (auto* cell = dynamic_cast<CGridCheckCell*>(m_grid->GetCell(aRow, 0)))
    {
        cell->m_text = aText;
        m_grid->Redraw();
    }
}

bool CStyleCopyList::IsChecked(int aRow) const
{
    const auto* cell = dynamic_cast<const CGridCheckCell*>(m_grid->GetCell(aRow, 0));
    return cell && cell->m_checked;
}

int CStyleCopyList::RowCount() const
{
    return m_grid->GetRowCount();
}

void CStyleCopyList::SelectRow(int aRow)
{
    if (aRow < 0 || aRow >= RowCount())
        return;
    m_grid->SetFocusCell(aRow, 0);
    m_grid->wxGrid::SelectRow(aRow);
    // The check-box cells draw their own background: the current row shows in the selection's colours.
    const COLORREF highlight = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    const COLORREF highlightText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    for (int row = 0; row < RowCount(); ++row)
    {
        m_grid->SetItemBkColour(row, 0, row == aRow ? highlight : CLR_DEFAULT);
        m_grid->SetItemFgColour(row, 0, row == aRow ? highlightText : CLR_DEFAULT);
    }
    m_grid->Redraw();
}

void CStyleCopyList::OnTableButtonClick(int, int aRow, int aCol)
{
    auto* cell = dynamic_cast<CGridCheckCell*>(m_grid->GetCell(aRow, aCol));
    if (!cell)
        return;
    // The grid toggles the box on any click in the cell: only a click on the box counts.
    const wxRect cellRect = m_grid->CellClientRect(aRow, aCol);
    const int    boxRight = cellRect.x + 3 + wxRendererNative::Get().GetCheckBoxSize(m_grid).x;
    if (m_clickX >= 0 && m_clickX > boxRight)
    {
        cell->m_checked = !cell->m_checked;
        m_grid->Redraw();
    }
    m_clickX = -1;
    SelectRow(aRow);
    if (m_onRowClicked)
        m_onRowClicked(aRow);
}

void LayOutStyleDialog(wxDialog& aDialog, CStyleCopyList& aList, wxSizer* aGroup)
{
    const int gap = aDialog.FromDIP(8);
    auto*     body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(aList.Window(), 0, wxEXPAND | wxRIGHT, gap);
    body->Add(aGroup, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(body, 1, wxEXPAND | wxALL, gap);
    column->Add(CreateOkCancelButtons(&aDialog, wxS("Storno")), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    aDialog.SetSizerAndFit(column);
}

} // namespace ContourSpace
