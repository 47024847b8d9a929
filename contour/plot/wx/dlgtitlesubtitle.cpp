#include "contour/plot/wx/dlgtitlesubtitle.h"

#include "contour/plot/wx/dialogcheck.h"
#include "contour/plot/wx/dlgfontctrl.h"
#include "contour/plot/wx/stylecopylist.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tablectrlex.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <vector>

namespace ContourSpace
{

namespace
{
constexpr int kDialogId = 10025;
} // namespace

CDlgTitleSubTitle::CDlgTitleSubTitle(wxWindow* aParent)
    : wxDialog(aParent, kDialogId, wxString::FromUTF8("Styl záhlaví"))
{
    build();
    Bind(wxEVT_INIT_DIALOG, &CDlgTitleSubTitle::onInitDialog, this);
    Bind(EVT_FONTBAR_CHANGED, &CDlgTitleSubTitle::onFontBar, this);
    Grid()->Bind(wxEVT_GRID_SELECT_CELL, &CDlgTitleSubTitle::onSelectCell, this);
    m_text->Bind(wxEVT_TEXT, &CDlgTitleSubTitle::onText, this);
    BindEnterToOk(*this);
}

CDlgTitleSubTitle::~CDlgTitleSubTitle() = default;

CTableCtrlEx* CDlgTitleSubTitle::Grid() const
{
    return &m_list->Grid();
}

void CDlgTitleSubTitle::build()
{
    const int gap = FromDIP(6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Text a styl "));
    m_list = std::make_unique<CStyleCopyList>(this, kGridId, [this](int aRow) { onRowClicked(aRow); });
    m_list->Window()->SetMinSize(FromDIP(wxSize(360, 56)));
    group->Add(m_list->Window(), 0, wxEXPAND | wxALL, gap);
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
    std::vector<CStyleCopyList::SRow> rows;
    for (const STitleRow& row : m_values.rows)
        rows.push_back({row.text, row.visible});
    m_list->Fill(rows, m_values.CurrentRow());
    m_bar->SetFillColour(m_values.fillColour);
    m_bar->SetLineColour(m_values.lineColour);
    showCurrentRow();
    aEvent.Skip();
}

void CDlgTitleSubTitle::showCurrentRow()
{
    const STitleRow& row = m_values.rows[m_values.CurrentRow()];
    m_text->ChangeValue(ToWx(row.text));
    m_bar->SetFont(row.font, row.colour);
}

void CDlgTitleSubTitle::makeCurrent(int aRow)
{
    if (m_values.SelectRow(aRow))
        showCurrentRow();
}

void CDlgTitleSubTitle::onSelectCell(wxGridEvent& aEvent)
{
    makeCurrent(aEvent.GetRow());
    aEvent.Skip();
}

void CDlgTitleSubTitle::onRowClicked(int aRow)
{
    m_values.SetVisible(m_list->IsChecked(0), m_list->IsChecked(1));
    makeCurrent(aRow);
}

void CDlgTitleSubTitle::onText(wxCommandEvent&)
{
    const CString text = FromWx(m_text->GetValue());
    m_list->SetRowText(m_values.TypeText(Grid()->GetFocusCell().row, text), text);
}

void CDlgTitleSubTitle::onFontBar(wxCommandEvent&)
{
    LOGFONT  font;
    COLORREF colour = 0;
    m_bar->GetFont(font, colour);
    m_values.TakeFontBar(font, colour, m_bar->GetFillColour(), m_bar->GetLineColour());
}

} // namespace ContourSpace
