#include "graph2d/wx/labelsdlg.h"

#include "graph2d/labelmanager.h"
#include "ui/draw/wxbuttons.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

CLabelsDlg::CLabelsDlg(wxWindow* aParent, CLabelManager* aManager, CLabel* aOwnerFilter)
    : wxDialog(aParent, 1510, "Okna"), m_manager(aManager), m_ownerFilter(aOwnerFilter)
{
    if (!m_manager && m_ownerFilter)
        m_manager = m_ownerFilter->GetManager();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListCtrl(this, 1525, wxDefaultPosition, wxSize(260, 200), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->EnableCheckBoxes();
    m_list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 240);
    if (m_manager)
        m_labels = m_manager->GetListedLabels(m_ownerFilter);
    for (std::size_t i = 0; i < m_labels.size(); ++i)
    {
        const long item = m_list->InsertItem(static_cast<long>(i), wxString(m_labels[i]->GetName().str()));
        m_list->CheckItem(item, m_labels[i]->IsVisible());
    }
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 8);
    auto* buttons = CreateOkCancelButtons(this, wxString::FromUTF8("Zrušit"));
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
}

bool CLabelsDlg::TransferDataFromWindow()
{
    if (!m_manager)
        return true;
    for (std::size_t i = 0; i < m_labels.size(); ++i)
    {
        const bool checked = m_list->IsItemChecked(static_cast<long>(i));
        if (checked != m_labels[i]->IsVisible())
            m_manager->ShowLabel(m_labels[i], checked);
    }
    return true;
}
