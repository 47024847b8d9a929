// The project document of the document template: the wx side of one project. It owns the
// project data through the IProjectDocument seam and adds what the framework needs: file
// dialogs through the prompts, the save question, refusing to close while busy.
#pragma once

#include "platform/prompt.h"
#include "app/projectdocument.h"
#include "project/projectreport.h"
#include "project/projectwindows.h"
#include "project/resultwindows.h"
#include "project/structurerun.h"

#include <wx/docview.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class CDurenoxDoc;
class CDurenoxWxDoc;

/// What a result view of a project tells the project's windows about itself (the result-view
/// library's views implement it).
class IResultView
{
public:
    virtual ~IResultView() = default;
    virtual ResultViewKind ResultKind() const = 0;
    /// A contour view lets go of its plot before its frame is destroyed.
    virtual void ReleasePlot() {}
    /// The name of the body whose point the view shows, for the window title; none by default.
    virtual std::optional<CString> TitleBodyName() const { return std::nullopt; }
    /// A contour pane's quantity or phase code; -1 for other views.
    virtual int ContourCode() const { return -1; }
    /// A contour pane's plot drawn off screen at the pane's size as a PNG file; false for other
    /// views and when no picture could be made or written.
    virtual bool SaveContourPicture(const std::filesystem::path& /*aPath*/) { return false; }
    /// A cut view's body picture with its cut marked, as a PNG file; false for other views and
    /// when the picture could not be made or written.
    virtual bool SaveCutPicture(const std::filesystem::path& /*aPath*/) { return false; }
    /// The run the view shows, as a report entry of its pictures describes it (the views that
    /// give entries); none for other views and a view that shows no run.
    virtual std::optional<SReportRun> ReportRun() const { return std::nullopt; }
};

/// Makes the result windows of one project document (the result-view library registers it).
using ResultWindowsFactory = std::function<std::unique_ptr<IResultWindows>(CDurenoxWxDoc&)>;
/// Installs the factory at start-up (an empty function removes it); each project document made
/// afterwards owns the windows it makes. Without one no result window can be shown.
void RegisterResultWindowsFactory(ResultWindowsFactory aFactory);

/// Runs the structure run behind the progress dialog, modal over the main window.
class CDialogRunHost : public IStructureRunHost
{
public:
    bool Execute(CStructureRun& aRun) override;
};

class CDurenoxWxDoc : public wxDocument, public IDocumentViews, private IProjectFrames
{
public:
    CDurenoxWxDoc();
    ~CDurenoxWxDoc() override;

    IProjectDocument&       Project() { return *m_project; }
    const IProjectDocument& Project() const { return *m_project; }

    /// Before a New or an Open: another open project (FindOtherProject) is asked to save when
    /// it changed and loses its result windows, keeping its input window; a refused save ends
    /// here. Then a project file is read before its window exists, so that a file that cannot
    /// be read opens no window.
    bool OnCreate(const wxString& aPath, long aFlags) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& aFile) override;
    bool SaveAs() override;
    bool OnSaveModified() override;
    /// Refused while work on the project runs.
    bool Close() override;
    bool IsModified() const override;
    void Modify(bool aModified) override;
    /// A new name (Save As, a damaged copy) retitles every window of the project, split
    /// windows too, whose views name only their panes.
    void OnChangeFilename(bool aNotifyViews) override;
    bool IsBusy() const { return m_project->IsBusy(); }
    /// Every input window of the project takes what the user typed and has not confirmed
    /// (CRootView::ConfirmTypedInView). False when one refused: that window is shown.
    bool ConfirmTypedInProject();
    /// Read in part from a damaged file: the project is bound to no file and titled as a
    /// damaged copy, so that Save asks for a name; the damaged file is written only when the
    /// user picks it.
    bool IsDamagedCopy() const { return !m_damagedFile.empty(); }

    /// The file filter of project files.
    static SFileFilter ProjectFileFilter();
    /// The extension a project file named without one gets: ".DXS".
    static std::string ProjectFileExtension();
    /// The menu and toolbar commands the document handles.
    static std::span<const int> Commands();

    /// Command 32838: the hardness converter, modal over the main window.
    void OnHardnessConverter(wxCommandEvent& aEvent);
    /// Command 32845: the media database on its own, modal over the main window; the
    /// workspace's database folder holds it.
    void OnMediaDatabase(wxCommandEvent& aEvent);
    /// Command 32817 "&Vymazat": asks (dialog "Smazat projekt"), deletes the project file and,
    /// when chosen, its report; the project is emptied and left unmodified.
    void OnDeleteProject(wxCommandEvent& aEvent);
    /// Command 32839 "Globální nastavení": the settings sheet on the program's settings;
    /// Cancel puts them back, OK reloads the pages' databases and refreshes the shown page.
    void OnGlobalSettings(wxCommandEvent& aEvent);

    /// Closes the project's result windows after the project was deleted: the project's own
    /// CloseResultFrames unless a test replaces it.
    std::function<void()> m_closeResultFrames;

    /// The first project of the document template when it is not this one; null otherwise
    /// (only that first project is looked at).
    CDurenoxWxDoc* FindOtherProject() const;

    /// The project document behind the seam; null for another kind of project.
    CDurenoxDoc* Document() const;
    /// The result windows of the project (the result-view library); null: none can be shown.
    void SetResultWindows(IResultWindows* aWindows);

    // --- the project's windows ------------------------------------------------------------------
    /// The first view of the class aClass or derived from it; null when none is.
    wxView* FindView(const wxClassInfo* aClass) const;
    /// Shows and activates the frame of FindView(aClass).
    void    ActivateView(const wxClassInfo* aClass);
    /// See ::CloseResultFrames: without a kind, every result window goes (and the input frame,
    /// which does not close on that request, stays).
    void CloseResultFrames(bool aClose, std::optional<ResultViewKind> aKind = std::nullopt);
    void DestroyFramesOfView(wxWindow* aKeep);
    void CloseAllButRootView();
    /// The next project window becomes the active one.
    void SendMdiNext();
    /// Whether aFrame (a frame of one of the project's views) may close now (::CanCloseFrame).
    bool CanCloseFrame(wxWindow* aFrame);
    /// Once a frame is allowed to close: closing the input frame asked its question already.
    void PreCloseFrame(wxWindow* aFrame);

    // --- IDocumentViews ---------------------------------------------------------------------------
    bool ValidateInput() override;
    void UpdateViews() override { wxDocument::UpdateAllViews(); }
    void ShowInputFrame() override;
    void ActivateNext() override { SendMdiNext(); }
    std::optional<ResultViewKind> ActiveView() const override;
    void RefreshCombos() override { refreshToolbar(); }
    void ShowMonitoringPoints(const C2DFEMProject25& aRecord) override;

    /// The toolbar combos 32828 and 32829.
    void OnCurveComboChange(int aIndex);
    void OnHardnessComboChange(int aScale);

