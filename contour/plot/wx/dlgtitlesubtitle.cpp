#include "contour/plot/wx/dlgtitlesubtitle.h"

#include "contour/plot/wx/dialogcheck.h"
#include "contour/plot/wx/dlgfontctrl.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "ui/table/buttoncells.h"
#include "ui/table/gridctrl.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <memory>

namespace ContourSpace
{

namespace
{
constexpr int kDialogId = 10025;

CGridCheckCell* checkCell(CGridCtrl& aGrid, int aRow)
{
    return dynamic_cast<CGridCheckCell*>(aGrid.GetCell(aRow, 0));
}
} // namespace

CDlgTitleSubTitle::CDlgTitleSubTitle(wxWindow* aParent)
    : wxDialog(aParent, kDialogId, wxString::FromUTF8("Styl záhlaví"))
{
    build();
    Bind(wxEVT_INIT_DIALOG, &CDlgTitleSubTitle::onInitDialog, this);
    Bind(EVT_FONTBAR_CHANGED, &CDlgTitleSubTitle::onFontBar, this);
    m_grid->Bind(wxEVT_GRID_SELECT_CELL, &CDlgTitleSubTitle::onSelectCell, this);
    m_text->Bind(wxEVT_TEXT, &CDlgTitleSubTitle::onText, this);
    BindEnterToOk(*this);
}

void CDlgTitleSubTitle::build()
{
    const int gap = FromDIP(6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Text a styl "));
    m_grid = new CGridCtrl(2, 1, 0, 0);
    m_grid->Create(this, kGridId, wxDefaultPosition, FromDIP(wxSize(360, 56)));
    m_grid->SetTableListener(this);
    group->Add(m_grid, 0, wxEXPAND | wxALL, gap);
    m_text = new wxTextCtrl(this, kTextEditId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    group->Add(m_text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->Add(new wxWindow(this, kFontBarId), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(group, 1, wxEXPAND | wxALL, gap);
    sizer->Add(CreateOkCancelButtons(this, wxS("Storno")), 0, wxEXPAND | wxALL, gap);
    SetSizer(sizer);

    m_bar = new CDlgFontCtrl(this, CDlgFontCtrl::kShowFill | CDlgFontCtrl::kShowLine);
    m_bar->CreateEmbedded(kFontBarId, this);
    sizer->SetSizeHints(this);
}

void CDlgTitleSubTitle::onInitDialog(wxInitDialogEvent& aEvent)
{
    // One column as wide as the grid, a check box and the line's text in each row.
    m_grid->SetColumnWidth(0, m_grid->GetClientSize().x);
    for (int row = 0; row < 2; ++row)
    {
        auto cell = std::make_unique<CGridCheckCell>();
        cell->m_checked = m_values.rows[row].visible;
        cell->m_text = m_values.rows[row].text;
        cell->m_state = TIS_READONLY;
        m_grid->ReplaceCell(row, 0, std::move(cell));
        m_grid->SetRowHeight(row, m_grid->GetClientSize().y / 2);
    }
    m_grid->EnableCellSelection(true);
    m_grid->SetFocusCell(m_values.CurrentRow(), 0);
    m_grid->SelectRow(m_values.CurrentRow());
    m_bar->SetFillColour(m_values.fillColour);
    m_bar->SetLineColour(m_values.lineColour);
    showCurrentRow();
    m_grid->Redraw();
    aEvent.Skip();
}

void CDlgTitleSubTitle::showCurrentRow()
{
    const STitleRow& row = m_values.rows[m_values.CurrentRow()];
    m_text->ChangeValue(ToWx(row.text));
    m_bar->SetFont(row.font, row.colour);
}

void CDlgTitleSubTitle::onSelectCell(wxGridEvent& aEvent)
{
    if (m_values.SelectRow(aEvent.GetRow()))
        showCurrentRow();
    aEvent.Skip();
}

void CDlgTitleSubTitle::OnTableButtonClick(int, int, int)
{
    m_values.SetVisible(checkCell(*m_grid, 0)->m_checked, checkCell(*m_grid, 1)->m_checked);
}

void CDlgTitleSubTitle::onText(wxCommandEvent&)
{
    const CString text = FromWx(m_text->GetValue());
    const int row = m_values.TypeText(m_grid->GetFocusCell().row, text);
    m_grid->SetItemText(row, 0, text);
    m_grid->Redraw();
}

void CDlgTitleSubTitle::onFontBar(wxCommandEvent&)
{
    LOGFONT  font;
    COLORREF colour = 0;
    m_bar->GetFont(font, colour);
    m_values.TakeFontBar(font, colour, m_bar->GetFillColour(), m_bar->GetLineColour());
}

} // namespace ContourSpace
