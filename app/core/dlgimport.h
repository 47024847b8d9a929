// The import dialog's rules without windows: the runs of a folder by file type, the plain-text
// test of forming-program node files, the folder of a FLUX run's step files, the description
// of the selected run, when OK is allowed, and the import of the selected run into the
// dialog's own 2D calculation record. The window (app/dlgimportwnd.h) shows what this holds
// and forwards the user's choices.
#pragma once

#include "femfiles/runfiles.h"
#include "platform/cstr.h"
#include "project/fem2d/femproject.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CDurenoxDoc;
class CAppSettings;
class ISettingsStore;

class CDlgImport
{
public:
    /// Data of the file-type entries.
    enum FileType : int
    {
        kFlux = 1,
        kForming = 2,
    };

    CDlgImport() = default;

    /// The document whose steel block an import takes (not owned; may be null in tests).
    void SetDocument(const CDurenoxDoc* aDocument) { m_document = aDocument; }
    void SetFileType(int aFileType);
    int  GetFileType() const { return m_fileType; }

    /// Opens the dialog: the folder to show (the application's folder when aFolder is empty);
    /// fills the run list and the description.
    void Initialise(const std::filesystem::path& aFolder, const std::filesystem::path& aProgramFolder);
    /// A folder chosen in the tree: lists its runs and describes the first.
    void SelectFolder(const std::filesystem::path& aFolder);
    /// A file type chosen in the combo.
    void ChangeFileType(int aFileType);
    /// A run chosen in the list (-1: none).
    void SelectRun(int aIndex);
    /// The "..." button: asks for the step-file folder through the prompts; true when chosen.
    bool ChooseResFolder();

    /// The current folder, ending with "/" once a folder is chosen.
    const std::filesystem::path& GetCurrentFolder() const { return m_currentFolder; }
    const std::filesystem::path& GetResFolder() const { return m_resFolder; }
    /// The texts of the run list and the full titles behind them.
    const std::vector<CString>&     GetRunTexts() const { return m_runTexts; }
    const std::vector<std::string>& GetRunNames() const { return m_runNames; }
    int  GetSelectedRun() const { return m_selected; }
    /// The three lines of the description; empty when no run is selected.
    const std::vector<CString>& GetDescription() const { return m_description; }
    /// OK is allowed exactly when the described run has stored steps.
    bool IsOkEnabled() const { return m_record.stepCount != 0; }
    /// The FLUX-only controls (step-file folder) are shown.
    bool ShowsResFolder() const { return m_fileType == kFlux; }
    /// Catalogue ids of the folder label and the step-folder label.
    std::uint32_t FolderLabelId() const { return m_fileType == kFlux ? 3420 : 3419; }
    static constexpr std::uint32_t kResFolderLabelId = 3421;

    /// Loads the selected run into the record and readies it: 1, or 0 when no run is selected
    /// or the load failed (the record's lists are then empty; a forming-program run that gives
    /// no mesh or temperatures, or a loader that throws, shows message 3394).
    int ImportSelectedRun();
    /// OK: ImportSelectedRun; on success the chosen file type is kept. True to close with OK.
    bool OnOk();

    const C2DFEMProject25& GetRecord() const { return m_record; }

    /// True when every byte of the file is a letter, a digit, CR, LF, space, "#", "+", ",", "-"
    /// or "." (another program's text node file); false also when the file cannot be read.
    static bool IsPlainTextFile(const std::filesystem::path& aPath);
    /// Whether the title names a listable forming-program run in aFolder: a binary node file,
    /// an analysis of type 2, 5, 8 or 9, and more than one stored step.
    static bool IsFormingRun(const std::filesystem::path& aFolder, const std::string& aTitle);

private:
    void refillRunList();
    void setDefaultResFolder();
    void refreshDescription();
    std::filesystem::path runFile(const char* aExtension) const;

    const CDurenoxDoc*       m_document = nullptr;  ///< Not owned
    int                      m_fileType = kForming;
    std::filesystem::path    m_currentFolder;
    std::filesystem::path    m_resFolder;
    std::vector<std::string> m_runNames;
    std::vector<CString>     m_runTexts;
    int                      m_selected = -1;
    std::vector<CString>     m_description;
    FileLib::SRunData        m_run;     ///< the selected run as read
    C2DFEMProject25          m_record;  ///< its description, and the whole run after an import
};

/// The import command of the heat-treated-body page: starts the dialog at the settings' import
/// folder with aFileType; aRunModal shows it and returns true for OK. After OK appends a copy
/// of the dialog's record to the document, marks it modified, stores the dialog's folder as
/// the import folder and saves the settings, and keeps the file type in aFileType. 1 when a
/// record was added.
int RunImportCommand(CDurenoxDoc& aDocument, CAppSettings& aSettings, ISettingsStore& aStore, int& aFileType,
                     const std::function<bool(CDlgImport&)>& aRunModal);
