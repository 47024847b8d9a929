// Dialog 106 "Přejmenovat Ochlazovací křivku": a new name and description for an entry of the
// cooling-curve database. OK is refused (message 3082) while another entry has the same name.
#pragma once

#include <wx/dialog.h>

class CHardeningPage;
class wxTextCtrl;

class CDlgEditDBCoolingCurve : public wxDialog
{
public:
    /// Edits entry aIndex of the document's database through aPage (not owned).
    CDlgEditDBCoolingCurve(wxWindow* aParent, CHardeningPage& aPage, int aIndex);

    wxTextCtrl* NameEdit() const { return m_name; }
    wxTextCtrl* DescriptionEdit() const { return m_description; }
    /// The OK button's work: true when the entry took the texts and the dialog closed.
    bool TryOk();

private:
    CHardeningPage& m_page;
    int             m_index;
    wxTextCtrl*     m_name = nullptr;
    wxTextCtrl*     m_description = nullptr;
};
