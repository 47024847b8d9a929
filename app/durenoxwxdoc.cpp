#include "app/durenoxwxdoc.h"

#include "app/commandids.h"
#include "app/core/appsettings.h"
#include "app/core/filehelpers.h"
#include "app/core/globalsettings.h"
#include "app/databasepage.h"
#include "app/dlgglobalsettings.h"
#include "app/dlghardconvert.h"
#include "app/dlgprojectdelete.h"
#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/tabpage.h"
#include "app/wxtext.h"
#include "project/document.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(CDurenoxWxDoc, wxDocument);

namespace
{
constexpr std::uint32_t kNewTitle = 3187;
constexpr std::uint32_t kAskToSave = 61699;
constexpr std::uint32_t kSaveFailed = 61698;
constexpr std::uint32_t kReadError = 3394;

std::filesystem::path projectsFolder()
{
    const CAppSettings* settings = CurrentSettings();
    return settings ? std::filesystem::path(settings->m_projectsFolder.ToUtf8()) : std::filesystem::path();
}
} // namespace

SProjectTemplateTexts ProjectTemplateTexts()
{
    // "\nDXS\nKalorix\nKalorix projekt (*.DXS)\n.DXS\nKalorix.Document\nKalorix Document"
    const std::vector<CString> fields = SplitText(CStringEx(303), L"\n");
    auto field = [&](size_t i) { return i < fields.size() ? ToWx(fields[i]) : wxString(); };
    SProjectTemplateTexts texts;
    texts.description = field(3).BeforeFirst(wxS('(')).Trim();
    texts.extension = field(4).AfterFirst(wxS('.'));
    // Names keep their case on Linux: offer both spellings of the extension.
    texts.filter = wxS("*.") + texts.extension + wxS(";*.") + texts.extension.Lower();
    texts.docTypeName = field(5);
    return texts;
}

CDurenoxWxDoc::CDurenoxWxDoc() : m_project(CreateProjectDocument())
{
    // Menus and the toolbar reach the document through the active view.
    Bind(wxEVT_MENU, &CDurenoxWxDoc::OnHardnessConverter, this, CommandId(32838));
    Bind(wxEVT_MENU, &CDurenoxWxDoc::OnDeleteProject, this, CommandId(32817));
    Bind(wxEVT_MENU, &CDurenoxWxDoc::OnGlobalSettings, this, CommandId(32839));
}

CDurenoxWxDoc::~CDurenoxWxDoc() = default;

SFileFilter CDurenoxWxDoc::ProjectFileFilter()
{
    const SProjectTemplateTexts texts = ProjectTemplateTexts();
    return {FromWx(texts.description), FromWx(texts.filter)};
}

bool CDurenoxWxDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    m_project->NewProject();
    SetTitle(CatalogueText(kNewTitle));
    SetFilename(GetFilename(), true);  // the windows take the new title
    refreshToolbar();
    return true;
}

bool CDurenoxWxDoc::OnOpenDocument(const wxString& aFile)
{
    if (!wxDocument::OnOpenDocument(aFile))
        return false;
    refreshToolbar();
    return true;
}

bool CDurenoxWxDoc::OnCreate(const wxString& aPath, long aFlags)
{
    if (!aPath.empty() && !(aFlags & wxDOC_NEW))
    {
        if (!DoOpenDocument(aPath))
            return false;
        m_readAtCreate = aPath;
    }
    return wxDocument::OnCreate(aPath, aFlags);
}

bool CDurenoxWxDoc::DoOpenDocument(const wxString& aFile)
{
    if (!m_readAtCreate.empty() && aFile == m_readAtCreate)
    {
        m_readAtCreate.clear();
        return true;
    }
    const SDocumentResult result = m_project->Load(PathFromWx(aFile));
    if (result.messageId != 0)
        Prompts().Prompt(result.messageId, PromptButtons::Ok, PromptIcon::Error, result.messageArgs);
    else if (!result.ok)
        Prompts().Prompt(kReadError, PromptButtons::Ok, PromptIcon::Error);
    return result.ok;
}

bool CDurenoxWxDoc::DoSaveDocument(const wxString& aFile)
{
    const SDocumentResult result = m_project->Save(PathFromWx(aFile));
    if (result.messageId != 0)
        Prompts().Prompt(result.messageId, PromptButtons::Ok, PromptIcon::Error, result.messageArgs);
    else if (!result.ok)
        Prompts().Prompt(kSaveFailed, PromptButtons::Ok, PromptIcon::Error, {FromWx(aFile)});
    return result.ok;
}

