#include "app/durenoxapp.h"

#include "app/core/filehelpers.h"
#include "ui/text/numbertext.h"
#include "app/core/shellrules.h"
#include "app/durenoxwxdoc.h"
#include "app/fileconfigstore.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "contour/plot/wx/plotcursors.h"
#include "ui/draw/wxgrouplabels.h"
#include "ui/draw/wxtext.h"
#include "femfiles/recordfile.h"
#include "graph2d/numberformat.h"
#include "graph2d/wx/graphsettings.h"
#include "graph2d/wx/labelwnd.h"
#include "report/builder/reportbuilder.h"

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/imagpng.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr std::uint32_t kSettingsErrorCaption = 3654;
constexpr std::uint32_t kSettingsErrorText = 3656;

void logLine(const char* aText)
{
    std::fprintf(stderr, "kalorix: %s\n", aText);
}

CString homeFolder()
{
    const char* home = std::getenv("HOME");
    return CString::FromUtf8(home && *home ? home : "/tmp");
}

/// The settings could not be read or made: the program does not start. aReason names the file
/// or folder and why.
void settingsError(const CString& aReason)
{
    SPromptRequest request;
    request.id = kSettingsErrorText;
    request.captionId = kSettingsErrorCaption;
    request.icon = PromptIcon::Error;
    request.reason = aReason;
    Prompts().Prompt(request);
}
} // namespace

CString LocateDataFolder(const CString& aProgramFolder)
{
    const CString installed = aProgramFolder + L"../share/kalorix/";
    if (FileExists(installed + GetHelpFileName()))
        return installed;
#ifdef KALORIX_SOURCE_DATA
    const CString source = CString::FromUtf8(KALORIX_SOURCE_DATA "/");
    if (FileExists(source + GetHelpFileName()))
        return source;
#endif
    return installed;
}

std::filesystem::path DataSubfolder(const CString& aDataFolder, const char* aName, const char* aProbeFile)
{
    const std::filesystem::path installed = std::filesystem::path(aDataFolder.ToUtf8()) / aName;
#ifdef KALORIX_SOURCE_DATA
    std::error_code error;
    if (!std::filesystem::is_regular_file(installed / aProbeFile, error))
        return std::filesystem::path(KALORIX_SOURCE_DATA) / aName;
#else
    (void)aProbeFile;
#endif
    return installed;
}

CDurenoxApp* App()
{
    return dynamic_cast<CDurenoxApp*>(wxApp::GetInstance());
}

CMainFrame* MainFrame()
{
    CDurenoxApp* app = App();
    return app ? app->GetMainFrame() : nullptr;
}

SCurveDatabases* ProgramDatabases()
{
    CDurenoxApp* app = App();
    return app ? &app->CurveDatabases() : nullptr;
}

void OpenHelpContext(std::uint32_t aContext)
{
    if (CDurenoxApp* app = App())
        app->WinHelp(aContext, kHelpContext);
}

CDurenoxApp::CDurenoxApp() : m_channelTimer(this)
{
    SetAppName(wxS("kalorix"));
}

CDurenoxApp::~CDurenoxApp() = default;

ISettingsStore* CDurenoxApp::SettingsStore() const
{
    return m_store.get();
}

void CDurenoxApp::AdoptInstanceLock(std::unique_ptr<CInstanceLock> aLock)
{
    m_lock = std::move(aLock);
}

