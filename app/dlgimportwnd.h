// Dialog "Načtení teplot z MKP souborů": a folder tree, the file type, the runs of the chosen
// folder with a short description, and for a FLUX run the folder of its step files. The
// decisions are CDlgImport's (app/core/dlgimport.h); the window shows them and passes on what
// the user chooses. OK imports the selected run under the busy cursor.
#pragma once

#include <wx/dialog.h>

class CDlgImport;
class wxButton;
class wxChoice;
class wxGenericDirCtrl;
class wxListBox;
class wxStaticText;
class wxTreeEvent;

class CDlgImportWnd : public wxDialog
{
public:
    static constexpr int kRunList = 1103;
    static constexpr int kDescription = 1104;
    static constexpr int kFolderTree = 1102;
    static constexpr int kFolderLabel = 1116;
    static constexpr int kFolder = 1105;
    static constexpr int kResLabel = 1117;
    static constexpr int kResFolder = 1115;
    static constexpr int kResButton = 1151;
    static constexpr int kFileType = 1155;

    /// aModel is prepared (file type, document, Initialise) by the caller and must outlive the
    /// window (not owned).
    CDlgImportWnd(wxWindow* aParent, CDlgImport& aModel);

    /// What the user does, also for tests that drive the window.
    void ChooseFolder(const wxString& aFolder);
    void ChooseFileType(int aFileType);
    void ChooseRun(int aIndex);
    void ChooseResFolder();
    /// OK: imports; ends the modal run with wxID_OK on success, else wxID_CANCEL.
    void Confirm();

    wxGenericDirCtrl* GetTree() const { return m_tree; }
    wxListBox*        GetRunList() const { return m_runs; }
    wxListBox*        GetDescriptionList() const { return m_description; }
    wxChoice*         GetFileTypeChoice() const { return m_fileType; }

private:
    void showModel();
    void showDescription();

    CDlgImport&       m_model;
    wxGenericDirCtrl* m_tree = nullptr;         ///< Not owned (child window)
    wxChoice*         m_fileType = nullptr;
    wxListBox*        m_runs = nullptr;
    wxListBox*        m_description = nullptr;
    wxStaticText*     m_folderLabel = nullptr;
    wxStaticText*     m_folder = nullptr;
    wxStaticText*     m_resLabel = nullptr;
    wxStaticText*     m_resFolder = nullptr;
    wxButton*         m_resButton = nullptr;
    wxButton*         m_ok = nullptr;
    bool              m_filling = false;  ///< the window itself moves the tree's selection
};
