// The database part of the hardening and tempering pages: the editable combo of the entries'
// names, the note of the selected entry and the buttons that copy the page's active curve into
// the database, an entry into the project, remove an entry and rename it in the entry dialog.
// The page keeps this object as a member, lets it put its controls into the page and reads and
// writes its database through it; the decisions are the database's and the page logic's. The
// database is the program's: the box shows every change of it, from whichever project window.
#pragma once

#include "app/core/curvedatabaselist.h"
#include "app/core/sxcombologic.h"

#include <wx/string.h>

#include <filesystem>
#include <functional>

class CSXCombo;
class ICurveDatabasePage;
class wxSizer;
class wxTextCtrl;
class wxWindow;

class CCurveDatabasePanel : public ISXComboListener, public ICurveDatabaseView
{
public:
    /// The ids of the controls on the page.
    struct SIds
    {
        int combo;
        int note;
        int insert;  ///< "Vložit … do DB >>", which the page puts beside its active curve
        int add;
        int remove;
        int rename;
    };
    /// The box title and the labels of the box's buttons.
    struct STexts
    {
        wxString box;
        wxString add;
        wxString remove;
        wxString rename;
    };
    /// Where the box puts its buttons: under the note, or in a column beside combo and note.
    enum class EButtons
    {
        Below,
        Beside,
    };
    /// The entry dialog for entry aIndex, shown modally: true when it closed with OK.
    using EditEntry = std::function<bool(int aIndex)>;

    /// Works for aPage's logic (not owned; must outlive this object), whose database is read
    /// from aFolder when no other window shows it; aProjectChanged refreshes the page after an
    /// entry became a project curve.
    CCurveDatabasePanel(ICurveDatabasePage& aLogic, std::filesystem::path aFolder, SIds aIds, STexts aTexts,
                        EditEntry aEditEntry, std::function<void()> aProjectChanged);
    /// No longer shows the database (its changes stay with the program).
    ~CCurveDatabasePanel() override;
    CCurveDatabasePanel(const CCurveDatabasePanel&) = delete;
    CCurveDatabasePanel& operator=(const CCurveDatabasePanel&) = delete;

    /// Creates the box's controls as children of aPage and binds them and the insert button
    /// (created by the page under SIds::insert). The page adds the returned sizer to its layout.
    wxSizer* Create(wxWindow* aPage, EButtons aButtons);

    CSXCombo* Combo() const { return m_combo; }

    /// Shows the database from now on, read from the folder when no other window shows it.
    void Open();

    /// The names of the entries, whole; aSelection selected when it is an entry, else the first
    /// entry when there is one.
    void FillDatabaseCombo(int aSelection);
    /// The note of the selected entry, and the controls enabled exactly when there are entries.
    void UpdateDatabaseControls();

    /// A name still being typed in the combo taken as leaving the combo takes it; false when
    /// it was refused (another entry's name), the text left in the combo.
    bool TakeTypedName();
    /// After a refused choice: the combo shows the entry it holds again (CSXCombo::ShowChosen).
    void ShowChosenEntry();

    // ISXComboListener: an edit of the selected entry's text renames it (what is typed is
    // limited to 20 characters; the combo keeps to that); another entry's name is refused as
    // the rename dialog refuses it.
    void OnSXComboNotify(int aControlId, SXComboCode aCode) override;
    bool MayTakeTypedText(int aControlId, int aIndex, const CString& aText) override;
    // ICurveDatabaseView: a change from any window is shown, the selected entry kept.
    void OnDatabaseChanged(const SCurveDatabaseChange& aChange) override;

private:
    ICurveDatabasePage&   m_logic;  ///< Not owned
    std::filesystem::path m_folder;
    SIds                  m_ids;
    STexts                m_texts;
    EditEntry             m_editEntry;
    std::function<void()> m_projectChanged;
    wxWindow*             m_page = nullptr;  ///< Not owned: the page that holds the controls
    CSXCombo*             m_combo = nullptr;  ///< child windows of the page
    wxTextCtrl*           m_note = nullptr;
    bool                  m_open = false;  ///< shows the database (Open)
};
