/*
 * Feeds a combo box's typing, choices, drop-downs and focus losses to m_logic and writes its
 * decisions back into the list. Typing and choices go to the logic directly, while a drop-down or
 * focus loss goes through EndEdit, which may rebuild the list. List changes made here raise
 * m_quiet meanwhile, so the events they cause are not taken for the user's.
 */
#include "app/sxcombo.h"

#include "ui/draw/wxtext.h"

CSXCombo::CSXCombo(wxWindow* aParent, int aId, ISXComboListener* aOwner, const wxSize& aSize)
    : wxComboBox(aParent, aId, wxEmptyString, wxDefaultPosition, aSize, 0, nullptr, wxCB_DROPDOWN)
{
    m_logic.SetListener(aOwner, aId);
    Bind(wxEVT_TEXT, &CSXCombo::onText, this);
    Bind(wxEVT_COMBOBOX, &CSXCombo::onSelected, this);
    Bind(wxEVT_COMBOBOX_DROPDOWN, &CSXCombo::onDropDown, this);
    Bind(wxEVT_KILL_FOCUS, &CSXCombo::onKillFocus, this);
}

void CSXCombo::GetLBText(int aIndex, CString& aText) const
{
    const CString listText =
        aIndex >= 0 && aIndex < static_cast<int>(GetCount()) ? FromWx(GetString(static_cast<unsigned>(aIndex))) : CString();
    aText = m_logic.GetLBText(aIndex, listText);
}

void CSXCombo::SetItems(const std::vector<CString>& aItems, int aSelection)
{
    ++m_quiet;
    Clear();
    for (const CString& item : aItems)
        Append(ToWx(item));
    // An index outside the new items empties the field and resets the logic to -1: with three
    // items, 2 selects the last and 3 selects nothing.
    const bool inside = aSelection >= 0 && aSelection < static_cast<int>(aItems.size());
    if (inside)
        wxComboBox::SetSelection(aSelection);
    else
        ChangeValue(wxEmptyString);
    m_logic.Reset(inside ? aSelection : -1);
    --m_quiet;
}

void CSXCombo::SetSelection(int aIndex)
{
    ++m_quiet;
    // Qualified, because the plain name would call this override again without end.
    wxComboBox::SetSelection(aIndex);
    m_logic.Reset(aIndex >= 0 && aIndex < static_cast<int>(GetCount()) ? aIndex : -1);
    --m_quiet;
}

void CSXCombo::ShowChosen()
{
    ++m_quiet;
    const int entry = m_logic.GetCurSel();
    if (entry >= 0 && entry < static_cast<int>(GetCount()))
        wxComboBox::SetSelection(entry);
    // Selecting the entry puts its list text into the field, so the typed text has to be written
    // back over it.
    if (m_logic.IsEditing())
    {
        CString text;
        GetLBText(entry, text);
        ChangeValue(ToWx(text));
    }
    --m_quiet;
}

void CSXCombo::onText(wxCommandEvent& aEvent)
{
    aEvent.Skip();
    if (m_quiet)
        return;
    // GTK also reports the text an entry chosen from the list puts into the field, before it
    // reports the choice; only a text that differs from the chosen entry is typing.
    const wxString text = GetValue();
    // Both selections are compared because wx may already stand on the new entry while the logic
    // holds the old one: with 0 held and 1 picked, the text matches wx's selection. During an edit
    // the check is skipped, so typing the old text back still reaches the logic.
    if (!m_logic.IsEditing())
        for (int entry : {wxComboBox::GetSelection(), m_logic.GetCurSel()})
            if (entry >= 0 && entry < static_cast<int>(GetCount()) && GetString(static_cast<unsigned>(entry)) == text)
                return;
    const int entry = m_logic.GetCurSel();
    m_logic.OnEditChange(FromWx(text), entry >= 0 && entry < static_cast<int>(GetCount())
                                           ? FromWx(GetString(static_cast<unsigned>(entry)))
                                           : CString());
}

void CSXCombo::onSelected(wxCommandEvent& aEvent)
{
    aEvent.Skip();
    if (m_quiet)
        return;
    m_logic.OnSelectionChange(aEvent.GetSelection());
}

void CSXCombo::onDropDown(wxCommandEvent& aEvent)
{
    aEvent.Skip();
    EndEdit();
}

void CSXCombo::onKillFocus(wxFocusEvent& aEvent)
{
    aEvent.Skip();
    EndEdit();
}

bool CSXCombo::EndEdit()
{
    if (m_quiet)
        return true;
    // listTexts hands over copies, so the callback can clear the list and fill it again.
    m_logic.OnEndEdit(listTexts(), [this](const CSXComboLogic::SRefill& aRefill) {
        ++m_quiet;
        Clear();
        for (const CString& item : aRefill.items)
            Append(ToWx(item));
        if (aRefill.selection >= 0)
            wxComboBox::SetSelection(aRefill.selection);
        --m_quiet;
    });
    return !m_logic.IsEditing();
}

std::vector<CString> CSXCombo::listTexts() const
{
    std::vector<CString> items;
    for (unsigned i = 0; i < GetCount(); ++i)
        items.push_back(FromWx(GetString(i)));
    return items;
}
