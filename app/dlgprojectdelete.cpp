/*
 * Builds a question with one check box and carries its answer between the window and two public
 * members. The caller sets m_reportExists and m_deleteReport before showing it. wxWidgets calls
 * TransferDataToWindow as the dialog opens and TransferDataFromWindow on OK, so Storno leaves
 * m_deleteReport as it was.
 */
#include "app/dlgprojectdelete.h"
#include "ui/draw/wxbuttons.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CDlgProjectDelete::CDlgProjectDelete(wxWindow* aParent) : wxDialog(aParent, wxID_ANY, wxS("Smazat projekt"))
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(this, wxID_ANY, wxS("Aktuální Projekt bude smazán!")), 0, wxALL, 12);
    m_deleteReportBox = new wxCheckBox(this, kDeleteReport, wxS("smazat i Technickou zprávu"));
    all->Add(m_deleteReportBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);

    auto* buttons = CreateOkCancelButtons(this, wxS("Storno"));
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);
    CentreOnParent();
    // OK deletes the user's files: Enter keeps them, wherever the keyboard is.
    BindEnterAnswer(*this, kTemplate);

    // Offered only when there is a report to delete.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& aEvent) { aEvent.Enable(m_reportExists); }, kDeleteReport);
}

bool CDlgProjectDelete::TransferDataToWindow()
{
    m_deleteReportBox->SetValue(m_deleteReport);
    // A disabled box keeps its tick, so without a report m_deleteReport comes back unchanged.
    m_deleteReportBox->Enable(m_reportExists);
    return true;
}

bool CDlgProjectDelete::TransferDataFromWindow()
{
    m_deleteReport = m_deleteReportBox->GetValue();
    return true;
}
