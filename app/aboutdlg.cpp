#include "app/aboutdlg.h"

#include "app/core/appsettings.h"
#include "ui/draw/wxtext.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace
{
constexpr const char* kCoolingModelVersion = "2.4.8.5";

wxString fileUrl(const CString& aPath)
{
    return wxFileName::FileNameToURL(wxFileName(ToWx(aPath)));
}
} // namespace

CAboutDlg::CAboutDlg(wxWindow* aParent) : wxDialog(aParent, wxID_ANY, wxS("Co je Kalorix ..."))
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);

    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(new wxStaticText(this, wxID_ANY, wxS("Kalorix verze 3.4")), 0, wxBOTTOM, 4);
    text->Add(new wxStaticText(this, 1393, wxString(wxS("Kryomath verze ")) + kCoolingModelVersion), 0,
              wxBOTTOM, 8);

    auto* contact = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Kontakt "));
    contact->Add(new wxStaticText(contact->GetStaticBox(), wxID_ANY, wxS("ZEB Ltd.")), 0, wxALL, 4);
    // Links to what this installation has: the help book and the user's workspace.
    const CAppSettings* settings = CurrentSettings();
    if (settings)
    {
        contact->Add(new wxHyperlinkCtrl(contact->GetStaticBox(), 1119, wxS("Nápověda"),
                                         fileUrl(settings->GetDataFolder() + L"help/index.html")),
                     0, wxALL, 4);
        contact->Add(new wxHyperlinkCtrl(contact->GetStaticBox(), 1118, wxS("Pracovní adresář"),
                                         fileUrl(settings->m_workspace)),
                     0, wxALL, 4);
    }
    text->Add(contact, 0, wxEXPAND);
    top->Add(text, 1, wxALL | wxEXPAND, 10);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);
    CentreOnParent();
}
