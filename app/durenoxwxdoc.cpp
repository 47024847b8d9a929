#include "app/durenoxwxdoc.h"

#include "ui/commandids.h"
#include "app/childframe.h"
#include "app/cooling/dlgcoolingcondition.h"
#include "app/cooling/dlgmonitoringpoints.h"
#include "app/core/appsettings.h"
#include "app/core/curvedatabaselist.h"
#include "app/core/filehelpers.h"
#include "platform/file.h"
#include "app/core/globalsettings.h"
#include "app/dlgglobalsettings.h"
#include "app/dlghardconvert.h"
#include "app/dlgprogress.h"
#include "app/dlgprojectdelete.h"
#include "app/durenoxapp.h"
#include "app/durenoxproject.h"
#include "app/mainframe.h"
#include "app/reportpictures.h"
#include "app/rootview.h"
#include "app/tabpage.h"
#include "ui/draw/wxtext.h"
#include "project/document.h"

#include <wx/docmdi.h>
#include <wx/weakref.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(CDurenoxWxDoc, wxDocument);

namespace
{
constexpr std::uint32_t kNewTitle = 3187;
constexpr std::uint32_t kAskToSave = 61699;
constexpr std::uint32_t kSaveFailed = 61698;
constexpr std::uint32_t kReadError = 3394;
constexpr std::uint32_t kDamagedCopyTitle = 30021;
constexpr std::uint32_t kAskToSaveDamaged = 30022;
constexpr std::uint32_t kFileInAnotherWindow = 30023;
constexpr std::uint32_t kSaveAsTitle = 30030;  // "Uložit pod jménem"

std::filesystem::path projectsFolder()
{
    const CAppSettings* settings = CurrentSettings();
    return settings ? std::filesystem::path(settings->m_projectsFolder.ToUtf8()) : std::filesystem::path();
}

/// Until a project file dialog has once been closed with OK ("FirstRun" 0), dialogs start in
/// the projects folder.
bool firstFileDialog()
{
    const CAppSettings* settings = CurrentSettings();
    return settings && settings->m_firstRun;
}

/// A project file dialog was closed with OK: "FirstRun" becomes 1.
void fileDialogConfirmed()
{
    CDurenoxApp* app = App();
    if (!app || !app->Settings().m_firstRun)
        return;
    app->Settings().m_firstRun = false;
    if (ISettingsStore* store = app->SettingsStore())
        RegSetDwordOne(*store, CStringEx(3570), GetRegistryPathKey());  // "FirstRun"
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

namespace
{
/// The project window that holds aView: its frame, or for the view of a pane of a split
/// window the window's frame.
wxWindow* projectFrameOf(const wxView* aView)
{
    for (wxWindow* w = aView->GetFrame(); w; w = w->GetParent())
        if (wxDynamicCast(w, wxMDIChildFrame))
            return w;
    return aView->GetFrame();
}

ResultWindowsFactory& resultWindowsFactory()
{
    static ResultWindowsFactory factory;
    return factory;
}
} // namespace

void RegisterResultWindowsFactory(ResultWindowsFactory aFactory)
{
    resultWindowsFactory() = std::move(aFactory);
}

bool CDialogRunHost::Execute(CStructureRun& aRun)
{
    CDlgProgress dialog(MainFrame());
    return dialog.Execute(aRun);
}

CDurenoxWxDoc::CDurenoxWxDoc() : m_project(CreateProjectDocument())
{
    // Menus and the toolbar reach the document through the active view.
    Bind(wxEVT_MENU, &CDurenoxWxDoc::OnHardnessConverter, this, CommandId(32838));
    Bind(wxEVT_MENU, &CDurenoxWxDoc::OnMediaDatabase, this, CommandId(32845));
    Bind(wxEVT_MENU, &CDurenoxWxDoc::OnDeleteProject, this, CommandId(32817));
    Bind(wxEVT_MENU, &CDurenoxWxDoc::OnGlobalSettings, this, CommandId(32839));
    m_closeResultFrames = [this] { CloseResultFrames(true); };
    if (CDurenoxDoc* doc = Document())
    {
        doc->SetViews(this);
        doc->SetStructureRunHost(&m_runHost);
    }
    if (resultWindowsFactory())
    {
        m_resultWindows = resultWindowsFactory()(*this);
        SetResultWindows(m_resultWindows.get());
    }
    m_reportPictures = std::make_unique<CReportPictures>(*this);
    if (CDurenoxDoc* doc = Document())
        doc->SetReportPictures(m_reportPictures.get());
    bindCommands();
}

CDurenoxWxDoc::~CDurenoxWxDoc()
{
    SetResultWindows(nullptr);
    if (CDurenoxDoc* doc = Document())
        doc->SetReportPictures(nullptr);
}

SFileFilter CDurenoxWxDoc::ProjectFileFilter()
{
    const SProjectTemplateTexts texts = ProjectTemplateTexts();
    return {FromWx(texts.description), FromWx(texts.filter)};
}

std::string CDurenoxWxDoc::ProjectFileExtension()
{
    return "." + ProjectTemplateTexts().extension.utf8_string();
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
    if (IsDamagedCopy())
    {
        // What was read stays open as a copy that has no file yet.
        SetTitle(ToWx(FormatPromptText(kDamagedCopyTitle, {FromWx(wxFileName(m_damagedFile).GetName())})));
        SetDocumentSaved(false);
        SetFilename(wxString(), true);
        Modify(true);
    }
    refreshToolbar();
    return true;
}

bool CDurenoxWxDoc::OnCreate(const wxString& aPath, long aFlags)
{
    // Before anything is read or shown: a refused save ends the New or Open here.
    if (!closeOtherProject())
        return false;
    if (!aPath.empty() && !(aFlags & wxDOC_NEW))
    {
        if (!DoOpenDocument(aPath))
            return false;
        m_alreadyRead = aPath;
    }
    return wxDocument::OnCreate(aPath, aFlags);
}

bool CDurenoxWxDoc::DoOpenDocument(const wxString& aFile)
{
    if (!m_alreadyRead.empty() && aFile == m_alreadyRead)
    {
        m_alreadyRead.clear();
        return true;
    }
    const SDocumentResult result = m_project->Load(PathFromWx(aFile));
    if (result.messageId != 0)
        Prompts().PromptFailure(result.messageId, result.messageArgs, result.reason);
    else if (!result.ok)
        Prompts().PromptFailure(kReadError, {}, result.reason);
    if (result.ok)
        m_damagedFile = result.damaged ? aFile : wxString();
    return result.ok;
}

bool CDurenoxWxDoc::DoSaveDocument(const wxString& aFile)
{
    const SDocumentResult result = m_project->Save(PathFromWx(aFile));
    if (result.messageId != 0)
        Prompts().PromptFailure(result.messageId, result.messageArgs, result.reason);
    else if (!result.ok)
        Prompts().PromptFailure(kSaveFailed, {FromWx(aFile)}, result.reason);
    return result.ok;
}

bool CDurenoxWxDoc::SaveAs()
{
    const SProjectTemplateTexts texts = ProjectTemplateTexts();
    SFileRequest request;
    request.save = true;
    request.title = CStringEx(kSaveAsTitle);
    request.folder = firstFileDialog() || GetFilename().empty() || !GetDocumentSaved()
                         ? projectsFolder()
                         : PathFromWx(wxPathOnly(GetFilename()));
    // A damaged copy proposes its own title, never the damaged file's name.
    const wxString name = IsDamagedCopy() ? GetUserReadableName() : wxFileName(GetUserReadableName()).GetName();
    request.fileName = FromWx(name + wxS(".") + texts.extension);
    request.filters.push_back(ProjectFileFilter());
    // The project that holds the file keeps it; writing it here would leave two windows on one
    // file, each saving over the other's work.
    auto* manager = dynamic_cast<CDocManagerEx*>(GetDocumentManager());
    const auto notHeld = [this, manager](const std::filesystem::path& aPath) {
        fileDialogConfirmed();
        if (!manager || !manager->ProjectHolding(aPath, this))
            return true;
        Prompts().Prompt(kFileInAnotherWindow, PromptButtons::Ok, PromptIcon::Warning, {FromWx(PathToWx(aPath))});
        return false;
    };
    const auto chosen = PickSaveFile(Prompts(), request, ProjectFileExtension(), notHeld);
    if (!chosen)
        return false;
    const wxString file = PathToWx(*chosen);
    if (!OnSaveDocument(file))
        return false;
    m_damagedFile.clear();
    SetTitle(wxFileNameFromPath(file));
    SetFilename(file, true);
    return true;
}

CDurenoxWxDoc* CDurenoxWxDoc::FindOtherProject() const
{
    wxDocManager* manager = GetDocumentManager();
    if (!manager)
        return nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector())
        if (doc->GetDocumentTemplate() == GetDocumentTemplate())
        {
            auto* project = wxDynamicCast(doc, CDurenoxWxDoc);
            return project != this ? project : nullptr;
        }
    return nullptr;
}

bool CDurenoxWxDoc::closeOtherProject()
{
    CDurenoxWxDoc* other = FindOtherProject();
    if (!other)
        return true;
    if (!other->askToSave(false))
        return false;
    // A project whose save was declined keeps its changed mark: it stays open, so closing it
    // later must still ask before its changes are dropped. Its input frame does not close on
    // this: the project stays open with its input window.
    other->CloseResultFrames(true);
    return true;
}

bool CDurenoxWxDoc::OnSaveModified()
{
    return askToSave(true);
}

bool CDurenoxWxDoc::askToSave(bool aDropChangesOnNo)
{
    if (!IsModified())
        return true;
    // A damaged copy says what it is: Yes asks for a file name.
    const bool damaged = IsDamagedCopy();
    switch (Prompts().Prompt(damaged ? kAskToSaveDamaged : kAskToSave, PromptButtons::YesNoCancel,
                             PromptIcon::Question,
                             {FromWx(damaged ? wxFileNameFromPath(m_damagedFile) : GetUserReadableName())}))
    {
    case PromptAnswer::Yes: return Save();
    case PromptAnswer::No:
        if (aDropChangesOnNo)
            Modify(false);
        return true;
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

void CDurenoxWxDoc::OnChangeFilename(bool aNotifyViews)
{
    wxDocument::OnChangeFilename(aNotifyViews);
    if (!aNotifyViews)
        return;
    // A view names only its own window, which for a pane of a split window is the pane: the
    // project's windows take the name by their title rule. A result window of its own (the
    // point's) keeps its rule in its view, which takes it again on an update.
    for (wxView* view : GetViewsVector())
        if (auto* frame = dynamic_cast<CChildFrame*>(projectFrameOf(view)))
            frame->OnUpdateFrameTitle(true);
        else if (dynamic_cast<IResultView*>(view))
            view->OnUpdate(nullptr, nullptr);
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

void CDurenoxWxDoc::OnMediaDatabase(wxCommandEvent&)
{
    const CAppSettings* settings = CurrentSettings();
    const std::filesystem::path folder =
        settings ? std::filesystem::path(settings->m_databasesFolder.ToUtf8()) : std::filesystem::path();
    CDlgDatabaseMediumGlobal dialog(MainFrame(), folder);
    dialog.ShowModal();
}

void CDurenoxWxDoc::ShowMonitoringPoints(const C2DFEMProject25& aRecord)
{
    CDurenoxDoc* doc = Document();
    if (!doc)
        return;
    // A copied curve joins the toolbar's curve combo at once.
    CDlgMonitoringPoints dialog(MainFrame(), aRecord, *doc, [this] { refreshToolbar(); });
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
    bool reportChosen = false;
    hooks.askDelete = [ask = hooks.askDelete, &reportChosen](bool aReportExists) {
        const std::optional<bool> answer = ask(aReportExists);
        reportChosen = answer.value_or(false);
        return answer;
    };
    hooks.closeResultFrames = m_closeResultFrames;
    if (!m_project->DeleteProject(hooks))
        return;
    // The report went with the project: nothing of it is pending any more.
    if (CDurenoxDoc* doc = Document())
    {
        if (reportChosen)
            doc->ReportSettings().Reset();
        doc->ReportSettings().reportExists = doc->reportExists;
    }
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
    // The display units may have changed: every page of every project's windows shows the
    // stored values in them at once, where it is, before anything reads a field.
    hooks.refreshShownPage = [this] {
        CDisplayUnitsHint units;
        for (wxDocument* doc : GetDocumentManager()->GetDocumentsVector())
            doc->UpdateAllViews(nullptr, &units);
    };
    RunGlobalSettingsCommand(*settings, hooks);
}

void CDurenoxWxDoc::reloadDatabases()
{
    // The databases are the program's: every project window shows them from the new folder.
    SCurveDatabases*    databases = ProgramDatabases();
    const CAppSettings* settings = CurrentSettings();
    if (databases && settings)
        MoveDatabasesToFolder(databases->All(), std::filesystem::path(settings->m_databasesFolder.ToUtf8()));
}

wxDocTemplate* CDocManagerEx::SelectDocumentPath(wxDocTemplate** aTemplates, int aCount, wxString& aPath,
                                                 long /*aFlags*/, bool aSave)
{
    if (aCount <= 0)
        return nullptr;
    // A save asks about the file it writes, the name completed with the extension.
    const auto chosen = aSave ? PickSaveFile(Prompts(), ProjectFileRequest(true), CDurenoxWxDoc::ProjectFileExtension())
                              : Prompts().PickFile(ProjectFileRequest(false));
    if (!chosen)
        return nullptr;
    fileDialogConfirmed();
    aPath = PathToWx(*chosen);
    SetLastDirectory(wxPathOnly(PathToWx(*chosen)));
    return aTemplates[0];
}

CDurenoxWxDoc* CDocManagerEx::ProjectHolding(const std::filesystem::path& aFile, const wxDocument* aExcept) const
{
    for (wxDocument* doc : GetDocumentsVector())
        if (auto* project = wxDynamicCast(doc, CDurenoxWxDoc);
            // A project never saved goes by a made-up name that is no file of its own.
            project && project != aExcept && project->GetDocumentSaved() && !project->GetFilename().empty() &&
            NameOneFile(PathFromWx(project->GetFilename()), aFile))
            return project;
    return nullptr;
}

SFileRequest CDocManagerEx::ProjectFileRequest(bool aSave) const
{
    SFileRequest request;
    request.save = aSave;
    request.title = aSave ? CStringEx(kSaveAsTitle) : CString(L"Otevřít");
    request.folder = firstFileDialog() || GetLastDirectory().empty() ? projectsFolder() : PathFromWx(GetLastDirectory());
    request.filters.push_back(CDurenoxWxDoc::ProjectFileFilter());
    return request;
}

// --- the project's windows ---------------------------------------------------------------------------

CDurenoxDoc* CDurenoxWxDoc::Document() const
{
    auto* project = dynamic_cast<CDurenoxProject*>(m_project.get());
    return project ? &project->Document() : nullptr;
}

void CDurenoxWxDoc::SetResultWindows(IResultWindows* aWindows)
{
    if (CDurenoxDoc* doc = Document())
        doc->SetResultWindows(aWindows);
}

std::optional<ResultViewKind> CDurenoxWxDoc::kindOf(wxView* aView) const
{
    if (wxDynamicCast(aView, CRootView))
        return ResultViewKind::Root;
    if (auto* result = dynamic_cast<IResultView*>(aView))
        return result->ResultKind();
    return std::nullopt;
}


std::vector<SProjectViewInfo> CDurenoxWxDoc::Views() const
{
    std::vector<SProjectViewInfo> views;
    const wxViewVector            all = GetViewsVector();
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        wxWindow* frame = projectFrameOf(all[i]);
        if (const auto kind = kindOf(all[i]); kind && frame)
            views.push_back({static_cast<int>(i), frame->GetId(), *kind});
    }
    return views;
}

wxWindow* CDurenoxWxDoc::frameById(int aFrame) const
{
    for (wxView* view : GetViewsVector())
        if (wxWindow* frame = projectFrameOf(view); frame && frame->GetId() == aFrame)
            return frame;
    return nullptr;
}

bool CDurenoxWxDoc::IsThermalBalanceFrame(int aFrame) const
{
    // The balance window is the one whose panes show the cooling calculation's power graph.
    for (const SProjectViewInfo& view : Views())
        if (view.frame == aFrame && view.kind == ResultViewKind::ThermalWork)
            return true;
    return false;
}

void CDurenoxWxDoc::DestroyFrame(int aFrame)
{
    // The frame's views are gathered while every one of them still has its window: the frame's
    // own view takes the frame along when it goes, and the frame's panes would then be left
    // with windows that are gone. So the panes go first and the frame's own view last; weak
    // references, because a view may take others along. The input frame never goes this way.
    std::vector<wxWeakRef<wxView>> panes;
    wxWeakRef<wxView>              own;
    for (wxView* view : GetViewsVector())
    {
        wxWindow* frame = projectFrameOf(view);
        if (!frame || frame->GetId() != aFrame || kindOf(view) == ResultViewKind::Root)
            continue;
        auto* docFrame = wxDynamicCast(frame, wxDocMDIChildFrame);
        if (docFrame && docFrame->GetView() == view)
            own = view;
        else
            panes.emplace_back(view);
    }
    for (const wxWeakRef<wxView>& pane : panes)
        delete pane.get();
    delete own.get();
}

void CDurenoxWxDoc::SendClose(int aFrame)
{
    // The input frame does not close on this request; a result frame closes as its close box does.
    wxWindow* frame = frameById(aFrame);
    if (frame && FrameViewKind(*this, aFrame) != ResultViewKind::Root)
        frame->Close();
}

void CDurenoxWxDoc::HideFrame(int aFrame)
{
    if (wxWindow* frame = frameById(aFrame))
        frame->Hide();
}

void CDurenoxWxDoc::ReleasePlot(int aView)
{
    const wxViewVector all = GetViewsVector();
    if (aView >= 0 && aView < static_cast<int>(all.size()))
        if (auto* result = dynamic_cast<IResultView*>(all[static_cast<std::size_t>(aView)]))
            result->ReleasePlot();
}

bool CDurenoxWxDoc::RootViewAccepts(int aFrame)
{
    // What was typed goes into the project before the question and into the databases before
    // the window writes them; the databases themselves ask nothing here.
    for (wxView* view : GetViewsVector())
        if (auto* root = wxDynamicCast(view, CRootView); root && root->GetFrame() && root->GetFrame()->GetId() == aFrame)
            return root->ConfirmTypedInView();
    return true;
}

bool CDurenoxWxDoc::ConfirmTypedInProject()
{
    for (wxView* view : GetViewsVector())
        if (auto* root = wxDynamicCast(view, CRootView); root && !root->ConfirmTypedInView())
        {
            ShowInputFrame();
            return false;
        }
    return true;
}

bool CDurenoxWxDoc::SaveModified()
{
    return OnSaveModified();
}

wxView* CDurenoxWxDoc::FindView(const wxClassInfo* aClass) const
{
    for (wxView* view : GetViewsVector())
        if (view->IsKindOf(aClass))
            return view;
    return nullptr;
}

void CDurenoxWxDoc::ActivateView(const wxClassInfo* aClass)
{
    wxView* view = FindView(aClass);
    auto*   frame = view ? wxDynamicCast(view->GetFrame(), wxMDIChildFrame) : nullptr;
    if (!frame)
        return;
    frame->Show();
    frame->Activate();
}

void CDurenoxWxDoc::CloseResultFrames(bool aClose, std::optional<ResultViewKind> aKind)
{
    ::CloseResultFrames(*this, aClose, aKind);
}

void CDurenoxWxDoc::DestroyFramesOfView(wxWindow* aKeep)
{
    if (aKeep)
        ::DestroyFramesOfView(*this, aKeep->GetId());
}

void CDurenoxWxDoc::CloseAllButRootView()
{
    ::CloseAllButRootView(*this);
}

void CDurenoxWxDoc::SendMdiNext()
{
    if (CMainFrame* frame = MainFrame())
        frame->ActivateNext();
}

bool CDurenoxWxDoc::CanCloseFrame(wxWindow* aFrame)
{
    return !aFrame || ::CanCloseFrame(*this, aFrame->GetId(), IsBusy());
}

void CDurenoxWxDoc::PreCloseFrame(wxWindow* aFrame)
{
    // The question was asked before the pages and windows went: closing asks nothing more.
    if (aFrame && FrameViewKind(*this, aFrame->GetId()) == ResultViewKind::Root)
        Modify(false);
}

bool CDurenoxWxDoc::ValidateInput()
{
    CValidityHint hint;
    wxDocument::UpdateAllViews(nullptr, &hint);
    return hint.m_valid;
}

void CDurenoxWxDoc::ShowInputFrame()
{
    ActivateView(wxCLASSINFO(CRootView));
}

std::optional<ResultViewKind> CDurenoxWxDoc::ActiveView() const
{
    // The point window is a window of its own over the main window, not a tab: it is the
    // active view while it has the focus.
    for (wxView* view : GetViewsVector())
        if (kindOf(view) == ResultViewKind::BodyPoint)
            if (auto* window = wxDynamicCast(view->GetFrame(), wxTopLevelWindow); window && window->IsActive())
                return ResultViewKind::BodyPoint;
    CMainFrame* main = MainFrame();
    auto*       frame = main ? wxDynamicCast(main->GetActiveChild(), wxDocMDIChildFrame) : nullptr;
    if (!frame || frame->GetDocument() != this)
        return std::nullopt;
    return kindOf(frame->GetView());
}

void CDurenoxWxDoc::OnCurveComboChange(int aIndex)
{
    if (CDurenoxDoc* doc = Document())
        doc->OnCurveComboChange(aIndex);
    else
        m_project->SetCurrentCoolingCurve(aIndex);
}

void CDurenoxWxDoc::OnHardnessComboChange(int aScale)
{
    if (CDurenoxDoc* doc = Document())
        doc->OnHardnessComboChange(aScale);
    else
        m_project->SetHardnessScale(aScale);
}

// --- commands of the toolbar ----------------------------------------------------------------------------

namespace
{
/// The commands of the project that the document handles here, with their enabling.
constexpr int kDocumentCommands[] = {32816, 32819, 32820, 32823, 32824, 32825, 32826,
                                     32827, 32841, 32844, 32847, 32850, 32851};
/// The commands that open the document's dialogs, bound in its constructor.
constexpr int kDialogCommands[] = {32817, 32838, 32839, 32845};
constexpr auto kCommands = [] {
    std::array<int, std::size(kDocumentCommands) + std::size(kDialogCommands)> all{};
    std::copy(std::begin(kDialogCommands), std::end(kDialogCommands),
              std::copy(std::begin(kDocumentCommands), std::end(kDocumentCommands), all.begin()));
    return all;
}();
} // namespace

std::span<const int> CDurenoxWxDoc::Commands()
{
    return kCommands;
}

void CDurenoxWxDoc::bindCommands()
{
    for (int id : kDocumentCommands)
    {
        Bind(wxEVT_MENU, &CDurenoxWxDoc::onCommand, this, CommandId(id));
        Bind(wxEVT_UPDATE_UI, &CDurenoxWxDoc::onUpdateCommand, this, CommandId(id));
    }
}

void CDurenoxWxDoc::onCommand(wxCommandEvent& aEvent)
{
    CDurenoxDoc* doc = Document();
    if (!doc)
        return;
    // An index the enabling let through after all (a page changed the lists meanwhile) ends
    // the command, not the program.
    try
    {
        runCommand(*doc, aEvent);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "kalorix: command %d failed: %s\n", CommandOfHighId(aEvent.GetId()), e.what());
    }
    refreshToolbar();
}

void CDurenoxWxDoc::runCommand(CDurenoxDoc& aDoc, wxCommandEvent& aEvent)
{
    CDurenoxDoc* doc = &aDoc;
    switch (CommandOfHighId(aEvent.GetId()))
    {
    case 32816: ShowInputFrame(); break;
    case 32819: doc->OnAddReportEntry(ActiveView()); break;
    case 32820: doc->OnShowReport(); break;
    case 32823: doc->OnCurveResults(); break;
    case 32824: doc->OnRemoveReportEntry(ActiveView()); break;
    case 32825: doc->OnStructureContours(); break;
    case 32826: doc->OnPropertyContours(); break;
    case 32827: doc->OnCalcStructure(); break;
    case 32841: doc->OnDeleteReport(); break;
    case 32844: doc->OnSaveTechnicalReport(); break;
    case 32850: runBatchTest(*doc); break;
    case 32847: doc->OnPickPoint(); break;
    case 32851: doc->OnCopyPointCurve(); break;
    default: aEvent.Skip(); break;
    }
}

void CDurenoxWxDoc::runBatchTest(CDurenoxDoc& aDoc)
{
    auto* manager = dynamic_cast<CDocManagerEx*>(GetDocumentManager());
    const std::optional<std::filesystem::path> last =
        aDoc.OnBatchTest(*this, manager ? manager->ProjectFileRequest(false) : SFileRequest());
    if (!last)
        return;
    // The document holds the last project of the batch. The pages were made from the project
    // before it and would give their input to this one: they are made anew, and the project
    // goes the rest of an Open's way (name, saved state, views, toolbar) without being read again.
    const wxString file = PathToWx(*last);
    m_damagedFile = aDoc.GetPathName().empty() ? file : wxString();
    for (wxView* view : GetViewsVector())
        if (auto* root = wxDynamicCast(view, CRootView))
            root->RemakePages();
    SetTitle(wxFileNameFromPath(file));
    m_alreadyRead = file;
    OnOpenDocument(file);
}

void CDurenoxWxDoc::onUpdateCommand(wxUpdateUIEvent& aEvent)
{
    const CDurenoxDoc* doc = Document();
    if (!doc || IsBusy())
    {
        aEvent.Enable(false);
        return;
    }
    switch (CommandOfHighId(aEvent.GetId()))
    {
    case 32816:
    case 32824:
    case 32841:
    case 32850: aEvent.Enable(true); break;
    case 32819: aEvent.Enable(doc->OnUpdateAddReportEntry(ActiveView())); break;
    case 32820:
    case 32844: aEvent.Enable(doc->OnUpdateShowReport()); break;
    case 32823: aEvent.Enable(doc->OnUpdateCurveResults()); break;
    case 32825: aEvent.Enable(doc->OnUpdateStructureContours()); break;
    case 32826: aEvent.Enable(doc->OnUpdatePropertyContours()); break;
    case 32827: aEvent.Enable(doc->OnUpdateCalcStructure()); break;
    case 32847:
    {
        bool checked = false;
        aEvent.Enable(doc->OnUpdatePickPoint(ActiveView(), checked));
        aEvent.Check(checked);
        break;
    }
    case 32851: aEvent.Enable(doc->OnUpdateCopyPointCurve(ActiveView())); break;
    default: aEvent.Skip(); break;
    }
}
