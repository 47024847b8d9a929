// Tab pages and the tabbed dialog: the frame of the project window's input pages and of every
// tabbed dialog. A page is left only when it accepts (MayLeave), so invalid input keeps the
// user on it.
#pragma once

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
class CTabPage : public wxPanel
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

    /// The owning sheet is closing with Cancel.
    bool IsSheetCancelling() const;
    /// Pages consult this before validating an input that loses the focus: not while the
    /// sheet is cancelling, nor while its window is not the active one.
    bool MayValidate() const;

    std::uint32_t GetTemplateId() const { return m_templateId; }
    std::uint32_t GetCaptionId() const { return m_captionId; }
    /// The tab text: catalogue text of the caption id.
    wxString GetCaption() const;

    CTabSheet* m_sheet = nullptr;  ///< Not owned; the sheet the page was added to, if any

private:
    std::uint32_t m_templateId;
    std::uint32_t m_captionId;
};

/// A dialog with a tab control over its pages and OK / Cancel. Ctrl+Tab and Ctrl+PageDown go
/// to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the previous one (wrapping round).
class CTabSheet : public wxDialog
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
    /// Leaves the active page for page aIndex when the sheet's own data and the active page
    /// accept. Raises CInvalidArgException for an index outside the pages.
    bool      SwitchToPage(int aIndex);
    /// Shows the start page (once) before the sheet is shown; an out-of-range start page
    /// raises CInvalidArgException.
    void      ActivateStartPage();

    bool Show(bool aShow = true) override;
    int  ShowModal() override;

    bool IsCancelling() const { return m_cancelling; }
    bool IsWindowActive() const { return m_activation; }
    CTabCtrlEx* GetTabCtrl() const { return m_tabs; }

protected:
    /// The sheet's own data transfer before a page change; true by default.
    virtual bool SheetDataExchange() { return true; }

private:
    void build(const wxString& aCaption);
    void onPageChanging(wxBookCtrlEvent& aEvent);
    void onPageChanged(wxBookCtrlEvent& aEvent);
    void onCharHook(wxKeyEvent& aEvent);
    void onOk(wxCommandEvent& aEvent);
    void onCancel(wxCommandEvent& aEvent);
    void onActivate(wxActivateEvent& aEvent);
    void onHelp(wxHelpEvent& aEvent);

    CTabCtrlEx*            m_tabs = nullptr;      ///< Not owned (child window)
    bool                   m_cancelling = false;  ///< Cancel was pressed
    bool                   m_activation = true;   ///< the sheet is the active window
    bool                   m_started = false;     ///< the start page was activated
    std::vector<CTabPage*> m_pages;               ///< in tab order; windows owned by the tabs
    int                    m_active;              ///< index of the active page
};