bool CDurenoxWxDoc::SaveAs()
{
    const SProjectTemplateTexts texts = ProjectTemplateTexts();
    SFileRequest request;
    request.save = true;
    request.title = L"Uložit pod jménem";
    request.folder = GetFilename().empty() || !GetDocumentSaved() ? projectsFolder()
                                                                   : PathFromWx(wxPathOnly(GetFilename()));
    request.fileName = FromWx(wxFileName(GetUserReadableName()).GetName() + wxS(".") + texts.extension);
    request.filters.push_back(ProjectFileFilter());
    const auto chosen = Prompts().PickFile(request);
    if (!chosen)
        return false;
    std::filesystem::path path = *chosen;
    if (!path.has_extension())
        path += "." + texts.extension.utf8_string();
    const wxString file = PathToWx(path);
    if (!OnSaveDocument(file))
        return false;
    SetTitle(wxFileNameFromPath(file));
    SetFilename(file, true);
    return true;
}

bool CDurenoxWxDoc::OnSaveModified()
{
    if (!IsModified())
        return true;
    switch (Prompts().Prompt(kAskToSave, PromptButtons::YesNoCancel, PromptIcon::Question,
                             {FromWx(GetUserReadableName())}))
    {
    case PromptAnswer::Yes: return Save();
    case PromptAnswer::No: Modify(false); return true;
    default: return false;
    }
}

bool CDurenoxWxDoc::Close()
{
    if (IsBusy())
        return false;
    return wxDocument::Close();
}

bool CDurenoxWxDoc::IsModified() const
{
    return wxDocument::IsModified() || m_project->IsModified();
}

void CDurenoxWxDoc::Modify(bool aModified)
{
    wxDocument::Modify(aModified);
    m_project->SetModified(aModified);
}

void CDurenoxWxDoc::refreshToolbar()
{
    if (CMainFrame* frame = MainFrame())
    {
        frame->FillCoolingCurveCombo(m_project.get());
        frame->FillHardnessScaleCombo(m_project.get());
    }
}

void CDurenoxWxDoc::OnHardnessConverter(wxCommandEvent&)
{
    CDlgHardConvert dialog(MainFrame());
    dialog.ShowModal();
}

void CDurenoxWxDoc::OnDeleteProject(wxCommandEvent&)
{
    SDeleteProjectHooks hooks;
    hooks.askDelete = [](bool aReportExists) -> std::optional<bool> {
        CDlgProjectDelete dialog(MainFrame());
        dialog.m_reportExists = aReportExists;
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.m_deleteReport && aReportExists;
    };
    hooks.closeResultFrames = m_closeResultFrames;
    if (!m_project->DeleteProject(hooks))
        return;
    Modify(false);
    refreshToolbar();
    UpdateAllViews();
}

void CDurenoxWxDoc::OnGlobalSettings(wxCommandEvent&)
{
    CDurenoxApp*  app = App();
    CAppSettings* settings = app ? &app->Settings() : CurrentSettings();
    if (!settings)
        return;
    SGlobalSettingsHooks hooks;
    hooks.showSheet = [&] {
        CDlgGlobalSettingsSheet sheet(MainFrame());
        sheet.EnvironmentPage().m_fields = EnvironmentSettingsOf(*settings);
        sheet.EnvironmentPage().SetTarget(settings, app ? app->SettingsStore() : nullptr);
        sheet.ComputingPage().SetSettings(settings);
        return sheet.ShowModal() == wxID_OK;
    };
    hooks.reloadDatabases = [this] { reloadDatabases(); };
    hooks.refreshShownPage = [this] { refreshShownPage(); };
    RunGlobalSettingsCommand(*settings, hooks);
}

void CDurenoxWxDoc::reloadDatabases()
{
    std::vector<IDatabasePage*> pages;
    for (wxView* view : GetViewsVector())
        if (auto* root = wxDynamicCast(view, CRootView))
            for (const SInputPageInfo& info : InputPages())
                if (auto* page = dynamic_cast<IDatabasePage*>(root->GetPage(info.page)))
                    pages.push_back(page);
    // Every database is written before any is read again.
    for (IDatabasePage* page : pages)
        page->SaveDatabase();
    for (IDatabasePage* page : pages)
        page->LoadDatabase();
}

void CDurenoxWxDoc::refreshShownPage()
{
    for (wxView* view : GetViewsVector())
        if (auto* root = wxDynamicCast(view, CRootView))
            if (CTabPage* page = root->GetPage(root->GetCurrentPage()))
                page->OnActivatePage();
}

wxDocTemplate* CDocManagerEx::SelectDocumentPath(wxDocTemplate** aTemplates, int aCount, wxString& aPath,
                                                 long /*aFlags*/, bool aSave)
{
    if (aCount <= 0)
        return nullptr;
    SFileRequest request;
    request.save = aSave;
    request.title = aSave ? L"Uložit pod jménem" : L"Otevřít";
    request.folder = GetLastDirectory().empty() ? projectsFolder() : PathFromWx(GetLastDirectory());
    request.filters.push_back(CDurenoxWxDoc::ProjectFileFilter());
    const auto chosen = Prompts().PickFile(request);
    if (!chosen)
        return nullptr;
    aPath = PathToWx(*chosen);
    SetLastDirectory(wxPathOnly(aPath));
    return aTemplates[0];
}
