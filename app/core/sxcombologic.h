// The editable combo's decisions without a window: the text of the selected entry may be typed
// over in the combo's edit field; the new text replaces the entry when the list drops down or
// the combo loses the focus, and the owner hears of it once.
#pragma once

#include "platform/cstr.h"

#include <functional>
#include <vector>

/// What the editable combo tells its owner.
enum class SXComboCode
{
    TextEdited = 0,        ///< the text of the selected entry was edited
    SelectionChanged = 1,  ///< another entry was selected
};

/// A text the user edits in a field, and which of its characters were typed (the others were
/// in the field when the edit began): a limit on what is typed is kept by taking typed
/// characters out, never those that were there before, as a field that refuses keys past its
/// limit would have it. So a text longer than the limit, put there by the program, is never
/// cut, and typing into it and taking the typed characters out again leaves it as it was.
class CTypedText
{
public:
    /// The edit begins with aText in the field.
    void Start(const CString& aText);
    /// The field holds aText after one change (a key, a paste, a cut): the characters between
    /// what stayed at its start and at its end are typed.
    void Change(const CString& aText);

    const CString& Text() const { return m_text; }
    /// Text() with its last typed characters taken out until it is no longer than aLimit, or
    /// than the text at Start where that is longer. aLimit < 0: Text().
    CString Limited(int aLimit) const;

private:
    CString           m_text;
    std::vector<bool> m_typed;  ///< one flag per character of m_text
    int               m_startLength = 0;
};

/// The owner of an editable combo (a page with a database combo). Called synchronously.
class ISXComboListener
{
public:
    virtual ~ISXComboListener() = default;
    virtual void OnSXComboNotify(int aControlId, SXComboCode aCode) = 0;
    /// Whether entry aIndex may take the text aText that the user typed for it, asked as the
    /// edit ends; a refusal shows its own message. Any text by default.
    virtual bool MayTakeTypedText(int /*aControlId*/, int /*aIndex*/, const CString& /*aText*/) { return true; }
};

/// The state of one editable combo: which entry is selected and, while an edit is pending,
/// which entry is being edited and its new text. The window feeds it the user's actions and
/// applies what it returns.
class CSXComboLogic
{
public:
    /// The list the combo shows once a pending edit ends: the entries in their order, the
    /// edited one with its new text, and the entry to select.
    struct SRefill
    {
        std::vector<CString> items;
        int                  selection = -1;
    };

    /// aListener (not owned; may be null) hears the combo's codes with aControlId.
    void SetListener(ISXComboListener* aListener, int aControlId);
    /// What the user types is limited to aLimit characters (CTypedText::Limited) when the edit
    /// ends; -1, the default: no limit. Texts the program puts in are shown whole.
    void SetTypedLimit(int aLimit) { m_typedLimit = aLimit; }

    /// The list was (re)filled or an entry selected by the program: aSelection is selected, no
    /// edit is pending and nobody is told.
    void Reset(int aSelection);
    /// The user chose entry aSelection (-1: none). The owner hears SelectionChanged, also while
    /// an edit is pending.
    void OnSelectionChange(int aSelection);
    /// The user typed: the edit field holds aText. Starts an edit of the selected entry, whose
    /// text in the list is aEntryText, when none is pending; with no entry selected nothing
    /// starts.
    void OnEditChange(const CString& aText, const CString& aEntryText = CString());
    /// The list drops down or the combo loses the focus, aItems being the list as it stands.
    /// With an edit pending the owner is asked whether the entry may take the text
    /// (MayTakeTypedText); when it may, aApply gets the list to show instead, the edited
    /// entry's text with what was typed limited (SetTypedLimit), the edit ends, and then the
    /// owner hears TextEdited (so that it reads the new list). False when no edit was pending
    /// or the owner refused the text: a refused edit stays pending with the text typed.
    bool OnEndEdit(const std::vector<CString>& aItems, const std::function<void(const SRefill&)>& aApply);

    bool IsEditing() const { return m_editing; }
    /// The entry being edited while an edit is pending, else the selected entry.
    int  GetCurSel() const { return m_editing ? m_editedIndex : m_selection; }
    /// The edited text for the entry being edited while an edit is pending, else aListText.
    CString GetLBText(int aIndex, const CString& aListText) const;

private:
    void notify(SXComboCode aCode);

    CTypedText        m_editedText;
    bool              m_editing = false;
    int               m_editedIndex = -1;
    int               m_selection = -1;       ///< the entry the user or the program selected last
    int               m_controlId = 0;
    int               m_typedLimit = -1;
    ISXComboListener* m_listener = nullptr;   ///< Not owned
};
