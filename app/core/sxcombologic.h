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

/// The owner of an editable combo (a page with a database combo). Called synchronously.
class ISXComboListener
{
public:
    virtual ~ISXComboListener() = default;
    virtual void OnSXComboNotify(int aControlId, SXComboCode aCode) = 0;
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

    /// The list was (re)filled or an entry selected by the program: aSelection is selected, no
    /// edit is pending and nobody is told.
    void Reset(int aSelection);
    /// The user chose entry aSelection (-1: none). The owner hears SelectionChanged, also while
    /// an edit is pending.
    void OnSelectionChange(int aSelection);
    /// The user typed: the edit field holds aText. Starts an edit of the selected entry when
    /// none is pending; with no entry selected nothing starts.
    void OnEditChange(const CString& aText);
    /// The list drops down or the combo loses the focus, aItems being the list as it stands.
    /// With an edit pending: aApply gets the list to show instead, the edit ends, and then the
    /// owner hears TextEdited (so that it reads the new list). False when no edit was pending.
    bool OnEndEdit(const std::vector<CString>& aItems, const std::function<void(const SRefill&)>& aApply);

    bool IsEditing() const { return m_editing; }
    /// The entry being edited while an edit is pending, else the selected entry.
    int  GetCurSel() const { return m_editing ? m_editedIndex : m_selection; }
    /// The edited text for the entry being edited while an edit is pending, else aListText.
    CString GetLBText(int aIndex, const CString& aListText) const;

private:
    void notify(SXComboCode aCode);

    CString           m_editedText;
    bool              m_editing = false;
    int               m_editedIndex = -1;
    int               m_selection = -1;       ///< the entry the user or the program selected last
    int               m_controlId = 0;
    ISXComboListener* m_listener = nullptr;   ///< Not owned
};