void CDurenoxApp::OnInitCmdLine(wxCmdLineParser& aParser)
{
    wxApp::OnInitCmdLine(aParser);
    aParser.AddParam(wxS("project"), wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CDurenoxApp::OnCmdLineParsed(wxCmdLineParser& aParser)
{
    if (aParser.GetParamCount() > 0)
        m_fileToOpen = aParser.GetParam(0);
    return wxApp::OnCmdLineParsed(aParser);
}

bool CDurenoxApp::OnInit()
{
    // Numbers in files are always read and written with "."; GTK may have taken the user's
    // numeric locale while starting, before any other thread runs.
    std::setlocale(LC_NUMERIC, "C");
    if (!wxApp::OnInit())
        return false;
    // A session that ends, or a plain kill, closes the program as the user would. The handler
    // runs from the event loop, so a signal during start-up waits for the main window.
    SetSignalHandler(SIGTERM, [](int) {
        if (CMainFrame* frame = MainFrame())
            frame->Close();
    });
    SetPrompts(&m_prompt);
    wxConfigBase::DontCreateOnDemand();  // settings go only where CAppSettings puts them
    wxImage::AddHandler(new wxPNGHandler);
    wxHelpProvider::Set(new wxSimpleHelpProvider);
    KeepDialogGroupLabelsWhole();
    loadToolkitTexts();

    // The single-instance lock is normally taken in main() before wx starts; tests make the
    // application object themselves. One start, one instance folder: the lock's.
    const std::filesystem::path instanceFolder = m_lock ? m_lock->Folder() : InstanceFolder();
    // The forming program's file manager looks for this file while it runs; failing to make
    // it changes nothing here.
    FileLib::OpenFileManagerMutex(instanceFolder);
    if (!m_lock)
    {
        m_lock = std::make_unique<CInstanceLock>(instanceFolder);
        if (!m_lock->TryAcquire())
        {
            AskRunningInstanceToRaise(InstanceSocket(instanceFolder));
            return false;
        }
    }
    if (!m_channel.Listen(InstanceSocket(instanceFolder)))
        logLine(("no socket at " + InstanceSocket(instanceFolder).string() +
                 ": a second start cannot bring this window to the front").c_str());
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { pollInstanceChannel(); }, m_channelTimer.GetId());
    m_channelTimer.Start(250);
    // Read once, before calculation threads exist; graph labels show numbers the same way.
    SetGraphDecimalSeparator(UserDecimalSeparator());

    if (!loadSettings())
        return false;
    SetCurrentSettings(&m_settings);
    SetFileDialogFolders(&m_fileDialogFolders);
    RegisterReportBuilder(ReportTemplateFolder(m_settings.GetDataFolder()));
    SetReportOpener([](const std::filesystem::path& aPath) {
        return wxLaunchDefaultApplication(wxString::FromUTF8(aPath.string()));
    });
    InitializeOle(&m_store->Config());
    C2DGraphWnd::RegisterWindowClass();
    ContourSpace::SetPlotPictureFolder(DataSubfolder(m_settings.GetDataFolder(), "pictures", "cursor-10050.svg"));
    ContourSpace::SetPlotDialogs(&m_plotDialogs);

    m_docManager = new CDocManagerEx;
    const SProjectTemplateTexts texts = ProjectTemplateTexts();
    new wxDocTemplate(m_docManager, texts.description, texts.filter, ToWx(m_settings.m_projectsFolder),
                      texts.extension, texts.docTypeName, wxS("Kalorix View"), CLASSINFO(CDurenoxWxDoc),
                      CLASSINFO(CRootView));
    m_docManager->SetLastDirectory(ToWx(m_settings.m_projectsFolder));

    m_mainFrame = new CMainFrame(m_docManager);
    SetTopWindow(m_mainFrame);

    wxDocument* doc = m_fileToOpen.empty() ? m_docManager->CreateNewDocument()
                                           : m_docManager->CreateDocument(m_fileToOpen, wxDOC_SILENT);
    if (!doc)
        return false;
    // Filling the screen first keeps the window large where no window manager maximises it.
    m_mainFrame->SetSize(wxGetClientDisplayRect());
    m_mainFrame->Show();
    m_mainFrame->Maximize();
    return true;
}

void CDurenoxApp::loadToolkitTexts()
{
    // The toolkit's own texts (the print preview's buttons and pages, its standard dialogs) in
    // the program's language. Its catalogue is loaded without a locale: the C library's stays
    // as it is, numbers "C".
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_CZECH);
    if (!translations->AddStdCatalog())
        logLine("the toolkit's Czech texts (wxstd) were not found: its buttons stay in English");
    wxTranslations::Set(translations);
}

