#include "app/core/sxcombologic.h"

void CSXComboLogic::SetListener(ISXComboListener* aListener, int aControlId)
{
    m_listener = aListener;
    m_controlId = aControlId;
}

void CSXComboLogic::Reset(int aSelection)
{
    m_editing = false;
    m_editedIndex = -1;
    m_editedText.Empty();
    m_selection = aSelection;
}

void CSXComboLogic::OnSelectionChange(int aSelection)
{
    m_selection = aSelection;
    notify(SXComboCode::SelectionChanged);
}

void CSXComboLogic::OnEditChange(const CString& aText)
{
    if (!m_editing)
    {
        if (m_selection < 0)
            return;
        m_editing = true;
        m_editedIndex = m_selection;
    }
    m_editedText = aText;
}

bool CSXComboLogic::OnEndEdit(const std::vector<CString>& aItems, const std::function<void(const SRefill&)>& aApply)
{
    if (!m_editing)
        return false;
    SRefill refill;
    refill.items = aItems;
    // The list may have changed under a pending edit; an entry that is gone takes no text.
    if (m_editedIndex >= 0 && m_editedIndex < static_cast<int>(refill.items.size()))
    {
        refill.items[static_cast<size_t>(m_editedIndex)] = m_editedText;
        refill.selection = m_editedIndex;
    }
    Reset(refill.selection);
    if (aApply)
        aApply(refill);
    notify(SXComboCode::TextEdited);
    return true;
}

CString CSXComboLogic::GetLBText(int aIndex, const CString& aListText) const
{
    return m_editing && aIndex == m_editedIndex ? m_editedText : aListText;
}

void CSXComboLogic::notify(SXComboCode aCode)
{
    if (m_listener)
        m_listener->OnSXComboNotify(m_controlId, aCode);
}
