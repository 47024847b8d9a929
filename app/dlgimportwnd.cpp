#include "app/dlgimportwnd.h"

#include "app/core/dlgimport.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirctrl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

namespace
{
/// A folder path as the dialog shows it: without its trailing separator.
wxString folderText(const std::filesystem::path& aFolder)
{
    std::string text = aFolder.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return wxString::FromUTF8(text);
}
} // namespace

CDlgImportWnd::CDlgImportWnd(wxWindow* aParent, CDlgImport& aModel)
    : wxDialog(aParent, wxID_ANY, wxS("Načtení teplot z MKP souborů "), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(aModel)
{
    auto* all = new wxBoxSizer(wxVERTICAL);

    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, wxID_ANY, wxS("Typ souboru (SW-platforma):")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_fileType = new wxChoice(this, kFileType);
    m_fileType->Append(CatalogueText(3306), reinterpret_cast<void*>(static_cast<wxIntPtr>(CDlgImport::kForming)));
    m_fileType->Append(CatalogueText(3300), reinterpret_cast<void*>(static_cast<wxIntPtr>(CDlgImport::kFlux)));
    typeRow->Add(m_fileType, 1);
    all->Add(typeRow, 0, wxEXPAND | wxALL, 8);

    m_folderLabel = new wxStaticText(this, kFolderLabel, wxEmptyString);
    all->Add(m_folderLabel, 0, wxLEFT | wxRIGHT, 8);
    m_folder = new wxStaticText(this, kFolder, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_START);
    all->Add(m_folder, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_tree = new wxGenericDirCtrl(this, kFolderTree, wxDirDialogDefaultFolderStr, wxDefaultPosition, wxSize(300, 320),
                                  wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
    middle->Add(m_tree, 1, wxEXPAND | wxRIGHT, 8);
    auto* lists = new wxBoxSizer(wxVERTICAL);
    lists->Add(new wxStaticText(this, wxID_ANY, wxS("Dostupné Projekty:")));
    m_runs = new wxListBox(this, kRunList, wxDefaultPosition, wxSize(220, 160));
    lists->Add(m_runs, 1, wxEXPAND | wxBOTTOM, 8);
    lists->Add(new wxStaticText(this, wxID_ANY, wxS("Popis Projektu:")));
    m_description = new wxListBox(this, kDescription, wxDefaultPosition, wxSize(220, 80));
    lists->Add(m_description, 0, wxEXPAND);
    middle->Add(lists, 0, wxEXPAND);
    all->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    m_resLabel = new wxStaticText(this, kResLabel, CatalogueText(CDlgImport::kResFolderLabelId));
    all->Add(m_resLabel, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* resRow = new wxBoxSizer(wxHORIZONTAL);
    m_resFolder = new wxStaticText(this, kResFolder, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_START);
    resRow->Add(m_resFolder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_resButton = new wxButton(this, kResButton, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    resRow->Add(m_resButton, 0);
    all->Add(resRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    wxStdDialogButtonSizer* buttons = CreateOkCancelButtons(this, wxS("Storno"));
    m_ok = buttons->GetAffirmativeButton();
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);

    m_fileType->SetSelection(m_model.GetFileType() == CDlgImport::kFlux ? 1 : 0);
    if (!m_model.GetCurrentFolder().empty())
    {
        m_filling = true;
        m_tree->ExpandPath(folderText(m_model.GetCurrentFolder()));
        m_tree->SetPath(folderText(m_model.GetCurrentFolder()));
        m_filling = false;
    }
    showModel();

    m_tree->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent&) {
        if (!m_filling)
            ChooseFolder(m_tree->GetPath());
    });
    m_fileType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ChooseFileType(static_cast<int>(reinterpret_cast<wxIntPtr>(m_fileType->GetClientData(m_fileType->GetSelection()))));
    });
    m_runs->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ChooseRun(m_runs->GetSelection()); });
    m_resButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseResFolder(); });
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); });
}

void CDlgImportWnd::ChooseFolder(const wxString& aFolder)
{
    m_model.SelectFolder(PathFromWx(aFolder));
    showModel();
}

void CDlgImportWnd::ChooseFileType(int aFileType)
{
    m_fileType->SetSelection(aFileType == CDlgImport::kFlux ? 1 : 0);
    m_model.ChangeFileType(aFileType);
    showModel();
}

void CDlgImportWnd::ChooseRun(int aIndex)
{
    m_model.SelectRun(aIndex);
    showModel();
}

void CDlgImportWnd::ChooseResFolder()
{
    if (m_model.ChooseResFolder())
        showModel();
}

void CDlgImportWnd::Confirm()
{
    bool ok = false;
    {
        wxBusyCursor busy;
        ok = m_model.OnOk();
    }
    if (IsModal())
        EndModal(ok ? wxID_OK : wxID_CANCEL);
    else
        SetReturnCode(ok ? wxID_OK : wxID_CANCEL);
}

void CDlgImportWnd::showModel()
{
    const bool flux = m_model.ShowsResFolder();
    m_resLabel->Show(flux);
    m_resFolder->Show(flux);
    m_resButton->Show(flux);
    m_folderLabel->SetLabel(CatalogueText(m_model.FolderLabelId()));
    m_folder->SetLabel(folderText(m_model.GetCurrentFolder()));
    m_resFolder->SetLabel(folderText(m_model.GetResFolder()));

    m_runs->Clear();
    for (const CString& text : m_model.GetRunTexts())
        m_runs->Append(ToWx(text));
    if (m_model.GetSelectedRun() >= 0)
        m_runs->SetSelection(m_model.GetSelectedRun());
    showDescription();
    Layout();
}

void CDlgImportWnd::showDescription()
{
    m_description->Clear();
    for (const CString& line : m_model.GetDescription())
        m_description->Append(ToWx(line));
    m_ok->Enable(m_model.IsOkEnabled());
}
