// The view of a project window: a tab control with the five input pages of the project. It
// records the shown page in the document (the toolbar and the commands depend on it) and
// writes the page's status text into the main window's status bar.
#pragma once

#include "app/core/shellrules.h"

#include <wx/docview.h>

#include <array>
#include <vector>

class CDurenoxWxDoc;
class ICurveDatabase;
class IDatabasePage;
class CTabCtrlEx;
class CTabPage;
class wxBookCtrlEvent;
class wxPanel;

/// Hint of a document update that asks whether all input is valid: every page's UpdatePage
/// may clear m_valid.
class CValidityHint : public wxObject
{
public:
    bool m_valid = true;

    // Class information of its own: wxDynamicCast tells it from other hints.
    wxDECLARE_CLASS(CValidityHint);
};

/// Hint of a document update after the program's settings were confirmed: the display units
/// may have changed. The views show them, and no window comes to the front for it.
class CDisplayUnitsHint : public wxObject
{
    wxDECLARE_CLASS(CDisplayUnitsHint);
};

class CRootView : public wxView
{
public:
    CRootView() = default;

    bool OnCreate(wxDocument* aDoc, long aFlags) override;
    void OnDraw(wxDC*) override {}
    /// With a CValidityHint, collects the pages' UpdatePage results into it; with a
    /// CDisplayUnitsHint, every page shows the stored values anew (ShowStoredValues) and
    /// stores nothing; otherwise calls every page's UpdatePage and ignores the results.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;
    bool OnClose(bool aDeleteWindow = true) override;

    /// Leaves the current page for aPage when the current page accepts. Nothing when aPage is
    /// the current page. False when refused.
    bool SwitchToPage(ProjectPage aPage);
    ProjectPage GetCurrentPage() const { return m_current; }
    CTabPage*   GetPage(ProjectPage aPage) const;
    CTabCtrlEx* GetTabCtrl() const { return m_tabs; }
    /// Writes the current page's status text again (the window was activated).
    void RefreshStatusText();
    /// Help of the current page.
    void ShowPageHelp();

    /// The pages made anew from the document, on the steel page, as an opened project gets
    /// them: the document took another project in place of the one they showed (the batch
    /// test), and what they hold must never go into it.
    void RemakePages();

    /// Before a command reads, writes or closes the project, and before the program's databases
    /// are written: what was typed and not taken (TakeOpenEdits), then the shown page as
    /// leaving it (its fields, a database name). False when something was refused: its message
    /// was shown and the entry left as typed.
    bool ConfirmTypedInView();
    /// The pages that show one of the program's databases (pages of this view).
    std::vector<IDatabasePage*> DatabasePages() const;
    /// Their databases (the program's), in page order.
    std::vector<ICurveDatabase*> Databases() const;
    /// Stops the contour preview of the heat-treated body page (before the window closes).
    void StopBodyPreview();

    CDurenoxWxDoc* GetProjectDocument() const;

private:
    /// Makes the pages from the document and follows their tabs' changes.
    void createPages();
    void afterSwitch(ProjectPage aPage);
    void onPageChanging(wxBookCtrlEvent& aEvent);
    void onPageChanged(wxBookCtrlEvent& aEvent);

    wxPanel*                 m_panel = nullptr;  ///< Not owned (window of the child frame)
    CTabCtrlEx*              m_tabs = nullptr;   ///< Not owned (child of m_panel)
    std::array<CTabPage*, 5> m_pages{};          ///< in tab order; windows owned by m_tabs
    ProjectPage              m_current = ProjectPage::None;

    wxDECLARE_DYNAMIC_CLASS(CRootView);
};
