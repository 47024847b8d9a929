#include "app/dlgeditdbcurve.h"

#include "app/core/hardeningpage.h"
#include "app/core/temperingpage.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "project/document.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CDlgEditDBEntry::CDlgEditDBEntry(wxWindow* aParent, const wxString& aCaption, const CString& aName,
                                 const CString& aDescription, TakeTexts aTake)
    : wxDialog(aParent, wxID_ANY, aCaption), m_take(std::move(aTake))
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(this, wxID_ANY, wxS("Jméno")), 0, wxLEFT | wxTOP, 8);
    m_name = new wxTextCtrl(this, 1046, ToWx(aName), wxDefaultPosition, wxSize(300, -1));
    all->Add(m_name, 0, wxEXPAND | wxALL, 8);
    all->Add(new wxStaticText(this, wxID_ANY, wxS("Popis")), 0, wxLEFT, 8);
    m_description = new wxTextCtrl(this, 1047, ToWx(aDescription), wxDefaultPosition, wxSize(300, 90),
                                   wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    all->Add(m_description, 1, wxEXPAND | wxALL, 8);
    auto* buttons = CreateOkCancelButtons(this, wxS("Storno"));
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
}

bool CDlgEditDBEntry::TryOk()
{
    // The description keeps CR LF line ends, as every stored text does.
    wxString note = m_description->GetValue();
    note.Replace(wxS("\r\n"), wxS("\n"));
    note.Replace(wxS("\n"), wxS("\r\n"));
    if (!m_take(FromWx(m_name->GetValue()), FromWx(note)))
        return false;
    if (IsModal())
        EndModal(wxID_OK);
    return true;
}

CDlgEditDBCoolingCurve::CDlgEditDBCoolingCurve(wxWindow* aParent, CHardeningPage& aPage, int aIndex)
    : CDlgEditDBEntry(aParent, wxS("Přejmenovat Ochlazovací křivku"), aPage.Database().GetName(aIndex),
                      aPage.Database().GetNote(aIndex),
                      [&aPage, aIndex](const CString& aName, const CString& aDescription) {
                          return aPage.EditDatabaseEntry(aIndex, aName, aDescription);
                      })
{
}

CDlgEditDBTemperingCurve::CDlgEditDBTemperingCurve(wxWindow* aParent, CTemperAnnealDlg& aPage, int aIndex)
    : CDlgEditDBEntry(aParent, wxS("Přejmenovat Režim popouštění"), aPage.Database().GetName(aIndex),
                      aPage.Database().GetNote(aIndex),
                      [&aPage, aIndex](const CString& aName, const CString& aDescription) {
                          return aPage.Database().Edit(aIndex, aName, aDescription);
                      })
{
}
