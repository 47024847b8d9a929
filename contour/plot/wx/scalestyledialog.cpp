#include "contour/plot/wx/scalestyledialog.h"

#include "contour/plot/wx/dialogcheck.h"
#include "contour/plot/wx/dlgfontctrl.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace ContourSpace
{

CScaleStyleDialog::CScaleStyleDialog(wxWindow* aParent, int aId, const wxString& aCaption)
    : wxDialog(aParent, aId, aCaption)
{
    Bind(wxEVT_INIT_DIALOG, &CScaleStyleDialog::onInitDialog, this);
    Bind(EVT_FONTBAR_CHANGED, &CScaleStyleDialog::onFontBar, this);
    BindEnterToOk(*this);
}

wxBoxSizer* CScaleStyleDialog::startLayout()
{
    const int gap = FromDIP(6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Nadpis "));
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_showTitleBox = new wxCheckBox(this, kShowTitleId, wxS("zobrazit"));
    m_titleEdit = new wxTextCtrl(this, kTitleEditId, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxTE_PROCESS_ENTER);
    titleRow->Add(m_showTitleBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    titleRow->Add(m_titleEdit, 1, wxALIGN_CENTER_VERTICAL);
    title->Add(titleRow, 0, wxEXPAND | wxALL, gap);
    title->Add(new wxWindow(this, kTitleFontId), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(title, 0, wxEXPAND | wxALL, gap);
    return sizer;
}

void CScaleStyleDialog::finishLayout(wxBoxSizer* aSizer)
{
    aSizer->Add(CreateOkCancelButtons(this, wxS("Storno")), 0, wxEXPAND | wxALL, FromDIP(6));
    SetSizer(aSizer);
    m_titleBar = new CDlgFontCtrl(this, 0);
    m_titleBar->CreateEmbedded(kTitleFontId, this);
    m_secondBar = new CDlgFontCtrl(this, 0);
    m_secondBar->CreateEmbedded(kSecondFontId, this);
    aSizer->SetSizeHints(this);
}

void CScaleStyleDialog::onInitDialog(wxInitDialogEvent& aEvent)
{
    m_titleBar->SetFont(m_titleFont, m_titleColour);
    m_secondBar->SetFont(m_secondFont, m_secondColour);
    initControls();
    aEvent.Skip();  // the controls take the values
}

void CScaleStyleDialog::ShowStoredChoices()
{
    m_showTitleBox->SetValue(m_showTitle);
}

bool CScaleStyleDialog::TransferDataToWindow()
{
    m_showTitleBox->SetValue(m_showTitle);
    m_titleEdit->ChangeValue(ToWx(m_title));
    return true;
}

bool CScaleStyleDialog::TransferDataFromWindow()
{
    m_showTitle = m_showTitleBox->GetValue();
    m_title = FromWx(m_titleEdit->GetValue());
    return true;
}

void CScaleStyleDialog::onFontBar(wxCommandEvent&)
{
    m_titleBar->GetFont(m_titleFont, m_titleColour);
    m_secondBar->GetFont(m_secondFont, m_secondColour);
}

} // namespace ContourSpace
