// Tab pages and the tabbed dialog: the frame of the project window's input pages and of every
// tabbed dialog. A page is left only when it accepts (MayLeave), so invalid input keeps the
// user on it; a page is the gate of its cells and fields (CActionGate), so nothing acts before
// they are taken.
#pragma once

#include "ui/action/actiongate.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <cstdint>
#include <vector>

class CTabSheet;
class wxKeyEvent;

/// The page that aKey moves to among aCount pages from page aActive, wrapping round:
/// Ctrl+Tab and Ctrl+PageDown the next, Ctrl+Shift+Tab and Ctrl+PageUp the previous; -1 for
/// any other key.
int TabKeyTarget(const wxKeyEvent& aKey, int aActive, int aCount);

/// Notebook of the tab pages; shows the hand cursor over its tabs.
class CTabCtrlEx : public wxNotebook
{
public:
    static constexpr int kControlId = 1059;

    CTabCtrlEx(wxWindow* aParent, wxWindowID aId = kControlId);
};

/// One page of a CTabSheet or of the project window. Built empty, then Create makes its
/// window; from then on the window's parent owns it, as for every wx window.
///
/// A page is the gate of its cells and fields (CActionGate): what was typed is taken before
/// anything acts, when the page is left, and in a sheet's page also when a field loses the
/// focus (MayValidate).
class CTabPage : public wxPanel, public CActionGate
{
public:
    /// aCaptionId 0 takes the template id as the caption id.
    explicit CTabPage(std::uint32_t aTemplateId, std::uint32_t aCaptionId = 0);

    /// Creates the page's window (white background) as a child of aParent.
    bool Create(wxWindow* aParent);

    /// After the page was shown by a switch; true by default.
    virtual bool OnActivatePage() { return true; }
    /// Before the page is left or its sheet closes with OK: the page's validation and data
    /// transfer from its controls.
    virtual bool MayLeave();
    /// On every update of the document: store the input and refresh from the document; false
    /// when the input is invalid.
    virtual bool UpdatePage() { return true; }
    /// The display units changed: the page shows the document's values again in the units of
    /// now, whatever its fields held (what was typed was taken before the settings opened),
    /// and stores nothing. By default it is shown anew as after a switch.
    virtual void ShowStoredValues() { OnActivatePage(); }

    /// The owning sheet is cancelling (CTabSheet::IsCancelling).
    bool IsSheetCancelling() const;
    /// A page of a sheet consults this before it checks an input that loses the focus: not
    /// while the sheet is cancelling, nor while its window is not the active one. False for a
    /// page of no sheet (the project window's pages check what was typed only at their actions,
    /// when they are left and before a command).
    bool MayValidate() const;

    std::uint32_t GetTemplateId() const { return m_templateId; }
    std::uint32_t GetCaptionId() const { return m_captionId; }
    /// The tab text: catalogue text of the caption id.
    wxString GetCaption() const;

    CTabSheet* m_sheet = nullptr;  ///< Not owned; the sheet the page was added to, if any

    wxWindow& GateWindow() override { return *this; }

private:
    std::uint32_t m_templateId;
    std::uint32_t m_captionId;
};

/// A dialog with a tab control over its pages and OK / Cancel. Ctrl+Tab and Ctrl+PageDown go
/// to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the previous one (wrapping round). The
/// sheet is the gate of the fields it holds beside its pages (CActionGate::TakeTypedFields).
class CTabSheet : public wxDialog, public CActionGate
{
public:
    CTabSheet(wxWindow* aParent, const wxString& aCaption, int aStartPage = 0);
    CTabSheet(wxWindow* aParent, std::uint32_t aCaptionId, int aStartPage = 0);

    /// The cancel button's text, as the sheet's template names it ("Storno" unless set).
    void SetCancelText(const wxString& aText);

    /// Appends a page and creates its window; the sheet owns it from then on.
    void AddPage(CTabPage* aPage);
    /// Removes and destroys the page; nothing for an index outside the pages.
    void RemovePage(int aIndex);
    void RemovePage(CTabPage* aPage);
    /// Switches to the page when the index is inside the pages; false otherwise or refused.
    bool SetActivePage(int aIndex);
    bool SetActivePage(CTabPage* aPage);
    CTabPage* GetActivePage() const;
    int       GetActiveIndex() const { return m_active; }
    int       GetPageCount() const { return static_cast<int>(m_pages.size()); }
    /// nullptr outside the pages.
    CTabPage* GetPage(int aIndex) const;
    /// -1 when the page is not one of the sheet's.
    int       GetPageIndex(const CTabPage* aPage) const;
    /// Leaves the active page for page aIndex once what was typed is taken (TakeOpenEdits) and
    /// the active page accepts. Raises CInvalidArgException for an index outside the pages.
    bool      SwitchToPage(int aIndex);
    /// Shows the start page (once) before the sheet is shown; an out-of-range start page
    /// raises CInvalidArgException.
    void      ActivateStartPage();

    bool Show(bool aShow = true) override;
    int  ShowModal() override;

    /// Cancel was clicked (or Esc pressed), or the left button is pressed on Cancel: a page
    /// losing the focus to it checks nothing. Over when that press ends without a click.
    bool IsCancelling() const { return m_cancelled || m_cancelPressed; }
    bool IsWindowActive() const { return m_activation; }
    CTabCtrlEx* GetTabCtrl() const { return m_tabs; }

    wxWindow& GateWindow() override { return *this; }

private:
    void build(const wxString& aCaption);
    void onPageChanging(wxBookCtrlEvent& aEvent);
    void onPageChanged(wxBookCtrlEvent& aEvent);
    void onCharHook(wxKeyEvent& aEvent);
    void onOk(wxCommandEvent& aEvent);
    void onCancel(wxCommandEvent& aEvent);
    void onActivate(wxActivateEvent& aEvent);
    void onHelp(wxHelpEvent& aEvent);

    CTabCtrlEx*            m_tabs = nullptr;         ///< Not owned (child window)
    bool                   m_cancelPressed = false;  ///< the left button is down on Cancel
    bool                   m_cancelled = false;      ///< Cancel was clicked: the sheet is closing
    bool                   m_activation = true;      ///< the sheet is the active window
    bool                   m_started = false;        ///< the start page was activated
    std::vector<CTabPage*> m_pages;                  ///< in tab order; windows owned by the tabs
    int                    m_active;                 ///< index of the active page
};
