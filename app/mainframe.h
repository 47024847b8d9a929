// The main window: MDI frame with the project windows as tabs, the toolbar with the cooling
// curve and hardness scale combos, and the status bar with the progress display.
#pragma once

#include "app/core/shellrules.h"
#include "platform/progress.h"
#include "ui/action/actiongate.h"

#include <wx/docmdi.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <vector>

class CHelpPointerKeys;
class ICurveDatabase;
class IProjectDocument;
class CDurenoxWxDoc;
class wxChoice;
class wxGauge;
class wxStaticText;

/// The progress display in field 0 of the status bar: a label and a gauge that exist between
/// Start and End; the field's text comes back at End.
class CStatusBarProgress : public IProgress
{
public:
    CStatusBarProgress() = default;
    /// The status bar to show in (not owned).
    void SetBar(wxStatusBar* aBar) { m_bar = aBar; }
    ~CStatusBarProgress() override;

    void Start(int aUpper, const CString& aText) override;
    void SetPosition(int aPosition) override;
    void Step() override;
    void End() override;

    bool IsShown() const { return m_gauge != nullptr; }
    int  GetPosition() const;
    int  GetRange() const;

private:
    wxStatusBar*  m_bar = nullptr;     ///< Not owned
    wxGauge*      m_gauge = nullptr;   ///< child of m_bar while shown
    wxStaticText* m_label = nullptr;   ///< child of m_bar while shown
    wxString      m_savedText;         ///< field 0's text before Start
};

/// The menu bar shown while no project window is open.
wxMenuBar* CreateDefaultMenuBar();

/// Before aEvent, a command of a menu bar, a key or the toolbar, runs (what was typed and not
/// taken was taken before it, TakeOpenEdits): the project windows that its scope names
/// (TypedInputScopeOf) leave their shown page. False when one refused, and the command must
/// not run. A pop-up menu's command or any other event: true.
bool ConfirmTypedInputForCommand(const wxEvent& aEvent);

/// The main window is the gate of its tool bar's lists (CActionGate): refused by what was typed,
/// they show the active project's choices again.
class CMainFrame : public wxDocMDIParentFrame, public CActionGate
{
public:
    static constexpr int kToolBarId = 0xE800;
    static constexpr int kStatusBarId = 0xE801;
    static constexpr int kCurveCombo = 32828;
    static constexpr int kHardnessCombo = 32829;
    static constexpr int kPageStatusPane = 1;  ///< pane 32837
    /// Closes the active project window (Ctrl+F4, Ctrl+W) by the project's rules.
    static constexpr int kCloseWindow = 57602;

    explicit CMainFrame(wxDocManager* aManager);
    ~CMainFrame() override;

    /// Names of the project's cooling curves; the current one selected (an index outside the
    /// list selects the first).
    void FillCoolingCurveCombo(const IProjectDocument* aProject);
    /// HV, HB, HRC, HSH; the project's scale selected (another value selects HV).
    void FillHardnessScaleCombo(const IProjectDocument* aProject);
    /// Writes a page's status text into pane 32837.
    void SetPageStatusText(const wxString& aText);

    /// The project of the active project window, or nullptr.
    CDurenoxWxDoc* ActiveProject() const;
    /// Brings the window to the front (a second start asked for it).
    void RaiseToFront();
    /// The project windows of aScope take what the user typed (CDurenoxWxDoc::ConfirmTypedInProject);
    /// false when one refused.
    bool ConfirmTypedInProjects(TypedInputScope aScope);

    wxWindow& GateWindow() override { return *this; }
    /// The tool bar's curve and hardness lists as the active project holds them.
    void ShowStoredChoices() override;

    CStatusBarProgress& Progress() { return m_progress; }
    wxChoice* GetCurveCombo() const { return m_curveCombo; }
    wxChoice* GetHardnessCombo() const { return m_hardnessCombo; }

protected:
    /// A command of the menus, the keys or the toolbar runs only once what was typed is taken.
    bool TryBefore(wxEvent& aEvent) override;

private:
    void createToolBar();
    void createStatusBar();
    /// The texts of command 32823 and the page pane for the project shown now (the page it
    /// shows and its last hint; with no project window, the texts of none and an empty pane).
    void updateShownProjectTexts();
    void updateIndicators();
    void onIdle(wxIdleEvent& aEvent);
    /// A frame whose keyboard went with a closed window gives it to the tabs' area, so that its
    /// keys work with or without a project window.
    void keepKeyboard();

    void onNew(wxCommandEvent&);
    /// 32850 without a project: a new project, then the command again for its document.
    void onBatchTest(wxCommandEvent& aEvent);
    /// A project command that no current view took to its project: the active tab's project.
    void onProjectCommand(wxCommandEvent& aEvent);
    void onUpdateProjectCommand(wxUpdateUIEvent& aEvent);
    void onOpen(wxCommandEvent&);
    void onSave(wxCommandEvent&);
    void onSaveAs(wxCommandEvent&);
    void onExit(wxCommandEvent&);
    /// The active project's contour views stop their plots before the program closes.
    void onClose(wxCloseEvent& aEvent);
    /// The program's databases, which every project window shows.
    std::vector<ICurveDatabase*> openDatabases() const;
    void onCloseWindow(wxCommandEvent&);
    void onHelpContents(wxCommandEvent&);
    void onHelp(wxCommandEvent&);
    /// 57669: the pointer asks for help; the next click names the window it is wanted for.
    void onContextHelp(wxCommandEvent&);
    void onHelpPointerClick(wxMouseEvent& aEvent);
    void endHelpPointer();
    /// The help of the project window that holds aWindow: its shown page in the input frame,
    /// else the contents.
    void showHelpFor(wxWindow* aWindow);
    void onAbout(wxCommandEvent&);
    void onCurveChosen(wxCommandEvent&);
    void onHardnessChosen(wxCommandEvent&);
    /// The active project once it took what was typed before a choice in combo aCombo; null
    /// where there is none or it refused (the combo then shows the project's choice again).
    CDurenoxWxDoc* confirmTypedInputForChoice(int aCombo);
    void onUpdateCurveCombo(wxUpdateUIEvent&);
    void onUpdateHardnessCombo(wxUpdateUIEvent&);
    void onUpdateNeedsProject(wxUpdateUIEvent&);
    void onUpdateNotYet(wxUpdateUIEvent&);
    void onUpdateExit(wxUpdateUIEvent&);

    CShownProjectTexts m_shownProjectTexts;        ///< what button 32823 and the page pane show
    wxChoice*          m_curveCombo = nullptr;     ///< Not owned (toolbar control 32828)
    wxChoice*          m_hardnessCombo = nullptr;  ///< Not owned (toolbar control 32829)
    CStatusBarProgress m_progress;
    wxTimer            m_indicatorTimer;           ///< CAP / NUM / SCRL panes
    /// While 57669 waits for the click: Esc ends the wait before any window hears the key.
    std::unique_ptr<CHelpPointerKeys> m_helpPointerKeys;
};
