// The application object: start-up and exit of the program, its settings, the single running
// instance, the document template of project windows and the help book.
#pragma once

#include "app/core/appsettings.h"
#include "app/core/curvedatabases.h"
#include "app/core/filedialogfolders.h"
#include "app/core/instance.h"
#include "app/wxprompt.h"
#include "contour/plot/wx/plotdialogswx.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <cstdint>
#include <filesystem>
#include <memory>

class CFileConfigStore;
class CMainFrame;
class wxDocManager;
class wxHtmlHelpController;

/// Help commands of WinHelp.
constexpr std::uint32_t kHelpContext = 1;   ///< the topic of a context number
constexpr std::uint32_t kHelpContents = 3;  ///< the contents

class CDurenoxApp : public wxApp
{
public:
    CDurenoxApp();
    ~CDurenoxApp() override;

    /// The lock that makes this the running instance, taken before wx starts (main.cpp).
    void AdoptInstanceLock(std::unique_ptr<CInstanceLock> aLock);

    bool OnInit() override;
    int  OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& aParser) override;
    bool OnCmdLineParsed(wxCmdLineParser& aParser) override;

    /// Opens the help book: kHelpContext shows the topic of context aData (0x10000 + a page
    /// or command number; the contents when it has no topic of its own), kHelpContents the
    /// contents. Any other command opens nothing and returns false.
    bool WinHelp(std::uint32_t aData, std::uint32_t aCommand);
    /// Empties and removes the calculation folder; only the running instance does this.
    void CleanCalcFolder();
    CString GetCalcFolder() const { return m_settings.GetCalcFolder(); }

    CAppSettings&        Settings() { return m_settings; }
    /// The program's curve databases, which every project window shows.
    SCurveDatabases&     CurveDatabases() { return m_databases; }
    /// Where the settings are saved; null before start-up read them.
    ISettingsStore*      SettingsStore() const;
    wxDocManager*        DocManager() const { return m_docManager; }
    CMainFrame*          GetMainFrame() const { return m_mainFrame; }
    /// The main frame aFrame is being destroyed: the program has none from now on.
    void                 MainFrameGone(const CMainFrame* aFrame)
    {
        if (m_mainFrame == aFrame)
            m_mainFrame = nullptr;
    }
    wxHtmlHelpController* HelpController() const { return m_help.get(); }
    bool                 IsPrimaryInstance() const { return m_lock && m_lock->IsHeld(); }

private:
    bool loadSettings();
    /// The toolkit's own catalogue of texts in the program's language.
    void loadToolkitTexts();
    void pollInstanceChannel();

    CAppSettings                          m_settings;
    SCurveDatabases                       m_databases;
    CFileDialogFolders                    m_fileDialogFolders{m_settings};
    std::unique_ptr<CFileConfigStore>     m_store;
    std::unique_ptr<CInstanceLock>        m_lock;
    CInstanceChannel                      m_channel;
    wxTimer                               m_channelTimer;
    ContourSpace::CPlotDialogsWx          m_plotDialogs;  ///< the contour plots' dialogs
    CWxPrompt                             m_prompt;
    wxDocManager*                         m_docManager = nullptr;  ///< owned; deleted at exit
    CMainFrame*                           m_mainFrame = nullptr;   ///< Not owned (top window)
    std::unique_ptr<wxHtmlHelpController> m_help;                  ///< made on first use
    wxString                              m_fileToOpen;            ///< from the command line
};

/// The program's application object, or nullptr when another one runs.
CDurenoxApp* App();

/// The main frame of the running program, or nullptr (before start-up, in tests without it).
CMainFrame* MainFrame();
/// The program's curve databases, or nullptr without the program's application object.
SCurveDatabases* ProgramDatabases();
/// Opens the help topic of a context number (see CDurenoxApp::WinHelp); nothing without the
/// program's application object.
void OpenHelpContext(std::uint32_t aContext);
/// Where the program's data (help book, shipped databases) is: beside the installed program
/// (../share/kalorix/), else the source tree's data/ of a build. Ends with "/".
CString LocateDataFolder(const CString& aProgramFolder);
/// The data subfolder aName of aDataFolder when it holds aProbeFile, else the source tree's of a
/// build (a build run before installing).
std::filesystem::path DataSubfolder(const CString& aDataFolder, const char* aName, const char* aProbeFile);
/// The folder of the technical report's template and schema.
inline std::filesystem::path ReportTemplateFolder(const CString& aDataFolder)
{
    return DataSubfolder(aDataFolder, "report", "report.xml");
}