bool CDurenoxApp::loadSettings()
{
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    CString          programFolder = FromWx(exe.GetPath());
    EnsureTrailingSlash(programFolder);
    m_settings.SetProgramFolder(programFolder);
    m_settings.SetDataFolder(LocateDataFolder(programFolder));

    m_store = std::make_unique<CFileConfigStore>(CFileConfigStore::UserSettingsFile());
    if (!m_store->ReadError().IsEmpty())
    {
        // The user's settings did not read: the program does not start on others, which it
        // could never write back over that file.
        logLine(("the settings did not read: " + m_store->ReadError().ToUtf8()).c_str());
        settingsError(m_store->ReadError());
        return false;
    }
    std::optional<SSettingsFailure> notWritten;
    if (m_settings.Load(*m_store, &notWritten))
    {
        if (notWritten)
            TellSettingsNotWritten(*notWritten);
        // Folders a user removed are made again; the databases stay as the user left them.
        PrepareWorkspace(m_settings.m_workspace, CString());
        return true;
    }

    // First start: a workspace in the home folder with the shipped databases.
    const CString workspace = homeFolder() + L"/Kalorix/";
    if (m_settings.m_workspace.IsEmpty())
        m_settings.m_workspace = workspace;
    EnsureTrailingSlash(m_settings.m_workspace);
    if (m_settings.m_reportsFolder.IsEmpty())
        m_settings.m_reportsFolder = m_settings.m_workspace + L"Reports/";
    if (m_settings.m_importsFolder.IsEmpty())
        m_settings.m_importsFolder = m_settings.m_workspace + L"Imports/";
    CString failure;
    if (!PrepareWorkspace(m_settings.m_workspace, m_settings.GetDataFolder() + L"Database", &failure))
    {
        // No settings name a workspace that is not there: the next start tries again.
        logLine(("the workspace was not made: " + failure.ToUtf8()).c_str());
        settingsError(failure);
        return false;
    }
    SaveSettings(m_settings, *m_store);
    // The folders that follow from the workspace; a store that could not take the settings was
    // told just now.
    m_settings.Load(*m_store);
    logLine("first start: workspace created");
    return true;
}

void CDurenoxApp::pollInstanceChannel()
{
    // The starts that asked who holds the lock are answered by their connection alone.
    if (m_lock)
        m_lock->AcceptWaiting();
    if (m_channel.Poll() > 0 && m_mainFrame)
    {
        logLine("a second start asked this window to come to the front");
        m_mainFrame->RaiseToFront();
    }
}

int CDurenoxApp::OnExit()
{
    m_channelTimer.Stop();
    m_channel.Close();
    m_help.reset();
    delete m_docManager;
    m_docManager = nullptr;
    ContourSpace::SetPlotDialogs(nullptr);
    if (IsPrimaryInstance())
    {
        CleanCalcFolder();
        if (m_store)
            SaveSettings(m_settings, *m_store);
        m_lock->Release();
    }
    FileLib::CloseFileManagerMutex();
    UninitializeOle();
    SetReportOpener({});
    RegisterProjectReportFactory({});
    SetCurrentSettings(nullptr);
    SetFileDialogFolders(nullptr);
    SetPrompts(nullptr);
    return wxApp::OnExit();
}

void CDurenoxApp::CleanCalcFolder()
{
    if (m_settings.m_workspace.IsEmpty())
        return;
    ::CleanCalcFolder(GetCalcFolder());
}

bool CDurenoxApp::WinHelp(std::uint32_t aData, std::uint32_t aCommand)
{
    if (aCommand != kHelpContext && aCommand != kHelpContents)
        return false;
    if (!m_help)
    {
        m_help = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, m_mainFrame);
        if (!m_help->AddBook(wxFileName(ToWx(m_settings.GetHelpFilePath())), false))
        {
            m_help.reset();
            return false;
        }
    }
    const char* page = aCommand == kHelpContext ? HelpPageForContext(aData) : nullptr;
    return page ? m_help->Display(wxString::FromUTF8(page)) : m_help->DisplayContents();
}