protected:
    bool DoOpenDocument(const wxString& aFile) override;
    bool DoSaveDocument(const wxString& aFile) override;

private:
    // IProjectFrames over the views and their frames.
    std::vector<SProjectViewInfo> Views() const override;
    bool IsThermalBalanceFrame(int aFrame) const override;
    void DestroyFrame(int aFrame) override;
    void SendClose(int aFrame) override;
    void HideFrame(int aFrame) override;
    void ReleasePlot(int aView) override;
    bool RootViewAccepts(int aFrame) override;
    bool SaveModified() override;
    wxWindow* frameById(int aFrame) const;
    /// Command 32850: the projects of the batch are chosen in the project file dialog of Open;
    /// the project the document holds afterwards is shown as an opened project is.
    void runBatchTest(CDurenoxDoc& aDoc);
    std::optional<ResultViewKind> kindOf(wxView* aView) const;

    /// See OnCreate; false when the other project's save was refused.
    bool closeOtherProject();
    /// Asks to save a changed project: Yes saves, No goes on without saving and, when
    /// aDropChangesOnNo, clears the changed mark; false on Cancel or a failed save.
    bool askToSave(bool aDropChangesOnNo);
    void bindCommands();
    void onCommand(wxCommandEvent& aEvent);
    void runCommand(CDurenoxDoc& aDoc, wxCommandEvent& aEvent);
    void onUpdateCommand(wxUpdateUIEvent& aEvent);

    void refreshToolbar();
    /// The program's databases follow the settings' folder.
    void reloadDatabases();

    std::unique_ptr<IProjectDocument> m_project;  ///< never null
    std::unique_ptr<IResultWindows>   m_resultWindows;  ///< from the registered factory; may be null
    std::unique_ptr<IReportPictures>  m_reportPictures; ///< the report's pictures of this project's windows
    CDialogRunHost                    m_runHost;
    wxString                          m_alreadyRead;   ///< file read already (OnCreate, the batch test): not read again
    wxString                          m_damagedFile;   ///< damaged file the project was read from, until saved

    wxDECLARE_DYNAMIC_CLASS(CDurenoxWxDoc);
};

/// The document manager: project file dialogs through the prompts, starting in the projects
/// folder of the settings.
class CDocManagerEx : public wxDocManager
{
public:
    CDocManagerEx() : wxDocManager(0, false) {}

    wxDocTemplate* SelectDocumentPath(wxDocTemplate** aTemplates, int aCount, wxString& aPath, long aFlags,
                                      bool aSave = false) override;
    /// The open project, other than aExcept, whose window holds aFile (the file it was opened
    /// from or saved to); null when none does. A file is held by one project window at most.
    CDurenoxWxDoc* ProjectHolding(const std::filesystem::path& aFile, const wxDocument* aExcept = nullptr) const;
    /// The project file dialog of Open or Save As: its title, the project filter, and the
    /// projects folder to start in until a project file dialog was once closed with OK, then
    /// the folder last chosen.
    SFileRequest ProjectFileRequest(bool aSave) const;
};

/// Description, filter and extension of the project document template (text 303).
struct SProjectTemplateTexts
{
    wxString description;  ///< "Kalorix projekt"
    wxString filter;       ///< "*.DXS;*.dxs"
    wxString extension;    ///< "DXS"
    wxString docTypeName;  ///< "Kalorix.Document"
};
SProjectTemplateTexts ProjectTemplateTexts();
