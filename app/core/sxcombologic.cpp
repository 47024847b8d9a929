/*
 * Keeps the state of a combo whose selected entry can be typed over, and tracks which characters
 * were typed so that a length limit removes only those. The first text change opens an edit on the
 * selected entry, and each change is compared with the text before it. Ending the edit limits the
 * text, asks the listener, clears the state, hands over the new list and notifies, in that order.
 */
#include "app/core/sxcombologic.h"

#include <algorithm>

void CTypedText::Start(const CString& aText)
{
    m_text = aText;
    m_typed.assign(static_cast<std::size_t>(aText.GetLength()), false);
    m_startLength = aText.GetLength();
}

void CTypedText::Change(const CString& aText)
{
    const int shorter = std::min(m_text.GetLength(), aText.GetLength());
    int       start = 0;
    while (start < shorter && m_text[start] == aText[start])
        ++start;
    int end = 0;
    // The bound keeps the common end from overlapping the common start: "aa" changed to "aaa"
    // gives start 2 and end 0, so just the last character counts as typed.
    while (end < shorter - start && m_text[m_text.GetLength() - 1 - end] == aText[aText.GetLength() - 1 - end])
        ++end;
    std::vector<bool> typed(m_typed.begin(), m_typed.begin() + start);
    typed.resize(static_cast<std::size_t>(aText.GetLength() - end), true);
    typed.insert(typed.end(), m_typed.end() - end, m_typed.end());
    m_typed = std::move(typed);
    m_text = aText;
}

CString CTypedText::Limited(int aLimit) const
{
    int excess = m_text.GetLength() - std::max(aLimit, m_startLength);
    if (aLimit < 0 || excess <= 0)
        return m_text;
    std::vector<bool> dropped(m_typed.size(), false);
    // Seven characters, begun from three with limit 5, have an excess of 2, so the last two typed
    // ones go. At most m_startLength characters are unflagged, so there are always enough typed
    // ones.
    for (std::size_t i = m_typed.size(); i-- > 0 && excess > 0;)
        if (m_typed[i])
        {
            dropped[i] = true;
            --excess;
        }
    CString kept;
    for (std::size_t i = 0; i < dropped.size(); ++i)
        if (!dropped[i])
            kept += m_text[static_cast<int>(i)];
    return kept;
}

void CSXComboLogic::SetListener(ISXComboListener* aListener, int aControlId)
{
    m_listener = aListener;
    m_controlId = aControlId;
}

void CSXComboLogic::Reset(int aSelection)
{
    m_editing = false;
    m_editedIndex = -1;
    m_editedText = CTypedText();
    m_selection = aSelection;
}

void CSXComboLogic::OnSelectionChange(int aSelection)
{
    m_selection = aSelection;
    notify(SXComboCode::SelectionChanged);
}

void CSXComboLogic::OnEditChange(const CString& aText, const CString& aEntryText)
{
    if (!m_editing)
    {
        if (m_selection < 0)
            return;
        m_editing = true;
        m_editedIndex = m_selection;
        m_editedText.Start(aEntryText);
    }
    m_editedText.Change(aText);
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
        const CString text = m_editedText.Limited(m_typedLimit);
        if (m_listener && !m_listener->MayTakeTypedText(m_controlId, m_editedIndex, text))
            return false;
        refill.items[static_cast<size_t>(m_editedIndex)] = text;
        refill.selection = m_editedIndex;
    }
    // The edit is cleared before the callbacks, so a call from them into this object finds none
    // pending. If the entry is gone, the selection becomes -1.
    Reset(refill.selection);
    if (aApply)
        aApply(refill);
    notify(SXComboCode::TextEdited);
    return true;
}

CString CSXComboLogic::GetLBText(int aIndex, const CString& aListText) const
{
    return m_editing && aIndex == m_editedIndex ? m_editedText.Limited(m_typedLimit) : aListText;
}

void CSXComboLogic::notify(SXComboCode aCode)
{
    if (m_listener)
        m_listener->OnSXComboNotify(m_controlId, aCode);
}
