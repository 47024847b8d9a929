// The project document of the document template: the wx side of one project. It owns the
// project data through the IProjectDocument seam and adds what the framework needs: file
// dialogs through the prompts, the save question, refusing to close while busy.
#pragma once

#include "platform/prompt.h"
#include "app/projectdocument.h"

#include <wx/docview.h>

#include <functional>
#include <memory>

class CDurenoxWxDoc : public wxDocument
{
public:
    CDurenoxWxDoc();
    ~CDurenoxWxDoc() override;

    IProjectDocument&       Project() { return *m_project; }
    const IProjectDocument& Project() const { return *m_project; }

    /// Reads a project file before its window exists, so that a file that cannot be read
    /// opens no window.
    bool OnCreate(const wxString& aPath, long aFlags) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& aFile) override;
    bool SaveAs() override;
    bool OnSaveModified() override;
    /// Refused while work on the project runs.
    bool Close() override;
    bool IsModified() const override;
    void Modify(bool aModified) override;
    bool IsBusy() const { return m_project->IsBusy(); }

    /// The file filter of project files.
    static SFileFilter ProjectFileFilter();

    /// Command 32838: the hardness converter, modal over the main window.
    void OnHardnessConverter(wxCommandEvent& aEvent);
    /// Command 32817 "&Vymazat": asks (dialog "Smazat projekt"), deletes the project file and,
    /// when chosen, its report; the project is emptied and left unmodified.
    void OnDeleteProject(wxCommandEvent& aEvent);
    /// Command 32839 "Globální nastavení": the settings sheet on the program's settings;
    /// Cancel puts them back, OK reloads the pages' databases and refreshes the shown page.
    void OnGlobalSettings(wxCommandEvent& aEvent);

    /// Closes the project's result windows after the project was deleted; set by the result
    /// windows' owner (nothing while there are none).
    std::function<void()> m_closeResultFrames;

protected:
    bool DoOpenDocument(const wxString& aFile) override;
    bool DoSaveDocument(const wxString& aFile) override;

private:
    void refreshToolbar();
    /// The databases of the project window's pages follow the settings' folder.
    void reloadDatabases();
    /// The page shown in the project window refreshes itself.
    void refreshShownPage();

    std::unique_ptr<IProjectDocument> m_project;  ///< never null
    wxString                          m_readAtCreate;  ///< file read by OnCreate, not read again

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
