// Dialog 1510 "Okna": the named labels of a page with check boxes that show and hide them.
#pragma once

#include <wx/dialog.h>

#include <vector>

class CLabel;
class CLabelManager;
class wxListCtrl;

class CLabelsDlg : public wxDialog
{
public:
    /// The labels of aManager (or, without one, of aOwnerFilter's page); with aOwnerFilter only
    /// the labels it owns. Neither pointer is owned.
    CLabelsDlg(wxWindow* aParent, CLabelManager* aManager, CLabel* aOwnerFilter = nullptr);

    wxListCtrl* GetList() const { return m_list; }
    /// Shows and hides the labels whose check box differs from their visibility.
    bool TransferDataFromWindow() override;

private:
    CLabelManager*       m_manager;
    CLabel*              m_ownerFilter;
    wxListCtrl*          m_list = nullptr;
    std::vector<CLabel*> m_labels;  ///< Not owned; one per list item
};
