/*
 * Runs a tabbed dialog: it switches pages, lets the active page refuse to be left, and tracks
 * whether the user is cancelling. A switch comes either through SwitchToPage (program and keys) or
 * through the notebook's changing and changed events; both ask the active page's MayLeave, then
 * move m_active and call OnActivatePage. m_active indexes m_pages and the notebook alike, so the
 * two must keep the same order. Pages have to be added before the sheet is first shown, because
 * ActivateStartPage throws when the start page does not exist.
 */
#include "app/tabpage.h"

#include "app/durenoxapp.h"
#include "app/core/shellrules.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "platform/exceptions.h"
#include "ui/table/gridctrl.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <string>

CTabCtrlEx::CTabCtrlEx(wxWindow* aParent, wxWindowID aId) : wxNotebook(aParent, aId)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
}

CTabPage::CTabPage(std::uint32_t aTemplateId, std::uint32_t aCaptionId)
    : m_templateId(aTemplateId), m_captionId(aCaptionId ? aCaptionId : aTemplateId)
{
}

bool CTabPage::Create(wxWindow* aParent)
{
    if (!wxPanel::Create(aParent, wxID_ANY))
        return false;
    SetBackgroundColour(*wxWHITE);
    SetHelpText(GetCaption());
    return true;
}

bool CTabPage::MayLeave()
{
    // Validation comes first, and a failure stops there, so invalid input is not transferred.
    return Validate() && TransferDataFromWindow();
}

bool CTabPage::IsSheetCancelling() const
{
    return m_sheet && m_sheet->IsCancelling();
}

bool CTabPage::MayValidate() const
{
    return m_sheet && m_sheet->IsWindowActive() && !m_sheet->IsCancelling();
}

wxString CTabPage::GetCaption() const
{
    return CatalogueText(m_captionId);
}

// The start page cannot be checked here, as the sheet has no pages yet; ActivateStartPage checks
// it.
CTabSheet::CTabSheet(wxWindow* aParent, const wxString& aCaption, int aStartPage)
    : wxDialog(aParent, wxID_ANY, aCaption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_active(aStartPage)
{
    build(aCaption);
}

CTabSheet::CTabSheet(wxWindow* aParent, std::uint32_t aCaptionId, int aStartPage)
    : CTabSheet(aParent, CatalogueText(aCaptionId), aStartPage)
{
}

void CTabSheet::build(const wxString& aCaption)
{
    SetTitle(aCaption);
    m_tabs = new CTabCtrlEx(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND | wxALL, 6);
    sizer->Add(CreateOkCancelButtons(this, wxS("Storno")), 0, wxEXPAND | wxALL, 6);
    SetSizer(sizer);

    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CTabSheet::onPageChanging, this);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CTabSheet::onPageChanged, this);
    Bind(wxEVT_CHAR_HOOK, &CTabSheet::onCharHook, this);
    // Handlers bound here run before the dialog's own, so onOk can keep the sheet open by not
    // skipping the event.
    Bind(wxEVT_BUTTON, &CTabSheet::onOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CTabSheet::onCancel, this, wxID_CANCEL);
    Bind(wxEVT_ACTIVATE, &CTabSheet::onActivate, this);
    Bind(wxEVT_HELP, &CTabSheet::onHelp, this);
    // The button is looked up by its id, so this must come after the button row is created.
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
    {
        // From the press, before the button's own handling, so that the page losing the focus
        // to it does not validate its input: the press may be the click that cancels. A press
        // that ends without a click cancels nothing. GTK gives the button the release wherever
        // it happens, before the click it may make (onCancel); a window that comes up meanwhile
        // ends the press with no release at all (onActivate).
        cancel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& aEvent) {
            m_cancelPressed = true;
            aEvent.Skip();
        });
        cancel->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& aEvent) {
            m_cancelPressed = false;
            aEvent.Skip();
        });
    }
}

void CTabSheet::SetCancelText(const wxString& aText)
{
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetLabel(aText);
}

void CTabSheet::AddPage(CTabPage* aPage)
{
    aPage->m_sheet = this;
    // Create is not virtual: CTabPage::Create runs here whatever the page's class.
    aPage->Create(m_tabs);
    m_pages.push_back(aPage);
    m_tabs->AddPage(aPage, aPage->GetCaption(), false);
}

void CTabSheet::RemovePage(int aIndex)
{
    if (aIndex < 0 || aIndex >= GetPageCount())
        return;
    m_pages.erase(m_pages.begin() + aIndex);
    m_tabs->DeletePage(static_cast<size_t>(aIndex));
    // Keeps m_active inside the remaining pages: with three pages and 2 active, removing page 2
    // makes 1 active. Removing the only page leaves -1, for which GetActivePage returns nullptr.
    if (m_active >= GetPageCount())
        m_active = GetPageCount() - 1;
}

void CTabSheet::RemovePage(CTabPage* aPage)
{
    // A page that is not in the sheet gives index -1, which the other overload ignores.
    RemovePage(GetPageIndex(aPage));
}

bool CTabSheet::SetActivePage(int aIndex)
{
    if (aIndex < 0 || aIndex >= GetPageCount())
        return false;
    return SwitchToPage(aIndex);
}

bool CTabSheet::SetActivePage(CTabPage* aPage)
{
    return SetActivePage(GetPageIndex(aPage));
}

CTabPage* CTabSheet::GetActivePage() const
{
    return GetPage(m_active);
}

CTabPage* CTabSheet::GetPage(int aIndex) const
{
    return aIndex >= 0 && aIndex < GetPageCount() ? m_pages[static_cast<size_t>(aIndex)] : nullptr;
}

