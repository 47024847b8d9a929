#include "contour/plot/wx/pageobject.h"

#include "contour/model/pickers.h"
#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/gridbtncellex.h"
#include "contour/plot/wx/objectgrid.h"
#include "ui/draw/wxtext.h"
#include "ui/table/width.h"

#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace ContourSpace
{

namespace
{
constexpr int kLongestTable = 10;  // rows of the longest body type's grid
const std::vector<unsigned> kColumnWeights = {50, 50};
}

CPageObject::CPageObject(CDlgBodySheet& aSheet, int aIndex)
    : CPropertyPageBase(aSheet.GetBookCtrl(), ToWx(aSheet.State().Record(aIndex).name)), m_sheet(aSheet),
      m_index(aIndex)
{
    m_grid = new CObjectGrid;
    // Made at its size: the toolkit's scroll bars object to a grid without one.
    m_grid->Create(this, kGridId, wxDefaultPosition, wxSize(FromDIP(340), FromDIP(260)));
    m_grid->SetTableListener(this);
    m_grid->EnableCellSelection(false);
    m_grid->onCellClick = [this](int aRow, int aCol) { onCellClick(aRow, aCol); };
    m_grid->SetMinSize(wxSize(FromDIP(340), kLongestTable * m_grid->GetDefaultRowSize() + 4));
    m_showObject = new wxCheckBox(this, kShowObjectId, wxS("zobrazit Objekt"));
    m_showSymbol = new wxCheckBox(this, kShowSymbolId, wxString::FromUTF8("zobrazit symbol souřadné soustavy"));
    // The halves follow the grid's width once the sheet has its size.
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        aEvent.Skip();
        ApplyColumnWeights(*m_grid, kColumnWeights, false);
    });
    m_showObject->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { onShowObject(); });

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 8);
    sizer->Add(m_showObject, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(m_showSymbol, 0, wxALL, 8);
    SetSizer(sizer);
}

void CPageObject::OnSetActive()
{
    buildRows();
    CBodySheetState& state = m_sheet.State();
    m_showSymbol->SetValue(state.coordinateSymbol);
    m_showSymbol->Enable(!state.sim3D);
}

bool CPageObject::OnKillActive()
{
    m_sheet.State().coordinateSymbol = m_showSymbol->GetValue();
    return true;
}

void CPageObject::buildRows()
{
    const int                       type = m_sheet.State().Record(m_index).typeCode;
    const std::vector<SObjectRow>& rows = ObjectRows(type);
    m_grid->SetRowCount(0);
    m_grid->SetColumnCount(2);
    m_grid->SetFixedColumnCount(1);
    m_grid->SetRowCount(ObjectRowCount(type));
    m_grid->SetItemText(0, 0, LoadCatalogueText(kObjectTypeLabel));
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
        m_grid->SetItemText(r, 0, LoadCatalogueText(rows[static_cast<size_t>(r - 1)].labelId));
    for (int r = 0; r < m_grid->GetRowCount(); ++r)
        m_grid->SetItemState(r, 1, TIS_READONLY);
    ApplyColumnWeights(*m_grid, kColumnWeights, false);
    fillValues();
}

void CPageObject::fillValues()
{
    CBodySheetState&       state = m_sheet.State();
    const CObjectPageRules& rules = state.Rules();
    const CBodyProperties& record = state.Record(m_index);
    m_grid->SetItemText(0, 1, state.RoleName(record.role));
    for (int r = 1; r < m_grid->GetRowCount(); ++r)
    {
        const SObjectRow* row = rules.Row(m_index, r);
        auto              cell = std::make_unique<CGridBtnCellEx>();
        cell->m_state = TIS_READONLY;
        cell->m_checked = rules.IsChecked(m_index, r);
        cell->m_greyed = rules.IsGreyed(m_index, r);
        cell->m_hasColour = row && row->swatch >= 0;
        if (cell->m_hasColour)
            cell->SetButtonImage(CGridBtnCellEx::kColourButton, row->swatch);
        m_grid->ReplaceCell(r, 1, std::move(cell));
    }
    const COLORREF text = record.visible ? CLR_DEFAULT : ColorRefFromColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    for (int r = 0; r < m_grid->GetRowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (r != 0 || c != 0)
                m_grid->SetItemFgColour(r, c, text);
    m_grid->SetSwatches(rules.Swatches(m_index));
    m_showObject->SetValue(record.visible != 0);
    m_showObject->Enable(rules.CanToggleObjects());
}

void CPageObject::onCellClick(int aRow, int aCol)
{
    CObjectPageRules& rules = m_sheet.State().Rules();
    bool              changed = false;
    if (aCol == 0)
        changed = aRow == 0 ? rules.ClickTypeLabel(m_index) : rules.ClickRowLabel(m_index, aRow);
    else if (aCol == 1 && aRow == 0)
        changed = rules.ToggleAll(m_index);
    if (changed)
        fillValues();
}

void CPageObject::OnTableButtonClick(int, int aRow, int aCol)
{
    auto* cell = dynamic_cast<CGridBtnCellEx*>(m_grid->GetCell(aRow, aCol));
    if (!cell || cell->m_greyed)
        return;
    if (cell->m_lastButton == CGridBtnCellEx::kCheckBox)
    {
        m_sheet.State().Rules().SetChecked(m_index, aRow, !cell->m_checked);
        fillValues();
    }
    else if (cell->m_lastButton == CGridBtnCellEx::kColourButton)
        pickColour(aRow);
}

void CPageObject::pickColour(int aRow)
{
    CObjectPageRules& rules = m_sheet.State().Rules();
    COLORREF          colour = rules.RowColour(m_index, aRow);
    if (PickColor(&colour))
        rules.SetRowColour(m_index, aRow, colour);
    m_grid->SetSwatches(rules.Swatches(m_index));
}

void CPageObject::onShowObject()
{
    m_sheet.State().Rules().SetShowObject(m_index, m_showObject->GetValue());
    fillValues();
}

} // namespace ContourSpace
