#include "app/durenoxwxdoc.h"

#include "app/core/appsettings.h"
#include "app/core/filehelpers.h"
#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "app/wxtext.h"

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

CDurenoxWxDoc::CDurenoxWxDoc() : m_project(CreateProjectDocument()) {}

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
