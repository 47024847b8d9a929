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

std::optional<CSXComboLogic::SRefill> CSXComboLogic::OnEndEdit(const std::vector<CString>& aItems)
{
    if (!m_editing)
        return std::nullopt;
    SRefill refill;
    refill.items = aItems;
    // The list may have changed under a pending edit; an entry that is gone takes no text.
    if (m_editedIndex >= 0 && m_editedIndex < static_cast<int>(refill.items.size()))
    {
        refill.items[static_cast<size_t>(m_editedIndex)] = m_editedText;
        refill.selection = m_editedIndex;
    }
    Reset(refill.selection);
    notify(SXComboCode::TextEdited);
    return refill;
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
