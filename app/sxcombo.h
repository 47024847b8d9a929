// The editable combo of the database pages: the text of the selected entry can be typed over;
// the new text replaces the entry when the list drops down or the combo loses the focus. The
// decisions are CSXComboLogic's; this window feeds it the user's actions.
#pragma once

#include "app/core/sxcombologic.h"

#include <wx/combobox.h>

class CSXCombo : public wxComboBox
{
public:
    /// aOwner (not owned; may be null) hears the edits and selection changes with aId.
    CSXCombo(wxWindow* aParent, int aId, ISXComboListener* aOwner, const wxSize& aSize = wxDefaultSize);

    /// The entry being edited while an edit is pending, else the selected entry (-1: none).
    int  GetCurSel() const { return m_logic.GetCurSel(); }
    /// The edited text of the entry being edited while an edit is pending, else the list text.
    void GetLBText(int aIndex, CString& aText) const;

    /// What the user types is limited to aLimit characters when the edit ends; texts the
    /// program puts in are shown whole (CSXComboLogic::SetTypedLimit).
    void SetTypedLimit(int aLimit) { m_logic.SetTypedLimit(aLimit); }
    /// Fills the list and selects aSelection (-1: none); a pending edit is dropped.
    void SetItems(const std::vector<CString>& aItems, int aSelection);
    /// Selecting by the program tells nobody.
    void SetSelection(int aIndex) override;
    using wxComboBox::SetSelection;
    /// The list's selection back on the entry the combo holds (GetCurSel), after a choice that
    /// was refused before the combo heard of it; a pending edit keeps its text.
    void ShowChosen();
    /// Puts a pending edit into the list and tells the owner, as leaving the combo does (for
    /// a dialog confirmed while the combo still has the focus, a command that takes what was
    /// typed). False when the owner refused the text: the edit stays pending, the text shown.
    bool EndEdit();

private:
    void onText(wxCommandEvent& aEvent);
    void onSelected(wxCommandEvent& aEvent);
    void onDropDown(wxCommandEvent& aEvent);
    void onKillFocus(wxFocusEvent& aEvent);
    std::vector<CString> listTexts() const;

    CSXComboLogic m_logic;
    int           m_quiet = 0;  ///< > 0 while the program changes the list: no events count
};
