/*
 * Turns the state's planned pages into property pages and controls when one may be left. The
 * constructor builds a page for each template of a known class, and Prepare lays the sheet out and
 * activates the opening page. After that, a page change first asks the old page through
 * OnKillActive and only then activates the new one. OK puts the same question to the shown page,
 * while Cancel asks nothing.
 */
#include "contour/plot/wx/dlgbodysheet.h"

#include "contour/plot/wx/pageobject.h"
#include "contour/plot/wx/pageobjectsymetry.h"
#include "ui/draw/wxtext.h"

#include <wx/bookctrl.h>
#include <wx/button.h>

namespace ContourSpace
{

namespace
{
constexpr std::uint32_t kCaption = 10310;
}

CDlgBodySheet::CDlgBodySheet(wxWindow* aParent, CBodySheetState& aState, int aFirstPage)
    : m_state(aState), m_firstPage(aFirstPage), m_template(aState.SheetTemplate())
{
    Create(aParent, wxID_ANY, CatalogueText(kCaption));
    CreateButtons(wxOK | wxCANCEL);
    if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK)))
        ok->SetLabel(wxS("OK"));
    if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        cancel->SetLabel(wxString::FromUTF8("Zrušit"));
    for (const SSheetPage& planned : m_state.Pages())
    {
        CPropertyPageBase* page = nullptr;
        if (planned.page.GetPageClass() == CPageObject::GetThisClass())
            page = new CPageObject(*this, planned.record);
        else if (planned.page.GetPageClass() == CPageObjectSymetry::GetThisClass())
            page = new CPageObjectSymetry(*this);
        // A template of neither class leaves page null and is passed over, so book indices can run
        // lower than positions in Pages().
        if (!page)
            continue;
        page->SetTemplate(planned.page);
        GetBookCtrl()->AddPage(page, page->GetCaption());
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWithOk(); }, wxID_OK);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CDlgBodySheet::onPageChanging, this);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CDlgBodySheet::onPageChanged, this);
}

void CDlgBodySheet::Prepare()
{
    LayoutDialog();
    // With three pages, 2 is kept, while -1 or 3 falls back to 0.
    const int first = m_firstPage >= 0 && m_firstPage < GetPageCount() ? m_firstPage : 0;
    if (GetPageCount() > 0)
    {
        // ChangeSelection sends no page-changing or page-changed event, so onPageChanged does not
        // run and the page has to be activated here.
        GetBookCtrl()->ChangeSelection(static_cast<size_t>(first));
        ActivatePage(*GetCurrentPage());
    }
}

bool CDlgBodySheet::EndWithOk()
{
    // Asking the current page is enough: a page left earlier had to pass OnKillActive in
    // onPageChanging.
    if (CPropertyPageBase* page = GetCurrentPage(); page && !page->OnKillActive())
        return false;
    EndModal(wxID_OK);
    return true;
}

void CDlgBodySheet::EndWithCancel()
{
    EndModal(wxID_CANCEL);
}

void CDlgBodySheet::onPageChanging(wxBookCtrlEvent& aEvent)
{
    // A refusal vetoes the change, which keeps the old page selected.
    if (CPropertyPageBase* page = GetPage(aEvent.GetOldSelection()); page && !page->OnKillActive())
        aEvent.Veto();
}

void CDlgBodySheet::onPageChanged(wxBookCtrlEvent& aEvent)
{
    aEvent.Skip();
    if (CPropertyPageBase* page = GetPage(aEvent.GetSelection()))
        ActivatePage(*page);
}

} // namespace ContourSpace
