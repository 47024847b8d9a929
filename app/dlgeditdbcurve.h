// The database entry dialogs: a new name and description for an entry of the cooling-curve
// database (dialog 106 "Přejmenovat Ochlazovací křivku") or of the tempering-regime database
// (dialog 134 "Přejmenovat Režim popouštění"). They are one dialog over two lists: OK is refused,
// with the list's own message, while another entry has the same name.
#pragma once

#include <wx/dialog.h>

#include <functional>

class CHardeningPage;
class CTemperAnnealDlg;
class CString;
class wxTextCtrl;

class CDlgEditDBEntry : public wxDialog
{
public:
    /// The entry's texts; aTake (the page's check) stores them and returns true, or shows its
    /// message and returns false.
    using TakeTexts = std::function<bool(const CString& aName, const CString& aDescription)>;

    CDlgEditDBEntry(wxWindow* aParent, const wxString& aCaption, const CString& aName, const CString& aDescription,
                    TakeTexts aTake);

    wxTextCtrl* NameEdit() const { return m_name; }
    wxTextCtrl* DescriptionEdit() const { return m_description; }
    /// The OK button's work: true when the entry took the texts and the dialog closed.
    bool TryOk();

private:
    TakeTexts   m_take;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_description = nullptr;
};

class CDlgEditDBCoolingCurve : public CDlgEditDBEntry
{
public:
    /// Edits entry aIndex of the cooling-curve database through aPage (not owned).
    CDlgEditDBCoolingCurve(wxWindow* aParent, CHardeningPage& aPage, int aIndex);
};

class CDlgEditDBTemperingCurve : public CDlgEditDBEntry
{
public:
    /// Edits entry aIndex of the regime database through aPage (not owned).
    CDlgEditDBTemperingCurve(wxWindow* aParent, CTemperAnnealDlg& aPage, int aIndex);
};