int CTabSheet::GetPageIndex(const CTabPage* aPage) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == aPage)
            return i;
    return -1;
}

bool CTabSheet::SwitchToPage(int aIndex)
{
    // The active index is checked too, because GetActivePage is used below without a null test.
    // SetActivePage filters only the target, so it can still throw here when the start page was
    // out of range.
    if (aIndex < 0 || aIndex >= GetPageCount() || m_active < 0 || m_active >= GetPageCount())
        throw CInvalidArgException("tab sheet page " + std::to_string(aIndex) + " of " +
                                   std::to_string(GetPageCount()) + ", active " + std::to_string(m_active));
    // A switch by the keys sends no command: what was typed is taken here.
    if (!TakeOpenEdits(m_tabs))
        return false;
    if (!GetActivePage()->MayLeave())
    {
        m_tabs->ChangeSelection(static_cast<size_t>(m_active));
        return false;
    }
    // ChangeSelection sends no page events, so MayLeave is not asked a second time and
    // OnActivatePage runs once, from here. m_active moves first, so the page already finds itself
    // active.
    m_tabs->ChangeSelection(static_cast<size_t>(aIndex));
    m_active = aIndex;
    GetActivePage()->OnActivatePage();
    return true;
}

void CTabSheet::ActivateStartPage()
{
    if (m_started)
        return;
    if (m_active < 0 || m_active >= GetPageCount())
        throw CInvalidArgException("tab sheet start page " + std::to_string(m_active) + " of " +
                                   std::to_string(GetPageCount()));
    // Set only after the range check, so a failed start throws again on the next attempt, and
    // before OnActivatePage, so a nested call returns at once.
    m_started = true;
    m_tabs->ChangeSelection(static_cast<size_t>(m_active));
    GetActivePage()->OnActivatePage();
    // Fitted after the activation, so that the size takes in what the page set up there.
    Fit();
}

bool CTabSheet::Show(bool aShow)
{
    if (aShow)
        ActivateStartPage();
    return wxDialog::Show(aShow);
}

int CTabSheet::ShowModal()
{
    ActivateStartPage();
    return wxDialog::ShowModal();
}

void CTabSheet::onPageChanging(wxBookCtrlEvent& aEvent)
{
    // A tab chosen with the mouse or the notebook's own keys: what was typed was taken before
    // (TakeOpenEdits), the page is left as SwitchToPage leaves it.
    if (aEvent.GetEventObject() != m_tabs)
    {
        aEvent.Skip();
        return;
    }
    CTabPage* active = GetActivePage();
    if (active && !active->MayLeave())
    {
        aEvent.Veto();
        // GTK may have moved its selection already; put it back once it is done.
        CallAfter([this] {
            if (m_tabs->GetSelection() != m_active)
                m_tabs->ChangeSelection(static_cast<size_t>(m_active));
        });
    }
}

void CTabSheet::onPageChanged(wxBookCtrlEvent& aEvent)
{
    if (aEvent.GetEventObject() != m_tabs)
    {
        aEvent.Skip();
        return;
    }
    const int selected = aEvent.GetSelection();
    // A selection equal to m_active is no switch, so the page is not activated again.
    if (selected < 0 || selected >= GetPageCount() || selected == m_active)
        return;
    m_active = selected;
    GetActivePage()->OnActivatePage();
}

int TabKeyTarget(const wxKeyEvent& aKey, int aActive, int aCount)
{
    // Without Ctrl, or with Alt held as well, the key is left to its normal handling.
    if (!aKey.ControlDown() || aKey.AltDown())
        return -1;
    TabKey key = TabKey::Other;
    switch (aKey.GetKeyCode())
    {
    case WXK_TAB: key = TabKey::Tab; break;
    case WXK_PAGEDOWN: key = TabKey::PageDown; break;
    case WXK_PAGEUP: key = TabKey::PageUp; break;
    default: break;
    }
    return TabNavigationTarget(key, aKey.ShiftDown(), aActive, aCount);
}

void CTabSheet::onCharHook(wxKeyEvent& aEvent)
{
    const int target = TabKeyTarget(aEvent, m_active, GetPageCount());
    if (target >= 0)
    {
        // The result is ignored on purpose of the key handling: the key counts as used even when
        // the page refuses to be left.
        SetActivePage(target);
        return;  // consumed
    }
    aEvent.Skip();
}

void CTabSheet::onOk(wxCommandEvent& aEvent)
{
    // Only the active page is asked, since the others were asked when they were left. Returning
    // without Skip keeps the dialog from closing.
    CTabPage* active = GetActivePage();
    if (active && !active->MayLeave())
        return;
    aEvent.Skip();  // the dialog's own OK handling
}

void CTabSheet::onCancel(wxCommandEvent& aEvent)
{
    // Set before the dialog handles the click, so a page that loses the focus while the sheet
    // closes finds IsCancelling true.
    m_cancelled = true;
    aEvent.Skip();
}

void CTabSheet::onActivate(wxActivateEvent& aEvent)
{
    // MayValidate reads this, so a field that loses the focus once another window is active is not
    // checked.
    m_activation = aEvent.GetActive();
    if (!m_activation)
        m_cancelPressed = false;
    aEvent.Skip();
}

void CTabSheet::onHelp(wxHelpEvent& aEvent)
{
    if (CTabPage* active = GetActivePage())
        OpenHelpContext(0x10000u + active->GetTemplateId());
    else
        aEvent.Skip();
}
